/*
 * Reading the ledger's local cache back, the final ordering of the transaction table, and
 * the purge. The groups are read on the database's worker in the order tokens, emissions,
 * stake_lock, txs, balances; creation waits for the tokens group. Every record comes from the
 * local database and is checked against its own size fields before it is read: a record
 * that disagrees with itself is skipped with an error line (transactions end their group on
 * a size mismatch), so no loader reads past a value.
 */
#include "chain/node/ledger/zyr_ledger_cache.h"

#include "chain/node/ledger/zyr_ledger_emission_pvt.h"
#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "chain/node/ledger/zyr_ledger_token.h"

#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "sdk/core/zyr_log.h"
#include "sdk/net/global_db/zyr_global_db.h"

#include <chrono>
#include <new>

// Reads the cached tables back as a chain of asynchronous steps and empties them again on request.
// Each step asks the global database for one group, its callback hands the records to that group's
// loader, and the loader's result decides whether the next group is requested. A group that can't
// be queued goes through the same path with an error code, so the chain always reaches its end.
// Two flags under load_mutex, signalled through one condition variable, tell other threads how far
// it has got. Tokens have to come before emissions, because an emission is stored inside its
// token.
#define LOG_TAG "zyr_ledger"

namespace {

// How long creation waits for the tokens group, and freeing for the remaining reads.
constexpr auto c_cache_wait = std::chrono::seconds(30);

// The step number indexes this table and c_cache_loaders alike, and c_cache_steps is taken from
// this one. A word added, removed or moved here needs the same change there, or a group's records
// go to the wrong loader.
const char *const c_cache_words[] = {"tokens", "emissions", "stake_lock", "txs", "balances"};
constexpr size_t c_cache_steps = sizeof c_cache_words / sizeof c_cache_words[0];

using cache_loader_t = int (*)(zyr_ledger_t *, int, const zyr_global_db_obj_t *, size_t);
const cache_loader_t c_cache_loaders[] = {zyr_ledger_pvt_cache_load_tokens, zyr_ledger_pvt_cache_load_emissions,
                                          zyr_ledger_pvt_cache_load_stake_locks, zyr_ledger_pvt_cache_load_txs,
                                          zyr_ledger_pvt_cache_load_balances};

// Carries one step through the database's callback argument. The ledger pointer is borrowed, not
// owned, so the ledger has to outlive the chain of reads.
struct cache_step {
    zyr_ledger_t *ledger;
    size_t step;
};

void s_cache_request(zyr_ledger_t *a_ledger, size_t a_step);

void s_cache_tokens_done(zyr_ledger_t *a_ledger)
{
    // Two different conditions are waited for on this one variable: cache_loaded by the start of
    // the load, cache_load_running by the wait before freeing. Hence notify_all, as waking a
    // single thread could pick the one whose condition still doesn't hold.
    std::lock_guard l_lock(a_ledger->priv->load_mutex);
    a_ledger->priv->cache_loaded = true;
    a_ledger->priv->load_cond.notify_all();
}

void s_cache_all_done(zyr_ledger_t *a_ledger)
{
    std::lock_guard l_lock(a_ledger->priv->load_mutex);
    a_ledger->priv->cache_loaded = true;
    a_ledger->priv->cache_load_running = false;
    a_ledger->priv->load_cond.notify_all();
}

// One group has been read: load it, then ask for the next (an allocation failure in the
// emissions or transactions ends the sequence).
void s_cache_step_run(zyr_ledger_t *a_ledger, size_t a_step, int a_rc, const zyr_global_db_obj_t *a_objs, size_t a_count)
{
    // A loader answers 1 when it went through its group, 0 when it gave the group up, and -1 when
    // the whole sequence has to end. Only a negative answer stops the chain: a transactions group
    // given up with 0 is still followed by the balances.
    int l_went = c_cache_loaders[a_step](a_ledger, a_rc, a_objs, a_count);
    // Creation is released as soon as the tokens are in, whatever the loader answered, and before
    // the next group is asked for.
    if (a_step == 0)
        s_cache_tokens_done(a_ledger);
    bool l_stop = l_went < 0;
    // With five groups the last step is 4, and 4 + 1 >= 5 ends the chain. Ending early comes here
    // too, so cache_load_running is cleared on either path and a waiter isn't left to its timeout.
    if (l_stop || a_step + 1 >= c_cache_steps)
        s_cache_all_done(a_ledger);
    else
        s_cache_request(a_ledger, a_step + 1);
}

bool s_cache_values_cb(zyr_global_db_instance_t *, int a_rc, const char *, size_t, size_t a_count,
                       zyr_global_db_obj_t *a_values, void *a_arg)
{
    auto *l_step = (cache_step *)a_arg;
    zyr_ledger_t *l_ledger = l_step->ledger;
    size_t l_n = l_step->step;
    // Both fields are copied out first. The step is freed before the loader runs, since running it
    // may request the next group, which allocates a step of its own.
    delete l_step;
    s_cache_step_run(l_ledger, l_n, a_rc, a_values, a_count);
    return false;
}

void s_cache_request(zyr_ledger_t *a_ledger, size_t a_step)
{
    // The name stays empty when building it runs out of memory, and the test below treats that
    // like any other group that can't be queued.
    std::string l_group;
    try {
        l_group = zyr_ledger_pvt_cache_group(a_ledger, c_cache_words[a_step]);
    } catch (const std::bad_alloc &) {
    }
    auto *l_arg = l_group.empty() ? nullptr : new (std::nothrow) cache_step{a_ledger, a_step};
    // Once the request is accepted the step belongs to the callback, which may already have run
    // and deleted it on the worker, so l_arg must not be touched after a 0. On any other result it
    // is still owned here.
    if (l_arg && zyr_global_db_get_all(l_group.c_str(), 0, s_cache_values_cb, l_arg) == 0)
        return;
    // Not queued (no name, no database, memory): the group reads as empty.
    delete l_arg;
    // Runs the loader on the calling thread with rc -1, which each loader takes as nothing to read
    // and answers with 1, so the chain goes on. Without a database all five steps nest this way,
    // two calls deep for each, and finish before the first request returns.
    s_cache_step_run(a_ledger, a_step, -1, nullptr, 0);
}

std::string s_cache_ticker(const char *a_field, size_t a_size)
{
    // A ticker that fills its field has no terminator, so the length is bounded by the field: ten
    // characters in a ten-byte field give a string of ten.
    return std::string(a_field, strnlen(a_field, a_size));
}

// Whether a stored transaction datum is whole: its header and its item area fill the value.
bool s_cache_tx_whole(const uint8_t *a_datum, uint64_t a_size)
{
    // The size is tested before the header is read. The comparison after it is for equality, so
    // trailing bytes are refused as well as missing ones, and the sum is formed in 64 bits.
    if (a_size < sizeof(zyr_chain_datum_tx_t))
        return false;
    auto *l_tx = (const zyr_chain_datum_tx_t *)a_datum;
    return (uint64_t)sizeof(zyr_chain_datum_tx_t) + l_tx->header.tx_items_size == a_size;
}

} // namespace

void zyr_ledger_pvt_cache_load_start(zyr_ledger_t *ledger)
{
    zyr_ledger_private_t *l_priv = ledger->priv;
    {
        // The flags are set before the first request, because a group that can't be queued is
        // processed inside that call and may finish the whole chain. Resetting them afterwards
        // would wipe out its result. The lock is dropped before the request for the same reason:
        // the steps take load_mutex themselves.
        std::lock_guard l_lock(l_priv->load_mutex);
        l_priv->cache_loaded = false;
        l_priv->cache_load_running = true;
    }
    s_cache_request(ledger, 0);
    std::unique_lock l_lock(l_priv->load_mutex);
    // The predicate is tested before sleeping, so a tokens group that is already done costs no
    // wait. Running out of time only logs: the reads go on and the caller continues with a ledger
    // that is still filling.
    if (!l_priv->load_cond.wait_for(l_lock, c_cache_wait, [&] { return l_priv->cache_loaded; }))
        log_it(ZYR_LOG_WARNING, "Ledger cache of network %s is still loading", ledger->net->name ? ledger->net->name : "");
}

void zyr_ledger_pvt_cache_load_wait(zyr_ledger_t *ledger)
{
    zyr_ledger_private_t *l_priv = ledger->priv;
    std::unique_lock l_lock(l_priv->load_mutex);
    // Returns at once when no load is running. The result of the wait isn't passed on, so a caller
    // can't tell a finished load from one that used up the time.
    l_priv->load_cond.wait_for(l_lock, c_cache_wait, [&] { return !l_priv->cache_load_running; });
}

int zyr_ledger_pvt_cache_load_tokens(zyr_ledger_t *ledger, int rc, const zyr_global_db_obj_t *objs, size_t count)
{
    if (rc != 0 || !objs) {
        log_it(ZYR_LOG_NOTICE, "No ledger cache found");
        return 1;
    }
    for (size_t i = 0; i < count; i++) {
        const zyr_global_db_obj_t &o = objs[i];
        // A token's value is its current supply, one uint256_t, followed by the token datum. A
        // value no longer than the supply holds no datum and is passed over without a log line.
        if (!o.key || !o.value || o.value_len <= sizeof(uint256_t))
            continue;
        const uint8_t *l_datum = o.value + sizeof(uint256_t);
        size_t l_size = o.value_len - sizeof(uint256_t);
        if (l_size < sizeof(zyr_chain_datum_token_t) ||
            s_cache_ticker(((const zyr_chain_datum_token_t *)l_datum)->ticker, 10) != o.key) {
            log_it(ZYR_LOG_WARNING, "Corrupted token with ticker [%s], need to 'ledger reload' to update cache", o.key);
            continue;
        }
        if (zyr_ledger_token_add(ledger, l_datum, l_size) != 0)
            continue;
        // The supply comes from the front of the value, not from the datum, so it is written over
        // the token's field once the add has succeeded. The token is looked up again under the
        // write lock, as the add returns only a status.
        std::unique_lock l_lock(ledger->priv->tokens_rwlock);
        if (zyr_ledger_token_item_t *l_token = zyr_ledger_pvt_find_token_locked(ledger, o.key))
            memcpy(&l_token->current_supply, o.value, sizeof(uint256_t));
    }
    return 1;
}

int zyr_ledger_pvt_cache_load_emissions(zyr_ledger_t *ledger, int rc, const zyr_global_db_obj_t *objs, size_t count)
{
    if (rc != 0 || !objs)
        return 1;
    for (size_t i = 0; i < count; i++) {
        const zyr_global_db_obj_t &o = objs[i];
        // The value starts with the hash that goes into tx_used_out, and the rest is the emission
        // datum. The emission's own hash is the record's key in text form.
        if (!o.key || !o.value || o.value_len < sizeof(zyr_hash_fast_t) + 1)
            continue;
        const uint8_t *l_datum = o.value + sizeof(zyr_hash_fast_t);
        size_t l_size = o.value_len - sizeof(zyr_hash_fast_t);
        zyr_hash_fast_t l_hash;
        if (l_size < sizeof(((zyr_chain_datum_token_emission_t *)nullptr)->hdr) ||
            zyr_chain_hash_fast_from_str(o.key, &l_hash) != 0) {
            log_it(ZYR_LOG_ERROR, "Wrong emission cache record %s", o.key);
            continue;
        }
        std::string l_ticker = s_cache_ticker(((const zyr_chain_datum_token_emission_t *)l_datum)->hdr.ticker, 10);
        // Emissions live in their token's tables, so one whose token didn't load has nowhere to go
        // and is skipped. The remaining records are still tried.
        zyr_ledger_token_item_t *l_token = zyr_ledger_pvt_find_token(ledger, l_ticker.c_str());
        if (!l_token) {
            log_it(ZYR_LOG_WARNING, "Not found token with ticker [%s], need to 'ledger reload' to update cache",
                   l_ticker.c_str());
            continue;
        }
        auto *l_item = new (std::nothrow) zyr_ledger_emission_item{};
        auto *l_copy = l_item ? (zyr_chain_datum_token_emission_t *)malloc(l_size) : nullptr;
        if (!l_copy) {
            delete l_item;
            zyr_log_alloc_error();
            return -1;
        }
        memcpy(l_copy, l_datum, l_size);
        l_item->emission_hash = l_hash;
        l_item->datum = l_copy;
        l_item->datum_size = l_size;
        memcpy(&l_item->tx_used_out, o.value, sizeof l_item->tx_used_out);
        std::unique_lock l_lock(l_token->emissions_rwlock);
        // Three outcomes leave this block. Taken: both containers hold the item. Failed: memory
        // ran out, and the load ends with -1. Neither: the hash was already present, so the entry
        // in place stays and the new copy is freed below.
        bool l_taken = false, l_failed = false;
        try {
            if (!l_token->emissions.count(l_hash)) {
                l_token->emissions[l_hash] = l_item;
                try {
                    l_token->emissions_order.emplace_back(l_item);
                    l_taken = true;
                } catch (...) {
                    // The map and the order list have to agree. If the list can't grow, the map
                    // entry is taken back before the item is freed, or the map would keep a
                    // dangling pointer.
                    l_token->emissions.erase(l_hash);
                    throw;
                }
            }
        } catch (const std::bad_alloc &) {
            l_failed = true;
        }
        if (l_taken)
            continue;
        free(l_copy);
        delete l_item;
        if (l_failed) {
            zyr_log_alloc_error();
            return -1;
        }
    }
    return 1;
}

int zyr_ledger_pvt_cache_load_stake_locks(zyr_ledger_t *ledger, int rc, const zyr_global_db_obj_t *objs, size_t count)
{
    if (rc != 0 || !objs)
        return 1;
    for (size_t i = 0; i < count; i++) {
        const zyr_global_db_obj_t &o = objs[i];
        zyr_hash_fast_t l_hash, l_used;
        // The key is one hash in text and the value exactly one hash in binary, the l_used handed
        // to the add. Other lengths are passed over silently.
        if (!o.key || !o.value || o.value_len != sizeof(zyr_hash_fast_t) || zyr_chain_hash_fast_from_str(o.key, &l_hash))
            continue;
        memcpy(&l_used, o.value, sizeof l_used);
        // Only -2 is reported, and only with the extra debug output on. The loop carries on
        // whatever the add returns, so one failed item doesn't cost the others.
        if (zyr_ledger_pvt_stake_lock_item_add(ledger, &l_hash, &l_used) == -2 && zyr_ledger_pvt_debug_more())
            log_it(ZYR_LOG_ERROR, "Error: memory allocation when try adding item 'zyr_ledger_stake_lock_item_t' to hash-table");
    }
    return 1;
}

int zyr_ledger_pvt_cache_load_txs(zyr_ledger_t *ledger, int rc, const zyr_global_db_obj_t *objs, size_t count)
{
    if (rc != 0 || !objs)
        return 1;
    for (size_t i = 0; i < count; i++) {
        const zyr_global_db_obj_t &o = objs[i];
        uint64_t l_cache_size = 0, l_datum_size = 0;
        // Layout of a value: 8 bytes of cache size, 8 bytes of datum size, the cache part, then
        // the datum. Sizes of 100 and 300 therefore need a value of exactly 416 bytes.
        if (o.value && o.value_len >= 16) {
            memcpy(&l_cache_size, o.value, 8);
            memcpy(&l_datum_size, o.value + 8, 8);
        }
        // Each size is held against the value's length before the two are added, so a huge stored
        // size can't wrap the sum round to a length that seems to match.
        if (!o.value || o.value_len < 16 || l_cache_size > o.value_len || l_datum_size > o.value_len ||
            o.value_len != 16 + l_cache_size + l_datum_size) {
            log_it(ZYR_LOG_ERROR, "Worng ledger_cache_gdb_record size");
            return 0;
        }
        if (l_cache_size < ZYR_LEDGER_TX_CACHE_HEAD_SIZE || l_datum_size < sizeof(zyr_chain_datum_tx_t)) {
            zyr_log_alloc_error();
            return 0;
        }
        const uint8_t *l_cache = o.value + 16, *l_datum = l_cache + l_cache_size;
        zyr_ledger_tx_cache_t l_head;
        memcpy(&l_head, l_cache, ZYR_LEDGER_TX_CACHE_HEAD_SIZE);
        zyr_hash_fast_t l_key_hash = {}, l_hash = {};
        const char *l_bad = nullptr;
        // The order of these tests matters: the datum's item area must be known to fill the value
        // before the outputs are counted from it. The output count also fixes the cache part's
        // size, one spender hash per output after the head.
        if (!o.key || zyr_chain_hash_fast_from_str(o.key, &l_key_hash) != 0)
            l_bad = "key is not a hash";
        else if (!s_cache_tx_whole(l_datum, l_datum_size))
            l_bad = "datum size disagrees with its header";
        else if (zyr_hash_fast(l_datum, l_datum_size, &l_hash), memcmp(&l_hash, &l_key_hash, sizeof l_hash))
            l_bad = "key is not the datum's hash";
        else if (l_cache_size != ZYR_LEDGER_TX_CACHE_HEAD_SIZE + (uint64_t)l_head.out_count * sizeof(zyr_hash_fast_t) ||
                 l_head.out_count != zyr_ledger_pvt_tx_out_count((const zyr_chain_datum_tx_t *)l_datum))
            l_bad = "output count disagrees";
        if (!l_bad) {
            static const zyr_hash_fast_t s_blank = {};
            uint32_t l_spent = 0;
            // A hash that isn't all zero marks a spent output. With three outputs of which one has
            // a spender, l_spent is 1, and the stored spent_count has to be 1 too.
            for (uint32_t k = 0; k < l_head.out_count; k++)
                l_spent += memcmp(l_cache + ZYR_LEDGER_TX_CACHE_HEAD_SIZE + (size_t)k * sizeof(zyr_hash_fast_t), &s_blank,
                                  sizeof s_blank) != 0;
            if (l_spent != l_head.spent_count)
                l_bad = "spent count disagrees with its spenders";
        }
        if (l_bad) {
            log_it(ZYR_LOG_ERROR, "Ledger cache record %s skipped: %s", o.key ? o.key : "", l_bad);
            continue;
        }
        // The record owns a copy of the datum whether or not the ledger is mapped.
        auto *l_copy = (zyr_chain_datum_tx_t *)malloc(l_datum_size);
        zyr_ledger_tx_item_t *l_item = nullptr;
        if (l_copy) {
            memcpy(l_copy, l_datum, l_datum_size);
            l_item = zyr_ledger_pvt_tx_item_new(ledger, l_copy, &l_hash, nullptr);
        }
        if (!l_item) {
            free(l_copy);
            zyr_log_alloc_error();
            return -1;
        }
        if (!ledger->priv->mapped)
            free(l_copy); // the record made its own copy; a mapped ledger's record keeps this one
        // Overwrites the head and the spender hashes that follow it in one copy. This relies on
        // the earlier check that l_cache_size is exactly the head plus one hash for each output
        // found in the datum.
        memcpy(&l_item->cache, l_cache, l_cache_size);
        // A record that isn't inserted stays owned here. In a mapped ledger the datum copy made
        // above is freed separately, before the record that points to it. The loop then goes on
        // with the next record.
        if (zyr_ledger_pvt_tx_item_insert(ledger, l_item) != 0) {
            if (ledger->priv->mapped)
                free(l_item->tx);
            zyr_ledger_pvt_tx_item_free(ledger, l_item);
        }
    }
    return 1;
}

int zyr_ledger_pvt_cache_load_balances(zyr_ledger_t *ledger, int rc, const zyr_global_db_obj_t *objs, size_t count)
{
    if (rc != 0 || !objs)
        return 1;
    zyr_ledger_private_t *l_priv = ledger->priv;
    for (size_t i = 0; i < count; i++) {
        const zyr_global_db_obj_t &o = objs[i];
        const char *l_space = o.key ? strchr(o.key, ' ') : nullptr;
        // The key has the ticker after its first space. A key with no space, nothing after it, or
        // a ticker that wouldn't fit its field with the terminator is skipped, so the copy below
        // never cuts a ticker short.
        if (!l_space || !o.value || o.value_len != sizeof(uint256_t) || !l_space[1] ||
            strlen(l_space + 1) >= sizeof(((zyr_ledger_detail::balance_item *)nullptr)->ticker))
            continue;
        try {
            std::unique_lock l_lock(l_priv->balances_rwlock);
            auto l_it = l_priv->balance_accounts.find(o.key);
            // An account that already exists keeps its item and its place in the order; only the
            // amount is replaced by the stored one.
            if (l_it != l_priv->balance_accounts.end()) {
                memcpy(&l_it->second->balance, o.value, sizeof(uint256_t));
                continue;
            }
            auto l_item = std::make_unique<zyr_ledger_detail::balance_item>();
            l_item->key = o.key;
            strncpy(l_item->ticker, l_space + 1, sizeof l_item->ticker - 1);
            memcpy(&l_item->balance, o.value, sizeof(uint256_t));
            l_priv->balance_order.push_back(l_item.get());
            try {
                l_priv->balance_accounts.emplace(l_item->key, l_item.get());
            } catch (...) {
                // The unique_ptr owns the item until both containers hold it. If the second
                // insertion throws, the item is about to be deleted, so its raw pointer must leave
                // the order list first. After release() the list's pointer is the one the purge
                // deletes through.
                l_priv->balance_order.pop_back();
                throw;
            }
            l_item.release();
        } catch (const std::bad_alloc &) {
            zyr_log_alloc_error();
            return 0;
        }
    }
    return 1;
}

/* ---- load end and purge ---- */

void zyr_ledger_load_end(zyr_ledger_t *ledger)
{
    if (!ledger)
        return;
    zyr_ledger_private_t *l_priv = ledger->priv;
    std::unique_lock l_lock(l_priv->txs_rwlock);
    // A list sort is stable, so transactions with equal creation times keep the order they already
    // had.
    l_priv->txs_order.sort([](const zyr_ledger_tx_item_t *a, const zyr_ledger_tx_item_t *b) {
        return a->cache.created_time < b->cache.created_time;
    });
    // Each record's link is its position in the list; the sort moves nodes, not positions.
    for (auto l_it = l_priv->txs_order.begin(); l_it != l_priv->txs_order.end(); ++l_it)
        *(zyr_ledger_detail::tx_order_t::iterator *)(*l_it)->link = l_it;
    l_priv->txs_order_sorted = true;
}

void zyr_ledger_purge(zyr_ledger_t *ledger, bool preserve_db)
{
    if (!ledger) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", "zyr_ledger_purge", __LINE__, c_error_sanity_check);
        return;
    }
    zyr_ledger_private_t *l_priv = ledger->priv;
    auto l_erase = [&](const char *a_word) {
        if (preserve_db)
            return;
        std::string l_group = zyr_ledger_pvt_cache_group(ledger, a_word);
        if (!l_group.empty())
            (void)zyr_global_db_erase_table_sync(l_group.c_str());
    };
    {
        // The threshold, transactions and balances locks are held together, taken in that order.
        // Code that needs more than one of them has to keep the same order, or two threads can
        // block each other.
        std::unique_lock l_thr(l_priv->threshold_txs_rwlock);
        std::unique_lock l_txs(l_priv->txs_rwlock);
        // The list and the map refer to the same records, which are freed once, through the list.
        // Until both are cleared they hold dangling pointers, which the exclusive lock keeps from
        // other threads.
        for (zyr_ledger_tx_item_t *l_item : l_priv->txs_order)
            zyr_ledger_pvt_tx_item_free(ledger, l_item);
        l_priv->txs_order.clear();
        l_priv->txs.clear();
        l_priv->txs_generation = zyr_ledger_pvt_next_generation();
        l_priv->txs_order_sorted = true;
        {
            std::unique_lock l_bal(l_priv->balances_rwlock);
            for (zyr_ledger_detail::balance_item *l_bal_item : l_priv->balance_order)
                delete l_bal_item;
            l_priv->balance_order.clear();
            l_priv->balance_accounts.clear();
        }
        zyr_ledger_pvt_threshold_clear_locked(ledger);
    }
    zyr_ledger_pvt_tokens_free(ledger); // takes the tokens lock; emissions go with their token
    {
        std::unique_lock l_locks(l_priv->stake_locks_rwlock);
        l_priv->stake_locks.clear();
    }
    // The flush hands over what this thread has gathered and waits until no queued record is
    // pending. It has to come before the erasing below: a record stored afterwards would bring
    // back an entry of the emptied ledger.
    if (!preserve_db)
        zyr_ledger_pvt_cache_sign_flush(); // no queued record may land in the emptied groups
    for (const char *w : {"txs", "spent_txs", "balances", "tokens", "emissions", "stake_lock"})
        l_erase(w);
    // Nothing waits for this flag to become false, so no notification is needed.
    std::lock_guard l_lock(l_priv->load_mutex);
    l_priv->cache_loaded = false;
}
