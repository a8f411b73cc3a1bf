/*
 * Drives one QWebSocket through its life on a single thread: connect() opens it, the socket's
 * signals move the connection state, and the end of an attempt or link passes through
 * onSocketDisconnected(), which may schedule a delayed retry. The ping timer runs while the link
 * is up; an unanswered ping and too many unsent bytes both end in leaveLink(), which aborts the
 * socket and so enters the same path. The state is kept under a mutex because other threads may
 * read it. A retry calls connect() without a URL and so relies on the address stored in m_config.
 */
#include "app/web3/walletconnect/zyr_ws_client.h"

#include <QDebug>
#include <QMutexLocker>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>
#include <QWebSocket>

namespace ZyrWebSocket {
namespace {
constexpr char kTag[] = "[ZyrWsClient]";
}

QString zyrWsLoggableUrl(const QUrl& url)
{
    return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).left(80);
}

ZyrWsClient::ZyrWsClient(QObject* parent) : QObject(parent)
{
    init();
}

ZyrWsClient::ZyrWsClient(const ClientConfig& config, QObject* parent) : QObject(parent)
{
    init();
    setConfig(config);
}

void ZyrWsClient::init()
{
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::Version13, this);
    m_socket->setMaxAllowedIncomingMessageSize(kMaxIncomingMessage);
    m_socket->setMaxAllowedIncomingFrameSize(kMaxIncomingMessage);
    m_pingTimer = new QTimer(this);
    m_pingTimer->setInterval(m_config.pingInterval);
    m_reconnectTimer = new QTimer(this);
    m_reconnectTimer->setSingleShot(true);

    QObject::connect(m_socket, &QWebSocket::connected, this, &ZyrWsClient::onSocketConnected);
    QObject::connect(m_socket, &QWebSocket::disconnected, this, &ZyrWsClient::onSocketDisconnected);
    // A failed opening attempt may end in the unconnected state without a disconnected
    // notification; onSocketDisconnected handles each attempt's end once.
    QObject::connect(m_socket, &QWebSocket::stateChanged, this, [this](QAbstractSocket::SocketState s) {
        if (s == QAbstractSocket::UnconnectedState)
            onSocketDisconnected();
    });
    QObject::connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, &ZyrWsClient::onSocketError);
    QObject::connect(m_socket, &QWebSocket::textMessageReceived, this, &ZyrWsClient::onSocketTextMessage);
    QObject::connect(m_socket, &QWebSocket::binaryMessageReceived, this, &ZyrWsClient::onSocketBinaryMessage);
    QObject::connect(m_socket, &QWebSocket::sslErrors, this, &ZyrWsClient::onSslErrors);
    QObject::connect(m_socket, &QWebSocket::pong, this, [this] { m_awaitingPong = false; });
    QObject::connect(m_pingTimer, &QTimer::timeout, this, &ZyrWsClient::onPingTimeout);
    QObject::connect(m_reconnectTimer, &QTimer::timeout, this, &ZyrWsClient::onReconnectTimeout);

    // Just a warning: plain "ws" links need no TLS, and connect() refuses a "wss" URL by itself.
    if (!QSslSocket::supportsSsl())
        qWarning().noquote() << kTag << "SSL NOT SUPPORTED!"
                             << "Build:" << QSslSocket::sslLibraryBuildVersionString()
                             << "Runtime:" << QSslSocket::sslLibraryVersionString();
}

ZyrWsClient::~ZyrWsClient()
{
    m_reconnectEnabled = false;
    m_pingTimer->stop();
    m_reconnectTimer->stop();
    // Cut the socket's signals first: close() can change the socket state, and the stateChanged
    // handler would otherwise run onSocketDisconnected() on a half-destroyed object.
    QObject::disconnect(m_socket, nullptr, this, nullptr);
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
}

// Takes effect piece by piece: the ping interval at once, delays and limits when they are next
// read, and the URL, headers, peer verification and autoReconnect at the next connect().
void ZyrWsClient::setConfig(const ClientConfig& config)
{
    m_config = config;
    m_pingTimer->setInterval(m_config.pingInterval);
}

ConnectionState ZyrWsClient::state() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_state;
}

bool ZyrWsClient::isConnected() const
{
    return state() == Connected;
}

int ZyrWsClient::pendingReconnectDelay() const
{
    return m_reconnectTimer->isActive() ? m_reconnectTimer->interval() : -1;
}

void ZyrWsClient::setState(ConnectionState newState)
{
    {
        // The lock ends before the signal goes out: QMutex is not recursive, and a directly
        // connected receiver that calls state() would deadlock on it.
        QMutexLocker lock(&m_stateMutex);
        if (m_state == newState)
            return;
        m_state = newState;
    }
    emit stateChanged(newState);
}

void ZyrWsClient::connect(const QString& url)
{
    QString text = m_config.url;
    if (!url.isEmpty()) {
        text = url;
        // Stored so that a later call without a URL, such as the one from onReconnectTimeout(),
        // opens the same address again.
        m_config.url = url;
    }
    if (text.isEmpty()) {
        qWarning().noquote() << kTag << "Cannot connect: URL is empty";
        emit errorOccurred(QStringLiteral("Connection URL is empty"));
        return;
    }
    if (text.startsWith(QLatin1String("wss://")) && !QSslSocket::supportsSsl()) {
        const QString msg = QStringLiteral("SSL not supported for secure WebSocket connection");
        qCritical().noquote() << kTag << msg;
        emit errorOccurred(msg);
        return;
    }
    setState(Connecting);
    m_reconnectEnabled = m_config.autoReconnect;

    const QUrl target = buildConnectionUrl(text);
    // The URL is judged after the hook built it. Nothing has been opened for it yet, so a bad URL
    // ends in Disconnected with no retry scheduled.
    if (!target.isValid() || target.scheme().isEmpty() || target.host().isEmpty()) {
        qCritical().noquote() << kTag << "Invalid URL:" << zyrWsLoggableUrl(QUrl(text));
        emit errorOccurred(QStringLiteral("Invalid WebSocket URL"));
        setState(Disconnected);
        return;
    }
    qInfo().noquote() << kTag << "Connecting to:" << zyrWsLoggableUrl(target);
    QNetworkRequest request(target);
    configureRequest(request);
    if (target.scheme() == QLatin1String("wss")) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setPeerVerifyMode(m_config.verifyPeer ? QSslSocket::VerifyPeer : QSslSocket::VerifyNone);
        ssl.setProtocol(QSsl::TlsV1_2OrLater);
        request.setSslConfiguration(ssl);
    }
    // Set before open() so that a failure reported from inside that call is already taken as the
    // end of this attempt.
    m_socketOpen = true;
    m_socket->open(request);
}

QUrl ZyrWsClient::buildConnectionUrl(const QString& url)
{
    return QUrl(url, QUrl::TolerantMode);
}

void ZyrWsClient::configureRequest(QNetworkRequest& request)
{
    if (!m_config.origin.isEmpty())
        request.setRawHeader("Origin", m_config.origin.toUtf8());
    if (!m_config.userAgent.isEmpty())
        request.setRawHeader("User-Agent", m_config.userAgent.toUtf8());
}

// With disableReconnect false a live link is closed like a drop, and onSocketDisconnected() may
// then schedule a retry. A connected socket gets a closing handshake, and Disconnected is set when
// its signal arrives; an attempt still under way is aborted.
void ZyrWsClient::disconnect(bool disableReconnect)
{
    if (disableReconnect)
        m_reconnectEnabled = false;
    m_pingTimer->stop();
    m_reconnectTimer->stop();
    const auto s = m_socket->state();
    if (s == QAbstractSocket::ConnectedState || s == QAbstractSocket::ConnectingState
        || s == QAbstractSocket::HostLookupState) {
        if (s == QAbstractSocket::ConnectedState)
            m_socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
        else
            m_socket->abort();
    } else {
        setState(Disconnected);
    }
}

bool ZyrWsClient::sendTextMessage(const QString& message)
{
    if (state() != Connected) {
        qWarning().noquote() << kTag << "Cannot send: not connected";
        return false;
    }
    // Taken before checkUnsent(), which may abort the link. True therefore means the message was
    // handed to the socket, not that the peer got it.
    const bool sent = m_socket->sendTextMessage(message) > 0;
    checkUnsent();
    return sent;
}

bool ZyrWsClient::sendBinaryMessage(const QByteArray& data)
{
    if (state() != Connected) {
        qWarning().noquote() << kTag << "Cannot send: not connected";
        return false;
    }
    const bool sent = m_socket->sendBinaryMessage(data) > 0;
    checkUnsent();
    return sent;
}

qint64 ZyrWsClient::unsentBytes() const
{
    // Over TLS the web socket counts only what is not yet encrypted; the encrypted bytes the
    // kernel has not taken wait in its TLS socket (its child while the link is open).
    qint64 unsent = m_socket->bytesToWrite();
    if (const auto* tls = m_socket->findChild<QSslSocket*>())
        unsent += tls->encryptedBytesToWrite();
    return unsent;
}

void ZyrWsClient::checkUnsent()
{
    // Exactly maxUnsentBytes is still allowed: with the default, 4194304 bytes stay and 4194305
    // leave the link.
    if (unsentBytes() > m_config.maxUnsentBytes)
        leaveLink("the peer does not take what is sent");
}

void ZyrWsClient::leaveLink(const char* why)
{
    qWarning().noquote() << kTag << "Leaving the link:" << why;
    m_pingTimer->stop();
    m_socket->abort();
}

void ZyrWsClient::onSocketConnected()
{
    qInfo().noquote() << kTag << "Connected to server";
    m_reconnectAttempts = 0;
    m_awaitingPong = false;
    // Connected is set before the hook because the send methods refuse in any other state, and the
    // hook may want to send first.
    setState(Connected);
    m_pingTimer->start();
    onConnectedInternal();
    emit connected();
}

void ZyrWsClient::onSocketDisconnected()
{
    if (!m_socketOpen)
        return;
    // Cleared first: the socket may report one end through both disconnected and stateChanged, and
    // the second call must return above.
    m_socketOpen = false;
    qInfo().noquote() << kTag << "Disconnected from server";
    m_pingTimer->stop();
    setState(Disconnected);
    onDisconnectedInternal();
    emit disconnected();
    // Checked after disconnected() went out, so a receiver that called disconnect(true) directly
    // from it has already turned the retry off.
    if (m_reconnectEnabled && m_reconnectAttempts < m_config.maxReconnectAttempts)
        scheduleReconnect();
}

void ZyrWsClient::scheduleReconnect()
{
    ++m_reconnectAttempts;
    const qint64 cap = m_config.maxReconnectDelay;
    qint64 delay = m_config.reconnectDelay;
    // With the defaults the retries wait 2000, 4000, 8000, 16000 and 30000 ms; the fifth would
    // double to 32000 and is cut to the cap. Stopping at the cap and counting in 64 bits keep
    // large attempt counts from overflowing.
    for (int i = 0; i < m_reconnectAttempts && delay < cap; ++i)
        delay *= 2;
    delay = qMin(delay, cap);
    qInfo().noquote() << kTag << "Scheduling reconnect in" << delay << "ms (attempt" << m_reconnectAttempts << ")";
    m_reconnectTimer->start(static_cast<int>(delay));
}

void ZyrWsClient::onReconnectTimeout()
{
    m_reconnectTimer->stop();
    if (!m_reconnectEnabled)
        return;
    qInfo().noquote() << kTag << "Attempting reconnect" << m_reconnectAttempts << "/" << m_config.maxReconnectAttempts;
    setState(Reconnecting);
    connect(QString());
}

void ZyrWsClient::onSocketError(QAbstractSocket::SocketError error)
{
    qCritical().noquote() << kTag << "Socket error:" << static_cast<int>(error) << "-" << m_socket->errorString();
    emit errorOccurred(m_socket->errorString());
}

void ZyrWsClient::onSocketTextMessage(QString message)
{
    emit textMessageReceived(message);
}

void ZyrWsClient::onSocketBinaryMessage(QByteArray data)
{
    emit binaryMessageReceived(data);
}

void ZyrWsClient::onSslErrors(QList<QSslError> errors)
{
    for (const QSslError& e : errors)
        qWarning().noquote() << kTag << "SSL Error:" << e.errorString();
}

void ZyrWsClient::onPingTimeout()
{
    if (state() != Connected)
        return;
    // With the default interval a ping sent at 30 s and still unanswered at 60 s leaves the link,
    // so a silent peer is noticed within about two intervals.
    if (m_awaitingPong) {
        leaveLink("no pong since the last ping");
        return;
    }
    m_awaitingPong = true;
    m_socket->ping();
}

}  // namespace ZyrWebSocket
