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

datum_info::~datum_info()
{
    zyr_chain_datum_tx_delete(tx);
    free(cond);
}

void fetch_datum(zyr_chain_tx_compose_config_t *config, const std::string &hash_text, uint8_t subtype, bool from_ledger,
                 bool want_ticker, bool keep_tx, datum_info &out)
{
    void *copy = nullptr;
    char *spent_by = nullptr, *ticker = nullptr;
    zyr_chain_datum_tx_t *tx = zyr_chain_tx_compose_get_datum_info(
        hash_text.c_str(), config, subtype, &copy, &spent_by, want_ticker ? &ticker : nullptr, &out.idx, from_ledger);
    out.cond = (zyr_chain_tx_out_cond_t *)copy;
    out.spent_by = spent_by ? spent_by : "";
    out.ticker = ticker ? ticker : "";
    free(spent_by);
    free(ticker);
    out.found = tx && out.cond;
    if (keep_tx)
        out.tx = tx;
    else
        zyr_chain_datum_tx_delete(tx);
}

scratch::~scratch()
{
    zyr_chain_datum_tx_delete(tx);
    for (auto *l : m_lists)
        free_outs(l);
    for (auto *j : m_jsons)
        json_object_put(j);
}

zyr_list_t *scratch::keep(zyr_list_t *list)
{
    if (list)
        m_lists.push_back(list);
    return list;
}

json_object *scratch::keep(json_object *json)
{
    if (json)
        m_jsons.push_back(json);
    return json;
}

zyr_chain_datum_tx_t *scratch::bail(int code, const char *message) { return fail(config, code, "%s", message); }

zyr_chain_datum_tx_t *scratch::release()
{
    zyr_chain_datum_tx_t *t = tx;
    tx = nullptr;
    return t;
}

bool get_net_fee(zyr_chain_tx_compose_config_t *config, net_fee &fee)
{
    int state = zyr_chain_tx_compose_get_net_fee(&fee.value, &fee.addr, config);
    fee.used = state > 0;
    return state >= 0;
}

zyr_list_t *select(json_object *outs, uint256_t needed, uint256_t *total)
{
    size_t count = outs && json_object_is_type(outs, json_type_array) ? json_object_array_length(outs) : 0;
    return count ? zyr_chain_tx_compose_select_outs(outs, count, needed, total, false) : nullptr;
}

bool append_inputs(zyr_chain_datum_tx_t **tx, zyr_list_t *list, uint256_t total)
{
    return !compare(zyr_chain_datum_tx_add_in_item_list(tx, list), total);
}

void free_outs(zyr_list_t *list) { zyr_list_free_full(list, free); }

int get_fee_total(zyr_chain_tx_compose_config_t *config, net_fee &nf, uint256_t fee, uint256_t *total)
{
    if (!get_net_fee(config, nf))
        return -1;
    *total = fee;
    return nf.used && !add(fee, nf.value, total) ? 1 : 0;
}

int add_inputs(zyr_chain_datum_tx_t **tx, json_object *outs, uint256_t needed, uint256_t *collected)
{
    uint256_t total = uint256_0;
    zyr_list_t *list = select(outs, needed, &total);
    if (!list)
        return 1;
    bool ok = append_inputs(tx, list, total);
    free_outs(list);
    if (!ok)
        return 2;
    *collected = total;
    return 0;
}

uint256_t div_small(uint256_t value, uint64_t divisor)
{
    uint256_t q;
    q.hi = value.hi / divisor;
    uint128_t r = value.hi % divisor;
    uint128_t x1 = (r << 64) | (uint64_t)(value.lo >> 64);
    uint128_t q1 = x1 / divisor, r1 = x1 % divisor;
    uint128_t x0 = (r1 << 64) | (uint64_t)value.lo;
    q.lo = (q1 << 64) | (x0 / divisor);
    return q;
}

json_object *first(json_object *a)
{
    return a && json_object_is_type(a, json_type_array) && json_object_array_length(a) ? json_object_array_get_idx(a, 0)
                                                                                       : nullptr;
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
    int rc = get_fee_total(config, p.nf, p.fee, &p.fee_total);
    if (rc) {
        if (rc > 0)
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
    json_object *token_outs =
        p.native ? json_object_get(native_outs) : zyr_get_remote_tx_outs(p.ticker, p.wallet, config);
    bool ok = false;
    rc = token_outs ? add_inputs(tx, token_outs, p.token_needed, &p.token_collected) : 1;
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

}  // namespace zyr_compose
