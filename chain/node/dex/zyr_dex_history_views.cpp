/*
 * The read views of the market-history store: the event listing, OHLCV candles, order
 * summaries and trade totals that "srv_dex history" answers with.
 *
 * Each view holds the read side of s_dex_cache_rwlock from the pair lookup to the last JSON
 * value it builds, and copies every text (hash, address, amount) into the reply while it does;
 * nothing here keeps a pointer into the store past the lock. The store is never changed.
 */
#include "chain/node/dex/zyr_dex_history.h"

#include "chain/node/dex/zyr_dex_match.h"
#include "chain/node/dex/zyr_dex_math.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_time.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <new>

#define LOG_TAG "zyr_chain_net_srv_dex"

namespace zyr_dex {

namespace {

uint64_t hv_now() { return (uint64_t)time(nullptr); }

uint256_t hv_mul_coin(uint256_t a, uint256_t b)
{
    uint256_t r = uint256_0;
    (void)_MULT_256_COIN(a, b, &r);
    return r;
}

void hv_add(json_object *o, const char *k, const char *v) { json_object_object_add(o, k, json_object_new_string(v)); }
void hv_add_coins(json_object *o, const char *k, uint256_t v) { hv_add(o, k, s_coins(v)); }
void hv_add_hash(json_object *o, const char *k, const zyr_hash_fast_t *h)
{
    char l_text[ZYR_HASH_FAST_STR_SIZE] = {};
    zyr_chain_hash_fast_to_hex_str(h, l_text);
    hv_add(o, k, l_text);
}
/* The RFC 822 text of a time, "" when it cannot be written. */
void hv_add_time(json_object *o, const char *k, uint64_t ts)
{
    char l_text[32] = {};
    if (zyr_time_to_str_rfc822(l_text, sizeof l_text, (zyr_time_t)ts) < 0)
        l_text[0] = '\0';
    hv_add(o, k, l_text);
}
void hv_add_pct(json_object *o, const char *k, unsigned a_bp)
{
    char l_text[16];
    snprintf(l_text, sizeof l_text, "%u.%02u", a_bp / 100, a_bp % 100);
    hv_add(o, k, l_text);
}

/* The kind test of the listing and the summaries: a shared bit, and for a lifecycle event a
 * shared lifecycle bit. Mask 0 takes everything. */
bool hv_kind_passes(uint8_t a_kind, uint8_t a_mask)
{
    if (!a_mask)
        return true;
    if (!(a_kind & a_mask))
        return false;
    uint8_t l_life = a_kind & ZYR_DEX_HIST_LIFECYCLE;
    return !l_life || (l_life & a_mask);
}

/* A trade: no lifecycle bit (an event with no bit at all counts too). */
bool hv_is_trade(uint8_t a_kind) { return !(a_kind & ZYR_DEX_HIST_LIFECYCLE); }

bool hv_addr_matches(const zyr_chain_addr_t *a_want, const zyr_chain_addr_t *a_have)
{
    return !a_want || (a_have && !memcmp(a_want, a_have, sizeof *a_want));
}

/* What is filled and left of an order of size V at rate R after bp hundredths of a percent. */
struct hv_fill {
    uint256_t v, f, fq, vq, rb, rq;
};
hv_fill hv_fill_of(const dex_hist_order_t *a_order, unsigned a_bp)
{
    hv_fill r = {uint256_0, uint256_0, uint256_0, uint256_0, uint256_0, uint256_0};
    if (!a_order || !a_order->ref_event)
        return r;
    uint256_t l_rate = a_order->rate;
    r.v = a_order->ref_event->value;
    r.f = s_calc_pct(r.v, a_bp, 2);
    r.fq = hv_mul_coin(r.f, l_rate);
    r.vq = hv_mul_coin(r.v, l_rate);
    if (compare256(r.v, r.f) > 0) {
        r.rb = s_sub(r.v, r.f);
        r.rq = hv_mul_coin(r.rb, l_rate);
    }
    return r;
}

} // namespace

/* ---- event listing ---- */

json_object *s_hist_event_to_json(const dex_hist_event_t *e)
{
    if (!e)
        return nullptr;
    const dex_hist_order_t *l_order = e->order;
    uint8_t l_kind = e->kind();
    unsigned l_bp = e->filled_pct();
    uint256_t l_rate = l_order ? l_order->rate : uint256_0;
    hv_fill l_fill = hv_fill_of(l_order, l_bp);
    if (l_kind & ZYR_DEX_HIST_CANCEL)
        l_fill.rb = l_fill.rq = uint256_0;
    bool l_bid = l_order && l_order->side;
    bool l_lifecycle = l_kind & ZYR_DEX_HIST_LIFECYCLE;

    json_object *o = json_object_new_object();
    json_object_object_add(o, "ts", json_object_new_uint64(e->ts()));
    hv_add_time(o, "ts_str", e->ts());
    hv_add_coins(o, "price", l_rate);
    hv_add_coins(o, "base", e->value);
    hv_add(o, "base_kind", l_lifecycle ? "order" : "trade");
    hv_add_coins(o, l_lifecycle ? "order_value" : "trade_base", e->value);
    hv_add_coins(o, "quote", hv_mul_coin(e->value, l_rate));
    hv_add_coins(o, "amount", l_bid ? l_fill.rq : l_fill.rb);
    hv_add_coins(o, "remaining", l_bid ? l_fill.rb : l_fill.rq);
    hv_add_hash(o, "tx_hash", &e->tx_hash);
    hv_add_hash(o, "prev_tail", &e->prev_tail);
    hv_add(o, "side", l_bid ? "bid" : "ask");
    if (e->seller)
        hv_add(o, "seller", zyr_chain_addr_to_str_static_(e->seller).s);
    if (e->buyer)
        hv_add(o, "buyer", zyr_chain_addr_to_str_static_(e->buyer).s);
    if (l_order) {
        if (l_order->first)
            hv_add_hash(o, "order_root", &l_order->first->tx_hash);
        else
            hv_add(o, "order_root", "");
        hv_add_pct(o, "filled_pct", l_bp);
    }
    hv_add(o, "type", s_dex_hist_type_str(l_kind));
    return o;
}

int s_history_get_raw_events(const zyr_dex_pair_key_t *a_pair_key, uint64_t a_ts_from, uint64_t a_ts_to,
                             uint8_t a_kind_mask, int a_limit, int a_offset, const zyr_chain_addr_t *a_seller,
                             const zyr_chain_addr_t *a_buyer, const zyr_hash_fast_t *a_order_root, json_object *a_arr)
{
    if (ZYR_DEX_ARGS_FAILED(!a_arr))
        return -1;
    if (a_ts_to == UINT64_MAX)
        a_ts_to = hv_now();
    std::shared_lock l_lock(s_dex_cache_rwlock);
    const dex_hist_pair_t *l_pair = s_dex_history_pair_get(a_pair_key);
    if (!l_pair)
        return 0;
    const dex_hist_order_t *l_order = nullptr;
    size_t l_count = 0;
    if (a_order_root) {
        auto l_it = l_pair->orders.find(std::string((const char *)a_order_root, sizeof *a_order_root));
        if (l_it == l_pair->orders.end())
            return 0;
        l_order = l_it->second.get();
        for (const dex_hist_event_t *e = l_order->first; e; e = e->order_next)
            l_count++;
    } else {
        for (const auto &b : l_pair->buckets)
            l_count += b.second.size();
    }
    if (!l_count)
        return 0;
    std::vector<const dex_hist_event_t *> l_kept;
    try {
        l_kept.reserve(l_count);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return 0;
    }
    auto l_keep = [&](const dex_hist_event_t *e) {
        uint64_t l_ts = e->ts();
        if (l_ts < a_ts_from || l_ts > a_ts_to)
            return;
        if (!hv_kind_passes(e->kind(), a_kind_mask))
            return;
        if (!hv_addr_matches(a_seller, e->seller) || !hv_addr_matches(a_buyer, e->buyer))
            return;
        l_kept.push_back(e);
    };
    if (l_order) {
        for (const dex_hist_event_t *e = l_order->first; e; e = e->order_next)
            l_keep(e);
    } else {
        for (const auto &b : l_pair->buckets)
            for (const dex_hist_event_t *e : b.second)
                l_keep(e);
    }
    std::sort(l_kept.begin(), l_kept.end(),
              [](const dex_hist_event_t *a, const dex_hist_event_t *b) { return s_cmp_event_ptr_ts(a, b) < 0; });
    size_t l_skip = a_offset > 0 ? (size_t)a_offset : 0;
    int l_added = 0;
    for (size_t i = l_skip; i < l_kept.size(); i++) {
        if (a_limit > 0 && l_added >= a_limit)
            break;
        json_object_array_add(a_arr, s_hist_event_to_json(l_kept[i]));
        l_added++;
    }
    return l_added;
}

/* ---- trade totals ---- */

int s_history_get_totals(const zyr_dex_pair_key_t *a_pair_key, uint64_t a_ts_from, uint64_t a_ts_to,
                         const zyr_chain_addr_t *a_seller, const zyr_chain_addr_t *a_buyer,
                         const zyr_hash_fast_t *a_order_root, uint8_t a_kind_mask, uint256_t *a_out_sum_base,
                         uint256_t *a_out_sum_quote, uint256_t *a_out_last_price)
{
    if (a_ts_to == UINT64_MAX)
        a_ts_to = hv_now();
    uint256_t l_base = uint256_0, l_quote = uint256_0, l_last = uint256_0;
    uint64_t l_last_ts = 0;
    int l_count = 0;
    {
        std::shared_lock l_lock(s_dex_cache_rwlock);
        auto l_count_one = [&](const dex_hist_event_t *e) {
            uint64_t l_ts = e->ts();
            uint8_t l_kind = e->kind();
            if (l_ts < a_ts_from || l_ts > a_ts_to || !hv_is_trade(l_kind) || (a_kind_mask && !(l_kind & a_kind_mask)))
                return;
            if (!hv_addr_matches(a_seller, e->seller) || !hv_addr_matches(a_buyer, e->buyer))
                return;
            uint256_t l_price = e->order ? e->order->rate : uint256_0;
            l_base = s_add256(l_base, e->value);
            l_quote = s_add256(l_quote, hv_mul_coin(e->value, l_price));
            l_count++;
            if ((l_kind & ZYR_DEX_HIST_MARKET) && l_ts > l_last_ts) {
                l_last = l_price;
                l_last_ts = l_ts;
            }
        };
        if (const dex_hist_pair_t *l_pair = s_dex_history_pair_get(a_pair_key)) {
            if (a_order_root) {
                auto l_it = l_pair->orders.find(std::string((const char *)a_order_root, sizeof *a_order_root));
                if (l_it != l_pair->orders.end())
                    for (const dex_hist_event_t *e = l_it->second->first; e; e = e->order_next)
                        l_count_one(e);
            } else {
                for (const auto &b : l_pair->buckets)
                    for (const dex_hist_event_t *e : b.second)
                        l_count_one(e);
            }
        }
    }
    if (a_out_sum_base)
        *a_out_sum_base = l_base;
    if (a_out_sum_quote)
        *a_out_sum_quote = l_quote;
    if (a_out_last_price)
        *a_out_last_price = l_last;
    return l_count;
}

/* ---- order summaries ---- */

namespace {

/* "<coins> <ticker>", cut to 91 characters. */
void hv_add_amount_of(json_object *o, const char *k, uint256_t a_value, const char *a_ticker)
{
    char l_text[92];
    snprintf(l_text, sizeof l_text, "%s %s", s_coins(a_value), a_ticker);
    hv_add(o, k, l_text);
}

} // namespace

json_object *s_hist_order_summary_to_json(const zyr_dex_pair_key_t *a_pair_key, const zyr_hash_fast_t *a_root,
                                          const dex_hist_event_t *a_first, const dex_hist_event_t *a_last)
{
    if (!a_pair_key || !a_root || !a_first || !a_last)
        return nullptr;
    char l_base[sizeof a_pair_key->token_base + 1] = {}, l_quote[sizeof a_pair_key->token_quote + 1] = {};
    memcpy(l_base, a_pair_key->token_base, sizeof a_pair_key->token_base);
    memcpy(l_quote, a_pair_key->token_quote, sizeof a_pair_key->token_quote);
    uint8_t l_kind = a_last->kind();
    unsigned l_bp = a_last->filled_pct();
    const dex_hist_order_t *l_order = a_last->order;
    uint256_t l_rate = l_order ? l_order->rate : uint256_0;
    hv_fill l_fill = hv_fill_of(l_order, l_bp);
    // Without an order record on the first event the order reads as an ask, as in the listing.
    bool l_bid = a_first->order && a_first->order->side;
    bool l_cancelled = l_kind & ZYR_DEX_HIST_CANCEL;

    json_object *o = json_object_new_object();
    char l_pair[sizeof l_base + sizeof l_quote + 1];
    snprintf(l_pair, sizeof l_pair, "%s/%s", l_base, l_quote);
    hv_add(o, "pair", l_pair);
    hv_add_hash(o, "order_root", a_root);
    hv_add_hash(o, "tail", &a_last->tx_hash);
    const char *l_state = l_kind & ZYR_DEX_HIST_NEW      ? "open"
                          : l_cancelled                  ? "cancelled"
                          : l_kind & ZYR_DEX_HIST_UPDATE ? "updated"
                          : l_bp >= 10000                ? "fully filled"
                                                         : "partially filled";
    hv_add(o, "state", l_state);
    hv_add_pct(o, "filled_pct", l_bp);
    hv_add(o, "side", l_bid ? "bid" : "ask");
    json_object_object_add(o, "ts_created", json_object_new_uint64(a_first->ts()));
    hv_add_time(o, "time_created", a_first->ts());
    json_object_object_add(o, "ts_last", json_object_new_uint64(a_last->ts()));
    hv_add_time(o, "time_last", a_last->ts());
    if (a_first->seller)
        hv_add(o, "seller", zyr_chain_addr_to_str_static_(a_first->seller).s);
    hv_add(o, "last_event", s_dex_hist_type_str(l_kind));

    // What the seller sells is base for an ask, quote for a bid.
    uint256_t l_locked = l_bid ? l_fill.vq : l_fill.v, l_spent = l_bid ? l_fill.fq : l_fill.f;
    uint256_t l_received = l_bid ? l_fill.f : l_fill.fq, l_left = l_bid ? l_fill.rq : l_fill.rb;
    uint256_t l_left_other = l_bid ? l_fill.rb : l_fill.rq;
    const char *l_sell = l_bid ? l_quote : l_base, *l_buy = l_bid ? l_base : l_quote;
    hv_add_coins(o, "locked_initial", l_locked);
    hv_add_coins(o, "amount", l_cancelled ? uint256_0 : l_left);
    hv_add_coins(o, "total_receive", l_received);
    hv_add_coins(o, "remaining", l_cancelled ? uint256_0 : l_left_other);

    if ((l_kind & (ZYR_DEX_HIST_TARGETED | ZYR_DEX_HIST_MARKET)) && !(l_kind & ZYR_DEX_HIST_LIFECYCLE)) {
        hv_add_coins(o, "rate", l_rate);
        hv_add_amount_of(o, "spent", l_spent, l_sell);
        hv_add_amount_of(o, "received", l_received, l_buy);
        if (l_bp < 10000 && !IS_ZERO_256(l_left))
            hv_add_amount_of(o, "remained", l_left, l_sell);
    } else if (l_kind & ZYR_DEX_HIST_NEW) {
        hv_add_coins(o, "rate", l_rate);
        hv_add_amount_of(o, "locked", l_locked, l_sell);
    } else if (l_kind & ZYR_DEX_HIST_UPDATE) {
        hv_add_coins(o, "rate", l_rate);
        hv_add_amount_of(o, "updated", l_locked, l_sell);
    } else if (l_cancelled) {
        hv_add_coins(o, "rate", l_rate);
        hv_add_amount_of(o, "spent", l_spent, l_sell);
        hv_add_amount_of(o, "received", l_received, l_buy);
        hv_add_amount_of(o, "unlocked", l_left, l_sell);
    }
    return o;
}

int s_history_get_summary(const zyr_dex_pair_key_t *a_pair_key, uint8_t a_kind_mask, uint32_t a_limit, int a_offset,
                          const zyr_chain_addr_t *a_seller, const zyr_hash_fast_t *a_order_root, json_object *a_arr)
{
    if (ZYR_DEX_ARGS_FAILED(!a_arr))
        return -1;
    std::shared_lock l_lock(s_dex_cache_rwlock);
    const dex_hist_pair_t *l_pair = s_dex_history_pair_get(a_pair_key);
    if (!l_pair || l_pair->orders.empty())
        return 0;
    auto l_passes = [&](const dex_hist_order_t *a_order) {
        return a_order->first && a_order->last && hv_kind_passes(a_order->last->kind(), a_kind_mask) &&
               (!a_seller || hv_addr_matches(a_seller, a_order->first->seller));
    };
    if (a_order_root) {
        auto l_it = l_pair->orders.find(std::string((const char *)a_order_root, sizeof *a_order_root));
        if (l_it == l_pair->orders.end() || !l_passes(l_it->second.get()))
            return 0;
        const dex_hist_order_t *l_order = l_it->second.get();
        json_object_array_add(a_arr, s_hist_order_summary_to_json(&l_pair->key, a_order_root, l_order->first,
                                                                   l_order->last));
        return 1;
    }
    int l_skip = a_offset > 0 ? a_offset : 0;
    uint32_t l_added = 0;
    for (const dex_hist_order_t *l_order : l_pair->order_seq) {
        if (!l_passes(l_order))
            continue;
        if (l_skip > 0) {
            l_skip--;
            continue;
        }
        if (a_limit && l_added >= a_limit)
            break;
        json_object_array_add(a_arr, s_hist_order_summary_to_json(&l_pair->key, &l_order->first->tx_hash,
                                                                  l_order->first, l_order->last));
        l_added++;
    }
    return (int)l_added;
}

} // namespace zyr_dex
