/*
 * The exchange service's order commands; see zyr_chain_net_srv_xchange.h.
 */
#include "chain/node/services/xchange/zyr_chain_net_srv_xchange.h"

#include "chain/common/zyr_chain_arbitrage.h"
#include "chain/common/zyr_chain_datum.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/common/zyr_chain_net_view.h"
#include "chain/common/zyr_chain_policy.h"
#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/base/zyr_chain_node_internal.h"
#include "chain/node/ledger/zyr_ledger_cond_spend.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/ledger/zyr_ledger_unspent.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/wallet_cache/zyr_chain_wallet_cache.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/io/zyr_cli_server.h"

#include <json-c/json.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <string>
#include <vector>

#define LOG_TAG "zyr_chain_net_srv_xchange"

namespace {

std::atomic<zyr_chain_net_srv_xchange_whitelist_t> s_whitelist{nullptr};

const zyr_hash_fast_t c_blank = {};
bool s_blank(const zyr_hash_fast_t &h) { return !memcmp(h.raw, c_blank.raw, sizeof(h.raw)); }
bool s_zero(uint256_t v) { return !v.hi && !v.lo; }

std::string s_hex(const zyr_hash_fast_t &h)
{
    char l_text[67] = {};
    zyr_chain_hash_fast_to_hex_str(&h, l_text);
    return l_text;
}

// The price of an order: what its current transaction locks, and at which rate.
struct price_t {
    char token_sell[10] = {};
    uint256_t datoshi_sell = uint256_0;
    zyr_chain_net_t *net = nullptr;
    char token_buy[10] = {};
    uint256_t rate = uint256_0;
    uint256_t fee = uint256_0;
    zyr_hash_fast_t tx_hash = {};     // current (last) transaction of the order
    zyr_hash_fast_t order_hash = {};  // the root
    zyr_chain_addr_t creator_addr = {};
    uint64_t creation_date = 0;
};

bool s_price_from_order(zyr_chain_net_t *a_net, zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t &a_order_hash,
                        uint256_t a_fee, bool a_allow_closed, price_t &a_price)
{
    if (!a_net || !a_tx) {
        log_it(ZYR_LOG_WARNING, "Sanity check error");
        return false;
    }
    log_it(ZYR_LOG_DEBUG, "forming price by order: %s", s_hex(a_order_hash).c_str());
    zyr_chain_tx_out_cond_t *l_cond = zyr_chain_datum_tx_out_cond_get(a_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE, nullptr);
    if (!l_cond)
        return false;
    a_price = price_t();
    a_price.datoshi_sell = l_cond->value;
    memcpy(a_price.token_buy, l_cond->subtype_body.srv_xchange.buy_token, sizeof(a_price.token_buy) - 1);
    a_price.rate = l_cond->subtype_body.srv_xchange.rate;
    a_price.creator_addr = l_cond->subtype_body.srv_xchange.seller_addr;
    a_price.creation_date = a_tx->header.ts_created;
    a_price.fee = a_fee;
    a_price.order_hash = a_order_hash;
    a_price.net = a_net;
    const char *l_ticker = zyr_ledger_tx_get_token_ticker_by_hash(a_net->ledger, &a_order_hash);
    if (!l_ticker) {
        log_it(ZYR_LOG_CRITICAL, "Can't find tx token");
        return false;
    }
    strncpy(a_price.token_sell, l_ticker, sizeof(a_price.token_sell) - 1);
    zyr_hash_fast_t l_final =
        zyr_ledger_get_final_chain_tx_hash(a_net->ledger, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE, &a_order_hash, false);
    log_it(ZYR_LOG_DEBUG, "order final hash: %s", s_hex(l_final).c_str());
    if (s_blank(l_final)) {
        log_it(ZYR_LOG_WARNING, "This order have no active conditional transaction");
        return a_allow_closed;
    }
    a_price.tx_hash = l_final;
    return true;
}

// Owns a transaction under construction.
struct tx_guard {
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    ~tx_guard() { zyr_chain_datum_tx_delete(tx); }
};

char *s_fail(int a_level, const char *a_text)
{
    log_it(a_level, "%s", a_text);
    return nullptr;
}

char *s_tx_invalidate(const price_t &a_price, zyr_chain_wallet_t *a_wallet)
{
    if (!a_wallet)
        return s_fail(ZYR_LOG_WARNING,
                      "An a_wallet NULL argument was passed to the s_xchange_tx_invalidate() function.");
    zyr_chain_net_t *l_net = a_price.net;
    const char *l_native = l_net->native_ticker ? l_net->native_ticker : "";
    zyr_ledger_t *l_ledger = l_net->ledger;
    zyr_chain_addr_t *l_wallet_addr = zyr_chain_wallet_get_addr(a_wallet, l_net->id);
    if (!l_wallet_addr)
        return s_fail(ZYR_LOG_WARNING, "Can't get wallet address");
    zyr_chain_addr_t l_seller = *l_wallet_addr;
    free(l_wallet_addr);
    zyr_chain_datum_tx_t *l_cond_tx = zyr_ledger_tx_find_datum_by_hash(l_ledger, &a_price.tx_hash, nullptr, false);
    if (!l_cond_tx)
        return s_fail(ZYR_LOG_WARNING, "Requested conditional transaction not found");
    const char *l_tx_ticker = zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, &a_price.tx_hash);
    if (!l_tx_ticker)
        return s_fail(ZYR_LOG_WARNING, "Can't get ticker from tx");
    const std::string l_sell_ticker = l_tx_ticker;
    int l_prev_idx = 0;
    zyr_chain_tx_out_cond_t *l_cond =
        zyr_chain_datum_tx_out_cond_get(l_cond_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE, &l_prev_idx);
    if (!l_cond)
        return s_fail(ZYR_LOG_WARNING, "Requested conditional transaction has no XCHANGE output");
    if (zyr_ledger_tx_hash_is_used_out_item(l_ledger, &a_price.tx_hash, l_prev_idx, nullptr))
        return s_fail(ZYR_LOG_WARNING, "Requested conditional transaction is already used out");
    if (memcmp(&l_seller, &l_cond->subtype_body.srv_xchange.seller_addr, sizeof(zyr_chain_addr_t)))
        return s_fail(ZYR_LOG_WARNING, "Only owner can invalidate exchange transaction");

    tx_guard l_tx;
    if (!l_tx.tx || zyr_chain_datum_tx_add_in_cond_item(&l_tx.tx, &a_price.tx_hash, (uint32_t)l_prev_idx, 0) != 1)
        return s_fail(ZYR_LOG_ERROR, "Can't compose the transaction input");
    uint256_t l_net_fee = uint256_0;
    zyr_chain_addr_t l_net_fee_addr = {};
    bool l_net_fee_used = zyr_chain_net_tx_get_fee(l_net->id, &l_net_fee, &l_net_fee_addr);
    uint256_t l_total_fee = a_price.fee;
    if (l_net_fee_used && zyr_uint256_add_checked(l_total_fee, l_net_fee, &l_total_fee))
        return s_fail(ZYR_LOG_WARNING, "Total fee overflow");
    const uint256_t l_value = l_cond->value;
    if (l_sell_ticker != l_native) {
        uint256_t l_transfer = uint256_0;
        zyr_list_t *l_outs = zyr_chain_wallet_cache_select_outs(l_net->id, l_native, &l_seller, l_total_fee, &l_transfer);
        if (!l_outs)
            return s_fail(ZYR_LOG_WARNING, "Nothing to pay for network fee (not enough funds)");
        uint256_t l_added = zyr_chain_datum_tx_add_in_item_list(&l_tx.tx, l_outs);
        zyr_list_free_full(l_outs, nullptr);
        if (compare256(l_added, l_transfer))
            return s_fail(ZYR_LOG_ERROR, "Can't compose the transaction input");
        if (zyr_chain_datum_tx_add_out_ext_item(&l_tx.tx, &l_seller, l_value, l_sell_ticker.c_str()) != 1)
            return s_fail(ZYR_LOG_ERROR, "Cant add returning coins output");
        if (l_net_fee_used && zyr_chain_datum_tx_add_out_ext_item(&l_tx.tx, &l_net_fee_addr, l_net_fee, l_native) != 1)
            return s_fail(ZYR_LOG_ERROR, "Cant add network fee output");
        uint256_t l_back = uint256_0;
        if (compare256(l_transfer, l_total_fee) > 0) {
            l_back.hi = l_transfer.hi - l_total_fee.hi - (l_transfer.lo < l_total_fee.lo ? 1 : 0);
            l_back.lo = l_transfer.lo - l_total_fee.lo;
        }
        if (!s_zero(l_back) && zyr_chain_datum_tx_add_out_ext_item(&l_tx.tx, &l_seller, l_back, l_native) != 1)
            return s_fail(ZYR_LOG_ERROR, "Cant add fee cachback output");
    } else {
        if (compare256(l_total_fee, l_value) >= 0)
            return s_fail(ZYR_LOG_WARNING, "Total fee is greater or equal than order liquidity");
        uint256_t l_back;
        l_back.hi = l_value.hi - l_total_fee.hi - (l_value.lo < l_total_fee.lo ? 1 : 0);
        l_back.lo = l_value.lo - l_total_fee.lo;
        if (zyr_chain_datum_tx_add_out_ext_item(&l_tx.tx, &l_seller, l_back, l_native) != 1)
            return s_fail(ZYR_LOG_ERROR, "Cant add returning coins output");
        if (l_net_fee_used && zyr_chain_datum_tx_add_out_ext_item(&l_tx.tx, &l_net_fee_addr, l_net_fee, l_native) != 1)
            return s_fail(ZYR_LOG_ERROR, "Cant add network fee output");
    }
    if (!s_zero(a_price.fee) && zyr_chain_datum_tx_add_fee_item(&l_tx.tx, a_price.fee) != 1)
        return s_fail(ZYR_LOG_ERROR, "Cant add validator's fee output");
    zyr_enc_key_t *l_key = zyr_chain_wallet_get_key(a_wallet, 0);
    int l_signed = l_key ? zyr_chain_datum_tx_add_sign_item(&l_tx.tx, l_key) : -1;
    zyr_enc_key_delete(l_key);
    if (l_signed != 1)
        return s_fail(ZYR_LOG_ERROR, "Can't add sign output");
    zyr_chain_datum_t *l_datum =
        zyr_chain_datum_create(ZYR_CHAIN_DATUM_TX, l_tx.tx, zyr_chain_datum_tx_get_size(l_tx.tx));
    if (!l_datum)
        return s_fail(ZYR_LOG_CRITICAL, c_error_memory_alloc);
    zyr_chain_t *l_chain = zyr_chain_net_get_default_chain_by_chain_type(l_net, CHAIN_TYPE_TX);
    char *l_hash = l_chain ? zyr_chain_mempool_datum_add(l_datum, l_chain, "hex") : nullptr;
    free(l_datum);
    return l_hash;
}

// One open order as listed.
struct listed_order {
    zyr_hash_fast_t order_hash, order_root;
    zyr_chain_addr_t seller;
    std::string sell, buy;
    uint256_t rate, value;
};

bool s_append_json(json_object *a_array, const listed_order &a_o, bool a_migrate)
{
    if (!a_array || s_blank(a_o.order_hash) || zyr_chain_addr_is_blank(&a_o.seller) || a_o.sell.empty() ||
        a_o.buy.empty()) {
        log_it(ZYR_LOG_WARNING, "Invalid arguments for the order entry");
        return false;
    }
    if (s_zero(a_o.value))
        return false;
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, "order_hash", json_object_new_string(s_hex(a_o.order_hash).c_str()));
    if (!s_blank(a_o.order_root))
        json_object_object_add(l_obj, "order_root", json_object_new_string(s_hex(a_o.order_root).c_str()));
    json_object_object_add(l_obj, "seller_addr", json_object_new_string(zyr_chain_addr_to_str_static_(&a_o.seller).s));
    json_object_object_add(l_obj, "pair", json_object_new_string((a_o.sell + "/" + a_o.buy).c_str()));
    json_object_object_add(l_obj, "sell_token", json_object_new_string(a_o.sell.c_str()));
    json_object_object_add(l_obj, "buy_token", json_object_new_string(a_o.buy.c_str()));
    const char *l_coins = nullptr;
    zyr_uint256_to_char(a_o.rate, &l_coins);
    json_object_object_add(l_obj, "rate", json_object_new_string(l_coins ? l_coins : "0"));
    const char *l_int = zyr_uint256_to_char(a_o.value, &l_coins);
    json_object_object_add(l_obj, "remain_coins", json_object_new_string(l_coins ? l_coins : "0"));
    json_object_object_add(l_obj, "remain_mivanto", json_object_new_string(l_int ? l_int : "0"));
    json_object_object_add(l_obj, "availability", json_object_new_string(a_migrate ? "migrate" : "cancel_only"));
    json_object_array_add(a_array, l_obj);
    return true;
}

struct roots_walk {
    std::vector<std::pair<const zyr_chain_datum_tx_t *, zyr_hash_fast_t>> roots;
};

void s_tx_is_order_check(const zyr_chain_net_view_t *, const zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t *a_hash,
                         void *a_arg)
{
    auto *l_walk = (roots_walk *)a_arg;
    if (!zyr_chain_datum_tx_out_cond_get(a_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE, nullptr))
        return;
    if (zyr_chain_datum_tx_item_get(a_tx, nullptr, nullptr, ZYR_CHAIN_TX_ITEM_TYPE_IN_COND, nullptr))
        return;
    l_walk->roots.emplace_back(a_tx, *a_hash);
}

const char *s_opt(int a_argc, char **a_argv, int a_from, const char *a_name)
{
    const char *l_value = nullptr;
    zyr_cli_server_cmd_find_option_val(a_argv, a_from, a_argc, a_name, &l_value);
    return l_value;
}

int s_cli_orders(int a_argc, char **a_argv, int a_index, json_object *a_reply, int a_version)
{
    const char *l_net_name = s_opt(a_argc, a_argv, a_index, "-net");
    if (!l_net_name) {
        zyr_json_rpc_error_add(a_reply, 1, "Command 'orders' requires parameter -net");
        return -1;
    }
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net) {
        zyr_json_rpc_error_add(a_reply, 2, "Network %s not found", l_net_name);
        return -2;
    }
    const char *l_addr_text = s_opt(a_argc, a_argv, a_index, "-addr");
    if (!l_addr_text)
        l_addr_text = s_opt(a_argc, a_argv, a_index, "-seller");
    zyr_chain_addr_t l_filter = {};
    bool l_filtered = false;
    if (l_addr_text) {
        zyr_chain_addr_t *l_addr = zyr_chain_addr_from_str(l_addr_text);
        if (!l_addr) {
            zyr_json_rpc_error_add(a_reply, 39, "Cannot convert string '%s' to binary address.", l_addr_text);
            return -39;
        }
        l_filter = *l_addr;
        free(l_addr);
        if (zyr_chain_addr_check_sum(&l_filter)) {
            zyr_json_rpc_error_add(a_reply, 19, "Incorrect address wallet");
            return -19;
        }
        if (l_filter.net_id != l_net->id) {
            zyr_json_rpc_error_add(a_reply, 20, "Address %s does not belong to the %s network.", l_addr_text,
                                   l_net->name);
            return -20;
        }
        l_filtered = true;
    }
    bool l_switch = true;
    uint64_t l_policy_start = 0;
    if (zyr_chain_policy_get_ts_start(l_net->id, 5, &l_policy_start))
        l_switch = zyr_ledger_get_blockchain_time(l_net->ledger) < l_policy_start;
    zyr_chain_net_srv_xchange_whitelist_t l_whitelist = s_whitelist.load();

    json_object *l_orders = json_object_new_array();
    size_t l_total = 0;
    roots_walk l_walk;
    const zyr_chain_net_view_t *l_view = zyr_chain_net_view_by_id(l_net->id);
    if (l_view && l_net->ledger)
        zyr_chain_net_get_tx_all(l_view, ZYR_CHAIN_NET_TX_SEARCH_TYPE_CELL_UNSPENT, s_tx_is_order_check, &l_walk);
    for (const auto &[l_root_tx, l_root_hash] : l_walk.roots) {
        const zyr_chain_tx_out_cond_t *l_root_cond =
            zyr_chain_datum_tx_out_cond_get(l_root_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE, nullptr);
        if (!l_root_cond)
            continue;
        const auto &l_x = l_root_cond->subtype_body.srv_xchange;
        if (l_filtered && memcmp(&l_filter, &l_x.seller_addr, sizeof(l_filter)))
            continue;
        zyr_hash_fast_t l_last =
            zyr_ledger_get_final_chain_tx_hash(l_net->ledger, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE, &l_root_hash, false);
        if (s_blank(l_last))
            continue;
        zyr_chain_datum_tx_t *l_last_tx = zyr_ledger_tx_find_datum_by_hash(l_net->ledger, &l_last, nullptr, false);
        const zyr_chain_tx_out_cond_t *l_last_cond =
            l_last_tx ? zyr_chain_datum_tx_out_cond_get(l_last_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE, nullptr)
                      : nullptr;
        if (!l_last_cond || s_zero(l_last_cond->value))
            continue;
        const char *l_sell = zyr_ledger_tx_get_token_ticker_by_hash(l_net->ledger, &l_root_hash);
        char l_buy[11] = {};
        memcpy(l_buy, l_x.buy_token, sizeof(l_x.buy_token));
        if (!l_sell || !*l_buy)
            continue;
        listed_order l_o{l_last, l_root_hash, l_x.seller_addr, l_sell, l_buy,
                         l_last_cond->subtype_body.srv_xchange.rate, l_last_cond->value};
        bool l_migrate = l_switch && l_whitelist &&
                         l_whitelist(l_sell, l_x.sell_net_id, l_buy, l_x.buy_net_id);
        if (s_append_json(l_orders, l_o, l_migrate))
            l_total++;
    }
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, "orders", l_orders);
    json_object_object_add(l_obj, a_version == 1 ? "number of orders" : "total_orders",
                           json_object_new_uint64(l_total));
    json_object_array_add(a_reply, l_obj);
    return 0;
}

int s_cli_remove(int a_argc, char **a_argv, int a_index, json_object *a_reply, int a_version)
{
    const char *l_sub = "remove";
    const char *l_net_name = s_opt(a_argc, a_argv, a_index, "-net");
    if (!l_net_name) {
        zyr_json_rpc_error_add(a_reply, 22, "Command 'order %s' requires parameter -net", l_sub);
        return -22;
    }
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net) {
        zyr_json_rpc_error_add(a_reply, 23, "Network %s not found", l_net_name);
        return -23;
    }
    const char *l_wallet_name = s_opt(a_argc, a_argv, a_index, "-w");
    if (!l_wallet_name) {
        zyr_json_rpc_error_add(a_reply, 24, "Command 'order %s' requires parameter -w", l_sub);
        return -24;
    }
    zyr_chain_wallet_t *l_wallet = zyr_chain_wallet_open(l_wallet_name, zyr_chain_wallet_get_path(g_config), nullptr);
    if (!l_wallet) {
        zyr_json_rpc_error_add(a_reply, 25, "Specified wallet not found");
        return -25;
    }
    const char *l_sign_text = zyr_chain_wallet_check_sign(l_wallet);
    const std::string l_warning = l_sign_text ? l_sign_text : "";
    const char *l_order_text = s_opt(a_argc, a_argv, a_index, "-order");
    if (!l_order_text) {
        zyr_chain_wallet_close(l_wallet);
        zyr_json_rpc_error_add(a_reply, 26, "Command 'order %s' requires parameter -order", l_sub);
        return -26;
    }
    const char *l_fee_text = s_opt(a_argc, a_argv, a_index, "-fee");
    if (!l_fee_text) {
        zyr_chain_wallet_close(l_wallet);
        zyr_json_rpc_error_add(a_reply, 27, "Command 'order %s' requires parameter -fee", l_sub);
        return -27;
    }
    uint256_t l_fee = strchr(l_fee_text, '.') && !strchr(l_fee_text, '+') ? zyr_uint256_scan_decimal(l_fee_text)
                                                                          : zyr_uint256_scan_uninteger(l_fee_text);
    zyr_hash_fast_t l_order = {};
    if (zyr_chain_hash_fast_from_str(l_order_text, &l_order))
        l_order = c_blank;
    char *l_tx_hash = nullptr;
    int l_ret = zyr_chain_net_srv_xchange_remove(l_net, &l_order, l_fee, l_wallet, &l_tx_hash);
    zyr_chain_wallet_close(l_wallet);
    switch (l_ret) {
    case 0: {
        json_object *l_obj = json_object_new_object();
        if (a_version == 1) {
            json_object_object_add(l_obj, "status", json_object_new_string("Order successfully removed"));
            json_object_object_add(l_obj, "Created inactivate tx with hash", json_object_new_string(l_tx_hash));
        } else {
            json_object_object_add(l_obj, "status", json_object_new_string("success"));
            json_object_object_add(l_obj, "tx_hash", json_object_new_string(l_tx_hash));
        }
        free(l_tx_hash);
        json_object_array_add(a_reply, l_obj);
        return 0;
    }
    case 2:
        zyr_json_rpc_error_add(a_reply, 2, "Can't get fee value.");
        return 2;
    case 3:
        zyr_json_rpc_error_add(a_reply, 3, "%s\nSpecified order not found", l_warning.c_str());
        return 3;
    case 4:
        zyr_json_rpc_error_add(a_reply, 4, "%s\nCan't create price object from order", l_warning.c_str());
        return 4;
    case 5: {
        // The price is formed again to name the current transaction.
        price_t l_price;
        zyr_chain_datum_tx_t *l_root = zyr_ledger_tx_find_datum_by_hash(l_net->ledger, &l_order, nullptr, false);
        if (!l_root || !s_price_from_order(l_net, l_root, l_order, l_fee, false, l_price))
            l_price.tx_hash = c_blank;
        zyr_json_rpc_error_add(a_reply, 5, "Can't create invalidate transaction from: %s\n", s_hex(l_price.tx_hash).c_str());
        return 5;
    }
    default:
        zyr_json_rpc_error_add(a_reply, 28, "An error occurred with an unknown code: %d.", l_ret);
        return 1;
    }
}

} // namespace

int zyr_chain_net_srv_xchange_remove(zyr_chain_net_t *net, const zyr_hash_fast_t *order_hash, uint256_t fee,
                                     zyr_chain_wallet_t *wallet, char **out_tx_hash)
{
    if (!net || !order_hash || !wallet)
        return 1;
    if (s_zero(fee))
        return 2;
    zyr_chain_datum_tx_t *l_root = net->ledger ? zyr_ledger_tx_find_datum_by_hash(net->ledger, order_hash, nullptr, false)
                                               : nullptr;
    if (!l_root)
        return 3;
    price_t l_price;
    if (!s_price_from_order(net, l_root, *order_hash, fee, false, l_price))
        return 4;
    char *l_hash = s_tx_invalidate(l_price, wallet);
    if (!l_hash)
        return 5;
    if (out_tx_hash)
        *out_tx_hash = l_hash;
    else
        free(l_hash);
    return 0;
}

int zyr_chain_net_srv_xchange_order_cli(int argc, char **argv, int arg_index, json_object *reply, int version)
{
    const char *l_word = arg_index < argc ? argv[arg_index] : nullptr;
    if (l_word && !strcmp(l_word, "remove"))
        return s_cli_remove(argc, argv, arg_index, reply, version);
    if (l_word && !strcmp(l_word, "orders"))
        return s_cli_orders(argc, argv, arg_index, reply, version);
    zyr_json_rpc_error_add(reply, 60, "Only 'order remove' and 'orders' are supported");
    return -60;
}

bool zyr_chain_net_srv_xchange_get_fee(uint64_t, uint256_t *, zyr_chain_addr_t *, uint16_t *)
{
    return false;  // the fee table is never filled
}

json_object *zyr_chain_net_srv_xchange_print_fee_json(zyr_chain_net_t *net)
{
    if (!net)
        return nullptr;
    return json_object_new_string("service has not announced a commission fee");
}

void zyr_chain_net_srv_xchange_set_whitelist(zyr_chain_net_srv_xchange_whitelist_t resolver)
{
    s_whitelist.store(resolver);
}

namespace {

zyr_node::order_terms s_xchange_terms(const zyr_chain_tx_out_cond_t *a_cond)
{
    const auto &x = a_cond->subtype_body.srv_xchange;
    return {!s_zero(x.rate), std::string(x.buy_token, strnlen(x.buy_token, sizeof x.buy_token)), &x.seller_addr,
            x.rate};
}

// An exchange order's rate is what one coin of it costs in the buy token: exec x rate.
bool s_xchange_price(const zyr_node::order_terms &a_terms, const char *, uint256_t a_exec, uint256_t *a_price)
{
    return zyr_dex_coin_mul_fits(a_exec, a_terms.rate, a_price);
}

const zyr_node::order_kind c_xchange_orders = {ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE, s_xchange_terms,
                                                s_xchange_price, "Exchange"};

}  // namespace

int zyr_chain_net_srv_xchange_verificator(zyr_ledger_t *ledger, zyr_chain_tx_out_cond_t *cond,
                                          zyr_chain_datum_tx_t *tx, bool owner, bool for_apply)
{
    (void)for_apply;
    return zyr_node::order_check(ledger, tx, cond, owner, c_xchange_orders);
}

bool zyr_chain_net_srv_xchange_orders_join(void)
{
    return zyr_node::order_kind_add(&c_xchange_orders);
}
