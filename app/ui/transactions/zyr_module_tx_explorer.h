// The transaction history module ("txExplorerModule"). It owns the history cache of the
// current wallet, the history list model and the filter proxy over it, published as
// "modelHistory"; it follows the wallet, network, node and transaction-queue events and turns
// them into cache walks and list rebuilds (the rebuild itself, "assembly", is in
// zyr_tx_history_assembly.cpp); it tells QML whether a refresh or a page of older history is
// loading and whether older history remains; it removes queued operations on request.
//
// Invariants: isLoadingMore is true only while both m_isUpdating and m_isLoadingMore are;
// the second-stage connections (made on the host's initDone) exist once however often
// initDone arrives. A locked ("non-Active") current wallet is never requested by the
// module's own refreshes and shows an empty list; an empty status counts as unlocked.
//
// Timers: the older per-network survey sends one request at a time. The survey timer
// continues a finished or stalled pass on its own after 30 s; the survey reply timer gives
// up on a reply after 60 s and lets the next survey step go out.
//
// Main thread only.
#pragma once

#include "app/core/zyr_abstract_module.h"
#include "app/core/zyr_thread_checks.h"
#include "app/json/json_value.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/transactions/zyr_history_cache_manager.h"

#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QStringList>

class QTimer;
class ZyrHistoryProxyModel;
class ZyrTxHistoryModel;
class ZyrWalletsManager;

class ZyrModuleTxExplorer : public ZyrAbstractModule {
    Q_OBJECT
    Q_PROPERTY(bool isUpdating READ isUpdating NOTIFY isUpdatingChanged)
    // The failed operations listed (not dismissed yet); counted once per turn of the loop
    // in which the list changed.
    Q_PROPERTY(int failedCount READ failedCount NOTIFY failedCountChanged)
    // The shown wallet's operations still waiting in the queue (the "Queued" rows).
    Q_PROPERTY(int queuedCount READ queuedCount NOTIFY queuedCountChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY isLoadingMoreChanged)
    Q_PROPERTY(bool hasMoreData READ hasMoreData NOTIFY hasMoreDataChanged)
    Q_PROPERTY(bool goingToOldest READ goingToOldest NOTIFY goingToOldestChanged)
public:
    struct HistorySaves {
        QMap<QString, ZyrJsonValue> networkReplies;   // the last survey answer per network
        QMap<QString, ZyrTxHistoryList> networkHistory;  // its rows, in reply order
    };

    // A transfer the node took (it left the queue from the mempool or the ledger reported it)
    // stays on display as pending while the history read does not list it, for as long as
    // the queue keeps its removal record, across restarts. While one taken less than this
    // long ago waits, each change of the queue asks for the history at once.
    static constexpr qint64 kKeepSentSecs = 300;
    static constexpr int kSurveyPauseMs = 30000;
    static constexpr int kSurveyReplyMs = 60000;
    // The settings key of the public block explorer's address, and its default.
    static constexpr const char* kExplorerSettingsKey = "explorer_url";
    static constexpr const char* kDefaultExplorerUrl = "https://explorer.vorteline.example";

    explicit ZyrModuleTxExplorer(ZyrModuleHost* controller);
    ~ZyrModuleTxExplorer() override;

    bool isUpdating() const { ZYR_ASSERT_MAIN_THREAD(); return m_isUpdating; }
    bool isLoadingMore() const { ZYR_ASSERT_MAIN_THREAD(); return m_isUpdating && m_isLoadingMore; }
    bool hasMoreData() const;

    Q_INVOKABLE void updateHistory();
    Q_INVOKABLE void moreUpdate();
    // Loads the older pages one after another, without the user scrolling to each, until the
    // oldest entry is held; then oldestReached(true). A walk that brings nothing (the node
    // gone, a page refused) stops with oldestReached(false). Another wallet stops it.
    Q_INVOKABLE void goToOldest();
    bool goingToOldest() const { ZYR_ASSERT_MAIN_THREAD(); return m_toOldest; }
    Q_INVOKABLE void tryRemoveTransactions(const QVariant& transactions);
    // Takes a failed operation (a row of status "Error" with a "failure") off the lists; its
    // row's "wallet_addr" and "queue_hash" name it. False when it was not listed.
    Q_INVOKABLE bool dismissFailure(const QVariant& row);
    // Takes every failed operation of the current wallet off the lists; how many there were.
    Q_INVOKABLE int dismissAllFailures();
    int failedCount() const { ZYR_ASSERT_MAIN_THREAD(); return m_failedCount; }
    int queuedCount() const { ZYR_ASSERT_MAIN_THREAD(); return m_queuedCount; }
    // The explorer page of a transaction: "<explorer>/datum-details/<hash>?net=<network>",
    // hash and network percent-encoded; empty unless the hash is "0x" and hex digits or
    // bare hex digits.
    Q_INVOKABLE QString explorerUrl(const QString& txHash, const QString& network) const;

    ZyrHistoryCacheManager* cacheManager() const { ZYR_ASSERT_MAIN_THREAD(); return m_historyCacheManager; }
    ZyrHistoryProxyModel* proxyModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_historyProxyModel; }
    ZyrTxHistoryModel* historyModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_historyModel; }

    // --- assembly (zyr_tx_history_assembly.cpp)
    void updateModel(const QString& walletName);
    // A refresh: only the records the cache added or changed, folded into the rows shown at
    // their place in the row order (queue rows they duplicate go); on an empty list the whole
    // list is built with updateModel.
    void updateModelWith(const QString& walletName, const ZyrTxHistoryList& records);
    void updateHistoryByQueue(ZyrTxHistoryList& rows, const QString& walletName);
    // Newest first by each row's time (a transfer's: when it was sent, failed or not); within
    // one second Pending rows, then Queued ones by queue position, then the rest, the rows
    // still equal by their hashes (one order whatever order they came in).
    static void sortRows(ZyrTxHistoryList& rows);
    // The row order of sortRows: true when a goes before b.
    static bool rowBefore(const ZyrTxHistoryItem& a, const ZyrTxHistoryItem& b);
    void executeUpdateHistory();
    QString getNewLastNetwork();
    ZyrTxHistoryList getFullList(const QString& walletName) const;

signals:
    void failedCountChanged();
    void queuedCountChanged();
    void updateHistoryModel();
    // The removal command's answer as a map whose "result" is a readable outcome (a refusal:
    // {"error", "errorCode"}).
    void transactionRemoved(const QVariant& rcvData);
    // A queued operation of a wallet of the table left the queue undone: {"walletAddress",
    // "walletName", "queueHash", "command", "reason" (the removal's name), "message" (why, in
    // the node's words where it gave any)}. Its row stays in the history as failed.
    void operationFailed(const QVariantMap& failure);
    void isUpdatingChanged();
    void isLoadingMoreChanged();
    void hasMoreDataChanged();
    void goingToOldestChanged();
    // The walk of goToOldest ended: every older page is held (complete), or it stopped.
    void oldestReached(bool complete);

protected slots:
    virtual void cleareData();
    void slotDataIsLoadReset();
    void slotFiltrNetworkAccept();

protected:
    // One survey answer of the history command.
    virtual void setHistoryModel(const ZyrCommandResult& result);

private slots:
    void slotUpdateData() override;
    void onHistoryRecordsChanged(const QString& walletName, const ZyrTxHistoryList& records);
    void onNewTransactionsFound(const QString& walletName, const QString& address, int newCount);
    void walletInfoChangedSlot(const QString& walletName, const QString& networkName);
    void deleteNetworksSlot(const QStringList& list);
    void slotHistoryUpdate();
    void onInitDone();
    void onNodeWorkingChanged();

private:
    void initConnect();
    void initCacheManager();
    void setIsUpdating(bool updating);
    void updateWalletAddresses();
    bool updateModelBySaves();
    QStringList getCurrentNetworks() const;
    bool isHorizontalMode() const;
    ZyrWalletsManager* getWalletManager() const;
    QString currentWallet() const;
    QString currentWalletStatus() const;
    bool walletTableEmpty() const;
    void stopAndEmpty();
    // After each walk of goToOldest: the next page, or its end.
    void continueToOldest();
    void endToOldest(bool complete);

    ZyrHistoryCacheManager* m_historyCacheManager = nullptr;
    ZyrHistoryProxyModel* m_historyProxyModel = nullptr;
    ZyrTxHistoryModel* m_historyModel = nullptr;
    bool m_isUpdating = false;
    int m_failedCount = 0;
    int m_queuedCount = 0;
    bool m_failedRecount = false;  // a recount of m_failedCount and m_queuedCount is posted
    bool m_isLoadingMore = false;
    bool m_toOldest = false;   // goToOldest's walk is on
    int m_toOldestHeld = 0;    // the rows held when its last page was asked for
    QList<ZyrHistoryCacheManager::WalletAddressInfo> m_walletAddresses;
    QTimer* m_surveyTimer = nullptr;       // continues the survey 30 s after a pass ended or stalled
    QTimer* m_surveyReplyTimer = nullptr;  // gives up on a survey reply after 60 s
    QString m_surveyWallet;
    QStringList m_surveyedNetworks;
    bool m_historyRequestPending = false;
    quint64 m_surveyRequest = 0;  // number of the survey request awaited
    QMap<QString, HistorySaves> m_historySaves;
    bool m_awaitingHistory = false;  // a transfer the node took lately waits for the history to list it
    // Addresses whose queue change was already folded into the rows (a removal, a hash set):
    // the queueUpdated that follows it rebuilds nothing.
    QSet<QString> m_folded;
    bool isShownAddress(const QString& address) const;
    // One operation left the queue / got its hash: its row alone changes (no rebuild, no reset).
    // False when the list holds no row of it to change (an idle wallet's head is queued
    // without a word, so its row comes first with its hash): the queueUpdated that follows
    // then rebuilds the list.
    bool foldRemoval(const QString& address, const QString& queueHash, const QString& txHash, int reason,
                     bool confirmed);
    bool foldSent(const QString& address, const QString& queueHash, const QString& txHash);
    int rowOfQueueHash(const QString& queueHash) const;
    // The user's own transfers the node took or holds (the queue's rows with a hash, its
    // removal records of transfers taken), by transaction hash: the row each was listed with.
    struct OwnTransfer {
        ZyrTxHistoryItem row;   // as listed, with its hash and queue hash
        QString address;
        qint64 madeAt = 0;      // when it was queued (seconds since the epoch)
        qint64 takenAt = 0;     // when it left the queue; 0 while queued
        // False for one the node listed neither in its mempool nor in its ledger: it is listed
        // as failed (the queue's failed rows) while the history does not list it.
        bool confirmed = true;
    };
    QHash<QString, OwnTransfer> ownTransfers(const QString& walletName) const;
    // History entries of the user's own transfers: one the node's items did not type
    // ("Unknown") takes what was sent from the row the transfer was listed with; one the
    // history still lists as PROCESSING reads "Pending".
    void completeOwnTransfers(ZyrTxHistoryList& records, const QHash<QString, OwnTransfer>& own) const;
    // Whether the history held for the address reaches back to `secs` (fully loaded, nothing
    // read yet, or a record as old): a transfer of that time it does not list is unlisted.
    bool historyReaches(const QString& address, qint64 secs) const;
    void insertOrdered(const ZyrTxHistoryItem& item);
    bool m_secondStageDone = false;
};
