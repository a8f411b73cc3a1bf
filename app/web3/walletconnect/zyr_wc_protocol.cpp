/*
 * Runs the wallet's side of WalletConnect: a link becomes a pairing, a proposal on it waits for
 * the user, and approval turns it into the one session whose requests are checked and handed on by
 * signal. Relay messages pass a key check, a rate share, decryption and JSON parsing before
 * processMessage dispatches them by method. Proposals and session requests are also entered in a
 * record of handled ids, flushed to its file before an answer is published, so that a replay is
 * recognised after a restart. start() loads the stored session before it connects, because the
 * connection handler subscribes that session's topic.
 */
#include "app/web3/walletconnect/zyr_wc_protocol.h"

#include "app/core/zyr_clock_now.h"

#include "app/core/zyr_json_parses.h"
#include "app/core/zyr_thread_checks.h"
#include "app/core/config_data_manager.h"
#include "app/core/zyr_display_text.h"
#include "app/core/zyr_paths.h"
#include "app/core/zyr_private_files.h"
#include "app/web3/walletconnect/zyr_wc_pairing_link.h"
#include "app/web3/walletconnect/zyr_wc_record_file.h"
#include "app/web3/walletconnect/zyr_wc_session.h"
#include "app/web3/walletconnect/zyr_wc_transport.h"
#include "app/web3/zyr_web3_method.h"
#include "app/web3/zyr_web3_protocol_factory.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace Web3 {
namespace {

constexpr char kTag[] = "[WcProtocol]";
// Prefix of the chains ("vorteline:<network>") and accounts ("vorteline:<network>:<address>") this
// wallet grants, and the one namespace a session is built with.
constexpr char kNamespace[] = "vorteline";
// Tags handed to the transport with a published message: approval response, settlement and session
// delete. Refusals of proposals are published with tag 0.
constexpr int kTagApprove = 1100;
constexpr int kTagSettle = 1101;
constexpr int kTagDelete = 1112;
// Codes the dApp libraries know.
constexpr int kCodeUserRejected = 4001;
constexpr int kCodeUserDisconnected = 6000;
constexpr int kCodeUnauthorized = 3003;
constexpr int kCodeUnsupportedMethod = 5101;
constexpr int kCodeSessionInactive = 5300;
constexpr int kCodeRequestExpired = 8000;
constexpr int kCodeUnsupportedChains = 5100;
// Added to the text size of each handled id, so that the bound on the record also counts what an
// entry costs beyond its characters.
constexpr qsizetype kHandledEntryOverhead = 48;
// The record file's format, in "version"; a record of a newer one is kept once as found
// ("<name>.format-<N>") before this version writes over it.
constexpr int kRecordVersion = 1;

// Estimated memory of one handled id: its "<topic>#<id>" text at two bytes a character plus the
// fixed overhead. A 64-character topic with a 16-digit id gives (64 + 1 + 16) * 2 + 48 = 210.
// rememberRequest adds this figure and forgetOldestHandled subtracts it, so it must depend on
// nothing but topic and id, or the totals would drift.
qsizetype s_entryBytes(const QString& topic, qint64 id)
{
    return (topic.size() + 1 + QString::number(id).size()) * 2 + kHandledEntryOverhead;
}

qint64 s_steadyMs()
{
    return ZyrClock::steadyMs();
}

// Initialising this constant registers the "walletconnect" creator with the factory, so no other
// code has to name WcProtocol to make one. The new object belongs to the parent passed in.
const bool s_registered = [] {
    Web3ProtocolFactory::instance().registerProtocol(
        QStringLiteral("walletconnect"),
        [](const QVariantMap& config, QObject* parent) -> IWeb3Protocol* { return new WcProtocol(config, parent); });
    return true;
}();

// A stored empty text counts as not set: it yields the fallback, as does a config without a
// settings object.
QString s_setting(const char* key, const QString& fallback)
{
    ConfigDataManger config;
    const QString v = config.settings ? config.settings->value(QLatin1String(key)).toString() : QString();
    return v.isEmpty() ? fallback : v;
}

// Reads a JSON-RPC id given as a number or as decimal text. Whatever cannot be read (absent, null,
// "12ab", out of range) becomes 0, so the callers see such messages as having id 0.
qint64 s_id(const QJsonValue& v)
{
    if (v.isDouble()) {
        // JSON-RPC ids of dApps stay far below 2^63; a larger number reads as 0.
        const double d = v.toDouble();
        // The range test comes before the cast because converting a double that does not fit into
        // qint64 is undefined behaviour. A fraction is cut off: 7.9 gives 7.
        return (d > -9.2e18 && d < 9.2e18) ? static_cast<qint64>(d) : 0;
    }
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok, 10);
        return ok ? n : 0;
    }
    return 0;
}

// Whole seconds since the epoch, as a number or decimal text; anything else is 0.
qint64 s_seconds(const QJsonValue& v)
{
    // toLongLong returns 0 for text that is not a whole number, such as "1700000000.5". Negative
    // text comes back negative; the callers test for a value above 0, so it counts as absent
    // there.
    if (v.isString())
        return v.toString().toLongLong();
    // Numbers are cut to whole seconds: 1700000000.9 gives 1700000000. Zero, negative and huge
    // values, and values that are no number at all, give 0.
    const double d = v.toDouble();
    return (d > 0 && d < 9.2e15) ? static_cast<qint64>(d) : 0;
}

// Reads an id back from the decimal text used in signals, in popups and in the record file;
// unreadable text gives 0.
qint64 s_idText(const QString& text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok, 10);
    return ok ? n : 0;
}

// A value that is no array gives an empty list. An element that is no string gives an empty text,
// so positions are kept.
QStringList s_strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& e : v.toArray())
        out << e.toString();
    return out;
}

// A network name usable as a CAIP-2 chain reference: no separator, no blank, not empty.
bool s_validChainReference(const QString& name)
{
    // The name is placed between colons in chain and account texts, so a ":" inside it would shift
    // the parts the dApp reads. Letters and digits are judged by Unicode, not by ASCII alone.
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char('.')))
            return false;
    return true;
}

// The networks a proposal asks for in the "vorteline" namespace: the "chains" of that
// namespace and namespace keys of the form "vorteline:<network>", from its required and
// optional namespaces, each once, at most kMaxRequestedNetworks (the dApp is outside).
QStringList s_requestedNetworks(const QJsonObject& params)
{
    constexpr int kMaxRequestedNetworks = 64;
    const QString prefix = QLatin1String(kNamespace) + QLatin1Char(':');
    QStringList out;
    const auto add = [&](const QString& chain) {
        // "vorteline:Dunmoor" is stored as "Dunmoor"; a chain of another namespace, such as
        // "eip155:1", fails the prefix test and is left out here. s_requiredChains is what still
        // reports such a chain when it is required.
        if (chain.startsWith(prefix) && out.size() < kMaxRequestedNetworks && !out.contains(chain.mid(prefix.size())))
            out << chain.mid(prefix.size());
    };
    // Required namespaces are read first, so when the list reaches its limit it is the optional
    // networks that are left out.
    for (const char* member : {"requiredNamespaces", "optionalNamespaces"}) {
        const QJsonObject namespaces = params.value(QLatin1String(member)).toObject();
        for (auto it = namespaces.constBegin(); it != namespaces.constEnd(); ++it) {
            // The plain namespace key lists its networks in "chains". Any other key is itself
            // tried as a chain, which picks up "vorteline:<network>" keys and passes over foreign
            // namespaces.
            if (it.key() == QLatin1String(kNamespace)) {
                for (const QJsonValue& chain : it.value().toObject().value(QLatin1String("chains")).toArray())
                    add(chain.toString());
            } else {
                add(it.key());
            }
        }
    }
    return out;
}

// The chains a proposal's required namespaces name, as CAIP-2 texts: the "chains" of each
// namespace, or the namespace key itself when it names one chain ("vorteline:Dunmoor") or
// none (a namespace of another kind without chains is a requirement still). The "vorteline"
// namespace without chains names none. Each once, at most kMaxRequired (the dApp is outside).
QStringList s_requiredChains(const QJsonObject& params)
{
    constexpr int kMaxRequired = 64;
    QStringList out;
    const auto add = [&out](const QString& chain) {
        if (!chain.isEmpty() && out.size() < kMaxRequired && !out.contains(chain))
            out << chain;
    };
    const QJsonObject required = params.value(QLatin1String("requiredNamespaces")).toObject();
    for (auto it = required.constBegin(); it != required.constEnd(); ++it) {
        const QJsonArray chains = it.value().toObject().value(QLatin1String("chains")).toArray();
        // The key "eip155" with chains ["eip155:1"] yields only "eip155:1"; without chains it
        // yields "eip155", which the wallet cannot meet, so the requirement is not lost. The key
        // "vorteline:Dunmoor" yields itself, plus its chains if it has any.
        if (it.key().contains(QLatin1Char(':')) || (chains.isEmpty() && it.key() != QLatin1String(kNamespace)))
            add(it.key());
        // An entry that is no text, or an empty one, becomes "?". add() would skip an empty text,
        // and a malformed requirement would then pass as no requirement; "?" matches no network
        // and leads to a refusal.
        for (const QJsonValue& chain : chains)
            add(chain.toString().isEmpty() ? QStringLiteral("?") : chain.toString());
    }
    return out;
}

}  // namespace

WcProtocol::WcProtocol(const QString& projectId, QObject* parent) : IWeb3Protocol(parent), m_projectId(projectId)
{
    ZYR_ASSERT_MAIN_THREAD();
    (void)s_registered;
    // m_config is still empty at this point, so init uses the default path for the record file;
    // the project id goes into the map afterwards.
    init(WcTransport::configuredRelayUrl());
    m_config.insert(QStringLiteral("projectId"), projectId);
}

WcProtocol::WcProtocol(const QVariantMap& config, QObject* parent)
    : WcProtocol(config, WcTransport::configuredRelayUrl(), parent)
{
    ZYR_ASSERT_MAIN_THREAD();
}

WcProtocol::WcProtocol(const QVariantMap& config, const QString& relayUrl, QObject* parent)
    : IWeb3Protocol(parent), m_projectId(config.value(QStringLiteral("projectId")).toString())
{
    ZYR_ASSERT_MAIN_THREAD();
    // Must precede init, which looks up "recordPath" in m_config.
    m_config = config;
    init(relayUrl);
    // An absent key leaves the member as it was, while a key that is present replaces it even with
    // an empty list. Without networks every proposal is refused, since nothing can be granted.
    if (config.contains(QStringLiteral("wallets")))
        m_walletList = config.value(QStringLiteral("wallets")).toStringList();
    if (config.contains(QStringLiteral("networks")))
        m_availableNetworks = config.value(QStringLiteral("networks")).toStringList();
}

// Shared by the constructors: creates the session with a fresh key pair, the transport, three
// timers and the record file, all children of this object. Nothing connects yet and no stored
// session is read; both wait for start().
void WcProtocol::init(const QString& relayUrl)
{
    m_session = new WcSession(this);
    m_session->generateKeyPair();
    m_transport = new WcTransport(m_projectId, relayUrl, this);
    connect(m_transport, &ZyrWebSocket::ZyrWsClient::connected, this, &WcProtocol::onTransportConnected);
    connect(m_transport, &ZyrWebSocket::ZyrWsClient::disconnected, this, &WcProtocol::onTransportDisconnected);
    connect(m_transport, &WcTransport::error, this, &WcProtocol::onTransportError);
    connect(m_transport, &WcTransport::topicSubscribed, this, &WcProtocol::onTransportTopicSubscribed);
    connect(m_transport, &WcTransport::messageReceived, this, &WcProtocol::onTransportMessage);
    m_expiryTimer = new QTimer(this);
    connect(m_expiryTimer, &QTimer::timeout, this, &WcProtocol::onSessionExpiryCheck);
    // Repeats for the object's whole life, unlike the next two timers, which are single shots
    // armed when a request carries an expiry or a pairing begins.
    m_expiryTimer->start(kExpiryCheckMs);
    m_requestExpiryTimer = new QTimer(this);
    m_requestExpiryTimer->setSingleShot(true);
    connect(m_requestExpiryTimer, &QTimer::timeout, this, &WcProtocol::checkRequestExpiries);
    m_pairingTimer = new QTimer(this);
    m_pairingTimer->setSingleShot(true);
    connect(m_pairingTimer, &QTimer::timeout, this, &WcProtocol::onPairingTimeout);
    QString recordPath = m_config.value(QStringLiteral("recordPath")).toString();
    if (recordPath.isEmpty())
        recordPath = Zyr::WalletDefines::WalletStorage::DATA_PATH + QStringLiteral("/walletconnect-record.json");
    // The callback gathers the record's contents when the file wants to save. It reads m_transport
    // and the handled-request members, so the transport has to exist before the record file does.
    m_recordFile = new WcRecordFile(recordPath, [this] { return recordSnapshot(); }, this);
    qInfo().noquote() << kTag << "Created with projectId:" << (m_projectId.isEmpty() ? "(none)" : "(set, hidden)");
}

// Left to QObject's clean-up of children, the record file would be deleted only after the members
// of this class are gone, and its snapshot would read destroyed hashes. The transport, which the
// snapshot also asks, is still alive here because children are deleted later.
WcProtocol::~WcProtocol()
{
    stop();
    // The record's last save reads this object's members: it runs while they still exist.
    delete m_recordFile;
    m_recordFile = nullptr;
}

void WcProtocol::start()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_transport->isConnected())
        return;
    // Loaded before connecting, so that onTransportConnected finds the session topic to subscribe
    // and replayed messages meet the restored record.
    loadSession();
    m_transport->connect(QString());
    qInfo().noquote() << kTag << "Starting...";
}

// Only closes the relay connection. The session and its stored copy stay, and the dApp is not
// told; ending the session is the task of disconnectSession.
void WcProtocol::stop()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_transport->disconnect(true);
    qInfo().noquote() << kTag << "Stopped";
}

bool WcProtocol::isRunning() const
{
    ZYR_ASSERT_MAIN_THREAD();
    // True only while the relay connection stands: a transport that is waiting to retry counts as
    // not running, even if a session exists.
    return m_transport && m_transport->isConnected();
}

void WcProtocol::setAvailableWallets(const QStringList& wallets)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Waiting proposals keep the wallets they were shown with. If the user names none, the
    // approval grants only wallets that are in both the new list and the shown one.
    m_walletList = wallets;
    IWeb3Protocol::setAvailableWallets(wallets);
}

// ---------------------------------------------------------------- transport

void WcProtocol::onTransportConnected()
{
    qInfo().noquote() << kTag << "Relay connected";
    // An empty topic means there is no session. The topic of a pairing is subscribed by
    // initiatePairing, not here.
    if (!m_session->topic.isEmpty())
        m_transport->subscribe(m_session->topic);
    emit relayStatusChanged();
    emit statusChanged();
}

void WcProtocol::onTransportDisconnected()
{
    qInfo().noquote() << kTag << "Relay disconnected";
    // The next connection subscribes the topics again; only its confirmation counts.
    m_confirmedPairingTopic.clear();
    emit relayStatusChanged();
    emit statusChanged();
}

void WcProtocol::onTransportError(QString errorText)
{
    qWarning().noquote() << kTag << "Transport error:" << errorText;
    emit error(errorText);
}

void WcProtocol::onTransportTopicSubscribed(QString topic)
{
    qInfo().noquote() << kTag << "Subscribed to:" << topic.left(16);
    // Remembers that the relay confirmed the pairing being waited for. Nothing else depends on it
    // than the message of onPairingTimeout, which uses it to tell a silent dApp from an
    // unreachable relay.
    if (!m_pendingPairingTopic.isEmpty() && topic == m_pendingPairingTopic)
        m_confirmedPairingTopic = topic;
}

void WcProtocol::publishMessage(const QString& topic, const QJsonObject& message, int tag)
{
    // A request that reached the user or ran a method is on disk before anything is answered:
    // a restart must not hand the relay's replay of it on again.
    if (m_recordFile->pending())
        m_recordFile->flush();
    // The message is sealed with the key m_session holds for this topic, so it must be sent before
    // that key is dropped; endSession and handleSessionDelete keep to this order. The relay
    // carries the envelope as base64 text.
    const QByteArray envelope = m_session->encrypt(topic, QJsonDocument(message).toJson(QJsonDocument::Compact));
    m_transport->publish(topic, QString::fromLatin1(envelope.toBase64()), tag);
}

// Tells how many messages the topic could take right now, with the same refill formula as
// takeMessage but without storing anything. A topic that has no share yet has the full burst.
int WcProtocol::availableMessages(const QString& topic) const
{
    ZYR_ASSERT_MAIN_THREAD();
    const auto it = m_topicShares.constFind(topic);
    if (it == m_topicShares.constEnd())
        return kTopicBurst;
    // Tokens grow with elapsed time: from 0 tokens, 500 ms bring half of kTopicMessagesPerSecond.
    // The cast cuts fractions off, so 0.9 tokens read as 0, in line with takeMessage, which needs
    // a whole one.
    const double tokens = it->tokens + double(s_steadyMs() - it->refilledMs) * kTopicMessagesPerSecond / 1000.0;
    return int(qMin<double>(kTopicBurst, tokens));
}

// A token bucket for each topic: time refills it at kTopicMessagesPerSecond up to kTopicBurst, and
// each accepted message costs one token. Returns false when the message is to be dropped.
bool WcProtocol::takeMessage(const QString& topic)
{
    const qint64 now = s_steadyMs();
    TopicShare& share = m_topicShares[topic];
    // A new share has no refill time yet. Left at 0, the whole reading of the steady clock would
    // count as elapsed time.
    if (share.refilledMs == 0)
        share.refilledMs = now;
    // Fractions are kept in `tokens`, so messages that come faster than one token refills still
    // add up to the right rate. The cap keeps a long quiet spell from saving up more than one
    // burst.
    share.tokens = qMin<double>(kTopicBurst, share.tokens + double(now - share.refilledMs) * kTopicMessagesPerSecond / 1000.0);
    share.refilledMs = now;
    if (share.tokens >= 1.0) {
        share.tokens -= 1.0;
        return true;
    }
    // Only the first drop on a topic is logged and shown to the user. Further drops are silent, or
    // the flood of messages would become a flood of notices.
    if (!share.told) {
        share.told = true;
        const bool sessionTopic = topic == m_session->topic;
        qWarning().noquote() << kTag << "Messages over the share of" << (sessionTopic ? "the session" : "a pairing")
                             << "dropped on:" << topic.left(16);
        // The dApp chooses its own name, so it is reduced to a display line of at most 64 before
        // it enters the notice. A pairing has no settled peer, hence the second wording without a
        // name.
        const QString name = Zyr::displayLine(m_session->peer.name, 64);
        emit notice(sessionTopic && !name.isEmpty()
                       ? QCoreApplication::translate("Web3::WcProtocol",
                                                     "The dApp \u201c%1\u201d sends more than %2 messages a second "
                                                     "through WalletConnect; the wallet ignores the rest. Disconnect "
                                                     "it if this goes on.")
                             .arg(name)
                             .arg(kTopicMessagesPerSecond)
                       : QCoreApplication::translate("Web3::WcProtocol",
                                                     "A dApp whose WalletConnect link was pasted sends more than %1 "
                                                     "messages a second; the wallet ignores the rest.")
                             .arg(kTopicMessagesPerSecond));
    }
    return false;
}

void WcProtocol::onTransportMessage(QString topic, QByteArray encryptedData)
{
    // Only the topics the wallet holds a key for carry messages; the share bounds each.
    if (topic.isEmpty() || (topic != m_session->topic && !m_session->isPairingTopic(topic))) {
        qWarning().noquote() << kTag << "Message on a topic without a key dropped:" << topic.left(16);
        return;
    }
    // The share is charged after the key check, so unknown topics create no entries in
    // m_topicShares, and before decryption, so undecryptable messages use up the sender's share
    // too.
    if (!takeMessage(topic))
        return;
    const QByteArray plain = m_session->decrypt(topic, QByteArray::fromBase64(encryptedData));
    // An empty result stands for a failed decryption; a message that really was empty would be no
    // JSON object either.
    if (plain.isEmpty()) {
        qWarning().noquote() << kTag << "Decryption failed for topic:" << topic.left(16);
        return;
    }
    QJsonParseError err;
    const QJsonDocument doc = Zyr::JsonParses::fromQtJson(plain, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning().noquote() << kTag << "Invalid JSON message";
        return;
    }
    processMessage(topic, doc.object());
}

// Dispatches one decrypted message by its method. Unknown methods are dropped without an answer,
// and so are error responses, which have neither a method nor a "result".
void WcProtocol::processMessage(const QString& topic, const QJsonObject& message)
{
    const QString method = message.value(QLatin1String("method")).toString();
    qDebug().noquote() << kTag << "Message:" << method;
    const qint64 id = s_id(message.value(QLatin1String("id")));
    const QJsonObject params = message.value(QLatin1String("params")).toObject();

    // A proposal or a session request seen before on its topic is a redelivery: never prompt
    // or run twice. The control messages stay out of the record: sent again, they are only
    // answered again.
    const bool recorded = (method == QLatin1String("wc_sessionPropose") && m_session->isPairingTopic(topic)) ||
                          (method == QLatin1String("wc_sessionRequest") && topic == m_session->topic &&
                           !topic.isEmpty());
    if (recorded) {
        // The id is recorded before the request is looked at further, so a request that is refused
        // below is not judged a second time when it is delivered again.
        const Handled handled = rememberRequest(topic, id, ZyrClock::secsSinceEpoch());
        // The first delivery has been answered or still waits for the user, so the second gets no
        // answer of its own.
        if (handled == Handled::Repeated) {
            qDebug().noquote() << kTag << "Ignored a repeated request:" << id;
            return;
        }
        if (handled == Handled::TooOld) {
            qWarning().noquote() << kTag << "Request older than the record of handled requests refused:" << id;
            // A session request is answered so that the dApp stops waiting for it; a proposal that
            // is too old is dropped in silence.
            if (method == QLatin1String("wc_sessionRequest") && topic == m_session->topic && !topic.isEmpty())
                answer(topic, id,
                       {{QStringLiteral("error"),
                         QJsonObject{{QStringLiteral("code"), kCodeRequestExpired},
                                     {QStringLiteral("message"), QStringLiteral("Request expired")}}}});
            return;
        }
        // Written before its answer goes out (publishMessage), or within a few seconds.
        m_recordFile->schedule();
    }

    if (method == QLatin1String("wc_sessionPropose")) {
        handleSessionPropose(topic, id, params);
    } else if (method == QLatin1String("wc_sessionRequest")) {
        // A pairing key alone gives no right to requests. This also catches a request on a pairing
        // topic while no session exists, as the session topic is empty then.
        if (topic != m_session->topic) {
            qWarning().noquote() << kTag << "Request outside the session topic dropped";
            return;
        }
        handleSessionRequest(id, params);
    } else if (method == QLatin1String("wc_sessionDelete")) {
        handleSessionDelete(topic, id, params);
    } else if (method == QLatin1String("wc_sessionPing")) {
        // Pings and events are acknowledged on whatever topic they came on, pairing or session.
        // The content of an event is not used.
        answer(topic, id, {{QStringLiteral("result"), true}});
    } else if (method == QLatin1String("wc_sessionEvent")) {
        answer(topic, id, {{QStringLiteral("result"), true}});
    } else if (method == QLatin1String("wc_sessionExtend") || method == QLatin1String("wc_sessionUpdate")) {
        // Only the controller (the wallet) may change the session.
        answer(topic, id,
               {{QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), kCodeUnauthorized},
                                                      {QStringLiteral("message"),
                                                       QStringLiteral("Unauthorized %1 request").arg(method)}}}});
    } else if (method.isEmpty() && message.contains(QLatin1String("result"))) {
        // A message without a method but with a "result" is a response. It is taken for the
        // settlement's acknowledgement, which is only logged, so the id is not compared.
        handleSessionSettleAck(id);
    }
}

// Enters an id in the record of its topic and tells whether it is new. Each topic also has a
// floor, the highest id forgotten so far: if 100 and 105 were forgotten, the floor is 105, and 103
// is refused as TooOld even if it never came, because the record can no longer tell.
WcProtocol::Handled WcProtocol::rememberRequest(const QString& topic, qint64 id, qint64 handledAt)
{
    const QString key = topic + QLatin1Char('#') + QString::number(id);
    if (m_handledRequests.contains(key))
        return Handled::Repeated;
    const auto floor = m_handledFloor.constFind(topic);
    if (floor != m_handledFloor.constEnd() && id <= floor.value())
        return Handled::TooOld;
    m_handledRequests.insert(key);
    // The set answers the lookup, while the list for each topic keeps the order of arrival for
    // forgetting. Both change together, along with the byte counts.
    HandledTopic& own = m_handled[topic];
    own.order.append({id, handledAt});
    own.bytes += s_entryBytes(topic, id);
    m_handledBytes += s_entryBytes(topic, id);
    // Ids past the time a request can be valid go first, on every topic.
    const qint64 oldest = ZyrClock::secsSinceEpoch() - kHandledKeepSecs;
    // A copy of the keys, because forgetOldestHandled may remove a topic from m_handled during the
    // walk; for the same reason the inner loop looks its topic up again after each removal. A
    // topic stays in m_handled only while its list has entries, so constFirst has something to
    // return. An id restored with an old time may be forgotten right here; the floor then refuses
    // it.
    const QStringList topics = m_handled.keys();
    for (const QString& t : topics) {
        auto it = m_handled.constFind(t);
        while (it != m_handled.constEnd() && it->order.constFirst().at < oldest) {
            forgetOldestHandled(t);
            it = m_handled.constFind(t);
        }
    }
    // Over the bound, the topic that holds the most gives up its oldest: one dApp's messages
    // never push out another's.
    while (m_handledBytes > kHandledRecordBytes && !m_handled.isEmpty()) {
        // A linear search for the topic with the most bytes; with equal sizes the first one met
        // gives way. Removing one entry at a time lets another topic become the largest in
        // between.
        auto largest = m_handled.constBegin();
        for (auto it = m_handled.constBegin(); it != m_handled.constEnd(); ++it)
            if (it->bytes > largest->bytes)
                largest = it;
        forgetOldestHandled(largest.key());
    }
    return Handled::New;
}

void WcProtocol::forgetOldestHandled(const QString& topic)
{
    const auto it = m_handled.find(topic);
    if (it == m_handled.end())
        return;
    // Taken out as a copy, since its id is needed for the set and the byte counts after the list
    // has let go of it.
    const HandledEntry entry = it->order.takeFirst();
    m_handledRequests.remove(topic + QLatin1Char('#') + QString::number(entry.id));
    it->bytes -= s_entryBytes(topic, entry.id);
    m_handledBytes -= s_entryBytes(topic, entry.id);
    if (it->order.isEmpty())
        m_handled.erase(it);
    qint64& floor = m_handledFloor[topic];
    floor = qMax(floor, entry.id);
}

// Sends a JSON-RPC response. `member` is the one pair that differs, "result" or "error"; its keys
// are written over the common ones, so it should hold neither "id" nor "jsonrpc".
void WcProtocol::answer(const QString& topic, qint64 id, const QJsonObject& member, int tag)
{
    QJsonObject msg{{QStringLiteral("id"), id}, {QStringLiteral("jsonrpc"), QStringLiteral("2.0")}};
    for (auto it = member.constBegin(); it != member.constEnd(); ++it)
        msg.insert(it.key(), it.value());
    publishMessage(topic, msg, tag);
}

// ---------------------------------------------------------------- pairing and proposals

bool WcProtocol::initiatePairing(const QString& uri)
{
    ZYR_ASSERT_MAIN_THREAD();
    qInfo().noquote() << kTag << "Pairing:" << zyrWcLoggablePairingLink(uri);
    // A link without an error has a topic of 64 digits, so the comparison with the session topic
    // below cannot match when there is no session and that topic is empty.
    const WcPairingLink link = zyrWcParsePairingLink(uri);
    if (!link.error.isEmpty()) {
        emit error(link.error);
        return false;
    }
    // A link naming a topic the wallet already holds a key for would swap that key: the
    // relay, which sees every topic, could then answer as the session's dApp.
    if (link.topic == m_session->topic) {
        qWarning().noquote() << kTag << "Pairing link refused: its topic is the connected session's";
        emit error(QCoreApplication::translate("Web3::WcProtocol",
                                               "This link names the topic of the connected dApp's session; it is "
                                               "refused. Use a fresh link from the dApp."));
        return false;
    }
    if (m_session->pairingKeys.contains(link.topic)) {
        qWarning().noquote() << kTag << "Pairing link refused: its topic is a pairing already joined";
        emit error(QCoreApplication::translate("Web3::WcProtocol",
                                               "This link's pairing was already used; it is refused. Use a fresh "
                                               "link from the dApp."));
        return false;
    }
    // Both refusals for a topic already in use come before this test, so such a link is reported
    // as used even when it has expired too.
    const QString problem = zyrWcPairingLinkProblem(link, ZyrClock::secsSinceEpoch());
    if (!problem.isEmpty()) {
        const bool expired = link.expiry > 0 && link.expiry < ZyrClock::secsSinceEpoch();
        qWarning().noquote() << kTag << "Pairing link refused:" << (expired ? "expired" : "topic not its key's digest");
        emit error(problem);
        return false;
    }
    // From here on messages on the topic can be decrypted and a proposal on it is accepted. If the
    // key is not taken, nothing has been subscribed and no timer runs.
    if (!m_session->setPairingKey(link.topic, link.symKey))
        return false;
    // An earlier confirmation counts only if it was for this very topic and the transport still
    // holds the subscription. Otherwise the timeout would judge this pairing by another one's
    // answer from the relay.
    if (m_confirmedPairingTopic != link.topic || !m_transport->isSubscribed(link.topic))
        m_confirmedPairingTopic.clear();
    m_transport->subscribe(link.topic);
    m_pendingPairingTopic = link.topic;
    // There is one pending pairing: joining another link replaces the topic waited for and starts
    // the time again. The earlier pairing keeps its key, so a proposal on it is still read.
    m_pairingTimer->start(kPairingTimeoutMs);
    // A relay that stayed away through every retry is tried again now the user asks for it.
    if (m_transport->state() == ZyrWebSocket::Disconnected && m_transport->pendingReconnectDelay() < 0) {
        qInfo().noquote() << kTag << "Relay not connected; connecting for the pairing";
        m_transport->connect(QString());
    }
    qInfo().noquote() << kTag << "Pairing initiated:" << link.topic.left(16);
    return true;
}

void WcProtocol::onPairingTimeout()
{
    // handleSessionPropose clears the pending topic, so an empty one means that there is nothing
    // left to time out.
    if (m_pendingPairingTopic.isEmpty())
        return;
    // Whose fault it is: a relay that never confirmed the pairing topic was not reached (or
    // did not answer), so the dApp could not have been heard either.
    const bool relayReached = m_confirmedPairingTopic == m_pendingPairingTopic;
    qWarning().noquote() << kTag << "Pairing timeout for topic:" << m_pendingPairingTopic.left(16)
                         << (relayReached ? "(no proposal from the dApp)" : "(the relay did not confirm the topic)");
    if (m_pendingPairingTopic != m_session->topic)
        m_transport->unsubscribe(m_pendingPairingTopic);
    m_pendingPairingTopic.clear();
    m_confirmedPairingTopic.clear();
    emit error(relayReached
                   ? QCoreApplication::translate("Web3::WcProtocol", "Connection timeout. The dApp did not respond. "
                                                                     "Please try again with a fresh QR code.")
                   : QCoreApplication::translate("Web3::WcProtocol",
                                                 "Connection timeout. The relay cannot be reached. Check the internet "
                                                 "connection (or the relay address in the settings) and try again."));
}

// Tells the dApp and the user which required chains cannot be met. It does not touch m_proposals:
// the caller has either not listed the proposal yet or has taken it out before. The names come
// from the dApp, so each use cuts them, at 400 characters for the answer and 200 for the log and
// the notice.
void WcProtocol::refuseUnmetChains(const Proposal& p, const QStringList& unmet)
{
    const QString chains = unmet.join(QStringLiteral(", "));
    qWarning().noquote() << kTag << "Proposal with required chains the wallet does not offer refused:" << p.id
                         << Zyr::displayLine(chains, 200);
    answer(p.pairingTopic, p.id,
           {{QStringLiteral("error"),
             QJsonObject{{QStringLiteral("code"), kCodeUnsupportedChains},
                         {QStringLiteral("message"), QStringLiteral("Unsupported chains: %1").arg(chains.left(400))}}}},
           0);
    emit notice(QCoreApplication::translate("Web3::WcProtocol",
                                            "The dApp \u201c%1\u201d requires networks this wallet does not offer "
                                            "(%2); its connection request was refused.")
                    .arg(Zyr::displayLine(p.name, 64), Zyr::displayLine(chains, 200)));
}

void WcProtocol::handleSessionPropose(const QString& topic, qint64 id, const QJsonObject& params)
{
    // A proposal comes on a pairing the user joined; on the session topic it is not the
    // dApp's (the session's dApp never proposes there).
    if (!m_session->isPairingTopic(topic)) {
        qWarning().noquote() << kTag << "Proposal outside a pairing topic dropped";
        return;
    }
    // The dApp has been heard, so the wait is over whatever becomes of the proposal, refusals
    // included.
    m_pairingTimer->stop();
    m_pendingPairingTopic.clear();
    m_confirmedPairingTopic.clear();
    const QJsonObject proposer = params.value(QLatin1String("proposer")).toObject();
    const QJsonObject meta = proposer.value(QLatin1String("metadata")).toObject();
    Proposal p;
    p.id = id;
    p.pairingTopic = params.value(QLatin1String("pairingTopic")).toString();
    // The answer goes under a pairing key only: a named topic that is no pairing of ours
    // (the session topic, say) gives way to the topic of arrival.
    if (!m_session->isPairingTopic(p.pairingTopic))
        p.pairingTopic = topic;
    // 0 means that the proposal names no expiry and may wait without limit. The same test is
    // repeated at approval, since the popup can stay open past the expiry.
    p.expiry = s_seconds(params.value(QLatin1String("expiryTimestamp")));
    if (p.expiry > 0 && p.expiry < ZyrClock::secsSinceEpoch()) {
        qWarning().noquote() << kTag << "Expired proposal refused:" << id;
        answer(p.pairingTopic, id, {{QStringLiteral("error"),
                                     QJsonObject{{QStringLiteral("code"), kCodeRequestExpired},
                                                 {QStringLiteral("message"), QStringLiteral("Proposal expired")}}}},
               0);
        return;
    }
    // Kept as the text the dApp sent; approveProposal decodes it and checks that it has 32 bytes
    // before it ends a live session for it.
    p.proposerPublicKey = proposer.value(QLatin1String("publicKey")).toString();
    p.name = meta.value(QLatin1String("name")).toString();
    p.description = meta.value(QLatin1String("description")).toString();
    p.url = meta.value(QLatin1String("url")).toString();
    p.icons = s_strings(meta.value(QLatin1String("icons")));
    p.requestedNetworks = s_requestedNetworks(params);
    // A session without a chain the dApp requires is not what it asked for: refused at once,
    // naming those chains, so optional networks are offered only beside every required one.
    const QString prefix = QLatin1String(kNamespace) + QLatin1Char(':');
    QStringList unmet;
    // With only Dunmoor offered, "vorteline:Dunmoor" goes to requiredNetworks as "Dunmoor", while
    // "eip155:1" has no matching prefix, gives an empty network and is unmet. One unmet chain is
    // enough to refuse the whole proposal. The met ones are kept, because approval checks them
    // again.
    for (const QString& chain : s_requiredChains(params)) {
        const QString network = chain.startsWith(prefix) ? chain.mid(prefix.size()) : QString();
        if (network.isEmpty() || !s_validChainReference(network) || !m_availableNetworks.contains(network))
            unmet << chain;
        else
            p.requiredNetworks << network;
    }
    if (!unmet.isEmpty()) {
        refuseUnmetChains(p, unmet);
        return;
    }
    // The session is for the networks the dApp asked for, of those the wallet offers; a dApp
    // that asked for none of them could be granted nothing it asked for.
    p.grantedNetworks = grantableNetworks(p);
    if (p.grantedNetworks.isEmpty()) {
        qWarning().noquote() << kTag << "Proposal for no network the wallet offers refused:" << id
                             << p.requestedNetworks.join(QLatin1Char(',')).left(200);
        answer(p.pairingTopic, id,
               {{QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), kCodeUnsupportedChains},
                                                      {QStringLiteral("message"), QStringLiteral("Unsupported chains.")}}}},
               0);
        const QString name = Zyr::displayLine(p.name, 64);
        const QString asked = Zyr::displayLine(p.requestedNetworks.join(QStringLiteral(", ")), 200);
        // Two causes end here: the dApp named no network of this namespace, or it named some and
        // none is offered. Only the second can list names.
        emit notice(asked.isEmpty()
                        ? QCoreApplication::translate("Web3::WcProtocol",
                                                      "The dApp \u201c%1\u201d asked for no Vorteline network; its "
                                                      "connection request was refused.")
                              .arg(name)
                        : QCoreApplication::translate("Web3::WcProtocol",
                                                      "The dApp \u201c%1\u201d asked only for networks this wallet "
                                                      "does not offer (%2); its connection request was refused.")
                              .arg(name, asked));
        return;
    }
    // The wallets the popup will list. The list is stored with the proposal, because an approval
    // that names no wallets may not go beyond it.
    p.shownWallets = grantableWallets(p.grantedNetworks, {});
    // Bounded: a dApp cannot pile up prompts; the oldest waiting one goes, refused to its dApp,
    // and leaves the queues above (its popup closes).
    if (!m_proposals.contains(id) && m_proposals.size() >= kMaxProposals) {
        // Waiting proposals are sorted by id, so the first key is the lowest id. It is taken out
        // before its answer is sent and before the signal, so handlers no longer find it in
        // pendingProposals.
        const Proposal dropped = m_proposals.take(m_proposals.firstKey());
        qWarning().noquote() << kTag << "Too many waiting proposals; the oldest is let go:" << dropped.id;
        answer(dropped.pairingTopic, dropped.id,
               {{QStringLiteral("error"),
                 QJsonObject{{QStringLiteral("code"), kCodeUserRejected},
                             {QStringLiteral("message"), QStringLiteral("Too many waiting connection requests")}}}},
               0);
        emit proposalWithdrawn(QString::number(dropped.id));
        // One notice for each pairing topic that floods; the refusals themselves go on without
        // further notices.
        if (!m_toldProposalFloods.contains(topic)) {
            m_toldProposalFloods.insert(topic);
            emit notice(QCoreApplication::translate("Web3::WcProtocol",
                                                    "A dApp sent more than %1 connection requests at once; the oldest "
                                                    "are refused and their popups closed.")
                            .arg(kMaxProposals));
        }
    }
    m_proposals.insert(id, p);
    // The id travels as text, and approveProposal and rejectProposal expect the same text back.
    // Networks and wallets are the stored lists, so what the user sees is what an approval is
    // limited to.
    emit proposalReceived({{QStringLiteral("id"), QString::number(id)},
                           {QStringLiteral("protocol"), protocolId()},
                           {QStringLiteral("peerName"), p.name},
                           {QStringLiteral("peerUrl"), p.url},
                           {QStringLiteral("peerIcon"), p.icons.value(0)},
                           {QStringLiteral("peerDescription"), p.description},
                           // What the approval grants, as the popup shows it.
                           {QStringLiteral("networks"), p.grantedNetworks},
                           {QStringLiteral("wallets"), p.shownWallets},
                           // Who asks, when no origin was seen: the pairing it came on.
                           {QStringLiteral("pairingTopic"), p.pairingTopic}});
    qInfo().noquote() << kTag << "Proposal received from:" << p.name;
}

// The waiting proposals, for a view that missed the signal. Expired ones are listed too, since
// their expiry is checked only when they are approved.
QVariantList WcProtocol::pendingProposals() const
{
    ZYR_ASSERT_MAIN_THREAD();
    QVariantList out;
    for (const Proposal& p : m_proposals)
        out << QVariantMap{{QStringLiteral("id"), QString::number(p.id)},
                           {QStringLiteral("peerName"), p.name},
                           {QStringLiteral("peerUrl"), p.url},
                           {QStringLiteral("peerIcon"), p.icons.value(0)},
                           {QStringLiteral("networks"), p.grantedNetworks},
                           {QStringLiteral("wallets"), p.shownWallets}};
    return out;
}

// The networks both sides have, in the wallet's order and each once: with A, B, C offered and C,
// A, X requested, the result is A, C. Names that could not stand in a chain text are left out. It
// is computed anew at approval, so it follows changes to the offered networks.
QStringList WcProtocol::grantableNetworks(const Proposal& proposal) const
{
    QStringList networks;
    for (const QString& network : std::as_const(m_availableNetworks))
        if (s_validChainReference(network) && proposal.requestedNetworks.contains(network) &&
            !networks.contains(network))
            networks << network;
    return networks;
}

// A wallet qualifies with an address on at least one of the networks; it need not have one on
// each. The result keeps the order of the candidates, each once. Without an address getter it is
// empty, and approveProposal then refuses the proposal.
QStringList WcProtocol::grantableWallets(const QStringList& networks, const QStringList& named) const
{
    // Without a choice of the user's, the wallets the protocol was given.
    const QStringList& candidates = named.isEmpty() ? m_walletList : named;
    QStringList granted;
    if (m_addressGetter)
        for (const QString& wallet : candidates)
            for (const QString& network : networks)
                if (!granted.contains(wallet) && !m_addressGetter(wallet, network).isEmpty())
                    granted << wallet;
    return granted;
}

// Turns a waiting proposal into the session. The checks run first (still waiting, not expired,
// networks still offered, a wallet with an address, a usable proposer key), and none of their
// failures touches a live session. After them the old session ends, the new key is derived, the
// dApp gets the response and the settlement, and the session is stored and announced.
void WcProtocol::approveProposal(const QString& proposalId, const QVariantMap& params)
{
    ZYR_ASSERT_MAIN_THREAD();
    const qint64 id = s_idText(proposalId);
    if (!m_proposals.contains(id)) {
        qWarning().noquote() << kTag << "Unknown proposal:" << id;
        emit error(QCoreApplication::translate("Web3::WcProtocol",
                                               "This connection request is no longer waiting (the dApp sent newer "
                                               "ones, or it went away). Connect again from the dApp."));
        return;
    }
    // The dApp libraries derive usable chains from the accounts alone: a session without one
    // could serve no request. Such a proposal is refused to the dApp at once (it would wait
    // for its expiry otherwise) and the user is told why.
    const qint64 proposalExpiry = m_proposals.value(id).expiry;
    if (proposalExpiry > 0 && proposalExpiry < ZyrClock::secsSinceEpoch()) {
        // Taken as a copy before answering: the answer still needs the pairing topic, and the
        // entry must not be approved a second time.
        const Proposal expired = m_proposals.take(id);
        qWarning().noquote() << kTag << "Proposal expired before its approval:" << id;
        answer(expired.pairingTopic, id, {{QStringLiteral("error"),
                                           QJsonObject{{QStringLiteral("code"), kCodeRequestExpired},
                                                       {QStringLiteral("message"), QStringLiteral("Proposal expired")}}}},
               0);
        emit error(QCoreApplication::translate("Web3::WcProtocol", "The dApp's connection request expired before it "
                                                                   "was approved. Connect again from the dApp."));
        return;
    }
    // No more than the popup showed: its networks that are still offered, and, unless the
    // user named wallets, the wallets it listed.
    const Proposal& asked = m_proposals[id];
    // The networks offered now, cut to those the popup showed. If A and B were shown and the
    // wallet now offers B and C, only B is granted: A is gone, and the user never saw C.
    QStringList networks;
    for (const QString& network : grantableNetworks(asked))
        if (asked.grantedNetworks.contains(network))
            networks << network;
    const QStringList named = params.value(QStringLiteral("wallets")).toStringList();
    // Wallets the user names may go beyond the popup's list, but they still need an address on a
    // granted network. Without named ones, wallets added since the popup are taken out again
    // below.
    QStringList granted = grantableWallets(networks, named);
    if (named.isEmpty())
        granted.removeIf([&asked](const QString& wallet) { return !asked.shownWallets.contains(wallet); });
    QStringList unmet;
    for (const QString& network : asked.requiredNetworks)
        if (!networks.contains(network))
            unmet << QLatin1String(kNamespace) + QLatin1Char(':') + network;
    if (!unmet.isEmpty()) {
        // A required network the wallet stopped offering since the popup: no session without it.
        const Proposal gone = m_proposals.take(id);
        refuseUnmetChains(gone, unmet);
        emit error(QCoreApplication::translate("Web3::WcProtocol",
                                               "The dApp's connection request was refused: a network it requires is "
                                               "no longer offered. Connect again from the dApp."));
        return;
    }
    // Reached when the proposal had only optional networks, for a required one would already have
    // ended in the branch above.
    if (networks.isEmpty()) {
        qWarning().noquote() << kTag << "The networks of the proposal are no longer offered; refusing:" << id;
        const Proposal gone = m_proposals.take(id);
        answer(gone.pairingTopic, id,
               {{QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), kCodeUnsupportedChains},
                                                      {QStringLiteral("message"), QStringLiteral("Unsupported chains.")}}}},
               0);
        emit error(QCoreApplication::translate("Web3::WcProtocol",
                                               "The dApp's connection request was refused: the networks it asked "
                                               "for are no longer offered. Connect again from the dApp."));
        return;
    }
    if (granted.isEmpty()) {
        qWarning().noquote() << kTag << "No wallet with an address on a requested network; refusing proposal:" << id;
        // rejectProposal removes the proposal and sends the dApp the reason; the error below is
        // for the user, with what to do about it.
        rejectProposal(proposalId, QStringLiteral("No wallet with an address on a requested network"));
        emit error(QCoreApplication::translate(
            "Web3::WcProtocol", "The dApp's connection request was refused: no wallet has an address on a network "
                                "it can use. Create or restore a wallet (or wait until the wallets have loaded) "
                                "and connect again."));
        return;
    }

    // The live session ends first; the proposal is still listed then, so the key of its
    // pairing topic survives (the answer goes out under it). A proposer key that cannot
    // make a session ends nothing.
    const Proposal proposal = m_proposals.value(id);
    if (QByteArray::fromHex(proposal.proposerPublicKey.toLatin1()).size() != 32) {
        m_proposals.remove(id);
        qWarning().noquote() << kTag << "Proposer key unusable; proposal dropped:" << id;
        emit error(QStringLiteral("Failed to derive session key"));
        return;
    }
    if (!m_session->topic.isEmpty())
        endSession(QStringLiteral("Replaced by a new session"), true, true);
    // Removed only now: endSession keeps the keys of the pairings that listed proposals came on
    // and drops the others, and the response below is sealed with this one.
    m_proposals.remove(id);

    const QString topic = m_session->deriveSessionKey(QByteArray::fromHex(proposal.proposerPublicKey.toLatin1()));
    if (topic.isEmpty()) {
        emit error(QStringLiteral("Failed to derive session key"));
        return;
    }
    // Namespaces, peer and expiry are filled in before anything is sent, because sendSessionSettle
    // reads the namespaces and the expiry from m_session.
    buildSessionNamespaces(granted, networks);
    m_session->peer = {proposal.name, proposal.description, proposal.url, proposal.icons};
    m_session->expiry = QDateTime::fromSecsSinceEpoch(ZyrClock::secsSinceEpoch() + kSessionLifetimeSecs);
    m_session->connectedAtTime = ZyrClock::now();
    m_session->controller = m_session->publicKeyHex();
    m_session->wallets = granted;
    // Subscribed before the settlement goes out, so that the dApp's acknowledgement and first
    // requests find the wallet listening.
    m_transport->subscribe(topic);
    // The response comes first: it carries the wallet's public key, without which the dApp cannot
    // derive the session key and read the settlement.
    sendProposeResponse(proposal.id, proposal.pairingTopic);
    sendSessionSettle(topic);
    saveSession();
    emit sessionEstablished(m_session);
    qInfo().noquote() << kTag << "Session approved:" << topic.left(16) << "wallets:" << granted.size();
}

// Goes out on the pairing topic under the pairing key, as the dApp has no session key yet. From
// the public key in it and its own private key the dApp derives the shared one.
void WcProtocol::sendProposeResponse(qint64 id, const QString& topic)
{
    const QJsonObject msg{
        {QStringLiteral("id"), id},
        {QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
        {QStringLiteral("result"), QJsonObject{{QStringLiteral("relay"), QJsonObject{{QStringLiteral("protocol"), QStringLiteral("irn")}}},
                                               {QStringLiteral("responderPublicKey"), m_session->publicKeyHex()}}}};
    publishMessage(topic, msg, kTagApprove);
}

void WcProtocol::rejectProposal(const QString& proposalId, const QString& reason)
{
    ZYR_ASSERT_MAIN_THREAD();
    const qint64 id = s_idText(proposalId);
    // A proposal already answered or pushed out by newer ones is ignored without an error, so a
    // late click on its popup does no harm.
    if (!m_proposals.contains(id))
        return;
    // Taken out before the answer is sent, so that each proposal gets one answer. No signal
    // follows; the caller already knows that it rejected.
    const Proposal p = m_proposals.take(id);
    const QJsonObject msg{{QStringLiteral("id"), id},
                          {QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                          {QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), kCodeUserRejected},
                                                                {QStringLiteral("message"), reason}}}};
    publishMessage(p.pairingTopic, msg, 0);
    qInfo().noquote() << kTag << "Proposal rejected:" << id;
}

// ---------------------------------------------------------------- persisted session

void WcProtocol::loadSession()
{
    QByteArray value;
    {
        // The config object lives only for this read; saveSession and clearSession open their own.
        ConfigDataManger config;
        if (config.settings)
            value = config.settings->value(QLatin1String(Zyr::SettingsKeys::WEB3_WC_SESSION)).toByteArray();
    }
    const QJsonDocument doc = value.isEmpty() ? QJsonDocument() : Zyr::JsonParses::fromQtJson(value);
    const QJsonObject record = doc.isObject() ? doc.object() : QJsonObject();
    // Must run before saveSession below: loadRecord decides whether the settings have to go on
    // carrying the old record, and saveSession writes it along with the session if so.
    const bool migrated = loadRecord(record);
    if (m_session->fromJson(record)) {
        if (m_session->privateKey.isEmpty())
            m_session->generateKeyPair();
        // Keys stored in clear by an older version are rewritten sealed, and a record it kept
        // in the settings leaves them once the record file holds it.
        saveSession();
        qInfo().noquote() << kTag << "Session loaded:" << m_session->peer.name;
        emit sessionEstablished(m_session);
    } else {
        // Without a stored session the wallet still needs a key pair for the next approval; one
        // that is already there is kept.
        if (m_session->privateKey.isEmpty())
            m_session->generateKeyPair();
        // The settings held nothing but an old record, and its own file has it now, so the entry
        // can go.
        if (migrated && !m_legacyRecordInSettings)
            clearSession();
    }
}

// Restores the handled requests from their own file or, failing that, from the members that older
// versions kept in the settings. Returns true only when those older members were taken, which
// tells loadSession that the settings entry may have become superfluous.
bool WcProtocol::loadRecord(const QJsonObject& legacy)
{
    bool keptAside = false;
    const QByteArray bytes = m_recordFile->read(&keptAside);
    if (!bytes.isEmpty()) {
        const QJsonDocument doc = Zyr::JsonParses::fromQtJson(bytes);
        const QJsonValue version = doc.object().value(QLatin1String("version"));
        // A version that is no number gives format 0. Such a record matches neither condition
        // below and is put aside as unreadable.
        const int format = version.isDouble() ? Zyr::PrivateFiles::statedFormat(version.toDouble()) : 0;
        if (doc.isObject() && (version.toInt() == kRecordVersion || format > kRecordVersion)) {
            // A newer version's record: kept as found before this version first writes over
            // it, and what of it this version knows is taken (the requests it handled stay
            // refused).
            if (format > kRecordVersion)
                Zyr::PrivateFiles::keepNewerFormat(m_recordFile->path(), bytes, format, kRecordVersion);
            takeRecord(doc.object(), false);
            return false;
        }
        // Kept for a look, never dropped: the next save would replace it.
        const QString aside = m_recordFile->path() + QStringLiteral(".unreadable");
        // QFile::rename does not replace an existing file, so an earlier copy has to go first.
        // Only the latest unreadable record is kept.
        QFile::remove(aside);
        QFile::rename(m_recordFile->path(), aside);
        qWarning().noquote() << kTag << "The WalletConnect record cannot be read; it is kept as" << aside;
    }
    // handledAt is not tested, as it only gives the times of handledRequests and means nothing
    // without them.
    const bool hasLegacy = legacy.contains(QLatin1String("handledRequests")) ||
                           legacy.contains(QLatin1String("handledFloors")) ||
                           legacy.contains(QLatin1String("seenDeliveries"));
    if (!hasLegacy)
        return false;
    takeRecord(legacy, true);
    // The settings keep the record until the file has it.
    m_recordFile->schedule();
    // flush returns 0 when the file was written. On any other result the old members stay in the
    // settings, or the handled ids would be lost at the next start.
    m_legacyRecordInSettings = m_recordFile->flush() != 0;
    if (m_legacyRecordInSettings) {
        // Copied because saveSession builds the settings entry from the session alone; it adds
        // these members back each time it writes.
        for (const char* key : {"handledRequests", "handledAt", "handledFloors", "seenDeliveries"})
            if (legacy.contains(QLatin1String(key)))
                m_legacyRecord.insert(QLatin1String(key), legacy.value(QLatin1String(key)));
    }
    qInfo().noquote() << kTag << "The record of handled requests"
                      << (m_legacyRecordInSettings ? "stays in the settings (its file cannot be written)"
                                                   : "moved from the settings to its own file");
    return true;
}

// Merges a stored record into memory. The two layouts differ: the older one keeps "<topic>#<id>"
// texts with a parallel list of times, the newer one groups ids and seen deliveries by topic. Ids
// go through rememberRequest in both cases, so the age and size bounds hold for restored entries
// as well.
void WcProtocol::takeRecord(const QJsonObject& record, bool legacy)
{
    const qint64 now = ZyrClock::secsSinceEpoch();
    const QString floorsKey = QLatin1String(legacy ? "handledFloors" : "floors");
    const QJsonObject floors = record.value(floorsKey).toObject();
    for (auto it = floors.constBegin(); it != floors.constEnd(); ++it) {
        qint64& floor = m_handledFloor[it.key()];
        // A floor may only rise. Taking a lower one would let ids through that were already given
        // up as too old.
        floor = qMax(floor, s_idText(it.value().toString()));
    }
    if (legacy) {
        const QJsonArray handledAt = record.value(QLatin1String("handledAt")).toArray();
        const QJsonArray handled = record.value(QLatin1String("handledRequests")).toArray();
        for (qsizetype i = 0; i < handled.size(); ++i) {
            // "<topic>#<id>"; an older version kept no time, which then counts from now.
            const QString entry = handled.at(i).toString();
            // The last "#" is the separator: "ab12#1700" has hash 4, giving topic "ab12" and id
            // 1700. An entry without "#", or with nothing in front of it, is skipped.
            const qsizetype hash = entry.lastIndexOf(QLatin1Char('#'));
            if (hash <= 0)
                continue;
            // QJsonArray::at gives an undefined value past the end, which reads as 0. A time list
            // that is shorter or absent therefore falls back to the current time, entry by entry.
            const qint64 at = s_seconds(handledAt.at(i));
            rememberRequest(entry.left(hash), s_idText(entry.mid(hash + 1)), at > 0 ? at : now);
        }
        // Kept without their topic: they count for every topic.
        QList<QByteArray> deliveries;
        for (const QJsonValue& v : record.value(QLatin1String("seenDeliveries")).toArray())
            deliveries << QByteArray::fromBase64(v.toString().toLatin1());
        m_transport->restoreSeenDeliveries(QString(), deliveries);
    } else {
        // The layout is {"<topic>": [["<id>", <seconds>], ...]}. A pair without a usable time
        // counts from now, so it is kept for the full period instead of being forgotten at once.
        const QJsonObject handled = record.value(QLatin1String("handled")).toObject();
        for (auto it = handled.constBegin(); it != handled.constEnd(); ++it)
            for (const QJsonValue& e : it.value().toArray()) {
                const QJsonArray pair = e.toArray();
                const qint64 at = s_seconds(pair.at(1));
                rememberRequest(it.key(), s_idText(pair.at(0).toString()), at > 0 ? at : now);
            }
        const QJsonObject seen = record.value(QLatin1String("seen")).toObject();
        for (auto it = seen.constBegin(); it != seen.constEnd(); ++it) {
            QList<QByteArray> deliveries;
            for (const QJsonValue& v : it.value().toArray())
                deliveries << QByteArray::fromBase64(v.toString().toLatin1());
            m_transport->restoreSeenDeliveries(it.key(), deliveries);
        }
    }
}

// Splits a save in two: the hashes are copied here, and the returned function turns the copies
// into JSON. It captures no `this`, so requests may go on changing the members meanwhile. Qt's
// containers share their data until one side writes, which keeps the copying cheap.
std::function<QByteArray()> WcProtocol::recordSnapshot() const
{
    // Copies: the bytes are made on the record file's worker thread.
    const QHash<QString, HandledTopic> handled = m_handled;
    const QHash<QString, qint64> floors = m_handledFloor;
    const QHash<QString, QList<QByteArray>> seen = m_transport->seenDeliveries();
    return [handled, floors, seen] {
        QJsonObject handledJson;
        for (auto it = handled.constBegin(); it != handled.constEnd(); ++it) {
            QJsonArray entries;
            // Ids are written as decimal text and read back by s_idText, so they do not pass
            // through a JSON number, which would round them above 2^53. The order of the list is
            // kept, since forgetting starts at its front.
            for (const HandledEntry& e : it->order)
                entries.append(QJsonArray{QString::number(e.id), e.at});
            handledJson.insert(it.key(), entries);
        }
        QJsonObject floorsJson;
        for (auto it = floors.constBegin(); it != floors.constEnd(); ++it)
            floorsJson.insert(it.key(), QString::number(it.value()));
        QJsonObject seenJson;
        for (auto it = seen.constBegin(); it != seen.constEnd(); ++it) {
            QJsonArray fingerprints;
            for (const QByteArray& f : it.value())
                fingerprints.append(QString::fromLatin1(f.toBase64()));
            seenJson.insert(it.key(), fingerprints);
        }
        return QJsonDocument(QJsonObject{{QStringLiteral("version"), kRecordVersion},
                                         {QStringLiteral("handled"), handledJson},
                                         {QStringLiteral("floors"), floorsJson},
                                         {QStringLiteral("seen"), seenJson}})
            .toJson(QJsonDocument::Compact);
    };
}

void WcProtocol::saveSession()
{
    // The record rides with the next save of its file; the settings hold the session alone.
    m_recordFile->schedule();
    ConfigDataManger config;
    if (!config.settings)
        return;
    // With no session the entry is removed, unless it still holds the old record that could not be
    // written to its file.
    if (m_session->topic.isEmpty()) {
        if (!m_legacyRecordInSettings)
            config.settings->remove(QLatin1String(Zyr::SettingsKeys::WEB3_WC_SESSION));
        return;
    }
    // The session is written together with the old record's members, if the settings still have to
    // keep them; m_legacyRecord is empty otherwise.
    QJsonObject record = m_session->toJson();
    for (auto it = m_legacyRecord.constBegin(); it != m_legacyRecord.constEnd(); ++it)
        record.insert(it.key(), it.value());
    config.settings->setValue(QLatin1String(Zyr::SettingsKeys::WEB3_WC_SESSION),
                              QJsonDocument(record).toJson(QJsonDocument::Compact));
}

void WcProtocol::clearSession()
{
    m_recordFile->schedule();
    ConfigDataManger config;
    if (config.settings)
        config.settings->remove(QLatin1String(Zyr::SettingsKeys::WEB3_WC_SESSION));
}

// ---------------------------------------------------------------- settled session

QString WcProtocol::buildCaip10Account(const QString& network, const QString& address) const
{
    ZYR_ASSERT_MAIN_THREAD();
    // For network Dunmoor the result is "vorteline:Dunmoor:<address>". The three texts are filled
    // in by one arg call, so a "%" sequence inside an address is not taken for a placeholder.
    return QStringLiteral("%1:%2:%3").arg(QLatin1String(kNamespace), network, address);
}

// Sets what the session grants: the chains of the given networks, the names of the registered
// methods, two events, and an account for each wallet and network that has an address. It only
// fills m_session; sendSessionSettle tells the dApp.
void WcProtocol::buildSessionNamespaces(const QList<QString>& wallets, const QStringList& networks)
{
    WcSession::Namespace ns;
    for (const QString& network : networks)
        ns.chains << QStringLiteral("%1:%2").arg(QLatin1String(kNamespace), network);
    // The list is a snapshot of the registry. handleSessionRequest compares requests with the
    // session's approved methods, so a method registered later is not part of this session.
    if (Web3MethodRegistry* registry = Web3MethodRegistry::instance())
        ns.methods = registry->getMethodNames();
    qInfo().noquote() << kTag << "Session namespace methods:" << ns.methods.size() << ns.methods.join(QLatin1Char(','));
    ns.events = {QStringLiteral("accountsChanged"), QStringLiteral("chainChanged")};
    // Two wallets on two networks give up to four accounts; a pair without an address is left out,
    // so with one missing there are three.
    if (m_addressGetter)
        for (const QString& wallet : wallets)
            for (const QString& network : std::as_const(networks)) {
                const QString address = m_addressGetter(wallet, network);
                if (!address.isEmpty())
                    ns.accounts << buildCaip10Account(network, address);
            }
    // Replaces whatever the session held, so no grant of an earlier session remains.
    m_session->namespaces.clear();
    m_session->namespaces.insert(QLatin1String(kNamespace), ns);
}

// Sends the dApp the session's terms as m_session holds them, under the session key. Namespaces
// and expiry must be set before the call, and the key for the topic must be in place.
void WcProtocol::sendSessionSettle(const QString& topic)
{
    const WcSession::Namespace ns = m_session->namespaces.value(QLatin1String(kNamespace));
    const QJsonObject nsJson{{QStringLiteral("chains"), QJsonArray::fromStringList(ns.chains)},
                             {QStringLiteral("methods"), QJsonArray::fromStringList(ns.methods)},
                             {QStringLiteral("events"), QJsonArray::fromStringList(ns.events)},
                             {QStringLiteral("accounts"), QJsonArray::fromStringList(ns.accounts)}};
    const QJsonObject metadata{
        {QStringLiteral("name"), QStringLiteral("Vorteline Wallet")},
        {QStringLiteral("description"), QStringLiteral("Vorteline Desktop Wallet")},
        {QStringLiteral("url"), s_setting("web3/wc_wallet_url", QStringLiteral("https://vorteline.example"))},
        {QStringLiteral("icons"),
         QJsonArray{s_setting("web3/wc_wallet_icon", QStringLiteral("https://vorteline.example/icon.png"))}}};
    // The id is the time in milliseconds times 1000, plus 1: 1700000000000 gives 1700000000000001.
    // That is below 2^53, so a peer that reads JSON numbers as doubles returns it unchanged.
    const QJsonObject msg{
        {QStringLiteral("id"), QDateTime::currentMSecsSinceEpoch() * 1000 + 1},
        {QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
        {QStringLiteral("method"), QStringLiteral("wc_sessionSettle")},
        {QStringLiteral("params"),
         QJsonObject{{QStringLiteral("relay"), QJsonObject{{QStringLiteral("protocol"), QStringLiteral("irn")}}},
                     {QStringLiteral("namespaces"), QJsonObject{{QLatin1String(kNamespace), nsJson}}},
                     {QStringLiteral("controller"), QJsonObject{{QStringLiteral("publicKey"), m_session->publicKeyHex()},
                                                                {QStringLiteral("metadata"), metadata}}},
                     {QStringLiteral("expiry"), m_session->expiry.toSecsSinceEpoch()}}}};
    publishMessage(topic, msg, kTagSettle);
}

// Nothing waits for this acknowledgement: the session counts as established from the approval on,
// and a dApp that never acknowledges changes nothing here.
void WcProtocol::handleSessionSettleAck(qint64 id)
{
    qDebug().noquote() << kTag << "Settle acknowledged:" << id;
}

// Lets a request through only if the session is active, the request has not expired, its chain
// belongs to the session and its method was granted. The first test that fails is answered with
// its code. What passes is not run here but handed on by requestReceived; the answer comes back
// later through sendResponse or sendError.
void WcProtocol::handleSessionRequest(qint64 id, const QJsonObject& params)
{
    const QJsonObject request = params.value(QLatin1String("request")).toObject();
    const QString method = request.value(QLatin1String("method")).toString();
    const QJsonObject methodParams = request.value(QLatin1String("params")).toObject();
    const auto refuse = [&](int code, const QString& message) {
        answer(m_session->topic, id,
               {{QStringLiteral("error"),
                 QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}}}});
    };
    if (!m_session->isActive()) {
        qWarning().noquote() << kTag << "Request on an inactive or expired session refused:" << id;
        refuse(kCodeSessionInactive, QStringLiteral("Session is not active"));
        return;
    }
    // The dApp gave up on it at its expiry (whole seconds since the epoch).
    const qint64 requestExpiry = s_seconds(request.value(QLatin1String("expiryTimestamp")));
    if (requestExpiry > 0 && requestExpiry < ZyrClock::secsSinceEpoch()) {
        qWarning().noquote() << kTag << "Expired request refused:" << id;
        refuse(kCodeRequestExpired, QStringLiteral("Request expired"));
        return;
    }
    // A request names the chain it is for; one the session does not hold is not answered
    // on another.
    const QString chainId = params.value(QLatin1String("chainId")).toString();
    // An absent chainId reads as empty text and is refused like a foreign chain, rather than being
    // served on a default one.
    if (!m_session->connectedChains().contains(chainId)) {
        qWarning().noquote() << kTag << "Request on a chain the session does not hold refused:" << chainId.left(64);
        refuse(kCodeUnsupportedChains, QStringLiteral("Unsupported chains: %1").arg(chainId.left(64)));
        return;
    }
    // The registry may find a method whose methodName() differs from the name asked for. The
    // session was granted registry names, so the comparison uses that one, while the signal passes
    // on the name the dApp wrote.
    QString grantedName = method;
    if (Web3MethodRegistry* registry = Web3MethodRegistry::instance())
        if (Web3Method* m = registry->findMethod(method))
            grantedName = m->methodName();
    if (method.isEmpty() || !m_session->approvedMethods().contains(grantedName)) {
        qWarning().noquote() << kTag << "Request for a method the session was not granted:" << method.left(64);
        refuse(kCodeUnsupportedMethod, QStringLiteral("Method not granted to this session: %1").arg(method.left(64)));
        return;
    }
    // Entered before the signal: a handler may answer at once, and sendResponse then removes the
    // entry. Entered afterwards, it would remain and later report an answered request as expired.
    if (requestExpiry > 0) {
        m_requestExpiries.insert(QString::number(id), requestExpiry);
        armRequestExpiry();
    }
    emit requestReceived(m_session, QString::number(id), method, methodParams);
    qDebug().noquote() << kTag << "Request:" << method << "id:" << id;
}

// Sets the single timer to the nearest expiry among the waiting requests, or stops it when none
// has one. It runs after each new expiry and after each check.
void WcProtocol::armRequestExpiry()
{
    if (m_requestExpiries.isEmpty()) {
        m_requestExpiryTimer->stop();
        return;
    }
    const qint64 nearest = *std::min_element(m_requestExpiries.cbegin(), m_requestExpiries.cend());
    // An expiry counts as passed only when it is less than the present second, hence the extra
    // one: at 1000 with the nearest at 1010 the wait is 11 seconds, and at 1011 the test holds. An
    // expiry already passed gives a wait of 1 second.
    const qint64 waitSecs = std::max<qint64>(0, nearest - ZyrClock::secsSinceEpoch()) + 1;
    // The cap of one hour keeps the milliseconds within int (3600 * 1000 = 3600000). For a later
    // expiry the timer fires early, finds nothing and is armed again.
    m_requestExpiryTimer->start(int(std::min<qint64>(waitSecs, 3600) * 1000));
}

void WcProtocol::checkRequestExpiries()
{
    ZYR_ASSERT_MAIN_THREAD();
    const qint64 now = ZyrClock::secsSinceEpoch();
    // The expired ids are collected first, because removing entries, or a signal handler answering
    // another request, would change the hash during the walk.
    QStringList expired;
    for (auto it = m_requestExpiries.cbegin(); it != m_requestExpiries.cend(); ++it)
        if (it.value() < now)
            expired << it.key();
    for (const QString& requestId : std::as_const(expired)) {
        // Removed before the answer and the signal, so that the request is reported as expired
        // once.
        m_requestExpiries.remove(requestId);
        qInfo().noquote() << kTag << "A request expired while it waited:" << requestId;
        if (!m_session->topic.isEmpty())
            answer(m_session->topic, s_idText(requestId),
                   {{QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), kCodeRequestExpired},
                                                          {QStringLiteral("message"), QStringLiteral("Request expired")}}}});
        emit requestAbandoned(requestId, m_session->peerUrl());
    }
    // Covers the requests that still wait, and also a timer that fired early because of the
    // one-hour cap.
    armRequestExpiry();
}

void WcProtocol::sendResponse(const QString& sessionId, const QString& requestId, const QJsonValue& result)
{
    ZYR_ASSERT_MAIN_THREAD();
    Q_UNUSED(sessionId);
    if (m_session->topic.isEmpty()) {
        qWarning().noquote() << kTag << "No active session for response";
        return;
    }
    // The timer is not set anew here. If this was the nearest expiry, it fires for nothing and
    // checkRequestExpiries arms it for the next one.
    m_requestExpiries.remove(requestId);
    answer(m_session->topic, s_idText(requestId), {{QStringLiteral("result"), result}});
    qDebug().noquote() << kTag << "Sent response for request:" << requestId;
}

void WcProtocol::sendError(const QString& sessionId, const QString& requestId, int code, const QString& message)
{
    ZYR_ASSERT_MAIN_THREAD();
    Q_UNUSED(sessionId);
    if (m_session->topic.isEmpty()) {
        qWarning().noquote() << kTag << "No active session for error response";
        return;
    }
    // A refused request is settled too: with its expiry left in place, the dApp would get a second
    // error for the same id later on.
    m_requestExpiries.remove(requestId);
    answer(m_session->topic, s_idText(requestId),
           {{QStringLiteral("error"), QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}}}});
    qDebug().noquote() << kTag << "Sent error for request:" << requestId << "code:" << code;
}

// The one way a session ends: by the user, by the dApp, by expiry, or replaced by a new approval.
// `notifyPeer` sends wc_sessionDelete and must be false when the dApp ended it itself. The order
// matters: the delete message needs the session key, so it goes out before m_session is cleared.
void WcProtocol::endSession(const QString& reason, bool notifyPeer, bool unsubscribe)
{
    // A copy, because clear() below empties the topic while the signal at the end still has to
    // name the session.
    const QString sessionId = m_session->topic;
    if (notifyPeer)
        publishMessage(sessionId,
                       {{QStringLiteral("id"), QDateTime::currentMSecsSinceEpoch()},
                        {QStringLiteral("jsonrpc"), QStringLiteral("2.0")},
                        {QStringLiteral("method"), QStringLiteral("wc_sessionDelete")},
                        {QStringLiteral("params"), QJsonObject{{QStringLiteral("code"), kCodeUserDisconnected},
                                                               {QStringLiteral("message"), QStringLiteral("User disconnected")}}}},
                       kTagDelete);
    if (unsubscribe)
        m_transport->unsubscribe(sessionId);
    // The pairings still under way (a waiting proposal, a pairing waiting for one) keep their
    // keys: their answers are sealed with them.
    QMap<QString, QByteArray> keep;
    // approveProposal relies on this when it replaces a session: its proposal is still listed at
    // that point, so the key its response needs is carried over.
    for (const Proposal& p : std::as_const(m_proposals))
        if (m_session->pairingKeys.contains(p.pairingTopic))
            keep.insert(p.pairingTopic, m_session->pairingKeys.value(p.pairingTopic));
    if (m_session->pairingKeys.contains(m_pendingPairingTopic))
        keep.insert(m_pendingPairingTopic, m_session->pairingKeys.value(m_pendingPairingTopic));
    // clear() would lose which pairing was current. It is read before and put back only if that
    // pairing's key was kept.
    const QString pairingTopic = m_session->pairingTopic;
    m_session->clear();
    m_session->pairingKeys = keep;
    if (keep.contains(pairingTopic))
        m_session->pairingTopic = pairingTopic;
    clearSession();
    // Emitted last, so handlers see the cleared session and the updated settings, and a session
    // started from a handler is not wiped afterwards.
    emit sessionClosed(sessionId, reason);
}

void WcProtocol::disconnectSession(const QString& sessionId)
{
    ZYR_ASSERT_MAIN_THREAD();
    // An id of an earlier session is ignored, so a late click cannot end the session that has
    // replaced it.
    if (m_session->topic.isEmpty() || sessionId != m_session->topic)
        return;
    endSession(QStringLiteral("User disconnected"), true, true);
    qInfo().noquote() << kTag << "Session disconnected";
}

void WcProtocol::handleSessionDelete(const QString& topic, qint64 id, const QJsonObject& params)
{
    // The dApp's own text. It is passed on with sessionClosed in full; only the log line cuts it
    // to 200 characters.
    const QString reason = params.value(QLatin1String("message")).toString();
    // Without this test, a dApp that merely holds a pairing could end the session of another one.
    if (topic != m_session->topic || m_session->topic.isEmpty()) {
        qWarning().noquote() << kTag << "Delete outside the session topic ignored";
        return;
    }
    // The dApp waits for this answer; it must go before the key is dropped.
    answer(topic, id, {{QStringLiteral("result"), true}});
    // The peer sent the delete, so it is not notified again; the wallet just leaves the topic.
    endSession(reason, false, true);
    qInfo().noquote() << kTag << "Session deleted by peer:" << reason.left(200);
}

void WcProtocol::onSessionExpiryCheck()
{
    // Runs once per kExpiryCheckMs, so an expired session may linger for up to that long.
    // activeSessions tests the expiry itself and does not list it during that time.
    if (!m_session->isExpired())
        return;
    qInfo().noquote() << kTag << "Session expired";
    // The dApp knows the expiry from the settlement, so no delete message is sent.
    endSession(QStringLiteral("Session expired"), false, false);
}

// The list holds at most one session. It is the protocol's own object, which is cleared and filled
// again for the next session, so callers should not take the pointer as tied to one dApp.
QList<IWeb3Session*> WcProtocol::activeSessions() const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_session->topic.isEmpty() && !m_session->isExpired())
        return {m_session};
    return {};
}

IWeb3Session* WcProtocol::findSession(const QString& sessionId) const
{
    ZYR_ASSERT_MAIN_THREAD();
    // Compares the id alone. Unlike activeSessions it does not test the expiry, so a session that
    // has expired but not yet been ended is still found.
    return m_session->sessionId() == sessionId ? m_session : nullptr;
}

// Made on first use and kept for the protocol's life as its child. It is separate from m_session,
// so what happens to the real session does not affect it.
IWeb3Session* WcProtocol::anonymousSession()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_anonymousSession) {
        m_anonymousSession = new WcSession(this);
        m_anonymousSession->peer.name = QStringLiteral("Anonymous");
        m_anonymousSession->peer.description = QStringLiteral("Anonymous WalletConnect request");
    }
    return m_anonymousSession;
}

}  // namespace Web3
