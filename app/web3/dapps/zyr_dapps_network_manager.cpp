/*
 * Fetches the listing of a repository and downloads one archive at a time, both through
 * asynchronous replies whose signals drive the work. A download goes from startDownload through
 * onReadyRead, for the arriving pieces, to onFinished; transfer errors go to handleError, which
 * frees the lock and emits sigReload so that onReload can plan the next try. m_lock marks a
 * download as active, m_lockTimer ends one that has gone quiet, and clearing m_reply cuts a
 * transfer off from m_file. The listing has its own reply, timer and buffer, so it can run beside
 * a download.
 */
#include "app/core/zyr_thread_checks.h"
#include "app/web3/dapps/zyr_dapps_network_manager.h"

#include <QDebug>
#include <QFileInfo>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>

#include <unistd.h>

namespace {

// Shared by the listing and the archive requests. A path in the base address is replaced, not
// extended.
QNetworkRequest s_request(const QString& base, const QString& path) {
    QUrl url(base);
    if (url.port() <= 0) url.setPort(80);
    url.setPath(path);
    QNetworkRequest req(url);
    // A redirect is not followed: its 3xx status reaches onReadyRead as the final one and is
    // refused there as an unexpected reply.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Setting this header by hand also turns off Qt's own decompression, so the bytes counted and
    // stored are the ones Content-Length and Content-Range speak of.
    req.setRawHeader("Accept-Encoding", "identity");
    req.setRawHeader("Cache-Control", "no-cache");
    req.setRawHeader("Pragma", "no-cache");
    req.setRawHeader("User-Agent", "VortelineWallet/1.0 (Linux; Qt6)");
    return req;
}

// "bytes A-B/T" -> A and T; false when it is not of that form.
bool s_parseContentRange(const QByteArray& value, qint64* start, qint64* total) {
    static const QRegularExpression re(QStringLiteral("^bytes (\\d+)-(\\d+)/(\\d+)$"));
    const auto m = re.match(QString::fromLatin1(value).trimmed());
    if (!m.hasMatch()) return false;
    bool ok1 = false, ok2 = false, ok3 = false;
    *start = m.captured(1).toLongLong(&ok1);
    const qint64 end = m.captured(2).toLongLong(&ok2);
    *total = m.captured(3).toLongLong(&ok3);
    // Only a range that runs to the last byte is accepted: "bytes 100-999/1000" gives start 100
    // and total 1000, while "bytes 100-499/1000" fails because 499 + 1 is not 1000. Digits too
    // large for qint64 fail through the ok flags.
    return ok1 && ok2 && ok3 && end + 1 == *total && *start <= end;
}

}  // namespace

ZyrDappsNetworkManager::ZyrDappsNetworkManager(QString repositoryAddress, QString downloadDirectory, QObject* parent)
    : QObject(parent), m_repoAddress(std::move(repositoryAddress)), m_downloadDir(std::move(downloadDirectory)) {
    ZYR_ASSERT_MAIN_THREAD();
    m_lockTimer.setSingleShot(true);
    connect(&m_lockTimer, &QTimer::timeout, this, &ZyrDappsNetworkManager::onLockTimeout);
    // Sender and receiver are the same object, so emitting sigReload runs onReload before the emit
    // returns.
    connect(this, &ZyrDappsNetworkManager::sigReload, this, &ZyrDappsNetworkManager::onReload);
}

ZyrDappsNetworkManager::~ZyrDappsNetworkManager() {
    abortTransfer();
    if (m_listReply) {
        // abort() emits finished at once; without the disconnect that handler would run in a
        // half-destroyed object.
        m_listReply->disconnect(this);
        m_listReply->abort();
    }
}

// The pattern is searched anywhere in the page, so a link with a.zip both as target and as text
// matches twice and is listed once. Names with a leading dot are found here too and refused later
// by isArchiveName.
QStringList ZyrDappsNetworkManager::parseListing(const QString& html) {
    static const QRegularExpression re(QStringLiteral("[a-zA-Z0-9_\\-\\.]+\\.zip"));
    QStringList out;
    auto it = re.globalMatch(html);
    while (it.hasNext()) {
        const QString name = it.next().captured(0);
        if (!out.contains(name)) out.append(name);
    }
    return out;
}

// startDownload appends the name to the folder and to the URL path, so neither character class has
// a slash. The first class also leaves out the dot: "a.b.zip" passes, ".zip" and "..a.zip" do not.
bool ZyrDappsNetworkManager::isArchiveName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_\\-][A-Za-z0-9_\\-\\.]*\\.zip$"));
    return name.size() <= 200 && re.match(name).hasMatch();
}

// Pausing affects the listing only: no new fetch starts and a response that arrives meanwhile is
// dropped without sigPluginsListFetched. Downloads don't look at m_paused, and resuming does not
// repeat a dropped fetch.
void ZyrDappsNetworkManager::pauseOperations() {
    ZYR_ASSERT_MAIN_THREAD();
    m_paused = true;
    qDebug() << "ZyrDappsNetworkManager operations paused";
}

void ZyrDappsNetworkManager::resumeOperations() {
    ZYR_ASSERT_MAIN_THREAD();
    m_paused = false;
    qDebug() << "ZyrDappsNetworkManager operations resumed";
}

void ZyrDappsNetworkManager::fetchPluginsList() {
    ZYR_ASSERT_MAIN_THREAD();
    if (m_paused) {
        qDebug() << "Operations paused - skipping fetchPluginsList";
        return;
    }
    if (m_listReply) return;  // one fetch at a time; its end is reported once
    qDebug() << "Fetching plugins list from:" << m_repoAddress;
    m_listBuffer.clear();
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    m_listTimer = timer;
    connect(timer, &QTimer::timeout, this, [this]() {
        qWarning() << "HTTP request timeout, processing accumulated data:" << m_listBuffer.size() << "bytes";
        if (m_listReply) {
            // Disconnected first, since abort() would otherwise run the finished handler, which
            // processes and clears the buffer before the call below gets it.
            m_listReply->disconnect(this);
            m_listReply->abort();
            m_listReply->deleteLater();
        }
        processCompleteResponse(m_listBuffer);
    });
    // Arriving data does not renew this timer, so it bounds the whole fetch. It is started before
    // the host check, so a fetch without a host still ends in processCompleteResponse, with an
    // empty buffer.
    timer->start(m_timing.listingTimeoutMs);

    const QUrl url(m_repoAddress);
    if (url.host().isEmpty()) {
        qCritical() << "HTTP ERROR: Host is empty!";
        return;
    }
    QNetworkRequest req = s_request(m_repoAddress, QStringLiteral("/wallet/"));
    req.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    req.setRawHeader("Accept-Language", "en-US,en;q=0.5");
    QNetworkReply* reply = m_nam.get(req);
    m_listReply = reply;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply]() {
        m_listBuffer.append(reply->readAll());
        if (m_listBuffer.size() > kMaxListingBytes) {
            qWarning() << "HTTP request error: listing larger than" << kMaxListingBytes << "bytes";
            // Cut to exactly the limit before abort(), which runs the finished handler at once:
            // that handler sees a full buffer, appends nothing more and parses the first
            // kMaxListingBytes bytes.
            m_listBuffer.truncate(kMaxListingBytes);
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply]() {
        if (reply->error() != QNetworkReply::NoError && reply->error() != QNetworkReply::OperationCanceledError)
            qWarning() << "HTTP request error:" << int(reply->error()) << reply->errorString();
        else if (m_listBuffer.size() < kMaxListingBytes)
            m_listBuffer.append(reply->readAll());
        reply->deleteLater();
        // Cleared before the response is processed, so a slot of sigPluginsListFetched can start a
        // new fetch. After an error the buffer is processed as well, with whatever had arrived.
        m_listReply = nullptr;
        processCompleteResponse(m_listBuffer);
    });
}

void ZyrDappsNetworkManager::processCompleteResponse(const QByteArray& data) {
    if (m_listTimer) {
        m_listTimer->stop();
        m_listTimer->deleteLater();
        m_listTimer = nullptr;
    }
    // data is usually m_listBuffer itself, so the clear below would empty it without this copy.
    const QByteArray copy = data;
    m_listBuffer.clear();
    if (m_paused) {
        qDebug() << "Operations paused - ignoring HTTP response";
        return;
    }
    if (copy.isEmpty()) {
        qWarning() << "Empty response received";
    } else {
        m_plugins = parseListing(QString::fromUtf8(copy));
        for (const QString& name : m_plugins) qDebug() << "Found plugin:" << name;
        qDebug() << "Found" << m_plugins.size() << "plugins";
    }
    // Also emitted after an empty response, when m_plugins keeps its earlier content, so a
    // listener learns that the fetch has ended.
    emit sigPluginsListFetched();
}

void ZyrDappsNetworkManager::downloadFile(QString name) {
    startDownload(name, true);
}

void ZyrDappsNetworkManager::startDownload(const QString& name, bool userStart) {
    qDebug() << "downloadFile called with name:" << name;
    if (!isArchiveName(name)) {
        qWarning() << "Download refused, not an archive name:" << name;
        emit sigDownloadFailed(name, tr("Not a dApp archive name"));
        return;
    }
    // Only a start by the user gives a fresh set of restarts; the lock retries and the restarts
    // after errors pass false, or the bound in onReload would never be reached.
    if (userStart) m_errorRestarts = 0;
    if (m_lock) {
        if (m_currentName == name && !m_cancelled) return;  // already on its way
        // With the default Timing this waits 20 times 500 ms, about 10 s, before the call aborts
        // the running transfer and takes the lock over.
        if (m_lockRetries < kMaxLockRetries) {
            ++m_lockRetries;
            qDebug() << "Another HTTP request is in progress, retry" << m_lockRetries << "for:" << name;
            QTimer::singleShot(m_timing.lockRetryMs, this, [this, name]() { startDownload(name, false); });
            return;
        }
        qWarning() << "Download lock stuck after retries, forcing release for:" << name;
        abortTransfer();
        releaseDownloadLock();
    }
    m_lockRetries = 0;
    m_currentName = name;
    m_cancelled = false;
    m_completed = false;
    m_headerChecked = false;
    m_resumeOffset = 0;
    m_received = 0;
    m_total = 0;
    const QString path = localPath();
    qDebug() << "Download URL:" << m_repoAddress + QStringLiteral("/wallet/") + name << "Local file path:" << path;
    const QFileInfo fi(path);
    // exists() follows links and is false for a dangling one, so the link is tested by itself;
    // opening it would write to its target. The lock is not yet taken here, so there is none to
    // release.
    if (fi.isSymLink() || (fi.exists() && !fi.isFile())) {
        emit sigDownloadFailed(name, tr("The download path is not a plain file"));
        return;
    }
    if (!fi.exists()) {
        qDebug() << "File does not exist, starting fresh download";
    } else if (m_reloadRequested) {
        QFile::remove(path);
        m_reloadRequested = false;
        qDebug() << "Removed existing file for fresh download";
    } else if (fi.size() > 0) {
        // The size on disk is the only record of progress, so a partial file is also continued
        // after a program restart.
        m_resumeOffset = fi.size();
        qDebug() << "File exists, resuming download from" << m_resumeOffset << "bytes";
    } else {
        QFile::remove(path);
        qDebug() << "Removed empty local file before download";
    }
    // Also cleared when there was no file to remove: left set, the next error would restart at
    // once through onReload, without delay and without being counted.
    m_reloadRequested = false;

    m_lock = true;
    m_lockTimer.start(m_timing.lockTimeoutMs);
    m_file.setFileName(path);
    // WriteOnly alone truncates the file; Append keeps the bytes that the Range request leaves
    // out.
    if (!m_file.open(m_resumeOffset > 0 ? (QIODevice::WriteOnly | QIODevice::Append) : QIODevice::WriteOnly)) {
        releaseDownloadLock();
        emit sigDownloadFailed(name, tr("Failed to open file for writing: %1").arg(path));
        return;
    }
    QNetworkRequest req = s_request(m_repoAddress, QStringLiteral("/wallet/") + name);
    if (m_resumeOffset > 0) req.setRawHeader("Range", "bytes=" + QByteArray::number(m_resumeOffset) + "-");
    QNetworkReply* reply = m_nam.get(req);
    m_reply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &ZyrDappsNetworkManager::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &ZyrDappsNetworkManager::onFinished);
}

void ZyrDappsNetworkManager::onReadyRead() {
    QNetworkReply* reply = m_reply;
    if (!reply || m_cancelled) return;
    if (!m_headerChecked) {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The body of an error page must not reach the archive, and m_headerChecked stays false.
        if (status >= 400) return;  // the reply ends with its error; onFinished handles it
        m_headerChecked = true;
        qint64 start = 0;
        qint64 total = 0;
        if (status == 206 && m_resumeOffset > 0 &&
            s_parseContentRange(reply->rawHeader("Content-Range"), &start, &total) && start == m_resumeOffset) {
            m_total = total;
            m_received = m_resumeOffset;
        } else if (status == 200) {
            // A whole body: whatever was on disk is replaced.
            if (m_resumeOffset > 0) {
                qDebug() << "Server sent the whole archive, starting again from zero";
                // An open QFile can't be opened again, so it is closed before the truncating open.
                m_file.close();
                if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                    handleError(-1, tr("Failed to open file for writing: %1").arg(m_file.fileName()));
                    return;
                }
                m_resumeOffset = 0;
            }
            // Without a Content-Length this is 0, meaning unknown; then only kMaxArchiveBytes
            // bounds the body.
            m_total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            m_received = 0;
        } else {
            // A range we did not ask for, or an error status: the partial file is not trusted.
            m_file.close();
            QFile::remove(m_file.fileName());
            handleError(status, tr("Unexpected reply %1 from the repository").arg(status));
            return;
        }
        if (m_total > kMaxArchiveBytes) {
            handleError(-1, tr("Archive larger than the allowed size"));
            return;
        }
    }
    const QByteArray chunk = reply->readAll();
    m_received += chunk.size();
    // Checked before the write, so the surplus never reaches the disk: with 900 of 1000 bytes
    // stored, a piece of 200 makes 1100 and fails. The file is removed, so the next try starts
    // from zero.
    if ((m_total > 0 && m_received > m_total) || m_received > kMaxArchiveBytes) {
        m_file.close();
        QFile::remove(m_file.fileName());
        handleError(-1, tr("The repository sent more than the announced length"));
        return;
    }
    // Flushed at once, so a full disk is seen at this piece, not lost in the close.
    if (m_file.write(chunk) != chunk.size() || !m_file.flush()) {
        handleError(-1, tr("Failed to write %1").arg(m_file.fileName()));
        return;
    }
    // Renewed with each stored piece, so the timeout measures silence and not the length of the
    // download.
    m_lockTimer.start(m_timing.lockTimeoutMs);
    qDebug() << "Download progress:" << m_received << "/" << m_total << "bytes";
    emit sigDownloadProgress(quint64(m_received), quint64(m_total), m_currentName, QStringLiteral("Connected"));
}

void ZyrDappsNetworkManager::onFinished() {
    QNetworkReply* reply = m_reply;
    if (!reply) return;
    // Takes bytes not yet read, and checks the status of a reply that had no body and so never
    // signalled readyRead.
    if (reply->error() == QNetworkReply::NoError && !m_cancelled) onReadyRead();
    if (!m_reply) return;  // onReadyRead already handled an error
    m_reply = nullptr;
    reply->deleteLater();
    if (m_cancelled) return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        // A file that is already complete ends up here: with 1000 bytes on disk the request is
        // "bytes=1000-", which a server answers with 416. Removing it makes the next try start
        // fresh, while other errors leave the partial file to be resumed.
        if (status == 416) QFile::remove(m_file.fileName());  // local file beyond the archive
        m_file.close();
        handleError(int(reply->error()), reply->errorString());
        return;
    }
    // The archive is whole on disk before it is called complete.
    const bool stored = m_file.flush() && ::fsync(m_file.handle()) == 0;
    m_file.close();
    if (!stored || m_file.error() != QFileDevice::NoError) {
        handleError(-1, tr("Failed to write %1").arg(m_file.fileName()));
        return;
    }
    // A short transfer keeps its file: at 900 of 1000 bytes the next try asks for "bytes=900-".
    // With m_total at 0 there is no length to compare.
    if (!m_headerChecked || (m_total > 0 && m_received != m_total)) {
        handleError(-1, tr("Transfer ended at %1 of %2 bytes").arg(m_received).arg(m_total));
        return;
    }
    if (m_completed) return;
    m_completed = true;
    m_errorRestarts = 0;
    // Released before the signal, so a slot can start the next download directly.
    releaseDownloadLock();
    qDebug() << "Download completed, emitting sigDownloadCompleted for:" << localPath();
    emit sigDownloadCompleted(localPath());
}

// On return m_reply is null and m_file closed, and a new transfer may even have begun, so callers
// must return right after it. A cancelled download is not restarted.
void ZyrDappsNetworkManager::handleError(int code, const QString& message) {
    qWarning() << "Download error - errorCode:" << code << "errorMsg:" << message;
    abortTransfer();
    releaseDownloadLock();
    if (m_reloadRequested) {
        qDebug() << "Reloading after error";
        emit sigReload();
    } else if (!m_cancelled) {
        emit sigDownloadProgress(0, 0, m_currentName, QStringLiteral("Error. Reconnecting"));
        emit sigReload();
    }
    qDebug() << "Download error handling completed";
}

void ZyrDappsNetworkManager::onReload() {
    if (m_reloadRequested) {
        startDownload(m_currentName, false);
        return;
    }
    if (m_errorRestarts >= kMaxErrorRestarts) {
        const QString msg = tr("Download failed after %n attempts", nullptr, m_errorRestarts + 1);
        emit sigDownloadFailed(m_currentName, msg);
        return;
    }
    // With restartMs at 1000 the waits are 1, 2, 4, 8 and 16 s; the sixth failure in a row finds
    // m_errorRestarts at 5 and is reported as 6 attempts.
    const int delay = m_timing.restartMs << m_errorRestarts;
    ++m_errorRestarts;
    const QString name = m_currentName;
    QTimer::singleShot(delay, this, [this, name]() {
        // During the wait the user may have cancelled or begun another download, so the state is
        // checked again when the timer fires.
        if (!m_cancelled && !m_lock && m_currentName == name) startDownload(name, false);
    });
}

// Silence counts as a transfer error, so it uses up a restart like the others.
void ZyrDappsNetworkManager::onLockTimeout() {
    qWarning() << "Download lock timeout, forcing release for:" << m_currentName;
    if (m_reply && !m_cancelled) {
        m_file.close();
        handleError(-1, tr("No data from the repository"));
        return;
    }
    abortTransfer();
    releaseDownloadLock();
}

void ZyrDappsNetworkManager::abortTransfer() {
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        // m_reply is cleared and the signals cut before abort(), whose immediate finished would
        // otherwise enter onFinished. Bytes already written stay in the file.
        reply->disconnect(this);
        if (!reply->isFinished()) reply->abort();
        reply->deleteLater();
    }
    if (m_file.isOpen()) m_file.close();
}

void ZyrDappsNetworkManager::releaseDownloadLock() {
    m_lock = false;
    m_lockTimer.stop();
}

// Without reload the partial file stays and a later download continues it; with reload,
// startDownload sees m_reloadRequested and removes it first. m_cancelled stays set until the next
// start, which keeps a waiting restart from running.
void ZyrDappsNetworkManager::cancelDownload(bool /*flag*/, bool reload) {
    m_reloadRequested = reload;
    m_cancelled = true;
    // Stop at once: no byte of the cancelled transfer reaches the file.
    abortTransfer();
    releaseDownloadLock();
    emit sigDownloadProgress(0, 0, m_currentName, reload ? QStringLiteral("Reloading") : QStringLiteral("Cancelled"));
    if (reload && !m_currentName.isEmpty()) startDownload(m_currentName, true);
}
