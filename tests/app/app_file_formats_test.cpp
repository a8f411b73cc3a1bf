// The format each file states, across the files of the wallet's own formats: a file of a newer
// format is kept once as found ("<name>.format-<N>") before this version first writes over it,
// and that is told once; a file of this version's format, or of the first one (no number),
// loads as before; every save states this version's format. (The queue files and the
// WalletConnect record have theirs beside their other tests.)
#include "app/core/config_data_manager.h"
#include "app/core/zyr_storage_alerts.h"
#include "app/ui/wallet/zyr_wallet_cache.h"
#include "app/web3/dapps/zyr_dapps_network_manager.h"
#include "app/web3/dapps/zyr_dapps_registry.h"

#include "app_test_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>

namespace {

// One family: its file in a folder, three texts of it (a newer format with what this version
// does not know, this version's format, the first format), and the store opened over the
// file: load() says whether it read what the texts hold, save() makes a change and writes it.
struct Family {
    const char* name;
    const char* fileName;
    int newer;
    QByteArray newerText, currentText, firstText;
    // Part of every text this version writes.
    QByteArray stated;
    std::function<bool(const QString& path)> load;
    std::function<bool(const QString& path)> save;
};

const QByteArray kDapp = "[game]\npath = /home/u/dapps/game\nstatus = true\nverifed = false\n";
const QByteArray kCacheWallet =
    R"("wallets": {"w1": {"walletName": "w1", "path": "/home/u/w1.vwallet", "status": "non-Active", "networks": {}}})";

std::vector<Family> s_families()
{
    return {
        {"settings", "config.conf", 3, "[General]\nformat=3\nwalletName=w1\nthird_key=kept\n",
         "[General]\nformat=2\nwalletName=w1\n", "[General]\nwalletName=w1\n", "format=2\n",
         [](const QString& path) {
             ConfigDataManger cfg(path, nullptr);
             return cfg.settings->value(QLatin1String(Zyr::SettingsKeys::WALLET_NAME)).toString() == "w1";
         },
         [](const QString& path) {
             ConfigDataManger cfg(path, nullptr);
             cfg.settings->setValue(QLatin1String(Zyr::SettingsKeys::NETWORK_NAME), QStringLiteral("Dunmoor"));
             return cfg.sync();
         }},
        {"dApps list", "config_dApps.ini", 3, "format = 3\n" + kDapp + "signature = 0a1b\n[later]\nkind = web\n",
         "format = 2\n" + kDapp, kDapp, "format = 2\n[game]\n",
         [](const QString& path) {
             DApps::PluginManager registry(nullptr, nullptr, path);
             const auto game = registry.pluginByName(QStringLiteral("game"));
             return registry.damagedCopy().isEmpty() && game && game->path == "/home/u/dapps/game" && game->status;
         },
         [](const QString& path) {
             DApps::PluginManager registry(nullptr, nullptr, path);
             registry.addLocalPlugin(QStringLiteral("other"), QStringLiteral("/home/u/dapps/other"));
             return registry.lastWriteError() == 0;
         }},
        {"wallet cache", "wallet_cache.json", 2, "{\"version\": 2, \"balancesAt\": 17, " + kCacheWallet + "}",
         "{\"version\": 1, " + kCacheWallet + "}", "{" + kCacheWallet + "}", "\"version\": 1,",
         [](const QString& path) {
             ZyrWalletCache cache(QFileInfo(path).absolutePath());
             const ZyrWalletCache::Records records = cache.load();
             return !cache.isCorrupt() && records.contains("w1") && records["w1"].path == "/home/u/w1.vwallet";
         },
         [](const QString& path) {
             ZyrWalletCache cache(QFileInfo(path).absolutePath());
             ZyrWalletCache::Records records = cache.load();
             records["w1"].walletSign = QStringLiteral("sig-%1").arg(records["w1"].walletSign.size());
             cache.setRecords(records);
             return cache.writeToDisk();
         }},
    };
}

// The copies of newer formats beside path.
QStringList s_formatCopies(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().entryList({info.fileName() + QStringLiteral(".format-*")}, QDir::Files);
}

}  // namespace

TEST(FileFormats, EachContentOfANewerFormatIsKeptAndToldBeforeThisVersionWritesOverIt)
{
    for (const Family& f : s_families()) {
        SCOPED_TRACE(f.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QString::fromLatin1(f.fileName));
        const QString copy = path + QStringLiteral(".format-%1").arg(f.newer);
        ZyrStorageAlerts::instance()->reset();
        writeBytes(path, f.newerText);
        MessageCapture log;

        // Read: what this version knows of it is taken, and the file as found is kept first.
        EXPECT_TRUE(f.load(path));
        EXPECT_EQ(readBytes(copy), f.newerText);
        EXPECT_EQ(log.lines().filter("was written by a newer version").size(), 1);
        EXPECT_EQ(ZyrStorageAlerts::instance()->takeKeptBeforeUpgrade().filter(".format-"), QStringList{copy});

        // The first write states this version's format; the copy stays as it was found.
        ASSERT_TRUE(f.save(path));
        EXPECT_TRUE(readBytes(path).contains(f.stated)) << readBytes(path).toStdString();
        EXPECT_EQ(readBytes(copy), f.newerText);

        // The newer version wrote it again, and this one meets it again: what it wrote since
        // is kept beside the first copy (which stays) and told, before this version writes.
        const QString second = copy + QStringLiteral("-2");
        writeBytes(path, f.newerText + "\n");
        EXPECT_TRUE(f.load(path));
        EXPECT_EQ(readBytes(second), f.newerText + "\n");
        ASSERT_TRUE(f.save(path));
        EXPECT_EQ(readBytes(copy), f.newerText);
        EXPECT_EQ(log.lines().filter("was written by a newer version").size(), 2);
        EXPECT_EQ(ZyrStorageAlerts::instance()->takeKeptBeforeUpgrade().filter(".format-"), QStringList{second});

        // Met again as it was kept: nothing more is kept or said.
        writeBytes(path, f.newerText + "\n");
        EXPECT_TRUE(f.load(path));
        ASSERT_TRUE(f.save(path));
        EXPECT_EQ(log.lines().filter("was written by a newer version").size(), 2);
        EXPECT_TRUE(ZyrStorageAlerts::instance()->takeKeptBeforeUpgrade().filter(".format-").isEmpty());
        EXPECT_EQ(s_formatCopies(path), (QStringList{QFileInfo(copy).fileName(), QFileInfo(second).fileName()}));
    }
}

// A newer file whose copy cannot be written is told to the user, not only logged: this
// version's next write would replace it without a copy.
TEST(FileFormats, ANewerFormatWhoseCopyCannotBeWrittenIsTold)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("no-such-folder/wallet_cache.json"));
    ZyrStorageAlerts::instance()->reset();
    EXPECT_FALSE(Zyr::PrivateFiles::keepNewerFormat(path, "{\"version\": 9}", 9, 1));
    EXPECT_EQ(ZyrStorageAlerts::instance()->failedPath(), path + QStringLiteral(".format-9"));
    EXPECT_NE(ZyrStorageAlerts::instance()->failedError(), 0);
    ZyrStorageAlerts::instance()->reset();
}

TEST(FileFormats, TodaysFormatAndFilesWithoutANumberLoadAsBefore)
{
    for (const Family& f : s_families()) {
        for (const QByteArray& text : {f.currentText, f.firstText}) {
            SCOPED_TRACE(std::string(f.name) + ": " + text.toStdString());
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString path = dir.filePath(QString::fromLatin1(f.fileName));
            ZyrStorageAlerts::instance()->reset();
            writeBytes(path, text);
            MessageCapture log;
            EXPECT_TRUE(f.load(path));
            ASSERT_TRUE(f.save(path));
            EXPECT_TRUE(readBytes(path).contains(f.stated)) << readBytes(path).toStdString();
            EXPECT_TRUE(f.load(path));
            EXPECT_TRUE(s_formatCopies(path).isEmpty());
            EXPECT_FALSE(log.contains("was written by a newer version"));
            EXPECT_TRUE(ZyrStorageAlerts::instance()->takeKeptBeforeUpgrade().filter(".format-").isEmpty());
        }
    }
}
