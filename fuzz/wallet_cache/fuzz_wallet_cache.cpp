// Arbitrary bytes as the wallet cache file: the loader must never crash, every record it
// accepts is named and keyed by its name, and what it accepted is written and read back
// with the same wallets.
#include "app/ui/wallet/zyr_wallet_cache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QtMessageHandler s_quiet = [](QtMsgType, const QMessageLogContext&, const QString&) {};

const QString& folder()
{
    static QTemporaryDir dir;
    static const QString path = dir.path();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qInstallMessageHandler(s_quiet);
    const QString dir = folder();
    for (const QString& f : QDir(dir).entryList(QDir::Files))
        QFile::remove(dir + "/" + f);
    {
        QFile file(dir + "/wallet_cache.json");
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    ZyrWalletCache cache(dir);
    const ZyrWalletCache::Records loaded = cache.load();
    for (auto it = loaded.cbegin(); it != loaded.cend(); ++it) {
        if (it.key().isEmpty() || it.key() != it->walletName || it->status == QLatin1String("Active"))
            std::abort();
        if (it->isLoad != !it->networks.isEmpty())
            std::abort();
    }
    if (loaded.isEmpty())
        return 0;
    ZyrWalletCache reread(dir + "/again");
    reread.setRecords(loaded);
    reread.writeToDisk();
    if (reread.load().keys() != loaded.keys())
        std::abort();
    return 0;
}
