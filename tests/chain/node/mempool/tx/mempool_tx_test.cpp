// The node-side builders: conditional payments, refills and events, with their stored bytes.
#include <gtest/gtest.h>

#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/mempool/tx/zyr_chain_mempool_tx.h"
#include "chain/node/node_test_support.h"

namespace {

using namespace node_test;

constexpr uint8_t IN = ZYR_CHAIN_TX_ITEM_TYPE_IN, IN_COND = ZYR_CHAIN_TX_ITEM_TYPE_IN_COND,
                  OUT_STD = ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD, COND = ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND,
                  SIG = ZYR_CHAIN_TX_ITEM_TYPE_SIG, TSD = ZYR_CHAIN_TX_ITEM_TYPE_TSD, EVENT = ZYR_CHAIN_TX_ITEM_TYPE_EVENT;
constexpr uint8_t FEE_SUB = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE, PAY_SUB = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY;


zyr_chain_datum_tx_t *g_cond_tx = nullptr;
bool g_cond_used = false;
int g_check_code = 0;
zyr_hash_fast_t s_final(zyr_ledger_t *, int, const zyr_hash_fast_t *, bool) { return hash(0xC0); }
const char *s_ticker(void *, const zyr_hash_fast_t *) { return "FERN"; }
zyr_chain_datum_tx_t *s_find(void *, const zyr_hash_fast_t *) { return g_cond_tx; }
bool s_used(zyr_ledger_t *, const zyr_hash_fast_t *, int, zyr_hash_fast_t *) { return g_cond_used; }
int s_check(zyr_ledger_t *, zyr_chain_datum_tx_t *, size_t, const zyr_hash_fast_t *) { return g_check_code; }

class BuildersTest : public NodeFixture {
protected:
    void SetUp() override
    {
        NodeFixture::SetUp();
        view().outs_unspent_by_addr = ledger_outs_unspent;
        view().tx_get_token_ticker_by_hash = s_ticker;
        view().tx_find_by_hash = s_find;
        m_node.final_chain_tx_hash = s_final;
        m_node.tx_out_is_used = s_used;
        m_node.tx_add_check = s_check;
        m_key = gdb_test::sign_key("builder-key");
        m_service = gdb_test::sign_key("service-key");
        EXPECT_EQ(zyr_chain_addr_fill_from_key(&m_from, m_key, c_net_id), 0);
        ledger_outs().clear();
        g_cond_used = false;
        g_check_code = 0;
    }
    void TearDown() override
    {
        zyr_chain_net_tx_set_fee(c_net_id, uint256_0, nullptr);
        zyr_chain_datum_tx_delete(g_cond_tx);
        g_cond_tx = nullptr;
        zyr_enc_key_delete(m_key);
        zyr_enc_key_delete(m_service);
        NodeFixture::TearDown();
    }
    uint8_t me() const { return m_from.hash.raw[0]; }
    zyr_enc_key_t *m_key = nullptr, *m_service = nullptr;
    zyr_chain_addr_t m_from;
};

TEST_F(BuildersTest, ConditionalPaymentInTheNativeToken)
{
    zyr_hash_fast_t pkey = hash(0x77);
    EXPECT_EQ(zyr_chain_mempool_tx_create_cond(c_net_id, m_key, &pkey, "FERN", u(90), uint256_0, 1, 5, u(10), nullptr,
                                               0, "hex"),
              nullptr);
    EXPECT_TRUE(m_log.has("Pay for service should be only in native token ticker"));
    EXPECT_EQ(zyr_chain_mempool_tx_create_cond(c_net_id, m_key, &pkey, "TKN", u(90), uint256_0, 1, 5, u(10), nullptr,
                                               0, "hex"),
              nullptr);
    EXPECT_TRUE(m_log.has("Nothing to transfer (not enough funds)"));

    // Inputs covering value and fee exactly: no change.
    ledger_outs()["TKN"] = {{0x01, 60}, {0x02, 40}};
    EXPECT_EQ(stored_items(m_chain, zyr_chain_mempool_tx_create_cond(c_net_id, m_key, &pkey, "TKN", u(90), uint256_0, 1, 5, u(10),
                                                      nullptr, 0, "hex")),
              (std::vector<item_t>{{IN, 0, "", 1}, {IN, 0, "", 2}, {COND, 90, "", PAY_SUB}, {COND, 10, "", FEE_SUB},
                                   {SIG, 0, "", 0}}));
    // With a network fee: paid to its address, the rest comes back.
    zyr_chain_addr_t fee_addr = addr(0xFE);
    ASSERT_TRUE(zyr_chain_net_tx_set_fee(c_net_id, u(5), &fee_addr));
    ledger_outs()["TKN"] = {{0x03, 120}};
    EXPECT_EQ(stored_items(m_chain, zyr_chain_mempool_tx_create_cond(c_net_id, m_key, &pkey, "TKN", u(90), uint256_0, 1, 5, u(10),
                                                      nullptr, 0, "hex")),
              (std::vector<item_t>{{IN, 0, "", 3},
                                   {COND, 90, "", PAY_SUB},
                                   {OUT_STD, 5, "TKN", 0xFE},
                                   {COND, 10, "", FEE_SUB},
                                   {OUT_STD, 15, "TKN", me()},
                                   {SIG, 0, "", 0}}));
}

TEST_F(BuildersTest, RefillInAnotherTokenGrowsTheConditionalOutput)
{
    tx_builder cond;
    zyr_hash_fast_t pkey = hash(0x77);
    ASSERT_EQ(zyr_chain_datum_tx_add_out_cond_item(&cond.tx, &pkey, 5, u(50), uint256_0, 1, nullptr, 0), 1);
    g_cond_tx = cond.tx;
    cond.tx = nullptr;
    zyr_hash_fast_t any = hash(0xC1);
    ledger_outs()["FERN"] = {{0x11, 30}};
    ledger_outs()["TKN"] = {{0x12, 15}};
    EXPECT_EQ(stored_items(m_chain, zyr_chain_mempool_tx_cond_refill(c_net_id, m_key, &any, u(20), u(10), "hex")),
              (std::vector<item_t>{{IN, 0, "", 0x11},
                                   {IN, 0, "", 0x12},
                                   {IN_COND, 0, "", 0xC0},
                                   {COND, 70, "", PAY_SUB},
                                   {TSD, 22, "", 0},
                                   {OUT_STD, 10, "FERN", me()},
                                   {COND, 10, "", FEE_SUB},
                                   {OUT_STD, 5, "TKN", me()},
                                   {SIG, 0, "", 0}}));

    ledger_outs()["TKN"].clear();
    EXPECT_EQ(zyr_chain_mempool_tx_cond_refill(c_net_id, m_key, &any, u(20), u(10), "hex"), nullptr);
    EXPECT_TRUE(m_log.has("Not enough funds for fee"));
    ledger_outs()["TKN"] = {{0x12, 15}};
    ((zyr_chain_tx_out_cond_t *)g_cond_tx->tx_items)->value = {ZYR_UINT128_MAX, ZYR_UINT128_MAX - 5};
    EXPECT_EQ(zyr_chain_mempool_tx_cond_refill(c_net_id, m_key, &any, u(20), u(10), "hex"), nullptr);
    EXPECT_TRUE(m_log.has("Integer overflow in new conditional value calculation"));
    g_cond_used = true;
    EXPECT_EQ(zyr_chain_mempool_tx_cond_refill(c_net_id, m_key, &any, u(20), u(10), "hex"), nullptr);
    EXPECT_TRUE(m_log.has("Conditional TX is already used out"));
}

TEST_F(BuildersTest, EventSignedByPayerAndService)
{
    const char data[] = "decree";
    struct {
        const void *data;
        size_t size;
    } bad[] = {{data, 0}, {nullptr, 4}};
    for (auto &b : bad) {
        m_log.clear();
        EXPECT_EQ(zyr_chain_mempool_tx_create_event(m_chain, m_key, m_service, 1, "G", 1, b.data, b.size, u(10), "hex"),
                  nullptr);
        EXPECT_TRUE(m_log.has("Sanity check error"));
    }
    EXPECT_EQ(zyr_chain_mempool_tx_create_event(m_chain, m_key, m_service, 1, "", 1, nullptr, 0, u(10), "hex"), nullptr);
    EXPECT_EQ(zyr_chain_mempool_tx_create_event(m_chain, m_key, m_service, 1, "G", 1, nullptr, 0, uint256_0, "hex"),
              nullptr);
    EXPECT_TRUE(m_log.has("Total fee is zero"));

    ledger_outs()["TKN"] = {{0x21, 25}};
    EXPECT_EQ(stored_items(m_chain, zyr_chain_mempool_tx_create_service_decree(m_chain, m_key, m_service, 7, data, sizeof(data),
                                                                u(10), "hex")),
              (std::vector<item_t>{{IN, 0, "", 0x21},
                                   {EVENT, 0, "", 0},
                                   {TSD, 0x1000, "", 0},
                                   {COND, 10, "", FEE_SUB},
                                   {OUT_STD, 15, "TKN", me()},
                                   {SIG, 0, "", 0},
                                   {SIG, 0, "", 0}}));
    EXPECT_TRUE(m_log.has("Successfully composed and added event transaction to mempool"));
    g_check_code = 3;
    EXPECT_EQ(zyr_chain_mempool_tx_create_event(m_chain, m_key, m_service, 1, "G", 1, nullptr, 0, u(10), "hex"), nullptr);
    EXPECT_TRUE(m_log.has("Reject event tx before mempool: ledger check failed (3)"));
}

} // namespace
