// The local TCP server over real loopback sockets: framing, preflight, replies, bounds.
#include "app/web3/zyr_web_server_controller.h"

#include "app_test_util.h"
#include "web3_test_util.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <QCoreApplication>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

using Web3::ZyrHttpFrameStatus;
using Web3::ZyrWebServerController;
using Web3Test::Client;

namespace {

ZyrWebServerController::Limits testLimits()
{
    ZyrWebServerController::Limits limits;
    limits.port = 0;  // any free port
    return limits;
}

// Without a Host: the test client adds its own connection's one.
const QByteArray kGet = "GET /?method=ping HTTP/1.1\r\n\r\n";

QByteArray pingFor(quint16 port)
{
    return "GET /?method=ping HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n";
}

sockaddr_in loopbackAddress(quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Raises the soft open-file limit to `need`; false when the hard limit is lower.
bool raiseFileLimit(rlim_t need)
{
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0)
        return false;
    if (files.rlim_cur >= need)
        return true;
    if (files.rlim_max < need)
        return false;
    files.rlim_cur = need;
    return setrlimit(RLIMIT_NOFILE, &files) == 0;
}

}  // namespace

TEST(WebServerFraming, TableOfCases)
{
    struct Case {
        QByteArray bytes;
        ZyrHttpFrameStatus status;
        qsizetype length;
    };
    const QByteArray post = "POST / HTTP/1.1\r\nContent-Length: 5\r\n\r\n";
    const std::vector<Case> cases = {
        {"GET / HTTP/1.1\r\n", ZyrHttpFrameStatus::Incomplete, 0},
        {kGet, ZyrHttpFrameStatus::Complete, kGet.size()},
        {kGet + "GET /", ZyrHttpFrameStatus::Complete, kGet.size()},
        {post + "abc", ZyrHttpFrameStatus::Incomplete, 0},
        {post + "abcdeXX", ZyrHttpFrameStatus::Complete, post.size() + 5},
        {"POST / HTTP/1.1\r\ncontent-length: 2\r\n\r\nabc", ZyrHttpFrameStatus::Complete, 40},
        {"POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", ZyrHttpFrameStatus::BadRequest, 0},
        {"POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", ZyrHttpFrameStatus::BadRequest, 0},
        {"POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", ZyrHttpFrameStatus::BadRequest, 0},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", ZyrHttpFrameStatus::BadRequest, 0},
        {"POST / HTTP/1.1\r\nContent-Length: 101\r\n\r\n", ZyrHttpFrameStatus::BodyTooLarge, 0},
        {"POST / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", ZyrHttpFrameStatus::BadRequest, 0},
        {QByteArray(65, 'a'), ZyrHttpFrameStatus::HeadersTooLarge, 0},
        {"GET /" + QByteArray(60, 'a') + "\r\n\r\n", ZyrHttpFrameStatus::HeadersTooLarge, 0},
    };
    for (const Case& c : cases) {
        const Web3::ZyrHttpFrame frame = Web3::zyrFrameHttpRequest(c.bytes, 64, 100);
        EXPECT_EQ(frame.status, c.status) << c.bytes.toStdString();
        EXPECT_EQ(frame.length, c.length) << c.bytes.toStdString();
    }
}

TEST(WebServer, AddressesAndLoopbackRule)
{
    EXPECT_EQ(ZyrWebServerController::addressText(QHostAddress("::ffff:127.0.0.1")), "127.0.0.1");
    EXPECT_EQ(ZyrWebServerController::addressText(QHostAddress("::1")), "::1");
    for (const char* a : {"127.0.0.1", "127.4.5.6", "::1", "::ffff:127.0.0.1"})
        EXPECT_TRUE(ZyrWebServerController::isLoopbackAddress(QHostAddress(a))) << a;
    for (const char* a : {"10.0.0.1", "::ffff:10.0.0.1", "::", "0.0.0.0", "fe80::1", "128.0.0.1"})
        EXPECT_FALSE(ZyrWebServerController::isLoopbackAddress(QHostAddress(a))) << a;
    EXPECT_EQ(ZyrWebServerController::Limits().port, 8045);
    EXPECT_EQ(ZyrWebServerController::Limits().retryIntervalMs, 5000);
}

TEST(WebServer, PreflightKeepsConnectionThenRequestIsAnswered)
{
    ZyrWebServerController server(testLimits());
    ASSERT_TRUE(server.isStarted());
    QSignalSpy requests(&server, &ZyrWebServerController::rcvClientRequest);
    Client client(server.port());
    ASSERT_TRUE(client.connected());

    client.send("OPTIONS / HTTP/1.1\r\nOrigin: http://localhost\r\n\r\n");
    ASSERT_TRUE(client.waitFor("Content-Length: 0\r\n\r\n"));
    EXPECT_EQ(client.received(), ZyrWebServerController::preflightResponse());
    EXPECT_TRUE(client.received().contains("\r\nCache-Control: no-store\r\n"));  // no answer is kept
    EXPECT_TRUE(client.connected());
    EXPECT_EQ(requests.count(), 0);

    // Split over several writes: still one request.
    client.send("GET /?method=ping HT");
    QTest::qWait(50);
    client.send("TP/1.1\r\nHost: " + client.hostHeader() + "\r\n\r\n");
    ASSERT_TRUE(requests.wait(3000));
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.at(0).at(0).toString(), "GET /?method=ping HTTP/1.1\r\nHost: " + client.hostHeader() + "\r\n\r\n");
    const int index = requests.at(0).at(1).toInt();
    EXPECT_EQ(server.getClientAddress(index), "127.0.0.1");
    EXPECT_TRUE(server.isLoopback(index));

    server.sendResponce("{\"status\":\"ok\"}", index);
    const QByteArray reply = client.untilClosed();
    EXPECT_TRUE(reply.endsWith(ZyrWebServerController::responseHeader(15) + "{\"status\":\"ok\"}"));
    EXPECT_TRUE(reply.contains("Connection: close\r\n"));
    EXPECT_TRUE(reply.contains("\r\nCache-Control: no-store\r\n"));
    EXPECT_TRUE(reply.contains("Content-Type: application/json; charset=\"UTF-8\"\r\n"));
    EXPECT_FALSE(reply.contains("Allow-Credentials"));

    MessageCapture log;
    server.sendResponce("again", index);
    EXPECT_TRUE(log.contains(QStringLiteral("[WebServer] RESPONSE_LOST socketId: %1 not found").arg(index)));
    EXPECT_EQ(server.getClientAddress(index), "");
}

TEST(WebServer, LowerCaseOptionsEmptyBodyAndPipelinedRequests)
{
    ZyrWebServerController server(testLimits());
    QSignalSpy requests(&server, &ZyrWebServerController::rcvClientRequest);
    Client client(server.port());
    // "options " is an ordinary request; a second request in the same write is not read.
    client.send("options / HTTP/1.1\r\n\r\n" + kGet);
    ASSERT_TRUE(requests.wait(3000));
    QTest::qWait(50);
    ASSERT_EQ(requests.count(), 1);
    EXPECT_TRUE(requests.at(0).at(0).toString().startsWith("options "));
    server.sendResponce(QByteArray(), requests.at(0).at(1).toInt());
    const QByteArray reply = client.untilClosed();
    EXPECT_TRUE(reply.contains("Content-Length: 0\r\n"));
    EXPECT_TRUE(reply.endsWith("\r\n\r\n"));
}

TEST(WebServer, IPv6LoopbackPeer)
{
    ZyrWebServerController server(testLimits());
    QSignalSpy requests(&server, &ZyrWebServerController::rcvClientRequest);
    Client client(server.port(), QHostAddress(QHostAddress::LocalHostIPv6));
    if (!client.connected())
        GTEST_SKIP() << "no IPv6 loopback on this machine";
    client.send(kGet);
    ASSERT_TRUE(requests.wait(3000));
    EXPECT_EQ(server.getClientAddress(requests.at(0).at(1).toInt()), "::1");
}

TEST(WebServer, DisconnectBeforeAnswerIsReported)
{
    ZyrWebServerController server(testLimits());
    QSignalSpy requests(&server, &ZyrWebServerController::rcvClientRequest);
    QSignalSpy gone(&server, &ZyrWebServerController::clientDisconnected);
    auto client = std::make_unique<Client>(server.port());
    client->send(kGet);
    ASSERT_TRUE(requests.wait(3000));
    const int index = requests.at(0).at(1).toInt();
    client->socket().disconnectFromHost();
    ASSERT_TRUE(gone.wait(3000));
    EXPECT_EQ(gone.at(0).at(0).toInt(), index);
    EXPECT_FALSE(server.hasClient(index));
    MessageCapture log;
    server.sendResponce("late", index);
    EXPECT_TRUE(log.contains("not found (client disconnected before response ready)"));
}

TEST(WebServer, BoundsAnswerWithClearErrors)
{
    ZyrWebServerController::Limits limits = testLimits();
    limits.maxHeaderBytes = 256;
    limits.maxBodyBytes = 64;
    limits.requestTimeoutMs = 300;
    limits.maxConnections = 3;
    ZyrWebServerController server(limits);
    QSignalSpy requests(&server, &ZyrWebServerController::rcvClientRequest);

    Client bigHeader(server.port());
    bigHeader.send("GET /?" + QByteArray(300, 'a'));
    EXPECT_TRUE(bigHeader.untilClosed().contains("Request headers too large"));

    Client bigBody(server.port());
    bigBody.send("POST / HTTP/1.1\r\nContent-Length: 65\r\n\r\n");
    EXPECT_TRUE(bigBody.untilClosed().contains("Request body too large"));

    Client slow(server.port());
    slow.send("GET /?method=pi");
    QElapsedTimer t;
    t.start();
    const QByteArray timedOut = slow.untilClosed();
    EXPECT_TRUE(timedOut.contains("Request timed out"));
    EXPECT_GE(t.elapsed(), 200);

    // Three held connections fill the table; the fourth is told the server is busy.
    std::vector<std::unique_ptr<Client>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<Client>(server.port()));
        held.back()->send(kGet);
    }
    (void)QTest::qWaitFor([&] { return requests.count() == 3; }, zyr_test::scaled_ms(3000));
    ASSERT_EQ(server.openConnections(), 3);
    Client extra(server.port());
    EXPECT_TRUE(extra.untilClosed().contains("Server busy"));
    EXPECT_EQ(requests.count(), 3);
    // Held requests wait past the request deadline: only the unfinished ones time out.
    QTest::qWait(400);
    EXPECT_EQ(server.openConnections(), 3);
}

TEST(WebServer, HeldPortRetriesUntilFree)
{
    auto holder = std::make_unique<QTcpServer>();
    ASSERT_TRUE(holder->listen(QHostAddress(QHostAddress::LocalHost), 0));
    ZyrWebServerController::Limits limits = testLimits();
    limits.port = holder->serverPort();
    limits.retryIntervalMs = 100;
    ZyrWebServerController server(limits);
    EXPECT_FALSE(server.isStarted());
    QSignalSpy errors(&server, &ZyrWebServerController::web3ServerStartError);
    QSignalSpy started(&server, &ZyrWebServerController::started);
    (void)QTest::qWaitFor([&] { return errors.count() >= 2; }, zyr_test::scaled_ms(3000));
    EXPECT_GE(errors.count(), 2);
    EXPECT_EQ(started.count(), 0);
    holder.reset();
    ASSERT_TRUE(started.wait(3000));
    EXPECT_TRUE(server.isStarted());
    Client client(limits.port);
    EXPECT_TRUE(client.connected());
}

// A burst of 1,000 clients: the kernel queues every connection until the server accepts it
// (none dropped and retried seconds later), and each ping is answered "ok" or "Server
// busy" within the 256-connection bound. Plain non-blocking sockets on loopback, so the
// connections are made while the server's event loop is not running yet.
TEST(WebServer, ThousandParallelPingsAreAllAnswered)
{
    constexpr int kClients = 1000;
    if (!raiseFileLimit(2 * kClients + 256))
        GTEST_SKIP() << "open-file limit too low for 1,000 clients";
    ZyrWebServerController server(testLimits());
    ASSERT_TRUE(server.isStarted());
    int maxOpen = 0;
    QObject::connect(&server, &ZyrWebServerController::rcvClientRequest, &server, [&](const QString&, int index) {
        maxOpen = std::max(maxOpen, server.openConnections());
        server.sendResponce("{\"status\":\"ok\"}", index);
    });

    struct Peer {
        int fd = -1;
        QByteArray reply;
        bool sent = false;
        bool done = false;
    };
    std::vector<Peer> peers(kClients);
    const auto closeAll = qScopeGuard([&] {
        for (Peer& p : peers)
            if (p.fd >= 0)
                ::close(p.fd);
    });
    const sockaddr_in address = loopbackAddress(server.port());
    for (Peer& p : peers) {
        p.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(p.fd, 0);
        const int rc = ::connect(p.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ASSERT_TRUE(rc == 0 || errno == EINPROGRESS);
    }
    // Nothing has been accepted yet: every handshake completes from the listen queue alone
    // (a dropped one would wait for the client's retry after a second).
    std::vector<pollfd> fds(kClients);
    for (int i = 0; i < kClients; ++i)
        fds[i] = {peers[i].fd, POLLOUT, 0};
    int established = 0;
    QElapsedTimer clock;
    clock.start();
    while (established < kClients && clock.elapsed() < 700) {
        (void)::poll(fds.data(), fds.size(), 50);
        established = 0;
        for (const pollfd& f : fds)
            established += (f.revents & POLLOUT) ? 1 : 0;
    }
    EXPECT_EQ(established, kClients);

    const QByteArray ping = pingFor(server.port());
    int finished = 0;
    clock.restart();
    while (finished < kClients && clock.elapsed() < zyr_test::scaled_ms(30000)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (Peer& p : peers) {
            if (p.done)
                continue;
            if (!p.sent)
                p.sent = ::send(p.fd, ping.constData(), ping.size(), MSG_NOSIGNAL) == ping.size();
            char buffer[4096];
            for (;;) {
                const ssize_t n = ::recv(p.fd, buffer, sizeof buffer, 0);
                if (n > 0) {
                    p.reply.append(buffer, n);
                    continue;
                }
                if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                    p.done = true;
                    ++finished;
                }
                break;
            }
        }
    }
    EXPECT_EQ(finished, kClients);
    int ok = 0, busy = 0;
    for (const Peer& p : peers) {
        if (p.reply.endsWith("{\"status\":\"ok\"}"))
            ++ok;
        else if (p.reply.contains("Server busy"))
            ++busy;
    }
    EXPECT_EQ(ok + busy, kClients);
    EXPECT_GT(ok, 0);
    EXPECT_LE(maxOpen, 256);
}

TEST(WebServerHost, OnlyThisServerOnLoopbackNames)
{
    struct Case {
        QByteArray head;
        bool allowed;
    };
    const QByteArray get11 = "GET /?method=ping HTTP/1.1\r\n";
    const std::vector<Case> cases = {
        {get11 + "Host: 127.0.0.1:8045", true},
        {get11 + "Host: localhost:8045", true},
        {get11 + "host: LocalHost:8045 ", true},
        {get11 + "Host: [::1]:8045", true},
        {get11 + "Host: rebind.evil.example:8045", false},
        {get11 + "Host: localhost.evil.example:8045", false},
        {get11 + "Host: 127.0.0.1:8046", false},
        {get11 + "Host: 127.0.0.1", false},  // port 80
        {get11 + "Host: 127.0.0.2:8045", false},
        {get11 + "Host: 127.0.0.1:8045@evil.example", false},
        {get11 + "Host:", false},
        {get11, false},  // HTTP/1.1 needs a Host
        {get11 + "Origin: http://localhost:8045", false},
        {get11 + "Host: localhost:8045\r\nHost: evil.example:8045", false},
        {get11 + "Host: evil.example:8045\r\nHost: localhost:8045", false},  // the foreign one first
        {get11 + "Host : 127.0.0.1:8045", false},
        {get11 + "Host\t: 127.0.0.1:8045", false},
        {"GET http://evil.example/?method=ping HTTP/1.1\r\nHost: 127.0.0.1:8045", false},
        {"GET https://127.0.0.1:8046/?method=ping HTTP/1.1\r\nHost: 127.0.0.1:8045", false},
        {"GET http://127.0.0.1:8045@evil.example/ HTTP/1.1\r\nHost: 127.0.0.1:8045", false},
        {"GET evil.example:8045 HTTP/1.1\r\nHost: 127.0.0.1:8045", false},
        {"GET http://localhost:8045/?method=ping HTTP/1.1\r\nHost: localhost:8045", true},
        {"GET HTTP://LOCALHOST:8045?method=ping HTTP/1.1\r\nHost: localhost:8045", true},
        {"OPTIONS * HTTP/1.1\r\nHost: localhost:8045", true},
        {get11 + "Host: localhost:8045\r\n evil.example", false},
        {"GET /?method=ping HTTP/1.0", true},
        {"GET /?method=ping HTTP/1.0\r\nHost: evil.example:8045", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Web3::zyrHttpHostAllowed(c.head, 8045), c.allowed) << c.head.toStdString();
    EXPECT_TRUE(Web3::zyrHttpHostAllowed(get11 + "Host: localhost", 80));
}

TEST(WebServerHost, RebindingHostIsRefusedBeforeTheOwnerSeesIt)
{
    ZyrWebServerController server(testLimits());
    QSignalSpy requests(&server, &ZyrWebServerController::rcvClientRequest);
    const QByteArray port = QByteArray::number(server.port());
    for (const QByteArray& host : {"rebind.evil.example:" + port, QByteArray()}) {
        Client client(server.port());
        client.setAutoHost(false);
        client.send("GET /?method=ping HTTP/1.1\r\n" + (host.isEmpty() ? QByteArray() : "Host: " + host + "\r\n") +
                    "Origin: http://rebind.evil.example:" + port + "\r\n\r\n");
        EXPECT_TRUE(client.untilClosed().contains("Host not allowed")) << host.toStdString();
    }
    Client preflight(server.port());
    preflight.setAutoHost(false);
    preflight.send("OPTIONS / HTTP/1.1\r\nHost: rebind.evil.example:" + port + "\r\n\r\n");
    EXPECT_FALSE(preflight.untilClosed().contains("204 No Content"));
    EXPECT_EQ(requests.count(), 0);

    for (const QByteArray& name : {QByteArray("127.0.0.1"), QByteArray("localhost")}) {
        Client client(server.port());
        client.setAutoHost(false);
        client.send("GET /?method=ping HTTP/1.1\r\nHost: " + name + ":" + port + "\r\n\r\n");
        ASSERT_TRUE(requests.wait(3000)) << name.toStdString();
        server.sendResponce("{}", requests.last().at(1).toInt());
        EXPECT_TRUE(client.untilClosed().endsWith("{}"));
    }
    Client v6(server.port(), QHostAddress(QHostAddress::LocalHostIPv6));
    if (v6.connected()) {
        v6.send(kGet);  // Host: [::1]:port
        ASSERT_TRUE(requests.wait(3000));
        EXPECT_TRUE(requests.last().at(0).toString().contains("Host: [::1]:" + port));
    }
}

// One program holds 400 sockets that trickle a request byte by byte and reopens each one
// that is cut: a new client's ping is still answered within 2 s.
TEST(WebServer, TricklingConnectionsLeaveRoomForNewClients)
{
    constexpr int kTricklers = 400;
    if (!raiseFileLimit(2 * kTricklers + 256))
        GTEST_SKIP() << "open-file limit too low for 400 connections";
    ZyrWebServerController server(testLimits());
    QObject::connect(&server, &ZyrWebServerController::rcvClientRequest, &server,
                     [&](const QString&, int index) { server.sendResponce("{\"status\":\"ok\"}", index); });
    ASSERT_TRUE(server.isStarted());
    const sockaddr_in address = loopbackAddress(server.port());
    std::vector<int> fds(kTricklers, -1);
    const auto closeAll = qScopeGuard([&] {
        for (int fd : fds)
            if (fd >= 0)
                ::close(fd);
    });
    int reopened = 0;
    auto open = [&](int& fd) {
        if (fd >= 0)
            ::close(fd);
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        (void)::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    };
    for (int& fd : fds)
        open(fd);
    // One byte from each socket per round, never a whole request; a cut one is reopened.
    auto trickle = [&] {
        for (int& fd : fds) {
            char buffer[512];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOTCONN)) {
                open(fd);
                ++reopened;
                continue;
            }
            (void)::send(fd, "G", 1, MSG_NOSIGNAL);
        }
    };
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1500) {
        trickle();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(server.openConnections(), 256);
    EXPECT_GT(reopened, 0);

    for (int i = 0; i < 5; ++i) {
        Client client(server.port());
        ASSERT_TRUE(client.connected());
        client.send(kGet);
        clock.restart();
        while (!client.received().contains("\"ok\"") && clock.elapsed() < zyr_test::scaled_ms(2000)) {
            trickle();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        EXPECT_TRUE(client.received().endsWith("{\"status\":\"ok\"}")) << i << client.received().toStdString();
    }
}

// A client that pipelines preflights and never reads the answers: what the server holds for
// it stays within a few requests' bound while it tries to send 40 MB, and the stream of
// preflights does not keep the connection past its deadline. A client that reads its
// answers keeps its connection through many preflights.
TEST(WebServer, AClientThatNeverReadsIsNotReadFromAndKeepsItsDeadline)
{
    ZyrWebServerController::Limits limits = testLimits();
    limits.requestTimeoutMs = zyr_test::scaled_ms(1500);
    ZyrWebServerController server(limits);
    ASSERT_TRUE(server.isStarted());
    const QByteArray preflight = "OPTIONS / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(server.port()) +
                                 "\r\nOrigin: http://localhost:3000\r\nAccess-Control-Request-Method: POST\r\n\r\n";
    QByteArray burst;
    while (burst.size() < 256 * 1024)
        burst += preflight;

    const sockaddr_in address = loopbackAddress(server.port());
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 1; }, zyr_test::scaled_ms(3000)));

    const qint64 bound = 4 * (limits.maxHeaderBytes + limits.maxBodyBytes);
    qint64 sent = 0;
    qint64 mostHeld = 0;
    bool cut = false;
    QElapsedTimer clock;
    clock.start();
    while (sent < 40 * 1024 * 1024 && !cut && clock.elapsed() < zyr_test::scaled_ms(30000)) {
        const ssize_t n = ::send(fd, burst.constData() + sent % burst.size(), burst.size() - sent % burst.size(),
                                 MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (errno != EAGAIN && errno != EWOULDBLOCK)
            cut = true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, n > 0 ? 0 : 10);
        mostHeld = std::max(mostHeld, server.heldBytes());
        if (server.openConnections() == 0)
            cut = true;
    }
    EXPECT_LE(mostHeld, bound) << "sent " << sent;
    EXPECT_TRUE(cut) << "the connection outlived its deadline; sent " << sent;
    EXPECT_LT(sent, 40 * 1024 * 1024);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.openConnections() == 0; }, zyr_test::scaled_ms(5000)));

    // Read back, preflights go on past the deadline the connection began with.
    Client reader(server.port());
    ASSERT_TRUE(reader.connected());
    int answered = 0;
    clock.restart();
    while (clock.elapsed() < limits.requestTimeoutMs * 2) {
        reader.send(preflight);
        ++answered;
        ASSERT_TRUE(QTest::qWaitFor([&] { return reader.received().count("204 No Content") == answered; },
                                    zyr_test::scaled_ms(3000)))
            << answered;
    }
    EXPECT_TRUE(reader.connected());
}
