// The ledger object: creation with its switches, the threshold timer, the hard accept and
// reject lists from the chains' configuration, and the missing transaction chain.
#include <fstream>

#include "chain/node/ledger/ledger_test_support.h"

#include "sdk/core/zyr_config.h"

namespace {

using namespace ledger_test;

// The # operator does not expand its argument, so the text is the name of the code even where that
// name is itself a macro.
#define ZYR_NAME_OF(x) #x

TEST(LedgerCodeNames, ZeroAndThreeAreTheMempoolReplyWords)
{
    // A mempool reply's "ledger_response_code" carries these names as they stand.
    EXPECT_STREQ(ZYR_NAME_OF(ZYR_LEDGER_TX_CHECK_OK), "ZYR_LEDGER_TX_CHECK_OK");
    EXPECT_EQ(ZYR_LEDGER_TX_CHECK_OK, 0);
    EXPECT_STREQ(ZYR_NAME_OF(ZYR_LEDGER_TX_ALREADY_CACHED), "ZYR_LEDGER_TX_ALREADY_CACHED");
    EXPECT_EQ(ZYR_LEDGER_TX_ALREADY_CACHED, 3);
}

class LedgerObjectTest : public LedgerFixture {};

TEST_F(LedgerObjectTest, PlainFlagsMakeAnEmptyLedgerWithoutTimer)
{
    zyr_ledger_t *l = create(0x0101);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->net, &m_net);
    // The two bits of 0x0101 show up as separate switches: the low one turns the emission checks
    // on, the high one sets flag_0100.
    EXPECT_TRUE(l->priv->check_emissions);
    EXPECT_TRUE(l->priv->flag_0100);
    EXPECT_FALSE(l->priv->cache_enabled || l->priv->mapped || l->priv->threshold_enabled);
    EXPECT_EQ(l->priv->threshold_timer, nullptr);
    EXPECT_EQ(zyr_ledger_count_from_to(l, 0, 0), 0u);
    EXPECT_FALSE(m_log.has("Can't get deafult chain"));
    zyr_ledger_handle_free(nullptr); // ignored
}

TEST_F(LedgerObjectTest, ThresholdFlagRunsTheSweepTimerUntilFree)
{
    zyr_ledger_t *l = create(0x0103 | ZYR_LEDGER_THRESHOLD_ENABLED);
    ASSERT_NE(l, nullptr);
    // Kept in a local because l->priv can no longer be read after the free. The failing delete at
    // the end then shows that freeing the ledger removed the timer.
    zyr_interval_timer_t *timer = l->priv->threshold_timer;
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(l->priv->threshold_period_ms, 900000u);
    zyr_ledger_handle_free(l);
    // The ledger was freed by hand, so the network must not keep a pointer to it for later
    // teardown.
    m_net.ledger = nullptr;
    EXPECT_TRUE(m_log.has("Ledger for network testnet destroyed"));
    EXPECT_EQ(zyr_interval_timer_delete(timer), -1); // no such timer any more
}

TEST_F(LedgerObjectTest, HardListsComeFromEveryChainAndAreCounted)
{
    char dir[] = "/tmp/zyr_ledger_hal_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    std::string path = std::string(dir) + "/main.cfg";
    std::ofstream(path) << "[ledger]\n"
                           "hard_accept_list=[0x"
                        << std::string(64, 'A') << ",not-a-hash]\n"
                        << "hard_reject_list=[0x" << std::string(64, 'B') << "]\n";
    // Opened before create(), since the lists are read while the ledger is being made.
    m_chain->config = zyr_config_open(path.c_str());
    ASSERT_NE(m_chain->config, nullptr);
    zyr_ledger_t *l = create(0x0101);
    ASSERT_NE(l, nullptr);
    // An entry that cannot be parsed is kept, not dropped, so it still counts: one good hash and
    // one bad word make 2, the number in the log line.
    ASSERT_EQ(l->priv->hard_accept_list.size(), 2u);
    EXPECT_EQ(l->priv->hard_accept_list[0].hash.raw[0], 0xAA);
    EXPECT_TRUE(blank(l->priv->hard_accept_list[1].hash)); // unparsable: the blank hash
    ASSERT_EQ(l->priv->hard_reject_list.size(), 1u);
    EXPECT_EQ(l->priv->hard_reject_list[0].hash.raw[31], 0xBB);
    EXPECT_TRUE(m_log.has("Chain testnet.main has 2 datums in HAL and 1 datums in HRL"));
    // Both lists have entries, yet the warning is expected a single time.
    EXPECT_EQ(m_log.count("they are not enforced"), 1u);
    unlink(path.c_str());
    rmdir(dir);
}

TEST_F(LedgerObjectTest, NoTransactionChainDisablesTimeLocksOnly)
{
    // Takes transactions away from the only chain set up here. It has to happen before create(),
    // which looks for that chain and logs when there is none.
    m_chain->default_datum_types[0] = CHAIN_TYPE_TOKEN;
    zyr_ledger_t *l = create(0x0101);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(m_log.has("Can't get deafult chain for transactions, timelocks for it will be disabled"));
    EXPECT_EQ(m_log.count("they are not enforced"), 0u);
    // Still a working ledger.
    tx_builder tx;
    // Storing, finding and balances do not depend on the transaction chain, so all three are tried
    // on this ledger.
    tx.out(addr(1), 5);
    zyr_hash_fast_t h = store(tx);
    EXPECT_NE(zyr_ledger_tx_find_datum_by_hash(l, &h, nullptr, false), nullptr);
    zyr_chain_addr_t to = addr(1);
    EXPECT_EQ(zyr_ledger_pvt_balance_update_for_addr(l, &to, "TKN", u(5), false), 0);
    EXPECT_EQ(zyr_ledger_calc_balance(l, &to, "TKN").lo, 5u);
}

TEST_F(LedgerObjectTest, ChainTimeReachesTheLedgerThroughItsChain)
{
    zyr_ledger_t *l = create(0x0101);
    ASSERT_NE(l, nullptr);
    // The time is given to the chain and read from the ledger, so the 42 shows that the two are
    // connected without a direct call to the ledger.
    zyr_chain_timer_notify(m_chain, 42, false);
    EXPECT_EQ(zyr_ledger_get_blockchain_time(l), 42u);
    EXPECT_EQ(zyr_chain_net_by_id(c_ledger_net)->ledger, l);
}

} // namespace
