// What the commands ask of the node installed on this machine beyond its command server:
// its node tool run with whole arguments, its command-server address from its configuration
// and its wallet folder. Commands reach the local node only through these and the request
// classes, never through the node interface itself.
//
// Threads: any; the tool runs block the caller (a worker thread).
#pragma once

#include "app/node/vorteline_node.h"

#include <string>
#include <vector>

namespace ZyrLocalNodeRequests {

// Whether a node is installed on this machine.
bool localNodeInstalled();
// The local node's tool with exactly these arguments (each one word whatever it holds); its
// output, empty when no node is installed.
std::string toolOutput(const std::vector<std::string>& arguments);
// The same with how the run ended; not ran when no node is installed.
Zyr::vorteline_node::ToolRun toolRun(const std::vector<std::string>& arguments);
// The "listen-address" of the "cli-server" section of the node's configuration; empty when none.
std::string cliServerAddress();
// The folder of the local node's wallets; empty when no node is installed.
std::string walletPath();

}  // namespace ZyrLocalNodeRequests
