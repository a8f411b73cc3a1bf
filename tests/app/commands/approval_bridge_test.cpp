// The approval bridge: one pending operation at a time (also while it executes after
// approval), the confirmation data it emits, and answers with nothing pending.
#include "tests/app/command_answer.h"
#include "app/commands/framework/command_descriptor.h"
#include "app/commands/framework/direct_operation_processors.h"
#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_command_framework.h"
#include "app/commands/framework/zyr_operation_ui_manager.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "qt_test_app.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <condition_variable>
#include <mutex>

using namespace CommandExecution;

namespace {

std::mutex s_lock;
std::condition_variable s_cv;
bool s_open = false;

// Runs until the test opens the gate, so an approved operation stays executing.
class GatedCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject&) override
    {
        std::unique_lock<std::mutex> lock(s_lock);
        s_cv.wait(lock, [] { return s_open; });
        return ZyrJsonValue("done");
    }
};

void s_setGate(bool open)
{
    std::lock_guard<std::mutex> lock(s_lock);
    s_open = open;
    s_cv.notify_all();
}

// An operation that is only an interface, without a session.
class SessionlessOperation : public QObject, public IOperationProcessor {
public:
    QString commandName() const override { return "ZyrPlain"; }
    OperationType operationType() const override { return OperationType::WriteQueued; }
    QString displayName() const override { return "Plain"; }
    QVariantMap userParams() const override { return {}; }
    QVariantMap effectiveParams() const override { return {}; }
    const OperationContext& operationContext() const override { return m_context; }
    IExecutionSession* session() const override { return nullptr; }
    bool isReady() const override { return true; }
    void execute(Completion) override {}
    void cancel(const QString&) override {}
    QVariantMap uiDisplayData() const override { return {}; }
    QObject* asQObject() override { return this; }
    OperationContext m_context;
};

// A dApp's session as the command framework sees it.
class DappSession : public ExecutionSessionBase {
public:
    DappSession(const std::string& url, const std::string& name) : ExecutionSessionBase("dapp-1")
    {
        m_displayName = name;
        if (!url.empty())
            m_peerMetadata.insert("url", ZyrJsonValue(url));
    }
    SessionSource source() const override { return SessionSource::Web3; }
    std::string protocolId() const override { return "http"; }
};

// A command asked by a session: the operation as the bridge receives it.
class SessionOperation : public SessionlessOperation {
public:
    SessionOperation(const char* command, IExecutionSession* session, ParamMap params)
        : m_command(command), m_session(session)
    {
        m_context.commandName = command;
        m_context.effectiveParams = std::move(params);
    }
    QString commandName() const override { return m_command; }
    IExecutionSession* session() const override { return m_session; }
    QString m_command;
    IExecutionSession* m_session;
};

// "node add" asked by a session.
class NodeAddOperation : public SessionOperation {
public:
    NodeAddOperation(IExecutionSession* session, ParamMap params)
        : SessionOperation("ZyrAddNodeCommand", session, std::move(params))
    {
    }
};

class ApprovalBridgeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ensureCoreApp();
        ZyrWorkerFactory::instance().registerCommandClass<GatedCommand>("TestGatedCommand");
    }
    void SetUp() override
    {
        s_setGate(false);
        ZyrTaskRunner::setMainThreadPoster([](ZyrTaskRunner::Task task) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
        });
    }
    void TearDown() override
    {
        s_setGate(true);
        processUntil([this] { return !m_bridge.hasPending(); });
        flushEvents();
        ZyrTaskRunner::setMainThreadPoster(nullptr);
    }
    DirectOperationProcessor* makeProcessor(bool write, const QVariantMap& params = {})
    {
        CommandRequest r;
        r.requestId = "req-1-1";
        r.commandName = "TestGatedCommand";
        r.params = params;
        r.session = &m_session;
        r.onSuccess = [this](const ZyrJsonValue& v) { m_results << QString::fromUtf8(zyrAnswerText(v)); };
        r.onError = [this](int code, const QString& message) { m_results << QString::number(code) + " " + message; };
        if (write)
            return new NoQueueWriteProcessor(r, &m_descriptor, m_node);
        return new ReadOperationProcessor(r, &m_descriptor, m_node);
    }

    ZyrOperationUIManager m_bridge;
    UISession m_session;
    NodeConfig m_node{"http://node:8079", "remote"};
    CommandDescriptor m_descriptor{"TestGatedCommand", CommandType::Read, "test", ApprovalRequirement::Default, "",
                                   {}, false, false, false};
    QStringList m_results;
};

}  // namespace

TEST_F(ApprovalBridgeTest, OneOperationAtATimeUntilItsProcessorHasFinished)
{
    QSignalSpy sent(&m_bridge, &ZyrOperationUIManager::sendOperationData);
    EXPECT_FALSE(m_bridge.setOperation(nullptr));

    DirectOperationProcessor* first = makeProcessor(false, {{"wallet", "w1"}});
    ASSERT_TRUE(m_bridge.setOperation(first));
    ASSERT_EQ(sent.count(), 1);

    // Refused while the first waits for the user, and while it executes after approval.
    DirectOperationProcessor* second = makeProcessor(true);
    EXPECT_FALSE(m_bridge.setOperation(second));
    m_bridge.userOperationApproved(true);
    EXPECT_TRUE(m_bridge.hasPending());
    EXPECT_FALSE(m_bridge.setOperation(second));
    EXPECT_EQ(sent.count(), 1);  // nothing was emitted for the refused one

    s_setGate(true);
    ASSERT_TRUE(processUntil([this] { return !m_bridge.hasPending(); }));
    EXPECT_EQ(m_results, QStringList{"done"});

    // Idle again: the next operation is taken, and a rejection cancels it.
    ASSERT_TRUE(m_bridge.setOperation(second));
    EXPECT_EQ(sent.count(), 2);
    m_bridge.userOperationApproved(false);
    EXPECT_FALSE(m_bridge.hasPending());
    EXPECT_EQ(m_results, (QStringList{"done", "-32001 User rejected the operation"}));

    m_bridge.userOperationApproved(true);  // nothing pending: changes nothing
    flushEvents();
    EXPECT_EQ(m_results.size(), 2);
}

TEST_F(ApprovalBridgeTest, ConfirmationDataCarriesMarkupContextSessionAndType)
{
    QSignalSpy sent(&m_bridge, &ZyrOperationUIManager::sendOperationData);
    DirectOperationProcessor* write = makeProcessor(true, {{"wallet", "w1"}, {"amount", 2}});
    ASSERT_TRUE(m_bridge.setOperation(write));
    ASSERT_EQ(sent.count(), 1);
    const QVariantMap data = sent.takeFirst().first().toMap();
    EXPECT_EQ(data.value("head").toString(), "Test Gated Command");
    EXPECT_FALSE(data.value("body").toList().isEmpty());
    EXPECT_EQ(data.value("operationType").toString(), "write");
    EXPECT_EQ(data.value("commandName").toString(), "TestGatedCommand");
    const QVariantMap raw = data.value("rawParams").toMap();
    const QVariantMap context = raw.value("operationContext").toMap();
    EXPECT_EQ(context.value("commandName").toString(), "TestGatedCommand");
    EXPECT_EQ(context.value("nodeUrl").toString(), "http://node:8079");
    EXPECT_EQ(context.value("requestId").toString(), "req-1-1");
    EXPECT_EQ(context.value("sessionId").toString(), "ui-session");
    EXPECT_EQ(context.value("effectiveParams").toMap(), (QVariantMap{{"amount", "2"}, {"wallet", "w1"}}));
    const QVariantMap session = raw.value("session").toMap();
    EXPECT_EQ(session.value("sessionId").toString(), "ui-session");
    EXPECT_EQ(session.value("source").toString(), "UI");
    EXPECT_EQ(session.value("displayName").toString(), "Wallet UI");
    m_bridge.userOperationApproved(false);

    // A read carries "read"; without a session the UI's identity stands in, and an empty
    // parameter set gives an empty object.
    ASSERT_TRUE(m_bridge.setOperation(makeProcessor(false)));
    EXPECT_EQ(sent.takeFirst().first().toMap().value("operationType").toString(), "read");
    m_bridge.userOperationApproved(false);

    auto* plain = new SessionlessOperation;
    ASSERT_TRUE(m_bridge.setOperation(plain));
    const QVariantMap plainRaw = sent.takeFirst().first().toMap().value("rawParams").toMap();
    EXPECT_EQ(plainRaw.value("session").toMap(),
              (QVariantMap{{"source", "UI"}, {"displayName", "Wallet UI"}}));
    EXPECT_TRUE(plainRaw.value("operationContext").toMap().value("effectiveParams").toMap().isEmpty());

    // Its object is deleted while shown: the bridge becomes idle.
    delete plain;
    EXPECT_FALSE(m_bridge.hasPending());
}

// The "node add" confirmation names what the node is asked to do and the site that asks,
// never the node address as a recipient; a requester a caller wrote into its parameters is
// replaced by the real session's (or dropped when the wallet itself asks).
TEST_F(ApprovalBridgeTest, NodeAddShowsTheRequestLineAndTheRequestingSite)
{
    QSignalSpy sent(&m_bridge, &ZyrOperationUIManager::sendOperationData);
    const auto rows = [&] {
        QStringList out;
        const QVariantMap data = sent.takeFirst().first().toMap();
        out << data.value("head").toString();
        for (const QVariant& row : data.value("body").toList())
            out << row.toMap().value("name").toString() + " " + row.toMap().value("info").toString();
        return out;
    };
    DappSession dapp("http://localhost:3000", "Halvern Market");
    DappSession nameOnly("", "Halvern Market");
    UISession wallet;
    const ParamMap params{{"network", "Dunmoor"}, {"addr", "ABCD::0000::1111::2222"}, {"port", "8079"},
                          {"_requestedBy", "http://forged.example"}};
    struct Case {
        IExecutionSession* session;
        ParamMap params;
        QStringList rows;
    } cases[] = {
        {&dapp, params,
         {"Add Node", "Requested by: http://localhost:3000", "Action: Add this node to the node list of Dunmoor",
          "Command: node add -net Dunmoor -port 8079"}},
        {&nameOnly, {{"network", "Dunmoor"}},
         {"Add Node", "Requested by: Halvern Market", "Action: Add this node to the node list of Dunmoor",
          "Command: node add -net Dunmoor"}},
        {&wallet, params,
         {"Add Node", "Action: Add this node to the node list of Dunmoor", "Command: node add -net Dunmoor -port 8079"}},
    };
    for (const Case& c : cases) {
        auto* operation = new NodeAddOperation(c.session, c.params);
        ASSERT_TRUE(m_bridge.setOperation(operation));
        ASSERT_EQ(sent.count(), 1);
        EXPECT_EQ(rows(), c.rows);
        delete operation;
        ASSERT_FALSE(m_bridge.hasPending());
    }
}

// Every confirmation a site causes names the site first, drawn apart as the connect request
// draws it (a transfer, a DEX order, a command of no formatter of its own); the wallet's own
// operations name none.
TEST_F(ApprovalBridgeTest, EveryApprovalASiteCausesNamesItFirst)
{
    QSignalSpy sent(&m_bridge, &ZyrOperationUIManager::sendOperationData);
    DappSession shop("https://shop.example", "Shop");
    UISession wallet;
    const ParamMap transfer{{"network", "Dunmoor"}, {"wallet", "w1"}, {"token_name", "ZORB"},
                            {"addr_to", "Rj7J7MiX2bWy8sNyWvVbFD7Cw"}, {"amount", "1.5"}, {"fee", "0.05"}};
    const ParamMap order{{"network", "Dunmoor"}, {"wallet", "w1"}, {"token_sell", "ZORB"}, {"token_buy", "DUN"},
                         {"value", "2.0"}, {"rate", "0.5"}, {"fee", "0.05"}};
    for (const char* command : {"ZyrTxCreate", "ZyrTxSrvDexOrderCreate", "ZyrNoFormatterOfItsOwn"}) {
        for (IExecutionSession* session : {static_cast<IExecutionSession*>(&shop), static_cast<IExecutionSession*>(&wallet)}) {
            SCOPED_TRACE(std::string(command) + (session == &shop ? " from the site" : " from the wallet"));
            auto* operation = new SessionOperation(command, session, QString(command).contains("Dex") ? order : transfer);
            ASSERT_TRUE(m_bridge.setOperation(operation));
            ASSERT_EQ(sent.count(), 1);
            const QVariantList body = sent.takeFirst().first().toMap().value("body").toList();
            ASSERT_FALSE(body.isEmpty());
            const QVariantMap first = body.first().toMap();
            int origins = 0;
            for (const QVariant& row : body)
                origins += row.toMap().value("origin").toBool() ? 1 : 0;
            if (session == &shop) {
                EXPECT_EQ(first.value("name").toString(), "Requested by:");
                EXPECT_EQ(first.value("info").toString(), "https://shop.example");
                EXPECT_TRUE(first.value("origin").toBool());
                EXPECT_EQ(origins, 1);
            } else {
                EXPECT_EQ(origins, 0);
            }
            delete operation;
            ASSERT_FALSE(m_bridge.hasPending());
        }
    }
}

// Removing a queued transfer names the transfer from the queue's own record: amount and token
// in the title, the recipient, the network and the wallet; one the queue no longer holds is
// said to be gone.
TEST_F(ApprovalBridgeTest, QueueRemovalNamesTheTransfer)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ZyrTransactionQueueController::deleteTransactionController();
    ZyrTransactionQueueController* queue = ZyrTransactionQueueController::getTransactionController();
    queue->setPathToSaves(dir.path(), true);
    OperationContext queued;
    queued.commandName = "ZyrTxCreateCommand";
    queued.walletAddress = "W1";
    queued.queueHash = "0xQ1";
    queued.effectiveParams = {{"network", "Dunmoor"}, {"wallet", "w1"}, {"token_name", "ZORB"}, {"amount", "1.5"},
                              {"addr", "RECIPIENT1"}};
    ASSERT_TRUE(queue->addOperation(queued, false));
    // A site's transfer (its "to" is the command's "addr_to") is named by its recipient too.
    OperationContext fromSite = queued;
    fromSite.queueHash = "0xQ2";
    fromSite.effectiveParams = {{"network", "Dunmoor"}, {"wallet", "w1"}, {"token_name", "ZORB"}, {"amount", "2.5"},
                                {"addr_to", "RECIPIENT2"}};
    ASSERT_TRUE(queue->addOperation(fromSite, false));

    QSignalSpy sent(&m_bridge, &ZyrOperationUIManager::sendOperationData);
    UISession wallet;
    struct Case {
        const char* queueHash;
        QStringList shown;
    } cases[] = {
        {"0xQ1", {"Remove 1.5 ZORB from the queue?", "Send to: RECIPIENT1", "Network: Dunmoor", "Wallet name: w1",
                  "Then: The transfer leaves the queue and is not sent.", "Amount: 1.5"}},
        {"0xQ2", {"Remove 2.5 ZORB from the queue?", "Send to: RECIPIENT2", "Network: Dunmoor", "Wallet name: w1",
                  "Then: The transfer leaves the queue and is not sent.", "Amount: 2.5"}},
        {"0xGONE", {"Remove a queued transfer", "Transfer: The queue no longer holds this transfer"}},
    };
    for (const Case& c : cases) {
        auto* operation = new SessionOperation("ZyrRemoveTransactionsQueueCommand", &wallet,
                                               {{"wallet_address", "W1"}, {"queueHash", c.queueHash}});
        ASSERT_TRUE(m_bridge.setOperation(operation));
        ASSERT_EQ(sent.count(), 1);
        const QVariantMap data = sent.takeFirst().first().toMap();
        QStringList shown{data.value("head").toString()};
        for (const QVariant& row : data.value("body").toList())
            shown << row.toMap().value("name").toString() + " " + row.toMap().value("info").toString();
        // The amount stands apart above the buttons: last in the check, first in the markup.
        if (shown.size() > 2 && shown.at(1).startsWith("Amount:"))
            shown.move(1, shown.size() - 1);
        EXPECT_EQ(shown, c.shown) << c.queueHash;
        delete operation;
        ASSERT_FALSE(m_bridge.hasPending());
    }
    ZyrTransactionQueueController::deleteTransactionController();
}
