// The read-only book subcommands of "srv_dex" ("orderbook", "status", "spread", "slippage",
// "tvl") over one real ledger, each case read with the order cache off (ledger scan) and on
// (cache filled from the same ledger).
#include "chain/node/dex/dex_srv_test_support.h"

#include <deque>
#include <functional>

namespace {

using namespace dex_test;
using namespace zyr_dex;

// One coin is 10^18 mivanto, so every amount and rate in these tests has 18 decimals, and a single
// mivanto prints as 0.000000000000000001.
constexpr uint64_t c_one = 1000000000000000000ULL;
// Thousandths of a coin, in mivanto.
uint256_t milli(uint64_t a_milli) { return {0, (uint128_t)a_milli * (c_one / 1000)}; }
// The cast comes before the multiplication because 64 bits hold only 18 whole coins in mivanto;
// from 19 on the product would wrap.
uint256_t coins(uint64_t a_coins) { return {0, (uint128_t)a_coins * c_one}; }

// The reply object (the one carrying "command"), or NULL.
json_object *obj(const cli_result &c)
{
    // An entry that holds only errors is passed over, so a refused call gives NULL. The pointer
    // found belongs to the reply and must not outlive the cli_result; keep() is there for results
    // that are temporaries.
    for (size_t i = 0; c.reply && i < json_object_array_length(c.reply); i++)
        if (has(json_object_array_get_idx(c.reply, i), "command"))
            return json_object_array_get_idx(c.reply, i);
    return nullptr;
}
std::string plain(json_object *o)
{
    // Without the NOSLASHESCAPE flag json-c prints "KELP\/ZORB", and the literals the tests
    // compare with would not match. A missing object becomes a text of its own, so a comparison
    // fails readably.
    return o ? json_object_to_json_string_ext(o, JSON_C_TO_STRING_PLAIN | JSON_C_TO_STRING_NOSLASHESCAPE) : "<none>";
}
// json-c walks the fields in the order they were added, so a comparison with this list fixes the
// order of the reply's fields as well as their presence. Each name is followed by a comma, the
// last one too.
std::string keys(json_object *o)
{
    std::string k;
    if (!o)
        return "<none>";
    json_object_object_foreach(o, key, val)
    {
        (void)val;
        k += std::string(key) + ",";
    }
    return k;
}
// Gives NULL both for a missing array and for an index past its end.
json_object *at_idx(json_object *o, const char *a_key, size_t i)
{
    json_object *a = nullptr;
    return json_object_object_get_ex(o, a_key, &a) ? json_object_array_get_idx(a, i) : nullptr;
}
// 0 stands for a missing array as well as for an empty one.
size_t len(json_object *o, const char *a_key)
{
    json_object *a = nullptr;
    return json_object_object_get_ex(o, a_key, &a) ? json_object_array_length(a) : 0;
}

class DexSrvBookTest : public DexSrvFixture {
public:
    cli_result sub(const char *a_sub, std::vector<std::string> a_extra = {})
    {
        std::vector<std::string> w = {"srv_dex", a_sub, "-net", "testnet"};
        w.insert(w.end(), a_extra.begin(), a_extra.end());
        return run_cli(w);
    }
    // The pair goes in front of the extra options, which also keeps those options away from the
    // third word, where the command does not look for them.
    cli_result book(std::vector<std::string> a_extra = {})
    {
        a_extra.insert(a_extra.begin(), {"-pair", "KELP/ZORB"});
        return sub("orderbook", a_extra);
    }
    // The value is in the token sold and the rate is ZORB per KELP on both sides. An ask of 1 coin
    // at 1.5 offers 1 KELP for 1.5 ZORB.
    zyr_hash_fast_t ask(uint256_t a_value, uint256_t a_rate) { return compose("KELP", "ZORB", a_value, 0, a_rate); }
    // The value here is ZORB, so the KELP wanted is the value divided by the rate: a value of
    // 1.239 at the rate 1.239 is a bid for exactly 1 KELP.
    zyr_hash_fast_t bid(uint256_t a_value, uint256_t a_rate) { return compose("ZORB", "KELP", a_value, 0, a_rate); }
    // An order stored with its own sell and buy net ids.
    zyr_hash_fast_t stored_on(uint64_t a_sell_net, const char *a_sell, const char *a_buy, uint256_t a_value,
                              uint256_t a_rate, uint64_t a_expires = 0)
    {
        tx_builder t;
        t.in(fund(a_value, a_sell), 0);
        static const zyr_hash_fast_t s_blank = {};
        zyr_chain_tx_out_cond_t *o = zyr_chain_datum_tx_item_out_cond_create_srv_dex(
            ZYR_DEX_SRV_UID, a_sell_net, a_value, a_sell_net, a_buy, coins(1), &m_addr, &s_blank, 0,
            ZYR_DEX_ORDER_VERSION, 0, ZYR_DEX_TX_TYPE_NEW_ORDER, nullptr, 0);
        EXPECT_NE(o, nullptr);
        // The check above is an EXPECT because ASSERT cannot be used in a function that returns a
        // value; this return keeps the lines below from writing through NULL.
        if (!o)
            return {};
        // The output is created with a placeholder rate of one coin, which is overwritten here.
        // This and the expiry must be set before the output joins the transaction and is signed.
        o->subtype_body.srv_dex.rate = a_rate; // any rate, zero included
        o->ts_expires = a_expires;
        add_owned(t, o);
        sign(t);
        EXPECT_EQ(add(t), 0) << m_log.dump();
        return t.tx_hash();
    }
    // The reply object of a call kept alive until the test ends.
    json_object *keep(cli_result &&a_result)
    {
        // The result is moved into the fixture first and searched afterwards, so the returned
        // pointer refers to the reply that stays alive.
        m_kept.push_back(std::move(a_result));
        return obj(m_kept.back());
    }
    // A deque, because its push_back leaves the elements already there in place: results kept
    // earlier are neither moved nor copied while a test still reads their objects.
    std::deque<cli_result> m_kept;
    // Runs the check with the cache off, then with it on.
    void both(const std::function<void(bool)> &a_check)
    {
        // The cache is left on when this returns. A test that goes on to add orders calls
        // cache_off() first, and the next pass through here fills the cache again from the ledger
        // with the new orders in it. An ASSERT that fails inside a check ends that pass only, not
        // the whole test.
        cache_off();
        a_check(false);
        cache_on();
        a_check(true);
    }
};

// The bid at 1.239 stands above the best ask of 1.231, so the book is crossed. The spread is then
// given as the distance, 1.239 - 1.231 = 0.008, with the state beside it, and the mid is (1.231 +
// 1.239) / 2 = 1.235.
TEST_F(DexSrvBookTest, BookLevelsSummaryAndPriceSteps)
{
    ask(coins(1), milli(1231));
    ask(coins(1), milli(1239));
    bid(milli(1239), milli(1239));
    both([&](bool cached) {
        SCOPED_TRACE(cached ? "cache" : "ledger");
        cli_result c = book();
        ASSERT_EQ(c.rc, 0) << c.text();
        json_object *o = obj(c);
        EXPECT_EQ(keys(o), "last_update_ts,request_ts,best_ask,best_bid,mid,spread,spread_state,pair,asks,bids,units,"
                           "command,");
        EXPECT_EQ(str(o, "best_ask"), "1.231");
        EXPECT_EQ(str(o, "best_bid"), "1.239");
        EXPECT_EQ(str(o, "mid"), "1.235");
        EXPECT_EQ(str(o, "spread"), "0.008");
        EXPECT_EQ(str(o, "spread_state"), "crossed");
        EXPECT_EQ(str(o, "pair"), "KELP/ZORB");
        EXPECT_EQ(len(o, "asks"), 2u);
        json_object *units = json_object_object_get(o, "units");
        EXPECT_EQ(keys(units), "price,volume_base,volume_quote,");
        EXPECT_EQ(str(units, "price"), "ZORB/KELP");
        EXPECT_EQ(str(units, "volume_base"), "KELP");
        EXPECT_EQ(str(units, "volume_quote"), "ZORB");
        EXPECT_EQ(plain(at_idx(o, "bids", 0)),
                  std::string(R"({"price":"1.239","volume_base":"1.0","volume_quote":"1.239","orders":1})"));

        // Two decimals: both asks in 1.23, each order's quote from its own rate; the bid too.
        o = keep(book({"-tick", "2"}));
        // Prices round down to the step, so 1.231 and 1.239 meet at 1.23. The quote volume is
        // 1.231 + 1.239 = 2.47 and not 2 * 1.23 = 2.46. The bid goes down to 1.23 as well, not up.
        ASSERT_EQ(len(o, "asks"), 1u) << c.text();
        EXPECT_EQ(plain(at_idx(o, "asks", 0)),
                  std::string(R"({"price":"1.23","volume_base":"2.0","volume_quote":"2.47","orders":2})"));
        EXPECT_EQ(str(at_idx(o, "bids", 0), "price"), "1.23");
        EXPECT_EQ(str(o, "best_ask"), "1.23");

        // A "-tick_price" with a dot is read in coins and one without it in mivanto: "0.5" brings
        // both asks down to 1.0, while "5" leaves them apart. "-tick" is a number of decimals: 25
        // is more than the 18 there are and acts as the finest step, and a negative number or a
        // word acts as 0 decimals.
        struct row {
            std::vector<std::string> opts;
            size_t levels;
            const char *first_price;
        } rows[] = {
            {{"-tick_price", "0", "-tick", "2"}, 2, "1.231"},  // -tick unread beside -tick_price
            {{"-tick_price", "5"}, 2, "1.231"},                // 5 mivanto divides both rates
            {{"-tick_price", "0.5"}, 1, "1.0"},                // half a coin
            {{"-tick", "25"}, 2, "1.231"},                     // single mivanto
            {{"-tick", "-3"}, 1, "1.0"},                       // whole coins
            {{"-tick", "abc"}, 1, "1.0"},
            {{"-tick_price", "2.0"}, 1, "0.0"},                // step above the rate
        };
        for (const row &r : rows) {
            o = keep(book(r.opts));
            EXPECT_EQ(len(o, "asks"), r.levels) << r.opts[0] << " " << r.opts[1] << c.text();
            EXPECT_EQ(str(at_idx(o, "asks", 0), "price"), r.first_price) << r.opts[1];
        }
        // Below the rate's level the volumes still follow the order's own rate.
        o = keep(book({"-tick_price", "2.0"}));
        EXPECT_EQ(str(at_idx(o, "asks", 0), "volume_quote"), "2.47");
    });
}

TEST_F(DexSrvBookTest, BookDepthCumulativeAndEarlyStop)
{
    for (uint64_t r : {1000u, 1500u, 2000u, 2500u, 3000u})
        ask(coins(1), milli(r));
    both([&](bool cached) {
        SCOPED_TRACE(cached ? "cache" : "ledger");
        // A depth of zero, a negative one and a word all come out as one level; none of them is an
        // error or means "no limit".
        for (const char *d : {"0", "-5", "many"})
            EXPECT_EQ(len(keep(book({"-depth", d})), "asks"), 1u) << d;
        EXPECT_EQ(len(keep(book({"-depth", "5000"})), "asks"), 5u);
        // Not searched as the third word: the default depth holds.
        cli_result c = run_cli({"srv_dex", "orderbook", "-depth", "1", "-net", "testnet", "-pair", "KELP/ZORB"});
        EXPECT_EQ(len(obj(c), "asks"), 5u) << c.text();
        // The running sums include the level they are printed on: at the second one 1.0 + 1.0 =
        // 2.0 base and 1.0 + 1.5 = 2.5 quote, while the level's own volumes stay beside them.
        json_object *o = keep(book({"-depth", "2", "-cumulative"}));
        ASSERT_EQ(len(o, "asks"), 2u);
        EXPECT_EQ(plain(at_idx(o, "asks", 1)),
                  std::string(R"({"price":"1.5","volume_base":"1.0","volume_quote":"1.5","orders":1,)"
                              R"("cum_base":"2.0","cum_quote":"2.5"})"));
        // Whole coins, depth 2: levels 1 and 2 each hold two orders (2.5 at the boundary
        // still joins), 3.0 is not reached.
        o = keep(book({"-depth", "2", "-tick", "0"}));
        ASSERT_EQ(len(o, "asks"), 2u) << c.text();
        EXPECT_EQ(str(at_idx(o, "asks", 0), "orders"), "2");
        EXPECT_EQ(str(at_idx(o, "asks", 1), "orders"), "2");
        // The orders at 2.0 and 2.5, each at its own rate; two coins at the level's price would
        // give 4.0.
        EXPECT_EQ(str(at_idx(o, "asks", 1), "volume_quote"), "4.5");
        EXPECT_FALSE(has(o, "best_bid"));
        EXPECT_EQ(len(o, "bids"), 0u);
    });
}

TEST_F(DexSrvBookTest, BookShapesExpiryAndOtherNetworks)
{
    at(5000);
    ask(coins(1), coins(1));
    bid(coins(1), coins(1));
    both([&](bool) {
        json_object *o = keep(book());
        // Equal best prices give a spread of 0.0 and a mid of the same price, and no
        // "spread_state": the book touches but is not crossed.
        EXPECT_EQ(str(o, "spread"), "0.0");
        EXPECT_EQ(str(o, "mid"), "1.0");
        EXPECT_FALSE(has(o, "spread_state"));
    });
    cache_off();
    stored("KELP", "ZORB", 7, 100, 4999, 0, milli(500)); // expired
    stored("KELP", "ZORB", 8, 100, 5000, 0, milli(900)); // expires now: live
    both([&](bool cached) {
        SCOPED_TRACE(cached ? "cache" : "ledger");
        json_object *o = keep(book());
        EXPECT_EQ(str(o, "best_ask"), "0.9");
        // The levels at 0.9 and 1.0. The expired ask at 0.5 would have been the best price, so a
        // check that let it through would show in all four values here.
        EXPECT_EQ(len(o, "asks"), 2u);
        EXPECT_EQ(str(o, "spread"), "0.1");
        EXPECT_EQ(str(o, "spread_state"), "crossed");
        // Off the whitelist: the time keys only with the cache on.
        cli_result c = sub("orderbook", {"-pair", "MZORB/ZORB"});
        EXPECT_EQ(keys(obj(c)), cached ? "last_update_ts,request_ts,pair,asks,bids,units,command,"
                                       : "pair,asks,bids,units,command,");
    });
    // Only asks of a whitelisted pair; no pair at all.
    cache_off();
    ask(coins(1), coins(2));
    for (bool cached : {false, true}) {
        if (cached)
            cache_on();
        json_object *o = keep(sub("orderbook", {"-pair", "TKN/ZORB"}));
        // With one side empty the book gives no summary at all, not even the best price of the
        // side that has orders. The time fields are there on both paths, because this pair is on
        // the whitelist.
        EXPECT_EQ(keys(o), "last_update_ts,request_ts,pair,asks,bids,units,command,");
        cli_result c = sub("orderbook");
        EXPECT_EQ(c.rc, -2);
        EXPECT_EQ(c.error(), "missing -pair");
        EXPECT_EQ(obj(c), nullptr);
    }
    // An order of another network with the same tickers counts on the ledger path only (the
    // cache holds the whitelisted pair of this network).
    cache_off();
    stored_on(0x51, "KELP", "ZORB", u(10), milli(100));
    EXPECT_EQ(str(keep(book()), "best_ask"), "0.1");
    cache_on();
    EXPECT_EQ(str(keep(book()), "best_ask"), "0.9");
}

TEST_F(DexSrvBookTest, StatusCountsBestPricesAndSeller)
{
    at(5000);
    auto status = [&](std::vector<std::string> a_extra = {}) { return sub("status", a_extra); };
    both([&](bool) {
        json_object *o = keep(status({"-pair", "KELP/ZORB"}));
        // The three counts are printed as zeros, while the price fields are left out instead of
        // being given as 0.
        EXPECT_EQ(plain(o),
                  std::string(R"({"pair":"KELP/ZORB","asks":0,"bids":0,"count":0,"command":"status"})"));
    });
    cache_off();
    stored("KELP", "ZORB", 5, 100, 4000, 0, u(1)); // expired at the head
    stored("KELP", "ZORB", 5, 100, 0, 0, u(3));
    stored("KELP", "ZORB", 5, 100, 0, 0, u(4));
    both([&](bool cached) {
        SCOPED_TRACE(cached ? "cache" : "ledger");
        json_object *o = keep(status({"-pair", "ZORB/KELP"}));
        // The pair typed in reverse is answered under its canonical name, and the sides are those
        // of that name. Unlike the book, "status" gives "best_ask" with no bid present; only "mid"
        // and "spread" need both sides.
        EXPECT_EQ(keys(o), "pair,asks,bids,count,best_ask,command,");
        EXPECT_EQ(str(o, "pair"), "KELP/ZORB");
        EXPECT_EQ(str(o, "asks"), "2");
        EXPECT_EQ(str(o, "best_ask"), "0.000000000000000003");
    });
    cache_off();
    stored("ZORB", "KELP", 5, 100, 0, 0, u(2));
    stored("ZORB", "KELP", 5, 100, 0, 0, u(1));
    zyr_chain_addr_t stranger = node_test::addr(0x42, c_ledger_net);
    both([&](bool cached) {
        SCOPED_TRACE(cached ? "cache" : "ledger");
        json_object *o = keep(status({"-pair", "KELP/ZORB"}));
        // The best ask is 3 mivanto and the best bid 2, so the mid of 2.5 is cut to 2. The bid at
        // 1 counts among the orders but sets no price, and the ask that expired at 4000 does
        // neither.
        EXPECT_EQ(plain(o),
                  std::string(R"({"pair":"KELP/ZORB","asks":2,"bids":2,"count":4,"best_ask":"0.000000000000000003",)"
                              R"("best_bid":"0.000000000000000002","mid":"0.000000000000000002",)"
                              R"("spread":"0.000000000000000001","command":"status"})"));
        o = keep(status({"-pair", "KELP/ZORB", "-seller", m_seller_text}));
        EXPECT_EQ(str(o, "count"), "4");
        // A seller with no orders in the pair is a valid question: the call succeeds with zero
        // counts and leaves out the prices, although the pair itself has four orders.
        cli_result c = status({"-pair", "KELP/ZORB", "-seller", zyr_chain_addr_to_str_static_(&stranger).s});
        EXPECT_EQ(c.rc, 0);
        EXPECT_EQ(keys(obj(c)), "pair,asks,bids,count,command,");
        EXPECT_EQ(str(obj(c), "count"), "0");
        EXPECT_EQ(sub("status").error(), "missing -pair");
    });
}

TEST_F(DexSrvBookTest, SpreadBestOrdersAndMissingSides)
{
    at(5000);
    zyr_hash_fast_t a1 = ask(coins(1), coins(1));
    both([&](bool) {
        cli_result c = sub("spread", {"-pair", "KELP/ZORB", "-verbose"});
        // A missing side is reported inside the reply object while the call itself returns 0, so a
        // caller that looks at the return code alone does not see it. "-verbose" adds nothing in
        // this case.
        EXPECT_EQ(c.rc, 0);
        EXPECT_EQ(plain(obj(c)),
                  std::string(R"({"pair":"KELP/ZORB","error":"not enough asks/bids","command":"spread"})"));
        // Off the whitelist: the same answer on both paths.
        EXPECT_EQ(str(keep(sub("spread", {"-pair", "MZORB/ZORB"})), "error"), "not enough asks/bids");
    });
    cache_off();
    ask(coins(2), coins(1)); // same rate, met later
    stored("ZORB", "KELP", 5, 100, 4000, 0, coins(5)); // expired best bid
    zyr_hash_fast_t b1 = bid(coins(1), milli(1200));
    both([&](bool cached) {
        SCOPED_TRACE(cached ? "cache" : "ledger");
        cli_result c = sub("spread", {"-pair", "KELP/ZORB", "-verbose"});
        json_object *o = obj(c);
        // The hashes come in pairs, root and tail, and only with "-verbose". For an ask that has
        // not been traded both are the hash of its first transaction. At equal rates the order met
        // first is named, so the later and larger ask at 1.0 does not replace a1.
        EXPECT_EQ(keys(o), "pair,best_ask,best_bid,spread,spread_state,best_ask_root,best_ask_tail,best_bid_root,"
                           "best_bid_tail,command,");
        // The bid at 1.2 against the ask at 1.0. Had the expired bid at 5.0 been taken, the spread
        // would be 4.0.
        EXPECT_EQ(str(o, "spread"), "0.2");
        EXPECT_EQ(str(o, "spread_state"), "crossed");
        EXPECT_EQ(str(o, "best_ask_root"), hex(a1));
        EXPECT_EQ(str(o, "best_ask_tail"), hex(a1));
        EXPECT_EQ(str(o, "best_bid_root"), hex(b1));
        EXPECT_FALSE(has(keep(sub("spread", {"-pair", "KELP/ZORB"})), "best_ask_root"));
    });
    cache_off();
    bid(coins(1), coins(1));
    // A bid at the ask's rate beside a higher one: still crossed by the higher.
    both([&](bool) { EXPECT_EQ(str(keep(sub("spread", {"-pair", "KELP/ZORB"})), "best_bid"), "1.2"); });
    at(1);
    cache_off();
    zyr_hash_fast_t a2 = ask(coins(1), milli(1200));
    both([&](bool) {
        // The bid at 5.0 that was passed over above is the best one now, so expiry is judged when
        // the command is read and not when the order was stored. The new ask at 1.2 is worse than
        // the one at 1.0 and changes nothing.
        json_object *o = keep(sub("spread", {"-pair", "KELP/ZORB"}));
        EXPECT_EQ(str(o, "best_ask"), "1.0");
        EXPECT_EQ(str(o, "best_bid"), "5.0"); // not expired before its time
    });
    (void)a2;
}

TEST_F(DexSrvBookTest, SlippageWalkLimitsAndErrors)
{
    auto slip = [&](std::vector<std::string> a_extra) {
        // The pair is typed in reverse on purpose. "buy" and "base" still refer to the canonical
        // KELP/ZORB: buying takes KELP from the asks, and "base" is an amount of KELP.
        a_extra.insert(a_extra.begin(), {"-pair", "ZORB/KELP"});
        return sub("slippage", a_extra);
    };
    both([&](bool) {
        cli_result c = slip({"-value", "1.0", "-side", "buy", "-unit", "base"});
        EXPECT_EQ(plain(obj(c)),
                  std::string(R"({"pair":"KELP/ZORB","side":"buy","has_liquidity":false,"command":"slippage"})"));
    });
    cache_off();
    ask(coins(1), coins(1));
    ask(coins(1), milli(1100));
    ask(coins(2), milli(1200));
    bid(coins(1), coins(1));
    both([&](bool cached) {
        SCOPED_TRACE(cached ? "cache" : "ledger");
        // Exactly the first order: no slippage.
        json_object *o = keep(slip({"-value", "1.0", "-side", "buy", "-unit", "base"}));
        // The first ask holds exactly the coin asked for. The walk must stop there and report the
        // order as filled, without counting the next order as a level used.
        EXPECT_EQ(keys(o), "pair,side,has_liquidity,effective_price,best_ask,slippage,slippage_pct,price_impact_pct,"
                           "filled_base,spent_quote,levels_used,totally_filled,command,");
        EXPECT_EQ(str(o, "levels_used"), "1");
        EXPECT_EQ(str(o, "totally_filled"), "true");
        EXPECT_EQ(str(o, "slippage"), "0.0");
        EXPECT_EQ(str(o, "slippage_pct"), "0.0");
        // More than the side holds: every order, not filled.
        o = keep(slip({"-value", "100.0", "-side", "buy", "-unit", "base"}));
        EXPECT_EQ(str(o, "levels_used"), "3");
        EXPECT_EQ(str(o, "filled_base"), "4.0");
        // 1 * 1.0 + 1 * 1.1 + 2 * 1.2 = 4.5 ZORB for 4 KELP, so the effective price is 1.125,
        // which is 12.5 % above the best ask of 1.0.
        EXPECT_EQ(str(o, "spent_quote"), "4.5");
        EXPECT_EQ(str(o, "totally_filled"), "false");
        EXPECT_EQ(str(o, "effective_price"), "1.125");
        EXPECT_EQ(str(o, "slippage_pct"), "12.5");
        EXPECT_EQ(str(o, "price_impact_pct"), "12.5");
        EXPECT_FALSE(has(o, "warning"));
        // 2.5 %: the second order brings 5 % and stops the walk.
        o = keep(slip({"-value", "100.0", "-side", "buy", "-unit", "base", "-max_slippage_pct", "2.5"}));
        // The limit is tested after an order has been taken, so the one that breaks it is still in
        // the result: 2 KELP for 2.1 ZORB is an effective 1.05, or 5 % over the best ask, with two
        // levels used.
        EXPECT_EQ(str(o, "levels_used"), "2");
        EXPECT_EQ(str(o, "slippage_pct"), "5.0");
        EXPECT_EQ(str(o, "warning"), "max_slippage_exceeded");
        // Empty limit: no stop, yet a warning on any slippage.
        o = keep(slip({"-value", "100.0", "-side", "buy", "-unit", "base", "-max_slippage_pct", ""}));
        EXPECT_EQ(str(o, "levels_used"), "3");
        EXPECT_EQ(str(o, "warning"), "max_slippage_exceeded");
        // Quote to spend, partly into the second order.
        o = keep(slip({"-value", "1.55", "-side", "buy", "-unit", "quote"}));
        // The first ask takes 1.0 of the 1.55 ZORB, and the 0.55 left buys 0.5 KELP at 1.1.
        EXPECT_EQ(str(o, "filled_base"), "1.5");
        EXPECT_EQ(str(o, "levels_used"), "2");
        // Selling into the one bid, by base and by quote.
        o = keep(slip({"-value", "0.5", "-side", "sell", "-unit", "base"}));
        EXPECT_EQ(str(o, "best_bid"), "1.0");
        EXPECT_EQ(str(o, "spent_quote"), "0.5");
        o = keep(slip({"-value", "3.0", "-side", "sell", "-unit", "quote"}));
        // For "sell" with "quote" the value is the ZORB to receive. The only bid pays 1.0 of the
        // 3.0 wanted, so 1 KELP is sold and the order is not filled.
        EXPECT_EQ(str(o, "filled_base"), "1.0");
        EXPECT_EQ(str(o, "totally_filled"), "false");
    });
    // "-side" stands as the third word, where options are not searched for, so it is reported
    // missing although it was given.
    cli_result c = run_cli({"srv_dex", "slippage", "-side", "buy", "-net", "testnet", "-pair", "KELP/ZORB", "-value",
                            "1", "-unit", "base"});
    EXPECT_EQ(c.error(), "missing -side");
    struct row {
        std::vector<std::string> opts;
        const char *error;
    } rows[] = {
        {{"-value", "1", "-side", "buy", "-unit", "base"}, ""},
        {{"-side", "buy", "-unit", "base"}, "missing -value"},
        {{"-value", "1", "-unit", "base"}, "missing -side"},
        {{"-value", "1", "-side", "hold", "-unit", "base"}, "bad -side hold"},
        {{"-value", "1", "-side", "buy"}, "missing -unit"},
        {{"-value", "1", "-side", "buy", "-unit", "coin"}, "bad -unit coin"},
        {{"-value", "0", "-side", "buy", "-unit", "base"}, "value must be > 0"},
    };
    for (const row &r : rows) {
        cli_result e = slip(r.opts);
        EXPECT_EQ(e.error(), r.error);
        // The empty text marks the one row that must succeed; its "1", having no dot, is a single
        // mivanto, the smallest value above zero.
        EXPECT_EQ(e.rc, *r.error ? -2 : 0);
    }
    cli_result n = sub("slippage", {"-pair", "ZORB/MZORB", "-value", "1", "-side", "buy", "-unit", "base"});
    // "spread" and "orderbook" answer for a pair off the whitelist, but "slippage" refuses it, and
    // names the pair as it was typed.
    EXPECT_EQ(n.error(), "pair ZORB/MZORB not found");
    // Side and unit are missing here too; the pair is the one reported, so it is checked first.
    EXPECT_EQ(sub("slippage", {"-value", "1"}).error(), "missing -pair");
}

TEST_F(DexSrvBookTest, SlippageTruncatedPartialIsNoWorseThanBest)
{
    // At 1.5: 1 mivanto of base costs 1 mivanto of quote (truncated), an effective 1.0 that
    // is better than best; 1 mivanto of quote buys no base at all.
    ask(coins(1), milli(1500));
    both([&](bool) {
        auto slip = [&](const char *a_unit) {
            return keep(sub("slippage", {"-pair", "KELP/ZORB", "-value", "1", "-side", "buy", "-unit", a_unit}));
        };
        json_object *o = slip("base");
        EXPECT_EQ(str(o, "effective_price"), "1.0");
        // The effective 1.0 lies below the best ask of 1.5, which would make the difference
        // negative; it is reported as 0.0 instead.
        EXPECT_EQ(str(o, "slippage"), "0.0");
        EXPECT_EQ(str(o, "slippage_pct"), "0.0");
        EXPECT_EQ(str(slip("quote"), "has_liquidity"), "false");
    });
}

TEST_F(DexSrvBookTest, TvlTotalsGroupsAndNetworks)
{
    at(5000);
    auto tvl = [&](std::vector<std::string> a_extra) { return sub("tvl", a_extra); };
    both([&](bool) {
        // An unknown token is worth zero and is no error, and with nothing to group the "by_pair"
        // list is left out.
        EXPECT_EQ(plain(keep(tvl({"-token", "NOPE", "-by", "pair"}))),
                  std::string(R"({"token":"NOPE","tvl":"0.0","units":{"tvl":"NOPE"},"command":"tvl"})"));
    });
    EXPECT_EQ(tvl({}).error(), "missing -token");
    cache_off();
    compose("ZORB", "KELP", coins(2), 0, coins(1)); // KELP/ZORB bid sells ZORB
    compose("ZORB", "TKN", coins(2), 0, coins(1));  // TKN/ZORB bid sells ZORB
    compose("ZORB", "KELP", coins(1), 0, coins(1));
    stored("ZORB", "TKN", 9, 100, 5000);            // expires now: counts
    stored("ZORB", "TKN", 9, 100, 4999);            // expired
    compose("KELP", "ZORB", coins(1), 0, coins(1)); // sells KELP: not ZORB's
    both([&](bool cached) {
        SCOPED_TRACE(cached ? "cache" : "ledger");
        json_object *o = keep(tvl({"-token", "ZORB", "-by", "pair"}));
        // Each order counts for the token it sells: 2 + 2 + 1 coins and the 9 mivanto of the bid
        // that expires at 5000. The bid that ended at 4999 is left out, and so is the order that
        // sells KELP.
        EXPECT_EQ(str(o, "tvl"), "5.000000000000000009");
        // Groups come largest first: KELP/ZORB with 2 + 1 = 3.0, then TKN/ZORB with 2 coins and 9
        // mivanto.
        EXPECT_EQ(str(at_idx(o, "by_pair", 0), "pair"), "KELP/ZORB");
        EXPECT_EQ(str(at_idx(o, "by_pair", 0), "tvl"), "3.0");
        EXPECT_EQ(str(at_idx(o, "by_pair", 1), "tvl"), "2.000000000000000009");
        // Zero, a negative number and one far above the number of pairs all leave both groups in
        // the list; only a smaller positive number, as in the next check, shortens it.
        for (const char *top : {"0", "-4", "5000"})
            EXPECT_EQ(len(keep(tvl({"-token", "ZORB", "-by", "pair", "-top", top})), "by_pair"), 2u) << top;
        EXPECT_EQ(len(keep(tvl({"-token", "ZORB", "-by", "pair", "-top", "1"})), "by_pair"), 1u);
        EXPECT_EQ(keys(keep(tvl({"-token", "ZORB", "-by", "token"}))), "token,tvl,units,command,");
        // Tickers are matched with their case, so "zorb" is a token without orders.
        EXPECT_EQ(str(keep(tvl({"-token", "zorb"})), "tvl"), "0.0");
    });
    // Equal sums keep the order first met.
    cache_off();
    // TKN/ZORB held 2.000000000000000009, and these 999999999999999991 mivanto bring it to exactly
    // 3.0, level with KELP/ZORB.
    compose("ZORB", "TKN", u(999999999999999991ull), 0, coins(1));
    // The ledger path meets the pairs in ledger order (its orders listing shows it), the cache
    // in whitelist order.
    std::string ledger_first;
    {
        // The expected first pair is read from the orders listing instead of being written down,
        // because it follows the order of the ledger's records. Only bids are looked at, since in
        // both pairs it is the bid that sells ZORB.
        cli_result l = orders();
        for (size_t i = 0; i < json_object_array_length(l.orders()) && ledger_first.empty(); i++)
            if (str(json_object_array_get_idx(l.orders(), i), "side") == "BID")
                ledger_first = str(json_object_array_get_idx(l.orders(), i), "pair");
    }
    both([&](bool cached) {
        SCOPED_TRACE(cached ? "cache" : "ledger");
        json_object *o = keep(tvl({"-token", "ZORB", "-by", "pair"}));
        const std::string first = cached ? "KELP/ZORB" : ledger_first;
        EXPECT_EQ(str(at_idx(o, "by_pair", 0), "pair"), first) << plain(o);
        EXPECT_EQ(str(at_idx(o, "by_pair", 1), "pair"), first == "KELP/ZORB" ? "TKN/ZORB" : "KELP/ZORB");
        EXPECT_EQ(str(at_idx(o, "by_pair", 1), "tvl"), "3.0");
    });
    // Another network's order selling ZORB: read by the ledger scan of this network.
    cache_off();
    stored_on(0x51, "ZORB", "QAV", coins(1), coins(1));
    // The 6 coins of this network's two pairs and the 1 coin sold under the other network id; the
    // cache path leaves that coin out and gives 6.0.
    EXPECT_EQ(str(keep(tvl({"-token", "ZORB"})), "tvl"), "7.0");
    cache_on();
    EXPECT_EQ(str(keep(tvl({"-token", "ZORB"})), "tvl"), "6.0");
}

TEST_F(DexSrvBookTest, ZeroRateLedgerOrderIsSkipped)
{
    // Written through stored_on() because it can put a zero rate into the output. Both sides get
    // such an order, and only the asks get a good one besides.
    stored_on(c_ledger_net, "KELP", "ZORB", u(5), uint256_0);
    stored_on(c_ledger_net, "ZORB", "KELP", u(5), uint256_0);
    ask(coins(1), coins(2));
    cache_off();
    json_object *o = keep(book());
    EXPECT_EQ(len(o, "asks"), 1u);
    EXPECT_EQ(len(o, "bids"), 0u);
    for (const char *side : {"buy", "sell"}) {
        o = keep(sub("slippage", {"-pair", "KELP/ZORB", "-value", "1.0", "-side", side, "-unit", "quote"}));
        // Buying finds the good ask at 2.0. Selling finds nothing, because the only bid has a zero
        // rate and must not pass for liquidity.
        EXPECT_EQ(str(o, "has_liquidity"), side[0] == 'b' ? "true" : "false") << side;
    }
}

TEST_F(DexSrvBookTest, CachePathNeverReadsTheLedger)
{
    ask(coins(1), coins(2));
    bid(coins(1), coins(1));
    cache_on();
    // Orders added behind the cache's back (listener off) are seen by the ledger path only.
    zyr_ledger_tx_add_notify_remove(ledger(), s_dex_cache_tx_notify, &m_net);
    ask(coins(1), milli(1500));
    bid(coins(1), milli(1200));
    // Takes one figure from each of the five commands, so that the whole set can be compared at
    // once and a command that strays to the other source shows by its place in the list.
    auto read = [&]() {
        std::vector<std::string> r;
        r.push_back(str(keep(book()), "best_ask"));
        r.push_back(str(keep(sub("status", {"-pair", "KELP/ZORB"})), "count"));
        r.push_back(str(keep(sub("slippage", {"-pair", "KELP/ZORB", "-value", "1.0", "-side", "buy", "-unit", "base"})),
                        "best_ask"));
        r.push_back(str(keep(sub("tvl", {"-token", "KELP"})), "tvl"));
        r.push_back(str(keep(sub("spread", {"-pair", "KELP/ZORB"})), "best_bid"));
        return r;
    };
    // The figures from before the listener was removed: an ask at 2.0, a bid at 1.0, two orders, 1
    // KELP on offer. The ledger already holds the better ask at 1.5 and bid at 1.2, so any read of
    // it would change an entry.
    EXPECT_EQ(read(), (std::vector<std::string>{"2.0", "2", "2.0", "1.0", "1.0"}));
    s_dex_cache_enabled = false;
    EXPECT_EQ(read(), (std::vector<std::string>{"1.5", "4", "1.5", "2.0", "1.2"}));
    // Puts back the listener taken away above, before the fixture is torn down.
    ASSERT_EQ(zyr_ledger_tx_add_notify(ledger(), s_dex_cache_tx_notify, &m_net), 0);
}

// A deep pair: the book reads the orders it prints (the depth's levels, the last one whole, and
// the first order past it), the spread one order per side; what they print is what the
// ledger path prints, which reads every order.
TEST_F(DexSrvBookTest, TheBookReadsOnlyTheOrdersItPrints)
{
    constexpr uint64_t c_per_side = 150;
    // The asks run from 2.000 up to 2.149 and the bids from 1.999 down to 1.850, one order to a
    // level and with no crossing. The fifth levels are therefore 2.004 and 1.995, the rates used
    // for the two extra orders below.
    for (uint64_t i = 0; i < c_per_side; i++) {
        ask(coins(1), milli(2000 + i));
        bid(coins(1), milli(1999 - i));
    }
    // The fifth level of each side holds two orders.
    ask(coins(2), milli(2004));
    bid(coins(3), milli(1995));
    std::vector<std::string> printed[2];
    for (bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "cache" : "ledger");
        if (cached)
            cache_on();
        else
            cache_off();
        // The counter is not reset between calls, so each command is measured by the difference
        // across it.
        const uint64_t before = s_dex_cache_orders_read();
        json_object *o = keep(book({"-depth", "5"}));
        ASSERT_EQ(len(o, "asks"), 5u);
        ASSERT_EQ(len(o, "bids"), 5u);
        EXPECT_EQ(str(at_idx(o, "asks", 4), "orders"), "2");
        EXPECT_EQ(str(at_idx(o, "asks", 4), "price"), "2.004");
        EXPECT_EQ(str(at_idx(o, "bids", 4), "orders"), "2");
        EXPECT_EQ(str(at_idx(o, "bids", 4), "price"), "1.995");
        // Collected by path, index 0 for the ledger and 1 for the cache, and compared after the
        // loop: stopping early must not change what is printed.
        printed[cached].push_back(plain(at_idx(o, "asks", 4)) + plain(at_idx(o, "bids", 0)) + str(o, "mid"));
        if (cached) {
            // Per side that is one order for each of the five levels, the second order of the
            // fifth level, and the first order past it, which shows that the level is complete: 2
            // * 7 = 14 out of 302.
            EXPECT_EQ(s_dex_cache_orders_read() - before, 2u * (5 + 1 + 1)) << "of " << 2 * c_per_side + 2;
        }
        const uint64_t before_spread = s_dex_cache_orders_read();
        json_object *sp = keep(sub("spread", {"-pair", "KELP/ZORB"}));
        EXPECT_EQ(str(sp, "best_ask"), "2.0");
        EXPECT_EQ(str(sp, "best_bid"), "1.999");
        if (cached) {
            EXPECT_EQ(s_dex_cache_orders_read() - before_spread, 2u);
        }
    }
    EXPECT_EQ(printed[0], printed[1]);
}

} // namespace
