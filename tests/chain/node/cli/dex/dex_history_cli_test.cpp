// "srv_dex history" called as the command server calls it, over one scenario of orders and
// trades added to a real ledger while the order cache and the history store listen: every
// view is read from the store, and "ohlc" and "volume" also from the ledger rebuild.
#include "chain/node/dex/dex_history_test_support.h"

#include <gtest/gtest.h>

using namespace dex_test;
using namespace zyr_dex;

namespace {

// One hour into day 10: the orders dated a little before T still share a day with the trade at T,
// and the daily bucket holding that trade begins at T - 3600 rather than at T itself.
const uint64_t T = 10 * DAY + 3600;

class DexHistoryCli : public DexHistoryFixture {
protected:
    // Four asks of KELP go in: 10 at 2.0, 5 at 3.0, 4 at 2.0 and 6 at 3.0. The trades fall on days
    // 10, 11 and 13, so day 12 stays empty. Base traded is 10 + 2 + 4 + 6 = 22 and quote is 20 + 6
    // + 8 + 18 = 52. The totals expected by the tests rest on these figures, so a changed amount,
    // rate or date changes them too.
    void SetUp() override
    {
        DexHistoryFixture::SetUp();
        // Both switches go on before the first order, so that the cache and the store take in the
        // whole scenario as it is added.
        s_dex_cache_enabled = true;
        s_dex_history_enabled = true;
        m_a = order("KELP", "ZORB", 10, T - 60, rate_x10(20));
        m_b = order("KELP", "ZORB", 5, T - 50, rate_x10(30));
        zyr_hash_fast_t c = order("KELP", "ZORB", 4, T + 3 * DAY - 20, rate_x10(20));
        zyr_hash_fast_t d = order("KELP", "ZORB", 6, T + 3 * DAY - 10, rate_x10(30));
        m_trade_a = buy({m_a}, T);
        m_b_tail = buy({m_b}, T + DAY, coins(2)); // 2 of its 5 KELP: it goes on with 3
        // One purchase that closes two orders counts as two trades, which is how three calls of
        // buy() come to four trades in the totals.
        buy({c, d}, T + 3 * DAY);
    }
    void TearDown() override
    {
        s_dex_history_enabled = false;
        DexHistoryFixture::TearDown();
    }

public:
    cli_result history(std::vector<std::string> a_extra)
    {
        std::vector<std::string> w = {"srv_dex", "history", "-net", "testnet"};
        w.insert(w.end(), a_extra.begin(), a_extra.end());
        return run_cli(w);
    }
    // Flips the switch alone. The ledger still holds the scenario, so "ohlc" and "volume" can be
    // rebuilt from it while the store is off.
    void store(bool a_on) { s_dex_history_enabled = a_on; }

    zyr_hash_fast_t m_a, m_b, m_b_tail, m_trade_a;
};

// The reply object of a call, or NULL.
json_object *body(const cli_result &r)
{
    // An error reply has no entry with "command", so a refused call gives NULL here; the option
    // checks use that to prove that no result was sent beside the error. The pointer belongs to
    // the reply and is good only while the cli_result lives.
    for (size_t i = 0; r.reply && i < json_object_array_length(r.reply); i++)
        if (has(json_object_array_get_idx(r.reply, i), "command"))
            return json_object_array_get_idx(r.reply, i);
    return nullptr;
}
// Accepts a NULL object, so lookups can be nested, as in key(body(r), "totals"), without a check
// at each step. The value found is borrowed: json_object_object_get_ex takes no reference for the
// caller.
json_object *key(json_object *o, const char *k)
{
    json_object *v = nullptr;
    return o && json_object_object_get_ex(o, k, &v) ? v : nullptr;
}
// The reply object's text without its request time.
std::string stable_text(const cli_result &r)
{
    json_object *o = body(r);
    if (!o)
        return r.text();
    // The time is removed from a deep copy, so the caller's reply stays whole.
    // json_object_deep_copy needs its target to start as NULL, and the printed text belongs to the
    // copy, so it is moved into a std::string before the copy is released.
    json_object *c = nullptr;
    json_object_deep_copy(o, &c, nullptr);
    json_object_object_del(c, "request_ts");
    std::string s = json_object_to_json_string_ext(c, JSON_C_TO_STRING_PLAIN);
    json_object_put(c);
    return s;
}
// A missing array and an empty one both give 0; a test that must tell them apart checks the key as
// well.
size_t arr_len(json_object *o, const char *k) { return key(o, k) ? json_object_array_length(key(o, k)) : 0; }

// Each case breaks one rule, and the whole message is compared, down to the leading space of the
// "wrong type" texts. Options that do not fit a view are refused for being present, whatever their
// value: "-bucket 0" and "-limit 0" fail like any other number.
TEST_F(DexHistoryCli, OptionsAreCheckedInOrder)
{
    const std::string a = hex(m_a);
    const std::string absent = hex(node_test::hash(0x5A));
    const std::string plain = hex(fund(coins(1), "TKN")); // in the ledger, no order's
    struct {
        std::vector<std::string> args;
        int rc;
        std::string message;
    } cases[] = {
        {{}, -2, "missing -pair | -order"},
        {{"-pair", "KELP/ZORB", "-buyer", "nobody"}, -2, "bad buyer addr nobody"},
        {{"-pair", "KELP/ZORB", "-view", "stats"}, -2, "bad view stats, use: events | summary | ohlc | volume"},
        {{"-pair", "KELP/ZORB", "-type", "fills"}, -2,
         "bad type fills, use: all | trade | market | targeted | order | update | cancel"},
        {{"-pair", "KELP/ZORB", "-view", "ohlc", "-type", "targeted"}, -2,
         " wrong type targeted for view ohlc, use: market | trade"},
        {{"-pair", "KELP/ZORB", "-view", "volume", "-type", "order"}, -2,
         " wrong type order for view volume, use: market | targeted | trade"},
        {{"-pair", "KELP/ZORB", "-view", "events", "-bucket", "0"}, -2, "-bucket/-fill are invalid for -view events"},
        {{"-pair", "KELP/ZORB", "-view", "summary", "-fill"}, -2, "-bucket/-fill are invalid for -view summary"},
        {{"-pair", "KELP/ZORB", "-view", "ohlc", "-limit", "0"}, -2, "-limit/-offset are valid only for -view events"},
        {{"-pair", "KELP/ZORB", "-view", "volume", "-offset", "3"}, -2,
         "-limit/-offset are valid only for -view events"},
        {{"-order", "0xZZ"}, -2, "bad order hash 0xZZ"},
        {{"-order", absent}, -2, "order hash " + absent + " not found"},
        {{"-order", a, "-pair", "TKN/ZORB"}, -2, "order " + a + " does not match pair TKN/ZORB"},
        {{"-order", plain}, -2, "ambiguous order root for tx " + plain},
    };
    for (const auto &c : cases) {
        cli_result r = history(c.args);
        EXPECT_EQ(r.rc, c.rc) << c.message;
        EXPECT_EQ(r.error(), c.message);
        EXPECT_EQ(body(r), nullptr) << r.text();
    }
    // Without the store, or without the cache, the store views are refused.
    for (bool cache : {true, false}) {
        // Exactly one of the two switches is on in each pass, so either one missing is enough for
        // the refusal. The code is -1 here, against -2 for bad options.
        s_dex_cache_enabled = cache;
        store(!cache);
        cli_result e = history({"-pair", "KELP/ZORB"});
        EXPECT_EQ(e.rc, -1);
        EXPECT_EQ(e.error(), "events view requires both history_cache and cache_enabled");
        cli_result s = history({"-pair", "KELP/ZORB", "-view", "summary"});
        EXPECT_EQ(s.rc, -1);
        EXPECT_EQ(s.error(), "summary view requires both history_cache and cache_enabled");
    }
}

TEST_F(DexHistoryCli, TheStoreAndTheLedgerAgreeOnTheScenario)
{
    // The same figures are expected from both sources: first from the store, then from the ledger
    // rebuild.
    for (bool on : {true, false}) {
        store(on);
        cli_result r = history({"-pair", "KELP/ZORB", "-view", "volume", "-type", "trade", "-bucket", "86400"});
        ASSERT_EQ(r.rc, 0) << r.text();
        json_object *o = body(r);
        EXPECT_EQ(str(o, "pair"), "KELP/ZORB");
        // The one field expected to differ between the sources: "true" with the store and "false"
        // from the ledger, although both calls ask for "-type trade".
        EXPECT_EQ(str(o, "market_only"), on ? "true" : "false");
        json_object *t = key(o, "totals");
        EXPECT_EQ(str(t, "trades"), "4") << on;
        EXPECT_EQ(str(t, "sum_base"), "22.0") << on;
        EXPECT_EQ(str(t, "sum_quote"), "52.0") << on;
        // 52 / 22, printed to 18 decimals.
        EXPECT_EQ(str(t, "vwap"), "2.363636363636363636") << on;
        // Counts buckets, not trades: days 10, 11 and 13. Without "-fill" the empty day 12 gets no
        // bucket.
        EXPECT_EQ(str(o, "count"), "3") << r.text();
        ASSERT_EQ(arr_len(o, "volume"), 3u);
        json_object *first = json_object_array_get_idx(key(o, "volume"), 0);
        EXPECT_EQ(str(first, "ts"), std::to_string(T - T % DAY));
        EXPECT_EQ(str(first, "volume_base"), "10.0");
        EXPECT_FALSE(has(first, "open")); // volume buckets carry no prices
        json_object *units = key(o, "units");
        EXPECT_EQ(str(units, "price"), "ZORB/KELP");
        EXPECT_EQ(str(units, "volume_base"), "KELP");
        EXPECT_EQ(str(units, "volume_quote"), "ZORB");
        EXPECT_EQ(str(o, "command"), "history");
    }
    // Without the store every trade counts, whatever -type asks.
    store(false);
    EXPECT_EQ(stable_text(history({"-pair", "KELP/ZORB", "-view", "ohlc", "-type", "market"})),
              stable_text(history({"-pair", "KELP/ZORB", "-view", "ohlc", "-type", "trade"})));
}

TEST_F(DexHistoryCli, OhlcWithoutABucketHasTotalsOnlyAndFillAloneBucketsByDay)
{
    for (bool on : {true, false}) {
        store(on);
        cli_result r = history({"-pair", "KELP/ZORB", "-view", "ohlc", "-type", "trade"});
        ASSERT_EQ(r.rc, 0) << r.text();
        json_object *o = body(r);
        // Checked apart from the length, since arr_len() would also give 0 if the key were absent.
        // The reply must carry an empty "ohlc" array, and no "count" to go with it.
        ASSERT_NE(key(o, "ohlc"), nullptr);
        EXPECT_EQ(arr_len(o, "ohlc"), 0u);
        EXPECT_FALSE(has(o, "count"));
        EXPECT_EQ(str(key(o, "totals"), "trades"), "4");

        cli_result v = history({"-pair", "KELP/ZORB", "-view", "volume", "-fill"});
        ASSERT_EQ(v.rc, 0) << v.text();
        json_object *vo = body(v);
        ASSERT_GE(arr_len(vo, "volume"), 1u) << v.text();
        for (size_t i = 0; i < arr_len(vo, "volume"); i++) {
            json_object *b = json_object_array_get_idx(key(vo, "volume"), i);
            // With "-fill" and no "-bucket" the length falls back to a day, so every bucket must
            // start on a day boundary and not at the time of its first trade, which is an hour or
            // so later.
            EXPECT_EQ(std::stoull(str(b, "ts")) % DAY, 0u) << v.text();
        }
    }
    // The configured default length, here two days from even day numbers: days 10-11 and 12-13.
    store(false);
    const uint32_t saved = s_dex_history_bucket_sec;
    // The setting is global, so it is put back right after the call and before any assertion: a
    // failed ASSERT leaves the test at once and would carry the two-day length into later tests.
    s_dex_history_bucket_sec = 2 * DAY;
    cli_result two = history({"-pair", "KELP/ZORB", "-view", "volume", "-fill"});
    s_dex_history_bucket_sec = saved;
    json_object *series = key(body(two), "volume");
    // The trades of days 10 and 11 share the bucket that starts at day 10, and those of day 13
    // fall into the one that starts at day 12. The two are neighbours, so "-fill" has nothing to
    // add between them.
    ASSERT_EQ(arr_len(body(two), "volume"), 2u) << two.text();
    EXPECT_EQ(std::stoull(str(json_object_array_get_idx(series, 1), "ts")) -
                  std::stoull(str(json_object_array_get_idx(series, 0), "ts")),
              2 * DAY);
}

TEST_F(DexHistoryCli, WindowsSwappedOrOpenReadTheSame)
{
    const std::string from = std::to_string(T + DAY), to = std::to_string(T + 3 * DAY);
    for (bool on : {true, false}) {
        store(on);
        std::vector<std::string> base = {"-pair", "KELP/ZORB", "-view", "volume", "-type", "trade"};
        auto with = [&](std::vector<std::string> x) {
            std::vector<std::string> w = base;
            w.insert(w.end(), x.begin(), x.end());
            return stable_text(history(w));
        };
        // Both bounds stand exactly on trades and both are included: one trade at T + DAY and two
        // at T + 3 * DAY make the three expected below. Leaving out either end would give two or
        // one.
        const std::string straight = with({"-from", from, "-to", to});
        EXPECT_EQ(with({"-from", to, "-to", from}), straight);
        EXPECT_NE(straight.find("\"trades\":3"), std::string::npos) << straight;
        // A time text beginning with "-" sets no bound.
        EXPECT_EQ(with({"-from", "-1h"}), with({}));
    }
}

TEST_F(DexHistoryCli, AnOrderNamedByAnyOfItsHashesGivesItsPair)
{
    for (bool cache : {true, false}) {
        s_dex_cache_enabled = cache;
        store(false);
        // The hash of the order as first placed and that of the purchase that left its remainder
        // must lead to the same root. Only the 2 KELP bought at 3.0 count, not the 3 still on
        // offer.
        for (const zyr_hash_fast_t &h : {m_b, m_b_tail}) {
            cli_result r = history({"-order", hex(h), "-view", "volume"});
            ASSERT_EQ(r.rc, 0) << r.text();
            json_object *o = body(r);
            EXPECT_EQ(str(o, "pair"), "KELP/ZORB");
            EXPECT_EQ(str(o, "order_root"), hex(m_b));
            EXPECT_EQ(str(key(o, "totals"), "trades"), "1");
            EXPECT_EQ(str(key(o, "totals"), "sum_base"), "2.0");
            EXPECT_EQ(str(key(o, "totals"), "spot"), "3.0");
        }
    }
    // A closing trade names the order it closed.
    cli_result closed = history({"-order", hex(m_trade_a), "-view", "volume"});
    ASSERT_EQ(closed.rc, 0) << closed.text();
    EXPECT_EQ(str(body(closed), "order_root"), hex(m_a));
}

// A pair without trades is an answer, not an error. The sums are printed as zero, while "spot" and
// "vwap" are left out, as there is no last price and no volume to divide by. "count" is present,
// and 0, because a bucket length was given.
TEST_F(DexHistoryCli, NoTradeMeansNoSpotAndNoVwap)
{
    for (bool on : {true, false}) {
        store(on);
        cli_result r = history({"-pair", "TKN/ZORB", "-view", "ohlc", "-bucket", "3600"});
        ASSERT_EQ(r.rc, 0) << r.text();
        json_object *t = key(body(r), "totals");
        EXPECT_EQ(str(t, "trades"), "0");
        EXPECT_EQ(str(t, "sum_base"), "0.0");
        EXPECT_FALSE(has(t, "spot"));
        EXPECT_FALSE(has(t, "vwap"));
        EXPECT_EQ(str(body(r), "count"), "0");
    }
}

TEST_F(DexHistoryCli, EventViewsNameTheirArrays)
{
    struct {
        std::vector<std::string> args;
        const char *array;
    } cases[] = {
        {{"-pair", "KELP/ZORB"}, "events"},
        {{"-pair", "KELP/ZORB", "-type", "order"}, "orders"},
        {{"-pair", "KELP/ZORB", "-type", "trade"}, "trades"},
        {{"-pair", "KELP/ZORB", "-type", "targeted"}, "trades"},
        {{"-order", hex(m_b)}, "history"},
        {{"-pair", "KELP/ZORB", "-view", "summary"}, "summary"},
    };
    for (const auto &c : cases) {
        cli_result r = history(c.args);
        ASSERT_EQ(r.rc, 0) << r.text();
        json_object *o = body(r);
        ASSERT_NE(key(o, c.array), nullptr) << c.array << " " << r.text();
        // "count" follows the array that is printed, so it is the size of the page and not of the
        // whole history; the paged call at the end gives 3 of the 8 events.
        EXPECT_EQ(str(o, "count"), std::to_string(arr_len(o, c.array))) << c.array;
        EXPECT_GT(arr_len(o, c.array), 0u) << c.array;
        EXPECT_TRUE(has(o, "units"));
    }
    // Four new orders, four trades (one of them partial): eight events; limit and offset page them.
    EXPECT_EQ(str(body(history({"-pair", "KELP/ZORB"})), "count"), "8");
    EXPECT_EQ(str(body(history({"-pair", "KELP/ZORB", "-offset", "2", "-limit", "3"})), "count"), "3");
}

// A CTest case of its own: with the store on, the views never read the ledger.
class DexHistoryStoreOnly : public DexHistoryCli {};

TEST_F(DexHistoryStoreOnly, NoViewReadsTheLedger)
{
    std::vector<std::vector<std::string>> views = {
        {"-pair", "KELP/ZORB"},
        {"-pair", "KELP/ZORB", "-view", "summary"},
        {"-pair", "KELP/ZORB", "-view", "ohlc", "-bucket", "86400", "-fill"},
        {"-pair", "KELP/ZORB", "-view", "volume", "-type", "trade", "-bucket", "3600"},
    };
    std::vector<std::string> with_ledger;
    for (const auto &v : views) {
        cli_result r = history(v);
        ASSERT_EQ(r.rc, 0) << r.text();
        // Kept as text, because the reply itself goes away with r at the end of each pass.
        with_ledger.push_back(stable_text(r));
    }
    // The same answers from a network that has no ledger at all.
    zyr_ledger_t *l_ledger = m_net.ledger;
    // Any view that still turned to the ledger would now find none, and its answer would differ
    // from the one saved above. The loop uses EXPECT and not ASSERT so that a mismatch cannot skip
    // the line that puts the ledger back before TearDown.
    m_net.ledger = nullptr;
    for (size_t i = 0; i < views.size(); i++) {
        cli_result r = history(views[i]);
        EXPECT_EQ(r.rc, 0) << r.text();
        EXPECT_EQ(stable_text(r), with_ledger[i]);
    }
    m_net.ledger = l_ledger;
}

} // namespace
