// The readers of outside text in the transaction pipeline: the node's "mempool_add" reply
// turned into the command's answer, the caller's "tsdArray" list, the transaction's data
// items, a composition reply's errors and a node URL split into host and port. None of them
// talks to the node, so they are fuzzed on their own (fuzz/tx_pipeline).
#include "app/commands/transactions/zyr_abstract_transaction_command.h"

#include "app/core/zyr_log_message.h"
#include "app/json/json_document.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

const char kTag[] = "ZyrAbstractTransactionCommand";
const char kPrefix[] = "[ZyrAbstractTransactionCommand]";
const char kBadUrl[] = "An unspecified url format";

// The common end of the failed answers: "error" carries the message and any details, "result"
// repeats the message with success false and the keys that tie it to the queued operation. The
// reply is only logged, and an empty one is not.
ZyrJsonValue failure(ZyrJsonObject error, const ZyrJsonObject& reply, const CommandExecution::OperationContext& context,
                     const ZyrJsonObject& params)
{
    // The message is copied out first because `error` is moved into the answer further down.
    const std::string message = error.value("message").toString();
    ZyrJsonObject result;
    result.insert("success", false);
    result.insert("message", message);
    ZyrTransactionBaseCommand::resultObjectUpdate(result, context, params);
    ZyrJsonObject answer;
    answer.insert("error", std::move(error));
    answer.insert("result", std::move(result));
    ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << kPrefix << "The transaction has not been sent!";
    ZyrLogMessage(ZYR_LOG_DEBUG, kTag) << kPrefix << "message:" << message;
    if (!reply.isEmpty())
        ZyrLogMessage(ZYR_LOG_WARNING, kTag) << kPrefix << "Result:" << ZyrJsonDocument(reply).toJson(false);
    return answer;
}

ZyrJsonValue failureWith(const std::string& message, const ZyrJsonObject& reply,
                         const CommandExecution::OperationContext& context, const ZyrJsonObject& params)
{
    ZyrJsonObject error;
    error.insert("message", message);
    return failure(std::move(error), reply, context, params);
}

// The whole text as a base-10 int (leading blanks and a sign allowed, as the standard
// conversion reads them).
bool wholeInt(const std::string& text)
{
    if (text.empty())
        return false;
    // strtol reports overflow only through errno and never clears it, so an ERANGE left by an
    // earlier call would otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Refuses a text with no digits, one with anything after the number ("80x"), and one too large
    // for long.
    if (end == text.c_str() || *end != '\0' || errno == ERANGE)
        return false;
    // Where long has 64 bits, 3000000000 passes strtol but is above INT_MAX (2147483647), so the
    // int bounds need their own test.
    return value >= INT_MIN && value <= INT_MAX;
}

}  // namespace

ZyrJsonValue ZyrAbstractTransactionCommand::failureAnswer(const std::string& message,
                                                          const CommandExecution::OperationContext& context,
                                                          const ZyrJsonObject& params)
{
    return failureWith(message, ZyrJsonObject(), context, params);
}

ZyrJsonValue ZyrAbstractTransactionCommand::answerFromReply(const std::string& replyText,
                                                            const CommandExecution::OperationContext& context,
                                                            const ZyrJsonObject& params)
{
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(replyText);
    // A text that does not parse becomes a null value, which the other overload reports as no
    // response from the node.
    return answerFromReply(doc.hasError() ? ZyrJsonValue() : doc.root(), context, params);
}

ZyrJsonValue ZyrAbstractTransactionCommand::answerFromReply(const ZyrJsonValue& replyValue,
                                                            const CommandExecution::OperationContext& context,
                                                            const ZyrJsonObject& params)
{
    // A reply that is not an object is treated like an empty one, so both end in the same message.
    const ZyrJsonObject reply = replyValue.isObject() ? replyValue.toObject() : ZyrJsonObject();
    if (reply.isEmpty())
        return failureWith("No response has been received from the node", reply, context, params);
    // The root's "error" is tested before "result": a reply holding both is a failure.
    if (reply.contains("error"))
        return failureWith(reply.value("error").toString(), reply, context, params);
    if (!reply.contains("result"))
        return failureWith("There is no result block in the response.", reply, context, params);
    const ZyrJsonValue resultValue = reply.value("result");
    const ZyrJsonArray results = resultValue.toArray();
    // The type is tested as well as the emptiness. Past this point there is at least one element,
    // which the read of results.at(0) below relies on.
    if (!resultValue.isArray() || results.isEmpty())
        return failureWith("There have been changes in the output of the node.", reply, context, params);

    // The command base collects the errors of the "result" objects (never the root's).
    ZyrJsonObject resultsOnly;
    resultsOnly.insert("result", results);
    ZyrJsonArray errors = collectNodeErrors(resultsOnly).errors;
    ZyrJsonObject details;
    // Gathers the counters from all result objects. When two objects hold the same key the later
    // one wins. The details are used only if errors were found.
    for (const ZyrJsonValue& element : results.elements()) {
        if (!element.isObject())
            continue;
        const ZyrJsonObject object = element.toObject();
        for (const char* key : {"total_items", "valid_items", "tx_create"})
            if (object.contains(key))
                details.insert(key, object.value(key));
    }
    // Errors are judged before the hash, so a result that has both is answered as a failure.
    if (!errors.isEmpty()) {
        // The message has to be built before the next line moves the list away.
        const std::string message = numberedErrorMessage(errors);
        details.insert("errors", std::move(errors));
        ZyrJsonObject error;
        error.insert("message", message);
        error.insert("details", std::move(details));
        return failure(std::move(error), reply, context, params);
    }

    // Only the first element is asked for the hash and the address; a hash in a later element does
    // not count.
    const ZyrJsonObject first = results.at(0).toObject();
    if (!first.contains("hash")) {
        // Neither a hash nor an error: nothing says the transaction was sent, so it is not
        // reported in a shape a caller could take for success.
        return failureWith("The node accepted the request but did not report a transaction hash.", reply, context,
                           params);
    }
    ZyrJsonObject result;
    result.insert("tx_hash", first.value("hash"));
    result.insert("success", true);
    // The node's answer may name the address under either key. "addr" wins when both are there,
    // and the caller finds it under "addr" in both cases.
    if (first.contains("addr"))
        result.insert("addr", first.value("addr"));
    else if (first.contains("address"))
        result.insert("addr", first.value("address"));
    resultObjectUpdate(result, context, params);
    ZyrJsonObject answer;
    answer.insert("result", std::move(result));
    return answer;
}

// Joins all errors into one line, numbered from 1. A code that is missing or negative is left out,
// while 0 is shown: {code 5, "bad"} followed by {"late"} gives "1) [5] bad. 2) late."
std::string ZyrAbstractTransactionCommand::numberedErrorMessage(const ZyrJsonArray& errors)
{
    std::string message;
    int number = 0;
    for (const ZyrJsonValue& e : errors.elements()) {
        const ZyrJsonObject object = e.toObject();
        const int code = object.value("code").toInt(-1);
        // Still 0 on the first round, so a space goes between entries but not before the first.
        if (number)
            message.append(" ");
        message.append(std::to_string(++number)).append(") ");
        if (code >= 0)
            message.append("[").append(std::to_string(code)).append("] ");
        message.append(object.value("message").toString()).append(".");
    }
    return message;
}

// Takes the list as an array or as the JSON text of one. `list` is emptied at the start, so
// nothing from an earlier use survives a failure, and `error` is set whenever false is returned.
bool ZyrAbstractTransactionCommand::readTsdList(const ZyrJsonValue& value, ZyrJsonArray& list, std::string& error)
{
    list = ZyrJsonArray();
    if (value.isArray()) {
        list = value.toArray();
    } else if (value.isString()) {
        const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(value.toString());
        if (doc.hasError() || doc.isNull()) {
            error = "TSD section creation failed, doc is null";
            return false;
        }
        if (!doc.isArray()) {
            error = "TSD section creation failed";
            return false;
        }
        list = doc.array();
    }
    // Catches an empty array, the text "[]", and a value that is neither array nor string, for
    // which `list` was never filled.
    if (list.isEmpty()) {
        error = "TSD section creation failed";
        return false;
    }
    return true;
}

// Reports just the first entry of "errors", for example "Error code: 3 message: no funds"; a
// missing code shows as -1. An empty result means no error was found, which is also the answer for
// text that is not a JSON object, so it does not prove that the reply is usable.
std::string ZyrAbstractTransactionCommand::getJsonErrors(const std::string& text)
{
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(text);
    if (doc.hasError() || !doc.isObject())
        return std::string();
    const ZyrJsonValue errors = doc.object().value("errors");
    const ZyrJsonArray list = errors.toArray();
    if (!errors.isArray() || list.isEmpty())
        return std::string();
    const ZyrJsonObject first = list.at(0).toObject();
    return "Error code: " + std::to_string(first.value("code").toInt(-1)) +
           " message: " + first.value("message").toString();
}

// -1 means the text is unreadable, is not an object or has no "items"; 0 means there are items to
// look at but none of type "data". Callers have to keep the two apart.
int ZyrAbstractTransactionCommand::countDataItems(const std::string& tx)
{
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(tx);
    if (doc.hasError() || !doc.isObject() || !doc.object().contains("items"))
        return -1;
    int count = 0;
    const ZyrJsonArray items = doc.object().value("items").toArray();
    for (const ZyrJsonValue& item : items.elements()) {
        const ZyrJsonValue type = item.toObject().value("type");
        if (type.isString() && type.toString() == "data")
            ++count;
    }
    return count;
}

// Gives {host, port}, or one element with the message, the convention getUrl passes on to its
// callers. The port stays text as written and is "80" when none is named.
std::vector<std::string> ZyrAbstractTransactionCommand::splitHostPort(const std::string& text)
{
    // Brackets are dropped wherever they stand, so "[host]:80" reads like "host:80". A bracketed
    // IPv6 address is left with several colons and is refused by the second-colon test below.
    std::string bare;
    for (char c : text)
        if (c != '[' && c != ']')
            bare += c;
    const size_t colon = bare.find(':');
    if (colon == std::string::npos) {
        if (bare.empty())
            return {kBadUrl};
        return {bare, "80"};
    }
    if (bare.find(':', colon + 1) != std::string::npos)
        return {kBadUrl};
    const std::string host = bare.substr(0, colon);
    const std::string port = bare.substr(colon + 1);
    // ":80" fails on the empty host and "host:" on the empty port.
    if (host.empty() || !wholeInt(port))
        return {kBadUrl};
    return {host, port};
}
