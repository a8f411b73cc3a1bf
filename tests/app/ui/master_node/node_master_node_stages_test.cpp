// The node stop and delete stages of validator registration against the fake node: the
// stop stage's immediate completion, its wait on the node state and its time-out, access
// failures, and the node-record removal command, both run through the dispatcher (rights,
// command history); the launch stage names.
#include "app/commands/framework/command_history_service.h"
#include "app/commands/framework/execution_session.h"
#include "app/commands/node/register_node_commands.h"
#include "app/node/vorteline_node.h"
#include "app/json/json_value.h"
#include "app/ui/master_node/zyr_master_node_stages.h"
#include "app/node/zyr_node_mode.h"
#include "tests/app/ui/networks/networks_test_util.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <memory>

using Zyr::MasterNodeTypes;

namespace {

// The shell objects the stop stage reads: node wrapper, application, modules controller.
class FakeWrapper : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool nodeRunning READ nodeRunning NOTIFY nodeRunningChange)
public:
    bool nodeRunning() const { return m_running; }
    void setRunning(bool running)
    {
        m_running = running;
        emit nodeRunningChange();
    }
signals:
    void nodeRunningChange();

private:
    bool m_running = false;
};

class FakeApplication : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* nodeWrapper READ nodeWrapper CONSTANT)
public:
    QObject* nodeWrapper() const { return m_wrapper; }
    QObject* m_wrapper = nullptr;
};

class FakeController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isNodeWorking READ isNodeWorking NOTIFY nodeWorkingChanged)
    Q_PROPERTY(QObject* application READ application CONSTANT)
public:
    bool isNodeWorking() const { return m_working; }
    QObject* application() const { return m_application; }
    void setWorking(bool working)
    {
        m_working = working;
        emit nodeWorkingChanged();
    }
    QObject* m_application = nullptr;
signals:
    void nodeWorkingChanged();

private:
    bool m_working = false;
};

// A controller that also tells whether the node's notification channel is open, as the
// shell's modules controller does.
class FakeChannelController : public FakeController {
    Q_OBJECT
    Q_PROPERTY(bool nodeIsConnected READ nodeIsConnected NOTIFY nodeIsConnectedChanged)
public:
    bool nodeIsConnected() const { return m_connected; }
    void setConnected(bool connected)
    {
        m_connected = connected;
        emit nodeIsConnectedChanged();
    }
signals:
    void nodeIsConnectedChanged();

private:
    bool m_connected = true;
};

struct Outcome {
    int completed = 0;
    QList<QPair<int, QString>> failures;
};

class NodeStages : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        if (ZyrTaskRunner::isShutDown())
            GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
        s_node->clear();
        ASSERT_TRUE(NetworksTest::routerHub(s_node->url()));
        registerNodeCommands(ZyrWorkerFactory::instance());
        ZyrNodeMode::setNodeMode(ZyrNodeMode::REMOTE);
        ZyrNodeMode::setRPCAddressRemote(s_node->url());
        m_app.m_wrapper = &m_wrapper;
        m_controller.m_application = &m_app;
    }
    void TearDown() override { ZyrNodeMode::resetNodeMode(); }

    template <class Stage>
    void watch(Stage& stage)
    {
        stage.stageCompleted = [this] { ++m_outcome.completed; };
        stage.stopCreation = [this](int code, const QString& message) { m_outcome.failures.append({code, message}); };
    }
    // The command words the fake node received, one text per request.
    QStringList receivedCommands()
    {
        QStringList lines;
        for (const QJsonValue& r : s_node->records()) {
            QStringList words;
            for (const QJsonValue& w : r.toObject().value(QStringLiteral("words")).toArray())
                words << w.toString();
            lines << words.join(QLatin1Char(' '));
        }
        return lines;
    }
    // Starts a stop-and-wait on a running or working node: the node is asked to exit.
    void startAndExpectExit(ZyrNodeStopStage& stage)
    {
        watch(stage);
        stage.stopNodeAndWait(&m_controller);
        ASSERT_TRUE(waitForCommands(1));
        EXPECT_EQ(receivedCommands(), QStringList{"exit"});
    }
    bool waitForCommands(int count)
    {
        QElapsedTimer t;
        t.start();
        while (receivedCommands().size() < count && t.elapsed() < zyr_test::scaled_ms(10000))
            QTest::qWait(20);
        return receivedCommands().size() >= count;
    }

    FakeWrapper m_wrapper;
    FakeApplication m_app;
    FakeController m_controller;
    Outcome m_outcome;
};

TEST_F(NodeStages, AlreadyStoppedNodeCompletesAtOnceWithoutCommand)
{
    ZyrNodeStopStage stage;
    watch(stage);
    stage.stopNodeAndWait(&m_controller);
    EXPECT_EQ(m_outcome.completed, 1);
    EXPECT_TRUE(m_outcome.failures.isEmpty());
    EXPECT_TRUE(stage.findChildren<QTimer*>().isEmpty());
    QTest::qWait(200);
    EXPECT_TRUE(receivedCommands().isEmpty());
}

TEST_F(NodeStages, RunningNodeIsAskedToExitAndCompletesOnceWhenStopped)
{
    m_wrapper.setRunning(true);
    m_controller.setWorking(true);
    ZyrNodeStopStage stage;
    startAndExpectExit(stage);
    EXPECT_EQ(m_outcome.completed, 0);

    m_wrapper.setRunning(false);
    EXPECT_EQ(m_outcome.completed, 0) << "the node still works";
    m_controller.setWorking(false);
    EXPECT_EQ(m_outcome.completed, 1);
    m_controller.setWorking(false);
    m_wrapper.setRunning(false);
    EXPECT_EQ(m_outcome.completed, 1);
    EXPECT_TRUE(m_outcome.failures.isEmpty());

    // The same stage serves the next registration.
    m_wrapper.setRunning(true);
    stage.stopNodeAndWait(&m_controller);
    m_wrapper.setRunning(false);
    EXPECT_EQ(m_outcome.completed, 2);
    EXPECT_TRUE(waitForCommands(2)) << "the second exit reaches the node before the next test";

    // A node whose service starts it again before the wrapper reads it stopped: it never
    // reads "not running", but the node stopped working when it ended.
    m_wrapper.setRunning(true);
    m_controller.setWorking(true);
    stage.stopNodeAndWait(&m_controller);
    EXPECT_EQ(m_outcome.completed, 2);
    m_controller.setWorking(false);
    EXPECT_EQ(m_outcome.completed, 3);
    m_controller.setWorking(true);
    EXPECT_EQ(m_outcome.completed, 3);
    EXPECT_TRUE(m_outcome.failures.isEmpty());
    EXPECT_TRUE(waitForCommands(3)) << "the third exit reaches the node before the next test";
}

TEST_F(NodeStages, NodeThatOnlyStopsWorkingWhileItsChannelStaysOpenHasNotStopped)
{
    // A live node that ignored the exit (or is asked while starting) and then loads a network
    // again reads "not working" with its channel open: no stop. The shell's controller drops
    // the working flag before the connected one when the channel closes.
    FakeChannelController controller;
    controller.m_application = &m_app;
    m_wrapper.setRunning(true);
    controller.setWorking(true);
    ZyrNodeStopStage stage;
    watch(stage);
    stage.stopNodeAndWait(&controller);
    ASSERT_TRUE(waitForCommands(1));
    controller.setWorking(false);
    EXPECT_EQ(m_outcome.completed, 0) << "a network loading again is no stop";
    controller.setWorking(true);
    controller.setWorking(false);
    controller.setConnected(false);
    EXPECT_EQ(m_outcome.completed, 1) << "the channel closed: the node ended";
    EXPECT_TRUE(m_outcome.failures.isEmpty());

    // Read not running while the channel still reads open: stopped, as before.
    controller.setConnected(true);
    controller.setWorking(true);
    stage.stopNodeAndWait(&controller);
    ASSERT_TRUE(waitForCommands(2));
    controller.setWorking(false);
    EXPECT_EQ(m_outcome.completed, 1);
    m_wrapper.setRunning(false);
    EXPECT_EQ(m_outcome.completed, 2);
    EXPECT_TRUE(m_outcome.failures.isEmpty());

    // Running but not yet working when asked (its channel not open yet): the exit may not have
    // reached it, so only a reading of it not running is a stop.
    m_wrapper.setRunning(true);
    controller.setWorking(false);
    controller.setConnected(false);
    stage.stopNodeAndWait(&controller);
    ASSERT_TRUE(waitForCommands(3));
    controller.setWorking(false);
    controller.setConnected(false);
    EXPECT_EQ(m_outcome.completed, 2) << "a channel that was never open closed nothing";
    m_wrapper.setRunning(false);
    EXPECT_EQ(m_outcome.completed, 3);

    // Working with its channel read closed when asked (a node without networks): no stop
    // before it reads not running.
    m_wrapper.setRunning(true);
    controller.setWorking(true);
    stage.stopNodeAndWait(&controller);
    ASSERT_TRUE(waitForCommands(4));
    controller.setWorking(false);
    EXPECT_EQ(m_outcome.completed, 3);
    m_wrapper.setRunning(false);
    EXPECT_EQ(m_outcome.completed, 4);
    EXPECT_TRUE(m_outcome.failures.isEmpty());
}

TEST_F(NodeStages, LocalNodeIsAskedToExitThroughItsInstalledPrograms)
{
    // The installed node the local mode talks to: stand-in programs whose configuration
    // names the fake node's command server.
    const QString root = QString::fromStdString(Zyr::vorteline_node::get_node_configs_path().string());
    ASSERT_FALSE(root.isEmpty());
    const std::shared_ptr<void> removeInstall(nullptr, [root](void*) { QDir(root).removeRecursively(); });
    ZyrFakeInstall install(root, s_node->rpcPort(), s_node->notifyPort());
    ZyrNodeMode::setNodeMode(ZyrNodeMode::LOCAL);
    m_wrapper.setRunning(true);
    ZyrNodeStopStage stage;
    startAndExpectExit(stage);
    m_wrapper.setRunning(false);
    EXPECT_EQ(m_outcome.completed, 1);
}

TEST_F(NodeStages, WorkingButNotRunningNodeEndsAtTheTimeout)
{
    m_controller.setWorking(true);
    ZyrNodeStopStage stage;
    stage.setWaitMs(300);
    watch(stage);
    stage.stopNodeAndWait(&m_controller);
    ASSERT_TRUE(waitForCommands(1));
    m_controller.setWorking(false);
    EXPECT_EQ(m_outcome.completed, 0);
    QTest::qWait(400);
    ASSERT_EQ(m_outcome.failures.size(), 1);
    EXPECT_EQ(m_outcome.failures[0].first, 21);
    EXPECT_EQ(m_outcome.failures[0].second, "Node stop timeout - failed to stop node within 30 seconds");
    EXPECT_EQ(m_outcome.completed, 0);
    EXPECT_EQ(ZyrNodeStopStage::kWaitMs, 30000);
}

TEST_F(NodeStages, CancelDuringTheWaitReportsNothing)
{
    m_wrapper.setRunning(true);
    ZyrNodeStopStage stage;
    stage.setWaitMs(200);
    watch(stage);
    stage.stopNodeAndWait(&m_controller);
    stage.cencelRegistration();
    m_wrapper.setRunning(false);
    QTest::qWait(300);
    EXPECT_EQ(m_outcome.completed, 0);
    EXPECT_TRUE(m_outcome.failures.isEmpty());
    ASSERT_TRUE(waitForCommands(1));
}

TEST_F(NodeStages, MissingShellObjectsFailWithCode23)
{
    FakeController noApplication;
    FakeApplication noWrapper;
    FakeController withoutWrapper;
    withoutWrapper.m_application = &noWrapper;
    const struct {
        QObject* controller;
        const char* message;
    } cases[] = {
        {nullptr, "Failed to access modules controller"},
        {&noApplication, "Failed to access application instance"},
        {&withoutWrapper, "Failed to access node wrapper"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        m_outcome = {};
        ZyrNodeStopStage stage;
        watch(stage);
        stage.stopNodeAndWait(c.controller);
        ASSERT_EQ(m_outcome.failures.size(), 1);
        EXPECT_EQ(m_outcome.failures[0], qMakePair(23, QString::fromLatin1(c.message)));
        EXPECT_EQ(m_outcome.completed, 0);
    }
    QTest::qWait(100);
    EXPECT_TRUE(receivedCommands().isEmpty());
}

TEST_F(NodeStages, DeleteStageRemovesTheNodeRecord)
{
    const struct {
        QVariantMap record;
        const char* command;
    } cases[] = {
        {{{"network", "Dunmoor"}, {"nodeAddress", "ABCD::0000::1111::2222"}},
         "node del -net Dunmoor -addr ABCD::0000::1111::2222"},
        // Without an address nothing is sent (the node would read no value); the stage still
        // completes on the command's answer.
        {{{"network", "Dunmoor"}}, nullptr},
        // Words that would change the command line are refused the same way.
        {{{"network", "Dunmoor;exit"}, {"nodeAddress", "A"}}, nullptr},
        {{{"network", "Dunmoor"}, {"nodeAddress", "-H all"}}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command ? c.command : c.record.value("network").toString().toStdString().c_str());
        s_node->clear();
        m_outcome = {};
        ZyrNodeDelStage stage;
        watch(stage);
        stage.tryDeleteNode(c.record);
        EXPECT_EQ(stage.registrationRecord(), c.record);
        QElapsedTimer t;
        t.start();
        while (m_outcome.completed == 0 && t.elapsed() < zyr_test::scaled_ms(10000))
            QTest::qWait(20);
        EXPECT_EQ(m_outcome.completed, 1);
        EXPECT_EQ(receivedCommands(), c.command ? QStringList{QString::fromLatin1(c.command)} : QStringList());
    }
}

// A removal the dispatcher refused never reached the node: the stage stops with its code (the
// screen's text, Retry and Ignore) instead of waiting for an answer that does not come.
TEST_F(NodeStages, ARefusedRemovalStopsTheStage)
{
    const struct {
        const char* what;
        bool viaErrorCallback;
    } cases[] = {{"refusal as the answer's value", false}, {"refusal through the error callback", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_outcome = {};
        ZyrNodeDelStage stage;
        watch(stage);
        ZyrMasterNodeStageAccess access = ZyrMasterNodeStageAccess::defaults();
        access.runCommand = [&c](const QString&, const QVariantMap&, QObject*, std::function<void(const QVariant&)> ok,
                                 std::function<void(int, const QString&)> error) {
            if (c.viaErrorCallback) {
                error(-32004, QStringLiteral("rate limit"));
                return;
            }
            ZyrJsonObject refusal;
            refusal.insert("error", ZyrJsonValue("rate limit"));
            refusal.insert("errorCode", ZyrJsonValue(-32004));
            ok(QVariant::fromValue(ZyrJsonValue(refusal)));
        };
        stage.setAccess(access);
        stage.tryDeleteNode({{"network", "Dunmoor"}, {"nodeAddress", "ABCD::0000::1111::2222"}});
        ASSERT_EQ(m_outcome.failures.size(), 1);
        EXPECT_EQ(m_outcome.failures[0].first, ZyrNodeDelStage::kRefusedCode);
        EXPECT_TRUE(m_outcome.failures[0].second.contains("rate limit"));
        EXPECT_EQ(m_outcome.completed, 0);
    }
}

// Both stages' commands pass the dispatcher: the history records them in the System session,
// and a session whose rights leave out the commands' category ("node") is refused before
// anything reaches the node.
TEST_F(NodeStages, StageCommandsPassTheDispatchersRightsAndHistory)
{
    using namespace CommandExecution;
    CommandHistoryService::instance().clear();
    m_wrapper.setRunning(true);
    ZyrNodeStopStage stop;
    startAndExpectExit(stop);
    ZyrNodeDelStage del;
    watch(del);
    del.tryDeleteNode({{"network", "Dunmoor"}, {"nodeAddress", "ABCD::0000::1111::2222"}});
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_outcome.completed == 1; }, zyr_test::scaled_ms(10000)));
    for (const char* command : {"ZyrNodeRestart", "ZyrNodeDel"}) {
        const std::vector<CommandHistoryEntry> entries = CommandHistoryService::instance().getHistoryByCommand(command);
        ASSERT_EQ(entries.size(), 1u) << command;
        EXPECT_EQ(entries[0].sessionSource, "Internal") << command;
    }

    class WalletOnlySession : public ExecutionSessionBase {
    public:
        WalletOnlySession() : ExecutionSessionBase("wallet-only") { m_allowedCategories = {"wallet"}; }
        SessionSource source() const override { return SessionSource::Web3; }
        std::string protocolId() const override { return "web3"; }
    } session;
    s_node->clear();
    for (const char* command : {"ZyrNodeRestart", "ZyrNodeDel"}) {
        std::vector<int> codes;
        AppCommandDispatcher::instance()->dispatch(CommandRequest::forSession(
            command, {{"network", "Dunmoor"}, {"addr", "A"}, {"nodeUrl", QString::fromStdString(s_node->url())}},
            &session, [&codes](const ZyrJsonValue&) { codes.push_back(0); },
            [&codes](int code, const QString&) { codes.push_back(code); }));
        ASSERT_TRUE(QTest::qWaitFor([&codes] { return !codes.empty(); }, zyr_test::scaled_ms(5000))) << command;
        EXPECT_NE(codes[0], 0) << command;
    }
    QTest::qWait(100);
    EXPECT_TRUE(receivedCommands().isEmpty());
}

TEST(LaunchStages, NamesAndValues)
{
    EXPECT_EQ(MasterNodeTypes::launchStageToString(MasterNodeTypes::START_NODE), "START_NODE");
    EXPECT_EQ(MasterNodeTypes::launchStageToString(MasterNodeTypes::ADDINNG_NODE_DATA), "ADDINNG_NODE_DATA");
    EXPECT_EQ(MasterNodeTypes::launchStageToString(static_cast<MasterNodeTypes::LaunchStage>(13)), "UNKNOWN");
    bool ok = false;
    EXPECT_EQ(MasterNodeTypes::stringToLaunchStage("STOP_NODE", &ok), 11);
    EXPECT_TRUE(ok);
    EXPECT_EQ(MasterNodeTypes::stringToLaunchStage("stop_node", &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(MasterNodeTypes::stringToLaunchStage("NODE_REMOVE", nullptr), 10);
}

}  // namespace

#include "node_master_node_stages_test.moc"
