// The node wallets manager end to end: its list poll and its wallet-info sweep run the real
// commands through the command framework against the fake node, and the facade's table
// ends up with the node's wallets and their balances.
#include "app/ui/wallet/zyr_data_manager.h"
#include "tests/app/app_test_util.h"
#include "tests/app/ui/wallet/wallets_fakenode_util.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

using namespace WalletsFakeNode;

namespace {

class NodeWalletsFakeNode : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        s_node->removeFixture("wallet list");
        s_node->removeFixture("wallet info");
        ASSERT_TRUE(m_folder.isValid());
        m_hub = freshHub(*s_node, "remote", m_folder.path(), m_folder.path() + "/node");
        if (!m_hub)
            GTEST_SKIP() << "the router is not available in this process";
        m_wallets = m_hub->getWalletManager();
        m_node = m_wallets->nodeManager();
        ASSERT_NE(m_node, nullptr);
    }
    void TearDown() override { quietHub(m_hub); }

    QTemporaryDir m_folder;
    ZyrDataManager* m_hub = nullptr;
    ZyrWalletsManager* m_wallets = nullptr;
    ZyrWalletsManagerNode* m_node = nullptr;
};

}  // namespace

TEST_F(NodeWalletsFakeNode, ListAndBalancesReachTheFacade)
{
    QSignalSpy first(m_node, &ZyrWalletsManagerBase::firstWalletListRespond);
    m_wallets->startPolling();               // the application side answers with no wallet files
    m_hub->setNetworkList({"Dunmoor"});      // starts the node side: its first list request
    ASSERT_TRUE(NetworksTest::waitFor([&] { return m_wallets->getWalletsInfoCopy().size() == 2; }));
    EXPECT_EQ(first.count(), 1);
    EXPECT_EQ(commandsStartingWith(*s_node, "wallet list").size(), 1);
    EXPECT_TRUE(m_node->listTimer().isActive());

    // The node's statuses in the application's words; the backup file is not a wallet.
    const auto table = m_wallets->getWalletsInfoCopy();
    EXPECT_EQ(table.keys(), (QStringList{"my_wallet", "open_wallet"}));
    EXPECT_EQ(table["my_wallet"].status, "Active");
    EXPECT_EQ(table["open_wallet"].status, "");
    EXPECT_TRUE(table["my_wallet"].isNodeWallet);
    EXPECT_EQ(table["open_wallet"].walletSign, "sig_falcon");

    // Choosing a wallet sweeps it: the node-side form of the queue command (no address).
    QSignalSpy info(m_wallets, &ZyrWalletsManager::walletInfoChanged);
    m_wallets->setCurrentWallet(QStringLiteral("my_wallet"));
    ASSERT_TRUE(NetworksTest::waitFor(
        [&] { return m_wallets->getWalletInfo("my_wallet").networks.value("Dunmoor").tokens.size() == 2; }));
    const QStringList asked = commandsStartingWith(*s_node, "wallet info");
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(asked.first().contains("-w my_wallet")) << asked.first().toStdString();
    EXPECT_TRUE(asked.first().contains("-net Dunmoor")) << asked.first().toStdString();
    const CommonWallet::WalletNetworkInfo dunmoor = m_wallets->getWalletInfo("my_wallet").networks.value("Dunmoor");
    EXPECT_EQ(dunmoor.tokens.at(0).tokenName, "ZORB");
    EXPECT_EQ(dunmoor.tokens.at(0).mivanto, "1500000000000000000");
    EXPECT_EQ(dunmoor.tokens.at(1).value, "20.0");
    EXPECT_FALSE(dunmoor.address.isEmpty());
    EXPECT_GE(info.count(), 1);
    EXPECT_NE(m_hub->walletTable().table, nullptr) << "the workers' snapshot follows";
    EXPECT_EQ(m_hub->walletTable().table->value("my_wallet").networks.value("Dunmoor").tokens.size(), 2);

    // The same list again changes nothing.
    QSignalSpy list(m_node, &ZyrWalletsManagerBase::listWalletChanged);
    m_node->updateListWallets();
    ASSERT_TRUE(NetworksTest::waitFor([&] { return commandsStartingWith(*s_node, "wallet list").size() == 2; }));
    QTest::qWait(200);
    EXPECT_EQ(list.count(), 0);
}

TEST_F(NodeWalletsFakeNode, ANodeErrorLeavesTheRecordsAndIsLogged)
{
    m_wallets->startPolling();
    m_hub->setNetworkList({"Dunmoor"});
    ASSERT_TRUE(NetworksTest::waitFor([&] { return m_wallets->getWalletsInfoCopy().size() == 2; }));

    MessageCapture log;
    s_node->setSwitch("wallet list", "error", {{"code", -1}, {"message", "wallet folder unreadable"}});
    m_node->updateListWallets();
    ASSERT_TRUE(NetworksTest::waitFor([&] { return commandsStartingWith(*s_node, "wallet list").size() == 2; }));
    QTest::qWait(300);
    EXPECT_EQ(m_wallets->getWalletsInfoCopy().keys(), (QStringList{"my_wallet", "open_wallet"}))
        << "a failed list is not an empty list";
    EXPECT_TRUE(log.contains("[ZyrWalletsManagerNode] Unusable wallet list reply ignored"));
    s_node->setSwitch("wallet list", "off");
}
