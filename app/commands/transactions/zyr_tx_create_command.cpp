// ZyrTxCreate: a transfer of one token to one or several recipients, composed in-process.
#include "app/commands/transactions/zyr_compose_frame.h"
#include "app/commands/transactions/zyr_transaction_commands.h"
#include "chain/wallet/zyr_chain_tx_compose.h"

#include <json-c/json.h>

namespace {

// One text per element of an array (a non-array gives none).
std::vector<std::string> variantToStringList(const ZyrJsonValue& value)
{
    std::vector<std::string> out;
    if (!value.isArray())
        return out;
    const ZyrJsonArray list = value.toArray();
    for (const ZyrJsonValue& element : list.elements())
        out.push_back(element.toString());
    return out;
}

// The comma-separated text: `single` when given, else the non-empty list entries.
std::string joined(const std::string& single, const std::vector<std::string>& list)
{
    if (!single.empty())
        return single;
    std::string out;
    for (const std::string& entry : list) {
        if (entry.empty())
            continue;
        if (!out.empty())
            out += ",";
        out += entry;
    }
    return out;
}

}  // namespace

std::string ZyrTxCreate::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = ZyrComposeFrame::text(params, "network");
    const std::string walletAddress = ZyrComposeFrame::text(params, "wallet_address");
    const std::string addrTo = ZyrComposeFrame::text(params, "addr_to");
    const std::vector<std::string> addressesTo = variantToStringList(params.value("addresses_to"));
    const std::string amount = ZyrComposeFrame::text(params, "amount");
    const std::vector<std::string> amountList = variantToStringList(params.value("amountList"));
    const std::string token = ZyrComposeFrame::text(params, "token");
    const std::string fee = ZyrComposeFrame::text(params, "fee");

    ZyrComposeFrame frame(m_commandName, m_operationContext, error);
    if (!frame.requireNodeUrl() || !frame.require(network, "network") ||
        !frame.require(walletAddress, "wallet address") || !frame.require(token, "ticker") ||
        !frame.require(fee, "fee") || !frame.splitNodeUrl() || !frame.resolveNode())
        return std::string();
    // Recipients and amounts are judged by the composition.
    const std::string recipients = joined(addrTo, addressesTo);
    const std::string amounts = joined(amount, amountList);
    if (!frame.lookupNetwork(network))
        return std::string();

    const ZyrParsedAddress from(walletAddress);
    return frame.finish(zyr_chain_tx_compose_tx_create(frame.netId(), network.c_str(), frame.nativeTicker(),
                                                       frame.host().c_str(), frame.port(), nullptr, token.c_str(),
                                                       amounts.c_str(), nullptr, fee.c_str(), recipients.c_str(),
                                                       from.get()),
                        "Failed to create transaction");
}
