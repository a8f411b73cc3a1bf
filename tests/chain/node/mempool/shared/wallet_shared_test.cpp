// Shared-funds wallets: hold lists in their stored format, refill and take builders, and
// co-signing by owners only, each once.
#include <gtest/gtest.h>

#include <json-c/json.h>

#include "chain/common/zyr_chain_net_tx.h"
#include "chain/node/mempool/shared/zyr_chain_wallet_shared.h"
#include "chain/node/node_test_support.h"
#include "sdk/crypto/zyr_pkey.h"

namespace {

using namespace node_test;

// Builds shared-funds transactions from stubbed ledger data and compares the resulting items,
// error texts and stored hold lists with literal values. Stub functions set in the fixture stand
// in for the ledger: any lookup by hash returns g_final, and spendable outputs come from the
// ledger_outs() table. A test therefore sets both before it calls a take or refill builder.
// Failures are read back from m_reply, the JSON array that the builders write their errors to.
constexpr uint8_t IN = ZYR_CHAIN_TX_ITEM_TYPE_IN, IN_COND = ZYR_CHAIN_TX_ITEM_TYPE_IN_COND,
                  OUT_STD = ZYR_CHAIN_TX_ITEM_TYPE_OUT_STD, COND = ZYR_CHAIN_TX_ITEM_TYPE_OUT_COND,
                  SIG = ZYR_CHAIN_TX_ITEM_TYPE_SIG, TSD = ZYR_CHAIN_TX_ITEM_TYPE_TSD;
constexpr uint8_t FEE_SUB = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_FEE, SHARED_SUB = ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED;

// Owners are named by the hash of their public key, so the tests derive it from the signing key.
// The temporary public key is freed here and the hash is returned by value.
zyr_hash_fast_t key_hash(zyr_enc_key_t *k)
{
    zyr_pkey_t *p = zyr_pkey_from_enc_key(k);
    zyr_hash_fast_t h;
    zyr_pkey_get_hash(p, &h);
    free(p);
    return h;
}


// The transaction that s_find returns for every hash. The fixture owns it: a test assigns the
// result of hold() and TearDown deletes it.
zyr_chain_datum_tx_t *g_final = nullptr;
std::string g_ticker = "TKN";
// The answer is 0xF1 whatever hash is asked about. The tests pass 0xF0 to the builders, so an
// input showing 0xF1 proves that the end of the chain is spent and not the transaction the caller
// named.
zyr_hash_fast_t s_final_hash(zyr_ledger_t *, int, const zyr_hash_fast_t *, bool) { return hash(0xF1); }
zyr_chain_datum_tx_t *s_find(void *, const zyr_hash_fast_t *) { return g_final; }
const char *s_ticker(void *, const zyr_hash_fast_t *) { return g_ticker.c_str(); }

class SharedTest : public NodeFixture {
protected:
    void SetUp() override
    {
        NodeFixture::SetUp();
        // The hold lists are kept in groups whose names start with "local.", which this cluster
        // mask covers.
        ASSERT_NE(add_cluster("local.*", 0), nullptr);
        view().outs_unspent_by_addr = ledger_outs_unspent;
        view().tx_find_by_hash = s_find;
        view().tx_get_token_ticker_by_hash = s_ticker;
        m_node.final_chain_tx_hash = s_final_hash;
        // The order matters: tests take the keys by index, 0 and 1 as owners and 2 as the
        // outsider.
        for (const char *seed : {"owner-a", "owner-b", "stranger"})
            m_keys.push_back(gdb_test::sign_key(seed));
        // The table and the ticker outlive a single test, so both are reset here.
        ledger_outs().clear();
        g_ticker = "TKN";
    }
    void TearDown() override
    {
        zyr_chain_datum_tx_delete(g_final);
        // The pointer is global, so it is cleared to keep the next test from finding or deleting a
        // freed transaction.
        g_final = nullptr;
        for (auto *k : m_keys)
            zyr_enc_key_delete(k);
        json_object_put(m_reply);
        NodeFixture::TearDown();
    }
    // A shared output of `value` owned by the given keys (by hash), signed by `signer`.
    zyr_chain_datum_tx_t *hold(uint64_t a_value, std::vector<zyr_enc_key_t *> a_owners, zyr_enc_key_t *a_signer,
                               const zyr_chain_addr_t *a_owner_addr = nullptr)
    {
        // The condition carries the key hashes and not the keys, so a later signer is matched by
        // hash.
        std::vector<zyr_hash_fast_t> hashes;
        for (auto *k : a_owners)
            hashes.push_back(key_hash(k));
        zyr_chain_tx_out_cond_t *cond = zyr_chain_datum_tx_item_out_cond_create_wallet_shared_ext(
            7, u(a_value), 1, a_owner_addr, a_owner_addr ? 1 : 0, hashes.data(), hashes.size(), "tag");
        zyr_chain_datum_tx_t *tx = zyr_chain_datum_tx_create();
        EXPECT_EQ(zyr_chain_datum_tx_add_item(&tx, cond), 1);
        // The item was copied into the transaction, so the condition is freed here. The finished
        // transaction belongs to the caller.
        free(cond);
        if (a_signer) {
            EXPECT_EQ(zyr_chain_datum_tx_add_sign_item(&tx, a_signer), 1);
        }
        return tx;
    }
    std::string error_text()
    {
        return m_reply ? json_object_to_json_string(m_reply) : "";
    }
    std::vector<zyr_enc_key_t *> m_keys;
    json_object *m_reply = json_object_new_array();
};

// Writes the lowest n bytes of a value, least significant first: le(4, 8) is the byte 4 followed
// by seven zero bytes. With n at most 8 the shift stays below 64 bits.
std::string le(uint64_t v, int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s.push_back((char)(v >> (8 * i)));
    return s;
}

TEST_F(SharedTest, HoldListsInTheirStoredFormat)
{
    zyr_enc_key_t *a = m_keys[0], *b = m_keys[1];
    // The two refusals have their own codes: 3 for no transaction, 7 for one without a shared
    // output.
    EXPECT_EQ(zyr_chain_wallet_shared_hold_tx_add(nullptr, "testnet"), 3);
    tx_builder plain;
    plain.out(addr(1), 1);
    EXPECT_EQ(zyr_chain_wallet_shared_hold_tx_add(plain.tx, "testnet"), 7);

    // Created by a, owned by a and b: a has a creator and an owner entry.
    zyr_chain_datum_tx_t *tx = hold(100, {a, b}, a);
    ASSERT_EQ(zyr_chain_wallet_shared_hold_tx_add(tx, "testnet"), 0);
    ASSERT_EQ(zyr_chain_wallet_shared_hold_tx_add(tx, "testnet"), 0);  // recorded twice: appended twice
    zyr_hash_fast_t txh;
    zyr_chain_datum_tx_get_hash(tx, &txh);
    const std::string txs((const char *)txh.raw, 32);
    size_t size = 0;
    uint8_t *rec = zyr_global_db_get_sync("local.wallet_shared.testnet", hex(key_hash(a)).c_str(), &size, nullptr, nullptr);
    ASSERT_NE(rec, nullptr);
    // A list is 48 zero bytes, an 8-byte entry count, then entries of 36 bytes: a 4-byte role, 0
    // for creator and 1 for owner, and the transaction hash. Two recordings give a four entries,
    // 56 + 4 * 36 = 200 bytes, with the creator entry first each time.
    std::string expect = std::string(48, '\0') + le(4, 8) + le(0, 4) + txs + le(1, 4) + txs + le(0, 4) + txs + le(1, 4) + txs;
    EXPECT_EQ(std::string((const char *)rec, size), expect);
    free(rec);
    rec = zyr_global_db_get_sync("local.wallet_shared.testnet", hex(key_hash(b)).c_str(), &size, nullptr, nullptr);
    // Key b only owns, so it gets one entry for each recording: 56 + 2 * 36 = 128 bytes.
    EXPECT_EQ(std::string((const char *)rec, size), std::string(48, '\0') + le(2, 8) + le(1, 4) + txs + le(1, 4) + txs);
    free(rec);
    size_t n = 0;
    zyr_global_db_obj_t *keys = zyr_global_db_get_all_sync("local.wallet_shared_pkeys", &n);
    // Unlike the hold lists, the public keys are stored once each, so recording twice still leaves
    // two.
    EXPECT_EQ(n, 2u);
    zyr_global_db_objs_delete(keys, n);

    zyr_hash_fast_t ha = key_hash(a), hb = key_hash(b);
    json_object *created = zyr_chain_wallet_shared_get_tx_hashes_json(&ha, "testnet", c_net_id);
    ASSERT_NE(created, nullptr);
    // Only the creator entries are listed, and the repeated hash is not merged.
    EXPECT_EQ(json_object_array_length(created), 2u);
    EXPECT_STREQ(json_object_get_string(json_object_object_get(json_object_array_get_idx(created, 0), "tx_hash")),
                 hex(txh).c_str());
    json_object_put(created);
    // A list without a matching entry gives null and not an empty array, so callers must test for
    // it.
    EXPECT_EQ(zyr_chain_wallet_shared_get_tx_hashes_json(&hb, "testnet", c_net_id), nullptr);  // never created one
    json_object *owned = zyr_chain_wallet_shared_get_tx_hashes_owner_json(&hb, "testnet", c_net_id);
    EXPECT_EQ(json_object_array_length(owned), 2u);
    json_object_put(owned);

    // A record whose length disagrees with its count is neither read nor grown.
    std::string bad = std::string(48, '\0') + le(5, 8);
    zyr_global_db_set_sync("local.wallet_shared.testnet", hex(hb).c_str(), bad.data(), bad.size(), false);
    EXPECT_EQ(zyr_chain_wallet_shared_get_tx_hashes_owner_json(&hb, "testnet", c_net_id), nullptr);
    // The call still reports 0 although the list of b cannot be extended; the unchanged bytes
    // below are what shows the refusal.
    ASSERT_EQ(zyr_chain_wallet_shared_hold_tx_add(tx, "testnet"), 0);
    rec = zyr_global_db_get_sync("local.wallet_shared.testnet", hex(hb).c_str(), &size, nullptr, nullptr);
    EXPECT_EQ(std::string((const char *)rec, size), bad);
    free(rec);
    zyr_chain_datum_tx_delete(tx);
}

TEST_F(SharedTest, TakeByAnOwnerAndCoSigningOncePerOwner)
{
    zyr_enc_key_t *a = m_keys[0], *b = m_keys[1], *x = m_keys[2];
    g_final = hold(100, {a, b}, a);
    // A single output of 30 pays the fee; the amounts taken come from the shared output itself.
    ledger_outs()["TKN"] = {{0x31, 30}};
    zyr_hash_fast_t holdh = hash(0xF0);
    zyr_chain_addr_t to[2] = {addr(0x41), addr(0x42)};
    uint256_t values[2] = {u(60), u(40)};

    // A stranger may not compose a take.
    EXPECT_EQ(zyr_chain_wallet_shared_taking_tx_create(m_reply, c_net_id, x, to, values, 2, u(10), &holdh, nullptr),
              nullptr);
    EXPECT_NE(error_text().find("restrict provided sign key"), std::string::npos);
    // The whole balance to two receivers: a zero-value shared output remains.
    zyr_chain_datum_tx_t *take =
        zyr_chain_wallet_shared_taking_tx_create(m_reply, c_net_id, a, to, values, 2, u(10), &holdh, nullptr);
    ASSERT_NE(take, nullptr) << error_text();
    zyr_chain_addr_t a_addr;
    EXPECT_EQ(zyr_chain_addr_fill_from_key(&a_addr, a, c_net_id), 0);
    // The shared side gives 60 + 40 out of 100 and leaves a shared output of 0. The fee side is
    // separate: 30 in, 10 for the fee and 20 back to the address of the composing key. The order
    // of the items is compared too.
    EXPECT_EQ(items_of(take), (std::vector<item_t>{{IN, 0, "", 0x31},
                                                   {IN_COND, 0, "", 0xF1},
                                                   {OUT_STD, 60, "TKN", 0x41},
                                                   {OUT_STD, 40, "TKN", 0x42},
                                                   {COND, 0, "", SHARED_SUB},
                                                   {TSD, 19, "", 0},
                                                   {TSD, 20, "", 0},
                                                   {COND, 10, "", FEE_SUB},
                                                   {OUT_STD, 20, "TKN", a_addr.hash.raw[0]},
                                                   {SIG, 0, "", 0}}));
    // One receiver: no receiver count.
    zyr_chain_datum_tx_t *one =
        zyr_chain_wallet_shared_taking_tx_create(m_reply, c_net_id, b, to, values, 1, u(10), &holdh, nullptr);
    ASSERT_NE(one, nullptr);
    for (const item_t &i : items_of(one))
        EXPECT_FALSE(i.type == TSD && i.value == 19);
    zyr_chain_datum_tx_delete(one);
    // One more than the 100 held; the free output of 30 does not make up the difference.
    uint256_t too_much[1] = {u(101)};
    EXPECT_EQ(zyr_chain_wallet_shared_taking_tx_create(m_reply, c_net_id, a, to, too_much, 1, u(10), &holdh, nullptr),
              nullptr);
    EXPECT_NE(error_text().find("have not enough funs"), std::string::npos);

    // b co-signs once; a again, b again and the stranger are refused.
    zyr_chain_datum_tx_t *signed_b = zyr_chain_wallet_shared_taking_tx_sign(m_reply, c_net_id, b, take);
    ASSERT_NE(signed_b, nullptr) << error_text();
    EXPECT_EQ(zyr_chain_datum_tx_get_size(signed_b) > zyr_chain_datum_tx_get_size(take), true);
    // Key a signed when it composed the take, so its own co-signing is already a repeat. The last
    // case passes the hold itself, which is not a take even though b is one of its owners.
    struct {
        zyr_chain_datum_tx_t *tx;
        zyr_enc_key_t *key;
        const char *error;
    } refused[] = {
        {take, a, "Sign is already present in taking tx"},
        {signed_b, b, "Sign is already present in taking tx"},
        {take, x, "Requested conditional transaction restrict provided sign key"},
        {g_final, b, "No need to sign holding TX"},
    };
    for (auto &r : refused) {
        // The reply collects errors, so a fresh one is needed for each case. Otherwise the second
        // case would pass on the text left by the first, which expects the same message.
        json_object_put(m_reply);
        m_reply = json_object_new_array();
        EXPECT_EQ(zyr_chain_wallet_shared_taking_tx_sign(m_reply, c_net_id, r.key, r.tx), nullptr) << r.error;
        EXPECT_NE(error_text().find(r.error), std::string::npos) << error_text();
        EXPECT_NE(error_text().find("\"code\": 7"), std::string::npos) << error_text();
    }
    // A take that already holds as many signatures as there are owners takes no more.
    zyr_chain_datum_tx_t *foreign = nullptr;
    {
        // Built by hand because the signing call refuses a stranger. With x and a signed, two
        // signatures stand against two owners, so b is turned away although it is an owner and has
        // not signed.
        tx_builder t;
        t.in_cond(hash(0xF1), 0);
        // This points into g_final and is not freed here; adding the item copies it.
        zyr_chain_tx_out_cond_t *c = zyr_chain_datum_tx_out_cond_get(g_final, ZYR_CHAIN_TX_OUT_COND_SUBTYPE_WALLET_SHARED, nullptr);
        ASSERT_EQ(zyr_chain_datum_tx_add_item(&t.tx, c), 1);
        ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&t.tx, x), 1);
        ASSERT_EQ(zyr_chain_datum_tx_add_sign_item(&t.tx, a), 1);
        foreign = t.tx;
        // The transaction is detached from the builder so that it can be used after this scope and
        // deleted by the test.
        t.tx = nullptr;
    }
    EXPECT_EQ(zyr_chain_wallet_shared_taking_tx_sign(m_reply, c_net_id, b, foreign), nullptr);
    EXPECT_NE(error_text().find("Too many signs in taking tx"), std::string::npos);
    zyr_chain_datum_tx_delete(foreign);
    zyr_chain_datum_tx_delete(signed_b);
    zyr_chain_datum_tx_delete(take);
}

// The one output of 40 covers everything: 20 goes into the shared output, raising it from 100 to
// 120, 5 is the network fee and 10 the transaction fee. That leaves 40 - 35 = 5 as change.
TEST_F(SharedTest, RefillInTheNativeTokenPaysFeesFromTheSameInputs)
{
    zyr_enc_key_t *a = m_keys[0];
    g_final = hold(100, {a}, a);
    zyr_hash_fast_t holdh = hash(0xF0);
    zyr_chain_addr_t fee_addr = addr(0xFE);
    ASSERT_TRUE(zyr_chain_net_tx_set_fee(c_net_id, u(5), &fee_addr));
    ledger_outs()["TKN"] = {{0x51, 40}};
    zyr_chain_datum_tx_t *tx = zyr_chain_wallet_shared_refilling_tx_create(m_reply, c_net_id, a, u(20), u(10), &holdh, nullptr);
    ASSERT_NE(tx, nullptr) << error_text();
    zyr_chain_addr_t a_addr;
    EXPECT_EQ(zyr_chain_addr_fill_from_key(&a_addr, a, c_net_id), 0);
    // The change and the network fee are both 5, so only the receiving address tells them apart.
    EXPECT_EQ(items_of(tx), (std::vector<item_t>{{IN, 0, "", 0x51},
                                                 {IN_COND, 0, "", 0xF1},
                                                 {COND, 120, "", SHARED_SUB},
                                                 {TSD, 21, "", 0},
                                                 {OUT_STD, 5, "TKN", a_addr.hash.raw[0]},
                                                 {OUT_STD, 5, "TKN", 0xFE},
                                                 {COND, 10, "", FEE_SUB},
                                                 {SIG, 0, "", 0}}));
    zyr_chain_datum_tx_delete(tx);
    // The fee is kept per network outside the fixture, so it is set back to zero for the tests
    // that follow.
    zyr_chain_net_tx_set_fee(c_net_id, uint256_0, nullptr);
    // With no outputs left the refill fails before any transaction is built, and reports code 6.
    ledger_outs()["TKN"].clear();
    EXPECT_EQ(zyr_chain_wallet_shared_refilling_tx_create(m_reply, c_net_id, a, u(20), u(10), &holdh, nullptr), nullptr);
    EXPECT_NE(error_text().find("Nothing to pay for refill (not enough funds)"), std::string::npos);
    EXPECT_NE(error_text().find("\"code\": 6"), std::string::npos);
}

} // namespace
