// The transaction list and mempool list commands against the fake node, and the marking of
// pending entries by whether the wallet's own queue sent them.
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/commands/wallet/zyr_transaction_list_commands.h"
#include "tests/app/commands/wallet/wallet_command_test_util.h"
#include "tests/fakenode/fakenode_client.h"

#include <QTemporaryDir>

using namespace WalletCommandTest;

namespace {

// Checks both list commands against canned node answers, and above all the isFromMempool mark on
// pending entries. Each test starts from a cleared fake node; the queue snapshot is removed after
// each one because it outlives the fixture object and would otherwise colour the next test. The
// mark is checked at three levels: through a snapshot lambda, through the real queue controller,
// and on the marking functions with a hand-written queue.
const std::string kWallet(64, 'W');
const std::string kBob(64, 'B');

class TransactionLists : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        s_node->setRawFixture(QStringLiteral("net"), R"({"result":[]})");
    }
    void TearDown() override { QueueMempoolDiscovery::setQueueSnapshot(nullptr); }

    // The argument goes verbatim into the datums array of a single chain, "main", so the caller
    // joins several entries with commas.
    static void setMempool(const std::string& datums)
    {
        s_node->setRawFixture(QStringLiteral("mempool list"),
                              QString::fromStdString(R"({"result":[{"chains":[{"name":"main","datums":[)" + datums + "]}]}]}"));
    }
    // Only the hash and the sender vary. The amount is given twice: "value" is "coins" with 18
    // decimal places, so 1.0 becomes a 1 with 18 zeros.
    static std::string datum(const std::string& hash, const std::string& from)
    {
        return R"({"datum_hash":")" + hash + R"(","datum_type":"DATUM_TX","from":")" + from +
               R"(","ledger_rc":"","created":{"time_stamp":{"str":"Tue, 16 Dec 2025 10:20:30 +0300"}},)"
               R"("to":[{"addr":")" + kBob + R"(","money":{"coins":"1.0","value":"1000000000000000000","token":"ZORB"}}]})";
    }
    ZyrJsonObject mempoolList(const std::string& addr)
    {
        return run<ZyrMempoolListCommand>("ZyrMempoolListCommand",
                                          params(R"({"network":"Dunmoor","addr":")" + addr + R"("})", s_node->url()))
            .toObject();
    }
};

TEST_F(TransactionLists, TransactionListErrorsAndEmptyHistory)
{
    const ZyrJsonObject failed =
        run<ZyrTransactionListCommand>("ZyrTransactionListCommand", params(R"({"network":"Dunmoor"})", s_node->url()))
            .toObject();
    // The error comes with an empty "result" array, so a reader of the list finds an array here
    // too.
    EXPECT_EQ(failed.value("error").toString(), "The address is not specified");
    EXPECT_EQ(text(failed.value("result")), "[]");

    // The node nests the history one array deep. An empty inner array is an address without
    // transactions, not an error.
    s_node->setRawFixture(QStringLiteral("tx_history"), R"({"result":[[]]})");
    EXPECT_EQ(text(run<ZyrTransactionListCommand>(
                  "ZyrTransactionListCommand", params(R"({"network":"Dunmoor","addr":")" + kWallet + R"("})", s_node->url()))),
              R"({"result":[]})");
    EXPECT_EQ(lastNodeLine(*s_node), QString::fromStdString("tx_history -net Dunmoor -addr " + kWallet));
}

TEST_F(TransactionLists, MempoolListMarksTheQueuesOwnTransactions)
{
    // All three entries share one sender, so only the queue's contents can tell them apart.
    setMempool(datum("0xOWN", kWallet) + "," + datum("0xOTHER", kWallet) + "," + datum("0xEXT", kWallet));
    QueueMempoolDiscovery::setQueueSnapshot([](const std::string& address) {
        std::vector<QueueMempoolDiscovery::QueuedOperation> ops;
        if (address == kWallet) {
            ops.push_back({"0xOWN", "q1", false});
            // This operation has no transaction hash and a queue hash starting with "mempool_",
            // the form of an entry the queue took over from the mempool. It must not make 0xEXT
            // count as the wallet's own.
            ops.push_back({"", "mempool_0xEXT", false});
        }
        return ops;
    });
    const ZyrJsonObject reply = mempoolList(kWallet);
    EXPECT_FALSE(reply.contains("error")) << text(reply);
    const ZyrJsonArray result = reply.value("result").toArray();
    ASSERT_EQ(result.size(), 3);
    EXPECT_EQ(result.at(0).toObject().value("isFromMempool"), ZyrJsonValue(false));
    EXPECT_EQ(result.at(1).toObject().value("isFromMempool"), ZyrJsonValue(true));
    EXPECT_EQ(result.at(2).toObject().value("isFromMempool"), ZyrJsonValue(true));
    EXPECT_EQ(result.at(0).toObject().value("status").toString(), "Pending");

    // Once the operation has left the queue the same entry counts as from the mempool.
    QueueMempoolDiscovery::setQueueSnapshot(nullptr);
    EXPECT_EQ(mempoolList(kWallet).value("result").toArray().at(0).toObject().value("isFromMempool"),
              ZyrJsonValue(true));

    // The transaction queue itself: its own sent operation, and one the mempool reading added.
    QTemporaryDir dir;
    // No lambda stands in from here on: the marks follow the operations held by the controller.
    // Its saves go to the temporary folder, which is set before anything is added.
    ZyrTransactionQueueController* queue = ZyrTransactionQueueController::getTransactionController();
    queue->setPathToSaves(dir.path(), true);
    setMempool(datum("0xAB01", kWallet) + "," + datum("0xAB02", kWallet));
    CommandExecution::OperationContext own;
    own.commandName = "ZyrTxCreateCommand";
    own.walletAddress = kWallet;
    own.queueHash = "q-own";
    own.txHash = "0xAB01";
    ASSERT_TRUE(queue->addOperation(own, false));
    // Being in the queue is not enough: this entry is there as well, yet its mark below stays
    // true.
    queue->addExternalMempoolOperation(QString::fromStdString(kWallet), QStringLiteral("0xAB02"), QStringLiteral("Dunmoor"));
    const ZyrJsonArray marked = mempoolList(kWallet).value("result").toArray();
    // The controller goes before the ASSERT, which leaves the test on failure, and while the
    // folder of its saves still exists.
    ZyrTransactionQueueController::deleteTransactionController();
    ASSERT_EQ(marked.size(), 2);
    EXPECT_EQ(marked.at(0).toObject().value("isFromMempool"), ZyrJsonValue(false));
    EXPECT_EQ(marked.at(1).toObject().value("isFromMempool"), ZyrJsonValue(true));

    // Without an address every datum of the chain is listed, none marked.
    const ZyrJsonArray all = mempoolList("").value("result").toArray();
    ASSERT_EQ(all.size(), 2);
    EXPECT_FALSE(all.at(0).toObject().contains("isFromMempool"));
}

TEST_F(TransactionLists, MarkingRules)
{
    using Op = QueueMempoolDiscovery::QueuedOperation;
    const std::vector<Op> queue{{"0xA", "q1", false}, {"0xB", "q2", true}, {"0xC", "mempool_0xC", false}};
    struct Case {
        const char* hash;
        bool fromMempool;
    };
    // Traced: 0xA is queued as the wallet's own, so false. 0xB matches too, but its flag is set,
    // so true. 0xC has a "mempool_" queue hash and 0xZ is not queued, so both are true. The empty
    // hash is false.
    for (const Case& c : {Case{"", false}, Case{"0xA", false}, Case{"0xB", true}, Case{"0xC", true},
                          Case{"0xZ", true}}) {
        EXPECT_EQ(QueueMempoolDiscovery::isFromMempool(c.hash, queue), c.fromMempool) << c.hash;
    }
    // An empty hash is false even with nothing queued, whereas a real hash with an empty queue is
    // true.
    EXPECT_FALSE(QueueMempoolDiscovery::isFromMempool("", {}));
    EXPECT_TRUE(QueueMempoolDiscovery::isFromMempool("0xA", {}));

    ZyrJsonArray items;
    ZyrJsonObject item;
    item.insert("tx_hash", "0xA");
    items.append(item);
    // Without an address the key is left out altogether, so a missing mark differs from a false
    // one.
    QueueMempoolDiscovery::annotateMempoolListItems("", items);
    EXPECT_FALSE(items.at(0).toObject().contains("isFromMempool"));
}

}  // namespace
