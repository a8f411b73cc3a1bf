// The node's networks: the names it serves ("net list") and the status of one network
// ("net -net N get status": name, this node's address, links, states, sync percent).
//
// Neither parser throws. A failed list is empty; a failed status is the default record with
// a failure text for the caller (see getNetworkStatus). Log lines carry the class name as
// their tag. One object serves one call on one thread.
#pragma once

#include "app/requests/zyr_requests.h"

#include <string>
#include <vector>

namespace NetworkSpace {

// Every field is text; the link counts and the percent are decimal numbers.
struct NetworkStatus {
    std::string networkName;
    std::string nodeAddress;
    std::string activeLinks;
    std::string requiredLinks;
    std::string currentState;
    std::string targetState;
    std::string syncPercent;  // empty when the node reported no "processed" block
};

}  // namespace NetworkSpace

class ZyrListNetworksResponse : public ZyrListNetworksRequest {
public:
    using ZyrListNetworksRequest::ZyrListNetworksRequest;

    // Network names in reply order, empty names left out; blocks until the node answers.
    std::vector<std::string> getListNetworks(const ZyrRequestParams& params);
};

class ZyrNetworkStatusResponse : public ZyrNetworkStatusRequest {
public:
    using ZyrNetworkStatusRequest::ZyrNetworkStatusRequest;

    // The status of params["network"]. `error` may be null; otherwise it is assigned a text
    // when the reply could not be read or lacks the name, address or states, and left
    // untouched on success.
    NetworkSpace::NetworkStatus getNetworkStatus(const ZyrRequestParams& params, std::string* error = nullptr);
};
