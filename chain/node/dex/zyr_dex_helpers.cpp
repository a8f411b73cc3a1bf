/*
 * Small services of the DEX command side: payout verification, the buyer of a trade, the
 * output an in_cond spends, an order's fill read from its chain, the amount text rule, the
 * fee options, natural times, the slippage limit, execution amounts and the three book-walk
 * steps.
 *
 * Arithmetic truncates; a zero rate or divisor gives no fill instead of a division.
 */
#include "chain/node/dex/zyr_dex_srv.h"

#include "chain/node/base/zyr_chain_node_internal.h"
#include "chain/node/ledger/zyr_ledger_cond_spend.h"
#include "chain/node/base/zyr_coin_math.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_time.h"
#include "sdk/io/zyr_cli_server.h"

#include <cctype>
#include <cstdlib>
#include <ctime>

// Supplies the arithmetic and ledger look-ups that DEX trading rests on. Amounts and rates are
// 256-bit integers scaled by 10^18, so products and quotients go through the coin helpers at the
// top. The ledger part leads from a transaction to its payouts, its buyer or the output it spends,
// and follows an order from its root through later spends. The book-walk steps handle one order
// per call and carry the remainder and totals in their pointer arguments. The last part describes
// DEX orders to the node's generic order check, to which the verificator delegates.
#define LOG_TAG "zyr_chain_net_srv_dex"

namespace zyr_dex {

namespace {

constexpr uint64_t c_coin = 1000000000000000000ULL;

uint256_t s_u(uint128_t a_lo) { return uint256_t{0, a_lo}; }

// The low half has wrapped exactly when the sum is smaller than an addend, and that is the carry.
// The whole sum wraps at 2^256 without notice; s_dex_seller_paid detects this by comparing
// afterwards.
uint256_t s_add(uint256_t a, uint256_t b)
{
    uint256_t r;
    r.lo = a.lo + b.lo;
    r.hi = a.hi + b.hi + (r.lo < a.lo);
    return r;
}

// Computes a x b / 10^18, so 2.0 times 1.5 gives 3.0. The overflow flag is dropped here; code that
// must notice an overflow calls the macro itself.
uint256_t s_mul_coin(uint256_t a, uint256_t b)
{
    uint256_t r = uint256_0;
    _MULT_256_COIN(a, b, &r);
    return r;
}

// a * n; true when the product does not fit.
bool s_mul_small(uint256_t a, uint64_t n, uint256_t *out)
{
    // The macro divides by 10^18, so n is first scaled up by the same factor to cancel that. The
    // scaling fits 128 bits for any n, since 2^64 x 10^18 is below 2^124.
    return _MULT_256_COIN(a, uint256_t{0, (uint128_t)n * c_coin}, out) != 0;
}

// Computes a x 10^18 / b. A result of 0 does not tell a zero divisor from a quotient too small to
// represent.
uint256_t s_div_coin(uint256_t a, uint256_t b)
{
    uint256_t r = uint256_0;
    if (!IS_ZERO_256(b))
        DIV_256_COIN(a, b, &r);
    return r;
}

} // namespace

namespace {

// Calls a_fn(value) for every plain output of the transaction to the address in the ticker
// (the old form pays the native ticker); stops when a_fn returns false. Nothing is called
// when the address signed the transaction first: a seller never pays itself.
template <class F>
void s_for_each_payout(const zyr_chain_datum_tx_t *a_tx, const zyr_chain_net_t *a_net, const char *a_ticker,
                       const zyr_chain_addr_t *a_seller_addr, F a_fn)
{
    zyr_chain_addr_t l_buyer = s_dex_extract_buyer_addr(a_tx, a_net->id);
    if (s_addr_equal(&l_buyer, a_seller_addr))
        return;
    s_dex_for_each_item(a_tx, [&](const uint8_t *a_item) {
        const zyr_chain_addr_t *l_addr = nullptr;
        uint256_t l_value = uint256_0;
        // The extra zeroed byte ends the ticker, because the field it is copied from may be filled
        // to its last byte.
        char l_token[ZYR_CHAIN_TICKER_SIZE_MAX + 1] = {};
        switch (*a_item) {
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT:
            l_addr = &((const zyr_chain_tx_out_t *)a_item)->addr;
            l_value = ((const zyr_chain_tx_out_t *)a_item)->value;
            if (a_net->native_ticker)
                snprintf(l_token, sizeof l_token, "%s", a_net->native_ticker);
            break;
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT:
            l_addr = &((const zyr_chain_tx_out_ext_t *)a_item)->addr;
            l_value = ((const zyr_chain_tx_out_ext_t *)a_item)->value;
            memcpy(l_token, ((const zyr_chain_tx_out_ext_t *)a_item)->token, ZYR_CHAIN_TICKER_SIZE_MAX);
            break;
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD:
            l_addr = &((const zyr_chain_tx_out_std_t *)a_item)->addr;
            l_value = ((const zyr_chain_tx_out_std_t *)a_item)->value;
            memcpy(l_token, ((const zyr_chain_tx_out_std_t *)a_item)->token, ZYR_CHAIN_TICKER_SIZE_MAX);
            break;
        default:
            break;
        }
        // True means go on to the next item. The callback is reached only when ticker and address
        // both match, so nothing but its own false can end the walk from here.
        return !(l_addr && !strcmp(l_token, a_ticker) && s_addr_equal(l_addr, a_seller_addr) && !a_fn(l_value));
    });
}

} // namespace

bool s_dex_verify_payout(const zyr_chain_datum_tx_t *a_tx, const zyr_chain_net_t *a_net, const char *a_buy_token,
                         const zyr_chain_addr_t *a_seller_addr)
{
    if (ZYR_DEX_ARGS_FAILED(!a_tx, !a_net, !a_buy_token || !*a_buy_token, !a_seller_addr))
        return false;
    bool l_found = false;
    // Sets the flag and returns false in one expression, which ends the walk at the first match.
    // The value is not looked at, so a payout of zero counts too.
    s_for_each_payout(a_tx, a_net, a_buy_token, a_seller_addr, [&](uint256_t) { return !(l_found = true); });
    return l_found;
}

uint256_t s_dex_seller_paid(const zyr_chain_datum_tx_t *a_tx, const zyr_chain_net_t *a_net, const char *a_ticker,
                            const zyr_chain_addr_t *a_seller)
{
    uint256_t l_sum = uint256_0;
    if (ZYR_DEX_ARGS_FAILED(!a_tx, !a_net, !a_ticker || !*a_ticker, !a_seller))
        return l_sum;
    s_for_each_payout(a_tx, a_net, a_ticker, a_seller, [&](uint256_t a_value) {
        // A sum past 2^256 stops at the maximum: more than any execution can ask.
        uint256_t l_next = s_add(l_sum, a_value);
        // A wrapped sum is smaller than the old one. Once at the maximum the sum stays there:
        // adding 5 wraps to 4, which is less, and the clamp applies again.
        l_sum = compare256(l_next, l_sum) < 0 ? uint256_t{~(uint128_t)0, ~(uint128_t)0} : l_next;
        return true;
    });
    return l_sum;
}

// Returns how much of a_exec the payment covers and leaves the unused part in a_paid. With exec 10
// and rate 2 on side 0 the price is 20: a payment of 25 covers all 10 and leaves 5, while 15
// covers 7.5 and leaves nothing. On side 1 the price is exec / rate, so the same 10 costs 5.
uint256_t s_dex_exec_covered(uint256_t a_exec, uint256_t a_rate, int a_side, uint256_t *a_paid)
{
    if (IS_ZERO_256(a_rate) || IS_ZERO_256(a_paid))
        return uint256_0;
    // The price of the whole execution, reckoned as the trade composer reckons the payout.
    uint256_t l_price = a_side ? s_div_coin(a_exec, a_rate) : uint256_0;
    // Side 1 never reaches the multiplication, so its quotient in l_price stays as it is. A price
    // that overflows counts as dearer than any payment and leads to the partial branch.
    bool l_overflow = !a_side && _MULT_256_COIN(a_exec, a_rate, &l_price) != 0;
    if (!l_overflow && compare256(*a_paid, l_price) >= 0) {
        *a_paid = s_sub(*a_paid, l_price);
        return a_exec;
    }
    uint256_t l_covered = a_side ? s_mul_coin(*a_paid, a_rate) : s_div_coin(*a_paid, a_rate);
    if (compare256(l_covered, a_exec) > 0)
        l_covered = a_exec;
    *a_paid = uint256_0;
    return l_covered;
}

// Whoever made the first signature counts as the buyer, whatever signatures follow. Without a
// usable one the address is all zero, so callers that care must test for that.
zyr_chain_addr_t s_dex_extract_buyer_addr(const zyr_chain_datum_tx_t *a_tx, uint64_t a_net_id)
{
    zyr_chain_addr_t l_addr;
    memset(&l_addr, 0, sizeof l_addr);
    const zyr_sign_t *l_sig = a_tx ? zyr_chain_datum_tx_get_sign(a_tx, 0) : nullptr;
    if (ZYR_DEX_ARGS_FAILED(!l_sig))
        return l_addr;
    // A non-zero return is a failure; wiping again makes sure that no partly filled address gets
    // out.
    if (zyr_chain_addr_fill_from_sign(&l_addr, l_sig, a_net_id))
        memset(&l_addr, 0, sizeof l_addr);
    return l_addr;
}

// Succeeds only if the input names exactly the index at which the previous transaction has its DEX
// output. a_prev_tx may be null and is written only on success.
const zyr_chain_tx_out_cond_t *s_dex_get_prev_out_from_in_cond(zyr_ledger_t *a_ledger,
                                                               const zyr_chain_tx_in_cond_t *a_in,
                                                               const zyr_chain_datum_tx_t **a_prev_tx)
{
    if (ZYR_DEX_ARGS_FAILED(!a_ledger, !a_in))
        return nullptr;
    const zyr_chain_datum_tx_t *l_prev = zyr_ledger_tx_find_datum_by_hash(a_ledger, &a_in->prev_hash, nullptr, false);
    if (!l_prev)
        return nullptr;
    int l_idx = 0;
    const zyr_chain_tx_out_cond_t *l_out =
        zyr_chain_datum_tx_out_cond_get(l_prev, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, &l_idx);
    // The sign is tested before the cast, which would turn -1 into 4294967295.
    if (!l_out || l_idx < 0 || (uint32_t)l_idx != a_in->prev_idx)
        return nullptr;
    if (a_prev_tx)
        *a_prev_tx = l_prev;
    return l_out;
}

// Accepts any transaction of the order, goes back to its root and follows the spends forward. An
// order of 100 traded down to 60 and then 25 is 75% filled. If it is then updated to 40 and traded
// down to 30, the count starts afresh: 25%, with a_initial 40 and a_origin still 100. When a
// look-up before the walk fails, the outputs stay zero.
void s_dex_calc_order_fill_pct_ledger(zyr_chain_net_t *a_net, const zyr_hash_fast_t *a_hash, uint8_t *a_pct,
                                      uint256_t *a_initial, uint256_t *a_origin)
{
    if (ZYR_DEX_ARGS_FAILED(!a_net, !a_hash || zyr_hash_fast_is_blank(a_hash), !a_pct, !a_initial, !a_origin))
        return;
    *a_pct = 0;
    *a_initial = *a_origin = uint256_0;
    zyr_ledger_t *l_ledger = a_net->ledger;
    const zyr_chain_datum_tx_t *l_tx = zyr_ledger_tx_find_datum_by_hash(l_ledger, a_hash, nullptr, false);
    if (!l_tx)
        return;
    const zyr_chain_tx_out_cond_t *l_own =
        zyr_chain_datum_tx_out_cond_get(l_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, nullptr);
    if (!l_own)
        return;
    zyr_hash_fast_t l_root = l_own->subtype_body.srv_dex.order_root_hash;
    // A blank root field means that this transaction opened the order, so its own hash is the
    // root.
    if (zyr_hash_fast_is_blank(&l_root))
        l_root = *a_hash;
    const zyr_chain_datum_tx_t *l_root_tx = l_tx;
    if (memcmp(&l_root, a_hash, sizeof l_root)) {
        l_root_tx = zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_root, nullptr, false);
        if (!l_root_tx)
            return;
    }
    int l_idx = 0;
    const zyr_chain_tx_out_cond_t *l_out =
        zyr_chain_datum_tx_out_cond_get(l_root_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, &l_idx);
    if (!l_out)
        return;
    const zyr_hash_fast_t &l_named = l_out->subtype_body.srv_dex.order_root_hash;
    // The transaction taken as root must open an order, with a blank root field or one naming
    // itself. Otherwise the walk would start in the middle of another chain.
    if (!zyr_hash_fast_is_blank(&l_named) && memcmp(&l_named, &l_root, sizeof l_root))
        return;
    uint256_t l_initial = l_out->value, l_root_value = l_out->value, l_current = l_out->value;
    zyr_hash_fast_t l_cur_hash = l_root;
    // Bounded by the ledger's size: every step moves to a transaction that spends the last.
    for (;;) {
        zyr_hash_fast_t l_spender = {};
        // An output nobody has spent is the order's live end, and l_current already holds what
        // remains in it.
        if (!zyr_ledger_tx_hash_is_used_out_item(l_ledger, &l_cur_hash, l_idx, &l_spender))
            break;
        if (zyr_hash_fast_is_blank(&l_spender))
            break;
        const zyr_chain_datum_tx_t *l_next = zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_spender, nullptr, false);
        if (!l_next)
            break;
        int l_next_idx = 0;
        const zyr_chain_tx_out_cond_t *l_next_out =
            zyr_chain_datum_tx_out_cond_get(l_next, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, &l_next_idx);
        const zyr_hash_fast_t *l_next_root = l_next_out ? &l_next_out->subtype_body.srv_dex.order_root_hash : nullptr;
        // The spender has no further output of this order, so the order ends here. A payment to
        // the seller marks a trade; without one it is a cancellation, and l_current keeps the
        // unfilled rest.
        if (!l_next_out || zyr_hash_fast_is_blank(l_next_root) || memcmp(l_next_root, &l_root, sizeof l_root)) {
            const zyr_chain_tx_out_cond_srv_dex_t &d = l_out->subtype_body.srv_dex;
            char l_buy[sizeof d.buy_token + 1] = {};
            memcpy(l_buy, d.buy_token, sizeof d.buy_token);
            // A closing trade fills the order by what it pays the seller, not more.
            int l_side = 0;
            zyr_dex_pair_key_t l_key;
            const char *l_sell = zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, &l_root);
            // The token sold is read from the root transaction. Together with the bought token it
            // gives the side, which decides whether the price is a product or a quotient.
            if (l_sell && *l_sell && s_dex_pair_normalize(l_sell, d.sell_net_id, l_buy, d.buy_net_id, &l_key, &l_side) &&
                s_dex_verify_payout(l_next, a_net, l_buy, &d.seller_addr)) {
                uint256_t l_paid = s_dex_seller_paid(l_next, a_net, l_buy, &d.seller_addr);
                l_current = s_sub(l_current, s_dex_exec_covered(l_current, d.rate, l_side, &l_paid));
            }
            break;
        }
        // An update puts a new amount in force and the percentage is counted from it, while
        // l_root_value keeps the first amount.
        if (l_next_out->subtype_body.srv_dex.tx_type == ZYR_DEX_TX_TYPE_UPDATE)
            l_initial = l_next_out->value;
        l_out = l_next_out;
        l_idx = l_next_idx;
        l_cur_hash = l_spender;
        l_current = l_out->value;
    }
    if (IS_ZERO_256(l_initial))
        l_initial = l_current;
    uint8_t l_pct = 0;
    if (!IS_ZERO_256(l_initial) && compare256(l_current, l_initial) < 0) {
        uint256_t l_q = uint256_0, l_prod = uint256_0;
        // Multiplying before dividing keeps the fraction. The quotient is cut down, so an order
        // with 999 of 1000 filled shows 99 and not 100.
        s_mul_small(s_sub(l_initial, l_current), 100, &l_prod);
        divmod_impl_256(l_prod, l_initial, &l_q, nullptr);
        l_pct = l_q.hi || l_q.lo > 100 ? 100 : (uint8_t)l_q.lo;
    }
    *a_pct = l_pct;
    *a_initial = l_initial;
    *a_origin = l_root_value;
}

// A point without a plus sign selects the decimal scanner; all other text, including forms such as
// 1.5e+3, goes to the second one. Null and empty text give 0, which the fee options below treat as
// invalid.
uint256_t s_dex_parse_amount(const char *a_text)
{
    if (!a_text || !*a_text)
        return uint256_0;
    if (strchr(a_text, '.') && !strchr(a_text, '+'))
        return zyr_uint256_scan_decimal(a_text);
    return zyr_uint256_scan_uninteger(a_text);
}

// Returns 1 with the byte set, 0 when neither option is present and the byte is left alone, or -1
// with a_error set. The options exclude each other because one byte holds either kind of fee, told
// apart by its top bit.
int s_parse_fee_config_cli(int a_argc, char **a_argv, uint8_t *a_fee_config, const char **a_error, uint64_t a_net_id)
{
    const char *l_pct = nullptr, *l_native = nullptr;
    zyr_cli_server_cmd_find_option_val(a_argv, 3, a_argc, "-fee_pct", &l_pct);
    zyr_cli_server_cmd_find_option_val(a_argv, 3, a_argc, "-fee_native", &l_native);
    if (l_pct && l_native) {
        *a_error = "cannot use both -fee_pct and -fee_native";
        return -1;
    }
    if (l_pct) {
        uint256_t l_value = s_dex_parse_amount(l_pct);
        if (IS_ZERO_256(l_value)) {
            *a_error = "invalid -fee_pct value; expected decimal like '2.0' for 2%";
            return -1;
        }
        uint64_t l_m;
        {
            std::shared_lock l_lock(s_dex_cache_rwlock);
            // The divisor counts steps in 100%, so a hundredth of it is the steps in one percent.
            // It is shared state, hence the lock, held for this read only.
            l_m = s_dex_net_pct_divisor(a_net_id) / 100;
        }
        if (!l_m)
            l_m = 10;
        uint256_t l_steps = uint256_0;
        // With a divisor of 1000 one step is 0.1%, so 2.0 gives 20 steps and the byte 0x94. A
        // value between two steps is cut down: 2.05 gives 20 as well.
        divmod_impl_256(l_value, s_u(c_coin / l_m), &l_steps, nullptr);
        if (IS_ZERO_256(l_steps)) {
            *a_error = "-fee_pct is below minimum step for current divisor";
            return -1;
        }
        // The percent flag leaves seven bits for the count, so with a divisor of 1000 the highest
        // fee is 12.7%.
        if (l_steps.hi || l_steps.lo > 127) {
            *a_error = "-fee_pct out of range for current divisor (max 127 steps)";
            return -1;
        }
        *a_fee_config = (uint8_t)(0x80 | (uint8_t)l_steps.lo);
        return 1;
    }
    if (l_native) {
        uint256_t l_value = s_dex_parse_amount(l_native);
        if (IS_ZERO_256(l_value)) {
            *a_error = "invalid -fee_native value; expected decimal like '1.0' for 100% of global fee";
            return -1;
        }
        uint256_t l_units = uint256_0;
        // One unit is a hundredth: 1.0 gives 100, and 1.27 gives 127, the largest count that
        // leaves the percent flag clear.
        divmod_impl_256(l_value, s_u(c_coin / 100), &l_units, nullptr);
        if (l_units.hi || l_units.lo >= 128) {
            *a_error = "-fee_native must be [0 .. 1.27] (step 0.01, 0 = use global fallback)";
            return -1;
        }
        *a_fee_config = (uint8_t)l_units.lo;
        return 1;
    }
    return 0;
}

void s_dex_get_srv_fee_val(uint256_t *a_out, uint8_t a_fee_config, uint64_t a_net_id)
{
    if (!a_out)
        return;
    *a_out = uint256_0;
    // A percent fee depends on the trade's input and has no fixed native amount, so the answer is
    // 0. The caller has to handle the percent itself.
    if (a_fee_config & 0x80)
        return;
    s_dex_fee_config_to_val(a_out, a_fee_config, a_net_id);
}

// Takes the word now, plain seconds or an RFC 822 date. Text it cannot use, and a plain zero,
// leave a_time untouched, so a default stored there beforehand survives.
void s_parse_natural_time(const char *a_text, uint64_t *a_time)
{
    if (!a_text || !a_time || !*a_text)
        return;
    if (!strcmp(a_text, "now")) {
        *a_time = (uint64_t)zyr_clock_wall_s();
        return;
    }
    if (*a_text == '-')
        return;
    if (isdigit((unsigned char)*a_text)) {
        char *l_end = nullptr;
        // strtoull sets errno on overflow but does not clear it on success, so an old error would
        // make a good number look bad.
        errno = 0;
        unsigned long long l_value = strtoull(a_text, &l_end, 10);
        // Digits followed by other text, as in a date that begins with its day, are not a count of
        // seconds and go on to the date parser.
        if (!*l_end && !errno) {
            if (l_value)
                *a_time = l_value;
            return;
        }
    }
    zyr_time_t l_time = zyr_time_from_str_rfc822(a_text);
    if (l_time > 0)
        *a_time = (uint64_t)l_time;
}

// Compares the average price of a book walk with the best rate, in percent scaled by 10^18. Buying
// at an average of 1.05 against a best of 1.00 slips 5%, which exceeds a limit of 3. A sale
// divides the other way: best 1.00 against average 0.80 is 1.25, so 25% and not 20%. A zero limit,
// base total or best rate switches the check off.
bool s_slippage_exceeds_limit(uint256_t a_total_base, uint256_t a_total_quote, uint256_t a_best_rate,
                              uint256_t a_max_pct, bool a_is_buy)
{
    if (IS_ZERO_256(a_total_base) || IS_ZERO_256(a_best_rate) || IS_ZERO_256(a_max_pct))
        return false;
    uint256_t l_avg = s_div_coin(a_total_quote, a_total_base);
    // A sale that received nothing has no price to compare: not a slippage.
    if (IS_ZERO_256(l_avg))
        return false;
    uint256_t l_ratio = a_is_buy ? s_div_coin(l_avg, a_best_rate) : s_div_coin(a_best_rate, l_avg);
    // A price better than the best rate is no slippage, and leaving here keeps the subtraction
    // below from wrapping.
    if (compare256(l_ratio, s_u(c_coin)) < 0)
        return false;
    uint256_t l_slip = uint256_0;
    // A slippage too large to represent is over any limit.
    if (s_mul_small(s_sub(l_ratio, s_u(c_coin)), 100, &l_slip))
        return true;
    return compare256(l_slip, a_max_pct) > 0;
}

// An order that sells the base has its execution in base, a swapped one in quote. Exec 10 at rate
// 2 gives base 10 and quote 20, or base 5 and quote 10 when swapped.
void s_exec_to_canon_base_quote(uint256_t *a_base, uint256_t *a_quote, uint256_t a_exec, uint256_t a_rate,
                                bool a_swapped)
{
    *a_base = *a_quote = uint256_0;
    if (IS_ZERO_256(a_rate))
        return;
    if (!a_swapped) {
        *a_base = a_exec;
        *a_quote = s_mul_coin(a_exec, a_rate);
    } else {
        *a_quote = a_exec;
        *a_base = s_div_coin(a_exec, a_rate);
    }
}

// Buys a wanted amount of base. Wanting 15 from orders of 10 at rate 2 and 10 at rate 3, the first
// call takes 10 for 20 and the second 5 for 15: base 15, quote 35, two orders, nothing remaining.
void s_consume_buy_base(uint256_t *a_remaining, uint256_t a_rate, uint256_t a_order_base, uint256_t *a_total_base,
                        uint256_t *a_total_quote, uint32_t *a_count)
{
    if (compare256(*a_remaining, a_order_base) >= 0) {
        *a_total_base = s_add(*a_total_base, a_order_base);
        *a_total_quote = s_add(*a_total_quote, s_mul_coin(a_order_base, a_rate));
        *a_remaining = s_sub(*a_remaining, a_order_base);
        (*a_count)++;
        return;
    }
    *a_total_base = s_add(*a_total_base, *a_remaining);
    *a_total_quote = s_add(*a_total_quote, s_mul_coin(*a_remaining, a_rate));
    // An order from which nothing was taken is not counted.
    if (!IS_ZERO_256(*a_remaining))
        (*a_count)++;
    *a_remaining = uint256_0;
}

// Spends a budget of quote. With 30 to spend, an order of 10 base at rate 2 costs 20 and is taken
// whole; the next, 10 at rate 2.5, would cost 25, so the last 10 buys 4. The totals are 14 base
// for 30 quote.
void s_consume_buy_quote(uint256_t *a_remaining, uint256_t a_rate, uint256_t a_order_base, uint256_t *a_total_base,
                         uint256_t *a_total_quote, uint32_t *a_count)
{
    if (IS_ZERO_256(a_rate))
        return;
    uint256_t l_cost = s_mul_coin(a_order_base, a_rate);
    if (compare256(*a_remaining, l_cost) >= 0) {
        *a_total_base = s_add(*a_total_base, a_order_base);
        *a_total_quote = s_add(*a_total_quote, l_cost);
        *a_remaining = s_sub(*a_remaining, l_cost);
        (*a_count)++;
        return;
    }
    *a_total_base = s_add(*a_total_base, s_div_coin(*a_remaining, a_rate));
    *a_total_quote = s_add(*a_total_quote, *a_remaining);
    if (!IS_ZERO_256(*a_remaining))
        (*a_count)++;
    *a_remaining = uint256_0;
}

// Sells base into orders that offer quote, so each order's size is first converted to base. An
// order of 30 quote at rate 2 takes up to 15 base; with 10 left to sell it takes 10 and pays 20.
void s_consume_sell_pair_base(uint256_t *a_remaining, uint256_t a_rate, uint256_t a_order_quote,
                              uint256_t *a_total_base, uint256_t *a_total_quote, uint32_t *a_count)
{
    if (IS_ZERO_256(a_rate))
        return;
    uint256_t l_order_base = s_div_coin(a_order_quote, a_rate);
    if (compare256(*a_remaining, l_order_base) >= 0) {
        *a_total_base = s_add(*a_total_base, l_order_base);
        *a_total_quote = s_add(*a_total_quote, a_order_quote);
        *a_remaining = s_sub(*a_remaining, l_order_base);
        (*a_count)++;
        return;
    }
    *a_total_base = s_add(*a_total_base, *a_remaining);
    *a_total_quote = s_add(*a_total_quote, s_mul_coin(*a_remaining, a_rate));
    if (!IS_ZERO_256(*a_remaining))
        (*a_count)++;
    *a_remaining = uint256_0;
}

} // namespace zyr_dex

namespace {

// The first field tells whether the order has a rate at all. The seller's address is a pointer
// into a_cond, so the terms must not outlive it. strnlen allows for a ticker that fills its field
// without a terminator.
zyr_node::order_terms s_dex_terms(const zyr_chain_tx_out_cond_t *a_cond)
{
    const auto &d = a_cond->subtype_body.srv_dex;
    return {d.rate.hi || d.rate.lo, std::string(d.buy_token, strnlen(d.buy_token, sizeof d.buy_token)),
            &d.seller_addr, d.rate, d.sell_net_id, d.buy_net_id};
}

// The price at the order's rate, reckoned as the trade composer reckons the payout: an ask
// (the order sells the pair's base) costs exec x rate, a bid exec / rate. Without the sell
// token the side is unknown and the dearer of the two is asked.
bool s_dex_price(const zyr_node::order_terms &a_terms, const char *a_sell, uint256_t a_exec, uint256_t *a_price)
{
    zyr_dex_pair_key_t l_key;
    int l_side = 0;
    const bool l_known = a_sell && zyr_dex::s_dex_pair_normalize(a_sell, a_terms.sell_net, a_terms.buy_token.c_str(),
                                                                 a_terms.buy_net, &l_key, &l_side);
    const uint256_t l_bid = zyr_dex::s_div_coin(a_exec, a_terms.rate);
    if (l_known && l_side) {
        *a_price = l_bid;
        return true;
    }
    // Without a price that fits 256 bits the function gives false, and a known bid has already
    // returned, as it needs no product.
    if (!zyr_dex_coin_mul_fits(a_exec, a_terms.rate, a_price))
        return false;
    // At rate 0.5 an execution of 10 costs 5 as an ask and 20 as a bid, so with the side unknown
    // 20 is asked.
    if (!l_known && compare256(l_bid, *a_price) > 0)
        *a_price = l_bid;
    return true;
}

// Static storage matters here: zyr_chain_net_srv_dex_orders_join hands out this object's address.
const zyr_node::order_kind c_dex_orders = {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, s_dex_terms, s_dex_price, "DEX"};

}  // namespace

// Contributes only the DEX order description; the verdict is that of the generic order check. The
// checking and the applying run are treated alike.
extern "C" int zyr_chain_net_srv_dex_verificator(zyr_ledger_t *a_ledger, zyr_chain_tx_out_cond_t *a_cond,
                                                 zyr_chain_datum_tx_t *a_tx, bool a_owner, bool a_for_apply)
{
    (void)a_for_apply;
    return zyr_node::order_check(a_ledger, a_tx, a_cond, a_owner, c_dex_orders);
}

extern "C" bool zyr_chain_net_srv_dex_orders_join(void)
{
    return zyr_node::order_kind_add(&c_dex_orders);
}
