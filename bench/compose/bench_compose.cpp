// Cost of composing and signing a transfer as the number of unspent outputs it spends grows
// (1, 100, 1,000): the node (the fake node on loopback) serves the outputs and the fee, the
// transfer asks for the sum of all of them, the reply's JSON is read back and signed with a
// Dilithium key. The peer selects from the same outputs array and builds the same
// transaction in-process, so the difference is what the node round trips and the JSON cost.
// Each figure is the median of the repetitions (--reps N, default 5).
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/common/zyr_chain_net_tx_from_json.h"
#include "chain/wallet/zyr_chain_tx_compose.h"
#include "sdk/core/zyr_log.h"
#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/io/zyr_events.h"
#include "bench/common/compose_bench_util.h"
#include "tests/fakenode/fakenode_std.h"

#include <json-c/json.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using zyr_bench::c_net_id;
using zyr_bench::clock_type;

int main(int argc, char **argv)
{
    int reps = 5;
    for (int i = 1; i + 1 < argc; i++)
        if (!strcmp(argv[i], "--reps"))
            reps = std::max(1, atoi(argv[i + 1]));
    zyr_log_level_set((zyr_log_level)(ZYR_LOG_CRITICAL + 1));
    if (zyr_events_init(1, 0) || zyr_events_start()) {
        fprintf(stderr, "reactor did not start\n");
        return 1;
    }
    ZyrFakeNodeStd node(ZYR_FAKENODE_SCRIPT);
    if (!node.ok()) {
        fprintf(stderr, "fake node did not start (python3 on PATH?)\n");
        return 1;
    }
    zyr_chain_addr_t from = zyr_bench::addr(1), to = zyr_bench::addr(2), fee_addr = zyr_bench::addr(9);
    std::string to_text = zyr_chain_addr_to_str_static_(&to).s;
    node.fixture("net get fee", std::string(R"({"result":[{"fees":{"network":{"balance":"0.001","addr":")") +
                                    zyr_chain_addr_to_str_static_(&fee_addr).s + R"("}}}]})");
    zyr_enc_key_t *key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, "bench", 5, 0);
    // Per output: the growth from the previous size divided by the outputs added.
    printf("%8s %12s %12s %12s %16s %16s\n", "outputs", "compose us", "sign us", "total us", "per added out us",
           "peer per out us");
    double prev_total = 0, prev_peer = 0;
    size_t prev_n = 0;
    for (size_t n : {1, 100, 1000}) {
        std::string outs = zyr_bench::outs_array(n);
        node.fixture("wallet outputs", R"({"result":[[{"outs":)" + outs + "}]]}");
        // Send everything but the fees: every output is spent.
        char value[64];
        snprintf(value, sizeof(value), "%zu.0", n - 1 ? n - 1 : 1);
        std::string send = n == 1 ? "0.5" : value;
        std::vector<double> compose_us, sign_us, peer_us;
        for (int r = -1; r < reps; r++) { // the first round warms the node and the connection path up
            if (r == 0) {
                compose_us.clear();
                sign_us.clear();
                peer_us.clear();
            }
            const zyr_chain_tx_compose_node_t at = {c_net_id, "Dunmoor", "DUN", "127.0.0.1", node.port(), nullptr, nullptr};
            auto t0 = clock_type::now();
            json_object *reply =
                zyr_chain_tx_compose_tx_create(&at, "DUN", send.c_str(), nullptr, "0.01", to_text.c_str(), &from);
            compose_us.push_back(zyr_bench::us_since(t0));
            if (!zyr_chain_tx_compose_reply_ok(reply)) {
                fprintf(stderr, "composition failed: %s\n", json_object_to_json_string(reply));
                return 1;
            }
            t0 = clock_type::now();
            zyr_chain_datum_tx_t *tx = nullptr;
            if (zyr_chain_tx_datum_from_json(reply, nullptr, nullptr, &tx, nullptr, nullptr) ||
                zyr_chain_datum_tx_add_sign_item(&tx, key) != 1) {
                fprintf(stderr, "read back or sign failed\n");
                return 1;
            }
            json_object *signed_json = json_object_new_object();
            zyr_chain_net_tx_to_json(tx, signed_json);
            json_object_to_json_string(signed_json);
            sign_us.push_back(zyr_bench::us_since(t0));
            json_object_put(signed_json);
            zyr_chain_datum_tx_delete(tx);
            json_object_put(reply);

            // Peer: the same selection and build from the same array, no node.
            t0 = clock_type::now();
            json_object *arr = json_tokener_parse(outs.c_str());
            uint256_t total;
            zyr_list_t *used = zyr_chain_tx_compose_select_outs(arr, n, uint256_max, &total, true);
            zyr_chain_datum_tx_t *ptx = zyr_chain_datum_tx_create();
            zyr_chain_datum_tx_add_in_item_list(&ptx, used);
            // Timing only: the transaction's items are not read back.
            (void)zyr_chain_datum_tx_add_out_std_item(&ptx, &to, total, "DUN", 0);
            (void)zyr_chain_datum_tx_add_sign_item(&ptx, key);
            json_object *pj = json_object_new_object();
            zyr_chain_net_tx_to_json(ptx, pj);
            json_object_to_json_string(pj);
            peer_us.push_back(zyr_bench::us_since(t0));
            json_object_put(pj);
            zyr_chain_datum_tx_delete(ptx);
            zyr_list_free_full(used, free);
            json_object_put(arr);
        }
        double c = zyr_bench::median(compose_us), s = zyr_bench::median(sign_us), p = zyr_bench::median(peer_us);
        if (prev_n)
            printf("%8zu %12.0f %12.0f %12.0f %16.2f %16.2f\n", n, c, s, c + s,
                   (c + s - prev_total) / (double)(n - prev_n), (p - prev_peer) / (double)(n - prev_n));
        else
            printf("%8zu %12.0f %12.0f %12.0f %16s %16s\n", n, c, s, c + s, "-", "-");
        prev_total = c + s;
        prev_peer = p;
        prev_n = n;
    }
    zyr_enc_key_delete(key);
    zyr_events_stop_all();
    return 0;
}
