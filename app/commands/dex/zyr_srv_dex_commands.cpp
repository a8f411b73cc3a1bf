// DEX service queries; see zyr_srv_dex_commands.h.
#include "app/commands/dex/zyr_srv_dex_commands.h"

#include "app/commands/dex/zyr_srv_dex_pairs_reader.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/core/zyr_log_message.h"
#include "app/json/json_document.h"
#include "app/requests/zyr_network_responses.h"
#include "app/requests/zyr_requests.h"

#include <memory>
#include <vector>

namespace {

// The "error" key is present only when there is a text for it, so a caller can test for the key
// itself.
ZyrJsonObject answer(ZyrJsonValue result, const std::string& error)
{
    ZyrJsonObject o;
    o.insert("result", std::move(result));
    if (!error.empty())
        o.insert("error", error);
    return o;
}

}  // namespace

// The checks run from strongest evidence to weakest. A "result" key settles it first: {"result":
// null} counts as an answer and gives an empty string even when unwrapError has text. After that
// the unwrapping error takes precedence over the texts made here.
std::string zyrDexReplyFailure(const Zyr::ZyrJsonResult& reply, const std::string& unwrapError)
{
    const ZyrJsonDocument doc(reply.value());
    if (!doc.isNull() && doc.object().contains("result"))
        return std::string();
    if (!unwrapError.empty())
        return unwrapError;
    // Tested before the JSON check so that a silent node and one that sent unreadable text get
    // different messages.
    if (reply.text.empty())
        return "The node gave no reply";
    if (doc.isNull())
        return "The node's reply is not JSON";
    // A reply such as {"errors": ["x"]} ends as the fixed sentence followed by the errors value
    // written out as JSON.
    const ZyrJsonValue errors = doc.object().value("errors");
    if (!errors.isNull()) {
        const std::string text = ZyrJsonDocument(errors).toJson();
        return "The node's reply has no result: " + text;
    }
    return "The node's reply has no result";
}

ZyrJsonValue ZyrSrvDexQueryCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrRequestParams map = Zyr::jsonObjectToParamMap(params);
    // Set after the conversion, so a "nodeUrl" among the caller's parameters is overwritten and
    // cannot redirect the request.
    map["nodeUrl"] = operationContext().nodeUrl;
    // Declared outside the block because it outlives the request object, which is destroyed as
    // soon as the call returns.
    Zyr::ZyrJsonResult reply;
    {
        const std::unique_ptr<ZyrRequestBase> request(makeRequest());
        reply = request->requestToNode(map);
    }
    auto [data, error] = ZyrRequestBase::getJsonResultDoc(reply, m_label);
    return answer(std::move(data), zyrDexReplyFailure(reply, error));
}

// Defines the two members that the header's macro of the same name declares for each class.
// makeRequest hands over a new object that the caller must own, as executeCommand does with its
// unique_ptr. Label must be a string literal, since the base class keeps only the pointer.
#define ZYR_SRV_DEX_QUERY(Name, Request, Label)                                        \
    Name::Name(const std::string& name) : ZyrSrvDexQueryCommand(name, Label) {}        \
    ZyrRequestBase* Name::makeRequest() const { return new Request(operationContext()); }

ZYR_SRV_DEX_QUERY(ZyrGetSrvDexOrdersCommand, ZyrSrvDexOrdersRequest, "ZyrGetSrvDexOrdersCommand get orders")
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexOrderBookCommand, ZyrSrvDexOrderBookRequest, "ZyrGetSrvDexOrderBookCommand get orderbook")
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexStatusCommand, ZyrSrvDexStatusRequest, "ZyrGetSrvDexStatusCommand get status")
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexMarketRateCommand, ZyrSrvDexMarketRateRequest,
                  "ZyrGetSrvDexMarketRateCommand get market_rate")
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexMarketStatsCommand, ZyrSrvDexMarketStatsRequest,
                  "ZyrGetSrvDexMarketStatsCommand get market stats")
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexTvlCommand, ZyrSrvDexTvlRequest, "ZyrGetSrvDexTvlCommand get tvl")
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexSpreadCommand, ZyrSrvDexSpreadRequest, "ZyrGetSrvDexSpreadCommand get spread")
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexVolumeCommand, ZyrSrvDexVolumeRequest, "ZyrGetSrvDexVolumeCommand get volume")
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexSlippageCommand, ZyrSrvDexSlippageRequest, "ZyrGetSrvDexSlippageCommand get slippage")
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexPurchaseAutoDryRunCommand, ZyrSrvDexPurchaseAutoDryRunRequest,
                  "ZyrGetSrvDexPurchaseAutoDryRunCommand dry-run")
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexHistoryCommand, ZyrSrvDexHistoryRequest, "ZyrGetSrvDexHistoryCommand get history")
ZYR_SRV_DEX_QUERY(ZyrGetSrvDexFindMatchesCommand, ZyrSrvDexFindMatchesRequest, "ZyrGetSrvDexFindMatchesCommand")

#undef ZYR_SRV_DEX_QUERY

ZyrJsonValue ZyrGetSrvDexPairsCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string network = params.value("network").toString(std::string());
    const std::string& nodeUrl = operationContext().nodeUrl;

    // Names from "network_list" come first, then "network"; repeats are not removed. With ["a",
    // "b"] and "a" the nodes are asked for a, b, a.
    std::vector<std::string> names;
    const ZyrJsonValue listed = params.value("network_list");
    if (listed.isArray()) {
        const ZyrJsonArray list = listed.toArray();
        for (int i = 0; i < list.size(); ++i) {
            std::string name = list.at(i).toString(std::string());
            // Empty names are skipped, so a list holding nothing else still leads to the fallback
            // below.
            if (!name.empty())
                names.push_back(std::move(name));
        }
    }
    if (!network.empty())
        names.push_back(network);
    if (names.empty())
        names = ZyrListNetworksResponse(operationContext()).getListNetworks(Zyr::jsonObjectToParamMap(params));

    ZyrJsonObject result;
    std::string errors;
    for (const std::string& name : names) {
        // Only these two parameters are sent; the caller's others reach just the network listing
        // above.
        Zyr::ZyrJsonResult reply = ZyrSrvDexPairsRequest(operationContext()).requestToNode({{"network", name}, {"nodeUrl", nodeUrl}});
        const auto [data, error] = ZyrRequestBase::getJsonResultDoc(reply, "ZyrGetSrvDexPairsCommand get pairs");
        ZyrJsonObject pairs;
        bool warn = false;
        // Three outcomes: pairs stored; false without warn, which leaves the network out of both
        // result and errors; false with warn, which adds an error. None of them stops the loop.
        if (ZyrSrvDexPairs::readPairs(data, pairs, warn)) {
            result.insert(name, std::move(pairs));
            continue;
        }
        if (!warn)
            continue;
        ZyrLogMessage(ZYR_LOG_WARNING, "ZyrGetSrvDexPairsCommand") << "Invalid response format";
        std::string reason = zyrDexReplyFailure(reply, error);
        // Reached for a reply like {"result": []}: the key exists, so zyrDexReplyFailure finds no
        // failure, yet readPairs had nothing to use.
        if (reason.empty())
            reason = "The node's reply holds no pairs";
        // Two failures read as "a: reason; b: reason".
        errors += (errors.empty() ? "" : "; ") + name + ": " + reason;
    }
    return answer(std::move(result), errors);
}
