// One WebSocket connection to one URL: opens it with fixed TLS settings (TLS 1.2 or later,
// peer verified on "wss"), sends a keep-alive ping every pingInterval, re-opens it after a
// drop on the schedule reconnectDelay * 2^n capped at maxReconnectDelay (n = 1, 2, ...,
// maxReconnectAttempts; only a completed connection resets n), and sends only while
// connected (nothing is queued).
//
// Subclasses change the URL actually opened, the request and what happens right after
// connecting or disconnecting through the four virtual hooks; onConnectedInternal runs
// before any receiver of connected().
//
// Incoming messages are bounded (kMaxIncomingMessage); a larger one closes the connection.
// The link is left (and opened again on the schedule above) when a ping is still unanswered
// at the next ping, or when more than maxUnsentBytes wait to be sent: a peer that stops
// answering or reading costs neither a dead link nor memory.
// Logged URLs never carry their query (it may hold credentials) and at most 80 characters.
//
// Threads: a client lives on one thread (its slots, timers and socket run there); only
// state()/isConnected() may be called from elsewhere, under the state mutex.
#pragma once

#include <QAbstractSocket>
#include <QList>
#include <QMutex>
#include <QNetworkRequest>
#include <QObject>
#include <QSslError>
#include <QString>
#include <QUrl>

class QTimer;
class QWebSocket;

namespace ZyrWebSocket {

enum ConnectionState : qint32 {
    Disconnected = 0,
    Connecting = 1,
    Connected = 2,
    Reconnecting = 3,
};

struct ClientConfig {
    QString url;
    qint32 pingInterval = 30000;
    qint32 maxReconnectAttempts = 5;
    qint32 reconnectDelay = 1000;
    qint32 maxReconnectDelay = 30000;
    bool autoReconnect = true;
    QString userAgent = QStringLiteral("Vorteline/1.0");
    QString origin;
    bool verifyPeer = true;
    qint64 maxUnsentBytes = 4 * 1024 * 1024;
};

// The URL for the log: no query, at most 80 characters.
QString zyrWsLoggableUrl(const QUrl& url);

class ZyrWsClient : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxIncomingMessage = 1024 * 1024;

    explicit ZyrWsClient(QObject* parent = nullptr);
    ZyrWsClient(const ClientConfig& config, QObject* parent = nullptr);
    ~ZyrWsClient() override;

    virtual void connect(const QString& url);
    virtual void disconnect(bool disableReconnect);

    bool sendTextMessage(const QString& message);
    bool sendBinaryMessage(const QByteArray& data);
    void setConfig(const ClientConfig& config);
    ClientConfig config() const { return m_config; }
    ConnectionState state() const;
    bool isConnected() const;
    // Bytes handed to the connection that the kernel has not taken yet.
    qint64 unsentBytes() const;
    // The delay of the pending reconnect in ms, -1 when none is pending.
    int pendingReconnectDelay() const;

signals:
    void connected();
    void disconnected();
    void errorOccurred(QString error);
    void textMessageReceived(QString message);
    void binaryMessageReceived(QByteArray data);
    void stateChanged(ZyrWebSocket::ConnectionState state);

protected:
    virtual QUrl buildConnectionUrl(const QString& url);
    virtual void configureRequest(QNetworkRequest& request);
    virtual void onConnectedInternal() {}
    virtual void onDisconnectedInternal() {}
    void setState(ConnectionState state);
    void scheduleReconnect();

private slots:
    void onSocketConnected();
    void onSocketDisconnected();
    void onSocketError(QAbstractSocket::SocketError error);
    void onSocketTextMessage(QString message);
    void onSocketBinaryMessage(QByteArray data);
    void onSslErrors(QList<QSslError> errors);
    void onPingTimeout();
    void onReconnectTimeout();

private:
    void init();
    // Drops the connection (a reconnect follows as after any drop).
    void leaveLink(const char* why);
    void checkUnsent();

    QWebSocket* m_socket = nullptr;
    QTimer* m_pingTimer = nullptr;
    QTimer* m_reconnectTimer = nullptr;
    ClientConfig m_config;
    ConnectionState m_state = Disconnected;
    qint32 m_reconnectAttempts = 0;
    bool m_reconnectEnabled = true;
    // Set while an opening attempt or connection is under way, so the end of it is handled
    // once whether the socket reports a close or only a failed attempt.
    bool m_socketOpen = false;
    // A ping went out and its pong has not come back.
    bool m_awaitingPong = false;
    mutable QMutex m_stateMutex;
};

}  // namespace ZyrWebSocket
