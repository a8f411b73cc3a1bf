// DEX order creation, value update and removal composed over a real ledger, read back item by
// item and passed through the ledger's check; the whitelist filled by decrees, one of them a
// decree transaction built by the node's builder and added to the ledger.
#include "dex_test_support.h"

#include "chain/common/zyr_chain_datum.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/mempool/tx/zyr_chain_mempool_tx.h"
#include "tests/support/zyr_test_packed.h"

#include <algorithm>

namespace {

using namespace dex_test;

class DexOrderTest : public DexFixture {
protected:
    void SetUp() override
    {
        DexFixture::SetUp();
        allow("KELP", "ZORB");
        allow("TKN", "ZORB");
    }

};

TEST_F(DexOrderTest, CreationComposesInputsOrderFeesAndChange)
{
    zyr_hash_fast_t zorb = fund(u(100), "ZORB"), tkn = fund(u(20), "TKN");
    set_net_fee(u(2));
    uint256_t value = u(60), rate = cents(250), fee = u(3);
    tx_ptr t;
    ASSERT_EQ(zyr_chain_net_srv_dex_create(&m_net, "KELP", "ZORB", &value, &rate, 0x80 | 30, &fee, nullptr, &m_addr,
                                           &t.tx),
              0);
    // Sell-token inputs, native inputs, the order, the fee item, the network fee, the change
    // (sell token first); unsigned: no sign item.
    EXPECT_EQ(items_of(t.tx), (std::vector<item_t>{{IN, 0, "", zorb.raw[0]},
                                                   {IN, 0, "", tkn.raw[0]},
                                                   {COND, 60, "", DEX},
                                                   {COND, 3, "", FEE},
                                                   {OUT_STD, 2, "TKN", 0x77},
                                                   {OUT_STD, 40, "ZORB", me()},
                                                   {OUT_STD, 15, "TKN", me()}}));
    order_fields o = order_of(t.tx);
    EXPECT_EQ(o.srv_uid, 10u);
    EXPECT_EQ(o.sell_net, c_ledger_net);
    EXPECT_EQ(o.buy_net, c_ledger_net);
    EXPECT_EQ(o.buy_token, "KELP");
    EXPECT_EQ(compare256(o.rate, rate), 0);
    EXPECT_TRUE(zyr_chain_addr_compare(&o.seller, &m_addr));
    EXPECT_TRUE(blank(o.root));
    EXPECT_EQ(o.min_fill, 0x80 | 30);
    EXPECT_EQ(o.version, 1);
    EXPECT_EQ(o.tx_type, ZYR_DEX_TX_TYPE_NEW_ORDER);
    EXPECT_EQ(o.flags, 0u);
    EXPECT_EQ(zyr_test::value_of(zyr_chain_datum_tx_out_cond_get(t.tx, DEX, nullptr)->ts_expires), 0u);
    // Signed by the owner elsewhere, the ledger takes it.
    ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&t.tx, m_payer), 1);
    EXPECT_EQ(check_tx(t.tx), 0);

    // Native sell token: one collection for value and both fees.
    zyr_hash_fast_t native = fund(u(100), "TKN");
    tx_ptr n;
    ASSERT_EQ(zyr_chain_net_srv_dex_create(&m_net, "ZORB", "TKN", &value, &rate, 0, &fee, nullptr, &m_addr, &n.tx), 0);
    EXPECT_EQ(items_of(n.tx), (std::vector<item_t>{{IN, 0, "", tkn.raw[0]},
                                                   {IN, 0, "", native.raw[0]},
                                                   {COND, 60, "", DEX},
                                                   {COND, 3, "", FEE},
                                                   {OUT_STD, 2, "TKN", 0x77},
                                                   {OUT_STD, 55, "TKN", me()}}));
}

TEST_F(DexOrderTest, CreationRefusals)
{
    fund(u(100), "ZORB");
    uint256_t one = u(1), zero = uint256_0;
    struct {
        const char *what;
        zyr_chain_net_t *net;
        const char *buy, *sell;
        const uint256_t *value, *rate, *fee;
        const zyr_chain_addr_t *owner;
        int code;
    } cases[] = {
        {"no network", nullptr, "KELP", "ZORB", &one, &one, &one, &m_addr, 1},
        {"empty sell ticker", &m_net, "KELP", "", &one, &one, &one, &m_addr, 1},
        {"sell token not declared", &m_net, "KELP", "NOPE", &one, &one, &one, &m_addr, 2},
        {"buy token not declared", &m_net, "NOPE", "ZORB", &one, &one, &one, &m_addr, 3},
        {"pair not on the whitelist", &m_net, "MZORB", "ZORB", &one, &one, &one, &m_addr, 4},
        {"everything zero", &m_net, "KELP", "ZORB", &zero, &zero, &zero, &m_addr, 5},
        {"zero fee", &m_net, "KELP", "ZORB", &zero, &one, &zero, &m_addr, 6},
        {"zero value", &m_net, "KELP", "ZORB", &zero, &one, &one, &m_addr, 7},
        {"no owner", &m_net, "KELP", "ZORB", &one, &one, &one, nullptr, 1},
        {"no native coins for the fee", &m_net, "KELP", "ZORB", &one, &one, &one, &m_addr, 11},
    };
    for (auto &c : cases) {
        zyr_chain_datum_tx_t *sentinel = (zyr_chain_datum_tx_t *)&c, *tx = sentinel;
        int r = zyr_chain_net_srv_dex_create(c.net, c.buy, c.sell, c.value, c.rate, 0, c.fee, nullptr, c.owner, &tx);
        EXPECT_EQ(r, c.code) << c.what;
        // A failed precondition leaves the out argument as it was.
        EXPECT_EQ(tx, !c.net || !*c.sell ? sentinel : nullptr) << c.what;
    }
    EXPECT_STREQ(zyr_dex_create_error_str(4), "pair not allowed");
    EXPECT_STREQ(zyr_dex_create_error_str(12), "unknown error");
    EXPECT_TRUE(m_log.has("Insufficient TKN: need 0.000000000000000001, no UTXOs found"));
    EXPECT_TRUE(m_log.has("zyr_chain_net_srv_dex_create(); Error 11 at line "));

    // The fill policy the debug line names.
    zyr_dex::s_debug_more = true;
    fund(u(10), "TKN");
    uint256_t rate = cents(100);
    for (auto &p : std::vector<std::pair<uint8_t, const char *>>{{0x80 | 100, "pct = 100, AON (all-or-none) policy"},
                                                                  {0x80 | 30, "pct = 30, MIN_FROM_ORIGIN policy"},
                                                                  {30, "pct = 30, MIN_FROM_CURRENT policy"},
                                                                  {0, "pct = 0, PARTIAL_OK policy"}}) {
        tx_ptr t;
        EXPECT_EQ(zyr_chain_net_srv_dex_create(&m_net, "KELP", "ZORB", &one, &rate, p.first, &one, nullptr, &m_addr, &t.tx),
                  0);
        EXPECT_TRUE(m_log.has(std::string("zyr_chain_net_srv_dex_create(); Args; sell = ZORB; buy = KELP; value_sell = "
                                          "0.000000000000000001; rate = 1.0; min_fill: ") +
                              p.second + "; fee = 0.000000000000000001 TKN"))
            << m_log.dump();
    }
    zyr_dex::s_debug_more = false;
}

TEST_F(DexOrderTest, WalletModeBalancesAndSignature)
{
    TempWallet keeper("dex-keeper", "dex order keeper");
    ASSERT_TRUE(keeper.get());
    zyr_chain_addr_t *mine = zyr_chain_wallet_get_addr(keeper.get(), c_ledger_net);
    ASSERT_TRUE(mine);
    const zyr_chain_addr_t mine_addr = *mine;
    free(mine);
    uint256_t rate = cents(100), fee = u(5);

    // Native sell: value + fee past 256 bits.
    uint256_t huge = {ZYR_UINT128_MAX, ZYR_UINT128_MAX - 4};
    tx_ptr t;
    EXPECT_EQ(zyr_chain_net_srv_dex_create(&m_net, "ZORB", "TKN", &huge, &rate, 0, &fee, keeper.get(), nullptr, &t.tx), 8);
    // Exactly value + fee passes the balance check; a network fee then leaves too little.
    zyr_hash_fast_t held = fund(u(100), "TKN", &mine_addr);
    uint256_t value = u(95);
    set_net_fee(u(1));
    EXPECT_EQ(zyr_chain_net_srv_dex_create(&m_net, "ZORB", "TKN", &value, &rate, 0, &fee, keeper.get(), nullptr, &t.tx), 11);
    EXPECT_TRUE(m_log.has("Insufficient TKN: need 0.000000000000000101, have 0.0000000000000001"));
    clear_fee();
    value = u(96);
    EXPECT_EQ(zyr_chain_net_srv_dex_create(&m_net, "ZORB", "TKN", &value, &rate, 0, &fee, keeper.get(), nullptr, &t.tx), 10);
    value = u(95);
    // The given owner address is ignored in wallet mode.
    ASSERT_EQ(zyr_chain_net_srv_dex_create(&m_net, "ZORB", "TKN", &value, &rate, 0, &fee, keeper.get(), &m_addr, &t.tx), 0);
    EXPECT_EQ(items_of(t.tx), (std::vector<item_t>{{IN, 0, "", held.raw[0]}, {COND, 95, "", DEX}, {COND, 5, "", FEE},
                                                   {SIG, 0, "", 0}}));
    order_fields o = order_of(t.tx);
    EXPECT_TRUE(zyr_chain_addr_compare(&o.seller, &mine_addr));
    EXPECT_EQ(add_tx(t.tx), 0);
    // Non-native sell: too little native for the fee is 9, before the sell balance (none) counts.
    value = u(10);
    tx_ptr k;
    EXPECT_EQ(zyr_chain_net_srv_dex_create(&m_net, "KELP", "ZORB", &value, &rate, 0, &fee, keeper.get(), nullptr, &k.tx), 9);
    fund(u(5), "TKN", &mine_addr);
    EXPECT_EQ(zyr_chain_net_srv_dex_create(&m_net, "KELP", "ZORB", &value, &rate, 0, &fee, keeper.get(), nullptr, &k.tx), 10);
    EXPECT_EQ(k.tx, nullptr);

    // Withdrawn by the wallet: the fees come out of the order, the wallet's key signs.
    zyr_hash_fast_t order = t.hash();
    tx_ptr r;
    ASSERT_EQ(zyr_chain_net_srv_dex_remove(&m_net, &order, &fee, keeper.get(), nullptr, &r.tx), 0);
    EXPECT_EQ(items_of(r.tx), (std::vector<item_t>{{IN_COND, 0, "", order.raw[0]}, {COND, 5, "", FEE},
                                                   {OUT_STD, 90, "TKN", mine_addr.hash.raw[0]}, {SIG, 0, "", 0}}));
    EXPECT_EQ(add_tx(r.tx), 0) << m_log.dump();
}

TEST_F(DexOrderTest, DecreeTransactionWhitelistsAPairForCreation)
{
    zyr_enc_key_t *service = gdb_test::sign_key("dex-decree-service");
    ASSERT_NE(service, nullptr);
    zyr_hash_fast_t service_hash = pkey_hash(service);
    ASSERT_EQ(zyr_ledger_event_pkey_add(ledger(), &service_hash), 0);
    fund(u(50), "TKN");
    fund(u(40), "MZORB");
    EXPECT_FALSE(zyr_chain_net_srv_dex_pair_is_whitelisted("MZORB", c_ledger_net, "KELP", c_ledger_net));

    bytes params = pair_records(ZYR_DEX_DECREE_METHOD_PAIR_ADD, "MZORB", c_ledger_net, "KELP", c_ledger_net);
    char *l_hash = zyr_chain_mempool_tx_create_service_decree(m_chain, m_payer, service, ZYR_DEX_SRV_UID, params.data(),
                                                              params.size(), u(4), "hex");
    zyr_enc_key_delete(service);
    ASSERT_NE(l_hash, nullptr) << m_log.dump();
    zyr_chain_datum_t *d = zyr_chain_mempool_datum_get(m_chain, l_hash);
    free(l_hash);
    ASSERT_NE(d, nullptr);
    tx_ptr decree_tx{(zyr_chain_datum_tx_t *)malloc(d->header.data_size)};
    memcpy(decree_tx.tx, d->data, d->header.data_size);
    free(d);
    // Checked, then applied: only the applying run changes the whitelist.
    EXPECT_EQ(check_tx(decree_tx.tx), 0);
    EXPECT_FALSE(zyr_chain_net_srv_dex_pair_is_whitelisted("MZORB", c_ledger_net, "KELP", c_ledger_net));
    ASSERT_EQ(add_tx(decree_tx.tx), 0) << m_log.dump();
    EXPECT_TRUE(zyr_chain_net_srv_dex_pair_is_whitelisted("KELP", c_ledger_net, "MZORB", c_ledger_net));

    uint256_t value = u(25), rate = cents(120), fee = u(3);
    tx_ptr t;
    ASSERT_EQ(zyr_chain_net_srv_dex_create(&m_net, "KELP", "MZORB", &value, &rate, 0, &fee, nullptr, &m_addr, &t.tx), 0);
    ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&t.tx, m_payer), 1);
    EXPECT_EQ(check_tx(t.tx), 0) << m_log.dump();
}

TEST_F(DexOrderTest, UpdateKeepsTheRootAndSettlesTheDifference)
{
    fund(u(100), "ZORB");
    fund(u(20), "TKN");
    zyr_hash_fast_t root = open_order("ZORB", "KELP", u(60));
    fund(u(30), "TKN");
    uint256_t unchanged = u(60), fee = u(3);
    tx_ptr t;
    ASSERT_EQ(zyr_chain_net_srv_dex_update(&m_net, &root, true, &unchanged, &fee, nullptr, &m_addr, &t.tx), 0);
    // Same value: the order is spent and made again; only the fee is paid, from native inputs.
    std::vector<item_t> items = items_of(t.tx);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0], (item_t{IN_COND, 0, "", root.raw[0]}));
    EXPECT_EQ(items[1], (item_t{COND, 60, "", DEX}));
    EXPECT_EQ(items[2].type, IN);
    EXPECT_EQ(items[3], (item_t{COND, 3, "", FEE}));
    EXPECT_EQ(items[4].type, OUT_STD);
    EXPECT_EQ(items[4].ticker, "TKN");
    order_fields o = order_of(t.tx);
    EXPECT_TRUE(same(o.root, root));
    EXPECT_EQ(o.tx_type, ZYR_DEX_TX_TYPE_UPDATE);
    EXPECT_EQ(o.buy_token, "KELP");
    EXPECT_EQ(compare256(o.rate, cents(250)), 0);
    sign_tx(t);
    ASSERT_EQ(add_tx(t.tx), 0) << m_log.dump();
    zyr_hash_fast_t tail = t.hash();

    // Growing the value takes sell tokens; the root names the same order as its new tail.
    uint256_t more = u(70);
    tx_ptr g;
    ASSERT_EQ(zyr_chain_net_srv_dex_update(&m_net, &root, true, &more, &fee, nullptr, &m_addr, &g.tx), 0);
    items = items_of(g.tx);
    EXPECT_EQ(items[0], (item_t{IN_COND, 0, "", tail.raw[0]}));
    EXPECT_EQ(items[1], (item_t{COND, 70, "", DEX}));
    EXPECT_TRUE(same(order_of(g.tx).root, root));
    // The extra sell tokens come with their change; the fee with native change.
    EXPECT_EQ(std::count(items.begin(), items.end(), item_t{OUT_STD, 30, "ZORB", me()}), 1);
    EXPECT_EQ(items.back().ticker, "TKN");

    // Only the owner, to the last byte of the address.
    zyr_chain_addr_t other = m_addr;
    other.checksum.raw[31] ^= 1;
    tx_ptr x;
    EXPECT_EQ(zyr_chain_net_srv_dex_update(&m_net, &tail, true, &more, &fee, nullptr, &other, &x.tx), 3);
    uint256_t zero = uint256_0;
    EXPECT_EQ(zyr_chain_net_srv_dex_update(&m_net, &tail, true, &zero, &fee, nullptr, &m_addr, &x.tx), 1);
    EXPECT_TRUE(m_log.has("Assertion #1 triggered: \"IS_ZERO_256(l_new_value)\""));
    EXPECT_EQ(zyr_chain_net_srv_dex_update(&m_net, &tail, false, &more, &fee, nullptr, &m_addr, &x.tx), 1);
    EXPECT_TRUE(m_log.has("Assertion #4 triggered: \"!a_has_new_value\""));

    // Withdrawn: every hash of the order is closed.
    tx_ptr r;
    ASSERT_EQ(zyr_chain_net_srv_dex_remove(&m_net, &root, &fee, nullptr, &m_addr, &r.tx), 0);
    sign_tx(r);
    ASSERT_EQ(add_tx(r.tx), 0) << m_log.dump();
    EXPECT_EQ(zyr_chain_net_srv_dex_update(&m_net, &root, true, &more, &fee, nullptr, &m_addr, &x.tx), 2);
    EXPECT_EQ(zyr_chain_net_srv_dex_update(&m_net, &tail, true, &more, &fee, nullptr, &m_addr, &x.tx), 2);
    zyr_hash_fast_t unknown = node_test::hash(0x5A);
    EXPECT_EQ(zyr_chain_net_srv_dex_update(&m_net, &unknown, true, &more, &fee, nullptr, &m_addr, &x.tx), 2);
    EXPECT_EQ(x.tx, nullptr);
}

TEST_F(DexOrderTest, NativeDecreaseRefundsInItsOwnOutput)
{
    fund(u(83), "TKN"); // the order and its fee, no change
    zyr_hash_fast_t root = open_order("TKN", "ZORB", u(80));
    zyr_hash_fast_t other = fund(u(10), "TKN");
    uint256_t less = u(50), fee = u(3);
    tx_ptr t;
    ASSERT_EQ(zyr_chain_net_srv_dex_update(&m_net, &root, true, &less, &fee, nullptr, &m_addr, &t.tx), 0);
    EXPECT_EQ(items_of(t.tx), (std::vector<item_t>{{IN_COND, 0, "", root.raw[0]},
                                                   {COND, 50, "", DEX},
                                                   {OUT_STD, 30, "TKN", me()},
                                                   {IN, 0, "", other.raw[0]},
                                                   {COND, 3, "", FEE},
                                                   {OUT_STD, 7, "TKN", me()}}));
    sign_tx(t);
    EXPECT_EQ(check_tx(t.tx), 0) << m_log.dump();
}

TEST_F(DexOrderTest, RemovalPaysFeesFromTheOrderOrFromOtherCoins)
{
    fund(cents(1000), "TKN");
    fund(u(3), "TKN");
    zyr_hash_fast_t big = open_order("TKN", "ZORB", cents(1000));
    set_net_fee(cents(5));
    uint256_t fee = cents(10);
    // Fees out of the order's own value: no other input.
    tx_ptr t;
    ASSERT_EQ(zyr_chain_net_srv_dex_remove(&m_net, &big, &fee, nullptr, &m_addr, &t.tx), 0);
    EXPECT_EQ(items_of(t.tx), (std::vector<item_t>{{IN_COND, 0, "", big.raw[0]},
                                                   {COND, (uint64_t)cents(10).lo, "", FEE},
                                                   {OUT_STD, (uint64_t)cents(5).lo, "TKN", 0x77},
                                                   {OUT_STD, (uint64_t)cents(985).lo, "TKN", me()}}));
    sign_tx(t);
    EXPECT_EQ(check_tx(t.tx), 0) << m_log.dump();

    // A locked value equal to the fees is refunded whole; the fees come from other coins.
    clear_fee();
    fund(cents(15), "TKN");
    fund(u(3), "TKN");
    zyr_hash_fast_t small = open_order("TKN", "ZORB", cents(15));
    zyr_hash_fast_t spare = fund(cents(20), "TKN");
    set_net_fee(cents(5));
    tx_ptr w;
    ASSERT_EQ(zyr_chain_net_srv_dex_remove(&m_net, &small, &fee, nullptr, &m_addr, &w.tx), 0);
    std::vector<item_t> items = items_of(w.tx);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0], (item_t{IN_COND, 0, "", small.raw[0]}));
    EXPECT_EQ(items[1], (item_t{IN, 0, "", spare.raw[0]}));
    EXPECT_EQ(items[2], (item_t{COND, (uint64_t)cents(10).lo, "", FEE}));
    EXPECT_EQ(items[3], (item_t{OUT_STD, (uint64_t)cents(5).lo, "TKN", 0x77}));
    EXPECT_EQ(items[4], (item_t{OUT_STD, (uint64_t)cents(15).lo, "TKN", me()}));
    EXPECT_EQ(items[5], (item_t{OUT_STD, (uint64_t)cents(5).lo, "TKN", me()}));
    sign_tx(w);
    ASSERT_EQ(add_tx(w.tx), 0) << m_log.dump();
    // Closed now: the order output is gone, whichever hash names it.
    tx_ptr again;
    EXPECT_EQ(zyr_chain_net_srv_dex_remove(&m_net, &small, &fee, nullptr, &m_addr, &again.tx), 4);

    // A non-native order: the refund in its token, the fees from native inputs.
    clear_fee();
    fund(u(50), "ZORB");
    fund(u(10), "TKN");
    zyr_hash_fast_t zorb = open_order("ZORB", "KELP", u(50));
    tx_ptr z;
    uint256_t small_fee = u(2);
    ASSERT_EQ(zyr_chain_net_srv_dex_remove(&m_net, &zorb, &small_fee, nullptr, &m_addr, &z.tx), 0);
    items = items_of(z.tx);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[1].type, IN);
    EXPECT_EQ(items[2], (item_t{COND, 2, "", FEE}));
    EXPECT_EQ(items[3], (item_t{OUT_STD, 50, "ZORB", me()}));
    EXPECT_EQ(items[4].ticker, "TKN");

    // Refusals: a zero fee before anything else, an unknown order, another owner. (A refusal
    // clears its out-parameter, so it gets one of its own: the built transaction above stays
    // owned by z.)
    zyr_hash_fast_t unknown = node_test::hash(0x5B);
    uint256_t zero = uint256_0;
    tx_ptr refused;
    EXPECT_EQ(zyr_chain_net_srv_dex_remove(&m_net, &unknown, &zero, nullptr, &m_addr, &refused.tx), 2);
    EXPECT_EQ(zyr_chain_net_srv_dex_remove(&m_net, &unknown, &small_fee, nullptr, &m_addr, &refused.tx), 3);
    EXPECT_EQ(zyr_chain_net_srv_dex_remove(&m_net, &zorb, &small_fee, nullptr, &m_other_addr, &refused.tx), 5);
    EXPECT_EQ(zyr_chain_net_srv_dex_remove(&m_net, &zorb, &small_fee, nullptr, nullptr, &refused.tx), 1);
    EXPECT_EQ(refused.tx, nullptr);
}

} // namespace
