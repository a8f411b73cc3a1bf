// The DEX trading module: activation and polling on a test clock, the queries it sends and
// how it reads their replies, the pending order table fed by the transaction queue, and the
// chart history requests. Requests are recorded at the command client's transport; the test
// answers them.
#include "tests/support/zyr_test_paths.h"
#include "tests/app/command_answer.h"
#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/zyr_queue_command_runner.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/core/zyr_module_host.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/srv_dex/zyr_candle_engine.h"
#include "app/ui/srv_dex/zyr_srv_dex_chart_worker.h"
#include "app/ui/srv_dex/zyr_dex_chart_bridge.h"
#include "app/ui/srv_dex/zyr_module_srv_dex.h"
#include "app/ui/srv_dex/zyr_srv_dex_orders_worker.h"
#include "app/ui/srv_dex/zyr_srv_dex_pairs_worker.h"
#include "app/ui/srv_dex/zyr_srv_dex_replies.h"
#include "tests/app/ui/srv_dex/srv_dex_queue_util.h"
#include "tests/app/ui/srv_dex/srv_dex_test_host.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <map>
#include <memory>
#include <vector>

namespace {

using FakeHost = SrvDexTestHost;

// One request as the module sent it, with the two callbacks that can finish it. A test finishes a
// request by hand, so it decides when and in what order replies arrive.
struct Sent {
    QString command;
    QVariantMap params;
    std::function<void(const QVariant&)> reply;
    std::function<void(int, const QString&)> refuse;
};

class Transport {
public:
    Transport()
    {
        // The transport is static to the command client, and this closure keeps a pointer to the
        // Transport object. The session argument is ignored, so requests are recorded alike
        // whatever session they came through.
        ZyrCommandClient::setTransport([this](const QString& c, const QVariantMap& p, ZyrCommandClient::Session,
                                              std::function<void(const ZyrJsonValue&)> rValue,
                                              std::function<void(int, const QString&)> e) {
            // Wraps the JSON value callback in one that takes a QVariant, so tests can answer with
            // plain reply text.
            auto r = zyrTextReply(std::move(rValue));
            sent.push_back({c, p, std::move(r), std::move(e)});
        });
    }
    // Uninstalls the closure, which would otherwise still point at this object after it is gone
    // and be called by the next request.
    ~Transport() { ZyrCommandClient::setTransport({}); }
    QStringList commands() const
    {
        QStringList out;
        for (const Sent& s : sent)
            out << s.command;
        return out;
    }
    // Takes an index in send order. An answered request stays in the list, so indexes hold until a
    // test clears it; an index past the end throws instead of reading garbage.
    void answer(size_t i, const QByteArray& json) { sent.at(i).reply(QVariant(json)); }
    std::vector<Sent> sent;
};

using Shots = SrvDexShots;

// Test time in seconds, shared by the tests here. No SetUp puts it back, and a test that moves it
// leaves it moved, so expectations are written relative to s_now, not to the starting number.
qint64 s_now = 1'700'000'000;

// Serialises an array or an object. Any other kind of value goes through toObject() and comes out
// as {}.
QByteArray s_json(const QJsonValue& v)
{
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

QByteArray s_pairs()
{
    // Pairs reply shape: result, then the network name, then its "pairs" array. The tokens and
    // network must match those that selectPair() chooses.
    const QJsonObject pair{{"base_token", "ZORB"}, {"quote_token", "QAV"},
                           {"fee", QJsonObject{{"value", "0.1"}, {"ticker", "ZORB"}, {"type", "percent"}}}};
    return s_json(QJsonObject{{"result", QJsonObject{{"Dunmoor", QJsonObject{{"pairs", QJsonArray{pair}}}}}}});
}

class ModuleSrvDex : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = std::make_unique<ZyrModuleSrvDex>(&host);
        // The module and its candle engine each hold a clock of their own. Both have to be
        // replaced, or the engine would measure its windows from real time while the module used
        // s_now.
        module->setClock([] { return s_now; });
        // Delayed tasks are filed under their delay instead of being started, and a test runs them
        // with shots.fire(ms). Several tasks may share one delay, as ResumeTwiceStartsNothingTwice
        // relies on.
        module->setScheduler([this](int ms, std::function<void()> task) { shots.pending.emplace(ms, std::move(task)); });
        module->candleEngine()->setClock([] { return s_now; });
    }
    // Loads the pair list, then selects its pair. Selecting may send requests, so the record is
    // emptied last; index 0 is then the first request the test itself causes.
    void selectPair()
    {
        module->pairsWorker()->updateFromJson(s_pairs());
        module->setCurrentPair("ZORB", "QAV", "Dunmoor");
        transport.sent.clear();
    }
    // Returns copies, so the result stays usable after transport.sent is cleared.
    std::vector<Sent> of(const QString& command) const
    {
        std::vector<Sent> out;
        for (const Sent& s : transport.sent)
            if (s.command == command)
                out.push_back(s);
        return out;
    }

    // Members are destroyed in reverse order: the module goes first, while the scheduler's shots,
    // the host and the transport it uses still exist. Keep the module declared last.
    Transport transport;
    FakeHost host;
    Shots shots;
    std::unique_ptr<ZyrModuleSrvDex> module;
};

// Delivers the timeout signal by name, so the connected slots run at once even if the timer was
// never started. QTimer::timeout is a private signal that can't be emitted from here, and the cast
// is needed because invokeMethod takes a non-const object.
void s_tick(const QTimer* timer)
{
    QMetaObject::invokeMethod(const_cast<QTimer*>(timer), "timeout");
}

// Stands outside the fixture because it needs a host built on a real QML engine. The engine is
// declared before the host and module, so it outlives both.
TEST(ModuleSrvDexContext, PublishesItsFiveContextPropertiesAndSendsNothing)
{
    Transport transport;
    QQmlApplicationEngine engine;
    FakeHost host(&engine);
    ZyrModuleSrvDex module(&host);
    // An unknown context property yields an invalid QVariant, which converts to a null QObject
    // pointer, so this one check covers both a missing name and a null object.
    for (const char* name : {"srvDexModule", "srvDexSlippageModel", "srvDexCandleEngine", "dexChartBridge",
                             "dexNetworkModel"})
        EXPECT_NE(engine.rootContext()->contextProperty(name).value<QObject*>(), nullptr) << name;
    EXPECT_EQ(engine.rootContext()->contextProperty("dexChartBridge").value<QObject*>(), module.chartBridge());
    EXPECT_TRUE(transport.sent.empty());
    for (const QTimer* t : {module.pairsTimer(), module.orderBookTimer(), module.ohlcTimer(), module.statsTimer()})
        EXPECT_FALSE(t->isActive());
}

TEST_F(ModuleSrvDex, ActivationStartsTimersAndDeactivationKeepsDelayedStarts)
{
    // A filter is needed before activation, because a refresh without one sends nothing. Setting
    // it sends requests too, so the record is cleared to leave just those of the activation.
    module->setNetworkFilter("Dunmoor");
    transport.sent.clear();
    module->setStatusProcessing(true);
    EXPECT_TRUE(transport.commands().contains("ZyrGetSrvDexPairsCommand"));
    EXPECT_TRUE(module->pairsTimer()->isActive());
    EXPECT_EQ(module->pairsTimer()->interval(), 60000);
    // Pairs and order book polling start at once. The statistics and candle timers wait for
    // delayed starts of 10 and 15 seconds, which are still pending here.
    EXPECT_TRUE(module->orderBookTimer()->isActive());
    EXPECT_EQ(module->orderBookTimer()->interval(), 10000);
    EXPECT_FALSE(module->ohlcTimer()->isActive());
    EXPECT_FALSE(module->statsTimer()->isActive());

    module->setStatusProcessing(false);  // within 15 s
    EXPECT_FALSE(module->pairsTimer()->isActive());
    EXPECT_FALSE(module->orderBookTimer()->isActive());
    // Deactivation stops the running timers but does not withdraw the starts already scheduled.
    // They take effect when their delay runs out, although the module is inactive by then.
    shots.fire(10000);
    EXPECT_TRUE(module->statsTimer()->isActive());
    EXPECT_FALSE(module->ohlcTimer()->isActive());
    shots.fire(15000);
    EXPECT_TRUE(module->ohlcTimer()->isActive());
    EXPECT_EQ(module->ohlcTimer()->interval(), 30000);
    EXPECT_EQ(module->statsTimer()->interval(), 30000);
}

TEST_F(ModuleSrvDex, ActivationAfterNodeModeChangeClearsDataAndFilter)
{
    // The node mode is global state. It is fixed before the first activation so that the later
    // change to LOCAL is a real one, and reset at the end so that other tests don't inherit it.
    ZyrNodeMode::setNodeMode(ZyrNodeMode::REMOTE);
    module->setNetworkFilter("Dunmoor");
    QSignalSpy cleared(module.get(), &ZyrModuleSrvDex::allDataCleared);
    module->setStatusProcessing(true);  // the first activation never clears
    EXPECT_EQ(cleared.count(), 0);
    module->setStatusProcessing(false);
    // The mode changes while the module is inactive; the data is cleared at the next activation,
    // which finds a mode other than that of the last one.
    ZyrNodeMode::setNodeMode(ZyrNodeMode::LOCAL);
    transport.sent.clear();
    module->setStatusProcessing(true);
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(module->networkFilter(), "");
    EXPECT_TRUE(transport.sent.empty());  // nothing to refresh without a filter
    ZyrNodeMode::resetNodeMode();
}

TEST_F(ModuleSrvDex, ResumeTwiceStartsNothingTwice)
{
    module->resumeUpdates();
    EXPECT_TRUE(module->pairsTimer()->isActive());
    EXPECT_EQ(shots.pending.size(), 2u);
    // Neither delayed timer is running yet, so a second call schedules both starts again: 2 + 2 =
    // 4. Firing each delay then runs both of its entries, and the duplicates do no harm.
    module->resumeUpdates();
    EXPECT_EQ(shots.pending.size(), 4u);
    shots.fire(10000);
    shots.fire(15000);
    EXPECT_TRUE(module->statsTimer()->isActive());
    EXPECT_TRUE(module->ohlcTimer()->isActive());
    module->resumeUpdates();
    EXPECT_TRUE(shots.pending.empty());  // all running: no delayed start scheduled
}

TEST_F(ModuleSrvDex, OrderBookTickChainsAllOrdersAndWalletHistories)
{
    selectPair();
    // This request makes the module remember the wallet address; the tick below then asks for that
    // wallet's histories without being given it again.
    module->requestOrderHistory("addrW");
    transport.sent.clear();
    s_tick(module->orderBookTimer());
    // The order book request goes out with the tick itself. The others are spread out under delays
    // of 2000 and 4000 ms, so nothing more may appear until those are fired.
    EXPECT_EQ(transport.commands(), QStringList{"ZyrGetSrvDexOrderBookCommand"});
    EXPECT_EQ(transport.sent[0].params.value("depth"), QVariant(30));
    shots.fire(2000);
    EXPECT_EQ(transport.commands().last(), "ZyrGetSrvDexOrdersCommand");
    shots.fire(4000);
    const auto history = of("ZyrGetSrvDexHistoryCommand");
    ASSERT_EQ(history.size(), 2u);
    // The two history requests look at the wallet from opposite sides: the summary view filters by
    // it as seller, the events view as buyer.
    EXPECT_EQ(history[0].params.value("view"), "summary");
    EXPECT_EQ(history[0].params.value("seller"), "addrW");
    EXPECT_EQ(history[1].params.value("view"), "events");
    EXPECT_EQ(history[1].params.value("buyer"), "addrW");
    EXPECT_EQ(history[1].params.value("limit"), "1000");
}

TEST_F(ModuleSrvDex, NetworkFilterTransitions)
{
    QSignalSpy cleared(module.get(), &ZyrModuleSrvDex::allDataCleared);
    QSignalSpy changed(module.get(), &ZyrModuleSrvDex::networkFilterChanged);
    // The filter starts empty, so setting it to empty is no change: no signal and no request.
    module->setNetworkFilter("");
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(transport.sent.empty());

    module->setNetworkFilter("Dunmoor");  // empty -> network: refresh, no clear
    EXPECT_EQ(cleared.count(), 0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(transport.commands().contains("ZyrGetSrvDexPairsCommand"));

    transport.sent.clear();
    module->setNetworkFilter("Dunmoor");  // same value
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(transport.sent.empty());

    module->setNetworkFilter("Alder");  // network -> other: clear first, then refresh
    EXPECT_EQ(cleared.count(), 1);
    // The first request after the switch must already name the new network, which shows that the
    // filter is stored before the refresh is sent.
    EXPECT_EQ(transport.sent.front().params.value("network"), "Alder");

    transport.sent.clear();
    module->setNetworkFilter("");  // network -> empty: clear, send nothing
    EXPECT_EQ(cleared.count(), 2);
    // Three real changes in the whole test: empty to Dunmoor, Dunmoor to Alder, Alder to empty.
    // The two calls that repeated the current value added nothing.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(transport.sent.empty());
}

TEST_F(ModuleSrvDex, NodeLossClearsEvenWhileInactiveAndReturnStartsNothing)
{
    selectPair();
    QSignalSpy cleared(module.get(), &ZyrModuleSrvDex::allDataCleared);
    // The module was never activated here, yet losing the node still clears its data and the
    // selected pair. A returning connection neither starts a timer nor schedules a start; that is
    // left to activation.
    module->onNodeConnectionChanged(false);
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_TRUE(module->baseToken().isEmpty());
    module->onNodeConnectionChanged(true);
    EXPECT_FALSE(module->pairsTimer()->isActive());
    EXPECT_TRUE(shots.pending.empty());
}

TEST_F(ModuleSrvDex, CurrentPriceFromEngineCloseElseWorkerText)
{
    // With no candles loaded, the price is the text held by the chart worker.
    EXPECT_EQ(module->currentPrice(), module->chartWorker()->currentPrice());
    module->candleEngine()->ingestOhlcResponse(
        zyrAnswerValue(QByteArray(R"([{"ts":1000,"open":1,"high":2,"low":0.5,"close":1.25,"volume":3}])")).toArray(),
        0);
    // The engine's last close takes precedence and is written with eight decimals, so 1.25 becomes
    // 1.25000000.
    EXPECT_EQ(module->currentPrice(), "1.25000000");
    // An empty response leaves the engine without a close, and the price falls back to the
    // worker's text.
    module->candleEngine()->ingestOhlcResponse(ZyrJsonArray{}, 0);
    EXPECT_EQ(module->currentPrice(), module->chartWorker()->currentPrice());
}

TEST_F(ModuleSrvDex, WithoutPairOnlyPairsTvlAndStatusAreSent)
{
    module->setNetworkFilter("Dunmoor");
    QStringList sent = transport.commands();
    // Sorted because the order in which a refresh sends its three requests is not part of the
    // expectation.
    sent.sort();
    EXPECT_EQ(sent, (QStringList{"ZyrGetSrvDexPairsCommand", "ZyrGetSrvDexStatusCommand", "ZyrGetSrvDexTvlCommand"}));
    transport.sent.clear();
    // These four requests are about the selected pair. Without one they are dropped silently, even
    // when a wallet address or an order hash is given.
    module->requestMyOrders("addrW");
    module->requestOrderHistory("addrW");
    module->requestVolume();
    module->requestOrderDetails("0xAB");
    EXPECT_TRUE(transport.sent.empty());
}

TEST_F(ModuleSrvDex, TradeCursorCarriesNewestPlusOneAndRestartsPerPair)
{
    selectPair();
    module->requestTrades();
    ASSERT_EQ(transport.sent.size(), 1u);
    EXPECT_FALSE(transport.sent[0].params.contains("from"));
    QFile fixture(QString::fromStdString(zyr_test::fakenode_dir() + "/fixtures/srv_dex_history_trades.json"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    transport.answer(0, fixture.readAll());
    const qint64 newest = module->chartWorker()->newestTradeTimestamp();
    // Guards the check below: if the fixture yielded no trades, newest + 1 would say nothing about
    // the cursor.
    ASSERT_GT(newest, 0);
    transport.sent.clear();
    module->requestTrades();
    // The next request starts just after the newest trade held, so that trade is not fetched
    // twice. With a newest timestamp of 500 it would ask from 501.
    EXPECT_EQ(transport.sent[0].params.value("from"), QString::number(newest + 1));
    // Another pair and back starts again.
    module->pairsWorker()->clearCurrentPair();
    module->requestTrades();
    // This is the same pair that had a cursor before. The cursor does not survive the change of
    // pair, so its first request has no "from" again.
    module->setCurrentPair("ZORB", "QAV", "Dunmoor");
    transport.sent.clear();
    module->requestTrades();
    EXPECT_FALSE(transport.sent[0].params.contains("from"));
}

TEST_F(ModuleSrvDex, MyOrdersReplyAfterResetIsIgnored)
{
    selectPair();
    module->requestMyOrders("addrW");
    ASSERT_EQ(transport.sent.size(), 1u);
    EXPECT_EQ(transport.sent[0].params.value("seller"), "addrW");
    // The wallet is forgotten while its request is still open. A reply arriving now belongs to a
    // wallet no longer in use and must not fill the table.
    module->resetWalletData();
    // Created after the reset, so a signal sent by the reset itself would not be counted.
    QSignalSpy my(module->ordersWorker(), &ZyrSrvDexOrdersWorker::myOrdersUpdated);
    transport.answer(0, QByteArrayLiteral(R"({"result":{"orders":[]}})"));
    EXPECT_EQ(my.count(), 0);
}

TEST_F(ModuleSrvDex, OrderDetailsShapesAndOneRequestPerHash)
{
    selectPair();
    QSignalSpy details(module.get(), &ZyrModuleSrvDex::orderDetailsReceived);
    module->requestOrderDetails("0xA1");
    module->requestOrderDetails("0xB2");
    module->requestOrderDetails("0xB2");  // already asked: not sent again
    // Three calls, two requests: an order hash that is still awaited is not asked for again.
    ASSERT_EQ(transport.sent.size(), 2u);
    // Replies come back in the other order; each is reported under its own hash.
    transport.answer(1, QByteArrayLiteral(R"({"events":[{"e":1}]})"));
    transport.answer(0, QByteArrayLiteral(R"({"result":[{"history":[{"e":1},{"e":2}]}]})"));
    ASSERT_EQ(details.count(), 2);
    // Both reply shapes are accepted: a top-level "events" array, and a "history" array inside the
    // first element of "result". The hash comes from the request, since these replies carry none.
    EXPECT_EQ(details[0][0].toString(), "0xB2");
    EXPECT_EQ(details[0][1].toList().size(), 1);
    EXPECT_EQ(details[1][0].toString(), "0xA1");
    const QVariantList events = details[1][1].toList();
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[1].toMap().value("e").toInt(), 2);
    // A reply for a hash no longer awaited (time-out) is ignored.
    module->requestOrderDetails("0xC3");
    // Running the time-out drops the hash from those awaited. The record was not cleared, so the
    // late reply below goes to index 2, the third request sent.
    shots.fire(ZyrModuleSrvDex::kReplyTimeoutMs);
    transport.answer(2, QByteArrayLiteral(R"({"result":[]})"));
    EXPECT_EQ(details.count(), 2);
}

TEST_F(ModuleSrvDex, PairsLoadingFlagClearedOnRefusalAndAfterTimeout)
{
    module->requestPairs();
    EXPECT_TRUE(module->isLoading());
    // A refusal must end the loading state just as a reply does, or the view would go on showing a
    // request in progress.
    transport.sent[0].refuse(-32000, "quota denied");
    EXPECT_FALSE(module->isLoading());

    // Created after the refusal, so that one is not counted.
    QSignalSpy error(module.get(), &ZyrModuleSrvDex::errorOccurred);
    module->requestPairs();
    EXPECT_TRUE(module->isLoading());
    shots.fire(ZyrModuleSrvDex::kReplyTimeoutMs);
    EXPECT_FALSE(module->isLoading());
    // The time-out has already closed this request; its answer is discarded, so hasData() stays
    // false until a new request is answered.
    transport.answer(1, s_pairs());  // late: ignored
    EXPECT_FALSE(module->hasData());
    module->requestPairs();
    transport.answer(2, s_pairs());
    EXPECT_TRUE(module->hasData());
    transport.sent.clear();
    module->requestPairs();
    transport.answer(0, QByteArray());
    // The count covers the time-out, the late reply, the good reply and the empty one together; a
    // single error may come of the four.
    EXPECT_EQ(error.count(), 1);
}

// --- pending order operations ----------------------------------------------------------------

QByteArray s_myOrders(const QStringList& askHashes, const QStringList& bidHashes = {})
{
    return srvDexMyOrdersJson(askHashes, bidHashes, 1700000000);
}

// Adds a transaction queue to the module fixture. The module turns queued DEX operations into
// pending order rows, keyed by the queue hash.
class ModuleSrvDexPending : public ModuleSrvDex {
protected:
    void SetUp() override
    {
        // The queue is started before the module is built and runs on the same test clock, so
        // timestamps from both can be compared with s_now.
        queued.start([] { return s_now; });
        queue = queued.queue;
        ModuleSrvDex::SetUp();
        selectPair();
    }
    void TearDown() override
    {
        // Members of this class are destroyed before those of the base class, so the module would
        // outlive the queue it listens to. It is released here first, and then the queue is
        // stopped.
        module.reset();
        queued.stop();
    }
    // Operations wait in line per wallet. The first one added for a wallet is the current one;
    // later ones for the same wallet show a status ending in "_queued" until it is gone.
    void add(const std::string& command, const std::string& queueHash, CommandExecution::ParamMap params = {},
             const std::string& wallet = "addrW")
    {
        queued.add(command, queueHash, std::move(params), wallet);
    }
    // Asks for the wallet's orders and answers with the given list.
    void answerMyOrders(const QByteArray& reply)
    {
        // Cleared so that the answer at index 0 goes to the request made here. Indexes a test took
        // earlier are no longer valid after this call.
        transport.sent.clear();
        module->requestMyOrders("addrW");
        transport.answer(0, reply);
    }
    // A key that isn't in the table reads as a default entry, so absence is tested with contains()
    // instead.
    QString status(const QString& key) const { return module->pendingOrderMap().value(key).status; }

    SrvDexTestQueue queued;
    ZyrTransactionQueueController* queue = nullptr;
};
using Queue = ZyrTransactionQueueController;

TEST_F(ModuleSrvDexPending, QueuedCreationThenRemovalDoneUntilConfirmedOrTimedOut)
{
    add("ZyrTxSrvDexOrderRemove", "q1", {{"order", "0xO1"}});
    add("ZyrTxSrvDexOrderCreate", "q2", {{"token_sell", "ZORB"}, {"value", "2.0"}});
    EXPECT_EQ(status("q1"), "removing");
    EXPECT_EQ(status("q2"), "creating_queued");
    // Looked up by the order's hash, while the table itself is keyed by the hash of the queue
    // entry.
    EXPECT_EQ(module->getPendingStatus("0xO1"), "removing");

    // Moves time on so that the timestamp checked below can only be the moment the removal was
    // seen as done, not the moment it was queued.
    s_now += 5;
    // Taking q1 out of the queue makes q2 the current operation. After the update q2 loses its
    // "_queued" ending, and q1, no longer in the queue, turns from "removing" to "removing_done".
    queue->clearCurrentOperation("addrW", Queue::RemovalReason::ManualRequest);
    ASSERT_EQ(queue->operations("addrW").size(), 1);
    module->updatePendingOrdersFromQueue();
    EXPECT_EQ(status("q2"), "creating");
    EXPECT_EQ(status("q1"), "removing_done");
    EXPECT_EQ(module->pendingOrderMap().value("q1").timestamp, s_now);

    // Still listed: kept until more than 120 s have passed.
    const qint64 done = s_now;
    s_now = done + 120;
    answerMyOrders(s_myOrders({"0xO1"}));
    EXPECT_EQ(status("q1"), "removing_done");
    // The limit is exclusive: at 120 s the row is still kept, at 121 s it goes, although the order
    // is still listed.
    s_now = done + 121;
    answerMyOrders(s_myOrders({"0xO1", "0xO9"}));
    EXPECT_FALSE(module->pendingOrderMap().contains("q1"));
}

TEST_F(ModuleSrvDexPending, RemovalConfirmedWhenUnlisted)
{
    add("ZyrTxSrvDexOrderRemove", "q1", {{"order", "0xO1"}});
    answerMyOrders(s_myOrders({"0xO1", "0xO2"}));
    queue->clearCurrentOperation("addrW", Queue::RemovalReason::ManualRequest);
    module->updatePendingOrdersFromQueue();
    EXPECT_EQ(status("q1"), "removing_done");
    QSignalSpy changed(module.get(), &ZyrModuleSrvDex::pendingOrdersChanged);
    // The clock has not moved since the removal was done, so the row disappears because 0xO1 is
    // missing from the reply, not because of the time limit.
    answerMyOrders(s_myOrders({"0xO2"}));
    EXPECT_FALSE(module->hasPendingOrders());
    EXPECT_GE(changed.count(), 1);
}

TEST_F(ModuleSrvDexPending, CancelAllExpandsBothSidesIgnoringPairCase)
{
    // The wallet's orders must be known first, because a cancel-all entry is expanded into one row
    // per matching order in that list.
    answerMyOrders(s_myOrders({"0xA1"}, {"0xB1"}));
    add("ZyrTxSrvDexCancelAll", "q1", {{"pair", "zorb/qav"}, {"side", ""}});
    // Row keys join the queue hash and the order hash, and no row is kept under q1 alone. An empty
    // side means both asks and bids, and "zorb/qav" matches the pair ZORB/QAV.
    EXPECT_EQ(status("q1_0xA1"), "removing");
    EXPECT_EQ(status("q1_0xB1"), "removing");
    EXPECT_FALSE(module->pendingOrderMap().contains("q1"));
    add("ZyrTxSrvDexCancelAll", "q2", {{"pair", "ZORB/QAV"}, {"side", "bid"}});
    // q2 waits behind q1 in the same wallet, hence the queued status. Its side is bid, so 0xA1 is
    // left out, while 0xB1 now has a row from each operation.
    EXPECT_EQ(status("q2_0xB1"), "removing_queued");
    EXPECT_FALSE(module->pendingOrderMap().contains("q2_0xA1"));
}

TEST_F(ModuleSrvDexPending, MempoolPrefixIsCaseSensitive)
{
    add("ZyrTxSrvDexOrderCreate", "mempool_1");
    // Placed in a second wallet to show that the table gathers operations across wallets. The
    // capital M keeps the hash from counting as a mempool entry.
    add("ZyrTxSrvDexOrderCreate", "Mempool_2", {}, "addrV");
    add("ZyrTxCreate", "other");  // not a DEX operation
    EXPECT_TRUE(module->pendingOrderMap().value("mempool_1").isFromMempool);
    EXPECT_FALSE(module->pendingOrderMap().value("Mempool_2").isFromMempool);
    EXPECT_FALSE(module->pendingOrderMap().contains("other"));
    const QVariantList rows = module->getPendingOrders();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap().keys().size(), 9);
}

// --- chart history -----------------------------------------------------------------------------

QByteArray s_candles(qint64 from, int count, qint64 step)
{
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(QJsonObject{{"ts", from + i * step}, {"open", 1}, {"high", 2}, {"low", 0.5}, {"close", 1.5}, {"volume", 1}});
    return s_json(QJsonObject{{"result", QJsonObject{{"ohlc", out}}}});
}

TEST_F(ModuleSrvDex, ChartHistoryNeedsPairAndUnknownTimeframeLoadsDays)
{
    module->requestChartHistory("4H");
    EXPECT_TRUE(transport.sent.empty());
    // The timeframe is stored even though no request could be sent, and the chart bridge must not
    // be left waiting for a reply that will never come.
    EXPECT_EQ(module->chartTimeframe(), "4H");
    EXPECT_EQ(module->chartBridge()->openRequests(), 0);

    selectPair();
    module->requestChartHistory("2H");
    ASSERT_EQ(transport.sent.size(), 1u);
    // An unknown timeframe is loaded in buckets of 86400 seconds, one day, but keeps its own name
    // as the chart's timeframe.
    EXPECT_EQ(transport.sent[0].params.value("bucket"), "86400");
    EXPECT_EQ(transport.sent[0].params.value("view"), "ohlc");
    EXPECT_EQ(transport.sent[0].params.value("fill"), QVariant(true));
    EXPECT_EQ(module->chartTimeframe(), "2H");
}

TEST_F(ModuleSrvDex, ChartReplyForOlderTimeframeIsDropped)
{
    selectPair();
    module->requestChartHistory("1H");
    module->requestChartHistory("4H");
    ASSERT_EQ(transport.sent.size(), 2u);
    QSignalSpy history(module.get(), &ZyrModuleSrvDex::historyUpdated);
    // The 1H reply arrives after the chart has moved on to 4H. Merging it would mix hourly candles
    // into a four-hour chart, so it leaves no trace at all.
    transport.answer(0, s_candles(s_now - 36000, 10, 3600));
    EXPECT_EQ(history.count(), 0);
    EXPECT_TRUE(module->candleEngine()->candles().isEmpty());
    transport.answer(1, s_candles(s_now - 144000, 10, 14400));
    EXPECT_GE(history.count(), 1);
    EXPECT_EQ(module->candleEngine()->candles().size(), 10);
    EXPECT_EQ(module->chartBridge()->chartState(), ZyrDexChartBridge::Ready);
}

TEST_F(ModuleSrvDex, EmptyOlderRepliesWalkBackTwelveTimesThenStop)
{
    selectPair();
    module->requestChartHistory("1H");
    transport.answer(0, s_candles(s_now - 36000, 10, 3600));
    transport.sent.clear();
    module->requestMoreChartHistory(0);
    // Answers 13 requests with nothing. The first 12 empty answers each cause another request
    // further back; the thirteenth does not, so the count stays at 13 and older history is marked
    // as exhausted.
    for (int i = 0; i < 13; ++i) {
        ASSERT_EQ(transport.sent.size(), size_t(i + 1)) << i;
        transport.answer(size_t(i), QByteArrayLiteral(R"({"result":{"ohlc":[]}})"));
    }
    EXPECT_EQ(transport.sent.size(), 13u);  // the first ask and 12 re-asks
    EXPECT_FALSE(module->candleEngine()->hasOlderHistory());
    // Each re-ask ends one bucket before the window it follows.
    EXPECT_EQ(transport.sent[1].params.value("to").toLongLong(),
              transport.sent[0].params.value("from").toLongLong() - 3600);
}

TEST_F(ModuleSrvDex, ClampedOlderWindowMarksNoOlderHistoryAtOnce)
{
    selectPair();
    module->requestChartHistory("1H");
    transport.answer(0, s_candles(7200, 3, 3600));  // oldest candle two buckets after the epoch
    transport.sent.clear();
    module->requestMoreChartHistory(0);
    ASSERT_EQ(transport.sent.size(), 1u);
    // A full window before 7200 would begin below zero, so its start is cut to 0. With nothing
    // earlier left to ask for, one empty reply is enough and no further request follows.
    EXPECT_EQ(transport.sent[0].params.value("from"), "0");
    transport.answer(0, QByteArrayLiteral("[]"));
    EXPECT_EQ(transport.sent.size(), 1u);
    EXPECT_FALSE(module->candleEngine()->hasOlderHistory());
}

TEST_F(ModuleSrvDex, RefreshMergesAndIgnoresEmptyReplies)
{
    selectPair();
    module->requestChartHistory("1H");
    transport.answer(0, s_candles(s_now - 36000, 10, 3600));
    transport.sent.clear();
    s_tick(module->ohlcTimer());
    ASSERT_EQ(transport.sent.size(), 1u);
    // An error reply holds no candles and must leave the ten already shown in place.
    transport.answer(0, QByteArrayLiteral(R"({"error":"boom","errorCode":-32000})"));
    EXPECT_EQ(module->candleEngine()->candles().size(), 10);
    s_tick(module->ohlcTimer());
    transport.answer(1, s_candles(s_now - 3600, 3, 3600));
    // The chart ended at s_now - 3600, and the refresh brings s_now - 3600, s_now and s_now +
    // 3600. The shared timestamp is replaced, not added: 10 + 3 - 1 = 12.
    EXPECT_EQ(module->candleEngine()->candles().size(), 12);
}

// --- error texts -----------------------------------------------------------------------------

TEST(SrvDexReplies, ErrorTexts)
{
    struct Case {
        const char* json;
        const char* text;
    };
    // A code can stand in its own field or in the text as "Error 7:", and it takes precedence over
    // the wording: "wallet open failed" gives one text with code -3 and another without a code.
    // Unrecognised text passes through unchanged, as does "Error 99999999999", whose number does
    // not fit an int. An empty message gives no error, even with a code.
    const Case cases[] = {
        {R"({"error":"Error 7: nothing to buy here"})",
         "No matching orders available for this trading pair. Try placing a limit order instead."},
        {R"({"error":{"code":-3,"message":"WALLET OPEN FAILED: bad"}})", "Wallet open failed"},
        {R"({"error":"wallet open failed"})", "Wallet is locked. Please unlock your wallet with password first."},
        {R"({"result":[{"errors":[{"code":8,"message":"x"}]}]})",
         "Cannot purchase your own order. You can only cancel it."},
        {R"({"error":null,"result":{"a":1}})", ""},
        {R"({"error":"the Network is not found here"})", "Network not available. Please check your connection."},
        {R"({"error":"network busy"})", "network busy"},
        {R"({"error":"Error 99999999999: boom"})", "Error 99999999999: boom"},
        {R"({"error":{"code":"7","message":""}})", ""},
        {R"([1,2])", ""},
        {"not json", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZyrSrvDexReplies::checkResponseErrors(zyrAnswerValue(QByteArray(c.json))), QString(c.text)) << c.json;
    // A code beyond int's range reads as no code (its conversion was undefined).
    EXPECT_EQ(ZyrSrvDexReplies::checkResponseErrors(
                  zyrAnswerValue(QByteArray(R"({"result":[{"errors":[{"code":1e113,"message":"x"}]}]})"))),
              ZyrSrvDexReplies::checkResponseErrors(
                  zyrAnswerValue(QByteArray(R"({"result":[{"errors":[{"code":0,"message":"x"}]}]})"))));
    // With code 0 the text is chosen by the wording alone.
    EXPECT_EQ(ZyrSrvDexReplies::humanizeErrorMessage(0, "request timeout"), "Operation timed out. Please try again.");
}

// The answer a reply slot reads: a refusal as its error object, a text answer as the JSON it
// holds, a text that holds none as that text, none as no answer.
TEST(SrvDexReplies, AnswerOfRefusalsTextAnswersAndNone)
{
    const ZyrJsonValue refusal = ZyrSrvDexReplies::answerOf(ZyrCommandResult::failure(-32601, "Unknown command"));
    EXPECT_EQ(ZyrJsonDocument(refusal).toJson(), R"({"error":"Unknown command","errorCode":-32601})");
    // A refusal is turned into the same error object a node reply would carry, so one check
    // handles both.
    EXPECT_EQ(ZyrSrvDexReplies::checkResponseErrors(refusal), "Unknown command");

    const ZyrJsonValue list = ZyrSrvDexReplies::answerOf(ZyrCommandResult::fromReply(R"([{"ts":1}])"));
    ASSERT_TRUE(list.isArray());
    EXPECT_EQ(ZyrSrvDexReplies::extractOhlcArray(list).size(), 1);

    const ZyrJsonValue object = ZyrSrvDexReplies::answerOf(ZyrCommandResult::fromReply(R"({"result":{"tvl":"5"}})"));
    EXPECT_EQ(ZyrJsonDocument(object).toJson(), R"({"result":{"tvl":"5"}})");

    // Text that isn't JSON is kept as a string and still counts as an answer; an empty text or a
    // null value does not.
    const ZyrJsonValue text = ZyrSrvDexReplies::answerOf(ZyrCommandResult::fromReply("node busy"));
    EXPECT_EQ(text, ZyrJsonValue("node busy"));
    EXPECT_TRUE(ZyrSrvDexReplies::hasAnswer(text));

    EXPECT_FALSE(ZyrSrvDexReplies::hasAnswer(ZyrSrvDexReplies::answerOf(ZyrCommandResult::fromReply(""))));
    EXPECT_FALSE(ZyrSrvDexReplies::hasAnswer(ZyrSrvDexReplies::answerOf(ZyrCommandResult::fromReply(ZyrJsonValue()))));
}

TEST(SrvDexReplies, OhlcArrayShapes)
{
    struct Case {
        const char* json;
        int count;
    };
    // "result" is looked at before "data". An array there is searched for an element holding
    // "ohlc", and is itself taken as the list if none does. An object without "ohlc" ends the
    // search with nothing, while a plain string lets it go on to "data".
    const Case cases[] = {
        {R"([{"ts":1},{"ts":2}])", 2},
        {R"({"ohlc":[{"ts":1}]})", 1},
        {R"({"result":[{"x":1},{"ohlc":[{"ts":1},{"ts":2},{"ts":3}]}]})", 3},
        {R"({"result":[1,2,3,4]})", 4},
        {R"({"result":{"ohlc":[{"ts":1}]}})", 1},
        {R"({"result":{},"data":[1,2]})", 0},
        {R"({"result":"x","data":[1,2]})", 2},
        {R"({"data":{"ohlc":[1]}})", 1},
        {R"({"other":[1]})", 0},
        {R"({"ohlc":"not an array"})", 0},
        {"garbage", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZyrSrvDexReplies::extractOhlcArray(zyrAnswerValue(QByteArray(c.json))).size(), c.count) << c.json;
    EXPECT_TRUE(ZyrSrvDexReplies::extractOhlcArray(ZyrJsonValue()).isEmpty());
}

}  // namespace
