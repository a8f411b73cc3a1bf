/*
 * Relays the repository client's signals to the panel and formats its byte counts on the way.
 * Commands go straight to the client; their outcome comes back through the four connected signals.
 * Progress reports feed a sampler that keeps the last byte count, total, speed and time left in
 * members. The failure and end-of-transfer paths build their texts from those members, not from
 * fresh counts.
 */
#include "app/core/zyr_thread_checks.h"
#include "app/web3/dapps/zyr_dapps_download_manager.h"

#include "app/web3/dapps/zyr_dapps_network_manager.h"
#include "app/web3/dapps/zyr_dapps_registry.h"

#include <QDebug>

namespace DApps {

namespace {

QString s_percent(quint64 part, quint64 whole) {
    // No total yet (a cancel before the first report): nothing done rather than a division by zero.
    if (whole == 0) return QStringLiteral("0.00");
    return QString::number(100.0 * double(part) / double(whole), 'f', 2);
}

}  // namespace

DownloadManager::DownloadManager(QSharedPointer<ZyrDappsNetworkManager> client, QObject* parent)
    : QObject(parent), m_client(std::move(client)) {
    ZYR_ASSERT_MAIN_THREAD();
    connect(m_client.data(), &ZyrDappsNetworkManager::sigDownloadCompleted, this, &DownloadManager::onDownloadCompleted);
    connect(m_client.data(), &ZyrDappsNetworkManager::sigDownloadProgress, this, &DownloadManager::onDownloadProgress);
    connect(m_client.data(), &ZyrDappsNetworkManager::sigAborted, this, &DownloadManager::onAborted);
    connect(m_client.data(), &ZyrDappsNetworkManager::sigDownloadFailed, this, &DownloadManager::onDownloadFailed);
}

void DownloadManager::startDownload(const QString& pluginName) {
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "startDownload called with pluginName:" << pluginName;
    m_client->downloadFile(pluginName);
    m_clock.restart();
    qDebug() << "Download started for plugin:" << pluginName;
}

// Emits nothing itself: isAborted goes out when the client reports the abort. Reloading differs
// only in the second flag.
void DownloadManager::cancelDownload() { ZYR_ASSERT_MAIN_THREAD(); m_client->cancelDownload(true, false); }

void DownloadManager::reloadDownload() { ZYR_ASSERT_MAIN_THREAD(); m_client->cancelDownload(true, true); }

void DownloadManager::onDownloadCompleted(QString path) { emit downloadCompleted(path); }

void DownloadManager::onAborted() { emit isAborted(); }

// The client gave up (refused name, or errors past its restart bound): the panel keeps the
// failure on screen, as a transfer that is not over, until the user reloads or cancels.
void DownloadManager::onDownloadFailed(QString name, QString message) {
    m_timeRemain = QStringLiteral("Infinity");
    m_speed = QStringLiteral("0.00 B/S");
    emit downloadFailed(name, message);
    // The failure message travels in the status argument, and the amounts are those of the last
    // speed sample.
    emit downloadProgress(false, message, s_percent(m_bytesAtLastSample, m_total), name,
                          transformUnit(double(m_bytesAtLastSample), false), transformUnit(double(m_total), false),
                          m_timeRemain, m_speed);
}

void DownloadManager::onDownloadProgress(quint64 received, quint64 total, QString nameZip, QString statusMsg) {
    bool isCompleted = false;
    QString percent, downloaded, totalText;
    if (total != 0 && received != total) {
        // Progress may arrive without startDownload() having run, and elapsed() on a timer that
        // was never started is undefined.
        if (!m_clock.isValid()) m_clock.start();
        const qint64 now = m_clock.elapsed();
        m_total = total;
        percent = s_percent(received, total);
        const quint64 dt = quint64(now - m_lastSampleTime);
        // Percent and amounts follow every report, while speed and time left keep their texts
        // until more than 500 ms have passed. The strict test also keeps the divisor dt above
        // zero.
        if (dt > quint64(m_sampleInterval)) {
            // A count below the last sample means the bytes began again; without the reset the
            // unsigned subtraction would wrap to a huge speed.
            if (received < m_bytesAtLastSample) m_bytesAtLastSample = 0;
            // From 1,000,000 to 3,000,000 bytes in 800 ms gives 2,500,000 bytes per second; with a
            // total of 13,000,000 the time left is 4 s.
            const quint64 speed = (received - m_bytesAtLastSample) * 1000 / dt;
            m_speed = transformUnit(double(speed), true);
            // No bytes between two samples: the time left is unknown.
            m_timeRemain = speed == 0 ? QStringLiteral("Infinity")
                                      : transformTime(quint64(double(total - received) / double(speed)));
            m_lastSampleTime = now;
            m_bytesAtLastSample = received;
        }
        downloaded = transformUnit(double(received), false);
        totalText = transformUnit(double(total), false);
    } else {
        isCompleted = true;
        // Matched by exact text: if the client's wording changes, a reconnect is reported as a
        // completed transfer.
        if (statusMsg == QLatin1String("Error. Reconnecting")) {
            m_timeRemain = QStringLiteral("Infinity");
            m_speed = QStringLiteral("0.00 B/S");
            isCompleted = false;
        }
        percent = s_percent(m_bytesAtLastSample, m_total);
        downloaded = transformUnit(double(m_bytesAtLastSample), false);
        totalText = transformUnit(double(m_total), false);
    }
    emit downloadProgress(isCompleted, statusMsg, percent, nameZip, downloaded, totalText, m_timeRemain, m_speed);
}

}  // namespace DApps
