/*
 * Keeps the keys and metadata of one pairing and turns them into JSON and back. The usual path is
 * a key pair, then a pairing key by topic, then a session key derived from the peer's public key,
 * which also yields the session topic. Encryption and decryption find their key through one lookup
 * by topic, so the rule that keeps session and pairing topics apart must hold wherever either is
 * stored. The file-local helpers read stored values leniently: an unreadable one becomes an empty
 * or zero value instead of failing the load.
 */
#include "app/web3/walletconnect/zyr_wc_session.h"
#include "app/core/zyr_clock_now.h"

#include "app/core/zyr_thread_checks.h"
#include "app/web3/walletconnect/zyr_wc_crypto.h"
#include "app/web3/zyr_web3_secret_box.h"

#include <QDebug>
#include <QJsonArray>
#include <QRegularExpression>

namespace Web3 {
namespace {

constexpr char kTag[] = "[WcSession]";

QString s_str(const QJsonObject& o, const char* key)
{
    return o.value(QLatin1String(key)).toString();
}

QStringList s_strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& e : v.toArray())
        out << e.toString();
    return out;
}

QDateTime s_time(const QJsonValue& v)
{
    // Outside the years 1970..9999 a stored time is unreadable and counts as 0.
    constexpr qint64 kLatest = 253402300799;
    qint64 secs = 0;
    if (v.isDouble()) {
        const double d = v.toDouble();
        // The bounds are tested on the double before the cast, which would be undefined for a
        // value that does not fit.
        secs = (d >= 0 && d <= static_cast<double>(kLatest)) ? static_cast<qint64>(d) : 0;
    } else if (v.isString()) {
        // toLongLong() gives 0 for text that is not a number, so such text ends like a time out of
        // range.
        secs = v.toString().toLongLong();
        if (secs < 0 || secs > kLatest)
            secs = 0;
    }
    return QDateTime::fromSecsSinceEpoch(secs);
}

bool s_isHex(const QString& s)
{
    // Static, so the pattern is compiled once. The + needs at least one digit, so an empty text is
    // not hex.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]+$"));
    return hex.match(s).hasMatch();
}

// An absent key is stored as an empty text, not as a sealed empty value, so s_unseal() can return
// it as absent without a warning.
QString s_seal(const ZyrWeb3SecretBox& box, const QByteArray& key)
{
    if (key.isEmpty())
        return {};
    return box.protect(QString::fromLatin1(key.toHex()), WcSession::kKeyPurpose);
}

// Reverses s_seal(). The sealed form is tested first, then clear hex; whatever fits neither gives
// an empty key, which encrypt() and decrypt() treat as no key.
QByteArray s_unseal(const ZyrWeb3SecretBox& box, const QString& value)
{
    if (value.isEmpty())
        return {};
    if (ZyrWeb3SecretBox::isProtected(value)) {
        QString clear;
        // The sealed content must itself be hex, as s_seal() wrote it; otherwise fromHex() would
        // skip the foreign characters and yield a wrong key.
        if (!box.unprotect(value, WcSession::kKeyPurpose, &clear) || !s_isHex(clear)) {
            qWarning().noquote() << kTag << "A stored key does not open; it is dropped";
            return {};
        }
        return QByteArray::fromHex(clear.toLatin1());
    }
    // Clear hex of an older version: read now, sealed at the next save.
    if (s_isHex(value) && value.size() % 2 == 0)
        return QByteArray::fromHex(value.toLatin1());
    return {};
}

QJsonArray s_array(const QStringList& list)
{
    return QJsonArray::fromStringList(list);
}

}  // namespace

// Sealing and opening must use the same value, so a change here also affects keys that are already
// stored.
const QByteArray WcSession::kKeyPurpose = QByteArrayLiteral("web3/wc_session key");

// The connection time starts as the moment of construction; fromJson() replaces it with the stored
// one.
WcSession::WcSession(IWeb3Protocol* owner)
    : IWeb3Session(owner), connectedAtTime(ZyrClock::now()), m_owner(owner)
{
    ZYR_ASSERT_MAIN_THREAD();
}

WcSession::~WcSession() = default;

bool WcSession::isActive() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return !topic.isEmpty() && !isExpired();
}

QStringList WcSession::connectedChains() const
{
    ZYR_ASSERT_MAIN_THREAD();
    // Joins the lists in the key order of the map. A chain named in two namespaces appears twice.
    QStringList out;
    for (const Namespace& ns : namespaces)
        out << ns.chains;
    return out;
}

QStringList WcSession::connectedAccounts() const
{
    ZYR_ASSERT_MAIN_THREAD();
    QStringList out;
    for (const Namespace& ns : namespaces)
        out << ns.accounts;
    return out;
}

QStringList WcSession::approvedMethods() const
{
    ZYR_ASSERT_MAIN_THREAD();
    QStringList out;
    for (const Namespace& ns : namespaces)
        out << ns.methods;
    return out;
}

QVariantMap WcSession::toVariantMap() const
{
    ZYR_ASSERT_MAIN_THREAD();
    QVariantMap map = IWeb3Session::toVariantMap();
    map.insert(QStringLiteral("topic"), topic);
    map.insert(QStringLiteral("controller"), controller);
    map.insert(QStringLiteral("methods"), approvedMethods());
    return map;
}

void WcSession::generateKeyPair()
{
    ZYR_ASSERT_MAIN_THREAD();
    const WcCrypto::X25519KeyPair pair = WcCrypto::generateKeyPair();
    publicKey = pair.publicKey;
    privateKey = pair.privateKey;
}

// Adds or replaces the key of one pairing and makes that pairing the current one; keys of earlier
// pairings stay. An empty topic is refused as well, since it stands for "no session" in `topic`.
bool WcSession::setPairingKey(const QString& pairingTopicValue, const QByteArray& key)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (pairingTopicValue.isEmpty() || pairingTopicValue == topic) {
        qWarning().noquote() << kTag << "A pairing key for the session topic is refused";
        return false;
    }
    pairingKeys.insert(pairingTopicValue, key);
    pairingTopic = pairingTopicValue;
    return true;
}

// Runs X25519, then HKDF to a 32-byte key, then takes the topic from that key. It needs
// `privateKey` from generateKeyPair() or fromJson(). Results stay in locals until the last check
// has passed, so a failure leaves an existing session usable.
QString WcSession::deriveSessionKey(const QByteArray& peerPublicKey)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (peerPublicKey.size() != 32) {
        qWarning().noquote() << kTag << "Invalid peer public key size";
        return {};
    }
    const QByteArray shared = WcCrypto::deriveSharedSecret(privateKey, peerPublicKey);
    if (shared.isEmpty()) {
        qWarning().noquote() << kTag << "Failed to derive shared secret";
        return {};
    }
    const QByteArray key = WcCrypto::hkdfSha256(shared, 32);
    if (key.isEmpty())
        return {};
    const QString derived = WcCrypto::deriveSessionTopic(key);
    // symKeyForTopic() tries the session topic first, so a shared name would hide the pairing's
    // key behind the session key.
    if (pairingKeys.contains(derived)) {
        qWarning().noquote() << kTag << "Derived session topic is a pairing topic; refused";
        return {};
    }
    // Key and topic are set together, because the topic is computed from this very key.
    sessionKey = key;
    topic = derived;
    return topic;
}

QByteArray WcSession::symKeyForTopic(const QString& topicValue) const
{
    ZYR_ASSERT_MAIN_THREAD();
    // Without a session `topic` is empty, so an empty argument would otherwise match it below and
    // select `sessionKey`.
    if (topicValue.isEmpty())
        return {};
    if (topicValue == topic)
        return sessionKey;
    return pairingKeys.value(topicValue);
}

QByteArray WcSession::encrypt(const QString& topicValue, const QByteArray& plaintext) const
{
    ZYR_ASSERT_MAIN_THREAD();
    const QByteArray key = symKeyForTopic(topicValue);
    if (key.isEmpty()) {
        qWarning().noquote() << kTag << "No key for topic:" << topicValue.left(16);
        return {};
    }
    return WcCrypto::encrypt(plaintext, key);
}

// An empty result can mean that no key is known for the topic, so callers must test for it before
// using the text.
QByteArray WcSession::decrypt(const QString& topicValue, const QByteArray& envelope) const
{
    ZYR_ASSERT_MAIN_THREAD();
    const QByteArray key = symKeyForTopic(topicValue);
    if (key.isEmpty()) {
        qWarning().noquote() << kTag << "No key for topic:" << topicValue.left(16);
        return {};
    }
    return WcCrypto::decrypt(envelope, key);
}

// Ends the session and forgets its pairings. The key pair and the connection time keep their
// values. The signal comes last, so receivers see the state fully reset.
void WcSession::clear()
{
    ZYR_ASSERT_MAIN_THREAD();
    topic.clear();
    pairingTopic.clear();
    pairingKeys.clear();
    sessionKey.clear();
    peer = {};
    controller.clear();
    namespaces.clear();
    wallets.clear();
    expiry = QDateTime();
    emit stateChanged();
}

QJsonObject WcSession::toJson() const
{
    ZYR_ASSERT_MAIN_THREAD();
    const ZyrWeb3SecretBox box;
    QJsonObject ns;
    for (auto it = namespaces.cbegin(); it != namespaces.cend(); ++it)
        ns.insert(it.key(), QJsonObject{{QStringLiteral("accounts"), s_array(it->accounts)},
                                        {QStringLiteral("chains"), s_array(it->chains)},
                                        {QStringLiteral("events"), s_array(it->events)},
                                        {QStringLiteral("methods"), s_array(it->methods)}});
    QJsonObject keys;
    for (auto it = pairingKeys.cbegin(); it != pairingKeys.cend(); ++it)
        keys.insert(it.key(), s_seal(box, it.value()));
    // An unset expiry is written as 0, which s_time() reads back as the start of 1970, a time long
    // past.
    return QJsonObject{
        {QStringLiteral("connectedAt"), connectedAtTime.toSecsSinceEpoch()},
        {QStringLiteral("controller"), controller},
        {QStringLiteral("expiry"), expiry.isValid() ? expiry.toSecsSinceEpoch() : 0},
        {QStringLiteral("namespaces"), ns},
        {QStringLiteral("pairingKeys"), keys},
        {QStringLiteral("pairingTopic"), pairingTopic},
        {QStringLiteral("peer"), QJsonObject{{QStringLiteral("description"), peer.description},
                                             {QStringLiteral("icons"), s_array(peer.icons)},
                                             {QStringLiteral("name"), peer.name},
                                             {QStringLiteral("url"), peer.url}}},
        {QStringLiteral("privateKey"), s_seal(box, privateKey)},
        {QStringLiteral("publicKey"), QString::fromLatin1(publicKey.toHex())},
        {QStringLiteral("sessionSymKey"), s_seal(box, sessionKey)},
        {QStringLiteral("topic"), topic},
        {QStringLiteral("wallets"), s_array(wallets)},
    };
}

bool WcSession::fromJson(const QJsonObject& o)
{
    ZYR_ASSERT_MAIN_THREAD();
    return fromJson(o, ZyrWeb3SecretBox());
}

// Replaces the stored fields one by one instead of merging. Even when it returns false for a
// missing topic, the old state is gone and stateChanged() has been emitted.
bool WcSession::fromJson(const QJsonObject& o, const ZyrWeb3SecretBox& box)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Must be read before the pairing keys, because the loop over them compares each name with it.
    topic = s_str(o, "topic");
    pairingTopic = s_str(o, "pairingTopic");
    controller = s_str(o, "controller");
    sessionKey = s_unseal(box, s_str(o, "sessionSymKey"));
    privateKey = s_unseal(box, s_str(o, "privateKey"));
    const QString pub = s_str(o, "publicKey");
    publicKey = s_isHex(pub) ? QByteArray::fromHex(pub.toLatin1()) : QByteArray();
    expiry = s_time(o.value(QLatin1String("expiry")));
    connectedAtTime = s_time(o.value(QLatin1String("connectedAt")));
    const QJsonObject p = o.value(QLatin1String("peer")).toObject();
    peer.name = s_str(p, "name");
    peer.description = s_str(p, "description");
    peer.url = s_str(p, "url");
    peer.icons = s_strings(p.value(QLatin1String("icons")));
    namespaces.clear();
    const QJsonObject ns = o.value(QLatin1String("namespaces")).toObject();
    for (auto it = ns.constBegin(); it != ns.constEnd(); ++it) {
        const QJsonObject n = it.value().toObject();
        // The values follow the declaration order of Namespace: chains, methods, events, accounts.
        // All four are string lists, so a swapped pair would still compile.
        namespaces.insert(it.key(), Namespace{s_strings(n.value(QLatin1String("chains"))),
                                              s_strings(n.value(QLatin1String("methods"))),
                                              s_strings(n.value(QLatin1String("events"))),
                                              s_strings(n.value(QLatin1String("accounts")))});
    }
    pairingKeys.clear();
    const QJsonObject keys = o.value(QLatin1String("pairingKeys")).toObject();
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it) {
        // An older version could store a pasted link's key under the session topic.
        if (!topic.isEmpty() && it.key() == topic) {
            qWarning().noquote() << kTag << "A stored pairing key under the session topic is dropped";
            continue;
        }
        // A key that does not open leaves its topic in the map with an empty key, so encrypt() and
        // decrypt() return nothing for it.
        pairingKeys.insert(it.key(), s_unseal(box, it.value().toString()));
    }
    wallets = s_strings(o.value(QLatin1String("wallets")));
    emit stateChanged();
    return !topic.isEmpty();
}

}  // namespace Web3
