/*
 * Market history rebuilt from the ledger (the history store being off): one order's chain
 * walked from its root, or every ledger transaction scanned for spends of the pair's orders.
 * Each trade adds to the totals and, with a bucket length, to its bucket; the buckets are
 * written in time order at the end, with flat fillers between them on request.
 *
 * Everything lives for one call. The series never holds more than ZYR_DEX_HIST_MAX_CANDLES
 * objects, so a fill over a window far wider than the bucket length stays bounded.
 */
#include "chain/node/dex/zyr_dex_history_ledger.h"

#include "chain/node/base/zyr_coin_math.h"
#include "sdk/core/zyr_log.h"

#include <algorithm>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

// Both ways of rebuilding feed one running state: s_history_from_ledger clears the totals, then
// either follows a single order from spender to spender or passes each ledger transaction to the
// scan. Either way an execution is first sized, from the drop in the order's value or from the
// whole value less a refund, then cut to what the seller was really paid, and only then recorded.
// A spend that pays the seller nothing is not a trade. Candles collect unordered while trades are
// recorded and are sorted once all of them are in.
#define LOG_TAG "zyr_chain_net_srv_dex"

namespace zyr_dex {

namespace {

using ledger_bucket_t = dex_hist_scan_bucket_t;

// The sum keeps its low 256 bits. An unsigned low half that overflows ends up smaller than either
// operand, so the comparison yields the carry: a low half of all ones plus 1 gives 0, which is
// below a.lo, and hi gains 1.
uint256_t s_add_wrap(uint256_t a, uint256_t b)
{
    uint256_t r;
    r.lo = a.lo + b.lo;
    r.hi = a.hi + b.hi + (r.lo < a.lo);
    return r;
}

// The length is bounded by the field size, so a ticker that fills the whole field without a
// terminating zero is still read correctly.
std::string s_buy_token(const zyr_chain_tx_out_cond_srv_dex_t &d) { return std::string(d.buy_token, strnlen(d.buy_token, sizeof d.buy_token)); }

// The running state of one rebuild.
struct rebuild_t {
    const dex_hist_ledger_req_t *req;
    dex_hist_totals_t *totals;
    // Keyed by bucket start and in no order; it stays empty when no bucket length is requested.
    std::unordered_map<uint64_t, ledger_bucket_t> buckets;

    // Both ends are inclusive, and a zero "to" leaves the window open at the top.
    bool in_window(uint64_t a_ts) const { return a_ts >= req->from && (!req->to || a_ts <= req->to); }

    // Adds one trade to the totals and, with a bucket length, to its candle. Trades may arrive in
    // any time order, so open, close and last price are decided by comparing timestamps, not by
    // arrival.
    void record(uint64_t a_ts, uint256_t a_exec, uint256_t a_price, int a_side)
    {
        uint256_t l_base, l_quote;
        s_exec_to_canon_base_quote(&l_base, &l_quote, a_exec, a_price, a_side == 1);
        totals->sum_base = s_add_wrap(totals->sum_base, l_base);
        totals->sum_quote = s_add_wrap(totals->sum_quote, l_quote);
        // Among trades with the same time the one recorded last wins. The totals start with
        // last_ts at 0, so the first trade always sets the price.
        if (a_ts >= totals->last_ts) {
            totals->last_price = a_price;
            totals->last_ts = a_ts;
        }
        totals->trades++;
        if (!req->bucket_sec)
            return;
        uint64_t l_key = s_hist_bucket_ts(a_ts, req->bucket_sec);
        ledger_bucket_t *b;
        try {
            // Only a newly inserted bucket is initialised: its four prices take this trade's
            // price, while volumes and count start at zero because the lines below add this trade
            // as well.
            auto l_ins = buckets.try_emplace(l_key);
            b = &l_ins.first->second;
            if (l_ins.second)
                *b = {l_key, a_price, a_price, a_price, a_price, uint256_0, uint256_0, 0, a_ts, a_ts};
        } catch (const std::bad_alloc &) {
            // The totals already include the trade at this point; without memory only its candle
            // goes without it.
            zyr_log_alloc_error();
            return;
        }
        // Strictly earlier here, but "not earlier" for the close below: with equal times the first
        // trade recorded keeps the open and the last one recorded takes the close.
        if (a_ts < b->first_ts) {
            b->first_ts = a_ts;
            b->open = a_price;
        }
        if (a_ts >= b->last_ts) {
            b->last_ts = a_ts;
            b->close = a_price;
        }
        if (compare256(a_price, b->high) > 0)
            b->high = a_price;
        if (compare256(a_price, b->low) < 0)
            b->low = a_price;
        b->volume_base = s_add_wrap(b->volume_base, l_base);
        b->volume_quote = s_add_wrap(b->volume_quote, l_quote);
        b->trades++;
    }

    bool pair_is_requested(const zyr_dex_pair_key_t &a_key) const
    {
        // Only the tickers are compared, against a normalised key, so the request has to name base
        // and quote in canonical order. The network ids are not looked at here; s_scan_tx tests
        // them on its own.
        return !strcmp(a_key.token_base, req->base) && !strcmp(a_key.token_quote, req->quote);
    }
};

// The service fee the seller collects itself in the native sell token, when it is the
// network's fee collector: its address and value go to the refund correction.
bool s_seller_fee(const zyr_chain_net_t *a_net, const zyr_dex_pair_key_t &a_pair, const char *a_sell_ticker,
                  const zyr_chain_addr_t *a_seller, zyr_chain_addr_t *a_fee_addr, uint256_t *a_fee)
{
    *a_fee = uint256_0;
    // The fee only matters when the sell token is the native one, since otherwise it cannot be
    // mixed up with a refund in the sell token.
    if (!a_net->native_ticker || strcmp(a_sell_ticker, a_net->native_ticker))
        return false;
    // The read side is held while the fee entry and the pair record are used, and only copies
    // leave the function. As the lock is taken here, the rebuild has to be entered without holding
    // it.
    std::shared_lock l_lock(s_dex_cache_rwlock);
    const zyr_dex_net_fee_t *l_entry = s_dex_net_fee_get(a_net->id);
    if (!l_entry || !s_addr_equal(&l_entry->fee_addr, a_seller))
        return false;
    zyr_dex_pair_key_t l_key = a_pair;
    // The index is searched with the fee byte cleared; the real fee setting is then read from the
    // record found, not from the caller's key.
    l_key.fee_config = 0;
    if (const zyr_dex_pair_t *l_pair = s_dex_pair_index_get(&l_key))
        s_dex_get_srv_fee_val(a_fee, l_pair->key.fee_config, a_net->id);
    if (IS_ZERO_256(*a_fee))
        return false;
    *a_fee_addr = l_entry->fee_addr;
    return true;
}

// A closing execution less the seller's refund in its sell token.
uint256_t s_closing_exec(const zyr_chain_net_t *a_net, const zyr_chain_datum_tx_t *a_tx, const zyr_dex_pair_key_t &a_pair,
                         const char *a_sell_ticker, const zyr_chain_addr_t *a_seller, uint256_t a_exec)
{
    // Filled in only when s_seller_fee returns true, hence the null pointer passed below in the
    // other case.
    zyr_chain_addr_t l_fee_addr;
    uint256_t l_fee;
    bool l_has_fee = s_seller_fee(a_net, a_pair, a_sell_ticker, a_seller, &l_fee_addr, &l_fee);
    s_adjust_exec_for_dust_refund(a_tx, a_seller, a_sell_ticker, l_has_fee ? &l_fee_addr : nullptr, l_fee, &a_exec);
    return a_exec;
}

// The payments of one transaction to the sellers it pays, each taken as the trades of that
// seller are counted (one payout may cover several orders of one seller).
struct payments_t {
    const zyr_chain_net_t *net;
    const zyr_chain_datum_tx_t *tx;
    struct entry {
        zyr_chain_addr_t seller;
        std::string token;
        // What remains of the payment in this token after the trades counted so far. It starts as
        // the full amount paid to the seller, so two orders of one seller cannot both claim the
        // same coins.
        uint256_t left;
    };
    std::vector<entry> entries;

    uint256_t cover(const zyr_chain_addr_t &a_seller, const std::string &a_token, uint256_t a_exec, uint256_t a_rate,
                    int a_side)
    {
        entry *e = nullptr;
        for (entry &x : entries)
            if (s_addr_equal(&x.seller, &a_seller) && x.token == a_token)
                e = &x;
        if (!e) {
            entries.push_back({a_seller, a_token, s_dex_seller_paid(tx, net, a_token.c_str(), &a_seller)});
            // Taken after the push, because growing the vector may move its entries; no entry
            // pointer may be kept from one call to the next.
            e = &entries.back();
        }
        return s_dex_exec_covered(a_exec, a_rate, a_side, &e->left);
    }
};

// Follows one order through the transactions that spend it. A root that is not found, has no order
// output or has no usable pair ends the walk with the totals still at zero, which the caller gets
// as success.
void s_walk_order(rebuild_t &r)
{
    const dex_hist_ledger_req_t *q = r.req;
    zyr_ledger_t *l_ledger = q->net->ledger;
    const zyr_hash_fast_t l_root = *q->order_root;
    const zyr_chain_datum_tx_t *l_root_tx = zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_root, nullptr, false);
    if (!l_root_tx)
        return;
    int l_idx = 0;
    const zyr_chain_tx_out_cond_t *l_out =
        zyr_chain_datum_tx_out_cond_get(l_root_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, &l_idx);
    const char *l_sell = l_out ? zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, &l_root) : nullptr;
    if (!l_out || !l_sell || !*l_sell)
        return;
    const zyr_chain_tx_out_cond_srv_dex_t &l_first = l_out->subtype_body.srv_dex;
    const std::string l_buy = s_buy_token(l_first);
    zyr_dex_pair_key_t l_key;
    int l_side = 0;
    if (l_buy.empty() ||
        !s_dex_pair_normalize(l_sell, l_first.sell_net_id, l_buy.c_str(), l_first.buy_net_id, &l_key, &l_side))
        return;
    // Written before the pair test, so the caller learns the order's real pair even when it is not
    // the one requested and nothing is counted.
    if (q->pair_key)
        *q->pair_key = l_key;
    if (!r.pair_is_requested(l_key))
        return;
    // Rate and seller come from the root output and serve for each trade counted along the chain.
    const uint256_t l_price = l_first.rate;
    const zyr_chain_addr_t l_seller = l_first.seller_addr;
    zyr_hash_fast_t l_cur = l_root;
    // Each step moves to a transaction that spends the last one: bounded by the ledger.
    for (;;) {
        zyr_hash_fast_t l_spender = {};
        // No spender means the order is still open at this output, so the walk has reached its
        // end.
        if (!zyr_ledger_tx_hash_is_used_out_item(l_ledger, &l_cur, l_idx, &l_spender) || zyr_hash_fast_is_blank(&l_spender))
            break;
        const zyr_chain_datum_tx_t *l_tx = zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_spender, nullptr, false);
        if (!l_tx)
            break;
        const uint64_t l_ts = l_tx->header.ts_created;
        int l_next_idx = 0;
        const zyr_chain_tx_out_cond_t *l_next = nullptr;
        for (;;) {
            // A spender may carry several order outputs. The one that continues this order names
            // the same root; others are stepped over by raising the index. No match leaves l_next
            // null, meaning the order ended in this transaction.
            l_next = zyr_chain_datum_tx_out_cond_get(l_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, &l_next_idx);
            if (!l_next || !memcmp(&l_next->subtype_body.srv_dex.order_root_hash, &l_root, sizeof l_root))
                break;
            l_next_idx++;
        }
        // The window, seller and buyer filters sit here and not in the loop, because a trade that
        // is filtered out must still move the walk on to the next output. It reads the current
        // l_tx and l_ts, so it has to be called before the next step.
        auto l_count = [&](uint256_t a_exec) {
            if (!r.in_window(l_ts) || (q->seller && !s_addr_equal(q->seller, &l_seller)))
                return;
            if (q->buyer) {
                zyr_chain_addr_t l_buyer = s_dex_extract_buyer_addr(l_tx, q->net->id);
                if (!s_addr_equal(&l_buyer, q->buyer))
                    return;
            }
            payments_t l_pay{q->net, l_tx, {}};
            uint256_t l_exec = l_pay.cover(l_seller, l_buy, a_exec, l_price, l_side);
            if (!IS_ZERO_256(l_exec))
                r.record(l_ts, l_exec, l_price, l_side);
        };
        if (l_next && l_next->subtype_body.srv_dex.tx_type != ZYR_DEX_TX_TYPE_TRADE) {
            // An update: the order goes on without a trade.
            l_out = l_next;
            l_idx = l_next_idx;
            l_cur = l_spender;
            continue;
        }
        if (l_next) {
            // A partial fill has to leave less than before. Anything else stops the walk, and the
            // subtraction below cannot go under zero.
            if (compare256(l_out->value, l_next->value) <= 0) {
                std::string l_prev = s_coins(l_out->value);
                log_it(ZYR_LOG_CRITICAL, "%s(); { chain walk } residual %s >= prev value %s (data corruption?)",
                       __func__, s_coins(l_next->value), l_prev.c_str());
                break;
            }
            // The fill is the drop in locked value: 100 before and 60 after gives 40. It must be
            // computed before l_out moves on to the new output.
            uint256_t l_exec = s_sub(l_out->value, l_next->value);
            l_out = l_next;
            l_idx = l_next_idx;
            l_cur = l_spender;
            l_count(l_exec);
            continue;
        }
        // The order was closed: a trade when the spender pays the seller.
        const zyr_chain_tx_out_cond_srv_dex_t &d = l_out->subtype_body.srv_dex;
        std::string l_out_buy = s_buy_token(d);
        // Without a payout to the seller the closing spend counts as no trade, as with a cancelled
        // order.
        if (!l_out_buy.empty() && s_dex_verify_payout(l_tx, q->net, l_out_buy.c_str(), &d.seller_addr))
            l_count(s_closing_exec(q->net, l_tx, l_key, l_sell, &d.seller_addr, l_out->value));
        break;
    }
}

// Counts the trades in one transaction, looking at each conditional input as a possible spent
// order. A transaction outside the window or without such an input is dropped before any ledger
// lookup.
void s_scan_tx(rebuild_t &r, const zyr_chain_datum_tx_t *a_tx)
{
    const dex_hist_ledger_req_t *q = r.req;
    zyr_ledger_t *l_ledger = q->net->ledger;
    const uint64_t l_ts = a_tx->header.ts_created;
    if (!r.in_window(l_ts) || !zyr_chain_datum_tx_item_get_nth(a_tx, ZYR_CHAIN_TX_ITEM_TYPE_IN_COND, 0))
        return;
    if (q->buyer) {
        zyr_chain_addr_t l_buyer = s_dex_extract_buyer_addr(a_tx, q->net->id);
        if (!s_addr_equal(&l_buyer, q->buyer))
            return;
    }
    // The first order output of this transaction: either the remainder of a partly filled order or
    // an order of its own, which the root comparison below tells apart.
    const zyr_chain_tx_out_cond_t *l_own =
        zyr_chain_datum_tx_out_cond_get(a_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, nullptr);
    // Only while this is zero may an input be matched with the remainder or corrected for a
    // refund. Orders dropped by the filters below still raise it, so that a later input does not
    // take the place of a first one that was filtered out.
    int l_seen = 0;
    payments_t l_pay{q->net, a_tx, {}};
    for (int n = 0;; n++) {
        const auto *l_in =
            (const zyr_chain_tx_in_cond_t *)zyr_chain_datum_tx_item_get_nth(a_tx, ZYR_CHAIN_TX_ITEM_TYPE_IN_COND, n);
        if (!l_in)
            break;
        const zyr_chain_datum_tx_t *l_prev_tx = nullptr;
        const zyr_chain_tx_out_cond_t *l_prev = s_dex_get_prev_out_from_in_cond(l_ledger, l_in, &l_prev_tx);
        if (!l_prev)
            continue;
        const zyr_chain_tx_out_cond_srv_dex_t &d = l_prev->subtype_body.srv_dex;
        if (q->seller && !s_addr_equal(q->seller, &d.seller_addr)) {
            l_seen++;
            continue;
        }
        const char *l_sell = zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, &l_in->prev_hash);
        if (!l_sell)
            continue;
        const std::string l_buy = s_buy_token(d);
        zyr_dex_pair_key_t l_key;
        int l_side = 0;
        if (!*l_sell || l_buy.empty() ||
            !s_dex_pair_normalize(l_sell, d.sell_net_id, l_buy.c_str(), d.buy_net_id, &l_key, &l_side)) {
            l_seen++;
            continue;
        }
        if (q->pair_key)
            *q->pair_key = l_key;
        if (!r.pair_is_requested(l_key)) {
            l_seen++;
            continue;
        }
        // Policy 0 leaves trades across networks out, 1 counts them with a warning, and other
        // values count them silently.
        if (l_key.net_id_base != q->net->id || l_key.net_id_quote != q->net->id) {
            if (s_cross_net_policy == 0) {
                l_seen++;
                continue;
            }
            if (s_cross_net_policy == 1)
                log_it(ZYR_LOG_WARNING, "%s(); Cross-net trade met in history scan: %s/%s", __func__, l_key.token_base,
                       l_key.token_quote);
        }
        if (!s_dex_verify_payout(a_tx, q->net, l_buy.c_str(), &d.seller_addr)) {
            l_seen++;
            continue;
        }
        // A full fill is assumed first; the two branches below lower it for a partial fill or for
        // a refund at closing.
        uint256_t l_exec = l_prev->value;
        if (l_own && !l_seen) {
            const zyr_hash_fast_t &l_own_root = l_own->subtype_body.srv_dex.order_root_hash;
            // A blank root marks an output that continues no earlier order, and one that is not
            // smaller than the spent value cannot be its remainder. Both leave the full value
            // standing.
            if (!zyr_hash_fast_is_blank(&l_own_root) && compare256(l_prev->value, l_own->value) > 0) {
                zyr_hash_fast_t l_start =
                    zyr_ledger_get_first_chain_tx_hash(l_ledger, l_prev_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX);
                // A blank answer is taken to mean that the spent transaction is itself the start
                // of its chain, so its own hash serves as the root.
                if (zyr_hash_fast_is_blank(&l_start))
                    l_start = l_in->prev_hash;
                // Same root, so the output is what was left of this order: 100 spent with 30 left
                // gives 70 executed.
                if (!memcmp(&l_start, &l_own_root, sizeof l_start))
                    l_exec = s_sub(l_prev->value, l_own->value);
            }
        } else if (!l_own && !l_seen) {
            l_exec = s_closing_exec(q->net, a_tx, l_key, l_sell, &d.seller_addr, l_exec);
        }
        // The payment balance is shared by all inputs of this transaction, so orders are covered
        // in input order, and one for which nothing is left is not recorded.
        l_exec = l_pay.cover(d.seller_addr, l_buy, l_exec, d.rate, l_side);
        if (!IS_ZERO_256(l_exec))
            r.record(l_ts, l_exec, d.rate, l_side);
        l_seen++;
    }
}

// Writes the buckets in time order, with fillers at the previous start plus whole bucket
// lengths when asked, up to the series cap.
void s_emit_series(const rebuild_t &r, json_object *a_arr)
{
    std::vector<const ledger_bucket_t *> l_sorted;
    l_sorted.reserve(r.buckets.size());
    for (const auto &l_it : r.buckets)
        l_sorted.push_back(&l_it.second);
    std::stable_sort(l_sorted.begin(), l_sorted.end(),
                     [](const ledger_bucket_t *a, const ledger_bucket_t *b) { return a->ts < b->ts; });
    const uint64_t l_len = r.req->bucket_sec;
    size_t l_written = 0;
    const ledger_bucket_t *l_prev = nullptr;
    for (const ledger_bucket_t *b : l_sorted) {
        if (r.req->fill && l_prev) {
            // Fillers lie only between two traded buckets. With a length of 60 and trades in
            // buckets 0 and 180 they start at 60 and 120. The test against the previous start ends
            // the loop if t wraps past the 64-bit range; the length must not be zero, which the
            // caller ensures.
            for (uint64_t t = l_prev->ts + l_len; t > l_prev->ts && t < b->ts; t += l_len) {
                if (l_written >= (size_t)ZYR_DEX_HIST_MAX_CANDLES)
                    return;
                // A flat candle repeats the previous close in all four prices, with no volume and
                // no trades.
                ledger_bucket_t l_flat = {t,         l_prev->close, l_prev->close, l_prev->close, l_prev->close,
                                          uint256_0, uint256_0,     0,             t,             t + l_len - 1};
                s_hist_json_emit_bucket(a_arr, &l_flat, r.req->with_ohlc);
                l_written++;
            }
        }
        // Tested again for the traded bucket, as the fillers just written count towards the same
        // cap.
        if (l_written >= (size_t)ZYR_DEX_HIST_MAX_CANDLES)
            return;
        s_hist_json_emit_bucket(a_arr, b, r.req->with_ohlc);
        l_written++;
        l_prev = b;
    }
}

} // namespace

// Lowers an execution by what the transaction returns to the seller in the sell token. With
// outputs of 7 and 3, a fee of 3 that is the seller's own and an execution of 100, the refund is
// 10 less 3, leaving 93.
void s_adjust_exec_for_dust_refund(const zyr_chain_datum_tx_t *a_tx, const zyr_chain_addr_t *a_seller,
                                   const char *a_sell_ticker, const zyr_chain_addr_t *a_fee_addr, uint256_t a_fee,
                                   uint256_t *a_exec)
{
    if (ZYR_DEX_ARGS_FAILED(!a_tx, !a_seller, !a_sell_ticker, !a_exec))
        return;
    const bool l_fee_is_sellers = a_fee_addr && !IS_ZERO_256(a_fee) && s_addr_equal(a_fee_addr, a_seller);
    bool l_fee_seen = false;
    uint256_t l_refund = uint256_0;
    for (int n = 0;; n++) {
        // Type 0xFF walks the items of all types; only the two kinds of output handled below can
        // add to the refund.
        const uint8_t *l_item = zyr_chain_datum_tx_item_get_nth(a_tx, 0xFF, n);
        if (!l_item)
            break;
        const zyr_chain_addr_t *l_addr;
        const char *l_token;
        uint256_t l_value;
        if (*l_item == ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD) {
            const auto *o = (const zyr_chain_tx_out_std_t *)l_item;
            l_addr = &o->addr;
            l_token = o->token;
            l_value = o->value;
        } else if (*l_item == ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT) {
            const auto *o = (const zyr_chain_tx_out_ext_t *)l_item;
            l_addr = &o->addr;
            l_token = o->token;
            l_value = o->value;
        } else {
            continue;
        }
        if (!s_addr_equal(l_addr, a_seller) || strncmp(l_token, a_sell_ticker, ZYR_CHAIN_TICKER_SIZE_MAX) ||
            IS_ZERO_256(l_value))
            continue;
        l_refund = s_add_wrap(l_refund, l_value);
        // The fee is recognised by an output of exactly its value and is taken off once, however
        // many outputs match.
        if (l_fee_is_sellers && !l_fee_seen && !compare256(l_value, a_fee))
            l_fee_seen = true;
    }
    if (l_fee_seen && compare256(l_refund, a_fee) >= 0)
        l_refund = s_sub(l_refund, a_fee);
    // A refund as large as the execution or larger is ignored, so the result never drops to zero
    // or below it.
    if (!IS_ZERO_256(l_refund) && compare256(l_refund, *a_exec) < 0)
        *a_exec = s_sub(*a_exec, l_refund);
}

// Returns -1 for unusable arguments, leaving the totals untouched, -3 when the ledger iterator
// cannot be made, and 0 otherwise, even if no trade was found. Without an array only the totals
// are produced.
int s_history_from_ledger(const dex_hist_ledger_req_t *a_req, json_object *a_arr, dex_hist_totals_t *a_totals)
{
    if (ZYR_DEX_ARGS_FAILED(!a_req, !a_totals, a_req && (!a_req->net || !a_req->net->ledger),
                            a_req && (!a_req->base || !a_req->quote)))
        return -1;
    *a_totals = {};
    rebuild_t r{a_req, a_totals, {}};
    if (a_req->order_root) {
        s_walk_order(r);
    } else {
        zyr_ledger_datum_iter_t *l_iter = zyr_ledger_datum_iter_create(a_req->net);
        if (!l_iter)
            return -3;
        for (const zyr_chain_datum_tx_t *l_tx = zyr_ledger_datum_iter_get_first(l_iter); l_tx;
             l_tx = zyr_ledger_datum_iter_get_next(l_iter))
            s_scan_tx(r, l_tx);
        zyr_ledger_datum_iter_delete(l_iter);
    }
    if (a_req->bucket_sec && a_arr && !r.buckets.empty())
        s_emit_series(r, a_arr);
    return 0;
}

} // namespace zyr_dex
