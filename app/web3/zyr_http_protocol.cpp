/*
 * Serves the dApp API over an HTTP server: a request text is parsed, passed through the gate in
 * handleHttpRequest(), and becomes a connection proposal, a call announced by requestReceived, or
 * an immediate reply. Proposals and calls wait on their socket until the user's decision,
 * sendResponse() or sendError() answers them, or the client leaves. Sessions live in m_sessions
 * under their token, and m_validTokens must hold the same tokens, since the gate looks in both.
 * start() restores persistent sessions before it creates the server; stop() empties the memory but
 * leaves the stored ones.
 */
#include "app/web3/zyr_http_protocol.h"
#include "app/web3/zyr_web3_site_key.h"
#include "app/core/zyr_clock_now.h"

#include "app/core/zyr_json_parses.h"
#include "app/core/zyr_thread_checks.h"
#include "app/core/config_data_manager.h"
#include "app/core/zyr_display_text.h"
#include "app/web3/walletconnect/zyr_wc_session.h"
#include "app/web3/zyr_http_session.h"
#include "app/web3/zyr_web3_method.h"
#include "app/web3/zyr_web3_protocol_factory.h"
#include "app/web3/zyr_web3_secret_box.h"
#include "app/web3/zyr_web3_site_key.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

#include <sodium.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <limits>

namespace Web3 {

// saveSessions(), loadSessions() and the stored-value checks share this one purpose, so a token is
// opened under the same purpose it was sealed with.
const QByteArray HttpProtocol::kTokenPurpose = QByteArrayLiteral("vorteline-web3-http-token");

namespace {

const char kTag[] = "[HttpProtocol]";

// Made before main so the module can ask the factory for "http".
const bool _web3_register_HttpProtocol = [] {
    Web3ProtocolFactory::instance().registerProtocol(
        QStringLiteral("http"),
        [](const QVariantMap& config, QObject* parent) -> IWeb3Protocol* { return new HttpProtocol(config, parent); });
    return true;
}();

// A non-secret stand-in for a token in the log.
QString fingerprint(const QString& token)
{
    const QByteArray bytes = token.toUtf8();
    // Hashed with the shortest digest libsodium allows, of which the first 4 bytes are shown: "#"
    // and 8 hex digits. The same token gives the same mark, so log lines about one session can be
    // matched.
    unsigned char digest[crypto_generichash_BYTES_MIN];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(bytes.constData()),
                       static_cast<unsigned long long>(bytes.size()), nullptr, 0);
    return QStringLiteral("#") + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), 4).toHex());
}

// The form generateSessionToken() writes: "0x" and 64 hex digits for 32 bytes. Both letter cases
// pass here, while matchToken() compares exactly.
bool isClearToken(const QString& value)
{
    static const QRegularExpression form(QStringLiteral("^0x[0-9A-Fa-f]{64}$"));
    return form.match(value).hasMatch();
}

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// List parameters: "[...]" text as a JSON array, other text split at ",", or (when
// allowed) a JSON array itself.
QStringList listParam(const QJsonValue& value, bool acceptArray)
{
    QStringList out;
    auto fromArray = [&out](const QJsonArray& array) {
        for (const QJsonValue& item : array)
            out << item.toString();
    };
    if (value.isString()) {
        const QString text = value.toString();
        // Text that opens with "[" is read as JSON or not at all: if it does not parse, the list
        // is empty and there is no split at commas. Otherwise "a,,b" gives "a" and "b", and "a, b"
        // keeps the blank in " b".
        if (text.startsWith(QLatin1Char('['))) {
            const QJsonDocument doc = Zyr::JsonParses::fromQtJson(text.toUtf8());
            if (doc.isArray())
                fromArray(doc.array());
            return out;
        }
        return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    if (acceptArray && value.isArray())
        fromArray(value.toArray());
    return out;
}

// Gives a whole number of days, with 0 for anything unusable: 30 and "30" give 30, while 30.5, -3,
// "0", "abc" and true give 0. The range is tested before the cast, because converting a double
// outside int's range is undefined.
int lifetimeParam(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (std::floor(d) != d || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
            return 0;
        return d < 0 ? 0 : static_cast<int>(d);
    }
    if (value.isString()) {
        bool ok = false;
        const int days = value.toString().toInt(&ok, 10);
        return ok && days >= 1 ? days : 0;
    }
    return 0;
}

QList<QPair<QString, QString>> queryItems(const QString& query)
{
    return QUrlQuery(query).queryItems(QUrl::FullyDecoded);
}

const QStringList kPingMethods{QStringLiteral("ping"), QStringLiteral("Ping"), QStringLiteral("vorteline_ping")};

// The keys a proposal shows in every form: who asks and from where.
QVariantMap proposalPeerMap(const ConnectionProposal& p)
{
    // peerName, peerUrl and peerDescription come from the asker's own words where it gave some,
    // already cut for display, while site is the origin the request came with. The two can differ.
    return {{QStringLiteral("id"), p.id},
            {QStringLiteral("proposalId"), p.id},
            {QStringLiteral("peerName"), p.name},
            {QStringLiteral("peerUrl"), p.url},
            {QStringLiteral("peerDescription"), p.description},
            {QStringLiteral("peerIcon"), p.icons.isEmpty() ? QString() : p.icons.first()},
            {QStringLiteral("peerIcons"), p.icons},
            {QStringLiteral("site"), p.origin},
            {QStringLiteral("localProgram"), p.localProgram},
            {QStringLiteral("protocol"), QStringLiteral("http")}};
}

}  // namespace

HttpProtocol::HttpProtocol(QObject* parent) : IWeb3Protocol(parent)
{
    ZYR_ASSERT_MAIN_THREAD();
    // These run without a session when the request's id matches no token. The gate looks for the
    // exact spelling, so each accepted variant is listed.
    m_publicMethods = {QStringLiteral("GetVersions"),   QStringLiteral("GetMethods"),
                       QStringLiteral("ping"),          QStringLiteral("Ping"),
                       QStringLiteral("vorteline_ping"), QStringLiteral("vorteline_getVersions"),
                       QStringLiteral("vorteline_getMethods")};
    m_config.insert(QStringLiteral("port"), m_port);
    qInfo().noquote() << kTag << "Created";
}

HttpProtocol::HttpProtocol(const QVariantMap& config, QObject* parent) : HttpProtocol(parent)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Replaces the map the delegated constructor filled, so "port" is in m_config only if the
    // caller gave it; m_port keeps its default otherwise.
    m_config = config;
    if (config.contains(QStringLiteral("port")))
        m_port = config.value(QStringLiteral("port")).toInt();
    if (config.contains(QStringLiteral("blockList")))
        setBlockListString(config.value(QStringLiteral("blockList")).toString());
    if (config.contains(QStringLiteral("disabledCommands"))) {
        const QStringList list = config.value(QStringLiteral("disabledCommands")).toStringList();
        m_disabledCommands = QSet<QString>(list.begin(), list.end());
    }
    qInfo().noquote() << kTag << "Created with config, port:" << m_port;
}

HttpProtocol::~HttpProtocol()
{
    // Whoever listens may be going away with this object; nothing is announced now.
    blockSignals(true);
    stop();
}

// ---------------------------------------------------------------- start and stop

void HttpProtocol::start()
{
    ZYR_ASSERT_MAIN_THREAD();
    // A server object that exists but has not reported its start also blocks a second start;
    // stop() clears both.
    if (m_running || m_tcpServer)
        return;
    // Sessions come back before the server exists, so the first request already finds its token.
    // Receivers get sessionEstablished for each restored session ahead of statusChanged.
    loadSessions();
    ZyrWebServerController::Limits limits = m_serverLimits;
    limits.port = static_cast<quint16>(m_port);
    m_tcpServer = new ZyrWebServerController(limits);
    connect(m_tcpServer, &ZyrWebServerController::rcvClientRequest, this, &HttpProtocol::onTcpClientRequest);
    connect(m_tcpServer, &ZyrWebServerController::web3ServerStartError, this, &HttpProtocol::onTcpServerError);
    connect(m_tcpServer, &ZyrWebServerController::started, this, &HttpProtocol::onTcpServerStarted);
    connect(m_tcpServer, &ZyrWebServerController::clientDisconnected, this, &HttpProtocol::onTcpClientGone);
    // The server may have started inside its constructor, before its started signal was connected.
    // onTcpServerStarted() ignores a second call, so it does not matter if the signal arrives as
    // well.
    if (m_tcpServer->isStarted())
        onTcpServerStarted();
}

void HttpProtocol::onTcpServerStarted()
{
    if (m_running)
        return;
    m_running = true;
    emit statusChanged();
    qInfo().noquote() << kTag << "Started on port" << m_tcpServer->port();
}

void HttpProtocol::stop()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_running && !m_tcpServer)
        return;
    // Work on a copy and empty the members first: a receiver of sessionClosed that calls back
    // finds no session left and no valid token. saveSessions() is not called here, so persistent
    // sessions stay stored and can return with the next start().
    const QMap<QString, HttpSession*> sessions = m_sessions;
    m_sessions.clear();
    m_validTokens.clear();
    for (auto it = sessions.constBegin(); it != sessions.constEnd(); ++it) {
        emit sessionClosed(it.key(), QStringLiteral("Server stopped"));
        it.value()->deleteLater();
    }
    const QStringList withdrawn = m_pendingProposals.keys();
    m_pendingProposals.clear();
    for (const QString& id : withdrawn)
        emit proposalWithdrawn(id);
    // The held connections go with the server; their answers could not be written.
    m_pendingResponses.clear();
    m_callsInFlight.clear();
    m_sessionlessInFlight = 0;
    if (m_tcpServer) {
        // Disconnected at once and deleted later: stop() may be running inside one of the server's
        // own signals, and no further signal of it should arrive here.
        m_tcpServer->disconnect(this);
        m_tcpServer->deleteLater();
        m_tcpServer = nullptr;
    }
    // The flag changes before the signal, so a receiver asking for the status sees the stopped
    // state. A server that never got to run causes no statusChanged.
    const bool wasRunning = m_running;
    m_running = false;
    if (wasRunning)
        emit statusChanged();
    qInfo().noquote() << kTag << "Stopped";
}

void HttpProtocol::onTcpServerError(QString errorMessage)
{
    qWarning().noquote() << kTag << "Server error:" << errorMessage;
    emit serverStartError(errorMessage);
    emit error(errorMessage);
}

void HttpProtocol::onTcpClientRequest(QString request, int socketId)
{
    handleHttpRequest(request, socketId);
}

void HttpProtocol::onTcpClientGone(int socketId)
{
    for (auto it = m_pendingProposals.begin(); it != m_pendingProposals.end();) {
        if (it->socketId == socketId) {
            const QString id = it.key();
            qInfo().noquote() << kTag << "Connect request withdrawn by" << it->origin;
            const QString origin = it->origin;
            it = m_pendingProposals.erase(it);
            emit requestAbandoned(id, origin);  // said while the request is still known
            emit proposalWithdrawn(id);
        } else {
            ++it;
        }
    }
    // Collected first and announced after the loop, so a receiver that changes m_pendingResponses
    // cannot invalidate the iterator. releaseCall() gives the client its place back here; an
    // answer that still arrives for such a request finds no entry and is only logged.
    QList<QPair<QString, QString>> abandoned;
    for (auto it = m_pendingResponses.begin(); it != m_pendingResponses.end();) {
        if (it->socketId == socketId) {
            releaseCall(it->client);
            abandoned.append({it.key(), it->origin});
            it = m_pendingResponses.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [requestId, origin] : std::as_const(abandoned))
        emit requestAbandoned(requestId, origin);
}

// ---------------------------------------------------------------- block list

void HttpProtocol::setBlockList(const QStringList& list)
{
    ZYR_ASSERT_MAIN_THREAD();
    QMutexLocker lock(&m_blockListMutex);
    m_blockList = list;
}

void HttpProtocol::setBlockListString(const QString& text)
{
    ZYR_ASSERT_MAIN_THREAD();
    QMutexLocker lock(&m_blockListMutex);
    m_blockList = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

bool HttpProtocol::isBlocked(const QString& origin) const
{
    ZYR_ASSERT_MAIN_THREAD();
    QMutexLocker lock(&m_blockListMutex);
    if (m_blockList.contains(origin))
        return true;
    // A block holds for the host under every spelling of its origin: any scheme and port,
    // with or without the final dot.
    const QString host = zyrWeb3BlockHost(origin);
    // When no host can be derived, only an entry with exactly the same text blocks the origin, and
    // that was tested above. Going on would match any entry that has no host either.
    if (host.isEmpty())
        return false;
    for (const QString& entry : m_blockList)
        if (zyrWeb3BlockHost(entry) == host)
            return true;
    return false;
}

void HttpProtocol::setDisabledCommands(const QSet<QString>& commands)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_disabledCommands = commands;
}

// ---------------------------------------------------------------- parsing

HttpRequest HttpProtocol::parseHttpRequest(const QString& request, int socketId) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return zyrParseHttpRequest(request, socketId, m_tcpServer ? m_tcpServer->getClientAddress(socketId) : QString());
}

// ---------------------------------------------------------------- gate

void HttpProtocol::handleHttpRequest(const QString& text, int socketId)
{
    ZYR_ASSERT_MAIN_THREAD();
    const HttpRequest request = parseHttpRequest(text, socketId);
    if (request.httpMethod == 0) {
        sendHttpError(socketId, QStringLiteral("Unsupported HTTP method. Use GET or POST."));
        return;
    }
    // Whose request it is cannot be told: neither the block list nor a token's origin can
    // be judged, so nothing of it runs.
    if (!request.headerError.isEmpty()) {
        sendHttpError(socketId, QStringLiteral("Bad request: %1").arg(request.headerError));
        return;
    }
    // Blocked origins get no HTTP reply, so this stands before the upgrade, method and session
    // checks, all of which would answer. The block also stops the use of sessions the origin
    // already has.
    if (isBlocked(request.origin)) {
        qWarning().noquote() << kTag << "NO_RESPONSE_BLOCKED origin:" << request.origin << "socketId:" << socketId
                             << "(connection aborted without HTTP reply)";
        if (m_tcpServer)
            m_tcpServer->ignoreIt(socketId);
        return;
    }
    // The API speaks plain requests only; a WebSocket handshake is answered without switching.
    if (request.upgrade) {
        qWarning().noquote() << kTag << "Upgrade refused from" << request.origin;
        sendHttpError(socketId, QStringLiteral("Protocol upgrades are not served"));
        return;
    }
    if (request.method.isEmpty()) {
        // Finds the query in the raw text, ending at " HTTP" or at the next "/?", whichever comes
        // first. "GET /? HTTP/1.1" leaves an empty query and gets the friendly answer; "GET /?a=b
        // HTTP/1.1" leaves "a=b" and goes on to the error for a missing method.
        const qsizetype at = text.indexOf(QStringLiteral("/?"));
        if (at >= 0) {
            const QString rest = text.mid(at + 2);
            qsizetype end = rest.indexOf(QStringLiteral(" HTTP"));
            const qsizetype nextMark = rest.indexOf(QStringLiteral("/?"));
            if (end < 0 || (nextMark >= 0 && nextMark < end))
                end = nextMark;
            const QString query = end < 0 ? rest : rest.left(end);
            if (queryItems(query).isEmpty()) {
                sendHttpSuccess(socketId, QStringLiteral("Empty request. That is all right. I am here."));
                return;
            }
        }
        QString firstLine;
        for (const QString& l : text.split(QStringLiteral("\r\n")))
            if (!l.trimmed().isEmpty()) {
                firstLine = l.left(200);
                break;
            }
        qWarning().noquote() << kTag << "Method not specified:" << zyrRedactRequestLine(firstLine);
        sendHttpError(socketId, QStringLiteral("You must specify the method"));
        return;
    }
    qDebug().noquote() << kTag << (request.httpMethod == 1 ? "GET" : "POST") << "Request:" << request.method
                       << "from" << request.origin;
    const QString token = matchToken(request.id);
    const HttpSession* session = token.isEmpty() ? nullptr : m_sessions.value(token);
    // A token is good only from the origin it was issued to.
    const bool ownSession = session && session->peerUrl() == request.origin;
    // Connect opens a proposal under every name the catalogue gives it; inside a session
    // its other names stay the session's method call they always were.
    const Web3Method* known = Web3MethodRegistry::instance()->findMethod(request.method);
    if (request.method == QLatin1String("Connect") ||
        (known && known->methodName() == QLatin1String("vorteline_connect") && !ownSession)) {
        handleConnectCommand(request);
        return;
    }
    if (isCommandDisabled(request.method)) {
        sendHttpError(socketId, QStringLiteral("Command '%1' is not supported").arg(request.method));
        return;
    }
    // A name the catalogue does not know is told as such, whatever id came with it.
    if (!known) {
        qWarning().noquote() << kTag << "Unknown method from" << request.origin;
        sendHttpError(socketId, QStringLiteral("Unknown method '%1'").arg(Zyr::cutText(request.method, 64)));
        return;
    }
    if (ownSession) {
        handleMethodCommand(request);
        return;
    }
    // Public methods need no session; an unknown id there runs them anonymously.
    if (m_publicMethods.contains(request.method) && token.isEmpty()) {
        // The token must be empty here: a valid token sent from a foreign origin is refused with
        // "Incorrect id" even for a public method, while an id that matches nothing is ignored.
        handleMethodCommand(request);
        return;
    }
    qWarning().noquote() << kTag << "Invalid session token";
    sendHttpError(socketId, QStringLiteral("Incorrect id"));
}

// Compares with each valid token and does not stop at a hit, so the time taken does not tell which
// one matched; sodium_memcmp() itself does not depend on where the bytes differ. It needs equal
// lengths, hence the size test first. An empty id matches nothing.
QString HttpProtocol::matchToken(const QString& token) const
{
    const QByteArray presented = token.toUtf8();
    if (presented.isEmpty())
        return {};
    QString found;
    for (const QString& valid : m_validTokens) {
        const QByteArray bytes = valid.toUtf8();
        if (bytes.size() == presented.size() &&
            sodium_memcmp(bytes.constData(), presented.constData(), static_cast<size_t>(bytes.size())) == 0)
            found = valid;
    }
    return found;
}

// ---------------------------------------------------------------- connect

QJsonObject HttpProtocol::connectReplyData(const HttpSession* session) const
{
    QJsonObject data{{QStringLiteral("id"), session->sessionId()},
                     {QStringLiteral("persistent"), !session->pKeyHashCert().isEmpty()}};
    // expiresAt is given in seconds since the epoch and goes out only with a lifetime. A session
    // without one is answered with id and persistent alone.
    if (session->lifetimeDays() > 0 && session->expiresAt().isValid()) {
        data.insert(QStringLiteral("expiresAt"), session->expiresAt().toSecsSinceEpoch());
        data.insert(QStringLiteral("lifetimeDays"), session->lifetimeDays());
    }
    return data;
}

void HttpProtocol::handleConnectCommand(const HttpRequest& request)
{
    qDebug().noquote() << kTag << "handleConnectCommand from" << request.origin << "sessions count:"
                       << m_sessions.size() << "pending proposals:" << m_pendingProposals.size();
    // A navigation is the user's click on a link in another program, a bookmark or a typed
    // address (or a page's redirect of one): whatever page it lands from, no dApp asks that
    // way, and it must never pass for a program on this machine.
    if (request.navigation) {
        qWarning().noquote() << kTag << "Connect refused: a navigation of the browser, from" << request.origin;
        sendHttpError(request.socketId, QStringLiteral("Connect refused: the browser opened it as a page (a link, a "
                                                       "bookmark or a typed address); dApps connect from their page "
                                                       "with fetch() or XMLHttpRequest"));
        return;
    }
    // Every page with an opaque origin (a local file, a sandboxed frame) sends the same
    // "null": a session bound to it would belong to all of them.
    if (request.origin == QLatin1String("null")) {
        qWarning().noquote() << kTag << "Connect refused: opaque origin \"null\"";
        sendHttpError(request.socketId, QStringLiteral("Connect refused: the page has no origin of its own (\"null\", "
                                                       "as a local file or a sandboxed frame has); open the dApp "
                                                       "from an http:// or https:// address"));
        return;
    }
    // An <img> or a no-cors fetch of a web page comes without Origin: whichever page it is,
    // it must not pass for a program on this machine.
    if (request.fromWebPage) {
        qWarning().noquote() << kTag << "Connect refused: a web page without an Origin header, from" << request.origin;
        sendHttpError(request.socketId, QStringLiteral("Connect refused: a web page sent it without an Origin header "
                                                       "(as an image or a no-cors request does); call Connect from "
                                                       "the dApp's page with fetch() or XMLHttpRequest"));
        return;
    }
    // A no-cors request's answer never reaches the page: the token would be lost, and the
    // user asked for nothing.
    if (request.noCors) {
        qWarning().noquote() << kTag << "Connect refused: a no-cors request, from" << request.origin;
        sendHttpError(request.socketId, QStringLiteral("Connect refused: the page sent it in no-cors mode, so it could "
                                                       "never read the answer; dApps connect from their page with "
                                                       "fetch() or XMLHttpRequest"));
        return;
    }
    const QJsonObject& p = request.params;
    // What a dApp says of itself is shown cut; far more than any display needs is refused.
    const qsizetype textBytes = QJsonDocument(p).toJson(QJsonDocument::Compact).size();
    // The measure is the compact JSON of all parameters in bytes, so keys, quotes and fields that
    // are not shown count too.
    if (textBytes > kMaxConnectTextBytes) {
        qWarning().noquote() << kTag << "Connect refused from" << request.origin << "- texts of" << textBytes << "bytes";
        sendHttpError(request.socketId, QStringLiteral("Connect refused: its texts are too long (%1 bytes; at most %2 "
                                                       "bytes together)")
                                            .arg(textBytes)
                                            .arg(kMaxConnectTextBytes));
        return;
    }
    const QString certHash = p.value(QStringLiteral("pKeyHashCert")).toString();

    if (!certHash.isEmpty()) {
        // Looks for a session with the same certificate hash and the same origin. Each way out of
        // the loop other than a proven reuse goes on to the queue below, where the user is asked.
        for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
            HttpSession* session = it.value();
            if (session->pKeyHashCert() != certHash || session->peerUrl() != request.origin)
                continue;
            // A page's session is never handed to a program that names its origin, nor a
            // program's to a page: either asks the user for one of its own.
            if (!session->askerUnknown() && session->localProgram() != request.localProgram)
                continue;
            if (session->isExpired()) {
                qInfo().noquote() << kTag << "Found expired session for pKeyHashCert" << certHash.left(16)
                                  << "... - removing";
                removeSession(it.key());
                // Leaving the loop right after the removal is required, because the removal
                // invalidates the iterator. The request then continues as a new proposal.
                break;
            }
            // The hash and the Origin are the caller's own words: only a proof from the
            // certificate hands out the live token again.
            if (m_connectSignatureCheck && m_connectSignatureCheck(request, certHash)) {
                // Without a check installed in m_connectSignatureCheck this branch is not reached,
                // and a repeated Connect goes to the user. A proven caller gets the existing token
                // back and no proposal is made.
                session->touch();
                // A session an earlier version kept without telling who made it is now known
                // by the caller that proved the certificate.
                if (session->askerUnknown()) {
                    session->setLocalProgram(request.localProgram);
                    saveSessions();
                }
                sendHttpSuccess(request.socketId, connectReplyData(session));
                qInfo().noquote() << kTag << "Reusing existing session for pKeyHashCert" << certHash.left(16)
                                  << "... token:" << fingerprint(session->sessionId());
                return;
            }
            qInfo().noquote() << kTag << "Connect for a live persistent session without a valid signature;"
                              << "asking the user";
            break;
        }
    }

    // One waiting request per page origin, and one for all programs on this machine.
    const QString client = connectClient(request);
    // The request already waiting keeps its place and the new one is refused, so repeating Connect
    // neither multiplies the prompts nor renews the first.
    for (const ConnectionProposal& waiting : std::as_const(m_pendingProposals)) {
        if (waiting.client == client) {
            sendHttpError(request.socketId,
                          request.localProgram
                              ? QStringLiteral("A connection request from a program on this computer is already "
                                               "waiting for the user")
                              : QStringLiteral("A connection request from this site is already waiting for the user"));
            return;
        }
    }
    // A site (its registrable domain) or the local programs take at most their share; a full
    // queue makes room for a site with fewer waiting at the cost of the one with the most.
    const QString share =
        request.localProgram ? QStringLiteral("local") : QStringLiteral("site:") + zyrWeb3SiteKey(request.origin);
    // Proposals are stored under random ids, so their arrival numbers bring back the order in
    // which they came. The pointers lead into m_pendingProposals and must not be used once it
    // changes below.
    QList<const ConnectionProposal*> ordered;
    for (const ConnectionProposal& waiting : std::as_const(m_pendingProposals))
        ordered.append(&waiting);
    std::sort(ordered.begin(), ordered.end(), [](const auto* a, const auto* b) { return a->arrival < b->arrival; });
    QList<ZyrWeb3QueueEntry> queue;
    for (const ConnectionProposal* waiting : std::as_const(ordered))
        queue.append({waiting->id, waiting->share});
    const ZyrWeb3QueueVerdict verdict = zyrWeb3QueueVerdict(queue, share, kMaxPendingProposals, kZyrWeb3QueueShare);
    // Anything but Admit refuses the newcomer and leaves the queue as it is. Admit may still name
    // an entry to replace, which goes before the new one is added.
    if (verdict.kind != ZyrWeb3QueueVerdict::Admit) {
        sendHttpError(request.socketId, QString::fromLatin1(verdict.kind == ZyrWeb3QueueVerdict::RefuseShare
                                                                 ? kZyrWeb3ShareRefusal
                                                                 : kZyrWeb3QueueFullRefusal));
        return;
    }
    if (!verdict.replaced.isEmpty()) {
        // Taken out before it is answered, so its id is already unknown when proposalWithdrawn
        // goes out.
        const ConnectionProposal gone = m_pendingProposals.take(verdict.replaced);
        qWarning().noquote() << kTag << "Connect queue full: the request of" << gone.origin << "gives its place to"
                             << request.origin;
        sendHttpError(gone.socketId,
                      QString::fromLatin1(verdict.oldestOfAll ? kZyrWeb3OldestRefusal : kZyrWeb3ReplacedRefusal));
        emit proposalWithdrawn(gone.id);
    }

    ConnectionProposal proposal;
    proposal.id = newUuid();
    proposal.origin = request.origin;
    proposal.client = client;
    proposal.share = share;
    proposal.localProgram = request.localProgram;
    proposal.arrival = ++m_arrivals;
    // The name falls back from "name" to "dappName", then to the origin's host, then to the whole
    // origin, so there is something to show even if the dApp says nothing of itself.
    proposal.name = p.value(QStringLiteral("name")).toString();
    if (proposal.name.isEmpty())
        proposal.name = p.value(QStringLiteral("dappName")).toString();
    if (proposal.name.isEmpty())
        proposal.name = QUrl(request.origin).host();
    if (proposal.name.isEmpty())
        proposal.name = request.origin;
    proposal.url = p.value(QStringLiteral("url")).toString();
    if (proposal.url.isEmpty())
        proposal.url = request.origin;
    proposal.description = p.value(QStringLiteral("description")).toString();
    // Cut after the fallbacks, so a long origin is shortened for display as well; proposal.origin
    // keeps the full text, which the session is bound to.
    proposal.name = Zyr::cutText(proposal.name, Zyr::kDisplayNameChars);
    proposal.url = Zyr::cutText(proposal.url, Zyr::kDisplayUrlChars);
    proposal.description = Zyr::cutText(proposal.description, Zyr::kDisplayDescriptionChars);
    // Icons are taken from text only, so a real JSON array there yields none; methods accept both
    // forms.
    proposal.icons = listParam(p.value(QStringLiteral("icons")), false);
    proposal.pKeyHashCert = certHash;
    proposal.methods = listParam(p.value(QStringLiteral("methods")), true);
    // A lifetime counts only together with a certificate hash: without one the session is kept in
    // memory and saveSessions() skips it.
    proposal.lifetimeDays = certHash.isEmpty() ? 0 : lifetimeParam(p.value(QStringLiteral("lifetimeDays")));
    proposal.socketId = request.socketId;
    proposal.timestamp = ZyrClock::now();
    // Stored before the signal, because a receiver may approve or reject from inside
    // proposalReceived and the id must already be known. The log below uses the local copy, as the
    // stored one may be gone by then.
    m_pendingProposals.insert(proposal.id, proposal);

    QVariantMap info = proposalPeerMap(proposal);
    info.insert(QStringLiteral("pKeyHashCert"), proposal.pKeyHashCert);
    info.insert(QStringLiteral("allowedMethods"), proposal.methods);
    if (proposal.lifetimeDays != 0)
        info.insert(QStringLiteral("lifetimeDays"), proposal.lifetimeDays);
    emit proposalReceived(info);
    qInfo().noquote() << kTag << "PENDING_APPROVAL Connect from" << proposal.origin << "name:" << proposal.name
                      << "pKeyHashCert:" << (certHash.isEmpty() ? QStringLiteral("none") : certHash.left(16) + "...")
                      << "methods:" << proposal.methods.size() << "lifetime:"
                      << (proposal.lifetimeDays > 0 ? QStringLiteral("%1 days").arg(proposal.lifetimeDays)
                                                    : QStringLiteral("app lifetime"))
                      << "socketId:" << proposal.socketId << "pendingProposals:" << m_pendingProposals.size()
                      << "(NO response until user approves/rejects)";
}

QVariantList HttpProtocol::pendingProposals() const
{
    ZYR_ASSERT_MAIN_THREAD();
    QVariantList out;
    for (const ConnectionProposal& p : m_pendingProposals) {
        QVariantMap map = proposalPeerMap(p);
        map.insert(QStringLiteral("timestamp"), p.timestamp.toString(Qt::ISODate));
        out << map;
    }
    return out;
}

void HttpProtocol::approveProposal(const QString& proposalId, const QVariantMap& approval)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The id may have gone in the meantime, through withdrawal, replacement in the queue or an
    // earlier answer; then nothing is sent.
    if (!m_pendingProposals.contains(proposalId)) {
        qWarning().noquote() << kTag << "Unknown proposal:" << proposalId;
        return;
    }
    // take() removes the proposal before anything else happens, so a second approval or a
    // rejection of the same id finds nothing and the socket is answered once.
    const ConnectionProposal proposal = m_pendingProposals.take(proposalId);
    const QString token = generateSessionToken();
    // The token goes into m_validTokens and, below, the session into m_sessions under the same
    // token. With either one missing, the gate would answer "Incorrect id" to calls that need a
    // session.
    m_validTokens.insert(token);
    auto* session = new HttpSession(this, token);
    session->setPeerName(proposal.name.isEmpty() ? proposal.origin : proposal.name);
    session->setPeerUrl(proposal.origin);
    // A program's Origin proves nothing: the session remembers it was a program's.
    session->setLocalProgram(proposal.localProgram);
    session->setConnectedWallets(approval.value(QStringLiteral("wallets")).toStringList());
    if (!proposal.pKeyHashCert.isEmpty())
        session->setPKeyHashCert(proposal.pKeyHashCert);
    if (!proposal.methods.isEmpty())
        session->setAllowedMethods(proposal.methods);
    // Set before connectReplyData() is called, since the reply reads the expiry from the session.
    session->setLifetimeDays(proposal.lifetimeDays);
    m_sessions.insert(token, session);
    sendHttpSuccess(proposal.socketId, connectReplyData(session));
    saveSessions();
    emit sessionEstablished(session);
    qInfo().noquote() << kTag << "Connection approved for" << proposal.origin << "type:"
                      << (proposal.pKeyHashCert.isEmpty() ? "memory-only" : "persistent")
                      << "wallets:" << session->connectedWallets().size() << "methods:" << proposal.methods.size()
                      << "lifetime:"
                      << (proposal.lifetimeDays > 0 ? QStringLiteral("%1 days, expires: %2")
                                                          .arg(proposal.lifetimeDays)
                                                          .arg(session->expiresAt().toString(Qt::ISODate))
                                                    : QStringLiteral("app lifetime"));
}

void HttpProtocol::rejectProposal(const QString& proposalId, const QString& reason)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_pendingProposals.contains(proposalId)) {
        qWarning().noquote() << kTag << "Unknown proposal:" << proposalId;
        return;
    }
    const ConnectionProposal proposal = m_pendingProposals.take(proposalId);
    sendHttpError(proposal.socketId, reason.isEmpty() ? QStringLiteral("Connection denied") : reason);
    qInfo().noquote() << kTag << "Connection rejected for" << proposal.origin;
}

void HttpProtocol::respondToConnect(bool accept, int socketId)
{
    ZYR_ASSERT_MAIN_THREAD();
    for (const ConnectionProposal& p : std::as_const(m_pendingProposals)) {
        if (p.socketId != socketId)
            continue;
        // Copied because approving or rejecting removes p from m_pendingProposals. For the same
        // reason the loop ends with a return and does not step on. Approval this way passes no
        // wallets, so the session is given an empty list.
        const QString id = p.id;
        if (accept)
            approveProposal(id, {});
        else
            rejectProposal(id, QStringLiteral("Connection denied"));
        return;
    }
    qWarning().noquote() << kTag << "No pending proposal for socket" << socketId;
}

QString HttpProtocol::generateSessionToken()
{
    // 32 random bytes become 64 upper-case hex digits, 66 characters with "0x". isClearToken()
    // demands this form when stored sessions are loaded, so a change here must be matched there.
    // The raw bytes are wiped after use.
    unsigned char random[32];
    randombytes_buf(random, sizeof random);
    const QByteArray hex = QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex().toUpper();
    sodium_memzero(random, sizeof random);
    return QStringLiteral("0x") + QString::fromLatin1(hex);
}

// ---------------------------------------------------------------- calls

IWeb3Session* HttpProtocol::anonymousSession()
{
    ZYR_ASSERT_MAIN_THREAD();
    // Made on first use and shared by all callers without a session. It is not put into
    // m_sessions, so it is neither listed as active nor saved, and stop() does not close it.
    if (!m_anonymousSession) {
        m_anonymousSession = new HttpSession(this, QStringLiteral("anonymous"));
        m_anonymousSession->setPeerName(QStringLiteral("Anonymous HTTP Client"));
    }
    return m_anonymousSession;
}

void HttpProtocol::handleMethodCommand(const HttpRequest& request)
{
    // The gate lets a request through only if its token is empty or the session belongs to its
    // origin, so a session found here needs no second origin test.
    const QString token = matchToken(request.id);
    HttpSession* session = token.isEmpty() ? nullptr : m_sessions.value(token);
    IWeb3Session* target = session;
    if (!session) {
        // The gate lets only public methods through without a session.
        target = anonymousSession();
    } else if (session->isExpired()) {
        qWarning().noquote() << kTag << "Session expired for token" << fingerprint(token);
        removeSession(token);
        sendHttpError(request.socketId, QStringLiteral("Session expired. Please reconnect."));
        return;
    }
    // Each client (a session, or a page's origin without one) has its own share of held
    // calls, so one that keeps hundreds waiting on a slow node leaves the server's
    // connections to the others. The programs on this machine share one: whatever Origin
    // they name and whichever loopback address they come from, they cannot be told apart.
    // A ping is answered by the wallet at once and holds nothing.
    const QString client = session ? QStringLiteral("session:") + token : callClient(request);
    // Calls that hold a place are counted twice when they have no session: against all sessionless
    // clients together and against the one client. Both limits are tested before anything is
    // recorded, so a refused call leaves the counters unchanged.
    const bool holds = !kPingMethods.contains(request.method);
    if (holds && !session && m_sessionlessInFlight >= kMaxSessionlessCallsInFlight) {
        sendHttpError(request.socketId, QStringLiteral("Too many calls in flight from clients without a session; try "
                                                       "again later"));
        return;
    }
    if (holds && m_callsInFlight.value(client) >= kMaxCallsInFlight) {
        sendHttpError(request.socketId, session ? QStringLiteral("Too many calls in flight for this session; try again later")
                                                : QStringLiteral("Too many calls in flight from this client; try again later"));
        return;
    }
    const QString requestId = newUuid();
    // Recorded before the signal below, since a receiver may answer at once through
    // sendResponse(). A ping stores no client name, which tells releaseCall() that there is no
    // place to give back.
    m_pendingResponses.insert(requestId, {request.socketId, holds ? client : QString(), request.origin});
    if (holds) {
        ++m_callsInFlight[client];
        if (!session)
            ++m_sessionlessInFlight;
    }

    // Builds a fresh object: {"_x": 1, "a": 2} passes on only "a". nodeMode is set after the copy
    // and so overrides a value the dApp sent.
    QJsonObject params;
    // Keys beginning with "_" belong to the protocol and the dispatcher, never to the dApp.
    for (auto it = request.params.constBegin(); it != request.params.constEnd(); ++it)
        if (!it.key().startsWith(QLatin1Char('_')))
            params.insert(it.key(), it.value());
    params.insert(QStringLiteral("nodeMode"), QString());
    // Added after the filter, so a receiver that finds _signature knows it came from
    // request.signature and not from a dApp parameter of that name.
    if (!request.signature.isEmpty()) {
        params.insert(QStringLiteral("_signature"), request.signature);
        params.insert(QStringLiteral("_signedData"), request.signedData);
    }
    emit requestReceived(target, requestId, request.method, params);
}

QString HttpProtocol::connectClient(const HttpRequest& request)
{
    if (request.localProgram)
        return QStringLiteral("local");
    // "X.example", "x.example" and "x.example." are one page's origin.
    const QUrl url(request.origin, QUrl::StrictMode);
    // The port stays part of the name when it is written out, so x.example with port 8443 is a
    // different client from x.example without one. If the origin does not parse or has no host,
    // its raw text is the name.
    QString host = url.host(QUrl::FullyEncoded).toLower();
    while (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    if (!url.isValid() || host.isEmpty())
        return QStringLiteral("origin:") + request.origin;
    return QStringLiteral("origin:") + url.scheme().toLower() + QStringLiteral("://") + host +
           (url.port() >= 0 ? QStringLiteral(":") + QString::number(url.port()) : QString());
}

// Coarser than connectClient(): calls are counted per site, so two subdomains may each have a
// Connect waiting but share one allowance of calls in flight.
QString HttpProtocol::callClient(const HttpRequest& request)
{
    return request.localProgram ? QStringLiteral("local") : QStringLiteral("site:") + zyrWeb3SiteKey(request.origin);
}

// An answer claims its request here: the entry is copied out, erased and its place released
// together, so a request is answered at most once. On false, out is untouched.
bool HttpProtocol::takePendingResponse(const QString& requestId, PendingLegacyResponse* out)
{
    auto it = m_pendingResponses.find(requestId);
    if (it == m_pendingResponses.end())
        return false;
    *out = it.value();
    m_pendingResponses.erase(it);
    releaseCall(out->client);
    return true;
}

// Must run once for each call that took a place. The name tells what was counted: one that does
// not begin with "session:" also used the shared sessionless count.
void HttpProtocol::releaseCall(const QString& client)
{
    if (client.isEmpty())
        return;
    if (!client.startsWith(QLatin1String("session:")) && m_sessionlessInFlight > 0)
        --m_sessionlessInFlight;
    // The entry goes when it reaches 0 (2 becomes 1 and stays, 1 becomes 0 and is removed), so the
    // map keeps just the clients with calls under way.
    if (--m_callsInFlight[client] <= 0)
        m_callsInFlight.remove(client);
}

void HttpProtocol::sendResponse(const QString&, const QString& requestId, const QJsonValue& result)
{
    ZYR_ASSERT_MAIN_THREAD();
    PendingLegacyResponse pending;
    // Not finding the request is normal after the client left or stop() ran; the result is then
    // dropped. The session argument is not needed, as the request id leads to the socket.
    if (!takePendingResponse(requestId, &pending)) {
        qWarning().noquote() << kTag << "NO_RESPONSE_ORPHAN sendResponse requestId:" << requestId
                             << "not found in m_pendingResponses (size:" << m_pendingResponses.size() << ")";
        return;
    }
    qDebug().noquote() << kTag << "Sending response for requestId:" << requestId << "socketId:" << pending.socketId;
    sendHttpSuccess(pending.socketId, result);
}

void HttpProtocol::sendError(const QString&, const QString& requestId, int code, const QString& message)
{
    ZYR_ASSERT_MAIN_THREAD();
    PendingLegacyResponse pending;
    if (!takePendingResponse(requestId, &pending)) {
        qWarning().noquote() << kTag << "NO_RESPONSE_ORPHAN sendError requestId:" << requestId << "code:" << code
                             << "msg:" << message << "not found in m_pendingResponses (size:"
                             << m_pendingResponses.size() << ")";
        return;
    }
    // The code does not reach the client: HTTP callers get the message text, and the code appears
    // only in the log line for an unknown request.
    sendHttpError(pending.socketId, message);
}

void HttpProtocol::sendHttpResponse(int socketId, const QString& status, const QJsonValue& data,
                                    const QString& errorMsg)
{
    if (!m_tcpServer) {
        qWarning().noquote() << kTag << "NO_RESPONSE_NO_SERVER socketId:" << socketId << "status:" << status
                             << "(m_tcpServer is null, likely shutdown or iOS bridge mode)";
        return;
    }
    QJsonObject body{{QStringLiteral("status"), status}};
    if (!errorMsg.isEmpty())
        body.insert(QStringLiteral("errorMsg"), errorMsg);
    // A null result leaves the reply without "data", while false and 0 are sent as they are, so a
    // caller has to take a missing key for null.
    if (!data.isNull() && !data.isUndefined())
        body.insert(QStringLiteral("data"), data);
    m_tcpServer->sendResponce(QJsonDocument(body).toJson(QJsonDocument::Indented), socketId);
}

// ---------------------------------------------------------------- sessions

QList<IWeb3Session*> HttpProtocol::activeSessions() const
{
    ZYR_ASSERT_MAIN_THREAD();
    QList<IWeb3Session*> out;
    for (HttpSession* s : m_sessions)
        if (s->isActive())
            out << s;
    return out;
}

IWeb3Session* HttpProtocol::findSession(const QString& sessionId) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_sessions.value(sessionId);
}

void HttpProtocol::removeSession(const QString& token)
{
    // Keeps the two containers in step. It neither saves nor emits sessionClosed; the session is
    // deleted later, so a caller's pointer to it stays usable until control returns to the event
    // loop.
    m_validTokens.remove(token);
    if (HttpSession* s = m_sessions.take(token))
        s->deleteLater();
}

void HttpProtocol::disconnectSession(const QString& sessionId)
{
    ZYR_ASSERT_MAIN_THREAD();
    HttpSession* session = m_sessions.take(sessionId);
    if (!session)
        return;
    // The containers are changed and the save is done before the signal goes out, so a receiver
    // that looks the session up finds nothing. The object itself goes with deleteLater().
    m_validTokens.remove(sessionId);
    saveSessions();
    emit sessionClosed(sessionId, QStringLiteral("Disconnected"));
    session->deleteLater();
}

void HttpProtocol::cleanupExpiredSessions()
{
    ZYR_ASSERT_MAIN_THREAD();
    // Keys are collected first because removing a session while iterating would invalidate the
    // iterator. With none expired the settings are not rewritten, and with several they are saved
    // once at the end.
    QStringList expired;
    for (auto it = m_sessions.constBegin(); it != m_sessions.constEnd(); ++it)
        if (it.value()->isExpired())
            expired << it.key();
    if (expired.isEmpty())
        return;
    for (const QString& token : expired) {
        removeSession(token);
        emit sessionClosed(token, QStringLiteral("Session expired"));
    }
    saveSessions();
    qInfo().noquote() << kTag << "Cleaned up" << expired.size() << "expired sessions";
}

void HttpProtocol::saveSessions()
{
    ZYR_ASSERT_MAIN_THREAD();
    const ZyrWeb3SecretBox box;
    // Without the key nothing could be written protected; keep what is stored.
    if (!box.isReady()) {
        qWarning().noquote() << kTag << "Sessions not saved: the key of stored tokens is unusable";
        return;
    }
    // Both lists are rebuilt in full from m_sessions, so this call also erases from the settings
    // whatever is no longer in memory; calling it before loadSessions() would lose the stored
    // sessions. Expired and memory-only sessions are left out.
    QJsonArray records;
    QJsonArray tokens;
    int memoryOnly = 0;
    for (auto it = m_sessions.constBegin(); it != m_sessions.constEnd(); ++it) {
        const HttpSession* s = it.value();
        if (s->isExpired())
            continue;
        if (s->pKeyHashCert().isEmpty()) {
            ++memoryOnly;
            continue;
        }
        const QString sealed = box.protect(it.key(), kTokenPurpose);
        // If the token cannot be sealed, the whole session is left out and no clear token is
        // written in its place.
        if (sealed.isEmpty()) {
            qWarning().noquote() << kTag << "Session of" << s->peerUrl() << "not stored: no key to protect its token";
            continue;
        }
        QJsonObject record = s->toJson();
        // Puts the sealed form of the token into the record. The token also goes into the separate
        // list, because loadSessions() accepts a session only if it finds the token in both.
        record.insert(QStringLiteral("clientId"), sealed);
        records.append(record);
        tokens.append(box.protect(it.key(), kTokenPurpose));
    }
    ConfigDataManger config;
    config.settings->setValue(QLatin1String(Zyr::SettingsKeys::WEB3_HTTP_SESSIONS),
                              QJsonDocument(records).toJson(QJsonDocument::Compact));
    config.settings->setValue(QLatin1String(Zyr::SettingsKeys::WEB3_HTTP_TOKENS),
                              QJsonDocument(tokens).toJson(QJsonDocument::Compact));
    qDebug().noquote() << kTag << "Saved" << records.size() << "persistent sessions," << memoryOnly
                       << "memory-only sessions (not saved)";
}

void HttpProtocol::loadSessions()
{
    ZYR_ASSERT_MAIN_THREAD();
    const ZyrWeb3SecretBox box;
    // An unusable key file (wrong owner or rights) must not make stored sessions look
    // damaged and be dropped: leave them stored until the key is usable again.
    if (!box.isReady()) {
        qWarning().noquote() << kTag << "Stored sessions not loaded: the key of stored tokens is unusable";
        return;
    }
    QByteArray tokensText;
    QByteArray sessionsText;
    {
        // Scoped so that this config object is gone before saveSessions() below creates its own.
        ConfigDataManger config;
        tokensText = config.settings->value(QLatin1String(Zyr::SettingsKeys::WEB3_HTTP_TOKENS)).toByteArray();
        sessionsText = config.settings->value(QLatin1String(Zyr::SettingsKeys::WEB3_HTTP_SESSIONS)).toByteArray();
    }
    bool rewrite = false;
    int dropped = 0;
    // A stored value: ours opens with the key; a clear token of an older version is taken
    // as it is (and written back protected); anything else is dropped.
    auto open = [&](const QString& value, QString* token) {
        // A sealed value that does not open, or opens to something that is not a token, is not
        // tried as clear text; the callers count it as dropped.
        if (ZyrWeb3SecretBox::isProtected(value))
            return box.unprotect(value, kTokenPurpose, token) && isClearToken(*token);
        if (isClearToken(value)) {
            *token = value;
            rewrite = true;
            return true;
        }
        return false;
    };

    // Holds the listed tokens that still wait for their session record. Take a list of A and B
    // with records for B and C: B is loaded, C is dropped because it is not listed, and A is left
    // over, so dropped is 2 and the rewrite keeps only B.
    QSet<QString> listed;
    for (const QJsonValue& v : Zyr::JsonParses::fromQtJson(tokensText).array()) {
        QString token;
        if (!v.isString() || v.toString().isEmpty())
            continue;
        if (open(v.toString(), &token)) {
            listed.insert(token);
        } else {
            ++dropped;
            rewrite = true;
        }
    }
    if (sessionsText.isEmpty()) {
        qDebug().noquote() << kTag << "No saved sessions";
        // With no records, saving the session map as it stands clears the unmatched tokens from
        // the settings.
        if (!listed.isEmpty()) {
            qWarning().noquote() << kTag << "Dropped" << listed.size() << "stored tokens without a session record";
            saveSessions();
        }
        return;
    }
    int loaded = 0;
    int expired = 0;
    int opaque = 0;
    for (const QJsonValue& v : Zyr::JsonParses::fromQtJson(sessionsText).array()) {
        QJsonObject record = v.toObject();
        QString token;
        if (!open(record.value(QStringLiteral("clientId")).toString(), &token)) {
            if (record.contains(QStringLiteral("clientId"))) {
                ++dropped;
                rewrite = true;
            }
            continue;
        }
        record.insert(QStringLiteral("clientId"), token);
        HttpSession* session = HttpSession::createFromJson(this, record);
        // A record that yields no session leaves its token in listed, so the count after the loop
        // still drops it and rewrites the store.
        if (!session)
            continue;
        // Only a session that is both in the token list and in the records stays valid;
        // a session without its token, or a token without its session, is dropped.
        if (!listed.remove(token) || session->pKeyHashCert().isEmpty() || m_sessions.contains(token)) {
            // remove() ran first in the condition, so the token is used up even if the session is
            // refused for another reason, and it is not counted again at the end. A second record
            // with the same token fails there too.
            delete session;
            ++dropped;
            rewrite = true;
            continue;
        }
        if (session->isExpired()) {
            delete session;
            ++expired;
            continue;
        }
        // An older version could bind a session to the opaque origin "null", which every file
        // page and sandboxed frame shares: such a session would answer all of them.
        if (session->peerUrl() == QLatin1String("null")) {
            delete session;
            ++opaque;
            rewrite = true;
            continue;
        }
        m_validTokens.insert(token);
        m_sessions.insert(token, session);
        emit sessionEstablished(session);
        ++loaded;
    }
    if (!listed.isEmpty()) {
        dropped += static_cast<int>(listed.size());
        rewrite = true;
    }
    qInfo().noquote() << kTag << "Loaded" << loaded << "persistent sessions," << expired << "expired";
    if (opaque > 0)
        qWarning().noquote() << kTag << "Dropped" << opaque
                             << "stored sessions bound to the opaque origin \"null\" (any file page could use them)";
    if (dropped > 0)
        qWarning().noquote() << kTag << "Dropped" << dropped
                             << "stored session values that could not be opened or had no counterpart";
    // Rewrites after a drop, an expiry or a clear token found in an older store; expired sessions
    // set no flag of their own, hence the separate count.
    if (expired > 0 || rewrite)
        saveSessions();
}

namespace {

// A stored token: sealed (it opens under the token purpose to a clear token) or a clear token
// of an older version. A box that is not ready cannot tell: the value counts as reading (the
// reader leaves such values stored too).
bool s_tokenReads(const ZyrWeb3SecretBox& box, const QJsonValue& v)
{
    if (!v.isString())
        return false;
    // Uses the same tests as open in loadSessions(), so a value that passes with a ready key is
    // one the loader can open.
    QString token;
    if (ZyrWeb3SecretBox::isProtected(v.toString()))
        return !box.isReady() || (box.unprotect(v.toString(), HttpProtocol::kTokenPurpose, &token) && isClearToken(token));
    return isClearToken(v.toString());
}

// Every sealed text anywhere in a WalletConnect record opens under the key purpose.
bool s_sealedOpen(const ZyrWeb3SecretBox& box, const QJsonValue& v)
{
    // Text that is not sealed passes, and so do numbers, booleans and null; one sealed text that
    // does not open fails the whole record through the recursion.
    if (v.isString()) {
        QString clear;
        return !ZyrWeb3SecretBox::isProtected(v.toString()) || box.unprotect(v.toString(), WcSession::kKeyPurpose, &clear);
    }
    if (v.isArray()) {
        for (const QJsonValue& item : v.toArray())
            if (!s_sealedOpen(box, item))
                return false;
    }
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (auto it = o.constBegin(); it != o.constEnd(); ++it)
            if (!s_sealedOpen(box, it.value()))
                return false;
    }
    return true;
}

}  // namespace

void HttpProtocol::registerStoredValueChecks()
{
    ZYR_ASSERT_MAIN_THREAD();
    // The box is made anew inside each check, so the key is judged as it is when the check runs
    // and not when it was registered. An empty list passes.
    ConfigDataManger::setValueCheck(QLatin1String(Zyr::SettingsKeys::WEB3_HTTP_TOKENS), [](const QVariant& value) {
        const ZyrWeb3SecretBox box;
        for (const QJsonValue& v : Zyr::JsonParses::fromQtJson(value.toByteArray()).array())
            if (!s_tokenReads(box, v))
                return false;
        return true;
    });
    ConfigDataManger::setValueCheck(QLatin1String(Zyr::SettingsKeys::WEB3_HTTP_SESSIONS), [](const QVariant& value) {
        const ZyrWeb3SecretBox box;
        // Only clientId is examined, and a record without one fails here because a missing value
        // is not a string.
        for (const QJsonValue& v : Zyr::JsonParses::fromQtJson(value.toByteArray()).array())
            if (!s_tokenReads(box, v.toObject().value(QStringLiteral("clientId"))))
                return false;
        return true;
    });
    ConfigDataManger::setValueCheck(QLatin1String(Zyr::SettingsKeys::WEB3_WC_SESSION), [](const QVariant& value) {
        const ZyrWeb3SecretBox box;
        const QJsonDocument doc = Zyr::JsonParses::fromQtJson(value.toByteArray());
        // An unready key passes before the walk, since sealed texts could not be opened then and
        // the record would look damaged.
        return !box.isReady() || s_sealedOpen(box, doc.object());
    });
}

}  // namespace Web3
