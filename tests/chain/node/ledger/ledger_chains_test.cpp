// Conditional transaction chains: the newest transaction of a chain, the one that opened
// it, DEX orders followed by their root, and chains that damaged records make loop.
#include "chain/node/ledger/ledger_test_support.h"

namespace {

using namespace ledger_test;

constexpr auto PAY = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY, DEX = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX,
               SHARED = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED;

// Holds two signing keys so that orders can come from one owner or from different signers. The
// keys are deleted before the base class tears the ledger down.
class LedgerChainsTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        create(0x0101);
        m_key = gdb_test::sign_key("order-owner");
        m_other = gdb_test::sign_key("someone-else");
    }
    void TearDown() override
    {
        zyr_enc_key_delete(m_key);
        zyr_enc_key_delete(m_other);
        LedgerFixture::TearDown();
    }
    static void pay_out(tx_builder &a_tx, uint64_t a_value)
    {
        zyr_hash_fast_t pkey = hash(0x77);
        // ASSERT_EQ returns only from this helper, so a failure here marks the test as failed but
        // the caller carries on with the transaction as it is.
        ASSERT_EQ(zyr_chain_datum_tx_add_out_cond_item(&a_tx.tx, &pkey, 5, u(a_value), uint256_0, 1, nullptr, 0), 1);
    }
    static void dex_out(tx_builder &a_tx, const zyr_hash_fast_t *a_root, uint64_t a_value = 100)
    {
        // A null a_root makes an order that opens a chain. An update passes the hash of the
        // opening order instead, and the walk uses it to tell which chain the output belongs to.
        zyr_chain_addr_t seller = addr(0x5E);
        add_owned(a_tx, zyr_chain_datum_tx_item_out_cond_create_srv_dex(10, c_ledger_net, u(a_value), c_ledger_net, "BUY",
                                                                        u(3), &seller, a_root, 0, 1, 0, 0, nullptr, 0));
    }
    static void sign(tx_builder &a_tx, zyr_enc_key_t *a_key) { ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&a_tx.tx, a_key), 1); }
    zyr_hash_fast_t final_of(zyr_chain_tx_out_cond_subtype_t a_sub, const zyr_hash_fast_t &a_hash, bool a_strict)
    {
        return zyr_ledger_get_final_chain_tx_hash(ledger(), a_sub, &a_hash, a_strict);
    }
    zyr_enc_key_t *m_key = nullptr, *m_other = nullptr;
};

TEST_F(LedgerChainsTest, UnstoredHashAndMissingSubtype)
{
    zyr_hash_fast_t unknown = hash(0x42);
    // For PAY and SHARED a hash the ledger does not hold comes back unchanged, so a non-blank
    // answer is no proof that the transaction is stored. DEX answers blank for the same hash.
    EXPECT_TRUE(same(final_of(PAY, unknown, true), unknown));
    EXPECT_TRUE(same(final_of(SHARED, unknown, false), unknown));
    EXPECT_TRUE(blank(final_of(DEX, unknown, false)));
    zyr_hash_fast_t blank_hash = {};
    EXPECT_TRUE(blank(final_of(PAY, blank_hash, false)));
    EXPECT_TRUE(m_log.has("zyr_ledger_get_final_chain_tx_hash():"));

    tx_builder plain;
    plain.out(addr(1), 5);
    zyr_hash_fast_t h = store(plain);
    // The transaction is stored but has no PAY output: the strict call answers blank, the lenient
    // one gives back the hash it was asked about.
    EXPECT_TRUE(blank(final_of(PAY, h, true)));
    EXPECT_TRUE(same(final_of(PAY, h, false), h));
    EXPECT_TRUE(blank(zyr_ledger_get_first_chain_tx_hash(ledger(), plain.tx, PAY))); // no in_cond
}

TEST_F(LedgerChainsTest, ThreePaymentsChainedEndAtTheThird)
{
    tx_builder t1, t2, t3;
    t1.out(addr(1), 1);
    pay_out(t1, 50); // output 1
    zyr_hash_fast_t h1 = store(t1);
    // The payment is output 1 of t1 because the plain output was added first. In t2 and t3 it is
    // output 0.
    t2.in_cond(h1, 1);
    pay_out(t2, 40);
    zyr_hash_fast_t h2 = store(t2);
    t3.in_cond(h2, 0);
    pay_out(t3, 30);
    zyr_hash_fast_t h3 = store(t3);
    // The forward walk follows the spenders recorded on stored outputs, not the inputs of later
    // transactions, so each link has to be recorded as well as built into in_cond.
    spend(h1, 1, t2);
    spend(h2, 0, t3);
    EXPECT_TRUE(same(final_of(PAY, h1, true), h3));
    EXPECT_TRUE(same(final_of(PAY, h2, false), h3));
    EXPECT_TRUE(same(final_of(PAY, h3, true), h3));
    // The way back needs no spender records: it goes from input to input, t3 to h2 to h1, and ends
    // at the transaction that has no conditional input.
    EXPECT_TRUE(same(zyr_ledger_get_first_chain_tx_hash(ledger(), t3.tx, PAY), h1));
    EXPECT_TRUE(same(zyr_ledger_get_first_chain_tx_hash(ledger(), t2.tx, PAY), h1));
    // A first input naming the blank hash leads nowhere.
    tx_builder orphan;
    orphan.in_cond(zyr_hash_fast_t{}, 0);
    EXPECT_TRUE(blank(zyr_ledger_get_first_chain_tx_hash(ledger(), orphan.tx, PAY)));
}

TEST_F(LedgerChainsTest, DexOrderRootUpdateAndPurchase)
{
    tx_builder open, update, purchase;
    dex_out(open, nullptr);
    sign(open, m_key);
    zyr_hash_fast_t h_open = store(open);
    // Starts as a junk non-null pointer, so reading cond->subtype below works only if the call has
    // stored a real output there, which it does even when the hash it returns is blank.
    zyr_chain_tx_out_cond_t *cond = (zyr_chain_tx_out_cond_t *)1;
    EXPECT_TRUE(blank(zyr_ledger_get_first_chain_tx_hash_ex(ledger(), open.tx, DEX, &cond)));
    ASSERT_NE(cond, nullptr);
    EXPECT_EQ(cond->subtype, DEX);

    update.in_cond(h_open, 0);
    update.out_std(addr(2), 1, "BUY"); // change first: the order output is output 1
    dex_out(update, &h_open, 60);
    sign(update, m_key);
    zyr_hash_fast_t h_update = store(update);
    spend(h_open, 0, update);
    EXPECT_TRUE(same(zyr_ledger_get_first_chain_tx_hash_ex(ledger(), update.tx, DEX, &cond), h_open));
    EXPECT_TRUE(same(final_of(DEX, h_open, true), h_update));

    // A purchase whose order output belongs to another root ends the walk.
    zyr_hash_fast_t other_root = hash(0x99);
    purchase.in_cond(h_update, 0);
    dex_out(purchase, &other_root, 10);
    zyr_hash_fast_t h_purchase = store(purchase);
    (void)h_purchase;
    // Output 1 of the update is the order, since its change is output 0. With that output spent
    // under another root, the strict call has no open order to name, while the lenient one still
    // gives the last transaction of this root, h_update.
    spend(h_update, 1, purchase);
    EXPECT_TRUE(blank(final_of(DEX, h_open, true)));
    EXPECT_TRUE(same(final_of(DEX, h_open, false), h_update));
}

TEST_F(LedgerChainsTest, OrdersOfOneSignerGiveTheFirstRoot)
{
    tx_builder o1, o2, o3, mine, mixed;
    dex_out(o1, nullptr, 100);
    sign(o1, m_key);
    dex_out(o2, nullptr, 200);
    sign(o2, m_key);
    dex_out(o3, nullptr, 300);
    sign(o3, m_other);
    zyr_hash_fast_t h1 = store(o1), h2 = store(o2), h3 = store(o3);
    // Both inputs, 100 + 200, are orders signed by m_key, so the root of the first input stands
    // for the transaction. The mixed one below joins orders of two signers and gets a blank hash.
    mine.in_cond(h1, 0).in_cond(h2, 0).out(addr(3), 300);
    sign(mine, m_key);
    EXPECT_TRUE(same(zyr_ledger_get_first_chain_tx_hash(ledger(), mine.tx, DEX), h1));
    mixed.in_cond(h1, 0).in_cond(h3, 0).out(addr(3), 400);
    sign(mixed, m_key);
    EXPECT_TRUE(blank(zyr_ledger_get_first_chain_tx_hash(ledger(), mixed.tx, DEX)));
    // A single input gives its root whoever signed it.
    tx_builder single;
    single.in_cond(h3, 0).out(addr(3), 300);
    sign(single, m_key);
    EXPECT_TRUE(same(zyr_ledger_get_first_chain_tx_hash(ledger(), single.tx, DEX), h3));
}

TEST_F(LedgerChainsTest, DamagedRecordsThatLoopStopWithABlankAnswer)
{
    // Spender hashes are loaded, not recomputed: two records naming each other as spenders.
    tx_builder a, b;
    pay_out(a, 10);
    pay_out(b, 20);
    zyr_hash_fast_t ha = store(a), hb = store(b);
    // The walk goes from a to b and back to a. It gives up after 2 steps, which equals the number
    // of transactions stored so far; with the third record below the limit reads 3.
    spend(ha, 0, b);
    spend(hb, 0, a);
    EXPECT_TRUE(blank(final_of(PAY, ha, false)));
    EXPECT_TRUE(m_log.has("the chain does not end after 2 steps"));

    // A record stored under the hash its own first input names.
    tx_builder self;
    zyr_hash_fast_t key = hash(0x31);
    self.in_cond(key, 0);
    pay_out(self, 5);
    // A transaction cannot contain its own hash, so the record is built by hand under a key chosen
    // beforehand, the same one its input names.
    zyr_ledger_tx_item_t *item = zyr_ledger_pvt_tx_item_new(ledger(), self.tx, &key, "TKN");
    ASSERT_EQ(zyr_ledger_pvt_tx_item_insert(ledger(), item), 0);
    // Without clearing, the message from the first loop could satisfy a later check.
    m_log.clear();
    EXPECT_TRUE(blank(zyr_ledger_get_first_chain_tx_hash(ledger(), self.tx, PAY)));
    EXPECT_TRUE(m_log.has("zyr_ledger_get_first_chain_tx_hash_ex: the chain does not end after 3 steps"));

    // The order walk too.
    tx_builder o, p;
    dex_out(o, nullptr);
    zyr_hash_fast_t ho = store(o);
    p.in_cond(ho, 0);
    dex_out(p, &ho);
    zyr_hash_fast_t hp = store(p);
    // The first link is a proper one: p carries ho as its root, so the walk accepts it as an
    // update and reaches the record that points to itself.
    spend(ho, 0, p);
    spend(hp, 0, p); // damaged: the update names itself as its spender
    m_log.clear();
    EXPECT_TRUE(blank(final_of(DEX, ho, false)));
    EXPECT_TRUE(m_log.has("the chain does not end after"));
}

} // namespace
