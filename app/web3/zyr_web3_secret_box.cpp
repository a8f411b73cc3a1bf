#include "app/web3/zyr_web3_secret_box.h"

#include "app/core/zyr_thread_checks.h"
#include "app/core/zyr_paths.h"
#include "sdk/core/zyr_file_utils.h"
#include "sdk/core/zyr_file_write.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Web3 {

namespace {

const QString kPrefix = QStringLiteral("zw1:");
constexpr qsizetype kKeyBytes = 32;

bool writeAll(int fd, const unsigned char* data, size_t size)
{
    return zyr_file_write_full(fd, data, size) == 0;
}

}  // namespace

QString ZyrWeb3SecretBox::defaultKeyPath()
{
    return Zyr::WalletDefines::WalletStorage::DATA_PATH + QStringLiteral("/web3_secrets.key");
}

ZyrWeb3SecretBox::ZyrWeb3SecretBox(const QString& keyPath)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (sodium_init() < 0) {
        qWarning().noquote() << "[Web3] secret box: crypto library unavailable";
        return;
    }
    m_ready = loadOrCreateKey(keyPath);
    if (!m_ready)
        qWarning().noquote() << "[Web3] secret box: key file unusable:" << keyPath;
}

ZyrWeb3SecretBox::~ZyrWeb3SecretBox()
{
    sodium_memzero(m_key, sizeof m_key);
}

bool ZyrWeb3SecretBox::loadOrCreateKey(const QString& path)
{
    const QFileInfo info(path);
    // A folder made here is private; an existing one is left as it is (it may be shared, and
    // the key file itself is owner-only and checked).
    if (!QFileInfo::exists(info.absolutePath())) {
        QDir().mkpath(info.absolutePath());
        ::chmod(QFile::encodeName(info.absolutePath()).constData(), S_IRWXU);
    }
    const QByteArray file = QFile::encodeName(info.absoluteFilePath());
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Never through a link, and never held by a FIFO: a name that is no regular file of ours
        // is no key (it is not made again over it either).
        const int fd = zyr_file_open_regular(file.constData(), O_NOFOLLOW);
        if (fd == ZYR_FILE_NOT_REGULAR || fd == -ELOOP)
            return false;
        if (fd >= 0) {
            struct stat st {};
            const bool sane = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
                              st.st_size == kKeyBytes && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
            const bool ok = sane && ::read(fd, m_key, kKeyBytes) == kKeyBytes;
            ::close(fd);
            return ok;
        }
        // Made once: a temporary file, synced, then linked into place so that two
        // processes racing here end with the same key.
        QByteArray temp = file + ".tmp.XXXXXX";
        const int out = ::mkstemp(temp.data());
        if (out < 0)
            return false;
        ::fchmod(out, S_IRUSR | S_IWUSR);
        randombytes_buf(m_key, kKeyBytes);
        const bool written = writeAll(out, m_key, kKeyBytes) && zyr_file_sync(out) == 0;
        ::close(out);
        sodium_memzero(m_key, sizeof m_key);
        bool linked = written && ::link(temp.constData(), file.constData()) == 0;
        if (written && !linked && (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS)) {
            // A file system without hard links (exFAT, some network folders): a move that
            // never replaces a file is just as exclusive.
            linked = ::renameat2(AT_FDCWD, temp.constData(), AT_FDCWD, file.constData(), RENAME_NOREPLACE) == 0;
        }
        ::unlink(temp.constData());
        if (linked) {
            const int dir = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
            if (dir >= 0) {
                ::fsync(dir);
                ::close(dir);
            }
        } else if (!written) {
            return false;
        }
        // Read back what is in place (ours, or the one another process linked first).
    }
    return false;
}

bool ZyrWeb3SecretBox::isProtected(const QString& value)
{
    return value.startsWith(kPrefix);
}

QString ZyrWeb3SecretBox::protect(const QString& clear, const QByteArray& purpose) const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_ready)
        return {};
    const QByteArray message = clear.toUtf8();
    QByteArray out(crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + message.size() +
                       crypto_aead_xchacha20poly1305_ietf_ABYTES,
                   Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    randombytes_buf(nonce, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
    unsigned long long written = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, &written,
        reinterpret_cast<const unsigned char*>(message.constData()), static_cast<unsigned long long>(message.size()),
        reinterpret_cast<const unsigned char*>(purpose.constData()), static_cast<unsigned long long>(purpose.size()),
        nullptr, nonce, m_key);
    return kPrefix + QString::fromLatin1(out.toBase64());
}

bool ZyrWeb3SecretBox::unprotect(const QString& value, const QByteArray& purpose, QString* clear) const
{
    ZYR_ASSERT_MAIN_THREAD();
    clear->clear();
    if (!m_ready || !isProtected(value))
        return false;
    const QByteArray::FromBase64Result result = QByteArray::fromBase64Encoding(
        value.mid(kPrefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const qsizetype overhead = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + crypto_aead_xchacha20poly1305_ietf_ABYTES;
    if (!result || result.decoded.size() < overhead)
        return false;
    const QByteArray* decoded = &result.decoded;
    const auto* nonce = reinterpret_cast<const unsigned char*>(decoded->constData());
    QByteArray message(decoded->size() - overhead, Qt::Uninitialized);
    unsigned long long length = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(
            reinterpret_cast<unsigned char*>(message.data()), &length, nullptr,
            nonce + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES,
            static_cast<unsigned long long>(decoded->size() - crypto_aead_xchacha20poly1305_ietf_NPUBBYTES),
            reinterpret_cast<const unsigned char*>(purpose.constData()), static_cast<unsigned long long>(purpose.size()),
            nonce, m_key) != 0)
        return false;
    *clear = QString::fromUtf8(message.constData(), static_cast<qsizetype>(length));
    return true;
}

}  // namespace Web3
