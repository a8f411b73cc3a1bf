// The node's networks: the names it serves ("net list") and the status of one network
// ("net -net N get status": name, this node's address, links, states, sync percent).
//
// Neither parser throws. A failed list is empty; a failed status is the default record with
// a failure text for the caller (see getNetworkStatus). Log lines carry the class name as
// their tag. One object serves one call on one thread.
#pragma once

#include "app/requests/network_readers.h"
#include "app/requests/zyr_requests.h"

#include <string>
#include <vector>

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
