// The data-manager hub: which managers exist per node mode, the node configuration, the
// relayed signals of the current networks manager only, and node loss turned into the abort
// of the node requests already waiting.
#include "app/core/zyr_paths.h"
#include "app/node/vorteline_node_http_client.h"
#include "app/ui/wallet/zyr_networks_manager_local.h"
#include "app/ui/wallet/zyr_networks_manager_remote.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "tests/app/app_test_util.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using Zyr::vorteline_node::VortelineNodeHttpClient;

namespace {

// Runs the deletions that deleteLater() has queued, without running an event loop: a null receiver
// covers every object of this thread, and the event type leaves other posted events in the queue.
void s_flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Lends its name to the TEST_F case that needs the fake node behind s_node. The plain TEST cases
// use DataManagerHubModes instead, because googletest refuses TEST and TEST_F under one suite
// name.
class DataManagerHub : public ZyrFakeNodeSuite {};

}  // namespace

// The mode text is matched by letter case: "local" gives the local networks manager, while "Local"
// and the empty text fall through to the remote one. Of these rows, superLight alone goes without
// the node-side wallets manager.
TEST(DataManagerHubModes, ManagersPerNodeMode)
{
    // The line field holds one log text that the mode must produce. It comes from the network step
    // in some rows and from the wallets step in others, so it does not describe the whole
    // configuration.
    struct Case {
        const char* mode;
        const char* kind;
        bool nodeWallets;
        const char* line;
    } cases[] = {
        {"local", "local", true, "[ZyrDataManager] Creating LOCAL network manager"},
        {"remote", "remote", true, "[ZyrDataManager] LOCAL/REMOTE mode - creating NodeManager AND AppManager"},
        {"superLight", "remote", false, "[ZyrDataManager] LIGHT mode - creating AppManager only"},
        {"Local", "remote", true, "[ZyrDataManager] Creating REMOTE network manager"},
        {"", "remote", true, "[ZyrDataManager] Creating REMOTE network manager"},
    };
    for (const Case& c : cases) {
        // A new hub for each row, so the checks before configureManagers() see a hub that has no
        // managers yet.
        ZyrDataManager hub;
        EXPECT_EQ(hub.networkManagerKind(), "");
        EXPECT_TRUE(hub.getNetworkList().isEmpty());
        // Capturing has to begin before configureManagers(), since the expected line is logged
        // during that call.
        MessageCapture log;
        hub.configureManagers(c.mode, "/w", "/w/node", {});
        EXPECT_EQ(hub.networkManagerKind(), c.kind) << c.mode;
        // Compares the reported kind with the real type of the manager: the cast must succeed in
        // the "local" row and fail in the others.
        EXPECT_EQ(qobject_cast<ZyrNetworksManagerLocal*>(hub.getNetworkManager()) != nullptr,
                  QLatin1String(c.kind) == QLatin1String("local"));
        ASSERT_NE(hub.getWalletManager(), nullptr);
        EXPECT_EQ(hub.getWalletManager()->nodeManager() != nullptr, c.nodeWallets) << c.mode;
        EXPECT_NE(hub.getWalletManager()->appManager(), nullptr);
        EXPECT_NE(hub.getFeeManager(), nullptr);
        EXPECT_TRUE(log.contains(c.line)) << c.mode;
        EXPECT_TRUE(hub.isConnected());
    }
}

TEST(DataManagerHubModes, SuperLightAfterLocalDropsTheNodeWalletsAndKeepsTheRest)
{
    ZyrDataManager hub;
    hub.configureManagers("local", "/app", "/app/node", {"/more"});
    ZyrWalletsManager* wallets = hub.getWalletManager();
    // QPointer turns null when its object is deleted, so the test can tell kept from deleted
    // managers without touching freed memory.
    QPointer<ZyrWalletsManagerApp> app = wallets->appManager();
    QPointer<ZyrWalletsManagerNode> node = wallets->nodeManager();
    ZyrFeeManager* fees = hub.getFeeManager();
    // Puts a fee record in place, so that isFeeEmpty() after the switch shows a clearing and not a
    // manager that was empty all along.
    fees->getFee("Dunmoor").networkFee.insert("fee_coins", "0.1");
    CommonWallet::WalletInfo w;
    w.walletName = "w1";
    wallets->setWalletsInfo({{"w1", w}});
    ASSERT_NE(hub.walletTable().table, nullptr);

    QSignalSpy listChanged(&hub, &ZyrManagerProvider::walletListChanged);
    // The folders differ from the first call on purpose: an app manager that already exists keeps
    // "/app", and "/other" does not reach it.
    hub.configureManagers("superLight", "/other", "/other/node", {});
    EXPECT_EQ(hub.getWalletManager(), wallets);
    EXPECT_EQ(wallets->appManager(), app.data()) << "made once, kept";
    EXPECT_EQ(app->walletPath(), "/app") << "and keeps its folders";
    EXPECT_TRUE(node.isNull()) << "the node-side manager is deleted";
    EXPECT_EQ(wallets->nodeManager(), nullptr);
    EXPECT_EQ(hub.getFeeManager(), fees);
    EXPECT_TRUE(hub.isFeeEmpty()) << "fees are cleared for refetching";
    EXPECT_FALSE(wallets->hasWalletTable()) << "the wallet map starts empty";
    EXPECT_EQ(hub.walletTable().table, nullptr);
    EXPECT_GE(listChanged.count(), 1);

    hub.configureManagers("remote", "/app", "/app/node", {});
    EXPECT_NE(wallets->nodeManager(), nullptr) << "made again";
    // This is the call that moves an existing manager. The extra folders are replaced and not
    // appended: the list becomes {"/x"}, without the earlier "/more".
    hub.setWalletPaths("/new", "/new/node", {"/x"});
    EXPECT_EQ(app->walletPath(), "/new");
    EXPECT_EQ(app->pathList(), QStringList{"/x"});
}

TEST(DataManagerHubModes, StoragePathsAreSlashJoinedUnderTheDocumentsFolder)
{
    using namespace Zyr::WalletDefines::WalletStorage;
    const QString docs = QString::fromLocal8Bit(qgetenv("ZYR_DOCUMENTS_DIR"));
    ASSERT_FALSE(docs.isEmpty());
    // With a documents folder of "/d", the wallet path is "/d/Vorteline-Wallet/data/wallet" and
    // the node path adds "/node" to it.
    EXPECT_EQ(WALLET_PATH, docs + "/Vorteline-Wallet/data/wallet");
    EXPECT_EQ(WALLET_NODE_PATH, WALLET_PATH + "/node");
    ZyrDataManager hub;
    EXPECT_EQ(hub.getDataPath(), "") << "no provider yet";
    // The hub gets its data path from this callback, and answers with an empty text until one is
    // set.
    hub.setDataPathProvider([]() { return DATA_PATH; });
    EXPECT_EQ(hub.getDataPath(), docs + "/Vorteline-Wallet/data");
    hub.configureManagers("remote", WALLET_PATH, WALLET_NODE_PATH, {});
    EXPECT_EQ(hub.getWalletManager()->appManager()->nodeWalletPath(), WALLET_NODE_PATH);
}

TEST(DataManagerHubModes, NodeConfigSignalsOnlyChanges)
{
    ZyrDataManager hub;
    QSignalSpy changed(&hub, &ZyrManagerProvider::nodeConfigChanged);
    MessageCapture log;
    hub.setNodeConfig({"http://127.0.0.1:8079", "remote"});
    hub.setNodeConfig({"http://127.0.0.1:8079", "remote"});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(log.contains(R"([ZyrDataManager] NodeConfig changed: mode: "remote" url: "http://127.0.0.1:8079")"));
    // Changes one field at a time, first the mode and then the url, to show that either is enough
    // for a signal. With the first call that makes three signals from four calls; the repeated
    // configuration adds none.
    hub.setNodeConfig({"http://127.0.0.1:8079", "superLight"});
    hub.setNodeConfig({"local", "superLight"});
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(hub.nodeConfig().nodeUrl, "local");
    EXPECT_EQ(changed.last().at(0).value<NodeConfig>().nodeMode, "superLight");
}

TEST(DataManagerHubModes, RelaysTheCurrentManagerOnlyNeverTheOldOne)
{
    ZyrDataManager hub;
    hub.configureManagers("remote", {}, {}, {});
    QSignalSpy list(&hub, &ZyrManagerProvider::networkListChanged);
    QSignalSpy deleted(&hub, &ZyrDataManager::deleteNetworksSignal);
    QSignalSpy info(&hub, &ZyrDataManager::updateNetworkInfoSignal);
    QSignalSpy load(&hub, &ZyrDataManager::sigUpdateItemNetLoad);
    QSignalSpy connected(&hub, &ZyrDataManager::isConnectedChanged);

    // Held by QPointer because the next configureManagers() replaces this manager but deletes it
    // later, and the test uses it in between.
    QPointer<ZyrNetworksManagerBase> old = hub.getNetworkManager();
    old->setNetList({"Dunmoor"});
    // Emits the manager's own signals by hand, with no node involved. The spies sit on the hub, so
    // their counts measure the relay.
    emit old->deleteNetworksSignal({"Ostrel"});
    NetworkInfo record;
    record.networkName = "Dunmoor";
    emit old->updateNetworkInfoSignal(record);
    emit old->sigUpdateItemNetLoad();
    EXPECT_EQ(hub.getNetworkList(), QStringList{"Dunmoor"});
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(deleted.count(), 1);
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.first().at(0).value<NetworkInfo>().networkName, "Dunmoor");
    EXPECT_EQ(load.count(), 1);

    hub.configureManagers("local", {}, {}, {});
    ASSERT_FALSE(old.isNull()) << "deleted on the next pass of the event loop";
    EXPECT_NE(hub.getNetworkManager(), old.data());
    // The replaced manager is still alive here and can still emit. The counts must stay at 1, 1
    // and 0, and isConnected() must stay true, so its late loss report changes neither the signals
    // nor the hub's state.
    old->setNetList({"Pravon"});
    emit old->isConnectedChanged(false);
    emit old->updateNetworkInfoSignal(record);
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(info.count(), 1);
    EXPECT_EQ(connected.count(), 0);
    EXPECT_TRUE(hub.isConnected());
    EXPECT_TRUE(hub.getNetworkList().isEmpty()) << "the new manager's list";
    // No event loop has run since the switch, so the queued deletion is still waiting and has to
    // be run by hand.
    s_flushDeletes();
    EXPECT_TRUE(old.isNull());
}

TEST_F(DataManagerHub, NodeLossAbortsWaitingRequestsAndReturnClearsTheAbort)
{
    // The node's availability is static state of the client class, not of a hub, so it is reset
    // before and after this test.
    VortelineNodeHttpClient::resetStateForTests();
    s_node->setFixture("net list", QJsonObject{{"result", QJsonArray{}}});
    // The delay of 8 seconds is longer than the base limits of 4 and 6 seconds used below, so a
    // post() that ends within them was ended by the abort and not by the node's answer.
    s_node->setSwitch("net list", "delay", {{"seconds", 8}});
    ZyrDataManager hub;
    hub.configureManagers("remote", {}, {}, {});
    QSignalSpy connected(&hub, &ZyrDataManager::isConnectedChanged);

    // The flag is atomic because this thread polls it while the other one sets it. The reply is a
    // plain string and may be read only after join().
    std::atomic<bool> done{false};
    std::string reply = "unset";
    const auto start = std::chrono::steady_clock::now();
    // post() blocks until it has an answer or is aborted, so it gets its own thread while this one
    // reports the loss.
    std::thread waiting([&]() {
        reply = VortelineNodeHttpClient::post(s_node->url(), R"({"method":"net","params":["net;list"],"id":1,"version":"2"})",
                                              false);
        done = true;
    });
    // Once the node holds the request, the loss is reported.
    ASSERT_TRUE(QTest::qWaitFor([&]() { return s_node->records().size() == 1; }, zyr_test::scaled_ms(5000)));
    emit hub.getNetworkManager()->isConnectedChanged(false);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return done.load(); }, zyr_test::scaled_ms(4000))) << "aborted, not waiting for the node";
    waiting.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, zyr_test::scaled(std::chrono::seconds(6)));
    // The reply started as "unset", so an empty text proves that post() returned and gave no
    // answer.
    EXPECT_EQ(reply, "");
    EXPECT_FALSE(hub.isConnected());
    EXPECT_TRUE(VortelineNodeHttpClient::isNodeUnavailable());
    ASSERT_EQ(connected.count(), 1);
    EXPECT_FALSE(connected.first().at(0).toBool());

    emit hub.getNetworkManager()->isConnectedChanged(true);
    EXPECT_FALSE(VortelineNodeHttpClient::isNodeUnavailable());
    EXPECT_TRUE(hub.isConnected());
    EXPECT_EQ(connected.count(), 2);

    // Leaves the hub disconnected, so that the isConnected() check after the new configuration has
    // a state to overturn.
    emit hub.getNetworkManager()->isConnectedChanged(false);
    hub.configureManagers("remote", {}, {}, {});
    EXPECT_TRUE(hub.isConnected()) << "a configuration starts connected";
    s_node->setSwitch("net list", "off");
    s_node->removeFixture("net list");
    VortelineNodeHttpClient::resetStateForTests();
    s_flushDeletes();
}
