// Node installer locator; see zyr_node_install_manager.h.
#include "app/node/zyr_node_install_manager.h"

#include "app/node/zyr_http_client.h"
#include "app/node/zyr_update_server.h"

#include <QDebug>
#include <QCoreApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

std::atomic<int> s_timeoutMs{10000};

struct HeadExchange {
    std::mutex lock;
    std::condition_variable wake;
    std::atomic<bool> done{false};
    bool finished = false;
    bool success = false;
    QString result;
};

QString s_lowerHeaderValue(const ZyrHttpClient::Headers& headers, bool& found)
{
    found = false;
    for (const auto& [name, value] : headers) {
        if (QString::fromStdString(name).toLower() == QLatin1String("location")) {
            found = true;
            return QString::fromStdString(value);
        }
    }
    return QString();
}

}  // namespace

void ZyrNodeInstallManager::setTimeoutMs(int ms)
{
    s_timeoutMs = ms;
}

bool ZyrNodeInstallManager::installersOffered()
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

QString ZyrNodeInstallManager::latestLabel(const QString& architecture)
{
    return QStringLiteral("latest-")
           + (architecture == QLatin1String("x86_64") ? QStringLiteral("amd64") : architecture);
}

ZyrNodeInstallManager::ZyrNodeInstallManager(QObject* parent) : QObject(parent)
{
    QString hostPort = Zyr::UpdateServer::address();
    for (const char* scheme : {"https://", "http://"})
        if (hostPort.startsWith(QLatin1String(scheme)))
            hostPort.remove(0, int(qstrlen(scheme)));
    hostPort = hostPort.section(QLatin1Char('/'), 0, 0);
    m_plainBase = QStringLiteral("http://") + hostPort;
    m_secureBase = QStringLiteral("https://") + hostPort;
    const QString branch = QStringLiteral("master");
    const QString latest = latestLabel(QSysInfo::currentCpuArchitecture());
    m_platform = QStringLiteral("/windows");
    m_suffix = QStringLiteral(".exe");
    m_label = QStringLiteral("-installer");
    m_baseUrl = m_plainBase + QStringLiteral("/windows/vorteline-node/%1").arg(branch);
    m_build = QStringLiteral("/%1/%2").arg(branch, latest);
    m_downloadUrl = QUrl(m_secureBase + m_platform + m_product + m_build);
    qDebug() << "[ZyrNodeInstallManager] Initialized - Platform:" << m_platform << "Base URL:" << m_baseUrl
             << "Build:" << m_build << "Label:" << m_label << "Suffix:" << m_suffix
             << "Full URL:" << m_downloadUrl.toString();
}

QString ZyrNodeInstallManager::getUrl(const QString& version) const
{
    QString url = QStringLiteral("%1/vorteline-node-%2%3%4").arg(m_baseUrl, version, m_label, m_suffix);
    url.replace(QLatin1String("http://"), QLatin1String("https://"));
    qDebug() << "[ZyrNodeInstallManager] Generated URL for version" << version << ":" << url;
    return url;
}

QString ZyrNodeInstallManager::getUrlForDownload() const
{
    return m_downloadUrl.toString();
}

void ZyrNodeInstallManager::checkUpdateNode(const QString& url)
{
    qDebug().noquote() << "[Test url] Try check url. URL: " + url;
    QPointer<ZyrNodeInstallManager> self(this);
    const QString plainBase = m_plainBase;
    QThreadPool::globalInstance()->start([self, url, plainBase]() {
        const QUrl target(url);
        const QUrl server(plainBase);
        // The address's own scheme decides TLS: an https address is never asked in plain text.
        const bool tls = target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
        const int port = server.port(tls ? 443 : 80);
        const std::string host = server.host(QUrl::FullyDecoded).toStdString();
        const std::string path = target.path(QUrl::FullyDecoded).toStdString();

        ZyrHttpClient client(host, static_cast<uint16_t>(port));
        client.setAutoRedirect(false);
        client.setUseTls(tls);
        auto exchange = std::make_shared<HeadExchange>();
        auto finish = [exchange](bool success, const QString& result) {
            std::lock_guard<std::mutex> lock(exchange->lock);
            exchange->success = success;
            exchange->result = result;
            exchange->finished = true;
            exchange->wake.notify_all();
        };
        client.Head(
            path, {},
            [exchange, finish, url, path](const char*, uint64_t, const ZyrHttpClient::Headers& headers, int status) {
                if (exchange->done.exchange(true))
                    return;
                if (status == 200) {
                    finish(true, QString::fromStdString(path));
                    return;
                }
                if (status == 301 || status == 308) {
                    bool found = false;
                    const QString location = s_lowerHeaderValue(headers, found);
                    if (!location.isEmpty()) {
                        finish(true, location);
                        return;
                    }
                    if (found)
                        qWarning() << "ZyrNodeInstallManager: Empty Location header in redirect response for URL:"
                                   << url;
                    else
                        qWarning() << "ZyrNodeInstallManager: No Location header for redirect status" << status
                                   << "URL:" << url;
                } else {
                    qWarning() << "ZyrNodeInstallManager: Unexpected status code" << status << "for URL:" << url;
                }
                finish(false, QString());
            },
            [exchange, finish, url](int code, const std::string& message) {
                if (exchange->done.exchange(true))
                    return;
                qWarning() << "ZyrNodeInstallManager: HEAD request failed - Code:" << code
                           << "Message:" << QString::fromStdString(message) << "URL:" << url;
                finish(false, QString());
            });

        bool success = false;
        QString result;
        {
            std::unique_lock<std::mutex> lock(exchange->lock);
            bool answered = exchange->wake.wait_for(lock, std::chrono::milliseconds(s_timeoutMs.load()),
                                                    [&]() { return exchange->finished; });
            if (!answered && !exchange->done.exchange(true)) {
                qWarning() << "ZyrNodeInstallManager: HEAD request timed out after 10 seconds for URL:" << url;
            } else {
                // A callback claimed the check (perhaps just at the limit): take its answer.
                exchange->wake.wait(lock, [&]() { return exchange->finished; });
                answered = true;
            }
            if (answered) {
                success = exchange->success;
                result = exchange->result;
            }
        }
        // The manager is looked at on the main thread only: it may go while this worker runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, success, result]() {
                if (!self)
                    return;
                if (success)
                    self->replySlot(result);
                else
                    self->failed();
            },
            Qt::QueuedConnection);
    });
}

void ZyrNodeInstallManager::replySlot(QString location)
{
    static const QRegularExpression kInstaller(QStringLiteral("[^/]+\\.(deb|rpm|tar\\.gz|zip|exe|AppImage|pkg|dmg|apk)$"));
    const QRegularExpressionMatch match = kInstaller.match(location);
    m_fileName = match.hasMatch() ? match.captured(0) : QString();
    emit singnalReadyUpdateToNode(true);
}

void ZyrNodeInstallManager::failed()
{
    m_fileName.clear();
    emit singnalReadyUpdateToNode(false);
}
