// The order lists of the DEX screen: all open orders of the current pair, the wallet's own
// orders merged with its pending operations, the order history, the wallet's finished-order
// summaries and trades, and its orders of the older exchange service that can be migrated.
//
// The worker lives on the main thread. It reads the answers' "result" values as the command
// client hands them over (the text forms, for tests and tools, parse once and read the same).
// Periodic replies equal to the last accepted one of the same kind are skipped. The all-orders reply, the largest, is parsed on
// the global thread pool; each parse is tagged with the pair it was started for and a
// sequence number, and a result for another pair, from before a clear, or older than the
// one already shown is dropped. A reply that yields no record is not remembered as accepted,
// so the next identical reply is read again.
#pragma once

#include "app/ui/srv_dex/zyr_srv_dex_all_orders_parse.h"
#include "app/ui/srv_dex/zyr_srv_dex_order_items.h"
#include "app/ui/srv_dex/zyr_srv_dex_pending_order.h"

#include <QByteArray>
#include <QList>
#include <QObject>

#include <optional>
#include <QString>
#include <QVariantMap>

#include <functional>

class QQmlContext;

class ZyrSrvDexOrdersWorker : public QObject {
    Q_OBJECT
    Q_PROPERTY(int allOrdersCount READ allOrdersCount NOTIFY allOrdersUpdated)
    Q_PROPERTY(int myOrdersCount READ myOrdersCount NOTIFY myOrdersUpdated)
    Q_PROPERTY(int historyCount READ historyCount NOTIFY historyUpdated)
    Q_PROPERTY(int orderHistoryCount READ orderHistoryCount NOTIFY orderHistoryUpdated)
    Q_PROPERTY(int tradeHistoryCount READ tradeHistoryCount NOTIFY tradeHistoryUpdated)
    Q_PROPERTY(int migrationOrdersCount READ migrationOrdersCount NOTIFY migrationOrdersUpdated)
    Q_PROPERTY(int asksCount READ asksCount NOTIFY allOrdersUpdated)
    Q_PROPERTY(int bidsCount READ bidsCount NOTIFY allOrdersUpdated)
    Q_PROPERTY(QString sideFilter READ sideFilter WRITE setSideFilter NOTIFY sideFilterChanged)
public:
    // Runs on the pool thread before each all-orders parse; lets tests and the benchmark hold
    // a parse while the pair changes. Must not touch the worker.
    using ParseGate = std::function<void()>;

    explicit ZyrSrvDexOrdersWorker(QQmlContext* context = nullptr, QObject* parent = nullptr);
    ~ZyrSrvDexOrdersWorker() override;

    int allOrdersCount() const { return m_allOrdersModel->size(); }
    int myOrdersCount() const { return m_myOrdersModel->size(); }
    int historyCount() const { return m_historyModel->size(); }
    int orderHistoryCount() const { return m_orderHistoryModel->size(); }
    int tradeHistoryCount() const { return m_tradeHistoryModel->size(); }
    int migrationOrdersCount() const { return m_migrationOrdersModel->size(); }
    int asksCount() const { return m_asksCount; }
    int bidsCount() const { return m_bidsCount; }
    QString sideFilter() const { return m_sideFilter; }

    ZyrSrvDexOrderModel* allOrdersModel() const { return m_allOrdersModel; }
    ZyrSrvDexOrderModel* myOrdersModel() const { return m_myOrdersModel; }
    ZyrSrvDexOrderModel* historyModel() const { return m_historyModel; }
    ZyrSrvDexOrderHistoryModel* orderHistoryModel() const { return m_orderHistoryModel; }
    ZyrSrvDexTradeHistoryModel* tradeHistoryModel() const { return m_tradeHistoryModel; }
    ZyrSrvXchangeOrderModel* migrationOrdersModel() const { return m_migrationOrdersModel; }

    // Read by the trading module: the pair the lists belong to and the wallet's open orders.
    QString baseToken() const { return m_baseToken; }
    QString quoteToken() const { return m_quoteToken; }
    QString network() const { return m_network; }
    const QList<ZyrSrvDexOrderItem>& myOrdersRaw() const { return m_myOrdersRaw; }
    const QList<ZyrSrvDexOrderItem>& pendingOrders() const { return m_pendingOrders; }

    Q_INVOKABLE void updateAllOrders(const QByteArray& json);
    Q_INVOKABLE void updateMyOrders(const QByteArray& json);
    Q_INVOKABLE void updateHistory(const QByteArray& json);
    Q_INVOKABLE void updateSellerSummary(const QByteArray& json);
    Q_INVOKABLE void updateTradeHistory(const QByteArray& json);
    Q_INVOKABLE void updateMigrationOrders(const QByteArray& json);
    // The same over the answer's "result" (Null for a refused command: the list empties).
    void takeAllOrders(const ZyrJsonValue& result);
    void takeMyOrders(const ZyrJsonValue& result);
    void takeHistory(const ZyrJsonValue& result);
    void takeSellerSummary(const ZyrJsonValue& result);
    void takeTradeHistory(const ZyrJsonValue& result);
    void takeMigrationOrders(const ZyrJsonValue& result);
    Q_INVOKABLE void clearTradeHistory();
    Q_INVOKABLE void clearMyOrders();
    Q_INVOKABLE void clearWalletData();
    Q_INVOKABLE void clearMigrationOrders();
    Q_INVOKABLE void invalidateAllOrdersCache();
    Q_INVOKABLE QVariantMap getOrder(const QString& hash) const;

    // The module's whole pending-operation list: the operations of the current pair become
    // pending entries (their `network` holds the target list, "active", "migration" or
    // "both", so an entry never shares a key with a node row); rebuilds the my-orders view
    // and, when migration orders are loaded, their marks. Amounts are derived on decimal
    // texts; an empty, zero or unreadable rate leaves the derived amount empty.
    void updatePendingOrders(const QList<ZyrPendingOrderInfo>& pending);

    void setParseGate(ParseGate gate) { m_parseGate = std::move(gate); }

public slots:
    void clear();
    void setCurrentPair(const QString& baseToken, const QString& quoteToken, const QString& network);
    void setSideFilter(const QString& side);

signals:
    void allOrdersUpdated();
    void myOrdersUpdated();
    void historyUpdated();
    void orderHistoryUpdated();
    void tradeHistoryUpdated();
    void migrationOrdersUpdated();
    void sideFilterChanged();

private:
    using ParseResult = ZyrSrvDexAllOrdersParse;

    ZyrSrvDexOrderItem pendingEntry(const ZyrPendingOrderInfo& info) const;

    using LastReply = std::optional<ZyrJsonValue>;
    // False when `result` equals the last accepted reply of its kind; else remembers it.
    static bool accept(const ZyrJsonValue& result, LastReply& last);
    void applyAllOrders(const ParseResult& result);
    void applyFiltersToModel(const QList<ZyrSrvDexOrderItem>& list, ZyrSrvDexOrderModel* model) const;
    bool passesSide(const QString& side) const;
    QList<ZyrSrvDexOrderItem> buildMyOrdersCombined() const;
    void updateOrderHistoryModel();
    void updateTradeHistoryModel();
    void markPendingMigrations();

    ZyrSrvDexOrderModel* m_allOrdersModel;
    ZyrSrvDexOrderModel* m_myOrdersModel;
    ZyrSrvDexOrderModel* m_historyModel;
    ZyrSrvDexOrderHistoryModel* m_orderHistoryModel;
    ZyrSrvDexTradeHistoryModel* m_tradeHistoryModel;
    ZyrSrvXchangeOrderModel* m_migrationOrdersModel;

    QList<ZyrSrvDexOrderItem> m_allOrders;
    QList<ZyrSrvDexOrderItem> m_myOrdersRaw;
    QList<ZyrSrvDexOrderItem> m_history;
    QList<ZyrSrvDexOrderHistoryItem> m_sellerSummary;
    QList<ZyrSrvDexTradeHistoryItem> m_tradeEvents;
    QList<ZyrSrvDexOrderItem> m_pendingOrders;
    QList<ZyrSrvXchangeOrderItem> m_migrationOrders;
    int m_asksCount = 0;
    int m_bidsCount = 0;
    QString m_baseToken;
    QString m_quoteToken;
    QString m_network;
    QString m_sideFilter = QStringLiteral("both");
    LastReply m_allOrdersLast;
    LastReply m_myOrdersLast;
    LastReply m_historyLast;
    LastReply m_sellerSummaryLast;
    LastReply m_tradeHistoryLast;

    // All-orders parses: every task takes the next number; a clear raises the floor, so a
    // task started before it is dropped, and a task older than the applied one is dropped.
    quint64 m_parseSeq = 0;
    quint64 m_parseFloor = 0;
    quint64 m_appliedSeq = 0;
    ParseGate m_parseGate;
};
