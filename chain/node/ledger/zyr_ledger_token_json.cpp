/*
 * The JSON description of a token record that node commands show: names, supplies, signers,
 * permission lists and the UTXO blocklist with its recent history. Version 1 keeps the older
 * human-worded keys, every other version the snake-case keys. The caller holds the ledger's
 * tokens lock for reading; the blocklist and history locks are taken here.
 */
#include "chain/node/ledger/zyr_ledger_token_pvt.h"

#include "sdk/core/zyr_math_convert.h"

#include <json-c/json.h>

#include <mutex>

using namespace zyr_ledger_detail;

namespace {

// Builds a json-c tree for one token record and returns its root.
// zyr_ledger_pvt_token_item_to_json fills the top level in a fixed order and calls the small
// helpers before it for names, hashes, amounts, address lists and blocklist entries. A child
// object belongs to the parent it is added to, so the caller releases the root alone. The
// blocklist, history and emissions locks are held in shared mode, just around the reads they
// protect.
const char *s_key_kind_name(uint16_t a_kind)
{
    switch (a_kind) {
    case ZYR_PKEY_TYPE_NULL: return "ZYR_PKEY_TYPE_NULL";
    case ZYR_PKEY_TYPE_SIGN_BLISS: return "ZYR_PKEY_TYPE_SIGN_BLISS";
    case ZYR_PKEY_TYPE_SIGN_TESLA: return "ZYR_PKEY_TYPE_SIGN_TESLA";
    case ZYR_PKEY_TYPE_SIGN_DILITHIUM: return "ZYR_PKEY_TYPE_SIGN_DILITHIUM";
    case ZYR_PKEY_TYPE_SIGN_PICNIC: return "ZYR_PKEY_TYPE_SIGN_PICNIC";
    case ZYR_PKEY_TYPE_SIGN_FALCON: return "ZYR_PKEY_TYPE_SIGN_FALCON";
    case ZYR_PKEY_TYPE_SIGN_SPHINCSPLUS: return "ZYR_PKEY_TYPE_SIGN_SPHINCSPLUS";
    case ZYR_PKEY_TYPE_SIGN_ECDSA: return "ZYR_PKEY_TYPE_SIGN_ECDSA";
    case ZYR_PKEY_TYPE_SIGN_SHIPOVNIK: return "ZYR_PKEY_TYPE_SIGN_SHIPOVNIK";
    case ZYR_PKEY_TYPE_MULTI_CHAINED: return "ZYR_PKEY_TYPE_MULTI_CHAINED";
    case ZYR_PKEY_TYPE_MULTI: return "ZYR_PKEY_TYPE_MULTI";
    default: return "UNDEFINED";
    }
}

const char *s_action_name(int a_action)
{
    switch (a_action) {
    case ZYR_LEDGER_UTXO_ACTION_ADD: return "ADD";
    case ZYR_LEDGER_UTXO_ACTION_REMOVE: return "REMOVE";
    case ZYR_LEDGER_UTXO_ACTION_CLEAR: return "CLEAR";
    default: return "UNKNOWN";
    }
}

json_object *s_hash(const zyr_hash_fast_t &a_hash)
{
    // The text lives in a temporary until the end of the statement; json_object_new_string copies
    // it, so no pointer to it survives.
    return json_object_new_string(hash_text(a_hash).c_str());
}

// Amounts go out as strings because json-c's integers end at 64 bits, and a supply of 2^64 or more
// would not fit into one.
json_object *s_u256(uint256_t a_value)
{
    return json_object_new_string(zyr_uint256_to_char(a_value, nullptr));
}

void s_add_list(json_object *a_obj, const char *a_key, const addr_list_t &a_list)
{
    // An empty list leaves its key out altogether, so a reader has to take a missing key as an
    // empty list.
    if (a_list.empty())
        return;
    json_object *l_arr = json_object_new_array();
    for (const zyr_ledger_token_addr_entry_t &e : a_list)
        json_object_array_add(l_arr, json_object_new_string(zyr_chain_addr_to_str_static_(&e.addr).s));
    json_object_object_add(a_obj, a_key, l_arr);
}

json_object *s_block_entry(zyr_ledger_utxo_block_item_t *a_item, size_t a_history_limit)
{
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, "tx_hash", s_hash(a_item->tx_hash));
    json_object_object_add(l_obj, "out_idx", json_object_new_int64(a_item->out_idx));
    json_object_object_add(l_obj, "blocked_time", json_object_new_uint64(a_item->blocked_time));
    json_object_object_add(l_obj, "becomes_effective", json_object_new_uint64(a_item->becomes_effective));
    // A zero time is left out, so the key appears just when an unblocking time is stored.
    if (a_item->becomes_unblocked)
        json_object_object_add(l_obj, "becomes_unblocked", json_object_new_uint64(a_item->becomes_unblocked));
    // The history lock is taken while the caller still holds the blocklist lock; code that needs
    // both must keep this order.
    std::shared_lock l_lock(a_item->history_rwlock);
    const auto &h = a_item->history;
    if (!h.empty()) {
        json_object *l_arr = json_object_new_array();
        size_t l_shown = 0;
        // Runs from the newest record back. With five records and a limit of 2, the fifth and
        // fourth are shown; with limit 0 all five are. history_total_count says 5 either way,
        // which tells a reader that the list was cut.
        for (auto l_it = h.rbegin(); l_it != h.rend() && (!a_history_limit || l_shown < a_history_limit);
             ++l_it, ++l_shown) {
            json_object *l_entry = json_object_new_object();
            json_object_object_add(l_entry, "action", json_object_new_string(s_action_name(l_it->action)));
            json_object_object_add(l_entry, "bc_time", json_object_new_uint64(l_it->bc_time));
            json_object_object_add(l_entry, "token_update_hash", s_hash(l_it->token_update_hash));
            json_object_array_add(l_arr, l_entry);
        }
        json_object_object_add(l_obj, "history_recent", l_arr);
        json_object_object_add(l_obj, "history_total_count", json_object_new_int64((int64_t)h.size()));
    }
    return l_obj;
}

} // namespace

struct json_object *zyr_ledger_pvt_token_item_to_json(zyr_ledger_token_item_t *token, int version,
                                                      size_t history_limit)
{
    // The version changes key names alone; values and their order are the same for both, so a new
    // field needs one line with both names.
    const bool v1 = version == 1;
    json_object *l_obj = json_object_new_object();
    json_object_object_add(l_obj, v1 ? "-->Token name" : "token_name", json_object_new_string(token->ticker));
    json_object_object_add(l_obj, v1 ? "type" : "subtype",
                           json_object_new_string(zyr_chain_datum_token_subtype_to_str(token->subtype)));
    // For SIMPLE and PUBLIC tokens both keys are absent. For the other subtypes the description
    // key is there even when none is set, with a fixed sentence as its value.
    if (token->subtype != ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_SIMPLE && token->subtype != ZYR_CHAIN_DATUM_TOKEN_SUBTYPE_PUBLIC) {
        zyr_chain_datum_token_flags_dump_to_json(l_obj, "flags", token->flags);
        json_object_object_add(
            l_obj, "description",
            json_object_new_string(token->description ? token->description : "The token description is not set"));
    }
    json_object_object_add(l_obj, v1 ? "Supply current" : "supply_current", s_u256(token->current_supply));
    json_object_object_add(l_obj, v1 ? "Supply total" : "supply_total", s_u256(token->total_supply));
    json_object_object_add(l_obj, v1 ? "Decimals" : "decimals", json_object_new_string("18"));
    json_object_object_add(l_obj, v1 ? "Auth signs valid" : "auth_sig_valid",
                           json_object_new_int64((int64_t)token->auth_signs_valid));
    json_object_object_add(l_obj, v1 ? "Auth signs total" : "auth_sig_total",
                           json_object_new_int64((int64_t)token->auth_signs_total));
    json_object *l_keys = json_object_new_array();
    // The same index reads auth_pkey_hashes, so this relies on both vectors having equal length.
    for (size_t i = 0; i < token->auth_pkeys.size(); i++) {
        const zyr_pkey_t *k = token->auth_pkeys[i];
        json_object *l_key = json_object_new_object();
        json_object_object_add(l_key, "line", json_object_new_int64((int64_t)i));
        json_object_object_add(l_key, v1 ? "hash" : "pkey_hash", s_hash(token->auth_pkey_hashes[i]));
        json_object_object_add(l_key, "pkey_type", json_object_new_string(s_key_kind_name(k->header.type)));
        json_object_object_add(l_key, v1 ? "bytes" : "pkey_size", json_object_new_int64(k->header.size));
        json_object_array_add(l_keys, l_key);
    }
    json_object_object_add(l_obj, v1 ? "Signatures public keys" : "sig_pkeys", l_keys);
    s_add_list(l_obj, "tx_recv_allow", token->tx_recv_allow);
    s_add_list(l_obj, "tx_recv_block", token->tx_recv_block);
    s_add_list(l_obj, "tx_send_allow", token->tx_send_allow);
    s_add_list(l_obj, "tx_send_block", token->tx_send_block);
    {
        // The count and the entries are read under one lock, so the number shown matches the list.
        // The block releases it before the emissions lock is taken.
        std::shared_lock l_lock(token->utxo_blocklist_rwlock);
        json_object_object_add(l_obj, "utxo_blocklist_count", json_object_new_int64((int64_t)token->utxo_blocklist_count));
        if (token->utxo_blocklist_count) {
            json_object *l_arr = json_object_new_array();
            // The vector is walked instead of the hash map, whose order is unspecified, so entries
            // come out oldest first.
            for (zyr_ledger_utxo_block_item_t *l_item : token->blocklist_order)
                json_object_array_add(l_arr, s_block_entry(l_item, history_limit));
            json_object_object_add(l_obj, "utxo_blocklist", l_arr);
        }
    }
    // Declared outside the block so that the number outlives the lock, which covers just the
    // size() call.
    size_t l_emissions;
    {
        std::shared_lock l_lock(token->emissions_rwlock);
        l_emissions = token->emissions.size();
    }
    json_object_object_add(l_obj, v1 ? "Total emissions" : "total_emissions", json_object_new_int64((int64_t)l_emissions));
    return l_obj;
}
