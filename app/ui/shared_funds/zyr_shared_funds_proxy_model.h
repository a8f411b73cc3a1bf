// The sorted, filtered view of the shared-funds list that the screens show: by network, then
// tag, then fund hash; optionally narrowed to one wallet and/or one network. A fund belongs to
// a key, not to a name: with a key resolver set, the wallet filter shows the funds of the
// wallet's public key hash, so two wallets of one seed show the same funds.
#pragma once

#include <QSortFilterProxyModel>
#include <QString>

#include <functional>

class ZyrSharedFundsProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    explicit ZyrSharedFundsProxyModel(QObject* parent = nullptr);

    Q_INVOKABLE void setWalletFilter(const QString& walletName);
    Q_INVOKABLE void setNetworkFilter(const QString& networkName);
    Q_INVOKABLE void clearWalletFilter() { setWalletFilter(QString()); }
    Q_INVOKABLE void clearNetworkFilter() { setNetworkFilter(QString()); }
    Q_INVOKABLE QString getCurrentWalletFilter() const { return m_walletFilter; }
    Q_INVOKABLE QString getCurrentNetworkFilter() const { return m_networkFilter; }
    int count() const { return rowCount(); }
    // The public key hash of a wallet by its name (empty when not known); main thread.
    void setWalletKeyResolver(std::function<QString(const QString&)> resolver) { m_walletKey = std::move(resolver); }

signals:
    void countChanged(int count);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void setFilterText(QString& filter, const QString& text);
    void emitCount() { emit countChanged(count()); }

    QString m_walletFilter;
    QString m_networkFilter;
    std::function<QString(const QString&)> m_walletKey;
};
