// ZyrFeeResponse: the fees of one network read from the node into a FeeInfoStruct.
//
// The parser never throws and reports no error code: a reply of an unexpected shape gives
// a record that keeps some or all of its defaults, and the reason goes to the log as a
// warning under the tag "ZyrFeeResponse". Amounts stay text, as the node wrote them.
// Threads: made, used once and dropped on one worker thread; it blocks on the node.
#pragma once

#include "app/requests/zyr_fee_lookup.h"
#include "app/requests/zyr_requests.h"

#include <map>
#include <string>

namespace NetworkSpace {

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

}  // namespace NetworkSpace

class ZyrFeeResponse : public ZyrFeeRequest {
public:
    using ZyrFeeRequest::ZyrFeeRequest;

    // Asks "net -net <network> get fee" and reads the reply; the record is owned by the caller.
    NetworkSpace::FeeInfoStruct getFee(const std::map<std::string, std::string>& params);

    // The command base's fee lookup answered from this parser (install it with
    // ZyrAbstractCommand::setFeeLookup at start-up).
    static ZyrFeeLookup feeLookup();
};
