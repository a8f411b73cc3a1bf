// ZyrTxCreate: a transfer of one token to one or several recipients, composed in-process.
#include "app/commands/transactions/zyr_compose_frame.h"
#include "app/commands/transactions/zyr_transaction_commands.h"
#include "app/commands/transactions/zyr_transfer_plan.h"
#include "chain/wallet/zyr_chain_tx_compose.h"

#include <json-c/json.h>

namespace {

// A transfer goes to the composer as its values; texts that are not one (the dApp API's, an
// older queue file's) go as texts, which the composer judges and refuses as it always has.
json_object* s_compose(const ZyrTransferPlan& plan, const zyr_chain_tx_compose_node_t* node,
                       const zyr_chain_addr_t* from)
{
    const std::optional<ZyrTransfer> transfer = plan.transfer();
    if (!transfer) {
        const std::string recipients = plan.recipientsText();
        const std::string amounts = plan.amountsText();
        return zyr_chain_tx_compose_tx_create(node, plan.token.c_str(), amounts.c_str(), nullptr, plan.fee.c_str(),
                                              recipients.c_str(), from);
    }
    std::vector<const char*> to;
    std::vector<uint256_t> amounts;
    for (const ZyrTransfer::Recipient& r : transfer->recipients) {
        to.push_back(r.address.c_str());
        amounts.push_back(r.amount.value());
    }
    return zyr_chain_tx_compose_tx_create_to(node, transfer->token.c_str(), to.data(), amounts.data(), nullptr,
                                             to.size(), transfer->fee.value(), from);
}

}  // namespace

json_object* ZyrTxCreate::preparationObject(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = ZyrComposeFrame::text(params, "network");
    const std::string walletAddress = ZyrComposeFrame::text(params, "wallet_address");
    // The confirmation showed the recipients, amounts and token of this same plan.
    const ZyrTransferPlan plan = ZyrTransferPlan::fromObject(params);
    const std::string& token = plan.token;
    const std::string& fee = plan.fee;

    ZyrComposeFrame frame(m_commandName, m_operationContext, error);
    if (!frame.requireNodeUrl() || !frame.require(network, "network") ||
        !frame.require(walletAddress, "wallet address") || !frame.require(token, "ticker") ||
        !frame.require(fee, "fee") || !frame.splitNodeUrl() || !frame.resolveNode())
        return nullptr;
    if (!frame.lookupNetwork(network))
        return nullptr;

    const ZyrParsedAddress from(walletAddress);
    return frame.finishObject(s_compose(plan, frame.node(network), from.get()), "Failed to create transaction");
}

std::string ZyrTxCreate::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    return ZyrComposeFrame::releaseAsText(preparationObject(params, error));
}
