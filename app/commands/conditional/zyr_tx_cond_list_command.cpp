// The conditional-transaction list; see zyr_tx_cond_list_command.h.
#include "app/commands/conditional/zyr_tx_cond_list_command.h"

#include "app/core/zyr_log_message.h"
#include "app/json/json_document.h"
#include "app/requests/zyr_requests.h"

namespace {

const char kTag[] = "ZyrTxCondListCommand";

const char* const kSentKeys[] = {"network", "wallet", "addr", "pkey_hash", "status", "H", "pkey_cert"};
const char* const kKeptMembers[] = {"srv_uid", "status",         "tx_first",   "tx_last",   "ticker",
                                    "value",   "coins",          "cond_pkey_hash", "ts_expires", "ts_created"};

}  // namespace

ZyrJsonObject ZyrTxCondListCommand::answerOf(const std::string& replyText)
{
    const ZyrJsonObject root = ZyrJsonDocument::fromJson(replyText).object();
    const ZyrJsonArray list = root.value("result").toArray();
    ZyrJsonObject out;
    ZyrJsonObject summary;
    if (list.isEmpty() && !root.contains("error") && !root.contains("errors")) {
        ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "Empty response - node may not be available";
        out.insert("error", "Node may not be available");
    }
    NodeErrorInfo errors = collectNodeErrors(root);
    if (errors.hasErrors) {
        // A list under "errors" has no text of its own: its entries give it, as those
        // inside "result" do.
        if (errors.errorMessage.empty() && root.value("errors").isArray()) {
            ZyrJsonObject wrapped;
            wrapped.insert("errors", root.value("errors"));
            ZyrJsonArray nested;
            nested.append(std::move(wrapped));
            ZyrJsonObject again;
            again.insert("result", std::move(nested));
            errors.errorMessage = collectNodeErrors(again).errorMessage;
        }
        if (errors.errorMessage.empty())
            errors.errorMessage = "The node reported an error without a message.";
        ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << "ERROR REQUEST: " + errors.errorMessage;
        summary.insert("message_key", errors.errorMessage);
        if (!errors.errors.isEmpty())
            summary.insert("errors", errors.errors);
        out.insert("error", errors.errorMessage);
    } else if (list.isEmpty()) {
        summary.insert("message_key", "No conditional transactions found");
        summary.insert("transactions", ZyrJsonArray());
        summary.insert("count", 0);
    } else {
        const ZyrJsonObject first = list.at(0).toObject();
        ZyrJsonArray transactions;
        const ZyrJsonArray items = first.value("transactions").toArray();
        for (const ZyrJsonValue& element : items.elements()) {
            const ZyrJsonObject source = element.toObject();
            ZyrJsonObject reduced;
            for (const char* key : kKeptMembers)
                reduced.insert(key, source.value(key));
            transactions.append(std::move(reduced));
        }
        summary.insert("message_key", "Conditional transactions list retrieved");
        summary.insert("total_count", first.value("total_count").toInt(0));
        summary.insert("count", transactions.size());
        summary.insert("transactions", std::move(transactions));
    }
    out.insert("result", std::move(summary));
    return out;
}

ZyrJsonValue ZyrTxCondListCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrRequestParams map;
    for (const char* key : kSentKeys)
        if (params.contains(key))
            map[key] = params.value(key).toString();
    map["nodeUrl"] = operationContext().nodeUrl;
    ZyrTxCondListRequest request(operationContext());
    return answerOf(request.requestToNode(map).text);
}
