/*
 * The ledger object: module start, creation of a network's ledger with its tables, locks,
 * switches and hard accept list, and its destruction.
 */
#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "chain/node/ledger/zyr_ledger_tx_check_pvt.h"

#include "sdk/core/zyr_clock.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"

#include <atomic>
#include <chrono>
#include <new>

// Builds a network's ledger from its flags and its chains' configuration, and takes it apart
// again. Creation allocates the ledger and its private state, starts the optional held-back sweep,
// gathers the hash lists of the network's chains into shared lists, starts the cache load and
// hooks time callbacks onto the transaction chain. Module start reads the debug switch that the
// rest of the ledger code queries. Destruction first stops the timer and waits for the cache load,
// because both work on the ledger, and then frees the tables.
#define LOG_TAG "zyr_ledger"

namespace {

std::atomic<bool> s_ledger_debug_more{false};

// The held-back transaction sweep, on the timer's thread.
void s_threshold_sweep(void *a_ledger)
{
    zyr_ledger_pvt_threshold_sweep((zyr_ledger_t *)a_ledger,
                                   (uint64_t)zyr_clock_wall_ns());
}

// Appends to the list and never clears it, so several chains can share one. Each configured entry
// adds exactly one item, even when it is null or malformed: three entries with one malformed give
// three items, one of them blank. A null config adds nothing.
void s_read_hash_list(zyr_config_t *a_cfg, const char *a_key, std::vector<zyr_ledger_hal_item_t> &a_list)
{
    uint16_t l_count = 0;
    char **l_items = a_cfg ? zyr_config_get_array_str(a_cfg, "ledger", a_key, &l_count) : nullptr;
    for (uint16_t i = 0; l_items && i < l_count; i++) {
        zyr_hash_fast_t l_hash = {};
        if (l_items[i] && zyr_chain_hash_fast_from_str(l_items[i], &l_hash) != 0)
            l_hash = {}; // an entry that does not parse stands as the blank hash
        a_list.push_back({l_hash});
    }
}

} // namespace

bool zyr_ledger_pvt_debug_more(void)
{
    // Relaxed order is enough because the flag stands alone and no other data is published through
    // it.
    return s_ledger_debug_more.load(std::memory_order_relaxed);
}

int zyr_ledger_init(void)
{
    // Stays off when there is no global config or the key is absent.
    s_ledger_debug_more = g_config ? zyr_config_get_item_bool_default(g_config, "ledger", "debug_more", false) : false;
    zyr_ledger_pvt_service_tags_init();
    return 0;
}

// Returns null for a null network or when either allocation fails. The network is only pointed to,
// not owned, and the ledger is to be released with zyr_ledger_handle_free.
zyr_ledger_t *zyr_ledger_create(zyr_chain_net_t *net, uint16_t flags)
{
    zyr_return_val_if_fail(net, nullptr);
    auto *l_ledger = (zyr_ledger_t *)calloc(1, sizeof(zyr_ledger_t));
    zyr_ledger_private_t *l_priv = l_ledger ? new (std::nothrow) zyr_ledger_private_t : nullptr;
    // Covers both allocations: a failed calloc also leaves this null, and free accepts a null
    // ledger.
    if (!l_priv) {
        free(l_ledger);
        zyr_log_alloc_error();
        return nullptr;
    }
    l_ledger->net = net;
    l_ledger->priv = l_priv;
    l_priv->check_emissions = flags & ZYR_LEDGER_CHECK_EMISSIONS;
    l_priv->flag_0002 = flags & 0x0002;
    l_priv->flag_0100 = flags & 0x0100;
    l_priv->cache_enabled = flags & ZYR_LEDGER_CACHE_ENABLED;
    l_priv->mapped = flags & ZYR_LEDGER_MAPPED;
    l_priv->threshold_enabled = flags & ZYR_LEDGER_THRESHOLD_ENABLED;

    if (l_priv->threshold_enabled) {
        l_priv->threshold_timer = zyr_interval_timer_create(ZYR_LEDGER_THRESHOLD_PERIOD_MS, s_threshold_sweep, l_ledger);
        // The period is recorded only for a timer that exists; without one, creation still goes
        // on.
        if (l_priv->threshold_timer)
            l_priv->threshold_period_ms = ZYR_LEDGER_THRESHOLD_PERIOD_MS;
    }

    const char *l_net_name = net->name ? net->name : "";
    for (size_t i = 0; i < net->chains_count; i++) {
        zyr_chain_t *l_chain = net->chains[i];
        if (!l_chain)
            continue;
        // The lists span all chains, so the sizes beforehand are kept to count this chain's share:
        // 5 accepted hashes before and 8 after means 3 from this chain.
        size_t l_hal = l_priv->hard_accept_list.size(), l_hrl = l_priv->hard_reject_list.size();
        try {
            s_read_hash_list(l_chain->config, "hard_reject_list", l_priv->hard_reject_list);
            s_read_hash_list(l_chain->config, "hard_accept_list", l_priv->hard_accept_list);
        } catch (const std::bad_alloc &) {
            // Running out of memory does not abort creation; entries already appended stay and are
            // counted below.
            zyr_log_alloc_error();
        }
        int l_accept = (int)(l_priv->hard_accept_list.size() - l_hal);
        int l_reject = (int)(l_priv->hard_reject_list.size() - l_hrl);
        log_it(ZYR_LOG_DEBUG, "Chain %s.%s has %d datums in HAL and %d datums in HRL", l_net_name,
               l_chain->name ? l_chain->name : "", l_accept, l_reject);
        // Every node must judge datums alike, so the reject list is read but never consulted.
        if (l_reject)
            log_it(ZYR_LOG_WARNING, "Chain %s.%s lists %d datums in \"hard_reject_list\"; they are not enforced",
                   l_net_name, l_chain->name ? l_chain->name : "", l_reject);
    }

    // The cache's tokens are in place when creation returns; the later groups follow on the
    // database's worker.
    if (l_priv->cache_enabled)
        zyr_ledger_pvt_cache_load_start(l_ledger);

    zyr_chain_t *l_tx_chain = zyr_chain_net_get_default_chain_by_chain_type(net, CHAIN_TYPE_TX);
    if (l_tx_chain) {
        // A failed registration is only logged, and the cutoff callback is still added.
        if (zyr_chain_add_callback_timer(l_tx_chain, zyr_ledger_pvt_blockchain_timer_callback, nullptr) != 0)
            log_it(ZYR_LOG_ERROR, "Can't register the blockchain time callback on chain %s.%s", l_net_name,
                   l_tx_chain->name ? l_tx_chain->name : "");
        zyr_chain_atom_confirmed_notify_add(l_tx_chain, zyr_ledger_pvt_blockchain_cutoff_callback, nullptr, 0);
    } else {
        log_it(ZYR_LOG_WARNING, "Can't get deafult chain for transactions, timelocks for it will be disabled");
    }
    return l_ledger;
}

void zyr_ledger_handle_free(zyr_ledger_t *ledger)
{
    if (!ledger)
        return;
    zyr_ledger_private_t *l_priv = ledger->priv;
    log_it(ZYR_LOG_INFO, "Ledger for network %s destroyed", ledger->net && ledger->net->name ? ledger->net->name : "");
    if (l_priv->threshold_timer)
        zyr_interval_timer_delete(l_priv->threshold_timer);
    // Later cache groups may still be loading on the database's worker, so this must come before
    // any table is freed.
    zyr_ledger_pvt_cache_load_wait(ledger);
    if (l_priv->cache_enabled)
        zyr_ledger_pvt_cache_sign_flush(); // its queued records are stored while the database is there
    // The network purges first; whatever is left is freed here so nothing leaks.
    zyr_ledger_pvt_threshold_clear_locked(ledger);
    for (zyr_ledger_tx_item_t *l_item : l_priv->txs_order)
        zyr_ledger_pvt_tx_item_free(ledger, l_item);
    for (zyr_ledger_detail::balance_item *l_bal : l_priv->balance_order)
        delete l_bal;
    zyr_ledger_pvt_tokens_free(ledger);
    for (zyr_ledger_locked_out_t *l_list : {l_priv->locked_outs, l_priv->locked_outs_applied})
        while (l_list) {
            // The next pointer is saved first, since the node cannot be read once freed.
            zyr_ledger_locked_out_t *l_next = l_list->next;
            free(l_list);
            l_list = l_next;
        }
    // The private state came from new and the ledger from calloc, so each needs its matching
    // release.
    delete l_priv;
    free(ledger);
}
