// The wallets facade of the data-manager hub: one wallet table merged from two sources, the
// application's wallet files (the application sub-manager, made once and kept for the whole
// run) and the node's own wallets (the node sub-manager, made afresh on every configuration
// of a node mode other than "superLight"). A node wallet wins over an application wallet of
// the same name; the clash is reported in duplicateWallets().
//
// Until a sub-manager has answered, the table shows the last known wallets from the wallet
// cache ("cached mode"): no wallet-info request goes out and no record is taken in, and the
// first live list ends it (cachedDataStateChanged(false)). While live, every changed record
// and every changed list is merged into the cache.
//
// Threads: the main thread is the only writer. The table is only ever replaced, never
// changed in place, under the facade's lock; getWalletsInfoCopy takes its copy under the same
// lock and may be called from any thread. Worker threads otherwise read the table through the
// manager provider's snapshot (ports.h) and post what they learn back to the main thread.
#pragma once

#include "app/commands/framework/ports.h"
#include "app/ui/wallet/zyr_abstract_data_manager.h"
#include "app/ui/wallet/zyr_wallet_cache.h"
#include "app/ui/wallet/zyr_wallets_manager_app.h"
#include "app/ui/wallet/zyr_wallets_manager_base.h"
#include "app/ui/wallet/zyr_wallets_manager_node.h"

#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <mutex>

class ZyrWalletsManager : public ZyrAbstractDataManager {
    Q_OBJECT
public:
    // A child of `hub`, which must outlive it.
    explicit ZyrWalletsManager(ZyrDataHub* hub);
    ~ZyrWalletsManager() override;

    // ---- sub-managers ----
    // Makes the application sub-manager the first time only (later calls keep it, its folders
    // and its one set of connections).
    void createAppManager(const QString& walletPath, const QString& nodeWalletPath, const QStringList& pathList);
    // Makes the node sub-manager when there is none.
    void createNodeManager();
    void removeNodeManager();
    void removeAppManager();
    ZyrWalletsManagerApp* appManager() const { return m_app; }
    ZyrWalletsManagerNode* nodeManager() const { return m_node; }

    void updateData() override;
    // Clears both sub-managers, empties the table (no table until the next wallet list) and
    // emits walletListChanged.
    void cleareData() override;
    void updateListWallets();
    void updateAllWalletsInfo();
    void updateAllWallets();
    void stopAllWalletsUpdate();
    void startPolling();
    void setWalletPaths(const QString& walletPath, const QString& nodeWalletPath, const QStringList& pathList);
    void removeWalletFromDisk(const QVariantMap& request);

    // ---- wallets ----
    // Refreshes one wallet through the sub-manager that owns it (the current wallet when the
    // name is empty); nothing in cached mode.
    void updateWalletInfo(const QString& walletName = QString());
    void setWalletStatus(const QString& walletName, const QString& status);
    // Stores one network record of a wallet the table holds and emits walletInfoChanged; an
    // unknown wallet is logged and changes nothing. Main thread (worker results are posted).
    void updateWalletNetworkInfo(const QString& walletName, const QString& network,
                                 const CommonWallet::WalletNetworkInfo& info);
    void removeWallet(const QString& walletName);
    QString getWalletNameByAddr(const QString& address) const;
    void propagateAuthorizedWalletLists();
    bool isBaseDataRespond() const;
    QString getCurrentWalletManagers() const;
    // Replaces the whole table and emits walletListChanged (callers that learnt the wallets
    // another way, and tests).
    void setWalletsInfo(const QMap<QString, CommonWallet::WalletInfo>& wallets);

    // ---- cache ----
    // Makes the cache on `dataPath` (first call only) and shows its wallets when there are
    // any and nothing live is shown yet.
    void initCache(const QString& dataPath);
    void fallbackToCache();
    void cleareAndUpdate();
    ZyrWalletCache* cache() const { return m_cache; }
    bool isCachedMode() const { return m_cachedMode; }

    // ---- selection ----
    void setCurrentWallet(const QString& walletName);
    void setCurrentWallet(int index);
    void setCurrentWallet(const QPair<int, QString>& wallet);
    void setCurrentNetwork(const QString& network);
    const QPair<int, QString>& getCurrentWallet() const { return m_currentWallet; }
    const QString& getCurrentNetwork() const { return m_currentNetwork; }

    // ---- queries (main thread, except getWalletsInfoCopy) ----
    bool walletIsLoad(const QString& walletName) const;
    CommonWallet::WalletInfo getWalletInfo(const QString& walletName) const;
    CommonWallet::WalletInfo getCurrentWalletInfo() const;
    // The wallet's place in the display order (zyr_wallet_order.h), -1 when not held; the
    // wallet combo's rows and setCurrentWallet(int) use the same order.
    int getIndexWallet(const QString& walletName) const;
    // Any thread: a copy of the table (empty before the first wallet list).
    QMap<QString, CommonWallet::WalletInfo> getWalletsInfoCopy() const;
    bool isUpdatingAllWallets() const;
    bool isAllWalletsUpdateOn() const { return m_allWalletsUpdateOn; }
    const QVariantList& duplicateWallets() const { return m_duplicateWallets; }
    // The application's wallet files that cannot be read (see ZyrWalletsManagerApp).
    QVariantList unreadableWallets() const;
    std::shared_ptr<const ZyrWalletTable> snapshot() const { return m_table; }
    // Whether the table was set since the last clearing.
    bool hasWalletTable() const { return m_table != nullptr; }

signals:
    void currentNetworkChanged();
    void currentWalletChanged();
    void walletListChanged();
    void walletInfoChanged(const QString& walletName, const QString& networkName = QString());
    void walletStatusChanged(const QString& wallet);
    void allWalletsInfoUpdated();
    void walletAllAddressesAssigned(const QString& walletName);
    void walletModelUpdateRequired(const QString& walletName, const QString& networkName);
    void walletConfigSaveRequired(const QString& walletName);
    void walletInfoUpdated(const QString& walletName);
    void cachedDataStateChanged(bool isCached);
    void walletRemoved(const QVariant& result);
    // The table was replaced (any change): the hub republishes its snapshot.
    void walletTableReplaced();

private slots:
    void firstWalletListRespondSlot();
    void walletListChangedSlot();
    void walletInfoChangedSlot(const CommonWallet::WalletInfo& info, const QString& networkName);
    void onSubManagerAllWalletsInfoUpdated();

private:
    const ZyrWalletTable& wallets() const;
    // Main thread: swaps in a new table under the lock.
    void replaceTable(std::shared_ptr<const ZyrWalletTable> table);
    void connectSubManager(ZyrWalletsManagerBase* manager, bool nodeSide);
    bool allAnswered() const;
    bool hasAllAddresses(const CommonWallet::WalletInfo& info, const QStringList& networks) const;
    void mergeIntoCache();
    // Shows the cache file's wallets in cached mode; false when it holds none.
    bool showCacheFile(const char* what);

    QPointer<ZyrWalletsManagerApp> m_app;
    QPointer<ZyrWalletsManagerNode> m_node;
    ZyrWalletCache* m_cache = nullptr;
    std::shared_ptr<const ZyrWalletTable> m_table;
    // The table's names in display order (zyr_wallet_order.h): index <-> name. Main thread.
    QStringList m_order;
    QPair<int, QString> m_currentWallet{-1, QString()};
    QString m_currentNetwork;
    QVariantList m_duplicateWallets;
    bool m_allWalletsUpdateOn = false;
    bool m_cachedMode = false;
    mutable std::mutex m_lock;
};
