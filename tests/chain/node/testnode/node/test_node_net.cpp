// The network part of the test node, in one place: reading a network's record from the
// configuration folder, creating its chains and ledger, and the registry calls.
#include "tests/chain/node/testnode/node/test_node_net.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "sdk/core/zyr_config.h"
#include "sdk/core/zyr_log.h"
#include "sdk/net/global_db/zyr_global_db.h"

#define LOG_TAG "test_node_net"

namespace test_node {

namespace {

struct loaded_net {
    zyr_chain_net_t net = {};
    std::string name, ticker;
    std::vector<zyr_chain_t *> chains;
    zyr_global_db_cluster_t *cluster = nullptr;
};

std::map<std::string, std::unique_ptr<loaded_net>> s_nets;

void s_free(loaded_net *a_net)
{
    zyr_chain_net_unregister(a_net->net.id);
    if (a_net->cluster)
        zyr_global_db_cluster_delete(a_net->cluster);
    for (zyr_chain_t *c : a_net->chains)
        zyr_chain_delete(c);
    zyr_ledger_handle_free(a_net->net.ledger);
}

bool s_parse_id(const char *a_text, uint64_t *a_out)
{
    if (!a_text || !*a_text)
        return false;
    char *l_end = nullptr;
    errno = 0;
    bool l_hex = a_text[0] == '0' && (a_text[1] == 'x' || a_text[1] == 'X');
    *a_out = strtoull(l_hex ? a_text + 2 : a_text, &l_end, l_hex ? 16 : 10);
    return !errno && l_end && !*l_end && *a_out;
}

}  // namespace

void net_init()
{
    // The test chains are plain chains of blocks with no consensus on top.
    zyr_chain_cs_blocks_type_register();
    zyr_chain_cs_add("none", zyr_chain_cs_blocks_init);
    (void)zyr_ledger_init();
}

std::vector<std::string> net_names(const std::string &a_folder)
{
    std::vector<std::string> l_names;
    std::error_code l_ec;
    for (const auto &e : std::filesystem::directory_iterator(a_folder + "/network", l_ec))
        if (e.is_regular_file() && e.path().extension() == ".cfg")
            l_names.push_back(e.path().stem().string());
    std::sort(l_names.begin(), l_names.end());
    return l_names;
}

std::string net_load(const std::string &a_folder, const std::string &a_name)
{
    if (a_name.empty() || a_name.find('/') != std::string::npos || a_name[0] == '.')
        return "bad network name \"" + a_name + "\"";
    const std::string l_path = a_folder + "/network/" + a_name + ".cfg";
    if (!std::filesystem::is_regular_file(l_path))
        return "no network file " + l_path;
    zyr_config_t *l_cfg = zyr_config_open(l_path.c_str());
    if (!l_cfg)
        return "cannot read " + l_path;
    auto l_net = std::make_unique<loaded_net>();
    l_net->name = zyr_config_get_item_str_default(l_cfg, "general", "name", "");
    l_net->ticker = zyr_config_get_item_str_default(l_cfg, "general", "native_ticker", "");
    bool l_id_ok = s_parse_id(zyr_config_get_item_str_default(l_cfg, "general", "id", nullptr), &l_net->net.id);
    zyr_config_close(l_cfg);
    if (!l_id_ok)
        return "network " + a_name + ": no valid \"general:id\"";
    if (l_net->name != a_name)
        return "network " + a_name + ": \"general:name\" is \"" + l_net->name + "\"";
    auto l_old = s_nets.find(a_name);
    if (l_old != s_nets.end()) {
        log_it(ZYR_LOG_NOTICE, "Reloading network %s", a_name.c_str());
        s_free(l_old->second.get());
        s_nets.erase(l_old);
    }
    // The chains, in file-name order.
    std::vector<std::string> l_files;
    std::error_code l_ec;
    for (const auto &e : std::filesystem::directory_iterator(a_folder + "/network/" + a_name, l_ec))
        if (e.is_regular_file() && e.path().extension() == ".cfg")
            l_files.push_back(e.path().string());
    std::sort(l_files.begin(), l_files.end());
    std::string l_error;
    for (const std::string &f : l_files) {
        zyr_config_t *c = zyr_config_open(f.c_str());
        zyr_chain_t *l_chain = c ? zyr_chain_load_from_cfg(a_name.c_str(), l_net->net.id, c) : nullptr;
        if (!l_chain) {
            if (c)
                zyr_config_close(c);
            l_error = "network " + a_name + ": cannot load chain " + f;
            break;
        }
        l_net->chains.push_back(l_chain);
    }
    if (l_error.empty() && l_net->chains.empty())
        l_error = "network " + a_name + ": no chains";
    l_net->net.name = l_net->name.c_str();
    l_net->net.native_ticker = l_net->ticker.c_str();
    l_net->net.chains = l_net->chains.data();
    l_net->net.chains_count = l_net->chains.size();
    l_net->net.state = NET_STATE_OFFLINE;
    if (l_error.empty() && !(l_net->net.ledger = zyr_ledger_create(&l_net->net, 0)))
        l_error = "network " + a_name + ": no ledger";
    // Every node of the test may write the network's groups (mempools, test records); the
    // "local" cluster keeps them on this node.
    zyr_global_db_instance_t *l_dbi = zyr_global_db_instance_get_default();
    if (l_error.empty()) {
        zyr_guuid_t l_guuid = {l_net->net.id, 0x6e6574};
        std::string l_mask = a_name + ".*";
        l_net->cluster = zyr_global_db_cluster_add(l_dbi, "local", l_guuid, l_mask.c_str(), 0, false,
                                                   ZYR_GDB_ROLE_ROOT, 0);
        if (!l_net->cluster)
            l_error = "network " + a_name + ": no global-database cluster";
    }
    if (l_error.empty() && zyr_chain_net_register(&l_net->net) != 0)
        l_error = "network " + a_name + ": registration failed";
    if (!l_error.empty()) {
        s_free(l_net.get());
        return l_error;
    }
    log_it(ZYR_LOG_NOTICE, "Network %s (id 0x%016llx) loaded with %zu chain(s)", a_name.c_str(),
           (unsigned long long)l_net->net.id, l_net->chains.size());
    s_nets.emplace(a_name, std::move(l_net));
    return "";
}

zyr_chain_net_t *net_by_name(const std::string &a_name) { return zyr_chain_net_by_name(a_name.c_str()); }

zyr_chain_t *net_chain(zyr_chain_net_t *a_net, const std::string &a_chain)
{
    return zyr_chain_net_get_chain_by_name(a_net, a_chain.c_str());
}

void net_unload_all()
{
    for (auto &[name, net] : s_nets)
        s_free(net.get());
    s_nets.clear();
}

}  // namespace test_node
