/*
 * Speaks the relay's JSON-RPC over the inherited WebSocket client. Outgoing subscribe requests are
 * remembered by id until their answer arrives; incoming texts are parsed once and then routed as
 * an answer, a delivery or a plain acknowledgement. The held topics outlive a connection while the
 * pending requests do not, so each new connection sends the subscriptions again from the topic
 * list. A delivery passes the topic check, the acknowledgement and the duplicate check, in that
 * order, before it is emitted.
 */
#include "app/web3/walletconnect/zyr_wc_transport.h"

#include "app/core/zyr_thread_checks.h"
#include "app/core/config_data_manager.h"
#include "app/web3/walletconnect/zyr_wc_relay_message.h"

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
// The relay the wallet uses unless the user sets another ("web3/wc_relay_url").
constexpr char kDefaultRelayUrl[] = "wss://relay.vorteline.network";

bool s_isLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress a(host);
    return !a.isNull() && a.isLoopback();
}

// The URL the socket opens. The request line carries the URL's path, and the toolkit sends
// none for an empty one ("GET ?auth=... HTTP/1.1"), which an HTTP server refuses with 400:
// an address without a path is opened at "/". The token's audience stays the address as
// configured.
QUrl s_withRootPath(QUrl url)
{
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    return url;
}

}  // namespace

// The first non-empty source wins, so an empty environment variable or setting falls through to
// the next one.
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
    ZYR_ASSERT_MAIN_THREAD();
}

WcTransport::WcTransport(const QString& projectId, const QString& relayUrl, QObject* parent)
    : ZyrWsClient(parent), m_projectId(projectId), m_relayUrl(relayUrl)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Made once here, so reconnects of this transport sign with the same identity and clientId()
    // stays constant.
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
    // Runs while the members of this class still exist; after this body they are destroyed before
    // the base class is.
    disconnect(true);
}

QString WcTransport::clientId() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return WcCrypto::generateClientId(m_relayKeyPair.publicKey);
}

// Ignores the address passed in and builds from `m_relayUrl`, so the connection stays bound to the
// address given at construction. A refused address gives an empty URL.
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
        return s_withRootPath(relay);
    }
    const QUrl target = s_withRootPath(QUrl(authenticated, QUrl::TolerantMode));
    qDebug().noquote() << kTag << "Connection URL:" << ZyrWebSocket::zyrWsLoggableUrl(target) + "...";
    return target;
}

// Milliseconds times 1000 plus a counter from 0 to 999: at 1700000000123 ms with the counter at 7
// the id is 1700000000123007. That is below 2^53, so it survives the reading of an answer's id as
// a double. The counter keeps up to 1000 ids within one millisecond distinct.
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
    // The map is sorted by id and ids grow with the clock, so begin() is normally the oldest
    // request. Its topic stays held, but a late answer to it no longer emits topicSubscribed().
    if (m_pendingSubscriptions.size() >= kMaxPendingSubscriptions)
        m_pendingSubscriptions.erase(m_pendingSubscriptions.begin());
    const qint64 id = generateRequestId();
    // Recorded before sending, so the answer finds its topic however soon it comes.
    m_pendingSubscriptions.insert(id, topic);
    sendJsonRpc(QStringLiteral("irn_subscribe"), {{QStringLiteral("topic"), topic}}, id);
}

void WcTransport::subscribe(const QString& topic)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_topics.contains(topic)) {
        qDebug().noquote() << kTag << "Already subscribed to:" << topic.left(16);
        return;
    }
    // The set answers lookups and the list keeps the order. Both must hold the same topics, so
    // they change together here, in unsubscribe() and in handleSubscription().
    m_topics.insert(topic);
    m_topicOrder.append(topic);
    // Offline, recording the topic is enough: onConnectedInternal() sends the request later.
    if (!isConnected())
        return;
    sendSubscribe(topic);
    qDebug().noquote() << kTag << "Subscribing to:" << topic.left(16);
}

void WcTransport::unsubscribe(const QString& topic)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_topics.remove(topic))
        return;
    m_topicOrder.removeAll(topic);
    // Offline there is nothing to send, since the next connection subscribes only to what is left
    // in the list.
    if (!isConnected())
        return;
    sendJsonRpc(QStringLiteral("irn_unsubscribe"), {{QStringLiteral("topic"), topic}}, generateRequestId());
    qDebug().noquote() << kTag << "Unsubscribed from:" << topic.left(16);
}

void WcTransport::publish(const QString& topic, const QString& message, int tag)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The message is not queued, so the caller has to publish it again once connected.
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
    // Each topic gets a new request id, since the pending ones were dropped with the old
    // connection. as_const keeps the loop from detaching the list.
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

// Routes one incoming text: an answer to a pending subscribe first, then a delivery, and what is
// left with an id is only logged.
void WcTransport::onTextMessage(QString message)
{
    const WcRelayMessage m = zyrWcReadRelayMessage(message.toUtf8(), kMaxJsonDepth);
    if (!m.dropped.isEmpty()) {
        qWarning().noquote() << kTag << m.dropped;
        return;
    }
    // An id that is not a number reads as 0, which matches no pending request, because generated
    // ids come from the current time.
    if (m.hasId && m_pendingSubscriptions.contains(m.id)) {
        handleSubscription(m);
        return;
    }
    if (m.isDelivery) {
        handlePublish(m);
        return;
    }
    if (m.hasId) {
        if (m.hasError)
            qWarning().noquote() << kTag << "Relay error - code:" << m.errorCode << "message:" << m.errorMessage;
        else if (m.hasResult)
            qDebug().noquote() << kTag << "Relay acknowledged message";
    }
}

void WcTransport::handleSubscription(const WcRelayMessage& message)
{
    // take() also removes the entry, so a second answer with the same id is not handled as a
    // subscription again.
    const QString topic = m_pendingSubscriptions.take(message.id);
    if (message.hasResult) {
        qInfo().noquote() << kTag << "Subscribed to:" << topic.left(16);
        emit topicSubscribed(topic);
    } else if (message.hasError) {
        qWarning().noquote() << kTag << "Subscription failed:" << message.errorMessage;
        // A refused topic is no longer held: later connections do not ask for it and its
        // deliveries are dropped until subscribe() is called again.
        m_topics.remove(topic);
        m_topicOrder.removeAll(topic);
        emit error(QStringLiteral("Subscription failed: ") + message.errorMessage);
    }
}

QHash<QString, QList<QByteArray>> WcTransport::seenDeliveries() const
{
    ZYR_ASSERT_MAIN_THREAD();
    QHash<QString, QList<QByteArray>> out;
    // Exports only the ordered lists; the lookup sets and the use counters are rebuilt by
    // restoreSeenDeliveries().
    for (auto it = m_seen.constBegin(); it != m_seen.constEnd(); ++it)
        out.insert(it.key(), it->order);
    return out;
}

// Feeds the stored entries through the same path as live ones, so the limits apply here too. The
// list must run from oldest to newest, because the front is what gets dropped first.
void WcTransport::restoreSeenDeliveries(const QString& topic, const QList<QByteArray>& fingerprints)
{
    ZYR_ASSERT_MAIN_THREAD();
    for (const QByteArray& f : fingerprints)
        if (!f.isEmpty())
            rememberDelivery(topic, f);
}

bool WcTransport::rememberDelivery(const QString& topic, const QByteArray& fingerprint)
{
    const auto legacy = m_seen.constFind(QString());
    if (legacy != m_seen.constEnd() && legacy->fingerprints.contains(fingerprint))
        return false;
    auto it = m_seen.find(topic);
    if (it == m_seen.end()) {
        // A new topic takes the place of the one longest without a delivery.
        if (m_seen.size() >= kRememberedTopics) {
            // Reached when a 33rd topic arrives. A linear search is enough for at most 32 entries.
            auto oldest = m_seen.begin();
            for (auto o = m_seen.begin(); o != m_seen.end(); ++o)
                if (o->lastUse < oldest->lastUse)
                    oldest = o;
            m_seen.erase(oldest);
        }
        it = m_seen.insert(topic, SeenTopic());
    }
    // Counted before the duplicate test, so a repeated delivery also keeps its topic recent. A
    // counter gives a strict order that does not depend on the system clock.
    it->lastUse = ++m_seenClock;
    if (it->fingerprints.contains(fingerprint))
        return false;
    it->fingerprints.insert(fingerprint);
    it->order.append(fingerprint);
    // The 513th fingerprint pushes out the first, from the list and the set alike, so both
    // describe the same deliveries.
    while (it->order.size() > kRememberedDeliveries)
        it->fingerprints.remove(it->order.takeFirst());
    return true;
}

// Handles one delivery. The line break between topic and text in the fingerprint keeps "ab" with
// "c" apart from "a" with "bc". Fingerprints are stored across restarts, so with another input
// format the stored ones would no longer match.
void WcTransport::handlePublish(const WcRelayMessage& message)
{
    const QString& topic = message.topic;
    const QString& text = message.message;
    // Only deliveries on a topic the wallet holds, with an id of the relay protocol's form,
    // are acknowledged (or the relay delivers them again); nothing else is answered, so a
    // relay cannot make the wallet echo what it sends.
    if (!m_topics.contains(topic)) {
        qWarning().noquote() << kTag << "Delivery on a topic not held; dropped";
        return;
    }
    // Comes before the empty-text and duplicate checks, so those deliveries are acknowledged as
    // well and the relay can stop resending them. The raw id is echoed with its type: a text id
    // goes back as text.
    if (zyrWcIsRelayId(message.rawId)) {
        const QJsonObject ack{{QStringLiteral("id"), message.rawId},
                              {QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                              {QStringLiteral("result"), true}};
        sendTextMessage(QString::fromUtf8(QJsonDocument(ack).toJson(QJsonDocument::Compact)));
    }
    if (text.isEmpty()) {
        qWarning().noquote() << kTag << "Invalid publish message";
        return;
    }
    // Envelopes carry a fresh nonce, so equal texts on one topic are one message delivered twice.
    const QByteArray fingerprint =
        QCryptographicHash::hash((topic + QLatin1Char('\n') + text).toUtf8(), QCryptographicHash::Sha256);
    // Only the topics the wallet listens on reach this point: a relay cannot crowd the record
    // with topics of its own.
    if (!rememberDelivery(topic, fingerprint)) {
        qDebug().noquote() << kTag << "Ignored a repeated delivery on:" << topic.left(16);
        return;
    }
    qDebug().noquote() << kTag << "Received on:" << topic.left(16) << "size:" << text.size();
    // Emitted last, with the fingerprint already recorded, so a receiver that calls
    // seenDeliveries() finds this delivery in it.
    emit messageReceived(topic, text.toUtf8());
}

}  // namespace Web3
