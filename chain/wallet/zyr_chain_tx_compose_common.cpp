/*
 * Steps the composition calls share: error entries with their log line, the network fee,
 * output selection with input items, the token-and-fee payment of the shared-funds
 * compositions and the final reply.
 */
#include "chain/wallet/zyr_chain_tx_compose_internal.h"

#include "chain/common/zyr_chain_net_tx.h"
#include "sdk/core/zyr_log.h"

#include <json-c/json.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define LOG_TAG "zyr_chain_tx_compose"

namespace zyr_compose {

zyr_chain_datum_tx_t *fail(zyr_chain_tx_compose_config_t *config, int code, const char *format, ...)
{
    char message[1024];
    va_list ap;
    va_start(ap, format);
    vsnprintf(message, sizeof(message), format, ap);
    va_end(ap);
    size_t len = strlen(message);
    log_it(ZYR_LOG_ERROR, "%.*s", (int)(len && message[len - 1] == '\n' ? len - 1 : len), message);
    if (config)
        zyr_chain_tx_compose_error_add(config->response_handler, code, "%s", message);
    return nullptr;
}

json_object *config_failure(int code, const char *message)
{
    log_it(ZYR_LOG_ERROR, "failed to create compose config");
    json_object *reply = json_object_new_object();
    zyr_chain_tx_compose_error_add(reply, code, "%s", message);
    return reply;
}

json_object *finish(zyr_chain_tx_compose_config_t *config, zyr_chain_datum_tx_t *tx)
{
    if (tx && zyr_chain_tx_compose_reply_ok(config->response_handler))
        zyr_chain_net_tx_to_json(tx, config->response_handler);
    else if (!tx)
        log_it(ZYR_LOG_ERROR, "failed to create transaction");
    zyr_chain_datum_tx_delete(tx);
    return zyr_chain_tx_compose_config_return_response(config);
}

std::vector<std::string> split(const char *text)
{
    std::vector<std::string> parts;
    if (!text)
        return parts;
    const char *start = text;
    for (const char *p = text;; ++p) {
        if (*p == ',' || !*p) {
            parts.emplace_back(start, (size_t)(p - start));
            if (!*p)
                break;
            start = p + 1;
        }
    }
    return parts;
}

std::string hash_hex(const zyr_hash_fast_t &hash)
{
    char text[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&hash, text);
    return text;
}

net_fee::~net_fee() { free(addr); }

bool get_net_fee(zyr_chain_tx_compose_config_t *config, net_fee &fee)
{
    int state = zyr_chain_tx_compose_get_net_fee(&fee.value, &fee.addr, config);
    fee.used = state > 0;
    return state >= 0;
}

int add_inputs(zyr_chain_datum_tx_t **tx, json_object *outs, uint256_t needed, uint256_t *collected)
{
    size_t count = outs && json_object_is_type(outs, json_type_array) ? json_object_array_length(outs) : 0;
    uint256_t total = uint256_0;
    zyr_list_t *list = count ? zyr_chain_tx_compose_select_outs(outs, count, needed, &total, false) : nullptr;
    if (!list)
        return 1;
    uint256_t added = zyr_chain_datum_tx_add_in_item_list(tx, list);
    zyr_list_free_full(list, free);
    if (compare(added, total))
        return 2;
    *collected = total;
    return 0;
}

bool add_tsd(zyr_chain_datum_tx_t **tx, uint16_t type, const void *data, size_t size)
{
    zyr_chain_tx_tsd_t *item = zyr_chain_datum_tx_item_tsd_create(data, type, size);
    int rc = item ? zyr_chain_datum_tx_add_item(tx, item) : -1;
    free(item);
    return rc == 1;
}

bool pay_inputs(zyr_chain_datum_tx_t **tx, payment &p, const payment_codes &codes,
                zyr_chain_tx_compose_config_t *config)
{
    p.native = !strcmp(p.ticker, config->native_ticker);
    if (!get_net_fee(config, p.nf))
        return false;
    p.fee_total = p.fee;
    if (p.nf.used && !add(p.fee_total, p.nf.value, &p.fee_total)) {
        fail(config, codes.overflow, "Integer overflow in TX composer");
        return false;
    }
    p.token_needed = p.value;
    if (p.native && !add(p.value, p.fee_total, &p.token_needed)) {
        fail(config, codes.overflow, "Integer overflow in TX composer");
        return false;
    }
    json_object *native_outs = zyr_get_remote_tx_outs(config->native_ticker, p.wallet, config);
    if (!native_outs) {
        if (codes.no_native_message)
            fail(config, codes.no_native, "%s", codes.no_native_message);
        return false;
    }
    json_object *token_outs = p.native ? json_object_get(native_outs)
                                       : zyr_get_remote_tx_outs(p.ticker, p.wallet, config);
    bool ok = false;
    int rc = token_outs ? add_inputs(tx, token_outs, p.token_needed, &p.token_collected) : 1;
    if (rc == 1)
        fail(config, codes.funds, "Not enough funds to transfer");
    else if (rc == 2)
        fail(config, codes.inputs, "Can't compose the transaction input");
    else if (!p.native && (rc = add_inputs(tx, native_outs, p.fee_total, &p.fee_collected)) == 1)
        fail(config, codes.funds, "Not enough funds to pay fee");
    else if (rc == 2)
        fail(config, codes.inputs, "Can't compose the fee transaction input");
    else
        ok = true;
    json_object_put(token_outs);
    json_object_put(native_outs);
    return ok;
}

bool pay_outputs(zyr_chain_datum_tx_t **tx, const payment &p, const payment_codes &codes,
                 zyr_chain_tx_compose_config_t *config)
{
    uint256_t back = sub(p.token_collected, p.token_needed);
    if (!is_zero(back) && zyr_chain_datum_tx_add_out_std_item(tx, p.wallet, back, p.ticker, 0) != 1) {
        fail(config, codes.outputs, "Cant add coin back output");
        return false;
    }
    if (p.nf.used && zyr_chain_datum_tx_add_out_std_item(tx, p.nf.addr, p.nf.value, config->native_ticker, 0) != 1) {
        fail(config, codes.outputs, "Cant add net fee output");
        return false;
    }
    if (!is_zero(p.fee) && zyr_chain_datum_tx_add_fee_item(tx, p.fee) != 1) {
        fail(config, codes.outputs, "Cant add validator fee output");
        return false;
    }
    if (!p.native) {
        uint256_t fee_back = sub(p.fee_collected, p.fee_total);
        if (!is_zero(fee_back) &&
            zyr_chain_datum_tx_add_out_std_item(tx, p.wallet, fee_back, config->native_ticker, 0) != 1) {
            fail(config, codes.outputs, "Cant add fee back output");
            return false;
        }
    }
    return true;
}

} // namespace zyr_compose
