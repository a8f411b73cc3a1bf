// The bookkeeping of one operation that a command carries and hands to its node requests.
// For now it holds the fields the command history reads; the rest of the record (parameter
// maps, times, flags, fee and node data, JSON form) comes with the operation routing layer.
#pragma once

#include <map>
#include <string>

namespace CommandExecution {

struct OperationContext {
    std::string commandName;
    std::map<std::string, std::string> bootstrapParams;
    std::map<std::string, std::string> effectiveParams;
    std::string queueHash;
    std::string sessionId;
    std::string walletAddress;
    std::string nativeTicker;
    std::string feeNet;
    std::string nodeUrl;
    std::string nodeMode;
    std::string requestId;
};

}  // namespace CommandExecution
