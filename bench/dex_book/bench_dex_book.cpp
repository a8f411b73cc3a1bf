// "srv_dex" book subcommands over one large ledger, cache off and on, beside the JSON text
// of the same book reply made from a ready array of levels. Prints ms per call and the ratio
// to the peer. Each figure is the median of its calls, in brackets the middle half. Then a pair
// of 100,000 orders beside a pair of 20 in one cache ("--depth-only" runs this part alone).
#include "chain/node/cli/dex/zyr_dex_cli_frame.h"
#include "chain/node/dex/zyr_dex_srv.h"

#include "chain/common/zyr_chain_datum_tx_out_cond.h"
#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "sdk/core/zyr_log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Both benchmark nets and both tokens of each pair carry this id. That is why a run first
// unregisters the id: the net left by the run before it holds the same one.
constexpr uint64_t c_net_id = 0xB00C;
// One whole coin in its smallest units. Amounts and rates below are built from it, so a rate of
// 1.5 is held as 1500000000000000000.
constexpr uint64_t c_coin = 1000000000000000000ULL;

struct timing {
    double median = 0, p25 = 0, p75 = 0;
};

// Each call timed on its own: the median with the spread of the middle half.
timing s_ms_per_call(int a_rounds, const std::vector<std::string> &a_words)
{
    // The command takes plain char pointers, so the words are copied into strings that may be
    // written to. argv then points into those strings, so w must not grow or be reassigned once
    // the pointers are taken.
    std::vector<std::string> w = a_words;
    std::vector<char *> argv;
    for (std::string &s : w)
        argv.push_back(s.data());
    // Closes the array in the way main's argv is closed. It is not counted in the argc passed
    // below, which comes from w.size().
    argv.push_back(nullptr);
    std::vector<double> ms;
    for (int i = 0; i < a_rounds; i++) {
        // The timed span covers the command and the release of its reply, but not writing the
        // reply out as text. The slot starts null in each round, and json_object_put accepts null,
        // so a call that leaves no reply still gives a time.
        auto t0 = std::chrono::steady_clock::now();
        void *slot = nullptr;
        zyr_dex::s_cli_srv_dex((int)w.size(), argv.data(), &slot, 2);
        json_object_put((json_object *)slot);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    // Picks the nearest sample by rank, without interpolating. With 10 rounds the median is ms[5]
    // (0.5 * 9 + 0.5 = 5) and the quartiles are ms[2] and ms[7]. With 3 rounds the lower quartile
    // and the median are both ms[1]. At least one round is needed, as size() - 1 would wrap on an
    // empty vector.
    auto at = [&](double q) { return ms[(size_t)(q * (double)(ms.size() - 1) + 0.5)]; };
    return {at(0.5), at(0.25), at(0.75)};
}

// The peer: a book reply of 20 + 20 ready levels turned into JSON text.
double s_peer_ms(int a_rounds)
{
    struct level {
        std::string price, vb, vq;
        int orders;
    };
    // The level texts are made before the clock starts, so the peer pays for building and writing
    // JSON but not for formatting numbers.
    std::vector<level> levels;
    for (int i = 0; i < 40; i++)
        levels.push_back({std::to_string(i + 1) + ".5", "12.25", "18.375", 3});
    auto t0 = std::chrono::steady_clock::now();
    // Adding up the text lengths gives the written text a use, so the work cannot be dropped as
    // dead code. The sum also decides the result: with no text written the function returns 0,
    // which callers take as no ratio.
    size_t bytes = 0;
    for (int r = 0; r < a_rounds; r++) {
        json_object *o = json_object_new_object();
        json_object_object_add(o, "pair", json_object_new_string("KELP/ZORB"));
        for (const char *side : {"asks", "bids"}) {
            json_object *a = json_object_new_array();
            for (int i = 0; i < 20; i++) {
                // The first 20 levels serve as asks and the last 20 as bids, told apart by the
                // first letter of the side name.
                const level &l = levels[(side[0] == 'b' ? 20 : 0) + i];
                json_object *e = json_object_new_object();
                json_object_object_add(e, "price", json_object_new_string(l.price.c_str()));
                json_object_object_add(e, "volume_base", json_object_new_string(l.vb.c_str()));
                json_object_object_add(e, "volume_quote", json_object_new_string(l.vq.c_str()));
                json_object_object_add(e, "orders", json_object_new_int(l.orders));
                json_object_array_add(a, e);
            }
            json_object_object_add(o, side, a);
        }
        // The text belongs to the object and goes away with it, so it is measured before the put.
        // That one put also frees the arrays and levels, since each add handed its reference to
        // the parent.
        bytes += strlen(json_object_to_json_string(o));
        json_object_put(o);
    }
    // This is the mean over all rounds, unlike the medians it is compared with.
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / a_rounds;
    return bytes ? ms : 0;
}

// Builds a ledger of a_count transactions, fills the order cache from it, then times four
// subcommands with the cache on and again with it off. It may be called repeatedly: each call
// replaces the net and ledger of the one before and clears the tables.
void s_run(size_t a_count)
{
    // Static so that the next call still finds the ledger this one made and can free it, after the
    // net has been unregistered.
    static zyr_chain_net_t net = {};
    net.id = c_net_id;
    net.name = "benchnet";
    net.native_ticker = "TKN";
    net.state = NET_STATE_ONLINE;
    zyr_chain_net_unregister(c_net_id);
    if (net.ledger)
        zyr_ledger_handle_free(net.ledger);
    (void)zyr_chain_net_register(&net);
    net.ledger = zyr_ledger_create(&net, 0x0101);
    zyr_ledger_t *l = net.ledger;
    zyr_chain_addr_t seller = {};
    seller.net_id = c_net_id;
    static const zyr_hash_fast_t blank = {};
    for (size_t i = 0; i < a_count; i++) {
        zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
        // A distinct time for each i keeps otherwise equal transactions apart: numbers 1 and 2
        // share seller, amount and ticker and differ in nothing else.
        tx->header.ts_created = 1000 + i;
        // One transaction in ten is an order, and orders alternate in side: 0 is an ask, 10 a bid,
        // 20 an ask. The other nine are plain payments that a scan of the ledger has to pass over.
        const bool order = i % 10 == 0;
        const bool bid = (i / 10) % 2;
        seller.hash.raw[0] = (uint8_t)(i / 10);
        if (order) {
            // Rates repeat every 1000 transactions, so orders pile up on shared prices. Orders
            // fall on multiples of 10, which gives 100 rates from 1.000 to 1.990; at 100,000
            // transactions each rate holds 100 orders.
            uint256_t rate = {0, (uint128_t)c_coin + (uint128_t)(i % 1000) * (c_coin / 1000)};
            zyr_chain_tx_out_cond_t *o = zyr_chain_datum_tx_item_out_cond_create_srv_dex(
                ZYR_DEX_SRV_UID, c_net_id, {0, (uint128_t)c_coin}, c_net_id, bid ? "KELP" : "ZORB", rate, &seller,
                &blank, 0, ZYR_DEX_ORDER_VERSION, 0, ZYR_DEX_TX_TYPE_NEW_ORDER, nullptr, 0);
            (void)zyr_chain_datum_tx_add_item(&tx, o);
            free(o);
        } else {
            (void)zyr_chain_datum_tx_add_out_std_item(&tx, &seller, {0, 1000}, "TKN", 0);
        }
        // The ticker given here is the token being sold, the opposite of the one named in the
        // order's output: an ask is filed under KELP and names ZORB, a bid the other way round.
        zyr_ledger_tx_item_t *item = zyr_ledger_pvt_tx_item_new(l, tx, nullptr, order ? (bid ? "ZORB" : "KELP") : "TKN");
        // Stopping here keeps figures from being printed for a ledger with fewer transactions than
        // claimed.
        if (!item || zyr_ledger_pvt_tx_item_insert(l, item))
            abort();
        zyr_chain_datum_tx_delete(tx);
    }
    zyr_dex::s_dex_tables_clear();
    {
        // The pair is entered under the exclusive lock, after the tables are cleared and before
        // the cache is filled. The block ends the lock before the fill starts.
        std::unique_lock lock(zyr_dex::s_dex_cache_rwlock);
        zyr_dex_pair_key_t key = zyr_dex::s_dex_pair_key_make("KELP", c_net_id, "ZORB", c_net_id);
        (void)zyr_dex::s_dex_pair_index_add(&key);
    }
    zyr_dex::s_dex_cache_enabled = true;
    size_t cached = zyr_dex::s_dex_cache_fill(&net);
    const std::vector<std::vector<std::string>> cmds = {
        {"srv_dex", "orderbook", "-net", "benchnet", "-pair", "KELP/ZORB"},
        {"srv_dex", "status", "-net", "benchnet", "-pair", "KELP/ZORB"},
        {"srv_dex", "slippage", "-net", "benchnet", "-pair", "KELP/ZORB", "-value", "50.0", "-side", "buy", "-unit",
         "base"},
        {"srv_dex", "tvl", "-net", "benchnet", "-token", "KELP", "-by", "pair"},
    };
    const double peer = s_peer_ms(2000);
    printf("%zu transactions, %zu orders cached; peer (book JSON from 40 ready levels): %.4f ms\n", a_count, cached,
           peer);
    // The cache is filled once and just the flag changes between the passes. It is left off at the
    // end, so the next run turns it on again before its own fill.
    for (bool on : {true, false}) {
        zyr_dex::s_dex_cache_enabled = on;
        for (const auto &c : cmds) {
            // Calls with the cache off get fewer rounds as the ledger grows: 10 at 100,000
            // transactions, 3 at 1,000,000.
            const int rounds = on ? 200 : (a_count > 200000 ? 3 : 10);
            const timing t = s_ms_per_call(rounds, c);
            printf("  %-10s cache %-3s %10.4f ms per call [%.4f-%.4f], %8.1f x peer\n", c[1].c_str(),
                   on ? "on" : "off", t.median, t.p25, t.p75, peer > 0 ? t.median / peer : 0.0);
        }
    }
}

// A deep pair and a shallow one in the same cache: KELP/ZORB with a_deep orders (half asks,
// half bids, each at its own price) and VEX/ZORB with 20; "orderbook" printing 20 orders (the
// deep pair at depth 10, the shallow one whole) and "spread" on each, so the deep pair's figure
// beside the shallow one's tells what the depth costs.
void s_run_depth(size_t a_deep)
{
    static zyr_chain_net_t net = {};
    net.id = c_net_id;
    net.name = "benchnet";
    net.native_ticker = "TKN";
    net.state = NET_STATE_ONLINE;
    zyr_chain_net_unregister(c_net_id);
    if (net.ledger)
        zyr_ledger_handle_free(net.ledger);
    (void)zyr_chain_net_register(&net);
    net.ledger = zyr_ledger_create(&net, 0x0101);
    zyr_ledger_t *l = net.ledger;
    zyr_chain_addr_t seller = {};
    seller.net_id = c_net_id;
    static const zyr_hash_fast_t blank = {};
    // Runs on across both pairs, so the first VEX order is stamped 1000 + a_deep and no two orders
    // share a time.
    size_t n = 0;
    auto order = [&](const char *a_base, size_t i, bool a_bid) {
        zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
        tx->header.ts_created = 1000 + n++;
        // Three bytes of the index give each order its own seller for up to 16,777,216 orders of a
        // pair.
        seller.hash.raw[0] = (uint8_t)i;
        seller.hash.raw[1] = (uint8_t)(i >> 8);
        seller.hash.raw[2] = (uint8_t)(i >> 16);
        // Asks above 1.0, bids below it, a millionth of a coin apart.
        const uint128_t step = (uint128_t)(c_coin / 1000000) * (uint128_t)(i / 2 + 1);
        uint256_t rate = {0, a_bid ? (uint128_t)c_coin - step : (uint128_t)c_coin + step};
        zyr_chain_tx_out_cond_t *o = zyr_chain_datum_tx_item_out_cond_create_srv_dex(
            ZYR_DEX_SRV_UID, c_net_id, {0, (uint128_t)c_coin}, c_net_id, a_bid ? a_base : "ZORB", rate, &seller,
            &blank, 0, ZYR_DEX_ORDER_VERSION, 0, ZYR_DEX_TX_TYPE_NEW_ORDER, nullptr, 0);
        (void)zyr_chain_datum_tx_add_item(&tx, o);
        free(o);
        zyr_ledger_tx_item_t *item = zyr_ledger_pvt_tx_item_new(l, tx, nullptr, a_bid ? "ZORB" : a_base);
        if (!item || zyr_ledger_pvt_tx_item_insert(l, item))
            abort();
        zyr_chain_datum_tx_delete(tx);
    };
    for (size_t i = 0; i < a_deep; i++)
        order("KELP", i, i % 2);
    for (size_t i = 0; i < 20; i++)
        order("VEX", i, i % 2);
    zyr_dex::s_dex_tables_clear();
    {
        std::unique_lock lock(zyr_dex::s_dex_cache_rwlock);
        for (const char *base : {"KELP", "VEX"}) {
            zyr_dex_pair_key_t key = zyr_dex::s_dex_pair_key_make(base, c_net_id, "ZORB", c_net_id);
            (void)zyr_dex::s_dex_pair_index_add(&key);
        }
    }
    zyr_dex::s_dex_cache_enabled = true;
    const size_t cached = zyr_dex::s_dex_cache_fill(&net);
    const double peer = s_peer_ms(2000);
    printf("pair depth: KELP/ZORB %zu orders, VEX/ZORB 20 (%zu cached); peer (book JSON from 40 ready levels): "
           "%.4f ms\n",
           a_deep, cached, peer);
    for (const char *sub : {"orderbook", "spread"}) {
        // Indexed by the deep flag: t[1] is the deep pair, t[0] the shallow one.
        timing t[2];
        for (int deep = 1; deep >= 0; deep--) {
            // The counter runs on over all calls, so the difference is divided by the 200 rounds
            // timed below; the two numbers must change together. A rise of 4000 would print as
            // 20.0 orders a call.
            const uint64_t read0 = zyr_dex::s_dex_cache_orders_read();
            // Both print 20 orders: the deep pair its best 10 of each side, the shallow one all.
            std::vector<std::string> w = {"srv_dex", sub, "-net", "benchnet", "-pair", deep ? "KELP/ZORB" : "VEX/ZORB"};
            if (deep && !strcmp(sub, "orderbook"))
                w.insert(w.end(), {"-depth", "10"});
            t[deep] = s_ms_per_call(200, w);
            printf("  %-10s %-9s %10.4f ms per call [%.4f-%.4f], %6.1f x peer, %6.1f orders read a call\n", sub,
                   deep ? "deep" : "shallow", t[deep].median, t[deep].p25, t[deep].p75,
                   peer > 0 ? t[deep].median / peer : 0.0, (double)(zyr_dex::s_dex_cache_orders_read() - read0) / 200);
        }
        printf("  %-10s deep / shallow: %.2f\n", sub, t[0].median > 0 ? t[1].median / t[0].median : 0.0);
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<size_t> sizes = {100000, 1000000};
    size_t deep = 100000;
    bool depth_only = false;
    for (int i = 1; i < argc; i++) {
        // Replaces both default sizes with one and leaves the depth part at its own size. As the
        // last word, without a number after it, it is ignored.
        if (!strcmp(argv[i], "--count") && i + 1 < argc)
            sizes = {(size_t)strtoull(argv[++i], nullptr, 10)};
        else if (!strcmp(argv[i], "--depth-only"))
            depth_only = true;
    }
    // Less severe messages are turned off before any work, so that logging does not weigh on the
    // timings.
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    (void)zyr_ledger_init();
    if (!depth_only)
        for (size_t n : sizes)
            s_run(n);
    s_run_depth(deep);
    return 0;
}
