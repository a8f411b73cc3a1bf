// The token list reply: {"result": [[token objects]]}.
#include "app/requests/list_tokens_response.h"

#include "app/core/zyr_log_message.h"

namespace {

// The member named `preferred` when the object has it, else `fallback`.
ZyrJsonValue either(const ZyrJsonObject& o, const char* preferred, const char* fallback)
{
    // Presence alone decides: a preferred member that is there but holds an empty text is still
    // taken, and the fallback is not looked at.
    return o.value(o.contains(preferred) ? preferred : fallback);
}

std::string intText(const ZyrJsonValue& v) { return std::to_string(v.toInt(0)); }

}  // namespace

std::map<std::string, LedgerSpace::TokensData>
ZyrListTokensResponse::getListTokens(const std::map<std::string, std::string>& params)
{
    std::map<std::string, LedgerSpace::TokensData> tokens;
    const auto [result, error] = getJsonResultDoc(requestToNode(params), "ledger list coins");
    if (!error.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, "ZyrListTokensResponse") << error;
        return tokens;
    }
    const ZyrJsonArray outer = result.toArray();
    // The tokens sit one level down, in an array inside the result array, and only the first inner
    // array is read. The emptiness test has to stand before at(0).
    if (!result.isArray() || outer.isEmpty() || !outer.at(0).isArray())
        return tokens;
    const ZyrJsonArray list = outer.at(0).toArray();
    for (const ZyrJsonValue& element : list.elements()) {
        if (!element.isObject())
            continue;
        const ZyrJsonObject t = element.toObject();
        LedgerSpace::TokensData data;
        // The choice between the two spellings is made anew for each member, so a token using
        // "signatures_public_keys" may hold keys that use "pkey_hash".
        const ZyrJsonValue keys = either(t, "signatures_public_keys", "sig_pkeys");
        const ZyrJsonArray keyList = keys.toArray();
        for (const ZyrJsonValue& k : keyList.elements()) {
            if (!k.isObject())
                continue;
            const ZyrJsonObject key = k.toObject();
            data.signatures.push_back({either(key, "hash", "pkey_hash").toString(), key.value("pkey_type").toString(),
                                       intText(either(key, "bytes", "pkey_size"))});
        }
        data.tokenName = t.value("token_name").toString();
        data.type = either(t, "subtype", "type").toString();
        const ZyrJsonValue flags = t.value("flags");
        // An array of flags is joined into one text, the separator going before each part but the
        // first: ["A", "B"] gives "A, B". A value that is not an array is taken as plain text.
        if (flags.isArray()) {
            const ZyrJsonArray parts = flags.toArray();
            for (int i = 0; i < parts.size(); ++i)
                data.flags += (i ? ", " : "") + parts.at(i).toString();
        } else {
            data.flags = flags.toString();
        }
        data.supplyCurrent = t.value("supply_current").toString();
        data.supplyTotal = t.value("supply_total").toString();
        data.decimals = t.value("decimals").toString();
        data.tickerTokenFrom = t.value("ticker_token_from").toString();
        data.emissionRate = t.value("emission_rate").toString();
        data.totalEmissions = intText(t.value("total_emissions"));
        data.authSignsValid = intText(either(t, "auth_signs_valid", "auth_sig_valid"));
        data.authSignsTotal = intText(either(t, "auth_signs_total", "auth_sig_total"));
        data.description = t.value("description").toString();
        // std::move is only a cast, so the name is still intact when it is used as the key; the
        // fields leave `data` in the assignment that follows. A token whose name reads as empty is
        // stored under the empty key.
        tokens[data.tokenName] = std::move(data);
    }
    return tokens;
}
