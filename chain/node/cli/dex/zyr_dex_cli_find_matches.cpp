/*
 * "srv_dex find_matches": which resting orders an existing order (a DEX order, or an older
 * exchange-service order still on chain) would meet if it were sent now, and how much of it
 * they would fill. Reads the ledger and, through the matcher, the order cache; composes
 * nothing.
 */
#include "chain/node/cli/dex/zyr_dex_cli_frame.h"

#include "chain/node/base/zyr_coin_math.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/io/zyr_cli_server.h"

#include <string>

#define LOG_TAG "zyr_chain_net_srv_dex"

namespace zyr_dex {

namespace {

constexpr uint8_t fm_c_dex = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX;
constexpr uint8_t fm_c_xchange = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE;

std::string fm_coin_text(uint256_t a_value)
{
    const char *l_coins = nullptr;
    zyr_uint256_to_char(a_value, &l_coins);
    return l_coins ? l_coins : "0.0";
}

std::string fm_amount_text(uint256_t a_value, const char *a_ticker)
{
    char l_buf[92];
    snprintf(l_buf, sizeof l_buf, "%s %s", fm_coin_text(a_value).c_str(), a_ticker);
    return l_buf;
}

std::string fm_hash_str(const zyr_hash_fast_t &a_hash)
{
    char l_buf[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&a_hash, l_buf);
    return l_buf;
}

// An exchange-service rate (buy token per sell token) in canonical form; false when unusable.
bool s_dex_rate_legacy_to_canon(const char *a_sell, const char *a_buy, uint256_t a_rate, uint256_t *a_out)
{
    if (ZYR_DEX_ARGS_FAILED(IS_ZERO_256(a_rate)))
        return false;
    if (strcmp(a_sell, a_buy) > 0) {
        DIV_256_COIN(uint256_t{0, (uint128_t)1000000000000000000ULL}, a_rate, a_out);
        return !IS_ZERO_256(*a_out);
    }
    *a_out = a_rate;
    return true;
}

int fm_fail(json_object *a_reply, const char *a_fmt, const char *a_arg = nullptr)
{
    zyr_json_rpc_error_add(a_reply, -2, a_fmt, a_arg);
    return -2;
}

} // namespace

int s_dex_cli_find_matches(dex_cli_frame_t *f, json_object *a_reply)
{
    const char *l_order_str = nullptr;
    zyr_cli_server_cmd_find_option_val(f->argv, 3, f->argc, "-order", &l_order_str);
    if (!l_order_str)
        return fm_fail(a_reply, "missing -order");
    if (!f->has_addr)
        return fm_fail(a_reply, "missing -addr");
    zyr_hash_fast_t l_hash = {};
    if (zyr_chain_hash_fast_from_str(l_order_str, &l_hash))
        return fm_fail(a_reply, "bad order hash %s", l_order_str);
    zyr_ledger_t *l_ledger = f->net->ledger;
    const zyr_chain_datum_tx_t *l_tx = zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_hash, nullptr, false);
    if (!l_tx)
        return fm_fail(a_reply, "order not found %s", l_order_str);
    zyr_hash_fast_t l_xchange_start = {}, l_dex_start = {};
    if (zyr_chain_datum_tx_out_cond_get(l_tx, fm_c_xchange, nullptr))
        l_xchange_start = l_hash;
    else
        l_xchange_start = zyr_ledger_get_first_chain_tx_hash(l_ledger, l_tx, fm_c_xchange);
    if (zyr_chain_datum_tx_out_cond_get(l_tx, fm_c_dex, nullptr))
        l_dex_start = l_hash;
    const bool l_legacy = zyr_hash_fast_is_blank(&l_dex_start);
    if (l_legacy && zyr_hash_fast_is_blank(&l_xchange_start))
        return fm_fail(a_reply,
                    "find_matches: tx %s is not an order-bearing tx (need SRV_DEX or resolvable XCHANGE output "
                    "on-chain)",
                    l_order_str);
    const uint8_t l_subtype = l_legacy ? fm_c_xchange : fm_c_dex;
    const zyr_hash_fast_t l_start = l_legacy ? l_xchange_start : l_dex_start;
    const zyr_hash_fast_t l_tail =
        zyr_ledger_get_final_chain_tx_hash(l_ledger, (zyr_chain_tx_out_cond_subtype_t)l_subtype, &l_start, true);
    if (zyr_hash_fast_is_blank(&l_tail))
        return fm_fail(a_reply, "order closed");
    const zyr_chain_datum_tx_t *l_tail_tx = zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_tail, nullptr, false);
    if (!l_tail_tx)
        return fm_fail(a_reply, "order tail not found %s", fm_hash_str(l_tail).c_str());
    const zyr_chain_tx_out_cond_t *o = zyr_chain_datum_tx_out_cond_get(l_tail_tx, l_subtype, nullptr);
    if (!o)
        return fm_fail(a_reply, l_legacy ? "order is not XCHANGE" : "order is not DEX");
    if (IS_ZERO_256(o->value))
        return fm_fail(a_reply, "order closed");
    char l_buy[11] = {};
    uint64_t l_sell_net, l_buy_net;
    uint256_t l_rate;
    const zyr_chain_addr_t *l_seller;
    if (l_legacy) {
        const zyr_chain_tx_out_cond_srv_xchange_t &x = o->subtype_body.srv_xchange;
        memcpy(l_buy, x.buy_token, sizeof x.buy_token);
        l_sell_net = x.sell_net_id;
        l_buy_net = x.buy_net_id;
        l_rate = x.rate;
        l_seller = &x.seller_addr;
    } else {
        const zyr_chain_tx_out_cond_srv_dex_t &d = o->subtype_body.srv_dex;
        memcpy(l_buy, d.buy_token, sizeof d.buy_token);
        l_sell_net = d.sell_net_id;
        l_buy_net = d.buy_net_id;
        l_rate = d.rate;
        l_seller = &d.seller_addr;
    }
    const char *l_sell = zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, &l_tail);
    if (!l_sell || !*l_sell || !*l_buy)
        return fm_fail(a_reply, "order tokens not found");
    if (l_legacy && !s_dex_rate_legacy_to_canon(l_sell, l_buy, l_rate, &l_rate))
        return fm_fail(a_reply, "bad legacy rate");
    const bool l_owner = !memcmp(&f->addr, l_seller, sizeof f->addr);

    zyr_dex_pair_key_t l_key = {};
    int l_side = 0;
    s_dex_pair_normalize(l_sell, l_sell_net, l_buy, l_buy_net, &l_key, &l_side);
    const uint256_t l_budget = o->value;
    zyr_dex_match_criteria_t l_crit = {};
    l_crit.sell_token = l_sell;
    l_crit.buy_token = l_buy;
    l_crit.sell_net_id = l_sell_net;
    l_crit.buy_net_id = l_buy_net;
    l_crit.rate_cap = l_rate;
    l_crit.budget = l_budget;
    l_crit.buyer_addr = &f->addr;
    l_crit.is_budget_buy = false;
    // The matcher leaves the leftover as it was when the ledger holds no candidate: starting
    // from the whole budget reports that as no fill rather than a full one.
    uint256_t l_leftover = l_budget;
    zyr_dex_match_table_entry_t *l_table = s_dex_matches_build_by_criteria(f->net, &l_crit, &l_leftover);

    unsigned l_fill = 0;
    if (!IS_ZERO_256(l_budget) && compare256(l_budget, l_leftover) > 0) {
        // (budget - leftover) x 10000 / budget, without overflow for any budget.
        uint256_t l_used = s_sub(l_budget, l_leftover), l_q = uint256_0;
        uint256_t l_scaled = uint256_0;
        DIV_256_COIN(l_used, l_budget, &l_scaled); // used / budget in coins (18 decimals)
        divmod_impl_256(l_scaled, uint256_t{0, (uint128_t)100000000000000ULL}, &l_q, nullptr);
        l_fill = l_q.lo > 10000 ? 10000 : (unsigned)l_q.lo;
    }
    char l_pct[16];
    snprintf(l_pct, sizeof l_pct, "%u.%02u", l_fill / 100, l_fill % 100);

    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, "order_hash", json_object_new_string(l_order_str));
    if (memcmp(&l_tail, &l_hash, sizeof l_hash))
        json_object_object_add(l_obj, "order_tail", json_object_new_string(fm_hash_str(l_tail).c_str()));
    json_object_object_add(l_obj, "legacy", json_object_new_boolean(l_legacy));
    char l_pair[24];
    snprintf(l_pair, sizeof l_pair, "%s/%s", l_key.token_base, l_key.token_quote);
    json_object_object_add(l_obj, "pair", json_object_new_string(l_pair));
    json_object_object_add(l_obj, "side", json_object_new_string(l_side ? "bid" : "ask"));
    json_object_object_add(l_obj, "rate", json_object_new_string(fm_coin_text(l_rate).c_str()));
    json_object_object_add(l_obj, "budget", json_object_new_string(fm_coin_text(l_budget).c_str()));
    json_object_object_add(l_obj, "budget_token", json_object_new_string(l_sell));
    json_object_object_add(l_obj, "fill_pct", json_object_new_string(l_pct));
    json_object_object_add(l_obj, "addr_matches_owner", json_object_new_boolean(l_owner));
    if (!l_owner)
        json_object_object_add(l_obj, "warning", json_object_new_string("addr_not_owner"));
    json_object *l_matches = json_object_new_array();
    uint256_t l_receive_total = uint256_0;
    int l_count = 0;
    for (const zyr_dex_match_table_entry_t *e = l_table; e; e = e->next) {
        uint256_t l_quote = e->exec_quote;
        if (IS_ZERO_256(l_quote) && !zyr_dex_coin_mul_fits(e->exec_sell, e->rate, &l_quote))
            l_quote = uint256_0; // the matcher never hands over such an entry
        const char *l_b = e->pair_key->token_base, *l_q = e->pair_key->token_quote;
        const bool l_bid = e->side();
        json_object *m = json_object_new_object();
        json_object_object_add(m, "root", json_object_new_string(fm_hash_str(e->root_hash).c_str()));
        json_object_object_add(m, "tail", json_object_new_string(fm_hash_str(e->tail_hash).c_str()));
        json_object_object_add(m, "rate", json_object_new_string(fm_coin_text(e->rate).c_str()));
        json_object_object_add(
            m, "spend", json_object_new_string((l_bid ? fm_amount_text(e->exec_sell, l_b) : fm_amount_text(l_quote, l_q)).c_str()));
        json_object_object_add(
            m, "receive",
            json_object_new_string((l_bid ? fm_amount_text(l_quote, l_q) : fm_amount_text(e->exec_sell, l_b)).c_str()));
        l_receive_total = s_add256(l_receive_total, l_bid ? l_quote : e->exec_sell);
        json_object_array_add(l_matches, m);
        l_count++;
    }
    s_dex_match_table_free(l_table);
    json_object_object_add(l_obj, "matches", l_matches);
    json_object_object_add(l_obj, "matches_count", json_object_new_int(l_count));
    const uint256_t l_spent = compare256(l_budget, l_leftover) > 0 ? s_sub(l_budget, l_leftover) : uint256_0;
    json_object_object_add(l_obj, "spend_total", json_object_new_string(fm_amount_text(l_spent, l_sell).c_str()));
    json_object_object_add(l_obj, "receive_total",
                           json_object_new_string(fm_amount_text(l_receive_total, l_buy).c_str()));
    f->reply_obj = l_obj;
    return s_dex_cli_tail(f, a_reply);
}

} // namespace zyr_dex
