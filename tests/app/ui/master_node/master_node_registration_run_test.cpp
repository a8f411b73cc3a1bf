// Whole registrations against the fake node, in local node mode, through the command client,
// the dispatcher, the router and the real certificate, node, network, staking and mempool
// commands: the node's tool, configuration writer and command line are the stand-in install
// the local mode finds, the node itself is the fake node. One run goes from the certificate
// to the node's listing and the fee order, one stops and is resumed after a restart of the
// wallet, and cancellations undo what was done at each undo point.
//
// What stays in the test: the shell's node state (wrapper, application, controller: the
// node is taken as stopped once the fake node received "exit", and started when the start
// stage asks the wrapper), and the stake transaction's composition and its in-process queue
// (the transaction answer names its hashes; the mempool checks go to the fake node). One run
// (LocalWalkStopsAndStartsTheNodeItselfToTheFinish) keeps only the last two: the fake node is
// the stand-in install's node process, which "exit" really stops and the service start
// really starts, read by the real node wrapper, with the node working while the real
// notification channel is connected.
#include "app/commands/certificates/register_certificate_commands.h"
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/zyr_operation_ui_manager.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/node/register_node_commands.h"
#include "app/commands/staking/register_staking_commands.h"
#include "app/commands/wallet/register_wallet_commands.h"
#include "app/node/vorteline_node.h"
#include "app/node/vortelinenode_qml_wrapper.h"
#include "app/node/zyr_notify_controller.h"
#include "app/ui/master_node/zyr_master_node_keys.h"
#include "app/ui/master_node/zyr_master_node_launch_stages.h"
#include "app/ui/master_node/zyr_master_node_stages.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/master_node/zyr_master_node_registration.h"
#include "app/ui/master_node/zyr_stake_stages.h"
#include "tests/app/ui/master_node/registration_test_doubles.h"
#include "tests/app/ui/master_node/stage_test_clock.h"
#include "tests/app/ui/networks/networks_test_util.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_time.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using Types = Zyr::MasterNodeTypes;

namespace {

const QString kCert = QStringLiteral("dunmoor.master");
const QString kOwnAddr = QStringLiteral("AAAA::0000::0000::0001");  // the status fixture's address
const QString kAccepted = QStringLiteral(
    R"({"result":[{"find":true,"hash":"0xT1","net":"Dunmoor","source":"chain",)"
    R"("atom":{"hash":"0xAB","ledger_response_code":"ZYR_LEDGER_TX_CHECK_OK"}}]})");

// A list as one readable text, for comparisons whose failures should say what came.
std::string joined(const QStringList& list)
{
    return list.join(QStringLiteral(", ")).toStdString();
}

// The stand-in tool's public-key hash of a certificate: its name's bytes in hex.
QString standInKeyHash(const QString& name)
{
    return QStringLiteral("0x") + QString::fromLatin1(name.toUtf8().toHex().toUpper());
}

// A key list of the network, with our node's key when `listed`.
QString keyList(bool listed)
{
    const QString other =
        QStringLiteral(R"({"tx_hash":"0xEE","pkey_hash":"0xEF","node_addr":"0001::0002::0003::0004"})");
    const QString own = QStringLiteral(R"(,{"tx_hash":"0xT1","pkey_hash":"%1","node_addr":"%2"})")
                            .arg(standInKeyHash(kCert), kOwnAddr);
    return QStringLiteral(R"({"result":[[%1%2],{"key_delegating_min_value":"1.0"}]})").arg(other, listed ? own : QString());
}

class MasterNodeRegistrationRun : public ZyrFakeNodeSuite, protected RegistrationTestOutcome {
protected:
    void SetUp() override
    {
        if (ZyrTaskRunner::isShutDown())
            GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
        s_node->clear();
        ASSERT_TRUE(NetworksTest::routerHub(s_node->url()));
        // The router's data manager is the process's: a suite that ran before in this process
        // may have left it a network list without ours, which the dispatcher then refuses.
        // Ours is let through without touching that list (a new network there sets off the
        // data manager's own fee requests to the node).
        CommandExecution::AppCommandDispatcher* dispatcher = CommandExecution::AppCommandDispatcher::instance();
        savedValidator = dispatcher->networkValidator;
        dispatcher->networkValidator = [before = savedValidator](const QString& network) {
            return network == QLatin1String("Dunmoor") || !before || before(network);
        };
        registerNodeCommands(ZyrWorkerFactory::instance());
        registerStakingQueryCommands(ZyrWorkerFactory::instance());
        registerWalletCommands(ZyrWorkerFactory::instance());
        registerCertificateCommands(ZyrWorkerFactory::instance());

        // The node installed on this computer, which the local mode talks to.
        root = QString::fromStdString(Zyr::vorteline_node::get_node_configs_path().string());
        ASSERT_FALSE(root.isEmpty());
        QDir(root).removeRecursively();
        install = std::make_unique<ZyrFakeInstall>(root, s_node->rpcPort(), s_node->notifyPort());
        ZyrNodeMode::setNodeMode(ZyrNodeMode::LOCAL);

        // The node answers: our node in the node list once it was added (the fake node's
        // publication mode); the key list names our key at the third poll.
        s_node->setListsAddedNodes(true);
        s_node->setScript(QStringLiteral("srv_stake list keys"), {keyList(false), keyList(false), keyList(true)});
        // The stake transaction is found accepted in the chain at its first check.
        s_node->setScript(QStringLiteral("mempool check"), {kAccepted});

        wrapper.controller = &controller;
        application.wrapper = &wrapper;
        controller.app = &application;
        data = std::make_unique<ZyrMasterNodeDataManager>();
        data->setConfigPath(dir.filePath("config.conf"));
        QObject::connect(ZyrOperationUIManager::instance(), &ZyrOperationUIManager::sendOperationData, &controller,
                         [this](const QVariantMap&) { ++shown; });
        make();
    }
    void TearDown() override
    {
        flow.reset();
        s_node->linkService(QString());  // serving again, whatever a run left it in
        ZyrNodeMode::resetNodeMode();
        ZyrTaskRunner::setMainThreadPoster(nullptr);
        install.reset();
        CommandExecution::AppCommandDispatcher::instance()->networkValidator = savedValidator;
        if (!root.isEmpty())
            QDir(root).removeRecursively();
    }

    // The workflow as the master-node module makes it (again after a restart of the wallet).
    void make()
    {
        flow = std::make_unique<ZyrMasterNodeRegistration>();
        flow->setDataManager(data.get());
        flow->setModulesController(&controller);

        ZyrStakeStageAccess stake = ZyrStakeStageAccess::defaults();
        stake.clock = &clock;
        auto toNode = stake.runCommand;
        stake.runCommand = [this, toNode](const QString& command, const QVariantMap& params, bool ui, QObject* receiver,
                                          std::function<void(const ZyrCommandResult&)> onResult) {
            if (command.startsWith(QLatin1String("ZyrTx"))) {
                txCommands << command;
                onResult(ZyrCommandResult::fromReply(R"({"result":{"tx_hash":"0xT1","queueHash":"0xQ1"}})"));
                return;
            }
            if (command == QLatin1String("ZyrCheckQueueTransactionCommand")) {
                onResult(ZyrCommandResult::fromReply(R"({"result":{"queueHash":"0xQ1","state":"notFound"}})"));
                return;
            }
            toNode(command, params, ui, receiver, std::move(onResult));
        };
        flow->stakeDelegateStage()->setAccess(stake);
        flow->stakeInvalidateStage()->setAccess(stake);
        flow->nodeStartStage()->setWaitMs(5, 5000);
        flow->permissionStage()->setPollMs(20);

        flow->setStatusProcessingCallback([this] { return tabActive; });
        watch(*flow);
    }

    QVariantMap form() const { return registrationTestForm(); }
    // The Local-mode walk end to end with the node's own stop and start: the fake node is the
    // stand-in install's node, so "exit" stops it (both ports refuse, the notification channel
    // drops), and the real node wrapper and notification channel read its state. Unless its
    // service restarts it by itself (`restartMs`), only the start step's service start brings
    // it back, and the wrapper is read more often than the wallet's 5 s so the walk takes
    // seconds; with a restart the wrapper keeps its own 5 s and never reads it stopped, so the
    // stop is seen through the channel alone. Each stop and start must be seen, and the run
    // must reach the fee order; a failing walk says where it stopped.
    void localWalk(int restartMs)
    {
        simulatedNode = false;
        s_node->linkService(root);
        s_node->setServiceRestartsAfter(restartMs);
        ASSERT_TRUE(s_node->serviceRunning());
        VortelineNodeQmlWrapper node(nullptr);
        ZyrNotifyController notify;
        QObject::connect(&notify, &ZyrNotifyController::notifySocketStateChanged, &controller,
                         [this](bool connected) { controller.set(connected); });
        notify.init(NodeConfig{QStringLiteral("local"), QStringLiteral("local")});
        application.wrapper = &node;
        // The start step first waits for the node's own start (the wallet: 20 s, when the
        // wrapper's reading is fresh); here longer than the walk's readings are apart.
        // A service slower than that restarts the node within the first wait, which then also
        // outlasts the wrapper's own 5 s reading.
        flow->nodeStartStage()->setWaitMs(zyr_test::scaled_ms(std::max(1500, 4 * restartMs)), zyr_test::scaled_ms(10000));
        // The wallet reads the node every 5 s; the walk reads it more often, so that it takes seconds.
        QElapsedTimer sinceRefresh;
        sinceRefresh.start();
        int stops = 0, starts = 0, channelDrops = 0;
        QObject::connect(&notify, &ZyrNotifyController::notifySocketStateChanged, &controller,
                         [&channelDrops](bool connected) { channelDrops += connected ? 0 : 1; });
        bool wasRunning = true;
        tick = [&] {
            if (!restartMs && sinceRefresh.elapsed() > 200) {
                sinceRefresh.restart();
                node.refresh();
            }
            if (node.nodeRunning() != wasRunning) {
                wasRunning = node.nodeRunning();
                ++(wasRunning ? starts : stops);
            }
            // The wallet retries every 5 s; with a slow service restart the channel is tried
            // whatever the wrapper's last reading said, so it is back before that reading runs.
            if (!notify.isConnected() && (restartMs >= 1000 || node.nodeRunning()) && !notify.hasChannel())
                notify.reconnect();
        };
        ASSERT_TRUE(until([&] { return node.nodeRunning() && notify.isConnected(); }, 15000))
            << "the stand-in node is not seen running and connected before the walk";
        controller.set(true);
        stops = starts = channelDrops = 0;

        ASSERT_EQ(flow->startMasterNode(form(), "Dunmoor", QString()), 0);
        const bool ended = until([&] { return !finished.isEmpty() || !errors.isEmpty(); }, 90000);
        // Where it stopped, in words: the step it was at, what the node and its service saw.
        QStringList serviceCalls;
        for (const QStringList& call : install->calls())
            if (call.size() >= 4 && call.at(0) == QLatin1String("vorteline-node-config") && call.at(2) == QLatin1String("service")
                && call.at(3) != QLatin1String("status"))
                serviceCalls << call.at(3);
        const std::string where =
            "at step " + Types::launchStageToString(data->getFirstStage().first).toStdString() + " (errors "
            + QStringList([&] { QStringList c; for (int e : errors) c << QString::number(e); return c; }()).join(',').toStdString()
            + "); node commands: " + joined(nodeCommands()) + "; service commands: " + joined(serviceCalls)
            + "; stops seen " + std::to_string(stops) + ", starts seen " + std::to_string(starts);
        ASSERT_TRUE(ended) << "the walk did not end " << where;
        ASSERT_EQ(errors, QList<int>{}) << "the walk failed " << where;
        EXPECT_EQ(joined(finished), "Dunmoor") << where;

        // Both stops were the node's own (it refused connections until started), each followed by
        // the service start the start step asks for, or by the service's own restart.
        // (A wrapper reading may fall in a restart's 300 ms; the walk does not wait for one.)
        if (restartMs) {
            EXPECT_EQ(stops, starts) << where;
            // A slow machine may read the node stopped at the first wait's end and ask for a start
            // the service has made already; that start changes nothing.
            if (restartMs < 1000)
                EXPECT_EQ(joined(serviceCalls), "") << where;
        } else {
            EXPECT_EQ(stops, 2) << where;
            EXPECT_EQ(starts, 2) << where;
            EXPECT_EQ(joined(serviceCalls), "start, start") << where;
        }
        EXPECT_GE(channelDrops, 2) << where;
        EXPECT_EQ(nodeCommands().count("exit"), 2) << where;
        EXPECT_TRUE(s_node->serviceRunning(true)) << "the node runs again after the walk";
        // The registration was sent: the fee order reached the node, and the node is recorded.
        EXPECT_TRUE(nodeCommands().contains("srv_stake order create")) << where;
        EXPECT_TRUE(data->hasMasterNode("Dunmoor"));
        EXPECT_EQ(nodeConfig("general", "node-role"), "master");
        tick = nullptr;
        application.wrapper = &wrapper;
    }

    // The commands the fake node received, each by the key that answered it, "script " left out.
    // The registration never asks for the wallet list: when the whole binary runs in one
    // process, that poll comes from a wallets manager an earlier suite left running against
    // the same node, so it is not counted.
    QStringList nodeCommands()
    {
        QStringList out;
        for (const QJsonValue& r : s_node->records()) {
            QString key = r.toObject().value("key").toString();
            key.remove(QStringLiteral("script "));
            if (key == QLatin1String("wallet list"))
                continue;
            if (key == QLatin1String("publication mode"))  // the node list that names the added node
                key = QStringLiteral("node list");
            const QString first = r.toObject().value("words").toArray().at(0).toString();
            out << (first == QLatin1String("exit") ? first : key);
        }
        return out;
    }
    // The stand-in tool's runs, each as its words.
    QStringList toolRuns() const
    {
        QStringList out;
        for (const QStringList& call : install->calls())
            if (!call.isEmpty() && call.front() == QStringLiteral("vorteline-node-tool"))
                out << call.mid(1).join(QLatin1Char(' '));
        return out;
    }
    QString nodeConfig(const QString& section, const QString& key) const
    {
        return install->config(QStringLiteral("Dunmoor"), section, key);
    }

    // Runs the loop and the stage clock until pred holds; the node counts as stopped once the
    // fake node received "exit".
    bool until(const std::function<bool()>& pred, int ms = 30000)
    {
        QElapsedTimer t;
        t.start();
        while (!pred() && t.elapsed() < zyr_test::scaled_ms(ms)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(3);
            clock.advance(200);
            if (tick)
                tick();
            // The user approves what the wallet shows for approval (the validator fee order).
            if (ZyrOperationUIManager::instance()->hasPending() && approvals < shown) {
                ++approvals;
                ZyrOperationUIManager::instance()->userOperationApproved(true);
            }
            if (simulatedNode && wrapper.running) {
                const int exits = int(nodeCommands().count(QStringLiteral("exit")));
                if (exits > exitsHandled) {
                    exitsHandled = exits;
                    wrapper.set(false);
                }
            }
        }
        return pred();
    }

    QTemporaryDir dir;
    QString root;
    std::unique_ptr<ZyrFakeInstall> install;
    CommandExecution::AppCommandDispatcher::Validator savedValidator;
    RegistrationTestController controller;
    RegistrationTestApplication application;
    RegistrationTestWrapper wrapper;
    StageTestClock clock;
    bool tabActive = true;
    bool simulatedNode = true;   // the node's state is the test's (see until)
    std::function<void()> tick;  // run at each turn of until's loop
    int exitsHandled = 0;
    int approvals = 0;
    int shown = 0;  // operations the wallet showed for approval
    QStringList txCommands;
    std::unique_ptr<ZyrMasterNodeDataManager> data;
    std::unique_ptr<ZyrMasterNodeRegistration> flow;
};

}  // namespace

TEST_F(MasterNodeRegistrationRun, EveryStageReachesTheNodeInOrderToTheFinish)
{
    ASSERT_EQ(flow->startMasterNode(form(), "Dunmoor", QString()), 0);
    ASSERT_TRUE(until([&] { return !finished.isEmpty() || !errors.isEmpty(); }))
        << nodeCommands().join(", ").toStdString() << " / " << toolRuns().join(", ").toStdString();
    EXPECT_EQ(errors, QList<int>{});
    EXPECT_EQ(joined(finished), "Dunmoor");

    // The certificate was made and read by the node's tool.
    const QStringList tool = toolRuns();
    ASSERT_GE(tool.size(), 2);
    EXPECT_EQ(tool.at(0).toStdString(), "cert create dunmoor.master sig_dil");
    EXPECT_TRUE(tool.contains("cert pkey show dunmoor.master")) << tool.join(", ").toStdString();
    // The node's configuration holds the master role.
    EXPECT_EQ(nodeConfig("general", "node-role"), "master");
    EXPECT_EQ(nodeConfig("tessal", "blocks-sign-cert"), kCert);
    EXPECT_EQ(nodeConfig("tessal", "fee_addr"), "W1");

    // The node got the stages' commands in order: stop, publication, the stake followed in the
    // mempool, three polls of the key list, the fee order, stop again.
    QStringList seen = nodeCommands();
    seen.removeDuplicates();
    // The node's address and the node list are asked together: either may reach the node first.
    const qsizetype status = seen.indexOf("net get status"), list = seen.indexOf("node list");
    if (status > list && list >= 0)
        seen.swapItemsAt(status, list);
    EXPECT_EQ(joined(seen), "exit, node add, net get status, node list, mempool check, srv_stake list keys, srv_stake order create");
    const QStringList all = nodeCommands();
    EXPECT_EQ(all.count("exit"), 2);
    EXPECT_EQ(all.last().toStdString(), "exit");
    // The key is listed from the third poll on; on a slow machine the stage clock may send one
    // more poll before the third answer is read.
    EXPECT_GE(all.count("srv_stake list keys"), 3);
    EXPECT_EQ(joined(txCommands), "ZyrTxStakeDelegate");
    EXPECT_EQ(wrapper.startsAsked, 2);
    EXPECT_EQ(shown, 1) << "the fee order is the one operation the user approves";
    for (const QJsonValue& r : s_node->records()) {
        const QStringList words = r.toObject().value("words").toVariant().toStringList();
        if (words.mid(0, 3) == QStringList{"srv_stake", "order", "create"}) {
            EXPECT_EQ(words.join(' '), "srv_stake order create -net Dunmoor -value 500000000000000000 -cert dunmoor.master");
        }
    }

    // The node is recorded with what the run learnt; nothing of the run stays stored.
    const QVariantMap node = data->getMasterNode("Dunmoor");
    EXPECT_EQ(node.value(MasterNode::CERT_HASH_KEY).toString(), standInKeyHash(kCert));
    EXPECT_EQ(node.value(MasterNode::NODE_ADDR_KEY).toString(), kOwnAddr);
    EXPECT_TRUE(node.value(MasterNode::NODE_ADDED_KEY).toBool());
    EXPECT_EQ(node.value(MasterNode::STAKE_HASH_KEY).toString(), "0xT1");
    ZyrMasterNodeDataManager reread;
    reread.setConfigPath(dir.filePath("config.conf"));
    reread.loadAllData();
    EXPECT_TRUE(reread.isStartStageEmpty());
    EXPECT_TRUE(reread.getCurrentStartMaster().isEmpty());
    EXPECT_TRUE(reread.hasMasterNode("Dunmoor"));

    // Taking the node down again: removed from the node list, role written back, the stake
    // invalidated and followed in the mempool, the node restarted.
    s_node->clear();
    exitsHandled = 0;
    s_node->setScript(QStringLiteral("mempool check"), {kAccepted});
    data->setCurrentStartMaster(data->getMasterNode("Dunmoor"));
    data->removeMasterNode("Dunmoor");
    flow->cencelRegistration();
    EXPECT_EQ(data->getFullStageList(), (ZyrStageList{{Types::NODE_REMOVE, 0},
                                                      {Types::BACK_CONFIG, 1},
                                                      {Types::BACK_STAKE, 2},
                                                      {Types::STOP_NODE, 3},
                                                      {Types::START_NODE, 4}}));
    ASSERT_TRUE(until([&] { return canceled == 1 || errors.size() > 0; })) << nodeCommands().join(", ").toStdString();
    EXPECT_EQ(errors, QList<int>{-1});
    seen = nodeCommands();
    seen.removeDuplicates();
    EXPECT_EQ(joined(seen), "node del, mempool check, exit");
    EXPECT_EQ(joined(txCommands), "ZyrTxStakeDelegate, ZyrTxStakeInvalidate");
    EXPECT_EQ(nodeConfig("general", "node-role"), "full");
    EXPECT_EQ(nodeConfig("tessal", "blocks-sign-cert"), "");
    EXPECT_TRUE(data->getCurrentStartMaster().isEmpty());
}

TEST_F(MasterNodeRegistrationRun, StoppedRegistrationResumesAfterARestartOfTheWallet)
{
    tabActive = false;  // the stake step refuses to send: the run stops at step 5 with code 8
    ASSERT_EQ(flow->startMasterNode(form(), "Dunmoor", QString()), 0);
    ASSERT_TRUE(until([&] { return !errors.isEmpty(); })) << nodeCommands().join(", ").toStdString();
    EXPECT_EQ(errors, QList<int>{8});
    EXPECT_EQ(data->getErrorStage(), 5);

    // The wallet closes and starts again: the module loads the stored state and retries.
    flow.reset();
    data = std::make_unique<ZyrMasterNodeDataManager>();
    data->setConfigPath(dir.filePath("config.conf"));
    data->loadAllData();
    EXPECT_EQ(data->getFirstStage(), ZyrStagePair(Types::SENDING_STAKE, 5));
    EXPECT_EQ(data->getErrorCode(), 8);
    s_node->clear();
    exitsHandled = 0;
    s_node->setScript(QStringLiteral("srv_stake list keys"), {keyList(true)});
    s_node->setScript(QStringLiteral("mempool check"), {kAccepted});
    const int certRuns = int(toolRuns().size());
    make();
    tabActive = true;
    errors.clear();
    data->clearErrors();
    flow->createMasterNode();
    ASSERT_TRUE(until([&] { return !finished.isEmpty() || !errors.isEmpty(); })) << nodeCommands().join(", ").toStdString();
    EXPECT_EQ(errors, QList<int>{});
    EXPECT_EQ(int(toolRuns().size()), certRuns);  // the certificate was not made again
    QStringList seen = nodeCommands();
    seen.removeDuplicates();
    // The node's address and the node list are asked together: either may reach the node first.
    const qsizetype status = seen.indexOf("net get status"), list = seen.indexOf("node list");
    if (status > list && list >= 0)
        seen.swapItemsAt(status, list);
    EXPECT_EQ(joined(seen), "mempool check, srv_stake list keys, srv_stake order create, exit");
    EXPECT_TRUE(data->hasMasterNode("Dunmoor"));
}

TEST_F(MasterNodeRegistrationRun, CancellationUndoesWhatWasDoneAtEachPoint)
{
    // At the certificate: nothing to undo, the late certificate answer goes nowhere.
    ASSERT_EQ(flow->startMasterNode(form(), "Dunmoor", QString()), 0);
    flow->cencelRegistration();
    EXPECT_EQ(errors, QList<int>{-1});
    EXPECT_EQ(canceled, 1);
    EXPECT_TRUE(data->getFullStageList().isEmpty());
    until([&] { return false; }, 500);
    EXPECT_FALSE(toolRuns().contains("cert pkey show dunmoor.master"));
    EXPECT_TRUE(nodeCommands().isEmpty());
    EXPECT_EQ(nodeConfig("general", "node-role"), "");

    // During the publication (the configuration is written, the node restarted): the role is
    // written back, the node restarted, and the late publication answer goes nowhere.
    QDir(root + "/var/lib/ca").removeRecursively();
    errors.clear();
    s_node->setSwitch(QStringLiteral("node add"), QStringLiteral("delay"), {{"seconds", 1.0}});
    ASSERT_EQ(flow->startMasterNode(form(), "Dunmoor", QString()), 0);
    ASSERT_TRUE(until([&] { return data->getFirstStage().first == Types::ADDINNG_NODE_DATA; }));
    EXPECT_EQ(nodeConfig("general", "node-role"), "master");
    flow->cencelRegistration();
    EXPECT_EQ(data->getFullStageList(),
              (ZyrStageList{{Types::BACK_CONFIG, 0}, {Types::STOP_NODE, 1}, {Types::START_NODE, 2}}));
    ASSERT_TRUE(until([&] { return canceled == 2; }));
    until([&] { return nodeCommands().contains("node add"); }, 3000);
    until([&] { return false; }, 300);
    EXPECT_FALSE(nodeCommands().contains("net get status"));
    EXPECT_EQ(nodeConfig("general", "node-role"), "full");
    EXPECT_EQ(errors, QList<int>{-1});

    // At the stake step, after publication: the node is also taken out of the node list.
    QDir(root + "/var/lib/ca").removeRecursively();
    s_node->clear();
    s_node->setListsAddedNodes(true);
    exitsHandled = 0;
    errors.clear();
    tabActive = false;
    ASSERT_EQ(flow->startMasterNode(form(), "Dunmoor", QString()), 0);
    ASSERT_TRUE(until([&] { return !errors.isEmpty(); }));
    EXPECT_EQ(data->getErrorStage(), 5);
    flow->cencelRegistration();
    EXPECT_EQ(data->getFullStageList(), (ZyrStageList{{Types::NODE_REMOVE, 0},
                                                      {Types::BACK_CONFIG, 1},
                                                      {Types::STOP_NODE, 2},
                                                      {Types::START_NODE, 3}}));
    ASSERT_TRUE(until([&] { return canceled == 3; }));
    const QStringList after = nodeCommands().mid(
        std::max(nodeCommands().lastIndexOf("node list"), nodeCommands().lastIndexOf("net get status")) + 1);
    EXPECT_EQ(joined(after.mid(0, 2)), "node del, exit");
    for (const QJsonValue& r : s_node->records()) {
        const QStringList words = r.toObject().value("words").toVariant().toStringList();
        if (words.mid(0, 2) == QStringList{"node", "del"}) {
            EXPECT_TRUE(words.contains(kOwnAddr)) << words.join(' ').toStdString();
        }
    }
    EXPECT_EQ(nodeConfig("general", "node-role"), "full");
    EXPECT_TRUE(txCommands.isEmpty());
    EXPECT_EQ(errors, (QList<int>{8, -1}));
}



TEST_F(MasterNodeRegistrationRun, LocalWalkStopsAndStartsTheNodeItselfToTheFinish)
{
    localWalk(0);
}

// As a service manager does: the node is back 300 ms after each "exit", before the wrapper's
// next reading.
TEST_F(MasterNodeRegistrationRun, LocalWalkWithANodeItsServiceRestartsToTheFinish)
{
    localWalk(300);
}

// The service brings the node back 2 s after each "exit": its connection is back before the
// wrapper's next 5 s reading says it runs, so the start step sees it working first.
TEST_F(MasterNodeRegistrationRun, LocalWalkWithAServiceRestartBeforeTheNextReadingToTheFinish)
{
    localWalk(2000);
}
