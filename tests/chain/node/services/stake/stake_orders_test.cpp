// The stake orders: the fee order, the validator order with its extension and the staker
// order, in their groups, with their key texts.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "chain/node/services/order/order_test_support.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "sdk/core/zyr_base58.h"
#include "sdk/net/zyr_stream.h"
#include "tests/support/zyr_test_packed.h"

namespace {

using namespace order_test;

const zyr_hash_fast_t c_no_hash = {};

class StakeOrdersTest : public OrderFixture {
protected:
    // The stored order of that group and key, or NULL (caller frees).
    zyr_chain_net_srv_order_t *read(bool a_common, const std::string &a_key)
    {
        std::string l_group = std::string("Dunmoor") + (a_common ? ".orders" : ".service.orders");
        size_t l_size = 0;
        uint8_t *v = zyr_global_db_get_sync(l_group.c_str(), a_key.c_str(), &l_size, nullptr, nullptr);
        if (v && !zyr_chain_net_srv_order_check(a_key.c_str(), v, l_size)) {
            ADD_FAILURE() << "stored order does not check: " << a_key;
            free(v);
            return nullptr;
        }
        return (zyr_chain_net_srv_order_t *)v;
    }
};

TEST_F(StakeOrdersTest, EachOrderInItsGroupWithItsFields)
{
    g_node_addr.uint64 = 0x1111222233334444ull;
    struct {
        const char *what;
        char *key;
        bool common;
        uint8_t dir;
        uint64_t uid, node;
        const char *ticker;
        uint32_t ext_size;
        uint8_t tx_seed;
    } cases[] = {
        {"fee", zyr_chain_net_srv_stake_fee_order_create(&m_net, u(5), m_signer, "hex"), false, SERV_DIR_SELL, 0x13,
         0x1111222233334444ull, "ZORB", 0, 0},
        {"validator",
         zyr_chain_net_srv_stake_validator_order_create(&m_net, u(100), u(900), zyr_uint256_scan_decimal("10.0"),
                                                        m_signer, "hex", zyr_stream_node_addr_t{0xABCDull}),
         true, SERV_DIR_SELL, 0x14, 0xABCD, "mZORB", 64, 0},
        {"staker",
         [&] {
             zyr_hash_fast_t h;
             memset(h.raw, 0x77, sizeof(h.raw));
             return zyr_chain_net_srv_stake_staker_order_create(&m_net, u(300), &h, m_signer, "hex");
         }(),
         true, SERV_DIR_BUY, 0x14, 0x1111222233334444ull, "mZORB", 0, 0x77},
    };
    g_node_addr.uint64 = 0;
    for (auto &c : cases) {
        ASSERT_NE(c.key, nullptr) << c.what;
        EXPECT_EQ(strlen(c.key), 66u) << c.what;
        EXPECT_FALSE(stored(!c.common, c.key)) << c.what;  // not in the other group
        zyr_chain_net_srv_order_t *o = read(c.common, c.key);
        ASSERT_NE(o, nullptr) << c.what;
        EXPECT_EQ(o->direction, c.dir) << c.what;
        EXPECT_EQ(zyr_test::value_of(o->srv_uid.uint64), c.uid) << c.what;
        EXPECT_EQ(zyr_test::value_of(o->node_addr), c.node) << c.what;
        EXPECT_EQ(zyr_test::value_of(o->price_unit), 34u) << c.what;
        EXPECT_STREQ(o->price_ticker, c.ticker) << c.what;
        EXPECT_EQ(zyr_test::value_of(o->ext_size), c.ext_size) << c.what;
        EXPECT_EQ(zyr_test::value_of(o->ts_expires), 0u) << c.what;
        EXPECT_EQ(zyr_test::value_of(o->units), 1u) << c.what;
        EXPECT_EQ(o->tx_cond_hash.raw[5], c.tx_seed) << c.what;
        if (c.ext_size) {
            uint256_t tax = {}, max = {};
            ASSERT_EQ(zyr_chain_net_srv_stake_get_validator_ext(o, &tax, &max), 0);
            EXPECT_STREQ(zyr_uint256_to_char(tax, nullptr), "10000000000000000000");
            EXPECT_EQ(max.lo, u(900).lo);
            EXPECT_EQ(zyr_test::value_of(o->price.lo), u(100).lo);
        }
        free(o);
        free(c.key);
    }
}

TEST_F(StakeOrdersTest, Base58KeyTextNamesTheStoredHash)
{
    char *b58 = zyr_chain_net_srv_stake_validator_order_create(&m_net, u(1), u(2), u(3), m_signer, "base58",
                                                                zyr_stream_node_addr_t{0x42});
    ASSERT_NE(b58, nullptr);
    EXPECT_NE(b58[0], '0');
    char *hex = zyr_enc_base58_to_hex_str_from_str(b58);
    ASSERT_NE(hex, nullptr);
    EXPECT_TRUE(stored(true, hex));
    free(hex);
    free(b58);
    // A network without a native ticker has no delegated ticker: nothing is made.
    m_net.native_ticker = nullptr;
    EXPECT_EQ(zyr_chain_net_srv_stake_staker_order_create(&m_net, u(1), &c_no_hash, m_signer, "hex"), nullptr);
    m_net.native_ticker = "ZORB";
}

} // namespace
