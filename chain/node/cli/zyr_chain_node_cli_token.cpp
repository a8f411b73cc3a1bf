/*
 * "token_decl" and "token_update": the parameter check shared by both, the datum they build
 * (a 308-byte header, the TSD sections, then one signature per signing certificate), the
 * signing loop and the placing of the datum in the token chain's mempool.
 *
 * Every signature covers the same bytes: the header with signs_total 0 and the TSD area,
 * never an earlier signature. Nothing is stored unless the datum is complete.
 */
#include "chain/node/cli/zyr_chain_node_cli_token.h"

#include "chain/common/zyr_chain_datum.h"
#include "chain/common/zyr_chain_datum_token.h"
#include "chain/node/cli/zyr_chain_node_cli_cmd.h"
#include "chain/node/ledger/zyr_ledger_token.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/base/zyr_chain_node_internal.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/core/zyr_uuid.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/io/zyr_cli_server.h"

#include <json-c/json.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#define LOG_TAG "chain_node_cli_cmd"

namespace {

constexpr size_t c_hdr = ZYR_CHAIN_DATUM_TOKEN_SIZE;
constexpr size_t c_nonce_offset = 244;
constexpr size_t c_nonce_size = 64;
constexpr size_t c_delegation_size = 46;
constexpr uint16_t c_decimals = 18;

struct free_deleter {
    void operator()(void *p) const { free(p); }
};
using bytes_ptr = std::unique_ptr<uint8_t, free_deleter>;

struct opts_guard {
    zyr_chain_node_cli_token_opts_t o = {};
    ~opts_guard() { zyr_chain_node_cli_token_opts_clear(&o); }
};

struct certs_guard {
    zyr_cert_t **list = nullptr;
    size_t count = 0;
    ~certs_guard() { free(list); }
};

bool s_trace()
{
    return zyr_chain_node_cli_cmd_get_debug() && g_zyr_log_level <= ZYR_LOG_DEBUG;
}

const char *s_opt(int argc, char **argv, const char *a_name)
{
    const char *l_value = nullptr;
    zyr_cli_server_cmd_find_option_val(argv, 0, argc, a_name, &l_value);
    return l_value;
}

// A 16-bit count: 0 for text that is no number or does not fit (callers refuse 0).
uint16_t s_u16(const char *a_text)
{
    char *l_end = nullptr;
    unsigned long long l_value = strtoull(a_text, &l_end, 10);
    return l_end == a_text || l_value > UINT16_MAX ? 0 : (uint16_t)l_value;
}

uint256_t s_amount(const char *a_text)
{
    return strchr(a_text, '.') && !strchr(a_text, '+') ? zyr_uint256_scan_decimal(a_text)
                                                        : zyr_uint256_scan_uninteger(a_text);
}

bool s_has_tsd(uint16_t a_subtype)
{
    return a_subtype == ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE || a_subtype == ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE;
}

// Signs the header (signs_total 0) and the TSD area with each certificate, appending each
// signature. The datum grows and may move; NULL (the datum freed) when memory runs out.
uint8_t *s_sign_cert_in_cycle(zyr_cert_t **a_certs, uint8_t *a_datum, size_t a_count, size_t *a_size,
                              uint16_t *a_signed)
{
    if (!a_size) {
        log_it(ZYR_LOG_DEBUG, "l_datum_data_offset is NULL");
        return nullptr;
    }
    auto *t = (zyr_chain_datum_token_t *)a_datum;
    const uint16_t l_saved = t->signs_total;
    t->signs_total = 0;
    const size_t l_region = c_hdr + (s_has_tsd(t->subtype) ? t->header_private_decl.tsd_total_size : 0);
    if (s_trace())
        log_it(ZYR_LOG_DEBUG, "[SIGN_CERT_CYCLE] Starting: saved signs_total=%u, certs_count=%zu, tsd_size=%zu",
               l_saved, a_count, l_region - c_hdr);
    uint16_t l_count = 0;
    for (size_t i = 0; i < a_count; i++) {
        zyr_cert_t *l_cert = a_certs[i];
        if (!l_cert || !l_cert->enc_key)
            continue;
        zyr_sign_t *l_sign = zyr_cert_sign_with_hash_type(l_cert, a_datum, l_region, ZYR_SIGN_HASH_TYPE_DEFAULT);
        if (!l_sign)
            continue;
        const size_t l_sign_size = zyr_sign_get_size(l_sign);
        auto *l_grown = (uint8_t *)realloc(a_datum, *a_size + l_sign_size);
        if (!l_grown) {
            log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
            free(l_sign);
            free(a_datum);
            return nullptr;
        }
        a_datum = l_grown;
        memcpy(a_datum + *a_size, l_sign, l_sign_size);
        *a_size += l_sign_size;
        l_count++;
        zyr_hash_fast_t l_cert_hash = {}, l_sign_hash = {};
        const bool l_cert_ok = !zyr_cert_get_pkey_hash(l_cert, &l_cert_hash);
        const bool l_sign_ok = zyr_sign_get_pkey_hash(l_sign, &l_sign_hash);
        log_it(ZYR_LOG_INFO,
               "s_sign_cert_in_cycle: cert[%zu] '%s' pkey hash: %s, sign pkey hash: %s, ser_pkey_match: %s "
               "(cert_size=%zu, sign_size=%u)",
               i, l_cert->name, l_cert_ok ? zyr_node::hash_hex(l_cert_hash).c_str() : "none",
               l_sign_ok ? zyr_node::hash_hex(l_sign_hash).c_str() : "none",
               l_cert_ok && l_sign_ok && !memcmp(&l_cert_hash, &l_sign_hash, sizeof l_sign_hash) ? "true" : "false",
               *a_size - l_sign_size, (unsigned)l_sign_size);
        log_it(ZYR_LOG_DEBUG, "<-- Signed with '%s'", l_cert->name);
        free(l_sign);
    }
    if (s_trace())
        log_it(ZYR_LOG_DEBUG, "[SIGN_CERT_CYCLE] Finished: added %u signatures, restoring signs_total from %u to %u",
               l_count, ((zyr_chain_datum_token_t *)a_datum)->signs_total, l_saved);
    ((zyr_chain_datum_token_t *)a_datum)->signs_total = l_saved;
    *a_signed = l_count;
    return a_datum;
}

int s_check_params(int argc, char **argv, json_object *a_reply, zyr_chain_node_cli_token_opts_t *o, bool a_update)
{
    const char *l_cmd = a_update ? "token_update" : "token_decl";
    o->type = ZYR_CHAIN_DATUM_TOKEN_TYPE_DECL;
    o->hash_out_type = "hex";
    zyr_cli_server_cmd_find_option_val(argv, 0, argc, "-H", &o->hash_out_type);
    if (strcmp(o->hash_out_type, "hex") && strcmp(o->hash_out_type, "base58")) {
        zyr_json_rpc_error_add(a_reply, 101, "invalid parameter -H, valid values: -H <hex | base58>");
        return -101;
    }
    int l_index = 0;
    if (int l_rc = zyr_chain_node_cli_cmd_values_parse_net_chain_for_json(a_reply, &l_index, argc, argv, &o->chain,
                                                                          &o->net, CHAIN_TYPE_TOKEN))
        return l_rc;
    o->net_str = s_opt(argc, argv, "-net");
    o->chain_str = s_opt(argc, argv, "-chain");
    o->ticker = s_opt(argc, argv, "-token");
    o->type_str = s_opt(argc, argv, "-type");
    zyr_ledger_t *l_ledger = o->net->ledger;
    if (!a_update) {
        if (o->type_str) {
            if (!strcmp(o->type_str, "private"))
                o->subtype = ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE;
            else if (!strcmp(o->type_str, "VL20"))
                o->subtype = ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE;
            else if (!strcmp(o->type_str, "public_simple"))
                o->subtype = ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PUBLIC;
            else {
                zyr_json_rpc_error_add(a_reply, 111,
                                       "Unknown token type %s was specified. Supported types:\n   private\n   VL20\n"
                                       "Default token type is VL20.\n",
                                       o->type_str);
                return -1;
            }
        }
    } else {
        const zyr_chain_datum_token_t *l_token =
            l_ledger && o->ticker ? zyr_ledger_token_ticker_check(l_ledger, o->ticker) : nullptr;
        if (!l_token) {
            zyr_json_rpc_error_add(a_reply, 110, "The updated token '%s' was not found in the '%s' network ledger.",
                                   o->ticker ? o->ticker : "", o->net_str ? o->net_str : "");
            return -7;
        }
        o->type = ZYR_CHAIN_DATUM_TOKEN_TYPE_UPDATE;
        o->subtype = l_token->subtype;
    }
    o->certs_str = s_opt(argc, argv, "-certs");
    // Counts are 16-bit: a value past 65535 is refused rather than kept modulo 2^16.
    if (const char *l_text = s_opt(argc, argv, "-signs_total")) {
        if (!(o->signs_total = s_u16(l_text))) {
            zyr_json_rpc_error_add(a_reply, 114, "'signs_total' parameter must be unsigned integer value that fits in 2 bytes");
            return -8;
        }
    }
    if (const char *l_text = s_opt(argc, argv, "-signs_emission")) {
        if (!(o->signs_emission = s_u16(l_text))) {
            zyr_json_rpc_error_add(a_reply, 114,
                                   "%s requires parameter 'signs_emission' to be unsigned integer value that fits in 2 bytes",
                                   l_cmd);
            return -6;
        }
    }
    if (!a_update) {
        const char *l_supply = s_opt(argc, argv, "-total_supply");
        if (!l_supply) {
            zyr_json_rpc_error_add(a_reply, 114,
                                   "'-total_supply' must be unsigned integer value that fits in 32 bytes\nYou are update "
                                   "a token, be careful!\nYou can reset total_supply and make it infinite for native "
                                   "(VL20) tokens only, if set 0for private tokens, you must specify the same or more "
                                   "total_supply.");
            return -4;
        }
        o->total_supply = s_amount(l_supply);
        o->decimals_str = s_opt(argc, argv, "-decimals");
        if (int l_rc = zyr_chain_node_cli_token_opts_parse(argc, argv, a_reply, o, false))
            return l_rc;
        if (!o->decimals_str) {
            zyr_json_rpc_error_add(a_reply, 113, "token_decl requires parameter '-decimals'");
            return -3;
        }
        if (strcmp(o->decimals_str, "18")) {
            zyr_json_rpc_error_add(a_reply, 113, "token_decl support '-decimals' to be 18 only");
            return -4;
        }
        if (!o->signs_emission) {
            zyr_json_rpc_error_add(a_reply, 113, "token_decl requires parameter '-signs_emission'");
            return -5;
        }
        if (!o->signs_total) {
            zyr_json_rpc_error_add(a_reply, 113, "token_decl requires parameter '-signs_total'");
            return -7;
        }
    } else {
        if (const char *l_supply = s_opt(argc, argv, "-total_supply"))
            o->total_supply = s_amount(l_supply);
        o->decimals_str = s_opt(argc, argv, "-decimals");
        const uint16_t l_was = o->subtype;
        if (const zyr_chain_datum_token_t *l_token = zyr_ledger_token_ticker_check(l_ledger, o->ticker)) {
            o->subtype = l_token->subtype;
            log_it(ZYR_LOG_INFO, "Token '%s' found in ledger, subtype=%d (was %d)", o->ticker, o->subtype, l_was);
        } else {
            log_it(ZYR_LOG_WARNING, "Token '%s' not found in ledger, using default subtype=%d", o->ticker, o->subtype);
        }
        if (int l_rc = zyr_chain_node_cli_token_opts_parse(argc, argv, a_reply, o, true))
            return l_rc;
    }
    if (!o->ticker) {
        zyr_json_rpc_error_add(a_reply, 113, "%s requires parameter '-token'", l_cmd);
        return -2;
    }
    if (!o->certs_str) {
        zyr_json_rpc_error_add(a_reply, 113, "%s requires parameter 'certs'", l_cmd);
        return -9;
    }
    return 0;
}

// Builds, signs and places the datum the checked options describe. 0 placed, -2 not stored,
// else the failure code (its error added).
int s_build_and_place(json_object *a_reply, int a_version, zyr_chain_node_cli_token_opts_t *o,
                      bool a_update)
{
    const char *l_cmd = a_update ? "token_update" : "token_decl";
    certs_guard l_certs;
    zyr_cert_parse_str_list(o->certs_str, &l_certs.list, &l_certs.count);
    if (!l_certs.list || !l_certs.count) {
        zyr_json_rpc_error_add(a_reply, 2,
                               a_update ? "com_token_update command requres at least one valid certificate to sign token"
                                        : "token_decl command requres at least one valid certificate to sign token");
        return -10;
    }
    log_it(ZYR_LOG_INFO, "%s: parsing %zu certificates", l_cmd, l_certs.count);
    for (size_t i = 0; i < l_certs.count; i++) {
        zyr_cert_t *c = l_certs.list[i];
        if (!c) {
            log_it(ZYR_LOG_WARNING, "%s: cert[%zu] is NULL", l_cmd, i);
            continue;
        }
        log_it(ZYR_LOG_INFO, "%s: cert[%zu] '%s' found", l_cmd, i, c->name);
        zyr_hash_fast_t l_hash;
        if (!c->enc_key)
            log_it(ZYR_LOG_WARNING, "%s: cert[%zu] '%s' has no enc_key", l_cmd, i, c->name);
        else if (zyr_cert_get_pkey_hash(c, &l_hash))
            log_it(ZYR_LOG_WARNING, "%s: cert[%zu] '%s' failed to get pkey hash", l_cmd, i, c->name);
        else
            log_it(ZYR_LOG_INFO, "%s: cert[%zu] '%s' pkey hash: %s", l_cmd, i, c->name, zyr_node::hash_hex(l_hash).c_str());
    }
    size_t l_limit = o->signs_total ? o->signs_total : l_certs.count;
    if (!a_update && s_has_tsd(o->subtype) && o->total_signs_valid)
        l_limit = (uint16_t)strtoul(o->total_signs_valid, nullptr, 10);

    // The TSD area: the delegation section first, then the sections of the options.
    std::vector<uint8_t> l_tsd;
    if (o->subtype == ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_SIMPLE) {
        // header only
    } else if (s_has_tsd(o->subtype)) {
        if (!a_update && o->delegated_token_from) {
            if (!o->net->ledger || !zyr_ledger_token_ticker_check(o->net->ledger, o->delegated_token_from)) {
                zyr_json_rpc_error_add(a_reply, 1, "To create a delegated token %s, can't find token by ticket %s",
                                       o->ticker, o->delegated_token_from);
                return -91;
            }
            if (!strcmp(o->delegated_token_from, o->ticker)) {
                zyr_json_rpc_error_add(a_reply, 3, "Delegated token ticker cannot match the original ticker");
                return -92;
            }
            uint8_t l_data[c_delegation_size] = {};
            strncpy((char *)l_data, o->delegated_token_from, 9);
            const uint256_t l_rate = zyr_uint256_scan_decimal("0.001");
            memcpy(l_data + 10, &l_rate, sizeof l_rate);
            l_tsd.resize(ZYR_TSD_HEADER_SIZE + sizeof l_data);
            zyr_tsd_write(l_tsd.data(), ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DELEGATE_EMISSION_FROM_STAKE_LOCK, l_data,
                          sizeof l_data);
            log_it(ZYR_LOG_DEBUG, "== 0x%04X: binary data %u size ",
                   ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DELEGATE_EMISSION_FROM_STAKE_LOCK, (unsigned)sizeof l_data);
        }
        l_tsd.insert(l_tsd.end(), o->tsd, o->tsd + o->tsd_total_size);
        log_it(ZYR_LOG_DEBUG, o->subtype == ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE
                                  ? "Prepared TSD sections for private token on %zd total size"
                                  : "Prepared TSD sections for VL20 token on %zd total size",
               (ssize_t)l_tsd.size());
    } else {
        zyr_json_rpc_error_add(a_reply, 5, "Unknown token type");
        return -8;
    }

    size_t l_size = c_hdr + l_tsd.size();
    bytes_ptr l_datum((uint8_t *)calloc(1, l_size));
    if (!l_datum) {
        log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        zyr_json_rpc_error_add(a_reply, 4, "Out of memory in com_token_decl");
        return -1;
    }
    auto *t = (zyr_chain_datum_token_t *)l_datum.get();
    t->type = a_update ? ZYR_CHAIN_DATUM_TOKEN_TYPE_UPDATE : ZYR_CHAIN_DATUM_TOKEN_TYPE_DECL;
    t->version = ZYR_CHAIN_DATUM_TOKEN_VERSION;
    t->subtype = o->subtype;
    strncpy(t->ticker, o->ticker, sizeof t->ticker - 1);
    t->signs_valid = o->signs_emission;
    t->signs_total = 0;
    t->total_supply = o->total_supply;
    if (o->subtype == ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_SIMPLE) {
        t->header_simple.decimals = c_decimals;
    } else {
        if (a_update) {
            t->header_private_update.tsd_total_size = l_tsd.size();
        } else {
            t->header_private_decl.flags = o->header_flags;
            t->header_private_decl.tsd_total_size = l_tsd.size();
            t->header_private_decl.decimals = c_decimals;
        }
        if (!l_tsd.empty())
            memcpy(l_datum.get() + c_hdr, l_tsd.data(), l_tsd.size());
        log_it(ZYR_LOG_NOTICE, "%s token %s '%s' initialized",
               o->subtype == ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PRIVATE ? "Private" : "VL20",
               a_update ? "update" : "declaration", t->ticker);
    }
    zyr_uuid_generate_nonce(l_datum.get() + c_nonce_offset, c_nonce_size);

    uint16_t l_signed = 0;
    const size_t l_sign_count = std::min(l_certs.count, l_limit);
    uint8_t *l_grown = s_sign_cert_in_cycle(l_certs.list, l_datum.release(), l_sign_count, &l_size, &l_signed);
    if (!l_grown) {
        // Memory ran out while the signatures were appended: nothing is placed.
        zyr_json_rpc_error_add(a_reply, 6, "Token declaration failed. Out of memory while signing");
        return -9;
    }
    l_datum.reset(l_grown);
    t = (zyr_chain_datum_token_t *)l_datum.get();
    t->signs_total = l_signed;
    if (s_trace())
        log_it(ZYR_LOG_DEBUG, "[TOKEN_DECL] Token created with %u signature(s), required: %u", l_signed,
               t->signs_valid);
    if (!l_signed) {
        zyr_json_rpc_error_add(a_reply, 6, "Token declaration failed. Successful count of certificate signing is 0");
        return -9;
    }
    std::unique_ptr<zyr_chain_datum_t, free_deleter> l_wrapped(
        zyr_chain_datum_create(ZYR_CHAIN_DATUM_TOKEN, l_datum.get(), l_size));
    if (!l_wrapped) {
        log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        zyr_json_rpc_error_add(a_reply, 4, "Out of memory in com_token_decl");
        return -1;
    }
    if (!o->chain) {
        zyr_json_rpc_error_add(a_reply, 7, "No suitable chain for placing token datum found");
        return -7;
    }
    zyr_hash_fast_t l_hash = {};
    (void)zyr_chain_datum_calc_hash(l_wrapped.get(), &l_hash);
    char *l_key = zyr_chain_mempool_datum_add(l_wrapped.get(), o->chain, "hex");
    const bool l_placed = l_key != nullptr;
    free(l_key);
    if (s_trace())
        log_it(ZYR_LOG_DEBUG, "[TOKEN_DECL] Saved to mempool: placed=%d, key=%s", l_placed,
               zyr_node::hash_hex(l_hash).c_str());
    const std::string l_shown = strcmp(o->hash_out_type, "hex")
                                    ? std::string(zyr_enc_base58_encode_hash_to_str_static_(&l_hash).text)
                                    : zyr_node::hash_hex(l_hash);
    char *l_text = nullptr;
    const int l_len = asprintf(&l_text,
                               a_update ? "Datum %s with token update for ticker %s is%s placed in datum pool"
                                        : "Datum %s with token %s is%s placed in datum pool",
                               l_shown.c_str(), t->ticker, l_placed ? "" : " not");
    if (l_len < 0) {
        zyr_chain_node_cli_cmd_memory_error(a_reply);
        return l_placed ? 0 : -2;
    }
    if (a_version == 1) {
        zyr_json_rpc_error_add(a_reply, 0, "%s", l_text);
    } else {
        json_object *l_obj = json_object_new_object();
        if (l_obj) {
            json_object_object_add(l_obj, "status", json_object_new_string(l_text));
            json_object_array_add(a_reply, l_obj);
        } else {
            zyr_chain_node_cli_cmd_memory_error(a_reply);
        }
    }
    free(l_text);
    return l_placed ? 0 : -2;
}

int s_command(int argc, char **argv, json_object *a_reply, int a_version, bool a_update)
{
    if (!argv || argc < 1) {
        zyr_log_sanity();
        return -1;
    }
    opts_guard l_opts;
    l_opts.o.type = ZYR_CHAIN_DATUM_TOKEN_TYPE_DECL;
    l_opts.o.subtype = ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_NATIVE;
    if (int l_rc = s_check_params(argc, argv, a_reply, &l_opts.o, a_update))
        return l_rc;
    return s_build_and_place(a_reply, a_version, &l_opts.o, a_update);
}

} // namespace

int zyr_chain_node_cli_token_decl(int argc, char **argv, json_object *reply, int version)
{
    return s_command(argc, argv, reply, version, false);
}

int zyr_chain_node_cli_token_update(int argc, char **argv, json_object *reply, int version)
{
    return s_command(argc, argv, reply, version, true);
}
