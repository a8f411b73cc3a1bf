// The filter over the certificate list that QML sees as "certificatesModel": it keeps the
// rows whose ownership ("wallet", "node", "unknown") and privacy ("public", "private") match
// the filter type and whose name holds the name filter (case-insensitive). It never sorts, so
// its rows keep the source's order.
//
// The source is set once, to the certificates module's ZyrGenericModel<ZyrCertificateItem>;
// its sizeChanged is forwarded as this model's sizeChanged and countChanged. Filter names and
// the ownership and privacy texts compare exactly. A filter type outside the table matches
// every record. Main thread only.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QSortFilterProxyModel>
#include <QString>
#include <QVariantMap>

struct ZyrCertificateItem;

class ZyrCertificatesProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(QString filterType READ getFilterType WRITE setFilterType NOTIFY filterTypeChanged)
    Q_PROPERTY(QString nameFilter READ getNameFilter WRITE setNameFilter NOTIFY nameFilterChanged)
    Q_PROPERTY(int count READ getCount NOTIFY countChanged)
public:
    static const QString FILTER_ALL;
    static const QString FILTER_WALLET_ALL;
    static const QString FILTER_NODE_ALL;
    static const QString FILTER_WALLET_PUBLIC;
    static const QString FILTER_WALLET_PRIVATE;
    static const QString FILTER_NODE_PUBLIC;
    static const QString FILTER_NODE_PRIVATE;
    static const QString FILTER_ALL_PUBLIC;
    static const QString FILTER_ALL_PRIVATE;

    explicit ZyrCertificatesProxyModel(QObject* parent = nullptr);

    QString getFilterType() const { ZYR_ASSERT_MAIN_THREAD(); return m_filterType; }
    QString getNameFilter() const { ZYR_ASSERT_MAIN_THREAD(); return m_nameFilter; }
    // A value equal to the current one changes and emits nothing; otherwise the rows are
    // filtered again and the change, sizeChanged and countChanged are emitted in that order.
    Q_INVOKABLE void setFilterType(const QString& filterType);
    Q_INVOKABLE void setNameFilter(const QString& nameFilter);
    Q_INVOKABLE void setFilters(const QString& filterType, const QString& nameFilter);

    Q_INVOKABLE int getCount() const { ZYR_ASSERT_MAIN_THREAD(); return rowCount(); }
    // The record of a filtered row as a map of its fifteen fields; empty out of range.
    Q_INVOKABLE QVariantMap get(int row) const;
    Q_INVOKABLE QVariantMap getObject(int row) const;
    // The first record with exactly this file path, when it passes the current filter;
    // otherwise (hidden, absent, empty path) an empty map.
    Q_INVOKABLE QVariantMap getObjectByFilePath(const QString& filePath) const;

    // Whether a record passes a filter type and a name filter.
    static bool matches(const ZyrCertificateItem& item, const QString& filterType, const QString& nameFilter);

signals:
    void filterTypeChanged(QString filterType);
    void nameFilterChanged(QString nameFilter);
    void sizeChanged();
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QVariantMap sourceObject(int row, const char* tag) const;
    void onSourceModelChanged();

    QString m_filterType;
    QString m_nameFilter;
    QMetaObject::Connection m_sourceSize;
};
