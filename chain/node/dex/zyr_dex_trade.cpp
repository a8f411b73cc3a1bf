/*
 * The trade transaction of a purchase, composed from a match table: inputs of the spend token
 * and fees, the orders' conditional outputs (the partial one first), the buyer's proceeds, one
 * payout per seller, the fees, change, at most one remainder item and the signature. Every
 * failure discards the whole transaction.
 *
 * Remainders: a buyer leftover (budget the orders did not absorb) becomes a new order of the
 * buyer on request; the unexecuted rest of the one partly filled order continues that order
 * under its root, or goes back to its seller as a plain output when it is dust. Dust is a
 * remainder not above the transaction's fixed native fees counted in the remainder's token
 * (no limit when neither token of the pair is native). A leftover and a partial order never
 * meet in one table.
 */
#include "chain/node/dex/zyr_dex_trade.h"

#include "chain/node/base/zyr_coin_math.h"
#include "sdk/core/zyr_log.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <shared_mutex>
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

// A built conditional output, freed with the holder.
struct cond_holder {
    zyr_chain_tx_out_cond_t *item;
    ~cond_holder() { free(item); }
};

// What the dust threshold of a remainder is computed from: the fixed native fees of the trade
// and the pair's fee byte as it applies to this buyer.
struct dust_basis {
    uint256_t fixed_native;
    uint8_t fee_config;
    uint16_t pct_divisor;
    const char *native;
};

// The buyer leftover order a trade may open: the token it sells, the one it buys, the amount
// it locks.
struct leftover_order {
    const char *sell, *buy;
    uint64_t sell_net, buy_net;
    uint256_t amount;
};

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
    if (ZYR_DEX_ARGS_FAILED(!a_net, !a_buyer_addr, !a_table, !a_table || !a_table->pair_key))
        return nullptr;
    const int l_side = a_table->side();
    const zyr_dex_pair_key_t &l_pair = *a_table->pair_key;
    const char *l_native = a_net->native_ticker ? a_net->native_ticker : "";
    const bool l_debug = s_debug_more && zyr_log_level_get() <= ZYR_LOG_DEBUG;

    // Step 1: the percent-fee divisor of the network.
    uint16_t l_divisor;
    {
        std::shared_lock l_lock(s_dex_cache_rwlock);
        l_divisor = s_dex_net_pct_divisor(a_net->id);
    }

    // Step 2: at most one partly filled order.
    const zyr_dex_match_table_entry_t *l_partial = nullptr;
    for (const zyr_dex_match_table_entry_t *e = a_table; e; e = e->next) {
        uint256_t l_full = e->value;
        if (!zyr_dex_order_priced(e->value, e->rate, l_side, &l_full, nullptr)) {
            log_it(ZYR_LOG_ERROR, "Order %s cannot be priced in 256 bits, trade refused",
                   s_order_hashes_str(&e->root_hash, &e->tail_hash).s);
            return nullptr;
        }
        if (compare256(e->exec_sell, l_full) >= 0)
            continue;
        if (l_partial) {
            log_it(ZYR_LOG_CRITICAL, "Multiple partial matches detected!");
            return nullptr;
        }
        l_partial = e;
        if (l_debug) {
            std::string l_value = s_coins(e->value), l_rate = s_coins(e->rate), l_full_text = s_coins(l_full);
            log_it(ZYR_LOG_DEBUG, "%s(); Got partial fill: %s; Tx %s; Value: %s; Rate: %s; Full B: %s; Exec sell: %s, Token B: %s",
                   __func__, l_side ? "BID" : "ASK", s_order_hashes_str(&e->root_hash, &e->tail_hash).s,
                   l_value.c_str(), l_rate.c_str(), l_full_text.c_str(), s_coins(e->exec_sell), l_pair.token_base);
        }
    }

    // Step 3: the buyer never buys from itself.
    for (const zyr_dex_match_table_entry_t *e = a_table; e; e = e->next)
        if (!memcmp(&e->seller_addr, a_buyer_addr, sizeof(zyr_chain_addr_t))) {
            log_it(ZYR_LOG_ERROR, "Self-purchase not allowed: buyer is seller %s", zyr_chain_addr_to_str_static_(a_buyer_addr).s);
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

    // The remainders' dust threshold: the fixed native fees, with the percentage rise unless the
    // buyer collects the service fee itself.
    dust_basis l_dust = {s_add256(a_validator_fee, l_reqs.r.net_fee), l_pair.fee_config, l_divisor, l_native};
    if (!l_fee_pct)
        l_dust.fixed_native = s_add256(l_dust.fixed_native, l_reqs.r.srv_fee);
    if (s_addr_equal(a_buyer_addr, &l_reqs.r.srv_fee_addr))
        l_dust.fee_config &= 0x80;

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

    // Step 8: a buyer leftover order locks its amount, so the inputs must cover it; a leftover
    // that is dust stays with the buyer.
    const uint256_t l_leftover_rate = IS_ZERO_256(a_leftover_rate) ? a_table->rate : a_leftover_rate;
    bool l_leftover_wanted = a_create_leftover && !IS_ZERO_256(a_leftover);
    leftover_order l_order{};
    if (l_leftover_wanted) {
        l_order = l_side ? leftover_order{l_pair.token_base, l_pair.token_quote, l_pair.net_id_base,
                                          l_pair.net_id_quote, a_leftover}
                         : leftover_order{l_pair.token_quote, l_pair.token_base, l_pair.net_id_quote,
                                          l_pair.net_id_base, a_leftover};
        // A leftover counted in the token the buyer buys is converted into the token the order
        // sells; an amount past 256 bits cannot be locked.
        if (a_is_budget_buy) {
            if (l_side ? !zyr_dex_coin_div_fits(a_leftover, l_leftover_rate, &l_order.amount)
                       : !zyr_dex_coin_mul_fits(a_leftover, l_leftover_rate, &l_order.amount))
                return l_fail(__LINE__);
        }
        uint256_t l_threshold = s_dex_calc_dust_threshold(l_order.sell, l_order.buy, l_native, l_dust.fee_config,
                                                          l_leftover_rate, l_side == 0, l_dust.fixed_native,
                                                          l_divisor);
        // A leftover worth less than one mivanto of the sell token is no order either.
        if (IS_ZERO_256(l_order.amount) || (!IS_ZERO_256(l_threshold) && compare256(l_order.amount, l_threshold) <= 0)) {
            l_leftover_wanted = false;
            if (l_debug) {
                std::string l_amount = s_coins(l_order.amount);
                log_it(ZYR_LOG_DEBUG, "%s(); Buyer-leftover %s %s below dust threshold %s, skipping", __func__,
                       l_amount.c_str(), l_order.sell, s_coins(l_threshold));
            }
        } else {
            if (IS_ZERO_256(l_leftover_rate))
                return l_fail(__LINE__);
            if (s_dex_requirements_add_utxo(&l_reqs.r, l_order.sell, l_order.amount))
                return l_fail(__LINE__);
            if (l_debug)
                log_it(ZYR_LOG_DEBUG, "%s(); Added buyer-leftover %s %s to UTXO requirements", __func__,
                       s_coins(l_order.amount), l_order.sell);
        }
    }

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

    // Steps 10 and 11: the orders' conditional outputs, the partly filled one first.
    auto l_spend_order = [&](const zyr_dex_match_table_entry_t *e, const char *a_kind) {
        uint32_t l_idx = e->tail_out_idx < 0 ? 0 : (uint32_t)e->tail_out_idx;
        if (zyr_chain_datum_tx_add_in_cond_item(&l_tx.tx, &e->tail_hash, l_idx, 0) != 1)
            return false;
        if (l_debug)
            log_it(ZYR_LOG_DEBUG, "s_dex_compose_from_match_table(); Added %s IN_COND, Order %s, Prev idx: %d, Value: %s",
                   a_kind, s_order_hashes_str(&e->root_hash, &e->tail_hash).s, (int)l_idx, s_coins(e->value));
        return true;
    };
    if (l_partial && !l_spend_order(l_partial, "partial"))
        return l_fail(__LINE__);
    for (const zyr_dex_match_table_entry_t *e = a_table; e; e = e->next)
        if (e != l_partial && !l_spend_order(e, "full"))
            return l_fail(__LINE__);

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
    if (l_debug) {
        std::string l_net_fee = s_coins(l_reqs.r.net_fee);
        log_it(ZYR_LOG_DEBUG, "%s(); Added net fee and validator's fee %s %s", __func__, l_net_fee.c_str(),
               s_coins(a_validator_fee));
    }

    // Step 15: a fixed service fee in the native token when the payout token is another.
    if (!l_fee_pct && !IS_ZERO_256(l_reqs.r.srv_fee) && !l_payout_native) {
        if (zyr_chain_datum_tx_add_out_std_item(&l_tx.tx, &l_reqs.r.srv_fee_addr, l_reqs.r.srv_fee, l_native, 0) != 1)
            return l_fail(__LINE__);
        if (l_debug)
            log_it(ZYR_LOG_DEBUG, "%s(); Added service fee OUT in native: %s %s", __func__, s_coins(l_reqs.r.srv_fee),
                   l_native);
    }

    // Step 16: change of every token collected beyond its need.
    for (const zyr_dex_utxo_req_t *r = l_reqs.r.utxo_reqs; r; r = r->next)
        if (compare256(r->collected, r->amount) > 0) {
            if (zyr_chain_datum_tx_add_out_std_item(&l_tx.tx, a_buyer_addr, s_sub(r->collected, r->amount), r->ticker,
                                                    0) != 1)
                return l_fail(__LINE__);
            if (l_debug)
                log_it(ZYR_LOG_DEBUG, "%s(); Added cashback %s %s to buyer", __func__,
                       s_coins(s_sub(r->collected, r->amount)), r->ticker);
        }

    // Step 17: the remainder item.
    if (!IS_ZERO_256(a_leftover)) {
        if (l_partial) {
            log_it(ZYR_LOG_ERROR, "%s(); Invalid state: buyer leftover and partial match are mutually exclusive!",
                   __func__);
            return l_fail(__LINE__);
        }
        if (l_leftover_wanted) {
            static const zyr_hash_fast_t s_no_root = {};
            cond_holder l_out{zyr_chain_datum_tx_item_out_cond_create_srv_dex(
                ZYR_DEX_SRV_UID, l_order.sell_net, l_order.amount, l_order.buy_net, l_order.buy, l_leftover_rate,
                a_buyer_addr, &s_no_root, a_leftover_min_fill, ZYR_DEX_ORDER_VERSION, 0, ZYR_DEX_TX_TYPE_TRADE,
                nullptr, 0)};
            if (!l_out.item || zyr_chain_datum_tx_add_item(&l_tx.tx, l_out.item) != 1)
                return l_fail(__LINE__);
            if (l_debug) {
                std::string l_amount = s_coins(l_order.amount);
                log_it(ZYR_LOG_DEBUG, "%s(); Adding buyer-leftover OUT_COND; Side: %s; Sell: %s %s; Buy: %s; Rate: %s",
                       __func__, l_side ? "ASK" : "BID", l_amount.c_str(), l_order.sell, l_order.buy,
                       s_coins(l_leftover_rate));
            }
        }
    } else if (l_partial) {
        const zyr_dex_match_table_entry_t &p = *l_partial;
        // An ask order sold base; a bid order sold quote, of which exec_quote went to the buyer.
        const char *l_res_token = l_side ? l_pair.token_quote : l_pair.token_base;
        const char *l_res_buys = l_side ? l_pair.token_base : l_pair.token_quote;
        const uint64_t l_res_net = l_side ? l_pair.net_id_quote : l_pair.net_id_base;
        const uint64_t l_buy_net = l_side ? l_pair.net_id_base : l_pair.net_id_quote;
        uint256_t l_executed = p.exec_sell;
        if (l_side) {
            if (IS_ZERO_256(p.exec_quote)) {
                log_it(ZYR_LOG_ERROR, "%s(); exec_quote not set for BID partial fill!", __func__);
                return l_fail(__LINE__);
            }
            l_executed = p.exec_quote;
            if (l_debug) {
                std::string l_exec = s_coins(p.exec_quote);
                log_it(ZYR_LOG_DEBUG, "%s(); BID; Exec Q: %s %s; Residual: %s %s", __func__, l_exec.c_str(),
                       l_pair.token_quote, s_coins(s_sub(p.value, p.exec_quote)), l_pair.token_quote);
            }
        }
        // More executed than the order holds would leave a wrapped residual.
        if (compare256(l_executed, p.value) > 0)
            return l_fail(__LINE__);
        const uint256_t l_residual = s_sub(p.value, l_executed);
        if (!IS_ZERO_256(l_residual)) {
            uint256_t l_threshold = s_dex_calc_dust_threshold(l_res_token, l_res_buys, l_native, l_dust.fee_config,
                                                              p.rate, l_side != 0, l_dust.fixed_native, l_divisor);
            if (l_debug) {
                std::string l_value = s_coins(p.value), l_exec = s_coins(p.exec_sell);
                log_it(ZYR_LOG_DEBUG,
                       "%s(); Seller residual; Side: %s; Tail: %s; Value: %s %s; Exec sell in B: %s %s; Residual: %s %s",
                       __func__, l_side ? "BID" : "ASK", s_order_hashes_str(&p.root_hash, &p.tail_hash).s,
                       l_value.c_str(), l_res_token, l_exec.c_str(), l_pair.token_base, s_coins(l_residual),
                       l_res_token);
            }
            if (IS_ZERO_256(l_threshold) || compare256(l_residual, l_threshold) == 1) {
                cond_holder l_out{zyr_chain_datum_tx_item_out_cond_create_srv_dex(
                    ZYR_DEX_SRV_UID, l_res_net, l_residual, l_buy_net, l_res_buys, p.rate, &p.seller_addr,
                    &p.root_hash, p.min_fill, (uint8_t)(p.side_version >> 1), p.flags, ZYR_DEX_TX_TYPE_TRADE,
                    nullptr, 0)};
                if (!l_out.item || zyr_chain_datum_tx_add_item(&l_tx.tx, l_out.item) != 1)
                    return l_fail(__LINE__);
                if (l_debug) {
                    std::string l_root = s_order_hashes_str(&p.root_hash, &p.root_hash).s,
                                l_seller = zyr_chain_addr_to_str_static_(&p.seller_addr).s,
                                l_value = s_coins(l_residual);
                    log_it(ZYR_LOG_DEBUG,
                           "%s(); Adding seller-leftover OUT_COND; Side: %s; Root: %s; Seller: %s; Sell: %s %s; Buy: "
                           "%s; Rate: %s",
                           __func__, l_side ? "BID" : "ASK", l_root.c_str(), l_seller.c_str(), l_value.c_str(),
                           l_res_token, l_res_buys, s_coins(p.rate));
                }
            } else {
                if (zyr_chain_datum_tx_add_out_ext_item(&l_tx.tx, &p.seller_addr, l_residual, l_res_token) != 1)
                    return l_fail(__LINE__);
                if (l_debug) {
                    std::string l_value = s_coins(l_residual);
                    log_it(ZYR_LOG_DEBUG, "%s(); Dust refund OUT_EXT; Seller: %s; Value: %s %s; Threshold: %s",
                           __func__, zyr_chain_addr_to_str_static_(&p.seller_addr).s, l_value.c_str(), l_res_token,
                           s_coins(l_threshold));
                }
            }
        }
    }

    // Step 18: the signature.
    if (a_wallet && s_dex_sign_tx(&l_tx.tx, a_wallet))
        return l_fail(__LINE__);
    return l_tx.release();
}
