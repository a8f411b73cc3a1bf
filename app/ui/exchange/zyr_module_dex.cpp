// The exchange module's construction, timers, token pairs, current pair, current rate and
// rate history; see zyr_module_dex.h. The order lists live in zyr_module_dex_orders.cpp and
// the order operations in zyr_module_dex_placement.cpp.
#include "app/ui/exchange/zyr_module_dex.h"

#include "app/commands/xchange/register_xchange_commands.h"
#include "app/core/zyr_thread_checks.h"
#include "app/core/zyr_module_host.h"
#include "app/json/coin.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_service_controller_base.h"
#include "app/ui/exchange/zyr_candle_chart_worker.h"
#include "app/ui/exchange/zyr_common_dex_methods.h"
#include "app/ui/exchange/zyr_exchange_module_readers.h"
#include "app/ui/exchange/zyr_order_book_worker.h"
#include "app/ui/exchange/zyr_order_history_model.h"
#include "app/ui/exchange/zyr_orders_history_proxy_model.h"
#include "app/ui/exchange/zyr_stock_data_worker.h"
#include "app/ui/exchange/zyr_token_filter_models.h"
#include "app/ui/exchange/zyr_token_pair_model.h"
#include "app/ui/wallet/zyr_data_manager.h"

#include <QDebug>
#include <QJsonArray>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QTimer>

namespace {

// A dispatcher or framework refusal, or a command's error that carries no result.
bool s_isRefusal(const ZyrCommandResult& answer)
{
    // Two shapes count: a failed call with no answer at all, and an object with "error" but no
    // "result". An object holding both is not a refusal and goes on to the readers.
    const ZyrJsonObject o = answer.answer.toObject();
    return (!answer.ok && answer.answer.isNull()) || (o.contains("error") && !o.contains("result"));
}

// The answer's "result" (also beside an error), Null when it has none.
ZyrJsonValue s_result(const ZyrCommandResult& answer)
{
    return answer.answer.toObject().value("result");
}

}  // namespace

// Builds the models, proxies, workers and timers as children of the module, wires proxies to their
// sources and offers them to QML. Without an engine the context is null and only the QML
// registration is skipped.
ZyrModuleDex::ZyrModuleDex(ZyrModuleHost* controller) : ZyrAbstractModule(controller)
{
    ZYR_ASSERT_MAIN_THREAD();
    setName(QStringLiteral("ZyrModuleDex"));
    QQmlContext* context = nullptr;
    if (m_modulesController && m_modulesController->engine())
        context = m_modulesController->engine()->rootContext();

    m_pairModel = new ZyrTokenPairModel(this);
    m_orderHistoryModel = new ZyrOrderHistoryModel(this);
    m_orderHistoryFilter = new OrdersHistoryProxyModel(this);
    m_pairFilter = new TokenPairsProxyModel(this);
    m_netListModel = new ZyrStringListModel(this);
    m_rightPairModel = new ZyrStringListModel(this);
    m_workers = new StockDataWorker(context, this);
    m_walletTokenModel = new ZyrTokensWalletModel(this);
    m_walletTokenFilter = new TokenProxyModel(this);
    const auto makeTimer = [this](int interval) {
        auto* timer = new QTimer(this);
        timer->setInterval(interval);
        return timer;
    };
    // The timers are only prepared here. setStatusProcessing starts the pairs, rate and order
    // history timers, so nothing is polled before the module is opened.
    m_pairsTimer = makeTimer(kPairsIntervalMs);
    m_rateTimer = makeTimer(kRateIntervalMs);
    m_ordersHistoryTimer = makeTimer(kOrdersHistoryIntervalMs);
    m_txListTimer = makeTimer(kTxListIntervalMs);

    m_pairFilter->setSourceModel(m_pairModel);
    m_orderHistoryFilter->setSourceModel(m_orderHistoryModel);
    m_walletTokenFilter->setSourceModel(m_walletTokenModel);
    if (context) {
        context->setContextProperty(QStringLiteral("modelTokenPair"), m_pairFilter);
        context->setContextProperty(QStringLiteral("ordersModelNonFilter"), m_orderHistoryModel);
        context->setContextProperty(QStringLiteral("ordersModel"), m_orderHistoryFilter);
        context->setContextProperty(QStringLiteral("dexNetModel"), m_netListModel);
        context->setContextProperty(QStringLiteral("dexRightPairModel"), m_rightPairModel);
        context->setContextProperty(QStringLiteral("dexTokenModel"), m_walletTokenFilter);
    }
    // The predicate captures the module itself, which is why the destructor has to take it away
    // again.
    m_orderHistoryFilter->setOwnershipPredicate([this](const QString& hash) { return isOwnOrder(hash); });
    // Comes last because it connects the timers and the history filter, which must exist by then.
    onInit();
}

// QObject deletes the children only after this class's own members are gone, so timers and
// predicate are disarmed here while the module is still whole.
ZyrModuleDex::~ZyrModuleDex()
{
    // Timers and the filter are made only when the module starts in a window; a module
    // that never did is destroyed without them.
    for (QTimer* timer : {m_pairsTimer, m_rateTimer, m_ordersHistoryTimer, m_txListTimer})
        if (timer)
            timer->stop();
    // The filter outlives nothing of ours, but its predicate must not reach a half-destroyed module.
    if (m_orderHistoryFilter)
        m_orderHistoryFilter->setOwnershipPredicate({});
}

void ZyrModuleDex::onInit()
{
    // The wallet signals are connected only if a wallet manager is there at construction; there is
    // no later attempt here.
    if (ZyrWalletsManager* wallets = getWalletManager()) {
        connect(wallets, &ZyrWalletsManager::walletInfoChanged, this, &ZyrModuleDex::walletInfoChangedSlot);
        connect(wallets, &ZyrWalletsManager::currentWalletChanged, this, &ZyrModuleDex::currentWalletChangedSlot);
        connect(wallets, &ZyrWalletsManager::walletAllAddressesAssigned, this, &ZyrModuleDex::onAllAddressesAssigned);
    }
    connect(m_pairsTimer, &QTimer::timeout, this, &ZyrModuleDex::requestTokenPairs);
    connect(m_rateTimer, &QTimer::timeout, this, &ZyrModuleDex::requestCurrentTokenPairs);
    connect(m_ordersHistoryTimer, &QTimer::timeout, this, &ZyrModuleDex::requestHistoryOrders);
    connect(m_txListTimer, &QTimer::timeout, this, &ZyrModuleDex::requestTXList);
    connect(this, &ZyrModuleDex::txListChanged, m_orderHistoryFilter, &OrdersHistoryProxyModel::tryUpdateFilter);
}

// --- plumbing -------------------------------------------------------------------------------

ZyrDataManager* ZyrModuleDex::dataManager() const
{
    // Null while there is no service controller, so callers have to check; the getters below turn
    // that into an empty wallet, name or network list.
    return m_serviceController ? m_serviceController->getDataManager() : nullptr;
}

ZyrWalletsManager* ZyrModuleDex::getWalletManager() const
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrDataManager* data = dataManager();
    return data ? data->getWalletManager() : nullptr;
}

QPair<int, QString> ZyrModuleDex::getCurrentWallet() const
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrWalletsManager* wallets = getWalletManager();
    // Index -1 with an empty name stands for "no wallet manager".
    return wallets ? wallets->getCurrentWallet() : QPair<int, QString>(-1, QString());
}

QString ZyrModuleDex::currentWalletName() const
{
    return getCurrentWallet().second;
}

CommonWallet::WalletInfo ZyrModuleDex::currentWalletInfo() const
{
    ZyrWalletsManager* wallets = getWalletManager();
    return wallets ? wallets->getWalletInfo(currentWalletName()) : CommonWallet::WalletInfo();
}

QStringList ZyrModuleDex::getListNetwork() const
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrDataManager* data = dataManager();
    return data ? data->getNetworkList() : QStringList();
}

void ZyrModuleDex::runForResult(const QString& command, const QVariantMap& params, Session session,
                                std::function<void(const ZyrCommandResult&)> reply)
{
    ZyrCommandClient::run(command, params, this, std::move(reply), session);
}

void ZyrModuleDex::runForResult(const QString& command, const QVariantMap& params, Session session,
                                ResultHandler handler)
{
    // Adapts a member function to the general form. The handler is captured by value because it is
    // called after this function has returned.
    runForResult(command, params, session,
                 [this, handler](const ZyrCommandResult& answer) { (this->*handler)(answer); });
}

void ZyrModuleDex::schedule(int ms, std::function<void()> task)
{
    // A scheduler that was set replaces the Qt timer. It knows nothing of the module's lifetime,
    // so the guard drops a task that comes due after the module is gone.
    if (m_scheduler) {
        QPointer<ZyrModuleDex> guard(this);
        m_scheduler(ms, [guard, task = std::move(task)] {
            if (guard)
                task();
        });
        return;
    }
    // With `this` as the context object Qt itself drops the call when the module is destroyed, so
    // no guard is needed.
    QTimer::singleShot(ms, Qt::CoarseTimer, this, std::move(task));
}

QString ZyrModuleDex::nowHHmm() const
{
    return (m_clock ? m_clock() : QDateTime::currentDateTime()).toString(QStringLiteral("HH:mm"));
}

QVariantMap ZyrModuleDex::pairParams() const
{
    // Taken from the current pair at the moment of the call. Without a pair the token and network
    // texts are empty, so the rate and history requests check isCurrentPair first.
    return {{QStringLiteral("nodeMode"),
             ZyrNodeMode::getNodeMode() == ZyrNodeMode::LOCAL ? QStringLiteral("local") : QStringLiteral("remote")},
            {QStringLiteral("network"), m_currentPair.network},
            {QStringLiteral("tokenFrom"), m_currentPair.token1},
            {QStringLiteral("tokenTo"), m_currentPair.token2},
            {QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()}};
}

// --- flags ----------------------------------------------------------------------------------

bool ZyrModuleDex::isCurrentPair() const
{
    ZYR_ASSERT_MAIN_THREAD();
    // Both parts are needed: reset() clears the display text but keeps the network, and such a
    // half-cleared pair must not count as chosen.
    return !m_currentPair.displayText.isEmpty() && !m_currentPair.network.isEmpty();
}

void ZyrModuleDex::setOrderBookIsLoad(bool loaded)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Signals only a real change, since the two setters below recompute the flag on every reply.
    if (m_orderBookIsLoad == loaded)
        return;
    m_orderBookIsLoad = loaded;
    emit orderBookIsLoadChanged();
}

void ZyrModuleDex::updateOrderBookLoadStatus()
{
    ZYR_ASSERT_MAIN_THREAD();
    // The book counts as loaded only when both orders and rate are there. If the orders come first
    // the flag stays false until setRateLoaded(true), and the other way round.
    setOrderBookIsLoad(m_ordersLoaded && m_rateLoaded);
}

void ZyrModuleDex::resetOrderBookFlags()
{
    ZYR_ASSERT_MAIN_THREAD();
    // Both parts are lowered as well as the result; otherwise the next single reply could raise
    // the flag with a half left from the former pair.
    m_ordersLoaded = false;
    m_rateLoaded = false;
    setOrderBookIsLoad(false);
}

void ZyrModuleDex::setOrdersLoaded(bool loaded)
{
    m_ordersLoaded = loaded;
    updateOrderBookLoadStatus();
}

void ZyrModuleDex::setRateLoaded(bool loaded)
{
    m_rateLoaded = loaded;
    updateOrderBookLoadStatus();
}

void ZyrModuleDex::setWalletInfoIsLoad(bool loaded)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_walletInfoIsLoad = loaded;
    // Unlike setOrderBookIsLoad this announces every write, also one that repeats the value.
    emit walletInfoIsLoadChanged();
}

// --- lifecycle ------------------------------------------------------------------------------

void ZyrModuleDex::setStatusProcessing(bool processing)
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrAbstractModule::setStatusProcessing(processing);
    // Opening asks for everything at once, because a timer's first tick comes only after a full
    // interval.
    if (processing) {
        requestHistoryTokenPairs();
        requestTokenPairs();
        requestCurrentTokenPairs();
        requestHistoryOrders();
        m_pairsTimer->start(kPairsIntervalMs);
        m_rateTimer->start(kRateIntervalMs);
        m_ordersHistoryTimer->start(kOrdersHistoryIntervalMs);
        return;
    }
    for (QTimer* timer : {m_pairsTimer, m_rateTimer, m_ordersHistoryTimer, m_txListTimer})
        timer->stop();
    // The transaction list timer was just stopped, so the count of its users starts again from
    // zero with it.
    m_txListUserCount = 0;
    // The orders are the open screen's alone: what is on its way is dropped, and the list and
    // its rows (hundreds of megabytes for a large exchange) are let go; opening asks again.
    forgetOrders();
    setDataIsLoad(false);
    resetOrderBookFlags();
}

void ZyrModuleDex::slotUpdateData()
{
    // Another node: what is on its way from the former one is dropped, and the lists it gives
    // are shown even when they equal the former node's.
    m_pairModel->clear();
    // respondTokenPairs skips a result equal to this one; Null differs from any list, so the next
    // node's list is taken even if it is the same.
    m_lastPairsResult = ZyrJsonValue();
    forgetOrders();
    m_netListModel->clear();
}

void ZyrModuleDex::manualRefreshMain()
{
    ZYR_ASSERT_MAIN_THREAD();
    requestHistoryTokenPairs();
    requestTokenPairs();
    requestCurrentTokenPairs();
    requestHistoryOrders();
}

void ZyrModuleDex::setStepChart(int index)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_stepChart = index;
    emit stepChartChanged(m_stepChart);
}

void ZyrModuleDex::setNetworkFilterText(const QString& network)
{
    ZYR_ASSERT_MAIN_THREAD();
    // An empty name is ignored, so this call can change the network filter but not remove it.
    if (network.isEmpty())
        return;
    m_networkFilter = network;
    m_pairFilter->setNetworkFilter(m_networkFilter);
    emit networkFilterChanged(m_networkFilter);
}

// --- pairs ----------------------------------------------------------------------------------

void ZyrModuleDex::executeRequestTokenPairs(Session session)
{
    ZYR_ASSERT_MAIN_THREAD();
    // One pairs request at a time. A caller turned away still gets initRequestCompleted, so that
    // whoever waits for the signal is not left hanging.
    if (m_pairsRequestPending) {
        emit initRequestCompleted();
        return;
    }
    const QVariantMap params{
        {QStringLiteral("nodeMode"), pairParams().value(QStringLiteral("nodeMode"))},
        {QStringLiteral("network_list"), getListNetwork()},
        {QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()}};
    m_pairsRequestPending = true;
    // The number ties the release below to this one request. If request 5 was answered and 6 is on
    // its way when 5's timeout fires, 5 differs from 6 and the pending flag stays up.
    const quint64 request = ++m_pairsRequest;
    const auto release = [this, request](const char* why) {
        // Also does nothing when the request was already answered, so the timeout of a normal
        // exchange passes without a warning.
        if (request != m_pairsRequest || !m_pairsRequestPending)
            return;
        m_pairsRequestPending = false;
        qWarning() << "[ZyrModuleDex] pairs request" << why << "- it may be sent again";
    };
    runForResult(QString(ZyrCommandName::kGetXchangeTokenPair), params, session, [this, release](const ZyrCommandResult& reply) {
        if (s_isRefusal(reply)) {
            release("refused");
            emit initRequestCompleted();
            return;
        }
        respondTokenPairs(reply);
    });
    // Without this a lost answer would leave the pending flag up and block later pairs requests.
    schedule(kReplyTimeoutMs, [release] { release("got no answer"); });
}

void ZyrModuleDex::respondTokenPairs(const ZyrCommandResult& answer)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_pairsRequestPending = false;
    const ZyrJsonValue result = s_result(answer);
    // The polling mostly brings the same list again; stopping here leaves the models, the current
    // pair and the rates already learnt as they are.
    if (result == m_lastPairsResult) {
        emit initRequestCompleted();
        return;
    }
    m_lastPairsResult = result;
    QList<DEX::InfoTokenPair> pairs;
    QStringList networks;
    // The return value is not needed: an unreadable list leaves both outputs empty, which the next
    // check handles. The pairs read start with the rate "-".
    ZyrExchangeModuleReaders::readPairsResult(result, pairs, networks);
    if (pairs.isEmpty() && networks.isEmpty()) {
        // An empty (or unreadable) list keeps the old one; a list whose every pair is skipped
        // goes on and empties it.
        if (result.toArray().isEmpty()) {
            emit initRequestCompleted();
            return;
        }
    }
    // Taken before the list is replaced, as it tells further down whether these are the first
    // pairs the module has had.
    const qsizetype oldCount = m_pairs.size();
    m_pairs = pairs;
    bool networkReset = false;
    // The current pair is given up when its whole network has gone from the list. A pair missing
    // from a network that is still listed stays current here.
    if (!m_currentPair.network.isEmpty() && !networks.contains(m_currentPair.network)) {
        m_currentPair = DEX::InfoTokenPair();
        networkReset = true;
    }
    m_netListModel->setStringList(networks);
    // With no pair chosen the first of the list becomes current. This has to follow the assignment
    // of m_pairs, where setCurrentTokenPair looks the name up.
    if (m_currentPair.displayText.isEmpty() && !m_pairs.isEmpty()) {
        setCurrentTokenPair(m_pairs.first().displayText, m_pairs.first().network);
        // The filter still names the vanished network and would hide the new pair, so it moves
        // along with it.
        if (networkReset) {
            m_pairFilter->setNetworkFilter(m_currentPair.network);
            emit currentNetworkChanged();
        }
    }
    updateTokenModels();
    // Orders may have arrived before any pairs, and their side and price depend on the pair they
    // match, so they are worked out again once the first pairs are known.
    if (oldCount == 0) {
        // The orders seen from the pairs now, read on the pool as an answer is.
        if (m_lastOrders.shape != ZyrExchangeModuleReaders::OrderListRead::Shape::None)
            takeOrderList({}, true);
        // The names are sorted, so the filter starts on the alphabetically first network.
        if (!networks.isEmpty() && !networks.first().isEmpty()) {
            m_networkFilter = networks.first();
            m_pairFilter->setNetworkFilter(m_networkFilter);
            emit networkFilterChanged(m_networkFilter);
        }
    }
    emit dexNetListChanged();
    emit initRequestCompleted();
}

void ZyrModuleDex::updateTokenModels()
{
    m_pairModel->updateModel(m_pairs);
}

// --- current pair ---------------------------------------------------------------------------

void ZyrModuleDex::setCurrentTokenPair(const QString& namePair, const QString& network)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The loading flags go down before the pair changes, so that the new pair is not shown as
    // loaded on the strength of the old one's data.
    setDataIsLoad(false);
    resetOrderBookFlags();
    // Requests of the former pair must not hold back those of the new one. Their late timeouts do
    // no harm: the request number or the lowered flag makes the release return early.
    m_rateRequestPending = false;
    m_pairsRequestPending = false;
    m_historyRequestedTokens.clear();
    // `namePair` must not refer to m_currentPair's own display text, which is cleared here before
    // the lookup. The two signals after it let listeners see the cleared pair first.
    m_currentPair.reset();
    emit isReadyDataPairChanged();
    emit currentTokenPairInfoChanged();
    // A name that is not found leaves the pair cleared, starts no work and does not send
    // currentTokenPairChanged. An empty name counts as success and passes an empty pair on.
    if (!setCurrentTokenPairVariable(namePair, network))
        return;
    workersUpdate();
    emit currentTokenPairChanged();
}

bool ZyrModuleDex::setCurrentTokenPairVariable(const QString& namePair, const QString& network)
{
    if (namePair.isEmpty()) {
        m_currentPair = DEX::InfoTokenPair();
        return true;
    }
    for (const DEX::InfoTokenPair& pair : std::as_const(m_pairs)) {
        // Name and network are compared together, because the same two tokens can be listed on
        // several networks.
        if (pair.displayText == namePair && pair.network == network) {
            // A copy, not a reference: a rate learnt later has to be written back to m_pairs,
            // which currentRateFirstTimeSlot does.
            m_currentPair = pair;
            return true;
        }
    }
    qWarning().noquote() << "Not found pair: " + namePair;
    return false;
}

void ZyrModuleDex::tokenPairModelCountChanged(int count)
{
    ZYR_ASSERT_MAIN_THREAD();
    // No pairs at all clears the current one. Otherwise the current pair is kept as long as the
    // filter shows it, and replaced by the first shown pair when it does not.
    if (count == 0) {
        setCurrentTokenPair(QString(), QString());
        return;
    }
    // The (display text, network) entries the pair filter lets through now.
    QList<QPair<QString, QString>> shown;
    // Read through the proxy and not from m_pairs, since only rows that pass the filter may become
    // current.
    for (int row = 0; row < m_pairFilter->rowCount(); ++row) {
        const QModelIndex index = m_pairFilter->index(row, 0);
        shown.append({index.data(int(ZyrTokenPairModel::FieldId::displayText)).toString(),
                      index.data(int(ZyrTokenPairModel::FieldId::network)).toString()});
    }
    if (shown.isEmpty()) {
        setCurrentTokenPair(QString(), QString());
        return;
    }
    // Leaving early matters: choosing the same pair again would reset its loading flags and drop
    // its rate.
    if (shown.contains(QPair<QString, QString>(m_currentPair.displayText, m_currentPair.network)))
        return;
    setCurrentTokenPair(shown.first().first, shown.first().second);
}

void ZyrModuleDex::workersUpdate()
{
    // Brings the book, chart and history filter in line with the current pair. Runs when the pair
    // is set and again when its rate changes.
    OrderBookWorker* book = m_workers->orderBookWorker();
    book->setTokenPair(m_currentPair);
    // Pair and rate go in before the orders, because which orders the book keeps, and on which
    // side, depends on both.
    book->setCurrentRate(m_currentPair.rate);
    setBookFromLastOrders();
    // An order list covers every network, so one already answered serves the new pair too and the
    // orders count as loaded without a new request.
    if (m_lastOrders.shape != ZyrExchangeModuleReaders::OrderListRead::Shape::None)
        setOrdersLoaded(true);
    requestHistoryTokenPairs();
    requestCurrentTokenPairs();
    // The chart is given an empty history here and gets the real one when respondTokenPairsHistory
    // accepts a reply.
    m_workers->candleChartWorker()->respondTokenPairsHistory(QJsonArray());
    m_orderHistoryFilter->setPairAndNetworkOrderFilter(m_currentPair.displayText, m_currentPair.network);
}

// --- current rate ---------------------------------------------------------------------------

void ZyrModuleDex::executeRequestCurrentTokenPairs(Session session)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!isCurrentPair()) {
        qWarning() << "The request cannot be executed, there is no data";
        emit initRequestCompleted();
        return;
    }
    // Lets one rate request run at a time; setCurrentTokenPair lowers the flag so that a new pair
    // can ask at once.
    if (m_rateRequestPending) {
        emit initRequestCompleted();
        return;
    }
    m_rateRequestPending = true;
    // Numbered like the pairs request: if request 3 was for the former pair and 4 for this one,
    // the timeout of 3 finds 4 and leaves its pending flag alone.
    const quint64 request = ++m_rateRequest;
    const auto release = [this, request](const char* why) {
        if (request != m_rateRequest || !m_rateRequestPending)
            return;
        m_rateRequestPending = false;
        qWarning() << "[ZyrModuleDex] rate request" << why << "- it may be sent again";
    };
    runForResult(QString(ZyrCommandName::kGetXchangeTokenPriceAverage), pairParams(), session,
        [this, release](const ZyrCommandResult& reply) {
            if (s_isRefusal(reply)) {
                release("refused");
                emit initRequestCompleted();
                return;
            }
            respondCurrentTokenPairs(reply);
        });
    schedule(kReplyTimeoutMs, [release] { release("got no answer"); });
}

void ZyrModuleDex::respondCurrentTokenPairs(const ZyrCommandResult& answer)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Sent before the reply is read, so that the early returns below all count as a finished
    // request.
    emit initRequestCompleted();
    // Lowered before workersUpdate, which asks for the rate again when it has changed; a flag
    // still up would turn that request away.
    m_rateRequestPending = false;
    ZyrExchangeModuleReaders::RateReply rate;
    switch (ZyrExchangeModuleReaders::readRateResult(s_result(answer), rate)) {
    case ZyrExchangeModuleReaders::ReplyState::Empty:
        return;
    case ZyrExchangeModuleReaders::ReplyState::Changed:
        qWarning() << "[respondCurrentTokenPairs] there have been changes in the response of the "
                      "ZyrGetXchangeTokenPriceAverage command.";
        return;
    case ZyrExchangeModuleReaders::ReplyState::Ok:
        break;
    }
    // The pair may have been changed while the request ran; a rate for other tokens is dropped and
    // must not touch the current pair.
    if (rate.tokenFrom + QLatin1Char('/') + rate.tokenTo != m_currentPair.displayText)
        return;
    // Compared as text, so "2.0" and "2.00" count as different. An unchanged rate skips
    // workersUpdate, which would refill the book and hand the chart an empty history.
    if (rate.rate != m_currentPair.rate) {
        m_currentPair.rate = rate.rate;
        m_currentPair.rateValue = rate.rate.toDouble();
        workersUpdate();
    }
    // Has to follow workersUpdate: the point would otherwise be sent before the empty history that
    // call gives the chart.
    m_workers->candleChartWorker()->respondCurrentTokenPairs({{rate.time, m_currentPair.rate}});
    m_currentPair.isReadyData = true;
    // Carries the rate from the current pair's copy back to the list, so that setCurrentTokenPair
    // finds it when the pair is chosen again.
    currentRateFirstTimeSlot();
    emit isReadyDataPairChanged();
    emit currentTokenPairInfoChanged();
    setRateLoaded(true);
    m_mainLastUpdateTime = nowHHmm();
    emit mainLastUpdateTimeChanged();
}

void ZyrModuleDex::currentRateFirstTimeSlot()
{
    ZYR_ASSERT_MAIN_THREAD();
    for (DEX::InfoTokenPair& pair : m_pairs) {
        if (pair.token1 != m_currentPair.token1 || pair.token2 != m_currentPair.token2)
            continue;
        // The signal goes out while the record still holds "-". It marks the first rate since the
        // list was read; later replies only overwrite the value.
        if (pair.rate == QLatin1String("-"))
            emit currentRateFirstTime();
        pair.rate = m_currentPair.rate;
        pair.rateValue = m_currentPair.rateValue;
        return;
    }
}

void ZyrModuleDex::setCurrentRateFromModel()
{
    ZYR_ASSERT_MAIN_THREAD();
    // The opposite direction of currentRateFirstTimeSlot: the list's rate goes to the current
    // pair. Without a match the current rate stays as it is.
    for (const DEX::InfoTokenPair& pair : std::as_const(m_pairs)) {
        if (pair.token1 == m_currentPair.token1 && pair.token2 == m_currentPair.token2) {
            m_currentPair.rate = pair.rate;
            m_currentPair.rateValue = pair.rateValue;
            return;
        }
    }
}

// --- rate history ---------------------------------------------------------------------------

void ZyrModuleDex::executeRequestHistoryTokenPairs(Session session)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!isCurrentPair()) {
        qWarning() << "The request cannot be executed, there is no data";
        emit initRequestCompleted();
        return;
    }
    // The tokens asked for double as the pending mark. After a request for A/B another for A/B is
    // turned away, while A/C is sent because C is not in the list.
    if (m_historyRequestedTokens.contains(m_currentPair.token1) &&
        m_historyRequestedTokens.contains(m_currentPair.token2)) {
        emit initRequestCompleted();
        return;
    }
    m_historyRequestedTokens = QStringList{m_currentPair.token1, m_currentPair.token2};
    const quint64 request = ++m_historyRequest;
    const auto release = [this, request](const char* why) {
        // An empty token list means the request was answered or its pair was left, so only the
        // latest unanswered request is released.
        if (request != m_historyRequest || m_historyRequestedTokens.isEmpty())
            return;
        m_historyRequestedTokens.clear();
        qWarning() << "[ZyrModuleDex] rate history request" << why << "- it may be sent again";
    };
    runForResult(QString(ZyrCommandName::kGetXchangeTokenPriceHistory), pairParams(), session,
        [this, release](const ZyrCommandResult& reply) {
            if (s_isRefusal(reply)) {
                release("refused");
                emit initRequestCompleted();
                return;
            }
            respondTokenPairsHistory(reply);
        });
    // Also frees the mark after a reply that respondTokenPairsHistory did not accept, since that
    // returns without clearing the tokens.
    schedule(kReplyTimeoutMs, [release] { release("got no answer"); });
}

void ZyrModuleDex::respondTokenPairsHistory(const ZyrCommandResult& answer)
{
    ZYR_ASSERT_MAIN_THREAD();
    emit initRequestCompleted();
    ZyrExchangeModuleReaders::HistoryReply history;
    // An empty or changed reply leaves the chart and the loading flags as they are.
    switch (ZyrExchangeModuleReaders::readHistoryResult(answer.answer.toObject().value("result"), history)) {
    case ZyrExchangeModuleReaders::ReplyState::Empty:
        return;
    case ZyrExchangeModuleReaders::ReplyState::Changed:
        qWarning() << "[respondHistoryTokenPairs] The signature of the story has probably changed";
        return;
    case ZyrExchangeModuleReaders::ReplyState::Ok:
        break;
    }
    // Network and both tokens must agree, because a history that arrives after a change of pair
    // would be drawn under the wrong name.
    if (history.network != m_currentPair.network || history.tokenFrom != m_currentPair.token1 ||
        history.tokenTo != m_currentPair.token2) {
        qDebug() << "[respondHistoryTokenPairs] The current pair has changed. The story is rejected";
        return;
    }
    // Cleared only for an accepted history, so the next request for this pair may be sent.
    m_historyRequestedTokens.clear();
    m_workers->candleChartWorker()->respondTokenPairsHistory(history.history);
    setDataIsLoad(true);
    // A history also counts as the rate being there, so together with the orders it can complete
    // the book's loading before a current-rate reply comes.
    setRateLoaded(true);
}

// --- amount helpers -------------------------------------------------------------------------

QString ZyrModuleDex::invertValue()
{
    ZYR_ASSERT_MAIN_THREAD();
    // Zero has no reciprocal, so the answer is the text "0.0" and not an error.
    if (ZyrCommonDexMethods::isZeroText(m_currentPrice))
        return QStringLiteral("0.0");
    // The point makes the coin read the text as whole coins. This changes m_currentPrice itself:
    // "4" becomes "4.0", and the result is 1 / 4 = 0.25.
    if (!m_currentPrice.contains(QLatin1Char('.')))
        m_currentPrice += QLatin1String(".0");
    const Zyr::Coin price(m_currentPrice.toStdString());
    // A second zero check, on the parsed amount: a text not recognised as zero can still give a
    // zero coin, and the division must not see it.
    if (price == Zyr::Coin())
        return QStringLiteral("0.0");
    return QString::fromStdString((Zyr::Coin(std::string("1.0")) / price).toCoinsString());
}

QString ZyrModuleDex::invertValue(const QString& price) const
{
    ZYR_ASSERT_MAIN_THREAD();
    // Works on the given text alone and, unlike the form without an argument, leaves
    // m_currentPrice untouched.
    return ZyrCommonDexMethods::invertValue(price);
}

QString ZyrModuleDex::multCoins(const QString& a, const QString& b) const
{
    ZYR_ASSERT_MAIN_THREAD();
    // This and the helpers after it hand their texts to ZyrCommonDexMethods and keep nothing in
    // the module; they add only the main-thread check.
    return ZyrCommonDexMethods::multCoins(a, b);
}

QString ZyrModuleDex::divCoins(const QString& a, const QString& b) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return ZyrCommonDexMethods::divCoins(a, b);
}

QString ZyrModuleDex::minusCoins(const QString& a, const QString& b) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return ZyrCommonDexMethods::minusCoins(a, b);
}

int ZyrModuleDex::diffNumber(const QString& a, const QString& b) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return ZyrCommonDexMethods::diffNumber(a, b);
}

bool ZyrModuleDex::isValidValue(const QString& value) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return ZyrCommonDexMethods::isValidValue(value);
}
