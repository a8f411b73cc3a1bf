// The shared-funds controller against the fake node, through the command client, the
// dispatcher and the real wallet commands: a list refresh fills the funds list and its waiting
// withdrawals, and a mempool check fills in a withdrawal's details.
#include "tests/support/zyr_test_paths.h"
#include "app/ui/shared_funds/zyr_shared_funds_controller.h"
#include "app/ui/shared_funds/zyr_shared_funds_waiting_operations_model.h"
#include "tests/app/ui/shared_funds/shared_funds_test_hub.h"
#include "tests/app/ui/wallet/wallets_fakenode_util.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>

namespace {

QJsonValue s_fixture(const char* name)
{
    QFile f(QString::fromStdString(zyr_test::fakenode_dir() + "/fixtures/") + name);
    return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonValue();
}

TEST(SharedFundsFakeNode, ListRefreshAndWithdrawalDetails)
{
    ZyrFakeNode node;
    node.allowUnknownCommands();
    ZyrDataManager* hub = WalletsFakeNode::freshHub(node, "remote");
    if (!hub) GTEST_SKIP() << "the process's router is not available";
    ZyrNodeMode::setRPCAddressRemote(node.url());
    hub->setNetworkList({"Dunmoor"});

    CommonWallet::WalletInfo alpha;
    alpha.walletName = "alpha";
    alpha.publicKeyHash = "0xK1";
    CommonWallet::WalletNetworkInfo net;
    net.network = "Dunmoor";
    net.address = "alphaDunmoorAddr";
    alpha.networks.insert("Dunmoor", net);
    hub->getWalletManager()->setWalletsInfo({{"alpha", alpha}});

    // The shared-wallet list fixture is the node's default reply file; the mempool check of
    // the withdrawal is set here, with the write-off of the fund's own output.
    ASSERT_FALSE(s_fixture("wallet_shared_list.json").isNull());
    node.setFixture("mempool check", s_fixture("mempool_check_shared_take.json"));

    SharedFundsTestHub services(hub);
    ZyrSharedFundsController controller(&services);
    controller.activateTab();
    ASSERT_TRUE(NetworksTest::waitFor([&] { return controller.fullListModel()->size() == 2; }));
    EXPECT_TRUE(NetworksTest::waitFor([&] { return !controller.isRequestInProgress(); }));
    const auto fund = controller.fullListModel()->getItem(0);
    EXPECT_EQ(fund.walletName, "alpha");
    EXPECT_EQ(fund.network, "Dunmoor");
    EXPECT_EQ(fund.signatureThreshold, 2);
    EXPECT_EQ(fund.tag, "savings");
    EXPECT_TRUE(WalletsFakeNode::commandsStartingWith(node, "wallet shared list").join('|').contains("-addr alphaDunmoorAddr"));

    auto* ops = controller.waitingOperationsModel();
    ASSERT_EQ(ops->size(), 1);
    controller.loadWaitingOperationDetailsForUser("0xO1");
    ASSERT_TRUE(NetworksTest::waitFor([&] { return ops->getItem(0).isLoad; }));
    const auto op = ops->getItem(0);
    EXPECT_EQ(op.operationData.value("amount_total").toString(), "5.0");
    EXPECT_EQ(op.operationData.value("addresses").toString(), "recipientAddr1");
    EXPECT_EQ(op.currentSignatures, 1);
    EXPECT_EQ(op.votingStatusString, "0xO1:1,0xO2:0");

    controller.deactivateTab();
    WalletsFakeNode::quietHub(hub);
}

}  // namespace
