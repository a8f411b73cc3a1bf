/*
 * JSON dumps of datums and transaction items that node commands print for operators.
 * Display only, never read back. Every dump has two key sets: version 1 gives the older
 * keys (spaced or capitalised), any other version the snake-case keys. Hash texts follow
 * hash_out_type ("hex": "0x" and 64 upper-case digits; otherwise Base58).
 *
 * Dumps read only inside the datum they are given: sizes from headers are bounded by the
 * bytes actually present. Errors go into the JSON-RPC reply array as {"code","message"}.
 * No state, no locks: any thread (the network registry takes its own lock).
 */
#pragma once

#include <stdint.h>

#include "chain/common/zyr_chain_datum.h"
#include "chain/common/zyr_chain_datum_tx.h"

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

/* Appends one object per item of tx to the array `items`. A sign item's signature details
 * are written only when reply is given; net_id names the network of sender addresses. */
void zyr_chain_datum_dump_tx_items(struct json_object *items, const zyr_chain_datum_tx_t *tx,
                                   const char *hash_out_type, uint64_t net_id, int version,
                                   struct json_object *reply);
/* Adds the transaction keys to out (ticker may be NULL; tx_hash may be NULL). Returns 1. */
int zyr_chain_datum_dump_tx_json(struct json_object *reply, const zyr_chain_datum_tx_t *tx, const char *ticker,
                                 struct json_object *out, const char *hash_out_type, const zyr_hash_fast_t *tx_hash,
                                 uint64_t net_id, int version);
/* Dumps one datum into a new object added to out under "datum" ("Datum" for version 1).
 * The datum must be whole in memory (15 + data size bytes). */
void zyr_chain_datum_dump_json(struct json_object *reply, struct json_object *out, const zyr_chain_datum_t *datum,
                               const char *hash_out_type, uint64_t net_id, bool print_ticker, int version);

#ifdef __cplusplus
}
#endif
