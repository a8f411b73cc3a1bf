// The unsigned transaction out of a "srv_dex ... -unsigned" reply, and the one-argument rule of
// the DEX command lines; see zyr_srv_dex_tx_commands.h. Neither talks to the node, so both are
// fuzzed on their own (fuzz/srv_dex_tx).
#include "app/commands/transactions/zyr_srv_dex_tx_check.h"
#include "app/commands/transactions/zyr_srv_dex_tx_commands.h"
#include "app/json/json_document.h"

namespace zyr_srv_dex {

namespace {

// The first message of a non-empty "errors" list, or "Unknown node error"; empty when the
// value is no list or an empty one.
std::string firstError(const ZyrJsonValue& errors)
{
    const ZyrJsonArray list = errors.toArray();
    if (list.isEmpty())
        return std::string();
    const std::string message = list.at(0).toObject().value("message").toString();
    return message.empty() ? "Unknown node error" : message;
}

}  // namespace

std::string extractTx(const std::string& response, std::string& error, TxForm form)
{
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(response);
    if (doc.hasError() || !doc.isObject()) {
        error = "Failed to parse node response: " + doc.errorString();
        return std::string();
    }
    const ZyrJsonObject root = doc.object();
    // The root's errors win over everything in "result", and an item's errors over its "tx".
    std::string message = root.contains("errors") ? firstError(root.value("errors")) : std::string();
    if (!message.empty()) {
        error = message;
        return std::string();
    }
    const ZyrJsonArray results = root.value("result").toArray();
    if (results.isEmpty()) {
        error = "Empty result from node";
        return std::string();
    }
    const ZyrJsonObject item = results.at(0).toObject();
    message = item.contains("errors") ? firstError(item.value("errors")) : std::string();
    if (!message.empty()) {
        error = message;
        return std::string();
    }
    if (!item.contains("tx")) {
        error = "No 'tx' field in node response";
        return std::string();
    }
    const ZyrJsonValue tx = item.value("tx");
    std::string text;
    if (tx.isObject()) {
        text = ZyrJsonDocument(tx.toObject()).toJson(false);
    } else if (tx.isString()) {
        text = tx.toString();
        if (form == TxForm::Compact) {
            const ZyrJsonDocument inner = ZyrJsonDocument::fromJson(text);
            text = inner.hasError() ? std::string() : inner.toJson(false);
        }
    } else {
        error = form == TxForm::VerbatimCreate ? "Unexpected 'tx' field format in node response"
                                               : "Unexpected 'tx' field format";
        return std::string();
    }
    if (text.empty()) {
        error = "Failed to parse 'tx' field from node response";
        return std::string();
    }
    return text;
}

std::string extractTxFromResponse(const std::string& response, std::string& error)
{
    return extractTx(response, error, TxForm::Verbatim);
}

std::string oneArgumentError(const std::string& className, const char* key, const std::string& value)
{
    if (isOneArgument(value))
        return std::string();
    return className + " parameter -" + key +
           " cannot reach the node as one argument: it holds a blank, a quote, a semicolon, a backslash or a "
           "control character, or begins with '-'";
}

}  // namespace zyr_srv_dex
