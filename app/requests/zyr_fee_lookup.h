// The fee data of a network that the command base completes a transaction with, and the
// lookup that reads it from the node (balances in mivanto). A statistic the node did not
// give reads as "0".
#pragma once

#include <functional>
#include <map>
#include <string>

struct ZyrFeeSummary {
    std::string netFeeBalance = "0";
    std::string netFeeAddress;
    std::string tokenNative;
    std::string medianValidatorBalance = "0";
};

// Asks the node for the fee data of params["network"] (the node address is params["nodeUrl"]
// when given; the command base hands over only these two); false when the node could not be asked or gave no fee block.
using ZyrFeeLookup = std::function<bool(const std::map<std::string, std::string>& params, ZyrFeeSummary& out)>;
