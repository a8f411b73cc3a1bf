/*
 * The building blocks every DEX transaction is assembled from: inputs of one token, the
 * validator and network fees, the sellers' payouts, the payer's change and the dust threshold.
 * They append through the chain SDK's item builders and never roll back: on a failure the
 * caller discards the whole transaction.
 */
#include "chain/node/dex/zyr_dex_pvt.h"

#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/ledger/zyr_ledger_unspent.h"
#include "chain/node/wallet_cache/zyr_chain_wallet_cache.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_strfuncs.h"

#include <cstring>
#include <string>
#include <vector>

// Turns amounts and matches into transaction items, with a coin selector feeding the input side
// and separate appenders writing the output side. The selector finds unspent outputs worth at
// least the requested amount, and the input builders append them and report the full sum taken,
// which may exceed the request. That sum is what the change builder compares with the amount
// needed, so inputs have to be collected before change can be worked out. The int builders return
// 0 on success and a negative step code otherwise; the dust calculation touches no transaction and
// uses zero for "no threshold".
#define LOG_TAG "zyr_chain_net_srv_dex"

namespace zyr_dex {

namespace {

// The low 256 bits of a x m.
uint256_t s_mul_small(uint256_t a, uint64_t m)
{
    // Splits the number into 64-bit limbs, lowest first, so that each limb product fits in 128
    // bits.
    const uint64_t l_in[4] = {(uint64_t)a.lo, (uint64_t)(a.lo >> 64), (uint64_t)a.hi, (uint64_t)(a.hi >> 64)};
    uint64_t l_out[4];
    uint128_t l_carry = 0;
    for (int i = 0; i < 4; i++) {
        // Cannot overflow: the largest product plus the largest carry is (2^64-1) x 2^64, below
        // 2^128. For example, limb 2^64-1 times 2 leaves 2^64-2 and carries 1 into the next limb.
        uint128_t l_part = (uint128_t)l_in[i] * m + l_carry;
        l_out[i] = (uint64_t)l_part;
        l_carry = l_part >> 64;
    }
    return {((uint128_t)l_out[3] << 64) | l_out[2], ((uint128_t)l_out[1] << 64) | l_out[0]};
}

} // namespace

// Asks the wallet cache first and turns to the ledger only on -101; after another code the list is
// returned as the cache left it. The list may be null and a_found may be below a_amount, so
// callers must test both. The caller owns the list and frees it together with its elements.
zyr_list_t *s_dex_find_outs(zyr_chain_net_t *a_net, const char *a_ticker, const zyr_chain_addr_t *a_addr,
                            uint256_t a_amount, uint256_t *a_found)
{
    zyr_list_t *l_outs = nullptr;
    *a_found = uint256_0;
    int l_rc = zyr_chain_wallet_cache_tx_find_outs_with_val_mempool_check(a_net->id, a_ticker, a_addr, &l_outs,
                                                                          a_amount, a_found, true, false);
    if (l_rc == -101) {
        *a_found = uint256_0;
        l_outs = zyr_ledger_get_list_tx_outs_unspent_by_addr(a_net->ledger, a_ticker, a_addr, &a_amount, a_found,
                                                             false, 0, true, false);
    }
    return l_outs;
}

// Collects native coins only. Unlike s_dex_collect_utxo_for_ticker it checks no arguments, logs
// nothing and needs a non-null a_collected, which is written only on success.
int s_dex_add_fee_inputs(zyr_chain_net_t *a_net, const zyr_chain_addr_t *a_addr, uint256_t a_amount,
                         zyr_chain_datum_tx_t **a_tx, uint256_t *a_collected)
{
    uint256_t l_found = uint256_0;
    zyr_list_t *l_outs = s_dex_find_outs(a_net, a_net->native_ticker, a_addr, a_amount, &l_found);
    if (!l_outs || compare256(l_found, a_amount) < 0) {
        zyr_list_free_full(l_outs, free);
        return -1;
    }
    uint256_t l_added = zyr_chain_datum_tx_add_in_item_list(a_tx, l_outs);
    zyr_list_free_full(l_outs, free);
    // The builder returns the value it really appended; a difference from the sum found means the
    // inputs don't match the amount that change would be computed from.
    if (compare256(l_added, l_found))
        return -2;
    *a_collected = l_found;
    return 0;
}

// Returns -1 for bad arguments or a zero amount, -3 when funds are short and -4 when the inputs
// were not all appended. a_collected may be null.
int s_dex_collect_utxo_for_ticker(zyr_chain_net_t *a_net, const char *a_ticker, const zyr_chain_addr_t *a_addr,
                                  uint256_t a_amount, zyr_chain_datum_tx_t **a_tx, uint256_t *a_collected)
{
    if (ZYR_DEX_ARGS_FAILED(!a_net, !a_ticker, !a_addr || zyr_chain_addr_is_blank(a_addr), !a_tx || !*a_tx,
                            IS_ZERO_256(a_amount)))
        return -1;
    uint256_t l_total = uint256_0;
    zyr_list_t *l_outs = s_dex_find_outs(a_net, a_ticker, a_addr, a_amount, &l_total);
    std::string l_need = s_coins(a_amount);
    if (!l_outs) {
        if (IS_ZERO_256(l_total))
            log_it(ZYR_LOG_WARNING, "Insufficient %s: need %s, no UTXOs found", a_ticker, l_need.c_str());
        else
            log_it(ZYR_LOG_WARNING, "Insufficient %s: need %s, have %s", a_ticker, l_need.c_str(),
                   s_coins(l_total));
        return -3;
    }
    if (compare256(l_total, a_amount) < 0) {
        zyr_list_free_full(l_outs, free);
        log_it(ZYR_LOG_WARNING, "Insufficient %s: need %s, have %s", a_ticker, l_need.c_str(),
               s_coins(l_total));
        return -3;
    }
    uint256_t l_added = zyr_chain_datum_tx_add_in_item_list(a_tx, l_outs);
    zyr_list_free_full(l_outs, free);
    if (compare256(l_added, l_total)) {
        log_it(ZYR_LOG_ERROR, "Failed to add %s inputs to TX", a_ticker);
        return -4;
    }
    if (a_collected)
        *a_collected = l_total;
    return 0;
}

int s_dex_add_fees_to_tx(zyr_chain_datum_tx_t **a_tx, uint256_t a_fee, uint256_t a_network_fee,
                         const zyr_chain_addr_t *a_network_addr, const char *a_native_ticker)
{
    if (ZYR_DEX_ARGS_FAILED(!a_tx || !*a_tx))
        return -1;
    if (!IS_ZERO_256(a_fee) && zyr_chain_datum_tx_add_fee_item(a_tx, a_fee) != 1) {
        log_it(ZYR_LOG_ERROR, "Failed to add validator fee item");
        return -2;
    }
    // A zero network fee ends here, before the address and ticker are checked, so both may be null
    // in that case.
    if (IS_ZERO_256(a_network_fee))
        return 0;
    if (ZYR_DEX_ARGS_FAILED(!a_network_addr, !a_native_ticker))
        return -3;
    if (zyr_chain_datum_tx_add_out_std_item(a_tx, a_network_addr, a_network_fee, a_native_ticker, 0) != 1) {
        log_it(ZYR_LOG_ERROR, "Failed to add network fee OUT");
        return -4;
    }
    return 0;
}

// Writes one output per distinct address, in order of first appearance. Matches paying A 5, B 3
// and A 2, with an extra 1 for B, give two outputs: A 7 and B 4.
int s_dex_add_seller_payouts(zyr_chain_datum_tx_t **a_tx, const zyr_dex_match_t *a_matches,
                             const zyr_chain_addr_t *a_extra_addr, uint256_t a_extra_value, const char *a_token,
                             bool a_apply_rate)
{
    if (ZYR_DEX_ARGS_FAILED(!a_tx || !*a_tx, !a_matches, !a_token))
        return -1;
    struct payout {
        zyr_chain_addr_t addr;
        uint256_t value;
    };
    // The extra payout counts only with both an address and a non-zero value; otherwise it is
    // silently left out.
    bool l_extra = a_extra_addr && !IS_ZERO_256(a_extra_value);
    std::vector<payout> l_payouts;
    try {
        size_t l_count = l_extra ? 1 : 0;
        for (const zyr_dex_match_t *m = a_matches; m; m = m->next)
            l_count++;
        // One slot per match, plus one for the extra, is the upper bound reached when no address
        // repeats. A new source of payouts must be counted here too.
        l_payouts.reserve(l_count);
    } catch (const std::bad_alloc &) {
        log_it(ZYR_LOG_ERROR, "Failed to allocate aggregated payouts");
        return -2;
    }
    // Room for every entry is reserved above, so adding never allocates.
    bool l_overflow = false;
    auto l_add = [&l_payouts, &l_overflow](const zyr_chain_addr_t &a_addr, uint256_t a_value) {
        for (payout &p : l_payouts)
            if (s_addr_equal(&p.addr, &a_addr)) {
                // A sum past 256 bits cannot be paid: the transaction is refused below.
                l_overflow |= zyr_uint256_add_checked(p.value, a_value, &p.value) != 0;
                return;
            }
        l_payouts.push_back({a_addr, a_value});
    };
    for (const zyr_dex_match_t *m = a_matches; m; m = m->next) {
        uint256_t l_payout = m->exec_sell;
        // With the rate applied, 2 coins executed at rate 1.5 pay 3; without it, exec_sell is paid
        // as it stands.
        if (a_apply_rate && !zyr_dex_coin_mul_fits(m->exec_sell, m->rate, &l_payout))
            l_overflow = true; // a payout past 256 bits cannot be paid: refused below
        if (s_debug_more && zyr_log_level_get() <= ZYR_LOG_DEBUG) {
            // Two of the amounts are copied into strings before s_coins runs again, so the log
            // line doesn't depend on its earlier results staying intact.
            std::string l_payout_text = s_coins(l_payout), l_exec_text = s_coins(m->exec_sell);
            log_it(ZYR_LOG_DEBUG, "%s(); Payout for order %s: %s %s, exec sell: %s, rate %s %sapplied", __func__,
                   s_order_hashes_str(&m->root, &m->tail).s, l_payout_text.c_str(), a_token, l_exec_text.c_str(),
                   s_coins(m->rate), a_apply_rate ? "" : "not ");
        }
        l_add(m->seller_addr, l_payout);
    }
    if (l_extra)
        l_add(*a_extra_addr, a_extra_value);
    // The overflow flag is tested before the first append, so an overflow adds no output at all,
    // whereas a builder failure can leave earlier payouts in the transaction.
    for (const payout &p : l_payouts)
        if (l_overflow || zyr_chain_datum_tx_add_out_std_item(a_tx, &p.addr, p.value, a_token, 0) != 1) {
            log_it(ZYR_LOG_ERROR, "%s(); Failed to add aggregated seller payout OUT", __func__);
            return -3;
        }
    return 0;
}

int s_dex_add_cashback(zyr_chain_datum_tx_t **a_tx, uint256_t a_collected, uint256_t a_needed,
                       const zyr_chain_addr_t *a_addr, const char *a_ticker)
{
    if (ZYR_DEX_ARGS_FAILED(!a_tx || !*a_tx, !a_addr || zyr_chain_addr_is_blank(a_addr), !a_ticker))
        return -1;
    // Also keeps the subtraction below from wrapping. Collecting less than needed returns 0 as
    // well, so a shortage must be caught earlier. With 10 collected and 7.5 needed, 2.5 goes back.
    if (compare256(a_collected, a_needed) <= 0)
        return 0;
    if (zyr_chain_datum_tx_add_out_std_item(a_tx, a_addr, s_sub(a_collected, a_needed), a_ticker, 0) != 1) {
        log_it(ZYR_LOG_ERROR, "Failed to add cashback OUT");
        return -2;
    }
    return 0;
}

// Expresses the fixed native amount in the sell token. Returns zero when neither ticker is native,
// or when only the buy ticker is and the rate is zero.
uint256_t s_dex_calc_dust_threshold(const char *a_sell_ticker, const char *a_buy_ticker, const char *a_native_ticker,
                                    uint8_t a_fee_config, uint256_t a_rate, bool a_mult, uint256_t a_fixed_native,
                                    uint16_t a_pct_divisor)
{
    if (ZYR_DEX_ARGS_FAILED(!a_sell_ticker, !a_buy_ticker, !a_native_ticker, IS_ZERO_256(a_fixed_native)))
        return uint256_0;
    uint256_t l_threshold = uint256_0;
    if (!strcmp(a_sell_ticker, a_native_ticker))
        l_threshold = a_fixed_native;
    else if (!strcmp(a_buy_ticker, a_native_ticker) && !IS_ZERO_256(a_rate)) {
        // a_mult tells which way the rate converts: 0.05 native at rate 2 becomes 0.1 when
        // multiplied and 0.025 when divided.
        if (a_mult)
            _MULT_256_COIN(a_fixed_native, a_rate, &l_threshold);
        else
            DIV_256_COIN(a_fixed_native, a_rate, &l_threshold);
    }
    if (IS_ZERO_256(l_threshold))
        return uint256_0;
    uint8_t l_steps = a_fee_config & 0x7F;
    // The divisor must exceed the steps, which keeps the denominator below positive. A divisor of
    // 0 skips the scaling, since the default of 1000 is not filled in here.
    if ((a_fee_config & 0x80) && l_steps && a_pct_divisor > l_steps) {
        uint256_t l_rest = {0, (uint128_t)(a_pct_divisor - l_steps)};
        // Raises the threshold so that it is still covered after the percentage is taken off: 0.95
        // with 50 steps of 1000 becomes 0.95 x 1000 / 950 = 1, and 1 less 5% is 0.95. Multiplying
        // first keeps the precision an early division would lose.
        divmod_impl_256(s_mul_small(l_threshold, a_pct_divisor), l_rest, &l_threshold, nullptr);
    }
    return l_threshold;
}

} // namespace zyr_dex
