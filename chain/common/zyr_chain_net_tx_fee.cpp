/*
 * A network's fee (value and collecting address), windows over counted lists with their
 * paging record, and comma-separated hash lists.
 *
 * Fees are kept beside the network registry, keyed by network id, under their own lock: the
 * registered network records are borrowed and read-only here.
 */
#include "chain/common/zyr_chain_net_tx.h"

#include "chain/common/zyr_chain_net_view.h"
#include "sdk/core/zyr_log.h"

#include <json-c/json.h>

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_set>

// Keeps one fee record per network id in a process-wide map, computes list windows with their
// paging record, and parses hash lists. The fee functions first check that the network exists,
// then take the lock for the map access and copy values in or out, so no reference to a record
// escapes. The window and hash-list functions share no state with them.
#define LOG_TAG "zyr_chain_net_tx"

namespace {

struct net_fee {
    uint256_t value;
    zyr_chain_addr_t addr;
};

// Guards the map returned by s_fees; hold it for as long as an iterator or reference into the map
// is in use.
std::mutex s_fee_lock;
std::map<uint64_t, net_fee> &s_fees()
{
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static std::map<uint64_t, net_fee> fees;
    return fees;
}

bool s_net_exists(uint64_t net_id)
{
    if (zyr_chain_net_view_by_id(net_id))
        return true;
    log_it(ZYR_LOG_WARNING, "Can't find net with id 0x%016" PRIx64, net_id);
    return false;
}

// Longer pieces are refused before parsing; "0x" and 64 digits take 66 characters and fit.
constexpr size_t c_hash_piece_max = 67;

}  // namespace

extern "C" {

bool zyr_chain_net_tx_get_fee(uint64_t net_id, uint256_t *out_value, zyr_chain_addr_t *out_addr)
{
    if (!s_net_exists(net_id))
        return false;
    std::lock_guard<std::mutex> guard(s_fee_lock);
    auto it = s_fees().find(net_id);
    // Setting a zero fee leaves a record in the map, so a zero value has to be treated like a
    // missing one.
    if (it == s_fees().end() || (!it->second.value.hi && !it->second.value.lo))
        return false;
    if (out_value)
        *out_value = it->second.value;
    if (out_addr)
        *out_addr = it->second.addr;
    return true;
}

bool zyr_chain_net_tx_set_fee(uint64_t net_id, uint256_t value, const zyr_chain_addr_t *addr)
{
    if (!s_net_exists(net_id))
        return false;
    // The address starts zeroed and the whole record is replaced below, so a null addr also clears
    // an address set earlier.
    net_fee fee = {value, {}};
    if (addr)
        fee.addr = *addr;
    std::lock_guard<std::mutex> guard(s_fee_lock);
    s_fees()[net_id] = fee;
    return true;
}

void zyr_chain_set_offset_limit_json(json_object *json_array, size_t *in_out_start, size_t *out_end, size_t limit,
                                     size_t offset, size_t total, bool from_end)
{
    size_t start_local = 0, end_local = 0;
    // Null pointers fall back to locals, so the paging record is still built for a caller that
    // does not want the bounds.
    size_t &start = in_out_start ? *in_out_start : start_local;
    size_t &end = out_end ? *out_end : end_local;
    // With total 100, offset 10 and limit 20, counting from the end gives [70, 90); counting
    // forward gives [10, 30).
    end = total;
    json_object *record = json_object_new_object();
    if (offset) {
        if (from_end && offset < total)
            end = total - offset;
        else
            start = offset;
        json_object_object_add(record, "offset", json_object_new_uint64(offset));
    }
    if (limit) {
        if (from_end && limit < end)
            start = end - limit;
        else
            end = start + limit;
        json_object_object_add(record, "limit", json_object_new_uint64(limit));
    } else {
        json_object_object_add(record, "limit", json_object_new_string("unlimit"));
    }
    // The array takes over the record; without an array to hold it, the record is released here.
    if (json_array && json_object_is_type(json_array, json_type_array))
        json_object_array_add(json_array, record);
    else
        json_object_put(record);
}

size_t zyr_chain_hash_fast_from_str_array(const char *text, zyr_hash_fast_t **out_hashes)
{
    if (out_hashes)
        *out_hashes = nullptr;
    if (!text || !out_hashes || !*text)
        return 0;
    size_t count = 1;
    // Pieces number one more than commas, so "a,b,c" needs three slots.
    for (const char *p = text; *p; ++p)
        count += *p == ',';
    auto *hashes = (zyr_hash_fast_t *)calloc(count, sizeof(zyr_hash_fast_t));
    if (!hashes) {
        zyr_log_alloc_error();
        return 0;
    }
    // Duplicates are found by the hash bytes, so "0x..." and Base58 of one hash collide too.
    std::unordered_set<std::string> seen;
    const char *start = text;
    for (size_t i = 0; i < count; i++) {
        const char *stop = strchr(start, ',');
        size_t len = stop ? (size_t)(stop - start) : strlen(start);
        std::string piece(start, len < c_hash_piece_max ? len : c_hash_piece_max);
        // Evaluation stops at the first failure, so a hash enters the set only after it has
        // parsed. One bad piece discards the whole array, and *out_hashes is still null from the
        // start.
        if (len > c_hash_piece_max || zyr_chain_hash_fast_from_str(piece.c_str(), &hashes[i]) ||
            !seen.insert(std::string((const char *)hashes[i].raw, sizeof(hashes[i].raw))).second) {
            log_it(ZYR_LOG_ERROR, "Invalid or repeated hash at position %zu", i);
            free(hashes);
            return 0;
        }
        // After the last piece start rests on the terminator, never beyond it.
        start = stop ? stop + 1 : start + len;
    }
    *out_hashes = hashes;
    return count;
}

}  // extern "C"
