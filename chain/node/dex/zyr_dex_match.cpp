/*
 * Matching a taker's budget against the book: from the order cache (one walk of one side
 * table, deciding fill by fill), or with the cache off by a ledger scan for candidates that
 * are then sorted and cut to the budget (compaction); and matching orders named by hash.
 *
 * Budget unit: in base when the taker's side (0 sells base, 1 sells quote) equals
 * is_budget_buy, in quote otherwise. Amounts are truncated coin products and quotients.
 */
#include "chain/node/dex/zyr_dex_match.h"

#include "chain/node/base/zyr_coin_math.h"
#include "sdk/core/zyr_log.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <unordered_set>
#include <string>
#include <vector>

// Produces a linked table of orders to execute against, each entry holding how much base is taken
// (exec_sell) and, for a partial fill, the quote paid (exec_quote). A search by criteria walks the
// cached book or scans the ledger and then compacts the candidates, while a search by hashes
// resolves each order, takes a snapshot of it and applies the budget itself. These ways go best
// rate first and keep the table's running totals within 256 bits. The entries of a table share one
// heap-allocated pair key, which passes from function to function with the table and is freed
// once. A budget of zero means no limit.
#define LOG_TAG "zyr_chain_net_srv_dex"

namespace zyr_dex {

namespace {

constexpr uint8_t mt_c_dex = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX;

// Base to quote. Callers price the order with zyr_dex_order_priced first, so the product for the
// whole order is known to fit, and that for a part of it does too.
uint256_t mt_mul_coin(uint256_t a, uint256_t b)
{
    uint256_t r = uint256_0;
    _MULT_256_COIN(a, b, &r);
    return r;
}
// Quote to base, truncated, so a budget never buys more than it pays for. The rate must not be
// zero; callers rule that out beforehand.
uint256_t mt_div_coin(uint256_t a, uint256_t b)
{
    uint256_t r = uint256_0;
    DIV_256_COIN(a, b, &r);
    return r;
}
bool mt_lt(uint256_t a, uint256_t b) { return compare256(a, b) < 0; }

// Declared ahead because the logging helper below uses both functions before they are defined.
bool mt_debug_on();
const char *mt_hash_text(const zyr_hash_fast_t &a_hash, char (&a_buf)[ZYR_HASH_FAST_STR_SIZE]);

// An order whose amounts do not fit 256 bits is left out, as one of rate zero is.
void mt_log_unpriced(const zyr_hash_fast_t &a_tail)
{
    if (!mt_debug_on())
        return;
    char h[ZYR_HASH_FAST_STR_SIZE];
    log_it(ZYR_LOG_DEBUG, "%s(); Skip order that cannot be priced in 256 bits; Tail: %s",
           "s_dex_matches_build_by_criteria", mt_hash_text(a_tail, h));
}

// The quote an entry of that side counts in the totals: an ask's taken base at its rate, a
// bid's executed quote (its whole value when none was set); false when it does not fit.
bool mt_entry_quote(int a_side, uint256_t a_exec_sell, uint256_t a_exec_quote, uint256_t a_value, uint256_t a_rate,
                    uint256_t *a_out)
{
    // The quote of an ask is computed anew from the base taken, whatever its exec_quote holds. A
    // bid's value is in quote already: a bid of value 20 counts 20 when taken whole and 6 when its
    // exec_quote was set to 6.
    if (!a_side)
        return zyr_dex_coin_mul_fits(a_exec_sell, a_rate, a_out);
    *a_out = IS_ZERO_256(a_exec_quote) ? a_value : a_exec_quote;
    return true;
}

// A fill that hands over base for no quote at all (an ask whose value x rate, or a part of it,
// truncates to 0) gives the taker something for nothing: it is no fill.
bool mt_pays_quote(uint256_t a_exec_sell, uint256_t a_quote)
{
    // Truncation is what makes this happen: one smallest unit at rate 0.5 is worth half a unit,
    // which becomes 0, and the fill is refused. An entry that takes no base passes here.
    return IS_ZERO_256(a_exec_sell) || !IS_ZERO_256(a_quote);
}

// Adds the entry to the running totals; false (a wrap, an amount that does not fit, or a fill
// that pays no quote) when the entry must not join the table.
bool mt_totals_take(zyr_dex_table_totals_t &a_totals, const zyr_dex_match_table_entry_t *e)
{
    uint256_t l_quote;
    // The order of the tests matters. Adding to the totals comes last, so an entry refused for its
    // quote has not been counted.
    return s_dex_match_entry_quote(e, &l_quote) && mt_pays_quote(e->exec_sell, l_quote) &&
           a_totals.add(e->exec_sell, l_quote);
}
bool mt_gt(uint256_t a, uint256_t b) { return compare256(a, b) > 0; }

bool mt_debug_on() { return s_debug_more && zyr_log_level_get() <= ZYR_LOG_DEBUG; }

const char *mt_hash_text(const zyr_hash_fast_t &a_hash, char (&a_buf)[ZYR_HASH_FAST_STR_SIZE])
{
    // The text lives in the caller's buffer, not in a shared one, so one log line can hold several
    // hashes and threads do not disturb each other.
    zyr_chain_hash_fast_to_hex_str(&a_hash, a_buf);
    return a_buf;
}

zyr_dex_pair_key_t *mt_new_key()
{
    return static_cast<zyr_dex_pair_key_t *>(calloc(1, sizeof(zyr_dex_pair_key_t)));
}
zyr_dex_match_table_entry_t *mt_new_entry()
{
    // Zeroed memory is part of the contract: an exec_quote of zero means that none was set, and
    // mt_entry_quote relies on it for orders taken whole.
    return static_cast<zyr_dex_match_table_entry_t *>(calloc(1, sizeof(zyr_dex_match_table_entry_t)));
}
void mt_free_entries(zyr_dex_match_table_entry_t *a_table)
{
    // Frees the entries but not the pair key, which they share; whoever ends the table must free
    // the key separately, once.
    while (a_table) {
        zyr_dex_match_table_entry_t *l_next = a_table->next;
        free(a_table);
        a_table = l_next;
    }
}

// Appends to a list kept by its head and last link.
struct mt_list_builder {
    // tail points at the link to write next, which is head itself while the list is empty, so push
    // needs no special first case. A copied builder would still write into the original's head, so
    // it should be used in place.
    zyr_dex_match_table_entry_t *head = nullptr, **tail = &head;
    size_t count = 0;
    void push(zyr_dex_match_table_entry_t *e)
    {
        // Clearing next lets an entry be moved here from another list. For that reason loops that
        // push entries of an old list read their successor first.
        e->next = nullptr;
        *tail = e;
        tail = &e->next;
        count++;
    }
};

// The rate cap: a bid taker (buying base) refuses asks above it, an ask taker bids below it.
bool mt_outside_cap(const zyr_dex_match_criteria_t *c, int a_taker_side, uint256_t a_rate)
{
    // A cap of zero means no cap, and a rate equal to the cap passes. With cap 5 a bid taker
    // refuses an ask at 6, and an ask taker refuses a bid at 4.
    if (IS_ZERO_256(c->rate_cap))
        return false;
    return a_taker_side ? mt_gt(a_rate, c->rate_cap) : mt_lt(a_rate, c->rate_cap);
}

bool mt_is_own(const zyr_dex_match_criteria_t *c, const zyr_chain_addr_t &a_seller)
{
    // Keeps a taker from trading with their own orders. Without a buyer address no order counts as
    // the taker's own.
    return c->buyer_addr && !memcmp(c->buyer_addr, &a_seller, sizeof a_seller);
}

// The minimum fill of an order in its sell token (before conversion to base). False when a
// minimum from the origin cannot be found.
bool mt_order_min(zyr_ledger_t *a_ledger, uint8_t a_min_fill, uint256_t a_value, const zyr_hash_fast_t &a_root,
               uint256_t *a_min)
{
    // The percentage sits in the masked bits and 0 means no minimum. With 25 percent of a value of
    // 200 the result is 50, in the token the order sells. With the origin flag the amount is
    // looked up from the order's root instead, except at 100 percent, which refers to the present
    // value.
    uint8_t l_pct = a_min_fill & ZYR_CHAIN_DEX_FILL_PCT_MASK;
    *a_min = uint256_0;
    if (!l_pct)
        return true;
    if ((a_min_fill & ZYR_CHAIN_DEX_FILL_FROM_ORIGIN) && l_pct <= 99)
        return s_dex_fetch_min_abs(a_ledger, &a_root, a_min) == 0;
    *a_min = s_calc_pct(a_value, l_pct, 0);
    return true;
}

// ---- the cache path ----

// The best-first walk over a side, a group of orders ahead: the group's records are fetched
// and the ledger asked about their outputs at once (zyr_ledger_tx_hashes_are_used_out_items,
// with each record's reference to its tail's ledger record, which spares the lookup by hash
// while no ledger record has been removed), so the cache misses of the group overlap instead
// of following one another. The ledger's answer stays the authority: the cache hears of a
// spend only after the ledger has made it. Groups grow from 4 to 32 orders, so a match that
// takes one order asks little more than that one. Reading a spent state a few orders early is
// the same read as the ledger's own lock allows between two lookups of the walk.
class mt_walk_ahead {
public:
    mt_walk_ahead(zyr_ledger_t *a_ledger, const zyr_dex_best_side_t &a_side)
        : m_ledger(a_ledger), m_it(a_side.begin()), m_end(a_side.end())
    {
    }
    // The next order, or NULL at the end of the side.
    const zyr_dex_order_cache_entry_t *next()
    {
        // Both counters start at 0, so the first call fills a group too. The buffered orders are
        // used up before the next group is fetched.
        if (m_at == m_count && !fill())
            return nullptr;
        // m_cur remembers the order just returned, since m_at has moved on. used() reads its
        // answer through it, so it has meaning only after next() has returned an order.
        m_cur = m_at++;
        return m_group[m_cur];
    }
    // Whether the ledger counted the last order's tail output as used.
    bool used() const { return m_used[m_cur]; }

private:
    static constexpr size_t c_max = 32;
    bool fill()
    {
        m_count = m_at = 0;
        for (; m_it != m_end && m_count < m_want; ++m_it) {
            const zyr_dex_order_cache_entry_t *r = *m_it;
            // A hint only: it starts loading fields the walk will read soon and changes no result.
            __builtin_prefetch(&r->min_fill);
            __builtin_prefetch(&r->ts_expires);
            m_group[m_count] = r;
            // Pointers into the cache records, not copies. The group is usable only while the
            // caller holds the cache lock, which the walk does until its end.
            m_hashes[m_count] = &r->tail_hash;
            m_refs[m_count] = &r->tail_ref;
            m_idx[m_count] = r->tail_out_idx;
            m_count++;
        }
        if (!m_count)
            return false;
        // One call answers for the whole group. Orders without a tail output index are passed
        // along too, and the walk disregards the answer for them.
        zyr_ledger_tx_hashes_are_used_out_items(m_ledger, m_count, m_hashes, m_refs, m_idx, m_used);
        // The group sizes run 4, 8, 16, 32 and then stay at 32, the size of the arrays.
        m_want = std::min(m_want * 2, c_max);
        return true;
    }
    zyr_ledger_t *m_ledger;
    zyr_dex_best_side_t::const_iterator m_it, m_end;
    const zyr_dex_order_cache_entry_t *m_group[c_max];
    const zyr_hash_fast_t *m_hashes[c_max];
    const zyr_ledger_tx_ref_t *m_refs[c_max];
    int m_idx[c_max];
    bool m_used[c_max];
    size_t m_count = 0, m_at = 0, m_cur = 0, m_want = 4;
};

// Called from an assert only, so a build with NDEBUG has no use of it; the attribute keeps the
// compiler quiet.
[[maybe_unused]] bool mt_sorted(const zyr_dex_match_table_entry_t *a_table, int a_orders_side)
{
    // The table is out of order when an entry is strictly better than the one before it;
    // neighbours of equal rank are accepted.
    for (const zyr_dex_match_table_entry_t *e = a_table; e && e->next; e = e->next)
        if (s_dex_better(a_orders_side, e->next->rate, e->next->ts_created, e->next->root_hash, e->rate,
                         e->ts_created, e->root_hash))
            return false;
    return true;
}

// Owns a_key from the start: it ends up in the returned table or is freed before a null return.
// a_leftover is set on every path.
zyr_dex_match_table_entry_t *mt_match_from_cache(zyr_chain_net_t *a_net, const zyr_dex_match_criteria_t *c,
                                              zyr_dex_pair_key_t *a_key, int a_taker_side, uint256_t *a_leftover)
{
    // A taker on side 1 buys base: a budget counted in what they buy is in base, otherwise it is
    // the quote they pay. For side 0 it is the other way round.
    const bool l_in_base = a_taker_side == (int)c->is_budget_buy;
    const int l_orders_side = a_taker_side ^ 1;
    uint256_t l_rem = c->budget;
    mt_list_builder l_out;
    zyr_dex_table_totals_t l_totals;
    bool l_oom = false;
    {
        // Held during the whole walk, since the records, sellers and sort index are read in place.
        // The entries built below are copies and outlive the lock.
        std::shared_lock l_lock(s_dex_cache_rwlock);
        zyr_dex_pair_t *l_pair = s_dex_pair_index_count() ? s_dex_pair_index_get(a_key) : nullptr;
        const zyr_dex_best_side_t *l_side = l_pair ? s_dex_cache_side_best(l_pair, l_orders_side) : nullptr;
        // Without the pair, or without that side of it, nothing can match: the key is freed and
        // the whole budget is handed back.
        if (!l_side) {
            free(a_key);
            *a_leftover = c->budget;
            return nullptr;
        }
        // The caller's key was built from tokens and networks only; the fee setting is known from
        // the pair's own record.
        a_key->fee_config = l_pair->key.fee_config;
        // The walk goes best-first, bids from the highest rate, ties by age and root (the
        // cache's best-first index keeps that order): a limited budget then buys the same orders
        // as on the ledger path, which spends it in that order, and the walk ends with it.
        const uint64_t l_now = zyr_ledger_get_blockchain_time(a_net->ledger);
        mt_walk_ahead l_ahead(a_net->ledger, *l_side);
        for (const zyr_dex_order_cache_entry_t *r; (r = l_ahead.next());) {
            // A remainder of zero ends the walk only if there was a budget to spend; with an
            // unlimited one it is zero from the start.
            if (IS_ZERO_256(l_rem) && !IS_ZERO_256(c->budget))
                break;
            // An expiry of zero means none. The comparison is strict, so an order that expires
            // exactly at the ledger's present time is still taken.
            if (r->ts_expires && r->ts_expires < l_now)
                continue;
            // Rates only get worse further on: every later order is past the cap too.
            if (mt_outside_cap(c, a_taker_side, r->rate))
                break;
            if (r->seller && mt_is_own(c, r->seller->seller_addr))
                continue;
            if (r->tail_out_idx >= 0 && l_ahead.used())
                continue;
            uint256_t l_avail, l_whole_quote;
            // l_avail becomes the order's size in base on both sides: a bid of value 20 quote at
            // rate 2 offers 10. Orders that cannot be priced are dropped before any arithmetic
            // uses their rate.
            if (!zyr_dex_order_priced(r->value, r->rate, r->side, &l_avail, &l_whole_quote)) {
                mt_log_unpriced(r->tail_hash);
                continue;
            }
            // The budget is spent only once the entry is known to fit the table's totals.
            const uint256_t l_rem_before = l_rem;
            uint256_t l_exec = uint256_0, l_exec_quote = uint256_0;
            if (IS_ZERO_256(c->budget)) {
                l_exec = l_avail;
            } else {
                const uint8_t l_pct = r->min_fill & ZYR_CHAIN_DEX_FILL_PCT_MASK;
                uint256_t l_min = uint256_0;
                const bool l_has_min = mt_order_min(a_net->ledger, r->min_fill, r->value, r->root_hash, &l_min);
                // Minimum and value are in the token the order sells, which is quote for a bid.
                // The comparisons below are in base, so a bid's minimum is converted.
                if (l_has_min && r->side && !IS_ZERO_256(l_min))
                    l_min = mt_div_coin(l_min, r->rate);
                // What remains of the order is below its own minimum, for example 30 left with a
                // minimum of 50 taken from the origin. No part can satisfy that, so it is taken
                // whole or not at all.
                const bool l_exhausted = l_has_min && mt_gt(l_min, l_avail);
                const bool l_aon = l_pct == 100;
                const uint256_t l_cost = l_in_base ? l_avail : mt_mul_coin(l_avail, r->rate);
                // A budget that covers the order takes it whole without looking at the minimum.
                // This also holds when the minimum could not be found, and a budget exactly equal
                // to the cost is enough.
                if (!mt_lt(l_rem, l_cost)) {
                    l_exec = l_avail;
                    l_rem = s_sub(l_rem, l_cost);
                } else if (l_aon || l_exhausted) {
                    if (mt_debug_on()) {
                        char h[ZYR_HASH_FAST_STR_SIZE];
                        log_it(ZYR_LOG_DEBUG, "%s(); AON/dust order, skip; Tail: %s%s", "s_dex_matches_build_by_criteria",
                               mt_hash_text(r->tail_hash, h), l_exhausted ? " (exhausted)" : "");
                    }
                    continue;
                } else {
                    uint256_t l_part, l_q;
                    if (l_in_base) {
                        // The base is converted to quote and back, so that exec_sell is what the
                        // truncated quote really buys. With 5 smallest units left at rate 0.3 the
                        // quote is 1 and the part becomes 3.
                        l_q = mt_mul_coin(l_rem, r->rate);
                        l_part = mt_div_coin(l_q, r->rate);
                    } else {
                        l_part = mt_div_coin(l_rem, r->rate);
                        l_q = l_rem;
                        if (mt_gt(l_part, l_avail)) {
                            l_part = l_avail;
                            l_q = mt_mul_coin(l_avail, r->rate);
                        }
                    }
                    // Tested before the budget is touched, so an order refused here leaves it for
                    // the next one. An order with a minimum that could not be found can be taken
                    // whole but not in part.
                    if (l_pct && ((!l_in_base && IS_ZERO_256(l_part)) || !l_has_min || mt_gt(l_min, l_part)))
                        continue;
                    l_exec = l_part;
                    l_exec_quote = l_q;
                    // A partial fill uses up the budget, so the walk ends at the next order.
                    l_rem = uint256_0;
                }
            }
            if (IS_ZERO_256(l_exec)) {
                l_rem = l_rem_before;  // a part too small to take spends none of the budget
                continue;
            }
            // The quote the totals count: an ask taken whole is worth value x rate, which pricing
            // it just gave.
            uint256_t l_quote = l_whole_quote;
            // Only an ask taken whole can reuse the quote from pricing. A partial fill, or any
            // bid, goes through mt_entry_quote, which may find that the product does not fit.
            const bool l_whole_ask = !r->side && !compare256(l_exec, r->value);
            if ((!l_whole_ask && !mt_entry_quote(r->side, l_exec, l_exec_quote, r->value, r->rate, &l_quote)) ||
                !mt_pays_quote(l_exec, l_quote) || !l_totals.add(l_exec, l_quote)) {
                // The order is left out, so what it would have cost goes back to the budget and
                // later orders can still use it.
                l_rem = l_rem_before;
                continue;
            }
            zyr_dex_match_table_entry_t *e = mt_new_entry();
            if (!e) {
                l_oom = true;
                break;
            }
            e->value = r->value;
            e->rate = r->rate;
            e->root_hash = r->root_hash;
            e->tail_hash = r->tail_hash;
            e->min_fill = r->min_fill;
            e->tail_out_idx = r->tail_out_idx;
            // Each entry points to the same key; none of them owns it alone.
            e->pair_key = a_key;
            if (r->seller)
                e->seller_addr = r->seller->seller_addr;
            e->ts_created = r->ts_created;
            e->exec_sell = l_exec;
            e->exec_quote = l_exec_quote;
            e->flags = r->flags;
            // The side is in the lowest bit and the version above it: a bid of version 1 is stored
            // as 3.
            e->side_version = (uint8_t)(r->side | (r->version << 1));
            l_out.push(e);
        }
    }
    if (l_oom || !l_out.head) {
        // Out of memory: nothing is traded, the whole budget stays.
        mt_free_entries(l_out.head);
        free(a_key);
        *a_leftover = l_oom ? c->budget : (IS_ZERO_256(c->budget) ? uint256_0 : l_rem);
        return nullptr;
    }
    *a_leftover = IS_ZERO_256(c->budget) ? uint256_0 : l_rem;
    // The walk took the orders best-first: the table is in its order already (a stable sort
    // would leave it as it is).
    assert(mt_sorted(l_out.head, l_orders_side));
    // The key now belongs to the table, and s_dex_match_table_free releases both.
    return l_out.head;
}

// ---- the ledger path ----

enum class mt_scan_outcome { not_whitelisted, none, candidates };

// Collects every unspent order that could serve the taker, in ledger order and without spending
// any budget; sorting and cutting follow in s_dex_match_table_compact. The key is only borrowed
// here, so the caller frees it when no table comes back.
mt_scan_outcome mt_scan_ledger(zyr_chain_net_t *a_net, const zyr_dex_match_criteria_t *c, zyr_dex_pair_key_t *a_key,
                         int a_taker_side, zyr_dex_match_table_entry_t **a_table)
{
    *a_table = nullptr;
    {
        // Taken for the pair lookup only, not for the scan, which may read the whole ledger. The
        // index of known pairs acts as the whitelist.
        std::shared_lock l_lock(s_dex_cache_rwlock);
        zyr_dex_pair_t *l_pair = s_dex_pair_index_count() ? s_dex_pair_index_get(a_key) : nullptr;
        if (!l_pair)
            return mt_scan_outcome::not_whitelisted;
        a_key->fee_config = l_pair->key.fee_config;
    }
    zyr_ledger_t *l_ledger = a_net->ledger;
    const bool l_in_base = a_taker_side == (int)c->is_budget_buy;
    int l_found = 0, l_matched = 0;
    mt_list_builder l_out;
    zyr_ledger_datum_iter_t *l_iter = zyr_ledger_datum_iter_create(a_net);
    for (zyr_chain_datum_tx_t *l_tx = l_iter ? zyr_ledger_datum_iter_get_first(l_iter) : nullptr; l_tx;
         l_tx = zyr_ledger_datum_iter_get_next(l_iter)) {
        // Copied, because the iterator's current hash changes as it moves on, while the value is
        // still needed for the entry.
        const zyr_hash_fast_t l_hash = l_iter->cur_hash;
        int l_idx = 0;
        const zyr_chain_tx_out_cond_t *l_out_cond = zyr_chain_datum_tx_out_cond_get(l_tx, mt_c_dex, &l_idx);
        if (!l_out_cond)
            continue;
        if (zyr_ledger_tx_hash_is_used_out_item(l_ledger, &l_hash, l_idx, nullptr))
            continue;
        if (l_out_cond->ts_expires && l_out_cond->ts_expires < zyr_ledger_get_blockchain_time(l_ledger))
            continue;
        // The output names just the token it buys; what it sells is the token of the transaction
        // itself.
        const char *l_ticker = zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, &l_hash);
        if (!l_ticker)
            continue;
        const zyr_chain_tx_out_cond_srv_dex_t &d = l_out_cond->subtype_body.srv_dex;
        // The extra zeroed byte ends a ticker that fills the whole field.
        char l_buy[sizeof d.buy_token + 1] = {};
        memcpy(l_buy, d.buy_token, sizeof d.buy_token);
        zyr_dex_pair_key_t l_okey = {};
        int l_oside = 0;
        const bool l_norm = s_dex_pair_normalize(l_ticker, d.sell_net_id, l_buy, d.buy_net_id, &l_okey, &l_oside);
        l_found++;
        // Compares ZYR_DEX_PAIR_KEY_SIZE bytes rather than the whole structure: a_key already
        // carries the fee setting from the pair's record, which the order's key has not been
        // given.
        const bool l_pair_ok = l_norm && !memcmp(&l_okey, a_key, ZYR_DEX_PAIR_KEY_SIZE);
        // An order on the taker's own side wants the same thing as the taker and cannot serve
        // them, even with the right pair.
        if (!l_pair_ok || l_oside == a_taker_side) {
            if (mt_debug_on()) {
                char h[ZYR_HASH_FAST_STR_SIZE];
                log_it(ZYR_LOG_DEBUG, "%s(); { ledger scan } Skip %s order %d: %s mismatch; Tx: %s; Sell: %s; Buy: %s",
                       "s_dex_matches_build_by_criteria", l_oside ? "BID" : "ASK", l_found,
                       l_pair_ok ? "side" : (l_oside == a_taker_side ? "pair and side" : "pair"), mt_hash_text(l_hash, h),
                       l_ticker, l_buy);
            }
            continue;
        }
        if (mt_is_own(c, d.seller_addr))
            continue;
        l_matched++;
        // Goes on instead of stopping as the cache walk does: the ledger is not ordered by rate,
        // so a good order may still follow a bad one.
        if (mt_outside_cap(c, a_taker_side, d.rate))
            continue;
        if (IS_ZERO_256(d.rate)) {
            // Such an order cannot be priced; it is left out and the scan goes on.
            if (mt_debug_on()) {
                char h[ZYR_HASH_FAST_STR_SIZE];
                log_it(ZYR_LOG_DEBUG, "%s(); { ledger scan } Skip order of rate zero; Tx: %s",
                       "s_dex_matches_build_by_criteria", mt_hash_text(l_hash, h));
            }
            // The count was raised above; it is taken back so that the log line tells how many
            // orders were really usable. It has no other effect.
            l_matched--;
            continue;
        }
        uint256_t l_value_b;
        if (!zyr_dex_order_priced(l_out_cond->value, d.rate, l_oside, &l_value_b, nullptr)) {
            mt_log_unpriced(l_hash);
            l_matched--;
            continue;
        }
        const uint8_t l_pct = d.fill_rule & ZYR_CHAIN_DEX_FILL_PCT_MASK;
        uint256_t l_min = uint256_0;
        if (l_pct) {
            // An order without a root hash is the first of its chain, so its own hash serves as
            // the root for the minimum lookup.
            const zyr_hash_fast_t l_root = zyr_hash_fast_is_blank(&d.order_root_hash) ? l_hash : d.order_root_hash;
            bool l_ok;
            {
                // Held for this one lookup and released before the ledger is read further.
                std::shared_lock l_lock(s_dex_cache_rwlock);
                l_ok = mt_order_min(l_ledger, d.fill_rule, l_out_cond->value, l_root, &l_min);
            }
            if (!l_ok)
                continue;
            if (l_oside)
                l_min = mt_div_coin(l_min, d.rate);
        }
        // A first sieve with the full budget, since what will be left when the order's turn comes
        // is not known yet. With a budget of 40 base, an order of 100 with minimum 50 can never be
        // used and is dropped, while one with minimum 30 stays for compaction to decide.
        if (!IS_ZERO_256(c->budget) && l_pct) {
            if (l_in_base) {
                if (l_pct == 100 && mt_lt(c->budget, l_value_b))
                    continue;
                // A budget that covers the whole order takes it whole, whatever its minimum.
                if (mt_lt(c->budget, l_value_b) && mt_lt(c->budget, l_min))
                    continue;
            } else if (mt_lt(c->budget, mt_mul_coin(l_value_b, d.rate))) {
                // The same sieve with a budget in quote: the cost is compared first, and the
                // minimum is tested against the base that the budget can buy.
                if (l_pct == 100)
                    continue;
                if (mt_lt(mt_div_coin(c->budget, d.rate), l_min))
                    continue;
            }
        }
        zyr_dex_match_table_entry_t *e = mt_new_entry();
        if (!e) {
            // Candidates collected so far are given up, because a partial list might lack the best
            // orders. The caller then reports the whole budget as left.
            mt_free_entries(l_out.head);
            zyr_ledger_datum_iter_delete(l_iter);
            return mt_scan_outcome::none;
        }
        zyr_hash_fast_t l_root = zyr_ledger_get_first_chain_tx_hash(l_ledger, l_tx, mt_c_dex);
        e->value = l_out_cond->value;
        e->rate = d.rate;
        e->root_hash = zyr_hash_fast_is_blank(&l_root) ? l_hash : l_root;
        e->tail_hash = l_hash;
        e->min_fill = d.fill_rule;
        e->tail_out_idx = l_idx;
        e->pair_key = a_key;
        e->seller_addr = d.seller_addr;
        e->ts_created = l_tx->header.ts_created;
        // Preset to the whole order in base, with the minimum in base beside it. Compaction
        // expects both and lowers exec_sell where the budget ends.
        e->exec_sell = l_value_b;
        e->exec_min = l_min;
        e->flags = d.flags;
        e->side_version = (uint8_t)(l_oside | (d.version << 1));
        l_out.push(e);
    }
    zyr_ledger_datum_iter_delete(l_iter);
    if (mt_debug_on())
        log_it(ZYR_LOG_DEBUG, "%s(); Ledger scan complete; Found: %d; Matched: %d; Res table size: %d",
               "s_dex_matches_build_by_criteria", l_found, l_matched, (int)l_out.count);
    *a_table = l_out.head;
    return l_out.head ? mt_scan_outcome::candidates : mt_scan_outcome::none;
}

// The entries, in order, whose amounts keep the table's totals within 256 bits; the others
// are freed.
zyr_dex_match_table_entry_t *mt_keep_fitting(zyr_dex_match_table_entry_t *a_table)
{
    // An entry that would break the totals does not end the loop, so a smaller one after it can
    // still join.
    zyr_dex_table_totals_t l_totals;
    mt_list_builder l_kept;
    for (zyr_dex_match_table_entry_t *e = a_table, *l_next; e; e = l_next) {
        // Read before the entry is pushed or freed, as either destroys its link.
        l_next = e->next;
        if (mt_totals_take(l_totals, e))
            l_kept.push(e);
        else
            free(e);
    }
    return l_kept.head;
}

bool mt_better(const zyr_dex_match_table_entry_t *a, const zyr_dex_match_table_entry_t *b, int a_orders_side)
{
    return s_dex_better(a_orders_side, a->rate, a->ts_created, a->root_hash, b->rate, b->ts_created, b->root_hash);
}

} // namespace

bool s_dex_match_entry_quote(const zyr_dex_match_table_entry_t *e, uint256_t *a_out)
{
    return mt_entry_quote(e->side(), e->exec_sell, e->exec_quote, e->value, e->rate, a_out);
}

// The key is reached through the first entry and freed once for the whole list. A table must
// therefore be released by its head, and the key not separately.
void s_dex_match_table_free(zyr_dex_match_table_entry_t *a_table)
{
    if (!a_table)
        return;
    free(a_table->pair_key);
    mt_free_entries(a_table);
}

size_t s_dex_match_table_count(const zyr_dex_match_table_entry_t *a_table)
{
    size_t n = 0;
    for (; a_table; a_table = a_table->next)
        n++;
    return n;
}

// Relinks the same entries in best-first order; none is copied or freed, so the old head must be
// replaced by the returned one. Entries that compare equal keep their order.
zyr_dex_match_table_entry_t *s_dex_match_table_sort(zyr_dex_match_table_entry_t *a_table, int a_orders_side)
{
    std::vector<zyr_dex_match_table_entry_t *> l_all;
    for (zyr_dex_match_table_entry_t *e = a_table; e; e = e->next)
        l_all.push_back(e);
    std::stable_sort(l_all.begin(), l_all.end(),
                     [a_orders_side](auto *a, auto *b) { return mt_better(a, b, a_orders_side); });
    mt_list_builder l_out;
    for (auto *e : l_all)
        l_out.push(e);
    return l_out.head;
}

// Takes over both the table and the key. It sorts, lets the budget run from the best order down,
// frees what is not kept, and returns the rest, or null after freeing the key.
zyr_dex_match_table_entry_t *s_dex_match_table_compact(const zyr_dex_match_criteria_t *c, int a_taker_side,
                                                       zyr_dex_match_table_entry_t *a_table,
                                                       zyr_dex_pair_key_t *a_key, uint256_t *a_leftover)
{
    a_table = s_dex_match_table_sort(a_table, a_taker_side ^ 1);
    // Without a limit orders are taken whole, as the scan preset them; only the check of the
    // totals can still remove some.
    if (IS_ZERO_256(c->budget)) {
        *a_leftover = uint256_0;
        a_table = mt_keep_fitting(a_table);
        if (!a_table)
            free(a_key);
        return a_table;
    }
    const bool l_in_base = a_taker_side == (int)c->is_budget_buy;
    uint256_t l_rem = c->budget;
    mt_list_builder l_kept;
    zyr_dex_table_totals_t l_totals;
    for (zyr_dex_match_table_entry_t *e = a_table, *l_next; e; e = l_next) {
        l_next = e->next;
        const uint8_t l_pct = e->min_fill & ZYR_CHAIN_DEX_FILL_PCT_MASK;
        // Saved because keeping an entry changes the budget and the entry before the totals have
        // accepted it.
        const uint256_t l_rem_before = l_rem, l_sell_before = e->exec_sell, l_quote_before = e->exec_quote;
        bool l_keep = false;
        // The branch is empty on purpose of the loop: once the budget is spent, entries are not
        // kept, yet each must still be visited to be freed.
        if (IS_ZERO_256(l_rem)) {
        } else if (l_in_base) {
            if (!mt_lt(l_rem, e->exec_sell)) {
                l_rem = s_sub(l_rem, e->exec_sell);
                l_keep = true;
            } else if (l_pct != 100 && !mt_lt(l_rem, e->exec_min)) {
                // With a budget of 150 base and asks of 100 and 80, the second having minimum 40,
                // the first is taken whole and 50 of the second. At rate 2 its exec_quote becomes
                // 100. Had the minimum been 60, the entry would be dropped and the 50 offered to
                // the next.
                e->exec_sell = l_rem;
                e->exec_quote = mt_mul_coin(l_rem, e->rate);
                l_rem = uint256_0;
                l_keep = true;
            }
        } else {
            const uint256_t l_cost = mt_mul_coin(e->exec_sell, e->rate);
            if (!mt_lt(l_rem, l_cost)) {
                l_rem = s_sub(l_rem, l_cost);
                l_keep = true;
            } else if (l_pct != 100 && !IS_ZERO_256(e->rate)) {
                // The base that the rest of the quote buys: 10 at rate 4 gives 2.5. It is held to
                // the order's size before being compared with the minimum.
                uint256_t l_afford = mt_div_coin(l_rem, e->rate);
                if (mt_gt(l_afford, e->exec_sell))
                    l_afford = e->exec_sell;
                if (!mt_lt(l_afford, e->exec_min)) {
                    e->exec_sell = l_afford;
                    // Records the quote that is really spent. Multiplying the truncated base by
                    // the rate again could give slightly less than the budget used.
                    e->exec_quote = l_rem;
                    l_rem = uint256_0;
                    l_keep = true;
                }
            }
        }
        if (l_keep && !mt_totals_take(l_totals, e)) {
            l_keep = false;
            // The refused entry spends nothing, so the next one finds the budget as it was.
            l_rem = l_rem_before;
            e->exec_sell = l_sell_before;
            e->exec_quote = l_quote_before;
        }
        if (l_keep)
            l_kept.push(e);
        else
            free(e);
    }
    *a_leftover = l_rem;
    if (!l_kept.head)
        free(a_key);
    return l_kept.head;
}

zyr_dex_match_table_entry_t *s_dex_matches_build_by_criteria(zyr_chain_net_t *a_net,
                                                             const zyr_dex_match_criteria_t *c, uint256_t *a_leftover)
{
    // The table is returned with its key, and the caller releases both with
    // s_dex_match_table_free. Null means that no order was taken; a_leftover then holds the
    // unspent budget, unless the arguments were refused.
    if (ZYR_DEX_ARGS_FAILED(!a_net, !c, !a_leftover))
        return nullptr;
    zyr_dex_pair_key_t *l_key = mt_new_key();
    if (!l_key) {
        *a_leftover = c->budget;
        return nullptr;
    }
    int l_side = 0;
    if (!s_dex_pair_normalize(c->sell_token, c->sell_net_id, c->buy_token, c->buy_net_id, l_key, &l_side))
        l_side = 0;
    if (mt_debug_on()) {
        const bool l_in_base = l_side == (int)c->is_budget_buy;
        log_it(ZYR_LOG_DEBUG, "%s(); Taker's %s intent to swap %s for %s, providing %s %s budget", __func__,
               l_side ? "BID" : "ASK", c->sell_token ? c->sell_token : "", c->buy_token ? c->buy_token : "",
               IS_ZERO_256(c->budget) ? "\u221e" : s_coins(c->budget),
               IS_ZERO_256(c->budget) ? "" : (l_in_base ? l_key->token_base : l_key->token_quote));
    }
    // From here the cache walk owns the key. Its result is final, as it spends the budget while
    // walking and needs no compaction.
    if (s_dex_cache_enabled)
        return mt_match_from_cache(a_net, c, l_key, l_side, a_leftover);
    zyr_dex_match_table_entry_t *l_table = nullptr;
    switch (mt_scan_ledger(a_net, c, l_key, l_side, &l_table)) {
    case mt_scan_outcome::not_whitelisted:
        // An unknown pair is worth a warning, unlike a known pair without orders, which returns
        // quietly with the same result.
        log_it(ZYR_LOG_WARNING, "%s(); Pair %s/%s (net %llu/%llu) not whitelisted!", __func__, l_key->token_base,
               l_key->token_quote, (unsigned long long)l_key->net_id_base, (unsigned long long)l_key->net_id_quote);
        free(l_key);
        *a_leftover = c->budget;
        return nullptr;
    case mt_scan_outcome::none:
        // Nothing was taken: the whole budget is left, as on the cache path.
        free(l_key);
        *a_leftover = c->budget;
        return nullptr;
    case mt_scan_outcome::candidates:
        break;
    }
    // Hands over both the candidates and the key, so nothing is left to free here whatever comes
    // back.
    return s_dex_match_table_compact(c, l_side, l_table, l_key, a_leftover);
}

// ---- orders named by hash ----

int s_dex_match_snapshot_by_tail(zyr_chain_net_t *a_net, const zyr_hash_fast_t *a_tail,
                                 zyr_dex_match_table_entry_t *a_out, zyr_dex_pair_key_t *a_pair_buf)
{
    // Returns 0, or -1 for bad arguments, -2 for an unknown tail, -3 for a transaction without a
    // DEX output, -4 when its token is unknown, and -5 when the cached order's output is already
    // spent.
    if (ZYR_DEX_ARGS_FAILED(!a_net, !a_tail || zyr_hash_fast_is_blank(a_tail), !a_out))
        return -1;
    zyr_ledger_t *l_ledger = a_net->ledger;
    memset(a_out, 0, sizeof *a_out);
    memset(a_pair_buf, 0, sizeof *a_pair_buf);
    // The entry points into the caller's buffer, which must be given and must live as long as the
    // entry is used. An entry kept longer needs another key.
    a_out->pair_key = a_pair_buf;
    std::shared_lock l_lock(s_dex_cache_rwlock, std::defer_lock);
    if (s_dex_cache_enabled) {
        // Only the cache branch takes this lock and holds it to the end, as it reads a record in
        // place. The ledger branch takes a short lock of its own, so the two are not nested.
        l_lock.lock();
        const zyr_dex_order_cache_entry_t *r = s_dex_cache_find_tail(a_tail);
        if (!r)
            return -2;
        if (r->tail_out_idx >= 0 && zyr_ledger_tx_hash_is_used_out_item(l_ledger, a_tail, r->tail_out_idx, nullptr))
            return -5;
        a_out->value = r->value;
        a_out->rate = r->rate;
        a_out->root_hash = r->root_hash;
        a_out->tail_hash = r->tail_hash;
        a_out->min_fill = r->min_fill;
        a_out->tail_out_idx = r->tail_out_idx;
        if (r->pair)
            *a_pair_buf = r->pair->key;
        if (r->seller)
            a_out->seller_addr = r->seller->seller_addr;
        a_out->ts_created = r->ts_created;
        a_out->flags = r->flags;
        a_out->side_version = (uint8_t)(r->side | (r->version << 1));
    } else {
        const zyr_chain_datum_tx_t *l_tx = zyr_ledger_tx_find_datum_by_hash(l_ledger, a_tail, nullptr, false);
        if (!l_tx)
            return -2;
        int l_idx = 0;
        const zyr_chain_tx_out_cond_t *o = zyr_chain_datum_tx_out_cond_get(l_tx, mt_c_dex, &l_idx);
        if (!o)
            return -3;
        const char *l_ticker = zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, a_tail);
        if (!l_ticker)
            return -4;
        const zyr_chain_tx_out_cond_srv_dex_t &d = o->subtype_body.srv_dex;
        char l_buy[sizeof d.buy_token + 1] = {};
        memcpy(l_buy, d.buy_token, sizeof d.buy_token);
        int l_side = 0;
        s_dex_pair_normalize(l_ticker, d.sell_net_id, l_buy, d.buy_net_id, a_pair_buf, &l_side);
        // The fee setting is not part of the order; it stays 0 unless the pair is known to the
        // index.
        a_pair_buf->fee_config = 0;
        {
            std::shared_lock l_pairs(s_dex_cache_rwlock);
            if (zyr_dex_pair_t *p = s_dex_pair_index_count() ? s_dex_pair_index_get(a_pair_buf) : nullptr)
                a_pair_buf->fee_config = p->key.fee_config;
        }
        a_out->value = o->value;
        a_out->rate = d.rate;
        a_out->root_hash = zyr_hash_fast_is_blank(&d.order_root_hash) ? *a_tail : d.order_root_hash;
        a_out->tail_hash = *a_tail;
        a_out->min_fill = d.fill_rule;
        a_out->tail_out_idx = l_idx;
        a_out->seller_addr = d.seller_addr;
        a_out->ts_created = l_tx->header.ts_created;
        a_out->flags = d.flags;
        a_out->side_version = (uint8_t)(l_side | (d.version << 1));
    }
    uint256_t l_min = uint256_0;
    if (!mt_order_min(l_ledger, a_out->min_fill, a_out->value, a_out->root_hash, &l_min))
        l_min = uint256_0;
    // From here on the minimum is in base for both sides: a bid with value 20 at rate 2 and 50
    // percent has minimum 10 in quote, stored as 5.
    if (!IS_ZERO_256(l_min) && a_out->side() && !IS_ZERO_256(a_out->rate))
        l_min = mt_div_coin(l_min, a_out->rate);
    a_out->exec_min = l_min;
    return 0;
}

// Sets the code to 0 on success, 1 for bad arguments, 4 when no named order is usable, 5 for
// orders of different pairs, 6 for orders of different sides and 8 when memory runs out.
// a_leftover is written only when a budget was given and that stage is reached.
zyr_dex_match_table_entry_t *s_dex_matches_build_by_hashes(zyr_chain_net_t *a_net, const zyr_hash_fast_t *a_hashes,
                                                           size_t a_count, uint256_t a_budget, bool a_is_budget_buy,
                                                           const zyr_chain_addr_t *a_buyer_addr, int *a_err_code,
                                                           uint256_t *a_leftover)
{
    int l_dummy = 0;
    // Binding to a local when the caller wants no code lets the rest assign it without a null
    // test.
    int &l_code = a_err_code ? *a_err_code : l_dummy;
    if (ZYR_DEX_ARGS_FAILED(!a_net, !a_hashes, !a_count)) {
        l_code = 1;
        return nullptr;
    }
    mt_list_builder l_list;
    zyr_dex_pair_key_t *l_key = nullptr;
    std::unordered_set<std::string> l_tails;
    int l_side = -1;
    // The one way out after entries exist: frees them and the key, which may still be null, and
    // sets the code.
    auto l_fail = [&](int a_code) -> zyr_dex_match_table_entry_t * {
        mt_free_entries(l_list.head);
        free(l_key);
        l_code = a_code;
        return nullptr;
    };
    for (size_t i = 0; i < a_count; i++) {
        zyr_hash_fast_t l_tail = {};
        // A hash that leads nowhere is skipped, so one stale hash does not spoil the rest of the
        // list.
        if (s_dex_resolve_order_tail(a_net, &a_hashes[i], &l_tail)) {
            if (s_debug_more) {
                char h[ZYR_HASH_FAST_STR_SIZE];
                log_it(ZYR_LOG_ERROR, "%s(); Can't resolve tail for hash %s, skipping", __func__,
                       mt_hash_text(a_hashes[i], h));
            }
            continue;
        }
        l_tail = zyr_ledger_get_final_chain_tx_hash(a_net->ledger, mt_c_dex, &l_tail, true);
        if (zyr_hash_fast_is_blank(&l_tail))
            continue;
        // Several hashes of one chain, such as its root and its tail, lead to the same tail.
        // Without this the same order would be taken twice.
        if (!l_tails.insert(std::string((const char *)&l_tail, sizeof l_tail)).second)
            continue;
        zyr_dex_match_table_entry_t l_snap;
        zyr_dex_pair_key_t l_pair;
        if (s_dex_match_snapshot_by_tail(a_net, &l_tail, &l_snap, &l_pair))
            continue;
        if (IS_ZERO_256(l_snap.value) || !zyr_dex_order_priced(l_snap.value, l_snap.rate, l_snap.side(), nullptr, nullptr))
            continue;
        if (a_buyer_addr && !memcmp(&l_snap.seller_addr, a_buyer_addr, sizeof *a_buyer_addr))
            continue;
        // The first usable order sets the side for the list; those skipped above have no say in
        // it. Mixed sides cannot form one trade, so they fail the call instead of being skipped.
        if (l_side < 0)
            l_side = l_snap.side();
        else if (l_side != l_snap.side())
            return l_fail(6);
        if (!l_key) {
            l_key = mt_new_key();
            if (!l_key)
                return l_fail(8);
            *l_key = l_pair;
        } else if (memcmp(l_key, &l_pair, sizeof l_pair)) {
            // The whole key is compared, fee setting included.
            return l_fail(5);
        }
        zyr_dex_match_table_entry_t *e = mt_new_entry();
        if (!e)
            return l_fail(8);
        *e = l_snap;
        // The copied entry still points to l_pair, which ends with this loop turn, so it is moved
        // to the shared key.
        e->pair_key = l_key;
        l_list.push(e);
    }
    if (!l_list.head) {
        free(l_key);
        l_code = 4;
        return nullptr;
    }
    // The order of the hashes given does not matter: the budget goes to the best rates first.
    zyr_dex_match_table_entry_t *l_sorted = s_dex_match_table_sort(l_list.head, l_side);
    if (IS_ZERO_256(a_budget)) {
        for (auto *e = l_sorted; e; e = e->next)
            e->exec_sell = e->side() ? mt_div_coin(e->value, e->rate) : e->value;
        l_sorted = mt_keep_fitting(l_sorted);
        l_code = l_sorted ? 0 : 4;
        if (!l_sorted)
            free(l_key);
        return l_sorted;
    }
    // l_side is the side of the orders, so asks mean that the taker buys base. This is the same
    // rule as in the search by criteria, seen from the other side.
    const bool l_in_base = (l_side == 0) == a_is_budget_buy;
    uint256_t l_rem = a_budget;
    mt_list_builder l_kept;
    zyr_dex_table_totals_t l_totals;
    for (zyr_dex_match_table_entry_t *e = l_sorted, *l_next; e; e = l_next) {
        l_next = e->next;
        if (IS_ZERO_256(l_rem)) {
            free(e);
            continue;
        }
        const uint256_t l_avail = e->side() ? mt_div_coin(e->value, e->rate) : e->value;
        const uint8_t l_pct = e->min_fill & ZYR_CHAIN_DEX_FILL_PCT_MASK;
        const bool l_exhausted = l_pct && mt_gt(e->exec_min, l_avail);
        // A bid's value is its cost in quote as it stands; going through base and back could lose
        // a little to truncation.
        const uint256_t l_cost = l_in_base ? l_avail : (e->side() ? e->value : mt_mul_coin(e->value, e->rate));
        const uint256_t l_rem_before = l_rem;
        bool l_keep = false;
        if (!mt_gt(l_cost, l_rem)) {
            e->exec_sell = l_avail;
            l_rem = s_sub(l_rem, l_cost);
            l_keep = true;
        } else if (l_pct != 100 && !l_exhausted) {
            if (l_in_base) {
                // Base to quote and back, as in the cache walk, so that the base taken matches the
                // truncated quote.
                e->exec_quote = mt_mul_coin(l_rem, e->rate);
                e->exec_sell = mt_div_coin(e->exec_quote, e->rate);
            } else {
                e->exec_quote = l_rem;
                e->exec_sell = mt_div_coin(l_rem, e->rate);
                if (mt_gt(e->exec_sell, l_avail)) {
                    e->exec_sell = l_avail;
                    e->exec_quote = mt_mul_coin(l_avail, e->rate);
                }
            }
            // For an order with a minimum, a part that is zero or too small is refused. The
            // changed amounts do no harm, as the entry is freed below, and the budget has not been
            // reduced.
            if (!(l_pct && (IS_ZERO_256(e->exec_sell) || mt_lt(e->exec_sell, e->exec_min)))) {
                l_rem = uint256_0;
                l_keep = true;
            }
        }
        if (l_keep && !mt_totals_take(l_totals, e)) {
            l_keep = false;
            l_rem = l_rem_before;
        }
        if (l_keep)
            l_kept.push(e);
        else
            free(e);
    }
    if (a_leftover)
        *a_leftover = l_rem;
    // The code is 0 even when no entry was kept: null with code 0 means that the budget did not
    // suit the orders, and a_leftover then equals the full budget.
    l_code = 0;
    if (!l_kept.head)
        free(l_key);
    return l_kept.head;
}

} // namespace zyr_dex
