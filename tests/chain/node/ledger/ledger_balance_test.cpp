// Balances per address and token: updates that never wrap, ticker lists, the cache mirror
// and the "WalletInfo" announcement for local wallets.
#include "chain/node/ledger/ledger_test_support.h"
#include "chain/node/net/zyr_chain_net_start.h"

#include "chain/wallet/zyr_chain_wallet.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "sdk/io/reactor_test.h"
#include "sdk/net/global_db/zyr_global_db_pkt.h"

#include <json-c/json.h>

namespace {

using namespace ledger_test;

class LedgerBalanceTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        m_a = addr(0xA1);
        m_b = addr(0xB2);
    }
    int update(const zyr_chain_addr_t &a_addr, const char *a_ticker, uint256_t a_value, bool a_undo = false)
    {
        return zyr_ledger_pvt_balance_update_for_addr(ledger(), &a_addr, a_ticker, a_value, a_undo);
    }
    uint256_t balance(const zyr_chain_addr_t &a_addr, const char *a_ticker)
    {
        return zyr_ledger_calc_balance(ledger(), &a_addr, a_ticker);
    }
    std::vector<std::string> tickers(const zyr_chain_addr_t *a_addr)
    {
        char **l_list = nullptr;
        size_t l_count = 99;
        zyr_ledger_addr_get_token_ticker_all(ledger(), a_addr, &l_list, &l_count);
        std::vector<std::string> out;
        for (size_t i = 0; i < l_count; i++) {
            out.push_back(l_list[i]);
            free(l_list[i]);
        }
        free(l_list);
        return out;
    }
    zyr_chain_addr_t m_a, m_b;
};

TEST_F(LedgerBalanceTest, UpdatesAddUpAndUndoKeepsTheRecord)
{
    create(0x0101);
    EXPECT_EQ(update(m_a, "TKN", u(5)), 0);
    EXPECT_EQ(update(m_a, "TKN", u(7)), 0);
    EXPECT_EQ(balance(m_a, "TKN").lo, 12u);
    EXPECT_EQ(update(m_a, "TKN", u(12), true), 0);
    EXPECT_EQ(balance(m_a, "TKN").lo, 0u);
    EXPECT_EQ(tickers(&m_a), (std::vector<std::string>{"TKN"})); // the zero record stays
    EXPECT_EQ(balance(m_b, "TKN").lo, 0u);                        // no record: zero

    EXPECT_EQ(update(m_b, "ZORB", u(1), true), -2);
    std::string key = std::string(zyr_chain_addr_to_str_static_(&m_b).s) + " ZORB";
    EXPECT_TRUE(m_log.has("Trying to substract value from nonexistent balance " + key));
    EXPECT_TRUE(tickers(&m_b).empty());
}

TEST_F(LedgerBalanceTest, TickersPerAddressAndLongTickersCut)
{
    create(0x0101);
    ASSERT_EQ(update(m_a, "TKN", u(1)), 0);
    ASSERT_EQ(update(m_b, "FERN", u(2)), 0);
    ASSERT_EQ(update(m_a, "ABCDEFGHIJKL", u(3)), 0);
    EXPECT_EQ(tickers(&m_a), (std::vector<std::string>{"TKN", "ABCDEFGHI"}));
    EXPECT_EQ(tickers(&m_b), (std::vector<std::string>{"FERN"}));
    size_t count = 0;
    zyr_ledger_addr_get_token_ticker_all(ledger(), &m_a, nullptr, &count); // count without a list
    EXPECT_EQ(count, 2u);
    EXPECT_TRUE(tickers(nullptr).empty()); // no declared token yet
}

TEST_F(LedgerBalanceTest, SumsStopAtTheirBoundsInsteadOfWrapping)
{
    create(0x0101);
    ASSERT_EQ(update(m_a, "TKN", uint256_max), 0);
    EXPECT_EQ(update(m_a, "TKN", u(2)), 0);
    uint256_t b = balance(m_a, "TKN");
    EXPECT_TRUE(b.hi == uint256_max.hi && b.lo == uint256_max.lo);
    EXPECT_TRUE(m_log.has("it stops at the maximum"));

    ASSERT_EQ(update(m_b, "TKN", u(10)), 0);
    EXPECT_EQ(update(m_b, "TKN", u(11), true), 0);
    b = balance(m_b, "TKN");
    EXPECT_TRUE(b.hi == 0 && b.lo == 0);
    std::string key = std::string(zyr_chain_addr_to_str_static_(&m_b).s) + " TKN";
    EXPECT_TRUE(m_log.has("Balance " + key + " is 10, less than the 11 taken from it; it stops at 0"));
}

TEST_F(LedgerBalanceTest, LocalWalletChangesAreAnnouncedOutsideLoading)
{
    create(0x0101);
    zyr_chain_wallet_set_net_view(zyr_chain_net_wallet_view());
    TempWallet keeper("keeper", "ledger balance"); // its address is now a local wallet's
    zyr_chain_wallet_t *w = keeper.get();
    ASSERT_TRUE(w);
    zyr_chain_addr_t *mine = zyr_chain_wallet_get_addr(w, c_ledger_net);
    ASSERT_TRUE(mine);

    NotifyCapture notes;
    EXPECT_EQ(update(m_a, "TKN", u(4)), 0);
    EXPECT_TRUE(notes.taken().empty()); // not a local wallet's address
    EXPECT_EQ(update(*mine, "TKN", u(9)), 0);
    std::vector<std::string> sent = notes.taken();
    ASSERT_EQ(sent.size(), 1u);
    json_object *j = json_tokener_parse(sent[0].c_str());
    ASSERT_NE(j, nullptr);
    EXPECT_STREQ(json_object_get_string(json_object_object_get(j, "class")), "WalletInfo");
    json_object *wallets = json_object_object_get(j, "wallet");
    ASSERT_NE(wallets, nullptr);
    EXPECT_EQ(json_object_object_length(wallets), 1);
    EXPECT_NE(json_object_object_get(wallets, "keeper"), nullptr);
    json_object_put(j);

    zyr_chain_net_set_state(&m_net, NET_STATE_LOADING);
    EXPECT_EQ(update(*mine, "TKN", u(1)), 0);
    EXPECT_TRUE(notes.taken().empty());
    zyr_chain_net_set_state(&m_net, NET_STATE_ONLINE);
    // The wallet layer reads the same balance through the network's ledger.
    EXPECT_EQ(zyr_chain_wallet_get_balance(w, c_ledger_net, "TKN").lo, 10u);

    zyr_chain_wallet_set_net_view(nullptr);
    free(mine);
}

TEST_F(LedgerBalanceTest, EnabledCacheMirrorsEachBalance)
{
    ASSERT_EQ(zyr_proc_thread_init(1), 0);
    ASSERT_NE(add_cluster("local.ledger-cache.*", 0), nullptr);
    create(0x0101 | ZYR_LEDGER_CACHE_ENABLED);
    // Three changes in a row: the record ends with the last balance, signed with the
    // database's key as its own local writes are.
    ASSERT_EQ(update(m_a, "TKN", u(21)), 0);
    ASSERT_EQ(update(m_a, "TKN", u(4)), 0);
    ASSERT_EQ(update(m_a, "TKN", u(8)), 0);
    std::string key = std::string(zyr_chain_addr_to_str_static_(&m_a).s) + " TKN";
    uint256_t stored = {};
    bool found = zyr_test::wait_for([&] {
        size_t len = 0;
        uint8_t *v = zyr_global_db_get_sync("local.ledger-cache.testnet.balances", key.c_str(), &len, nullptr, nullptr);
        bool ok = v && len == sizeof(uint256_t);
        if (ok)
            memcpy(&stored, v, sizeof stored);
        free(v);
        return ok && stored.lo == 33u;
    });
    EXPECT_TRUE(found);
    EXPECT_EQ(stored.lo, 33u);
    zyr_ledger_pvt_cache_sign_flush();
    size_t n = 0;
    zyr_store_obj_t *o = zyr_global_db_get_all_raw_sync("local.ledger-cache.testnet.balances", &n);
    ASSERT_EQ(n, 1u);
    EXPECT_TRUE(o[0].sign && zyr_global_db_pkt_check_sign_crc(&o[0]));
    zyr_store_obj_free(o, n);
    zyr_proc_thread_deinit();
}

} // namespace
