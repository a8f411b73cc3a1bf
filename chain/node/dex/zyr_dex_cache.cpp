/*
 * The order cache: one record per open order of a whitelisted pair, found by root, by tail,
 * through its pair's side table and its seller's record; the filler that builds it from one
 * ledger scan, and the ledger listener that keeps it (and the market history) in step.
 *
 * Side tables are multimaps keyed by rate, so a walk from the first element is lowest rate
 * first and equal rates keep their insertion order. Beside each, a best-first index holds the
 * same records in the matcher's order (rate, then age, then root): both change together, in
 * s_dex_cache_upsert and s_side_unlink, and a record's rate, age and root never change while
 * it is linked. Records own no other memory.
 */
#include "chain/node/dex/zyr_dex_srv.h"

#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/ledger/zyr_ledger_tx_add.h"
#include "sdk/core/zyr_log.h"

#include <atomic>
#include <map>
#include <new>
#include <string>
#include <unordered_map>

// Open orders live in one owning map, and the other indexes hold raw pointers into it. A
// transaction becomes a record in two steps: s_dex_order_from_tx reads its fields, then the caller
// sets locked_initial before s_dex_cache_upsert links it. s_dex_cache_fill does this for unspent
// outputs in one scan, and s_dex_cache_tx_notify then applies added and removed transactions one
// by one. Those two take s_dex_cache_rwlock exclusively themselves. The lookup and change
// functions take no lock, so their callers must hold it for as long as they use a returned
// pointer.
#define LOG_TAG "zyr_chain_net_srv_dex"

namespace zyr_dex {

namespace {

// Counts records handed out by s_dex_cache_side and s_dex_cache_side_walk. It is atomic because
// readers holding the shared lock can add to it at the same time.
std::atomic<uint64_t> s_orders_read{0};

struct rate_less {
    bool operator()(const uint256_t &a, const uint256_t &b) const { return compare256(a, b) < 0; }
};
using side_table = std::multimap<uint256_t, zyr_dex_order_cache_entry_t *, rate_less>;
// Both arrays are indexed by order side, and each best-first comparator is built with its own side
// number, so the two must not be swapped. The book is erased by s_side_unlink once both sides are
// empty, and any pointer into it dies then.
struct pair_book {
    side_table sides[2];
    zyr_dex_best_side_t best[2] = {zyr_dex_best_side_t(zyr_dex_best_first_t{0}),
                                   zyr_dex_best_side_t(zyr_dex_best_first_t{1})};
};

// Sole owner of the records, keyed by root. The tail index and the books point into it, so a
// record has to leave them before it is erased here.
std::unordered_map<std::string, std::unique_ptr<zyr_dex_order_cache_entry_t>> s_dex_orders_cache;
std::unordered_map<std::string, zyr_dex_order_cache_entry_t *> s_dex_index_by_tail;
// An entry lives while orders_count is above zero; records point at it, and the unique_ptr keeps
// its address fixed when the map rehashes.
std::unordered_map<std::string, std::unique_ptr<zyr_dex_seller_index_entry_t>> s_dex_seller_index;
// Keyed by the pair's address, not its contents, so a pair must be dropped with
// s_dex_cache_drop_pair before its object goes away.
std::unordered_map<const zyr_dex_pair_t *, pair_book> s_books;

// The raw bytes become the key with an explicit length, so a zero byte inside a hash does not cut
// it short.
std::string s_hkey(const zyr_hash_fast_t &a_hash) { return std::string((const char *)&a_hash, sizeof a_hash); }
std::string s_akey(const zyr_chain_addr_t &a_addr) { return std::string((const char *)&a_addr, sizeof a_addr); }

// Takes the record out of both orderings of its side. The lookups use the record's current rate,
// age and root, so this has to run before any of these is overwritten. A record that is not linked
// is left alone.
void s_side_unlink(zyr_dex_order_cache_entry_t *a_entry)
{
    if (!a_entry->pair)
        return;
    auto l_book = s_books.find(a_entry->pair);
    if (l_book == s_books.end())
        return;
    side_table &l_side = l_book->second.sides[a_entry->side];
    auto l_range = l_side.equal_range(a_entry->rate);
    // Several orders may share a rate, so the record is picked by address: with two orders at rate
    // 2 the range holds both and only the matching pointer is erased.
    for (auto i = l_range.first; i != l_range.second; ++i)
        if (i->second == a_entry) {
            l_side.erase(i);
            break;
        }
    zyr_dex_best_side_t &l_best = l_book->second.best[a_entry->side];
    auto l_at = l_best.find(a_entry);
    // find reports an element that compares equal, so the address is checked before erasing to
    // avoid dropping another record.
    if (l_at != l_best.end() && *l_at == a_entry)
        l_best.erase(l_at);
    if (l_book->second.sides[0].empty() && l_book->second.sides[1].empty())
        s_books.erase(l_book);
}

// Removes the tail key only if it still leads to this record; a key that another record has since
// taken over stays. Like s_side_unlink, it must run before tail_hash changes.
void s_tail_unlink(zyr_dex_order_cache_entry_t *a_entry)
{
    auto l_it = s_dex_index_by_tail.find(s_hkey(a_entry->tail_hash));
    if (l_it != s_dex_index_by_tail.end() && l_it->second == a_entry)
        s_dex_index_by_tail.erase(l_it);
}

// The chain position of the transaction's first srv_dex output: its index, the output.
const zyr_chain_tx_out_cond_t *s_dex_out(const zyr_chain_datum_tx_t *a_tx, int *a_idx)
{
    int l_idx = 0;
    const zyr_chain_tx_out_cond_t *l_out =
        zyr_chain_datum_tx_out_cond_get(a_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, &l_idx);
    if (a_idx)
        *a_idx = l_idx;
    return l_out;
}

// A blank root in the output means the transaction opens the order, so its own hash is the root.
// For example, H with a blank root gives H, and a later K that names H also gives H.
zyr_hash_fast_t s_out_root(const zyr_chain_tx_out_cond_t *a_out, const zyr_hash_fast_t &a_own)
{
    const zyr_hash_fast_t &r = a_out->subtype_body.srv_dex.order_root_hash;
    return zyr_hash_fast_is_blank(&r) ? a_own : r;
}

// Inserts the order the stored transaction carries, its initial value from its chain.
bool s_insert_from_ledger(zyr_chain_net_t *a_net, const zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t &a_hash)
{
    zyr_dex_cache_order_t l_order;
    if (s_dex_order_from_tx(a_net, a_tx, &a_hash, &l_order))
        return false;
    uint8_t l_pct = 0;
    uint256_t l_initial = uint256_0, l_origin = uint256_0;
    s_dex_calc_order_fill_pct_ledger(a_net, &l_order.root_hash, &l_pct, &l_initial, &l_origin);
    // s_dex_order_from_tx leaves locked_initial zero. If the order's chain yields no initial value
    // either, the current value stands in, so the record does not carry a zero base.
    l_order.locked_initial = IS_ZERO_256(l_initial) ? l_order.value : l_initial;
    return s_dex_cache_upsert(&l_order) == 0;
}

// One transaction of the ledger changing orders: what it consumed, what it opened.
void s_on_added(zyr_chain_net_t *a_net, const zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t &a_hash);
void s_on_removed(zyr_chain_net_t *a_net, const zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t &a_hash);

} // namespace

// Creates the record for a root or refreshes the existing one, then links it under its new tail,
// rate and age. Returns 0 on success, -1 for bad arguments including a zero rate, -2 when the pair
// is not in the pair index and -3 when memory runs out. The caller must hold the lock exclusively
// and have set locked_initial.
int s_dex_cache_upsert(const zyr_dex_cache_order_t *a_order)
{
    if (ZYR_DEX_ARGS_FAILED(!a_order, a_order && IS_ZERO_256(a_order->rate),
                            a_order && a_order->side != 0 && a_order->side != 1))
        return -1;
    zyr_dex_pair_key_t l_key = a_order->pair;
    // The index is searched with fee_config zeroed, so orders of one pair meet in the same book
    // whatever fee setting came with them.
    l_key.fee_config = 0;
    zyr_dex_pair_t *l_pair = s_dex_pair_index_get(&l_key);
    if (!l_pair)
        return -2;
    try {
        zyr_dex_order_cache_entry_t *e = s_dex_cache_find_root(&a_order->root_hash);
        if (e && (e->pair != l_pair || e->side != a_order->side ||
                  !s_addr_equal(&e->seller->seller_addr, &a_order->seller))) {
            // An order never changes pair, side or seller; a record that disagrees is rebuilt.
            s_dex_cache_remove(&e->root_hash);
            e = nullptr;
        }
        if (!e) {
            auto l_new = std::make_unique<zyr_dex_order_cache_entry_t>();
            // Zeroing leaves pair and seller null until they are set.
            memset((void *)l_new.get(), 0, sizeof *l_new);
            e = l_new.get();
            e->root_hash = a_order->root_hash;
            e->pair = l_pair;
            e->side = a_order->side & 1;
            // One entry is shared by all orders of a seller. The reference stays valid through
            // later insertions, since unordered_map does not move its elements.
            auto &l_seller = s_dex_seller_index[s_akey(a_order->seller)];
            if (!l_seller) {
                l_seller = std::make_unique<zyr_dex_seller_index_entry_t>();
                l_seller->seller_addr = a_order->seller;
                l_seller->orders_count = 0;
            }
            // Ownership moves into the map, while e still points at the same heap object. The
            // lookup above found no such root, so the insertion cannot meet a duplicate.
            s_dex_orders_cache.emplace(s_hkey(e->root_hash), std::move(l_new));
            e->seller = l_seller.get();
            e->seller->orders_count++;
        } else {
            // The old tail, rate and age are the keys these two search by, so unlinking comes
            // before the assignments below. In the other order the stale links would no longer be
            // found.
            s_tail_unlink(e);
            s_side_unlink(e);
        }
        e->value = a_order->value;
        e->rate = a_order->rate;
        e->tail_hash = a_order->tail_hash;
        e->tail_out_idx = a_order->tail_out_idx;
        e->tail_ref = a_order->tail_ref;
        e->min_fill = a_order->min_fill;
        e->locked_initial = a_order->locked_initial;
        e->ts_created = a_order->ts_created;
        e->ts_expires = a_order->ts_expires;
        e->flags = a_order->flags;
        // Keeps the low seven bits only: 0x81 is stored as 0x01.
        e->version = a_order->version & 0x7F;
        s_dex_index_by_tail[s_hkey(e->tail_hash)] = e;
        pair_book &l_book = s_books[l_pair];
        // Inserted after the fields are set, because the comparator reads them from the record.
        auto l_best = l_book.best[e->side].insert(e).first;
        try {
            l_book.sides[e->side].emplace(e->rate, e);
        } catch (const std::bad_alloc &) {
            // If the rate table cannot take the record, the best-first entry just made is
            // withdrawn, so neither ordering holds a record the other lacks.
            l_book.best[e->side].erase(l_best);
            throw;
        }
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -3;
    }
    return 0;
}

// Detaches a record from tail index, book and seller but does not free it; the caller erases it
// from the owning map afterwards.
void s_dex_indexes_remove(zyr_dex_order_cache_entry_t *a_entry)
{
    if (ZYR_DEX_ARGS_FAILED(!a_entry))
        return;
    s_tail_unlink(a_entry);
    s_side_unlink(a_entry);
    if (zyr_dex_seller_index_entry_t *l_seller = a_entry->seller) {
        // The last order takes the seller's entry with it: a count going from 1 to 0 erases it,
        // from 2 to 1 keeps it. The record's pointer is then cleared, so a second call would not
        // decrement again.
        if (!--l_seller->orders_count)
            s_dex_seller_index.erase(s_akey(l_seller->seller_addr));
        a_entry->seller = nullptr;
    }
}

// a_root may point into the record being removed, as in s_dex_cache_upsert, because it is read
// only for the lookup, before anything is freed. Returns false for an unknown root.
bool s_dex_cache_remove(const zyr_hash_fast_t *a_root)
{
    auto l_it = s_dex_orders_cache.find(s_hkey(*a_root));
    if (l_it == s_dex_orders_cache.end())
        return false;
    s_dex_indexes_remove(l_it->second.get());
    s_dex_orders_cache.erase(l_it);
    return true;
}

// Visits the whole cache, since the records are not stored by pair. Erasing through the returned
// iterator keeps the loop valid, and each record leaves its indexes while a_pair can still be used
// to find its book.
void s_dex_cache_drop_pair(const zyr_dex_pair_t *a_pair)
{
    for (auto i = s_dex_orders_cache.begin(); i != s_dex_orders_cache.end();) {
        if (i->second->pair == a_pair) {
            s_dex_indexes_remove(i->second.get());
            i = s_dex_orders_cache.erase(i);
        } else {
            ++i;
        }
    }
    s_books.erase(a_pair);
}

// The indexes go before the map that owns the records, so no index is left pointing at freed
// memory. The read counter is not reset.
void s_dex_cache_clear()
{
    s_books.clear();
    s_dex_index_by_tail.clear();
    s_dex_seller_index.clear();
    s_dex_orders_cache.clear();
}

zyr_dex_order_cache_entry_t *s_dex_cache_find_root(const zyr_hash_fast_t *a_root)
{
    auto l_it = s_dex_orders_cache.find(s_hkey(*a_root));
    return l_it == s_dex_orders_cache.end() ? nullptr : l_it->second.get();
}

zyr_dex_order_cache_entry_t *s_dex_cache_find_tail(const zyr_hash_fast_t *a_tail)
{
    auto l_it = s_dex_index_by_tail.find(s_hkey(*a_tail));
    return l_it == s_dex_index_by_tail.end() ? nullptr : l_it->second;
}

zyr_dex_seller_index_entry_t *s_dex_cache_find_seller(const zyr_chain_addr_t *a_seller)
{
    auto l_it = s_dex_seller_index.find(s_akey(*a_seller));
    return l_it == s_dex_seller_index.end() ? nullptr : l_it->second.get();
}

size_t s_dex_cache_count() { return s_dex_orders_cache.size(); }
size_t s_dex_cache_sellers_count() { return s_dex_seller_index.size(); }

// Copies the side's pointers, lowest rate first. The vector itself survives changes to the book,
// but the records it points at may not, so the lock must still be held while they are used. The
// whole side is counted as read even if the caller stops early.
std::vector<zyr_dex_order_cache_entry_t *> s_dex_cache_side(const zyr_dex_pair_t *a_pair, int a_side)
{
    std::vector<zyr_dex_order_cache_entry_t *> l_out;
    auto l_book = s_books.find(a_pair);
    if (l_book == s_books.end() || (a_side != 0 && a_side != 1))
        return l_out;
    l_out.reserve(l_book->second.sides[a_side].size());
    for (auto &l_it : l_book->second.sides[a_side])
        l_out.push_back(l_it.second);
    s_orders_read.fetch_add(l_out.size(), std::memory_order_relaxed);
    return l_out;
}

// Visits one side in place until a_visit returns false, and returns how many records were visited,
// including the one that stopped it. The visitor must not insert or remove orders, as that could
// invalidate the running iterator.
size_t s_dex_cache_side_walk(const zyr_dex_pair_t *a_pair, int a_side,
                             const std::function<bool(const zyr_dex_order_cache_entry_t *)> &a_visit)
{
    auto l_book = s_books.find(a_pair);
    if (l_book == s_books.end() || (a_side != 0 && a_side != 1))
        return 0;
    const side_table &l_table = l_book->second.sides[a_side];
    size_t l_read = 0;
    // Generic because the forward and reverse iterators have different types.
    auto l_walk = [&](auto a_from, auto a_to) {
        for (auto it = a_from; it != a_to; ++it) {
            l_read++;
            if (!a_visit(it->second))
                break;
        }
    };
    // Side 1 is walked from the highest rate down, side 0 from the lowest up. With rates 2, 3 and
    // 5, side 0 gives 2, 3, 5 and side 1 gives 5, 3, 2.
    if (a_side)
        l_walk(l_table.rbegin(), l_table.rend());
    else
        l_walk(l_table.begin(), l_table.end());
    s_orders_read.fetch_add(l_read, std::memory_order_relaxed);
    return l_read;
}

uint64_t s_dex_cache_orders_read()
{
    return s_orders_read.load(std::memory_order_relaxed);
}

// Null stands for an unknown pair, a side other than 0 or 1, or an empty side, so a returned index
// has at least one order. Removing the pair's last order destroys the index, so the pointer must
// not be kept past the lock.
const zyr_dex_best_side_t *s_dex_cache_side_best(const zyr_dex_pair_t *a_pair, int a_side)
{
    auto l_book = s_books.find(a_pair);
    if (l_book == s_books.end() || (a_side != 0 && a_side != 1) || l_book->second.best[a_side].empty())
        return nullptr;
    return &l_book->second.best[a_side];
}

// Reads an order from a transaction without touching the cache. locked_initial stays zero and is
// left to the caller, since the right value depends on whether the order is new, updated or partly
// filled. On -1 the contents of a_out must not be used.
int s_dex_order_from_tx(zyr_chain_net_t *a_net, const zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t *a_hash,
                        zyr_dex_cache_order_t *a_out)
{
    if (ZYR_DEX_ARGS_FAILED(!a_net, !a_tx, !a_hash, !a_out))
        return -1;
    int l_idx = 0;
    const zyr_chain_tx_out_cond_t *l_out = s_dex_out(a_tx, &l_idx);
    if (!l_out)
        return -1;
    // The output names the token wanted but not the one locked, so the sold token comes from the
    // ledger.
    const char *l_sell = zyr_ledger_tx_get_token_ticker_by_hash(a_net->ledger, a_hash);
    if (!l_sell || !*l_sell)
        return -1;
    const zyr_chain_tx_out_cond_srv_dex_t &d = l_out->subtype_body.srv_dex;
    // buy_token may fill its field without a terminator; the extra zeroed byte ends the string.
    char l_buy[sizeof d.buy_token + 1] = {};
    memcpy(l_buy, d.buy_token, sizeof d.buy_token);
    memset((void *)a_out, 0, sizeof *a_out);
    int l_side = 0;
    // Turns sold and bought tokens into the canonical pair plus a side: 0 when the sold token is
    // the base, 1 when it is the quote.
    if (!s_dex_pair_normalize(l_sell, d.sell_net_id, l_buy, d.buy_net_id, &a_out->pair, &l_side))
        return -1;
    a_out->side = l_side;
    a_out->value = l_out->value;
    a_out->rate = d.rate;
    a_out->tail_hash = *a_hash;
    a_out->root_hash = s_out_root(l_out, *a_hash);
    a_out->tail_out_idx = l_idx;
    a_out->tail_ref = zyr_ledger_tx_ref_get(a_net->ledger, a_hash);
    a_out->min_fill = d.fill_rule;
    a_out->version = d.version;
    a_out->flags = d.flags;
    a_out->ts_expires = l_out->ts_expires;
    a_out->seller = d.seller_addr;
    a_out->ts_created = a_tx->header.ts_created;
    // A continued order keeps the age of the transaction that opened it, so a partial fill does
    // not cost it its place among equal rates. If the root cannot be found, this transaction's own
    // time stays.
    if (memcmp(&a_out->root_hash, a_hash, sizeof *a_hash)) {
        const zyr_chain_datum_tx_t *l_root =
            zyr_ledger_tx_find_datum_by_hash(a_net->ledger, &a_out->root_hash, nullptr, false);
        if (l_root)
            a_out->ts_created = l_root->header.ts_created;
    }
    return 0;
}

// Takes the lock exclusively for the whole scan, so it must not be called with it held. Returns
// the number of orders inserted; 0 also covers a missing ledger or iterator.
size_t s_dex_cache_fill(zyr_chain_net_t *a_net)
{
    if (ZYR_DEX_ARGS_FAILED(!a_net, a_net && !a_net->ledger))
        return 0;
    std::unique_lock l_lock(s_dex_cache_rwlock);
    size_t l_count = 0;
    zyr_ledger_datum_iter_t *l_iter = zyr_ledger_datum_iter_create(a_net);
    if (!l_iter)
        return 0;
    for (zyr_chain_datum_tx_t *l_tx = zyr_ledger_datum_iter_get_first(l_iter); l_tx;
         l_tx = zyr_ledger_datum_iter_get_next(l_iter)) {
        int l_idx = 0;
        if (!s_dex_out(l_tx, &l_idx))
            continue;
        zyr_hash_fast_t l_hash = l_iter->cur_hash;
        // A spent output is a past state of its order. In a chain R, T1, T2 only T2 is unspent, so
        // the order is inserted once, with T2 as tail.
        if (zyr_ledger_tx_hash_is_used_out_item(a_net->ledger, &l_hash, l_idx, nullptr))
            continue;
        if (s_insert_from_ledger(a_net, l_tx, l_hash))
            l_count++;
    }
    zyr_ledger_datum_iter_delete(l_iter);
    log_it(ZYR_LOG_INFO, "%s(); Order cache of net %s: %zu orders", __func__, a_net->name ? a_net->name : "?", l_count);
    return l_count;
}

namespace {

// Consumed orders are collected first, then each is either moved on to this transaction or
// removed, and last a newly opened order is inserted. The lock is already held by
// s_dex_cache_tx_notify.
void s_on_added(zyr_chain_net_t *a_net, const zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t &a_hash)
{
    zyr_ledger_t *l_ledger = a_net->ledger;
    int l_idx = 0;
    const zyr_chain_tx_out_cond_t *l_own = s_dex_out(a_tx, &l_idx);
    // Orders this transaction consumed, in input order.
    struct consumed {
        const zyr_chain_tx_out_cond_t *out;
        const zyr_chain_datum_tx_t *tx;
        zyr_hash_fast_t tail, root;
    };
    std::vector<consumed> l_consumed;
    s_dex_for_each_consumed(l_ledger, a_tx, [&](const auto *a_in, const auto *a_prev, const auto *a_prev_tx) {
        l_consumed.push_back({a_prev, a_prev_tx, a_in->prev_hash, s_out_root(a_prev, a_in->prev_hash)});
    });
    zyr_hash_fast_t l_own_root = l_own ? s_out_root(l_own, a_hash) : zyr_hash_fast_t{};
    for (const consumed &c : l_consumed) {
        // An order lives on only if this transaction's output names its root. If the inputs are
        // orders A and B and the output names B, A is removed and B gets this transaction as its
        // tail.
        bool l_continues = l_own && !zyr_hash_fast_is_blank(&l_own->subtype_body.srv_dex.order_root_hash) &&
                           !memcmp(&l_own_root, &c.root, sizeof c.root);
        if (s_dex_cache_enabled) {
            if (l_continues) {
                zyr_dex_cache_order_t l_order;
                if (!s_dex_order_from_tx(a_net, a_tx, &a_hash, &l_order)) {
                    zyr_dex_order_cache_entry_t *e = s_dex_cache_find_root(&c.root);
                    bool l_update = l_own->subtype_body.srv_dex.tx_type == ZYR_DEX_TX_TYPE_UPDATE;
                    // A partial fill keeps the initial value and age already cached. An order
                    // opened with 1000 that now has 400 left still measures its fill against 1000.
                    if (e && !l_update) {
                        l_order.locked_initial = e->locked_initial;
                        l_order.ts_created = e->ts_created;
                        s_dex_cache_upsert(&l_order);
                    } else if (l_update) {
                        if (e)
                            l_order.ts_created = e->ts_created;
                        // An update starts a new base: the value it locks becomes the initial
                        // value, while the age is kept.
                        l_order.locked_initial = l_order.value;
                        s_dex_cache_upsert(&l_order);
                    } else {
                        // With no cached record to take the initial value from, it is worked out
                        // from the order's chain in the ledger.
                        s_insert_from_ledger(a_net, a_tx, a_hash);
                    }
                }
            } else {
                s_dex_cache_remove(&c.root);
            }
        }
    }
    // A new order (its own root), also the leftover of a purchase.
    if (s_dex_cache_enabled && l_own && zyr_hash_fast_is_blank(&l_own->subtype_body.srv_dex.order_root_hash)) {
        zyr_dex_cache_order_t l_order;
        if (!s_dex_order_from_tx(a_net, a_tx, &a_hash, &l_order)) {
            l_order.locked_initial = l_order.value;
            s_dex_cache_upsert(&l_order);
        }
    }
}

// Undoes a transaction in two steps: the record whose tail it was goes, then the orders it had
// consumed come back from their earlier transactions.
void s_on_removed(zyr_chain_net_t *a_net, const zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t &a_hash)
{
    if (!s_dex_cache_enabled)
        return;
    if (zyr_dex_order_cache_entry_t *e = s_dex_cache_find_tail(&a_hash)) {
        // The root is copied because the record that holds it is freed by the removal.
        zyr_hash_fast_t l_root = e->root_hash;
        s_dex_cache_remove(&l_root);
    }
    // The outputs it spent are open again.
    s_dex_for_each_consumed(a_net->ledger, a_tx, [&](const auto *a_in, const auto *, const auto *a_prev_tx) {
        // Restored only when the ledger reports the output unspent; otherwise a spent order would
        // reappear as open.
        if (!zyr_ledger_tx_hash_is_used_out_item(a_net->ledger, &a_in->prev_hash, (int)a_in->prev_idx, nullptr))
            s_insert_from_ledger(a_net, a_prev_tx, a_in->prev_hash);
    });
}

} // namespace

void s_dex_cache_tx_notify(void *a_arg, zyr_ledger_t *a_ledger, zyr_chain_datum_tx_t *a_tx,
                           const zyr_hash_fast_t *a_hash, char a_op, void *)
{
    auto *l_net = (zyr_chain_net_t *)a_arg;
    // Only a transaction that opens an order or spends a conditional output can change one.
    if ((!s_dex_cache_enabled && !s_dex_history_enabled) || !l_net || !a_ledger || !a_tx || !a_hash ||
        (!s_dex_out(a_tx, nullptr) && !zyr_chain_datum_tx_item_get(a_tx, nullptr, nullptr, ZYR_CHAIN_TX_ITEM_TYPE_IN_COND, nullptr)))
        return;
    std::unique_lock l_lock(s_dex_cache_rwlock);
    if (a_op == ZYR_LEDGER_NOTIFY_ADDED) {
        // History runs first, while the cache still shows the consumed orders as they were before
        // this transaction.
        if (s_dex_history_enabled)
            s_dex_history_on_tx(l_net, a_tx, *a_hash);
        s_on_added(l_net, a_tx, *a_hash);
    } else if (a_op == ZYR_LEDGER_NOTIFY_REMOVED) {
        s_on_removed(l_net, a_tx, *a_hash);
    }
}

// Accepts a root or, with the cache on, a tail, and writes the order's minimum fill as an absolute
// amount. It reads the cache without locking, so the caller must hold the lock when the cache is
// on. On -1 the output is zero unless an argument was null.
int s_dex_fetch_min_abs(zyr_ledger_t *a_ledger, const zyr_hash_fast_t *a_hash, uint256_t *a_out)
{
    if (ZYR_DEX_ARGS_FAILED(!a_ledger, !a_hash, !a_out))
        return -1;
    *a_out = uint256_0;
    zyr_hash_fast_t l_root = *a_hash;
    if (s_dex_cache_enabled) {
        const zyr_dex_order_cache_entry_t *e = s_dex_cache_find_root(a_hash);
        // Tail equal to root means the order has not moved since it was opened, so its current
        // value is also its opening value.
        if (e && !memcmp(&e->tail_hash, a_hash, sizeof *a_hash)) {
            *a_out = s_calc_pct(e->value, e->min_fill & ZYR_CHAIN_DEX_FILL_PCT_MASK, 0);
            return 0;
        }
        if (e) {
            if (s_debug_more && zyr_log_level_get() <= ZYR_LOG_DEBUG) {
                char l_tail[ZYR_HASH_FAST_STR_SIZE], l_given[ZYR_HASH_FAST_STR_SIZE];
                zyr_chain_hash_fast_to_hex_str(&e->tail_hash, l_tail);
                zyr_chain_hash_fast_to_hex_str(a_hash, l_given);
                const char *l_ticker = e->pair ? (e->side ? e->pair->key.token_quote : e->pair->key.token_base) : "";
                log_it(ZYR_LOG_DEBUG, "%s(); Found tail %s (%s %s) \u2190 %s in cache, searching for root...",
                       __func__, l_tail, l_ticker, s_coins(e->value), l_given);
            }
        } else {
            // Not a root, so it may be a tail; the root found this way is what the history and the
            // ledger are asked for below.
            e = s_dex_cache_find_tail(a_hash);
            if (!e) {
                char l_text[ZYR_HASH_FAST_STR_SIZE];
                zyr_chain_hash_fast_to_hex_str(a_hash, l_text);
                log_it(ZYR_LOG_INFO, "Order cache: tx %s is neither root nor tail", l_text);
                return -1;
            }
            l_root = e->root_hash;
        }
        if (s_dex_history_enabled && e->pair) {
            uint8_t l_pct = e->min_fill & ZYR_CHAIN_DEX_FILL_PCT_MASK;
            if (!l_pct)
                return -1;
            zyr_dex_pair_key_t l_key = e->pair->key;
            l_key.fee_config = 0;
            const dex_hist_order_t *o = s_dex_history_order_find(&l_key, &l_root);
            // The opening value counts only if the order's first history entry is the one that
            // created it. The percentage is then taken of that value, not of what is left: 1000
            // opened with 400 remaining uses 1000.
            if (!o || !o->first || !(o->first->kind() & ZYR_DEX_HIST_NEW) || IS_ZERO_256(o->original_value))
                return -1;
            *a_out = s_calc_pct(o->original_value, l_pct, 0);
            return 0;
        }
    }
    // With the cache on, l_root is the opening transaction by now, so the percentage again applies
    // to the opening value.
    const zyr_chain_datum_tx_t *l_tx = zyr_ledger_tx_find_datum_by_hash(a_ledger, &l_root, nullptr, false);
    const zyr_chain_tx_out_cond_t *l_out = l_tx ? s_dex_out(l_tx, nullptr) : nullptr;
    if (!l_out)
        return -1;
    *a_out = s_calc_pct(l_out->value, l_out->subtype_body.srv_dex.fill_rule & ZYR_CHAIN_DEX_FILL_PCT_MASK, 0);
    return 0;
}

} // namespace zyr_dex
