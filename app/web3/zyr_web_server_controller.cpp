/*
 * Accepted sockets pass from onNewConnection() into m_clients under a fresh index, and
 * processSocketData() collects their bytes until zyrFrameHttpRequest() reports a whole request and
 * zyrHttpHostAllowed() accepts its Host. The request text then leaves through rcvClientRequest,
 * and the owner brings the reply back through sendResponce() with the same index. Every closing
 * path takes the entry out of m_clients first, so a later disconnected signal finds nothing and
 * reports nothing twice. Startup is a loop of its own: startServer() and portHeld() hand over to
 * each other through the retry timer until listening succeeds.
 */
#include "app/web3/zyr_web_server_controller.h"

#include "app/core/zyr_thread_checks.h"
#include "app/web3/zyr_socket_owner.h"

#include <QCoreApplication>

#include <QDebug>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <climits>

#include <unistd.h>

namespace Web3 {

namespace {

// Ties a socket to its key in m_clients for slots that receive only the socket. The property
// outlives the map entry, so lookups also compare the stored socket pointer.
const char kIndexProperty[] = "zyrWeb3ClientIndex";
// Answers (preflight answers, pipelined) a connection may have waiting to be sent; above it
// nothing more is read from that connection until its peer takes them.
constexpr qint64 kMaxUnsentBytes = 64 * 1024;
// A socket being closed whose peer never reads the reply is aborted after this long.
constexpr int kCloseGraceMs = 10000;

// The callers send this body behind responseHeader(), so an error also travels with HTTP status
// 200; a client recognises it by "status":"bad" and a null "data".
QByteArray errorBody(const QString& message)
{
    const QJsonObject body{{QStringLiteral("status"), QStringLiteral("bad")},
                           {QStringLiteral("errorMsg"), message},
                           {QStringLiteral("data"), QJsonValue()}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Writes what is queued, then closes; the socket deletes itself once closed, or is reset
// after a grace period when the peer never takes the bytes.
void closeGracefully(QTcpSocket* socket)
{
    // Connected before disconnectFromHost(), which can emit disconnected at once when nothing is
    // left to send; connected later, the deletion could be missed.
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    // With the socket as context object, the timer call is dropped when the socket is deleted
    // earlier, so the lambda does not run on a dead pointer.
    QTimer::singleShot(kCloseGraceMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    // flush() hands the kernel what it takes now; disconnectFromHost() keeps the rest queued and
    // closes after it is written.
    socket->flush();
    socket->disconnectFromHost();
}

}  // namespace

// Works on the whole buffer afresh at each call and keeps no state between reads. Example: "POST /
// HTTP/1.1\r\nContent-Length: 5\r\n\r\n" has its blank line at 34, so the headers take 38 bytes
// and the request 43; with 40 bytes buffered the result is Incomplete, with 43 or more it is
// Complete with length 43.
ZyrHttpFrame zyrFrameHttpRequest(const QByteArray& buffer, qsizetype maxHeaderBytes, qsizetype maxBodyBytes)
{
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    // Without a blank line the headers may still grow, but not past the limit: at a limit of
    // 16384, a buffer of 16384 bytes waits on and one of 16385 is refused.
    if (end < 0)
        return {buffer.size() > maxHeaderBytes ? ZyrHttpFrameStatus::HeadersTooLarge : ZyrHttpFrameStatus::Incomplete, 0};
    const qsizetype headerBytes = end + 4;
    if (headerBytes > maxHeaderBytes)
        return {ZyrHttpFrameStatus::HeadersTooLarge, 0};

    // -1 stands for "no Content-Length seen", which keeps it apart from a stated 0: a 0 followed
    // by a 5 is then noticed as a conflict.
    qint64 contentLength = -1;
    // Splitting at '\n' leaves the '\r' at the end of the lines; trimmed() takes it off the value
    // below. The loop starts at 1 to pass over the request line.
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // A transfer coding carries its own lengths inside the body, so cutting by Content-Length
        // would put the end of the request in the wrong place.
        if (name == "transfer-encoding")
            return {ZyrHttpFrameStatus::BadRequest, 0};
        if (name != "content-length")
            continue;
        // At most 12 digits (999999999999) fit a qint64 with room to spare, so toLongLong() cannot
        // overflow. The digit loop also turns away signs such as "+5", which toLongLong() would
        // accept.
        if (value.isEmpty() || value.size() > 12)
            return {ZyrHttpFrameStatus::BadRequest, 0};
        for (char c : value)
            if (c < '0' || c > '9')
                return {ZyrHttpFrameStatus::BadRequest, 0};
        const qint64 length = value.toLongLong();
        // Compared as numbers, so a repeated "5" and "05" agree while "5" and "6" are refused.
        if (contentLength >= 0 && contentLength != length)
            return {ZyrHttpFrameStatus::BadRequest, 0};
        contentLength = length;
    }
    if (contentLength < 0)
        contentLength = 0;
    // Decided from the headers alone, before any of the body is waited for. It also keeps the
    // total within the two limits added together, which is the size frameBound() lets a buffer
    // reach.
    if (contentLength > maxBodyBytes)
        return {ZyrHttpFrameStatus::BodyTooLarge, 0};
    const qsizetype total = headerBytes + static_cast<qsizetype>(contentLength);
    if (buffer.size() < total)
        return {ZyrHttpFrameStatus::Incomplete, 0};
    return {ZyrHttpFrameStatus::Complete, total};
}

namespace {

// Compares the whole authority, so a longer name or port that merely begins like an allowed one
// fails. The names are lower case and the caller must lower-case its input. With port 8045,
// "localhost:8045" matches and "localhost" alone does not; with port 80 both "localhost:80" and
// "localhost" do.
bool s_ownAuthority(const QByteArray& authority, quint16 port)
{
    const QByteArray portText = ":" + QByteArray::number(port);
    for (const char* name : {"127.0.0.1", "localhost", "[::1]"}) {
        if (authority == name + portText || (port == 80 && authority == name))
            return true;
    }
    return false;
}

// The request target of the request line: origin form ("/..."), "*", or an absolute form
// naming this server. An absolute form names the host the request is for, above any Host.
bool s_ownTarget(const QByteArray& requestLine)
{
    // The target is what lies between the first and the last space; a line with fewer than two
    // spaces has none and gives false. An absolute form gives false here too, and
    // zyrHttpHostAllowed() then examines its authority.
    const qsizetype first = requestLine.indexOf(' ');
    const qsizetype last = requestLine.lastIndexOf(' ');
    if (first < 0 || last <= first)
        return false;
    const QByteArray target = requestLine.mid(first + 1, last - first - 1);
    return target.startsWith('/') || target == "*";
}

}  // namespace

// The target and the Host are checked separately and both must pass: an absolute target naming
// this server does not make up for a missing or foreign Host in an HTTP/1.1 request.
bool zyrHttpHostAllowed(const QByteArray& head, quint16 port)
{
    const QList<QByteArray> lines = head.split('\n');
    if (lines.isEmpty())
        return false;
    const QByteArray requestLine = lines.first().trimmed();
    // Only a line ending in exactly this version may omit the Host; one with another version, or
    // with none, needs it.
    const bool hostOptional = requestLine.endsWith(" HTTP/1.0");
    if (!s_ownTarget(requestLine)) {
        const qsizetype first = requestLine.indexOf(' ');
        const QByteArray target = requestLine.mid(first + 1, requestLine.lastIndexOf(' ') - first - 1).toLower();
        const qsizetype scheme = target.indexOf("://");
        if (scheme < 0 || (target.left(scheme) != "http" && target.left(scheme) != "https"))
            return false;
        const QByteArray rest = target.mid(scheme + 3);
        // The authority ends at the earliest of the three delimiters, or at the end of the text.
        // For "localhost:8045/api?x=1" the '/' at 14 wins over the '?' at 18, leaving
        // "localhost:8045".
        qsizetype end = rest.size();
        for (char c : {'/', '?', '#'}) {
            const qsizetype at = rest.indexOf(c);
            if (at >= 0 && at < end)
                end = at;
        }
        if (!s_ownAuthority(rest.left(end), port))
            return false;
    }
    // Counts the Host lines instead of stopping at the first, so that a second one is noticed even
    // when it repeats the same value.
    int hosts = 0;
    QByteArray value;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.left(colon).trimmed().toLower() != "host")
            continue;
        // "Host :" is no header to a strict reader and the Host to a lax one.
        if (line.left(colon).toLower() != "host")
            return false;
        ++hosts;
        value = line.mid(colon + 1).trimmed().toLower();
        // A folded continuation would make the value something else to another reader.
        if (i + 1 < lines.size() && (lines.at(i + 1).startsWith(' ') || lines.at(i + 1).startsWith('\t')))
            return false;
    }
    if (hosts == 0)
        return hostOptional;
    if (hosts > 1)
        return false;
    return s_ownAuthority(value, port);
}

ZyrWebServerController::ZyrWebServerController(QObject* parent) : ZyrWebServerController(Limits(), parent) {}

// m_requestedPort keeps the port asked for, because startServer() overwrites m_limits.port with
// the one obtained. The first attempt runs before a caller can connect to this object, so its
// started() or web3ServerStartError goes unheard; isStarted() tells the outcome.
ZyrWebServerController::ZyrWebServerController(const Limits& limits, QObject* parent)
    : QObject(parent), m_limits(limits), m_server4(new QTcpServer(this)), m_server6(new QTcpServer(this)),
      m_retryTimer(new QTimer(this)), m_requestedPort(limits.port), m_checkOwners(limits.ownerOf || zyrSocketTablesReadable())
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_checkOwners)
        qWarning().noquote() << "[WebServer] This system does not tell who owns a connection: the Web3 API "
                                "trusts every local user";
    m_retryTimer->setSingleShot(false);
    connect(m_retryTimer, &QTimer::timeout, this, &ZyrWebServerController::startServer, Qt::QueuedConnection);
    // Queued, so accepting runs from the event loop and not inside the server's signal. One run
    // drains both listeners, and a later queued call that finds nothing pending does nothing.
    connect(m_server4, &QTcpServer::newConnection, this, &ZyrWebServerController::onNewConnection,
            Qt::QueuedConnection);
    connect(m_server6, &QTcpServer::newConnection, this, &ZyrWebServerController::onNewConnection,
            Qt::QueuedConnection);
    startServer();
}

// Slots still queued for this object are not delivered once it is destroyed, so requests waiting
// for an answer get no clientDisconnected at teardown.
ZyrWebServerController::~ZyrWebServerController()
{
    // The sockets are children of the listening servers and go with them.
    m_clients.clear();
    m_server4->close();
    m_server6->close();
}

void ZyrWebServerController::startServer()
{
    // The timer repeats, so it is stopped first; portHeld() starts it again only if this attempt
    // fails.
    m_retryTimer->stop();
    if (m_started)
        return;
    // The backlog has to be set before listen() to take effect. The defaults give 1024; a
    // connection bound of 2000 would raise it to 2000.
    const int backlog = qMax(m_limits.listenBacklog, m_limits.maxConnections);
    m_server4->setListenBacklogSize(backlog);
    m_server6->setListenBacklogSize(backlog);
    // A port of the system's choice (tests) is chosen again when [::1] has it taken.
    for (int attempt = 0;; ++attempt) {
        if (!m_server4->listen(QHostAddress(QHostAddress::LocalHost), m_requestedPort)) {
            portHeld(m_requestedPort, m_server4->errorString());
            return;
        }
        // Read back from the listener because the requested port may be 0, and [::1] must take the
        // very same number.
        const quint16 port = m_server4->serverPort();
        if (m_server6->listen(QHostAddress(QHostAddress::LocalHostIPv6), port)) {
            m_servesIpv6 = true;
            break;
        }
        if (m_server6->serverError() != QAbstractSocket::AddressInUseError) {
            // No IPv6 loopback on this machine: nobody can hold [::1] either, and "localhost"
            // reaches 127.0.0.1 alone.
            m_servesIpv6 = false;
            qWarning().noquote() << "[WebServer] The Web3 API serves 127.0.0.1 only; [::1] is not available:"
                                 << m_server6->errorString();
            break;
        }
        // Another program on [::1] would get every request for "localhost" that goes over
        // IPv6: the server does not start on 127.0.0.1 alone.
        const QString description = m_server6->errorString();
        m_server4->close();
        // Only a system-chosen port is worth another try at once. Attempts 0 to 7 may repeat, so
        // nine are made at most before the port is reported as held.
        if (m_requestedPort == 0 && attempt < 8)
            continue;
        portHeld(port, description);
        return;
    }
    // The Host check compares against m_limits.port, so it must hold the real port before the
    // first request is read.
    m_limits.port = m_server4->serverPort();
    m_started = true;
    qInfo().noquote() << "[WebServer] Web3 API server is started on port" << m_limits.port;
    emit started();
}

QString ZyrWebServerController::heldPortMessage(quint16 port)
{
    const std::optional<uid_t> holder = zyrLoopbackListenerOwner(port);
    if (!holder)
        return QCoreApplication::translate("ZyrWebServerController",
                                           "The port %1 of the Web3 API is held by another program.")
            .arg(port);
    if (*holder == ::geteuid())
        return QCoreApplication::translate("ZyrWebServerController",
                                           "The port %1 of the Web3 API is held by another program of your own user.")
            .arg(port);
    return QCoreApplication::translate("ZyrWebServerController",
                                       "The port %1 of the Web3 API is held by a program of another user, \"%2\": "
                                       "the wallet does not serve dApps until that program lets it go.")
        .arg(port)
        .arg(zyrUserName(*holder));
}

// The system's description goes only to the log; listeners of the signal get the text meant for
// the user. The timer is armed before the signal goes out.
void ZyrWebServerController::portHeld(quint16 port, const QString& description)
{
    const QString message = heldPortMessage(port);
    m_retryTimer->start(m_limits.retryIntervalMs);
    qWarning().noquote() << "[WebServer] Unable start Web3 API server" << description << "-" << message;
    emit web3ServerStartError(message);
}

bool ZyrWebServerController::servesPeer(QTcpSocket* socket)
{
    if (!m_checkOwners)
        return true;
    const ZyrSocketEnd peer{socket->peerAddress(), socket->peerPort()};
    const ZyrSocketEnd server{socket->localAddress(), socket->localPort()};
    // A loopback connection has a socket at each end, so the order of the arguments matters: the
    // peer's end comes first, and its owner is the one wanted.
    const std::optional<uid_t> owner = m_limits.ownerOf ? m_limits.ownerOf(peer, server) : zyrSocketOwner(peer, server);
    if (owner && *owner == ::geteuid())
        return true;
    // One line per user (and one for connections whose owner is not listed), not one per
    // connection of a program that keeps trying.
    const qint64 key = owner ? qint64(*owner) : -1;
    // The set stops growing at 64 keys. Further users are refused just the same, only without a
    // log line.
    if (!m_refusedOwners.contains(key) && m_refusedOwners.size() < 64) {
        m_refusedOwners.insert(key);
        if (owner)
            qWarning().noquote() << "[WebServer] Refused connections of user" << zyrUserName(*owner)
                                 << "(uid" << *owner << "): the Web3 API serves only its own user's programs";
        else
            qWarning().noquote() << "[WebServer] Refused a connection whose owner the system does not list";
    }
    return false;
}

bool ZyrWebServerController::isLoopbackAddress(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4)
        return (v4 >> 24) == 127;
    return address.isEqual(QHostAddress(QHostAddress::LocalHostIPv6), QHostAddress::StrictConversion);
}

QString ZyrWebServerController::addressText(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    // Qt also counts the unspecified address "::" as convertible, with the value 0; the test for
    // zero lets it keep its own text.
    if (isV4 && v4 != 0)
        return QHostAddress(v4).toString();
    return address.toString();
}

// Keeps the connection open, unlike responseHeader(), because the browser may send the real
// request on it next. The zero Content-Length tells it where this answer ends.
QByteArray ZyrWebServerController::preflightResponse()
{
    return QByteArrayLiteral("HTTP/1.1 204 No Content\r\n"
                             "Connection: keep-alive\r\n"
                             "Access-Control-Allow-Origin: *\r\n"
                             "Access-Control-Allow-Methods: POST, GET, OPTIONS, DELETE\r\n"
                             "Access-Control-Allow-Headers: Content-Type, Authorization, X-Signature\r\n"
                             "Access-Control-Allow-Private-Network: true\r\n"
                             "Access-Control-Max-Age: 86400\r\n"
                             "Cache-Control: no-store\r\n"
                             "Content-Length: 0\r\n"
                             "\r\n");
}

// bodyBytes must be the byte count of the encoded body, not its number of characters: one "é" in
// UTF-8 counts as 2.
QByteArray ZyrWebServerController::responseHeader(qsizetype bodyBytes)
{
    return QByteArrayLiteral("HTTP/1.1 200 OK\r\n"
                             "Content-Type: application/json; charset=\"UTF-8\"\r\n"
                             "Content-Length: ") +
           QByteArray::number(bodyBytes) +
           QByteArrayLiteral("\r\n"
                             "Connection: close\r\n"
                             "Cache-Control: no-store\r\n"
                             "Access-Control-Allow-Origin: *\r\n"
                             "Access-Control-Allow-Private-Network: true\r\n"
                             "\r\n");
}

// The order of the checks matters: a peer is tested for loopback and for its owner before the
// connection bound, so one that is refused anyway cannot push out a client that is being served.
void ZyrWebServerController::onNewConnection()
{
    for (QTcpServer* server : {m_server4, m_server6}) {
        while (QTcpSocket* socket = server->nextPendingConnection()) {
            // The peer may have left between the connection and this queued call.
            if (socket->state() != QAbstractSocket::ConnectedState) {
                socket->deleteLater();
                continue;
            }
            if (!isLoopbackAddress(socket->peerAddress())) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            if (!servesPeer(socket)) {
                const QByteArray body =
                    errorBody(QStringLiteral("Refused: this wallet serves only programs of the user running it"));
                socket->write(responseHeader(body.size()) + body);
                // The refused socket never enters m_clients, so it takes no place under the bound
                // and its request is not read.
                closeGracefully(socket);
                continue;
            }
            // Eviction is tried only at the bound. With 256 entries of which one is unfinished,
            // that one goes, 255 remain and the newcomer becomes the 256th.
            if (m_clients.size() >= m_limits.maxConnections && !evictOldestUnfinished()) {
                const QByteArray body = errorBody(QStringLiteral("Server busy, try again later"));
                socket->write(responseHeader(body.size()) + body);
                closeGracefully(socket);
                continue;
            }
            // The first client gets 2, as the counter starts at 1 and is raised before use. After
            // INT_MAX the count goes on from 1, passing over indexes still open.
            do {
                m_nextIndex = m_nextIndex == INT_MAX ? 1 : m_nextIndex + 1;
            } while (m_clients.contains(m_nextIndex));
            const int index = m_nextIndex;
            socket->setProperty(kIndexProperty, index);
            Client client;
            client.socket = socket;
            client.acceptedAt = ++m_acceptCount;
            // A child of the socket, so it is deleted with it. If it fires while an answered
            // socket is still closing, closeOnError() finds no entry and does nothing.
            client.deadline = new QTimer(socket);
            client.deadline->setSingleShot(true);
            connect(client.deadline, &QTimer::timeout, this,
                    [this, index] { closeOnError(index, QStringLiteral("Request timed out")); });
            client.deadline->start(m_limits.requestTimeoutMs);
            m_clients.insert(index, client);
            // What the peer sends beyond one request's bound stays in the kernel's buffers
            // until it is read.
            socket->setReadBufferSize(frameBound());
            connect(socket, &QTcpSocket::readyRead, this, &ZyrWebServerController::onReadyRead,
                    Qt::QueuedConnection);
            // Takes up reading that processSocketData() broke off over unsent answers; readyRead
            // is not repeated for bytes that already arrived. Buffered bytes count too, since a
            // whole request may lie there with nothing left on the socket. The QPointer is needed
            // because the queued call can outlive the socket.
            connect(socket, &QTcpSocket::bytesWritten, this, [this, guarded = QPointer<QTcpSocket>(socket)] {
                if (guarded && guarded->bytesToWrite() <= kMaxUnsentBytes &&
                    guarded->bytesAvailable() + bufferedBytes(guarded) > 0)
                    processSocketData(guarded);
            }, Qt::QueuedConnection);
            connect(socket, &QTcpSocket::disconnected, this, [this, index, socket] { onSocketGone(index, socket); },
                    Qt::QueuedConnection);
            // Bytes that came before readyRead was connected raise no signal here, so they are
            // handled at once.
            if (socket->bytesAvailable() > 0)
                processSocketData(socket);
        }
    }
}

void ZyrWebServerController::onReadyRead()
{
    processSocketData(qobject_cast<QTcpSocket*>(sender()));
}

// Reached from readyRead, from bytesWritten and directly after accepting, in part through queued
// calls, so it first makes sure that the socket is connected and still the one held under its
// index.
void ZyrWebServerController::processSocketData(QTcpSocket* socket)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    const int index = socket->property(kIndexProperty).toInt();
    auto it = m_clients.find(index);
    if (it == m_clients.end() || it->socket != socket)
        return;
    if (it->handedOn) {
        // One request per connection: anything sent while the answer is pending is dropped
        // so that it cannot pile up in memory.
        socket->readAll();
        return;
    }
    for (;;) {
        // A peer that does not read its answers is not read from either (resumed from
        // bytesWritten once it takes them).
        if (socket->bytesToWrite() > kMaxUnsentBytes)
            return;
        // Reads only up to the frame bound, 1064960 bytes with the default limits: a buffer of
        // 1064000 takes 960 more, and the rest waits on the socket.
        if (it->buffer.size() < frameBound() && socket->bytesAvailable() > 0)
            it->buffer.append(socket->read(frameBound() - it->buffer.size()));
        if (it->buffer.isEmpty())
            return;
        const ZyrHttpFrame frame = zyrFrameHttpRequest(it->buffer, m_limits.maxHeaderBytes, m_limits.maxBodyBytes);
        switch (frame.status) {
        case ZyrHttpFrameStatus::Incomplete:
            return;
        case ZyrHttpFrameStatus::HeadersTooLarge:
            closeOnError(index, QStringLiteral("Request headers too large (limit %1 bytes)").arg(m_limits.maxHeaderBytes));
            return;
        case ZyrHttpFrameStatus::BodyTooLarge:
            closeOnError(index, QStringLiteral("Request body too large (limit %1 bytes)").arg(m_limits.maxBodyBytes));
            return;
        case ZyrHttpFrameStatus::BadRequest:
            closeOnError(index, QStringLiteral("Malformed HTTP request"));
            return;
        case ZyrHttpFrameStatus::Complete:
            break;
        }
        const QByteArray request = it->buffer.left(frame.length);
        it->buffer.remove(0, frame.length);
        // Runs ahead of the preflight branch, so OPTIONS requests need an allowed Host as well. A
        // Complete frame contains the blank line, so indexOf() finds it.
        if (!zyrHttpHostAllowed(request.left(request.indexOf("\r\n\r\n")), m_limits.port)) {
            closeOnError(index, QStringLiteral("Host not allowed: address this server as 127.0.0.1, localhost "
                                               "or [::1] with port %1")
                                    .arg(m_limits.port));
            return;
        }
        if (request.startsWith("OPTIONS ")) {
            qDebug().noquote() << "[WebServer] CORS preflight from socketId:" << index;
            // The time starts again only for a peer that took the earlier answers: one that
            // pipelines preflights without reading keeps the time it has.
            const bool readBack = socket->bytesToWrite() == 0;
            socket->write(preflightResponse());
            // The socket's signals are connected as queued, so neither write() nor flush() can
            // remove the entry that the iterator still refers to.
            socket->flush();
            if (readBack)
                it->deadline->start(m_limits.requestTimeoutMs);
            // The buffer may already hold the next pipelined request, for which no further
            // readyRead would come.
            continue;
        }
        // All state is settled before the signal, because a directly connected owner may call
        // sendResponce() inside it and erase the entry; the iterator must not be used after the
        // emit. Clearing the buffer drops whatever followed the request.
        it->handedOn = true;
        it->deadline->stop();
        it->buffer.clear();
        emit rcvClientRequest(QString::fromUtf8(request), index);
        return;
    }
}

// No entry means the connection was already answered or dropped on this side. The owner hears only
// of clients whose request it received; the others it never knew.
void ZyrWebServerController::onSocketGone(int index, QTcpSocket* socket)
{
    auto it = m_clients.find(index);
    if (it == m_clients.end() || it->socket != socket)
        return;
    const bool waiting = it->handedOn;
    m_clients.erase(it);
    socket->deleteLater();
    if (waiting)
        emit clientDisconnected(index);
}

qsizetype ZyrWebServerController::frameBound() const
{
    return m_limits.maxHeaderBytes + m_limits.maxBodyBytes;
}

qsizetype ZyrWebServerController::bufferedBytes(const QTcpSocket* socket) const
{
    const auto it = m_clients.constFind(socket->property(kIndexProperty).toInt());
    return it == m_clients.constEnd() || it->socket != socket ? 0 : it->buffer.size();
}

// Sockets already answered and still closing have left m_clients, so their unsent bytes are not
// included.
qint64 ZyrWebServerController::heldBytes() const
{
    ZYR_ASSERT_MAIN_THREAD();
    qint64 held = 0;
    for (const Client& client : m_clients)
        held += client.buffer.size() + client.socket->bytesAvailable() + client.socket->bytesToWrite();
    return held;
}

// Compares acceptedAt and not the index, since indexes can start over while the acceptance count
// keeps rising. Connections waiting for the owner are never chosen, so no clientDisconnected is
// needed. Gives false when there is nobody to close.
bool ZyrWebServerController::evictOldestUnfinished()
{
    auto oldest = m_clients.end();
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it)
        if (!it->handedOn && (oldest == m_clients.end() || it->acceptedAt < oldest->acceptedAt))
            oldest = it;
    if (oldest == m_clients.end())
        return false;
    qDebug().noquote() << "[WebServer] Connection bound reached: closing unfinished socketId:" << oldest.key();
    answerAndClose(oldest.key(), errorBody(QStringLiteral("Server busy, try again later")));
    return true;
}

// From here on the index is unknown to the other methods, and the caller must close the returned
// socket and see to its deletion. Gives null for an index already gone.
QTcpSocket* ZyrWebServerController::takeClient(int index)
{
    auto it = m_clients.find(index);
    if (it == m_clients.end())
        return nullptr;
    QTcpSocket* socket = it->socket;
    m_clients.erase(it);
    return socket;
}

void ZyrWebServerController::closeOnError(int index, const QString& message)
{
    auto it = m_clients.find(index);
    if (it == m_clients.end())
        return;
    qWarning().noquote() << "[WebServer] Closing socketId:" << index << "-" << message;
    // Read before answerAndClose() erases the entry, which makes the iterator invalid.
    const bool waiting = it->handedOn;
    answerAndClose(index, errorBody(message));
    if (waiting)
        emit clientDisconnected(index);
}

void ZyrWebServerController::answerAndClose(int index, const QByteArray& body)
{
    QTcpSocket* socket = takeClient(index);
    if (!socket)
        return;
    socket->write(responseHeader(body.size()));
    socket->write(body);
    closeGracefully(socket);
}

void ZyrWebServerController::sendResponce(QByteArray data, int clientIndex)
{
    ZYR_ASSERT_MAIN_THREAD();
    QTcpSocket* socket = takeClient(clientIndex);
    if (!socket) {
        qWarning().noquote() << "[WebServer] RESPONSE_LOST socketId:" << clientIndex
                             << "not found (client disconnected before response ready),"
                             << "response size:" << data.size();
        return;
    }
    // The peer may have gone while its queued onSocketGone() has not run yet. The entry is already
    // taken, so that call will do nothing and the log line is the only trace.
    if (socket->state() != QAbstractSocket::ConnectedState) {
        qWarning().noquote() << "[WebServer] RESPONSE_LOST socketId:" << clientIndex
                             << "socket state:" << socket->state()
                             << "(client disconnected), response size:" << data.size();
        socket->deleteLater();
        return;
    }
    socket->write(responseHeader(data.size()));
    socket->write(data);
    closeGracefully(socket);
}

QString ZyrWebServerController::getClientAddress(int clientIndex) const
{
    ZYR_ASSERT_MAIN_THREAD();
    const auto it = m_clients.constFind(clientIndex);
    if (it == m_clients.constEnd())
        return {};
    return addressText(it->socket->peerAddress());
}

// Emits no clientDisconnected, even for a request already handed on: the entry is gone before
// abort() sets off the disconnected signal. An unknown index is ignored.
void ZyrWebServerController::ignoreIt(int clientIndex)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (QTcpSocket* socket = takeClient(clientIndex)) {
        socket->abort();
        socket->deleteLater();
    }
}

// An unknown index gives false, so false does not by itself mean a remote peer.
bool ZyrWebServerController::isLoopback(int clientIndex) const
{
    ZYR_ASSERT_MAIN_THREAD();
    const auto it = m_clients.constFind(clientIndex);
    return it != m_clients.constEnd() && isLoopbackAddress(it->socket->peerAddress());
}

}  // namespace Web3
