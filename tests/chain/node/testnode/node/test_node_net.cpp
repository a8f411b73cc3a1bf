// The network part of the test node, in one place: the node's own start over the configuration
// folder, the loading step of one network file, and the registry calls.
#include "tests/chain/node/testnode/node/test_node_net.h"

#include <filesystem>

#include "chain/node/net/zyr_chain_net_load.h"
#include "chain/node/start/zyr_chain_node_start.h"
#include "sdk/core/zyr_log.h"

#define LOG_TAG "test_node_net"

namespace test_node {

namespace {

bool s_bad_name(const std::string &a_name)
{
    return a_name.empty() || a_name.find('/') != std::string::npos || a_name[0] == '.';
}

}  // namespace

std::string net_init(const std::string &a_folder)
{
    // The node's own start, from the configuration folder alone.
    if (int rc = zyr_chain_node_start())
        return "the node did not start (code " + std::to_string(rc) + ")";
    for (zyr_chain_net_t *n = zyr_chain_net_iter_start(); n; n = zyr_chain_net_iter_next(n))
        log_it(ZYR_LOG_NOTICE, "Network %s (id 0x%016llx) loaded with %zu chain(s)", n->name,
               (unsigned long long)n->id, n->chains_count);
    std::error_code l_ec;
    size_t l_files = 0;
    for (const auto &e : std::filesystem::directory_iterator(a_folder + "/network", l_ec))
        l_files += e.is_regular_file() && e.path().extension() == ".cfg";
    // Every network file must give a network: the loader logs why one did not.
    if (net_names().size() != l_files)
        return "a network did not load (" + std::to_string(net_names().size()) + " of " + std::to_string(l_files) +
               " loaded)";
    return "";
}

std::string net_load(const std::string &, const std::string &a_name)
{
    if (s_bad_name(a_name))
        return "bad network name \"" + a_name + "\"";
    if (zyr_chain_net_t *l_old = zyr_chain_net_by_name(a_name.c_str())) {
        log_it(ZYR_LOG_NOTICE, "Reloading network %s", a_name.c_str());
        zyr_chain_net_delete(l_old);
    }
    if (zyr_chain_net_load_config(a_name.c_str()) != 0)
        return "network " + a_name + " did not load";
    zyr_chain_net_t *l_net = zyr_chain_net_by_name(a_name.c_str());
    if (!l_net || zyr_chain_net_load(l_net) != 0)
        return "network " + a_name + " did not reach OFFLINE";
    return "";
}

std::vector<std::string> net_names()
{
    std::vector<std::string> l_names;
    for (zyr_chain_net_t *n = zyr_chain_net_iter_start(); n; n = zyr_chain_net_iter_next(n))
        l_names.push_back(n->name);
    return l_names;
}

zyr_chain_net_t *net_by_name(const std::string &a_name) { return zyr_chain_net_by_name(a_name.c_str()); }

zyr_chain_t *net_chain(zyr_chain_net_t *a_net, const std::string &a_chain)
{
    return zyr_chain_net_get_chain_by_name(a_net, a_chain.c_str());
}

void net_unload_all() { zyr_chain_node_stop(); }

}  // namespace test_node
