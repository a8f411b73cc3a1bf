/*
 * Turns the node's order replies for the current pair into list models for QML, merged with the
 * user's pending operations and narrowed by a side filter. Text replies are parsed by the update
 * methods and handed to the matching take methods, which read the records, keep an unfiltered copy
 * and refill a model from it. The large all-orders reply is read on the thread pool and applied
 * later, if it is still current; the other replies are read at once on the calling thread. Since
 * the unfiltered copies stay, a new side filter or pending list needs no new reply. The order
 * history also depends on the rows of the my-orders model, so that model has to be refreshed
 * first.
 */
#include "app/ui/srv_dex/zyr_srv_dex_orders_worker.h"

#include "app/json/coin_calculator.h"
#include "app/ui/srv_dex/zyr_srv_dex_reply_reader.h"

#include <QDebug>
#include <QFutureWatcher>
#include <QHash>
#include <QQmlContext>
#include <QRegularExpression>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

// These are tab names, not networks: pendingEntry() stores the target tab of an operation in the
// network member of its row, and the two helpers below read it back from there.
const QString kBoth = QStringLiteral("both");
const QString kActive = QStringLiteral("active");
const QString kMigration = QStringLiteral("migration");

bool s_forActive(const ZyrSrvDexOrderItem& entry)
{
    return entry.network == kActive || entry.network == kBoth;
}

bool s_forMigration(const ZyrSrvDexOrderItem& entry)
{
    return entry.network == kMigration || entry.network == kBoth;
}

// Accepts digits with an optional fraction, such as "12" or "0.5". Texts like ".5", "5.", "-1",
// "1e5" or an empty one are refused, so they do not reach the calculator in pendingEntry().
bool s_isDecimal(const QString& text)
{
    static const QRegularExpression decimal(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    return decimal.match(text).hasMatch();
}

} // namespace

// The models are children of the worker and live exactly as long as it does, so QML must not use
// them after it is gone. Without a context the worker still works in full; only the names for QML
// are not registered.
ZyrSrvDexOrdersWorker::ZyrSrvDexOrdersWorker(QQmlContext* context, QObject* parent)
    : QObject(parent),
      m_allOrdersModel(new ZyrSrvDexOrderModel(this)),
      m_myOrdersModel(new ZyrSrvDexOrderModel(this)),
      m_historyModel(new ZyrSrvDexOrderModel(this)),
      m_orderHistoryModel(new ZyrSrvDexOrderHistoryModel(this)),
      m_tradeHistoryModel(new ZyrSrvDexTradeHistoryModel(this)),
      m_migrationOrdersModel(new ZyrSrvXchangeOrderModel(this))
{
    if (context) {
        context->setContextProperty(QStringLiteral("srvDexAllOrdersModel"), m_allOrdersModel);
        context->setContextProperty(QStringLiteral("srvDexMyOrdersModel"), m_myOrdersModel);
        context->setContextProperty(QStringLiteral("srvDexHistoryModel"), m_historyModel);
        context->setContextProperty(QStringLiteral("srvDexOrderHistoryModel"), m_orderHistoryModel);
        context->setContextProperty(QStringLiteral("srvDexTradeHistoryModel"), m_tradeHistoryModel);
        context->setContextProperty(QStringLiteral("srvXchangeMigrationOrdersModel"), m_migrationOrdersModel);
    }
}

ZyrSrvDexOrdersWorker::~ZyrSrvDexOrdersWorker() = default;

// Compares the whole value with the last accepted one, so a poll that brings nothing new costs no
// reading and no model update. With nothing remembered, any reply is accepted. The callers forget
// the value again when it yields no records, so that an equal reply is then read anew.
bool ZyrSrvDexOrdersWorker::accept(const ZyrJsonValue& result, LastReply& last)
{
    if (last && *last == result)
        return false;
    last = result;
    return true;
}

// The text is parsed here on the calling thread, under a size limit of its own; only the reading
// of the records moves to the pool.
void ZyrSrvDexOrdersWorker::updateAllOrders(const QByteArray& json)
{
    takeAllOrders(ZyrSrvDexReplyReader::resultOf(json, ZyrSrvDexReplyReader::kMaxAllOrdersReplyBytes, true));
}

void ZyrSrvDexOrdersWorker::updateMyOrders(const QByteArray& json)
{
    takeMyOrders(ZyrSrvDexReplyReader::resultOf(json, ZyrSrvDexReplyReader::kMaxReplyBytes, true));
}

void ZyrSrvDexOrdersWorker::updateHistory(const QByteArray& json)
{
    takeHistory(ZyrSrvDexReplyReader::resultOf(json, ZyrSrvDexReplyReader::kMaxReplyBytes, true));
}

void ZyrSrvDexOrdersWorker::updateSellerSummary(const QByteArray& json)
{
    takeSellerSummary(ZyrSrvDexReplyReader::resultOf(json));
}

void ZyrSrvDexOrdersWorker::updateTradeHistory(const QByteArray& json)
{
    takeTradeHistory(ZyrSrvDexReplyReader::resultOf(json));
}

void ZyrSrvDexOrdersWorker::updateMigrationOrders(const QByteArray& json)
{
    takeMigrationOrders(ZyrSrvDexReplyReader::resultOf(json));
}

void ZyrSrvDexOrdersWorker::takeAllOrders(const ZyrJsonValue& result)
{
    if (!accept(result, m_allOrdersLast))
        return;

    // The number gives the start order of the parses, which may finish in another order. The pair
    // is copied along with it because the members may change while the task runs; the task itself
    // touches no member of the worker.
    const quint64 seq = ++m_parseSeq;
    const QString base = m_baseToken;
    const QString quote = m_quoteToken;
    const QString network = m_network;
    const ParseGate gate = m_parseGate;

    // The watcher is a child of the worker: a result of a task that outlives the worker is
    // never delivered. The value's containers are shared read-only, so the pool reads them
    // while the main thread keeps its own copy.
    auto* watcher = new QFutureWatcher<ParseResult>(this);
    // Connected before the future is set, so that a task that finishes quickly cannot signal
    // unheard. deleteLater() only schedules the deletion, which keeps the result readable in the
    // next statement.
    connect(watcher, &QFutureWatcher<ParseResult>::finished, this, [this, watcher]() {
        watcher->deleteLater();
        applyAllOrders(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([result, seq, base, quote, network, gate]() {
        // The gate, when set, runs on the pool thread before the reading, so it can hold a parse
        // back while the main thread goes on.
        if (gate)
            gate();
        return ParseResult::run(result, seq, base, quote, network);
    }));
}

void ZyrSrvDexOrdersWorker::applyAllOrders(const ParseResult& result)
{
    // The comparison protects a newer reply: if another one was accepted while this parse ran, an
    // empty result must not make the worker forget that one. This comes before the stale check, so
    // a dropped result can still clear its own reply.
    if (result.orders.isEmpty() && m_allOrdersLast && *m_allOrdersLast == result.reply)
        m_allOrdersLast.reset(); // an unreadable reply is not remembered as accepted
    // If parses 4 and 5 run together and 5 finishes first, m_appliedSeq becomes 5 and the late 4
    // is dropped. If clear() runs while both are under way, the floor becomes 5 and both are
    // dropped, while 6 passes. The pair is compared as well, since the records were read for the
    // pair captured at the start.
    if (result.seq <= m_parseFloor || result.seq <= m_appliedSeq || result.baseToken != m_baseToken
        || result.quoteToken != m_quoteToken || result.network != m_network) {
        qDebug() << "[SrvDexOrdersWorker] Dropped a stale all-orders parse";
        return;
    }
    m_appliedSeq = result.seq;
    // The full list and the counts from the parse are kept, so neither depends on the side filter;
    // only the model's rows do.
    m_allOrders = result.orders;
    m_asksCount = result.asks;
    m_bidsCount = result.bids;
    applyFiltersToModel(m_allOrders, m_allOrdersModel);
    emit allOrdersUpdated();
}

void ZyrSrvDexOrdersWorker::takeMyOrders(const ZyrJsonValue& result)
{
    if (!accept(result, m_myOrdersLast))
        return;
    ZyrSrvDexReplyReader(m_baseToken, m_quoteToken, m_network).readOrders(result, m_myOrdersRaw);
    // Without records the reply is forgotten, so that the same reply coming again is read once
    // more instead of being skipped as known.
    if (m_myOrdersRaw.isEmpty())
        m_myOrdersLast.reset();
    qDebug() << "[SrvDexOrdersWorker] My orders:" << m_myOrdersRaw.size() << "pending:" << m_pendingOrders.size();
    applyFiltersToModel(buildMyOrdersCombined(), m_myOrdersModel);
    emit myOrdersUpdated();
}

void ZyrSrvDexOrdersWorker::takeHistory(const ZyrJsonValue& result)
{
    if (!accept(result, m_historyLast))
        return;
    ZyrSrvDexReplyReader(m_baseToken, m_quoteToken, m_network).readOrders(result, m_history);
    if (m_history.isEmpty())
        m_historyLast.reset();
    qDebug() << "[SrvDexOrdersWorker] History:" << m_history.size();
    applyFiltersToModel(m_history, m_historyModel);
    emit historyUpdated();
}

void ZyrSrvDexOrdersWorker::takeSellerSummary(const ZyrJsonValue& result)
{
    if (!accept(result, m_sellerSummaryLast))
        return;
    ZyrSrvDexReplyReader(m_baseToken, m_quoteToken, m_network).readSummary(result, m_sellerSummary);
    if (m_sellerSummary.isEmpty())
        m_sellerSummaryLast.reset();
    updateOrderHistoryModel();
}

void ZyrSrvDexOrdersWorker::takeTradeHistory(const ZyrJsonValue& result)
{
    if (!accept(result, m_tradeHistoryLast))
        return;
    ZyrSrvDexReplyReader(m_baseToken, m_quoteToken, m_network).readTradeEvents(result, m_tradeEvents);
    if (m_tradeEvents.isEmpty())
        m_tradeHistoryLast.reset();
    // Newest first. The filter later keeps this order, so a change of side needs no new sort.
    // Events with equal times may come out in either order, as std::sort is not stable.
    std::sort(m_tradeEvents.begin(), m_tradeEvents.end(),
              [](const ZyrSrvDexTradeHistoryItem& a, const ZyrSrvDexTradeHistoryItem& b) { return a.ts > b.ts; });
    updateTradeHistoryModel();
}

// Unlike the other replies, this one is not compared with the last, so each reply is read and
// shown. The pending marks are set before the model update so that rows appear with their status
// at once.
void ZyrSrvDexOrdersWorker::takeMigrationOrders(const ZyrJsonValue& result)
{
    ZyrSrvDexReplyReader(m_baseToken, m_quoteToken, m_network).readMigrationOrders(result, m_migrationOrders);
    std::sort(m_migrationOrders.begin(), m_migrationOrders.end(),
              [](const ZyrSrvXchangeOrderItem& a, const ZyrSrvXchangeOrderItem& b) { return a.timestamp > b.timestamp; });
    qDebug() << "[SrvDexOrdersWorker] Migration orders:" << m_migrationOrders.size()
             << "pending:" << m_pendingOrders.size();
    markPendingMigrations();
    m_migrationOrdersModel->updateModel(m_migrationOrders);
    emit migrationOrdersUpdated();
}

// Builds a row from a pending operation so that it can stand beside the node's rows or lend them
// its status. Fields that the operation does not determine keep their defaults.
ZyrSrvDexOrderItem ZyrSrvDexOrdersWorker::pendingEntry(const ZyrPendingOrderInfo& info) const
{
    ZyrSrvDexOrderItem entry;
    // The order's own hash comes first because it is what matches the node's row. The transaction
    // hash and then the queue hash stand in for it, so that an operation without an order hash
    // still has something to identify it.
    entry.hash = !info.orderHash.isEmpty() ? info.orderHash : !info.txHash.isEmpty() ? info.txHash : info.queueHash;
    entry.queueHash = info.queueHash;
    entry.pendingStatus = info.status;
    entry.isPending = true;
    entry.isFromMempool = info.isFromMempool;
    entry.timestamp = info.timestamp;
    entry.date = ZyrSrvDexReplyReader(m_baseToken, m_quoteToken, m_network).formatDate(info.timestamp);
    entry.network = info.targetTab;
    if (info.isFromMempool)
        return entry; // a mempool sighting tells nothing about side or amounts

    QString side = info.side;
    // With the pair AAA/BBB, an operation selling AAA becomes an ask and one selling BBB a bid.
    // With no side and no sold token, the side stays empty.
    if (side.isEmpty() && !info.tokenSell.isEmpty())
        side = info.tokenSell == m_baseToken ? QStringLiteral("ask") : QStringLiteral("bid");
    const bool ask = side == QLatin1String("ask");
    const bool bid = side == QLatin1String("bid");
    entry.side = side;
    // An ask sells the base token and a bid buys it. An empty side takes the same branch as a bid.
    entry.baseToken = ask ? info.tokenSell : info.tokenBuy;
    entry.quoteToken = ask ? info.tokenBuy : info.tokenSell;
    entry.price = info.rate;

    // Decimal texts only: the rate and the amount must be plain decimal texts and the rate
    // must not be zero, else the derived amount stays empty (never a division fault).
    const ZyrCoinCalculator calc;
    const bool usable = s_isDecimal(info.rate) && s_isDecimal(info.amount) && !calc.isEqual(info.rate, QStringLiteral("0"));
    // The rate is quote per base; amount holds what is bought and valueSell what is sold. At rate
    // 2 and unit "buy", 10 means a bid gets 10 base for 20 quote, and an ask gets 10 quote for 5
    // base. With any other unit, 10 is the sold quantity: a bid gives 10 quote for 5 base, and an
    // ask gives 10 base for 20 quote.
    if (info.unit.toLower() == QLatin1String("buy")) {
        entry.amount = info.amount;
        if (usable)
            entry.valueSell = bid ? calc.multiply(info.amount, info.rate) : calc.divide(info.amount, info.rate);
    } else {
        entry.valueSell = info.amount;
        if (usable)
            entry.amount = bid ? calc.divide(info.amount, info.rate) : calc.multiply(info.amount, info.rate);
    }
    if (!entry.baseToken.isEmpty() && !entry.quoteToken.isEmpty())
        entry.pair = entry.baseToken + QLatin1Char('/') + entry.quoteToken;
    return entry;
}

// The given list replaces the previous one completely, so an operation missing from it loses its
// row or mark on this call. Both the my-orders and the migration rows take their pending state
// from it.
void ZyrSrvDexOrdersWorker::updatePendingOrders(const QList<ZyrPendingOrderInfo>& pending)
{
    m_pendingOrders.clear();
    for (const ZyrPendingOrderInfo& info : pending) {
        // Either direction of the pair counts, since asks and bids sell opposite tokens. An
        // operation with a token missing cannot be ruled out and is kept.
        const bool ofPair = info.tokenSell.isEmpty() || info.tokenBuy.isEmpty()
            || (info.tokenSell == m_baseToken && info.tokenBuy == m_quoteToken)
            || (info.tokenSell == m_quoteToken && info.tokenBuy == m_baseToken);
        if (ofPair)
            m_pendingOrders.append(pendingEntry(info));
    }
    qDebug() << "[SrvDexOrdersWorker] updatePendingOrders: pending=" << m_pendingOrders.size()
             << "myOrdersRaw=" << m_myOrdersRaw.size();
    applyFiltersToModel(buildMyOrdersCombined(), m_myOrdersModel);
    emit myOrdersUpdated();
    qDebug() << "[SrvDexOrdersWorker] Updated model with pending statuses";
    if (!m_migrationOrders.isEmpty()) {
        markPendingMigrations();
        m_migrationOrdersModel->updateModel(m_migrationOrders);
        emit migrationOrdersUpdated();
        qDebug() << "[SrvDexOrdersWorker] Updated migration orders with pending statuses";
    }
}

// The filter speaks of buy and sell, the records of bid and ask. Any other filter text, including
// an empty one, lets every side through.
bool ZyrSrvDexOrdersWorker::passesSide(const QString& side) const
{
    const QString filter = m_sideFilter.toLower();
    if (filter == QLatin1String("buy"))
        return side.toLower() == QLatin1String("bid");
    if (filter == QLatin1String("sell"))
        return side.toLower() == QLatin1String("ask");
    return true;
}

// Refills the model from the full list, which stays untouched. With a buy or sell filter, a record
// whose side is empty or unknown is left out.
void ZyrSrvDexOrdersWorker::applyFiltersToModel(const QList<ZyrSrvDexOrderItem>& list,
                                                ZyrSrvDexOrderModel* model) const
{
    const QString filter = m_sideFilter.toLower();
    if (filter != QLatin1String("buy") && filter != QLatin1String("sell")) {
        model->updateModel(list); // every record passes
        return;
    }
    const QLatin1String wanted(filter == QLatin1String("buy") ? "bid" : "ask");
    QList<ZyrSrvDexOrderItem> shown;
    shown.reserve(list.size());
    for (const ZyrSrvDexOrderItem& order : list) {
        if (order.side.compare(wanted, Qt::CaseInsensitive) == 0)
            shown.append(order);
    }
    model->updateModel(shown);
}

// Merges the node's orders with the pending operations without changing either list, so it can be
// repeated after a change of either one. Pending rows for orders the node does not list come
// first, then the node's orders in their own sequence.
QList<ZyrSrvDexOrderItem> ZyrSrvDexOrdersWorker::buildMyOrdersCombined() const
{
    QSet<QString> open;
    for (const ZyrSrvDexOrderItem& order : m_myOrdersRaw)
        open.insert(order.hash);

    QHash<QString, QString> status;
    QHash<QString, QString> queue;
    for (const ZyrSrvDexOrderItem& entry : m_pendingOrders) {
        if (!s_forActive(entry) || entry.hash.isEmpty())
            continue;
        if (entry.isFromMempool && open.contains(entry.hash))
            continue; // the node already lists it: the mempool sighting adds nothing
        // Both maps are filled together, so a status and its queue hash come from the same
        // operation. When several operations carry one hash, the last in the list wins.
        status.insert(entry.hash, entry.pendingStatus);
        queue.insert(entry.hash, entry.queueHash);
    }

    QList<ZyrSrvDexOrderItem> result;
    for (const ZyrSrvDexOrderItem& entry : m_pendingOrders) {
        // An order the node already lists gets no second row; its status is put on the node's row
        // below. Of the unlisted ones, only those being created or migrated become rows.
        if (!s_forActive(entry) || open.contains(entry.hash))
            continue;
        const bool creating = entry.pendingStatus.startsWith(QLatin1String("creating"));
        const bool migrating = entry.pendingStatus.startsWith(QLatin1String("migrating"));
        if (!creating && !migrating)
            continue;
        ZyrSrvDexOrderItem row = entry;
        // Seen from this tab, a migration is a new order, so "migrating" becomes "creating" and
        // the rest of the status text stays. The change is made on a copy, because the migration
        // list reads the original status from m_pendingOrders.
        if (migrating)
            row.pendingStatus.replace(QLatin1String("migrating"), QLatin1String("creating"));
        result.append(row);
    }
    // The loop takes copies on purpose: marks written into m_myOrdersRaw would outlive their
    // operation and show up in later merges.
    for (ZyrSrvDexOrderItem order : m_myOrdersRaw) {
        const auto found = status.constFind(order.hash);
        if (found != status.constEnd()) {
            order.pendingStatus = *found;
            order.queueHash = queue.value(order.hash);
            order.isPending = true;
        }
        result.append(order);
    }
    return result;
}

// Shows the summaries of orders that are no longer open, newest event first. An order counts as
// open when its hash is among the my-orders model's rows at this moment, which is why
// setSideFilter() refills that model before calling here.
void ZyrSrvDexOrdersWorker::updateOrderHistoryModel()
{
    QSet<QString> open;
    for (const ZyrSrvDexOrderItem& order : m_myOrdersModel->getItems())
        open.insert(order.hash);
    QList<ZyrSrvDexOrderHistoryItem> shown;
    for (const ZyrSrvDexOrderHistoryItem& summary : std::as_const(m_sellerSummary)) {
        if (!open.contains(summary.orderRoot) && passesSide(summary.side))
            shown.append(summary);
    }
    std::sort(shown.begin(), shown.end(), [](const ZyrSrvDexOrderHistoryItem& a, const ZyrSrvDexOrderHistoryItem& b) {
        return a.lastEventTs > b.lastEventTs;
    });
    m_orderHistoryModel->updateModel(shown);
    emit orderHistoryUpdated();
}

void ZyrSrvDexOrdersWorker::updateTradeHistoryModel()
{
    QList<ZyrSrvDexTradeHistoryItem> shown;
    for (const ZyrSrvDexTradeHistoryItem& trade : std::as_const(m_tradeEvents)) {
        if (passesSide(trade.side))
            shown.append(trade);
    }
    m_tradeHistoryModel->updateModel(shown);
    emit tradeHistoryUpdated();
}

void ZyrSrvDexOrdersWorker::markPendingMigrations()
{
    QHash<QString, QString> status;
    QHash<QString, QString> queue;
    for (const ZyrSrvDexOrderItem& entry : std::as_const(m_pendingOrders)) {
        if (!s_forMigration(entry) || entry.hash.isEmpty())
            continue;
        status.insert(entry.hash, entry.pendingStatus);
        queue.insert(entry.hash, entry.queueHash);
    }
    // The list persists between calls, so each order is written, marked or not; setting only the
    // matches would leave the status of a finished operation in place.
    for (ZyrSrvXchangeOrderItem& order : m_migrationOrders) {
        const auto found = status.constFind(order.hash);
        const bool marked = found != status.constEnd();
        order.pendingStatus = marked ? *found : QString();
        order.queueHash = marked ? queue.value(order.hash) : QString();
        order.isPending = marked;
    }
}

// Searches only the rows shown under the current filter, by hash alone. An order found in both
// models is answered from the all-orders one, and an unknown hash gives an empty map.
QVariantMap ZyrSrvDexOrdersWorker::getOrder(const QString& hash) const
{
    for (const ZyrSrvDexOrderModel* model : {m_allOrdersModel, m_myOrdersModel}) {
        const QList<ZyrSrvDexOrderItem>& rows = model->getItems();
        for (int row = 0; row < rows.size(); ++row) {
            if (rows.at(row).hash == hash)
                return model->getObject(row);
        }
    }
    return {};
}

void ZyrSrvDexOrdersWorker::setCurrentPair(const QString& baseToken, const QString& quoteToken,
                                           const QString& network)
{
    if (baseToken == m_baseToken && quoteToken == m_quoteToken && network == m_network)
        return;
    // The new pair is stored before clear(), so slots run by its signals already see it. Setting
    // the same pair again returns above and keeps the loaded data.
    m_baseToken = baseToken;
    m_quoteToken = quoteToken;
    m_network = network;
    clear();
}

void ZyrSrvDexOrdersWorker::setSideFilter(const QString& side)
{
    if (side == m_sideFilter)
        return;
    m_sideFilter = side;
    applyFiltersToModel(m_allOrders, m_allOrdersModel);
    applyFiltersToModel(buildMyOrdersCombined(), m_myOrdersModel);
    applyFiltersToModel(m_history, m_historyModel);
    emit sideFilterChanged();
    emit allOrdersUpdated();
    emit myOrdersUpdated();
    emit historyUpdated();
    updateOrderHistoryModel();
    updateTradeHistoryModel();
}

// Besides the records, the remembered replies go too, otherwise an equal reply after the clearing
// would be skipped and the models would stay empty. The floor takes the number of the latest
// parse, so a result still under way cannot refill the emptied list.
void ZyrSrvDexOrdersWorker::clear()
{
    m_allOrders.clear();
    m_myOrdersRaw.clear();
    m_history.clear();
    m_sellerSummary.clear();
    m_tradeEvents.clear();
    m_allOrdersModel->clear();
    m_myOrdersModel->clear();
    m_historyModel->clear();
    m_orderHistoryModel->clear();
    m_tradeHistoryModel->clear();
    m_migrationOrdersModel->clear();
    m_allOrdersLast.reset();
    m_myOrdersLast.reset();
    m_historyLast.reset();
    m_sellerSummaryLast.reset();
    m_tradeHistoryLast.reset();
    m_asksCount = 0;
    m_bidsCount = 0;
    m_parseFloor = m_parseSeq; // parses started before now no longer apply
    emit allOrdersUpdated();
    emit myOrdersUpdated();
    emit historyUpdated();
    emit orderHistoryUpdated();
    emit tradeHistoryUpdated();
    emit migrationOrdersUpdated();
}

void ZyrSrvDexOrdersWorker::clearMyOrders()
{
    m_myOrdersRaw.clear();
    m_myOrdersModel->clear();
    emit myOrdersUpdated();
}

// The order summaries are dropped together with the trade events, and both replies are forgotten
// so that equal ones fill the models again.
void ZyrSrvDexOrdersWorker::clearTradeHistory()
{
    m_sellerSummary.clear();
    m_tradeEvents.clear();
    m_orderHistoryModel->clear();
    m_tradeHistoryModel->clear();
    m_sellerSummaryLast.reset();
    m_tradeHistoryLast.reset();
    emit orderHistoryUpdated();
    emit tradeHistoryUpdated();
}

// The all-orders list and the history model are left alone, and a parse under way still applies,
// since m_parseFloor does not move.
void ZyrSrvDexOrdersWorker::clearWalletData()
{
    m_myOrdersRaw.clear();
    m_sellerSummary.clear();
    m_tradeEvents.clear();
    m_myOrdersModel->clear();
    m_orderHistoryModel->clear();
    m_tradeHistoryModel->clear();
    m_migrationOrdersModel->clear();
    // The wallet's next my-orders reply may equal the last one and must show.
    m_myOrdersLast.reset();
    m_sellerSummaryLast.reset();
    m_tradeHistoryLast.reset();
    emit myOrdersUpdated();
    emit orderHistoryUpdated();
    emit tradeHistoryUpdated();
    emit migrationOrdersUpdated();
}

void ZyrSrvDexOrdersWorker::clearMigrationOrders()
{
    m_migrationOrdersModel->clear();
    emit migrationOrdersUpdated();
}

// Makes the next all-orders reply count as new even if it equals the last. The rows shown stay
// until then, and a parse already running can still be applied.
void ZyrSrvDexOrdersWorker::invalidateAllOrdersCache()
{
    m_allOrdersLast.reset();
}
