// Decrees and anchors of a network: verification against the owners' signatures, the content
// checks, and a FEE decree that takes effect when its anchor is loaded and is undone when the
// anchor leaves.
#include "tests/chain/node/net/decree_test_support.h"

#include "chain/node/cli/zyr_chain_node_cli_block.h"
#include "chain/node/net/zyr_chain_net_start.h"
#include "chain/node/services/stake/zyr_chain_net_srv_stake_pos_delegate.h"
#include "sdk/io/zyr_http_ban_list.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include <json-c/json.h>

#include "chain/common/zyr_chain_cs_blocks.h"
#include "tests/support/zyr_test_packed.h"

namespace {

using namespace decree_test;

// Carries just the consensus name; both callbacks stay null, since the tests attach it to the
// decree chain for content checks and create no chain from it.
const zyr_chain_cs_entry_t c_tessal_cs = {"tessal", nullptr, nullptr};

// Fixture for the decree cases. The three owners are the pool from which a test picks its owner
// list; the stranger has a working certificate but is not put on an owner list, so its signatures
// are well formed yet do not count.
class DecreeTest : public DecreeFixture {
protected:
    certs m_owners{{"Dunmoor owner 1", "Dunmoor owner 2", "Dunmoor owner 3"}};
    certs m_stranger{{"Pravon stranger"}};
};

// Runs a table of decrees through verify() under a rule of two signatures out of three owners.
// Rows signed with `two` pass the signature stage, so their result comes from the type, network or
// content checks instead.
TEST_F(DecreeTest, VerificationByTable)
{
    m_decrees->cs = &c_tessal_cs; // the consensus check of VALIDATOR_MAX_WEIGHT
    owners({m_owners[0], m_owners[1], m_owners[2]}, 2);
    const std::vector<zyr_cert_t *> two = {m_owners[0], m_owners[1]};
    // `code` is the exact return value expected. `log` is a fragment that must show up in the
    // captured log, or null when the row makes no demand on the log.
    struct row {
        const char *name;
        owned<zyr_chain_datum_decree_t> d;
        int code;
        const char *log;
    };
    std::vector<row> rows;
    // With no signatures at all the answer is -100, which differs from the -106 given when there
    // are some but too few.
    rows.push_back({"bare header", decree(ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_FEE, {}, {}), -100,
                    "Decree data sign not found"});
    // Repeating a signature must not help reach the quorum: two signatures by one owner collapse
    // to one unique signer, and 1 is below the required 2.
    rows.push_back({"one owner twice",
                    with_first_sign_twice(decree(ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_FEE,
                                                 tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE, u(5)), {m_owners[0]})
                                              .get()),
                    -106, "Not enough unique signatures, get 1 from 2"});
    // Two different signers get past the uniqueness count, so this fails one step later than the
    // row above: the stranger's key matches no owner, one good signature is left, and the code is
    // -107 rather than -106.
    rows.push_back({"a stranger's signature",
                    decree(ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_FEE, tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE, u(5)),
                           {m_owners[0], m_stranger[0]}),
                    -107, "failed public key verification."});
    // Both edges of the accepted range 1 to 65535. The upper value passes although the network has
    // three owners, so verification does not compare the new minimum with the number of owners.
    for (auto [value, code] : std::vector<std::pair<uint256_t, int>>{{u(0), -116}, {u(65536), -116}, {u(65535), 0}})
        rows.push_back({"min owners",
                        decree(ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_OWNERS_MIN,
                               tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_MIN_OWNER, value), two),
                        code, code ? "Illegal min number of owners" : nullptr});
    // The limit itself is refused: 1.0 coins stands for 100%, and the weight must be strictly
    // below it. The 0.99 of the next row is accepted.
    rows.push_back({"max weight 1.0",
                    decree(ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_VALIDATOR_MAX_WEIGHT,
                           tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_VALUE, coins("1.0")), two),
                    -116, "Percent must be lower than 100%"});
    rows.push_back({"max weight 0.99",
                    decree(ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_VALIDATOR_MAX_WEIGHT,
                           tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_VALUE, coins("0.99")), two),
                    0, nullptr});
    // The wallet is optional at verification while the fee value is not: this row passes, and the
    // next one, with no fields, stops at -103.
    rows.push_back({"fee without wallet",
                    decree(ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_FEE, tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE, u(5)),
                           two),
                    0, nullptr});
    rows.push_back({"fee without value", decree(ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_FEE, {}, two), -103,
                    "Can't get fee value from decree."});
    // A service decree with empty data passes, so the field checks made for common decrees are not
    // applied to it.
    rows.push_back({"service decree", decree(7, {}, two, 2, ZYR_CHAIN_DATUM_DECREE_TYPE_SERVICE), 0, nullptr});
    // The signatures are good here, so this -100 comes from the type check. It shares its number
    // with the unsigned case, and the log text tells the two apart.
    rows.push_back({"undefined type", decree(1, {}, two, 2, 9), -100, "Decree type is undefined!"});
    rows.push_back({"other network", decree(1, {}, two, 2, 1, 0x999), -122, "Decree net id is invalid"});
    rows.push_back({"subtype without handling", decree(4, {}, two), -1, "TSD checking error"});
    // One fixture serves all rows, so verify() must leave no state behind that changes the result
    // of a later row.
    for (row &r : rows) {
        ASSERT_NE(r.d.get(), nullptr) << r.name;
        // Emptied for each row; otherwise a message left by an earlier row could satisfy the log
        // check of this one.
        m_log.clear();
        EXPECT_EQ(verify(r.d.get()), r.code) << r.name;
        if (r.log) {
            EXPECT_TRUE(m_log.has(r.log)) << r.name << "\n" << m_log.dump();
        }
    }
    // Sizes are checked first, against the carrying datum's payload size.
    owned<zyr_chain_datum_decree_t> fee = decree(1, tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE, u(5)), two);
    zyr_hash_fast_t h = hash_of(fee.get());
    // The two size failures have different codes: a size of 45 gives -120, while a size one byte
    // short of the real decree gives -121. The decree is otherwise acceptable, so the size
    // argument alone causes the refusal.
    EXPECT_EQ(zyr_chain_net_decree_verify(&m_node, fee.get(), 45, &h), -120);
    EXPECT_EQ(zyr_chain_net_decree_verify(&m_node, fee.get(), size_of(fee.get()) - 1, &h), -121);
}

// Each common decree that lacks a field it needs is refused with its own code and warning, in
// the order the fields are read; the decrees whose fields are read only once they are applied
// pass verification without them.
TEST_F(DecreeTest, MissingFieldsAnswerTheirOwnCodes)
{
    m_decrees->cs = &c_tessal_cs;
    owners({m_owners[0], m_owners[1], m_owners[2]}, 2);
    const std::vector<zyr_cert_t *> two = {m_owners[0], m_owners[1]};
    // The hash refers to no real transaction. That is enough here, because these rows stop at the
    // next missing field before anything is looked up.
    const zyr_hash_fast_t some_hash = hash_of("x", 1);
    const bytes hash = tsd(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_HASH, &some_hash, sizeof some_hash);
    // Data grows by one field per STAKE_APPROVE row: nothing gives -105, the hash alone -106, hash
    // and value -107. This pins the order hash, value, signing address. Fields are joined by plain
    // concatenation of their records.
    bytes hash_and_value = hash;
    const bytes value = tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_VALUE, u(5));
    hash_and_value.insert(hash_and_value.end(), value.begin(), value.end());
    const uint8_t action = 1;
    // Codes repeat between subtypes, -105 for instance, so the log fragment is what shows which
    // field was found missing.
    struct row {
        uint16_t subtype;
        bytes data;
        int code;
        const char *log;
    } rows[] = {
        {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_OWNERS, {}, -104, "Can't get ownners from decree."},
        {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_OWNERS_MIN, {}, -105, "Can't get min number of ownners from decree."},
        {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_APPROVE, {}, -105, "Can't get tx hash from decree."},
        {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_APPROVE, hash, -106, "Can't get stake value from decree."},
        {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_APPROVE, hash_and_value, -107,
         "Can't get signing address from decree."},
        {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_INVALIDATE, {}, -105, "Can't get signing address from decree."},
        {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_MIN_VALUE, {}, -105, "Can't get min stake value from decree."},
        {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_MIN_VALIDATORS_COUNT, {}, -105,
         "Can't get min stake value from decree."},
        {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_BAN, {}, -114, "Can't get ban address from decree."},
        {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_UNBAN, {}, -114, "Can't get ban address from decree."},
        {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_REWARD, {}, -103, "Can't get value from decree."},
        {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_VALIDATOR_MAX_WEIGHT, {}, -103, "Can't get value from decree."},
        {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_EMERGENCY_VALIDATORS, {}, -103, "Can't get action from decree."},
        {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_EMERGENCY_VALIDATORS,
         tsd(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_ACTION, &action, 1), -113, "Can't get signature type from decree."},
        {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_CHECK_SIGNS_STRUCTURE, {}, -103, "Can't get action from decree."},
        {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_EVENT_PKEY_ADD, {}, -114, "Can't get event pkey hash from decree."},
        {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_EVENT_PKEY_REMOVE, {}, -114, "Can't get event pkey hash from decree."},
        {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_UPDATE, {}, 0, nullptr},
        {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_POLICY, {}, 0, nullptr},
        {ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_BLOCKGEN, {}, 0, nullptr},
    };
    // Each decree carries the two required owner signatures, so a non-zero result comes from the
    // content check and not from the signature stage.
    for (const row &r : rows) {
        owned<zyr_chain_datum_decree_t> d = decree(r.subtype, r.data, two);
        ASSERT_NE(d.get(), nullptr) << r.subtype;
        m_log.clear();
        EXPECT_EQ(verify(d.get()), r.code) << "subtype " << r.subtype << " with " << r.data.size() << " bytes";
        if (r.log) {
            EXPECT_TRUE(m_log.has(r.log)) << r.subtype << "\n" << m_log.dump();
        }
    }
}

TEST_F(DecreeTest, RegisteredDecreeIsRefusedBeforeItsSignatures)
{
    // The decree is left unsigned on purpose. It gives -100 while unknown and -123 once
    // registered; had signatures been checked first, the second answer would still be -100.
    owners({m_owners[0]}, 1);
    owned<zyr_chain_datum_decree_t> d = decree(1, tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE, u(5)), {});
    EXPECT_EQ(verify(d.get()), -100);
    zyr_hash_fast_t h = hash_of(d.get());
    // Loading accepts the unsigned decree, so it does not verify signatures; a caller that needs
    // them checked must call verify first. The same hash loaded again answers 1, not an error.
    ASSERT_EQ(zyr_chain_net_decree_load(m_decrees, d.get(), size_of(d.get()), &h), 0);
    EXPECT_EQ(zyr_chain_net_decree_load(m_decrees, d.get(), size_of(d.get()), &h), 1);
    EXPECT_EQ(verify(d.get()), -123);
}

TEST_F(DecreeTest, WithoutDecreeStateVerificationAnswers404)
{
    // This case does not call owners(), so the network has no decree state yet. The signature
    // cannot matter, as there is no owner list to hold it against.
    owned<zyr_chain_datum_decree_t> d = decree(1, tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE, u(5)), {m_owners[0]});
    EXPECT_EQ(verify(d.get()), -404);
    // Initialisation needs owner certificates and fails with -1 when none are found, so the
    // missing state cannot be made up for at this point.
    EXPECT_EQ(zyr_chain_net_decree_init(&m_node), -1);
    EXPECT_TRUE(m_log.has("Certificates for net testnet not found."));
}

TEST_F(DecreeTest, SignaturesBeyond64KiBStillVerify)
{
    // With 24 signatures the total passes 65535 bytes when they average 2731 bytes or more, so a
    // 16-bit length or offset anywhere in the walk would wrap.
    std::vector<std::string> names;
    for (int i = 0; i < 24; i++)
        names.push_back("Dunmoor council " + std::to_string(i));
    certs many(names);
    // The minimum equals the number of owners, so a single signature skipped or cut off makes
    // verification fail.
    owners(many.list, (uint16_t)many.list.size());
    owned<zyr_chain_datum_decree_t> d = decree(1, tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE, u(5)), many.list);
    ASSERT_NE(d.get(), nullptr);
    // Guards the premise of the test: with smaller signatures it would pass without reaching the
    // size it is about.
    ASSERT_GT(zyr_test::value_of(d->signs_size), 65535u);
    EXPECT_EQ(verify(d.get()), 0);
    EXPECT_FALSE(m_log.has("Not enough valid signatures"));
}

TEST_F(DecreeTest, OwnersAndMinimumApplyToTheState)
{
    owners({m_owners[0]}, 1);
    bytes data = tsd(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_OWNER, nullptr, 0);
    data.clear();
    // Collects the keys of owners 1 and 2 and leaves out owner 0, the one who signs the decree, so
    // the signer votes itself off the list.
    for (int i = 1; i < 3; i++) {
        zyr_pkey_t *k = zyr_cert_to_pkey(m_owners[i]);
        bytes rec = tsd(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_OWNER, k, zyr_pkey_get_size(k));
        data.insert(data.end(), rec.begin(), rec.end());
        // The record in `rec` has already been copied into `data`, so the key can be released
        // inside the loop.
        free(k);
    }
    owned<zyr_chain_datum_decree_t> d = decree(ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_OWNERS, data, {m_owners[0]});
    zyr_hash_fast_t h = hash_of(d.get());
    ASSERT_EQ(verify(d.get()), 0);
    ASSERT_EQ(zyr_chain_net_decree_load(m_decrees, d.get(), size_of(d.get()), &h), 0);
    // Applied directly by hash, without an anchor. Registration comes first because apply receives
    // nothing but the hash and has to find the decree by it.
    ASSERT_EQ(zyr_chain_net_decree_apply(&m_node, &h), 0);
    EXPECT_EQ(zyr_chain_net_get_net_decree(&m_node)->num_of_owners, 2);
    // A decree is applied once; the second attempt is refused and the new owner list stays as it
    // is.
    EXPECT_EQ(zyr_chain_net_decree_apply(&m_node, &h), -109);
    // The old owner no longer counts; the new ones do.
    owned<zyr_chain_datum_decree_t> old_signed = decree(1, tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE, u(7)),
                                                        {m_owners[0]});
    EXPECT_EQ(verify(old_signed.get()), -107);
    owned<zyr_chain_datum_decree_t> new_signed = decree(1, tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE, u(7)),
                                                        {m_owners[2]});
    // One signature is still enough, so replacing the owner list did not raise the minimum of 1.
    EXPECT_EQ(verify(new_signed.get()), 0);
}

// Fixture for anchors: two owners and a minimum of 1, so one owner's signature carries a decree.
// The tests register a decree, load an anchor that names its hash, and then look at the effect.
class AnchorTest : public DecreeTest {
protected:
    void SetUp() override
    {
        DecreeTest::SetUp();
        owners({m_owners[0], m_owners[1]}, 1);
    }
    // A registered FEE decree paying `fee` to the wallet; its hash.
    zyr_hash_fast_t register_fee(uint64_t a_fee, const zyr_chain_addr_t &a_wallet)
    {
        // The payload is two records in a row, the fee value and then the wallet that receives it.
        bytes data = tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE, u(a_fee));
        bytes w = tsd(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_FEE_WALLET, &a_wallet, sizeof a_wallet);
        data.insert(data.end(), w.begin(), w.end());
        m_decree = decree(ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_FEE, data, {m_owners[0]});
        zyr_hash_fast_t h = hash_of(m_decree.get());
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function returning
        // void and this one returns the hash.
        EXPECT_EQ(verify(m_decree.get()), 0);
        // This registers the decree without applying it; the fee is not in force until an anchor
        // of the returned hash is loaded.
        EXPECT_EQ(zyr_chain_net_decree_load(m_decrees, m_decree.get(), size_of(m_decree.get()), &h), 0);
        return h;
    }
    int verify_anchor(const owned<zyr_chain_datum_anchor_t> &a)
    {
        return zyr_chain_net_anchor_verify(&m_node, a.get(), size_of(a.get()));
    }
    // Kept in the fixture so the decree's memory outlives register_fee(). A second call in the
    // same test replaces it.
    owned<zyr_chain_datum_decree_t> m_decree;
};

TEST_F(AnchorTest, FirstValidOwnerSignatureSuffices)
{
    zyr_hash_fast_t h = register_fee(5, addr(0x31));
    // The second signature is damaged: accepted without looking at it.
    owned<zyr_chain_datum_anchor_t> a = anchor(h, {m_owners[0], m_owners[1]});
    // Signatures are packed back to back after the anchor's data, so the second is found by
    // stepping over the size of the first.
    const zyr_sign_t *first = (const zyr_sign_t *)(a->data_n_sign + a->data_size);
    uint8_t *second = (uint8_t *)first + zyr_sign_get_size(first);
    // Flips bits in the last byte only, which leaves the size of the signature readable while its
    // content no longer verifies.
    second[zyr_sign_get_size((const zyr_sign_t *)second) - 1] ^= 0x55;
    EXPECT_EQ(verify_anchor(a), 0);
    // A stranger first, an owner second: the owner's signature verifies over the first's size.
    EXPECT_EQ(verify_anchor(anchor(h, {m_stranger[0], m_owners[1]})), 0);
    // Strangers only, or an unsigned anchor.
    EXPECT_EQ(verify_anchor(anchor(h, {m_stranger[0]})), -108);
    // Having no signature (-100) is told apart from having none that belongs to an owner (-108).
    EXPECT_EQ(verify_anchor(anchor(h, {})), -100);
    // An anchor of an unknown decree.
    EXPECT_EQ(verify_anchor(anchor(hash(0x77), {m_owners[0]})), -1113);
}

TEST_F(AnchorTest, FeeDecreeTakesEffectWithItsAnchorAndIsUndoneWithIt)
{
    const zyr_chain_addr_t wallet = addr(0x31);
    zyr_hash_fast_t h = register_fee(1500, wallet);
    uint256_t fee;
    zyr_chain_addr_t fee_addr;
    // The decree is registered at this point but not applied, so the network still has no fee.
    EXPECT_FALSE(zyr_chain_net_tx_get_fee(c_net_id, &fee, &fee_addr));

    // Owner 1 signs the anchor although owner 0 signed the decree: the two need not share a
    // signer.
    owned<zyr_chain_datum_anchor_t> a = anchor(h, {m_owners[1]});
    EXPECT_EQ(verify_anchor(a), 0);
    // The hash over the whole anchor is its key: load, the loaded check and unload must all be
    // given this same value.
    zyr_hash_fast_t anchor_hash = hash_of(a.get(), size_of(a.get()));
    ASSERT_EQ(zyr_chain_net_anchor_load(a.get(), m_decrees, &anchor_hash), 0);
    ASSERT_TRUE(zyr_chain_net_tx_get_fee(c_net_id, &fee, &fee_addr));
    EXPECT_TRUE(eq(fee, u(1500)));
    EXPECT_TRUE(zyr_chain_addr_compare(&fee_addr, &wallet));
    EXPECT_TRUE(zyr_chain_net_anchor_is_loaded(&m_node, &anchor_hash));
    bool applied = false;
    // The lookup returns the decree and reports through the flag whether it is in force, so both
    // are checked.
    ASSERT_NE(zyr_chain_net_decree_get_by_hash(&m_node, &h, &applied), nullptr);
    EXPECT_TRUE(applied);
    // Once applied, a second anchor of the decree is refused.
    EXPECT_EQ(verify_anchor(anchor(h, {m_owners[0]})), -109);

    ASSERT_EQ(zyr_chain_net_anchor_unload(a.get(), m_decrees, &anchor_hash), 0);
    EXPECT_FALSE(zyr_chain_net_tx_get_fee(c_net_id, &fee, &fee_addr));
    EXPECT_FALSE(zyr_chain_net_anchor_is_loaded(&m_node, &anchor_hash));
    // Unloading takes back the effect, not the registration: the decree is still found, with its
    // flag cleared. That is why the same anchor verifies again below instead of giving -109.
    ASSERT_NE(zyr_chain_net_decree_get_by_hash(&m_node, &h, &applied), nullptr);
    EXPECT_FALSE(applied);
    EXPECT_EQ(verify_anchor(a), 0);
}

TEST_F(AnchorTest, UnloadingSkipsTheRegistryCheckAndKeepsIrreversibleDecrees)
{
    // Load mode does not ask whether the decree is applied: an unregistered decree is only
    // found missing afterwards (-111, not -1113).
    EXPECT_EQ(zyr_chain_net_anchor_unload(anchor(hash(0x78), {m_owners[0]}).get(), m_decrees, nullptr), -111);

    // The new list holds owner 1 alone, so applying the decree visibly shrinks the owners from two
    // to one.
    zyr_pkey_t *k = zyr_cert_to_pkey(m_owners[1]);
    bytes data = tsd(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_OWNER, k, zyr_pkey_get_size(k));
    free(k);
    owned<zyr_chain_datum_decree_t> d = decree(ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_OWNERS, data, {m_owners[0]});
    zyr_hash_fast_t h = hash_of(d.get());
    ASSERT_EQ(zyr_chain_net_decree_load(m_decrees, d.get(), size_of(d.get()), &h), 0);
    // Signed by the old owner and the one that stays, so it verifies before and after.
    owned<zyr_chain_datum_anchor_t> a = anchor(h, {m_owners[0], m_owners[1]});
    zyr_hash_fast_t anchor_hash = hash_of(a.get(), size_of(a.get()));
    ASSERT_EQ(zyr_chain_net_anchor_load(a.get(), m_decrees, &anchor_hash), 0);
    EXPECT_EQ(zyr_chain_net_get_net_decree(&m_node)->num_of_owners, 1);
    // An OWNERS decree cannot be undone, so the unload fails as a whole: the anchor stays loaded
    // and the decree stays marked as applied, which keeps the two records in agreement.
    EXPECT_EQ(zyr_chain_net_anchor_unload(a.get(), m_decrees, &anchor_hash), -1);
    EXPECT_TRUE(zyr_chain_net_anchor_is_loaded(&m_node, &anchor_hash));
    bool applied = false;
    ASSERT_NE(zyr_chain_net_decree_get_by_hash(&m_node, &h, &applied), nullptr);
    EXPECT_TRUE(applied);
}

TEST_F(AnchorTest, BanDecreeAppliesOnceItsAnchorArrives)
{
    // An array rather than a pointer, so that sizeof counts the text together with its terminating
    // zero and the field holds a complete C string.
    const char host[] = "198.51.100.7";
    owned<zyr_chain_datum_decree_t> d =
        decree(ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_BAN, tsd(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_HOST, host, sizeof host),
               {m_owners[0]});
    zyr_hash_fast_t h = hash_of(d.get());
    ASSERT_EQ(verify(d.get()), 0);
    ASSERT_EQ(zyr_chain_net_decree_load(m_decrees, d.get(), size_of(d.get()), &h), 0);
    // Registering the decree bans nobody yet. The ban list is addressed by host without naming a
    // network, so the entry made later is removed by hand at the end.
    EXPECT_FALSE(zyr_http_ban_list_client_check(host, nullptr, nullptr));
    owned<zyr_chain_datum_anchor_t> a = anchor(h, {m_owners[0]});
    zyr_hash_fast_t anchor_hash = hash_of(a.get(), size_of(a.get()));
    ASSERT_EQ(zyr_chain_net_anchor_load(a.get(), m_decrees, &anchor_hash), 0);
    EXPECT_TRUE(zyr_http_ban_list_client_check(host, nullptr, nullptr));
    // A second ban of the same address is refused by the content check.
    EXPECT_EQ(verify(decree(ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_BAN,
                            tsd(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_HOST, host, sizeof host), {m_owners[1]})
                         .get()),
              -112);
    (void)zyr_http_ban_list_client_remove(host);
}

TEST_F(AnchorTest, StakeMinimumDecreeReachesTheStakeRegistry)
{
    owned<zyr_chain_datum_decree_t> d =
        decree(ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_STAKE_MIN_VALUE,
               tsd_u256(ZYR_CHAIN_DATUM_DECREE_TSD_TYPE_STAKE_MIN_VALUE, u(7000)), {m_owners[0]});
    zyr_hash_fast_t h = hash_of(d.get());
    ASSERT_EQ(verify(d.get()), 0);
    ASSERT_EQ(zyr_chain_net_decree_load(m_decrees, d.get(), size_of(d.get()), &h), 0);
    // Read through the stake service by network id, which shows that the value leaves the decree
    // state: 0 while the decree is merely registered, 7000 after its anchor is loaded.
    EXPECT_TRUE(eq(zyr_chain_net_srv_stake_get_allowed_min_value(c_net_id), u(0)));
    owned<zyr_chain_datum_anchor_t> a = anchor(h, {m_owners[0]});
    zyr_hash_fast_t anchor_hash = hash_of(a.get(), size_of(a.get()));
    ASSERT_EQ(zyr_chain_net_anchor_load(a.get(), m_decrees, &anchor_hash), 0);
    EXPECT_TRUE(eq(zyr_chain_net_srv_stake_get_allowed_min_value(c_net_id), u(7000)));
}

} // namespace

namespace {

using namespace decree_test;

// Starts without an owner list; the test creates the decree from the command line first and sets
// up the owners afterwards.
class RewardSetTest : public DecreeFixture {};

TEST_F(RewardSetTest, BlockRewardSetPlacesItsDecreeInTheDecreeChain)
{
    // Starts from an empty consensus registry, so the entry added next is the one that the name in
    // the config resolves to.
    zyr_chain_cs_registries_clear();
    zyr_chain_cs_add("block_poa", nullptr);
    // The process id keeps test processes running at the same time from overwriting each other's
    // file.
    std::string cfg_path = "/tmp/zyr_reward_set_" + std::to_string(getpid()) + ".cfg";
    // The stream is a temporary destroyed at the end of this statement, so the file is flushed and
    // closed before the config is opened.
    std::ofstream(cfg_path) << "[chain]\nconsensus=block_poa\n";
    zyr_config_t *cfg = zyr_config_open(cfg_path.c_str());
    zyr_chain_t *blocks = zyr_chain_create("testnet", "blocks", c_net_id, 4);
    ASSERT_NE(blocks, nullptr);
    m_chains.push_back(blocks);
    set_chain_kinds(blocks, CHAIN_TYPE_TX);
    ASSERT_EQ(zyr_chain_cs_create(blocks, cfg), 0);
    ASSERT_EQ(zyr_chain_cs_blocks_init(blocks, cfg), 0);
    // Closed only now because creating the consensus and initialising the blocks both take the
    // config.
    zyr_config_close(cfg);
    std::remove(cfg_path.c_str());
    // Taken after the push_back above, which may move the vector's storage; adding another chain
    // later would require setting both fields again.
    m_node.chains = m_chains.data();
    m_node.chains_count = m_chains.size();
    ASSERT_EQ(zyr_chain_net_register(&m_node), 0);

    zyr_cert_t *poa = zyr_cert_generate_mem("Dunmoor poa", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    // The command is given the certificate by name, so it has to be in the certificate store
    // before the call.
    ASSERT_EQ(zyr_cert_add(poa), 0);
    // `argv` points into these strings, so `w` must stay unchanged and alive until the command
    // returns.
    std::vector<std::string> w = {"block", "-net", "testnet", "-chain", "blocks", "reward", "set",
                                  "-poa_cert", "Dunmoor poa", "-value", "5"};
    std::vector<char *> argv;
    for (auto &s : w)
        argv.push_back(s.data());
    // Ends the array with null as for main(); the count passed below is w.size(), 11, and leaves
    // it out.
    argv.push_back(nullptr);
    json_object *reply = json_object_new_array();
    EXPECT_EQ(zyr_chain_cs_blocks_cli((int)w.size(), argv.data(), reply, 2), 0);
    // Copied into a string because the text belongs to the JSON object, which is released on the
    // next line.
    std::string text = json_object_to_json_string(reply);
    json_object_put(reply);
    const std::string prefix = "Decree with hash ";
    size_t at = text.find(prefix);
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_NE(text.find(" created to set basic block sign reward"), std::string::npos);
    // The 66 characters after the prefix are the decree's hash as text, used unchanged as the
    // mempool key.
    const std::string key = text.substr(at + prefix.size(), 66);

    // The command named the "blocks" chain, yet the datum is looked up in the mempool of the
    // decree chain, where decrees belong.
    zyr_chain_datum_t *d = zyr_chain_mempool_datum_get(m_decrees, key.c_str());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(zyr_test::value_of(d->header.type_id), ZYR_CHAIN_DATUM_DECREE);
    auto *dec = (zyr_chain_datum_decree_t *)d->data;
    EXPECT_EQ(zyr_test::value_of(dec->type), ZYR_CHAIN_DATUM_DECREE_TYPE_COMMON);
    EXPECT_EQ(zyr_test::value_of(dec->sub_type), ZYR_CHAIN_DATUM_DECREE_COMMON_SUBTYPE_REWARD);
    // The decree records chain 4, the one whose reward it sets, not the chain that stores it.
    EXPECT_EQ(zyr_test::value_of(dec->chain_id), 4u);
    EXPECT_EQ(zyr_test::value_of(dec->data_size), 38u);
    uint256_t value;
    ASSERT_EQ(zyr_chain_datum_decree_get_value(dec, &value), 0);
    EXPECT_TRUE(eq(value, u(5)));
    // Its signature is the certificate's: with that owner the decree reaches the content check,
    // which wants a "tessal" chain.
    owner_certs() = {poa};
    owners_min() = 1;
    // The owners, the minimum and the callback have to be in place before init, which fails when
    // it finds no certificates.
    zyr_chain_net_decree_set_owners_callback(m_decrees, owners_cb);
    ASSERT_EQ(zyr_chain_net_decree_init(&m_node), 0);
    zyr_hash_fast_t h = hash_of(dec, d->header.data_size);
    // Given -115 and not a signature code, the single signature has met the minimum of 1 and the
    // refusal is about the consensus, since this test attaches no "tessal" entry.
    EXPECT_EQ(zyr_chain_net_decree_verify(&m_node, dec, d->header.data_size, &h), -115);
    // `dec` points into this datum, so it is freed only after the last use of the decree.
    free(d);
    zyr_cert_delete(poa);
}

} // namespace
