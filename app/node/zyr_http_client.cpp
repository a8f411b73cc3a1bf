// Application HTTP client over the toolkit's network manager; see zyr_http_client.h.
//
// One worker thread owns the network manager and every reply object. A request is
// described on the caller's thread (copies only) and started on the worker thread; its
// callbacks run there. With a progress callback, a reply that is chunked, longer than
// 1 MiB or not text is streamed through it and the final response carries no body;
// every other reply is read as it arrives into one buffer, bounded by kReplyMax, and
// reaches the response callback whole. A plain-HTTP request runs instead on a thread of its
// own through libcurl (PlainHttpExchange), its streamed pieces and its outcome handed back to
// the worker thread: the toolkit's reader of a chunked reply keeps reading as long as the
// sender keeps the socket full, so an endless chunked reply grew in memory without bound
// before the limit was ever checked or a piece was streamed. A cancelled request's reply is aborted and its callbacks are
// skipped.
#include "app/node/zyr_http_client.h"

#include "app/core/zyr_log_message.h"
#include "app/node/node_plain_http.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <memory>
#include <regex>
#include <thread>

namespace {

const char TAG[] = "HttpClient";
std::atomic<int> s_transferTimeoutMs{60000};
std::mutex s_caMutex;
QList<QSslCertificate> s_extraCas;
constexpr qint64 STREAM_LENGTH = 1048576;
constexpr qint64 READ_AHEAD = 4 * 1048576;

struct RequestSpec {
    std::string method, path, contentType, host;
    uint16_t port = 0;
    bool tls = false, redirect = true;
    uint64_t replyMax = ZyrHttpClient::kReplyMax;
    QByteArray body;
    ZyrHttpClient::Headers headers;
    ZyrHttpClient::ResponseCallback response;
    ZyrHttpClient::BodyCallback bodyResponse;
    ZyrHttpClient::ProgressCallback progress;
    ZyrHttpClient::ErrorCallback error;
    std::atomic<bool> cancelled{false};
    QPointer<QNetworkReply> reply;  // worker thread only
    std::mutex plainMutex;  // guards plain
    std::shared_ptr<Zyr::vorteline_node::PlainHttpExchange> plain;  // its libcurl exchange, if it has one
    // Streamed pieces of a libcurl exchange handed to the worker thread and not yet taken: the
    // exchange waits while they exceed READ_AHEAD.
    std::mutex pieceMutex;
    std::condition_variable pieceTaken;
    uint64_t piecesPending = 0;
};

// The header's value whatever the case of its name, or an empty text.
std::string s_header(const ZyrHttpClient::Headers& headers, const char* name)
{
    for (const auto& [key, value] : headers)
        if (QByteArray::fromStdString(key).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// The worker thread with its network manager, made on first use and stopped when the
// toolkit application ends.
class HttpWorker {
public:
    static HttpWorker& instance()
    {
        static HttpWorker* worker = new HttpWorker;  // never deleted: outlives every static
        return *worker;
    }

    // Forgets open connections, which keep the TLS settings they were made with.
    void clearConnections()
    {
        std::lock_guard lock(m_stateMutex);
        if (m_context)
            QMetaObject::invokeMethod(m_context, [this] { m_manager->clearConnectionCache(); }, Qt::QueuedConnection);
    }

    // Marks the request cancelled and aborts its reply, if it has one, on the worker thread.
    void cancel(const std::shared_ptr<RequestSpec>& spec)
    {
        spec->cancelled = true;
        std::shared_ptr<Zyr::vorteline_node::PlainHttpExchange> plain;
        {
            std::lock_guard lock(spec->plainMutex);
            plain = spec->plain;
        }
        if (plain)
            plain->wake();
        std::lock_guard lock(m_stateMutex);
        if (m_context)
            QMetaObject::invokeMethod(
                m_context, [spec] {
                    if (spec->reply)
                        spec->reply->abort();
                },
                Qt::QueuedConnection);
    }

    // False once the toolkit application has ended and the worker with it.
    bool submit(std::shared_ptr<RequestSpec> spec)
    {
        std::lock_guard lock(m_stateMutex);
        if (!m_context)
            return false;
        QMetaObject::invokeMethod(m_context, [this, spec] { start(spec); }, Qt::QueuedConnection);
        return true;
    }

private:
    HttpWorker()
    {
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("ZyrHttpWorker"));
        m_context = new QObject;
        m_context->moveToThread(m_thread);
        m_thread->start();
        QMetaObject::invokeMethod(m_context, [this] { m_manager = new QNetworkAccessManager(m_context); },
                                  Qt::BlockingQueuedConnection);
        if (QCoreApplication::instance())
            qAddPostRoutine(&HttpWorker::stop);
    }

    static void stop()
    {
        HttpWorker& w = instance();
        QObject* context = nullptr;
        {
            std::lock_guard lock(w.m_stateMutex);
            std::swap(context, w.m_context);
        }
        if (!context)
            return;
        // Running libcurl exchanges see the stop within a slice and end.
        w.m_stopping = true;
        {
            std::unique_lock lock(w.m_plainMutex);
            w.m_plainDone.wait_for(lock, std::chrono::seconds(5), [&w] { return w.m_plainRunning == 0; });
        }
        QMetaObject::invokeMethod(context, [context] { delete context; }, Qt::BlockingQueuedConnection);
        w.m_thread->quit();
        w.m_thread->wait();
    }

    static bool isStreamedType(const QByteArray& type)
    {
        const QByteArray t = type.toLower();
        for (const char* prefix : {"video/", "audio/", "image/"})
            if (t.startsWith(prefix))
                return true;
        for (const char* exact : {"application/octet-stream", "application/zip", "application/x-zip-compressed",
                                  "application/gzip", "application/x-gzip", "application/x-tar",
                                  "application/x-7z-compressed", "application/x-rar-compressed", "application/pdf"})
            if (t.startsWith(exact))
                return true;
        return false;
    }

    static int errorCode(QNetworkReply::NetworkError e, bool hasStatus, bool gotBody)
    {
        switch (e) {
        case QNetworkReply::ConnectionRefusedError:
            return ZyrHttpClient::ERR_CONNECTION;
        case QNetworkReply::HostNotFoundError:
            return ZyrHttpClient::ERR_DNS;
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:
            return ZyrHttpClient::ERR_TIMEOUT;
        case QNetworkReply::SslHandshakeFailedError:
        case QNetworkReply::InsecureRedirectError:
            return ZyrHttpClient::ERR_SSL;
        case QNetworkReply::RemoteHostClosedError:
            if (hasStatus)
                return gotBody ? ZyrHttpClient::ERR_PARTIAL : ZyrHttpClient::ERR_HEADERS_ONLY;
            return ZyrHttpClient::ERR_NO_REPLY;
        case QNetworkReply::ProtocolFailure:
        case QNetworkReply::ProtocolInvalidOperationError:
        case QNetworkReply::ProtocolUnknownError:
        case QNetworkReply::TooManyRedirectsError:
        case QNetworkReply::UnknownServerError:
            return ZyrHttpClient::ERR_INVALID_RESPONSE;
        default:
            return ZyrHttpClient::ERR_CONNECTION;
        }
    }

    // A plain-HTTP request read whole: run on a thread of its own through libcurl, its outcome
    // handed back to the worker thread for the callbacks.
    void startPlain(const std::shared_ptr<RequestSpec>& spec)
    {
        auto exchange = std::make_shared<Zyr::vorteline_node::PlainHttpExchange>();
        {
            std::lock_guard lock(spec->plainMutex);
            spec->plain = exchange;
        }
        {
            std::lock_guard lock(m_plainMutex);
            ++m_plainRunning;
        }
        std::thread([this, spec, exchange] {
            Zyr::vorteline_node::PlainHttpExchange::Request request;
            request.method = spec->method;
            request.host = spec->host;
            request.port = spec->port;
            request.path = spec->path.empty() ? "/" : spec->path;
            request.body = spec->body.constData();
            request.length = uint64_t(spec->body.size());
            request.contentType = spec->contentType;
            request.headers = spec->headers;
            request.followRedirects = spec->redirect;
            request.replyMax = spec->replyMax;
            if (spec->progress) {
                // Streamed as the toolkit's path streams: chunked, longer than 1 MiB or not text.
                request.streams = [](int, const ZyrHttpClient::Headers& headers) {
                    const std::string length = s_header(headers, "Content-Length");
                    return QByteArray::fromStdString(s_header(headers, "Transfer-Encoding")).toLower().contains("chunked")
                           || (!length.empty() && std::strtoll(length.c_str(), nullptr, 10) > STREAM_LENGTH)
                           || isStreamedType(QByteArray::fromStdString(s_header(headers, "Content-Type")));
                };
                request.piece = [this, spec](const char* data, size_t length, uint64_t announced) {
                    handPiece(spec, data, length, announced);
                };
            }
            auto outcome = std::make_shared<Zyr::vorteline_node::PlainHttpExchange::Result>(
                exchange->run(request, [this, spec] { return spec->cancelled.load() || m_stopping.load(); }));
            {
                std::lock_guard lock(m_stateMutex);
                if (m_context)
                    QMetaObject::invokeMethod(m_context, [spec, outcome] { deliverPlain(*spec, *outcome); },
                                              Qt::QueuedConnection);
            }
            std::lock_guard lock(m_plainMutex);
            --m_plainRunning;
            m_plainDone.notify_all();
        }).detach();
    }

    // A streamed piece to the progress callback on the worker thread; waits (on the exchange's
    // thread) while the pieces not yet taken exceed READ_AHEAD, so a fast sender stays bounded.
    void handPiece(const std::shared_ptr<RequestSpec>& spec, const char* data, size_t length, uint64_t announced)
    {
        {
            std::unique_lock lock(spec->pieceMutex);
            while (spec->piecesPending > uint64_t(READ_AHEAD) && !spec->cancelled && !m_stopping)
                spec->pieceTaken.wait_for(lock, std::chrono::milliseconds(100));
            if (spec->cancelled || m_stopping)
                return;
            spec->piecesPending += length;
        }
        std::lock_guard lock(m_stateMutex);
        if (!m_context)
            return;
        QMetaObject::invokeMethod(
            m_context,
            [spec, piece = QByteArray(data, qsizetype(length)), announced] {
                if (!spec->cancelled)
                    spec->progress(piece.constData(), uint64_t(piece.size()), announced);
                std::lock_guard taken(spec->pieceMutex);
                spec->piecesPending -= uint64_t(piece.size());
                spec->pieceTaken.notify_all();
            },
            Qt::QueuedConnection);
    }

    static void deliverPlain(RequestSpec& spec, Zyr::vorteline_node::PlainHttpExchange::Result& outcome)
    {
        using Result = Zyr::vorteline_node::PlainHttpExchange::Result;
        if (spec.cancelled || outcome.kind == Result::Stopped)
            return;
        if (outcome.kind == Result::Failed) {
            if (spec.error)
                spec.error(outcome.code, outcome.message);
            return;
        }
        if (spec.bodyResponse) {
            spec.bodyResponse(std::move(outcome.body), outcome.headers, outcome.status);
            return;
        }
        if (spec.response)
            spec.response(outcome.body.empty() ? nullptr : outcome.body.data(), uint64_t(outcome.body.size()),
                          outcome.headers, outcome.status);
    }

    void start(const std::shared_ptr<RequestSpec>& spec)
    {
        if (spec->cancelled)
            return;
        if (!spec->tls) {
            startPlain(spec);
            return;
        }
        QUrl url;
        url.setScheme(spec->tls ? QStringLiteral("https") : QStringLiteral("http"));
        url.setHost(QString::fromStdString(spec->host));
        url.setPort(spec->port);
        const std::string path = spec->path.empty() ? "/" : spec->path;
        const size_t q = path.find('?');
        url.setPath(QString::fromStdString(path.substr(0, q)), QUrl::TolerantMode);
        if (q != std::string::npos)
            url.setQuery(QString::fromStdString(path.substr(q + 1)));
        QNetworkRequest req(url);
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray::fromStdString(spec->contentType));
        for (const auto& [name, value] : spec->headers)
            req.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         spec->redirect ? QNetworkRequest::NoLessSafeRedirectPolicy
                                        : QNetworkRequest::ManualRedirectPolicy);
        req.setTransferTimeout(s_transferTimeoutMs.load());
        if (spec->tls) {
            std::lock_guard lock(s_caMutex);
            if (!s_extraCas.isEmpty()) {
                QSslConfiguration tlsConfig = req.sslConfiguration();
                tlsConfig.addCaCertificates(s_extraCas);
                req.setSslConfiguration(tlsConfig);
            }
        }

        QNetworkReply* reply = m_manager->sendCustomRequest(req, QByteArray::fromStdString(spec->method), spec->body);
        // The toolkit's network thread reads ahead of this one into the reply's own buffer,
        // without bound by default: a fast endless reply would fill memory before the limit
        // below is seen. A bounded buffer makes it wait for this thread instead.
        reply->setReadBufferSize(READ_AHEAD);
        spec->reply = reply;
        struct State {
            int decided = 0;  // 0 not yet, 1 streamed, 2 whole
            bool gotBody = false;
            bool tooLarge = false;
            std::string taken;  // the body read so far, when it is taken whole
        };
        auto state = std::make_shared<State>();
        const bool head = spec->method == "HEAD";  // its Content-Length describes another reply
        // Whether the reply whose headers are in is streamed. Only a successful reply is: an
        // error page always arrives whole.
        auto streams = [reply, spec] {
            const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            const bool chunked = reply->rawHeader("Transfer-Encoding").toLower().contains("chunked");
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            return spec->progress && status >= 200 && status < 300
                   && (chunked || total > STREAM_LENGTH || isStreamedType(reply->rawHeader("Content-Type")));
        };
        // Streamed or whole, decided once, when the body starts (after any redirect).
        auto decide = [state, streams] {
            if (state->decided == 0)
                state->decided = streams() ? 1 : 2;
        };
        // A whole body grows only to the limit; past it the reply is aborted, which ends it.
        auto refuse = [reply, state] {
            state->tooLarge = true;
            std::string().swap(state->taken);
            reply->abort();
        };
        auto takeAvailable = [reply, state, refuse, replyMax = spec->replyMax] {
            for (qint64 available = reply->bytesAvailable(); available > 0 && !state->tooLarge;
                 available = reply->bytesAvailable()) {
                const size_t had = state->taken.size();
                if (had + uint64_t(available) > replyMax) {
                    refuse();
                    return;
                }
                // The body's announced length (never past the limit) taken at once: grown
                // piece by piece, a large reply is copied again and its pages touched anew at
                // every doubling.
                if (had == 0) {
                    const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
                    if (total > available)
                        state->taken.reserve(size_t(std::min<uint64_t>(uint64_t(total), replyMax)));
                }
                state->taken.resize(had + size_t(available));
                const qint64 got = reply->read(state->taken.data() + had, available);
                state->taken.resize(had + size_t(got > 0 ? got : 0));
                if (got <= 0)
                    break;
            }
        };
        // A whole reply that announces more than the limit is refused before its body.
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, state, streams, refuse, head, replyMax = spec->replyMax] {
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (!head && !state->tooLarge && (status < 300 || status >= 400) && total > 0 &&
                uint64_t(total) > replyMax && !streams())
                refuse();
        });
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, spec, state, decide, takeAvailable] {
            decide();
            if (state->tooLarge)
                return;
            if (state->decided != 1) {
                takeAvailable();
                return;
            }
            const QByteArray chunk = reply->readAll();
            state->gotBody |= !chunk.isEmpty();
            const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            spec->progress(chunk.constData(), uint64_t(chunk.size()), uint64_t(total > 0 ? total : 0));
        });
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, spec, state, takeAvailable] {
            reply->deleteLater();
            if (spec->cancelled)
                return;
            if (state->decided != 1 && !state->tooLarge)
                takeAvailable();
            if (state->tooLarge) {
                ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "Reply larger than" << spec->replyMax
                                                    << "bytes refused:" << spec->method << spec->path;
                if (spec->error)
                    spec->error(ZyrHttpClient::ERR_TOO_LARGE, ZyrHttpClient::errorMessage(ZyrHttpClient::ERR_TOO_LARGE));
                return;
            }
            const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            const bool hasStatus = statusAttr.isValid() && statusAttr.toInt() > 0;
            const QNetworkReply::NetworkError err = reply->error();
            state->gotBody |= !state->taken.empty();
            const bool transportError = !hasStatus || err == QNetworkReply::RemoteHostClosedError
                                        || err == QNetworkReply::OperationCanceledError
                                        || err == QNetworkReply::TimeoutError
                                        || err == QNetworkReply::SslHandshakeFailedError;
            if (err != QNetworkReply::NoError && transportError) {
                if (spec->error) {
                    const int code = errorCode(err, hasStatus, state->gotBody);
                    spec->error(code, ZyrHttpClient::errorMessage(code));
                }
                return;
            }
            if (!spec->response && !spec->bodyResponse)
                return;
            ZyrHttpClient::Headers headers;
            for (const auto& pair : reply->rawHeaderPairs())
                if (!pair.first.isEmpty() && !pair.second.isEmpty())
                    headers[pair.first.toStdString()] = pair.second.toStdString();
            if (spec->bodyResponse) {
                spec->bodyResponse(std::move(state->taken), headers, statusAttr.toInt());
                return;
            }
            const std::string& body = state->taken;
            spec->response(body.empty() ? nullptr : body.data(), uint64_t(body.size()), headers, statusAttr.toInt());
        });
    }

    std::mutex m_stateMutex;  // guards m_context against the stop at exit
    std::atomic<bool> m_stopping{false};
    std::mutex m_plainMutex;  // guards m_plainRunning
    std::condition_variable m_plainDone;
    int m_plainRunning = 0;  // libcurl exchanges still running
    QThread* m_thread = nullptr;
    QObject* m_context = nullptr;
    QNetworkAccessManager* m_manager = nullptr;
};

const std::regex& s_ipv4Pattern()
{
    static const std::regex re(
        "^((25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.){3}(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)$");
    return re;
}

const std::regex& s_hostPattern()
{
    static const std::regex re(
        "^[a-zA-Z0-9]([a-zA-Z0-9\\-]{0,61}[a-zA-Z0-9])?(\\.[a-zA-Z0-9]([a-zA-Z0-9\\-]{0,61}[a-zA-Z0-9])?)*$");
    return re;
}

}  // namespace

ZyrHttpClient::ZyrHttpClient() = default;

ZyrHttpClient::ZyrHttpClient(const std::string& host, uint16_t port) : m_port(port)
{
    if (isValidHost(host))
        m_host = host;
    else
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "Invalid host provided:" << host;
    if (port == 0)
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "Invalid port provided:" << 0;
}

ZyrHttpClient::~ZyrHttpClient() = default;

void ZyrHttpClient::setHost(const std::string& host)
{
    std::lock_guard lock(m_mutex);
    m_host = host;
}

void ZyrHttpClient::setPort(uint16_t port)
{
    std::lock_guard lock(m_mutex);
    m_port = port;
}

void ZyrHttpClient::setAutoRedirect(bool on)
{
    std::lock_guard lock(m_mutex);
    m_autoRedirect = on;
}

void ZyrHttpClient::setUseTls(bool on)
{
    std::lock_guard lock(m_mutex);
    m_useTls = on;
}

void ZyrHttpClient::setReplyMax(uint64_t bytes)
{
    std::lock_guard lock(m_mutex);
    m_replyMax = bytes;
}

std::string ZyrHttpClient::host() const
{
    std::lock_guard lock(m_mutex);
    return m_host;
}

uint16_t ZyrHttpClient::port() const
{
    std::lock_guard lock(m_mutex);
    return m_port;
}

bool ZyrHttpClient::useTls() const
{
    std::lock_guard lock(m_mutex);
    return m_useTls;
}

bool ZyrHttpClient::addTrustedCaCertificates(const std::string& pemPath)
{
    const QList<QSslCertificate> certs = QSslCertificate::fromPath(QString::fromStdString(pemPath));
    if (certs.isEmpty())
        return false;
    {
        std::lock_guard lock(s_caMutex);
        s_extraCas += certs;
    }
    HttpWorker::instance().clearConnections();
    return true;
}

void ZyrHttpClient::clearTrustedCaCertificates()
{
    {
        std::lock_guard lock(s_caMutex);
        s_extraCas.clear();
    }
    HttpWorker::instance().clearConnections();
}

void ZyrHttpClient::setTransferTimeoutMs(int ms)
{
    s_transferTimeoutMs.store(ms);
}

int ZyrHttpClient::transferTimeoutMs()
{
    return s_transferTimeoutMs.load();
}

bool ZyrHttpClient::isValidHost(const std::string& host)
{
    if (host.empty())
        return false;
    for (unsigned char c : host)
        if (c < 0x20 || c == 0x7f || c == ' ' || c == '"' || c == '\'' || c == '<' || c == '>')
            return false;
    if (std::regex_match(host, s_ipv4Pattern()))
        return true;
    return std::regex_match(host, s_hostPattern()) && host.find("..") == std::string::npos
           && host.front() != '.' && host.front() != '-' && host.back() != '-' && host.back() != '.';
}

std::string ZyrHttpClient::headersToString(const Headers& headers)
{
    std::string text;
    for (const auto& [name, value] : headers)
        text += name + ": " + value + "\r\n";
    return text;
}

std::string ZyrHttpClient::errorMessage(int code)
{
    switch (code) {
    case ERR_CONNECTION:
        return "Connection failed";
    case ERR_TIMEOUT:
        return "Timeout";
    case ERR_SSL:
        return "SSL error";
    case ERR_DNS:
        return "DNS resolution failed";
    case ERR_INVALID_RESPONSE:
        return "Invalid response";
    case ERR_PARTIAL:
        return "Remote server disconnected before sending all data";
    case ERR_HEADERS_ONLY:
        return "Remote server replied only with headers";
    case ERR_NO_REPLY:
        return "Remote server disconnected without reply";
    case ERR_TOO_LARGE:
        return "Reply larger than 10 MiB";
    default:
        break;
    }
    if (code > 0)
        return "System error (" + std::to_string(code) + "): " + std::string(std::strerror(code)).substr(0, 255);
    return "HTTP error code: " + std::to_string(code);
}

ZyrHttpClient::Cancel ZyrHttpClient::sendRequestThreadSafe(const std::string& method, const std::string& path,
                                                           const char* body, uint64_t length,
                                                           const std::string& contentType, const Headers& headers,
                                                           ResponseCallback response, ProgressCallback progress,
                                                           ErrorCallback error, BodyCallback bodyResponse)
{
    auto spec = std::make_shared<RequestSpec>();
    {
        std::lock_guard lock(m_mutex);
        spec->host = m_host;
        spec->port = m_port;
        spec->tls = m_useTls;
        spec->redirect = m_autoRedirect;
        spec->replyMax = m_replyMax;
    }
    if (spec->host.empty() || spec->port == 0 || !isValidHost(spec->host)) {
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "Invalid host or port configuration";
        if (error)
            error(ERR_CONNECTION, "Invalid host or port configuration");
        return [] {};
    }
    spec->method = method;
    spec->path = path;
    spec->contentType = contentType;
    if (body && length)
        spec->body = QByteArray(body, qsizetype(length));
    spec->headers = headers;
    spec->response = std::move(response);
    spec->bodyResponse = std::move(bodyResponse);
    spec->progress = std::move(progress);
    spec->error = std::move(error);
    const ErrorCallback onStopped = spec->error;
    const std::weak_ptr<RequestSpec> handle = spec;
    if (!HttpWorker::instance().submit(std::move(spec)) && onStopped)
        onStopped(ERR_CONNECTION, "HTTP client stopped: the application is ending");
    return [handle] {
        if (const std::shared_ptr<RequestSpec> live = handle.lock())
            HttpWorker::instance().cancel(live);
    };
}

void ZyrHttpClient::Get(const std::string& path, const Headers& headers, ResponseCallback response,
                        ProgressCallback progress, ErrorCallback error)
{
    sendRequestThreadSafe("GET", path, nullptr, 0, "text/plain", headers, std::move(response), std::move(progress),
                          std::move(error));
}

void ZyrHttpClient::Get(const std::string& path, const Headers& headers, ResponseCallback response,
                        ErrorCallback error)
{
    sendRequestThreadSafe("GET", path, nullptr, 0, "text/plain", headers, std::move(response),
                          [](const char*, uint64_t, uint64_t) {}, std::move(error));
}

void ZyrHttpClient::Get(const std::string& path, ResponseCallback response, ErrorCallback error)
{
    sendRequestThreadSafe("GET", path, nullptr, 0, "text/plain", {}, std::move(response), {}, std::move(error));
}

void ZyrHttpClient::Head(const std::string& path, const Headers& headers, ResponseCallback response,
                         ErrorCallback error)
{
    sendRequestThreadSafe("HEAD", path, nullptr, 0, "text/plain", headers, std::move(response), {}, std::move(error));
}

void ZyrHttpClient::Head(const std::string& path, ResponseCallback response, ErrorCallback error)
{
    Head(path, {}, std::move(response), std::move(error));
}

void ZyrHttpClient::Post(const std::string& path, const char* body, uint64_t length, const std::string& contentType,
                         const Headers& headers, ResponseCallback response, ErrorCallback error)
{
    sendRequestThreadSafe("POST", path, body, length, contentType, headers, std::move(response), {},
                          std::move(error));
}

void ZyrHttpClient::Post(const std::string& path, const char* body, uint64_t length, const std::string& contentType,
                         ResponseCallback response, ErrorCallback error)
{
    Post(path, body, length, contentType, {}, std::move(response), std::move(error));
}

ZyrHttpClient::Cancel ZyrHttpClient::PostForBody(const std::string& path, const char* body, uint64_t length,
                                                 const std::string& contentType, BodyCallback response,
                                                 ErrorCallback error)
{
    return sendRequestThreadSafe("POST", path, body, length, contentType, {}, {}, {}, std::move(error), std::move(response));
}

void ZyrHttpClient::Put(const std::string& path, const char* body, uint64_t length, const std::string& contentType,
                        ResponseCallback response, ErrorCallback error)
{
    sendRequestThreadSafe("PUT", path, body, length, contentType, {}, std::move(response), {}, std::move(error));
}

void ZyrHttpClient::Delete(const std::string& path, ResponseCallback response, ErrorCallback error)
{
    sendRequestThreadSafe("DELETE", path, nullptr, 0, "text/plain", {}, std::move(response), {}, std::move(error));
}

void ZyrHttpClient::downloadFile(const std::string& path, const std::string& filePath, const Headers& headers,
                                 DownloadProgressCallback downloadProgress, ErrorCallback error, bool resume)
{
    const QString file = QString::fromStdString(filePath);
    const QString parent = QFileInfo(file).path();
    if (!parent.isEmpty() && !QDir(parent).exists() && !QDir().mkpath(parent)) {
        if (error)
            error(ERR_CONNECTION, "Failed to create directory: " + std::string(std::strerror(errno)));
        return;
    }
    struct Sink {
        std::ofstream out;
        uint64_t count = 0;
        bool failed = false;  // a write into the file failed (a full disk): the download fails
    };
    auto sink = std::make_shared<Sink>();
    sink->out.open(filePath, std::ios::binary | (resume ? std::ios::app : std::ios::trunc));
    if (!sink->out.is_open()) {
        if (error)
            error(ERR_CONNECTION, "Failed to open file for writing: " + filePath);
        return;
    }
    if (resume) {
        const qint64 size = QFileInfo(file).size();
        sink->count = size > 0 ? uint64_t(size) : 0;
    }
    // Streamed pieces arrive here; a reply that is not streamed arrives once, whole,
    // through the response, so the file holds the body exactly once either way.
    auto onChunk = [sink, downloadProgress](const char* chunk, uint64_t length, uint64_t total) {
        if (chunk && length && sink->out.good()) {
            sink->out.write(chunk, std::streamsize(length));
            sink->out.flush();
            if (sink->out.good())
                sink->count += length;
            else
                sink->failed = true;
        }
        if (downloadProgress)
            downloadProgress(sink->count, total);
    };
    auto onResponse = [sink, downloadProgress, error](const char* body, uint64_t length, const Headers&, int status) {
        if (status == 200 && body && length && sink->out.good()) {
            sink->out.write(body, std::streamsize(length));
            if (sink->out.good())
                sink->count += length;
            else
                sink->failed = true;
        }
        sink->out.close();
        if (sink->out.fail())
            sink->failed = true;  // the close wrote what was buffered, and could not
        if (status == 200 && sink->failed) {
            if (error)
                error(ERR_CONNECTION, "Failed to write the file");
            return;
        }
        if (status == 200 && downloadProgress)
            downloadProgress(sink->count, sink->count);
    };
    auto onError = [sink, error](int code, const std::string& message) {
        sink->out.close();
        if (error)
            error(code, message);
    };
    sendRequestThreadSafe("GET", path, nullptr, 0, "text/plain", headers, std::move(onResponse), std::move(onChunk),
                          std::move(onError));
}
