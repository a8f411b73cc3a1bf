// ZyrTxDexOrderRemove: removal of an order of the older exchange service, composed in-process.
#include "app/commands/transactions/zyr_compose_frame.h"
#include "app/commands/transactions/zyr_transaction_commands.h"
#include "chain/wallet/zyr_chain_tx_compose.h"

#include <json-c/json.h>

// Composes the removal of an exchange order named by its transaction hash. takeByHash fills the
// network, wallet address, hash and fee from the parameters, and must succeed before the composer
// uses them; otherwise the command ends with empty text.
std::string ZyrTxDexOrderRemove::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    ZyrComposeFrame frame(m_commandName, m_operationContext, error);
    ZyrComposeFrame::ByHash given;
    if (!frame.takeByHash(params, given))
        return std::string();

    const ZyrParsedAddress owner(given.walletAddress);
    return frame.finish(zyr_chain_tx_compose_xchange_order_remove(frame.node(given.network), given.txHash.c_str(),
                                                                  given.fee.c_str(), owner.get()),
                        "Failed to create DEX order remove transaction");
}
