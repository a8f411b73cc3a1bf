/*
 * Registry of the node's network records, by id.
 */
#include "chain/node/zyr_chain_node_net.h"

#include <stdio.h>
#include <stdlib.h>

#include <map>
#include <mutex>
#include <shared_mutex>

namespace {

std::shared_mutex s_lock;
std::map<uint64_t, const zyr_chain_node_net_t *> s_nets;

bool s_has_kind(const zyr_chain_type_t *a_kinds, uint16_t a_count, int a_kind)
{
    for (uint16_t i = 0; a_kinds && i < a_count; i++)
        if ((int)a_kinds[i] == a_kind)
            return true;
    return false;
}

} // namespace

int zyr_chain_node_net_register(const zyr_chain_node_net_t *net)
{
    if (!net)
        return -1;
    std::unique_lock l_lock(s_lock);
    s_nets[net->id] = net;
    return 0;
}

void zyr_chain_node_net_unregister(uint64_t net_id)
{
    std::unique_lock l_lock(s_lock);
    s_nets.erase(net_id);
}

const zyr_chain_node_net_t *zyr_chain_node_net_by_id(uint64_t net_id)
{
    std::shared_lock l_lock(s_lock);
    auto l_it = s_nets.find(net_id);
    return l_it == s_nets.end() ? nullptr : l_it->second;
}

zyr_chain_t *zyr_chain_node_net_chain_by_kind(uint64_t net_id, int kind, bool default_only)
{
    const zyr_chain_node_net_t *l_net = zyr_chain_node_net_by_id(net_id);
    for (size_t i = 0; l_net && i < l_net->chains_count; i++) {
        zyr_chain_t *l_chain = l_net->chains[i];
        if (!l_chain)
            continue;
        if (default_only ? s_has_kind(l_chain->default_datum_types, l_chain->default_datum_types_count, kind)
                         : s_has_kind(l_chain->datum_types, l_chain->datum_types_count, kind))
            return l_chain;
    }
    return nullptr;
}

char *zyr_chain_mempool_group_new(const zyr_chain_t *chain)
{
    const zyr_chain_net_view_t *l_net = chain ? zyr_chain_net_view_by_id(chain->net_id) : nullptr;
    if (!l_net || !l_net->name || !chain->name)
        return nullptr;
    char *l_group = nullptr;
    if (asprintf(&l_group, "%s.chain-%s.mempool", l_net->name, chain->name) < 0)
        return nullptr;
    return l_group;
}
