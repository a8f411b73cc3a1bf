/*
 * Registry of the node's network objects, and the per-network records derived from each
 * (chain/common's view, the block cache's ledger record, the wallet layer's view), their
 * ledger questions answered by the network's ledger. The records hand the network itself to
 * their callbacks as their opaque `ledger`, so a ledger created after registration is found
 * all the same. The registry keeps registration order in one vector beside its two indexes.
 */
#include "chain/node/base/zyr_chain_net.h"

#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/common/zyr_chain_datum.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/ledger/zyr_ledger_cache.h"
#include "chain/node/net/zyr_chain_net_decree.h"
#include "chain/node/net/zyr_chain_net_pvt.h"
#include "chain/node/net/zyr_chain_node_mempool.h"
#include "chain/node/base/zyr_chain_net_hooks.h"
#include "chain/node/base/zyr_chain_mempool.h"
#include "chain/node/ledger/zyr_ledger_token.h"
#include "chain/node/ledger/zyr_ledger_tx_add.h"
#include "chain/node/ledger/zyr_ledger_tx_check.h"
#include "chain/node/ledger/zyr_ledger_unspent.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "chain/node/zyr_chain_wallet_shared.h"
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

#define LOG_TAG "chain_net"

namespace {

struct net_entry {
    zyr_chain_net_t *net;
    zyr_chain_net_view_t view;
    zyr_chain_block_ledger_t block_ledger;
};

// The registry: entries in registration order, and the two indexes over them.
struct registry {
    std::shared_mutex lock;
    std::vector<std::unique_ptr<net_entry>> order;
    std::map<uint64_t, net_entry *> by_id;
    std::map<std::string, net_entry *, std::less<>> by_name;
};

registry &s_reg()
{
    static registry r;
    return r;
}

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

bool s_has_kind(const zyr_chain_type_t *a_kinds, uint16_t a_count, int a_kind)
{
    for (uint16_t i = 0; a_kinds && i < a_count; i++)
        if ((int)a_kinds[i] == a_kind)
            return true;
    return false;
}

// The "block" command's network and chain: -chain by name, else the default transaction chain.
zyr_chain_t *s_blocks_cli_resolve(const char *a_net_name, const char *a_chain_name)
{
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(a_net_name);
    if (!l_net)
        return nullptr;
    return a_chain_name ? zyr_chain_net_get_chain_by_name(l_net, a_chain_name)
                        : zyr_chain_net_get_default_chain_by_chain_type(l_net, CHAIN_TYPE_TX);
}

bool s_blocks_cli_reward(const zyr_chain_t *a_chain, uint256_t *a_reward)
{
    zyr_chain_net_t *l_net = a_chain ? zyr_chain_net_by_id(a_chain->net_id) : nullptr;
    if (!l_net)
        return false;
    *a_reward = zyr_chain_net_get_reward(l_net, UINT64_MAX);
    return true;
}

// "block reward set": the decree goes to the mempool of the network's default decree chain.
char *s_blocks_cli_place_decree(const zyr_chain_t *a_chain, const zyr_chain_datum_t *a_datum)
{
    zyr_chain_net_t *l_net = a_chain ? zyr_chain_net_by_id(a_chain->net_id) : nullptr;
    zyr_chain_t *l_decrees = zyr_chain_net_get_default_chain_by_chain_type(l_net, CHAIN_TYPE_DECREE);
    if (!l_decrees) {
        log_it(ZYR_LOG_ERROR, "Can't find chain with decree support");
        return nullptr;
    }
    return zyr_chain_mempool_datum_add(a_datum, l_decrees, "hex");
}

void s_rewards_free(zyr_chain_net_t *a_net)
{
    for (zyr_chain_net_reward_t *r = a_net->rewards, *n; r; r = n) {
        n = r->next;
        free(r);
    }
    a_net->rewards = nullptr;
}

/* ---- the wallet layer's view ---- */

zyr_ledger_t *s_ledger_by_id(uint64_t a_id)
{
    zyr_chain_net_t *l_net = zyr_chain_net_by_id(a_id);
    return l_net ? l_net->ledger : nullptr;
}

size_t s_wallet_list(zyr_chain_wallet_net_t *a_out, size_t a_max)
{
    registry &r = s_reg();
    std::shared_lock l_lock(r.lock);
    size_t n = 0;
    for (auto &e : r.order) {
        if (n < a_max)
            a_out[n] = {e->net->id, e->view.name};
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
    return zyr_chain_net_token_description(zyr_chain_net_by_id(a_id), a_ticker);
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
    // The ledger's check asks the record for a validator's stake; without an answer of the
    // record's own, the stake registry answers.
    if (!net->stake_by_pkey_hash)
        net->stake_by_pkey_hash = zyr_chain_net_srv_stake_get_sovereign;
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
    v.validator_fee_min_get = s_net_validator_fee_min;
    l_entry->block_ledger = {net, s_net_block_out_is_used, s_net_reward_is_used};

    registry &r = s_reg();
    std::unique_lock l_lock(r.lock);
    try {
        const std::string l_name = v.name;
        auto l_old = r.by_id.find(net->id);
        auto l_named = l_name.empty() ? r.by_name.end() : r.by_name.find(l_name);
        if (l_named != r.by_name.end() && (l_old == r.by_id.end() || l_named->second != l_old->second)) {
            log_it(ZYR_LOG_ERROR, "Network name %s is taken by another network id", l_name.c_str());
            return -1;
        }
        r.order.reserve(r.order.size() + 1);
        (void)zyr_chain_net_view_register(&l_entry->view);
        net_entry *l_raw = l_entry.get();
        if (l_old != r.by_id.end()) {
            // The new records replace the old ones in their registries before the old go.
            auto l_pos = std::find_if(r.order.begin(), r.order.end(),
                                      [&](const std::unique_ptr<net_entry> &e) { return e.get() == l_old->second; });
            r.by_name.erase(std::string(l_old->second->view.name));
            *l_pos = std::move(l_entry);
        } else {
            r.order.push_back(std::move(l_entry));
        }
        r.by_id[net->id] = l_raw;
        if (!l_name.empty()) // an unnamed network is found by its id only
            r.by_name[l_name] = l_raw;
        (void)zyr_chain_net_tx_set_fee(net->id, net->fee_value, &net->fee_addr);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -2;
    }
    zyr_chain_cs_blocks_cli_set_net_resolver(s_blocks_cli_resolve);
    zyr_chain_cs_blocks_cli_set_reward_resolver(s_blocks_cli_reward);
    zyr_chain_cs_blocks_cli_set_decree_placer(s_blocks_cli_place_decree);
    zyr_ledger_hold_notify_set(zyr_chain_wallet_shared_hold_tx_add);
    static const zyr_chain_net_hooks_t c_hooks = {zyr_chain_net_atom_added, zyr_chain_node_mempool_process_all,
                                                  zyr_chain_net_network_atom_count_raise};
    zyr_chain_net_hooks_set(&c_hooks);
    // The stake registry's context comes with the network (kept when it is registered again);
    // made outside the registry's lock, since the stake registry reads networks under its own.
    l_lock.unlock();
    if (zyr_chain_net_srv_stake_net_add_from_config(net) < 0)
        return -2;
    return 0;
}

void zyr_chain_net_unregister(uint64_t net_id)
{
    if (!zyr_chain_net_by_id(net_id))
        return;
    zyr_chain_net_srv_stake_net_remove(net_id);  // outside the registry's lock, as in register
    zyr_chain_tessal_registry_free(zyr_chain_net_by_id(net_id));  // the same: it looks networks up
    registry &r = s_reg();
    std::unique_lock l_lock(r.lock);
    auto l_it = r.by_id.find(net_id);
    if (l_it == r.by_id.end())
        return;
    net_entry *l_entry = l_it->second;
    zyr_chain_net_view_unregister(net_id);
    s_rewards_free(l_entry->net);
    r.by_name.erase(std::string(l_entry->view.name));
    r.by_id.erase(l_it);
    r.order.erase(std::find_if(r.order.begin(), r.order.end(),
                               [&](const std::unique_ptr<net_entry> &e) { return e.get() == l_entry; }));
}

zyr_chain_net_t *zyr_chain_net_by_id(uint64_t net_id)
{
    registry &r = s_reg();
    std::shared_lock l_lock(r.lock);
    auto l_it = r.by_id.find(net_id);
    return l_it == r.by_id.end() ? nullptr : l_it->second->net;
}

zyr_chain_net_t *zyr_chain_net_by_name(const char *name)
{
    if (!name)
        return nullptr;
    registry &r = s_reg();
    std::shared_lock l_lock(r.lock);
    auto l_it = r.by_name.find(std::string_view(name));
    return l_it == r.by_name.end() ? nullptr : l_it->second->net;
}

zyr_ledger_t *zyr_ledger_by_net_name(const char *name)
{
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(name);
    return l_net ? l_net->ledger : nullptr;
}

zyr_chain_net_t *zyr_chain_net_iter_start(void)
{
    registry &r = s_reg();
    std::shared_lock l_lock(r.lock);
    return r.order.empty() ? nullptr : r.order.front()->net;
}

zyr_chain_net_t *zyr_chain_net_iter_next(zyr_chain_net_t *net)
{
    if (!net)
        return nullptr;
    registry &r = s_reg();
    std::shared_lock l_lock(r.lock);
    for (size_t i = 0; i < r.order.size(); i++)
        if (r.order[i]->net == net)
            return i + 1 < r.order.size() ? r.order[i + 1]->net : nullptr;
    return nullptr;
}

zyr_chain_t *zyr_chain_net_get_chain_by_chain_type(const zyr_chain_net_t *net, int kind)
{
    if (zyr_chain_t *c = zyr_chain_net_get_default_chain_by_chain_type(net, kind))
        return c;
    for (size_t i = 0; net && i < net->chains_count; i++)
        if (zyr_chain_t *c = net->chains[i]; c && s_has_kind(c->datum_types, c->datum_types_count, kind))
            return c;
    return nullptr;
}

zyr_chain_t *zyr_chain_net_get_default_chain_by_chain_type(const zyr_chain_net_t *net, int kind)
{
    for (size_t i = 0; net && i < net->chains_count; i++)
        if (zyr_chain_t *c = net->chains[i];
            c && s_has_kind(c->default_datum_types, c->default_datum_types_count, kind))
            return c;
    return nullptr;
}

zyr_chain_t *zyr_chain_net_get_chain_by_name(const zyr_chain_net_t *net, const char *name)
{
    for (size_t i = 0; net && name && i < net->chains_count; i++)
        if (zyr_chain_t *c = net->chains[i]; c && c->name && !strcmp(c->name, name))
            return c;
    return nullptr;
}

const char *zyr_chain_net_get_gdb_groups_prefix(const zyr_chain_net_t *net)
{
    if (!net)
        return "";
    if (net->gdb_groups_prefix && *net->gdb_groups_prefix)
        return net->gdb_groups_prefix;
    return net->name ? net->name : "";
}

char *zyr_chain_mempool_group_new(const zyr_chain_t *chain)
{
    const zyr_chain_net_t *l_net = chain ? zyr_chain_net_by_id(chain->net_id) : nullptr;
    if (!l_net || !chain->name)
        return nullptr;
    char *l_group = nullptr;
    if (asprintf(&l_group, "%s.chain-%s.mempool", zyr_chain_net_get_gdb_groups_prefix(l_net), chain->name) < 0)
        return nullptr;
    return l_group;
}

char *zyr_chain_net_get_gdb_group_mempool_by_chain_type(const zyr_chain_net_t *net, int kind)
{
    for (size_t i = 0; net && i < net->chains_count; i++)
        if (zyr_chain_t *c = net->chains[i]; c && s_has_kind(c->datum_types, c->datum_types_count, kind))
            return zyr_chain_mempool_group_new(c);
    return nullptr;
}

bool zyr_chain_net_get_load_mode(const zyr_chain_net_t *net)
{
    return net && __atomic_load_n(&net->state, __ATOMIC_ACQUIRE) == NET_STATE_LOADING;
}

int zyr_chain_net_get_state(const zyr_chain_net_t *net)
{
    return net ? __atomic_load_n(&net->state, __ATOMIC_ACQUIRE) : NET_STATE_OFFLINE;
}

int zyr_chain_net_get_target_state(const zyr_chain_net_t *net)
{
    return net ? __atomic_load_n(&net->target_state, __ATOMIC_ACQUIRE) : NET_STATE_OFFLINE;
}

void zyr_chain_net_set_state(zyr_chain_net_t *net, int state)
{
    if (net)
        __atomic_store_n(&net->state, state, __ATOMIC_RELEASE);
}

int zyr_chain_net_get_role(const zyr_chain_net_t *net)
{
    return net ? net->node_role : 0;
}

int32_t zyr_chain_net_get_acl_idx(const zyr_chain_net_t *net)
{
    return net ? (int32_t)net->acl_idx : -1;
}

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
    for (int i = 0; i < 5 && zyr_chain_net_get_state(net) != NET_STATE_OFFLINE; i++)
        sleep(1);
    if (zyr_chain_net_get_state(net) != NET_STATE_OFFLINE)
        log_it(ZYR_LOG_ERROR, "Can't stop net %s", net->name ? net->name : "");
    return l_was_online;
}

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
    if (net->ledger)
        zyr_ledger_purge(net->ledger, false);
    for (size_t i = 0; i < net->chains_count; i++) {
        zyr_chain_t *c = net->chains[i];
        if (c->cb.callback_purge)
            c->cb.callback_purge(c);
        const char *l_cs = zyr_chain_get_cs_type(c);
        if (l_cs && !strcmp(l_cs, "tessal"))
            (void)zyr_chain_tessal_set_min_validators_count(c, 0);
        if (int rc = zyr_chain_load_all(c))
            log_it(ZYR_LOG_WARNING, "Chain %s of net %s loaded with code %d", c->name, net->name, rc);
        zyr_chain_net_chain_to_ledger(net, c);
        net->fee_value = uint256_0;
        net->fee_addr = {};
    }
    for (size_t i = 0; i < net->chains_count; i++) {
        zyr_chain_t *c = net->chains[i];
        while (c->cb.callback_threshold_process && c->cb.callback_threshold_process(c, nullptr))
            log_it(ZYR_LOG_DEBUG, "Added atom from treshold");
    }
    return l_had_decree ? zyr_chain_net_decree_init(net) : 0;
}

int zyr_chain_net_add_reward(zyr_chain_net_t *net, uint256_t value, uint64_t block_num)
{
    if (!net) {
        zyr_log_sanity();
        return -1;
    }
    if (net->rewards && block_num <= net->rewards->block_num) {
        log_it(ZYR_LOG_ERROR, "Can't add retrospective reward for block");
        return -2;
    }
    auto *r = (zyr_chain_net_reward_t *)calloc(1, sizeof(zyr_chain_net_reward_t));
    if (!r) {
        log_it(ZYR_LOG_CRITICAL, "Out of memory");
        return -3;
    }
    r->block_num = block_num;
    r->value = value;
    if (net->rewards) {
        r->prev = net->rewards->prev; // the oldest
        net->rewards->prev = r;
        r->next = net->rewards;
    } else {
        r->prev = r;
    }
    net->rewards = r;
    return 0;
}

uint256_t zyr_chain_net_get_reward(const zyr_chain_net_t *net, uint64_t block_num)
{
    for (const zyr_chain_net_reward_t *r = net ? net->rewards : nullptr; r; r = r->next)
        if (r->block_num <= block_num)
            return r->value;
    return uint256_0;
}

void zyr_chain_net_remove_last_reward(zyr_chain_net_t *net)
{
    zyr_chain_net_reward_t *r = net ? net->rewards : nullptr;
    if (!r)
        return;
    net->rewards = r->next;
    if (net->rewards)
        net->rewards->prev = r->prev == r ? net->rewards : r->prev;
    free(r);
}

const zyr_chain_block_ledger_t *zyr_chain_net_block_ledger(uint64_t net_id)
{
    registry &r = s_reg();
    std::shared_lock l_lock(r.lock);
    auto l_it = r.by_id.find(net_id);
    return l_it == r.by_id.end() ? nullptr : &l_it->second->block_ledger;
}

const zyr_chain_wallet_net_view_t *zyr_chain_net_wallet_view(void)
{
    return &c_wallet_view;
}

zyr_hash_fast_t zyr_chain_net_final_chain_tx_hash(const zyr_chain_net_t *net, int cond_subtype,
                                                  const zyr_hash_fast_t *tx_hash, bool unspent_only)
{
    if (!net)
        return zyr_hash_fast_t{};
    if (net->final_chain_tx_hash)
        return net->final_chain_tx_hash(net->ledger, cond_subtype, tx_hash, unspent_only);
    if (!net->ledger)
        return zyr_hash_fast_t{};
    return zyr_ledger_get_final_chain_tx_hash(net->ledger, (zyr_chain_tx_out_cond_subtype_t)cond_subtype, tx_hash,
                                              unspent_only);
}

bool zyr_chain_net_tx_out_is_used(const zyr_chain_net_t *net, const zyr_hash_fast_t *tx_hash, int out_idx,
                                  zyr_hash_fast_t *spender_out)
{
    if (!net)
        return false;
    if (net->tx_out_is_used)
        return net->tx_out_is_used(net->ledger, tx_hash, out_idx, spender_out);
    return net->ledger && zyr_ledger_tx_hash_is_used_out_item(net->ledger, tx_hash, out_idx, spender_out);
}

uint64_t zyr_chain_net_blockchain_time(const zyr_chain_net_t *net)
{
    if (!net)
        return 0;
    if (net->blockchain_time)
        return net->blockchain_time(net->ledger);
    return net->ledger ? zyr_ledger_get_blockchain_time(net->ledger) : 0;
}

const char *zyr_chain_net_token_description(const zyr_chain_net_t *net, const char *ticker)
{
    if (!net || !ticker)
        return nullptr;
    if (net->token_description)
        return net->token_description(net->ledger, ticker);
    return net->ledger ? zyr_ledger_get_description_by_ticker(net->ledger, ticker) : nullptr;
}

bool zyr_chain_net_utxo_is_blocked(const zyr_chain_net_t *net, const char *ticker, const zyr_hash_fast_t *tx_hash,
                                   uint32_t out_idx)
{
    if (!net || !ticker || !tx_hash)
        return false;
    if (net->utxo_is_blocked)
        return net->utxo_is_blocked(net->ledger, ticker, tx_hash, out_idx);
    return net->ledger && zyr_ledger_utxo_is_blocked_by_ticker(net->ledger, ticker, tx_hash, out_idx);
}

int zyr_chain_net_tx_add_check(const zyr_chain_net_t *net, zyr_chain_datum_tx_t *tx, size_t tx_size,
                               const zyr_hash_fast_t *tx_hash)
{
    // Nothing to check against accepts nothing: a caller reading 0 as "would be accepted"
    // (tx_verify) must not say so for a network that has no ledger.
    if (!net || (!net->tx_add_check && !net->ledger))
        return ZYR_LEDGER_CHECK_BAD_ARGS;
    if (net->tx_add_check)
        return net->tx_add_check(net->ledger, tx, tx_size, tx_hash);
    return zyr_ledger_tx_add_check(net->ledger, tx, tx_size, tx_hash);
}
