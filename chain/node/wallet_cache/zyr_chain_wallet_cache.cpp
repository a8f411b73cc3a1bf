/*
 * The wallet cache: its registry of addresses, the loaders that fill it from the network's
 * transaction chains, and the output queries of the transaction builders.
 *
 * Invariant: an entry's unspent records are kept in insertion order (the list) and found by
 * (transaction hash, output index) through the index, which always names exactly the list's
 * records.
 */
#include "chain/node/wallet_cache/zyr_chain_wallet_cache.h"

#include <stdlib.h>
#include <string.h>

#include <array>
#include <atomic>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "chain/common/zyr_chain_net_tx_json_read.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/ledger/zyr_ledger_net.h"
#include "chain/node/ledger/zyr_ledger_out.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "sdk/core/zyr_log.h"

// Keeps, for each cached wallet address, the transactions that touch it and the outputs it can
// still spend, so a query walks a short list instead of the chains. Loading starts one detached
// thread per local wallet, which replays the network's transaction chains through the same add
// function that later takes in single new transactions. That function turns own outputs into
// unspent records and removes them when an accepted input names them. Queries hold the registry
// lock shared and filter the records by ticker, unlock time, mempool use and blocklist. They
// answer -101 while an entry is missing, loading or without transactions, and the selection
// function then asks the ledger instead.
#define LOG_TAG "zyr_chain_wallet_cache"

namespace {

using zyr_tx_json::add;
using zyr_tx_json::compare;
using zyr_tx_json::is_zero;

using addr_key_t = std::array<uint8_t, ZYR_CHAIN_ADDR_SIZE>;
using hash_key_t = std::array<uint8_t, ZYR_HASH_FAST_SIZE>;
using out_key_t = std::pair<hash_key_t, uint32_t>;

// One input paid from the wallet. The value is not in the input itself; it is read from the
// earlier output that the input names.
struct spent_in_t {
    zyr_hash_fast_t prev_hash;
    uint32_t prev_idx;
    uint256_t value;
};

// One output paid to the wallet. The index counts every output item of the transaction,
// conditional ones included, and the item pointer points into the transaction's own memory.
struct own_out_t {
    const uint8_t *item;
    int32_t idx;
};

// What is kept of one transaction that touches the wallet. The tx pointer is borrowed, so the
// transaction must stay in memory as long as the entry uses it. A transaction with a non-zero
// ret_code is recorded here too, but it never changes the unspent records.
struct tx_rec_t {
    zyr_hash_fast_t hash, atom_hash;
    const zyr_chain_datum_tx_t *tx;
    char ticker[ZYR_CHAIN_TICKER_SIZE_MAX];
    int ret_code;
    uint64_t srv_uid;
    uint32_t action;
    std::vector<spent_in_t> spent;
    std::vector<own_out_t> outs;
};

// One output the wallet can still spend. Queries read the value and the unlock time again through
// the item pointer, so only the hash, the index and the ticker are copies.
struct unspent_t {
    zyr_hash_fast_t tx_hash;
    uint32_t idx;
    const uint8_t *item;  // the own output item
    char ticker[ZYR_CHAIN_TICKER_SIZE_MAX];
};

// The state of one wallet address. The records sit in a std::list because the index stores
// iterators into it: erasing one record leaves all the other iterators valid, which a vector would
// not guarantee.
struct entry_t {
    zyr_chain_addr_t addr;
    std::unique_ptr<std::map<hash_key_t, tx_rec_t>> txs;  // null until a transaction is recorded
    std::list<unspent_t> unspent;
    std::map<out_key_t, std::list<unspent_t>::iterator> unspent_index;
    // Set before the loader thread starts and cleared when its replay ends. It is atomic because
    // the loader clears it without taking the registry lock.
    std::atomic<bool> loading{false};
};

// Guards the registry map and the contents of the entries. It is not recursive, so a holder must
// release it before calling the add function, which takes it exclusively.
std::shared_mutex s_wallet_cache_rwlock;
// Entries are held by pointer and nothing here erases one, which is what lets a loader thread keep
// its entry pointer without holding the lock.
std::map<addr_key_t, std::unique_ptr<entry_t>> s_wallets_cache;
// Loader threads started and not yet finished, summed over all networks.
std::atomic<int> s_loading_threads_count{0};
// Decides how an address without an entry is answered: with this mode it is the error -101, while
// the mode for all wallets would report it as an empty wallet.
const zyr_chain_wallet_cache_type_t s_wallets_cache_type = ZYR_CHAIN_WALLET_CACHE_TYPE_LOCAL;
const bool s_debug_more = false;

addr_key_t s_addr_key(const zyr_chain_addr_t *a_addr)
{
    addr_key_t l_key;
    memcpy(l_key.data(), a_addr, l_key.size());
    return l_key;
}

// std::array has the ordering that std::map needs, so the raw hash bytes are copied into one.
hash_key_t s_hash_key(const zyr_hash_fast_t &a_hash)
{
    hash_key_t l_key;
    memcpy(l_key.data(), a_hash.raw, l_key.size());
    return l_key;
}

// Under the write lock.
entry_t *s_entry_get_or_add(const zyr_chain_addr_t *a_addr)
{
    auto &l_slot = s_wallets_cache[s_addr_key(a_addr)];
    if (!l_slot) {
        l_slot = std::make_unique<entry_t>();
        l_slot->addr = *a_addr;
    }
    return l_slot.get();
}

std::string s_addr_str(const zyr_chain_addr_t *a_addr) { return zyr_chain_addr_to_str_static_(a_addr).s; }

// Address and value of an output item; false for items that carry none.
bool s_out_addr_value(const uint8_t *a_item, zyr_chain_addr_t *a_addr, uint256_t *a_value, bool a_cond_seller)
{
    zyr_ledger_out_fields l_out;
    if (zyr_ledger_out_fields_read(a_item, &l_out)) {
        *a_addr = *l_out.addr;
        *a_value = l_out.value;
        return true;
    }
    switch (*a_item) {
    case ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND: {
        const auto *l_cond = (const zyr_chain_tx_out_cond_t *)a_item;
        if (!a_cond_seller)
            return false;
        if (l_cond->subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_XCHANGE)
            *a_addr = l_cond->subtype_body.srv_xchange.seller_addr;
        else if (l_cond->subtype == ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX)
            *a_addr = l_cond->subtype_body.srv_dex.seller_addr;
        else
            return false;
        *a_value = l_cond->value;
        return true;
    }
    default: return false;
    }
}

// A missing or empty ticker is stored as "0", so the field always holds a comparable string.
void s_ticker_copy(char *a_field, const char *a_ticker)
{
    zyr_chain_ticker_copy(a_field, a_ticker && *a_ticker ? a_ticker : "0");
}

// The arguments of one loader thread. The thread owns the job and deletes it; the entry is
// borrowed from the registry.
struct load_job_t {
    uint64_t net_id;
    zyr_chain_addr_t addr;
    entry_t *entry;
};

// The body of a loader thread: replays the transactions of the network's chains for one address.
// It takes no lock itself, since the add function locks for each matching item, so queries for
// other wallets can run in between.
void s_wallet_load(load_job_t *a_job)
{
    const zyr_chain_net_t *l_net = zyr_chain_net_by_id(a_job->net_id);
    for (size_t i = 0; l_net && i < l_net->chains_count; i++) {
        zyr_chain_t *l_chain = l_net->chains[i];
        bool l_tx_chain = false;
        // A chain is read only if transactions are among its datum types and it offers the three
        // iterator callbacks used below; the others are skipped.
        for (uint16_t k = 0; l_chain && k < l_chain->datum_types_count; k++)
            l_tx_chain |= l_chain->datum_types[k] == CHAIN_TYPE_TX;
        if (!l_tx_chain || !l_chain->cb.callback_datum_iter_create || !l_chain->cb.callback_datum_iter_get_first ||
            !l_chain->cb.callback_datum_iter_get_next)
            continue;
        zyr_chain_datum_iter_t *l_iter = l_chain->cb.callback_datum_iter_create(l_chain);
        if (!l_iter)
            continue;
        for (zyr_chain_datum_t *l_datum = l_chain->cb.callback_datum_iter_get_first(l_iter); l_datum;
             l_datum = l_chain->cb.callback_datum_iter_get_next(l_iter)) {
            if (l_datum->header.type_id != ZYR_CHAIN_DATUM_TX || !l_iter->cur_hash)
                continue;
            // The add function returns at once on a null atom hash, which would lose the
            // transaction, so a blank hash is passed when the iterator has none.
            zyr_hash_fast_t l_blank = {};
            zyr_chain_wallet_cache_tx_add(l_chain, &a_job->addr, (const zyr_chain_datum_tx_t *)l_datum->data,
                                          l_iter->cur_hash, l_iter->cur_atom_hash ? l_iter->cur_atom_hash : &l_blank,
                                          l_iter->ret_code, l_iter->token_ticker, l_iter->uid, l_iter->action);
        }
        if (l_chain->cb.callback_datum_iter_delete)
            l_chain->cb.callback_datum_iter_delete(l_iter);
    }
    // The flag is cleared before the job is deleted because the entry is reached through the job.
    // From here on queries are answered from the complete list. The thread count drops last, when
    // the thread has nothing left to do.
    a_job->entry->loading.exchange(false);
    delete a_job;
    s_loading_threads_count--;
}

// Usable value of a cached output for the query; false when it is not usable.
bool s_out_usable(const unspent_t &a_out, const char *a_ticker, uint64_t a_net_id, bool a_mempool_check,
                  bool a_ignore_blocklist, uint256_t *a_value)
{
    if (strncmp(a_out.ticker, a_ticker, ZYR_CHAIN_TICKER_SIZE_MAX))
        return false;
    const zyr_chain_net_t *l_node = zyr_chain_net_by_id(a_net_id);
    zyr_ledger_out_fields l_out;
    if (!zyr_ledger_out_fields_read(a_out.item, &l_out))
        return false;
    // Output types that carry their own token must agree with the query as well, not only the
    // ticker stored with the record.
    if (l_out.token && strncmp(l_out.token, a_ticker, ZYR_CHAIN_TICKER_SIZE_MAX))
        return false;
    // Zero means no time lock. With ts_unlock 1000, the output is refused at blockchain time 999
    // and usable from 1000 on.
    if (l_out.ts_unlock && zyr_chain_net_blockchain_time(l_node) < l_out.ts_unlock)
        return false;
    *a_value = l_out.value;
    if (is_zero(*a_value))
        return false;
    // An output that a waiting transaction already uses must not be offered again, or two
    // transactions would spend it.
    if (a_mempool_check && zyr_chain_mempool_out_is_used(a_net_id, &a_out.tx_hash, (int)a_out.idx))
        return false;
    if (!a_ignore_blocklist && zyr_chain_net_utxo_is_blocked(l_node, a_ticker, &a_out.tx_hash, a_out.idx)) {
        if (s_debug_more) {
            char l_hash[ZYR_HASH_FAST_STR_SIZE];
            zyr_chain_hash_fast_to_hex_str(&a_out.tx_hash, l_hash);
            log_it(ZYR_LOG_DEBUG, "[WALLET_CACHE] UTXO %s:%u is blocked for token %s - skipping", l_hash, a_out.idx,
                   a_ticker);
        }
        return false;
    }
    return true;
}

// The record comes from malloc because the lists are released with free. On false the list is
// unchanged.
bool s_list_append_out(zyr_list_t **a_list, const unspent_t &a_out, uint256_t a_value)
{
    auto *l_rec = (zyr_chain_tx_spendable_out_t *)malloc(sizeof(zyr_chain_tx_spendable_out_t));
    if (!l_rec)
        return false;
    l_rec->tx_hash_fast = a_out.tx_hash;
    l_rec->num_idx_out = a_out.idx;
    l_rec->value = a_value;
    *a_list = zyr_list_append(*a_list, l_rec);
    return true;
}

// The argument tests and the lookup both queries share: 0 with the entry found (read lock
// held by the caller's guard), or the answer to return.
int s_query_begin(const char *a_ticker, const zyr_chain_addr_t *a_addr, zyr_list_t **a_outs, bool a_check_need,
                  uint256_t a_need, entry_t **a_entry)
{
    if (!a_ticker) {
        log_it(ZYR_LOG_ERROR, "Token ticker is not specified.");
        return -100;
    }
    if (!a_addr || zyr_chain_addr_is_blank(a_addr)) {
        log_it(ZYR_LOG_ERROR, "Wallet addr is not specified.");
        return -100;
    }
    if (a_check_need && is_zero(a_need)) {
        log_it(ZYR_LOG_ERROR, "Needed value is zero.");
        return -100;
    }
    if (!a_outs) {
        log_it(ZYR_LOG_ERROR, "a_outs_list is NULL");
        return -100;
    }
    *a_outs = nullptr;
    auto l_it = s_wallets_cache.find(s_addr_key(a_addr));
    if (l_it == s_wallets_cache.end()) {
        if (s_wallets_cache_type == ZYR_CHAIN_WALLET_CACHE_TYPE_ALL) {
            log_it(ZYR_LOG_INFO, "Wallet \"%s\" is empty", s_addr_str(a_addr).c_str());
            return 1;  // answered: empty
        }
        log_it(ZYR_LOG_ERROR, "Can't find wallet address \"%s\" in cache", s_addr_str(a_addr).c_str());
        return -101;
    }
    // A half-replayed list may still hold outputs that a later transaction spends, so nothing is
    // answered until the replay ends.
    if (l_it->second->loading) {
        log_it(ZYR_LOG_WARNING, "Wallet address \"%s\" is pending...", s_addr_str(a_addr).c_str());
        return -101;
    }
    *a_entry = l_it->second.get();
    return 0;
}

// Adds an output's value to a running total; false, with an error line, when the total needs
// more than 256 bits: a wrapped total would stand for far less than the outputs hold.
bool s_total_add(uint256_t *a_total, uint256_t a_value)
{
    if (add(*a_total, a_value, a_total))
        return true;
    log_it(ZYR_LOG_ERROR, "[WALLET_CACHE] The outputs' total exceeds 2^256 - 1, no outputs are selected");
    return false;
}

// Reached when an entry exists but no transaction was ever recorded for it. The cache cannot tell
// an unused wallet from one that was not loaded, so it leaves the answer to the ledger.
int s_not_loaded(const zyr_chain_addr_t *a_addr)
{
    if (s_debug_more)
        log_it(ZYR_LOG_DEBUG, "[WALLET_CACHE] Cache not loaded for %s (wallet_txs=NULL), falling back to ledger",
               s_addr_str(a_addr).c_str());
    return -101;
}

} // namespace

// Starts a loader for each local wallet of the network that is not loading and has no transactions
// yet, so repeated calls are harmless to filled entries. It returns without waiting for the
// threads; 0 also covers the cases where there was nothing to start.
int zyr_chain_wallet_cache_load_for_net(uint64_t net_id)
{
    const zyr_chain_net_view_t *l_view = zyr_chain_net_view_by_id(net_id);
    const char *l_name = l_view && l_view->name ? l_view->name : "(null)";
    if (!net_id) {
        zyr_log_sanity();
        return -1;
    }
    if (s_wallets_cache_type == ZYR_CHAIN_WALLET_CACHE_TYPE_DISABLED) {
        if (s_debug_more)
            log_it(ZYR_LOG_DEBUG, "Wallet cache is disabled, skipping load for net %s", l_name);
        return 0;
    }
    if (zyr_chain_net_get_load_mode(zyr_chain_net_by_id(net_id))) {
        if (s_debug_more)
            log_it(ZYR_LOG_DEBUG, "Network %s is in LOADING mode, skipping wallet cache load", l_name);
        return 0;
    }
    zyr_list_t *l_addrs = zyr_chain_wallet_get_local_addr();
    if (!l_addrs) {
        if (s_debug_more)
            log_it(ZYR_LOG_DEBUG, "No local wallets found for net %s", l_name);
        return 0;
    }
    int l_started = 0;
    for (zyr_list_t *l_it = l_addrs; l_it; l_it = l_it->next) {
        const zyr_chain_addr_t *l_addr = (const zyr_chain_addr_t *)l_it->data;
        if (!l_addr || l_addr->net_id != net_id)
            continue;
        entry_t *l_entry = nullptr;
        {
            // The lock covers only the lookup and the setting of the flag. Testing and setting
            // under one exclusive lock keeps two concurrent calls from both starting a loader for
            // the same entry.
            std::unique_lock l_lock(s_wallet_cache_rwlock);
            auto l_found = s_wallets_cache.find(s_addr_key(l_addr));
            if (l_found != s_wallets_cache.end()) {
                l_entry = l_found->second.get();
                // An entry that has transactions is kept current by the add function. One without
                // any is replayed again on each call.
                if (l_entry->loading || l_entry->txs)
                    continue;
                l_entry->loading.exchange(true);
                if (s_debug_more)
                    log_it(ZYR_LOG_DEBUG, "Reloading empty wallet cache for %s in net %s", s_addr_str(l_addr).c_str(),
                           l_name);
            } else {
                try {
                    l_entry = s_entry_get_or_add(l_addr);
                } catch (const std::bad_alloc &) {
                    continue;
                }
                l_entry->loading = true;
                if (s_debug_more)
                    log_it(ZYR_LOG_DEBUG, "Creating wallet cache entry for %s in net %s", s_addr_str(l_addr).c_str(),
                           l_name);
            }
        }
        // Raised before the thread exists, so a thread that finishes quickly cannot lower the
        // count below its true value.
        s_loading_threads_count++;
        try {
            load_job_t *l_job = new load_job_t{net_id, *l_addr, l_entry};
            try {
                // From here the thread owns the job. If the thread cannot be created, the job is
                // deleted here and the exception goes on to the outer handler.
                std::thread(s_wallet_load, l_job).detach();
            } catch (...) {
                delete l_job;
                throw;
            }
            l_started++;
        } catch (...) {
            // Undoes both marks of a failed start. With the flag left set, the entry would answer
            // -101 for good and no later call would load it.
            s_loading_threads_count--;
            l_entry->loading = false;
        }
    }
    // The list and its addresses can go while the threads still run, because each job holds its
    // own copy of the address.
    zyr_list_free_full(l_addrs, free);
    if (l_started)
        log_it(ZYR_LOG_INFO, "Started loading wallet cache for %d wallet(s) in net %s", l_started, l_name);
    else if (s_debug_more)
        log_it(ZYR_LOG_DEBUG, "No wallets needed cache loading for net %s", l_name);
    return 0;
}

int zyr_chain_wallet_cache_loading_count(void) { return s_loading_threads_count; }

// Feeds a newly arrived transaction to each loaded wallet of the chain's network. Entries that are
// loading or have no transactions are passed over. The service id and the action are recorded as
// 0.
void zyr_chain_wallet_cache_tx_follow(zyr_chain_t *chain, const zyr_chain_datum_tx_t *tx,
                                      const zyr_hash_fast_t *tx_hash, const zyr_hash_fast_t *atom_hash, int ret_code,
                                      const char *main_ticker)
{
    if (!chain || !tx || !tx_hash || !atom_hash || s_wallets_cache_type == ZYR_CHAIN_WALLET_CACHE_TYPE_DISABLED)
        return;
    std::vector<zyr_chain_addr_t> l_addrs;
    {
        // The addresses are copied under the shared lock and the additions made after its release;
        // adding inside this block would deadlock on the exclusive lock.
        std::shared_lock l_lock(s_wallet_cache_rwlock);
        for (const auto &[l_key, l_entry] : s_wallets_cache)
            if (l_entry && l_entry->txs && !l_entry->loading.load() && l_entry->addr.net_id == chain->net_id)
                l_addrs.push_back(l_entry->addr);
    }
    for (const zyr_chain_addr_t &l_addr : l_addrs)
        zyr_chain_wallet_cache_tx_add(chain, &l_addr, tx, tx_hash, atom_hash, ret_code, main_ticker, 0, 0);
}

// Records the parts of one transaction that concern the given address, creating the entry if
// needed. Transactions must come in chain order: an input removes an unspent record only if the
// output was added earlier, so a spend seen first would leave the output listed as spendable.
void zyr_chain_wallet_cache_tx_add(zyr_chain_t *chain, const zyr_chain_addr_t *addr, const zyr_chain_datum_tx_t *tx,
                                   const zyr_hash_fast_t *tx_hash, const zyr_hash_fast_t *atom_hash, int ret_code,
                                   const char *main_ticker, uint64_t srv_uid, uint32_t action)
{
    if (!chain || !addr || !tx || !tx_hash || !atom_hash)
        return;
    const zyr_chain_net_view_t *l_net = zyr_chain_net_view_by_id(chain->net_id);
    if (!l_net || !l_net->ledger) {
        log_it(ZYR_LOG_WARNING, "%s():%d; Condition \"%s\" failed", __func__, __LINE__, "!l_net || !l_net->pub.ledger");
        return;
    }
    // Starts at -1 so that the first output becomes 0, the numbering that inputs use to name an
    // output.
    int l_out_idx = -1;
    zyr_tx_walk(tx, [&](uint8_t *a_item, size_t, size_t) {
        zyr_chain_addr_t l_addr;
        uint256_t l_value;
        bool l_is_out = false;
        const zyr_chain_tx_in_t *l_in = nullptr;
        const char *l_out_ticker = main_ticker;
        switch (*a_item) {
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND:
            // A conditional output is never listed as unspent but still takes a number. In a
            // transaction with OUT, OUT_COND and OUT_EXT the last one is output 2; without this
            // step it would be stored as 1, and an input naming output 2 would not find it.
            l_out_idx++;
            return true;
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_OLD:
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT:
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT:
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD:
            l_out_idx++;
            // These two types name their own token; OUT and OUT_OLD keep the transaction's main
            // ticker.
            s_out_addr_value(a_item, &l_addr, &l_value, false);
            if (*a_item == ZYR_CHAIN_TX_ITEM_TYPE_OUT_EXT)
                l_out_ticker = ((const zyr_chain_tx_out_ext_t *)a_item)->token;
            else if (*a_item == ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD)
                l_out_ticker = ((const zyr_chain_tx_out_std_t *)a_item)->token;
            l_is_out = true;
            break;
        case ZYR_CHAIN_TX_ITEM_TYPE_IN: {
            l_in = (const zyr_chain_tx_in_t *)a_item;
            const zyr_hash_fast_t l_prev_hash = l_in->prev_hash;
            static const zyr_hash_fast_t s_blank = {};
            // An input with a blank previous hash names no earlier output, so there is no owner or
            // value to look up.
            if (!memcmp(&l_prev_hash, &s_blank, sizeof(s_blank)))
                return true;
            char l_hash_str[ZYR_HASH_FAST_STR_SIZE];
            zyr_chain_hash_fast_to_hex_str(&l_prev_hash, l_hash_str);
            zyr_chain_datum_t *l_prev = chain->cb.callback_datum_find_by_hash
                                            ? chain->cb.callback_datum_find_by_hash(chain, &l_prev_hash, nullptr, nullptr)
                                            : nullptr;
            if (!l_prev || l_prev->header.type_id != ZYR_CHAIN_DATUM_TX) {
                log_it(ZYR_LOG_ERROR, "Can't find previous transaction by hash \"%s\"", l_hash_str);
                return true;
            }
            // An input carries neither address nor value, so both are taken from the output it
            // names, counted over all output types to match the index.
            const uint8_t *l_prev_out = zyr_chain_datum_tx_item_get_nth(
                (const zyr_chain_datum_tx_t *)l_prev->data, ZYR_CHAIN_TX_ITEM_TYPE_OUT_ALL, (int)l_in->prev_idx);
            if (!l_prev_out) {
                log_it(ZYR_LOG_ERROR, "Can't find output %d in tx \"%s\"", (int)l_in->prev_idx, l_hash_str);
                return true;
            }
            // Conditional outputs are accepted here, so consuming an exchange order is recorded as
            // spent by its seller. No unspent record is removed in that case, since conditional
            // outputs are never indexed.
            if (!s_out_addr_value(l_prev_out, &l_addr, &l_value, true))
                return true;
            break;
        }
        default: return true;
        }
        if (zyr_chain_addr_is_blank(&l_addr) || memcmp(&l_addr, addr, sizeof(l_addr)) || l_addr.net_id != chain->net_id)
            return true;
        // Locked only once an item is known to belong to the wallet, so the walk and the chain
        // lookup above never hold up the queries.
        std::unique_lock l_lock(s_wallet_cache_rwlock);
        try {
            entry_t *l_entry = s_entry_get_or_add(addr);
            if (!l_entry->txs)
                l_entry->txs = std::make_unique<std::map<hash_key_t, tx_rec_t>>();
            // The first matching item creates the transaction's record and the later ones extend
            // it. The head fields are written only then, so adding the same hash again keeps the
            // first ret_code, service id and action.
            auto [l_rec_it, l_new] = l_entry->txs->try_emplace(s_hash_key(*tx_hash));
            tx_rec_t &l_rec = l_rec_it->second;
            if (l_new) {
                l_rec.hash = *tx_hash;
                l_rec.atom_hash = *atom_hash;
                l_rec.tx = tx;
                s_ticker_copy(l_rec.ticker, main_ticker);
                l_rec.ret_code = ret_code;
                l_rec.srv_uid = srv_uid;
                l_rec.action = action;
            }
            if (l_is_out) {
                // Keeps an output from being listed twice when the same transaction is added
                // again.
                bool l_have = false;
                for (const own_out_t &l_own : l_rec.outs)
                    l_have |= l_own.idx == l_out_idx;
                if (!l_have)
                    l_rec.outs.push_back({a_item, l_out_idx});
                out_key_t l_key{s_hash_key(*tx_hash), (uint32_t)l_out_idx};
                // Only an accepted transaction, with ret_code 0, makes an output spendable; a
                // rejected one stays in the history alone.
                if (!ret_code && !l_entry->unspent_index.count(l_key)) {
                    unspent_t l_out{*tx_hash, (uint32_t)l_out_idx, a_item, {}};
                    s_ticker_copy(l_out.ticker, l_out_ticker);
                    l_entry->unspent.push_back(l_out);
                    // The index entry must follow at once, because an unspent record can only be
                    // removed through it.
                    l_entry->unspent_index.emplace(l_key, std::prev(l_entry->unspent.end()));
                }
            } else {
                // The input is recorded even for a rejected transaction, but only an accepted one
                // uses up the output.
                l_rec.spent.push_back({l_in->prev_hash, l_in->prev_idx, l_value});
                if (!ret_code) {
                    auto l_found = l_entry->unspent_index.find({s_hash_key(l_in->prev_hash), uint32_t(l_in->prev_idx)});
                    if (l_found != l_entry->unspent_index.end()) {
                        // The list record goes first because its iterator is stored in the index
                        // entry, which the next line destroys.
                        l_entry->unspent.erase(l_found->second);
                        l_entry->unspent_index.erase(l_found);
                    }
                }
            }
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error();
        }
        return true;
    });
}

// Lists every usable output of the ticker, with their sum in value_out. On errors value_out stays
// zero, since the total is written only at the end. A result of 0 with a NULL list means the
// wallet is known but has nothing usable.
int zyr_chain_wallet_cache_tx_find_outs_mempool_check(uint64_t net_id, const char *token_ticker,
                                                      const zyr_chain_addr_t *addr, zyr_list_t **outs_list,
                                                      uint256_t *value_out, bool mempool_check,
                                                      bool ignore_blocklist)
{
    if (value_out)
        *value_out = uint256_0;
    std::shared_lock l_lock(s_wallet_cache_rwlock);
    entry_t *l_entry = nullptr;
    int l_rc = s_query_begin(token_ticker, addr, outs_list, false, uint256_0, &l_entry);
    if (l_rc)
        return l_rc > 0 ? 0 : l_rc;
    uint256_t l_total = uint256_0;
    for (const unspent_t &l_out : l_entry->unspent) {
        uint256_t l_value;
        if (!s_out_usable(l_out, token_ticker, net_id, mempool_check, ignore_blocklist, &l_value))
            continue;
        if (!s_list_append_out(outs_list, l_out, l_value))
            break;
        // The list already holds the record whose value did not fit, so the whole list is freed
        // and the caller gets no outputs with -1.
        if (!s_total_add(&l_total, l_value)) {
            zyr_list_free_full(*outs_list, free);
            *outs_list = nullptr;
            return -1;
        }
    }
    if (!*outs_list && !l_entry->txs)
        return s_not_loaded(addr);
    if (value_out)
        *value_out = l_total;
    return 0;
}

// Takes usable outputs in insertion order until they cover value_need. With outputs of 30, 50 and
// 20 and a need of 70, it returns the first two and a value_transfer of 80, so the surplus of 10
// is left to the caller. With a need of 150 the sum is only 100, and it returns 0 with a NULL list
// and a zero transfer, so callers must test the list and not just the result.
int zyr_chain_wallet_cache_tx_find_outs_with_val_mempool_check(uint64_t net_id, const char *token_ticker,
                                                               const zyr_chain_addr_t *addr, zyr_list_t **outs_list,
                                                               uint256_t value_need, uint256_t *value_transfer,
                                                               bool mempool_check, bool ignore_blocklist)
{
    if (s_wallets_cache_type == ZYR_CHAIN_WALLET_CACHE_TYPE_DISABLED) {
        if (s_debug_more)
            log_it(ZYR_LOG_DEBUG, "Wallet cache is disabled.");
        return -101;
    }
    if (value_transfer)
        *value_transfer = uint256_0;
    std::shared_lock l_lock(s_wallet_cache_rwlock);
    entry_t *l_entry = nullptr;
    int l_rc = s_query_begin(token_ticker, addr, outs_list, true, value_need, &l_entry);
    if (l_rc)
        return l_rc > 0 ? 0 : l_rc;
    uint256_t l_total = uint256_0;
    // Collected in a local list and handed over only when the need is met, so the caller never
    // sees a partial selection.
    zyr_list_t *l_list = nullptr;
    for (const unspent_t &l_out : l_entry->unspent) {
        uint256_t l_value;
        if (!s_out_usable(l_out, token_ticker, net_id, mempool_check, ignore_blocklist, &l_value))
            continue;
        if (!s_list_append_out(&l_list, l_out, l_value))
            break;
        if (!s_total_add(&l_total, l_value)) {
            zyr_list_free_full(l_list, free);
            return -1;
        }
        if (compare(l_total, value_need) >= 0)
            break;
    }
    if (!l_list && !l_entry->txs)
        return s_not_loaded(addr);
    if (compare(l_total, value_need) < 0) {
        zyr_list_free_full(l_list, free);
        return 0;
    }
    *outs_list = l_list;
    if (value_transfer)
        *value_transfer = l_total;
    return 0;
}

// Selects from the cache with the mempool and blocklist tests on, and asks the ledger only when
// the cache cannot answer. The caller gets the list, or NULL when nothing covers the need.
zyr_list_t *zyr_chain_wallet_cache_select_outs(uint64_t net_id, const char *token_ticker,
                                               const zyr_chain_addr_t *addr, uint256_t value_need,
                                               uint256_t *value_transfer)
{
    zyr_list_t *l_list = nullptr;
    int l_rc = zyr_chain_wallet_cache_tx_find_outs_with_val_mempool_check(net_id, token_ticker, addr, &l_list,
                                                                          value_need, value_transfer, true, false);
    // Only -101 leads to the ledger. Too little money, bad arguments and an overflowing total are
    // final answers, and the list is NULL for them.
    if (l_rc != -101)
        return l_list;
    // The ledger's own selection honours the mempool and the blocklist.
    const zyr_chain_net_view_t *l_net = zyr_chain_net_view_by_id(net_id);
    if (!l_net || !l_net->outs_unspent_by_addr)
        return nullptr;
    uint256_t l_found = uint256_0;
    l_list = l_net->outs_unspent_by_addr(l_net->ledger, token_ticker, addr, value_need, &l_found);
    // The ledger's sum is passed on only together with a list, so a NULL result always goes with a
    // zero transfer here.
    if (value_transfer)
        *value_transfer = l_list ? l_found : uint256_0;
    return l_list;
}
