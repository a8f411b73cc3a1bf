// The records the network commands answer, made from what the reply readers return. Plain
// functions over the JSON model with no node and no Qt, so the fuzz target runs them on any
// reply.
#pragma once

#include "app/json/json_value.h"

#include <string>

namespace NetworkSpace {
struct NetworkStatus;
struct FeeInfoStruct;
}  // namespace NetworkSpace

namespace ZyrNetworkRecords {

// The display text of a node state name ("NET_STATE_ONLINE" -> "ONLINE", "UNDEFINED" ->
// "ERROR", an unknown "NET_STATE_X_Y" -> "X_Y", anything else unchanged).
std::string convertState(const std::string& state);

// The state record of one network: `asked` names it when the node gave no name, `error` is
// this network's failure text (empty on success).
ZyrJsonObject stateRecord(const NetworkSpace::NetworkStatus& status, const std::string& asked,
                          const std::string& error);

// The status record, every text as the node gave it.
ZyrJsonObject statusRecord(const NetworkSpace::NetworkStatus& status);

// The fee answer made of a fee record read for `network`: the success answer, or the failure
// answer naming the first validator statistic that is missing. `readError` is the reader's
// own reason, preferred when there is one.
ZyrJsonObject feeAnswer(const NetworkSpace::FeeInfoStruct& fee, const std::string& network,
                        const std::string& readError);

}  // namespace ZyrNetworkRecords
