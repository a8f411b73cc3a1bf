// The market history rebuilt from a real ledger: trades of the taker composed by the trade
// composer or built by hand, read back by the full scan and by the walk of one order.
#include "dex_history_test_support.h"

#include <gtest/gtest.h>

using namespace dex_test;
using namespace zyr_dex;

namespace {

class DexHistoryLedger : public DexHistoryFixture {};

const uint64_t T = 10 * DAY + 3600; // a Sunday, 01:00 UTC

TEST_F(DexHistoryLedger, ScanTotalsAndSeriesWithFlatFillers)
{
    zyr_hash_fast_t a = order("KELP", "ZORB", 10, T - 60, rate_x10(20));
    zyr_hash_fast_t b = order("KELP", "ZORB", 5, T - 50, rate_x10(30));
    buy({a}, T);
    buy({b}, T + 3 * DAY);
    order("KELP", "ZORB", 7, T, rate_x10(40)); // open: no trade

    rebuilt plain = rebuild();
    ASSERT_EQ(plain.rc, 0);
    EXPECT_EQ(plain.totals.trades, 2);
    EXPECT_EQ(coin_text(plain.totals.sum_base), "15.0");
    EXPECT_EQ(coin_text(plain.totals.sum_quote), "35.0");
    EXPECT_EQ(coin_text(plain.totals.last_price), "3.0");
    EXPECT_EQ(plain.size(), 0u); // no bucket length: totals only

    rebuilt filled = rebuild(nullptr, DAY, true);
    ASSERT_EQ(filled.size(), 4u) << json_object_to_json_string(filled.arr);
    const uint64_t day0 = T - T % DAY;
    for (size_t i = 0; i < 4; i++)
        EXPECT_EQ(str(filled.at(i), "ts"), std::to_string(day0 + i * DAY)) << i;
    EXPECT_EQ(str(filled.at(0), "open"), "2.0");
    EXPECT_EQ(str(filled.at(0), "first_ts"), std::to_string(T));
    EXPECT_EQ(str(filled.at(0), "volume_quote"), "20.0");
    for (size_t i : {1, 2}) {
        json_object *f = filled.at(i);
        for (const char *k : {"open", "high", "low", "close"})
            EXPECT_EQ(str(f, k), "2.0") << i << k;
        EXPECT_EQ(str(f, "volume_base"), "0.0");
        EXPECT_EQ(str(f, "trades"), "0");
        EXPECT_EQ(str(f, "first_ts"), std::to_string(day0 + i * DAY));
        EXPECT_EQ(str(f, "last_ts"), std::to_string(day0 + (i + 1) * DAY - 1));
    }
    EXPECT_EQ(str(filled.at(3), "close"), "3.0");
    EXPECT_EQ(str(filled.at(3), "trades"), "1");
    EXPECT_EQ(rebuild(nullptr, DAY, false).size(), 2u);

    // Both window bounds are inclusive; a buyer filter keeps the taker's trades only.
    EXPECT_EQ(rebuild(nullptr, 0, false, T, T).totals.trades, 1);
    EXPECT_EQ(rebuild(nullptr, 0, false, T + 1, T + 3 * DAY - 1).totals.trades, 0);
    EXPECT_EQ(rebuild(nullptr, 0, false, 0, 0, nullptr, &m_taker).totals.trades, 2);
    EXPECT_EQ(rebuild(nullptr, 0, false, 0, 0, nullptr, &m_addr).totals.trades, 0);
    EXPECT_EQ(rebuild(nullptr, 0, false, 0, 0, &m_taker).totals.trades, 0);
    // Another pair's trades are not this pair's.
    EXPECT_EQ(rebuild(nullptr, 0, false, 0, 0, nullptr, nullptr, "TKN", "ZORB").totals.trades, 0);
}

TEST_F(DexHistoryLedger, ChainWalkSkipsUpdatesAndStopsAtAGrowingResidual)
{
    zyr_hash_fast_t root = order("KELP", "ZORB", 10, T, rate_x10(25));
    zyr_hash_fast_t t1 = hand(root, root, T + 10, {6 * COIN, ZYR_DEX_TX_TYPE_TRADE, 10 * COIN});
    step upd;
    upd.left = 6 * COIN;
    upd.tx_type = ZYR_DEX_TX_TYPE_UPDATE;
    upd.signer = m_payer;
    zyr_hash_fast_t t2 = hand(t1, root, T + 20, upd);
    zyr_hash_fast_t t3 = hand(t2, root, T + 30, {2 * COIN, ZYR_DEX_TX_TYPE_TRADE, 10 * COIN});
    m_log.clear();
    hand(t3, root, T + 40, {3 * COIN, ZYR_DEX_TX_TYPE_TRADE, 0});

    for (const zyr_hash_fast_t &named : {root}) {
        rebuilt r = rebuild(&named, DAY);
        ASSERT_EQ(r.rc, 0);
        EXPECT_EQ(r.totals.trades, 2);
        EXPECT_EQ(coin_text(r.totals.sum_base), "8.0");
        EXPECT_EQ(coin_text(r.totals.sum_quote), "20.0");
        EXPECT_EQ(r.totals.last_ts, T + 30);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(str(r.at(0), "last_ts"), std::to_string(T + 30));
    }
    EXPECT_NE(m_log.dump().find("{ chain walk } residual 3.0 >= prev value 2.0 (data corruption?)"),
              std::string::npos)
        << m_log.dump();
    // The scan sees the same two trades, and no trade in the update.
    EXPECT_EQ(rebuild().totals.trades, 2);
    // An order of another pair, or one the ledger lacks, gives an empty series.
    zyr_hash_fast_t other = order("TKN", "ZORB", 3, T, rate_x10(10));
    hand(other, other, T + 50, {0, ZYR_DEX_TX_TYPE_TRADE, 3 * COIN});
    EXPECT_EQ(rebuild(&other, DAY).totals.trades, 0);
    EXPECT_EQ(rebuild(&other, DAY, false, 0, 0, nullptr, nullptr, "TKN", "ZORB").totals.trades, 1);
    zyr_hash_fast_t missing = node_test::hash(0x5A);
    EXPECT_EQ(rebuild(&missing, DAY).size(), 0u);
}

TEST_F(DexHistoryLedger, RefundsAreNotTradedButTheSellersOwnFeeIsNoRefund)
{
    // Closing trade of 10 KELP that pays 1 KELP back to the seller: 9 traded.
    zyr_hash_fast_t a = order("KELP", "ZORB", 10, T, rate_x10(20));
    step s;
    s.pay = 18 * COIN;
    s.refund = 1 * COIN;
    hand(a, a, T + 1, s);
    rebuilt r = rebuild();
    EXPECT_EQ(coin_text(r.totals.sum_base), "9.0");
    EXPECT_EQ(coin_text(rebuild(&a).totals.sum_base), "9.0");

    // The seller collects the network's service fee of 1 TKN and sells TKN: of its three TKN
    // back, the output equal to the fee is the fee, the other two are the refund.
    {
        std::unique_lock l(s_dex_cache_rwlock);
        zyr_dex_net_fee_t *f = s_dex_net_fee_get_or_create(c_ledger_net);
        ASSERT_NE(f, nullptr);
        f->fee_amount = coins(1);
        f->fee_addr = m_addr;
    }
    zyr_hash_fast_t n = order("TKN", "ZORB", 10, T, rate_x10(10));
    step fee;
    fee.pay = 8 * COIN;
    fee.refund = 2 * COIN;
    fee.fee_out = 1 * COIN;
    hand(n, n, T + 2, fee);
    EXPECT_EQ(coin_text(rebuild(nullptr, 0, false, 0, 0, nullptr, nullptr, "TKN", "ZORB").totals.sum_base), "8.0");
    EXPECT_EQ(coin_text(rebuild(&n, 0, false, 0, 0, nullptr, nullptr, "TKN", "ZORB").totals.sum_base), "8.0");
}

TEST_F(DexHistoryLedger, OneTradeSpendingTwoOrdersCountsTwo)
{
    zyr_hash_fast_t a = order("KELP", "ZORB", 4, T - 2, rate_x10(20));
    zyr_hash_fast_t b = order("KELP", "ZORB", 6, T - 1, rate_x10(30));
    buy({a, b}, T);
    rebuilt r = rebuild(nullptr, DAY);
    EXPECT_EQ(r.totals.trades, 2);
    EXPECT_EQ(coin_text(r.totals.sum_base), "10.0");
    EXPECT_EQ(coin_text(r.totals.sum_quote), "26.0");
    // Same second: the later in scan order sets the last price and the close.
    EXPECT_EQ(coin_text(r.totals.last_price), "3.0");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(str(r.at(0), "open"), "2.0");
    EXPECT_EQ(str(r.at(0), "close"), "3.0");
    EXPECT_EQ(str(r.at(0), "trades"), "2");
}

TEST_F(DexHistoryLedger, ATradeCountsOnlyWhatTheSellerIsPaid)
{
    // The taker takes all 10 KELP but pays 10 ZORB of the 20 the rate asks: 5 KELP traded.
    zyr_hash_fast_t a = order("KELP", "ZORB", 10, T, rate_x10(20));
    hand(a, a, T + 1, {0, ZYR_DEX_TX_TYPE_TRADE, 10 * COIN});
    for (const zyr_hash_fast_t *root : {(const zyr_hash_fast_t *)nullptr, (const zyr_hash_fast_t *)&a}) {
        rebuilt r = rebuild(root);
        EXPECT_EQ(r.totals.trades, 1);
        EXPECT_EQ(coin_text(r.totals.sum_base), "5.0");
        EXPECT_EQ(coin_text(r.totals.sum_quote), "10.0");
    }
    uint8_t pct = 0;
    uint256_t initial{}, origin{};
    s_dex_calc_order_fill_pct_ledger(&m_net, &a, &pct, &initial, &origin);
    EXPECT_EQ(pct, 50);

    // A partial fill that pays nothing is no trade; a bid pays in the base.
    zyr_hash_fast_t b = order("KELP", "ZORB", 10, T, rate_x10(20));
    hand(b, b, T + 2, {4 * COIN, ZYR_DEX_TX_TYPE_TRADE, 0});
    zyr_hash_fast_t bid = order("ZORB", "KELP", 10, T, rate_x10(20)); // 10 ZORB for 5 KELP
    hand(bid, bid, T + 3, {0, ZYR_DEX_TX_TYPE_TRADE, 2 * COIN});      // 2 KELP: 4 ZORB
    rebuilt all = rebuild();
    EXPECT_EQ(all.totals.trades, 2);
    EXPECT_EQ(coin_text(all.totals.sum_base), "7.0");
    EXPECT_EQ(coin_text(all.totals.sum_quote), "14.0");
    EXPECT_EQ(rebuild(&b).totals.trades, 0);
}

TEST_F(DexHistoryLedger, CrossNetworkPolicyZeroDropsTheTrade)
{
    // An order asking ZORB of another network.
    tx_builder t;
    t.in(fund(coins(5), "KELP"), 0);
    static const zyr_hash_fast_t s_blank = {};
    add_owned(t, zyr_chain_datum_tx_item_out_cond_create_srv_dex(ZYR_DEX_SRV_UID, c_ledger_net, coins(5), 0x77, "ZORB",
                                                                 rate_x10(10), &m_addr, &s_blank, 0,
                                                                 ZYR_DEX_ORDER_VERSION, 0, ZYR_DEX_TX_TYPE_NEW_ORDER,
                                                                 nullptr, 0));
    t.tx->header.ts_created = T;
    sign(t);
    ASSERT_EQ(add(t), 0) << m_log.dump();
    zyr_hash_fast_t o = t.tx_hash();
    hand(o, o, T + 1, {0, ZYR_DEX_TX_TYPE_TRADE, 5 * COIN});
    const int saved = s_cross_net_policy;
    struct {
        int policy, trades;
        bool warned;
    } cases[] = {{0, 0, false}, {1, 1, true}, {2, 1, false}};
    for (const auto &c : cases) {
        s_cross_net_policy = c.policy;
        m_log.clear();
        EXPECT_EQ(rebuild().totals.trades, c.trades) << c.policy;
        EXPECT_EQ(m_log.dump().find("Cross-net trade met in history scan: KELP/ZORB") != std::string::npos, c.warned)
            << c.policy;
    }
    s_cross_net_policy = saved;
}

TEST_F(DexHistoryLedger, AFillOverAHugeWindowStopsAtTheCap)
{
    zyr_hash_fast_t a = order("KELP", "ZORB", 1, 100, rate_x10(20));
    zyr_hash_fast_t b = order("KELP", "ZORB", 1, 101, rate_x10(20));
    buy({a}, 1000);
    buy({b}, 1000 + 1000000000ull);
    rebuilt r = rebuild(nullptr, 1, true);
    EXPECT_EQ(r.totals.trades, 2);
    EXPECT_EQ(r.size(), (size_t)ZYR_DEX_HIST_MAX_CANDLES);
}

// The extra debug line of a new order's event names its rate and its value, each its own: the
// coin texts share one buffer, and two taken in one call read alike.
TEST_F(DexHistoryLedger, ANewOrdersDebugLineNamesItsRateAndValue)
{
    struct history_on {
        const bool cache = s_dex_cache_enabled;
        history_on() { s_debug_more = s_dex_cache_enabled = s_dex_history_enabled = true; }
        ~history_on()
        {
            s_debug_more = s_dex_history_enabled = false;
            s_dex_cache_enabled = cache;
        }
    } l_on;
    m_log.clear();
    order("KELP", "ZORB", 10, T, rate_x10(25));
    EXPECT_TRUE(m_log.has("pair: KELP/ZORB @ 2.5, value: 10.0, seller: ")) << m_log.dump();
}
} // namespace
