// The record of one command execution in the command history, with its JSON form: toJson
// always writes all 21 keys; fromJson reads any object and gives each missing or ill-typed
// field its empty value. A plain value: copies share only an object or array response.
#pragma once

#include "app/json/json_value.h"

#include <cstdint>
#include <string>

namespace CommandExecution {

struct CommandHistoryEntry {
    std::string requestId;
    std::string commandName;
    int64_t timestampStart = 0;
    int64_t timestampEnd = 0;
    int64_t durationMs = 0;
    ZyrJsonObject params;
    std::string queueHash;
    std::string walletAddress;
    std::string network;
    std::string nodeUrl;
    std::string nodeMode;
    std::string sessionId;
    std::string sessionSource;
    std::string sessionDisplayName;
    ZyrJsonObject peerMetadata;
    bool completed = false;
    bool success = false;
    int32_t errorCode = 0;
    std::string errorMessage;
    ZyrJsonValue response;
    std::string txHash;

    ZyrJsonObject toJson() const;
    static CommandHistoryEntry fromJson(const ZyrJsonObject& json);
};

}  // namespace CommandExecution
