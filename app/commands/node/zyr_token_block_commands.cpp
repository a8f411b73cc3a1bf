// Token list, block count and signed-block commands; see zyr_token_block_commands.h.
#include "app/commands/node/zyr_token_block_commands.h"

#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/node/zyr_node_command_util.h"
#include "app/commands/node/zyr_node_text_readers.h"
#include "app/requests/list_tokens_response.h"
#include "app/requests/zyr_network_responses.h"

#include <vector>

using ZyrNodeCommandUtil::operationNodeParams;
using ZyrNodeCommandUtil::single;

namespace {

// Builds the JSON form of one token, the element type of "tokens" in the list answer. All members
// are inserted unconditionally, so a token without signatures has an empty "signatures" array and
// "tsd" is present for every token.
ZyrJsonObject tokenObject(const LedgerSpace::TokensData& token)
{
    ZyrJsonArray signatures;
    for (const LedgerSpace::StatusToken& key : token.signatures) {
        ZyrJsonObject s;
        s.insert("sign_key", key.pkeyHash);
        s.insert("sign_type", key.pkeyType);
        s.insert("sign_size", key.pkeySize);
        signatures.append(std::move(s));
    }
    ZyrJsonObject tsd;
    tsd.insert("tsd_ticker_from", token.tickerTokenFrom);
    tsd.insert("tsd_rate", token.emissionRate);

    ZyrJsonObject o;
    o.insert("name", token.tokenName);
    o.insert("type", token.type);
    o.insert("flags", token.flags);
    o.insert("current_supply", token.supplyCurrent);
    o.insert("total_supply", token.supplyTotal);
    o.insert("decimals", token.decimals);
    o.insert("auth_signs", token.authSignsValid);
    o.insert("total_emissions", token.totalEmissions);
    o.insert("tsd", std::move(tsd));
    o.insert("signatures", std::move(signatures));
    return o;
}

// The first member whose name holds `marker`, in name order; false when there is none.
bool firstCount(const ZyrJsonObject& object, const char* marker, long long& count)
{
    // The marker may stand anywhere in the name, so "has blocks" matches a member called "main has
    // blocks". A match returns true even if its value falls back to 0, so the result says that the
    // member exists, not that it holds a usable number. Without a match `count` is left untouched,
    // which is why callers set it to 0 first.
    for (const auto& [name, value] : object.members()) {
        if (name.find(marker) != std::string::npos) {
            count = value.toInt64(0);
            return true;
        }
    }
    return false;
}

// The "result" of a block request sent with the caller's parameters to the operation's node
// only: a caller's "nodeUrl" never chooses the node.
template <typename Request>
ZyrJsonValue blockResult(const ZyrAbstractCommand& command, const ZyrJsonObject& params, const char* label)
{
    // The command's operation context supplies both the request's context and the node URL, so the
    // two belong to the same operation. The label is handed on to the JSON reader together with
    // the reply.
    Request request(command.operationContext());
    const ZyrRequestParams map = operationNodeParams(params, command.operationContext().nodeUrl);
    return ZyrRequestBase::getJsonResultDoc(request.requestToNode(map), label).first;
}

}  // namespace

ZyrJsonValue ZyrGetListTokensCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    // Both the network list and the token lists come from one node: the operation's, else
    // the caller's "nodeUrl".
    const ZyrRequestParams map = Zyr::jsonObjectToParamMap(params);
    const std::vector<std::string> networks = ZyrListNetworksResponse(operationContext()).getListNetworks(map);

    ZyrJsonArray result;
    for (const std::string& network : networks) {
        // "network" is overwritten in a copy, so one network's name does not leak into the shared
        // map, while "nodeUrl" and the other parameters stay the same for each token request.
        ZyrRequestParams perNetwork = map;
        perNetwork["network"] = network;
        ZyrJsonArray tokens;
        for (const auto& entry : ZyrListTokensResponse(operationContext()).getListTokens(perNetwork))
            tokens.append(tokenObject(entry.second));
        // The item is appended whether or not tokens were found, so the answer has exactly one
        // item per listed network, in the order of the network list.
        ZyrJsonObject item;
        item.insert("network", network);
        item.insert("tokens", std::move(tokens));
        result.append(std::move(item));
    }
    return single("result", std::move(result));
}

ZyrJsonValue ZyrBlockCountCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const ZyrJsonValue data = blockResult<ZyrBlockCountInfoRequest>(*this, params, "block count");
    // The checks run from the outside in: null, not an array, empty, error reported by the node,
    // then the shape of the first element. Each step relies on the ones before it; list.at(0)
    // below needs the empty check.
    if (data.isNull())
        return single("error", "Error: result is null");
    if (!data.isArray())
        return single("error", "Error: result is not an array");
    const ZyrJsonArray list = data.toArray();
    if (list.isEmpty())
        return single("error", "Error: result array is empty");
    // The node's own message is looked for before the first element is judged, so the caller sees
    // that message and not a general remark about the shape.
    const std::string nodeError = ZyrNodeTextReaders::resultErrorText(data);
    if (!nodeError.empty())
        return single("error", nodeError);
    if (!list.at(0).isObject())
        return single("error", "Error: first element is not an object");

    const ZyrJsonObject first = list.at(0).toObject();
    const std::string network = params.value("network").toString(std::string());
    long long count = 0;
    // Without a matching member the node's first object is passed on whole, with "networkName"
    // added. This still arrives under "result", not "error", so a caller must check for
    // "blocksCount" before using it.
    if (!firstCount(first, "has blocks", count)) {
        ZyrJsonObject unknown = first;
        unknown.insert("networkName", network);
        return single("result", std::move(unknown));
    }
    ZyrJsonObject answer;
    // The name is the one the caller asked for, not one read from the reply.
    answer.insert("networkName", network);
    answer.insert("blocksCount", count);
    return single("result", std::move(answer));
}

ZyrJsonValue ZyrBlockListSignedCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const ZyrJsonValue data = blockResult<ZyrBlockListSignedInfoRequest>(*this, params, "block list signed");
    if (data.isNull())
        return single("error", "Error: result is null");
    if (!data.isArray())
        return single("error", "Error: result is not an array");
    // This must come before the size check: a reply with a single element holding "errors" would
    // otherwise be answered with "must have at least 2 elements" and the node's message would be
    // lost.
    const std::string nodeError = ZyrNodeTextReaders::resultErrorText(data);
    if (!nodeError.empty())
        return single("error", nodeError);
    const ZyrJsonArray list = data.toArray();
    // Two elements are needed because element 0 is read as the list of blocks and element 1 as the
    // object holding the total.
    if (list.size() < 2)
        return single("error", "Error: result array must have at least 2 elements");

    ZyrJsonArray blocks;
    const ZyrJsonArray entries = list.at(0).toArray();
    for (const ZyrJsonValue& element : entries.elements()) {
        if (!element.isObject())
            continue;
        const ZyrJsonObject block = element.toObject();
        // An object with a "limit" member is not taken as a block, even if it has block members
        // too.
        if (block.contains("limit"))
            continue;
        // Only members the node sent are copied, so a missing "block_number" stays missing and
        // does not turn into 0. An object with none of the three still adds an empty entry.
        ZyrJsonObject entry;
        if (block.contains("block_number"))
            entry.insert("block_number", block.value("block_number").toInt64(0));
        if (block.contains("hash"))
            entry.insert("hash", block.value("hash").toString(std::string()));
        if (block.contains("ts_create"))
            entry.insert("ts_create", block.value("ts_create").toString(std::string()));
        blocks.append(std::move(entry));
    }
    // The total comes from the node's "have blocks" member, not from the length of `blocks`, so
    // the two may differ. It stays 0 when element 1 is no object or has no such member; that is
    // not reported as an error.
    long long total = 0;
    if (list.at(1).isObject())
        firstCount(list.at(1).toObject(), "have blocks", total);

    ZyrJsonObject answer;
    answer.insert("blockList", std::move(blocks));
    answer.insert("totalBlocks", total);
    answer.insert("networkName", params.value("network").toString(std::string()));
    // The answer's member name is "pKey hash", with a blank, while the parameter is "pkey_hash".
    // Callers read the answer by this exact spelling.
    answer.insert("pKey hash", params.value("pkey_hash").toString(std::string()));
    return single("result", std::move(answer));
}
