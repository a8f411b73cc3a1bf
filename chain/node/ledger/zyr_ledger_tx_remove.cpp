/*
 * Taking an applied transaction out of the ledger: its spent outputs become unspent and
 * their value returns, the emissions, stake-lock emissions and rewards it took are
 * released, the supply it consumed is given back, its outputs leave the balances (a parked
 * time-locked output leaves the waiting list instead, one already credited by the chain's
 * time is taken back), its polls, votes and events are withdrawn, and its record leaves the
 * table and the cache. A transaction whose own outputs are spent is refused.
 */
#include "chain/node/ledger/zyr_ledger_tx_add.h"

#include "chain/node/ledger/zyr_ledger_emission_pvt.h"
#include "chain/node/ledger/zyr_ledger_out.h"
#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "chain/node/ledger/zyr_ledger_tx_check_pvt.h"

#include "chain/common/zyr_chain_datum_tx_walk.h"
#include "sdk/core/zyr_log.h"
#include "sdk/core/zyr_math_convert.h"
#include "sdk/net/global_db/zyr_global_db.h"

#include <chrono>

// Undoes an applied transaction by running the ledger check in its removal form and then
// reversing, one by one, the effects it reports. The check fills two lists: the inputs as they
// were bound and the transaction's own outputs. Refusals and the cache batch allocation come
// first, so a return with an error leaves the ledger's balances and tables as they were. After
// that, inputs are given back, outputs are withdrawn, votes and events are dropped, and the record
// is taken out of the table. The cached copy is deleted and the previous transactions' records are
// written at the very end.
#define LOG_TAG "zyr_ledger"

namespace {

bool s_rm_debug() { return zyr_ledger_pvt_debug_more(); }

// Matches by content: unlock time, value, address and ticker. Two outputs equal in these four are
// interchangeable here, so whichever record is found first may be removed for either.
bool s_locked_same(const zyr_ledger_locked_out_t *a_rec, const zyr_chain_tx_out_std_t *a_out)
{
    return a_rec->unlock_time == a_out->ts_unlock && !memcmp(&a_rec->value, &a_out->value, sizeof a_rec->value) &&
           !memcmp(&a_rec->addr, &a_out->addr, sizeof a_rec->addr) &&
           !strncmp(a_rec->ticker, a_out->token, sizeof a_rec->ticker - 1);
}

// Takes one time-locked record of the output out of the lists: 1 a parked one (nothing was
// credited), 2 one the chain's time credited, 0 none (it was credited when added).
int s_locked_take(zyr_ledger_t *a_ledger, const zyr_chain_tx_out_std_t *a_out)
{
    zyr_ledger_private_t *l_priv = a_ledger->priv;
    // Held exclusively across both lists, because a match is unlinked in the same pass that finds
    // it.
    std::unique_lock l_lock(l_priv->locked_outs_rwlock);
    // Becomes 2 after the parked list has been searched, so the return value tells which list held
    // the record.
    int l_kind = 1;
    for (zyr_ledger_locked_out_t **l_head : {&l_priv->locked_outs, &l_priv->locked_outs_applied}) {
        // Walks the links rather than the records: l_at points at the pointer leading to the
        // current record, so unlinking the head and unlinking a later record are the same
        // assignment.
        for (zyr_ledger_locked_out_t **l_at = l_head; *l_at; l_at = &(*l_at)->next)
            if (s_locked_same(*l_at, a_out)) {
                zyr_ledger_locked_out_t *l_rec = *l_at;
                *l_at = l_rec->next;
                free(l_rec);
                return l_kind;
            }
        l_kind = 2;
    }
    return 0;
}

} // namespace

// Returns 0 when the transaction is removed, the check's own code when the check refuses, the
// not-found or spent code from the table lookup, or -1 when the cache batch cannot be prepared.
int zyr_ledger_tx_remove(zyr_ledger_t *ledger, zyr_chain_datum_tx_t *tx, const zyr_hash_fast_t *tx_hash)
{
    // Stays an empty text without a hash, so the argument warning can print it. Further down the
    // same text is the record's key in the cache group.
    char l_text[ZYR_HASH_FAST_STR_SIZE] = "";
    if (tx_hash)
        zyr_chain_hash_fast_to_hex_str(tx_hash, l_text);
    if (!ledger || !tx || !tx_hash) {
        log_it(ZYR_LOG_WARNING, "%s():%d; %s", "s_tx_cache_check", __LINE__, c_error_sanity_check);
        if (s_rm_debug())
            log_it(ZYR_LOG_WARNING, "zyr_ledger_tx_remove() tx %s not passed the check: %s ", l_text, "Invalid arguments");
        return ZYR_LEDGER_CHECK_BAD_ARGS;
    }
    zyr_ledger_private_t *l_priv = ledger->priv;
    zyr_list_t *l_bound = nullptr, *l_outs = nullptr;
    char l_main[11] = {};
    uint64_t l_tag = 0;
    int l_action = ZYR_LEDGER_TX_ACTION_UNKNOWN;
    int l_rc = zyr_ledger_tx_cache_check(ledger, tx, tx_hash, false, &l_bound, &l_outs, l_main, &l_tag, &l_action, true,
                                         true);
    // Frees both lists on each return from here on. Bound records are freed with their list nodes,
    // but for the outputs just the nodes go, since the data are items and not allocations of their
    // own.
    struct lists_guard {
        zyr_list_t *&b, *&o;
        ~lists_guard()
        {
            zyr_list_free_full(b, free);
            zyr_list_free(o);
        }
    } l_guard{l_bound, l_outs};
    if (l_rc) {
        if (s_rm_debug())
            log_it(ZYR_LOG_WARNING, "zyr_ledger_tx_remove() tx %s not passed the check: %s ", l_text,
                   zyr_ledger_check_code_text(l_rc));
        return l_rc;
    }
    {
        // The shared lock ends with this block: the same mutex is locked exclusively further down,
        // and holding it until then would block this thread on itself.
        std::shared_lock l_lock(l_priv->txs_rwlock);
        auto l_it = l_priv->txs.find(*tx_hash);
        if (l_it == l_priv->txs.end())
            return ZYR_LEDGER_TX_NOT_FOUND_FOR_REMOVE;
        // One spent output is enough to refuse: with three outputs and one spender the count is 1,
        // and nothing has been changed yet.
        if (l_it->second->cache.spent_count)
            return ZYR_LEDGER_TX_OUT_SPENT;
    }
    zyr_ledger_detail::cache_batch l_batch;
    // Prepared before the first change, with room asked for as many records as there are bound
    // inputs, so running out of memory cannot leave a half-removed transaction.
    if (l_priv->cache_enabled && !l_batch.prepare(ledger, zyr_list_length(l_bound))) {
        zyr_log_alloc_error();
        return -1;
    }

    for (zyr_list_t *l = l_bound; l; l = l->next) {
        auto &b = *(zyr_ledger_bound_input_t *)l->data;
        switch (b.item_type) {
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_EMS:
            if (b.token && b.emission_item) {
                {
                    // The lock covers just the clearing of the hash. It is released before the
                    // cache update, which is called without it.
                    std::unique_lock l_lock(b.token->emissions_rwlock);
                    b.emission_item->tx_used_out = {};
                }
                zyr_ledger_pvt_emission_cache_update(ledger, b.emission_item);
            }
            break;
        case ZYR_CHAIN_TX_ITEM_TYPE_IN:
        // A plain input gives its value back to the owner's balance. A conditional one credits no
        // address and instead tells its subtype's verificator. Both then release the spent output.
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_COND: {
            if (b.item_type == ZYR_CHAIN_TX_ITEM_TYPE_IN) {
                char l_ticker[11] = {};
                memcpy(l_ticker, b.in.ticker, sizeof b.in.ticker);
                if (s_rm_debug())
                    log_it(ZYR_LOG_DEBUG, "REFUND %s from addr: %s %s because tx was removed.",
                           zyr_uint256_to_char(b.value, nullptr), zyr_chain_addr_to_str_static_(&b.in.owner_addr).s,
                           l_ticker);
                (void)zyr_ledger_pvt_balance_update_for_addr(ledger, &b.in.owner_addr, l_ticker, b.value, false);
            } else {
                zyr_ledger_verificator l_ver;
                // The third argument is the output this transaction had spent. For the
                // transaction's own conditional outputs the same callback gets null there, which
                // separates the two cases.
                if (b.out_cond && zyr_ledger_pvt_verificator_find(b.out_cond->subtype, &l_ver) && l_ver.callback_deleted)
                    l_ver.callback_deleted(ledger, tx, b.out_cond);
            }
            zyr_hash_fast_t l_prev = b.prev_tx_item->tx_hash;
            (void)zyr_ledger_pvt_tx_out_release(ledger, &l_prev, b.out_idx);
            // Queued after the release, when the previous transaction's output is already unspent
            // in the ledger.
            if (l_priv->cache_enabled)
                l_batch.add_record(ledger, l_prev);
            break;
        }
        case ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD:
        case ZYR_LEDGER_BOUND_STAKE_EMISSION: {
            // Rewards and stake emissions both drew on the token's supply, so they share this step
            // and part afterwards. A failed supply update is logged and the removal carries on.
            if (b.token) {
                std::unique_lock l_lock(l_priv->tokens_rwlock);
                if (!zyr_ledger_pvt_token_supply_check_update(ledger, b.token, b.value, true))
                    log_it(ZYR_LOG_ERROR, "Insufficient supply for token %s", b.token->ticker);
            }
            if (b.item_type == ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD) {
                (void)zyr_ledger_pvt_reward_remove(ledger, b.reward_key);
            } else if (b.stake_lock_item) {
                {
                    std::unique_lock l_lock(l_priv->stake_locks_rwlock);
                    b.stake_lock_item->tx_used_out = {};
                }
                zyr_ledger_pvt_stake_lock_cache_update(ledger, b.stake_lock_item);
            }
            break;
        }
        default:
            log_it(ZYR_LOG_ERROR, "Unknown item type %d in ledger TX bound for IN part", b.item_type);
        }
    }

    // Set when an output pays a non-blank address of another network; it causes the second
    // notification near the end.
    bool l_cross = false;
    for (zyr_list_t *l = l_outs; l; l = l->next) {
        auto *l_item = (uint8_t *)l->data;
        if (!l_item) {
            if (s_rm_debug())
                log_it(ZYR_LOG_WARNING, "Can't detect tx ticker or matching output, can't append balances cache");
            continue;
        }
        // Conditional outputs are in no address balance, so there is nothing to subtract, just a
        // callback to make.
        if (*l_item == ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND) {
            zyr_ledger_verificator l_ver;
            if (zyr_ledger_pvt_verificator_find(((zyr_chain_tx_out_cond_t *)l_item)->subtype, &l_ver) &&
                l_ver.callback_deleted)
                l_ver.callback_deleted(ledger, tx, nullptr);
            continue;
        }
        zyr_ledger_out_fields l_out;
        if (!zyr_ledger_out_fields_read(l_item, &l_out)) {
            log_it(ZYR_LOG_DEBUG, "Unknown item type %d", *l_item);
            continue;
        }
        // A parked output was never credited; one the chain's time credited, or one credited
        // when it was added, is taken back.
        if (l_out.ts_unlock && s_locked_take(ledger, (const zyr_chain_tx_out_std_t *)l_item) == 1)
            continue;
        // Ten bytes copied into eleven zeroed ones keep a terminating zero. Outputs without a
        // ticker of their own use the main ticker reported by the check.
        char l_ticker[11] = {};
        memcpy(l_ticker, l_out.token ? l_out.token : l_main, 10);
        const zyr_chain_addr_t *l_addr = l_out.addr;
        if (l_addr->net_id != ledger->net->id && !zyr_chain_addr_is_blank(l_addr))
            l_cross = true;
        (void)zyr_ledger_pvt_balance_update_for_addr(ledger, l_addr, l_ticker, l_out.value, true);
    }

    zyr_ledger_voting_delete_callback_t l_voting_del = zyr_ledger_pvt_voting_delete_callback();
    bool l_event_done = false;
    zyr_tx_walk(tx, [&](uint8_t *a_item, size_t, size_t) {
        if ((*a_item == ZYR_CHAIN_TX_ITEM_TYPE_VOTING || *a_item == ZYR_CHAIN_TX_ITEM_TYPE_VOTE) && l_voting_del)
            l_voting_del(ledger, *a_item, tx);
        else if (*a_item == ZYR_CHAIN_TX_ITEM_TYPE_EVENT && !l_event_done) {
            (void)zyr_ledger_pvt_event_remove(ledger, tx_hash);
            // The event is removed by transaction hash, so a second event item has nothing more to
            // withdraw.
            l_event_done = true;
        }
        return true;
    });

    zyr_ledger_tx_item_t *l_record = nullptr;
    {
        std::unique_lock l_lock(l_priv->txs_rwlock);
        // Looked up again because the lock was dropped after the first lookup and the table may
        // have changed since.
        auto l_it = l_priv->txs.find(*tx_hash);
        if (l_it != l_priv->txs.end()) {
            l_record = l_it->second;
            l_priv->txs.erase(l_it);
            // The record keeps its own position in the order list, so no search is needed. This
            // must happen before the record is freed.
            l_priv->txs_order.erase(*(zyr_ledger_detail::tx_order_t::iterator *)l_record->link);
            l_priv->txs_generation = zyr_ledger_pvt_next_generation();
        }
    }
    if (l_record) {
        // Notified outside the table lock and before the free, because the stored transaction is
        // passed along.
        zyr_ledger_pvt_tx_notify(ledger, l_record->tx, tx, tx_hash, ZYR_LEDGER_NOTIFY_REMOVED, nullptr, false);
        zyr_ledger_pvt_tx_item_free(ledger, l_record);
    }
    if (l_cross)
        zyr_ledger_pvt_tx_notify(ledger, nullptr, tx, tx_hash, ZYR_LEDGER_NOTIFY_REMOVED, nullptr, true);

    if (l_priv->cache_enabled && !l_batch.group.empty()) {
        zyr_ledger_pvt_cache_sign_flush(); // the record's own queued write must not follow its deletion
        (void)zyr_global_db_del_sync(l_batch.group.c_str(), l_text);
        l_batch.write();
    }
    return 0;
}
