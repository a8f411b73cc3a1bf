// Turns the repository client's byte progress into the download panel's texts: percent,
// amounts, speed (sampled at most every 500 ms) and time left. Main thread only.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QSharedPointer>
#include <QString>

class ZyrDappsNetworkManager;

namespace DApps {

class DownloadManager : public QObject {
    Q_OBJECT
public:
    explicit DownloadManager(QSharedPointer<ZyrDappsNetworkManager> client, QObject* parent = nullptr);

    void startDownload(const QString& pluginName);
    void cancelDownload();
    void reloadDownload();

signals:
    void downloadCompleted(QString path);
    void downloadProgress(bool isCompleted, QString error, QString progressPercent, QString fileName,
                          QString downloaded, QString total, QString timeRemain, QString speed);
    void isAborted();
    void downloadFailed(QString name, QString message);

private slots:
    void onDownloadCompleted(QString path);
    void onDownloadProgress(quint64 currDownloadedBytes, quint64 totalBytes, QString nameZip, QString statusMsg);
    void onAborted();
    void onDownloadFailed(QString name, QString message);

private:
    QSharedPointer<ZyrDappsNetworkManager> m_client;
    qint64 m_lastSampleTime = 0;
    quint64 m_bytesAtLastSample = 0;
    quint64 m_total = 0;
    QElapsedTimer m_clock;
    QString m_speed;
    QString m_timeRemain;
    qint64 m_sampleInterval = 500;
};

}  // namespace DApps
