// Callers of the network records that ask about tokens, answered by a real ledger: the
// arbitrage checks through token_find, the wallet cache's blocklist test through
// utxo_is_blocked, and the token descriptions of the node record and the wallet's view.
#include "chain/node/ledger/ledger_token_test_support.h"

#include "chain/common/zyr_chain_arbitrage.h"
#include "chain/node/ledger/zyr_ledger_net.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/wallet_cache/zyr_chain_wallet_cache.h"
#include "chain/wallet/zyr_chain_wallet_net.h"

namespace {

using namespace ledger_test;

class LedgerTokenConsumersTest : public TokenFixture {
protected:
    void SetUp() override
    {
        TokenFixture::SetUp();
        ASSERT_NE(add_cluster("testnet.chain-*", 0), nullptr);
        ASSERT_NE(add_cluster("local.*", 0), nullptr);
        // Arbitrage pays the network's fee address.
        m_net.fee_addr = addr(0x61, c_ledger_net);
        ASSERT_EQ(zyr_chain_net_register(&m_net), 0);
        create(0x0101);
        m_view = zyr_chain_net_view_by_id(c_ledger_net);
        ASSERT_NE(m_view, nullptr);
    }
    const zyr_chain_net_view_t *m_view = nullptr;
};

TEST_F(LedgerTokenConsumersTest, ArbitrageReadsTheDeclaredToken)
{
    token_datum d = decl("ZORB", {0, 1});
    d.section(ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_DESCRIPTION, {'f', 'e', 'e', 0});
    ASSERT_EQ(add(d.build()), 0);
    ASSERT_NE(m_view->token_find, nullptr);
    EXPECT_EQ(m_view->token_find(m_view->ledger, "FERN"), nullptr);
    const zyr_chain_token_entry_t *entry = m_view->token_find(m_view->ledger, "ZORB");
    ASSERT_NE(entry, nullptr);
    EXPECT_STREQ(entry->ticker, "ZORB");
    EXPECT_EQ(entry->auth_pkeys_count, 2u);
    EXPECT_EQ(entry->auth_signs_valid, 2u);

    // The first signature pays (ZORB is not the native token) and does not count.
    zyr_enc_key_t *wallet = gdb_test::sign_key("arbitrage-wallet");
    tx_builder one, both;
    one.out_std(addr(0x61, c_ledger_net), 5, "ZORB");
    ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&one.tx, wallet), 1);
    ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&one.tx, m_keys[0]), 1);
    both.out_std(addr(0x61, c_ledger_net), 5, "ZORB");
    ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&both.tx, wallet), 1);
    ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&both.tx, m_keys[0]), 1);
    ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&both.tx, m_keys[1]), 1);
    EXPECT_EQ(zyr_chain_arbitrage_tx_check_auth(m_view, one.tx, entry), ZYR_CHAIN_ARBITRAGE_NEED_MORE_SIGNS);
    EXPECT_EQ(zyr_chain_arbitrage_tx_check_auth(m_view, both.tx, entry), 0);

    // An update that disables arbitrage reaches the same entry.
    token_datum off = upd("ZORB", {0, 1});
    off.section(ZYR_LEDGER_TOKEN_TSD_UTXO_FLAGS, le32(ZYR_CHAIN_DATUM_TOKEN_UTXO_ARBITRAGE_TX_DISABLED));
    ASSERT_EQ(add(off.build()), 0);
    EXPECT_EQ(m_view->token_find(m_view->ledger, "ZORB"), entry);
    EXPECT_EQ(zyr_chain_arbitrage_tx_check_auth(m_view, both.tx, entry), -1);
    zyr_enc_key_delete(wallet);

    // The network record and the wallet's view name the description.
    const zyr_chain_net_t *node = zyr_chain_net_by_id(c_ledger_net);
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(zyr_chain_net_token_description(node, "ZORB"), "fee");
    EXPECT_STREQ(zyr_chain_net_wallet_view()->token_description(c_ledger_net, "ZORB"), "fee");
    EXPECT_EQ(zyr_chain_net_wallet_view()->token_description(c_ledger_net, "FERN"), nullptr);
}

TEST_F(LedgerTokenConsumersTest, WalletCacheSkipsAnOutputTheLedgerBlocks)
{
    ASSERT_EQ(add(decl("ZORB").build()), 0);
    zyr_chain_addr_t me = addr(0x6D, c_ledger_net);
    tx_builder funds;
    funds.out_std(me, 5, "ZORB").out_std(me, 3, "ZORB");
    zyr_chain_datum_t *d = funds.datum();
    zyr_hash_fast_t h = funds.tx_hash(), atom = hash(0xAA);
    zyr_chain_wallet_cache_tx_add(m_chain, &me, (const zyr_chain_datum_tx_t *)d->data, &h, &atom, 0, "ZORB", 0, 0);
    auto total = [&] {
        zyr_list_t *list = nullptr;
        uint256_t sum = uint256_1;
        EXPECT_EQ(zyr_chain_wallet_cache_tx_find_outs_mempool_check(c_ledger_net, "ZORB", &me, &list, &sum, false, false),
                  0);
        zyr_list_free_full(list, free);
        return (uint64_t)sum.lo;
    };
    EXPECT_EQ(total(), 8u);
    zyr_chain_timer_notify(m_chain, 100, false);
    token_datum block = upd();
    block.section(ZYR_LEDGER_TOKEN_TSD_UTXO_BLOCKED_ADD, cat({hash_bytes(h), le32(1), le64(150)}));
    ASSERT_EQ(add(block.build()), 0);
    EXPECT_EQ(total(), 8u); // not effective yet
    zyr_chain_timer_notify(m_chain, 150, false);
    EXPECT_EQ(total(), 5u);
    const zyr_chain_net_t *node = zyr_chain_net_by_id(c_ledger_net);
    EXPECT_TRUE(zyr_chain_net_utxo_is_blocked(node, "ZORB", &h, 1));
    EXPECT_FALSE(zyr_chain_net_utxo_is_blocked(node, "ZORB", &h, 0));
    EXPECT_FALSE(zyr_chain_net_utxo_is_blocked(node, "FERN", &h, 1));
    free(d);
}

} // namespace
