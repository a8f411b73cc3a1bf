// The configuration, start and permission stages of validator registration: the six
// configuration writes through the stand-in configuration tool (and the refused names and
// failed writes), the start stage's waits with its wrapper and controller stand-ins, and
// the permission wait's polling with a stand-in key-list command.
#include "app/json/json_value.h"
#include "app/node/vorteline_node.h"
#include "app/ui/master_node/zyr_master_node_keys.h"
#include "app/ui/master_node/zyr_master_node_launch_stages.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

class StartWrapper : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool nodeRunning READ nodeRunning NOTIFY nodeRunningChange)
public:
    bool nodeRunning() const { return m_running; }
    void setRunning(bool running)
    {
        m_running = running;
        emit nodeRunningChange();
    }
    Q_INVOKABLE void startNode() { ++starts; }
    int starts = 0;
signals:
    void nodeRunningChange();

private:
    bool m_running = false;
};

class StartController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isNodeWorking READ isNodeWorking NOTIFY nodeWorkingChanged)
public:
    bool isNodeWorking() const { return m_working; }
    void setWorking(bool working)
    {
        m_working = working;
        emit nodeWorkingChanged();
    }
signals:
    void nodeWorkingChanged();

private:
    bool m_working = false;
};

struct Outcome {
    int completed = 0;
    QList<QPair<int, QString>> stops;
    void watch(ZyrAbstractMasterNodeCommand& stage)
    {
        stage.stageCompleted = [this] { ++completed; };
        stage.stopCreation = [this](int code, const QString& text) { stops.append({code, text}); };
    }
};

// --- Configuration update ------------------------------------------------------------

class ConfigStage : public testing::Test {
protected:
    void SetUp() override
    {
        m_install = std::make_unique<ZyrFakeInstall>(m_dir.path() + "/vorteline-node", 1, 1);
        m_install->clearCalls();
        m_stage.setNode(std::make_shared<Zyr::vorteline_node::VortelineNodeWindowsImpl>(
            m_install->bin().toStdString(), m_install->root().toStdString()));
        m_outcome.watch(m_stage);
    }
    // The configuration writes made, as "file section key value".
    QStringList writes() const
    {
        QStringList out;
        for (const QStringList& call : m_install->calls())
            if (call.value(0) == "vorteline-node-config" && call.value(2) == "config")
                out << QStringList(call.mid(3)).join(' ');
        return out;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<ZyrFakeInstall> m_install;
    ZyrUpdateConfigStage m_stage;
    Outcome m_outcome;
};

TEST_F(ConfigStage, RegistrationWritesTheMasterRoleInOrder)
{
    const QVariantMap info{{MasterNode::NETWORK_KEY, "Dunmoor"},
                           {MasterNode::STAKE_VALUE_KEY, "100"},
                           {MasterNode::WALLET_ADDR_KEY, "Rj7J7MiX2bWy8sNy"},
                           {MasterNode::CERT_NAME_KEY, "node.master"}};
    m_stage.updateConfigForRegistration(info);
    EXPECT_EQ(writes(), (QStringList{
                            "vorteline-node mempool auto_proc ensure true",
                            "vorteline-node server enabled ensure true",
                            "Dunmoor general node-role ensure master",
                            "Dunmoor tessal collecting_level ensure 100",
                            "Dunmoor tessal fee_addr ensure Rj7J7MiX2bWy8sNy",
                            "Dunmoor tessal blocks-sign-cert ensure node.master",
                        }));
    EXPECT_EQ(m_outcome.completed, 1);
    EXPECT_TRUE(m_outcome.stops.isEmpty());
    EXPECT_EQ(m_install->config("Dunmoor", "tessal", "collecting_level"), "100");
}

TEST_F(ConfigStage, CancelRestoresAndKeepsSharedSwitchesWhileMasterNodesRemain)
{
    const QVariantMap info{{MasterNode::NETWORK_KEY, "Dunmoor"}};
    m_stage.updateConfigForCancel(info, {});
    EXPECT_EQ(writes(), (QStringList{
                            "vorteline-node mempool auto_proc ensure false",
                            "vorteline-node server enabled ensure false",
                            "Dunmoor general node-role ensure full",
                            "Dunmoor tessal collecting_level ensure ",
                            "Dunmoor tessal fee_addr ensure ",
                            "Dunmoor tessal blocks-sign-cert ensure ",
                        }));
    m_install->clearCalls();
    m_stage.updateConfigForCancel(info, {{"Ostrel", QVariantMap{{MasterNode::NETWORK_KEY, "Ostrel"}}}});
    ASSERT_EQ(writes().size(), 4);
    EXPECT_EQ(writes().first(), "Dunmoor general node-role ensure full");
    EXPECT_EQ(m_outcome.completed, 2);
}

TEST_F(ConfigStage, RefusesPathLikeNetworkNamesAndReportsFailedWrites)
{
    for (const char* name : {"../evil", "a/b", "a\\b", ".."}) {
        m_stage.updateConfigForRegistration({{MasterNode::NETWORK_KEY, name}});
        EXPECT_EQ(m_outcome.stops.last().first, ZyrUpdateConfigStage::kWriteFailedCode) << name;
    }
    EXPECT_TRUE(writes().isEmpty()) << "nothing is written for a refused name";
    EXPECT_EQ(m_outcome.completed, 0);

    m_install->setOutput("vorteline-node-config -e config Dunmoor general node-role ensure master",
                         "error: cannot write\n", 1);
    m_stage.updateConfigForRegistration({{MasterNode::NETWORK_KEY, "Dunmoor"}});
    EXPECT_EQ(writes().size(), 3) << "the writes stop at the failed one";
    EXPECT_EQ(m_outcome.completed, 0);
    EXPECT_EQ(m_outcome.stops.last().first, ZyrUpdateConfigStage::kWriteFailedCode);
    EXPECT_TRUE(m_outcome.stops.last().second.contains("node-role"));

    QTemporaryDir empty;
    m_stage.setNode(std::make_shared<Zyr::vorteline_node::VortelineNodeWindowsImpl>(
        (empty.path() + "/bin").toStdString(), empty.path().toStdString()));
    m_stage.updateConfigForRegistration({{MasterNode::NETWORK_KEY, "Dunmoor"}});
    EXPECT_TRUE(m_outcome.stops.last().second.contains("not installed"));
    EXPECT_EQ(m_outcome.completed, 0);
}

// --- Node start -----------------------------------------------------------------------

class StartStage : public testing::Test {
protected:
    void SetUp() override
    {
        ZyrMasterNodeStageAccess access = ZyrMasterNodeStageAccess::defaults();
        access.application = [this](QObject*) -> QObject* { return m_hasApplication ? &m_application : nullptr; };
        access.nodeWrapper = [this](QObject*) -> QObject* { return m_wrapper.get(); };
        m_stage.setAccess(access);
        m_stage.setWaitMs(200, 400);
        m_outcome.watch(m_stage);
    }

    QObject m_application;
    bool m_hasApplication = true;
    std::unique_ptr<StartWrapper> m_wrapper = std::make_unique<StartWrapper>();
    StartController m_controller;
    ZyrNodeStartStage m_stage;
    Outcome m_outcome;
};

TEST_F(StartStage, CompletesAtOnceWhenTheNodeRunsAndWorks)
{
    m_wrapper->setRunning(true);
    m_controller.setWorking(true);
    m_stage.startNodeAndWait(&m_controller);
    EXPECT_EQ(m_outcome.completed, 1);
    EXPECT_TRUE(m_stage.findChildren<QTimer*>().isEmpty());
    m_controller.setWorking(false);
    m_controller.setWorking(true);
    EXPECT_EQ(m_outcome.completed, 1) << "a finished run no longer follows the node";
}

TEST_F(StartStage, NodeStartingByItselfThenWorking)
{
    m_stage.setWaitMs(200, zyr_test::scaled_ms(5000));
    m_stage.startNodeAndWait(&m_controller);
    m_controller.setWorking(true);  // not seen running yet: ignored
    m_controller.setWorking(false);
    EXPECT_EQ(m_outcome.completed, 0);
    m_wrapper->setRunning(true);
    QTest::qWait(500);
    EXPECT_EQ(m_wrapper->starts, 0) << "no start request once the node runs";
    EXPECT_TRUE(m_outcome.stops.isEmpty());
    m_controller.setWorking(true);
    EXPECT_EQ(m_outcome.completed, 1);

    // A reused stage connects once: one working report completes the next run once.
    m_wrapper->setRunning(false);
    m_controller.setWorking(false);
    m_stage.startNodeAndWait(&m_controller);
    m_stage.startNodeAndWait(&m_controller);
    m_wrapper->setRunning(true);
    m_controller.setWorking(true);
    EXPECT_EQ(m_outcome.completed, 2);
}

// The node's connection can come back before the wrapper's reading says it runs (a service
// restarting the node is faster than the readings): the running report then completes.
// Each order completes once, in the initial wait, the second wait, and at the initial
// wait's own reading.
TEST_F(StartStage, RunningAndWorkingCompleteInEitherOrder)
{
    struct Case {
        const char* name;
        bool workingFirst;
        int waitBeforeMs;  // 0: in the initial wait; 300: after the start request
    };
    for (const Case& c : {Case{"working, then running", true, 0}, Case{"running, then working", false, 0},
                          Case{"working, then running after the start request", true, 300},
                          Case{"running, then working after the start request", false, 300}}) {
        m_wrapper->setRunning(false);
        m_controller.setWorking(false);
        const int before = m_outcome.completed;
        m_stage.setWaitMs(100, zyr_test::scaled_ms(5000));
        m_stage.startNodeAndWait(&m_controller);
        if (c.waitBeforeMs)
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_wrapper->starts > 0; }, zyr_test::scaled_ms(3000))) << c.name;
        if (c.workingFirst) {
            m_controller.setWorking(true);
            EXPECT_EQ(m_outcome.completed, before) << c.name;
            m_wrapper->setRunning(true);
        } else {
            m_wrapper->setRunning(true);
            EXPECT_EQ(m_outcome.completed, before) << c.name;
            m_controller.setWorking(true);
        }
        EXPECT_EQ(m_outcome.completed, before + 1) << c.name;
        for (const QTimer* t : m_stage.findChildren<QTimer*>())
            EXPECT_FALSE(t->isActive()) << c.name << ": no wait runs after the stage completed";
        m_wrapper->starts = 0;
    }

    // Running and working by the initial wait's reading, neither report seen.
    m_wrapper.reset(new StartWrapper);
    m_controller.setWorking(false);
    m_stage.startNodeAndWait(&m_controller);
    m_wrapper->blockSignals(true);
    m_controller.blockSignals(true);
    m_wrapper->setRunning(true);
    m_controller.setWorking(true);
    m_controller.blockSignals(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_outcome.completed == 5; }, zyr_test::scaled_ms(3000)));
    EXPECT_EQ(m_wrapper->starts, 0);
    EXPECT_TRUE(m_outcome.stops.isEmpty());
}

// A node that runs but never works ends the wait with a stop the screen offers to retry.
TEST_F(StartStage, RunningNodeThatNeverWorksStopsAtTheDeadline)
{
    m_stage.startNodeAndWait(&m_controller);
    m_wrapper->setRunning(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_outcome.stops.isEmpty(); }, zyr_test::scaled_ms(3000)));
    EXPECT_EQ(m_outcome.stops.first().first, 22);
    EXPECT_TRUE(m_outcome.stops.first().second.contains("did not start working")) << m_outcome.stops.first().second.toStdString();
    EXPECT_EQ(m_outcome.completed, 0);
    m_controller.setWorking(true);
    EXPECT_EQ(m_outcome.completed, 0) << "a stopped run no longer follows the node";
}

TEST_F(StartStage, RunningAtTheFirstWaitsEndWithoutAStartRequest)
{
    m_wrapper->setRunning(true);
    m_stage.startNodeAndWait(&m_controller);
    QTest::qWait(400);
    EXPECT_EQ(m_wrapper->starts, 0);
    EXPECT_EQ(m_outcome.completed, 0);
    m_controller.setWorking(true);
    EXPECT_EQ(m_outcome.completed, 1);
}

TEST_F(StartStage, StartRequestAndBoundedSecondWait)
{
    m_stage.startNodeAndWait(&m_controller);
    ASSERT_TRUE(QTest::qWaitFor([&]() { return !m_outcome.stops.isEmpty(); }, zyr_test::scaled_ms(3000)));
    EXPECT_EQ(m_wrapper->starts, 1);
    EXPECT_EQ(m_outcome.stops.first().first, 22);
    EXPECT_EQ(m_outcome.stops.first().second,
              "Node start timeout - failed to start node after manual call within 0 seconds");
    EXPECT_EQ(m_outcome.completed, 0);

    ZyrNodeStartStage real;
    Outcome outcome;
    outcome.watch(real);
    ZyrMasterNodeStageAccess access = ZyrMasterNodeStageAccess::defaults();
    access.application = [this](QObject*) -> QObject* { return &m_application; };
    access.nodeWrapper = [this](QObject*) -> QObject* { return m_wrapper.get(); };
    real.setAccess(access);
    real.setWaitMs(10, ZyrNodeStartStage::kSecondWaitMs);
    real.startNodeAndWait(&m_controller);
    QTest::qWait(100);
    QTimer* second = real.findChild<QTimer*>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->interval(), 300000) << "the second wait is bounded by its real length";
    real.cencelRegistration();
}

TEST_F(StartStage, AccessFailuresAndCancel)
{
    m_stage.startNodeAndWait(nullptr);
    m_hasApplication = false;
    m_stage.startNodeAndWait(&m_controller);
    m_hasApplication = true;
    auto wrapper = std::move(m_wrapper);
    m_stage.startNodeAndWait(&m_controller);
    EXPECT_EQ(m_outcome.stops, (QList<QPair<int, QString>>{{23, "Failed to access modules controller"},
                                                            {14, "Failed to access application instance"},
                                                            {14, "Failed to access node wrapper"}}));
    m_wrapper = std::move(wrapper);
    m_stage.startNodeAndWait(&m_controller);
    m_wrapper.reset();  // destroyed during the first wait
    ASSERT_TRUE(QTest::qWaitFor([&]() { return m_outcome.stops.size() == 4; }, zyr_test::scaled_ms(3000)));
    EXPECT_EQ(m_outcome.stops.last(), (QPair<int, QString>{14, "Node wrapper was destroyed"}));

    m_wrapper = std::make_unique<StartWrapper>();
    m_stage.startNodeAndWait(&m_controller);
    m_stage.cencelRegistration();
    QTest::qWait(700);
    EXPECT_EQ(m_wrapper->starts, 0) << "no wait expires after a cancel";
    EXPECT_EQ(m_outcome.stops.size(), 4);
    EXPECT_TRUE(m_stage.registrationRecord().isEmpty());
}

// --- Waiting for permission ------------------------------------------------------------

class Permission : public testing::Test {
protected:
    void SetUp() override
    {
        ZyrMasterNodeStageAccess access = ZyrMasterNodeStageAccess::defaults();
        access.nodeUrl = [] { return QStringLiteral("local"); };
        access.runCommand = [this](const QString& command, const QVariantMap& params, QObject*,
                                   std::function<void(const QVariant&)> onResult,
                                   std::function<void(int, const QString&)>) {
            m_requests << command + " " + params.value("network").toString() + " " + params.value("nodeUrl").toString();
            if (onResult)
                onResult(m_reply);
        };
        m_stage.setAccess(access);
        m_stage.setPollMs(150);
        m_outcome.watch(m_stage);
    }
    void setKeys(const QJsonArray& keys, const QString& network = "Dunmoor")
    {
        m_reply = QVariantMap{{"result", QJsonObject{{"networkName", network}, {"keys", keys}}.toVariantMap()}};
    }

    const QVariantMap m_info{{MasterNode::NETWORK_KEY, "Dunmoor"},
                             {MasterNode::NODE_ADDR_KEY, "AAAA::0000::1111::2222"},
                             {MasterNode::CERT_HASH_KEY, "0xABC"}};
    QVariant m_reply;
    QStringList m_requests;
    ZyrWaitingPermission m_stage;
    Outcome m_outcome;
};

TEST_F(Permission, PollsAtOnceAndUntilTheNodesKeyIsListed)
{
    setKeys({QJsonObject{{"node addr", "BBBB::0000::1111::2222"}, {"pKey hash", "0xABC"}}});
    m_stage.startWaitingPermission(m_info);
    EXPECT_EQ(m_requests, QStringList{"ZyrGetListKeysCommand Dunmoor local"}) << "the first request goes out at once";
    EXPECT_TRUE(m_stage.isPolling());

    setKeys({QJsonObject{{"node addr", "AAAA::0000::1111::2222"}, {"pKey hash", "0xDEF"}}});
    ASSERT_TRUE(QTest::qWaitFor([&]() { return m_requests.size() >= 2; }, zyr_test::scaled_ms(3000)));
    EXPECT_EQ(m_outcome.completed, 0) << "another hash: polling goes on";
    EXPECT_TRUE(m_stage.isPolling());

    setKeys({QJsonObject{{"node addr", "AAAA::0000::1111::2222"}, {"pKey hash", "0xABC"}}});
    ASSERT_TRUE(QTest::qWaitFor([&]() { return m_outcome.completed == 1; }, zyr_test::scaled_ms(3000)));
    EXPECT_FALSE(m_stage.isPolling());
    const int sent = int(m_requests.size());
    QTest::qWait(400);
    EXPECT_EQ(m_requests.size(), sent) << "no request after completion";
    EXPECT_EQ(m_outcome.completed, 1);
}

// A node the key list never shows ends the wait at its deadline with a stop the screen offers
// to retry; polling ends with it, and a retry waits again from the start.
TEST_F(Permission, ANodeNeverListedStopsAtTheDeadline)
{
    setKeys({QJsonObject{{"node addr", "BBBB::0000::1111::2222"}, {"pKey hash", "0xABC"}}});
    m_stage.setPollMs(20);
    m_stage.setWaitMs(200);
    m_stage.startWaitingPermission(m_info);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_outcome.stops.isEmpty(); }, zyr_test::scaled_ms(3000)));
    EXPECT_EQ(m_outcome.stops.first().first, ZyrWaitingPermission::kTimeoutCode);
    EXPECT_FALSE(m_stage.isPolling());
    EXPECT_GE(m_requests.size(), 2) << "it kept asking until the deadline";
    EXPECT_EQ(m_outcome.completed, 0);

    // Retry: listed at the first request, so the new wait's deadline never acts.
    setKeys({QJsonObject{{"node addr", "AAAA::0000::1111::2222"}, {"pKey hash", "0xABC"}}});
    m_stage.startWaitingPermission(m_info);
    EXPECT_EQ(m_outcome.completed, 1);
    EXPECT_FALSE(m_stage.isPolling());
    for (const QTimer* t : m_stage.findChildren<QTimer*>())
        EXPECT_FALSE(t->isActive()) << "no wait runs after the stage completed";
}

TEST_F(Permission, ErrorsGoToTheOwnerAndCancelStops)
{
    // The command client's answer arrives as its value, the node runner's as a map.
    ZyrJsonObject refusal;
    refusal.insert("error", ZyrJsonValue("not available"));
    refusal.insert("errorCode", ZyrJsonValue(-32601));
    ZyrJsonObject errorObject;
    errorObject.insert("code", ZyrJsonValue(3));
    ZyrJsonObject structured;
    structured.insert("error", ZyrJsonValue(errorObject));
    struct Case {
        QVariant reply;
        const char* text;
    } cases[] = {
        {QVariant::fromValue(ZyrJsonValue(refusal)), "[respondListKeys] not available"},
        {QVariant::fromValue(ZyrJsonValue(structured)), "[respondListKeys] {\"code\":3}"},
        {QVariantMap{{"error", "node is down"}}, "[respondListKeys] node is down"},
        {QVariantMap{{"result", QVariantMap{{"networkName", "Dunmoor"}}}}, "Other problems."},
        {QVariantMap{{"result", QVariantMap{}}}, "[respondListKeys] The result is empty in the response."},
    };
    for (const Case& c : cases) {
        m_reply = c.reply;
        m_stage.startWaitingPermission(m_info);
        ASSERT_FALSE(m_outcome.stops.isEmpty());
        EXPECT_EQ(m_outcome.stops.last(), (QPair<int, QString>{14, c.text}));
    }
    EXPECT_TRUE(m_stage.isPolling()) << "the owner decides to call the registration off";
    m_stage.cencelRegistration();
    EXPECT_FALSE(m_stage.isPolling());
    EXPECT_TRUE(m_stage.registrationRecord().isEmpty());
    EXPECT_EQ(m_outcome.completed, 0);
}

}  // namespace

#include "node_launch_stages_test.moc"
