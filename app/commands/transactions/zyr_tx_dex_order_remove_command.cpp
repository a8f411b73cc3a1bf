// ZyrTxDexOrderRemove: removal of an order of the older exchange service, composed in-process.
#include "app/commands/transactions/zyr_compose_frame.h"
#include "app/commands/transactions/zyr_transaction_commands.h"
#include "chain/wallet/zyr_chain_tx_compose.h"

#include <json-c/json.h>

std::string ZyrTxDexOrderRemove::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = ZyrComposeFrame::text(params, "network");
    const std::string txHash = ZyrComposeFrame::text(params, "tx_hash");
    const std::string walletAddress = ZyrComposeFrame::text(params, "wallet_address");
    const std::string fee = ZyrComposeFrame::text(params, "fee");

    ZyrComposeFrame frame(m_commandName, m_operationContext, error);
    if (!frame.requireNodeUrl() || !frame.require(network, "network") ||
        !frame.require(walletAddress, "wallet address") || !frame.require(txHash, "txHash") ||
        !frame.require(fee, "fee") || !frame.connect(network))
        return std::string();

    const ZyrParsedAddress owner(walletAddress);
    return frame.finish(
        zyr_chain_tx_compose_xchange_order_remove(frame.node(network), txHash.c_str(), fee.c_str(), owner.get()),
        "Failed to create DEX order remove transaction");
}
