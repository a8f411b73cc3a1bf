// The wallet side of the WalletConnect v2 sign protocol ("walletconnect"): joins a dApp's
// "wc:" pairing link over the relay, turns its session proposal into a proposal the user
// decides, settles one session, hands the dApp's requests to the Web3 request path and
// sends the answers back, and keeps the settled session in "web3/wc_session".
//
// Every message is compact JSON-RPC sealed under its topic's key (WcSession) and carried
// as Base64 text by the relay transport. Tags: 1100 approving answer, 1101 settle, 1108
// answers to the dApp's requests, 1112 delete; a rejection carries no tag.
//
// Rules kept here beyond the bare exchange, because the dApp is outside the system:
// - a request is handed on only while the session is active and not expired, and only
//   for a method the session granted; anything else is answered with an error at once;
// - a proposal or session request whose id was already handled on its topic is ignored
//   (relays redeliver), and so is any delivery seen before; the handled ids are kept as long
//   as a request can be valid (seven days) within kHandledRecordBytes, shared out per topic
//   (when it is full the topic holding the most gives up its oldest), and an id at or below
//   one the record had to let go of on its topic is refused as too old. Pings, events and
//   the other control messages are answered again when sent again and never enter the
//   record. The record and the seen deliveries live in a file of their own (WcRecordFile),
//   saved at most every few seconds off the main thread, so a relay's replay after a
//   restart is not handled again; the settings keep only the session itself. A record an
//   older version kept inside the stored session is taken over once;
// - at most kTopicBurst messages are taken at once on a topic, and kTopicMessagesPerSecond
//   after that; the rest are dropped, and the user is told once per topic;
// - a "wc_sessionRequest" whose "expiryTimestamp" has passed is refused (code 8000), and so
//   is a proposal whose own expiry has passed (at arrival or at approval);
// - a request for a chain the session does not hold is refused (code 5100);
// - a pairing link whose topic is the session's or a pairing's already joined is refused:
//   the relay sees every topic, and such a link would swap the key of a live conversation;
//   a proposal is taken only on a pairing topic;
// - "wc_sessionPing" is answered true, "wc_sessionEvent" acknowledged, and
//   "wc_sessionExtend"/"wc_sessionUpdate" refused (only the wallet controls the session);
// - approving grants the named wallets, or the wallet list when the approval names none,
//   that have an address on a requested network; with none the proposal is refused to the
//   dApp at once and `error` says why; the session's wallets are exactly the granted ones;
//   network names that cannot form a chain id are left out, logged;
// - the session holds only the networks the proposal asked for (required or optional) that
//   the wallet offers, and the popup names them and the wallets it grants; a proposal asking
//   for none of them is refused at once (code 5100) and the user told why;
// - a pairing that times out before the relay confirmed its topic is reported as the
//   relay's fault, otherwise as the dApp's;
// - a new approval ends a live session first (delete to its dApp, sessionClosed);
// - no log line shows the project identifier, any part of a pairing link's query, more
//   than 16 characters of a topic or 50 of a link.
// Main thread only; no locks.
#pragma once

#include "app/web3/zyr_web3_protocol.h"
#include "app/core/zyr_thread_checks.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>

class QTimer;

namespace Web3 {

class WcRecordFile;
class WcSession;
class WcTransport;

class WcProtocol : public IWeb3Protocol {
    Q_OBJECT
public:
    struct Proposal {
        qint64 id = 0;
        QString pairingTopic;
        QString proposerPublicKey;
        QString name;
        QString description;
        QString url;
        QStringList icons;
        // The networks it asks for in the "vorteline" namespace (required or optional).
        QStringList requestedNetworks;
        // The networks its required namespaces name in the "vorteline" namespace: every one
        // is offered, or the proposal is refused.
        QStringList requiredNetworks;
        // What its popup showed: the networks it asked for that the wallet offers, and the
        // wallets with an address on one of them. The approval grants no more.
        QStringList grantedNetworks;
        QStringList shownWallets;
        // Its "expiryTimestamp" (seconds since the epoch), 0 when it gave none.
        qint64 expiry = 0;
    };

    static constexpr int kPairingTimeoutMs = 10000;
    static constexpr int kExpiryCheckMs = 3600000;
    static constexpr qint64 kSessionLifetimeSecs = 7 * 24 * 3600;
    static constexpr int kMaxProposals = 16;
    static constexpr int kTopicBurst = 50;
    static constexpr int kTopicMessagesPerSecond = 20;
    // The handled-request record: ids are kept as long as a request can be valid (a dApp may
    // give its request up to seven days), in at most kHandledRecordBytes.
    static constexpr qint64 kHandledKeepSecs = 7 * 24 * 3600;
    static constexpr qsizetype kHandledRecordBytes = 256 * 1024;

    explicit WcProtocol(const QString& projectId, QObject* parent = nullptr);
    WcProtocol(const QVariantMap& config, QObject* parent = nullptr);
    // With an explicit relay address (tests, configuration).
    WcProtocol(const QVariantMap& config, const QString& relayUrl, QObject* parent);
    ~WcProtocol() override;

    QString protocolId() const override { ZYR_ASSERT_MAIN_THREAD(); return QStringLiteral("walletconnect"); }
    QString protocolName() const override { ZYR_ASSERT_MAIN_THREAD(); return QStringLiteral("WalletConnect"); }
    void start() override;
    void stop() override;
    bool isRunning() const override;
    bool hasRelayConnection() const override { ZYR_ASSERT_MAIN_THREAD(); return true; }
    bool supportsMultipleSessions() const override { ZYR_ASSERT_MAIN_THREAD(); return false; }
    void setAvailableWallets(const QStringList& wallets) override;

    void sendResponse(const QString& sessionId, const QString& requestId, const QJsonValue& result) override;
    void sendError(const QString& sessionId, const QString& requestId, int code, const QString& message) override;
    QList<IWeb3Session*> activeSessions() const override;
    IWeb3Session* findSession(const QString& sessionId) const override;
    void disconnectSession(const QString& sessionId) override;
    IWeb3Session* anonymousSession() override;

    bool canInitiatePairing() const override { ZYR_ASSERT_MAIN_THREAD(); return true; }
    bool initiatePairing(const QString& uri) override;
    QVariantList pendingProposals() const override;
    void approveProposal(const QString& proposalId, const QVariantMap& params) override;
    void rejectProposal(const QString& proposalId, const QString& reason) override;

    // For tests and the screens: the one session and the transport, borrowed.
    WcSession* session() const { ZYR_ASSERT_MAIN_THREAD(); return m_session; }
    WcTransport* transport() const { ZYR_ASSERT_MAIN_THREAD(); return m_transport; }
    // The file of the replay record (borrowed); its path is the data folder's
    // "walletconnect-record.json" unless the configuration names "recordPath".
    WcRecordFile* recordFile() const { ZYR_ASSERT_MAIN_THREAD(); return m_recordFile; }
    // How many messages `topic` may send now before the rest are dropped (its share).
    int availableMessages(const QString& topic) const;
    // "vorteline:<network>:<address>"
    QString buildCaip10Account(const QString& network, const QString& address) const;
    // The requests whose expiry has passed while they wait for their answer: each is answered
    // "Request expired" and withdrawn (requestAbandoned). Run at the nearest expiry; public
    // for tests, which step the clock.
    void checkRequestExpiries();

private slots:
    void onTransportConnected();
    void onTransportDisconnected();
    void onTransportError(QString error);
    void onTransportTopicSubscribed(QString topic);
    void onTransportMessage(QString topic, QByteArray encryptedData);
    void onSessionExpiryCheck();
    void onPairingTimeout();

private:
    void init(const QString& relayUrl);
    void loadSession();
    // Takes the record from the file, or once from a stored session of an older version;
    // true when it came from `legacy`.
    bool loadRecord(const QJsonObject& legacy);
    void takeRecord(const QJsonObject& record, bool legacy);
    // The function that makes the record file's bytes from copies of the record.
    std::function<QByteArray()> recordSnapshot() const;
    // False (and the message is dropped) when the topic used up its share of messages.
    bool takeMessage(const QString& topic);
    void saveSession();
    void clearSession();
    enum class Handled { New, Repeated, TooOld };
    // Remembers a request as handled; Repeated when it was handled before, TooOld when its id
    // is at or below one the record let go of on that topic.
    Handled rememberRequest(const QString& topic, qint64 id, qint64 handledAt);
    void publishMessage(const QString& topic, const QJsonObject& message, int tag);
    void processMessage(const QString& topic, const QJsonObject& message);
    // Refuses the proposal to its dApp (5100, the chains named) and tells the user.
    void refuseUnmetChains(const Proposal& p, const QStringList& unmet);
    void handleSessionPropose(const QString& topic, qint64 id, const QJsonObject& params);
    void sendProposeResponse(qint64 id, const QString& topic);
    void handleSessionRequest(qint64 id, const QJsonObject& params);
    void handleSessionDelete(const QString& topic, qint64 id, const QJsonObject& params);
    void handleSessionSettleAck(qint64 id);
    void sendSessionSettle(const QString& topic);
    // Answers to the dApp's requests carry tag 1108; an answer to a proposal none.
    static constexpr int kAnswerTag = 1108;
    void answer(const QString& topic, qint64 id, const QJsonObject& member, int tag = kAnswerTag);
    // The granted namespace for these wallets on these networks.
    void buildSessionNamespaces(const QList<QString>& wallets, const QStringList& networks);
    // The networks a proposal may be granted: those it asked for that the wallet offers and
    // that can form a chain id, in the wallet's order.
    QStringList grantableNetworks(const Proposal& proposal) const;
    // The wallets an approval grants: of `named`, or of the wallet list when it names none,
    // those with an address on one of `networks`.
    QStringList grantableWallets(const QStringList& networks, const QStringList& named) const;
    // Ends the settled session: the delete goes to the dApp when `notifyPeer`.
    void endSession(const QString& reason, bool notifyPeer, bool unsubscribe);

    QString m_projectId;
    WcTransport* m_transport = nullptr;
    WcSession* m_session = nullptr;
    WcSession* m_anonymousSession = nullptr;
    QMap<qint64, Proposal> m_proposals;
    QStringList m_walletList;
    QTimer* m_expiryTimer = nullptr;
    QTimer* m_requestExpiryTimer = nullptr;
    QMap<QString, qint64> m_requestExpiries;  // unanswered requests with an expiry, by id
    void armRequestExpiry();
    QTimer* m_pairingTimer = nullptr;
    QString m_pendingPairingTopic;
    // The pending pairing topic once the relay confirmed its subscription on this connection.
    QString m_confirmedPairingTopic;
    struct HandledEntry {
        qint64 id = 0;
        qint64 at = 0;
    };
    // Per topic, its handled ids in the order they came, and the bytes they count.
    struct HandledTopic {
        QList<HandledEntry> order;
        qsizetype bytes = 0;
    };
    void forgetOldestHandled(const QString& topic);
    QSet<QString> m_handledRequests;
    QHash<QString, HandledTopic> m_handled;
    qsizetype m_handledBytes = 0;
    // Per topic, the highest id the record let go of.
    QHash<QString, qint64> m_handledFloor;
    WcRecordFile* m_recordFile = nullptr;
    // The stored session still holds an older version's record (the file could not take it).
    bool m_legacyRecordInSettings = false;
    QJsonObject m_legacyRecord;
    // Per topic, the messages it may still send now, refilled over time.
    struct TopicShare {
        double tokens = kTopicBurst;
        qint64 refilledMs = 0;
        bool told = false;
    };
    QHash<QString, TopicShare> m_topicShares;
    // The pairing topics whose pile of proposals the user was told of.
    QSet<QString> m_toldProposalFloods;
};

}  // namespace Web3
