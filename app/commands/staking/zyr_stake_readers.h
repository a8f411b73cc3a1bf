// The readers of the node's staking and poll replies: each takes the reply text as the node
// (or a request's refusal) gave it and the command's parameters, and builds the command's
// whole answer. They never throw and never talk to the node, so the commands stay a thin
// "send, then read" frame and the readers can be fed any text.
//
// Answers:
// - listKeys / reward / check: {"result": R[, "error": text]}, R always holding the echoed
//   parameters ("networkName", and "nodeAddr" or "txHash").
// - stakeOrder: {"result": {"success", "message"[, "tx_hash"][, "from"]}[, "error": text]}.
// - pollList: {"result": [{"hash", "question"}]} or {"error": text}.
// - pollDump: {"result": poll}, {"error": text} or both.
//
// A refusal made before sending carries "errors" as a text; every reader answers that text
// as "error", since callers take an answer without "error" for success.
#pragma once

#include "app/json/json_value.h"

#include <string>

namespace ZyrStakeReaders {

ZyrJsonObject listKeys(const std::string& replyText, const ZyrJsonObject& params);
ZyrJsonObject reward(const std::string& replyText, const ZyrJsonObject& params);
ZyrJsonObject check(const std::string& replyText, const ZyrJsonObject& params);
ZyrJsonObject stakeOrder(const std::string& replyText, const ZyrJsonObject& params);
// `data` and `error` as the request base unwraps the reply (its "result", its error text).
ZyrJsonObject pollList(const ZyrJsonValue& data, const std::string& error);
ZyrJsonObject pollDump(const std::string& replyText);

// The refusal text of a stake order whose network, fee or certificate name is empty; empty
// when all three are set.
std::string stakeOrderRefusal(const ZyrJsonObject& params);

}  // namespace ZyrStakeReaders
