// The relay link's cryptography against known answers made by independent implementations
// (tests/vectors/walletconnect), and its refusals.
#include "app/web3/walletconnect/zyr_wc_crypto.h"
#include "app_test_util.h"
#include "web3/walletconnect/wc_test_util.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <openssl/evp.h>

using namespace Web3;

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so a mistyped vector shows up as a
// wrong value or length in a test rather than as an error here.
QByteArray hexv(const char* name)
{
    return QByteArray::fromHex(WcTest::vector(name).toLatin1());
}

// Token parts carry no '=' padding, which fromBase64 accepts.
QByteArray s_b64url(const QString& part)
{
    return QByteArray::fromBase64(part.toLatin1(), QByteArray::Base64UrlEncoding);
}

// Checks a signature with OpenSSL directly, so WcCrypto's signing is not judged by its own code.
// The key length is passed as a fixed 32, so pub must hold 32 bytes.
bool s_verifyEd25519(const QByteArray& pub, const QByteArray& msg, const QByteArray& sig)
{
    EVP_PKEY* key = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                                reinterpret_cast<const unsigned char*>(pub.constData()), 32);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Ed25519 hashes internally, hence the null digest and the one-shot call over the whole
    // message. The result is compared with 1 because failures may be 0 or negative.
    const bool ok = key && ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, key) == 1
                    && EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(sig.constData()), sig.size(),
                                        reinterpret_cast<const unsigned char*>(msg.constData()), msg.size())
                           == 1;
    // Both free functions accept null, so one path cleans up whichever step failed.
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(key);
    return ok;
}

// The private key is 64 bytes: the 32-byte seed followed by the 32-byte public key.
WcCrypto::Ed25519KeyPair s_vectorEdPair()
{
    const QByteArray pub = hexv("ed25519_public");
    return {pub, hexv("ed25519_seed") + pub};
}

}  // namespace

TEST(WcCrypto, KeyAgreementSessionKeyAndTopicMatchIndependentVectors)
{
    const QByteArray walletPriv = hexv("x25519_wallet_private");
    const QByteArray dappPub = hexv("x25519_dapp_public");
    // Each step feeds the next, as in a real pairing: shared secret, then session key by HKDF,
    // then topic from the session key.
    const QByteArray shared = WcCrypto::deriveSharedSecret(walletPriv, dappPub);
    EXPECT_EQ(shared.toHex(), hexv("x25519_shared").toHex());
    // Both sides agree.
    EXPECT_EQ(WcCrypto::deriveSharedSecret(hexv("x25519_dapp_private"), hexv("x25519_wallet_public")), shared);
    const QByteArray sessionKey = WcCrypto::hkdfSha256(shared, 32);
    EXPECT_EQ(sessionKey.toHex(), hexv("hkdf_session_key").toHex());
    // SHA-256 yields 32 bytes a round, so 64 bytes need a second HKDF expansion round that the
    // session key never reaches.
    EXPECT_EQ(WcCrypto::hkdfSha256(shared, 64).toHex(), hexv("hkdf_64").toHex());
    EXPECT_EQ(WcCrypto::deriveSessionTopic(sessionKey), WcTest::vector("session_topic"));
    // The topic is the SHA-256 digest of the key as text; an empty key is digested too, not
    // refused.
    EXPECT_EQ(WcCrypto::deriveSessionTopic({}), WcTest::vector("sha256_empty"));
}

TEST(WcCrypto, FreshKeyPairsAgree)
{
    const auto a = WcCrypto::generateKeyPair();
    const auto b = WcCrypto::generateKeyPair();
    // The sizes matter to the last check: deriveSharedSecret returns empty for keys of a wrong
    // size, and two empty results would compare equal.
    ASSERT_EQ(a.publicKey.size(), 32);
    ASSERT_EQ(a.privateKey.size(), 32);
    EXPECT_NE(a.privateKey, b.privateKey);
    EXPECT_EQ(WcCrypto::deriveSharedSecret(a.privateKey, b.publicKey),
              WcCrypto::deriveSharedSecret(b.privateKey, a.publicKey));
}

TEST(WcCrypto, KeyAgreementRefusesBadKeys)
{
    const QByteArray priv = hexv("x25519_wallet_private");
    MessageCapture log;
    EXPECT_TRUE(WcCrypto::deriveSharedSecret(priv, QByteArray(31, 'a')).isEmpty());
    EXPECT_TRUE(WcCrypto::deriveSharedSecret(priv.left(31), hexv("x25519_dapp_public")).isEmpty());
    EXPECT_TRUE(log.contains("[WcCrypto] Invalid key sizes for DH"));
    // This key has the right length, so it passes the size check and is refused by the key
    // agreement itself, with a different log line.
    EXPECT_TRUE(WcCrypto::deriveSharedSecret(priv, QByteArray(32, '\0')).isEmpty());
    EXPECT_TRUE(log.contains("[WcCrypto] X25519 DH failed:"));
}

TEST(WcCrypto, EnvelopesMatchIndependentVectors)
{
    const QByteArray key = hexv("env_key");
    const QByteArray nonce = hexv("env_nonce");
    const QByteArray plain = hexv("env_plain");
    // The nonce is passed in so that the result is repeatable and can be compared byte for byte;
    // encrypt picks its own.
    EXPECT_EQ(WcCrypto::encryptWithNonce(plain, key, nonce).toHex(), hexv("env_type0").toHex());
    EXPECT_EQ(WcCrypto::encryptWithNonce({}, key, nonce).toHex(), hexv("env_type0_empty").toHex());
    EXPECT_EQ(WcCrypto::decrypt(hexv("env_type0"), key), plain);
    // A type 1 envelope carries a 32-byte public key after the type byte. decrypt skips over it
    // and opens the rest with the key it is given.
    EXPECT_EQ(WcCrypto::decrypt(hexv("env_type1"), key), plain);
}

TEST(WcCrypto, EncryptUsesFreshNonces)
{
    const QByteArray key = hexv("env_key");
    const QByteArray a = WcCrypto::encrypt("Dunmoor", key);
    const QByteArray b = WcCrypto::encrypt("Dunmoor", key);
    // The overhead is 1 type byte, a 12-byte nonce and a 16-byte tag, 29 in all; the text adds 7,
    // giving 36.
    EXPECT_EQ(a.size(), 29 + 7);
    EXPECT_EQ(a[0], '\0');
    EXPECT_NE(a, b);
    EXPECT_EQ(WcCrypto::decrypt(a, key), "Dunmoor");
    EXPECT_EQ(WcCrypto::decrypt(b, key), "Dunmoor");

    // decrypt returns empty both for an empty message and for a refusal, so the silent log is what
    // shows that this one succeeded.
    MessageCapture log;
    const QByteArray empty = WcCrypto::encrypt({}, key);
    EXPECT_EQ(empty.size(), 29);
    EXPECT_TRUE(WcCrypto::decrypt(empty, key).isEmpty());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
}

TEST(WcCrypto, DecryptRefusals)
{
    const QByteArray key = hexv("env_key");
    const QByteArray type0 = hexv("env_type0");
    struct Case {
        QByteArray envelope;
        QByteArray key;
        const char* log;
    };
    // A valid type 0 envelope whose type byte is changed after sealing. It still opens further
    // down, since the tag does not cover that byte.
    const QByteArray type2 = [&] {
        QByteArray e = WcCrypto::encryptWithNonce("x", key, hexv("env_nonce"));
        e[0] = 2;
        return e;
    }();
    // The lengths sit on the limits. Type 0 needs 29 bytes, so 28 is too short and 29 gets as far
    // as the MAC; type 1 needs 1 + 32 + 12 + 16 = 61, so 60 is too short and 61 gets as far. Keys
    // of 31 and 33 bytes surround the required 32.
    const Case cases[] = {
        {{}, key, "[WcCrypto] Envelope too short"},
        {QByteArray(28, '\0'), key, "[WcCrypto] Envelope too short after parsing"},
        {QByteArray(1, '\1') + QByteArray(59, 'a'), key, "[WcCrypto] Type1 envelope too short"},
        {type0, key.left(31), "[WcCrypto] Invalid key size for decryption: 31"},
        {type0, key + 'x', "[WcCrypto] Invalid key size for decryption: 33"},
        {QByteArray(29, '\0'), key, "[WcCrypto] Decryption failed (invalid MAC)"},
        {QByteArray(1, '\1') + QByteArray(60, 'a'), key, "[WcCrypto] Decryption failed (invalid MAC)"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a line logged by an earlier case cannot satisfy this
        // one.
        MessageCapture log;
        EXPECT_TRUE(WcCrypto::decrypt(c.envelope, c.key).isEmpty()) << c.log;
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.log))) << c.log;
    }
    // A first byte 2 reads with the type-0 layout.
    EXPECT_EQ(WcCrypto::decrypt(type2, key), "x");
    // Any changed byte of nonce, ciphertext or tag breaks the MAC.
    for (qsizetype i = 1; i < type0.size(); ++i) {
        // Byte 0 is left out: flipping its low bit would make the envelope type 1, which is read
        // with another layout.
        QByteArray bad = type0;
        bad[i] = static_cast<char>(bad[i] ^ 0x01);
        MessageCapture log;
        EXPECT_TRUE(WcCrypto::decrypt(bad, key).isEmpty()) << i;
        EXPECT_TRUE(log.contains("[WcCrypto] Decryption failed (invalid MAC)")) << i;
    }
    MessageCapture log;
    EXPECT_TRUE(WcCrypto::encrypt("x", key.left(31)).isEmpty());
    EXPECT_TRUE(WcCrypto::encrypt("x", key + 'x').isEmpty());
    EXPECT_TRUE(log.contains("[WcCrypto] Invalid key size for encryption: 31"));
    EXPECT_TRUE(log.contains("[WcCrypto] Invalid key size for encryption: 33"));
}

TEST(WcCrypto, Ed25519DidKeyAndSignatureMatchIndependentVectors)
{
    const auto pair = s_vectorEdPair();
    const QByteArray sig = hexv("ed25519_sig_hello");
    // Ed25519 signatures are deterministic, so the bytes can be compared with a stored answer.
    EXPECT_EQ(WcCrypto::ed25519Sign("Dunmoor relay hello", pair.privateKey).toHex(), sig.toHex());
    // The bare 32-byte seed signs the same as the 64-byte key.
    EXPECT_EQ(WcCrypto::ed25519Sign("Dunmoor relay hello", pair.privateKey.left(32)).toHex(), sig.toHex());
    const QString did = WcCrypto::publicKeyToDidKey(pair.publicKey);
    EXPECT_EQ(did, WcTest::vector("did_key"));
    // "did:key:" takes 8 characters, the base58 marker 'z' 1, and the two-byte key type with the
    // 32-byte key 47 more.
    EXPECT_EQ(did.size(), 56);

    const auto fresh = WcCrypto::generateEd25519KeyPair();
    ASSERT_EQ(fresh.publicKey.size(), 32);
    ASSERT_EQ(fresh.privateKey.size(), 64);
    // Same layout as s_vectorEdPair builds by hand; the relay token needs the full 64 bytes.
    EXPECT_EQ(fresh.privateKey.mid(32), fresh.publicKey);
    EXPECT_EQ(WcCrypto::publicKeyToDidKey(fresh.publicKey).size(), 56);

    MessageCapture log;
    EXPECT_TRUE(WcCrypto::publicKeyToDidKey(pair.publicKey.left(31)).isEmpty());
    EXPECT_TRUE(log.contains("[WcCrypto] Invalid public key size for did:key: 31"));
    EXPECT_TRUE(WcCrypto::ed25519Sign("x", QByteArray(31, 'a')).isEmpty());
}

TEST(WcCrypto, RelayTokenMatchesIndependentVectorAndShape)
{
    const auto pair = s_vectorEdPair();
    // With the issue time passed in, the whole token is fixed, signature included, and can be
    // compared as text.
    const QString jwt = WcCrypto::createRelayAuthJwtAt(pair, WcTest::vector("jwt_audience"),
                                                       WcTest::vector("jwt_iat").toLongLong());
    EXPECT_EQ(jwt, WcTest::vector("jwt"));

    // This variant takes no issue time, so its shape, claims and signature are checked instead of
    // its exact text.
    const QString now = WcCrypto::createRelayAuthJwt(pair, QStringLiteral("wss://relay.halvern.example"));
    const QStringList parts = now.split(QLatin1Char('.'));
    ASSERT_EQ(parts.size(), 3);
    // Base64url without padding leaves out these characters, which lets the token stand in a URL
    // query unescaped.
    EXPECT_FALSE(now.contains(QRegularExpression(QStringLiteral("[=+/]"))));
    EXPECT_EQ(s_b64url(parts[0]), R"({"alg":"EdDSA","typ":"JWT"})");
    const QJsonObject claims = QJsonDocument::fromJson(s_b64url(parts[1])).object();
    // The token is valid for one day: 24 * 3600 = 86400 seconds.
    EXPECT_EQ(claims.value("exp").toInteger() - claims.value("iat").toInteger(), 86400);
    EXPECT_EQ(claims.value("iss").toString(), WcTest::vector("did_key"));
    EXPECT_EQ(claims.value("sub").toString(), WcCrypto::generateClientId(pair.publicKey));
    // The signature covers the encoded header and claims joined by a dot, not the decoded JSON.
    EXPECT_TRUE(s_verifyEd25519(pair.publicKey, (parts[0] + '.' + parts[1]).toLatin1(), s_b64url(parts[2])));

    MessageCapture log;
    // The seed alone is enough for ed25519Sign but is refused here.
    EXPECT_TRUE(WcCrypto::createRelayAuthJwt({pair.publicKey, pair.privateKey.left(32)}, "wss://x").isEmpty());
    EXPECT_TRUE(log.contains("[WcCrypto] Invalid key pair for JWT"));
    // A failed token gives an empty URL, never one that lacks the auth item.
    EXPECT_TRUE(WcCrypto::buildAuthenticatedRelayUrl("wss://x", "p", {}).isEmpty());
    EXPECT_TRUE(log.contains("[WcCrypto] Failed to create relay auth JWT"));
}

TEST(WcCrypto, AuthenticatedUrlDropsQueryAndOrdersItems)
{
    const auto pair = s_vectorEdPair();
    const QString url = WcCrypto::buildAuthenticatedRelayUrl(QStringLiteral("wss://relay.halvern.example?old=1&x=2"),
                                                             QStringLiteral("0123abcd"), pair);
    // Anchored at both ends, so a leftover of the old query or another order of items fails the
    // match. The auth group excludes '&' and '=', so it captures the token alone.
    const QRegularExpression shape(
        QStringLiteral(R"(^wss://relay\.halvern\.example\?auth=([A-Za-z0-9_.-]+)&projectId=0123abcd&ua=(.+)$)"));
    const auto m = shape.match(url);
    ASSERT_TRUE(m.hasMatch()) << url.toStdString();
    EXPECT_EQ(m.captured(2), QString::fromLatin1(WcCrypto::kRelayUserAgent));
    const QJsonObject claims =
        QJsonDocument::fromJson(s_b64url(m.captured(1).split(QLatin1Char('.')).value(1))).object();
    // The audience is the relay address with its query already removed, not the URL as passed in.
    EXPECT_EQ(claims.value("aud").toString(), QStringLiteral("wss://relay.halvern.example"));
}
