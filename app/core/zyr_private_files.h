// Owner-only files and folders, and the sweep of save leftovers.
//
// The wallet's data folder tells any local user its addresses, balances and pending
// operations: its folders are kept 0700 and the files that say so 0600 (a looser mode left
// by an older version is tightened). A save writes ".<name>.zyrtmp.XXXXXX" beside the file
// (our one pattern of temporaries) and renames it; a save killed midway leaves that
// temporary, which is swept when the file is next opened or saved. Nothing else is swept:
// "<name>.backup", "<name>.bak" or any other name a person may give a file stays. Any thread;
// the functions touch only the paths given.
//
// writeWhole is the one way the wallet replaces a file it owns: every write, the sync and
// the close are checked before the rename, so a full disk or a read-only folder leaves the
// old file byte for byte, removes the temporary, and is reported (to the caller by its result,
// to the user once per run through ZyrStorageAlerts). On a file system that cannot store
// modes (FAT) the file is written all the same and the folder is told once as not private.
#pragma once

#include <QString>

class QByteArray;
class QVariant;

class QFile;
class QFileDevice;

namespace Zyr::PrivateFiles {

// Makes the folder (and its missing parents, each 0700) and sets it to 0700; false when it
// cannot be made, or when it lies in the data folder and that folder is gone (see
// mayMakeFolder).
bool makeFolder(const QString& path);

// False (and logged) when path is the data folder or inside it and that folder, made by the
// start, is gone (its disk went away; an empty mount point left in its place counts as gone):
// only the start makes the data folder, so a saver that finds it gone fails and tells instead
// of making it again, or writing, on another disk.
bool mayMakeFolder(const QString& path);

// Sets an existing file or folder to owner-only (0600 for a file, 0700 for a folder) when
// group or others hold any right on it; false when that fails. On a file system that cannot
// store modes (FAT) there is nothing to set: true, and the folder is told once as not private.
bool tighten(const QString& path);

// For a QSaveFile (or any file device) opened for writing: owner read and write only, so
// the file renamed into place is 0600 whatever the umask.
void ownerOnly(QFileDevice& file);

// Replaces the file at path with bytes (see above); the new file is 0600, or mode narrowed
// to the old file's. 0, or the errno of what failed (ENOSPC for a full disk).
int writeWhole(const QString& path, const QByteArray& bytes, unsigned mode = 0600);

// Creates the file at path with bytes as writeWhole writes, but only when nothing is at path
// (a file that appears meanwhile is kept): 0, EEXIST (not reported: nothing was changed), or
// the errno of what failed (reported as writeWhole reports it).
int writeNew(const QString& path, const QByteArray& bytes, unsigned mode = 0600);

// What reading a file found. A FIFO, a socket, a device, a folder or a link that names
// nothing is not read (a FIFO would block the start for ever): NotRegular.
enum class ReadResult { Read, Missing, NotRegular, Failed };

// The one reader of the program's files. Reads the whole file at path into `out` (cleared
// otherwise): opened without blocking, and read only when it is a regular file (through a
// link to one). `err`, when given, gets the errno of a failure. With maxBytes at 0 or more at
// most maxBytes + 1 bytes are read: a longer `out` tells a file longer than the caller takes.
ReadResult readRegular(const QString& path, QByteArray* out, int* err = nullptr, qint64 maxBytes = -1);

// Opens path as readRegular does and hands it to `file` (read-only, the file owning the
// descriptor), for a reader that seeks or reads by lines. Read when it opened.
ReadResult openRegular(const QString& path, QFile& file, int* err = nullptr);

// readRegular for a file of the program's own (the data folder's): what is not a regular file
// is also set aside (setAsideIfNotRegular) and logged; `keptAs` gets the name it went to
// (empty when nothing was moved, `path` itself when it could not be moved).
ReadResult readDataFile(const QString& path, QByteArray* out, QString* keptAs = nullptr, int* err = nullptr,
                        qint64 maxBytes = -1);

// A file compiled into the program (a Qt resource, ":/..."): not a file of any disk, so none
// of the above applies. Empty when there is no such resource or `path` names none.
QByteArray readResource(const QString& path);

// What is at path when it is not a regular file (nor a link to one: a FIFO, a socket, a
// device, a folder, a link that names nothing) is moved aside as "<path>.damaged-<UTC>" (the
// link itself when it is one), as a damaged file is kept, and logged: the file is then missing
// and made anew. The name it was moved to, `path` itself when it could not be moved, or empty
// when there was nothing to move.
QString setAsideIfNotRegular(const QString& path);

// What a failed write means to the user, and that nothing was changed.
QString writeFailureText(int err);

// What a failed write means when it could not be undone (an append whose cut back failed):
// the file may hold part of the change.
QString writeUnsureText(int err);

// Removes the save temporaries of filePath (".<name>.zyrtmp." and six letters or digits)
// last changed at least minAgeSecs ago (0: any), returning how many went. A temporary dated more
// than minAgeSecs in the future (a clock set back since) counts as old as well.
int sweepSaveTemporaries(const QString& filePath, qint64 minAgeSecs = 0);

// A file of an earlier version (without the integrity data of this one) is kept once as it
// was found, as "<filePath>.before-upgrade" (0600), before the first save replaces it: its
// damage cannot be told from its content. Nothing is written when that copy exists already.
// True when the copy exists afterwards.
bool keepBeforeUpgrade(const QString& filePath, const QByteArray& content);

// A file a newer version wrote (its `format` above this version's `ownFormat`) is kept as
// found, as "<filePath>.format-<format>" (0600), before this version writes over it, and that
// is told (the log, and the user through ZyrStorageAlerts). Content kept already is not kept
// again; other content (the newer version wrote the file again since) goes to the next free
// "<filePath>.format-<format>-<n>", n from 2. True when a copy holds the content afterwards.
bool keepNewerFormat(const QString& filePath, const QByteArray& content, int format, int ownFormat);

// The format a file states in its format field: a number (or, as an ini file holds it, a text
// of digits) of 1 or more, capped at 1000000000; 1 for anything else, a missing field included
// (the first format of every file stated none).
int statedFormat(const QVariant& value);

}  // namespace Zyr::PrivateFiles
