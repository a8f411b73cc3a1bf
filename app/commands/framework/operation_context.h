// The bookkeeping of one operation: the command, the parameters as the caller gave them and
// as the command runs with them, and what the transaction queue and the commands need
// (wallet, fee and node data, queue hash, session, transaction hash, times and flags).
// A plain value: copies cross threads by value and every copy belongs to one owner.
//
// The JSON text form lists every field except isExternal, members in byte order of their
// names; reading it back never fails (a missing or mistyped member keeps its default).
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace CommandExecution {

struct OperationContext {
    // Ordered by the bytes of the key, keys unique; values are texts.
    using ParamMap = std::map<std::string, std::string>;

    std::string commandName;
    ParamMap bootstrapParams;
    ParamMap effectiveParams;
    std::string queueHash;
    int64_t createdAt = 0;
    std::string sessionId;
    std::string txHash;
    bool isExecuting = false;
    bool needsSign = true;
    std::string walletPath;
    std::string walletAddress;
    std::string nativeTicker;
    std::string feeNet;
    std::string feeNetAddr;
    std::string nodeUrl;
    std::string nodeMode;
    std::string dataPath;
    std::string requestId;
    int64_t startTime = 0;
    bool isExternal = false;  // never written to the JSON text form

    // Compact JSON text of the 19 persisted fields.
    std::string toJsonString() const;
    // The context a JSON text form describes; the default context for anything else.
    static OperationContext fromJsonString(const std::string& text);
};

}  // namespace CommandExecution
