// The DEX trading module against the fake node: every request runs its DEX command on the node
// at once (the node records the command line), and its answer waits until the test hands the
// answers back, in order, as the dispatcher would on a later turn of the event loop. Timers
// tick and single shots fire on the test's word, on a fixed clock.
#include "tests/support/zyr_test_paths.h"
#include "tests/app/command_answer.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/srv_dex/zyr_candle_engine.h"
#include "app/ui/srv_dex/zyr_srv_dex_chart_worker.h"
#include "app/ui/srv_dex/zyr_dex_chart_bridge.h"
#include "app/ui/srv_dex/zyr_module_srv_dex.h"
#include "app/ui/srv_dex/zyr_srv_dex_orders_worker.h"
#include "app/ui/srv_dex/zyr_srv_dex_pairs_worker.h"
#include "app/ui/srv_dex/zyr_srv_dex_replies.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "tests/app/commands/network/network_test_util.h"
#include "tests/app/ui/srv_dex/srv_dex_queue_util.h"
#include "tests/app/ui/srv_dex/srv_dex_test_host.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <memory>

namespace {

using Lines = std::vector<std::string>;

const qint64 kNow = 1'797'500'000;  // 17 Dec 2026, after the trades of the fixture

QString s_fixture(const char* name)
{
    QFile file(QString::fromStdString(zyr_test::fakenode_dir() + "/fixtures/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void s_tick(const QTimer* timer)
{
    QMetaObject::invokeMethod(const_cast<QTimer*>(timer), "timeout");
}

class ModuleSrvDexOnNode : public ZyrFakeNodeSuite {
protected:
    struct Held {
        QString command;
        QVariant answer;
        std::function<void(const QVariant&)> reply;
        std::function<void(int, const QString&)> refuse;
    };

    void SetUp() override
    {
        s_node->clear();
        ZyrCommandClient::setTransport([this](const QString& c, const QVariantMap& p, ZyrCommandClient::Session,
                                              std::function<void(const ZyrJsonValue&)> replyValue,
                                              std::function<void(int, const QString&)> refuse) {
            auto reply = zyrTextReply(std::move(replyValue));
            const std::string params =
                QJsonDocument(QJsonObject::fromVariantMap(p)).toJson(QJsonDocument::Compact).toStdString();
            const std::string answer = NetworkCommandTest::run(c.toStdString(), params, s_node->url());
            commands << c;
            held.push_back({c, QVariant(QByteArray::fromStdString(answer)), std::move(reply), std::move(refuse)});
        });
        module = std::make_unique<ZyrModuleSrvDex>(&host);
        now = kNow;
        module->setClock([] { return now; });
        module->setScheduler(shots.scheduler());
        module->candleEngine()->setClock([] { return now; });
    }
    void TearDown() override
    {
        module.reset();
        ZyrCommandClient::setTransport({});
        for (const QString& key : fixtures)
            s_node->removeFixture(key);
    }
    void setFixture(const QString& key, const QString& raw)
    {
        s_node->setRawFixture(key, raw);
        fixtures << key;
    }
    // Hands back every held answer, and those of the requests they lead to, in order.
    void pump()
    {
        while (!held.empty()) {
            Held h = std::move(held.front());
            held.pop_front();
            h.reply(h.answer);
        }
    }
    // Hands back only the answers held now, not those of the requests they lead to.
    void pumpBatch()
    {
        for (size_t n = held.size(); n > 0 && !held.empty(); --n) {
            Held h = std::move(held.front());
            held.pop_front();
            h.reply(h.answer);
        }
    }
    // The command lines the node received since the last mark().
    Lines fresh() const
    {
        const Lines all = NetworkCommandTest::lines(*s_node);
        return Lines(all.begin() + std::min(all.size(), m_mark), all.end());
    }
    void mark()
    {
        m_mark = NetworkCommandTest::lines(*s_node).size();
        commands.clear();
    }
    // The network Dunmoor and its first pair ZORB/QAV, as the pairs reply makes it current.
    void selectPair()
    {
        module->setNetworkFilter("Dunmoor");
        pump();
        ASSERT_EQ(module->displayText(), "ZORB/QAV");
        mark();
    }

    SrvDexTestHost host;
    SrvDexShots shots;
    std::unique_ptr<ZyrModuleSrvDex> module;
    std::deque<Held> held;
    QStringList commands;
    QStringList fixtures;
    static inline qint64 now = kNow;

private:
    size_t m_mark = 0;
};

const std::string kBook = "srv_dex orderbook -net Dunmoor -pair ZORB/QAV -depth 30";
const std::string kAllOrders = "srv_dex orders -net Dunmoor -pair ZORB/QAV";
const std::string kStats = "srv_dex history -net Dunmoor -view stats -type market -pair ZORB/QAV";
const std::string kSpread = "srv_dex spread -net Dunmoor -pair ZORB/QAV";
const std::string kSummary = "srv_dex history -net Dunmoor -pair ZORB/QAV -view summary -seller addrW -limit 1000";
const std::string kWalletTrades = "srv_dex history -net Dunmoor -pair ZORB/QAV -view events -buyer addrW -limit 1000";

std::string s_trades(const QString& from = QString())
{
    std::string line = "srv_dex history -net Dunmoor -pair ZORB/QAV -view events -type market";
    return from.isEmpty() ? line : line + " -from " + from.toStdString();
}

std::string s_ohlc(qint64 from, qint64 to, qint64 bucket)
{
    return "srv_dex history -net Dunmoor -pair ZORB/QAV -view ohlc -from " + std::to_string(from) + " -to "
           + std::to_string(to) + " -bucket " + std::to_string(bucket);
}

// --- activation and polling ----------------------------------------------------------------------

TEST_F(ModuleSrvDexOnNode, NothingBeforeActivationThenRefreshAndTheFourTimers)
{
    EXPECT_TRUE(commands.isEmpty());
    EXPECT_TRUE(fresh().empty());
    for (const QTimer* t : {module->pairsTimer(), module->orderBookTimer(), module->ohlcTimer(), module->statsTimer()})
        EXPECT_FALSE(t->isActive());

    selectPair();
    module->requestOrderHistory("addrW");
    pump();
    mark();
    module->setStatusProcessing(true);
    pump();
    // The refresh: pairs, then the pair's queries; TVL (no token) and status reach their
    // commands, the TVL command refuses for want of a token.
    EXPECT_EQ(fresh(), (Lines{"srv_dex pairs -net Dunmoor", kBook, kAllOrders, s_trades(), kStats, kSpread,
                              "srv_dex status -net Dunmoor -pair ZORB/QAV"}));
    EXPECT_TRUE(commands.contains("ZyrGetSrvDexTvlCommand"));
    EXPECT_EQ(module->pairsTimer()->interval(), 60000);
    EXPECT_EQ(module->orderBookTimer()->interval(), 10000);
    EXPECT_TRUE(module->pairsTimer()->isActive());
    EXPECT_TRUE(module->orderBookTimer()->isActive());
    EXPECT_FALSE(module->statsTimer()->isActive());
    EXPECT_FALSE(module->ohlcTimer()->isActive());

    // One order book tick: the book at once, all orders 2 s later, the wallet's summary and
    // trades 4 s later.
    mark();
    s_tick(module->orderBookTimer());
    EXPECT_EQ(fresh(), Lines{kBook});
    shots.fire(2000);
    EXPECT_EQ(fresh(), (Lines{kBook, kAllOrders}));
    shots.fire(4000);
    EXPECT_EQ(fresh(), (Lines{kBook, kAllOrders, kSummary, kWalletTrades}));
    pump();

    mark();
    s_tick(module->pairsTimer());
    EXPECT_EQ(fresh(), Lines{"srv_dex pairs -net Dunmoor"});
    pump();

    // Statistics start 10 s after activation, the candles 15 s after; both then every 30 s.
    mark();
    shots.fire(10000);
    EXPECT_TRUE(module->statsTimer()->isActive());
    EXPECT_FALSE(module->ohlcTimer()->isActive());
    shots.fire(15000);
    EXPECT_TRUE(module->ohlcTimer()->isActive());
    EXPECT_EQ(module->statsTimer()->interval(), 30000);
    EXPECT_EQ(module->ohlcTimer()->interval(), 30000);
    EXPECT_TRUE(fresh().empty());  // starting a timer sends nothing
    s_tick(module->statsTimer());
    s_tick(module->ohlcTimer());
    EXPECT_EQ(fresh(), (Lines{kStats, s_ohlc(kNow - 496 * 3600, kNow, 3600)}));
    pump();

    mark();
    module->setStatusProcessing(false);
    for (const QTimer* t : {module->pairsTimer(), module->orderBookTimer(), module->ohlcTimer(), module->statsTimer()})
        EXPECT_FALSE(t->isActive());
    EXPECT_TRUE(fresh().empty());
}

TEST_F(ModuleSrvDexOnNode, DeactivationWithinFifteenSecondsKeepsTheDelayedStarts)
{
    selectPair();
    module->setStatusProcessing(true);
    pump();
    module->setStatusProcessing(false);
    mark();
    shots.fire(10000);
    shots.fire(15000);
    EXPECT_TRUE(module->statsTimer()->isActive());
    EXPECT_TRUE(module->ohlcTimer()->isActive());
    EXPECT_FALSE(module->pairsTimer()->isActive());
    EXPECT_FALSE(module->orderBookTimer()->isActive());
    EXPECT_TRUE(fresh().empty());
}

TEST_F(ModuleSrvDexOnNode, NetworkFilterChangesAsTheNodeSeesThem)
{
    QSignalSpy changed(module.get(), &ZyrModuleSrvDex::networkFilterChanged);
    // The lines the node had received when the module cleared its data.
    std::vector<size_t> clearedAt;
    QObject::connect(module.get(), &ZyrModuleSrvDex::allDataCleared, module.get(),
                     [&] { clearedAt.push_back(fresh().size()); });

    module->setNetworkFilter("Dunmoor");  // empty -> network: refresh without clearing
    pump();
    EXPECT_TRUE(clearedAt.empty());
    ASSERT_FALSE(fresh().empty());
    EXPECT_EQ(fresh().front(), "srv_dex pairs -net Dunmoor");
    EXPECT_EQ(module->displayText(), "ZORB/QAV");

    mark();
    module->setNetworkFilter("Dunmoor");  // same value: nothing
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(fresh().empty());
    EXPECT_TRUE(commands.isEmpty());

    module->setNetworkFilter("Alder");  // network -> other: clear first, then refresh
    ASSERT_EQ(clearedAt.size(), 1u);
    EXPECT_EQ(clearedAt[0], 0u);
    EXPECT_EQ(changed.count(), 2);
    ASSERT_FALSE(fresh().empty());
    EXPECT_EQ(fresh().front(), "srv_dex pairs -net Alder");
    pump();
    EXPECT_EQ(module->network(), "Alder");

    mark();
    module->setNetworkFilter("");  // network -> empty: clear, send nothing
    EXPECT_EQ(clearedAt.size(), 2u);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(commands.isEmpty());
    EXPECT_TRUE(fresh().empty());
}

TEST_F(ModuleSrvDexOnNode, NodeLossClearsEvenWhileInactiveAndItsReturnStartsNothing)
{
    selectPair();
    QSignalSpy cleared(module.get(), &ZyrModuleSrvDex::allDataCleared);
    ASSERT_FALSE(module->statusProcessing());
    module->onNodeConnectionChanged(false);
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(module->baseToken(), "");
    EXPECT_EQ(module->tvl(), "");
    module->onNodeConnectionChanged(true);
    EXPECT_FALSE(module->pairsTimer()->isActive());
    EXPECT_EQ(shots.count(10000) + shots.count(15000), 0u);  // no delayed timer start
    EXPECT_TRUE(fresh().empty());

    // Active: the loss stops the timers, the return resumes them without sending at once.
    module->setStatusProcessing(true);
    pump();
    mark();
    module->onNodeConnectionChanged(false);
    EXPECT_FALSE(module->orderBookTimer()->isActive());
    module->onNodeConnectionChanged(true);
    EXPECT_TRUE(module->orderBookTimer()->isActive());
    EXPECT_TRUE(fresh().empty());
}

// The module hears of the node link through the data manager's isConnectedChanged.
TEST_F(ModuleSrvDexOnNode, TheDataManagersLinkReportsReachTheModule)
{
    struct Services : ZyrServiceControllerBase {
        ZyrDataManager* getDataManager() override { return &hub; }
        ZyrNotifyController* getNotifyController() override { return nullptr; }
        void requestToService(const QString&, const QVariant&) override {}
        ZyrDataManager hub;
    } services;
    SrvDexTestHost linked(nullptr, &services);
    ZyrModuleSrvDex dex(&linked);
    dex.setScheduler(shots.scheduler());
    dex.setNetworkFilter("Dunmoor");
    pump();
    ASSERT_EQ(dex.displayText(), "ZORB/QAV");
    dex.setStatusProcessing(true);
    pump();
    QSignalSpy cleared(&dex, &ZyrModuleSrvDex::allDataCleared);
    emit services.hub.isConnectedChanged(false);
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_FALSE(dex.orderBookTimer()->isActive());
    EXPECT_EQ(dex.baseToken(), "");
    emit services.hub.isConnectedChanged(true);
    EXPECT_TRUE(dex.orderBookTimer()->isActive());
    dex.setStatusProcessing(false);
}

TEST_F(ModuleSrvDexOnNode, CurrentPriceIsTheEnginesLastCloseElseTheWorkersText)
{
    selectPair();
    // The pair change asked for the hourly candles; the node answers with three of them.
    s_node->setScript("srv_dex history", {s_fixture("srv_dex_history_ohlc.json")});
    module->requestChartHistory("1H");
    EXPECT_EQ(fresh(), Lines{s_ohlc(kNow - 496 * 3600, kNow, 3600)});
    QSignalSpy market(module.get(), &ZyrModuleSrvDex::marketDataUpdated);
    pump();
    ASSERT_EQ(module->candleEngine()->candles().size(), 3);
    EXPECT_GE(market.count(), 1);
    EXPECT_EQ(module->currentPrice(), "1.35000000");
    // A window without candles empties the engine: the worker's text.
    s_node->setScript("srv_dex history", {R"({"result":{"ohlc":[]}})"});
    module->requestChartHistory("4H");
    pump();
    EXPECT_TRUE(module->candleEngine()->candles().isEmpty());
    EXPECT_EQ(module->currentPrice(), module->chartWorker()->currentPrice());
}

// --- queries and replies ---------------------------------------------------------------------

TEST_F(ModuleSrvDexOnNode, WithoutAPairOnlyPairsTvlAndStatusAreSent)
{
    setFixture("srv_dex pairs", R"({"result":[{"net":"Dunmoor","pairs":[]}]})");
    module->setNetworkFilter("Dunmoor");
    pump();
    ASSERT_EQ(module->baseToken(), "");
    QStringList sent = commands;
    sent.sort();
    EXPECT_EQ(sent, (QStringList{"ZyrGetSrvDexPairsCommand", "ZyrGetSrvDexStatusCommand", "ZyrGetSrvDexTvlCommand"}));
    // TVL has no token and status no pair: their commands refuse before the node.
    EXPECT_EQ(fresh(), Lines{"srv_dex pairs -net Dunmoor"});
    EXPECT_FALSE(module->hasData());

    mark();
    module->requestOrderBook();
    module->requestAllOrders();
    module->requestMyOrders("addrW");
    module->requestOrderHistory("addrW");
    module->requestTrades();
    module->requestMarketStats();
    module->requestSpread();
    module->requestVolume();
    module->requestOrderDetails("0xA1");
    module->requestMigrationOrders("addrW");
    module->requestChartHistory("1H");
    module->requestMoreChartHistory(0);
    module->refreshTradeHistory();
    module->requestOhlcRefresh();
    EXPECT_TRUE(commands.isEmpty());
    EXPECT_TRUE(fresh().empty());
}

// The refresh asks for the TVL without a token, which its command refuses, so the figure
// stays empty; asked with a token the node's figure is read.
TEST_F(ModuleSrvDexOnNode, TvlIsReadOnlyWhenAskedWithAToken)
{
    selectPair();
    QSignalSpy tvl(module.get(), &ZyrModuleSrvDex::tvlUpdated);
    module->refreshAllData();
    pump();
    EXPECT_EQ(module->tvl(), "");
    for (const std::string& line : fresh())
        EXPECT_EQ(line.rfind("srv_dex tvl", 0), std::string::npos) << line;
    mark();
    module->requestTvl("ZORB");
    pump();
    EXPECT_EQ(fresh(), Lines{"srv_dex tvl -net Dunmoor -token ZORB"});
    EXPECT_EQ(module->tvl(), "1520.75");
    EXPECT_EQ(tvl.last().at(0).toString(), "1520.75");
}

TEST_F(ModuleSrvDexOnNode, TradeCursorStartsWithoutFromAndCarriesTheNewestPlusOne)
{
    selectPair();
    s_node->setScript("srv_dex history", {s_fixture("srv_dex_history_trades.json")});
    module->requestTrades();
    pump();
    ASSERT_EQ(module->chartWorker()->newestTradeTimestamp(), 1797498000);
    module->requestTrades();
    pump();
    EXPECT_EQ(fresh(), (Lines{s_trades(), s_trades("1797498001")}));

    // Another pair and back: the cursor starts again.
    module->setCurrentPair("KELT", "ZORB", "Dunmoor");
    pump();
    module->setCurrentPair("ZORB", "QAV", "Dunmoor");
    pump();
    mark();
    module->requestTrades();
    EXPECT_EQ(fresh(), Lines{s_trades()});
}

TEST_F(ModuleSrvDexOnNode, MyOrdersAnsweredAfterAWalletResetAreIgnored)
{
    selectPair();
    module->requestMyOrders("addrW");
    EXPECT_EQ(fresh(), Lines{"srv_dex orders -net Dunmoor -pair ZORB/QAV -seller addrW"});
    module->resetWalletData();
    pump();
    EXPECT_TRUE(module->ordersWorker()->myOrdersRaw().isEmpty());
    module->requestMyOrders("addrW");
    pump();
    EXPECT_EQ(module->ordersWorker()->myOrdersRaw().size(), 2);
}

TEST_F(ModuleSrvDexOnNode, OrderDetailsRepliesComeUnderTheirOwnHash)
{
    selectPair();
    const QString e1 = R"({"ts":1797490800,"type":"create"})", e2 = R"({"ts":1797494400,"type":"purchase"})";
    setFixture("srv_dex history -net Dunmoor -order 0xA1 -view events",
               QStringLiteral(R"({"result":[{"history":[%1,%2]}]})").arg(e1, e2));
    setFixture("srv_dex history -net Dunmoor -order 0xB2 -view events",
               QStringLiteral(R"({"result":{"events":[%1]}})").arg(e1));
    setFixture("srv_dex history -net Dunmoor -order 0xC3 -view events", R"({"result":[]})");
    QSignalSpy details(module.get(), &ZyrModuleSrvDex::orderDetailsReceived);
    module->requestOrderDetails("0xA1");
    module->requestOrderDetails("0xB2");
    module->requestOrderDetails("0xC3");
    EXPECT_EQ(fresh(), (Lines{"srv_dex history -net Dunmoor -order 0xA1 -view events",
                              "srv_dex history -net Dunmoor -order 0xB2 -view events",
                              "srv_dex history -net Dunmoor -order 0xC3 -view events"}));
    // The replies come back the other way round.
    std::reverse(held.begin(), held.end());
    pump();
    ASSERT_EQ(details.count(), 3);
    EXPECT_EQ(details[0][0].toString(), "0xC3");
    EXPECT_TRUE(details[0][1].toList().isEmpty());
    EXPECT_EQ(details[1][0].toString(), "0xB2");
    ASSERT_EQ(details[1][1].toList().size(), 1);
    EXPECT_EQ(details[1][1].toList()[0].toMap().value("type"), "create");
    EXPECT_EQ(details[2][0].toString(), "0xA1");
    const QVariantList events = details[2][1].toList();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].toMap().value("type"), "create");
    EXPECT_EQ(events[1].toMap().value("type"), "purchase");
}

TEST_F(ModuleSrvDexOnNode, QueriesThatNeverAnswerDoNotHoldTheirFlags)
{
    module->setNetworkFilter("Dunmoor");
    ASSERT_TRUE(module->isLoading());
    // The pairs answer never comes: the mark goes after the time-out and the late answer is
    // ignored; the next query counts again.
    shots.fire(ZyrModuleSrvDex::kReplyTimeoutMs);
    EXPECT_FALSE(module->isLoading());
    pump();
    EXPECT_FALSE(module->hasData());
    EXPECT_EQ(module->baseToken(), "");
    module->requestPairs();
    pump();
    EXPECT_TRUE(module->hasData());
    ASSERT_EQ(module->displayText(), "ZORB/QAV");

    // A refusal by the dispatcher ends the query too.
    held.clear();
    module->requestPairs();
    ASSERT_TRUE(module->isLoading());
    held.front().refuse(-32000, "Quota denied");
    EXPECT_FALSE(module->isLoading());
    held.clear();

    // An order's details asked again after a time-out are sent again; the late answer of the
    // first request is not reported.
    mark();
    QSignalSpy details(module.get(), &ZyrModuleSrvDex::orderDetailsReceived);
    module->requestOrderDetails("0xA1");
    module->requestOrderDetails("0xA1");  // still awaited: not sent twice
    EXPECT_EQ(fresh().size(), 1u);
    shots.fire(ZyrModuleSrvDex::kReplyTimeoutMs);
    Held late = std::move(held.front());
    held.clear();
    module->requestOrderDetails("0xA1");
    EXPECT_EQ(fresh().size(), 2u);
    late.reply(late.answer);
    EXPECT_EQ(details.count(), 0);
    pump();
    EXPECT_EQ(details.count(), 1);

    // Refused by the dispatcher: reported as an empty list, and the hash may be asked again.
    module->requestOrderDetails("0xB2");
    held.front().refuse(-32602, "Invalid params");
    ASSERT_EQ(details.count(), 2);
    EXPECT_EQ(details.last().at(0).toString(), "0xB2");
    EXPECT_TRUE(details.last().at(1).toList().isEmpty());
    held.clear();
    mark();
    module->requestOrderDetails("0xB2");
    EXPECT_EQ(fresh(), Lines{"srv_dex history -net Dunmoor -order 0xB2 -view events"});
}

// --- pending orders: the queue and the node's list of the wallet's orders ------------------------

class ModuleSrvDexPendingOnNode : public ModuleSrvDexOnNode {
protected:
    void SetUp() override
    {
        queued.start([] { return now; });
        ModuleSrvDexOnNode::SetUp();
        selectPair();
    }
    void TearDown() override
    {
        ModuleSrvDexOnNode::TearDown();
        queued.stop();
    }
    void add(const std::string& command, const std::string& queueHash, CommandExecution::ParamMap params = {})
    {
        queued.add(command, queueHash, std::move(params));
    }
    // The node's list of the wallet's orders.
    void listMyOrders(const QStringList& asks, const QStringList& bids = {})
    {
        setFixture(QString::fromStdString(kMine), QString::fromUtf8(srvDexMyOrdersJson(asks, bids, kNow)));
    }
    QString status(const QString& key) const { return module->pendingOrderMap().value(key).status; }

    const std::string kMine = "srv_dex orders -net Dunmoor -pair ZORB/QAV -seller addrW";
    SrvDexTestQueue queued;
};

TEST_F(ModuleSrvDexPendingOnNode, QueuedCreationThenARemovalConfirmedByTheNodesList)
{
    listMyOrders({"0xO1", "0xO2"});
    module->requestMyOrders("addrW");
    pump();
    add("ZyrTxSrvDexOrderRemove", "q1", {{"order", "0xO1"}});
    add("ZyrTxSrvDexOrderCreate", "q2", {{"token_sell", "ZORB"}, {"token_buy", "QAV"}, {"value", "2.0"}});
    EXPECT_EQ(status("q1"), "removing");
    EXPECT_EQ(status("q2"), "creating_queued");
    EXPECT_EQ(module->getPendingStatus("0xO1"), "removing");

    // The removal leaves the queue: "removing_done", and the wallet's orders are read again.
    now += 5;
    mark();
    queued.finishHead();
    module->updatePendingOrdersFromQueue();
    EXPECT_EQ(status("q2"), "creating");
    EXPECT_EQ(status("q1"), "removing_done");
    EXPECT_EQ(module->pendingOrderMap().value("q1").timestamp, now);
    ASSERT_FALSE(fresh().empty());
    EXPECT_EQ(fresh().front(), kMine);

    // The node still lists the order: it stays, and every list read asks for the next one
    // while it waits; once the node no longer lists it, it is confirmed and goes.
    pumpBatch();
    EXPECT_EQ(status("q1"), "removing_done");
    EXPECT_FALSE(held.empty());
    listMyOrders({"0xO2"});
    pump();
    EXPECT_FALSE(module->pendingOrderMap().contains("q1"));
    EXPECT_EQ(status("q2"), "creating");
}

TEST_F(ModuleSrvDexPendingOnNode, ARemovalStillListedTimesOutAfterMoreThan120Seconds)
{
    listMyOrders({"0xO1"});
    module->requestMyOrders("addrW");
    pump();
    add("ZyrTxSrvDexOrderRemove", "q1", {{"order", "0xO1"}});
    queued.finishHead();
    module->updatePendingOrdersFromQueue();
    const qint64 done = now;
    for (const auto& [later, kept] : {std::pair{120, true}, std::pair{121, false}}) {
        now = done + later;
        held.clear();
        module->requestMyOrders("addrW");
        pumpBatch();
        EXPECT_EQ(module->pendingOrderMap().contains("q1"), kept) << later;
    }
}

TEST_F(ModuleSrvDexPendingOnNode, CancelAllExpandsToTheListedOrdersOfBothSidesIgnoringPairCase)
{
    listMyOrders({"0xA1"}, {"0xB1"});
    module->requestMyOrders("addrW");
    pump();
    add("ZyrTxSrvDexCancelAll", "q1", {{"pair", "zorb/qav"}, {"side", ""}});
    EXPECT_EQ(status("q1_0xA1"), "removing");
    EXPECT_EQ(status("q1_0xB1"), "removing");
    EXPECT_FALSE(module->pendingOrderMap().contains("q1"));
    add("ZyrTxSrvDexCancelAll", "q2", {{"pair", "ZORB/QAV"}, {"side", "bid"}});
    EXPECT_EQ(status("q2_0xB1"), "removing_queued");
    EXPECT_FALSE(module->pendingOrderMap().contains("q2_0xA1"));
    // The worker shows the wallet's pending rows.
    const QVariantList rows = module->getPendingOrders();
    EXPECT_EQ(rows.size(), 3);
}

TEST_F(ModuleSrvDexPendingOnNode, OnlyALowerCaseMempoolPrefixMarksAnOperationFromTheMempool)
{
    add("ZyrTxSrvDexOrderCreate", "mempool_1");
    add("ZyrTxSrvDexPurchase", "Mempool_2");
    add("ZyrTxCreate", "other");  // not a DEX operation
    EXPECT_TRUE(module->pendingOrderMap().value("mempool_1").isFromMempool);
    EXPECT_FALSE(module->pendingOrderMap().value("Mempool_2").isFromMempool);
    EXPECT_FALSE(module->pendingOrderMap().contains("other"));
}

// --- chart history ----------------------------------------------------------------------------

TEST_F(ModuleSrvDexOnNode, ChartHistoryNeedsAPairAndAnUnknownTimeframeLoadsDays)
{
    setFixture("srv_dex pairs", R"({"result":[{"net":"Dunmoor","pairs":[]}]})");
    module->setNetworkFilter("Dunmoor");
    pump();
    mark();
    module->requestChartHistory("1H");
    EXPECT_TRUE(fresh().empty());
    EXPECT_EQ(module->chartBridge()->openRequests(), 0);

    s_node->removeFixture("srv_dex pairs");
    module->requestPairs();
    pump();
    ASSERT_EQ(module->displayText(), "ZORB/QAV");
    mark();
    module->requestChartHistory("2H");
    EXPECT_EQ(module->chartTimeframe(), "2H");
    EXPECT_EQ(fresh(), Lines{s_ohlc(kNow - 1984 * 3600, kNow, 86400)});
}

TEST_F(ModuleSrvDexOnNode, AChartReplyForAnEarlierTimeframeIsDropped)
{
    selectPair();
    s_node->setScript("srv_dex history", {s_fixture("srv_dex_history_ohlc.json"), R"({"result":{"ohlc":[]}})"});
    module->requestChartHistory("1H");
    module->requestChartHistory("4H");
    EXPECT_EQ(fresh(), (Lines{s_ohlc(kNow - 496 * 3600, kNow, 3600), s_ohlc(kNow - 992 * 3600, kNow, 14400)}));
    // The 4H answer (no candles) comes first, the 1H one with its candles after it.
    std::reverse(held.begin(), held.end());
    pump();
    EXPECT_TRUE(module->candleEngine()->candles().isEmpty());
}

TEST_F(ModuleSrvDexOnNode, ThirteenEmptyOlderWindowsMakeTwelveReasksThenNoOlderHistory)
{
    selectPair();
    s_node->setScript("srv_dex history", {s_fixture("srv_dex_history_ohlc.json")});
    module->requestChartHistory("1H");
    pump();
    ASSERT_EQ(module->candleEngine()->candles().size(), 3);
    mark();
    setFixture("srv_dex history", R"({"result":{"ohlc":[]}})");
    module->requestMoreChartHistory(0);
    pump();
    const Lines asked = fresh();
    ASSERT_EQ(asked.size(), 13u);
    // Each window ends one bucket before the previous one began.
    qint64 before = 1700000000;
    for (const std::string& line : asked) {
        const qint64 to = before - 3600;
        const qint64 from = to - 3600 * 496;  // at least 300 buckets, 496 hours for 1H
        EXPECT_EQ(line, s_ohlc(from, to, 3600));
        before = from;
    }
    EXPECT_FALSE(module->candleEngine()->hasOlderHistory());
    mark();
    module->requestMoreChartHistory(0);
    EXPECT_TRUE(fresh().empty());
}

TEST_F(ModuleSrvDexOnNode, AnOlderWindowClampedAtTheEpochMarksNoOlderHistoryAtOnce)
{
    selectPair();
    s_node->setScript("srv_dex history", {R"({"result":{"ohlc":[{"ts":7200,"open":"1","high":"1","low":"1","close":"1"}]}})",
                                          R"({"result":{"ohlc":[]}})"});
    module->requestChartHistory("1H");
    pump();
    ASSERT_EQ(module->candleEngine()->candles().size(), 1);
    mark();
    module->requestMoreChartHistory(0);
    pump();
    EXPECT_EQ(fresh(), Lines{s_ohlc(0, 3600, 3600)});
    EXPECT_FALSE(module->candleEngine()->hasOlderHistory());
}

// --- bad input ---------------------------------------------------------------------------------

// Every reply slot of the module takes outside input: none of these crashes or leaves a
// figure set from it.
TEST_F(ModuleSrvDexOnNode, EveryReplySlotSurvivesBadAnswers)
{
    selectPair();
    module->requestOrderHistory("addrW");
    module->requestMyOrders("addrW");
    pump();
    const QList<QVariant> answers = {
        QVariant(),
        QVariant(QByteArray()),
        QVariant(QByteArray("not json")),
        QVariant(QByteArray("[1,\"a\",null]")),
        QVariant(QByteArray(R"({"result":5})")),
        QVariant(QByteArray(R"({"result":[1,"a",null,{"orders":7,"history":"x","events":{}}]})")),
        QVariant(QByteArray(R"({"error":"Error 7: nothing"})")),
        QVariant(QByteArray(R"({"error":{"code":-3,"message":"wallet open failed"},"errorCode":-32000})")),
        QVariant(QString(R"({"result":{"tvl":5,"asks":"x","ohlc":{}}})")),
        QVariant(QVariantMap{{"result", QVariantList{1, 2}}}),
        QVariant(42),
        QVariant(QByteArray(16 * 1024 * 1024 + 1, '[')),
    };
    // The order details reader, which answers under the hash asked for: one list per answer.
    QSignalSpy details(module.get(), &ZyrModuleSrvDex::orderDetailsReceived);
    held.clear();
    for (int i = 0; i < answers.size(); ++i) {
        module->requestOrderDetails(QStringLiteral("0xD%1").arg(i));
        ASSERT_FALSE(held.empty());
        held.back().reply(answers[i]);
    }
    EXPECT_EQ(details.count(), answers.size());
    // The slots themselves; the requests that transaction replies lead to go nowhere.
    ZyrCommandClient::setTransport([](const QString&, const QVariantMap&, ZyrCommandClient::Session,
                                      std::function<void(const ZyrJsonValue&)>, std::function<void(int, const QString&)>) {});
    // The log keeps one short line per reply, whatever its size.
    static qsizetype longest = 0;
    longest = 0;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { longest = std::max(longest, text.size()); });
    // Each answer read once, as the command client reads it, and handed to every slot.
    QList<ZyrCommandResult> results;
    for (const QVariant& answer : answers)
        results.append(ZyrCommandResult::fromReply(zyrAnswerValue(answer)));
    const QMetaObject* meta = module->metaObject();
    int replySlots = 0;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        const QByteArray name = method.name();
        if (method.methodType() != QMetaMethod::Slot || !name.startsWith("on") || !name.endsWith("Response"))
            continue;
        ++replySlots;
        // Each slot gets each answer as the command client hands it over: the typed result, or
        // the whole answer the module reads from it.
        const bool takesResult = method.parameterTypeName(0) == "ZyrCommandResult";
        for (const ZyrCommandResult& result : results) {
            if (takesResult) {
                EXPECT_TRUE(method.invoke(module.get(), Qt::DirectConnection, Q_ARG(ZyrCommandResult, result)))
                    << name.constData();
            } else {
                EXPECT_TRUE(method.invoke(module.get(), Qt::DirectConnection,
                                          Q_ARG(ZyrJsonValue, ZyrSrvDexReplies::answerOf(result))))
                    << name.constData();
            }
        }
    }
    qInstallMessageHandler(previous);
    EXPECT_GE(replySlots, 29);
    EXPECT_LT(longest, 4096);
    EXPECT_EQ(module->tvl(), "");
    EXPECT_TRUE(module->candleEngine()->candles().isEmpty());
}

// The node answering garbage, nothing or an error for every command: the module reports what
// it must and goes on.
TEST_F(ModuleSrvDexOnNode, TheNodeAnsweringGarbageOrErrorsBreaksNothing)
{
    selectPair();
    for (const auto& [mode, extra] : {std::pair{QStringLiteral("nonjson"), QJsonObject{}},
                                      std::pair{QStringLiteral("empty"), QJsonObject{}},
                                      std::pair{QStringLiteral("status"), QJsonObject{{"status", 500}, {"text", "down"}}},
                                      std::pair{QStringLiteral("error"),
                                                QJsonObject{{"code", 7}, {"message", "no matching orders"}}}}) {
        s_node->setSwitch("*", mode, extra);
        module->refreshAllData();
        module->requestOrderHistory("addrW");
        module->requestMyOrders("addrW");
        module->requestOrderDetails("0xA1");
        module->requestChartHistory("1H");
        module->requestVolume();
        pump();
        s_node->setSwitch("*", "off");
        EXPECT_EQ(module->tvl(), "") << mode.toStdString();
    }
    // The node back: the pair's data comes again.
    module->requestPairs();
    module->requestAllOrders();
    pump();
    EXPECT_TRUE(module->hasData());
    // The all-orders list is parsed on the pool.
    EXPECT_TRUE(QTest::qWaitFor([&] { return module->ordersWorker()->allOrdersCount() == 2; }, zyr_test::scaled_ms(5000)));
}

}  // namespace
