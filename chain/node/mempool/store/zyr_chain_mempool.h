/*
 * The mempool of a chain: datums waiting for a block, one record each in the chain's
 * global-database group "<network>.chain-<chain>.mempool", keyed by "0x" and the 64
 * upper-case hex digits of the datum hash, valued by the packed datum (15 + payload bytes).
 *
 * The datum hash is SHA3-256 of the payload, or of the 15-byte header for an empty payload.
 * Without a global database (the wallet's case) every store fails and every read finds
 * nothing. Nothing here keeps state; the global database does the locking.
 */
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "chain/common/zyr_chain.h"
#include "chain/common/zyr_chain_datum.h"

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

/* The datum hash as defined above; false for NULL arguments. */
bool zyr_chain_datum_calc_hash(const zyr_chain_datum_t *datum, zyr_hash_fast_t *out);
/* Stores the datum (the caller keeps it) in the chain's mempool. New hash text (caller frees):
 * the record key when hash_out_type is "hex", else the Base58 text of the hash; NULL when
 * nothing was stored. */
char *zyr_chain_mempool_datum_add(const zyr_chain_datum_t *datum, const zyr_chain_t *chain,
                                  const char *hash_out_type);
/* New copy (caller frees) of the datum stored under the hex key or the Base58 hash text, or
 * NULL (also for a stored value whose sizes disagree). */
zyr_chain_datum_t *zyr_chain_mempool_datum_get(const zyr_chain_t *chain, const char *key_text);
/* Removes empty, mis-sized, mis-keyed, stale (older than 3 days) records and decrees of a
 * wrong size; *removed (may be NULL) gets the count. */
void zyr_chain_mempool_filter(const zyr_chain_t *chain, int *removed);
/* True when a transaction waiting in the mempool of the network's transaction chain spends
 * output out_idx of tx_hash (in and in_cond items only). */
bool zyr_chain_mempool_out_is_used(uint64_t net_id, const zyr_hash_fast_t *tx_hash, int out_idx);
/* Appends to the JSON array the hash texts of waiting shared-funds takes spending from
 * final_tx_hash; returns how many. */
int zyr_chain_shared_tx_find_in_mempool(const zyr_chain_t *chain, const zyr_hash_fast_t *final_tx_hash,
                                        struct json_object *hashes);

#ifdef __cplusplus
}
#endif
