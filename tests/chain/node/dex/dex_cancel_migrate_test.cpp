// Cancelling all orders of a seller by a scan of a real ledger (dry runs and the composed
// transaction), and the migration of exchange-service orders into DEX orders.
#include "dex_test_support.h"

namespace {

using namespace dex_test;
using zyr_dex::s_dex_cancel_all_by_seller_ex;

// Runs the cancel-all composer and the migration of exchange orders against a ledger filled by the
// tests, comparing result codes, entry lists and the items of the composed transactions. The first
// fixture turns a dry run's linked list into rows that compare by value; the second locks
// exchange-service orders and migrates them at a given rate. Adding a signed transaction changes
// the ledger for the rest of its test, so the checks for spent orders have to follow it.
class DexCancelTest : public DexFixture {
protected:
    void SetUp() override
    {
        DexFixture::SetUp();
        allow("KELP", "ZORB");
    }

public:
    // A dry run's list as (root, ticker, value) rows, list order.
    struct row {
        zyr_hash_fast_t root;
        std::string ticker;
        uint64_t value;
        bool operator==(const row &o) const { return same(root, o.root) && ticker == o.ticker && value == o.value; }
    };
    // Passing null for the transaction makes the call a dry run: it hands back the entry list and
    // composes nothing. The result code goes out through a_code when the caller gives one.
    std::vector<row> dry_run(const char *a_base, const char *a_quote, int a_side, int a_limit = 0, int *a_code = nullptr)
    {
        zyr_dex_cancel_entry_t *l_list = nullptr;
        uint256_t l_fee = u(3);
        int r = s_dex_cancel_all_by_seller_ex(&m_net, &m_addr, a_base, a_quote, a_side, a_limit, &l_fee, nullptr,
                                              &m_addr, nullptr, &l_list);
        if (a_code)
            *a_code = r;
        std::vector<row> l_rows;
        // The rows copy what they need, because the list is freed before they are returned. The
        // cast keeps the low 64 bits of the value, enough for the small amounts used here.
        for (zyr_dex_cancel_entry_t *e = l_list; e; e = e->next)
            l_rows.push_back({e->root, e->token_sell, (uint64_t)e->value.lo});
        zyr_dex_cancel_list_free(l_list);
        return l_rows;
    }
};

TEST_F(DexCancelTest, OneSideOfOnePairInOneTransaction)
{
    fund(u(10), "KELP");
    fund(u(15), "KELP");
    fund(u(7), "ZORB");
    fund(u(9), "TKN");
    zyr_hash_fast_t ask1 = open_order("KELP", "ZORB", u(10)), ask2 = open_order("KELP", "ZORB", u(15)),
                    bid = open_order("ZORB", "KELP", u(7));
    // Newest found first.
    EXPECT_EQ(dry_run("KELP", "ZORB", 0), (std::vector<row>{{ask2, "KELP", 15}, {ask1, "KELP", 10}}));
    // Side 1 picks the bids, which sell the quote token, so the row's ticker is ZORB rather than
    // KELP.
    EXPECT_EQ(dry_run("KELP", "ZORB", 1), (std::vector<row>{{bid, "ZORB", 7}}));
    // The limit ends the search after the first find, and later finds go to the front of the list.
    // A limit of 1 therefore yields the older ask1, not ask2.
    EXPECT_EQ(dry_run("KELP", "ZORB", 0, 1), (std::vector<row>{{ask1, "KELP", 10}}));
    int code = -1;
    EXPECT_TRUE(dry_run("ZORB", "KELP", 0, 0, &code).empty()); // quote first: not the pair
    EXPECT_EQ(code, 3);

    // These 5 TKN pay the validator fee of 3 and the network fee of 1, leaving the change of 1
    // expected below. The single refund is 15 + 10 = 25 KELP.
    zyr_hash_fast_t fee_coins = fund(u(5), "TKN");
    set_net_fee(u(1));
    uint256_t fee = u(3);
    tx_ptr t;
    zyr_dex_cancel_entry_t *list = nullptr;
    ASSERT_EQ(s_dex_cancel_all_by_seller_ex(&m_net, &m_addr, "KELP", "ZORB", 0, 0, &fee, nullptr, &m_addr, &t.tx, &list),
              0);
    ASSERT_NE(list, nullptr);
    // An order nothing has touched since it was opened is its own tail.
    EXPECT_TRUE(same(list->tail, ask2));
    EXPECT_EQ(list->out_idx, 0);
    zyr_dex_cancel_list_free(list);
    // Native inputs, the orders in list order, one refund for both, the fees, the change.
    EXPECT_EQ(items_of(t.tx), (std::vector<item_t>{{IN, 0, "", fee_coins.raw[0]},
                                                   {IN_COND, 0, "", ask2.raw[0]},
                                                   {IN_COND, 0, "", ask1.raw[0]},
                                                   {OUT_STD, 25, "KELP", me()},
                                                   {COND, 3, "", FEE},
                                                   {OUT_STD, 1, "TKN", 0x77},
                                                   {OUT_STD, 1, "TKN", me()}}));
    sign_tx(t);
    ASSERT_EQ(add_tx(t.tx), 0) << m_log.dump();
    // Spent orders are not found again.
    EXPECT_TRUE(dry_run("KELP", "ZORB", 0, 0, &code).empty());
    EXPECT_EQ(code, 3);

    // Refusals: another owner before any search, a negative limit, no fee, too little for it.
    tx_ptr x;
    // The bid is still open on side 1, so the refusals below cannot be confused with code 3 for an
    // empty search.
    EXPECT_EQ(s_dex_cancel_all_by_seller_ex(&m_net, &m_addr, "KELP", "ZORB", 1, 0, &fee, nullptr, &m_other_addr, &x.tx,
                                            nullptr),
              4);
    EXPECT_EQ(s_dex_cancel_all_by_seller_ex(&m_net, &m_addr, "KELP", "ZORB", 1, -1, &fee, nullptr, &m_addr, &x.tx, nullptr),
              1);
    EXPECT_EQ(s_dex_cancel_all_by_seller_ex(&m_net, &m_addr, "KELP", "ZORB", 2, 0, &fee, nullptr, &m_addr, &x.tx, nullptr),
              1);
    // The message carries the number of the failed check, so adding or moving a check ahead of
    // this one changes the expected text.
    EXPECT_TRUE(m_log.has("Assertion #6 triggered: \"(a_side != 0 && a_side != 1)\""));
    uint256_t zero = uint256_0;
    EXPECT_EQ(s_dex_cancel_all_by_seller_ex(&m_net, &m_addr, "KELP", "ZORB", 1, 0, &zero, nullptr, &m_addr, &x.tx, nullptr),
              1);
    uint256_t big = u(1000);
    zyr_dex_cancel_entry_t *kept = nullptr;
    EXPECT_EQ(s_dex_cancel_all_by_seller_ex(&m_net, &m_addr, "KELP", "ZORB", 1, 0, &big, nullptr, &m_addr, &x.tx, &kept),
              5);
    // The same x went through each refusal above, so this shows that none of them left a
    // transaction behind.
    EXPECT_EQ(x.tx, nullptr);
    ASSERT_NE(kept, nullptr); // the list is handed over with the failure
    EXPECT_TRUE(same(kept->root, bid));
    zyr_dex_cancel_list_free(kept);
}

TEST_F(DexCancelTest, ExpiryAgainstTheChainTime)
{
    const uint64_t now = zyr_ledger_get_blockchain_time(ledger());
    // Writes the expiry straight into the finished output, so that it can sit exactly on the chain
    // time or just before it.
    auto expiring = [&](uint64_t a_expires) {
        return lock("KELP", 10, [&](uint256_t a_value) {
            zyr_chain_tx_out_cond_t *o = zyr_chain_datum_tx_item_out_cond_create_srv_dex(
                10, c_ledger_net, a_value, c_ledger_net, "ZORB", cents(100), &m_addr, nullptr, 0, 1, 0, 1, nullptr, 0);
            if (o)
                o->ts_expires = a_expires;
            return o;
        });
    };
    // An expiry equal to the chain time still counts as open, one less is expired, and zero means
    // the order does not expire. The middle order is thus missing from the expected list.
    zyr_hash_fast_t at_now = expiring(now);
    expiring(now - 1);
    zyr_hash_fast_t never = expiring(0);
    EXPECT_EQ(dry_run("KELP", "ZORB", 0), (std::vector<row>{{never, "KELP", 10}, {at_now, "KELP", 10}}));
}

class DexMigrateTest : public DexFixture {
protected:
    void SetUp() override
    {
        DexFixture::SetUp();
        allow("KELP", "ZORB");
        fund(u(100), "TKN");
    }

public:
    // The rate locked in here does not decide the migrated one: migrate passes its own.
    zyr_hash_fast_t xchange(const char *a_sell, const char *a_buy, uint64_t a_value = 50)
    {
        return lock(a_sell, a_value, [&](uint256_t v) {
            return zyr_chain_datum_tx_item_out_cond_create_srv_xchange(2, c_ledger_net, v, c_ledger_net, a_buy,
                                                                        cents(100), &m_addr, nullptr, 0);
        });
    }
    // Without a_owner the seller's own address is used; another address serves to provoke the
    // ownership refusal.
    int migrate(const zyr_hash_fast_t &a_order, uint256_t a_rate, tx_ptr &a_tx, const zyr_chain_addr_t *a_owner = nullptr)
    {
        uint256_t l_fee = u(3);
        return zyr_chain_net_srv_dex_migrate(&m_net, &a_order, &a_rate, &l_fee, nullptr, a_owner ? a_owner : &m_addr,
                                             &a_tx.tx);
    }
};

TEST_F(DexMigrateTest, RatesTurnIntoTheCanonicalConvention)
{
    // The canonical rate is quote per base. An order selling ZORB states KELP per ZORB, so 4.00
    // becomes 1 / 4 = 0.25, and 3.00 becomes 0.333... cut after 18 digits, not rounded.
    struct {
        const char *sell, *buy;
        uint256_t rate, expected;
    } cases[] = {
        {"KELP", "ZORB", cents(250), cents(250)},                    // sells the base: kept
        {"ZORB", "KELP", cents(400), cents(25)},                     // sells the quote: inverted
        {"ZORB", "KELP", cents(300), {0, 333333333333333333ULL}},    // truncated to 18 digits
    };
    for (auto &c : cases) {
        zyr_hash_fast_t order = xchange(c.sell, c.buy);
        tx_ptr t;
        ASSERT_EQ(migrate(order, c.rate, t), 0) << c.sell;
        order_fields o = order_of(t.tx);
        EXPECT_EQ(compare256(o.rate, c.expected), 0) << c.sell << " " << (uint64_t)o.rate.lo;
        EXPECT_EQ(o.min_fill, 0); // PARTIAL_OK whatever the old order allowed
        // A migrated order starts a chain of its own: it is typed as new and its root is blank
        // instead of naming the exchange order.
        EXPECT_EQ(o.tx_type, ZYR_DEX_TX_TYPE_NEW_ORDER);
        EXPECT_EQ(o.buy_token, c.buy);
        EXPECT_TRUE(blank(o.root));
    }
    // An inverse that truncates to zero.
    zyr_hash_fast_t order = xchange("ZORB", "KELP");
    tx_ptr t;
    // The high half set to 1 is 2^128 in 18-digit fixed point. Its inverse is 10^36 / 2^128, about
    // 0.003 of the smallest step, so it truncates to zero.
    uint256_t huge = {1, 0};
    EXPECT_EQ(migrate(order, huge, t), 1);
}

TEST_F(DexMigrateTest, SpendsTheExchangeOrderOnce)
{
    zyr_hash_fast_t order = xchange("ZORB", "KELP", 40);
    set_net_fee(u(1));
    tx_ptr t;
    ASSERT_EQ(migrate(order, cents(200), t), 0);
    std::vector<item_t> items = items_of(t.tx);
    // Has to stop the test on a mismatch, since the checks below index the items directly.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0], (item_t{IN_COND, 0, "", order.raw[0]}));
    EXPECT_EQ(items[1].type, IN);
    EXPECT_EQ(items[2], (item_t{COND, 40, "", DEX}));
    EXPECT_EQ(items[3], (item_t{COND, 3, "", FEE}));
    EXPECT_EQ(items[4], (item_t{OUT_STD, 1, "TKN", 0x77}));
    // The change is the 100 TKN from SetUp less the validator fee of 3 and the network fee of 1.
    EXPECT_EQ(items[5], (item_t{OUT_STD, 96, "TKN", me()}));
    sign_tx(t);
    ASSERT_EQ(add_tx(t.tx), 0) << m_log.dump();
    clear_fee();

    tx_ptr again;
    EXPECT_EQ(migrate(order, cents(200), again), 2); // already taken
    // A plain transfer, and below it an order that is already a DEX order, get the same code 2 as
    // a spent one: neither holds an exchange order to migrate.
    zyr_hash_fast_t plain = fund(u(5), "KELP");
    EXPECT_EQ(migrate(plain, cents(200), again), 2);
    fund(u(4), "ZORB");
    zyr_hash_fast_t dex = open_order("ZORB", "KELP", u(4));
    EXPECT_EQ(migrate(dex, cents(200), again), 2);

    zyr_hash_fast_t other_owner = xchange("KELP", "ZORB");
    EXPECT_EQ(migrate(other_owner, cents(200), again, &m_other_addr), 4);
    // The text stops before the line number, so edits to the source that shift lines do not break
    // the match.
    EXPECT_TRUE(m_log.has("zyr_chain_net_srv_dex_migrate(); Error 4 at line "));
    // A pair the DEX does not trade: refused before anything is composed.
    zyr_hash_fast_t off_list = xchange("MZORB", "KELP");
    EXPECT_EQ(migrate(off_list, cents(200), again), 6);
    EXPECT_STREQ(zyr_dex_migrate_error_str(6), "pair not allowed");
    EXPECT_EQ(again.tx, nullptr);
}

} // namespace
