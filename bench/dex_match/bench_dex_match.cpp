// Cost of matching one budget against 1,000 open asks of KELP/ZORB in ledgers of growing size
// (default 100,000 and 1,000,000 transactions; the others are plain transfers the ledger scan
// must read and pass over). Per ledger size: the median µs of one match with the cache off
// (ledger scan and compaction) and on (one walk of the cached side table), and the peer: the
// same asks copied, sorted by rate and walked against the budget. The cache figure should not
// grow with the ledger; the ledger figure grows with it.
#include "chain/node/dex/zyr_dex_match.h"
#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "sdk/core/zyr_log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace zyr_dex;

namespace {

constexpr uint64_t c_net_id = 0xBE18;
constexpr size_t c_orders = 1000;

struct ask {
    uint64_t rate, value;
};

struct timing {
    double median = 0, p25 = 0, p75 = 0;
};

// The median of the rounds with the spread of their middle half.
template <class F> timing median_us(int a_rounds, F a_run)
{
    std::vector<double> v;
    for (int i = 0; i < a_rounds; i++) {
        auto t0 = std::chrono::steady_clock::now();
        a_run();
        v.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[(size_t)(q * (double)(v.size() - 1) + 0.5)]; };
    return {at(0.5), at(0.25), at(0.75)};
}

void store(zyr_ledger_t *a_ledger, zyr_chain_datum_tx_t *a_tx, const char *a_ticker)
{
    zyr_ledger_tx_item_t *item = zyr_ledger_pvt_tx_item_new(a_ledger, a_tx, nullptr, a_ticker);
    if (item && zyr_ledger_pvt_tx_item_insert(a_ledger, item) != 0)
        zyr_ledger_pvt_tx_item_free(a_ledger, item);
}

void run(size_t a_count)
{
    zyr_chain_net_t net = {};
    net.id = c_net_id;
    net.name = "benchdex";
    net.native_ticker = "TKN";
    net.state = NET_STATE_ONLINE;
    zyr_ledger_t *ledger = zyr_ledger_create(&net, 0x0101);
    if (!ledger)
        return;
    net.ledger = ledger;
    zyr_chain_addr_t seller = {};
    seller.net_id = c_net_id;
    std::vector<ask> asks;
    const size_t l_every = a_count / c_orders;
    for (size_t i = 0; i < a_count; i++) {
        zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
        tx->header.ts_created = 1000 + i;
        if (i % l_every == 0 && asks.size() < c_orders) {
            static const zyr_hash_fast_t s_blank = {};
            ask a = {100 + (i * 7919) % 900, 1000 + i % 97};
            zyr_chain_tx_out_cond_t *o = zyr_chain_datum_tx_item_out_cond_create_srv_dex(
                ZYR_DEX_SRV_UID, c_net_id, uint256_t{0, a.value}, c_net_id, "ZORB",
                uint256_t{0, (uint128_t)a.rate * 10000000000000000ULL}, &seller, &s_blank, 0,
                ZYR_DEX_ORDER_VERSION, 0, ZYR_DEX_TX_TYPE_NEW_ORDER, nullptr, 0);
            (void)zyr_chain_datum_tx_add_item(&tx, o);
            free(o);
            asks.push_back(a);
            store(ledger, tx, "KELP");
        } else {
            (void)zyr_chain_datum_tx_add_out_std_item(&tx, &seller, uint256_t{0, 1 + i}, "KELP", 0);
            store(ledger, tx, "KELP");
        }
        zyr_chain_datum_tx_delete(tx);
    }
    zyr_chain_addr_t taker = seller;
    taker.hash.raw[0] = 1;
    zyr_dex_match_criteria_t c = {"ZORB", "KELP", c_net_id, c_net_id, {}, {0, 250000}, &taker, true};
    auto one = [&] {
        uint256_t left = {};
        s_dex_match_table_free(s_dex_matches_build_by_criteria(&net, &c, &left));
    };
    s_dex_cache_enabled = false;
    const int l_rounds = a_count > 200000 ? 5 : 15;
    timing l_ledger = median_us(l_rounds, one);
    s_dex_cache_enabled = true;
    s_dex_cache_fill(&net);
    timing l_cache = median_us(101, one);
    {
        std::unique_lock l(s_dex_cache_rwlock);
        s_dex_cache_clear();
    }
    s_dex_cache_enabled = false;
    timing l_peer = median_us(101, [&] {
        std::vector<ask> v = asks;
        std::stable_sort(v.begin(), v.end(), [](const ask &a, const ask &b) { return a.rate < b.rate; });
        uint64_t rem = 250000;
        size_t n = 0;
        for (const ask &a : v) {
            if (!rem)
                break;
            rem -= std::min(rem, a.value);
            n++;
        }
        if (n > v.size())
            abort();
    });
    printf("%8zu txs, %zu asks: ledger %10.1f us [%.1f-%.1f]  cache %8.1f us [%.1f-%.1f]  peer %6.1f us "
           "[%.1f-%.1f]  ledger/peer %7.1f  cache/peer %5.1f\n",
           a_count, asks.size(), l_ledger.median, l_ledger.p25, l_ledger.p75, l_cache.median, l_cache.p25,
           l_cache.p75, l_peer.median, l_peer.p25, l_peer.p75, l_ledger.median / l_peer.median,
           l_cache.median / l_peer.median);
    fflush(stdout);
    zyr_ledger_handle_free(ledger);
}

} // namespace

int main(int argc, char **argv)
{
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    std::vector<size_t> counts = {100000, 1000000};
    for (int i = 1; i + 1 < argc; i++)
        if (!strcmp(argv[i], "--counts")) {
            counts.clear();
            for (char *p = strtok(argv[i + 1], ","); p; p = strtok(nullptr, ","))
                counts.push_back(strtoull(p, nullptr, 10));
        }
    {
        std::unique_lock l(s_dex_cache_rwlock);
        zyr_dex_pair_key_t k = s_dex_pair_key_make("KELP", c_net_id, "ZORB", c_net_id);
        s_dex_pair_index_add(&k);
    }
    for (size_t n : counts)
        if (n >= c_orders)
            run(n);
    return 0;
}
