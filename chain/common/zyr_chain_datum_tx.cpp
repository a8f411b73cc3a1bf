/*
 * Transaction building: creation, appending with the order rule, the item-making append
 * helpers, the byte-count check of outside transactions and the transaction hash.
 *
 * Appending stays linear in the number of items: the block grows geometrically (its
 * usable size is the capacity; the bytes past the item area are never read), and the
 * "already signed" test uses a per-thread note about the transaction last appended to,
 * checked against its pointer, creation time, area size and last item before it is
 * trusted; anything else walks the area.
 */
#include "chain/common/zyr_chain_datum_tx.h"

#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_log.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

// Grows a transaction one item at a time inside a single heap block. The typed append helpers have
// a constructor make an item and hand it to s_add_made, which passes it to
// zyr_chain_datum_tx_add_item; that call enforces the order rule, makes room, copies the bytes and
// refreshes the thread's append note. s_has_sign answers from that note or falls back to walking
// the items. Outside bytes enter through zyr_chain_datum_tx_from_bytes as a view for reading,
// since appending reallocates the block it is given.
#define LOG_TAG "zyr_chain_datum_tx"

// Sizes are computed from the macro while items are written through tx_items, so the two must
// agree: 8 bytes of time plus 4 of area size.
static_assert(sizeof(zyr_chain_datum_tx_header_t) == ZYR_CHAIN_DATUM_TX_HEADER_SIZE);
// s_add_list reads list data through this layout: a 32-byte hash, a 4-byte index and a 32-byte
// value.
static_assert(sizeof(zyr_chain_tx_spendable_out_t) == 68);

namespace {

// What the last append on this thread left behind.
struct append_note {
    const zyr_chain_datum_tx_t *tx = nullptr;
    uint64_t ts_created = 0;
    uint32_t items_size = 0;
    // Offset of the last item from the start of the item area, not of the block.
    uint32_t last_offset = 0;
    uint8_t last_type = 0;
    // Speaks for the whole area, not just the last item, so it stays true while further signatures
    // follow.
    bool has_sign = false;
};
thread_local append_note s_note;

bool s_note_matches(const zyr_chain_datum_tx_t *tx)
{
    const append_note &n = s_note;
    // The pointer is compared first, then the header, so item bytes are read just when the area
    // size agrees. The offset test also turns away an empty note, where 0 >= 0.
    if (n.tx != tx || n.ts_created != tx->header.ts_created || n.items_size != tx->header.tx_items_size ||
        n.last_offset >= n.items_size)
        return false;
    const uint8_t *last = tx->tx_items + n.last_offset;
    size_t left = n.items_size - n.last_offset;
    // The last item must keep its type and end exactly at the end of the area: with an area of 150
    // and a last offset of 40 it has to size to 110.
    return *last == n.last_type && zyr_chain_datum_item_tx_get_size(last, left) == left;
}

bool s_has_sign(const zyr_chain_datum_tx_t *tx)
{
    if (s_note_matches(tx))
        return s_note.has_sign;
    bool found = false;
    // Returning false at the first signature ends the walk early; one is enough to close the
    // transaction to other items.
    zyr_tx_walk(tx, [&](uint8_t *item, size_t, size_t) {
        found = *item == ZYR_CHAIN_TX_ITEM_TYPE_SIG;
        return !found;
    });
    return found;
}

// Appends and frees a freshly made item; -1 when it could not be made.
int s_add_made(zyr_chain_datum_tx_t **tx, void *item)
{
    if (!item)
        return -1;
    // The append copies the item, so the temporary is freed whether or not it succeeded, and the
    // result code is passed on.
    int r = zyr_chain_datum_tx_add_item(tx, item);
    free(item);
    return r;
}

// A record without data, or whose item could not be appended, adds nothing to the sum, so the
// total matches the inputs really present. For values 5, 7 and 9 with the second append failing,
// the result is 14.
uint256_t s_add_list(zyr_chain_datum_tx_t **tx, zyr_list_t *list, bool cond)
{
    uint256_t sum = uint256_0;
    if (!tx)
        return sum;
    for (zyr_list_t *n = list; n; n = n->next) {
        auto *out = (const zyr_chain_tx_spendable_out_t *)n->data;
        if (!out)
            continue;
        void *item = cond ? (void *)zyr_chain_datum_tx_item_in_cond_create(&out->tx_hash_fast, out->num_idx_out, 0)
                          : (void *)zyr_chain_datum_tx_item_in_create(&out->tx_hash_fast, out->num_idx_out);
        if (s_add_made(tx, item) != 1)
            continue;
        // A wrapped sum could pass for the total a caller expects: no sum at all instead.
        if (zyr_uint256_add_checked(sum, out->value, &sum)) {
            log_it(ZYR_LOG_ERROR, "The inputs' values add up beyond 2^256 - 1");
            // Items appended up to this point remain in the transaction.
            return uint256_0;
        }
    }
    return sum;
}

} // namespace

zyr_chain_datum_tx_t *zyr_chain_datum_tx_create(void)
{
    // The flexible tx_items adds nothing to sizeof, and calloc leaves the area size 0, so the
    // block starts as a bare header.
    auto *tx = (zyr_chain_datum_tx_t *)calloc(1, sizeof(zyr_chain_datum_tx_t));
    if (!tx) {
        zyr_log_alloc_error();
        return nullptr;
    }
    tx->header.ts_created = (uint64_t)zyr_clock_wall_s();
    return tx;
}

void zyr_chain_datum_tx_delete(zyr_chain_datum_tx_t *tx)
{
    // Malloc may hand the same address to a later transaction, which the old note must not
    // describe. This reaches the calling thread's note alone.
    if (s_note.tx == tx)
        s_note = append_note();
    free(tx);
}

size_t zyr_chain_datum_tx_get_size(const zyr_chain_datum_tx_t *tx)
{
    if (!tx) {
        zyr_log_sanity();
        return 0;
    }
    return ZYR_CHAIN_DATUM_TX_HEADER_SIZE + (size_t)tx->header.tx_items_size;
}

bool zyr_chain_datum_tx_get_hash(const zyr_chain_datum_tx_t *tx, zyr_hash_fast_t *out)
{
    zyr_return_val_if_fail(tx && out, false);
    // Hashes the header and items as they lie in memory, signatures included, so a hash taken
    // before an append no longer describes the transaction.
    return zyr_hash_fast(tx, zyr_chain_datum_tx_get_size(tx), out);
}

const zyr_chain_datum_tx_t *zyr_chain_datum_tx_from_bytes(const void *bytes, size_t size)
{
    if (!bytes || size < ZYR_CHAIN_DATUM_TX_HEADER_SIZE)
        return nullptr;
    const auto *tx = (const zyr_chain_datum_tx_t *)bytes;
    // Surplus bytes are refused as well as missing ones: an area size of 40 needs exactly 52
    // bytes.
    if (ZYR_CHAIN_DATUM_TX_HEADER_SIZE + (size_t)tx->header.tx_items_size != size)
        return nullptr;
    if (!zyr_tx_walk(tx, [](uint8_t *, size_t, size_t) { return true; }))
        return nullptr;
    return tx;
}

int zyr_chain_datum_tx_add_item(zyr_chain_datum_tx_t **a_tx, const void *item)
{
    // A bound of 0 means none: the item's own size fields decide how many bytes are copied, so it
    // must be whole in memory. It must not lie inside *a_tx either, because realloc may move that
    // block before the copy.
    size_t item_size = item ? zyr_chain_datum_item_tx_get_size(item, 0) : 0;
    if (!a_tx || !*a_tx || !item_size) {
        zyr_log_sanity();
        return -1;
    }
    zyr_chain_datum_tx_t *tx = *a_tx;
    uint8_t type = *(const uint8_t *)item;
    bool has_sign = s_has_sign(tx);
    if (type != ZYR_CHAIN_TX_ITEM_TYPE_SIG && has_sign) {
        log_it(ZYR_LOG_ERROR, "Can't add item, datum already signed");
        return -1;
    }
    size_t area = tx->header.tx_items_size;
    // Written as a subtraction so that the test itself cannot wrap; an area of 4294967000 has room
    // for 295 more bytes.
    if (item_size > UINT32_MAX - area) {
        log_it(ZYR_LOG_ERROR, "Integer overflow in datum allocation");
        return -1;
    }
    size_t new_size = ZYR_CHAIN_DATUM_TX_HEADER_SIZE + area + item_size;
    size_t capacity = malloc_usable_size(tx);
    if (capacity < new_size) {
        // Half as much again keeps the number of reallocations low, unless one item needs more.
        // With a capacity of 1000 and 1040 needed, 1500 is requested; with 24 and 52 needed, 36 is
        // too little and 52 is requested.
        size_t grown = capacity + capacity / 2;
        auto *bigger = (zyr_chain_datum_tx_t *)realloc(tx, grown > new_size ? grown : new_size);
        // A failed realloc leaves the old block valid, and *a_tx still points to it.
        if (!bigger) {
            zyr_log_alloc_error();
            return -2;
        }
        tx = bigger;
    }
    memcpy(tx->tx_items + area, item, item_size);
    tx->header.tx_items_size = (uint32_t)(area + item_size);
    // Noted after the move and the size update, so the next append compares against the block's
    // current address and area size.
    s_note.tx = tx;
    s_note.ts_created = tx->header.ts_created;
    s_note.items_size = tx->header.tx_items_size;
    s_note.last_offset = (uint32_t)area;
    s_note.last_type = type;
    s_note.has_sign = has_sign || type == ZYR_CHAIN_TX_ITEM_TYPE_SIG;
    *a_tx = tx;
    return 1;
}

int zyr_chain_datum_tx_add_in_cond_item(zyr_chain_datum_tx_t **tx, const zyr_hash_fast_t *prev_hash,
                                        uint32_t out_index, uint32_t receipt_index)
{
    return s_add_made(tx, zyr_chain_datum_tx_item_in_cond_create(prev_hash, out_index, receipt_index));
}

int zyr_chain_datum_tx_add_in_reward_item(zyr_chain_datum_tx_t **tx, const zyr_hash_fast_t *block_hash)
{
    return s_add_made(tx, zyr_chain_datum_tx_item_in_reward_create(block_hash));
}

int zyr_chain_datum_tx_add_out_item(zyr_chain_datum_tx_t **tx, const zyr_chain_addr_t *addr, uint256_t value)
{
    return s_add_made(tx, zyr_chain_datum_tx_item_out_create(addr, value));
}

int zyr_chain_datum_tx_add_out_std_item(zyr_chain_datum_tx_t **tx, const zyr_chain_addr_t *addr, uint256_t value,
                                        const char *ticker, uint64_t ts_unlock)
{
    return s_add_made(tx, zyr_chain_datum_tx_item_out_std_create(addr, value, ticker, ts_unlock));
}

int zyr_chain_datum_tx_add_out_ext_item(zyr_chain_datum_tx_t **tx, const zyr_chain_addr_t *addr, uint256_t value,
                                        const char *ticker)
{
    return s_add_made(tx, zyr_chain_datum_tx_item_out_std_create(addr, value, ticker, 0));
}

int zyr_chain_datum_tx_add_out_cond_item(zyr_chain_datum_tx_t **tx, const zyr_hash_fast_t *pkey_hash,
                                         uint64_t srv_uid, uint256_t value, uint256_t value_max_per_unit,
                                         uint32_t unit, const void *params, size_t params_size)
{
    return s_add_made(tx, zyr_chain_datum_tx_item_out_cond_create_srv_pay_with_hash(
                              pkey_hash, srv_uid, value, value_max_per_unit, unit, params, params_size));
}

int zyr_chain_datum_tx_add_fee_item(zyr_chain_datum_tx_t **tx, uint256_t value)
{
    return s_add_made(tx, zyr_chain_datum_tx_item_out_cond_create_fee(value));
}

uint256_t zyr_chain_datum_tx_add_in_item_list(zyr_chain_datum_tx_t **tx, zyr_list_t *list)
{
    return s_add_list(tx, list, false);
}

uint256_t zyr_chain_datum_tx_add_in_cond_item_list(zyr_chain_datum_tx_t **tx, zyr_list_t *list)
{
    return s_add_list(tx, list, true);
}

int zyr_chain_datum_tx_add_sign_item(zyr_chain_datum_tx_t **tx, zyr_enc_key_t *key)
{
    if (!tx || !*tx || !key)
        return -1;
    // The signature is made from the transaction as it stands, before the append can move or
    // lengthen it.
    return s_add_made(tx, zyr_chain_datum_tx_item_sign_create(key, *tx));
}
