// Block cache entries, their lookups, fee outputs of a block and signer keys.
#include "chain/common/zyr_chain_block_cache.h"

#include <stdlib.h>
#include <string.h>

#include <json-c/json.h>

#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_pkey.h"
#include "chain/common/zyr_chain_cs_blocks_internal.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"

// Turns a raw block into an entry that readers can use without parsing it again, and answers
// questions from such entries. Building an entry extracts the meta values, then walks the datums
// and records where each one starts and its hash. The entry points into the block's bytes instead
// of copying them. The lookups take main_lock for reading just while they search the shared state,
// and hand out the stored entry itself. The fee listing works from an entry's datum arrays, while
// the signer search reads signature records straight from each entry's block.
#define LOG_TAG "zyr_chain_block_cache"

extern "C" {

// The header stays out of the hash when there is a payload, so two datums with equal payloads get
// the same hash even if their headers differ.
void zyr_chain_block_cache_datum_hash(const zyr_chain_datum_t *datum, zyr_hash_fast_t *out)
{
    if (datum->header.data_size)
        zyr_hash_fast(datum->data, datum->header.data_size, out);
    else
        zyr_hash_fast(datum, ZYR_CHAIN_DATUM_HEADER_SIZE, out);
}

// The datum pointers lead into the block's own bytes, so the block must outlive the entry and must
// not be moved or resized while the entry is in use.
zyr_chain_block_cache_t *zyr_chain_block_cache_new(const zyr_hash_fast_t *block_hash, zyr_chain_block_t *block,
                                                   size_t block_size, uint64_t block_number)
{
    // The size check comes first because ts_created and datum_count are read straight from the
    // header below.
    if (!block_hash || !block || block_size < ZYR_CHAIN_BLOCK_HEADER_SIZE)
        return nullptr;
    // Zeroed memory lets the failure paths below pass a half-built entry to
    // zyr_chain_block_cache_delete, since free accepts the null arrays.
    auto *e = (zyr_chain_block_cache_t *)calloc(1, sizeof(zyr_chain_block_cache_t));
    if (!e) {
        zyr_log_alloc_error();
        return nullptr;
    }
    e->block_hash = *block_hash;
    zyr_chain_hash_fast_to_hex_str(block_hash, e->block_hash_str);
    e->block = block;
    e->block_size = block_size;
    e->block_number = block_number;
    e->ts_created = block->hdr.ts_created;
    if (zyr_chain_block_meta_extract(block, block_size, &e->prev_hash, &e->anchor_hash, &e->merkle_root,
                                     &e->links_hash, &e->links_hash_count, &e->is_genesis, &e->nonce, &e->nonce2,
                                     &e->is_blockgen)) {
        zyr_chain_block_cache_delete(e);
        return nullptr;
    }
    // Datums lie between the metas and the signatures; the signature offset bounds them.
    size_t off = 0, end = zyr_chain_block_get_sign_offset(block, block_size);
    zyr_chain_block_get_datums_offset(block, block_size, &off);
    // The header's count only sizes the arrays; a block that declares no datums keeps both
    // pointers null.
    if (block->hdr.datum_count) {
        e->datum = (zyr_chain_datum_t **)calloc(block->hdr.datum_count, sizeof(*e->datum));
        e->datum_hash = (zyr_hash_fast_t *)calloc(block->hdr.datum_count, sizeof(*e->datum_hash));
        if (!e->datum || !e->datum_hash) {
            zyr_log_alloc_error();
            zyr_chain_block_cache_delete(e);
            return nullptr;
        }
    }
    const uint8_t *sec = block->meta_n_datum_n_sign;
    // The loop condition keeps off at or below end, so end - off cannot wrap. With a 15-byte
    // header, off 60 and end 100, a data_size of 30 gives 45 bytes against 40 left, and the walk
    // stops before that datum.
    for (size_t i = 0; i < block->hdr.datum_count && off + ZYR_CHAIN_DATUM_HEADER_SIZE <= end; i++) {
        auto *d = (zyr_chain_datum_t *)(sec + off);
        // Added in 64 bits so that a large data_size cannot wrap the sum and pass the bounds
        // check.
        uint64_t ds = ZYR_CHAIN_DATUM_HEADER_SIZE + (uint64_t)d->header.data_size;
        if (ds > end - off)
            break;
        e->datum[e->datum_count] = d;
        zyr_chain_block_cache_datum_hash(d, &e->datum_hash[e->datum_count]);
        // Counts the datums actually found, which may be fewer than the header declares; loops
        // over the arrays must use this count.
        e->datum_count++;
        off += ds;
    }
    e->sign_count = zyr_chain_block_get_signs_count(block, block_size);
    return e;
}

// Frees the entry and its arrays but neither the block nor any index reference to the entry.
void zyr_chain_block_cache_delete(zyr_chain_block_cache_t *entry)
{
    if (!entry)
        return;
    free(entry->datum);
    free(entry->datum_hash);
    free(entry->links_hash);
    free(entry);
}

zyr_chain_block_cache_t *zyr_chain_block_cache_get_by_hash(zyr_chain_cs_blocks_t *blocks,
                                                           const zyr_hash_fast_t *block_hash)
{
    if (!blocks || !blocks->state || !block_hash)
        return nullptr;
    zyr_chain_cs_blocks_state_t *st = blocks->state;
    pthread_rwlock_rdlock(&st->main_lock);
    auto it = st->by_hash.find(*block_hash);
    zyr_chain_block_cache_t *e = it == st->by_hash.end() ? nullptr : it->second;
    pthread_rwlock_unlock(&st->main_lock);
    return e;
}

zyr_chain_block_cache_t *zyr_chain_block_cache_get_by_number(zyr_chain_cs_blocks_t *blocks, uint64_t number)
{
    if (!blocks || !blocks->state)
        return nullptr;
    zyr_chain_cs_blocks_state_t *st = blocks->state;
    pthread_rwlock_rdlock(&st->main_lock);
    // A block's number is its position in the vector, so a number at or past the size has no
    // entry.
    zyr_chain_block_cache_t *e = number < st->blocks.size() ? st->blocks[number] : nullptr;
    pthread_rwlock_unlock(&st->main_lock);
    return e;
}

// Each transaction adds at most one record, for the fee output found by the lookup.
zyr_list_t *zyr_chain_block_get_list_tx_cond_outs_with_val(const zyr_chain_block_ledger_t *ledger,
                                                           const zyr_chain_block_cache_t *entry, uint256_t *out_value)
{
    if (!entry)
        return nullptr;
    zyr_list_t *list = nullptr;
    uint256_t total = uint256_0;
    for (size_t i = 0; i < entry->datum_count; i++) {
        const zyr_chain_datum_t *d = entry->datum[i];
        if (!d || d->header.type_id != ZYR_CHAIN_DATUM_TX)
            continue;
        const zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_from_bytes(d->data, d->header.data_size);
        if (!tx)
            continue;
        int idx = 0;
        zyr_chain_tx_out_cond_t *fee = zyr_chain_datum_tx_out_cond_get(tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE, &idx);
        if (!fee)
            continue;
        // Without a ledger or its callback nothing is filtered, and spent fee outputs are listed
        // too.
        if (ledger && ledger->tx_out_is_used && ledger->tx_out_is_used(ledger->ledger, &entry->datum_hash[i], idx))
            continue;
        auto *rec = (zyr_chain_tx_spendable_out_t *)calloc(1, sizeof(zyr_chain_tx_spendable_out_t));
        if (!rec) {
            zyr_log_alloc_error();
            zyr_list_free_full(list, free);
            return nullptr;
        }
        uint256_t value;
        // Copied bytewise because the output may sit at an address not aligned for uint256_t.
        memcpy(&value, (const uint8_t *)fee + offsetof(zyr_chain_tx_out_cond_t, value), sizeof(value));
        rec->tx_hash_fast = entry->datum_hash[i];
        rec->num_idx_out = (uint32_t)idx;
        rec->value = value;
        list = zyr_list_append(list, rec);
        // The record is already in the list here, so freeing the list on overflow releases it as
        // well.
        if (zyr_uint256_add_checked(total, value, &total)) {
            log_it(ZYR_LOG_ERROR, "The fee outputs of the block add up beyond 2^256 - 1");
            zyr_list_free_full(list, free);
            return nullptr;
        }
    }
    // Fee outputs that add up to zero count as none; out_value is left untouched here, as on the
    // other null returns.
    if (!total.hi && !total.lo) {
        zyr_list_free_full(list, free);
        return nullptr;
    }
    if (out_value)
        *out_value = total;
    return list;
}

// Searches from block 0 upwards and stops at the first match. The cost grows with the number of
// signatures, and the read lock is held throughout.
zyr_pkey_t *zyr_chain_cs_blocks_get_pkey_by_hash(zyr_chain_t *chain, const zyr_hash_fast_t *pkey_hash)
{
    if (!pkey_hash) {
        zyr_log_sanity();
        return nullptr;
    }
    zyr_chain_cs_blocks_t *blocks = zyr_chain_cs_blocks_get(chain);
    if (!blocks || !blocks->state)
        return nullptr;
    zyr_chain_cs_blocks_state_t *st = blocks->state;
    zyr_pkey_t *found = nullptr;
    pthread_rwlock_rdlock(&st->main_lock);
    for (zyr_chain_block_cache_t *e : st->blocks) {
        for (uint16_t i = 0; i < e->sign_count && !found; i++) {
            zyr_sign_t *s = zyr_chain_block_sign_get(e->block, e->block_size, i);
            if (!s || (s->header.hash_type & ZYR_PKEY_HASHING_FLAG))
                continue;
            zyr_hash_fast_t h;
            // If no key can be made from a matching signature, found stays null and the search
            // goes on to later signatures.
            if (zyr_sign_get_pkey_hash(s, &h) && !memcmp(&h, pkey_hash, sizeof(h)))
                found = zyr_pkey_get_from_sign(s);
        }
        if (found)
            break;
    }
    pthread_rwlock_unlock(&st->main_lock);
    return found;
}

// The sort passes pointers to array elements, which are themselves object pointers, hence the
// double indirection. An object without a timestamp counts as 0. Comparing instead of subtracting
// avoids overflow for values far apart.
int zyr_block_list_sort_by_date(const void *a, const void *b)
{
    json_object *oa = *(json_object *const *)a, *ob = *(json_object *const *)b;
    json_object *ta = nullptr, *tb = nullptr;
    int32_t va = json_object_object_get_ex(oa, "timestamp", &ta) ? json_object_get_int(ta) : 0;
    int32_t vb = json_object_object_get_ex(ob, "timestamp", &tb) ? json_object_get_int(tb) : 0;
    return va < vb ? -1 : va > vb ? 1 : 0;
}

// Negation just swaps -1 and 1, and equal timestamps still compare as 0.
int zyr_block_list_sort_by_date_back(const void *a, const void *b) { return -zyr_block_list_sort_by_date(a, b); }

} // extern "C"
