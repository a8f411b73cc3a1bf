// The node's registry of networks, on the ground floor: the records in registration order with
// their two indexes, and the derived records every floor reads (chain/common's view, the block
// cache's ledger record). The network floor fills an entry and hands it over when it registers
// a network (zyr_chain_net_register, chain/node/net/zyr_chain_net.cpp), so every lookup, chain
// and state accessor of chain/node/base/zyr_chain_net.h is answered here, below every caller.
// Internal to the node side (C++ only).
#pragma once

#include <memory>

#include "chain/node/base/zyr_chain_net.h"

struct zyr_chain_net_entry {
    zyr_chain_net_t *net;
    zyr_chain_net_view_t view;
    zyr_chain_block_ledger_t block_ledger;
};

/* Takes the entry in (replacing the entry of the same network id, which keeps its place) and
 * registers its view and the network's fee. 0; -1 when another network id holds the name;
 * -2 when memory runs out (the registry is then as it was). */
[[nodiscard]] int zyr_chain_net_registry_add(std::unique_ptr<zyr_chain_net_entry> entry);
/* Removes the entry of that id with its view, and releases the network's reward list; false
 * when none is registered. */
bool zyr_chain_net_registry_remove(uint64_t net_id);
/* The wallet layer's network list (zyr_chain_wallet_net_view_t's list): the registered
 * networks in order, at most `max` written; the number registered. */
size_t zyr_chain_net_registry_wallet_list(zyr_chain_wallet_net_t *out, size_t max);
