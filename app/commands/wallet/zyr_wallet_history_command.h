// ZyrGetWalletHistoryCommand: the history of one wallet address on one network, the node's
// transaction history followed by the wallet's pending transactions in the mempool, as
// {"history": [entries], "walletName", "walletAddr", "networkName"}. What the mempool shows
// is handed to the transaction queue: a transaction the ledger already holds closes the
// queue's operation, a pending one the queue does not know is added as "ExternalTransaction".
// Threads: runs on a worker thread; the stop flag may be set from another thread and is
// tested once, before the first node request.
#pragma once

#include "app/commands/wallet/zyr_wallet_history_base.h"

#include <functional>

class ZyrGetWalletHistoryCommand : public ZyrGetWalletHistoryCommandBase {
public:
    // Where the mempool reports go: by default the process-wide transaction queue; tests
    // install their own. Each must run serialized with the queue's own changes.
    struct QueueLink {
        std::function<void(const std::string& address, const std::string& txHash, const std::string& ledgerCode)>
            updateInfoTransaction;
        std::function<void(const std::string& address, const std::string& txHash, const std::string& network,
                           const std::string& commandName)>
            addExternalMempoolOperation;
    };
    static void setQueueLink(QueueLink link);

    explicit ZyrGetWalletHistoryCommand(const std::string& commandName);

    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
    void forceStopAllOperations() override;

protected:
    void mempoolTransactionMoved(const std::string& address, const std::string& txHash,
                                 const std::string& ledgerCode) override;
    void mempoolTransactionFound(const std::string& address, const std::string& txHash,
                                 const std::string& network) override;
};
