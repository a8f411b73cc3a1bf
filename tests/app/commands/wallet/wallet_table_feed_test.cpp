// The wallets manager's table reaching the outdated-signature checker and the wallet-outputs
// command's folder lookup, also after a node-mode change replaces the wallets manager.
#include "app/commands/wallet/zyr_wallet_outputs_command.h"
#include "app/commands/wallet/zyr_wallet_table_feed.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "tests/app/commands/wallet/wallet_command_util.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Sets only the fields these tests vary and a fixed "Active" status. The other fields keep their
// defaults, so a test that needs isNodeWallet or isMigrate sets them on the returned record.
CommonWallet::WalletInfo record(const QString& name, const QString& path, const QString& sign, bool deprecated)
{
    CommonWallet::WalletInfo info;
    info.walletName = name;
    info.path = path;
    info.walletSign = sign;
    info.isSignDeprecated = deprecated;
    info.status = QStringLiteral("Active");
    return info;
}

// The wallet name is pasted into the JSON unescaped, so it must hold no quote or backslash. Both
// replies the tests expect are errors about the wallet, so no fake node is started.
std::string outputsReply(const std::string& wallet)
{
    return runWalletCommandJson("ZyrGetWalletOutputsCommand",
                                R"({"wallet":")" + wallet + R"(","network":"Dunmoor","fee":"1","fee_net_addr":"x"})",
                                "http://127.0.0.1:1");
}

TEST(WalletTableFeed, OutputsFolderLookupFollowsTheTable)
{
    ZyrDataManager data;
    data.configureManagers(QStringLiteral("remote"), QString(), QString(), {});
    // Installed once, before there is a table, and not again after the mode change below. The
    // later answers therefore show that the feed finds the new manager by itself.
    ZyrWalletTableFeed::install(&data);
    const std::string notFound = R"({"error":"The feedw wallet is not found."})";
    const std::string found = R"({"error":"The wallet address is not set."})";  // the folder was looked in
    EXPECT_EQ(outputsReply("feedw"), notFound);

    data.getWalletManager()->setWalletsInfo({{"feedw", record("feedw", "/nonexistent-feed", "sig_dil", false)}});
    EXPECT_EQ(outputsReply("feedw"), found);
    data.getWalletManager()->setWalletsInfo({{"other", record("other", "/nonexistent-feed", "sig_dil", false)}});
    EXPECT_EQ(outputsReply("feedw"), notFound);

    // A new wallets manager: the old table is gone and the new one is followed.
    data.configureManagers(QStringLiteral("local"), QString(), QString(), {});
    // "other" was in the last table of the replaced manager. A lookup still holding that manager
    // would find its folder and give the other error.
    EXPECT_EQ(outputsReply("other"), R"({"error":"The other wallet is not found."})");
    data.getWalletManager()->setWalletsInfo({{"feedw", record("feedw", "/nonexistent-feed", "sig_dil", false)}});
    EXPECT_EQ(outputsReply("feedw"), found);
    // The lookup is set on the class and would outlast this test's local data manager, so it is
    // cleared before that manager is destroyed.
    ZyrGetWalletOutputsCommand::setWalletPathLookup(nullptr);
}

TEST(WalletTableFeed, OutdatedCheckerReadsTheTableOnEveryWalletList)
{
    ZyrDataManager data;
    data.configureManagers(QStringLiteral("remote"), QString(), QString(), {});
    ZyrWalletOutdatedChecker checker(nullptr);
    ZyrWalletTableFeed::attachOutdatedChecker(&data, &checker);
    QSignalSpy spy(&checker, &ZyrWalletOutdatedChecker::showPopupRequested);

    data.getWalletManager()->setWalletsInfo({{"new", record("new", "/w", "sig_dil", false)}});
    EXPECT_EQ(spy.count(), 0);
    CommonWallet::WalletInfo old = record("old", "", "sig_tesla", true);
    old.isNodeWallet = true;
    old.isMigrate = true;
    // The checker was attached to the previous manager and is not attached again, so the popup
    // below can only come through the replacement.
    data.configureManagers(QStringLiteral("local"), QString(), QString(), {});
    data.getWalletManager()->setWalletsInfo({{"new", record("new", "/w", "sig_dil", false)}, {"old", old}});
    ASSERT_EQ(spy.count(), 1);
    const QVariantList wallets = spy.at(0).at(2).toList();
    ASSERT_EQ(wallets.size(), 1);
    // The whole map is compared, so a missing or additional key fails too. The current wallet
    // "new" is in the same table but must not be listed.
    EXPECT_EQ(wallets.at(0).toMap(), (QVariantMap{{"name", "old"},
                                                  {"isMigrate", true},
                                                  {"isNodeWallet", true},
                                                  {"statusProtected", "Active"},
                                                  {"signature", "sig_tesla"},
                                                  {"isOutdated", true}}));
}

}  // namespace
