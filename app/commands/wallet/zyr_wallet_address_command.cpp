#include "app/commands/wallet/zyr_wallet_address_command.h"

#include "app/json/wallet_interface.h"

ZyrJsonValue ZyrGetWalletAddressCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const ZyrJsonArray networks = params.value("network_list").toArray();
    const std::string folder = params.value("wallet_path").toString();
    const std::string wallet = params.value("wallet").toString();
    unsigned int status = 0;
    ZyrJsonArray addresses;
    for (const ZyrJsonValue& network : networks.elements()) {
        const std::string name = network.toString();
        const std::string address = ZyrWalletInterface::getWalletAddress(wallet, folder, name, status);
        if (address.empty() && status)
            break;  // the file did not open: every other network would fail alike
        if (address.empty())
            continue;  // no address on that network: it is left out
        ZyrJsonObject entry;
        entry.insert("network", name);
        entry.insert("wallet_address", address);
        addresses.append(std::move(entry));
    }
    ZyrJsonObject result;
    result.insert("wallet", wallet);
    const bool empty = addresses.isEmpty();
    result.insert("result_array", std::move(addresses));
    ZyrJsonObject reply;
    reply.insert("result", std::move(result));
    if (empty && status == 2) {
        ZyrJsonObject error;
        error.insert("message_key", "Wallet not found");
        error.insert("status", 2);
        reply.insert("error", std::move(error));
    }
    return reply;
}
