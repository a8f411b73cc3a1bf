// The market-history views (event listing, candles, order summaries, trade totals) over a
// store filled through its append function, plus the per-event and per-order builders over
// hand-made records for the shapes the recorder never writes.
#include "chain/node/dex/zyr_dex_history.h"

#include "chain/node/cli/dex/zyr_dex_cli_frame.h"
#include "chain/node/dex/zyr_dex_match.h"
#include "chain/node/base/zyr_coin_math.h"
#include "chain/node/node_test_support.h"
#include "sdk/core/zyr_time.h"

#include <gtest/gtest.h>
#include <json-c/json.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <future>
#include <mutex>
#include <random>
#include <shared_mutex>
#include <set>
#include <string>
#include <vector>

namespace dex_history_views_test {

using namespace zyr_dex;

// Both tickers of each pair and the three test addresses use this one network id, so no test here
// depends on tokens from different networks.
constexpr uint64_t c_net = 0x5A;
// Kept in 128 bits so that products stay exact. coin(100) is 10^20 smallest units, while 64 bits
// end near 1.8 * 10^19, so 19 coins would already overflow.
constexpr uint128_t c_one = (uint128_t)1000000000000000000ull;

// The product goes into the low half of the 256-bit value and the high half stays zero. The views
// print such amounts as decimal coins, coin(100) as "100.0".
uint256_t coin(uint64_t a_n) { return {0, (uint128_t)a_n * c_one}; }
// Tenths of a coin.
uint256_t tenth(uint64_t a_n) { return {0, (uint128_t)a_n * (c_one / 10)}; }

std::string hex(const zyr_hash_fast_t &a_hash)
{
    char t[ZYR_HASH_FAST_STR_SIZE] = {};
    zyr_chain_hash_fast_to_hex_str(&a_hash, t);
    return t;
}

std::string str(json_object *o, const char *k)
{
    json_object *v = nullptr;
    return json_object_object_get_ex(o, k, &v) ? json_object_get_string(v) : "<none>";
}
// UINT64_MAX marks a missing key, so an absent number cannot pass for a real zero.
uint64_t num(json_object *o, const char *k)
{
    json_object *v = nullptr;
    return json_object_object_get_ex(o, k, &v) ? json_object_get_uint64(v) : UINT64_MAX;
}
bool has(json_object *o, const char *k) { return json_object_object_get_ex(o, k, nullptr); }
// json-c walks an object in insertion order, so comparing this list checks the order of the output
// fields as well as their presence.
std::vector<std::string> keys(json_object *o)
{
    std::vector<std::string> r;
    json_object_object_foreach(o, k, v)
    {
        (void)v;
        r.push_back(k);
    }
    return r;
}

// An owned JSON array.
struct arr {
    // The array holds the references of its elements, and the single put in the destructor
    // releases them together. Copying is deleted because two owners would put the same array
    // twice.
    json_object *a = json_object_new_array();
    arr() = default;
    arr(const arr &) = delete;
    arr &operator=(const arr &) = delete;
    ~arr() { json_object_put(a); }
    size_t size() const { return json_object_array_length(a); }
    json_object *operator[](size_t i) const { return json_object_array_get_idx(a, i); }
    // One key of every element, in order.
    std::vector<std::string> col(const char *k) const
    {
        std::vector<std::string> r;
        for (size_t i = 0; i < size(); i++)
            r.push_back(str((*this)[i], k));
        return r;
    }
};

// One event to append: the order's root seed and the transaction's seed name the hashes.
struct ev {
    // These are seeds that add() turns into full hashes. Equal roots put events into one order.
    // Equal tx seeds stand for one transaction, which may carry events of several orders.
    uint8_t root, tx;
    uint64_t ts;
    // A set of bits, not a plain enumeration: a creation that trades at once is ZYR_DEX_HIST_NEW |
    // ZYR_DEX_HIST_MARKET, and 0 is accepted as an undefined kind.
    uint8_t kind;
    uint256_t value = uint256_0;
    uint256_t rate = uint256_0;
    // Filled share in hundredths of a percent, so 2500 prints as "25.00" and 10000 is a full fill.
    uint16_t pct = 0;
    // 0 is an ask and 1 a bid. Value and rate mean the same for both, base amount and quote per
    // base; the views swap the columns for a bid.
    uint8_t side = 0;
    // Null means the party is not recorded, and the event object then leaves its key out.
    const zyr_chain_addr_t *seller = nullptr, *buyer = nullptr;
    uint8_t prev = 0;
};

// A packed word of a hand-made event.
uint64_t packed(uint64_t a_ts, uint8_t a_kind, uint16_t a_pct)
{
    // The time takes the low 42 bits, the kind the next 8 and the percent the 14 bits from 50 up.
    // Nothing is masked, so a time must stay below 2^42 and a percent below 16384; the largest
    // used here, 12000, fits.
    return a_ts | (uint64_t)a_kind << 42 | (uint64_t)a_pct << 50;
}

// The history store and its bucket width are globals shared by the whole process. The fixture
// therefore empties them around each test, writes through add() and reads through the views. add()
// and the views take the service lock themselves, so a test must not hold it when it calls them on
// its own thread.
class DexHistoryViewsTest : public ::testing::Test {
protected:
    zyr_dex_pair_key_t m_pair = {};
    zyr_chain_addr_t m_alice = node_test::addr(0xA1, c_net), m_bob = node_test::addr(0xB0, c_net),
                     m_carol = node_test::addr(0xC2, c_net);

    void SetUp() override
    {
        reset();
        // The tickers go in as ZORB then KELP, yet the summaries name the pair "KELP/ZORB". Values
        // in this suite are thus in KELP, the base, and rates are ZORB per KELP.
        ASSERT_TRUE(s_dex_pair_normalize("ZORB", c_net, "KELP", c_net, &m_pair, nullptr));
    }
    void TearDown() override { reset(); }
    // Static and callable in mid-test: the table and random tests run it before each round so that
    // one round's orders do not show in the next.
    static void reset()
    {
        std::unique_lock l(s_dex_cache_rwlock);
        s_dex_history_clear();
        // Tests that need another width set it after this reset and before their first add().
        // walk_series() computes the end of a stored bucket from this same global, so changing it
        // with events in the store would misstate where they lie.
        s_dex_history_bucket_sec = 86400;
    }
    void add(const ev &e, const zyr_dex_pair_key_t *a_pair = nullptr)
    {
        // Zeroed first, so a field that is not assigned below reaches the append as zero.
        zyr_dex_hist_append_t a = {};
        a.pair = a_pair ? *a_pair : m_pair;
        a.root = node_test::hash(e.root);
        a.tx_hash = node_test::hash(e.tx);
        // An unset prev still yields a hash, the one of seed 0. That is enough for tests that do
        // not look at the previous tail.
        a.prev_tail = node_test::hash(e.prev);
        a.ts = e.ts;
        a.kind = e.kind;
        a.filled_pct = e.pct;
        a.value = e.value;
        a.rate = e.rate;
        a.side = e.side;
        a.seller = e.seller;
        a.buyer = e.buyer;
        // The append runs under the exclusive side of the lock. The lock is not recursive, so
        // calling add() with it held on the same thread would not work.
        std::unique_lock l(s_dex_cache_rwlock);
        // A fatal assertion ends this helper and not the calling test, so the message names the
        // transaction seed to tell which event was refused.
        ASSERT_EQ(s_dex_history_append(&a), 0) << "tx " << (int)e.tx;
    }
    // The listing with the defaults of the command (no bounds, no filters).
    int events(arr &a_out, uint64_t a_from = 0, uint64_t a_to = UINT64_MAX, uint8_t a_mask = 0, int a_limit = 0,
               int a_offset = 0, const zyr_chain_addr_t *a_seller = nullptr, const zyr_chain_addr_t *a_buyer = nullptr,
               const zyr_hash_fast_t *a_root = nullptr)
    {
        // The default upper bound UINT64_MAX stands for no bound given, and the listing then stops
        // at the present time. A later event shows up once the caller passes an explicit bound.
        return s_history_get_raw_events(&m_pair, a_from, a_to, a_mask, a_limit, a_offset, a_seller, a_buyer, a_root,
                                        a_out.a);
    }
};

// ---- event listing ----

TEST_F(DexHistoryViewsTest, EventsTimeBoundsAndPaging)
{
    // With buckets of 250 s the events at 100 and 700 cannot share one, so the listing has to join
    // several buckets and also sort inside them. The width is set before the first add().
    s_dex_history_bucket_sec = 250;
    // Seven trades of one order, added out of time order across four buckets.
    for (uint64_t t : {400, 100, 700, 300, 600, 200, 500})
        add({0x01, (uint8_t)(t / 100 + 0x10), t, ZYR_DEX_HIST_MARKET, coin(1), coin(2)});
    // One in the future: without "-to" the listing ends now.
    add({0x01, 0x30, (uint64_t)time(nullptr) + 3600, ZYR_DEX_HIST_MARKET, coin(1), coin(2)});

    arr all;
    // Eight events are stored and seven returned, since the one an hour ahead lies beyond the
    // implied end.
    EXPECT_EQ(events(all), 7);
    EXPECT_EQ(all.col("ts"), (std::vector<std::string>{"100", "200", "300", "400", "500", "600", "700"}));
    arr future;
    // The explicit bound is two hours ahead and the event one hour, which leaves ample margin for
    // the clock moving during the test.
    EXPECT_EQ(events(future, 0, (uint64_t)time(nullptr) + 7200), 8);

    arr past_end;
    // The last past trade is at 700, and the future one is still cut off by the implied end at
    // now.
    EXPECT_EQ(events(past_end, 800), 0);
    EXPECT_EQ(past_end.size(), 0u);
    arr inclusive;
    // Both bounds are inclusive: 200 and 400 are returned along with 300.
    EXPECT_EQ(events(inclusive, 200, 400), 3);
    EXPECT_EQ(inclusive.col("ts"), (std::vector<std::string>{"200", "300", "400"}));
    arr reversed;
    // A reversed range is an empty listing here and not an error, unlike in the candle builder,
    // which answers -1.
    EXPECT_EQ(events(reversed, 500, 300), 0);

    // Offset skips events of the sorted listing, then limit caps what follows. A limit of 0 or
    // below means no cap, a negative offset counts as 0, and an offset past the end gives an empty
    // page. With offset 6 and limit 5 just the seventh event, 700, is left.
    struct page {
        int offset, limit;
        std::vector<std::string> ts;
    } pages[] = {
        {2, 3, {"300", "400", "500"}},
        {10, 0, {}},
        {0, -1, {"100", "200", "300", "400", "500", "600", "700"}},
        {-4, 2, {"100", "200"}},
        {6, 5, {"700"}},
    };
    for (const page &p : pages) {
        arr out;
        EXPECT_EQ(events(out, 0, UINT64_MAX, 0, p.limit, p.offset), (int)p.ts.size()) << p.offset << "/" << p.limit;
        EXPECT_EQ(out.col("ts"), p.ts) << p.offset << "/" << p.limit;
    }

    // A missing output array is an error, -1, whereas a pair without history is an ordinary empty
    // answer, 0.
    EXPECT_EQ(s_history_get_raw_events(&m_pair, 0, UINT64_MAX, 0, 0, 0, nullptr, nullptr, nullptr, nullptr), -1);
    zyr_dex_pair_key_t other;
    ASSERT_TRUE(s_dex_pair_normalize("ZORB", c_net, "MOSS", c_net, &other, nullptr));
    arr none;
    EXPECT_EQ(s_history_get_raw_events(&other, 0, UINT64_MAX, 0, 0, 0, nullptr, nullptr, nullptr, none.a), 0);
}

TEST_F(DexHistoryViewsTest, EventsSameSecondByHashThenPrevTail)
{
    // The events at 50, 1000 and 2000 fall into different 60-second buckets, so the tie-break at
    // 1000 is tested between neighbours on both sides.
    s_dex_history_bucket_sec = 60;
    add({0x01, 0x40, 50, ZYR_DEX_HIST_NEW, coin(5), coin(1)});
    // Two orders trade in one second; the later hash is added first, in another order.
    add({0x02, 0x07, 1000, ZYR_DEX_HIST_MARKET, coin(1), coin(1), 0, 0, nullptr, nullptr, 0x02});
    // Added after 0x07 but expected before it: within a second the hash decides and not the order
    // of arrival.
    add({0x01, 0x03, 1000, ZYR_DEX_HIST_MARKET, coin(1), coin(1), 0, 0, nullptr, nullptr, 0x40});
    add({0x01, 0x41, 2000, ZYR_DEX_HIST_MARKET, coin(1), coin(1)});
    // One transaction spending two orders: its two events by previous tail.
    add({0x04, 0x05, 1000, ZYR_DEX_HIST_TARGETED, coin(1), coin(1), 0, 0, nullptr, nullptr, 0x09});
    // Same second and same transaction hash as the event before, so the previous tail is the last
    // key left. Tail 0x08 has to come before 0x09 although it was added second.
    add({0x03, 0x05, 1000, ZYR_DEX_HIST_TARGETED, coin(1), coin(1), 0, 0, nullptr, nullptr, 0x08});
    arr out;
    ASSERT_EQ(events(out), 6);
    auto h = [](uint8_t s) { return hex(node_test::hash(s)); };
    // The expected order takes hashes to rise with their seeds. At 1000 it is 0x03, the two events
    // of 0x05, then 0x07.
    EXPECT_EQ(out.col("tx_hash"), (std::vector<std::string>{h(0x40), h(0x03), h(0x05), h(0x05), h(0x07), h(0x41)}));
    EXPECT_EQ(str(out[2], "prev_tail"), h(0x08));
    EXPECT_EQ(str(out[3], "prev_tail"), h(0x09));
}

TEST_F(DexHistoryViewsTest, EventsKindMaskSellerBuyerAndOrder)
{
    struct kinded {
        uint8_t tx, kind;
    } kinds[] = {
        {0x11, ZYR_DEX_HIST_NEW},
        {0x12, ZYR_DEX_HIST_NEW | ZYR_DEX_HIST_MARKET},
        {0x13, ZYR_DEX_HIST_TARGETED},
        {0x14, ZYR_DEX_HIST_MARKET},
        {0x15, ZYR_DEX_HIST_CANCEL},
        {0x16, ZYR_DEX_HIST_UPDATE},
        {0x17, 0},
    };
    // Each event gets its own second, 100 to 106, so no tie-break plays a part and the kinds keep
    // the order of the table.
    uint64_t t = 100;
    for (const kinded &k : kinds) {
        // A buyer is attached to bare trades alone. The creation that traded at once has none,
        // which is why the buyer filter below finds two events for Bob and not three.
        bool l_trade = k.kind == ZYR_DEX_HIST_TARGETED || k.kind == ZYR_DEX_HIST_MARKET;
        add({0x11, k.tx, t++, k.kind, coin(1), coin(3), 0, 0, &m_alice, l_trade ? &m_bob : nullptr});
    }
    // Another order of the pair, another seller, another buyer.
    add({0x21, 0x21, 110, ZYR_DEX_HIST_NEW, coin(4), coin(3), 0, 1, &m_carol});
    // Alice sells in the first order and buys in this one, so a filter that looked at the wrong
    // party would return a different count.
    add({0x21, 0x22, 111, ZYR_DEX_HIST_MARKET, coin(1), coin(3), 0, 1, &m_carol, &m_alice});

    // The mask picks a creation by its NEW bit, whatever trade bits it carries: MARKET alone skips
    // "market trade | new order", NEW returns it. Mask 0 switches the test off and so lets the
    // kind 0 event through, while 255 still needs some bit to match and drops it.
    struct row {
        uint8_t mask;
        std::set<std::string> types;
    } rows[] = {
        {0, {"new order", "market trade | new order", "targeted trade", "market trade", "cancellation", "update",
             "undefined"}},
        {ZYR_DEX_HIST_MARKET, {"market trade"}},
        {ZYR_DEX_HIST_NEW, {"new order", "market trade | new order"}},
        {ZYR_DEX_HIST_NEW | ZYR_DEX_HIST_MARKET, {"new order", "market trade | new order", "market trade"}},
        {ZYR_DEX_HIST_TARGETED | ZYR_DEX_HIST_MARKET, {"targeted trade", "market trade"}},
        {ZYR_DEX_HIST_CANCEL, {"cancellation"}},
        {255, {"new order", "market trade | new order", "targeted trade", "market trade", "cancellation", "update"}},
    };
    zyr_hash_fast_t l_root = node_test::hash(0x11), l_other = node_test::hash(0x21), l_absent = node_test::hash(0x0F);
    for (const row &r : rows) {
        arr out;
        events(out, 0, UINT64_MAX, r.mask, 0, 0, nullptr, nullptr, &l_root);
        std::vector<std::string> got = out.col("type");
        // The set comparison ignores order, and the size check after it makes sure no type was
        // listed twice.
        EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), r.types) << "mask " << (int)r.mask;
        EXPECT_EQ(got.size(), r.types.size()) << "mask " << (int)r.mask;
    }

    arr by_seller;
    EXPECT_EQ(events(by_seller, 0, UINT64_MAX, 0, 0, 0, &m_carol), 2);
    arr by_buyer;
    EXPECT_EQ(events(by_buyer, 0, UINT64_MAX, 0, 0, 0, nullptr, &m_bob), 2);
    EXPECT_EQ(by_buyer.col("type"), (std::vector<std::string>{"targeted trade", "market trade"}));
    arr buyer_alice;
    ASSERT_EQ(events(buyer_alice, 0, UINT64_MAX, 0, 0, 0, nullptr, &m_alice), 1);
    // The one event with Alice as buyer is the trade of the second order; the first order's
    // events, where she sells, must stay out.
    EXPECT_EQ(str(buyer_alice[0], "tx_hash"), hex(node_test::hash(0x22)));
    // With an order root the other order never shows, and the other tests still apply.
    arr order2;
    EXPECT_EQ(events(order2, 0, UINT64_MAX, 0, 0, 0, nullptr, nullptr, &l_other), 2);
    EXPECT_EQ(order2.col("order_root"), (std::vector<std::string>(2, hex(l_other))));
    arr order2_seller;
    // The filters combine: the order exists and Alice sells elsewhere, but not in this order.
    EXPECT_EQ(events(order2_seller, 0, UINT64_MAX, 0, 0, 0, &m_alice, nullptr, &l_other), 0);
    arr order2_window;
    // The window of one second and the mask both apply to the order, leaving the trade at 111 and
    // dropping its creation at 110.
    EXPECT_EQ(events(order2_window, 111, 111, ZYR_DEX_HIST_MARKET, 0, 0, nullptr, nullptr, &l_other), 1);
    arr absent;
    EXPECT_EQ(events(absent, 0, UINT64_MAX, 0, 0, 0, nullptr, nullptr, &l_absent), 0);
}

TEST_F(DexHistoryViewsTest, EventWorkedAmounts)
{
    // An ask of 100 at 2 (its creation is the reference event), then a market trade of 40
    // that leaves it 25 % filled, then its cancellation.
    add({0x11, 0x11, 1000, ZYR_DEX_HIST_NEW, coin(100), coin(2), 0, 0, &m_alice});
    // The traded 40 and the stored 2500 disagree on purpose as test data: what is left follows the
    // percent. 100 * (1 - 0.25) gives "amount" 75, where subtracting the trade would give 60.
    add({0x11, 0x12, 1001, ZYR_DEX_HIST_MARKET, coin(40), coin(2), 2500, 0, &m_alice, &m_bob, 0x11});
    add({0x11, 0x13, 1002, ZYR_DEX_HIST_CANCEL, coin(60), coin(2), 2500, 0, &m_alice, nullptr, 0x12});
    // The same as a bid.
    add({0x21, 0x21, 1000, ZYR_DEX_HIST_NEW, coin(100), coin(2), 0, 1, &m_alice});
    // The same figures on a bid swap the two columns. The order holds quote, so "amount" is 75 * 2
    // = 150 and "remaining" is the 75 base still to be bought.
    add({0x21, 0x22, 1001, ZYR_DEX_HIST_MARKET, coin(40), coin(2), 2500, 1, &m_alice, &m_bob, 0x21});

    zyr_hash_fast_t l_ask = node_test::hash(0x11), l_bid = node_test::hash(0x21);
    arr ask;
    ASSERT_EQ(events(ask, 0, UINT64_MAX, 0, 0, 0, nullptr, nullptr, &l_ask), 3);
    json_object *t = ask[1];
    // The exact key order is part of the check, so a field that is added, dropped or moved in the
    // event object needs a change here too.
    EXPECT_EQ(keys(t), (std::vector<std::string>{"ts", "ts_str", "price", "base", "base_kind", "trade_base", "quote",
                                                 "amount", "remaining", "tx_hash", "prev_tail", "side", "seller",
                                                 "buyer", "order_root", "filled_pct", "type"}));
    EXPECT_EQ(num(t, "ts"), 1001u);
    char l_time[32] = {};
    // The expected text comes from the time formatter itself, so no date format or time zone is
    // written into the test.
    ASSERT_GT(zyr_time_to_str_rfc822(l_time, sizeof l_time, 1001), 0);
    EXPECT_EQ(str(t, "ts_str"), l_time);
    // For the ask, "quote" is the trade at the order's rate, 40 * 2 = 80, and "remaining" is the
    // 75 left times 2, that is 150 still to be received.
    struct key_row {
        const char *key, *value;
    } expect[] = {
        {"price", "2.0"},        {"base", "40.0"},      {"base_kind", "trade"},   {"trade_base", "40.0"},
        {"quote", "80.0"},       {"amount", "75.0"},    {"remaining", "150.0"},   {"filled_pct", "25.00"},
        {"type", "market trade"}, {"side", "ask"},
    };
    for (const key_row &k : expect)
        EXPECT_EQ(str(t, k.key), k.value) << k.key;
    EXPECT_EQ(str(t, "tx_hash"), hex(node_test::hash(0x12)));
    EXPECT_EQ(str(t, "prev_tail"), hex(node_test::hash(0x11)));
    EXPECT_EQ(str(t, "order_root"), hex(l_ask));
    EXPECT_EQ(str(t, "seller"), zyr_chain_addr_to_str_static_(&m_alice).s);
    EXPECT_EQ(str(t, "buyer"), zyr_chain_addr_to_str_static_(&m_bob).s);

    // The creation: an order event with its value under "order_value", nothing filled yet.
    json_object *n = ask[0];
    EXPECT_EQ(str(n, "base_kind"), "order");
    EXPECT_EQ(str(n, "order_value"), "100.0");
    // A creation swaps "trade_base" for "order_value" and has no buyer, so a reader of the JSON
    // can tell an order's size from a traded amount.
    EXPECT_FALSE(has(n, "trade_base"));
    EXPECT_FALSE(has(n, "buyer"));
    EXPECT_EQ(str(n, "amount"), "100.0");
    EXPECT_EQ(str(n, "remaining"), "200.0");
    EXPECT_EQ(str(n, "filled_pct"), "0.00");
    // The cancellation leaves nothing in the order, whatever the fill.
    json_object *c = ask[2];
    EXPECT_EQ(str(c, "type"), "cancellation");
    // The kind overrides the percent here. By the stored 25 % the order would still hold 75, but a
    // cancelled order holds nothing, while "filled_pct" keeps what was traded before.
    EXPECT_EQ(str(c, "amount"), "0.0");
    EXPECT_EQ(str(c, "remaining"), "0.0");
    EXPECT_EQ(str(c, "filled_pct"), "25.00");

    arr bid;
    ASSERT_EQ(events(bid, 0, UINT64_MAX, ZYR_DEX_HIST_MARKET, 0, 0, nullptr, nullptr, &l_bid), 1);
    EXPECT_EQ(str(bid[0], "amount"), "150.0");
    EXPECT_EQ(str(bid[0], "remaining"), "75.0");
    EXPECT_EQ(str(bid[0], "side"), "bid");
    EXPECT_EQ(str(bid[0], "quote"), "80.0");
}

TEST_F(DexHistoryViewsTest, EventObjectOfRecordsTheRecorderNeverWrites)
{
    zyr_chain_addr_t l_seller = m_alice;
    // The records are built and linked on the stack and handed straight to the builder; the store
    // is not involved. Zeroed fields leave each pointer null until a step below sets it.
    dex_hist_event_t ref = {}, first = {};
    ref.value = coin(100);
    first.tx_hash = node_test::hash(0x31);
    dex_hist_order_t order = {};
    order.rate = coin(2);
    order.ref_event = &ref;
    order.first = &first;

    // Filled past 100 %: nothing left, the stored percent printed as it is.
    dex_hist_event_t over = {};
    over.order = &order;
    over.value = coin(1);
    // 12000 is 120 % of the reference 100. Without a floor at zero the rest would come out as
    // minus 20, which an unsigned 256-bit value cannot hold.
    over.packed = packed(500, ZYR_DEX_HIST_TARGETED, 12000);
    // The builder returns a new object that belongs to the caller, hence the put after each group
    // of checks.
    json_object *o = s_hist_event_to_json(&over);
    EXPECT_EQ(str(o, "amount"), "0.0");
    EXPECT_EQ(str(o, "remaining"), "0.0");
    EXPECT_EQ(str(o, "filled_pct"), "120.00");
    // The root shown is the transaction hash of the order's first event, reached through the order
    // record.
    EXPECT_EQ(str(o, "order_root"), hex(first.tx_hash));
    EXPECT_FALSE(has(o, "seller"));
    EXPECT_FALSE(has(o, "buyer"));
    json_object_put(o);

    // No reference event: V = 0. No first event: an empty root.
    order.ref_event = nullptr;
    // Without the reference event there is no size to apply the percent to, so "amount" is 0,
    // while price and quote still come from the order's rate: 1 * 2 = 2. The missing first event
    // leaves "order_root" present but empty.
    order.first = nullptr;
    o = s_hist_event_to_json(&over);
    EXPECT_EQ(str(o, "price"), "2.0");
    EXPECT_EQ(str(o, "quote"), "2.0");
    EXPECT_EQ(str(o, "amount"), "0.0");
    EXPECT_EQ(str(o, "order_root"), "");
    json_object_put(o);

    // No order record at all.
    dex_hist_event_t orphan = {};
    orphan.value = coin(7);
    // With no order record the rate counts as zero and the side reads "ask". The seller lies on
    // the event itself and is still printed.
    orphan.seller = &l_seller;
    orphan.packed = packed(600, ZYR_DEX_HIST_MARKET, 2500);
    o = s_hist_event_to_json(&orphan);
    for (const char *k : {"price", "quote", "amount", "remaining"})
        EXPECT_EQ(str(o, k), "0.0") << k;
    EXPECT_EQ(str(o, "base"), "7.0");
    EXPECT_EQ(str(o, "side"), "ask");
    EXPECT_EQ(str(o, "seller"), zyr_chain_addr_to_str_static_(&l_seller).s);
    // Here the key is absent, not empty: an order without a first event prints an empty root, an
    // event without an order prints none.
    EXPECT_FALSE(has(o, "order_root"));
    EXPECT_FALSE(has(o, "filled_pct"));
    json_object_put(o);
    EXPECT_EQ(s_hist_event_to_json(nullptr), nullptr);
}

// ---- trade totals ----

TEST_F(DexHistoryViewsTest, TotalsOfTrades)
{
    struct totals {
        int count;
        std::string base, quote, last;
    };
    auto run = [&](uint64_t a_from, uint64_t a_to, uint8_t a_mask, const zyr_hash_fast_t *a_root = nullptr,
                   const zyr_chain_addr_t *a_seller = nullptr, const zyr_chain_addr_t *a_buyer = nullptr,
                   const zyr_dex_pair_key_t *a_pair = nullptr) {
        // Outputs start dirty: they are written on every path.
        uint256_t b = coin(9), q = coin(9), l = coin(9);
        // The count is the return value, and the three sums come back through pointers. Starting
        // them at 9 shows that an empty answer writes zeros instead of leaving them alone.
        int n = s_history_get_totals(a_pair ? a_pair : &m_pair, a_from, a_to, a_seller, a_buyer, a_root, a_mask, &b,
                                     &q, &l);
        std::string bs = s_coins(b), qs = s_coins(q), ls = s_coins(l);
        return totals{n, bs, qs, ls};
    };
    auto expect = [](const totals &t, int n, const char *b, const char *q, const char *l, const char *what) {
        EXPECT_EQ(t.count, n) << what;
        EXPECT_EQ(t.base, b) << what;
        EXPECT_EQ(t.quote, q) << what;
        EXPECT_EQ(t.last, l) << what;
    };

    // Two orders at 3 and 4 with their creations (which never count), one targeted trade
    // each.
    add({0x11, 0x11, 50, ZYR_DEX_HIST_NEW, coin(10), coin(3), 0, 0, &m_alice});
    // The trade bit and the buyer do not make this a trade for the totals: the NEW bit marks it as
    // a lifecycle event and its 10 coins stay out.
    add({0x21, 0x21, 60, ZYR_DEX_HIST_NEW | ZYR_DEX_HIST_TARGETED, coin(10), coin(4), 0, 0, &m_carol, &m_bob});
    add({0x11, 0x12, 100, ZYR_DEX_HIST_TARGETED, coin(1), coin(3), 1000, 0, &m_alice, &m_bob});
    add({0x21, 0x22, 200, ZYR_DEX_HIST_TARGETED, coin(2), coin(4), 2000, 0, &m_carol, &m_bob});
    // Base is 1 + 2 = 3 and quote 1 * 3 + 2 * 4 = 11. The last price stays 0 because it is taken
    // from market trades and both of these are targeted.
    expect(run(0, UINT64_MAX, ZYR_DEX_HIST_TARGETED | ZYR_DEX_HIST_MARKET), 2, "3.0", "11.0", "0.0", "targeted");
    expect(run(0, UINT64_MAX, ZYR_DEX_HIST_MARKET), 0, "0.0", "0.0", "0.0", "market mask, no market trade");
    // A window whose two ends are equal still covers that second.
    expect(run(100, 100, 0), 1, "1.0", "3.0", "0.0", "one-second window");
    expect(run(101, 199, 0), 0, "0.0", "0.0", "0.0", "between the trades");
    expect(run(200, 100, 0), 0, "0.0", "0.0", "0.0", "reversed window");
    zyr_hash_fast_t l_first = node_test::hash(0x11);
    expect(run(0, UINT64_MAX, 0, &l_first), 1, "1.0", "3.0", "0.0", "one order");
    expect(run(0, UINT64_MAX, 0, nullptr, &m_carol), 1, "2.0", "8.0", "0.0", "seller");
    expect(run(0, UINT64_MAX, 0, nullptr, nullptr, &m_alice), 0, "0.0", "0.0", "0.0", "buyer");
    zyr_dex_pair_key_t other;
    ASSERT_TRUE(s_dex_pair_normalize("ZORB", c_net, "MOSS", c_net, &other, nullptr));
    expect(run(0, UINT64_MAX, 0, nullptr, nullptr, nullptr, &other), 0, "0.0", "0.0", "0.0", "unknown pair");

    // Market trades: the latest gives the price, of two in one second the one met first.
    add({0x11, 0x13, 300, ZYR_DEX_HIST_MARKET, coin(1), coin(3), 2000, 0, &m_alice, &m_bob});
    add({0x21, 0x23, 400, ZYR_DEX_HIST_MARKET, coin(2), coin(4), 3000, 0, &m_carol, &m_bob});
    // Again 3 base and 11 quote; the price is 4, the rate of the trade at 400, the later of the
    // two.
    expect(run(300, 400, ZYR_DEX_HIST_MARKET), 2, "3.0", "11.0", "4.0", "latest market price");
    add({0x21, 0x24, 500, ZYR_DEX_HIST_MARKET, coin(1), coin(4), 4000, 0, &m_carol, &m_bob});
    // Same second as the trade before it, so that one, added first, keeps the last price at 4.
    // Both count in the sums: 1 * 4 + 1 * 3 = 7.
    add({0x11, 0x14, 500, ZYR_DEX_HIST_MARKET, coin(1), coin(3), 3000, 0, &m_alice, &m_bob});
    expect(run(500, 500, 0), 2, "2.0", "7.0", "4.0", "same second");
    // Lifecycle events carry no trade, also with a trade bit.
    add({0x11, 0x15, 600, ZYR_DEX_HIST_UPDATE, coin(5), coin(3), 3000, 0, &m_alice});
    // The CANCEL bit outweighs the MARKET bit, so this event adds neither volume nor a last price.
    add({0x11, 0x16, 601, ZYR_DEX_HIST_CANCEL | ZYR_DEX_HIST_MARKET, coin(5), coin(3), 3000, 0, &m_alice});
    expect(run(600, UINT64_MAX, 0), 0, "0.0", "0.0", "0.0", "lifecycle");
    // Six trades remain: base 1 + 2 + 1 + 2 + 1 + 1 = 8 and quote 3 + 8 + 3 + 8 + 4 + 3 = 29.
    expect(run(0, UINT64_MAX, 0), 6, "8.0", "29.0", "4.0", "everything");

    // An order that only has its creation.
    add({0x31, 0x31, 700, ZYR_DEX_HIST_NEW, coin(3), coin(5), 0, 0, &m_alice});
    zyr_hash_fast_t l_fresh = node_test::hash(0x31);
    expect(run(0, UINT64_MAX, 0, &l_fresh), 0, "0.0", "0.0", "0.0", "creation only");
}

// ---- order summaries ----

TEST_F(DexHistoryViewsTest, SummaryWorkedOrders)
{
    // The worked ask and its bid twin: 100 at 2, a market trade leaves them 25 % filled.
    add({0x11, 0x11, 1000, ZYR_DEX_HIST_NEW, coin(100), coin(2), 0, 0, &m_alice});
    // Here the trade of 25 and the stored 25 % agree, so the spent and received figures can be
    // checked against either.
    add({0x11, 0x12, 2000, ZYR_DEX_HIST_MARKET, coin(25), coin(2), 2500, 0, &m_alice, &m_bob, 0x11});
    add({0x21, 0x21, 1000, ZYR_DEX_HIST_NEW, coin(100), coin(2), 0, 1, &m_alice});
    add({0x21, 0x22, 2000, ZYR_DEX_HIST_MARKET, coin(25), coin(2), 2500, 1, &m_alice, &m_bob, 0x21});
    zyr_hash_fast_t l_ask = node_test::hash(0x11), l_bid = node_test::hash(0x21);

    arr ask;
    ASSERT_EQ(s_history_get_summary(&m_pair, 0, 0, 0, nullptr, &l_ask, ask.a), 1);
    json_object *a = ask[0];
    // The last three keys depend on the state of the order, as the next test shows for the other
    // states.
    EXPECT_EQ(keys(a), (std::vector<std::string>{"pair", "order_root", "tail", "state", "filled_pct", "side",
                                                 "ts_created", "time_created", "ts_last", "time_last", "seller",
                                                 "last_event", "locked_initial", "amount", "total_receive",
                                                 "remaining", "rate", "spent", "received", "remained"}));
    // An ask locks base: 100 at the start, 25 spent, 75 left. The bid locks quote, so the same
    // steps at rate 2 read 200, 50 and 150, and what it receives is in base. The token named after
    // each amount changes sides with it.
    struct key_row {
        const char *key, *ask, *bid;
    } rows[] = {
        {"pair", "KELP/ZORB", "KELP/ZORB"},
        {"state", "partially filled", "partially filled"},
        {"filled_pct", "25.00", "25.00"},
        {"side", "ask", "bid"},
        {"last_event", "market trade", "market trade"},
        {"locked_initial", "100.0", "200.0"},
        {"amount", "75.0", "150.0"},
        {"total_receive", "50.0", "25.0"},
        {"remaining", "150.0", "75.0"},
        {"rate", "2.0", "2.0"},
        {"spent", "25.0 KELP", "50.0 ZORB"},
        {"received", "50.0 ZORB", "25.0 KELP"},
        {"remained", "75.0 KELP", "150.0 ZORB"},
    };
    arr bid;
    ASSERT_EQ(s_history_get_summary(&m_pair, 0, 0, 0, nullptr, &l_bid, bid.a), 1);
    for (const key_row &r : rows) {
        EXPECT_EQ(str(a, r.key), r.ask) << r.key;
        EXPECT_EQ(str(bid[0], r.key), r.bid) << r.key;
    }
    EXPECT_EQ(str(a, "order_root"), hex(l_ask));
    // The tail is the transaction of the last event, the root that of the first, so the two differ
    // once an order has traded.
    EXPECT_EQ(str(a, "tail"), hex(node_test::hash(0x12)));
    EXPECT_EQ(num(a, "ts_created"), 1000u);
    EXPECT_EQ(num(a, "ts_last"), 2000u);
    char l_time[32] = {};
    ASSERT_GT(zyr_time_to_str_rfc822(l_time, sizeof l_time, 2000), 0);
    EXPECT_EQ(str(a, "time_last"), l_time);
    EXPECT_EQ(str(a, "seller"), zyr_chain_addr_to_str_static_(&m_alice).s);
}

TEST_F(DexHistoryViewsTest, SummaryStatesByLastEvent)
{
    // State and closing keys follow the kind of the last event. Cancelled at 40 %, the order spent
    // 40, received 40 * 2 = 80 and unlocked 60. The update sets rate 3, so 100 left means 300 to
    // receive. A creation that traded 20 % still reads "open". Kind 0 gets its state from the
    // percent alone and no closing keys, not even the rate.
    struct row {
        const char *what;
        uint8_t kind;
        uint16_t pct;
        uint256_t rate;
        const char *state, *amount, *remaining;
        std::vector<std::pair<const char *, const char *>> tail; // keys after "remaining"
    } rows[] = {
        {"fully filled", ZYR_DEX_HIST_TARGETED, 10000, coin(2), "fully filled", "0.0", "0.0",
         {{"rate", "2.0"}, {"spent", "100.0 KELP"}, {"received", "200.0 ZORB"}}},
        {"cancelled", ZYR_DEX_HIST_CANCEL, 4000, coin(2), "cancelled", "0.0", "0.0",
         {{"rate", "2.0"}, {"spent", "40.0 KELP"}, {"received", "80.0 ZORB"}, {"unlocked", "60.0 KELP"}}},
        {"updated", ZYR_DEX_HIST_UPDATE, 0, coin(3), "updated", "100.0", "300.0",
         {{"rate", "3.0"}, {"updated", "100.0 KELP"}}},
        {"traded at creation", ZYR_DEX_HIST_NEW | ZYR_DEX_HIST_MARKET, 2000, coin(2), "open", "80.0", "160.0",
         {{"rate", "2.0"}, {"locked", "100.0 KELP"}}},
        {"undefined", 0, 1000, coin(2), "partially filled", "90.0", "180.0", {}},
    };
    uint8_t seed = 0x10;
    for (const row &r : rows) {
        // The call below passes no root and expects exactly one summary, so the order of the
        // previous row has to be gone.
        reset();
        // A row whose kind has the NEW bit is itself the creation, and that one event is both
        // first and last. The other rows need a creation first, with their own event following at
        // seed + 1.
        bool l_new = r.kind & ZYR_DEX_HIST_NEW;
        if (!l_new)
            add({seed, seed, 100, ZYR_DEX_HIST_NEW, coin(100), coin(2), 0, 0, &m_alice});
        add({seed, (uint8_t)(l_new ? seed : seed + 1), 200, r.kind, coin(100), r.rate, r.pct, 0, &m_alice});
        arr out;
        ASSERT_EQ(s_history_get_summary(&m_pair, 0, 0, 0, nullptr, nullptr, out.a), 1) << r.what;
        json_object *o = out[0];
        EXPECT_EQ(str(o, "state"), r.state) << r.what;
        EXPECT_EQ(str(o, "amount"), r.amount) << r.what;
        EXPECT_EQ(str(o, "remaining"), r.remaining) << r.what;
        std::vector<std::string> k = keys(o), want_keys;
        auto l_at = std::find(k.begin(), k.end(), "remaining");
        // The iterator is stepped past below, which is valid only if the key was found, so this
        // has to stop the test.
        ASSERT_NE(l_at, k.end());
        for (const auto &kv : r.tail) {
            want_keys.push_back(kv.first);
            EXPECT_EQ(str(o, kv.first), kv.second) << r.what << " " << kv.first;
        }
        // Comparing the whole rest of the key list catches a closing key that should not be there,
        // not just a missing one.
        EXPECT_EQ(std::vector<std::string>(l_at + 1, k.end()), want_keys) << r.what;
        seed += 0x10;
    }
}

TEST_F(DexHistoryViewsTest, SummarySelectionAndPaging)
{
    // Five orders, added in falling hash order: the listing keeps the order they came in.
    const uint8_t roots[] = {0x50, 0x40, 0x30, 0x20, 0x10};
    uint64_t t = 100;
    for (uint8_t r : roots) {
        add({r, r, t++, ZYR_DEX_HIST_NEW, coin(10), coin(1), 0, 0, r == 0x30 ? &m_carol : &m_alice});
        // The trade names Alice as seller also for order 0x30, which Carol created. The seller
        // filter below still finds that order under Carol.
        add({r, (uint8_t)(r + 1), t++, ZYR_DEX_HIST_MARKET, coin(1), coin(1), 1000, 0, &m_alice, &m_bob});
    }
    // The last event of a sixth order traded at creation.
    add({0x60, 0x60, t++, ZYR_DEX_HIST_NEW | ZYR_DEX_HIST_MARKET, coin(10), coin(1), 1000, 0, &m_alice});
    auto h = [](uint8_t s) { return hex(node_test::hash(s)); };

    // The mask is tested against the last event of an order, and paging counts the orders that
    // passed. MARKET with offset 2 skips 0x50 and 0x40. As in the event listing, limit 0 is no cap
    // and a negative offset counts as 0. With mask 0 and offset 5 the sixth order is left.
    struct row {
        uint8_t mask;
        uint32_t limit;
        int offset;
        std::vector<std::string> roots;
    } rows[] = {
        {ZYR_DEX_HIST_MARKET, 3, 2, {h(0x30), h(0x20), h(0x10)}},
        {ZYR_DEX_HIST_MARKET, 0, 2, {h(0x30), h(0x20), h(0x10)}},
        {ZYR_DEX_HIST_MARKET, 2, -1, {h(0x50), h(0x40)}},
        {ZYR_DEX_HIST_MARKET, 0, 9, {}},
        {ZYR_DEX_HIST_NEW, 0, 0, {h(0x60)}},
        {0, 0, 5, {h(0x60)}},
    };
    for (const row &r : rows) {
        arr out;
        EXPECT_EQ(s_history_get_summary(&m_pair, r.mask, r.limit, r.offset, nullptr, nullptr, out.a),
                  (int)r.roots.size())
            << (int)r.mask << " " << r.limit << " " << r.offset;
        EXPECT_EQ(out.col("order_root"), r.roots) << (int)r.mask << " " << r.limit << " " << r.offset;
    }
    arr carol;
    EXPECT_EQ(s_history_get_summary(&m_pair, 0, 0, 0, &m_carol, nullptr, carol.a), 1);
    EXPECT_EQ(carol.col("order_root"), (std::vector<std::string>{h(0x30)}));

    // One order by its root: offset and limit play no part, the filters still do.
    zyr_hash_fast_t l_root = node_test::hash(0x40), l_absent = node_test::hash(0x0F);
    arr one;
    // An offset of 7 would skip this order in a listing; with a root it is ignored.
    EXPECT_EQ(s_history_get_summary(&m_pair, 0, 1, 7, nullptr, &l_root, one.a), 1);
    arr filtered;
    // The order has a creation, but its last event is a trade, so the NEW mask refuses it.
    EXPECT_EQ(s_history_get_summary(&m_pair, ZYR_DEX_HIST_NEW, 0, 0, nullptr, &l_root, filtered.a), 0);
    EXPECT_EQ(s_history_get_summary(&m_pair, 0, 0, 0, &m_carol, &l_root, filtered.a), 0);
    EXPECT_EQ(s_history_get_summary(&m_pair, 0, 0, 0, nullptr, &l_absent, filtered.a), 0);
    // The refused calls share this array, so its being empty shows that none of them wrote to it.
    EXPECT_EQ(filtered.size(), 0u);
    // An order of another pair is not found through this one.
    zyr_dex_pair_key_t other;
    ASSERT_TRUE(s_dex_pair_normalize("ZORB", c_net, "MOSS", c_net, &other, nullptr));
    add({0x70, 0x70, t++, ZYR_DEX_HIST_NEW, coin(1), coin(1), 0, 0, &m_alice}, &other);
    zyr_hash_fast_t l_foreign = node_test::hash(0x70);
    EXPECT_EQ(s_history_get_summary(&m_pair, 0, 0, 0, nullptr, &l_foreign, filtered.a), 0);
    EXPECT_EQ(s_history_get_summary(&other, 0, 0, 0, nullptr, &l_foreign, filtered.a), 1);
    EXPECT_EQ(s_history_get_summary(&m_pair, 0, 0, 0, nullptr, nullptr, nullptr), -1);
}

TEST_F(DexHistoryViewsTest, SummaryFirstEventWithoutOrderReadsAsk)
{
    dex_hist_event_t ref = {};
    ref.value = coin(10);
    dex_hist_order_t bid = {};
    // The first event gets no order record and the last one gets this bid, which shows which event
    // each field is read from. The side comes from the first and falls back to ask; rate and
    // reference size come from the last.
    bid.rate = coin(2);
    bid.side = 1;
    bid.ref_event = &ref;
    dex_hist_event_t first = {}, last = {};
    first.packed = packed(10, ZYR_DEX_HIST_NEW, 0);
    last.order = &bid;
    last.tx_hash = node_test::hash(0x02);
    last.packed = packed(20, ZYR_DEX_HIST_MARKET, 5000);
    zyr_hash_fast_t l_root = node_test::hash(0x01);
    json_object *o = s_hist_order_summary_to_json(&m_pair, &l_root, &first, &last);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(str(o, "side"), "ask");
    // Read as an ask, the order locked its 10 base. As a bid it would have shown 10 * 2 = 20, and
    // the rest below would be in ZORB.
    EXPECT_EQ(str(o, "locked_initial"), "10.0");
    // The last event is 50 % filled, so half of the 10 is left, in the base token of an ask.
    EXPECT_EQ(str(o, "remained"), "5.0 KELP");
    EXPECT_FALSE(has(o, "seller"));
    json_object_put(o);
    // No order record on the last event either: nothing to count with.
    last.order = nullptr;
    o = s_hist_order_summary_to_json(&m_pair, &l_root, &first, &last);
    EXPECT_EQ(str(o, "rate"), "0.0");
    EXPECT_EQ(str(o, "locked_initial"), "0.0");
    // Without a rate and a size there is nothing to state, so the closing keys are left out, while
    // "rate" and "locked_initial" stay as zeros.
    EXPECT_FALSE(has(o, "remained"));
    json_object_put(o);
    EXPECT_EQ(s_hist_order_summary_to_json(&m_pair, &l_root, &first, nullptr), nullptr);
}

TEST_F(DexHistoryViewsTest, OrdersSortByTs)
{
    arr objects;
    for (int ts : {5, -1, 3}) {
        json_object *o = json_object_new_object();
        // The object tagged -1 gets no "ts" at all, to show that a missing time sorts before the
        // others.
        if (ts >= 0)
            json_object_object_add(o, "ts", json_object_new_uint64((uint64_t)ts));
        json_object_object_add(o, "tag", json_object_new_int(ts));
        // The array takes over the reference, so the objects are released with it and need no put
        // of their own.
        json_object_array_add(objects.a, o);
    }
    json_object_array_sort(objects.a, s_cmp_json_orders_by_ts);
    EXPECT_EQ(objects.col("tag"), (std::vector<std::string>{"-1", "3", "5"}));
}

// ---- OHLCV candles ----

constexpr uint64_t c_day = 86400;

TEST_F(DexHistoryViewsTest, BucketAlignment)
{
    // Weeks start on Monday. Day 0 was a Thursday, so day 4 is the first Monday and day 13 falls
    // back to day 11; a time before day 4 gives 0, since its Monday lies before the epoch. Lengths
    // of 28 and 30 days snap to the first of the month and a year to January 1. Two days count
    // from the epoch, 25 hours fall back to the UTC day, and length 0 gives 0.
    struct row {
        uint64_t ts, len, start;
    } rows[] = {
        {4 * c_day + 43200, 604800, 4 * c_day}, // 1970-01-05 12:00, a Monday
        {4 * c_day - 1, 604800, 0},              // before that Monday
        {13 * c_day + 5, 604800, 11 * c_day},    // Wednesday 1970-01-14
        {3 * c_day + 5, 172800, 2 * c_day},      // two days: even day numbers
        {4 * c_day + 1, 172800, 4 * c_day},
        {5 * c_day + 80000, 90000, 5 * c_day},   // 25 hours: the UTC day
        {1710669600, 2592000, 1709251200},       // 30 days: 2024-03-17 10:00 -> 2024-03-01
        {1710669600, 2419200, 1709251200},       // 28 days: the month too
        {1710669600, 31536000, 1704067200},      // a year: 2024-01-01
        {1710669600, 86400, 1710633600},
        {1710669601, 60, 1710669600},
        {1710669601, 0, 0},
    };
    for (const row &r : rows)
        EXPECT_EQ(s_hist_bucket_ts(r.ts, r.len), r.start) << r.ts << " / " << r.len;
}

// Adds short forms for the series builder and for trades. The base fixture's default width of one
// day holds unless a test sets another, so the candle length and the stored bucket width can
// differ.
class DexHistoryCandlesTest : public DexHistoryViewsTest {
protected:
    int series(arr &a_out, uint64_t a_from, uint64_t a_to, uint64_t a_len, bool a_fill, bool a_ohlc = true,
               uint8_t a_mask = 0, const zyr_hash_fast_t *a_root = nullptr, const zyr_chain_addr_t *a_seller = nullptr,
               const zyr_chain_addr_t *a_buyer = nullptr)
    {
        return s_history_build_ohlcv_series(&m_pair, a_from, a_to, a_len, a_ohlc, a_fill, a_seller, a_buyer, a_root,
                                            a_mask, a_out.a);
    }
    // A market trade of an order (created on the spot) at its rate.
    void market(uint8_t a_root, uint8_t a_tx, uint64_t a_ts, uint64_t a_base, uint256_t a_rate,
                uint8_t a_kind = ZYR_DEX_HIST_MARKET)
    {
        // No creation event is stored, and the percent is a fixed filler: candles use the time,
        // kind and value of the event and the rate of its order.
        add({a_root, a_tx, a_ts, a_kind, coin(a_base), a_rate, 1000, 0, &m_alice, &m_bob});
    }
};

TEST_F(DexHistoryCandlesTest, FillBetweenAndAfterTrades)
{
    market(0x11, 0x12, 1 * c_day + 100, 1, coin(2));
    market(0x21, 0x22, 4 * c_day + 100, 2, coin(3));
    // A creation and a cancellation on day 3 carry no trade.
    add({0x31, 0x31, 3 * c_day + 5, ZYR_DEX_HIST_NEW | ZYR_DEX_HIST_MARKET, coin(9), coin(7), 0, 0, &m_alice});
    add({0x31, 0x32, 3 * c_day + 6, ZYR_DEX_HIST_CANCEL, coin(9), coin(7), 0, 0, &m_alice});

    arr filled;
    // Days 1 to 4: the fill starts at the first trade, so day 0 has no candle although the range
    // begins there.
    ASSERT_EQ(series(filled, 0, 5 * c_day - 1, c_day, true), 4);
    EXPECT_EQ(filled.col("ts"), (std::vector<std::string>{std::to_string(1 * c_day), std::to_string(2 * c_day),
                                                          std::to_string(3 * c_day), std::to_string(4 * c_day)}));
    // The creation on day 3 has a rate of 7 and a MARKET bit, yet the day stays flat at 2, the
    // close of day 1.
    EXPECT_EQ(filled.col("close"), (std::vector<std::string>{"2.0", "2.0", "2.0", "3.0"}));
    EXPECT_EQ(filled.col("open"), (std::vector<std::string>{"2.0", "2.0", "2.0", "3.0"}));
    EXPECT_EQ(filled.col("trades"), (std::vector<std::string>{"1", "0", "0", "1"}));
    EXPECT_EQ(filled.col("volume_base"), (std::vector<std::string>{"1.0", "0.0", "0.0", "2.0"}));
    EXPECT_EQ(filled.col("volume_quote"), (std::vector<std::string>{"2.0", "0.0", "0.0", "6.0"}));
    EXPECT_EQ(keys(filled[1]), (std::vector<std::string>{"ts", "ts_str", "open", "high", "low", "close",
                                                         "volume_base", "volume_quote", "trades"}));

    arr plain;
    EXPECT_EQ(series(plain, 0, 5 * c_day - 1, c_day, false), 2);
    EXPECT_EQ(plain.col("close"), (std::vector<std::string>{"2.0", "3.0"}));
    // The fill runs on to the end of the range; the volume view has no prices.
    arr longer;
    // The range ends within day 6, so the flat candles continue after the trade of day 4 and make
    // six in total.
    EXPECT_EQ(series(longer, 0, 7 * c_day - 1, c_day, true, false), 6);
    EXPECT_EQ(keys(longer[5]), (std::vector<std::string>{"ts", "ts_str", "volume_base", "volume_quote", "trades"}));
    // A range that starts later than every stored bucket, or has no trade: nothing.
    arr later, quiet;
    EXPECT_EQ(series(later, 9 * c_day, 12 * c_day, c_day, true), 0);
    // There is a trade before the range on day 1 and one after it, but none inside. Its close is
    // not brought in to fill the gap.
    EXPECT_EQ(series(quiet, 2 * c_day, 4 * c_day - 1, c_day, true), 0);
    EXPECT_EQ(later.size() + quiet.size(), 0u);
    // From day 2: day 4 alone, no flat candles before it.
    arr from2;
    // The fill needs a candle already written in this range, so days 2 and 3 do not become flat
    // candles at day 1's close.
    EXPECT_EQ(series(from2, 2 * c_day, 5 * c_day - 1, c_day, true), 1);
}

TEST_F(DexHistoryCandlesTest, TargetedOnlyCandleKeepsTheCarriedClose)
{
    market(0x11, 0x12, 1 * c_day + 100, 1, coin(2));
    market(0x21, 0x22, 2 * c_day + 100, 3, coin(5), ZYR_DEX_HIST_TARGETED);
    arr out;
    // The middle candle has volume, 3 * 5 = 15 quote, but no prices, because targeted trades do
    // not set them. Its zero close is not carried on: day 3 is flat at 2, the close of day 1.
    ASSERT_EQ(series(out, 0, 4 * c_day - 1, c_day, true, true, ZYR_DEX_HIST_TARGETED | ZYR_DEX_HIST_MARKET), 3);
    EXPECT_EQ(out.col("close"), (std::vector<std::string>{"2.0", "0.0", "2.0"}));
    EXPECT_EQ(out.col("high"), (std::vector<std::string>{"2.0", "0.0", "2.0"}));
    EXPECT_EQ(out.col("trades"), (std::vector<std::string>{"1", "1", "0"}));
    EXPECT_EQ(str(out[1], "volume_quote"), "15.0");
    // Market trades only: the targeted trade is not counted, day 2 is flat.
    arr market_only;
    // With targeted trades masked out day 2 has no trades left and becomes a flat candle like day
    // 3.
    ASSERT_EQ(series(market_only, 0, 4 * c_day - 1, c_day, true, true, ZYR_DEX_HIST_MARKET), 3);
    EXPECT_EQ(market_only.col("trades"), (std::vector<std::string>{"1", "0", "0"}));
}

TEST_F(DexHistoryCandlesTest, PricesWithinAndAcrossStoredBuckets)
{
    // Hourly storage makes one daily candle fold several stored buckets, while the hourly candles
    // match them one to one.
    s_dex_history_bucket_sec = 3600;
    const uint64_t d = 10 * c_day;
    // Hour 1: two trades in one second, the first added gives open and close; a later one
    // added before an earlier one.
    market(0x11, 0x12, d + 3600 + 10, 1, coin(4));
    market(0x21, 0x22, d + 3600 + 10, 1, coin(6));
    market(0x31, 0x32, d + 3600 + 30, 1, coin(5));
    // Added last but earliest in time, so it has to take over the open. By time the hour reads 3,
    // then 4 and 6 together, then 5.
    market(0x41, 0x42, d + 3600 + 5, 1, coin(3));
    arr hour;
    ASSERT_EQ(series(hour, d + 3600, d + 7199, 3600, false), 1);
    EXPECT_EQ(str(hour[0], "open"), "3.0");
    EXPECT_EQ(str(hour[0], "close"), "5.0");
    EXPECT_EQ(str(hour[0], "high"), "6.0");
    EXPECT_EQ(str(hour[0], "low"), "3.0");
    arr second;
    // Cutting the window to the shared second leaves the trades at 4 and 6. The first added gives
    // both open and close, and the later one still counts as a trade.
    ASSERT_EQ(series(second, d + 3600 + 10, d + 3600 + 10, 3600, false), 1);
    EXPECT_EQ(str(second[0], "open"), "4.0");
    EXPECT_EQ(str(second[0], "close"), "4.0");
    EXPECT_EQ(str(second[0], "trades"), "2");

    // Hour 3 opens with a trade without a price: that stored bucket adds volumes only.
    market(0x51, 0x52, d + 3 * 3600 + 1, 1, uint256_0);
    market(0x61, 0x62, d + 3 * 3600 + 2, 1, coin(9));
    // Hour 5: a later stored bucket sets the day's close and low.
    market(0x71, 0x72, d + 5 * 3600, 1, tenth(25));
    arr day;
    ASSERT_EQ(series(day, d, d + c_day - 1, c_day, false), 1);
    struct key_row {
        // Seven trades of 1 base each, and quote 4 + 6 + 5 + 3 + 0 + 9 + 2.5 = 29.5. Open comes
        // from hour 1, low and close from hour 5.
        const char *key, *value;
    } rows[] = {{"open", "3.0"},         {"high", "6.0"},          {"low", "2.5"},  {"close", "2.5"},
                {"volume_base", "7.0"}, {"volume_quote", "29.5"}, {"trades", "7"}};
    for (const key_row &r : rows)
        EXPECT_EQ(str(day[0], r.key), r.value) << r.key;
    // Hourly candles over the day with fill: hours 1 to 23, the gaps flat.
    arr hours;
    ASSERT_EQ(series(hours, d, d + c_day - 1, 3600, true), 23);
    EXPECT_EQ(str(hours[1], "close"), "5.0");  // hour 2, flat
    EXPECT_EQ(str(hours[2], "close"), "0.0");  // hour 3: its stored bucket has no prices
    EXPECT_EQ(str(hours[2], "trades"), "2");
    EXPECT_EQ(str(hours[3], "close"), "5.0");  // hour 4, flat at the close carried from hour 1
    EXPECT_EQ(str(hours[22], "close"), "2.5");
}

TEST_F(DexHistoryCandlesTest, FiltersAndMonthBuckets)
{
    // 2024-03-05 and 2024-04-02: 30-day candles start on 2024-03-01 and 30 days later.
    add({0x11, 0x11, 1709640000 - 10, ZYR_DEX_HIST_NEW, coin(10), coin(2), 0, 0, &m_alice});
    add({0x11, 0x12, 1709640000, ZYR_DEX_HIST_MARKET, coin(1), coin(2), 1000, 0, &m_alice, &m_bob, 0x11});
    add({0x21, 0x21, 1712059200 - 10, ZYR_DEX_HIST_NEW, coin(10), coin(3), 0, 0, &m_carol});
    add({0x21, 0x22, 1712059200, ZYR_DEX_HIST_MARKET, coin(1), coin(3), 1000, 0, &m_carol, &m_alice, 0x21});
    arr months;
    ASSERT_EQ(series(months, 0, 1712059200 + 10, 2592000, false), 2);
    // Only the first candle is aligned to a month. The second starts 2592000 s after it, on
    // 2024-03-31, and takes in the trade of April 2, which aligned by itself would start on April
    // 1.
    EXPECT_EQ(months.col("ts"), (std::vector<std::string>{"1709251200", "1711843200"}));

    zyr_hash_fast_t l_second = node_test::hash(0x21);
    // Alice sells in the first order and buys in the second, so the seller and buyer rows must
    // find different trades. Bob buys but does not sell here, which makes him the seller without a
    // match.
    struct row {
        const char *what;
        const zyr_hash_fast_t *root;
        const zyr_chain_addr_t *seller, *buyer;
        std::vector<std::string> closes;
    } rows[] = {
        {"order", &l_second, nullptr, nullptr, {"3.0"}},
        {"seller", nullptr, &m_alice, nullptr, {"2.0"}},
        {"buyer", nullptr, nullptr, &m_alice, {"3.0"}},
        {"nobody", nullptr, &m_bob, nullptr, {}},
    };
    for (const row &r : rows) {
        arr out;
        EXPECT_EQ(series(out, 0, 1712059200 + 10, c_day, false, true, 0, r.root, r.seller, r.buyer),
                  (int)r.closes.size())
            << r.what;
        EXPECT_EQ(out.col("close"), r.closes) << r.what;
    }
}

TEST_F(DexHistoryCandlesTest, RefusalsAndTheCandleCap)
{
    market(0x11, 0x12, 1000, 1, coin(2));
    market(0x11, 0x13, 500000, 1, coin(3));
    arr out;
    {
        // Refused arguments also leave an assertion text in the log. The capture is limited to
        // this block, which keeps the checks below out of it.
        net_test::LogCapture log;
        EXPECT_EQ(series(out, 0, 2000, 0, false), -1);
        EXPECT_TRUE(log.has("Assertion #1 triggered: \"!a_bucket_sec\"")) << log.dump();
        // A reversed range is an argument error for candles, while the event listing and the
        // totals treat it as empty.
        EXPECT_EQ(series(out, 3000, 2000, 60, false), -1);
        EXPECT_TRUE(log.has("Assertion #1 triggered: \"l_to_req < a_ts_from\"")) << log.dump();
        EXPECT_EQ(s_history_build_ohlcv_series(&m_pair, 0, 2000, 60, true, false, nullptr, nullptr, nullptr, 0,
                                               nullptr),
                  -1);
        EXPECT_TRUE(log.has("Assertion #2 triggered: \"!a_arr\"")) << log.dump();
    }
    zyr_dex_pair_key_t other;
    ASSERT_TRUE(s_dex_pair_normalize("ZORB", c_net, "MOSS", c_net, &other, nullptr));
    EXPECT_EQ(s_history_build_ohlcv_series(&other, 0, 2000, 60, true, false, nullptr, nullptr, nullptr, 0, out.a), 0);
    // A range that ends before the first stored bucket.
    EXPECT_EQ(series(out, 0, 10, 60, true), 0);
    EXPECT_EQ(out.size(), 0u);

    // One-second candles over a window of 2^40 seconds: without fill the two trades alone,
    // with fill the series stops at the cap.
    const uint64_t l_far = 1ULL << 40;
    arr sparse;
    EXPECT_EQ(series(sparse, 0, l_far, 1, false), 2);
    EXPECT_EQ(sparse.col("ts"), (std::vector<std::string>{"1000", "500000"}));
    arr capped;
    ASSERT_EQ(series(capped, 0, l_far, 1, true), ZYR_DEX_HIST_MAX_CANDLES);
    EXPECT_EQ(capped.size(), (size_t)ZYR_DEX_HIST_MAX_CANDLES);
    // The fill starts at the first trade, at 1000, and goes on by one second per candle, so the
    // last one starts at 1000 plus the cap less one.
    EXPECT_EQ(str(capped[capped.size() - 1], "ts"), std::to_string(1000 + ZYR_DEX_HIST_MAX_CANDLES - 1));
    // Still 2, so the series ended before the trade at 500000 with its price of 3. This check
    // needs the cap to be at most 499000.
    EXPECT_EQ(str(capped[capped.size() - 1], "close"), "2.0");
    // The largest bucket length and the far end of the 42-bit time field.
    arr wide;
    // With a length of UINT64_MAX, adding it to a candle's start comes to the edge of 64 bits. The
    // result still has to be one candle holding both trades.
    EXPECT_EQ(series(wide, 0, UINT64_MAX - 1, UINT64_MAX, true), 1);
    EXPECT_EQ(str(wide[0], "trades"), "2");
}

TEST_F(DexHistoryCandlesTest, ScanBucketObject)
{
    dex_hist_scan_bucket_t b = {};
    b.ts = 86400;
    b.open = coin(1);
    b.high = coin(3);
    b.low = tenth(5);
    b.close = coin(2);
    b.volume_base = coin(4);
    b.volume_quote = coin(8);
    b.trades = 3;
    b.first_ts = 86410;
    b.last_ts = 90000;
    arr out;
    s_hist_json_emit_bucket(out.a, &b, true);
    s_hist_json_emit_bucket(out.a, &b, false);
    // A null array is ignored: the size check that follows sees just the two objects written
    // before it.
    s_hist_json_emit_bucket(nullptr, &b, true);
    ASSERT_EQ(out.size(), 2u);
    // A scan bucket also prints the times of its first and last trade, which the ordinary candle
    // objects do not have. Without prices the four price keys go away and the counts stay.
    EXPECT_EQ(keys(out[0]), (std::vector<std::string>{"ts", "ts_str", "first_ts", "last_ts", "open", "high", "low",
                                                      "close", "volume_base", "volume_quote", "trades"}));
    EXPECT_EQ(str(out[0], "low"), "0.5");
    EXPECT_EQ(num(out[0], "last_ts"), 90000u);
    EXPECT_EQ(num(out[1], "trades"), 3u);
    EXPECT_FALSE(has(out[1], "open"));
}

// Every view reads under the shared side of the service lock: a writer holding it keeps each
// view waiting, and each one finishes once the writer lets go.
TEST_F(DexHistoryViewsTest, ViewsWaitForAWriter)
{
    add({0x11, 0x11, 100, ZYR_DEX_HIST_NEW, coin(10), coin(2), 0, 0, &m_alice});
    add({0x11, 0x12, 200, ZYR_DEX_HIST_MARKET, coin(1), coin(2), 1000, 0, &m_alice, &m_bob});
    std::vector<std::function<int(json_object *)>> views = {
        [&](json_object *a) {
            return s_history_get_raw_events(&m_pair, 0, UINT64_MAX, 0, 0, 0, nullptr, nullptr, nullptr, a);
        },
        [&](json_object *a) { return s_history_get_summary(&m_pair, 0, 0, 0, nullptr, nullptr, a); },
        [&](json_object *a) {
            return s_history_build_ohlcv_series(&m_pair, 0, 1000, 60, true, false, nullptr, nullptr, nullptr, 0, a);
        },
        [&](json_object *) {
            // Totals have no array to fill. Their outputs are locals that are dropped, since just
            // the count is checked.
            uint256_t b, q, l;
            return s_history_get_totals(&m_pair, 0, UINT64_MAX, nullptr, nullptr, nullptr, 0, &b, &q, &l);
        },
    };
    // Two events in the listing, one order, one candle and one trade. The creation counts as an
    // event but not as a trade.
    const int expected[] = {2, 1, 1, 1};
    for (size_t i = 0; i < views.size(); i++) {
        arr out;
        // Taken before the thread starts, so the view cannot get its lock first.
        std::unique_lock writer(s_dex_cache_rwlock);
        // The async policy forces a thread of its own. A deferred call would run inside get(), and
        // wait_for would report it as deferred instead of timing out.
        auto result = std::async(std::launch::async, [&] { return views[i](out.a); });
        // A view that did not wait for the writer would normally finish well within 50 ms. A slow
        // machine can only make this step pass, not fail.
        EXPECT_EQ(result.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << "view " << i;
        writer.unlock();
        ASSERT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "view " << i;
        EXPECT_EQ(result.get(), expected[i]) << "view " << i;
    }
}

// The series candle by candle as the bucket walk states it (every bucket start of the range,
// each stored bucket folded into the candle in time order), to hold the trade-candle build
// against: JSON texts of the candles.
std::vector<std::string> walk_series(uint64_t a_from, uint64_t a_to, uint64_t a_len, bool a_fill, uint8_t a_mask,
                                     const zyr_dex_pair_key_t &a_pair)
{
    std::vector<std::string> out;
    // Held until the return, because the pair record and the events are read in place. The caller
    // must not hold the lock exclusively on this thread.
    std::shared_lock l(s_dex_cache_rwlock);
    const dex_hist_pair_t *p = s_dex_history_pair_get(&a_pair);
    if (!p || p->buckets.empty())
        return out;
    uint64_t start = p->buckets.begin()->first;
    // A lower bound of 0 means none. The walk starts at the first stored bucket unless the range
    // starts later.
    if (a_from && a_from > start)
        start = a_from;
    // Alignment is applied once. Later starts are this one plus multiples of the length, which is
    // the grid the month test above expects.
    uint64_t first = s_hist_bucket_ts(start, a_len);
    // Zero stands for "no value yet", so the first value is taken as it is. After that, sign 1
    // keeps the larger and -1 the smaller; a zero low is replaced by the next price.
    auto unset_or = [](uint256_t cur, uint256_t v, int sign) {
        return IS_ZERO_256(cur) || compare256(v, cur) == sign ? v : cur;
    };
    auto write = [&](uint64_t ts, const uint256_t (&px)[4], uint256_t vb, uint256_t vq, uint32_t n) {
        // The candle goes through the real JSON writer into a throwaway array, so that both sides
        // of the comparison are formatted alike. The text is copied into the result before the
        // array is put.
        json_object *a = json_object_new_array();
        dex_ohlcv_candle_t c = {ts, px[0], px[1], px[2], px[3], vb, vq, n};
        s_ohlcv_to_json(a, &c, true);
        out.push_back(json_object_to_json_string(json_object_array_get_idx(a, 0)));
        json_object_put(a);
    };
    uint256_t carried = uint256_0;
    bool written = false;
    for (uint64_t b = first; b <= a_to; b += a_len) {
        // The first start may lie before the range, so the window is cut to the range at both ends
        // while the candle keeps its aligned start as "ts".
        uint64_t ws = std::max(b, a_from), we = std::min(b + a_len - 1, a_to);
        // The first candle can end before the range begins. A 28-day candle from March 1 ends on
        // the 28th, so a range starting on March 30 has no part in it.
        if (ws > we)
            continue;
        uint256_t px[4] = {uint256_0, uint256_0, uint256_0, uint256_0}, vb = uint256_0, vq = uint256_0;
        uint32_t n = 0;
        bool priced = false;
        for (const auto &bucket : p->buckets) {
            // Stored buckets are keyed by their start in rising order, so the first one past the
            // window ends the search.
            if (bucket.first > we)
                break;
            if (ws >= bucket.first + s_dex_history_bucket_sec)
                continue;
            // Prices are collected for each stored bucket first and merged into the candle
            // afterwards, because a bucket counts or drops out as a whole.
            uint256_t o = uint256_0, h = uint256_0, lo = uint256_0, c = uint256_0;
            uint64_t ots = 0, cts = 0;
            bool seen = false;
            for (const dex_hist_event_t *e : bucket.second) {
                uint8_t k = e->kind();
                // The lifecycle bits rule out an event even if it also has a trade bit. Mask 0
                // lets the rest through, including kind 0, which then adds volume but no price.
                if (e->ts() < ws || e->ts() > we || (k & ZYR_DEX_HIST_LIFECYCLE) || (a_mask && !(k & a_mask)))
                    continue;
                uint256_t price = e->order ? e->order->rate : uint256_0, q = uint256_0;
                (void)_MULT_256_COIN(e->value, price, &q);
                vb = s_add256(vb, e->value);
                vq = s_add256(vq, q);
                n++;
                // Volume and count are already added at this point, so a targeted trade is counted
                // without touching the prices.
                if (!(k & ZYR_DEX_HIST_MARKET))
                    continue;
                h = unset_or(h, price, 1);
                lo = unset_or(lo, price, -1);
                // Strict comparisons keep the first event met when times are equal, for the open
                // here and for the close below. Two trades in one second therefore both take their
                // open and close from the earlier one added.
                if (!seen || e->ts() < ots)
                    o = price, ots = e->ts();
                if (!seen || e->ts() > cts)
                    c = price, cts = e->ts();
                seen = true;
            }
            // An open of zero means the bucket had no market trade, or that its earliest one had
            // no price. In both cases its high, low and close are dropped as well.
            if (IS_ZERO_256(o))
                continue;
            if (!priced) {
                px[0] = o, px[1] = h, px[2] = lo;
                priced = true;
            } else {
                px[1] = unset_or(px[1], h, 1);
                px[2] = unset_or(px[2], lo, -1);
            }
            // Buckets come in time order, so the last priced one leaves its close in the candle.
            px[3] = c;
        }
        if (n) {
            write(b, px, vb, vq, n);
            written = true;
            // A candle without prices leaves the carried close alone, so flat candles after it
            // continue from the last known price.
            if (!IS_ZERO_256(px[3]))
                carried = px[3];
        } else if (a_fill && written && !IS_ZERO_256(carried)) {
            const uint256_t flat[4] = {carried, carried, carried, carried};
            write(b, flat, uint256_0, uint256_0, 0);
        }
    }
    return out;
}

TEST_F(DexHistoryCandlesTest, TradeCandlesMatchTheBucketWalk)
{
    // A fixed seed with plain modulo picks, and no library distributions, gives the same rounds on
    // each platform, so a failing round can be run again.
    std::mt19937 rng(121);
    auto pick = [&](auto... v) {
        // Repeating a value in the argument list raises its odds: MARKET is given twice among the
        // kinds, and 0 twice among the masks.
        const uint64_t all[] = {(uint64_t)v...};
        return all[rng() % sizeof...(v)];
    };
    const uint64_t base = 1700000000;
    for (int round = 0; round < 150; round++) {
        reset();
        // Stored widths and candle lengths are drawn independently, so a candle may cover many
        // stored buckets or just a part of one.
        s_dex_history_bucket_sec = (uint32_t)pick(60, 600, 3600, 86400);
        // Each of the four roots has one fixed rate. Root 0x10 gets zero, which brings in trades
        // without a price; the index below maps 0x10 to 0x40 onto 0 to 3.
        const uint256_t rates[] = {uint256_0, coin(1), tenth(25), coin(7)};
        int n = (int)(rng() % 40);
        for (int i = 0; i < n; i++) {
            uint8_t root = (uint8_t)(0x10 * (1 + rng() % 4));
            uint8_t kind = (uint8_t)pick(ZYR_DEX_HIST_MARKET, ZYR_DEX_HIST_MARKET, ZYR_DEX_HIST_TARGETED,
                                         ZYR_DEX_HIST_MARKET | ZYR_DEX_HIST_TARGETED, ZYR_DEX_HIST_NEW,
                                         ZYR_DEX_HIST_NEW | ZYR_DEX_HIST_MARKET, ZYR_DEX_HIST_CANCEL, 0);
            // A few trades share a second.
            uint64_t ts = base + (rng() % 3 ? rng() % (5 * c_day) : 4321);
            // The transaction seed i + 1 is unique within a round, at most 40. About a third of
            // the events land on the one second base + 4321 and exercise the rule for equal times.
            add({root, (uint8_t)(i + 1), ts, kind, tenth(1 + rng() % 30), rates[root / 0x10 - 1], 0, 0, &m_alice,
                 &m_bob});
        }
        uint64_t len = pick(60, 300, 3600, 7200, 86400, 90000, 172800, 604800);
        uint64_t from = rng() % 2 ? 0 : base + rng() % (5 * c_day);
        uint64_t to = base + rng() % (6 * c_day);
        bool fill = rng() % 2;
        uint8_t mask = (uint8_t)pick(0, 0, 2, 4, 6, 255);
        // The bounds are drawn independently. A reversed pair would be refused with -1, so it is
        // swapped to keep the round useful.
        if (to < from)
            std::swap(to, from);
        arr got;
        int rc = series(got, from, to, len, fill, true, mask);
        std::string what = "round " + std::to_string(round) + " len " + std::to_string(len) + " from " +
                           std::to_string(from) + " to " + std::to_string(to) + " fill " + std::to_string(fill) +
                           " mask " + std::to_string(mask);
        // With no events the pair is unknown to the store, and the builder has to return 0 and not
        // an error.
        if (!n) {
            EXPECT_EQ(rc, 0) << what;
            continue;
        }
        std::vector<std::string> want = walk_series(from, to, len, fill, mask, m_pair), have;
        // Comparing whole JSON texts covers each field, its formatting and the order of the
        // candles at once.
        for (size_t i = 0; i < got.size(); i++)
            have.push_back(json_object_to_json_string(got[i]));
        EXPECT_EQ(rc, (int)want.size()) << what;
        EXPECT_EQ(have, want) << what;
    }
}

} // namespace dex_history_views_test
