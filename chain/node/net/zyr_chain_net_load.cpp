// Network start-up from the configuration folder: one network per "network/<file>.cfg", its
// chains from "network/<file>/*.cfg" in load-priority order, its ledger, and the loading step.
//
// Invariants: a network is in the registry only once it is complete (a failure on the way
// deletes it before the next file is read); each datum kind is the default of at most one
// chain of a network (the first in load order); acl_idx counts the networks registered before.
#include "chain/node/net/zyr_chain_net_load.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/services/voting/zyr_chain_net_srv_voting.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/common/zyr_chain_policy.h"
#include "chain/node/consensus/zyr_chain_cs_tessal.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/ledger/zyr_ledger_cache.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/net/zyr_chain_net_anchor.h"
#include "chain/node/net/zyr_chain_net_decree.h"
#include "chain/node/net/zyr_chain_net_links.h"
#include "chain/node/net/zyr_chain_net_pvt.h"
#include "chain/node/net/zyr_chain_node.h"
#include "chain/node/net/zyr_chain_node_mempool.h"
#include "chain/node/sync/zyr_chain_ch.h"
#include "chain/node/sync/zyr_stream_ch_chain_net.h"
#include "chain/wallet/zyr_chain_node_client.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_list.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/io/zyr_events.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "sdk/net/global_db/zyr_global_db_driver.h"
#include "sdk/net/zyr_cluster.h"
#include "sdk/net/zyr_gossip.h"
#include "sdk/net/zyr_link_manager.h"

#define LOG_TAG "chain_net"

namespace {

constexpr size_t c_name_max = 33;   // longest network name kept
constexpr size_t c_path_max = 255;  // longest network folder path

bool s_debug_more = false;
uint64_t s_node_list_ttl = 7200;

struct role_word {
    const char *word;
    int role;
};
constexpr role_word c_roles[] = {
    {"root_master", NODE_ROLE_ROOT_MASTER}, {"root", NODE_ROLE_ROOT}, {"archive", NODE_ROLE_ARCHIVE},
    {"cell_master", NODE_ROLE_CELL_MASTER}, {"master", NODE_ROLE_MASTER}, {"full", NODE_ROLE_FULL},
    {"light", NODE_ROLE_LIGHT},
};

// Every network this module made, in load order (deleted ones leave).
std::mutex s_loaded_lock;
std::vector<zyr_chain_net_loaded *> s_loaded;

bool s_is_dir(const std::string &a_path)
{
    struct stat st;
    return stat(a_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool s_ends_with_cfg(const char *a_name)
{
    size_t n = strlen(a_name);
    return n > 4 && !strcmp(a_name + n - 4, ".cfg");
}

// Entries of a folder in listing order; false when it cannot be opened (errno kept).
bool s_list(const std::string &a_path, std::vector<std::pair<std::string, bool>> *a_out)
{
    DIR *d = opendir(a_path.c_str());
    if (!d)
        return false;
    while (dirent *e = readdir(d)) {
        std::string l_name = e->d_name;
        a_out->emplace_back(l_name, s_is_dir(a_path + l_name));
    }
    closedir(d);
    return true;
}

size_t s_registry_count()
{
    size_t n = 0;
    for (zyr_chain_net_t *it = zyr_chain_net_iter_start(); it; it = zyr_chain_net_iter_next(it))
        n++;
    return n;
}

// "host:port" or "[v6 host]:port".
bool s_parse_host(const char *a_text, std::string *a_host, uint16_t *a_port)
{
    if (!a_text)
        return false;
    std::string t = a_text;
    size_t l_colon = t.rfind(':');
    if (l_colon == std::string::npos || l_colon == 0 || l_colon + 1 >= t.size() || t.size() > 300)
        return false;
    std::string l_host = t.substr(0, l_colon), l_port = t.substr(l_colon + 1);
    if (l_host.front() == '[') {
        if (l_host.size() < 3 || l_host.back() != ']')
            return false;
        l_host = l_host.substr(1, l_host.size() - 2);
    } else if (l_host.find(':') != std::string::npos) {
        return false;
    }
    if (l_port.find_first_not_of("0123456789") != std::string::npos || l_port.size() > 5)
        return false;
    unsigned long p = strtoul(l_port.c_str(), nullptr, 10);
    if (!p || p > 65535)
        return false;
    *a_host = l_host;
    *a_port = (uint16_t)p;
    return true;
}

bool s_parse_hosts(zyr_config_t *a_cfg, const char *a_key, std::vector<zyr_chain_net_host> *a_out)
{
    uint16_t l_count = 0;
    char **l_items = zyr_config_get_array_str(a_cfg, "general", a_key, &l_count);
    for (uint16_t i = 0; l_items && i < l_count; i++) {
        zyr_chain_net_host h;
        if (!s_parse_host(l_items[i], &h.host, &h.port)) {
            log_it(ZYR_LOG_ERROR, "Can't parse node address %s from \"%s\"", l_items[i] ? l_items[i] : "", a_key);
            return false;
        }
        a_out->push_back(std::move(h));
    }
    return true;
}

// Deletes the network's database cluster, and the "local" links cluster with it when it made
// that one and no other database cluster shares it (a sharer owns it from then on, handed over
// under the clusters' lock); the database layer itself leaves a links cluster to the caller.
void s_db_cluster_delete(zyr_global_db_cluster_t *a_cluster)
{
    if (zyr_cluster_t *l_links = zyr_global_db_cluster_delete(a_cluster))
        zyr_cluster_delete(l_links);
}

void s_release(zyr_chain_net_loaded *l)
{
    zyr_chain_net_t *n = &l->net;
    for (zyr_chain_t *c : l->chains) {
        zyr_chain_net_decree_set_owners_callback(c, nullptr);
        zyr_chain_net_chain_detach_ledger(c);
        zyr_chain_node_mempool_forget(c);
        zyr_chain_delete(c);
    }
    l->chains.clear();
    zyr_chain_net_anchor_purge(n);
    (void)zyr_chain_net_decree_deinit(n);
    zyr_ledger_handle_free(n->ledger);
    n->ledger = nullptr;
    for (zyr_global_db_cluster_t *c : l->mempool_clusters)
        s_db_cluster_delete(c);
    l->mempool_clusters.clear();
    n->mempool_clusters = nullptr;
    n->mempool_clusters_count = 0;
    if (n->validators_cluster)
        s_db_cluster_delete(n->validators_cluster);
    if (n->nodes_cluster)
        s_db_cluster_delete(n->nodes_cluster);
    n->validators_cluster = n->nodes_cluster = nullptr;
    for (zyr_global_db_cluster_t *c : {l->node_list_cluster, l->node_states_cluster})
        if (c)
            s_db_cluster_delete(c);
    l->node_list_cluster = l->node_states_cluster = nullptr;
    if (l->db_cluster)
        s_db_cluster_delete(l->db_cluster);
    // A links cluster the link manager took stays for a reload of the network while the
    // manager runs; once it has ended nothing else holds it.
    if (l->links_cluster && (l->links_cluster_owned || !zyr_link_manager_get_default()))
        zyr_cluster_delete(l->links_cluster);
    if (l->policy_added)
        zyr_chain_policy_net_remove(n->id);
    if (n->config)
        zyr_config_close(n->config);
    free(n->bridged_networks);
    free(n->permanent_node_addrs);
    for (zyr_pkey_t *k : l->poa_keys)
        free(k);
    delete l;
}

// Removes the datum kinds an earlier chain of the network already has as default.
void s_unique_defaults(const std::vector<zyr_chain_t *> &a_earlier, zyr_chain_t *a_chain)
{
    for (uint16_t i = 0; i < a_chain->default_datum_types_count;) {
        zyr_chain_type_t k = a_chain->default_datum_types[i];
        bool l_taken = false;
        for (zyr_chain_t *c : a_earlier)
            for (uint16_t j = 0; !l_taken && j < c->default_datum_types_count; j++)
                l_taken = c->default_datum_types[j] == k;
        if (l_taken && k >= CHAIN_TYPE_FIRST && k <= CHAIN_TYPE_ANCHOR) {
            a_chain->default_datum_types[i] = a_chain->default_datum_types[--a_chain->default_datum_types_count];
        } else {
            i++;
        }
    }
}

bool s_parse_id(const char *a_text, uint64_t *a_out)
{
    if (!a_text || !*a_text)
        return false;
    bool l_hex = a_text[0] == '0' && (a_text[1] == 'x' || a_text[1] == 'X');
    const char *l_digits = l_hex ? a_text + 2 : a_text;
    if (!*l_digits || strlen(l_digits) > (l_hex ? 16u : 20u) ||
        strspn(l_digits, l_hex ? "0123456789abcdefABCDEF" : "0123456789") != strlen(l_digits))
        return false;
    errno = 0;
    *a_out = strtoull(l_digits, nullptr, l_hex ? 16 : 10);
    return errno == 0;
}

// The PoA keys a chain names: its consensus's authority certificates "<prefix>.<n>" (section
// "tessal", "auth_certs_prefix" and "auth_certs_count"). False when it names none.
bool s_chain_poa_keys(zyr_chain_t *a_chain, std::vector<zyr_pkey_t *> *a_out)
{
    zyr_config_t *l_cfg = a_chain ? a_chain->config : nullptr;
    const char *l_prefix = l_cfg ? zyr_config_get_item_str_default(l_cfg, "tessal", "auth_certs_prefix", nullptr)
                                 : nullptr;
    uint64_t l_count = l_cfg ? _zyr_config_get_item_uint(l_cfg, "tessal", "auth_certs_count", 0) : 0;
    if (!l_prefix || !l_count)
        return false;
    for (uint64_t i = 0; i < l_count && i < UINT16_MAX; i++) {
        std::string l_name = std::string(l_prefix) + "." + std::to_string(i);
        zyr_cert_t *l_cert = zyr_cert_find_by_name(l_name.c_str());
        zyr_pkey_t *l_pkey = l_cert ? zyr_pkey_from_enc_key(l_cert->enc_key) : nullptr;
        if (!l_pkey) {
            log_it(ZYR_LOG_WARNING, "PoA certificate \"%s\" of chain %s not found", l_name.c_str(), a_chain->name);
            continue;
        }
        a_out->push_back(l_pkey);
    }
    return true;
}

// The decree owners of the chain that gave the network its PoA keys: copies of those keys; the
// minimum is "tessal"/"auth_certs_count_verify" (default: all of them).
zyr_list_t *s_decree_owners(zyr_chain_t *a_chain, uint64_t *a_count, uint16_t *a_min)
{
    zyr_chain_net_t *l_net = a_chain ? zyr_chain_net_by_id(a_chain->net_id) : nullptr;
    if (!l_net || !l_net->poa_keys_count)
        return nullptr;
    zyr_list_t *l_list = nullptr;
    uint64_t l_n = 0;
    for (size_t i = 0; i < l_net->poa_keys_count; i++) {
        const zyr_pkey_t *k = l_net->poa_keys[i];
        size_t l_size = sizeof(zyr_pkey_t) + k->header.size;
        auto *l_copy = (zyr_pkey_t *)malloc(l_size);
        if (!l_copy)
            break;
        memcpy(l_copy, k, l_size);
        l_list = zyr_list_append(l_list, l_copy);
        l_n++;
    }
    uint64_t l_min = _zyr_config_get_item_uint(a_chain->config, "tessal", "auth_certs_count_verify", l_n);
    *a_count = l_n;
    *a_min = (uint16_t)std::min<uint64_t>(l_min ? l_min : l_n, l_n);
    return l_list;
}

// Loads the network of network/<a_file>.cfg; failures are logged and leave no trace.
void s_net_load_file(const std::string &a_file)
{
    const std::string l_cfg_name = "network/" + a_file;
    zyr_config_t *l_cfg = zyr_config_open(l_cfg_name.c_str());
    if (!l_cfg) {
        log_it(ZYR_LOG_ERROR, "Can't open default network config %s", a_file.c_str());
        return;
    }
    auto l_fail_early = [&]() {
        log_it(ZYR_LOG_ERROR, "Can't create net \"%s\"", a_file.c_str());
        zyr_config_close(l_cfg);
    };
    std::string l_name = zyr_config_get_item_str_default(l_cfg, "general", "name", a_file.c_str());
    if (l_name.size() > c_name_max)
        l_name.resize(c_name_max);
    const char *l_id_text = zyr_config_get_item_str_default(l_cfg, "general", "id", nullptr);
    const char *l_role_text = zyr_config_get_item_str_default(l_cfg, "general", "node-role", nullptr);
    const char *l_ticker = zyr_config_get_item_str_default(l_cfg, "general", "native_ticker", nullptr);
    uint64_t l_id = 0;
    if (!l_role_text) {
        log_it(ZYR_LOG_ERROR, "Can't create l_net, can't read node role config");
        return l_fail_early();
    }
    if (l_name.empty() || !s_parse_id(l_id_text, &l_id)) {
        log_it(ZYR_LOG_ERROR, "Can't create l_net, can't read name or ID config");
        return l_fail_early();
    }
    zyr_chain_net_t *l_same = zyr_chain_net_by_name(l_name.c_str());
    if (!l_same)
        l_same = zyr_chain_net_by_id(l_id);
    if (l_same) {
        log_it(ZYR_LOG_ERROR,
               "Can't create net %s ID %llu, an already existent net %s ID %llu has the same name or ID.\n"
               "Please, fix your configs and restart node",
               l_name.c_str(), (unsigned long long)l_id, l_same->name ? l_same->name : "",
               (unsigned long long)l_same->id);
        return l_fail_early();
    }
    auto *l = new (std::nothrow) zyr_chain_net_loaded();
    if (!l) {
        zyr_log_alloc_error();
        return l_fail_early();
    }
    zyr_chain_net_t *n = &l->net;
    n->_loaded = l;
    n->id = l_id;
    n->state = n->target_state = NET_STATE_LOADING;
    const role_word *l_role = std::find_if(std::begin(c_roles), std::end(c_roles),
                                           [&](const role_word &r) { return !strcmp(r.word, l_role_text); });
    if (l_role == std::end(c_roles)) {
        log_it(ZYR_LOG_ERROR, "Unknown node role \"%s\" for network '%s'", l_role_text, l_name.c_str());
        delete l;
        return l_fail_early();
    }
    n->node_role = l_role->role;
    l->name = l_name;
    n->name = l->name.c_str();
    if (!l_ticker) {
        log_it(ZYR_LOG_ERROR, "Invalid native ticker, check [general] \"native_ticker\" in %s.cfg", n->name);
        delete l;
        return l_fail_early();
    }
    log_it(ZYR_LOG_NOTICE, "Node role \"%s\" selected for network '%s'", l_role_text, n->name);
    l->ticker = l_ticker;
    n->native_ticker = l->ticker.c_str();
    if (zyr_chain_policy_net_add(l_id, l_cfg) != 0) {
        log_it(ZYR_LOG_ERROR, "Can't add net %s to policy module", n->name);
        delete l;
        return l_fail_early();
    }
    l->policy_added = true;
    n->config = l_cfg;
    l->prefix = zyr_config_get_item_str_default(l_cfg, "general", "gdb_groups_prefix", n->name);
    n->gdb_groups_prefix = l->prefix.c_str();
    n->acl_idx = (uint16_t)s_registry_count();
    if (zyr_chain_net_register(n) != 0) {
        log_it(ZYR_LOG_CRITICAL, "Can't add net %s to the registry", n->name);
        exit(-1);
    }
    {
        std::lock_guard g(s_loaded_lock);
        s_loaded.push_back(l);
    }

    // From here on a failure deletes the registered network.
    uint16_t l_count = 0;
    char **l_items = zyr_config_get_array_str(l_cfg, "general", "bridged_network_ids", &l_count);
    std::vector<uint64_t> l_bridged;
    for (uint16_t i = 0; l_items && i < l_count; i++) {
        uint64_t b = 0;
        if (s_parse_id(l_items[i], &b))
            l_bridged.push_back(b);
        else
            log_it(ZYR_LOG_ERROR, "Can't add invalid net id \"%s\" to bridged net list of \"%s\"", l_items[i],
                   a_file.c_str());
    }
    if (!l_bridged.empty() && (n->bridged_networks = (uint64_t *)calloc(l_bridged.size(), sizeof(uint64_t)))) {
        memcpy(n->bridged_networks, l_bridged.data(), l_bridged.size() * sizeof(uint64_t));
        n->bridged_networks_count = (uint16_t)l_bridged.size();
    }
    if (zyr_config_stream_addrs_parse(l_cfg, "general", "permanent_nodes_addrs", &n->permanent_node_addrs,
                                      &n->permanent_node_addrs_count) != 0 ||
        !s_parse_hosts(l_cfg, "permanent_nodes_hosts", &l->permanent_hosts) ||
        !s_parse_hosts(l_cfg, "seed_nodes_hosts", &l->seed_hosts) ||
        (l->seed_hosts.empty() && !s_parse_hosts(l_cfg, "bootstrap_hosts", &l->seed_hosts)))
        return zyr_chain_net_delete(n);
    if (l->seed_hosts.empty())
        log_it(ZYR_LOG_WARNING, "Can't read seed nodes addresses, work with local balancer only");

    // The chain files, sorted by load priority (a stable sort keeps the listing order of ties).
    const std::string l_chain_dir = std::string(zyr_config_path()) + "/network/" + a_file + "/";
    std::vector<std::pair<std::string, bool>> l_entries;
    struct chain_file {
        zyr_config_t *cfg;
        uint16_t priority;
    };
    std::vector<chain_file> l_files;
    if (s_list(l_chain_dir, &l_entries))
        for (auto &[fname, is_dir] : l_entries) {
            if (is_dir || !s_ends_with_cfg(fname.c_str()))
                continue;
            log_it(ZYR_LOG_DEBUG, "Opening chain config \"%s.%s\"", a_file.c_str(), fname.c_str());
            zyr_config_t *c = zyr_config_open(("network/" + a_file + "/" + fname).c_str());
            if (!c) {
                log_it(ZYR_LOG_ERROR, "Can't open chain config %s, skip it", fname.c_str());
                continue;
            }
            l_files.push_back({c, (uint16_t)_zyr_config_get_item_uint(c, "chain", "load_priority", 100)});
        }
    if (l_files.empty()) {
        log_it(ZYR_LOG_ERROR, "Can't find any chains for network %s", n->name);
        return zyr_chain_net_delete(n);
    }
    std::stable_sort(l_files.begin(), l_files.end(),
                     [](const chain_file &a, const chain_file &b) { return a.priority < b.priority; });
    for (size_t i = 0; i < l_files.size(); i++) {
        // Chains are found by name too: a second chain of the same name would shadow the first.
        const char *l_chain_name = zyr_config_get_item_str_default(l_files[i].cfg, "chain", "name", nullptr);
        zyr_chain_t *c = nullptr;
        for (zyr_chain_t *l_other : l->chains)
            if (l_chain_name && l_other->name && !strcmp(l_other->name, l_chain_name)) {
                log_it(ZYR_LOG_ERROR, "Chain name \"%s\" of network %s is already taken by chain id 0x%016llx",
                       l_chain_name, n->name, (unsigned long long)l_other->id);
                l_chain_name = nullptr;
                break;
            }
        if (l_chain_name)
            c = zyr_chain_load_from_cfg(n->name, n->id, l_files[i].cfg);
        if (!c) {
            for (size_t j = i; j < l_files.size(); j++)
                zyr_config_close(l_files[j].cfg);
            return zyr_chain_net_delete(n);
        }
        s_unique_defaults(l->chains, c);
        if (zyr_config_get_item_bool_default(l_cfg, "tessal", "consensus_debug", false))
            zyr_chain_tessal_change_debug_mode(c, true);
        l->chains.push_back(c);
        n->chains = l->chains.data();
        n->chains_count = l->chains.size();
    }

    // The ledger's flags follow the role: a light node keeps a full ledger here.
    if (n->node_role == NODE_ROLE_LIGHT)
        n->node_role = NODE_ROLE_FULL;
    uint16_t l_flags = n->node_role == NODE_ROLE_FULL
                           ? (zyr_config_get_item_bool_default(g_config, "ledger", "cache_enabled", false) ? 0x0303
                                                                                                           : 0x0103)
                           : 0x0101;
    if (zyr_config_get_item_bool_default(g_config, "ledger", "mapped", true))
        l_flags |= 0x0400;
    for (zyr_chain_t *c : l->chains)
        if (c->cb.callback_load && (l_flags & 0x0400))
            l_flags = (uint16_t)((l_flags & ~0x0400) | 0x0800);
    // The PoA keys: those of the first chain that names its authority certificates.
    for (zyr_chain_t *c : l->chains)
        if (l->poa_keys.empty() && s_chain_poa_keys(c, &l->poa_keys) && !l->poa_keys.empty()) {
            n->poa_keys = l->poa_keys.data();
            n->poa_keys_count = l->poa_keys.size();
            zyr_chain_net_decree_set_owners_callback(c, s_decree_owners);
        }
    if (!n->poa_keys_count)
        log_it(ZYR_LOG_WARNING, "PoA certificates for net %s not found", n->name);
    n->ledger_flags = l_flags;
    if (!(n->ledger = zyr_ledger_create(n, l_flags))) {
        zyr_log_alloc_error();
        return zyr_chain_net_delete(n);
    }
    for (zyr_chain_t *c : l->chains)
        zyr_chain_net_chain_attach_ledger(n, c);
    // The decree state, from the owners the PoA keys give.
    if (int rc = zyr_chain_net_decree_init(n))
        log_it(ZYR_LOG_WARNING, "Network %s has no decree state (code %d): its decrees cannot be verified", n->name,
               rc);
    l->sync.chains_count = l->chains.size();
    l->sync.chain_state.reset(new (std::nothrow) std::atomic<int>[l->chains.size()]());
    l->sync.network_atom_count.reset(new (std::nothrow) std::atomic<uint64_t>[l->chains.size()]());
    l->sync.chain_time.reset(new (std::nothrow) std::atomic<uint64_t>[l->chains.size()]());
    if (!l->sync.chain_state || !l->sync.network_atom_count || !l->sync.chain_time) {
        zyr_log_alloc_error();
        return zyr_chain_net_delete(n);
    }
}

}  // namespace

void zyr_chain_net_chain_attach_ledger(zyr_chain_net_t *net, zyr_chain_t *chain)
{
    if (zyr_chain_cs_blocks_t *b = chain ? zyr_chain_cs_blocks_get(chain) : nullptr)
        b->ledger = zyr_chain_net_block_ledger(net->id);
}

void zyr_chain_net_chain_detach_ledger(zyr_chain_t *chain)
{
    if (zyr_chain_cs_blocks_t *b = chain ? zyr_chain_cs_blocks_get(chain) : nullptr)
        b->ledger = nullptr;
}

namespace {

// Set when the network layer started the link manager and the states publisher itself; its
// deinit stops only what it started.
bool s_own_link_manager = false;
bool s_own_states_publisher = false;

// With the reactor's processing threads running (a node), the network layer's links go through
// the link manager with the network callbacks, and the node states are published. A link
// manager the node started before keeps its callbacks.
void s_start_node_services()
{
    if (!zyr_proc_thread_get_auto()) {
        log_it(ZYR_LOG_DEBUG, "No processing threads, links and node states are left to the caller");
        return;
    }
    if (!zyr_link_manager_get_default()) {
        if (zyr_link_manager_init(zyr_chain_net_link_callbacks()) == 0)
            s_own_link_manager = true;
        else
            log_it(ZYR_LOG_ERROR, "Can't start the link manager, networks will make no links");
    }
    if (!s_own_states_publisher) {
        if (zyr_chain_node_init() == 0)
            s_own_states_publisher = true;
        else
            log_it(ZYR_LOG_ERROR, "Can't start the node states publisher");
    }
}

// What the loading step tells of each network it loaded (zyr_chain_net_set_loaded_notifier).
std::atomic<zyr_chain_net_loaded_notifier_t> s_loaded_notifier{nullptr};

// "general" "auth_cert" of the network's file (a node client's net is the network record).
const char *s_auth_cert_of(void *a_net)
{
    auto *l_net = (zyr_chain_net_t *)a_net;
    return l_net && l_net->config ? zyr_config_get_item_str_default(l_net->config, "general", "auth_cert", nullptr)
                                  : nullptr;
}

// Set while the layer runs (from zyr_chain_net_init to zyr_chain_net_deinit).
std::atomic<bool> s_started{false};

// A peer's mempool record notes the link it came over, before the mempool may read it (only a
// record a pass will read: the mempool group of a chain of the node's networks, under a datum
// hash). A transaction the ledger refuses for good is refused here: neither kept nor passed on.
bool s_gdb_record_from_peer(const zyr_store_obj_t *a_obj, zyr_stream_node_addr_t a_sender)
{
    if ((a_obj->flags & ZYR_GLOBAL_DB_RECORD_DEL) || !zyr_chain_mempool_arrival_note_fits(a_obj->group, a_obj->key))
        return true;
    if (!zyr_global_db_driver_is_hash(a_obj->group, zyr_global_db_driver_hash_get(a_obj)) &&
        !zyr_chain_node_mempool_peer_record_keep(zyr_chain_mempool_group_chain(a_obj->group), a_obj->value, a_obj->value_len,
                                                 a_obj->key, nullptr))
        return false;
    zyr_chain_mempool_arrival_note(a_obj->group, a_obj->key, a_sender.uint64);
    return true;
}

// The shared database between nodes: the gossip channel that announces new records, channel
// 'D' that takes the records peers send and answers their synchronisation.
void s_start_gdb_exchange()
{
    (void)zyr_stream_ch_gossip_init();
    (void)zyr_global_db_ch_init();
    zyr_global_db_ch_set_store_hook(s_gdb_record_from_peer);
}

}  // namespace

extern "C" int zyr_chain_net_init(void)
{
    (void)zyr_ledger_init();
    (void)zyr_chain_ch_init();
    (void)zyr_chain_net_srv_voting_init();
    (void)zyr_stream_ch_chain_net_init();
    (void)zyr_chain_net_anchor_init();
    s_debug_more = zyr_config_get_item_bool_default(g_config, "chain_net", "debug_more", false);
    s_node_list_ttl = _zyr_config_get_item_uint(g_config, "global_db", "node_list_ttl", 7200);
    s_start_node_services();
    s_start_gdb_exchange();
    // The access list of the networks' sessions: channel 'N' asks it of every request.
    zyr_chain_net_acl_install(true);
    // A node client of a network authenticates with the certificate its file names.
    zyr_chain_node_client_set_auth_cert_source(s_auth_cert_of);
    s_started.store(true);
    const char *l_root = zyr_config_path();
    std::string l_path = std::string(l_root ? l_root : ".") + "/network/";
    if (l_path.size() > c_path_max) {
        log_it(ZYR_LOG_ERROR, "Invalid path to net configs, fix it!");
        return -1;
    }
    std::vector<std::pair<std::string, bool>> l_entries;
    if (!s_list(l_path, &l_entries)) {
        int e = errno;
        log_it(ZYR_LOG_WARNING, "Can't open entries on path %s, error %d: \"%s\"", l_path.c_str(), e, strerror(e));
        log_it(ZYR_LOG_NOTICE, "Chain networks initialized");
        return 0;
    }
    for (auto &[l_name, l_is_dir] : l_entries) {
        if (l_name.empty() || l_name[0] == '.' || l_is_dir || !s_ends_with_cfg(l_name.c_str()))
            continue;
        log_it(ZYR_LOG_DEBUG, "Loading net config \"%s\"", l_name.c_str());
        std::string l_file = l_name.substr(0, l_name.size() - 4);
        if (!s_is_dir(l_path + l_file)) {
            log_it(ZYR_LOG_ERROR, "Path \"%s\" not found, skipping it", (l_path + l_file).c_str());
            continue;
        }
        s_net_load_file(l_file);
    }
    log_it(ZYR_LOG_NOTICE, "Chain networks initialized");
    return 0;
}

extern "C" int zyr_chain_net_load_config(const char *file_name)
{
    if (!file_name || !*file_name || strchr(file_name, '/') || file_name[0] == '.')
        return -1;
    size_t l_before = s_registry_count();
    s_net_load_file(file_name);
    return s_registry_count() > l_before ? 0 : -1;
}

namespace {

// A validator's or this node's signature: the role it has in the cluster is ROOT.
bool s_root_signed(const zyr_global_db_cluster_t *a_cluster, const zyr_store_obj_t *a_obj)
{
    if (!a_obj->sign)
        return false;
    zyr_stream_node_addr_t l_signer = zyr_stream_node_addr_from_sign(a_obj->sign);
    return zyr_cluster_member_find_role(a_cluster->role_cluster, &l_signer) >= ZYR_GDB_ROLE_ROOT;
}

// What a mempool takes from peers. A record is a whole datum under its own hash, so the key
// names its value and a stranger's record can never stand in for the datum; it comes back over a
// tombstone that a user left (a validator's or this node's tombstone stays). A tombstone counts
// only from a validator, this node, or the signer of the record it removes: a stranger's, or one
// under a key with no record here, is refused.
int s_mempool_intake(const zyr_store_obj_t *a_obj, const zyr_store_obj_t *a_stored, int a_role, void *a_arg)
{
    const auto *l_cluster = (const zyr_global_db_cluster_t *)a_arg;
    if (!(a_obj->flags & ZYR_GLOBAL_DB_RECORD_DEL)) {
        if (!a_obj->key || !zyr_chain_mempool_record_fits(a_obj->key, a_obj->value, a_obj->value_len))
            return ZYR_GDB_INTAKE_REFUSE;
        return a_stored && (a_stored->flags & ZYR_GLOBAL_DB_RECORD_DEL) && !s_root_signed(l_cluster, a_stored)
                   ? ZYR_GDB_INTAKE_OVER
                   : ZYR_GDB_INTAKE_RULES;
    }
    if (a_role >= ZYR_GDB_ROLE_ROOT)
        return ZYR_GDB_INTAKE_RULES;
    if (!a_stored || (a_stored->flags & ZYR_GLOBAL_DB_RECORD_DEL) || !a_stored->sign || !a_obj->sign ||
        !zyr_sign_compare_pkeys(a_stored->sign, a_obj->sign))
        return ZYR_GDB_INTAKE_REFUSE;
    return ZYR_GDB_INTAKE_RULES;
}

// The network's clusters. Its live links: one cluster per network id (its id the network id,
// its name the network's), kept by the link manager (which has no removal) across a reload of
// the same network; the manager tracks each member's link, so a link that closes leaves it.
// Then the shared-database clusters over those links: a mempool cluster per chain, in chain
// order, the validators' cluster and the nodes' cluster (the permanent nodes are its
// authorised nodes), the node list's and the node states' clusters; last the network's other
// groups, which stay on this node.
void s_make_clusters(zyr_chain_net_t *net, zyr_chain_net_loaded *l)
{
    zyr_guuid_t l_links_guuid = {net->id, 0};
    bool l_found = (l->links_cluster = zyr_cluster_find(&l_links_guuid)) != nullptr;
    if (!l_found && (l->links_cluster = zyr_cluster_new(net->name, &l_links_guuid, ZYR_CLUSTER_TYPE_EMBEDDED))) {
        l->links_cluster->on_member_added = [](zyr_cluster_member_t *m, void *) { zyr_link_manager_add_links_cluster(m); };
        l->links_cluster->on_member_removed = [](zyr_cluster_member_t *m, void *) {
            zyr_link_manager_remove_links_cluster(m);
        };
    }
    // Without a link manager the cluster is the network's own and goes with it.
    bool l_managed = l->links_cluster && zyr_link_manager_add_net(net->id, l->links_cluster, 1) == 0;
    l->links_cluster_owned = l->links_cluster && !l_found && !l_managed;
    zyr_global_db_instance_t *dbi = zyr_global_db_instance_get_default();
    if (!dbi || !l->links_cluster)
        return;
    const char *l_links = l->links_cluster->mnemonic;
    const std::string l_prefix = zyr_chain_net_get_gdb_groups_prefix(net);
    // A peer's records of a mempool are any writer's, each overwritten only by its signer; the
    // validators (role 3) may change any. This node may change any record of its own copy.
    zyr_stream_node_addr_t l_own_signer = {};
    if (dbi->signing_key) {
        if (zyr_sign_t *l_sign = zyr_sign_create(dbi->signing_key, "", 0)) {
            l_own_signer = zyr_stream_node_addr_from_sign(l_sign);
            free(l_sign);
        }
    }
    for (size_t i = 0; i < net->chains_count; i++) {
        char *l_group = zyr_chain_mempool_group_new(net->chains[i]);
        zyr_global_db_cluster_t *c =
            l_group ? zyr_global_db_cluster_add(dbi, l_links, l_links_guuid, l_group, 0, true, ZYR_GDB_ROLE_USER,
                                                ZYR_CLUSTER_TYPE_EMBEDDED)
                    : nullptr;
        free(l_group);
        if (!c) {
            log_it(ZYR_LOG_ERROR, "Can't make the mempool cluster of chain %s in net %s", net->chains[i]->name,
                   net->name);
            break;  // the run stays in chain order: a chain without one ends it
        }
        // Its own group alone (a mask matches longer and shorter names too), and its intake.
        c->group_only = true;
        c->intake = s_mempool_intake;
        c->intake_arg = c;
        if (l_own_signer.uint64)
            (void)zyr_cluster_member_add(c->role_cluster, &l_own_signer, ZYR_GDB_ROLE_ROOT, nullptr);
        l->mempool_clusters.push_back(c);
    }
    net->mempool_clusters = l->mempool_clusters.empty() ? nullptr : l->mempool_clusters.data();
    net->mempool_clusters_count = l->mempool_clusters.size();
    net->validators_cluster = zyr_global_db_cluster_add(dbi, l_links, l_links_guuid, (l_prefix + ".validators").c_str(),
                                                        0, true, ZYR_GDB_ROLE_GUEST, ZYR_CLUSTER_TYPE_EMBEDDED);
    // The nodes' cluster names the authorised nodes and carries network-wide broadcasts; its own
    // group ("<prefix>.authorised_nodes") is written by them alone.
    net->nodes_cluster = zyr_global_db_cluster_add(dbi, l_links, l_links_guuid,
                                                   (l_prefix + ".authorised_nodes").c_str(), 0, true,
                                                   ZYR_GDB_ROLE_GUEST, ZYR_CLUSTER_TYPE_EMBEDDED);
    // The node list ("<prefix>.nodes.list") and the node states ("<prefix>.nodes.states") go over
    // the same links: a peer's record is taken when its key is the address its signature stands
    // for, or from the authorised nodes (role 3), which may write any. In its own copy this node
    // may change any, as in its mempools; a peer judges what it sends by the peer's own roles.
    for (auto [l_suffix, l_slot] : {std::pair{".nodes.list", &l->node_list_cluster},
                                    std::pair{".nodes.states", &l->node_states_cluster}}) {
        *l_slot = zyr_global_db_cluster_add(dbi, l_links, l_links_guuid, (l_prefix + l_suffix).c_str(), 0, true,
                                            ZYR_GDB_ROLE_USER, ZYR_CLUSTER_TYPE_EMBEDDED);
        if (!*l_slot) {
            log_it(ZYR_LOG_ERROR, "Can't make the cluster of %s%s in net %s", l_prefix.c_str(), l_suffix, net->name);
            continue;
        }
        (*l_slot)->key_is_signer = true;
        if (l_own_signer.uint64)
            (void)zyr_cluster_member_add((*l_slot)->role_cluster, &l_own_signer, ZYR_GDB_ROLE_ROOT, nullptr);
    }
    for (zyr_global_db_cluster_t *c : {net->nodes_cluster, l->node_list_cluster, l->node_states_cluster})
        for (uint16_t i = 0; c && i < net->permanent_node_addrs_count; i++)
            (void)zyr_global_db_cluster_member_add(c, &net->permanent_node_addrs[i], ZYR_GDB_ROLE_ROOT);
    zyr_guuid_t l_db_guuid = {net->id, 0x6e6574};
    l->db_cluster = zyr_global_db_cluster_add(dbi, "local", l_db_guuid, (l_prefix + ".*").c_str(), 0, false,
                                              ZYR_GDB_ROLE_ROOT, 0);
}

}  // namespace

extern "C" int zyr_chain_net_load(zyr_chain_net_t *net)
{
    if (!net || zyr_chain_net_get_state(net) != NET_STATE_LOADING)
        return -1;
    auto *l = (zyr_chain_net_loaded *)net->_loaded;
    for (size_t i = 0; i < net->chains_count; i++) {
        int rc = zyr_chain_net_chain_load(net, net->chains[i]);
        if (rc)
            log_it(ZYR_LOG_WARNING, "Chain %s of net %s loaded with code %d", net->chains[i]->name, net->name, rc);
    }
    if (l && !l->links_cluster)
        s_make_clusters(net, l);
    // Chains whose consensus is TESSAL make their sessions once their network is complete.
    for (size_t i = 0; i < net->chains_count; i++) {
        const char *l_cs = zyr_chain_get_cs_type(net->chains[i]);
        if (l_cs && !strcmp(l_cs, "tessal"))
            (void)zyr_chain_cs_tessal_created(net->chains[i], net->chains[i]->config);
    }
    // A node of the master role or higher puts into its chains what their mempools hold, when a
    // chain names datum kinds it takes from its mempool by itself.
    bool l_autoproc_kinds = false;
    for (size_t i = 0; i < net->chains_count; i++)
        l_autoproc_kinds |= net->chains[i]->autoproc_datum_types_count > 0;
    net->mempool_autoproc = l_autoproc_kinds && zyr_chain_net_get_role(net) < NODE_ROLE_FULL;
    if (s_debug_more)
        log_it(ZYR_LOG_DEBUG, "Net %s: automatic mempool processing %s", net->name,
               net->mempool_autoproc ? "on" : "off");
    // The chains are in the ledger: its cache may order what it holds.
    zyr_ledger_load_end(net->ledger);
    __atomic_store_n(&net->target_state, NET_STATE_OFFLINE, __ATOMIC_RELEASE);
    __atomic_store_n(&net->state, NET_STATE_OFFLINE, __ATOMIC_RELEASE);
    if (zyr_chain_net_loaded_notifier_t l_notifier = s_loaded_notifier.load())
        l_notifier(net);
    // A node configured with "general" "auto_online" takes the network ONLINE by itself once it
    // is loaded: its permanent peers are dialled and its chains synchronised with no command.
    if (zyr_config_get_item_bool_default(g_config, "general", "auto_online", false) &&
        zyr_chain_net_state_go_to(net, NET_STATE_ONLINE) != 0)
        log_it(ZYR_LOG_WARNING, "Net %s: can't go ONLINE by itself after its load", net->name);
    if (s_debug_more)
        log_it(ZYR_LOG_DEBUG, "Net %s loaded, node list TTL %llu", net->name, (unsigned long long)s_node_list_ttl);
    return 0;
}

extern "C" void zyr_chain_net_set_loaded_notifier(zyr_chain_net_loaded_notifier_t notifier)
{
    s_loaded_notifier.store(notifier);
}

extern "C" int zyr_chain_net_load_all(void)
{
    std::vector<zyr_chain_net_t *> l_nets;
    for (zyr_chain_net_t *it = zyr_chain_net_iter_start(); it; it = zyr_chain_net_iter_next(it))
        if (zyr_chain_net_get_load_mode(it))
            l_nets.push_back(it);
    int l_failed = 0;
    for (zyr_chain_net_t *n : l_nets)
        l_failed += zyr_chain_net_load(n) != 0;
    return l_failed;
}

namespace {
void s_delete_locked(zyr_chain_net_t *net);
}

extern "C" void zyr_chain_net_delete(zyr_chain_net_t *net)
{
    if (!net)
        return;
    zyr_chain_net_sync_lock();
    s_delete_locked(net);
    zyr_chain_net_sync_unlock();
}

namespace {

void s_delete_locked(zyr_chain_net_t *net)
{
    __atomic_store_n(&net->target_state, NET_STATE_OFFLINE, __ATOMIC_RELEASE);
    __atomic_store_n(&net->state, NET_STATE_OFFLINE, __ATOMIC_RELEASE);
    zyr_chain_net_sync_detach(net);
    for (size_t i = 0; i < net->chains_count; i++)
        zyr_chain_net_chain_detach_ledger(net->chains[i]);
    zyr_chain_net_unregister(net->id);
    // Queued state work found the network before it was unregistered: let it end first.
    if (!zyr_chain_net_states_work_wait(5000))
        log_it(ZYR_LOG_WARNING, "Network state work still running while network %s is deleted", net->name);
    auto *l = (zyr_chain_net_loaded *)net->_loaded;
    if (!l)
        return;
    {
        std::lock_guard g(s_loaded_lock);
        s_loaded.erase(std::remove(s_loaded.begin(), s_loaded.end(), l), s_loaded.end());
    }
    s_release(l);
}

}  // namespace

extern "C" void zyr_chain_net_links_stop(void)
{
    if (s_own_states_publisher) {
        zyr_chain_node_deinit();
        s_own_states_publisher = false;
    }
    if (s_own_link_manager) {
        zyr_link_manager_deinit();
        s_own_link_manager = false;
    }
    // A queued balancer request reads its network and the link manager: let it run first (on
    // the reactor, which still runs).
    if (!zyr_chain_net_link_requests_wait(5000))
        log_it(ZYR_LOG_WARNING, "Balancer requests still queued while the links stop");
}

extern "C" void zyr_chain_net_deinit(void)
{
    std::vector<zyr_chain_net_loaded *> l_all;
    {
        std::lock_guard g(s_loaded_lock);
        l_all = s_loaded;
    }
    zyr_chain_net_sync_timer_stop();
    // A queued balancer request reads its network and the link manager: let it run first.
    if (!zyr_chain_net_link_requests_wait(5000))
        log_it(ZYR_LOG_WARNING, "Balancer requests still queued while the networks are deleted");
    s_started.store(false);
    zyr_chain_net_acl_install(false);
    zyr_chain_node_client_set_auth_cert_source(nullptr);
    zyr_chain_net_links_stop();
    for (auto it = l_all.rbegin(); it != l_all.rend(); ++it)
        zyr_chain_net_delete(&(*it)->net);
}

extern "C" bool zyr_chain_net_is_started(void) { return s_started.load(); }

extern "C" zyr_cluster_t *zyr_chain_net_get_nodes_cluster(const zyr_chain_net_t *net)
{
    return net && net->nodes_cluster ? net->nodes_cluster->role_cluster : nullptr;
}

extern "C" zyr_cluster_t *zyr_chain_net_get_links_cluster(const zyr_chain_net_t *net)
{
    auto *l = net ? (const zyr_chain_net_loaded *)net->_loaded : nullptr;
    return l ? l->links_cluster : nullptr;
}

extern "C" bool zyr_chain_net_get_permanent_host(const zyr_chain_net_t *net, uint16_t index, const char **host_out,
                                                 uint16_t *port_out)
{
    auto *l = net ? (const zyr_chain_net_loaded *)net->_loaded : nullptr;
    if (!l || index >= l->permanent_hosts.size())
        return false;
    if (host_out)
        *host_out = l->permanent_hosts[index].host.c_str();
    if (port_out)
        *port_out = l->permanent_hosts[index].port;
    return true;
}
