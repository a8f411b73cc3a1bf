/*
 * The read-only book subcommands of "srv_dex": "orderbook" (price levels per side), "status"
 * (counts and best prices), "spread", "slippage" (a market order previewed against the book)
 * and "tvl" (value locked in one token). Each reads the order cache when it is on and scans
 * the network's ledger otherwise; the pair index is the whitelist on both paths.
 *
 * Locks: s_dex_cache_rwlock is held shared for the cache walks (and for the pair lookup before
 * a ledger scan) and never across the scan itself. Levels, groups and candidates belong to
 * the call; running out of memory while they are built ends the subcommand with -3 and no
 * reply object.
 */
#include "chain/node/cli/dex/zyr_dex_cli_frame.h"

#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/io/zyr_cli_server.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

// Answers questions about the order book, each along the same path: check the options, gather
// orders, build one JSON object and pass it to s_dex_cli_tail through reply_obj. The cache
// branches walk entries kept by pair and side, while the ledger branches hand s_scan_ledger a
// visitor that works out where each order belongs. Both feed the same accumulators, so the reply
// is built once for the two sources. Side 0 is asks, with values in the base token, and side 1 is
// bids, with values in the quote token. Amounts and rates are unsigned 256-bit integers with 18
// decimals.
#define LOG_TAG "zyr_chain_net_srv_dex"

namespace zyr_dex {

namespace {

// 1.0 in the fixed-point form with 18 decimals; the slippage ratio is compared with it.
constexpr uint256_t c_one_coin = {0, (uint128_t)1000000000000000000ULL};

// Null tells the caller that the option was not given, which is how the required ones are checked.
const char *s_opt3(const dex_cli_frame_t *f, const char *a_name)
{
    const char *l_value = nullptr;
    zyr_cli_server_cmd_find_option_val(f->argv, 3, f->argc, a_name, &l_value);
    return l_value;
}
bool s_flag3(const dex_cli_frame_t *f, const char *a_name)
{
    return zyr_cli_server_cmd_check_option(f->argv, 3, f->argc, a_name) >= 0;
}

uint256_t s_add(uint256_t a, uint256_t b)
{
    uint256_t r;
    // Carries between the 128-bit halves: an unsigned sum that wrapped is smaller than its
    // operands, so r.lo < a.lo is the carry. Adding 1 to a low half of 2^128 - 1 leaves 0 there
    // and puts 1 into the high half. Sums past 256 bits wrap around.
    r.lo = a.lo + b.lo;
    r.hi = a.hi + b.hi + (r.lo < a.lo);
    return r;
}
uint256_t s_half(uint256_t a)
{
    uint256_t r;
    // The lowest bit of the high half becomes the top bit of the low half; without that, half of
    // 2^128 would come out as 0 instead of 2^127. Odd values are rounded down.
    r.lo = (a.lo >> 1) | (a.hi << 127);
    r.hi = a.hi >> 1;
    return r;
}
uint256_t s_mul(uint256_t a, uint256_t b)
{
    uint256_t r = uint256_0;
    // Fixed-point product: the result is scaled back by 10^18, so 2.0 times 1.5 gives 3.0.
    _MULT_256_COIN(a, b, &r);
    return r;
}
uint256_t s_div(uint256_t a, uint256_t b)
{
    uint256_t r = uint256_0;
    // A zero divisor gives zero and does not reach the macro. Otherwise the quotient keeps its 18
    // decimals: 3.0 by 2.0 is 1.5.
    if (!IS_ZERO_256(b))
        DIV_256_COIN(a, b, &r);
    return r;
}

// Orders prices as numbers, which makes the first key of a level_table the lowest price and the
// last key the highest. The best ask and the best bid are read from those two ends.
struct rate_less {
    bool operator()(const uint256_t &a, const uint256_t &b) const { return compare256(a, b) < 0; }
};

// Called from the bad_alloc handlers. It only adds the error and leaves reply_obj alone, so a
// caller that may have set it has to release it first.
int s_no_memory(json_object *a_reply)
{
    zyr_json_rpc_error_add(a_reply, -3, "memory allocation error");
    return -3;
}
int s_iter_failed(json_object *a_reply)
{
    zyr_json_rpc_error_add(a_reply, -3, "ledger iterator failed");
    return -3;
}
int s_missing(json_object *a_reply, const char *a_what)
{
    zyr_json_rpc_error_add(a_reply, -2, "missing %s", a_what);
    return -2;
}

// One live order the ledger scan found: its first srv_dex output (unspent, live) and the
// transaction's ledger ticker.
struct ledger_order {
    // tx, out and sell are borrowed from the iterator and the ledger and are meant for use during
    // the visit; a visitor copies the values it wants to keep.
    const zyr_chain_datum_tx_t *tx;
    zyr_hash_fast_t hash;
    const zyr_chain_tx_out_cond_t *out;
    const char *sell;
    // One byte longer than buy_token, to leave room for the closing zero.
    char buy[sizeof(((zyr_chain_tx_out_cond_srv_dex_t *)nullptr)->buy_token) + 1];
};

// Visits every live, unspent order of the network's ledger: 0, or -3 when no iterator can be
// made.
int s_scan_ledger(zyr_chain_net_t *a_net, uint64_t a_now, const std::function<void(const ledger_order &)> &a_visit)
{
    zyr_ledger_t *l_ledger = a_net->ledger;
    zyr_ledger_datum_iter_t *l_iter = zyr_ledger_datum_iter_create(a_net);
    if (!l_iter)
        return -3;
    // The visitor may throw std::bad_alloc while it grows a container. The guard deletes the
    // iterator on that way out as well as at the normal end.
    struct iter_guard {
        zyr_ledger_datum_iter_t *it;
        ~iter_guard() { zyr_ledger_datum_iter_delete(it); }
    } l_guard{l_iter};
    for (zyr_chain_datum_tx_t *l_tx = zyr_ledger_datum_iter_get_first(l_iter); l_tx;
         l_tx = zyr_ledger_datum_iter_get_next(l_iter)) {
        int l_idx = 0;
        const zyr_chain_tx_out_cond_t *l_out =
            zyr_chain_datum_tx_out_cond_get(l_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, &l_idx);
        if (!l_out)
            continue;
        ledger_order o = {};
        o.tx = l_tx;
        o.hash = l_iter->cur_hash;
        o.out = l_out;
        if (zyr_ledger_tx_hash_is_used_out_item(l_ledger, &o.hash, l_idx, nullptr))
            continue;
        if (l_out->ts_expires && l_out->ts_expires < a_now)
            continue;
        o.sell = zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, &o.hash);
        if (!o.sell)
            continue;
        // The copy stops one byte short of the buffer, and o was zeroed, so the text is terminated
        // even when the ticker fills the whole field.
        memcpy(o.buy, l_out->subtype_body.srv_dex.buy_token, sizeof o.buy - 1);
        a_visit(o);
    }
    return 0;
}

// The order's canonical key and side when its tickers are B and Q (net ids not compared).
bool s_ledger_order_in_pair(const ledger_order &o, const char *a_base, const char *a_quote, int *a_side)
{
    const zyr_chain_tx_out_cond_srv_dex_t &d = o.out->subtype_body.srv_dex;
    zyr_dex_pair_key_t l_key;
    memset(&l_key, 0, sizeof l_key);
    // Normalising puts the two tickers in canonical order and derives the side from which of them
    // is sold. Callers use a_side only after a true result.
    if (!s_dex_pair_normalize(o.sell, d.sell_net_id, o.buy, d.buy_net_id, &l_key, a_side))
        return false;
    return !strcmp(l_key.token_base, a_base) && !strcmp(l_key.token_quote, a_quote);
}

// The whitelist entry of the frame's pair on the frame's network; lock held.
const zyr_dex_pair_t *s_frame_pair(const dex_cli_frame_t *f)
{
    // Both tokens are looked up on the frame's own network, so a pair across two networks is not
    // found here. Callers carry only a yes or no past the end of the lock, not the pointer.
    zyr_dex_pair_key_t l_key = s_dex_pair_key_make(f->base, f->net->id, f->quote, f->net->id);
    return s_dex_pair_index_get(&l_key);
}

// Zero means no expiry, and the last moment is included: an order with expiry 100 is live at 100
// and gone at 101. s_scan_ledger writes the same rule in negated form, so the two have to change
// together.
bool s_live(uint64_t a_expires, uint64_t a_now) { return !a_expires || a_expires >= a_now; }

// "best_ask", "best_bid", then with both "mid" (when asked), "spread" and "spread_state".
void s_add_best(json_object *o, const uint256_t *a_ask, const uint256_t *a_bid, bool a_with_mid)
{
    // A null pointer means that the side is empty, and its key is then left out.
    if (a_ask)
        json_object_object_add(o, "best_ask", json_object_new_string(s_coins(*a_ask)));
    if (a_bid)
        json_object_object_add(o, "best_bid", json_object_new_string(s_coins(*a_bid)));
    if (!a_ask || !a_bid)
        return;
    int l_cmp = compare256(*a_ask, *a_bid);
    if (a_with_mid)
        json_object_object_add(o, "mid", json_object_new_string(s_coins(s_half(s_add(*a_ask, *a_bid)))));
    // The prices are unsigned, so the smaller is taken from the larger. An ask of 2.00 and a bid
    // of 2.10 give a spread of 0.10, a mid of 2.05 and the state "crossed"; when the ask is not
    // below the bid, the state key is absent.
    uint256_t l_spread = l_cmp >= 0 ? s_sub(*a_ask, *a_bid) : s_sub(*a_bid, *a_ask);
    json_object_object_add(o, "spread", json_object_new_string(s_coins(l_spread)));
    if (l_cmp < 0)
        json_object_object_add(o, "spread_state", json_object_new_string("crossed"));
}

/* ---- order book ---- */

struct book_level {
    // The same orders measured in both tokens: each order adds to both sums, one directly and one
    // converted by its rate.
    uint256_t volume_base = uint256_0, volume_quote = uint256_0;
    uint32_t orders = 0;
};
using level_table = std::map<uint256_t, book_level, rate_less>;

// One side of the book while it is gathered. bounded and boundary serve the cache walk only: they
// are set when the last level that will be printed opens, and boundary is the price of that level.
struct book_side {
    level_table levels;
    bool bounded = false;
    uint256_t boundary = uint256_0;
};

// Rounds a price down to a multiple of the step by taking off the remainder; a zero step leaves it
// as it is. With a step of 0.05, a rate of 1.27 has a remainder of 0.02 and falls into level 1.25.
// Asks and bids both round down, and a rate below the step falls into level 0.
uint256_t s_level_price(uint256_t a_rate, uint256_t a_step)
{
    if (IS_ZERO_256(a_step))
        return a_rate;
    uint256_t l_q = uint256_0, l_r = uint256_0;
    divmod_impl_256(a_rate, a_step, &l_q, &l_r);
    return s_sub(a_rate, l_r);
}

// Adds one order to its level, which starts empty at first use. A bid of 10 quote at rate 2 adds
// 10 / 2 = 5 base and 10 quote; an ask of 5 base at rate 2 adds 5 base and 5 x 2 = 10 quote. The
// conversion uses the order's own rate and not the rounded level price, so the two volumes of a
// level need not divide to its price.
void s_level_add(book_side &a_side, uint256_t a_price, int a_bid, uint256_t a_value, uint256_t a_rate)
{
    book_level &l = a_side.levels[a_price];
    if (a_bid) {
        l.volume_base = s_add(l.volume_base, s_div(a_value, a_rate));
        l.volume_quote = s_add(l.volume_quote, a_value);
    } else {
        l.volume_base = s_add(l.volume_base, a_value);
        l.volume_quote = s_add(l.volume_quote, s_mul(a_value, a_rate));
    }
    l.orders++;
}

// Writes at most a_depth levels, best first: asks from the lowest key, bids from the highest. The
// running totals live outside the lambda and follow that order, so levels of 3 and 4 base show
// cum_base 3 and then 7.
json_object *s_levels_json(const level_table &a_levels, bool a_descending, int a_depth, bool a_cumulative)
{
    json_object *l_arr = json_object_new_array();
    uint256_t l_cum_base = uint256_0, l_cum_quote = uint256_0;
    int l_count = 0;
    auto l_emit = [&](const uint256_t &a_price, const book_level &l) {
        json_object *o = json_object_new_object();
        json_object_object_add(o, "price", json_object_new_string(s_coins(a_price)));
        json_object_object_add(o, "volume_base", json_object_new_string(s_coins(l.volume_base)));
        json_object_object_add(o, "volume_quote", json_object_new_string(s_coins(l.volume_quote)));
        json_object_object_add(o, "orders", json_object_new_int((int32_t)l.orders));
        if (a_cumulative) {
            l_cum_base = s_add(l_cum_base, l.volume_base);
            l_cum_quote = s_add(l_cum_quote, l.volume_quote);
            json_object_object_add(o, "cum_base", json_object_new_string(s_coins(l_cum_base)));
            json_object_object_add(o, "cum_quote", json_object_new_string(s_coins(l_cum_quote)));
        }
        json_object_array_add(l_arr, o);
    };
    if (a_descending) {
        for (auto it = a_levels.rbegin(); it != a_levels.rend() && l_count < a_depth; ++it, ++l_count)
            l_emit(it->first, it->second);
    } else {
        for (auto it = a_levels.begin(); it != a_levels.end() && l_count < a_depth; ++it, ++l_count)
            l_emit(it->first, it->second);
    }
    return l_arr;
}

// Builds the answer for the order book. Null sides stand for a pair that is not in the index and
// give empty arrays, so the reader still finds both keys. Levels are passed whole and cut to the
// depth only while they are printed.
int s_book_reply(dex_cli_frame_t *f, json_object *a_reply, const book_side *a_asks, const book_side *a_bids,
                 bool a_with_times, int a_depth, bool a_cumulative)
{
    json_object *o = json_object_new_object();
    if (a_with_times) {
        // last_update_ts is blockchain time, or zero without a ledger, while request_ts is this
        // node's wall clock; the two may differ.
        json_object_object_add(o, "last_update_ts",
                               json_object_new_uint64(f->net->ledger ? zyr_ledger_get_blockchain_time(f->net->ledger) : 0));
        json_object_object_add(o, "request_ts", json_object_new_uint64((uint64_t)zyr_clock_wall_s()));
    }
    bool l_has_ask = a_asks && !a_asks->levels.empty(), l_has_bid = a_bids && !a_bids->levels.empty();
    // These are level prices, already rounded to the step, and not the rates of single orders.
    // With a step the reported mid and spread are therefore rounded as well.
    uint256_t l_ask = l_has_ask ? a_asks->levels.begin()->first : uint256_0;
    uint256_t l_bid = l_has_bid ? a_bids->levels.rbegin()->first : uint256_0;
    s_add_best(o, l_has_ask ? &l_ask : nullptr, l_has_bid ? &l_bid : nullptr, true);
    json_object_object_add(o, "pair", json_object_new_string(f->pair_str));
    json_object_object_add(o, "asks", a_asks ? s_levels_json(a_asks->levels, false, a_depth, a_cumulative)
                                             : json_object_new_array());
    json_object_object_add(o, "bids", a_bids ? s_levels_json(a_bids->levels, true, a_depth, a_cumulative)
                                             : json_object_new_array());
    json_object *l_units = json_object_new_object();
    char l_price_unit[20];
    // Prices are quote per base, so the unit is written quote first, the reverse of the pair name.
    snprintf(l_price_unit, sizeof l_price_unit, "%s/%s", f->quote, f->base);
    json_object_object_add(l_units, "price", json_object_new_string(l_price_unit));
    json_object_object_add(l_units, "volume_base", json_object_new_string(f->base));
    json_object_object_add(l_units, "volume_quote", json_object_new_string(f->quote));
    json_object_object_add(o, "units", l_units);
    f->reply_obj = o;
    return s_dex_cli_tail(f, a_reply);
}

} // namespace

void s_dex_book_options(int a_argc, char **a_argv, int *a_depth, uint256_t *a_step, bool *a_cumulative)
{
    dex_cli_frame_t f;
    // Only argc and argv are set, because the option helpers read nothing else. Code added here
    // must not rely on other fields of this frame.
    f.argc = a_argc;
    f.argv = a_argv;
    const char *l_depth = s_opt3(&f, "-depth");
    // Without the option the depth is 20. Text that is not a number reads as 0 through atol and is
    // raised to 1, and the upper end is 1000.
    long l_d = l_depth ? atol(l_depth) : 20;
    *a_depth = l_d > 1000 ? 1000 : l_d < 1 ? 1 : (int)l_d;
    *a_step = uint256_0;
    // -tick_price gives the step itself and wins over -tick, which gives a number of decimals.
    // With neither, the step stays zero and prices are not grouped.
    if (const char *l_tick_price = s_opt3(&f, "-tick_price")) {
        *a_step = s_dex_parse_amount(l_tick_price);
    } else if (const char *l_tick = s_opt3(&f, "-tick")) {
        long l_dec = atol(l_tick);
        l_dec = l_dec > 18 ? 18 : l_dec < 0 ? 0 : l_dec;
        // The step is 10^(18 - decimals) smallest units. Two decimals give 10^16, which is 0.01,
        // so a rate of 1.2345 goes under 1.23. Zero decimals give a step of 1.0, and 18 give one
        // smallest unit, which merges only equal rates. The clamp to 0..18 holds the product to
        // 10^18 at most, which fits the low half.
        uint256_t l_step = {0, 1};
        for (long i = 0; i < 18 - l_dec; i++)
            l_step.lo *= 10;
        *a_step = l_step;
    }
    *a_cumulative = s_flag3(&f, "-cumulative");
}

// Gathers the price levels of both sides and prints them. The lookup in the pair index comes
// before the choice of source, so a pair that is not there gives an empty book even when the cache
// is off.
int s_dex_cli_orderbook(dex_cli_frame_t *f, json_object *a_reply)
{
    if (!f->has_pair)
        return s_missing(a_reply, "-pair");
    int l_depth = 20;
    uint256_t l_step = uint256_0;
    bool l_cumulative = false;
    s_dex_book_options(f->argc, f->argv, &l_depth, &l_step, &l_cumulative);
    uint64_t l_now = f->net->ledger ? zyr_ledger_get_blockchain_time(f->net->ledger) : 0;
    try {
        book_side l_sides[2];
        {
            std::shared_lock l_lock(s_dex_cache_rwlock);
            const zyr_dex_pair_t *l_pair = s_frame_pair(f);
            if (!l_pair) {
                // The reply needs nothing from the pair index, so the lock is given up before it
                // is built.
                l_lock.unlock();
                return s_book_reply(f, a_reply, nullptr, nullptr, s_dex_cache_enabled, l_depth, l_cumulative);
            }
            if (s_dex_cache_enabled) {
                // Best first, and only until the depth's last level is whole: a deep pair
                // costs the levels printed, not its depth.
                for (int l_side = 0; l_side < 2; l_side++) {
                    book_side &s = l_sides[l_side];
                    s_dex_cache_side_walk(l_pair, l_side, [&](const zyr_dex_order_cache_entry_t *e) {
                        // Returning true asks for the next order. Orders with a zero rate are
                        // passed over, as a bid's base volume cannot be worked out from them.
                        if (!s_live(e->ts_expires, l_now) || IS_ZERO_256(e->rate))
                            return true;
                        uint256_t l_price = s_level_price(e->rate, l_step);
                        // Compares level prices, so later orders that round into the last level
                        // still count. With depth 2 and step 0.1, asks of 1.01, 1.12, 1.18 and
                        // 1.21 go like this: 1.01 opens level 1.0, 1.12 opens 1.1 and sets the
                        // boundary, 1.18 joins 1.1, and 1.21 rounds to 1.2 and ends the walk. The
                        // test relies on compare256 returning exactly -1 or 1.
                        if (s.bounded && compare256(l_price, s.boundary) == (l_side ? -1 : 1))
                            return false;
                        size_t l_before = s.levels.size();
                        s_level_add(s, l_price, l_side, e->value, e->rate);
                        if (!s.bounded && s.levels.size() > l_before && s.levels.size() == (size_t)l_depth) {
                            s.bounded = true;
                            s.boundary = l_price;
                        }
                        return true;
                    });
                }
            }
        }
        if (!s_dex_cache_enabled) {
            // The scan does not meet orders by price, so it cannot stop early: it collects all
            // levels, and s_levels_json cuts them to the depth.
            int l_rc = s_scan_ledger(f->net, l_now, [&](const ledger_order &o) {
                int l_side = 0;
                if (!s_ledger_order_in_pair(o, f->base, f->quote, &l_side))
                    return;
                const zyr_chain_tx_out_cond_srv_dex_t &d = o.out->subtype_body.srv_dex;
                if (IS_ZERO_256(d.rate))
                    return;
                s_level_add(l_sides[l_side], s_level_price(d.rate, l_step), l_side, o.out->value, d.rate);
            });
            if (l_rc)
                return s_iter_failed(a_reply);
        }
        return s_book_reply(f, a_reply, &l_sides[0], &l_sides[1], true, l_depth, l_cumulative);
    } catch (const std::bad_alloc &) {
        // json_object_put accepts null, so this works whether or not a reply object was already
        // set. Clearing the pointer keeps it from being released again.
        json_object_put(f->reply_obj);
        f->reply_obj = nullptr;
        return s_no_memory(a_reply);
    }
}

/* ---- status ---- */

int s_dex_cli_status(dex_cli_frame_t *f, json_object *a_reply)
{
    if (!f->has_pair)
        return s_missing(a_reply, "-pair");
    uint64_t l_now = f->net->ledger ? zyr_ledger_get_blockchain_time(f->net->ledger) : 0;
    int32_t l_asks = 0, l_bids = 0;
    bool l_has_ask = false, l_has_bid = false;
    uint256_t l_ask = uint256_0, l_bid = uint256_0;
    // Counts one live order and keeps the lowest ask and the highest bid. Each rate is compared,
    // so the sources may deliver orders in any sequence. The separate flags tell "none yet" apart
    // from a rate of zero.
    auto l_count = [&](int a_side, uint256_t a_rate) {
        if (a_side) {
            l_bids++;
            if (!l_has_bid || compare256(a_rate, l_bid) > 0)
                l_bid = a_rate, l_has_bid = true;
        } else {
            l_asks++;
            if (!l_has_ask || compare256(a_rate, l_ask) < 0)
                l_ask = a_rate, l_has_ask = true;
        }
    };
    try {
        if (s_dex_cache_enabled && f->has_seller) {
            std::shared_lock l_lock(s_dex_cache_rwlock);
            // A seller without an entry gives null; the loop then does not run and the counts stay
            // zero.
            const zyr_dex_seller_index_entry_t *l_seller = s_dex_cache_find_seller(&f->seller);
            // The seller's orders on every same-named pair, whatever its networks.
            for (size_t i = 0; l_seller; i++) {
                const zyr_dex_pair_t *l_pair = s_dex_pair_index_at(i);
                if (!l_pair)
                    break;
                if (strcmp(l_pair->key.token_quote, f->quote) || strcmp(l_pair->key.token_base, f->base))
                    continue;
                // Cache entries point at their seller's index entry, so comparing the pointers is
                // enough and no address has to be compared.
                for (int l_side = 0; l_side < 2; l_side++)
                    for (const zyr_dex_order_cache_entry_t *e : s_dex_cache_side(l_pair, l_side))
                        if (e->seller == l_seller && s_live(e->ts_expires, l_now))
                            l_count(l_side, e->rate);
            }
        } else if (s_dex_cache_enabled) {
            std::shared_lock l_lock(s_dex_cache_rwlock);
            if (const zyr_dex_pair_t *l_pair = s_frame_pair(f)) {
                // Both tables rise by rate: the first live ask and the last live bid are the best.
                for (const zyr_dex_order_cache_entry_t *e : s_dex_cache_side(l_pair, 0))
                    if (s_live(e->ts_expires, l_now))
                        l_count(0, e->rate);
                std::vector<zyr_dex_order_cache_entry_t *> l_bid_side = s_dex_cache_side(l_pair, 1);
                for (auto it = l_bid_side.rbegin(); it != l_bid_side.rend(); ++it)
                    if (s_live((*it)->ts_expires, l_now))
                        l_count(1, (*it)->rate);
            }
        } else {
            // Whether the pair is traded is settled under the lock, which is released before the
            // scan. A pair that is not in the index skips the scan and reports zero orders.
            bool l_known;
            {
                std::shared_lock l_lock(s_dex_cache_rwlock);
                l_known = s_frame_pair(f) != nullptr;
            }
            if (l_known) {
                int l_rc = s_scan_ledger(f->net, l_now, [&](const ledger_order &o) {
                    if (f->has_seller && !s_addr_equal(&o.out->subtype_body.srv_dex.seller_addr, &f->seller))
                        return;
                    int l_side = 0;
                    if (s_ledger_order_in_pair(o, f->base, f->quote, &l_side))
                        l_count(l_side, o.out->subtype_body.srv_dex.rate);
                });
                if (l_rc)
                    return s_iter_failed(a_reply);
            }
        }
    } catch (const std::bad_alloc &) {
        return s_no_memory(a_reply);
    }
    json_object *o = json_object_new_object();
    json_object_object_add(o, "pair", json_object_new_string(f->pair_str));
    json_object_object_add(o, "asks", json_object_new_int(l_asks));
    json_object_object_add(o, "bids", json_object_new_int(l_bids));
    json_object_object_add(o, "count", json_object_new_int(l_asks + l_bids));
    s_add_best(o, l_has_ask ? &l_ask : nullptr, l_has_bid ? &l_bid : nullptr, true);
    f->reply_obj = o;
    return s_dex_cli_tail(f, a_reply);
}

/* ---- spread ---- */

namespace {
// The best order found so far on one side; the rate and the hashes have a meaning only when found
// is set.
struct best_pick {
    bool found = false;
    uint256_t rate = uint256_0;
    zyr_hash_fast_t root = {}, tail = {};
};
} // namespace

// Reports the gap between the best live ask and the best live bid. Both sources fill l_best,
// indexed by side, and the reply is made from that alone.
int s_dex_cli_spread(dex_cli_frame_t *f, json_object *a_reply)
{
    if (!f->has_pair)
        return s_missing(a_reply, "-pair");
    bool l_verbose = s_flag3(f, "-verbose");
    uint64_t l_now = f->net->ledger ? zyr_ledger_get_blockchain_time(f->net->ledger) : 0;
    best_pick l_best[2];
    bool l_known = false;
    try {
        std::shared_lock l_lock(s_dex_cache_rwlock);
        const zyr_dex_pair_t *l_pair = s_frame_pair(f);
        // Copied out, because the lock and the pair pointer end with this block while the ledger
        // scan comes after it.
        l_known = l_pair != nullptr;
        if (l_pair && s_dex_cache_enabled) {
            // The first live order from the best end of each side.
            for (int l_side = 0; l_side < 2; l_side++)
                s_dex_cache_side_walk(l_pair, l_side, [&](const zyr_dex_order_cache_entry_t *e) {
                    // True moves on to the next order and false ends the walk. The walk starts at
                    // the best end, so the first live order is the pick and no rates need
                    // comparing.
                    if (!s_live(e->ts_expires, l_now))
                        return true;
                    l_best[l_side] = {true, e->rate, e->root_hash, e->tail_hash};
                    return false;
                });
        }
    } catch (const std::bad_alloc &) {
        return s_no_memory(a_reply);
    }
    if (l_known && !s_dex_cache_enabled) {
        int l_rc = s_scan_ledger(f->net, l_now, [&](const ledger_order &o) {
            int l_side = 0;
            if (!s_ledger_order_in_pair(o, f->base, f->quote, &l_side))
                return;
            const zyr_chain_tx_out_cond_srv_dex_t &d = o.out->subtype_body.srv_dex;
            best_pick &b = l_best[l_side];
            // Only a strictly better rate replaces the pick, a higher one for bids and a lower one
            // for asks. At equal rates the order met first in the ledger stays.
            if (b.found && compare256(d.rate, b.rate) != (l_side ? 1 : -1))
                return;
            // An order with a blank root hash is its own root, so its transaction hash then serves
            // as both root and tail.
            b = {true, d.rate, zyr_hash_fast_is_blank(&d.order_root_hash) ? o.hash : d.order_root_hash, o.hash};
        });
        if (l_rc)
            return s_iter_failed(a_reply);
    }
    json_object *o = json_object_new_object();
    json_object_object_add(o, "pair", json_object_new_string(f->pair_str));
    // With a side empty there is no spread. That is told by an "error" text inside a normal reply,
    // and the command still returns 0.
    if (l_best[0].found && l_best[1].found) {
        s_add_best(o, &l_best[0].rate, &l_best[1].rate, false);
        if (l_verbose) {
            char l_hash[ZYR_HASH_FAST_STR_SIZE];
            const char *const l_keys[4] = {"best_ask_root", "best_ask_tail", "best_bid_root", "best_bid_tail"};
            for (int i = 0; i < 4; i++) {
                // i / 2 picks the side and i % 2 root or tail, in step with l_keys: i = 2 is the
                // root of the best bid.
                const best_pick &b = l_best[i / 2];
                zyr_chain_hash_fast_to_hex_str(i % 2 ? &b.tail : &b.root, l_hash);
                json_object_object_add(o, l_keys[i], json_object_new_string(l_hash));
            }
        }
    } else {
        json_object_object_add(o, "error", json_object_new_string("not enough asks/bids"));
    }
    f->reply_obj = o;
    return s_dex_cli_tail(f, a_reply);
}

/* ---- slippage ---- */

namespace {

// Fills a market order from the book one order at a time. Orders have to be offered best first,
// because best is taken from the first one with a non-zero rate, and buy, base_unit and remaining
// must be set before the first call. remaining counts down in the unit the user chose, while
// filled is reported in base and spent in quote.
struct slip_walk {
    bool buy, base_unit;
    uint256_t remaining, filled = uint256_0, spent = uint256_0, best = uint256_0, max = uint256_0;
    uint32_t levels = 0;
    bool started = false;

    // Takes one order; true when the walk must stop.
    bool take(uint256_t a_value, uint256_t a_rate)
    {
        // A zero rate would divide by zero below; such an order cannot be priced.
        if (IS_ZERO_256(a_rate))
            return false;
        if (!started) {
            best = a_rate;
            started = true;
        }
        // Four cases, by direction and by unit. Three go to shared helpers. Selling for a quote
        // amount is done here: the bid's value and the remaining amount are both in quote, so they
        // compare directly.
        if (buy && base_unit) {
            s_consume_buy_base(&remaining, a_rate, a_value, &filled, &spent, &levels);
        } else if (buy) {
            s_consume_buy_quote(&remaining, a_rate, a_value, &filled, &spent, &levels);
        } else if (base_unit) {
            s_consume_sell_pair_base(&remaining, a_rate, a_value, &filled, &spent, &levels);
        } else if (compare256(a_value, remaining) <= 0) {
            // Takes the whole bid. When selling for 10 quote against bids of 4 at rate 2 and 20 at
            // rate 1.5, the first bid adds 2 base and 4 quote and leaves 6 to go.
            filled = s_add(filled, s_div(a_value, a_rate));
            spent = s_add(spent, a_value);
            remaining = s_sub(remaining, a_value);
            levels++;
        } else {
            // Takes only the part of the bid that is still needed. In the same example the
            // remaining 6 quote at rate 1.5 add 4 base, for totals of 6 base and 10 quote.
            filled = s_add(filled, s_div(remaining, a_rate));
            spent = s_add(spent, remaining);
            if (!IS_ZERO_256(remaining))
                levels++;
            remaining = uint256_0;
        }
        if (IS_ZERO_256(remaining))
            return true;
        // The limit is tested after the order has been added, so the order that crosses it is part
        // of the totals.
        return s_slippage_exceeds_limit(filled, spent, best, max, buy);
    }
};

} // namespace

// Previews a market order without placing it: walks the side it would trade against, best price
// first, and compares the average price reached with the best one. The options are checked before
// the book is touched, and each bad or absent one gives -2.
int s_dex_cli_slippage(dex_cli_frame_t *f, json_object *a_reply)
{
    if (!f->has_pair)
        return s_missing(a_reply, "-pair");
    const char *l_value = s_opt3(f, "-value"), *l_side = s_opt3(f, "-side"), *l_unit = s_opt3(f, "-unit");
    const char *l_max = s_opt3(f, "-max_slippage_pct");
    if (!l_value)
        return s_missing(a_reply, "-value");
    if (!l_side)
        return s_missing(a_reply, "-side");
    if (strcmp(l_side, "buy") && strcmp(l_side, "sell")) {
        zyr_json_rpc_error_add(a_reply, -2, "bad -side %.64s", l_side);
        return -2;
    }
    if (!l_unit)
        return s_missing(a_reply, "-unit");
    if (strcmp(l_unit, "base") && strcmp(l_unit, "quote")) {
        zyr_json_rpc_error_add(a_reply, -2, "bad -unit %.64s", l_unit);
        return -2;
    }
    slip_walk w;
    w.buy = !strcmp(l_side, "buy");
    w.base_unit = !strcmp(l_unit, "base");
    w.remaining = s_dex_parse_amount(l_value);
    if (IS_ZERO_256(w.remaining)) {
        zyr_json_rpc_error_add(a_reply, -2, "value must be > 0");
        return -2;
    }
    if (l_max && *l_max)
        w.max = s_dex_parse_amount(l_max);
    uint64_t l_now = f->net->ledger ? zyr_ledger_get_blockchain_time(f->net->ledger) : 0;
    // A buyer trades against asks and a seller against bids.
    int l_want_side = w.buy ? 0 : 1;
    auto l_not_found = [&]() {
        const char *l_pair_text = nullptr;
        // The message repeats the pair as the user typed it, since pair_str may hold the tokens
        // the other way round.
        zyr_cli_server_cmd_find_option_val(f->argv, 2, f->argc, "-pair", &l_pair_text);
        zyr_json_rpc_error_add(a_reply, -2, "pair %.64s not found", l_pair_text ? l_pair_text : f->pair_str);
        return -2;
    };
    try {
        bool l_known;
        {
            std::shared_lock l_lock(s_dex_cache_rwlock);
            const zyr_dex_pair_t *l_pair = s_frame_pair(f);
            l_known = l_pair != nullptr;
            if (l_pair && s_dex_cache_enabled) {
                std::vector<zyr_dex_order_cache_entry_t *> l_entries = s_dex_cache_side(l_pair, l_want_side);
                // The entries come by rising rate, so bids are reversed to offer the highest
                // first.
                if (l_want_side)
                    std::reverse(l_entries.begin(), l_entries.end());
                // The live test stands first in the condition, so expired orders do not reach take
                // and cannot set the best price.
                for (const zyr_dex_order_cache_entry_t *e : l_entries)
                    if (s_live(e->ts_expires, l_now) && w.take(e->value, e->rate))
                        break;
            }
        }
        if (!l_known)
            return l_not_found();
        if (!s_dex_cache_enabled) {
            struct candidate {
                uint256_t value, rate;
            };
            // The ledger does not deliver orders by price, so they are collected and sorted before
            // the walk. Value and rate are copied, as the visited order is only good for the
            // visit.
            std::vector<candidate> l_cands;
            int l_rc = s_scan_ledger(f->net, l_now, [&](const ledger_order &o) {
                int l_order_side = 0;
                if (!s_ledger_order_in_pair(o, f->base, f->quote, &l_order_side) || l_order_side != l_want_side)
                    return;
                l_cands.push_back({o.out->value, o.out->subtype_body.srv_dex.rate});
            });
            if (l_rc)
                return s_iter_failed(a_reply);
            // Lowest rate first for a buyer, highest first for a seller. Equal rates compare as
            // false both ways, as a sort requires, and the stable sort leaves them in ledger
            // order.
            std::stable_sort(l_cands.begin(), l_cands.end(), [&](const candidate &a, const candidate &b) {
                return compare256(a.rate, b.rate) == (w.buy ? -1 : 1);
            });
            for (const candidate &c : l_cands)
                if (w.take(c.value, c.rate))
                    break;
        }
    } catch (const std::bad_alloc &) {
        return s_no_memory(a_reply);
    }
    json_object *o = json_object_new_object();
    json_object_object_add(o, "pair", json_object_new_string(f->pair_str));
    json_object_object_add(o, "side", json_object_new_string(w.buy ? "buy" : "sell"));
    // With nothing filled there is no average price, so the reply stops at has_liquidity false and
    // the price keys are left out.
    bool l_liquid = !IS_ZERO_256(w.filled) && !IS_ZERO_256(w.spent);
    json_object_object_add(o, "has_liquidity", json_object_new_boolean(l_liquid));
    if (l_liquid) {
        uint256_t l_effective = s_div(w.spent, w.filled);
        // Built so that a worse price gives more than 1 in both directions: average over best when
        // buying, best over average when selling. In the example from take the average is 10 / 6,
        // about 1.667, and 2 / 1.667 gives 1.2.
        uint256_t l_ratio = w.buy ? s_div(l_effective, w.best) : s_div(w.best, l_effective);
        uint256_t l_pct = uint256_0;
        // A ratio of 1 or less means no loss and leaves 0%, which also keeps the unsigned
        // subtraction from wrapping. A ratio of 1.2 gives 0.2 x 100 = 20%.
        if (compare256(l_ratio, c_one_coin) > 0) {
            // (ratio - 1) x 100, in percent with 18 decimals.
            uint256_t l_hundred = {0, (uint128_t)100 * c_one_coin.lo};
            l_pct = s_mul(s_sub(l_ratio, c_one_coin), l_hundred);
        }
        // The loss as a price difference in quote per base, about 0.333 in the same example. The
        // tests leave it at zero where the subtraction would wrap.
        uint256_t l_slip = uint256_0;
        if (w.buy && compare256(l_effective, w.best) > 0)
            l_slip = s_sub(l_effective, w.best);
        else if (!w.buy && compare256(w.best, l_effective) > 0)
            l_slip = s_sub(w.best, l_effective);
        json_object_object_add(o, "effective_price", json_object_new_string(s_coins(l_effective)));
        json_object_object_add(o, w.buy ? "best_ask" : "best_bid", json_object_new_string(s_coins(w.best)));
        json_object_object_add(o, "slippage", json_object_new_string(s_coins(l_slip)));
        json_object_object_add(o, "slippage_pct", json_object_new_string(s_coins(l_pct)));
        // Carries the same figure as slippage_pct.
        json_object_object_add(o, "price_impact_pct", json_object_new_string(s_coins(l_pct)));
        json_object_object_add(o, "filled_base", json_object_new_string(s_coins(w.filled)));
        json_object_object_add(o, "spent_quote", json_object_new_string(s_coins(w.spent)));
        json_object_object_add(o, "levels_used", json_object_new_int((int32_t)w.levels));
        json_object_object_add(o, "totally_filled", json_object_new_boolean(IS_ZERO_256(w.remaining)));
        // Compares the percentage of the whole result with the user's limit, separately from the
        // stop inside the walk.
        if (l_max && compare256(l_pct, s_dex_parse_amount(l_max)) > 0)
            json_object_object_add(o, "warning", json_object_new_string("max_slippage_exceeded"));
    }
    f->reply_obj = o;
    return s_dex_cli_tail(f, a_reply);
}

/* ---- value locked ---- */

int s_dex_cli_tvl(dex_cli_frame_t *f, json_object *a_reply)
{
    const char *l_token = s_opt3(f, "-token");
    if (!l_token)
        return s_missing(a_reply, "-token");
    const char *l_by = s_opt3(f, "-by"), *l_top_text = s_opt3(f, "-top");
    bool l_by_pair = l_by && !strcmp(l_by, "pair");
    long l_top = l_top_text ? atol(l_top_text) : 0;
    // Zero means that all rows are shown, and negative or unreadable numbers end up as zero too.
    // Larger values are held to 1000.
    l_top = l_top < 0 ? 0 : l_top > 1000 ? 1000 : l_top;
    uint64_t l_now = f->net->ledger ? zyr_ledger_get_blockchain_time(f->net->ledger) : 0;
    uint256_t l_total = uint256_0;
    struct group {
        char pair[22];
        uint256_t sum;
    };
    std::vector<group> l_groups;
    // Maps a pair's text to its position in l_groups. Positions stay valid when the vector grows,
    // which pointers to its elements would not.
    std::unordered_map<std::string, size_t> l_group_at;
    try {
        auto l_count = [&](const char *a_base, const char *a_quote, uint256_t a_value) {
            // The total is kept apart from the groups, so it is the same with or without -by pair.
            l_total = s_add(l_total, a_value);
            if (!l_by_pair)
                return;
            group g = {};
            snprintf(g.pair, sizeof g.pair, "%s/%s", a_base, a_quote);
            // emplace is offered the position that the next group would get. For a new name the
            // group is then appended at just that position; for a known one the stored position
            // comes back. The value is added afterwards in both cases.
            auto [it, l_new] = l_group_at.emplace(g.pair, l_groups.size());
            if (l_new)
                l_groups.push_back(g);
            group &l_g = l_groups[it->second];
            l_g.sum = s_add(l_g.sum, a_value);
        };
        if (s_dex_cache_enabled) {
            std::shared_lock l_lock(s_dex_cache_rwlock);
            for (size_t i = 0;; i++) {
                const zyr_dex_pair_t *l_pair = s_dex_pair_index_at(i);
                if (!l_pair)
                    break;
                // Bids lock the quote token and asks the base token, so one side of each pair is
                // enough. A pair without the token gives -1 and is passed over.
                int l_side = !strcmp(l_pair->key.token_quote, l_token) ? 1
                             : !strcmp(l_pair->key.token_base, l_token) ? 0
                                                                        : -1;
                if (l_side < 0)
                    continue;
                for (const zyr_dex_order_cache_entry_t *e : s_dex_cache_side(l_pair, l_side))
                    if (s_live(e->ts_expires, l_now))
                        l_count(l_pair->key.token_base, l_pair->key.token_quote, e->value);
            }
        } else {
            int l_rc = s_scan_ledger(f->net, l_now, [&](const ledger_order &o) {
                // An order locks the token it sells, so the sell ticker alone decides whether it
                // counts.
                if (strcmp(o.sell, l_token))
                    return;
                const zyr_chain_tx_out_cond_srv_dex_t &d = o.out->subtype_body.srv_dex;
                zyr_dex_pair_key_t l_key;
                memset(&l_key, 0, sizeof l_key);
                // The canonical pair is needed only for grouping. Otherwise the zeroed key gives
                // empty names, which l_count does not look at.
                if (l_by_pair)
                    s_dex_pair_normalize(l_token, d.sell_net_id, o.buy, d.buy_net_id, &l_key, nullptr);
                l_count(l_key.token_base, l_key.token_quote, o.out->value);
            });
            if (l_rc)
                return s_iter_failed(a_reply);
        }
        // Largest sum first, so that -top keeps the biggest groups; equal sums stay in the order
        // in which their pairs were first met.
        std::stable_sort(l_groups.begin(), l_groups.end(),
                         [](const group &a, const group &b) { return compare256(a.sum, b.sum) > 0; });
    } catch (const std::bad_alloc &) {
        return s_no_memory(a_reply);
    }
    json_object *o = json_object_new_object();
    json_object_object_add(o, "token", json_object_new_string(l_token));
    json_object_object_add(o, "tvl", json_object_new_string(s_coins(l_total)));
    json_object *l_units = json_object_new_object();
    json_object_object_add(l_units, "tvl", json_object_new_string(l_token));
    json_object_object_add(o, "units", l_units);
    // by_pair is present only when groups were collected, so it is absent without -by pair and
    // also when no live order holds the token.
    if (!l_groups.empty()) {
        json_object *l_rows = json_object_new_array();
        // -top shortens only these rows; the tvl figure above still covers all groups.
        for (size_t i = 0; i < l_groups.size() && (!l_top || (long)i < l_top); i++) {
            json_object *r = json_object_new_object();
            json_object_object_add(r, "pair", json_object_new_string(l_groups[i].pair));
            json_object_object_add(r, "tvl", json_object_new_string(s_coins(l_groups[i].sum)));
            json_object_array_add(l_rows, r);
        }
        json_object_object_add(o, "by_pair", l_rows);
    }
    f->reply_obj = o;
    return s_dex_cli_tail(f, a_reply);
}

} // namespace zyr_dex
