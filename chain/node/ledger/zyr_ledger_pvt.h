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
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct zyr_ledger_token_item; // the token record (zyr_ledger_token_pvt.h)

/* One registered stake-lock emission (zyr_ledger_emission.cpp): the stake-lock transaction an
 * in_ems input names, and the transaction that took it (blank while nobody has). */
typedef struct zyr_ledger_stake_lock_item {
    zyr_hash_fast_t stake_lock_tx_hash;
    zyr_hash_fast_t tx_used_out;
} zyr_ledger_stake_lock_item_t;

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

// A held-back transaction (zyr_ledger_threshold.cpp): its datum is owned unless the ledger
// is mapped.
struct threshold_item {
    zyr_hash_fast_t tx_hash;
    zyr_chain_datum_tx_t *tx;
    uint64_t added_time;   // wall clock, nanoseconds
    uint64_t created_time; // from the transaction's header
};

// Frees an event record with the name and data it owns.
struct event_item_free {
    void operator()(zyr_ledger_event_item_t *a_item) const noexcept
    {
        if (a_item) {
            free(a_item->group_name);
            free(a_item->event_data);
            free(a_item);
        }
    }
};

} // namespace zyr_ledger_detail

/* An entry of a chain's hard accept or reject list (the all-zero hash for one that did not
 * parse); entries are kept in configuration order, duplicates included. */
typedef struct zyr_ledger_hal_item {
    zyr_hash_fast_t hash;
} zyr_ledger_hal_item_t;

/* A generation value never handed out before in the process (zyr_ledger_private::txs_generation). */
uint64_t zyr_ledger_pvt_next_generation(void);

struct zyr_ledger_private {
    std::shared_mutex txs_rwlock;
    std::unordered_map<zyr_hash_fast_t, zyr_ledger_tx_item_t *, zyr_ledger_detail::hash_key_hasher,
                       zyr_ledger_detail::hash_key_eq>
        txs;
    zyr_ledger_detail::tx_order_t txs_order;
    bool txs_order_sorted = true;
    // Changes, to a value no ledger of the process had before, whenever a record leaves `txs`
    // (under the exclusive lock, before the record is freed): a zyr_ledger_tx_ref_t taken at
    // this value points at a live record while it lasts.
    uint64_t txs_generation = zyr_ledger_pvt_next_generation();

    std::shared_mutex tokens_rwlock;
    std::vector<zyr_ledger_token_item *> tokens; // declared tokens, in table order
    std::unordered_map<std::string, zyr_ledger_token_item *> tokens_by_ticker; // same records, by ticker

    std::shared_mutex balances_rwlock;
    std::vector<zyr_ledger_detail::balance_item *> balance_order; // table order
    std::unordered_map<std::string, zyr_ledger_detail::balance_item *> balance_accounts;

    std::shared_mutex threshold_txs_rwlock;
    std::list<zyr_ledger_detail::threshold_item> threshold_txs; // arrival order
    std::unordered_set<zyr_hash_fast_t, zyr_ledger_detail::hash_key_hasher, zyr_ledger_detail::hash_key_eq>
        threshold_hashes; // the same records' hashes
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
    bool cache_load_running = false; // the group reads still run on the database's worker

    bool flag_0002 = false, flag_0100 = false;
    bool check_emissions = false, cache_enabled = false, mapped = false, threshold_enabled = false;

    std::vector<zyr_ledger_detail::notifier> cross_net_tx_notifiers, tx_add_notifiers, event_notifiers;
    // Guards tx_add_notifiers and cross_net_tx_notifiers; never held while one is called.
    std::shared_mutex tx_notifiers_rwlock;

    std::vector<zyr_ledger_hal_item_t> hard_accept_list;
    std::vector<zyr_ledger_hal_item_t> hard_reject_list; // counted, consulted by no check

    // Registered stake-lock emissions by stake-lock transaction hash (zyr_ledger_emission.cpp).
    std::shared_mutex stake_locks_rwlock;
    std::unordered_map<zyr_hash_fast_t, std::unique_ptr<zyr_ledger_stake_lock_item_t>, zyr_ledger_detail::hash_key_hasher,
                       zyr_ledger_detail::hash_key_eq>
        stake_locks;

    // Rewards taken, by their 64-byte key (block hash, signer key hash).
    std::shared_mutex rewards_rwlock;
    std::unordered_map<std::string, std::unique_ptr<zyr_ledger_reward_item_t>> rewards;

    // Recorded events by transaction hash, and the keys allowed to sign them (empty: all).
    std::shared_mutex events_rwlock;
    std::unordered_map<zyr_hash_fast_t, std::unique_ptr<zyr_ledger_event_item_t, zyr_ledger_detail::event_item_free>,
                       zyr_ledger_detail::hash_key_hasher, zyr_ledger_detail::hash_key_eq>
        events;
    std::shared_mutex event_pkeys_rwlock;
    std::unordered_set<zyr_hash_fast_t, zyr_ledger_detail::hash_key_hasher, zyr_ledger_detail::hash_key_eq> event_pkeys;
    // Services' event callbacks and the event subscribers (event_notifiers), under one lock
    // that is never held while a callback runs.
    std::shared_mutex srv_callbacks_rwlock;
    std::unordered_map<uint64_t, zyr_ledger_srv_decree_callback_t> event_verificators_type_8000;
    std::unordered_map<uint64_t, zyr_ledger_event_verify_callback_t> event_verificators;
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
/* How many records the last insertion on this thread stepped over to find its place. */
size_t zyr_ledger_pvt_tx_place_steps(void);
/* Marks output out_idx of the stored transaction spent by spender (created at spender_time).
 * 0; -1 unknown transaction or index; -2 already spent. */
int zyr_ledger_pvt_tx_out_spend(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash, uint32_t out_idx,
                                const zyr_hash_fast_t *spender, uint64_t spender_time);
/* Clears that mark. 0; -1 unknown transaction or index; -2 not spent. */
int zyr_ledger_pvt_tx_out_release(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash, uint32_t out_idx);
/* The cache value of a stored record: sizes, cache part, datum. Empty when not stored. */
std::vector<uint8_t> zyr_ledger_pvt_tx_cache_value(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash);
/* The same value formed in a buffer of the caller's (its capacity reused); false, the buffer
 * left as it was, when the transaction is not in the table. Throws std::bad_alloc. */
bool zyr_ledger_pvt_tx_cache_value_into(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash,
                                        std::vector<uint8_t> &value);
/* A time-locked output's record, not yet queued (calloc'd, owned by the caller until
 * zyr_ledger_pvt_locked_out_insert): the ticker is the first ticker_size bytes of ticker, cut
 * to the record's field and ended there. NULL on memory. */
zyr_ledger_locked_out_t *zyr_ledger_pvt_locked_out_new(const zyr_chain_addr_t *addr, uint256_t value,
                                                       const char *ticker, size_t ticker_size, uint64_t unlock_time);

/* ---- chain callbacks (registered on the network's default transaction chain) ---- */
void zyr_ledger_pvt_blockchain_timer_callback(zyr_chain_t *chain, uint64_t time, void *arg, bool reverse);
void zyr_ledger_pvt_blockchain_cutoff_callback(void *arg, zyr_chain_t *chain, uint64_t cell_id,
                                               const zyr_hash_fast_t *atom_hash, void *atom, size_t atom_size,
                                               uint64_t atom_time);

/* Frees every token record of the ledger (the ledger is being freed; zyr_ledger_token.cpp). */
void zyr_ledger_pvt_tokens_free(zyr_ledger_t *ledger);

/* The ledger's verbose switch ("ledger"/"debug_more"). */
bool zyr_ledger_pvt_debug_more(void);

/* ---- rewards (record layer: transaction adding and removal) ---- */

/* The reward record of that 64-byte key, or NULL (borrowed; callers use only found or not). */
zyr_ledger_reward_item_t *zyr_ledger_pvt_reward_find(zyr_ledger_t *ledger, const uint8_t *reward_key);
/* The 64-byte key of a reward: the block hash, then the signer key hash (out holds 64 bytes). */
void zyr_ledger_pvt_reward_key(const zyr_hash_fast_t *block_hash, const zyr_hash_fast_t *sign_pkey_hash,
                               uint8_t *out);
/* A record of the reward of that key as taken by spender, not yet in the table (owned by the
 * caller); NULL on memory. Made before an addition changes anything, so that recording it
 * cannot fail half-way. */
std::unique_ptr<zyr_ledger_reward_item_t> zyr_ledger_pvt_reward_item(const uint8_t *reward_key,
                                                                    const zyr_hash_fast_t *spender);
/* Records the reward as taken; the table takes the item. 0; -1 a NULL argument or a reward
 * already taken (the item is freed); -2 memory (logged). */
int zyr_ledger_pvt_reward_add(zyr_ledger_t *ledger, std::unique_ptr<zyr_ledger_reward_item_t> item);
/* Opens the reward of that 64-byte key again. 0; -1 not taken or a NULL argument. */
int zyr_ledger_pvt_reward_remove(zyr_ledger_t *ledger, const uint8_t *reward_key);

/* ---- events ---- */

/* Verifies the transaction's event item and, with add, records it and tells the subscribers
 * ('a'). 0 passes; -1 already recorded or no verificator; -2..-12 a malformed or unauthorised
 * event; else the service's own result. With for_apply a service's refusal or a missing
 * verificator gives 0 (the structural refusals stand). */
int zyr_ledger_pvt_event_verify_add(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash, zyr_chain_datum_tx_t *tx,
                                    bool add, bool for_apply);
/* The stand-alone form of a record (freed with zyr_chain_datum_tx_event_delete), or NULL. */
zyr_chain_tx_event_t *zyr_ledger_pvt_event_to_tx_event(const zyr_ledger_event_item_t *item);
/* Deletes the transaction's event record and tells the subscribers ('d'). 0; -1 none. */
int zyr_ledger_pvt_event_remove(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash);

/* ---- transaction adding and removal (zyr_ledger_tx_add.cpp, zyr_ledger_tx_remove.cpp) ---- */

/* Puts a prepared time-locked record (zyr_ledger_pvt_locked_out_new; owned by the list
 * afterwards) in unlock order, before the first of an equal or later unlock time. */
void zyr_ledger_pvt_locked_out_insert(zyr_ledger_t *ledger, zyr_ledger_locked_out_t *rec);
/* Retries the held-back transactions (the caller holds no ledger lock). */
void zyr_ledger_pvt_threshold_proc(zyr_ledger_t *ledger);
/* Drops the held-back transactions that arrived before now_ns minus two hours. */
void zyr_ledger_pvt_threshold_sweep(zyr_ledger_t *ledger, uint64_t now_ns);
/* Frees every held-back record (ledger freed or purged; the caller holds the lock or is alone). */
void zyr_ledger_pvt_threshold_clear_locked(zyr_ledger_t *ledger);
/* Calls the transaction listeners, then (cross_net) the cross-network ones. */
void zyr_ledger_pvt_tx_notify(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx, zyr_chain_datum_tx_t *cross_tx,
                              const zyr_hash_fast_t *tx_hash, char opcode, void *notify_data, bool cross_net);
/* The "txs" cache group of the ledger's network ("" when the network has no name). */
std::string zyr_ledger_pvt_cache_group(zyr_ledger_t *ledger, const char *word);

namespace zyr_ledger_detail {
// One unsigned cache record on its way to the signer.
struct cache_record {
    std::string group, key;
    std::vector<uint8_t> value;
    uint64_t stamp = 0;
    // Not stored at all without the database's signing key (the balances, written as the
    // database's own signed local writes are); otherwise stored with its checksum alone.
    bool sign_required = false;
};
// The cache records of one transaction change ("txs" group), written in one call.
struct cache_batch {
    std::string group; // empty: the network has no name, nothing is written
    std::vector<cache_record> records;
    // Room for n records and the group name; false on memory.
    bool prepare(zyr_ledger_t *ledger, size_t n);
    // Adds the stored record's current cache value (left out when it cannot be formed).
    void add_record(zyr_ledger_t *ledger, const zyr_hash_fast_t &hash);
    // Hands the records to the cache signer (zyr_ledger_pvt_cache_sign_post); the batch is
    // left empty.
    void write();
};
// While one is held on a thread (and a_on), the records this thread queues to the cache signer
// are gathered and handed over in one hand-off, in the order queued, when the outermost one is
// released (or destroyed). A flush on the thread hands over what it gathered first.
class cache_sign_hold {
public:
    explicit cache_sign_hold(bool a_on);
    ~cache_sign_hold() { release(); }
    void release();
    cache_sign_hold(const cache_sign_hold &) = delete;
    cache_sign_hold &operator=(const cache_sign_hold &) = delete;

private:
    bool m_held;
};
} // namespace zyr_ledger_detail

/* ---- cache signer (zyr_ledger_cache_sign.cpp) ---- */

/* Queues records (moved from) to be signed with the database's key and then stored, in queue
 * order, by the signer's workers; waits while the queue is full. Without a worker the caller
 * signs and stores them itself. Under a cache_sign_hold they are gathered first. */
void zyr_ledger_pvt_cache_sign_post(zyr_ledger_detail::cache_record *records, size_t count);
/* A record to fill and queue: one this thread queued before and the signer has stored, its
 * buffers kept (assigning into them allocates nothing while they are large enough), or a new
 * one. */
zyr_ledger_detail::cache_record zyr_ledger_pvt_cache_record_take(void);
/* Waits until every record queued before has been handed to the database (a removal, a
 * purge or a ledger's end must not be overtaken by an older write); what a hold gathered on
 * this thread is queued first. */
void zyr_ledger_pvt_cache_sign_flush(void);
/* What the signer did since the process started: hand-offs of records (one per addition, with
 * its balance changes; one per other transaction batch or balance change), those of them that waited because the queue was full and
 * how long they waited, batches taken with their records, and records stored (after the
 * repeats of a key in a batch folded away). */
typedef struct zyr_ledger_pvt_sign_stats {
    uint64_t posts, full_waits, full_wait_ns, batches, records, stored;
} zyr_ledger_pvt_sign_stats_t;
zyr_ledger_pvt_sign_stats_t zyr_ledger_pvt_cache_sign_stats(void);
/* Test hook: called by a signer after each record it signed, with that record's place in its
 * batch (from 1) and the batch's size; NULL: none. */
typedef void (*zyr_ledger_pvt_sign_hook_t)(size_t signed_in_batch, size_t batch_size);
void zyr_ledger_pvt_test_sign_hook(zyr_ledger_pvt_sign_hook_t hook);

/* Test hooks. fail_alloc_after: the n-th allocation of the next preparations of adding fails
 * (0: none). batch_observer: sees every transaction cache batch before it is written. */
void zyr_ledger_pvt_test_fail_alloc_after(int n);
typedef void (*zyr_ledger_pvt_batch_observer_t)(const struct zyr_store_obj *objs, size_t count);
void zyr_ledger_pvt_test_batch_observer(zyr_ledger_pvt_batch_observer_t observer);

/* ---- local cache (zyr_ledger_cache.cpp) ---- */

/* Starts reading the cache groups and waits (bounded) for the tokens group. */
void zyr_ledger_pvt_cache_load_start(zyr_ledger_t *ledger);
/* Waits (bounded) until the group reads have ended (the ledger is being freed). */
void zyr_ledger_pvt_cache_load_wait(zyr_ledger_t *ledger);
/* The loaders of one group's records (rc 0 when records were read): 1 all went through, 0
 * stopped early. They only load; the group sequence is the caller's. */
struct zyr_global_db_obj;
int zyr_ledger_pvt_cache_load_tokens(zyr_ledger_t *ledger, int rc, const struct zyr_global_db_obj *objs, size_t count);
int zyr_ledger_pvt_cache_load_emissions(zyr_ledger_t *ledger, int rc, const struct zyr_global_db_obj *objs,
                                        size_t count);
int zyr_ledger_pvt_cache_load_stake_locks(zyr_ledger_t *ledger, int rc, const struct zyr_global_db_obj *objs,
                                          size_t count);
int zyr_ledger_pvt_cache_load_txs(zyr_ledger_t *ledger, int rc, const struct zyr_global_db_obj *objs, size_t count);
int zyr_ledger_pvt_cache_load_balances(zyr_ledger_t *ledger, int rc, const struct zyr_global_db_obj *objs,
                                       size_t count);
