// Node list, node address and node dump commands; see zyr_node_list_commands.h.
#include "app/commands/node/zyr_node_list_commands.h"

#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/node/zyr_node_command_util.h"
#include "app/commands/node/zyr_node_text_readers.h"
#include "app/core/zyr_log_message.h"
#include "app/json/json_document.h"
#include "app/requests/zyr_requests.h"

#include <map>

using ZyrNodeTextReaders::NodeListRow;

using ZyrNodeCommandUtil::operationNodeParams;
using ZyrNodeCommandUtil::single;

namespace {

// The node's table text, and why there is none: the request's or the node's reason, or an
// empty reply.
struct ListText {
    std::string text;
    std::string failure;
};

ListText nodeListText(ZyrNodeListRequest& request, const ZyrRequestParams& map)
{
    const Zyr::ZyrJsonResult reply = request.requestToNode(map);
    // A reply that parses gives its "result" string (a list of errors is no table); the text
    // scan serves replies the parser refuses.
    const ZyrJsonDocument doc(reply.value());
    ListText out;
    if (doc.isObject())
        out.text = doc.object().value("result").isString() ? doc.object().value("result").toString() : std::string();
    else
        out.text = ZyrNodeListRequest::resultTextOf(reply.text);
    if (out.text.empty()) {
        out.failure = ZyrNodeTextReaders::replyErrorText(reply.text);
        if (out.failure.empty())
            out.failure = reply.text.empty() ? "The node gave no reply" : "The node's reply holds no node list";
    }
    return out;
}

// The lookup answer of one address: {A: ipv4, "port": port}, or {A: "unknown ip"}.
ZyrJsonObject addressAnswer(const std::string& address, const std::map<std::string, const NodeListRow*>& table)
{
    ZyrJsonObject o;
    const auto it = table.find(address);
    if (it == table.end()) {
        o.insert(address, "unknown ip");
        return o;
    }
    o.insert(address, it->second->ipv4);
    o.insert("port", it->second->port);
    return o;
}

}  // namespace

ZyrJsonValue ZyrNodeListCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrNodeListRequest request(operationContext());
    const ListText list = nodeListText(request, Zyr::jsonObjectToParamMap(params));
    const std::vector<NodeListRow> rows = ZyrNodeTextReaders::findNodeListRows(list.text);
    if (rows.empty())
        return single("error", list.text.empty() ? list.failure : list.text);
    ZyrJsonArray records;
    for (const NodeListRow& row : rows) {
        ZyrJsonObject record;
        record.insert("node address", row.nodeAddress);
        record.insert("ipv4", row.ipv4);
        record.insert("port", row.port);
        record.insert("date", row.date);
        records.append(std::move(record));
    }
    return single("result", std::move(records));
}

ZyrJsonValue ZyrGetNodeIPCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrJsonArray addresses;
    const std::string addr = params.value("addr").toString(std::string());
    if (!addr.empty()) {
        addresses.append(addr);
    } else if (params.contains("jsonArray")) {
        const ZyrJsonValue given = params.value("jsonArray");
        if (given.isArray()) {
            addresses = given.toArray();
        } else if (given.isString()) {
            const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(given.toString());
            if (doc.isArray())
                addresses = doc.array();
        }
    }
    if (addresses.isEmpty())
        return single("error", "No nodes are specified.");

    ZyrNodeListRequest request(operationContext());
    const ListText list = nodeListText(request, operationNodeParams(params, operationContext().nodeUrl));
    const std::vector<NodeListRow> rows = ZyrNodeTextReaders::findNodeListRows(list.text);
    std::map<std::string, const NodeListRow*> table;
    for (const NodeListRow& row : rows)
        table[row.nodeAddress] = &row;  // a later row of one address wins

    std::string error = rows.empty() ? (list.text.empty() ? list.failure : list.text) : std::string();
    ZyrJsonObject answer;
    if (addresses.size() == 1) {
        const std::string address = addresses.at(0).toString(std::string());
        if (ZyrNodeTextReaders::isNodeAddressForm(address))
            answer.insert("result", addressAnswer(address, table));
        else
            error = "Address node error: " + address + ".";
    } else {
        ZyrJsonArray results;
        for (const ZyrJsonValue& a : addresses.elements())
            results.append(addressAnswer(a.toString(std::string()), table));
        answer.insert("result", std::move(results));
    }
    if (!error.empty())
        answer.insert("error", error);
    return answer;
}

ZyrJsonValue ZyrNodeDumpCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    if (stopRequested()) {
        ZyrLogMessage(ZYR_LOG_WARNING, "ZyrNodeDumpCommand")
            << "[" + commandName() + "] Aborting executeCommand - application is shutting down";
        return single("error", "Node dump operation aborted - application shutting down");
    }
    ZyrNodeDumpRequest request(operationContext());
    const Zyr::ZyrJsonResult reply = request.requestToNode(operationNodeParams(params, operationContext().nodeUrl));
    const std::string dump = ZyrNodeTextReaders::replyResultText(reply.text);
    // The node writes "Node addr: " in its record dump; older nodes wrote "node_addr".
    if (dump.find("node_addr") != std::string::npos || dump.find("Node addr: ") != std::string::npos)
        return single("result", dump);
    // A refused request or a node error has no dump text; its own reason says more.
    return single("error", dump.empty() ? ZyrNodeTextReaders::replyErrorText(reply.text) : dump);
}

void ZyrNodeDumpCommand::forceStopAllOperations()
{
    ZyrLogMessage(ZYR_LOG_DEBUG, "ZyrNodeDumpCommand")
        << "[" + commandName() + "] forceStopAllOperations() called - stopping node dump operation";
    ZyrAbstractCommand::forceStopAllOperations();
}
