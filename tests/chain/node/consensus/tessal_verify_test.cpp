// TESSAL block verification against blocks the test builds and signs, with the validators
// delegated in the real stake registry of the network.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "chain/common/zyr_chain_block.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/crypto/zyr_sign.h"
#include "tests/chain/common/chain_test_support.h"
#include "tests/chain/node/consensus/tessal_fixture.h"
#include "tests/support/zyr_test_time.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_internal.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_validators.h"

namespace {

using namespace tessal_test;

// Runs block verification on blocks that the fixture builds and signs, and checks the exact code
// returned. Each test delegates validators, sets the minimum and other options in the shared
// consensus config, builds a block from a list of signer numbers and passes it to verify. Where
// the signing structure matters, drawn first works out the validator list the block should lead
// to, and the signers are chosen from it. The config has to be set before drawn and verify, since
// both depend on it. In these tests 0 means accepted and the negative codes tell the kinds of
// refusal apart.
class TessalVerifyTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below would run on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        m_blocks = zyr_chain_cs_blocks_get(m_chain);
        ASSERT_NE(m_blocks, nullptr);
        // The tests call the verify function directly; this ties them to the function that the
        // chain really has installed as its callback.
        ASSERT_EQ(m_blocks->callback_block_verify, &zyr_chain_tessal_block_verify);
    }
    // Validators 0..n-1 delegated with equal stakes.
    void delegate(int n)
    {
        for (int i = 0; i < n; i++)
            m_stake.add(c_net, peer(i).signing_addr, 100, 0x2000 + (uint64_t)i);
    }
    int verify(const built_block &b) { return zyr_chain_tessal_block_verify(m_blocks, b.block, &b.hash, b.size); }
    // Validator numbers in the order of the list a block of this seed and attempt draws.
    std::vector<int> drawn(const zyr_hash_fast_t &seed, uint64_t sync_attempt, const std::vector<uint16_t> &ex = {0})
    {
        // Sync attempts count from 1 and the draw takes the number to skip, so attempt 1 skips
        // nothing; 0 would wrap around. ex[0] is the number of excluded positions, and the default
        // {0} excludes none.
        zyr_tessal_validators l =
            zyr_chain_tessal_get_validators_list(m_tessal, &seed, sync_attempt - 1, ex.data(), ex[0]);
        std::vector<int> out;
        for (const auto &v : l)
            for (int i = 0; i < (int)m_keys.size(); i++)
                if (zyr_chain_tessal_validator_t p = peer(i);
                    !memcmp(&p.signing_addr.hash, &v.signing_addr.hash, sizeof(v.signing_addr.hash)))
                    out.push_back(i);
        return out;
    }

    zyr_chain_cs_blocks_t *m_blocks = nullptr;
};

TEST_F(TessalVerifyTest, SignatureCountsAndValidity)
{
    delegate(3);
    peer(5);  // a key no one delegated
    struct row {
        const char *name;
        std::vector<int> signers;
        std::set<size_t> bad;
        uint16_t min;
        int expected;
    } rows[] = {
        {"three valid known signers", {0, 1, 2}, {}, 3, 0},
        {"two valid and one invalid", {0, 1, 2}, {2}, 3, -4},
        {"two signatures of one key count once", {0, 0, 1}, {}, 3, -1},
        {"an unknown signer is skipped", {0, 5, 1, 2}, {}, 3, 0},
        {"unknown signer short of the minimum", {0, 5, 1}, {}, 3, -4},
        {"no signature", {}, {}, 3, -2},
        // A purged network leaves the minimum at 0: unknown keys alone still sign nothing.
        {"minimum 0 with unknown signers only", {5}, {}, 0, -4},
        {"minimum 0 with one known signer", {5, 1}, {}, 0, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        m_tessal->config.min_validators_count = r.min;
        auto b = build({}, r.signers, r.bad);
        // Copied before the call, because verification gets a pointer to the block itself and must
        // leave its bytes as they were.
        std::vector<uint8_t> before((uint8_t *)b->block, (uint8_t *)b->block + b->size);
        EXPECT_EQ(verify(*b), r.expected);
        EXPECT_EQ(0, memcmp(before.data(), b->block, b->size)) << "the check changed the block";
    }
}

// A block none of whose signers this chain knows (a network running another validator list
// under the same name) is refused, and the node says so, at most once a minute.
TEST_F(TessalVerifyTest, ABlockOfAnotherValidatorListIsRefusedAndSaidSo)
{
    delegate(2);
    peer(5);
    peer(6);  // keys of the other list: no one here delegated them
    m_tessal->config.min_validators_count = 2;
    chain_test::LogCapture log;
    zyr_clock_set_stepped(zyr_clock_wall_ns());
    // Moves more than a minute ahead, so that a line logged shortly before this test cannot hold
    // back the first one expected here.
    zyr_clock_step_ms(61000);
    const char *said = "none of its 2 signers is a validator of this chain";
    auto other = build({}, {5, 6}, {});
    EXPECT_EQ(verify(*other), -4);
    EXPECT_TRUE(log.has(said));
    log.clear();
    EXPECT_EQ(verify(*other), -4);
    EXPECT_FALSE(log.has(said)) << "said twice within the minute";
    // Exactly one minute after the first line is enough for it to be logged again.
    zyr_clock_step_ms(60000);
    EXPECT_EQ(verify(*other), -4);
    EXPECT_TRUE(log.has(said));
    log.clear();
    auto ours = build({}, {0, 1}, {});
    EXPECT_EQ(verify(*ours), 0);
    EXPECT_EQ(verify(*build({}, {0, 5}, {})), -4);  // one of ours short of the minimum: no such line
    EXPECT_FALSE(log.has(said));
    // The stepped clock would otherwise stay in force for later tests. The checks above are all
    // EXPECT, so a failed one does not skip this line.
    zyr_clock_set_real();
}

// With the validators' public keys in the registry (as after a key decree) a signature may
// carry its key's hash instead of the key: one key in both forms is still one signer.
TEST_F(TessalVerifyTest, OneKeyInBothFormsSignsOnce)
{
    for (int i = 0; i < 3; i++) {
        peer(i);
        std::unique_ptr<zyr_pkey_t, decltype(&free)> pkey(zyr_pkey_from_enc_key(m_keys[i]), &free);
        ASSERT_NE(pkey, nullptr);
        // The public key is stored with the delegation because a signature in hashed form does not
        // carry it; verification has to find it through the registry.
        m_stake.add(c_net, peer(i).signing_addr, 100, 0x2000 + (uint64_t)i, true, pkey.get());
    }
    struct row {
        const char *name;
        std::vector<int> signers;
        std::set<size_t> hashed;
        uint16_t min;
        int expected;
    } rows[] = {
        {"one key, whole then hashed", {0, 0}, {1}, 2, -1},
        {"one key, hashed then whole", {0, 0}, {0}, 2, -1},
        {"one key in both forms beside another", {0, 0, 1}, {1}, 3, -1},
        {"two keys, both whole", {0, 1}, {}, 2, 0},
        {"two keys, both hashed", {0, 1}, {0, 1}, 2, 0},
        {"two keys, whole and hashed", {0, 1}, {1}, 2, 0},
        {"two keys, hashed and whole", {0, 1}, {0}, 2, 0},
        {"three keys, a repeat in the other form", {0, 1, 2, 1}, {1}, 3, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        m_tessal->config.min_validators_count = r.min;
        auto b = build({}, r.signers, {}, r.hashed);
        EXPECT_EQ(verify(*b), r.expected);
    }
}

TEST_F(TessalVerifyTest, SigningStructureAndEmergency)
{
    delegate(4);
    m_tessal->config.min_validators_count = 3;
    m_tessal->config.check_signs_structure = true;
    const zyr_hash_fast_t prev = hash_of(0x4C), zero = {};
    // V3 (registry index 3) excluded: the draw covers V0..V2. The record holds its byte length.
    const std::vector<uint16_t> ex = {1, 3}, ex_record = {2, 3};
    // The minimum of 3 asks for five validators, but with V3 excluded only three remain, so each
    // list holds all of them and only the order depends on seed and attempt.
    std::vector<int> list = drawn(prev, 1, ex);
    ASSERT_EQ(list.size(), 3u);
    std::vector<int> list_far = drawn(prev, 65536, ex);
    ASSERT_EQ(list_far.size(), 3u);
    std::vector<int> genesis_list = drawn(zero, 1, ex);
    ASSERT_EQ(genesis_list.size(), 3u);
    block_spec a2;
    a2.round_attempt = 2;
    a2.excluded = ex_record;
    block_spec genesis = a2;
    genesis.genesis = true;
    genesis.round_attempt = 1;
    block_spec far = a2;
    far.sync_attempt = 65536;
    block_spec beyond = a2;
    beyond.sync_attempt = 65537;
    block_spec no_sync = a2;
    no_sync.with_sync_attempt = false;
    block_spec attempt0 = a2;
    attempt0.round_attempt = 0;
    block_spec attempt9 = a2;
    attempt9.round_attempt = 9;
    struct row {
        const char *name;
        block_spec spec;
        std::vector<int> signers;
        int expected;
    } rows[] = {
        {"attempt 2: the second drawn submits", a2, {list[1], list[0], list[2]}, 0},
        {"attempt 2: the first drawn may not submit", a2, {list[0], list[1], list[2]}, -5},
        {"a restricted signer after three valid ones", a2, {list[1], list[0], list[2], 3}, 0},
        {"a restricted signer before the minimum", a2, {list[1], 3, list[0], list[2]}, -5},
        {"genesis draws from the zero seed", genesis, {genesis_list[0], genesis_list[1], genesis_list[2]}, 0},
        {"the farthest sync attempt", far, {list_far[1], list_far[0], list_far[2]}, 0},
        {"a sync attempt past the farthest", beyond, {list_far[1], list_far[0], list_far[2]}, -5},
        {"no SYNC_ATTEMPT", no_sync, {list[1], list[0], list[2]}, -5},
        {"round attempt 0 allows nobody", attempt0, {list[0], list[1], list[2]}, -5},
        {"round attempt past the list", attempt9, {list[0], list[1], list[2]}, -5},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        auto b = build(r.spec, r.signers);
        auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(verify(*b), r.expected);
        // Mainly bounds the farthest sync attempt, whose draw has 65535 earlier attempts to skip.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, zyr_test::scaled(std::chrono::seconds(10)));
    }
    // Emergency: the submitter must be an emergency validator, with or without the structure check.
    m_tessal->config.check_signs_structure = false;
    block_spec em;
    em.emergency = true;
    auto b = build(em, {0, 1, 2});
    // Three valid signatures meet the minimum, yet the block is refused because the emergency list
    // is still empty. Adding validator 0 makes the very same block pass.
    EXPECT_EQ(verify(*b), -5);
    m_tessal->config.emergency_validators.push_back(peer(0).signing_addr);
    EXPECT_EQ(verify(*b), 0);
    auto other = build(em, {1, 0, 2});
    // Validator 0 signs here too, but second; what counts is that the first signer is on the
    // emergency list.
    EXPECT_EQ(verify(*other), -5);
}

TEST_F(TessalVerifyTest, OwnCandidateIsNotExamined)
{
    delegate(3);
    auto b = build({}, {});
    EXPECT_EQ(verify(*b), -2);
    s->processing_candidate = b->block;
    // The candidate is recognised by its block pointer. The unsigned block that gave -2 a moment
    // ago now passes, since its signatures are not looked at.
    EXPECT_EQ(verify(*b), 0);
    m_tessal->custom_metadata_check = [](const zyr_chain_block_t *, size_t) { return false; };
    // Being the own candidate skips only the signature checks: the metadata check still applies,
    // and so does the version check below.
    EXPECT_EQ(verify(*b), -5);
    m_tessal->custom_metadata_check = nullptr;
    b->block->hdr.version = 1;
    EXPECT_EQ(verify(*b), -3);
    // The pointer refers to memory that b owns, so it is cleared before b goes out of scope.
    s->processing_candidate = nullptr;
    // The block still has version 1, which gave -3 above, so getting -6 for the short size shows
    // that the size is checked first.
    EXPECT_EQ(zyr_chain_tessal_block_verify(m_blocks, b->block, &b->hash, 71), -6);
}

TEST_F(TessalVerifyTest, WarmCacheDecodesNoKeyAgain)
{
    delegate(3);
    auto b = build({}, {0, 1, 2});
    zyr_tessal_signer_key_cache &cache = m_tessal->config.signer_key_cache;
    ASSERT_EQ(verify(*b), 0);
    // One hash per distinct signer on the first pass; the second pass finds all three in the
    // cache.
    EXPECT_EQ(cache.keys_hashed, 3u);
    ASSERT_EQ(verify(*b), 0);
    EXPECT_EQ(cache.keys_hashed, 3u) << "a warm cache hashes no signer key again";
    // Uses reorder: the key used most comes first.
    m_tessal->config.min_validators_count = 1;
    auto again2 = build({}, {2});
    ASSERT_EQ(verify(*again2), 0);
    ASSERT_EQ(cache.entries.size(), 3u);
    // The count is of reuses: key 2 enters with 0, has 1 after the second pass over b and 2 after
    // again2, while the keys of validators 0 and 1 stay at 1.
    EXPECT_EQ(cache.entries[0].use_count, 2u);
    const zyr_chain_addr_t v2 = peer(2).signing_addr, v7 = peer(7).signing_addr;
    EXPECT_EQ(0, memcmp(&cache.entries[0].pkey_hash, &v2.hash, 32));
    // The cap drops the least used entry to take a new key.
    cache.cap = 3;
    peer(7);
    // Without a delegation validator 7 would be an unknown signer, and its block would be refused.
    m_stake.add(c_net, peer(7).signing_addr, 100, 0x2007);
    auto b7 = build({}, {7});
    ASSERT_EQ(verify(*b7), 0);
    // Key 7 is the fourth key hashed, but the cap keeps three entries, so one of the two keys with
    // a single reuse makes room. The newcomer has no reuse yet and stands last.
    EXPECT_EQ(cache.entries.size(), 3u);
    EXPECT_EQ(cache.keys_hashed, 4u);
    EXPECT_EQ(0, memcmp(&cache.entries.back().pkey_hash, &v7.hash, 32));
}

TEST(TessalSignsSort, BytewiseThenShorterFirst)
{
    std::vector<uint8_t> a(100, 7), b(120, 7), c(100, 7);
    c[50] = 6;
    auto cmp = [](const std::vector<uint8_t> &x, const std::vector<uint8_t> &y) {
        return zyr_chain_tessal_signs_sort({x.data(), x.size()}, {y.data(), y.size()});
    };
    // a is a prefix of b, so length decides and the shorter comes first. In c byte 50 is 6 against
    // 7, which puts it before both, whatever their lengths.
    EXPECT_LT(cmp(a, b), 0);
    EXPECT_GT(cmp(b, a), 0);
    EXPECT_EQ(cmp(a, a), 0);
    EXPECT_LT(cmp(c, a), 0);
    EXPECT_LT(cmp(c, b), 0);
    // An empty signature compares as equal to a non-empty one, so the shorter-first rule does not
    // apply to it.
    EXPECT_EQ(zyr_chain_tessal_signs_sort({nullptr, 0}, {a.data(), a.size()}), 0);
}

}  // namespace
