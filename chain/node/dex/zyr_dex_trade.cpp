/*
 * The trade transaction of a purchase, composed from a match table: inputs of the spend token
 * and fees, the orders' conditional outputs (the partial one first), the buyer's proceeds, one
 * payout per seller, the fees, change and the signature. Every failure discards the whole
 * transaction.
 */
#include "chain/node/dex/zyr_dex_trade.h"

#include "chain/node/dex/zyr_dex_math.h"
#include "sdk/core/zyr_log.h"

#include <cstring>
#include <string>
#include <vector>

#define LOG_TAG "zyr_chain_net_srv_dex"

using namespace zyr_dex;

namespace {

// The payout entries of the table (the form the payout block reads), in table order.
std::vector<zyr_dex_match_t> s_trade_payout_list(const zyr_dex_match_table_entry_t *a_table)
{
    std::vector<zyr_dex_match_t> l_list;
    for (const zyr_dex_match_table_entry_t *e = a_table; e; e = e->next) {
        zyr_dex_match_t m{};
        m.value = e->value;
        m.rate = e->rate;
        m.root = e->root_hash;
        m.tail = e->tail_hash;
        m.min_fill = e->min_fill;
        m.out_idx = e->tail_out_idx;
        m.seller_addr = e->seller_addr;
        m.exec_sell = e->exec_sell;
        m.exec_quote = e->exec_quote;
        m.flags = e->flags;
        m.side_version = e->side_version;
        l_list.push_back(m);
    }
    for (size_t i = 0; i + 1 < l_list.size(); i++)
        l_list[i].next = &l_list[i + 1];
    return l_list;
}

struct trade_reqs_holder {
    zyr_dex_requirements_t r{};
    bool built = false;
    ~trade_reqs_holder()
    {
        if (built)
            s_dex_requirements_free(&r);
    }
};

} // namespace

zyr_chain_datum_tx_t *zyr_dex::s_dex_compose_from_match_table(zyr_chain_net_t *a_net, zyr_chain_wallet_t *a_wallet,
                                                              const zyr_chain_addr_t *a_buyer_addr,
                                                              uint256_t a_validator_fee, uint256_t a_leftover,
                                                              bool a_is_budget_buy, bool a_create_leftover,
                                                              uint256_t a_leftover_rate, uint8_t a_leftover_min_fill,
                                                              const zyr_dex_match_table_entry_t *a_table)
{
    (void)a_is_budget_buy;
    (void)a_leftover_rate;
    (void)a_leftover_min_fill;
    if (ZYR_DEX_ARGS_FAILED(!a_net, !a_buyer_addr, !a_table, !a_table || !a_table->pair_key))
        return nullptr;
    const int l_side = a_table->side();
    const zyr_dex_pair_key_t &l_pair = *a_table->pair_key;
    const char *l_native = a_net->native_ticker ? a_net->native_ticker : "";

    // Step 1: the percent-fee divisor of the network.
    const uint16_t l_divisor = s_dex_net_pct_divisor(a_net->id);

    // Step 2: at most one partly filled order.
    const zyr_dex_match_table_entry_t *l_partial = nullptr;
    for (const zyr_dex_match_table_entry_t *e = a_table; e; e = e->next) {
        uint256_t l_full = e->value;
        if (l_side)
            DIV_256_COIN(e->value, e->rate, &l_full);
        if (compare256(e->exec_sell, l_full) >= 0)
            continue;
        if (l_partial) {
            log_it(ZYR_LOG_CRITICAL, "Multiple partial matches detected!");
            return nullptr;
        }
        l_partial = e;
    }

    // Step 3: the buyer never buys from itself.
    for (const zyr_dex_match_table_entry_t *e = a_table; e; e = e->next)
        if (!memcmp(&e->seller_addr, a_buyer_addr, sizeof(zyr_chain_addr_t))) {
            log_it(ZYR_LOG_ERROR, "Self-purchase not allowed: buyer is seller %s", zyr_chain_addr_to_str_static_(a_buyer_addr).s);
            return nullptr;
        }

    // The remainders (a buyer leftover order, a continuing order or a dust refund) are not
    // composed yet: a trade that needs one is refused rather than left unbalanced.
    if (l_partial || (a_create_leftover && !IS_ZERO_256(a_leftover))) {
        log_it(ZYR_LOG_ERROR, "%s(); Trades with a remainder are not supported", __func__);
        return nullptr;
    }

    // Step 4: what the trade needs of each token.
    trade_reqs_holder l_reqs;
    if (s_dex_requirements_build(a_net, a_table, &a_validator_fee, a_buyer_addr, l_partial, l_divisor, &l_reqs.r)) {
        log_it(ZYR_LOG_ERROR, "Failed to build requirements");
        return nullptr;
    }
    l_reqs.built = true;

    // Step 5: where the inputs come from.
    addr_ptr l_wallet_addr;
    const zyr_chain_addr_t *l_src = a_buyer_addr;
    if (a_wallet) {
        l_wallet_addr.reset(zyr_chain_wallet_get_addr(a_wallet, a_net->id));
        if (!l_wallet_addr) {
            log_it(ZYR_LOG_ERROR, "Failed to get wallet address");
            return nullptr;
        }
        l_src = l_wallet_addr.get();
    }

    const char *l_spend = l_side ? l_pair.token_base : l_pair.token_quote;
    const char *l_payout_token = l_side ? l_pair.token_base : l_pair.token_quote;
    const bool l_fee_pct = l_reqs.r.srv_fee_in_pair_token != 0;
    const bool l_payout_native = !strcmp(l_payout_token, l_native);
    auto l_fail = [](int a_line) -> zyr_chain_datum_tx_t * {
        log_it(ZYR_LOG_ERROR, "s_dex_compose_from_match_table(); Error at line %d, datum was not composed", a_line);
        return nullptr;
    };

    // Step 6: the balance of the spend token covers the need.
    if (const zyr_dex_utxo_req_t *l_req = s_dex_requirements_find(&l_reqs.r, l_spend);
        l_req && !IS_ZERO_256(l_req->amount)) {
        uint256_t l_balance = zyr_ledger_calc_balance(a_net->ledger, l_src, l_spend);
        if (compare256(l_balance, l_req->amount) < 0) {
            std::string l_need = s_coins(l_req->amount);
            log_it(ZYR_LOG_WARNING, "%s(); Insufficient funds: need %s %s, wallet has %s", __func__, l_need.c_str(),
                   l_spend, s_coins(l_balance));
            return l_fail(__LINE__);
        }
    }

    // Step 7.
    tx_holder l_tx;
    if (!l_tx.tx)
        return l_fail(__LINE__);

    // Step 9: inputs per requirement, in set order.
    if (ZYR_DEX_ARGS_FAILED(!l_reqs.r.utxo_reqs, !l_src || zyr_chain_addr_is_blank(l_src))) {
        log_it(ZYR_LOG_ERROR, "%s(); Failed to collect inputs", __func__);
        return l_fail(__LINE__);
    }
    for (zyr_dex_utxo_req_t *r = l_reqs.r.utxo_reqs; r; r = r->next) {
        if (IS_ZERO_256(r->amount))
            continue;
        r->collected = uint256_t{};
        if (s_dex_collect_utxo_for_ticker(a_net, r->ticker, l_src, r->amount, &l_tx.tx, &r->collected)) {
            std::string l_need = s_coins(r->amount);
            log_it(ZYR_LOG_WARNING, "Failed to collect %s %s", l_need.c_str(), r->ticker);
            log_it(ZYR_LOG_ERROR, "%s(); Failed to collect inputs", __func__);
            return l_fail(__LINE__);
        }
        if (zyr_log_level_get() <= ZYR_LOG_DEBUG) {
            std::string l_got = s_coins(r->collected);
            log_it(ZYR_LOG_DEBUG, "Added %s %s inputs, needed %s", l_got.c_str(), r->ticker, s_coins(r->amount));
        }
    }

    // Steps 10 and 11: the orders' conditional outputs.
    for (const zyr_dex_match_table_entry_t *e = a_table; e; e = e->next) {
        uint32_t l_idx = e->tail_out_idx < 0 ? 0 : (uint32_t)e->tail_out_idx;
        if (zyr_chain_datum_tx_add_in_cond_item(&l_tx.tx, &e->tail_hash, l_idx, 0) != 1)
            return l_fail(__LINE__);
        if (s_debug_more && zyr_log_level_get() <= ZYR_LOG_DEBUG)
            log_it(ZYR_LOG_DEBUG, "%s(); Added full IN_COND, Order %s, Prev idx: %d, Value: %s", __func__,
                   s_order_hashes_str(&e->root_hash, &e->tail_hash).s, (int)l_idx, s_coins(e->value));
    }

    // Step 12: the buyer's proceeds.
    if (l_side) {
        if (zyr_chain_datum_tx_add_out_std_item(&l_tx.tx, a_buyer_addr, l_reqs.r.amount_quote, l_pair.token_quote, 0) != 1)
            return l_fail(__LINE__);
    } else if (zyr_chain_datum_tx_add_out_std_item(&l_tx.tx, a_buyer_addr, l_reqs.r.amount_base, l_pair.token_base, 0) !=
               1)
        return l_fail(__LINE__);

    // Step 13: the sellers' payouts; a payout past 256 bits cannot be paid.
    std::vector<zyr_dex_match_t> l_payouts;
    try {
        l_payouts = s_trade_payout_list(a_table);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return l_fail(__LINE__);
    }
    if (!l_side)
        for (const zyr_dex_match_t &m : l_payouts) {
            uint256_t l_product;
            if (_MULT_256_COIN(m.exec_sell, m.rate, &l_product))
                return l_fail(__LINE__);
        }
    uint256_t l_extra{};
    if (!IS_ZERO_256(l_reqs.r.srv_fee) && (l_fee_pct || l_payout_native))
        l_extra = l_reqs.r.srv_fee;
    if (s_dex_add_seller_payouts(&l_tx.tx, l_payouts.data(), &l_reqs.r.srv_fee_addr, l_extra, l_payout_token,
                                 l_side == 0))
        return l_fail(__LINE__);

    // Step 14: the fee item and the network fee.
    if (s_dex_add_fees_to_tx(&l_tx.tx, a_validator_fee, l_reqs.r.net_fee, &l_reqs.r.net_fee_addr, l_native))
        return l_fail(__LINE__);

    // Step 15: a fixed service fee in the native token when the payout token is another.
    if (!l_fee_pct && !IS_ZERO_256(l_reqs.r.srv_fee) && !l_payout_native &&
        zyr_chain_datum_tx_add_out_std_item(&l_tx.tx, &l_reqs.r.srv_fee_addr, l_reqs.r.srv_fee, l_native, 0) != 1)
        return l_fail(__LINE__);

    // Step 16: change of every token collected beyond its need.
    for (const zyr_dex_utxo_req_t *r = l_reqs.r.utxo_reqs; r; r = r->next)
        if (compare256(r->collected, r->amount) > 0 &&
            zyr_chain_datum_tx_add_out_std_item(&l_tx.tx, a_buyer_addr, s_sub(r->collected, r->amount), r->ticker, 0) !=
                1)
            return l_fail(__LINE__);

    // Step 18: the signature.
    if (a_wallet && s_dex_sign_tx(&l_tx.tx, a_wallet))
        return l_fail(__LINE__);
    return l_tx.release();
}
