/*
 * What the network floor does with a network record: registering it (and so installing the
 * answers and hooks the lower floors call back through), taking it out, the state pass, stopping
 * and purging it, and the wallet layer's view of the registered networks.
 *
 * The record, the registry's lookups and the accessors every floor reads are on the ground floor
 * (chain/node/base/zyr_chain_net.h); these are the network floor's (chain/node/net/), so only
 * the network floor, the commands and the programs and tests that start a node include this.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "chain/node/base/zyr_chain_net.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- registering (zyr_chain_net.cpp) ---- */

/* Registers the network (replacing one of that id, which keeps its place) and, from it, its
 * view and block-cache ledger record. 0; -1 for NULL; -2 when memory runs out. */
[[nodiscard]] int zyr_chain_net_register(zyr_chain_net_t *net);
/* Removes the network of that id and its derived records, and releases its reward list. */
void zyr_chain_net_unregister(uint64_t net_id);

/* ---- state (zyr_chain_net_states.cpp, zyr_chain_net.cpp) ---- */

/* Asks for a state: sets the target and queues a state pass. 0 when accepted or already asked
 * for; -1 for NULL or a loading network; else the queueing error. */
int zyr_chain_net_state_go_to(zyr_chain_net_t *net, int state);
/* Asks for OFFLINE and waits up to 5 s for it. True when the target state was ONLINE. */
bool zyr_chain_net_stop(zyr_chain_net_t *net);
/* Rebuilds the network's ledger from its chain files: drops the stake list, the decree state and
 * the ledger with its cache groups, reloads every chain from its cells into the ledger (fees
 * reset), takes in what waits in the chains' thresholds and makes the decree state again when
 * there was one. Meant for a stopped network. The decree re-creation's result (0 without one);
 * -106 for NULL. */
int zyr_chain_net_purge(zyr_chain_net_t *net);

/* ---- records for the layers below ---- */

/* The wallet layer's network view answered by the registered networks and their ledgers
 * (static; install it with zyr_chain_wallet_set_net_view). */
const zyr_chain_wallet_net_view_t *zyr_chain_net_wallet_view(void);

#ifdef __cplusplus
}
#endif
