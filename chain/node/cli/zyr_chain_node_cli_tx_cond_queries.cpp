/*
 * The read-only "tx_cond" subcommands: list, info and history of srv_pay chains.
 */
#include "chain/common/zyr_chain_common.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_datum_tx_items.h"
#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/services/order/zyr_chain_net_srv.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_time.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/io/zyr_cli_server.h"

#include <json-c/json.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#define LOG_TAG "chain_node_cli_tx_cond"

namespace {

constexpr auto c_pay = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY;

const char *q_opt(int argc, char **argv, const char *a_name)
{
    const char *l_val = nullptr;
    zyr_cli_server_cmd_find_option_val(argv, 1, argc, a_name, &l_val);
    return l_val;
}

bool q_blank(const zyr_hash_fast_t &a_hash)
{
    static const zyr_hash_fast_t c_blank = {};
    return !memcmp(&a_hash, &c_blank, sizeof a_hash);
}

std::string q_hash(const zyr_hash_fast_t &a_hash, bool a_base58)
{
    if (a_base58)
        return zyr_enc_base58_encode_hash_to_str_static_(&a_hash).text;
    char l_buf[67] = {};
    zyr_chain_hash_fast_to_hex_str(&a_hash, l_buf);
    return l_buf;
}

void q_value(json_object *a_obj, const char *a_int_key, const char *a_coins_key, uint256_t a_value)
{
    const char *l_coins = nullptr;
    std::string l_int = zyr_uint256_to_char(a_value, &l_coins);
    if (a_int_key)
        json_object_object_add(a_obj, a_int_key, json_object_new_string(l_int.c_str()));
    json_object_object_add(a_obj, a_coins_key, json_object_new_string(l_coins ? l_coins : "0"));
}

void q_time(json_object *a_obj, const char *a_key, uint64_t a_seconds)
{
    char l_buf[64] = {};
    zyr_time_to_str_rfc822(l_buf, sizeof l_buf, (zyr_time_t)a_seconds);
    json_object_object_add(a_obj, a_key, json_object_new_string(l_buf));
}

void q_expires(json_object *a_obj, const zyr_chain_tx_out_cond_t *a_cond)
{
    json_object_object_add(a_obj, "ts_expires", a_cond->ts_expires ? json_object_new_uint64(a_cond->ts_expires)
                                                                    : json_object_new_string("never"));
}

int q_err(json_object *a_reply, int a_code, const char *a_fmt, const char *a_arg = nullptr)
{
    if (a_arg)
        zyr_json_rpc_error_add(a_reply, a_code, a_fmt, a_arg);
    else
        zyr_json_rpc_error_add(a_reply, a_code, "%s", a_fmt);
    return a_code;
}

void q_append(json_object *a_reply, json_object *a_obj)
{
    if (json_object_is_type(a_reply, json_type_array))
        json_object_array_add(a_reply, a_obj);
    else
        json_object_put(a_obj);
}

// The chain's first transaction hash from tx (tx's own when it opens the chain).
zyr_hash_fast_t q_first(zyr_ledger_t *a_ledger, zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t &a_hash)
{
    zyr_hash_fast_t l_first = zyr_ledger_get_first_chain_tx_hash(a_ledger, a_tx, c_pay);
    return q_blank(l_first) ? a_hash : l_first;
}

bool q_signer_hash(zyr_chain_datum_tx_t *a_tx, zyr_hash_fast_t *a_out)
{
    zyr_sign_t *l_sign = a_tx ? zyr_chain_datum_tx_get_sign(a_tx, 0) : nullptr;
    return l_sign && zyr_sign_get_pkey_hash(l_sign, a_out);
}

int q_net(int argc, char **argv, json_object *a_reply, zyr_chain_net_t **a_net)
{
    const char *l_name = q_opt(argc, argv, "-net");
    if (!l_name)
        return q_err(a_reply, 17, "Command requires parameter -net");
    *a_net = zyr_chain_net_by_name(l_name);
    if (!*a_net || !(*a_net)->ledger)
        return q_err(a_reply, 24, "Can't find network '%s'", l_name);
    return 0;
}

// ---- list ----

struct hash_less {
    bool operator()(const zyr_hash_fast_t &a, const zyr_hash_fast_t &b) const { return memcmp(&a, &b, sizeof a) < 0; }
};

int q_list(int argc, char **argv, json_object *a_reply, bool a_b58)
{
    const char *l_net_name = q_opt(argc, argv, "-net");
    if (!l_net_name)
        return q_err(a_reply, 17, "Command requires parameter -net");
    const char *l_addr_text = q_opt(argc, argv, "-addr"), *l_pkey_text = q_opt(argc, argv, "-pkey"),
               *l_wallet = q_opt(argc, argv, "-w"), *l_status = q_opt(argc, argv, "-status"),
               *l_cert_text = q_opt(argc, argv, "-pkey_cert");
    int l_want = 0; // 0 all, 1 spent, 2 unspent
    if (l_status) {
        if (!strcmp(l_status, "spent"))
            l_want = 1;
        else if (!strcmp(l_status, "unspent"))
            l_want = 2;
        else if (strcmp(l_status, "all"))
            return q_err(a_reply, 11, "Invalid -status value '%s'. Use: all, spent, unspent", l_status);
    }
    int l_given = !!l_addr_text + !!l_pkey_text + !!l_wallet;
    if (!l_given)
        return q_err(a_reply, 14, "Command requires parameter -addr, -pkey or -w");
    if (l_given > 1)
        return q_err(a_reply, 14, "Parameters -addr, -pkey and -w are mutually exclusive");
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(l_net_name);
    if (!l_net || !l_net->ledger)
        return q_err(a_reply, 24, "Can't find network '%s'", l_net_name);
    zyr_ledger_t *l_ledger = l_net->ledger;
    zyr_hash_fast_t l_owner = {};
    if (l_pkey_text) {
        if (zyr_chain_hash_fast_from_str(l_pkey_text, &l_owner))
            return q_err(a_reply, 19, "Can't parse pkey hash '%s'", l_pkey_text);
    } else if (l_wallet) {
        zyr_chain_wallet_t *w = zyr_chain_wallet_open(l_wallet, zyr_chain_wallet_get_path(nullptr), nullptr);
        if (!w)
            return q_err(a_reply, 18, "Can't open wallet '%s'", l_wallet);
        int l_rc = zyr_chain_wallet_get_pkey_hash(w, &l_owner);
        zyr_chain_wallet_close(w);
        if (l_rc)
            return q_err(a_reply, 18, "Can't get pkey hash from wallet '%s'", l_wallet);
    } else {
        zyr_chain_addr_t *l_addr = zyr_chain_addr_from_str(l_addr_text);
        if (!l_addr)
            return q_err(a_reply, 19, "Can't parse address '%s'", l_addr_text);
        l_owner = l_addr->hash;
        free(l_addr);
    }
    bool l_filter = l_cert_text != nullptr;
    zyr_hash_fast_t l_cert = {};
    if (l_filter && zyr_chain_hash_fast_from_str(l_cert_text, &l_cert))
        return q_err(a_reply, 19, "Can't parse pkey_cert hash '%s'", l_cert_text);
    // The -pkey_cert filter over a chain's first transaction.
    auto l_passes = [&](zyr_chain_datum_tx_t *a_first) {
        if (!l_filter)
            return true;
        zyr_chain_tx_out_cond_t *c = a_first ? zyr_chain_datum_tx_out_cond_get(a_first, c_pay, nullptr) : nullptr;
        return c && !memcmp(&c->subtype_body.srv_pay.pkey_hash, &l_cert, sizeof l_cert);
    };
    json_object *l_items = json_object_new_array();
    auto l_emit = [&](const zyr_hash_fast_t &a_first_hash, zyr_chain_datum_tx_t *a_first, const zyr_hash_fast_t &a_last,
                      uint64_t a_uid, const char *a_ticker, uint256_t a_value, bool a_spent, int a_idx, bool a_idx_late) {
        json_object *o = json_object_new_object();
        json_object_object_add(o, "tx_first", json_object_new_string(q_hash(a_first_hash, a_b58).c_str()));
        json_object_object_add(o, "tx_last", json_object_new_string(q_hash(a_last, a_b58).c_str()));
        json_object_object_add(o, "srv_uid", json_object_new_uint64(a_uid));
        json_object_object_add(o, "ticker", json_object_new_string(a_ticker ? a_ticker : ""));
        q_value(o, "value", "coins", a_spent ? uint256_t{} : a_value);
        json_object_object_add(o, "status", json_object_new_string(a_spent ? "spent" : "unspent"));
        if (!a_spent && a_idx >= 0 && !a_idx_late)
            json_object_object_add(o, "out_cond_idx", json_object_new_int(a_idx));
        if (a_first) {
            q_time(o, "ts_created", a_first->header.ts_created);
            if (zyr_chain_tx_out_cond_t *c = zyr_chain_datum_tx_out_cond_get(a_first, c_pay, nullptr)) {
                json_object_object_add(
                    o, "cond_pkey_hash",
                    json_object_new_string(q_hash(c->subtype_body.srv_pay.pkey_hash, a_b58).c_str()));
                q_expires(o, c);
            }
        }
        if (!a_spent && a_idx >= 0 && a_idx_late)
            json_object_object_add(o, "out_cond_idx", json_object_new_int(a_idx));
        json_object_array_add(l_items, o);
    };
    zyr_chain_srv_pay_cache_list_t *l_cache = zyr_chain_srv_pay_cache_get(l_net, &l_owner);
    if (l_cache && l_cache->count) {
        for (uint64_t i = 0; i < l_cache->count; i++) {
            zyr_chain_srv_pay_cache_entry_t *e = l_cache->entries[i];
            if (!e)
                continue;
            bool l_spent = e->spent || (e->out_cond_idx >= 0 && zyr_ledger_tx_hash_is_used_out_item(
                                                                     l_ledger, &e->last_tx_hash, e->out_cond_idx, nullptr));
            if ((l_want == 1 && !l_spent) || (l_want == 2 && l_spent))
                continue;
            zyr_chain_datum_tx_t *l_first = zyr_ledger_tx_find_datum_by_hash(l_ledger, &e->first_tx_hash, nullptr, false);
            if (l_filter && !l_passes(l_first))
                continue;
            char l_ticker[sizeof e->token_ticker + 1] = {};
            memcpy(l_ticker, e->token_ticker, sizeof e->token_ticker);
            l_emit(e->first_tx_hash, l_first, e->last_tx_hash, e->srv_uid, l_ticker, e->value, l_spent,
                   e->out_cond_idx, false);
        }
    } else {
        std::set<zyr_hash_fast_t, hash_less> l_seen;
        zyr_ledger_datum_iter_t *l_iter = zyr_ledger_datum_iter_create(l_net);
        for (zyr_chain_datum_tx_t *l_tx = l_iter ? zyr_ledger_datum_iter_get_first(l_iter) : nullptr; l_tx;
             l_tx = zyr_ledger_datum_iter_get_next(l_iter)) {
            zyr_hash_fast_t l_hash = l_iter->cur_hash, l_signer;
            zyr_chain_tx_out_cond_t *l_cond = zyr_chain_datum_tx_out_cond_get(l_tx, c_pay, nullptr);
            if (!l_cond || !q_signer_hash(l_tx, &l_signer) || memcmp(&l_signer, &l_owner, sizeof l_owner))
                continue;
            zyr_hash_fast_t l_first_hash = q_first(l_ledger, l_tx, l_hash);
            if (!l_seen.insert(l_first_hash).second)
                continue;
            zyr_hash_fast_t l_final = zyr_ledger_get_final_chain_tx_hash(l_ledger, c_pay, &l_hash, false);
            if (q_blank(l_final))
                l_final = l_hash;
            zyr_chain_datum_tx_t *l_final_tx = zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_final, nullptr, false);
            int l_idx = 0;
            zyr_chain_tx_out_cond_t *l_final_cond =
                l_final_tx ? zyr_chain_datum_tx_out_cond_get(l_final_tx, c_pay, &l_idx) : nullptr;
            zyr_chain_datum_tx_t *l_first =
                zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_first_hash, nullptr, false);
            if (l_final_cond) {
                bool l_spent = zyr_ledger_tx_hash_is_used_out_item(l_ledger, &l_final, l_idx, nullptr);
                if ((l_want == 1 && !l_spent) || (l_want == 2 && l_spent) || !l_passes(l_first))
                    continue;
                l_emit(l_first_hash, l_first, l_final, l_final_cond->srv_uid,
                       zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, &l_final), l_final_cond->value, l_spent, l_idx,
                       true);
                continue;
            }
            if (l_want == 2 || !l_passes(l_first))
                continue;
            uint64_t l_uid = l_cond->srv_uid;
            const char *l_ticker = nullptr;
            auto *l_in = l_final_tx ? (zyr_chain_tx_in_cond_t *)zyr_chain_datum_tx_item_get(
                                          l_final_tx, nullptr, nullptr, ZYR_CHAIN_TX_ITEM_TYPE_IN_COND, nullptr)
                                    : nullptr;
            if (l_in) {
                zyr_hash_fast_t l_prev = l_in->prev_hash;
                if (zyr_chain_datum_tx_t *p = zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_prev, nullptr, false))
                    if (zyr_chain_tx_out_cond_t *c = zyr_chain_datum_tx_out_cond_get(p, c_pay, nullptr))
                        l_uid = c->srv_uid;
                l_ticker = zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, &l_prev);
            }
            l_emit(l_first_hash, l_first, l_final, l_uid, l_ticker, {}, true, -1, true);
        }
        if (l_iter)
            zyr_ledger_datum_iter_delete(l_iter);
    }
    zyr_chain_srv_pay_cache_list_free(l_cache);
    json_object *l_obj = json_object_new_object();
    uint64_t l_count = json_object_array_length(l_items);
    json_object_object_add(l_obj, "transactions", l_items);
    json_object_object_add(l_obj, "total_count", json_object_new_uint64(l_count));
    q_append(a_reply, l_obj);
    return 0;
}

// ---- info ----

int q_info(int argc, char **argv, json_object *a_reply, bool a_b58)
{
    zyr_chain_net_t *l_net = nullptr;
    const char *l_net_name = q_opt(argc, argv, "-net"), *l_tx_text = q_opt(argc, argv, "-tx");
    if (!l_net_name)
        return q_err(a_reply, 17, "Command requires parameter -net");
    if (!l_tx_text)
        return q_err(a_reply, 14, "Command requires parameter -tx");
    if (int l_rc = q_net(argc, argv, a_reply, &l_net))
        return l_rc;
    zyr_ledger_t *l_ledger = l_net->ledger;
    zyr_hash_fast_t l_tx_hash;
    if (zyr_chain_hash_fast_from_str(l_tx_text, &l_tx_hash))
        return q_err(a_reply, 19, "Can't parse TX hash '%s'", l_tx_text);
    zyr_hash_fast_t l_final = zyr_ledger_get_final_chain_tx_hash(l_ledger, c_pay, &l_tx_hash, false);
    zyr_chain_datum_tx_t *l_final_tx =
        q_blank(l_final) ? nullptr : zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_final, nullptr, false);
    if (!l_final_tx)
        return q_err(a_reply, 19, "Can't find final TX in ledger");
    zyr_hash_fast_t l_first_hash = q_first(l_ledger, l_final_tx, l_final);
    zyr_chain_datum_tx_t *l_first = zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_first_hash, nullptr, false);
    if (!l_first)
        return q_err(a_reply, 19, "Can't find first TX in ledger");
    zyr_chain_tx_out_cond_t *l_first_cond = zyr_chain_datum_tx_out_cond_get(l_first, c_pay, nullptr);
    if (!l_first_cond)
        return q_err(a_reply, 19, "Can't find OUT_COND in first TX");
    int l_idx = 0;
    zyr_chain_tx_out_cond_t *l_final_cond = zyr_chain_datum_tx_out_cond_get(l_final_tx, c_pay, &l_idx);
    bool l_spent = !l_final_cond || zyr_ledger_tx_hash_is_used_out_item(l_ledger, &l_final, l_idx, nullptr);
    zyr_hash_fast_t l_owner = {};
    zyr_chain_addr_t l_owner_addr = {};
    if (zyr_sign_t *l_sign = zyr_chain_datum_tx_get_sign(l_first, 0)) {
        if (!zyr_sign_get_pkey_hash(l_sign, &l_owner))
            l_owner = {};
        if (zyr_chain_addr_fill_from_sign(&l_owner_addr, l_sign, l_net->id))
            l_owner_addr = {};
    }
    json_object *o = json_object_new_object();
    json_object_object_add(o, "tx_first", json_object_new_string(q_hash(l_first_hash, a_b58).c_str()));
    json_object_object_add(o, "tx_last", json_object_new_string(q_hash(l_final, a_b58).c_str()));
    json_object_object_add(o, "owner_pkey_hash", json_object_new_string(q_hash(l_owner, a_b58).c_str()));
    json_object_object_add(o, "owner_addr", json_object_new_string(zyr_chain_addr_to_str_static_(&l_owner_addr).s));
    json_object_object_add(o, "cond_pkey_hash",
                           json_object_new_string(q_hash(l_first_cond->subtype_body.srv_pay.pkey_hash, a_b58).c_str()));
    q_expires(o, l_first_cond);
    json_object_object_add(o, "status", json_object_new_string(l_spent ? "spent" : "unspent"));
    json_object_object_add(o, "srv_uid", json_object_new_uint64(l_first_cond->srv_uid));
    json_object *l_balance = json_object_new_object();
    const char *l_coins = nullptr;
    std::string l_int = zyr_uint256_to_char(l_final_cond ? l_final_cond->value : uint256_t{}, &l_coins);
    json_object_object_add(l_balance, "coins", json_object_new_string(l_coins ? l_coins : "0"));
    json_object_object_add(l_balance, "mivanto", json_object_new_string(l_int.c_str()));
    json_object_object_add(o, "balance", l_balance);
    json_object *l_token = json_object_new_object();
    const char *l_ticker = zyr_ledger_tx_get_token_ticker_by_hash(l_ledger, &l_first_hash);
    json_object_object_add(l_token, "ticker", json_object_new_string(l_ticker ? l_ticker : "unknown"));
    json_object_object_add(o, "token", l_token);
    if (!l_spent && l_final_cond) {
        json_object *l_out = json_object_new_object();
        json_object_object_add(l_out, "idx", json_object_new_int(l_idx));
        json_object_object_add(
            l_out, "pkey_hash",
            json_object_new_string(q_hash(l_final_cond->subtype_body.srv_pay.pkey_hash, a_b58).c_str()));
        json_object_object_add(l_out, "unit", json_object_new_int64(l_final_cond->subtype_body.srv_pay.unit));
        json_object_object_add(o, "out_cond", l_out);
    }
    q_append(a_reply, o);
    return 0;
}

// ---- history ----

int q_history(int argc, char **argv, json_object *a_reply, bool a_b58)
{
    const char *l_net_name = q_opt(argc, argv, "-net"), *l_tx_text = q_opt(argc, argv, "-tx"),
               *l_action = q_opt(argc, argv, "-action");
    if (!l_net_name)
        return q_err(a_reply, 17, "Command requires parameter -net");
    if (!l_tx_text)
        return q_err(a_reply, 14, "Command requires parameter -tx");
    int l_show = 0; // 0 all, 1 refill, 2 spend
    if (l_action) {
        if (!strcmp(l_action, "refill"))
            l_show = 1;
        else if (!strcmp(l_action, "spend"))
            l_show = 2;
        else if (strcmp(l_action, "all"))
            return q_err(a_reply, 11, "Invalid -action value '%s'. Use: all, refill, spend", l_action);
    }
    zyr_chain_net_t *l_net = nullptr;
    if (int l_rc = q_net(argc, argv, a_reply, &l_net))
        return l_rc;
    zyr_ledger_t *l_ledger = l_net->ledger;
    zyr_hash_fast_t l_tx_hash;
    if (zyr_chain_hash_fast_from_str(l_tx_text, &l_tx_hash))
        return q_err(a_reply, 19, "Can't parse TX hash '%s'", l_tx_text);
    zyr_chain_datum_tx_t *l_tx = zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_tx_hash, nullptr, false);
    if (!l_tx)
        return q_err(a_reply, 19, "Can't find TX in ledger");
    zyr_hash_fast_t l_first = q_first(l_ledger, l_tx, l_tx_hash);
    json_object *l_entries = json_object_new_array();
    uint64_t l_steps = 0, l_shown = 0;
    uint256_t l_prev = {};
    zyr_hash_fast_t l_cur = l_first;
    while (!q_blank(l_cur)) {
        zyr_chain_datum_tx_t *t = zyr_ledger_tx_find_datum_by_hash(l_ledger, &l_cur, nullptr, false);
        if (!t)
            break;
        int l_idx = 0;
        zyr_chain_tx_out_cond_t *c = zyr_chain_datum_tx_out_cond_get(t, c_pay, &l_idx);
        if (!c)
            l_idx = 0;
        uint256_t l_value = c ? c->value : uint256_t{}, l_change = {};
        const char *l_kind;
        auto l_greater = [](const uint256_t &a, const uint256_t &b) { return a.hi != b.hi ? a.hi > b.hi : a.lo > b.lo; };
        auto l_minus = [](const uint256_t &a, const uint256_t &b) {
            uint256_t r;
            r.lo = a.lo - b.lo;
            r.hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
            return r;
        };
        if (!l_steps) {
            l_kind = "create";
            l_change = l_value;
        } else if (!c) {
            l_kind = "remove";
            l_change = l_prev;
        } else if (l_greater(l_value, l_prev)) {
            l_kind = "refill";
            l_change = l_minus(l_value, l_prev);
        } else if (l_greater(l_prev, l_value)) {
            l_kind = "spend";
            l_change = l_minus(l_prev, l_value);
        } else {
            l_kind = "update";
        }
        l_steps++;
        bool l_visible = l_show == 0 || (l_show == 1 && !strcmp(l_kind, "refill")) ||
                         (l_show == 2 && (!strcmp(l_kind, "spend") || !strcmp(l_kind, "remove")));
        if (l_visible) {
            json_object *e = json_object_new_object();
            json_object_object_add(e, "tx_hash", json_object_new_string(q_hash(l_cur, a_b58).c_str()));
            json_object_object_add(e, "action", json_object_new_string(l_kind));
            q_value(e, "change_mivanto", "change_coins", l_change);
            q_value(e, "balance_mivanto", "balance_coins", l_value);
            if (t->header.ts_created)
                q_time(e, "ts_created", t->header.ts_created);
            json_object_array_add(l_entries, e);
            l_shown++;
        }
        zyr_hash_fast_t l_next = {};
        if (!zyr_ledger_tx_hash_is_used_out_item(l_ledger, &l_cur, l_idx, &l_next) || q_blank(l_next))
            break;
        l_cur = l_next;
        l_prev = l_value;
    }
    json_object *o = json_object_new_object();
    json_object_object_add(o, "tx_first", json_object_new_string(q_hash(l_first, a_b58).c_str()));
    json_object_object_add(o, "history", l_entries);
    json_object_object_add(o, "total_entries", json_object_new_uint64(l_shown));
    json_object_object_add(o, "total_chain_length", json_object_new_uint64(l_steps));
    q_append(a_reply, o);
    return 0;
}

} // namespace

// Called by the "tx_cond" dispatcher for "list", "info" and "history".
int zyr_chain_node_cli_tx_cond_queries(int argc, char **argv, json_object *reply, const char *sub)
{
    const char *l_form = q_opt(argc, argv, "-H");
    bool l_b58 = l_form && !strcmp(l_form, "base58");
    if (!strcmp(sub, "list"))
        return q_list(argc, argv, reply, l_b58);
    if (!strcmp(sub, "info"))
        return q_info(argc, argv, reply, l_b58);
    return q_history(argc, argv, reply, l_b58);
}
