// The composers' leading record written in a call's argument list.
#pragma once

#include "chain/wallet/zyr_chain_tx_compose.h"

namespace compose_test {

// node_at(net_id, net_name, native_ticker, url, port, cert_name) in a composer's argument list:
// a temporary of the call's full expression, so the record lives until the composer returns.
struct node_at {
    node_at(uint64_t net_id, const char *net_name, const char *native_ticker, const char *url, int port,
            const char *cert_name)
        : rec{net_id, net_name, native_ticker, url, static_cast<uint16_t>(port), cert_name, nullptr}
    {
    }
    operator const zyr_chain_tx_compose_node_t *() const { return &rec; }
    zyr_chain_tx_compose_node_t rec;
};

}  // namespace compose_test
