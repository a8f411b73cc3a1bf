// The node list's table reader; see node_ip_table.h.
#include "app/requests/node_ip_table.h"

#include "app/core/zyr_log_message.h"

#include <algorithm>
#include <sstream>

namespace {

const char* const kNodesTag = "ZyrGetNodeIPResponse";

// Also true for an empty text, so the callers pair it with a test that an empty text fails.
bool onlyOf(const std::string& s, const char* allowed) { return s.find_first_not_of(allowed) == std::string::npos; }

}  // namespace

namespace Zyr {

std::map<std::string, std::pair<std::string, int>> readNodeIpTable(const std::string& text)
{
    std::map<std::string, std::pair<std::string, int>> nodes;
    // Tested before the stream below makes its own copy of the text.
    if (text.size() > kMaxNodeIpTableBytes) {
        ZyrLogMessage(ZYR_LOG_WARNING, kNodesTag) << "Node list refused: longer than"
                                                  << static_cast<int>(kMaxNodeIpTableBytes) << "bytes";
        return nodes;
    }
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        std::istringstream fields(line);
        std::string address, ip;
        long long port = 0;
        // The count line drops out here for want of fields, and the header because "Port" is not a
        // number. The timestamp after the port is not read, so a row without one is accepted.
        if (!(fields >> address >> ip >> port))
            continue;
        if (address.size() <= 6 || address.find("::") == std::string::npos ||
            !onlyOf(address, "0123456789abcdefABCDEF:"))
            continue;
        // The three dots are counted because the character test alone would let a bare number
        // through.
        if (!onlyOf(ip, "0123456789.") || std::count(ip.begin(), ip.end(), '.') != 3)
            continue;
        // The port is read as long long so that a value such as 70000 is compared whole before it
        // is narrowed to int. One too large even for long long already failed the extraction
        // above.
        if (port <= 0 || port > 65535)
            continue;
        ZyrLogMessage(ZYR_LOG_DEBUG, kNodesTag) << "Parsed: addr='" << address << "' ip='" << ip
                                                << "' port=" << static_cast<int>(port);
        nodes[address] = {ip, static_cast<int>(port)};
    }
    ZyrLogMessage(ZYR_LOG_INFO, kNodesTag) << "Total parsed:" << static_cast<int>(nodes.size())
                                           << "nodes";
    if (nodes.empty())
        ZyrLogMessage(ZYR_LOG_WARNING, kNodesTag) << "No valid node entries found in response";
    return nodes;
}

}  // namespace Zyr
