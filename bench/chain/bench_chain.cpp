// Cost per item of a transaction as it grows: build (append items one by one), sign with
// a Dilithium key, serialise (wrap in a datum) and write the JSON form (object and text),
// for 1, 100 and 10,000 items. The peer is a literal append that reallocates to the exact
// size and walks the whole item area for a signature on every item; it shows what the
// per-item cost of building would be without geometric growth and the signed-state note.
// Each figure is the median of the repetitions (--reps N, default 5).
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYR_BENCH=ON -DZYR_TESTS=OFF -DZYR_APP=OFF
//   cmake --build build-bench --target bench_chain && build-bench/bench/chain/bench_chain
#include "chain/common/zyr_chain_datum.h"
#include "chain/common/zyr_chain_datum_tx.h"
#include "chain/common/zyr_chain_net_tx.h"

#include <json-c/json.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

double s_us_since(clock_type::time_point t0)
{
    return std::chrono::duration<double, std::micro>(clock_type::now() - t0).count();
}

// Items of four kinds in turn, as a transfer with data would hold them.
struct item_set {
    std::vector<std::vector<uint8_t>> items;
    explicit item_set(size_t n)
    {
        zyr_chain_addr_t addr;
        zyr_hash_fast_t h;
        for (int i = 0; i < 32; i++)
            h.raw[i] = (uint8_t)i;
        zyr_chain_addr_fill(&addr, ZYR_SIGN_TYPE_DILITHIUM, &h, 0x0404202200000000ull);
        for (size_t i = 0; i < n; i++) {
            void *item = nullptr;
            switch (i % 4) {
            case 0: item = zyr_chain_datum_tx_item_in_create(&h, (uint32_t)i); break;
            case 1: item = zyr_chain_datum_tx_item_out_create(&addr, uint256_t{0, 1000 + i}); break;
            case 2: item = zyr_chain_datum_tx_item_out_std_create(&addr, uint256_t{0, 7 + i}, "VTL", 0); break;
            default: item = zyr_chain_datum_tx_item_tsd_create("memo text", 0x0100, 9); break;
            }
            const auto *p = (const uint8_t *)item;
            items.emplace_back(p, p + zyr_chain_datum_item_tx_get_size(item, 0));
            free(item);
        }
    }
};

// The peer: exact-size reallocation and a full walk for a signature on every append.
zyr_chain_datum_tx_t *s_literal_append(zyr_chain_datum_tx_t *tx, const std::vector<uint8_t> &item)
{
    size_t area = tx->header.tx_items_size;
    bool has_sign = false;
    for (size_t off = 0; off < area;) {
        size_t sz = zyr_chain_datum_item_tx_get_size(tx->tx_items + off, area - off);
        if (!sz)
            break;
        has_sign = has_sign || tx->tx_items[off] == ZYR_CHAIN_TX_ITEM_TYPE_SIG;
        off += sz;
    }
    if (has_sign && item[0] != ZYR_CHAIN_TX_ITEM_TYPE_SIG)
        return tx;
    auto *bigger = (zyr_chain_datum_tx_t *)realloc(tx, sizeof(*tx) + area + item.size());
    if (!bigger)
        return tx;
    memcpy(bigger->tx_items + area, item.data(), item.size());
    bigger->header.tx_items_size = (uint32_t)(area + item.size());
    return bigger;
}

struct figures {
    double build, sign, serialise, json, literal;
};

figures s_run(const item_set &set, zyr_enc_key_t *key)
{
    figures f{};
    auto t0 = clock_type::now();
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    for (const auto &item : set.items)
        (void)zyr_chain_datum_tx_add_item(&tx, item.data());  // timing only
    f.build = s_us_since(t0);

    t0 = clock_type::now();
    if (zyr_chain_datum_tx_add_sign_item(&tx, key) != 1)
        fprintf(stderr, "signing failed\n");
    f.sign = s_us_since(t0);

    t0 = clock_type::now();
    zyr_chain_datum_t *datum = zyr_chain_datum_create(ZYR_CHAIN_DATUM_TX, tx, zyr_chain_datum_tx_get_size(tx));
    f.serialise = s_us_since(t0);

    t0 = clock_type::now();
    json_object *json = json_object_new_object();
    zyr_chain_net_tx_to_json(tx, json);
    size_t text_len = strlen(json_object_to_json_string_ext(json, JSON_C_TO_STRING_PLAIN));
    json_object_put(json);
    f.json = s_us_since(t0);
    if (!text_len)
        fprintf(stderr, "empty JSON\n");

    free(datum);
    zyr_chain_datum_tx_delete(tx);

    t0 = clock_type::now();
    zyr_chain_datum_tx_t *peer = zyr_chain_datum_tx_create();
    for (const auto &item : set.items)
        peer = s_literal_append(peer, item);
    f.literal = s_us_since(t0);
    free(peer);
    return f;
}

double s_median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    int reps = 5;
    for (int i = 1; i + 1 < argc; i++)
        if (!strcmp(argv[i], "--reps"))
            reps = std::max(1, atoi(argv[i + 1]));
    uint8_t seed[32] = {7};
    zyr_enc_key_t *key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, nullptr, 0, seed, sizeof(seed), 0);
    if (!key) {
        fprintf(stderr, "no Dilithium key\n");
        return 1;
    }
    printf("%8s | %12s %10s %12s %12s %12s | %14s | %14s\n", "items", "build", "sign", "serialise", "json",
           "total", "total/item", "peer build");
    printf("%8s | %12s %10s %12s %12s %12s | %14s | %14s\n", "", "us/item", "us", "us/item", "us/item", "us",
           "us/item", "us/item");
    for (size_t n : {size_t(1), size_t(100), size_t(10000)}) {
        item_set set(n);
        std::vector<double> build, sign, ser, json, literal, total;
        for (int r = 0; r < reps; r++) {
            figures f = s_run(set, key);
            build.push_back(f.build / n);
            sign.push_back(f.sign);
            ser.push_back(f.serialise / n);
            json.push_back(f.json / n);
            literal.push_back(f.literal / n);
            total.push_back(f.build + f.sign + f.serialise + f.json);
        }
        double t = s_median(total);
        printf("%8zu | %12.3f %10.1f %12.4f %12.3f %12.1f | %14.3f | %14.3f\n", n, s_median(build), s_median(sign),
               s_median(ser), s_median(json), t, t / n, s_median(literal));
    }
    zyr_enc_key_delete(key);
    return 0;
}
