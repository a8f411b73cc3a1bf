/*
 * Blockchain time and time-locked outputs. The network's transaction chain reports its
 * time (forward, or back on a rollback) and its confirmed atoms; pending locked outputs are
 * credited when the time reaches their unlock time and taken back when it goes before it,
 * until a confirmed atom's time makes a credit final.
 *
 * Lists, under locked_outs_rwlock: `locked_outs` ascending by unlock time; `locked_outs_applied`
 * newest credit first. The balance update takes the balance lock inside (lock order).
 */
#include "chain/node/ledger/zyr_ledger_pvt.h"

#include "sdk/core/zyr_log.h"

#include <algorithm>

#define LOG_TAG "zyr_ledger"

namespace {

// Inserts before the first record with an equal or later unlock time.
void s_locked_insert(zyr_ledger_locked_out_t **a_head, zyr_ledger_locked_out_t *a_rec)
{
    zyr_ledger_locked_out_t **l_at = a_head;
    while (*l_at && (*l_at)->unlock_time < a_rec->unlock_time)
        l_at = &(*l_at)->next;
    a_rec->next = *l_at;
    *l_at = a_rec;
}

zyr_ledger_t *s_chain_ledger(const zyr_chain_t *a_chain)
{
    zyr_chain_net_t *l_net = a_chain ? zyr_chain_net_by_id(a_chain->net_id) : nullptr;
    return l_net ? l_net->ledger : nullptr;
}

} // namespace

zyr_ledger_locked_out_t *zyr_ledger_pvt_locked_out_new(const zyr_chain_addr_t *addr, uint256_t value,
                                                       const char *ticker, size_t ticker_size, uint64_t unlock_time)
{
    auto *l_rec = (zyr_ledger_locked_out_t *)calloc(1, sizeof(zyr_ledger_locked_out_t));
    if (!l_rec)
        return nullptr;
    l_rec->addr = *addr;
    l_rec->value = value;
    memcpy(l_rec->ticker, ticker, std::min(ticker_size, sizeof l_rec->ticker - 1));
    l_rec->unlock_time = unlock_time;
    return l_rec;
}

void zyr_ledger_pvt_locked_out_insert(zyr_ledger_t *ledger, zyr_ledger_locked_out_t *rec)
{
    std::unique_lock l_lock(ledger->priv->locked_outs_rwlock);
    s_locked_insert(&ledger->priv->locked_outs, rec);
}

void zyr_ledger_pvt_blockchain_timer_callback(zyr_chain_t *chain, uint64_t time, void *, bool reverse)
{
    zyr_ledger_t *l_ledger = s_chain_ledger(chain);
    if (!l_ledger)
        return;
    zyr_ledger_private_t *l_priv = l_ledger->priv;
    __atomic_store_n(&l_priv->blockchain_time, time, __ATOMIC_RELAXED);
    std::unique_lock l_lock(l_priv->locked_outs_rwlock);
    if (!reverse) {
        bool l_loading = zyr_chain_net_get_load_mode(l_ledger->net);
        while (l_priv->locked_outs && l_priv->locked_outs->unlock_time <= time) {
            zyr_ledger_locked_out_t *l_rec = l_priv->locked_outs;
            zyr_ledger_pvt_balance_update_for_addr(l_ledger, &l_rec->addr, l_rec->ticker, l_rec->value, false);
            l_priv->locked_outs = l_rec->next;
            if (l_loading) {
                free(l_rec);
            } else {
                l_rec->next = l_priv->locked_outs_applied;
                l_priv->locked_outs_applied = l_rec;
            }
        }
        // Credits older than the last confirmed atom can no longer be undone.
        uint64_t l_cutoff = __atomic_load_n(&l_priv->cutoff_time, __ATOMIC_RELAXED);
        for (zyr_ledger_locked_out_t **l_at = &l_priv->locked_outs_applied; *l_at;) {
            if ((*l_at)->unlock_time < l_cutoff) {
                zyr_ledger_locked_out_t *l_rec = *l_at;
                *l_at = l_rec->next;
                free(l_rec);
            } else {
                l_at = &(*l_at)->next;
            }
        }
    } else {
        while (l_priv->locked_outs_applied && l_priv->locked_outs_applied->unlock_time > time) {
            zyr_ledger_locked_out_t *l_rec = l_priv->locked_outs_applied;
            zyr_ledger_pvt_balance_update_for_addr(l_ledger, &l_rec->addr, l_rec->ticker, l_rec->value, true);
            l_priv->locked_outs_applied = l_rec->next;
            s_locked_insert(&l_priv->locked_outs, l_rec);
        }
    }
}

void zyr_ledger_pvt_blockchain_cutoff_callback(void *, zyr_chain_t *chain, uint64_t cell_id, const zyr_hash_fast_t *,
                                               void *, size_t, uint64_t atom_time)
{
    if (cell_id != 0)
        return;
    zyr_ledger_t *l_ledger = s_chain_ledger(chain);
    if (l_ledger)
        __atomic_store_n(&l_ledger->priv->cutoff_time, atom_time, __ATOMIC_RELAXED);
}

uint64_t zyr_ledger_get_blockchain_time(zyr_ledger_t *ledger)
{
    zyr_return_val_if_fail(ledger, 0);
    return __atomic_load_n(&ledger->priv->blockchain_time, __ATOMIC_RELAXED);
}

zyr_ledger_locked_out_t *zyr_ledger_get_locked_values(zyr_ledger_t *ledger, const zyr_chain_addr_t *addr)
{
    zyr_return_val_if_fail(ledger && addr, nullptr);
    zyr_ledger_locked_out_t *l_head = nullptr, **l_tail = &l_head;
    std::shared_lock l_lock(ledger->priv->locked_outs_rwlock);
    for (const zyr_ledger_locked_out_t *l_rec = ledger->priv->locked_outs; l_rec; l_rec = l_rec->next) {
        if (memcmp(&l_rec->addr, addr, sizeof *addr))
            continue;
        auto *l_copy = (zyr_ledger_locked_out_t *)malloc(sizeof(zyr_ledger_locked_out_t));
        if (!l_copy) {
            zyr_log_alloc_error();
            break;
        }
        *l_copy = *l_rec;
        l_copy->next = nullptr;
        *l_tail = l_copy;
        l_tail = &l_copy->next;
    }
    return l_head;
}
