// The networks of a test node: loaded by the node's own network start-up from the configuration
// folder ("network/<file>.cfg" with its chains in "network/<file>/"), then taken through the
// loading step to OFFLINE.
#pragma once

#include <string>
#include <vector>

#include "chain/node/base/zyr_chain_net.h"

namespace test_node {

// Registers the chain type and consensus the test chains name and starts the network layer
// from the folder: an empty text when every network file gave a network, else what failed.
std::string net_init(const std::string &a_folder);
// Loads (or, when loaded, deletes and loads again) the network of that file name.
std::string net_load(const std::string &a_folder, const std::string &a_name);
// Every loaded network's name, in registry order.
std::vector<std::string> net_names();
// A loaded network by name, found in the registry (borrowed), or NULL.
zyr_chain_net_t *net_by_name(const std::string &a_name);
// The network's chain of that name (borrowed), or NULL.
zyr_chain_t *net_chain(zyr_chain_net_t *a_net, const std::string &a_chain);
// Deletes every loaded network.
void net_unload_all();

}  // namespace test_node
