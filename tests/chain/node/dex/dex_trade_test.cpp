// Trade composition over a real ledger: resting orders stored in it, the match table from the
// real builders, the trade read back item by item.
#include "dex_srv_test_support.h"

#include "chain/node/dex/zyr_dex_trade.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

using namespace dex_test;
using namespace zyr_dex;

namespace {

constexpr uint64_t U = 1000000000000ULL;
uint256_t uu(uint64_t a_units) { return u(a_units * U); }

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

class DexTrade : public DexSrvFixture {
protected:
    void SetUp() override
    {
        DexSrvFixture::SetUp();
        m_taker = node_test::addr(0x42, c_ledger_net);
        at(1000);
    }
public:
    zyr_dex_match_table_entry_t *table(std::vector<zyr_hash_fast_t> a_hashes, uint64_t a_budget = 0)
    {
        int l_code = -1;
        uint256_t l_left{};
        zyr_dex_match_table_entry_t *t = s_dex_matches_build_by_hashes(&m_net, a_hashes.data(), a_hashes.size(),
                                                                      uu(a_budget), true, &m_taker, &l_code, &l_left);
        EXPECT_EQ(l_code, 0) << m_log.dump();
        return t;
    }
    zyr_chain_datum_tx_t *compose(const zyr_dex_match_table_entry_t *a_table, const zyr_chain_addr_t *a_buyer)
    {
        return s_dex_compose_from_match_table(&m_net, nullptr, a_buyer, {0, 3}, {}, false, false, {}, 0, a_table);
    }
    zyr_chain_addr_t m_taker;
};

struct table_ptr {
    zyr_dex_match_table_entry_t *t;
    ~table_ptr() { s_dex_match_table_free(t); }
};

TEST_F(DexTrade, BuyerWhoSellsIsRefused)
{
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
    memcpy(&l_seller, (const uint8_t *)l_payout + offsetof(zyr_chain_tx_out_std_t, addr), sizeof l_seller);
    EXPECT_TRUE(zyr_chain_addr_compare(&l_seller, &m_addr));
}

TEST_F(DexTrade, PayoutPastTwoTo256IsNoTrade)
{
    // A rate near 2^256 coins: the seller's payout cannot be represented, so no trade exists.
    uint256_t l_huge = {~(uint128_t)0 >> 1, ~(uint128_t)0};
    table_ptr t{table({stored("KELP", "ZORB", 10 * U, 10, 0, 0, l_huge)})};
    fund(uu(100), "ZORB", &m_taker);
    fund(uu(1), "TKN", &m_taker);
    ASSERT_NE(t.t, nullptr);
    EXPECT_EQ(compose(t.t, &m_taker), nullptr);
    EXPECT_NE(m_log.dump().find("datum was not composed"), std::string::npos) << m_log.dump();
}

} // namespace
