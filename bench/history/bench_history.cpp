// Cost of reading a wallet's history: the fake node serves a tx_history reply of 100,000
// transactions (a send, a validator fee and a network fee each, a tenth of them with three
// recipients), the history reader fetches it and turns every transaction into a classified
// flat entry. The peer is the SDK JSON engine parsing the same reply text alone. Also timed:
// making every entry a model object afterwards, and the reading straight into objects that the
// commands use. Each figure is the median of the rounds (--reps N, default 5; --count N
// transactions). The node request alone (HTTP transfer from the fake node and the SDK parse)
// is timed apart, so the reader's own share shows, and the transfer alone (the reply text,
// unparsed) apart again.
#include "app/commands/wallet/zyr_wallet_history_base.h"
#include "app/node/vorteline_node.h"
#include "app/requests/zyr_requests.h"
#include "sdk/core/json/zyr_json.h"
#include "sdk/core/zyr_log.h"
#include "tests/fakenode/fakenode_std.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <memory>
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

std::string s_address(char fill, int n)
{
    std::string a(64, fill);
    std::snprintf(&a[0], 9, "%08x", n);
    a[8] = fill;
    return a;
}

std::string s_item(const char* type, const char* coins, const std::string& address)
{
    const bool send = std::strcmp(type, "send") == 0;
    std::string s = "{\"tx_type\":\"";
    s += type;
    s += send ? "\",\"send_coins\":\"" : "\",\"recv_coins\":\"";
    s += coins;
    s += send ? "\",\"send_mivanto\":\"1500000000000000000\",\"token\":\"ZORB\",\"destination_address\":\""
              : "\",\"recv_mivanto\":\"1500000000000000000\",\"token\":\"ZORB\",\"source_address\":\"";
    s += address;
    s += "\"}";
    return s;
}

std::string s_reply(int count, const std::string& feeAddress)
{
    std::string r = "{\"result\":[[{\"address\":\"" + s_address('W', 0) + "\",\"limit\":\"none\"}";
    r.reserve(static_cast<size_t>(count) * 900);
    for (int i = 0; i < count; ++i) {
        char hash[80];
        std::snprintf(hash, sizeof hash, "0x%064X", i + 1);
        r += ",{\"status\":\"ACCEPTED\",\"hash\":\"";
        r += hash;
        r += "\",\"atom_hash\":\"0xA\",\"tx_created\":\"Tue, 16 Dec 2025 10:20:30 +0300\",\"action\":\"\",\"data\":[";
        r += s_item("send", "1.5", s_address('B', i));
        if (i % 10 == 0) {
            r += ',';
            r += s_item("send", "2.5", s_address('C', i));
            r += ',';
            r += s_item("send", "0.5", s_address('D', i));
        }
        r += ',';
        r += s_item("send", "0.05", "ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE");
        r += ',';
        r += s_item("send", "0.002", feeAddress);
        r += "]}";
    }
    r += "]]}";
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    int reps = 5, count = 100000;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--reps"))
            reps = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--count"))
            count = std::max(1, std::atoi(argv[i + 1]));
    }
    QCoreApplication app(argc, argv);
    zyr_log_level_set(ZYR_LOG_ERROR);

    const std::string feeAddress = s_address('F', 0);
    const std::string reply = s_reply(count, feeAddress);
    ZyrFakeNodeStd node(ZYR_FAKENODE_SCRIPT);
    if (!node.port() || !node.fixture("tx_history", reply)) {
        std::fprintf(stderr, "the fake node did not start or refused the fixture\n");
        return 1;
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(node.port());
    const std::map<std::string, std::string> params{
        {"network", "Dunmoor"}, {"addr", s_address('W', 0)}, {"nodeUrl", url}};
    ZyrGetWalletHistoryCommandBase::NetCommissionInfo fee;
    fee.feeAddress = feeAddress;
    fee.feeTicker = "ZORB";

    // One round runs every path once, one after the other, so a load spike on the shared
    // machine touches all of them; each figure is the median over the rounds.
    std::vector<double> reading, objects, releasing, arrayReading, fetching, transferring, parsing;
    int entries = 0, arrayEntries = 0;
    for (int r = 0; r < reps; ++r) {
        ZyrGetWalletHistoryCommandBase command("ZyrGetWalletHistoryCommand");
        {
            auto list = std::make_unique<ZyrGetWalletHistoryCommandBase::HistoryList>();
            std::unordered_set<std::string> seen;
            const auto t0 = clock_type::now();
            const std::string error =
                command.getHistory("Dunmoor", "alice", s_address('W', 0), fee, seen, *list, params);
            reading.push_back(s_ms_since(t0));
            entries = list->size();
            if (!error.empty()) {
                std::fprintf(stderr, "history error: %s\n", error.c_str());
                return 1;
            }
            ZyrJsonArray out;
            const auto t1 = clock_type::now();
            list->appendTo(out);
            objects.push_back(s_ms_since(t1));
            const auto t2 = clock_type::now();
            list.reset();
            releasing.push_back(s_ms_since(t2));
        }
        {
            ZyrJsonArray out;
            std::unordered_set<std::string> seen;
            const auto t0 = clock_type::now();
            const std::string error = command.getHistory("Dunmoor", "alice", s_address('W', 0), fee, seen, out, params);
            arrayReading.push_back(s_ms_since(t0));
            arrayEntries = out.size();
            if (!error.empty())
                return 1;
        }

        const auto tr = clock_type::now();
        {
            ZyrTxHistoryRequest request;
            const Zyr::ZyrJsonResult raw = request.requestToNode(params);
            if (!raw.tree())
                return 1;
        }
        fetching.push_back(s_ms_since(tr));

        // The same call's HTTP transfer alone: the reply text, not parsed.
        const auto tt = clock_type::now();
        {
            const std::string text = Zyr::vorteline_node::getVortelineNodeInterface(url)->nodeCommand(
                "tx_history -net Dunmoor -addr " + s_address('W', 0), true);
            if (text.size() < reply.size()) {
                std::fprintf(stderr, "short transfer: %zu of %zu bytes\n", text.size(), reply.size());
                return 1;
            }
        }
        transferring.push_back(s_ms_since(tt));

        std::string copy = reply;  // the engine reads its input in place
        const auto t1 = clock_type::now();
        zyr_json_t* tree = zyr_json_parse_string(copy.c_str());
        parsing.push_back(s_ms_since(t1));
        if (!tree)
            return 1;
        zyr_json_object_free(tree);
    }
    // The reader's own share and the ratios are taken within each round, then the median.
    std::vector<double> classifying, readRatio, ownRatio;
    for (size_t i = 0; i < reading.size(); ++i) {
        const double own = std::max(0.0, reading[i] - fetching[i]);
        classifying.push_back(own);
        readRatio.push_back(reading[i] / parsing[i]);
        ownRatio.push_back((parsing[i] + own) / parsing[i]);
    }
    const double read = s_median(reading), parse = s_median(parsing), fetch = s_median(fetching);
    std::printf("history reply: %d transactions, %.1f MB, %d entries; median of %d rounds\n", count, reply.size() / 1e6,
                entries, reps);
    std::printf("%-58s %10.1f ms\n", "fetch from the fake node and classify into flat entries", read);
    std::printf("%-58s %10.1f ms\n", "of which the node request (transfer and parse)", fetch);
    std::printf("%-58s %10.1f ms\n", "  the HTTP transfer alone (reply text, not parsed)", s_median(transferring));
    std::printf("%-58s %10.1f ms\n", "of which reading and classifying once parsed", s_median(classifying));
    std::printf("%-58s %10.1f ms\n", "SDK JSON engine: parse the same reply alone", parse);
    std::printf("%-58s %10.2f x\n", "whole reading / SDK parse", s_median(readRatio));
    std::printf("%-58s %10.2f x\n", "(SDK parse + classifying) / SDK parse", s_median(ownRatio));
    std::printf("%-58s %10.1f ms\n", "then all entries made into objects (HistoryList::appendTo)", s_median(objects));
    std::printf("%-58s %10.1f ms\n", "releasing the list and the reply it keeps", s_median(releasing));
    std::printf("%-58s %10.1f ms\n", "reading straight into objects (getHistory to ZyrJsonArray)",
                s_median(arrayReading));
    return entries == count && arrayEntries == count ? 0 : 1;
}
