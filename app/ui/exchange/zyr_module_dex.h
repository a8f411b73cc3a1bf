// The module of the exchange-service screen ("dexModule", published by the modules controller
// in its light-panel form). It keeps the token pairs of every network and the networks that
// have pairs, the current pair with its average rate and rate history, the orders of every
// network with the current wallet's own ones told apart, and the current wallet's token
// balances; it feeds the screen's workers (candle chart, order book), polls the node while
// the screen is open, and checks and sends new orders, purchases and removals.
//
// Every node command runs by class name through the command client: reads in the System
// session, order operations in the UI session (the write road with approval and queue).
// Replies come back on the main thread as values; the order operations' answers reach QML
// as maps ({"result": ...}), a dispatcher refusal as {"error", "errorCode"}. A pairs, rate or history request that never gets an
// answer does not block its kind: its pending mark is dropped on a refusal and after
// kReplyTimeoutMs.
//
// Invariants: `pairs` never holds a skipped pair (ZyrExchangeModuleReaders::isSkippedPair);
// `orderBookIsLoad` == `ordersLoaded` && `rateLoaded`; a rate or history reply is applied
// only to the pair it was asked for; an order list answer is taken only if it is newer than
// the last one taken and comes while the screen is open, for the networks it was asked for.
// Tests may replace the clock and the scheduler of single shots. Main thread only.
#pragma once

#include "app/core/zyr_abstract_module.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/common/zyr_serial_pool_reads.h"
#include "app/ui/exchange/zyr_exchange_module_readers.h"
#include "app/ui/exchange/zyr_exchange_records.h"
#include "app/ui/exchange/zyr_order_rows.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class OrdersHistoryProxyModel;
class QQmlContext;
class QTimer;
class StockDataWorker;
class TokenPairsProxyModel;
class TokenProxyModel;
class ZyrDataManager;
class ZyrOrderHistoryModel;
class ZyrStringListModel;
class ZyrTokenPairModel;
class ZyrTokensWalletModel;
class ZyrWalletsManager;

namespace CommonWallet {
struct WalletInfo;
}

class ZyrModuleDex : public ZyrAbstractModule {
    Q_OBJECT
    Q_PROPERTY(QString ordersLastUpdateTime READ ordersLastUpdateTime NOTIFY ordersLastUpdateTimeChanged)
    Q_PROPERTY(QString mainLastUpdateTime READ mainLastUpdateTime NOTIFY mainLastUpdateTimeChanged)
    Q_PROPERTY(QString networkFilter READ getNetworkFilterText WRITE setNetworkFilterText NOTIFY networkFilterChanged)
    Q_PROPERTY(int stepChart READ getStepChart WRITE setStepChart NOTIFY stepChartChanged)
    Q_PROPERTY(QString displayText READ getDisplayText NOTIFY currentTokenPairChanged)
    Q_PROPERTY(QString token1 READ getToken1 NOTIFY currentTokenPairChanged)
    Q_PROPERTY(QString token2 READ getToken2 NOTIFY currentTokenPairChanged)
    Q_PROPERTY(QString networkPair READ getNetworkPair NOTIFY currentTokenPairChanged)
    Q_PROPERTY(QString currentRate READ getCurrentRate NOTIFY currentTokenPairInfoChanged)
    Q_PROPERTY(bool isReadyDataPair READ getIsReadyDataPair NOTIFY isReadyDataPairChanged)
    Q_PROPERTY(bool walletInfoIsLoad READ walletInfoIsLoad NOTIFY walletInfoIsLoadChanged)
    Q_PROPERTY(bool orderBookIsLoad READ orderBookIsLoad NOTIFY orderBookIsLoadChanged)
    Q_PROPERTY(QString balance READ balance NOTIFY currentBalanceChanged)
public:
    using Session = ZyrCommandClient::Session;
    using Clock = std::function<QDateTime()>;
    using Scheduler = std::function<void(int ms, std::function<void()> task)>;

    static constexpr int kPairsIntervalMs = 1200000;
    static constexpr int kRateIntervalMs = 120000;
    static constexpr int kOrdersHistoryIntervalMs = 120000;
    static constexpr int kTxListIntervalMs = 1200000;
    static constexpr int kReplyTimeoutMs = 30000;

    explicit ZyrModuleDex(ZyrModuleHost* controller);
    ~ZyrModuleDex() override;

    void setClock(Clock clock) { ZYR_ASSERT_MAIN_THREAD(); m_clock = std::move(clock); }
    void setScheduler(Scheduler scheduler) { ZYR_ASSERT_MAIN_THREAD(); m_scheduler = std::move(scheduler); }

    // --- pairs and rates ---
    Q_INVOKABLE virtual void manualRefreshMain();
    Q_INVOKABLE QString getNetworkFilterText() const { ZYR_ASSERT_MAIN_THREAD(); return m_networkFilter; }
    Q_INVOKABLE int getStepChart() const { ZYR_ASSERT_MAIN_THREAD(); return m_stepChart; }
    Q_INVOKABLE QString getDisplayText() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPair.displayText; }
    Q_INVOKABLE QString getCurrentRate() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPair.rate; }
    Q_INVOKABLE QString getToken1() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPair.token1; }
    Q_INVOKABLE QString getToken2() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPair.token2; }
    Q_INVOKABLE QString getNetworkPair() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPair.network; }
    Q_INVOKABLE bool getIsReadyDataPair() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPair.isReadyData; }
    Q_INVOKABLE DEX::InfoTokenPair getCurrentTokenPair() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPair; }
    Q_INVOKABLE void setCurrentTokenPair(const QString& namePair, const QString& network);
    Q_INVOKABLE void setCurrentPrice(const QString& price) { ZYR_ASSERT_MAIN_THREAD(); m_currentPrice = price; }
    Q_INVOKABLE QString getCurrentPrice() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPrice; }
    Q_INVOKABLE void tokenPairModelCountChanged(int count);

    // --- amount helpers (see ZyrCommonDexMethods) ---
    // 1 / the current price (setCurrentPrice), which keeps a ".0" it lacked; "0.0" for zero.
    Q_INVOKABLE QString invertValue();
    Q_INVOKABLE QString invertValue(const QString& price) const;
    Q_INVOKABLE QString multCoins(const QString& a, const QString& b) const;
    Q_INVOKABLE QString divCoins(const QString& a, const QString& b) const;
    Q_INVOKABLE QString minusCoins(const QString& a, const QString& b) const;
    Q_INVOKABLE int diffNumber(const QString& a, const QString& b) const;
    Q_INVOKABLE bool isValidValue(const QString& value) const;

    // --- order history and transaction list ---
    Q_INVOKABLE void startTxListTimer();
    Q_INVOKABLE void stopTxListTimer();
    Q_INVOKABLE void manualRefreshOrders();

    // --- balances ---
    Q_INVOKABLE QString getBalance(const QString& tokenName = QString()) const;
    Q_INVOKABLE void updateBalance() { ZYR_ASSERT_MAIN_THREAD(); emit currentBalanceChanged(); }
    Q_INVOKABLE void setCurrentToken(const QString& token);

    // --- order placement ---
    // {"code", "firstValue", "secondValue", "message", "tickerName"}; sends nothing.
    Q_INVOKABLE QVariantMap isCreateOrder(const QString& network, const QString& amount, const QString& tokenName) const;
    // Always "OK"; buys a matching open order, otherwise creates a new one.
    Q_INVOKABLE QString tryCreateOrder(bool isSell, const QString& price, const QString& amount, const QString& fee);
    // "OK", or "There is not enough data" (nothing sent) when hash, amount or fee is empty.
    Q_INVOKABLE QString tryExecuteOrder(const QString& hash, const QString& amount, const QString& fee,
                                        const QString& tokenName);
    // `tokenName` and `amount` are accepted and not used: the order history gives them.
    Q_INVOKABLE void requestOrderDelete(const QString& network, const QString& hash, const QString& fee,
                                        const QString& tokenName, const QString& amount);

    QString ordersLastUpdateTime() const { ZYR_ASSERT_MAIN_THREAD(); return m_ordersLastUpdateTime; }
    QString mainLastUpdateTime() const { ZYR_ASSERT_MAIN_THREAD(); return m_mainLastUpdateTime; }
    bool walletInfoIsLoad() const { ZYR_ASSERT_MAIN_THREAD(); return m_walletInfoIsLoad; }
    bool orderBookIsLoad() const { ZYR_ASSERT_MAIN_THREAD(); return m_orderBookIsLoad; }
    QString balance() const { ZYR_ASSERT_MAIN_THREAD(); return getBalance(QString()); }

    bool isCurrentPair() const;
    void setOrderBookIsLoad(bool loaded);
    void resetOrderBookFlags();
    void updateOrderBookLoadStatus();
    void setWalletInfoIsLoad(bool loaded);

    void requestTokenPairs() { ZYR_ASSERT_MAIN_THREAD(); executeRequestTokenPairs(Session::System); }
    void requestCurrentTokenPairs() { ZYR_ASSERT_MAIN_THREAD(); executeRequestCurrentTokenPairs(Session::System); }
    void requestHistoryTokenPairs() { ZYR_ASSERT_MAIN_THREAD(); executeRequestHistoryTokenPairs(Session::System); }
    void requestTXList() { ZYR_ASSERT_MAIN_THREAD(); executeRequestTXList(Session::System); }
    void requestHistoryOrders() { ZYR_ASSERT_MAIN_THREAD(); executeRequestHistoryOrders(Session::System); }
    void executeRequestTokenPairs(Session session);
    void executeRequestCurrentTokenPairs(Session session);
    void executeRequestHistoryTokenPairs(Session session);
    void executeRequestTXList(Session session);
    void executeRequestHistoryOrders(Session session);
    void setCurrentRateFromModel();
    void updateDexTokenModel();
    void requestOrderCreate(const QVariantMap& params);
    void requestOrderPurchase(const QVariantMap& params);

    // The data manager's wallet manager, or null.
    ZyrWalletsManager* getWalletManager() const;
    QPair<int, QString> getCurrentWallet() const;
    QStringList getListNetwork() const;
    // True when the current wallet's exchange transactions hold `hash`.
    bool isOwnOrder(const QString& hash) const;

    // For the screen and for tests.
    const QList<DEX::InfoTokenPair>& pairs() const { ZYR_ASSERT_MAIN_THREAD(); return m_pairs; }
    // Tests: hold the order list reads on the pool, or read every list there (0).
    void setOrderReadGate(ZyrSerialPoolReads::Gate gate) { ZYR_ASSERT_MAIN_THREAD(); m_orderReads.setGate(std::move(gate)); }
    void setOrderInlineLimit(qsizetype bytes) { ZYR_ASSERT_MAIN_THREAD(); m_orderReads.setInlineLimit(bytes); }
    // No order list read or waiting.
    bool orderReadsIdle() const { ZYR_ASSERT_MAIN_THREAD(); return m_orderReads.idle(); }
    // What is kept of the last order list answered (its rows share the model's store).
    const ZyrExchangeModuleReaders::OrderListRead& lastOrders() const { ZYR_ASSERT_MAIN_THREAD(); return m_lastOrders; }
    const QHash<QString, QSet<QString>>& walletTxHashes() const { ZYR_ASSERT_MAIN_THREAD(); return m_walletTxHashes; }
    int txListUserCount() const { ZYR_ASSERT_MAIN_THREAD(); return m_txListUserCount; }
    bool rateRequestPending() const { ZYR_ASSERT_MAIN_THREAD(); return m_rateRequestPending; }
    bool pairsRequestPending() const { ZYR_ASSERT_MAIN_THREAD(); return m_pairsRequestPending; }
    const QStringList& historyRequestedTokens() const { ZYR_ASSERT_MAIN_THREAD(); return m_historyRequestedTokens; }
    bool ordersLoaded() const { ZYR_ASSERT_MAIN_THREAD(); return m_ordersLoaded; }
    bool rateLoaded() const { ZYR_ASSERT_MAIN_THREAD(); return m_rateLoaded; }
    QString currentToken() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentToken; }
    ZyrTokenPairModel* pairModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_pairModel; }
    TokenPairsProxyModel* pairFilter() const { ZYR_ASSERT_MAIN_THREAD(); return m_pairFilter; }
    ZyrOrderHistoryModel* orderHistoryModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_orderHistoryModel; }
    OrdersHistoryProxyModel* orderHistoryFilter() const { ZYR_ASSERT_MAIN_THREAD(); return m_orderHistoryFilter; }
    ZyrStringListModel* netListModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_netListModel; }
    ZyrStringListModel* rightPairModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_rightPairModel; }
    ZyrTokensWalletModel* walletTokenModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_walletTokenModel; }
    TokenProxyModel* walletTokenFilter() const { ZYR_ASSERT_MAIN_THREAD(); return m_walletTokenFilter; }
    StockDataWorker* workers() const { ZYR_ASSERT_MAIN_THREAD(); return m_workers; }
    QTimer* pairsTimer() const { ZYR_ASSERT_MAIN_THREAD(); return m_pairsTimer; }
    QTimer* rateTimer() const { ZYR_ASSERT_MAIN_THREAD(); return m_rateTimer; }
    QTimer* ordersHistoryTimer() const { ZYR_ASSERT_MAIN_THREAD(); return m_ordersHistoryTimer; }
    QTimer* txListTimer() const { ZYR_ASSERT_MAIN_THREAD(); return m_txListTimer; }

public slots:
    void setStatusProcessing(bool processing) override;
    virtual void setNetworkFilterText(const QString& network);
    void setStepChart(int index);
    void startInitData() { ZYR_ASSERT_MAIN_THREAD(); requestTokenPairs(); }
    void respondTokenPairs(const ZyrCommandResult& answer);
    void respondCurrentTokenPairs(const ZyrCommandResult& answer);
    void respondTokenPairsHistory(const ZyrCommandResult& answer);
    // An order list answer: compared with the last one, read and made into rows on the thread
    // pool (a small one at once), the rows handed to the model in one step unless the node's
    // networks changed meanwhile or the screen closed.
    void respondOrdersHistory(const ZyrCommandResult& answer);
    void respondTxList(const ZyrCommandResult& answer);
    void currentRateFirstTimeSlot();
    void currentWalletChangedSlot();
    void walletInfoChangedSlot(const QString& walletName, const QString& networkName);
    void orderRemovedSlot(const QVariant& rcvData) { ZYR_ASSERT_MAIN_THREAD(); emit rcvXchangeRemove(rcvData); }
    void xchangeOrderCreateSlot(const QVariant& rcvData) { ZYR_ASSERT_MAIN_THREAD(); emit rcvXchangeCreate(rcvData); }
    void xchangeOrderPurchaseSlot(const QVariant& rcvData) { ZYR_ASSERT_MAIN_THREAD(); emit rcvXchangeOrderPurchase(rcvData); }

signals:
    void currentTokenPairChanged();
    void currentTokenPairInfoChanged();
    void isReadyDataPairChanged();
    void orderHistoryChanged();
    void txListChanged();
    void currentNetworkChanged();
    void dexNetListChanged();
    void networkFilterChanged(const QString& network);
    void stepChartChanged(int index);
    void currentRateFirstTime();
    void currentBalanceChanged();
    void walletInfoIsLoadChanged();
    void orderBookIsLoadChanged();
    void rcvXchangeOrderPurchase(const QVariant& rcvData);
    void rcvXchangeCreate(const QVariant& rcvData);
    void rcvXchangeRemove(const QVariant& rcvData);
    void initRequestCompleted();
    void ordersLastUpdateTimeChanged();
    void mainLastUpdateTimeChanged();

protected:
    virtual bool setCurrentTokenPairVariable(const QString& namePair, const QString& network);
    virtual void workersUpdate();
    virtual void updateTokenModels();

    ZyrDataManager* dataManager() const;
    CommonWallet::WalletInfo currentWalletInfo() const;
    QString currentWalletName() const;
    // The light panel swaps and inverts the current pair in place.
    DEX::InfoTokenPair& currentPairRef() { return m_currentPair; }
    void resetTxListUsers() { m_txListUserCount = 0; }

private slots:
    void slotUpdateData() override;

private:
    // Every reply is read as the value it crossed the dispatcher as.
    using ResultHandler = void (ZyrModuleDex::*)(const ZyrCommandResult&);

    void onInit();
    void runForResult(const QString& command, const QVariantMap& params, Session session,
                      std::function<void(const ZyrCommandResult&)> reply);
    void runForResult(const QString& command, const QVariantMap& params, Session session, ResultHandler handler);
    void schedule(int ms, std::function<void()> task);
    QString nowHHmm() const;
    QVariantMap pairParams() const;
    void setOrdersLoaded(bool loaded);
    // Reads an order list in its turn: the "result" of an answer, or (`again`) the orders of the
    // last list taken by then, seen from the pairs of then.
    void takeOrderList(const ZyrJsonValue& answered, bool again);
    // A changed order list, read from `pairs`, kept and handed on in one step; one that is not
    // a list keeps the rows shown.
    void applyOrders(ZyrExchangeModuleReaders::OrderListRead read, const QList<DEX::InfoTokenPair>& pairs);
    // The rows of a list read (kept, and shared with the model's).
    void showOrderRows(ZyrExchangeModuleReaders::OrderListRead read, const QList<DEX::InfoTokenPair>& pairs);
    // The order book read from what is kept of the last list.
    void setBookFromLastOrders();
    // Drops the order list answers on their way and the reads in flight.
    void dropOrderReads();
    // Drops them and lets the last list and its rows go.
    void forgetOrders();
    void setRateLoaded(bool loaded);
    void onAllAddressesAssigned(const QString& walletName);
    // The first order history record of that hash adds its pair, rate (and amount) to `params`.
    void addOrderHistoryKeys(QVariantMap& params, const QString& hash, bool withAmount) const;
    // A new order of the advanced panel buys the first open record it matches.
    int matchingOrderRow(const QString& sell, const QString& buy, const QString& price, const QString& amount) const;

    ZyrTokenPairModel* m_pairModel = nullptr;
    ZyrOrderHistoryModel* m_orderHistoryModel = nullptr;
    OrdersHistoryProxyModel* m_orderHistoryFilter = nullptr;
    TokenPairsProxyModel* m_pairFilter = nullptr;
    ZyrStringListModel* m_netListModel = nullptr;
    ZyrStringListModel* m_rightPairModel = nullptr;
    StockDataWorker* m_workers = nullptr;
    ZyrTokensWalletModel* m_walletTokenModel = nullptr;
    TokenProxyModel* m_walletTokenFilter = nullptr;
    QTimer* m_pairsTimer = nullptr;
    QTimer* m_rateTimer = nullptr;
    QTimer* m_ordersHistoryTimer = nullptr;
    QTimer* m_txListTimer = nullptr;
    int m_txListUserCount = 0;
    ZyrJsonValue m_lastPairsResult;  // Null: none taken yet
    // What is kept of the last order list answered (Shape::None: none); the list itself is not.
    ZyrExchangeModuleReaders::OrderListRead m_lastOrders;
    QList<DEX::InfoTokenPair> m_orderRowsPairs;  // the pairs the order rows shown were read with
    ZyrJsonValue m_lastTxListAnswer;
    // The order list's reads: the newest waiting one kept, dropped on a close.
    ZyrSerialPoolReads m_orderReads{this, ZyrSerialPoolReads::KeepNewest};
    quint64 m_ordersRequest = 0;  // the newest order list request sent
    quint64 m_ordersTaken = 0;    // answers of this request and older are not taken
    QHash<QString, QSet<QString>> m_walletTxHashes;
    QList<DEX::InfoTokenPair> m_pairs;
    DEX::InfoTokenPair m_currentPair;
    QString m_networkFilter;
    QString m_currentToken;
    QString m_currentPrice;
    QStringList m_historyRequestedTokens;
    bool m_rateRequestPending = false;
    bool m_pairsRequestPending = false;
    // Which request a timeout or a refusal belongs to: a newer request of the kind wins.
    quint64 m_pairsRequest = 0;
    quint64 m_rateRequest = 0;
    quint64 m_historyRequest = 0;
    int m_stepChart = 0;
    bool m_walletInfoIsLoad = false;
    bool m_orderBookIsLoad = false;
    bool m_ordersLoaded = false;
    bool m_rateLoaded = false;
    QString m_ordersLastUpdateTime;
    QString m_mainLastUpdateTime;
    Clock m_clock;
    Scheduler m_scheduler;
};
