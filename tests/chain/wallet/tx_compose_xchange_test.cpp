// Exchange order removal against the fake node: the walk through the order's fills and the
// invalidation that returns what is left to the seller.
#include "tests/chain/wallet/compose_test_support.h"
#include "tests/support/zyr_test_packed.h"

using namespace compose_test;

namespace {

// Builds a chain of order transactions as canned ledger answers, asks for the order's removal and
// inspects either the composed items or the error list. A test sets its answers with fix_step
// before calling remove, because the walk looks up one hash at a time and follows the spending
// link in each answer to the next. The tests cover an order paid in the fee coin, an order in
// another token after two fills, and the refusals.
class XchangeTest : public ComposeTest {
protected:
    // The reply belongs to the caller, who must release it with json_object_put.
    json_object *remove(const std::string &order, const char *fee = "0.1")
    {
        return zyr_chain_tx_compose_xchange_order_remove(node_at(c_net_id, c_net, c_native, "127.0.0.1", port, nullptr),
                                                         order.c_str(), fee, &from);
    }
    // The ledger's answer for one transaction of the order's chain: an exchange output of value
    // by seller (second output), spent by next when given.
    void fix_step(const zyr_hash_fast_t &hash, uint256_t value, const char *ticker, const zyr_chain_addr_t &seller,
                  const zyr_hash_fast_t *next, bool with_order = true)
    {
        // The hash a step is filed under is not computed from this transaction, so h0, h1 and h2
        // serve purely as lookup keys.
        zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
        zyr_chain_addr_t other = make_addr(0x66);
        // This plain output takes index 0, which puts the exchange output at index 1, the index
        // that spent_outs and the prev_idx check rely on.
        EXPECT_EQ(zyr_chain_datum_tx_add_out_std_item(&tx, &other, coins("1.0"), ticker, 0), 1);
        // Without the order the transaction keeps just its plain output, which is how a fill that
        // used up the order looks to the walk.
        if (with_order) {
            zyr_chain_tx_out_cond_t *c = zyr_chain_datum_tx_item_out_cond_create_srv_xchange(
                0x2, c_net_id, value, c_net_id, "TOK", coins("2.0"), &seller, nullptr, 0);
            EXPECT_EQ(zyr_chain_datum_tx_add_item(&tx, c), 1);
            free(c);
        }
        // The object stays open here so that spent_outs can be appended; the closing brace is
        // added when the reply is fixed.
        std::string extra = std::string(R"({"token_ticker":")") + ticker + "\"";
        if (next)
            extra += R"(,"spent_outs":[{"out_idx":1,"spent_by_tx":")" + hex(*next) + "\"}]";
        fix("ledger info -hash " + hex(hash) + " -net Dunmoor -tx_to_json", tx_reply(tx, extra + "}"));
        zyr_chain_datum_tx_delete(tx);
    }
    zyr_hash_fast_t h0 = hash_of(0xA0), h1 = hash_of(0xA1), h2 = hash_of(0xA2);
};

TEST_F(XchangeTest, OrderNeverFilledPaysTheFeesFromItsValue)
{
    fix("net get fee", fee_reply("0.2", fee_addr));
    fix_step(h0, coins("10.0"), "DUN", from, nullptr);
    json_object *reply = remove(hex(h0));
    tx_items it;
    read_items(reply, it);
    // No fee input and no change: the order is in the fee coin, so its own value covers both fees.
    EXPECT_EQ(it.types(), (std::vector<uint8_t>{0x50, 0x13, 0x13, 0x61}));
    auto *in = it.as<zyr_chain_tx_in_cond_t>(0);
    EXPECT_EQ(hex(in->prev_hash), hex(h0));
    EXPECT_EQ(zyr_test::value_of(in->prev_idx), 1u);
    EXPECT_EQ(zyr_test::value_of(in->receipt_idx), 0u);
    // 10.0 less the network fee 0.2 and the fee 0.1 leaves 9.7 for the seller.
    expect_out(it, 1, from, coins("9.7"), "DUN");
    expect_out(it, 2, fee_addr, coins("0.2"), "DUN");
    expect_fee(it, 3, coins("0.1"));
    json_object_put(reply);
    // With no spending link in the first answer the walk must stop after a single lookup.
    auto cmds = commands(*s_node);
    EXPECT_EQ(std::count_if(cmds.begin(), cmds.end(), [](const std::string &c) { return c.rfind("ledger;", 0) == 0; }),
              1);
}

TEST_F(XchangeTest, OrderFilledTwiceIsRemovedFromItsLastFill)
{
    fix("net get fee", fee_reply("0.2", fee_addr));
    // The order holds TOK while fees are due in DUN, so the wallet has to supply a DUN output.
    fix("wallet outputs", outs_reply({"1.0"}));
    // The order shrinks from 10.0 to 6.0 to 4.0; just the last value is still unspent and can be
    // returned.
    fix_step(h0, coins("10.0"), "TOK", from, &h1);
    fix_step(h1, coins("6.0"), "TOK", from, &h2);
    fix_step(h2, coins("4.0"), "TOK", from, nullptr);
    json_object *reply = remove(hex(h0));
    tx_items it;
    read_items(reply, it);
    // in_cond, fee in, returned coins, network fee, change, fee
    EXPECT_EQ(it.types(), (std::vector<uint8_t>{0x50, 0x00, 0x13, 0x13, 0x13, 0x61}));
    EXPECT_EQ(hex(it.as<zyr_chain_tx_in_cond_t>(0)->prev_hash), hex(h2));
    expect_out(it, 2, from, coins("4.0"), "TOK");
    expect_out(it, 3, fee_addr, coins("0.2"), "DUN");
    // Change from the wallet's 1.0: less 0.2 and 0.1 gives 0.7. The 4.0 TOK above is returned
    // whole.
    expect_out(it, 4, from, coins("0.7"), "DUN");
    expect_fee(it, 5, coins("0.1"));
    json_object_put(reply);
    std::vector<std::string> ledger;
    for (const auto &c : commands(*s_node))
        if (c.rfind("ledger;", 0) == 0)
            ledger.push_back(c);
    // Comparing the whole list checks both the order of the walk and that no hash is asked for
    // twice.
    EXPECT_EQ(ledger, (std::vector<std::string>{"ledger;info;-hash;" + hex(h0) + ";-net;Dunmoor;-tx_to_json",
                                                "ledger;info;-hash;" + hex(h1) + ";-net;Dunmoor;-tx_to_json",
                                                "ledger;info;-hash;" + hex(h2) + ";-net;Dunmoor;-tx_to_json"}));

    // The price record names the last transaction and the order's creating one.
    zyr_chain_tx_out_cond_t *c = zyr_chain_datum_tx_item_out_cond_create_srv_xchange(
        2, c_net_id, coins("4.0"), c_net_id, "TOK", coins("2.0"), &from, nullptr, 0);
    zyr_chain_tx_compose_config_t *cfg = config();
    uint256_t fee = coins("0.1");
    zyr_chain_net_srv_xchange_price_t *price =
        zyr_chain_net_srv_xchange_price_from_order_compose(c, 0, &h0, &h2, "TOK", &fee, false, cfg);
    ASSERT_TRUE(price);
    EXPECT_EQ(hex(price->tx_hash), hex(h2));
    EXPECT_EQ(hex(price->order_hash), hex(h0));
    EXPECT_STREQ(price->token_sell, "TOK");
    EXPECT_TRUE(same(price->datoshi_sell, coins("4.0")));
    EXPECT_TRUE(zyr_chain_addr_compare(&price->creator_addr, &from));
    free(price);
    // A zero last-transaction hash gives no price while the flag is false; with true the price is
    // built and carries the zero hash.
    zyr_hash_fast_t zero = {};
    EXPECT_EQ(zyr_chain_net_srv_xchange_price_from_order_compose(c, 0, &h0, &zero, "TOK", &fee, false, cfg), nullptr);
    price = zyr_chain_net_srv_xchange_price_from_order_compose(c, 0, &h0, &zero, "TOK", &fee, true, cfg);
    ASSERT_TRUE(price);
    EXPECT_EQ(hex(price->tx_hash), hex(zero));
    free(price);
    free(c);
    json_object_put(zyr_chain_tx_compose_config_return_response(cfg));
}

TEST_F(XchangeTest, Refusals)
{
    json_object *reply = remove(hex(h0), "0");
    EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{{4, "Format -fee <256 bit integer>"}}));
    json_object_put(reply);
    reply = remove("not a hash");
    EXPECT_EQ(errors_of(reply), (std::vector<std::pair<int, std::string>>{{5, "Invalid order hash"}}));
    json_object_put(reply);
    // Both bad arguments must be refused before anything is sent to the node, so this count has to
    // be taken ahead of the removals below.
    EXPECT_EQ(s_node->requestCount(), 0u);

    fix("net get fee", fee_reply("0.2", fee_addr));
    // The value is ample for the fees, so the different seller address is the sole reason for
    // refusal.
    fix_step(h0, coins("10.0"), "DUN", make_addr(0x77), nullptr);
    reply = remove(hex(h0));
    EXPECT_EQ(errors_of(reply),
              (std::vector<std::pair<int, std::string>>{{31, "Only owner can invalidate exchange transaction"}}));
    json_object_put(reply);

    // 0.2 + 0.1 = 0.3 would leave the seller nothing, and equality is already refused.
    fix_step(h0, coins("0.3"), "DUN", from, nullptr);  // value equal to the total fee
    reply = remove(hex(h0));
    EXPECT_EQ(errors_of(reply),
              (std::vector<std::pair<int, std::string>>{{28, "Total fee is greater or equal than order liquidity"}}));
    json_object_put(reply);
    // One smallest unit above the fees is the lowest value accepted, and that single unit is what
    // the seller gets back.
    fix_step(h0, plus_one(coins("0.3")), "DUN", from, nullptr);
    reply = remove(hex(h0));
    tx_items it;
    read_items(reply, it);
    expect_out(it, 1, from, plus_one(uint256_0), "DUN");
    json_object_put(reply);

    // A fill that left no exchange output: the order is gone.
    fix_step(h0, coins("10.0"), "DUN", from, &h1);
    fix_step(h1, coins("1.0"), "DUN", from, nullptr, false);
    reply = remove(hex(h0));
    auto errors = errors_of(reply);
    ASSERT_FALSE(errors.empty());
    // Looks at the last error alone, so earlier entries in the list do not matter here.
    EXPECT_EQ(errors.back(), std::make_pair(20, std::string("No transaction output condition found")));
    json_object_put(reply);
}

}  // namespace
