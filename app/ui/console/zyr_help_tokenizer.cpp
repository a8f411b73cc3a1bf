/*
 * Breaks a usage line into tokens and decides from each token and its successor whether it is a
 * path word, an entry with or without a value, or a group to be parsed later. mainParamParce runs
 * the stages in a fixed order: balance repair, tokenizing, cutting out optional parts,
 * classification, and rebuilding the line from what was cut. The recorded ranges are positions in
 * the repaired line, so nothing may edit it between tokenizing and cutting. findSubstrings then
 * takes the bracketed texts out of the rebuilt line, and their contents can go through
 * mainParamParce again as fragments. Entries own their nodes until these are attached or passed to
 * releaseEntries.
 */
#include "app/ui/console/zyr_help_tokenizer.h"

#include "app/ui/console/zyr_help_tree.h"

#include <QDebug>

namespace {

bool isSpecial(QChar c)
{
    // Without this test the cast would fold wider characters onto ASCII: U+013C would become 0x3C,
    // which is '<'.
    if (c.unicode() > 255)
        return false;
    const char a = static_cast<char>(c.unicode());
    return a == ' ' || a == '<' || a == '>' || a == '[' || a == ']' || a == '{' || a == '}';
}

// Tells which marker characters occur anywhere in a token; the classification in mainParamParce
// rests on these flags alone, not on the words themselves.
struct Traits {
    bool dash, angle, brace, bar, bracket, dotted;
    explicit Traits(const QString& t)
        : dash(t.contains('-')), angle(t.contains('<')), brace(t.contains('{')), bar(t.contains('|')),
          bracket(t.contains('[')), dotted(t.contains(QLatin1String(".<")))
    {
    }
};

using Range = std::pair<qsizetype, qsizetype>;

// Cuts the ranges (last recorded first) that lie inside the line, appending their texts to `cut`.
void cutRanges(QString& line, const QList<Range>& ranges, QList<QString>& cut)
{
    // Going from the last range to the first keeps the earlier positions valid while text is
    // removed. For "[a] x [b]" the cut texts are therefore "[b]", then "[a]".
    for (qsizetype r = ranges.size() - 1; r >= 0; --r) {
        const auto [pos, len] = ranges[r];
        if (pos < 0 || len <= 0 || pos + len > line.size())
            continue;
        cut.append(line.mid(pos, len));
        line.remove(pos, len);
    }
}

// "{on | off}" gives "on" and "off"; the braces of nested groups are dropped as well, which
// flattens them into one list.
QList<QString> choiceList(const QString& u)
{
    QList<QString> out;
    for (QString part : u.split('|')) {
        part.remove('{');
        part.remove('}');
        out.append(part.trimmed());
    }
    return out;
}

void repairBalance(QString& line)
{
    static const char pairs[3][2] = {{'<', '>'}, {'[', ']'}, {'{', '}'}};
    bool unbalanced = false;
    for (const auto& p : pairs)
        unbalanced |= line.count(QChar(p[0])) != line.count(QChar(p[1]));
    if (!unbalanced)
        return;
    qWarning().noquote() << "String: " + line + " has problem";
    // Drops the last opener of a kind that has too many, one per kind: "[-a [-b]" becomes "[-a
    // -b]". Surplus closers stay, and tokenize() copes with them by not counting below zero.
    for (const auto& p : pairs)
        if (line.count(QChar(p[0])) > line.count(QChar(p[1])))
            line.remove(line.lastIndexOf(QChar(p[0])), 1);
}

// Example: "cmd [-a] -b <x>" gives cmd, [], -b, <x> and the range (4, 4). The "[]" token marks
// where an optional part stood, so that the word before it can see that it has no value.
QList<QString> tokenize(const QString& line, QList<Range>& ranges)
{
    QList<QString> tokens;
    QString cur;
    int square = 0, angle = 0, brace = 0;
    qsizetype partStart = -1;
    auto emitToken = [&] {
        if (cur.isEmpty() || cur == QLatin1String(" "))
            return;
        tokens.append(cur);
        cur.clear();
    };
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line[i];
        const bool special = isSpecial(c);
        if (special && c == '[') {
            ++square;
            emitToken();
            if (square == 1) {
                cur = QStringLiteral("[]");
                emitToken();
                partStart = i;
            }
        } else if (special && c == ']') {
            if (square > 0) {
                --square;
                // Only the outermost part is cut out whole; an inner "]" must not end it.
                if (square == 0 && partStart >= 0) {
                    ranges.append({partStart, i - partStart + 1});
                    partStart = -1;
                }
            }
        } else if (square > 0) {
            if (special)
                continue;  // skipped outright, not even the end-of-line emit
        } else if (special && c == ' ') {
            // Spaces inside <...> or {...} belong to the token, so "<a b>" stays whole.
            if (angle == 0 && brace == 0)
                emitToken();
            else
                cur.append(c);
        } else if (special && c == '<') {
            // Angles inside braces are not counted, otherwise "{-a <x> | -b <y>}" would be split
            // at its first '>'.
            if (brace == 0) {
                if (angle == 0)
                    emitToken();
                ++angle;
            }
            cur.append(c);
        } else if (special && c == '>') {
            cur.append(c);
            if (brace == 0) {
                if (angle > 0)
                    --angle;
                if (angle == 0)
                    emitToken();
            }
        } else if (special && c == '{') {
            if (brace == 0)
                emitToken();
            ++brace;
            cur.append(c);
        } else if (special && c == '}') {
            cur.append(c);
            if (brace > 0)
                --brace;
            if (brace == 0)
                emitToken();
        } else {
            cur.append(c);
        }
        // The last word has no space after it and would be lost without this.
        if (i == n - 1)
            emitToken();
    }
    return tokens;
}

// The node is allocated here and has no parent; whoever holds the entry must attach or free it.
ZyrHelpEntry makeEntry(const QString& text, int levelOffset, int alternative, QList<QString> value = {})
{
    auto* node = new ZyrHelpTreeNode;
    node->data = std::move(value);
    return ZyrHelpEntry{text, node, levelOffset, alternative};
}

}  // namespace

namespace ZyrHelpTokenizer {

// Example in command-line form: "wallet new -w <wallet_name> [-sign <type>]" gives the path
// wallet, new and the entry -w with the value <wallet_name>, and leaves the line as "[-sign
// <type>]".
void mainParamParce(QString& line, QList<QString>& path, QList<ZyrHelpEntry>& entries, bool commandLine,
                    int levelOffset, int alternative)
{
    if (line.isEmpty())
        return;
    repairBalance(line);

    QList<Range> ranges;
    const QList<QString> T = tokenize(line, ranges);
    QList<QString> cut;
    cutRanges(line, ranges, cut);

    QList<QString> setAside;
    QList<bool> isSetAside(T.size(), false);
    auto entry = [&](const QString& text, QList<QString> value = {}) {
        entries.append(makeEntry(text, levelOffset, alternative, std::move(value)));
    };

    const qsizetype n = T.size();
    bool pathPhase = commandLine;
    qsizetype i = 0;
    // The first token is the command whatever follows it, even when it stands alone.
    if (commandLine && n > 0) {
        path.append(T[0]);
        i = 1;
    }
    while (i < n) {
        const QString& t = T[i];
        const Traits tt(t);
        const bool last = i == n - 1;
        if (tt.brace) {
            // Groups holding options, placeholders or alternatives are kept for a later pass. A
            // plain choice list after a word does not get here, because the value rules consume it
            // together with that word.
            if (tt.dash || tt.angle || tt.bar) {
                isSetAside[i] = true;
                setAside.append(t);
                ++i;
                continue;
            }
            if (tt.bracket) {
                ++i;
                continue;
            }
            if (last)
                break;
            pathPhase = false;
            ++i;
            continue;
        }
        if (tt.bracket) {
            ++i;
            continue;
        }
        // Without a successor there is no value to find, so the last token becomes an entry even
        // in the path phase: "wallet list" gives the path wallet and the entry list.
        if (last) {
            if (!tt.angle)
                entry(t);
            break;
        }
        if (tt.bar) {
            ++i;
            continue;
        }
        const QString& u = T[i + 1];
        const Traits ut(u);
        if (pathPhase) {
            if (tt.angle) {
                ++i;
                continue;
            }
            if (ut.bracket) {
                path.append(t);
                pathPhase = false;
                ++i;
                continue;
            }
            // A plain successor means that t is still a command word. A placeholder or alternative
            // after t ends the path; t itself still joins it when that successor contains a
            // hyphen, as in "sub {-a <x> | -b <y>}".
            if (!ut.bar && !ut.angle) {
                path.append(t);
                ++i;
                continue;
            }
            if (ut.dash) {
                path.append(t);
                pathPhase = false;
                ++i;
                continue;
            }
            pathPhase = false;
        } else if (tt.angle) {
            ++i;
            continue;
        }

        // Value rules: what follows t decides whether and how t takes a value.
        if (ut.brace && ut.bar && !ut.bracket && ((!ut.angle && !ut.dash) || (ut.dotted && !ut.dash))) {
            // "-x {on|off}" becomes -x with the values on and off. Advancing by two consumes the
            // group, so it is not set aside as well.
            entry(t, choiceList(u));
            i += 2;
        } else if (ut.brace && ut.bar && ut.dotted && ut.dash && !ut.bracket) {
            ++i;
        } else if (ut.brace && ut.bar) {
            // Here the group holds options, not values: t gets no value, and the next round sets
            // the group aside.
            entry(t);
            ++i;
        } else if (ut.brace && !ut.bracket && ((!ut.dash && !ut.angle) || ut.dotted)) {
            ++i;
        } else if (ut.brace) {
            entry(t);
            ++i;
        } else if (ut.bracket) {
            entry(t);
            ++i;
        } else if (ut.angle && !ut.dash && !ut.bar) {
            entry(t, {u});
            i += 2;
        } else if (ut.bar || (ut.angle && ut.dash)) {
            ++i;
        } else {
            const bool uLast = i + 1 == n - 1;
            // Neither word takes a value, so both become entries. In "-a -b <x>" just -a is
            // entered now, since -b must still meet its <x> in the next round. The uLast test
            // comes first and guards the access to T[i + 2].
            if (uLast || (!Traits(T[i + 2]).angle && !Traits(T[i + 2]).brace)) {
                entry(t);
                entry(u);
                i += 2;
            } else {
                entry(t);
                ++i;
            }
        }
    }

    QList<Range> asideRanges;
    for (const QString& s : setAside)
        asideRanges.append({line.indexOf(s), s.size()});
    cutRanges(line, asideRanges, cut);
    for (qsizetype k = 0; k < n; ++k) {
        // Set-aside groups are already cut, and "[]" is a marker that does not stand in the line.
        if (isSetAside[k] || T[k].contains('['))
            continue;
        const qsizetype at = line.indexOf(T[k]);
        if (at >= 0)
            line.remove(at, T[k].size());
    }
    // What remains is followed by the optional parts and then the set-aside groups, each kind last
    // first.
    line = line.trimmed();
    for (const QString& c : cut)
        line.append(c);
}

// Example with square brackets: "[a [b]]" gives ("b", 1), then ("a [b]", 0), and the line ends up
// empty. Inner pairs stay inside the text of the outer one as well.
QList<std::pair<QString, int>> findSubstrings(QString& line, char open, char close)
{
    QList<std::pair<QString, int>> out;
    const bool balanced = line.count(QChar(open)) == line.count(QChar(close));
    if (!balanced)
        qWarning().noquote() << "Incorrect number of brackets, input data error. String: " + line;
    QList<qsizetype> stack;
    QList<Range> outer;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QChar(open)) {
            stack.append(i);
        } else if (line[i] == QChar(close) && !stack.isEmpty()) {
            const qsizetype o = stack.takeLast();
            // Counted after the pop, so an outermost pair has depth 0.
            const int depth = static_cast<int>(stack.size());
            if (balanced)
                out.append({line.mid(o + 1, i - o - 1), depth});
            if (depth == 0)
                outer.append({o, i - o + 1});
        }
    }
    // Outermost pairs leave the line even when unbalanced counts kept their texts out of the
    // result.
    for (qsizetype r = outer.size() - 1; r >= 0; --r)
        line.remove(outer[r].first, outer[r].second);
    return out;
}

// Call this just for nodes that no tree has taken over; an attached node would be freed a second
// time by its parent.
void releaseEntries(QList<ZyrHelpEntry>& entries)
{
    for (ZyrHelpEntry& e : entries) {
        delete e.node;
        e.node = nullptr;
    }
    entries.clear();
}

}  // namespace ZyrHelpTokenizer
