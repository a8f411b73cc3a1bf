// TESSAL records and validators: the round reset, validator matching, miss counting, the state
// change rule, the weighted draw of a round's validators and the database sync hashes of the
// penalty group.
//
// The draw seeds and reads the process-wide pseudo-random generator; one lock keeps the seeding
// and every draw of one choice together. A choice discards at most c_tessal_draws_max values
// (the skip comes from block metadata on the verifying side).
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_validators.h"

#include <string.h>
#include <time.h>

#include <algorithm>
#include <mutex>

#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/core/zyr_rand.h"
#include "sdk/core/zyr_uuid.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_driver.h"
#include "sdk/net/global_db/zyr_global_db_pkt.h"

// Supplies a session with what a round needs from outside it: who validates, and which state of
// the penalty group the node holds. zyr_chain_tessal_db_calc_sync_hash marks penalised validators
// inactive in the stake registry, and zyr_chain_tessal_get_validators_list later draws from that
// registry, so the order of the two calls affects who can be drawn. The round reset blanks the
// sync hashes and their ready flag, which the calculation sets again. Draws and hashes depend on
// item order, seed and exact bytes, so a change to any of these alters the result for the same
// data.
#define LOG_TAG ZYR_TESSAL_LOG_TAG

namespace {

std::mutex s_draw_lock;

bool s_lt(const uint256_t &a, const uint256_t &b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }
// Subtracts with a borrow between the halves and expects a >= b. For a = {hi 1, lo 0} and b = {hi
// 0, lo 1}, lo wraps to its largest value and hi becomes 1 - 0 - 1 = 0.
uint256_t s_sub(const uint256_t &a, const uint256_t &b)
{
    uint256_t r;
    r.lo = a.lo - b.lo;
    r.hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
    return r;
}

}  // namespace

// ---- records ----

void zyr_chain_tessal_round_clear(zyr_chain_tessal_session_t *s)
{
    zyr_chain_tessal_round_t &r = s->round;
    // These three values must survive the reset, so they are saved before the whole record is
    // overwritten with defaults.
    uint64_t id = r.id, attempt = r.sync_attempt;
    zyr_hash_fast_t last = r.last_block_hash;
    r = zyr_chain_tessal_round_t();
    r.id = id;
    r.sync_attempt = attempt;
    r.last_block_hash = last;
    r.attempt_num = 1;
    static_assert(sizeof(s->db_hash) == sizeof(c_zyr_global_db_driver_hash_blank), "16-byte sync hashes");
    memcpy(s->db_hash, &c_zyr_global_db_driver_hash_blank, sizeof(s->db_hash));
    memcpy(s->db_hash_legacy, &c_zyr_global_db_driver_hash_blank, sizeof(s->db_hash_legacy));
    // The blank hashes are placeholders; this flag marks them as not calculated until
    // zyr_chain_tessal_db_calc_sync_hash has run.
    s->sync_hash_ready = false;
}

// Returns 0 for a match, 1 for a difference and -1 for a null argument. The 1 gives no order, so
// the result cannot serve for sorting. Signature type and network id are not compared.
int zyr_chain_tessal_addr_compare(const zyr_chain_tessal_validator_t *v, const zyr_chain_addr_t *a)
{
    if (!v || !a) {
        log_it(ZYR_LOG_CRITICAL, "Invalid argument");
        return -1;
    }
    return memcmp(&v->signing_addr.hash, &a->hash, sizeof(a->hash)) ? 1 : 0;
}

int zyr_chain_tessal_addr_compare_synced(const zyr_chain_tessal_validator_t *v, const zyr_chain_addr_t *a)
{
    int rc = zyr_chain_tessal_addr_compare(v, a);
    // Grouped as (rc == 0 && v->is_synced) ? 0 : 1, so a matching validator that is not synced
    // gives 1, just like a stranger.
    return rc < 0 ? -1 : rc == 0 && v->is_synced ? 0 : 1;
}

uint16_t zyr_chain_tessal_penalty_miss(zyr_chain_tessal_session_t *s, const zyr_chain_addr_t *a)
{
    zyr_chain_tessal_penalty_item_t &p = s->penalty[zyr_tessal_key(a, sizeof(*a))];
    p.signing_addr = *a;
    // The count stops at the threshold: further misses keep returning that same value, and the
    // counter cannot wrap back to 0.
    if (p.miss_count < c_tessal_kick_threshold)
        p.miss_count++;
    return p.miss_count;
}

// ---- validators ----

std::vector<zyr_chain_net_srv_stake_item_t> zyr_chain_tessal_stake_items(uint64_t net_id, bool only_active)
{
    std::vector<zyr_chain_net_srv_stake_item_t> out;
    zyr_list_t *list = zyr_chain_net_srv_stake_get_validators(net_id, only_active, nullptr);
    try {
        for (zyr_list_t *it = list; it; it = it->next)
            out.push_back(*(const zyr_chain_net_srv_stake_item_t *)it->data);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        // A partial list would shift the odds of the draw, so it is dropped whole. An empty result
        // can therefore mean either no validators or no memory.
        out.clear();
    }
    zyr_list_free_full(list, nullptr);
    return out;
}

// Fills address, node and weight and leaves the rest at its defaults, so a fresh validator carries
// no sync state from the registry. A null item gives a default validator.
zyr_chain_tessal_validator_t zyr_chain_tessal_validator_form(const zyr_chain_net_srv_stake_item_t *item)
{
    zyr_chain_tessal_validator_t v;
    if (!item) {
        zyr_log_sanity();
        return v;
    }
    v.node_addr = item->node_addr.uint64;
    v.signing_addr = item->signing_addr;
    v.weight = item->effective_value;
    return v;
}

zyr_tessal_validators zyr_chain_tessal_get_validators_list(zyr_chain_tessal_t *t, const zyr_hash_fast_t *seed,
                                                           uint64_t skip, const uint16_t *excluded,
                                                           uint16_t excluded_count, std::vector<uint16_t> *out_excluded)
{
    zyr_tessal_validators result;
    if (!t || !seed) {
        zyr_log_sanity();
        return result;
    }
    const zyr_chain_tessal_config_t &c = t->config;
    if (c.poa_mode)
        return c.poa_validators;
    // Inactive items are left out by the registry only when the caller neither passes exclusions
    // nor asks for them. Otherwise the full list is needed, because exclusions are positions in
    // it.
    std::vector<zyr_chain_net_srv_stake_item_t> items =
        zyr_chain_tessal_stake_items(t->chain->net_id, excluded_count == 0 && !out_excluded);
    const size_t total = items.size();
    std::vector<zyr_chain_net_srv_stake_item_t> left;
    if (out_excluded)
        out_excluded->assign(1, 0);  // the count stays 0, as the stake listing leaves it
    // Slot 0 of the excluded array is its count, so next starts at 1. Positions must be in
    // ascending order, as one pass compares each with the next entry only. With five items and
    // excluded = {2, 1, 3}, excluded_count = 2, items 1 and 3 are skipped and 0, 2 and 4 stay.
    // Given such a list, an item's own is_active is not looked at.
    for (size_t pos = 0, next = 1; pos < total; pos++) {
        if (excluded_count) {
            if (next <= excluded_count && excluded && excluded[next] == pos) {
                next++;
                continue;
            }
        } else if (out_excluded && !items[pos].is_active) {
            out_excluded->push_back((uint16_t)pos);
            continue;
        }
        left.push_back(items[pos]);
    }
    const size_t n = left.size();
    if (n < c.min_validators_count) {
        log_it(ZYR_LOG_MSG, "Can't start new round. Totally active validators count %hu is below minimum count %hu",
               (uint16_t)n, c.min_validators_count);
        return result;
    }
    uint256_t sum = uint256_0;
    // Checking the full total here is what lets the draw ignore the overflow result of its running
    // sums, which never exceed this total.
    for (const zyr_chain_net_srv_stake_item_t &v : left)
        if (zyr_uint256_add_checked(sum, v.effective_value, &sum)) {
            log_it(ZYR_LOG_CRITICAL, "Total stake locked value overflow");
            return result;
        }
    // For a minimum of 3 the bound is 5: ten candidates give 5 draws, four give 4. A minimum of 0
    // wraps to the largest 64-bit value, so all candidates are drawn.
    const uint64_t bound = 2 * (uint64_t)c.min_validators_count - 1;  // 0 gives the largest value
    const uint64_t needed = std::min<uint64_t>(n, bound);
    // Dividing the limit avoids an overflow in skip * needed. If the limit were 1000 and needed 5,
    // a skip of 200 would pass and 201 be refused. Testing needed first prevents a division by
    // zero when there are no candidates.
    if (needed && skip > c_tessal_draws_max / needed) {
        log_it(ZYR_LOG_ERROR, "Can't choose validators: sync attempt %llu is too far",
               (unsigned long long)(skip + 1));
        return result;
    }
    uint256_t seed_value;
    memcpy(&seed_value, seed, sizeof(seed_value));
    std::lock_guard l(s_draw_lock);
    zyr_pseudo_random_seed(seed_value);
    // Each earlier attempt used up needed values, so a later one starts after them: with needed 5
    // and skip 2, ten values are discarded and the eleventh makes the first choice.
    for (uint64_t i = 0; i < skip * needed; i++)
        (void)zyr_pseudo_random_get(uint256_0, nullptr);
    for (uint64_t k = 0; k < needed; k++) {
        uint256_t r = zyr_pseudo_random_get(sum, nullptr);
        uint256_t run = uint256_0;
        size_t chosen = left.size();
        for (size_t i = 0; i < left.size(); i++) {
            (void)zyr_uint256_add_checked(run, left[i].effective_value, &run);
            // Picks the item whose share of the total contains r. Weights 10, 30 and 60 with r =
            // 25 give running sums 10 and 40, so the second is chosen. The comparison is strict: r
            // = 10 also falls to the second, and an item of weight 0 can never be picked.
            if (s_lt(r, run)) {
                chosen = i;
                break;
            }
        }
        // Reached when r is not below the full sum, for instance when all remaining weights are 0.
        // The validators already drawn are dropped too, so callers never get a short list.
        if (chosen == left.size()) {
            log_it(ZYR_LOG_ERROR, "Can't choose validator with specified weight!");
            return zyr_tessal_validators();
        }
        result.push_back(zyr_chain_tessal_validator_form(&left[chosen]));
        // The chosen item leaves both the total and the list, so nobody is drawn twice. In the
        // example above the next draw uses a total of 70 over weights 10 and 60. Erasing keeps the
        // order of the rest, on which the following choices depend.
        sum = s_sub(sum, left[chosen].effective_value);
        left.erase(left.begin() + (long)chosen);
    }
    return result;
}

zyr_pkey_t *zyr_chain_tessal_get_pkey(const zyr_sign_t *sign, uint64_t net_id)
{
    if (!sign || !(sign->header.hash_type & ZYR_PKEY_HASHING_FLAG))
        return nullptr;
    zyr_hash_fast_t hash;
    if (!zyr_sign_get_pkey_hash(sign, &hash))
        return nullptr;
    return zyr_chain_net_srv_stake_get_pkey_by_hash(net_id, &hash);
}

// ---- database sync hashes ----

std::vector<uint8_t> zyr_chain_tessal_penalty_payload(uint64_t net_id, uint64_t chain_id, std::vector<std::string> keys)
{
    // Sorting and removing duplicates make the payload independent of the order in which the
    // database returned the keys.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    // The fixed header takes 24 bytes: version at 0, network id at 4, chain id at 12 and key count
    // at 20. Keys "ab" and "c" add 3 and 2 bytes, 29 in all. Even without keys the payload has 24
    // bytes, so an empty one can only mean a failed allocation, which the caller relies on.
    size_t size = 24;
    for (const std::string &k : keys)
        size += k.size() + 1;
    std::vector<uint8_t> payload;
    try {
        payload.resize(size);
    } catch (const std::bad_alloc &) {
        return payload;
    }
    uint32_t version = 1, count = (uint32_t)keys.size();
    memcpy(payload.data(), &version, 4);
    memcpy(payload.data() + 4, &net_id, 8);
    memcpy(payload.data() + 12, &chain_id, 8);
    memcpy(payload.data() + 20, &count, 4);
    size_t off = 24;
    for (const std::string &k : keys) {
        memcpy(payload.data() + off, k.data(), k.size());
        off += k.size() + 1;  // the zero byte after each key is already there
    }
    return payload;
}

void zyr_chain_tessal_db_calc_sync_hash(zyr_chain_tessal_session_t *s)
{
    memcpy(s->db_hash, &c_zyr_global_db_driver_hash_blank, sizeof(s->db_hash));
    memcpy(s->db_hash_legacy, &c_zyr_global_db_driver_hash_blank, sizeof(s->db_hash_legacy));
    zyr_chain_t *chain = s->chain;
    zyr_chain_addr_t all = {};
    all.net_id = chain->net_id;
    (void)zyr_chain_net_srv_stake_mark_validator_active(&all, true);
    const std::string group = zyr_chain_tessal_penalty_group(chain);
    size_t n = 0;
    zyr_global_db_obj_t *objs = zyr_global_db_get_all_sync(group.c_str(), &n);
    bool fallback = false;
    std::vector<std::string> keys;
    try {
        keys.reserve(n);
    } catch (const std::bad_alloc &) {
        log_it(ZYR_LOG_WARNING, "Not enough memory for canonical penalty hash, fallback to legacy hash");
        // Only the key list is given up. The loop below still has to run, as it updates the
        // registry and removes bad records in either mode.
        fallback = true;
    }
    for (size_t i = 0; i < n; i++) {
        const char *key = objs[i].key ? objs[i].key : "";
        zyr_chain_addr_t a;
        // Records whose key is unreadable, belongs to another network or names an unregistered
        // validator are deleted from the group and kept out of the canonical hash.
        if (zyr_chain_addr_from_str_ex(&a, key, 0)) {
            log_it(ZYR_LOG_WARNING, "Unreadable address in tessal global DB group");
            (void)zyr_global_db_del_sync(group.c_str(), key);
            continue;
        }
        if (a.net_id != chain->net_id) {
            log_it(ZYR_LOG_ERROR, "Wrong destination net ID %llxsession net ID %llx", (unsigned long long)a.net_id,
                   (unsigned long long)chain->net_id);
            (void)zyr_global_db_del_sync(group.c_str(), key);
            continue;
        }
        // Does two jobs: it marks the validator inactive, and its nonzero result shows that the
        // registry does not know the address.
        if (zyr_chain_net_srv_stake_mark_validator_active(&a, false)) {
            log_it(ZYR_LOG_ERROR, "Validator with signing address %s not found in network %s", key,
                   chain->net_name ? chain->net_name : "");
            (void)zyr_global_db_del_sync(group.c_str(), key);
            continue;
        }
        if (!fallback) {
            try {
                keys.emplace_back(key);
            } catch (const std::bad_alloc &) {
                fallback = true;
            }
        }
    }
    zyr_global_db_objs_delete(objs, n);
    // Read after the deletions above, so the legacy hash comes from a record that is still there.
    // With no record left it stays blank.
    if (zyr_store_obj_t *last = zyr_global_db_driver_read_last(group.c_str(), false)) {
        zyr_global_db_driver_hash_t h = zyr_global_db_driver_hash_get(last);
        memcpy(s->db_hash_legacy, &h, sizeof(s->db_hash_legacy));
        zyr_store_obj_free(last, 1);
    }
    const size_t counted = keys.size();
    std::vector<uint8_t> payload;
    if (!fallback) {
        payload = zyr_chain_tessal_penalty_payload(chain->net_id, chain->id, keys);
        if (payload.empty()) {
            fallback = true;
            if (s->tessal->config.trace)
                log_it(ZYR_LOG_WARNING, "Can't allocate canonical penalty payload (%zu bytes), fallback to legacy hash",
                       (size_t)24);
        }
    }
    if (fallback) {
        // In this mode both hashes are equal, so the canonical field holds a value even without a
        // payload.
        memcpy(s->db_hash, s->db_hash_legacy, sizeof(s->db_hash));
    } else {
        zyr_hash_fast_t digest;
        zyr_hash_fast(payload.data(), payload.size(), &digest);
        // Folds the 32-byte digest into 16 bytes by XOR of its halves: 0x5a in byte 0 and 0x0f in
        // byte 16 give 0x55.
        for (int i = 0; i < 16; i++)
            s->db_hash[i] = digest.raw[i] ^ digest.raw[i + 16];
    }
    if (zyr_chain_tessal_trace(s)) {
        zyr_guuid_t canonical, legacy;
        memcpy(&canonical, s->db_hash, sizeof(canonical));
        memcpy(&legacy, s->db_hash_legacy, sizeof(legacy));
        log_it(ZYR_LOG_DEBUG, "TESSAL penalty hashes recalculated: canonical=%s legacy=%s mode=%s keys=%zu",
               zyr_guuid_to_hex_str_(canonical).s, zyr_guuid_to_hex_str_(legacy).s,
               fallback ? "legacy-fallback" : "canonical", counted);
    }
    s->sync_hash_ready = true;
}
