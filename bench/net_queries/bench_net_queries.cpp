// Cost of the network state and DEX pairs commands per network. The fake node answers every
// network's status and pairs in that network's own name; each command asks for N networks one
// after another, and the same N node requests are then sent alone (transfer, parse and
// unwrapping of the reply); the command's own work on those replies (unwrapping, reading,
// building the record) is then timed without the node, per network. Each figure is the
// median of the repetitions (--reps N, default 15).
#include "app/commands/dex/zyr_srv_dex_commands.h"
#include "app/commands/dex/zyr_srv_dex_pairs_reader.h"
#include "app/commands/network/zyr_network_commands.h"
#include "app/commands/network/zyr_network_records.h"
#include "app/requests/network_readers.h"
#include "app/json/json_document.h"
#include "app/requests/zyr_requests.h"
#include "sdk/core/zyr_log.h"
#include "tests/fakenode/fakenode_std.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

double s_ms_since(clock_type::time_point t0)
{
    return std::chrono::duration<double, std::milli>(clock_type::now() - t0).count();
}

double s_median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::vector<std::string> s_names(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        std::string number = std::to_string(i);
        names.push_back("Ostrel" + std::string(number.size() < 3 ? 3 - number.size() : 0, '0') + number);
    }
    return names;
}

struct Figures {
    double command = 0;  // the whole command
    double node = 0;     // the same node requests alone
    double reading = 0;  // the command's own work on the replies, without the node
};

// The command's own work per network on a reply already received: unwrapping, reading and
// building what the command stores.
double s_reading(bool pairs, const std::vector<Zyr::ZyrJsonResult>& replies)
{
    const auto t0 = clock_type::now();
    ZyrJsonArray out;
    for (const Zyr::ZyrJsonResult& reply : replies) {
        const auto [data, error] = ZyrRequestBase::getJsonResultDoc(reply, "bench");
        if (pairs) {
            ZyrJsonObject stored;
            bool warn = false;
            if (ZyrSrvDexPairs::readPairs(data, stored, warn))
                out.append(ZyrJsonValue(std::move(stored)));
        } else {
            std::string readError;
            out.append(ZyrJsonValue(ZyrNetworkRecords::stateRecord(
                NetworkSpace::readNetworkStatus(data, error, &readError), "Ostrel", readError)));
        }
    }
    return out.size() == static_cast<int>(replies.size()) ? s_ms_since(t0) : -1.0;
}

// Runs `Command` over `count` networks and the bare requests of class `Request`.
template <class Command, class Request>
Figures s_measure(const char* name, int count, int reps, const std::string& url, size_t& answerSize)
{
    const std::vector<std::string> names = s_names(count);
    ZyrJsonArray list;
    for (const std::string& n : names)
        list.append(ZyrJsonValue(n));
    ZyrJsonObject params;
    params.insert("network_list", list);
    CommandExecution::OperationContext context;
    context.nodeUrl = url;

    std::vector<double> whole, node, reading;
    for (int r = 0; r < reps; ++r) {
        Command command(name);
        command.setOperationContext(context);
        const auto t0 = clock_type::now();
        const ZyrJsonValue answer = command.executeCommand(params);
        whole.push_back(s_ms_since(t0));
        answerSize = ZyrJsonDocument(answer).toJson().size();

        std::vector<Zyr::ZyrJsonResult> replies;
        const auto t1 = clock_type::now();
        for (const std::string& n : names) {
            Request request(context);
            replies.push_back(request.requestToNode({{"network", n}, {"nodeUrl", url}}));
            (void)ZyrRequestBase::getJsonResultDoc(replies.back(), "bench");
        }
        node.push_back(s_ms_since(t1));
        reading.push_back(s_reading(std::is_same_v<Command, ZyrGetSrvDexPairsCommand>, replies));
    }
    return {s_median(whole), s_median(node), s_median(reading)};
}

void s_print(const char* what, int count, const Figures& f)
{
    std::printf("%-16s %4d networks %9.2f ms %9.2f ms %9.4f ms %9.4f ms\n", what, count, f.command, f.node,
                (f.command - f.node) / count, f.reading / count);
}

}  // namespace

int main(int argc, char** argv)
{
    int reps = 15;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--reps"))
            reps = std::max(1, std::atoi(argv[i + 1]));
    QCoreApplication app(argc, argv);
    zyr_log_level_set(ZYR_LOG_ERROR);

    ZyrFakeNodeStd node(ZYR_FAKENODE_SCRIPT);
    if (!node.ok()) {
        std::fprintf(stderr, "the fake node did not start\n");
        return 1;
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(node.port());
    std::printf("%-16s %13s %12s %12s %12s %12s\n", "command", "", "command", "node alone", "diff/network",
                "own/network");
    size_t size = 0;
    for (int count : {1, 10, 50}) {
        const Figures f = s_measure<ZyrGetNetworksStateCommand, ZyrNetworkStatusRequest>(
            "ZyrGetNetworksStateCommand", count, reps, url, size);
        s_print("network state", count, f);
    }
    const Figures pairs = s_measure<ZyrGetSrvDexPairsCommand, ZyrSrvDexPairsRequest>("ZyrGetSrvDexPairsCommand", 10,
                                                                                      reps, url, size);
    s_print("DEX pairs", 10, pairs);
    return size > 0 ? 0 : 1;
}
