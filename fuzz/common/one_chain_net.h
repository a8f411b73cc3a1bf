// The network the node-command fuzz targets run over: "Dunmoor" (native ticker "ZORB") with
// one chain "main", registered once per process with a ledger of its own. Header only.
#pragma once

#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/net/zyr_chain_net_start.h"

#include <cstdlib>

namespace zyr_fuzz {

// The registered network, kept in this function's own storage; aborts when it cannot be made.
// Call once per process.
inline zyr_chain_net_t *one_chain_net(uint64_t a_net_id)
{
    static zyr_chain_t *s_chains[1] = {zyr_chain_create("Dunmoor", "main", a_net_id, 1)};
    static zyr_chain_net_t s_net = {};
    s_net.id = a_net_id;
    s_net.name = "Dunmoor";
    s_net.native_ticker = "ZORB";
    s_net.chains = s_chains;
    s_net.chains_count = 1;
    if (!s_chains[0] || zyr_chain_net_register(&s_net) || !(s_net.ledger = zyr_ledger_create(&s_net, 0x0101)))
        abort();
    return &s_net;
}

} // namespace zyr_fuzz
