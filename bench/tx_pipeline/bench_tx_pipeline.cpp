// Cost of the transaction pipeline as the number of unspent outputs a transfer spends grows
// (1, 100, 500). Per size and repetition:
//   total    the ZyrTxCreate command from its parameters to the node's "mempool_add" answer
//            (composition against the fake node, one TSD item, signing, submission);
//   compose  the composition call alone (its node round trips included);
//   own      the pipeline's own steps on the composed transaction: the TSD item and the
//            signature, each a JSON -> datum -> JSON round trip, the wallet file opened once.
// Each figure is the median of the repetitions (--reps N, default 5).
#include "app/commands/transactions/zyr_abstract_transaction_command.h"
#include "app/commands/transactions/zyr_compose_frame.h"
#include "app/commands/transactions/zyr_transaction_commands.h"
#include "app/json/json_document.h"
#include "app/json/wallet_interface.h"
#include "bench/common/compose_bench_util.h"
#include "chain/wallet/zyr_chain_tx_compose.h"
#include "sdk/core/zyr_log.h"
#include "sdk/io/zyr_events.h"
#include "tests/fakenode/fakenode_std.h"

#include <QCoreApplication>

#include <json-c/json.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using zyr_bench::clock_type;

namespace {

// Times a transfer as a whole and in two parts, with a local fake node giving the answers. main
// starts the event reactor and the node, creates a wallet in a temporary folder, and then loops
// over the output counts, replacing the node's "wallet outputs" answer for each. Every round runs
// the full command, calls the composition directly, and finally adds the TSD item and signs a
// separately prepared transaction. The three parts work from the same amount, addresses and fee,
// so their times can be set side by side.
std::string s_addr(uint8_t seed)
{
    const zyr_chain_addr_t a = zyr_bench::addr(seed);
    return zyr_chain_addr_to_str_static_(&a).s;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int reps = 5;
    for (int i = 1; i + 1 < argc; i++)
        if (!strcmp(argv[i], "--reps"))
            reps = std::max(1, atoi(argv[i + 1]));
    zyr_log_level_set((zyr_log_level)(ZYR_LOG_CRITICAL + 1));
    // Both calls return nonzero on failure, and the second runs only if the first succeeded.
    if (zyr_events_init(1, 0) || zyr_events_start()) {
        fprintf(stderr, "reactor did not start\n");
        return 1;
    }
    ZyrFakeNodeStd node(ZYR_FAKENODE_SCRIPT);
    if (!node.ok()) {
        fprintf(stderr, "fake node did not start (python3 on PATH?)\n");
        return 1;
    }
    node.mempoolMode(true, "BENCH");
    char tmpl[] = "/tmp/zyr-bench-tx-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    if (!ZyrWalletInterface::createWallet("bench", dir, "sig_dil", "0x" + std::string(64, 'b'), "").first) {
        fprintf(stderr, "wallet not created\n");
        return 1;
    }
    unsigned int status = 0;
    const std::string from = ZyrWalletInterface::getWalletAddress("bench", dir, "Dunmoor", status);
    const std::string to = s_addr(2);
    // The direct composition call needs the sender in parsed form, while the command takes it as
    // text, so both are kept.
    const ZyrParsedAddress fromAddr(from);
    node.fixture("net get fee",
                 R"({"result":[{"fees":{"network":{"balance":"0.001","addr":")" + s_addr(9) + R"("}}}]})");
    CommandExecution::OperationContext context;
    // The port is known only once the fake node is running, so the address is put together here.
    // The context is handed to each new command.
    context.nodeUrl = "127.0.0.1:" + std::to_string(node.port());
    context.walletPath = dir;
    const ZyrJsonArray tsd = ZyrJsonDocument::fromJson(R"([{"data":"bench","type_tsd":1}])").array();

    printf("%8s %10s %10s %10s %14s %18s\n", "outputs", "total us", "compose us", "own us", "own per out us",
           "own per added out");
    // Figures of the previous size, from which the cost per added output is worked out. prevN at 0
    // means there is none yet.
    double prevOwn = 0;
    size_t prevN = 0;
    for (size_t n : {1, 100, 500}) {
        node.fixture("wallet outputs", R"({"result":[[{"outs":)" + zyr_bench::outs_array(n) + "}]]}");
        char value[64];
        // The amount grows with the outputs so that a transfer has to draw on more of them: 100
        // outputs ask for 99.0 and 500 for 499.0. With one output n - 1 would be 0, so the next
        // line sends 0.5 instead.
        snprintf(value, sizeof(value), "%zu.0", n - 1 ? n - 1 : 1);
        const std::string send = n == 1 ? "0.5" : value;
        ZyrJsonObject params = ZyrJsonDocument::fromJson(R"({"network":"Dunmoor","wallet":"bench","token":"ZORB",)"
                                                         R"("fee":"0.01","fee_net_addr":"-"})")
                                   .object();
        params.insert("wallet_address", from);
        params.insert("addr_to", to);
        params.insert("amount", send);
        params.insert("tsdArray", tsd);
        std::vector<double> total, compose, own;
        for (int r = -1; r < reps; r++) {  // the first round warms the node and the paths up
            // Drops the figures of round -1. With five repetitions six rounds run, and each vector
            // ends with five entries.
            if (r == 0) {
                total.clear();
                compose.clear();
                own.clear();
            }
            // Created and given its context before the clock starts. The same object prepares the
            // unsigned transaction further down.
            ZyrTxCreate command("ZyrTxCreate");
            command.setOperationContext(context);
            auto t0 = clock_type::now();
            const ZyrJsonObject answer = command.executeCommand(params).toObject();
            total.push_back(zyr_bench::us_since(t0));
            // A refused transfer ends early and would pass for a fast one, so the program stops
            // instead of recording it.
            if (!answer.value("result").toObject().value("success").toBool()) {
                fprintf(stderr, "transfer failed: %s\n", ZyrJsonDocument(answer).toJson().c_str());
                return 1;
            }

            const zyr_chain_tx_compose_node_t at = {zyr_bench::c_net_id, "Dunmoor",   "ZORB",
                                                    "127.0.0.1",         node.port(), nullptr, nullptr};
            t0 = clock_type::now();
            json_object* reply =
                zyr_chain_tx_compose_tx_create(&at, "ZORB", send.c_str(), nullptr, "0.01", to.c_str(), fromAddr.get());
            // Read before the reply is checked, so the check stays outside the figure.
            compose.push_back(zyr_bench::us_since(t0));
            if (!zyr_chain_tx_compose_reply_ok(reply)) {
                fprintf(stderr, "composition failed: %s\n", json_object_to_json_string(reply));
                return 1;
            }
            // Drops the reference to the reply, which json-c frees when the count reaches zero;
            // otherwise every round would leave a whole transaction in memory.
            json_object_put(reply);

            // Prepared outside the clocks, because it composes the transaction again and only the
            // steps after it belong to the third figure. The inner scope keeps its error string
            // apart from the one declared below.
            std::string unsignedTx;
            {
                std::string error;
                unsignedTx = command.preparationJson(params, error);
            }
            t0 = clock_type::now();
            std::string error;
            // The TSD item goes in before signing, so the signature is made over the transaction
            // that contains it.
            const std::string withTsd = ZyrAbstractTransactionCommand::addTsdSection(unsignedTx, tsd, error);
            const std::string signedTx = ZyrAbstractTransactionCommand::signTx(withTsd, "bench", dir, "", error);
            own.push_back(zyr_bench::us_since(t0));
            // An empty text is the sign of failure; error only supplies the message.
            if (signedTx.empty()) {
                fprintf(stderr, "own steps failed: %s\n", error.c_str());
                return 1;
            }
        }
        const double t = zyr_bench::median(total), c = zyr_bench::median(compose), o = zyr_bench::median(own);
        // The last column divides the growth in own time by the growth in outputs, which takes the
        // fixed cost out. If 1 output takes 2000 us and 100 take 5000 us, it shows 3000 / 99 =
        // 30.30, while the column before it shows 50.0. The first size has nothing to compare with
        // and prints "-".
        if (prevN)
            printf("%8zu %10.0f %10.0f %10.0f %14.1f %18.2f\n", n, t, c, o, o / double(n),
                   (o - prevOwn) / double(n - prevN));
        else
            printf("%8zu %10.0f %10.0f %10.0f %14.1f %18s\n", n, t, c, o, o / double(n), "-");
        prevOwn = o;
        prevN = n;
    }
    std::filesystem::remove_all(dir);
    zyr_events_stop_all();
    return 0;
}
