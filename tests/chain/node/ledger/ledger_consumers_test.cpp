// The callers of the network records, answered by a real ledger: the conditional-payment
// refill, the shared-funds chain walk, the wallet cache's chain time, the block cache's fee
// outputs, the wallet's balances and description, and a vote's JSON naming its poll.
#include "chain/node/ledger/ledger_test_support.h"

#include "chain/common/zyr_chain_datum_tx_voting.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/mempool/tx/zyr_chain_mempool_tx.h"
#include "chain/node/wallet_cache/zyr_chain_wallet_cache.h"
#include "chain/node/mempool/shared/zyr_chain_wallet_shared.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "sdk/core/json/zyr_json.h"
#include "sdk/crypto/zyr_pkey.h"
#include "tests/support/zyr_test_packed.h"

#include <json-c/json.h>

namespace {

using namespace ledger_test;

constexpr uint8_t IN = ZYR_CHAIN_TX_ITEM_TYPE_IN, IN_COND = ZYR_CHAIN_TX_ITEM_TYPE_IN_COND,
                  OUT_STD = ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD, COND = ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND,
                  SIG = ZYR_CHAIN_TX_ITEM_TYPE_SIG, TSD = ZYR_CHAIN_TX_ITEM_TYPE_TSD;
constexpr uint8_t FEE_SUB = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE, PAY_SUB = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY;

// Gives the consumers a real ledger, a signing key and its address m_me, which is where the
// builders send change. Only the list of unspent outputs is faked, through ledger_outs(), which
// each test fills by ticker.
class LedgerConsumersTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        ASSERT_NE(add_cluster("testnet.chain-*", 0), nullptr);
        ASSERT_NE(add_cluster("local.*", 0), nullptr);
        create(0x0101);
        m_key = gdb_test::sign_key("ledger-consumer");
        ASSERT_EQ(zyr_chain_addr_fill_from_key(&m_me, m_key, c_ledger_net), 0);
        // Unspent outputs of an address are not answered by the ledger yet: the builders'
        // funds come from the shared stand-in.
        auto *view = const_cast<zyr_chain_net_view_t *>(zyr_chain_net_view_by_id(c_ledger_net));
        ASSERT_NE(view, nullptr);
        view->outs_unspent_by_addr = ledger_outs_unspent;
        ledger_outs().clear();
    }
    void TearDown() override
    {
        ledger_outs().clear();
        zyr_enc_key_delete(m_key);
        LedgerFixture::TearDown();
    }
    zyr_enc_key_t *m_key = nullptr;
    zyr_chain_addr_t m_me;
};

TEST_F(LedgerConsumersTest, RefillFollowsThePaymentChainToItsNewestOutput)
{
    tx_builder opened, refilled;
    zyr_hash_fast_t pkey = hash(0x77);
    ASSERT_EQ(zyr_chain_datum_tx_add_out_cond_item(&opened.tx, &pkey, 5, u(50), uint256_0, 1, nullptr, 0), 1);
    // The payment is kept in FERN while the fee is paid in TKN, so the refill has to take the
    // ticker from the ledger and gather funds in two tokens.
    zyr_hash_fast_t h_open = store(opened, "FERN");
    refilled.in_cond(h_open, 0);
    ASSERT_EQ(zyr_chain_datum_tx_add_out_cond_item(&refilled.tx, &pkey, 5, u(60), uint256_0, 1, nullptr, 0), 1);
    zyr_hash_fast_t h_refilled = store(refilled, "FERN");
    // From here h_open is no longer the end of the chain. A refill asked for with h_open must
    // spend the output of h_refilled.
    spend(h_open, 0, refilled);

    ledger_outs()["FERN"] = {{0x11, 30}};
    ledger_outs()["TKN"] = {{0x12, 15}};
    // The newest output holds 60, so the refilled one is 60 + 20 = 80; starting from the opening
    // output of 50 would give 70. Change is 30 - 20 = 10 FERN and, after the fee of 10, 15 - 10 =
    // 5 TKN. The last field of an expected item is the first byte of the input or address hash, or
    // the subtype of a conditional output.
    EXPECT_EQ(stored_items(m_chain, zyr_chain_mempool_tx_cond_refill(c_ledger_net, m_key, &h_open, u(20), u(10), "hex")),
              (std::vector<item_t>{{IN, 0, "", 0x11},
                                   {IN, 0, "", 0x12},
                                   {IN_COND, 0, "", h_refilled.raw[0]},
                                   {COND, 80, "", PAY_SUB},
                                   {TSD, 22, "", 0},
                                   {OUT_STD, 10, "FERN", m_me.hash.raw[0]},
                                   {COND, 10, "", FEE_SUB},
                                   {OUT_STD, 5, "TKN", m_me.hash.raw[0]},
                                   {SIG, 0, "", 0}}));
    // A chain whose newest transaction the ledger does not hold has no ticker to refill in.
    tx_builder elsewhere;
    elsewhere.out(addr(9), 1);
    // The spender is recorded but never stored, so the walk ends at a transaction whose ticker the
    // ledger cannot tell, and the refill returns null instead of a hash.
    spend(h_refilled, 0, elsewhere);
    EXPECT_EQ(zyr_chain_mempool_tx_cond_refill(c_ledger_net, m_key, &h_open, u(20), u(10), "hex"), nullptr);
    EXPECT_TRUE(m_log.has("Can't get token ticker from TX"));
}

TEST_F(LedgerConsumersTest, SharedFundsRefillWalksToTheUnspentHold)
{
    // The shared output names its owners by public key hash, so the hash is taken from the same
    // key that later signs the refill.
    zyr_pkey_t *p = zyr_pkey_from_enc_key(m_key);
    zyr_hash_fast_t owner;
    zyr_pkey_get_hash(p, &owner);
    free(p);
    auto shared = [&](tx_builder &a_tx, uint64_t a_value) {
        add_owned(a_tx, zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(7, u(a_value), 1, nullptr, 0, &owner,
                                                                                  1, "tag"));
    };
    tx_builder hold, refill;
    shared(hold, 100);
    zyr_hash_fast_t h_hold = store(hold);
    refill.in_cond(h_hold, 0);
    shared(refill, 120);
    zyr_hash_fast_t h_refill = store(refill);
    spend(h_hold, 0, refill);

    json_object *reply = json_object_new_array();
    // Refill and fee share one ticker here, so a single output of 40 covers 20 + 10.
    ledger_outs()["TKN"] = {{0x51, 40}};
    zyr_chain_datum_tx_t *tx =
        zyr_chain_wallet_shared_refilling_tx_create(reply, c_ledger_net, m_key, u(20), u(10), &h_hold, nullptr);
    ASSERT_NE(tx, nullptr) << json_object_to_json_string(reply);
    std::vector<item_t> items = items_of(tx);
    // Asserted before indexing, as items[1] and items[2] would otherwise be read past the end of a
    // shorter list.
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[1], (item_t{IN_COND, 0, "", h_refill.raw[0]}));
    // 120 in the newest hold plus 20 gives 140. Refilling the first hold, the one named in the
    // call, would give 120.
    EXPECT_EQ(items[2], (item_t{COND, 140, "", ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED}));
    zyr_chain_datum_tx_delete(tx);
    json_object_put(reply);
}

TEST_F(LedgerConsumersTest, WalletCacheUnlocksOutputsByTheLedgersChainTime)
{
    zyr_chain_addr_t me = addr(0x6C, c_ledger_net);
    tx_builder locked;
    // One output of 5 is locked until time 100 and one of 3 is free, so the sum alone tells
    // whether the lock was applied.
    locked.out_std(me, 5, "TKN", 100).out_std(me, 3, "TKN");
    zyr_chain_datum_t *d = locked.datum();
    zyr_hash_fast_t h = locked.tx_hash(), atom = hash(0xAA);
    // The transaction goes straight into the wallet cache and is not stored in the ledger, which
    // contributes only its chain time.
    zyr_chain_wallet_cache_tx_add(m_chain, &me, (const zyr_chain_datum_tx_t *)d->data, &h, &atom, 0, "TKN", 0, 0);
    auto values = [&] {
        zyr_list_t *list = nullptr;
        // Starts at 1, not 0, so a call that added to the old total instead of replacing it would
        // show as 4 in place of 3.
        uint256_t total = uint256_1;
        EXPECT_EQ(zyr_chain_wallet_cache_tx_find_outs_mempool_check(c_ledger_net, "TKN", &me, &list, &total, false, false),
                  0);
        uint64_t sum = (uint64_t)total.lo;
        zyr_list_free_full(list, free);
        return sum;
    };
    zyr_chain_timer_notify(m_chain, 99, false);
    EXPECT_EQ(values(), 3u);
    // The lock time itself already counts as unlocked: at 99 only 3 is found, at 100 it is 3 + 5 =
    // 8.
    zyr_chain_timer_notify(m_chain, 100, false);
    EXPECT_EQ(values(), 8u);
    free(d);
}

TEST_F(LedgerConsumersTest, BlockFeeOutputsSkipWhatTheLedgerSpentOrLacks)
{
    // Three fees that must be told apart: 4 is stored and unspent, 6 is stored but spent, 9 is in
    // a transaction the ledger never got. A total of 4 therefore means both others were skipped.
    tx_builder a, b, unknown, spender;
    a.out(addr(1), 1).fee(4);
    b.fee(6);
    unknown.fee(9);
    spender.in_cond(hash(0), 0);
    zyr_hash_fast_t ha = store(a), hb = store(b);
    spend(hb, 0, spender);
    zyr_chain_datum_t *datums[] = {a.datum(), b.datum(), unknown.datum()};
    zyr_hash_fast_t hashes[] = {ha, hb, unknown.tx_hash()};
    zyr_chain_block_cache_t entry = {};
    // datum and datum_hash run in parallel: the hash at an index must belong to the datum at the
    // same index, as the ledger is asked by hash.
    entry.datum_count = 3;
    entry.datum = datums;
    entry.datum_hash = hashes;
    uint256_t total = uint256_0;
    zyr_list_t *list = zyr_chain_block_get_list_tx_cond_outs_with_val(zyr_chain_net_block_ledger(c_ledger_net), &entry, &total);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(zyr_list_length(list), 1u);
    auto *o = (zyr_chain_tx_spendable_out_t *)list->data;
    EXPECT_TRUE(same(o->tx_hash_fast, ha));
    // The plain output of a is output 0, so its fee is output 1.
    EXPECT_EQ(zyr_test::value_of(o->num_idx_out), 1u);
    EXPECT_EQ(total.lo, 4u);
    zyr_list_free_full(list, free);
    for (zyr_chain_datum_t *d : datums)
        free(d);
}

TEST_F(LedgerConsumersTest, WalletDescriptionShowsTheLedgersBalances)
{
    zyr_chain_wallet_set_net_view(zyr_chain_net_wallet_view());
    TempWallet teller("teller", "ledger info");
    zyr_chain_wallet_t *w = teller.get();
    ASSERT_TRUE(w);
    zyr_chain_addr_t *mine = zyr_chain_wallet_get_addr(w, c_ledger_net);
    ASSERT_TRUE(mine);
    // The balance is written directly, without a transaction, because the wallet reads balances
    // and not the outputs behind them.
    ASSERT_EQ(zyr_ledger_pvt_balance_update_for_addr(ledger(), mine, "ZORB", u(1500), false), 0);
    EXPECT_EQ(zyr_chain_wallet_get_balance(w, c_ledger_net, "ZORB").lo, 1500u);
    EXPECT_EQ(zyr_chain_wallet_get_balance(w, c_ledger_net + 1, "ZORB").lo, 0u); // no such network
    zyr_json_t *info = zyr_chain_wallet_info_to_json("teller", teller.dir().c_str());
    ASSERT_NE(info, nullptr);
    char *text = zyr_json_to_string(info);
    ASSERT_NE(text, nullptr);
    std::string s = text;
    EXPECT_NE(s.find("\"ticker\":\"ZORB\""), std::string::npos) << s;
    // The balance is printed as a JSON string, not as a number, and the search relies on output
    // without spaces.
    EXPECT_NE(s.find("\"mivanto\":\"1500\""), std::string::npos) << s;
    EXPECT_NE(s.find("testnet"), std::string::npos) << s;
    free(text);
    zyr_json_object_free(info);
    // The view is set for all wallets at once, not for this one, so it is taken back before the
    // ledger behind it goes away.
    zyr_chain_wallet_set_net_view(nullptr);
    free(mine);
}

TEST_F(LedgerConsumersTest, VoteJsonNamesTheAnswerOfThePollInTheLedger)
{
    tx_builder poll;
    auto add = [&](void *item) { add_owned(poll, item); };
    // Items are found by their position: the answers keep the order in which they are added here,
    // so index 0 is red and index 2 is blue.
    add(zyr_chain_datum_tx_item_voting_create());
    add(zyr_chain_datum_voting_question_tsd_create("Which?", 6));
    for (const char *a : {"red", "green", "blue"})
        add(zyr_chain_datum_voting_answer_tsd_create(a, strlen(a)));
    zyr_hash_fast_t h_poll = store(poll);
    uint64_t answer = 2;
    zyr_chain_tx_vote_t *vote = zyr_chain_datum_tx_item_vote_create(&h_poll, &answer);
    ASSERT_NE(vote, nullptr);
    json_object *j = zyr_chain_datum_tx_item_vote_to_json(vote, zyr_chain_net_view_by_id(c_ledger_net), 2);
    // json_object_object_get lends its result without a new reference, so only j itself is
    // released.
    EXPECT_STREQ(json_object_get_string(json_object_object_get(j, "answer_text")), "blue");
    json_object_put(j);
    // A poll the ledger does not hold must not stop the conversion: the vote is still described,
    // with UNDEFINED in place of the answer.
    zyr_hash_fast_t other = hash(0x3C);
    zyr_chain_tx_vote_t *lost = zyr_chain_datum_tx_item_vote_create(&other, &answer);
    j = zyr_chain_datum_tx_item_vote_to_json(lost, zyr_chain_net_view_by_id(c_ledger_net), 2);
    EXPECT_STREQ(json_object_get_string(json_object_object_get(j, "answer_text")), "UNDEFINED");
    json_object_put(j);
    free(vote);
    free(lost);
}

} // namespace
