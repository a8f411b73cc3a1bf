// Small stand-ins shared by the Web3 tests.
#pragma once

#include "app/web3/zyr_web3_protocol.h"
#include "app/web3/zyr_web3_site_key.h"
#include "web3_stub_protocol.h"
#include "tests/support/zyr_test_time.h"

#include <QDir>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QTest>

namespace Web3Test {

class StubSession : public Web3::IWeb3Session {
public:
    using Web3::IWeb3Session::IWeb3Session;
    QString sessionId() const override { return QStringLiteral("s1"); }
    QString protocolId() const override { return QStringLiteral("stub"); }
    Web3::IWeb3Protocol* ownerProtocol() const override { return nullptr; }
    QString peerName() const override { return QStringLiteral("Halvern Market"); }
    QString peerUrl() const override { return QStringLiteral("http://halvern.example"); }
    QString peerIcon() const override { return {}; }
    bool isActive() const override { return true; }
    QDateTime connectedAt() const override { return QDateTime(QDate(2026, 1, 1), QTime(10, 0)); }
    QDateTime expiresAt() const override { return expiry; }
    QDateTime expiry;
};

// A dApp's connection, driven from the test's own event loop (the server runs there too).
class Client {
public:
    // `from`, when given, is the local address the connection comes from (any of 127.0.0.0/8).
    explicit Client(quint16 port, const QHostAddress& host = QHostAddress(QHostAddress::LocalHost),
                    const QHostAddress& from = QHostAddress())
        : m_host((host.protocol() == QAbstractSocket::IPv6Protocol ? "[" + host.toString().toLatin1() + "]"
                                                                    : host.toString().toLatin1()) +
                 ":" + QByteArray::number(port))
    {
        if (!from.isNull())
            m_socket.bind(from);
        m_socket.connectToHost(host, port);
        (void)QTest::qWaitFor([this] { return m_socket.state() == QAbstractSocket::ConnectedState; }, zyr_test::scaled_ms(3000));
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] { m_received += m_socket.readAll(); });
    }
    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    // The server refuses requests whose Host is not its own: a write that starts a request
    // without a Host line gets this connection's own one (unless autoHost is off).
    void send(const QByteArray& bytes)
    {
        m_socket.write(m_autoHost ? withHost(bytes) : bytes);
        m_socket.flush();
    }
    // Waits until the server closed the connection; the bytes received meanwhile.
    QByteArray untilClosed(int ms = 3000)
    {
        (void)QTest::qWaitFor([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, zyr_test::scaled_ms(ms));
        m_received += m_socket.readAll();
        return m_received;
    }
    bool waitFor(const QByteArray& part, int ms = 3000)
    {
        return QTest::qWaitFor([&] { return m_received.contains(part); }, zyr_test::scaled_ms(ms));
    }
    QByteArray received() const { return m_received; }
    void setAutoHost(bool on) { m_autoHost = on; }
    QByteArray hostHeader() const { return m_host; }
    QTcpSocket& socket() { return m_socket; }

private:
    QByteArray withHost(const QByteArray& bytes) const
    {
        const qsizetype lineEnd = bytes.indexOf("\r\n");
        if (lineEnd < 0 || !bytes.left(lineEnd).contains(" HTTP/"))
            return bytes;
        const qsizetype headEnd = bytes.indexOf("\r\n\r\n");
        for (const QByteArray& line : bytes.left(headEnd < 0 ? bytes.size() : headEnd).split('\n'))
            if (line.trimmed().toLower().startsWith("host:"))
                return bytes;
        return bytes.left(lineEnd + 2) + "Host: " + m_host + "\r\n" + bytes.mid(lineEnd + 2);
    }

    QByteArray m_host;
    bool m_autoHost = true;
    QTcpSocket m_socket;
    QByteArray m_received;
};

// A public suffix list of the tests' own names, used while this lives: "example" and
// "co.example" in the ICANN section, "tunnels.example" (a provider handing out names under
// its domain) in the private section.
class SuffixListFixture {
public:
    SuffixListFixture()
    {
        m_file.setFileTemplate(QDir::tempPath() + QStringLiteral("/zyr-psl-XXXXXX.dat"));
        if (m_file.open()) {
            m_file.write("// ===BEGIN ICANN DOMAINS===\nexample\nco.example\n// ===END ICANN DOMAINS===\n"
                         "// ===BEGIN PRIVATE DOMAINS===\ntunnels.example\n// ===END PRIVATE DOMAINS===\n");
            m_file.flush();
            m_loaded = Web3::zyrWeb3UsePublicSuffixFile(m_file.fileName());
        }
    }
    ~SuffixListFixture() { Web3::zyrWeb3UsePublicSuffixFile({}); }
    bool loaded() const { return m_loaded; }

private:
    QTemporaryFile m_file;
    bool m_loaded = false;
};

}  // namespace Web3Test
