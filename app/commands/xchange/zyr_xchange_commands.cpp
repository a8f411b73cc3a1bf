// The exchange-service commands; see zyr_xchange_commands.h.
#include "app/commands/xchange/zyr_xchange_commands.h"

#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/xchange/zyr_xchange_readers.h"
#include "app/json/json_document.h"
#include "app/requests/node_info_responses.h"
#include "app/requests/zyr_network_responses.h"
#include "app/requests/zyr_requests.h"

#include <vector>

namespace {

// The commands below treat an empty text as a parameter that was not given.
std::string text(const ZyrJsonObject& params, const char* key)
{
    return params.value(key).toString();
}

// The node's own network list, asked at the context's node.
std::vector<std::string> nodeNetworks(const ZyrJsonObject& params, const std::string& nodeUrl)
{
    // The caller's object is const, so the node URL goes into a copy; the other parameters are
    // passed on with it.
    ZyrJsonObject copy = params;
    copy.insert("nodeUrl", nodeUrl);
    ZyrListNetworksResponse networks;
    return networks.getListNetworks(Zyr::jsonObjectToParamMap(copy));
}

// Adds to what `out` already holds and drops no duplicates, so a network named twice is asked
// twice.
void appendTexts(const ZyrJsonValue& list, std::vector<std::string>& out)
{
    const ZyrJsonArray items = list.toArray();
    for (const ZyrJsonValue& element : items.elements())
        out.push_back(element.toString());
}

// The "result" member of a request's reply.
ZyrJsonValue resultOf(ZyrRequestBase& request, const ZyrRequestParams& map, const char* label)
{
    // The second half of the returned pair is dropped: the readers judge a reply by the kind of
    // this value alone.
    return ZyrRequestBase::getJsonResultDoc(request.requestToNode(map), label).first;
}

// Takes the value by value so that a caller can move a finished object or array in without a copy.
ZyrJsonObject resultObject(ZyrJsonValue value)
{
    ZyrJsonObject out;
    out.insert("result", std::move(value));
    return out;
}

}  // namespace

// Asks each network in turn and gathers the replies in one object keyed by network name. A network
// whose reply can't be read has no key there, and the others are still answered.
ZyrJsonValue ZyrGetXchangeOrdersList::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string network = text(params, "network");
    const std::string& nodeUrl = operationContext().nodeUrl;
    const std::string address = text(params, "wallet_address");
    const std::string status = text(params, "status");

    std::vector<std::string> networks;
    // Here the two parameters add up: a network_list of A and B with network C asks A, B and C in
    // that order. ZyrGetXchangeTokenPair instead lets network win over the list.
    if (params.contains("network_list")) {
        appendTexts(params.value("network_list"), networks);
        if (!network.empty())
            networks.push_back(network);
    } else if (!network.empty()) {
        networks.push_back(network);
    }
    // Reached with an absent network_list and also with one that has no elements, so the node's
    // own networks are asked rather than none.
    if (networks.empty() && network.empty())
        networks = nodeNetworks(params, nodeUrl);

    ZyrJsonObject result;
    for (const std::string& name : networks) {
        ZyrRequestParams map{{"network", name}, {"nodeUrl", nodeUrl}};
        // The two filters are sent only when they have a value, so the node gets no key with an
        // empty text for them.
        if (!address.empty())
            map["wallet_address"] = address;
        if (!status.empty())
            map["status"] = status;
        ZyrXchangeOrdersRequest request(operationContext());
        ZyrXchangeReaders::readOrders(resultOf(request, map, "ZyrGetXchangeOrdersList get orders"), name, result);
    }
    return resultObject(std::move(result));
}

// The first source that applies decides: network, then network_list, then the node's own list. A
// network_list that is present but has no elements asks nothing and gives an empty array.
ZyrJsonValue ZyrGetXchangeTokenPair::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string& nodeUrl = operationContext().nodeUrl;
    const std::string network = text(params, "network");
    std::vector<std::string> networks;
    if (!network.empty())
        networks.push_back(network);
    else if (params.contains("network_list"))
        appendTexts(params.value("network_list"), networks);
    else
        networks = nodeNetworks(params, nodeUrl);

    // One flat array for all networks; readPairs writes the network into each item, so the pairs
    // can still be told apart.
    ZyrJsonArray pairs;
    for (const std::string& name : networks) {
        ZyrXchangeTokenPairListRequest request(operationContext());
        ZyrXchangeReaders::readPairs(
            resultOf(request, {{"network", name}, {"nodeUrl", nodeUrl}}, "ZyrGetXchangeTokenPair get pair list"), name,
            pairs);
    }
    return resultObject(std::move(pairs));
}

// Asks for the average rate in both directions and answers with the one that has the later time,
// always expressed as tokenFrom to tokenTo.
ZyrJsonValue ZyrGetXchangeTokenPriceAverage::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string network = text(params, "network");
    const std::string tokenFrom = text(params, "tokenFrom");
    const std::string tokenTo = text(params, "tokenTo");
    const ZyrRequestParams direct = Zyr::jsonObjectToParamMap(params);
    // Starts from the full direct map, so the two queries differ in nothing but the swapped
    // tokens.
    ZyrRequestParams reverse = direct;
    reverse["tokenFrom"] = tokenTo;
    reverse["tokenTo"] = tokenFrom;

    // The readers go to the context's node; a caller's "nodeUrl" counts only without one.
    const XchangeAverageInfo there = ZyrXchangeAverageResponse(operationContext()).getXchangeAverage(direct);
    const XchangeAverageInfo back = ZyrXchangeAverageResponse(operationContext()).getXchangeAverage(reverse);

    ZyrJsonObject answer;
    answer.insert("tokenFrom", tokenFrom);
    answer.insert("tokenTo", tokenTo);
    answer.insert("network", network);
    // With a direct rate of time 100 and a reverse rate "0.5" of time 200, the reverse one is used
    // and inverted to 2. Equal times also take the reverse branch, where an empty or zero rate
    // comes out as "0.0".
    if (there.lastRateTime > back.lastRateTime) {
        answer.insert("rate", there.lastRate);
        answer.insert("time", std::to_string(there.lastRateTime));
    } else {
        answer.insert("rate", ZyrXchangeReaders::invertRate(back.lastRate, "ZyrGetXchangeTokenPriceAverage"));
        answer.insert("time", std::to_string(back.lastRateTime));
    }
    return resultObject(std::move(answer));
}

// Makes one query per direction and joins the points in one array. They are not sorted by time:
// the direct query's points come first, then those of the reverse query.
ZyrJsonValue ZyrGetXchangeTokenPriceHistory::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string network = text(params, "network");
    const std::string tokenFrom = text(params, "tokenFrom");
    const std::string tokenTo = text(params, "tokenTo");
    const std::string& nodeUrl = operationContext().nodeUrl;

    ZyrJsonArray history;
    for (const bool reverse : {false, true}) {
        ZyrXchangeTokenPairHistoryRequest request(operationContext());
        const ZyrRequestParams map{{"network", network},
                                   {"nodeUrl", nodeUrl},
                                   {"tokenFrom", reverse ? tokenTo : tokenFrom},
                                   {"tokenTo", reverse ? tokenFrom : tokenTo}};
        // The same flag that swapped the tokens tells the reader to invert, so a reverse rate of
        // 0.5 is stored as 2 and the whole history speaks of tokenFrom to tokenTo.
        ZyrXchangeReaders::readRateHistory(resultOf(request, map, "ZyrGetXchangeTokenPriceHistory get pair list"),
                                           reverse, history);
    }
    ZyrJsonObject answer;
    answer.insert("history", std::move(history));
    answer.insert("tokenFrom", tokenFrom);
    answer.insert("tokenTo", tokenTo);
    answer.insert("network", network);
    return resultObject(std::move(answer));
}

// The addresses object maps a network's name to the wallet's address there, and each key makes one
// query. The hashes of all networks go into one list, and its items do not say which network they
// came from.
ZyrJsonValue ZyrGetXchangeTxList::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string& nodeUrl = operationContext().nodeUrl;
    const ZyrJsonObject addresses = params.value("walletAddreses").toObject();
    ZyrJsonArray orders;
    for (const std::string& network : addresses.keys()) {
        ZyrXchangeTxListRequest request(operationContext());
        const ZyrRequestParams map{
            {"wallet_address", addresses.value(network).toString()}, {"network", network}, {"nodeUrl", nodeUrl}};
        ZyrXchangeReaders::readTxList(resultOf(request, map, "ZyrGetXchangeTxList get list"), orders);
    }
    ZyrJsonObject answer;
    answer.insert("walletName", text(params, "wallet"));
    answer.insert("orderList", std::move(orders));
    return resultObject(std::move(answer));
}

// Sends one removal request and builds the answer the queue reads. Unlike the queries it does not
// end in resultObject, because "error", "errorCode" and the queue keys must stand beside "result",
// not inside it.
ZyrJsonValue ZyrXchangeOrderRemoveTempCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    // All five keys are sent even when a parameter was not given; its text is then empty.
    const ZyrRequestParams map{{"network", text(params, "network")},
                               {"wallet", text(params, "wallet")},
                               {"tx_hash", text(params, "tx_hash")},
                               {"fee", text(params, "fee")},
                               {"nodeUrl", operationContext().nodeUrl}};
    ZyrXchangeOrederRemoveRequest request(operationContext());
    // The reply is kept whole because it is read twice: for its "result" member and for the node's
    // errors.
    const Zyr::ZyrJsonResult reply = request.requestToNode(map);
    const ZyrJsonObject root = reply.value().toObject();

    ZyrJsonObject answer;
    answer.insert("result", ZyrRequestBase::getJsonResultDoc(reply, "ZyrXchangeOrderRemoveTempCommand").first);
    // A refused request, an unreachable node or a node error must not look like a removal:
    // the queue reads "error" first.
    const NodeErrorInfo errors = collectNodeErrors(root);
    if (errors.hasErrors) {
        // Only the first error's code is passed on. When the error list is empty an empty object
        // takes its place, so the code becomes -1, as it does for an entry without "code".
        const ZyrJsonObject firstError = errors.errors.isEmpty() ? ZyrJsonObject() : errors.errors.at(0).toObject();
        answer.insert("error", errors.errorMessage.empty() ? std::string("The node reported an error without a message.")
                                                           : errors.errorMessage);
        answer.insert("errorCode", firstError.contains("code") ? firstError.value("code") : ZyrJsonValue(-1));
    }
    // The context's own value goes before the caller's parameter, here and for the address below;
    // a key that is empty in both places is left out of the answer.
    const std::string queueHash =
        operationContext().queueHash.empty() ? text(params, "queueHash") : operationContext().queueHash;
    const std::string address =
        operationContext().walletAddress.empty() ? text(params, "wallet_address") : operationContext().walletAddress;
    if (!queueHash.empty())
        answer.insert("queueHash", queueHash);
    if (!address.empty())
        answer.insert("wallet_address", address);
    return answer;
}
