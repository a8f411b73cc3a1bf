// Wallet table feed; see zyr_wallet_table_feed.h.
#include "app/commands/wallet/zyr_wallet_table_feed.h"

#include "app/commands/wallet/zyr_wallet_outputs_command.h"

#include <map>
#include <mutex>
#include <string>

struct ZyrWalletTableFeed::Folders {
    std::mutex lock;
    std::map<std::string, std::string> byWallet;
};

ZyrWalletTableFeed* ZyrWalletTableFeed::install(ZyrDataManager* dataManager)
{
    if (!dataManager)
        return nullptr;
    return new ZyrWalletTableFeed(dataManager);
}

ZyrWalletTableFeed::ZyrWalletTableFeed(ZyrDataManager* dataManager)
    : QObject(dataManager), m_data(dataManager), m_folders(std::make_shared<Folders>())
{
    // The lookup keeps the folders alive by itself, so a command running late never reads a
    // feed that is gone.
    ZyrGetWalletOutputsCommand::setWalletPathLookup([folders = m_folders](const std::string& wallet) {
        std::lock_guard<std::mutex> guard(folders->lock);
        const auto it = folders->byWallet.find(wallet);
        return it == folders->byWallet.end() ? std::string() : it->second;
    });
    connect(dataManager, &ZyrDataManager::walletManagerChanged, this, &ZyrWalletTableFeed::follow);
    follow();
}

void ZyrWalletTableFeed::follow()
{
    if (ZyrWalletsManager* wallets = m_data->getWalletManager())
        connect(wallets, &ZyrWalletsManager::walletListChanged, this, &ZyrWalletTableFeed::refresh);
    refresh();
}

void ZyrWalletTableFeed::refresh()
{
    std::map<std::string, std::string> folders;
    if (ZyrWalletsManager* wallets = m_data->getWalletManager()) {
        const QMap<QString, CommonWallet::WalletInfo> table = wallets->getWalletsInfoCopy();
        for (auto it = table.cbegin(); it != table.cend(); ++it)
            if (!it->path.isEmpty())
                folders.emplace(it.key().toStdString(), it->path.toStdString());
    }
    std::lock_guard<std::mutex> guard(m_folders->lock);
    m_folders->byWallet = std::move(folders);
}

std::vector<ZyrWalletOutdatedChecker::WalletRecord>
ZyrWalletTableFeed::outdatedRecords(const QMap<QString, CommonWallet::WalletInfo>& table)
{
    std::vector<ZyrWalletOutdatedChecker::WalletRecord> records;
    records.reserve(table.size());
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        records.push_back({it.key(), it->migrate, it->isNodeWallet, it->status, it->signType, it->signDeprecated});
    return records;
}

void ZyrWalletTableFeed::attachOutdatedChecker(ZyrDataManager* dataManager, ZyrWalletOutdatedChecker* checker)
{
    if (!dataManager || !checker)
        return;
    QPointer<ZyrDataManager> data(dataManager);
    checker->setWalletTableSource([data]() {
        ZyrWalletsManager* wallets = data ? data->getWalletManager() : nullptr;
        return wallets ? outdatedRecords(wallets->getWalletsInfoCopy())
                       : std::vector<ZyrWalletOutdatedChecker::WalletRecord>();
    });
    auto followWallets = [dataManager, checker]() {
        if (ZyrWalletsManager* wallets = dataManager->getWalletManager())
            QObject::connect(wallets, &ZyrWalletsManager::walletListChanged, checker,
                             &ZyrWalletOutdatedChecker::walletsUpdatedSlot);
    };
    QObject::connect(dataManager, &ZyrDataManager::walletManagerChanged, checker, followWallets);
    followWallets();
}
