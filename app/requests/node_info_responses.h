// Two small reply parsers: the node's version word and the average rate of an exchange
// pair. Neither throws; a failure gives the default answer and a warning (tags
// "ZyrVersionResponse", "ZyrXchangeAverageResponse"). Used once on one worker thread.
#pragma once

#include "app/requests/zyr_requests.h"

#include <cstdint>
#include <map>
#include <string>

struct XchangeAverageInfo {
    int64_t lastRateTime = 0;  // seconds since the epoch (UTC)
    std::string lastRate = "0.0";
};

class ZyrVersionResponse : public ZyrVersionRequest {
public:
    using ZyrVersionRequest::ZyrVersionRequest;
    // The last word of the node's "status" ("vorteline-node version 5.7-35" gives "5.7-35"),
    // or empty.
    std::string getVersion(const std::map<std::string, std::string>& params);
};

class ZyrXchangeAverageResponse : public ZyrXchangeAverageRequest {
public:
    using ZyrXchangeAverageRequest::ZyrXchangeAverageRequest;
    XchangeAverageInfo getXchangeAverage(const std::map<std::string, std::string>& params);
};
