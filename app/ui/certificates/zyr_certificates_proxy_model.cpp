// Certificate filter model; see zyr_certificates_proxy_model.h.
#include "app/ui/certificates/zyr_certificates_proxy_model.h"

#include "app/core/zyr_thread_checks.h"
#include "app/ui/certificates/zyr_certificate_item.h"

#include <QDebug>

// These texts are the values callers pass as filterType, and matches compares them exactly. They
// are built during static initialization, so a proxy created by another file's static initializer
// could find them still empty.
const QString ZyrCertificatesProxyModel::FILTER_ALL = QStringLiteral("all");
const QString ZyrCertificatesProxyModel::FILTER_WALLET_ALL = QStringLiteral("w_cert");
const QString ZyrCertificatesProxyModel::FILTER_NODE_ALL = QStringLiteral("n_cert");
const QString ZyrCertificatesProxyModel::FILTER_WALLET_PUBLIC = QStringLiteral("pub_w_cert");
const QString ZyrCertificatesProxyModel::FILTER_WALLET_PRIVATE = QStringLiteral("priv_w_cert");
const QString ZyrCertificatesProxyModel::FILTER_NODE_PUBLIC = QStringLiteral("pub_n_cert");
const QString ZyrCertificatesProxyModel::FILTER_NODE_PRIVATE = QStringLiteral("priv_n_cert");
const QString ZyrCertificatesProxyModel::FILTER_ALL_PUBLIC = QStringLiteral("all_public");
const QString ZyrCertificatesProxyModel::FILTER_ALL_PRIVATE = QStringLiteral("all_private");

namespace {

// A class template gets no meta-object of its own from moc, so the exact model type is tested with
// dynamic_cast. A null model or one of another type gives null.
const ZyrCertificatesModel* s_source(const QAbstractItemModel* model)
{
    return dynamic_cast<const ZyrCertificatesModel*>(model);
}

}  // namespace

ZyrCertificatesProxyModel::ZyrCertificatesProxyModel(QObject* parent)
    : QSortFilterProxyModel(parent), m_filterType(FILTER_ALL)
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "[ZyrCertificatesProxyModel] Certificates proxy model initialized with filter type:" << m_filterType;
    // count is rowCount(), so each way the filtered rows can change in number has to notify it. A
    // filter change can therefore emit countChanged several times: from the rows that come and go,
    // and once more from the setter.
    connect(this, &QAbstractItemModel::rowsInserted, this, &ZyrCertificatesProxyModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &ZyrCertificatesProxyModel::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &ZyrCertificatesProxyModel::countChanged);
    connect(this, &QAbstractProxyModel::sourceModelChanged, this, &ZyrCertificatesProxyModel::onSourceModelChanged);
}

void ZyrCertificatesProxyModel::onSourceModelChanged()
{
    // Drops the link to the previous source, so that its size changes no longer reach this model.
    // On the first call the handle is still empty and disconnect does nothing.
    disconnect(m_sourceSize);
    auto* source = qobject_cast<ZyrGenericModelBase*>(sourceModel());
    if (!source)
        return;
    // Forwarded even when the filter hides the row that came or went, so the signal doesn't prove
    // that count has a new value.
    m_sourceSize = connect(source, &ZyrGenericModelBase::sizeChanged, this, [this]() {
        emit sizeChanged();
        emit countChanged();
    });
}

// The one place that decides what is shown: filterAcceptsRow and getObjectByFilePath both use it,
// so a lookup by path agrees with the visible rows. A record of ownership "unknown" and privacy
// "public" passes "all" and "all_public", but none of the wallet or node filters.
bool ZyrCertificatesProxyModel::matches(const ZyrCertificateItem& item, const QString& filterType,
                                        const QString& nameFilter)
{
    static const QString wallet = QStringLiteral("wallet");
    static const QString node = QStringLiteral("node");
    static const QString pub = QStringLiteral("public");
    static const QString priv = QStringLiteral("private");
    // Stays true through the last branch, so an unknown type only logs, once for each record
    // tested, and the name filter still applies.
    bool typeOk = true;
    if (filterType == FILTER_ALL)
        typeOk = true;
    else if (filterType == FILTER_WALLET_ALL)
        typeOk = item.ownership == wallet;
    else if (filterType == FILTER_NODE_ALL)
        typeOk = item.ownership == node;
    else if (filterType == FILTER_WALLET_PUBLIC)
        typeOk = item.ownership == wallet && item.privacy == pub;
    else if (filterType == FILTER_WALLET_PRIVATE)
        typeOk = item.ownership == wallet && item.privacy == priv;
    else if (filterType == FILTER_NODE_PUBLIC)
        typeOk = item.ownership == node && item.privacy == pub;
    else if (filterType == FILTER_NODE_PRIVATE)
        typeOk = item.ownership == node && item.privacy == priv;
    else if (filterType == FILTER_ALL_PUBLIC)
        typeOk = item.privacy == pub;
    else if (filterType == FILTER_ALL_PRIVATE)
        typeOk = item.privacy == priv;
    else
        qWarning() << "[ZyrCertificatesProxyModel] Unknown filter type:" << filterType;
    // The name is searched without its suffix: "ali" finds "My_Alice", while "vcert" doesn't find
    // "alice.vcert". An empty name filter passes every name.
    return typeOk && (nameFilter.isEmpty() || item.completeBaseName.contains(nameFilter, Qt::CaseInsensitive));
}

bool ZyrCertificatesProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& /*sourceParent*/) const
{
    const ZyrCertificatesModel* source = s_source(sourceModel());
    // With a source of another type there is no record to test, so its rows pass unfiltered.
    if (!source) {
        qWarning() << "[ZyrCertificatesProxyModel] Source model is not ZyrGenericModel<ZyrCertificateItem>";
        return true;
    }
    if (sourceRow < 0 || sourceRow >= source->size())
        return false;
    return matches(source->at(sourceRow), m_filterType, m_nameFilter);
}

void ZyrCertificatesProxyModel::setFilterType(const QString& filterType)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (filterType == m_filterType)
        return;
    qDebug() << "[ZyrCertificatesProxyModel] Changing filter type from" << m_filterType << "to" << filterType;
    // The new type must be stored before invalidateFilter, which calls filterAcceptsRow, and that
    // reads the member.
    m_filterType = filterType;
    invalidateFilter();
    emit filterTypeChanged(filterType);
    emit sizeChanged();
    emit countChanged();
}

void ZyrCertificatesProxyModel::setNameFilter(const QString& nameFilter)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (nameFilter == m_nameFilter)
        return;
    qDebug() << "[ZyrCertificatesProxyModel] Changing name filter from" << m_nameFilter << "to" << nameFilter;
    m_nameFilter = nameFilter;
    invalidateFilter();
    emit nameFilterChanged(nameFilter);
    emit sizeChanged();
    emit countChanged();
}

void ZyrCertificatesProxyModel::setFilters(const QString& filterType, const QString& nameFilter)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Both comparisons need the old values, so they come before the assignments.
    const bool typeChanged = filterType != m_filterType;
    const bool nameChanged = nameFilter != m_nameFilter;
    if (!typeChanged && !nameChanged)
        return;
    qDebug() << "[ZyrCertificatesProxyModel] Setting combined filters - type:" << filterType << "name:" << nameFilter;
    m_filterType = filterType;
    m_nameFilter = nameFilter;
    // One pass with both new values: two single setters would filter twice and show, in between,
    // the rows for the new type with the old name.
    invalidateFilter();
    if (typeChanged)
        emit filterTypeChanged(filterType);
    if (nameChanged)
        emit nameFilterChanged(nameFilter);
    emit sizeChanged();
    emit countChanged();
}

QVariantMap ZyrCertificatesProxyModel::sourceObject(int row, const char* tag) const
{
    const ZyrCertificatesModel* source = s_source(sourceModel());
    if (!source) {
        qWarning() << tag << "Source model is null";
        return {};
    }
    // row counts filtered rows, not source rows. An empty list refuses every row, and the logged
    // range then reads 0 to -1.
    if (row < 0 || row >= rowCount()) {
        qWarning() << tag << "Invalid filtered index:" << row << "valid range: 0 to" << rowCount() - 1;
        return {};
    }
    // With "w_cert" over the source rows wallet, node, wallet, filtered row 1 maps to source row
    // 2, whose record is returned.
    const QModelIndex sourceIndex = mapToSource(index(row, 0));
    if (!sourceIndex.isValid()) {
        qWarning() << tag << "Failed to map filtered index" << row << "to source index";
        return {};
    }
    return source->getObject(sourceIndex.row());
}

QVariantMap ZyrCertificatesProxyModel::get(int row) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return sourceObject(row, "[ZyrCertificatesProxyModel::get]");
}

// Same result as get; only the tag in the warnings differs.
QVariantMap ZyrCertificatesProxyModel::getObject(int row) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return sourceObject(row, "[ZyrCertificatesProxyModel]");
}

QVariantMap ZyrCertificatesProxyModel::getObjectByFilePath(const QString& filePath) const
{
    ZYR_ASSERT_MAIN_THREAD();
    const ZyrCertificatesModel* source = s_source(sourceModel());
    if (!source) {
        qWarning() << "[ZyrCertificatesProxyModel] Source model is null";
        return {};
    }
    if (filePath.isEmpty()) {
        qWarning() << "[ZyrCertificatesProxyModel] Empty filePath provided";
        return {};
    }
    // Searches the source rather than the filtered rows, so the log can tell a hidden certificate
    // from an absent one. The first row with the path decides; a later one with the same path is
    // not tried.
    for (int row = 0; row < source->size(); ++row) {
        if (source->at(row).filePath != filePath)
            continue;
        if (matches(source->at(row), m_filterType, m_nameFilter))
            return source->getObject(row);
        qDebug() << "[ZyrCertificatesProxyModel] Certificate with filePath" << filePath
                 << "exists but doesn't pass current filter:" << m_filterType;
        return {};
    }
    qDebug() << "[ZyrCertificatesProxyModel] Certificate not found with filePath:" << filePath;
    return {};
}
