// The node list's text table read into node addresses with their IPv4 address and port. The
// table is a count line, a header line (Address, IPv4, Port, Timestamp) and one line per node:
// address, IPv4 address, port and timestamp separated by blanks. The text is outside input:
// lines that do not read are skipped and a text over kMaxNodeIpTableBytes is refused whole.
// Stateless; logs under the tag "ZyrGetNodeIPResponse".
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>

namespace Zyr {

constexpr size_t kMaxNodeIpTableBytes = 1024 * 1024;

// Node address ("XXXX::XXXX::XXXX::XXXX", hexadecimal groups) to (dotted IPv4 text, port in
// 1 .. 65535); a later line of the same address wins. Empty when nothing reads.
std::map<std::string, std::pair<std::string, int>> readNodeIpTable(const std::string& text);

}  // namespace Zyr
