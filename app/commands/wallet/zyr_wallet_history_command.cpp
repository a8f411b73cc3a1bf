#include "app/commands/wallet/zyr_wallet_history_command.h"

#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/commands/wallet/wallet_params.h"
#include "app/core/zyr_log_message.h"
#include "app/requests/fee_response.h"

#include <mutex>

namespace {

const char* const kTag = "ZyrGetWalletHistoryCommand";

std::mutex g_linkMutex;
ZyrGetWalletHistoryCommand::QueueLink g_link;

QString q(const std::string& s) { return QString::fromStdString(s); }

// The installed link, else the process-wide transaction queue (its two entry points run on
// the queue's own thread, serialized with its other changes).
ZyrGetWalletHistoryCommand::QueueLink currentLink()
{
    {
        std::lock_guard<std::mutex> lock(g_linkMutex);
        if (g_link.updateInfoTransaction || g_link.addExternalMempoolOperation)
            return g_link;
    }
    ZyrGetWalletHistoryCommand::QueueLink queue;
    queue.updateInfoTransaction = [](const std::string& a, const std::string& h, const std::string& rc) {
        ZyrTransactionQueueController::getTransactionController()->updateInfoTransaction(q(a), q(h), q(rc));
    };
    queue.addExternalMempoolOperation = [](const std::string& a, const std::string& h, const std::string& n,
                                           const std::string& c) {
        ZyrTransactionQueueController::getTransactionController()->addExternalMempoolOperation(q(a), q(h), q(n), q(c));
    };
    return queue;
}

}  // namespace

void ZyrGetWalletHistoryCommand::setQueueLink(QueueLink link)
{
    std::lock_guard<std::mutex> lock(g_linkMutex);
    g_link = std::move(link);
}

ZyrGetWalletHistoryCommand::ZyrGetWalletHistoryCommand(const std::string& commandName)
    : ZyrGetWalletHistoryCommandBase(commandName)
{
}

void ZyrGetWalletHistoryCommand::forceStopAllOperations()
{
    ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << "[" << commandName()
                                       << "] forceStopAllOperations() called - stopping wallet history command";
    ZyrGetWalletHistoryCommandBase::forceStopAllOperations();
}

// A transaction still in the mempool with an empty ledger code has not been settled yet:
// the queue keeps its operation until its own mempool check decides. Only a transaction the
// ledger reports as already held closes the operation here.
void ZyrGetWalletHistoryCommand::mempoolTransactionMoved(const std::string& address, const std::string& txHash,
                                                         const std::string& ledgerCode)
{
    if (ledgerCode != "ZYR_LEDGER_TX_ALREADY_CACHED")
        return;
    const QueueLink link = currentLink();
    if (link.updateInfoTransaction)
        link.updateInfoTransaction(address, txHash, ledgerCode);
}

void ZyrGetWalletHistoryCommand::mempoolTransactionFound(const std::string& address, const std::string& txHash,
                                                         const std::string& network)
{
    const QueueLink link = currentLink();
    if (link.addExternalMempoolOperation)
        link.addExternalMempoolOperation(address, txHash, network, "ExternalTransaction");
}

ZyrJsonValue ZyrGetWalletHistoryCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    if (stopRequested()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kTag)
            << "[" << commandName() << "] Aborting executeCommand - application is shutting down";
        ZyrJsonObject aborted;
        aborted.insert("error", "History request aborted - application shutting down");
        return aborted;
    }
    const std::string wallet = params.value("wallet").toString();
    const std::string network = params.value("network").toString();
    const std::string address = params.value("wallet_address").toString();
    ZyrLogMessage(ZYR_LOG_INFO, kTag) << "Get history for wallet:" << wallet << "address:" << address
                                      << "network:" << network;

    ZyrJsonArray history;
    std::unordered_set<std::string> seen;
    const std::map<std::string, std::string> requestParams = Zyr::jsonObjectToParamMap(params);
    const NetCommissionInfo netFee = parseNetCommissionInfo(ZyrFeeResponse().getFee(requestParams));
    if (!wallet.empty()) {
        const std::string historyError = getHistory(network, wallet, address, netFee, seen, history, requestParams);
        if (!historyError.empty())
            ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "getHistory() Error." << historyError;
        const std::string mempoolError =
            getMempool(network, wallet, address, std::string(), netFee, seen, history, requestParams);
        if (!mempoolError.empty())
            ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "getMempool() Error." << mempoolError;
    }
    ZyrJsonObject result;
    result.insert("history", std::move(history));
    result.insert("walletName", wallet);
    result.insert("walletAddr", address);
    result.insert("networkName", network);
    return result;
}
