// The exchange service's "orders" and "order remove" commands over a real ledger: listing,
// availability, the seller filter, and the invalidation transaction with its refusals.
#include "chain/node/cli/dex/zyr_dex_cli.h"
#include "chain/node/services/xchange/xchange_test_support.h"

#include "chain/node/dex/zyr_dex.h"
#include "chain/node/dex/zyr_dex_pvt.h"

#include "chain/common/zyr_chain_policy.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"

namespace {

using namespace xchange_test;
using node_test::item_t;

// Fixed point with 18 decimals: 2 * 10^18 is a rate of 2, which the listing prints as "2.0".
const uint256_t c_rate = {0, (uint128_t)2000000000000000000ull};  // 2.0
// Short item names for the expected lists below. FEE is the general conditional output type; the
// subtype in a row's last field marks it as the fee.
constexpr uint8_t OUT_STD = ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD, IN_COND = ZYR_CHAIN_TX_ITEM_TYPE_IN_COND,
                  IN = ZYR_CHAIN_TX_ITEM_TYPE_IN, FEE = ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND,
                  SIG = ZYR_CHAIN_TX_ITEM_TYPE_SIG;

// Helpers that read a command's JSON from m_reply. They depend on order: first_order_field() and
// removal_items() run nothing themselves and read whatever reply the last command left.
class XchangeOrdersTest : public XchangeFixture {
protected:
    // The order hashes listed, in order.
    std::vector<std::string> listed(const std::vector<std::string> &a_extra = {})
    {
        std::vector<std::string> l_words = {"srv_xchange", "orders", "-net", "testnet"};
        l_words.insert(l_words.end(), a_extra.begin(), a_extra.end());
        EXPECT_EQ(run(l_words), 0);
        std::vector<std::string> l_out;
        json_object *l_orders = nullptr;
        json_object *o = json_object_array_get_idx(m_reply, 0);
        // A reply without an "orders" key gives the same empty vector as an empty listing, so a
        // test that expects no orders should also look at reply_text().
        if (!o || !json_object_object_get_ex(o, "orders", &l_orders))
            return l_out;
        for (size_t i = 0; i < json_object_array_length(l_orders); i++)
            l_out.push_back(json_object_get_string(
                json_object_object_get(json_object_array_get_idx(l_orders, i), "order_hash")));
        return l_out;
    }
    std::string first_order_field(const char *a_key)
    {
        json_object *l_orders = json_object_object_get(json_object_array_get_idx(m_reply, 0), "orders");
        // Just the first order is read, and a missing order or field gives an empty string, so a
        // test needs to know which order comes first.
        json_object *o = json_object_array_get_idx(l_orders, 0);
        json_object *v = o ? json_object_object_get(o, a_key) : nullptr;
        return v ? json_object_get_string(v) : "";
    }
    // The items of the transaction the remove placed in the mempool.
    std::vector<item_t> removal_items()
    {
        json_object *l_hash = json_object_object_get(json_object_array_get_idx(m_reply, 0), "tx_hash");
        EXPECT_NE(l_hash, nullptr) << reply_text();
        if (!l_hash)
            return {};
        return node_test::stored_items(m_chain, strdup(json_object_get_string(l_hash)));
    }
};

TEST_F(XchangeOrdersTest, NoOrdersAndTheVersionOneKey)
{
    EXPECT_EQ(listed(), std::vector<std::string>{});
    EXPECT_EQ(reply_text(), "{\"orders\":[],\"total_orders\":0}");
    // The trailing 1 is the command version: the reply is the same except that the count is called
    // "number of orders".
    EXPECT_EQ(run({"srv_xchange", "orders", "-net", "testnet"}, 1), 0);
    EXPECT_EQ(reply_text(), "{\"orders\":[],\"number of orders\":0}");
}

TEST_F(XchangeOrdersTest, OpenOrdersWithTheirCurrentTransaction)
{
    zyr_hash_fast_t open = order("ZORB", 1000, "KELP", c_rate);
    // The amount is what stays in the order, not what is bought: 400 of 1000 remain, so 600 were
    // sold. With 0, as below, nothing remains and the order leaves the listing.
    zyr_hash_fast_t bought = buy(open, "ZORB", 400, "KELP", c_rate);
    zyr_hash_fast_t gone = order("ZORB", 500, "KELP", c_rate);
    buy(gone, "ZORB", 0, "KELP", c_rate);  // bought out: no exchange output left
    // The listing names an order by its newest transaction, here the purchase, while order_root
    // keeps the hash of the one that opened it.
    EXPECT_EQ(listed(), std::vector<std::string>{node_test::hex(bought)});
    EXPECT_EQ(first_order_field("order_root"), node_test::hex(open));
    EXPECT_EQ(first_order_field("pair"), "ZORB/KELP");
    EXPECT_EQ(first_order_field("rate"), "2.0");
    EXPECT_EQ(first_order_field("remain_mivanto"), "400");
    EXPECT_EQ(first_order_field("seller_addr"), seller_text(m_seller));
    EXPECT_EQ(first_order_field("availability"), "cancel_only");  // no pair is whitelisted
    EXPECT_NE(reply_text().find("\"total_orders\":1"), std::string::npos);
}

// The direction matters: selling ZORB for KELP is allowed, selling KELP for ZORB is not. The
// network ids are ignored.
bool s_whitelisted(const char *a_sell, uint64_t, const char *a_buy, uint64_t)
{
    return !strcmp(a_sell, "ZORB") && !strcmp(a_buy, "KELP");
}

TEST_F(XchangeOrdersTest, AvailabilityFollowsTheWhitelistUntilPolicyFive)
{
    order("ZORB", 1000, "KELP", c_rate);
    zyr_chain_net_srv_xchange_set_whitelist(s_whitelisted);
    listed();
    EXPECT_EQ(first_order_field("availability"), "migrate");

    // Policy 5 started before the ledger's newest block: every order can only be cancelled.
    ledger()->priv->blockchain_time = 5000;
    // Removed and added again so that the policy below goes into a fresh entry for this network.
    zyr_chain_policy_net_remove(c_ledger_net);
    ASSERT_EQ(zyr_chain_policy_net_add(c_ledger_net, nullptr), 0);
    // The activation record must outlive its table entry.
    static uint8_t s_policy[sizeof(zyr_chain_policy_t) + sizeof(zyr_chain_policy_activate_t)];
    auto *l_policy = (zyr_chain_policy_t *)s_policy;
    l_policy->version = 1;
    l_policy->flags = ZYR_CHAIN_POLICY_FLAG_ACTIVATE;
    l_policy->data_size = sizeof(zyr_chain_policy_activate_t);
    // Policy 5 starts at 4000. The ledger time of 5000 is past that, so the policy holds; 3999
    // below falls one short and it does not.
    zyr_chain_policy_activate_t l_activate = {5, 4000, 0, 0};
    memcpy(l_policy->data, &l_activate, sizeof(l_activate));
    ASSERT_EQ(zyr_chain_policy_apply(l_policy, c_ledger_net), 0);
    // The whitelist still allows ZORB/KELP, so the change to cancel_only is the policy's doing.
    listed();
    EXPECT_EQ(first_order_field("availability"), "cancel_only");
    ledger()->priv->blockchain_time = 3999;  // before its start
    listed();
    EXPECT_EQ(first_order_field("availability"), "migrate");
    zyr_chain_policy_net_remove(c_ledger_net);
}

TEST_F(XchangeOrdersTest, TheDexServiceAnswersTheWhitelistWhileItRuns)
{
    order("ZORB", 1000, "KELP", c_rate);
    ASSERT_EQ(zyr_chain_net_srv_dex_init(), 0);
    listed();
    EXPECT_EQ(first_order_field("availability"), "cancel_only");  // the DEX trades no pair yet
    zyr_dex_pair_key_t l_key;
    int l_side = 0;
    // The index is keyed by a normalized pair, so the key must come from this call and not be
    // filled from the tickers by hand. l_side receives the order's side, which adding to the index
    // does not need.
    ASSERT_TRUE(zyr_dex::s_dex_pair_normalize("ZORB", c_ledger_net, "KELP", c_ledger_net, &l_key, &l_side));
    ASSERT_EQ(zyr_dex::s_dex_pair_index_add(&l_key), 0);
    listed();
    EXPECT_EQ(first_order_field("availability"), "migrate");
    zyr_chain_net_srv_dex_deinit();  // empties the whitelist and takes its answer back
    listed();
    EXPECT_EQ(first_order_field("availability"), "cancel_only");
}

TEST_F(XchangeOrdersTest, SellerFilter)
{
    zyr_hash_fast_t mine = order("ZORB", 1000, "KELP", c_rate);
    zyr_hash_fast_t theirs = order("ZORB", 700, "KELP", c_rate, &m_other);
    EXPECT_EQ(listed().size(), 2u);
    EXPECT_EQ(listed({"-seller", seller_text(m_other)}), std::vector<std::string>{node_test::hex(theirs)});
    // -addr wins over -seller.
    EXPECT_EQ(listed({"-seller", seller_text(m_other), "-addr", seller_text(m_seller)}),
              std::vector<std::string>{node_test::hex(mine)});

    zyr_chain_addr_t elsewhere = {};
    // Same key hash and signature type as the seller but another network's id: the text parses as
    // an address, so it fails with -20 rather than the -39 of unreadable text.
    zyr_chain_addr_fill(&elsewhere, (zyr_sign_type_t)m_seller.sig_type, &m_seller.hash, 0x9999);
    struct {
        std::string addr;
        int code;
    } bad[] = {{"not-an-address", -39}, {seller_text(elsewhere), -20}};
    for (const auto &b : bad)
        EXPECT_EQ(run({"srv_xchange", "orders", "-net", "testnet", "-addr", b.addr}), b.code) << b.addr;
    EXPECT_EQ(run({"srv_xchange", "orders"}), -1);
    EXPECT_EQ(run({"srv_xchange", "orders", "-net", "nowhere"}), -2);
    EXPECT_EQ(run({"srv_xchange", "order", "update", "-net", "testnet"}), -60);
}

TEST_F(XchangeOrdersTest, RemovingANativeOrderReturnsWhatTheFeeLeaves)
{
    // A fee equal to the order is refused because nothing would be left to return: 50 - 50 = 0.
    // The order of 51 below returns 1.
    zyr_hash_fast_t exact = order("TKN", 50, "KELP", c_rate);
    EXPECT_EQ(run({"srv_xchange", "order", "remove", "-net", "testnet", "-order", node_test::hex(exact), "-w",
                   "xseller", "-fee", "50"}),
              5);
    EXPECT_TRUE(m_log.has("Total fee is greater or equal than order liquidity"));

    zyr_hash_fast_t one_more = order("TKN", 51, "KELP", c_rate);
    ASSERT_EQ(run({"srv_xchange", "order", "remove", "-net", "testnet", "-order", node_test::hex(one_more), "-w",
                   "xseller", "-fee", "50"}),
              0)
        << reply_text();
    // Each row holds type, value, ticker and one identifying number: the first byte of the spent
    // transaction's hash for an input, of the receiver's hash for an output, and the subtype for
    // the fee. The comparison also fixes the order of the items.
    EXPECT_EQ(removal_items(), (std::vector<item_t>{{IN_COND, 0, "", one_more.raw[0]},
                                                    {OUT_STD, 1, "TKN", m_seller.hash.raw[0]},
                                                    {FEE, 50, "", ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE},
                                                    {SIG, 0, "", 0}}));

    // A network fee is part of the total: it is paid to the network's address.
    const zyr_chain_addr_t fee_addr = node_test::addr(0xFE, c_ledger_net);
    ASSERT_TRUE(zyr_chain_net_tx_set_fee(c_ledger_net, u(7), &fee_addr));
    zyr_hash_fast_t with_net_fee = order("TKN", 100, "KELP", c_rate);
    ASSERT_EQ(run({"srv_xchange", "order", "remove", "-net", "testnet", "-order", node_test::hex(with_net_fee), "-w",
                   "xseller", "-fee", "5"}),
              0)
        << reply_text();
    // 100 - 7 - 5 = 88 goes back to the seller. The 7 goes to the address built from 0xFE, and the
    // 5 stays in the fee item.
    EXPECT_EQ(removal_items(), (std::vector<item_t>{{IN_COND, 0, "", with_net_fee.raw[0]},
                                                    {OUT_STD, 88, "TKN", m_seller.hash.raw[0]},
                                                    {OUT_STD, 7, "TKN", 0xFE},
                                                    {FEE, 5, "", ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE},
                                                    {SIG, 0, "", 0}}));
}

TEST_F(XchangeOrdersTest, RemovingAnotherTokenPaysTheFeesInTheNativeOne)
{
    zyr_hash_fast_t o = order("ZORB", 800, "KELP", c_rate);
    const std::vector<std::string> remove = {"srv_xchange", "order", "remove", "-net", "testnet", "-order",
                                             node_test::hex(o), "-w", "xseller", "-fee", "0.05"};
    // The seller has no TKN yet, and the fee is not taken from the ZORB in the order, so the
    // removal is refused.
    EXPECT_EQ(run(remove), 5);
    EXPECT_TRUE(m_log.has("Nothing to pay for network fee (not enough funds)"));
    EXPECT_NE(reply_text().find("Can't create invalidate transaction from: " + node_test::hex(o)), std::string::npos);

    // "0.05" coins and 50000000000000000 mivanto are one value: the fee item and the change.
    zyr_hash_fast_t funds = fund(60000000000000000ull);
    // A removal is placed in the mempool and not added to the ledger, so the second round finds
    // the same order and coin unspent. In both rounds 0.06 - 0.05 = 0.01 coin returns as change,
    // and all 800 ZORB return.
    for (const char *fee : {"0.05", "50000000000000000"}) {
        std::vector<std::string> words = remove;
        words.back() = fee;
        ASSERT_EQ(run(words), 0) << reply_text();
        EXPECT_EQ(removal_items(), (std::vector<item_t>{{IN_COND, 0, "", o.raw[0]},
                                                        {IN, 0, "", funds.raw[0]},
                                                        {OUT_STD, 800, "ZORB", m_seller.hash.raw[0]},
                                                        {OUT_STD, 10000000000000000ull, "TKN", m_seller.hash.raw[0]},
                                                        {FEE, 50000000000000000ull, "", ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE},
                                                        {SIG, 0, "", 0}}))
            << fee;
    }
}

TEST_F(XchangeOrdersTest, RemovalRefusals)
{
    zyr_hash_fast_t theirs = order("TKN", 900, "KELP", c_rate, &m_other);
    // The order belongs to m_other while xseller is m_seller's wallet, so ownership is what fails;
    // 900 would cover the fee of 5.
    EXPECT_EQ(run({"srv_xchange", "order", "remove", "-net", "testnet", "-order", node_test::hex(theirs), "-w",
                   "xseller", "-fee", "5"}),
              5);
    EXPECT_TRUE(m_log.has("Only owner can invalidate exchange transaction"));
    json_object *l_err = json_object_array_get_idx(m_reply, 0);
    ASSERT_NE(l_err, nullptr);
    EXPECT_NE(reply_text().find("\"code\":5"), std::string::npos) << reply_text();

    zyr_hash_fast_t gone = order("TKN", 100, "KELP", c_rate);
    buy(gone, "TKN", 0, "KELP", c_rate);
    // The last six rows drop or spoil one further argument each, and their codes show the order of
    // the checks: network, wallet, order, fee. An unreadable fee on the bought-out order gives 2
    // and not 5, so the fee is parsed before the order's state is examined.
    struct {
        std::vector<std::string> words;
        int code;
    } cases[] = {
        {{"srv_xchange", "order", "remove", "-net", "testnet", "-order", node_test::hex(node_test::hash(0x42)), "-w",
          "xseller", "-fee", "5"},
         3},
        // Bought out: its last transaction holds no exchange output to return.
        {{"srv_xchange", "order", "remove", "-net", "testnet", "-order", node_test::hex(gone), "-w", "xseller", "-fee",
          "5"},
         5},
        {{"srv_xchange", "order", "remove", "-net", "testnet", "-order", node_test::hex(gone), "-w", "xseller", "-fee",
          "nothing"},
         2},
        {{"srv_xchange", "order", "remove", "-net", "testnet", "-order", node_test::hex(gone), "-w", "xseller"}, -27},
        {{"srv_xchange", "order", "remove", "-net", "testnet", "-w", "xseller"}, -26},
        {{"srv_xchange", "order", "remove", "-net", "testnet", "-w", "nobody"}, -25},
        {{"srv_xchange", "order", "remove", "-net", "testnet"}, -24},
        {{"srv_xchange", "order", "remove", "-net", "nowhere"}, -23},
        {{"srv_xchange", "order", "remove"}, -22},
    };
    for (const auto &c : cases)
        EXPECT_EQ(run(c.words), c.code) << c.words.size() << " " << reply_text();
}

TEST(XchangeFee, NoServiceFeeIsAnnounced)
{
    zyr_chain_net_t net = {};
    // The caller owns the returned object and has to release it with json_object_put. For a JSON
    // string json_object_get_string gives the bare text, without quotes.
    json_object *j = zyr_chain_net_srv_xchange_print_fee_json(&net);
    ASSERT_NE(j, nullptr);
    EXPECT_STREQ(json_object_get_string(j), "service has not announced a commission fee");
    json_object_put(j);
    EXPECT_EQ(zyr_chain_net_srv_xchange_print_fee_json(nullptr), nullptr);
    // Preset to 7 to show that a call returning false leaves the caller's value alone; the last
    // two arguments may be null.
    uint256_t fee = {0, 7};
    EXPECT_FALSE(zyr_chain_net_srv_xchange_get_fee(1, &fee, nullptr, nullptr));
    EXPECT_EQ((uint64_t)fee.lo, 7u);
}

} // namespace
