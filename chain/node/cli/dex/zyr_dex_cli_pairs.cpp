/*
 * "srv_dex pairs" (the whitelisted pairs touching the network, with their fee settings and the
 * network's default fee) and "srv_dex decree" (a service decree changing that configuration,
 * written as TSD records, signed by the wallet and the service certificate and placed in the
 * mempool; the node applies it later through the decree callback).
 */
#include "chain/node/cli/dex/zyr_dex_cli_compose.h"

#include "chain/node/mempool/tx/zyr_chain_mempool_tx.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/crypto/zyr_cert.h"

#include <cerrno>
#include <cstdlib>

#define LOG_TAG "zyr_chain_net_srv_dex"

namespace zyr_dex {

namespace {

json_object *s_pair_json(const zyr_dex_pair_key_t &k, const zyr_chain_net_t *a_net)
{
    json_object *o = json_object_new_object(), *l_fee = json_object_new_object();
    json_object_object_add(o, "base_token", json_object_new_string(k.token_base));
    json_object_object_add(o, "quote_token", json_object_new_string(k.token_quote));
    json_object_object_add(o, "net_id_base", json_object_new_uint64(k.net_id_base));
    json_object_object_add(o, "net_id_quote", json_object_new_uint64(k.net_id_quote));
    uint256_t l_value = uint256_0;
    s_dex_fee_config_to_val(&l_value, k.fee_config, a_net->id);
    json_object_object_add(l_fee, "config", json_object_new_int(k.fee_config));
    json_object_object_add(l_fee, "value", json_object_new_string(s_coins(l_value)));
    if (k.fee_config & 0x80) {
        json_object_object_add(l_fee, "type", json_object_new_string(k.fee_config & 0x7F ? "input_pct" : "disabled"));
        json_object_object_add(l_fee, "pct_divisor", json_object_new_int(s_dex_net_pct_divisor(a_net->id)));
    } else {
        json_object_object_add(l_fee, "type", json_object_new_string("native"));
        json_object_object_add(l_fee, "ticker", json_object_new_string(a_net->native_ticker ? a_net->native_ticker : ""));
    }
    json_object_object_add(o, "fee", l_fee);
    return o;
}

struct method_row {
    const char *name;
    uint8_t number;
};
const method_row c_methods[] = {
    {"fee_set", ZYR_DEX_DECREE_METHOD_FEE_SET},
    {"pair_add", ZYR_DEX_DECREE_METHOD_PAIR_ADD},
    {"pair_remove", ZYR_DEX_DECREE_METHOD_PAIR_REMOVE},
    {"pair_fee_set", ZYR_DEX_DECREE_METHOD_PAIR_FEE_SET},
    {"pair_fee_set_all", ZYR_DEX_DECREE_METHOD_PAIR_FEE_SET_ALL},
    {"pct_divisor_set", ZYR_DEX_DECREE_METHOD_PCT_DIVISOR_SET},
};

// The decree's records, written one after another into a fixed buffer.
struct records {
    uint8_t buf[512] = {};
    size_t size = 0;
    void put(uint16_t a_type, const void *a_data, size_t a_size)
    {
        // Every method's records fit: at most 7 + 2 x (6 + 10) + 2 x 14 + 7 bytes for the pair
        // methods (tickers of at most 9 characters), 7 + 38 + 83 for fee_set.
        if (size + ZYR_TSD_HEADER_SIZE + a_size > sizeof buf)
            return;
        size = (size_t)(zyr_tsd_write(buf + size, a_type, a_data, a_size) - buf);
    }
};

// An unsigned number of the text read as C strtoul reads it with that base; false when the
// value does not fit in a_max (so the decree never carries a value other than the one typed).
bool s_read_unsigned(const char *a_text, int a_base, unsigned long a_max, unsigned long *a_out)
{
    errno = 0;
    const char *p = a_text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        p++;
    if (*p == '-')
        return false;
    unsigned long l_value = strtoul(p, nullptr, a_base);
    if (errno == ERANGE || l_value > a_max)
        return false;
    *a_out = l_value;
    return true;
}

// "-fee_pct" / "-fee_native" or else "-fee_config": 1 with the byte, 0 none given, or the
// code of the error added (pair_remove takes none).
int s_fee_option(dex_cli_frame_t *f, json_object *a_reply, bool a_forbidden, uint8_t *a_byte)
{
    const char *l_error = nullptr;
    int l_parsed = s_parse_fee_config_cli(f->argc, f->argv, a_byte, &l_error, f->net->id);
    if (l_parsed < 0)
        return s_dex_cli_usage(a_reply, "%s", l_error ? l_error : "bad fee option");
    if (l_parsed == 0) {
        const char *l_config = s_dex_cli_opt(f, "-fee_config");
        if (!l_config)
            return 0;
        if (a_forbidden)
            return s_dex_cli_usage(a_reply, "pair_remove: fee params not allowed");
        unsigned long l_value = 0;
        if (!s_read_unsigned(l_config, 0, 0xFF, &l_value))
            return s_dex_cli_usage(a_reply, "invalid -fee_config");
        *a_byte = (uint8_t)l_value;
    } else if (a_forbidden) {
        return s_dex_cli_usage(a_reply, "pair_remove: fee params not allowed");
    }
    return 1;
}

} // namespace

int s_dex_cli_pairs(dex_cli_frame_t *f, json_object *a_reply)
{
    json_object *l_obj = json_object_new_object(), *l_pairs = json_object_new_array();
    uint256_t l_fee_amount = uint256_0;
    zyr_chain_addr_t l_fee_addr = {};
    int l_count = 0;
    {
        std::shared_lock l_lock(s_dex_cache_rwlock);
        for (size_t i = 0;; i++) {
            const zyr_dex_pair_t *l_pair = s_dex_pair_index_at(i);
            if (!l_pair)
                break;
            if (l_pair->key.net_id_base != f->net->id && l_pair->key.net_id_quote != f->net->id)
                continue;
            json_object_array_add(l_pairs, s_pair_json(l_pair->key, f->net));
            l_count++;
        }
        if (const zyr_dex_net_fee_t *l_fee = s_dex_net_fee_get(f->net->id)) {
            l_fee_amount = l_fee->fee_amount;
            l_fee_addr = l_fee->fee_addr;
        }
    }
    if (!zyr_chain_addr_is_blank(&l_fee_addr))
        json_object_object_add(l_obj, "fee_addr", json_object_new_string(zyr_chain_addr_to_str_static_(&l_fee_addr).s));
    json_object_object_add(l_obj, "fee_default", json_object_new_string(s_coins(l_fee_amount)));
    json_object_object_add(l_obj, "pairs", l_pairs);
    json_object_object_add(l_obj, "count", json_object_new_int(l_count));
    f->reply_obj = l_obj;
    return s_dex_cli_tail(f, a_reply);
}

int s_dex_cli_decree(dex_cli_frame_t *f, json_object *a_reply)
{
    if (!f->wallet_name)
        return s_dex_cli_usage(a_reply, "decree requires -w wallet");
    const char *l_cert_name = s_dex_cli_opt(f, "-service_key");
    if (!l_cert_name)
        return s_dex_cli_usage(a_reply, "decree requires -service_key");
    zyr_cert_t *l_cert = zyr_cert_find_by_name(l_cert_name);
    if (!l_cert)
        return s_dex_cli_usage(a_reply, "service cert '%.128s' not found", l_cert_name);
    const char *l_method_str = s_dex_cli_opt(f, "-method");
    if (!l_method_str)
        return s_dex_cli_usage(a_reply, "missing -method");
    uint8_t l_method = 0;
    for (const method_row &m : c_methods)
        if (!strcmp(m.name, l_method_str))
            l_method = m.number;
    if (!l_method)
        return s_dex_cli_usage(a_reply, "unknown method '%.64s'", l_method_str);
    zyr_chain_t *l_chain = zyr_chain_net_get_chain_by_chain_type(f->net, 3);
    if (!l_chain)
        return s_dex_cli_env(a_reply, "chain not found");

    records r;
    r.put(ZYR_DEX_DECREE_TSD_TYPE_METHOD, &l_method, 1);
    const char *l_fee_amount_str = s_dex_cli_opt(f, "-fee_amount"), *l_fee_addr_str = s_dex_cli_opt(f, "-fee_addr");
    switch (l_method) {
    case ZYR_DEX_DECREE_METHOD_FEE_SET: {
        if (!l_fee_amount_str || !l_fee_addr_str)
            return s_dex_cli_usage(a_reply, "fee_set requires -fee_amount and -fee_addr");
        uint256_t l_amount = s_dex_parse_amount(l_fee_amount_str);
        if (IS_ZERO_256(l_amount))
            return s_dex_cli_usage(a_reply, "invalid -fee_amount");
        addr_ptr l_addr(zyr_chain_addr_from_str(l_fee_addr_str));
        if (!l_addr)
            return s_dex_cli_usage(a_reply, "invalid -fee_addr");
        r.put(ZYR_DEX_DECREE_TSD_TYPE_FEE_AMOUNT, &l_amount, sizeof l_amount);
        r.put(ZYR_DEX_DECREE_TSD_TYPE_FEE_ADDR, l_addr.get(), sizeof(zyr_chain_addr_t));
        break;
    }
    case ZYR_DEX_DECREE_METHOD_PAIR_ADD:
    case ZYR_DEX_DECREE_METHOD_PAIR_REMOVE:
    case ZYR_DEX_DECREE_METHOD_PAIR_FEE_SET: {
        if (l_fee_amount_str || l_fee_addr_str)
            return s_dex_cli_usage(a_reply, "pair operations: -fee_amount/-fee_addr not allowed");
        const char *l_base = s_dex_cli_opt(f, "-token_base"), *l_quote = s_dex_cli_opt(f, "-token_quote");
        if (!l_base || !l_quote)
            return s_dex_cli_usage(a_reply, "pair operations require -token_base and -token_quote");
        // No token has a longer ticker; the records of a longer one would not fit the buffer.
        if (strlen(l_base) >= ZYR_CHAIN_TICKER_SIZE_MAX)
            return s_dex_cli_usage(a_reply, "invalid -token_base");
        if (strlen(l_quote) >= ZYR_CHAIN_TICKER_SIZE_MAX)
            return s_dex_cli_usage(a_reply, "invalid -token_quote");
        uint64_t l_net_base = f->net->id, l_net_quote = f->net->id;
        if (const char *l_name = s_dex_cli_opt(f, "-net_base")) {
            zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_name);
            if (!l_net)
                return s_dex_cli_usage(a_reply, "invalid -net_base");
            l_net_base = l_net->id;
        }
        if (const char *l_name = s_dex_cli_opt(f, "-net_quote")) {
            zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_name);
            if (!l_net)
                return s_dex_cli_usage(a_reply, "invalid -net_quote");
            l_net_quote = l_net->id;
        }
        r.put(ZYR_DEX_DECREE_TSD_TYPE_TOKEN_BASE, l_base, strlen(l_base) + 1);
        r.put(ZYR_DEX_DECREE_TSD_TYPE_TOKEN_QUOTE, l_quote, strlen(l_quote) + 1);
        r.put(ZYR_DEX_DECREE_TSD_TYPE_NET_BASE, &l_net_base, sizeof l_net_base);
        r.put(ZYR_DEX_DECREE_TSD_TYPE_NET_QUOTE, &l_net_quote, sizeof l_net_quote);
        uint8_t l_byte = 0;
        int l_got = s_fee_option(f, a_reply, l_method == ZYR_DEX_DECREE_METHOD_PAIR_REMOVE, &l_byte);
        if (l_got < 0)
            return l_got;
        if (!l_got && l_method == ZYR_DEX_DECREE_METHOD_PAIR_FEE_SET)
            return s_dex_cli_usage(a_reply, "pair_fee_set requires -fee_pct, -fee_native, or -fee_config");
        if (l_got)
            r.put(ZYR_DEX_DECREE_TSD_TYPE_FEE_CONFIG, &l_byte, 1);
        break;
    }
    case ZYR_DEX_DECREE_METHOD_PAIR_FEE_SET_ALL: {
        if (l_fee_amount_str || l_fee_addr_str)
            return s_dex_cli_usage(a_reply, "pair_fee_set_all: -fee_amount/-fee_addr not allowed");
        uint8_t l_byte = 0;
        int l_got = s_fee_option(f, a_reply, false, &l_byte);
        if (l_got < 0)
            return l_got;
        if (!l_got)
            return s_dex_cli_usage(a_reply, "pair_fee_set_all requires -fee_pct, -fee_native, or -fee_config");
        r.put(ZYR_DEX_DECREE_TSD_TYPE_FEE_CONFIG, &l_byte, 1);
        break;
    }
    default: { // pct_divisor_set
        if (l_fee_amount_str || l_fee_addr_str)
            return s_dex_cli_usage(a_reply, "pct_divisor_set: -fee_amount/-fee_addr not allowed");
        const char *l_text = s_dex_cli_opt(f, "-pct_divisor");
        if (!l_text)
            return s_dex_cli_usage(a_reply, "pct_divisor_set requires -pct_divisor");
        unsigned long l_value = 0;
        if (!s_read_unsigned(l_text, 10, 0xFFFF, &l_value) || l_value < 200 || l_value % 100)
            return s_dex_cli_usage(a_reply, "-pct_divisor must be >= 200 and a multiple of 100");
        uint16_t l_divisor = (uint16_t)l_value;
        r.put(ZYR_DEX_DECREE_TSD_TYPE_PCT_DIVISOR, &l_divisor, sizeof l_divisor);
        break;
    }
    }

    zyr_chain_wallet_t *l_wallet = s_dex_cli_wallet_open(f->wallet_name);
    if (!l_wallet)
        return s_dex_cli_env(a_reply, "wallet open failed");
    zyr_enc_key_t *l_key = zyr_chain_wallet_get_key(l_wallet, 0);
    if (!l_key) {
        zyr_chain_wallet_close(l_wallet);
        return s_dex_cli_env(a_reply, "wallet key not found");
    }
    char *l_hash = zyr_chain_mempool_tx_create_service_decree(l_chain, l_key, l_cert->enc_key, ZYR_DEX_SRV_UID, r.buf,
                                                              r.size, f->fee, "hex");
    zyr_enc_key_delete(l_key);
    zyr_chain_wallet_close(l_wallet);
    json_object *l_obj = json_object_new_object();
    if (l_hash) {
        json_object_object_add(l_obj, "status", json_object_new_string("decree_submitted"));
        json_object_object_add(l_obj, "tx_hash", json_object_new_string(l_hash));
        json_object_object_add(l_obj, "method", json_object_new_string(l_method_str));
        json_object_object_add(l_obj, "tsd_size", json_object_new_int64((int64_t)r.size));
        free(l_hash);
    } else {
        json_object_object_add(l_obj, "status", json_object_new_string("decree_submission_failed"));
        json_object_object_add(l_obj, "error", json_object_new_string("mempool tx creation failed"));
        f->rc = -4;
        f->rc_str = "unknown error";
    }
    f->reply_obj = l_obj;
    return s_dex_cli_tail(f, a_reply);
}

} // namespace zyr_dex
