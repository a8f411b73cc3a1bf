// Node interface: the factory, the two implementations' construction, the installed
// test and the JSON-RPC operations; see vorteline_node.h.
#include "app/node/vorteline_node.h"

#include "app/core/zyr_paths.h"

namespace Zyr::vorteline_node {

namespace fs = std::filesystem;

std::shared_ptr<IVortelineNode> getVortelineNodeInterface(const std::string& url)
{
    // The match is exact and case-sensitive: "Local" or "local " falls through and becomes the
    // address of a new remote node.
    if (url == "local") {
        // A function-local static is built once even when several threads make the first call
        // together, so every "local" caller shares one resolved address and one running-state
        // cache.
        static const std::shared_ptr<IVortelineNode> localNode = std::make_shared<VortelineNodeWindowsImpl>();
        return localNode;
    }
    return std::make_shared<VortelineNodeWindowsRemoteImpl>(url);
}

fs::path get_node_configs_path()
{
    // The configuration folder of the path settings is <node folder>/etc.
    return fs::path(Zyr::UiSdkDefines::VortelineNode::CONFIG_PATH).parent_path();
}

fs::path get_node_installation_path()
{
    const fs::path root = get_node_configs_path();
    // With a node folder of /opt/node this gives /opt/node/bin; an empty root stays empty instead
    // of turning into the relative path "bin".
    return root.empty() ? fs::path() : root / "bin";
}

VortelineNodeFsBasedImpl::VortelineNodeFsBasedImpl() = default;
VortelineNodeFsBasedImpl::~VortelineNodeFsBasedImpl() = default;

// Takes no lock, and the paths are read without one elsewhere, so call it only before the object
// is shared between threads.
void VortelineNodeFsBasedImpl::configure(const fs::path& nodeBinary, const fs::path& nodeCliBinary,
                                         const fs::path& nodeConfigTool, const fs::path& nodeTool,
                                         const fs::path& configDir, const fs::path& walletDir)
{
    nodeBinaryPath = nodeBinary;
    nodeCliBinaryPath = nodeCliBinary;
    nodeConfigToolPath = nodeConfigTool;
    nodeToolPath = nodeTool;
    nodeConfigDir = configDir;
    nodeWalletDir = walletDir;
}

void VortelineNodeFsBasedImpl::setNodeRpcAddress(const std::string& address)
{
    std::lock_guard lock(stateMutex);
    rpcAddress = address;
}

bool VortelineNodeFsBasedImpl::nodeInstalled()
{
    // A remote node has no program paths configured, so the file test below would always fail for
    // it.
    if (isRemote)
        return true;
    for (const fs::path* p : {&nodeBinaryPath, &nodeConfigToolPath, &nodeToolPath}) {
        // The error_code overload keeps exists() from throwing; an unreadable folder therefore
        // counts as not installed.
        std::error_code ec;
        if (!fs::exists(*p, ec) || ec)
            return false;
    }
    return true;
}

std::string VortelineNodeFsBasedImpl::getWalletPath()
{
    return nodeWalletDir.generic_string();
}

bool VortelineNodeFsBasedImpl::commandTarget(std::string& address, bool& localSocket)
{
    // Asked before the lock is taken, because stateMutex is not recursive and also guards the
    // running-state cache.
    if (!nodeInstalled() || !nodeRunning())
        return false;
    std::lock_guard lock(stateMutex);
    // An address set beforehand skips the lookup. Otherwise the first caller does it under the
    // lock while others wait, and the flag keeps even an empty result from being looked up again.
    if (!rpcAddressResolved && rpcAddress.empty()) {
        rpcAddress = get_node_rpc_address(this, nodeConfigDir, isLocalSocket);
        rpcAddressResolved = true;
    }
    address = rpcAddress;
    localSocket = isLocalSocket;
    return true;
}

std::string VortelineNodeFsBasedImpl::nodeCommand(const std::string& command, bool json)
{
    if (!json) {
        // Plain-text output comes from the command-line program on this machine, which a remote
        // node does not offer.
        if (isRemote || !nodeInstalled() || !nodeRunning())
            return {};
        return callShellCommandForStdout(nodeCliBinaryPath.generic_string(), tokenize_by_space(command));
    }
    std::string address;
    bool localSocket = false;
    if (!commandTarget(address, localSocket))
        return {};
    return callNodeRPCCommand(tokenize_by_space(command), address, localSocket);
}

std::string VortelineNodeFsBasedImpl::nodeCommand_MAP(const std::map<std::string, std::string>& fields)
{
    std::string address;
    bool localSocket = false;
    if (!commandTarget(address, localSocket))
        return {};
    return callNodeNewRPCCommand(fields, address, localSocket);
}

VortelineNodeWindowsImpl::VortelineNodeWindowsImpl()
    : VortelineNodeWindowsImpl(get_node_installation_path(), get_node_configs_path())
{
}

VortelineNodeWindowsImpl::VortelineNodeWindowsImpl(const fs::path& installDir, const fs::path& configRoot)
{
    // The right-hand parts must stay relative, since operator/ drops configRoot when given an
    // absolute path. A root of /opt/node yields /opt/node/etc and /opt/node/var/lib/wallet.
    configure(installDir / "vorteline-node", installDir / "vorteline-node-cli", installDir / "vorteline-node-config",
              installDir / "vorteline-node-tool", configRoot / "etc", configRoot / "var/lib/wallet");
}

VortelineNodeWindowsImpl::~VortelineNodeWindowsImpl() = default;

VortelineNodeWindowsRemoteImpl::VortelineNodeWindowsRemoteImpl(const std::string& url)
{
    setNodeRpcAddress(url);
    // Read later without stateMutex, so it is set here, before any other thread can hold the
    // object.
    isRemote = true;
}

VortelineNodeWindowsRemoteImpl::~VortelineNodeWindowsRemoteImpl() = default;

}  // namespace Zyr::vorteline_node
