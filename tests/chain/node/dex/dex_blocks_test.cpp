// The building blocks of DEX transactions over a real ledger: input collection (with the
// mempool's spends and the token's blocklist), fees, sellers' payouts, change and the dust
// threshold, and their numbered precondition lines.
#include "dex_test_support.h"

#include "chain/common/zyr_chain_datum.h"
#include "chain/node/ledger/zyr_ledger_token.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"

namespace {

using namespace dex_test;
using namespace zyr_dex;

class DexBlocksTest : public DexFixture {};

TEST_F(DexBlocksTest, PreconditionLinesInListOrder)
{
    tx_ptr t;
    EXPECT_EQ(s_dex_collect_utxo_for_ticker(nullptr, nullptr, nullptr, uint256_0, &t.tx, nullptr), -1);
    std::string l_lines = m_log.dump();
    const char *expected[] = {"#1 triggered: \"!a_net\"", "#2 triggered: \"!a_ticker\"",
                              "#3 triggered: \"!a_addr || zyr_chain_addr_is_blank(a_addr)\"",
                              "#4 triggered: \"!a_tx || !*a_tx\"", "#5 triggered: \"IS_ZERO_256(a_amount)\""};
    size_t l_at = 0;
    for (const char *e : expected) {
        size_t l_next = l_lines.find(std::string(" [WRN] [zyr_chain_net_srv_dex] s_dex_collect_utxo_for_ticker():"), l_at);
        ASSERT_NE(l_next, std::string::npos) << e << "\n" << l_lines;
        l_at = l_lines.find(std::string("; Assertion ") + e, l_next);
        ASSERT_NE(l_at, std::string::npos) << e << "\n" << l_lines;
    }
    m_log.clear();
    EXPECT_EQ(s_dex_add_cashback(nullptr, u(2), u(1), &m_addr, "TKN"), -1);
    EXPECT_TRUE(m_log.has("s_dex_add_cashback():"));
    EXPECT_TRUE(m_log.has("Assertion #1 triggered: \"!a_tx || !*a_tx\""));
    EXPECT_FALSE(m_log.has("Assertion #2"));
    EXPECT_EQ(compare256(s_dex_calc_dust_threshold("TKN", nullptr, "TKN", 0, u(1), false, uint256_0, 1000), uint256_0), 0);
    EXPECT_TRUE(m_log.has("Assertion #2 triggered: \"!a_buy_ticker\""));
    EXPECT_TRUE(m_log.has("Assertion #4 triggered: \"IS_ZERO_256(a_fixed_native)\""));
}

TEST_F(DexBlocksTest, CollectionFromTheLedgerSkipsMempoolSpendsAndBlockedOutputs)
{
    zyr_hash_fast_t in_mempool = fund(u(10), "ZORB"), blocked = fund(u(10), "ZORB"), free_one = fund(u(10), "ZORB");
    // A transaction waiting in the mempool spends the first.
    tx_builder spender;
    spender.in(in_mempool, 0).out_std(m_other_addr, 10, "ZORB");
    sign(spender);
    zyr_chain_datum_t *d = zyr_chain_datum_create(ZYR_CHAIN_DATUM_TX, spender.tx, zyr_chain_datum_tx_get_size(spender.tx));
    ASSERT_NE(d, nullptr);
    char *l_hash = zyr_chain_mempool_datum_add(d, m_chain, "hex");
    free(d);
    ASSERT_NE(l_hash, nullptr) << m_log.dump();
    free(l_hash);
    ASSERT_TRUE(zyr_chain_mempool_out_is_used(c_ledger_net, &in_mempool, 0));
    ASSERT_EQ(zyr_ledger_utxo_block_add(token("ZORB"), &blocked, 0, 0, nullptr, nullptr), 0);

    tx_ptr t{zyr_chain_datum_tx_create()};
    uint256_t got = uint256_0;
    ASSERT_EQ(s_dex_collect_utxo_for_ticker(&m_net, "ZORB", &m_addr, u(10), &t.tx, &got), 0);
    EXPECT_EQ(compare256(got, u(10)), 0);
    EXPECT_EQ(items_of(t.tx), (std::vector<item_t>{{IN, 0, "", free_one.raw[0]}}));

    // More than the usable outputs hold, and a ticker the address has nothing in.
    tx_ptr t2{zyr_chain_datum_tx_create()};
    EXPECT_EQ(s_dex_collect_utxo_for_ticker(&m_net, "ZORB", &m_addr, u(15), &t2.tx, &got), -3);
    EXPECT_TRUE(m_log.has("Insufficient ZORB: need 0.000000000000000015, have 0.00000000000000001"));
    EXPECT_EQ(s_dex_collect_utxo_for_ticker(&m_net, "KELP", &m_addr, u(1), &t2.tx, &got), -3);
    EXPECT_TRUE(m_log.has("Insufficient KELP: need 0.000000000000000001, no UTXOs found"));
    EXPECT_TRUE(items_of(t2.tx).empty());
}

TEST_F(DexBlocksTest, FeesChangeAndPayouts)
{
    const zyr_chain_addr_t fee_addr = node_test::addr(0x77, c_ledger_net);
    tx_ptr t{zyr_chain_datum_tx_create()};
    // Nothing to pay, nothing appended, even without a ticker.
    EXPECT_EQ(s_dex_add_fees_to_tx(&t.tx, uint256_0, uint256_0, nullptr, nullptr), 0);
    EXPECT_EQ(s_dex_add_cashback(&t.tx, u(5), u(5), &m_addr, "TKN"), 0);
    EXPECT_EQ(s_dex_add_cashback(&t.tx, u(4), u(5), &m_addr, "TKN"), 0);
    EXPECT_TRUE(items_of(t.tx).empty());
    {
        // The fee item stays when the network fee output cannot be made.
        tx_ptr f{zyr_chain_datum_tx_create()};
        EXPECT_EQ(s_dex_add_fees_to_tx(&f.tx, u(3), u(2), &fee_addr, nullptr), -3);
        EXPECT_TRUE(m_log.has("Assertion #2 triggered: \"!a_native_ticker\""));
        EXPECT_EQ(items_of(f.tx), (std::vector<item_t>{{COND, 3, "", FEE}}));
    }
    ASSERT_EQ(s_dex_add_fees_to_tx(&t.tx, u(3), u(2), &fee_addr, "TKN"), 0);
    ASSERT_EQ(s_dex_add_cashback(&t.tx, u(9), u(5), &m_addr, "TKN"), 0);
    // The fee item first, the network fee output right after it.
    EXPECT_EQ(items_of(t.tx), (std::vector<item_t>{{COND, 3, "", FEE}, {OUT_STD, 2, "TKN", 0x77}, {OUT_STD, 4, "TKN", me()}}));

    // Two orders of one seller and an extra value to a seller: one output each, first-met order.
    zyr_dex_match_t m[3] = {};
    m[0].seller_addr = m_other_addr;
    m[0].exec_sell = cents(100);
    m[0].rate = cents(250);
    m[1].seller_addr = m_addr;
    m[1].exec_sell = cents(10);
    m[1].rate = cents(50);
    m[2].seller_addr = m_other_addr;
    m[2].exec_sell = cents(40);
    m[2].rate = cents(150);
    m[0].next = &m[1];
    m[1].next = &m[2];
    tx_ptr p{zyr_chain_datum_tx_create()};
    ASSERT_EQ(s_dex_add_seller_payouts(&p.tx, m, &m_addr, cents(1), "KELP", true), 0);
    // 1 x 2.5 + 0.4 x 1.5 = 3.1 to the other seller; 0.1 x 0.5 + 0.01 to the payer.
    const uint8_t other = m_other_addr.hash.raw[0];
    EXPECT_EQ(items_of(p.tx), (std::vector<item_t>{{OUT_STD, (uint64_t)cents(310).lo, "KELP", other},
                                                   {OUT_STD, (uint64_t)cents(6).lo, "KELP", me()}}));
    tx_ptr q{zyr_chain_datum_tx_create()};
    ASSERT_EQ(s_dex_add_seller_payouts(&q.tx, &m[2], &fee_addr, u(7), "ZORB", false), 0);
    EXPECT_EQ(items_of(q.tx), (std::vector<item_t>{{OUT_STD, (uint64_t)cents(40).lo, "ZORB", other},
                                                   {OUT_STD, 7, "ZORB", 0x77}}));
    EXPECT_EQ(s_dex_add_seller_payouts(&q.tx, nullptr, nullptr, uint256_0, "ZORB", false), -1);
}

TEST_F(DexBlocksTest, DustThreshold)
{
    const uint256_t coin = cents(100), two = cents(200);
    struct {
        const char *sell, *buy;
        uint8_t fee;
        uint256_t rate;
        bool mult;
        uint256_t expected;
    } cases[] = {
        {"KELP", "ZORB", 0x85, two, true, uint256_0},                    // neither side native
        {"TKN", "ZORB", 0x00, two, true, coin},                          // native sell: the fixed amount
        {"TKN", "ZORB", 0x05, two, true, coin},                          // a fixed fee byte raises nothing
        {"TKN", "ZORB", 0x85, two, true, {0, 1005025125628140703ULL}},   // 1000/995 coins, truncated
        {"ZORB", "TKN", 0x00, two, true, two},                           // in the sell token: x rate
        {"ZORB", "TKN", 0x00, two, false, cents(50)},                    // or / rate
        {"ZORB", "TKN", 0x00, uint256_0, true, uint256_0},               // no rate, no limit
    };
    for (auto &c : cases) {
        uint256_t got = s_dex_calc_dust_threshold(c.sell, c.buy, "TKN", c.fee, c.rate, c.mult, coin, 1000);
        EXPECT_EQ(compare256(got, c.expected), 0) << c.sell << "/" << c.buy << " 0x" << std::hex << (int)c.fee << " "
                                                  << (uint64_t)got.lo;
    }
}

} // namespace
