// The wallet program started offscreen against the fake node with a wallet file and a wallet
// cache from an earlier run: the cached wallets are shown at once, the live list then takes
// over, and the cache file follows the live wallets.
#include "tests/support/zyr_test_paths.h"
#include "app/json/wallet_interface.h"
#include "tests/app/program_output.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

QString logText(const QString& storage)
{
    QFile f(storage + "/log/Vorteline-WalletGUI_" + QDate::currentDate().toString("dd-MM-yyyy") + "(0).log");
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

template <typename F>
bool waitUntil(F condition, int ms)
{
    QDeadlineTimer deadline(zyr_test::scaled_ms(ms));
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QThread::msleep(100);
    }
    return false;
}

}  // namespace

TEST(AppWalletStartupTest, CachedWalletsFirstThenTheLiveList)
{
    ZyrFakeNode node;
    node.allowUnknownCommands();  // the program asks for much more than the wallets
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const char* sub : {"docs", "config", "run"})
        QDir().mkpath(home.filePath(sub));
    QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString storage = home.filePath("docs/Vorteline-Wallet");
    const QString walletFolder = storage + "/data/wallet";
    ASSERT_TRUE(QDir().mkpath(walletFolder + "/node"));
    const auto made =
        ZyrWalletInterface::createWallet("alice", walletFolder.toStdString(), "sig_dil", "0x" + std::string(64, 'a'), "");
    ASSERT_TRUE(made.first) << made.second;

    // A wallet file damaged since the earlier run: there, but no wallet to use.
    {
        QFile damaged(walletFolder + "/bob.vwallet");
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a wallet any more");
    }
    // An earlier run cached alice, bob and a wallet whose file is gone since.
    auto cached = [&](const QString& name) {
        return QJsonObject{{"walletName", name}, {"status", ""}, {"path", walletFolder},
                           {"networks", QJsonObject{{"Dunmoor", QJsonObject{{"network", "Dunmoor"},
                                                                            {"address", "cached-" + name},
                                                                            {"tokens", QJsonArray{}}}}}}};
    };
    {
        QFile f(storage + "/data/wallet_cache.json");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(QJsonObject{{"version", 1}, {"wallets", QJsonObject{{"alice", cached("alice")},
                                                                                  {"bob", cached("bob")},
                                                                                  {"gone", cached("gone")}}}})
                    .toJson());
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZYR_DOCUMENTS_DIR", home.filePath("docs"));
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ZYR_PUBLIC_RPC_HOST", QString::fromStdString(node.url()));  // Light mode asks the fake node
    QProcess wallet;
    wallet.setProcessEnvironment(env);
    wallet.setProcessChannelMode(QProcess::MergedChannels);
    const QString output = home.filePath("output.txt");
    ZyrProgramOutput::toFile(wallet, output);
    wallet.start(QString::fromStdString(zyr_test::wallet_binary()), {});
    ASSERT_TRUE(wallet.waitForStarted(60000));

    EXPECT_TRUE(waitUntil([&] { return logText(storage).contains("[ZyrWalletsManager] Loaded 3 wallets from cache"); },
                          120000))
        << logText(storage).right(3000).toStdString();
    EXPECT_TRUE(waitUntil(
        [&] { return logText(storage).contains("[ZyrWalletsManager] Transitioned from cached to live wallet data"); }, 60000))
        << logText(storage).right(3000).toStdString();
    const QString log = logText(storage);
    EXPECT_LT(log.indexOf("Loaded 3 wallets from cache"), log.indexOf("Transitioned from cached to live"));

    // The live list has no "gone": the cache follows. alice's cached record gives way to the
    // live one once the node's balance answer completes it: the address from her wallet file and
    // the node's ZORB balance.
    auto cacheText = [&] {
        QFile f(storage + "/data/wallet_cache.json");
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    EXPECT_TRUE(waitUntil([&] { return !cacheText().contains("\"gone\""); }, 30000)) << cacheText().toStdString();
    auto aliceLive = [&] {
        const QJsonObject dunmoor = QJsonDocument::fromJson(cacheText().toUtf8())
                                        .object()["wallets"].toObject()["alice"].toObject()["networks"]
                                        .toObject()["Dunmoor"].toObject();
        const QString address = dunmoor["address"].toString();
        bool zorb = false;
        for (const QJsonValue& token : dunmoor["tokens"].toArray())
            zorb = zorb || (token["ticker"].toString() == "ZORB" && token["mivanto"].toString() == "1500000000000000000");
        return !address.isEmpty() && address != "cached-alice" && zorb;
    };
    EXPECT_TRUE(waitUntil(aliceLive, 30000)) << cacheText().toStdString();
    // bob's file cannot be used now: his record (his last known addresses) waits for it, and
    // the damaged file stays as it was.
    EXPECT_TRUE(cacheText().contains("cached-bob")) << cacheText().toStdString();
    QFile damaged(walletFolder + "/bob.vwallet");
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    EXPECT_EQ(damaged.readAll(), "not a wallet any more");

    wallet.terminate();
    ASSERT_TRUE(wallet.waitForFinished(60000));
    EXPECT_EQ(wallet.exitCode(), 0) << ZyrProgramOutput::tail(output);
}
