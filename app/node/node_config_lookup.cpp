// Configuration values of the local node, read and ensured through its configuration
// program, and the lookup of the node command server's address from its "cli-server"
// settings (an HTTP address, or a local socket path that the transport refuses).
#include "app/core/zyr_log_message.h"
#include "app/node/vorteline_node.h"

#include <regex>

namespace Zyr::vorteline_node {

namespace {

const char TAG[] = "VortelineNodeFsBased";
const char whitespace_chars[] = " \t\n\r\f\v";

// A value of blanks alone comes out empty: find_last_not_of gives npos, which wraps to 0 when 1 is
// added, so the first erase takes everything.
std::string s_trim(std::string value)
{
    value.erase(value.find_last_not_of(whitespace_chars) + 1);
    value.erase(0, value.find_first_not_of(whitespace_chars));
    return value;
}

// Takes the text between the first and second "=": "port = 8080" gives "8080". Output with no "=",
// or with nothing after it, splits into one piece and gives an empty string.
std::string s_valueOf(const std::string& output)
{
    const std::vector<std::string> pieces = tokenize_by(output, ETokenizeBy::EQUAL);
    return pieces.size() >= 2 ? s_trim(pieces[1]) : std::string();
}

}  // namespace

std::string VortelineNodeFsBasedImpl::configValue(const std::string& file, const std::string& section,
                                                  const std::string& key)
{
    // A remote or uninstalled node gives an empty string before the program is run; callers cannot
    // tell this from an empty value.
    if (isRemote || !nodeInstalled())
        return {};
    return s_valueOf(runConfigTool({"-e", "config", file, section, key, "get"}));
}

std::string VortelineNodeFsBasedImpl::setConfigValue(const std::string& file, const std::string& section,
                                                     const std::string& key, const std::string& value)
{
    if (isRemote || !nodeInstalled())
        return {};
    // The result is the value read from the program's output, not the argument echoed back.
    return s_valueOf(runConfigTool({"-e", "config", file, section, key, "ensure", value}));
}

// Matches a bracketed list of one element, trailing comma optional: "[node.sock,]" gives
// "node.sock", while "[a, b]" does not match. `found` may be null.
std::string get_first_from_config_array(const std::string& text, bool* found)
{
    static const std::regex pattern("\\[([^,]+),?\\]", std::regex::ECMAScript);
    std::smatch m;
    const bool ok = std::regex_search(text, m, pattern);
    if (found)
        *found = ok;
    return ok ? m[1].str() : std::string();
}

// A non-empty listen-address decides the result: if it does not match, the path is not tried. On
// an empty result isLocalSocket keeps the caller's value, so check the address first.
std::string get_node_rpc_address(IVortelineNode* node, const std::filesystem::path& configDir, bool& isLocalSocket)
{
    const std::string listenAddress = node->configValue("vorteline-node", "cli-server", "listen-address");
    const std::string listenPath = node->configValue("vorteline-node", "cli-server", "listen-path");
    bool found = false;
    if (!listenAddress.empty()) {
        const std::string element = get_first_from_config_array(listenAddress, &found);
        if (!found)
            return {};
        isLocalSocket = false;
        return "http://" + element;
    }
    if (listenPath.empty())
        return {};
    const std::string element = get_first_from_config_array(listenPath, &found);
    if (!found)
        return {};
    std::error_code ec;
    // A relative element is resolved against configDir; an absolute one replaces it.
    // weakly_canonical accepts a path that does not exist yet.
    const std::filesystem::path socket = std::filesystem::weakly_canonical(configDir / element, ec);
    if (ec)
        return {};
    const std::string address = std::filesystem::absolute(socket, ec).generic_string();
    if (ec)
        return {};
    isLocalSocket = true;
    ZyrLogMessage(ZYR_LOG_WARNING, TAG)
        << "get_node_rpc_address: WARNING - Using Unix socket but HttpClient doesn't support it! addr = " << address;
    return address;
}

}  // namespace Zyr::vorteline_node
