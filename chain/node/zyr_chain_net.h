/*
 * The node's network object: one record per network holding what the ledger and the
 * node-side code read of it (id first, name, native ticker, chains, ledger, PoA keys, fee)
 * and its state. Registering a network registers, from this one record, the per-network
 * records the layers below look networks up by (chain/common's view, the node record, the
 * block cache's ledger questions), their ledger questions answered by the network's ledger,
 * so a network is registered once.
 *
 * The network subsystem proper (start-up from configuration, links, synchronisation) is not
 * built here; node code and tests fill the record and register it. The wallet registers
 * none. The fee is handed to chain/common's fee record at registration (change it later with
 * zyr_chain_net_tx_set_fee). A registered record (and what it points to) must outlive its registration; the
 * registry has its own lock, the state is read and written atomically.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_block_cache.h"
#include "chain/common/zyr_chain_common.h"
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "chain/common/zyr_chain_net_view.h"
#include "chain/node/zyr_chain_node_net.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "sdk/core/zyr_math_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_ledger zyr_ledger_t;
typedef struct zyr_pkey zyr_pkey_t;

typedef enum zyr_chain_net_state {
    NET_STATE_LOADING = 0,
    NET_STATE_OFFLINE = 1,
    NET_STATE_LINKS_PREPARE = 2,
    NET_STATE_LINKS_CONNECTING = 3,
    NET_STATE_LINKS_ESTABLISHED = 4,
    NET_STATE_SYNC_CHAINS = 5,
    NET_STATE_ONLINE = 6,
} zyr_chain_net_state_t;

struct zyr_chain_net {
    uint64_t id;               /* first: a pointer to the network is a pointer to its id */
    const char *name;          /* "" for an unnamed network; borrowed */
    const char *native_ticker; /* borrowed */
    zyr_chain_t **chains;      /* in the network's order; borrowed */
    size_t chains_count;
    zyr_ledger_t *ledger;      /* owned by whoever created it (zyr_ledger_create) */
    zyr_pkey_t **poa_keys;     /* PoA public keys; borrowed */
    size_t poa_keys_count;
    uint256_t fee_value;
    zyr_chain_addr_t fee_addr;
    int state;                 /* zyr_chain_net_state_t; use the accessors below */
};

/* Registers the network under its id (replacing one of that id) and, from it, its view,
 * node record and block-cache ledger record. 0; -1 for NULL; -2 when memory runs out. */
int zyr_chain_net_register(zyr_chain_net_t *net);
/* Removes the network of that id and its derived records, if any. */
void zyr_chain_net_unregister(uint64_t net_id);
/* The network of that id (borrowed), or NULL. */
zyr_chain_net_t *zyr_chain_net_by_id(uint64_t net_id);

/* True while the network's state is NET_STATE_LOADING; false for NULL. */
bool zyr_chain_net_get_load_mode(const zyr_chain_net_t *net);
/* The network's state; NET_STATE_OFFLINE for NULL. */
int zyr_chain_net_get_state(const zyr_chain_net_t *net);
void zyr_chain_net_set_state(zyr_chain_net_t *net, int state);
/* The network's first chain whose default datum kinds include the kind (CHAIN_TYPE_TX ...),
 * borrowed, or NULL. */
zyr_chain_t *zyr_chain_net_get_default_chain_by_chain_type(const zyr_chain_net_t *net, int kind);

/* The block cache's ledger questions of the registered network (borrowed, valid while it
 * stays registered), or NULL. */
const zyr_chain_block_ledger_t *zyr_chain_net_block_ledger(uint64_t net_id);
/* The wallet layer's network view answered by the registered networks and their ledgers
 * (static; install it with zyr_chain_wallet_set_net_view). */
const zyr_chain_wallet_net_view_t *zyr_chain_net_wallet_view(void);

#ifdef __cplusplus
}
#endif
