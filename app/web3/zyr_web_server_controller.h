// The TCP server of the local Web3 API: takes each HTTP request off the wire, answers CORS
// preflights itself, hands every other request as text to its owner (the HTTP protocol)
// and writes the owner's JSON reply back as the body of a 200 response, then closes.
//
// Any program on the machine can reach this port, so the server keeps its own bounds:
// - it listens on the loopback addresses only (127.0.0.1 and ::1) and still resets any
//   peer that is not a loopback address; it listens on both or not at all (a program of
//   another user on [::1] alone would get every "localhost" request that goes over IPv6),
//   unless the machine has no IPv6 loopback (logged);
// - it serves only connections made by programs of its own user: the owner of the peer's
//   socket is read from the system's socket tables, and any other connection gets an error
//   reply before its request is read (one log line per user refused). A system without
//   such tables cannot tell: there every local user is trusted (logged at construction);
// - a request is assembled from its headers and Content-Length (a request split over
//   several reads is one request; bytes after it on the same connection are not read);
//   headers over 16 KiB, bodies over 1 MiB and malformed framing get an error reply;
// - a request whose Host is not this server on a loopback name (127.0.0.1, localhost or
//   [::1], with this server's port) gets an error reply before anything else reads it: a
//   web page whose own name was re-pointed at 127.0.0.1 (DNS rebinding) reaches the port
//   with its own name in Host; HTTP/1.1 requests must carry a Host, HTTP/1.0 ones may not;
// - a connection that has not sent a whole request within 10 s gets an error reply and is
//   closed (the time starts at accept and again after each preflight whose earlier answers
//   the peer has taken);
// - a connection with more than 64 KiB of answers not yet sent (pipelined preflights it does
//   not read) is not read from until the peer takes them, and Qt holds at most one request's
//   bound of what it has not framed: the rest waits in the kernel;
// - at most 256 open connections. At the bound a new connection takes the place of the
//   oldest one that has not sent a whole request yet (answered "Server busy"), so one
//   program trickling bytes over many sockets cannot keep everyone else out; only when
//   every connection waits for its answer is the newcomer answered "Server busy";
// - the kernel's queue of connections not yet accepted holds at least 1024 (never fewer
//   than the connection bound): with Qt's default of 50, a burst of clients had
//   connections dropped by the kernel and retried by the clients seconds later.
// Once a request is handed on, the connection waits without a time limit for the owner's
// answer (a Connect waits for the user).
//
// Client index: a number given to each accepted connection, never reused while the server
// lives, so a late answer can never reach a newer connection. If listening fails (port
// held), the server retries every 5000 ms, emitting web3ServerStartError each time with a
// text for the user that names the holder's user where the system tells it, and emits
// started() once it listens. Main thread only.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include "app/web3/zyr_socket_owner.h"
#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QHostAddress;
class QTcpServer;
class QTcpSocket;
class QTimer;

namespace Web3 {

// Framing of one HTTP/1.1 request at the start of `buffer`.
enum class ZyrHttpFrameStatus { Incomplete, Complete, HeadersTooLarge, BodyTooLarge, BadRequest };
struct ZyrHttpFrame {
    ZyrHttpFrameStatus status = ZyrHttpFrameStatus::Incomplete;
    qsizetype length = 0;  // bytes of the whole request when Complete
};
// Headers end at the first blank line; the body is exactly Content-Length bytes (none when
// the header is absent). Header names compare case-insensitively here, since they only
// frame the bytes. A Content-Length that is not plain decimal digits, or given twice with
// different values, and any Transfer-Encoding are refused.
ZyrHttpFrame zyrFrameHttpRequest(const QByteArray& buffer, qsizetype maxHeaderBytes, qsizetype maxBodyBytes);

// Whether the Host of the framed request `head` (its bytes up to the blank line) names this
// server: exactly one Host, "127.0.0.1", "localhost" or "[::1]" (any letter case) followed
// by ":" and `port`; a Host without a port stands for port 80. A request line of HTTP/1.0
// may come without a Host; every other request needs one. A Host name with white space
// before its colon is refused, and so is a request target in absolute form ("http://...")
// naming any other host or port, or a target that is neither a path nor "*".
bool zyrHttpHostAllowed(const QByteArray& head, quint16 port);

class ZyrWebServerController : public QObject {
    Q_OBJECT
public:
    struct Limits {
        quint16 port = 8045;
        int retryIntervalMs = 5000;
        qsizetype maxHeaderBytes = 16 * 1024;
        qsizetype maxBodyBytes = 1024 * 1024;
        int requestTimeoutMs = 10000;
        int maxConnections = 256;
        int listenBacklog = 1024;  // raised to maxConnections when smaller
        // Who owns the peer's socket (its end, then the server's end); the system's socket
        // tables (zyrSocketOwner) unless set. Set, it is asked on any system.
        std::function<std::optional<uid_t>(const ZyrSocketEnd& peer, const ZyrSocketEnd& server)> ownerOf;
    };

    explicit ZyrWebServerController(QObject* parent = nullptr);
    ZyrWebServerController(const Limits& limits, QObject* parent = nullptr);
    ~ZyrWebServerController() override;

    // True once listening succeeded (the first attempt runs in the constructor).
    bool isStarted() const { ZYR_ASSERT_MAIN_THREAD(); return m_started; }
    quint16 port() const { ZYR_ASSERT_MAIN_THREAD(); return m_limits.port; }
    const Limits& limits() const { ZYR_ASSERT_MAIN_THREAD(); return m_limits; }
    // Whether [::1] is served besides 127.0.0.1 (false only where the machine has no IPv6
    // loopback).
    bool servesIpv6() const { ZYR_ASSERT_MAIN_THREAD(); return m_servesIpv6; }
    // The user's text for a port another program holds: names that program's user where the
    // system's socket tables tell it.
    static QString heldPortMessage(quint16 port);

    // Sends `data` as the body of a 200 JSON response and closes; an index that is gone
    // logs RESPONSE_LOST and sends nothing.
    void sendResponce(QByteArray data, int clientIndex);
    // The peer address (IPv4-mapped addresses in dotted form); empty for an unknown index.
    QString getClientAddress(int clientIndex) const;
    // Drops the client without an answer (reset).
    void ignoreIt(int clientIndex);
    bool isLoopback(int clientIndex) const;
    bool hasClient(int clientIndex) const { ZYR_ASSERT_MAIN_THREAD(); return m_clients.contains(clientIndex); }
    int openConnections() const { ZYR_ASSERT_MAIN_THREAD(); return static_cast<int>(m_clients.size()); }
    // Bytes the open connections hold in this process: read and not yet framed, and answers
    // not yet sent.
    qint64 heldBytes() const;

    // The address as getClientAddress gives it: IPv4-mapped IPv6 in dotted form.
    static QString addressText(const QHostAddress& address);
    // 127.0.0.0/8, ::1, or an IPv4-mapped address in 127.0.0.0/8.
    static bool isLoopbackAddress(const QHostAddress& address);
    // Both say "Cache-Control: no-store": an answer (a token among them) is never kept by a
    // browser or a proxy for another page to read.
    static QByteArray preflightResponse();
    static QByteArray responseHeader(qsizetype bodyBytes);

signals:
    void rcvClientRequest(QString req, int clientIndex);
    void web3ServerStartError(QString errorMessage);
    void started();
    // A client went away (its own close, a time-out or an error reply) before it was answered.
    void clientDisconnected(int clientIndex);

private slots:
    void startServer();
    void onNewConnection();
    void onReadyRead();

private:
    struct Client {
        QTcpSocket* socket = nullptr;
        QTimer* deadline = nullptr;
        QByteArray buffer;
        bool handedOn = false;  // a request went to the owner; waiting for its answer
        quint64 acceptedAt = 0;  // order of acceptance, for choosing whom to close at the bound
    };

    void processSocketData(QTcpSocket* socket);
    void onSocketGone(int index, QTcpSocket* socket);
    void answerAndClose(int index, const QByteArray& body);
    void closeOnError(int index, const QString& message);
    QTcpSocket* takeClient(int index);
    // The most a connection's unframed bytes may take: one request of the largest size.
    qsizetype frameBound() const;
    qsizetype bufferedBytes(const QTcpSocket* socket) const;
    // Frees a place at the bound: closes the oldest connection still sending its request.
    bool evictOldestUnfinished();
    void portHeld(quint16 port, const QString& description);
    // Whether the peer's socket belongs to this process's user (always, where the system
    // cannot tell); logs the first refusal of each user.
    bool servesPeer(QTcpSocket* socket);

    Limits m_limits;
    QTcpServer* m_server4 = nullptr;
    QTcpServer* m_server6 = nullptr;
    QTimer* m_retryTimer = nullptr;
    QMap<int, Client> m_clients;
    int m_nextIndex = 1;
    quint64 m_acceptCount = 0;
    bool m_started = false;
    bool m_servesIpv6 = false;
    quint16 m_requestedPort = 0;
    bool m_checkOwners = false;
    QSet<qint64> m_refusedOwners;
};

}  // namespace Web3
