// Stake transactions (delegation and value update) over a real ledger holding the wallet's
// delegated and native outputs, and the stake decrees built from them.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "chain/common/zyr_chain_datum_decree.h"
#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/ledger/ledger_tx_check_test_support.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "chain/node/services/stake/stake_test_support.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/crypto/zyr_pkey.h"
#include "tests/support/zyr_test_packed.h"

namespace {

using namespace ledger_test;
using node_test::item_t;
using node_test::items_of;
using node_test::tx_builder;
using node_test::u;

// In the expected items the last field depends on the type: the first hash byte of the spent
// transaction for inputs, the first address byte for a plain output, the subtype for a conditional
// output and 0 for a signature.
constexpr uint8_t IN = ZYR_CHAIN_TX_ITEM_TYPE_IN, IN_COND = ZYR_CHAIN_TX_ITEM_TYPE_IN_COND,
                  OUT_STD = ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD, COND = ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND,
                  SIG = ZYR_CHAIN_TX_ITEM_TYPE_SIG;
constexpr uint8_t STAKE = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_STAKE_POS_DELEGATE,
                  FEE = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE;

class StakeTxTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        create();
        m_key = gdb_test::sign_key("stake-wallet");
        ASSERT_NE(m_key, nullptr);
        // The owner address comes from the signing key, so the outputs paid to it by fund() are
        // the ones the wallet can find and spend with that key.
        ASSERT_EQ(zyr_chain_addr_fill_from_key(&m_owner, m_key, c_ledger_net), 0);
        m_validator = node_test::addr(0x77, c_ledger_net);
        m_fee_addr = node_test::addr(0xFE, c_ledger_net);
    }
    void TearDown() override
    {
        (void)zyr_chain_net_tx_set_fee(c_ledger_net, uint256_0, nullptr);
        // The network fee, cleared just above, is held under the network id outside the fixture. A
        // fee left by one test would add an output to the transactions of the next.
        zyr_enc_key_delete(m_key);
        LedgerFixture::TearDown();
    }
    // An unspent output of the wallet; the first byte of its transaction's hash.
    uint8_t fund(uint64_t a_value, const char *a_ticker)
    {
        // The numbered TSD record makes each funding transaction unique. Two with the same value
        // and ticker would otherwise have the same content.
        tx_builder t;
        t.tsd(0x7003, "fund " + std::to_string(m_marker++));
        t.out_std(m_owner, a_value, a_ticker);
        return store(t, a_ticker).raw[0];
    }
    std::vector<item_t> items(zyr_chain_datum_tx_t *a_tx)
    {
        // Takes over the transaction and deletes it. A null one fails the test and gives an empty
        // list, so the comparison in the caller still runs.
        EXPECT_NE(a_tx, nullptr);
        if (!a_tx)
            return {};
        std::vector<item_t> l_items = items_of(a_tx);
        zyr_chain_datum_tx_delete(a_tx);
        return l_items;
    }
    // Stakes for m_validator on node 0x4242, with no sovereign address and no tax. The result is
    // not put into the ledger, so the wallet's outputs stay unspent and a test can call this
    // repeatedly.
    zyr_chain_datum_tx_t *delegate(uint64_t a_value, uint64_t a_fee, const zyr_chain_datum_tx_t *a_prev = nullptr)
    {
        return zyr_chain_net_srv_stake_tx_create(&m_net, m_key, u(a_value), u(a_fee), &m_validator, 0x4242, nullptr,
                                                 uint256_0, a_prev, nullptr);
    }
    zyr_enc_key_t *m_key = nullptr;
    zyr_chain_addr_t m_owner = {}, m_validator = {}, m_fee_addr = {};
    int m_marker = 0;
};

TEST_F(StakeTxTest, ExactFundsGiveNoChange)
{
    // The delegated token pays the stake and the native one pays the fee, so each ticker needs its
    // own funding output.
    uint8_t m = fund(100, "mTKN"), n = fund(5, "TKN");
    // The whole vector is compared, so the order counts too: the stake input, the fee input, the
    // stake output, the fee output and the signature at the end.
    EXPECT_EQ(items(delegate(100, 5)), (std::vector<item_t>{{IN, 0, "", m},
                                                            {IN, 0, "", n},
                                                            {COND, 100, "", STAKE},
                                                            {COND, 5, "", FEE},
                                                            {SIG, 0, "", 0}}));
}

TEST_F(StakeTxTest, ChangeNetworkFeeAndNoFeeItemForZero)
{
    const uint8_t owner = m_owner.hash.raw[0];
    uint8_t m = fund(130, "mTKN"), n = fund(50, "TKN");
    ASSERT_TRUE(zyr_chain_net_tx_set_fee(c_ledger_net, u(7), &m_fee_addr));
    // The change is worked out per ticker: 130 - 100 = 30 of the delegated token, and 50 - 7 - 5 =
    // 38 of the native one, after the network fee and the validator fee.
    EXPECT_EQ(items(delegate(100, 5)), (std::vector<item_t>{{IN, 0, "", m},
                                                            {IN, 0, "", n},
                                                            {COND, 100, "", STAKE},
                                                            {OUT_STD, 30, "mTKN", owner},
                                                            {OUT_STD, 7, "TKN", 0xFE},
                                                            {COND, 5, "", FEE},
                                                            {OUT_STD, 38, "TKN", owner},
                                                            {SIG, 0, "", 0}}));
    // No network fee and a zero fee: neither fee inputs nor fee outputs.
    (void)zyr_chain_net_tx_set_fee(c_ledger_net, uint256_0, nullptr);
    // The stake now takes the whole 130, so there is no change either. The output is still free,
    // because the transaction above was never stored.
    EXPECT_EQ(items(delegate(130, 0)),
              (std::vector<item_t>{{IN, 0, "", m}, {COND, 130, "", STAKE}, {SIG, 0, "", 0}}));
}

TEST_F(StakeTxTest, RefusalsAndAPreviousStake)
{
    // The wallet is empty in both tickers here, and the message names the fee, which shows that
    // the fee funds are looked for first.
    EXPECT_EQ(delegate(100, 5), nullptr);  // no native funds for the fee
    EXPECT_TRUE(m_log.has("Nothing to pay for fee (not enough funds)"));
    // With the fee covered, the same call gets as far as the stake itself and fails on the missing
    // delegated token.
    uint8_t n = fund(5, "TKN");
    EXPECT_EQ(delegate(100, 5), nullptr);
    EXPECT_TRUE(m_log.has("Nothing to pay for delegate (not enough funds)"));
    // A stake of zero is refused even though the fee could be paid.
    EXPECT_EQ(delegate(0, 5), nullptr);

    // With a previous stake transaction nothing of the value comes from the wallet.
    tx_builder prev;
    zyr_chain_tx_out_cond_t *c = zyr_chain_datum_tx_item_out_cond_create_srv_stake(
        ZYR_CHAIN_NET_SRV_STAKE_FEE_UID, u(999), &m_validator, 0x4242, nullptr, uint256_0, nullptr);
    add_owned(prev, c);
    // The hash is taken after the output is added, since adding it changes the content that is
    // hashed.
    const uint8_t seed = prev.tx_hash().raw[0];
    // The wallet holds no delegated token at this point, and still the call succeeds: the
    // conditional input takes the place of a value input. The fee is paid from the wallet as
    // before.
    EXPECT_EQ(items(delegate(100, 5, prev.tx)), (std::vector<item_t>{{IN_COND, 0, "", seed},
                                                                     {IN, 0, "", n},
                                                                     {COND, 100, "", STAKE},
                                                                     {COND, 5, "", FEE},
                                                                     {SIG, 0, "", 0}}));
}

TEST_F(StakeTxTest, UpdateChangesOnlyWhatDiffers)
{
    const uint8_t owner = m_owner.hash.raw[0];
    zyr_hash_fast_t stake = stake_test::store_stake_tx(m_net.ledger, m_validator, 0x4242, u(100), nullptr, uint256_0, "mTKN");
    uint8_t n = fund(5, "TKN");
    // Each call starts from the same stored stake of 100, because the transactions built here are
    // read and deleted but never stored.
    auto update = [&](uint64_t a_value) {
        return items(zyr_chain_net_srv_stake_tx_update(&m_net, &stake, u(a_value), u(5), m_key));
    };
    // With an unchanged value the old output pays for the new one exactly, so there is neither an
    // added input nor change.
    EXPECT_EQ(update(100), (std::vector<item_t>{{IN_COND, 0, "", stake.raw[0]},
                                                {IN, 0, "", n},
                                                {COND, 100, "", STAKE},
                                                {COND, 5, "", FEE},
                                                {SIG, 0, "", 0}}));
    // Lowering the stake frees 100 - 60 = 40, which goes to the owner of the signing key, not to
    // the validator.
    EXPECT_EQ(update(60), (std::vector<item_t>{{IN_COND, 0, "", stake.raw[0]},
                                               {IN, 0, "", n},
                                               {COND, 60, "", STAKE},
                                               {OUT_STD, 40, "mTKN", owner},
                                               {COND, 5, "", FEE},
                                               {SIG, 0, "", 0}}));
    // Raising the stake to 130 needs 30 more than the old output holds, and this output supplies
    // exactly that. Its input comes after the fee input.
    uint8_t m = fund(30, "mTKN");
    EXPECT_EQ(update(130), (std::vector<item_t>{{IN_COND, 0, "", stake.raw[0]},
                                                {IN, 0, "", n},
                                                {IN, 0, "", m},
                                                {COND, 130, "", STAKE},
                                                {COND, 5, "", FEE},
                                                {SIG, 0, "", 0}}));
    // A hash the ledger does not hold gives no transaction, and the log names the hash.
    zyr_hash_fast_t unknown = node_test::hash(0x31);
    EXPECT_EQ(zyr_chain_net_srv_stake_tx_update(&m_net, &unknown, u(10), u(5), m_key), nullptr);
    EXPECT_TRUE(m_log.has("Transaction " + node_test::hex(unknown) + " not found"));
}

// ---- decrees ----

class StakeDecreeTest : public StakeTxTest {
protected:
    void SetUp() override
    {
        StakeTxTest::SetUp();
        ASSERT_NE(add_cluster("testnet.chain-*", 0), nullptr);
        // The fixed seed gives the same certificate key in every run.
        m_cert = zyr_cert_generate_mem_with_seed("owner-cert", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM, "root owner", 10);
        ASSERT_NE(m_cert, nullptr);
        m_zero = zyr_chain_create("testnet", "zerochain", c_ledger_net, 2);
        ASSERT_NE(m_zero, nullptr);
        // This chain takes both anchors and decrees. Approval looks for the first type and placing
        // a decree for the second, so this one chain serves both.
        m_zero->datum_types = (zyr_chain_type_t *)calloc(2, sizeof(zyr_chain_type_t));
        m_zero->datum_types[0] = CHAIN_TYPE_ANCHOR;
        m_zero->datum_types[1] = CHAIN_TYPE_DECREE;
        m_zero->datum_types_count = 2;
        m_chains.push_back(m_zero);
        // The pointer is taken after the push, because growing the vector can move its storage.
        // Anything pushed later would need this line again.
        m_net.chains = m_chains.data();
        m_net.chains_count = m_chains.size();
        m_key_addr = node_test::addr(0x66, c_ledger_net);
    }
    void TearDown() override
    {
        // Only the certificate is released here; m_zero is in m_chains and goes with the other
        // chains, so deleting it here as well would free it twice.
        zyr_cert_delete(m_cert);
        StakeTxTest::TearDown();  // deletes every chain
    }
    // A stake of the key to node 0x5151, with or without a stored public key of that size.
    zyr_hash_fast_t stake(const char *a_ticker = "mTKN", size_t a_pkey_size = 0)
    {
        std::vector<uint8_t> l_key(a_pkey_size, 0x5A);
        if (a_pkey_size) {
            auto *p = (zyr_pkey_t *)l_key.data();
            p->header.type = ZYR_PKEY_TYPE_SIGN_DILITHIUM;
            p->header.padding = 0;
            p->header.size = (uint32_t)(a_pkey_size - ZYR_PKEY_HEADER_SIZE);
        }
        // The numbered record keeps repeated stakes of the same key from having the same hash.
        tx_builder t;
        t.tsd(0x7004, "stake " + std::to_string(m_marker++));
        add_owned(t, zyr_chain_datum_tx_item_out_cond_create_srv_stake(
                         ZYR_CHAIN_NET_SRV_STAKE_FEE_UID, u(1000), &m_key_addr, 0x5151, nullptr, uint256_0,
                         a_pkey_size ? (const zyr_pkey_t *)l_key.data() : nullptr));
        return store(t, a_ticker);
    }
    zyr_cert_t *m_cert = nullptr;
    zyr_chain_t *m_zero = nullptr;
    zyr_chain_addr_t m_key_addr = {};
};

TEST_F(StakeDecreeTest, ApproveDecreeDataAndPlacement)
{
    // The approval checks the key against the stake registry, so the network's context must be
    // there first.
    ASSERT_EQ(zyr_chain_net_srv_stake_net_exists(c_ledger_net), true);
    // Both passes use the same key and node. That works because an approval only builds a decree
    // and does not delegate the key.
    for (size_t key_size : {(size_t)0, (size_t)1000}) {
        zyr_hash_fast_t h = stake("mTKN", key_size);
        zyr_chain_datum_decree_t *d = zyr_chain_net_srv_stake_decree_approve(&m_net, &h, m_cert);
        ASSERT_NE(d, nullptr) << key_size;
        // A stored public key is carried into the decree: 1179 - 173 = 1006, which is the 1000
        // bytes of the key and 6 more around it.
        EXPECT_EQ(zyr_test::value_of(d->data_size), key_size ? 1179u : 173u);
        EXPECT_EQ(zyr_test::value_of(d->type), ZYR_CHAIN_DATUM_DECREE_TYPE_COMMON);
        EXPECT_EQ(zyr_test::value_of(d->sub_type), ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_APPROVE);
        EXPECT_EQ(zyr_test::value_of(d->net_id), c_ledger_net);
        // The network has other chains too, and the decree must name the one that takes anchors.
        EXPECT_EQ(zyr_test::value_of(d->chain_id), m_zero->id);
        EXPECT_GT(zyr_test::value_of(d->signs_size), 0u);
        zyr_hash_fast_t in_decree = {};
        uint64_t node = 0;
        zyr_chain_addr_t signing = {};
        // The stake's hash, the node and the signing address are read back from the decree, the
        // last two having come from the stake output, since the approval was given only the hash.
        EXPECT_EQ(zyr_chain_datum_decree_get_hash(d, &in_decree), 0);
        EXPECT_EQ(memcmp(&in_decree, &h, sizeof(h)), 0);
        EXPECT_EQ(zyr_chain_datum_decree_get_stake_signer_node_addr(d, &node), 0);
        EXPECT_EQ(node, 0x5151u);
        EXPECT_EQ(zyr_chain_datum_decree_get_stake_signing_addr(d, &signing), 0);
        EXPECT_EQ(memcmp(&signing, &m_key_addr, sizeof(signing)), 0);
        char *placed = zyr_chain_net_srv_stake_decree_put(d, &m_net);
        ASSERT_NE(placed, nullptr);
        // The returned text is the key of the datum in the mempool. The decree, the text and the
        // fetched datum are separate allocations, and all three are freed below.
        zyr_chain_datum_t *datum = zyr_chain_mempool_datum_get(m_zero, placed);
        ASSERT_NE(datum, nullptr);
        EXPECT_EQ(zyr_test::value_of(datum->header.type_id), ZYR_CHAIN_DATUM_DECREE);
        // The datum holds the decree with its signatures, so its size is that of the whole decree
        // and not just d->data_size.
        EXPECT_EQ(zyr_test::value_of(datum->header.data_size), zyr_chain_datum_decree_get_size(d));
        free(datum);
        free(placed);
        free(d);
    }
}

TEST_F(StakeDecreeTest, StakesThatCannotBeApproved)
{
    // Consumed by a later transaction: the log names it.
    zyr_hash_fast_t used = stake();
    tx_builder spender;
    spender.in_cond(used, 0).tsd(0x7005, "spender");
    store(spender, "mTKN");
    // Storing the spender does not by itself mark the stake as used; this step records the spender
    // against output 0.
    spend(used, 0, spender);
    EXPECT_EQ(zyr_chain_net_srv_stake_decree_approve(&m_net, &used, m_cert), nullptr);
    EXPECT_TRUE(m_log.has("Requested conditional transaction is already used out by " + node_test::hex(spender.tx_hash())));
    // Paid in another ticker.
    zyr_hash_fast_t other = stake("KELP");
    EXPECT_EQ(zyr_chain_net_srv_stake_decree_approve(&m_net, &other, m_cert), nullptr);
    EXPECT_TRUE(m_log.has("Requested conditional transaction have another ticker (not mTKN)"));
    // A key already delegated.
    zyr_hash_fast_t fresh = stake();
    zyr_stream_node_addr_t n = {0x5151};
    // The key is delegated directly, without a decree, which is enough for the key and node check
    // in the approval to refuse it.
    zyr_chain_net_srv_stake_key_delegate(&m_net, &m_key_addr, &fresh, u(1000), &n, nullptr);
    EXPECT_EQ(zyr_chain_net_srv_stake_decree_approve(&m_net, &fresh, m_cert), nullptr);
    EXPECT_TRUE(m_log.has("Key and node verification error"));
    // Removing the key shows that the delegation was the only obstacle: the same stake is approved
    // just below.
    zyr_chain_net_srv_stake_key_invalidate(&m_key_addr);

    // No anchor-capable chain: no decree; no decree-capable chain: not placed.
    zyr_chain_datum_decree_t *d = zyr_chain_net_srv_stake_decree_approve(&m_net, &fresh, m_cert);
    ASSERT_NE(d, nullptr);
    // A count of 0 hides both types from the searches and leaves the array itself in place, so one
    // line sets up both refusals.
    m_zero->datum_types_count = 0;
    EXPECT_EQ(zyr_chain_net_srv_stake_decree_approve(&m_net, &fresh, m_cert), nullptr);
    EXPECT_TRUE(m_log.has("No chain supported anchor datum type"));
    EXPECT_EQ(zyr_chain_net_srv_stake_decree_put(d, &m_net), nullptr);
    EXPECT_TRUE(m_log.has("No chain supported decree datum type"));
    // The real count is put back before TearDown deletes the chain.
    m_zero->datum_types_count = 2;
    // A refused placement leaves the decree with the caller, who frees it.
    free(d);
}

} // namespace

namespace {

// The delegation passes the real ledger's check, with the delegated token declared.
class StakeTxLedgerCheckTest : public ledger_test::TxCheckFixture {};

// The other tests compare the built items; this one hands the same kind of transaction to the
// ledger's own check, so both sides must agree on the layout.
TEST_F(StakeTxLedgerCheckTest, TheLedgerAcceptsTheDelegation)
{
    ledger_test::token_datum d = decl("mTKN");
    d.total_supply = 0;
    // The delegated token has to be declared before any output in it can pass the check, so this
    // comes before the seeding.
    ASSERT_EQ(add(d.build()), 0);
    // The amounts cover the stake of 100 and the fee of 5 exactly, so the transaction carries no
    // change.
    seed_std(100, "mTKN");
    seed_std(5, "TKN");
    zyr_chain_addr_t l_validator = node_test::addr(0x77, ledger_test::c_ledger_net);
    zyr_chain_datum_tx_t *tx = zyr_chain_net_srv_stake_tx_create(&m_net, m_payer, u(100), u(5), &l_validator, 0x4242,
                                                                 nullptr, uint256_0, nullptr, nullptr);
    ASSERT_NE(tx, nullptr);
    zyr_hash_fast_t h = {};
    ASSERT_TRUE(zyr_chain_datum_tx_get_hash(tx, &h));
    // The call only checks and does not store, so the transaction still belongs to the test and is
    // deleted below. The log is printed on failure, because the code alone does not tell the
    // reason.
    EXPECT_EQ(zyr_ledger_tx_add_check(ledger(), tx, zyr_chain_datum_tx_get_size(tx), &h), 0) << m_log.dump();
    zyr_chain_datum_tx_delete(tx);
}

} // namespace
