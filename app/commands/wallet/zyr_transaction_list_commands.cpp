// Transaction list and mempool list commands; see zyr_transaction_list_commands.h.
#include "app/commands/wallet/zyr_transaction_list_commands.h"

#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/commands/wallet/wallet_params.h"
#include "app/core/zyr_log_message.h"
#include "app/requests/fee_response.h"

#include <mutex>
#include <unordered_set>

namespace {

std::mutex s_snapshotMutex;
QueueMempoolDiscovery::QueueSnapshot s_snapshot;

const char* const kMempoolPrefix = "mempool_";

ZyrGetWalletHistoryCommandBase::NetCommissionInfo networkFee(const std::map<std::string, std::string>& params)
{
    return ZyrGetWalletHistoryCommandBase::parseNetCommissionInfo(ZyrFeeResponse().getFee(params));
}

// Texts, whole numbers (a fraction dropped toward zero) and bools; other members are left out.
ZyrJsonObject plainMembers(const ZyrJsonObject& entry)
{
    ZyrJsonObject out;
    for (const auto& [key, value] : entry.members()) {
        if (value.isString() || value.isBool() || value.isInt())
            out.insert(key, value);
        else if (value.isDouble())
            out.insert(key, value.toInt64(0));
    }
    return out;
}

// The address's operations in the transaction queue, copied under the queue's lock. The
// queue lives on the main thread: a worker only reads it, and never creates it.
std::vector<QueueMempoolDiscovery::QueuedOperation> queuedOperations(const std::string& address)
{
    std::vector<QueueMempoolDiscovery::QueuedOperation> out;
    ZyrTransactionQueueController* queue = ZyrTransactionQueueController::existingController();
    if (!queue)
        return out;
    for (const CommandExecution::OperationContext& op : queue->operations(QString::fromStdString(address)))
        out.push_back({op.txHash, op.queueHash, op.isExternal});
    return out;
}

}  // namespace

ZyrTransactionListCommand::ZyrTransactionListCommand(const std::string& name) : ZyrGetWalletHistoryCommandBase(name)
{
}

ZyrJsonValue ZyrTransactionListCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrLogMessage(ZYR_LOG_INFO, "ZyrTransactionListCommand") << "Get transaction list";
    const std::map<std::string, std::string> map = Zyr::jsonObjectToParamMap(params);
    const std::string network = params.value("network").toString();
    const std::string address = params.value("addr").toString();

    std::unordered_set<std::string> seen;
    ZyrJsonArray entries;
    const std::string error = getHistory(network, std::string(), address, networkFee(map), seen, entries, map);
    ZyrJsonObject reply;
    if (!error.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, "ZyrTransactionListCommand") << "Error." << error;
        reply.insert("error", error);
    }
    reply.insert("result", std::move(entries));
    return reply;
}

ZyrMempoolListCommand::ZyrMempoolListCommand(const std::string& name) : ZyrGetWalletHistoryCommandBase(name) {}

ZyrJsonValue ZyrMempoolListCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrLogMessage(ZYR_LOG_INFO, "ZyrMempoolListCommand")
        << "Get mempool list" << params.size() << "params";
    const std::map<std::string, std::string> map = Zyr::jsonObjectToParamMap(params);
    const std::string network = params.value("network").toString();
    const std::string address = params.value("addr").toString();
    const std::string chain = params.value("chain").toString();

    ZyrJsonArray entries;
    const std::string error =
        getMempool(network, std::string(), address, chain, networkFee(map), {}, entries, map);
    if (!address.empty())
        QueueMempoolDiscovery::annotateMempoolListItems(address, entries);
    ZyrJsonObject reply;
    if (!error.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, "ZyrMempoolListCommand") << "Error." << error;
        reply.insert("error", error);
    }
    ZyrJsonArray result;
    for (const ZyrJsonValue& entry : entries.elements())
        result.append(plainMembers(entry.toObject()));
    reply.insert("result", std::move(result));
    return reply;
}

void QueueMempoolDiscovery::setQueueSnapshot(QueueSnapshot snapshot)
{
    std::lock_guard<std::mutex> lock(s_snapshotMutex);
    s_snapshot = std::move(snapshot);
}

bool QueueMempoolDiscovery::isFromMempool(const std::string& txHash, const std::vector<QueuedOperation>& queued)
{
    if (txHash.empty())
        return false;
    bool matched = false;
    for (const QueuedOperation& op : queued) {
        if (op.txHash != txHash && op.queueHash != kMempoolPrefix + txHash)
            continue;
        matched = true;
        if (op.addedFromMempool || op.queueHash.rfind(kMempoolPrefix, 0) == 0)
            return true;
    }
    return !matched;
}

void QueueMempoolDiscovery::annotateMempoolListItems(const std::string& address, ZyrJsonArray& items)
{
    if (address.empty())
        return;
    QueueSnapshot snapshot;
    {
        std::lock_guard<std::mutex> lock(s_snapshotMutex);
        snapshot = s_snapshot;
    }
    const std::vector<QueuedOperation> queued = snapshot ? snapshot(address) : queuedOperations(address);
    ZyrJsonArray marked;
    for (const ZyrJsonValue& item : items.elements()) {
        ZyrJsonObject object = item.toObject();
        object.insert("isFromMempool", isFromMempool(object.value("tx_hash").toString(), queued));
        marked.append(std::move(object));
    }
    items = std::move(marked);
}
