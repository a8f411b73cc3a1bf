// "version": {"result": [{"status": "<product> version <number>"}]};
// "srv_xchange token_pair ... rate average": {"result": [{"last_rate", "last_rate_time"}]}.
#include "app/requests/node_info_responses.h"

#include "app/core/zyr_log_message.h"
#include "app/json/rfc2822_date.h"
#include "app/requests/version_reader.h"

std::string ZyrVersionResponse::getVersion(const std::map<std::string, std::string>& params)
{
    // Only the value of the pair is used; the error text is dropped, so the caller learns of a
    // failure from the returned word alone.
    return Zyr::readNodeVersionWord(getJsonResultDoc(requestToNode(params), "getVersion").first);
}

XchangeAverageInfo ZyrXchangeAverageResponse::getXchangeAverage(const std::map<std::string, std::string>& params)
{
    XchangeAverageInfo info;
    const ZyrJsonValue result = getJsonResultDoc(requestToNode(params), "getXchangeAverage current rate").first;
    const ZyrJsonArray list = result.toArray();
    if (!result.isArray() || list.isEmpty() || !list.at(0).isObject())
        return info;
    const ZyrJsonObject first = list.at(0).toObject();
    // An error reported by the node returns the defaults without the warning below, which is kept
    // for replies whose keys have changed.
    if (first.contains("errors"))
        return info;
    if (!first.contains("last_rate") || !first.contains("last_rate_time")) {
        ZyrLogMessage(ZYR_LOG_WARNING, "ZyrXchangeAverageResponse")
            << "[getXchangeAverage] Either the structure or the names of the keys have changed.";
        return info;
    }
    const std::string rate = first.value("last_rate").toString();
    // An empty rate keeps the default "0.0".
    if (!rate.empty())
        info.lastRate = rate;
    // A separate variable is needed because int64_t may be a different type from long long, and a
    // reference to one cannot bind to the other. If the date cannot be read, lastRateTime stays 0
    // while the rate is kept.
    long long seconds = 0;
    if (Zyr::parseNodeDateTime(first.value("last_rate_time").toString(), seconds))
        info.lastRateTime = seconds;
    return info;
}
