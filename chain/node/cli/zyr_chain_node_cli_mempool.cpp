/*
 * The "mempool" and "tx_verify" node commands.
 */
#include "chain/node/cli/zyr_chain_node_cli_mempool.h"

#include "chain/common/zyr_chain_datum_dump.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/cli/zyr_chain_node_cli_cmd.h"
#include "chain/node/ledger/zyr_ledger_codes.h"
#include "chain/node/ledger/zyr_ledger_net.h"
#include "chain/node/net/zyr_chain_net_verify.h"
#include "chain/node/net/zyr_chain_node_mempool.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_time.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/io/zyr_cli_server.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_driver.h"

#include <json-c/json.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#define LOG_TAG "chain_node_cli_cmd"

namespace {

struct free_deleter {
    void operator()(void *p) const { free(p); }
};
using unique_text = std::unique_ptr<char, free_deleter>;

const char *s_key(int a_version, const char *a_old, const char *a_new)
{
    return a_version == 1 ? a_old : a_new;
}

const char *s_opt(int argc, char **argv, const char *a_name, int a_from = 1)
{
    const char *l_val = nullptr;
    zyr_cli_server_cmd_find_option_val(argv, a_from, argc, a_name, &l_val);
    return l_val;
}

// The record of the key in the chain's mempool group (new value, caller frees), or NULL.
uint8_t *s_record(const zyr_chain_t *a_chain, const char *a_key, size_t *a_len, char **a_group_out = nullptr)
{
    *a_len = 0;
    char *l_group = zyr_chain_mempool_group_new(a_chain);
    uint8_t *l_value = l_group ? zyr_global_db_get_sync(l_group, a_key, a_len, nullptr, nullptr) : nullptr;
    if (a_group_out)
        *a_group_out = l_group;
    else
        free(l_group);
    return l_value;
}

bool s_whole(const uint8_t *a_value, size_t a_len)
{
    return a_value && a_len >= ZYR_CHAIN_DATUM_HEADER_SIZE &&
           a_len == ZYR_CHAIN_DATUM_HEADER_SIZE + (uint64_t)((const zyr_chain_datum_t *)a_value)->header.data_size;
}

size_t s_header_size(const uint8_t *a_value, size_t a_len)
{
    return a_value && a_len >= ZYR_CHAIN_DATUM_HEADER_SIZE
               ? ZYR_CHAIN_DATUM_HEADER_SIZE + (size_t)((const zyr_chain_datum_t *)a_value)->header.data_size
               : 0;
}

void s_corrupted(json_object *a_reply, int a_code, const char *a_hash, size_t a_expected, size_t a_len)
{
    zyr_json_rpc_error_add(a_reply, a_code,
                           "Error! Corrupted datum %s, size by datum headers is %zd when in mempool is only %zd bytes",
                           a_hash, (ssize_t)a_expected, (ssize_t)a_len);
}

// ---- check ----

int s_check(zyr_chain_net_t *a_net, zyr_chain_t *a_chain, const char *a_hash, const char *a_form, json_object *a_reply,
            int a_version)
{
    if (!a_net || !a_hash) {
        zyr_json_rpc_error_add(a_reply, 12,
                               "Error! Both -net <network_name> and -datum <data_hash> parameters are required.");
        return 12;
    }
    zyr_hash_fast_t l_hash;
    if (zyr_chain_hash_fast_from_hex_str(a_hash, &l_hash)) {
        zyr_json_rpc_error_add(a_reply, 14, "Incorrect hash string %s", a_hash);
        return 14;
    }
    zyr_chain_datum_t *l_chain_datum = nullptr;
    zyr_hash_fast_t l_atom = {};
    int l_ret_code = 0;
    zyr_chain_t *l_found_in = a_chain;
    bool l_from_chain = false, l_found = false, l_hole = false;
    int l_hole_code = 0;
    unique_text l_copy;
    auto l_find_in_chain = [&](zyr_chain_t *c) {
        if (!c->cb.callback_datum_find_by_hash)
            return false;
        l_chain_datum = c->cb.callback_datum_find_by_hash(c, &l_hash, &l_atom, &l_ret_code);
        return l_chain_datum != nullptr;
    };
    auto l_find_in_mempool = [&](zyr_chain_t *c) {
        char *l_group = zyr_chain_mempool_group_new(c);
        if (!l_group)
            return false;
        zyr_store_obj_t *l_obj = zyr_global_db_get_raw_sync(l_group, a_hash);
        free(l_group);
        if (!l_obj)
            return false;
        if (l_obj->flags & 0x01) {
            l_hole = true;
            std::string l_text(l_obj->value ? (const char *)l_obj->value : "",
                               l_obj->value ? strnlen((const char *)l_obj->value, l_obj->value_len) : 0);
            l_hole_code = (int)strtol(l_text.c_str(), nullptr, 10);
        } else if (s_whole(l_obj->value, l_obj->value_len)) {
            char *l_dup = (char *)malloc(l_obj->value_len);
            if (l_dup)
                memcpy(l_dup, l_obj->value, l_obj->value_len);
            l_copy.reset(l_dup);
        }
        zyr_store_obj_free(l_obj, 1);
        return true;
    };
    if (a_chain) {
        if (l_find_in_chain(a_chain))
            l_found = l_from_chain = true;
        else
            l_found = l_find_in_mempool(a_chain);
    } else {
        l_found_in = nullptr;
        for (size_t i = 0; i < a_net->chains_count && !l_found; i++)
            if (l_find_in_chain(a_net->chains[i])) {
                l_found = l_from_chain = true;
                l_found_in = a_net->chains[i];
            }
        for (size_t i = 0; i < a_net->chains_count && !l_found; i++)
            if (l_find_in_mempool(a_net->chains[i])) {
                l_found = true;
                l_found_in = a_net->chains[i];
            }
    }
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, s_key(a_version, "hash", "datum_hash"), json_object_new_string(a_hash));
    json_object_object_add(l_obj, "net", json_object_new_string(a_net->name));
    json_object_object_add(l_obj, "chain", l_found_in ? json_object_new_string(l_found_in->name) : nullptr);
    if (!l_found) {
        json_object_object_add(l_obj, "find", json_object_new_boolean(false));
        json_object_array_add(a_reply, l_obj);
        return 15;
    }
    json_object_object_add(l_obj, "find", json_object_new_boolean(true));
    const zyr_chain_datum_t *l_datum = l_chain_datum;
    if (l_from_chain) {
        json_object_object_add(l_obj, "source", json_object_new_string("chain"));
        json_object *l_atom_obj = json_object_new_object();
        char l_atom_text[ZYR_HASH_FAST_STR_SIZE];
        zyr_chain_hash_fast_to_hex_str(&l_atom, l_atom_text);
        json_object_object_add(l_atom_obj, s_key(a_version, "hash", "atom_hash"), json_object_new_string(l_atom_text));
        json_object_object_add(l_atom_obj, "ledger_response_code",
                               json_object_new_string(zyr_ledger_check_code_text(l_ret_code)));
        json_object_object_add(l_obj, "atom", l_atom_obj);
    } else {
        json_object_object_add(l_obj, "source", json_object_new_string("mempool"));
        l_datum = (const zyr_chain_datum_t *)l_copy.get();
    }
    if (l_hole) {
        json_object_object_add(l_obj, "status", json_object_new_string("hole"));
        json_object_object_add(l_obj, "ledger_response_code",
                               json_object_new_string(zyr_ledger_check_code_text(l_hole_code)));
    } else {
        json_object *l_dump = json_object_new_object();
        if (l_datum)
            zyr_chain_datum_dump_json(a_reply, l_dump, l_datum, a_form, a_net->id, true, a_version);
        // The dump's own object ({"datum": {...}}) is the value, as readers expect it.
        if (!l_datum || !json_object_object_length(l_dump)) {
            json_object_put(l_dump);
            json_object_put(l_obj);
            zyr_json_rpc_error_add(a_reply, 3, "Failed to serialize datum to JSON.");
            return 3;
        }
        json_object_object_add(l_obj, "datum", l_dump);
    }
    json_object_array_add(a_reply, l_obj);
    return 0;
}

// ---- delete ----

int s_delete_for_chain(const zyr_chain_t *a_chain, const char *a_hash)
{
    char *l_group = nullptr;
    size_t l_len = 0;
    uint8_t *l_value = s_record(a_chain, a_hash, &l_len, &l_group);
    int l_ret = 1;
    if (l_value || l_len) {
        free(l_value);
        l_ret = zyr_global_db_del_sync(l_group, a_hash) ? 2 : 0;
    }
    free(l_group);
    return l_ret;
}

int s_delete(zyr_chain_net_t *a_net, zyr_chain_t *a_chain, const char *a_hash, json_object *a_reply, int a_version)
{
    if (!a_net || !a_hash) {
        zyr_json_rpc_error_add(a_reply, 11, "Net or datum hash not specified");
        return 11;
    }
    int l_res = 1;
    const char *l_chain_name = "empty chain parameter";
    if (a_chain) {
        l_res = s_delete_for_chain(a_chain, a_hash);
        l_chain_name = a_chain->name;
    } else {
        for (size_t i = 0; i < a_net->chains_count; i++) {
            char *l_group = zyr_chain_mempool_group_new(a_net->chains[i]);
            bool l_has = l_group && zyr_global_db_driver_is(l_group, a_hash);
            free(l_group);
            if (l_has) {
                l_res = s_delete_for_chain(a_net->chains[i], a_hash);
                l_chain_name = a_net->chains[i]->name;
                break;
            }
        }
    }
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, "net", json_object_new_string(a_net->name));
    json_object_object_add(l_obj, "chain", json_object_new_string(l_chain_name));
    json_object_object_add(l_obj, s_key(a_version, "hash", "datum_hash"), json_object_new_string(a_hash));
    json_object_object_add(l_obj, "action", json_object_new_string("delete"));
    json_object_object_add(l_obj, s_key(a_version, "retCode", "ret_code"), json_object_new_int(l_res));
    json_object_object_add(l_obj, "status",
                           json_object_new_string(l_res == 0   ? "deleted"
                                                  : l_res == 1 ? "datum not found"
                                                               : "datum was found but could not be deleted"));
    json_object_array_add(a_reply, l_obj);
    return l_res ? 12 : 0;
}

// ---- dump ----

void s_dump_datum(const zyr_chain_datum_t *a_datum, const char *a_form, uint64_t a_net_id, json_object *a_reply,
                  int a_version, bool a_tx_to_json)
{
    json_object *l_obj = json_object_new_object();
    if (a_tx_to_json && a_datum->header.type_id == ZYR_CHAIN_DATUM_TX &&
        a_datum->header.data_size >= sizeof(zyr_chain_datum_tx_header_t) &&
        zyr_chain_datum_tx_get_size((const zyr_chain_datum_tx_t *)a_datum->data) == a_datum->header.data_size)
        (void)zyr_chain_net_tx_to_json((const zyr_chain_datum_tx_t *)a_datum->data, l_obj);
    else
        zyr_chain_datum_dump_json(a_reply, l_obj, a_datum, a_form, a_net_id, true, a_version);
    json_object_array_add(a_reply, l_obj);
}

int s_dump_from_group(const zyr_chain_t *a_chain, uint64_t a_net_id, const char *a_hash, const char *a_form,
                      json_object *a_reply, int a_version, bool a_tx_to_json)
{
    char *l_group = nullptr;
    size_t l_len = 0;
    uint8_t *l_value = s_record(a_chain, a_hash, &l_len, &l_group);
    int l_ret = 0;
    if (!l_value && !l_len) {
        zyr_json_rpc_error_add(a_reply, 11, "Error! Can't find datum %s in %s", a_hash, l_group ? l_group : "");
        l_ret = 12;
    } else if (!s_whole(l_value, l_len)) {
        s_corrupted(a_reply, 11, a_hash, s_header_size(l_value, l_len), l_len);
        l_ret = 11;
    } else
        s_dump_datum((const zyr_chain_datum_t *)l_value, a_form, a_net_id, a_reply, a_version, a_tx_to_json);
    free(l_value);
    free(l_group);
    return l_ret;
}

int s_dump(zyr_chain_net_t *a_net, zyr_chain_t *a_chain, const char *a_hash, const char *a_form, json_object *a_reply,
           int a_version, bool a_tx_to_json)
{
    if (!a_net || !a_hash || !a_form) {
        zyr_json_rpc_error_add(a_reply, 13,
                               "The following arguments are not set: network, datum hash, and output hash type. "
                               "Functions required for operation.");
        return 13;
    }
    if (a_chain) {
        (void)s_dump_from_group(a_chain, a_net->id, a_hash, a_form, a_reply, a_version, a_tx_to_json);
        return 0;
    }
    for (size_t i = 0; i < a_net->chains_count; i++)
        if (!s_dump_from_group(a_net->chains[i], a_net->id, a_hash, a_form, a_reply, a_version, a_tx_to_json))
            break;
    return 0;
}

// ---- proc, proc_all ----

int s_proc(zyr_chain_net_t *a_net, zyr_chain_t *a_chain, const char *a_hash, json_object *a_reply, int a_version)
{
    if (zyr_chain_net_get_role(a_net) >= NODE_ROLE_FULL) {
        zyr_json_rpc_error_add(a_reply, 11, "Need master node role or higher for network %s to process this command",
                               a_net->name);
        return 11;
    }
    if (!a_chain)
        for (size_t i = 0; i < a_net->chains_count && !a_chain; i++) {
            char *l_group = zyr_chain_mempool_group_new(a_net->chains[i]);
            if (l_group && zyr_global_db_driver_is(l_group, a_hash))
                a_chain = a_net->chains[i];
            free(l_group);
        }
    char *l_group = a_chain ? zyr_chain_mempool_group_new(a_chain) : nullptr;
    if (!l_group) {
        zyr_json_rpc_error_add(a_reply, 14, "Failed to get mempool group name on network %s", a_net->name);
        return 14;
    }
    size_t l_len = 0;
    unique_text l_value((char *)zyr_global_db_get_sync(l_group, a_hash, &l_len, nullptr, nullptr));
    free(l_group);
    if (!l_value && !l_len) {
        zyr_json_rpc_error_add(a_reply, 15, "Error! Can't find datum %s", a_hash);
        return 15;
    }
    if (!s_whole((const uint8_t *)l_value.get(), l_len)) {
        s_corrupted(a_reply, 13, a_hash, s_header_size((const uint8_t *)l_value.get(), l_len), l_len);
        return 13;
    }
    auto *l_datum = (zyr_chain_datum_t *)l_value.get();
    zyr_hash_fast_t l_key_hash, l_real;
    if (zyr_chain_hash_fast_from_hex_str(a_hash, &l_key_hash)) {
        zyr_json_rpc_error_add(a_reply, 16, "Error! Can't convert datum hash string %s to digital form", a_hash);
        return 16;
    }
    zyr_chain_datum_calc_hash(l_datum, &l_real);
    if (memcmp(&l_key_hash, &l_real, sizeof l_real)) {
        zyr_json_rpc_error_add(a_reply, 17, "Error! Datum's real hash doesn't match datum's hash string %s", a_hash);
        return 17;
    }
    json_object *l_obj = json_object_new_object();
    json_object *l_dobj = json_object_new_object();
    json_object_object_add(l_dobj, s_key(a_version, "hash", "datum_hash"), json_object_new_string(a_hash));
    json_object_object_add(l_dobj, s_key(a_version, "type", "datum_type"),
                           json_object_new_string(zyr_chain_node_cli_datum_type_name(l_datum->header.type_id)));
    char l_time[64] = "";
    zyr_time_to_str_rfc822(l_time, sizeof l_time, (zyr_time_t)l_datum->header.ts_create);
    json_object *l_ts = json_object_new_object();
    json_object_object_add(l_ts, "time_stamp", json_object_new_uint64(l_datum->header.ts_create));
    json_object_object_add(l_ts, "str", json_object_new_string(l_time));
    json_object_object_add(l_dobj, "ts_created", l_ts);
    json_object_object_add(l_dobj, "data_size", json_object_new_uint64(l_datum->header.data_size));
    json_object_object_add(l_obj, "datum", l_dobj);
    json_object *l_verify = json_object_new_object();
    json_object_object_add(l_obj, "verify", l_verify);
    const char *l_processed = s_key(a_version, "isProcessed", "processed");
    int l_rc = zyr_chain_net_verify_datum_for_add(a_chain, l_datum, &l_real);
    if (l_rc) {
        json_object_object_add(l_verify, l_processed, json_object_new_boolean(false));
        json_object_object_add(l_verify, "error",
                               json_object_new_string(zyr_chain_net_verify_datum_err_code_to_str(l_datum, l_rc)));
        json_object_array_add(a_reply, l_obj);
        return 18;
    }
    if (!a_chain->cb.callback_add_datums) {
        json_object_array_add(a_reply, l_obj);
        zyr_json_rpc_error_add(a_reply, 19, "Error! Can't move to no-concensus chains from mempool");
        return 19;
    }
    size_t l_taken = a_chain->cb.callback_add_datums(a_chain, &l_datum, 1);
    json_object_object_add(l_verify, l_processed, json_object_new_boolean(l_taken != 0));
    if (l_taken)
        json_object_object_add(l_verify, "notice", json_object_new_string("Removed datum from mempool."));
    json_object_array_add(a_reply, l_obj);
    return l_taken ? 0 : 18;
}

int s_proc_all(zyr_chain_net_t *a_net, zyr_chain_t *a_chain, json_object *a_reply)
{
    if (!a_net || !a_chain) {
        zyr_json_rpc_error_add(a_reply, -2, "The net and chain argument is not set");
        return -2;
    }
    json_object *l_obj = json_object_new_object();
    if (!zyr_chain_net_by_id(a_chain->net_id)) {
        std::string l_warn = std::string(a_net->name) + "." + a_chain->name + ": chain not found\n";
        json_object_object_add(l_obj, "warning", json_object_new_string(l_warn.c_str()));
    }
    zyr_chain_node_mempool_process_all(a_chain, true);
    std::string l_result =
        std::string("The entire mempool has been processed in ") + a_net->name + "." + a_chain->name + ".";
    json_object_object_add(l_obj, "result", json_object_new_string(l_result.c_str()));
    json_object_array_add(a_reply, l_obj);
    return 0;
}

// ---- add_ca ----

int s_add_ca(zyr_chain_net_t *a_net, zyr_chain_t *a_chain, zyr_cert_t *a_cert, json_object *a_reply)
{
    if (!a_net || !a_chain || !a_cert) {
        zyr_json_rpc_error_add(a_reply, 11, "The network or certificate attribute was not passed.");
        return 11;
    }
    if (!a_cert->enc_key) {
        zyr_json_rpc_error_add(a_reply, 15, "Corrupted certificate \"%s\" without keys certificate", a_cert->name);
        return 15;
    }
    if (a_cert->enc_key->private_key_size || a_cert->enc_key->private_key) {
        zyr_json_rpc_error_add(a_reply, 16,
                               "Certificate \"%s\" has private key data. Please export public only key certificate "
                               "without private keys",
                               a_cert->name);
        return 16;
    }
    uint32_t l_size = 0;
    unique_text l_image((char *)zyr_cert_mem_save(a_cert, &l_size));
    if (!l_image) {
        zyr_json_rpc_error_add(a_reply, 17, "Can't serialize in memory certificate \"%s\"", a_cert->name);
        return 17;
    }
    unique_text l_datum((char *)zyr_chain_datum_create(ZYR_CHAIN_DATUM_CA, l_image.get(), l_size));
    if (!l_datum) {
        zyr_json_rpc_error_add(a_reply, 17, "Can't produce datum from certificate \"%s\"", a_cert->name);
        return 17;
    }
    unique_text l_key(zyr_chain_mempool_datum_add((zyr_chain_datum_t *)l_datum.get(), a_chain, "hex"));
    if (!l_key) {
        std::string l_text = std::string("Can't place certificate \"") + a_cert->name + "\" to mempool";
        json_object_array_add(a_reply, json_object_new_string(l_text.c_str()));
        return 18;
    }
    std::string l_text = std::string("Datum ") + l_key.get() + " was successfully placed to mempool";
    json_object_array_add(a_reply, json_object_new_string(l_text.c_str()));
    return 0;
}

// ---- count, list ----

int s_count(zyr_chain_net_t *a_net, zyr_chain_t *a_chain, json_object *a_reply)
{
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, "net", json_object_new_string(a_net->name));
    json_object *l_chains = json_object_new_array();
    auto l_one = [&](zyr_chain_t *c) {
        char *l_group = zyr_chain_mempool_group_new(c);
        // Every record the group holds, holes included.
        size_t l_count = 0;
        zyr_store_obj_t *l_objs = l_group ? zyr_global_db_get_all_raw_sync(l_group, &l_count) : nullptr;
        zyr_store_obj_free(l_objs, l_count);
        free(l_group);
        json_object *l_c = json_object_new_object();
        json_object_object_add(l_c, "name", json_object_new_string(c->name));
        json_object_object_add(l_c, "count", json_object_new_uint64(l_count));
        json_object_array_add(l_chains, l_c);
    };
    if (a_chain)
        l_one(a_chain);
    else
        for (size_t i = 0; i < a_net->chains_count; i++)
            l_one(a_net->chains[i]);
    json_object_object_add(l_obj, "chains", l_chains);
    json_object_array_add(a_reply, l_obj);
    return 0;
}

uint32_t s_u32(const char *a_text, uint32_t a_default)
{
    return a_text ? (uint32_t)strtoul(a_text, nullptr, 10) : a_default;
}

int s_list(int argc, char **argv, zyr_chain_net_t *a_net, zyr_chain_t *a_chain, const char *a_form,
           json_object *a_reply, int a_version)
{
    if (!a_net) {
        zyr_json_rpc_error_add(a_reply, -5,
                               "The command does not include the net parameter. Please specify the parameter something "
                               "like this mempool list -net <net_name>");
        return -5;
    }
    const char *l_addr = nullptr;
    int l_addr_at = zyr_cli_server_cmd_find_option_val(argv, 1, argc, "-addr", &l_addr);
    if (l_addr_at > 0 && !l_addr) {
        json_object_array_add(a_reply, json_object_new_string("Parameter '-addr' require <addr>"));
        return -3;
    }
    const bool l_brief = zyr_cli_server_cmd_check_option(argv, 1, argc, "-brief") != -1;
    const size_t l_limit = s_u32(s_opt(argc, argv, "-limit"), 1000);
    const size_t l_offset = s_u32(s_opt(argc, argv, "-offset"), 0);
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, "net", json_object_new_string(a_net->name));
    json_object *l_chains = json_object_new_array();
    json_object_object_add(l_obj, "chains", l_chains);
    if (a_chain)
        (void)zyr_chain_node_cli_mempool_list_chain(a_reply, a_net, a_chain, l_addr, l_chains, a_form, l_brief,
                                                     l_limit, l_offset, a_version);
    else
        for (size_t i = 0; i < a_net->chains_count; i++)
            (void)zyr_chain_node_cli_mempool_list_chain(a_reply, a_net, a_net->chains[i], l_addr, l_chains, a_form,
                                                         l_brief, l_limit, l_offset, a_version);
    json_object_array_add(a_reply, l_obj);
    return 0;
}

bool s_cert_is_path(const char *a_name)
{
    return strchr(a_name, '/') || strchr(a_name, '\\');
}

} // namespace

const char *zyr_chain_node_cli_datum_type_name(uint16_t type_id)
{
    switch (type_id) {
    case ZYR_CHAIN_DATUM_TX: return "DATUM_TX";
    case ZYR_CHAIN_DATUM_DECREE: return "DATUM_DECREE";
    case ZYR_CHAIN_DATUM_WASM_CODE_OLD:
    case ZYR_CHAIN_DATUM_WASM_CODE: return "DATUM_WASM_CODE";
    case ZYR_CHAIN_DATUM_WASM_DATA: return "DATUM_WASM_DATA";
    case ZYR_CHAIN_DATUM_EVM_CODE: return "DATUM_EVM_CODE";
    case ZYR_CHAIN_DATUM_EVM_DATA: return "DATUM_EVM_DATA";
    case ZYR_CHAIN_DATUM_ANCHOR: return "DATUM_ANCHOR";
    case ZYR_CHAIN_DATUM_CA: return "DATUM_CA";
    case ZYR_CHAIN_DATUM_SIGNER: return "DATUM_SIGNER";
    case ZYR_CHAIN_DATUM_TOKEN: return "DATUM_TOKEN";
    case ZYR_CHAIN_DATUM_TOKEN_EMISSION: return "DATUM_TOKEN_EMISSION";
    case ZYR_CHAIN_DATUM_CUSTOM: return "DATUM_CUSTOM";
    default: return "DATUM_UNKNOWN";
    }
}

int zyr_chain_node_cli_mempool(int argc, char **argv, json_object *reply, int version)
{
    enum sub { LIST, PROC, PROC_ALL, DEL, ADD_CA, DUMP, CHECK, COUNT };
    static const struct {
        const char *word;
        sub cmd;
    } c_subs[] = {{"list", LIST},   {"proc", PROC},     {"proc_all", PROC_ALL}, {"delete", DEL},
                  {"add_ca", ADD_CA}, {"dump", DUMP}, {"check", CHECK},       {"count", COUNT}};
    sub l_cmd = LIST;
    const char *l_word = argc > 1 ? argv[1] : nullptr;
    // "mempool" followed only by options lists.
    if (l_word && l_word[0] != '-') {
        bool l_known = false;
        for (const auto &s : c_subs)
            if (!strcmp(s.word, l_word)) {
                l_cmd = s.cmd;
                l_known = true;
            }
        if (!l_known) {
            std::string l_text =
                std::string("Invalid sub command specified. Sub command ") + l_word + " is not supported.";
            json_object_array_add(reply, json_object_new_string(l_text.c_str()));
            return -2;
        }
    }
    int l_arg_index = 1;
    zyr_chain_net_t *l_net = nullptr;
    zyr_chain_t *l_chain = nullptr;
    int l_rc = zyr_chain_node_cli_cmd_values_parse_net_chain_for_json(reply, &l_arg_index, argc, argv, &l_chain,
                                                                       &l_net, -1);
    if (l_rc) {
        zyr_json_rpc_error_add(reply, l_rc, "Request parsing error (code: %d)", l_rc);
        return l_rc;
    }
    const char *l_form = "hex";
    zyr_cli_server_cmd_find_option_val(argv, 1, argc, "-H", &l_form);
    const char *l_datum_text = s_opt(argc, argv, "-datum");
    unique_text l_hash;
    if (l_datum_text) {
        if (!strncmp(l_datum_text, "0x", 2) || !strncmp(l_datum_text, "0X", 2))
            l_hash.reset(strdup(l_datum_text));
        else {
            l_hash.reset(zyr_enc_base58_to_hex_str_from_str(l_datum_text));
            if (!l_hash) {
                zyr_json_rpc_error_add(reply, -4, "Can't convert hash string %s to hex string", l_datum_text);
                return -4;
            }
        }
    }
    const char *h = l_hash.get();
    switch (l_cmd) {
    case LIST: return s_list(argc, argv, l_net, l_chain, l_form, reply, version);
    case PROC:
        if (!h) {
            zyr_json_rpc_error_add(reply, -3, "Error! %s requires -datum <datum hash> option", argv[0]);
            return -3;
        }
        return s_proc(l_net, l_chain, h, reply, version);
    case PROC_ALL: return s_proc_all(l_net, l_chain, reply);
    case DEL:
        if (!h) {
            zyr_json_rpc_error_add(reply, -3, "Error! %s requires -datum <datum hash> option", argv[0]);
            return -3;
        }
        return s_delete(l_net, l_chain, h, reply, version);
    case ADD_CA: {
        const char *l_ca_name = s_opt(argc, argv, "-ca_name");
        zyr_cert_t *l_cert = nullptr;
        if (!l_ca_name)
            zyr_json_rpc_error_add(reply, -3,
                                   "mempool add_ca requires parameter '-ca_name' to specify the certificate name");
        else if (!(l_cert = zyr_cert_find_by_name(l_ca_name)))
            zyr_json_rpc_error_add(reply, -4, "Cert with name '%s' not found.", l_ca_name);
        int l_ret = s_add_ca(l_net, l_chain, l_cert, reply);
        // A certificate loaded from a path for this call alone is not kept.
        if (l_cert && s_cert_is_path(l_ca_name))
            zyr_cert_delete(l_cert);
        return l_ret;
    }
    case DUMP:
        return s_dump(l_net, l_chain, h, l_form, reply, version,
                      zyr_cli_server_cmd_check_option(argv, 1, argc, "-tx_to_json") != -1);
    case CHECK: return s_check(l_net, l_chain, h, l_form, reply, version);
    case COUNT: return s_count(l_net, l_chain, reply);
    }
    return 0;
}

int zyr_chain_node_cli_tx_verify(int argc, char **argv, json_object *reply)
{
    const char *l_tx_text = s_opt(argc, argv, "-tx");
    if (!l_tx_text) {
        zyr_json_rpc_error_add(reply, 11, "tx_verify requires parameter '-tx'");
        return 11;
    }
    int l_arg_index = 1;
    zyr_chain_net_t *l_net = nullptr;
    zyr_chain_t *l_chain = nullptr;
    if (zyr_chain_node_cli_cmd_values_parse_net_chain_for_json(reply, &l_arg_index, argc, argv, &l_chain, &l_net,
                                                               CHAIN_TYPE_TX) ||
        !l_net || !l_chain)
        return 12;
    zyr_hash_fast_t l_hash;
    unique_text l_hex;
    if (zyr_chain_hash_fast_from_hex_str(l_tx_text, &l_hash)) {
        l_hex.reset(zyr_enc_base58_to_hex_str_from_str(l_tx_text));
        if (!l_hex || zyr_chain_hash_fast_from_hex_str(l_hex.get(), &l_hash)) {
            zyr_json_rpc_error_add(reply, 13, "Invalid tx hash format, need hex or base58");
            return 13;
        }
    }
    char l_key[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&l_hash, l_key);
    size_t l_len = 0;
    unique_text l_value((char *)s_record(l_chain, l_key, &l_len));
    if (!l_value) {
        zyr_json_rpc_error_add(reply, 14, "Specified tx not found");
        return 14;
    }
    auto *l_datum = (zyr_chain_datum_t *)l_value.get();
    if (!s_whole((const uint8_t *)l_value.get(), l_len)) {
        zyr_json_rpc_error_add(reply, 14, "Specified tx not found");
        return 14;
    }
    if (l_datum->header.type_id != ZYR_CHAIN_DATUM_TX) {
        zyr_json_rpc_error_add(reply, 15, "Based on the specified hash, the type %s was found and not a transaction.",
                               zyr_chain_node_cli_datum_type_name(l_datum->header.type_id));
        return 15;
    }
    int l_rc = zyr_chain_net_tx_add_check(l_net, (zyr_chain_datum_tx_t *)l_datum->data, l_datum->header.data_size,
                                          &l_hash);
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, "hash", json_object_new_string(l_tx_text));
    json_object_object_add(l_obj, "verify", json_object_new_boolean(l_rc == 0));
    if (l_rc) {
        json_object *l_err = json_object_new_object();
        json_object_object_add(l_err, "code", json_object_new_int(l_rc));
        json_object_object_add(l_err, "message", json_object_new_string(zyr_ledger_check_code_text(l_rc)));
        json_object_object_add(l_obj, "error", l_err);
    } else
        json_object_object_add(l_obj, "error", nullptr);
    json_object_array_add(reply, l_obj);
    return l_rc ? 16 : 0;
}
