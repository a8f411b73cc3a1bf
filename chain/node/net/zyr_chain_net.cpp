/*
 * Registering the node's network objects: the per-network records derived from each
 * (chain/common's view, the block cache's ledger record, the wallet layer's view) with their
 * ledger questions answered by the network's ledger, handed to the ground floor's registry
 * (chain/node/base/zyr_chain_net_registry.cpp), and the start-up records the network fills in
 * for the floors below (the "block" command's resolvers, the ledger's hold notifier, the
 * network's hooks). The records hand the network itself to their callbacks as their opaque
 * `ledger`, so a ledger created after registration is found all the same. Stopping and purging
 * a network are here too.
 */
#include "chain/node/base/zyr_chain_net_registry.h"
#include "chain/node/ledger/zyr_ledger_net.h"

#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/common/zyr_chain_datum.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/ledger/zyr_ledger_cache.h"
#include "chain/node/net/zyr_chain_net_anchor.h"
#include "chain/node/net/zyr_chain_net_decree.h"
#include "chain/node/net/zyr_chain_net_pvt.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/net/zyr_chain_node_mempool.h"
#include "chain/node/base/zyr_chain_net_hooks.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/ledger/zyr_ledger_token.h"
#include "chain/node/ledger/zyr_ledger_tx_add.h"
#include "chain/node/ledger/zyr_ledger_tx_check.h"
#include "chain/node/ledger/zyr_ledger_unspent.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "chain/node/mempool/shared/zyr_chain_wallet_shared.h"
#include "sdk/core/zyr_log.h"

#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <string>
#include <vector>

// Lets lower floors and the wallet ask about a network without knowing its ledger: the ledger
// callbacks take an opaque pointer or a network id, find the ledger at the moment of the call, and
// give an empty answer when there is none. Registration puts these callbacks into one entry, hands
// it to the registry, then sets the shared hooks and the stake context. Unregistering drops the
// stake and consensus records while the id can still be looked up. Stopping requests the offline
// state and waits a bounded time. Purging clears the derived state and rebuilds it by loading the
// chains again.
#define LOG_TAG "chain_net"

namespace {

// The cast is unchecked: a_net must be the network object that registration stored in the record.
// Null gives null, so callers need one test for both a missing network and a missing ledger.
zyr_ledger_t *s_ledger_of(void *a_net)
{
    return a_net ? ((zyr_chain_net_t *)a_net)->ledger : nullptr;
}

const char *s_net_ticker_by_hash(void *a_net, const zyr_hash_fast_t *a_hash)
{
    zyr_ledger_t *l = s_ledger_of(a_net);
    return l ? zyr_ledger_tx_get_token_ticker_by_hash(l, a_hash) : nullptr;
}

zyr_chain_datum_tx_t *s_net_tx_by_hash(void *a_net, const zyr_hash_fast_t *a_hash)
{
    zyr_ledger_t *l = s_ledger_of(a_net);
    return l ? zyr_ledger_tx_find_datum_by_hash(l, a_hash, nullptr, false) : nullptr;
}

// The visitor steers the walk: returning false ends it, including the chains not yet reached. The
// hash it gets is the address of a local, so a visitor that wants to keep it must copy it.
void s_net_tx_for_each(void *a_net, zyr_chain_net_tx_source_t a_source, zyr_chain_net_tx_visit_t a_visit,
                       void *a_user_data)
{
    auto *l_net = (zyr_chain_net_t *)a_net;
    if (!l_net || !a_visit)
        return;
    if (a_source == ZYR_CHAIN_NET_TX_SOURCE_CHAINS) {
        for (size_t i = 0; i < l_net->chains_count; i++) {
            zyr_chain_t *c = l_net->chains[i];
            // A chain lacking one of the four iterator callbacks is skipped whole; an iterator
            // made without a way to delete it would leak.
            if (!c || !c->cb.callback_datum_iter_create || !c->cb.callback_datum_iter_get_first ||
                !c->cb.callback_datum_iter_get_next || !c->cb.callback_datum_iter_delete)
                continue;
            zyr_chain_datum_iter_t *it = c->cb.callback_datum_iter_create(c);
            bool l_go = true;
            // A null iterator starts the loop at null and so ends it at once. l_go is tested after
            // the advance step, so one more datum is fetched after a stop but never visited.
            for (zyr_chain_datum_t *d = it ? c->cb.callback_datum_iter_get_first(it) : nullptr; d && l_go;
                 d = c->cb.callback_datum_iter_get_next(it)) {
                if (d->header.type_id != ZYR_CHAIN_DATUM_TX)
                    continue;
                const zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_from_bytes(d->data, d->header.data_size);
                zyr_hash_fast_t h;
                // A datum that does not parse or hash as a transaction leaves l_go true, so it is
                // passed over and the walk continues.
                if (tx && zyr_chain_datum_tx_get_hash(tx, &h))
                    l_go = a_visit(tx, &h, a_user_data);
            }
            // The iterator is deleted before the stop is acted on, so an early end releases it
            // too.
            if (it)
                c->cb.callback_datum_iter_delete(it);
            if (!l_go)
                return;
        }
        return;
    }
    // Tested only here because the walk over the chains above works without a ledger.
    if (!l_net->ledger)
        return;
    zyr_ledger_datum_iter_t *l_iter = zyr_ledger_datum_iter_create(l_net);
    for (zyr_chain_datum_tx_t *tx = zyr_ledger_datum_iter_get_first(l_iter); tx;
         tx = zyr_ledger_datum_iter_get_next(l_iter)) {
        // is_unspent describes the iterator's current transaction, so it is read before the next
        // advance. Other ledger sources take every transaction the iterator yields.
        if (a_source == ZYR_CHAIN_NET_TX_SOURCE_LEDGER_UNSPENT && !l_iter->is_unspent)
            continue;
        zyr_hash_fast_t l_hash = l_iter->cur_hash;
        if (!a_visit(tx, &l_hash, a_user_data))
            break;
    }
    zyr_ledger_datum_iter_delete(l_iter);
}

// The ledger's unspent outputs of the address covering value_needed.
zyr_list_t *s_net_outs_unspent(void *a_net, const char *a_ticker, const zyr_chain_addr_t *a_addr,
                               uint256_t a_needed, uint256_t *a_found)
{
    // Without a ledger the list is null and a_found is not written, so a caller must not read it
    // unless it set it beforehand.
    zyr_ledger_t *l = s_ledger_of(a_net);
    return l ? zyr_ledger_get_list_tx_outs_unspent_by_addr(l, a_ticker, a_addr, &a_needed, a_found, false, 0, false,
                                                           false)
             : nullptr;
}

const zyr_chain_token_entry_t *s_net_token_find(void *a_net, const char *a_ticker)
{
    zyr_ledger_t *l = s_ledger_of(a_net);
    return l ? zyr_ledger_token_entry_find(l, a_ticker) : nullptr;
}

bool s_net_block_out_is_used(void *a_net, const zyr_hash_fast_t *a_hash, int a_idx)
{
    return zyr_chain_net_tx_out_is_used((const zyr_chain_net_t *)a_net, a_hash, a_idx, nullptr);
}

bool s_net_reward_is_used(void *a_net, const zyr_hash_fast_t *a_block_hash, const zyr_hash_fast_t *a_pkey_hash)
{
    zyr_ledger_t *l = s_ledger_of(a_net);
    return l && zyr_ledger_is_used_reward(l, a_block_hash, a_pkey_hash);
}

bool s_net_validator_fee_min(void *a_net, uint256_t *a_min)
{
    return zyr_chain_net_srv_stake_get_fee_validators((zyr_chain_net_t *)a_net, nullptr, nullptr, a_min, nullptr);
}

// The chain channel serves a network that is ONLINE, however it got there.
bool s_net_online(uint64_t a_net_id)
{
    // This compares the state reached, not the target state, so a network still on its way up is
    // not served yet.
    return zyr_chain_net_get_state(zyr_chain_net_by_id(a_net_id)) == NET_STATE_ONLINE;
}

/* ---- the wallet layer's view ---- */

zyr_ledger_t *s_ledger_by_id(uint64_t a_id)
{
    // The wallet layer holds ids, not pointers, so each question looks the network up afresh, and
    // an unregistered one simply has no ledger.
    zyr_chain_net_t *l_net = zyr_chain_net_by_id(a_id);
    return l_net ? l_net->ledger : nullptr;
}

uint256_t s_wallet_balance(uint64_t a_id, const zyr_chain_addr_t *a_addr, const char *a_ticker)
{
    zyr_ledger_t *l = s_ledger_by_id(a_id);
    // Zero stands both for an empty balance and for a network without a ledger; callers cannot
    // tell them apart here.
    return l ? zyr_ledger_calc_balance(l, a_addr, a_ticker) : uint256_0;
}

char **s_wallet_tickers(uint64_t a_id, const zyr_chain_addr_t *a_addr, size_t *a_count)
{
    zyr_ledger_t *l = s_ledger_by_id(a_id);
    char **l_tickers = nullptr;
    size_t l_count = 0;
    if (l && a_addr)
        zyr_ledger_addr_get_token_ticker_all(l, a_addr, &l_tickers, &l_count);
    // The count is forced to 0 when no list came back, so the pointer and the count agree for the
    // caller.
    if (a_count)
        *a_count = l_tickers ? l_count : 0;
    return l_tickers;
}

const char *s_wallet_token_description(uint64_t a_id, const char *a_ticker)
{
    return zyr_chain_net_token_description(zyr_chain_net_by_id(a_id), a_ticker);
}

// The initialisers go by position and must follow the order of the struct's members.
const zyr_chain_wallet_net_view_t c_wallet_view = {zyr_chain_net_registry_wallet_list, s_wallet_balance, s_wallet_tickers,
                                                   s_wallet_token_description};

} // namespace

// Returns 0 on success, -1 for null, -2 when memory runs out or the stake context cannot be made,
// and otherwise the registry's own code.
int zyr_chain_net_register(zyr_chain_net_t *net)
{
    if (!net)
        return -1;
    // The nothrow form turns a failed allocation into a null to test, and the braces start all
    // fields empty. The unique_ptr frees the entry if an early return comes before the registry
    // takes it.
    auto l_entry = std::unique_ptr<zyr_chain_net_entry>(new (std::nothrow) zyr_chain_net_entry{});
    if (!l_entry) {
        zyr_log_alloc_error();
        return -2;
    }
    l_entry->net = net;
    // The ledger's check asks the record for a validator's stake; without an answer of the
    // record's own, the stake registry answers.
    if (!net->stake_by_pkey_hash)
        net->stake_by_pkey_hash = zyr_chain_net_srv_stake_get_sovereign;
    zyr_chain_net_view_t &v = l_entry->view;
    v.id = net->id;
    // The view borrows the network's name pointer, so that string must live as long as the entry.
    // A missing name becomes an empty string.
    v.name = net->name ? net->name : "";
    v.native_ticker = net->native_ticker;
    v.fee_addr = net->fee_addr;
    // Despite the field's name this is the network, not a ledger: the s_net_ callbacks cast it
    // back to zyr_chain_net_t, so storing a real ledger here would make them read the wrong
    // object.
    v.ledger = net;
    v.tx_get_token_ticker_by_hash = s_net_ticker_by_hash;
    v.tx_find_by_hash = s_net_tx_by_hash;
    v.tx_for_each = s_net_tx_for_each;
    v.token_find = s_net_token_find;
    v.outs_unspent_by_addr = s_net_outs_unspent;
    v.validator_fee_min_get = s_net_validator_fee_min;
    l_entry->block_ledger = {net, s_net_block_out_is_used, s_net_reward_is_used};

    // Ownership moves to the registry, so neither l_entry nor v may be used afterwards. A refusal
    // returns before the hooks below are touched.
    if (int rc = zyr_chain_net_registry_add(std::move(l_entry)))
        return rc;
    zyr_ledger_hold_notify_set(zyr_chain_wallet_shared_hold_tx_add);
    // Static, so that the address handed over stays valid after this function returns. The hooks
    // belong to no single network; each registration sets the same ones again.
    static const zyr_chain_net_hooks_t c_hooks = {zyr_chain_net_atom_added, zyr_chain_node_mempool_process_all,
                                                  zyr_chain_net_network_atom_count_raise, s_net_online,
                                                  zyr_chain_net_sync_peer_ahead};
    zyr_chain_net_hooks_set(&c_hooks);
    zyr_chain_cs_blocks_set_switch_notify(zyr_chain_net_branch_switched);
    zyr_chain_cs_blocks_set_load_notify(zyr_chain_net_loaded_blocks);
    // The stake registry's context comes with the network (kept when it is registered again);
    // made outside the registry's lock, since the stake registry reads networks under its own.
    if (zyr_chain_net_srv_stake_net_add_from_config(net) < 0)
        return -2;
    return 0;
}

void zyr_chain_net_unregister(uint64_t net_id)
{
    // An unknown id, or a second call for the same one, does nothing.
    if (!zyr_chain_net_by_id(net_id))
        return;
    zyr_chain_net_srv_stake_net_remove(net_id);  // outside the registry's lock, as in register
    zyr_chain_tessal_registry_free(zyr_chain_net_by_id(net_id));  // the same: it looks networks up
    (void)zyr_chain_net_registry_remove(net_id);
}

// The result tells whether the network was meant to be online, not whether the stop succeeded. A
// network caught between states with another target is stopped as well but gives false.
bool zyr_chain_net_stop(zyr_chain_net_t *net)
{
    if (!net)
        return false;
    bool l_was_online = false;
    if (zyr_chain_net_get_target_state(net) == NET_STATE_ONLINE) {
        (void)zyr_chain_net_state_go_to(net, NET_STATE_OFFLINE);
        l_was_online = true;
    } else if (zyr_chain_net_get_state(net) != NET_STATE_OFFLINE) {
        (void)zyr_chain_net_state_go_to(net, NET_STATE_OFFLINE);
    } else {
        return false;
    }
    // Polls up to five times, a second apart, blocking the caller for about five seconds at worst.
    // The state is tested before each sleep, so a network already offline costs no wait.
    for (int i = 0; i < 5 && zyr_chain_net_get_state(net) != NET_STATE_OFFLINE; i++)
        sleep(1);
    // Running out of time is only logged; the return value stays the same.
    if (zyr_chain_net_get_state(net) != NET_STATE_OFFLINE)
        log_it(ZYR_LOG_ERROR, "Can't stop net %s", net->name ? net->name : "");
    return l_was_online;
}

// Returns -106 for null, otherwise the code of setting up the decree state again, or 0 if there
// was none. A chain that fails to load is only logged.
extern "C" int zyr_chain_net_purge(zyr_chain_net_t *net)
{
    if (!net) {
        zyr_log_sanity();
        return -106;
    }
    // A network loaded without a decree state gets none here either.
    bool l_had_decree = zyr_chain_net_get_net_decree(net) != nullptr;
    zyr_chain_net_srv_stake_purge(net);
    (void)zyr_chain_net_decree_deinit(net);
    zyr_chain_net_anchor_purge(net);
    // The decree state comes back before the chains, whose decrees and anchors it takes.
    const int l_decree_rc = l_had_decree ? zyr_chain_net_decree_init(net) : 0;
    // The ledger is emptied before the chains load, so that loading does not meet entries left
    // from the earlier run.
    if (net->ledger)
        zyr_ledger_purge(net->ledger, false);
    for (size_t i = 0; i < net->chains_count; i++) {
        zyr_chain_t *c = net->chains[i];
        if (c->cb.callback_purge)
            c->cb.callback_purge(c);
        // The type may be null, hence the test before strcmp. The minimum is reset ahead of the
        // load so that the earlier value does not carry over into it.
        const char *l_cs = zyr_chain_get_cs_type(c);
        if (l_cs && !strcmp(l_cs, "tessal"))
            (void)zyr_chain_tessal_set_min_validators_count(c, 0);
        // A failed load does not end the loop; the remaining chains are still tried.
        if (int rc = zyr_chain_net_chain_load(net, c))
            log_it(ZYR_LOG_WARNING, "Chain %s of net %s loaded with code %d", c->name, net->name, rc);
        net->fee_value = uint256_0;
        net->fee_addr = {};
    }
    // A second pass, begun once every chain has been through its load. The callback is repeated
    // until it reports nothing more, because one call need not empty the threshold; a callback
    // that kept reporting success would never let the loop end.
    for (size_t i = 0; i < net->chains_count; i++) {
        zyr_chain_t *c = net->chains[i];
        while (c->cb.callback_threshold_process && c->cb.callback_threshold_process(c, nullptr))
            log_it(ZYR_LOG_DEBUG, "Added atom from treshold");
    }
    return l_decree_rc;
}

// The view is a constant that lives as long as the program, so the caller must not free it.
const zyr_chain_wallet_net_view_t *zyr_chain_net_wallet_view(void)
{
    return &c_wallet_view;
}

