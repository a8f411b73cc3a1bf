// The WalletConnect session: key agreement with a dApp, key choice by topic, activity and
// the persisted form with its sealed keys.
#include "app/web3/walletconnect/zyr_wc_crypto.h"
#include "app/web3/walletconnect/zyr_wc_session.h"
#include "app/web3/zyr_web3_secret_box.h"
#include "app_test_util.h"
#include "web3/web3_stub_protocol.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSignalSpy>

using namespace Web3;

namespace {

// A settled session with every field filled.
void s_fill(WcSession& s)
{
    s.generateKeyPair();
    s.setPairingKey(QStringLiteral("aa11"), QByteArray(32, '\x11'));
    const auto dapp = WcCrypto::generateKeyPair();
    ASSERT_FALSE(s.deriveSessionKey(dapp.publicKey).isEmpty());
    s.peer = {QStringLiteral("Halvern Market"), QStringLiteral("Trades ZORB"), QStringLiteral("https://halvern.example"),
              {QStringLiteral("https://halvern.example/a.png"), QStringLiteral("https://halvern.example/b.png")}};
    s.controller = s.publicKeyHex();
    s.namespaces.insert(QStringLiteral("vtl"),
                        {{QStringLiteral("vtl:Dunmoor")},
                         {QStringLiteral("getWallets"), QStringLiteral("sendTransaction")},
                         {QStringLiteral("accountsChanged")},
                         {QStringLiteral("vtl:Dunmoor:addr1")}});
    s.wallets = {QStringLiteral("savings")};
    s.expiry = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + 3600);
}

}  // namespace

TEST(WcSession, FreshSessionAndActivity)
{
    Web3Test::StubProtocol owner;
    WcSession s(&owner);
    EXPECT_FALSE(s.isActive());
    EXPECT_FALSE(s.expiresAt().isValid());
    EXPECT_LE(qAbs(s.connectedAt().secsTo(QDateTime::currentDateTime())), 2);
    EXPECT_EQ(s.protocolId(), QStringLiteral("walletconnect"));
    EXPECT_EQ(s.ownerProtocol(), &owner);
    EXPECT_TRUE(s.peerIcon().isEmpty());

    s.topic = QStringLiteral("ab");
    EXPECT_TRUE(s.isActive());
    s.expiry = QDateTime::currentDateTime().addSecs(-1);
    EXPECT_FALSE(s.isActive());
    s.expiry = QDateTime::currentDateTime().addSecs(60);
    EXPECT_TRUE(s.isActive());
    EXPECT_EQ(s.toVariantMap().value("expiryTimestamp").toLongLong(), s.expiry.toSecsSinceEpoch());
    s.expiry = QDateTime();
    EXPECT_EQ(s.toVariantMap().value("expiryTimestamp").toLongLong(), 0);
}

TEST(WcSession, BothSidesDeriveOneKeyAndTopicIsSessionId)
{
    Web3Test::StubProtocol owner;
    WcSession s(&owner);
    s.generateKeyPair();
    const QString pubBefore = s.publicKeyHex();
    EXPECT_EQ(pubBefore.size(), 64);
    const auto dapp = WcCrypto::generateKeyPair();
    const QString topic = s.deriveSessionKey(dapp.publicKey);
    ASSERT_EQ(topic.size(), 64);
    EXPECT_EQ(topic, s.sessionId());
    const QByteArray dappKey = WcCrypto::hkdfSha256(WcCrypto::deriveSharedSecret(dapp.privateKey, s.publicKey), 32);
    EXPECT_EQ(dappKey, s.sessionKey);
    EXPECT_EQ(WcCrypto::deriveSessionTopic(dappKey), topic);

    // An envelope the dApp seals on the session topic opens here, and back.
    EXPECT_EQ(s.decrypt(topic, WcCrypto::encrypt("ping", dappKey)), "ping");
    EXPECT_EQ(WcCrypto::decrypt(s.encrypt(topic, "pong"), dappKey), "pong");

    MessageCapture log;
    for (int size : {31, 33}) {
        EXPECT_TRUE(s.deriveSessionKey(QByteArray(size, 'k')).isEmpty());
        EXPECT_EQ(s.sessionId(), topic);
    }
    EXPECT_TRUE(log.contains("[WcSession] Invalid peer public key size"));

    // A pairing key never takes the session topic: refused, the session key stays; a record
    // an older version stored with one there loads without it.
    const QByteArray sessionKey = s.symKeyForTopic(topic);
    EXPECT_FALSE(s.setPairingKey(topic, QByteArray(32, '\x22')));
    EXPECT_EQ(s.symKeyForTopic(topic), sessionKey);
    EXPECT_FALSE(s.isPairingTopic(topic));
    QJsonObject stored = s.toJson();
    stored.insert(QStringLiteral("pairingKeys"), QJsonObject{{topic, QString(64, QLatin1Char('2'))}});
    WcSession restored(&owner);
    ASSERT_TRUE(restored.fromJson(stored));
    EXPECT_EQ(restored.symKeyForTopic(topic), sessionKey);
    EXPECT_TRUE(restored.pairingKeys.isEmpty());

    s.clear();
    EXPECT_EQ(s.publicKeyHex(), pubBefore);
    MessageCapture log2;
    EXPECT_TRUE(s.encrypt(topic, "x").isEmpty());
    ASSERT_TRUE(log2.contains("[WcSession] No key for topic:"));
    for (const QString& line : log2.lines())
        EXPECT_FALSE(line.contains(topic.left(17))) << line.toStdString();
}

TEST(WcSession, JsonRoundTripSealsKeysAndIsIdempotent)
{
    Web3Test::StubProtocol owner;
    WcSession a(&owner);
    s_fill(a);
    const QJsonObject stored = a.toJson();
    for (const char* member : {"privateKey", "sessionSymKey"}) {
        const QString v = stored.value(QLatin1String(member)).toString();
        EXPECT_TRUE(ZyrWeb3SecretBox::isProtected(v)) << member;
        EXPECT_FALSE(v.contains(QString::fromLatin1(a.privateKey.toHex())));
    }
    EXPECT_TRUE(ZyrWeb3SecretBox::isProtected(stored.value("pairingKeys").toObject().value("aa11").toString()));

    WcSession b(&owner);
    QSignalSpy changed(&b, &IWeb3Session::stateChanged);
    ASSERT_TRUE(b.fromJson(stored));
    ASSERT_TRUE(b.fromJson(stored));
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(b.topic, a.topic);
    EXPECT_EQ(b.pairingTopic, a.pairingTopic);
    EXPECT_EQ(b.sessionKey, a.sessionKey);
    EXPECT_EQ(b.privateKey, a.privateKey);
    EXPECT_EQ(b.publicKey, a.publicKey);
    EXPECT_EQ(b.pairingKeys, a.pairingKeys);
    EXPECT_EQ(b.peer.icons, a.peer.icons);
    EXPECT_EQ(b.peerName(), a.peerName());
    EXPECT_EQ(b.controller, a.controller);
    EXPECT_EQ(b.approvedMethods(), a.approvedMethods());
    EXPECT_EQ(b.connectedAccounts(), a.connectedAccounts());
    EXPECT_EQ(b.connectedWallets(), a.connectedWallets());
    EXPECT_EQ(b.expiry.toSecsSinceEpoch(), a.expiry.toSecsSinceEpoch());
    EXPECT_EQ(b.connectedAt().toSecsSinceEpoch(), a.connectedAt().toSecsSinceEpoch());
    EXPECT_EQ(b.toJson().value("topic"), stored.value("topic"));
}

TEST(WcSession, EmptyObjectAndClearHexFromOlderVersions)
{
    Web3Test::StubProtocol owner;
    WcSession s(&owner);
    s_fill(s);
    QSignalSpy changed(&s, &IWeb3Session::stateChanged);
    EXPECT_FALSE(s.fromJson(QJsonObject()));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(s.topic.isEmpty());
    EXPECT_TRUE(s.sessionKey.isEmpty());
    EXPECT_TRUE(s.privateKey.isEmpty());
    EXPECT_TRUE(s.namespaces.isEmpty());
    EXPECT_TRUE(s.pairingKeys.isEmpty());
    EXPECT_TRUE(s.peer.icons.isEmpty());
    EXPECT_EQ(s.expiry.toSecsSinceEpoch(), 0);
    EXPECT_EQ(s.connectedAt().toSecsSinceEpoch(), 0);
    EXPECT_FALSE(s.isActive());

    const QByteArray key(32, '\x5a');
    const QJsonObject old{{"topic", "cd34"},
                          {"sessionSymKey", QString::fromLatin1(key.toHex().toUpper())},
                          {"privateKey", QString::fromLatin1(QByteArray(32, '\x01').toHex())},
                          {"pairingKeys", QJsonObject{{"aa11", QString::fromLatin1(key.toHex())}}},
                          {"expiry", QString::number(QDateTime::currentSecsSinceEpoch() + 60)}};
    ASSERT_TRUE(s.fromJson(old));
    EXPECT_EQ(s.sessionKey, key);
    EXPECT_EQ(s.privateKey, QByteArray(32, '\x01'));
    EXPECT_EQ(s.pairingKeys.value("aa11"), key);
    EXPECT_TRUE(s.isActive());
    const QJsonObject rewritten = s.toJson();
    EXPECT_TRUE(ZyrWeb3SecretBox::isProtected(rewritten.value("sessionSymKey").toString()));
    EXPECT_TRUE(ZyrWeb3SecretBox::isProtected(rewritten.value("privateKey").toString()));
    EXPECT_TRUE(ZyrWeb3SecretBox::isProtected(rewritten.value("pairingKeys").toObject().value("aa11").toString()));

    // A sealed value that does not open gives an empty key, not garbage.
    QJsonObject damaged = rewritten;
    damaged.insert("sessionSymKey", QStringLiteral("zw1:AAAA"));
    ASSERT_TRUE(s.fromJson(damaged));
    EXPECT_TRUE(s.sessionKey.isEmpty());
}
