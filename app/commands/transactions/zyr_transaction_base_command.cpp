// Transaction parameters and result enrichment; see zyr_transaction_base_command.h.
#include "app/commands/transactions/zyr_transaction_base_command.h"

#include "app/core/zyr_log_message.h"

// Completes a transaction's parameters before it runs and stamps identifying fields on its result.
// checkParams edits the caller's object in place and returns an empty text on success, otherwise
// the error. It and the member resultObjectUpdate both read m_operationContext, so a value set
// there after the call is not picked up.
ZyrTransactionBaseCommand::ZyrTransactionBaseCommand(const std::string& name) : ZyrAbstractCommand(name) {}

ZyrTransactionBaseCommand::~ZyrTransactionBaseCommand() = default;

std::string ZyrTransactionBaseCommand::checkParams(ZyrJsonObject& params)
{
    // Only the presence of the key is tested; the commands judge its value.
    if (!params.contains("network"))
        return "The network is not specified.";
    if (!params.contains("nodeUrl") && !m_operationContext.nodeUrl.empty())
        params.insert("nodeUrl", m_operationContext.nodeUrl);
    // Runs before the token step below, which reads token_name: with only token_sell "ABC" given,
    // token_name becomes "ABC" and token is then filled from it.
    if (params.contains("token_sell") && !params.contains("token_name"))
        params.insert("token_name", params.value("token_sell"));

    const std::string feeError = checkFeeInfo(params);
    // A refusal here leaves params with the nodeUrl and token_name already filled in above.
    if (!feeError.empty())
        return feeError;

    if (params.contains("token_name") && !params.contains("token"))
        params.insert("token", params.value("token_name"));
    // tokenIn wins over token_native; with neither, token stays absent and no error is returned.
    if (!params.contains("token")) {
        if (params.contains("tokenIn"))
            params.insert("token", params.value("tokenIn"));
        else if (params.contains("token_native"))
            params.insert("token", params.value("token_native"));
    }
    // Unlike the fills above, this replaces an addr_to that is already present.
    if (params.contains("addr"))
        params.insert("addr_to", params.value("addr"));
    return std::string();
}

void ZyrTransactionBaseCommand::resultObjectUpdate(ZyrJsonObject& result, const ZyrJsonObject& params) const
{
    resultObjectUpdate(result, m_operationContext, params);
}

void ZyrTransactionBaseCommand::resultObjectUpdate(ZyrJsonObject& result,
                                                   const CommandExecution::OperationContext& context,
                                                   const ZyrJsonObject& params)
{
    // The context's value wins; params serves only when that is empty.
    const std::string queueHash = context.queueHash.empty() ? params.value("queueHash").toString() : context.queueHash;
    const std::string walletAddress =
        context.walletAddress.empty() ? params.value("wallet_address").toString() : context.walletAddress;
    // With both sources empty, whatever result already holds under the key stays.
    if (!queueHash.empty())
        result.insert("queueHash", queueHash);
    if (!walletAddress.empty())
        result.insert("wallet_address", walletAddress);
}

void ZyrTransactionBaseCommand::forceStopAllOperations()
{
    ZyrLogMessage(ZYR_LOG_DEBUG, "ZyrTransactionBaseCommand")
        << "[" + m_commandName + "] forceStopAllOperations() called - stopping transaction operation";
    ZyrAbstractCommand::forceStopAllOperations();
}
