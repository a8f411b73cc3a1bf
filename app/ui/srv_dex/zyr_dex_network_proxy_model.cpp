/*
 * Hides source rows whose display text in column 0, lower-cased, is in a set of names. The
 * constructor fills that set from the defaults, and setHiddenNetworks replaces it and filters
 * again. Rows given to get and returned by findNetworkIndex are proxy rows, so the result of one
 * fits the other.
 */
#include "app/ui/srv_dex/zyr_dex_network_proxy_model.h"

const QStringList ZyrDexNetworkProxyModel::DEFAULT_HIDDEN_NETWORKS{QStringLiteral("Pravon")};

ZyrDexNetworkProxyModel::ZyrDexNetworkProxyModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    for (const QString& name : DEFAULT_HIDDEN_NETWORKS)
        m_hidden.insert(name.toLower());
    setDynamicSortFilter(true);
    connect(this, &QAbstractItemModel::rowsInserted, this, &ZyrDexNetworkProxyModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &ZyrDexNetworkProxyModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &ZyrDexNetworkProxyModel::countChanged);
}

QStringList ZyrDexNetworkProxyModel::hiddenNetworks() const
{
    // The names come back lower-cased and in no set order, so they can differ from the list that
    // was set.
    return QStringList(m_hidden.begin(), m_hidden.end());
}

void ZyrDexNetworkProxyModel::setHiddenNetworks(const QStringList& names)
{
    m_hidden.clear();
    for (const QString& name : names)
        m_hidden.insert(name.toLower());
    // Filters again with the finished set, so it must follow the loop; the signal comes after the
    // rows have changed.
    invalidateFilter();
    emit hiddenNetworksChanged();
}

bool ZyrDexNetworkProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_hidden.isEmpty())
        return true;
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return !m_hidden.contains(sourceModel()->data(index, 0).toString().toLower());
}

QVariant ZyrDexNetworkProxyModel::get(int row) const
{
    QAbstractItemModel* source = sourceModel();
    if (!source || row < 0 || row >= count() || source->metaObject()->indexOfMethod("get(int)") < 0)
        return {};
    // Hidden rows shift the numbering: with source row 1 hidden, proxy row 1 is source row 2.
    const int sourceRow = mapToSource(index(row, 0)).row();
    QVariant item;
    if (!QMetaObject::invokeMethod(source, "get", Qt::DirectConnection, Q_RETURN_ARG(QVariant, item), Q_ARG(int, sourceRow)))
        return {};
    return item;
}

int ZyrDexNetworkProxyModel::findNetworkIndex(const QString& networkName) const
{
    for (int row = 0; row < count(); ++row) {
        // Compares case-sensitively, unlike the filter. A hidden network gives -1 because just the
        // visible rows are searched.
        if (data(index(row, 0), 0).toString() == networkName)
            return row;
    }
    return -1;
}
