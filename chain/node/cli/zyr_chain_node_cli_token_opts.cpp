/*
 * The extra options of a token declaration or update, turned into TSD sections: flags, the
 * signature count, datum types, address lists, UTXO blocklist entries, owner keys added or
 * removed, a description and a supply change. Sections are collected in order and copied into
 * one buffer of exactly their total size; every section keeps the size its type has (a u16
 * for flags 1/2, a u32 for UTXO flags, 77 bytes per address, 44 per UTXO entry, 32 per key
 * hash and per amount).
 */
#include "chain/node/cli/zyr_chain_node_cli_token.h"

#include "chain/common/zyr_chain_datum_token.h"
#include "chain/node/ledger/zyr_ledger_token.h"
#include "chain/node/base/zyr_chain_node_internal.h"
#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_sha3.h"
#include "sdk/core/zyr_tsd.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/io/zyr_cli_server.h"
#include "chain/node/cli/zyr_chain_node_cli_cmd.h"

#include <stdlib.h>
#include <string.h>

#include <new>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Turns option words into an in-memory list of typed sections, then lays that list out as one heap
// buffer owned by the record. The public parse call clears the record, s_parse walks the options
// in a fixed order, and the order of appending becomes the order in the buffer. An error returns
// before the buffer is stored, so the record then holds a null pointer and size 0. The subtype,
// network, ticker and signing certificate names must be in the record beforehand, because s_parse
// and its helpers read them. A std::bad_alloc is caught at the public call and becomes -1.
#define LOG_TAG "chain_node_cli_cmd"

namespace {

// Code placed in the reply for unusable option text. The functions return separate negative
// numbers (-2, -20, -21, -30 to -33), so a caller can't compare its return value with this one.
constexpr int c_err_param = 112;
// Reply code for an update whose token can't be found; the return value that goes with it is -7.
constexpr int c_err_not_found = 110;
// The mask joins bits 0x04, 0x08 and 0x10. A UTXO flag that shares a bit with it can be set but is
// refused by -flag_unset.
constexpr uint32_t c_utxo_irreversible = 0x1C;
// Counts kept parts, so empty ones between commas don't use it up. Text after the last allowed
// part is left unread and no error is raised.
constexpr size_t c_list_parts_max = 65535;

// One section before it is written out: its type and a private copy of its payload, without the
// TSD header, which is added when the buffer is filled.
struct section {
    uint16_t type;
    std::vector<uint8_t> data;
};

// Ordered collector for one parse call. Helpers report nothing back when they skip an item, so
// some callers compare list.size() before and after to see whether a section was added.
struct sections {
    std::vector<section> list;
    // Copies the bytes, so callers may free or reuse their source right after the call, as the
    // address and key helpers do. A null pointer with size 0 gives an empty payload, which the
    // blocklist clear command relies on.
    void add(uint16_t a_type, const void *a_data, size_t a_size)
    {
        const auto *p = (const uint8_t *)a_data;
        list.push_back({a_type, std::vector<uint8_t>(p, p + a_size)});
    }
    // The terminating zero is part of the payload: the text "abc" makes a section of 4 bytes.
    void add_text(uint16_t a_type, const char *a_text) { add(a_type, a_text, strlen(a_text) + 1); }
    // The template type fixes the payload size, so callers spell it out. With
    // add_value<uint32_t>(type, 0) the payload is 4 bytes and with uint16_t it is 2; a deduced
    // type would follow the argument instead. Bytes are stored in the machine's own order.
    template <class T> void add_value(uint16_t a_type, T a_value) { add(a_type, &a_value, sizeof a_value); }
};

// Needs both the command debug switch and a log level that lets debug lines through, so the
// detailed parsing log costs nothing in normal use.
bool s_trace()
{
    return zyr_chain_node_cli_cmd_get_debug() && g_zyr_log_level <= ZYR_LOG_DEBUG;
}

// Gives null when the option is absent, which is how s_parse tells "not given" from a value. The
// text is borrowed and must not be freed.
const char *s_opt(int argc, char **argv, const char *a_name)
{
    const char *l_value = nullptr;
    zyr_cli_server_cmd_find_option_val(argv, 0, argc, a_name, &l_value);
    return l_value;
}

// Comma-separated parts (empty parts dropped), at most c_list_parts_max of them.
std::vector<std::string> s_split(const char *a_text, char a_sep)
{
    // Works on a view of the text and copies out the parts. For ",a,,b" the first and third pieces
    // are empty and dropped, leaving "a" and "b". A null text gives an empty list.
    std::vector<std::string> l_parts;
    std::string_view l_rest(a_text ? a_text : "");
    while (!l_rest.empty() && l_parts.size() < c_list_parts_max) {
        size_t l_pos = l_rest.find(a_sep);
        std::string_view l_part = l_rest.substr(0, l_pos);
        if (!l_part.empty())
            l_parts.emplace_back(l_part);
        // Without a separator the piece just taken was the whole rest; going on would add npos +
        // 1, which is 0, and the loop would read the same piece again.
        if (l_pos == std::string_view::npos)
            break;
        l_rest.remove_prefix(l_pos + 1);
    }
    return l_parts;
}

// Returns the code as well as adding the error, so a flag reader can report and leave in one
// statement.
int s_flag_error(json_object *a_reply, const std::string &a_word)
{
    zyr_json_rpc_error_add(a_reply, c_err_param, "Flag can't be \"%s\"", a_word.c_str());
    return -20;
}

// Regular and UTXO flags named in a list; -20 (error added) for a word that is neither.
int s_read_flags(json_object *a_reply, const char *a_text, uint16_t *a_regular, uint32_t *a_utxo, bool *a_any_regular,
                 bool *a_any_utxo)
{
    // The outputs are OR-ed into and not reset, so the caller must pass zeroed values. A word is
    // tried as a regular flag first and as a UTXO flag only if that fails. The two booleans record
    // that a flag of that kind was named, whatever its numeric value. After an error the outputs
    // may hold the flags read so far.
    for (const std::string &l_word : s_split(a_text, ',')) {
        uint16_t l_flag = zyr_chain_datum_token_flag_from_str(l_word.c_str());
        if (l_flag != ZYR_CHAIN_DATUM_TOKEN_FLAG_UNDEFINED) {
            *a_regular |= l_flag;
            *a_any_regular = true;
            continue;
        }
        uint32_t l_utxo = zyr_chain_datum_token_utxo_flag_from_str(l_word.c_str());
        if (l_utxo == ZYR_CHAIN_DATUM_TOKEN_FLAG_UNDEFINED)
            return s_flag_error(a_reply, l_word);
        *a_utxo |= l_utxo;
        *a_any_utxo = true;
    }
    return 0;
}

// Checks all words before it appends anything, so an unknown or irreversible flag leaves the list
// untouched. Returns -20 for an unknown word, -21 for an irreversible flag and -7 when the token
// can't be looked up.
int s_flags_unset(json_object *a_reply, const char *a_text, const zyr_chain_node_cli_token_opts_t *a_opts,
                  sections &a_out)
{
    const bool l_trace = s_trace();
    if (l_trace)
        log_it(ZYR_LOG_DEBUG, "Processing -flag_unset with flags: '%s'", a_text);
    uint16_t l_regular = 0;
    bool l_any_regular = false, l_any_utxo = false;
    for (const std::string &l_word : s_split(a_text, ',')) {
        uint16_t l_flag = zyr_chain_datum_token_flag_from_str(l_word.c_str());
        if (l_trace)
            log_it(ZYR_LOG_DEBUG, "Parsing flag: '%s' -> regular flag=0x%04X (UNDEFINED=0x%04X)", l_word.c_str(),
                   l_flag, ZYR_CHAIN_DATUM_TOKEN_FLAG_UNDEFINED);
        if (l_flag != ZYR_CHAIN_DATUM_TOKEN_FLAG_UNDEFINED) {
            l_regular |= l_flag;
            l_any_regular = true;
            continue;
        }
        uint32_t l_utxo = zyr_chain_datum_token_utxo_flag_from_str(l_word.c_str());
        if (l_trace)
            log_it(ZYR_LOG_DEBUG, "Parsing UTXO flag: '%s' -> 0x%08X", l_word.c_str(), l_utxo);
        if (l_utxo == ZYR_CHAIN_DATUM_TOKEN_FLAG_UNDEFINED)
            return s_flag_error(a_reply, l_word);
        if (l_trace)
            log_it(ZYR_LOG_DEBUG, "Checking irreversible: flag=0x%08X, mask=0x%08X, result=0x%08X", l_utxo,
                   c_utxo_irreversible, l_utxo & c_utxo_irreversible);
        // Any shared bit is enough for refusal. A flag of 0x08 gives 0x08 & 0x1C = 0x08 and is
        // refused; a flag of 0x01 gives 0 and passes.
        if (l_utxo & c_utxo_irreversible) {
            log_it(ZYR_LOG_WARNING, "Attempt to unset irreversible UTXO flag 0x%08X (flag: %s) via -flag_unset is not allowed",
                   l_utxo, l_word.c_str());
            // Both branches end in -21; they differ in the text alone, with a more specific one
            // for the arbitrage flag.
            if (l_utxo == ZYR_CHAIN_DATUM_TOKEN_UTXO_ARBITRAGE_TX_DISABLED)
                zyr_json_rpc_error_add(a_reply, c_err_param,
                                       "Cannot unset UTXO_ARBITRAGE_TX_DISABLED flag. This flag can only be SET (via "
                                       "-flag_set), never unset. Once set, arbitrage transactions are permanently "
                                       "disabled for this token.");
            else
                zyr_json_rpc_error_add(a_reply, c_err_param,
                                       "Cannot unset irreversible UTXO flags (ARBITRAGE_TX_DISABLED, "
                                       "DISABLE_ADDRESS_SENDER_BLOCKING, DISABLE_ADDRESS_RECEIVER_BLOCKING). These "
                                       "flags can only be SET, never unset.");
            return -21;
        }
        l_any_utxo = true;
    }
    if (l_any_regular)
        a_out.add_value<uint16_t>(ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_UNSET_FLAGS, l_regular);
    if (l_any_utxo) {
        // UTXO flags are unset on a token the ledger already has. A missing network, ledger or
        // ticker ends in the same "not found" answer as an unknown token.
        zyr_ledger_t *l_ledger = a_opts->net ? a_opts->net->ledger : nullptr;
        if (!l_ledger || !a_opts->ticker || !zyr_ledger_token_ticker_check(l_ledger, a_opts->ticker)) {
            zyr_json_rpc_error_add(a_reply, c_err_not_found, "Token '%s' not found in ledger",
                                   a_opts->ticker ? a_opts->ticker : "");
            return -7;
        }
        a_out.add_value<uint32_t>(ZYR_LEDGER_TOKEN_TSD_UTXO_FLAGS, 0);
    }
    return 0;
}

// Appends one section per address that parses. A bad address is skipped with a debug line and
// doesn't fail the command, and a repeated address makes a repeated section.
void s_wallet_addresses(const char *a_text, sections &a_out, uint16_t a_type)
{
    if (!a_text) {
        log_it(ZYR_LOG_DEBUG, "a_tx_address is null");
        return;
    }
    for (const std::string &l_part : s_split(a_text, ',')) {
        log_it(ZYR_LOG_DEBUG, "Processing wallet address: %s", l_part.c_str());
        zyr_chain_addr_t *l_addr = zyr_chain_addr_from_str(l_part.c_str());
        if (!l_addr) {
            log_it(ZYR_LOG_DEBUG, "Error in wallet address parsing");
            continue;
        }
        a_out.add(a_type, l_addr, sizeof(zyr_chain_addr_t));
        // The parsed address belongs to this loop; add has already copied it.
        free(l_addr);
    }
}

// Handles exactly one entry, since the text is split at colons and not at commas. The return code
// tells the option as well as the fault: -30 and -31 for adding, -32 and -33 for removing, the
// lower pair member being the format and the other the hash.
int s_utxo_entry(json_object *a_reply, const char *a_text, bool a_add, sections &a_out)
{
    const char *l_opt = a_add ? "-utxo_blocked_add" : "-utxo_blocked_remove";
    std::vector<std::string> l_fields = s_split(a_text, ':');
    if (l_fields.size() < 2) {
        zyr_json_rpc_error_add(a_reply, c_err_param, "Invalid UTXO format for %s. Expected: tx_hash:out_idx[:timestamp]",
                               l_opt);
        return a_add ? -30 : -32;
    }
    zyr_hash_fast_t l_hash;
    if (zyr_chain_hash_fast_from_str(l_fields[0].c_str(), &l_hash)) {
        zyr_json_rpc_error_add(a_reply, c_err_param, "Invalid transaction hash in %s: %s", l_opt, l_fields[0].c_str());
        return a_add ? -31 : -33;
    }
    uint32_t l_idx = (uint32_t)strtoul(l_fields[1].c_str(), nullptr, 10);
    // A missing third field gives time 0. The "(delayed)" mark in the log below follows the
    // presence of the field, not its value.
    uint64_t l_time = l_fields.size() > 2 ? strtoull(l_fields[2].c_str(), nullptr, 10) : 0;
    // Packed by hand as 32 bytes of hash, 4 of output index at offset 32 and 8 of time at offset
    // 36. A plain struct would normally align the time to offset 40 and grow to 48 bytes, so don't
    // replace the copies with one.
    uint8_t l_data[44];
    memcpy(l_data, l_hash.raw, 32);
    memcpy(l_data + 32, &l_idx, 4);
    memcpy(l_data + 36, &l_time, 8);
    a_out.add(a_add ? ZYR_LEDGER_TOKEN_TSD_UTXO_BLOCKED_ADD : ZYR_LEDGER_TOKEN_TSD_UTXO_BLOCKED_REMOVE, l_data,
              sizeof l_data);
    log_it(ZYR_LOG_INFO, a_add ? "Added UTXO blocking: %s:%u%s" : "Added UTXO unblocking: %s:%u%s",
           l_fields[0].c_str(), l_idx, l_fields.size() > 2 ? " (delayed)" : "");
    return 0;
}

// Appends the certificate's public key in its full serialized size. When no key can be made it
// adds nothing and says nothing, so callers detect this from the unchanged list size.
void s_add_pkey_section(const zyr_cert_t *a_cert, sections &a_out, zyr_hash_fast_t *a_hash_out)
{
    zyr_pkey_t *l_pkey = zyr_cert_to_pkey(a_cert);
    if (!l_pkey)
        return;
    a_out.add(ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_PKEYS_ADD, l_pkey, zyr_pkey_get_size(l_pkey));
    if (a_hash_out)
        zyr_pkey_get_hash(l_pkey, a_hash_out);
    free(l_pkey);
}

// Makes "pvt.owner" and "owner" compare equal. The result is a view into the argument and lives no
// longer than that text.
std::string_view s_without_pvt(std::string_view a_name)
{
    return a_name.substr(0, 4) == "pvt." ? a_name.substr(4) : a_name;
}

// Byte-wise ordering that lets std::set hold hashes. The order itself has no meaning; it must
// merely be consistent, so that equal hashes count as one.
struct hash_less {
    bool operator()(const zyr_hash_fast_t &a, const zyr_hash_fast_t &b) const { return memcmp(a.raw, b.raw, 32) < 0; }
};

// Owner keys named by certificate, without the keys of the signing certificates.
void s_pub_certs(const char *a_text, const char *a_signing_certs, sections &a_out)
{
    // A key is left out when its hash belongs to a signer, when its certificate name matches a
    // signer's, or when this list already added it. Signers' keys arrive with their signatures, so
    // a section for them would name the same key twice. Certificates that can't be used are logged
    // and skipped; the function reports no failure.
    log_it(ZYR_LOG_INFO, "Processing -pub_certs: %s", a_text);
    std::set<zyr_hash_fast_t, hash_less> l_signing, l_added;
    std::vector<std::string> l_signing_names;
    zyr_cert_t **l_certs = nullptr;
    size_t l_count = 0;
    if (a_signing_certs)
        zyr_cert_parse_str_list(a_signing_certs, &l_certs, &l_count);
    // Hash and name are collected separately: a signer whose hash can't be read is still
    // recognised later by its name.
    for (size_t i = 0; l_certs && i < l_count; i++) {
        zyr_hash_fast_t l_hash;
        if (l_certs[i] && !zyr_cert_get_pkey_hash(l_certs[i], &l_hash))
            l_signing.insert(l_hash);
        if (l_certs[i])
            l_signing_names.emplace_back(l_certs[i]->name);
    }
    // Releases the array alone; the certificates it pointed to are not freed here. The names were
    // copied into strings above, so they stay usable.
    free(l_certs);
    log_it(ZYR_LOG_DEBUG, "Collected %zu public key hash(es) from signing certificates to avoid duplicates",
           l_signing.size());
    size_t l_skipped = 0;
    // Taken by value because the name is trimmed in place.
    for (std::string l_name : s_split(a_text, ',')) {
        size_t l_b = l_name.find_first_not_of(" \t"), l_e = l_name.find_last_not_of(" \t");
        if (l_b == std::string::npos)
            continue;
        // Cuts blanks and tabs at both ends and keeps inner ones: for " a b " the first kept
        // position is 1 and the last 3, giving 3 - 1 + 1 = 3 characters, "a b".
        l_name = l_name.substr(l_b, l_e - l_b + 1);
        zyr_cert_t *l_cert = zyr_cert_find_by_name(l_name.c_str());
        if (!l_cert || !l_cert->enc_key) {
            log_it(ZYR_LOG_WARNING, "Certificate '%s' not found or has no key", l_name.c_str());
            continue;
        }
        zyr_hash_fast_t l_hash;
        if (zyr_cert_get_pkey_hash(l_cert, &l_hash)) {
            log_it(ZYR_LOG_WARNING, "Failed to extract public key from cert '%s'", l_name.c_str());
            continue;
        }
        const std::string l_text = zyr_node::hash_hex(l_hash);
        if (l_signing.count(l_hash)) {
            log_it(ZYR_LOG_WARNING,
                   "Skipping duplicate public key from cert '%s': %s (already present from signing certificate "
                   "-certs, will be added via signature)",
                   l_name.c_str(), l_text.c_str());
            l_skipped++;
            continue;
        }
        const std::string *l_same_name = nullptr;
        // Compares names without the "pvt." prefix, so a signer "pvt.owner" also covers "owner" in
        // this list. The matching name is kept for the log line.
        for (const std::string &l_signer : l_signing_names)
            if (s_without_pvt(l_signer) == s_without_pvt(l_name))
                l_same_name = &l_signer;
        if (l_same_name) {
            log_it(ZYR_LOG_WARNING,
                   "Skipping duplicate public key from cert '%s': %s (certificate name matches signing certificate "
                   "'%s' - same key)",
                   l_name.c_str(), l_text.c_str(), l_same_name->c_str());
            l_skipped++;
            continue;
        }
        if (l_added.count(l_hash)) {
            log_it(ZYR_LOG_WARNING, "Skipping duplicate public key from cert '%s': %s (already added from -pub_certs list)",
                   l_name.c_str(), l_text.c_str());
            l_skipped++;
            continue;
        }
        // The key helper has no return value; an unchanged size after the call means that no key
        // section was made.
        size_t l_before = a_out.list.size();
        s_add_pkey_section(l_cert, a_out, nullptr);
        if (a_out.list.size() == l_before) {
            log_it(ZYR_LOG_WARNING, "Failed to extract public key from cert '%s'", l_name.c_str());
            continue;
        }
        // Recorded after the section exists, so a failed attempt doesn't make a later entry with
        // the same key look like a duplicate.
        l_added.insert(l_hash);
        log_it(ZYR_LOG_INFO, "Added public key from cert '%s': %s", l_name.c_str(), l_text.c_str());
    }
    log_it(ZYR_LOG_INFO, "Added %zu public keys from certificates (skipped %zu duplicates)", l_added.size(), l_skipped);
}

// Returns 0 or the negative code of the first failing option. Sections appended before a failure
// stay in a_out, and the caller drops the whole list. Option texts and header_flags may already be
// set in the record at that point.
int s_parse(int argc, char **argv, json_object *a_reply, zyr_chain_node_cli_token_opts_t *a_opts, bool a_update,
            sections &a_out)
{
    const bool l_trace = s_trace();
    if (l_trace)
        log_it(ZYR_LOG_DEBUG, "s_parse_additional_token_decl_arg: a_update_token=%d, subtype=%d", a_update,
               a_opts->subtype);
    a_opts->flags = s_opt(argc, argv, "-flags");
    a_opts->delegated_token_from = s_opt(argc, argv, "-delegated_token_from");
    a_opts->total_signs_valid = s_opt(argc, argv, "-total_signs_valid");
    a_opts->total_supply_change = s_opt(argc, argv, "-total_supply_change");
    a_opts->datum_type_allowed = s_opt(argc, argv, "-datum_type_allowed");
    a_opts->datum_type_blocked = s_opt(argc, argv, "-datum_type_blocked");
    a_opts->tx_receiver_allowed = s_opt(argc, argv, "-tx_receiver_allowed");
    a_opts->tx_receiver_blocked = s_opt(argc, argv, "-tx_receiver_blocked");
    a_opts->tx_sender_allowed = s_opt(argc, argv, "-tx_sender_allowed");
    a_opts->tx_sender_blocked = s_opt(argc, argv, "-tx_sender_blocked");
    // Comes after the option texts are stored, so the record has them for a simple token too,
    // while no section is made and header_flags keeps its earlier value.
    if (a_opts->subtype == ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_SIMPLE) {
        if (l_trace)
            log_it(ZYR_LOG_DEBUG, "SIMPLE subtype, skipping flag processing");
        return 0;
    }
    int l_rc = 0;
    if (!a_update) {
        uint16_t l_regular = 0;
        uint32_t l_utxo = 0;
        bool l_any_regular = false, l_any_utxo = false;
        if (a_opts->flags &&
            (l_rc = s_read_flags(a_reply, a_opts->flags, &l_regular, &l_utxo, &l_any_regular, &l_any_utxo)))
            return l_rc;
        // The regular flags of a declaration go to its header.
        a_opts->header_flags = l_regular;
        // A declaration carries its UTXO flags in a section, and only if at least one was named.
        if (l_any_utxo)
            a_out.add_value<uint32_t>(ZYR_LEDGER_TOKEN_TSD_UTXO_FLAGS, l_utxo);
    } else {
        // An update has no header flags to fill: both regular and UTXO flags become sections,
        // those to set before those to unset.
        const char *l_set = s_opt(argc, argv, "-flag_set"), *l_unset = s_opt(argc, argv, "-flag_unset");
        if (l_trace)
            log_it(ZYR_LOG_DEBUG, "Found flags: -flag_set='%s', -flag_unset='%s'", l_set ? l_set : "NULL",
                   l_unset ? l_unset : "NULL");
        if (l_set) {
            uint16_t l_regular = 0;
            uint32_t l_utxo = 0;
            bool l_any_regular = false, l_any_utxo = false;
            if ((l_rc = s_read_flags(a_reply, l_set, &l_regular, &l_utxo, &l_any_regular, &l_any_utxo)))
                return l_rc;
            if (l_any_regular)
                a_out.add_value<uint16_t>(ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_SET_FLAGS, l_regular);
            if (l_any_utxo)
                a_out.add_value<uint32_t>(ZYR_LEDGER_TOKEN_TSD_UTXO_FLAGS, l_utxo);
        }
        if (l_unset && (l_rc = s_flags_unset(a_reply, l_unset, a_opts, a_out)))
            return l_rc;
    }
    if (a_opts->total_signs_valid)
        a_out.add_value<uint16_t>(ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_SIGNS_VALID,
                                  (uint16_t)strtoul(a_opts->total_signs_valid, nullptr, 10));
    if (a_opts->datum_type_allowed)
        a_out.add_text(ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DATUM_TYPE_ALLOWED_ADD, a_opts->datum_type_allowed);
    if (a_opts->datum_type_blocked)
        a_out.add_text(ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DATUM_TYPE_BLOCKED_ADD, a_opts->datum_type_blocked);
    s_wallet_addresses(a_opts->tx_receiver_allowed, a_out, ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_RECEIVER_ALLOWED_ADD);
    s_wallet_addresses(a_opts->tx_receiver_blocked, a_out, ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_RECEIVER_BLOCKED_ADD);
    s_wallet_addresses(a_opts->tx_sender_allowed, a_out, ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_SENDER_ALLOWED_ADD);
    s_wallet_addresses(a_opts->tx_sender_blocked, a_out, ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_SENDER_BLOCKED_ADD);
    if (const char *l_text = s_opt(argc, argv, "-utxo_blocked_add"); l_text && (l_rc = s_utxo_entry(a_reply, l_text, true, a_out)))
        return l_rc;
    if (const char *l_text = s_opt(argc, argv, "-utxo_blocked_remove");
        l_text && (l_rc = s_utxo_entry(a_reply, l_text, false, a_out)))
        return l_rc;
    // An option without a value, so its presence is tested instead of its text. The section has an
    // empty payload; its type is the whole message.
    if (zyr_cli_server_cmd_check_option(argv, 0, argc, "-utxo_blocked_clear") >= 0) {
        a_out.add(ZYR_LEDGER_TOKEN_TSD_UTXO_BLOCKED_CLEAR, nullptr, 0);
        log_it(ZYR_LOG_INFO, "Added UTXO blocklist clear command");
    }
    // The words here are key hashes, not certificate names. A word that doesn't parse as a hash is
    // passed over without a message.
    if (const char *l_text = s_opt(argc, argv, "-remove_certs"))
        for (const std::string &l_part : s_split(l_text, ',')) {
            zyr_hash_fast_t l_hash;
            if (!zyr_chain_hash_fast_from_str(l_part.c_str(), &l_hash))
                a_out.add(ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_PKEYS_REMOVE, l_hash.raw, 32);
        }
    // Unlike -pub_certs, this list is not compared with the signers or checked for repeats. A
    // certificate without a usable key is logged and the rest still go in.
    if (const char *l_text = s_opt(argc, argv, "-add_certs")) {
        zyr_cert_t **l_certs = nullptr;
        size_t l_count = 0;
        zyr_cert_parse_str_list(l_text, &l_certs, &l_count);
        for (size_t i = 0; l_certs && i < l_count; i++) {
            size_t l_before = a_out.list.size();
            if (l_certs[i])
                s_add_pkey_section(l_certs[i], a_out, nullptr);
            if (a_out.list.size() == l_before)
                log_it(ZYR_LOG_ERROR, "Can't get pkey for cert: %s", l_certs[i] ? l_certs[i]->name : "");
        }
        free(l_certs);
    }
    if (const char *l_text = s_opt(argc, argv, "-description"))
        a_out.add_text(ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DESCRIPTION, l_text);
    if (const char *l_text = a_opts->total_supply_change) {
        uint256_t l_value = uint256_0;
        // "INF" leaves the value at zero, so zero in the section stands for an unlimited supply.
        // That is why a number that converts to zero is refused below: it would otherwise read as
        // infinity.
        if (strcmp(l_text, "INF")) {
            // A point without a plus sign selects the decimal reader, as in "10.5". Text such as
            // "5.0e+3" or "5000" goes to the other one.
            l_value = strchr(l_text, '.') && !strchr(l_text, '+') ? zyr_uint256_scan_decimal(l_text)
                                                                   : zyr_uint256_scan_uninteger(l_text);
            if (!l_value.hi && !l_value.lo) {
                zyr_json_rpc_error_add(a_reply, c_err_param,
                                       "Unable to convert value '%s' to uint256_t, use INF, number, or "
                                       "integer.0e+degree to represent infinity",
                                       l_text);
                return -2;
            }
        }
        a_out.add(ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TOTAL_SUPPLY, &l_value, sizeof l_value);
    }
    // Applies to declarations and comes last, so these key sections close the buffer. The signer
    // names must already be in certs_str; if it is null, no key is held back as a signer's.
    if (!a_update)
        if (const char *l_text = s_opt(argc, argv, "-pub_certs"))
            s_pub_certs(l_text, a_opts->certs_str, a_out);
    return 0;
}

} // namespace

int zyr_chain_node_cli_token_opts_parse(int argc, char **argv, json_object *reply,
                                        zyr_chain_node_cli_token_opts_t *opts, bool update)
{
    if (!opts || !argv) {
        zyr_log_sanity();
        return -1;
    }
    // Frees the buffer of an earlier parse, so one record can be used again. It also means the
    // record must have been zero-filled at first, or a stray pointer would be freed.
    zyr_chain_node_cli_token_opts_clear(opts);
    // Vectors and strings used while parsing can throw; catching here keeps the exception from
    // crossing into C callers.
    try {
        sections l_out;
        if (int l_rc = s_parse(argc, argv, reply, opts, update, l_out))
            return l_rc;
        // No section is a normal result: the pointer stays null and the size 0, and no empty
        // allocation is made.
        if (l_out.list.empty())
            return 0;
        // The sum must follow the layout that zyr_tsd_write produces, one header plus the payload
        // per section. A u16 section and a u32 section need two headers and 6 bytes.
        size_t l_total = 0;
        for (const section &s : l_out.list)
            l_total += ZYR_TSD_HEADER_SIZE + s.data.size();
        auto *l_buf = (uint8_t *)malloc(l_total);
        if (!l_buf) {
            log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
            return -1;
        }
        // The writer returns the position after the section it wrote, which is where the next one
        // starts.
        uint8_t *p = l_buf;
        for (const section &s : l_out.list)
            p = zyr_tsd_write(p, s.type, s.data.data(), s.data.size());
        // Ownership passes to the record here, after the buffer is completely filled;
        // zyr_chain_node_cli_token_opts_clear releases it.
        opts->tsd = l_buf;
        opts->tsd_total_size = l_total;
        return 0;
    } catch (const std::bad_alloc &) {
        log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        return -1;
    }
}

void zyr_chain_node_cli_token_opts_clear(zyr_chain_node_cli_token_opts_t *opts)
{
    if (!opts)
        return;
    // Resetting the pointer and size afterwards makes a second clear harmless. The option texts
    // are borrowed and stay as they are.
    free(opts->tsd);
    opts->tsd = nullptr;
    opts->tsd_total_size = 0;
}
