/*
 * The "srv_stake" command; see zyr_chain_node_cli_stake.h. Options are exact words looked
 * up from a fixed position on; the word after an option is its value.
 */
#include "chain/node/cli/zyr_chain_node_cli_stake.h"
#include "chain/node/cli/zyr_chain_node_cli_cmd.h"

#include <json-c/json.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "chain/common/zyr_chain_block_cache.h"
#include "chain/common/zyr_chain_common.h"
#include "chain/common/zyr_chain_datum.h"
#include "chain/common/zyr_chain_datum_decree.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/common/zyr_chain_net_srv.h"
#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "chain/node/base/zyr_dex_math.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/services/order/zyr_chain_net_srv_order.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "chain/node/mempool/store/zyr_chain_mempool.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_time.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/io/zyr_cli_server.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/zyr_stream.h"

#define LOG_TAG "zyr_chain_net_srv_stake_pos_delegate"

namespace zyr_stake_cli {

const uint256_t c_tax_min = {0, 100};  // 1.0e-16 percent
const uint256_t c_tax_max = {0, (uint128_t)100 * 1000000000000000000ULL};

struct args {
    int argc;
    char **argv;
    // The word after the option, looked up from position `from`; NULL when absent or last.
    const char *opt(int a_from, const char *a_name) const
    {
        const char *l_value = nullptr;
        if (a_from < argc)
            zyr_cli_server_cmd_find_option_val(argv, a_from, argc, a_name, &l_value);
        return l_value;
    }
    bool has(int a_from, const char *a_name) const
    {
        return a_from < argc && zyr_cli_server_cmd_check_option(argv, a_from, argc, a_name) >= 0;
    }
    const char *word(int i) const { return i < argc ? argv[i] : nullptr; }
};

struct ctx {
    args a;
    json_object *reply;
    const char *form;  // "hex" or "base58"
    int version;
};

bool is_zero(uint256_t a) { return !a.hi && !a.lo; }

// A coin amount when the text has a point and no "+", else a whole number of mivanto.
uint256_t amount(const char *a_text)
{
    if (!a_text)
        return uint256_0;
    return strchr(a_text, '.') && !strchr(a_text, '+') ? zyr_uint256_scan_decimal(a_text)
                                                       : zyr_uint256_scan_uninteger(a_text);
}

std::string coins(uint256_t v)
{
    const char *l_coins = nullptr;
    zyr_uint256_to_char(v, &l_coins);
    return l_coins ? l_coins : "0.0";
}
std::string whole(uint256_t v)
{
    const char *l_whole = zyr_uint256_to_char(v, nullptr);
    return l_whole ? l_whole : "0";
}

std::string hex(const zyr_hash_fast_t &h)
{
    char l_text[67] = {};
    zyr_chain_hash_fast_to_hex_str(&h, l_text);
    return l_text;
}

// The hash in the command's hash format.
std::string hash_text(const zyr_hash_fast_t &h, const char *a_form)
{
    if (!strcmp(a_form, "hex"))
        return hex(h);
    char l_text[ZYR_ENC_BASE58_ENCODE_SIZE(sizeof(h.raw)) + 1] = {};
    zyr_enc_base58_encode(h.raw, sizeof(h.raw), l_text);
    return l_text;
}

std::string node_text(uint64_t a_addr)
{
    char l_text[32];
    snprintf(l_text, sizeof l_text, "%04hX::%04hX::%04hX::%04hX", (unsigned short)(a_addr >> 48),
             (unsigned short)(a_addr >> 32), (unsigned short)(a_addr >> 16), (unsigned short)a_addr);
    return l_text;
}

// Four 16-bit groups (highest first) or "0x" and one 64-bit hexadecimal number.
bool node_from_text(const char *a_text, uint64_t *a_out)
{
    unsigned short g[4];
    char l_tail;
    if (sscanf(a_text, "%4hX::%4hX::%4hX::%4hX%c", &g[0], &g[1], &g[2], &g[3], &l_tail) == 4) {
        *a_out = (uint64_t)g[0] << 48 | (uint64_t)g[1] << 32 | (uint64_t)g[2] << 16 | g[3];
        return true;
    }
    unsigned long long v;
    if ((a_text[0] == '0' && (a_text[1] == 'x' || a_text[1] == 'X')) &&
        sscanf(a_text, "0x%16llx%c", &v, &l_tail) == 1) {
        *a_out = v;
        return true;
    }
    return false;
}

// a × m; false when the product does not fit in 256 bits.
bool mul_u64(uint256_t a, uint64_t m, uint256_t *out)
{
    uint128_t l_lo_lo = (uint128_t)(uint64_t)a.lo * m;
    uint128_t l_lo_hi = (uint128_t)(uint64_t)(a.lo >> 64) * m + (l_lo_lo >> 64);
    uint128_t l_hi_lo = (uint128_t)(uint64_t)a.hi * m + (l_lo_hi >> 64);
    uint128_t l_hi_hi = (uint128_t)(uint64_t)(a.hi >> 64) * m + (l_hi_lo >> 64);
    if (l_hi_hi >> 64)
        return false;
    out->lo = (l_lo_hi << 64) | (uint64_t)l_lo_lo;
    out->hi = (l_hi_hi << 64) | (uint64_t)l_hi_lo;
    return true;
}

// a / d, whole-number division.
uint256_t div_u64(uint256_t a, uint64_t d)
{
    uint64_t l_limbs[4] = {(uint64_t)(a.hi >> 64), (uint64_t)a.hi, (uint64_t)(a.lo >> 64), (uint64_t)a.lo};
    uint128_t l_rem = 0;
    for (uint64_t &l : l_limbs) {
        uint128_t l_cur = (l_rem << 64) | l;
        l = (uint64_t)(l_cur / d);
        l_rem = l_cur % d;
    }
    return {(uint128_t)l_limbs[0] << 64 | l_limbs[1], (uint128_t)l_limbs[2] << 64 | l_limbs[3]};
}

void add_str(json_object *o, const char *k, const std::string &v)
{
    json_object_object_add(o, k, json_object_new_string(v.c_str()));
}

bool addr_blank(const zyr_chain_addr_t &a)
{
    static const zyr_chain_addr_t s_blank = {};
    return !memcmp(&a, &s_blank, sizeof a);
}

struct cert_key {
    zyr_cert_t *cert = nullptr;
    bool has_private() const
    {
        return cert && cert->enc_key && cert->enc_key->private_key;
    }
};

// ---- list ----

void print_item(const zyr_chain_net_srv_stake_item_t &a_item, uint256_t a_total, json_object *a_array)
{
    uint256_t l_weight_x100, l_tax_x100, l_related = uint256_0;
    if (!mul_u64(a_item.effective_value, 100, &l_weight_x100)) {
        log_it(ZYR_LOG_ERROR, "Related weight calculation multiplication overflow");
        return;
    }
    DIV_256_COIN(l_weight_x100, a_total, &l_related);
    if (!mul_u64(a_item.sovereign_tax, 100, &l_tax_x100)) {
        log_it(ZYR_LOG_ERROR, "Sovereign tax calculation multiplication overflow");
        return;
    }
    json_object *o = json_object_new_object();
    add_str(o, "pkey_hash", (a_item.pkey ? "" : ".") + hex(a_item.signing_addr.hash));
    add_str(o, "stake_value", coins(a_item.locked_value));
    add_str(o, "effective_value", coins(a_item.effective_value));
    add_str(o, "related_weight", coins(l_related));
    add_str(o, "tx_hash", hex(a_item.tx_hash));
    add_str(o, "node_addr", node_text(a_item.node_addr.uint64));
    add_str(o, "sovereign_addr",
            addr_blank(a_item.sovereign_addr) ? "null" : zyr_chain_addr_to_str_static_(&a_item.sovereign_addr).s);
    add_str(o, "sovereign_tax", coins(l_tax_x100));
    if (zyr_chain_tessal_started(a_item.signing_addr.net_id))
        add_str(o, "active", a_item.is_active ? "true" : "false");
    json_object_array_add(a_array, o);
}

struct validators {
    zyr_list_t *list = nullptr;
    explicit validators(uint64_t a_net_id) : list(zyr_chain_net_srv_stake_get_validators(a_net_id, false, nullptr)) {}
    ~validators() { zyr_list_free_full(list, nullptr); }
    validators(const validators &) = delete;
    validators &operator=(const validators &) = delete;
};

int list_keys(const ctx &c)
{
    const char *l_net_name = c.a.opt(3, "-net");
    if (!l_net_name)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'list keys' requires parameter -net");
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        return zyr_node_cli_fail(c.reply, 3, 3, "Network %s not found", l_net_name);
    if (!zyr_chain_net_srv_stake_net_exists(l_net->id))
        return zyr_node_cli_fail(c.reply, 20, 20, "Specified net have no stake service activated");
    validators l_all(l_net->id);
    const zyr_chain_net_srv_stake_item_t *l_one = nullptr;
    bool l_filtered = false;
    if (const char *l_cert_name = c.a.opt(3, "-cert")) {
        zyr_cert_t *l_cert = zyr_cert_find_by_name(l_cert_name);
        if (!l_cert)
            return zyr_node_cli_fail(c.reply, 14, 14, "Specified certificate not found");
        zyr_chain_addr_t l_addr;
        if (zyr_chain_addr_fill_from_key(&l_addr, l_cert->enc_key, l_net->id))
            return zyr_node_cli_fail(c.reply, 16, 16, "Specified certificate is wrong");
        for (zyr_list_t *it = l_all.list; it && !l_one; it = it->next) {
            auto *l_item = (const zyr_chain_net_srv_stake_item_t *)it->data;
            if (!memcmp(&l_item->signing_addr.hash, &l_addr.hash, sizeof(l_addr.hash)))
                l_one = l_item;
        }
        if (!l_one)
            return zyr_node_cli_fail(c.reply, 17, 17, "Specified certificate isn't delegated nor approved");
        l_filtered = true;
    } else if (const char *l_pkey_text = c.a.opt(3, "-pkey")) {
        zyr_hash_fast_t l_hash;
        if (zyr_chain_hash_fast_from_str(l_pkey_text, &l_hash))
            return zyr_node_cli_fail(c.reply, 5, 5, "Specified pkey hash is wrong");
        for (zyr_list_t *it = l_all.list; it && !l_one; it = it->next) {
            auto *l_item = (const zyr_chain_net_srv_stake_item_t *)it->data;
            if (!memcmp(&l_item->signing_addr.hash, &l_hash, sizeof(l_hash)))
                l_one = l_item;
        }
        if (!l_one)
            return zyr_node_cli_fail(c.reply, 4, 4, "Specified pkey hash isn't delegated or approved");
        l_filtered = true;
    }
    uint256_t l_locked = uint256_0;
    uint256_t l_effective = zyr_chain_net_srv_stake_get_total_weight(l_net->id, &l_locked);
    json_object *l_keys = json_object_new_array();
    uint64_t l_count = 0, l_inactive = 0;
    if (l_one) {
        print_item(*l_one, l_effective, l_keys);
    } else {
        for (zyr_list_t *it = l_all.list; it; it = it->next) {
            auto *l_item = (const zyr_chain_net_srv_stake_item_t *)it->data;
            print_item(*l_item, l_effective, l_keys);
            l_count++;
            l_inactive += !l_item->is_active;
        }
    }
    json_object *l_summary = json_object_new_object();
    if (!l_all.list) {
        json_object_object_add(l_summary, "total_keys", json_object_new_int(0));
    } else {
        if (!l_filtered)
            json_object_object_add(l_summary, "total_keys", json_object_new_int64((int64_t)l_count));
        if (zyr_chain_tessal_started(l_net->id))
            json_object_object_add(l_summary, "inactive_keys", json_object_new_int64((int64_t)l_inactive));
        add_str(l_summary, "total_weight_coins", coins(l_locked));
        add_str(l_summary, "total_weight_str", whole(l_locked));
        add_str(l_summary, "total_effective_weight_coins", coins(l_effective));
        add_str(l_summary, "total_effective_weight", whole(l_effective));
    }
    add_str(l_summary, "key_delegating_min_value", coins(zyr_chain_net_srv_stake_get_allowed_min_value(l_net->id)));
    char l_ticker[16] = "m";
    if (l_net->native_ticker)
        strncat(l_ticker, l_net->native_ticker, 9);
    add_str(l_summary, "key_delegating_min_value_ticker", l_ticker);
    uint256_t l_max = zyr_chain_net_srv_stake_get_percent_max(l_net->id);
    if (is_zero(l_max)) {
        add_str(l_summary, "each_validator_max_related_weight", "100");
    } else {
        uint256_t l_max_x100;
        if (!mul_u64(l_max, 100, &l_max_x100)) {
            log_it(ZYR_LOG_ERROR, "Percent max multiplication overflow");
            json_object_put(l_summary);
            json_object_put(l_keys);
            return 2;
        }
        add_str(l_summary, "each_validator_max_related_weight", coins(l_max_x100));
    }
    json_object_array_add(l_keys, l_summary);
    json_object_array_add(c.reply, l_keys);
    return 0;
}

int list_tx(const ctx &c)
{
    const char *l_net_name = c.a.opt(3, "-net");
    if (!l_net_name)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'list tx' requires parameter -net");
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        return zyr_node_cli_fail(c.reply, 3, 3, "Network %s not found", l_net_name);
    json_object *l_array = json_object_new_array();
    if (!l_net->ledger || !zyr_chain_net_srv_stake_net_exists(l_net->id)) {
        json_object_array_add(c.reply, l_array);
        return 0;
    }
    // Delegations already in the registry are not pending.
    std::vector<zyr_hash_fast_t> l_known;
    {
        validators l_all(l_net->id);
        for (zyr_list_t *it = l_all.list; it; it = it->next)
            l_known.push_back(((const zyr_chain_net_srv_stake_item_t *)it->data)->tx_hash);
    }
    struct pending {
        const zyr_chain_datum_tx_t *tx;
        zyr_hash_fast_t hash;
        const zyr_chain_tx_out_cond_t *cond;
    };
    std::vector<pending> l_txs;
    zyr_ledger_datum_iter_t *l_iter = zyr_ledger_datum_iter_create(l_net);
    for (zyr_chain_datum_tx_t *l_tx = l_iter ? zyr_ledger_datum_iter_get_first(l_iter) : nullptr; l_tx;
         l_tx = zyr_ledger_datum_iter_get_next(l_iter)) {
        int l_idx = 0;
        zyr_chain_tx_out_cond_t *l_cond =
            zyr_chain_datum_tx_out_cond_get(l_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, &l_idx);
        if (!l_cond)
            continue;
        const auto &l_body = l_cond->subtype_body.srv_stake_pos_delegate;
        if (addr_blank(l_body.signing_addr) || !l_body.signer_node_addr)
            continue;
        zyr_hash_fast_t l_hash = l_iter->cur_hash;
        if (zyr_ledger_tx_hash_is_used_out_item(l_net->ledger, &l_hash, l_idx, nullptr))
            continue;
        if (std::any_of(l_known.begin(), l_known.end(),
                        [&](const zyr_hash_fast_t &h) { return !memcmp(&h, &l_hash, sizeof h); }))
            continue;
        l_txs.push_back({l_tx, l_hash, l_cond});
    }
    zyr_ledger_datum_iter_delete(l_iter);
    std::stable_sort(l_txs.begin(), l_txs.end(), [](const pending &x, const pending &y) {
        return x.tx->header.ts_created < y.tx->header.ts_created;
    });
    for (const pending &p : l_txs) {
        const auto &l_body = p.cond->subtype_body.srv_stake_pos_delegate;
        json_object *o = json_object_new_object();
        char l_date[32] = {};
        zyr_time_to_str_rfc822(l_date, sizeof l_date, p.tx->header.ts_created);
        add_str(o, "date", l_date);
        add_str(o, "tx_hash", hex(p.hash));
        add_str(o, "signing_addr", zyr_chain_addr_to_str_static_(&l_body.signing_addr).s);
        add_str(o, c.version == 1 ? "signing_hash" : "sig_pkey_hash", hex(l_body.signing_addr.hash));
        std::string l_node = node_text(l_body.signer_node_addr);
        if (c.version == 1)
            add_str(o, "node_address", "node_address:\t" + l_node);
        else
            add_str(o, "node_addr", l_node);
        add_str(o, "value_coins", coins(p.cond->value));
        add_str(o, "value_mivanto", whole(p.cond->value));
        zyr_hash_fast_t l_first = zyr_ledger_get_first_chain_tx_hash(
            l_net->ledger, p.tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE);
        static const zyr_hash_fast_t s_blank = {};
        const zyr_chain_datum_tx_t *l_owner_tx =
            !memcmp(&l_first, &s_blank, sizeof s_blank)
                ? p.tx
                : zyr_ledger_tx_find_datum_by_hash(l_net->ledger, &l_first, nullptr, false);
        const zyr_sign_t *l_sign = l_owner_tx ? zyr_chain_datum_tx_get_sign(l_owner_tx, 0) : nullptr;
        zyr_chain_addr_t l_owner;
        if (l_sign && !zyr_chain_addr_fill_from_sign(&l_owner, l_sign, l_net->id))
            add_str(o, "owner_addr", zyr_chain_addr_to_str_static_(&l_owner).s);
        else
            add_str(o, "owner_addr", "null");
        json_object_array_add(l_array, o);
    }
    json_object_array_add(c.reply, l_array);
    return 0;
}

int list(const ctx &c)
{
    const char *l_what = c.a.word(2);
    if (!l_what)
        return zyr_node_cli_fail(c.reply, 21, 21, "Command 'list' requires a subcommand");
    if (!strcmp(l_what, "keys"))
        return list_keys(c);
    if (!strcmp(l_what, "tx"))
        return list_tx(c);
    return zyr_node_cli_fail(c.reply, 21, 21, "Subcommand '%s' not recognized", l_what);
}

// ---- order ----

bool tax_ok(uint256_t a_tax) { return compare256(a_tax, c_tax_min) >= 0 && compare256(a_tax, c_tax_max) <= 0; }

int tax_refused(json_object *a_reply)
{
    return zyr_node_cli_fail(a_reply, 9, 9, "Tax must be lower or equal than 100%% and higher or equal than 1.0e-16%%");
}

// The certificate with its private key, or an error added (its code in *a_ret).
zyr_cert_t *signing_cert(json_object *a_reply, const char *a_name, int *a_ret)
{
    zyr_cert_t *l_cert = zyr_cert_find_by_name(a_name);
    if (!l_cert) {
        *a_ret = zyr_node_cli_fail(a_reply, 5, 5, "Can't load cert %s", a_name);
        return nullptr;
    }
    cert_key l_key{l_cert};
    if (!l_key.has_private()) {
        *a_ret = zyr_node_cli_fail(a_reply, 6, 6, "Certificate \"%s\" has no private key", a_name);
        return nullptr;
    }
    return l_cert;
}

void order_success(json_object *a_reply, char *a_key, const char *a_sign, const std::string *a_tx_hash)
{
    json_object *o = json_object_new_object();
    add_str(o, "status", "success");
    if (a_sign && *a_sign)
        add_str(o, "sign", a_sign);
    add_str(o, "order_hash", a_key);
    if (a_tx_hash)
        add_str(o, "tx_hash", *a_tx_hash);
    free(a_key);
    json_object_array_add(a_reply, o);
}

int order_fee(const ctx &c, zyr_chain_net_t *a_net)
{
    const char *l_value_text = c.a.opt(3, "-value");
    if (!l_value_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Fee order creation requires parameter -value");
    uint256_t l_value = amount(l_value_text);
    if (is_zero(l_value))
        return zyr_node_cli_fail(c.reply, 3, 3, "Format -value <256 bit integer>");
    const char *l_cert_name = c.a.opt(3, "-cert");
    if (!l_cert_name)
        return zyr_node_cli_fail(c.reply, 2, 2, "Fee order creation requires parameter -cert");
    int l_ret = 0;
    zyr_cert_t *l_cert = signing_cert(c.reply, l_cert_name, &l_ret);
    if (!l_cert)
        return l_ret;
    char *l_key = zyr_chain_net_srv_stake_fee_order_create(a_net, l_value, l_cert->enc_key, c.form);
    if (!l_key)
        return zyr_node_cli_fail(c.reply, 7, 7, "Can't compose the order");
    order_success(c.reply, l_key, nullptr, nullptr);
    return 0;
}

int order_validator(const ctx &c, zyr_chain_net_t *a_net)
{
    const char *l_min_text = c.a.opt(3, "-value_min");
    if (!l_min_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Validator order creation requires parameter -value_min");
    uint256_t l_min = amount(l_min_text);
    if (is_zero(l_min))
        return zyr_node_cli_fail(c.reply, 3, 3, "Format -value_min <256 bit integer>");
    const char *l_max_text = c.a.opt(3, "-value_max");
    if (!l_max_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Validator order creation requires parameter -value_max");
    uint256_t l_max = amount(l_max_text);
    if (is_zero(l_max))
        return zyr_node_cli_fail(c.reply, 3, 3, "Format -value_max <256 bit integer>");
    const char *l_tax_text = c.a.opt(3, "-tax");
    if (!l_tax_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Validator order creation requires parameter -tax");
    uint256_t l_tax = zyr_uint256_scan_decimal(l_tax_text);
    if (!tax_ok(l_tax))
        return tax_refused(c.reply);
    const char *l_cert_name = c.a.opt(3, "-cert");
    if (!l_cert_name)
        return zyr_node_cli_fail(c.reply, 2, 2, "Validator order creation requires parameter -cert");
    int l_ret = 0;
    zyr_cert_t *l_cert = signing_cert(c.reply, l_cert_name, &l_ret);
    if (!l_cert)
        return l_ret;
    zyr_chain_addr_t l_signing;
    if (zyr_chain_addr_fill_from_key(&l_signing, l_cert->enc_key, a_net->id))
        return zyr_node_cli_fail(c.reply, 6, 6, "Certificate \"%s\" has no private key", l_cert_name);
    zyr_stream_node_addr_t l_node = g_node_addr;
    if (const char *l_node_text = c.a.opt(2, "-node_addr")) {
        if (!node_from_text(l_node_text, &l_node.uint64))
            return zyr_node_cli_fail(c.reply, 11, 11, "Unrecognized node addr %s", l_node_text);
    }
    if (int rc = zyr_chain_net_srv_stake_verify_key_and_node(&l_signing, &l_node))
        return zyr_node_cli_fail(c.reply, rc, rc, "Key and node verification error");
    char *l_key = zyr_chain_net_srv_stake_validator_order_create(a_net, l_min, l_max, l_tax, l_cert->enc_key, c.form,
                                                                  l_node);
    if (!l_key)
        return zyr_node_cli_fail(c.reply, 8, 8, "Can't compose the order");
    order_success(c.reply, l_key, nullptr, nullptr);
    return 0;
}

struct wallet_owner {
    zyr_chain_wallet_t *w = nullptr;
    explicit wallet_owner(const char *a_name)
    {
        const char *l_dir = zyr_chain_wallet_get_path(nullptr);
        w = l_dir ? zyr_chain_wallet_open(a_name, l_dir, nullptr) : nullptr;
    }
    ~wallet_owner() { zyr_chain_wallet_close(w); }
    wallet_owner(const wallet_owner &) = delete;
    wallet_owner &operator=(const wallet_owner &) = delete;
};

// Wraps the transaction into a datum in the mempool of the network's transaction chain: the
// hash text, or NULL.
char *mempool_put(zyr_chain_net_t *a_net, const zyr_chain_datum_tx_t *a_tx, const char *a_form)
{
    zyr_chain_t *l_chain = zyr_chain_net_get_default_chain_by_chain_type(a_net, CHAIN_TYPE_TX);
    if (!l_chain)
        return nullptr;
    zyr_chain_datum_t *l_datum = zyr_chain_datum_create(ZYR_CHAIN_DATUM_TX, a_tx, zyr_chain_datum_tx_get_size(a_tx));
    if (!l_datum) {
        log_it(ZYR_LOG_CRITICAL, "Not enough memory");
        return nullptr;
    }
    char *l_hash = zyr_chain_mempool_datum_add(l_datum, l_chain, a_form);
    free(l_datum);
    return l_hash;
}

int order_staker(const ctx &c, zyr_chain_net_t *a_net)
{
    const char *l_value_text = c.a.opt(3, "-value");
    if (!l_value_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Staker order creation requires parameter -value");
    uint256_t l_value = amount(l_value_text);
    if (is_zero(l_value))
        return zyr_node_cli_fail(c.reply, 2, 2, "Format -value <256 bit integer>");
    const char *l_fee_text = c.a.opt(3, "-fee");
    if (!l_fee_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Staker order creation requires parameter -fee");
    uint256_t l_fee = amount(l_fee_text);
    if (is_zero(l_fee))
        return zyr_node_cli_fail(c.reply, 3, 3, "Format -fee <256 bit integer>");
    const char *l_tax_text = c.a.opt(3, "-tax");
    if (!l_tax_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Staker order creation requires parameter -tax");
    uint256_t l_tax = zyr_uint256_scan_decimal(l_tax_text);
    if (!tax_ok(l_tax))
        return tax_refused(c.reply);
    const char *l_wallet_name = c.a.opt(3, "-w");
    if (!l_wallet_name)
        return zyr_node_cli_fail(c.reply, 2, 2, "Staker order creation requires parameter -w");
    std::string l_sign_notice;
    zyr_enc_key_t *l_key = nullptr;
    {
        wallet_owner l_wallet(l_wallet_name);
        if (!l_wallet.w)
            return zyr_node_cli_fail(c.reply, 10, 10, "Specified wallet not found");
        if (const char *l_notice = zyr_chain_wallet_check_sign(l_wallet.w))
            l_sign_notice = l_notice;
        l_key = zyr_chain_wallet_get_key(l_wallet.w, 0);
    }
    std::unique_ptr<zyr_enc_key_t, void (*)(zyr_enc_key_t *)> l_key_owner(l_key, zyr_enc_key_delete);
    zyr_chain_addr_t l_tax_addr;
    if (const char *l_addr_text = c.a.opt(3, "-addr")) {
        zyr_chain_addr_t *l_addr = zyr_chain_addr_from_str(l_addr_text);
        if (!l_addr)
            return zyr_node_cli_fail(c.reply, 12, 12, "Specified address is ivalid");
        l_tax_addr = *l_addr;
        free(l_addr);
    } else if (!l_key || zyr_chain_addr_fill_from_key(&l_tax_addr, l_key, a_net->id)) {
        return zyr_node_cli_fail(c.reply, 10, 10, "Specified wallet not found");
    }
    uint256_t l_fraction = div_u64(l_tax, 100);
    static const zyr_chain_addr_t s_blank = {};
    zyr_chain_datum_tx_t *l_tx = zyr_chain_net_srv_stake_tx_create(a_net, l_key, l_value, l_fee, &s_blank, 0,
                                                                   &l_tax_addr, l_fraction, nullptr, nullptr);
    l_key_owner.reset();
    char *l_tx_text = l_tx ? mempool_put(a_net, l_tx, c.form) : nullptr;
    zyr_chain_datum_tx_delete(l_tx);
    if (!l_tx_text)
        return zyr_node_cli_fail(c.reply, 13, 13, "Can't compose transaction for order, examine log files for details");
    std::string l_tx_hash_text = l_tx_text;
    free(l_tx_text);
    zyr_hash_fast_t l_tx_hash;
    (void)zyr_chain_hash_fast_from_str(l_tx_hash_text.c_str(), &l_tx_hash);
    const char *l_cert_name = c.a.opt(3, "-cert");
    if (!l_cert_name)
        l_cert_name = "node-addr";
    int l_ret = 0;
    zyr_cert_t *l_cert = signing_cert(c.reply, l_cert_name, &l_ret);
    if (!l_cert)
        return l_ret;
    char *l_order = zyr_chain_net_srv_stake_staker_order_create(a_net, l_value, &l_tx_hash, l_cert->enc_key, c.form);
    if (!l_order)
        return zyr_node_cli_fail(c.reply, 13, 13, "Can't compose the order");
    order_success(c.reply, l_order, l_sign_notice.c_str(), &l_tx_hash_text);
    return 0;
}

// The sovereign terms of a staker order's conditional transaction, or the refusal text.
json_object *conditional_params(zyr_chain_net_t *a_net, const zyr_hash_fast_t &a_tx_hash)
{
    const char *l_bad = "Conditional tx not found or illegal";
    zyr_chain_datum_tx_t *l_tx = a_net->ledger
                                     ? zyr_ledger_tx_find_datum_by_hash(a_net->ledger, &a_tx_hash, nullptr, false)
                                     : nullptr;
    zyr_chain_tx_out_cond_t *l_cond =
        l_tx ? zyr_chain_datum_tx_out_cond_get(l_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, nullptr)
             : nullptr;
    if (!l_cond)
        return json_object_new_string(l_bad);
    size_t l_expected = 121;
    if (l_cond->subtype_body.srv_stake_pos_delegate.flags & 0x80) {
        const zyr_tsd_t *l_pkey = zyr_tsd_find(l_cond->tsd, l_cond->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_PKEY);
        if (l_pkey)
            l_expected += ZYR_TSD_HEADER_SIZE + l_pkey->size;
        else
            log_it(ZYR_LOG_WARNING, "NULL tsd pkey in tx_out_cond with active PKEY_HASHING_FLAG");
    }
    if (l_cond->tsd_size != l_expected)
        return json_object_new_string(l_bad);
    uint256_t l_tax = uint256_0;
    const zyr_tsd_t *l_tax_tsd = zyr_tsd_find(l_cond->tsd, l_cond->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_VALUE);
    if (l_tax_tsd && l_tax_tsd->size >= sizeof(uint256_t))
        memcpy(&l_tax, l_tax_tsd->data, sizeof l_tax);
    zyr_chain_addr_t l_addr = {};
    const zyr_tsd_t *l_addr_tsd = zyr_tsd_find(l_cond->tsd, l_cond->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_ADDR);
    if (l_addr_tsd && l_addr_tsd->size >= sizeof(zyr_chain_addr_t))
        memcpy(&l_addr, l_addr_tsd->data, sizeof l_addr);
    uint256_t l_tax_x100;
    if (!mul_u64(l_tax, 100, &l_tax_x100)) {
        log_it(ZYR_LOG_ERROR, "Tax calculation multiplication overflow");
        return json_object_new_string(l_bad);
    }
    json_object *o = json_object_new_object();
    add_str(o, "sovereign_tax", coins(l_tax_x100));
    add_str(o, "sovereign_addr", zyr_chain_addr_to_str_static_(&l_addr).s);
    return o;
}

int order_list(const ctx &c, zyr_chain_net_t *a_net)
{
    const char *l_filter = c.a.word(3);
    json_object *l_array = json_object_new_array();
    std::unique_ptr<char, void (*)(void *)> l_groups[2] = {
        {zyr_chain_net_srv_order_get_common_group(a_net), free}, {zyr_chain_net_srv_order_get_gdb_group(a_net), free}};
    for (auto &l_group : l_groups) {
        if (!l_group)
            continue;
        size_t l_count = 0;
        zyr_global_db_obj_t *l_objs = zyr_global_db_get_all_sync(l_group.get(), &l_count);
        std::vector<zyr_global_db_obj_t *> l_sorted;
        for (size_t i = 0; i < l_count; i++)
            l_sorted.push_back(&l_objs[i]);
        std::stable_sort(l_sorted.begin(), l_sorted.end(),
                         [](const zyr_global_db_obj_t *x, const zyr_global_db_obj_t *y) {
                             return x->timestamp < y->timestamp;
                         });
        for (zyr_global_db_obj_t *l_obj : l_sorted) {
            const zyr_chain_net_srv_order_t *l_order =
                zyr_chain_net_srv_order_check(l_obj->key, l_obj->value, l_obj->value_len);
            if (!l_order) {
                log_it(ZYR_LOG_WARNING, "Unreadable order %s", l_obj->key);
                continue;
            }
            uint64_t l_uid = l_order->srv_uid.uint64;
            if (l_uid != ZYR_CHAIN_NET_SRV_STAKE_FEE_UID && l_uid != ZYR_CHAIN_NET_SRV_STAKE_ORDER_UID)
                continue;
            bool l_keep = !l_filter || (strcmp(l_filter, "staker") && strcmp(l_filter, "validator") &&
                                        strcmp(l_filter, "fee"));
            if (l_filter && !strcmp(l_filter, "staker"))
                l_keep = l_uid == ZYR_CHAIN_NET_SRV_STAKE_ORDER_UID && l_order->direction == SERV_DIR_BUY;
            else if (l_filter && !strcmp(l_filter, "validator"))
                l_keep = l_uid == ZYR_CHAIN_NET_SRV_STAKE_ORDER_UID && l_order->direction == SERV_DIR_SELL;
            else if (l_filter && !strcmp(l_filter, "fee"))
                l_keep = l_uid == ZYR_CHAIN_NET_SRV_STAKE_FEE_UID;
            if (!l_keep)
                continue;
            json_object *o = json_object_new_object();
            zyr_chain_net_srv_order_dump_to_json(l_order, l_obj->value_len, o, c.form, a_net->native_ticker,
                                                 c.version);
            if (l_uid == ZYR_CHAIN_NET_SRV_STAKE_ORDER_UID && l_order->direction == SERV_DIR_SELL) {
                add_str(o, "message",
                        "Value in this order type means minimum value of m-tokens for validator acceptable for key "
                        "delegation with supplied tax");
                json_object *l_ext = json_object_new_object();
                uint256_t l_tax = uint256_0, l_value_max = uint256_0;
                if (l_order->ext_size >= 2 * sizeof(uint256_t)) {
                    memcpy(&l_tax, l_order->ext_n_sign, sizeof l_tax);
                    memcpy(&l_value_max, l_order->ext_n_sign + sizeof l_tax, sizeof l_value_max);
                }
                add_str(l_ext, "tax", coins(l_tax));
                add_str(l_ext, "maximum_value", coins(l_value_max));
                json_object_object_add(o, "external_params", l_ext);
            } else if (l_uid == ZYR_CHAIN_NET_SRV_STAKE_ORDER_UID) {
                add_str(o, "message",
                        "Value in this order type means value of m-tokens locked in conditional transaction attached "
                        "to the order");
                json_object_object_add(o, "conditional_tx_params", conditional_params(a_net, l_order->tx_cond_hash));
            } else {
                add_str(o, "message",
                        "Value in this order type means minimum fee for validator acceptable for process "
                        "transactions");
            }
            json_object_object_add(o, "timestamp", json_object_new_int64((int64_t)l_obj->timestamp));
            json_object_array_add(l_array, o);
        }
        zyr_global_db_objs_delete(l_objs, l_count);
    }
    if (!json_object_array_length(l_array)) {
        json_object_array_add(l_array, json_object_new_string("No orders found"));
    } else {
        json_object_array_sort(l_array, [](const void *x, const void *y) {
            auto ts = [](const void *p) {
                json_object *l_ts = nullptr;
                json_object_object_get_ex(*(json_object *const *)p, "timestamp", &l_ts);
                return json_object_get_int64(l_ts);
            };
            return (int)(int32_t)((uint32_t)ts(x) - (uint32_t)ts(y));
        });
        for (size_t i = 0; i < json_object_array_length(l_array); i++)
            json_object_object_del(json_object_array_get_idx(l_array, i), "timestamp");
    }
    json_object_array_add(c.reply, l_array);
    return 0;
}

int order_remove(const ctx &c, zyr_chain_net_t *a_net)
{
    const char *l_order_text = c.a.opt(3, "-order");
    if (!l_order_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'srv_stake order remove' requires prameter -order\n");
    std::string l_key;
    if (!strncmp(l_order_text, "0x", 2) || !strncmp(l_order_text, "0X", 2)) {
        l_key = l_order_text;
    } else if (char *l_hex = zyr_enc_base58_to_hex_str_from_str(l_order_text)) {
        l_key = l_hex;
        free(l_hex);
    }
    zyr_chain_net_srv_order_t *l_order =
        l_key.empty() ? nullptr : zyr_chain_net_srv_order_find_by_hash_str(a_net, l_key.c_str());
    if (!l_order)
        return zyr_node_cli_fail(c.reply, 14, 14, "Can't find order %s\n", l_order_text);
    uint64_t l_uid = l_order->srv_uid.uint64;
    free(l_order);
    if (l_uid != ZYR_CHAIN_NET_SRV_STAKE_FEE_UID && l_uid != ZYR_CHAIN_NET_SRV_STAKE_ORDER_UID)
        return zyr_node_cli_fail(c.reply, 15, 15, "Order %s is not a delegated stake order\n", l_order_text);
    if (zyr_chain_net_srv_order_delete_by_hash_str_sync(a_net, l_key.c_str()))
        return zyr_node_cli_fail(c.reply, 16, 16, "Can't remove order %s\n", l_order_text);
    json_object *o = json_object_new_object();
    add_str(o, "status", "success");
    json_object_array_add(c.reply, o);
    return 0;
}

int order(const ctx &c)
{
    const char *l_net_name = c.a.opt(3, "-net");
    if (!l_net_name)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'order' requires parameter -net");
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        return zyr_node_cli_fail(c.reply, 4, 4, "Network %s not found", l_net_name);
    const char *l_sub = c.a.word(2);
    const char *l_kind = c.a.word(3);
    if (l_sub && !strcmp(l_sub, "create")) {
        if (l_kind && !strcmp(l_kind, "validator"))
            return order_validator(c, l_net);
        if (l_kind && !strcmp(l_kind, "staker"))
            return order_staker(c, l_net);
        return order_fee(c, l_net);
    }
    if (l_sub && !strcmp(l_sub, "list"))
        return order_list(c, l_net);
    if (l_sub && !strcmp(l_sub, "remove"))
        return order_remove(c, l_net);
    return zyr_node_cli_fail(c.reply, 17, 17, "Subcommand %s not recognized", l_sub ? l_sub : "");
}

// ---- update ----

int update(const ctx &c)
{
    const char *l_net_name = c.a.opt(2, "-net");
    if (!l_net_name)
        return zyr_node_cli_fail(c.reply, 2, -3, "Command 'update' requires parameter -net");
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        return zyr_node_cli_fail(c.reply, 4, -4, "Network %s not found", l_net_name);
    const char *l_wallet_name = c.a.opt(2, "-w");
    if (!l_wallet_name)
        return zyr_node_cli_fail(c.reply, 2, -17, "Command 'update' requires parameter -w");
    const char *l_fee_text = c.a.opt(2, "-fee");
    if (!l_fee_text)
        return zyr_node_cli_fail(c.reply, 2, -5, "Command 'update' requires parameter -fee");
    uint256_t l_fee = amount(l_fee_text);
    if (is_zero(l_fee))
        return zyr_node_cli_fail(c.reply, 5, -6, "Unrecognized number in '-fee' param");
    const char *l_value_text = c.a.opt(2, "-value");
    if (!l_value_text)
        return zyr_node_cli_fail(c.reply, 2, -7, "Command 'update' requires parameter -value");
    uint256_t l_value = amount(l_value_text);
    if (is_zero(l_value))
        return zyr_node_cli_fail(c.reply, 3, -8, "Unrecognized number in '-value' param");
    uint256_t l_min = zyr_chain_net_srv_stake_get_allowed_min_value(l_net->id);
    if (compare256(l_value, l_min) < 0)
        return zyr_node_cli_fail(c.reply, 3, -25,
                                 "New delegation value should be not less than service required minimum %s",
                                 coins(l_min).c_str());
    zyr_hash_fast_t l_tx_hash = {};
    const char *l_tx_text = c.a.opt(2, "-tx");
    std::string l_named;
    if (l_tx_text) {
        (void)zyr_chain_hash_fast_from_str(l_tx_text, &l_tx_hash);
        l_named = l_tx_text;
    } else if (const char *l_cert_name = c.a.opt(2, "-cert")) {
        zyr_cert_t *l_cert = zyr_cert_find_by_name(l_cert_name);
        if (!l_cert)
            return zyr_node_cli_fail(c.reply, 6, -18, "Specified certificate not found");
        if (!cert_key{l_cert}.has_private())
            return zyr_node_cli_fail(c.reply, 8, -31, "It is not possible to update a stake using a public key.");
        zyr_chain_addr_t l_addr;
        if (zyr_chain_addr_fill_from_key(&l_addr, l_cert->enc_key, l_net->id))
            return zyr_node_cli_fail(c.reply, 7, -22, "Specified certificate is wrong");
        if (!zyr_chain_net_srv_stake_net_exists(l_net->id))
            return zyr_node_cli_fail(c.reply, 9, -25, "Specified net have no stake service activated");
        const zyr_chain_net_srv_stake_item_t *l_item = zyr_chain_net_srv_stake_check_pkey_hash(l_net->id, &l_addr.hash);
        if (!l_item)
            return zyr_node_cli_fail(
                c.reply, 10, -24,
                "Specified certificate/pkey hash is not delegated nor this delegating is approved. Try to "
                "update with tx hash instead");
        l_tx_hash = l_item->tx_hash;
        l_named = hex(l_tx_hash);
    } else {
        return zyr_node_cli_fail(c.reply, 2, -13, "Command 'update' requires parameter -tx or -cert");
    }
    zyr_chain_datum_tx_t *l_old = l_net->ledger
                                      ? zyr_ledger_tx_find_datum_by_hash(l_net->ledger, &l_tx_hash, nullptr, false)
                                      : nullptr;
    if (!l_old)
        return zyr_node_cli_fail(c.reply, 11, -21, "Transaction %s not found", l_named.c_str());
    int l_idx = 0;
    if (!zyr_chain_datum_tx_out_cond_get(l_old, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, &l_idx))
        return zyr_node_cli_fail(c.reply, 12, -22, "Transaction %s is invalid", l_named.c_str());
    if (zyr_ledger_tx_hash_is_used_out_item(l_net->ledger, &l_tx_hash, l_idx, nullptr))
        return zyr_node_cli_fail(c.reply, 13, -23, "Transaction %s is spent", l_named.c_str());
    std::string l_sign_notice;
    zyr_enc_key_t *l_key = nullptr;
    {
        wallet_owner l_wallet(l_wallet_name);
        if (!l_wallet.w)
            return zyr_node_cli_fail(c.reply, 14, -18, "Specified wallet %s not found", l_wallet_name);
        if (const char *l_notice = zyr_chain_wallet_check_sign(l_wallet.w))
            l_sign_notice = l_notice;
        l_key = zyr_chain_wallet_get_key(l_wallet.w, 0);
    }
    zyr_chain_datum_tx_t *l_tx =
        l_key ? zyr_chain_net_srv_stake_tx_update(l_net, &l_tx_hash, l_value, l_fee, l_key) : nullptr;
    zyr_enc_key_delete(l_key);
    char *l_hash = l_tx ? mempool_put(l_net, l_tx, c.form) : nullptr;
    zyr_chain_datum_tx_delete(l_tx);
    if (!l_hash)
        return zyr_node_cli_fail(c.reply, 15, -21,
                                 "Can't compose updating transaction %s, examine log files for details",
                                 hex(l_tx_hash).c_str());
    json_object *o = json_object_new_object();
    if (!l_sign_notice.empty())
        add_str(o, "sign", l_sign_notice);
    add_str(o, "hash", l_hash);
    add_str(o, "message", "Delegated m-tokens value will change");
    free(l_hash);
    json_object_array_add(c.reply, o);
    return 0;
}

// ---- decrees ----

// True when the certificate's key is one of the network's root keys.
bool is_root_cert(const zyr_chain_net_t *a_net, const zyr_cert_t *a_cert)
{
    zyr_pkey_t *l_pkey = a_cert->enc_key ? zyr_pkey_from_enc_key(a_cert->enc_key) : nullptr;
    bool l_found = false;
    for (size_t i = 0; l_pkey && i < a_net->poa_keys_count && !l_found; i++) {
        const zyr_pkey_t *k = a_net->poa_keys[i];
        l_found = k && k->header.type == l_pkey->header.type && k->header.size == l_pkey->header.size &&
                  !memcmp(k->pkey, l_pkey->pkey, l_pkey->header.size);
    }
    free(l_pkey);
    return l_found;
}

// The "-poa_cert" certificate when it is a root one, else the error added (its code in *a_ret).
zyr_cert_t *root_cert(const ctx &c, const char *a_cmd, zyr_chain_net_t *a_net, int *a_ret)
{
    const char *l_name = c.a.opt(2, "-poa_cert");
    if (!l_name) {
        *a_ret = zyr_node_cli_fail(c.reply, 2, 2, "Command '%s' requires parameter -poa_cert", a_cmd);
        return nullptr;
    }
    zyr_cert_t *l_cert = zyr_cert_find_by_name(l_name);
    if (!l_cert) {
        *a_ret = zyr_node_cli_fail(c.reply, 14, 14, "Specified certificate not found");
        return nullptr;
    }
    if (!is_root_cert(a_net, l_cert)) {
        *a_ret = zyr_node_cli_fail(c.reply, 18, 18, "Specified certificate is not PoA root one");
        return nullptr;
    }
    return l_cert;
}

zyr_chain_net_t *decree_net(const ctx &c, const char *a_cmd, int *a_ret)
{
    const char *l_net_name = c.a.opt(2, "-net");
    if (!l_net_name) {
        *a_ret = zyr_node_cli_fail(c.reply, 2, 2, "Command '%s' requires parameter -net", a_cmd);
        return nullptr;
    }
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        *a_ret = zyr_node_cli_fail(c.reply, 3, 3, "Network %s not found", l_net_name);
    return l_net;
}

// One 32-byte value record in a decree of that subtype, signed and placed: the mempool key or NULL.
char *value_decree(zyr_chain_net_t *a_net, uint16_t a_subtype, uint16_t a_tsd_type, uint256_t a_value,
                   zyr_cert_t *a_cert)
{
    uint8_t l_tsd[ZYR_TSD_HEADER_SIZE + sizeof(uint256_t)];
    zyr_tsd_write(l_tsd, a_tsd_type, &a_value, sizeof a_value);
    zyr_chain_datum_decree_t *l_decree = zyr_chain_net_srv_stake_decree_compose(a_net, a_subtype, l_tsd, sizeof l_tsd,
                                                                                 a_cert);
    char *l_key = l_decree ? zyr_chain_net_srv_stake_decree_put(l_decree, a_net) : nullptr;
    free(l_decree);
    return l_key;
}

void decree_success(json_object *a_reply, char *a_key)
{
    json_object *o = json_object_new_object();
    add_str(o, "status", "success");
    add_str(o, "decree_hash", a_key);
    free(a_key);
    json_object_array_add(a_reply, o);
}

int approve(const ctx &c)
{
    int l_ret = 0;
    zyr_chain_net_t *l_net = decree_net(c, "approve", &l_ret);
    if (!l_net)
        return l_ret;
    zyr_cert_t *l_cert = root_cert(c, "approve", l_net, &l_ret);
    if (!l_cert)
        return l_ret;
    const char *l_tx_text = c.a.opt(2, "-tx");
    if (!l_tx_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'approve' requires parameter -tx");
    zyr_hash_fast_t l_hash;
    if (zyr_chain_hash_fast_from_str(l_tx_text, &l_hash))
        return zyr_node_cli_fail(c.reply, 4, 4, "Invalid transaction hash format");
    zyr_chain_datum_decree_t *l_decree = zyr_chain_net_srv_stake_decree_approve(l_net, &l_hash, l_cert);
    char *l_key = l_decree ? zyr_chain_net_srv_stake_decree_put(l_decree, l_net) : nullptr;
    free(l_decree);
    if (!l_key)
        return zyr_node_cli_fail(c.reply, 19, 19, "Approve decree error");
    char l_text[128];
    snprintf(l_text, sizeof l_text, "Approve decree %s successfully created", l_key);
    free(l_key);
    json_object_array_add(c.reply, json_object_new_string(l_text));
    return 0;
}

int min_value(const ctx &c)
{
    int l_ret = 0;
    zyr_chain_net_t *l_net = decree_net(c, "min_value", &l_ret);
    if (!l_net)
        return l_ret;
    if (!zyr_chain_net_get_chain_by_chain_type(l_net, CHAIN_TYPE_ANCHOR))
        return zyr_node_cli_fail(c.reply, 22, 22, "No chain supported anchor datum type");
    zyr_cert_t *l_cert = root_cert(c, "min_value", l_net, &l_ret);
    if (!l_cert)
        return l_ret;
    const char *l_value_text = c.a.opt(2, "-value");
    if (!l_value_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'min_value' requires parameter -value");
    uint256_t l_value = amount(l_value_text);
    if (is_zero(l_value))
        return zyr_node_cli_fail(c.reply, 2, 2, "Unrecognized number in '-value' param");
    char *l_key = value_decree(l_net, ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_MIN_VALUE,
                               ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_MIN_VALUE, l_value, l_cert);
    if (!l_key)
        return zyr_node_cli_fail(c.reply, 23, 23, "Minimum stake value setting failed");
    decree_success(c.reply, l_key);
    return 0;
}

int max_weight(const ctx &c)
{
    int l_ret = 0;
    zyr_chain_net_t *l_net = decree_net(c, "max_weight", &l_ret);
    if (!l_net)
        return l_ret;
    if (!zyr_chain_net_get_chain_by_chain_type(l_net, CHAIN_TYPE_ANCHOR))
        return zyr_node_cli_fail(c.reply, 22, 22, "No chain supported anchor datum type");
    zyr_cert_t *l_cert = root_cert(c, "max_weight", l_net, &l_ret);
    if (!l_cert)
        return l_ret;
    const char *l_percent_text = c.a.opt(2, "-percent");
    if (!l_percent_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'max_weight' requires parameter -percent");
    // A percent is a coin amount; a whole number ("25") is that many percent.
    std::string l_percent_coins = l_percent_text;
    if (!strchr(l_percent_text, '.'))
        l_percent_coins += ".0";
    uint256_t l_percent = zyr_uint256_scan_decimal(l_percent_coins.c_str());
    if (is_zero(l_percent))
        return zyr_node_cli_fail(c.reply, 2, 2, "Unrecognized number in '-percent' param");
    if (compare256(l_percent, c_tax_max) >= 0)
        return zyr_node_cli_fail(c.reply, 25, 25, "Percent must be lower than 100%%");
    char *l_key = value_decree(l_net, ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_VALIDATOR_MAX_WEIGHT,
                               ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_VALUE, div_u64(l_percent, 100), l_cert);
    if (!l_key)
        return zyr_node_cli_fail(c.reply, 24, 24, "Maximum weight setting failed");
    decree_success(c.reply, l_key);
    return 0;
}

// The signer key of that hash known to one of the network's chains (new), or NULL.
zyr_pkey_t *chain_pkey(zyr_chain_net_t *a_net, const zyr_hash_fast_t &a_hash)
{
    zyr_pkey_t *l_pkey = nullptr;
    for (size_t i = 0; i < a_net->chains_count && !l_pkey; i++)
        l_pkey = zyr_chain_cs_blocks_get_pkey_by_hash(a_net->chains[i], &a_hash);
    return l_pkey;
}

int pkey_update(const ctx &c)
{
    int l_ret = 0;
    zyr_chain_net_t *l_net = decree_net(c, "pkey_update", &l_ret);
    if (!l_net)
        return l_ret;
    if (!zyr_chain_net_srv_stake_net_exists(l_net->id))
        return zyr_node_cli_fail(c.reply, 20, 20, "Specified net have no stake service activated");
    zyr_cert_t *l_cert = root_cert(c, "pkey_update", l_net, &l_ret);
    if (!l_cert)
        return l_ret;
    std::unique_ptr<zyr_pkey_t, void (*)(void *)> l_pkey(nullptr, free);
    if (const char *l_hash_text = c.a.opt(2, "-pkey_hash")) {
        zyr_hash_fast_t l_hash;
        if (zyr_chain_hash_fast_from_str(l_hash_text, &l_hash))
            return zyr_node_cli_fail(c.reply, 4, 4, "Invalid pkey hash format");
        l_pkey.reset(chain_pkey(l_net, l_hash));
        if (!l_pkey)
            return zyr_node_cli_fail(c.reply, 15, 15, "Specified pkey hash %s isn't delegated or approved",
                                     hex(l_hash).c_str());
    } else if (const char *l_full_text = c.a.opt(2, "-pkey_full")) {
        l_pkey.reset(zyr_pkey_get_from_str(l_full_text));
        if (!l_pkey)
            return zyr_node_cli_fail(c.reply, 15, 15, "Specified pkey can't be read");
    } else {
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'pkey_update' requires parameter -pkey_hash or -pkey_full");
    }
    zyr_hash_fast_t l_key_hash = {};
    (void)zyr_pkey_get_hash(l_pkey.get(), &l_key_hash);
    const zyr_chain_net_srv_stake_item_t *l_item = zyr_chain_net_srv_stake_check_pkey_hash(l_net->id, &l_key_hash);
    if (!l_item)
        return zyr_node_cli_fail(c.reply, 27, 27, "Specified pkey hash %s isn't delegated or approved",
                                 hex(l_key_hash).c_str());
    if (l_item->pkey)
        return zyr_node_cli_fail(c.reply, 27, 27, "Specified pkey already present");
    size_t l_pkey_size = zyr_pkey_get_size(l_pkey.get());
    std::vector<uint8_t> l_tsd(ZYR_TSD_HEADER_SIZE + l_pkey_size);
    zyr_tsd_write(l_tsd.data(), ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_PKEY, l_pkey.get(), l_pkey_size);
    zyr_chain_datum_decree_t *l_decree = zyr_chain_net_srv_stake_decree_compose(
        l_net, ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_UPDATE, l_tsd.data(), l_tsd.size(), l_cert);
    char *l_key = l_decree ? zyr_chain_net_srv_stake_decree_put(l_decree, l_net) : nullptr;
    free(l_decree);
    if (!l_key)
        return zyr_node_cli_fail(c.reply, 19, 19, "pkey update decree error");
    char l_text[128];
    snprintf(l_text, sizeof l_text, "pkey update decree %s successfully created", l_key);
    free(l_key);
    json_object_array_add(c.reply, json_object_new_string(l_text));
    return 0;
}

// ---- delegate ----

zyr_sign_type_t sign_type_of(const zyr_pkey_t *a_pkey)
{
    static const zyr_sign_type_t s_types[] = {ZYR_SIGN_TYPE_BLISS,       ZYR_SIGN_TYPE_TESLA,
                                              ZYR_SIGN_TYPE_PICNIC,      ZYR_SIGN_TYPE_DILITHIUM,
                                              ZYR_SIGN_TYPE_FALCON,      ZYR_SIGN_TYPE_SPHINCSPLUS,
                                              ZYR_SIGN_TYPE_ECDSA,       ZYR_SIGN_TYPE_SHIPOVNIK,
                                              ZYR_SIGN_TYPE_MULTI_CHAINED, ZYR_SIGN_TYPE_MULTI_COMBINED};
    for (zyr_sign_type_t t : s_types)
        if (zyr_pkey_type_from_sign_type(t) == a_pkey->header.type)
            return t;
    return ZYR_SIGN_TYPE_NULL;
}

// The order's signature record when it covers the order and its extension and verifies.
const zyr_sign_t *order_sign(const zyr_chain_net_srv_order_t *a_order)
{
    size_t l_signed = sizeof(zyr_chain_net_srv_order_t) + a_order->ext_size;
    size_t l_size = zyr_chain_net_srv_order_get_size(a_order, SIZE_MAX);
    if (l_size < l_signed + sizeof(zyr_sign_header_t))
        return nullptr;
    auto *l_sign = (const zyr_sign_t *)(a_order->ext_n_sign + a_order->ext_size);
    if (!l_sign->header.type || zyr_sign_get_size(l_sign) > l_size - l_signed)
        return nullptr;
    return zyr_sign_verify(l_sign, a_order, l_signed) ? nullptr : l_sign;
}

struct pkey_owner {
    zyr_pkey_t *p = nullptr;
    ~pkey_owner() { free(p); }
    void reset(zyr_pkey_t *a) { free(p); p = a; }
};

int delegate(const ctx &c)
{
    zyr_stream_node_addr_t l_node = g_node_addr;
    const char *l_net_name = c.a.opt(2, "-net");
    if (!l_net_name)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'delegate' requires parameter -net");
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        return zyr_node_cli_fail(c.reply, 4, 4, "Network %s not found", l_net_name);
    const char *l_wallet_name = c.a.opt(2, "-w");
    if (!l_wallet_name)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'delegate' requires parameter -w");
    zyr_chain_addr_t l_sovereign = {};
    const char *l_cert_name = c.a.opt(2, "-cert");
    const char *l_pkey_text = c.a.opt(2, "-pkey_full");
    const char *l_order_text = c.a.opt(2, "-order");
    if (!l_cert_name && !l_pkey_text && !l_order_text)
        return zyr_node_cli_fail(c.reply, 2, 2,
                                 "Command 'delegate' requires parameter -cert and/or -order and/or -pkey_full");
    const char *l_value_text = c.a.opt(2, "-value");
    uint256_t l_value = uint256_0;
    if (!l_value_text && !l_order_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'delegate' requires parameter -value");
    if (l_value_text) {
        l_value = amount(l_value_text);
        if (is_zero(l_value))
            return zyr_node_cli_fail(c.reply, 2, 2, "Unrecognized number in '-value' param");
    }
    pkey_owner l_pkey;
    if (l_cert_name) {
        zyr_cert_t *l_cert = zyr_cert_find_by_name(l_cert_name);
        if (!l_cert)
            return zyr_node_cli_fail(c.reply, 6, 6, "Specified certificate not found");
        l_pkey.reset(l_cert->enc_key ? zyr_pkey_from_enc_key(l_cert->enc_key) : nullptr);
    } else if (!l_order_text) {
        l_pkey.reset(zyr_pkey_get_from_str(l_pkey_text));
        if (!l_pkey.p)
            return zyr_node_cli_fail(c.reply, 9, 9, "Invalid pkey string format");
    }
    uint256_t l_tax = uint256_0;
    const zyr_chain_datum_tx_t *l_prev = nullptr;
    char l_delegated[16] = {};
    (void)zyr_chain_net_srv_stake_delegated_ticker(l_net, l_delegated, sizeof l_delegated);
    if (l_order_text) {
        std::unique_ptr<zyr_chain_net_srv_order_t, void (*)(void *)> l_order(
            zyr_chain_net_srv_order_find_by_hash_str(l_net, l_order_text), free);
        if (!l_order)
            return zyr_node_cli_fail(c.reply, 11, 11, "Specified order not found");
        if (l_order->direction == SERV_DIR_BUY) {
            if (!l_cert_name)
                return zyr_node_cli_fail(c.reply, 2, 2,
                                         "Command 'delegate' requires parameter -cert with this order type");
            if (l_order->ext_size)
                return zyr_node_cli_fail(c.reply, 13, 13, "Specified order has invalid size");
            zyr_chain_datum_tx_t *l_cond_tx =
                l_net->ledger ? zyr_ledger_tx_find_datum_by_hash(l_net->ledger, &l_order->tx_cond_hash, nullptr, false)
                              : nullptr;
            if (!l_cond_tx)
                return zyr_node_cli_fail(c.reply, 14, 14, "The order's conditional transaction not found in ledger");
            int l_idx = 0;
            const zyr_chain_tx_out_cond_t *l_cond = zyr_chain_datum_tx_out_cond_get(
                l_cond_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, &l_idx);
            if (!l_cond)
                return zyr_node_cli_fail(c.reply, 15, 15, "The order's conditional transaction has invalid type");
            if (zyr_ledger_tx_hash_is_used_out_item(l_net->ledger, &l_order->tx_cond_hash, l_idx, nullptr))
                return zyr_node_cli_fail(c.reply, 19, 19, "The order's conditional transaction is already spent");
            const char *l_ticker = zyr_ledger_tx_get_token_ticker_by_hash(l_net->ledger, &l_order->tx_cond_hash);
            if (!l_ticker || strcmp(l_ticker, l_delegated)) {
                log_it(ZYR_LOG_WARNING, "Requested conditional transaction have another ticker (not %s)", l_delegated);
                return 20;
            }
            if (l_cond->tsd_size != 121)
                return zyr_node_cli_fail(c.reply, 16, 16, "The order's conditional transaction has invalid format");
            if (compare256(l_order->price, l_cond->value))
                return zyr_node_cli_fail(c.reply, 17, 17, "The order's conditional transaction has different value");
            const auto &l_body = l_cond->subtype_body.srv_stake_pos_delegate;
            if (!addr_blank(l_body.signing_addr) || l_body.signer_node_addr)
                return zyr_node_cli_fail(c.reply, 18, 18,
                                         "The order's conditional transaction gas not blank address or key");
            l_value = l_order->price;
            const zyr_tsd_t *l_addr = zyr_tsd_find(l_cond->tsd, l_cond->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_ADDR);
            if (l_addr && l_addr->size >= sizeof(zyr_chain_addr_t))
                memcpy(&l_sovereign, l_addr->data, sizeof l_sovereign);
            const zyr_tsd_t *l_tax_tsd = zyr_tsd_find(l_cond->tsd, l_cond->tsd_size, ZYR_CHAIN_TX_OUT_COND_TSD_VALUE);
            uint256_t l_fraction = uint256_0;
            if (l_tax_tsd && l_tax_tsd->size >= sizeof(uint256_t))
                memcpy(&l_fraction, l_tax_tsd->data, sizeof l_fraction);
            if (!mul_u64(l_fraction, 100, &l_tax)) {
                log_it(ZYR_LOG_ERROR, "Tax calculation multiplication overflow");
                return 25;
            }
            l_prev = l_cond_tx;
        } else {
            if (l_pkey.p) {
                log_it(ZYR_LOG_WARNING, "This type of order should use own public key transferred wih order");
                l_pkey.reset(nullptr);
            }
            if (!l_value_text)
                return zyr_node_cli_fail(c.reply, 2, 2,
                                         "Command 'delegate' requires parameter -value with this order type");
            if (const char *l_tax_addr_text = c.a.opt(2, "-tax_addr")) {
                zyr_chain_addr_t *l_addr = zyr_chain_addr_from_str(l_tax_addr_text);
                if (!l_addr)
                    return zyr_node_cli_fail(c.reply, 21, 21, "Specified address is ivalid");
                l_sovereign = *l_addr;
                free(l_addr);
            }
            if (l_order->ext_size != 2 * sizeof(uint256_t))
                return zyr_node_cli_fail(c.reply, 13, 13, "Specified order has invalid size");
            uint256_t l_max;
            memcpy(&l_tax, l_order->ext_n_sign, sizeof l_tax);
            memcpy(&l_max, l_order->ext_n_sign + sizeof l_tax, sizeof l_max);
            if (compare256(l_value, l_order->price) < 0)
                return zyr_node_cli_fail(c.reply, 22, 22,
                                         "Number in '-value' param %s is lower than order minimum allowed value %s(%s)",
                                         l_value_text, coins(l_order->price).c_str(), whole(l_order->price).c_str());
            if (compare256(l_value, l_max) > 0)
                return zyr_node_cli_fail(
                    c.reply, 23, 23, "Number in '-value' param %s is higher than order minimum allowed value %s(%s)",
                    l_value_text, coins(l_max).c_str(), whole(l_max).c_str());
            // The key is the order signer's: only a signature that verifies names it.
            const zyr_sign_t *l_sign = order_sign(l_order.get());
            if (!l_sign) {
                auto *l_raw = (const zyr_sign_t *)(l_order->ext_n_sign + l_order->ext_size);
                if (!l_raw->header.type)
                    return zyr_node_cli_fail(c.reply, 24, 24, "Specified order is unsigned");
                return zyr_node_cli_fail(c.reply, 11, 11, "Specified order not found");
            }
            l_pkey.reset(zyr_pkey_get_from_sign(l_sign));
            if (strcmp(l_order->price_ticker, l_delegated))
                return zyr_node_cli_fail(c.reply, 12, 12, "Specified order is invalid");
            l_node.uint64 = l_order->node_addr;
        }
        if (!tax_ok(l_tax))
            return zyr_node_cli_fail(c.reply, 25, 25,
                                     "Tax must be lower or equal than 100%% and higher or equal than 1.0e-16%%");
        l_tax = div_u64(l_tax, 100);
    }
    if (!l_pkey.p)
        return zyr_node_cli_fail(c.reply, 9, 9, "pkey not defined");
    zyr_hash_fast_t l_key_hash;
    if (!zyr_pkey_get_hash(l_pkey.p, &l_key_hash))
        return zyr_node_cli_fail(c.reply, 9, 9, "Invalid pkey hash format");
    zyr_chain_addr_t l_signing;
    zyr_chain_addr_fill(&l_signing, sign_type_of(l_pkey.p), &l_key_hash, l_net->id);
    if (l_node.uint64 == g_node_addr.uint64) {
        if (const char *l_node_text = c.a.opt(2, "-node_addr")) {
            if (!node_from_text(l_node_text, &l_node.uint64))
                return zyr_node_cli_fail(c.reply, 10, 10, "Unrecognized node addr %s", l_node_text);
        }
    }
    if (int rc = zyr_chain_net_srv_stake_verify_key_and_node(&l_signing, &l_node))
        return zyr_node_cli_fail(c.reply, rc, rc, "Key and node verification error");
    uint256_t l_min = zyr_chain_net_srv_stake_get_allowed_min_value(l_net->id);
    if (compare256(l_value, l_min) < 0)
        return zyr_node_cli_fail(
            c.reply, 22, 22, "Number in '-value' param %s is lower than minimum allowed value %s(%s)",
            l_value_text ? l_value_text : coins(l_value).c_str(), coins(l_min).c_str(), whole(l_min).c_str());
    const char *l_fee_text = c.a.opt(2, "-fee");
    if (!l_fee_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'delegate' requires parameter -fee");
    uint256_t l_fee = amount(l_fee_text);
    if (is_zero(l_fee))
        return zyr_node_cli_fail(c.reply, 2, 2, "Unrecognized number in '-fee' param");
    std::string l_sign_notice;
    zyr_enc_key_t *l_key = nullptr;
    {
        wallet_owner l_wallet(l_wallet_name);
        if (!l_wallet.w)
            return zyr_node_cli_fail(c.reply, 5, 5, "Specified wallet not found");
        if (const char *l_notice = zyr_chain_wallet_check_sign(l_wallet.w))
            l_sign_notice = l_notice;
        l_key = zyr_chain_wallet_get_key(l_wallet.w, 0);
    }
    if (l_order_text && addr_blank(l_sovereign) && l_key &&
        zyr_chain_addr_fill_from_key(&l_sovereign, l_key, l_net->id))
        memset(&l_sovereign, 0, sizeof l_sovereign);
    zyr_chain_datum_tx_t *l_tx =
        l_key ? zyr_chain_net_srv_stake_tx_create(l_net, l_key, l_value, l_fee, &l_signing, l_node.uint64,
                                                  l_order_text ? &l_sovereign : nullptr, l_tax, l_prev, l_pkey.p)
              : nullptr;
    zyr_enc_key_delete(l_key);
    char *l_hash = l_tx ? mempool_put(l_net, l_tx, c.form) : nullptr;
    zyr_chain_datum_tx_delete(l_tx);
    if (!l_hash)
        return zyr_node_cli_fail(c.reply, 27, 27, "Stake transaction error");
    json_object *o = json_object_new_object();
    add_str(o, "status", "success");
    if (!l_sign_notice.empty())
        add_str(o, "sign", l_sign_notice);
    add_str(o, "tx_hash", l_hash);
    free(l_hash);
    json_object_array_add(c.reply, o);
    return 0;
}

// ---- invalidate ----

int invalidate(const ctx &c)
{
    const char *l_net_name = c.a.opt(2, "-net");
    if (!l_net_name)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'invalidate' requires parameter -net");
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        return zyr_node_cli_fail(c.reply, 3, 3, "Network %s not found", l_net_name);
    const char *l_wallet_name = c.a.opt(2, "-w");
    const char *l_poa_name = c.a.opt(2, "-poa_cert");
    uint256_t l_fee = uint256_0;
    if (l_wallet_name) {
        const char *l_fee_text = c.a.opt(2, "-fee");
        if (!l_fee_text)
            return zyr_node_cli_fail(c.reply, 2, 2, "Command 'delegate' requires parameter -fee");
        l_fee = amount(l_fee_text);
        if (is_zero(l_fee))
            return zyr_node_cli_fail(c.reply, 2, 2, "Unrecognized number in '-fee' param");
    } else if (!l_poa_name) {
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'invalidate' requires parameter -w or -poa_cert");
    }
    zyr_hash_fast_t l_tx_hash = {};
    const char *l_tx_text = c.a.opt(2, "-tx");
    const zyr_chain_net_srv_stake_item_t *l_item = nullptr;
    if (l_tx_text) {
        (void)zyr_chain_hash_fast_from_str(l_tx_text, &l_tx_hash);
    } else {
        zyr_chain_addr_t l_signing;
        if (const char *l_cert_name = c.a.opt(2, "-cert")) {
            zyr_cert_t *l_cert = zyr_cert_find_by_name(l_cert_name);
            if (!l_cert)
                return zyr_node_cli_fail(c.reply, 5, 5, "Specified certificate not found");
            if (!cert_key{l_cert}.has_private())
                return zyr_node_cli_fail(c.reply, 8, 8, "It is not possible to invalidate a stake using a public key.");
            if (zyr_chain_addr_fill_from_key(&l_signing, l_cert->enc_key, l_net->id))
                return zyr_node_cli_fail(c.reply, 7, 7, "Specified certificate is wrong");
        } else {
            const char *l_hash_text = c.a.opt(2, "-signing_pkey_hash");
            if (!l_hash_text)
                return zyr_node_cli_fail(c.reply, 2, 2,
                                         "Command 'invalidate' requires parameter -tx or -cert or -signing_pkey_hash");
            const char *l_type_text = c.a.opt(2, "-signing_pkey_type");
            if (!l_type_text)
                return zyr_node_cli_fail(c.reply, 2, 2, "Command 'invalidate' requires parameter -signing_pkey_type");
            zyr_sign_type_t l_type = zyr_sign_type_from_str(l_type_text);
            if (l_type == ZYR_SIGN_TYPE_NULL)
                return zyr_node_cli_fail(c.reply, 4, 4, "Invalid signing_pkey_type %s", l_type_text);
            zyr_hash_fast_t l_hash;
            if (zyr_chain_hash_fast_from_str(l_hash_text, &l_hash))
                return zyr_node_cli_fail(c.reply, 9, 9, "Invalid pkey hash format");
            zyr_chain_addr_fill(&l_signing, l_type, &l_hash, l_net->id);
        }
        if (!zyr_chain_net_srv_stake_net_exists(l_net->id))
            return zyr_node_cli_fail(c.reply, 10, 10, "Specified net have no stake service activated");
        l_item = zyr_chain_net_srv_stake_check_pkey_hash(l_net->id, &l_signing.hash);
        if (!l_item)
            return zyr_node_cli_fail(
                c.reply, 11, 11,
                "Specified certificate/pkey hash is not delegated nor this delegating is approved. Try to "
                "invalidate with tx hash instead");
        l_tx_hash = l_item->tx_hash;
    }
    if (!l_wallet_name) {
        // The decree names the key and its node, which only a registry record gives.
        if (!l_item)
            return zyr_node_cli_fail(
                c.reply, 28, 28,
                "Invalidation by decree requires parameter -cert or -signing_pkey_hash of a delegated key");
        zyr_cert_t *l_cert = zyr_cert_find_by_name(l_poa_name);
        if (!l_cert)
            return zyr_node_cli_fail(c.reply, 5, 5, "Specified certificate not found");
        if (!is_root_cert(l_net, l_cert))
            return zyr_node_cli_fail(c.reply, 6, 6, "Specified certificate is not PoA root one");
        uint8_t l_tsd[2 * ZYR_TSD_HEADER_SIZE + sizeof(zyr_chain_addr_t) + sizeof(uint64_t)];
        uint8_t *l_at = zyr_tsd_write(l_tsd, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_SIGNING_ADDR, &l_item->signing_addr,
                                      sizeof(zyr_chain_addr_t));
        (void)zyr_tsd_write(l_at, ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_NODE_ADDR, &l_item->node_addr.uint64,
                            sizeof(uint64_t));
        zyr_chain_datum_decree_t *l_decree = zyr_chain_net_srv_stake_decree_compose(
            l_net, ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_INVALIDATE, l_tsd, sizeof l_tsd, l_cert);
        char *l_key = l_decree ? zyr_chain_net_srv_stake_decree_put(l_decree, l_net) : nullptr;
        free(l_decree);
        if (!l_key)
            return zyr_node_cli_fail(c.reply, 17, 17, "Can't invalidate transaction %s, examine log files for details",
                                     hex(l_tx_hash).c_str());
        json_object *o = json_object_new_object();
        add_str(o, "status", "success");
        add_str(o, "decree", l_key);
        add_str(o, "message",
                "Specified delegated key invalidated.Try to execute this command with -w to return m-tokens to owner");
        free(l_key);
        json_object_array_add(c.reply, o);
        return 0;
    }
    auto named = [&]() { return l_tx_text ? std::string(l_tx_text) : hex(l_tx_hash); };
    zyr_chain_datum_tx_t *l_tx = l_net->ledger
                                     ? zyr_ledger_tx_find_datum_by_hash(l_net->ledger, &l_tx_hash, nullptr, false)
                                     : nullptr;
    if (!l_tx)
        return zyr_node_cli_fail(c.reply, 12, 12, "Transaction %s not found", named().c_str());
    int l_idx = 0;
    if (!zyr_chain_datum_tx_out_cond_get(l_tx, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE, &l_idx))
        return zyr_node_cli_fail(c.reply, 13, 13, "Transaction %s is invalid", named().c_str());
    zyr_hash_fast_t l_spender = {};
    if (zyr_ledger_tx_hash_is_used_out_item(l_net->ledger, &l_tx_hash, l_idx, &l_spender)) {
        // An update spent it: the stake lives on in the updating transaction.
        if (!zyr_ledger_tx_find_datum_by_hash(l_net->ledger, &l_spender, nullptr, false))
            return zyr_node_cli_fail(c.reply, 14, 14, "Previous transaction %s is not found", hex(l_spender).c_str());
        l_tx_hash = l_spender;
        l_tx_text = nullptr;
    }
    if (c.a.opt(2, "-tx")) {
        if (!zyr_chain_net_srv_stake_net_exists(l_net->id))
            return zyr_node_cli_fail(c.reply, 10, 10, "Specified net have no stake service activated");
        validators l_all(l_net->id);
        for (zyr_list_t *it = l_all.list; it; it = it->next) {
            auto *l_known = (const zyr_chain_net_srv_stake_item_t *)it->data;
            if (!memcmp(&l_known->tx_hash, &l_tx_hash, sizeof l_tx_hash))
                return zyr_node_cli_fail(c.reply, 15, 15,
                                         "Transaction %s has active delegated key %s, need to revoke it first",
                                         named().c_str(), hex(l_known->signing_addr.hash).c_str());
        }
    }
    std::string l_sign_notice;
    zyr_enc_key_t *l_key = nullptr;
    {
        wallet_owner l_wallet(l_wallet_name);
        if (!l_wallet.w)
            return zyr_node_cli_fail(c.reply, 16, 16, "Specified wallet not found");
        if (const char *l_notice = zyr_chain_wallet_check_sign(l_wallet.w))
            l_sign_notice = l_notice;
        l_key = zyr_chain_wallet_get_key(l_wallet.w, 0);
    }
    zyr_chain_datum_tx_t *l_return = l_key ? zyr_chain_net_srv_stake_tx_invalidate(l_net, &l_tx_hash, l_fee, l_key)
                                           : nullptr;
    zyr_enc_key_delete(l_key);
    char *l_hash = l_return ? mempool_put(l_net, l_return, c.form) : nullptr;
    zyr_chain_datum_tx_delete(l_return);
    if (!l_hash)
        return zyr_node_cli_fail(c.reply, 17, 17, "Can't invalidate transaction %s, examine log files for details",
                                 named().c_str());
    json_object *o = json_object_new_object();
    add_str(o, "status", "success");
    add_str(o, "sign", l_sign_notice);
    add_str(o, "tx_hash", l_hash);
    add_str(o, "message", "All m-tokens successfully returned to owner");
    free(l_hash);
    json_object_array_add(c.reply, o);
    return 0;
}

// ---- check, reward, pkey_show ----

int check(const ctx &c)
{
    const char *l_net_name = c.a.opt(1, "-net");
    zyr_chain_net_t *l_net = l_net_name ? zyr_chain_net_by_name(l_net_name) : nullptr;
    if (!l_net_name)
        return zyr_node_cli_fail(c.reply, 3, 3, "Command 'check' requires parameter -net");
    if (!l_net)
        return zyr_node_cli_fail(c.reply, 3, 3, "Network %s not found", l_net_name);
    const char *l_tx_text = c.a.opt(1, "-tx");
    if (!l_tx_text)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command check requires parameter -tx");
    zyr_hash_fast_t l_hash;
    if (zyr_chain_hash_fast_from_str(l_tx_text, &l_hash))
        return zyr_node_cli_fail(c.reply, 4, 4, "Can't get hash_fast from %s, check that the hash is correct",
                                 l_tx_text);
    zyr_validator_check_result_t l_res;
    memset(&l_res, 0, sizeof l_res);
    int rc = zyr_chain_net_srv_stake_check_validator(l_net, &l_hash, &l_res, 10000, 15000);
    switch (rc) {
    case -11: return zyr_node_cli_fail(c.reply, 7, 7, "Can't find conditional tx");
    case -10:
        return zyr_node_cli_fail(c.reply, 13, 13,
                                 "Can't send ZYR_STREAM_CH_CHAIN_NET_PKT_TYPE_NODE_VALIDATOR_READY_REQUEST packet");
    case -9: return zyr_node_cli_fail(c.reply, 12, 12, "No response from node");
    case -8: return zyr_node_cli_fail(c.reply, 11, 11, "Can't connect to remote node");
    case -7: return zyr_node_cli_fail(c.reply, 10, 10, "Node has bad size in base, see log file");
    case -6: return zyr_node_cli_fail(c.reply, 9, 9, "Node not found in base");
    case -5: return zyr_node_cli_fail(c.reply, 8, 8, "Can't calculate hash of addr");
    case -4:
        return zyr_node_cli_fail(c.reply, 6, 6, "Requested conditional transaction has no required conditional output");
    default: break;
    }
    bool v1 = c.version == 1;
    json_object *o = json_object_new_object();
    add_str(o, v1 ? "VERSION" : "version", std::string(l_res.version, strnlen(l_res.version, sizeof l_res.version)));
    struct {
        const char *v1, *key;
        uint8_t bit;
    } l_flags[] = {{"AUTO_PROC", "auto_proc", ZYR_STAKE_VALIDATOR_FLAG_AUTO_PROC},
                   {"ORDER", "order", ZYR_STAKE_VALIDATOR_FLAG_ORDER},
                   {"AUTO_ONLINE", "auto_online", ZYR_STAKE_VALIDATOR_FLAG_AUTO_ONLINE},
                   {"AUTO_UPDATE", "auto_update", ZYR_STAKE_VALIDATOR_FLAG_AUTO_UPDATE},
                   {"DATA_SIGNED", "data_signed", ZYR_STAKE_VALIDATOR_FLAG_DATA_SIGNED},
                   {"FOUND_CERT", "found_cert", ZYR_STAKE_VALIDATOR_FLAG_FOUND_CERT}};
    for (const auto &f : l_flags)
        json_object_object_add(o, v1 ? f.v1 : f.key, json_object_new_boolean((l_res.flags & f.bit) != 0));
    json_object_object_add(o, v1 ? "SIGN_CORRECT" : "sign_correct", json_object_new_boolean(l_res.sign_correct != 0));
    add_str(o, v1 ? "SUMMARY" : "summary", l_res.overall ? "Validator ready" : "There are unresolved issues");
    json_object_array_add(c.reply, o);
    return 0;
}

uint32_t u32_text(const char *a_text) { return a_text ? (uint32_t)strtoul(a_text, nullptr, 10) : 0; }

int reward(const ctx &c)
{
    const char *l_net_name = c.a.opt(1, "-net");
    const char *l_node_text = c.a.opt(1, "-node_addr");
    const char *l_from_text = c.a.opt(1, "-date_from");
    const char *l_to_text = c.a.opt(1, "-date_to");
    size_t l_limit = u32_text(c.a.opt(1, "-limit"));
    size_t l_offset = u32_text(c.a.opt(1, "-offset"));
    bool l_brief = c.a.has(1, "-brief");
    bool l_head = zyr_cli_server_cmd_find_option_val(c.a.argv, 1, c.a.argc, "-head", nullptr) != 0;
    zyr_chain_net_t *l_net = nullptr;
    if (l_net_name) {
        l_net = zyr_chain_net_by_name(l_net_name);
        if (!l_net)
            return zyr_node_cli_fail(c.reply, 28, 28,
                                     "reward requires parameter '-net' to be valid chain network name");
    } else if (!l_node_text) {
        return zyr_node_cli_fail(c.reply, 27, 27, "reward requires parameter '-net' or '-node_addr'");
    }
    uint64_t l_from = 0, l_to = 0;
    if (l_from_text) {
        l_from = zyr_time_from_str_simplified(l_from_text);
        if (!l_from)
            return zyr_node_cli_fail(c.reply, 35, 35, "Can't convert \"%s\" to date", l_from_text);
    }
    if (l_to_text) {
        l_to = zyr_time_from_str_simplified(l_to_text);
        if (!l_to)
            return zyr_node_cli_fail(c.reply, 35, 35, "Can't convert \"%s\" to date", l_to_text);
        time_t l_time = (time_t)l_to;
        struct tm l_tm;
        localtime_r(&l_time, &l_tm);
        l_tm.tm_mday += 1;
        l_tm.tm_isdst = -1;
        l_to = (uint64_t)mktime(&l_tm);
    }
    zyr_stream_node_addr_t l_node = {};
    if (l_node_text && !node_from_text(l_node_text, &l_node.uint64))
        return zyr_node_cli_fail(c.reply, 29, 29, "Can't parse node address %s", l_node_text);
    if (!l_net)
        return zyr_node_cli_fail(
            c.reply, 33, 33,
            "Could not determine the network from which to extract data for the reward command to work.");
    zyr_chain_t *l_chain = zyr_chain_net_get_default_chain_by_chain_type(l_net, CHAIN_TYPE_TX);
    if (!l_chain)
        return zyr_node_cli_fail(c.reply, 34, 34, "can't find the required chain");
    json_object *l_report = zyr_chain_net_srv_stake_reward_all(c.reply, l_node_text ? &l_node : nullptr, l_chain, l_net,
                                                               l_from, l_to, l_limit, l_offset, l_brief, l_head,
                                                               c.version);
    if (!l_report)
        return -1;
    json_object_array_add(c.reply, l_report);
    return 0;
}

int pkey_show(const ctx &c)
{
    const char *l_net_name = c.a.opt(2, "-net");
    if (!l_net_name)
        return zyr_node_cli_fail(c.reply, 2, 2, "Command 'pkey_show' requires parameter -net");
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net)
        return zyr_node_cli_fail(c.reply, 4, 4, "Network %s not found", l_net_name);
    const char *l_pkey_text = c.a.opt(2, "-pkey");
    if (!l_pkey_text)
        return zyr_node_cli_fail(c.reply, 2, -13, "Command 'pkey_show' requires parameter -pkey");
    zyr_hash_fast_t l_hash;
    if (zyr_chain_hash_fast_from_str(l_pkey_text, &l_hash))
        return zyr_node_cli_fail(c.reply, 9, 9, "pkey not defined");
    if (!zyr_chain_net_srv_stake_net_exists(l_net->id))
        return zyr_node_cli_fail(c.reply, 9, -25, "Specified net have no stake service activated");
    zyr_pkey_t *l_pkey = nullptr;
    if (const zyr_pkey_t *l_known = zyr_chain_net_srv_stake_get_pkey_by_hash(l_net->id, &l_hash)) {
        size_t l_size = zyr_pkey_get_size(l_known);
        l_pkey = (zyr_pkey_t *)malloc(l_size);
        if (l_pkey)
            memcpy(l_pkey, l_known, l_size);
    } else {
        l_pkey = chain_pkey(l_net, l_hash);
    }
    if (!l_pkey)
        return zyr_node_cli_fail(c.reply, 9, -25, "pkey not finded");
    char *l_text = zyr_pkey_to_str(l_pkey, c.form);
    free(l_pkey);
    if (!l_text)
        return zyr_node_cli_fail(c.reply, 9, -25, "pkey not finded");
    json_object *o = json_object_new_object();
    add_str(o, "hash", l_pkey_text);
    add_str(o, "pkey", l_text);
    free(l_text);
    json_object_array_add(c.reply, o);
    return 0;
}

const char c_help[] =
    "\t\t=== Commands for work with orders ===\n"
    "srv_stake order create [fee] -net <net_name> -value <value> -cert <priv_cert_name> [-H {hex(default) | "
    "base58}]\n"
    "\tCreates an order declaring the minimum fee that the validator agrees to for process a transaction.\n"
    "srv_stake order create validator -net <net_name> -value_min <minimum_stake_value> -value_max "
    "<maximum_stake_value> -tax <percent> -cert <priv_cert_name> [-node_addr <for_validator_node>] [-H "
    "{hex(default) | base58}]\n"
    "\tCreates an order declaring wanted tax and minimum/maximum stake value that the validator agrees to work.\n"
    "srv_stake order create staker -net <net_name> -w <wallet_with_m_tokens> -value <stake_value> -fee <value> -tax "
    "<percent> [-addr <for_tax_collecting>]  [-cert <for_order_signing>] [-H {hex(default) | base58}]\n"
    "\tCreates an order allowing the validator to delegate it's key with specified params\n"
    "srv_stake order list [fee | validator | staker] -net <net_name> [-full] [-h]\n"
    "\tGet orders list of specified type within specified net name\n"
    "srv_stake order remove -net <net_name> -order <order_hash>\n"
    "\tRemove order with specified hash\n"
    "\t\t === Commands for work with stake delegate ===\n"
    "srv_stake delegate {{-cert <pub_cert_name> | -pkey_full <pkey_string_representation>} -value <mivanto>} | "
    "-order <order_hash> {[-tax_addr <wallet_addr_for_tax_collecting>] | -cert <priv_cert_name> [-node_addr "
    "<for_validator_node>]}} -net <net_name> -w <wallet_name> -fee <value>\n"
    "\tDelegate public key in specified certificate or order with specified net name. Pay with specified value of "
    "m-tokens of native net token.\n"
    "srv_stake update -net <net_name> {-tx <transaction_hash> | -cert <delegated_cert>} -w <wallet_name> -value "
    "<new_delegation_value> -fee <value>\n"
    "\tUpdate public key delegation value for specified certificate or transaction hash with specified net name. "
    "Pay or cacheback the difference of m-tokens of native net token.\n"
    "srv_stake invalidate -net <net_name> {-tx <transaction_hash> -w <wallet_name> -fee <value> | "
    "-signing_pkey_hash <pkey_hash> -signing_pkey_type <pkey_type> -poa_cert <cert_name>}\n"
    "\tInvalidate requested delegated stake transaction by hash or cert name or cert pkey hash within net name and "
    "return m-tokens to specified wallet (if any)\n"
    "srv_stake approve -net <net_name> -tx <transaction_hash> -poa_cert <priv_cert_name>\n"
    "\tApprove stake transaction by root node certificate within specified net name\n"
    "srv_stake pkey_update -net <net_name> {-pkey_hash <pkey_hash_str> | -pkey_full <pkey_string_representation>} "
    "-poa_cert <priv_cert_name>\n"
    "\tUpdate public key from hash to full one within specified net name (legacy compliance)\n"
    "srv_stake list keys -net <net_name> [-cert <delegated_cert> | -pkey <pkey_hash_str>] [-full] [-h]\n"
    "\tShow the list of active stake keys (optional delegated with specified cert).\n"
    "srv_stake list tx -net <net_name> [-full] [-h]\n"
    "\tShow the list of key delegation transactions.\n"
    "srv_stake min_value -net <net_name> [-chain <chain_name>] -poa_cert <poa_cert_name> -value <value>\n"
    "\tSets the minimum stake value\n"
    "srv_stake max_weight -net <net_name> [-chain <chain_name>] -poa_cert <poa_cert_name> -percent <value>\n"
    "\tSets maximum validator related weight (in percent)\n"
    "srv_stake check -net <net_name> -tx <tx_hash>\n"
    "\tCheck remote validator\n"
    "srv_stake reward -net <net_name> {-node_addr <node_address>} [-date_from <YYMMDD> -date_to <YYMMDD>] "
    "[-brief] [-limit] [-offset] [-head]\n"
    "\tShow the number of rewards for the validators\n";

} // namespace zyr_stake_cli

extern "C" {

int zyr_chain_net_srv_stake_cli(int argc, char **argv, json_object *reply, int version)
{
    using namespace zyr_stake_cli;
    if (!reply || !argv || argc < 1)
        return -1;
    ctx c{{argc, argv}, reply, "hex", version};
    if (argc < 2 || !argv[1])
        return zyr_node_cli_fail(reply, 26, 26, "Command requires a subcommand");
    // "-H" is looked for at position 1 only; its value is the word after it.
    const char *l_form = !strcmp(argv[1], "-H") && argc > 2 ? argv[2] : nullptr;
    if (l_form && strcmp(l_form, "hex") && strcmp(l_form, "base58"))
        return zyr_node_cli_fail(reply, 2, 2, "Invalid parameter -H, valid values: -H <hex | base58>");
    const char *l_word = argv[1];
    static const struct {
        const char *word;
        int (*run)(const ctx &);
    } s_subcommands[] = {{"order", order},         {"delegate", delegate},     {"update", update},         {"approve", approve},
                         {"list", list},           {"invalidate", invalidate}, {"min_value", min_value},   {"max_weight", max_weight},
                         {"check", check},         {"reward", reward},         {"pkey_show", pkey_show},
                         {"pkey_update", pkey_update}};
    for (const auto &l_sub : s_subcommands)
        if (!strcmp(l_word, l_sub.word))
            return l_sub.run(c);
    return zyr_node_cli_fail(reply, 26, 26, "Command %s not recognized", l_word);
}

const char *zyr_chain_net_srv_stake_cli_help(void) { return zyr_stake_cli::c_help; }

} // extern "C"
