// The DEX orders worker: digest skip and its reset, the background all-orders parse and the
// drop of a stale one, side filters, the merged my-orders view with pending entries, the
// order-history view and the clears; every model under QAbstractItemModelTester.
#include "tests/support/zyr_test_paths.h"
#include "app/ui/srv_dex/zyr_srv_dex_orders_worker.h"
#include "app/ui/srv_dex/zyr_srv_dex_reply_reader.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>

#include <memory>
#include <vector>

namespace {

QJsonObject s_order(const QString& root, const QString& side, qint64 ts)
{
    return QJsonObject{{"root", root}, {"tail", root}, {"side", side}, {"price", "0.5"}, {"value_sell", "10.0"},
                       {"locked_initial", "10.0"}, {"filled_pct", 0}, {"seller", "Rj7seller"}, {"ts", ts}};
}

QByteArray s_orders(const QJsonArray& orders)
{
    return QJsonDocument(QJsonObject{{"result", QJsonObject{{"orders", orders}}}}).toJson(QJsonDocument::Compact);
}

QByteArray s_threeAsksTwoBids()
{
    return s_orders({s_order("0xA1", "ask", 1700000001), s_order("0xA2", "ASK", 1700000002),
                     s_order("0xA3", "ask", 1700000003), s_order("0xB1", "bid", 1700000004),
                     s_order("0xB2", "bid", 1700000005)});
}

// Lets a queued all-orders parse finish and its result reach the worker.
void s_settle()
{
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

ZyrPendingOrderInfo s_pending(const QString& hash, const QString& tab, const QString& status, bool mempool)
{
    ZyrPendingOrderInfo info;
    info.orderHash = hash;
    info.targetTab = tab;
    info.status = status;
    info.queueHash = QStringLiteral("0xQ") + hash;
    info.isFromMempool = mempool;
    return info;
}

ZyrPendingOrderInfo s_trade(const QString& sell, const QString& buy, const QString& side = {},
                            const QString& unit = {}, const QString& amount = "10.0", const QString& rate = "0.5")
{
    ZyrPendingOrderInfo info;
    info.queueHash = QStringLiteral("0xQ") + sell + buy + side + unit + rate;
    info.status = QStringLiteral("creating");
    info.targetTab = QStringLiteral("active");
    info.tokenSell = sell;
    info.tokenBuy = buy;
    info.side = side;
    info.unit = unit;
    info.amount = amount;
    info.rate = rate;
    info.timestamp = 1700000000;
    return info;
}

class SrvDexOrdersWorkerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        worker.setCurrentPair("ZORB", "USDC", "Dunmoor");
        for (QAbstractItemModel* model :
             std::initializer_list<QAbstractItemModel*>{worker.allOrdersModel(), worker.myOrdersModel(),
                                                        worker.historyModel(), worker.orderHistoryModel(),
                                                        worker.tradeHistoryModel(), worker.migrationOrdersModel()})
            testers.push_back(std::make_unique<QAbstractItemModelTester>(
                model, QAbstractItemModelTester::FailureReportingMode::Warning));
    }

    ZyrSrvDexOrdersWorker worker;
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

TEST_F(SrvDexOrdersWorkerTest, SameAllOrdersBytesAreSkippedUntilTheCacheIsInvalidated)
{
    QSignalSpy updated(&worker, &ZyrSrvDexOrdersWorker::allOrdersUpdated);
    const QByteArray reply = s_threeAsksTwoBids();
    worker.updateAllOrders(reply);
    s_settle();
    EXPECT_EQ(updated.size(), 1);
    EXPECT_EQ(worker.allOrdersCount(), 5);

    worker.updateAllOrders(reply);
    s_settle();
    EXPECT_EQ(updated.size(), 1);

    worker.invalidateAllOrdersCache();
    worker.updateAllOrders(reply);
    s_settle();
    EXPECT_EQ(updated.size(), 2);
}

TEST_F(SrvDexOrdersWorkerTest, FakeNodeOrdersReply)
{
    QFile orders(QString::fromStdString(zyr_test::fakenode_dir() + "/fixtures/srv_dex_orders.json"));
    ASSERT_TRUE(orders.open(QIODevice::ReadOnly));
    worker.updateAllOrders(orders.readAll());
    s_settle();
    EXPECT_EQ(worker.asksCount(), 1);
    EXPECT_EQ(worker.bidsCount(), 1);
    ASSERT_EQ(worker.allOrdersCount(), 2);
    EXPECT_EQ(worker.allOrdersModel()->at(0).side, "ask"); // newest first
}

TEST_F(SrvDexOrdersWorkerTest, UnreadableReplyIsNotRememberedAsAccepted)
{
    QSignalSpy all(&worker, &ZyrSrvDexOrdersWorker::allOrdersUpdated);
    QSignalSpy history(&worker, &ZyrSrvDexOrdersWorker::historyUpdated);
    const QByteArray broken("{\"result\": [");
    worker.updateAllOrders(broken);
    s_settle();
    worker.updateAllOrders(broken);
    s_settle();
    EXPECT_EQ(all.size(), 2);
    worker.updateHistory(broken);
    worker.updateHistory(broken);
    EXPECT_EQ(history.size(), 2);
}

TEST_F(SrvDexOrdersWorkerTest, CountsAndSideFilters)
{
    worker.setSideFilter("buy");
    worker.updateAllOrders(s_threeAsksTwoBids());
    s_settle();
    EXPECT_EQ(worker.asksCount(), 3);
    EXPECT_EQ(worker.bidsCount(), 2);
    EXPECT_EQ(worker.allOrdersCount(), 2);

    QSignalSpy filterChanged(&worker, &ZyrSrvDexOrdersWorker::sideFilterChanged);
    worker.setSideFilter("Sell");
    EXPECT_EQ(worker.sideFilter(), "Sell");
    EXPECT_EQ(worker.allOrdersCount(), 3);
    worker.setSideFilter("sell");
    EXPECT_EQ(filterChanged.size(), 2);
    worker.setSideFilter("sell");
    EXPECT_EQ(filterChanged.size(), 2);
    worker.setSideFilter("other");
    EXPECT_EQ(worker.allOrdersCount(), 5);

    EXPECT_EQ(worker.getOrder("0xB1").value("hash").toString(), "0xB1");
    EXPECT_TRUE(worker.getOrder("0xNONE").isEmpty());
}

TEST_F(SrvDexOrdersWorkerTest, PairChangeEmptiesListsButPendingAndMigration)
{
    worker.updateAllOrders(s_threeAsksTwoBids());
    s_settle();
    worker.updateMyOrders(s_orders({s_order("0xM1", "ask", 1700000001)}));
    worker.updatePendingOrders({s_pending("0xP1", "active", "creating", false)});
    ASSERT_EQ(worker.myOrdersCount(), 2);

    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (auto signal : {&ZyrSrvDexOrdersWorker::allOrdersUpdated, &ZyrSrvDexOrdersWorker::myOrdersUpdated,
                        &ZyrSrvDexOrdersWorker::historyUpdated, &ZyrSrvDexOrdersWorker::orderHistoryUpdated,
                        &ZyrSrvDexOrdersWorker::tradeHistoryUpdated, &ZyrSrvDexOrdersWorker::migrationOrdersUpdated})
        spies.push_back(std::make_unique<QSignalSpy>(&worker, signal));

    worker.setCurrentPair("ZORB", "USDC", "Dunmoor");
    for (const auto& spy : spies)
        EXPECT_EQ(spy->size(), 0);

    worker.setCurrentPair("ZORB", "USDC", "Pravon-test");
    for (const auto& spy : spies)
        EXPECT_EQ(spy->size(), 1);
    EXPECT_EQ(worker.allOrdersCount(), 0);
    EXPECT_EQ(worker.myOrdersCount(), 0);
    EXPECT_EQ(worker.asksCount(), 0);
    EXPECT_EQ(worker.pendingOrders().size(), 1);
}

TEST_F(SrvDexOrdersWorkerTest, ParseStartedForAnotherPairIsDropped)
{
    QSemaphore started;
    QSemaphore release;
    worker.setParseGate([&]() {
        started.release();
        release.acquire();
    });
    QSignalSpy updated(&worker, &ZyrSrvDexOrdersWorker::allOrdersUpdated);
    worker.updateAllOrders(s_threeAsksTwoBids());
    started.acquire();
    worker.setCurrentPair("KELT", "ZORB", "Dunmoor");
    const qsizetype afterClear = updated.size();
    release.release();
    s_settle();
    EXPECT_EQ(updated.size(), afterClear);
    EXPECT_EQ(worker.allOrdersCount(), 0);
    EXPECT_EQ(worker.asksCount(), 0);

    // A reply for the new pair still applies.
    worker.setParseGate({});
    worker.updateAllOrders(s_orders({s_order("0xK1", "bid", 1700000001)}));
    s_settle();
    EXPECT_EQ(worker.allOrdersCount(), 1);
    EXPECT_EQ(worker.allOrdersModel()->at(0).baseToken, "KELT");
}

TEST_F(SrvDexOrdersWorkerTest, PendingEntriesInTheMyOrdersView)
{
    worker.updateMyOrders(s_orders({s_order("0xX", "ask", 1700000001)}));

    worker.updatePendingOrders({s_pending("0xX", "active", "creating", true)});
    ASSERT_EQ(worker.myOrdersCount(), 1);
    EXPECT_FALSE(worker.myOrdersModel()->at(0).isPending);

    worker.updatePendingOrders({s_pending("0xX", "active", "creating", false)});
    ASSERT_EQ(worker.myOrdersCount(), 1);
    EXPECT_TRUE(worker.myOrdersModel()->at(0).isPending);
    EXPECT_EQ(worker.myOrdersModel()->at(0).pendingStatus, "creating");
    EXPECT_EQ(worker.myOrdersModel()->at(0).queueHash, "0xQ0xX");

    worker.updatePendingOrders({s_pending("0xNEW", "both", "migrating (queued)", false),
                                s_pending("0xGONE", "active", "removing", false)});
    ASSERT_EQ(worker.myOrdersCount(), 2);
    EXPECT_EQ(worker.myOrdersModel()->at(0).hash, "0xNEW");
    EXPECT_EQ(worker.myOrdersModel()->at(0).pendingStatus, "creating (queued)");
    EXPECT_EQ(worker.myOrdersModel()->at(1).hash, "0xX");
    EXPECT_FALSE(worker.myOrdersModel()->at(1).isPending);

    // Without a side a pending row hides under "buy" and "sell".
    worker.setSideFilter("sell");
    ASSERT_EQ(worker.myOrdersCount(), 1);
    EXPECT_EQ(worker.myOrdersModel()->at(0).hash, "0xX");
    EXPECT_EQ(worker.getOrder("0xX").value("hash").toString(), "0xX");
}

TEST_F(SrvDexOrdersWorkerTest, SummaryOfAnOpenOrderIsNotHistoryAndWalletClearKeepsMarketLists)
{
    worker.updateAllOrders(s_threeAsksTwoBids());
    s_settle();
    worker.updateHistory(s_orders({s_order("0xH1", "ask", 1700000001)}));
    worker.updateMyOrders(s_orders({s_order("0xOPEN", "ask", 1700000001)}));
    const auto summary = [](const QString& root, qint64 ts) {
        return QJsonObject{{"order_root", root}, {"side", "ask"}, {"rate", "0.5"}, {"ts_last", ts},
                           {"ts_created", ts}, {"state", "closed"}};
    };
    worker.updateSellerSummary(QJsonDocument(QJsonObject{{"result", QJsonObject{{"summary", QJsonArray{
        summary("0xOPEN", 1700000001), summary("0xDONE", 1700000002)}}}}}).toJson());
    ASSERT_EQ(worker.orderHistoryCount(), 1);
    EXPECT_EQ(worker.orderHistoryModel()->at(0).orderRoot, "0xDONE");

    worker.clearWalletData();
    EXPECT_EQ(worker.allOrdersCount(), 5);
    EXPECT_EQ(worker.historyCount(), 1);
    EXPECT_EQ(worker.myOrdersCount(), 0);
    EXPECT_EQ(worker.orderHistoryCount(), 0);
    // The same my-orders bytes after a wallet reset show again.
    worker.updateMyOrders(s_orders({s_order("0xOPEN", "ask", 1700000001)}));
    EXPECT_EQ(worker.myOrdersCount(), 1);
}

TEST_F(SrvDexOrdersWorkerTest, PendingEntriesOfThePairWithDerivedAmounts)
{
    worker.updatePendingOrders({s_trade("ZORB", "USDC"), s_trade("USDC", "ZORB"), s_trade("ZORB", "KELT"),
                                s_trade("ZORB", "")});
    const QList<ZyrSrvDexOrderItem>& entries = worker.pendingOrders();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].side, "ask");
    EXPECT_EQ(entries[0].baseToken, "ZORB");
    EXPECT_EQ(entries[0].pair, "ZORB/USDC");
    EXPECT_EQ(entries[1].side, "bid");
    EXPECT_EQ(entries[1].baseToken, "ZORB");
    EXPECT_EQ(entries[1].quoteToken, "USDC");
    EXPECT_EQ(entries[2].pair, "");
    EXPECT_EQ(entries[0].hash, entries[0].queueHash); // no order or transaction hash
    EXPECT_TRUE(entries[0].isPending);
    EXPECT_EQ(entries[0].network, "active");
    EXPECT_FALSE(entries[0].date.isEmpty());

    struct Case {
        const char* unit;
        const char* rate;
        const char* amount;
        const char* valueSell;
    };
    const Case cases[] = {
        {"buy", "0.5", "10.0", "5.0"},  {"BUY", "0.5", "10.0", "5.0"}, {"sell", "0.5", "20.0", "10.0"},
        {"buy", "0", "10.0", ""},       {"sell", "0.0", "", "10.0"},   {"sell", "abc", "", "10.0"},
        {"buy", "", "10.0", ""},
    };
    for (const Case& c : cases) {
        worker.updatePendingOrders({s_trade("USDC", "ZORB", "bid", c.unit, "10.0", c.rate)});
        ASSERT_EQ(worker.pendingOrders().size(), 1);
        EXPECT_EQ(worker.pendingOrders()[0].amount, c.amount) << c.unit << " " << c.rate;
        EXPECT_EQ(worker.pendingOrders()[0].valueSell, c.valueSell) << c.unit << " " << c.rate;
    }
}

TEST_F(SrvDexOrdersWorkerTest, MempoolAndMigrationPendingEntries)
{
    ZyrPendingOrderInfo mempool = s_trade("ZORB", "USDC", "ask", "sell");
    mempool.isFromMempool = true;
    mempool.orderHash = "0xMEM";
    worker.updatePendingOrders({mempool});
    ASSERT_EQ(worker.myOrdersCount(), 1);
    EXPECT_EQ(worker.pendingOrders()[0].side, "");
    EXPECT_EQ(worker.pendingOrders()[0].price, "");
    worker.setSideFilter("buy");
    EXPECT_EQ(worker.myOrdersCount(), 0);
    worker.setSideFilter("sell");
    EXPECT_EQ(worker.myOrdersCount(), 0);
    worker.setSideFilter("both");

    const auto migration = [](const QString& hash, qint64 ts) {
        return QJsonObject{{"order_hash", hash}, {"created_unix", ts}, {"network", "Dunmoor"}};
    };
    worker.updateMigrationOrders(QJsonDocument(QJsonObject{{"result", QJsonObject{{"ORDERS", QJsonArray{
        migration("0xOLD1", 1700000001), migration("0xOLD2", 1700000002)}}}}}).toJson());
    ASSERT_EQ(worker.migrationOrdersCount(), 2);

    worker.updatePendingOrders({s_pending("0xOLD1", "migration", "migrating", false)});
    EXPECT_EQ(worker.myOrdersCount(), 0);
    const ZyrSrvXchangeOrderModel* model = worker.migrationOrdersModel();
    const int row = model->at(0).hash == "0xOLD1" ? 0 : 1;
    EXPECT_TRUE(model->at(row).isPending);
    EXPECT_EQ(model->at(row).pendingStatus, "migrating");
    EXPECT_FALSE(model->at(1 - row).isPending);

    worker.updatePendingOrders({});
    EXPECT_TRUE(worker.pendingOrders().isEmpty());
    EXPECT_FALSE(model->at(row).isPending);
    EXPECT_EQ(model->at(row).queueHash, "");
}

TEST(SrvDexPendingOrderInfoTest, CopyEqualsSourceAndDefaultIsEmpty)
{
    ZyrPendingOrderInfo info = s_trade("ZORB", "USDC", "ask", "sell");
    info.isFromMempool = true;
    const ZyrPendingOrderInfo copy = info;
    EXPECT_EQ(copy, info);
    const ZyrPendingOrderInfo empty;
    EXPECT_TRUE(empty.orderHash.isEmpty() && empty.status.isEmpty() && empty.targetTab.isEmpty());
    EXPECT_EQ(empty.timestamp, 0);
    EXPECT_FALSE(empty.isFromMempool);
    EXPECT_FALSE(empty == info);
}

} // namespace

// The all-orders reply (a pair's whole book) may exceed the general 16 MiB reply limit; the
// other replies may not, and the all-orders reply has its own, larger limit.
TEST_F(SrvDexOrdersWorkerTest, AllOrdersReplyHasItsOwnSizeLimit)
{
    auto padded = [](qsizetype bytes) {
        QByteArray reply = s_orders({s_order("0xA1", "ask", 1700000001), s_order("0xB1", "bid", 1700000002)});
        reply.chop(1);  // the closing brace goes after the padding (white space between tokens)
        reply.append(QByteArray(bytes - reply.size() - 1, ' '));
        reply.append('}');
        return reply;
    };
    const QByteArray over16 = padded(ZyrSrvDexReplyReader::kMaxReplyBytes + 1024);
    ASSERT_GT(over16.size(), ZyrSrvDexReplyReader::kMaxReplyBytes);

    worker.updateAllOrders(over16);
    s_settle();
    EXPECT_EQ(worker.allOrdersCount(), 2);
    worker.updateHistory(over16);
    EXPECT_EQ(worker.historyCount(), 0);

    QByteArray over64 = padded(ZyrSrvDexReplyReader::kMaxAllOrdersReplyBytes + 1);
    worker.updateAllOrders(over64);
    over64 = QByteArray();
    s_settle();
    EXPECT_EQ(worker.allOrdersCount(), 0);
}
