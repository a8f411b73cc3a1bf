/*
 * The registry of the node's networks (see zyr_chain_net_registry.h): entries in registration
 * order beside their two indexes, under one shared lock; the chain, group, state and reward
 * accessors of the network record, which read the record alone.
 */
#include "chain/node/base/zyr_chain_net_registry.h"

#include "chain/common/zyr_chain_net_tx.h"
#include "sdk/core/zyr_log.h"
#include "sdk/net/global_db/zyr_global_db.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <string>
#include <vector>

// Keeps the node's networks findable by id, by name and in registration order, and answers
// questions about one network's chains, database groups, states and rewards. Adding and removing
// take the registry lock exclusively and change the order list, both indexes and the registered
// view under it; lookups take it shared and release it before returning a bare pointer. Functions
// that start from a chain first resolve its network id through the registry, then read the record.
// The lock is not recursive, so nothing that holds it may call a lookup here. Rewards form a list,
// newest first, and the reward functions depend on that order.
#define LOG_TAG "chain_net"

namespace {

using net_entry = zyr_chain_net_entry;

// The registry: entries in registration order, and the two indexes over them.
struct registry {
    std::shared_mutex lock;
    // Owns the entries. Each one sits behind its own pointer, so its address survives growth of
    // the vector and the raw pointers in the indexes stay good.
    std::vector<std::unique_ptr<net_entry>> order;
    std::map<uint64_t, net_entry *> by_id;
    // The transparent comparator lets a lookup use a string view without building a std::string.
    std::map<std::string, net_entry *, std::less<>> by_name;
};

registry &s_reg()
{
    // Built on first use, which the language makes thread-safe, so it also works when called
    // during static initialisation of another file.
    static registry r;
    return r;
}

bool s_has_kind(const zyr_chain_type_t *a_kinds, uint16_t a_count, int a_kind)
{
    // A null list counts as empty, whatever the count says.
    for (uint16_t i = 0; a_kinds && i < a_count; i++)
        if ((int)a_kinds[i] == a_kind)
            return true;
    return false;
}

void s_rewards_free(zyr_chain_net_t *a_net)
{
    // The walk follows next, which ends in null; prev of the head points at the oldest reward, so
    // the list is circular in that direction only. The next pointer is read before its holder is
    // freed.
    for (zyr_chain_net_reward_t *r = a_net->rewards, *n; r; r = n) {
        n = r->next;
        free(r);
    }
    // The record is not freed here, so its head must not keep pointing at released memory.
    a_net->rewards = nullptr;
}

} // namespace

// Checks for a name conflict first, so a refused entry changes nothing. Then it registers the
// view, puts the entry in the order list and points both indexes at it. The entry is consumed even
// when the call fails, because it is taken by value.
int zyr_chain_net_registry_add(std::unique_ptr<zyr_chain_net_entry> entry)
{
    if (!entry || !entry->net)
        return -1;
    zyr_chain_net_t *net = entry->net;
    registry &r = s_reg();
    std::unique_lock l_lock(r.lock);
    try {
        const std::string l_name = entry->view.name ? entry->view.name : "";
        auto l_old = r.by_id.find(net->id);
        auto l_named = l_name.empty() ? r.by_name.end() : r.by_name.find(l_name);
        // The name may already be held only by the entry being replaced. If id 7 holds "alpha",
        // adding id 7 as "alpha" again passes, while adding id 8 as "alpha" gives -1.
        if (l_named != r.by_name.end() && (l_old == r.by_id.end() || l_named->second != l_old->second)) {
            log_it(ZYR_LOG_ERROR, "Network name %s is taken by another network id", l_name.c_str());
            return -1;
        }
        // Getting the room now means the push_back below cannot run out of memory once the view is
        // registered.
        r.order.reserve(r.order.size() + 1);
        (void)zyr_chain_net_view_register(&entry->view);
        // Taken before the move empties the smart pointer; the indexes need the address
        // afterwards.
        net_entry *l_raw = entry.get();
        if (l_old != r.by_id.end()) {
            // The new records replace the old ones in their registries before the old go.
            auto l_pos = std::find_if(r.order.begin(), r.order.end(),
                                      [&](const std::unique_ptr<net_entry> &e) { return e.get() == l_old->second; });
            // Must come before the assignment below, which destroys the old entry and with it the
            // view that the name is read from. A network that returns under a new name thus loses
            // its old one.
            r.by_name.erase(std::string(l_old->second->view.name));
            *l_pos = std::move(entry);
        } else {
            r.order.push_back(std::move(entry));
        }
        // For a replacement this overwrites the pointer to the entry just destroyed; for a new id
        // it inserts one.
        r.by_id[net->id] = l_raw;
        if (!l_name.empty()) // an unnamed network is found by its id only
            r.by_name[l_name] = l_raw;
        (void)zyr_chain_net_tx_set_fee(net->id, net->fee_value, &net->fee_addr);
    } catch (const std::bad_alloc &) {
        zyr_log_alloc_error();
        return -2;
    }
    return 0;
}

// Undoes the registration from the outside in: view, rewards, indexes, and the owning slot last.
// The entry's net is a plain pointer, so destroying the entry leaves the network record itself to
// its holder.
bool zyr_chain_net_registry_remove(uint64_t net_id)
{
    registry &r = s_reg();
    std::unique_lock l_lock(r.lock);
    auto l_it = r.by_id.find(net_id);
    if (l_it == r.by_id.end())
        return false;
    net_entry *l_entry = l_it->second;
    zyr_chain_net_view_unregister(net_id);
    s_rewards_free(l_entry->net);
    r.by_name.erase(std::string(l_entry->view.name));
    r.by_id.erase(l_it);
    // Erasing the slot destroys the entry, so this follows the steps that still read l_entry.
    r.order.erase(std::find_if(r.order.begin(), r.order.end(),
                               [&](const std::unique_ptr<net_entry> &e) { return e.get() == l_entry; }));
    return true;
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
    // An unnamed network is not in this index, so an empty name finds nothing.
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

// Finds the given record again by address on each call, as the lock is not held between calls. A
// record that has since left the registry gives null, which ends the iteration early.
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
    // A chain that names the kind among its defaults wins over an earlier chain that merely
    // accepts it.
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

// Gives text in every case: the configured prefix if it is non-empty, else the network name, else
// an empty string.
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
    // With prefix "alpha" and chain "main" the group is "alpha.chain-main.mempool". asprintf
    // allocates the text, so the caller releases it with free.
    if (asprintf(&l_group, "%s.chain-%s.mempool", zyr_chain_net_get_gdb_groups_prefix(l_net), chain->name) < 0)
        return nullptr;
    return l_group;
}

zyr_global_db_cluster_t *zyr_chain_net_get_mempool_cluster(const zyr_chain_t *chain)
{
    if (!chain) {
        zyr_log_sanity();
        return nullptr;
    }
    const zyr_chain_net_t *l_net = zyr_chain_net_by_id(chain->net_id);
    if (!l_net) {
        log_it(ZYR_LOG_ERROR, "Invalid chain specified for mempool cluster search");
        return nullptr;
    }
    if (!l_net->mempool_clusters || !l_net->mempool_clusters_count) {
        log_it(ZYR_LOG_ERROR, "No mempool cluster found for network %s", l_net->name ? l_net->name : "");
        return nullptr;
    }
    // Clusters pair with chains by index, so the chain at position 2 uses cluster 2. The loop
    // stops at the shorter of the two arrays, and a chain beyond it is reported as having no
    // cluster.
    for (size_t i = 0; i < l_net->chains_count && i < l_net->mempool_clusters_count; i++)
        if (l_net->chains[i] == chain)
            return l_net->mempool_clusters[i];
    log_it(ZYR_LOG_ERROR, "No mempool cluster found for chain specified");
    return nullptr;
}

bool zyr_chain_net_add_validator_to_clusters(const zyr_chain_t *chain, const zyr_stream_node_addr_t *node_addr)
{
    const zyr_chain_net_t *l_net = chain ? zyr_chain_net_by_id(chain->net_id) : nullptr;
    // Both are asked, whatever the first answers.
    bool l_mempool = zyr_global_db_cluster_member_add(zyr_chain_net_get_mempool_cluster(chain), node_addr,
                                                      ZYR_GDB_ROLE_ROOT) != nullptr;
    bool l_validators = zyr_global_db_cluster_member_add(l_net ? l_net->validators_cluster : nullptr, node_addr,
                                                         ZYR_GDB_ROLE_USER) != nullptr;
    return l_mempool && l_validators;
}

bool zyr_chain_net_remove_validator_from_clusters(const zyr_chain_t *chain, const zyr_stream_node_addr_t *node_addr)
{
    const zyr_chain_net_t *l_net = chain ? zyr_chain_net_by_id(chain->net_id) : nullptr;
    // Without a validators cluster nothing is removed, not even the mempool membership.
    if (!l_net || !l_net->validators_cluster)
        return false;
    zyr_global_db_cluster_t *l_mempool = zyr_chain_net_get_mempool_cluster(chain);
    // A missing mempool cluster makes the result false but does not stop the removal from the
    // validators cluster below.
    bool l_mempool_ok = l_mempool && zyr_cluster_member_delete(l_mempool->role_cluster, node_addr) == 0;
    bool l_validators_ok = zyr_cluster_member_delete(l_net->validators_cluster->role_cluster, node_addr) == 0;
    return l_mempool_ok && l_validators_ok;
}

char *zyr_chain_net_get_gdb_group_mempool_by_chain_type(const zyr_chain_net_t *net, int kind)
{
    // Takes the first chain that accepts the kind, without preferring defaults, so it may pick a
    // different chain than zyr_chain_net_get_chain_by_chain_type.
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
    // The acquire load pairs with the release store in zyr_chain_net_set_state: a reader that sees
    // the new state also sees what the setter wrote before it.
    return net ? __atomic_load_n(&net->state, __ATOMIC_ACQUIRE) : NET_STATE_OFFLINE;
}

int zyr_chain_net_get_target_state(const zyr_chain_net_t *net)
{
    return net ? __atomic_load_n(&net->target_state, __ATOMIC_ACQUIRE) : NET_STATE_OFFLINE;
}

const char *zyr_chain_net_state_name(int state)
{
    // Indexed by the state's value, so the names must follow the enum's order from 0 through
    // NET_STATE_ONLINE; a new state needs its name at the same position.
    static const char *const c_names[] = {"NET_STATE_LOADING",          "NET_STATE_OFFLINE",
                                          "NET_STATE_LINKS_PREPARE",    "NET_STATE_LINKS_CONNECTING",
                                          "NET_STATE_LINKS_ESTABLISHED", "NET_STATE_SYNC_CHAINS",
                                          "NET_STATE_ONLINE"};
    return state >= 0 && state <= NET_STATE_ONLINE ? c_names[state] : "NET_STATE_INVALID";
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

int zyr_chain_net_add_reward(zyr_chain_net_t *net, uint256_t value, uint64_t block_num)
{
    if (!net) {
        zyr_log_sanity();
        return -1;
    }
    // Block numbers must rise strictly, which keeps the list sorted newest first. With a newest
    // reward at block 200, both 200 and 150 are refused and 201 is accepted.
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
        // The head's prev holds the oldest reward, so the new head takes that over and the former
        // head then points back at the new one.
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
    // The first reward at or below the block is the one in force. With rewards from blocks 200 and
    // 100, block 150 skips the first and gets the second, and block 50 gets zero.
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
    // The new head inherits the link to the oldest reward. When two were listed, that oldest is
    // the new head itself, so it ends up pointing at itself, as a single reward must.
    if (net->rewards)
        net->rewards->prev = r->prev == r ? net->rewards : r->prev;
    free(r);
}

const zyr_chain_block_ledger_t *zyr_chain_net_block_ledger(uint64_t net_id)
{
    registry &r = s_reg();
    std::shared_lock l_lock(r.lock);
    auto l_it = r.by_id.find(net_id);
    // The pointer leads into the entry, so it holds only until that network is replaced or
    // removed.
    return l_it == r.by_id.end() ? nullptr : &l_it->second->block_ledger;
}

size_t zyr_chain_net_registry_wallet_list(zyr_chain_wallet_net_t *a_out, size_t a_max)
{
    registry &r = s_reg();
    std::shared_lock l_lock(r.lock);
    size_t n = 0;
    for (auto &e : r.order) {
        // Counting goes on past the limit: with five networks and room for three, three are
        // written and 5 is returned. A limit of 0 never touches the output, so it can be used to
        // ask for the size.
        if (n < a_max)
            a_out[n] = {e->net->id, e->view.name};
        n++;
    }
    return n;
}
