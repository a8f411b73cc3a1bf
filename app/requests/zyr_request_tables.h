// Shorthands and shared failure texts for the request tables (request sources only).
#pragma once

#include "app/requests/zyr_requests.h"

namespace zyr_request_tables {

using P = ZyrRequestBase::Part;
constexpr auto W = P::Word;
constexpr auto V = P::Value;
constexpr auto S = P::IfSet;
constexpr auto F = P::Flag;
constexpr const char* URL = nullptr;  // the node URL test

constexpr const char* kUrl = "The node url is not specified.";
constexpr const char* kUrlNoStop = "The node url is not specified";
constexpr const char* kNetName = "The network name is not specified";
constexpr const char* kNetwork = "The network is not specified.";
constexpr const char* kNet = "The net is not specified.";
constexpr const char* kPair = "The pair is not specified";

}  // namespace zyr_request_tables
