// Protection of the Web3 secrets kept in the settings file (session tokens of the local
// HTTP API; the WalletConnect store can use the same box).
//
// A per-user 32-byte key lives in its own file, made once from the system random source,
// 0600 in a 0700 folder, written through a temporary file that is synced and renamed. A
// protected value is "zw1:" followed by standard Base64 of a 24-byte nonce and the
// XChaCha20-Poly1305 ciphertext with its tag; the purpose text is bound as associated data,
// so a value cannot be moved from one use to another. A value that does not open (other
// key, damaged, other purpose) gives nothing; callers drop it and report it. Values are
// never logged. Main thread only.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QByteArray>
#include <QString>

namespace Web3 {

class ZyrWeb3SecretBox {
public:
    // The key file beside the settings file, in the wallet's data folder.
    static QString defaultKeyPath();

    explicit ZyrWeb3SecretBox(const QString& keyPath = defaultKeyPath());
    ~ZyrWeb3SecretBox();
    ZyrWeb3SecretBox(const ZyrWeb3SecretBox&) = delete;
    ZyrWeb3SecretBox& operator=(const ZyrWeb3SecretBox&) = delete;

    // False when the key file could neither be read nor made; protect then gives empty.
    bool isReady() const { ZYR_ASSERT_MAIN_THREAD(); return m_ready; }
    static bool isProtected(const QString& value);
    // Empty when the box is not ready.
    QString protect(const QString& clear, const QByteArray& purpose) const;
    // False (and `clear` emptied) when the value is not one of ours or does not open.
    bool unprotect(const QString& value, const QByteArray& purpose, QString* clear) const;

private:
    bool loadOrCreateKey(const QString& path);
    unsigned char m_key[32] = {};
    bool m_ready = false;
};

}  // namespace Web3
