// Network list and network status replies; see zyr_network_responses.h.
#include "app/requests/zyr_network_responses.h"

#include "app/core/zyr_log_message.h"

// The list comes from result[0].networks: a result of [{"networks": ["a", "", "b"]}] gives "a" and
// "b".
std::vector<std::string> ZyrListNetworksResponse::getListNetworks(const ZyrRequestParams& params)
{
    std::vector<std::string> names;
    const Zyr::ZyrJsonResult reply = requestToNode(params);
    const auto [result, error] = getJsonResultDoc(reply, "net list");
    // A refused request comes back with an error text too, so it ends here like an error from the
    // node. An empty or unparsable reply carries no error text and is left to the shape tests
    // below.
    if (!error.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, "ZyrListNetworksResponse") << "Get net list. Error:"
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

// Unlike the list, nothing is judged or logged here: the result and the reply's error text both go
// to the reader, which fills the caller's error.
NetworkSpace::NetworkStatus ZyrNetworkStatusResponse::getNetworkStatus(const ZyrRequestParams& params,
                                                                        std::string* error)
{
    const Zyr::ZyrJsonResult reply = requestToNode(params);
    const auto [result, replyError] = getJsonResultDoc(reply, "net get status");
    return NetworkSpace::readNetworkStatus(result, replyError, error);
}
