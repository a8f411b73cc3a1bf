// Feeds arbitrary node text to the node list's table reader and to the order-creation answer
// readers. The first byte picks the reader; the rest is the text. Each reader must hold its
// promises on any input: table entries have a hexadecimal "::" address, a dotted IPv4 text and
// a port in 1 .. 65535; a created order's hash is "0x" and hexadecimal digits found in the
// text; the one-line form holds no line break and is never longer than the answer.
#include "app/commands/vpn/zyr_vpn_replies.h"
#include "app/requests/node_ip_table.h"
#include "sdk/core/zyr_log.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    zyr_log_level_set(ZYR_LOG_CRITICAL + 1);  // keep the run quiet
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);

    if (data[0] % 2 == 0) {
        for (const auto& [address, ipPort] : Zyr::readNodeIpTable(text)) {
            const auto& [ip, port] = ipPort;
            if (address.find("::") == std::string::npos || port < 1 || port > 65535 ||
                std::count(ip.begin(), ip.end(), '.') != 3 || text.find(address) == std::string::npos)
                abort();
        }
        return 0;
    }
    const std::string line = ZyrVpnReplies::oneLine(text);
    if (line.size() > text.size() || line.find_first_of("\r\n") != std::string::npos)
        abort();
    const std::string hash = ZyrVpnReplies::createdOrderHash(line);
    if (!hash.empty()) {
        if (hash.size() < 3 || hash.compare(0, 2, "0x") != 0 || line.find(hash) == std::string::npos ||
            !std::all_of(hash.begin() + 2, hash.end(), [](unsigned char c) { return std::isxdigit(c) != 0; }))
            abort();
    }
    return 0;
}
