// The wallet's client of a WalletConnect v2 relay: a WebSocket client bound to the relay
// address that opens it with an authenticated URL (a fresh Ed25519 identity per transport),
// speaks the relay JSON-RPC ("irn_subscribe", "irn_publish", "irn_unsubscribe" out,
// "irn_subscription" in), keeps the set of topics the wallet listens on and subscribes all
// of them again on every completed connection, before receivers of connected() run.
//
// It moves message texts by topic and knows nothing of keys or envelopes.
//
// Bounds and safety kept here, because the relay is outside the system:
// - a text that is not JSON, not an object or nested deeper than kMaxJsonDepth is dropped
//   with one log line (the socket already refuses messages over 1 MiB);
// - pending subscriptions are bounded (kMaxPendingSubscriptions) and dropped when the
//   connection ends: the topics are subscribed again on the next connection;
// - every delivery is acknowledged ("result": true) and a delivery seen before (the relay
//   redelivers unacknowledged messages after a reconnect) is not emitted twice; the last
//   kRememberedDeliveries fingerprints are kept per topic, for at most kRememberedTopics
//   topics (the one longest without a delivery goes first), so one topic's messages never
//   push out another's;
// - the project identifier never reaches the log, topics at most 16 characters, URLs 80;
// - the relay address must be "wss://", or "ws://" on a loopback host (tests);
// - an address without a path is opened at "/" (an HTTP server refuses a request line
//   without one), while the token's audience stays the address exactly as configured.
// Main thread only; no locks of its own.
#pragma once

#include "app/web3/walletconnect/zyr_wc_crypto.h"
#include "app/core/zyr_thread_checks.h"
#include "app/web3/walletconnect/zyr_ws_client.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariantMap>

namespace Web3 {

struct WcRelayMessage;

class WcTransport : public ZyrWebSocket::ZyrWsClient {
    Q_OBJECT
public:
    static constexpr int kMaxPendingSubscriptions = 256;
    static constexpr int kMaxJsonDepth = 32;
    static constexpr int kRememberedDeliveries = 512;
    static constexpr int kRememberedTopics = 32;
    static constexpr int kPublishTtl = 86400;

    // The relay address: $ZYR_WC_RELAY_URL, else the setting "web3/wc_relay_url", else the
    // public relay.
    static QString configuredRelayUrl();

    WcTransport(const QString& projectId, QObject* parent = nullptr);
    // With an explicit relay address (tests, configuration).
    WcTransport(const QString& projectId, const QString& relayUrl, QObject* parent);
    ~WcTransport() override;

    QString relayUrl() const { ZYR_ASSERT_MAIN_THREAD(); return m_relayUrl; }
    void subscribe(const QString& topic);
    void unsubscribe(const QString& topic);
    void publish(const QString& topic, const QString& message, int tag);
    bool isSubscribed(const QString& topic) const { ZYR_ASSERT_MAIN_THREAD(); return m_topics.contains(topic); }
    // The fingerprints of the deliveries remembered, by topic, oldest first, and their restore
    // (the protocol keeps them in its record, so a restart still knows them). Fingerprints an
    // older version kept without their topic are restored under the empty topic and count
    // for every topic.
    QHash<QString, QList<QByteArray>> seenDeliveries() const;
    void restoreSeenDeliveries(const QString& topic, const QList<QByteArray>& fingerprints);
    // The relay's client id (hex SHA-256 of the Ed25519 public key); not secret.
    QString clientId() const;

signals:
    void topicSubscribed(QString topic);
    void messageReceived(QString topic, QByteArray message);
    void error(QString error);

protected:
    QUrl buildConnectionUrl(const QString& url) override;
    void onConnectedInternal() override;
    void onDisconnectedInternal() override;

private slots:
    void onTextMessage(QString message);

private:
    void sendJsonRpc(const QString& method, const QVariantMap& params, qint64 id);
    qint64 generateRequestId();
    void sendSubscribe(const QString& topic);
    void handleSubscription(const WcRelayMessage& message);
    void handlePublish(const WcRelayMessage& message);

    QString m_projectId;
    QString m_relayUrl;
    WcCrypto::Ed25519KeyPair m_relayKeyPair;
    QSet<QString> m_topics;
    // In the order they were first subscribed, so resubscription order is stable.
    QList<QString> m_topicOrder;
    QMap<qint64, QString> m_pendingSubscriptions;
    qint32 m_requestCounter = 0;
    struct SeenTopic {
        QSet<QByteArray> fingerprints;
        QList<QByteArray> order;
        quint64 lastUse = 0;
    };
    // Records a fingerprint under its topic; false when that topic (or the empty one) has it.
    bool rememberDelivery(const QString& topic, const QByteArray& fingerprint);
    QHash<QString, SeenTopic> m_seen;
    quint64 m_seenClock = 0;
};

}  // namespace Web3
