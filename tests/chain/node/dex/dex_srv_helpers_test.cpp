// The DEX command helpers (fee-setting values and options, natural times, the slippage limit,
// execution amounts), the book-walk fill steps, payout verification, the order hash text and
// the market-history store's order and lookups.
#include "dex_srv_test_support.h"
#include "sdk/core/zyr_clock.h"

namespace {

using namespace dex_test;
using namespace zyr_dex;

class DexHelpersTest : public DexSrvFixture {
protected:
    void divisor(uint16_t a_value)
    {
        // The lock is held only inside this helper. A test that already holds it, shared or
        // exclusive, must not call this, as the lock is not recursive.
        std::unique_lock l(s_dex_cache_rwlock);
        s_dex_net_fee_get_or_create(c_ledger_net)->pct_divisor = a_value;
    }
    // Runs the fee options over argument words (options from index 3 on).
    int fee_opts(std::vector<std::string> a_opts, uint8_t *a_byte, std::string *a_error)
    {
        // Three filler words take up indexes 0 to 2, since the parser starts to read options at
        // index 3.
        std::vector<std::string> w = {"srv_dex", "decree", "-net"};
        w.insert(w.end(), a_opts.begin(), a_opts.end());
        // The pointers lead into the strings of w, so w must be complete before they are taken and
        // must outlive the parser call. The closing null is not part of the count passed on.
        std::vector<char *> argv;
        for (std::string &s : w)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        const char *err = nullptr;
        int rc = s_parse_fee_config_cli((int)w.size(), argv.data(), a_byte, &err, c_ledger_net);
        *a_error = err ? err : "";
        return rc;
    }
};

// Counts in hundredths of a coin, so coins(150) prints as 1.5; the same argument also serves as a
// rate or a percentage.
uint256_t coins(uint64_t a_hundredths) { return cents(a_hundredths); }

TEST_F(DexHelpersTest, FeeSettingValues)
{
    // The high bit selects percent, and the low seven bits are the step count. 0x85 is 5 steps: 5
    // * 100 / 1000 = 0.5 percent with a divisor of 1000, and 2.5 with 200. 0x05 is a native fee of
    // five hundredths, which the divisor does not touch. A zero divisor leaves the setting alone,
    // so the first row shows the default.
    struct row {
        uint8_t byte;
        uint16_t divisor;
        const char *text;
    } rows[] = {
        {0x85, 0, "0.5"}, {0x85, 1000, "0.5"}, {0x85, 200, "2.5"}, {0x80, 200, "0.0"}, {0x05, 200, "0.05"},
    };
    for (const row &r : rows) {
        // Must come before the shared lock below, because the helper takes the same lock
        // exclusively. The shared one ends with each pass of the loop.
        if (r.divisor)
            divisor(r.divisor);
        uint256_t v;
        std::shared_lock l(s_dex_cache_rwlock);
        s_dex_fee_config_to_val(&v, r.byte, c_ledger_net);
        EXPECT_STREQ(s_coins(v), r.text) << (int)r.byte << " " << r.divisor;
        // The native fee of a percent setting is nothing.
        s_dex_get_srv_fee_val(&v, r.byte, c_ledger_net);
        EXPECT_EQ(IS_ZERO_256(v), (r.byte & 0x80) != 0);
    }
    uint256_t v;
    // A network without a fee entry gives zero, and the function has to write it, since v has no
    // value beforehand.
    s_dex_get_srv_fee_val(&v, 0, 0x999);
    EXPECT_TRUE(IS_ZERO_256(v));
}

TEST_F(DexHelpersTest, FeeOptions)
{
    // Default steps are 0.1 percent: 2.0 makes 20 steps, 0x80 | 20 = 0x94, and 12.8 would need
    // 128, more than seven bits hold. With 200 a step is 0.5 percent, so 1.0 gives 0x82. A "2"
    // without a decimal point is not read as two percent. The divisor stays set once written, so
    // rows relying on the default must come first.
    struct row {
        uint16_t divisor;
        std::vector<std::string> opts;
        int rc;
        int byte;
        const char *error;
    } rows[] = {
        {0, {"-fee_pct", "12.7"}, 1, 0xFF, ""},
        {0, {"-fee_pct", "2.0"}, 1, 0x94, ""},
        {0, {"-fee_pct", "12.8"}, -1, -1, "-fee_pct out of range for current divisor (max 127 steps)"},
        {0, {"-fee_pct", "0.05"}, -1, -1, "-fee_pct is below minimum step for current divisor"},
        {0, {"-fee_pct", "2"}, -1, -1, "-fee_pct is below minimum step for current divisor"},
        {0, {"-fee_pct", "x"}, -1, -1, "invalid -fee_pct value; expected decimal like '2.0' for 2%"},
        {0, {"-fee_native", "1.27"}, 1, 127, ""},
        {0, {"-fee_native", "0.005"}, 1, 0, ""},
        {0, {"-fee_native", "1.28"}, -1, -1, "-fee_native must be [0 .. 1.27] (step 0.01, 0 = use global fallback)"},
        {0, {"-fee_native", "0"}, -1, -1,
         "invalid -fee_native value; expected decimal like '1.0' for 100% of global fee"},
        {0, {"-fee_pct", "1.0", "-fee_native", "0.5"}, -1, -1, "cannot use both -fee_pct and -fee_native"},
        {0, {"-fee_amount", "1.0"}, 0, -1, ""},
        {200, {"-fee_pct", "1.0"}, 1, 0x82, ""},
        {200, {"-fee_pct", "63.5"}, 1, 0xFF, ""},
        {200, {"-fee_pct", "64.0"}, -1, -1, "-fee_pct out of range for current divisor (max 127 steps)"},
    };
    for (const row &r : rows) {
        if (r.divisor)
            divisor(r.divisor);
        // A marker value that a refused or unrecognised option must leave as it is. The expected
        // byte is an int so that -1 can mean untouched without clashing with 0xFF.
        uint8_t byte = 0x11;
        std::string err;
        EXPECT_EQ(fee_opts(r.opts, &byte, &err), r.rc) << r.opts[1];
        EXPECT_EQ(err, r.error) << r.opts[1];
        if (r.byte >= 0)
            EXPECT_EQ(byte, r.byte) << r.opts[1];
        else
            EXPECT_EQ(byte, 0x11) << r.opts[1];
    }
}

TEST_F(DexHelpersTest, NaturalTimes)
{
    uint64_t t = 77;
    // "now" is the SDK clock's wall time, read on that clock: time() reads a coarser one,
    // which near a second's turn still gave the second before.
    uint64_t before = (uint64_t)zyr_clock_wall_s();
    s_parse_natural_time("now", &t);
    EXPECT_GE(t, before);
    EXPECT_LE(t, (uint64_t)zyr_clock_wall_s());
    s_parse_natural_time("1700000000", &t);
    EXPECT_EQ(t, 1700000000u);
    // Set back to a known value, because the inputs below report failure only by leaving the
    // target alone.
    t = 77;
    for (const char *unchanged : {"-5", "0", "-30m", "soon", ""}) {
        s_parse_natural_time(unchanged, &t);
        EXPECT_EQ(t, 77u) << unchanged;
    }
    // The zone is written out, so the result does not depend on the time zone of the machine.
    s_parse_natural_time("14 Nov 2023 22:13:20 +0000", &t);
    EXPECT_EQ(t, 1700000000u);
}

TEST_F(DexHelpersTest, SlippageAndExecutionAmounts)
{
    // Buying at 2.1 against a best of 2.0: 5 percent.
    EXPECT_FALSE(s_slippage_exceeds_limit(coins(100), coins(210), coins(200), coins(500), true));
    // The limit is strict: a slip of (2.1 - 2.0) / 2.0 = 5 percent passes at 5.00 and exceeds
    // 4.99.
    EXPECT_TRUE(s_slippage_exceeds_limit(coins(100), coins(210), coins(200), coins(499), true));
    // Selling better than the best price, and a sale that received nothing, never exceed.
    EXPECT_FALSE(s_slippage_exceeds_limit(coins(100), coins(210), coins(200), coins(1), false));
    EXPECT_FALSE(s_slippage_exceeds_limit(coins(100), uint256_0, coins(200), coins(1), false));
    // For a sale the shortfall counts: 1.5 against 2.0 is 25 percent under the best price, far
    // over the limit of 1. With nothing executed, as in the next check, there is no price to
    // compare.
    EXPECT_TRUE(s_slippage_exceeds_limit(coins(100), coins(150), coins(200), coins(1), false));
    EXPECT_FALSE(s_slippage_exceeds_limit(uint256_0, coins(150), coins(200), coins(1), false));

    uint256_t base, quote;
    // The flag says which side the executed 3.0 is on. Without it 3.0 is the base and the quote is
    // 3.0 * 0.5 = 1.5; with it 3.0 is the quote and the base is 3.0 / 0.5 = 6.0.
    s_exec_to_canon_base_quote(&base, &quote, coins(300), coins(50), false);
    EXPECT_STREQ(s_coins(base), "3.0");
    EXPECT_STREQ(s_coins(quote), "1.5");
    s_exec_to_canon_base_quote(&base, &quote, coins(300), coins(50), true);
    EXPECT_STREQ(s_coins(base), "6.0");
    EXPECT_STREQ(s_coins(quote), "3.0");
    // A zero rate is no fill, not a division.
    s_exec_to_canon_base_quote(&base, &quote, coins(300), uint256_0, true);
    EXPECT_TRUE(IS_ZERO_256(base) && IS_ZERO_256(quote));
    // The zero result alone would not show whether a division was tried, so the log is searched
    // for its message as well.
    EXPECT_FALSE(m_log.has("divide by 0"));
}

TEST_F(DexHelpersTest, FillSteps)
{
    uint256_t remaining = coins(100), total_base = uint256_0, total_quote = uint256_0;
    uint32_t count = 0;
    // One quote coin against 10 base at 0.5: two base, the budget spent.
    s_consume_buy_quote(&remaining, coins(50), coins(1000), &total_base, &total_quote, &count);
    EXPECT_STREQ(s_coins(total_base), "2.0");
    EXPECT_STREQ(s_coins(total_quote), "1.0");
    EXPECT_TRUE(IS_ZERO_256(remaining));
    EXPECT_EQ(count, 1u);

    // Three base into a bid of 4.0 quote at 2.0: two base for four, one left.
    remaining = coins(300);
    total_base = total_quote = uint256_0;
    count = 0;
    // Here the order is the limit: its 4.0 quote at 2.0 absorb only 2.0 of the 3.0 base, and the
    // rest stays for the next level of the book.
    s_consume_sell_pair_base(&remaining, coins(200), coins(400), &total_base, &total_quote, &count);
    EXPECT_STREQ(s_coins(total_base), "2.0");
    EXPECT_STREQ(s_coins(total_quote), "4.0");
    EXPECT_STREQ(s_coins(remaining), "1.0");
    EXPECT_EQ(count, 1u);

    // Exactly an order's base: taken whole; nothing more is counted afterwards.
    remaining = coins(500);
    total_base = total_quote = uint256_0;
    count = 0;
    s_consume_buy_base(&remaining, coins(200), coins(500), &total_base, &total_quote, &count);
    // Nothing remains after the first call, so the repeated one must change neither the totals nor
    // the order count.
    s_consume_buy_base(&remaining, coins(200), coins(500), &total_base, &total_quote, &count);
    EXPECT_STREQ(s_coins(total_quote), "10.0");
    EXPECT_EQ(count, 1u);
    EXPECT_TRUE(IS_ZERO_256(remaining));

    // A zero rate fills nothing.
    remaining = coins(100);
    // The count carries over from the step above, so it must still be 1 after both calls.
    s_consume_buy_quote(&remaining, uint256_0, coins(100), &total_base, &total_quote, &count);
    s_consume_sell_pair_base(&remaining, uint256_0, coins(100), &total_base, &total_quote, &count);
    EXPECT_STREQ(s_coins(remaining), "1.0");
    EXPECT_EQ(count, 1u);
}

TEST_F(DexHelpersTest, PayoutVerificationAndHashText)
{
    zyr_chain_addr_t seller = m_addr;
    // Signed by the seller: an own transaction, even with an output to the seller.
    tx_builder own;
    own.out_std(seller, 5, "KELP");
    sign(own);
    EXPECT_FALSE(s_dex_verify_payout(own.tx, &m_net, "KELP", &seller));
    tx_builder other;
    // The first two outputs each match only half of the question, KELP to someone else and ZORB to
    // the seller. The third has both token and address right, so the search must not stop early or
    // mix two outputs.
    other.out_std(node_test::addr(0x31, c_ledger_net), 5, "KELP").out_std(seller, 5, "ZORB").out_std(seller, 5, "KELP");
    sign(other, m_other);
    EXPECT_TRUE(s_dex_verify_payout(other.tx, &m_net, "KELP", &seller));
    EXPECT_FALSE(s_dex_verify_payout(other.tx, &m_net, "MZORB", &seller));
    // A plain out counts in the native ticker only.
    tx_builder native;
    native.out(seller, 5);
    EXPECT_TRUE(s_dex_verify_payout(native.tx, &m_net, "TKN", &seller));
    EXPECT_FALSE(s_dex_verify_payout(native.tx, &m_net, "KELP", &seller));
    // The native transaction was not signed. The check logs the absent signature and still goes on
    // to judge the outputs.
    EXPECT_TRUE(m_log.has("Assertion #1 triggered: \"!l_sig\""));

    zyr_hash_fast_t a = node_test::hash(0x0A), b = node_test::hash(0x0B);
    // One hash is printed when the two are equal. Otherwise an arrow joins them, and a null second
    // hash leaves the arrow with nothing after it.
    EXPECT_EQ(std::string(s_order_hashes_str(&a, &a).s), hex(a));
    EXPECT_EQ(std::string(s_order_hashes_str(&a, &b).s), hex(a) + " \u2192 " + hex(b));
    EXPECT_EQ(std::string(s_order_hashes_str(&a, nullptr).s), hex(a) + " \u2192 ");
}

TEST_F(DexHelpersTest, HistoryOrderAndLookups)
{
    // Held exclusively to the end of the test, because events are added and the pointers found
    // below lead into the shared store.
    std::unique_lock l(s_dex_cache_rwlock);
    zyr_dex_pair_key_t pair;
    ASSERT_TRUE(s_dex_pair_normalize("ZORB", c_ledger_net, "KELP", c_ledger_net, &pair, nullptr));
    auto event = [&](uint8_t a_tx, uint8_t a_prev, uint64_t a_ts, uint8_t a_kind) {
        zyr_dex_hist_append_t e = {};
        e.pair = pair;
        e.root = node_test::hash(0x01);
        e.tx_hash = node_test::hash(a_tx);
        e.prev_tail = node_test::hash(a_prev);
        e.ts = a_ts;
        e.kind = a_kind;
        e.rate = coins(100);
        e.original_value = u(10);
        e.seller = &m_addr;
        return s_dex_history_append(&e);
    };
    // Events are added out of order on purpose: two at 1000 with the higher hash first, then an
    // older one at 990. Adding that last one again returns 1 and stores nothing, so three events
    // remain.
    ASSERT_EQ(event(0x07, 0x00, 1000, ZYR_DEX_HIST_NEW), 0);
    ASSERT_EQ(event(0x03, 0x00, 1000, ZYR_DEX_HIST_MARKET), 0);
    ASSERT_EQ(event(0x05, 0x09, 990, ZYR_DEX_HIST_TARGETED), 0);
    ASSERT_EQ(event(0x05, 0x09, 990, ZYR_DEX_HIST_TARGETED), 1);
    // Either order of the tickers finds the one record.
    const dex_hist_pair_t *p = s_dex_history_pair_find("KELP", c_ledger_net, "ZORB", c_ledger_net);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(s_dex_history_pair_find("ZORB", c_ledger_net, "KELP", c_ledger_net), p);
    EXPECT_EQ(s_dex_history_pair_find("ZORB", c_ledger_net, "TKN", c_ledger_net), nullptr);
    std::vector<const dex_hist_event_t *> ev = s_dex_history_events(p);
    ASSERT_EQ(ev.size(), 3u);
    // Time decides first, so 990 leads. The two at 1000 are then ordered by transaction hash, 0x03
    // before 0x07, whatever their order of arrival.
    EXPECT_EQ(ev[0]->tx_hash.raw[0], 0x05);
    EXPECT_EQ(ev[1]->tx_hash.raw[0], 0x03);
    EXPECT_EQ(ev[2]->tx_hash.raw[0], 0x07);
    EXPECT_EQ(s_dex_history_bucket_count(p), 1u);
    // One transaction, two events: ordered by the previous tail.
    dex_hist_event_t x = {}, y = {};
    x.tx_hash = y.tx_hash = node_test::hash(0x03);
    x.prev_tail = node_test::hash(0x02);
    y.prev_tail = node_test::hash(0x01);
    x.packed = y.packed = 1000;
    // With time and transaction hash equal, the previous tail 0x02 against 0x01 has to decide, so
    // the result is positive.
    EXPECT_GT(s_cmp_event_ptr_ts(&x, &y), 0);
    // The order's chain runs in the order events were added.
    zyr_hash_fast_t order_root = node_test::hash(0x01);
    const dex_hist_order_t *o = s_dex_history_order_find(&pair, &order_root);
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o->first, nullptr);
    // Unlike the sorted list of the pair, this chain keeps the order of arrival 0x07, 0x03, 0x05,
    // even though the last event has the earliest time.
    EXPECT_EQ(o->first->tx_hash.raw[0], 0x07);
    EXPECT_EQ(o->first->order_next->tx_hash.raw[0], 0x03);
    EXPECT_EQ(o->last->tx_hash.raw[0], 0x05);
    EXPECT_EQ(o->last->order_next, nullptr);

    // The kinds are bits that can be combined. A market trade hides the targeted bit and a
    // cancellation hides the new-order bit, while a market trade with a new order names both.
    struct kind_row {
        uint8_t kind;
        const char *text;
    } kinds[] = {
        {ZYR_DEX_HIST_TARGETED | ZYR_DEX_HIST_MARKET, "market trade"},
        {ZYR_DEX_HIST_CANCEL | ZYR_DEX_HIST_NEW, "cancellation"},
        {ZYR_DEX_HIST_NEW | ZYR_DEX_HIST_MARKET, "market trade | new order"},
        {ZYR_DEX_HIST_UPDATE, "update"},
        {0, "undefined"},
    };
    for (const kind_row &k : kinds)
        EXPECT_STREQ(s_dex_hist_type_str(k.kind), k.text);
}

} // namespace
