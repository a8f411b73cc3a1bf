// Wallet info and node wallet list commands against the fake node, next to the bare node
// requests they send. Wall time is mostly the node's round trips; the process's CPU time
// leaves out the waiting (the fake node is another process), so the difference of the CPU
// times is the commands' own time: reading the replies and building the answers.
#include "app/commands/wallet/zyr_wallet_info_command.h"
#include "app/commands/wallet/zyr_wallet_list_commands.h"
#include "app/json/json_document.h"
#include "app/requests/zyr_list_wallets_response.h"
#include "app/requests/zyr_requests.h"
#include "app/requests/zyr_wallet_info_response.h"
#include "tests/fakenode/fakenode_std.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

namespace {

// Times two commands against a fake node, then their reply parsers on text held in memory. The two
// reply builders supply both the node's fixtures and the canned parsers, so the two kinds of
// measurement read the same data. perRun turns a body into mean wall and CPU times, and report
// sets a command beside its bare requests. These names feed both the node's network list and the
// loop of bare wallet info requests, so the two sides ask about the same networks.
const char* const kNetworks[] = {"Dunmoor", "Pravon", "sarvela", "tolvik", "quenric", "halvern"};

// Tokens differ only in ticker and description, TOK0 to TOK49 for 50 of them. The amounts are JSON
// strings because 12345.678901234567890123 has more digits than a double can keep.
std::string walletInfoReply(int tokens)
{
    std::string s = R"({"result":[[{"wallet":"bench","addr":"o9z3wUTSTicckJuoxkLc5q7CwKwpCp9J2Km8Rz6eL3","network":"Dunmoor","signs":"sig_dil","tokens":[)";
    for (int i = 0; i < tokens; ++i) {
        // The comma goes before every entry but the first, so zero tokens still give a valid empty
        // array.
        if (i)
            s += ",";
        s += R"({"coins":"12345.678901234567890123","mivanto":"12345678901234567890123","token":{"ticker":"TOK)" +
             std::to_string(i) + R"(","description":"token number )" + std::to_string(i) + R"("}})";
    }
    return s + "]}]]}";
}

std::string walletListReply(int wallets)
{
    std::string s = R"({"result":[[)";
    for (int i = 0; i < wallets; ++i) {
        if (i)
            s += ",";
        // The status cycles with i % 3: wallet0 is protected-active, wallet1 protected-inactive,
        // wallet2 unprotected. A list of 1,000 holds 334, 333 and 333 of them.
        s += R"({"wallet":"wallet)" + std::to_string(i) + R"(.vwallet","status":")" +
             (i % 3 == 0 ? "protected-active" : i % 3 == 1 ? "protected-inactive" : "unprotected") +
             R"(","signs":"sig_dil"})";
    }
    return s + "]]}";
}

struct Timing {
    double wallMs = 0;
    double cpuMs = 0;
};

// The clock adds up the CPU time of all threads of this process and stands still while they sleep.
// 2 s and 500,000 ns give 2000.5 ms.
double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Returns means, not totals. The body runs once more than asked, 21 times for 20 runs, and the
// untimed first call keeps one-off setup costs out of the mean. Both sums are divided by runs, so
// it must be above zero.
Timing perRun(int runs, const std::function<void()>& body)
{
    body();  // warm-up
    const auto start = std::chrono::steady_clock::now();
    const double cpu = processCpuMs();
    for (int i = 0; i < runs; ++i)
        body();
    Timing t;
    t.cpuMs = (processCpuMs() - cpu) / runs;
    t.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / runs;
    return t;
}

// Own time is a plain difference of two means: 5.2 ms against 1.2 ms prints 4.0 ms. Noise can make
// it negative when the command adds little.
void report(const char* what, const Timing& command, const Timing& node)
{
    std::printf("%-38s wall: command %8.3f ms, bare requests %8.3f ms | CPU: command %7.3f ms, bare requests %7.3f ms"
                " | own time %7.3f ms\n",
                what, command.wallMs, node.wallMs, command.cpuMs, node.cpuMs, command.cpuMs - node.cpuMs);
}

// The parsers over a reply held in memory: their reading alone, without any node.
class CannedWalletInfo : public ZyrWalletInfoResponse {
public:
    explicit CannedWalletInfo(const std::string& reply) : m_reply(reply) {}
    // Only the fetching is replaced; the inherited parsing then works on the canned text. The
    // parameters are ignored, which is why callers can pass an empty set.
    Zyr::ZyrJsonResult requestToNode(const ZyrRequestParams&) override { return Zyr::ZyrJsonResult::fromText(m_reply); }

private:
    // A reference, not a copy, so that copying the text does not count as parsing time. The string
    // must outlive the object.
    const std::string& m_reply;
};

class CannedWalletList : public ZyrListWalletsResponse {
public:
    explicit CannedWalletList(const std::string& reply) : m_reply(reply) {}
    Zyr::ZyrJsonResult requestToNode(const ZyrRequestParams&) override { return Zyr::ZyrJsonResult::fromText(m_reply); }

private:
    const std::string& m_reply;
};

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ZyrFakeNodeStd node(ZYR_FAKENODE_SCRIPT);
    if (!node.ok()) {
        std::fprintf(stderr, "the fake node did not start (python3 on PATH?)\n");
        return 1;
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(node.port());
    std::string networks = R"({"result":[{"networks":[)";
    // Comparing pointers is enough to spot the first name, since n is copied from the array
    // itself.
    for (const char* n : kNetworks)
        networks += std::string(n == kNetworks[0] ? "" : ",") + "\"" + n + "\"";
    // The fixtures have to be in place before the first perRun, whose warm-up call already asks
    // the node.
    node.fixture("net list", networks + "]}]}");
    node.fixture("wallet info", walletInfoReply(50));
    node.fixture("wallet list", walletListReply(1000));
    const int runs = argc > 1 ? std::atoi(argv[1]) : 20;

    ZyrJsonObject infoParams;
    infoParams.insert("wallet", "bench");
    infoParams.insert("nodeUrl", url);
    size_t replyBytes = 0;
    const Timing infoCommand = perRun(runs, [&]() {
        ZyrGetWalletInfoCommand command("ZyrGetWalletInfoCommand");
        // Turning the answer into text happens inside the timed body, so it counts towards the
        // command's own time.
        replyBytes = ZyrJsonDocument(command.executeCommand(infoParams)).toJson().size();
    });
    const Timing infoNode = perRun(runs, [&]() {
        // One list request and one info request per network make seven round trips; the replies
        // are dropped without being read.
        ZyrListNetworksRequest().requestToNode({{"nodeUrl", url}});
        for (const char* n : kNetworks)
            ZyrWalletInfoRequest().requestToNode({{"wallet", "bench"}, {"network", n}, {"nodeUrl", url}});
    });
    report("wallet info, 6 networks x 50 tokens", infoCommand, infoNode);

    ZyrJsonObject listParams;
    listParams.insert("nodeUrl", url);
    int listed = 0;
    const Timing listCommand = perRun(runs, [&]() {
        ZyrGetListWalletsNodeCommand command("ZyrGetListWalletsNodeCommand");
        listed = command.executeCommand(listParams).toObject().value("result").toArray().size();
    });
    const Timing listNode = perRun(runs, [&]() { ZyrListWalletsRequest().requestToNode({{"nodeUrl", url}}); });
    report("node wallet list, 1,000 wallets", listCommand, listNode);
    const std::string infoReply = walletInfoReply(50);
    const std::string listReply = walletListReply(1000);
    size_t balances = 0;
    const Timing infoParse = perRun(runs, [&]() {
        // Six parses match the six entries of kNetworks, one reply for each network.
        for (int n = 0; n < 6; ++n)
            balances = CannedWalletInfo(infoReply).getWalletInfo({}).balances.size();
    });
    const Timing listParse = perRun(runs, [&]() { listed = int(CannedWalletList(listReply).getListWallets({}).size()); });
    std::printf("reply parsing alone, in memory: wallet info 6 x 50 tokens %.3f ms, wallet list 1,000 wallets %.3f ms\n",
                infoParse.wallMs, listParse.wallMs);
    std::printf("(%d runs each; wallet info reply %zu bytes, %zu balances per network, %d wallets listed)\n", runs,
                replyBytes, balances, listed);
    // A run whose last answer was empty, or whose last count was not 1,000, exits with 1, so
    // figures taken from broken replies do not pass as a success.
    return replyBytes > 0 && listed == 1000 ? 0 : 1;
}
