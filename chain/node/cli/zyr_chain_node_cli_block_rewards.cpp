// A validator's fees and rewards in the node command "block": "fee collect", "reward set",
// "reward show", "reward collect" and "autocollect"; see zyr_chain_node_cli_block_internal.h.
// How "reward show" reads the network's reward and where "reward set" places its decree are
// the node's own answers below, which a test replaces through the setters of
// zyr_chain_node_cli_block.h.
#include <stdlib.h>
#include <string.h>

#include <json-c/json.h>

#include <atomic>
#include <string>
#include <vector>

#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_pkey.h"
#include "chain/common/zyr_chain_common.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/common/zyr_chain_datum_decree.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/cli/zyr_chain_node_cli_block.h"
#include "chain/node/cli/zyr_chain_node_cli_block_internal.h"
#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "sdk/net/global_db/zyr_global_db.h"

#define LOG_TAG "zyr_chain_cs_blocks"

namespace {

bool s_net_reward(const zyr_chain_t *a_chain, uint256_t *a_reward)
{
    zyr_chain_net_t *l_net = a_chain ? zyr_chain_net_by_id(a_chain->net_id) : nullptr;
    if (!l_net)
        return false;
    *a_reward = zyr_chain_net_get_reward(l_net, UINT64_MAX);
    return true;
}

// "block reward set": the decree goes to the mempool of the network's default decree chain.
char *s_net_place_decree(const zyr_chain_t *a_chain, const zyr_chain_datum_t *a_datum)
{
    zyr_chain_net_t *l_net = a_chain ? zyr_chain_net_by_id(a_chain->net_id) : nullptr;
    zyr_chain_t *l_decrees = zyr_chain_net_get_default_chain_by_chain_type(l_net, CHAIN_TYPE_DECREE);
    if (!l_decrees) {
        log_it(ZYR_LOG_ERROR, "Can't find chain with decree support");
        return nullptr;
    }
    return zyr_chain_mempool_datum_add(a_datum, l_decrees, "hex");
}

std::atomic<zyr_chain_cli_net_reward_resolver_t> s_reward_resolver{s_net_reward};
std::atomic<zyr_chain_cli_net_decree_placer_t> s_decree_placer{s_net_place_decree};

// The answer of a subcommand whose work needs node parts this program does not carry (the
// chain's mempool, the network's reward list): the same code as any command not built.
constexpr int c_not_available = -32601;

int s_not_available(json_object *reply, const char *words)
{
    zyr_json_rpc_error_add(reply, c_not_available, "Command 'block %s' is not available in the wallet", words);
    return c_not_available;
}

} // namespace

namespace zyr_block_cli {

namespace {

// Private-key certificate by name (borrowed), with the error of the command.
zyr_cert_t *s_cert_with_private(const char *name, json_object *reply, int missing_code)
{
    zyr_cert_t *cert = s_cert_find(name);
    if (!cert) {
        zyr_json_rpc_error_add(reply, 9, "Can't find \"%s\" certificate", name);
        return nullptr;
    }
    if (!cert->enc_key || !cert->enc_key->private_key_size || !cert->enc_key->private_key) {
        zyr_json_rpc_error_add(reply, missing_code, "Certificate \"%s\" doesn't contains private key", name);
        return nullptr;
    }
    return cert;
}

uint256_t s_amount(const char *text)
{
    if (!text)
        return uint256_0;
    return strchr(text, '.') && !strchr(text, '+') ? zyr_uint256_scan_decimal(text) : zyr_uint256_scan_uninteger(text);
}
bool s_is_zero(uint256_t v) { return !v.hi && !v.lo; }

int s_cmd_collect(zyr_chain_t *chain, const args &a, json_object *reply, const char *word)
{
    const char *form;
    if (!s_parse_hash_form(a, reply, &form))
        return 1;
    const char *addr_text = a.val("-addr");
    if (!addr_text) {
        zyr_json_rpc_error_add(reply, 1, "Command 'block %s collect' requires parameter '-addr'", word);
        return 1;
    }
    const char *cert_name = a.val("-cert");
    if (!cert_name) {
        zyr_json_rpc_error_add(reply, 1, "Command 'block %s collect' requires parameter '-cert'", word);
        return 1;
    }
    if (!s_cert_with_private(cert_name, reply, 9))
        return 9;
    const char *fee_text = a.val("-fee");
    if (!fee_text) {
        zyr_json_rpc_error_add(reply, 1, "Command 'block %s collect' requires parameter '-fee'", word);
        return 1;
    }
    if (s_is_zero(s_amount(fee_text))) {
        zyr_json_rpc_error_add(reply, 1, "Command 'block %s collect' requires parameter '-fee' to be valid uint256",
                               word);
        return 1;
    }
    const char *hashes_text = a.val("-hashes");
    if (!hashes_text) {
        zyr_json_rpc_error_add(reply, 1, "Command 'block fee collect' requires parameter '-hashes'");
        return 1;
    }
    std::vector<zyr_hash_fast_t> hashes;
    bool stopped = false;
    std::string all(hashes_text);
    size_t pos = 0;
    while (!stopped) {
        size_t comma = all.find(',', pos);
        std::string piece = all.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        size_t b = piece.find_first_not_of(" \t\r\n"), e = piece.find_last_not_of(" \t\r\n");
        piece = b == std::string::npos ? "" : piece.substr(b, e - b + 1);
        zyr_hash_fast_t h;
        if (zyr_chain_hash_fast_from_str(piece.c_str(), &h)) {
            log_it(ZYR_LOG_WARNING, "Can't convert string %s to hash", piece.c_str());
            stopped = true;
        } else if (!zyr_chain_get_atom_by_hash(chain, &h, nullptr)) {
            log_it(ZYR_LOG_WARNING, "There is no block pointed by hash %s", piece.c_str());
            stopped = true;
        } else
            hashes.push_back(h);
        if (comma == std::string::npos)
            break;
        pos = comma + 1;
    }
    if (stopped || hashes.empty()) {
        zyr_json_rpc_error_add(reply, 6, "Block fee collection requires at least one hash to create a transaction");
        return 6;
    }
    // The collecting transaction is built by the node's mempool builders, which this
    // program does not carry.
    zyr_json_rpc_error_add(reply, 6, "Can't create %s collect TX\n", word);
    return 6;
}

// The REWARD decree of the chain signed by the certificate and placed in the mempool of the
// network's decree chain: its hash text (caller frees), or NULL (logged).
char *s_reward_decree_place(zyr_chain_t *chain, zyr_cert_t *cert, uint256_t value)
{
    zyr_chain_cli_net_decree_placer_t l_place = s_decree_placer.load();
    if (!l_place) {
        log_it(ZYR_LOG_ERROR, "Can't find chain with decree support");
        return nullptr;
    }
    const uint32_t l_tsd_size = 6 + sizeof(uint256_t);
    zyr_chain_datum_decree_t *l_decree = zyr_chain_datum_decree_new(chain->net_id, chain->id, 0, l_tsd_size);
    if (!l_decree) {
        log_it(ZYR_LOG_CRITICAL, "Memory allocation error");
        return nullptr;
    }
    l_decree->sub_type = ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_REWARD;
    uint16_t l_type = ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_VALUE;
    uint32_t l_size = sizeof(uint256_t);
    memcpy(l_decree->data_n_signs, &l_type, 2);
    memcpy(l_decree->data_n_signs + 2, &l_size, 4);
    memcpy(l_decree->data_n_signs + 6, &value, sizeof value);
    zyr_sign_t *l_sign = zyr_cert_sign_with_hash_type(cert, l_decree, ZYR_CHAIN_DATUM_DECREE_HEADER_SIZE + l_tsd_size,
                                                      ZYR_SIGN_HASH_TYPE_DEFAULT);
    if (!l_sign) {
        log_it(ZYR_LOG_ERROR, "Decree signing failed");
        free(l_decree);
        return nullptr;
    }
    log_it(ZYR_LOG_NOTICE, "<-- Signed with '%s'", cert->name);
    const size_t l_sign_size = zyr_sign_get_size(l_sign);
    const size_t l_unsigned = ZYR_CHAIN_DATUM_DECREE_HEADER_SIZE + l_tsd_size;
    auto *l_grown = (zyr_chain_datum_decree_t *)realloc(l_decree, l_unsigned + l_sign_size);
    if (!l_grown) {
        log_it(ZYR_LOG_CRITICAL, "Memory allocation error");
        free(l_sign);
        free(l_decree);
        return nullptr;
    }
    l_decree = l_grown;
    memcpy((uint8_t *)l_decree + l_unsigned, l_sign, l_sign_size);
    l_decree->signs_size = (uint32_t)l_sign_size;
    free(l_sign);
    zyr_chain_datum_t *l_datum = zyr_chain_datum_create(ZYR_CHAIN_DATUM_DECREE, l_decree, l_unsigned + l_sign_size);
    free(l_decree);
    if (!l_datum) {
        log_it(ZYR_LOG_CRITICAL, "Memory allocation error");
        return nullptr;
    }
    char *l_hash = l_place(chain, l_datum);
    free(l_datum);
    return l_hash;
}

} // namespace

int s_cmd_fee(zyr_chain_t *chain, const args &a, json_object *reply)
{
    if (!a.has("collect")) {
        zyr_json_rpc_error_add(reply, 1, "Command 'block fee' requires subcommand 'collect'");
        return 1;
    }
    return s_cmd_collect(chain, a, reply, "fee");
}

int s_cmd_reward(zyr_chain_t *chain, const args &a, json_object *reply)
{
    if (a.has("set")) {
        const char *cert_name = a.val("-poa_cert");
        if (!cert_name) {
            zyr_json_rpc_error_add(reply, 1, "Command 'block reward set' requires parameter '-poa_cert'");
            return 1;
        }
        if (!s_cert_with_private(cert_name, reply, 12))
            return s_cert_find(cert_name) ? 12 : 9;
        if (s_is_zero(s_amount(a.val("-value")))) {
            zyr_json_rpc_error_add(reply, 1,
                                   "Command 'block reward set' requires parameter '-value' to be valid 256-bit "
                                   "unsigned integer");
            return 1;
        }
        char *l_hash = s_reward_decree_place(chain, s_cert_find(cert_name), s_amount(a.val("-value")));
        if (!l_hash) {
            zyr_json_rpc_error_add(reply, 13, "Basic block sign reward setting failed. Examine log file for details");
            return 13;
        }
        std::string l_text = std::string("Decree with hash ") + l_hash + " created to set basic block sign reward";
        free(l_hash);
        json_object *l_obj = json_object_new_object();
        json_object_object_add(l_obj, "status", json_object_new_string(l_text.c_str()));
        json_object_array_add(reply, l_obj);
        return 0;
    }
    if (a.has("show")) { // the reward list belongs to the network object, registered node-side
        zyr_chain_cli_net_reward_resolver_t l_resolve = s_reward_resolver.load();
        uint256_t l_reward = uint256_0;
        if (!l_resolve || !l_resolve(chain, &l_reward))
            return s_not_available(reply, "reward show");
        const char *l_coins = nullptr;
        (void)zyr_uint256_to_char(l_reward, &l_coins);
        std::string l_text = std::string("Current base block reward is ") + (l_coins ? l_coins : "0.0") + "\n";
        json_object *l_obj = json_object_new_object();
        json_object_object_add(l_obj, "status", json_object_new_string(l_text.c_str()));
        json_object_array_add(reply, l_obj);
        return 0;
    }
    if (a.has("collect"))
        return s_cmd_collect(chain, a, reply, "reward");
    zyr_json_rpc_error_add(reply, 1, "Command 'block reward' requires subcommands 'set' or 'show' or 'collect'");
    return 1;
}

namespace {

uint256_t s_sub(uint256_t a, uint256_t b)  // a >= b
{
    uint256_t r;
    r.lo = a.lo - b.lo;
    r.hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
    return r;
}

// One autocollect table ("Fees"/"fees" or "Rewards"/"rewards") and its totals, into the object.
void s_print_autocollect_table(zyr_chain_t *chain, json_object *obj, const char *name, int version)
{
    zyr_chain_net_t *net = zyr_chain_net_by_id(chain->net_id);
    const bool fees = !strcmp(name, version == 1 ? "Fees" : "fees");
    const std::string group = std::string("local.") + chain->net_name + (fees ? ".fees" : ".rewards");
    size_t n = 0;
    zyr_global_db_obj_t *objs = zyr_global_db_get_all_sync(group.c_str(), &n);
    json_object *arr = json_object_new_array();
    uint256_t total = uint256_0;
    for (size_t i = 0; i < n; i++) {
        uint256_t v = uint256_0;
        if (objs[i].value && objs[i].value_len == sizeof v)
            memcpy(&v, objs[i].value, sizeof v);
        const char *coins = nullptr;
        (void)zyr_uint256_to_char(v, &coins);
        json_object *row = json_object_new_object();
        json_object_object_add(row, "obj_key", json_object_new_string(objs[i].key ? objs[i].key : ""));
        json_object_object_add(row, "obj_val", json_object_new_string(coins ? coins : "0.0"));
        json_object_array_add(arr, row);
        (void)zyr_dex_sum_fits(total, v, &total);
    }
    zyr_global_db_objs_delete(objs, n);
    const std::string arr_key = std::string("Autocollect tables content for === ") + name + " ===";
    json_object_object_add(obj, arr_key.c_str(), arr);
    const std::string status_key = std::string(name) + (version == 1 ? " status" : "_status");
    if (!n) {
        json_object_object_add(obj, status_key.c_str(), json_object_new_string(version == 1 ? "Empty" : "empty"));
        return;
    }
    uint256_t fee = zyr_chain_tessal_get_fee(chain->net_id), profit = uint256_0, tax = uint256_0;
    if (net)
        (void)zyr_dex_sum_fits(fee, net->fee_value, &fee);
    if (compare256(total, fee) > 0) {
        profit = s_sub(total, fee);
        zyr_hash_fast_t key_hash = {};
        const zyr_pkey_t *pk = zyr_chain_tessal_get_sign_pkey(chain->net_id);
        zyr_chain_net_srv_stake_item_t *stake = nullptr;
        if (pk) {
            zyr_hash_fast(pk->pkey, pk->header.size, &key_hash);
            stake = zyr_chain_net_srv_stake_check_pkey_hash(chain->net_id, &key_hash);
        }
        const uint256_t l_tax_rate = stake ? stake->sovereign_tax : uint256_0;
        if (stake && (l_tax_rate.hi || l_tax_rate.lo) && !zyr_chain_addr_is_blank(&stake->sovereign_addr) &&
            zyr_dex_coin_mul_fits(profit, l_tax_rate, &tax) && compare256(tax, profit) <= 0) {
            profit = s_sub(profit, tax);
        } else {
            profit = uint256_0;
        }
    }
    auto text_of = [](uint256_t v) {
        char *t = zyr_uint256_decimal_to_char(v);
        std::string r = t ? t : "0";
        free(t);
        return r;
    };
    const std::string text = "Total prepared value: " + text_of(total) + " " + (net ? net->native_ticker : "") +
                             ", where profit is " + text_of(profit) + ", tax is " + text_of(tax) + ", fee is " +
                             text_of(fee) + "\n";
    json_object_object_add(obj, status_key.c_str(), json_object_new_string(text.c_str()));
}

} // namespace

int s_cmd_autocollect(zyr_chain_t *chain, const args &a, json_object *reply, int version)
{
    if (a.find("renew") > 0) {
        const char *cert_name = a.val("-cert");
        if (!cert_name) {
            zyr_json_rpc_error_add(reply, 1, "Command 'block autocollect renew' requires parameter '-cert'");
            return 1;
        }
        int code = 0;
        zyr_cert_t *cert = nullptr;
        zyr_pkey_t *pk = s_cert_pkey(cert_name, reply, &code, &cert);
        if (!pk)
            return code;
        const char *addr_text = a.val("-addr");
        if (!addr_text) {
            free(pk);
            zyr_json_rpc_error_add(reply, 1, "Command 'block autocollect renew' requires parameter '-addr'");
            return 1;
        }
        zyr_chain_addr_t *collect_addr = zyr_chain_addr_from_str(addr_text);
        if (!collect_addr) {
            free(pk);
            zyr_json_rpc_error_add(reply, 11, "Can't convert sring %s to wallet address", addr_text);
            return 11;
        }
        if (collect_addr->net_id != chain->net_id) {
            free(pk);
            free(collect_addr);
            zyr_json_rpc_error_add(reply, 14, "Wallet address should be from the collecting network");
            return 14;
        }
        // Both tables start again; the consensus refills them as the blocks are queued.
        (void)zyr_chain_tessal_autocollect_erase(chain);
        struct renew_ctx {
            zyr_chain_t *chain;
            zyr_chain_cs_blocks_t *blocks;
            zyr_pkey_t *pkey;
            zyr_hash_fast_t pkey_hash;
            json_object *arr;
            size_t count;
            zyr_enc_key_t *key;
            zyr_chain_addr_t *addr;
        } rc{chain, zyr_chain_cs_blocks_get(chain), pk, {}, json_object_new_array(), 0, cert->enc_key, collect_addr};
        zyr_hash_fast(rc.pkey->pkey, rc.pkey->header.size, &rc.pkey_hash);
        zyr_chain_cs_blocks_walk(
            rc.blocks, false,
            [](zyr_chain_block_cache_t *e, void *arg) {
                auto *c = (renew_ctx *)arg;
                std::string ts = s_time_text(e->ts_created);
                if (zyr_chain_block_sign_is_made_by(zyr_chain_block_sign_get(e->block, e->block_size, 0), c->pkey) &&
                    s_block_has_unspent_fee(c->blocks, e)) {
                    zyr_chain_tessal_autocollect_queue(c->chain, e, c->key, c->addr, 1);
                    std::string t = std::string("fee - \t") + e->block_hash_str + ": ts_create=" + ts;
                    json_object *o = json_object_new_object();
                    json_object_object_add(o, "block", json_object_new_string(t.c_str()));
                    json_object_array_add(c->arr, o);
                    c->count++;
                }
                if (e->ts_created >= c_reward_era_start &&
                    zyr_chain_block_sign_match_pkey(e->block, e->block_size, c->pkey) &&
                    !s_reward_taken(c->blocks, &e->block_hash, &c->pkey_hash)) {
                    zyr_chain_tessal_autocollect_queue(c->chain, e, c->key, c->addr, 2);
                    std::string t = std::string("rewards - \t") + e->block_hash_str + ": ts_create=" + ts + "\n";
                    json_object *o = json_object_new_object();
                    json_object_object_add(o, "block", json_object_new_string(t.c_str()));
                    json_object_array_add(c->arr, o);
                    c->count++;
                }
                return true;
            },
            &rc);
        free(rc.pkey);
        free(collect_addr);
        json_object_array_add(reply, rc.arr);
        std::string status = std::string(chain->net_name) + "." + chain->name + ": Have " +
                             std::to_string(rc.count) + " blocks\n";
        json_object *o = json_object_new_object();
        json_object_object_add(o, "status", json_object_new_string(status.c_str()));
        json_object_array_add(reply, o);
        return 0;
    }
    if (a.has("status")) {
        json_object *o = json_object_new_object();
        json_object_array_add(reply, o);
        const bool on = zyr_chain_tessal_get_autocollect_status(chain->net_id);
        std::string text = std::string("for network ") + chain->net_name + " is " +
                           (on ? "active" : "inactive cause of the network config or consensus starting problems") +
                           "\n";
        json_object_object_add(o, version == 1 ? "Autocollect status" : "autocollect_status",
                               json_object_new_string(text.c_str()));
        if (on) {
            s_print_autocollect_table(chain, o, version == 1 ? "Fees" : "fees", version);
            s_print_autocollect_table(chain, o, version == 1 ? "Rewards" : "rewards", version);
        }
        return 0;
    }
    zyr_json_rpc_error_add(reply, 1, "Command 'block autocollect' requires subcommand 'status'");
    return 1;
}

} // namespace zyr_block_cli

extern "C" {

void zyr_chain_cs_blocks_cli_set_reward_resolver(zyr_chain_cli_net_reward_resolver_t resolver)
{
    s_reward_resolver.store(resolver ? resolver : s_net_reward);
}

void zyr_chain_cs_blocks_cli_set_decree_placer(zyr_chain_cli_net_decree_placer_t placer)
{
    s_decree_placer.store(placer ? placer : s_net_place_decree);
}

} // extern "C"
