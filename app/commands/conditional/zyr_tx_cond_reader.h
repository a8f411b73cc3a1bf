// The answers of the conditional-transaction queries, made from the node's reply text.
//
// The answer is {"result": R} or, on failure, {"result": R, "error": text}; R always holds
// "message_key". A failure's text is the node's error text; when the node gave none, a fixed
// sentence says so (a dApp always gets a reason). An "errors" member that is null or an empty
// list is no error. Data: info copies ten members of the first "result" element, history three
// members and a "history" list of seven-member entries (missing members as null).
#pragma once

#include "app/json/json_value.h"

#include <string>

namespace ZyrTxCondReader {

enum class Kind { History, Info };

ZyrJsonObject answer(const std::string& replyText, Kind kind);

}  // namespace ZyrTxCondReader
