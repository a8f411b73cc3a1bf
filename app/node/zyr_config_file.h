// One configuration file of the locally installed node (its main file or the file of one
// network), edited as raw lines by group and key.
//
// A line editor, not a parser: every line no call touches (comments, blanks, order,
// unknown entries) is kept byte for byte. A group header is a line starting with "[";
// an entry for key K is a line starting with exactly K followed by "=" (blanks allowed
// before the "="), so "port" never matches "port_tcp=8079". Edits stay in memory until
// saveFile(), which replaces the file through the checked whole-file write (a full disk
// keeps the old file byte for byte and saveFile() says false). A file that
// exists but could not be read is never saved over, so an empty editor cannot destroy it.
//
// A pending update is the same path with ".new" appended; it is deleted only after its
// content has been saved in place of the file. A network counts as enabled while it has
// an "id" entry and is disabled by commenting that entry out ("#id=...").
//
// Bytes are read and written unchanged (a file with CR LF line ends keeps them).
//
// Main thread only; no lock.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QByteArray>
#include <QList>
#include <QString>

namespace Zyr {

class ConfigFile {
public:
    static const QString update_extention;  // ".new"

    explicit ConfigFile(QString path);

    // Sets a key inside a group, adding the key (right after the group's first header)
    // or the group (at the end) when missing. Empty group or key: nothing changes.
    void writeGroupValue(const QString& group, const QString& key, const QString& value);
    // Replaces the first entry for the key anywhere in the file; adds nothing.
    void writeConfigValue(const QString& key, const QString& value);
    // The value of the first entry for the key inside the group; empty when none.
    QString readGroupValue(const QString& group, const QString& key) const;
    // The value of the first entry for the key anywhere in the file; empty when none.
    QString readConfigValue(const QString& key) const;

    bool getNetworkStatus() const;
    void setNetworkStatus(bool enabled);

    // Writes the lines to the file; false when the file could not be read before (it is
    // then left untouched) or the write failed.
    bool saveFile();
    // Drops unsaved edits by reading the file again (kept as they are when it cannot be read).
    void resetChanges();
    bool checkUpdate() const;
    // Applies the pending update: its content replaces the lines and is saved; the ".new"
    // file is deleted only after that save succeeded. False (nothing changed) otherwise.
    bool updateFile();

    QString path() const { ZYR_ASSERT_MAIN_THREAD(); return m_path; }
    const QList<QByteArray>& lines() const { ZYR_ASSERT_MAIN_THREAD(); return m_lines; }

private:
    bool load(const QString& path, QList<QByteArray>& out) const;

    QList<QByteArray> m_lines;
    QString m_path;
    bool m_writable = false;  // the file was read, or did not exist
};

}  // namespace Zyr
