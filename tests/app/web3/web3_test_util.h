// Small stand-ins shared by the Web3 tests.
#pragma once

#include "app/web3/zyr_web3_protocol.h"
#include "web3_stub_protocol.h"

#include <QHostAddress>
#include <QTcpSocket>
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
    explicit Client(quint16 port, const QHostAddress& host = QHostAddress(QHostAddress::LocalHost))
    {
        m_socket.connectToHost(host, port);
        (void)QTest::qWaitFor([this] { return m_socket.state() == QAbstractSocket::ConnectedState; }, 3000);
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] { m_received += m_socket.readAll(); });
    }
    bool connected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void send(const QByteArray& bytes)
    {
        m_socket.write(bytes);
        m_socket.flush();
    }
    // Waits until the server closed the connection; the bytes received meanwhile.
    QByteArray untilClosed(int ms = 3000)
    {
        (void)QTest::qWaitFor([this] { return m_socket.state() == QAbstractSocket::UnconnectedState; }, ms);
        m_received += m_socket.readAll();
        return m_received;
    }
    bool waitFor(const QByteArray& part, int ms = 3000)
    {
        return QTest::qWaitFor([&] { return m_received.contains(part); }, ms);
    }
    QByteArray received() const { return m_received; }
    QTcpSocket& socket() { return m_socket; }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

}  // namespace Web3Test
