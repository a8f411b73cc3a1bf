// Wallet list commands; see zyr_wallet_list_commands.h.
#include "app/commands/wallet/zyr_wallet_list_commands.h"

#include "app/commands/wallet/wallet_params.h"
#include "app/json/json_document.h"
#include "app/json/wallet_interface.h"
#include "app/requests/zyr_list_wallets_response.h"

// Two sources feed the same {"result": [...]} reply. For the application's wallets,
// ZyrWalletInterface scans a set of folders and answers JSON text, which is parsed into the reply;
// for the node's, ZyrListWalletsResponse answers typed entries, copied into objects one by one.
// Both methods pass the parameters to the base class's executeCommand first and then build the
// reply in locals.
ZyrGetListWalletsAppCommand::ZyrGetListWalletsAppCommand(const std::string& name) : ZyrAbstractCommand(name) {}

ZyrJsonValue ZyrGetListWalletsAppCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrJsonObject reply;
    std::vector<std::string> folders;
    // "pathList" wins when both parameters are present; "pathWallet" is then not read.
    if (params.contains("pathList")) {
        const ZyrJsonArray list = params.value("pathList").toArray();
        for (const ZyrJsonValue& folder : list.elements())
            folders.push_back(folder.toString());
    } else if (params.contains("pathWallet")) {
        folders.push_back(params.value("pathWallet").toString());
    } else {
        ZyrJsonObject error;
        error.insert("message", "there are no ways to find wallets.");
        reply.insert("error", std::move(error));
    }
    ZyrJsonArray result;
    // An empty "pathList" is not an error: the scan is skipped and the reply holds an empty result
    // and no "error". The missing-parameter branch also arrives here with no folders, so its reply
    // carries "error" beside an empty "result".
    if (!folders.empty())
        result = ZyrJsonDocument::fromJson(ZyrWalletInterface::getWalletList(folders)).array();
    reply.insert("result", std::move(result));
    return reply;
}

ZyrGetListWalletsNodeCommand::ZyrGetListWalletsNodeCommand(const std::string& name) : ZyrAbstractCommand(name) {}

ZyrJsonValue ZyrGetListWalletsNodeCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrListWalletsResponse response;
    const std::vector<WalletListEntry> wallets = response.getListWallets(Zyr::jsonObjectToParamMap(params));
    // The error text belongs to the request just made, so it is read after getListWallets.
    if (!response.lastError().empty()) {
        // Not an empty list: the wallets manager keeps the node's wallets it knows.
        ZyrJsonObject error;
        error.insert("message", response.lastError());
        ZyrJsonObject reply;
        reply.insert("error", std::move(error));
        return reply;
    }
    ZyrJsonArray result;
    for (const WalletListEntry& entry : wallets) {
        ZyrJsonObject object;
        object.insert("name", entry.name);
        object.insert("status", entry.status);
        object.insert("signs", entry.signs);
        object.insert("signDeprecated", entry.signDeprecated);
        result.append(std::move(object));
    }
    ZyrJsonObject reply;
    reply.insert("result", std::move(result));
    return reply;
}
