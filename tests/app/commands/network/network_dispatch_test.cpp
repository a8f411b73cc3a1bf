// The network and DEX families as the application runs them: registered by their one
// registration function each, dispatched by catalogue name, routed by the command router,
// run on the task runner against the fake node; and the networks manager's list read from a
// worker thread.
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/command_router.h"
#include "app/commands/framework/ports.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/commands/network/zyr_network_manager_command.h"
#include "tests/app/commands/dispatch_test_provider.h"
#include "tests/app/commands/network/network_test_util.h"
#include "tests/app/commands/router_dispatch_setup.h"
#include "tests/support/zyr_test_time.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <atomic>
#include <set>
#include <thread>

using namespace CommandExecution;
using namespace NetworkCommandTest;

namespace {

// The manager provider the shell would hand the router: a node address and a networks list.
DispatchTestProvider* s_provider = nullptr;

// Sends commands by catalogue name through the dispatcher, the router and the task runner instead
// of calling them directly as run() does. SetUp has to register the families and then connect the
// router with a provider that knows the fake node's address. The provider's networks list feeds
// the manager command, and tests change it through s_provider. The poster for the main thread is
// process-wide and is taken away after each test.
class NetworkDispatch : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        // A runner that was shut down cannot carry these tests, so they are skipped instead of
        // reported as failures.
        if (ZyrTaskRunner::isShutDown())
            GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
        s_node->clear();
        // The registration functions are called here because dispatching does not go through
        // make(), which registers for the direct runs.
        registerNetworkCommands(ZyrWorkerFactory::instance());
        registerDexCommands(ZyrWorkerFactory::instance());
        s_provider = readyDispatchTo(s_node->url());
        // Tests use this pointer without a further check.
        ASSERT_NE(s_provider, nullptr);
    }
    // googletest calls this after a skipped SetUp as well, where clearing the poster does no harm.
    void TearDown() override { ZyrTaskRunner::setMainThreadPoster(nullptr); }

    std::string dispatch(const QString& command, const QVariantMap& params) { return dispatchAndWait(command, params); }
};

}  // namespace

// Guards both directions of change: a name the catalogue does not know fails in the loop, and a
// command added to or taken from either family fails in the exact list, which then needs the same
// edit.
TEST(NetworkCommandCatalogue, EveryClassIsRegisteredUnderItsCatalogueName)
{
    // A factory of its own holds just these two families; the process-wide one may carry names
    // registered elsewhere.
    ZyrWorkerFactory families;
    registerNetworkCommands(families);
    registerDexCommands(families);
    const std::vector<std::string> catalogue = ZyrCommandRegistrar::catalogueCommands();
    const std::set<std::string> known(catalogue.begin(), catalogue.end());
    for (const std::string& name : families.workerNames())
        EXPECT_TRUE(known.count(name)) << name << " is registered but not in the catalogue";
    // The names are expected in byte order, where capitals sort before small letters, so
    // "NetworkStatus" comes ahead of "NetworksState".
    EXPECT_EQ(families.workerNames(),
              (std::vector<std::string>{
                  "ZyrGetFeeCommand", "ZyrGetListNetworkManager", "ZyrGetListNetworksCommand",
                  "ZyrGetNetworkStatusCommand", "ZyrGetNetworksStateCommand", "ZyrGetSrvDexFindMatchesCommand",
                  "ZyrGetSrvDexHistoryCommand", "ZyrGetSrvDexMarketRateCommand", "ZyrGetSrvDexMarketStatsCommand",
                  "ZyrGetSrvDexOrderBookCommand", "ZyrGetSrvDexOrdersCommand", "ZyrGetSrvDexPairsCommand",
                  "ZyrGetSrvDexPurchaseAutoDryRunCommand", "ZyrGetSrvDexSlippageCommand", "ZyrGetSrvDexSpreadCommand",
                  "ZyrGetSrvDexStatusCommand", "ZyrGetSrvDexTvlCommand", "ZyrGetSrvDexVolumeCommand",
                  "ZyrNetIdCommand", "ZyrNetworkGoToCommand"}));
}

// Runs before the router has a provider (the suite below gives it one for the process).
TEST(NetworkManagerList, WithoutAProviderAnswersAnError)
{
    // The order of tests can be changed from outside, for example by shuffling, so the
    // precondition is tested and not assumed.
    if (CommandRouter::instance()->dataManager())
        GTEST_SKIP() << "the router already has a provider in this process";
    // An empty "result" stands beside the error, so a reader of the list still finds an array.
    EXPECT_EQ(run("ZyrGetListNetworkManager", "{}", ""),
              R"({"error":"The networks manager is not available","result":[]})");
}

// One sample per kind of query is enough here, as the details are tested without the dispatcher.
// Long answers are compared by their beginning or by one member, short ones in full. The
// order-book family also shows a refusal, for a pair that was not given.
TEST_F(NetworkDispatch, QueriesAnswerThroughTheDispatcher)
{
    EXPECT_EQ(dispatch(QStringLiteral("ZyrGetListNetworksCommand"), {}), R"({"result":["Dunmoor","Pravon"]})");
    const std::string fee = dispatch(QStringLiteral("ZyrGetFeeCommand"), {{"network", "Dunmoor"}});
    EXPECT_EQ(fee.rfind(R"({"result":{"Dunmoor":{"network_fee":{)", 0), 0u) << fee;
    const std::string state = dispatch(QStringLiteral("ZyrGetNetworksStateCommand"), {});
    // Pravon was not named in the parameters, so its record shows that the networks were taken
    // from the node's list.
    EXPECT_NE(state.find(R"("name":"Pravon")"), std::string::npos) << state;
    EXPECT_EQ(dispatch(QStringLiteral("ZyrGetSrvDexStatusCommand"), {{"network", "Dunmoor"}}),
              R"({"error":"The pair is not specified","result":null})");
    const std::string pairs = dispatch(QStringLiteral("ZyrGetSrvDexPairsCommand"), {{"network", "Dunmoor"}});
    EXPECT_EQ(pairs.rfind(R"({"result":{"Dunmoor":{"net":"Dunmoor","pairs":[)", 0), 0u) << pairs;
    EXPECT_EQ(dispatch(QStringLiteral("ZyrNetIdCommand"), {{"network", "Pravon"}}),
              R"({"result":{"id":"0x0404202200000000","network":"Pravon"}})");
    EXPECT_EQ(dispatch(QStringLiteral("ZyrNetworkGoToCommand"), {{"network", "Pravon"}, {"network_active_type", "online"}}),
              R"({"result":{"name":"Pravon","state":"NET_STATE_OFFLINE","targetState":"NET_STATE_ONLINE"}})");
}

// The manager command answers from the provider's list and does not ask the node. The copy has to
// be made on the main thread, so a call from another thread depends on the main thread handling
// events.
TEST_F(NetworkDispatch, ManagerListIsCopiedOnTheMainThread)
{
    // Starts from an empty list, which answers an empty array and no error.
    s_provider->networks.clear();
    EXPECT_EQ(dispatch(QStringLiteral("ZyrGetListNetworkManager"), {}), R"({"result":[]})");
    s_provider->networks = {QStringLiteral("Dunmoor"), QStringLiteral("Pravon")};
    EXPECT_EQ(dispatch(QStringLiteral("ZyrGetListNetworkManager"), {}), R"({"result":["Dunmoor","Pravon"]})");
    // A dApp sees the networks its session was given, no other.
    DappCommandSession dapp({}, {"Pravon"});
    // Built directly because the session must be set on the object before it runs. The provider
    // still lists both networks at this point, so the single name in the answer is the session's
    // doing.
    ZyrGetListNetworkManager forDapp("ZyrGetListNetworkManager");
    forDapp.setSession(&dapp);
    EXPECT_EQ(ZyrJsonDocument(forDapp.executeCommand(ZyrJsonObject())).toJson(), R"({"result":["Pravon"]})");

    // From a plain worker thread: the copy is made while the main thread runs its loop.
    std::atomic<bool> done{false};
    std::string answer;
    std::thread worker([&] {
        ZyrGetListNetworkManager command("ZyrGetListNetworkManager");
        answer = ZyrJsonDocument(command.executeCommand(ZyrJsonObject())).toJson();
        done = true;
    });
    QDeadlineTimer deadline(zyr_test::scaled_ms(10000));
    // Joining straight away would block the main thread while the worker waits for it to make the
    // copy, and neither would go on. Handling events in short slices lets the copy run, and the
    // deadline ends the polling.
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(answer, R"({"result":["Dunmoor","Pravon"]})");
    // The list belongs to the provider and not to this test, so it is left empty.
    s_provider->networks.clear();
    EXPECT_TRUE(lines(*s_node).empty());
}
