// The transaction queue through the whole command framework against the fake node: the
// wallet-info and mempool-check requests go through the dispatcher, the router and the
// worker pool, the transaction command through the worker pool, and each command asks the
// fake node. The commands here are small stand-ins that send one line and hand back the
// node's reply.
#include "app/commands/framework/command_descriptor.h"
#include "app/commands/framework/command_registry.h"
#include "app/commands/framework/command_router.h"
#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/json/json_document.h"
#include "app/requests/zyr_request_base.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "tests/fakenode/fakenode_client.h"
#include "sdk/core/zyr_clock.h"
#include "qt_test_app.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace CommandExecution;
using Queue = ZyrTransactionQueueController;

namespace {

std::string s_nodeUrl;

// Sends "<words> -w <wallet> -net <network>" (or with -datum <tx_hash>) and answers the reply.
class NodeLineCommand : public ZyrAbstractCommand {
public:
    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override
    {
        std::string line = commandName() == "MempoolCheckCommand" ? "mempool check"
                           : commandName() == "ZyrGetWalletInfoCommand" ? "wallet info"
                                                                        : "tx_create";
        line += " -net " + params.value("network").toString();
        if (params.contains("tx_hash"))
            line += " -datum " + params.value("tx_hash").toString();
        else
            line += " -w " + params.value("wallet").toString();
        const Zyr::ZyrJsonResult reply = ZyrRequestBase::requestToNodeJSON(line, s_nodeUrl);
        return ZyrJsonDocument::fromJson(reply.text).root();
    }
};

class QueueFakeNodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureCoreApp();
        s_nodeUrl = node.url();
        ZyrTaskRunner::setMainThreadPoster([](ZyrTaskRunner::Task task) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), task, Qt::QueuedConnection);
        });
        for (const char* name : {"ZyrGetWalletInfoCommand", "MempoolCheckCommand"}) {
            CommandRegistry::instance().registerCommand(std::make_unique<CommandDescriptor>(
                name, CommandType::Read, "wallet", ApprovalRequirement::None, "", std::vector<std::string>{}, false,
                false, true));
            ZyrWorkerFactory::instance().registerCommandClass<NodeLineCommand>(name);
        }
        ZyrWorkerFactory::instance().registerCommandClass<NodeLineCommand>("QueueTestTxCreate");
        static ZyrDataManager* dataManager = new ZyrDataManager();
        CommandRouter::instance()->initialize(dataManager);
        Queue::deleteTransactionController();
        queue = Queue::getTransactionController();
        queue->setPathToSaves(dir.path(), true);
        node.setFixture("tx_create", QJsonObject{{"result", QJsonObject{{"tx_hash", "0xABCDEF"}}}});
        node.setFixture("mempool check", QJsonObject{{"result", QJsonObject{{"datum_hash", "0xABCDEF"},
                                                                            {"net", "Dunmoor"},
                                                                            {"source", "ledger"}}}});
    }
    void TearDown() override
    {
        Queue::deleteTransactionController();
        flushEvents();
        ZyrTaskRunner::setMainThreadPoster(nullptr);
    }
    void setBalance(const char* balance)
    {
        const QJsonObject token{{"tokenName", "ZYR"}, {"balance", balance}};
        node.setFixture("wallet info",
                        QJsonObject{{"result", QJsonObject{{"walletAddress", "ADDR1"},
                                                           {"network", QJsonObject{{"tokens", QJsonArray{token}}}}}}});
    }
    OperationContext op(const char* queueHash)
    {
        OperationContext c;
        c.commandName = "QueueTestTxCreate";
        c.walletAddress = "ADDR1";
        c.queueHash = queueHash;
        c.sessionId = SessionRegistry::UI_SESSION_ID;
        c.effectiveParams = {{"network", "Dunmoor"}, {"wallet", "w1"}, {"token_name", "ZYR"}, {"amount", "1.0"}};
        return c;
    }
    // One operation queued with funds enough and started: the head's answers (empty when none
    // came in time).
    std::vector<ZyrJsonValue> sendHead()
    {
        setBalance("5.0");
        auto replies = std::make_shared<std::vector<ZyrJsonValue>>();
        if (!queue->addOperation(op("0xQ1"), false))
            return {};
        queue->startHead("ADDR1", [replies](const ZyrJsonValue& v) { replies->push_back(v); });
        processUntil([&] { return !replies->empty(); }, 15000);
        return *replies;
    }
    QStringList keys()
    {
        QStringList out;
        for (const QJsonValue& r : node.records())
            out << r.toObject().value("key").toString();
        return out;
    }

    ZyrFakeNode node;
    QTemporaryDir dir;
    Queue* queue = nullptr;
};

TEST_F(QueueFakeNodeTest, HeadIsCheckedSentFollowedAndRemoved)
{
    QSignalSpy removed(queue, &Queue::operationRemoved);
    const std::vector<ZyrJsonValue> replies = sendHead();
    ASSERT_FALSE(replies.empty());
    EXPECT_EQ(replies[0].toObject().value("result").toObject().value("tx_hash").toString(), "0xABCDEF");
    EXPECT_EQ(queue->operations("ADDR1").value(0).txHash, "0xABCDEF");

    queue->updateInfoHash();
    ASSERT_TRUE(processUntil([&] { return queue->isReady("ADDR1"); }, 15000));
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][3].toInt(), Queue::removalReasonToCode(Queue::RemovalReason::MempoolLeft));
    EXPECT_TRUE(removed[0][4].toBool());  // the node reported it outside the mempool
    EXPECT_EQ(keys(), (QStringList{"wallet info", "tx_create", "mempool check"}));
}

// A transfer the node holds stays pending through a silence of the node well past the grace:
// its row says the node does not answer, never Error. Once the node answers again the note
// goes; when the node says it holds the transfer nowhere, it is a failure.
TEST_F(QueueFakeNodeTest, ASilentNodeLeavesTheTransferPending)
{
    zyr_clock_set_stepped(zyr_nanotime_t(1700000000) * 1000000000u);
    auto realClock = qScopeGuard([] { zyr_clock_set_real(); });
    QSignalSpy removed(queue, &Queue::operationRemoved);
    ASSERT_FALSE(sendHead().empty());
    const auto row = [this]() { return queue->getHistoryInfo("ADDR1").at(0).toObject(); };
    const auto checks = [this]() { return keys().count("mempool check"); };
    node.setFixture("mempool check", QJsonObject{{"result", QJsonObject{{"datum_hash", "0xABCDEF"},
                                                                        {"net", "Dunmoor"},
                                                                        {"source", "mempool"}}}});

    // Ten seconds of silence, a check on every tick, the first one 30 s after the send.
    node.setSwitch("mempool check", "drop");
    zyr_clock_step_ms(30000);
    for (int tick = 0; tick < 3; ++tick) {
        const int before = checks();
        queue->updateInfoHash();
        ASSERT_TRUE(processUntil([&] { return checks() > before && row().contains("note"); }, 15000)) << tick;
        ASSERT_EQ(queue->operations("ADDR1").size(), 1) << tick;
        EXPECT_EQ(row().value("status").toString(), "Pending");
        EXPECT_EQ(row().value("note").toString(), Queue::kSilentNodeText);
        zyr_clock_step_ms(5000);
    }
    EXPECT_EQ(removed.count(), 0);

    // The node answers again: it still holds the transfer.
    node.setSwitch("mempool check", "off");
    queue->updateInfoHash();
    ASSERT_TRUE(processUntil([&] { return !row().contains("note"); }, 15000));
    EXPECT_EQ(row().value("status").toString(), "Pending");

    // Then it holds it nowhere: not sent, told as a failure.
    node.setFixture("mempool check", QJsonObject{{"result", QJsonObject{{"datum_hash", "0xABCDEF"},
                                                                        {"net", "Dunmoor"},
                                                                        {"find", false}}}});
    queue->updateInfoHash();
    ASSERT_TRUE(processUntil([&] { return removed.count() == 1; }, 15000));
    EXPECT_FALSE(removed[0][4].toBool());
}

TEST_F(QueueFakeNodeTest, BalanceEqualToTheAmountIsInsufficient)
{
    setBalance("1.0");
    ASSERT_TRUE(queue->addOperation(op("0xQ2"), false));
    std::vector<ZyrJsonValue> replies;
    queue->startHead("ADDR1", [&replies](const ZyrJsonValue& v) { replies.push_back(v); });
    ASSERT_TRUE(processUntil([&] { return !replies.empty(); }, 15000));
    EXPECT_EQ(replies[0].toObject().value("reason").toString(), "insufficient_funds");
    EXPECT_TRUE(queue->isReady("ADDR1"));
    EXPECT_EQ(queue->removedOperations("ADDR1").value(0).reason, Queue::RemovalReason::InsufficientFunds);
    EXPECT_EQ(keys(), QStringList{"wallet info"});
}

}  // namespace
