/*
 * Trade requirements: what a match table means for one trade (base and quote amounts, the
 * service fee in the native or the spend token, the network fee) and, per ticker, what the
 * taker must bring in inputs. Reads only the network's DEX fee settings (under the shared
 * lock, around each lookup) and the network fee table.
 *
 * The spend token is quote on ask matches (the taker buys base) and base on bid matches.
 */
#include "chain/node/dex/zyr_dex_match.h"

#include "chain/node/base/zyr_dex_math.h"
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

// a x n in 256 bits (wrapping), for a small factor n.
uint256_t rq_mul_small(uint256_t a, uint64_t n)
{
    const uint128_t l_lo_lo = (uint128_t)(uint64_t)a.lo * n;
    const uint128_t l_lo_hi = (uint128_t)(uint64_t)(a.lo >> 64) * n;
    uint256_t r;
    r.lo = l_lo_lo + (l_lo_hi << 64);
    r.hi = a.hi * n + (l_lo_hi >> 64) + (r.lo < l_lo_lo);
    return r;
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
            (*l_link)->amount = s_add256((*l_link)->amount, a_amount);
            return 0;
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
        a_out->amount_base = s_add256(a_out->amount_base, e->exec_sell);
        if (!l_bid) {
            uint256_t l_q = uint256_0;
            _MULT_256_COIN(e->exec_sell, e->rate, &l_q);
            a_out->amount_quote = s_add256(a_out->amount_quote, l_q);
        } else if (e == a_partial) {
            if (IS_ZERO_256(e->exec_quote)) {
                char l_root[ZYR_HASH_FAST_STR_SIZE], l_tail[ZYR_HASH_FAST_STR_SIZE];
                zyr_chain_hash_fast_to_hex_str(&e->root_hash, l_root);
                zyr_chain_hash_fast_to_hex_str(&e->tail_hash, l_tail);
                log_it(ZYR_LOG_ERROR, "exec_quote not set for BID partial fill! Order %s \u2192 %s %s/%s", l_root,
                       l_tail, l_key->token_base, l_key->token_quote);
                return -5;
            }
            a_out->amount_quote = s_add256(a_out->amount_quote, e->exec_quote);
        } else {
            a_out->amount_quote = s_add256(a_out->amount_quote, e->value);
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
            uint256_t l_q = uint256_0;
            const uint256_t l_prod = rq_mul_small(l_base, l_steps);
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
    if (a_out->srv_fee_in_pair_token)
        l_spend = s_add256(l_spend, a_out->srv_fee);
    uint256_t l_native = a_out->validator_fee;
    if (l_has_net_fee)
        l_native = s_add256(l_native, a_out->net_fee);
    if (!a_out->srv_fee_in_pair_token)
        l_native = s_add256(l_native, a_out->srv_fee);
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
