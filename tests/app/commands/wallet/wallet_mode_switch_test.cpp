// Node-mode switches while wallet-info commands run: the data manager deletes the wallets
// manager on every switch, while the commands it was serving block on the fake node on the
// task runner's workers. The commands read only the manager provider's snapshot and post
// what the node answers back to the main thread, so nothing reads a deleted manager (this
// suite also runs under AddressSanitizer and ThreadSanitizer), every request ends in one
// answer, and a late answer reaches only the manager it was read for.
#include "tests/app/command_answer.h"
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/command_router.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/wallet/register_wallet_commands.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "tests/app/commands/router_dispatch_setup.h"
#include "tests/app/commands/wallet/wallet_command_test_util.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_time.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

using namespace CommandExecution;
using namespace WalletCommandTest;

namespace {

ZyrWalletTable s_table()
{
    CommonWallet::WalletInfo w1;
    w1.walletName = QStringLiteral("w1");
    w1.status = QStringLiteral("Active");
    w1.walletSign = QStringLiteral("sig_dil");
    w1.isNodeWallet = true;
    CommonWallet::WalletNetworkInfo dunmoor;  // never updated: the command asks the node
    dunmoor.network = QStringLiteral("Dunmoor");
    dunmoor.address = QStringLiteral("CachedDunmoor");
    w1.networks.insert(dunmoor.network, dunmoor);
    return {{w1.walletName, w1}};
}

class WalletModeSwitch : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        if (ZyrTaskRunner::isShutDown())
            GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
        s_node->clear();
        s_node->setRawFixture(QStringLiteral("wallet info"), R"({"result":[[{"wallet":"w1","addr":"FreshAddr",
            "network":"Dunmoor","signs":"sig_dil","tokens":[{"coins":"2.0","mivanto":"2000000000000000000",
            "token":{"ticker":"ZORB"}}]}]]})");
        // Long enough that the switch below always comes while the worker waits for the node.
        s_node->setSwitch(QStringLiteral("wallet info"), QStringLiteral("delay"), {{"seconds", 0.05}});
        m_data = routerDataManagerFor(s_node->url(), m_savedConfig);
        routeDispatchThroughTheRouter();
    }
    void TearDown() override
    {
        if (!m_data)
            return;
        s_node->setSwitch(QStringLiteral("wallet info"), QStringLiteral("off"));
        m_data->configureManagers(QStringLiteral("remote"), QString(), QString(), {});
        m_data->setNetworkList({});
        m_data->setNodeConfig(m_savedConfig);
        ZyrTaskRunner::setMainThreadPoster(nullptr);
    }

    void dispatch(const QString& command, const QVariantMap& params)
    {
        AppCommandDispatcher::instance()->dispatch(CommandRequest::forUI(
            command, params,
            [this](const ZyrJsonValue& v) {
                ++m_answers;
                m_replies << zyrAnswerText(v);
            },
            [this](int, const QString&) { ++m_answers; }));
    }
    void waitForAnswers(int expected)
    {
        QDeadlineTimer deadline(zyr_test::scaled_ms(60000));
        while (m_answers < expected && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    ZyrDataManager* m_data = nullptr;
    NodeConfig m_savedConfig;
    int m_answers = 0;
    QList<QByteArray> m_replies;
};

TEST_F(WalletModeSwitch, WalletInfoCommandsOutliveTheWalletsManagerTheyStartedWith)
{
    const QString modes[] = {QStringLiteral("superLight"), QStringLiteral("local"), QStringLiteral("remote")};
    const QVariantMap info{{"wallet", "w1"}, {"network", "Dunmoor"}};
    constexpr int kRounds = 24;
    for (int i = 0; i < kRounds; ++i) {
        m_data->getWalletManager()->setWalletsInfo(s_table());
        m_data->setNetworkList({QStringLiteral("Dunmoor")});  // a switch empties it
        dispatch(QStringLiteral("ZyrGetWalletInfoManager"), info);
        dispatch(QStringLiteral("ZyrGetWalletInfoQueueCommand"), info);
        dispatch(QStringLiteral("ZyrGetListWalletManager"), {});
        // The node mode changes while the workers wait for the node: the manager they were
        // started against is deleted now.
        m_data->configureManagers(modes[i % 3], QString(), QString(), {});
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    waitForAnswers(3 * kRounds);
    EXPECT_EQ(m_answers, 3 * kRounds);
    // The answers a replaced manager got from the node went nowhere: the current one has
    // no table at all.
    EXPECT_FALSE(m_data->getWalletManager()->hasWalletTable());
    EXPECT_EQ(m_data->walletTable().table, nullptr);

    // Without a switch, the node's answer reaches the manager the command read from.
    m_data->getWalletManager()->setWalletsInfo(s_table());
    m_data->setNetworkList({QStringLiteral("Dunmoor")});
    const int before = m_answers;
    dispatch(QStringLiteral("ZyrGetWalletInfoManager"), info);
    waitForAnswers(before + 1);
    ASSERT_EQ(m_answers, before + 1);
    EXPECT_TRUE(m_replies.last().contains("FreshAddr")) << m_replies.last().toStdString();
    const CommonWallet::WalletNetworkInfo stored =
        m_data->getWalletManager()->getWalletsInfoCopy().value(QStringLiteral("w1")).networks.value(
            QStringLiteral("Dunmoor"));
    EXPECT_EQ(stored.address, QStringLiteral("FreshAddr"));
    ASSERT_NE(m_data->walletTable().table, nullptr);
    EXPECT_EQ(m_data->walletTable().table->value(QStringLiteral("w1")).networks.value(QStringLiteral("Dunmoor")).address,
              QStringLiteral("FreshAddr"));
}

}  // namespace
