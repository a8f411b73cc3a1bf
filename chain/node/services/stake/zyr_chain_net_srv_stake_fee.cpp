/*
 * Validator fee statistics over the network's fee orders.
 */
#include "chain/node/services/stake/zyr_chain_net_srv_stake.h"

#include "chain/node/services/order/zyr_chain_net_srv_order.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/net/global_db/zyr_global_db.h"

#include <json-c/json.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <new>
#include <string>
#include <vector>

// Reduces the fee orders in a network's service group to four figures: lowest, highest, average
// and median price. Each stored record is checked, filtered by service and signature, and folded
// into a map that keeps one price per signing key; the sorted prices then yield the figures. The
// minimum also depends on a validator count read through a callback that another module installs,
// the one piece of state kept here. The JSON function formats the same four values.
#define LOG_TAG "zyr_chain_net_srv_stake_pos_delegate"

namespace {

// Atomic because it may be installed on one thread while another computes fees.
std::atomic<zyr_chain_net_srv_stake_min_validators_t> s_min_validators{nullptr};

struct signer_t {
    uint256_t price;
    uint64_t ts_created;
};

bool s_less(const uint256_t &a, const uint256_t &b)
{
    return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
}

bool s_equal(const uint256_t &a, const uint256_t &b)
{
    return a.hi == b.hi && a.lo == b.lo;
}

// a / d for a count d > 0, bit by bit (the remainder stays below d, so it never overflows).
uint256_t s_div(uint256_t a, uint64_t d)
{
    uint256_t q = uint256_0;
    uint128_t r = 0;
    for (int i = 255; i >= 0; i--) {
        uint128_t bit = i >= 128 ? (a.hi >> (i - 128)) & 1 : (a.lo >> i) & 1;
        r = (r << 1) | bit;
        if (r >= d) {
            r -= d;
            if (i >= 128)
                q.hi |= (uint128_t)1 << (i - 128);
            else
                q.lo |= (uint128_t)1 << i;
        }
    }
    return q;
}

} // namespace

void zyr_chain_net_srv_stake_set_min_validators_source(zyr_chain_net_srv_stake_min_validators_t source)
{
    s_min_validators = source;
}

bool zyr_chain_net_srv_stake_get_fee_validators(zyr_chain_net_t *net, uint256_t *max_fee, uint256_t *average_fee,
                                                uint256_t *min_fee, uint256_t *median_fee)
{
    if (!net) {
        zyr_log_sanity();
        return false;
    }
    char *l_group = zyr_chain_net_srv_order_get_gdb_group(net);
    if (!l_group) {
        zyr_log_alloc_error();
        return false;
    }
    size_t l_count = 0;
    // An empty group gives a count of 0, so the loop is skipped and all figures stay zero with a
    // true result.
    zyr_global_db_obj_t *l_objs = zyr_global_db_get_all_sync(l_group, &l_count);
    free(l_group);
    std::map<std::string, signer_t> l_signers;
    for (size_t i = 0; i < l_count; i++) {
        const zyr_chain_net_srv_order_t *l_order =
            zyr_chain_net_srv_order_check(l_objs[i].key, l_objs[i].value, l_objs[i].value_len);
        if (!l_order) {
            log_it(ZYR_LOG_WARNING, "Unreadable order %s", l_objs[i].key ? l_objs[i].key : "");
            continue;
        }
        if (l_order->srv_uid.uint64 != ZYR_CHAIN_NET_SRV_STAKE_FEE_UID)
            continue;
        // The signature follows directly after the extension bytes. The order check has already
        // matched the sizes, and a type of 0 marks an unsigned record, which has no signer to
        // count.
        const auto *l_sign = (const zyr_sign_t *)(l_order->ext_n_sign + l_order->ext_size);
        zyr_hash_fast_t l_pkey_hash;
        if (!l_sign->header.type || !zyr_sign_get_pkey_hash(l_sign, &l_pkey_hash))
            continue;
        try {
            // The raw hash is stored with its explicit length, since it may contain zero bytes. On
            // equal creation times the order seen first stays.
            auto [it, fresh] = l_signers.try_emplace(std::string((const char *)l_pkey_hash.raw, sizeof(l_pkey_hash.raw)),
                                                     signer_t{l_order->price, l_order->ts_created});
            if (!fresh && l_order->ts_created > it->second.ts_created)
                it->second = {l_order->price, l_order->ts_created};
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error();
        }
    }
    // Prices and times were copied into the map, so the records can go now.
    zyr_global_db_objs_delete(l_objs, l_count);
    uint256_t l_min = uint256_0, l_max = uint256_0, l_average = uint256_0, l_median = uint256_0;
    if (!l_signers.empty()) {
        std::vector<uint256_t> l_prices;
        try {
            l_prices.reserve(l_signers.size());
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error();
            return false;
        }
        uint256_t l_sum = uint256_0;
        for (auto &[key, s] : l_signers) {
            l_prices.push_back(s.price);
            (void)zyr_uint256_add_checked(l_sum, s.price, &l_sum);
        }
        // The minimum, maximum and median below all rely on ascending order.
        std::stable_sort(l_prices.begin(), l_prices.end(), s_less);
        const size_t n = l_prices.size();
        zyr_chain_net_srv_stake_min_validators_t l_source = s_min_validators.load();
        const uint16_t m = l_source ? l_source(net->id) : 0;
        l_min = l_prices.front();
        // Looks for the first run of m equal prices. With m = 2 and prices 3, 5, 5, 9 the run
        // reaches 2 at the second 5, so the minimum is 5. With m = 0, or when no run is long
        // enough, the lowest price stays.
        for (size_t i = 0, run = 0; m && i < n; i++) {
            run = i && s_equal(l_prices[i], l_prices[i - 1]) ? run + 1 : 1;
            if (run >= m) {
                l_min = l_prices[i];
                break;
            }
        }
        l_max = l_prices.back();
        if (l_sum.hi || l_sum.lo)
            l_average = s_div(l_sum, n);
        // For an even count this is the upper of the two middle prices: 2 and 8 give 8.
        l_median = l_prices[n / 2];
    }
    // Outputs are written after the last failure exit, so a false result leaves them untouched.
    if (max_fee)
        *max_fee = l_max;
    if (average_fee)
        *average_fee = l_average;
    if (min_fee)
        *min_fee = l_min;
    if (median_fee)
        *median_fee = l_median;
    return true;
}

json_object *zyr_chain_net_srv_stake_get_fee_validators_json(zyr_chain_net_t *net)
{
    if (!net)
        return nullptr;
    uint256_t l_min = uint256_0, l_max = uint256_0, l_average = uint256_0, l_median = uint256_0;
    // A failed computation is reported as zeros, so the caller cannot tell it from a network
    // without fee orders.
    if (!zyr_chain_net_srv_stake_get_fee_validators(net, &l_max, &l_average, &l_min, &l_median))
        l_min = l_max = l_average = l_median = uint256_0;
    json_object *l_json = json_object_new_object();
    if (!l_json)
        return nullptr;
    for (auto [name, value] : {std::pair{"min", l_min}, std::pair{"max", l_max}, std::pair{"average", l_average},
                               std::pair{"median", l_median}}) {
        const char *l_coins = nullptr;
        const char *l_balance = zyr_uint256_to_char(value, &l_coins);
        json_object *l_entry = json_object_new_object();
        // json-c copies the text, so the converter's buffers need not outlive this iteration.
        json_object_object_add(l_entry, "balance", json_object_new_string(l_balance ? l_balance : "0"));
        json_object_object_add(l_entry, "coin", json_object_new_string(l_coins ? l_coins : "0.0"));
        // The parent takes ownership of the entry; releasing the returned object frees the whole
        // tree.
        json_object_object_add(l_json, name, l_entry);
    }
    json_object_object_add(l_json, "token", json_object_new_string(net->native_ticker ? net->native_ticker : ""));
    return l_json;
}
