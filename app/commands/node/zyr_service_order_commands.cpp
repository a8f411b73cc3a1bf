// Service order and service limit commands; see zyr_service_order_commands.h.
#include "app/commands/node/zyr_service_order_commands.h"

#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/node/zyr_node_text_readers.h"
#include "app/core/zyr_log_message.h"
#include "app/requests/zyr_requests.h"

#include <vector>

namespace {

const char kTag[] = "ZyrGetListOrdersCommand";

// A "network" that is present decides alone, even when its text is empty. "network_list" is read
// only when "network" is absent, and its names keep their order and any duplicates.
std::vector<std::string> orderNetworks(const ZyrJsonObject& params)
{
    if (params.contains("network"))
        return {params.value("network").toString(std::string())};
    std::vector<std::string> names;
    const ZyrJsonArray listed = params.value("network_list").toArray();
    for (const ZyrJsonValue& name : listed.elements())
        names.push_back(name.toString(std::string()));
    return names;
}

}  // namespace

ZyrJsonValue ZyrGetListOrdersCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const ZyrRequestParams map = Zyr::jsonObjectToParamMap(params);
    ZyrJsonObject result;
    std::string error;
    for (const std::string& network : orderNetworks(params)) {
        // Each request gets its own copy of the caller's parameters with only "network" replaced,
        // so the filters stay the same for all networks. With "network_list" ["a", "b"], two
        // requests go out that differ in "network" alone.
        ZyrRequestParams perNetwork = map;
        perNetwork["network"] = network;
        ZyrNetSrvFindOrderRequest request(operationContext());
        const ZyrJsonValue data = ZyrRequestBase::getJsonResultDoc(request.requestToNode(perNetwork), kTag).first;
        if (data.isNull()) {
            ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "Result is null";
            continue;
        }
        const ZyrJsonArray list = data.toArray();
        if (list.isEmpty())
            continue;
        const ZyrJsonObject first = list.at(0).toObject();
        const ZyrJsonArray errors = first.value("errors").toArray();
        if (!errors.isEmpty()) {
            const ZyrJsonObject e = errors.at(0).toObject();
            // The text is kept for the log line after the loop and never reaches the answer. A
            // later network's error replaces an earlier one.
            error = "Code: " + std::to_string(e.value("code").toInt(0)) +
                    " Message: " + e.value("message").toString(std::string());
        }
        // This test also runs after an error was noted, so an element holding both "errors" and
        // "orders" still has its orders recorded.
        if (!first.contains("orders")) {
            ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "orders not found.";
            continue;
        }
        ZyrJsonArray records;
        const ZyrJsonArray orders = first.value("orders").toArray();
        for (const ZyrJsonValue& element : orders.elements()) {
            const ZyrJsonObject order = element.toObject();
            // Elements without both members are dropped; orderRecord takes the record's "hash"
            // from "order".
            if (order.contains("order") && order.contains("node_addr"))
                records.append(ZyrNodeTextReaders::orderRecord(order));
        }
        // A network whose "orders" yields no record still gets an entry with an empty list. The
        // networks skipped above have no entry at all, so a caller can tell the two apart.
        result.insert(network, std::move(records));
    }
    if (!error.empty())
        ZyrLogMessage(ZYR_LOG_WARNING, kTag) << error;
    ZyrJsonObject answer;
    answer.insert("result", std::move(result));
    return answer;
}

ZyrJsonValue ZyrGetServiceLimitsCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrNetSrvGetLimitsRequest request(operationContext());
    // The limits are searched in the raw reply text, not in parsed JSON. A reply "SEC: 3600 BYTES:
    // 500" gives "SEC" the text "3600" and "BYTES" the text "500"; neither is turned into a
    // number.
    const std::string text = request.requestToNode(Zyr::jsonObjectToParamMap(params)).text;
    std::string seconds, bytes;
    ZyrJsonObject answer;
    if (!ZyrNodeTextReaders::findServiceLimits(text, seconds, bytes)) {
        // Both limits must be found; with only one of them the caller gets the full reply and no
        // partial "result".
        answer.insert("error", text);
        return answer;
    }
    ZyrJsonObject limits;
    limits.insert("SEC", seconds);
    limits.insert("BYTES", bytes);
    answer.insert("result", std::move(limits));
    return answer;
}
