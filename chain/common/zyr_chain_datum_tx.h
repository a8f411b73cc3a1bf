/*
 * Transactions: the payload of a datum of type 0x0100. A 12-byte packed little-endian
 * header (creation time u64, item area size u32) followed by the items back to back, with
 * no gaps and no count; the size is always 12 + item area size.
 *
 * A transaction is one heap block owned by the caller. Appending may move the block, so
 * the append calls take the address of the caller's pointer; item pointers taken before an
 * append are then invalid. A transaction is open until its first `sign` item; afterwards
 * only further `sign` items may be appended, and every signature covers the same bytes: the
 * header with its item area size read as 0, then every item before the first signature.
 *
 * Appending grows the block geometrically and remembers, per thread, whether the
 * transaction it last grew is signed, so building a transaction item by item stays linear.
 * Searches walk the item area from its start; a walk stops at the first item that cannot
 * be sized within the bytes left.
 *
 * A transaction belongs to the thread that builds or checks it; nothing here locks.
 */
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "chain/common/zyr_chain_datum_tx_items.h"
#include "sdk/core/zyr_list.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/crypto/zyr_sign.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct __attribute__((packed)) zyr_chain_datum_tx_header {
    uint64_t ts_created;
    uint32_t tx_items_size;
} zyr_chain_datum_tx_header_t;

typedef struct __attribute__((packed)) zyr_chain_datum_tx {
    zyr_chain_datum_tx_header_t header;
    uint8_t tx_items[];
} zyr_chain_datum_tx_t;

#define ZYR_CHAIN_DATUM_TX_HEADER_SIZE 12

/* A spendable output: the transaction holding it, its index and its value (68 bytes). */
typedef struct __attribute__((packed)) zyr_chain_tx_spendable_out {
    zyr_hash_fast_t tx_hash_fast;
    uint32_t num_idx_out;
    uint256_t value;
} zyr_chain_tx_spendable_out_t;

/* Lists of pointers into one transaction, per kind (see zyr_chain_datum_tx_group_items). */
typedef struct zyr_chain_datum_tx_item_groups {
    zyr_list_t *items_in_all, *items_in, *items_in_cond, *items_in_reward, *items_in_ems;
    zyr_list_t *items_sig;
    zyr_list_t *items_out_all, *items_out, *items_out_old, *items_out_ext, *items_out_std;
    zyr_list_t *items_out_cond, *items_out_cond_srv_fee, *items_out_cond_srv_pay, *items_out_cond_srv_xchange,
        *items_out_cond_srv_dex, *items_out_cond_srv_stake_pos_delegate, *items_out_cond_srv_stake_lock,
        *items_out_cond_srv_stake_ext_lock, *items_out_cond_wallet_shared, *items_out_cond_undefined,
        *items_out_cond_unknown;
    zyr_list_t *items_pkey, *items_tsd, *items_voting, *items_vote, *items_receipt, *items_event;
} zyr_chain_datum_tx_item_groups_t;

/* ---- building ---- */

/* New empty transaction (12 bytes, creation time now), owned by the caller; NULL when
 * memory runs out. */
zyr_chain_datum_tx_t *zyr_chain_datum_tx_create(void);
void zyr_chain_datum_tx_delete(zyr_chain_datum_tx_t *tx);
/* 12 + item area size; 0 for NULL. */
size_t zyr_chain_datum_tx_get_size(const zyr_chain_datum_tx_t *tx);
/* SHA3-256 of the whole transaction (equal to the hash of the datum that carries it).
 * false for a missing argument. */
bool zyr_chain_datum_tx_get_hash(const zyr_chain_datum_tx_t *tx, zyr_hash_fast_t *out);

/* Checks outside bytes: a header, 12 + item area size equal to size, and items that size
 * exactly to the end of the area. Returns the bytes viewed as a transaction (borrowed) or
 * NULL. */
const zyr_chain_datum_tx_t *zyr_chain_datum_tx_from_bytes(const void *bytes, size_t size);

/* Appends a copy of an item (the caller keeps its item). *tx must be a malloc'd block (from
 * zyr_chain_datum_tx_create or a copy made with malloc), never a view of outside bytes. 1 on success; -1 for a missing
 * argument, an unsizable item, a non-sign item after a signature or an area that would
 * overflow; -2 when memory runs out (the transaction unchanged). */
[[nodiscard]] int zyr_chain_datum_tx_add_item(zyr_chain_datum_tx_t **tx, const void *item);
/* Make one item and append it: -1 when the item cannot be made, else add_item's result. */
[[nodiscard]] int zyr_chain_datum_tx_add_in_cond_item(zyr_chain_datum_tx_t **tx, const zyr_hash_fast_t *prev_hash,
                                        uint32_t out_index, uint32_t receipt_index);
[[nodiscard]] int zyr_chain_datum_tx_add_in_reward_item(zyr_chain_datum_tx_t **tx, const zyr_hash_fast_t *block_hash);
[[nodiscard]] int zyr_chain_datum_tx_add_out_item(zyr_chain_datum_tx_t **tx, const zyr_chain_addr_t *addr, uint256_t value);
[[nodiscard]] int zyr_chain_datum_tx_add_out_std_item(zyr_chain_datum_tx_t **tx, const zyr_chain_addr_t *addr, uint256_t value,
                                        const char *ticker, uint64_t ts_unlock);
/* Appends an out_std item (not an out_ext) with unlock time 0. */
[[nodiscard]] int zyr_chain_datum_tx_add_out_ext_item(zyr_chain_datum_tx_t **tx, const zyr_chain_addr_t *addr, uint256_t value,
                                        const char *ticker);
[[nodiscard]] int zyr_chain_datum_tx_add_out_cond_item(zyr_chain_datum_tx_t **tx, const zyr_hash_fast_t *pkey_hash,
                                         uint64_t srv_uid, uint256_t value, uint256_t value_max_per_unit,
                                         uint32_t unit, const void *params, size_t params_size);
[[nodiscard]] int zyr_chain_datum_tx_add_fee_item(zyr_chain_datum_tx_t **tx, uint256_t value);
/* One in (in_cond, receipt index 0) item per spendable-out record of the list, in order;
 * returns the sum of the values of the records whose items were appended, or 0 (with an
 * error line) when that sum exceeds 2^256 - 1. */
uint256_t zyr_chain_datum_tx_add_in_item_list(zyr_chain_datum_tx_t **tx, zyr_list_t *list);
uint256_t zyr_chain_datum_tx_add_in_cond_item_list(zyr_chain_datum_tx_t **tx, zyr_list_t *list);
/* Signs with the key and appends the sign item: add_item's result, -1 when the key or
 * transaction is missing or no signature could be made. */
[[nodiscard]] int zyr_chain_datum_tx_add_sign_item(zyr_chain_datum_tx_t **tx, zyr_enc_key_t *key);

/* ---- signatures ---- */

/* New signature record (caller frees) over the covered bytes, or NULL. */
zyr_sign_t *zyr_chain_datum_tx_sign_create(zyr_enc_key_t *key, const zyr_chain_datum_tx_t *tx);
/* New sign item (version 1) holding such a record (caller frees), or NULL. */
zyr_chain_tx_sign_t *zyr_chain_datum_tx_item_sign_create(zyr_enc_key_t *key, const zyr_chain_datum_tx_t *tx);
/* The record inside a sign item (borrowed), or NULL when the item's size field is 14 or
 * less or differs from the record's own size. The item must be whole in memory. */
zyr_sign_t *zyr_chain_datum_tx_item_sign_get_sig(const zyr_chain_tx_sign_t *item);
/* The record of the n-th (0-based) sign item (borrowed), or NULL. */
zyr_sign_t *zyr_chain_datum_tx_get_sign(const zyr_chain_datum_tx_t *tx, int n);

/* Checks the n-th signature: 0 verified; -1 missing transaction or a signature that does
 * not verify; -2 a malformed signature record; -4 no such signature, or an item other than
 * a signature after it. With the "ledger" "mapped" setting off the transaction's size field
 * is zeroed for the check and restored (no copy), so the transaction must not be read by
 * another thread meanwhile. */
[[nodiscard]] int zyr_chain_datum_tx_verify_sign(zyr_chain_datum_tx_t *tx, int n);
/* Checks every signature: 0 only when the transaction holds at least one signature, its
 * item area walks whole to the end and every signature verifies. Otherwise the first
 * failing signature's code, -4 when there is no signature at all, -3 when an item cannot be
 * sized (the area is malformed), -1 for a missing transaction. */
[[nodiscard]] int zyr_chain_datum_tx_verify_sign_all(zyr_chain_datum_tx_t *tx);

/* ---- finding items (pointers into the transaction, valid until the next append) ---- */

/* First item matching the selector (a type id, or 0xFF any, 0xFE outputs, 0xFD inputs).
 * Starts at the first item when index holds a non-zero value or iterator is NULL or outside
 * the area, else at iterator; items are numbered from 0 at the start point and must number
 * at least *index when index is given. On a match *index and *size get its number and size;
 * otherwise -1 and 0, and NULL is returned. */
uint8_t *zyr_chain_datum_tx_item_get(const zyr_chain_datum_tx_t *tx, int *index, const uint8_t *iterator,
                                     uint8_t selector, size_t *size);
/* n-th (0-based) match or NULL (also for a negative n). */
uint8_t *zyr_chain_datum_tx_item_get_nth(const zyr_chain_datum_tx_t *tx, uint8_t selector, int n);
/* New list of every match in order (caller frees the list, not the items); count may be NULL. */
zyr_list_t *zyr_chain_datum_tx_items_get(const zyr_chain_datum_tx_t *tx, uint8_t selector, int *count);
/* First data item whose TSD record has that type, or NULL. */
zyr_chain_tx_tsd_t *zyr_chain_datum_tx_item_get_tsd_by_type(const zyr_chain_datum_tx_t *tx, uint16_t tsd_type);
/* First conditional output of the subtype whose output number is at least *out_index (0 when
 * out_index is NULL); its number is written back, or -1 when there is none. */
zyr_chain_tx_out_cond_t *zyr_chain_datum_tx_out_cond_get(const zyr_chain_datum_tx_t *tx,
                                                         zyr_chain_tx_out_cond_subtype_t subtype, int *out_index);
/* Value of the first fee output: 0; -1 none (value untouched) or no transaction; -2 no value
 * pointer. */
[[nodiscard]] int zyr_chain_datum_tx_get_fee_value(const zyr_chain_datum_tx_t *tx, uint256_t *value);
/* Fills a zeroed groups record; false only for a missing argument. */
bool zyr_chain_datum_tx_group_items(const zyr_chain_datum_tx_t *tx, zyr_chain_datum_tx_item_groups_t *groups);
/* Frees every list of the record (not the items) and zeroes it. */
void zyr_chain_datum_tx_group_items_free(zyr_chain_datum_tx_item_groups_t *groups);

#ifdef __cplusplus
}
#endif
