/*
 * Trade requirements: what a match table means for one trade (base and quote amounts, the
 * service fee in the native or the spend token, the network fee) and, per ticker, what the
 * taker must bring in inputs. Reads only the network's DEX fee settings (under the shared
 * lock, around each lookup) and the network fee table.
 *
 * The spend token is quote on ask matches (the taker buys base) and base on bid matches.
 */
#include "chain/node/dex/zyr_dex_match.h"

#include "chain/node/base/zyr_coin_math.h"
#include "sdk/core/zyr_log.h"

#include <string>

#define LOG_TAG "zyr_chain_net_srv_dex"

namespace zyr_dex {

namespace {

bool rq_addr_blank(const zyr_chain_addr_t &a)
{
    static const zyr_chain_addr_t s_blank = {};
    return !memcmp(&a, &s_blank, sizeof a);
}

// a x n for a small factor n; false when the product passes 256 bits.
bool rq_mul_small(uint256_t a, uint64_t n, uint256_t *a_out)
{
    const uint64_t l_in[4] = {(uint64_t)a.lo, (uint64_t)(a.lo >> 64), (uint64_t)a.hi, (uint64_t)(a.hi >> 64)};
    uint64_t l_out[4];
    uint128_t l_carry = 0;
    for (int i = 0; i < 4; i++) {
        const uint128_t l_cur = (uint128_t)l_in[i] * n + l_carry;
        l_out[i] = (uint64_t)l_cur;
        l_carry = l_cur >> 64;
    }
    if (l_carry)
        return false;
    a_out->lo = ((uint128_t)l_out[1] << 64) | l_out[0];
    a_out->hi = ((uint128_t)l_out[3] << 64) | l_out[2];
    return true;
}

// *a_total += a_amount; false (logged) when the sum passes 256 bits.
bool rq_add(uint256_t *a_total, uint256_t a_amount, const char *a_what)
{
    if (zyr_dex_sum_fits(*a_total, a_amount, a_total))
        return true;
    log_it(ZYR_LOG_ERROR, "Trade %s does not fit 256 bits, trade refused", a_what);
    return false;
}

bool rq_debug_on() { return s_debug_more && zyr_log_level_get() <= ZYR_LOG_DEBUG; }

} // namespace

const zyr_dex_utxo_req_t *s_dex_requirements_find(const zyr_dex_requirements_t *a_reqs, const char *a_ticker)
{
    for (const zyr_dex_utxo_req_t *r = a_reqs ? a_reqs->utxo_reqs : nullptr; r && a_ticker; r = r->next)
        if (!strcmp(r->ticker, a_ticker))
            return r;
    return nullptr;
}

int s_dex_requirements_add_utxo(zyr_dex_requirements_t *a_reqs, const char *a_ticker, uint256_t a_amount)
{
    if (ZYR_DEX_ARGS_FAILED(!a_reqs, !a_ticker, IS_ZERO_256(a_amount)))
        return -1;
    zyr_dex_utxo_req_t **l_link = &a_reqs->utxo_reqs;
    for (; *l_link; l_link = &(*l_link)->next) {
        if (!strncmp((*l_link)->ticker, a_ticker, sizeof(*l_link)->ticker - 1) &&
            strlen(a_ticker) < sizeof(*l_link)->ticker) {
            return zyr_dex_sum_fits((*l_link)->amount, a_amount, &(*l_link)->amount) ? 0 : -3;
        }
    }
    auto *r = static_cast<zyr_dex_utxo_req_t *>(calloc(1, sizeof(zyr_dex_utxo_req_t)));
    if (!r)
        return -2;
    snprintf(r->ticker, sizeof r->ticker, "%s", a_ticker);
    r->amount = a_amount;
    *l_link = r;
    return 0;
}

void s_dex_requirements_free(zyr_dex_requirements_t *a_reqs)
{
    if (!a_reqs)
        return;
    for (zyr_dex_utxo_req_t *r = a_reqs->utxo_reqs, *n; r; r = n) {
        n = r->next;
        free(r);
    }
    a_reqs->utxo_reqs = nullptr;
}

int s_dex_requirements_build(zyr_chain_net_t *a_net, const zyr_dex_match_table_entry_t *a_first,
                             const uint256_t *a_validator_fee, const zyr_chain_addr_t *a_buyer_addr,
                             const zyr_dex_match_table_entry_t *a_partial, uint16_t a_pct_divisor,
                             zyr_dex_requirements_t *a_out)
{
    if (ZYR_DEX_ARGS_FAILED(!a_net, !a_first || !a_first->pair_key, !a_out))
        return -1;
    const bool l_bid = a_first->side();
    const zyr_dex_pair_key_t *l_key = a_first->pair_key;
    if (rq_debug_on())
        log_it(ZYR_LOG_DEBUG, "%s(); %s: %s / %s", __func__, l_bid ? "BID" : "ASK", l_key->token_base,
               l_key->token_quote);
    memset(a_out, 0, sizeof *a_out);
    a_out->is_bid = l_bid;
    a_out->ticker_base = l_key->token_base;
    a_out->ticker_quote = l_key->token_quote;
    a_out->ticker_native = a_net->native_ticker;
    a_out->validator_fee = a_validator_fee ? *a_validator_fee : uint256_0;
    {
        std::shared_lock l_lock(s_dex_cache_rwlock);
        if (const zyr_dex_net_fee_t *f = s_dex_net_fee_get(a_net->id))
            a_out->srv_fee_addr = f->fee_addr;
    }
    for (const zyr_dex_match_table_entry_t *e = a_first; e; e = e->next) {
        if (!rq_add(&a_out->amount_base, e->exec_sell, "base total"))
            return -6;
        if (!l_bid) {
            uint256_t l_q = uint256_0;
            if (!zyr_dex_coin_mul_fits(e->exec_sell, e->rate, &l_q)) {
                log_it(ZYR_LOG_ERROR, "Trade quote amount does not fit 256 bits, trade refused");
                return -6;
            }
            if (!rq_add(&a_out->amount_quote, l_q, "quote total"))
                return -6;
        } else if (e == a_partial) {
            if (IS_ZERO_256(e->exec_quote)) {
                char l_root[ZYR_HASH_FAST_STR_SIZE], l_tail[ZYR_HASH_FAST_STR_SIZE];
                zyr_chain_hash_fast_to_hex_str(&e->root_hash, l_root);
                zyr_chain_hash_fast_to_hex_str(&e->tail_hash, l_tail);
                log_it(ZYR_LOG_ERROR, "exec_quote not set for BID partial fill! Order %s \u2192 %s %s/%s", l_root,
                       l_tail, l_key->token_base, l_key->token_quote);
                return -5;
            }
            if (!rq_add(&a_out->amount_quote, e->exec_quote, "quote total"))
                return -6;
        } else if (!rq_add(&a_out->amount_quote, e->value, "quote total")) {
            return -6;
        }
    }
    const uint8_t l_fee_config = l_key->fee_config;
    a_out->srv_fee_in_pair_token = (l_fee_config & 0x80) ? 1 : 0;
    if (l_fee_config & 0x80) {
        const uint8_t l_steps = l_fee_config & 0x7F;
        if (l_steps) {
            if (rq_addr_blank(a_out->srv_fee_addr)) {
                log_it(ZYR_LOG_ERROR, "Service fee address is blank, cannot create service fee OUT");
                return -4;
            }
            const uint256_t l_base = l_bid ? a_out->amount_base : a_out->amount_quote;
            uint256_t l_q = uint256_0, l_prod;
            if (!rq_mul_small(l_base, l_steps, &l_prod)) {
                log_it(ZYR_LOG_ERROR, "Trade service fee does not fit 256 bits, trade refused");
                return -6;
            }
            divmod_impl_256(l_prod, uint256_t{0, a_pct_divisor ? a_pct_divisor : (uint16_t)1000}, &l_q, nullptr);
            a_out->srv_fee = l_q;
        }
    } else {
        if (l_fee_config) {
            a_out->srv_fee = uint256_t{0, (uint128_t)l_fee_config * 10000000000000000ULL};
        } else {
            std::shared_lock l_lock(s_dex_cache_rwlock);
            if (const zyr_dex_net_fee_t *f = s_dex_net_fee_get(a_net->id))
                a_out->srv_fee = f->fee_amount;
        }
        if (!IS_ZERO_256(a_out->srv_fee) && rq_addr_blank(a_out->srv_fee_addr)) {
            log_it(ZYR_LOG_ERROR, "Service fee address is blank, cannot create NATIVE service fee OUT");
            return -4;
        }
    }
    if (!IS_ZERO_256(a_out->srv_fee) && !rq_addr_blank(a_out->srv_fee_addr) && a_buyer_addr &&
        !memcmp(&a_out->srv_fee_addr, a_buyer_addr, sizeof *a_buyer_addr)) {
        a_out->srv_fee = uint256_0;
        if (rq_debug_on())
            log_it(ZYR_LOG_DEBUG, "%s(); Service fee waived: service collector is buyer", __func__);
    }
    const bool l_has_net_fee = s_dex_net_fee(a_net, &a_out->net_fee, &a_out->net_fee_addr);
    const char *l_spend_ticker = l_bid ? a_out->ticker_base : a_out->ticker_quote;
    uint256_t l_spend = l_bid ? a_out->amount_base : a_out->amount_quote;
    uint256_t l_native = a_out->validator_fee;
    if ((a_out->srv_fee_in_pair_token && !rq_add(&l_spend, a_out->srv_fee, "spend with service fee")) ||
        (l_has_net_fee && !rq_add(&l_native, a_out->net_fee, "native fee total")) ||
        (!a_out->srv_fee_in_pair_token && !rq_add(&l_native, a_out->srv_fee, "native fee total")))
        return -6;
    int l_rc = 0;
    if (!IS_ZERO_256(l_spend))
        l_rc = s_dex_requirements_add_utxo(a_out, l_spend_ticker, l_spend);
    if (!l_rc && !IS_ZERO_256(l_native)) {
        const bool l_same = a_out->ticker_native && !strcmp(l_spend_ticker, a_out->ticker_native);
        l_rc = s_dex_requirements_add_utxo(a_out, l_same ? l_spend_ticker : a_out->ticker_native, l_native);
    }
    if (l_rc) {
        // A trade composed without one of its requirements would underpay: rq_fail instead.
        s_dex_requirements_free(a_out);
        if (l_rc == -3) {
            log_it(ZYR_LOG_ERROR, "Trade inputs of %s do not fit 256 bits, trade refused", l_spend_ticker);
            return -6;
        }
        return -2;
    }
    if (rq_debug_on()) {
        const char *l_unit = a_out->srv_fee_in_pair_token ? (l_bid ? "B" : "Q") : "native";
        if (!l_bid) {
            std::string l_b = s_coins(a_out->amount_base), l_q = s_coins(a_out->amount_quote);
            log_it(ZYR_LOG_DEBUG,
                   "%s(); Built requirement for ASK; Exec sell in B: %s %s; Sellers payout in Q: %s %s; Service fee in "
                   "%s: %s",
                   __func__, l_b.c_str(), a_out->ticker_base, l_q.c_str(), a_out->ticker_quote, l_unit,
                   s_coins(a_out->srv_fee));
        } else {
            std::string l_s = s_coins(l_spend), l_q = s_coins(a_out->amount_quote), l_f = s_coins(a_out->srv_fee);
            log_it(ZYR_LOG_DEBUG,
                   "%s(); Built requirement for BID; Taker spends B: %s %s; Sellers payout in Q: %s %s; Service fee "
                   "in %s: %s; Taker gets Q: %s %s",
                   __func__, l_s.c_str(), a_out->ticker_base, l_q.c_str(), a_out->ticker_quote, l_unit, l_f.c_str(),
                   l_q.c_str(), a_out->ticker_quote);
        }
    }
    return 0;
}

} // namespace zyr_dex
