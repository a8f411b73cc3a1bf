/*
 * The node's network services by name, and the service-payment cache: per owner key hash, the
 * service-payment conditional chains of every network, so listings need not scan the ledger.
 *
 * The registry holds borrowed service objects (each begins with its 64-bit uid) under their
 * names in registration order; a later entry of the same name wins. The cache owns its
 * records and answers nothing while switched off (the start state). Lookups return copies the
 * caller owns. Both have their own locks.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/node/base/zyr_chain_net.h"
#include "sdk/core/zyr_math_types.h"
#include "sdk/core/zyr_sha3.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zyr_chain_net_srv {
    uint64_t uid; /* first: callers of the lookup read only this */
} zyr_chain_net_srv_t;

/* Registers a service under a name (borrowed; it must outlive its registration). 0; -1 for a
 * missing argument or no memory. */
[[nodiscard]] int zyr_chain_net_srv_register(const char *name, zyr_chain_net_srv_t *srv);
/* Removes every entry of that service. */
void zyr_chain_net_srv_unregister(const zyr_chain_net_srv_t *srv);
/* The service of that name (exact), or NULL. */
zyr_chain_net_srv_t *zyr_chain_net_srv_get_by_name(const char *name);

typedef struct zyr_chain_srv_pay_cache_entry {
    zyr_hash_fast_t first_tx_hash; /* the chain's opening transaction */
    zyr_hash_fast_t last_tx_hash;  /* its newest transaction */
    uint256_t value;
    uint64_t srv_uid;
    char token_ticker[10];
    int out_cond_idx; /* negative when none */
    bool spent;
} zyr_chain_srv_pay_cache_entry_t;

typedef struct zyr_chain_srv_pay_cache_list {
    uint64_t count;
    zyr_chain_srv_pay_cache_entry_t **entries;
} zyr_chain_srv_pay_cache_list_t;

/* Switches the cache on or off; switching off drops its records. */
void zyr_chain_srv_pay_cache_set_enabled(bool enabled);
/* Adds a copy of the record for the owner on the network (ignored while off). 0; -1 for a
 * missing argument, the cache off or no memory. */
[[nodiscard]] int zyr_chain_srv_pay_cache_add(uint64_t net_id, const zyr_hash_fast_t *owner_pkey_hash,
                                const zyr_chain_srv_pay_cache_entry_t *entry);
/* Copies of the owner's records on the network, in the order added, or NULL (off, a missing
 * argument, none, no memory). Free with zyr_chain_srv_pay_cache_list_free. */
zyr_chain_srv_pay_cache_list_t *zyr_chain_srv_pay_cache_get(const zyr_chain_net_t *net,
                                                            const zyr_hash_fast_t *owner_pkey_hash);
void zyr_chain_srv_pay_cache_list_free(zyr_chain_srv_pay_cache_list_t *list);

/* The check of a spent service payment (zyr_ledger_cond_check_callback_t), registered with the
 * ledger by the node's start: the client who locked it (owner) takes it back, or the provider
 * whose key hash it names collects it (the transaction's first signer). 0 accepts; -2 refuses. */
typedef struct zyr_chain_tx_out_cond zyr_chain_tx_out_cond_t;
typedef struct zyr_chain_datum_tx zyr_chain_datum_tx_t;
int zyr_chain_net_srv_pay_verificator(zyr_ledger_t *ledger, zyr_chain_tx_out_cond_t *cond, zyr_chain_datum_tx_t *tx,
                                      bool owner, bool for_apply);

#ifdef __cplusplus
}
#endif
