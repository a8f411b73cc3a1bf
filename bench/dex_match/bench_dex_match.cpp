// Cost of matching one budget against 1,000 open asks of KELP/ZORB in ledgers of growing size
// (default 100,000 and 1,000,000 transactions; the others are plain transfers the ledger scan
// must read and pass over). Per ledger size: the median µs of one match with the cache off
// (ledger scan and compaction) and on (one walk of the cached side table), and the peer: the
// same asks copied, sorted by rate and walked against the budget. The cache figure should not
// grow with the ledger; the ledger figure grows with it.
//
// Second part (--open, default 1,000, 10,000 and 100,000): that many open asks in the cache
// and a budget that about 240 of them cover. In interleaved rounds: one match from the cache,
// its peer the way the matcher worked before its best-first index (the side's records copied
// out of the cache, sorted best-first, walked against the budget), and a walk of the same asks
// kept sorted beforehand; and, after another copy and sort, the floor of any match from the
// cache: its index walked with the ledger's spent check per order. The match should stay flat
// as the book grows, as the sorted walk does; the copy-and-sort peer grows with the book.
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

// The median of measurements with the spread of their middle half.
timing summary(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v[(size_t)(q * (double)(v.size() - 1) + 0.5)]; };
    return {at(0.5), at(0.25), at(0.75)};
}

template <class F> double time_us(F &a_run)
{
    auto t0 = std::chrono::steady_clock::now();
    a_run();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

template <class F> timing median_us(int a_rounds, F a_run)
{
    std::vector<double> v;
    for (int i = 0; i < a_rounds; i++)
        v.push_back(time_us(a_run));
    return summary(v);
}

void store(zyr_ledger_t *a_ledger, zyr_chain_datum_tx_t *a_tx, const char *a_ticker)
{
    zyr_ledger_tx_item_t *item = zyr_ledger_pvt_tx_item_new(a_ledger, a_tx, nullptr, a_ticker);
    if (item && zyr_ledger_pvt_tx_item_insert(a_ledger, item) != 0)
        zyr_ledger_pvt_tx_item_free(a_ledger, item);
}

zyr_ledger_t *new_ledger(zyr_chain_net_t *a_net)
{
    a_net->id = c_net_id;
    a_net->name = "benchdex";
    a_net->native_ticker = "TKN";
    a_net->state = NET_STATE_ONLINE;
    a_net->ledger = zyr_ledger_create(a_net, 0x0101);
    return a_net->ledger;
}

// One ask of KELP for ZORB at the rate in hundredths, stored in the ledger.
void store_ask(zyr_ledger_t *a_ledger, const zyr_chain_addr_t &a_seller, uint64_t a_ts, const ask &a)
{
    static const zyr_hash_fast_t s_blank = {};
    zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
    tx->header.ts_created = a_ts;
    zyr_chain_tx_out_cond_t *o = zyr_chain_datum_tx_item_out_cond_create_srv_dex(
        ZYR_DEX_SRV_UID, c_net_id, uint256_t{0, a.value}, c_net_id, "ZORB",
        uint256_t{0, (uint128_t)a.rate * 10000000000000000ULL}, &a_seller, &s_blank, 0, ZYR_DEX_ORDER_VERSION, 0,
        ZYR_DEX_TX_TYPE_NEW_ORDER, nullptr, 0);
    (void)zyr_chain_datum_tx_add_item(&tx, o);
    free(o);
    store(a_ledger, tx, "KELP");
    zyr_chain_datum_tx_delete(tx);
}

// The ledger's transactions: every a_every-th one an ask of the seller (at most a_max of
// them, kept in *a_asks in the order stored), the others plain transfers to the seller.
void fill_ledger(zyr_ledger_t *a_ledger, const zyr_chain_addr_t &a_seller, size_t a_txs, size_t a_every,
                 size_t a_max, std::vector<ask> *a_asks)
{
    for (size_t i = 0; i < a_txs; i++) {
        if (i % a_every == 0 && a_asks->size() < a_max) {
            a_asks->push_back({100 + (i * 7919) % 900, 1000 + i % 97});
            store_ask(a_ledger, a_seller, 1000 + i, a_asks->back());
            continue;
        }
        zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
        tx->header.ts_created = 1000 + i;
        (void)zyr_chain_datum_tx_add_out_std_item(&tx, &a_seller, uint256_t{0, 1 + i}, "KELP", 0);
        store(a_ledger, tx, "KELP");
        zyr_chain_datum_tx_delete(tx);
    }
}

// A network whose ledger holds the seller's asks among other transactions (fill_ledger).
struct book {
    zyr_chain_net_t net = {};
    zyr_ledger_t *ledger = nullptr;
    zyr_chain_addr_t seller = {};
    std::vector<ask> asks;
    book(size_t a_txs, size_t a_every, size_t a_max)
    {
        seller.net_id = c_net_id;
        if ((ledger = new_ledger(&net)))
            fill_ledger(ledger, seller, a_txs, a_every, a_max, &asks);
    }
    book(const book &) = delete;
    book &operator=(const book &) = delete;
    ~book() { zyr_ledger_handle_free(ledger); }
};

void run(size_t a_count)
{
    book l_book(a_count, a_count / c_orders, c_orders);
    if (!l_book.ledger)
        return;
    zyr_chain_net_t &net = l_book.net;
    const zyr_chain_addr_t &seller = l_book.seller;
    const std::vector<ask> &asks = l_book.asks;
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
}

void run_open(size_t a_asks)
{
    book l_book(a_asks, 1, a_asks);
    if (!l_book.ledger)
        return;
    zyr_chain_net_t &net = l_book.net;
    const zyr_chain_addr_t &seller = l_book.seller;
    const std::vector<ask> &asks = l_book.asks;
    s_dex_cache_enabled = true;
    s_dex_cache_fill(&net);
    zyr_chain_addr_t taker = seller;
    taker.hash.raw[0] = 1;
    const uint64_t c_budget = 250000;
    zyr_dex_match_criteria_t c = {"ZORB", "KELP", c_net_id, c_net_id, {}, {0, c_budget}, &taker, true};
    zyr_dex_pair_key_t key = s_dex_pair_key_make("KELP", c_net_id, "ZORB", c_net_id);
    // The asks kept sorted best-first (rate, then age): the walk's lower bound.
    std::vector<std::pair<ask, size_t>> sorted;
    for (size_t i = 0; i < asks.size(); i++)
        sorted.push_back({asks[i], i});
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first.rate < b.first.rate; });

    size_t n_match = 0, n_peer = 0, n_sorted = 0;
    auto match = [&] {
        uint256_t left = {};
        zyr_dex_match_table_entry_t *t = s_dex_matches_build_by_criteria(&net, &c, &left);
        n_match = s_dex_match_table_count(t);
        s_dex_match_table_free(t);
    };
    auto copy_sort_walk = [&] {
        std::shared_lock l(s_dex_cache_rwlock);
        std::vector<zyr_dex_order_cache_entry_t *> side = s_dex_cache_side(s_dex_pair_index_get(&key), 0);
        std::stable_sort(side.begin(), side.end(), [](const auto *a, const auto *b) {
            return s_dex_better(0, a->rate, a->ts_created, a->root_hash, b->rate, b->ts_created, b->root_hash);
        });
        uint64_t rem = c_budget;
        size_t n = 0;
        for (const zyr_dex_order_cache_entry_t *e : side) {
            if (!rem)
                break;
            rem -= std::min<uint64_t>(rem, (uint64_t)e->value.lo);
            n++;
        }
        n_peer = n;
    };
    // The floor of a match from the cache: its best-first index walked with the ledger's check
    // that each order's output is unspent, nothing else.
    size_t n_spent = 0;
    auto spent_walk = [&] {
        std::shared_lock l(s_dex_cache_rwlock);
        const zyr_dex_best_side_t *l_side = s_dex_cache_side_best(s_dex_pair_index_get(&key), 0);
        uint64_t rem = c_budget;
        size_t n = 0;
        for (const zyr_dex_order_cache_entry_t *e : *l_side) {
            if (!rem)
                break;
            if (zyr_ledger_tx_hash_is_used_out_item(net.ledger, &e->tail_hash, e->tail_out_idx, nullptr))
                continue;
            rem -= std::min<uint64_t>(rem, (uint64_t)e->value.lo);
            n++;
        }
        n_spent = n;
    };
    auto sorted_walk = [&] {
        uint64_t rem = c_budget;
        size_t n = 0;
        for (const auto &a : sorted) {
            if (!rem)
                break;
            rem -= std::min(rem, a.first.value);
            n++;
        }
        n_sorted = n;
    };
    // Interleaved rounds: the peer's copy and sort of the whole side pushes the book and the
    // ledger out of the processor's caches, so the match after it runs cold, as after other
    // work of a busy node. Then the match alone, back to back, with its data cached.
    std::vector<double> v_match, v_peer, v_sorted, v_warm, v_spent;
    const int l_rounds = 51;
    for (int r = 0; r < l_rounds; r++) {
        v_peer.push_back(time_us(copy_sort_walk));
        v_match.push_back(time_us(match));
        v_sorted.push_back(time_us(sorted_walk));
        copy_sort_walk();
        v_spent.push_back(time_us(spent_walk));
    }
    for (int r = 0; r < l_rounds; r++)
        v_warm.push_back(time_us(match));
    // All three take the same asks (the match's last one a partial fill).
    if (n_match != n_peer || n_peer != n_sorted || n_spent != n_sorted) {
        fprintf(stderr, "asks taken disagree: match %zu, copy-sort-walk %zu, sorted walk %zu, index walk %zu\n",
                n_match, n_peer, n_sorted, n_spent);
        abort();
    }
    timing m = summary(v_match), h = summary(v_warm), p = summary(v_peer), w = summary(v_sorted),
           x = summary(v_spent);
    printf("%7zu open asks, %zu taken: match cold %6.1f us [%.1f-%.1f]  warm %6.1f us [%.1f-%.1f]  "
           "copy+sort+walk %8.1f us [%.1f-%.1f]  sorted walk %5.2f us [%.2f-%.2f]  "
           "index walk+spent checks (cold) %6.1f us [%.1f-%.1f]\n",
           a_asks, n_match, m.median, m.p25, m.p75, h.median, h.p25, h.p75, p.median, p.p25, p.p75, w.median, w.p25,
           w.p75, x.median, x.p25, x.p75);
    fflush(stdout);
    {
        std::unique_lock l(s_dex_cache_rwlock);
        s_dex_cache_clear();
    }
    s_dex_cache_enabled = false;
}

std::vector<size_t> parse_counts(char *a_text)
{
    std::vector<size_t> v;
    for (char *p = strtok(a_text, ","); p; p = strtok(nullptr, ","))
        v.push_back(strtoull(p, nullptr, 10));
    return v;
}

} // namespace

int main(int argc, char **argv)
{
    zyr_log_level_set(ZYR_LOG_CRITICAL);
    std::vector<size_t> counts = {100000, 1000000};
    std::vector<size_t> open = {1000, 10000, 100000};
    for (int i = 1; i + 1 < argc; i++) {
        if (!strcmp(argv[i], "--counts"))
            counts = parse_counts(argv[i + 1]);
        else if (!strcmp(argv[i], "--open"))
            open = parse_counts(argv[i + 1]);
    }
    {
        std::unique_lock l(s_dex_cache_rwlock);
        zyr_dex_pair_key_t k = s_dex_pair_key_make("KELP", c_net_id, "ZORB", c_net_id);
        s_dex_pair_index_add(&k);
    }
    for (size_t n : counts)
        if (n >= c_orders)
            run(n);
    for (size_t n : open)
        if (n)
            run_open(n);
    return 0;
}
