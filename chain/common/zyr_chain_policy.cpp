// Per-network policy state: last activated number, configured deactivations, and the
// tables of activations and deactivations applied since.
#include "chain/common/zyr_chain_policy.h"

#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <map>
#include <set>
#include <vector>

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "chain/common/zyr_chain.h"

// Tracks, per network id, which policy numbers are activated or deactivated and the highest number
// that has taken effect. A network must be added first, which seeds its state from the
// configuration; applying a record then moves numbers between two tables, and the getters read the
// result. Purging empties the tables but keeps the configured state, while removal drops the
// network entirely. All calls share one unlocked map, so callers must serialise them.
#define LOG_TAG "zyr_chain_policy"

namespace {

struct net_policies {
    uint32_t last_num_policy = 0;
    // Consulted only when a start time is asked for; it neither blocks an activation nor lowers
    // last_num_policy.
    std::vector<uint32_t> config_deactivate;
    std::map<uint32_t, const zyr_chain_policy_t *> activate;
    std::set<uint32_t> deactivate;
};

std::map<uint64_t, net_policies> &s_nets()
{
    static std::map<uint64_t, net_policies> m;
    return m;
}

net_policies *s_find(uint64_t net_id)
{
    auto it = s_nets().find(net_id);
    return it == s_nets().end() ? nullptr : &it->second;
}

// Policy is whole: its declared data lies in the record (callers pass whole records).
const zyr_chain_policy_activate_t *s_activate_data(const zyr_chain_policy_t *p)
{
    return p->data_size >= sizeof(zyr_chain_policy_activate_t) ? (const zyr_chain_policy_activate_t *)p->data
                                                                 : nullptr;
}

} // namespace

extern "C" {

int zyr_chain_policy_net_add(uint64_t net_id, zyr_config_t *config)
{
    if (!net_id) {
        zyr_log_sanity();
        return -1;
    }
    // This test must precede the operator[] below, which would silently create or return an entry.
    if (s_find(net_id)) {
        log_it(ZYR_LOG_ERROR, "Net with id %llX already added", (unsigned long long)net_id);
        return -2;
    }
    net_policies *np;
    try {
        np = &s_nets()[net_id];
    } catch (...) {
        zyr_log_alloc_error();
        return -3;
    }
    // Numbers covered only by this seed have no entry in activate, so no start time is found for
    // them until a record is applied.
    np->last_num_policy = (uint32_t)_zyr_config_get_item_uint(config, "policy", "activate", 0);
    uint16_t count = 0;
    char **items = zyr_config_get_array_str(config, "policy", "deactivate", &count);
    try {
        for (uint16_t i = 0; items && i < count; i++)
            np->config_deactivate.push_back((uint32_t)strtoul(items[i], nullptr, 10));
    } catch (...) {
        zyr_log_alloc_error();
        np->config_deactivate.clear();
        return -4;
    }
    return 0;
}

int zyr_chain_policy_apply(zyr_chain_policy_t *policy, uint64_t net_id)
{
    if (!policy || !policy->data_size) {
        zyr_log_sanity();
        return -1;
    }
    net_policies *np = s_find(net_id);
    if (!np) {
        log_it(ZYR_LOG_ERROR, "Can't find net %llX in policy list", (unsigned long long)net_id);
        return -3;
    }
    try {
        if (policy->flags & ZYR_CHAIN_POLICY_FLAG_ACTIVATE) {
            const zyr_chain_policy_activate_t *a = s_activate_data(policy);
            if (!a) {
                zyr_log_sanity();
                return -1;
            }
            // The number is copied out because the record is packed and the map takes its key by
            // reference.
            const uint32_t l_num = a->num;
            if (np->activate.count(l_num)) {
                log_it(ZYR_LOG_ERROR, "CN-%u already added to net %llX", a->num, (unsigned long long)net_id);
                return -4;
            }
            np->activate[l_num] = policy;
            // A number sits in at most one of the two tables, so a deactivated number can be
            // activated again.
            np->deactivate.erase(l_num);
            // With neither start set the policy takes effect at once; otherwise reaching either
            // one is enough. The decision is made here, at apply time, and a start equal to the
            // current second does not yet count as passed.
            bool active = !a->ts_start && !a->block_start;
            if (a->ts_start && a->ts_start < (uint64_t)zyr_clock_wall_s())
                active = true;
            if (!active && a->block_start) {
                zyr_chain_t *chain = zyr_chain_find_by_id(net_id, a->chain_id);
                if (!chain)
                    log_it(ZYR_LOG_ERROR, "Chain is null in policy item with upped "
                                          "ZYR_CHAIN_POLICY_FLAG_ACTIVATE_BY_BLOCK_NUM flag");
                else if (chain->atom_num_last >= a->block_start)
                    active = true;
            }
            // The number only rises: with 5 stored, activating 3 leaves 5 and activating 7 gives
            // 7.
            if (active && a->num > np->last_num_policy)
                np->last_num_policy = a->num;
            return 0;
        }
        // Deactivation: the count must agree with the data that carries the numbers.
        if (policy->data_size < sizeof(uint32_t)) {
            zyr_log_sanity();
            return -1;
        }
        const auto *d = (const zyr_chain_policy_deactivate_t *)policy->data;
        // The product is taken in 64 bits so a large count cannot wrap. A count of 3 needs 12
        // bytes after the count field, so data_size must be at least 16.
        if ((uint64_t)d->count * sizeof(uint32_t) > policy->data_size - sizeof(uint32_t)) {
            zyr_log_sanity();
            return -1;
        }
        for (uint32_t i = 0; i < d->count; i++) {
            uint32_t num;
            // Copied bytewise because the packed record gives no alignment guarantee.
            memcpy(&num, (const uint8_t *)d->nums + i * sizeof(uint32_t), sizeof(num));
            if (np->deactivate.count(num)) {
                log_it(ZYR_LOG_ERROR, "CN-%u already added to deactivate list in net %llX", num,
                       (unsigned long long)net_id);
                // A repeated number is skipped and the rest still apply; the result stays 0.
                continue;
            }
            np->deactivate.insert(num);
            np->activate.erase(num);
        }
    } catch (...) {
        zyr_log_alloc_error();
        return -5;
    }
    return 0;
}

bool zyr_chain_policy_get_ts_start(uint64_t net_id, uint32_t num, uint64_t *out_ts)
{
    net_policies *np = out_ts ? s_find(net_id) : nullptr;
    if (!np)
        return false;
    for (uint32_t n : np->config_deactivate)
        if (n == num)
            return false;
    if (np->deactivate.count(num))
        return false;
    // An entry means the activation was recorded, not that its start has been reached. Its data
    // was size-checked when applied, so the pointer read below is not null.
    auto it = np->activate.find(num);
    if (it == np->activate.end())
        return false;
    *out_ts = s_activate_data(it->second)->ts_start;
    return true;
}

uint32_t zyr_chain_policy_get_last_num(uint64_t net_id)
{
    net_policies *np = s_find(net_id);
    return np ? np->last_num_policy : 0;
}

void zyr_chain_policy_net_purge(uint64_t net_id)
{
    if (!net_id) {
        zyr_log_sanity();
        return;
    }
    net_policies *np = s_find(net_id);
    if (!np) {
        log_it(ZYR_LOG_ERROR, "Can't find net %llX in policy list", (unsigned long long)net_id);
        return;
    }
    // The records themselves are not freed, as the table only borrows them. last_num_policy and
    // config_deactivate survive the purge.
    np->activate.clear();
    np->deactivate.clear();
}

void zyr_chain_policy_net_remove(uint64_t net_id)
{
    zyr_chain_policy_net_purge(net_id);
    s_nets().erase(net_id);
}

} // extern "C"
