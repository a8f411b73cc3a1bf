/*
 * Narrows two token lists for QML by exact tests on stored filter values. The balance filter also
 * keeps its own count and name list, taken straight from the source rows by the same isValid test
 * that filters the view, so they do not depend on when Qt filters again.
 */
#include "app/ui/exchange/zyr_token_filter_models.h"

void TokenProxyModel::setTokenFilter(const QString& token1, const QString& token2)
{
    m_tokenFilter = {token1, token2};
    updateCount();
    invalidateFilter();
}

void TokenProxyModel::setNetworkFilter(const QString& network)
{
    m_networkFilter = network;
    updateCount();
    invalidateFilter();
}

void TokenProxyModel::setNewPairFilter(const QString& token1, const QString& token2, const QString& network)
{
    m_networkFilter = network;
    m_tokenFilter = {token1, token2};
    updateCount();
    invalidateFilter();
}

bool TokenProxyModel::isValid(const ZyrTokensWalletItem& item) const
{
    // An empty network lets every network through, but an empty token list matches nothing, so no
    // row passes until a pair is set.
    return (m_networkFilter.isEmpty() || m_networkFilter == item.network) && m_tokenFilter.contains(item.tiker);
}

void TokenProxyModel::updateCount()
{
    const ZyrTokensWalletModel* m = source();
    if (!m)
        return;
    QStringList names;
    for (int r = 0; r < m->size(); ++r)
        if (isValid(m->at(r)))
            names.append(m->at(r).tokenName);
    // Count and names are compared separately: swapping one token for another can leave the count
    // at 2 while the list differs, and then only listTokenChanged is sent.
    if (names.size() != m_count) {
        m_count = int(names.size());
        emit countChanged();
    }
    if (names != m_tokenList) {
        m_tokenList = names;
        emit listTokenChanged();
    }
}

QVariant TokenProxyModel::get(int a_index) const
{
    const ZyrTokensWalletModel* m = source();
    if (!m || a_index < 0)
        return {};
    int seen = 0;
    for (int r = 0; r < m->size(); ++r) {
        if (!isValid(m->at(r)))
            continue;
        // Counts passing rows in source order: if rows 1 and 4 pass, index 1 gives row 4. This
        // agrees with the view's rows as long as the proxy is not sorted.
        if (seen++ == a_index)
            return m->get(r);
    }
    return {};
}

bool TokenProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const ZyrTokensWalletModel* m = source();
    return m && isValid(m->at(sourceRow));
}

void TokensProxyModel::searchQuery(const QString& text)
{
    m_search = text;
    invalidateFilter();
}

void TokensProxyModel::setParmsModel(const QString& type)
{
    // The old search text goes with the old side, so the new side's list starts complete.
    m_type = type;
    m_search.clear();
    invalidateFilter();
}

bool TokensProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    const auto* m = qobject_cast<const ZyrTokensModel*>(sourceModel());
    if (!m)
        return true;
    const ZyrTokensItem& row = m->at(sourceRow);
    if (row.type != m_type)
        return false;
    // Both texts are lowered, so the search ignores case and matches anywhere in the display text.
    return m_search.isEmpty() || row.displayText.toLower().contains(m_search.toLower());
}
