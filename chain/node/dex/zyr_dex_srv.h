/*
 * Inside the DEX service: the order cache with its four indexes, the market-history store,
 * the command helpers and fill arithmetic. The "srv_dex" command frame and its subcommands stand
 * on the commands floor (zyr_dex_cli_frame.h).
 *
 * Order cache invariants (kept by s_dex_cache_upsert and s_dex_cache_remove, the only
 * writers): every cached order is an open order of a whitelisted pair and has exactly one
 * record; the record is in the root index under root_hash, in the tail index under tail_hash,
 * in one side table of its pair (asks for side 0, bids for side 1) and in its seller's table;
 * side tables are in ascending rate order (equal rates in insertion order), and each side also
 * has a best-first index holding the same records in the order a taker meets them; a rate is
 * never zero; a seller record lives while it has an order.
 *
 * History store invariants (kept by s_dex_history_append): one pair record per canonical key,
 * each event in exactly one bucket of its pair (the bucket holding its time), an order's
 * events chained first to last in the order they were added.
 *
 * Threads: every function here expects s_dex_cache_rwlock held by its caller (shared for
 * lookups, exclusive for changes) unless its comment says it takes the lock itself.
 */
#pragma once

#include "chain/node/dex/zyr_dex_pvt.h"

#include <json-c/json.h>

#include <set>
#include <functional>
#include <vector>

namespace zyr_dex {

/* ---- order cache: its changes ---- */

/* What an order record is made from (s_dex_cache_upsert). */
struct zyr_dex_cache_order_t {
    zyr_dex_pair_key_t pair; /* canonical key (fee byte ignored) */
    int side;
    uint256_t value, rate, locked_initial;
    zyr_hash_fast_t root_hash, tail_hash;
    int32_t tail_out_idx;
    uint8_t min_fill, version;
    uint32_t flags;
    uint64_t ts_created, ts_expires;
    zyr_chain_addr_t seller;
    zyr_ledger_tx_ref_t tail_ref; /* blank: none taken */
};

/* Inserts the order, or updates the record of its root (value, rate, tail, index, expiry,
 * flags, locked_initial; the side table position follows the rate). 0; -1 zero rate or bad
 * side; -2 pair not whitelisted; -3 memory. Exclusive lock. */
int s_dex_cache_upsert(const zyr_dex_cache_order_t *a_order);
/* Removes the order of that root through s_dex_indexes_remove and frees it; false when absent.
 * Exclusive lock. */
bool s_dex_cache_remove(const zyr_hash_fast_t *a_root);
/* Unlinks the record from the tail index, its side table and its seller's table (freeing the
 * seller record with its last order); leaves it in the root index. Exclusive lock. */
void s_dex_indexes_remove(zyr_dex_order_cache_entry_t *a_entry);
/* Drops every cached order of the pair (s_dex_pair_index_remove calls it). Exclusive lock. */
void s_dex_cache_drop_pair(const zyr_dex_pair_t *a_pair);
/* Empties the cache. Exclusive lock. */
void s_dex_cache_clear();

/* The order a taker meets one side's orders in (side 0 asks, 1 bids): the best rate first
 * (asks rising, bids falling), equal rates the older ts_created first, then the smaller root
 * hash by bytes. Total over the cache, whose roots are unique. */
inline bool s_dex_better(int a_side, const uint256_t &a_rate, uint64_t a_ts, const zyr_hash_fast_t &a_root,
                         const uint256_t &b_rate, uint64_t b_ts, const zyr_hash_fast_t &b_root)
{
    if (a_rate.hi != b_rate.hi || a_rate.lo != b_rate.lo) {
        const bool l_lower = a_rate.hi != b_rate.hi ? a_rate.hi < b_rate.hi : a_rate.lo < b_rate.lo;
        return a_side ? !l_lower : l_lower;
    }
    if (a_ts != b_ts)
        return a_ts < b_ts;
    return memcmp(&a_root, &b_root, sizeof a_root) < 0;
}
struct zyr_dex_best_first_t {
    int side;
    bool operator()(const zyr_dex_order_cache_entry_t *a, const zyr_dex_order_cache_entry_t *b) const
    {
        return s_dex_better(side, a->rate, a->ts_created, a->root_hash, b->rate, b->ts_created, b->root_hash);
    }
};
using zyr_dex_best_side_t = std::set<zyr_dex_order_cache_entry_t *, zyr_dex_best_first_t>;
/* The pair's orders of one side in that order (borrowed, valid while the lock is held and the
 * cache unchanged); NULL when the side has none. A match walks it from the front and stops
 * once the budget is spent, so its cost follows the orders it takes, not the book's size. */
const zyr_dex_best_side_t *s_dex_cache_side_best(const zyr_dex_pair_t *a_pair, int a_side);

/* The order a ledger transaction's first srv_dex output stands for: 0 with *a_out filled
 * (locked_initial left zero, tail_out_idx the output's index); -1 no srv_dex output or no
 * sell ticker. The transaction must be stored in the net's ledger. */
int s_dex_order_from_tx(zyr_chain_net_t *a_net, const zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t *a_hash,
                        zyr_dex_cache_order_t *a_out);

/* ---- payout, helpers and fill arithmetic ---- */

/* True when the transaction, not made by the seller, pays the seller in the buy token. */
bool s_dex_verify_payout(const zyr_chain_datum_tx_t *a_tx, const zyr_chain_net_t *a_net, const char *a_buy_token,
                         const zyr_chain_addr_t *a_seller_addr);
/* What the transaction pays the seller in the ticker (every output to the seller's address in
 * it, summed); zero when the seller signed the transaction first (a cancellation). */
uint256_t s_dex_seller_paid(const zyr_chain_datum_tx_t *a_tx, const zyr_chain_net_t *a_net, const char *a_ticker,
                            const zyr_chain_addr_t *a_seller);
/* The part of an execution of a_exec (in the order's sell token; side 0 sells the base) at
 * a_rate that a payment of *a_paid in the buy token covers: all of it when the payment is
 * enough, else what the payment buys at the rate. What the covered part costs is taken from
 * *a_paid (several orders of one seller share one payment). */
uint256_t s_dex_exec_covered(uint256_t a_exec, uint256_t a_rate, int a_side, uint256_t *a_paid);
/* The address of the transaction's first signer on the network; blank without one. */
zyr_chain_addr_t s_dex_extract_buyer_addr(const zyr_chain_datum_tx_t *a_tx, uint64_t a_net_id);
/* The srv_dex output the in_cond spends (and its transaction), or NULL. */
const zyr_chain_tx_out_cond_t *s_dex_get_prev_out_from_in_cond(zyr_ledger_t *a_ledger,
                                                               const zyr_chain_tx_in_cond_t *a_in,
                                                               const zyr_chain_datum_tx_t **a_prev_tx);
/* Calls a_fn(item) for each item of a_tx in order while it returns true; a malformed item ends
 * the walk. */
template <class F> void s_dex_for_each_item(const zyr_chain_datum_tx_t *a_tx, F a_fn)
{
    size_t l_size = a_tx->header.tx_items_size, l_off = 0;
    while (l_off < l_size) {
        const uint8_t *l_item = a_tx->tx_items + l_off;
        size_t l_item_size = zyr_chain_datum_item_tx_get_size(l_item, l_size - l_off);
        if (!l_item_size || !a_fn(l_item))
            return;
        l_off += l_item_size;
    }
}
/* Calls a_fn(in_cond, out, prev_tx) for each conditional input of a_tx, in input order, that
 * spends a srv_dex output (out, of prev_tx): the orders the transaction consumed. */
template <class F> void s_dex_for_each_consumed(zyr_ledger_t *a_ledger, const zyr_chain_datum_tx_t *a_tx, F a_fn)
{
    s_dex_for_each_item(a_tx, [&](const uint8_t *a_item) {
        if (*a_item == ZYR_CHAIN_TX_ITEM_TYPE_IN_COND) {
            const auto *l_in = (const zyr_chain_tx_in_cond_t *)a_item;
            const zyr_chain_datum_tx_t *l_prev_tx = nullptr;
            if (const zyr_chain_tx_out_cond_t *l_prev = s_dex_get_prev_out_from_in_cond(a_ledger, l_in, &l_prev_tx))
                a_fn(l_in, l_prev, l_prev_tx);
        }
        return true;
    });
}

/* ---- market history ---- */

enum : uint8_t {
    ZYR_DEX_HIST_NEW = 1,
    ZYR_DEX_HIST_TARGETED = 2,
    ZYR_DEX_HIST_MARKET = 4,
    ZYR_DEX_HIST_CANCEL = 8,
    ZYR_DEX_HIST_UPDATE = 16,
};

struct dex_hist_order_t;
struct dex_hist_event_t {
    zyr_hash_fast_t tx_hash;
    zyr_hash_fast_t prev_tail;
    dex_hist_order_t *order;
    zyr_chain_addr_t *seller; /* owned by the store */
    zyr_chain_addr_t *buyer;  /* owned by the store; NULL but for trades */
    uint256_t value;          /* base units */
    dex_hist_event_t *order_next;
    uint64_t packed;          /* ts bits 0-41, kind 42-49, filled_pct 50-63 */
    uint64_t ts() const { return packed & ((1ULL << 42) - 1); }
    uint8_t kind() const { return (uint8_t)(packed >> 42); }
    uint16_t filled_pct() const { return (uint16_t)(packed >> 50); }
};
struct dex_hist_order_t {
    uint256_t rate;
    uint256_t original_value;
    uint8_t side;
    dex_hist_event_t *first;
    dex_hist_event_t *last;
    dex_hist_event_t *ref_event;
};
struct dex_hist_pair_t;

/* One event to record (s_dex_history_append). */
struct zyr_dex_hist_append_t {
    zyr_dex_pair_key_t pair; /* canonical */
    zyr_hash_fast_t root, tx_hash, prev_tail;
    uint64_t ts;
    uint8_t kind;
    uint16_t filled_pct;     /* hundredths of a percent */
    uint256_t value;         /* base units */
    uint256_t rate;          /* quote per base */
    uint256_t original_value;
    uint8_t side;
    const zyr_chain_addr_t *seller, *buyer; /* copied; may be NULL */
};
/* 0 added; 1 the event (transaction and order) is already there; -1 arguments; -2 memory.
 * Exclusive lock. */
int s_dex_history_append(const zyr_dex_hist_append_t *a_event);
/* The pair's record for (sell, buy) in either order, or NULL. */
dex_hist_pair_t *s_dex_history_pair_find(const char *a_tok_a, uint64_t a_net_a, const char *a_tok_b, uint64_t a_net_b);
/* The order record of the pair, or NULL. */
dex_hist_order_t *s_dex_history_order_find(const zyr_dex_pair_key_t *a_pair, const zyr_hash_fast_t *a_root);
/* The pair's events in history order (time, then transaction hash, then previous tail). */
std::vector<const dex_hist_event_t *> s_dex_history_events(const dex_hist_pair_t *a_pair);
/* The start of the bucket holding a time (0 for length 0). */
uint64_t s_hist_bucket_ts(uint64_t a_ts, uint64_t a_bucket_sec);
size_t s_dex_history_bucket_count(const dex_hist_pair_t *a_pair);
int s_cmp_event_ptr_ts(const dex_hist_event_t *a, const dex_hist_event_t *b);
const char *s_dex_hist_type_str(uint8_t a_kind);
void s_dex_history_clear();
/* Records the events of a ledger transaction just added: each order it spent (trade, update
 * or cancellation) and the order it opened. Exclusive lock held. */
void s_dex_history_on_tx(zyr_chain_net_t *a_net, const zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t &a_hash);

} // namespace zyr_dex
