// The local server and other users of the machine: a program of another user holding the
// port (on 127.0.0.1 or on [::1] alone) keeps the server from starting and is named; a
// connection made by another user's program is refused before its request is read.
#include "app/web3/zyr_socket_owner.h"
#include "app/web3/zyr_web_server_controller.h"

#include "app_test_util.h"
#include "web3_test_util.h"
#include "tests/support/zyr_other_user.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <cstdio>
#include <memory>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using Web3::ZyrWebServerController;
using Web3Test::Client;

namespace {

bool s_hasIpv6Loopback()
{
    QTcpServer probe;
    return probe.listen(QHostAddress(QHostAddress::LocalHostIPv6), 0);
}

// A port free on both loopback addresses just now.
quint16 s_freePort()
{
    for (int i = 0; i < 20; ++i) {
        QTcpServer v4;
        if (!v4.listen(QHostAddress(QHostAddress::LocalHost), 0))
            continue;
        QTcpServer v6;
        if (!s_hasIpv6Loopback() || v6.listen(QHostAddress(QHostAddress::LocalHostIPv6), v4.serverPort()))
            return v4.serverPort();
    }
    return 0;
}

// Binds or connects `fd` to the loopback address of its family at `port`.
int s_toLoopback(int fd, bool ipv6, quint16 port, bool connect)
{
    sockaddr_storage storage{};
    socklen_t length;
    if (ipv6) {
        auto* a = reinterpret_cast<sockaddr_in6*>(&storage);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(port);
        a->sin6_addr = in6addr_loopback;
        length = sizeof *a;
    } else {
        auto* a = reinterpret_cast<sockaddr_in*>(&storage);
        a->sin_family = AF_INET;
        a->sin_port = htons(port);
        a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof *a;
    }
    auto* address = reinterpret_cast<sockaddr*>(&storage);
    return connect ? ::connect(fd, address, length) : ::bind(fd, address, length);
}

// The child's side: listens on one loopback address at `port`, says so, and waits.
int s_listenAndWait(int out, bool ipv6, quint16 port)
{
    const int fd = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 1;
    if (ipv6) {
        const int on = 1;
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
    }
    if (s_toLoopback(fd, ipv6, port, false) != 0 || ::listen(fd, 8) != 0)
        return 2;
    if (::write(out, "r", 1) != 1)
        return 3;
    for (;;)
        ::pause();
}

QByteArray s_connectRequest(bool ipv6, quint16 port)
{
    return "GET /?method=Connect&name=Dunmoor%20Swap HTTP/1.1\r\nHost: " +
           QByteArray(ipv6 ? "[::1]:" : "127.0.0.1:") + QByteArray::number(port) + "\r\n\r\n";
}

// The child's side: one request to the server (made before the fork: the child allocates
// nothing), and its whole answer back through the pipe.
int s_askAndReport(int out, bool ipv6, quint16 port, const QByteArray& request)
{
    const int fd = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
    if (fd < 0 || s_toLoopback(fd, ipv6, port, true) != 0)
        return 1;
    if (::write(fd, request.constData(), size_t(request.size())) != request.size())
        return 2;
    char buf[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got <= 0)
            break;
        if (::write(out, buf, size_t(got)) != got)
            return 3;
    }
    return 0;
}

// Reads the child's pipe to its end while the test's event loop runs.
QByteArray s_drain(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    QByteArray out;
    bool ended = false;
    (void)QTest::qWaitFor([&] {
        char buf[4096];
        for (;;) {
            const ssize_t got = ::read(fd, buf, sizeof buf);
            if (got > 0) {
                out.append(buf, got);
                continue;
            }
            ended = got == 0;
            return ended;
        }
    }, zyr_test::scaled_ms(5000));
    return out;
}

}  // namespace

TEST(WebServerOtherUsers, AnotherUsersListenerKeepsTheServerOffAndIsNamed)
{
    if (const std::string reason = zyr_test::otherUserSkipReason(); !reason.empty())
        GTEST_SKIP() << reason;
    const QString otherName = Web3::zyrUserName(zyr_test::otherUser().uid);
    struct Case {
        const char* name;
        bool ipv6;
    };
    for (const Case& c : {Case{"127.0.0.1", false}, Case{"[::1] alone", true}}) {
        SCOPED_TRACE(c.name);
        if (c.ipv6 && !s_hasIpv6Loopback()) {
            std::printf("no IPv6 loopback here: the [::1] case is not run\n");
            continue;
        }
        const quint16 port = s_freePort();
        ASSERT_NE(port, 0);
        auto squatter = std::make_unique<zyr_test::OtherUserChild>(
            [&](int out) { return s_listenAndWait(out, c.ipv6, port); });
        ASSERT_TRUE(squatter->started());
        char ready = 0;
        ASSERT_EQ(::read(squatter->readFd(), &ready, 1), 1);
        ASSERT_EQ(Web3::zyrLoopbackListenerOwner(port), std::optional<uid_t>(zyr_test::otherUser().uid));

        MessageCapture log;
        ZyrWebServerController::Limits limits;
        limits.port = port;
        limits.retryIntervalMs = 100;
        ZyrWebServerController server(limits);
        QSignalSpy errors(&server, &ZyrWebServerController::web3ServerStartError);
        QSignalSpy started(&server, &ZyrWebServerController::started);
        EXPECT_FALSE(server.isStarted());
        ASSERT_TRUE(errors.wait(zyr_test::scaled_ms(3000)));
        const QString message = errors.first().first().toString();
        EXPECT_TRUE(message.contains(QString::number(port))) << message.toStdString();
        EXPECT_TRUE(message.contains("\"" + otherName + "\"")) << message.toStdString();
        EXPECT_TRUE(log.contains("Unable start Web3 API server"));
        // Nothing of the wallet listens on 127.0.0.1 either while [::1] is someone else's.
        Client probe(port);
        EXPECT_EQ(probe.connected(), !c.ipv6);

        squatter.reset();
        ASSERT_TRUE(started.wait(zyr_test::scaled_ms(3000)));
        EXPECT_TRUE(server.isStarted());
        EXPECT_TRUE(server.servesIpv6());
        Client v6(port, QHostAddress(QHostAddress::LocalHostIPv6));
        EXPECT_TRUE(v6.connected());
    }
}

TEST(WebServerOtherUsers, HeldPortMessageWithoutAListedHolder)
{
    // A port nothing listens on has no holder to name.
    const quint16 port = s_freePort();
    ASSERT_NE(port, 0);
    EXPECT_FALSE(Web3::zyrLoopbackListenerOwner(port).has_value());
    const QString message = ZyrWebServerController::heldPortMessage(port);
    EXPECT_TRUE(message.contains(QString::number(port)));
    EXPECT_FALSE(message.contains("\""));
    // Our own listener is named as ours.
    QTcpServer own;
    ASSERT_TRUE(own.listen(QHostAddress(QHostAddress::LocalHost), port));
    EXPECT_EQ(Web3::zyrLoopbackListenerOwner(port), std::optional<uid_t>(::geteuid()));
    EXPECT_TRUE(ZyrWebServerController::heldPortMessage(port).contains("your own user"));
}

TEST(WebServerOtherUsers, AnotherUsersConnectionsAreRefusedBeforeTheirRequestIsRead)
{
    if (const std::string reason = zyr_test::otherUserSkipReason(); !reason.empty())
        GTEST_SKIP() << reason;
    ZyrWebServerController::Limits limits;
    limits.port = 0;
    ZyrWebServerController server(limits);
    ASSERT_TRUE(server.isStarted());
    QSignalSpy requests(&server, &ZyrWebServerController::rcvClientRequest);
    QObject::connect(&server, &ZyrWebServerController::rcvClientRequest, &server,
                     [&](const QString&, int index) { server.sendResponce("{\"status\":\"ok\"}", index); });
    MessageCapture log;

    std::vector<bool> families{false, false, false};
    if (server.servesIpv6())
        families.push_back(true);
    for (const bool ipv6 : families) {
        SCOPED_TRACE(ipv6 ? "[::1]" : "127.0.0.1");
        const quint16 port = server.port();
        const QByteArray request = s_connectRequest(ipv6, port);
        zyr_test::OtherUserChild other([&](int out) { return s_askAndReport(out, ipv6, port, request); });
        ASSERT_TRUE(other.started());
        const QByteArray reply = s_drain(other.readFd());
        EXPECT_TRUE(reply.contains("serves only programs of the user running it")) << reply.constData();
        EXPECT_FALSE(reply.contains("\"ok\""));
    }
    EXPECT_EQ(requests.count(), 0);
    // One line for the user, however many times its programs come back.
    const QString otherName = Web3::zyrUserName(zyr_test::otherUser().uid);
    EXPECT_EQ(log.lines().filter("Refused connections of user " + otherName).size(), 1) << log.lines().join('\n').toStdString();

    // The wallet's own user's programs are served as before.
    Client own(server.port());
    own.send("GET /?method=ping HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(own.untilClosed().contains("\"ok\""));
    EXPECT_EQ(requests.count(), 1);
}

TEST(WebServerOtherUsers, OwnersOfOwnLoopbackConnectionsAreFoundOverBothAddresses)
{
    std::vector<QHostAddress> addresses{QHostAddress(QHostAddress::LocalHost)};
    if (s_hasIpv6Loopback())
        addresses.emplace_back(QHostAddress::LocalHostIPv6);
    for (const QHostAddress& address : addresses) {
        SCOPED_TRACE(address.toString().toStdString());
        QTcpServer listener;
        ASSERT_TRUE(listener.listen(address, 0));
        QTcpSocket client;
        client.connectToHost(address, listener.serverPort());
        ASSERT_TRUE(client.waitForConnected(zyr_test::scaled_ms(3000)));
        ASSERT_TRUE(listener.waitForNewConnection(zyr_test::scaled_ms(3000)));
        QTcpSocket* accepted = listener.nextPendingConnection();
        ASSERT_TRUE(accepted);
        const Web3::ZyrSocketEnd peer{accepted->peerAddress(), accepted->peerPort()};
        const Web3::ZyrSocketEnd own{accepted->localAddress(), accepted->localPort()};
        // Our own connection: the peer's socket is ours, and so is the accepted one; the
        // kernel's answer and the /proc tables agree.
        for (const auto lookup : {&Web3::zyrSocketOwner, &Web3::zyrSocketOwnerFromTables}) {
            EXPECT_EQ(lookup(peer, own), std::optional<uid_t>(::geteuid()));
            EXPECT_EQ(lookup(own, peer), std::optional<uid_t>(::geteuid()));
            // An end nobody has is not listed.
            EXPECT_FALSE(lookup({peer.address, quint16(peer.port ^ 1)}, own).has_value());
        }
    }
}

// The owner check holds closed: a connection whose owner the system does not list is refused
// like another user's, before its request is read; only the wallet's own user is served.
TEST(WebServerOwners, AConnectionWithoutAListedOwnerIsRefused)
{
    struct Case {
        const char* name;
        std::optional<uid_t> owner;
        bool served;
    } cases[] = {
        {"own user", ::geteuid(), true},
        {"not listed", std::nullopt, false},
        {"another user", ::geteuid() + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZyrWebServerController::Limits limits;
        limits.port = 0;
        const std::optional<uid_t> owner = c.owner;
        int asked = 0;
        limits.ownerOf = [&asked, owner](const Web3::ZyrSocketEnd&, const Web3::ZyrSocketEnd&) {
            ++asked;
            return owner;
        };
        ZyrWebServerController server(limits);
        ASSERT_TRUE(server.isStarted());
        QSignalSpy requests(&server, &ZyrWebServerController::rcvClientRequest);
        QObject::connect(&server, &ZyrWebServerController::rcvClientRequest, &server,
                         [&](const QString&, int index) { server.sendResponce("{\"status\":\"ok\"}", index); });
        Client client(server.port());
        client.send("GET /?method=ping HTTP/1.1\r\n\r\n");
        const QByteArray reply = client.untilClosed();
        EXPECT_GE(asked, 1);
        EXPECT_EQ(reply.contains("\"ok\""), c.served) << reply.constData();
        EXPECT_EQ(reply.contains("serves only programs of the user running it"), !c.served) << reply.constData();
        EXPECT_EQ(requests.count(), c.served ? 1 : 0);
    }
}

// Only a listening line of the kernel's table holds a port: a connection whose own end has
// the port (a client's ephemeral port, with nothing listening there) is no holder.
TEST(WebServerOwners, OnlyAListenerIsTheHolderOfAPort)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress(QHostAddress::LocalHost), 0));
    QTcpSocket client;
    client.connectToHost(QHostAddress(QHostAddress::LocalHost), listener.serverPort());
    ASSERT_TRUE(client.waitForConnected(zyr_test::scaled_ms(3000)));
    ASSERT_TRUE(listener.waitForNewConnection(zyr_test::scaled_ms(3000)));
    const quint16 clientPort = client.localPort();
    ASSERT_NE(clientPort, listener.serverPort());
    EXPECT_EQ(Web3::zyrLoopbackListenerOwner(clientPort), std::nullopt);
    EXPECT_EQ(Web3::zyrLoopbackListenerOwner(listener.serverPort()), std::optional<uid_t>(::geteuid()));
}
