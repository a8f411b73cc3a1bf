// Wallet info command; see zyr_wallet_info_command.h.
#include "app/commands/wallet/zyr_wallet_info_command.h"

#include "app/core/zyr_log_message.h"
#include "app/json/wallet_interface.h"
#include "app/requests/zyr_network_responses.h"
#include "app/requests/zyr_wallet_info_response.h"

ZyrGetWalletInfoCommand::ZyrGetWalletInfoCommand(const std::string& name) : ZyrAbstractCommand(name) {}

void ZyrGetWalletInfoCommand::forceStopAllOperations()
{
    ZyrAbstractCommand::forceStopAllOperations();
}

bool ZyrGetWalletInfoCommand::getAvailableBalance(const std::string&, const std::string&, const std::string&,
                                                  std::string&, std::string&)
{
    return false;
}

std::string ZyrGetWalletInfoCommand::getWalletPath(const std::string&)
{
    return std::string();
}

bool ZyrGetWalletInfoCommand::isNodeWallet(const std::string&)
{
    return false;
}

ZyrJsonObject ZyrGetWalletInfoCommand::networkStep(const std::string& wallet, const std::string& address,
                                                   const std::string& network, const std::string& nodeUrl)
{
    const ZyrWalletSpace::WalletInfoType info = ZyrWalletInfoResponse().getWalletInfo(
        {{"wallet", wallet}, {"wallet_address", address}, {"network", network}, {"nodeUrl", nodeUrl}});
    const std::string hookAddress = address.empty() ? info.address : address;

    ZyrJsonArray tokens;
    for (const ZyrWalletSpace::BalanceType& balance : info.balances) {
        ZyrJsonObject token;
        token.insert("tokenName", balance.ticker);
        token.insert("balance", balance.coins);
        token.insert("mivanto", balance.mivanto);
        std::string availableMivanto, availableCoins;
        const bool available =
            getAvailableBalance(hookAddress, balance.mivanto, balance.ticker, availableMivanto, availableCoins);
        token.insert("availableCoins", available ? availableCoins : std::string());
        token.insert("availableMivanto", available ? availableMivanto : std::string());
        tokens.append(std::move(token));
    }
    ZyrJsonObject object;
    object.insert("tokens", std::move(tokens));
    object.insert("address", info.address);
    object.insert("network", network);
    object.insert("sign_type", info.signs);
    return object;
}

ZyrJsonValue ZyrGetWalletInfoCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    if (stopRequested()) {
        ZyrLogMessage(ZYR_LOG_WARNING, "ZyrGetWalletInfoCommand")
            << "[" << m_commandName << "] Aborting executeCommand - application is shutting down";
        ZyrJsonObject reply;
        reply.insert("error", "Wallet info request aborted - application shutting down");
        return reply;
    }

    const std::string network = params.value("network").toString();
    const std::string wallet = params.value("wallet").toString();
    const std::string walletAddress = params.value("wallet_address").toString();
    std::string nodeUrl = m_operationContext.nodeUrl;
    if (nodeUrl.empty())
        nodeUrl = params.value("nodeUrl").toString();

    ZyrJsonObject result;
    result.insert("walletName", wallet);
    result.insert("walletAddress", walletAddress);
    result.insert("networkName", network);

    ZyrJsonArray networks;
    if (!network.empty()) {
        ZyrJsonObject object = networkStep(wallet, walletAddress, network, nodeUrl);
        result.insert("network", object);
        networks.append(std::move(object));
    } else {
        const std::vector<std::string> names = ZyrListNetworksResponse().getListNetworks({{"nodeUrl", nodeUrl}});
        std::string directory = params.value("wallet_path").toString();
        if (directory.empty())
            directory = getWalletPath(wallet);
        if (directory.empty() || isNodeWallet(wallet)) {
            // The node's own wallet (or one without a file here): asked by name everywhere.
            for (const std::string& name : names)
                networks.append(networkStep(wallet, std::string(), name, nodeUrl));
        } else {
            for (const std::string& name : names) {
                unsigned int status = 0;
                const std::string address = ZyrWalletInterface::getWalletAddress(wallet, directory, name, status);
                if (!address.empty())
                    networks.append(networkStep(wallet, address, name, nodeUrl));
            }
        }
    }
    result.insert("networks", std::move(networks));

    ZyrJsonObject reply;
    reply.insert("result", std::move(result));
    return reply;
}
