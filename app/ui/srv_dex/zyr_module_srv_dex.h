// The screen module of the order-book DEX ("srvDexModule"). It owns the DEX workers, keeps
// the state the DEX screen binds to, polls the node on timers only while the screen is open,
// reads every DEX reply (errors as user texts), follows order operations through the
// transaction queue and the mempool, and loads the chart's candle history.
//
// It reaches the node only through commands run by class name; every reply comes back on the
// main thread to one reply slot, as the typed result or as the command's whole answer, a value
// (a dispatcher refusal as {"error", "errorCode"}); no reply is parsed here. A query that never answers does not block its kind for good: its
// in-flight mark is dropped when the dispatcher refuses it and after kReplyTimeoutMs, and the
// late reply is then ignored.
//
// Tests may replace the clock (seconds since the epoch) and the scheduler of single shots.
// Main thread only.
#pragma once

#include "app/core/zyr_abstract_module.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/srv_dex/zyr_srv_dex_pending_order.h"
#include "app/ui/wallet/zyr_wallets_manager.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

// Forward declarations are enough for the pointer members and pointer getters below, and they keep
// the worker, chart and timer headers out of every file that includes this one. Code that calls
// through one of these pointers, or converts it to QObject*, has to include the class's own
// header.
class QTimer;
class ZyrCandleEngine;
class ZyrDexChartBridge;
class ZyrDexNetworkProxyModel;
class ZyrSrvDexChartWorker;
class ZyrSrvDexOrderBookWorker;
class ZyrSrvDexOrdersWorker;
class ZyrSrvDexPairsWorker;
class QObject;

// Bindings refresh through three main notify signals. currentPairChanged covers the four parts of
// the pair, orderBookUpdated covers bestAsk and bestBid, and marketDataUpdated covers the
// remaining market figures, spread and tvl among them. Code that changes a value must emit the
// signal named in its Q_PROPERTY line, or the screen keeps the old text. The worker and model
// properties are CONSTANT and have no notify signal, so those objects must exist before QML first
// reads them and must not be replaced later.
class ZyrModuleSrvDex : public ZyrAbstractModule {
    Q_OBJECT
    Q_PROPERTY(QString baseToken READ baseToken NOTIFY currentPairChanged)
    Q_PROPERTY(QString quoteToken READ quoteToken NOTIFY currentPairChanged)
    Q_PROPERTY(QString network READ network NOTIFY currentPairChanged)
    Q_PROPERTY(QString displayText READ displayText NOTIFY currentPairChanged)
    Q_PROPERTY(QString currentPrice READ currentPrice NOTIFY marketDataUpdated)
    Q_PROPERTY(QString priceChange READ priceChange NOTIFY marketDataUpdated)
    Q_PROPERTY(QString high24h READ high24h NOTIFY marketDataUpdated)
    Q_PROPERTY(QString low24h READ low24h NOTIFY marketDataUpdated)
    Q_PROPERTY(QString spread READ spread NOTIFY marketDataUpdated)
    Q_PROPERTY(QString tvl READ tvl NOTIFY marketDataUpdated)
    Q_PROPERTY(QString volumeBase READ volumeBase NOTIFY marketDataUpdated)
    Q_PROPERTY(QString bestAsk READ bestAsk NOTIFY orderBookUpdated)
    Q_PROPERTY(QString bestBid READ bestBid NOTIFY orderBookUpdated)
    Q_PROPERTY(QString networkFilter READ networkFilter WRITE setNetworkFilter NOTIFY networkFilterChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY loadingStateChanged)
    Q_PROPERTY(bool hasData READ hasData NOTIFY dataStateChanged)
    Q_PROPERTY(QObject* pairsWorker READ pairsWorkerObject CONSTANT)
    Q_PROPERTY(QObject* chartWorker READ chartWorkerObject CONSTANT)
    Q_PROPERTY(QObject* orderBookWorker READ orderBookWorkerObject CONSTANT)
    Q_PROPERTY(QObject* ordersWorker READ ordersWorkerObject CONSTANT)
    Q_PROPERTY(QObject* dexNetworkModel READ dexNetworkModelObject CONSTANT)
public:
    using Clock = std::function<qint64()>;
    using Scheduler = std::function<void(int ms, std::function<void()> task)>;

    // The four intervals are in milliseconds. Over one minute of polling they come to one pairs
    // tick, six order-book ticks, two candle ticks and two statistics ticks.
    static constexpr int kPairsIntervalMs = 60000;
    static constexpr int kOrderBookIntervalMs = 10000;
    static constexpr int kOhlcIntervalMs = 30000;
    static constexpr int kStatsIntervalMs = 30000;
    // Also in milliseconds, and three times the order-book interval: a lost order-book reply can
    // hold back that query for up to three ticks (30000 / 10000) before the next one may go out.
    static constexpr int kReplyTimeoutMs = 30000;
    // Seconds, the unit of Clock, not milliseconds like the intervals above. Counted from a clock
    // value of 1000, the period ends at 1120. Comparing it with a millisecond difference would
    // shrink two minutes to 0.12 seconds.
    static constexpr qint64 kRemovalConfirmSeconds = 120;
    // Bound for a run of retries, to be read with the m_emptyOlderRetries counter, which starts at
    // 0.
    static constexpr int kMaxEmptyOlderRetries = 12;

    explicit ZyrModuleSrvDex(ZyrModuleHost* controller);
    ~ZyrModuleSrvDex() override;

    void setClock(Clock clock) { ZYR_ASSERT_MAIN_THREAD(); m_clock = std::move(clock); }
    // Only later calls see the new scheduler. Tasks already handed to the previous one stay there,
    // so a test should install its own before it triggers any request.
    void setScheduler(Scheduler scheduler) { ZYR_ASSERT_MAIN_THREAD(); m_scheduler = std::move(scheduler); }

    QString baseToken() const;
    QString quoteToken() const;
    QString network() const;
    QString displayText() const;
    // Prices and amounts cross this interface as QString in both directions. The screen can then
    // show the digits as given, without a pass through a JavaScript number, which keeps only about
    // 15 to 17 significant digits.
    QString currentPrice() const;
    QString priceChange() const;
    QString high24h() const;
    QString low24h() const;
    QString spread() const;
    // Reads the module's own m_tvl. The property is notified by marketDataUpdated, so emitting
    // tvlUpdated alone does not refresh a binding to tvl.
    QString tvl() const { ZYR_ASSERT_MAIN_THREAD(); return m_tvl; }
    QString volumeBase() const;
    QString bestAsk() const;
    QString bestBid() const;
    QString networkFilter() const { ZYR_ASSERT_MAIN_THREAD(); return m_networkFilter; }
    bool isLoading() const { ZYR_ASSERT_MAIN_THREAD(); return m_isLoading; }
    bool hasData() const { ZYR_ASSERT_MAIN_THREAD(); return m_hasData; }

    // These five return QObject* and are defined out of line because the conversion needs the
    // complete class, which is only forward-declared here. The typed getters further down return
    // the pointer unchanged and can therefore stay inline.
    QObject* pairsWorkerObject() const;
    QObject* chartWorkerObject() const;
    QObject* orderBookWorkerObject() const;
    QObject* ordersWorkerObject() const;
    QObject* dexNetworkModelObject() const;

    ZyrSrvDexPairsWorker* pairsWorker() const { ZYR_ASSERT_MAIN_THREAD(); return m_pairsWorker; }
    ZyrSrvDexChartWorker* chartWorker() const { ZYR_ASSERT_MAIN_THREAD(); return m_chartWorker; }
    ZyrSrvDexOrderBookWorker* orderBookWorker() const { ZYR_ASSERT_MAIN_THREAD(); return m_orderBookWorker; }
    ZyrSrvDexOrdersWorker* ordersWorker() const { ZYR_ASSERT_MAIN_THREAD(); return m_ordersWorker; }
    ZyrCandleEngine* candleEngine() const { ZYR_ASSERT_MAIN_THREAD(); return m_candleEngine; }
    ZyrDexChartBridge* chartBridge() const { ZYR_ASSERT_MAIN_THREAD(); return m_chartBridge; }
    // The timers are handed out as pointers to const: a caller can read isActive() or interval()
    // but cannot start, stop or retune them, which leaves polling under the module's control.
    const QTimer* pairsTimer() const { ZYR_ASSERT_MAIN_THREAD(); return m_pairsTimer; }
    const QTimer* orderBookTimer() const { ZYR_ASSERT_MAIN_THREAD(); return m_orderBookTimer; }
    const QTimer* ohlcTimer() const { ZYR_ASSERT_MAIN_THREAD(); return m_ohlcTimer; }
    const QTimer* statsTimer() const { ZYR_ASSERT_MAIN_THREAD(); return m_statsTimer; }
    QString chartTimeframe() const { ZYR_ASSERT_MAIN_THREAD(); return m_chartTimeframe; }
    // A reference to the live map, not a copy. Take a copy before looping if the loop body can
    // lead to a change of the pending orders, since that would invalidate the iterators.
    const QMap<QString, ZyrPendingOrderInfo>& pendingOrderMap() const { ZYR_ASSERT_MAIN_THREAD(); return m_pendingOrderMap; }

    // Queries (each decides by itself whether it is sent).
    Q_INVOKABLE void requestPairs();
    // Takes no pair, so the pair can come only from the module's state; select one with
    // setCurrentPair() first.
    Q_INVOKABLE void requestOrderBook();
    Q_INVOKABLE void requestAllOrders();
    Q_INVOKABLE void requestMyOrders(const QString& seller);
    // An omitted address arrives as an empty string, so the method cannot tell "not given" from
    // "given but empty".
    Q_INVOKABLE void requestOrderHistory(const QString& address = QString());
    Q_INVOKABLE void requestMigrationOrders(const QString& ownerAddr);
    Q_INVOKABLE void resetWalletData();
    Q_INVOKABLE void requestTrades();
    Q_INVOKABLE void requestMarketStats(const QString& period = QString());
    // Without an argument this asks for "1H" even while m_chartTimeframe holds another value. A
    // caller that wants to reload the timeframe on display has to pass it explicitly.
    Q_INVOKABLE void requestChartHistory(const QString& timeframe = QStringLiteral("1H"));
    Q_INVOKABLE void requestMoreChartHistory(qlonglong beforeTs);
    Q_INVOKABLE void requestTvl(const QString& token = QString());
    Q_INVOKABLE void requestSpread();
    Q_INVOKABLE void requestVolume();
    Q_INVOKABLE void requestStatus();
    // Details of several orders can be awaited at once, because requests are tracked per hash in
    // m_pendingDetails. orderDetailsReceived carries the hash so that a listener can pick out its
    // own order.
    Q_INVOKABLE void requestOrderDetails(const QString& orderHash);

    // Previews of a market trade (no transaction): the slippage against the book and a dry
    // run of an automatic purchase.
    Q_INVOKABLE void requestSlippage(const QString& pair, const QString& value, const QString& side,
                                     const QString& unit);
    // The optional arguments are not in the order purchaseAuto() uses. Here the sixth and seventh
    // are unit and minRate; there they are side and rate, with unit and minRate eighth and ninth.
    // They are all strings, so a call copied from one to the other compiles and sends wrong
    // values.
    Q_INVOKABLE void requestPurchaseAutoDryRun(const QString& wallet, const QString& tokenSell,
                                               const QString& tokenBuy, const QString& value, const QString& fee,
                                               const QString& unit = QString(), const QString& minRate = QString(),
                                               bool leftoverEnabled = false,
                                               const QString& leftoverRate = QString());

    // Order operations: each checks its required arguments, runs one transaction command and
    // returns at once; the outcome arrives as a signal.
    Q_INVOKABLE void createOrder(const QString& wallet, const QString& tokenSell, const QString& tokenBuy,
                                 const QString& value, const QString& rate, const QString& fee,
                                 const QString& side = QString(), const QString& fillPolicy = QStringLiteral("any"),
                                 const QString& minFillValue = QString());
    Q_INVOKABLE void removeOrder(const QString& walletAddress, const QString& orderHash, const QString& fee,
                                 const QString& tokenSell = QString(), const QString& tokenBuy = QString(),
                                 const QString& rate = QString(), const QString& side = QString());
    Q_INVOKABLE void updateOrder(const QString& wallet, const QString& orderHash, const QString& value,
                                 const QString& fee);
    Q_INVOKABLE void purchaseOrder(const QString& wallet, const QString& orderHash, const QString& value,
                                   const QString& fee, const QString& tokenSell = QString(),
                                   const QString& tokenBuy = QString(), const QString& rate = QString(),
                                   const QString& side = QString(), const QString& unit = QString(),
                                   bool leftoverEnabled = false, const QString& leftoverRate = QString(),
                                   const QString& serviceFee = QString(),
                                   const QString& serviceFeeToken = QString());
    // Several hashes travel in one string. From the fifth argument on, the order differs from
    // purchaseOrder(): unit is fifth and leftoverEnabled sixth here, against ninth and tenth
    // there.
    Q_INVOKABLE void purchaseMulti(const QString& wallet, const QString& orderHashes, const QString& value,
                                   const QString& fee, const QString& unit = QString(), bool leftoverEnabled = false,
                                   const QString& leftoverRate = QString(), const QString& serviceFee = QString(),
                                   const QString& serviceFeeToken = QString());
    Q_INVOKABLE void purchaseAuto(const QString& wallet, const QString& tokenSell, const QString& tokenBuy,
                                  const QString& value, const QString& fee, const QString& side = QString(),
                                  const QString& rate = QString(), const QString& unit = QString(),
                                  const QString& minRate = QString(), bool leftoverEnabled = false,
                                  const QString& leftoverRate = QString(), const QString& serviceFee = QString(),
                                  const QString& serviceFeeToken = QString());
    // side has no default here, unlike in createOrder(), so the caller must always state it. The
    // wallet and the seller are separate arguments.
    Q_INVOKABLE void cancelAllBySeller(const QString& wallet, const QString& seller, const QString& pair,
                                       const QString& fee, const QString& side, int limit = 0);
    // rate comes third and fee fourth. In removeOrder() and cancelXchangeOrder() fee is third and
    // rate sixth, and since both are strings a mix-up is not caught by the compiler.
    Q_INVOKABLE void migrateOrder(const QString& wallet, const QString& orderHash, const QString& rate,
                                  const QString& fee, const QString& tokenSell = QString(),
                                  const QString& tokenBuy = QString(), const QString& side = QString());
    Q_INVOKABLE void cancelXchangeOrder(const QString& walletAddress, const QString& orderHash, const QString& fee,
                                        const QString& tokenSell = QString(), const QString& tokenBuy = QString(),
                                        const QString& rate = QString(), const QString& side = QString());
    // The reply slot receives only the answer, while findMatchesCompleted also reports the hash.
    // m_pendingMatchesHash has room for one hash, so searches for two orders cannot both be
    // remembered at the same time.
    Q_INVOKABLE void findMatches(const QString& orderHash, const QString& walletAddress);

    Q_INVOKABLE QString invertPrice(const QString& price) const;
    Q_INVOKABLE QString calculateTotal(const QString& price, const QString& amount) const;
    // The price is the second argument here but the first in calculateTotal(). For a price of 4
    // and an amount of 2.5 the matching calls are calculateTotal("4", "2.5") and
    // calculateAmount("10", "4").
    Q_INVOKABLE QString calculateAmount(const QString& total, const QString& price) const;
    Q_INVOKABLE bool isValidNumber(const QString& value) const;
    Q_INVOKABLE QString stringDivideBy100(const QString& value) const;

    // Returns a snapshot as plain variants. No property stands behind it or behind
    // hasPendingOrders(), so QML has to call them again on pendingOrdersChanged; a binding will
    // not re-evaluate by itself.
    Q_INVOKABLE QVariantList getPendingOrders() const;
    Q_INVOKABLE QString getPendingStatus(const QString& orderHash) const;
    // True while the map holds any entry, whatever that entry's status.
    Q_INVOKABLE bool hasPendingOrders() const { ZYR_ASSERT_MAIN_THREAD(); return !m_pendingOrderMap.isEmpty(); }

    // The three parts are given together because they identify one market: the same two tokens on
    // another network are a different pair. One currentPairChanged then serves all four pair
    // properties.
    Q_INVOKABLE void setCurrentPair(const QString& baseToken, const QString& quoteToken, const QString& network);
    Q_INVOKABLE void setCurrentPairByIndex(int index);

    // The data manager's record of the named wallet (exact name), or an empty record.
    CommonWallet::WalletInfo getWalletInfo(const QString& walletName) const;

    // This method and the four after it are neither slots nor Q_INVOKABLE, so they can be called
    // from C++ but not from QML.
    void refreshTradeHistory();
    void requestOhlcRefresh();
    void updatePendingOrdersFromQueue();
    void cleanupConfirmedPendingOrders();
    void syncPendingOrdersToWorker();

public slots:
    // Both the WRITE accessor of networkFilter and a public slot, so an assignment in QML and a
    // connected signal take the same route.
    void setNetworkFilter(const QString& network);
    void refreshAllData();
    void clearAllData();
    void pauseUpdates();
    void resumeUpdates();
    void setStatusProcessing(bool status) override;
    // The node link came up or went down.
    void onNodeConnectionChanged(bool connected);

signals:
    // QML attaches to these signals by name at run time. Renaming one, or changing its arguments,
    // still compiles in C++ while the QML handler stops working.
    void allDataCleared();
    void currentPairChanged();
    void marketDataUpdated();
    void orderBookUpdated();
    void ordersUpdated();
    void historyUpdated();
    void tvlUpdated(const QString& value);
    void spreadUpdated();
    void volumeUpdated();
    void statusUpdated(const QVariantMap& status);
    void networkFilterChanged();
    void loadingStateChanged();
    void dataStateChanged();
    void errorOccurred(const QString& error);
    void orderDetailsReceived(const QString& orderHash, const QVariantList& events);
    void pendingOrdersChanged();
    void slippageCalculated(const QVariantMap& result);
    void purchaseAutoDryRunCalculated(const QVariantMap& result);
    void orderCreated(const QVariantMap& result);
    void orderRemoved(const QVariantMap& result);
    void orderUpdated(const QVariantMap& result);
    void purchaseCompleted(const QVariantMap& result);
    void cancelAllCompleted(const QVariantMap& result);
    void transactionError(const QString& operation, const QString& error);
    void orderMigrated(const QVariantMap& result);
    void xchangeOrderCancelled(const QVariantMap& result);
    // Migration and the exchange cancellation have completion and error signals of their own next
    // to orderMigrated, xchangeOrderCancelled and transactionError. Here the signal itself names
    // the operation, whereas transactionError passes it as an argument.
    void migrateOrderCompleted(const QVariantMap& result);
    void migrateOrderError(const QString& error);
    void cancelXchangeOrderCompleted(const QVariantMap& result);
    void cancelXchangeOrderError(const QString& error);
    void findMatchesCompleted(const QString& orderHash, const QVariantList& matches);

protected slots:
    // The parameter type of a slot decides how its reply is read: passing it to runUI() selects
    // the overload for ZyrCommandResult or the one for ZyrJsonValue. Changing a slot's signature
    // therefore switches the form of the reply without any change at the call.
    void onPairsResponse(const ZyrCommandResult& result);
    void onOrderBookResponse(const ZyrJsonValue& answer);
    void onAllOrdersResponse(const ZyrCommandResult& result);
    void onMyOrdersResponse(const ZyrCommandResult& result);
    void onOrderHistoryResponse(const ZyrCommandResult& result);
    void onOrderSummaryAsSellerResponse(const ZyrCommandResult& result);
    void onTradeHistoryResponse(const ZyrCommandResult& result);
    void onMigrationOrdersResponse(const ZyrCommandResult& result);
    void onTradesResponse(const ZyrJsonValue& answer);
    void onMarketStatsResponse(const ZyrJsonValue& answer);
    void onTvlResponse(const ZyrCommandResult& result);
    void onSpreadResponse(const ZyrJsonValue& answer);
    void onVolumeResponse(const ZyrJsonValue& answer);
    void onStatusResponse(const ZyrCommandResult& result);
    void onOhlcInitialResponse(const ZyrJsonValue& answer);
    void onOhlcOlderResponse(const ZyrJsonValue& answer);
    void onOhlcRefreshResponse(const ZyrJsonValue& answer);
    void onSlippageResponse(const ZyrJsonValue& answer);
    void onPurchaseAutoDryRunResponse(const ZyrJsonValue& answer);
    void onCreateOrderResponse(const ZyrJsonValue& answer);
    void onRemoveOrderResponse(const ZyrJsonValue& answer);
    void onUpdateOrderResponse(const ZyrJsonValue& answer);
    void onPurchaseResponse(const ZyrJsonValue& answer);
    void onPurchaseMultiResponse(const ZyrJsonValue& answer);
    void onPurchaseAutoResponse(const ZyrJsonValue& answer);
    void onCancelAllResponse(const ZyrJsonValue& answer);
    void onMigrateOrderResponse(const ZyrJsonValue& answer);
    void onCancelXchangeOrderResponse(const ZyrJsonValue& answer);
    void onFindMatchesResponse(const ZyrJsonValue& answer);

private slots:
    // Private here, yet still reached by a virtual call through the base class, because access is
    // checked against the type used in the call.
    void slotUpdateData() override;
    void onCurrentPairChanged();
    void onQueueUpdated(const QString& walletAddr);

private:
    // Replies read as the typed result (the order lists, the pool and status figures, order
    // details) and replies read as the command's whole answer (order book, chart, previews,
    // order operations; see ZyrSrvDexReplies::answerOf).
    using ResultSlot = void (ZyrModuleSrvDex::*)(const ZyrCommandResult&);
    using ReplySlot = void (ZyrModuleSrvDex::*)(const ZyrJsonValue&);

    void initWorkers();
    void initTimers();
    void updateWorkersCurrentPair();
    void runUI(const QString& commandName, const QVariantMap& params, ResultSlot slot);
    // For replies that need more than the result itself: the callable can capture values of the
    // request, such as the hash and request number that onOrderDetailsReply() expects.
    void runUI(const QString& commandName, const QVariantMap& params, std::function<void(const ZyrCommandResult&)> reply);
    void runUI(const QString& commandName, const QVariantMap& params, ReplySlot slot);
    // Has its own name rather than being another runUI() overload. With two overloads taking
    // std::function, a lambda with an auto parameter would be ambiguous; the name also shows at
    // the call that the whole answer is delivered, refusals included.
    void runUIAnswer(const QString& commandName, const QVariantMap& params,
                     std::function<void(const ZyrJsonValue&)> reply);
    // The state may have moved on by the time a task runs. A timeout task should act only if the
    // request it was set for is still the one awaited.
    void schedule(int ms, std::function<void()> task);
    qint64 now() const;
    void setLoading(bool loading);
    void setHasData(bool hasData);
    bool hasCurrentPair() const;
    // Returns a fresh map by value, so a caller can add the keys of its own command without
    // affecting other requests.
    QVariantMap pairParams() const;
    // The caller supplies apply, so a single sending path can serve chart queries whose answers
    // are used differently.
    void sendHistory(const QVariantMap& query, std::function<void(const ZyrJsonValue&)> apply);
    // The request number tells a current reply from a late one. If request 7 for a hash timed out
    // and request 8 replaced it, a reply carrying 7 no longer matches the number stored for that
    // hash.
    void onOrderDetailsReply(const QString& hash, quint64 request, const ZyrCommandResult& result);
    // Declared only, which suffices for the reference parameter of handleTransactionReply(). Its
    // definition can change without recompiling the files that include this header.
    struct TxReply;
    // Sends one order operation: false (and transactionError) when a required value is empty.
    bool sendTransaction(const char* operation, const QStringList& required, const QString& command,
                         QVariantMap params, ReplySlot slot, const QString& logTag);
    QVariantMap operationParams() const;
    void handleTransactionReply(const ZyrJsonValue& answer, const TxReply& reply);

    // The pointers start as null, so a getter called before the objects are created returns null
    // rather than an indeterminate address.
    ZyrSrvDexPairsWorker* m_pairsWorker = nullptr;
    ZyrSrvDexOrderBookWorker* m_orderBookWorker = nullptr;
    ZyrSrvDexOrdersWorker* m_ordersWorker = nullptr;
    ZyrSrvDexChartWorker* m_chartWorker = nullptr;
    ZyrDexChartBridge* m_chartBridge = nullptr;
    ZyrCandleEngine* m_candleEngine = nullptr;
    ZyrDexNetworkProxyModel* m_dexNetworkModel = nullptr;
    QObject* m_slippageModel = nullptr;
    QTimer* m_pairsTimer = nullptr;
    QTimer* m_orderBookTimer = nullptr;
    QTimer* m_ohlcTimer = nullptr;
    QTimer* m_statsTimer = nullptr;
    QString m_lastNodeMode;
    QString m_networkFilter;
    QString m_tvl;
    QString m_tradeHistoryAddress;
    QString m_myOrdersAddress;
    QString m_migrationOwnerAddress;
    QHash<QString, quint64> m_pendingDetails;  // order hash -> number of the request awaited
    // Starts at 0, which is also what QHash::value() returns for a hash that is not in
    // m_pendingDetails. Zero must therefore not be used as a request number, or a missing entry
    // would look like a match.
    quint64 m_detailsRequests = 0;
    QString m_pendingMatchesHash;
    // One pair of tokens only: storing those of a second preview replaces those of the first.
    QString m_dryRunTokenSell;
    QString m_dryRunTokenBuy;
    bool m_isLoading = false;
    bool m_hasData = false;
    quint64 m_pairsRequest = 0;  // number of the pairs query whose reply is awaited
    // Meaningful only together with m_lastTradesPair. Carried over to another pair, it would
    // compare trades of two different markets.
    qint64 m_lastTradeTimestamp = 0;
    QString m_lastTradesPair;
    qint64 m_olderHistoryCursor = 0;
    qint32 m_emptyOlderRetries = 0;
    // Same value as the default argument of requestChartHistory(); change both together, or the
    // initial state and a call without an argument will disagree.
    QString m_chartTimeframe = QStringLiteral("1H");
    // QMap iterates in key order, not in order of insertion, so a walk over it does not list the
    // orders by age. A second insert under the same key replaces the first entry.
    QMap<QString, ZyrPendingOrderInfo> m_pendingOrderMap;

    // Both functions are empty when default-constructed, and calling an empty std::function throws
    // std::bad_function_call. Go through now() and schedule() instead of calling these members
    // directly.
    Clock m_clock;
    Scheduler m_scheduler;
};
