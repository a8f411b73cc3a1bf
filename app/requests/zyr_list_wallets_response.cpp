// Wallet list reply; see zyr_list_wallets_response.h.
#include "app/requests/zyr_list_wallets_response.h"

#include "app/core/zyr_log_message.h"
#include "app/json/wallet_interface.h"

namespace {
const char* const kTag = "ZyrListWalletsResponse";
const char* const kExtension = ".vwallet";

// The application's status word for the node's, or false for a status that is skipped.
bool mapStatus(const std::string& nodeStatus, std::string& status)
{
    if (nodeStatus == "protected-active")
        status = Zyr::WalletStatusValues::ACTIVE_KEY;
    else if (nodeStatus == "protected-inactive")
        status = Zyr::WalletStatusValues::NON_ACTIVE_KEY;
    else if (nodeStatus == "unprotected")
        status.clear();
    else
        return false;
    return true;
}
}  // namespace

template <class Take>
void ZyrListWalletsResponse::walkWallets(const ZyrRequestParams& params, Take take)
{
    const Zyr::ZyrJsonResult reply = requestToNode(params);
    const auto [result, error] = getJsonResultDoc(reply, "wallet list");
    m_error = error;
    if (!error.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "Get wallet list. Error: " << error;
        return;
    }
    const ZyrJsonValue first = result.toArray().at(0);
    if (!result.isArray() || !first.isArray())
        return;
    const ZyrJsonArray wallets = first.toArray();
    for (int i = 0; i < wallets.size(); ++i) {
        const ZyrJsonValue element = wallets.at(i);
        if (!element.isObject())
            continue;
        const ZyrJsonObject wallet = element.toObject();
        const std::string file = wallet.value("wallet").toString();
        const size_t dot = file.find('.');
        if (file.empty() || dot == std::string::npos || file.compare(dot, std::string::npos, kExtension) != 0)
            continue;
        WalletListEntry entry;
        entry.name = file.substr(0, dot);
        const std::string nodeStatus = wallet.value("status").toString();
        if (nodeStatus.empty()) {
            ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "The result is not a list.";
            continue;
        }
        if (!mapStatus(nodeStatus, entry.status))
            continue;
        take(wallet, std::move(entry));
    }
}

std::vector<WalletListEntry> ZyrListWalletsResponse::getListWallets(const ZyrRequestParams& params)
{
    std::vector<WalletListEntry> list;
    walkWallets(params, [&list](const ZyrJsonObject& wallet, WalletListEntry&& entry) {
        entry.signs = wallet.value("signs").toString();
        entry.signDeprecated = ZyrWalletInterface::isSignDeprecated(entry.signs);
        list.push_back(std::move(entry));
    });
    return list;
}

std::map<std::string, std::string> ZyrListWalletsResponse::getListWallets_depricated(const ZyrRequestParams& params)
{
    std::map<std::string, std::string> statuses;
    walkWallets(params, [&statuses](const ZyrJsonObject&, WalletListEntry&& entry) {
        statuses[entry.name] = entry.status;
    });
    return statuses;
}
