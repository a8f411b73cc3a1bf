// The conditional-transaction queries; see zyr_tx_cond_query_commands.h.
#include "app/commands/conditional/zyr_tx_cond_query_commands.h"

#include "app/commands/conditional/zyr_tx_cond_reader.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/core/zyr_log_message.h"
#include "app/requests/zyr_requests.h"

namespace {

// Both commands end here: the request object decides which node call is made, `kind` which members
// are picked from the reply, and `tag` only names the command in the log.
ZyrJsonObject query(ZyrRequestBase& request, const ZyrJsonObject& params, ZyrTxCondReader::Kind kind,
                    const char* tag)
{
    const Zyr::ZyrJsonResult reply = request.requestToNode(Zyr::jsonObjectToParamMap(params));
    ZyrJsonObject answer = ZyrTxCondReader::answer(reply.text, kind);
    // The reader sets "error" on failure alone, so its presence is the whole test. Logging is the
    // only difference it makes here: the answer goes back to the caller as the reader built it.
    if (answer.contains("error"))
        ZyrLogMessage(ZYR_LOG_DEBUG, tag) << std::string("[") + tag + "] ERROR REQUEST: " +
                                                 answer.value("error").toString();
    return answer;
}

}  // namespace

ZyrJsonValue ZyrTxCondHistoryCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrTxCondHistoryRequest request(operationContext());
    return query(request, params, ZyrTxCondReader::Kind::History, "ZyrTxCondHistoryCommand");
}

ZyrJsonValue ZyrTxCondInfoCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrTxCondInfoRequest request(operationContext());
    return query(request, params, ZyrTxCondReader::Kind::Info, "ZyrTxCondInfoCommand");
}
