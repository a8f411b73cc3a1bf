// The UTXO blocklist of a declared token: blocked states over blockchain time as its history
// records them, and the refusals of a disabled or static list.
#include "chain/node/ledger/ledger_token_test_support.h"

namespace {

using namespace ledger_test;

class LedgerBlocklistTest : public TokenFixture {
protected:
    void SetUp() override
    {
        TokenFixture::SetUp();
        create(0x0101);
        ASSERT_EQ(add(decl().build()), 0);
        m_token = token();
        m_update = hash(0xD0);
    }
    void at(uint64_t a_time) { ledger()->priv->blockchain_time = a_time; }
    int block(uint32_t a_idx, uint64_t a_effective)
    {
        return zyr_ledger_utxo_block_add(m_token, &m_tx, a_idx, a_effective, &m_update, ledger());
    }
    int unblock(uint32_t a_idx, uint64_t a_when)
    {
        return zyr_ledger_utxo_block_remove(m_token, &m_tx, a_idx, a_when, &m_update, ledger());
    }
    bool blocked(uint32_t a_idx, uint64_t a_time)
    {
        return zyr_ledger_utxo_block_get_state_at_time(m_token, &m_tx, a_idx, a_time);
    }
    zyr_ledger_token_item_t *m_token = nullptr;
    zyr_hash_fast_t m_tx = hash(0x0B), m_update;
};

TEST_F(LedgerBlocklistTest, StatesFollowTheHistory)
{
    at(50);
    ASSERT_EQ(block(0, 100), 0);
    EXPECT_TRUE(m_log.has("Added UTXO to blocklist: token=ZORB, tx=0x0B0B"));
    EXPECT_FALSE(blocked(0, 99));
    EXPECT_TRUE(blocked(0, 100));
    // Before the entry's history begins: free, even past its effective time.
    ASSERT_EQ(block(1, 10), 0);
    EXPECT_FALSE(blocked(1, 40));
    EXPECT_TRUE(blocked(1, 50));
    // A second add changes nothing.
    at(60);
    EXPECT_EQ(block(0, 500), 0);
    EXPECT_TRUE(m_log.has("UTXO already blocked"));
    EXPECT_EQ(m_token->utxo_blocklist_count, 2u);
    EXPECT_EQ(m_token->blocklist_order[0]->history.size(), 1u);

    // Immediate and delayed removal, recorded at 200.
    at(50);
    ASSERT_EQ(block(2, 50), 0);
    ASSERT_EQ(block(3, 50), 0);
    at(200);
    ASSERT_EQ(unblock(2, 0), 0);
    ASSERT_EQ(unblock(3, 300), 0);
    EXPECT_TRUE(m_log.has("Scheduled UTXO immediate unblocking: token=ZORB"));
    EXPECT_TRUE(m_log.has("Scheduled UTXO delayed unblocking: token=ZORB"));
    EXPECT_TRUE(blocked(2, 199));
    EXPECT_FALSE(blocked(2, 200));
    EXPECT_TRUE(blocked(3, 299));
    EXPECT_FALSE(blocked(3, 300));

    // A clear at 400 frees every listed output from then on.
    at(400);
    ASSERT_EQ(zyr_ledger_utxo_block_clear(m_token, &m_update, ledger()), 0);
    EXPECT_TRUE(m_log.has("Added CLEAR action to UTXO blocklist history for token ZORB (4 items marked)"));
    EXPECT_TRUE(blocked(0, 399));
    EXPECT_FALSE(blocked(0, 400));
    EXPECT_FALSE(blocked(1, 1000));
    // The ledger's own time decides for zyr_ledger_utxo_is_blocked.
    at(399);
    EXPECT_TRUE(zyr_ledger_utxo_is_blocked(m_token, &m_tx, 0, ledger()));
    EXPECT_TRUE(zyr_ledger_utxo_is_blocked_by_ticker(ledger(), "ZORB", &m_tx, 0));
    EXPECT_FALSE(zyr_ledger_utxo_is_blocked_by_ticker(ledger(), "zorb", &m_tx, 0));
    EXPECT_FALSE(zyr_ledger_utxo_is_blocked(nullptr, &m_tx, 0, ledger()));

    // Without hash or ledger no history is written: the entry's own times decide.
    zyr_hash_fast_t other = hash(0x0C);
    ASSERT_EQ(zyr_ledger_utxo_block_add(m_token, &other, 0, 30, nullptr, nullptr), 0);
    EXPECT_FALSE(zyr_ledger_utxo_block_get_state_at_time(m_token, &other, 0, 29));
    EXPECT_TRUE(zyr_ledger_utxo_block_get_state_at_time(m_token, &other, 0, 30));
}

TEST_F(LedgerBlocklistTest, RefusalsAndDisabledBlocking)
{
    at(10);
    EXPECT_EQ(unblock(9, 0), -1);
    EXPECT_TRUE(m_log.has("UTXO not found in blocklist"));
    EXPECT_EQ(zyr_ledger_utxo_block_add(nullptr, &m_tx, 0, 0, nullptr, nullptr), -1);
    EXPECT_TRUE(m_log.has("Invalid arguments for zyr_ledger_utxo_block_add"));
    ASSERT_EQ(block(0, 10), 0);
    EXPECT_TRUE(blocked(0, 10));

    m_token->flags |= ZYR_CHAIN_DATUM_TOKEN_UTXO_BLOCKING_DISABLED;
    EXPECT_FALSE(blocked(0, 10));
    EXPECT_FALSE(zyr_ledger_utxo_is_blocked_by_ticker(ledger(), "ZORB", &m_tx, 0));
    EXPECT_EQ(block(1, 10), -1);
    EXPECT_TRUE(m_log.has("UTXO blocking is disabled for token ZORB"));
    m_token->flags = ZYR_CHAIN_DATUM_TOKEN_UTXO_STATIC_BLOCKLIST;
    EXPECT_TRUE(blocked(0, 10));
    EXPECT_EQ(block(1, 10), -1);
    EXPECT_EQ(unblock(0, 0), -1);
    EXPECT_EQ(zyr_ledger_utxo_block_clear(m_token, &m_update, ledger()), -1);
    EXPECT_TRUE(m_log.has("UTXO blocklist is static for token ZORB, cannot clear"));
    EXPECT_TRUE(blocked(0, 10));
}

} // namespace
