// Small pieces the node family's commands share.
#pragma once

#include "app/commands/framework/zyr_param_conversions.h"
#include "app/json/json_value.h"
#include "app/requests/zyr_request_base.h"

#include <string>

namespace ZyrNodeCommandUtil {

// {key: value}.
inline ZyrJsonObject single(const char* key, ZyrJsonValue value)
{
    ZyrJsonObject o;
    o.insert(key, std::move(value));
    return o;
}

// The parameters as the request map with the operation's node address, whatever the caller
// gave as "nodeUrl" (an empty address makes the request refuse).
inline ZyrRequestParams operationNodeParams(const ZyrJsonObject& params, const std::string& nodeUrl)
{
    ZyrRequestParams map = Zyr::jsonObjectToParamMap(params);
    map["nodeUrl"] = nodeUrl;
    return map;
}

}  // namespace ZyrNodeCommandUtil
