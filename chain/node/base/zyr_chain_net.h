/*
 * The node's network object and the process-wide registry of networks.
 *
 * One record per network: its id and name, native ticker, group prefix, chains in load
 * order, ledger, PoA keys, network fee, state pair and block reward list. The registry keeps
 * the records in the order they were registered (the order a node reads its network files),
 * found by their whole name or their id. Registering a network also registers, from the same
 * record, what the layers below look networks up by (chain/common's view, the block cache's
 * ledger questions, the "block" command's resolver), so a network is registered once.
 *
 * The wallet registers none: every lookup answers "not found" (NULL, false or 0).
 *
 * Ownership: the record and what it points to (name, chains array, keys) are borrowed and
 * must outlive the registration; the reward list belongs to the record and is released by
 * zyr_chain_net_unregister. The registry has its own lock; the state pair is read and written
 * atomically; every other field is changed only before registration or by its owner.
 *
 * Networks are loaded from configuration by zyr_chain_net_load.h; node code and tests may also
 * fill a record and register it.
 *
 * On the node side's ground floor so that every floor may read networks: the registry, the
 * lookups and the accessors are here (zyr_chain_net_registry.cpp); registering, the state pass,
 * stopping and purging a network and the wallet layer's view are the network floor's, declared
 * there (chain/node/net/zyr_chain_net_start.h), which their callers stand above.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_block_cache.h"
#include "chain/common/zyr_chain_common.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "chain/common/zyr_chain_net_view.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_math_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_ledger zyr_ledger_t;
typedef struct zyr_pkey zyr_pkey_t;
struct zyr_global_db_cluster;

typedef enum zyr_chain_net_state {
    NET_STATE_LOADING = 0,
    NET_STATE_OFFLINE = 1,
    NET_STATE_LINKS_PREPARE = 2,
    NET_STATE_LINKS_CONNECTING = 3,
    NET_STATE_LINKS_ESTABLISHED = 4,
    NET_STATE_SYNC_CHAINS = 5,
    NET_STATE_ONLINE = 6,
} zyr_chain_net_state_t;

typedef enum zyr_chain_node_role {
    NODE_ROLE_ROOT_MASTER = 0x00,
    NODE_ROLE_ROOT = 0x01,
    NODE_ROLE_ARCHIVE = 0x02,
    NODE_ROLE_CELL_MASTER = 0x10,
    NODE_ROLE_MASTER = 0x20,
    NODE_ROLE_FULL = 0xf0,
    NODE_ROLE_LIGHT = 0xff,
} zyr_chain_node_role_t;

/* One reward change: from block `block_num` on, `value`. The list is newest first; the head's
 * prev is the oldest record, the oldest record's next is NULL. */
typedef struct zyr_chain_net_reward {
    uint64_t block_num;
    uint256_t value;
    struct zyr_chain_net_reward *prev, *next;
} zyr_chain_net_reward_t;

struct zyr_chain_net {
    uint64_t id;               /* first: a pointer to the network is a pointer to its id */
    const char *name;          /* "" for an unnamed network; borrowed */
    const char *gdb_groups_prefix; /* prefix of the network's database groups; NULL: the name */
    const char *native_ticker; /* borrowed */
    zyr_chain_t **chains;      /* in the network's order; borrowed */
    size_t chains_count;
    zyr_ledger_t *ledger;      /* owned by whoever created it (zyr_ledger_create) */
    zyr_pkey_t **poa_keys;     /* PoA public keys; borrowed */
    size_t poa_keys_count;
    uint256_t fee_value;
    zyr_chain_addr_t fee_addr;
    bool mempool_autoproc;
    int state;                 /* zyr_chain_net_state_t; use the accessors below */
    int target_state;          /* the state asked for; use the accessors below */
    int node_role;             /* zyr_chain_node_role_t */
    uint16_t acl_idx;
    zyr_chain_net_reward_t *rewards; /* newest first; use the reward operations */

    /* Ledger questions that node code can answer otherwise (a node's own overrides, test
     * doubles); each NULL one is answered by `ledger` through the zyr_chain_net_* helpers. */
    uint64_t (*blockchain_time)(zyr_ledger_t *ledger);
    bool (*tx_out_is_used)(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash, int out_idx,
                           zyr_hash_fast_t *spender_out);
    zyr_hash_fast_t (*final_chain_tx_hash)(zyr_ledger_t *ledger, int cond_subtype, const zyr_hash_fast_t *tx_hash,
                                           bool unspent_only);
    /* The token's UTXO blocklist blocks that output (zyr_chain_net_utxo_is_blocked). */
    bool (*utxo_is_blocked)(zyr_ledger_t *ledger, const char *ticker, const zyr_hash_fast_t *tx_hash,
                            uint32_t out_idx);
    /* The token's description text, borrowed, or NULL (zyr_chain_net_token_description). */
    const char *(*token_description)(zyr_ledger_t *ledger, const char *ticker);
    /* The ledger would accept the transaction: 0, else its refusal code
     * (zyr_chain_net_tx_add_check). */
    int (*tx_add_check)(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx, size_t tx_size,
                        const zyr_hash_fast_t *tx_hash);
    /* Questions the network's ledger does not answer yet; each may be NULL ("no", "none"). */
    /* The validator stake signed by that key hash: its sovereign tax (coin fraction, 1.0 =
     * 10^18) and sovereign address; false when there is no such stake. Registering a record
     * that has none fills in the stake registry's (zyr_chain_net_srv_stake_get_sovereign),
     * which the block fee collection always asks. */
    bool (*stake_by_pkey_hash)(uint64_t net_id, const zyr_hash_fast_t *pkey_hash, uint256_t *sovereign_tax,
                               zyr_chain_addr_t *sovereign_addr);

    /* ---- filled when the network is loaded from its configuration (zyr_chain_net_init) ---- */
    zyr_config_t *config;        /* the network file, owned by a loaded network */
    uint64_t *bridged_networks;  /* ids; owned by a loaded network */
    uint16_t bridged_networks_count;
    zyr_stream_node_addr_t *permanent_node_addrs; /* owned by a loaded network */
    uint16_t permanent_node_addrs_count;
    uint16_t ledger_flags;       /* the flags its ledger was created with */
    void *_loaded;               /* private record of a loaded network; NULL for a registered one */
    /* The TESSAL sessions of the network's chains (chain/node/consensus/zyr_chain_cs_tessal.h):
     * made with the first session, freed when the network is unregistered. */
    struct zyr_chain_tessal_registry *tessal_sessions;
    /* The network's shared-database clusters, made by its loading step and deleted with it
     * (NULL for a registered network): one mempool cluster per chain, in chain order (each for
     * the chain's mempool group); the validators' cluster (validators are members with role 2);
     * the nodes' cluster, whose role cluster lists the authorised nodes (role 3). Their links
     * cluster is the network's cluster of live links. */
    struct zyr_global_db_cluster **mempool_clusters;
    size_t mempool_clusters_count;
    struct zyr_global_db_cluster *validators_cluster;
    struct zyr_global_db_cluster *nodes_cluster;
};

/* ---- registry ---- */

/* Lookups (borrowed results, NULL when nothing is registered). By the whole name, exactly. */
zyr_chain_net_t *zyr_chain_net_by_id(uint64_t net_id);
zyr_chain_net_t *zyr_chain_net_by_name(const char *name);
zyr_ledger_t *zyr_ledger_by_net_name(const char *name);
/* First network in registration order; the next one; NULL after the last or for NULL. */
zyr_chain_net_t *zyr_chain_net_iter_start(void);
zyr_chain_net_t *zyr_chain_net_iter_next(zyr_chain_net_t *net);

/* ---- chains ---- */

/* The first chain whose default kinds contain the kind, else the first whose accepted kinds
 * do; NULL when none or for NULL. */
zyr_chain_t *zyr_chain_net_get_chain_by_chain_type(const zyr_chain_net_t *net, int kind);
/* The first chain whose default kinds contain the kind, or NULL. */
zyr_chain_t *zyr_chain_net_get_default_chain_by_chain_type(const zyr_chain_net_t *net, int kind);
/* The chain of that name, or NULL. */
zyr_chain_t *zyr_chain_net_get_chain_by_name(const zyr_chain_net_t *net, const char *name);
/* "<prefix>.chain-<chain>.mempool" of the first chain accepting the kind: a new text the caller
 * frees, or NULL. */
char *zyr_chain_net_get_gdb_group_mempool_by_chain_type(const zyr_chain_net_t *net, int kind);
/* The same group name of one chain (its network found by the chain's network id), or NULL. */
char *zyr_chain_mempool_group_new(const zyr_chain_t *chain);
/* The network's database group prefix: gdb_groups_prefix, else its name; "" for NULL. */
const char *zyr_chain_net_get_gdb_groups_prefix(const zyr_chain_net_t *net);
/* The chain's mempool cluster: the one at the chain's place in its network's run of mempool
 * clusters. NULL (logged) for a NULL chain, a chain of no network, a network without mempool
 * clusters, or a chain that is not among its network's chains. */
struct zyr_global_db_cluster *zyr_chain_net_get_mempool_cluster(const zyr_chain_t *chain);
/* A validator's node joins the chain's mempool cluster with role 3 and the network's validators
 * cluster with role 2 (both are tried); true only when both took it. */
bool zyr_chain_net_add_validator_to_clusters(const zyr_chain_t *chain, const zyr_stream_node_addr_t *node_addr);
/* The mirror: the node leaves the role clusters of both (an absent mempool cluster fails);
 * false at once without a validators cluster; true only when both removals succeeded. */
bool zyr_chain_net_remove_validator_from_clusters(const zyr_chain_t *chain, const zyr_stream_node_addr_t *node_addr);

/* ---- state ---- */

/* True while the state is NET_STATE_LOADING; false for NULL. */
bool zyr_chain_net_get_load_mode(const zyr_chain_net_t *net);
/* The state; NET_STATE_OFFLINE for NULL. */
int zyr_chain_net_get_state(const zyr_chain_net_t *net);
int zyr_chain_net_get_target_state(const zyr_chain_net_t *net);
/* A state's printed name ("NET_STATE_ONLINE"…), "NET_STATE_INVALID" for a value outside the table. */
const char *zyr_chain_net_state_name(int state);
void zyr_chain_net_set_state(zyr_chain_net_t *net, int state);
int zyr_chain_net_get_role(const zyr_chain_net_t *net);
/* acl_idx; -1 for NULL. */
int32_t zyr_chain_net_get_acl_idx(const zyr_chain_net_t *net);

/* ---- rewards ---- */

/* 0; -1 for NULL; -2 when block_num is not above the newest record's; -3 out of memory. */
[[nodiscard]] int zyr_chain_net_add_reward(zyr_chain_net_t *net, uint256_t value, uint64_t block_num);
/* The value of the newest record starting at or before block_num; zero when none. */
uint256_t zyr_chain_net_get_reward(const zyr_chain_net_t *net, uint64_t block_num);
/* Removes the newest record (to undo an add). */
void zyr_chain_net_remove_last_reward(zyr_chain_net_t *net);

/* ---- records for the layers below ---- */

/* The block cache's ledger questions of the registered network (borrowed, valid while it
 * stays registered), or NULL. */
const zyr_chain_block_ledger_t *zyr_chain_net_block_ledger(uint64_t net_id);
/* A network's ledger questions are on the ledger floor: chain/node/ledger/zyr_ledger_net.h;
 * registering and the state pass on the network floor: chain/node/net/zyr_chain_net_start.h. */

#ifdef __cplusplus
}
#endif
