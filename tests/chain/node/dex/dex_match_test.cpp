// Matching over a real ledger: orders stored or composed and added through the ledger, the
// cache filled from it; every case runs with the cache on and off and must give one table.
// Amounts are in units of 10^12 mivanto (U), rates in coins (cents(100) = 1.0), so that the
// coin products and quotients of a case are exact unless a case wants them truncated.
// KELP/ZORB: KELP is the base.
#include "dex_srv_test_support.h"

#include "chain/node/dex/zyr_dex_match.h"
#include "sdk/core/zyr_math_convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <tuple>

using namespace dex_test;
using namespace zyr_dex;

namespace {

constexpr uint64_t U = 1000000000000ULL;
uint256_t uu(uint64_t a_units) { return u(a_units * U); }

struct fill {
    zyr_hash_fast_t tail;
    uint256_t exec_sell, exec_quote;
    bool operator==(const fill &o) const
    {
        return !memcmp(&tail, &o.tail, sizeof tail) && !compare256(exec_sell, o.exec_sell) &&
               !compare256(exec_quote, o.exec_quote);
    }
};
struct outcome {
    std::vector<fill> fills;
    uint256_t leftover;
};
std::vector<fill> fills_of(const zyr_dex_match_table_entry_t *t)
{
    std::vector<fill> v;
    for (; t; t = t->next)
        v.push_back({t->tail_hash, t->exec_sell, t->exec_quote});
    return v;
}
fill full(const zyr_hash_fast_t &h, uint64_t b) { return {h, uu(b), uint256_0}; }
fill part(const zyr_hash_fast_t &h, uint64_t b, uint64_t q) { return {h, uu(b), uu(q)}; }

class DexMatchBook : public DexSrvFixture {
protected:
    void SetUp() override
    {
        DexSrvFixture::SetUp();
        m_taker = node_test::addr(0x42, c_ledger_net);
        at(1000);
    }
public:
    zyr_hash_fast_t order(const char *a_sell, const char *a_buy, uint64_t a_units, uint64_t a_ts,
                          uint64_t a_expires = 0, uint8_t a_fill = 0, uint256_t a_rate = cents(100))
    {
        return stored(a_sell, a_buy, a_units * U, a_ts, a_expires, a_fill, a_rate);
    }
    zyr_hash_fast_t fill_to(const zyr_hash_fast_t &a_tail, const zyr_hash_fast_t &a_root, uint64_t a_prev,
                            uint64_t a_left)
    {
        return partial(a_tail, a_root, "KELP", a_prev * U, a_left * U);
    }
    // A taker selling `sell` for `buy`.
    outcome match(const char *a_sell, const char *a_buy, uint64_t a_budget, bool a_budget_buy, uint256_t a_cap = {},
                  const zyr_chain_addr_t *a_buyer = nullptr)
    {
        return match_raw(a_sell, a_buy, uu(a_budget), a_budget_buy, a_cap, a_buyer);
    }
    outcome match_raw(const char *a_sell, const char *a_buy, uint256_t a_budget, bool a_budget_buy,
                      uint256_t a_cap = {}, const zyr_chain_addr_t *a_buyer = nullptr)
    {
        zyr_dex_match_criteria_t c = {};
        c.sell_token = a_sell;
        c.buy_token = a_buy;
        c.sell_net_id = c.buy_net_id = c_ledger_net;
        c.rate_cap = a_cap;
        c.budget = a_budget;
        c.buyer_addr = a_buyer ? a_buyer : &m_taker;
        c.is_budget_buy = a_budget_buy;
        outcome o;
        o.leftover = u(777777); // what the matcher leaves untouched shows
        zyr_dex_match_table_entry_t *t = s_dex_matches_build_by_criteria(&m_net, &c, &o.leftover);
        o.fills = fills_of(t);
        s_dex_match_table_free(t);
        return o;
    }
    // A bid taker (sells ZORB for KELP) with a budget in KELP.
    outcome buy_base(uint64_t a_budget, uint256_t a_cap = {}) { return match("ZORB", "KELP", a_budget, true, a_cap); }
    zyr_dex_match_table_entry_t *by_hashes(std::vector<zyr_hash_fast_t> a_hashes, uint64_t a_budget, int *a_code,
                                           uint256_t *a_left, const zyr_chain_addr_t *a_buyer = nullptr)
    {
        return s_dex_matches_build_by_hashes(&m_net, a_hashes.data(), a_hashes.size(), uu(a_budget), true,
                                             a_buyer ? a_buyer : &m_taker, a_code, a_left);
    }
    zyr_chain_addr_t m_taker;
};

class DexMatch : public DexMatchBook, public ::testing::WithParamInterface<bool> {
protected:
    // The source under test, once the book is in the ledger.
    void source()
    {
        if (GetParam())
            cache_on();
    }
};

TEST_P(DexMatch, UnlimitedBudgetTakesEveryLiveOrderWhole)
{
    zyr_hash_fast_t a = order("KELP", "ZORB", 100, 10, 0, 100, cents(100));
    zyr_hash_fast_t b = order("KELP", "ZORB", 40, 11, 1000, 0x80 | 50, cents(150)); // expires now: live
    order("KELP", "ZORB", 50, 12, 999, 0, cents(120));                              // expired
    order("ZORB", "KELP", 50, 13, 0, 0, cents(100));                                // same side as the taker
    source();
    outcome o = buy_base(0);
    EXPECT_EQ(o.fills, (std::vector<fill>{full(a, 100), full(b, 40)}));
    EXPECT_EQ(compare256(o.leftover, uint256_0), 0);
    // The taker's own orders are left out entirely.
    outcome own = match("ZORB", "KELP", 0, true, {}, &m_addr);
    EXPECT_TRUE(own.fills.empty());
}

TEST_P(DexMatch, BudgetInBaseFillsBestFirstAndStops)
{
    zyr_hash_fast_t a = order("KELP", "ZORB", 3, 10, 0, 0, cents(100));
    zyr_hash_fast_t b = order("KELP", "ZORB", 5, 10, 0, 0, cents(150));
    order("KELP", "ZORB", 7, 10, 0, 0, cents(200));
    source();
    struct row {
        uint64_t budget;
        std::vector<fill> want;
        uint64_t left;
    };
    for (const row &r : std::vector<row>{
             {3, {full(a, 3)}, 0},                 // exactly the best ask
             {8, {full(a, 3), full(b, 5)}, 0},     // exactly the first two
             {6, {full(a, 3), fill{b, uu(3), u(4500000000000)}}, 0}, // partial: quote 3 x 1.5
         }) {
        outcome o = buy_base(r.budget);
        EXPECT_EQ(o.fills, r.want) << "budget " << r.budget;
        EXPECT_EQ(compare256(o.leftover, uu(r.left)), 0) << "budget " << r.budget;
    }
}

TEST_P(DexMatch, AllOrNothingIsSkippedAndTheRemainderGoesOn)
{
    order("KELP", "ZORB", 5, 10, 0, 100, cents(100));
    zyr_hash_fast_t small = order("KELP", "ZORB", 3, 10, 0, 100, cents(150));
    source();
    outcome o = buy_base(4);
    EXPECT_EQ(o.fills, (std::vector<fill>{full(small, 3)}));
    EXPECT_EQ(compare256(o.leftover, uu(1)), 0);
}

TEST_P(DexMatch, MinimumFillFromCurrentValue)
{
    zyr_hash_fast_t a = order("KELP", "ZORB", 10, 10, 0, 50, cents(100)); // minimum 5
    source();
    outcome ok = buy_base(5);
    EXPECT_EQ(ok.fills, (std::vector<fill>{part(a, 5, 5)}));
    outcome short_of_min = buy_base(4);
    EXPECT_TRUE(short_of_min.fills.empty());
    EXPECT_EQ(compare256(short_of_min.leftover, uu(4)), 0);
}

TEST_P(DexMatch, ExhaustedOrderIsTakenWholeOrNotAtAll)
{
    // Opened with 10 and a minimum of 50 % of that; 4 are left.
    zyr_hash_fast_t root = order("KELP", "ZORB", 10, 10, 0, 0x80 | 50, cents(100));
    zyr_hash_fast_t tail = fill_to(root, root, 10, 4);
    source();
    EXPECT_EQ(buy_base(4).fills, (std::vector<fill>{full(tail, 4)}));
    outcome o = buy_base(3);
    EXPECT_TRUE(o.fills.empty());
    EXPECT_EQ(compare256(o.leftover, uu(3)), 0);
}

TEST_P(DexMatch, TiesAndTheOrderOfEachSide)
{
    zyr_hash_fast_t old = order("KELP", "ZORB", 7, 5, 0, 0, cents(100));
    zyr_hash_fast_t t1 = order("KELP", "ZORB", 8, 9, 0, 0, cents(100));
    zyr_hash_fast_t t2 = order("KELP", "ZORB", 9, 9, 0, 0, cents(100));
    zyr_hash_fast_t cheap = order("KELP", "ZORB", 6, 20, 0, 0, cents(50));
    // Bids: 100 ZORB at 1.0, 2.0 and 4.0 (25, 50, 100 KELP).
    zyr_hash_fast_t b1 = order("ZORB", "KELP", 100, 5, 0, 0, cents(100));
    zyr_hash_fast_t b4 = order("ZORB", "KELP", 100, 5, 0, 0, cents(400));
    zyr_hash_fast_t b2 = order("ZORB", "KELP", 100, 5, 0, 0, cents(200));
    source();
    const bool l_t1_first = memcmp(&t1, &t2, sizeof t1) < 0;
    std::vector<fill> asks = {full(cheap, 6), full(old, 7), full(l_t1_first ? t1 : t2, l_t1_first ? 8 : 9),
                              full(l_t1_first ? t2 : t1, l_t1_first ? 9 : 8)};
    EXPECT_EQ(buy_base(0).fills, asks);
    std::vector<fill> bids = {full(b4, 25), full(b2, 50), full(b1, 100)};
    EXPECT_EQ(match("KELP", "ZORB", 0, false).fills, bids);
    // An ask taker's limited budget goes to the highest bid first.
    EXPECT_EQ(match("KELP", "ZORB", 30, false).fills, (std::vector<fill>{full(b4, 25), part(b2, 5, 10)}));
}

TEST_P(DexMatch, BudgetInQuote)
{
    // 10 KELP at 3.0: 10 U of ZORB buy 3333333333333 mivanto of KELP, worth one less.
    zyr_hash_fast_t a = order("KELP", "ZORB", 10, 10, 0, 0, cents(300));
    source();
    outcome o = match("ZORB", "KELP", 10, false);
    EXPECT_EQ(o.fills, (std::vector<fill>{fill{a, u(3333333333333), uu(10)}}));
    EXPECT_EQ(compare256(o.leftover, uint256_0), 0);
    outcome whole = match("ZORB", "KELP", 35, false);
    EXPECT_EQ(whole.fills, (std::vector<fill>{full(a, 10)}));
    EXPECT_EQ(compare256(whole.leftover, uu(5)), 0);
}

TEST_P(DexMatch, RateCapIsInclusiveForBothSides)
{
    zyr_hash_fast_t a1 = order("KELP", "ZORB", 5, 10, 0, 0, cents(100));
    order("KELP", "ZORB", 5, 10, 0, 0, cents(200));
    order("ZORB", "KELP", 100, 10, 0, 0, cents(100));
    zyr_hash_fast_t b2 = order("ZORB", "KELP", 100, 10, 0, 0, cents(200));
    source();
    EXPECT_EQ(buy_base(0, cents(100)).fills, (std::vector<fill>{full(a1, 5)}));
    EXPECT_EQ(match("KELP", "ZORB", 0, false, cents(200)).fills, (std::vector<fill>{full(b2, 50)}));
}

TEST_P(DexMatch, PairNotWhitelisted)
{
    order("MZORB", "ZORB", 5, 10, 0, 0, cents(100));
    source();
    m_log.clear();
    outcome o = match("ZORB", "MZORB", 9, true);
    EXPECT_TRUE(o.fills.empty());
    EXPECT_EQ(compare256(o.leftover, uu(9)), 0);
    EXPECT_EQ(m_log.dump().find("not whitelisted!") != std::string::npos, !GetParam()) << m_log.dump();
}

TEST_P(DexMatch, ByHashes)
{
    zyr_hash_fast_t root = order("KELP", "ZORB", 10, 10, 0, 0, cents(100));
    zyr_hash_fast_t mid = fill_to(root, root, 10, 8);
    zyr_hash_fast_t tail = fill_to(mid, root, 8, 4);
    zyr_hash_fast_t newer = order("KELP", "ZORB", 8, 11, 500, 0, cents(100)); // expired: still taken
    zyr_hash_fast_t bid = order("ZORB", "KELP", 8, 11, 0, 0, cents(100));
    zyr_hash_fast_t other_pair = order("TKN", "ZORB", 8, 11, 0, 0, cents(100));
    zyr_hash_fast_t gone = order("KELP", "ZORB", 8, 11, 0, 0, cents(100));
    withdraw(gone);
    zyr_hash_fast_t four = order("KELP", "ZORB", 4, 20, 0, 0, cents(100));
    zyr_hash_fast_t eight = order("KELP", "ZORB", 8, 21, 0, 10, cents(100));
    source();
    int code = -1;
    uint256_t left = u(55);
    zyr_dex_match_table_entry_t *t = by_hashes({root, mid, tail, gone}, 0, &code, &left);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(fills_of(t), (std::vector<fill>{full(tail, 4)}));
    s_dex_match_table_free(t);
    // Expiry plays no part when orders are named.
    t = by_hashes({newer}, 0, &code, &left);
    EXPECT_EQ(fills_of(t), (std::vector<fill>{full(newer, 8)}));
    EXPECT_EQ(compare256(left, u(55)), 0);
    s_dex_match_table_free(t);

    t = by_hashes({eight, four}, 10, &code, &left);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(fills_of(t), (std::vector<fill>{full(four, 4), part(eight, 6, 6)}));
    EXPECT_EQ(compare256(left, uint256_0), 0);
    s_dex_match_table_free(t);

    struct row {
        std::vector<zyr_hash_fast_t> hashes;
        const zyr_chain_addr_t *buyer;
        int code;
    } rows[] = {
        {{root, bid}, nullptr, 6},
        {{root, other_pair}, nullptr, 5},
        {{root, newer}, &m_addr, 4},
        {{}, nullptr, 1},
    };
    for (const row &r : rows) {
        code = -1;
        EXPECT_EQ(by_hashes(r.hashes, 0, &code, &left, r.buyer), nullptr);
        EXPECT_EQ(code, r.code);
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, DexMatch, ::testing::Values(false, true),
                         [](const auto &i) { return i.param ? "cache" : "ledger"; });

// The two sources side by side on one book.
TEST_F(DexMatchBook, MatchCacheAndLedgerAgreeOnOneBook)
{
    at(1000);
    for (uint64_t i = 0; i < 6; i++) {
        order("KELP", "ZORB", 5 + i, 10 + i % 3, 0, (uint8_t)(i % 2 ? 0 : 40), cents(100 + 25 * (i % 4)));
        order("ZORB", "KELP", 20 + i, 10 + i % 2, 0, (uint8_t)(i % 3 ? 0 : 100), cents(50 + 25 * (i % 3)));
    }
    zyr_chain_addr_t l_taker = node_test::addr(0x42, c_ledger_net);
    auto l_run = [&](const char *s, const char *b, uint64_t budget, bool buy) {
        zyr_dex_match_criteria_t c = {s, b, c_ledger_net, c_ledger_net, {}, uu(budget), &l_taker, buy};
        uint256_t left = {};
        zyr_dex_match_table_entry_t *t = s_dex_matches_build_by_criteria(&m_net, &c, &left);
        auto r = std::make_pair(fills_of(t), left);
        s_dex_match_table_free(t);
        return r;
    };
    std::vector<std::tuple<const char *, const char *, uint64_t, bool>> l_cases = {
        {"ZORB", "KELP", 0, true},  {"ZORB", "KELP", 17, true}, {"ZORB", "KELP", 23, false},
        {"KELP", "ZORB", 0, false}, {"KELP", "ZORB", 30, false}, {"KELP", "ZORB", 12, true},
    };
    std::vector<std::pair<std::vector<fill>, uint256_t>> l_ledger;
    for (auto &[s, b, budget, buy] : l_cases)
        l_ledger.push_back(l_run(s, b, budget, buy));
    cache_on();
    for (size_t i = 0; i < l_cases.size(); i++) {
        auto &[s, b, budget, buy] = l_cases[i];
        auto r = l_run(s, b, budget, buy);
        EXPECT_EQ(r.first, l_ledger[i].first) << "case " << i;
        EXPECT_EQ(compare256(r.second, l_ledger[i].second), 0) << "case " << i;
        EXPECT_FALSE(r.first.empty()) << "case " << i;
    }
}

// The cache path reads the cache, not the ledger: an order the ledger holds but the cache was
// never told about is not matched, and a cached order whose output the ledger reports spent is
// skipped by hash.
TEST_F(DexMatchBook, MatchCachePathLooksUpByHashOnly)
{
    at(1000);
    zyr_hash_fast_t cached = order("KELP", "ZORB", 5, 10, 0, 0, cents(100));
    zyr_hash_fast_t spent = order("KELP", "ZORB", 6, 10, 0, 0, cents(100));
    cache_on();
    zyr_ledger_tx_add_notify_remove(ledger(), s_dex_cache_tx_notify, &m_net);
    order("KELP", "ZORB", 7, 10, 0, 0, cents(100));
    fill_to(spent, spent, 6, 2);
    zyr_chain_addr_t l_taker = node_test::addr(0x42, c_ledger_net);
    zyr_dex_match_criteria_t c = {"ZORB", "KELP", c_ledger_net, c_ledger_net, {}, {}, &l_taker, true};
    uint256_t left = {};
    zyr_dex_match_table_entry_t *t = s_dex_matches_build_by_criteria(&m_net, &c, &left);
    EXPECT_EQ(fills_of(t), (std::vector<fill>{full(cached, 5)}));
    s_dex_match_table_free(t);

    zyr_dex_match_table_entry_t e;
    zyr_dex_pair_key_t k;
    EXPECT_EQ(s_dex_match_snapshot_by_tail(&m_net, &spent, &e, &k), -5);
    zyr_hash_fast_t l_unknown = cached;
    l_unknown.raw[0] ^= 1;
    EXPECT_EQ(s_dex_match_snapshot_by_tail(&m_net, &l_unknown, &e, &k), -2);
    ASSERT_EQ(zyr_ledger_tx_add_notify(ledger(), s_dex_cache_tx_notify, &m_net), 0);
}

// Between the ledger's removal of an order's transaction and the cache hearing of it, the
// order's record still refers to the freed ledger record: the ledger knows a record has gone
// since the reference was taken, looks the tail up by hash, finds nothing and the order is not
// matched.
TEST_F(DexMatchBook, MatchCachePathOutlivesARemovedLedgerRecord)
{
    at(1000);
    zyr_hash_fast_t kept = order("KELP", "ZORB", 5, 10);
    zyr_hash_fast_t gone = order("KELP", "ZORB", 6, 11);
    cache_on();
    zyr_ledger_tx_add_notify_remove(ledger(), s_dex_cache_tx_notify, &m_net);
    {
        const zyr_chain_datum_tx_t *l_stored = zyr_ledger_tx_find_datum_by_hash(ledger(), &gone, nullptr, false);
        ASSERT_NE(l_stored, nullptr);
        std::vector<uint8_t> l_copy((const uint8_t *)l_stored, (const uint8_t *)l_stored + zyr_chain_datum_tx_get_size(l_stored));
        ASSERT_EQ(zyr_ledger_tx_remove(ledger(), (zyr_chain_datum_tx_t *)l_copy.data(), &gone), 0);
    }
    {
        std::shared_lock l(s_dex_cache_rwlock);
        ASSERT_NE(s_dex_cache_find_tail(&gone), nullptr); // the cache was not told
    }
    EXPECT_EQ(buy_base(0).fills, (std::vector<fill>{full(kept, 5)}));
    ASSERT_EQ(zyr_ledger_tx_add_notify(ledger(), s_dex_cache_tx_notify, &m_net), 0);
}

// The cache path asks the ledger about a group of orders ahead of the one it decides on, in
// groups of 4, 8, 16, then 32: outputs the ledger reports spent are skipped wherever they fall
// (either side of a group's edge, at the end of the book), and a budget that runs out within a
// group takes exactly the orders before it.
TEST_F(DexMatchBook, MatchCachePathSkipsSpentOrdersAcrossLookupGroups)
{
    at(1000);
    std::vector<zyr_hash_fast_t> l_book;
    for (uint64_t i = 0; i < 40; i++)
        l_book.push_back(order("KELP", "ZORB", 2, 10 + i));
    cache_on();
    zyr_ledger_tx_add_notify_remove(ledger(), s_dex_cache_tx_notify, &m_net);
    const std::vector<size_t> l_spent = {0, 3, 4, 11, 12, 27, 28, 29, 39};
    for (size_t i : l_spent)
        fill_to(l_book[i], l_book[i], 2, 1);
    std::vector<fill> l_open;
    for (size_t i = 0; i < l_book.size(); i++)
        if (std::find(l_spent.begin(), l_spent.end(), i) == l_spent.end())
            l_open.push_back(full(l_book[i], 2));
    EXPECT_EQ(buy_base(0).fills, l_open);
    for (size_t n : {1u, 3u, 4u, 9u, 25u, 30u}) {
        outcome o = buy_base(2 * n);
        EXPECT_EQ(o.fills, std::vector<fill>(l_open.begin(), l_open.begin() + (long)n)) << n << " orders";
        EXPECT_EQ(compare256(o.leftover, uint256_0), 0) << n << " orders";
    }
    ASSERT_EQ(zyr_ledger_tx_add_notify(ledger(), s_dex_cache_tx_notify, &m_net), 0);
}

} // namespace

namespace {

uint256_t dec(const char *a_text) { return zyr_uint256_scan_uninteger(a_text); }
const uint256_t c_2_255 = {(uint128_t)1 << 127, 0};
const uint256_t c_2_200 = {(uint128_t)1 << 72, 0};
const uint256_t c_one_mivanto = {0, 1};
// floor((2^256 - 1) / 10^18): the largest bid value at a rate of one mivanto whose base worth
// still multiplies back within 256 bits.
const char *const c_bid_max = "115792089237316195423570985008687907853269984665640564039457";

// The requirements a table stands for (no fee is due on the fixture's pair).
int requirements(zyr_chain_net_t *a_net, const zyr_dex_match_table_entry_t *t, uint256_t *a_base, uint256_t *a_quote)
{
    zyr_dex_requirements_t r = {};
    uint256_t l_fee = {0, 3};
    int rc = s_dex_requirements_build(a_net, t, &l_fee, nullptr, nullptr, 1000, &r);
    *a_base = r.amount_base;
    *a_quote = r.amount_quote;
    s_dex_requirements_free(&r);
    return rc;
}

} // namespace

// Amounts past 256 bits, from the order cache and from a ledger scan: an order whose whole value
// cannot be priced is never matched, an order that would carry a table's total past 256 bits is
// left out, and the orders that just fit are matched with their exact amounts.
TEST_P(DexMatch, AmountsThatDoNotFitAreNeverMatched)
{
    struct row {
        const char *name;
        const char *sell; // the order's sell token (KELP: an ask)
        uint256_t value, rate;
        bool matched;
        const char *quote; // the quote the requirements count for the taker when matched
    } rows[] = {
        {"ask at 2^255", "KELP", uu(100), c_2_255, false, nullptr},
        {"ask at 2^256 - 1", "KELP", uu(1), uint256_max, false, nullptr},
        {"ask value x rate = 2^256", "KELP", {0, (uint128_t)1 << 56}, c_2_200, false, nullptr},
        {"ask value x rate just below 2^256", "KELP", {0, ((uint128_t)1 << 56) - 1}, c_2_200, true,
         "115792089237316193816632940749697632311307892324477961517254"},
        {"bid whose base worth needs 2^256", "ZORB", uint256_t{}, c_one_mivanto, false, nullptr},
        {"bid whose base worth just fits", "ZORB", dec(c_bid_max), c_one_mivanto, true, c_bid_max},
        // At one coin the base worth is the value itself; multiplied back by the rate it needs
        // 1.2 x 10^77 before the coin division, past 2^256.
        {"bid whose base worth x rate does not fit", "ZORB",
         dec("120000000000000000000000000000000000000000000000000000000000"), cents(100), false, nullptr},
    };
    rows[4].value = dec(c_bid_max);
    rows[4].value.lo += 1;
    std::vector<zyr_hash_fast_t> hashes;
    for (uint64_t i = 0; i < std::size(rows); i++)
        hashes.push_back(stored(rows[i].sell, rows[i].sell[0] == 'K' ? "ZORB" : "KELP", rows[i].value, 10 + i, 0, 0,
                                rows[i].rate));
    source();
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(rows[i].name);
        const bool l_ask = rows[i].sell[0] == 'K';
        // A taker without a limit, then a taker naming the order.
        zyr_dex_match_criteria_t c = {l_ask ? "ZORB" : "KELP", l_ask ? "KELP" : "ZORB", c_ledger_net, c_ledger_net,
                                      rows[i].rate, {}, &m_taker, l_ask};
        uint256_t left = u(9);
        zyr_dex_match_table_entry_t *t = s_dex_matches_build_by_criteria(&m_net, &c, &left);
        std::vector<zyr_hash_fast_t> tails;
        for (const zyr_dex_match_table_entry_t *e = t; e; e = e->next)
            tails.push_back(e->tail_hash);
        const bool l_found = std::find_if(tails.begin(), tails.end(), [&](const zyr_hash_fast_t &h) {
                                 return !memcmp(&h, &hashes[i], sizeof h);
                             }) != tails.end();
        EXPECT_EQ(l_found, rows[i].matched);
        s_dex_match_table_free(t);
        int code = -1;
        t = s_dex_matches_build_by_hashes(&m_net, &hashes[i], 1, uint256_0, l_ask, &m_taker, &code, &left);
        EXPECT_EQ(t != nullptr, rows[i].matched);
        if (t && rows[i].quote) {
            // The exact amounts: the whole order, at its rate, truncated once.
            uint256_t base, quote;
            ASSERT_EQ(requirements(&m_net, t, &base, &quote), 0);
            EXPECT_EQ(compare256(quote, dec(rows[i].quote)), 0) << zyr_uint256_to_char_ex(quote).int_str;
            const uint256_t l_base = l_ask ? rows[i].value : dec((std::string(c_bid_max) + "000000000000000000").c_str());
            EXPECT_EQ(compare256(base, l_base), 0) << zyr_uint256_to_char_ex(base).int_str;
            EXPECT_EQ(compare256(t->exec_sell, l_base), 0);
        }
        s_dex_match_table_free(t);
    }
}

// Dust asks, from the order cache and from a ledger scan: an ask whose value x rate is under one
// quote mivanto would hand its base over for nothing and is not matched, whole or in part;
// the asks that just pay one mivanto are matched with their exact amounts.
TEST_P(DexMatch, DustAsksAreNotMatched)
{
    const uint256_t c_milli = {0, (uint128_t)c_coin / 1000};
    struct row {
        const char *name;
        uint64_t value;
        uint256_t rate;
        uint64_t quote; // 0: not matched
    } rows[] = {
        {"1 at 0.5", 1, cents(50), 0},
        {"999 at 0.001", 999, c_milli, 0},
        {"2 at 0.5", 2, cents(50), 1},
        {"3 at 0.5 pays the floor", 3, cents(50), 1},
        {"1000 at 0.001", 1000, c_milli, 1},
    };
    std::vector<zyr_hash_fast_t> hashes;
    for (uint64_t i = 0; i < std::size(rows); i++)
        hashes.push_back(stored("KELP", "ZORB", rows[i].value, 10 + i, 0, 0, rows[i].rate));
    source();
    // A taker without a limit takes every ask that pays, and nothing else.
    outcome all = match_raw("ZORB", "KELP", uint256_0, true);
    for (size_t i = 0; i < std::size(rows); i++) {
        SCOPED_TRACE(rows[i].name);
        auto it = std::find_if(all.fills.begin(), all.fills.end(),
                               [&](const fill &f) { return !memcmp(&f.tail, &hashes[i], sizeof f.tail); });
        EXPECT_EQ(it != all.fills.end(), rows[i].quote != 0);
        int code = -1;
        uint256_t left = {};
        zyr_dex_match_table_entry_t *t =
            s_dex_matches_build_by_hashes(&m_net, &hashes[i], 1, uint256_0, true, &m_taker, &code, &left);
        EXPECT_EQ(t != nullptr, rows[i].quote != 0);
        if (t) {
            uint256_t base, quote;
            ASSERT_EQ(requirements(&m_net, t, &base, &quote), 0);
            EXPECT_EQ(compare256(base, u(rows[i].value)), 0) << zyr_uint256_to_char_ex(base).int_str;
            EXPECT_EQ(compare256(quote, u(rows[i].quote)), 0) << zyr_uint256_to_char_ex(quote).int_str;
        }
        s_dex_match_table_free(t);
    }
    // A budget of one base mivanto: every part it could take pays under one quote mivanto (at
    // 0.001, or the whole 1-at-0.5 ask): nothing is taken and the budget stays.
    outcome one = match_raw("ZORB", "KELP", u(1), true);
    EXPECT_EQ(one.fills, std::vector<fill>{});
    EXPECT_EQ(compare256(one.leftover, u(1)), 0);
    // Two take the whole 2-at-0.5 ask, the first that pays.
    outcome two = match_raw("ZORB", "KELP", u(2), true);
    EXPECT_EQ(two.fills, (std::vector<fill>{{hashes[2], u(2), uint256_0}}));
    EXPECT_EQ(compare256(two.leftover, uint256_0), 0);
}

// Two bids whose base worths together pass 2^256: a taker without a limit is matched with the
// first (older) one only; a taker naming both the same; the requirements of a table holding
// both (made by hand) are refused.
TEST_P(DexMatch, TotalsThatWouldWrapAreRefused)
{
    const uint256_t l_value = dec("100000000000000000000000000000000000000000000000000000000000"); // 10^59
    const uint256_t l_base = dec("100000000000000000000000000000000000000000000000000000000000000000000000000000");
    zyr_hash_fast_t first = stored("ZORB", "KELP", l_value, 10, 0, 0, c_one_mivanto);
    zyr_hash_fast_t second = stored("ZORB", "KELP", l_value, 11, 0, 0, c_one_mivanto);
    source();
    outcome o = match_raw("KELP", "ZORB", uint256_0, false);
    EXPECT_EQ(o.fills, (std::vector<fill>{{first, l_base, uint256_0}}));
    int code = -1;
    uint256_t left = {};
    zyr_dex_match_table_entry_t *t = by_hashes({first, second}, 0, &code, &left);
    EXPECT_EQ(fills_of(t), (std::vector<fill>{{first, l_base, uint256_0}}));
    ASSERT_NE(t, nullptr);
    // A limited budget cannot pass 2^256 in its own unit: the second bid is filled in part.
    s_dex_match_table_free(t);
    o = match_raw("KELP", "ZORB", uint256_max, false);
    ASSERT_EQ(o.fills.size(), 2u);
    EXPECT_LE(compare256(o.fills[1].exec_sell, s_sub(uint256_max, l_base)), 0);
    EXPECT_FALSE(IS_ZERO_256(o.fills[1].exec_sell));

    // A table that sums past 2^256 in either total: refused, whatever built it.
    zyr_dex_match_table_entry_t *a = (zyr_dex_match_table_entry_t *)calloc(1, sizeof *a);
    zyr_dex_match_table_entry_t *b = (zyr_dex_match_table_entry_t *)calloc(1, sizeof *b);
    a->pair_key = (zyr_dex_pair_key_t *)calloc(1, sizeof(zyr_dex_pair_key_t));
    snprintf(a->pair_key->token_base, sizeof a->pair_key->token_base, "KELP");
    snprintf(a->pair_key->token_quote, sizeof a->pair_key->token_quote, "ZORB");
    a->next = b;
    b->pair_key = a->pair_key;
    for (auto *e : {a, b}) {
        e->exec_sell = c_2_255;
        e->rate = c_one_mivanto;
    }
    uint256_t base, quote;
    EXPECT_EQ(requirements(&m_net, a, &base, &quote), -6);
    b->exec_sell = s_sub(c_2_255, u(1));
    EXPECT_EQ(requirements(&m_net, a, &base, &quote), 0);
    EXPECT_EQ(compare256(base, uint256_max), 0);
    // An ask whose product passes 2^256 is refused even alone.
    b->next = nullptr;
    a->rate = uint256_max;
    EXPECT_EQ(requirements(&m_net, a, &base, &quote), -6);
    s_dex_match_table_free(a);
}

// Placing an order that no trade could price is refused; an update to such a value as well.
TEST_F(DexMatchBook, OrdersThatCannotBePricedAreRefusedWhenPlaced)
{
    uint256_t l_fee = u(3);
    struct row {
        const char *sell, *buy;
        uint256_t value, rate;
        int code;
    } rows[] = {
        {"KELP", "ZORB", uu(100), c_2_255, 8},
        {"KELP", "ZORB", uu(1), uint256_max, 8},
        {"KELP", "ZORB", {0, (uint128_t)1 << 56}, c_2_200, 8},
        {"ZORB", "KELP", uu(1), c_one_mivanto, 0},
        {"ZORB", "KELP", uint256_max, c_one_mivanto, 8},
    };
    for (const row &r : rows) {
        zyr_chain_datum_tx_t *tx = nullptr;
        if (!r.code)
            fund(r.value, r.sell);
        uint256_t l_value = r.value, l_rate = r.rate;
        EXPECT_EQ(zyr_chain_net_srv_dex_create(&m_net, r.buy, r.sell, &l_value, &l_rate, 0, &l_fee, nullptr, &m_addr, &tx),
                  r.code)
            << r.sell << " " << zyr_uint256_to_char_ex(r.value).int_str;
        zyr_chain_datum_tx_delete(tx);
    }
    zyr_hash_fast_t order = stored("KELP", "ZORB", u(1), 10, 0, 0, c_2_200);
    uint256_t l_new = {0, (uint128_t)1 << 56};
    zyr_chain_datum_tx_t *tx = nullptr;
    EXPECT_EQ(zyr_chain_net_srv_dex_update(&m_net, &order, true, &l_new, &l_fee, nullptr, &m_addr, &tx), 1);
    EXPECT_EQ(tx, nullptr);
}
