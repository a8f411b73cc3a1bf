// Feeds the wallets manager's table to the readers that take it through injected sources:
// the outdated-signature checker (its table source, re-checked on every wallet list) and the
// wallet-outputs command's wallet-folder lookup. Follows the manager provider's wallet
// table, also after a node-mode change replaces the wallets manager. Main thread only; the
// folder lookup itself may be called from worker threads (it reads a copy kept under a lock).
#pragma once

#include "app/commands/wallet/zyr_wallet_outdated_checker.h"
#include "app/commands/framework/ports.h"

#include <QMap>
#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class ZyrWalletTableFeed : public QObject {
    Q_OBJECT
public:
    // Installs the wallet-folder lookup of the wallet-outputs command over `dataManager`'s
    // table; the feed is a child of the data manager.
    static ZyrWalletTableFeed* install(ZyrManagerProvider* dataManager);
    // Gives the checker the table of `dataManager` and re-checks on every wallet list.
    static void attachOutdatedChecker(ZyrManagerProvider* dataManager, ZyrWalletOutdatedChecker* checker);

    // The checker's view of a table, in name order.
    static std::vector<ZyrWalletOutdatedChecker::WalletRecord>
    outdatedRecords(const QMap<QString, CommonWallet::WalletInfo>& table);

private:
    explicit ZyrWalletTableFeed(ZyrManagerProvider* dataManager);
    void refresh();

    struct Folders;
    ZyrManagerProvider* m_data;
    std::shared_ptr<Folders> m_folders;
};
