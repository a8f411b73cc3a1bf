// Node add and delete, restart, version and data removal commands; see
// zyr_node_control_commands.h.
#include "app/commands/node/zyr_node_control_commands.h"

#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/node/zyr_node_command_util.h"
#include "app/commands/node/zyr_node_text_readers.h"
#include "app/core/zyr_log_message.h"
#include "app/json/json_document.h"
#include "app/requests/node_info_responses.h"
#include "app/requests/zyr_requests.h"

#include <set>

using ZyrNodeCommandUtil::operationNodeParams;
using ZyrNodeCommandUtil::single;

namespace {

// Whether a "node del" text says the address went: it names "deleted" and no word of it
// negates that ("not deleted", "cannot be deleted", "nothing deleted", ...).
bool saysDeleted(const std::string& text)
{
    static const std::set<std::string> kNegations = {"not",   "cannot",  "can't",  "couldn't", "wasn't",
                                                     "isn't", "unable",  "failed", "fail",     "error",
                                                     "no",    "nothing", "none"};
    std::string lower;
    for (const char c : text)
        lower += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    if (lower.find("deleted") == std::string::npos)
        return false;
    std::string word;
    for (size_t i = 0; i <= lower.size(); ++i) {
        const char c = i < lower.size() ? lower[i] : ' ';
        if ((c >= 'a' && c <= 'z') || c == '\'') {
            word += c;
            continue;
        }
        if (kNegations.count(word))
            return false;
        word.clear();
    }
    return true;
}

// "node add" and "node del": the node's result text judged by `succeeded`.
template <typename Request>
ZyrJsonObject listMembership(const ZyrAbstractCommand& command, const ZyrJsonObject& params,
                             bool (*succeeded)(const std::string&), bool logResult)
{
    Request request(command.operationContext());
    const Zyr::ZyrJsonResult reply =
        request.requestToNode(operationNodeParams(params, command.operationContext().nodeUrl));
    const std::string text = ZyrNodeTextReaders::replyResultText(reply.text);
    if (logResult)
        ZyrLogMessage(ZYR_LOG_DEBUG, "ZyrAddNodeCommand") << "result:" << text;
    const std::string error = ZyrNodeTextReaders::replyErrorText(reply.text);
    if (!error.empty())
        return single("error", error);
    if (text.empty())
        return single("error", "Node is offline");
    if (succeeded(text))
        return single("result", "successfully");
    return single("error", text);
}

bool saysAdded(const std::string& text) { return text.find("Successfully added") != std::string::npos; }

// A reply as compact JSON; "null" for an empty reply or one that is not JSON.
std::string replyJson(const Zyr::ZyrJsonResult& reply) { return ZyrJsonDocument(reply.value()).toJson(false); }

}  // namespace

ZyrJsonValue ZyrAddNodeCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    return listMembership<ZyrNodeAddRequest>(*this, params, saysAdded, true);
}

void ZyrAddNodeCommand::forceStopAllOperations()
{
    ZyrLogMessage(ZYR_LOG_DEBUG, "ZyrAddNodeCommand")
        << "Force stopping all operations due to shutdown";
    ZyrAbstractCommand::forceStopAllOperations();
}

ZyrJsonValue ZyrNodeDel::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    return listMembership<ZyrNodeDelRequest>(*this, params, saysDeleted, false);
}

ZyrJsonValue ZyrNodeRestart::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const ZyrRequestParams map = operationNodeParams(params, operationContext().nodeUrl);
    ZyrExitRequest request(operationContext());
    // The node ends on "exit", so its reply says nothing; only a line never sent is a failure.
    if (request.getNodeUrl(map).empty())
        return single("error", "The node url is not specified.");
    (void)request.requestToNode(map);
    return single("result", "");
}

ZyrJsonValue ZyrGetNodeVersionCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const std::string version =
        ZyrVersionResponse().getVersion(operationNodeParams(params, operationContext().nodeUrl));
    if (!version.empty())
        return single("result", single("lastVersion", version));
    const char* const failure = "Error. Can't get version of node";
    ZyrJsonObject answer = single("error", failure);
    answer.insert("result", single("message", failure));
    return answer;
}

ZyrJsonValue ZyrRemoveChainsOrGdbCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    const ZyrRequestParams map = Zyr::jsonObjectToParamMap(params);
    const std::string flag = ZyrRequestBase::paramGet(map, "flag");
    // A mistyped flag must not widen into removing everything.
    if (!flag.empty() && flag != "chains" && flag != "gdb")
        return single("error", "Unknown flag '" + flag + "': use \"chains\" or \"gdb\"");

    std::string text;
    if (flag != "chains")
        text += replyJson(ZyrRemoveGDBRequest(operationContext()).requestToNode(map));
    if (flag != "gdb")
        text += replyJson(ZyrRemoveChainsRequest(operationContext()).requestToNode(map));
    return single("result", text);
}
