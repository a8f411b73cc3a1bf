/*
 * Node mempool processing.
 */
#include "chain/node/net/zyr_chain_node_mempool.h"

#include "chain/common/zyr_chain_datum_token.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "chain/node/ledger/zyr_ledger_token.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/net/zyr_chain_net_verify.h"
#include "chain/node/base/zyr_chain_mempool.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/net/global_db/zyr_global_db.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#define LOG_TAG "zyr_chain_node"

namespace {

bool s_debug_more()
{
    return zyr_config_get_item_bool_default(g_config, "node", "debug_more", false);
}

// The consensus minimum fee of the chain's network (zero without a session).
uint256_t s_consensus_min_fee(const zyr_chain_t *a_chain)
{
    return zyr_chain_tessal_get_fee(a_chain->net_id);
}

int s_cmp(const uint256_t &a, const uint256_t &b)
{
    if (a.hi != b.hi)
        return a.hi < b.hi ? -1 : 1;
    if (a.lo != b.lo)
        return a.lo < b.lo ? -1 : 1;
    return 0;
}

std::string s_coins(uint256_t a_value)
{
    const char *l_coins = nullptr;
    (void)zyr_uint256_to_char(a_value, &l_coins);
    return l_coins ? l_coins : "0.0";
}

bool s_autoproc(const zyr_chain_t *a_chain, uint16_t a_type)
{
    for (uint16_t i = 0; i < a_chain->autoproc_datum_types_count; i++)
        if (a_chain->autoproc_datum_types && a_chain->autoproc_datum_types[i] == a_type)
            return true;
    return false;
}

// The fee rule of "tessal" chains: false when the transaction must wait.
bool s_fee_passes(zyr_chain_t *a_chain, zyr_chain_net_t *a_net, const zyr_chain_datum_t *a_datum, const char *a_key)
{
    const auto *l_tx = (const zyr_chain_datum_tx_t *)a_datum->data;
    uint256_t l_fee = uint256_0;
    if (!zyr_chain_datum_tx_get_fee_value(l_tx, &l_fee) && (l_fee.hi || l_fee.lo)) {
        uint256_t l_min = s_consensus_min_fee(a_chain);
        if (s_cmp(l_fee, l_min) < 0) {
            std::string l_fee_text = s_coins(l_fee);
            log_it(ZYR_LOG_WARNING, "Fee %s is lower than minimum fee %s for tx %s", l_fee_text.c_str(),
                   s_coins(l_min).c_str(), a_key);
            return false;
        }
        return true;
    }
    if (a_net && zyr_ledger_tx_poa_signed(a_net->ledger, l_tx)) {
        log_it(ZYR_LOG_DEBUG, "Process service tx without fee");
        return true;
    }
    log_it(ZYR_LOG_WARNING, "Can't get fee value from tx %s", a_key);
    return false;
}

// Datums that stay because they may become valid later (their previous transaction, an
// emission, signatures or a decree not there yet), per chain, by record key: when this node
// first found each waiting, and its code. Each is logged once, when it starts waiting; a
// transaction waits at most "waiting_ttl" seconds, and at most "waiting_max" transactions wait
// per chain (the longest waiting go first), both in section "mempool". Entries of records no
// longer in the mempool go at the end of each pass, so the table never outgrows the group.
using waiting_clock = std::chrono::steady_clock;
struct waiting_entry {
    waiting_clock::time_point since;
    int code = 0;
    bool tx = false;
    bool dropped = false;  // deleted by a bound: a copy read before the deletion landed is not new
    uint64_t pass = 0;
};
struct chain_waiting {
    std::unordered_map<std::string, waiting_entry> by_key;
    uint64_t pass = 0;
};
constexpr uint64_t c_waiting_ttl_default = 600;
constexpr uint64_t c_waiting_max_default = 1000;

std::mutex &s_waiting_lock()
{
    static std::mutex m;
    return m;
}
std::map<std::pair<uint64_t, uint64_t>, chain_waiting> &s_waiting()
{
    static std::map<std::pair<uint64_t, uint64_t>, chain_waiting> m;
    return m;
}

enum class process_outcome { unchecked, taken, waits, leaves };

process_outcome s_process(zyr_chain_t *chain, zyr_chain_datum_t *datum, const char *hash_text, int *code_out)
{
    if (s_debug_more()) {
        if (datum && datum->header.type_id == ZYR_CHAIN_DATUM_TOKEN_EMISSION)
            log_it(ZYR_LOG_INFO, "Processing EMISSION datum, hash=%s", hash_text ? hash_text : "NULL");
        log_it(ZYR_LOG_DEBUG, "zyr_chain_node_mempool_process: datum type_id=%u, hash=%s",
               datum ? (unsigned)datum->header.type_id : 0u, hash_text ? hash_text : "NULL");
    }
    if (!chain || !datum)
        return process_outcome::unchecked;
    if (!chain->cb.callback_add_datums) {
        log_it(ZYR_LOG_ERROR, "Not found chain callback for datums processing");
        return process_outcome::unchecked;
    }
    zyr_hash_fast_t l_key_hash, l_real_hash;
    if (!hash_text || zyr_chain_hash_fast_from_hex_str(hash_text, &l_key_hash)) {
        log_it(ZYR_LOG_WARNING, "Can't get datum hash from hash string");
        return process_outcome::unchecked;
    }
    if (!zyr_chain_datum_calc_hash(datum, &l_real_hash) || memcmp(&l_key_hash, &l_real_hash, sizeof l_real_hash)) {
        log_it(ZYR_LOG_WARNING, "Datum hash from mempool key and real datum hash are different");
        return process_outcome::unchecked;
    }
    int l_code = zyr_chain_net_verify_datum_for_add(chain, datum, &l_key_hash);
    switch (l_code) {
    case 0:
        (void)chain->cb.callback_add_datums(chain, &datum, 1);
        return process_outcome::taken;
    case 8:
    case 24:
    case 15:
    case -1113:
        if (code_out)
            *code_out = l_code;
        return process_outcome::waits;
    default:
        if (code_out)
            *code_out = l_code;
        return process_outcome::leaves;
    }
}

void s_delete(const char *a_group, const std::string &a_key, int a_code, bool a_log = true)
{
    if (a_log)
        log_it(ZYR_LOG_INFO, " ! Delete datum %s from mempool", a_key.c_str());
    char l_reason[16];
    int l_len = snprintf(l_reason, sizeof l_reason, "%d", a_code);
    (void)zyr_global_db_del_ex(a_group, a_key.c_str(), l_reason, (size_t)l_len + 1, nullptr, nullptr);
}

} // namespace

bool zyr_chain_node_mempool_process(zyr_chain_t *chain, zyr_chain_datum_t *datum, const char *hash_text, int *code_out)
{
    int l_code = 0;
    if (s_process(chain, datum, hash_text, &l_code) != process_outcome::leaves)
        return false;
    if (code_out)
        *code_out = l_code;
    return true;
}

void zyr_chain_node_mempool_process_all(zyr_chain_t *chain, bool force)
{
    if (!chain)
        return;
    zyr_chain_net_t *l_net = zyr_chain_net_by_id(chain->net_id);
    if (!force && (!l_net || !l_net->mempool_autoproc))
        return;
    char *l_group = zyr_chain_mempool_group_new(chain);
    if (!l_group)
        return;
    size_t l_count = 0;
    zyr_global_db_obj_t *l_objs = zyr_global_db_get_all_sync(l_group, &l_count);
    log_it(ZYR_LOG_DEBUG, "zyr_chain_node_mempool_process_all: Found %zu datums in mempool for chain '%s' (group: %s)",
           l_count, chain->name, l_group);
    const bool l_tessal = zyr_chain_get_cs_type(chain) && !strcmp(zyr_chain_get_cs_type(chain), "tessal");
    const uint64_t l_ttl_s = _zyr_config_get_item_uint(g_config, "mempool", "waiting_ttl", c_waiting_ttl_default);
    const uint64_t l_max = _zyr_config_get_item_uint(g_config, "mempool", "waiting_max", c_waiting_max_default);
    const auto l_ttl = std::chrono::seconds(std::min<uint64_t>(l_ttl_s, UINT32_MAX));
    const waiting_clock::time_point l_now = waiting_clock::now();
    size_t l_dropped_old = 0;
    chain_waiting *l_waiting = nullptr;
    uint64_t l_pass = 0;
    try {
        std::lock_guard l_lock(s_waiting_lock());
        l_waiting = &s_waiting()[{chain->net_id, chain->id}];
        l_pass = ++l_waiting->pass;
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        zyr_global_db_objs_delete(l_objs, l_count);
        free(l_group);
        return;
    }
    for (size_t i = 0; i < l_count; i++) {
        zyr_global_db_obj_t &l_obj = l_objs[i];
        if (!l_obj.value || l_obj.value_len <= ZYR_CHAIN_DATUM_HEADER_SIZE)
            continue;
        auto *l_datum = (zyr_chain_datum_t *)l_obj.value;
        if (l_obj.value_len != ZYR_CHAIN_DATUM_HEADER_SIZE + (uint64_t)l_datum->header.data_size)
            continue;
        if (l_datum->header.type_id == ZYR_CHAIN_DATUM_TOKEN && s_debug_more()) {
            const auto *l_token = (const zyr_chain_datum_token_t *)l_datum->data;
            char l_ticker[sizeof l_token->ticker + 1] = "";
            if (l_datum->header.data_size >= sizeof(zyr_chain_datum_token_t))
                memcpy(l_ticker, l_token->ticker, sizeof l_token->ticker);
            log_it(ZYR_LOG_DEBUG, "Checking if token datum '%s' needs processing in chain '%s' (autoproc_count=%u)",
                   l_ticker, chain->name, (unsigned)chain->autoproc_datum_types_count);
        }
        if (!s_autoproc(chain, l_datum->header.type_id))
            continue;
        if (l_datum->header.type_id == ZYR_CHAIN_DATUM_TX && l_tessal && !s_fee_passes(chain, l_net, l_datum, l_obj.key))
            continue;
        int l_dropped_code = 0;
        {
            std::lock_guard l_lock(s_waiting_lock());
            auto it = l_waiting->by_key.find(l_obj.key);
            if (it != l_waiting->by_key.end() && it->second.dropped) {
                it->second.pass = l_pass;
                l_dropped_code = it->second.code;
            }
        }
        if (l_dropped_code) {
            s_delete(l_group, l_obj.key, l_dropped_code, false);
            continue;
        }
        int l_code = 0;
        const process_outcome l_outcome = s_process(chain, l_datum, l_obj.key, &l_code);
        if (l_outcome == process_outcome::leaves) {
            s_delete(l_group, l_obj.key, l_code);
            continue;
        }
        if (l_outcome != process_outcome::waits) {
            log_it(ZYR_LOG_INFO, " ! Datum %s remains in mempool", l_obj.key);
            continue;
        }
        const bool l_tx = l_datum->header.type_id == ZYR_CHAIN_DATUM_TX;
        bool l_fresh = false, l_expired = false;
        try {
            std::lock_guard l_lock(s_waiting_lock());
            auto [it, inserted] = l_waiting->by_key.try_emplace(l_obj.key);
            waiting_entry &e = it->second;
            if (inserted)
                e.since = l_now;
            l_fresh = inserted;
            e.code = l_code;
            e.tx = l_tx;
            e.pass = l_pass;
            l_expired = l_tx && l_now - e.since >= l_ttl;
            e.dropped = l_expired;
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error();  // it is looked at again on the next pass
        }
        if (l_expired) {
            l_dropped_old++;
            s_delete(l_group, l_obj.key, l_code);
        } else if (l_fresh) {
            log_it(ZYR_LOG_INFO, " ! Datum %s remains in mempool", l_obj.key);
        }
    }
    zyr_global_db_objs_delete(l_objs, l_count);
    // Entries of records gone from the mempool (taken, deleted, or removed by others) go; past
    // the count bound the transactions waiting longest are deleted.
    std::vector<std::pair<waiting_clock::time_point, std::pair<std::string, int>>> l_over;
    {
        std::lock_guard l_lock(s_waiting_lock());
        size_t l_txs = 0;
        for (auto it = l_waiting->by_key.begin(); it != l_waiting->by_key.end();) {
            if (it->second.pass < l_pass) {  // a later pass running beside this one keeps its own
                it = l_waiting->by_key.erase(it);
                continue;
            }
            l_txs += it->second.tx && !it->second.dropped;
            ++it;
        }
        if (l_txs > l_max) {
            try {
                for (const auto &[key, e] : l_waiting->by_key)
                    if (e.tx && !e.dropped)
                        l_over.push_back({e.since, {key, e.code}});
                std::sort(l_over.begin(), l_over.end());
                l_over.resize(l_txs - l_max);
                for (const auto &o : l_over)
                    l_waiting->by_key[o.second.first].dropped = true;
            } catch (const std::bad_alloc &) {
                zyr_log_alloc_error();
                l_over.clear();
            }
        }
    }
    for (const auto &o : l_over)
        s_delete(l_group, o.second.first, o.second.second);
    if (l_dropped_old || !l_over.empty())
        log_it(ZYR_LOG_WARNING,
               "Chain '%s': %zu transactions waited longer than %llu s and %zu more than the %llu that may wait "
               "were deleted from the mempool",
               chain->name, l_dropped_old, (unsigned long long)l_ttl_s, l_over.size(), (unsigned long long)l_max);
    free(l_group);
}
