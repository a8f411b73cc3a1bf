// Client of the dApps repository: a plain HTTP server listing dApp archives at "/wallet/" and
// serving each at "/wallet/<name>.zip". It fetches the listing and downloads one archive at a
// time into the download folder, continuing a partial file with a Range request.
//
// Downloads come from outside over plain HTTP, so the client trusts nothing it is told:
// - a resumed request is only continued when the reply is 206 with a Content-Range starting
//   at the local size; a 200 reply replaces the local file from zero, anything else restarts;
// - the finished file must have exactly the announced length (and at most kMaxArchiveBytes);
// - cancelling aborts the transfer at once: nothing more is written to the file;
// - after a transfer error the download is restarted with a growing delay, at most
//   kMaxErrorRestarts times, then it stops and reports the error;
// - only plain archive names ("[A-Za-z0-9_.-]+.zip", no leading dot) are downloaded.
// Verifying what the archive contains is the reader's job (zyr_zip.h); nothing downloaded is
// run by this class. Main thread only: the transfers run on the main thread's event loop.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QFile>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QNetworkReply;

class ZyrDappsNetworkManager : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxArchiveBytes = qint64(1) << 30;
    static constexpr qint64 kMaxListingBytes = qint64(1) << 20;
    static constexpr int kMaxErrorRestarts = 5;
    static constexpr int kMaxLockRetries = 20;

    struct Timing {
        int listingTimeoutMs = 10000;
        int lockRetryMs = 500;
        int lockTimeoutMs = 30000;  // without any progress
        int restartMs = 1000;       // first restart after an error; doubles each time
    };

    ZyrDappsNetworkManager(QString repositoryAddress, QString downloadDirectory, QObject* parent = nullptr);
    ~ZyrDappsNetworkManager() override;

    void setTiming(const Timing& timing) { ZYR_ASSERT_MAIN_THREAD(); m_timing = timing; }

    void fetchPluginsList();
    void downloadFile(QString name);
    void cancelDownload(bool flag, bool reload);
    void pauseOperations();
    void resumeOperations();
    void releaseDownloadLock();
    void processCompleteResponse(const QByteArray& data);

    QString repoAddress() const { ZYR_ASSERT_MAIN_THREAD(); return m_repoAddress; }
    // The address is a setting: a new value applies from the next fetch or download.
    void setRepoAddress(const QString& address) { ZYR_ASSERT_MAIN_THREAD(); m_repoAddress = address; }
    QString downloadDirectory() const { ZYR_ASSERT_MAIN_THREAD(); return m_downloadDir; }
    QStringList& pluginsList() { ZYR_ASSERT_MAIN_THREAD(); return m_plugins; }
    QString currentName() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentName; }
    bool downloading() const { ZYR_ASSERT_MAIN_THREAD(); return m_lock; }

    // Archive names of a listing page, in order of first appearance, without duplicates.
    static QStringList parseListing(const QString& html);
    static bool isArchiveName(const QString& name);

signals:
    void sigDownloadCompleted(QString path);
    void sigDownloadProgress(quint64 received, quint64 total, QString name, QString status);
    void sigAborted();
    // The download stopped for good (refused name, or errors past the restart bound).
    void sigDownloadFailed(QString name, QString message);
    void sigPluginsListFetched();
    void sigReload();

private slots:
    void onReload();

private:
    void startDownload(const QString& name, bool userStart);
    void onReadyRead();
    void onFinished();
    void onLockTimeout();
    void handleError(int code, const QString& message);
    void abortTransfer();
    QString localPath() const { return m_downloadDir + m_currentName; }

    QString m_repoAddress;
    QString m_downloadDir;
    QString m_currentName;
    QStringList m_plugins;
    bool m_lock = false;
    bool m_paused = false;
    bool m_reloadRequested = false;
    bool m_cancelled = false;
    bool m_completed = false;
    bool m_headerChecked = false;
    qint64 m_resumeOffset = 0;
    qint64 m_received = 0;
    qint64 m_total = 0;
    int m_lockRetries = 0;
    int m_errorRestarts = 0;
    Timing m_timing;
    QTimer m_lockTimer;
    QNetworkAccessManager m_nam;
    QPointer<QNetworkReply> m_reply;
    QFile m_file;
    QPointer<QNetworkReply> m_listReply;
    QPointer<QTimer> m_listTimer;
    QByteArray m_listBuffer;
};
