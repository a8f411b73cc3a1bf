// "srv_dex purchase", "purchase_multi" and "purchase_auto" over a real ledger with resting asks
// of the payer (KELP for ZORB): the option checks, trades returned unsigned for the keeper and
// accepted by the ledger once signed, the automatic purchase's dry run, and the leftover order
// made of a budget that nothing matched.
#include "dex_srv_compose_support.h"

namespace {

using namespace dex_test;

class DexPurchaseCliTest : public DexComposeFixture {
protected:
    void SetUp() override
    {
        DexComposeFixture::SetUp();
        at(1000);
        fund(coins(100), "ZORB", &m_keeper);
        fund(coins(100), "KELP", &m_keeper);
    }

public:
    // Two resting asks of the payer: 3 KELP at 2.0 and 2 KELP at 2.5 ZORB per KELP.
    void two_asks()
    {
        m_ask1 = compose("KELP", "ZORB", coins(3), 0, cents(200));
        m_ask2 = compose("KELP", "ZORB", coins(2), 0, cents(250));
    }
    std::vector<std::string> auto_words(std::vector<std::string> a_extra)
    {
        std::vector<std::string> w = {"purchase_auto", "-net", "testnet", "-token_sell", "ZORB", "-token_buy", "KELP",
                                      "-fee", "0.01"};
        w.insert(w.end(), a_extra.begin(), a_extra.end());
        return w;
    }
    // The srv_dex outputs of a transaction, as (seller's first hash byte, value) pairs.
    std::vector<std::pair<uint8_t, std::string>> orders_in(const zyr_chain_datum_tx_t *a_tx)
    {
        std::vector<std::pair<uint8_t, std::string>> out;
        for (int i = 0;; i++) {
            const zyr_chain_tx_out_cond_t *o = zyr_chain_datum_tx_out_cond_get(a_tx, DEX, &i);
            if (!o)
                break;
            out.emplace_back(o->subtype_body.srv_dex.seller_addr.hash.raw[0], zyr_dex::s_coins(o->value));
        }
        return out;
    }

    zyr_hash_fast_t m_ask1 = {}, m_ask2 = {};
};

TEST_F(DexPurchaseCliTest, OptionChecks)
{
    two_asks();
    const std::string order = hex(m_ask1);
    const std::vector<std::string> keeper = as_keeper();
    auto with = [](std::vector<std::string> a, const std::vector<std::string> &b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::string> one = {"purchase", "-net", "testnet", "-order", order, "-fee", "0.01"};
    const std::vector<std::string> multi = {"purchase_multi", "-net", "testnet", "-orders", order, "-value", "1.0",
                                            "-fee", "0.01"};
    const std::vector<std::string> autobuy = auto_words({"-value", "1.0"});
    struct row {
        std::vector<std::string> words;
        int rc;
        std::string error;
    } rows[] = {
        {{"purchase", "-net", "testnet", "-fee", "1"}, -2, "missing -order"},
        {with(one, {"-unit", "BUY"}), -2, "bad -unit 'BUY', expected 'sell' or 'buy'"},
        {with(multi, {"-unit", "BUY"}), -2, "bad -unit 'BUY', expected 'sell' or 'buy'"},
        {with(autobuy, {"-unit", "BUY"}), -2, "bad -unit 'BUY', expected 'sell' or 'buy'"},
        {{"purchase", "-net", "testnet", "-order", "0x1234"}, -2, "bad order hash 0x1234"},
        {{"purchase_multi", "-net", "testnet", "-orders", order}, -2, "missing -value"},
        {{"purchase_auto", "-net", "testnet", "-token_sell", "ZORB", "-token_buy", "KELP"}, -2, "missing -value"},
        {{"purchase_multi", "-net", "testnet", "-value", "1"}, -2, "missing -orders"},
        {{"purchase_auto", "-net", "testnet", "-value", "1", "-token_buy", "KELP"}, -2, "missing -token_sell"},
        {{"purchase_auto", "-net", "testnet", "-value", "1", "-token_sell", "ZORB"}, -2, "missing -token_buy"},
        // The leftover options, row by row.
        {with(multi, {"-leftover_rate", "2.0"}), -2, "leftover_rate not allowed"},
        {with(autobuy, {"-leftover_rate", "2.0"}), -2, "leftover_rate not allowed"},
        {with(multi, {"-create_leftover_order"}), -2, "missing -leftover_rate"},
        {with(autobuy, {"-create_leftover_order"}), -2, "missing -leftover_rate"},
        {with(one, {"-create_leftover_order"}), -2, "invalid -leftover_rate"},
        {with(multi, {"-create_leftover_order", "-leftover_rate", "0.0"}), -2, "invalid -leftover_rate"},
        {with(one, {"-leftover_min_fill_pct", "50"}), -2, "leftover_min_fill requires -create_leftover_order"},
        {with(multi, {"-leftover_fill_policy", "min"}), -2, "leftover_min_fill requires -create_leftover_order"},
        {with(autobuy, {"-leftover_min_fill_pct", "5"}), -2, "leftover_min_fill requires -create_leftover_order"},
        {with(one, {"-create_leftover_order", "-leftover_rate", "2.0", "-leftover_min_fill_pct", "50"}), -2,
         "unspecified -leftover_fill_policy for -leftover_min_fill_pct"},
        {with(multi, {"-create_leftover_order", "-leftover_rate", "2.0", "-leftover_min_fill_pct", "50"}), -2,
         "unspecified -leftover_fill_policy for -leftover_min_fill_pct"},
        {with(autobuy, {"-create_leftover_order", "-leftover_rate", "2.0", "-leftover_fill_policy", "AON",
                        "-leftover_min_fill_pct", "50"}),
         -2, "incompatible -leftover_fill_policy and -leftover_min_fill_pct"},
        {with(one, {"-create_leftover_order", "-leftover_rate", "2.0", "-leftover_fill_policy", "most"}), -2,
         "invalid -leftover_fill_policy"},
        {with(with(autobuy, keeper), {"-dry-run"}), -2, "-dry-run and -unsigned are mutually exclusive"},
        {with(one, {"-addr", m_keeper_text}), -2, "missing -w"},
        {with(autobuy, {"-w", "nosuch"}), -3, "wallet open failed"},
        // Every ',' ends an item, empty ones too.
        {{"purchase_multi", "-net", "testnet", "-value", "1", "-orders", order + ",," + order}, -2, "bad order hash "},
        {{"purchase_multi", "-net", "testnet", "-value", "1", "-orders", order + ","}, -2, "bad order hash "},
        {{"purchase_multi", "-net", "testnet", "-value", "1", "-orders", order + ",0xAB"}, -2, "bad order hash 0xAB"},
    };
    for (const row &r : rows) {
        cli_result c = cli(r.words);
        EXPECT_EQ(c.rc, r.rc) << r.error << c.text();
        EXPECT_EQ(c.error(), r.error) << testing::PrintToString(r.words);
        EXPECT_EQ(json_object_array_length(c.reply), 1u);
    }
    // Accepted: a leftover rate "purchase" does not use, a lower-case "aon".
    cli_result unused = cli(with(with(one, keeper), {"-leftover_rate", "2.0"}));
    EXPECT_EQ(unused.rc, 0) << unused.text();
    cli_result aon = cli(with(with(autobuy, keeper),
                              {"-create_leftover_order", "-leftover_rate", "2.0", "-leftover_fill_policy", "aon"}));
    EXPECT_EQ(aon.rc, 0) << aon.text();
}

TEST_F(DexPurchaseCliTest, PurchasesByHashSignedAndAccepted)
{
    two_asks();
    // No "-value": the whole order.
    cli_result one = cli({"purchase", "-net", "testnet", "-order", hex(m_ask1), "-fee", "0.01", "-unsigned", "-addr",
                          m_keeper_text});
    ASSERT_EQ(one.rc, 0) << one.text();
    EXPECT_EQ(str(reply_with(one, "tx"), "command"), "purchase");
    tx_ptr t = read_back(one);
    ASSERT_NE(t.tx, nullptr);
    EXPECT_TRUE(orders_in(t.tx).empty()); // nothing of the order is left
    ASSERT_EQ(sign_and_add(t), 0) << m_log.dump();
    cli_result spent = cli({"purchase", "-net", "testnet", "-order", hex(m_ask1), "-fee", "0.01", "-unsigned", "-addr",
                            m_keeper_text});
    EXPECT_GT(spent.rc, 0) << spent.text();

    // Both by hash (the first one now gone), 1 KELP of the second one with "-unit buy".
    zyr_hash_fast_t ask3 = compose("KELP", "ZORB", coins(4), 0, cents(200));
    cli_result multi = cli({"purchase_multi", "-net", "testnet", "-orders", hex(m_ask2) + "," + hex(ask3), "-value",
                            "1.0", "-unit", "buy", "-fee", "0.01", "-unsigned", "-addr", m_keeper_text});
    ASSERT_EQ(multi.rc, 0) << multi.text();
    tx_ptr tm = read_back(multi);
    ASSERT_NE(tm.tx, nullptr);
    // The best order (2.0) gives the one KELP; the rest of it continues as the payer's order.
    EXPECT_EQ(orders_in(tm.tx), (std::vector<std::pair<uint8_t, std::string>>{{me(), "3.0"}}));
    EXPECT_EQ(sign_and_add(tm), 0) << m_log.dump();
}

TEST_F(DexPurchaseCliTest, AutomaticPurchaseDryRunAndTrade)
{
    two_asks();
    cli_result dry = cli(auto_words({"-value", "20.0", "-w", keeper_name(), "-dry-run"}));
    ASSERT_EQ(dry.rc, 0) << dry.text();
    ASSERT_EQ(json_object_array_length(dry.reply), 1u);
    json_object *o = json_object_array_get_idx(dry.reply, 0);
    std::vector<std::string> keys;
    json_object_object_foreach(o, k, v)
    {
        (void)v;
        keys.push_back(k);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"orders", "sell", "buy", "matches", "dry_run", "command"}));
    EXPECT_EQ(str(o, "orders"), "2");
    EXPECT_EQ(str(o, "sell"), "5.0");
    EXPECT_EQ(str(o, "buy"), "11.0");
    json_object *first = json_object_array_get_idx(json_object_object_get(o, "matches"), 0);
    EXPECT_EQ(json_object_to_json_string_ext(first, JSON_C_TO_STRING_PLAIN),
              "{\"token_sell\":\"KELP\",\"token_buy\":\"ZORB\",\"root\":\"" + hex(m_ask1) + "\",\"tail\":\"" +
                  hex(m_ask1) + "\",\"rate\":\"2.0\",\"executed_sell\":\"3.0\",\"executed_buy\":\"6.0\"}");

    // "-w" with "-addr": the payer's own orders are not offered to the payer's address.
    cli_result own = cli(auto_words({"-value", "20.0", "-w", keeper_name(), "-addr", m_seller_text, "-dry-run"}));
    EXPECT_EQ(own.rc, 7) << own.text();
    EXPECT_EQ(own.error(), "error 7: no matching orders found");

    // The trade itself, with the 9 ZORB nothing absorbs resting as the keeper's order.
    cli_result c = cli(auto_words({"-value", "20.0", "-unsigned", "-addr", m_keeper_text, "-create_leftover_order",
                                   "-leftover_rate", "1.5"}));
    ASSERT_EQ(c.rc, 0) << c.text();
    json_object *r = reply_with(c, "tx");
    EXPECT_EQ(str(r, "orders"), "2");
    EXPECT_FALSE(has(r, "dry_run"));
    tx_ptr t = read_back(c);
    ASSERT_NE(t.tx, nullptr);
    EXPECT_EQ(orders_in(t.tx), (std::vector<std::pair<uint8_t, std::string>>{{m_keeper.hash.raw[0], "9.0"}}));
    EXPECT_EQ(sign_and_add(t), 0) << m_log.dump();
}

TEST_F(DexPurchaseCliTest, NothingMatchedBecomesTheLeftoverOrder)
{
    // A dry run reports the miss, leftover or not.
    cli_result dry = cli(auto_words({"-value", "10.0", "-w", keeper_name(), "-dry-run", "-create_leftover_order",
                                     "-leftover_rate", "2.0"}));
    EXPECT_EQ(dry.rc, 7);
    EXPECT_EQ(dry.error(), "error 7: no matching orders found");
    ASSERT_EQ(json_object_array_length(dry.reply), 2u);
    EXPECT_EQ(json_object_to_json_string_ext(json_object_array_get_idx(dry.reply, 1), JSON_C_TO_STRING_PLAIN),
              std::string(R"({"command":"purchase_auto"})"));

    // Budget 10 at the leftover rate 2 (ZORB per KELP): with "-unit buy" the order sells the
    // sell token worth 10 of the buy token.
    struct row {
        const char *sell, *buy, *unit, *sold;
    } rows[] = {
        {"KELP", "ZORB", "buy", "5.0"},   // selling the base: 10 ZORB / 2
        {"ZORB", "KELP", "buy", "20.0"},  // selling the quote: 10 KELP x 2
        {"KELP", "ZORB", "sell", "10.0"}, // the budget is the sell amount
    };
    for (const row &w : rows) {
        cli_result c = cli({"purchase_auto", "-net", "testnet", "-token_sell", w.sell, "-token_buy", w.buy, "-value",
                            "10.0", "-unit", w.unit, "-fee", "0.01", "-unsigned", "-addr", m_keeper_text,
                            "-create_leftover_order", "-leftover_rate", "2.0", "-leftover_fill_policy", "min",
                            "-leftover_min_fill_pct", "10"});
        ASSERT_EQ(c.rc, 0) << w.sell << c.text();
        json_object *o = reply_with(c, "tx");
        EXPECT_FALSE(has(o, "orders"));
        EXPECT_EQ(str(o, "command"), "purchase_auto");
        tx_ptr t = read_back(c);
        ASSERT_NE(t.tx, nullptr);
        EXPECT_EQ(orders_in(t.tx), (std::vector<std::pair<uint8_t, std::string>>{{m_keeper.hash.raw[0], w.sold}}))
            << w.sell;
        order_fields f = order_of(t.tx);
        EXPECT_EQ(f.buy_token, w.buy);
        EXPECT_EQ(f.min_fill, 10);
        EXPECT_EQ(compare256(f.rate, cents(200)), 0);
        EXPECT_EQ(sign_and_add(t), 0) << m_log.dump();
    }
}

} // namespace
