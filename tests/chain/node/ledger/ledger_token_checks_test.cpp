// The shared checks against a real ledger: token address permissions over blockchain time,
// PoA signatures of transactions and the owner of a conditional chain.
#include "chain/node/ledger/ledger_token_test_support.h"

namespace {

using namespace ledger_test;

class LedgerTokenChecksTest : public TokenFixture {
protected:
    void SetUp() override
    {
        TokenFixture::SetUp();
        create(0x0101);
    }
    int sender(zyr_ledger_token_item_t *a_token, const zyr_chain_addr_t &a_addr)
    {
        return zyr_ledger_pvt_addr_check(ledger(), a_token, &a_addr, false);
    }
    int receiver(zyr_ledger_token_item_t *a_token, const zyr_chain_addr_t &a_addr)
    {
        return zyr_ledger_pvt_addr_check(ledger(), a_token, &a_addr, true);
    }
    static void sign(tx_builder &a_tx, zyr_enc_key_t *a_key)
    {
        ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&a_tx.tx, a_key), 1);
    }
    static void pay_out(tx_builder &a_tx)
    {
        zyr_hash_fast_t l_pkey = hash(0x70);
        ASSERT_EQ(zyr_chain_datum_tx_add_out_cond_item(&a_tx.tx, &l_pkey, 1, u(10), uint256_0, 1, nullptr, 0), 1);
    }
    // A signature by the key over any bytes.
    struct signature {
        zyr_sign_t *s;
        explicit signature(zyr_enc_key_t *a_key) : s(zyr_sign_create(a_key, "owner", 5)) {}
        ~signature() { free(s); }
    };
};

TEST_F(LedgerTokenChecksTest, AddressPermissionsCountFromTheirAddedTime)
{
    const zyr_chain_addr_t a = addr(0x21), b = addr(0x22), blank_addr = {};
    token_datum d = decl();
    d.flags = 0x0002; // senders blocked unless allowed
    d.section(ZYR_CHAIN_DATUM_TOKEN_TSD_TYPE_TX_SENDER_ALLOWED_ADD, addr_bytes(a));
    ASSERT_EQ(add(d.build()), 0);
    zyr_ledger_token_item_t *t = token();
    uint64_t added = t->tx_send_allow[0].added_time;
    ledger()->priv->blockchain_time = added - 1;
    EXPECT_EQ(sender(t, a), 11);
    ledger()->priv->blockchain_time = added;
    EXPECT_EQ(sender(t, a), 0);
    EXPECT_EQ(sender(t, b), 11);
    EXPECT_EQ(receiver(t, b), 0);
    // 0x04 passes every sender before the list is read.
    t->flags = 0x0006;
    EXPECT_EQ(sender(t, b), 0);
    // Block-list mode refuses the listed address only.
    t->flags = 0x0010;
    t->tx_send_block = t->tx_send_allow;
    EXPECT_EQ(sender(t, a), 11);
    EXPECT_EQ(sender(t, b), 0);
    // The receiving side, and a blank address whatever the flags.
    t->flags = 0x0020;
    EXPECT_EQ(receiver(t, b), 11);
    t->flags = 0x0028;
    EXPECT_EQ(receiver(t, b), 0);
    t->flags = 0x01FF & ~0x0C;
    EXPECT_EQ(receiver(t, blank_addr), 0);
    EXPECT_EQ(sender(t, blank_addr), 0);
    EXPECT_EQ(zyr_ledger_pvt_addr_check(ledger(), nullptr, &a, false), 1);
    EXPECT_TRUE(m_log.has("s_ledger_addr_check():"));
}

TEST_F(LedgerTokenChecksTest, PoaSignatureIsTheFirstSignature)
{
    std::vector<zyr_pkey_t *> poa = {zyr_pkey_from_enc_key(m_keys[1])};
    m_net.poa_keys = poa.data();
    m_net.poa_keys_count = poa.size();
    tx_builder foreign_first, poa_first, unsigned_tx;
    foreign_first.out(addr(1), 1);
    sign(foreign_first, m_keys[0]);
    sign(foreign_first, m_keys[1]);
    poa_first.out(addr(1), 1);
    sign(poa_first, m_keys[1]);
    unsigned_tx.out(addr(1), 1);
    EXPECT_FALSE(zyr_ledger_tx_poa_signed(ledger(), foreign_first.tx));
    EXPECT_TRUE(zyr_ledger_tx_poa_signed(ledger(), poa_first.tx));
    EXPECT_FALSE(zyr_ledger_tx_poa_signed(ledger(), unsigned_tx.tx));
    // Key kinds map to key types before the bytes are compared.
    zyr_sign_t *s = zyr_chain_datum_tx_get_sign(poa_first.tx, 0);
    EXPECT_EQ(zyr_ledger_pvt_pkey_sign_compare(poa[0], s), 0);
    poa[0]->header.type = ZYR_PKEY_TYPE_SIGN_FALCON;
    EXPECT_EQ(zyr_ledger_pvt_pkey_sign_compare(poa[0], s), 1);
    EXPECT_EQ(zyr_ledger_pvt_pkey_sign_compare(nullptr, s), -1);
    m_net.poa_keys = nullptr;
    m_net.poa_keys_count = 0;
    free(poa[0]);
}

TEST_F(LedgerTokenChecksTest, OwnerOfAConditionalChainSignedItsFirstTransaction)
{
    constexpr auto PAY = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_PAY;
    tx_builder open, next;
    pay_out(open);
    sign(open, m_keys[0]);
    zyr_hash_fast_t h_open = store(open);
    next.in_cond(h_open, 0);
    pay_out(next);
    sign(next, m_keys[1]);
    zyr_hash_fast_t h_next = store(next);
    spend(h_open, 0, next);
    signature by_a(m_keys[0]), by_b(m_keys[1]);
    EXPECT_TRUE(zyr_ledger_check_condition_owner(ledger(), &h_open, PAY, 0, by_a.s));
    EXPECT_FALSE(zyr_ledger_check_condition_owner(ledger(), &h_open, PAY, 0, by_b.s));
    EXPECT_TRUE(zyr_ledger_check_condition_owner(ledger(), &h_next, PAY, 0, by_a.s));
    EXPECT_FALSE(zyr_ledger_check_condition_owner(ledger(), &h_next, PAY, 0, by_b.s));
    zyr_hash_fast_t nowhere = hash(0x4E);
    EXPECT_FALSE(zyr_ledger_check_condition_owner(ledger(), &nowhere, PAY, 0, by_a.s));
    EXPECT_TRUE(m_log.has("Can't find tx 0x4E4E"));
    EXPECT_FALSE(zyr_ledger_check_condition_owner(ledger(), &h_open, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_SRV_DEX, 0, by_a.s));
    EXPECT_TRUE(m_log.has("Can't find owner for tx"));
    EXPECT_FALSE(zyr_ledger_check_condition_owner(ledger(), &h_open, PAY, 0, nullptr));
}

} // namespace
