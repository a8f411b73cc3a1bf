// "srv_dex history" over 100,000 trades of one pair: every view read from the history store,
// and "ohlc" and "volume" rebuilt from a ledger holding the same trades with the store off.
// Each call is timed with its reply turned into JSON text, beside its peer: the JSON text of
// the same reply built from ready records (the reply read once into plain records beforehand).
// Each figure is the median of its calls, in brackets the middle half. The wallet asks for
// candles every 30 s. --count N sets the number of trades.
#include "chain/node/cli/dex/zyr_dex_cli_frame.h"
#include "chain/node/dex/zyr_dex_history.h"

#include "bench/common/cpu_time_bench_util.h"

#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "sdk/core/zyr_log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint64_t c_net_id = 0xB0C1;
constexpr uint64_t c_coin = 1000000000000000000ULL;
// With 100,000 trades the last falls 5,999,940 s after the first, a span of about 69 days for the
// hourly and daily buckets to divide.
constexpr uint64_t c_t0 = 1700000000; // trades one a minute from here

// Runs a_call a_rounds times and times each run whole, so anything the callable does, including
// freeing its result, counts towards the figure.
template <class F> zyr_bench::Spread s_time(int a_rounds, F a_call)
{
    std::vector<double> ms;
    for (int i = 0; i < a_rounds; i++) {
        auto t0 = std::chrono::steady_clock::now();
        a_call();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return zyr_bench::spread_ms(ms);
}

// One call as the command server makes it, the reply written out as text; its reply object.
json_object *s_call(std::vector<std::string> a_words, size_t *a_bytes)
{
    // The words came in by value, so these pointers lead into this call's own strings, which live
    // until the command has returned.
    std::vector<char *> argv;
    for (std::string &s : a_words)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    void *slot = nullptr;
    zyr_dex::s_cli_srv_dex((int)a_words.size(), argv.data(), &slot, 2);
    *a_bytes = slot ? strlen(json_object_to_json_string((json_object *)slot)) : 0;
    // The caller owns the reply and must put it. It may be null, in which case the byte count is
    // 0.
    return (json_object *)slot;
}

// A reply read into plain records: what a reply built from ready records starts from.
struct ready {
    // The type tells which of the other fields holds the value. key is filled for members of an
    // object and stays empty for array elements and for the root.
    json_type type = json_type_null;
    std::string key, text;
    int64_t number = 0;
    bool flag = false;
    std::vector<ready> kids;
};
// Copies a reply into records, depth first, keeping members and elements in their order. A null
// reply has the type json_type_null in json-c, so it becomes an empty record rather than an error.
ready s_ready(const char *a_key, json_object *o)
{
    ready r;
    r.key = a_key ? a_key : "";
    r.type = json_object_get_type(o);
    switch (r.type) {
    case json_type_object: {
        // The macro declares variables of its own, hence the braces around this case.
        json_object_object_foreach(o, k, v) r.kids.push_back(s_ready(k, v));
        break;
    }
    case json_type_array:
        for (size_t i = 0; i < json_object_array_length(o); i++)
            r.kids.push_back(s_ready(nullptr, json_object_array_get_idx(o, i)));
        break;
    case json_type_string: r.text = json_object_get_string(o); break;
    case json_type_int: r.number = json_object_get_int64(o); break;
    case json_type_boolean: r.flag = json_object_get_boolean(o); break;
    // Other types, such as doubles, keep their type but no value, and s_build turns them into
    // null.
    default: break;
    }
    return r;
}
// The reverse of s_ready: makes a fresh tree from the records, which stay unchanged and can serve
// every round. The caller owns the result, and one put on the root frees it all, as each child is
// handed to its parent.
json_object *s_build(const ready &r)
{
    switch (r.type) {
    case json_type_object: {
        json_object *o = json_object_new_object();
        for (const ready &k : r.kids)
            json_object_object_add(o, k.key.c_str(), s_build(k));
        return o;
    }
    case json_type_array: {
        // The array is made at its final size, so the peer spends no time growing it.
        json_object *a = json_object_new_array_ext((int)r.kids.size());
        for (const ready &k : r.kids)
            json_object_array_add(a, s_build(k));
        return a;
    }
    case json_type_string: return json_object_new_string(r.text.c_str());
    case json_type_int: return json_object_new_int64(r.number);
    case json_type_boolean: return json_object_new_boolean(r.flag);
    default: return nullptr;
    }
}

// Puts each trade both in the ledger, as two transactions, and in the history store, as two events
// with the same hashes, times, rate and amounts. This lets main ask either source about the same
// trades. The function is meant to run once per process, since it does not remove an earlier net.
zyr_chain_net_t *s_setup(size_t a_trades)
{
    static zyr_chain_net_t net = {};
    net.id = c_net_id;
    net.name = "benchnet";
    net.native_ticker = "TKN";
    net.state = NET_STATE_ONLINE;
    (void)zyr_chain_net_register(&net);
    net.ledger = zyr_ledger_create(&net, 0x0101);
    zyr_ledger_t *l = net.ledger;
    const zyr_dex_pair_key_t key = zyr_dex::s_dex_pair_key_make("KELP", c_net_id, "ZORB", c_net_id);
    zyr_chain_addr_t seller = {}, buyer = {};
    seller.net_id = buyer.net_id = c_net_id;
    buyer.hash.raw[0] = 0xB0;
    static const zyr_hash_fast_t blank = {};
    // Held until the function returns, so it covers every append to the store, and let go before
    // main issues its first command.
    std::unique_lock lock(zyr_dex::s_dex_cache_rwlock);
    // Each trade closes an ask of one coin: the order, then the trade that pays its seller.
    for (size_t i = 0; i < a_trades; i++) {
        // Orders and trades interleave in rising time: the first order is at c_t0 - 30 and its
        // trade at c_t0, the next order at c_t0 + 30 and its trade at c_t0 + 60.
        const uint64_t ts = c_t0 + 60 * i;
        // Rates climb from 1.000 to 1.999 in steps of a thousandth, then start again, so the price
        // moves within a bucket of an hour or a day.
        const uint256_t rate = {0, (uint128_t)c_coin + (uint128_t)(i % 1000) * (c_coin / 1000)};
        // Two bytes give 65,536 sellers; trade 65,536 reuses the first one, and its transactions
        // differ by their times.
        seller.hash.raw[0] = (uint8_t)i;
        seller.hash.raw[1] = (uint8_t)(i >> 8);
        zyr_chain_datum_tx_t *order = zyr_chain_datum_tx_create();
        order->header.ts_created = ts - 30;
        zyr_chain_tx_out_cond_t *o = zyr_chain_datum_tx_item_out_cond_create_srv_dex(
            ZYR_DEX_SRV_UID, c_net_id, {0, (uint128_t)c_coin}, c_net_id, "ZORB", rate, &seller, &blank, 0,
            ZYR_DEX_ORDER_VERSION, 0, ZYR_DEX_TX_TYPE_NEW_ORDER, nullptr, 0);
        (void)zyr_chain_datum_tx_add_item(&order, o);
        free(o);
        zyr_hash_fast_t order_hash;
        // Taken after the output is in place, because the trade's input and the store's events all
        // refer to the order by this hash.
        zyr_chain_datum_tx_get_hash(order, &order_hash);
        zyr_chain_datum_tx_t *trade = zyr_chain_datum_tx_create();
        trade->header.ts_created = ts;
        (void)zyr_chain_datum_tx_add_in_cond_item(&trade, &order_hash, 0, 0);
        (void)zyr_chain_datum_tx_add_out_std_item(&trade, &buyer, {0, (uint128_t)c_coin}, "KELP", 0);
        // The seller is paid the one coin sold times the rate: at i = 500 the rate is 1.5, so 1.5
        // ZORB.
        uint256_t pay = uint256_0;
        _MULT_256_COIN(uint256_t{0, (uint128_t)c_coin}, rate, &pay);
        (void)zyr_chain_datum_tx_add_out_std_item(&trade, &seller, pay, "ZORB", 0);
        zyr_hash_fast_t trade_hash;
        zyr_chain_datum_tx_get_hash(trade, &trade_hash);
        // The order goes in ahead of the trade that spends its output. Both are filed under KELP,
        // the token sold.
        for (auto [tx, ticker] : {std::pair{order, "KELP"}, std::pair{trade, "KELP"}}) {
            zyr_ledger_tx_item_t *item = zyr_ledger_pvt_tx_item_new(l, tx, nullptr, ticker);
            if (!item || zyr_ledger_pvt_tx_item_insert(l, item))
                abort();
        }
        zyr_chain_datum_tx_delete(order);
        zyr_chain_datum_tx_delete(trade);
        // The same two events in the store.
        zyr_dex::zyr_dex_hist_append_t ev = {};
        ev.pair = key;
        ev.root = order_hash;
        ev.rate = rate;
        ev.original_value = {0, (uint128_t)c_coin};
        ev.value = ev.original_value;
        ev.seller = &seller;
        ev.tx_hash = order_hash;
        ev.ts = ts - 30;
        ev.kind = zyr_dex::ZYR_DEX_HIST_NEW;
        if (zyr_dex::s_dex_history_append(&ev))
            abort();
        ev.tx_hash = trade_hash;
        // Links the trade to the event before it in the order's chain, which is the order itself,
        // as one trade closes it.
        ev.prev_tail = order_hash;
        ev.ts = ts;
        // Every fourth trade, starting with the first, is marked targeted and the rest market:
        // 25,000 and 75,000 of 100,000.
        ev.kind = i % 4 ? zyr_dex::ZYR_DEX_HIST_MARKET : zyr_dex::ZYR_DEX_HIST_TARGETED;
        ev.filled_pct = 10000;
        ev.buyer = &buyer;
        if (zyr_dex::s_dex_history_append(&ev))
            abort();
    }
    return &net;
}

} // namespace

int main(int argc, char **argv)
{
    size_t trades = 100000;
    for (int i = 1; i + 1 < argc; i++)
        if (!strcmp(argv[i], "--count"))
            trades = (size_t)strtoull(argv[i + 1], nullptr, 10);
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    (void)zyr_ledger_init();
    s_setup(trades);
    // Stays on for both passes below; what changes between them is the history store's flag.
    zyr_dex::s_dex_cache_enabled = true;
    const std::vector<std::string> head = {"srv_dex", "history", "-net", "benchnet", "-pair", "KELP/ZORB"};
    // ledger_too marks the views that are also asked with the store off. Four of the seven are, so
    // a run prints eleven lines of figures. With 100,000 trades the first view starts at offset
    // 99,000.
    struct view {
        const char *name;
        std::vector<std::string> more;
        bool ledger_too;
    } views[] = {
        {"events (last 1000 trades)", {"-type", "trade", "-offset", std::to_string(trades - 1000)}, false},
        {"events (all)", {}, false},
        {"summary (first 1000)", {"-view", "summary", "-limit", "1000"}, false},
        {"ohlc 1 h", {"-view", "ohlc", "-type", "trade", "-bucket", "3600"}, true},
        {"ohlc 1 d, fill", {"-view", "ohlc", "-type", "trade", "-bucket", "86400", "-fill"}, true},
        {"volume 1 d", {"-view", "volume", "-bucket", "86400"}, true},
        {"volume totals only", {"-view", "volume"}, true},
    };
    printf("%zu trades of one pair (store: %zu events; ledger: %zu transactions)\n", trades, 2 * trades, 2 * trades);
    for (bool store : {true, false})
        for (const view &v : views) {
            if (!store && !v.ledger_too)
                continue;
            // Set before the sample call, so the sample, its size and the timed calls all come
            // from the same source.
            zyr_dex::s_dex_history_enabled = store;
            std::vector<std::string> w = head;
            w.insert(w.end(), v.more.begin(), v.more.end());
            size_t bytes = 0;
            // An untimed call that serves two ends: its size helps choose the number of rounds,
            // and its content becomes the records the peer builds from.
            json_object *sample = s_call(w, &bytes);
            const ready rec = s_ready(nullptr, sample);
            json_object_put(sample);
            // Replies of megabytes take seconds: fewer rounds.
            const int rounds = !store || bytes > (1u << 20) ? 5 : 20;
            const zyr_bench::Spread t = s_time(rounds, [&] {
                size_t b = 0;
                json_object_put(s_call(w, &b));
            });
            // The peer builds, writes out and frees the same reply, as the timed command does, so
            // the ratio shows the cost of finding and computing the data. It runs twice as many
            // rounds, 10 or 40.
            const zyr_bench::Spread p = s_time(rounds * 2, [&] {
                json_object *o = s_build(rec);
                // The volatile store keeps the length, and with it the writing of the text, from
                // being optimised away.
                volatile size_t n = strlen(json_object_to_json_string(o));
                (void)n;
                json_object_put(o);
            });
            printf("  %-26s store %-3s %9.3f ms [%.3f-%.3f]  peer %8.3f ms [%.3f-%.3f]  %6.1f x  (%zu bytes)\n", v.name,
                   store ? "on" : "off", t.median, t.low, t.high, p.median, p.low, p.high,
                   p.median > 0 ? t.median / p.median : 0.0, bytes);
        }
    return 0;
}
