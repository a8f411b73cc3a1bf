/*
 * Keeps the source rows in a fixed order and decides which of them are visible. Both decisions
 * read whole records from the source model, so they work only on a ZyrSharedFundsModel; any other
 * source falls back to accepting every row and to Qt's own comparison. Changes of rows, source or
 * filter all end in emitCount(), which may repeat an unchanged count.
 */
#include "app/ui/shared_funds/zyr_shared_funds_proxy_model.h"

#include "app/ui/shared_funds/zyr_shared_funds_model.h"

ZyrSharedFundsProxyModel::ZyrSharedFundsProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {
    // lessThan() compares records and ignores this role; it matters only in the fallback to the
    // base class.
    setSortRole(ZyrSharedFundsModel::network);
    setDynamicSortFilter(true);
    // Dynamic sorting needs a sort column. Until sort() names one, the proxy keeps the source's
    // order.
    sort(0, Qt::AscendingOrder);
    connect(this, &QAbstractItemModel::rowsInserted, this, &ZyrSharedFundsProxyModel::emitCount);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &ZyrSharedFundsProxyModel::emitCount);
    connect(this, &QAbstractItemModel::modelReset, this, &ZyrSharedFundsProxyModel::emitCount);
    connect(this, &QAbstractItemModel::layoutChanged, this, &ZyrSharedFundsProxyModel::emitCount);
    connect(this, &QAbstractProxyModel::sourceModelChanged, this, [this] {
        sort(0, sortOrder());
        emitCount();
    });
}

// The first argument is the member to change, passed by reference. It must be stored before
// invalidateFilter(), which runs filterAcceptsRow() on the new value.
void ZyrSharedFundsProxyModel::setFilterText(QString& filter, const QString& text) {
    if (filter == text) return;
    filter = text;
    invalidateFilter();
    emitCount();
}

void ZyrSharedFundsProxyModel::setWalletFilter(const QString& walletName) { setFilterText(m_walletFilter, walletName); }

void ZyrSharedFundsProxyModel::setNetworkFilter(const QString& networkName) { setFilterText(m_networkFilter, networkName); }

bool ZyrSharedFundsProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (m_walletFilter.isEmpty() && m_networkFilter.isEmpty()) return true;
    const auto* source = qobject_cast<const ZyrSharedFundsModel*>(sourceModel());
    if (!source) return true;
    const ZyrSharedFundsModel::Item item = source->getItem(sourceRow);
    if (!item.haveFunds) return false;
    if (!m_walletFilter.isEmpty()) {
        // Suppose "Main" resolves to key K1: a row of wallet "Second" with key K1 passes. With no
        // resolver or an empty answer, the name itself has to match.
        const QString key = m_walletKey ? m_walletKey(m_walletFilter) : QString();
        if (key.isEmpty() ? item.walletName != m_walletFilter : item.publicKeyHash != key) return false;
    }
    if (!m_networkFilter.isEmpty() && item.network != m_networkFilter) return false;
    return true;
}

bool ZyrSharedFundsProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const auto* source = qobject_cast<const ZyrSharedFundsModel*>(sourceModel());
    if (!source) return QSortFilterProxyModel::lessThan(left, right);
    const ZyrSharedFundsModel::Item a = source->getItem(left.row());
    const ZyrSharedFundsModel::Item b = source->getItem(right.row());
    if (a.network != b.network) return QString::compare(a.network, b.network, Qt::CaseSensitive) < 0;
    if (a.tag != b.tag) return QString::compare(a.tag, b.tag, Qt::CaseSensitive) < 0;
    // The hash settles ties, so rows with equal network and tag keep a stable order between
    // refreshes.
    return QString::compare(a.txHash, b.txHash, Qt::CaseSensitive) < 0;
}
