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
#include "chain/node/base/zyr_coin_math.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_time.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <new>

// Turns the stored events of one pair into JSON or sums for four kinds of query. Each query finds
// the pair under the shared lock, drops events by time, kind, address or order root, and reads
// rates through the event's order record, since an event itself carries only a base value. Fill
// amounts come from hv_fill_of, which the listing and the order summary share. The candle query
// works in two phases: it first groups trades into candles in memory and then writes them, filling
// gaps on request. The query functions return how many items they wrote or counted, and a negative
// number when they refuse the call or cannot build the series.
#define LOG_TAG "zyr_chain_net_srv_dex"

namespace zyr_dex {

namespace {

uint64_t hv_now() { return (uint64_t)zyr_clock_wall_s(); }

// Base times rate gives quote: 2 coins of base at rate 1.5 are 3 coins of quote. Both operands are
// coin amounts in fixed point, so a plain integer product would have the wrong scale.
uint256_t hv_mul_coin(uint256_t a, uint256_t b)
{
    uint256_t r = uint256_0;
    (void)_MULT_256_COIN(a, b, &r);
    return r;
}

// json-c copies the string, so callers may pass a stack buffer or the short-lived text of a
// helper. The new value belongs to the object from here on.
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
// Takes hundredths of a percent: 3350 is written as 33.50, 5 as 0.05 and 10000 as 100.00. The
// two-digit padding matters, as 5 would otherwise read as 0.5.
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
    // A trade bit alone does not let a lifecycle event through. With a mask of just the market
    // bit, an event that has both the market bit and a lifecycle bit passes the first test and
    // fails the last. An event of kind 0 shares no bit, so it passes under mask 0 only.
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
    // No wanted address accepts everything, while a wanted address refuses an event that has none.
    // The whole structure is compared byte by byte.
    return !a_want || (a_have && !memcmp(a_want, a_have, sizeof *a_want));
}

/* What is filled and left of an order of size V at rate R after bp hundredths of a percent. */
struct hv_fill {
    // v is the order's size in base, f the filled part and rb the rest; vq, fq and rq are the same
    // three in quote. For a size of 10 at rate 2 with bp 2500: f is 2.5, rb 7.5, vq 20, fq 5 and
    // rq 15.
    uint256_t v, f, fq, vq, rb, rq;
};
hv_fill hv_fill_of(const dex_hist_order_t *a_order, unsigned a_bp)
{
    // Starts from zeros, so an event without an order record, or an order without its reference
    // event, reports zero amounts instead of failing.
    hv_fill r = {uint256_0, uint256_0, uint256_0, uint256_0, uint256_0, uint256_0};
    if (!a_order || !a_order->ref_event)
        return r;
    uint256_t l_rate = a_order->rate;
    r.v = a_order->ref_event->value;
    r.f = s_calc_pct(r.v, a_bp, 2);
    r.fq = hv_mul_coin(r.f, l_rate);
    r.vq = hv_mul_coin(r.v, l_rate);
    // The amounts are unsigned, so the subtraction is done only while something is left; at 10000
    // bp the filled part reaches the size and both rests stay zero. rq is taken from rb, not as vq
    // minus fq, so truncation can make the two differ slightly.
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
    // The order may be null. The event is then listed with rate and fill amounts of zero, reads as
    // an ask, and has neither order_root nor filled_pct. The event and its order live in the
    // store, so the caller must hold the lock during this call.
    const dex_hist_order_t *l_order = e->order;
    uint8_t l_kind = e->kind();
    unsigned l_bp = e->filled_pct();
    uint256_t l_rate = l_order ? l_order->rate : uint256_0;
    hv_fill l_fill = hv_fill_of(l_order, l_bp);
    // A cancelled order has nothing left to trade, even if it was filled in part, so amount and
    // remaining both come out as zero. The filled percentage is still written as it stands.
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
    // Repeats the value of "base" under a key that says what it measures: the size of an order for
    // a lifecycle event, the amount that changed hands for a trade.
    hv_add_coins(o, l_lifecycle ? "order_value" : "trade_base", e->value);
    hv_add_coins(o, "quote", hv_mul_coin(e->value, l_rate));
    // What is left in the token the order sells, then the same rest in the token it buys. A bid of
    // size 10 at rate 2, a quarter filled, gives amount 15 in quote and remaining 7.5 in base.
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
        // The first event of an order names its root. A reader can tell the cases apart: the key
        // is absent without an order record, and empty when the record has no first event.
        if (l_order->first)
            hv_add_hash(o, "order_root", &l_order->first->tx_hash);
        else
            hv_add(o, "order_root", "");
        hv_add_pct(o, "filled_pct", l_bp);
    }
    hv_add(o, "type", s_dex_hist_type_str(l_kind));
    return o;
}

// Collects matching events, sorts them and writes one page to the end of a_arr, whose present
// content is left alone. Returns the number written, 0 when the pair or the order root is unknown,
// and -1 without an array.
int s_history_get_raw_events(const zyr_dex_pair_key_t *a_pair_key, uint64_t a_ts_from, uint64_t a_ts_to,
                             uint8_t a_kind_mask, int a_limit, int a_offset, const zyr_chain_addr_t *a_seller,
                             const zyr_chain_addr_t *a_buyer, const zyr_hash_fast_t *a_order_root, json_object *a_arr)
{
    if (ZYR_DEX_ARGS_FAILED(!a_arr))
        return -1;
    // The largest value stands for an open end. It becomes the current time, so an event stamped
    // later than this node's clock is not listed.
    if (a_ts_to == UINT64_MAX)
        a_ts_to = hv_now();
    std::shared_lock l_lock(s_dex_cache_rwlock);
    const dex_hist_pair_t *l_pair = s_dex_history_pair_get(a_pair_key);
    if (!l_pair)
        return 0;
    const dex_hist_order_t *l_order = nullptr;
    size_t l_count = 0;
    if (a_order_root) {
        // The map is keyed by the raw bytes of the hash. The explicit length is needed because a
        // hash may contain zero bytes, which would end a C string early.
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
        // The count was taken before filtering, so it is an upper bound and the push_back calls
        // below never have to grow the vector. Running out of memory for it shows here and gives
        // an empty listing.
        l_kept.reserve(l_count);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return 0;
    }
    auto l_keep = [&](const dex_hist_event_t *e) {
        uint64_t l_ts = e->ts();
        // Both ends of the range are included: an event stamped exactly a_ts_from or a_ts_to
        // stays.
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
    // Sorting comes before paging; otherwise offset and limit would cut the list in the order in
    // which the buckets happen to hold their events.
    std::sort(l_kept.begin(), l_kept.end(),
              [](const dex_hist_event_t *a, const dex_hist_event_t *b) { return s_cmp_event_ptr_ts(a, b) < 0; });
    // The offset counts events that passed the filters, and a negative one is taken as 0. With 5
    // events kept, offset 2 and limit 2 the third and fourth are written; an offset past the end
    // writes nothing.
    size_t l_skip = a_offset > 0 ? (size_t)a_offset : 0;
    int l_added = 0;
    for (size_t i = l_skip; i < l_kept.size(); i++) {
        // A limit of zero or less means no limit.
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
        // The sums are built in locals under the lock and handed out after it is released. An
        // unknown pair or order root leaves them at zero, so the outputs are still set and the
        // count is 0.
        std::shared_lock l_lock(s_dex_cache_rwlock);
        auto l_count_one = [&](const dex_hist_event_t *e) {
            uint64_t l_ts = e->ts();
            uint8_t l_kind = e->kind();
            // Lifecycle events are dropped whatever the mask says, because their value is an order
            // size and would inflate the volume. A mask made only of lifecycle bits therefore
            // counts nothing.
            if (l_ts < a_ts_from || l_ts > a_ts_to || !hv_is_trade(l_kind) || (a_kind_mask && !(l_kind & a_kind_mask)))
                return;
            if (!hv_addr_matches(a_seller, e->seller) || !hv_addr_matches(a_buyer, e->buyer))
                return;
            // A trade without an order record has no price: it adds to the base sum and to the
            // count, but nothing to the quote sum.
            uint256_t l_price = e->order ? e->order->rate : uint256_0;
            l_base = s_add256(l_base, e->value);
            l_quote = s_add256(l_quote, hv_mul_coin(e->value, l_price));
            l_count++;
            // Only market trades set the last price; targeted ones just add volume. The comparison
            // is strict, so of two market trades with the same timestamp the one visited first
            // supplies the price.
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

// Describes an order by its two ends: creation time, seller and side come from the first event,
// state and fill from the last. Returns null if an argument is missing. Both events point into the
// store, so the caller keeps the lock, as s_history_get_summary does.
json_object *s_hist_order_summary_to_json(const zyr_dex_pair_key_t *a_pair_key, const zyr_hash_fast_t *a_root,
                                          const dex_hist_event_t *a_first, const dex_hist_event_t *a_last)
{
    if (!a_pair_key || !a_root || !a_first || !a_last)
        return nullptr;
    // Each buffer is one byte longer than the key's field and starts zeroed, so a ticker that
    // fills its field completely still ends properly for the %s below.
    char l_base[sizeof a_pair_key->token_base + 1] = {}, l_quote[sizeof a_pair_key->token_quote + 1] = {};
    memcpy(l_base, a_pair_key->token_base, sizeof a_pair_key->token_base);
    memcpy(l_quote, a_pair_key->token_quote, sizeof a_pair_key->token_quote);
    uint8_t l_kind = a_last->kind();
    unsigned l_bp = a_last->filled_pct();
    const dex_hist_order_t *l_order = a_last->order;
    uint256_t l_rate = l_order ? l_order->rate : uint256_0;
    // The size comes from the order's reference event, not from a_last, whose value is the traded
    // amount when the last event is a trade.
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
    // The first match wins, so the lifecycle bits decide before the percentage does: an order
    // cancelled after a partial fill reads as cancelled. Among plain trades 9999 bp is still
    // partially filled, and 10000 is fully filled.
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
    // For a bid of size 10 at rate 2, a quarter filled: locked 20 quote, spent 5 quote, received
    // 2.5 base, left 15 quote, and 7.5 base still to buy. An ask with the same numbers has the two
    // tokens swapped.
    uint256_t l_received = l_bid ? l_fill.f : l_fill.fq, l_left = l_bid ? l_fill.rq : l_fill.rb;
    uint256_t l_left_other = l_bid ? l_fill.rb : l_fill.rq;
    const char *l_sell = l_bid ? l_quote : l_base, *l_buy = l_bid ? l_base : l_quote;
    hv_add_coins(o, "locked_initial", l_locked);
    // After a cancel both rests are reported as zero, while the "unlocked" text further down still
    // shows l_left, the amount that the cancel released.
    hv_add_coins(o, "amount", l_cancelled ? uint256_0 : l_left);
    hv_add_coins(o, "total_receive", l_received);
    hv_add_coins(o, "remaining", l_cancelled ? uint256_0 : l_left_other);

    // The texts need a trade bit and no lifecycle bit. A last event without any kind bit matches
    // none of the four branches, so its summary ends with the amounts above and has no rate.
    if ((l_kind & (ZYR_DEX_HIST_TARGETED | ZYR_DEX_HIST_MARKET)) && !(l_kind & ZYR_DEX_HIST_LIFECYCLE)) {
        hv_add_coins(o, "rate", l_rate);
        hv_add_amount_of(o, "spent", l_spent, l_sell);
        hv_add_amount_of(o, "received", l_received, l_buy);
        // The rest is left out after a full fill, and also when truncation brought it down to
        // zero.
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

// Writes one summary per matching order. With a_order_root at most that order is written, and
// offset and limit play no part; without it the orders follow the store's own sequence, unsorted.
// Returns the number written, or -1 without an array.
int s_history_get_summary(const zyr_dex_pair_key_t *a_pair_key, uint8_t a_kind_mask, uint32_t a_limit, int a_offset,
                          const zyr_chain_addr_t *a_seller, const zyr_hash_fast_t *a_order_root, json_object *a_arr)
{
    if (ZYR_DEX_ARGS_FAILED(!a_arr))
        return -1;
    std::shared_lock l_lock(s_dex_cache_rwlock);
    const dex_hist_pair_t *l_pair = s_dex_history_pair_get(a_pair_key);
    if (!l_pair || l_pair->orders.empty())
        return 0;
    // An order needs both ends, as the summary is built from them. The kind mask is tested on the
    // last event, so it selects orders by their present state, while the seller is tested on the
    // first.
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
        // Only orders that pass the filters use up the offset, so consecutive pages neither
        // overlap nor leave gaps while the store stays unchanged.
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

/* ---- OHLCV candles ---- */

namespace {

// The optional parts come as arrays: first and last time, then open, high, low and close in that
// order. A null pointer leaves out those keys altogether, so a reader can tell prices that were
// not asked for from prices of zero. The array takes ownership of the new object.
void hv_candle_json(json_object *a_arr, uint64_t a_ts, const uint64_t *a_first_last, const uint256_t *a_ohlc,
                    uint256_t a_volume_base, uint256_t a_volume_quote, uint32_t a_trades)
{
    json_object *o = json_object_new_object();
    json_object_object_add(o, "ts", json_object_new_uint64(a_ts));
    hv_add_time(o, "ts_str", a_ts);
    if (a_first_last) {
        json_object_object_add(o, "first_ts", json_object_new_uint64(a_first_last[0]));
        json_object_object_add(o, "last_ts", json_object_new_uint64(a_first_last[1]));
    }
    if (a_ohlc) {
        hv_add_coins(o, "open", a_ohlc[0]);
        hv_add_coins(o, "high", a_ohlc[1]);
        hv_add_coins(o, "low", a_ohlc[2]);
        hv_add_coins(o, "close", a_ohlc[3]);
    }
    hv_add_coins(o, "volume_base", a_volume_base);
    hv_add_coins(o, "volume_quote", a_volume_quote);
    json_object_object_add(o, "trades", json_object_new_uint64(a_trades));
    json_object_array_add(a_arr, o);
}

/* A price into a high or low where zero stands for unset. */
void hv_raise(uint256_t *a_high, uint256_t a_price)
{
    if (IS_ZERO_256(*a_high) || compare256(a_price, *a_high) > 0)
        *a_high = a_price;
}
void hv_lower(uint256_t *a_low, uint256_t a_price)
{
    // Without the zero test an unset low would sit below every price and never be replaced.
    if (IS_ZERO_256(*a_low) || compare256(a_price, *a_low) < 0)
        *a_low = a_price;
}

/* The trades of one stored bucket that fall into one candle. */
struct hv_part {
    uint256_t volume_base = uint256_0, volume_quote = uint256_0;
    uint32_t trades = 0;
    uint256_t open = uint256_0, high = uint256_0, low = uint256_0, close = uint256_0;
    // The times of the events that gave open and close. They are kept because the loop that fills
    // a part does not rely on the events of a bucket being in time order.
    uint64_t open_ts = 0, close_ts = 0;
    // Set once a market trade has been seen. A zero open cannot tell this, since a trade without
    // an order record has price zero.
    bool priced = false;
};

/* A candle being built: its stored-bucket parts merged in time order. */
struct hv_candle {
    uint256_t volume_base = uint256_0, volume_quote = uint256_0;
    uint32_t trades = 0;
    uint256_t open = uint256_0, high = uint256_0, low = uint256_0, close = uint256_0;
    bool priced = false;

    // Parts must arrive in ascending time, as open is kept from the first priced part and close is
    // taken from the latest. Merging 5/7/4/6 and then 6/9/5/8 (open, high, low, close) gives
    // 5/9/4/8.
    void merge(const hv_part &p)
    {
        // Volumes and the trade count are added before the price check, so a part holding only
        // targeted trades still counts here.
        volume_base = s_add256(volume_base, p.volume_base);
        volume_quote = s_add256(volume_quote, p.volume_quote);
        trades += p.trades;
        // A stored bucket whose earliest market trade had no price adds no prices.
        if (IS_ZERO_256(p.open))
            return;
        if (!priced) {
            open = p.open;
            high = p.high;
            low = p.low;
            priced = true;
        } else {
            hv_raise(&high, p.high);
            hv_lower(&low, p.low);
        }
        close = p.close;
    }
};

} // namespace

void s_ohlcv_to_json(json_object *a_arr, const dex_ohlcv_candle_t *c, bool a_with_ohlc)
{
    if (!a_arr || !c)
        return;
    const uint256_t l_ohlc[4] = {c->open, c->high, c->low, c->close};
    hv_candle_json(a_arr, c->ts, nullptr, a_with_ohlc ? l_ohlc : nullptr, c->volume_base, c->volume_quote, c->trades);
}

// Writes the same keys as s_ohlcv_to_json and adds the times of the first and last trade in the
// bucket. A null array or bucket writes nothing.
void s_hist_json_emit_bucket(json_object *a_arr, const dex_hist_scan_bucket_t *b, bool a_with_ohlc)
{
    if (!a_arr || !b)
        return;
    const uint256_t l_ohlc[4] = {b->open, b->high, b->low, b->close};
    const uint64_t l_first_last[2] = {b->first_ts, b->last_ts};
    hv_candle_json(a_arr, b->ts, l_first_last, a_with_ohlc ? l_ohlc : nullptr, b->volume_base, b->volume_quote,
                   b->trades);
}

// Returns the number of candles written, 0 for an unknown pair or a range that ends before the
// first candle, -1 for bad arguments, and -2 for a pair without stored buckets or when memory runs
// out. The shared lock is held until the return.
int s_history_build_ohlcv_series(const zyr_dex_pair_key_t *a_pair_key, uint64_t a_ts_from, uint64_t a_ts_to,
                                 uint64_t a_bucket_sec, bool a_with_ohlc, bool a_fill, const zyr_chain_addr_t *a_seller,
                                 const zyr_chain_addr_t *a_buyer, const zyr_hash_fast_t *a_order_root,
                                 uint8_t a_kind_mask, json_object *a_arr)
{
    if (ZYR_DEX_ARGS_FAILED(!a_bucket_sec, !a_arr))
        return -1;
    // The open end is replaced before the range is checked, so a start in the future together with
    // an open end is refused like any reversed range.
    uint64_t l_to_req = a_ts_to == UINT64_MAX ? hv_now() : a_ts_to;
    if (ZYR_DEX_ARGS_FAILED(l_to_req < a_ts_from))
        return -1;
    std::shared_lock l_lock(s_dex_cache_rwlock);
    const dex_hist_pair_t *l_pair = s_dex_history_pair_get(a_pair_key);
    if (!l_pair)
        return 0;
    if (l_pair->buckets.empty())
        return -2;
    // The stored buckets are kept in ascending order of their start.
    uint64_t l_start = l_pair->buckets.begin()->first;
    // Candles start at the later of the requested start and the first stored bucket; a start far
    // in the past does not shift the series ahead of the data.
    if (a_ts_from && a_ts_from > l_start)
        l_start = a_ts_from;
    const uint64_t l_first = s_hist_bucket_ts(l_start, a_bucket_sec);
    if (l_first > l_to_req)
        return 0;
    // Candle k covers [l_first + k * len, l_first + (k + 1) * len - 1], cut to the range; so a
    // counted trade at t falls into candle (t - l_first) / len, and only candles that hold
    // trades are built here. Flat ones are written between them below.
    const uint64_t l_lo = std::max(l_first, a_ts_from), l_last_candle = (l_to_req - l_first) / a_bucket_sec;
    // A stored length of zero is taken as one second, so that the end computed for a bucket below
    // lies past its start.
    const uint64_t l_stored_len = s_dex_history_bucket_sec ? s_dex_history_bucket_sec : 1;
    std::map<uint64_t, hv_candle> l_candles;
    try {
        for (const auto &l_bucket : l_pair->buckets) {
            if (l_bucket.first > l_to_req)
                break;
            // Skips a bucket that ends at or before the range without reading its events: with
            // start 600, length 300 and l_lo 900, it covers 600 to 899.
            if (l_bucket.first + l_stored_len <= l_lo)
                continue;
            // Stored buckets and candles need not have the same length. With 300-second buckets
            // and 60-second candles one bucket feeds several candles, so its trades are split by
            // candle index first; with longer candles several buckets merge into one.
            std::map<uint64_t, hv_part> l_parts;
            for (const dex_hist_event_t *e : l_bucket.second) {
                uint64_t l_ts = e->ts();
                uint8_t l_kind = e->kind();
                if (l_ts < l_lo || l_ts > l_to_req || !hv_is_trade(l_kind) ||
                    (a_kind_mask && !(l_kind & a_kind_mask)))
                    continue;
                if (!hv_addr_matches(a_seller, e->seller) || !hv_addr_matches(a_buyer, e->buyer))
                    continue;
                // The loop goes by bucket, not along the order's chain, so each event is matched
                // to the root through its order's first event. An event without an order cannot
                // match.
                if (a_order_root && (!e->order || !e->order->first ||
                                     memcmp(&e->order->first->tx_hash, a_order_root, sizeof *a_order_root)))
                    continue;
                // The subtraction cannot wrap: l_ts is at least l_lo, which is at least l_first.
                // With l_first 900 and length 300, a trade at 1250 goes to index 1.
                hv_part &p = l_parts[(l_ts - l_first) / a_bucket_sec];
                uint256_t l_price = e->order ? e->order->rate : uint256_0;
                p.volume_base = s_add256(p.volume_base, e->value);
                p.volume_quote = s_add256(p.volume_quote, hv_mul_coin(e->value, l_price));
                p.trades++;
                // Targeted trades stop here: they count as volume and as trades but set no price.
                if (!(l_kind & ZYR_DEX_HIST_MARKET))
                    continue;
                hv_raise(&p.high, l_price);
                hv_lower(&p.low, l_price);
                // Events may come in any order. Trades at 120 for 5, at 110 for 4 and at 130 for 6
                // give open 4 and close 6. With equal times the event visited first stays.
                if (!p.priced || l_ts < p.open_ts) {
                    p.open = l_price;
                    p.open_ts = l_ts;
                }
                if (!p.priced || l_ts > p.close_ts) {
                    p.close = l_price;
                    p.close_ts = l_ts;
                }
                // Set after both tests, because open and close alike have to see the first market
                // trade as the first.
                p.priced = true;
            }
            // The outer loop takes buckets in ascending time, so the parts of one candle reach
            // merge in the order it needs.
            for (const auto &l_part : l_parts)
                l_candles[l_part.first].merge(l_part.second);
        }
    } catch (const std::bad_alloc &) {
        // No candle has been written at this point, so the caller's array is as it was.
        zyr_log_alloc_error();
        return -2;
    }

    int l_written = 0;
    uint256_t l_carried = uint256_0;
    // A candle without trades: all four prices equal the last known close, and volumes and trade
    // count are zero.
    auto l_flat = [&](uint64_t a_index) {
        dex_ohlcv_candle_t l_c = {l_first + a_index * a_bucket_sec, l_carried, l_carried, l_carried, l_carried,
                                  uint256_0, uint256_0, 0};
        s_ohlcv_to_json(a_arr, &l_c, a_with_ohlc);
        l_written++;
    };
    // Flat candles after the last written one up to (not including) a_until.
    uint64_t l_next = 0;
    bool l_any = false;
    // Gaps are filled only when asked for, only after a first real candle, and only once a close
    // is known. With trades in candles 2 and 5 the output is 2, 3, 4, 5 and then flat ones to the
    // end of the range; nothing is invented before 2.
    auto l_fill_to = [&](uint64_t a_until) {
        if (!a_fill || !l_any || IS_ZERO_256(l_carried))
            return;
        // The cap bounds the reply when short candles meet a long quiet range, where the number of
        // flat ones would otherwise depend on the request alone.
        for (uint64_t k = l_next; k < a_until && l_written < ZYR_DEX_HIST_MAX_CANDLES; k++)
            l_flat(k);
    };
    for (const auto &l_entry : l_candles) {
        l_fill_to(l_entry.first);
        // Tested after the filling, which may itself have used up the cap.
        if (l_written >= ZYR_DEX_HIST_MAX_CANDLES)
            break;
        const hv_candle &c = l_entry.second;
        dex_ohlcv_candle_t l_c = {l_first + l_entry.first * a_bucket_sec, c.open, c.high, c.low, c.close,
                                  c.volume_base, c.volume_quote, c.trades};
        s_ohlcv_to_json(a_arr, &l_c, a_with_ohlc);
        l_written++;
        l_any = true;
        l_next = l_entry.first + 1;
        // A candle with only targeted trades has a close of zero. It must not replace the carried
        // price, or the flat candles after it would be lost.
        if (!IS_ZERO_256(c.close))
            l_carried = c.close;
    }
    // Adding one to the largest index would wrap to 0, so in that case the closing fill is left
    // out.
    if (l_last_candle != UINT64_MAX)
        l_fill_to(l_last_candle + 1);
    return l_written;
}

} // namespace zyr_dex
