// Cuts one usage line of a node help text (or one fragment of it) into path words (the command
// and sub-command words), entries (an option or word with a fresh, unattached tree node that
// already carries its value description) and moves optional parts "[...]" and alternative
// groups "{...}" to the end of the line so that findSubstrings can take them out.
//
// The help texts come from the node and are outside input: unbalanced lines are repaired as
// far as possible, warned about and parsed anyway; nothing here fails. Stateless.
#pragma once

#include <QList>
#include <QString>

#include <utility>

struct ZyrHelpTreeNode;

struct ZyrHelpEntry {
    QString text;                     // the token exactly as written
    ZyrHelpTreeNode* node = nullptr;  // owned by whoever attaches it to a tree (or frees it)
    int levelOffset = 0;              // 1 for an entry of a group nested in another group
    int alternative = 0;              // alternative group number; 0 for none
};

namespace ZyrHelpTokenizer {

// Classifies the tokens of `line`, appends path words (command-line form only) and entries,
// and rewrites `line` to its optional parts and set-aside groups.
void mainParamParce(QString& line, QList<QString>& path, QList<ZyrHelpEntry>& entries, bool commandLine,
                    int levelOffset, int alternative);

// Every matched pair of `open`/`close`: the text between and its nesting depth, in closing
// order; removes every outermost pair from `line`. Unbalanced lines give an empty result.
QList<std::pair<QString, int>> findSubstrings(QString& line, char open, char close);

// Frees the nodes of entries that were never attached.
void releaseEntries(QList<ZyrHelpEntry>& entries);

}  // namespace ZyrHelpTokenizer
