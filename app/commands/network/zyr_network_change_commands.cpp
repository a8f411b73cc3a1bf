// The network id and network state change commands; see zyr_network_change_commands.h.
#include "app/commands/network/zyr_network_change_commands.h"

#include "app/commands/framework/zyr_param_conversions.h"
#include "app/core/zyr_log_message.h"
#include "app/requests/zyr_requests.h"

namespace {

// The parameters as the request map, sent to the operation's own node address.
ZyrRequestParams toOperationNode(const ZyrJsonObject& params, const std::string& nodeUrl)
{
    // The address is assigned after the conversion, so it overwrites a "nodeUrl" that came in with
    // the parameters; assigned earlier, it could be lost.
    ZyrRequestParams map = Zyr::jsonObjectToParamMap(params);
    map["nodeUrl"] = nodeUrl;
    return map;
}

// The first element of a reply's "result" array as an object; empty for any other shape.
ZyrJsonObject firstObject(const ZyrJsonValue& data)
{
    // The null and empty tests come before at(0), so a reply of the wrong shape becomes an empty
    // object and the callers treat it as one with missing fields.
    const ZyrJsonArray* list = data.arrayPtr();
    return list && !list->isEmpty() ? list->at(0).toObject() : ZyrJsonObject();
}

// Every failure of the id command passes through here, so each is logged and has the same shape.
ZyrJsonObject netIdError(const std::string& text)
{
    ZyrLogMessage(ZYR_LOG_DEBUG, "ZyrNetIdCommand") << "Error:" << text;
    ZyrJsonObject answer;
    answer.insert("error", text);
    return answer;
}

}  // namespace

ZyrJsonValue ZyrNetIdCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrNetworkIdRequest request(operationContext());
    const auto [data, error] = ZyrRequestBase::getJsonResultDoc(
        request.requestToNode(toOperationNode(params, operationContext().nodeUrl)), "net get id");
    // The request's own error is answered before the reply is looked at; otherwise a failed
    // request would be reported as a missing id.
    if (!error.empty())
        return netIdError(error);
    const ZyrJsonObject reply = firstObject(data);
    const std::string id = reply.value("id").toString();
    const std::string network = reply.value("network").toString();
    // The id is tested before the network, so a reply lacking both, such as [{}], is reported as
    // lacking the id.
    if (id.empty())
        return netIdError("The answer may have changed. The id was not found.");
    if (network.empty())
        return netIdError("The answer may have changed. The network was not found.");
    ZyrJsonObject result;
    result.insert("network", network);
    result.insert("id", id);
    ZyrJsonObject answer;
    answer.insert("result", std::move(result));
    return answer;
}

ZyrJsonValue ZyrNetworkGoToCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrNetGoRequest request(operationContext());
    const auto [data, error] = ZyrRequestBase::getJsonResultDoc(
        request.requestToNode(toOperationNode(params, operationContext().nodeUrl)), "net go");
    (void)error;  // every failure answers the same null result
    // Success is judged by the three fields alone. A reply [{"net": "alpha", "current":
    // "NET_STATE_OFFLINE", "to": "NET_STATE_ONLINE"}] gives name "alpha" with both state texts
    // exactly as the node sent them; without "to" it gives the null result.
    const ZyrJsonObject reply = firstObject(data);
    const std::string name = reply.value("net").toString();
    const std::string state = reply.value("current").toString();
    const std::string target = reply.value("to").toString();
    ZyrJsonObject answer;
    // The "result" key is present on failure too, holding JSON null, so a caller tests its value
    // and not whether the key exists.
    if (name.empty() || state.empty() || target.empty()) {
        answer.insert("result", ZyrJsonValue());
        return answer;
    }
    ZyrJsonObject result;
    result.insert("name", name);
    result.insert("state", state);
    result.insert("targetState", target);
    answer.insert("result", std::move(result));
    return answer;
}
