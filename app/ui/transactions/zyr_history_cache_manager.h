// The in-memory transaction history of the selected wallet, one entry per wallet address,
// filled page by page from the node through "ZyrGetWalletHistoryCommand" (system session).
//
// A walk visits the wallet's addresses one at a time: one request, then its reply or its
// 30 s watchdog, then the next address. A refresh walk asks every address for its newest
// 15 records; a load-more walk asks the addresses not fully loaded for their next 50. The
// next refresh follows 60 s after a walk ended. Records are held per address keyed by
// tx_hash; a reply never removes one.
//
// Invariants: at most one request of the walk is in flight (requestInFlight); each request
// carries its own number, so a reply that comes after its watchdog fired, or after the
// address list was replaced, is still merged but never moves the walk. Only replies for the
// walked wallet are merged; a reply for another wallet, or one the reply reader refuses, is
// logged and dropped, and the walk goes on.
//
// Main thread only: command results come back on it; no locks.
#pragma once

#include "app/ui/transactions/zyr_history_reply_reader.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/transactions/zyr_tx_history_item.h"
#include "app/commands/framework/zyr_wallet_info_types.h"

#include <QHash>
#include <QSet>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;

class ZyrHistoryCacheManager : public QObject {
    Q_OBJECT
public:
    struct AddressCacheData {
        QString walletName;
        QString network;
        int totalCount = 0;
        int nextOffset = 0;  // where the next load-more page starts (past the records read)
        bool isFullyLoaded = false;
        QHash<QString, ZyrTxHistoryItem> transactions;  // by tx_hash
    };
    struct WalletAddressInfo {
        QString walletName;  // sent as "wallet"
        QString network;     // sent as "network"
        QString address;     // sent as "wallet_address"; an empty one is skipped
        bool operator==(const WalletAddressInfo&) const = default;
    };

    static constexpr int kRefreshLimit = 15;
    static constexpr int kMoreLimit = 50;
    static constexpr int kUpdateIntervalMs = 60000;
    static constexpr int kAlarmMs = 30000;
    // While the wallet or its addresses are not set, requestUpdate asks for them this often.
    static constexpr int kAddressesRetryMs = 5000;
    static constexpr quint64 kMaxUnanswered = 64;  // requests remembered for a late reply

    explicit ZyrHistoryCacheManager(QObject* parent = nullptr);
    ~ZyrHistoryCacheManager() override;

    // Sends nothing and keeps the cache; the next requestUpdate walks the new list from the start.
    void setWalletAddresses(const QString& wallet, const QList<WalletAddressInfo>& addresses);
    void setWalletInfoGetter(std::function<CommonWallet::WalletInfo(const QString&)> getter);
    void setCurrentWalletGetter(std::function<QString()> getter);
    void setCurrentNetworkGetter(std::function<QString()> getter);
    void setPaginationParams(int limit, int offset);
    // The watchdog and refresh intervals (kAlarmMs and kUpdateIntervalMs unless set; tests).
    void setIntervals(int alarmMs, int updateMs);

    void requestUpdate();
    void requestMoreHistory();
    void startUpdateTimer();
    void stopUpdateTimer();
    void stopAllUpdates();
    void clearCache();
    void onNodeModeChanged();
    void deleteNetworks(const QList<QString>& networks);
    void clearCacheForAddress(const QString& address);

    // Every record of the wallet's entries, newest first by date_to_secs.
    ZyrTxHistoryList getFullHistory(const QString& wallet) const;
    ZyrTxHistoryList getHistoryForAddress(const QString& address) const;
    bool hasCachedData(const QString& wallet) const;
    bool hasCachedDataForAddress(const QString& address) const;
    // True when some address of the walked list has an entry that is not fully loaded.
    bool hasMoreData(const QString& wallet) const;

    // For tests and the module: the state of the walk.
    bool isRequestInFlight() const { ZYR_ASSERT_MAIN_THREAD(); return m_requestInFlight; }
    bool isUpdateTimerActive() const;
    const QHash<QString, AddressCacheData>& cache() const { ZYR_ASSERT_MAIN_THREAD(); return m_cache; }
    QString currentWallet() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentWallet; }

    // Feeds one command answer (its JSON text) as if the in-flight request had answered it
    // (tests, fuzzing).
    void processHistoryResponse(const QVariant& rcvData);

signals:
    // After a reply that added or changed records: the whole history of the wallet
    // (getFullHistory), built only when something is connected.
    void historyDataChanged(const QString& walletName, const ZyrTxHistoryList& history);
    // The same moment, before historyDataChanged: only the records the reply added or
    // changed, each once, as now held.
    void historyRecordsChanged(const QString& walletName, const ZyrTxHistoryList& records);
    void newTransactionsFound(const QString& walletName, const QString& address, int newCount);
    void cacheCleared();
    void dataLoadStateChanged(bool isLoaded);
    void historyUpdateCompleted();
    // requestUpdate found no wallet or no addresses (a mode switch or a refresh cleared them):
    // the owner sets them again with setWalletAddresses, at once or before the next retry.
    void walletAddressesWanted();
    void moreHistoryLoaded(const QString& walletName, int loadedCount);

private slots:
    void onTimerHistoryUpdate();
    void onAlarmTimeout();

private:
    struct Sent {
        QString address;
        int offset = 0;
        int limit = kRefreshLimit;
        bool loadMore = false;
    };
    void requestNextAddress();
    // Whether the cache entry of `address` is part of `wallet`'s history.
    bool entryOf(const QString& wallet, const QString& address, const AddressCacheData& entry) const;
    void processReply(quint64 number, const ZyrHistoryReply& reply);
    void advance();

    QTimer* m_updateTimer = nullptr;
    QTimer* m_alarmTimer = nullptr;
    QHash<QString, AddressCacheData> m_cache;
    QString m_currentWallet;
    QList<WalletAddressInfo> m_walletAddresses;
    // Every wallet's addresses as last set: a history belongs to its address, so two wallets
    // of one seed (one address) show the same entries.
    QHash<QString, QSet<QString>> m_addressesByWallet;
    QSet<QString> m_skipsLogged;  // addresses whose skipped history elements were logged
    int m_currentAddressIndex = 0;
    bool m_requestInFlight = false;
    bool m_waitingForAddresses = false;  // logged once per wait, not at every retry
    int m_limit = kRefreshLimit;
    int m_offset = 0;
    bool m_loadMoreMode = false;
    std::function<CommonWallet::WalletInfo(const QString&)> m_walletInfoGetter;
    std::function<QString()> m_currentWalletGetter;
    std::function<QString()> m_currentNetworkGetter;
    int m_alarmMs = kAlarmMs;
    int m_updateMs = kUpdateIntervalMs;
    quint64 m_requestNumber = 0;  // of the request in flight (or the last one sent)
    QHash<quint64, Sent> m_sent;  // requests without a reply yet
};

Q_DECLARE_METATYPE(ZyrTxHistoryList)
