/*
 * Decrees of a network: its decree state (owner keys and the number of owner signatures a
 * decree needs), the registry of known decrees keyed by the decree datum's hash with an
 * applied flag, the verification of a decree before it is accepted and the common-decree
 * handler that checks a decree's content and applies it.
 *
 * A decree enters the registry when it is read from one of the network's chains
 * (zyr_chain_net_decree_load); it takes effect when its anchor arrives
 * (zyr_chain_net_anchor_load, zyr_chain_net_anchor.h).
 *
 * Some subtypes change the stake registry (chain/node/services/stake/); its operations are
 * the default ones, and zyr_chain_net_decree_set_ops replaces them (a test's stand-in).
 * The consensus subtypes go to the TESSAL setters (zyr_chain_cs_tessal.h).
 *
 * Locks: the state and the registry of all networks share one lock of this module; the
 * decree pointers handed out stay valid until the entry is removed (deinit).
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_datum_decree.h"
#include "chain/node/base/zyr_chain_net.h"
#include "sdk/core/zyr_list.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_chain_net_decree {
    zyr_list_t *pkeys;          /* zyr_pkey_t records, owned by the state */
    uint16_t num_of_owners;
    uint16_t min_num_of_owners; /* distinct valid owner signatures a decree needs */
} zyr_chain_net_decree_t;

/* Owner keys of a chain: a new list of new zyr_pkey_t records (the caller takes both), their
 * count and the minimum count; NULL when the chain has no owners. */
typedef zyr_list_t *(*zyr_chain_net_decree_owners_cb_t)(zyr_chain_t *chain, uint64_t *count, uint16_t *min_count);
/* Sets (or with NULL clears) the owner-keys callback of a chain, which its consensus provides. */
void zyr_chain_net_decree_set_owners_callback(const zyr_chain_t *chain, zyr_chain_net_decree_owners_cb_t callback);

/* What the stake registry does for the decrees. Each may be NULL. */
typedef struct zyr_chain_net_decree_ops {
    int (*stake_verify_key_and_node)(const zyr_chain_addr_t *signing_addr, uint64_t node_addr);
    void (*stake_key_delegate)(zyr_chain_net_t *net, const zyr_chain_addr_t *signing_addr,
                               const zyr_hash_fast_t *stake_tx_hash, uint256_t value, uint64_t node_addr,
                               const zyr_pkey_t *pkey);
    void (*stake_key_invalidate)(const zyr_chain_addr_t *signing_addr);
    size_t (*stake_get_total_keys)(uint64_t net_id, size_t *inactive_count);
    void (*stake_set_allowed_min_value)(uint64_t net_id, uint256_t value);
    void (*stake_set_percent_max)(uint64_t net_id, uint256_t value);
    void (*stake_pkey_update)(zyr_chain_net_t *net, const zyr_pkey_t *pkey);
    /* An invalidation decree's revocation (the key stays a validator of the blocks made before
     * it); NULL: stake_key_invalidate. */
    void (*stake_key_revoke)(const zyr_chain_addr_t *signing_addr);
} zyr_chain_net_decree_ops_t;
/* Installs the operations (copied); NULL brings back the stake registry's. A NULL member is
 * answered as an empty registry would, and its effect is logged. */
void zyr_chain_net_decree_set_ops(const zyr_chain_net_decree_ops_t *ops);

/* Creates the network's decree state from the first chain whose owner-keys callback gives a
 * list. 0; -106 no network; -1 no owner keys ("Certificates for net %s not found."); -2 memory. */
[[nodiscard]] int zyr_chain_net_decree_init(zyr_chain_net_t *net);
/* Drops the network's policies, its decree state and every registry entry. 0. */
int zyr_chain_net_decree_deinit(zyr_chain_net_t *net);
/* The network's decree state (borrowed), or NULL. */
zyr_chain_net_decree_t *zyr_chain_net_get_net_decree(const zyr_chain_net_t *net);
/* Replaces the network's decree state with `decree` (taken; NULL removes it). */
void zyr_chain_net_set_net_decree(zyr_chain_net_t *net, zyr_chain_net_decree_t *decree);

/* 0 when the decree may be accepted; else the negative code of the first failed step:
 * -120/-121 size, -122 network, -123 already registered, -100 no signatures or undefined
 * type, -404 no decree state, -106 too few unique signatures, -107 too few valid owner
 * signatures, or the content check's code. data_size is the carrying datum's payload size. */
[[nodiscard]] int zyr_chain_net_decree_verify(zyr_chain_net_t *net, zyr_chain_datum_decree_t *decree,
                                              size_t data_size, const zyr_hash_fast_t *decree_hash);
/* The registered decree of that hash (borrowed) or NULL; *is_applied (optional) its flag. */
zyr_chain_datum_decree_t *zyr_chain_net_decree_get_by_hash(zyr_chain_net_t *net, const zyr_hash_fast_t *decree_hash,
                                                           bool *is_applied);
/* 0 after clearing the entry's applied flag; -1 missing argument; -2 no such entry. */
int zyr_chain_net_decree_reset_applied(zyr_chain_net_t *net, const zyr_hash_fast_t *decree_hash);

/* A decree datum read from one of the network's chains: registered under its hash (a copy,
 * or a pointer into the storage of a memory-mapped chain), not applied. 0; 1 already
 * registered; -1 missing argument or a decree of a wrong size; -2 memory. */
[[nodiscard]] int zyr_chain_net_decree_load(zyr_chain_t *chain, const zyr_chain_datum_decree_t *decree,
                                            size_t decree_size, const zyr_hash_fast_t *decree_hash);
/* Applies the registered decree on behalf of its anchor (the common handler with apply and
 * anchored set; a service decree has nothing to apply) and sets its applied flag. 0, or the
 * handler's code; -111 not registered; -109 already applied. */
[[nodiscard]] int zyr_chain_net_decree_apply(zyr_chain_net_t *net, const zyr_hash_fast_t *decree_hash);

#ifdef __cplusplus
}
#endif
