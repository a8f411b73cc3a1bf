/*
 * Exchange order removal. An order partly filled lives on in the exchange output of the
 * transaction that filled it, so the order is followed from its creating transaction through
 * each spender to the last transaction whose exchange output is unspent; that output is spent
 * back to the seller, who must be the wallet.
 */
#include "chain/wallet/zyr_chain_tx_compose_internal.h"

#include "sdk/core/zyr_log.h"

#include <json-c/json.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#define LOG_TAG "zyr_chain_tx_compose"

using namespace zyr_compose;

namespace {

// A node that keeps naming spenders cannot hold the walk forever.
constexpr size_t c_walk_max = 10000;

// True when the reply's last entry is the datum query's "no such output" entry.
bool s_last_is_no_cond(json_object *reply)
{
    json_object *errors = nullptr;
    if (!json_object_object_get_ex(reply, "errors", &errors) || !json_object_array_length(errors))
        return false;
    json_object *last = json_object_array_get_idx(errors, json_object_array_length(errors) - 1), *code = nullptr;
    return json_object_object_get_ex(last, "code", &code) && json_object_get_int(code) == -4 &&
           !strcmp(zyr_tx_json::text(last, "message") ? zyr_tx_json::text(last, "message") : "",
                   "No transaction output condition found\n");
}

}  // namespace

zyr_chain_net_srv_xchange_price_t *
zyr_chain_net_srv_xchange_price_from_order_compose(const zyr_chain_tx_out_cond_t *cond, uint64_t value,
                                                   const zyr_hash_fast_t *order_hash, const zyr_hash_fast_t *tx_hash,
                                                   const char *token_ticker, const uint256_t *fee, bool allow_no_tx,
                                                   zyr_chain_tx_compose_config_t *config)
{
    if (!cond || !order_hash || !config) {
        zyr_log_sanity();
        return nullptr;
    }
    static const zyr_hash_fast_t zero = {};
    bool no_tx = !tx_hash || !memcmp(tx_hash, &zero, sizeof(zero));
    if (no_tx && !allow_no_tx)
        return nullptr;
    auto *price = (zyr_chain_net_srv_xchange_price_t *)calloc(1, sizeof(zyr_chain_net_srv_xchange_price_t));
    if (!price) {
        zyr_log_alloc_error();
        return nullptr;
    }
    if (token_ticker)
        zyr_chain_ticker_copy(price->token_sell, token_ticker);
    price->datoshi_sell = cond->value;
    zyr_chain_ticker_copy(price->token_buy, cond->subtype_body.srv_xchange.buy_token);
    price->rate = cond->subtype_body.srv_xchange.rate;
    if (fee)
        price->fee = *fee;
    if (no_tx)
        log_it(ZYR_LOG_ERROR, "this order have no active conditional transaction");
    else
        price->tx_hash = *tx_hash;
    price->order_hash = *order_hash;
    price->creator_addr = cond->subtype_body.srv_xchange.seller_addr;
    price->value = value;
    return price;
}

zyr_chain_datum_tx_t *zyr_xchange_tx_invalidate_compose(const zyr_chain_net_srv_xchange_price_t *price,
                                                        const zyr_chain_tx_out_cond_t *cond,
                                                        const zyr_chain_addr_t *wallet_addr,
                                                        const zyr_chain_addr_t *seller_addr, const char *token_ticker,
                                                        uint32_t out_idx, zyr_chain_tx_compose_config_t *config)
{
    if (!config) {
        zyr_log_sanity();
        return nullptr;
    }
    if (!price || !wallet_addr || !cond || !seller_addr || !token_ticker)
        return fail(config, 30, "Invalid parameters of the order invalidation");
    if (memcmp(seller_addr, wallet_addr, sizeof(zyr_chain_addr_t)))
        return fail(config, 31, "Only owner can invalidate exchange transaction");
    scratch w(config);
    if (!(w.tx = zyr_chain_datum_tx_create()) ||
        zyr_chain_datum_tx_add_in_cond_item(&w.tx, &price->tx_hash, out_idx, 0) != 1)
        return w.bail(24, "Can't compose the transaction input");
    net_fee nf;
    uint256_t fee_total;
    if (int rc = get_fee_total(config, nf, price->fee, &fee_total))
        return rc > 0 ? w.bail(23, "Not enough funds to pay fee") : nullptr;
    const uint256_t value = cond->value;
    if (strcmp(token_ticker, config->native_ticker)) {
        json_object *outs = w.keep(zyr_get_remote_tx_outs(config->native_ticker, wallet_addr, config));
        if (!outs)
            return nullptr;
        uint256_t collected = uint256_0;
        zyr_list_t *list = w.keep(select(outs, fee_total, &collected));
        if (!list)
            return w.bail(23, "Not enough funds to pay fee");
        if (!append_inputs(&w.tx, list, collected))
            return w.bail(24, "Can't compose the transaction input");
        if (zyr_chain_datum_tx_add_out_std_item(&w.tx, seller_addr, value, token_ticker, 0) != 1)
            return w.bail(25, "Cant add returning coins output");
        if (nf.used && zyr_chain_datum_tx_add_out_std_item(&w.tx, nf.addr, nf.value, config->native_ticker, 0) != 1)
            return w.bail(26, "Cant add network fee output");
        uint256_t back = sub(collected, fee_total);
        if (!is_zero(back) &&
            zyr_chain_datum_tx_add_out_std_item(&w.tx, seller_addr, back, config->native_ticker, 0) != 1)
            return w.bail(27, "Cant add fee cachback output");
    } else {
        if (compare(value, fee_total) <= 0)
            return w.bail(28, "Total fee is greater or equal than order liquidity");
        if (zyr_chain_datum_tx_add_out_std_item(&w.tx, seller_addr, sub(value, fee_total), config->native_ticker, 0) !=
            1)
            return w.bail(25, "Cant add returning coins output");
        if (nf.used && zyr_chain_datum_tx_add_out_std_item(&w.tx, nf.addr, nf.value, config->native_ticker, 0) != 1)
            return w.bail(26, "Cant add network fee output");
    }
    if (!is_zero(price->fee) && zyr_chain_datum_tx_add_fee_item(&w.tx, price->fee) != 1)
        return w.bail(29, "Cant add validator's fee output");
    return w.release();
}

zyr_chain_datum_tx_t *zyr_chain_tx_compose_datum_xchange_order_remove(const zyr_hash_fast_t *order_hash, uint256_t fee,
                                                                      const zyr_chain_addr_t *wallet_addr,
                                                                      zyr_chain_tx_compose_config_t *config)
{
    if (!config) {
        zyr_log_sanity();
        return nullptr;
    }
    if (!order_hash || !wallet_addr)
        return fail(config, 1, "Invalid arguments");
    if (is_zero(fee))
        return fail(config, 4, "Fee must be greater than 0");
    std::string current = hash_hex(*order_hash);
    zyr_hash_fast_t last_hash = {};
    std::unique_ptr<datum_info> last;
    for (size_t step = 0;; step++) {
        if (step == c_walk_max)
            return fail(config, 17, "Failed to get datum info from remote node");
        if (zyr_chain_hash_fast_from_str(current.c_str(), &last_hash))
            return fail(config, 5, "Failed to get hash from string");
        last = std::make_unique<datum_info>();
        fetch_datum(config, current, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE, true, true, false, *last);
        if (!last->found) {
            if (s_last_is_no_cond(config->response_handler))
                return fail(config, 20, "No transaction output condition found");
            return fail(config, 17, "Failed to get datum info from remote node");
        }
        if (last->spent_by.empty())
            break;
        current = last->spent_by;
    }
    const zyr_chain_tx_out_cond_t *cond = last->cond;
    const std::string &ticker = last->ticker;
    int idx = last->idx;
    zyr_chain_net_srv_xchange_price_t *price = zyr_chain_net_srv_xchange_price_from_order_compose(
        cond, 0, order_hash, &last_hash, ticker.c_str(), &fee, false, config);
    if (!price) {
        log_it(ZYR_LOG_ERROR, "failed to get price");
        return fail(config, 20, "No transaction output condition found");
    }
    zyr_chain_datum_tx_t *tx = zyr_xchange_tx_invalidate_compose(
        price, cond, wallet_addr, &cond->subtype_body.srv_xchange.seller_addr, ticker.c_str(), (uint32_t)idx, config);
    free(price);
    return tx;
}

json_object *zyr_chain_tx_compose_xchange_order_remove(const zyr_chain_tx_compose_node_t *node, const char *order_hash,
                                                       const char *fee, const zyr_chain_addr_t *wallet_addr)
{
    zyr_chain_tx_compose_config_t *config = zyr_chain_tx_compose_config_init(node);
    if (!config)
        return config_failure(1, "Invalid arguments");
    uint256_t fee_v = zyr_chain_tx_compose_amount_from_str(fee);
    zyr_hash_fast_t hash = {};
    static const zyr_hash_fast_t zero = {};
    if (is_zero(fee_v)) {
        log_it(ZYR_LOG_ERROR, "unrecognized number in '-fee' param");
        fail(config, 4, "Format -fee <256 bit integer>");
    } else if (!order_hash || zyr_chain_hash_fast_from_str(order_hash, &hash) || !memcmp(&hash, &zero, sizeof(zero))) {
        fail(config, 5, "Invalid order hash");
    }
    if (!zyr_chain_tx_compose_reply_ok(config->response_handler))
        return finish(config, nullptr);
    return finish(config, zyr_chain_tx_compose_datum_xchange_order_remove(&hash, fee_v, wallet_addr, config));
}
