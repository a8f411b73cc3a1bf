/*
 * The service registry and the service-payment cache.
 */
#include "chain/node/services/order/zyr_chain_net_srv.h"

#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/node/base/zyr_chain_node_internal.h"
#include "sdk/core/zyr_log.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <map>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <string>
#include <utility>
#include <vector>

// Keeps two process-wide tables, each under its own lock, and decides who may collect a locked
// service payment. Named service pointers sit in a list searched by name. Payment records sit in a
// map from owner key hash to that owner's records on all networks; adding works only while the
// cache is on, and a lookup filters by network and hands out heap copies, so the caller reads them
// without a lock. The payment check uses neither table.
#define LOG_TAG "zyr_chain_net_srv"

namespace {

std::mutex s_srv_list_mutex;
std::vector<std::pair<std::string, zyr_chain_net_srv_t *>> s_srv_list;

// The index is keyed by owner alone, so each record carries its network id for the lookup to
// filter on.
struct pay_record {
    uint64_t net_id;
    zyr_chain_srv_pay_cache_entry_t entry;
};

std::shared_mutex s_srv_pay_cache_rwlock;
std::atomic<bool> s_srv_pay_cache_enabled{false};
std::map<std::string, std::vector<pay_record>> s_srv_pay_owner_index;

std::string s_owner_key(const zyr_hash_fast_t *a_hash)
{
    // The explicit length keeps zero bytes inside the raw hash; building from a plain C string
    // would stop at the first one.
    return std::string((const char *)a_hash->raw, sizeof(a_hash->raw));
}

} // namespace

int zyr_chain_net_srv_register(const char *name, zyr_chain_net_srv_t *srv)
{
    if (!name || !srv)
        return -1;
    std::lock_guard l(s_srv_list_mutex);
    try {
        s_srv_list.emplace_back(name, srv);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -1;
    }
    return 0;
}

void zyr_chain_net_srv_unregister(const zyr_chain_net_srv_t *srv)
{
    std::lock_guard l(s_srv_list_mutex);
    std::erase_if(s_srv_list, [srv](const auto &e) { return e.second == srv; });
}

zyr_chain_net_srv_t *zyr_chain_net_srv_get_by_name(const char *name)
{
    if (!name)
        return nullptr;
    std::lock_guard l(s_srv_list_mutex);
    // The loop runs to the end on purpose: after registering "a" for X and then "a" for Y it
    // yields Y, and once Y is unregistered it yields X again.
    zyr_chain_net_srv_t *l_found = nullptr;
    for (auto &[l_name, l_srv] : s_srv_list)
        if (l_name == name)
            l_found = l_srv;
    return l_found;
}

void zyr_chain_srv_pay_cache_set_enabled(bool enabled)
{
    // Flag and map change under one exclusive lock, so an add either finishes before the clear or
    // sees the cache off; no record slips in after it.
    std::unique_lock l(s_srv_pay_cache_rwlock);
    s_srv_pay_cache_enabled.store(enabled);
    if (!enabled)
        s_srv_pay_owner_index.clear();
}

int zyr_chain_srv_pay_cache_add(uint64_t net_id, const zyr_hash_fast_t *owner_pkey_hash,
                                const zyr_chain_srv_pay_cache_entry_t *entry)
{
    if (!owner_pkey_hash || !entry)
        return -1;
    std::unique_lock l(s_srv_pay_cache_rwlock);
    if (!s_srv_pay_cache_enabled.load())
        return -1;
    try {
        s_srv_pay_owner_index[s_owner_key(owner_pkey_hash)].push_back({net_id, *entry});
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -1;
    }
    return 0;
}

zyr_chain_srv_pay_cache_list_t *zyr_chain_srv_pay_cache_get(const zyr_chain_net_t *net,
                                                            const zyr_hash_fast_t *owner_pkey_hash)
{
    // The flag is atomic because it is read here before the lock. If the cache goes off in
    // between, the cleared map simply gives no match.
    if (!s_srv_pay_cache_enabled.load() || !net || !owner_pkey_hash)
        return nullptr;
    std::shared_lock l(s_srv_pay_cache_rwlock);
    auto it = s_srv_pay_owner_index.find(s_owner_key(owner_pkey_hash));
    if (it == s_srv_pay_owner_index.end())
        return nullptr;
    // Counting first sizes the pointer array exactly and turns "records, but none on this network"
    // into NULL instead of an empty list.
    uint64_t l_count = 0;
    for (const pay_record &r : it->second)
        l_count += r.net_id == net->id;
    if (!l_count)
        return nullptr;
    auto *l_list = (zyr_chain_srv_pay_cache_list_t *)calloc(1, sizeof(zyr_chain_srv_pay_cache_list_t));
    if (!l_list)
        return nullptr;
    l_list->entries = (zyr_chain_srv_pay_cache_entry_t **)calloc(l_count, sizeof(*l_list->entries));
    if (!l_list->entries) {
        free(l_list);
        return nullptr;
    }
    for (const pay_record &r : it->second) {
        if (r.net_id != net->id)
            continue;
        auto *l_copy = (zyr_chain_srv_pay_cache_entry_t *)malloc(sizeof(r.entry));
        if (!l_copy) {
            zyr_chain_srv_pay_cache_list_free(l_list);
            return nullptr;
        }
        *l_copy = r.entry;
        // The count grows only once a copy is stored, so freeing a half-built list releases
        // exactly the copies made so far.
        l_list->entries[l_list->count++] = l_copy;
    }
    return l_list;
}

void zyr_chain_srv_pay_cache_list_free(zyr_chain_srv_pay_cache_list_t *list)
{
    if (!list)
        return;
    for (uint64_t i = 0; i < list->count; i++)
        free(list->entries[i]);
    free(list->entries);
    free(list);
}

extern "C" int zyr_chain_net_srv_pay_verificator(zyr_ledger_t *ledger, zyr_chain_tx_out_cond_t *cond,
                                                 zyr_chain_datum_tx_t *tx, bool owner, bool for_apply)
{
    (void)for_apply;
    if (!ledger || !cond || !tx)
        return -1;
    if (owner)
        return 0;
    zyr_hash_fast_t l_signer;
    // The hash is compared only after the signer lookup succeeds, since l_signer is uninitialised
    // until then.
    if (zyr_node::tx_signer_hash(tx, 0, &l_signer) &&
        !memcmp(&l_signer, &cond->subtype_body.srv_pay.pkey_hash, sizeof l_signer))
        return 0;
    log_it(ZYR_LOG_WARNING, "Service payment collected by a key that is not its provider's");
    return -2;
}
