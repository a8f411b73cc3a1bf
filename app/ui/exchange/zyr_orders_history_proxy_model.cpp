/*
 * Decides which order rows a view shows: the setters turn the texts QML sends into enums, seconds
 * and filter strings, and each then has Qt run filterAcceptsRow again over the source rows. One
 * flag chooses between two separate sets of tests, the regular form's exact match on the current
 * pair and the advanced form's filters, which can each be switched off. Both forms read the same
 * network, status and period fields, so a value set while one is shown still acts in the other.
 */
#include "app/ui/exchange/zyr_orders_history_proxy_model.h"
#include "app/core/zyr_clock_now.h"

#include "app/ui/exchange/zyr_order_history_model.h"

#include <QDateTime>
#include <QDebug>

OrdersHistoryProxyModel::OrdersHistoryProxyModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    m_sideByText = {{QStringLiteral("Both"), DEX::both}, {QStringLiteral("Buy"), DEX::buy}, {QStringLiteral("Sell"), DEX::sell}};
    // DEX::both has no text here. filterAcceptsRow tests for it before looking up this table,
    // since a failed lookup gives an empty string that would match only rows with an empty side.
    m_textBySide = {{DEX::buy, QStringLiteral("Buy")}, {DEX::sell, QStringLiteral("Sell")}};
    m_affiliationByText = {{QStringLiteral("My_orders"), DEX::myOrders},
                           {QStringLiteral("Other"), DEX::otherOrders},
                           {QStringLiteral("All"), DEX::allOrders}};
    // Lengths in seconds: a month counts as 31 days (31 * 86400 = 2678400), three months as 90
    // days and six as 181. Zero means no age limit.
    m_periodByText = {{QStringLiteral("Day"), 86400},         {QStringLiteral("Week"), 604800},
                      {QStringLiteral("Month"), 2678400},     {QStringLiteral("3 Month"), 7776000},
                      {QStringLiteral("6 Month"), 15638400},  {QStringLiteral("All"), 0}};
}

void OrdersHistoryProxyModel::setOrderFilter(const QString& type, const QString& affilation, const QString& status,
                                             const QString& period, const QString& pair, const QString& network)
{
    qDebug().noquote() << "[OrdersHistoryProxyModel] setOrderFilter filter type:" << type << "affilation:" << affilation
                       << "status:" << status << "period:" << period << "pair:" << pair << "network:" << network;
    // Keys match exactly, case included. An unknown text falls back to sell for the side, to all
    // orders for the ownership and to no limit for the period.
    m_side = m_sideByText.value(type, DEX::sell);
    m_affiliation = m_affiliationByText.value(affilation, DEX::allOrders);
    m_statusFilter = status;
    m_periodSeconds = m_periodByText.value(period, 0);
    emit isSellFilterChanged();
    invalidateFilter();
}

void OrdersHistoryProxyModel::setFilterSide(const QString& type)
{
    qDebug().noquote() << "[OrdersHistoryProxyModel] setFilterSide filter:" << type;
    m_side = m_sideByText.value(type, DEX::sell);
    invalidateFilter();
    emit isSellFilterChanged();
}

void OrdersHistoryProxyModel::setAffilationOrderFilter(const QString& type)
{
    qDebug().noquote() << "[OrdersHistoryProxyModel] setAffilationOrderFilter filter:" << type;
    m_affiliation = m_affiliationByText.value(type, DEX::allOrders);
    invalidateFilter();
}

void OrdersHistoryProxyModel::setPeriodOrderFilter(const QString& period)
{
    qDebug().noquote() << "[OrdersHistoryProxyModel] setPeriodOrderFilter filter:" << period;
    m_periodSeconds = m_periodByText.value(period, 0);
    invalidateFilter();
}

void OrdersHistoryProxyModel::setNetworkOrderFilter(const QString& network)
{
    qDebug().noquote() << "[OrdersHistoryProxyModel] setNetworkOrderFilter filter:" << network;
    // Empty is the stored form of "no network limit", which the advanced tests check with isEmpty,
    // so the selector's "All" must not be kept as a literal name.
    m_networkFilter = network == QLatin1String("All") ? QString() : network;
    invalidateFilter();
}

void OrdersHistoryProxyModel::setPairAndNetworkOrderFilter(const QString& pair, const QString& network)
{
    qDebug().noquote() << "[OrdersHistoryProxyModel] setPairAndNetworkOrderFilter filter pair:" << pair
                       << "network:" << network;
    m_networkFilter = network == QLatin1String("All") ? QString() : network;
    m_pairFilter = pair == QLatin1String("All pairs") ? QString() : pair;
    invalidateFilter();
}

void OrdersHistoryProxyModel::setIsRegularType(bool regular)
{
    qDebug().noquote() << "[OrdersHistoryProxyModel] setIsRegularType filter:" << (regular ? "true" : "false");
    m_isRegularType = regular;
    invalidateFilter();
}

void OrdersHistoryProxyModel::setCurrentTokenPair(const QString& tokenSell, const QString& tokenBuy)
{
    qDebug().noquote() << "[OrdersHistoryProxyModel] setCurrentTokenPair filter tokenSell:" << tokenSell
                       << "tokenBuy:" << tokenBuy;
    // Used only while the regular type is on, and compared with the rows' origin tokens rather
    // than with tokenSell and tokenBuy.
    m_currentTokenSell = tokenSell;
    m_currentTokenBuy = tokenBuy;
    invalidateFilter();
}

void OrdersHistoryProxyModel::setOwnershipPredicate(std::function<bool(const QString&)> predicate)
{
    // The predicate runs inside filterAcceptsRow for each row that gets as far as the ownership
    // test, so it should be quick and whatever it captures must outlive its use here. When its
    // answers change later, tryUpdateFilter makes the rows be tested again.
    m_ownership = std::move(predicate);
    invalidateFilter();
}

bool OrdersHistoryProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    // A source of another type, or none, is not filtered at all.
    const auto* source = qobject_cast<const ZyrOrderHistoryModel*>(sourceModel());
    if (!source)
        return true;
    if (sourceRow < 0 || sourceRow >= source->size())
        return false;
    // The shared texts are read in place; an order's own texts are made only when a filter
    // needs them.
    const ZyrOrderKind& r = source->kindAt(sourceRow);
    const auto hash = [&] { return source->ownAt(sourceRow, ZyrOrderRows::Own::hash); };
    // An order passes when it is strictly younger than the period. With "Day" and a clock at
    // 1000000 the limit is 913600: an order made at 913600 is dropped, one at 913601 stays. A
    // creation time that is no number reads as 0 and so counts as very old. Time passing does not
    // itself start a new filter run, so a row stays until it is next tested.
    const auto ageOk = [&] {
        return m_periodSeconds <= 0 || ZyrClock::secsSinceEpoch() - m_periodSeconds <
                                           source->ownAt(sourceRow, ZyrOrderRows::Own::unixDate).toLongLong();
    };

    if (m_isRegularType) {
        // Every comparison is exact here: an empty network filter matches only rows with an empty
        // network, and the status "Both" has no special meaning. The shared texts are compared
        // first, so the age and the hash are read only for rows of the right pair. Without a
        // predicate the ownership test is passed over.
        return r.network == m_networkFilter && r.tokenBuyOrigin == m_currentTokenBuy &&
               r.tokenSellOrigin == m_currentTokenSell && r.status == m_statusFilter && ageOk() &&
               (!m_ownership || m_ownership(hash()));
    }
    if (m_side != DEX::both && r.side != m_textBySide.value(m_side))
        return false;
    if (m_statusFilter != QLatin1String("Both") && r.status != m_statusFilter)
        return false;
    if (!m_pairFilter.isEmpty() && r.pair != m_pairFilter)
        return false;
    if (!m_networkFilter.isEmpty() && r.network != m_networkFilter)
        return false;
    switch (m_affiliation) {
    case DEX::allOrders:
        break;
    case DEX::myOrders:
        // The hash is built only when a predicate exists to take it.
        if (!m_ownership || !m_ownership(hash()))
            return false;
        break;
    case DEX::otherOrders:
        if (!m_ownership || m_ownership(hash()))
            return false;
        break;
    }
    return ageOk();
}
