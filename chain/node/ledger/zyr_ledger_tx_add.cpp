/*
 * Adding a checked transaction to the ledger: the entry with its hold-back of transactions
 * that wait for what they spend, spending the inputs, crediting (or parking) the outputs,
 * handing polls, votes and events to their services, the record, the listeners and the
 * cache batch, and the retry of held-back transactions.
 *
 * Everything an addition allocates (its record with the datum copy, the reward records, the
 * time-locked records, the cache batch) is allocated before the first table changes, so a
 * memory failure returns -1 with the ledger as it was. Each table change takes its own lock
 * for that change alone; listeners and service callbacks run with no ledger lock held.
 */
#include "chain/node/ledger/zyr_ledger_tx_add.h"

#include "chain/node/ledger/zyr_ledger_emission_pvt.h"
#include "chain/node/ledger/zyr_ledger_out.h"
#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "chain/node/ledger/zyr_ledger_tx_check_pvt.h"

#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_pkt.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <new>

#define LOG_TAG "zyr_ledger"

namespace {

// Test hook counter read by s_alloc_fails: 0 switches it off, n above 0 makes the n-th allocation
// asked about from now fail. The three hooks here are atomics, so they can be set while another
// thread is adding a transaction.
std::atomic<int> s_fail_alloc_after{0};
std::atomic<zyr_ledger_pvt_batch_observer_t> s_batch_observer{nullptr};
std::atomic<zyr_ledger_hold_notify_t> s_hold_notify{nullptr};

// True when the test hook asks this allocation to fail.
bool s_alloc_fails()
{
    // Each call takes one step off the counter. Set to 3, three calls see 3, 2 and 1 and return
    // false, false, true; after that the counter rests at 0 and nothing fails. A lost exchange
    // reloads l_n, so two threads cannot both see the 1 and fail twice.
    int l_n = s_fail_alloc_after.load();
    while (l_n > 0 && !s_fail_alloc_after.compare_exchange_weak(l_n, l_n - 1)) {
    }
    return l_n == 1;
}

uint64_t s_add_now_ns()
{
    return (uint64_t)zyr_clock_wall_ns();
}

bool s_add_debug() { return zyr_ledger_pvt_debug_more(); }

// What the check hands back, freed in one place.
struct check_result {
    // The two lists are owned differently. The nodes and the input records of bound belong to this
    // object, while the items in outs are not allocated one by one, so the destructor releases
    // just the list nodes there.
    zyr_list_t *bound = nullptr, *outs = nullptr;
    char main_ticker[10] = {};
    uint64_t tag = 0;
    int action = ZYR_LEDGER_TX_ACTION_UNKNOWN;
    check_result() = default;
    // Copying is off because two copies would free the same lists twice; add_prep does the same
    // for its raw pointers.
    check_result(const check_result &) = delete;
    check_result &operator=(const check_result &) = delete;
    ~check_result()
    {
        zyr_list_free_full(bound, free);
        zyr_list_free(outs);
    }
};

// Records of an addition made before anything changes.
struct add_prep {
    zyr_ledger_tx_item_t *record = nullptr;
    // One entry for each reward input, in the order of the bound list. s_spend_inputs takes them
    // by a running index, so both walks must pick the same inputs in the same order.
    std::vector<std::unique_ptr<zyr_ledger_reward_item_t>> rewards;
    std::vector<zyr_ledger_locked_out_t *> locked; // in output order of the parked out_std items
    uint64_t now = 0; // the one blockchain time of this addition: what is parked and what is not
    // Needed by the destructor to free the record, so s_prepare sets it before anything else.
    zyr_ledger_t *ledger = nullptr;
    add_prep() = default;
    add_prep(const add_prep &) = delete;
    add_prep &operator=(const add_prep &) = delete;
    ~add_prep()
    {
        // Whatever is still here was not handed over. Code that passes a record on to a ledger
        // table has to null its pointer here first or right after, otherwise the table would keep
        // freed memory. Freeing a nulled locked entry does nothing.
        if (record)
            zyr_ledger_pvt_tx_item_free(ledger, record);
        for (zyr_ledger_locked_out_t *l : locked)
            free(l);
    }
};

} // namespace

namespace zyr_ledger_detail {

bool cache_batch::prepare(zyr_ledger_t *a_ledger, size_t a_n)
{
    try {
        // With no network name the group is empty; that is not a failure here, but write() then
        // stores nothing.
        group = zyr_ledger_pvt_cache_group(a_ledger, "txs");
        // Room is made before the ledger changes so that the later push_back calls need not grow
        // the vector. The caller asks for one place per bound input plus one for the new
        // transaction: three inputs give four.
        records.reserve(a_n);
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

void cache_batch::add_record(zyr_ledger_t *a_ledger, const zyr_hash_fast_t &a_hash)
{
    // Runs when the tables are already changing, so a memory failure is logged and this cache
    // record is left out; the addition itself goes on. Callers therefore cannot assume that a call
    // made the batch longer.
    try {
        // A record the signer has stored before: its buffers are reused, nothing allocated.
        cache_record r = zyr_ledger_pvt_cache_record_take();
        // The value is built from the ledger as it stands at this moment, so a change to a
        // transaction record must be made before this call for the cache to show it.
        if (!zyr_ledger_pvt_tx_cache_value_into(a_ledger, &a_hash, r.value))
            return;
        char l_text[ZYR_HASH_FAST_STR_SIZE];
        zyr_chain_hash_fast_to_hex_str(&a_hash, l_text);
        r.group.assign(group);
        r.key.assign(l_text);
        r.stamp = s_add_now_ns();
        r.sign_required = false;
        records.push_back(std::move(r));
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
    }
}

void cache_batch::write()
{
    if (group.empty() || records.empty())
        return;
    // The observer gets pointers into the records themselves, valid just while it runs, which is
    // why it is called before the records are posted to the signer.
    if (zyr_ledger_pvt_batch_observer_t l_obs = s_batch_observer.load()) {
        std::vector<zyr_store_obj_t> l_objs(records.size());
        for (size_t i = 0; i < records.size(); i++) {
            l_objs[i].group = records[i].group.data();
            l_objs[i].key = records[i].key.data();
            l_objs[i].value = records[i].value.data();
            l_objs[i].value_len = records[i].value.size();
            l_objs[i].timestamp = records[i].stamp;
            l_objs[i].flags = ZYR_GLOBAL_DB_RECORD_NEW;
        }
        l_obs(l_objs.data(), l_objs.size());
    }
    // Signed (as the node's own local writes are) and stored by the signer's workers: the
    // signature costs more than the rest of the addition.
    zyr_ledger_pvt_cache_sign_post(records.data(), records.size());
    // An empty batch makes a second write() return at once.
    records.clear();
}

} // namespace zyr_ledger_detail

using zyr_ledger_detail::cache_batch;

void zyr_ledger_pvt_test_fail_alloc_after(int n)
{
    // Passing 1 fails the very next allocation that asks the hook, 0 turns the hook off.
    s_fail_alloc_after = n;
}

void zyr_ledger_pvt_test_batch_observer(zyr_ledger_pvt_batch_observer_t observer)
{
    s_batch_observer = observer;
}

void zyr_ledger_hold_notify_set(zyr_ledger_hold_notify_t callback)
{
    // One callback at a time: a new one replaces the last, and null switches the notice off.
    s_hold_notify = callback;
}

std::string zyr_ledger_pvt_cache_group(zyr_ledger_t *ledger, const char *word)
{
    // A missing network and a missing name are both treated as an empty name, for which the caller
    // gets an empty group. For a network named "alpha" and the word "txs" the result is
    // "local.ledger-cache.alpha.txs".
    const char *l_net = ledger->net && ledger->net->name ? ledger->net->name : "";
    if (!*l_net)
        return {};
    return std::string("local.ledger-cache.") + l_net + "." + word;
}

/* ---- listeners ---- */

namespace {

int s_notify_add(zyr_ledger_t *a_ledger, std::vector<zyr_ledger_detail::notifier> zyr_ledger_private_t::*a_list,
                 void *a_cb, void *a_arg)
{
    // Both kinds of listeners share this code; the member pointer picks the list and one lock
    // guards both. Returns -1 for a missing ledger or callback and -2 on memory, when the list is
    // unchanged. Duplicates are not looked for: a pair registered twice is called twice.
    zyr_return_val_if_fail(a_ledger && a_cb, -1);
    std::unique_lock l_lock(a_ledger->priv->tx_notifiers_rwlock);
    try {
        (a_ledger->priv->*a_list).push_back({a_cb, a_arg});
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -2;
    }
    return 0;
}

int s_notify_remove(zyr_ledger_t *a_ledger, std::vector<zyr_ledger_detail::notifier> zyr_ledger_private_t::*a_list,
                    void *a_cb, void *a_arg)
{
    zyr_return_val_if_fail(a_ledger && a_cb, -1);
    std::unique_lock l_lock(a_ledger->priv->tx_notifiers_rwlock);
    auto &l_list = a_ledger->priv->*a_list;
    // The callback and its argument must both match, and one entry goes per call, so a pair
    // registered twice has to be removed twice. -1 tells that no such pair was found.
    for (auto l_it = l_list.begin(); l_it != l_list.end(); ++l_it)
        if (l_it->callback == a_cb && l_it->arg == a_arg) {
            l_list.erase(l_it);
            return 0;
        }
    return -1;
}

} // namespace

int zyr_ledger_tx_add_notify(zyr_ledger_t *ledger, zyr_ledger_tx_notify_t callback, void *arg)
{
    return s_notify_add(ledger, &zyr_ledger_private_t::tx_add_notifiers, (void *)callback, arg);
}
int zyr_ledger_tx_add_notify_remove(zyr_ledger_t *ledger, zyr_ledger_tx_notify_t callback, void *arg)
{
    return s_notify_remove(ledger, &zyr_ledger_private_t::tx_add_notifiers, (void *)callback, arg);
}
int zyr_ledger_cross_net_tx_notify_add(zyr_ledger_t *ledger, zyr_ledger_cross_net_notify_t callback, void *arg)
{
    return s_notify_add(ledger, &zyr_ledger_private_t::cross_net_tx_notifiers, (void *)callback, arg);
}
int zyr_ledger_cross_net_tx_notify_remove(zyr_ledger_t *ledger, zyr_ledger_cross_net_notify_t callback, void *arg)
{
    return s_notify_remove(ledger, &zyr_ledger_private_t::cross_net_tx_notifiers, (void *)callback, arg);
}

void zyr_ledger_pvt_tx_notify(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx, zyr_chain_datum_tx_t *cross_tx,
                              const zyr_hash_fast_t *tx_hash, char opcode, void *notify_data, bool cross_net)
{
    // The lists are copied under the shared lock and called after it is released, so a listener
    // may add or remove listeners without blocking on itself. The price is that a listener removed
    // by another thread meanwhile can still get this one call, so its argument must outlive that.
    std::vector<zyr_ledger_detail::notifier> l_tx, l_cross;
    try {
        std::shared_lock l_lock(ledger->priv->tx_notifiers_rwlock);
        l_tx = ledger->priv->tx_add_notifiers;
        if (cross_net)
            l_cross = ledger->priv->cross_net_tx_notifiers;
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return;
    }
    for (auto &n : l_tx)
        ((zyr_ledger_tx_notify_t)n.callback)(n.arg, ledger, tx, tx_hash, opcode, notify_data);
    // The stored pointers are cast back to the type they were registered with. This kind takes its
    // arguments in another order than the one above and gets cross_tx in place of tx.
    for (auto &n : l_cross)
        ((zyr_ledger_cross_net_notify_t)n.callback)(ledger, cross_tx, tx_hash, n.arg, opcode);
}

/* ---- adding ---- */

namespace {

// Holds the transaction back when it waits for what it spends: the code either way, or -1
// on memory.
int s_hold_back(zyr_ledger_t *a_ledger, zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t *a_hash,
                const char *a_text, int a_code)
{
    zyr_ledger_private_t *l_priv = a_ledger->priv;
    // Held exclusively to the end, so the duplicate test, the size limit and the two insertions
    // act as one step.
    std::unique_lock l_lock(l_priv->threshold_txs_rwlock);
    // Already held back: the entry in place is kept and the caller gets the same code as for a
    // first hold.
    if (l_priv->threshold_hashes.count(*a_hash))
        return a_code;
    // At the limit the newcomer is dropped and the older entries stay. The return code is the same
    // as when it is held, so a caller cannot tell the two apart by it.
    if (l_priv->threshold_txs.size() >= ZYR_LEDGER_THRESHOLD_MAX) {
        if (s_add_debug())
            log_it(ZYR_LOG_WARNING, "Threshold for transactions is overfulled (%zu max), dropping down tx %s, added nothing",
                   (size_t)ZYR_LEDGER_THRESHOLD_MAX, a_text);
        return a_code;
    }
    size_t l_size = zyr_chain_datum_tx_get_size(a_tx);
    zyr_chain_datum_tx_t *l_tx = a_tx;
    // A size below the fixed header takes the same path as a failed allocation, so such a datum is
    // not copied and -1 is returned.
    if (l_size < sizeof(zyr_chain_datum_tx_t) || s_alloc_fails()) {
        l_tx = nullptr;
    } else if (!l_priv->mapped) {
        // Without mapped storage the caller's buffer cannot be relied on after the return, so the
        // entry owns a copy. With mapped storage the entry keeps the caller's pointer, and the
        // failure path below must not free it.
        l_tx = (zyr_chain_datum_tx_t *)malloc(l_size);
        if (l_tx)
            memcpy(l_tx, a_tx, l_size);
    }
    if (!l_tx) {
        zyr_log_alloc_error();
        return -1;
    }
    try {
        // The list and the hash set must name the same transactions. If the insertion into the set
        // throws, the list entry is taken out again before the error goes on to the outer handler,
        // which frees the copy.
        l_priv->threshold_txs.push_back({*a_hash, l_tx, s_add_now_ns(), a_tx->header.ts_created});
        try {
            l_priv->threshold_hashes.insert(*a_hash);
        } catch (...) {
            l_priv->threshold_txs.pop_back();
            throw;
        }
    } catch (const std::bad_alloc &) {
        if (!l_priv->mapped)
            free(l_tx);
        zyr_log_alloc_error();
        return -1;
    }
    if (s_add_debug())
        log_it(ZYR_LOG_DEBUG, "Tx %s added to threshold", a_text);
    return a_code;
}

template <typename F> void s_each_bound(zyr_list_t *a_list, F &&a_fn)
{
    // Nodes without data are skipped. A return inside the callback just moves on to the next
    // input; there is no way to stop the walk early, hence the failure flag in s_prepare.
    for (zyr_list_t *l = a_list; l; l = l->next)
        if (l->data)
            a_fn(*(zyr_ledger_bound_input_t *)l->data);
}

// Allocates what adding needs; false (critical line logged) on memory.
bool s_prepare(zyr_ledger_t *a_ledger, zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t *a_hash,
               check_result &a_chk, add_prep &a_prep, cache_batch *a_batch)
{
    a_prep.ledger = a_ledger;
    // Read once and kept in a_prep.now, since s_apply_outputs must make the same choice between
    // parked and paid outputs later on.
    const uint64_t l_time = a_prep.now = zyr_ledger_get_blockchain_time(a_ledger);
    try {
        if (a_batch && (s_alloc_fails() || !a_batch->prepare(a_ledger, zyr_list_length(a_chk.bound) + 1)))
            throw std::bad_alloc();
        bool l_failed = false;
        // Once one record fails the flag turns the rest of the walk into no-ops, and the outputs
        // are not started either. What was made so far is freed by the destructor of a_prep when
        // the caller returns.
        s_each_bound(a_chk.bound, [&](zyr_ledger_bound_input_t &b) {
            if (b.item_type != ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD || l_failed)
                return;
            auto l_rew = s_alloc_fails() ? nullptr : zyr_ledger_pvt_reward_item(b.reward_key, a_hash);
            if (!l_rew) {
                l_failed = true;
                return;
            }
            a_prep.rewards.push_back(std::move(l_rew));
        });
        for (zyr_list_t *l = a_chk.outs; l && !l_failed; l = l->next) {
            auto *l_std = (const zyr_chain_tx_out_std_t *)l->data;
            // An output whose unlock time equals the blockchain time counts as unlocked. With a
            // time of 100, unlock times 50 and 100 get no record and are credited at once, while
            // 101 gets one and is parked.
            if (!l_std || l_std->type != ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD || l_std->ts_unlock <= l_time)
                continue;
            // The length is bounded by the field size because a ticker that fills its field has no
            // closing zero.
            auto *l_rec = s_alloc_fails() ? nullptr
                                          : zyr_ledger_pvt_locked_out_new(&l_std->addr, l_std->value, l_std->token,
                                                                          strnlen(l_std->token, sizeof l_std->token),
                                                                          l_std->ts_unlock);
            if (!l_rec) {
                l_failed = true;
                break;
            }
            a_prep.locked.push_back(l_rec); // owned by the vector's holder from here
        }
        if (!l_failed && !s_alloc_fails())
            a_prep.record = zyr_ledger_pvt_tx_item_new(a_ledger, a_tx, a_hash, a_chk.main_ticker);
        // Every failure leaves through the one handler below, so the memory error is logged in a
        // single place.
        if (l_failed || !a_prep.record)
            throw std::bad_alloc();
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return false;
    }
    return true;
}

// Spends the bound inputs (the previous records' cache values go to the batch).
void s_spend_inputs(zyr_ledger_t *a_ledger, zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t *a_hash,
                    check_result &a_chk, add_prep &a_prep, cache_batch *a_batch)
{
    zyr_ledger_private_t *l_priv = a_ledger->priv;
    // Index of the next prepared reward; it moves on with each reward input, in the order
    // s_prepare made them.
    size_t l_reward = 0;
    s_each_bound(a_chk.bound, [&](zyr_ledger_bound_input_t &b) {
        switch (b.item_type) {
        case ZYR_CHAIN_TX_ITEM_TYPE_IN:
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_COND: {
            zyr_ledger_tx_item_t *l_prev = b.prev_tx_item;
            // All outputs of the previous transaction count as spent already, so this input is
            // logged and skipped before any balance or record changes.
            if (l_prev->cache.spent_count >= l_prev->cache.out_count) {
                log_it(ZYR_LOG_ERROR, "[!] Irrelevant prev tx: out items mismatch %d <= %d", (int)l_prev->cache.out_count,
                       (int)l_prev->cache.spent_count);
                return;
            }
            if (b.item_type == ZYR_CHAIN_TX_ITEM_TYPE_IN) {
                // One byte longer than the ticker and zeroed, so the copy ends in a zero even when
                // the ticker fills its field.
                char l_ticker[11] = {};
                memcpy(l_ticker, b.in.ticker, sizeof b.in.ticker);
                if (s_add_debug())
                    log_it(ZYR_LOG_DEBUG, "SPEND %s from addr: %s %s", zyr_uint256_to_char(b.value, nullptr),
                           zyr_chain_addr_to_str_static_(&b.in.owner_addr).s, l_ticker);
                if (zyr_ledger_pvt_balance_update_for_addr(a_ledger, &b.in.owner_addr, l_ticker, b.value, true) == -2 &&
                    s_add_debug())
                    log_it(ZYR_LOG_ERROR, "!!! Attempt to SPEND from some non-existent balance !!!: %s %s",
                           zyr_chain_addr_to_str_static_(&b.in.owner_addr).s, l_ticker);
            } else {
                // A conditional input changes no balance here; the service registered for the
                // subtype of the spent output is told instead. It gets that output, whereas
                // s_apply_outputs passes null when a conditional output is created, so the
                // callback can tell spending from creating.
                zyr_ledger_verificator l_ver;
                if (b.out_cond && zyr_ledger_pvt_verificator_find(b.out_cond->subtype, &l_ver) && l_ver.callback_added)
                    l_ver.callback_added(a_ledger, a_tx, a_hash, b.out_cond);
            }
            // Marking the output spent comes first, because add_record then takes the value of the
            // changed record. Two inputs that spend outputs of one previous transaction give two
            // records with the same key, the later one showing both as spent.
            zyr_ledger_pvt_tx_out_spend(a_ledger, &l_prev->tx_hash, b.out_idx, a_hash, a_tx->header.ts_created);
            if (a_batch)
                a_batch->add_record(a_ledger, l_prev->tx_hash);
            return;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD:
        case ZYR_LEDGER_BOUND_STAKE_EMISSION: {
            if (b.token) {
                // The supply test and its update happen under one exclusive lock, so another
                // thread cannot change the supply between them. The lock ends with this block,
                // before the reward or stake record is touched.
                std::unique_lock l_lock(l_priv->tokens_rwlock);
                if (!zyr_ledger_pvt_token_supply_check_update(a_ledger, b.token, b.value, false))
                    log_it(ZYR_LOG_ERROR, "Insufficient supply for token %s", b.token->ticker);
            }
            if (b.item_type == ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD) {
                (void)zyr_ledger_pvt_reward_add(a_ledger, std::move(a_prep.rewards[l_reward++]));
            } else if (b.stake_lock_item) {
                {
                    // The inner block ends the lock before the cache update, which keeps storing
                    // out of the locked section. The emission case below is built the same way
                    // with the lock of its own token.
                    std::unique_lock l_lock(l_priv->stake_locks_rwlock);
                    b.stake_lock_item->tx_used_out = *a_hash;
                }
                zyr_ledger_pvt_stake_lock_cache_update(a_ledger, b.stake_lock_item);
            }
            return;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS:
            if (b.token && b.emission_item) {
                {
                    std::unique_lock l_lock(b.token->emissions_rwlock);
                    b.emission_item->tx_used_out = *a_hash;
                }
                zyr_ledger_pvt_emission_cache_update(a_ledger, b.emission_item);
            }
            return;
        default:
            log_it(ZYR_LOG_ERROR, "Unknown item type %d in ledger TX bound for IN part", b.item_type);
        }
    });
}

// Whether an output paid at once to that address leaves the ledger's network.
bool s_is_cross_net(zyr_ledger_t *a_ledger, const zyr_chain_addr_t *a_addr)
{
    // A blank address does not count as another network, whatever network id it carries.
    return a_addr->net_id != a_ledger->net->id && !zyr_chain_addr_is_blank(a_addr);
}

// Credits or parks the outputs; whether one pays to another network.
bool s_apply_outputs(zyr_ledger_t *a_ledger, zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t *a_hash,
                     check_result &a_chk, add_prep &a_prep)
{
    bool l_cross = false;
    // Next record in a_prep.locked. It advances for parked outputs alone, so it matches the output
    // order that s_prepare used.
    size_t l_parked = 0;
    for (zyr_list_t *l = a_chk.outs; l; l = l->next) {
        auto *l_item = (uint8_t *)l->data;
        if (!l_item) {
            log_it(ZYR_LOG_ERROR, "Can't detect tx ticker or matching output, can't append balances cache");
            continue;
        }
        zyr_ledger_out_fields l_out;
        switch (*l_item) {
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND: {
            zyr_ledger_verificator l_ver;
            if (zyr_ledger_pvt_verificator_find(((zyr_chain_tx_out_cond_t *)l_item)->subtype, &l_ver) &&
                l_ver.callback_added)
                l_ver.callback_added(a_ledger, a_tx, a_hash, nullptr);
            // Goes on with the next output: a conditional output credits no address and has no
            // part in the cross-network result.
            continue;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD: {
            auto *o = (zyr_chain_tx_out_std_t *)l_item;
            // The time the parked records were prepared with: a later read could pair an output
            // with another output's record.
            if (o->ts_unlock > a_prep.now && l_parked < a_prep.locked.size()) {
                // Example of the pairing: prepared at time 100, outputs unlocking at 101 and 200
                // have two records. Were the time read again here as 101, the first would be
                // credited at once and the second would park the first one's record.
                zyr_ledger_pvt_locked_out_insert(a_ledger, a_prep.locked[l_parked]);
                // The table holds the record from here, so the slot is nulled to keep the
                // destructor of a_prep from freeing it. A parked output skips the cross-network
                // test as well.
                a_prep.locked[l_parked++] = nullptr;
                continue;
            }
            break;
        }
        default:
            break;
        }
        if (!zyr_ledger_out_fields_read(l_item, &l_out)) {
            log_it(ZYR_LOG_ERROR, "Unknown item type %d", *l_item);
            continue;
        }
        char l_ticker[11] = {};
        // Item types without a ticker of their own are credited in the main ticker found by the
        // check. Ten bytes go into an eleven-byte zeroed buffer, so the text is terminated.
        memcpy(l_ticker, l_out.token ? l_out.token : a_chk.main_ticker, 10);
        if (s_is_cross_net(a_ledger, l_out.addr))
            l_cross = true;
        // The last argument tells the direction: false credits here, true debits in
        // s_spend_inputs.
        zyr_ledger_pvt_balance_update_for_addr(a_ledger, l_out.addr, l_ticker, l_out.value, false);
    }
    return l_cross;
}

// Polls, votes and events of the transaction, handed to their services; failures are logged.
void s_apply_services(zyr_ledger_t *a_ledger, zyr_chain_datum_tx_t *a_tx, const zyr_hash_fast_t *a_hash,
                      const char *a_text)
{
    // Fetched once for the whole walk. With no voting service registered the code stays 0, so
    // polls and votes pass without a log line.
    zyr_ledger_voting_verify_callback_t l_voting = zyr_ledger_pvt_voting_verify_callback();
    zyr_tx_walk(a_tx, [&](uint8_t *a_item, size_t, size_t) {
        int l_rc = 0;
        const char *l_line = nullptr;
        switch (*a_item) {
        case ZYR_CHAIN_TX_ITEM_TYPE_VOTING:
            if (l_voting)
                l_rc = l_voting(a_ledger, *a_item, a_tx, a_hash, true);
            l_line = "[!] Voting cb ret %d for item %d in tx %s";
            break;
        case ZYR_CHAIN_TX_ITEM_TYPE_VOTE:
            if (l_voting)
                l_rc = l_voting(a_ledger, *a_item, a_tx, a_hash, true);
            l_line = "[!] Vote cb ret %d for item %d in tx %s";
            break;
        case ZYR_CHAIN_TX_ITEM_TYPE_EVENT:
            l_rc = zyr_ledger_pvt_event_verify_add(a_ledger, a_hash, a_tx, true, false);
            l_line = "[!] Event cb ret %d for item %d in tx %s";
            break;
        default:
            return true;
        }
        // A service's refusal does not undo the spent inputs or credited outputs; it is logged and
        // the walk goes on to the next item.
        if (l_rc)
            log_it(ZYR_LOG_MSG, l_line, l_rc, 0, a_text);
        return true;
    });
}

} // namespace

int zyr_ledger_tx_add(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx, const zyr_hash_fast_t *tx_hash,
                      bool from_threshold, zyr_ledger_tx_index_data_t *index_data)
{
    if (!tx) {
        if (s_add_debug())
            log_it(ZYR_LOG_ERROR, "NULL tx detected");
        return -1;
    }
    if (!tx_hash || !ledger) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", "s_tx_cache_check", __LINE__, c_error_sanity_check);
        if (s_add_debug())
            log_it(ZYR_LOG_WARNING, "zyr_ledger_tx_add() tx %s not passed the check: %s ", "", "Invalid arguments");
        return ZYR_LEDGER_CHECK_BAD_ARGS;
    }
    zyr_ledger_private_t *l_priv = ledger->priv;
    char l_text[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(tx_hash, l_text);

    check_result l_chk;
    // Nothing in the tables has been touched by this function yet, so any return up to the end of
    // s_prepare needs no undoing; l_chk and l_prep free what they own.
    int l_rc = zyr_ledger_tx_cache_check(ledger, tx, tx_hash, from_threshold, &l_chk.bound, &l_chk.outs,
                                         l_chk.main_ticker, &l_chk.tag, &l_chk.action, false, true);
    if (l_rc) {
        // These two codes mean that something the transaction spends is not known yet and may
        // still arrive. A transaction coming from the retry is already held back, so it just gets
        // its code. While the network is loading nothing is held and the code is returned as for
        // any other refusal.
        if ((l_rc == ZYR_LEDGER_TX_EMISSION_NOT_FOUND || l_rc == ZYR_LEDGER_TX_PREV_NOT_FOUND) &&
            l_priv->threshold_enabled && !zyr_chain_net_get_load_mode(ledger->net))
            return from_threshold ? l_rc : s_hold_back(ledger, tx, tx_hash, l_text, l_rc);
        if (s_add_debug())
            log_it(ZYR_LOG_WARNING, "zyr_ledger_tx_add() tx %s not passed the check: %s ", l_text,
                   zyr_ledger_check_code_text(l_rc));
        return l_rc;
    }

    std::unique_ptr<cache_batch> l_batch;
    if (l_priv->cache_enabled) {
        // Stays null when the cache is off; the helpers test for that. Plain new would throw, so
        // the nothrow form is used to turn a memory failure into -1.
        l_batch.reset(s_alloc_fails() ? nullptr : new (std::nothrow) cache_batch);
        if (!l_batch) {
            zyr_log_alloc_error();
            return -1;
        }
    }
    add_prep l_prep;
    if (!s_prepare(ledger, tx, tx_hash, l_chk, l_prep, l_batch.get()))
        return -1;

    // Told after everything is allocated and before the first table change. The callback's result
    // is ignored, so it cannot stop the addition.
    if (zyr_ledger_hold_notify_t l_hold = s_hold_notify.load();
        l_hold && !zyr_chain_datum_tx_item_get_tsd_by_type(tx, 0x14) && !zyr_chain_datum_tx_item_get_tsd_by_type(tx, 0x15))
        (void)l_hold(tx, ledger->net->name ? ledger->net->name : "");
    if (s_add_debug())
        log_it(ZYR_LOG_DEBUG, "zyr_ledger_tx_add() check passed for tx %s", l_text);
    if (index_data) {
        // Filled in once the check has passed and before the listeners run; on an earlier return
        // the caller's structure is left as it was.
        memcpy(index_data->token_ticker, l_chk.main_ticker, sizeof index_data->token_ticker);
        index_data->action = l_chk.action;
        index_data->service_tag = l_chk.tag;
    }

    // The balance records this addition changes go to the signer with its transaction records,
    // in one hand-off.
    zyr_ledger_detail::cache_sign_hold l_hand_off_once(l_batch != nullptr);
    s_spend_inputs(ledger, tx, tx_hash, l_chk, l_prep, l_batch.get());
    bool l_cross = s_apply_outputs(ledger, tx, tx_hash, l_chk, l_prep);
    s_apply_services(ledger, tx, tx_hash, l_text);
    // Being on this list changes nothing at this point; the search serves a debug line alone.
    if (s_add_debug())
        for (const zyr_ledger_hal_item_t &h : l_priv->hard_accept_list)
            if (!memcmp(&h.hash, tx_hash, sizeof h.hash)) {
                log_it(ZYR_LOG_MSG, "Datum %s is whitelisted", l_text);
                break;
            }

    zyr_ledger_tx_item_t *l_record = l_prep.record;
    // These fields are set before the insertion because other threads can reach the record once it
    // is in the table. out_count is the limit that s_spend_inputs compares with spent_count when a
    // later transaction spends from this one.
    l_record->cache.out_count = (uint32_t)zyr_list_length(l_chk.outs);
    l_record->cache.service_tag = l_chk.tag;
    l_record->cache.action = (uint32_t)l_chk.action;
    if (zyr_ledger_pvt_tx_item_insert(ledger, l_record) != 0) {
        log_it(ZYR_LOG_ERROR, "Transaction %s applied but not recorded", l_text);
        return -1;
    }
    l_prep.record = nullptr; // the table's now

    // Called after the insertion, so a listener can already find the transaction in the ledger.
    // Ordinary listeners get the copy of the transaction held by the record, cross-network ones
    // the caller's own, and those just when an output left the network.
    zyr_ledger_pvt_tx_notify(ledger, l_record->tx, tx, tx_hash, ZYR_LEDGER_NOTIFY_ADDED,
                             index_data ? &index_data->notify_data : nullptr, l_cross);
    if (l_batch) {
        // Slot 0 is the transaction's own record, then the previous ones in input order.
        size_t l_before = l_batch->records.size();
        l_batch->add_record(ledger, *tx_hash);
        // If transaction T spends from A and B, the batch is A, B, T and becomes T, A, B. The size
        // test matters because add_record may add nothing; turning the list then would put B in
        // front.
        if (l_batch->records.size() > l_before)
            std::rotate(l_batch->records.begin(), l_batch->records.end() - 1, l_batch->records.end());
        l_batch->write();
    }
    // Ends the hold after the batch is written, so balances and transaction records leave
    // together, and before the retry below, so that its additions are not gathered into this
    // hand-off.
    l_hand_off_once.release();
    // The new transaction may be what a held-back one waits for. Additions made by the retry
    // itself skip this step, which keeps the retry from calling itself over and over.
    if (!from_threshold && l_priv->threshold_enabled)
        zyr_ledger_pvt_threshold_proc(ledger);
    return 0;
}
