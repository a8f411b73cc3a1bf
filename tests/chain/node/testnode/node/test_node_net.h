// The networks of a test node, read from its configuration folder and registered in the
// process's network registry. Only what the multi-node tests need is read: per network its
// id, name and native ticker ("network/<name>.cfg", section "general") and its chains
// ("network/<name>/*.cfg", loaded as chain configurations). The whole network start-up from
// configuration (links, services, synchronisation) is not built here.
#pragma once

#include <string>
#include <vector>

#include "chain/node/net/zyr_chain_net.h"

namespace test_node {

// Registers the chain type and consensus the test chains name; once, before any load.
void net_init();

// Loads (or, when loaded, unloads and loads again) the network of that name from the folder.
// An empty text on success, else what went wrong.
std::string net_load(const std::string &a_folder, const std::string &a_name);
// Every network's name under the folder's "network/" (sorted).
std::vector<std::string> net_names(const std::string &a_folder);
// A loaded network by name, found in the registry (borrowed), or NULL.
zyr_chain_net_t *net_by_name(const std::string &a_name);
// The network's chain of that name (borrowed), or NULL.
zyr_chain_t *net_chain(zyr_chain_net_t *a_net, const std::string &a_chain);
// Unregisters and frees every loaded network.
void net_unload_all();

}  // namespace test_node
