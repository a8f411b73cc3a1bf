// ZyrTxCreate: a transfer of one token to one or several recipients, composed in-process.
#include "app/commands/transactions/zyr_compose_frame.h"
#include "app/commands/transactions/zyr_transaction_commands.h"
#include "app/commands/transactions/zyr_transfer_plan.h"
#include "chain/wallet/zyr_chain_tx_compose.h"

#include <json-c/json.h>

json_object* ZyrTxCreate::preparationObject(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = ZyrComposeFrame::text(params, "network");
    const std::string walletAddress = ZyrComposeFrame::text(params, "wallet_address");
    // The confirmation showed the recipients, amounts and token of this same plan.
    const ZyrTransferPlan plan = ZyrTransferPlan::fromObject(params);
    const std::string& token = plan.token;
    const std::string fee = ZyrComposeFrame::text(params, "fee");

    ZyrComposeFrame frame(m_commandName, m_operationContext, error);
    if (!frame.requireNodeUrl() || !frame.require(network, "network") ||
        !frame.require(walletAddress, "wallet address") || !frame.require(token, "ticker") ||
        !frame.require(fee, "fee") || !frame.splitNodeUrl() || !frame.resolveNode())
        return nullptr;
    // Recipients and amounts are judged by the composition.
    const std::string recipients = plan.recipientsText();
    const std::string amounts = plan.amountsText();
    if (!frame.lookupNetwork(network))
        return nullptr;

    const ZyrParsedAddress from(walletAddress);
    return frame.finishObject(zyr_chain_tx_compose_tx_create(frame.node(network), token.c_str(), amounts.c_str(),
                                                             nullptr, fee.c_str(), recipients.c_str(), from.get()),
                              "Failed to create transaction");
}

std::string ZyrTxCreate::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    return ZyrComposeFrame::releaseAsText(preparationObject(params, error));
}
