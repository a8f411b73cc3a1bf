// Trade composition over a real ledger: resting orders stored in it, the match table from the
// real builders, the trade read back item by item.
#include "dex_srv_test_support.h"

#include "chain/node/dex/zyr_dex.h"
#include "chain/node/dex/zyr_dex_trade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

using namespace dex_test;
using namespace zyr_dex;

namespace {

// Small enough that products of several units stay within 64 bits: with 18 decimals to a coin, one
// U is a millionth of a coin.
constexpr uint64_t U = 1000000000000ULL;
// The product is taken in 64 bits before u() widens it, so a_units above 18446744 would wrap.
uint256_t uu(uint64_t a_units) { return u(a_units * U); }

// Walks the items by rising index with the type filter 0xFF until the lookup gives null, and takes
// the first byte of each item as its type. The result keeps the order the items have in the
// transaction.
std::vector<uint8_t> item_types(const zyr_chain_datum_tx_t *a_tx)
{
    std::vector<uint8_t> l_types;
    for (int n = 0;; n++) {
        const uint8_t *l_item = zyr_chain_datum_tx_item_get_nth(a_tx, 0xFF, n);
        if (!l_item)
            return l_types;
        l_types.push_back(*l_item);
    }
}

// Sellers and buyer are kept apart here: stored() makes every order sell from the fixture's payer,
// m_addr, while m_taker is the buyer. A test that passes m_addr as the buyer therefore trades with
// itself.
class DexTrade : public DexSrvFixture {
protected:
    void SetUp() override
    {
        DexSrvFixture::SetUp();
        m_taker = node_test::addr(0x42, c_ledger_net);
        // Ledger time has to lie past the creation times given to stored(), which start at 10 in
        // these tests.
        at(1000);
    }
public:
    // Builds a raw match table for m_taker from the named orders; a zero budget fills every order
    // whole. The caller owns the result and wraps it in a table_ptr. A bad code is only recorded
    // by EXPECT, so callers still have to test the pointer before reading it.
    zyr_dex_match_table_entry_t *table(std::vector<zyr_hash_fast_t> a_hashes, uint64_t a_budget = 0)
    {
        // Starts at a value that is not success, so a builder that returns without writing the
        // code fails the check below.
        int l_code = -1;
        uint256_t l_left{};
        zyr_dex_match_table_entry_t *t = s_dex_matches_build_by_hashes(&m_net, a_hashes.data(), a_hashes.size(),
                                                                      uu(a_budget), true, &m_taker, &l_code, &l_left);
        EXPECT_EQ(l_code, 0) << m_log.dump();
        return t;
    }
    // Composes with a fee of 3 mivanto and no leftover. The null wallet selects unsigned mode, in
    // which inputs are collected for a_buyer but no signature item is added. It hides the order
    // composer of the same name in DexSrvFixture, so inside this class compose() always means a
    // trade. Null means the trade was refused.
    zyr_chain_datum_tx_t *compose(const zyr_dex_match_table_entry_t *a_table, const zyr_chain_addr_t *a_buyer)
    {
        return s_dex_compose_from_match_table(&m_net, nullptr, a_buyer, {0, 3}, {}, false, false, {}, 0, a_table);
    }
    zyr_chain_addr_t m_taker;
};

// The service's extra debug lines while alive.
struct debug_more {
    // Sets a flag shared by the whole service and clears it when the scope ends, also when an
    // ASSERT leaves the test early. The destructor writes false instead of the earlier value, so a
    // nested instance would switch the lines off for the outer one.
    debug_more() { s_debug_more = true; }
    ~debug_more() { s_debug_more = false; }
};

// Sole owner of a match table. The composer takes the table as a const pointer and leaves it
// alone, so the same holder frees it whether or not a trade came out.
struct table_ptr {
    zyr_dex_match_table_entry_t *t = nullptr;
    explicit table_ptr(zyr_dex_match_table_entry_t *a_table = nullptr) : t(a_table) {}
    table_ptr(const table_ptr &) = delete;
    // The source is emptied, so its destructor passes null to the free function and the table is
    // released once.
    table_ptr(table_ptr &&o) noexcept : t(o.t) { o.t = nullptr; }
    ~table_ptr() { s_dex_match_table_free(t); }
};

TEST_F(DexTrade, BuyerWhoSellsIsRefused)
{
    // The table is built for m_taker, who is not the seller, so the order does get into it. The
    // refusal then has to come from the composer, which is the one given m_addr as buyer.
    table_ptr t{table({stored("KELP", "ZORB", 10 * U, 10)})};
    ASSERT_NE(t.t, nullptr);
    EXPECT_EQ(compose(t.t, &m_addr), nullptr);
    EXPECT_NE(m_log.dump().find("Self-purchase not allowed: buyer is seller"), std::string::npos) << m_log.dump();
}

TEST_F(DexTrade, UnsignedAskTradeSpendsEveryOrderAndPaysOnce)
{
    // Two orders of one seller: one payout output carries both.
    zyr_hash_fast_t a = stored("KELP", "ZORB", 10 * U, 10, 0, 0, cents(100));
    zyr_hash_fast_t b = stored("KELP", "ZORB", 5 * U, 11, 0, 0, cents(200));
    // The buyer pays in two tickers, 10 x 1 + 5 x 2 = 20 ZORB to the seller and the fee in TKN, so
    // both need an output to spend.
    fund(uu(100), "ZORB", &m_taker);
    fund(uu(1), "TKN", &m_taker);
    table_ptr t{table({a, b})};
    ASSERT_NE(t.t, nullptr);
    tx_ptr trade{compose(t.t, &m_taker)};
    ASSERT_NE(trade.tx, nullptr) << m_log.dump();
    std::vector<uint8_t> l_types = item_types(trade.tx);
    int l_in = 0, l_in_cond = 0, l_sig = 0;
    for (uint8_t k : l_types) {
        l_in += k == ZYR_CHAIN_TX_ITEM_TYPE_IN;
        l_in_cond += k == ZYR_CHAIN_TX_ITEM_TYPE_IN_COND;
        l_sig += k == ZYR_CHAIN_TX_ITEM_TYPE_SIG;
    }
    EXPECT_EQ(l_in_cond, 2);
    EXPECT_GE(l_in, 2); // ZORB and the native fee
    EXPECT_EQ(l_sig, 0);
    // The buyer's 15 KELP come first after the inputs, then the seller's 20 ZORB in one output.
    const auto *l_proceeds = (const zyr_chain_tx_out_std_t *)zyr_chain_datum_tx_item_get_nth(
        trade.tx, ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD, 0);
    const auto *l_payout = (const zyr_chain_tx_out_std_t *)zyr_chain_datum_tx_item_get_nth(
        trade.tx, ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD, 1);
    ASSERT_TRUE(l_proceeds && l_payout);
    EXPECT_EQ(compare256(l_proceeds->value, uu(15)), 0);
    EXPECT_STREQ(l_proceeds->token, "KELP");
    EXPECT_EQ(compare256(l_payout->value, uu(20)), 0);
    EXPECT_STREQ(l_payout->token, "ZORB");
    zyr_chain_addr_t l_seller;
    // Copied by byte offset instead of through the member's address, so the read holds whatever
    // alignment the item has inside the transaction buffer.
    memcpy(&l_seller, (const uint8_t *)l_payout + offsetof(zyr_chain_tx_out_std_t, addr), sizeof l_seller);
    EXPECT_TRUE(zyr_chain_addr_compare(&l_seller, &m_addr));
}

// The arguments of a composition beyond the table and the buyer.
struct trade_args {
    // The refusal tests fill this struct by position, as in {u(1000), u(5), false, true}, so
    // moving or inserting a field silently changes what those rows pass.
    uint256_t fee = u(1000);
    uint256_t leftover{};
    // True when the leftover counts the token the buyer receives. The composer then converts it
    // through the rate into the token the buyer spends: 1001 at a rate of 1.5 against an ask
    // becomes 1501.
    bool budget_buy = false;
    bool create_leftover = false;
    // Zero lets the leftover order take the rate of the matched order; when that rate is zero too,
    // the trade is refused.
    uint256_t leftover_rate{};
    uint8_t leftover_fill = 0;
    zyr_chain_wallet_t *wallet = nullptr;
};

// The one srv_dex output of a trade and where it sits, or -1.
int dex_out_position(const std::vector<item_t> &a_items)
{
    // In an item_t the seed depends on the type: the subtype for a conditional output, the first
    // byte of the address for a standard one, the first byte of the spent hash for an input. The
    // subtype test is what tells an order from the validator fee, which is a conditional output as
    // well.
    int l_pos = -1;
    for (size_t i = 0; i < a_items.size(); i++)
        if (a_items[i].type == COND && a_items[i].seed == DEX) {
            EXPECT_EQ(l_pos, -1) << "a second srv_dex output";
            l_pos = (int)i;
        }
    return l_pos;
}

// Gives the taker one large output in each ticker, so the inputs of a trade can be foreseen and
// the change is the funded amount less what was spent. Tests then take a table of whole fills, cut
// entries down with leave(), and compose through trade() with the full set of arguments.
class DexRemainder : public DexTrade {
protected:
    void SetUp() override
    {
        DexTrade::SetUp();
        fund(u(1000000000), "ZORB", &m_taker);
        fund(u(1000000000), "TKN", &m_taker);
        fund(u(1000000000), "KELP", &m_taker);
    }
public:
    // Every named order filled in full (the builder's table without a budget).
    table_ptr full(std::vector<zyr_hash_fast_t> a_hashes)
    {
        int l_code = -1;
        uint256_t l_left{};
        table_ptr t{s_dex_matches_build_by_hashes(&m_net, a_hashes.data(), a_hashes.size(), {}, false, &m_taker,
                                                 &l_code, &l_left)};
        EXPECT_EQ(l_code, 0) << m_log.dump();
        return t;
    }
    // Leaves `a_rest` of the entry's sell token unexecuted, as the matcher would.
    static void leave(zyr_dex_match_table_entry_t *e, uint64_t a_rest)
    {
        // For a bid the value is in quote, so the executed quote is set first and the executed
        // base is derived from it: value 100000, rest 2000 and rate 2 give 98000 quote and 49000
        // base. For an ask the value is already in base and one subtraction is enough. The entry's
        // own rate has to be set before this runs.
        if (e->side()) {
            e->exec_quote = s_sub(e->value, u(a_rest));
            DIV_256_COIN(e->exec_quote, e->rate, &e->exec_sell);
        } else {
            e->exec_sell = s_sub(e->value, u(a_rest));
        }
    }
    // Only lends the table to the composer; a_table goes on owning it. The returned transaction
    // belongs to the caller, normally through a tx_ptr.
    zyr_chain_datum_tx_t *trade(const table_ptr &a_table, const zyr_chain_addr_t *a_buyer, const trade_args &a = {})
    {
        return s_dex_compose_from_match_table(&m_net, a.wallet, a_buyer, a.fee, a.leftover, a.budget_buy,
                                              a.create_leftover, a.leftover_rate, a.leftover_fill, a_table.t);
    }
    // The service fee collector (fixed amount for pairs whose fee byte is 0) and a pair's byte.
    void collector(const zyr_chain_addr_t &a_addr, uint64_t a_amount = 0)
    {
        // With the default amount of 0 and a pair byte of 0 no service fee is charged, which
        // leaves the thresholds of the tests at the validator fee alone.
        ASSERT_EQ(decree(cat({method(ZYR_DEX_DECREE_METHOD_FEE_SET),
                              rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_AMOUNT, u256_bytes(a_amount)),
                              rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_ADDR, addr_bytes(a_addr))})),
                  0);
    }
    void pair_fee(const char *a_base, const char *a_quote, uint8_t a_byte)
    {
        // The byte 0x85 stands for five percentage steps in these tests. Their expected items put
        // the fee at 50 on a payout of 10000, so a step is 0.1 percent, and a threshold of 1000
        // rises to 1005.
        ASSERT_EQ(decree(cat({pair_records(ZYR_DEX_DECREE_METHOD_PAIR_FEE_SET, a_base, c_ledger_net, a_quote,
                                           c_ledger_net),
                              rec(ZYR_DEX_DECREE_TSD_TYPE_FEE_CONFIG, {a_byte})})),
                  0);
    }
    // The seed 0x66 differs from those of the taker (0x42), the second seller (0x55) and the
    // network fee address (0x77), so an output can be attributed by its first address byte.
    zyr_chain_addr_t m_collector = node_test::addr(0x66, c_ledger_net);
};

// Each limit is tested from both sides: a rest equal to the threshold goes back to the seller as a
// plain output, and one mivanto more stays an order. For the bid at rate 2 the limit is 1000 x 2 =
// 2000 ZORB, so 2000 is refunded and 2001 continues.
TEST_F(DexRemainder, SellerResidualIsRefundedAtTheThresholdAndContinuesAbove)
{
    // Validator fee 1000, no network fee: the threshold is 1000 in the native token, 1000 x rate
    // of the other one, raised by the percentage steps of the pair unless the buyer collects.
    struct row {
        const char *what, *sell, *buy;
        uint256_t rate;
        uint64_t rest;
        uint8_t fee_byte;
        bool buyer_collects, continues;
    } rows[] = {
        {"ask selling the native token, rest at the fees", "TKN", "ZORB", cents(100), 1000, 0, false, false},
        {"ask selling the native token, one mivanto more", "TKN", "ZORB", cents(100), 1001, 0, false, true},
        {"bid buying the native token, rest at fees x rate", "ZORB", "TKN", cents(200), 2000, 0, false, false},
        {"bid buying the native token, one mivanto more", "ZORB", "TKN", cents(200), 2001, 0, false, true},
        {"neither token native: no limit", "KELP", "ZORB", cents(100), 1, 0, false, true},
        {"five percentage steps raise the threshold to 1005", "TKN", "ZORB", cents(100), 1005, 0x85, false, false},
        {"the collector as buyer gets no rise", "TKN", "ZORB", cents(100), 1001, 0x85, true, true},
    };
    debug_more l_debug;
    int l_ts = 10;
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // The checks below search the whole log, so a line left by an earlier row would satisfy
        // them.
        m_log.clear();
        // Both fee settings outlive a row, so each row writes its own collector and pair byte even
        // when they are the defaults.
        collector(r.buyer_collects ? m_taker : m_collector);
        pair_fee("TKN", "ZORB", r.fee_byte);
        zyr_hash_fast_t l_order = stored(r.sell, r.buy, 100000, l_ts++, 0, 0x80 | 30, r.rate);
        table_ptr t = full({l_order});
        ASSERT_NE(t.t, nullptr);
        leave(t.t, r.rest);
        // The order's own version and flags travel with a continuing order.
        t.t->side_version = (uint8_t)((t.t->side_version & 1) | (5 << 1));
        t.t->flags = 0x2A;
        // The variable hides the method of the same name already within its own initializer, hence
        // the explicit this.
        tx_ptr trade{this->trade(t, &m_taker)};
        ASSERT_NE(trade.tx, nullptr) << m_log.dump();
        std::vector<item_t> l_items = items_of(trade.tx);
        int l_dex = dex_out_position(l_items);
        if (!r.continues) {
            EXPECT_EQ(l_dex, -1);
            // An unsigned trade has no signature item, so the refund comes last. In a signed trade
            // the same item stands one place before the end.
            EXPECT_EQ(l_items.back(), (item_t{OUT_STD, r.rest, r.sell, me()}));
            EXPECT_TRUE(m_log.has("s_dex_compose_from_match_table(); Dust refund OUT_EXT; Seller: " + m_seller_text));
            continue;
        }
        EXPECT_TRUE(m_log.has("s_dex_compose_from_match_table(); Adding seller-leftover OUT_COND; Side: "));
        ASSERT_EQ(l_dex, (int)l_items.size() - 1);
        EXPECT_EQ(l_items.back().value, r.rest);
        order_fields o = order_of(trade.tx);
        EXPECT_EQ(o.srv_uid, ZYR_DEX_SRV_UID);
        EXPECT_EQ(o.buy_token, r.buy);
        EXPECT_EQ(compare256(o.rate, r.rate), 0);
        EXPECT_TRUE(zyr_chain_addr_compare(&o.seller, &m_addr));
        // The order was fresh, so its own transaction hash becomes the root that the continuing
        // output carries; that root is how the later parts of an order are tied together.
        EXPECT_TRUE(same(o.root, l_order));
        EXPECT_EQ(o.min_fill, 0x80 | 30);
        // Bit 0 of side_version is the side and the version sits above it, so the 5 << 1 written
        // into the entry comes back as 5 with the side unchanged.
        EXPECT_EQ(o.version, 5);
        EXPECT_EQ(o.flags, 0x2Au);
        EXPECT_EQ(o.tx_type, ZYR_DEX_TX_TYPE_TRADE);
    }
}

// The buyer's unspent budget is first turned into the token the buyer spends, with truncation, and
// only then compared with the threshold. A leftover of 2001 quote against a bid at rate 2 gives
// 1000 base, which equals the limit, so no order is made; 2003 gives 1001 and is locked.
TEST_F(DexRemainder, BuyerLeftoverBecomesAnOrderAboveItsThreshold)
{
    struct row {
        const char *what, *sell, *buy; // of the resting order
        uint256_t rate;
        bool budget_buy;
        uint64_t leftover;
        uint256_t leftover_rate;
        uint8_t fee_byte;
        bool buyer_collects;
        // Counted in the token the buyer spends, after any conversion, so it can differ from
        // leftover.
        uint64_t locked;       // 0: no leftover order
        // The same token the resting order sells, because the leftover order goes on buying what
        // the trade bought.
        const char *order_buys;
        uint256_t order_rate;
    } rows[] = {
        // Against asks the leftover order sells quote for the native base: 1000 x rate.
        {"ask, budget in quote, at the threshold", "TKN", "ZORB", cents(200), false, 2000, {}, 0, false, 0, "", {}},
        {"ask, budget in quote, one more", "TKN", "ZORB", cents(200), false, 2001, {}, 0, false, 2001, "TKN", cents(200)},
        {"ask, budget in base: 1000 x 1.5 is the threshold", "TKN", "ZORB", cents(150), true, 1000, {}, 0, false, 0, "",
         {}},
        {"ask, budget in base: 1001 x 1.5 locks 1501", "TKN", "ZORB", cents(150), true, 1001, {}, 0, false, 1501, "TKN",
         cents(150)},
        // Against bids it sells the native base: the threshold is the fees themselves.
        {"bid, budget in base, at the threshold", "ZORB", "TKN", cents(200), false, 1000, {}, 0, false, 0, "", {}},
        {"bid, budget in base, one more", "ZORB", "TKN", cents(200), false, 1001, {}, 0, false, 1001, "ZORB", cents(200)},
        {"bid, budget in quote: 2001 / 2 truncates to the threshold", "ZORB", "TKN", cents(200), true, 2001, {}, 0, false,
         0, "", {}},
        {"bid, budget in quote: 2003 / 2 locks 1001", "ZORB", "TKN", cents(200), true, 2003, {}, 0, false, 1001, "ZORB",
         cents(200)},
        {"a leftover rate of its own", "ZORB", "TKN", cents(200), false, 1001, cents(300), 0, false, 1001, "ZORB",
         cents(300)},
        {"neither token native", "KELP", "ZORB", cents(100), false, 1, {}, 0, false, 1, "KELP", cents(100)},
        {"percentage steps raise the threshold", "ZORB", "TKN", cents(200), false, 1005, {}, 0x85, false, 0, "", {}},
        {"the collector as buyer gets no rise", "ZORB", "TKN", cents(200), false, 1001, {}, 0x85, true, 1001, "ZORB",
         cents(200)},
    };
    debug_more l_debug;
    int l_ts = 10;
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        m_log.clear();
        collector(r.buyer_collects ? m_taker : m_collector);
        pair_fee("TKN", "ZORB", r.fee_byte);
        table_ptr t = full({stored(r.sell, r.buy, 100000, l_ts++, 0, 0, r.rate)});
        ASSERT_NE(t.t, nullptr);
        trade_args a;
        a.leftover = u(r.leftover);
        a.budget_buy = r.budget_buy;
        a.create_leftover = true;
        a.leftover_rate = r.leftover_rate;
        a.leftover_fill = 0x80 | 20;
        tx_ptr trade{this->trade(t, &m_taker, a)};
        ASSERT_NE(trade.tx, nullptr) << m_log.dump();
        std::vector<item_t> l_items = items_of(trade.tx);
        int l_dex = dex_out_position(l_items);
        if (!r.locked) {
            EXPECT_EQ(l_dex, -1);
            // A leftover that is too small does not spoil the trade: the transaction is still
            // composed, just without the order output.
            EXPECT_TRUE(m_log.has("below dust threshold")) << m_log.dump();
            continue;
        }
        EXPECT_TRUE(m_log.has("s_dex_compose_from_match_table(); Adding buyer-leftover OUT_COND; Side: "));
        ASSERT_EQ(l_dex, (int)l_items.size() - 1);
        EXPECT_EQ(l_items.back().value, r.locked);
        order_fields o = order_of(trade.tx);
        EXPECT_EQ(o.buy_token, r.order_buys);
        EXPECT_EQ(compare256(o.rate, r.order_rate), 0);
        EXPECT_TRUE(zyr_chain_addr_compare(&o.seller, &m_taker));
        // A blank root marks a new order, whose root is the hash of this trade itself. The type is
        // TRADE both here and for a continued seller order, so the root is what tells the two
        // apart.
        EXPECT_TRUE(blank(o.root));
        EXPECT_EQ(o.min_fill, 0x80 | 20);
        EXPECT_EQ(o.version, ZYR_DEX_ORDER_VERSION);
        EXPECT_EQ(o.flags, 0u);
        EXPECT_EQ(o.tx_type, ZYR_DEX_TX_TYPE_TRADE);
    }
    // Without the request a leftover is only left with the buyer.
    table_ptr t = full({stored("KELP", "ZORB", 100000, l_ts++)});
    trade_args a;
    a.leftover = u(5000);
    tx_ptr trade{this->trade(t, &m_taker, a)};
    ASSERT_NE(trade.tx, nullptr) << m_log.dump();
    EXPECT_EQ(dex_out_position(items_of(trade.tx)), -1);
}

// Tables are bent into states the composer must refuse with null, and the log line shows which
// check did it. A shape function sees the head of the table and may follow next only where the row
// names more than one order.
TEST_F(DexRemainder, InconsistentOrUnpriceableRemaindersGiveNoTrade)
{
    zyr_hash_fast_t a = stored("KELP", "ZORB", 100000, 10), b = stored("KELP", "ZORB", 100000, 11, 0, 0, cents(200));
    zyr_hash_fast_t bid = stored("ZORB", "KELP", 100000, 12);
    // High half first, so this is 2^228. Times the leftover of 2^120 it gives 2^348, and dividing
    // by the 10^18 of a coin still leaves about 2^288, beyond 256 bits.
    const uint256_t l_huge = {(uint128_t)1 << 100, 0};
    struct row {
        const char *what;
        std::vector<zyr_hash_fast_t> orders;
        void (*shape)(zyr_dex_match_table_entry_t *);
        trade_args args;
        const char *line;
    } rows[] = {
        {"two partly filled orders", {a, b},
         [](zyr_dex_match_table_entry_t *e) { leave(e, 10), leave(e->next, 10); }, {}, "Multiple partial matches detected!"},
        {"a leftover beside a partly filled order", {a}, [](zyr_dex_match_table_entry_t *e) { leave(e, 10); },
         {u(1000), u(5), false, true}, "Invalid state: buyer leftover and partial match are mutually exclusive!"},
        {"a bid partly filled without its executed quote", {bid},
         [](zyr_dex_match_table_entry_t *e) {
             leave(e, 10);
             e->exec_quote = {};
         },
         {}, "exec_quote not set for BID partial fill!"},
        {"a leftover in base times a rate past 2^256", {a}, [](zyr_dex_match_table_entry_t *) {},
         {u(1000), {0, (uint128_t)1 << 120}, true, true, {0, 0}, 0}, "datum was not composed"},
        {"a leftover order at the zero rate of an order on the chain", {a},
         [](zyr_dex_match_table_entry_t *e) { e->rate = {}; }, {u(1000), u(7), false, true},
         "cannot be priced in 256 bits, trade refused"},
    };
    // Bound to the row by its index: a row inserted ahead of it would hand the huge rate to
    // another case.
    rows[3].args.leftover_rate = l_huge;
    for (row &r : rows) {
        SCOPED_TRACE(r.what);
        m_log.clear();
        // Built anew for every row, since shape() changes the entries in place.
        table_ptr t = full(r.orders);
        ASSERT_NE(t.t, nullptr);
        r.shape(t.t);
        EXPECT_EQ(trade(t, &m_taker, r.args), nullptr);
        EXPECT_TRUE(m_log.has(r.line)) << m_log.dump();
    }
}

TEST_F(DexRemainder, ZeroRateOrdersNeverCrashTheComposition)
{
    // A bid of rate zero in a table made by hand (the matcher never takes one): it cannot be
    // priced, so the composer refuses the trade rather than dividing by zero.
    table_ptr t = full({stored("ZORB", "KELP", 100000, 10)});
    ASSERT_NE(t.t, nullptr);
    t.t->rate = {};
    trade_args a;
    a.leftover = u(1000);
    a.budget_buy = true;
    a.create_leftover = true;
    tx_ptr trade{this->trade(t, &m_taker, a)};
    EXPECT_EQ(trade.tx, nullptr);
    EXPECT_TRUE(m_log.has("cannot be priced in 256 bits, trade refused")) << m_log.dump();
}

// The amounts are chosen so that each output has its own traceable sum. Order a pays 3000 x 1 =
// 3000, b pays 2000 x 1.5 = 3000 and c, cut to 2500 KELP, pays 2500 x 2 = 5000. That makes 11000
// of payouts, and with fees of 1000 + 200 + 300 the buyer needs 12500 TKN.
TEST_F(DexRemainder, WalletTradeItemsComeInTheirFixedOrder)
{
    // Ask orders of KELP against the native quote: two sellers, the third order partly filled,
    // a fixed service fee (paid in the payout token, so merged into the payouts), a network fee.
    allow("KELP", "TKN");
    collector(m_collector, 300);
    TempWallet l_wallet("dex-trade-buyer", "dex trade buyer");
    ASSERT_TRUE(l_wallet.get());
    addr_ptr l_mine{zyr_chain_wallet_get_addr(l_wallet.get(), c_ledger_net)};
    ASSERT_TRUE(l_mine);
    // Neither output covers 12500 alone, so both must be spent whichever is picked first, and the
    // change is 16000 - 12500 = 3500.
    zyr_hash_fast_t l_funds[] = {fund(u(7000), "TKN", l_mine.get()), fund(u(9000), "TKN", l_mine.get())};
    zyr_hash_fast_t a = stored("KELP", "TKN", 3000, 10), b = stored("KELP", "TKN", 2000, 11, 0, 0, cents(150)),
                    c = stored("KELP", "TKN", 4000, 12, 0, 0, cents(200));
    set_net_fee(u(200));
    // Named from worst price to best, so the order found in the table comes from the builder's
    // sorting and not from the arguments.
    table_ptr t = full({c, b, a});
    ASSERT_EQ(s_dex_match_table_count(t.t), 3u);
    // Best price first: a, b, c; b is sold by another seller, c keeps 1500 KELP.
    zyr_dex_match_table_entry_t *l_b = t.t->next, *l_c = l_b->next;
    // Changed only in the table; on the ledger b still belongs to the payer. The trade is
    // therefore read item by item and not added to the ledger.
    l_b->seller_addr = node_test::addr(0x55, c_ledger_net);
    leave(l_c, 1500);
    t.t->tail_out_idx = -1;
    trade_args args;
    args.wallet = l_wallet.get();
    tx_ptr trade{this->trade(t, l_mine.get(), args)};
    ASSERT_NE(trade.tx, nullptr) << m_log.dump();
    std::vector<item_t> l_items = items_of(trade.tx);
    // Two plain inputs, three order inputs, seven outputs up to and including the change, the
    // continuing order and the signature. The count has to hold before the fixed positions below
    // are read.
    ASSERT_EQ(l_items.size(), 14u);
    // The inputs of the one requirement (TKN: 11000 of payouts and 1500 of fees), in any order.
    std::vector<uint8_t> l_in_seeds = {l_items[0].seed, l_items[1].seed};
    std::sort(l_in_seeds.begin(), l_in_seeds.end());
    std::vector<uint8_t> l_fund_seeds = {l_funds[0].raw[0], l_funds[1].raw[0]};
    std::sort(l_fund_seeds.begin(), l_fund_seeds.end());
    EXPECT_EQ(l_items[0].type, IN);
    EXPECT_EQ(l_items[1].type, IN);
    EXPECT_EQ(l_in_seeds, l_fund_seeds);
    const uint8_t l_buyer = l_mine->hash.raw[0];
    EXPECT_EQ(std::vector<item_t>(l_items.begin() + 2, l_items.end()),
              (std::vector<item_t>{
                  {IN_COND, 0, "", c.raw[0]}, // the partial order first
                  {IN_COND, 0, "", a.raw[0]}, // a stored out index -1 is spent as 0
                  {IN_COND, 0, "", b.raw[0]},
                  {OUT_STD, 7500, "KELP", l_buyer},
                  {OUT_STD, 3000 + 5000, "TKN", me()}, // a and c, each at its own rate
                  {OUT_STD, 3000, "TKN", 0x55},
                  {OUT_STD, 300, "TKN", 0x66},
                  {COND, 1000, "", FEE},
                  {OUT_STD, 200, "TKN", 0x77},
                  {OUT_STD, 16000 - 12500, "TKN", l_buyer},
                  {COND, 1500, "", DEX},
                  {SIG, 0, "", 0},
              }));
    clear_fee();
}

// Shows where the service fee goes. A fee in the payout token joins the payouts, and is added to
// the seller's output when the seller is the collector. A fixed fee is native, so with another
// payout token it needs an output of its own behind the validator fee.
TEST_F(DexRemainder, ServiceFeeIsPaidWhereItsTokenIs)
{
    allow("KELP", "TKN");
    // Equals what SetUp gives the taker in each ticker, so change reads as G less the spending.
    // None of these trades is added to the ledger, so every row can spend the same outputs again.
    const uint64_t G = 1000000000;
    struct row {
        const char *what, *quote;
        uint8_t fee_byte;
        bool seller_collects;
        std::vector<item_t> tail; // the items after the orders' inputs
    } rows[] = {
        {"percentage: an extra payout in the payout token", "ZORB", 0x85, false,
         {{OUT_STD, 10000, "KELP", 0x42}, {OUT_STD, 10000, "ZORB", me()}, {OUT_STD, 50, "ZORB", 0x66},
          {COND, 1000, "", FEE}, {OUT_STD, G - 10050, "ZORB", 0x42}, {OUT_STD, G - 1000, "TKN", 0x42}}},
        {"percentage, the collector sells: merged into its output", "ZORB", 0x85, true,
         {{OUT_STD, 10000, "KELP", 0x42}, {OUT_STD, 10050, "ZORB", me()}, {COND, 1000, "", FEE},
          {OUT_STD, G - 10050, "ZORB", 0x42}, {OUT_STD, G - 1000, "TKN", 0x42}}},
        {"fixed, payout not native: its own native output after the fees", "ZORB", 0, false,
         {{OUT_STD, 10000, "KELP", 0x42}, {OUT_STD, 10000, "ZORB", me()}, {COND, 1000, "", FEE},
          {OUT_STD, 300, "TKN", 0x66}, {OUT_STD, G - 10000, "ZORB", 0x42}, {OUT_STD, G - 1300, "TKN", 0x42}}},
        {"fixed, native payout: merged into the payouts", "TKN", 0, false,
         {{OUT_STD, 10000, "KELP", 0x42}, {OUT_STD, 10000, "TKN", me()}, {OUT_STD, 300, "TKN", 0x66},
          {COND, 1000, "", FEE}, {OUT_STD, G - 11300, "TKN", 0x42}}},
        {"fixed, native payout, the collector sells", "TKN", 0, true,
         {{OUT_STD, 10000, "KELP", 0x42}, {OUT_STD, 10300, "TKN", me()}, {COND, 1000, "", FEE},
          {OUT_STD, G - 11300, "TKN", 0x42}}},
    };
    int l_ts = 10;
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        // The fixed amount of 300 is set for all rows, yet the rows with byte 0x85 expect 50: a
        // percentage byte replaces the fixed amount.
        collector(r.seller_collects ? m_addr : m_collector, 300);
        pair_fee("KELP", r.quote, r.fee_byte);
        zyr_hash_fast_t l_order = stored("KELP", r.quote, 10000, l_ts++);
        table_ptr t = full({l_order});
        ASSERT_NE(t.t, nullptr);
        tx_ptr trade{this->trade(t, &m_taker)};
        ASSERT_NE(trade.tx, nullptr) << m_log.dump();
        std::vector<item_t> l_items = items_of(trade.tx);
        // Starts the comparison behind the order's input, the last input of the trade, so the
        // choice and order of the plain inputs before it do not matter.
        auto l_cond = std::find(l_items.begin(), l_items.end(), item_t{IN_COND, 0, "", l_order.raw[0]});
        ASSERT_NE(l_cond, l_items.end());
        EXPECT_EQ(std::vector<item_t>(l_cond + 1, l_items.end()), r.tail);
    }
}

TEST_F(DexRemainder, PayoutsAreTruncatedPerOrderAndFundsCheckedFirst)
{
    // 3 x 0.5 is 1 per order: the seller of both gets 2, not the 3 of the summed amounts.
    table_ptr t = full({stored("KELP", "ZORB", 3, 10, 0, 0, cents(50)), stored("KELP", "ZORB", 3, 11, 0, 0, cents(50))});
    tx_ptr trade{this->trade(t, &m_taker)};
    ASSERT_NE(trade.tx, nullptr) << m_log.dump();
    std::vector<item_t> l_items = items_of(trade.tx);
    EXPECT_NE(std::find(l_items.begin(), l_items.end(), item_t{OUT_STD, 2, "ZORB", me()}), l_items.end());

    // A buyer short of the spend token: refused before any transaction is made.
    zyr_chain_addr_t l_poor = node_test::addr(0x43, c_ledger_net);
    // Half of the 10000 ZORB needed, while the 5000 TKN do cover the fee of 1000, so the refusal
    // can only be about ZORB. The message prints coins: 10000 mivanto are 0.00000000000001.
    fund(u(5000), "ZORB", &l_poor);
    fund(u(5000), "TKN", &l_poor);
    table_ptr big = full({stored("KELP", "ZORB", 10000, 12)});
    EXPECT_EQ(this->trade(big, &l_poor), nullptr);
    EXPECT_TRUE(m_log.has("s_dex_compose_from_match_table(); Insufficient funds: need 0.00000000000001 ZORB, wallet has "
                          "0.000000000000005"))
        << m_log.dump();
    EXPECT_TRUE(m_log.has("datum was not composed"));
}

// Every row stores an order, composes a signed trade against it and adds that trade, so rows build
// on the ledger the previous ones left. Results are compared as changes of balance and never as
// totals.
TEST_F(DexRemainder, SignedTradesPassTheLedgerAndMoveEveryTicker)
{
    // The wallet buys against orders stored on the ledger; every trade passes the ledger's
    // full check (inputs, sums per ticker, fee, signatures, with the test srv_dex verificator)
    // and, once added, moves exactly these balances.
    TempWallet l_wallet("dex-trade-e2e", "dex trade end to end");
    ASSERT_TRUE(l_wallet.get());
    addr_ptr l_mine{zyr_chain_wallet_get_addr(l_wallet.get(), c_ledger_net)};
    ASSERT_TRUE(l_mine);
    for (const char *k : {"ZORB", "KELP", "TKN"})
        fund(u(100000), k, l_mine.get());
    struct delta {
        bool seller;
        const char *ticker;
        int64_t change;
    };
    struct row {
        const char *what, *sell, *buy;
        uint64_t value;
        uint256_t rate;
        // A budget of 4000 against 10000 KELP at rate 1 leaves 6000 in the order. A budget of 5000
        // against 3000 KELP fills the order and leaves 2000 for the buyer.
        uint64_t budget; // in the token the buyer spends; 0: every order in full
        std::vector<delta> deltas;
        // A value of 0 means no remainder is expected; the test then checks that the trade has no
        // order output at all.
        item_t remainder; // the item before the signature
    } rows[] = {
        {"an ask trade", "KELP", "ZORB", 5000, cents(200), 0,
         {{true, "ZORB", 10000}, {false, "KELP", 5000}, {false, "ZORB", -10000}, {false, "TKN", -1000}},
         {OUT_STD, 0, "", 0}},
        {"a bid trade", "ZORB", "KELP", 8000, cents(200), 0,
         {{true, "KELP", 4000}, {false, "ZORB", 8000}, {false, "KELP", -4000}, {false, "TKN", -1000}},
         {OUT_STD, 0, "", 0}},
        {"the order continues", "KELP", "ZORB", 10000, cents(100), 4000,
         {{true, "ZORB", 4000}, {true, "KELP", 0}, {false, "KELP", 4000}, {false, "ZORB", -4000}},
         {COND, 6000, "", DEX}},
        {"its dust goes back", "TKN", "ZORB", 10000, cents(100), 9500,
         {{true, "ZORB", 9500}, {true, "TKN", 500}, {false, "TKN", 9500 - 1000}, {false, "ZORB", -9500}},
         {OUT_STD, 500, "TKN", me()}},
        {"the buyer's leftover becomes its order", "KELP", "ZORB", 3000, cents(100), 5000,
         {{true, "ZORB", 3000}, {false, "KELP", 3000}, {false, "ZORB", -5000}, {false, "TKN", -1000}},
         {COND, 2000, "", DEX}},
    };
    int l_ts = 10;
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        zyr_hash_fast_t l_order = stored(r.sell, r.buy, r.value, l_ts++, 0, 0, r.rate);
        int l_code = -1;
        // Filled by the builder and handed on to the composer. It has to be zero when the order is
        // only partly filled, because the composer refuses a leftover beside a partial match; with
        // zero, create_leftover has no effect.
        uint256_t l_leftover{};
        table_ptr t{s_dex_matches_build_by_hashes(&m_net, &l_order, 1, u(r.budget), false, l_mine.get(), &l_code,
                                                 &l_leftover)};
        ASSERT_EQ(l_code, 0) << m_log.dump();
        trade_args a;
        a.wallet = l_wallet.get();
        a.leftover = l_leftover;
        a.create_leftover = true;
        // Read after stored(), which funds the seller and locks that amount in the order, so the
        // changes below come from the trade alone. The signed type allows negative changes.
        std::vector<int64_t> l_before;
        for (const delta &d : r.deltas)
            l_before.push_back((int64_t)balance(d.seller ? m_addr : *l_mine, d.ticker));
        tx_ptr trade{this->trade(t, l_mine.get(), a)};
        ASSERT_NE(trade.tx, nullptr) << m_log.dump();
        std::vector<item_t> l_items = items_of(trade.tx);
        ASSERT_GE(l_items.size(), 2u);
        EXPECT_EQ(l_items.back().type, SIG);
        if (r.remainder.value)
            EXPECT_EQ(l_items[l_items.size() - 2], r.remainder);
        else
            EXPECT_EQ(dex_out_position(l_items), -1);
        EXPECT_EQ(check_tx(trade.tx), 0) << m_log.dump();
        // The service's own check of the spent order (the buyer is not its seller) accepts it.
        zyr_chain_datum_tx_t *l_stored = zyr_ledger_tx_find_datum_by_hash(ledger(), &l_order, nullptr, false);
        ASSERT_NE(l_stored, nullptr);
        zyr_chain_tx_out_cond_t *l_spent = zyr_chain_datum_tx_out_cond_get(l_stored, DEX, nullptr);
        ASSERT_NE(l_spent, nullptr);
        EXPECT_EQ(zyr_chain_net_srv_dex_verificator(ledger(), l_spent, trade.tx, false, false), 0) << m_log.dump();
        ASSERT_EQ(add_tx(trade.tx), 0) << m_log.dump();
        for (size_t i = 0; i < r.deltas.size(); i++) {
            const delta &d = r.deltas[i];
            EXPECT_EQ((int64_t)balance(d.seller ? m_addr : *l_mine, d.ticker) - l_before[i], d.change)
                << (d.seller ? "seller " : "buyer ") << d.ticker;
        }
        if (r.remainder.type == COND) {
            // The order (the seller's, or the buyer's new one) now lives in the trade.
            const zyr_chain_tx_out_cond_t *l_out = zyr_chain_datum_tx_out_cond_get(trade.tx, DEX, nullptr);
            ASSERT_NE(l_out, nullptr);
            // For a seller's order that continues, the root is the stored order and the tail moves
            // on to this trade. For the buyer's new order the root is blank, so the trade hash
            // serves as root and must resolve to itself.
            const zyr_hash_fast_t l_root = blank(l_out->subtype_body.srv_dex.order_root_hash)
                                               ? trade.hash()
                                               : l_out->subtype_body.srv_dex.order_root_hash;
            zyr_hash_fast_t l_tail{};
            ASSERT_EQ(s_dex_resolve_order_tail(&m_net, &l_root, &l_tail), 0);
            EXPECT_TRUE(same(l_tail, trade.hash()));
        }
    }
}

TEST_F(DexTrade, PayoutPastTwoTo256IsNoTrade)

{
    // A rate near 2^256 coins: the seller's payout cannot be represented, so the order is never
    // matched, and a table that names it anyway composes nothing.
    uint256_t l_huge = {~(uint128_t)0 >> 1, ~(uint128_t)0};
    // The rate is 2^255 - 1 and the value 10^13, so their raw product passes 256 bits before it is
    // scaled down by a coin.
    zyr_hash_fast_t l_order = stored("KELP", "ZORB", 10 * U, 10, 0, 0, l_huge);
    int l_code = -1;
    uint256_t l_left{};
    // The builder gives no table here, so there is nothing to free, and the code 4 tells this
    // outcome from a successful build.
    EXPECT_EQ(s_dex_matches_build_by_hashes(&m_net, &l_order, 1, uint256_0, true, &m_taker, &l_code, &l_left), nullptr);
    EXPECT_EQ(l_code, 4);
    // Both tokens are funded so that a shortage cannot be what stops the composition.
    fund(uu(100), "ZORB", &m_taker);
    fund(uu(1), "TKN", &m_taker);
    zyr_dex_match_table_entry_t l_snap{};
    zyr_dex_pair_key_t *l_pair = (zyr_dex_pair_key_t *)calloc(1, sizeof(zyr_dex_pair_key_t));
    ASSERT_EQ(s_dex_match_snapshot_by_tail(&m_net, &l_order, &l_snap, l_pair), 0);
    // The builder refuses this order, so the table is assembled by hand from a snapshot. The entry
    // lives on the heap because table_ptr passes it to the table's free function, which a stack
    // object would not survive.
    auto *e = (zyr_dex_match_table_entry_t *)calloc(1, sizeof(zyr_dex_match_table_entry_t));
    *e = l_snap;
    // Set after the copy, which overwrites the whole entry including this pointer.
    e->pair_key = l_pair;
    // A whole fill, as full() would give, so the composer gets as far as pricing the payout.
    e->exec_sell = e->value;
    table_ptr t{e};
    EXPECT_EQ(compose(t.t, &m_taker), nullptr);
    EXPECT_TRUE(m_log.has("cannot be priced in 256 bits, trade refused")) << m_log.dump();
}

} // namespace
