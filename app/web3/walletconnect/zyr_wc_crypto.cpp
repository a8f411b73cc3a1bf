#include "app/web3/walletconnect/zyr_wc_crypto.h"
#include "app/core/zyr_clock_now.h"

#include "sdk/core/zyr_base58.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <memory>
#include <vector>

namespace Web3::WcCrypto {
namespace {

constexpr char kTag[] = "[WcCrypto]";
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
constexpr qint64 kJwtLifetime = 86400;

const QByteArray s_ed25519MulticodecPrefix = QByteArray::fromHex("ed01");

struct PkeyDel {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct PkeyCtxDel {
    void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
};
struct MdCtxDel {
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
struct CipherCtxDel {
    void operator()(EVP_CIPHER_CTX* p) const { EVP_CIPHER_CTX_free(p); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyDel>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxDel>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxDel>;
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDel>;

QString s_openSslError()
{
    const unsigned long code = ERR_get_error();
    char buf[256] = {};
    ERR_error_string_n(code, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

void s_critical(const char* text)
{
    qCritical().noquote() << kTag << text << s_openSslError();
    ERR_clear_error();
}

const unsigned char* s_bytes(const QByteArray& b)
{
    return reinterpret_cast<const unsigned char*>(b.constData());
}

unsigned char* s_bytes(QByteArray& b)
{
    return reinterpret_cast<unsigned char*>(b.data());
}

// Raw key pair of a curve type: public and private bytes, both empty on failure.
bool s_generateRaw(int type, const char* name, QByteArray* pub, QByteArray* priv)
{
    PkeyCtx ctx(EVP_PKEY_CTX_new_id(type, nullptr));
    if (!ctx) {
        s_critical(qPrintable(QStringLiteral("Failed to create %1 context:").arg(QLatin1String(name))));
        return false;
    }
    EVP_PKEY* raw = nullptr;
    if (EVP_PKEY_keygen_init(ctx.get()) <= 0 || EVP_PKEY_keygen(ctx.get(), &raw) <= 0) {
        s_critical(qPrintable(QStringLiteral("Failed to generate %1 key pair:").arg(QLatin1String(name))));
        return false;
    }
    Pkey key(raw);
    size_t len = kKeySize;
    pub->resize(kKeySize);
    if (EVP_PKEY_get_raw_public_key(key.get(), s_bytes(*pub), &len) <= 0 || len != kKeySize) {
        pub->clear();
        s_critical(qPrintable(QStringLiteral("Failed to extract %1 public key:").arg(QLatin1String(name))));
        return false;
    }
    len = kKeySize;
    priv->resize(kKeySize);
    if (EVP_PKEY_get_raw_private_key(key.get(), s_bytes(*priv), &len) <= 0 || len != kKeySize) {
        pub->clear();
        priv->clear();
        s_critical(qPrintable(QStringLiteral("Failed to extract %1 private key:").arg(QLatin1String(name))));
        return false;
    }
    return true;
}

QByteArray s_base64Url(const QByteArray& data)
{
    return data.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

}  // namespace

X25519KeyPair generateKeyPair()
{
    X25519KeyPair pair;
    if (s_generateRaw(EVP_PKEY_X25519, "X25519", &pair.publicKey, &pair.privateKey))
        qDebug().noquote() << kTag << "Generated X25519 key pair";
    return pair;
}

QByteArray deriveSharedSecret(const QByteArray& privateKey, const QByteArray& peerPublicKey)
{
    if (privateKey.size() != kKeySize || peerPublicKey.size() != kKeySize) {
        qWarning().noquote() << kTag << "Invalid key sizes for DH";
        return {};
    }
    Pkey own(EVP_PKEY_new_raw_private_key(EVP_PKEY_X25519, nullptr, s_bytes(privateKey), kKeySize));
    if (!own) {
        s_critical("Failed to load private key:");
        return {};
    }
    Pkey peer(EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, s_bytes(peerPublicKey), kKeySize));
    if (!peer) {
        s_critical("Failed to load peer public key:");
        return {};
    }
    PkeyCtx ctx(EVP_PKEY_CTX_new(own.get(), nullptr));
    if (!ctx) {
        s_critical("Failed to create derive context:");
        return {};
    }
    if (EVP_PKEY_derive_init(ctx.get()) <= 0) {
        s_critical("Failed to init derive:");
        return {};
    }
    if (EVP_PKEY_derive_set_peer(ctx.get(), peer.get()) <= 0) {
        s_critical("Failed to set peer key:");
        return {};
    }
    size_t len = 0;
    if (EVP_PKEY_derive(ctx.get(), nullptr, &len) <= 0) {
        s_critical("Failed to get secret size:");
        return {};
    }
    QByteArray secret(static_cast<qsizetype>(len), '\0');
    // OpenSSL refuses an all-zero result (a small-order peer key) here.
    if (EVP_PKEY_derive(ctx.get(), s_bytes(secret), &len) <= 0) {
        s_critical("X25519 DH failed:");
        return {};
    }
    secret.resize(static_cast<qsizetype>(len));
    return secret;
}

QByteArray hkdfSha256(const QByteArray& inputKeyMaterial, int length)
{
    if (length <= 0)
        return {};
    PkeyCtx ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr));
    if (!ctx) {
        s_critical("Failed to create HKDF context:");
        return {};
    }
    if (EVP_PKEY_derive_init(ctx.get()) <= 0) {
        s_critical("Failed to init HKDF:");
        return {};
    }
    if (EVP_PKEY_CTX_set_hkdf_md(ctx.get(), EVP_sha256()) <= 0) {
        s_critical("Failed to set HKDF digest:");
        return {};
    }
    if (EVP_PKEY_CTX_set1_hkdf_key(ctx.get(), s_bytes(inputKeyMaterial), static_cast<int>(inputKeyMaterial.size()))
        <= 0) {
        s_critical("Failed to set HKDF key:");
        return {};
    }
    QByteArray out(length, '\0');
    size_t outLen = static_cast<size_t>(length);
    if (EVP_PKEY_derive(ctx.get(), s_bytes(out), &outLen) <= 0 || outLen != static_cast<size_t>(length)) {
        s_critical("HKDF derivation failed:");
        return {};
    }
    return out;
}

QByteArray sha256(const QByteArray& data)
{
    MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx) {
        s_critical("Failed to create digest context:");
        return {};
    }
    QByteArray digest(32, '\0');
    unsigned int len = 0;
    if (EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) <= 0
        || EVP_DigestUpdate(ctx.get(), data.constData(), static_cast<size_t>(data.size())) <= 0
        || EVP_DigestFinal_ex(ctx.get(), s_bytes(digest), &len) <= 0 || len != 32) {
        s_critical("SHA256 failed:");
        return {};
    }
    return digest;
}

QString deriveSessionTopic(const QByteArray& symKey)
{
    return QString::fromLatin1(sha256(symKey).toHex());
}

QString generateClientId(const QByteArray& publicKey)
{
    return deriveSessionTopic(publicKey);
}

QByteArray encrypt(const QByteArray& plaintext, const QByteArray& symKey)
{
    if (symKey.size() != kKeySize) {
        qWarning().noquote() << kTag << "Invalid key size for encryption:" << symKey.size();
        return {};
    }
    QByteArray nonce(kNonceSize, '\0');
    if (RAND_bytes(s_bytes(nonce), kNonceSize) != 1) {
        s_critical("Failed to generate random nonce:");
        return {};
    }
    return encryptWithNonce(plaintext, symKey, nonce);
}

QByteArray encryptWithNonce(const QByteArray& plaintext, const QByteArray& symKey, const QByteArray& nonce)
{
    if (symKey.size() != kKeySize) {
        qWarning().noquote() << kTag << "Invalid key size for encryption:" << symKey.size();
        return {};
    }
    if (nonce.size() != kNonceSize)
        return {};
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) {
        s_critical("Failed to create cipher context:");
        return {};
    }
    if (EVP_EncryptInit_ex(ctx.get(), EVP_chacha20_poly1305(), nullptr, s_bytes(symKey), s_bytes(nonce)) <= 0) {
        s_critical("Failed to init encryption:");
        return {};
    }
    const qsizetype n = plaintext.size();
    QByteArray out(1 + kNonceSize + n + kTagSize, '\0');
    out[0] = 0;
    std::copy(nonce.cbegin(), nonce.cend(), out.begin() + 1);
    unsigned char* ct = s_bytes(out) + 1 + kNonceSize;
    int len = 0;
    if (n > 0 && EVP_EncryptUpdate(ctx.get(), ct, &len, s_bytes(plaintext), static_cast<int>(n)) <= 0) {
        s_critical("Encryption failed:");
        return {};
    }
    int finalLen = 0;
    if (EVP_EncryptFinal_ex(ctx.get(), ct + len, &finalLen) <= 0) {
        s_critical("Encryption finalization failed:");
        return {};
    }
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_GET_TAG, kTagSize, ct + n) <= 0) {
        s_critical("Failed to get authentication tag:");
        return {};
    }
    return out;
}

QByteArray decrypt(const QByteArray& envelope, const QByteArray& symKey)
{
    if (symKey.size() != kKeySize) {
        qWarning().noquote() << kTag << "Invalid key size for decryption:" << symKey.size();
        return {};
    }
    if (envelope.isEmpty()) {
        qWarning().noquote() << kTag << "Envelope too short";
        return {};
    }
    qsizetype nonceAt = 1;
    if (static_cast<unsigned char>(envelope[0]) == 1) {
        if (envelope.size() <= 60) {
            qWarning().noquote() << kTag << "Type1 envelope too short";
            return {};
        }
        nonceAt = 1 + kKeySize;
    } else if (envelope.size() <= 28) {
        qWarning().noquote() << kTag << "Envelope too short after parsing";
        return {};
    }
    const qsizetype ctAt = nonceAt + kNonceSize;
    const qsizetype ctLen = envelope.size() - kTagSize - ctAt;
    QByteArray tag = envelope.right(kTagSize);
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) {
        s_critical("Failed to create cipher context:");
        return {};
    }
    if (EVP_DecryptInit_ex(ctx.get(), EVP_chacha20_poly1305(), nullptr, s_bytes(symKey),
                           s_bytes(envelope) + nonceAt)
        <= 0) {
        s_critical("Failed to init decryption:");
        return {};
    }
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_SET_TAG, kTagSize, s_bytes(tag)) <= 0) {
        s_critical("Failed to set authentication tag:");
        return {};
    }
    QByteArray plain(ctLen, '\0');
    int len = 0;
    if (ctLen > 0
        && EVP_DecryptUpdate(ctx.get(), s_bytes(plain), &len, s_bytes(envelope) + ctAt, static_cast<int>(ctLen))
               <= 0) {
        s_critical("Decryption failed:");
        return {};
    }
    int finalLen = 0;
    if (EVP_DecryptFinal_ex(ctx.get(), s_bytes(plain) + len, &finalLen) <= 0) {
        ERR_clear_error();
        qCritical().noquote() << kTag << "Decryption failed (invalid MAC)";
        return {};
    }
    return plain;
}

Ed25519KeyPair generateEd25519KeyPair()
{
    Ed25519KeyPair pair;
    QByteArray seed;
    if (!s_generateRaw(EVP_PKEY_ED25519, "Ed25519", &pair.publicKey, &seed))
        return {};
    pair.privateKey = seed + pair.publicKey;
    qDebug().noquote() << kTag << "Generated Ed25519 key pair";
    return pair;
}

QByteArray ed25519Sign(const QByteArray& message, const QByteArray& privateKey)
{
    const QByteArray seed = privateKey.size() > kKeySize ? privateKey.left(kKeySize) : privateKey;
    Pkey key(seed.size() == kKeySize
                 ? EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, s_bytes(seed), kKeySize)
                 : nullptr);
    if (!key) {
        s_critical("Failed to create Ed25519 key for signing:");
        return {};
    }
    MdCtx ctx(EVP_MD_CTX_new());
    if (!ctx) {
        s_critical("Failed to create MD context:");
        return {};
    }
    QByteArray sig(64, '\0');
    size_t sigLen = 64;
    if (EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) <= 0
        || EVP_DigestSign(ctx.get(), s_bytes(sig), &sigLen, s_bytes(message), static_cast<size_t>(message.size()))
               <= 0
        || sigLen != 64) {
        s_critical("Ed25519 signing failed:");
        return {};
    }
    return sig;
}

QString base64UrlEncode(const QByteArray& data)
{
    return QString::fromLatin1(s_base64Url(data));
}

QString publicKeyToDidKey(const QByteArray& publicKey)
{
    if (publicKey.size() != kKeySize) {
        qWarning().noquote() << kTag << "Invalid public key size for did:key:" << publicKey.size();
        return {};
    }
    const QByteArray data = s_ed25519MulticodecPrefix + publicKey;
    std::vector<char> text(ZYR_ENC_BASE58_ENCODE_SIZE(data.size()));
    const size_t len = zyr_enc_base58_encode(data.constData(), static_cast<size_t>(data.size()), text.data());
    return QStringLiteral("did:key:z") + QString::fromLatin1(text.data(), static_cast<qsizetype>(len));
}

QString createRelayAuthJwt(const Ed25519KeyPair& keyPair, const QString& audience)
{
    return createRelayAuthJwtAt(keyPair, audience, ZyrClock::secsSinceEpoch());
}

QString createRelayAuthJwtAt(const Ed25519KeyPair& keyPair, const QString& audience, qint64 issuedAt)
{
    if (keyPair.publicKey.size() != kKeySize || keyPair.privateKey.size() != 2 * kKeySize) {
        qWarning().noquote() << kTag << "Invalid key pair for JWT";
        return {};
    }
    // QJsonObject keeps its members sorted, which is the order the token is defined with.
    const QJsonObject header{{QStringLiteral("alg"), QStringLiteral("EdDSA")}, {QStringLiteral("typ"), QStringLiteral("JWT")}};
    const QJsonObject claims{
        {QStringLiteral("aud"), audience},
        {QStringLiteral("exp"), issuedAt + kJwtLifetime},
        {QStringLiteral("iat"), issuedAt},
        {QStringLiteral("iss"), publicKeyToDidKey(keyPair.publicKey)},
        {QStringLiteral("sub"), generateClientId(keyPair.publicKey)},
    };
    const QByteArray signingInput = s_base64Url(QJsonDocument(header).toJson(QJsonDocument::Compact)) + '.'
                                    + s_base64Url(QJsonDocument(claims).toJson(QJsonDocument::Compact));
    const QByteArray sig = ed25519Sign(signingInput, keyPair.privateKey);
    if (sig.isEmpty()) {
        qCritical().noquote() << kTag << "Failed to create JWT signature";
        return {};
    }
    return QString::fromLatin1(signingInput + '.' + s_base64Url(sig));
}

QString buildAuthenticatedRelayUrl(const QString& relayUrl, const QString& projectId, const Ed25519KeyPair& keyPair)
{
    const qsizetype q = relayUrl.indexOf(QLatin1Char('?'));
    const QString base = q < 0 ? relayUrl : relayUrl.left(q);
    const QString token = createRelayAuthJwt(keyPair, base);
    if (token.isEmpty()) {
        qCritical().noquote() << kTag << "Failed to create relay auth JWT";
        return {};
    }
    const auto enc = [](const QString& v) { return QString::fromLatin1(QUrl::toPercentEncoding(v, "/:")); };
    return base + QStringLiteral("?auth=") + enc(token) + QStringLiteral("&projectId=") + enc(projectId)
           + QStringLiteral("&ua=") + enc(QString::fromLatin1(kRelayUserAgent));
}

}  // namespace Web3::WcCrypto
