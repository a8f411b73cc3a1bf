// The validator order; see zyr_validator_order_command.h.
#include "app/commands/staking/zyr_validator_order_command.h"

#include "app/json/json_document.h"
#include "app/requests/zyr_requests.h"

namespace {

// These names are both the caller's parameters and the keys of the request map. Any other
// parameter is left behind, so adding one here is what lets it through to the request.
const char* const kSentKeys[] = {"network", "valueMin", "valueMax", "tax", "certName"};

ZyrJsonObject failure(ZyrJsonValue message)
{
    ZyrJsonObject error;
    error.insert("message", std::move(message));
    ZyrJsonObject out;
    out.insert("error", std::move(error));
    return out;
}

}  // namespace

ZyrJsonObject ZyrCreateOrderValidatorCommand::answerOf(const std::string& replyText)
{
    const ZyrJsonObject root = ZyrJsonDocument::fromJson(replyText).object();
    if (root.isEmpty())
        return failure("Error. Node gave an empty answer.");
    if (root.contains("errors"))
        return failure(root.value("errors").toString());
    const ZyrJsonValue result = root.value("result");
    // The pointer leads into result, so that local has to stay alive as long as list is used. It
    // is null when the value is not an array, hence the test before any access.
    const ZyrJsonArray* list = result.arrayPtr();
    if (!list || list->isEmpty() || !list->at(0).isObject())
        return failure("Error. Answer is does't array.");
    const ZyrJsonObject first = list->at(0).toObject();
    // Looked at before the order fields, so an element with both errors and a hash counts as a
    // failure.
    if (first.contains("errors")) {
        const ZyrJsonArray errors = first.value("errors").toArray();
        if (errors.isEmpty())
            return failure("Error. The structure of the json output for displaying the error has changed.");
        const ZyrJsonObject entry = errors.at(0).toObject();
        // One of the two is enough: {"code": 5} passes and is answered with code 5, although it
        // has no message.
        if (!entry.contains("message") && !entry.contains("code"))
            return failure("Error. The message or/and error code items were not found.");
        ZyrJsonObject error;
        error.insert("message", entry.value("message"));
        error.insert("code", entry.value("code"));
        ZyrJsonObject out;
        out.insert("error", std::move(error));
        return out;
    }
    // Both keys are required, but the status is passed on unjudged: a "result" means the node
    // described an order, and the caller reads how it went from "status".
    if (first.contains("order_hash") && first.contains("status")) {
        ZyrJsonObject order;
        order.insert("hash", first.value("order_hash").toString());
        order.insert("status", first.value("status").toString());
        ZyrJsonObject out;
        out.insert("result", std::move(order));
        return out;
    }
    return failure("Error. Unknown error.");
}

ZyrJsonValue ZyrCreateOrderValidatorCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrRequestParams map;
    // A parameter the caller did not give stays out of the map instead of going in as an empty
    // text.
    for (const char* key : kSentKeys)
        if (params.contains(key))
            map[key] = params.value(key).toString();
    map["nodeUrl"] = operationContext().nodeUrl;
    ZyrSrvStakeOrderCreateValidatorRequest request(operationContext());
    return answerOf(request.requestToNode(map).text);
}
