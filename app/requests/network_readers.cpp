// Network status and fee readers; see network_readers.h.
#include "app/requests/network_readers.h"

#include "app/core/zyr_log_message.h"

#include <cmath>
#include <cstdlib>

namespace {
const char* const kStatusTag = "ZyrNetworkStatusResponse";

// Reports a missing member as a warning and leaves the decision to the caller: readNetworkStatus
// skips that one field, which stays empty, and goes on with the rest.
bool checkContains(const ZyrJsonObject& object, const std::string& key)
{
    if (object.contains(key))
        return true;
    ZyrLogMessage(ZYR_LOG_WARNING, kStatusTag)
        << "There are problems in the output. The parameter with the key '" << key
        << "' was not found in the response.";
    return false;
}

// The synchronisation percent of one chain of the "processed" block, 0 when unusable.
double getChainPercent(const ZyrJsonObject& processed, const std::string& chainName)
{
    // The value is unpacked before its type is known; the test below then rejects a chain that is
    // not an object or has no status text.
    const ZyrJsonValue chainValue = processed.value(chainName);
    const ZyrJsonObject chain = chainValue.toObject();
    const std::string status = chain.value("status").toString();
    if (!chainValue.isObject() || status.empty()) {
        ZyrLogMessage(ZYR_LOG_DEBUG, kStatusTag) << "No have key of chain with name: " << chainName;
        return 0;
    }
    // These two states settle the percent by themselves, so "percent" is not read for them even
    // when present. Any other status, such as one for a running synchronisation, needs the number.
    if (status == "synced")
        return 100;
    if (status == "not synced")
        return 0;
    if (!chain.contains("percent")) {
        ZyrLogMessage(ZYR_LOG_DEBUG, kStatusTag) << "No have key 'percent' in the chain: " << chainName;
        return 0;
    }
    // The node writes "87.5 %": drop the trailing blanks and percent signs, then the
    // leading blanks and tabs.
    std::string text = chain.value("percent").toString();
    while (!text.empty() && (text.back() == ' ' || text.back() == '%'))
        text.pop_back();
    const size_t start = text.find_first_not_of(" \t");
    // No match means that the text is empty or holds only tabs. The empty one returns 0 just
    // below; the tabs reach strtod, which reads no number and gives 0 as well.
    if (start != std::string::npos)
        text.erase(0, start);
    if (text.empty())
        return 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use. "87.5x" is therefore logged but still
    // returns 87.5, while a text that does not begin with a number returns 0.
    if (end != text.c_str() + text.size())
        ZyrLogMessage(ZYR_LOG_DEBUG, kStatusTag) << "Value of 'percent' is not a number: " << text;
    return value;
}

// Logs each reason but stores only the first: `error` is written while it is still empty, so a
// reply error put there earlier by readFee is kept. With a null `error` the reason goes to the log
// alone.
void logChanged(const char* detail, std::string* error)
{
    ZyrLogMessage(ZYR_LOG_WARNING, "ZyrFeeResponse")
        << "[getFee] The output of the node has changed or some kind of error has occurred. (" << detail << ")";
    if (error && error->empty())
        *error = std::string("The node's fee reply cannot be read: ") + detail;
}

}  // namespace

namespace NetworkSpace {

NetworkStatus readNetworkStatus(const ZyrJsonValue& result, const std::string& replyError, std::string* error)
{
    NetworkStatus record;

    // Three levels are unpacked at once and judged together afterwards: the result must be an
    // array, its first element an object and "status" in it an object. Further elements of the
    // array are ignored.
    const ZyrJsonValue first = result.toArray().at(0);
    const ZyrJsonValue statusValue = first.toObject().value("status");
    if (!result.isArray() || !first.isObject() || !statusValue.isObject()) {
        // The prefix is written even when `replyError` is empty, so a caller that tests for an
        // empty text still sees the failure.
        if (error)
            *error = "Error. " + replyError;
        return record;
    }
    const ZyrJsonObject status = statusValue.toObject();
    if (checkContains(status, "net"))
        record.networkName = status.value("net").toString();
    if (checkContains(status, "current_addr"))
        record.nodeAddress = status.value("current_addr").toString();
    if (checkContains(status, "links")) {
        const ZyrJsonValue links = status.value("links");
        // A "links" value that is not an object leaves both counts empty, which differs from a
        // reported count of zero, stored as "0".
        if (links.isObject()) {
            const ZyrJsonObject l = links.toObject();
            if (checkContains(l, "active"))
                record.activeLinks = std::to_string(l.value("active").toInt(0));
            if (checkContains(l, "required"))
                record.requiredLinks = std::to_string(l.value("required").toInt(0));
        }
    }
    if (checkContains(status, "states")) {
        const ZyrJsonValue states = status.value("states");
        if (states.isObject()) {
            const ZyrJsonObject s = states.toObject();
            if (checkContains(s, "current"))
                record.currentState = s.value("current").toString();
            if (checkContains(s, "target"))
                record.targetState = s.value("target").toString();
        }
    }
    // A status without "processed" leaves syncPercent empty. Once the block is there the percent
    // always gets a number, "0" if the block or its chains cannot be used, so callers can tell
    // "not reported" from "no progress".
    if (checkContains(status, "processed")) {
        const ZyrJsonValue processedValue = status.value("processed");
        if (!processedValue.isObject()) {
            record.syncPercent = "0";
        } else {
            const ZyrJsonObject processed = processedValue.toObject();
            if (checkContains(processed, "main") && checkContains(processed, "zerochain")) {
                // Both chains weigh the same. With "main" synced and "zerochain" at "87.5 %" this
                // is 50 + 43.75 = 93.75, which is stored as "94". A chain that cannot be read
                // counts as 0 and pulls the mean down: a synced partner then gives "50".
                const double percent =
                    0.5 * getChainPercent(processed, "main") + 0.5 * getChainPercent(processed, "zerochain");
                // A node's percent lies in 0 .. 100; a text such as "inf" must not reach llround.
                const bool usable = std::isfinite(percent) && std::fabs(percent) < 1e15;
                record.syncPercent = std::to_string(usable ? std::llround(percent) : 0LL);
            } else {
                ZyrLogMessage(ZYR_LOG_DEBUG, kStatusTag) << "No have keys with name of chains";
                record.syncPercent = "0";
            }
        }
    }
    // Only these four texts are required. The record is returned as far as it was filled, together
    // with the error; missing links or a missing percent do not count as a failure here.
    if (record.networkName.empty() || record.nodeAddress.empty() || record.currentState.empty() ||
        record.targetState.empty()) {
        if (error)
            *error = "There are problems in the output";
        ZyrLogMessage(ZYR_LOG_WARNING, kStatusTag) << "There are problems in the output";
    }
    return record;
}

FeeInfoStruct readFee(const ZyrJsonValue& result, const std::string& replyError, std::string* error)
{
    // Every return below hands back this record as filled so far, so a later failure does not undo
    // fields already read.
    FeeInfoStruct fee;
    // The request's or the node's own text says more than any shape check below.
    if (error && !replyError.empty())
        *error = replyError;
    // Tested apart from the array check because null would fail that one too and be logged with
    // the wrong reason.
    if (result.isNull()) {
        logChanged("the result block was not found", error);
        return fee;
    }
    if (!result.isArray()) {
        logChanged("The block is no longer an array", error);
        return fee;
    }
    const ZyrJsonArray list = result.toArray();
    if (list.isEmpty()) {
        logChanged("the array is empty", error);
        return fee;
    }
    // A member of the wrong type ends the reading without a reason of its own, unlike a missing
    // one; `error` then holds the reply error, if there was one. The same goes for "fees",
    // "network" and "validators" below.
    if (!list.at(0).isObject())
        return fee;
    const ZyrJsonObject first = list.at(0).toObject();
    if (!first.contains("fees")) {
        logChanged("the fees block is missing", error);
        return fee;
    }
    if (!first.value("fees").isObject())
        return fee;
    const ZyrJsonObject fees = first.value("fees").toObject();
    if (!fees.contains("network")) {
        logChanged("the network block is missing", error);
        return fee;
    }
    if (!fees.value("network").isObject())
        return fee;
    const ZyrJsonObject network = fees.value("network").toObject();
    // Each row pairs a key with the reason given when it is absent. The order of the rows decides
    // which reason is reported: with "balance" and "ticker" both missing, it is the one for
    // "balance".
    static const char* const kNetworkKeys[][2] = {{"addr", "the network addr block is missing"},
                                                  {"balance", "the network balance block is missing"},
                                                  {"coins", "the network coins block is missing"},
                                                  {"ticker", "the network ticker block is missing"}};
    // All four keys are checked before the first field is written, so the network part of the
    // record is either taken whole from the reply or left at its defaults.
    for (const auto& key : kNetworkKeys)
        if (!network.contains(key[0])) {
            logChanged(key[1], error);
            return fee;
        }
    fee.netFeeCoins = network.value("coins").toString();
    fee.netFeeMivanto = network.value("balance").toString();
    fee.netFeeTicker = network.value("ticker").toString();
    fee.netFeeAddr = network.value("addr").toString();

    // From here on the network fee is complete; whatever is wrong with the validators leaves it in
    // place.
    if (!fees.contains("validators")) {
        logChanged("the validators block is missing", error);
        return fee;
    }
    if (!fees.value("validators").isObject())
        return fee;
    const ZyrJsonObject validators = fees.value("validators").toObject();
    static const char* const kStatistics[][2] = {{"average", "the validators average block is missing"},
                                                 {"max", "the validators max block is missing"},
                                                 {"median", "the validators median block is missing"},
                                                 {"min", "the validators min block is missing"}};
    // A statistic that is absent ends the reading, while one that is present but unusable is only
    // skipped. Without "median", for instance, "average" and "max" stay in the record, but "min"
    // and the token are not read.
    for (const auto& stat : kStatistics) {
        if (!validators.contains(stat[0])) {
            logChanged(stat[1], error);
            return fee;
        }
        const ZyrJsonValue item = validators.value(stat[0]);
        if (!item.isObject())
            continue;
        const ZyrJsonObject object = item.toObject();
        if (!object.contains("balance")) {
            logChanged("the validators balance block is missing", error);
            continue;
        }
        if (!object.contains("coin")) {
            logChanged("the validators coin block is missing", error);
            continue;
        }
        // The map entry is created only after both amounts were found, so a key in validatorFees
        // means that its statistic was in the reply. The key here is "coin", while the network
        // block uses "coins".
        ValidatorItem& stored = fee.validatorFees[stat[0]];
        stored.feeCoins = object.value("coin").toString();
        stored.feeMivanto = object.value("balance").toString();
    }
    // Read last, so a missing token costs none of the statistics.
    if (!validators.contains("token")) {
        logChanged("the validators token block is missing", error);
        return fee;
    }
    fee.validatorFeeToken = validators.value("token").toString();
    return fee;
}

}  // namespace NetworkSpace
