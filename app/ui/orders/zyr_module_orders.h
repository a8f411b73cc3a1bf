// The service-orders module ("ordersModule"): the node's service orders of every known network
// (VPN and validator-fee orders) and the open orders of the exchange service, merged into one
// full list, and the orders of one kind at a time shown as "modelOrders" by tab (0 VPN,
// 1 exchange "DEX", 2 validator fee "Stake"); a stake-order filter over the full list for the
// master-node screen ("modelOrdersProxy"); VPN and validator-fee order creation.
//
// Invariants: a row's kind is its srv_uid ("VPN", "Stake" or "DEX"); the hash is the row's key
// across kinds and networks. Each reply of one list replaces that list's rows of every network
// the reply names, so orders that left the node's lists go. "modelOrders" is reset only when
// the shown tab changes or its content differs from what was last published.
//
// Polling: while a screen that shows orders has set statusProcessing, both lists are fetched
// every 20000 ms (system session) and at once after every creation. GUI thread only.
#pragma once

#include "app/core/zyr_abstract_module.h"
#include "app/ui/orders/zyr_orders_model.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QTimer;
struct ZyrCommandResult;

class ZyrModuleOrders : public ZyrAbstractModule {
    Q_OBJECT
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged)
    Q_PROPERTY(QString pkeyFilter READ getPkeyFilterText WRITE setPkeyFilterText NOTIFY pkeyFilterChanged)
    Q_PROPERTY(QString nodeAddrFilter READ getNodeAddrFilterText WRITE setNodeAddrFilterText NOTIFY nodeAddrFilterChanged)
public:
    static constexpr int kUpdatePeriodMs = 20000;

    explicit ZyrModuleOrders(ZyrModuleHost* controller);
    ~ZyrModuleOrders() override;

    int currentTab() const { return m_currentTab; }
    QString getPkeyFilterText() const { return m_pkeyFilter; }
    QString getNodeAddrFilterText() const { return m_nodeAddrFilter; }

    // Fetches both lists now, for the UI session.
    Q_INVOKABLE void getOrdersList();
    // network, direction, service uid, price, price unit, price token, units, node address,
    // certificate name, region, continent; a shorter list is completed with empty texts.
    Q_INVOKABLE void createVPNOrder(const QStringList& args);
    Q_INVOKABLE void createStakeOrder(const QString& net, const QString& fee, const QString& certName);

    // Every order merged so far; the tab list is ZyrOrdersModel::global().
    ZyrOrdersModel* fullList() const { return m_fullList; }
    OrdersProxyModel* filter() const { return m_filter; }

public slots:
    void setStatusProcessing(bool processing) override;
    void setCurrentTab(int tabIndex);
    void setPkeyFilterText(const QString& pkey);
    void setNodeAddrFilterText(const QString& nodeAddr);

signals:
    void currentTabChanged();
    void pkeyFilterChanged(const QString& pkey);
    void nodeAddrFilterChanged(const QString& nodeAddr);
    // {"success": bool, "message": text} and, when the command gave one, "hash" or "tx_hash".
    void sigCreateVPNOrder(const QVariant& result);
    void sigCreateStakeOrder(const QVariant& result);

protected:
    // The networks whose orders are asked for: the data manager's current list.
    virtual QStringList currentNetworks() const;

private slots:
    void slotUpdateOrders();

private:
    enum class ListKind { Service, Exchange };
    void fetchLists(bool uiSession);
    void restartPolling();
    void receiveList(ListKind kind, const ZyrCommandResult& result);
    void mergeList(ListKind kind, const QStringList& networks, const QList<ZyrServiceOrder>& fresh);
    void publishTab();
    void creationDone(const ZyrCommandResult& result, bool vpn);
    QVariantMap listParams() const;

    QList<ZyrServiceOrder> m_lastPublished;
    bool m_firstPublication = true;
    int m_lastPublishedTab = -1;
    int m_currentTab = 0;
    QTimer* m_updateTimer = nullptr;
    bool m_exchangeLoaded = false;
    bool m_serviceLoaded = false;
    OrdersProxyModel* m_filter = nullptr;
    ZyrOrdersModel* m_fullList = nullptr;
    QString m_pkeyFilter;
    QString m_nodeAddrFilter;
};
