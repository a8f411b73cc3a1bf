// The four market-history views over one store of 100,000 trades, each beside its peer: the
// JSON text of the same reply built from ready records (the view's own objects, read back into
// key and text pairs beforehand). Prints ms per call, the middle half in brackets, and the
// ratio to the peer. --trades N sets the store's size.
#include "chain/node/dex/zyr_dex_history.h"

#include "sdk/core/zyr_log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint64_t c_net_id = 0xB00C;
// Amounts and rates here are fixed point with 18 decimals: c_coin is 1.0, so c_coin / 10 is a
// tenth.
constexpr uint128_t c_coin = (uint128_t)1000000000000000000ULL;
constexpr uint64_t c_start = 1700000000;

struct timing {
    double median = 0, p25 = 0, p75 = 0;
};

timing s_time(int a_rounds, const std::function<void()> &a_call)
{
    std::vector<double> ms;
    for (int i = 0; i < a_rounds; i++) {
        auto t0 = std::chrono::steady_clock::now();
        a_call();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    // Nearest rank in the sorted samples: with 50 rounds, 0.25, 0.5 and 0.75 pick indexes 12, 25
    // and 37. At least one round is needed, as size() - 1 wraps on an empty vector.
    auto at = [&](double q) { return ms[(size_t)(q * (double)(ms.size() - 1) + 0.5)]; };
    return {at(0.5), at(0.25), at(0.75)};
}

using record = std::vector<std::pair<std::string, std::string>>;

// The objects of an array as ready records (every value as its text).
std::vector<record> s_records(json_object *a_arr)
{
    std::vector<record> out;
    for (size_t i = 0; i < json_object_array_length(a_arr); i++) {
        record r;
        // The text from json_object_get_string belongs to the JSON value, so each record takes a
        // copy and can outlive the array.
        json_object_object_foreach(json_object_array_get_idx(a_arr, i), k, v) r.emplace_back(k, json_object_get_string(v));
        out.push_back(std::move(r));
    }
    return out;
}

size_t s_peer_text(const std::vector<record> &a_records)
{
    json_object *a = json_object_new_array();
    for (const record &r : a_records) {
        json_object *o = json_object_new_object();
        for (const auto &kv : r)
            json_object_object_add(o, kv.first.c_str(), json_object_new_string(kv.second.c_str()));
        json_object_array_add(a, o);
    }
    // The text is owned by the array, so it must be measured before the array is released; that
    // release also frees the objects added to it.
    size_t n = strlen(json_object_to_json_string(a));
    json_object_put(a);
    return n;
}

// Refills the store under the exclusive lock: the first 1,000 entries open the orders, and the
// trades after them go round those orders in turn, in time order. Trade entry i belongs to order i
// % 1000.
void s_fill(size_t a_trades, zyr_dex_pair_key_t *a_pair)
{
    (void)zyr_dex::s_dex_pair_normalize("ZORB", c_net_id, "KELP", c_net_id, a_pair, nullptr);
    zyr_chain_addr_t seller = {}, buyer = {};
    seller.net_id = buyer.net_id = c_net_id;
    buyer.hash.raw[0] = 0xB0;
    const size_t orders = 1000;
    // Seconds between trades, at least 1: 8,640,000 / 100,000 gives 86, which puts the last trade
    // about 99.5 days after the start.
    const uint64_t step = 100 * 86400 / a_trades ? 100 * 86400 / a_trades : 1;
    std::unique_lock lock(zyr_dex::s_dex_cache_rwlock);
    zyr_dex::s_dex_history_clear();
    for (size_t i = 0; i < orders + a_trades; i++) {
        size_t o = i % orders;
        zyr_dex::zyr_dex_hist_append_t e = {};
        e.pair = *a_pair;
        // The order number is written low byte first, so order 258 gives bytes 2 and 1. The root
        // built in main relies on this layout.
        e.root.raw[0] = (uint8_t)o;
        e.root.raw[1] = (uint8_t)(o >> 8);
        e.root.raw[31] = 1; // never the blank hash
        e.tx_hash = e.root;
        // The entry number tells apart the trades of one order; an opening entry gets its root
        // back as its hash just below.
        e.tx_hash.raw[2] = (uint8_t)i;
        e.tx_hash.raw[3] = (uint8_t)(i >> 8);
        e.tx_hash.raw[4] = (uint8_t)(i >> 16);
        if (i < orders)
            e.tx_hash = e.root;
        e.ts = c_start + (i < orders ? 0 : (i - orders) * step);
        e.kind = i < orders ? zyr_dex::ZYR_DEX_HIST_NEW : (i % 3 ? zyr_dex::ZYR_DEX_HIST_MARKET : zyr_dex::ZYR_DEX_HIST_TARGETED);
        // Each trade takes 0.1 of an order's 1,000 coins, one part in 10,000, and filled_pct rises
        // by 1 with each pass over the orders to match.
        e.value = {0, i < orders ? 1000 * c_coin : c_coin / 10};
        // Rates climb by 0.001 per order, from 1.000 for order 0 to 1.999 for order 999.
        e.rate = {0, c_coin + (uint128_t)o * (c_coin / 1000)};
        e.filled_pct = (uint16_t)(i < orders ? 0 : (i / orders) % 10000);
        e.side = (uint8_t)(o % 2);
        // Only the low byte is used, so orders 0, 256, 512 and 768 share a seller.
        seller.hash.raw[0] = (uint8_t)o;
        e.seller = &seller;
        e.buyer = i < orders ? nullptr : &buyer;
        if (zyr_dex::s_dex_history_append(&e) < 0)
            abort();
    }
}

} // namespace

int main(int argc, char **argv)
{
    size_t trades = 100000;
    for (int i = 1; i + 1 < argc; i++)
        if (!strcmp(argv[i], "--trades"))
            trades = (size_t)strtoull(argv[i + 1], nullptr, 10);
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    zyr_dex_pair_key_t pair;
    s_fill(trades, &pair);
    // One day past the 100 days of trades, so the last of them falls inside the range.
    const uint64_t end = c_start + 101 * 86400;
    // The root of order 7, in the byte layout s_fill uses.
    zyr_hash_fast_t root = {};
    root.raw[0] = 7;
    root.raw[31] = 1;

    struct view {
        const char *name;
        std::function<int(json_object *)> call;
    };
    using namespace zyr_dex;
    const view views[] = {
        {"events, first 100",
         [&](json_object *a) { return s_history_get_raw_events(&pair, 0, end, 0, 100, 0, nullptr, nullptr, nullptr, a); }},
        {"events, one order",
         [&](json_object *a) { return s_history_get_raw_events(&pair, 0, end, 0, 0, 0, nullptr, nullptr, &root, a); }},
        {"summary, all orders",
         [&](json_object *a) { return s_history_get_summary(&pair, 0, 0, 0, nullptr, nullptr, a); }},
        {"ohlc, 1 day",
         [&](json_object *a) {
             return s_history_build_ohlcv_series(&pair, 0, end, 86400, true, true, nullptr, nullptr, nullptr, 0, a);
         }},
        {"ohlc, 1 hour",
         [&](json_object *a) {
             return s_history_build_ohlcv_series(&pair, 0, end, 3600, true, true, nullptr, nullptr, nullptr, 0, a);
         }},
        {"totals",
         [&](json_object *a) {
             // This view fills three numbers instead of an array, so they are wrapped in one
             // object to fit the shared loop. The returned n is the trade count, not the object
             // count.
             uint256_t b, q, l;
             int n = s_history_get_totals(&pair, 0, end, nullptr, nullptr, nullptr, 0, &b, &q, &l);
             json_object *o = json_object_new_object();
             json_object_object_add(o, "trades", json_object_new_int(n));
             json_object_object_add(o, "sum_base", json_object_new_string(s_coins(b)));
             json_object_object_add(o, "sum_quote", json_object_new_string(s_coins(q)));
             json_object_object_add(o, "spot", json_object_new_string(s_coins(l)));
             json_object_array_add(a, o);
             return n;
         }},
    };
    printf("%zu trades of 1000 orders over 100 days\n", trades);
    for (const view &v : views) {
        // An untimed first call supplies the peer's records, so both sides produce the same keys
        // and values.
        json_object *sample = json_object_new_array();
        int n = v.call(sample);
        std::vector<record> ready = s_records(sample);
        json_object_put(sample);
        const int rounds = 50;
        // Building, writing as text and freeing are all timed, as they are in s_peer_text.
        timing t = s_time(rounds, [&] {
            json_object *a = json_object_new_array();
            (void)v.call(a);
            (void)strlen(json_object_to_json_string(a));
            json_object_put(a);
        });
        timing p = s_time(rounds, [&] { (void)s_peer_text(ready); });
        // The count comes from the records read back, since n may count trades; a negative n
        // prints as 0 objects.
        printf("  %-20s %6d objects %9.3f ms [%.3f-%.3f], peer %8.3f ms, %7.1f x peer\n", v.name, n < 0 ? 0 : (int)ready.size(),
               t.median, t.p25, t.p75, p.median, p.median > 0 ? t.median / p.median : 0.0);
    }
    // The lock in s_fill ended with that function, so clearing the store takes it again.
    std::unique_lock lock(zyr_dex::s_dex_cache_rwlock);
    zyr_dex::s_dex_history_clear();
    return 0;
}
