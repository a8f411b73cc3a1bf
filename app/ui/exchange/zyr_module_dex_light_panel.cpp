// The exchange module's light-panel form; see zyr_module_dex_light_panel.h. The token and
// pair lists, the warning percentage and the stage table are computed in
// zyr_dex_light_panel_logic.cpp; this file applies them to the module.
#include "app/ui/exchange/zyr_module_dex_light_panel.h"

#include "app/core/zyr_thread_checks.h"
#include "app/core/zyr_module_host.h"
#include "app/json/coin.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/exchange/zyr_common_dex_methods.h"
#include "app/ui/exchange/zyr_order_history_model.h"
#include "app/ui/exchange/zyr_orders_history_proxy_model.h"
#include "app/ui/exchange/zyr_token_filter_models.h"
#include "app/ui/exchange/zyr_token_pair_model.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_name_list_models.h"

#include <QDebug>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QTimer>

namespace {

// Turns a decimal amount text into the smallest-unit text that Zyr::Coin gives. Amounts and fees
// pass through here on their way into an order request; the rate does not and travels as decimal
// text.
QString s_mivanto(const QString& coins)
{
    return QString::fromStdString(Zyr::Coin(coins.toStdString()).toMivantoString());
}

}  // namespace

ZyrModuleDexLightPanel::ZyrModuleDexLightPanel(ZyrModuleHost* controller) : ZyrModuleDex(controller)
{
    ZYR_ASSERT_MAIN_THREAD();
    setName(QStringLiteral("ZyrModuleDexLightPanel"));
    // The three models are children of this object and are freed with it, so they need no deletion
    // in the destructor.
    m_tokensModel = new ZyrTokensModel(this);
    m_tokensFilter = new TokensProxyModel(this);
    m_regularPairModel = new ZyrTokenPairModel(this);
    m_tokensFilter->setSourceModel(m_tokensModel);
    // Without a host or an engine the models still exist and are kept up to date; they are just
    // not published under their QML names.
    if (m_modulesController && m_modulesController->engine()) {
        QQmlContext* context = m_modulesController->engine()->rootContext();
        context->setContextProperty(QStringLiteral("modelTokensList"), m_tokensFilter);
        context->setContextProperty(QStringLiteral("modelTokenPairRegular"), m_regularPairModel);
    }
    orderHistoryFilter()->setIsRegularType(isRegularTypePanel());
    // The connection lasts as long as the object, so completions from outside the staged start
    // arrive here too, such as the answer to a polled order list. The stage number decides whether
    // such a completion leads to another request.
    connect(this, &ZyrModuleDex::initRequestCompleted, this, &ZyrModuleDexLightPanel::processNextInitStage);
}

ZyrModuleDexLightPanel::~ZyrModuleDexLightPanel() = default;

// --- properties -----------------------------------------------------------------------------

void ZyrModuleDexLightPanel::setOrderType(const QString& type)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_orderType = type;
    emit orderTypeChanged();
}

void ZyrModuleDexLightPanel::setSellValueField(const QString& value)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_sellValueField = value;
    emit sellValueFieldChanged();
}

void ZyrModuleDexLightPanel::setIsSwapTokens(bool swap)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_isSwapTokens = swap;
    emit isSwapTokensChanged();
}

void ZyrModuleDexLightPanel::setTypeListToken(const QString& type)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_listSide = type;
    m_tokensFilter->setParmsModel(type);
}

void ZyrModuleDexLightPanel::setTypePanel(const QString& type)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Stored before anything else, because isRegularTypePanel() reads it, and so does
    // setCurrentTokenPairVariable() when a pair is chosen below.
    m_typePanel = type;
    if (isRegularTypePanel()) {
        // The regular panel polls orders just for open order views, so with none counted the timer
        // stops. The advanced panel polls for as long as the screen is open.
        if (m_orderViews.count() == 0)
            ordersHistoryTimer()->stop();
    } else {
        // Back from a swap in the regular panel: the listed pair of the other direction.
        const DEX::InfoTokenPair current = getCurrentTokenPair();
        // The swap panel may have left the pair as B/A while the list holds A/B. The listed A/B on
        // the same network then becomes current; if no reversed pair is listed, the current one
        // stays.
        for (const DEX::InfoTokenPair& pair : pairs()) {
            if (pair.network == current.network && pair.token1 == current.token2 && pair.token2 == current.token1) {
                setCurrentTokenPair(pair.displayText, current.network);
                break;
            }
        }
        // Starting a running QTimer again would restart its interval and put off the next poll,
        // hence the isActive() check.
        if (statusProcessing() && !ordersHistoryTimer()->isActive())
            ordersHistoryTimer()->start(kOrdersHistoryIntervalMs);
    }
    orderHistoryFilter()->setIsRegularType(isRegularTypePanel());
    emit typePanelChanged();
}

// --- order views ----------------------------------------------------------------------------

void ZyrModuleDexLightPanel::startOrdersHistoryTimer()
{
    ZYR_ASSERT_MAIN_THREAD();
    // start() comes first in the condition so that the view is counted in the advanced panel as
    // well. A later change to the regular panel then finds the right count and keeps the timer
    // running.
    if (m_orderViews.start() && isRegularTypePanel()) {
        requestHistoryOrders();
        ordersHistoryTimer()->start(kOrdersHistoryIntervalMs);
    }
}

void ZyrModuleDexLightPanel::stopOrdersHistoryTimer()
{
    ZYR_ASSERT_MAIN_THREAD();
    // As in startOrdersHistoryTimer(), the count changes in either panel, but the timer is touched
    // in the regular one alone: the advanced panel's polling does not depend on views.
    if (m_orderViews.stop() && isRegularTypePanel())
        ordersHistoryTimer()->stop();
}

// --- lifecycle ------------------------------------------------------------------------------

void ZyrModuleDexLightPanel::setStatusProcessing(bool processing)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The base's all-at-once start is replaced by the staged one.
    ZyrAbstractModule::setStatusProcessing(processing);
    if (processing) {
        // Set before the request goes out, since its completion is judged by this number.
        m_initStage = 1;
        requestHistoryTokenPairs();
        return;
    }
    m_initStage = 0;
    // The transaction and order timers may have been started by views rather than by the staged
    // start, so all four are stopped here whatever stage was reached.
    for (QTimer* timer : {pairsTimer(), rateTimer(), ordersHistoryTimer(), txListTimer()})
        timer->stop();
    // Both user counts are dropped with the timers. A count left over from this session would make
    // the next startTxListTimer() take itself for a second user and return without asking or
    // starting the timer.
    resetTxListUsers();
    m_orderViews.reset();
    setDataIsLoad(false);
    resetOrderBookFlags();
}

void ZyrModuleDexLightPanel::manualRefreshMain()
{
    ZYR_ASSERT_MAIN_THREAD();
    // A refresh sends the same first request as opening the screen but enters the stage table at 6
    // instead of 1, so nextStage() can continue differently from there.
    m_initStage = 6;
    requestHistoryTokenPairs();
}

void ZyrModuleDexLightPanel::processNextInitStage()
{
    using ZyrDexLightPanelLogic::StageAction;
    const ZyrDexLightPanelLogic::StageStep step = ZyrDexLightPanelLogic::nextStage(m_initStage, statusProcessing());
    // The new stage is stored before the action runs: a request that completed at once would
    // re-enter this method and must not find the old stage.
    m_initStage = step.next;
    switch (step.action) {
    case StageAction::None:
        break;
    case StageAction::TokenPairs:
        requestTokenPairs();
        break;
    case StageAction::CurrentTokenPairs:
        requestCurrentTokenPairs();
        break;
    case StageAction::HistoryOrders:
        requestHistoryOrders();
        break;
    case StageAction::StartTimers:
        // The periodic requests begin at this stage and not when the screen opens, which keeps
        // them from mixing with the one-by-one requests of the start.
        pairsTimer()->start(kPairsIntervalMs);
        rateTimer()->start(kRateIntervalMs);
        // In the regular panel this timer is left to startOrdersHistoryTimer(), which runs it
        // while an order view is open.
        if (!isRegularTypePanel())
            ordersHistoryTimer()->start(kOrdersHistoryIntervalMs);
        break;
    }
}

// --- current pair ---------------------------------------------------------------------------

void ZyrModuleDexLightPanel::setNetworkFilterText(const QString& network)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (network == getNetworkPair())
        return;
    // The advanced panel uses the network as a filter, handled by the base. The regular panel has
    // no pair list to filter, so there the network selects a pair instead.
    if (!isRegularTypePanel()) {
        ZyrModuleDex::setNetworkFilterText(network);
        return;
    }
    if (network.isEmpty())
        return;
    // The first listed pair of the network wins: with pairs on n1, n2 and n2, choosing n2 takes
    // the second entry. A network without a listed pair leaves the current pair unchanged.
    for (const DEX::InfoTokenPair& pair : pairs()) {
        if (pair.network == network) {
            setCurrentTokenPair(pair.displayText, network);
            return;
        }
    }
}

bool ZyrModuleDexLightPanel::setCurrentTokenPairVariable(const QString& namePair, const QString& network)
{
    // In the regular panel an empty name or network clears the current pair, rate included,
    // instead of being looked up by the base.
    if (isRegularTypePanel() && (namePair.isEmpty() || network.isEmpty())) {
        currentPairRef() = DEX::InfoTokenPair();
        return true;
    }
    return ZyrModuleDex::setCurrentTokenPairVariable(namePair, network);
}

void ZyrModuleDexLightPanel::workersUpdate()
{
    ZyrModuleDex::workersUpdate();
    DEX::InfoTokenPair& current = currentPairRef();
    // Swaps and token choices change token1 and token2 but not the text, so it is rebuilt here:
    // A/B after a swap reads B/A.
    current.displayText = current.token1 + QLatin1Char('/') + current.token2;
    orderHistoryFilter()->setCurrentTokenPair(current.token1, current.token2);
    rebuildRegularModels();
}

void ZyrModuleDexLightPanel::updateTokenModels()
{
    ZyrModuleDex::updateTokenModels();
    // The swap panel's token list is built from pairs() as well as from the current pair, so it is
    // renewed here even when the current pair stays the same.
    rebuildRegularModels();
}

void ZyrModuleDexLightPanel::rebuildRegularModels()
{
    const DEX::InfoTokenPair current = getCurrentTokenPair();
    QList<ZyrTokensItem> rows;
    for (const DEX::InfoTokenPairLight& r : ZyrDexLightPanelLogic::regularTokenList(pairs(), current))
        rows.append({r.displayText, r.token, r.rate, r.type});
    m_tokensModel->updateModel(rows);
    m_regularPairModel->updateModel(ZyrDexLightPanelLogic::regularPairList(current));
}

// --- token choice ---------------------------------------------------------------------------

void ZyrModuleDexLightPanel::swapCurrentPair()
{
    DEX::InfoTokenPair& current = currentPairRef();
    std::swap(current.token1, current.token2);
    current.rate = invertValue(current.rate);
}

void ZyrModuleDexLightPanel::announcePairChange()
{
    // The text, the order filter and the regular models are brought up to date before the signal,
    // so its receivers see them matching the new pair.
    workersUpdate();
    emit currentTokenPairChanged();
}

void ZyrModuleDexLightPanel::setCurrentTokenSell(const QString& token)
{
    ZYR_ASSERT_MAIN_THREAD();
    DEX::InfoTokenPair& current = currentPairRef();
    if (token == current.token1)
        return;
    // Choosing the token of the other side swaps the pair, so that both sides never hold the same
    // token. From A/B, choosing B gives B/A, while choosing C gives C/B.
    if (token == current.token2) {
        swapCurrentPair();
    } else {
        current.token1 = token;
        // The old rate belonged to the replaced token, so it is looked up again, after the new
        // token is in place.
        setCurrentRateFromModel();
    }
    announcePairChange();
}

void ZyrModuleDexLightPanel::setCurrentTokenBuy(const QString& token)
{
    ZYR_ASSERT_MAIN_THREAD();
    DEX::InfoTokenPair& current = currentPairRef();
    if (token == current.token2)
        return;
    // The mirror of setCurrentTokenSell(): from A/B, choosing A gives B/A and choosing C gives
    // A/C.
    if (token == current.token1) {
        swapCurrentPair();
    } else {
        current.token2 = token;
        setCurrentRateFromModel();
    }
    announcePairChange();
}

void ZyrModuleDexLightPanel::swapTokens()
{
    ZYR_ASSERT_MAIN_THREAD();
    // Raised before the pair is announced, so that receivers of currentTokenPairChanged already
    // find the flag set. It stays set until setIsSwapTokens(false) is called.
    setIsSwapTokens(true);
    swapCurrentPair();
    announcePairChange();
}

// --- orders ---------------------------------------------------------------------------------

QString ZyrModuleDexLightPanel::tryCreateOrderRegular(const QString& priceText, const QString& amountText,
                                                      const QString& feeText)
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrOrderHistoryModel* history = orderHistoryModel();
    if (!history)
        return QStringLiteral("OK");
    // A text that is no number (or an empty one) would read as zero or as part of one and
    // still be sent: the typed texts themselves must be whole numbers or decimals.
    if (!ZyrCommonDexMethods::isValidValue(priceText) || !ZyrCommonDexMethods::isValidValue(amountText) ||
        !ZyrCommonDexMethods::isValidValue(feeText)) {
        qWarning().noquote() << "[ZyrModuleDexLightPanel] tryCreateOrderRegular: not a number:" << priceText
                             << amountText << feeText;
        return tr("Error. Enter the amount and the rate as numbers");
    }
    // From here on the normalized texts are used, both for comparing with listed orders and in the
    // request.
    const QString price = ZyrCommonDexMethods::normalized(priceText);
    const QString amount = ZyrCommonDexMethods::normalized(amountText);
    const QString fee = ZyrCommonDexMethods::normalized(feeText);
    const DEX::InfoTokenPair current = getCurrentTokenPair();
    const QString walletName = currentWalletName();
    const Zyr::Coin wanted(amount.toStdString());
    using Own = ZyrOrderRows::Own;
    int match = -1;
    // Looks for an open order that can be taken instead of placing a new one. The search ends at
    // the first fit, so the order of the list decides between several.
    for (int i = 0; i < history->size() && match < 0; ++i) {
        const ZyrOrderKind& k = history->kindAt(i);
        // A fitting order runs the other way: for the pair A/B it sells B and buys A on the same
        // network. Rates must be equal as texts, while amounts are compared as Coin values, so a
        // larger order also fits.
        if (k.status != QLatin1String("CLOSED") && k.tokenSellOrigin == current.token2 &&
            k.tokenBuyOrigin == current.token1 && k.network == current.network &&
            history->ownAt(i, Own::rateOrigin) == price &&
            Zyr::Coin(history->ownAt(i, Own::amount).toStdString()) >= wanted) {
            qInfo().noquote() << "HASH: " + history->ownAt(i, Own::hash);
            match = i;
        }
    }
    if (match < 0) {
        ZyrWalletsManager* wallets = getWalletManager();
        // No order fits, so a new one is placed with the entered rate. Without a wallet manager
        // the wallet path is sent empty.
        requestOrderCreate({{QStringLiteral("network"), current.network},
                            {QStringLiteral("wallet"), walletName},
                            {QStringLiteral("token_sell"), current.token1},
                            {QStringLiteral("token_buy"), current.token2},
                            {QStringLiteral("amount"), s_mivanto(amount)},
                            {QStringLiteral("fee"), s_mivanto(fee)},
                            {QStringLiteral("rate"), price},
                            {QStringLiteral("nodeMode"), QString::fromStdString(ZyrNodeMode::getNodeModeString())},
                            {QStringLiteral("wallet_path"), wallets ? wallets->getWalletInfo(walletName).path : QString()},
                            {QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()}});
    } else {
        // The existing order is named by its hash and no rate is sent with it; the amount is the
        // entered one, not the whole of that order.
        requestOrderPurchase({{QStringLiteral("tx_hash"), history->ownAt(match, Own::hash)},
                              {QStringLiteral("network"), current.network},
                              {QStringLiteral("wallet"), walletName},
                              {QStringLiteral("amount"), s_mivanto(amount)},
                              {QStringLiteral("fee"), s_mivanto(fee)},
                              {QStringLiteral("token_name"), current.token1},
                              {QStringLiteral("nodeUrl"), ZyrNodeMode::getNodeUrl()}});
    }
    // Both branches end here without waiting for an answer, so this text says nothing about
    // whether the order was accepted.
    return QStringLiteral("OK");
}

QString ZyrModuleDexLightPanel::getDeltaRatePercent(const QString& rateValue) const
{
    ZYR_ASSERT_MAIN_THREAD();
    // This is a call and not a property with a signal, so a shown percentage has to be asked for
    // again when the typed text or the current rate changes.
    return ZyrDexLightPanelLogic::deltaRatePercent(rateValue, getCurrentRate());
}
