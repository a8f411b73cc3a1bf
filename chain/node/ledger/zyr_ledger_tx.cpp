/*
 * Transaction records and their table, spent outputs, the cache form of a record, and the
 * read-only lookups over the table: by hash, main ticker, spent outputs, the iterator and
 * the count of arrivals in a window.
 *
 * Records may come from a damaged cache (spender hashes are loaded, not recomputed), so
 * every index into a record is checked against its output count.
 */
#include "chain/node/ledger/zyr_ledger_pvt.h"

#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <type_traits>
#include <new>

// Keeps ledger transactions in two structures that change together under one read-write lock: a
// map from hash to record, and an order list kept by creation time. A record is built first, then
// linked into both; its stored list position later lets a walk step on from it without a search.
// Spending and releasing outputs update the spender hashes, the spent count and the spent time as
// one unit, and the lookups read that state under the shared lock. Batch queries can skip the map
// search with a reference whose generation still matches the table's.
#define LOG_TAG "zyr_ledger"

namespace {

// Stands for "no spender" and "no hash". Its zero value matches calloc'ed storage, so the outputs
// of a new record read as unspent with no further setup.
const zyr_hash_fast_t c_tx_blank_hash = {};

// Records the last insertion on this thread stepped over to find its place.
thread_local size_t s_tx_place_steps = 0;

bool s_tx_hash_is_blank(const zyr_hash_fast_t *a_hash)
{
    return !memcmp(a_hash, &c_tx_blank_hash, sizeof c_tx_blank_hash);
}

uint64_t s_tx_now_ns()
{
    return (uint64_t)zyr_clock_wall_ns();
}

// The link points to a heap-held iterator that gets its real position during insertion, so this is
// meaningful just for a record that is in the table. It also relies on the order container keeping
// iterators valid while other records are inserted.
zyr_ledger_detail::tx_order_t::iterator s_tx_pos(zyr_ledger_tx_item_t *a_item)
{
    return *(zyr_ledger_detail::tx_order_t::iterator *)a_item->link;
}

// Whether an out_ext or out_std output carries a ticker other than the main one.
bool s_tx_is_multichannel(const zyr_chain_datum_tx_t *a_tx, const char *a_main)
{
    bool l_multi = false;
    zyr_tx_walk(a_tx, [&](uint8_t *a_item, size_t, size_t) {
        const char *l_token = nullptr;
        if (*a_item == ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT)
            l_token = ((const zyr_chain_tx_out_ext_t *)a_item)->token;
        else if (*a_item == ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD)
            l_token = ((const zyr_chain_tx_out_std_t *)a_item)->token;
        // The comparison is bounded by the field size, so a ticker that fills its field without a
        // terminator is not read past its end.
        if (l_token && strncmp(l_token, a_main, ZYR_CHAIN_TICKER_SIZE_MAX))
            l_multi = true;
        // Returning false ends the walk, so the first foreign ticker settles the answer.
        return !l_multi;
    });
    return l_multi;
}

// Takes no lock itself; the caller must hold txs_rwlock, shared or exclusive, for the search and
// for as long as it reads the record.
zyr_ledger_tx_item_t *s_tx_find(zyr_ledger_private_t *a_priv, const zyr_hash_fast_t *a_hash)
{
    auto l_it = a_priv->txs.find(*a_hash);
    return l_it == a_priv->txs.end() ? nullptr : l_it->second;
}

// Copies the record's fields into the iterator, so the lock must be held when a record is passed.
// A null record gives the end state: no current item, a blank hash and not unspent.
void s_tx_iter_set(zyr_ledger_datum_iter_t *a_iter, zyr_ledger_tx_item_t *a_item)
{
    a_iter->cur_item = a_item;
    a_iter->cur = a_item ? a_item->tx : nullptr;
    a_iter->cur_hash = a_item ? a_item->tx_hash : c_tx_blank_hash;
    // A record with some outputs still free has no spent time yet, so it counts as unspent here.
    a_iter->is_unspent = a_item && !a_item->cache.spent_time;
    a_iter->ret_code = 0;
}

} // namespace

/* ---- record layer ---- */

uint32_t zyr_ledger_pvt_tx_out_count(const zyr_chain_datum_tx_t *tx)
{
    // A null transaction has zero outputs. This count sizes the spender array of a record and
    // later bounds each index into it.
    uint32_t l_count = 0;
    if (tx)
        zyr_tx_walk(tx, [&](uint8_t *a_item, size_t, size_t) {
            l_count += zyr_tx_item_is_out(*a_item);
            return true;
        });
    return l_count;
}

// Returns a record that is not yet in the table and belongs to the caller. Without a given hash it
// is computed from the transaction. On allocation failure nothing is kept and null is returned.
zyr_ledger_tx_item_t *zyr_ledger_pvt_tx_item_new(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx,
                                                 const zyr_hash_fast_t *hash, const char *main_ticker)
{
    zyr_return_val_if_fail(ledger && tx, nullptr);
    uint32_t l_outs = zyr_ledger_pvt_tx_out_count(tx);
    // One block holds the record and its trailing spender hashes, one per output, so a transaction
    // with 3 outputs gets room for 3 hashes after the fixed part. Zeroing it makes the counters,
    // the times and the spenders start empty.
    auto *l_item = (zyr_ledger_tx_item_t *)calloc(1, sizeof(zyr_ledger_tx_item_t) + (size_t)l_outs * sizeof(zyr_hash_fast_t));
    // The record comes from calloc and runs no constructors, so the iterator, a C++ object, is
    // created separately and referenced by pointer.
    auto *l_link = l_item ? new (std::nothrow) zyr_ledger_detail::tx_order_t::iterator() : nullptr;
    size_t l_size = zyr_chain_datum_tx_get_size(tx);
    zyr_chain_datum_tx_t *l_tx = tx;
    // With a mapped ledger the record borrows the caller's transaction memory, which must then
    // outlive the record; otherwise it owns a private copy. The free function tests the same flag,
    // so the flag must not change during a record's life.
    if (l_link && !ledger->priv->mapped) {
        l_tx = (zyr_chain_datum_tx_t *)malloc(l_size);
        if (l_tx)
            memcpy(l_tx, tx, l_size);
    }
    // When the copy fails, the link and the record are released; the caller's transaction is left
    // alone. Deleting or freeing null is harmless, so one path serves each partial failure.
    if (!l_item || !l_link || !l_tx) {
        delete l_link;
        free(l_item);
        zyr_log_alloc_error();
        return nullptr;
    }
    l_item->tx = l_tx;
    l_item->link = l_link;
    if (hash)
        l_item->tx_hash = *hash;
    else
        zyr_chain_datum_tx_get_hash(tx, &l_item->tx_hash);
    l_item->added_time = s_tx_now_ns();
    l_item->cache.created_time = tx->header.ts_created;
    l_item->cache.out_count = l_outs;
    // Copying at most one byte less than the field leaves the final zero from calloc in place as
    // terminator.
    if (main_ticker)
        strncpy(l_item->cache.main_ticker, main_ticker, ZYR_CHAIN_TICKER_SIZE_MAX - 1);
    l_item->cache.multichannel = s_tx_is_multichannel(tx, l_item->cache.main_ticker);
    l_item->cache.action = 2; // "unknown" until a service claims it
    return l_item;
}

// Does not unlink the record from the map or the order list; that has to happen before, or both
// would keep dangling pointers. Without a ledger the transaction is taken to be an owned copy and
// is freed.
void zyr_ledger_pvt_tx_item_free(zyr_ledger_t *ledger, zyr_ledger_tx_item_t *item)
{
    if (!item)
        return;
    if (!ledger || !ledger->priv->mapped)
        free(item->tx);
    delete (zyr_ledger_detail::tx_order_t::iterator *)item->link;
    free(item);
}

// Counted per thread and reset at the start of each insertion, so read it on the inserting thread
// right afterwards. It is zero after an append or a duplicate.
size_t zyr_ledger_pvt_tx_place_steps(void)
{
    return s_tx_place_steps;
}

// Returns 0 on success, -1 for bad arguments or a hash already stored, and -2 when memory runs
// out. On failure the record is not freed and stays with the caller.
int zyr_ledger_pvt_tx_item_insert(zyr_ledger_t *ledger, zyr_ledger_tx_item_t *item)
{
    s_tx_place_steps = 0;
    zyr_return_val_if_fail(ledger && item, -1);
    zyr_ledger_private_t *l_priv = ledger->priv;
    int l_state = zyr_chain_net_get_state(ledger->net);
    // While the chain is loading or syncing, records are appended without searching for a place,
    // which keeps bulk insertion at constant cost in the order list.
    bool l_to_end = l_state == NET_STATE_LOADING || l_state == NET_STATE_SYNC_CHAINS;
    std::unique_lock l_lock(l_priv->txs_rwlock);
    if (l_priv->txs.count(item->tx_hash))
        return -1;
    auto &l_order = l_priv->txs_order;
    auto l_pos = l_order.end();
    uint64_t l_created = item->cache.created_time;
    if (l_to_end) {
        // As long as the list is sorted its tail is the latest record, so comparing with the tail
        // is enough to notice the order breaking. Appending 20 after 10, 30 clears the flag, and
        // later insertions then use the forward scan.
        if (!l_order.empty() && l_order.back()->cache.created_time > l_created)
            l_priv->txs_order_sorted = false;
    } else if (l_priv->txs_order_sorted) {
        // Sorted: the first record created later follows the last one created no later.
        while (l_pos != l_order.begin() && (*std::prev(l_pos))->cache.created_time > l_created) {
            --l_pos;
            s_tx_place_steps++;
        }
    } else {
        // In an unsorted list a backward scan could stop at a different place, so the search
        // starts at the front and stops before the first later record. Inserting 20 into 10, 30,
        // 15 places it before the 30.
        l_pos = l_order.begin();
        while (l_pos != l_order.end() && (*l_pos)->cache.created_time <= l_created) {
            ++l_pos;
            s_tx_place_steps++;
        }
    }
    try {
        auto l_at = l_order.insert(l_pos, item);
        try {
            l_priv->txs.emplace(item->tx_hash, item);
        } catch (...) {
            // If the map cannot take the record, its list node is removed again, so both
            // structures hold the same records even after a failure.
            l_order.erase(l_at);
            throw;
        }
        *(zyr_ledger_detail::tx_order_t::iterator *)item->link = l_at;
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -2;
    }
    return 0;
}

// Returns 0 when the output is marked, -1 for bad arguments, an unknown transaction or an index
// out of range, and -2 when the output already has a spender, which is left unchanged.
int zyr_ledger_pvt_tx_out_spend(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash, uint32_t out_idx,
                                const zyr_hash_fast_t *spender, uint64_t spender_time)
{
    zyr_return_val_if_fail(ledger && tx_hash && spender, -1);
    std::unique_lock l_lock(ledger->priv->txs_rwlock);
    zyr_ledger_tx_item_t *l_item = s_tx_find(ledger->priv, tx_hash);
    if (!l_item || out_idx >= l_item->cache.out_count)
        return -1;
    zyr_ledger_tx_cache_t &c = l_item->cache;
    if (!s_tx_hash_is_blank(&c.spender_hashes[out_idx]))
        return -2;
    c.spender_hashes[out_idx] = *spender;
    c.spent_count++;
    // The spent time is set by the spend that uses up the last output. With 3 outputs the first
    // two spends bring the count to 1 and 2 and leave the time at zero; the third stores its own
    // time.
    if (c.spent_count == c.out_count)
        c.spent_time = spender_time;
    return 0;
}

// Reverses a spend. An output with no spender gives -2 and changes nothing, so releasing twice
// does not lower the count twice.
int zyr_ledger_pvt_tx_out_release(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash, uint32_t out_idx)
{
    zyr_return_val_if_fail(ledger && tx_hash, -1);
    std::unique_lock l_lock(ledger->priv->txs_rwlock);
    zyr_ledger_tx_item_t *l_item = s_tx_find(ledger->priv, tx_hash);
    if (!l_item || out_idx >= l_item->cache.out_count)
        return -1;
    zyr_ledger_tx_cache_t &c = l_item->cache;
    // The count is tested as well as the hash, because a loaded record may carry a spender hash
    // with a count of zero, and the decrement must not go below zero.
    if (s_tx_hash_is_blank(&c.spender_hashes[out_idx]) || !c.spent_count)
        return -2;
    c.spender_hashes[out_idx] = c_tx_blank_hash;
    c.spent_count--;
    // Releasing one output of a fully spent record makes it unspent again: with 3 outputs the
    // count drops from 3 to 2 and the time is cleared.
    if (c.spent_count != c.out_count)
        c.spent_time = 0;
    return 0;
}

// Writes the record into the caller's buffer, whose capacity can be reused between calls. When it
// returns false the buffer is unchanged, so old content may still be there.
bool zyr_ledger_pvt_tx_cache_value_into(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash,
                                        std::vector<uint8_t> &value)
{
    if (!ledger || !tx_hash)
        return false;
    std::shared_lock l_lock(ledger->priv->txs_rwlock);
    const zyr_ledger_tx_item_t *l_item = s_tx_find(ledger->priv, tx_hash);
    if (!l_item)
        return false;
    uint64_t l_cache_size = ZYR_LEDGER_TX_CACHE_HEAD_SIZE + (uint64_t)l_item->cache.out_count * sizeof(zyr_hash_fast_t);
    uint64_t l_datum_size = zyr_chain_datum_tx_get_size(l_item->tx);
    // The layout is two 8-byte sizes, then the cache part, then the transaction. With two outputs
    // the cache part is the fixed head plus two hashes, and the transaction starts right behind it
    // at 16 plus that size.
    value.resize(16 + l_cache_size + l_datum_size); // every byte written below
    memcpy(value.data(), &l_cache_size, 8); // little-endian host
    memcpy(value.data() + 8, &l_datum_size, 8);
    // A single copy covers head and spenders, which requires the hash array to start exactly at
    // the head size within the cache structure.
    memcpy(value.data() + 16, &l_item->cache, l_cache_size);
    memcpy(value.data() + 16 + l_cache_size, l_item->tx, l_datum_size);
    return true;
}

std::vector<uint8_t> zyr_ledger_pvt_tx_cache_value(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash)
{
    std::vector<uint8_t> l_value;
    (void)zyr_ledger_pvt_tx_cache_value_into(ledger, tx_hash, l_value); // empty when not stored
    return l_value;
}

/* ---- lookups ---- */

zyr_chain_datum_tx_t *zyr_ledger_tx_find_datum_by_hash(zyr_ledger_t *ledger, const zyr_hash_fast_t *hash,
                                                       zyr_ledger_tx_item_t **item_out, bool unspent_only)
{
    // A blank hash is an ordinary "not found" and is answered before the ledger argument is
    // checked.
    if (!hash || s_tx_hash_is_blank(hash))
        return nullptr;
    zyr_return_val_if_fail(ledger, nullptr);
    zyr_ledger_tx_item_t *l_item;
    zyr_chain_datum_tx_t *l_tx;
    {
        // The record is read under the lock that keeps its writers (and its removal) out.
        std::shared_lock l_lock(ledger->priv->txs_rwlock);
        l_item = s_tx_find(ledger->priv, hash);
        // The unspent filter rejects just fully spent transactions; one with a single free output
        // is still returned.
        if (!l_item || (unspent_only && l_item->cache.spent_time))
            return nullptr;
        l_tx = l_item->tx;
    }
    if (item_out)
        *item_out = l_item;
    return l_tx;
}

const char *zyr_ledger_tx_get_token_ticker_by_hash(zyr_ledger_t *ledger, const zyr_hash_fast_t *hash)
{
    if (!ledger || !hash || s_tx_hash_is_blank(hash))
        return nullptr;
    std::shared_lock l_lock(ledger->priv->txs_rwlock);
    zyr_ledger_tx_item_t *l_item = s_tx_find(ledger->priv, hash);
    return l_item ? l_item->cache.main_ticker : nullptr;
}

namespace {

// The used state of one output of a record found (or not: NULL) under the table's lock.
bool s_out_used(const zyr_ledger_tx_item_t *l_item, int out_idx, zyr_hash_fast_t *spender_out)
{
    // An unknown transaction, or one without outputs, reads as used, so nothing can be spent from
    // it.
    if (!l_item || !l_item->cache.out_count)
        return true;
    // An index the record does not have reads as used, without a read outside the record.
    if (out_idx < 0 || (uint32_t)out_idx >= l_item->cache.out_count)
        return true;
    // With no spends recorded, the hash array need not be read at all.
    if (!l_item->cache.spent_count)
        return false;
    const zyr_hash_fast_t &l_spender = l_item->cache.spender_hashes[out_idx];
    if (s_tx_hash_is_blank(&l_spender))
        return false;
    // Written just when a spender was found; for the other "used" answers the caller's variable
    // keeps its previous value.
    if (spender_out)
        *spender_out = l_spender;
    return true;
}

} // namespace

bool zyr_ledger_tx_hash_is_used_out_item(zyr_ledger_t *ledger, const zyr_hash_fast_t *hash, int out_idx,
                                         zyr_hash_fast_t *spender_out)
{
    if (!ledger || !hash || s_tx_hash_is_blank(hash))
        return true;
    std::shared_lock l_lock(ledger->priv->txs_rwlock);
    return s_out_used(s_tx_find(ledger->priv, hash), out_idx, spender_out);
}

uint64_t zyr_ledger_pvt_next_generation(void)
{
    // Shared by the whole process and atomic, so concurrent callers get different numbers, and
    // numbers given to two tables do not coincide. Counting starts at 1, which keeps 0 for
    // references that were not filled.
    static std::atomic<uint64_t> s_generation{0};
    return ++s_generation;
}

zyr_ledger_tx_ref_t zyr_ledger_tx_ref_get(zyr_ledger_t *ledger, const zyr_hash_fast_t *hash)
{
    zyr_ledger_tx_ref_t l_ref = {};
    if (!ledger || !hash)
        return l_ref;
    std::shared_lock l_lock(ledger->priv->txs_rwlock);
    // The generation is read under the same lock as the record, so the pair describes one state of
    // the table. If nothing is found, both stay zero.
    if ((l_ref.item = s_tx_find(ledger->priv, hash)))
        l_ref.generation = ledger->priv->txs_generation;
    return l_ref;
}

// Fills used[i] for hashes[i] and out_idx[i] with the same rules as the single query. The
// references are optional, as a whole or one by one. One shared lock spans the batch, so the
// answers describe a single state of the table.
void zyr_ledger_tx_hashes_are_used_out_items(zyr_ledger_t *ledger, size_t count, const zyr_hash_fast_t *const *hashes,
                                             const zyr_ledger_tx_ref_t *const *refs, const int *out_idx, bool *used)
{
    if (!count || !hashes || !out_idx || !used)
        return;
    if (!ledger) {
        for (size_t i = 0; i < count; i++)
            used[i] = true;
        return;
    }
    auto &l_txs = ledger->priv->txs;
    using bucket_it = std::remove_reference_t<decltype(l_txs)>::const_local_iterator;
    // Each lookup is a chain of dependent reads (bucket, node, record) that miss the caches on
    // a large table. Taken a step at a time over a group, the reads of one step are independent
    // and the processor overlaps them, where one lookup after another waits for each in turn.
    constexpr size_t c_group = 16;
    // A current reference skips the lookup: its record is still in the table (none has left
    // since it was taken) and is checked to carry the hash asked about.
    std::shared_lock l_lock(ledger->priv->txs_rwlock);
    const uint64_t l_generation = ledger->priv->txs_generation;
    // A batch of 40 is handled as groups of 16, 16 and 8.
    for (size_t l_base = 0; l_base < count; l_base += c_group) {
        const size_t n = std::min(c_group, count - l_base);
        const zyr_hash_fast_t *const *h = hashes + l_base;
        size_t l_bucket[c_group];
        bucket_it l_at[c_group];
        const zyr_ledger_tx_item_t *l_item[c_group] = {};
        // Bucket and start position are set just for the entries flagged here; the rest of those
        // arrays is uninitialised and must not be read.
        bool l_lookup[c_group];
        for (size_t i = 0; i < n; i++) {
            l_lookup[i] = false;
            if (!h[i] || s_tx_hash_is_blank(h[i]))
                continue;
            const zyr_ledger_tx_ref_t *l_ref = refs ? refs[l_base + i] : nullptr;
            if (l_ref && l_ref->item && l_ref->generation == l_generation) {
                l_item[i] = l_ref->item;
                __builtin_prefetch(l_item[i]->tx_hash.raw);
                __builtin_prefetch(&l_item[i]->cache.out_count);
            }
        }
        // The hashes are compared in a pass of their own, after the prefetches for the whole group
        // have been issued; comparing right away would wait for each record in turn.
        for (size_t i = 0; i < n; i++)
            if (l_item[i] && memcmp(l_item[i]->tx_hash.raw, h[i]->raw, sizeof h[i]->raw))
                l_item[i] = nullptr; // not this hash's record: looked up below
        for (size_t i = 0; i < n; i++)
            if (!l_item[i] && h[i] && !s_tx_hash_is_blank(h[i])) {
                l_lookup[i] = true;
                l_bucket[i] = l_txs.bucket(*h[i]);
                l_at[i] = l_txs.cbegin(l_bucket[i]);
            }
        // Walks the bucket by hand. The map cannot rehash meanwhile because inserting needs the
        // exclusive lock, so the saved bucket numbers and iterators remain valid.
        for (size_t i = 0; i < n; i++) {
            if (!l_lookup[i])
                continue;
            for (bucket_it it = l_at[i], l_end = l_txs.cend(l_bucket[i]); it != l_end; ++it)
                if (!memcmp(it->first.raw, h[i]->raw, sizeof h[i]->raw)) {
                    l_item[i] = it->second;
                    __builtin_prefetch(&l_item[i]->cache.out_count);
                    break;
                }
        }
        // Entries that are null, blank or not found still have a null record here and therefore
        // come out as used.
        for (size_t i = 0; i < n; i++)
            used[l_base + i] = s_out_used(l_item[i], out_idx[l_base + i], nullptr);
    }
}

uint64_t zyr_ledger_count_from_to(zyr_ledger_t *ledger, uint64_t from, uint64_t to)
{
    zyr_return_val_if_fail(ledger, 0);
    std::shared_lock l_lock(ledger->priv->txs_rwlock);
    // Zero means an open bound, so two zeros ask for the whole table and need no walk.
    if (!from && !to)
        return ledger->priv->txs.size();
    uint64_t l_count = 0;
    // The list is ordered by creation time while the window is about arrival time, so each record
    // has to be tested. Both bounds are inclusive and in nanoseconds: with arrivals at 100, 200
    // and 300, from 200 and to 0 gives 2.
    for (const zyr_ledger_tx_item_t *l_item : ledger->priv->txs_order) {
        uint64_t t = l_item->added_time;
        l_count += (!from || t >= from) && (!to || t <= to);
    }
    return l_count;
}

/* ---- iterator ---- */

zyr_ledger_datum_iter_t *zyr_ledger_datum_iter_create(zyr_chain_net_t *net)
{
    auto *l_iter = (zyr_ledger_datum_iter_t *)calloc(1, sizeof(zyr_ledger_datum_iter_t));
    if (!l_iter) {
        log_it(ZYR_LOG_CRITICAL, "Memory allocation error!");
        return nullptr;
    }
    // The iterator starts without a position; get_first has to be called before get_next yields a
    // record.
    l_iter->net = net;
    return l_iter;
}

zyr_chain_datum_tx_t *zyr_ledger_datum_iter_get_first(zyr_ledger_datum_iter_t *iter)
{
    if (!iter || !iter->net || !iter->net->ledger)
        return nullptr;
    zyr_ledger_private_t *l_priv = iter->net->ledger->priv;
    std::shared_lock l_lock(l_priv->txs_rwlock);
    // On an empty table the iterator keeps whatever position it had before.
    if (l_priv->txs_order.empty())
        return nullptr;
    s_tx_iter_set(iter, l_priv->txs_order.front());
    return iter->cur;
}

zyr_chain_datum_tx_t *zyr_ledger_datum_iter_get_next(zyr_ledger_datum_iter_t *iter)
{
    if (!iter)
        return nullptr;
    zyr_ledger_private_t *l_priv = iter->net && iter->net->ledger ? iter->net->ledger->priv : nullptr;
    zyr_ledger_tx_item_t *l_next = nullptr;
    if (l_priv && iter->cur_item) {
        std::shared_lock l_lock(l_priv->txs_rwlock);
        // The position is the current record, if it is still stored; a walk whose record
        // was removed meanwhile ends rather than read a freed record.
        zyr_ledger_tx_item_t *l_cur = s_tx_find(l_priv, &iter->cur_hash);
        // The saved pointer is compared but not followed until the table confirms it, since it may
        // refer to freed memory. If the hash is now held by a record at another address, the walk
        // ends too.
        if (l_cur == iter->cur_item) {
            auto l_pos = std::next(s_tx_pos(l_cur));
            if (l_pos != l_priv->txs_order.end())
                l_next = *l_pos;
        }
        // The record is read while the lock keeps it stored.
        s_tx_iter_set(iter, l_next);
        return iter->cur;
    }
    // Reached without a ledger or a current record, for example after the end of a walk. It sets
    // the end state again and reads no record, so no lock is needed.
    s_tx_iter_set(iter, l_next);
    return iter->cur;
}

void zyr_ledger_datum_iter_delete(zyr_ledger_datum_iter_t *iter)
{
    // The iterator owns no records, and null is accepted.
    free(iter);
}
