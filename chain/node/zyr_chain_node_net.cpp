/*
 * Registry of the node's network records, by id.
 */
#include "chain/node/zyr_chain_node_net.h"

#include "chain/node/zyr_chain_node_internal.h"

#include "sdk/core/json/zyr_json_rpc_reply.h"
#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_cli_server.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <mutex>
#include <shared_mutex>

#define LOG_TAG "zyr_chain_node_cli"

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

const zyr_chain_node_net_t *zyr_chain_node_net_by_name(const char *name)
{
    if (!name)
        return nullptr;
    std::shared_lock l_lock(s_lock);
    for (auto &l_pair : s_nets) {
        const zyr_chain_net_view_t *l_view = zyr_chain_net_view_by_id(l_pair.first);
        if (l_view && l_view->name && !strcmp(l_view->name, name))
            return l_pair.second;
    }
    return nullptr;
}

zyr_chain_t *zyr_chain_node_net_chain_by_name(uint64_t net_id, const char *name)
{
    const zyr_chain_node_net_t *l_net = zyr_chain_node_net_by_id(net_id);
    for (size_t i = 0; l_net && name && i < l_net->chains_count; i++)
        if (l_net->chains[i] && l_net->chains[i]->name && !strcmp(l_net->chains[i]->name, name))
            return l_net->chains[i];
    return nullptr;
}

int zyr_chain_node_cli_cmd_values_parse_net_chain_for_json(json_object *reply, int *arg_index, int argc, char **argv,
                                                           zyr_chain_t **chain_out,
                                                           const zyr_chain_net_view_t **net_out, int default_kind)
{
    int l_start = arg_index ? *arg_index : 0;
    const char *l_net_name = nullptr, *l_chain_name = nullptr;
    zyr_cli_server_cmd_find_option_val(argv, l_start, argc, "-net", &l_net_name);
    zyr_cli_server_cmd_find_option_val(argv, l_start, argc, "-chain", &l_chain_name);
    if (!l_net_name) {
        zyr_json_rpc_error_add(reply, 3, "Command requires parameter -net");
        return 3;
    }
    const zyr_chain_node_net_t *l_net = zyr_chain_node_net_by_name(l_net_name);
    if (!l_net) {
        zyr_json_rpc_error_add(reply, 4, "Network %s not found", l_net_name);
        return 4;
    }
    zyr_chain_t *l_chain = l_chain_name ? zyr_chain_node_net_chain_by_name(l_net->id, l_chain_name)
                                        : zyr_chain_node_net_chain_by_kind(l_net->id, default_kind, true);
    if (!l_chain) {
        if (l_chain_name)
            zyr_json_rpc_error_add(reply, 4, "Chain %s not found in network %s", l_chain_name, l_net_name);
        else
            zyr_json_rpc_error_add(reply, 4, "Network %s has no default chain for %s", l_net_name,
                                   zyr_chain_type_to_str(default_kind));
        return 4;
    }
    if (chain_out)
        *chain_out = l_chain;
    if (net_out)
        *net_out = zyr_chain_net_view_by_id(l_net->id);
    return 0;
}

std::string zyr_node::hash_hex(const zyr_hash_fast_t &hash)
{
    char l_buf[ZYR_HASH_FAST_STR_SIZE];
    zyr_chain_hash_fast_to_hex_str(&hash, l_buf);
    return l_buf;
}

int zyr_node::reply_verror(json_object *reply, int code, const char *format, va_list args)
{
    char l_text[512];
    vsnprintf(l_text, sizeof(l_text), format, args);
    log_it(ZYR_LOG_ERROR, "%s", l_text);
    if (reply)
        zyr_json_rpc_error_add(reply, code, "%s", l_text);
    return code;
}
