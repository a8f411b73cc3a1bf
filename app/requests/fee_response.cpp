// The fee reply: {"result": [{"fees": {"network": {...}, "validators": {...}}}]}.
#include "app/requests/fee_response.h"

#include "app/core/zyr_log_message.h"

namespace {

// Requests the node's fee report and reduces it to plain fields, then to the summary that
// feeLookup hands out. getFee walks the reply from the outside in and returns at the first level
// it cannot use, keeping what it has filled so far, so a caller may get an empty or a partial
// result. Missing blocks are logged through this helper, while most members of the wrong kind end
// or skip a step silently.
void logChanged(const char* detail)
{
    ZyrLogMessage(ZYR_LOG_WARNING, "ZyrFeeResponse")
        << "[getFee] The output of the node has changed or some kind of error has occurred. (" << detail << ")";
}

}  // namespace

NetworkSpace::FeeInfoStruct ZyrFeeResponse::getFee(const std::map<std::string, std::string>& params)
{
    NetworkSpace::FeeInfoStruct fee;
    const ZyrJsonValue result = getJsonResultDoc(requestToNode(params), "get fee").first;
    if (result.isNull()) {
        logChanged("the result block was not found");
        return fee;
    }
    if (!result.isArray()) {
        logChanged("The block is no longer an array");
        return fee;
    }
    const ZyrJsonArray list = result.toArray();
    if (list.isEmpty()) {
        logChanged("the array is empty");
        return fee;
    }
    if (!list.at(0).isObject())
        return fee;
    // Only the first element is read; further ones are ignored.
    const ZyrJsonObject first = list.at(0).toObject();
    if (!first.contains("fees")) {
        logChanged("the fees block is missing");
        return fee;
    }
    if (!first.value("fees").isObject())
        return fee;
    const ZyrJsonObject fees = first.value("fees").toObject();
    if (!fees.contains("network")) {
        logChanged("the network block is missing");
        return fee;
    }
    if (!fees.value("network").isObject())
        return fee;
    const ZyrJsonObject network = fees.value("network").toObject();
    static const char* const kNetworkKeys[][2] = {{"addr", "the network addr block is missing"},
                                                  {"balance", "the network balance block is missing"},
                                                  {"coins", "the network coins block is missing"},
                                                  {"ticker", "the network ticker block is missing"}};
    // All four keys are checked before any is copied, so a reply lacking just "ticker" leaves the
    // address, balance and coins empty too.
    for (const auto& key : kNetworkKeys)
        if (!network.contains(key[0])) {
            logChanged(key[1]);
            return fee;
        }
    fee.netFeeCoins = network.value("coins").toString();
    fee.netFeeMivanto = network.value("balance").toString();
    fee.netFeeTicker = network.value("ticker").toString();
    fee.netFeeAddr = network.value("addr").toString();

    // From here on an early return still carries the network fee filled in above.
    if (!fees.contains("validators")) {
        logChanged("the validators block is missing");
        return fee;
    }
    if (!fees.value("validators").isObject())
        return fee;
    const ZyrJsonObject validators = fees.value("validators").toObject();
    static const char* const kStatistics[][2] = {{"average", "the validators average block is missing"},
                                                 {"max", "the validators max block is missing"},
                                                 {"median", "the validators median block is missing"},
                                                 {"min", "the validators min block is missing"}};
    for (const auto& stat : kStatistics) {
        // A missing statistic ends the whole parse, unlike a malformed one, which is only skipped.
        // Without "median", for instance, "average" and "max" are kept, but "min" and the token
        // are never read.
        if (!validators.contains(stat[0])) {
            logChanged(stat[1]);
            return fee;
        }
        const ZyrJsonValue item = validators.value(stat[0]);
        if (!item.isObject())
            continue;
        const ZyrJsonObject object = item.toObject();
        if (!object.contains("balance")) {
            logChanged("the validators balance block is missing");
            continue;
        }
        if (!object.contains("coin")) {
            logChanged("the validators coin block is missing");
            continue;
        }
        // The map entry is created only after both members were found, so a statistic that was
        // skipped has no entry at all, which feeLookup relies on for the median.
        NetworkSpace::ValidatorItem& stored = fee.validatorFees[stat[0]];
        stored.feeCoins = object.value("coin").toString();
        stored.feeMivanto = object.value("balance").toString();
    }
    if (!validators.contains("token")) {
        logChanged("the validators token block is missing");
        return fee;
    }
    fee.validatorFeeToken = validators.value("token").toString();
    return fee;
}

ZyrFeeLookup ZyrFeeResponse::feeLookup()
{
    // Captures nothing and builds a new request for each call, so the returned function can be
    // kept and called later; every call asks the node again.
    return [](const std::map<std::string, std::string>& params, ZyrFeeSummary& out) {
        const NetworkSpace::FeeInfoStruct fee = ZyrFeeResponse().getFee(params);
        // Refused only when address and ticker are both empty, and then `out` is left untouched. A
        // reply with a filled network block but no validators still succeeds, with the token and
        // the median balance empty.
        if (fee.netFeeAddr.empty() && fee.netFeeTicker.empty())
            return false;
        out.netFeeBalance = fee.netFeeMivanto;
        out.netFeeAddress = fee.netFeeAddr;
        out.tokenNative = fee.validatorFeeToken;
        const auto median = fee.validatorFees.find("median");
        out.medianValidatorBalance = median != fee.validatorFees.end() ? median->second.feeMivanto : std::string();
        return true;
    };
}
