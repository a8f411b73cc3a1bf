// The wallets facade of the data-manager hub: one wallet table merged from two sources, the
// application's wallet files (the application sub-manager, made once and kept for the whole
// run) and the node's own wallets (the node sub-manager, made afresh on every configuration
// of a node mode other than "superLight").
//
// What is here so far is what the hub and the command framework need: the sub-managers'
// lifetime, the wallet table with its snapshot for worker threads, the current wallet and
// network, the cache folder and the polling switch. The sub-managers' fetching, the merge,
// and the wallet cache file come with the wallet screens.
//
// The table is only ever replaced, never changed in place, so a snapshot stays valid for
// whoever holds it. Main thread only: worker threads read the table through the manager
// provider's snapshot (ports.h), which the hub publishes on every change.
#pragma once

#include "app/commands/framework/ports.h"
#include "app/ui/wallet/zyr_abstract_data_manager.h"
#include "app/ui/wallet/zyr_wallets_manager_base.h"
#include "app/ui/wallet/zyr_wallets_manager_node.h"

#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

// The application's wallet files, from the application folder (the priority folder), the
// node's wallet folder and any further folders.
class ZyrWalletsManagerApp : public ZyrWalletsManagerBase {
    Q_OBJECT
public:
    ZyrWalletsManagerApp(ZyrDataManager* hub, const QString& walletPath, const QString& nodeWalletPath,
                         const QStringList& pathList, QObject* parent);
    void setWalletPaths(const QString& walletPath, const QString& nodeWalletPath, const QStringList& pathList);
    QString walletPath() const { return m_walletPath; }
    QString nodeWalletPath() const { return m_nodeWalletPath; }
    QStringList pathList() const { return m_pathList; }

private:
    QString m_walletPath, m_nodeWalletPath;
    QStringList m_pathList;
};

class ZyrWalletsManager : public QObject {
    Q_OBJECT
public:
    // A child of `hub`, which must outlive it.
    explicit ZyrWalletsManager(ZyrDataManager* hub);

    // Makes the application sub-manager the first time only (later calls keep it and its
    // folders).
    void createAppManager(const QString& walletPath, const QString& nodeWalletPath, const QStringList& pathList);
    // Makes the node sub-manager when there is none.
    void createNodeManager();
    // Deletes the node sub-manager, if any.
    void removeNodeManager();
    ZyrWalletsManagerApp* appManager() const { return m_app; }
    ZyrWalletsManagerNode* nodeManager() const { return m_node; }
    void setWalletPaths(const QString& walletPath, const QString& nodeWalletPath, const QStringList& pathList);

    void initCache(const QString& directory) { m_cacheDir = directory; }
    QString cacheDirectory() const { return m_cacheDir; }
    void startPolling() { m_polling = true; }
    bool isPolling() const { return m_polling; }
    void updateData();
    // Clears both sub-managers, empties the table (no table until the next wallet list) and
    // emits walletListChanged.
    void cleareData();

    // The current wallet as (index in name order, name) and the current network.
    const QPair<int, QString>& getCurrentWallet() const { return m_currentWallet; }
    const QString& getCurrentNetwork() const { return m_currentNetwork; }

    // The wallet table, by wallet name: a copy of the current snapshot (empty before the
    // first wallet list).
    QMap<QString, CommonWallet::WalletInfo> getWalletsInfoCopy() const;
    std::shared_ptr<const ZyrWalletTable> snapshot() const { return m_table; }
    // Whether the table was set since the last clearing.
    bool hasWalletTable() const { return m_table != nullptr; }
    // Replaces the whole table and emits walletListChanged.
    void setWalletsInfo(const QMap<QString, CommonWallet::WalletInfo>& wallets);
    // Replaces one network's record of a wallet the table holds and emits walletInfoChanged;
    // an unknown wallet is logged and changes nothing.
    void updateWalletNetworkInfo(const QString& walletName, const QString& network,
                                 const CommonWallet::WalletNetworkInfo& info);

signals:
    void walletListChanged();
    void walletInfoChanged(const QString& walletName, const QString& network);

private:
    ZyrDataManager* m_hub;
    QPointer<ZyrWalletsManagerApp> m_app;
    QPointer<ZyrWalletsManagerNode> m_node;
    QString m_cacheDir;
    bool m_polling = false;
    QPair<int, QString> m_currentWallet{-1, QString()};
    QString m_currentNetwork;
    std::shared_ptr<const ZyrWalletTable> m_table;
};
