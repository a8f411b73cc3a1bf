// What the wallet could not store, for the window to tell the user once.
//
// Every writer reports its failures here (through Zyr::PrivateFiles::writeWhole, or itself
// where the toolkit writes the file): the first failure of a run is kept and announced once,
// later ones are only logged, so a full disk or a read-only data folder gives one notice, not
// one per save. The copy an upgrade keeps of an earlier version's settings is announced once
// too, naming that copy, when the first save dropped some of its keys. A folder whose file
// system cannot store file modes (FAT, exFAT) is announced once per folder: the files written
// there are stored, but not private. Any thread reports;
// the signals are emitted on the reporting thread, so receivers on the main thread connect
// queued (the default across threads).
#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

class ZyrStorageAlerts : public QObject {
    Q_OBJECT
public:
    static ZyrStorageAlerts* instance();

    // A write of path failed with err (an errno); the first one of the run is announced.
    void reportWriteFailure(const QString& path, int err);
    // An earlier version's file was kept as keptAs before the first save replaced it, and that
    // save dropped some of what it held.
    void reportKeptBeforeUpgrade(const QString& keptAs);
    // A file was written at path while its file system refused to set its mode (err); the
    // first one of each folder is announced. The SDK's checked write reports here by itself
    // once instance() was called.
    void reportModesRefused(const QString& path, int err);

    // The first failure of the run, or an empty path and 0 when every write went through.
    QString failedPath() const;
    int failedError() const;
    // The copies of earlier versions' files kept so far; each returned once.
    QStringList takeKeptBeforeUpgrade();
    // The folders announced by reportModesRefused so far, oldest first.
    QStringList foldersNotPrivate() const;

    // For tests: forgets what was reported.
    void reset();

signals:
    void writeFailed(const QString& path, int err);
    void keptBeforeUpgrade(const QString& keptAs);
    void modesRefused(const QString& folder);

private:
    ZyrStorageAlerts();
    mutable QMutex m_lock;
    QString m_path;
    int m_err = 0;
    QStringList m_kept;
    QStringList m_notPrivate;
};
