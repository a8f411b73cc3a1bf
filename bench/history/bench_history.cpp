// Cost of reading a wallet's history: the fake node serves a tx_history reply of 100,000
// transactions (a send, a validator fee and a network fee each, a tenth of them with three
// recipients), the history reader fetches it and turns every transaction into a classified
// flat entry. The peer is the SDK JSON engine parsing the same reply text alone. Also timed:
// making every entry a model object afterwards, and the reading straight into objects that the
// commands use. Each figure is the median of the rounds (--reps N, default 5; --count N
// transactions). The node request alone (HTTP transfer from the fake node and the SDK parse)
// is timed apart, so the reader's own share shows, and the transfer alone (the reply text,
// unparsed) apart again, and beside it libcurl fetching the same reply into memory reserved
// from its announced length, the peer of the transfer. Figures: median and the middle half
// of the rounds (25th-75th percentile). --only transfer|curl|reading runs that path alone
// (for a profiler).
#include "app/commands/wallet/zyr_wallet_history_base.h"
#include "app/node/vorteline_node.h"
#include "app/requests/zyr_requests.h"
#include "sdk/core/json/zyr_json.h"
#include "sdk/core/zyr_log.h"
#include "tests/fakenode/fakenode_std.h"

#include <QCoreApplication>

#include <curl/curl.h>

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

double s_quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(q * double(v.size() - 1) + 0.5)];
}

// "median (25th-75th)".
std::string s_spread(const std::vector<double>& v, const char* unit)
{
    char text[96];
    std::snprintf(text, sizeof text, "%8.1f %s (%.1f-%.1f)", s_median(v), unit, s_quantile(v, 0.25),
                  s_quantile(v, 0.75));
    return text;
}

// libcurl into one buffer reserved from the reply's Content-Length, each piece appended.
struct CurlSink {
    std::string body;
    CURL* easy = nullptr;
    bool reserved = false;
};

size_t s_curlWrite(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<CurlSink*>(user);
    if (!sink->reserved) {
        curl_off_t total = -1;
        if (curl_easy_getinfo(sink->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total) == CURLE_OK && total > 0)
            sink->body.reserve(size_t(total));
        sink->reserved = true;
    }
    sink->body.append(data, size * count);
    return size * count;
}

// The node request's body as the node link sends it, posted by libcurl.
bool s_curlFetch(const std::string& url, const std::string& body, size_t expected)
{
    CurlSink sink;
    sink.easy = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(sink.easy, CURLOPT_URL, (url + "/").c_str());
    curl_easy_setopt(sink.easy, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(sink.easy, CURLOPT_POSTFIELDSIZE, long(body.size()));
    curl_easy_setopt(sink.easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(sink.easy, CURLOPT_WRITEFUNCTION, s_curlWrite);
    curl_easy_setopt(sink.easy, CURLOPT_WRITEDATA, &sink);
    const CURLcode rc = curl_easy_perform(sink.easy);
    curl_slist_free_all(headers);
    curl_easy_cleanup(sink.easy);
    if (rc != CURLE_OK || sink.body.size() < expected) {
        std::fprintf(stderr, "libcurl: %s, %zu of %zu bytes\n", curl_easy_strerror(rc), sink.body.size(), expected);
        return false;
    }
    return true;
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
    std::string only;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--reps"))
            reps = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--count"))
            count = std::max(1, std::atoi(argv[i + 1]));
        if (!std::strcmp(argv[i], "--only"))
            only = argv[i + 1];
    }
    QCoreApplication app(argc, argv);
    zyr_log_level_set(ZYR_LOG_ERROR);
    curl_global_init(CURL_GLOBAL_DEFAULT);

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
    const std::string line = "tx_history -net Dunmoor -addr " + s_address('W', 0);
    std::string bodyError;
    const std::string rpcBody =
        Zyr::vorteline_node::buildNodeRPCBody(Zyr::vorteline_node::tokenize_by_space(line), bodyError);

    auto transfer = [&] {
        const std::string text = Zyr::vorteline_node::getVortelineNodeInterface(url)->nodeCommand(line, true);
        if (text.size() < reply.size()) {
            std::fprintf(stderr, "short transfer: %zu of %zu bytes\n", text.size(), reply.size());
            return false;
        }
        return true;
    };
    auto readFlat = [&](int& entries) {
        ZyrGetWalletHistoryCommandBase command("ZyrGetWalletHistoryCommand");
        ZyrGetWalletHistoryCommandBase::HistoryList list;
        std::unordered_set<std::string> seen;
        const std::string error = command.getHistory("Dunmoor", "alice", s_address('W', 0), fee, seen, list, params);
        entries = list.size();
        if (!error.empty())
            std::fprintf(stderr, "history error: %s\n", error.c_str());
        return error.empty();
    };
    if (!only.empty()) {
        int entries = 0;
        for (int r = 0; r < reps; ++r) {
            const auto t0 = clock_type::now();
            const bool ok = only == "curl"       ? s_curlFetch(url, rpcBody, reply.size())
                            : only == "transfer" ? transfer()
                                                 : readFlat(entries);
            std::printf("%s %.1f ms\n", only.c_str(), s_ms_since(t0));
            if (!ok)
                return 1;
        }
        return 0;
    }

    // One round runs every path once, one after the other, so a load spike on the shared
    // machine touches all of them; the transfer and libcurl swap places every round.
    std::vector<double> reading, objects, releasing, arrayReading, fetching, treeParsing, transferring, curling, parsing;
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
            const auto tp = clock_type::now();
            if (!raw.tree())
                return 1;
            treeParsing.push_back(s_ms_since(tp));
        }
        fetching.push_back(s_ms_since(tr));

        // The same call's HTTP transfer alone (the reply text, not parsed), and libcurl's.
        for (int k = 0; k < 2; ++k) {
            const bool ours = (k == 0) == (r % 2 == 0);
            const auto tt = clock_type::now();
            if (!(ours ? transfer() : s_curlFetch(url, rpcBody, reply.size())))
                return 1;
            (ours ? transferring : curling).push_back(s_ms_since(tt));
        }

        std::string copy = reply;  // the engine reads its input in place
        const auto t1 = clock_type::now();
        zyr_json_t* tree = zyr_json_parse_string(copy.c_str());
        parsing.push_back(s_ms_since(t1));
        if (!tree)
            return 1;
        zyr_json_object_free(tree);
    }
    // The reader's own share and the ratios are taken within each round.
    std::vector<double> classifying, readRatio, ownRatio, transferRatio, readCurlRatio;
    for (size_t i = 0; i < reading.size(); ++i) {
        const double own = std::max(0.0, reading[i] - fetching[i]);
        classifying.push_back(own);
        readRatio.push_back(reading[i] / parsing[i]);
        ownRatio.push_back((parsing[i] + own) / parsing[i]);
        transferRatio.push_back(transferring[i] / curling[i]);
        readCurlRatio.push_back(reading[i] / curling[i]);
    }
    std::printf("history reply: %d transactions, %.1f MB, %d entries; %d rounds, median (middle half)\n", count,
                reply.size() / 1e6, entries, reps);
    auto row = [](const char* what, const std::vector<double>& v, const char* unit) {
        std::printf("%-60s %s\n", what, s_spread(v, unit).c_str());
    };
    row("fetch from the fake node and classify into flat entries", reading, "ms");
    row("of which the node request (transfer and parse)", fetching, "ms");
    row("  of which the parse of the received text", treeParsing, "ms");
    row("  the HTTP transfer alone (reply text, not parsed)", transferring, "ms");
    row("  libcurl, same request, into memory reserved from the length", curling, "ms");
    row("of which reading and classifying once parsed", classifying, "ms");
    row("SDK JSON engine: parse the same reply alone", parsing, "ms");
    row("HTTP transfer / libcurl", transferRatio, "x ");
    row("whole reading / libcurl", readCurlRatio, "x ");
    row("whole reading / SDK parse", readRatio, "x ");
    row("(SDK parse + classifying) / SDK parse", ownRatio, "x ");
    row("then all entries made into objects (HistoryList::appendTo)", objects, "ms");
    row("releasing the list and the reply it keeps", releasing, "ms");
    row("reading straight into objects (getHistory to ZyrJsonArray)", arrayReading, "ms");
    curl_global_cleanup();
    return entries == count && arrayEntries == count ? 0 : 1;
}
