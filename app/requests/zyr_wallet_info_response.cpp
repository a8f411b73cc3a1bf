// Wallet info reply; see zyr_wallet_info_response.h.
#include "app/requests/zyr_wallet_info_response.h"

#include "app/core/zyr_log_message.h"

namespace {
const char* const kTag = "ZyrWalletInfoResponse";

// Builds a new message object per call; the text is streamed into it by the caller, and kTag marks
// each warning of this parser.
ZyrLogMessage warn()
{
    return ZyrLogMessage(ZYR_LOG_WARNING, kTag);
}
}  // namespace

ZyrWalletSpace::WalletInfoType ZyrWalletInfoResponse::getWalletInfo(const ZyrRequestParams& params)
{
    ZyrWalletSpace::WalletInfoType info;
    const Zyr::ZyrJsonResult reply = requestToNode(params);
    const ZyrJsonValue result = getJsonResultDoc(reply, "wallet info").first;

    // "result": [[{wallet object}]]
    const ZyrJsonArray outer = result.toArray();
    // Unpacks all levels first and tests them together below, so these steps run also on a reply
    // of another shape.
    const ZyrJsonValue first = outer.at(0);
    const ZyrJsonArray inner = first.toArray();
    const ZyrJsonValue walletValue = inner.at(0);
    // [[{...}]] passes; [], [[]] or [{...}] ends here with the default record, whose answered is
    // false.
    if (!result.isArray() || outer.isEmpty() || !first.isArray() || inner.isEmpty() || !walletValue.isObject()) {
        warn() << "the node output has been changed.";
        return info;
    }
    const ZyrJsonObject wallet = walletValue.toObject();
    // "tokens": [] gives answered true with no balances. A wallet without a token list still gets
    // its texts filled in, but answered stays false, so callers can tell "no tokens" from "not
    // told".
    info.answered = wallet.value("tokens").isArray();
    info.walletName = wallet.value("wallet").toString();
    info.address = wallet.value("addr").toString();
    info.network = wallet.value("network").toString();
    info.signs = wallet.value("signs").toString();

    const ZyrJsonValue tokensValue = wallet.value("tokens");
    if (!tokensValue.isArray())
        return info;
    const ZyrJsonArray tokens = tokensValue.toArray();
    for (int i = 0; i < tokens.size(); ++i) {
        const ZyrJsonValue element = tokens.at(i);
        if (!element.isObject())
            continue;
        // Fresh working texts for every element: none inherits an earlier element's ticker.
        ZyrWalletSpace::BalanceType balance;
        const ZyrJsonObject token = element.toObject();
        balance.coins = token.value("coins").toString();
        balance.mivanto = token.value("mivanto").toString();
        const ZyrJsonValue tokenInfo = token.value("token");
        // Without a "token" object the ticker stays empty and the check below drops the element.
        // An empty description is only logged.
        if (tokenInfo.isObject()) {
            const ZyrJsonObject t = tokenInfo.toObject();
            balance.ticker = t.value("ticker").toString();
            if (balance.ticker.empty())
                warn() << "The ticker was not found";
            balance.description = t.value("description").toString();
            if (balance.description.empty())
                warn() << "The description was not found";
        }
        // Coins "1.0" with an empty mivanto, for example, drops this token alone; the loop goes on
        // to the next.
        if (balance.ticker.empty() || balance.coins.empty() || balance.mivanto.empty()) {
            warn() << "There are problems when parsing tokens";
            continue;
        }
        info.balances.push_back(std::move(balance));
    }
    return info;
}
