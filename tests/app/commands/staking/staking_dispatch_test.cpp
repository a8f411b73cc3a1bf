// The staking, poll and queue family as the application runs it: registered by its one
// registration function, dispatched by catalogue name, routed by the command router and run
// on the task runner against the fake node.
#include "app/commands/framework/command_router.h"
#include "app/commands/framework/ports.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "tests/app/commands/dispatch_test_provider.h"
#include "tests/app/commands/router_dispatch_setup.h"
#include "tests/app/commands/staking/staking_test_util.h"

#include <set>

using namespace CommandExecution;
using namespace StakingCommandTest;

namespace {

class StakingDispatch : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        if (ZyrTaskRunner::isShutDown())
            GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
        s_node->clear();
        for (const char* key : {"srv_stake list keys", "poll list"})
            s_node->removeFixture(QString::fromLatin1(key));
        registerStakingQueryCommands(ZyrWorkerFactory::instance());
        ASSERT_TRUE(readyDispatchTo(s_node->url()));
    }
    void TearDown() override { ZyrTaskRunner::setMainThreadPoster(nullptr); }
};

}  // namespace

TEST(StakingCommandCatalogue, EveryClassIsRegisteredUnderItsCatalogueName)
{
    ZyrWorkerFactory family;
    registerStakingQueryCommands(family);
    const std::vector<std::string> catalogue = ZyrCommandRegistrar::catalogueCommands();
    const std::set<std::string> known(catalogue.begin(), catalogue.end());
    for (const std::string& name : family.workerNames())
        EXPECT_TRUE(known.count(name)) << name << " is registered but not in the catalogue";
    EXPECT_EQ(family.workerNames().size(), 12u);
}

TEST_F(StakingDispatch, ReadsAnswerThroughTheDispatcher)
{
    s_node->setRawFixture(QStringLiteral("srv_stake list keys"), QStringLiteral(R"({"result":[[]]})"));
    EXPECT_EQ(dispatchAndWait(QStringLiteral("ZyrGetListKeysCommand"), {{"network", "Dunmoor"}}),
              R"({"result":{"keys":[],"networkName":"Dunmoor"}})");
    const std::string polls = dispatchAndWait(QStringLiteral("ZyrVoitingListCommand"), {{"network", "Dunmoor"}});
    EXPECT_NE(polls.find(R"({"hash":"5","question":""})"), std::string::npos) << polls;
    EXPECT_EQ(lines(*s_node), (std::vector<std::string>{"srv_stake list keys -net Dunmoor", "poll list -net Dunmoor"}));
    EXPECT_EQ(dispatchAndWait(QStringLiteral("ZyrCheckQueueTransactionCommand"),
                              {{"queueHash", "0xQ1"}, {"wallet_address", "W1"}}),
              R"({"result":{"queueHash":"0xQ1","state":"notFound","txHash":"","walletAddr":"W1"}})");
}
