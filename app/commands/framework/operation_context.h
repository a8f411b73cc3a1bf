// The bookkeeping of one operation that a command carries and hands to its node requests.
// For now it holds the fields the command history reads; the rest of the record (parameter
// maps, times, flags, fee and node data, JSON form) comes with the operation routing layer.
#pragma once

#include <string>

namespace CommandExecution {

struct OperationContext {
    std::string queueHash;
    std::string walletAddress;
    std::string nodeUrl;
    std::string nodeMode;
};

}  // namespace CommandExecution
