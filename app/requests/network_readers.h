// Readers of the node's network replies, from the unwrapped "result" of a reply to the
// record the callers use: the status of one network ("net -net N get status") and the fees of
// one network ("net -net N get fee"). They never throw and talk to no node, so they run on any
// text (the fuzz target feeds them arbitrary replies). Log lines carry the reply classes'
// names as their tags.
#pragma once

#include "app/json/json_value.h"

#include <map>
#include <string>

namespace NetworkSpace {

// Every field is text; the link counts and the percent are decimal numbers.
struct NetworkStatus {
    std::string networkName;
    std::string nodeAddress;
    std::string activeLinks;
    std::string requiredLinks;
    std::string currentState;
    std::string targetState;
    std::string syncPercent;  // empty when the node reported no "processed" block
};

// One validator fee statistic.
struct ValidatorItem {
    std::string feeCoins = "0.0";
    std::string feeMivanto = "0";
};

// The fee record of one network. A default record reads as a zero network fee without
// ticker or address and no validator statistics.
struct FeeInfoStruct {
    std::string netFeeCoins = "0.0";
    std::string netFeeMivanto = "0";
    std::string netFeeTicker;
    std::string netFeeAddr;
    std::string validatorFeeToken;
    // "average", "max", "median", "min" (at most these four).
    std::map<std::string, ValidatorItem> validatorFees;
};

// The status in a status reply's `result`; `replyError` is the unwrapping's error text.
// `error` may be null; otherwise it is assigned a text when the reply could not be read or
// lacks the name, address or states, and left untouched on success.
NetworkStatus readNetworkStatus(const ZyrJsonValue& result, const std::string& replyError, std::string* error);

// The fees in a fee reply's `result`. `error` may be null; otherwise it is given the first
// reason the reply could not be read whole (`replyError` when there is one, else the part
// that was missing), and left untouched when nothing was missing.
FeeInfoStruct readFee(const ZyrJsonValue& result, const std::string& replyError, std::string* error);

}  // namespace NetworkSpace
