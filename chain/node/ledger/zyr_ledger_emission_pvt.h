/*
 * The emission records and the internal steps of emissions: the check with its outputs, the
 * lookups the transaction check uses, the record layer of stake-lock emissions and the cache
 * records. C++ only, node-side.
 *
 * A record is free while `tx_used_out` is blank and taken once it holds the hash of the
 * transaction that took it. Records live until the ledger is freed, so a found record stays
 * valid after the table lock is released; `tx_used_out` is written only by transaction
 * adding and removal.
 */
#pragma once

#include "chain/common/zyr_chain_datum_token.h"
#include "chain/node/ledger/zyr_ledger_emission.h"
#include "chain/node/ledger/zyr_ledger_token_pvt.h"

/* One emission of a token, in its token's `emissions` table. */
struct zyr_ledger_emission_item {
    zyr_hash_fast_t emission_hash;
    zyr_chain_datum_token_emission_t *datum; /* owned, current layout */
    uint64_t datum_size;
    zyr_hash_fast_t tx_used_out; /* blank while nobody took it */
};
typedef struct zyr_ledger_emission_item zyr_ledger_token_emission_item_t;

/* The check. emission_out (may be NULL) receives on 0 the owned copy in the current layout
 * (the caller frees it) and emission_size_out its size; token_out (may be NULL) the token
 * record, and asking for it admits legacy versions. */
int zyr_ledger_pvt_emission_add_check(zyr_ledger_t *ledger, const void *datum, size_t datum_size,
                                      const zyr_hash_fast_t *datum_hash, zyr_chain_datum_token_emission_t **emission_out,
                                      size_t *emission_size_out, zyr_ledger_token_item_t **token_out);
/* The token's emission record of that hash, or NULL; token_out (may be NULL) receives the
 * token as soon as it is found, also when the emission is not. */
zyr_ledger_token_emission_item_t *zyr_ledger_pvt_emission_item_find(zyr_ledger_t *ledger, const char *ticker,
                                                                    const zyr_hash_fast_t *emission_hash,
                                                                    zyr_ledger_token_item_t **token_out);
/* The stake-lock emission record of that stake-lock transaction, or NULL. */
zyr_ledger_stake_lock_item_t *zyr_ledger_pvt_stake_lock_item_find(zyr_ledger_t *ledger,
                                                                  const zyr_hash_fast_t *stake_lock_tx_hash);
/* Registers a stake-lock emission (the cache load). 0; -1 a NULL argument or one already
 * registered; -2 memory. */
int zyr_ledger_pvt_stake_lock_item_add(zyr_ledger_t *ledger, const zyr_hash_fast_t *stake_lock_tx_hash,
                                       const zyr_hash_fast_t *tx_used_out);
/* Write one record's cache entry ("emissions": 32 bytes tx_used_out and the datum;
 * "stake_lock": 32 bytes tx_used_out). The emission variant does nothing while the cache is
 * off. A refused write: "Ledger cache mismatch". */
void zyr_ledger_pvt_emission_cache_update(zyr_ledger_t *ledger, const zyr_ledger_token_emission_item_t *item);
void zyr_ledger_pvt_stake_lock_cache_update(zyr_ledger_t *ledger, const zyr_ledger_stake_lock_item_t *item);
