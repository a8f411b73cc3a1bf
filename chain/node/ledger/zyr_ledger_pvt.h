/*
 * The ledger's private state and its record layer: making a transaction record, putting
 * it into the table in its place, marking and clearing spent outputs, the cache form of a
 * record, and queueing a time-locked output. The cache load and transaction adding and
 * removal build on these; tests seed ledgers through them. C++ only, node-side.
 *
 * Invariants of the transaction table: `order` holds every record of `by_hash` exactly once,
 * in walk order; each record's `link` is its position in `order`. With `order_sorted` set,
 * `order` is in ascending creation time (then arrival order), which lets an insertion find
 * its place from the end.
 */
#pragma once

#include "chain/node/ledger/zyr_ledger.h"

#include "sdk/core/zyr_common.h"

#include <cstring>
#include <condition_variable>
#include <list>
#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct zyr_ledger_token_item; // the token record (its own Part)

namespace zyr_ledger_detail {

struct hash_key_hasher {
    size_t operator()(const zyr_hash_fast_t &h) const noexcept
    {
        size_t v;
        memcpy(&v, h.raw, sizeof v);
        return v;
    }
};
struct hash_key_eq {
    bool operator()(const zyr_hash_fast_t &a, const zyr_hash_fast_t &b) const noexcept
    {
        return !memcmp(a.raw, b.raw, sizeof a.raw);
    }
};

using tx_order_t = std::list<zyr_ledger_tx_item_t *>;

struct balance_item {
    std::string key; // "<address text> <ticker>"
    char ticker[10];
    uint256_t balance;
};

struct notifier {
    void *callback;
    void *arg;
};

} // namespace zyr_ledger_detail

/* An entry of a chain's hard accept or reject list (the all-zero hash for one that did not
 * parse); entries are kept in configuration order, duplicates included. */
typedef struct zyr_ledger_hal_item {
    zyr_hash_fast_t hash;
} zyr_ledger_hal_item_t;

struct zyr_ledger_private {
    std::shared_mutex txs_rwlock;
    std::unordered_map<zyr_hash_fast_t, zyr_ledger_tx_item_t *, zyr_ledger_detail::hash_key_hasher,
                       zyr_ledger_detail::hash_key_eq>
        txs;
    zyr_ledger_detail::tx_order_t txs_order;
    bool txs_order_sorted = true;

    std::shared_mutex tokens_rwlock;
    std::vector<zyr_ledger_token_item *> tokens; // declared tokens, in table order
    std::unordered_map<std::string, zyr_ledger_token_item *> tokens_by_ticker; // same records, by ticker

    std::shared_mutex balances_rwlock;
    std::vector<zyr_ledger_detail::balance_item *> balance_order; // table order
    std::unordered_map<std::string, zyr_ledger_detail::balance_item *> balance_accounts;

    std::shared_mutex threshold_txs_rwlock;
    zyr_interval_timer_t *threshold_timer = nullptr;
    unsigned threshold_period_ms = 0;

    std::shared_mutex locked_outs_rwlock;
    zyr_ledger_locked_out_t *locked_outs = nullptr;         // pending, ascending unlock time
    zyr_ledger_locked_out_t *locked_outs_applied = nullptr; // credited, newest first
    uint64_t blockchain_time = 0;                           // written by the chain's thread
    uint64_t cutoff_time = 0;

    std::mutex load_mutex;
    std::condition_variable load_cond;
    bool cache_loaded = false;

    bool flag_0002 = false, flag_0100 = false;
    bool check_emissions = false, cache_enabled = false, mapped = false, threshold_enabled = false;

    std::vector<zyr_ledger_detail::notifier> cross_net_tx_notifiers, tx_add_notifiers, event_notifiers;

    std::vector<zyr_ledger_hal_item_t> hard_accept_list;
    std::vector<zyr_ledger_hal_item_t> hard_reject_list; // counted, consulted by no check
};

/* ---- record layer ---- */

/* Outputs of a transaction (out_old, out_ext, out, out_std, out_cond items), counted over the
 * items that fit in its area. */
uint32_t zyr_ledger_pvt_tx_out_count(const zyr_chain_datum_tx_t *tx);
/* New record of a transaction under its hash (the datum copied unless the ledger is mapped;
 * with a NULL hash it is computed), or NULL when memory runs out. Not yet in the table. */
zyr_ledger_tx_item_t *zyr_ledger_pvt_tx_item_new(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx,
                                                 const zyr_hash_fast_t *hash, const char *main_ticker);
/* Frees a record that is not in a table (and its datum copy). */
void zyr_ledger_pvt_tx_item_free(zyr_ledger_t *ledger, zyr_ledger_tx_item_t *item);
/* Puts the record into the table in its place (at the end while the network loads or syncs).
 * 0; -1 when a record of that hash is stored (the record stays the caller's). */
int zyr_ledger_pvt_tx_item_insert(zyr_ledger_t *ledger, zyr_ledger_tx_item_t *item);
/* Marks output out_idx of the stored transaction spent by spender (created at spender_time).
 * 0; -1 unknown transaction or index; -2 already spent. */
int zyr_ledger_pvt_tx_out_spend(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash, uint32_t out_idx,
                                const zyr_hash_fast_t *spender, uint64_t spender_time);
/* Clears that mark. 0; -1 unknown transaction or index; -2 not spent. */
int zyr_ledger_pvt_tx_out_release(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash, uint32_t out_idx);
/* The cache value of a stored record: sizes, cache part, datum. Empty when not stored. */
std::vector<uint8_t> zyr_ledger_pvt_tx_cache_value(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash);
/* Queues a time-locked output in unlock order (before the first of an equal or later time).
 * 0; -1 memory. */
int zyr_ledger_pvt_locked_out_add(zyr_ledger_t *ledger, const zyr_chain_addr_t *addr, uint256_t value,
                                  const char *ticker, uint64_t unlock_time);

/* ---- chain callbacks (registered on the network's default transaction chain) ---- */
void zyr_ledger_pvt_blockchain_timer_callback(zyr_chain_t *chain, uint64_t time, void *arg, bool reverse);
void zyr_ledger_pvt_blockchain_cutoff_callback(void *arg, zyr_chain_t *chain, uint64_t cell_id,
                                               const zyr_hash_fast_t *atom_hash, void *atom, size_t atom_size,
                                               uint64_t atom_time);

/* Frees every token record of the ledger (the ledger is being freed; zyr_ledger_token.cpp). */
void zyr_ledger_pvt_tokens_free(zyr_ledger_t *ledger);

/* The ledger's verbose switch ("ledger"/"debug_more"). */
bool zyr_ledger_pvt_debug_more(void);
