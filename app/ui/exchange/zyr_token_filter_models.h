// Two filters over the token lists of the exchange screen: the current wallet's balances
// of the current pair's two tokens on its network, and the light panel's tokens of one
// trade side matching a search text.
#pragma once

#include "app/ui/wallet/zyr_name_list_models.h"
#include "app/ui/wallet/zyr_tokens_wallet_model.h"

#include <QSortFilterProxyModel>
#include <QStringList>

class TokenProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(int count READ getCount NOTIFY countChanged)
public:
    explicit TokenProxyModel(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}

    Q_INVOKABLE void setTokenFilter(const QString& token1, const QString& token2);
    Q_INVOKABLE void setNetworkFilter(const QString& network);
    Q_INVOKABLE void setNewPairFilter(const QString& token1, const QString& token2, const QString& network);
    // Counts the passing rows again; announces a new count and a new token list.
    Q_INVOKABLE void updateCount();
    Q_INVOKABLE int getCount() const { return m_count; }
    // The row object of the a_index-th passing source row, or an invalid value.
    Q_INVOKABLE QVariant get(int a_index) const;
    Q_INVOKABLE QString getFirstToken() const { return m_tokenList.isEmpty() ? QString() : m_tokenList.first(); }
    bool isValid(const ZyrTokensWalletItem& item) const;

    const QString& networkFilter() const { return m_networkFilter; }

signals:
    void countChanged();
    void listTokenChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    const ZyrTokensWalletModel* source() const { return qobject_cast<const ZyrTokensWalletModel*>(sourceModel()); }

    QStringList m_tokenList;
    QStringList m_tokenFilter;
    QString m_networkFilter;
    int m_count = 0;
};

class TokensProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TokensProxyModel(QObject* parent = nullptr) : QSortFilterProxyModel(parent) {}

    Q_INVOKABLE void searchQuery(const QString& text);
    // A new trade side ("sell" or "buy"); the search text is cleared.
    void setParmsModel(const QString& type);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_type = QStringLiteral("sell");
    QString m_search;
};
