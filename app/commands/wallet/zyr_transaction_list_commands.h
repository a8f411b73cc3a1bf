// The transaction list and the mempool list of one address on one network, without a wallet
// name, over the history command base's readers:
//
// - ZyrTransactionListCommand: {"result": [history entries]} from the node's history.
// - ZyrMempoolListCommand: {"result": [pending entries]}, each marked "isFromMempool": false
//   for a transaction the wallet's own queue sent and still holds, true otherwise.
//
// Both add "error" (beside an empty "result") when the reading failed. One object per
// execution on a worker thread; neither tests the stop flag.
#pragma once

#include "app/commands/wallet/zyr_wallet_history_base.h"

#include <functional>
#include <string>
#include <vector>

class ZyrTransactionListCommand : public ZyrGetWalletHistoryCommandBase {
public:
    explicit ZyrTransactionListCommand(const std::string& name);
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

class ZyrMempoolListCommand : public ZyrGetWalletHistoryCommandBase {
public:
    explicit ZyrMempoolListCommand(const std::string& name);
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
};

// Tells the pending transactions the wallet's own queue sent from those that came from
// elsewhere. It reads the transaction queue only through a copy of one address's operations
// taken under the queue's lock, and never changes it.
class QueueMempoolDiscovery {
public:
    struct QueuedOperation {
        std::string txHash;
        std::string queueHash;
        bool addedFromMempool = false;  // put in the queue by the mempool reading
    };
    // The operations queued for an address, in queue order; empty when it has no queue.
    using QueueSnapshot = std::function<std::vector<QueuedOperation>(const std::string& address)>;

    // Replaces the reading of the transaction queue (null restores it); for callers that keep
    // operations elsewhere, and for tests.
    static void setQueueSnapshot(QueueSnapshot snapshot);

    // Adds the bool "isFromMempool" to every object of `items`; nothing for an empty address.
    static void annotateMempoolListItems(const std::string& address, ZyrJsonArray& items);
    // False for an empty hash; true unless only operations the queue itself made match it.
    static bool isFromMempool(const std::string& txHash, const std::vector<QueuedOperation>& queued);
};
