// The local node's tool, configuration and wallet folder; see zyr_local_node_requests.h.
#include "app/requests/zyr_local_node_requests.h"

namespace ZyrLocalNodeRequests {

namespace {

// Asks for the interface anew on each call. The functions below keep the shared pointer in a
// local, which holds the node alive until they return, and test it before use.
std::shared_ptr<Zyr::vorteline_node::IVortelineNode> localNode()
{
    return Zyr::vorteline_node::getVortelineNodeInterface("local");
}

}  // namespace

bool localNodeInstalled()
{
    const auto node = localNode();
    // Without a node interface the answer is simply false.
    return node && node->nodeInstalled();
}

std::string toolOutput(const std::vector<std::string>& arguments)
{
    const auto node = localNode();
    return node ? node->toolCommandArgs(arguments) : std::string();
}

Zyr::vorteline_node::ToolRun toolRun(const std::vector<std::string>& arguments)
{
    const auto node = localNode();
    // Without an interface the caller gets a default ToolRun, not an error.
    return node ? node->toolRunArgs(arguments) : Zyr::vorteline_node::ToolRun{};
}

std::string cliServerAddress()
{
    const auto node = localNode();
    return node ? node->configValue("vorteline-node", "cli-server", "listen-address") : std::string();
}

std::string walletPath()
{
    const auto node = localNode();
    return node ? node->getWalletPath() : std::string();
}

}  // namespace ZyrLocalNodeRequests
