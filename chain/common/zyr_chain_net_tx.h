/*
 * The JSON form of a transaction: how a transaction travels inside the wallet between the
 * composition calls and the transaction commands. Every item is written in stored order
 * with the SHA3-256 hash of its bytes, so a reader can rebuild each item and prove the
 * rebuilt bytes equal the ones described. Objects are json-c objects.
 *
 * No state and no locks; any thread.
 */
#pragma once

#include "chain/common/zyr_chain_datum_tx.h"

#ifdef __cplusplus
extern "C" {
#endif

struct json_object;

/* Adds "datum_hash", "ts_created", "datum_type" and "items" to a caller's JSON object (an
 * existing key is replaced in place). 0 when filled; 21 when tx or out is missing. The
 * caller keeps both. An item that cannot be sized ends the items (those before it are
 * written). A data item whose record declares more data than the item holds is written
 * with the declared "data_size" and only the bytes the item holds in "data". */
int zyr_chain_net_tx_to_json(const zyr_chain_datum_tx_t *tx, struct json_object *out);

#ifdef __cplusplus
}
#endif

/* ---- network fee, paging and hash lists ---- */

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The fee of a registered network (zyr_chain_net_view_register): true when the network
 * exists and its fee is not zero; the value and the 77-byte fee address are copied to the
 * outputs given (either may be NULL). False otherwise, outputs untouched. */
bool zyr_chain_net_tx_get_fee(uint64_t net_id, uint256_t *out_value, zyr_chain_addr_t *out_addr);
/* Sets the fee of a registered network (a zero value: no fee). True when the network exists.
 * addr may be NULL (blank). Thread-safe. */
bool zyr_chain_net_tx_set_fee(uint64_t net_id, uint256_t value, const zyr_chain_addr_t *addr);

/* Window [*start, *end) over total items: end = total and start kept as given; with an
 * offset (non-zero), end = total - offset when from_end and offset < total, else
 * start = offset; with a limit (non-zero), start = end - limit when from_end and
 * limit < end, else end = start + limit. Appends {"offset": n (only with an offset),
 * "limit": n or "unlimit"} to json_array when it is an array. */
void zyr_chain_set_offset_limit_json(struct json_object *json_array, size_t *in_out_start, size_t *out_end,
                                     size_t limit, size_t offset, size_t total, bool from_end);

/* Comma-separated hashes ("0x" + 64 hex digits or Base58, no trimming, no duplicates) into a
 * new array (caller frees) in text order; the count, or 0 with *out_hashes NULL when the
 * text is missing or empty, a piece does not parse or repeats an earlier one. */
size_t zyr_chain_hash_fast_from_str_array(const char *text, zyr_hash_fast_t **out_hashes);

#ifdef __cplusplus
}
#endif
