// The filter the exchange screens show the order history through. The advanced form filters
// by side, ownership, status, pair, period and network; the regular form shows the user's
// own orders of the current token pair only. Ownership comes from a predicate the module
// installs; without it "my" and "other" orders show nothing.
#pragma once

#include <QHash>
#include <QSortFilterProxyModel>
#include <QString>

#include <functional>

namespace DEX {
enum TypeSide { sell = 0, buy = 1, both = 2 };
enum AffilationOrder { allOrders = 0, myOrders = 1, otherOrders = 2 };
}  // namespace DEX

class OrdersHistoryProxyModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(bool isSellFilter READ isSellFilter NOTIFY isSellFilterChanged)
public:
    explicit OrdersHistoryProxyModel(QObject* parent = nullptr);

    Q_INVOKABLE void setOrderFilter(const QString& type, const QString& affilation = QStringLiteral("All"),
                                    const QString& status = QStringLiteral("Both"),
                                    const QString& period = QStringLiteral("All"),
                                    const QString& pair = QStringLiteral("All pairs"),
                                    const QString& network = QStringLiteral("All"));
    Q_INVOKABLE void setFilterSide(const QString& type);
    Q_INVOKABLE void setAffilationOrderFilter(const QString& type);
    Q_INVOKABLE void setPeriodOrderFilter(const QString& period);
    Q_INVOKABLE void setNetworkOrderFilter(const QString& network = QStringLiteral("All"));
    Q_INVOKABLE void setPairAndNetworkOrderFilter(const QString& pair = QStringLiteral("All pairs"),
                                                  const QString& network = QStringLiteral("All"));
    void setIsRegularType(bool regular);
    void setCurrentTokenPair(const QString& tokenSell, const QString& tokenBuy);
    // True when the order of that hash belongs to the current wallet.
    void setOwnershipPredicate(std::function<bool(const QString&)> predicate);

    bool isSellFilter() const { return m_side == DEX::sell; }

public slots:
    void tryUpdateFilter() { invalidateFilter(); }

signals:
    void isSellFilterChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    std::function<bool(const QString&)> m_ownership;
    QHash<QString, DEX::TypeSide> m_sideByText;
    QHash<int, QString> m_textBySide;
    QHash<QString, DEX::AffilationOrder> m_affiliationByText;
    QString m_statusFilter = QStringLiteral("Both");
    QHash<QString, qint64> m_periodByText;
    qint64 m_periodSeconds = 0;
    QString m_pairFilter;
    QString m_networkFilter;
    DEX::AffilationOrder m_affiliation = DEX::allOrders;
    DEX::TypeSide m_side = DEX::both;
    bool m_isRegularType = false;
    QString m_currentTokenSell;
    QString m_currentTokenBuy;
};
