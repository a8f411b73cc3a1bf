// The one interface through which the application asks anything of a platform node,
// whether installed on this machine ("local") or reached over the network (any other
// text, the node command server's address).
//
// Every operation signals failure by an empty text, false, an empty list or an empty
// handle, never by an exception; the reason is only logged. Operations that run a node
// program or send a request block the calling thread (a worker, never the main thread).
// The local node object is shared by every thread: its paths never change after
// construction, and its address and running-state cache are guarded by stateMutex.
//
// Linux layer of the installed-node locator: the node's folder is the one the path
// settings name (Zyr::UiSdkDefines, $ZYR_NODE_DIR or the "node_install_path" setting);
// its programs live in "bin" beneath it and its configuration root is the folder itself.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Zyr::vorteline_node {

namespace notify {
class VortelineNotificationChannel;
}

struct NodeVersion {
    std::string first, second, third, fourth;
};

// One run of a node program: whether it started and ended by itself within the time limit,
// its exit status and what it printed on its standard output.
struct ToolRun {
    bool ran = false;
    int exitCode = -1;
    std::string output;
};

class IVortelineNode {
public:
    virtual ~IVortelineNode() = default;
    virtual bool nodeInstalled() = 0;
    virtual NodeVersion nodeVersion() = 0;
    virtual bool nodeServiceLoaded() = 0;
    // Whether the node process runs; an implementation may answer from a recent reading.
    virtual bool nodeRunning() = 0;
    // The same, read now (never from an earlier reading); later nodeRunning() calls answer
    // with it. This default, for nodes that keep no reading, is nodeRunning().
    virtual bool nodeRunningNow() { return nodeRunning(); }
    virtual std::vector<std::pair<std::string, bool>> networks() = 0;
    virtual std::string configValue(const std::string& file, const std::string& section, const std::string& key) = 0;
    virtual std::string setConfigValue(const std::string& file, const std::string& section, const std::string& key,
                                       const std::string& value) = 0;
    virtual std::string nodeCommand(const std::string& command, bool json) = 0;
    virtual std::string nodeCommand_MAP(const std::map<std::string, std::string>& fields) = 0;
    virtual std::string toolCommand(const std::string& command) = 0;
    // The tool program run with exactly these arguments, each one word whatever it holds
    // (blanks, quotes, a leading "-" after its option): for values from outside. Empty when
    // the node is not installed; this default, for nodes without a tool, is always empty.
    virtual std::string toolCommandArgs(const std::vector<std::string>& arguments)
    {
        (void)arguments;
        return {};
    }
    // As toolCommandArgs, with how the run ended; not ran when no node is installed.
    virtual ToolRun toolRunArgs(const std::vector<std::string>& arguments)
    {
        (void)arguments;
        return {};
    }
    virtual std::string configCommand(const std::string& command) = 0;
    virtual bool nodeServiceLoad() = 0;
    virtual bool nodeServiceUnload() = 0;
    virtual bool nodeProcessStart() = 0;
    virtual bool nodeProcessStop() = 0;
    virtual std::string getWalletPath() = 0;
    virtual std::shared_ptr<notify::VortelineNotificationChannel> openNotificationChannel() = 0;
};

// "local" (exactly) gives the process-wide local node; any other text a new remote node
// bound to that address. The caller shares ownership of what is returned.
std::shared_ptr<IVortelineNode> getVortelineNodeInterface(const std::string& url);

class VortelineNodeFsBasedImpl : public IVortelineNode {
public:
    VortelineNodeFsBasedImpl();
    ~VortelineNodeFsBasedImpl() override;

    void configure(const std::filesystem::path& nodeBinary, const std::filesystem::path& nodeCliBinary,
                   const std::filesystem::path& nodeConfigTool, const std::filesystem::path& nodeTool,
                   const std::filesystem::path& configDir, const std::filesystem::path& walletDir);
    void setNodeRpcAddress(const std::string& address);

    bool nodeInstalled() override;
    NodeVersion nodeVersion() override;
    bool nodeServiceLoaded() override;
    bool nodeRunning() override;
    bool nodeRunningNow() override;
    std::vector<std::pair<std::string, bool>> networks() override;
    std::string configValue(const std::string& file, const std::string& section, const std::string& key) override;
    std::string setConfigValue(const std::string& file, const std::string& section, const std::string& key,
                               const std::string& value) override;
    std::string nodeCommand(const std::string& command, bool json) override;
    std::string nodeCommand_MAP(const std::map<std::string, std::string>& fields) override;
    std::string toolCommand(const std::string& command) override;
    std::string toolCommandArgs(const std::vector<std::string>& arguments) override;
    ToolRun toolRunArgs(const std::vector<std::string>& arguments) override;
    std::string configCommand(const std::string& command) override;
    bool nodeServiceLoad() override;
    bool nodeServiceUnload() override;
    bool nodeProcessStart() override;
    bool nodeProcessStop() override;
    std::string getWalletPath() override;
    std::shared_ptr<notify::VortelineNotificationChannel> openNotificationChannel() override;

protected:
    std::filesystem::path nodeBinaryPath;
    std::filesystem::path nodeCliBinaryPath;
    std::filesystem::path nodeConfigToolPath;
    std::filesystem::path nodeToolPath;
    std::filesystem::path nodeConfigDir;
    std::filesystem::path nodeWalletDir;
    std::string rpcAddress;
    bool isRemote = false;
    bool cachedRunning = false;
    bool runningCacheValid = false;
    int64_t lastRunningCheck = 0;
    bool rpcAddressResolved = false;
    bool isLocalSocket = false;
    std::mutex stateMutex;

private:
    // The command server's address (looked up once for the local node) and whether it is
    // a local socket; false when the node is not installed or not running.
    bool commandTarget(std::string& address, bool& localSocket);
    std::string runConfigTool(const std::vector<std::string>& arguments);
    bool serviceOperation(const char* verb, const char* successWord);
};

// The node installed on this machine, found by the locator (or at the given folders).
class VortelineNodeWindowsImpl : public VortelineNodeFsBasedImpl {
public:
    VortelineNodeWindowsImpl();
    VortelineNodeWindowsImpl(const std::filesystem::path& installDir, const std::filesystem::path& configRoot);
    ~VortelineNodeWindowsImpl() override;
};

// A node reached at a command-server address.
class VortelineNodeWindowsRemoteImpl : public VortelineNodeFsBasedImpl {
public:
    explicit VortelineNodeWindowsRemoteImpl(const std::string& url);
    ~VortelineNodeWindowsRemoteImpl() override;
};

// Installation locator: the folder of the node's programs, and its configuration root.
std::filesystem::path get_node_installation_path();
std::filesystem::path get_node_configs_path();

// --- Text helpers and request bodies (node_rpc_bodies.cpp) ---

enum class ETokenizeBy { NEW_LINE = 0, SPACE = 1, EQUAL = 2, COMMA_SPACE = 3, COLON = 4 };

extern const char JSONRPC_VERSION[];

std::vector<std::string> tokenize_by_space(const std::string& line);
std::vector<std::string> tokenize(const std::string& text, const std::string& pattern);
std::vector<std::string> tokenize_by(const std::string& text, ETokenizeBy separator);
std::string join(const std::vector<std::string>& words, const std::string& separator);
// A port text: only decimal digits, 1 to 65535. False for anything else.
bool parsePortText(const std::string& text, uint16_t& port);
// A text as the inside of a JSON string: quote, backslash and every control byte escaped.
std::string jsonEscape(const std::string& text);

// The classic body {"method":..,"params":["w1;w2;.."],"id":N,"version":"2"} of a word
// list; empty when there are no words or a word holds ";" (which would split it).
std::string buildNodeRPCBody(const std::vector<std::string>& words, std::string& error);
// The structured body from the fields "method", "arguments" (JSON, inserted as it is)
// and "subcommand" (split at a comma followed by white space).
std::string buildNodeNewRPCBody(const std::map<std::string, std::string>& fields);
std::string callNodeRPCCommand(const std::vector<std::string>& words, const std::string& url, bool isLocalSocket);
std::string callNodeNewRPCCommand(const std::map<std::string, std::string>& fields, const std::string& url,
                                  bool isLocalSocket);
// Restarts both request counters at 0 (tests only).
void resetRequestIdsForTests();

// --- Node programs (node_tool_runner.cpp) ---

// Runs `program` with `arguments` (no shell) and returns its standard output; empty when
// it cannot start or does not finish within the tool time limit (it is then killed).
std::string callShellCommandForStdout(const std::string& program, const std::vector<std::string>& arguments);
// The same run, with how it ended: not ran when the program did not start, was killed at the
// time limit or crashed.
ToolRun runShellCommand(const std::string& program, const std::vector<std::string>& arguments);
// Time limit of one node program run, in milliseconds (default 60000).
void setToolTimeoutMs(int ms);

// --- Configuration lookup (node_config_lookup.cpp) ---

std::string get_node_rpc_address(IVortelineNode* node, const std::filesystem::path& configDir, bool& isLocalSocket);
std::string get_first_from_config_array(const std::string& text, bool* found);

}  // namespace Zyr::vorteline_node
