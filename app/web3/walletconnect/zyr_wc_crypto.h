// Every cryptographic step of the WalletConnect v2 wallet side, on OpenSSL's libcrypto:
// X25519 key agreement, HKDF-SHA256 (empty salt and info), SHA-256 topics, the
// ChaCha20-Poly1305 envelopes (type 0 written; types 0 and 1 read), Ed25519 signing, the
// did:key form of a public key, the relay's EdDSA JWT and the authenticated relay URL.
//
// Envelope type 0: 0x00 | nonce(12) | ciphertext(n) | tag(16), 29 + n bytes.
// Envelope type 1: 0x01 | sender X25519 key(32) | nonce(12) | ciphertext(n) | tag(16);
// the sender key is skipped, the caller supplies the symmetric key. A first byte other than
// 1 is read as type 0.
//
// No state; every function may run on any thread. Failures give an empty result after one
// "[WcCrypto]" log line; key bytes never reach the log. A decrypted empty plaintext is also
// empty: callers treat empty as failure.
#pragma once

#include <QByteArray>
#include <QString>

namespace Web3::WcCrypto {

struct X25519KeyPair {
    QByteArray publicKey;   // 32 bytes, empty on failure
    QByteArray privateKey;  // 32 bytes, empty on failure
};

struct Ed25519KeyPair {
    QByteArray publicKey;   // 32 bytes
    QByteArray privateKey;  // 64 bytes: seed(32) followed by the public key
};

X25519KeyPair generateKeyPair();
QByteArray deriveSharedSecret(const QByteArray& privateKey, const QByteArray& peerPublicKey);
QByteArray hkdfSha256(const QByteArray& inputKeyMaterial, int length);
QByteArray sha256(const QByteArray& data);
// Lower-case hex of SHA-256 (64 characters).
QString deriveSessionTopic(const QByteArray& symKey);
QString generateClientId(const QByteArray& publicKey);

QByteArray encrypt(const QByteArray& plaintext, const QByteArray& symKey);
// The same with a caller-chosen 12-byte nonce; for known-answer tests only, since a
// repeated nonce under one key breaks the cipher.
QByteArray encryptWithNonce(const QByteArray& plaintext, const QByteArray& symKey, const QByteArray& nonce);
QByteArray decrypt(const QByteArray& envelope, const QByteArray& symKey);

Ed25519KeyPair generateEd25519KeyPair();
// Private key: the 32-byte seed or the 64-byte seed+public form.
QByteArray ed25519Sign(const QByteArray& message, const QByteArray& privateKey);

QString base64UrlEncode(const QByteArray& data);
QString publicKeyToDidKey(const QByteArray& publicKey);

// Relay token issued now, valid one day; `audience` is the relay URL without query.
QString createRelayAuthJwt(const Ed25519KeyPair& keyPair, const QString& audience);
// The same issued at a given time (seconds since the epoch); for known-answer tests.
QString createRelayAuthJwtAt(const Ed25519KeyPair& keyPair, const QString& audience, qint64 issuedAt);
// relayUrl cut at its first "?", then "?auth=<token>&projectId=<id>&ua=<agent>".
QString buildAuthenticatedRelayUrl(const QString& relayUrl, const QString& projectId, const Ed25519KeyPair& keyPair);

inline constexpr char kRelayUserAgent[] = "wc-2/vorteline-wallet-1.0/desktop";

}  // namespace Web3::WcCrypto
