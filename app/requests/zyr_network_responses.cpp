// Network list and network status replies; see zyr_network_responses.h.
#include "app/requests/zyr_network_responses.h"

#include "app/core/zyr_log_message.h"

#include <cmath>
#include <cstdlib>

namespace {
const char* const kStatusTag = "ZyrNetworkStatusResponse";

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
    const ZyrJsonValue chainValue = processed.value(chainName);
    const ZyrJsonObject chain = chainValue.toObject();
    const std::string status = chain.value("status").toString();
    if (!chainValue.isObject() || status.empty()) {
        ZyrLogMessage(ZYR_LOG_DEBUG, kStatusTag) << "No have key of chain with name: " << chainName;
        return 0;
    }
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
    if (start != std::string::npos)
        text.erase(0, start);
    if (text.empty())
        return 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size())
        ZyrLogMessage(ZYR_LOG_DEBUG, kStatusTag) << "Value of 'percent' is not a number: " << text;
    return value;
}
}  // namespace

std::vector<std::string> ZyrListNetworksResponse::getListNetworks(const ZyrRequestParams& params)
{
    std::vector<std::string> names;
    const Zyr::ZyrJsonResult reply = requestToNode(params);
    const auto [result, error] = getJsonResultDoc(reply, "net list");
    if (!error.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, "ZyrListNetworksResponse") << "[ZyrListNetworksResponse] Get net list. Error:"
                                                                  << error;
        return names;
    }
    const ZyrJsonValue first = result.toArray().at(0);
    const ZyrJsonValue networks = first.toObject().value("networks");
    if (!result.isArray() || !first.isObject() || !networks.isArray())
        return names;
    const ZyrJsonArray list = networks.toArray();
    for (int i = 0; i < list.size(); ++i) {
        std::string name = list.at(i).toString();
        if (!name.empty())
            names.push_back(std::move(name));
    }
    return names;
}

NetworkSpace::NetworkStatus ZyrNetworkStatusResponse::getNetworkStatus(const ZyrRequestParams& params,
                                                                        std::string* error)
{
    NetworkSpace::NetworkStatus record;
    const Zyr::ZyrJsonResult reply = requestToNode(params);
    const auto [result, replyError] = getJsonResultDoc(reply, "net get status");

    const ZyrJsonValue first = result.toArray().at(0);
    const ZyrJsonValue statusValue = first.toObject().value("status");
    if (!result.isArray() || !first.isObject() || !statusValue.isObject()) {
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
    if (checkContains(status, "processed")) {
        const ZyrJsonValue processedValue = status.value("processed");
        if (!processedValue.isObject()) {
            record.syncPercent = "0";
        } else {
            const ZyrJsonObject processed = processedValue.toObject();
            if (checkContains(processed, "main") && checkContains(processed, "zerochain")) {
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
    if (record.networkName.empty() || record.nodeAddress.empty() || record.currentState.empty() ||
        record.targetState.empty()) {
        if (error)
            *error = "There are problems in the output";
        ZyrLogMessage(ZYR_LOG_WARNING, kStatusTag) << "There are problems in the output";
    }
    return record;
}
