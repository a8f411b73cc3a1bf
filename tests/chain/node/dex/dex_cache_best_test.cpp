// The order cache's best-first index on a seeded random book: after every placement, partial
// fill, fill, update, withdrawal, rolled-back transaction and whitelist change, each side's
// index holds exactly the side table's records in the order a taker meets them (best rate, then
// the older, then the smaller root), and matching from the cache gives the ledger scan's table.
// KELP/ZORB: KELP is the base; amounts in units of 10^12 mivanto so products stay exact.
#include "dex_srv_test_support.h"

#include "chain/node/dex/zyr_dex_match.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace dex_best_test {

using namespace dex_test;
using namespace zyr_dex;

constexpr uint64_t c_unit = 1000000000000ULL;

// One open order as the test placed it: its root, current tail, sell token, value left and
// creation time. Every later transaction of an order carries the root's time: the ledger scan
// orders equal rates by the time of the order's current transaction, the cache by its root's.
struct book_order {
    zyr_hash_fast_t root, tail;
    bool ask;
    uint64_t units, ts;
};

struct taken {
    zyr_hash_fast_t tail;
    uint256_t exec_sell, exec_quote, rate;
    bool operator==(const taken &o) const
    {
        return !memcmp(&tail, &o.tail, sizeof tail) && !compare256(exec_sell, o.exec_sell) &&
               !compare256(exec_quote, o.exec_quote);
    }
};

// A table entry as "tail-prefix:exec_sell/exec_quote" in units, for the failure messages.
void PrintTo(const taken &t, std::ostream *os)
{
    *os << hex(t.tail).substr(2, 8) << ':' << (uint64_t)t.exec_sell.lo << '/' << (uint64_t)t.exec_quote.lo;
}

class DexCacheBest : public DexSrvFixture {
protected:
    void SetUp() override
    {
        DexSrvFixture::SetUp();
        at(1000);
        cache_on();
        m_taker = node_test::addr(0x42, c_ledger_net);
    }
    const zyr_dex_pair_t *pair()
    {
        zyr_dex_pair_key_t key = s_dex_pair_key_make("KELP", c_ledger_net, "ZORB", c_ledger_net);
        return s_dex_pair_index_get(&key);
    }
    // The side table's records sorted by the taker's rule, written out here on its own.
    std::vector<const zyr_dex_order_cache_entry_t *> reference(int a_side)
    {
        std::vector<const zyr_dex_order_cache_entry_t *> v;
        if (const zyr_dex_pair_t *p = pair())
            for (const zyr_dex_order_cache_entry_t *e : s_dex_cache_side(p, a_side))
                v.push_back(e);
        std::sort(v.begin(), v.end(), [a_side](const auto *a, const auto *b) {
            if (int c = compare256(a->rate, b->rate))
                return a_side ? c > 0 : c < 0;
            if (a->ts_created != b->ts_created)
                return a->ts_created < b->ts_created;
            return memcmp(&a->root_hash, &b->root_hash, sizeof a->root_hash) < 0;
        });
        return v;
    }
    std::vector<const zyr_dex_order_cache_entry_t *> index(int a_side)
    {
        std::vector<const zyr_dex_order_cache_entry_t *> v;
        const zyr_dex_pair_t *p = pair();
        if (const zyr_dex_best_side_t *b = p ? s_dex_cache_side_best(p, a_side) : nullptr)
            v.assign(b->begin(), b->end());
        return v;
    }
    // Both sides in order, the index holding every open order the test knows of.
    void expect_in_order(const std::string &a_step)
    {
        std::shared_lock l(s_dex_cache_rwlock);
        size_t l_total = 0;
        for (int side : {0, 1}) {
            std::vector<const zyr_dex_order_cache_entry_t *> l_index = index(side);
            EXPECT_EQ(l_index, reference(side)) << a_step << ", side " << side;
            for (const zyr_dex_order_cache_entry_t *e : l_index) {
                EXPECT_EQ(e->side, side) << a_step;
                EXPECT_EQ(s_dex_cache_find_root(&e->root_hash), e) << a_step;
            }
            l_total += l_index.size();
        }
        EXPECT_EQ(l_total, m_open.size()) << a_step;
    }
    std::pair<std::vector<taken>, uint256_t> match(const zyr_dex_match_criteria_t &c)
    {
        uint256_t l_left = u(777);
        zyr_dex_match_table_entry_t *t = s_dex_matches_build_by_criteria(&m_net, &c, &l_left);
        std::vector<taken> v;
        for (const zyr_dex_match_table_entry_t *e = t; e; e = e->next)
            v.push_back({e->tail_hash, e->exec_sell, e->exec_quote, e->rate});
        s_dex_match_table_free(t);
        return {v, l_left};
    }
    // Takers on both sides, budgets in either token (none, small, large), with and without a
    // cap: the cache's table and leftover equal the ledger scan's.
    void expect_matches_agree(const std::string &a_step)
    {
        const uint64_t l_budgets[] = {0, 3, 17, 60, 400};
        const uint256_t l_caps[] = {uint256_0, cents(100)};
        for (bool l_bid_taker : {true, false})
            for (uint64_t l_budget : l_budgets)
                for (bool l_buy : {true, false})
                    for (const uint256_t &l_cap : l_caps) {
                        zyr_dex_match_criteria_t c = {l_bid_taker ? "ZORB" : "KELP", l_bid_taker ? "KELP" : "ZORB",
                                                      c_ledger_net, c_ledger_net, l_cap, u(l_budget * c_unit),
                                                      &m_taker, l_buy};
                        auto l_cache = match(c);
                        s_dex_cache_enabled = false;
                        auto l_ledger = match(c);
                        s_dex_cache_enabled = true;
                        // The two sources round a partial fill of a base budget apart: the cache
                        // takes the base the budget's quote buys (rem x rate / rate, truncated
                        // twice), the scan the remaining base itself.
                        const bool l_in_base = (int)l_bid_taker == (int)l_buy;
                        if (l_in_base && !l_ledger.first.empty() && !IS_ZERO_256(l_ledger.first.back().exec_quote)) {
                            taken &t = l_ledger.first.back();
                            uint256_t q = uint256_0;
                            _MULT_256_COIN(t.exec_sell, t.rate, &q);
                            DIV_256_COIN(q, t.rate, &t.exec_sell);
                        }
                        const std::string l_case = a_step + (l_bid_taker ? ", bid taker" : ", ask taker") +
                                                   ", budget " + std::to_string(l_budget) + (l_buy ? " buy" : " sell") +
                                                   (IS_ZERO_256(l_cap) ? "" : ", cap");
                        EXPECT_EQ(l_cache.first, l_ledger.first) << l_case;
                        EXPECT_EQ(compare256(l_cache.second, l_ledger.second), 0) << l_case;
                    }
    }
    void check(const std::string &a_step)
    {
        expect_in_order(a_step);
        expect_matches_agree(a_step);
    }
    book_order &pick() { return m_open[m_rng() % m_open.size()]; }
    void place()
    {
        static const uint8_t s_fills[] = {0, 0, 0, 50, 100, 0x80 | 50};
        static const uint64_t s_expiry[] = {0, 0, 0, 0, 999, 1000};
        const bool l_ask = m_rng() % 2;
        const uint64_t l_units = 1 + m_rng() % 20;
        const uint64_t l_ts = 10 + m_rng() % 4;
        const uint256_t l_rate = cents(50 + 25 * (m_rng() % 4));
        const uint8_t l_fill = s_fills[m_rng() % std::size(s_fills)];
        const uint64_t l_expires = s_expiry[m_rng() % std::size(s_expiry)];
        zyr_hash_fast_t h = stored(l_ask ? "KELP" : "ZORB", l_ask ? "ZORB" : "KELP", u(l_units * c_unit), l_ts,
                                   l_expires, l_fill, l_rate);
        m_open.push_back({h, h, l_ask, l_units, l_ts});
    }
    // Another party takes part of the order; the order moves to a new tail.
    void partial_fill(book_order &o)
    {
        const uint64_t l_left = 1 + m_rng() % (o.units - 1);
        o.tail = partial(o.tail, o.root, o.ask ? "KELP" : "ZORB", o.units * c_unit, l_left * c_unit, o.ts);
        o.units = l_left;
    }
    // Another party takes all of it: the order closes.
    void fill(size_t a_at)
    {
        const book_order o = m_open[a_at];
        const zyr_chain_datum_tx_t *l_tail = zyr_ledger_tx_find_datum_by_hash(ledger(), &o.tail, nullptr, false);
        int l_idx = -1;
        ASSERT_TRUE(l_tail && zyr_chain_datum_tx_out_cond_get(l_tail, DEX, &l_idx));
        tx_builder t;
        t.in_cond(o.tail, (uint32_t)l_idx).out_std(m_taker, o.units * c_unit, o.ask ? "KELP" : "ZORB");
        sign(t, m_other);
        ASSERT_EQ(add(t), 0) << m_log.dump();
        m_open.erase(m_open.begin() + (long)a_at);
    }

    std::mt19937 m_rng{146};
    std::vector<book_order> m_open;
    zyr_chain_addr_t m_taker;
};

TEST_F(DexCacheBest, StaysInTheTakersOrderThroughTheOrdersLife)
{
    for (int i = 0; i < 40; i++)
        place();
    check("placed");
    for (int round = 0; round < 6; round++) {
        const std::string l_round = "round " + std::to_string(round);
        for (int i = 0; i < 4; i++) {
            book_order &o = pick();
            if (o.units > 1)
                partial_fill(o);
        }
        check(l_round + ", partial fills");
        fill(m_rng() % m_open.size());
        fill(m_rng() % m_open.size());
        check(l_round + ", fills");
        {
            const size_t l_at = m_rng() % m_open.size();
            withdraw(m_open[l_at].root);
            m_open.erase(m_open.begin() + (long)l_at);
        }
        {
            book_order &o = pick();
            o.units = 1 + m_rng() % 20;
            o.tail = update(o.root, o.units * c_unit, o.ask ? "KELP" : "ZORB", o.ts);
        }
        check(l_round + ", withdrawal and update");
        for (int i = 0; i < 3; i++)
            place();
        check(l_round + ", placed more");
    }
}

// Undone transactions and whitelist changes: a rolled-back partial fill puts the order back at
// its previous tail and value (and the book keeps matching as the ledger does through the next
// fill), a removed pair empties both indexes, and a refill rebuilds them.
TEST_F(DexCacheBest, RollbackAndWhitelistChanges)
{
    for (int i = 0; i < 24; i++)
        place();
    book_order *l_moved = nullptr;
    for (book_order &o : m_open)
        if (o.units > 1 && !l_moved)
            l_moved = &o;
    ASSERT_NE(l_moved, nullptr);
    const book_order l_before = *l_moved;
    partial_fill(*l_moved);
    check("partial fill");
    {
        const zyr_chain_datum_tx_t *l_stored = zyr_ledger_tx_find_datum_by_hash(ledger(), &l_moved->tail, nullptr, false);
        ASSERT_NE(l_stored, nullptr);
        const size_t l_size = zyr_chain_datum_tx_get_size(l_stored);
        std::vector<uint8_t> l_copy((const uint8_t *)l_stored, (const uint8_t *)l_stored + l_size);
        const zyr_hash_fast_t l_hash = l_moved->tail;
        ASSERT_EQ(zyr_ledger_tx_remove(ledger(), (zyr_chain_datum_tx_t *)l_copy.data(), &l_hash), 0) << m_log.dump();
    }
    *l_moved = l_before;
    {
        std::shared_lock l(s_dex_cache_rwlock);
        const zyr_dex_order_cache_entry_t *e = s_dex_cache_find_root(&l_before.root);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(!memcmp(&e->tail_hash, &l_before.tail, sizeof e->tail_hash));
        EXPECT_EQ(compare256(e->value, u(l_before.units * c_unit)), 0);
    }
    check("partial fill rolled back");
    // The ledger has lost a record since the orders' tail references were taken: the spent
    // checks look their tails up again, and still see a fill made now.
    fill(0);
    place();
    check("filled and placed after the rollback");

    ASSERT_EQ(decree(pair_records(ZYR_DEX_DECREE_METHOD_PAIR_REMOVE, "KELP", c_ledger_net, "ZORB", c_ledger_net)), 0);
    {
        std::shared_lock l(s_dex_cache_rwlock);
        EXPECT_EQ(pair(), nullptr);
    }
    allow("KELP", "ZORB");
    {
        std::shared_lock l(s_dex_cache_rwlock);
        EXPECT_TRUE(index(0).empty() && index(1).empty());
    }
    cache_off();
    cache_on();
    check("pair taken off the whitelist, put back and the cache refilled");
}

} // namespace dex_best_test
