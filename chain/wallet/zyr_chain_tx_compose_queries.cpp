/*
 * Composition queries: the facts a composition needs from a node (unspent outputs, the
 * network fee, balances, earlier transactions, the staking minimum) read from the node's
 * reply shapes, and the selection of outputs that cover an amount. Every query reports its
 * failures into the context's reply and returns a neutral value; the composition decides
 * whether to stop.
 */
#include "chain/wallet/zyr_chain_tx_compose.h"
#include "chain/common/zyr_chain_net_tx_json_read.h"

#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"

#include <json-c/json.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// A query here sends its words through zyr_chain_tx_compose_rpc_request, walks the reply with the
// null-tolerant helpers s_member and s_first, and copies out what it needs. The query that
// received a reply owns it and must release it with json_object_put on each way out, and
// everything read from it, strings included, is borrowed and dies with it. Functions that take a
// ready json_object instead, such as the balance, output selection, vote and token lookups, only
// read it and leave its release to the caller.
#define LOG_TAG "zyr_chain_tx_compose"

using namespace zyr_tx_json;

namespace {

// Yields nullptr for a null object, a value that is not an object, a missing key or a JSON null,
// so lookups can be chained without checks in between. The member is borrowed:
// json_object_object_get_ex takes no new reference, so it must not be released and lives only as
// long as its parent.
json_object *s_member(json_object *o, const char *key)
{
    json_object *v = nullptr;
    return o && json_object_is_type(o, json_type_object) && json_object_object_get_ex(o, key, &v) ? v : nullptr;
}

// Gives a borrowed first element, or nullptr for null, a non-array or an empty array. Since it
// accepts its own nullptr, s_first(s_first(x)) reaches the first element of a nested array:
// [[{A},{B}],[{C}]] gives {A}, while [] and [[]] both give nullptr.
json_object *s_first(json_object *a)
{
    return a && json_object_is_type(a, json_type_array) && json_object_array_length(a) ? json_object_array_get_idx(a, 0)
                                                                                       : nullptr;
}

// Shared by the two output queries so that both ask the node the same question. The caller owns
// the reply and must check it for nullptr.
json_object *s_outs_request(zyr_chain_tx_compose_config_t *config, const zyr_chain_addr_t *addr, const char *ticker)
{
    // The address text is held in a local so that the pointer placed in words stays valid
    // throughout the request.
    zyr_chain_addr_str_t a = zyr_chain_addr_to_str_static_(addr);
    const char *words[] = {"outputs", "-addr", a.s, "-token", ticker, "-net", config->net_name, "-mempool_check"};
    // The last argument is the number of entries in words and has to change with the array, which
    // here holds eight.
    return zyr_chain_tx_compose_rpc_request(config, "wallet", words, 8);
}

// Puts one text both in the log and in the context's reply, then hands the code back so a caller
// can report and record it in one expression. The message travels as an argument to "%s", so a
// percent sign inside it is not read as a format. Code that needs different wording for log and
// reply makes the two calls itself.
int s_error(zyr_chain_tx_compose_config_t *config, int code, const char *message)
{
    log_it(ZYR_LOG_ERROR, "%s", message);
    zyr_chain_tx_compose_error_add(config->response_handler, code, "%s", message);
    return code;
}

} // namespace

// The fee, output values and staking minimum go through this one parser. Its callers here check
// the result for zero: the fee query takes zero as no fee, output selection skips the entry, and
// the staking query reports an unrecognized number.
uint256_t zyr_chain_tx_compose_amount_from_str(const char *a_text)
{
    return amount_from_str(a_text);
}

// Returns the "outs" array of the first object in the nested reply, as a reference the caller must
// release with json_object_put. Any failure gives nullptr, and once the arguments have passed the
// check, it is also reported in the reply.
json_object *zyr_get_remote_tx_outs(const char *ticker, const zyr_chain_addr_t *addr,
                                    zyr_chain_tx_compose_config_t *config)
{
    if (!ticker || !addr || !config) {
        zyr_log_sanity();
        return nullptr;
    }
    json_object *result = s_outs_request(config, addr, ticker);
    if (!result) {
        log_it(ZYR_LOG_ERROR, "failed to get response from RPC request");
        zyr_chain_tx_compose_error_add(config->response_handler, -1, "Failed to get response from RPC request");
        return nullptr;
    }
    // An empty array gets its own message here, before the general shape check below would report
    // it as not being an array.
    if (json_object_is_type(result, json_type_array) && !json_object_array_length(result)) {
        s_error(config, -1, "Response is empty");
        json_object_put(result);
        return nullptr;
    }
    json_object *outs = s_member(s_first(s_first(result)), "outs");
    if (!outs || !json_object_is_type(outs, json_type_array)) {
        log_it(ZYR_LOG_ERROR, "response is not an array");
        zyr_chain_tx_compose_error_add(config->response_handler, -1, "Response is not an array");
        json_object_put(result);
        return nullptr;
    }
    // The order matters: outs is only borrowed from result, so it needs its own reference before
    // result is released, or the returned array would be freed along with its parent.
    json_object_get(outs);
    json_object_put(result);
    return outs;
}

// Makes the same request as zyr_get_remote_tx_outs but gives each malformed level its own code,
// from -14 for no reply to -19 for a missing or wrongly typed "outs". On success the caller owns a
// reference to *outs; on failure neither *outs nor *count is written.
bool zyr_chain_tx_compose_get_outs_and_count(const zyr_chain_addr_t *addr, const char *ticker, json_object **outs,
                                             size_t *count, zyr_chain_tx_compose_config_t *config)
{
    if (!addr || !ticker || !outs || !count || !config) {
        zyr_log_sanity();
        return false;
    }
    json_object *result = s_outs_request(config, addr, ticker);
    if (!result) {
        s_error(config, -14, "failed to get outs");
        return false;
    }
    int code = 0;
    json_object *found = nullptr;
    // The tests run from the outermost level inwards, so the first one that fails names the level
    // that is wrong. The last test also stores the array in found, which is therefore set and
    // usable only when code stays 0.
    if (!json_object_is_type(result, json_type_array))
        code = s_error(config, -15, "outs is not an array");
    else if (!json_object_array_length(result))
        code = s_error(config, -16, "outs is empty");
    else if (!json_object_is_type(s_first(result), json_type_array))
        code = s_error(config, -17, "first array is not an array");
    else if (!s_first(s_first(result)))
        code = s_error(config, -18, "first item is NULL");
    else if (!(found = s_member(s_first(s_first(result)), "outs")) || !json_object_is_type(found, json_type_array))
        code = s_error(config, -19, "outs is not an array");
    if (code) {
        json_object_put(result);
        return false;
    }
    *outs = json_object_get(found);
    *count = json_object_array_length(found);
    // Releasing the reply is harmless to *outs, which took its own reference just above.
    json_object_put(result);
    return true;
}

// Returns 1 with *fee and *fee_addr set, 0 when the network asks no fee, and -1 on failure. On 1
// the caller owns *fee_addr and must free it. On 0 the outputs are not written, so a caller must
// look at the return value before using them.
int zyr_chain_tx_compose_get_net_fee(uint256_t *fee, zyr_chain_addr_t **fee_addr, zyr_chain_tx_compose_config_t *config)
{
    if (!fee || !fee_addr || !config || !config->net_name) {
        zyr_log_sanity();
        return -1;
    }
    const char *words[] = {"get", "fee", "-net", config->net_name};
    json_object *result = zyr_chain_tx_compose_rpc_request(config, "net", words, 4);
    if (!result) {
        s_error(config, -5, "failed to get fee");
        return -1;
    }
    // Failure is the starting value, so a branch below that only reports an error leaves -1 in
    // place; the no-fee branches and the success branch set rc themselves.
    int rc = -1;
    json_object *first = s_first(result), *fees = nullptr, *network = nullptr, *balance = nullptr, *addr = nullptr;
    uint256_t value = uint256_0;
    zyr_chain_addr_t parsed;
    // One chain of tests in which each step relies on the previous one having found its member.
    // The balance is judged before the address, so a zero fee is accepted even when the reply
    // carries no address.
    if (!first || !json_object_is_type(first, json_type_object))
        s_error(config, -6, "failed to get first result");
    else if (!(fees = s_member(first, "fees")) || !json_object_is_type(fees, json_type_object))
        s_error(config, -7, "failed to get fees");
    else if (!(network = s_member(fees, "network")) || !json_object_is_type(network, json_type_object)) {
        // A reply with "fees" but no "network" object counts as a network without a fee: it is
        // logged, but no error goes into the reply.
        log_it(ZYR_LOG_ERROR, "failed to get network");
        rc = 0;
    } else if (!(balance = s_member(network, "balance")))
        s_error(config, -8, "failed to get balance");
    else if (!json_object_is_type(balance, json_type_string))
        s_error(config, -9, "failed to get balance string");
    else if (is_zero(value = zyr_chain_tx_compose_amount_from_str(json_object_get_string(balance)))) {
        log_it(ZYR_LOG_INFO, "%s network feee is zero", config->net_name);
        rc = 0;
    } else if (!(addr = s_member(network, "addr")))
        s_error(config, -11, "failed to get addr");
    else if (!json_object_is_type(addr, json_type_string))
        s_error(config, -12, "failed to get addr string");
    else if (zyr_chain_addr_from_str_ex(&parsed, json_object_get_string(addr), ZYR_CHAIN_ADDR_PARSE_REFUSE_BLANK))
        s_error(config, -13, "failed to get addr");
    else if (!(*fee_addr = (zyr_chain_addr_t *)malloc(sizeof(zyr_chain_addr_t)))) {
        log_it(ZYR_LOG_CRITICAL, "%s", c_error_memory_alloc);
        s_error(config, -13, "failed to get addr");
    } else {
        **fee_addr = parsed;
        *fee = value;
        rc = 1;
    }
    // From here on the strings behind balance and addr are gone; value and parsed are copies and
    // stay usable.
    json_object_put(result);
    // The fee the node asks now against the one the user approved: a change stops the
    // composition, whichever way the fee went, so the user sees the new one first.
    if (rc >= 0 && config->approved_net_fee) {
        const uint256_t approved = amount_from_str(config->approved_net_fee);
        // A result of 0 is compared as a fee of zero. With "0.05" approved and no fee asked by the
        // node, 0.05 differs from 0 and the composition is stopped, just as it would be for a
        // raised fee.
        const uint256_t asked = rc == 1 ? value : uint256_0;
        if (approved.hi != asked.hi || approved.lo != asked.lo) {
            // Only a result of 1 has filled the outputs. The address is freed and both are reset,
            // so the caller gets -1 with nothing to release.
            if (rc == 1) {
                free(*fee_addr);
                *fee_addr = nullptr;
                *fee = uint256_0;
            }
            const char *coins = nullptr;
            (void)zyr_uint256_to_char(asked, &coins);
            // The new fee is written into the message for the user; "?" stands in when no text
            // came back for the amount, because building a std::string from a null pointer is
            // undefined.
            const std::string message = std::string("The network fee changed to ") + (coins ? coins : "?") + " " +
                                        (config->native_ticker ? config->native_ticker : "");
            s_error(config, -30, message.c_str());
            return -1;
        }
    }
    return rc;
}

// Searches arrays of objects with a "tokens" array for the given ticker. The result is the amount
// of a single entry, not a sum over entries, and zero stands both for a ticker that was not found
// and for an unusable answer.
uint256_t zyr_chain_tx_compose_balance_from_json(json_object *answer, const char *ticker)
{
    uint256_t balance = uint256_0;
    if (!answer || !ticker || !json_object_is_type(answer, json_type_array))
        return balance;
    for (size_t i = 0; i < json_object_array_length(answer); i++) {
        json_object *a = json_object_array_get_idx(answer, i);
        if (!json_object_is_type(a, json_type_array))
            continue;
        for (size_t j = 0; j < json_object_array_length(a); j++) {
            json_object *tokens = s_member(json_object_array_get_idx(a, j), "tokens");
            if (!tokens || !json_object_is_type(tokens, json_type_array))
                continue;
            for (size_t k = 0; k < json_object_array_length(tokens); k++) {
                json_object *entry = json_object_array_get_idx(tokens, k);
                const char *t = text(s_member(entry, "token"), "ticker");
                const char *mivanto = text(entry, "mivanto");
                if (t && mivanto && !strcmp(t, ticker)) {
                    balance = zyr_uint256_scan_uninteger(mivanto);
                    // Leaves only the innermost loop. The search goes on in the remaining objects,
                    // so when several of them list the ticker, the last one read supplies the
                    // balance.
                    break;
                }
            }
        }
    }
    return balance;
}

// Walks the outputs in reply order and takes them until they cover needed. For needed 100 and
// values 60, 50 and 70 it stops after two with a total of 110; with take_all it takes all three,
// for 180. The caller owns the list and its malloc'd records. On nullptr nothing is left to free
// and *total is untouched.
zyr_list_t *zyr_chain_tx_compose_select_outs(json_object *outs, size_t count, uint256_t needed, uint256_t *total,
                                             bool take_all)
{
    if (!outs || !count || !json_object_is_type(outs, json_type_array)) {
        zyr_log_sanity();
        return nullptr;
    }
    size_t len = json_object_array_length(outs);
    // Keeps the index inside the array when the caller's count is larger: a count of 5 for three
    // outputs becomes 3.
    if (count > len)
        count = len;
    // Records gather in a vector and become a list at the end by prepending from the back,
    // so the selection stays linear in the number of outputs.
    std::vector<zyr_chain_tx_spendable_out_t *> picked;
    uint256_t sum = uint256_0;
    // Frees the records gathered so far, and must run before each failing return that follows the
    // first allocation, because the vector holds plain pointers and does not free them itself.
    auto drop = [&picked]() {
        for (auto *r : picked)
            free(r);
    };
    for (size_t i = 0; i < count; i++) {
        json_object *o = json_object_array_get_idx(outs, i);
        const char *value_text = text(o, "value_mivanto"), *hash_text = text(o, "prev_hash");
        json_object *idx = s_member(o, "out_prev_idx");
        // An entry lacking a value, hash or index is skipped rather than failing the selection; so
        // is one with a zero value or an unreadable hash. The others may still cover the amount.
        if (!value_text || !hash_text || !idx)
            continue;
        uint256_t value = zyr_chain_tx_compose_amount_from_str(value_text);
        zyr_hash_fast_t hash;
        if (is_zero(value) || zyr_chain_hash_fast_from_str(hash_text, &hash))
            continue;
        auto *rec = (zyr_chain_tx_spendable_out_t *)malloc(sizeof(zyr_chain_tx_spendable_out_t));
        if (!rec) {
            log_it(ZYR_LOG_ERROR, "failed to append item to list");
            drop();
            return nullptr;
        }
        // Stored before it is filled in, so that drop() also frees this record if the sum below
        // overflows.
        picked.push_back(rec);
        rec->tx_hash_fast = hash;
        rec->num_idx_out = (uint32_t)json_object_get_int64(idx);
        rec->value = value;
        // No real set of outputs adds up beyond 2^256 - 1: a reply that does is refused, not
        // taken for a total it does not have.
        if (!add(sum, value, &sum)) {
            log_it(ZYR_LOG_ERROR, "the outputs' values add up beyond 2^256 - 1");
            drop();
            return nullptr;
        }
        // The test comes after the output has been added, so a needed of zero still picks one
        // usable output.
        if (!take_all && compare(sum, needed) >= 0)
            break;
    }
    // The sum is checked with take_all too, so taking every output does not excuse a shortfall.
    // The empty test matters when needed is zero: a sum of zero would pass the comparison with
    // nothing picked.
    if (picked.empty() || compare(sum, needed) < 0) {
        log_it(ZYR_LOG_ERROR, "failed to get list of used outs");
        drop();
        return nullptr;
    }
    zyr_list_t *list = nullptr;
    // Counts down without letting the unsigned index go below zero inside the body: three records
    // give 2, 1, 0. Prepending in that order leaves the first picked output at the head of the
    // list.
    for (size_t i = picked.size(); i-- > 0;) {
        zyr_list_t *grown = zyr_list_prepend(list, picked[i]);
        if (!grown) {
            log_it(ZYR_LOG_ERROR, "failed to append item to list");
            // The records are still held in picked, so the list's nodes are released here and the
            // records by drop().
            zyr_list_free(list);
            drop();
            return nullptr;
        }
        list = grown;
    }
    if (total)
        *total = sum;
    return list;
}

// Returns the minimum amount for a delegation as the node states it. Zero means failure, and
// unless config was null the reason is in the context's reply.
uint256_t zyr_chain_tx_compose_get_delegating_min_value(zyr_chain_tx_compose_config_t *config)
{
    if (!config) {
        zyr_log_sanity();
        return uint256_0;
    }
    const char *words[] = {"list", "keys", "-net", config->net_name};
    json_object *result = zyr_chain_tx_compose_rpc_request(config, "srv_stake", words, 4);
    uint256_t value = uint256_0;
    if (!result) {
        log_it(ZYR_LOG_ERROR, "failed to get response from remote node");
        zyr_chain_tx_compose_error_add(config->response_handler, -1, "Failed to get response from remote node\n");
        return value;
    }
    json_object *first = s_first(result), *summary = nullptr, *member = nullptr;
    if (!first) {
        log_it(ZYR_LOG_ERROR, "invalid response format");
        // The summary is taken from the end of the inner array: with four elements it is the one
        // at index 3, whatever the earlier ones hold.
        zyr_chain_tx_compose_error_add(config->response_handler, -2, "Invalid response format\n");
    } else if (!json_object_is_type(first, json_type_array) || !json_object_array_length(first) ||
               !(summary = json_object_array_get_idx(first, json_object_array_length(first) - 1))) {
        log_it(ZYR_LOG_ERROR, "summary object not found in response");
        zyr_chain_tx_compose_error_add(config->response_handler, -3, "Summary object not found in response\n");
    } else if (!(member = s_member(summary, "key_delegating_min_value"))) {
        log_it(ZYR_LOG_ERROR, "key delegating min value not found in summary");
        zyr_chain_tx_compose_error_add(config->response_handler, -4, "Key delegating min value not found in summary\n");
    } else if (!json_object_is_type(member, json_type_string)) {
        log_it(ZYR_LOG_ERROR, "invalid key_delegating_min_value format");
        zyr_chain_tx_compose_error_add(config->response_handler, -5, "Invalid key_delegating_min_value format\n");
    } else if (is_zero(value = zyr_chain_tx_compose_amount_from_str(json_object_get_string(member)))) {
        log_it(ZYR_LOG_ERROR, "unrecognized number in key_delegating_min_value");
        zyr_chain_tx_compose_error_add(config->response_handler, -6,
                                       "Unrecognized number in key_delegating_min_value\n");
    }
    json_object_put(result);
    return value;
}

// Follows a chain of transactions: finds the conditional output of the given subtype, asks which
// transaction spent it, and repeats from there until no spender can be read. A failed request or
// unusable reply also ends the walk with the last hash reached, logged but not added to the
// context's reply, so the result alone does not tell a finished chain from an interrupted one. A
// null argument or an all-zero hash gives a zero hash.
zyr_hash_fast_t zyr_ledger_get_final_chain_tx_hash_compose(uint8_t subtype, const zyr_hash_fast_t *tx_hash,
                                                           zyr_chain_tx_compose_config_t *config)
{
    zyr_hash_fast_t zero = {}, current;
    if (!tx_hash || !config || !memcmp(tx_hash, &zero, sizeof(zero))) {
        zyr_log_sanity();
        return zero;
    }
    current = *tx_hash;
    const char *subtype_name = zyr_chain_tx_out_cond_subtype_to_str(subtype);
    for (;;) {
        char hash_text[ZYR_HASH_FAST_STR_SIZE];
        zyr_chain_hash_fast_to_hex_str(&current, hash_text);
        const char *words[] = {"info", "-hash", hash_text, "-net", config->net_name};
        json_object *result = zyr_chain_tx_compose_rpc_request(config, "ledger", words, 5);
        if (!result) {
            log_it(ZYR_LOG_ERROR, "failed to get response from remote node");
            return current;
        }
        // Reading "items" before first is checked works because s_member accepts nullptr.
        json_object *first = s_first(result), *items = s_member(first, "items");
        if (!first) {
            log_it(ZYR_LOG_ERROR, "can't get the first element from the response array");
            json_object_put(result);
            return current;
        }
        if (!items || !json_object_is_type(items, json_type_array) || !json_object_array_length(items)) {
            log_it(ZYR_LOG_ERROR, "no items found in response");
            json_object_put(result);
            return current;
        }
        // Position stays -1 until an output of the wanted subtype turns up; outs_before counts the
        // "out" and "out_old" items passed on the way.
        long position = -1, outs_before = 0;
        for (size_t i = 0; i < json_object_array_length(items); i++) {
            json_object *item = json_object_array_get_idx(items, i);
            const char *type = text(item, "type");
            if (!type)
                continue;
            if (!strcmp(type, "out_cond")) {
                const char *st = text(item, "subtype");
                if (st && !strcmp(st, subtype_name)) {
                    position = outs_before;
                    break;
                }
            } else if (!strcmp(type, "out") || !strcmp(type, "out_old")) {
                outs_before++;
            }
        }
        if (position < 0) {
            log_it(ZYR_LOG_ERROR, "no items found in response");
            json_object_put(result);
            return current;
        }
        json_object *spent = s_member(first, "spent_OUTs");
        const char *next = nullptr;
        for (size_t i = 0; spent && json_object_is_type(spent, json_type_array) && i < json_object_array_length(spent);
             i++) {
            json_object *e = json_object_array_get_idx(spent, i), *n = s_member(e, "OUT - ");
            // The number in the reply is compared with position plus one: an output found after
            // one "out" item has position 1 and is looked up as 2.
            if (n && json_object_get_int64(n) == position + 1) {
                next = text(e, "is_spent_by_tx");
                break;
            }
        }
        zyr_hash_fast_t next_hash;
        // The hash has to be parsed before the reply is released, because next points into it.
        // next_hash holds a value only when ok is true.
        bool ok = next && !zyr_chain_hash_fast_from_str(next, &next_hash);
        json_object_put(result);
        if (!ok)
            return current;
        current = next_hash;
    }
}

// Tells whether a vote was cast with the output idx of tx_hash. The first vote matching both
// settles the answer: without key_hash that is enough, with it the vote's "pkey_hash" must also be
// present and equal. Null or non-array votes count as not spent.
bool zyr_chain_tx_compose_voting_coin_spent(json_object *votes, const zyr_hash_fast_t *tx_hash, int idx,
                                            const zyr_hash_fast_t *key_hash)
{
    if (!votes || !tx_hash || !json_object_is_type(votes, json_type_array))
        return false;
    char hash_text[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(tx_hash, hash_text);
    log_it(ZYR_LOG_DEBUG, "checking %zu votes", json_object_array_length(votes));
    for (size_t i = 0; i < json_object_array_length(votes); i++) {
        json_object *v = json_object_array_get_idx(votes, i), *answer = s_member(v, "answer_idx");
        const char *vh = text(v, "vote_hash");
        // Hashes are compared as text, so the vote's spelling must be exactly what
        // zyr_chain_hash_fast_to_hex_str produces.
        if (!vh || strcmp(vh, hash_text) || !answer || json_object_get_int64(answer) != idx)
            continue;
        log_it(ZYR_LOG_DEBUG, "vote %zu used the coin", i);
        if (!key_hash)
            return true;
        char key_text[ZYR_HASH_FAST_STR_SIZE];
        zyr_chain_hash_fast_to_hex_str(key_hash, key_text);
        const char *pk = text(v, "pkey_hash");
        return pk && !strcmp(pk, key_text);
    }
    return false;
}

// Fetches a transaction as JSON from the ledger or the mempool and rebuilds it as a datum that the
// caller must delete. The pointers out_cond, spent_by, ticker and out_idx are optional; passing
// any of them except ticker makes a conditional output of the given subtype mandatory. What comes
// back through out_cond, spent_by and ticker is allocated for the caller to free.
zyr_chain_datum_tx_t *zyr_chain_tx_compose_get_datum_info(const char *hash_str, zyr_chain_tx_compose_config_t *config,
                                                          uint8_t subtype, void **out_cond, char **spent_by,
                                                          char **ticker, int *out_idx, bool from_ledger)
{
    if (!hash_str || !config) {
        zyr_log_sanity();
        return nullptr;
    }
    json_object *result;
    if (from_ledger) {
        const char *words[] = {"info", "-hash", hash_str, "-net", config->net_name, "-tx_to_json"};
        result = zyr_chain_tx_compose_rpc_request(config, "ledger", words, 6);
    } else {
        const char *words[] = {"dump", "-datum", hash_str, "-net", config->net_name, "-chain", "main", "-tx_to_json"};
        result = zyr_chain_tx_compose_rpc_request(config, "mempool", words, 8);
    }
    if (!result) {
        log_it(ZYR_LOG_ERROR, "failed to get response from remote node");
        zyr_chain_tx_compose_error_add(config->response_handler, -3, "Failed to get response from remote node\n");
        return nullptr;
    }
    json_object *first = s_first(result);
    if (!first) {
        log_it(ZYR_LOG_ERROR, "no items found in response");
        zyr_chain_tx_compose_error_add(config->response_handler, -4, "No items found in response\n");
        json_object_put(result);
        return nullptr;
    }
    zyr_chain_datum_tx_t *tx = nullptr;
    size_t count = 0, ready = 0;
    json_object *errors = json_object_new_array();
    int rc = zyr_chain_tx_datum_from_json(first, nullptr, errors, &tx, &count, &ready);
    json_object_put(errors);
    // A transaction with only some of its items converted is refused as well: count and ready must
    // agree, so 5 items with 4 ready is a failure even when rc is 0.
    if (rc || count != ready) {
        log_it(ZYR_LOG_ERROR, "failed to create transaction from json");
        zyr_chain_tx_compose_error_add(config->response_handler, -14, "Failed to create transaction from json\n");
        zyr_chain_datum_tx_delete(tx);
        json_object_put(result);
        return nullptr;
    }
    if (out_cond || out_idx || spent_by) {
        int idx = 0;
        zyr_chain_tx_out_cond_t *cond = zyr_chain_datum_tx_out_cond_get(tx, subtype, &idx);
        if (!cond) {
            log_it(ZYR_LOG_ERROR, "no transaction output condition found");
            zyr_chain_tx_compose_error_add(config->response_handler, -4, "No transaction output condition found\n");
            zyr_chain_datum_tx_delete(tx);
            json_object_put(result);
            return nullptr;
        }
        // The null set first is the answer for an output with no spender listed. For a condition
        // at index 2, the entry whose "out_idx" is the integer 2 supplies the text, copied because
        // the reply is released before returning.
        if (spent_by) {
            *spent_by = nullptr;
            json_object *spent = s_member(first, "spent_outs");
            for (size_t i = 0; spent && json_object_is_type(spent, json_type_array) &&
                               i < json_object_array_length(spent);
                 i++) {
                json_object *e = json_object_array_get_idx(spent, i), *n = s_member(e, "out_idx");
                if (n && json_object_is_type(n, json_type_int) && json_object_get_int64(n) == idx) {
                    const char *by = text(e, "spent_by_tx");
                    *spent_by = by ? strdup(by) : nullptr;
                    break;
                }
            }
        }
        if (out_cond) {
            // The condition carries tsd_size bytes of data directly behind the structure, so the
            // copy has to cover both; copying the structure alone would cut them off. The copy
            // does not depend on tx, which may be deleted first.
            size_t size = sizeof(zyr_chain_tx_out_cond_t) + cond->tsd_size;
            void *copy = malloc(size);
            if (copy)
                memcpy(copy, cond, size);
            *out_cond = copy;
        }
        if (out_idx)
            *out_idx = idx;
    }
    if (ticker) {
        const char *t = text(first, "token_ticker");
        if (!t) {
            log_it(ZYR_LOG_ERROR, "token ticker not found in response");
            zyr_chain_tx_compose_error_add(config->response_handler, -8, "Token ticker not found in response\n");
            zyr_chain_datum_tx_delete(tx);
            json_object_put(result);
            return nullptr;
        }
        *ticker = strdup(t);
    }
    json_object_put(result);
    return tx;
}

// Returns 1 if an object in one of the reply's inner arrays has this exact "token_name", otherwise
// 0. The comparison is case-sensitive, and a null token or a reply that is not an array also ends
// in 0 with a log line.
int zyr_chain_tx_compose_check_token_in_ledger(json_object *coins_reply, const char *token)
{
    if (token && coins_reply && json_object_is_type(coins_reply, json_type_array)) {
        for (size_t i = 0; i < json_object_array_length(coins_reply); i++) {
            json_object *a = json_object_array_get_idx(coins_reply, i);
            // Elements of the outer array that are not arrays themselves are passed over, so other
            // data beside the token lists does not end the search.
            if (!json_object_is_type(a, json_type_array))
                continue;
            for (size_t j = 0; j < json_object_array_length(a); j++) {
                const char *name = text(json_object_array_get_idx(a, j), "token_name");
                if (name && !strcmp(name, token))
                    return 1;
            }
        }
    }
    log_it(ZYR_LOG_ERROR, "check_token_in_ledger: token %s not found in ledger", token ? token : "(null)");
    return 0;
}
