// Mempool check command; see zyr_mempool_check_command.h.
#include "app/commands/wallet/zyr_mempool_check_command.h"

#include "app/commands/wallet/wallet_params.h"
#include "app/core/zyr_log_message.h"
#include "app/json/json_document.h"
#include "app/requests/zyr_requests.h"

#include <algorithm>

namespace {
// The "message" of the first element of an "errors" array (looked up under `inner` first
// when it is given); empty when absent.
std::string firstErrorMessage(const ZyrJsonValue& errors, const char* inner)
{
    ZyrJsonObject first = errors.toArray().at(0).toObject();
    if (inner)
        first = first.value(inner).toObject();
    return first.value("message").toString();
}
}  // namespace

MempoolCheckCommand::MempoolCheckCommand(const std::string& name) : ZyrAbstractCommand(name) {}

ZyrJsonValue MempoolCheckCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    Zyr::ZyrJsonResult reply;
    {
        ZyrMempoolCheckRequest request(m_operationContext);
        reply = request.requestToNode(Zyr::jsonObjectToParamMap(params));
    }
    const ZyrJsonObject top = reply.value().toObject();
    std::string error;
    std::string nodeError;  // the node's own words, when it answered with an error
    ZyrJsonObject result;

    const ZyrJsonValue topErrors = top.value("errors");
    if (!topErrors.isNull()) {
        // The request itself failed (a text from a refused request, or the node's list).
        if (topErrors.isString()) {
            error = topErrors.toString();
        } else {
            error = firstErrorMessage(topErrors, "error");
            nodeError = error;
        }
    } else {
        const ZyrJsonValue value = ZyrRequestBase::getJsonResultDoc(reply, "mempool check").first;
        const ZyrJsonArray list = value.toArray();
        if (value.isArray() && !list.isEmpty()) {
            result = list.at(0).toObject();
            const ZyrJsonValue errors = result.value("errors");
            if (!errors.isNull()) {
                error = firstErrorMessage(errors, nullptr);
                nodeError = error;
            }
        } else {
            error = "The mempool check command's response is empty.";
        }
    }
    if (!error.empty())
        ZyrLogMessage(ZYR_LOG_WARNING, "MempoolCheckCommand") << "Error." << error;

    ZyrJsonObject answer;
    answer.insert("result", std::move(result));
    if (!nodeError.empty()) {
        // The node's words, bounded (never cut inside a character).
        constexpr size_t kMaxNodeError = 1024;
        size_t end = std::min(nodeError.size(), kMaxNodeError);
        while (end < nodeError.size() && end > 0 && (static_cast<unsigned char>(nodeError[end]) & 0xC0) == 0x80)
            --end;
        answer.insert("node_error", nodeError.substr(0, end));
    }
    return answer;
}
