/*
 * Registry of the node's network objects, and the per-network records derived from each
 * (chain/common's view, the node record, the block cache's ledger record, the wallet
 * layer's view), their ledger questions answered by the network's ledger. The records hand
 * the network itself to their callbacks as their opaque `ledger`, so a ledger created after
 * registration is found all the same.
 */
#include "chain/node/zyr_chain_net.h"

#include "chain/common/zyr_chain_datum.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/ledger/zyr_ledger_token.h"
#include "chain/node/ledger/zyr_ledger_tx_check.h"
#include "chain/node/ledger/zyr_ledger_unspent.h"
#include "sdk/core/zyr_log.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <shared_mutex>

#define LOG_TAG "zyr_chain_net"

namespace {

struct net_entry {
    zyr_chain_net_t *net;
    zyr_chain_net_view_t view;
    zyr_chain_node_net_t node;
    zyr_chain_block_ledger_t block_ledger;
};

std::shared_mutex s_net_lock;
std::map<uint64_t, std::unique_ptr<net_entry>> s_net_entries;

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

void s_net_tx_for_each(void *a_net, zyr_chain_net_tx_source_t a_source, zyr_chain_net_tx_visit_t a_visit,
                       void *a_user_data)
{
    auto *l_net = (zyr_chain_net_t *)a_net;
    if (!l_net || !a_visit)
        return;
    if (a_source == ZYR_CHAIN_NET_TX_SOURCE_CHAINS) {
        for (size_t i = 0; i < l_net->chains_count; i++) {
            zyr_chain_t *c = l_net->chains[i];
            if (!c || !c->cb.callback_datum_iter_create || !c->cb.callback_datum_iter_get_first ||
                !c->cb.callback_datum_iter_get_next || !c->cb.callback_datum_iter_delete)
                continue;
            zyr_chain_datum_iter_t *it = c->cb.callback_datum_iter_create(c);
            bool l_go = true;
            for (zyr_chain_datum_t *d = it ? c->cb.callback_datum_iter_get_first(it) : nullptr; d && l_go;
                 d = c->cb.callback_datum_iter_get_next(it)) {
                if (d->header.type_id != ZYR_CHAIN_DATUM_TX)
                    continue;
                const zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_from_bytes(d->data, d->header.data_size);
                zyr_hash_fast_t h;
                if (tx && zyr_chain_datum_tx_get_hash(tx, &h))
                    l_go = a_visit(tx, &h, a_user_data);
            }
            if (it)
                c->cb.callback_datum_iter_delete(it);
            if (!l_go)
                return;
        }
        return;
    }
    if (!l_net->ledger)
        return;
    zyr_ledger_datum_iter_t *l_iter = zyr_ledger_datum_iter_create(l_net);
    for (zyr_chain_datum_tx_t *tx = zyr_ledger_datum_iter_get_first(l_iter); tx;
         tx = zyr_ledger_datum_iter_get_next(l_iter)) {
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
    zyr_ledger_t *l = s_ledger_of(a_net);
    return zyr_ledger_get_list_tx_outs_unspent_by_addr(l, a_ticker, a_addr, &a_needed, a_found, false, 0,
                                                       false, false);
}

const zyr_chain_token_entry_t *s_net_token_find(void *a_net, const char *a_ticker)
{
    zyr_ledger_t *l = s_ledger_of(a_net);
    return l ? zyr_ledger_token_entry_find(l, a_ticker) : nullptr;
}

const char *s_net_token_description(void *a_net, const char *a_ticker)
{
    zyr_ledger_t *l = s_ledger_of(a_net);
    return l ? zyr_ledger_get_description_by_ticker(l, a_ticker) : nullptr;
}

bool s_net_utxo_is_blocked(void *a_net, const char *a_ticker, const zyr_hash_fast_t *a_hash, uint32_t a_idx)
{
    zyr_ledger_t *l = s_ledger_of(a_net);
    return l && zyr_ledger_utxo_is_blocked_by_ticker(l, a_ticker, a_hash, a_idx);
}

uint64_t s_net_blockchain_time(void *a_net)
{
    zyr_ledger_t *l = s_ledger_of(a_net);
    return l ? zyr_ledger_get_blockchain_time(l) : 0;
}

bool s_net_out_is_used(void *a_net, const zyr_hash_fast_t *a_hash, int a_idx, zyr_hash_fast_t *a_spender)
{
    zyr_ledger_t *l = s_ledger_of(a_net);
    return l && zyr_ledger_tx_hash_is_used_out_item(l, a_hash, a_idx, a_spender);
}

bool s_net_block_out_is_used(void *a_net, const zyr_hash_fast_t *a_hash, int a_idx)
{
    return s_net_out_is_used(a_net, a_hash, a_idx, nullptr);
}

bool s_net_reward_is_used(void *a_net, const zyr_hash_fast_t *a_block_hash, const zyr_hash_fast_t *a_pkey_hash)
{
    zyr_ledger_t *l = s_ledger_of(a_net);
    return l && zyr_ledger_is_used_reward(l, a_block_hash, a_pkey_hash);
}

zyr_hash_fast_t s_net_final_chain(void *a_net, int a_subtype, const zyr_hash_fast_t *a_hash, bool a_unspent_only)
{
    zyr_ledger_t *l = s_ledger_of(a_net);
    if (!l)
        return zyr_hash_fast_t{};
    return zyr_ledger_get_final_chain_tx_hash(l, (zyr_chain_tx_out_cond_subtype_t)a_subtype, a_hash, a_unspent_only);
}

/* ---- the wallet layer's view ---- */

zyr_ledger_t *s_ledger_by_id(uint64_t a_id)
{
    zyr_chain_net_t *l_net = zyr_chain_net_by_id(a_id);
    return l_net ? l_net->ledger : nullptr;
}

size_t s_wallet_list(zyr_chain_wallet_net_t *a_out, size_t a_max)
{
    std::shared_lock l_lock(s_net_lock);
    size_t n = 0;
    for (auto &[id, e] : s_net_entries) {
        if (n < a_max)
            a_out[n] = {id, e->net->name ? e->net->name : ""};
        n++;
    }
    return n;
}

uint256_t s_wallet_balance(uint64_t a_id, const zyr_chain_addr_t *a_addr, const char *a_ticker)
{
    zyr_ledger_t *l = s_ledger_by_id(a_id);
    return l ? zyr_ledger_calc_balance(l, a_addr, a_ticker) : uint256_0;
}

char **s_wallet_tickers(uint64_t a_id, const zyr_chain_addr_t *a_addr, size_t *a_count)
{
    zyr_ledger_t *l = s_ledger_by_id(a_id);
    char **l_tickers = nullptr;
    size_t l_count = 0;
    if (l && a_addr)
        zyr_ledger_addr_get_token_ticker_all(l, a_addr, &l_tickers, &l_count);
    if (a_count)
        *a_count = l_tickers ? l_count : 0;
    return l_tickers;
}

const char *s_wallet_token_description(uint64_t a_id, const char *a_ticker)
{
    zyr_ledger_t *l = s_ledger_by_id(a_id);
    return l ? zyr_ledger_get_description_by_ticker(l, a_ticker) : nullptr;
}

const zyr_chain_wallet_net_view_t c_wallet_view = {s_wallet_list, s_wallet_balance, s_wallet_tickers,
                                                   s_wallet_token_description};

} // namespace

int zyr_chain_net_register(zyr_chain_net_t *net)
{
    if (!net)
        return -1;
    auto l_entry = std::unique_ptr<net_entry>(new (std::nothrow) net_entry{});
    if (!l_entry) {
        zyr_log_alloc_error();
        return -2;
    }
    l_entry->net = net;
    zyr_chain_net_view_t &v = l_entry->view;
    v.id = net->id;
    v.name = net->name ? net->name : "";
    v.native_ticker = net->native_ticker;
    v.fee_addr = net->fee_addr;
    v.ledger = net;
    v.tx_get_token_ticker_by_hash = s_net_ticker_by_hash;
    v.tx_find_by_hash = s_net_tx_by_hash;
    v.tx_for_each = s_net_tx_for_each;
    v.token_find = s_net_token_find;
    v.outs_unspent_by_addr = s_net_outs_unspent;
    zyr_chain_node_net_t &n = l_entry->node;
    n.id = net->id;
    n.chains = net->chains;
    n.chains_count = net->chains_count;
    n.loading = zyr_chain_net_get_load_mode(net);
    n.blockchain_time = s_net_blockchain_time;
    n.tx_out_is_used = s_net_out_is_used;
    n.final_chain_tx_hash = s_net_final_chain;
    n.token_description = s_net_token_description;
    n.utxo_is_blocked = s_net_utxo_is_blocked;
    n.tx_add_check = zyr_ledger_net_tx_add_check;
    l_entry->block_ledger = {net, s_net_block_out_is_used, s_net_reward_is_used};

    std::unique_lock l_lock(s_net_lock);
    try {
        auto &l_slot = s_net_entries[net->id];
        // The new records replace the old ones in their registries before the old go.
        (void)zyr_chain_net_view_register(&l_entry->view);
        (void)zyr_chain_node_net_register(&l_entry->node);
        l_slot = std::move(l_entry);
        (void)zyr_chain_net_tx_set_fee(net->id, net->fee_value, &net->fee_addr);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -2;
    }
    return 0;
}

void zyr_chain_net_unregister(uint64_t net_id)
{
    std::unique_lock l_lock(s_net_lock);
    auto l_it = s_net_entries.find(net_id);
    if (l_it == s_net_entries.end())
        return;
    zyr_chain_node_net_unregister(net_id);
    zyr_chain_net_view_unregister(net_id);
    s_net_entries.erase(l_it);
}

zyr_chain_net_t *zyr_chain_net_by_id(uint64_t net_id)
{
    std::shared_lock l_lock(s_net_lock);
    auto l_it = s_net_entries.find(net_id);
    return l_it == s_net_entries.end() ? nullptr : l_it->second->net;
}

bool zyr_chain_net_get_load_mode(const zyr_chain_net_t *net)
{
    return net && __atomic_load_n(&net->state, __ATOMIC_ACQUIRE) == NET_STATE_LOADING;
}

int zyr_chain_net_get_state(const zyr_chain_net_t *net)
{
    return net ? __atomic_load_n(&net->state, __ATOMIC_ACQUIRE) : NET_STATE_OFFLINE;
}

void zyr_chain_net_set_state(zyr_chain_net_t *net, int state)
{
    if (!net)
        return;
    __atomic_store_n(&net->state, state, __ATOMIC_RELEASE);
    std::shared_lock l_lock(s_net_lock);
    auto l_it = s_net_entries.find(net->id);
    if (l_it != s_net_entries.end() && l_it->second->net == net)
        __atomic_store_n(&l_it->second->node.loading, state == NET_STATE_LOADING, __ATOMIC_RELEASE);
}

zyr_chain_t *zyr_chain_net_get_default_chain_by_chain_type(const zyr_chain_net_t *net, int kind)
{
    for (size_t i = 0; net && i < net->chains_count; i++) {
        zyr_chain_t *c = net->chains[i];
        for (uint16_t k = 0; c && k < c->default_datum_types_count; k++)
            if ((int)c->default_datum_types[k] == kind)
                return c;
    }
    return nullptr;
}

const zyr_chain_block_ledger_t *zyr_chain_net_block_ledger(uint64_t net_id)
{
    std::shared_lock l_lock(s_net_lock);
    auto l_it = s_net_entries.find(net_id);
    return l_it == s_net_entries.end() ? nullptr : &l_it->second->block_ledger;
}

const zyr_chain_wallet_net_view_t *zyr_chain_net_wallet_view(void)
{
    return &c_wallet_view;
}
