// The transaction-queue commands over the controller's queue and removal history. Commands
// the queue would start go to a recording runner; the clock is fixed by the test.
#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/zyr_queue_command_runner.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/commands/staking/zyr_queue_commands.h"
#include "tests/app/commands/command_run_util.h"
#include "tests/app/commands/dispatch_test_provider.h"
#include "tests/app/commands/staking/staking_test_util.h"
#include "tests/support/zyr_test_time.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <thread>

using namespace StakingCommandTest;
using Queue = ZyrTransactionQueueController;

namespace {

const char kHashA[] = "0xAAAA000000000000000000000000000000000000000000000000000000000001";

// Both entry points only count and never call the Answer they are given, so a started operation
// gets no result and stays at the head until a test removes it or clears it.
class CountingRunner : public ZyrQueueCommandRunner {
public:
    explicit CountingRunner(std::shared_ptr<std::atomic<int>> calls) : m_calls(std::move(calls)) {}
    void dispatch(const QString&, const QVariantMap&, CommandExecution::IExecutionSession*, Answer) override { ++*m_calls; }
    void run(const QString&, const ZyrJsonObject&, const CommandExecution::OperationContext&, CommandExecution::IExecutionSession*,
             Answer) override
    {
        ++*m_calls;
    }

private:
    // The queue owns the runner and destroys it with the controller, so the counter is shared with
    // the test. It is atomic because worker threads read it while the main thread starts
    // operations.
    std::shared_ptr<std::atomic<int>> m_calls;
};

// Every test works on the one controller that getTransactionController() hands out, so the fixture
// deletes and rebuilds it around each test instead of holding its own.
class QueueCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Deleting first makes sure the next call returns a new controller and not one still
        // holding operations or settings from earlier tests.
        Queue::deleteTransactionController();
        queue = Queue::getTransactionController();
        // The runner has to be in place before the first add(), since the queue may start an
        // operation as soon as it becomes the head.
        queue->setCommandRunner(std::make_unique<CountingRunner>(calls));
        // Operations are created at 900 and the clock stands at 1000, so a removal record that
        // mixed up "time" and "removedAt" would show.
        queue->setClock([]() { return qint64(1000); });
        // The directory is new for each test, so the removal history saved by one test is not
        // found by another.
        queue->setPathToSaves(dir.path(), true);
        // The list command fills in its own "command" over the one given here and passes "amount"
        // through. The list test sees "ZyrTxCreate" and "1.0" in the same row.
        queue->setRowFormatter([](const QString&, const Queue::QueuedOperation&) {
            ZyrJsonObject row;
            row.insert("command", "from the formatter");
            row.insert("amount", "1.0");
            return row;
        });
    }
    // The controller goes while the fixture's members still exist, so the temporary directory is
    // removed only after the queue that saves into it.
    void TearDown() override { Queue::deleteTransactionController(); }

    // A failed ASSERT in here leaves only this helper; the calling test is marked as failed but
    // runs on. An empty txHash stands for an operation that has not been given a hash yet.
    void add(const std::string& wallet, const std::string& queueHash, const std::string& txHash = "")
    {
        CommandExecution::OperationContext op;
        op.commandName = "ZyrTxCreate";
        op.walletAddress = wallet;
        op.queueHash = queueHash;
        op.txHash = txHash;
        op.createdAt = 900;
        op.sessionId = CommandExecution::SessionRegistry::UI_SESSION_ID;
        ASSERT_TRUE(queue->addOperation(op, false));
    }
    // The parameters are pasted into the JSON text without escaping, so a hash or wallet must not
    // contain quotes or backslashes. The same holds for info().
    std::string check(const std::string& hash, const std::string& wallet = "W1")
    {
        return run("ZyrCheckQueueTransactionCommand",
                   R"({"queueHash":")" + hash + R"(","wallet_address":")" + wallet + "\"}");
    }
    ZyrJsonObject info(const std::string& hash, const std::string& wallet = "W1")
    {
        return runObject("ZyrTransactionsInfoQueueCommand",
                         R"({"queueHash":")" + hash + R"(","wallet_address":")" + wallet + "\"}");
    }
    ZyrJsonObject remove(const std::string& paramsJson) { return runObject("ZyrRemoveTransactionsQueueCommand", paramsJson); }

    QTemporaryDir dir;
    // Not owned here: the pointer is dead after deleteTransactionController() and has to be
    // fetched again, as the removal test does halfway through.
    Queue* queue = nullptr;
    std::shared_ptr<std::atomic<int>> calls = std::make_shared<std::atomic<int>>(0);
};

}  // namespace

TEST_F(QueueCommands, ListRowsPositionsAndMarks)
{
    // A missing wallet is an error but still carries an empty "result" array, while a wallet
    // without a queue is simply an empty list.
    EXPECT_EQ(run("ZyrGetQueueListCommand", "{}"),
              R"({"error":"The walletAddr parameter is not specified.","result":[]})");
    EXPECT_EQ(run("ZyrGetQueueListCommand", R"({"wallet_address":"W1"})"), R"({"result":[]})");

    // Only the head gets a transaction hash; this is what makes its row "Pending" with inMempool
    // true, against "Queued" and "UNKNOWN" for the two behind it.
    add("W1", "0xQ1", kHashA);
    add("W1", "mempool_7");
    add("W1", "MEMPOOL_8");
    const ZyrJsonArray rows =
        runObject("ZyrGetQueueListCommand", R"({"wallet_address":"W1"})").value("result").toArray();
    // The size is asserted because the rows are read by index below.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(ZyrJsonDocument(rows.at(0)).toJson(),
              std::string(R"({"amount":"1.0","command":"ZyrTxCreate","createdAt":900,"inMempool":true,)")
                  + R"("isFromMempool":false,"queueHash":"0xQ1","queue_position":0,"status":"Pending","tx_hash":")"
                  + kHashA + "\"}");
    for (int i = 1; i < 3; ++i) {
        const ZyrJsonObject row = rows.at(i).toObject();
        EXPECT_EQ(row.value("queue_position").toInt(), i);
        EXPECT_EQ(row.value("status").toString(), "Queued");
        EXPECT_EQ(row.value("tx_hash").toString(), "UNKNOWN");
        // The default of true makes a row without the field fail, which a plain toBool() would let
        // pass as false.
        EXPECT_FALSE(row.value("inMempool").toBool(true));
    }
    // The prefix is compared as written.
    EXPECT_TRUE(rows.at(1).toObject().value("isFromMempool").toBool());
    EXPECT_FALSE(rows.at(2).toObject().value("isFromMempool").toBool(true));

    // An operation taken over from the mempool carries the mark whatever its hash.
    queue->addExternalMempoolOperation(QStringLiteral("W2"), QString::fromLatin1(kHashA), QStringLiteral("Dunmoor"));
    EXPECT_TRUE(runObject("ZyrGetQueueListCommand", R"({"wallet_address":"W2"})")
                    .value("result").toArray().at(0).toObject().value("isFromMempool").toBool());
}

// The queue holds the user's own pending operations: a dApp reads only the queue of an address
// one of its wallets has on one of its networks; the user's own reads are unchanged.
TEST_F(QueueCommands, ADappReadsOnlyTheQueuesOfItsWalletsOnItsNetworks)
{
    DispatchTestProvider* provider = readyDispatchTo("");
    ASSERT_NE(provider, nullptr);
    // The dApp will be given the wallet "mine" and the network Dunmoor, so only W1 matches on
    // both. W2 has the right wallet but the wrong network, W3 the right network but the wrong
    // wallet, and W4 is in no wallet.
    CommonWallet::WalletInfo mine;
    mine.walletName = QStringLiteral("mine");
    mine.networks[QStringLiteral("Dunmoor")].address = QStringLiteral("W1");
    mine.networks[QStringLiteral("Pravon")].address = QStringLiteral("W2");
    CommonWallet::WalletInfo other;
    other.walletName = QStringLiteral("other");
    other.networks[QStringLiteral("Dunmoor")].address = QStringLiteral("W3");
    provider->setWallets({{mine.walletName, mine}, {other.walletName, other}});
    ZyrTaskRunner::setMainThreadPoster(nullptr);
    add("W1", "0xQ1");
    add("W2", "0xQ2");
    add("W3", "0xQ3");
    add("W4", "0xQ4");

    DappCommandSession dapp({"mine"}, {"Dunmoor"});
    // Passing the session is what makes this a dApp's call; run() passes none and stands for the
    // user's own read.
    const auto asDapp = [&dapp](const char* name, const std::string& json) {
        return ZyrJsonDocument(runValue(name, ZyrJsonDocument::fromJson(json).object(), "", &dapp)).toJson();
    };
    EXPECT_NE(asDapp("ZyrGetQueueListCommand", R"({"wallet_address":"W1"})").find("0xQ1"), std::string::npos);
    // Its wallet on a network it was not given, another wallet, an address of no wallet.
    for (const char* address : {"W2", "W3", "W4"}) {
        SCOPED_TRACE(address);
        const std::string a = address;
        // The hash follows from the address: "W2" gives "2" and so "0xQ2", the operation added to
        // that wallet above.
        const std::string q = "0xQ" + a.substr(1);
        EXPECT_EQ(asDapp("ZyrGetQueueListCommand", R"({"wallet_address":")" + a + "\"}"),
                  R"({"error":"Access to this wallet is not allowed.","result":[]})");
        // This command refuses without an error: the answer is the one given for a hash that is
        // not queued, so the dApp cannot tell the two apart. The list and info commands name the
        // refusal instead.
        EXPECT_EQ(asDapp("ZyrCheckQueueTransactionCommand", R"({"queueHash":")" + q + R"(","wallet_address":")" + a + "\"}"),
                  R"({"result":{"queueHash":")" + q + R"(","state":"notFound","txHash":"","walletAddr":")" + a + "\"}}");
        EXPECT_EQ(asDapp("ZyrTransactionsInfoQueueCommand", R"({"queueHash":")" + q + R"(","wallet_address":")" + a + "\"}"),
                  R"({"error":"Access to this wallet is not allowed.","result":{}})");
        // The user's read finds the hash in the same queue, which shows that the operation was
        // there and that the session alone made the difference.
        EXPECT_NE(run("ZyrGetQueueListCommand", R"({"wallet_address":")" + a + "\"}").find(q), std::string::npos);
    }
    // TearDown() resets only the queue, so the wallets are taken off the provider here.
    provider->setWallets({});
}

TEST_F(QueueCommands, CheckAndInfoTellThePlace)
{
    add("W1", "0xQ1");
    add("W1", "0xQ2");
    add("W1", "0xQ3");
    // The head is "mempool" even before it has a hash.
    EXPECT_EQ(check("0xQ1"), R"({"result":{"queueHash":"0xQ1","state":"mempool","txHash":"","walletAddr":"W1"}})");
    EXPECT_EQ(check("0xQ3"), R"({"result":{"queueHash":"0xQ3","state":"queue","txHash":"","walletAddr":"W1"}})");
    // Queue hashes are compared with their case, and the answer repeats the hash as it was asked
    // for.
    EXPECT_EQ(check("0xq3"), R"({"result":{"queueHash":"0xq3","state":"notFound","txHash":"","walletAddr":"W1"}})");
    // The hash exists, but under W1: a lookup stays within the wallet it names.
    EXPECT_EQ(check("0xQ1", "W9"), R"({"result":{"queueHash":"0xQ1","state":"notFound","txHash":"","walletAddr":"W9"}})");
    // Missing parameters are no error for this command; they count as empty strings and find
    // nothing.
    EXPECT_EQ(run("ZyrCheckQueueTransactionCommand", "{}"),
              R"({"result":{"queueHash":"","state":"notFound","txHash":"","walletAddr":""}})");

    // Places count from 0, so the third operation has place 2. "time" is the operation's
    // createdAt, and no txHash field appears for it.
    EXPECT_EQ(ZyrJsonDocument(info("0xQ3")).toJson(),
              R"({"result":{"command":"ZyrTxCreate","placeQueue":2,"queueHash":"0xQ3","status":"in_queue",)"
              R"("time":900,"walletAddr":"W1"}})");
    // With both parameters missing the queue hash is reported first; the wallet is asked for only
    // once a hash is given.
    EXPECT_EQ(run("ZyrTransactionsInfoQueueCommand", "{}"),
              R"({"error":"The queueHash parameter is not specified.","result":{}})");
    EXPECT_EQ(run("ZyrTransactionsInfoQueueCommand", R"({"queueHash":"0xQ1"})"),
              R"({"error":"The walletAddr parameter is not specified.","result":{}})");

    // A head the queue gave up on is found in the removal history with its reason.
    queue->setTransactionHash(QStringLiteral("W1"), QString::fromLatin1(kHashA));
    // The hash set just before turns the status to "in_mempool", and it has to be set before the
    // head is cleared for the removal record to contain it.
    EXPECT_EQ(info("0xQ1").value("result").toObject().value("status").toString(), "in_mempool");
    queue->clearCurrentOperation(QStringLiteral("W1"), Queue::RemovalReason::Timeout);
    EXPECT_EQ(ZyrJsonDocument(info("0xQ1")).toJson(),
              std::string(R"({"result":{"command":"ZyrTxCreate","queueHash":"0xQ1","reason":"timeout","reasonCode":7,)")
                  + R"("removedAt":1000,"status":"removed","time":900,"txHash":")" + kHashA + R"(","walletAddr":"W1"}})");
    // A hash seen nowhere is not reported as removed.
    EXPECT_EQ(ZyrJsonDocument(info("0xNEVER")).toJson(),
              R"({"result":{"queueHash":"0xNEVER","status":"notFound","walletAddr":"W1"}})");
}

TEST_F(QueueCommands, RemovalsAreRecordedAndEmptyWalletsLeave)
{
    add("W1", "0xQ1");
    add("W1", "0xQ2");
    // The head is refused without "hard" even though it has no transaction hash; its position
    // alone decides. The size check after it shows that the refusal changed nothing.
    EXPECT_EQ(ZyrJsonDocument(remove(R"({"wallet_address":"W1","queueHash":"0xQ1"})")).toJson(),
              R"({"error":"Transaction in mempool, use 'hard' to force remove","result":"Nothing deleted"})");
    EXPECT_EQ(queue->operations(QStringLiteral("W1")).size(), 2);

    // An operation behind the head needs no "hard", and its removal goes into the history with
    // code 4, the user's removal.
    EXPECT_EQ(ZyrJsonDocument(remove(R"({"wallet_address":"W1","queueHash":"0xQ2"})")).toJson(),
              R"({"message":"Transaction removed","result":"Deleted"})");
    const ZyrJsonObject removed = info("0xQ2").value("result").toObject();
    EXPECT_EQ(removed.value("status").toString(), "removed");
    EXPECT_EQ(removed.value("reasonCode").toInt(), 4);
    EXPECT_EQ(removed.value("reason").toString(), "removed_by_user");
    EXPECT_EQ(removed.value("removedAt").toInt(), 1000);

    // "all" on a single operation keeps it.
    EXPECT_EQ(ZyrJsonDocument(remove(R"({"wallet_address":"W1","type":"all"})")).toJson(),
              R"({"message":"Queue cleared except first","result":"Deleted"})");
    // The answer says "Deleted" even when there was nothing behind the head, so the size is what
    // shows that the head stayed.
    EXPECT_EQ(queue->operations(QStringLiteral("W1")).size(), 1);

    // The queue is now 0xQ1, 0xQ3, 0xQ4, so "all" without "hard" has two operations to take out
    // and one to leave.
    add("W1", "0xQ3");
    add("W1", "0xQ4");
    remove(R"({"wallet_address":"W1","type":"all"})");
    EXPECT_EQ(info("0xQ4").value("result").toObject().value("reasonCode").toInt(), 4);
    // A head without a transaction hash reads "in_queue" here, while the check command would call
    // it "mempool": info goes by the hash, check by the position.
    EXPECT_EQ(info("0xQ1").value("result").toObject().value("status").toString(), "in_queue");

    // The last operation leaves, and the wallet with it; the record is kept on disk.
    EXPECT_EQ(remove(R"({"wallet_address":"W1","queueHash":"0xQ1","addParam":"hard"})").value("message").toString(),
              "Transaction removed");
    // Once the wallet has left, the list is empty without an error, but a removal reports that the
    // wallet is not found.
    EXPECT_EQ(run("ZyrGetQueueListCommand", R"({"wallet_address":"W1"})"), R"({"result":[]})");
    EXPECT_EQ(ZyrJsonDocument(remove(R"({"wallet_address":"W1","queueHash":"0xQ1","addParam":"hard"})")).toJson(),
              R"({"error":"Wallet not found in queue","result":"Nothing deleted"})");
    // The new controller starts with nothing in memory, so the record checked below can only come
    // from the files in the directory, which is why the same path is set again.
    Queue::deleteTransactionController();
    queue = Queue::getTransactionController();
    queue->setClock([]() { return qint64(1000); });
    queue->setPathToSaves(dir.path(), false);
    EXPECT_EQ(info("0xQ1").value("result").toObject().value("reason").toString(), "removed_by_user");

    // "all" with "hard" records every operation, the head included.
    add("W3", "0xR1");
    add("W3", "0xR2");
    remove(R"({"wallet_address":"W3","type":"all","addParam":"hard"})");
    EXPECT_EQ(info("0xR1", "W3").value("result").toObject().value("reasonCode").toInt(), 4);
    EXPECT_EQ(info("0xR2", "W3").value("result").toObject().value("reasonCode").toInt(), 4);
}

// Removals run on workers while the main thread keeps the queue going: the signal and the
// start of the next operation still happen on the controller's thread.
TEST_F(QueueCommands, RemovalFromWorkersReachesTheMainThread)
{
    // Each worker empties its own wallet in order, so it knows that operation i is the head when
    // it gets there. The 4 x 6 = 24 operations still share one controller and one history.
    const int kWallets = 4;
    const int kOps = 6;
    for (int w = 0; w < kWallets; ++w)
        for (int i = 0; i < kOps; ++i)
            add("W" + std::to_string(w), "0xQ" + std::to_string(w) + "_" + std::to_string(i));
    std::atomic<int> wrongThread{0};
    // A direct connection runs the slot on whichever thread emits. A queued or automatic one would
    // move it to the controller's thread, and the comparison could then never fail.
    QObject::connect(queue, &Queue::queueUpdated, queue,
                     [&](const QString&) {
                         if (QThread::currentThread() != queue->thread())
                             ++wrongThread;
                     },
                     Qt::DirectConnection);

    std::atomic<int> done{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWallets; ++w) {
        // The wallet number and the counter's pointer are copied, since w changes with the loop.
        // The reference to done holds because the workers are joined before the test returns.
        workers.emplace_back([w, &done, calls = calls]() {
            const std::string wallet = "W" + std::to_string(w);
            for (int i = 0; i < kOps; ++i) {
                // Read before the removal: if it were read afterwards, a start that came quickly
                // would already be counted and the wait below would run to its deadline.
                const int before = *calls;
                // The head goes with "hard", which starts the next one on the main thread.
                ZyrRemoveTransactionsQueueCommand("ZyrRemoveTransactionsQueueCommand")
                    .executeCommand(ZyrJsonDocument::fromJson(R"({"wallet_address":")" + wallet + R"(","queueHash":"0xQ)" +
                                                              std::to_string(w) + "_" + std::to_string(i) +
                                                              R"(","addParam":"hard"})")
                                        .object());
                // Lists the queue from the worker too, so that reads overlap with the removals of
                // the other workers.
                ZyrGetQueueListCommand("ZyrGetQueueListCommand")
                    .executeCommand(ZyrJsonDocument::fromJson(R"({"wallet_address":")" + wallet + "\"}").object());
                // The next head starts on the main thread; wait for a start before removing it,
                // so the check below does not depend on how the threads happen to interleave.
                if (i + 1 < kOps) {
                    // There are five waits for six operations, as the last one has no successor.
                    // The deadline keeps a start that never comes from hanging the worker.
                    QDeadlineTimer started(zyr_test::scaled_ms(5000));
                    while (*calls == before && !started.hasExpired())
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            }
            // Counted after the last removal, so the main loop keeps turning until each worker has
            // finished all of its operations.
            ++done;
        });
    }
    // The main thread has to process events here and not join at once: the next operations are
    // started on it, and the workers wait for those starts.
    QDeadlineTimer deadline(zyr_test::scaled_ms(20000));
    while (done < kWallets && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The result is not needed; the call reads the history on the main thread while the
        // workers' removals add to it.
        queue->getHistoryInfo(QStringLiteral("W0"));
    }
    // Joining comes before the checks, so no worker is still changing the queue or the counters
    // when they are read. Destroying a std::thread that was not joined would end the program.
    for (std::thread& t : workers)
        t.join();
    // One more pass handles what the workers posted after the loop's last turn, which may include
    // updates from the final removals.
    QCoreApplication::processEvents();
    EXPECT_EQ(wrongThread, 0);
    // With all operations removed no wallet may remain, so a lost removal or an emptied wallet
    // that was left behind would show here.
    EXPECT_TRUE(queue->wallets().isEmpty());
    // Removed heads started the next operations on the main thread.
    EXPECT_GT(*calls, 0);
}
