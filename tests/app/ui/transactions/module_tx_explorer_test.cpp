// The transaction explorer module over the real wallets facade, history cache and queue,
// against the fake node: what it publishes, the locked wallet, the order of the assembled
// rows with the queue, loading older pages, the last wallet deleted and queue removal.
#include "tests/app/command_answer.h"
#include "app/json/json_document.h"
#include "app/commands/framework/zyr_queue_transaction_chooser.h"
#include "app/ui/transactions/zyr_history_proxy_model.h"
#include "app/ui/transactions/zyr_tx_history_model.h"
#include "tests/app/ui/transactions/history_module_fixture.h"
#include "sdk/core/zyr_clock.h"

#include <QJsonArray>
#include <QQmlContext>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

using NetworksTest::waitFor;

// The fixture with the window's own roads over a data folder that outlives a run.
class ModuleTxExplorer : public HistoryModuleFixture {
protected:
    // One start of the program over the data folder: the queue read from its files (sending
    // through the fake node), the explorer made anew and its history read.
    void startRun()
    {
        queue = Queue::getTransactionController();
        queue->setCommandRunner(std::make_unique<HistoryTest::SendRunner>(node));
        queue->setClock([] { return qint64(1750000000); });
        queue->setPathToSaves(dir.path(), false);
        queue->onInit();
        module = std::make_unique<ZyrModuleTxExplorer>(host.get());
        module->cacheManager()->setIntervals(30000, 200);
        emit host->initDone();
        ASSERT_TRUE(NetworksTest::waitFor(
            [&] { return !module->isUpdating() && module->cacheManager()->hasCachedData("alpha"); }))
            << rows().join(",").toStdString();
    }
    void stopRun()
    {
        module.reset();
        Queue::deleteTransactionController();
        queue = nullptr;
    }
    // The row of the hash, when it is listed once; else how often it is.
    QString fieldOf(const QString& hash, const char* field = "status") const
    {
        const QStringList hashes = rows();
        return hashes.count(hash) == 1 ? rows(field).at(hashes.indexOf(hash)) : QString::number(hashes.count(hash));
    }
    std::string seen() const { return rows().join(",").toStdString() + " / " + rows("status").join(",").toStdString(); }
    // Send and Confirm: the reply comes once the node's mempool took it; the list as the
    // window shows it then has it pending.
    QString send(const char* amount)
    {
        CommandExecution::OperationContext op;
        op.commandName = "ZyrTxCreate";
        op.walletAddress = "addrA";
        op.effectiveParams = {{"network", "Dunmoor"}, {"wallet", "alpha"}, {"token_name", "ZORB"},
                              {"addr", std::string(64, 'B')}, {"amount", amount}, {"fee", "0.05"}};
        QString hash;
        ZyrQueueTransactionChooser::sendTxWithContext("ZyrTxCreate", op, [&](const ZyrJsonValue& answer) {
            hash = QString::fromStdString(answer.toObject().value("result").toObject().value("tx_hash").toString());
            EXPECT_EQ(fieldOf(hash), "Pending") << seen();
        });
        EXPECT_TRUE(NetworksTest::waitFor([&] { return !hash.isEmpty(); })) << "the composition never answered";
        return hash;
    }
    // The node's history lists the hash ACCEPTED first, with items that do not type it.
    void list(QJsonArray& listed, const QString& hash, const char* amount)
    {
        QJsonObject untyped = HistoryTest::nodeTx(hash, 1750000000 + listed.size(), "ACCEPTED", amount);
        untyped.remove("data");
        listed.prepend(untyped);
        node.setHistory("addrA", listed);
    }
};

TEST_F(ModuleTxExplorer, LockedWalletShowsNothingAndAsksNothing)
{
    EXPECT_EQ(host->engine()->rootContext()->contextProperty("modelHistory").value<QObject*>(), module->proxyModel());
    setWallets("non-Active");
    emit host->initDone();
    emit host->initDone();  // a repeated initDone makes no second set of connections
    EXPECT_EQ(module->historyModel()->size(), 0);
    EXPECT_TRUE(module->dataIsLoad());
    EXPECT_FALSE(module->isUpdating());
    QTest::qWait(50);
    EXPECT_TRUE(WalletsFakeNode::commandsStartingWith(node, "tx_history").isEmpty());
}

TEST_F(ModuleTxExplorer, CacheAndQueueRowsInOneOrder)
{
    queueOp("addrA", "qa0", "0xBEEF01");
    queueOp("addrA", "qa1");
    queueOp("addrA", "qa2");
    queueOp("addrB", "qb0", "0xB000");  // the cache holds this hash: the queue row is skipped
    setWallets();  // an empty status counts as unlocked
    QSignalSpy updating(module.get(), &ZyrModuleTxExplorer::isUpdatingChanged);
    auto log = std::make_unique<HistoryTest::CaughtLog>();
    emit host->initDone();
    EXPECT_TRUE(module->isUpdating());
    ASSERT_TRUE(waitFor([&] { return !module->isUpdating() && module->historyModel()->size() == 21; }))
        << rows().join(",").toStdString();
    EXPECT_TRUE(log->has("Skipping duplicate tx from queue:", "0xB000"));
    log.reset();
    EXPECT_TRUE(module->statusInit());
    EXPECT_TRUE(module->dataIsLoad());
    const QStringList hashes = rows();
    EXPECT_EQ(hashes.mid(0, 5), (QStringList{"0xBEEF01", "UNKNOWN", "UNKNOWN", "0xA000", "0xB000"}));
    EXPECT_EQ(rows("status").mid(0, 3), (QStringList{"Pending", "Queued", "Queued"}));
    EXPECT_EQ(rows("queue_position").mid(1, 2), (QStringList{"1", "2"}));
    EXPECT_EQ(rows("queue_hash").at(1), "qa1");
    EXPECT_EQ(hashes.count("0xB000"), 1);
    // The rest newest first.
    for (int i = 4; i < hashes.size(); ++i)
        EXPECT_GE(module->historyModel()->at(i - 1).date_to_secs, module->historyModel()->at(i).date_to_secs);
    EXPECT_TRUE(module->hasMoreData());

    // A page of older history: the list only gains rows, the flags fall back at the end.
    module->moreUpdate();
    EXPECT_TRUE(module->isLoadingMore());
    module->moreUpdate();  // already loading
    ASSERT_TRUE(waitFor([&] { return !module->isUpdating() && module->historyModel()->size() == 26; }));
    EXPECT_FALSE(module->isLoadingMore());
    EXPECT_FALSE(module->hasMoreData());
    EXPECT_EQ(WalletsFakeNode::commandsStartingWith(node, "tx_history -net Dunmoor -addr addrA -limit 50").size(), 1);

    // A queue change of another wallet's address leaves the list alone; of this one rebuilds it.
    queueOp("addrZ", "qz0");
    EXPECT_EQ(module->historyModel()->size(), 26);
    queue->clearCurrentOperation("addrA", Queue::RemovalReason::ManualRequest);
    EXPECT_EQ(module->historyModel()->size(), 25);
    EXPECT_FALSE(rows().contains("0xBEEF01"));
}

TEST_F(ModuleTxExplorer, RefreshFoldsInOnlyTheNewRecordsInTimeOrder)
{
    queueOp("addrA", "qa0", "0xBEEF01");
    queueOp("addrA", "qa1");
    setWallets();
    emit host->initDone();
    ASSERT_TRUE(waitFor([&] { return !module->isUpdating() && module->historyModel()->size() == 20; }))
        << rows().join(",").toStdString();

    // One newer record on the node, newer than the queue rows too: it goes in above them (the
    // list is newest first, the queue's rows by the time they were made), alone; no other row
    // is touched (a whole rebuild would set every row).
    QJsonArray history = HistoryTest::nodeHistory("N", 1, 1750000000 + 3600);
    for (const QJsonValue& v : HistoryTest::nodeHistory("A", 20))
        history.append(v);
    node.setHistory("addrA", history);
    QSignalSpy inserted(module->historyModel(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(module->historyModel(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(module->historyModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(module->historyModel(), &QAbstractItemModel::modelReset);
    module->updateHistory();
    ASSERT_TRUE(waitFor([&] { return !module->isUpdating() && module->historyModel()->size() == 21; }));
    EXPECT_EQ(rows().mid(0, 4), (QStringList{"0xN000", "0xBEEF01", "UNKNOWN", "0xA000"}));
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(reset.count(), 0);

    // Both networks deleted: nothing cached is left, so the list empties at once (a later
    // refresh would only add rows).
    emit hub->deleteNetworksSignal({"Dunmoor", "Pravon"});
    EXPECT_FALSE(module->cacheManager()->hasCachedData("alpha"));
    EXPECT_EQ(module->historyModel()->size(), 0);
}

// The user's own transfer the way the window takes it, against the fake node: queued as
// Send queues it (with the parameters its row is made from), handed to the node's mempool,
// whose answer gives the queue its hash; followed by the queue's mempool checks until the
// node has taken it into a chain ("left mempool"), shown as pending meanwhile; then the
// node's history lists it ACCEPTED: one row, "Sent", with the fee it was sent with while the
// history's entry names none. After a restart (a new queue read from its files, a new module,
// an empty history cache) it is listed again as "Sent", its fee kept; an entry that names its
// fee shows that fee.
TEST_F(ModuleTxExplorer, SentTransferStaysPendingUntilTheHistoryListsIt)
{
    node.setMempoolMode(true, "NODEADDR", true, 8);
    queue->setRowFormatter({});  // the rows the window shows, from the command's own formatter
    module->cacheManager()->setIntervals(30000, 200);
    setWallets();
    emit host->initDone();
    ASSERT_TRUE(waitFor([&] { return !module->isUpdating() && module->historyModel()->size() == 18; }))
        << rows().join(",").toStdString();

    CommandExecution::OperationContext op;
    op.commandName = "ZyrTxCreate";
    op.walletAddress = "addrA";
    op.queueHash = "qsend";
    op.createdAt = 1750000000;
    op.sessionId = CommandExecution::SessionRegistry::UI_SESSION_ID;
    op.effectiveParams = {{"network", "Dunmoor"}, {"wallet", "alpha"}, {"token_name", "ZORB"},
                          {"addr", std::string(64, 'B')}, {"amount", "1.5"}, {"fee", "0.05"}};
    ASSERT_TRUE(queue->addOperation(op, true));
    ASSERT_TRUE(waitFor([&] { return rows("queue_hash").contains("qsend"); }));
    EXPECT_EQ(rows("status").at(rows("queue_hash").indexOf("qsend")), "Queued");

    // Composed and signed, it reaches the node's mempool; the node's answer names its hash.
    const QString hash = HistoryTest::mempoolAdd(node, QJsonObject{{"to", QString(64, 'B')}, {"value", "1.5"}});
    ASSERT_FALSE(hash.isEmpty());
    queue->setTransactionHash("addrA", hash);
    ASSERT_EQ(rows().count(hash), 1) << rows().join(",").toStdString();
    EXPECT_EQ(rows().first(), hash);
    EXPECT_EQ(rows("status").first(), "Pending");

    // The queue looks for it in the mempool, as its timer does, until the node took it.
    queue->setCommandRunner(nullptr);  // the application's runner: the commands reach the node
    hub->setNetworkList({"Dunmoor", "Pravon"});  // the node's networks, as the wallet has read them
    const auto checks = [&] { return WalletsFakeNode::commandsStartingWith(node, "mempool check").size(); };
    const auto left = [&] { return leftMempool(hash); };
    for (int look = 0; look < 20 && !left(); ++look) {
        const qsizetype before = checks();
        queue->updateInfoHash();
        ASSERT_TRUE(waitFor([&] { return checks() > before; }));
        waitFor(left, 200);
        if (!left()) {
            EXPECT_EQ(rows().count(hash), 1);
            EXPECT_EQ(rows("status").at(rows().indexOf(hash)), "Pending");
        }
    }
    ASSERT_TRUE(left()) << "the transfer never left the mempool";
    EXPECT_GE(checks(), 9);
    // Left the queue, not yet in the history: still shown once, as pending, with its fee.
    ASSERT_EQ(rows().count(hash), 1) << rows().join(",").toStdString();
    EXPECT_EQ(rows("status").at(rows().indexOf(hash)), "Pending");
    const QString sentFee = rows("fee").at(rows().indexOf(hash));
    ASSERT_FALSE(sentFee.isEmpty() || sentFee == "0.0") << sentFee.toStdString();
    const auto feeOf = [&] { return rows("fee").value(rows().indexOf(hash)); };

    // The node's history lists it ACCEPTED, with items that do not tell the wallet what it
    // was (no transfer among them): one row, the history's own, "Sent" with what was sent.
    const auto listed = [&](const QJsonObject& element) {
        QJsonArray history{element};
        for (const QJsonValue& v : HistoryTest::nodeHistory("A", 20))
            history.append(v);
        node.setHistory("addrA", history);
    };
    QJsonObject untyped = HistoryTest::nodeTx(hash, 1750000000 + 60, "ACCEPTED", "1.5");
    untyped.remove("data");
    listed(untyped);
    const auto sentStatus = [&](const QStringList& hashes, const QStringList& statuses) {
        const qsizetype at = hashes.indexOf(hash);
        return at < 0 ? QString() : statuses.at(at);
    };
    ASSERT_TRUE(waitFor([&] { return sentStatus(rows(), rows("status")) == "Sent"; }, 20000))
        << rows().join(",").toStdString() << " / " << rows("status").join(",").toStdString();
    EXPECT_EQ(rows().count(hash), 1);
    EXPECT_EQ(rows("value").at(rows().indexOf(hash)), "1.5");
    EXPECT_EQ(feeOf(), sentFee);
    // The list the screen shows (its status filter on "Sent") has it too.
    const QStringList shown = shownWithStatus("Sent");
    EXPECT_TRUE(shown.contains(hash)) << shown.join(",").toStdString();
    module->updateModel("alpha");  // as any later change of the queue rebuilds the list
    EXPECT_EQ(rows().count(hash), 1);
    EXPECT_EQ(sentStatus(rows(), rows("status")), "Sent");

    // A restart: the queue read again from its files, the module and its cache new.
    const auto restart = [&] {
        module.reset();
        Queue::deleteTransactionController();
        queue = Queue::getTransactionController();
        queue->setCommandRunner(std::make_unique<HistoryTest::IdleRunner>());
        queue->setClock([] { return qint64(1750000000); });
        queue->setPathToSaves(dir.path(), false);
        ASSERT_TRUE(waitFor([&] { return left(); }));
        module = std::make_unique<ZyrModuleTxExplorer>(host.get());
        module->cacheManager()->setIntervals(30000, 200);
        emit host->initDone();
        ASSERT_TRUE(waitFor([&] { return !module->isUpdating() && sentStatus(rows(), rows("status")) == "Sent"; },
                            20000))
            << rows().join(",").toStdString() << " / " << rows("status").join(",").toStdString();
    };
    restart();
    EXPECT_EQ(rows().count(hash), 1);
    EXPECT_EQ(rows("value").at(rows().indexOf(hash)), "1.5");
    EXPECT_EQ(rows("tx_status").at(rows().indexOf(hash)), "ACCEPTED");
    EXPECT_FALSE(rows("status").contains("Pending"));
    EXPECT_EQ(feeOf(), sentFee);

    // The node's entry now types it (a send item of 1.5 ZORB, no fee item): the same row,
    // the history's, still with the fee it was sent with, also once the list is rebuilt and
    // after another restart (the history's record read anew, typed from the start).
    const auto cached = [&](const char* field) {
        const auto& cache = module->cacheManager()->cache();
        const auto entry = cache.constFind("addrA");
        if (entry == cache.constEnd())
            return QString();
        const auto record = entry->transactions.constFind(hash);
        return record == entry->transactions.constEnd() ? QString() : record->getFieldValue(field).toString();
    };
    listed(HistoryTest::nodeTx(hash, 1750000000 + 60, "ACCEPTED", "1.5"));
    ASSERT_TRUE(waitFor([&] { return cached("status") == "Sent" && !module->isUpdating(); }, 20000))
        << cached("status").toStdString();
    EXPECT_EQ(cached("fee"), "0.0");  // the history's own record names no fee
    EXPECT_EQ(rows().count(hash), 1);
    EXPECT_EQ(sentStatus(rows(), rows("status")), "Sent");
    EXPECT_EQ(rows("address").value(rows().indexOf(hash)), QString(64, 'B'));
    EXPECT_EQ(feeOf(), sentFee);
    module->updateModel("alpha");
    EXPECT_EQ(feeOf(), sentFee);
    restart();
    ASSERT_TRUE(waitFor([&] { return cached("status") == "Sent" && !module->isUpdating(); }, 20000))
        << cached("status").toStdString();
    EXPECT_EQ(rows().count(hash), 1);
    EXPECT_EQ(feeOf(), sentFee);

    // An entry whose items name its fee shows that fee, not the one the wallet sent with (a
    // record held with the same states is not read again: the restart reads it anew).
    QJsonObject named = HistoryTest::nodeTx(hash, 1750000000 + 60, "ACCEPTED", "1.5");
    QJsonArray items = named.value("data").toArray();
    items.append(QJsonObject{{"tx_type", "send"}, {"send_coins", "0.07"}, {"token", "ZORB"},
                             {"destination_address", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE"}});
    named.insert("data", items);
    listed(named);
    restart();
    ASSERT_TRUE(waitFor([&] { return feeOf() == "0.07"; }, 20000)) << feeOf().toStdString();
    EXPECT_EQ(rows("fee_validator").value(rows().indexOf(hash)), "0.07");
    EXPECT_EQ(sentStatus(rows(), rows("status")), "Sent");

    // Removed by the user: no transfer follows, the row goes with the queue's.
    queueOp("addrA", "qb0", "0xD0D001");
    module->updateModel("alpha");
    ASSERT_EQ(rows().count("0xD0D001"), 1);
    queue->clearCurrentOperation("addrA", Queue::RemovalReason::ManualRequest);
    EXPECT_EQ(rows().count("0xD0D001"), 0);
}

// Transfers sent the way the window sends them, over a data folder that ran before (the
// queue and the module made, closed and made again over its files), against the fake node:
// Send of an idle wallet queues its head without a word and starts it at once (balance, the
// composition into the node's mempool, whose answer names the hash), the queue's mempool
// checks follow it until "left mempool". Each is "Pending" from the composition's answer on,
// still after it left the mempool, "Sent" once the history lists it ACCEPTED (with items that
// do not type it), and so after a restart. One the history never lists stays "Pending", also
// after a restart: no transfer vanishes from the list.
TEST_F(ModuleTxExplorer, TransfersSentAfterARestartArePendingUntilListedAndNeverVanish)
{
    node.setMempoolMode(true, "NODEADDR", true, 3);
    hub->setNetworkList({"Dunmoor", "Pravon"});  // the node's networks, as the wallet has read them
    setWallets();
    QJsonArray listed = HistoryTest::nodeHistory("A", 20);
    const auto start = [&] { startRun(); };
    const auto stop = [&] { stopRun(); };
    const auto statusOf = [&](const QString& hash) { return fieldOf(hash); };
    // The queue's checks, as its timer makes them, until the node took it into a chain.
    const auto leaves = [&](const QString& hash) {
        const auto left = [&] { return leftMempool(hash); };
        const auto checks = [&] { return WalletsFakeNode::commandsStartingWith(node, "mempool check").size(); };
        for (int look = 0; look < 20 && !left(); ++look) {
            const qsizetype before = checks();
            queue->updateInfoHash();
            ASSERT_TRUE(waitFor([&] { return checks() > before; }));
            waitFor(left, 300);
            if (!left())
                EXPECT_EQ(statusOf(hash), "Pending") << seen();
        }
        ASSERT_TRUE(waitFor(left)) << "the transfer never left the mempool";
        EXPECT_EQ(statusOf(hash), "Pending") << seen();
    };
    const auto list = [&](const QString& hash, const char* amount) { this->list(listed, hash, amount); };

    // The first run of the folder: a transfer sent, taken, listed.
    stop();
    start();
    const QString first = send("1.5");
    ASSERT_FALSE(first.isEmpty());
    leaves(first);
    list(first, "1.5");
    ASSERT_TRUE(waitFor([&] { return statusOf(first) == "Sent"; }, 20000)) << seen();

    // Made again over the same folder: the next transfer is pending at once and stays so
    // after it left the mempool; one sent after it too.
    stop();
    start();
    EXPECT_EQ(statusOf(first), "Sent") << seen();
    const QString second = send("2.5");
    ASSERT_FALSE(second.isEmpty());
    leaves(second);
    const QString third = send("3.5");
    ASSERT_FALSE(third.isEmpty());
    leaves(third);
    EXPECT_EQ(statusOf(second), "Pending") << seen();
    // The history lists the second, ACCEPTED; never the third.
    list(second, "2.5");
    ASSERT_TRUE(waitFor([&] { return statusOf(second) == "Sent"; }, 20000)) << seen();
    EXPECT_EQ(rows("value").at(rows().indexOf(second)), "2.5");
    module->updateHistory();
    ASSERT_TRUE(waitFor([&] { return !module->isUpdating(); }));
    EXPECT_EQ(statusOf(third), "Pending") << seen();

    // Another restart: each is still listed, as before.
    stop();
    start();
    EXPECT_EQ(statusOf(first), "Sent") << seen();
    EXPECT_EQ(statusOf(second), "Sent") << seen();
    EXPECT_EQ(rows("value").at(rows().indexOf(second)), "2.5");
    EXPECT_EQ(statusOf(third), "Pending") << seen();
    EXPECT_EQ(rows("value").at(rows().indexOf(third)), "3.5");
    // The Pending filter of the screens shows it.
    EXPECT_EQ(shownWithStatus("Pending"), QStringList{third});

    // Listed at last, while still processed: pending; then accepted: sent.
    QJsonObject processing = HistoryTest::nodeTx(third, 1750000000 + listed.size(), "PROCESSING", "3.5");
    processing.remove("data");
    node.setHistory("addrA", QJsonArray{processing} + listed);
    module->updateHistory();
    ASSERT_TRUE(waitFor([&] { return !module->isUpdating() && rows("tx_status").value(rows().indexOf(third)) == "PROCESSING"; }))
        << seen();
    EXPECT_EQ(statusOf(third), "Pending") << seen();
    list(third, "3.5");
    ASSERT_TRUE(waitFor([&] { return statusOf(third) == "Sent"; }, 20000)) << seen();
    for (const QString& hash : {first, second, third})
        EXPECT_EQ(rows().count(hash), 1) << seen();
}

// Transfers the node took into its mempool and then lists neither there nor in its ledger
// ("mempool check" answers "find": false after the grace), sent the way the window sends them
// over a data folder made, closed and made again: each leaves the queue unconfirmed and is
// told; its row reads failed ("Error", with what happened in the queue's words, which the
// screens put in the user's), across a restart. Dismissed, it is gone, also after a restart;
// listed by the history later, the history's entry alone stands, "Sent".
TEST_F(ModuleTxExplorer, ATransferTheNodeDoesNotListIsFailedUntilDismissedOrListed)
{
    node.setMempoolMode(true, "NODEADDR", true, -1);
    hub->setNetworkList({"Dunmoor", "Pravon"});
    setWallets();
    // The queue's grace after a transfer is sent is a span of the one clock: the test steps it.
    zyr_clock_set_stepped(0);
    const std::unique_ptr<void, void (*)(void*)> realClock(this, [](void*) { zyr_clock_set_real(); });
    QJsonArray listed = HistoryTest::nodeHistory("A", 20);
    const auto unconfirmed = [&](const QString& hash) {
        for (const Queue::RemovedOperation& r : queue->removedOperations("addrA"))
            if (r.txHash == hash)
                return r.reason == Queue::RemovalReason::MempoolLeft && !r.confirmed;
        return false;
    };
    const auto checks = [&] { return WalletsFakeNode::commandsStartingWith(node, "mempool check").size(); };
    const auto look = [&] {
        const qsizetype before = checks();
        queue->updateInfoHash();
        ASSERT_TRUE(waitFor([&] { return checks() > before; }));
    };
    // Sent, then forgotten by the node: not found within the grace (still pending), then after it.
    const auto sendForgotten = [&](const char* amount) {
        const QString hash = send(amount);
        EXPECT_FALSE(hash.isEmpty());
        node.setMempoolMode(true, "NODEADDR", true, -1);  // the node's mempool forgets what it kept
        look();
        waitFor([&] { return unconfirmed(hash); }, 300);
        EXPECT_FALSE(unconfirmed(hash)) << "removed within the grace";
        EXPECT_EQ(fieldOf(hash), "Pending") << seen();
        zyr_clock_step_ms((Queue::kNotFoundGrace + 1) * 1000);
        look();
        EXPECT_TRUE(waitFor([&] { return unconfirmed(hash); })) << "never cleared as not found";
        return hash;
    };
    const auto failed = [&](const QString& hash) {
        return fieldOf(hash) == "Error" && fieldOf(hash, "failure") == Queue::kNotListedText;
    };

    stopRun();
    startRun();
    QSignalSpy told(module.get(), &ZyrModuleTxExplorer::operationFailed);
    const QString dismissed = sendForgotten("4.5");
    ASSERT_TRUE(waitFor([&] { return failed(dismissed); })) << seen();
    EXPECT_EQ(fieldOf(dismissed, "value"), "4.5");
    ASSERT_TRUE(waitFor([&] { return module->failedCount() == 1; }));
    ASSERT_EQ(told.count(), 1);
    EXPECT_EQ(told.first().at(0).toMap().value("message").toString(), Queue::kNotListedText);
    EXPECT_TRUE(shownWithStatus("Pending").isEmpty());

    const QString listedLater = sendForgotten("5.5");
    ASSERT_TRUE(waitFor([&] { return failed(listedLater); })) << seen();

    // Made again over the same folder: both still failed.
    stopRun();
    startRun();
    EXPECT_TRUE(failed(dismissed)) << seen();
    EXPECT_TRUE(failed(listedLater)) << seen();
    ASSERT_TRUE(waitFor([&] { return module->failedCount() == 2; }));

    // The user dismisses the first: gone, and after a restart too.
    const QVariantMap row{{"wallet_addr", fieldOf(dismissed, "wallet_addr")},
                          {"queue_hash", fieldOf(dismissed, "queue_hash")}};
    ASSERT_FALSE(row.value("queue_hash").toString().isEmpty());
    EXPECT_TRUE(module->dismissFailure(row));
    ASSERT_TRUE(waitFor([&] { return fieldOf(dismissed) == "0"; })) << seen();
    EXPECT_FALSE(module->dismissFailure(row));

    // The history lists the second ACCEPTED: one row, the history's, "Sent" with what was sent.
    list(listed, listedLater, "5.5");
    ASSERT_TRUE(waitFor([&] { return fieldOf(listedLater) == "Sent"; }, 20000)) << seen();
    EXPECT_EQ(fieldOf(listedLater, "value"), "5.5");
    EXPECT_EQ(fieldOf(listedLater, "failure"), "");
    ASSERT_TRUE(waitFor([&] { return module->failedCount() == 0; }));

    stopRun();
    startRun();
    EXPECT_EQ(fieldOf(dismissed), "0") << seen();
    EXPECT_EQ(fieldOf(listedLater), "Sent") << seen();
    EXPECT_EQ(fieldOf(listedLater, "tx_status"), "ACCEPTED");
    EXPECT_FALSE(rows("status").contains("Error")) << seen();
}

// A refresh of all data (as a node mode switch or a new RPC address brings) empties the
// cache with the wallet and its addresses: the polling gets them again and goes on, though
// the wallet's addresses did not change.
TEST_F(ModuleTxExplorer, PollingGoesOnAfterAFullRefreshClearedTheCache)
{
    setWallets();
    module->cacheManager()->setIntervals(30000, 200);
    emit host->initDone();
    ASSERT_TRUE(waitFor([&] { return !module->isUpdating() && module->cacheManager()->hasCachedData("alpha"); }));
    emit host->sigUpdateData();
    EXPECT_FALSE(module->cacheManager()->hasCachedData("alpha"));
    EXPECT_TRUE(waitFor([&] { return module->cacheManager()->hasCachedData("alpha"); }))
        << "the history was not asked for again";
}

TEST_F(ModuleTxExplorer, LastWalletDeletedEmptiesTheList)
{
    setWallets();
    emit host->initDone();
    ASSERT_TRUE(waitFor([&] { return !module->isUpdating() && module->historyModel()->size() > 0; }));
    hub->getWalletManager()->setWalletsInfo({});
    EXPECT_EQ(module->historyModel()->size(), 0);
    EXPECT_TRUE(module->dataIsLoad());
    EXPECT_FALSE(module->isUpdating());
}

TEST_F(ModuleTxExplorer, RemovalAddsTheNodeAddressAndRelaysTheAnswer)
{
    CaughtTransport transport;
    module->tryRemoveTransactions(
        QVariantMap{{"network", "Dunmoor"}, {"wallet_address", "addrA"}, {"queueHash", "qa1"}});
    const QList<CaughtCommand> sent = transport.named("ZyrRemoveTransactionsQueueCommand");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().params,
              (QVariantMap{{"network", "Dunmoor"}, {"wallet_address", "addrA"}, {"queueHash", "qa1"},
                           {"nodeUrl", ZyrNodeMode::getNodeUrl()}}));

    // The answer reaches QML as a map, not as its text.
    ZyrCommandClient::setTransport([](const QString&, const QVariantMap&, ZyrCommandClient::Session,
                                      std::function<void(const ZyrJsonValue&)> onReplyValue, std::function<void(int, const QString&)>) {
            auto onReply = zyrTextReply(std::move(onReplyValue));
        onReply(QByteArray(R"({"result":"Transaction removed"})"));
    });
    QSignalSpy removed(module.get(), &ZyrModuleTxExplorer::transactionRemoved);
    module->tryRemoveTransactions(QVariantMap{{"wallet_address", "addrA"}, {"queueHash", "qa0"}});
    ASSERT_TRUE(waitFor([&] { return removed.count() == 1; }));
    const QVariant handed = removed.first().at(0);
    EXPECT_EQ(handed.typeId(), QMetaType::QVariantMap);
    EXPECT_EQ(handed.toMap(), (QVariantMap{{"result", "Transaction removed"}}));
}

// A queued transfer the node refused: the module tells the screens with the node's reason,
// and its row stays in the list as failed (status "Error", the reason in "failure") until the
// user dismisses it; the operation behind it goes on as queued.
TEST_F(ModuleTxExplorer, RefusedOperationIsToldAndListedAsFailedUntilDismissed)
{
    queueOp("addrA", "qa0");
    queueOp("addrA", "qa1");
    setWallets();
    emit host->initDone();
    ASSERT_TRUE(waitFor([&] { return !module->isUpdating() && rows("queue_hash").contains("qa1"); }));
    QSignalSpy failed(module.get(), &ZyrModuleTxExplorer::operationFailed);
    const Queue::QueuedOperation head = queue->operations("addrA").first();
    queue->createTransactionRespond(
        ZyrJsonDocument::fromJson(std::string(R"({"error":{"message":"Not enough funds for the fee"},)"
                                              R"("result":{"success":false}})"))
            .root(),
        head);
    ASSERT_EQ(failed.count(), 1);
    const QVariantMap told = failed.first().at(0).toMap();
    EXPECT_EQ(told.value("message").toString(), "Not enough funds for the fee");
    EXPECT_EQ(told.value("walletName").toString(), "alpha");
    EXPECT_EQ(told.value("queueHash").toString(), "qa0");
    EXPECT_EQ(told.value("reason").toString(), "creation_failed");

    const int at = int(rows("queue_hash").indexOf("qa0"));
    ASSERT_GE(at, 0) << rows("queue_hash").join(",").toStdString();
    EXPECT_EQ(rows("status").at(at), "Error");
    EXPECT_EQ(rows("failure").at(at), "Not enough funds for the fee");
    EXPECT_EQ(rows("value").at(at), "2.0");
    EXPECT_EQ(rows("status").at(rows("queue_hash").indexOf("qa1")), "Queued");

    EXPECT_FALSE(module->dismissFailure(QVariantMap{{"wallet_addr", "addrA"}, {"queue_hash", "qa1"}}))
        << "a queued operation is no failure";
    EXPECT_TRUE(module->dismissFailure(QVariantMap{{"wallet_addr", "addrA"}, {"queue_hash", "qa0"}}));
    EXPECT_FALSE(rows("queue_hash").contains("qa0"));
    EXPECT_TRUE(rows("queue_hash").contains("qa1"));
}

// The shell's modules controller as the module reads it: whether the node works.
class WorkingHost : public HistoryHost {
    Q_OBJECT
    Q_PROPERTY(bool isNodeWorking READ isNodeWorking NOTIFY nodeWorkingChanged)
public:
    using HistoryHost::HistoryHost;
    bool isNodeWorking() const { return m_working; }
    void setWorking(bool working)
    {
        m_working = working;
        emit nodeWorkingChanged();
    }
signals:
    void nodeWorkingChanged();

private:
    bool m_working = true;
};

// A failure the user was told of stays listed until dismissed: while the node answers
// nothing (every request dropped) and the wallet list empties and comes back from the cache,
// after the node answers again and the history is read anew, and after a restart of the
// wallet with the node still gone, for a wallet with no history cached.
TEST_F(ModuleTxExplorer, FailureNotDismissedSurvivesNodeLossAndARestart)
{
    node.setHistory("addrA", QJsonArray{});
    node.setHistory("addrB", QJsonArray{});
    auto working = std::make_unique<WorkingHost>(services.get());
    module = std::make_unique<ZyrModuleTxExplorer>(working.get());
    queueOp("addrA", "qa0");
    setWallets();
    emit working->initDone();
    ASSERT_TRUE(waitFor([&] { return !module->isUpdating() && rows("queue_hash").contains("qa0"); }));
    queue->createTransactionRespond(
        ZyrJsonDocument::fromJson(std::string(R"({"error":{"message":"Not enough funds for the fee"}})")).root(),
        queue->operations("addrA").first());
    const auto failedShown = [&] {
        const qsizetype at = rows("queue_hash").indexOf("qa0");
        return at >= 0 && rows("status").at(at) == QLatin1String("Error");
    };
    ASSERT_TRUE(failedShown()) << rows("status").join(",").toStdString();

    node.setSwitch("*", "drop");
    working->setWorking(false);
    EXPECT_TRUE(failedShown()) << "node lost";
    EXPECT_FALSE(module->isUpdating());
    hub->getWalletManager()->setWalletsInfo({});  // the live list empties, the cached one follows
    setWallets();
    EXPECT_TRUE(failedShown()) << "the wallet list back from the cache";
    EXPECT_EQ(modelHistory()->rowCount(), 1) << "and in the last actions";

    node.setSwitch("*", "off");
    const qsizetype asked = WalletsFakeNode::commandsStartingWith(node, "tx_history").size();
    working->setWorking(true);
    ASSERT_TRUE(waitFor([&] {
        return !module->isUpdating() && WalletsFakeNode::commandsStartingWith(node, "tx_history").size() > asked;
    }));
    QTest::qWait(100);  // the history's answers folded in
    EXPECT_TRUE(failedShown()) << "the node answers again";

    // A restart of the wallet, the node still gone.
    node.setSwitch("*", "drop");
    module.reset();
    Queue::deleteTransactionController();
    queue = Queue::getTransactionController();
    queue->setCommandRunner(std::make_unique<HistoryTest::IdleRunner>());
    queue->setClock([] { return qint64(1750000000 + 30 * 86400); });  // a month later
    queue->setPathToSaves(dir.path(), false);
    working->setWorking(false);
    module = std::make_unique<ZyrModuleTxExplorer>(working.get());
    emit working->initDone();
    hub->getWalletManager()->setWalletsInfo({});
    setWallets();
    EXPECT_TRUE(failedShown()) << "after a restart: " << rows("queue_hash").join(",").toStdString();
    EXPECT_TRUE(module->dismissFailure(QVariantMap{{"wallet_addr", "addrA"}, {"queue_hash", "qa0"}}));
    EXPECT_FALSE(rows("queue_hash").contains("qa0"));
    node.setSwitch("*", "off");
    module.reset();  // before its host
}

// Many failed entries are dismissed at once, across the wallet's networks, with one save each.
TEST_F(ModuleTxExplorer, AllFailedEntriesAreDismissedAtOnce)
{
    for (int i = 0; i < 30; ++i)
        queueOp("addrA", "qa" + std::to_string(i));
    queueOp("addrB", "qb0");
    setWallets();
    emit host->initDone();
    ASSERT_TRUE(waitFor([&] { return !module->isUpdating() && rows("queue_hash").contains("qb0"); }));
    const ZyrJsonValue refused =
        ZyrJsonDocument::fromJson(std::string(R"({"error":{"message":"Not enough funds for the fee"}})")).root();
    for (const char* address : {"addrA", "addrB"})
        while (!queue->operations(address).isEmpty())
            queue->createTransactionRespond(refused, queue->operations(address).first());
    ASSERT_TRUE(waitFor([&] { return module->failedCount() == 31; })) << module->failedCount();
    EXPECT_EQ(module->dismissAllFailures(), 31);
    ASSERT_TRUE(waitFor([&] { return module->failedCount() == 0; }));
    EXPECT_TRUE(queue->getFailedInfo("addrA").isEmpty());
    EXPECT_TRUE(queue->getFailedInfo("addrB").isEmpty());
    EXPECT_EQ(module->dismissAllFailures(), 0);
}

// The rows one removal from the queue changes, at two queue sizes in the same run: the
// removed operation's row alone (a failure's row put in its place), never a reset of the
// list, and the rows then are what a rebuild would show.
TEST_F(ModuleTxExplorer, ARemovalChangesItsRowAloneAtAnyQueueSize)
{
    struct Work {
        int resets = 0, removed = 0, inserted = 0;
    };
    const auto run = [&](int queued) {
        queue->setPathToSaves(QString(), true);  // the files are not what this counts
        for (int i = 0; i < queued; ++i)
            queueOp("addrA", "n" + std::to_string(queued) + "_" + std::to_string(i));
        if (module->historyModel()->size() == 0) {
            setWallets();
            emit host->initDone();
        } else {
            module->updateModel("alpha");
        }
        const QString first = QStringLiteral("n%1_0").arg(queued);
        EXPECT_TRUE(waitFor([&] { return !module->isUpdating() && rows("queue_hash").contains(first); }));
        // The operations of the earlier round go first (a rebuild).
        while (queue->operations("addrA").size() > queued)
            queue->clearCurrentOperation("addrA", Queue::RemovalReason::ManualRequest);
        module->updateModel("alpha");
        ZyrTxHistoryModel* model = module->historyModel();
        Work work;
        QObject::connect(model, &QAbstractItemModel::modelReset, model, [&] { ++work.resets; });
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, model,
                         [&](const QModelIndex&, int a, int b) { work.removed += b - a + 1; });
        QObject::connect(model, &QAbstractItemModel::rowsInserted, model,
                         [&](const QModelIndex&, int a, int b) { work.inserted += b - a + 1; });
        queue->clearCurrentOperation("addrA", Queue::RemovalReason::ManualRequest);
        queue->clearCurrentOperation("addrA", Queue::RemovalReason::CreationFailed);
        queue->clearCurrentOperation("addrA", Queue::RemovalReason::ManualRequest);
        QObject::disconnect(model, nullptr, model, nullptr);
        // In the list's order, and the rows a rebuild shows (rows of one time may stand in
        // either order).
        for (int r = 1; r < model->size(); ++r)
            EXPECT_FALSE(ZyrModuleTxExplorer::rowBefore(model->at(r), model->at(r - 1))) << r;
        QStringList folded = rows("queue_hash") + rows("status");
        module->updateModel("alpha");
        QStringList rebuilt = rows("queue_hash") + rows("status");
        folded.sort();
        rebuilt.sort();
        EXPECT_EQ(folded, rebuilt) << "as a rebuild shows them";
        return work;
    };
    const Work small = run(10);
    const Work large = run(400);
    for (const Work& w : {small, large}) {
        EXPECT_EQ(w.resets, 0);
        EXPECT_EQ(w.removed, 3) << "the three removed operations' rows";
        EXPECT_EQ(w.inserted, 1) << "the failed one's row, in its place";
    }
}

// Rows of one second stand in one order whatever order they came in, so a rebuild and a
// fold show the same list and a row's verdict never makes its neighbours swap places.
TEST(TxHistoryOrder, RowsOfOneSecondStandInOneOrderWhateverTheirArrival)
{
    ZyrTxHistoryList rows;
    for (int i = 0; i < 40; ++i) {
        ZyrTxHistoryItem row;
        row.date_to_secs = i < 30 ? 1000 : 1000 - i;  // thirty of one second, ten older
        row.status = i % 3 == 0 ? QStringLiteral("Error") : QStringLiteral("Sent");
        row.tx_hash = QStringLiteral("0x%1").arg(i * 7919 % 97, 4, 16, QLatin1Char('0'));
        if (i % 3 == 0)
            row.queue_hash = QStringLiteral("q%1").arg(i);
        rows.append(row);
    }
    const auto keys = [](const ZyrTxHistoryList& list) {
        QStringList out;
        for (const ZyrTxHistoryItem& row : list)
            out << row.tx_hash + row.queue_hash;
        return out;
    };
    ZyrTxHistoryList forward = rows, backward(rows.crbegin(), rows.crend());
    ZyrModuleTxExplorer::sortRows(forward);
    ZyrModuleTxExplorer::sortRows(backward);
    EXPECT_EQ(keys(forward), keys(backward));
    for (int r = 1; r < forward.size(); ++r)
        EXPECT_GE(forward.at(r - 1).date_to_secs, forward.at(r).date_to_secs) << r;
}

TEST_F(ModuleTxExplorer, ExplorerLinksOnlyForHexHashes)
{
    const QString base = ZyrModuleTxExplorer::kDefaultExplorerUrl;
    EXPECT_EQ(module->explorerUrl("0xAB12", "Dunmoor"), base + "/datum-details/0xAB12?net=Dunmoor");
    EXPECT_EQ(module->explorerUrl("ab12", "net one&x=1"), base + "/datum-details/ab12?net=net%20one%26x%3D1");
    EXPECT_EQ(module->explorerUrl("0xAB/../x", "Dunmoor"), "");
    EXPECT_EQ(module->explorerUrl("UNKNOWN", "Dunmoor"), "");
    EXPECT_EQ(module->explorerUrl("0xAB", ""), "");
}

}  // namespace

namespace {

// The oldest entry of a long history in one step: the older pages follow one another, each
// asked for once and past the records held, until the history is whole; nothing is asked
// again once it is.
TEST_F(ModuleTxExplorer, GoToOldestLoadsEveryOlderPageOnce)
{
    node.setHistory("addrA", HistoryTest::nodeHistory("A", 230));
    setWallets();
    emit host->initDone();
    ASSERT_TRUE(waitFor([&] { return !module->isUpdating() && module->historyModel()->size() == 18; }))
        << rows().join(",").toStdString();
    ASSERT_TRUE(module->hasMoreData());
    QSignalSpy reached(module.get(), &ZyrModuleTxExplorer::oldestReached);
    module->goToOldest();
    EXPECT_TRUE(module->goingToOldest());
    ASSERT_TRUE(waitFor([&] { return reached.count() == 1; }, 20000)) << module->historyModel()->size();
    EXPECT_TRUE(reached.first().at(0).toBool());
    EXPECT_FALSE(module->goingToOldest());
    EXPECT_FALSE(module->hasMoreData());
    EXPECT_EQ(module->historyModel()->size(), 233);
    EXPECT_EQ(WalletsFakeNode::commandsStartingWith(node, "tx_history -net Dunmoor -addr addrA -limit 50"),
              (QStringList{"tx_history -net Dunmoor -addr addrA -limit 50 -offset 0",
                           "tx_history -net Dunmoor -addr addrA -limit 50 -offset 50",
                           "tx_history -net Dunmoor -addr addrA -limit 50 -offset 100",
                           "tx_history -net Dunmoor -addr addrA -limit 50 -offset 150",
                           "tx_history -net Dunmoor -addr addrA -limit 50 -offset 200"}));
    module->goToOldest();  // already whole: at once, nothing asked
    EXPECT_EQ(reached.count(), 2);
    EXPECT_EQ(WalletsFakeNode::commandsStartingWith(node, "tx_history -net Dunmoor -addr addrA -limit 50").size(), 5);
}

}  // namespace

#include "module_tx_explorer_test.moc"
