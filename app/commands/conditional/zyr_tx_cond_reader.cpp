// The conditional-transaction answers; see zyr_tx_cond_reader.h.
#include "app/commands/conditional/zyr_tx_cond_reader.h"

#include "app/commands/framework/zyr_abstract_command.h"
#include "app/json/json_document.h"

namespace ZyrTxCondReader {

namespace {

// Stands in at the end of errorsOf, so a failure never reaches the caller with an empty
// "message_key" or "error".
const char kNoText[] = "The node reported an error without a message.";

// Each name is both looked up in the node's element and used as the key in the answer, so changing
// one here changes both sides.
const char* const kInfoMembers[] = {"balance",  "owner_addr", "owner_pkey_hash", "srv_uid",        "status",
                                    "token",    "tx_first",   "tx_last",         "cond_pkey_hash", "ts_expires"};
const char* const kHistoryMembers[] = {"tx_first", "total_entries", "total_chain_length"};
const char* const kEntryMembers[] = {"tx_hash",         "action",        "change_mivanto", "change_coins",
                                     "balance_mivanto", "balance_coins", "ts_created"};

// Only null and an empty list count as no error. Other values, such as an empty string, stay in
// place for collectNodeErrors to judge.
bool isNoError(const ZyrJsonValue& errors)
{
    return errors.isNull() || (errors.isArray() && errors.toArray().isEmpty());
}

// The node's errors of `root`: its own "errors" member (a list of them joined like those inside
// "result"), or those inside the elements of "result".
ZyrAbstractCommand::NodeErrorInfo errorsOf(ZyrJsonObject root)
{
    // `root` is a copy, so the removal hides the harmless member from collectNodeErrors without
    // touching the object that answer reads its data from.
    if (root.contains("errors") && isNoError(root.value("errors")))
        root.remove("errors");
    ZyrAbstractCommand::NodeErrorInfo info = ZyrAbstractCommand::collectNodeErrors(root);
    // An error was found but no text, and "errors" is a list at the top level. The list is wrapped
    // as {"result": [{"errors": [...]}]}, the shape of errors inside "result", and collected
    // again. Only the message is taken from this second pass; the flag and the `errors` member
    // stay those of the first.
    if (info.hasErrors && info.errorMessage.empty() && root.value("errors").isArray()) {
        ZyrJsonObject wrapped;
        wrapped.insert("errors", root.value("errors"));
        ZyrJsonArray result;
        result.append(std::move(wrapped));
        ZyrJsonObject nested;
        nested.insert("result", std::move(result));
        info.errorMessage = ZyrAbstractCommand::collectNodeErrors(nested).errorMessage;
    }
    if (info.hasErrors && info.errorMessage.empty())
        info.errorMessage = kNoText;
    return info;
}

}  // namespace

ZyrJsonObject answer(const std::string& replyText, Kind kind)
{
    const ZyrJsonObject root = ZyrJsonDocument::fromJson(replyText).object();
    const ZyrAbstractCommand::NodeErrorInfo errors = errorsOf(root);
    ZyrJsonObject result;
    ZyrJsonObject out;
    if (errors.hasErrors) {
        result.insert("message_key", errors.errorMessage);
        if (!errors.errors.isEmpty())
            result.insert("errors", errors.errors);
        out.insert("error", errors.errorMessage);
    } else {
        const ZyrJsonArray list = root.value("result").toArray();
        const bool history = kind == Kind::History;
        // An empty list is not a failure: the answer then has "message_key" alone, with no "error"
        // and no data members, so callers must not expect the data keys.
        if (list.isEmpty()) {
            result.insert("message_key", history ? "Conditional transaction history not found"
                                                 : "Conditional transaction not found");
        } else {
            // Only the first element is used; later ones are ignored.
            const ZyrJsonObject data = list.at(0).toObject();
            result.insert("message_key", history ? "Conditional transaction history retrieved"
                                                 : "Conditional transaction info retrieved");
            if (history) {
                for (const char* key : kHistoryMembers)
                    result.insert(key, data.value(key));
                ZyrJsonArray entries;
                const ZyrJsonValue historyList = data.value("history");
                // When there is no array to walk, the loop is skipped and "history" is still
                // inserted below as an empty list.
                if (const ZyrJsonArray* items = historyList.arrayPtr()) {
                    for (const ZyrJsonValue& item : items->elements()) {
                        const ZyrJsonObject source = item.toObject();
                        ZyrJsonObject entry;
                        for (const char* key : kEntryMembers)
                            entry.insert(key, source.value(key));
                        entries.append(std::move(entry));
                    }
                }
                result.insert("history", std::move(entries));
            } else {
                for (const char* key : kInfoMembers)
                    result.insert(key, data.value(key));
            }
        }
    }
    out.insert("result", std::move(result));
    return out;
}

}  // namespace ZyrTxCondReader
