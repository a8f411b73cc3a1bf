// TESSAL validator draw by stake weight and the database sync hashes of the penalty group.
#include <gtest/gtest.h>

#include <set>

#include "sdk/core/zyr_rand.h"
#include "sdk/crypto/zyr_pkey.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/net/global_db/zyr_global_db.h"
#include "tests/chain/node/consensus/tessal_fixture.h"
#include "tests/support/zyr_test_packed.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_validators.h"

namespace {

using namespace tessal_test;

// Checks which validators a draw picks from the stake registry, and what the sync hash calculation
// does with the penalty group of the global database. A draw test delegates weights to numbered
// peers, calls draw, which sets the minimum in the shared consensus config before asking for the
// list, and maps the result back to peer numbers with indices. The registry keeps the order of
// delegation, so positions in it normally equal peer numbers here. The sync hash tests store real
// penalty records, then compare the session's hashes with ones built by hand through fold.
class TessalDrawTest : public SessionFixture {
protected:
    // Validators 0..n-1 in the registry with these weights (all active unless told).
    void validators(const std::vector<uint64_t> &a_weights, const std::set<size_t> &a_inactive = {})
    {
        for (size_t i = 0; i < a_weights.size(); i++)
            m_stake.add(c_net, peer((int)i).signing_addr, a_weights[i], 0x2000 + i, !a_inactive.count(i));
    }
    // A minimum of n asks for 2n - 1 validators, or for as many as there are if fewer can be
    // drawn. The minimum stays in the config after the call. Element 0 of a_excluded is the number
    // of positions that follow it, so {2, 0, 3} leaves out positions 0 and 3; an empty vector is
    // passed on as null with a count of 0.
    zyr_tessal_validators draw(uint16_t a_min, const zyr_hash_fast_t &a_seed, uint64_t a_skip = 0,
                               const std::vector<uint16_t> &a_excluded = {})
    {
        m_tessal->config.min_validators_count = a_min;
        return zyr_chain_tessal_get_validators_list(m_tessal, &a_seed, a_skip,
                                                    a_excluded.empty() ? nullptr : a_excluded.data(),
                                                    a_excluded.empty() ? 0 : a_excluded[0]);
    }
    // Index of the validator in the order they were added.
    int index_of(const zyr_chain_tessal_validator_t &v)
    {
        // Bounded by m_keys, so the search asks only for peers whose key is already there; a
        // validator that matches none of them gives -1.
        for (int i = 0; i < (int)m_keys.size(); i++) {
            zyr_chain_tessal_validator_t p = peer(i);
            if (!memcmp(&p.signing_addr, &v.signing_addr, sizeof(p.signing_addr)))
                return i;
        }
        return -1;
    }
    // Keeps the order of the draw, so comparing two results also compares who comes first. Tests
    // that care only about membership put the result in a set.
    std::vector<int> indices(const zyr_tessal_validators &a_list)
    {
        std::vector<int> out;
        for (auto &v : a_list)
            out.push_back(index_of(v));
        return out;
    }
    // A seed whose first draw bounded by max gives r.
    static zyr_hash_fast_t seed_drawing(uint64_t a_max, uint64_t a_r)
    {
        // Tries counter values as seeds, starting the generator anew for each one, until the first
        // bounded value is the wanted one. This holds only while the draw turns the hash into its
        // seed in the same way and takes its first value with the total weight as the bound.
        for (uint32_t i = 0; i < 200000; i++) {
            zyr_hash_fast_t h = {};
            memcpy(h.raw, &i, sizeof(i));
            uint256_t seed;
            memcpy(&seed, &h, sizeof(seed));
            zyr_pseudo_random_seed(seed);
            // The bound is inclusive: RunningSumChoosesStrictlyAbove needs a seed that draws 60
            // out of a maximum of 60.
            uint256_t r = zyr_pseudo_random_get({0, a_max}, nullptr);
            if (!r.hi && r.lo == a_r)
                return h;
        }
        ADD_FAILURE() << "no seed draws " << a_r;
        return {};
    }
};

TEST_F(TessalDrawTest, HowManyAreDrawn)
{
    validators({10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
    zyr_tessal_validators five = draw(3, hash_of(1));
    // 2 x 3 - 1 = 5 of the ten are drawn, and the set of the same size shows that nobody is drawn
    // twice.
    EXPECT_EQ(five.size(), 5u);
    std::vector<int> got = indices(five);
    EXPECT_EQ(std::set<int>(got.begin(), got.end()).size(), 5u);
    EXPECT_EQ(draw(0, hash_of(1)).size(), 10u);  // 2 x 0 - 1 wraps to the largest count
    EXPECT_TRUE(draw(11, hash_of(1)).empty());
    EXPECT_TRUE(m_log.has("Can't start new round. Totally active validators count 10 is below minimum count 11"));
}

TEST_F(TessalDrawTest, OnlyActiveValidatorsAreDrawn)
{
    // Five would be drawn for a minimum of 3, but only four are active, so the draw returns all
    // four whatever the seed.
    validators({10, 20, 30, 40, 50, 60}, {1, 4});
    zyr_tessal_validators all = draw(3, hash_of(2));
    std::vector<int> got = indices(all);
    EXPECT_EQ(std::set<int>(got.begin(), got.end()), (std::set<int>{0, 2, 3, 5}));
    for (auto &v : all) {
        EXPECT_FALSE(v.is_synced);
        EXPECT_FALSE(v.is_chosen);
    }
    std::vector<uint16_t> excluded;
    m_tessal->config.min_validators_count = 3;
    zyr_hash_fast_t seed = hash_of(2);
    (void)zyr_chain_tessal_get_validators_list(m_tessal, &seed, 0, nullptr, 0, &excluded);
    // The list given back has the layout that draw takes, with the inactive positions 1 and 4
    // after element 0, but element 0 itself is still 0 here.
    EXPECT_EQ(excluded, (std::vector<uint16_t>{0, 1, 4}));
    m_stake.add(c_net, peer(9).signing_addr, 5, 0x2009, false);
    EXPECT_TRUE(draw(5, hash_of(2)).empty());  // 4 active of 7
}

TEST_F(TessalDrawTest, TheDrawIsFixedBySeedAndSyncAttempt)
{
    validators({10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
    std::vector<int> first = indices(draw(3, hash_of(3)));
    EXPECT_EQ(indices(draw(3, hash_of(3))), first);
    // A second chain's consensus over the same stakes draws the same list.
    zyr_chain_t *other = make_chain("Dunmoor", c_net, 2, "min_validators_count=3\n");
    // The chain is created with min_validators_count=3 to match draw(3, ...), and on the same
    // network, because the delegations belong to the network and not to a chain.
    ASSERT_NE(other, nullptr);
    zyr_hash_fast_t seed = hash_of(3);
    EXPECT_EQ(indices(zyr_chain_tessal_get_validators_list(zyr_chain_tessal_of(other), &seed, 0, nullptr, 0)), first);
    zyr_chain_delete(other);
    // Attempt 3 skips 2 x 5 values: another list; the same skip again gives it again.
    std::vector<int> third = indices(draw(3, hash_of(3), 2));
    EXPECT_NE(third, first);
    // The repeat shows that the skip depends on its argument alone and that no generator state
    // carries over from the draws before it.
    EXPECT_EQ(indices(draw(3, hash_of(3), 2)), third);
    EXPECT_NE(indices(draw(3, hash_of(4))), first);  // another last block
}

TEST_F(TessalDrawTest, RunningSumChoosesStrictlyAbove)
{
    validators({10, 20, 30});
    // With weights 10, 20 and 30 the running sums are 10, 30 and 60, and a minimum of 1 draws one
    // validator. A value of 10 is not below the first sum, so validator 1 is taken; 9 is below it
    // and gives validator 0; 30 passes over the second sum and gives validator 2.
    EXPECT_EQ(indices(draw(1, seed_drawing(60, 10))), std::vector<int>{1});
    EXPECT_EQ(indices(draw(1, seed_drawing(60, 9))), std::vector<int>{0});
    EXPECT_EQ(indices(draw(1, seed_drawing(60, 30))), std::vector<int>{2});
    m_log.clear();
    // No running sum exceeds 60, the total itself, so this value selects nobody and the whole list
    // comes back empty.
    EXPECT_TRUE(draw(1, seed_drawing(60, 60)).empty());
    EXPECT_TRUE(m_log.has("Can't choose validator with specified weight!"));
}

TEST_F(TessalDrawTest, AllWeightsZeroChooseNobody)
{
    // Every running sum stays 0, and 0 is never strictly above a drawn value.
    validators({0, 0, 0});
    EXPECT_TRUE(draw(1, hash_of(5)).empty());
    EXPECT_TRUE(m_log.has("Can't choose validator with specified weight!"));
}

TEST_F(TessalDrawTest, ExcludedPositionsAreLeftOut)
{
    validators({10, 20, 30, 40, 50}, {1});  // the excluded list counts every validator, active or not
    // The minimum of 0 asks for everyone who is left. Validator 1 is inactive and still drawn:
    // with an exclusion list given, that list decides who is left out, not the active flag.
    std::vector<int> got = indices(draw(0, hash_of(6), 0, {2, 0, 3}));
    EXPECT_EQ(std::set<int>(got.begin(), got.end()), (std::set<int>{1, 2, 4}));
}

TEST_F(TessalDrawTest, PoaModeGivesThePoaList)
{
    m_tessal->config.poa_mode = true;
    m_tessal->config.poa_validators = {peer(4), peer(2)};
    // Nothing is delegated in this test and the list is shorter than the minimum of 3, yet it
    // comes back whole and in its configured order. The second call shows that the seed and the
    // skip have no effect either.
    EXPECT_EQ(indices(draw(3, hash_of(7))), (std::vector<int>{4, 2}));
    EXPECT_EQ(indices(draw(3, hash_of(8), 5)), (std::vector<int>{4, 2}));
}

TEST_F(TessalDrawTest, ASyncAttemptTooFarIsRefused)
{
    validators({10, 20, 30});
    // The oversized skip is refused with an empty list and a log line, so callers must treat an
    // empty list as a failed draw.
    EXPECT_TRUE(draw(1, hash_of(9), UINT64_MAX / 2).empty());
    EXPECT_TRUE(m_log.has("is too far"));
}

TEST_F(TessalDrawTest, KeyOfAHashOnlySignatureComesFromTheRegistry)
{
    zyr_chain_tessal_validator_t v = peer(0);
    zyr_pkey_t *pkey = zyr_pkey_from_enc_key(m_keys[0]);
    ASSERT_NE(pkey, nullptr);
    m_stake.add(c_net, v.signing_addr, 10, 0x2000, true, pkey);
    zyr_sign_t *full = zyr_sign_create(m_keys[0], "block", 5);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(zyr_chain_tessal_get_pkey(full, c_net), nullptr);  // it carries its whole key
    // The same signature with the key's hash in place of the key.
    std::vector<uint8_t> hashed(sizeof(zyr_sign_header_t));
    memcpy(hashed.data(), &full->header, sizeof(full->header));
    auto *h = (zyr_sign_header_t *)hashed.data();
    // The header has to be changed before the inserts below, since they may reallocate the vector
    // and leave h dangling.
    h->hash_type |= ZYR_PKEY_HASHING_FLAG;
    h->sign_pkey_size = 32;
    hashed.insert(hashed.end(), v.signing_addr.hash.raw, v.signing_addr.hash.raw + 32);
    // The signature bytes follow the key, so the offset comes from full->header, which still holds
    // the length of the whole key, while h already says 32.
    hashed.insert(hashed.end(), full->pkey_n_sign + full->header.sign_pkey_size,
                  full->pkey_n_sign + full->header.sign_pkey_size + full->header.sign_size);
    zyr_pkey_t *found = zyr_chain_tessal_get_pkey((const zyr_sign_t *)hashed.data(), c_net);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(zyr_test::value_of(found->header.size), zyr_test::value_of(pkey->header.size));
    EXPECT_EQ(memcmp(found->pkey, pkey->pkey, pkey->header.size), 0);
    // The lookup goes by network: the same hash under a network without this delegation finds no
    // key.
    EXPECT_EQ(zyr_chain_tessal_get_pkey((const zyr_sign_t *)hashed.data(), 0x99), nullptr);
    EXPECT_EQ(zyr_chain_tessal_get_pkey(nullptr, c_net), nullptr);
    free(full);
    free(pkey);
}

using TessalSyncHashTest = SessionFixture;

// Expected form of a sync hash: the 32-byte digest of the payload, with its two halves XORed
// together into 16 bytes.
std::vector<uint8_t> fold(const std::vector<uint8_t> &a_payload)
{
    zyr_hash_fast_t d;
    zyr_hash_fast(a_payload.data(), a_payload.size(), &d);
    std::vector<uint8_t> out(16);
    for (int i = 0; i < 16; i++)
        out[i] = d.raw[i] ^ d.raw[i + 16];
    return out;
}

TEST_F(TessalSyncHashTest, PenaltyPayloadHoldsDistinctSortedKeys)
{
    std::vector<uint8_t> p = zyr_chain_tessal_penalty_payload(0x0102, 0x03, {"K2", "K1", "K2"});
    // A leading 1 in four bytes, the network ID and the chain ID in eight bytes each, then the
    // number of distinct keys in four, all with the low byte first. That makes 24 bytes, followed
    // by each key with its terminating zero. The repeated K2 counts once, hence 2.
    const uint8_t expect[] = {1, 0, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0,
                              'K', '1', 0, 'K', '2', 0};
    EXPECT_EQ(p, std::vector<uint8_t>(expect, expect + sizeof(expect)));
}

TEST_F(TessalSyncHashTest, EmptyGroupHashesTheBareHeader)
{
    zyr_chain_tessal_db_calc_sync_hash(s);
    EXPECT_TRUE(s->sync_hash_ready);
    // Bytes 20 to 23 stay zero because they hold the key count. An empty group therefore still has
    // a canonical hash that depends on the network and the chain, while the legacy hash is all
    // zeroes.
    std::vector<uint8_t> header(24, 0);
    header[0] = 1;
    memcpy(&header[4], &c_net, 8);
    uint64_t chain_id = 1;
    memcpy(&header[12], &chain_id, 8);
    EXPECT_EQ(std::vector<uint8_t>(s->db_hash, s->db_hash + 16), fold(header));
    EXPECT_EQ(std::vector<uint8_t>(s->db_hash_legacy, s->db_hash_legacy + 16), std::vector<uint8_t>(16, 0));
}

TEST_F(TessalSyncHashTest, PenaltyRecordsMarkValidatorsInactiveOrAreDeleted)
{
    const std::string group = "tessal.Dunmoor.penalty";
    zyr_chain_tessal_validator_t a = peer(0), b = peer(1), c = peer(2);
    m_stake.add(c_net, a.signing_addr, 10, 0x2000);
    m_stake.add(c_net, b.signing_addr, 10, 0x2001, false);  // made active again first
    m_stake.add(c_net, c.signing_addr, 10, 0x2002);
    std::string ka = zyr_chain_addr_to_str_static_(&a.signing_addr).s;
    zyr_chain_addr_t foreign;
    // The same key hash under network 0x99 makes a well-formed address that differs from ka only
    // by its network.
    zyr_chain_addr_fill(&foreign, a.signing_addr.sig_type, &a.signing_addr.hash, 0x99);
    std::string kf = zyr_chain_addr_to_str_static_(&foreign).s;
    zyr_chain_tessal_validator_t d = peer(3);  // not in the registry
    std::string kd = zyr_chain_addr_to_str_static_(&d.signing_addr).s;
    for (const std::string &k : {ka, kf, kd, std::string("not an address")})
        ASSERT_EQ(zyr_global_db_set_sync(group.c_str(), k.c_str(), "1", 1, false), 0);
    // Of the four records only ka survives. The other three are logged and deleted, each for its
    // own reason: another network, no delegation, an unreadable address.
    zyr_chain_tessal_db_calc_sync_hash(s);
    EXPECT_TRUE(m_log.has("Wrong destination net ID 99session net ID d0e1"));
    EXPECT_TRUE(m_log.has("not found in network Dunmoor"));
    EXPECT_TRUE(m_log.has("Unreadable address in tessal global DB group"));
    EXPECT_TRUE(m_log.has("mode=canonical keys=1"));
    size_t n = 0;
    zyr_global_db_obj_t *left = zyr_global_db_get_all_sync(group.c_str(), &n);
    ASSERT_EQ(n, 1u);
    EXPECT_EQ(std::string(left[0].key), ka);
    zyr_global_db_objs_delete(left, n);
    std::vector<zyr_chain_net_srv_stake_item_t> items = m_stake.items(c_net);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[0].is_active);
    // Validator b was added as inactive and has no penalty record, so the calculation switches it
    // back on; only a, named by ka, ends up inactive.
    EXPECT_TRUE(items[1].is_active);
    EXPECT_TRUE(items[2].is_active);
    // The hash covers the group after the deletions, so it equals that of a payload with ka alone.
    EXPECT_EQ(std::vector<uint8_t>(s->db_hash, s->db_hash + 16),
              fold(zyr_chain_tessal_penalty_payload(c_net, 1, {ka})));
    EXPECT_NE(std::vector<uint8_t>(s->db_hash_legacy, s->db_hash_legacy + 16), std::vector<uint8_t>(16, 0));
}

}  // namespace
