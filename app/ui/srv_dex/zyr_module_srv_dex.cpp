// The DEX trading module; see zyr_module_srv_dex.h.
#include "app/ui/srv_dex/zyr_module_srv_dex.h"
#include "app/core/zyr_clock_now.h"

#include "app/core/zyr_thread_checks.h"
#include "app/commands/dex/register_dex_commands.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/commands/xchange/register_xchange_commands.h"
#include "app/core/zyr_module_host.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/common/zyr_json_reading.h"
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/srv_dex/zyr_candle_engine.h"
#include "app/ui/srv_dex/zyr_chart_timeframe.h"
#include "app/ui/srv_dex/zyr_srv_dex_chart_worker.h"
#include "app/ui/srv_dex/zyr_srv_dex_order_book_worker.h"
#include "app/ui/srv_dex/zyr_dex_chart_bridge.h"
#include "app/ui/srv_dex/zyr_dex_network_proxy_model.h"
#include "app/ui/srv_dex/zyr_srv_dex_market_items.h"
#include "app/ui/srv_dex/zyr_srv_dex_orders_worker.h"
#include "app/ui/srv_dex/zyr_srv_dex_pairs_worker.h"
#include "app/ui/srv_dex/zyr_srv_dex_replies.h"
#include "app/ui/wallet/zyr_data_manager.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDebug>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QTimer>

namespace {

// One command serves the seller summary, trade events, market trades, order details and candles;
// the "view" parameter and the filters sent with it tell them apart.
const QString kHistoryCommand = QString(ZyrCommandName::kGetSrvDexHistory);

// The answer's "result" as the order lists read it; Null for a refused command (logged), which
// lists nothing.
ZyrJsonValue s_result(const ZyrCommandResult& result, const char* what)
{
    if (result.ok)
        return result.data;
    // Only the first 200 characters of the message are logged, so a long error text cannot flood
    // the log.
    qWarning().noquote() << "[ZyrModuleSrvDex]" << what << "failed:" << result.message.left(200);
    return {};
}

// A missing parameter reads the same as an empty one. Callers rely on that: an empty "side" means
// both sides, and an empty "order" makes the scan try "tx_hash".
QString s_param(const CommandExecution::ParamMap& params, const char* key)
{
    const auto it = params.find(key);
    return it == params.end() ? QString() : QString::fromStdString(it->second);
}

}  // namespace

// The workers must exist before the connections below, which use their pointers. The timers are
// created here but not started; that happens in setStatusProcessing(true), so building the module
// sends no request by itself.
ZyrModuleSrvDex::ZyrModuleSrvDex(ZyrModuleHost* controller) : ZyrAbstractModule(controller)
{
    ZYR_ASSERT_MAIN_THREAD();
    setName(QStringLiteral("ZyrModuleSrvDex"));
    initWorkers();
    initTimers();
    connect(m_pairsWorker, &ZyrSrvDexPairsWorker::currentPairChanged, this, &ZyrModuleSrvDex::onCurrentPairChanged);
    connect(m_chartWorker, &ZyrSrvDexChartWorker::statsUpdated, this, &ZyrModuleSrvDex::marketDataUpdated);
    connect(m_chartWorker, &ZyrSrvDexChartWorker::historyUpdated, this, &ZyrModuleSrvDex::historyUpdated);
    connect(m_orderBookWorker, &ZyrSrvDexOrderBookWorker::orderBookUpdated, this, &ZyrModuleSrvDex::orderBookUpdated);
    connect(m_ordersWorker, &ZyrSrvDexOrdersWorker::allOrdersUpdated, this, &ZyrModuleSrvDex::ordersUpdated);
    if (ZyrTransactionQueueController* queue = ZyrTransactionQueueController::getTransactionController())
        connect(queue, &ZyrTransactionQueueController::queueUpdated, this, &ZyrModuleSrvDex::onQueueUpdated);
    if (m_serviceController) {
        if (ZyrDataManager* data = m_serviceController->getDataManager())
            connect(data, &ZyrDataManager::isConnectedChanged, this, &ZyrModuleSrvDex::onNodeConnectionChanged);
    }
    qDebug() << "[ZyrModuleSrvDex] Module initialized";
}

// The timers are children of the module and are deleted later by the QObject base. Stopping them
// first makes sure that none ticks while the module is being taken apart.
ZyrModuleSrvDex::~ZyrModuleSrvDex()
{
    for (QTimer* timer : {m_pairsTimer, m_orderBookTimer, m_ohlcTimer, m_statsTimer})
        timer->stop();
}

void ZyrModuleSrvDex::initWorkers()
{
    // The context stays null when the host has no QML engine. The workers are then still built,
    // with a null context, and only the context properties at the end are left out.
    QQmlContext* context = nullptr;
    if (m_modulesController && m_modulesController->engine())
        context = m_modulesController->engine()->rootContext();
    m_pairsWorker = new ZyrSrvDexPairsWorker(context, this);
    m_orderBookWorker = new ZyrSrvDexOrderBookWorker(context, this);
    m_ordersWorker = new ZyrSrvDexOrdersWorker(context, this);
    m_chartWorker = new ZyrSrvDexChartWorker(context, this);
    m_candleEngine = new ZyrCandleEngine(this);
    // From here on the candles belong to the engine. The chart worker gets them through
    // setCandlesFromEngine() each time the engine reports a change.
    m_chartWorker->candlesFromEngine = true;
    // A large trades reply is taken in after its read on the pool: the next request asks from
    // its newest trade.
    connect(m_chartWorker, &ZyrSrvDexChartWorker::tradesTaken, this, [this] {
        // The maximum keeps the cursor from moving back: with 1000 stored and a newest trade of
        // 950 it stays 1000, so trades already held are not asked for again.
        m_lastTradeTimestamp = qMax(m_lastTradeTimestamp, m_chartWorker->newestTradeTimestamp());
    });
    // The worker gets the new candles before marketDataUpdated goes out, so a listener that reads
    // the chart worker in its slot finds the candles the signal is about.
    connect(m_candleEngine, &ZyrCandleEngine::candlesUpdated, this, [this] {
        m_chartWorker->setCandlesFromEngine(m_candleEngine->candles());
        emit marketDataUpdated();
    });
    m_slippageModel = new ZyrSrvDexSlippageModel(this);
    m_dexNetworkModel = new ZyrDexNetworkProxyModel(this);
    m_chartBridge = new ZyrDexChartBridge(m_chartWorker, this, this);
    if (context) {
        context->setContextProperty(QStringLiteral("srvDexModule"), this);
        context->setContextProperty(QStringLiteral("srvDexSlippageModel"), m_slippageModel);
        context->setContextProperty(QStringLiteral("srvDexCandleEngine"), m_candleEngine);
        context->setContextProperty(QStringLiteral("dexChartBridge"), m_chartBridge);
        context->setContextProperty(QStringLiteral("dexNetworkModel"), m_dexNetworkModel);
    }
}

void ZyrModuleSrvDex::initTimers()
{
    // Sets the interval without starting the timer. resumeUpdates() calls start() with no argument
    // and so depends on the interval being set already.
    const auto make = [this](int interval) {
        auto* timer = new QTimer(this);
        timer->setInterval(interval);
        return timer;
    };
    m_pairsTimer = make(kPairsIntervalMs);
    m_orderBookTimer = make(kOrderBookIntervalMs);
    m_ohlcTimer = make(kOhlcIntervalMs);
    m_statsTimer = make(kStatsIntervalMs);
    connect(m_pairsTimer, &QTimer::timeout, this, &ZyrModuleSrvDex::requestPairs);
    // One tick drives three kinds of request, spread out so they do not reach the node together:
    // the order book at once, all orders after 2 seconds and the trade history after 4. Each
    // checks for a current pair when its turn comes, so a pair dropped in between sends nothing.
    connect(m_orderBookTimer, &QTimer::timeout, this, [this] {
        requestOrderBook();
        schedule(2000, [this] { requestAllOrders(); });
        schedule(4000, [this] { refreshTradeHistory(); });
    });
    connect(m_ohlcTimer, &QTimer::timeout, this, &ZyrModuleSrvDex::requestOhlcRefresh);
    connect(m_statsTimer, &QTimer::timeout, this, [this] { requestMarketStats(QString()); });
}

QObject* ZyrModuleSrvDex::pairsWorkerObject() const { ZYR_ASSERT_MAIN_THREAD(); return m_pairsWorker; }
QObject* ZyrModuleSrvDex::chartWorkerObject() const { ZYR_ASSERT_MAIN_THREAD(); return m_chartWorker; }
QObject* ZyrModuleSrvDex::orderBookWorkerObject() const { ZYR_ASSERT_MAIN_THREAD(); return m_orderBookWorker; }
QObject* ZyrModuleSrvDex::ordersWorkerObject() const { ZYR_ASSERT_MAIN_THREAD(); return m_ordersWorker; }
QObject* ZyrModuleSrvDex::dexNetworkModelObject() const { ZYR_ASSERT_MAIN_THREAD(); return m_dexNetworkModel; }

// The pairs worker owns the current pair, and the module keeps no copy of its own. These getters
// therefore change as soon as the worker's pair does, which onCurrentPairChanged() has to allow
// for when it looks for a change.
QString ZyrModuleSrvDex::baseToken() const { ZYR_ASSERT_MAIN_THREAD(); return m_pairsWorker ? m_pairsWorker->baseToken() : QString(); }
QString ZyrModuleSrvDex::quoteToken() const { ZYR_ASSERT_MAIN_THREAD(); return m_pairsWorker ? m_pairsWorker->quoteToken() : QString(); }
QString ZyrModuleSrvDex::network() const { ZYR_ASSERT_MAIN_THREAD(); return m_pairsWorker ? m_pairsWorker->network() : QString(); }
QString ZyrModuleSrvDex::displayText() const { ZYR_ASSERT_MAIN_THREAD(); return m_pairsWorker ? m_pairsWorker->displayText() : QString(); }
QString ZyrModuleSrvDex::priceChange() const { ZYR_ASSERT_MAIN_THREAD(); return m_chartWorker ? m_chartWorker->priceChange() : QString(); }
QString ZyrModuleSrvDex::high24h() const { ZYR_ASSERT_MAIN_THREAD(); return m_chartWorker ? m_chartWorker->high24h() : QString(); }
QString ZyrModuleSrvDex::low24h() const { ZYR_ASSERT_MAIN_THREAD(); return m_chartWorker ? m_chartWorker->low24h() : QString(); }
QString ZyrModuleSrvDex::volumeBase() const { ZYR_ASSERT_MAIN_THREAD(); return m_chartWorker ? m_chartWorker->volumeBase() : QString(); }
QString ZyrModuleSrvDex::spread() const { ZYR_ASSERT_MAIN_THREAD(); return m_orderBookWorker ? m_orderBookWorker->spread() : QString(); }
QString ZyrModuleSrvDex::bestAsk() const { ZYR_ASSERT_MAIN_THREAD(); return m_orderBookWorker ? m_orderBookWorker->bestAsk() : QString(); }
QString ZyrModuleSrvDex::bestBid() const { ZYR_ASSERT_MAIN_THREAD(); return m_orderBookWorker ? m_orderBookWorker->bestBid() : QString(); }

// The close of the newest candle comes first, so the price text agrees with the chart. Without
// candles, or when that close is not above zero, the chart worker's own price is used. The 'f'
// format with 8 decimals avoids exponents: 1.5 gives "1.50000000".
QString ZyrModuleSrvDex::currentPrice() const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_candleEngine && !m_candleEngine->candles().isEmpty()) {
        const double close = m_candleEngine->candles().last().close;
        if (close > 0)
            return QString::number(close, 'f', 8);
    }
    return m_chartWorker ? m_chartWorker->currentPrice() : QString();
}

CommonWallet::WalletInfo ZyrModuleSrvDex::getWalletInfo(const QString& walletName) const
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrDataManager* data = m_serviceController ? m_serviceController->getDataManager() : nullptr;
    if (!data) {
        qWarning() << "[ZyrModuleSrvDex] getWalletInfo: service controller or data manager not available";
        return {};
    }
    ZyrWalletsManager* wallets = data->getWalletManager();
    if (!wallets) {
        qWarning() << "[ZyrModuleSrvDex] getWalletInfo: wallet manager not available";
        return {};
    }
    // value() returns a default WalletInfo for an unknown name, so callers cannot tell that case
    // from a missing manager by the result; only the missing manager is logged.
    return wallets->getWalletsInfoCopy().value(walletName);
}

// --- plumbing -------------------------------------------------------------------------------

void ZyrModuleSrvDex::runUI(const QString& commandName, const QVariantMap& params, ResultSlot slot)
{
    // Wraps a member function that wants the whole command result, including its ok flag and
    // message. Handlers that need only the JSON answer use the ReplySlot overload instead; the
    // compiler picks by the handler's parameter type.
    runUI(commandName, params, [this, slot](const ZyrCommandResult& result) { (this->*slot)(result); });
}

void ZyrModuleSrvDex::runUI(const QString& commandName, const QVariantMap& params,
                            std::function<void(const ZyrCommandResult&)> reply)
{
    // The other overloads and runUIAnswer() all end in this call, so it is the one place where the
    // module hands a command to the client.
    ZyrCommandClient::run(commandName, params, this, std::move(reply));
}

void ZyrModuleSrvDex::runUI(const QString& commandName, const QVariantMap& params, ReplySlot slot)
{
    runUIAnswer(commandName, params, [this, slot](const ZyrJsonValue& answer) { (this->*slot)(answer); });
}

void ZyrModuleSrvDex::runUIAnswer(const QString& commandName, const QVariantMap& params,
                                  std::function<void(const ZyrJsonValue&)> reply)
{
    // The handler gets what answerOf() makes of the result and no longer sees the ok flag. That is
    // why such handlers test hasAnswer() before they use the answer.
    runUI(commandName, params, [reply = std::move(reply)](const ZyrCommandResult& result) {
        reply(ZyrSrvDexReplies::answerOf(result));
    });
}

// Runs a task once after a delay, and not at all if the module is gone by then. The time-outs and
// staggered requests go through here, so a replaced m_scheduler controls them all.
void ZyrModuleSrvDex::schedule(int ms, std::function<void()> task)
{
    if (m_scheduler) {
        // A replaced scheduler knows nothing of the module's lifetime, and the tasks capture the
        // bare this pointer. The QPointer turns null when the module is destroyed, and the task is
        // then skipped.
        QPointer<ZyrModuleSrvDex> guard(this);
        m_scheduler(ms, [guard, task = std::move(task)] {
            if (guard)
                task();
        });
        return;
    }
    // Passing this as the context makes Qt drop the task when the module is destroyed. A coarse
    // timer may be off by about 5 percent, so a delay of 2000 ms can vary by some 100 ms.
    QTimer::singleShot(ms, Qt::CoarseTimer, this, std::move(task));
}

// The time is in seconds, and a replaced m_clock must keep to that unit: removal entries are
// stamped with it and later compared with kRemovalConfirmSeconds.
qint64 ZyrModuleSrvDex::now() const
{
    return m_clock ? m_clock() : ZyrClock::secsSinceEpoch();
}

void ZyrModuleSrvDex::setLoading(bool loading)
{
    // The signal goes out only on a real change, so the repeated pairs refreshes do not wake
    // listeners that already have the right state.
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit loadingStateChanged();
}

void ZyrModuleSrvDex::setHasData(bool hasData)
{
    if (m_hasData == hasData)
        return;
    m_hasData = hasData;
    emit dataStateChanged();
}

bool ZyrModuleSrvDex::hasCurrentPair() const
{
    // The base token alone decides. The requests that need a pair return quietly when this is
    // false, so they may be called at any time.
    return !baseToken().isEmpty();
}

// The parameters shared by the requests about the current pair; callers add their own to the
// returned copy. The node address is read anew on each call, so a changed node takes effect with
// the next request.
QVariantMap ZyrModuleSrvDex::pairParams() const
{
    return {{QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()},
            {QStringLiteral("network"), network()},
            {QStringLiteral("pair"), displayText()}};
}

// --- lifecycle ------------------------------------------------------------------------------

void ZyrModuleSrvDex::setStatusProcessing(bool status)
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrAbstractModule::setStatusProcessing(status);
    if (!status) {
        qDebug() << "[ZyrModuleSrvDex] Deactivated - stopping data updates";
        for (QTimer* timer : {m_pairsTimer, m_orderBookTimer, m_ohlcTimer, m_statsTimer})
            timer->stop();
        return;
    }
    qDebug() << "[ZyrModuleSrvDex] Activated - starting data updates";
    // The network model is looked up at activation rather than in the constructor, because it is a
    // context property that may be set later. Once bound it is not looked up again; if it was not
    // found, the next activation tries again.
    if (m_dexNetworkModel && !m_dexNetworkModel->sourceModel() && m_modulesController
        && m_modulesController->engine()) {
        const QVariant source =
            m_modulesController->engine()->rootContext()->contextProperty(QStringLiteral("networkModel"));
        if (auto* model = qobject_cast<QAbstractItemModel*>(source.value<QObject*>())) {
            m_dexNetworkModel->setSourceModel(model);
            qDebug() << "[ZyrModuleSrvDex] Bound networkModel to dexNetworkModel";
        }
    }
    const QString mode = QString::fromStdString(ZyrNodeMode::getNodeModeString());
    // On the first activation m_lastNodeMode is empty and there is nothing old to clear. After a
    // real mode change the network filter goes too, so refreshAllData() below skips its work
    // unless a listener of networkFilterChanged has already set a new filter.
    if (!m_lastNodeMode.isEmpty() && m_lastNodeMode != mode) {
        qDebug() << "[ZyrModuleSrvDex] Node mode changed from" << m_lastNodeMode << "to" << mode
                        << "— clearing stale data";
        clearAllData();
        m_networkFilter.clear();
        emit networkFilterChanged();
    }
    m_lastNodeMode = mode;
    refreshAllData();
    m_pairsTimer->start(kPairsIntervalMs);
    m_orderBookTimer->start(kOrderBookIntervalMs);
    // The candle and statistics timers start later than the other two so that their ticks do not
    // all fall together. The isActive() test matters because resumeUpdates() may have started the
    // timer meanwhile, and starting a running QTimer begins its interval again.
    schedule(15000, [this] {
        if (!m_ohlcTimer->isActive())
            m_ohlcTimer->start(kOhlcIntervalMs);
    });
    schedule(10000, [this] {
        if (!m_statsTimer->isActive())
            m_statsTimer->start(kStatsIntervalMs);
    });
}

// Stops the timers but leaves the module's processing status alone. onNodeConnectionChanged()
// needs that difference: after a reconnect it resumes only a module that is still active.
void ZyrModuleSrvDex::pauseUpdates()
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "[ZyrModuleSrvDex] Pausing auto-updates";
    for (QTimer* timer : {m_pairsTimer, m_orderBookTimer, m_ohlcTimer, m_statsTimer})
        timer->stop();
}

// Restarts only what is stopped and sends nothing at once; the first new data comes when a timer
// first fires. The same delays as at activation keep the slower timers apart from the others.
void ZyrModuleSrvDex::resumeUpdates()
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "[ZyrModuleSrvDex] Resuming auto-updates";
    if (!m_pairsTimer->isActive())
        m_pairsTimer->start();
    if (!m_orderBookTimer->isActive())
        m_orderBookTimer->start();
    if (!m_ohlcTimer->isActive()) {
        schedule(15000, [this] {
            // Tested again inside the task, because another scheduled start may have come first
            // during the 15 seconds.
            if (!m_ohlcTimer->isActive())
                m_ohlcTimer->start();
        });
    }
    if (!m_statsTimer->isActive()) {
        schedule(10000, [this] {
            if (!m_statsTimer->isActive())
                m_statsTimer->start();
        });
    }
}

void ZyrModuleSrvDex::onNodeConnectionChanged(bool connected)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Losing the node also clears the data, so nothing from before the break is taken for current.
    // Reconnecting only restarts the timers, and only when the module is active.
    if (!connected) {
        qDebug() << "[ZyrModuleSrvDex] Node disconnected — pausing updates and clearing data";
        pauseUpdates();
        clearAllData();
    } else if (statusProcessing()) {
        qDebug() << "[ZyrModuleSrvDex] Node reconnected — resuming updates";
        resumeUpdates();
    }
}

void ZyrModuleSrvDex::setNetworkFilter(const QString& network)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (network == m_networkFilter)
        return;
    // Data of the former network is cleared before the filter changes. Going from "" to "A" clears
    // nothing and refreshes; from "A" to "B" clears and then refreshes; from "A" to "" only
    // clears.
    if (!m_networkFilter.isEmpty())
        clearAllData();
    // The filter has to be stored before refreshAllData(), which returns at once on an empty one
    // and whose pairs, TVL and status requests send it.
    m_networkFilter = network;
    emit networkFilterChanged();
    if (!network.isEmpty())
        refreshAllData();
}

void ZyrModuleSrvDex::slotUpdateData()
{
    refreshAllData();
}

// Asks for everything the screen shows, provided a network filter is set. Without a current pair
// only the pairs, TVL and status requests are sent, since the others return early; they follow
// from onCurrentPairChanged() once there is a pair.
void ZyrModuleSrvDex::refreshAllData()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_networkFilter.isEmpty()) {
        qDebug() << "[ZyrModuleSrvDex] refreshAllData skipped - no network filter set";
        return;
    }
    requestPairs();
    requestOrderBook();
    requestAllOrders();
    requestTrades();
    requestMarketStats(QString());
    requestSpread();
    requestTvl(QString());
    requestStatus();
}

void ZyrModuleSrvDex::clearAllData()
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "[ZyrModuleSrvDex] Clearing all data";
    m_pairsWorker->clearCurrentPair();
    m_chartWorker->clear();
    // The trade cursor must be reset together with the chart worker's data. Otherwise the next
    // request would ask only for trades newer than the ones just thrown away, and the older part
    // would stay missing.
    m_lastTradeTimestamp = 0;
    m_lastTradesPair.clear();
    m_orderBookWorker->clear();
    m_ordersWorker->clear();
    m_tvl.clear();
    // The signals come after everything is cleared, so a listener that reads several values at
    // once does not see a mix of old and empty ones.
    emit marketDataUpdated();
    emit orderBookUpdated();
    emit ordersUpdated();
    emit spreadUpdated();
    emit allDataCleared();
}

void ZyrModuleSrvDex::setCurrentPair(const QString& baseToken, const QString& quoteToken, const QString& network)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Only the pairs worker is told here. Its currentPairChanged signal leads to
    // onCurrentPairChanged(), which passes the pair to the other workers and sends the requests,
    // so a choice by name and one by index take the same path.
    m_pairsWorker->setCurrentPair(baseToken, quoteToken, network);
}

void ZyrModuleSrvDex::setCurrentPairByIndex(int index)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_pairsWorker->setCurrentPairIndex(index);
}

void ZyrModuleSrvDex::updateWorkersCurrentPair()
{
    // Read once, so that all three workers get the same pair. This has to run before new requests
    // are sent, so that the workers already hold the pair their replies belong to.
    const QString base = baseToken(), quote = quoteToken(), net = network();
    m_orderBookWorker->setCurrentPair(base, quote, net);
    m_ordersWorker->setCurrentPair(base, quote, net);
    m_chartWorker->setCurrentPair(base, quote, net);
}

void ZyrModuleSrvDex::onCurrentPairChanged()
{
    // The orders worker still holds the pair of the last hand-over, so it serves as the previous
    // pair. The comparison must come before updateWorkersCurrentPair(); after it both sides would
    // be equal and no change would be seen.
    const bool changed = baseToken() != m_ordersWorker->baseToken() || quoteToken() != m_ordersWorker->quoteToken()
                         || network() != m_ordersWorker->network();
    updateWorkersCurrentPair();
    requestOrderBook();
    requestAllOrders();
    requestTrades();
    requestMarketStats(QString());
    requestSpread();
    // A signal for the pair already in use still refreshes the live data above, but does not
    // reload the chart or trade history and is not passed on to listeners.
    if (!changed)
        return;
    requestChartHistory(m_chartTimeframe);
    if (!m_tradeHistoryAddress.isEmpty()) {
        // The stored trades belong to the former pair and must go before the new query, or they
        // would be shown under the new pair until the replies arrive.
        m_ordersWorker->clearTradeHistory();
        refreshTradeHistory();
    }
    emit currentPairChanged();
}

void ZyrModuleSrvDex::resetWalletData()
{
    ZYR_ASSERT_MAIN_THREAD();
    // The empty addresses also switch off replies still on their way: the handlers for own orders,
    // seller summary and trade history drop their reply when the address is empty. That keeps a
    // former wallet's rows from coming back after the worker is cleared.
    m_tradeHistoryAddress.clear();
    m_myOrdersAddress.clear();
    m_ordersWorker->invalidateAllOrdersCache();
    m_ordersWorker->clearWalletData();
}

// --- queries and replies --------------------------------------------------------------------

void ZyrModuleSrvDex::requestPairs()
{
    ZYR_ASSERT_MAIN_THREAD();
    setLoading(true);
    QVariantMap params{{QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()}};
    if (!m_networkFilter.isEmpty())
        params.insert(QStringLiteral("network"), m_networkFilter);
    // Only the newest query's reply counts; one that never comes stops counting after the
    // time-out so the loading mark and later refreshes are not held for good.
    const quint64 request = ++m_pairsRequest;
    runUI(QString(ZyrCommandName::kGetSrvDexPairs), params, [this, request](const ZyrCommandResult& reply) {
        if (request == m_pairsRequest)
            onPairsResponse(reply);
    });
    schedule(kReplyTimeoutMs, [this, request] {
        if (request != m_pairsRequest)
            return;
        qWarning() << "[ZyrModuleSrvDex] Pairs query got no reply in time";
        ++m_pairsRequest;
        setLoading(false);
    });
}

void ZyrModuleSrvDex::onPairsResponse(const ZyrCommandResult& result)
{
    // Raising the number here settles the query. If request 7 is answered, the number becomes 8,
    // and when the time-out of request 7 fires it finds 7 != 8 and does nothing.
    ++m_pairsRequest;
    setLoading(false);
    // No answer at all (the command gave nothing, or an empty text) is a failure the screen
    // shows; a refusal or an answer without pairs reads as no pairs.
    const bool nothing =
        result.ok && (result.answer.isNull() || (result.answer.isString() && result.answer.toString().empty()));
    if (nothing) {
        emit errorOccurred(tr("Failed to get pairs data"));
        return;
    }
    m_pairsWorker->updateFromResult(result.answer.toObject().value("result"));
    // Read after the update, because it reports whether the model now holds at least one pair.
    setHasData(m_pairsWorker->pairsModel()->size() > 0);
}

void ZyrModuleSrvDex::requestOrderBook()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!hasCurrentPair())
        return;
    QVariantMap params = pairParams();
    params.insert(QStringLiteral("depth"), 30);
    runUI(QString(ZyrCommandName::kGetSrvDexOrderBook), params, &ZyrModuleSrvDex::onOrderBookResponse);
}

void ZyrModuleSrvDex::onOrderBookResponse(const ZyrJsonValue& answer)
{
    // Without an answer the worker is not called, so a failed refresh leaves the last order book
    // in place instead of emptying it.
    if (ZyrSrvDexReplies::hasAnswer(answer))
        m_orderBookWorker->takeReply(answer);
}

void ZyrModuleSrvDex::requestAllOrders()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!hasCurrentPair())
        return;
    runUI(QString(ZyrCommandName::kGetSrvDexOrders), pairParams(), &ZyrModuleSrvDex::onAllOrdersResponse);
}

void ZyrModuleSrvDex::onAllOrdersResponse(const ZyrCommandResult& result)
{
    // Unlike the order book, a refused command still reaches the worker here, as Null, so the list
    // does not keep its former orders.
    m_ordersWorker->takeAllOrders(s_result(result, "All orders"));
}

void ZyrModuleSrvDex::requestMyOrders(const QString& seller)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!hasCurrentPair() || seller.isEmpty())
        return;
    // The address is stored first because syncPendingOrdersToWorker() filters by it. Syncing
    // before the query shows the pending orders of a newly chosen wallet without waiting for the
    // node.
    m_myOrdersAddress = seller;
    syncPendingOrdersToWorker();
    QVariantMap params = pairParams();
    params.insert(QStringLiteral("seller"), seller);
    runUI(QString(ZyrCommandName::kGetSrvDexOrders), params, &ZyrModuleSrvDex::onMyOrdersResponse);
}

void ZyrModuleSrvDex::onMyOrdersResponse(const ZyrCommandResult& result)
{
    // The address is emptied by resetWalletData(); a reply that comes after that belongs to a
    // wallet no longer shown.
    if (m_myOrdersAddress.isEmpty())
        return;
    m_ordersWorker->takeMyOrders(s_result(result, "My orders"));
    // The order of these steps matters. The worker takes the fresh list first, the queue scan then
    // marks finished removals as "removing_done", and the cleanup compares those with the fresh
    // list. While such an entry aimed at the active list remains, the scan asks for the orders
    // again, so the check repeats until the entry is confirmed or times out.
    updatePendingOrdersFromQueue();
    cleanupConfirmedPendingOrders();
}

void ZyrModuleSrvDex::onOrderHistoryResponse(const ZyrCommandResult& result)
{
    m_ordersWorker->takeHistory(s_result(result, "Order history"));
}

void ZyrModuleSrvDex::requestOrderHistory(const QString& address)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!hasCurrentPair() || address.isEmpty())
        return;
    // Another address makes the stored trades wrong, so they are cleared before the query. Asking
    // again for the same address only refreshes, and the rows stay visible meanwhile.
    if (address != m_tradeHistoryAddress) {
        m_tradeHistoryAddress = address;
        m_ordersWorker->clearTradeHistory();
    }
    refreshTradeHistory();
}

void ZyrModuleSrvDex::refreshTradeHistory()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!hasCurrentPair() || m_tradeHistoryAddress.isEmpty())
        return;
    // The history of an address takes two queries, because it can be on either side of a trade: a
    // summary of its orders as seller, and the events in which it is the buyer. The replies may
    // come in either order and each goes to its own method of the worker.
    QVariantMap summary = pairParams();
    summary.insert(QStringLiteral("view"), QStringLiteral("summary"));
    summary.insert(QStringLiteral("seller"), m_tradeHistoryAddress);
    summary.insert(QStringLiteral("limit"), QStringLiteral("1000"));
    runUI(kHistoryCommand, summary, &ZyrModuleSrvDex::onOrderSummaryAsSellerResponse);
    QVariantMap trades = pairParams();
    trades.insert(QStringLiteral("view"), QStringLiteral("events"));
    trades.insert(QStringLiteral("buyer"), m_tradeHistoryAddress);
    trades.insert(QStringLiteral("limit"), QStringLiteral("1000"));
    runUI(kHistoryCommand, trades, &ZyrModuleSrvDex::onTradeHistoryResponse);
}

void ZyrModuleSrvDex::onOrderSummaryAsSellerResponse(const ZyrCommandResult& result)
{
    if (!m_tradeHistoryAddress.isEmpty())
        m_ordersWorker->takeSellerSummary(s_result(result, "Order summary"));
}

void ZyrModuleSrvDex::onTradeHistoryResponse(const ZyrCommandResult& result)
{
    if (!m_tradeHistoryAddress.isEmpty())
        m_ordersWorker->takeTradeHistory(s_result(result, "Trade history"));
}

void ZyrModuleSrvDex::requestMigrationOrders(const QString& ownerAddr)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Only the network is needed, not a pair: the list is asked for by wallet address over the
    // whole network.
    if (network().isEmpty() || ownerAddr.isEmpty())
        return;
    m_migrationOwnerAddress = ownerAddr;
    const QVariantMap params{{QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()},
                             {QStringLiteral("network"), network()},
                             {QStringLiteral("wallet_address"), ownerAddr}};
    runUI(QString(ZyrCommandName::kGetXchangeOrdersList), params, &ZyrModuleSrvDex::onMigrationOrdersResponse);
}

void ZyrModuleSrvDex::onMigrationOrdersResponse(const ZyrCommandResult& result)
{
    // The older exchange service lists the orders under the network's name; a refusal lists
    // none.
    ZyrJsonObject wrapped;
    // The worker expects the list under "ORDERS", so it is wrapped again: {"net1": [a, b]} becomes
    // {"ORDERS": [a, b]} when the network is "net1". A result without the network's key gives an
    // empty list.
    wrapped.insert("ORDERS", s_result(result, "Migration orders").toObject().value(network().toStdString()).toArray());
    m_ordersWorker->takeMigrationOrders(ZyrJsonValue(std::move(wrapped)));
}

void ZyrModuleSrvDex::requestTrades()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!hasCurrentPair()) {
        m_lastTradesPair.clear();
        m_lastTradeTimestamp = 0;
        return;
    }
    // The cursor is valid for one pair only. Another pair starts from 0, which leaves out "from"
    // below and so sets no lower time limit.
    if (displayText() != m_lastTradesPair) {
        m_lastTradeTimestamp = 0;
        m_lastTradesPair = displayText();
    }
    QVariantMap params = pairParams();
    params.insert(QStringLiteral("view"), QStringLiteral("events"));
    params.insert(QStringLiteral("type"), QStringLiteral("market"));
    // Later requests ask only for what is new. With a newest trade at 1700000000 the query starts
    // from 1700000001, so that trade is not delivered twice.
    if (m_lastTradeTimestamp > 0)
        params.insert(QStringLiteral("from"), QString::number(m_lastTradeTimestamp + 1));
    runUI(kHistoryCommand, params, &ZyrModuleSrvDex::onTradesResponse);
}

void ZyrModuleSrvDex::onTradesResponse(const ZyrJsonValue& answer)
{
    if (!ZyrSrvDexReplies::hasAnswer(answer))
        return;
    m_chartWorker->takeTradesReply(answer);
    // Covers a reply the worker takes in during the call. For one it finishes later, the
    // tradesTaken connection in initWorkers() moves the cursor instead.
    m_lastTradeTimestamp = qMax(m_lastTradeTimestamp, m_chartWorker->newestTradeTimestamp());
}

void ZyrModuleSrvDex::requestMarketStats(const QString& period)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!hasCurrentPair())
        return;
    QVariantMap params = pairParams();
    // An empty period is left out rather than sent as empty text, which leaves the choice of
    // period to the command.
    if (!period.isEmpty())
        params.insert(QStringLiteral("period"), period);
    runUI(QString(ZyrCommandName::kGetSrvDexMarketStats), params, &ZyrModuleSrvDex::onMarketStatsResponse);
}

void ZyrModuleSrvDex::onMarketStatsResponse(const ZyrJsonValue& answer)
{
    if (ZyrSrvDexReplies::hasAnswer(answer) && m_chartWorker)
        m_chartWorker->takeMarketStats(answer);
}

void ZyrModuleSrvDex::requestSpread()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (hasCurrentPair())
        runUI(QString(ZyrCommandName::kGetSrvDexSpread), pairParams(), &ZyrModuleSrvDex::onSpreadResponse);
}

void ZyrModuleSrvDex::onSpreadResponse(const ZyrJsonValue& answer)
{
    // The reply serves only as a notice. Its content is not stored; spread() reads the value from
    // the order book worker.
    if (ZyrSrvDexReplies::hasAnswer(answer))
        emit spreadUpdated();
}

void ZyrModuleSrvDex::requestVolume()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (hasCurrentPair())
        runUI(QString(ZyrCommandName::kGetSrvDexVolume), pairParams(), &ZyrModuleSrvDex::onVolumeResponse);
}

void ZyrModuleSrvDex::onVolumeResponse(const ZyrJsonValue&)
{
    emit volumeUpdated();
}

void ZyrModuleSrvDex::requestTvl(const QString& token)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Uses the network filter rather than the pair's network, so it works before a pair is chosen.
    QVariantMap params{{QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()},
                       {QStringLiteral("network"), m_networkFilter}};
    if (!token.isEmpty())
        params.insert(QStringLiteral("token"), token);
    runUI(QString(ZyrCommandName::kGetSrvDexTvl), params, &ZyrModuleSrvDex::onTvlResponse);
}

void ZyrModuleSrvDex::onTvlResponse(const ZyrCommandResult& result)
{
    // A refused command empties the stored value, so an old figure is not shown as if it were
    // current.
    m_tvl = result.ok ? ZyrJsonReading::text(result.data.toObject(), "tvl") : QString();
    emit tvlUpdated(m_tvl);
    emit marketDataUpdated();
}

void ZyrModuleSrvDex::requestStatus()
{
    ZYR_ASSERT_MAIN_THREAD();
    const QVariantMap params{{QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()},
                             {QStringLiteral("network"), m_networkFilter},
                             {QStringLiteral("pair"), hasCurrentPair() ? displayText() : QString()}};
    runUI(QString(ZyrCommandName::kGetSrvDexStatus), params, &ZyrModuleSrvDex::onStatusResponse);
}

void ZyrModuleSrvDex::onStatusResponse(const ZyrCommandResult& result)
{
    // A refused command is read as an empty object, so the signal still goes out, with the values
    // int32Of() gives for absent fields.
    const ZyrJsonObject status = result.ok ? result.data.toObject() : ZyrJsonObject();
    emit statusUpdated({{QStringLiteral("asks"), ZyrSrvDexReplies::int32Of(status.value("asks"))},
                        {QStringLiteral("bids"), ZyrSrvDexReplies::int32Of(status.value("bids"))},
                        {QStringLiteral("count"), ZyrSrvDexReplies::int32Of(status.value("count"))}});
}

void ZyrModuleSrvDex::requestOrderDetails(const QString& orderHash)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (orderHash.isEmpty()) {
        qWarning() << "[ZyrModuleSrvDex] requestOrderDetails: empty orderHash";
        return;
    }
    if (network().isEmpty()) {
        qWarning() << "[ZyrModuleSrvDex] requestOrderDetails: no network selected";
        return;
    }
    // One request per order hash; each reply is reported under the hash it was asked for,
    // and only while that request is the one awaited for the hash (not after its time-out).
    if (m_pendingDetails.contains(orderHash))
        return;
    // value() on the map gives 0 for a hash that is not awaited, so 0 must not be the number of a
    // real request. Raising the counter before using it makes the first number 1 when the counter
    // starts at 0.
    const quint64 request = ++m_detailsRequests;
    m_pendingDetails.insert(orderHash, request);
    const QVariantMap params{{QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()},
                             {QStringLiteral("network"), network()},
                             {QStringLiteral("order"), orderHash},
                             {QStringLiteral("view"), QStringLiteral("events")}};
    runUI(kHistoryCommand, params,
          [this, orderHash, request](const ZyrCommandResult& result) { onOrderDetailsReply(orderHash, request, result); });
    schedule(kReplyTimeoutMs, [this, orderHash, request] {
        if (m_pendingDetails.value(orderHash) != request)
            return;
        // Removing the entry frees the hash, so its details can be asked for again after a lost
        // reply.
        m_pendingDetails.remove(orderHash);
        qWarning() << "[ZyrModuleSrvDex] Order details got no reply in time:" << orderHash;
    });
}

void ZyrModuleSrvDex::onOrderDetailsReply(const QString& hash, quint64 request, const ZyrCommandResult& result)
{
    // If request 3 for a hash timed out and the hash was asked for again as request 4, the late
    // reply to 3 is dropped here and the entry of 4 stays in place.
    if (m_pendingDetails.value(hash) != request) {
        qWarning() << "[ZyrModuleSrvDex] onOrderDetailsResponse: no pending orderHash";
        return;
    }
    // The entry goes before any signal is sent, so a listener may ask for the same hash again from
    // its own slot.
    m_pendingDetails.remove(hash);
    if (!result.ok) {
        qWarning().noquote() << "[ZyrModuleSrvDex] onOrderDetailsResponse: failed:" << result.message.left(200);
        // An empty list is still reported for a refused command, so whoever waits for this hash
        // learns that the request has ended.
        emit orderDetailsReceived(hash, {});
        return;
    }
    // The order's record: the result object, or the first element of a result array.
    const ZyrJsonObject root =
        result.data.isArray() ? result.data.toArray().at(0).toObject() : result.data.toObject();
    ZyrJsonArray events;
    // The events are looked for under "history" first, and under "events" only when that key is
    // absent. With neither, the list stays empty and is reported as such.
    if (root.contains("history"))
        events = root.value("history").toArray();
    else if (root.contains("events"))
        events = root.value("events").toArray();
    QVariantList list;
    for (const ZyrJsonValue& event : events.elements())
        list.append(ZyrJsonReading::variantMap(event.toObject()));
    emit orderDetailsReceived(hash, list);
}

// --- pending order operations ---------------------------------------------------------------

void ZyrModuleSrvDex::onQueueUpdated(const QString&)
{
    updatePendingOrdersFromQueue();
}

// Brings m_pendingOrderMap in line with the transaction queue in two passes. The first adds or
// updates an entry for each matching operation and notes its key in seen. The second handles
// entries no longer queued: removals wait as "removing_done" for the order list to confirm them,
// the others are dropped. The worker is then synced, and the affected order lists are asked for
// again.
void ZyrModuleSrvDex::updatePendingOrdersFromQueue()
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrTransactionQueueController* queue = ZyrTransactionQueueController::existingController();
    if (!queue)
        return;
    QSet<QString> seen;
    bool changed = false;
    bool refreshActive = false;
    bool refreshMigration = false;
    // The queue changes its lists under its own lock; scan copies taken through its queries.
    QStringList wallets = queue->wallets();
    std::sort(wallets.begin(), wallets.end());
    for (const QString& wallet : wallets) {
        const QList<ZyrTransactionQueueController::QueuedOperation> operations = queue->operations(wallet);
        for (int j = 0; j < operations.size(); ++j) {
            const auto& op = operations.at(j);
            const QString name = QString::fromStdString(op.commandName);
            const auto has = [&name](const char* part) { return name.contains(QLatin1String(part), Qt::CaseInsensitive); };
            // Operations of other services share the queue; only names containing "SrvDex" or
            // "Xchange", in any letter case, are followed here.
            if (!has("SrvDex") && !has("Xchange"))
                continue;
            const QString queueHash = QString::fromStdString(op.queueHash);
            seen.insert(queueHash);
            QString status = QStringLiteral("creating");
            QString target = QStringLiteral("active");
            // Removal is tested before migration, so a name with both words counts as a removal.
            // The target names the list to reload when the operation ends: "migration" for
            // removals with "Xchange" in the name, "both" for a migration, as it touches both
            // lists, and "active" for the rest.
            if (has("Remove") || has("Cancel")) {
                status = QStringLiteral("removing");
                target = has("Xchange") ? QStringLiteral("migration") : QStringLiteral("active");
            } else if (has("Migrate")) {
                status = QStringLiteral("migrating");
                target = QStringLiteral("both");
            }
            // Only the first operation of a wallet's queue has the plain status; those behind it
            // are marked as waiting. A removal at position 0 is "removing", one at position 1
            // "removing_queued". Both still start with "removing", which the second pass relies
            // on.
            const QString effective = j > 0 ? status + QStringLiteral("_queued") : status;
            const CommandExecution::ParamMap& params = op.effectiveParams;
            // One cancel-all operation stands for many orders, so it is expanded into an entry for
            // each of the wallet's listed orders that matches its pair and side. The orders come
            // from the worker's present list; when that is empty, no entry is made.
            if (has("CancelAll") && m_ordersWorker) {
                const QString pair = s_param(params, "pair");
                const QString side = s_param(params, "side");
                for (const ZyrSrvDexOrderItem& order : m_ordersWorker->myOrdersRaw()) {
                    if (order.pair.compare(pair, Qt::CaseInsensitive) != 0)
                        continue;
                    if (!side.isEmpty() && order.side.compare(side, Qt::CaseInsensitive) != 0)
                        continue;
                    // The joined key keeps the entries of one operation apart: queue hash "q1" and
                    // order "o7" give "q1_o7". An order that has since left the list is not marked
                    // as seen, so the second pass treats its removal as finished even while the
                    // operation is still queued.
                    const QString key = queueHash + QLatin1Char('_') + order.hash;
                    seen.insert(key);
                    auto it = m_pendingOrderMap.find(key);
                    if (it != m_pendingOrderMap.end()) {
                        if (it->status != effective)
                            it->status = effective;
                        continue;
                    }
                    ZyrPendingOrderInfo info;
                    info.orderHash = order.hash;
                    info.queueHash = key;
                    info.wallet = wallet;
                    info.status = effective;
                    info.side = order.side;
                    info.targetTab = target;
                    info.timestamp = op.createdAt;
                    m_pendingOrderMap.insert(key, info);
                    qDebug() << "[ZyrModuleSrvDex] Added cancel_all pending:" << "key:" << key << "orderHash:"
                             << order.hash << "side:" << side << "inMempool:" << (j == 0 ? "true" : "false");
                }
                continue;
            }
            const QString txHash = QString::fromStdString(op.txHash);
            auto it = m_pendingOrderMap.find(queueHash);
            if (it != m_pendingOrderMap.end()) {
                if (it->status != effective) {
                    qDebug() << "[ZyrModuleSrvDex] Updated pending order status:" << queueHash << "from"
                             << it->status << "to" << effective;
                    it->status = effective;
                }
                // The transaction hash may become known only after the entry was made, so it is
                // filled in later. An empty one does not erase a hash already stored.
                if (!txHash.isEmpty() && txHash != it->txHash)
                    it->txHash = txHash;
                continue;
            }
            ZyrPendingOrderInfo info;
            // The commands name the order differently: "order" is tried first, then "tx_hash".
            // With neither, the hash stays empty, and such an entry cannot be matched with a
            // listed order.
            info.orderHash = s_param(params, "order");
            if (info.orderHash.isEmpty())
                info.orderHash = s_param(params, "tx_hash");
            info.queueHash = queueHash;
            info.txHash = txHash;
            info.wallet = wallet;
            info.status = effective;
            info.tokenSell = s_param(params, "token_sell");
            info.tokenBuy = s_param(params, "token_buy");
            info.amount = s_param(params, "value");
            info.rate = s_param(params, "rate");
            info.side = s_param(params, "side");
            info.unit = s_param(params, "unit");
            info.timestamp = op.createdAt;
            info.targetTab = target;
            info.isFromMempool = queueHash.startsWith(QStringLiteral("mempool_"));
            m_pendingOrderMap.insert(queueHash, info);
            qDebug() << "[ZyrModuleSrvDex] Added pending order:" << "queueHash:" << queueHash << "txHash:" << txHash
                     << "wallet:" << wallet << "status:" << effective << "orderHash:" << info.orderHash
                     << "targetTab:" << target << "inMempool:" << (j == 0 ? "true" : "false")
                     << "isFromMempool:" << info.isFromMempool;
        }
    }

    const auto requestRefresh = [&](const QString& target) {
        if (target == QLatin1String("active") || target == QLatin1String("both"))
            refreshActive = true;
        if (target == QLatin1String("migration") || target == QLatin1String("both"))
            refreshMigration = true;
    };
    // Keys are collected first and removed after the loop, since removing an entry while iterating
    // would invalidate the iterator.
    QStringList dropped;
    for (auto it = m_pendingOrderMap.begin(); it != m_pendingOrderMap.end(); ++it) {
        if (seen.contains(it.key()))
            continue;
        // A removal that has left the queue may still be in the node's list for a while. Keeping
        // its entry lets the order be shown as being removed until cleanupConfirmedPendingOrders()
        // ends the wait.
        if (it->status.startsWith(QStringLiteral("removing"))) {
            // "removing_done" also starts with "removing", so later scans come here again. This
            // test keeps them from renewing the timestamp; otherwise the waiting time would start
            // over with each scan and never run out.
            if (!it->status.endsWith(QStringLiteral("_done"))) {
                it->status = QStringLiteral("removing_done");
                it->timestamp = now();
                qDebug() << "[ZyrModuleSrvDex] Pending order completed, keeping until confirmed:" << it.key()
                         << "orderHash:" << it->orderHash;
                changed = true;
            }
            requestRefresh(it->targetTab);
            continue;
        }
        // A finished creation or migration needs no waiting entry: its result should appear in the
        // order list, so the list is asked for again and the entry dropped.
        if (it->status.startsWith(QStringLiteral("migrating")) || it->status.startsWith(QStringLiteral("creating")))
            requestRefresh(it->targetTab);
        dropped.append(it.key());
    }
    for (const QString& key : dropped) {
        m_pendingOrderMap.remove(key);
        qDebug() << "[ZyrModuleSrvDex] Removed pending order:" << key;
    }
    // Status and transaction hash updates in the first pass do not set changed. Testing seen as
    // well makes sure they reach the worker too, at the cost of a sync whenever a matching
    // operation is queued.
    if (!dropped.isEmpty() || !seen.isEmpty() || changed) {
        syncPendingOrdersToWorker();
        emit pendingOrdersChanged();
    }
    // Done last, when the map and the worker are up to date, because requestMyOrders() syncs the
    // pending orders again. Without a chosen address there is no list to refresh.
    if (refreshActive && !m_myOrdersAddress.isEmpty()) {
        qDebug() << "[ZyrModuleSrvDex] Refreshing active orders after queue update";
        requestMyOrders(m_myOrdersAddress);
    }
    if (refreshMigration && !m_myOrdersAddress.isEmpty()) {
        qDebug() << "[ZyrModuleSrvDex] Refreshing migration orders after queue update";
        requestMigrationOrders(m_myOrdersAddress);
    }
}

// Ends the wait of "removing_done" entries by comparing them with the worker's own orders. It must
// therefore run after takeMyOrders() has stored the newest list, as onMyOrdersResponse() does.
void ZyrModuleSrvDex::cleanupConfirmedPendingOrders()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_ordersWorker)
        return;
    QSet<QString> listed;
    for (const ZyrSrvDexOrderItem& order : m_ordersWorker->myOrdersRaw())
        listed.insert(order.hash);
    const qint64 current = now();
    QList<QPair<QString, QString>> gone;
    for (auto it = m_pendingOrderMap.cbegin(); it != m_pendingOrderMap.cend(); ++it) {
        if (it->status != QLatin1String("removing_done"))
            continue;
        // An order hash absent from the list confirms the removal. An entry still listed, or one
        // without an order hash, waits for the time limit: marked at 1000, it goes once now() is
        // more than kRemovalConfirmSeconds past 1000, and exactly at the limit it still stays.
        if (!it->orderHash.isEmpty() && (listed.isEmpty() || !listed.contains(it->orderHash)))
            gone.append({it.key(), QStringLiteral("confirmed_removed")});
        else if (current - it->timestamp > kRemovalConfirmSeconds)
            gone.append({it.key(), QStringLiteral("timed_out")});
    }
    // The entries are removed outside the loop over the map. The log line reads the order hash
    // before the entry is gone.
    for (const auto& [key, reason] : gone) {
        qDebug() << "[ZyrModuleSrvDex] Cleaning up pending:" << key << "orderHash:"
                 << m_pendingOrderMap.value(key).orderHash << reason;
        m_pendingOrderMap.remove(key);
    }
    if (!gone.isEmpty()) {
        syncPendingOrdersToWorker();
        emit pendingOrdersChanged();
    }
}

void ZyrModuleSrvDex::syncPendingOrdersToWorker()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_ordersWorker)
        return;
    // The worker gets only the entries of the wallet whose orders are shown. With no address the
    // list is empty, which takes the former wallet's pending rows away while the map keeps them
    // for later.
    QList<ZyrPendingOrderInfo> list;
    if (!m_myOrdersAddress.isEmpty()) {
        for (const ZyrPendingOrderInfo& info : std::as_const(m_pendingOrderMap)) {
            if (info.wallet == m_myOrdersAddress)
                list.append(info);
        }
    }
    m_ordersWorker->updatePendingOrders(list);
}

QVariantList ZyrModuleSrvDex::getPendingOrders() const
{
    ZYR_ASSERT_MAIN_THREAD();
    QVariantList out;
    // All wallets' entries are returned here, not only those of the shown address that the worker
    // gets.
    for (const ZyrPendingOrderInfo& info : m_pendingOrderMap) {
        out.append(QVariantMap{{QStringLiteral("queueHash"), info.queueHash},
                               {QStringLiteral("orderHash"), info.orderHash},
                               {QStringLiteral("status"), info.status},
                               {QStringLiteral("tokenSell"), info.tokenSell},
                               {QStringLiteral("tokenBuy"), info.tokenBuy},
                               {QStringLiteral("amount"), info.amount},
                               {QStringLiteral("rate"), info.rate},
                               {QStringLiteral("side"), info.side},
                               {QStringLiteral("timestamp"), info.timestamp}});
    }
    return out;
}

QString ZyrModuleSrvDex::getPendingStatus(const QString& orderHash) const
{
    ZYR_ASSERT_MAIN_THREAD();
    // Several entries can name the same order, such as a single removal and a cancel-all. The
    // first in the map's order decides; an empty text means that nothing is pending for the order.
    for (const ZyrPendingOrderInfo& info : m_pendingOrderMap) {
        if (info.orderHash == orderHash)
            return info.status;
    }
    return {};
}

// --- chart history --------------------------------------------------------------------------

void ZyrModuleSrvDex::sendHistory(const QVariantMap& query, std::function<void(const ZyrJsonValue&)> apply)
{
    // These copies record what the chart showed when the query was sent. They travel with the
    // reply handler and are compared with the current values when the answer comes, so a slow
    // reply cannot put one pair's candles under another.
    const QString net = network(), pair = displayText(), timeframe = m_chartTimeframe;
    QVariantMap params = query;
    params.insert(QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl());
    params.insert(QStringLiteral("network"), net);
    params.insert(QStringLiteral("pair"), pair);
    params.insert(QStringLiteral("fill"), true);
    runUIAnswer(kHistoryCommand, params, [this, net, pair, timeframe, apply = std::move(apply)](const ZyrJsonValue& reply) {
        // A reply for another network, pair or timeframe than the chart now shows is dropped.
        if (network() != net || displayText() != pair || m_chartTimeframe != timeframe)
            return;
        apply(reply);
    });
}

namespace {

QVariantMap s_queryParams(const ZyrHistoryOhlcQuery& query)
{
    return {{QStringLiteral("view"), query.view},
            {QStringLiteral("from"), QString::number(query.from)},
            {QStringLiteral("to"), QString::number(query.to)},
            {QStringLiteral("bucket"), QString::number(query.bucket)}};
}

}  // namespace

void ZyrModuleSrvDex::requestChartHistory(const QString& timeframe)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Stored before the checks below, so a timeframe chosen while there is no pair is not lost:
    // onCurrentPairChanged() loads the history with it later.
    m_chartTimeframe = timeframe;
    const QString net = network(), pair = displayText();
    if (net.isEmpty() || pair.isEmpty())
        return;
    // The engine needs the timeframe and the pair before it builds the query, which covers a
    // window for just that chart.
    m_candleEngine->setTimeframe(ZyrChartTimeframe::fromText(timeframe));
    m_candleEngine->setContext(net, pair);
    const ZyrHistoryOhlcQuery query = m_candleEngine->buildInitialQuery();
    if (!query.isUsable())
        return;
    // Reported only once a usable query is certain, as the matching onRequestFinished() comes with
    // the reply in onOhlcInitialResponse().
    if (m_chartBridge)
        m_chartBridge->onRequestStarted();
    sendHistory(s_queryParams(query), [this](const ZyrJsonValue& reply) { onOhlcInitialResponse(reply); });
}

void ZyrModuleSrvDex::requestMoreChartHistory(qlonglong beforeTs)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_candleEngine->canRequestMore())
        return;
    if (network().isEmpty() || displayText().isEmpty())
        return;
    // A time of zero or less lets the engine choose the older window itself. A positive time asks
    // for the window before it, which is how the retry after an empty reply moves further back.
    const ZyrHistoryOhlcQuery query =
        beforeTs <= 0 ? m_candleEngine->buildOlderQuery()
                      : ZyrHistoryOhlcQuery::olderWindow(ZyrChartTimeframe::fromText(m_chartTimeframe), beforeTs,
                                                         ZyrCandleEngine::kOlderMinCount);
    if (!query.isUsable()) {
        m_candleEngine->markNoOlderHistory();
        return;
    }
    m_candleEngine->setLoadMoreInFlight(true);
    // The start of this window is kept so that, if the window proves empty, the next one can end
    // where it began.
    m_olderHistoryCursor = query.from;
    sendHistory(s_queryParams(query), [this](const ZyrJsonValue& reply) { onOhlcOlderResponse(reply); });
}

void ZyrModuleSrvDex::requestOhlcRefresh()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (baseToken().isEmpty() || network().isEmpty() || displayText().isEmpty())
        return;
    // Unlike requestChartHistory(), this leaves the timeframe alone and does not tell the bridge,
    // so a periodic refresh is not announced there as a new load.
    m_candleEngine->setContext(network(), displayText());
    const ZyrHistoryOhlcQuery query = m_candleEngine->buildInitialQuery();
    if (!query.isUsable())
        return;
    sendHistory(s_queryParams(query), [this](const ZyrJsonValue& reply) { onOhlcRefreshResponse(reply); });
}

void ZyrModuleSrvDex::onOhlcInitialResponse(const ZyrJsonValue& answer)
{
    // The second argument tells the engine how the candles were asked for: 0 here, 1 for older
    // history and 2 for a refresh. An empty initial reply is passed on as well, while the other
    // two handlers keep empty ones back.
    m_candleEngine->ingestOhlcResponse(ZyrSrvDexReplies::extractOhlcArray(answer), 0);
    // A new initial load starts paging afresh, so the cursor and the count of empty windows from
    // the former chart must not carry over.
    m_olderHistoryCursor = 0;
    m_emptyOlderRetries = 0;
    if (m_chartBridge)
        m_chartBridge->onRequestFinished();
    emit historyUpdated();
}

void ZyrModuleSrvDex::onOhlcOlderResponse(const ZyrJsonValue& answer)
{
    // Cleared before the retry below, which goes through requestMoreChartHistory() and its
    // canRequestMore() test again and sets the mark anew for its own query.
    m_candleEngine->setLoadMoreInFlight(false);
    const ZyrJsonArray candles = ZyrSrvDexReplies::extractOhlcArray(answer);
    if (candles.isEmpty()) {
        // An empty window may be just a gap in trading, so the search goes on further back. If the
        // window starting at 5000 was empty, the next query asks for candles before 5000. After
        // kMaxEmptyOlderRetries such retries in a row the history counts as ended; a window with
        // candles sets the count back to 0.
        if (m_olderHistoryCursor > 0 && m_emptyOlderRetries < kMaxEmptyOlderRetries) {
            ++m_emptyOlderRetries;
            requestMoreChartHistory(m_olderHistoryCursor);
        } else {
            m_candleEngine->markNoOlderHistory();
        }
        return;
    }
    m_emptyOlderRetries = 0;
    m_candleEngine->ingestOhlcResponse(candles, 1);
    emit historyUpdated();
}

void ZyrModuleSrvDex::onOhlcRefreshResponse(const ZyrJsonValue& answer)
{
    const ZyrJsonArray candles = ZyrSrvDexReplies::extractOhlcArray(answer);
    // An empty refresh is ignored, so the candles already on the chart stay.
    if (candles.isEmpty())
        return;
    m_candleEngine->ingestOhlcResponse(candles, 2);
    emit historyUpdated();
}
