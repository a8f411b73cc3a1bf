/*
 * Held-back transactions: a transaction whose emission or previous transaction has not
 * arrived yet waits in the ledger's threshold table, is offered again after every addition
 * and is forgotten two hours after it arrived. The table keeps arrival order; its hash set
 * holds the same records, so one hash is held once. The retry holds the table's lock while
 * the retried additions run (they never take it), which puts that lock first in the
 * ledger's lock order.
 */
#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "chain/node/ledger/zyr_ledger_tx_add.h"

#include "sdk/core/zyr_log.h"

#define LOG_TAG "zyr_ledger"

namespace {

void s_threshold_item_free(zyr_ledger_t *a_ledger, zyr_ledger_detail::threshold_item &a_item)
{
    if (!a_ledger->priv->mapped)
        free(a_item.tx);
    a_item.tx = nullptr;
}

} // namespace

void zyr_ledger_pvt_threshold_proc(zyr_ledger_t *ledger)
{
    zyr_ledger_private_t *l_priv = ledger->priv;
    std::unique_lock l_lock(l_priv->threshold_txs_rwlock);
    bool l_removed;
    do {
        l_removed = false;
        for (auto l_it = l_priv->threshold_txs.begin(); l_it != l_priv->threshold_txs.end();) {
            int l_rc = zyr_ledger_tx_add(ledger, l_it->tx, &l_it->tx_hash, true, nullptr);
            if (l_rc == ZYR_LEDGER_TX_EMISSION_NOT_FOUND || l_rc == ZYR_LEDGER_TX_PREV_NOT_FOUND) {
                ++l_it;
                continue;
            }
            l_priv->threshold_hashes.erase(l_it->tx_hash);
            s_threshold_item_free(ledger, *l_it);
            l_it = l_priv->threshold_txs.erase(l_it);
            l_removed = true;
        }
    } while (l_removed);
}

void zyr_ledger_pvt_threshold_sweep(zyr_ledger_t *ledger, uint64_t now_ns)
{
    if (!ledger)
        return;
    log_it(ZYR_LOG_DEBUG, "Start free threshold txs");
    zyr_ledger_private_t *l_priv = ledger->priv;
    std::unique_lock l_lock(l_priv->threshold_txs_rwlock);
    uint64_t l_limit = now_ns > ZYR_LEDGER_THRESHOLD_HOLD_NS ? now_ns - ZYR_LEDGER_THRESHOLD_HOLD_NS : 0;
    for (auto l_it = l_priv->threshold_txs.begin(); l_it != l_priv->threshold_txs.end();) {
        if (l_it->added_time >= l_limit) {
            ++l_it;
            continue;
        }
        char l_text[ZYR_HASH_FAST_STR_SIZE];
        zyr_chain_hash_fast_to_hex_str(&l_it->tx_hash, l_text);
        l_priv->threshold_hashes.erase(l_it->tx_hash);
        s_threshold_item_free(ledger, *l_it);
        l_it = l_priv->threshold_txs.erase(l_it);
        log_it(ZYR_LOG_NOTICE, "Removed transaction %s form threshold ledger", l_text);
    }
}

void zyr_ledger_pvt_threshold_clear_locked(zyr_ledger_t *ledger)
{
    zyr_ledger_private_t *l_priv = ledger->priv;
    for (auto &l_item : l_priv->threshold_txs)
        s_threshold_item_free(ledger, l_item);
    l_priv->threshold_txs.clear();
    l_priv->threshold_hashes.clear();
}

size_t zyr_ledger_threshold_count(zyr_ledger_t *ledger)
{
    zyr_return_val_if_fail(ledger, 0);
    std::shared_lock l_lock(ledger->priv->threshold_txs_rwlock);
    return ledger->priv->threshold_txs.size();
}

bool zyr_ledger_threshold_has(zyr_ledger_t *ledger, const zyr_hash_fast_t *tx_hash)
{
    zyr_return_val_if_fail(ledger && tx_hash, false);
    std::shared_lock l_lock(ledger->priv->threshold_txs_rwlock);
    return ledger->priv->threshold_hashes.count(*tx_hash) != 0;
}
