// The node's master-node configuration values (read from a stand-in node install) and the
// wallet refresh with its 30-second bound, on a test clock.
#include "app/node/vorteline_node.h"
#include "app/ui/master_node/zyr_master_node_config.h"
#include "app/ui/master_node/zyr_stake_stages.h"
#include "tests/app/ui/master_node/stage_test_clock.h"
#include "tests/fakenode/fakenode_client.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class ConfigValues : public testing::Test {
protected:
    void SetUp() override
    {
        m_install = std::make_unique<ZyrFakeInstall>(m_dir.path() + "/vorteline-node", 1, 1);
        m_node = std::make_shared<Zyr::vorteline_node::VortelineNodeWindowsImpl>(m_install->bin().toStdString(),
                                                                                 m_install->root().toStdString());
    }
    QTemporaryDir m_dir;
    std::unique_ptr<ZyrFakeInstall> m_install;
    std::shared_ptr<Zyr::vorteline_node::IVortelineNode> m_node;
};

// A wallets manager stand-in: counts refreshes and ends one when the test says so.
class FakeWallets : public QObject, public ZyrWalletRefreshPort {
    Q_OBJECT
public:
    int refreshes = 0;
    Reach reach() const override { return reachValue; }
    QMetaObject::Connection whenAllWalletsUpdated(QObject* context, std::function<void()> done) override
    {
        return connect(this, &FakeWallets::allWalletsInfoUpdated, context, std::move(done), Qt::SingleShotConnection);
    }
    void updateAllWalletsInfo() override { ++refreshes; }
    Reach reachValue = Reach::Ready;

signals:
    void allWalletsInfoUpdated();
};

}  // namespace

TEST_F(ConfigValues, ReadsTheThreeValuesOfTheNetworksConfiguration)
{
    m_install->setConfig("Dunmoor", "tessal", "fee_addr", "RWD1addr");
    m_install->setConfig("Dunmoor", "tessal", "blocks-sign-cert", "node.signer");
    m_install->setConfig("Dunmoor", "general", "node-role", "master");
    EXPECT_EQ(ZyrGetConfigData::getMasterNodeData("Dunmoor", m_node),
              (QMap<QString, QVariant>{{"rewardWalletAddress", "RWD1addr"}, {"certName", "node.signer"},
                                       {"nodeRole", "master"}}));
    // A network without the values gives the three keys with empty texts.
    const QMap<QString, QVariant> empty{{"rewardWalletAddress", ""}, {"certName", ""}, {"nodeRole", ""}};
    EXPECT_EQ(ZyrGetConfigData::getMasterNodeData("Ostrel", m_node), empty);
    // A name that could reach another file runs nothing.
    m_install->clearCalls();
    EXPECT_EQ(ZyrGetConfigData::getMasterNodeData("../Dunmoor", m_node), empty);
    EXPECT_EQ(ZyrGetConfigData::getMasterNodeData("", m_node), empty);
    EXPECT_TRUE(m_install->calls().isEmpty());
}

TEST(WalletRefresh, EndsOnTheManagersSignalOrAfterThirtySeconds)
{
    StageTestClock clock;
    auto wallets = std::make_shared<FakeWallets>();

    // Answered at 29 s: only processingFinished().
    {
        ZyrWalletUpdateInfo refresh(wallets, &clock);
        QSignalSpy errors(&refresh, &ZyrWalletUpdateInfo::walletUpdateError);
        QSignalSpy done(&refresh, &ZyrWalletUpdateInfo::processingFinished);
        refresh.startWalletUpdate();
        EXPECT_EQ(wallets->refreshes, 1);
        clock.advance(29000);
        emit wallets->allWalletsInfoUpdated();
        clock.advance(60000);
        EXPECT_EQ(done.count(), 1);
        EXPECT_EQ(errors.count(), 0);
    }
    // No answer within 30 s: the error, then processingFinished(); a later answer is not delivered.
    {
        ZyrWalletUpdateInfo refresh(wallets, &clock);
        QSignalSpy errors(&refresh, &ZyrWalletUpdateInfo::walletUpdateError);
        QSignalSpy done(&refresh, &ZyrWalletUpdateInfo::processingFinished);
        QList<QString> order;
        QObject::connect(&refresh, &ZyrWalletUpdateInfo::walletUpdateError, [&] { order << "error"; });
        QObject::connect(&refresh, &ZyrWalletUpdateInfo::processingFinished, [&] { order << "finished"; });
        refresh.startWalletUpdate();
        clock.advance(29999);
        EXPECT_EQ(done.count(), 0);
        clock.advance(1);
        ASSERT_EQ(errors.count(), 1);
        EXPECT_EQ(errors.at(0).at(0).toInt(), 3);
        EXPECT_EQ(errors.at(0).at(1).toString(), "Wallet update timeout after 30 seconds");
        EXPECT_EQ(order, (QList<QString>{"error", "finished"}));
        emit wallets->allWalletsInfoUpdated();
        EXPECT_EQ(done.count(), 1);
    }
}

TEST(WalletRefresh, WithoutControllerOrManagerNothingIsStartedOrSignalled)
{
    StageTestClock clock;
    auto wallets = std::make_shared<FakeWallets>();
    wallets->reachValue = ZyrWalletRefreshPort::Reach::NoWalletsManager;
    for (std::shared_ptr<ZyrWalletRefreshPort> port : {std::shared_ptr<ZyrWalletRefreshPort>(wallets),
                                                       std::shared_ptr<ZyrWalletRefreshPort>()}) {
        ZyrWalletUpdateInfo refresh(port, &clock);
        QSignalSpy errors(&refresh, &ZyrWalletUpdateInfo::walletUpdateError);
        QSignalSpy done(&refresh, &ZyrWalletUpdateInfo::processingFinished);
        refresh.startWalletUpdate();
        clock.advance(60000);
        EXPECT_EQ(errors.count() + done.count(), 0);
    }
    EXPECT_EQ(wallets->refreshes, 0);
}

#include "master_node_config_test.moc"
