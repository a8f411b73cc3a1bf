// The DEX screen's network list: the node's networks less those the DEX does not serve,
// matched by whole name ignoring case. Rows, roles and order pass through from the source
// (the networks screen's model, bound when the DEX screen is first activated).
#pragma once

#include <QSet>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVariant>

class ZyrDexNetworkProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QStringList hiddenNetworks READ hiddenNetworks WRITE setHiddenNetworks NOTIFY hiddenNetworksChanged)
public:
    static const QStringList DEFAULT_HIDDEN_NETWORKS;

    explicit ZyrDexNetworkProxyModel(QObject* parent = nullptr);

    int count() const { return rowCount(); }
    QStringList hiddenNetworks() const;
    void setHiddenNetworks(const QStringList& names);

    // The source's item object of a visible row: the source's own invokable get(int) of the
    // mapped row; an empty variant out of range or when the source has no such method.
    Q_INVOKABLE QVariant get(int row) const;
    Q_INVOKABLE int findNetworkIndex(const QString& networkName) const;

signals:
    void countChanged();
    void hiddenNetworksChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QSet<QString> m_hidden; // lower-cased
};
