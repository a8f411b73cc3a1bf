// The WalletConnect session: what the wallet keeps about the one dApp it is paired with.
//
// It holds the wallet's own X25519 key pair (made once, survives clear()), the pairing
// topic and the symmetric keys of joined pairings, the session key and topic agreed with
// the dApp, the dApp's metadata, the approved namespaces, the controller, the granted
// wallets, the connection time and the expiry. It picks the key of a relay topic by what the
// topic belongs to: the session topic opens only with the session key, a pairing topic only
// with its pairing key; a pairing key is never stored under the session topic (a pasted
// link naming it would otherwise take the session over), nor read back from a stored record.
//
// Invariants: active only with a non-empty session topic and an expiry not passed; the
// session topic is the SHA-256 hex of the session key when deriveSessionKey set both.
//
// Persisted form (toJson/fromJson), members written in alphabetical order. The private
// key, the session key and the pairing keys are sealed with the per-user Web3 secret box
// (never written in clear); a hex-only value is a key stored in clear by an older version
// and is still read. Main thread only; no locks.
#pragma once

#include "app/web3/zyr_web3_protocol.h"
#include "app/core/zyr_thread_checks.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

namespace Web3 {

class ZyrWeb3SecretBox;

class WcSession : public IWeb3Session {
    Q_OBJECT
public:
    struct PeerMetadata {
        QString name;
        QString description;
        QString url;
        QStringList icons;
    };
    struct Namespace {
        QStringList chains;
        QStringList methods;
        QStringList events;
        QStringList accounts;
    };

    explicit WcSession(IWeb3Protocol* owner);
    ~WcSession() override;

    // IWeb3Session
    QString sessionId() const override { ZYR_ASSERT_MAIN_THREAD(); return topic; }
    QString protocolId() const override { ZYR_ASSERT_MAIN_THREAD(); return QStringLiteral("walletconnect"); }
    IWeb3Protocol* ownerProtocol() const override { ZYR_ASSERT_MAIN_THREAD(); return m_owner; }
    QString peerName() const override { ZYR_ASSERT_MAIN_THREAD(); return peer.name; }
    QString peerUrl() const override { ZYR_ASSERT_MAIN_THREAD(); return peer.url; }
    QString peerIcon() const override { ZYR_ASSERT_MAIN_THREAD(); return peer.icons.value(0); }
    QString peerDescription() const override { ZYR_ASSERT_MAIN_THREAD(); return peer.description; }
    bool isActive() const override;
    QDateTime connectedAt() const override { ZYR_ASSERT_MAIN_THREAD(); return connectedAtTime; }
    QDateTime expiresAt() const override { ZYR_ASSERT_MAIN_THREAD(); return expiry; }
    QStringList connectedChains() const override;
    QStringList connectedAccounts() const override;
    // The wallets granted at approval; empty when none were named.
    QStringList connectedWallets() const override { ZYR_ASSERT_MAIN_THREAD(); return wallets; }
    QVariantMap toVariantMap() const override;

    void generateKeyPair();
    QString publicKeyHex() const { ZYR_ASSERT_MAIN_THREAD(); return QString::fromLatin1(publicKey.toHex()); }
    // False (nothing stored) when the topic is the session topic.
    bool setPairingKey(const QString& pairingTopicValue, const QByteArray& key);
    bool isPairingTopic(const QString& topicValue) const
    {
        ZYR_ASSERT_MAIN_THREAD();
        return !topicValue.isEmpty() && topicValue != topic && pairingKeys.contains(topicValue);
    }
    // The new session topic, or empty (state unchanged) on failure.
    QString deriveSessionKey(const QByteArray& peerPublicKey);
    QByteArray symKeyForTopic(const QString& topicValue) const;
    QByteArray encrypt(const QString& topicValue, const QByteArray& plaintext) const;
    QByteArray decrypt(const QString& topicValue, const QByteArray& envelope) const;
    QStringList approvedMethods() const;

    void clear();
    QJsonObject toJson() const;
    // True when a session topic was read.
    bool fromJson(const QJsonObject& object);
    // The same with a given box (tests and fuzzing keep their key elsewhere).
    bool fromJson(const QJsonObject& object, const ZyrWeb3SecretBox& box);

    // Open to the protocol.
    QString topic;
    QString pairingTopic;
    QByteArray publicKey;
    QByteArray privateKey;
    QMap<QString, QByteArray> pairingKeys;
    QByteArray sessionKey;
    PeerMetadata peer;
    QString controller;
    QMap<QString, Namespace> namespaces;
    QStringList wallets;
    QDateTime connectedAtTime;
    QDateTime expiry;

    // Sealing purpose of the stored keys.
    static const QByteArray kKeyPurpose;

private:
    IWeb3Protocol* m_owner;
};

}  // namespace Web3
