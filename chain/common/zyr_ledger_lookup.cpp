/*
 * Transactions kept by hash: a hash map of owned copies under a reader-writer lock.
 */
#include "chain/common/zyr_ledger_lookup.h"

#include "sdk/core/zyr_log.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

// Copies each added transaction into a malloc block, files it in the map under its raw hash bytes,
// and hands out borrowed pointers to those copies. Adding hashes and copies before it takes the
// write lock, while lookups share the lock with each other. Deleting takes no lock, so no other
// call on the ledger may still be running then.
#define LOG_TAG "zyr_ledger"

namespace {

// The copies come from malloc, so the map's owning pointers must release them with free, not
// delete.
struct tx_free {
    void operator()(zyr_chain_datum_tx_t *tx) const { free(tx); }
};

} // namespace

struct zyr_ledger {
    std::string net_name;
    std::shared_mutex lock;
    std::unordered_map<std::string, std::unique_ptr<zyr_chain_datum_tx_t, tx_free>> txs;
};

zyr_ledger_t *zyr_ledger_create(const char *net_name)
{
    try {
        auto *ledger = new zyr_ledger();
        ledger->net_name = net_name ? net_name : "";
        return ledger;
    } catch (...) {
        zyr_log_alloc_error();
        return nullptr;
    }
}

void zyr_ledger_delete(zyr_ledger_t *ledger)
{
    delete ledger;
}

int zyr_ledger_tx_index_add(zyr_ledger_t *ledger, const zyr_chain_datum_tx_t *tx)
{
    zyr_return_val_if_fail(ledger && tx, -1);
    zyr_hash_fast_t hash;
    zyr_chain_datum_tx_get_hash(tx, &hash);
    size_t size = zyr_chain_datum_tx_get_size(tx);
    auto *copy = (zyr_chain_datum_tx_t *)malloc(size);
    if (!copy) {
        zyr_log_alloc_error();
        return -2;
    }
    memcpy(copy, tx, size);
    // Owns the copy before anything can throw. For a hash already in the map try_emplace leaves
    // this pointer untouched, so the duplicate is freed on return and the first copy stays.
    std::unique_ptr<zyr_chain_datum_tx_t, tx_free> owned(copy);
    try {
        std::unique_lock guard(ledger->lock);
        auto [it, added] = ledger->txs.try_emplace(std::string((const char *)hash.raw, sizeof(hash.raw)),
                                                   std::move(owned));
        return added ? 0 : -1;
    } catch (...) {
        zyr_log_alloc_error();
        return -2;
    }
}

zyr_chain_datum_tx_t *zyr_ledger_tx_find_datum_by_hash(zyr_ledger_t *ledger, const zyr_hash_fast_t *hash, void *,
                                                       int)
{
    static const zyr_hash_fast_t s_zero = {};
    if (!ledger || !hash || !memcmp(hash, &s_zero, sizeof(s_zero)))
        return nullptr;
    std::shared_lock guard(ledger->lock);
    auto it = ledger->txs.find(std::string((const char *)hash->raw, sizeof(hash->raw)));
    // The pointer is used after the read lock is gone. That works because a rehash never moves the
    // malloc block and no code here erases entries.
    return it == ledger->txs.end() ? nullptr : it->second.get();
}
