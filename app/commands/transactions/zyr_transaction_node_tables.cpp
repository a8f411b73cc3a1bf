// Node address and network tables of the transaction commands; see
// zyr_abstract_transaction_command.h.
#include "app/commands/transactions/zyr_abstract_transaction_command.h"

#include "app/core/zyr_log_message.h"
#include "app/requests/zyr_local_node_requests.h"

#include <algorithm>
#include <cctype>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>


namespace {

// Builds the table behind s_netMap. Networks are told apart by their name or their number, not by
// the text beside it: Tolvik and Halvern both carry "tZORB" with different numbers. The ull suffix
// keeps the long entries, such as 0x1807202300000000, at 64 bits.
std::map<std::string, ZyrAbstractTransactionCommand::NetInfo> makeNetMap()
{
    return {
        {"Quenric", {0xDDDDull, "tQAV"}},           {"Tolvik", {0xBBBBull, "tZORB"}},
        {"Pravon", {0x1807202300000000ull, "QAV"}}, {"Dunmoor", {0x0404202200000000ull, "ZORB"}},
        {"Sarvela", {0xCCCCull, "tSOLT"}},          {"Halvern", {0xACCAull, "tZORB"}},
    };
}

// Holds the same six names as makeNetMap, so a network added to one table needs its row in the
// other. The rows are not all alike: Dunmoor has {0, 2} where the others have {0, 1}.
std::map<std::string, ZyrAbstractTransactionCommand::ChainsInfo> makeChainsIdMap()
{
    return {
        {"Quenric", {0, 1}}, {"Tolvik", {0, 1}},  {"Pravon", {0, 1}},
        {"Dunmoor", {0, 2}}, {"Sarvela", {0, 1}}, {"Halvern", {0, 1}},
    };
}

}  // namespace

const std::map<std::string, ZyrAbstractTransactionCommand::NetInfo> ZyrAbstractTransactionCommand::s_netMap =
    makeNetMap();
const std::map<std::string, ZyrAbstractTransactionCommand::ChainsInfo> ZyrAbstractTransactionCommand::s_chainsIdMap =
    makeChainsIdMap();

// The size of the answer tells the outcome: two elements are host and port, a single element is
// the message saying why there is no address. A caller must check the size before it reads the
// second element.
std::vector<std::string> ZyrAbstractTransactionCommand::getUrl(const std::string& url)
{
    if (url.empty())
        return {"The node url is not specified."};
    if (url == "local") {
        const std::string address = ZyrLocalNodeRequests::cliServerAddress();
        if (address.empty())
            return {"Node is not configured for TCP data exchange."};
        return splitHostPort(address);
    }
    // An address the node link keeps as "http://host:port" (with or without a closing "/") is
    // that same host and port, reached over plain HTTP. One given as "https://host[:port]" stays
    // TLS: the host comes back as "https://host" (port 443 unless named), which the composition
    // reaches over verified TLS only, never in plain text.
    auto dropScheme = [](std::string& text, const std::string& scheme) {
        if (text.size() <= scheme.size() || !std::equal(scheme.begin(), scheme.end(), text.begin(), [](char a, char b) {
                return a == std::tolower(static_cast<unsigned char>(b));
            }))
            return false;
        text.erase(0, scheme.size());
        // One closing "/" has to go before the split, or "host:8079/" would give the port "8079/",
        // which is refused.
        if (!text.empty() && text.back() == '/')
            text.pop_back();
        return true;
    };
    std::string bare = url;
    if (dropScheme(bare, "https://")) {
        std::vector<std::string> parts = splitHostPort(bare);
        // A single element is the splitter's message. It is handed on as it is, before parts[1] is
        // touched and before the scheme is put in front.
        if (parts.size() != 2)
            return parts;
        if (bare.find(':') == std::string::npos)
            parts[1] = "443";
        parts[0] = "https://" + parts[0];
        return parts;
    }
    // The result is ignored on purpose: a text without a scheme stays unchanged and is split as a
    // plain "host:port".
    dropScheme(bare, "http://");
    return splitHostPort(bare);
}

// Gives the first address the resolver lists that can be written as text, IPv4 or IPv6. When the
// lookup fails or no address can be written, the name itself comes back, so the result alone does
// not show a failure. The call blocks while the resolver works.
std::string ZyrAbstractTransactionCommand::resolveIpFromName(const std::string& name)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type the resolver may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* answers = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &answers) != 0) {
        ZyrLogMessage(ZYR_LOG_WARNING, "ZyrAbstractTransactionCommand")
            << "[ZyrAbstractTransactionCommand::resolveIpFromName] Error resolving:" << name;
        return name;
    }
    std::string out = name;
    for (addrinfo* a = answers; a; a = a->ai_next) {
        char text[65] = {0};
        // inet_ntop wants the bare address inside the socket structure, and its place depends on
        // the family. With AF_UNSPEC the answers are IPv4 or IPv6, so whatever is not AF_INET is
        // read as IPv6.
        const void* address = a->ai_family == AF_INET
                                  ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr)
                                  : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(a->ai_addr)->sin6_addr);
        if (inet_ntop(a->ai_family, address, text, sizeof(text))) {
            out = text;
            break;
        }
    }
    // The loop leaves by break, not return, so that the list is released on this one path. After a
    // failed lookup there is no list to release.
    freeaddrinfo(answers);
    return out;
}
