// Block fee and reward collection into a transaction, with the sovereign tax of the stake.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>

#include "chain/common/zyr_chain_block.h"
#include "chain/common/zyr_chain_block_cache.h"
#include "chain/common/zyr_chain_cs.h"
#include "chain/common/zyr_chain_cs_blocks.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/mempool_store/zyr_chain_mempool.h"
#include "chain/node/ledger/zyr_ledger_pvt.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/mempool/tx/zyr_chain_mempool_tx.h"
#include "chain/node/base/zyr_chain_net.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "chain/node/services/stake/stake_test_support.h"
#include "chain/node/blocks_test_support.h"
#include "chain/node/node_test_support.h"
#include "sdk/crypto/zyr_pkey.h"

namespace {

using namespace node_test;

constexpr uint8_t IN_COND = ZYR_CHAIN_TX_ITEM_TYPE_IN_COND, IN_REWARD = ZYR_CHAIN_TX_ITEM_TYPE_IN_REWARD,
                  OUT_STD = ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD, COND = ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND,
                  SIG = ZYR_CHAIN_TX_ITEM_TYPE_SIG;
constexpr uint8_t FEE_SUB = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE;

const uint256_t c_tenth = {0, 100000000000000000ULL};  // 0.1 as a coin fraction

TEST(CoinFraction, MultiplyAndDivide)
{
    const uint256_t c_coin = {0, 1000000000000000000ULL}, c_two = {0, 2000000000000000000ULL};
    struct {
        uint256_t value, rate, expect;
        bool overflow;
    } cases[] = {
        {u(1000), c_tenth, u(100), false},
        {u(999), c_tenth, u(99), false},  // floor
        {u(1000), c_coin, u(1000), false},
        {{1, 0}, c_tenth, {0, ZYR_UINT128_MAX / 10}, false},  // 2^128 / 10 crosses the halves
        {uint256_max, c_coin, {}, true},  // the full product passes 2^256: reported
        {uint256_max, c_two, {}, true},
    };
    for (auto &c : cases) {
        bool l_overflow = !c.overflow;
        uint256_t r = zyr_chain_mult_256_coin(c.value, c.rate, &l_overflow);
        EXPECT_EQ(l_overflow, c.overflow) << (uint64_t)c.value.lo;
        if (!c.overflow) {
            EXPECT_TRUE(r.hi == c.expect.hi && r.lo == c.expect.lo) << (uint64_t)c.value.lo;
        }
    }
}

// A transaction datum paying a fee output.
std::vector<uint8_t> s_fee_datum(uint64_t a_fee)
{
    tx_builder b;
    b.fee(a_fee);
    zyr_chain_datum_t *d = b.datum();
    std::vector<uint8_t> v((uint8_t *)d, (uint8_t *)d + zyr_chain_datum_size(d));
    free(d);
    return v;
}

uint256_t g_reward = uint256_0;
uint256_t s_reward(zyr_chain_t *, const zyr_hash_fast_t *a_block, const zyr_pkey_t *)
{
    return a_block->raw[0] == 0xB0 ? uint256_0 : g_reward;  // block 0xB0 was signed by someone else
}
bool s_taken(void *, const zyr_hash_fast_t *a_block, const zyr_hash_fast_t *) { return a_block->raw[0] == 0xB1; }

class CollectTest : public NodeFixture {
protected:
    void SetUp() override
    {
        NodeFixture::SetUp();
        m_block_chain = std::make_unique<BlockChainScope>(m_chain);
        m_blocks = m_block_chain->blocks;
        ASSERT_NE(m_blocks, nullptr);
        m_ledger = {nullptr, nullptr, s_taken};
        m_blocks->ledger = &m_ledger;
        m_chain->cb.callback_calc_reward = s_reward;
        m_key = gdb_test::sign_key("validator");
        m_other = gdb_test::sign_key("somebody-else");
        m_to = addr(0xD0);
        // The validator's stake in the registry, with a tax of 0.1 to address 0x50 written in
        // its stake transaction in the network's ledger.
        m_node.ledger = zyr_ledger_create(&m_node, 0x0101);
        ASSERT_NE(m_node.ledger, nullptr);
        zyr_chain_addr_t l_sovereign = addr(0x50);
        hold_stake(&l_sovereign);
    }
    void TearDown() override
    {
        zyr_list_free_full(m_hashes, free);
        zyr_chain_net_tx_set_fee(c_net_id, uint256_0, nullptr);
        zyr_enc_key_delete(m_key);
        zyr_enc_key_delete(m_other);
        zyr_ledger_handle_free(m_node.ledger);
        m_node.ledger = nullptr;
        NodeFixture::TearDown();  // deletes the chain with its blocks
        m_block_chain.reset();
    }
    zyr_hash_fast_t add_block(const std::vector<std::vector<uint8_t>> &a_datums, zyr_enc_key_t *a_signer)
    {
        return m_block_chain->add(a_datums, a_signer);
    }
    // Delegates the validator's key by a stake transaction naming that sovereign address
    // (none: no sovereign records); NULL key address: the key's stake is invalidated.
    void hold_stake(const zyr_chain_addr_t *a_sovereign, bool a_delegated = true)
    {
        zyr_chain_addr_t l_key = {};
        ASSERT_EQ(zyr_chain_addr_fill_from_key(&l_key, m_key, c_net_id), 0);
        // A fresh item: a delegation again keeps the sovereign fields its transaction lacks.
        zyr_chain_net_srv_stake_key_invalidate(&l_key);
        if (!a_delegated)
            return;
        zyr_hash_fast_t l_tx = stake_test::store_stake_tx(m_node.ledger, l_key, 0x1234, u(1000), a_sovereign, c_tenth,
                                                          "mTKN", m_stakes++);
        zyr_stream_node_addr_t l_node = {0x1234};
        zyr_chain_net_srv_stake_key_delegate(&m_node, &l_key, &l_tx, u(1000), &l_node, nullptr);
    }
    void want(const zyr_hash_fast_t &a_hash)
    {
        m_hashes = zyr_list_append(m_hashes, memcpy(malloc(sizeof(a_hash)), &a_hash, sizeof(a_hash)));
    }
    std::unique_ptr<BlockChainScope> m_block_chain;
    zyr_chain_cs_blocks_t *m_blocks = nullptr;
    zyr_chain_block_ledger_t m_ledger = {};
    zyr_enc_key_t *m_key = nullptr, *m_other = nullptr;
    zyr_chain_addr_t m_to;
    zyr_list_t *m_hashes = nullptr;
    uint8_t m_stakes = 0;
};

// First byte of the hash of the transaction inside a datum.
uint8_t s_tx_seed(const std::vector<uint8_t> &a_datum)
{
    zyr_hash_fast_t h;
    zyr_hash_fast(a_datum.data() + 15, a_datum.size() - 15, &h);
    return h.raw[0];
}

TEST_F(CollectTest, FeesOfOwnBlocksWithSovereignTax)
{
    add_block({}, nullptr);  // genesis
    std::vector<uint8_t> f1 = s_fee_datum(600), f2 = s_fee_datum(410);
    zyr_hash_fast_t mine = add_block({f1, f2}, m_key);
    zyr_hash_fast_t theirs = add_block({s_fee_datum(500)}, m_other);
    want(mine);
    want(theirs);
    want(hash(0xEE));
    EXPECT_EQ(stored_items(m_chain, zyr_chain_mempool_tx_coll_fee_create(m_blocks, m_key, &m_to, m_hashes, u(10), "hex")),
              (std::vector<item_t>{{IN_COND, 0, "", s_tx_seed(f1)},
                                   {IN_COND, 0, "", s_tx_seed(f2)},
                                   {COND, 10, "", FEE_SUB},
                                   {OUT_STD, 900, "TKN", 0xD0},
                                   {OUT_STD, 100, "TKN", 0x50},
                                   {SIG, 0, "", 0}}));
    EXPECT_TRUE(m_log.has("signature does not match certificate key"));
    EXPECT_TRUE(m_log.has("Can't find cache for block hash 0xEEEEEEEE"));

    // Fees equal to what is paid: refused. Blocks none of which the key signed: nothing at all.
    zyr_list_free_full(m_hashes, free);
    m_hashes = nullptr;
    want(add_block({s_fee_datum(10)}, m_key));
    EXPECT_EQ(zyr_chain_mempool_tx_coll_fee_create(m_blocks, m_key, &m_to, m_hashes, u(10), "hex"), nullptr);
    EXPECT_TRUE(m_log.has("The transaction fee is greater than the sum of the block fees"));
    zyr_list_free_full(m_hashes, free);
    m_hashes = nullptr;
    want(theirs);
    m_log.clear();
    EXPECT_EQ(zyr_chain_mempool_tx_coll_fee_create(m_blocks, m_key, &m_to, m_hashes, u(10), "hex"), nullptr);
    EXPECT_FALSE(m_log.has("greater than"));
    EXPECT_EQ(zyr_chain_mempool_tx_coll_fee_create(m_blocks, m_key, nullptr, m_hashes, u(10), "hex"), nullptr);
}

TEST_F(CollectTest, RewardsOfSignedBlocks)
{
    // 0xB0: not signed by the key; 0xB1: already taken; 0xB2, 0xB3: collected.
    for (uint8_t seed : {0xB0, 0xB1, 0xB2, 0xB3})
        want(hash(seed));
    g_reward = u(505);
    zyr_chain_addr_t fee_addr = addr(0xFE);
    ASSERT_TRUE(zyr_chain_net_tx_set_fee(c_net_id, u(5), &fee_addr));
    EXPECT_EQ(stored_items(m_chain, zyr_chain_mempool_tx_reward_create(m_blocks, m_key, &m_to, m_hashes, u(5), "hex")),
              (std::vector<item_t>{{IN_REWARD, 0, "", 0xB2},
                                   {IN_REWARD, 0, "", 0xB3},
                                   {OUT_STD, 5, "TKN", 0xFE},
                                   {COND, 5, "", FEE_SUB},
                                   {OUT_STD, 900, "TKN", 0xD0},
                                   {OUT_STD, 100, "TKN", 0x50},
                                   {SIG, 0, "", 0}}));
    EXPECT_TRUE(m_log.has("signatures does not match certificate key"));
    EXPECT_TRUE(m_log.has("reward is already collected by signer"));

    // Rewards equal to what is paid: accepted, with nothing left for the receiver. A stake
    // whose sovereign address is blank pays no tax.
    g_reward = u(5);
    zyr_list_free_full(m_hashes, free);
    m_hashes = nullptr;
    want(hash(0xB4));
    EXPECT_EQ(stored_items(m_chain, zyr_chain_mempool_tx_reward_create(m_blocks, m_key, &m_to, m_hashes, u(0), "hex")),
              (std::vector<item_t>{{IN_REWARD, 0, "", 0xB4}, {OUT_STD, 5, "TKN", 0xFE}, {SIG, 0, "", 0}}));
    g_reward = u(105);
    hold_stake(nullptr);
    EXPECT_EQ(stored_items(m_chain, zyr_chain_mempool_tx_reward_create(m_blocks, m_key, &m_to, m_hashes, u(0), "hex")),
              (std::vector<item_t>{{IN_REWARD, 0, "", 0xB4}, {OUT_STD, 5, "TKN", 0xFE}, {OUT_STD, 100, "TKN", 0xD0},
                                   {SIG, 0, "", 0}}));
}

// The blocks object asks a real ledger, through its network's block-ledger record, whether a
// signer's reward is taken.
TEST_F(CollectTest, RewardTakenInARealLedger)
{
    zyr_chain_net_t l_net = {};
    l_net.id = 0x7E11;
    l_net.name = "rewardnet";
    l_net.state = NET_STATE_ONLINE;
    ASSERT_EQ(zyr_chain_net_register(&l_net), 0);
    l_net.ledger = zyr_ledger_create(&l_net, 0x0101);
    ASSERT_NE(l_net.ledger, nullptr);
    m_blocks->ledger = zyr_chain_net_block_ledger(l_net.id);
    g_reward = u(5);
    hold_stake(nullptr, false);
    want(hash(0xB4));
    zyr_hash_fast_t l_block = hash(0xB4), l_signer = {}, l_spender = hash(0xC4);
    ASSERT_EQ(zyr_enc_key_get_pkey_hash(m_key, &l_signer), 0);
    EXPECT_EQ(stored_items(m_chain, zyr_chain_mempool_tx_reward_create(m_blocks, m_key, &m_to, m_hashes, u(0), "hex")),
              (std::vector<item_t>{{IN_REWARD, 0, "", 0xB4}, {OUT_STD, 5, "TKN", 0xD0}, {SIG, 0, "", 0}}));
    // Taken by this signer: nothing to collect. Another signer's reward of the block stays open.
    zyr_hash_fast_t l_other = {};
    ASSERT_EQ(zyr_enc_key_get_pkey_hash(m_other, &l_other), 0);
    uint8_t l_other_key[64], l_key[64];
    zyr_ledger_pvt_reward_key(&l_block, &l_other, l_other_key);
    zyr_ledger_pvt_reward_key(&l_block, &l_signer, l_key);
    ASSERT_EQ(zyr_ledger_pvt_reward_add(l_net.ledger, zyr_ledger_pvt_reward_item(l_other_key, &l_spender)), 0);
    auto l_collects = [&] {
        char *l_hash = zyr_chain_mempool_tx_reward_create(m_blocks, m_key, &m_to, m_hashes, u(0), "hex");
        free(l_hash);
        return l_hash != nullptr;
    };
    EXPECT_TRUE(l_collects());
    ASSERT_EQ(zyr_ledger_pvt_reward_add(l_net.ledger, zyr_ledger_pvt_reward_item(l_key, &l_spender)), 0);
    m_log.clear();
    EXPECT_FALSE(l_collects());
    EXPECT_TRUE(m_log.has("reward is already collected by signer"));
    // The taking transaction removed: the reward is offered again.
    ASSERT_EQ(zyr_ledger_pvt_reward_remove(l_net.ledger, l_key), 0);
    EXPECT_TRUE(l_collects());

    m_blocks->ledger = &m_ledger;
    zyr_ledger_handle_free(l_net.ledger);
    zyr_chain_net_unregister(l_net.id);
}

} // namespace
