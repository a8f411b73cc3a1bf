// The record of one operation: the command it runs, the parameters as the caller gave them
// (bootstrap) and as the command runs with them (effective, after enrichment), and the
// bookkeeping the transaction queue, the commands and the confirmation formatters read:
// queue hash, times, session, transaction hash, flags, wallet, fee and node data.
//
// A plain value: copies share nothing and cross threads by value; it has no lock. Texts are
// UTF-8. The JSON text form holds every field but the external flag; reading it back never
// fails (a text that does not describe an object gives the default record).
#pragma once

#include "app/node/zyr_node_target.h"

#include <cstdint>
#include <map>
#include <string>

namespace CommandExecution {

// Ordered by the bytes of the key.
using ParamMap = std::map<std::string, std::string>;

struct OperationContext {
    std::string commandName;
    ParamMap bootstrapParams;
    ParamMap effectiveParams;
    std::string queueHash;
    int64_t createdAt = 0;  // seconds since the epoch; 0 means unset
    std::string sessionId;
    std::string txHash;
    bool isExecuting = false;
    bool needsSign = true;  // false when the node holds and signs for the wallet
    std::string walletPath;
    std::string walletAddress;
    std::string nativeTicker;
    std::string feeNet;  // mivanto
    std::string feeNetAddr;
    std::string nodeUrl;
    std::string nodeMode;
    std::string dataPath;
    std::string requestId;
    int64_t startTime = 0;  // seconds since the epoch; 0 means unset
    bool isExternal = false;  // a mempool transaction the queue did not make; never in the JSON form

    // Compact JSON text with all 19 members, keys in byte order.
    std::string toJsonString() const;
    // Also reads the older key pairs "operationBootstrapParams"/"effectiveParams" and
    // "userParams"/"enrichedParams". Missing or mistyped members give their defaults.
    static OperationContext fromJsonString(const std::string& text);

    bool operator==(const OperationContext& other) const = default;
    // The node the operation's requests go to.
    operator ZyrNodeTarget() const { return ZyrNodeTarget{nodeUrl}; }
};

// The token a transfer's parameters name: "token", else "token_name", else "token_sell", else
// "tokenIn", else "token_native" (the first key present); empty when none is. The transfer
// plan the transaction commands sign and the confirmations shown for approval both read it.
inline constexpr const char* kTransferTokenKeys[] = {"token", "token_name", "token_sell", "tokenIn", "token_native"};

inline std::string transferToken(const ParamMap& params)
{
    for (const char* key : kTransferTokenKeys) {
        const auto it = params.find(key);
        if (it != params.end())
            return it->second;
    }
    return std::string();
}

// Registers the record with the toolkit's meta-type system under "OperationContext" (once;
// later calls return the same id).
int registerOperationContextMetaType();

}  // namespace CommandExecution
