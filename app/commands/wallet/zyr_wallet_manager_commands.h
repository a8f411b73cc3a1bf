// Commands that answer dApps from the wallets manager's table:
//
// - ZyrGetListWalletManager: {"result": [{"name", "status"}]}, in wallet-name order, holding
//   only the wallets the calling session may see.
// - ZyrGetWalletInfoManager: one wallet's networks in the reply form of the wallet info
//   command. A network record younger than 30000 ms is answered from the table; an older
//   one is asked from the node ("wallet info") and the answer stored back into the table.
//
// Until something has filled the table, both answer from the records there are: none, so the
// list is empty and a wallet is "not found". The filling reaches dApps as walletListChanged.
//
// Both run on a worker thread; the table is read only through the manager provider's
// snapshot, and what the node answers is posted back to the main thread.
#pragma once

#include "app/commands/framework/zyr_base_manager_command.h"
#include "app/commands/framework/zyr_wallet_info_types.h"

class ZyrGetListWalletManager : public ZyrBaseManagerCommand {
public:
    explicit ZyrGetListWalletManager(const std::string& name);
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrGetWalletInfoManager : public ZyrBaseManagerCommand {
public:
    static constexpr qint64 kFreshMs = 30000;
    // Where a fresh network record goes: the provider, for the wallets manager of this
    // generation.
    struct TableSource {
        ZyrManagerProvider* provider = nullptr;
        uint64_t generation = 0;
    };

    explicit ZyrGetWalletInfoManager(const std::string& name);
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;

    // True unless the record is loaded, was updated (non-zero time) and is less than
    // kFreshMs old at `nowMs`.
    static bool isNetworkInfoStale(const CommonWallet::WalletNetworkInfo& info, qint64 nowMs);
    bool isNetworkInfoStale(const CommonWallet::WalletNetworkInfo& info) const;
    // The record's address on the network, else the wallet file's (empty for a node wallet
    // or a wallet without a folder, and for a network without an id).
    QString resolveWalletAddress(const CommonWallet::WalletInfo& wallet, const QString& network) const;
    static ZyrJsonObject buildNetworkObject(const QString& network, const CommonWallet::WalletNetworkInfo& info,
                                            const QString& signType);
    // Asks the node, posts the answer to the wallets manager and answers its network object;
    // an empty object when the node gave no address.
    ZyrJsonObject fetchAndUpdateNetwork(const TableSource& source, const CommonWallet::WalletInfo& wallet,
                                        const QString& network, const QString& nodeUrl);

private:
    // Appends the network's object to `networks` and answers its address (empty when none).
    QString serveNetwork(const TableSource& source, const CommonWallet::WalletInfo& wallet, const QString& network,
                         const QString& nodeUrl, ZyrJsonArray& networks);
};
