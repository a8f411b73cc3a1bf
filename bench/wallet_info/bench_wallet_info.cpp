// Wallet info and node wallet list commands against the fake node, next to the bare node
// requests they send; the difference is the commands' own time.
#include "app/commands/wallet/zyr_wallet_info_command.h"
#include "app/commands/wallet/zyr_wallet_list_commands.h"
#include "app/json/json_document.h"
#include "app/requests/zyr_requests.h"
#include "tests/fakenode/fakenode_std.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace {

const char* const kNetworks[] = {"Dunmoor", "Pravon", "sarvela", "tolvik", "quenric", "halvern"};

std::string walletInfoReply(int tokens)
{
    std::string s = R"({"result":[[{"wallet":"bench","addr":"o9z3wUTSTicckJuoxkLc5q7CwKwpCp9J2Km8Rz6eL3","network":"Dunmoor","signs":"sig_dil","tokens":[)";
    for (int i = 0; i < tokens; ++i) {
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
        s += R"({"wallet":"wallet)" + std::to_string(i) + R"(.vwallet","status":")" +
             (i % 3 == 0 ? "protected-active" : i % 3 == 1 ? "protected-inactive" : "unprotected") +
             R"(","signs":"sig_dil"})";
    }
    return s + "]]}";
}

double msPerRun(int runs, const std::function<void()>& body)
{
    body();  // warm-up
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i)
        body();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / runs;
}

void report(const char* what, double command, double node)
{
    std::printf("%-44s command %8.3f ms   bare requests %8.3f ms   own time %8.3f ms\n", what, command, node,
                command - node);
}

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
    for (const char* n : kNetworks)
        networks += std::string(n == kNetworks[0] ? "" : ",") + "\"" + n + "\"";
    node.fixture("net list", networks + "]}]}");
    node.fixture("wallet info", walletInfoReply(50));
    node.fixture("wallet list", walletListReply(1000));
    const int runs = argc > 1 ? std::atoi(argv[1]) : 20;

    ZyrJsonObject infoParams;
    infoParams.insert("wallet", "bench");
    infoParams.insert("nodeUrl", url);
    size_t replyBytes = 0;
    const double infoCommand = msPerRun(runs, [&]() {
        ZyrGetWalletInfoCommand command("ZyrGetWalletInfoCommand");
        replyBytes = ZyrJsonDocument(command.executeCommand(infoParams)).toJson().size();
    });
    const double infoNode = msPerRun(runs, [&]() {
        ZyrListNetworksRequest().requestToNode({{"nodeUrl", url}});
        for (const char* n : kNetworks)
            ZyrWalletInfoRequest().requestToNode({{"wallet", "bench"}, {"network", n}, {"nodeUrl", url}});
    });
    report("wallet info, 6 networks x 50 tokens", infoCommand, infoNode);

    ZyrJsonObject listParams;
    listParams.insert("nodeUrl", url);
    int listed = 0;
    const double listCommand = msPerRun(runs, [&]() {
        ZyrGetListWalletsNodeCommand command("ZyrGetListWalletsNodeCommand");
        listed = command.executeCommand(listParams).toObject().value("result").toArray().size();
    });
    const double listNode = msPerRun(runs, [&]() { ZyrListWalletsRequest().requestToNode({{"nodeUrl", url}}); });
    report("node wallet list, 1,000 wallets", listCommand, listNode);
    std::printf("(%d runs each; wallet info reply %zu bytes, %d wallets listed)\n", runs, replyBytes, listed);
    return replyBytes > 0 && listed == 1000 ? 0 : 1;
}
