// The service orders of a network ("net_srv ... order find") and the node list's text table
// ("node list"), which together give the nodes serving each order. Neither throws; failures
// show in the answer and as warnings (tags "ZyrGetListOrdersResponse", "ZyrGetNodeIPResponse").
// Used once on one worker thread.
#pragma once

#include "app/requests/zyr_requests.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

struct OrdersListResult {
    // Each order holds "hash" and "node_addr" (both non-empty) and the other members it had.
    std::vector<std::map<std::string, std::string>> orderRecords;
    std::string errorText;         // why the list was not read; empty when it was
    bool nodeUnavailable = false;  // the reply was empty and carried no error
};

class ZyrGetListOrdersResponse : public ZyrNetSrvFindOrderRequest {
public:
    using ZyrNetSrvFindOrderRequest::ZyrNetSrvFindOrderRequest;
    OrdersListResult getOrdersList(const std::map<std::string, std::string>& params);
};

class ZyrGetNodeIPResponse : public ZyrNodeListRequest {
public:
    using ZyrNodeListRequest::ZyrNodeListRequest;
    // Node address ("XXXX::XXXX::XXXX::XXXX") to its IPv4 address and port (1 .. 65535), read
    // by Zyr::readNodeIpTable from the node list's text.
    std::map<std::string, std::pair<std::string, int>> getNodeIPs(const std::map<std::string, std::string>& params);
};
