// Notification routing of the notify controller: the class table, the connection state
// and the net-list time-out, with the fake node's notification server behind a stand-in
// local install, and the node wrapper's refresh against the fake node.
#include "app/core/zyr_paths.h"
#include "app/node/vortelinenode_qml_wrapper.h"
#include "app/node/zyr_node_mode.h"
#include "app/node/zyr_notify_controller.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QThreadPool>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

namespace {

QVariant s_note(const char* json)
{
    return QJsonDocument::fromJson(json).toVariant();
}

// Every routed signal of the controller, as "signal:payload".
struct Routed {
    explicit Routed(ZyrNotifyController& c)
    {
        auto doc = [this](const char* name) {
            return [this, name](const QJsonDocument& d) {
                list << QString::fromLatin1(name) + ":" + QString::fromUtf8(d.toJson(QJsonDocument::Compact));
            };
        };
        QObject::connect(&c, &ZyrNotifyController::sigNotifyRcvNetList, doc("NetList"));
        QObject::connect(&c, &ZyrNotifyController::sigNotifyRcvNetInfo, doc("NetInfo"));
        QObject::connect(&c, &ZyrNotifyController::sigNotifyRcvNetsInfo, doc("NetsInfo"));
        QObject::connect(&c, &ZyrNotifyController::sigNotifyRcvWalletList, doc("WalletList"));
        QObject::connect(&c, &ZyrNotifyController::sigNotifyRcvWalletInfo, doc("WalletInfo"));
        QObject::connect(&c, &ZyrNotifyController::sigNotifyRcvWalletsInfo, doc("WalletsInfo"));
        QObject::connect(&c, &ZyrNotifyController::netStates, [this](const QVariantMap& m) {
            list << QStringLiteral("NetStates:%1").arg(m.size());
        });
    }
    QStringList list;
};

// One notification as the node frames it: the JSON text and a NUL byte.
QByteArray s_frame(const char* json)
{
    return QByteArray(json) + QByteArray(1, '\0');
}

QString s_nodeRoot()
{
    return QDir::cleanPath(QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::CONFIG_PATH) + "/..");
}

class NotifyRouting : public ZyrFakeNodeSuite {};

}  // namespace

TEST(NotifyController, RoutesByClass)
{
    struct Case {
        const char* json;
        const char* routed;  // empty: nothing is emitted
    } cases[] = {
        {R"({"class":"NetList","networks":["A"]})", R"(NetList:["A"])"},
        {R"({"class":"net_list","networks":["A","B"]})", R"(NetList:["A","B"])"},
        {R"({"class":"NetList","networks":[]})", ""},
        {R"({"class":"NetList","networks":{"a":1}})", ""},
        {R"({"class":"net_info","name":"A"})", R"(NetInfo:{"class":"net_info","name":"A"})"},
        {R"({"class":"NetsInfo","networks":{"A":{}}})", R"(NetsInfo:{"A":{}})"},
        {R"({"class":"NetsInfo","networks":[]})", ""},
        {R"({"class":"WalletList","wallets":["w"]})", R"(WalletList:["w"])"},
        {R"({"class":"wallet_list","wallets":[]})", "WalletList:[]"},
        {R"({"class":"wallets_info","wallets":{"w":1}})", R"(WalletsInfo:{"w":1})"},
        {R"({"class":"WalletInfo","name":"w"})", R"(WalletInfo:{"class":"WalletInfo","name":"w"})"},
        {R"({"class":"NetStates","state":"online"})", "NetStates:2"},
        {R"({"class":"netlist","networks":["A"]})", ""},
        {R"({"class":"Wallet"})", ""},
        {R"({"networks":["A"]})", ""},
        {R"(["not an object"])", ""},
    };
    for (const Case& c : cases) {
        ZyrNotifyController controller;
        Routed routed(controller);
        controller.rcvData(s_note(c.json));
        EXPECT_EQ(routed.list, *c.routed ? QStringList{c.routed} : QStringList()) << c.json;
    }
    ZyrNotifyController controller;
    Routed routed(controller);
    controller.rcvData(QVariant());
    EXPECT_TRUE(routed.list.isEmpty());
}

TEST(NotifyController, InitSwitchesTheRetryTimerOnAndOff)
{
    ZyrNotifyController controller;  // no node installed in the test home yet
    controller.init({"local", "local"});
    controller.init({"local", "local"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(controller.findChildren<QTimer*>().size(), 1) << "one reconnect timer";
    EXPECT_TRUE(controller.hasReconnectTimer());
    EXPECT_FALSE(controller.hasChannel());
    controller.init({"http://127.0.0.1:1", "remote"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(controller.hasReconnectTimer());
    EXPECT_EQ(controller.findChildren<QTimer*>().size(), 0);
    EXPECT_FALSE(controller.isConnected());
}

TEST_F(NotifyRouting, LocalNodeNotificationsAndTheNetListTimeOut)
{
    ZyrNotifyController controller;
    Routed routed(controller);
    QSignalSpy state(&controller, &ZyrNotifyController::notifySocketStateChanged);
    QSignalSpy timeOut(&controller, &ZyrNotifyController::sigNotifyTimeOut);
    controller.init({"local", "local"});
    EXPECT_FALSE(controller.hasChannel()) << "not installed yet";

    ZyrFakeInstall install(s_nodeRoot(), s_node->rpcPort(), s_node->notifyPort());
    ASSERT_TRUE(QTest::qWaitFor([&]() { return controller.isConnected(); }, zyr_test::scaled_ms(15000))) << "found at a retry";
    EXPECT_TRUE(controller.hasChannel());
    EXPECT_EQ(state.last().at(0).toBool(), true);
    ASSERT_EQ(s_node->waitNotifyClients(1), 1);

    // An empty list does not stop the time-out; nothing arrives within 5 s: one time-out.
    s_node->notify({s_frame(R"({"class":"NetList","networks":[]})")});
    if (controller.netListTimerActive()) {
        ASSERT_TRUE(timeOut.wait(8000));
        EXPECT_EQ(timeOut.size(), 1);
    }
    s_node->notify({s_frame(R"({"class":"NetList","networks":["Dunmoor"]})")});
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !routed.list.isEmpty(); }, zyr_test::scaled_ms(5000)));
    EXPECT_EQ(routed.list, QStringList{R"(NetList:["Dunmoor"])"});

    // A lost connection is signalled once, and the reconnected channel restarts the wait.
    const int before = int(state.size());
    s_node->notifyDrop();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !controller.isConnected(); }, zyr_test::scaled_ms(10000)));
    ASSERT_TRUE(QTest::qWaitFor([&]() { return controller.isConnected(); }, zyr_test::scaled_ms(10000)));
    EXPECT_EQ(state.size(), before + 2);
    EXPECT_TRUE(controller.netListTimerActive());
    // The server may take the new connection a moment after the wallet sees it up.
    ASSERT_EQ(s_node->waitNotifyClients(1), 1);
    s_node->notify({s_frame(R"({"class":"net_list","networks":["Ostrel"]})")});
    ASSERT_TRUE(QTest::qWaitFor([&]() { return routed.list.size() == 2; }, zyr_test::scaled_ms(5000)));
    EXPECT_FALSE(controller.netListTimerActive());

    controller.init({"http://127.0.0.1:1", "superLight"});
    EXPECT_FALSE(controller.hasChannel());
    EXPECT_FALSE(controller.isConnected());
    controller.reconnect();  // explicit: opens the local node's channel in any mode
    EXPECT_TRUE(controller.hasChannel());
    controller.init({"http://127.0.0.1:1", "remote"});
    QDir(s_nodeRoot()).removeRecursively();
}

TEST_F(NotifyRouting, NodeWrapperRefreshSignalsOnlyChanges)
{
    ZyrNodeMode::setNodeMode(ZyrNodeMode::REMOTE);
    ZyrNodeMode::setRPCAddressRemote(s_node->url());
    VortelineNodeQmlWrapper wrapper(nullptr);
    EXPECT_FALSE(wrapper.nodeInstalled());
    EXPECT_FALSE(wrapper.nodeRunning());
    EXPECT_EQ(wrapper.nodeVersion(), "");

    QStringList order;
    for (auto [signal, name] : {std::pair{&VortelineNodeQmlWrapper::nodeInstalledChange, "installed"},
                                std::pair{&VortelineNodeQmlWrapper::nodeServiceLoadedChange, "loaded"},
                                std::pair{&VortelineNodeQmlWrapper::nodeRunningChange, "running"},
                                std::pair{&VortelineNodeQmlWrapper::nodeVersionChange, "version"},
                                std::pair{&VortelineNodeQmlWrapper::signalServiceLoadedChange, "any"}})
        QObject::connect(&wrapper, signal, [&order, name = QString::fromLatin1(name)]() { order << name; });

    wrapper.refresh();
    wrapper.refresh();  // in flight: one more follows it
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !wrapper.refreshBusy(); }, zyr_test::scaled_ms(10000)));
    EXPECT_EQ(order, (QStringList{"installed", "loaded", "running", "version", "any"}));
    EXPECT_TRUE(wrapper.nodeInstalled());
    EXPECT_TRUE(wrapper.nodeServiceLoaded());
    EXPECT_TRUE(wrapper.nodeRunning());
    EXPECT_FALSE(wrapper.nodeVersion().isEmpty());

    order.clear();
    wrapper.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !wrapper.refreshBusy(); }, zyr_test::scaled_ms(10000)));
    EXPECT_TRUE(order.isEmpty()) << "nothing changed, nothing signalled";
    s_node->allowUnknownCommands();
    ZyrNodeMode::resetNodeMode();
}

// A refresh asked while one is in flight (a service command that just ended asks one) is not
// lost: it follows the one in flight, which may have read the node before the command.
// A wrapper that goes while its refresh runs on a pool thread: the worker reads nothing of it
// there (the race checker would see that read against the deletion) and its result, posted to
// the main thread, finds the wrapper gone.
TEST_F(NotifyRouting, NodeWrapperDeletedWhileItsRefreshRuns)
{
    const QString root = s_nodeRoot();
    const std::shared_ptr<void> removeInstall(nullptr, [root](void*) { QDir(root).removeRecursively(); });
    ZyrFakeInstall install(root, s_node->rpcPort(), s_node->notifyPort());
    ZyrNodeMode::setNodeMode(ZyrNodeMode::LOCAL);
    auto* wrapper = new VortelineNodeQmlWrapper(nullptr);
    wrapper->refresh();
    delete wrapper;
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(zyr_test::scaled_ms(10000)));
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    ZyrNodeMode::resetNodeMode();
}

TEST_F(NotifyRouting, NodeWrapperRefreshAskedDuringOneInFlightFollowsIt)
{
    const QString root = s_nodeRoot();
    const std::shared_ptr<void> removeInstall(nullptr, [root](void*) { QDir(root).removeRecursively(); });
    ZyrFakeInstall install(root, s_node->rpcPort(), s_node->notifyPort());
    ZyrNodeMode::setNodeMode(ZyrNodeMode::LOCAL);
    VortelineNodeQmlWrapper wrapper(nullptr);
    const auto statusRuns = [&install]() {
        int n = 0;
        for (const QStringList& call : install.calls())
            n += call == QStringList{"vorteline-node-config", "-e", "service", "status"} ? 1 : 0;
        return n;
    };
    wrapper.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !wrapper.refreshBusy(); }, zyr_test::scaled_ms(10000)));
    ASSERT_TRUE(wrapper.nodeRunning());
    const int oneRefresh = statusRuns();
    ASSERT_GT(oneRefresh, 0);

    wrapper.refresh();
    // The node stops while that refresh is on its way (it may read either state), and the
    // caller asks for a reading that sees the stop.
    install.setOutput(QStringLiteral("vorteline-node-config -e service status"), "service: enabled\nprocess: stopped\n");
    wrapper.refresh();
    wrapper.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !wrapper.refreshBusy(); }, zyr_test::scaled_ms(10000)));
    EXPECT_FALSE(wrapper.nodeRunning());
    // (the wrapper's own 5 s tick may add one under load)
    EXPECT_GE(statusRuns(), 3 * oneRefresh) << "the refresh in flight and one after it";
    ZyrNodeMode::resetNodeMode();
}
