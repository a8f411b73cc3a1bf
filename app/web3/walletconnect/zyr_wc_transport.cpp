#include "app/web3/walletconnect/zyr_wc_transport.h"

#include "app/core/config_data_manager.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>

namespace Web3 {
namespace {

constexpr char kTag[] = "[WcTransport]";
constexpr char kRelayUrlSetting[] = "web3/wc_relay_url";
constexpr char kDefaultRelayUrl[] = "wss://relay.walletconnect.org";

// Deepest nesting of arrays and objects in a JSON text, strings skipped; stops counting
// past `limit`.
int s_jsonDepth(const QByteArray& text, int limit)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = qMax(deepest, ++depth);
            if (deepest > limit)
                return deepest;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

bool s_isLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress a(host);
    return !a.isNull() && a.isLoopback();
}

}  // namespace

QString WcTransport::configuredRelayUrl()
{
    const QByteArray env = qgetenv("ZYR_WC_RELAY_URL");
    if (!env.isEmpty())
        return QString::fromUtf8(env);
    ConfigDataManger config;
    const QString setting = config.settings ? config.settings->value(QLatin1String(kRelayUrlSetting)).toString()
                                            : QString();
    return setting.isEmpty() ? QString::fromLatin1(kDefaultRelayUrl) : setting;
}

WcTransport::WcTransport(const QString& projectId, QObject* parent)
    : WcTransport(projectId, configuredRelayUrl(), parent)
{
}

WcTransport::WcTransport(const QString& projectId, const QString& relayUrl, QObject* parent)
    : ZyrWsClient(parent), m_projectId(projectId), m_relayUrl(relayUrl)
{
    m_relayKeyPair = WcCrypto::generateEd25519KeyPair();
    ZyrWebSocket::ClientConfig cfg;
    cfg.url = m_relayUrl;
    cfg.pingInterval = 30000;
    cfg.maxReconnectAttempts = 10;
    cfg.reconnectDelay = 1000;
    cfg.maxReconnectDelay = 30000;
    cfg.autoReconnect = true;
    cfg.userAgent = QStringLiteral("Vorteline-Wallet/1.0");
    cfg.verifyPeer = true;
    setConfig(cfg);
    QObject::connect(this, &ZyrWsClient::textMessageReceived, this, &WcTransport::onTextMessage);
    QObject::connect(this, &ZyrWsClient::errorOccurred, this, &WcTransport::error);
    qInfo().noquote() << kTag << "Created with projectId:" << (m_projectId.isEmpty() ? "(none)" : "(set, hidden)");
}

WcTransport::~WcTransport()
{
    disconnect(true);
}

QString WcTransport::clientId() const
{
    return WcCrypto::generateClientId(m_relayKeyPair.publicKey);
}

QUrl WcTransport::buildConnectionUrl(const QString& url)
{
    Q_UNUSED(url);
    const QUrl relay(m_relayUrl, QUrl::StrictMode);
    const QString scheme = relay.scheme();
    if (!(scheme == QLatin1String("wss") || (scheme == QLatin1String("ws") && s_isLoopback(relay.host())))) {
        qCritical().noquote() << kTag << "Relay address refused: it must be wss:// (ws:// only on loopback):"
                              << ZyrWebSocket::zyrWsLoggableUrl(relay);
        return {};
    }
    const QString authenticated = WcCrypto::buildAuthenticatedRelayUrl(m_relayUrl, m_projectId, m_relayKeyPair);
    if (authenticated.isEmpty()) {
        qCritical().noquote() << kTag << "Failed to build authenticated relay URL";
        emit error(QStringLiteral("Authentication failed"));
        return relay;
    }
    qDebug().noquote() << kTag << "Connection URL:" << ZyrWebSocket::zyrWsLoggableUrl(QUrl(authenticated)) + "...";
    return QUrl(authenticated, QUrl::TolerantMode);
}

qint64 WcTransport::generateRequestId()
{
    const qint64 id = QDateTime::currentMSecsSinceEpoch() * 1000 + (m_requestCounter % 1000);
    ++m_requestCounter;
    return id;
}

void WcTransport::sendJsonRpc(const QString& method, const QVariantMap& params, qint64 id)
{
    const QJsonObject msg{{QStringLiteral("id"), id},
                          {QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                          {QStringLiteral("method"), method},
                          {QStringLiteral("params"), QJsonObject::fromVariantMap(params)}};
    sendTextMessage(QString::fromUtf8(QJsonDocument(msg).toJson(QJsonDocument::Compact)));
}

void WcTransport::sendSubscribe(const QString& topic)
{
    if (m_pendingSubscriptions.size() >= kMaxPendingSubscriptions)
        m_pendingSubscriptions.erase(m_pendingSubscriptions.begin());
    const qint64 id = generateRequestId();
    m_pendingSubscriptions.insert(id, topic);
    sendJsonRpc(QStringLiteral("irn_subscribe"), {{QStringLiteral("topic"), topic}}, id);
}

void WcTransport::subscribe(const QString& topic)
{
    if (m_topics.contains(topic)) {
        qDebug().noquote() << kTag << "Already subscribed to:" << topic.left(16);
        return;
    }
    m_topics.insert(topic);
    m_topicOrder.append(topic);
    if (!isConnected())
        return;
    sendSubscribe(topic);
    qDebug().noquote() << kTag << "Subscribing to:" << topic.left(16);
}

void WcTransport::unsubscribe(const QString& topic)
{
    if (!m_topics.remove(topic))
        return;
    m_topicOrder.removeAll(topic);
    if (!isConnected())
        return;
    sendJsonRpc(QStringLiteral("irn_unsubscribe"), {{QStringLiteral("topic"), topic}}, generateRequestId());
    qDebug().noquote() << kTag << "Unsubscribed from:" << topic.left(16);
}

void WcTransport::publish(const QString& topic, const QString& message, int tag)
{
    if (!isConnected()) {
        qWarning().noquote() << kTag << "Cannot publish: not connected";
        return;
    }
    QVariantMap params{{QStringLiteral("topic"), topic},
                       {QStringLiteral("message"), message},
                       {QStringLiteral("ttl"), kPublishTtl},
                       {QStringLiteral("prompt"), true}};
    if (tag > 0)
        params.insert(QStringLiteral("tag"), tag);
    sendJsonRpc(QStringLiteral("irn_publish"), params, generateRequestId());
    qDebug().noquote() << kTag << "Published to:" << topic.left(16) << "size:" << message.size();
}

void WcTransport::onConnectedInternal()
{
    qInfo().noquote() << kTag << "Connected to relay";
    for (const QString& topic : std::as_const(m_topicOrder)) {
        qDebug().noquote() << kTag << "Resubscribing to:" << topic.left(16);
        sendSubscribe(topic);
    }
}

void WcTransport::onDisconnectedInternal()
{
    // Their answers can no longer come; the topics go out again on the next connection.
    m_pendingSubscriptions.clear();
}

void WcTransport::onTextMessage(QString message)
{
    const QByteArray utf8 = message.toUtf8();
    if (s_jsonDepth(utf8, kMaxJsonDepth) > kMaxJsonDepth) {
        qWarning().noquote() << kTag << "Dropped a relay message nested too deeply";
        return;
    }
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &err);
    if (err.error != QJsonParseError::NoError) {
        qWarning().noquote() << kTag << "Invalid JSON:" << err.errorString();
        return;
    }
    if (!doc.isObject()) {
        qWarning().noquote() << kTag << "Dropped a relay message that is not an object";
        return;
    }
    const QJsonObject obj = doc.object();
    const bool hasId = obj.contains(QLatin1String("id"));
    const qint64 id = static_cast<qint64>(obj.value(QLatin1String("id")).toDouble());
    if (hasId && m_pendingSubscriptions.contains(id)) {
        handleSubscription(obj);
        return;
    }
    if (obj.value(QLatin1String("method")).toString() == QLatin1String("irn_subscription")) {
        handlePublish(obj);
        return;
    }
    if (hasId) {
        if (obj.contains(QLatin1String("error"))) {
            const QJsonObject e = obj.value(QLatin1String("error")).toObject();
            qWarning().noquote() << kTag << "Relay error - code:" << e.value(QLatin1String("code")).toInt()
                                 << "message:" << e.value(QLatin1String("message")).toString().left(200);
        } else if (obj.contains(QLatin1String("result"))) {
            qDebug().noquote() << kTag << "Relay acknowledged message";
        }
    }
}

void WcTransport::handleSubscription(const QJsonObject& message)
{
    const qint64 id = static_cast<qint64>(message.value(QLatin1String("id")).toDouble());
    const QString topic = m_pendingSubscriptions.take(id);
    if (message.contains(QLatin1String("result"))) {
        qInfo().noquote() << kTag << "Subscribed to:" << topic.left(16);
        emit topicSubscribed(topic);
    } else if (message.contains(QLatin1String("error"))) {
        const QString text =
            message.value(QLatin1String("error")).toObject().value(QLatin1String("message")).toString().left(200);
        qWarning().noquote() << kTag << "Subscription failed:" << text;
        m_topics.remove(topic);
        m_topicOrder.removeAll(topic);
        emit error(QStringLiteral("Subscription failed: ") + text);
    }
}

void WcTransport::handlePublish(const QJsonObject& message)
{
    // Acknowledge, or the relay delivers it again.
    const QJsonValue deliveryId = message.value(QLatin1String("id"));
    if (deliveryId.isDouble() || deliveryId.isString()) {
        const QJsonObject ack{{QStringLiteral("id"), deliveryId},
                              {QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                              {QStringLiteral("result"), true}};
        sendTextMessage(QString::fromUtf8(QJsonDocument(ack).toJson(QJsonDocument::Compact)));
    }
    const QJsonObject data =
        message.value(QLatin1String("params")).toObject().value(QLatin1String("data")).toObject();
    const QString topic = data.value(QLatin1String("topic")).toString();
    const QString text = data.value(QLatin1String("message")).toString();
    if (topic.isEmpty() || text.isEmpty()) {
        qWarning().noquote() << kTag << "Invalid publish message";
        return;
    }
    // Envelopes carry a fresh nonce, so equal texts on one topic are one message delivered twice.
    const QByteArray fingerprint =
        QCryptographicHash::hash((topic + QLatin1Char('\n') + text).toUtf8(), QCryptographicHash::Sha256);
    if (m_seenDeliveries.contains(fingerprint)) {
        qDebug().noquote() << kTag << "Ignored a repeated delivery on:" << topic.left(16);
        return;
    }
    m_seenDeliveries.insert(fingerprint);
    m_seenOrder.append(fingerprint);
    if (m_seenOrder.size() > kRememberedDeliveries)
        m_seenDeliveries.remove(m_seenOrder.takeFirst());
    qDebug().noquote() << kTag << "Received on:" << topic.left(16) << "size:" << text.size();
    emit messageReceived(topic, text.toUtf8());
}

}  // namespace Web3
