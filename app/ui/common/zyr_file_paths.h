// What QML file dialogs hand back, made into local paths, for the "ZyrFiles" singleton of
// the Quorvex module. Qt's own dialog gives a picked file as a "file:" URL but a typed name
// as a bare path joined to the dialog's folder: "/home/u/Documents/qr.png" for "qr.png",
// "/home/u/Documents//tmp/qr.png" for "/tmp/qr.png". Every save dialog passes its result
// through localPath, so picked and typed names end in the same file. Any thread (no state).
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class ZyrFilePaths : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The local path `selected` names, `folder` (the dialog's current folder) completing a
    // relative name; empty for a URL of another scheme or an empty name.
    Q_INVOKABLE static QString localPath(const QUrl& selected, const QUrl& folder = QUrl());
    // Whether a file (not a folder) is at `path`.
    Q_INVOKABLE static bool fileExists(const QString& path);
    // The last part of `path`, for messages.
    Q_INVOKABLE static QString fileName(const QString& path);
    // The file a save dialog writes: `name` in `folder` (a "file:" URL or a path), with
    // ".<suffix>" added to a name without a dot. Empty whenever saveProblem() names a
    // problem: a save dialog writes only into the folder it shows.
    Q_INVOKABLE static QString savePath(const QUrl& folder, const QString& name, const QString& suffix = QString());
    // Whether `path` is a file in exactly the folder `folder` (a "file:" URL or a path).
    Q_INVOKABLE static bool isInFolder(const QString& path, const QUrl& folder);
    // The folder above `folder`, as a "file:" URL (the root stays the root).
    Q_INVOKABLE static QUrl parentFolder(const QUrl& folder);
    // Where a file dialog starts, as a "file:" URL: the user's documents folder when there is
    // one, else the home folder (a fresh account often has no documents folder).
    Q_INVOKABLE static QUrl startFolder();
    // `folder` when it is an existing folder, else its nearest existing folder above, else
    // startFolder(): the folder a dialog shows and lists is always one that exists.
    Q_INVOKABLE static QUrl existingFolder(const QUrl& folder);
    // Why `name` cannot be saved in `folder`, for the dialog's message; empty when it can.
    // "empty" (no name), "folder" (the name holds a folder separator), "dots" ("." or ".."),
    // "missing" (the folder does not exist), "readonly" (the folder cannot be written to).
    Q_INVOKABLE static QString saveProblem(const QUrl& folder, const QString& name);
    // The "file:" URL of a local path.
    Q_INVOKABLE static QUrl fileUrl(const QString& path) { return QUrl::fromLocalFile(path); }

    // Registers the singleton "ZyrFiles" of the Quorvex module (once per process).
    static void registerQmlType();
};
