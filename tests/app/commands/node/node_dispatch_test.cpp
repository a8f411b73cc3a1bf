// The node family as the application runs it: registered by its one registration function,
// dispatched by catalogue name, routed by the command router and run on the task runner
// against the fake node; a write after the user's approval.
#include "app/commands/framework/command_router.h"
#include "app/commands/framework/ports.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_operation_ui_manager.h"
#include "tests/app/commands/node/node_test_util.h"
#include "tests/app/commands/dispatch_test_provider.h"
#include "tests/app/commands/router_dispatch_setup.h"

#include <QTimer>

#include <set>

using namespace CommandExecution;
using namespace NodeCommandTest;

namespace {

// The factory, the task runner and the fake node are shared by the tests of the process, so each
// test clears the node and registers the family anew before it dispatches.
class NodeDispatch : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and keeps the test body from running; TearDown still runs,
        // so it must not rely on the lines below.
        if (ZyrTaskRunner::isShutDown())
            GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
        s_node->clear();
        registerNodeCommands(ZyrWorkerFactory::instance());
        ASSERT_TRUE(readyDispatchTo(s_node->url()));
    }
    // The poster is static state of the runner and would outlive the test if it were not reset
    // here.
    void TearDown() override { ZyrTaskRunner::setMainThreadPoster(nullptr); }
};

}  // namespace

TEST(NodeCommandCatalogue, EveryClassIsRegisteredUnderItsCatalogueName)
{
    // A factory of its own holds only what this one registration call adds, whatever other tests
    // put into the shared instance.
    ZyrWorkerFactory family;
    registerNodeCommands(family);
    const std::vector<std::string> catalogue = ZyrCommandRegistrar::catalogueCommands();
    const std::set<std::string> known(catalogue.begin(), catalogue.end());
    // The check goes one way: a registered name must be in the catalogue, while a catalogue name
    // this family does not register passes. The count below catches a class that was dropped or
    // added.
    for (const std::string& name : family.workerNames())
        EXPECT_TRUE(known.count(name)) << name << " is registered but not in the catalogue";
    EXPECT_EQ(family.workerNames().size(), 13u);
}

TEST_F(NodeDispatch, ReadsAnswerThroughTheDispatcher)
{
    const QVariantMap dunmoor{{"network", "Dunmoor"}};
    EXPECT_EQ(dispatchAndWait(QStringLiteral("ZyrBlockCountCommand"), dunmoor),
              R"({"result":{"blocksCount":1234,"networkName":"Dunmoor"}})");
    const std::string tokens = dispatchAndWait(QStringLiteral("ZyrGetListTokensCommand"), {{"nodeMode", "remote"}});
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // token rows open.
    EXPECT_EQ(tokens.rfind(R"({"result":[{"network":"Dunmoor","tokens":[)", 0), 0u) << tokens;
    const std::string list = dispatchAndWait(QStringLiteral("ZyrNodeListCommand"), dunmoor);
    EXPECT_NE(list.find(R"("node address":"0A1B::2C3D::4E5F::6789")"), std::string::npos) << list;
    EXPECT_EQ(dispatchAndWait(QStringLiteral("ZyrGetNodeIPCommand"),
                              {{"network", "Dunmoor"}, {"addr", "AAAA::BBBB::CCCC::DDDD"}}),
              R"({"result":{"AAAA::BBBB::CCCC::DDDD":"10.0.0.1","port":"8079"}})");
    EXPECT_EQ(dispatchAndWait(QStringLiteral("ZyrAddNodeCommand"), dunmoor), R"({"result":"successfully"})");
    const std::string orders =
        dispatchAndWait(QStringLiteral("ZyrGetListOrdersCommand"), {{"network_list", QStringList{"Dunmoor"}}});
    EXPECT_NE(orders.find(R"("srv_uid":"VPN")"), std::string::npos) << orders;
    EXPECT_EQ(dispatchAndWait(QStringLiteral("ZyrGetServiceLimitsCommand"),
                              {{"network", "Dunmoor"}, {"srv_uid", "0x01"}, {"pr_hash", "0xP"}, {"cl_hash", "0xC"}}),
              R"({"result":{"BYTES":"1048576","SEC":"3600"}})");
}

TEST_F(NodeDispatch, DataRemovalRunsAfterApproval)
{
    // The user approves once the operation waits for it; nothing reaches the node before.
    bool sentBeforeApproval = true;
    // The test is held inside dispatchAndWait, so the approval has to come from a timer that fires
    // during that wait.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (!ZyrOperationUIManager::instance()->hasPending())
            return;
        // Stopping first gives one approval only, and the stopped timer is the evidence checked
        // after the dispatch.
        user.stop();
        // Sampled just before the approval. The flag starts as true, so a run in which nobody was
        // asked fails as well.
        sentBeforeApproval = !lines(*s_node).empty();
        ZyrOperationUIManager::instance()->userOperationApproved(true);
    });
    user.start(10);
    // The two node replies are joined end to end inside one string, hence the escaped quotes and
    // no comma between them.
    EXPECT_EQ(dispatchAndWait(QStringLiteral("ZyrRemoveChainsOrGdbCommand"), {}),
              R"({"result":"{\"result\":[{\"status\":\"removed\"}]}{\"result\":[{\"status\":\"removed\"}]}"})");
    EXPECT_FALSE(user.isActive()) << "no approval was asked for";
    EXPECT_FALSE(sentBeforeApproval);
    EXPECT_EQ(lines(*s_node), (std::vector<std::string>{"remove -gdb", "remove -chains -all"}));
}
