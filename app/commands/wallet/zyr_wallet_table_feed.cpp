// Wallet table feed; see zyr_wallet_table_feed.h.
#include "app/commands/wallet/zyr_wallet_table_feed.h"

#include "app/commands/wallet/zyr_wallet_outputs_command.h"
#include "app/core/zyr_thread_checks.h"

#include <map>
#include <mutex>
#include <string>

// Owned jointly by the feed and the installed lookup. `lock` guards `byWallet`, which refresh
// replaces on the main thread while commands may be reading it on workers.
struct ZyrWalletTableFeed::Folders {
    std::mutex lock;
    std::map<std::string, std::string> byWallet;
};

// Returns null without a data manager. Otherwise the manager, as QObject parent, deletes the feed,
// so callers must not.
ZyrWalletTableFeed* ZyrWalletTableFeed::install(ZyrManagerProvider* dataManager)
{
    if (!dataManager)
        return nullptr;
    return new ZyrWalletTableFeed(dataManager);
}

ZyrWalletTableFeed::ZyrWalletTableFeed(ZyrManagerProvider* dataManager)
    : QObject(dataManager), m_data(dataManager), m_folders(std::make_shared<Folders>())
{
    // The lookup keeps the folders alive by itself, so a command running late never reads a
    // feed that is gone.
    ZyrGetWalletOutputsCommand::setWalletPathLookup([folders = m_folders](const std::string& wallet) {
        std::lock_guard<std::mutex> guard(folders->lock);
        // find adds no entry for an unknown name, and the result is returned by value because a
        // reference could dangle once the lock is released.
        const auto it = folders->byWallet.find(wallet);
        return it == folders->byWallet.end() ? std::string() : it->second;
    });
    connect(dataManager, &ZyrManagerProvider::walletManagerChanged, this, &ZyrWalletTableFeed::refresh);
    connect(dataManager, &ZyrManagerProvider::walletListChanged, this, &ZyrWalletTableFeed::refresh);
    // The signals report later changes only; this call picks up a table that already exists.
    refresh();
}

void ZyrWalletTableFeed::refresh()
{
    ZYR_ASSERT_MAIN_THREAD();
    std::map<std::string, std::string> folders;
    // The shared pointer keeps this snapshot alive during the loop. With no table the map stays
    // empty and still replaces the old one, so folders of a former manager are not handed out.
    if (const std::shared_ptr<const ZyrWalletTable> table = m_data->walletTable().table) {
        for (auto it = table->cbegin(); it != table->cend(); ++it)
            if (!it->path.isEmpty())
                folders.emplace(it.key().toStdString(), it->path.toStdString());
    }
    // The new map is built before locking, so workers wait only for the move.
    std::lock_guard<std::mutex> guard(m_folders->lock);
    m_folders->byWallet = std::move(folders);
}

std::vector<ZyrWalletOutdatedChecker::WalletRecord>
ZyrWalletTableFeed::outdatedRecords(const QMap<QString, CommonWallet::WalletInfo>& table)
{
    std::vector<ZyrWalletOutdatedChecker::WalletRecord> records;
    records.reserve(table.size());
    // QMap iterates in key order, which gives the checker the stable order its list comparison
    // needs. The values must follow the field order of WalletRecord: swapping the two bools or the
    // two strings would still compile.
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        records.push_back({it.key(), it->isMigrate, it->isNodeWallet, it->status, it->walletSign, it->isSignDeprecated});
    return records;
}

// Runs no check itself; the first comes with the next walletListChanged or a checkWallets call.
// Attach a checker once, since a second call would add another connection and double each check.
void ZyrWalletTableFeed::attachOutdatedChecker(ZyrManagerProvider* dataManager, ZyrWalletOutdatedChecker* checker)
{
    if (!dataManager || !checker)
        return;
    // QPointer becomes null when the manager is destroyed, so the source then yields an empty
    // table instead of using a dead object.
    QPointer<ZyrManagerProvider> data(dataManager);
    checker->setWalletTableSource([data]() {
        const std::shared_ptr<const ZyrWalletTable> table =
            data ? data->walletTable().table : std::shared_ptr<const ZyrWalletTable>();
        return table ? outdatedRecords(*table) : std::vector<ZyrWalletOutdatedChecker::WalletRecord>();
    });
    // The current wallets manager's lists, also after a node-mode change replaced it.
    QObject::connect(dataManager, &ZyrManagerProvider::walletListChanged, checker,
                     &ZyrWalletOutdatedChecker::walletsUpdatedSlot);
}
