// TESSAL directives and validator liveness: who proposes a KICK or a LIFT, how validators vote,
// when a directive passes and what it writes, and how miss counts move between rounds.
#include <gtest/gtest.h>

#include <algorithm>

#include "sdk/net/global_db/zyr_global_db.h"
#include "tests/chain/node/consensus/tessal_fixture.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_internal.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_validators.h"

namespace {

using namespace tessal_test;

class TessalDirectiveTest : public SessionFixture {
protected:
    // n delegated validators, all listed and synced in the round, the first `online` marked online.
    void validators(int n, int online)
    {
        zyr_tessal_validators l;
        for (int i = 0; i < n; i++) {
            m_stake.add(c_net, peer(i).signing_addr, 100, 0x2000 + (uint64_t)i);
            l.push_back(peer(i));
        }
        s->round.all_validators = s->round.validators = l;
        s->round.validators_online_count = (uint16_t)online;
    }
    void miss(int n, uint16_t count)
    {
        zyr_chain_addr_t a = peer(n).signing_addr;
        s->penalty[zyr_tessal_key(&a, sizeof(a))] = {a, count};
    }
    size_t sent_of(uint8_t type)
    {
        std::lock_guard g(sent_lock());
        return (size_t)std::count_if(sent().begin(), sent().end(), [&](const sent_pkt &p) { return p.type == type; });
    }
    uint8_t proposed()
    {
        std::lock_guard g(sent_lock());
        for (const sent_pkt &p : sent())
            if (p.type == ZYR_CHAIN_TESSAL_MSG_TYPE_DIRECTIVE)
                return p.bytes[ZYR_CHAIN_TESSAL_MSG_HDR_SIZE + 1];
        return 0;
    }
    void clear_sent()
    {
        std::lock_guard g(sent_lock());
        sent().clear();
    }
};

TEST_F(TessalDirectiveTest, ProposalNeedsTwoThirdsOnline)
{
    validators(10, 6);
    miss(4, 3);
    clear_sent();
    EXPECT_FALSE(zyr_chain_tessal_directive_step(s)) << "6 * 3 < 10 * 2";
    EXPECT_EQ(proposed(), 0);
    s->round.validators_online_count = 7;
    EXPECT_TRUE(zyr_chain_tessal_directive_step(s));
    EXPECT_EQ(proposed(), ZYR_CHAIN_TESSAL_DIRECTIVE_KICK);
    EXPECT_EQ(sent_of(ZYR_CHAIN_TESSAL_MSG_TYPE_DIRECTIVE), 10u);
}

TEST_F(TessalDirectiveTest, LiftOnlyAtMissCountZero)
{
    validators(3, 3);
    zyr_chain_addr_t off = peer(1).signing_addr;
    ASSERT_EQ(zyr_chain_net_srv_stake_mark_validator_active(&off, false), 0);
    miss(1, 1);
    // A validator no longer delegated leaves the table during the walk.
    zyr_chain_addr_t gone = peer(7).signing_addr;
    s->penalty[zyr_tessal_key(&gone, sizeof(gone))] = {gone, 3};
    clear_sent();
    EXPECT_FALSE(zyr_chain_tessal_directive_step(s));
    EXPECT_EQ(s->penalty.count(zyr_tessal_key(&gone, sizeof(gone))), 0u);
    miss(1, 0);
    EXPECT_TRUE(zyr_chain_tessal_directive_step(s));
    EXPECT_EQ(proposed(), ZYR_CHAIN_TESSAL_DIRECTIVE_LIFT);
}

TEST_F(TessalDirectiveTest, VotesFromOwnMissCounts)
{
    validators(3, 3);
    zyr_chain_addr_t off = peer(2).signing_addr;
    ASSERT_EQ(zyr_chain_net_srv_stake_mark_validator_active(&off, false), 0);
    struct row {
        const char *name;
        int who;
        uint8_t type;
        int miss;  // -1: no item
        uint8_t vote;
    } rows[] = {
        {"active, kick, 3 misses", 1, ZYR_CHAIN_TESSAL_DIRECTIVE_KICK, 3, ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR},
        {"active, kick, no item", 1, ZYR_CHAIN_TESSAL_DIRECTIVE_KICK, -1, ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_AGAINST},
        {"active, lift, no item", 1, ZYR_CHAIN_TESSAL_DIRECTIVE_LIFT, -1, ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR},
        {"active, lift, 3 misses", 1, ZYR_CHAIN_TESSAL_DIRECTIVE_LIFT, 3, ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_AGAINST},
        {"inactive, kick, no item", 2, ZYR_CHAIN_TESSAL_DIRECTIVE_KICK, -1, ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR},
        {"inactive, kick, 0 misses", 2, ZYR_CHAIN_TESSAL_DIRECTIVE_KICK, 0, ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_AGAINST},
        {"inactive, lift, 0 misses", 2, ZYR_CHAIN_TESSAL_DIRECTIVE_LIFT, 0, ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR},
        {"inactive, lift, no item", 2, ZYR_CHAIN_TESSAL_DIRECTIVE_LIFT, -1, ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_AGAINST},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        s->penalty.clear();
        if (r.miss >= 0)
            miss(r.who, (uint16_t)r.miss);
        const zyr_tessal_validators listed = s->round.all_validators;
        zyr_chain_tessal_round_clear(s);
        s->round.all_validators = s->round.validators = listed;
        s->state = ZYR_CHAIN_TESSAL_STATE_COLLECT_SIGNS;
        zyr_chain_addr_t a = peer(r.who).signing_addr;
        std::vector<uint8_t> d = zyr_chain_tessal_directive_make(r.type, &a);
        zyr_hash_fast_t h;
        zyr_hash_fast(d.data(), d.size(), &h);
        clear_sent();
        zyr_chain_tessal_directive_process(s, d.data(), d.size(), &h);
        EXPECT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_VOTING);
        EXPECT_EQ(sent_of(r.vote), 3u);
        EXPECT_EQ(sent_of(r.vote == ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR ? ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_AGAINST
                                                                       : ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR),
                  0u);
    }
    // Another network's validator: ignored, the state stays.
    const zyr_tessal_validators listed = s->round.all_validators;
    zyr_chain_tessal_round_clear(s);
    s->round.all_validators = s->round.validators = listed;
    s->state = ZYR_CHAIN_TESSAL_STATE_COLLECT_SIGNS;
    zyr_chain_addr_t foreign = peer(1).signing_addr;
    foreign.net_id = c_net + 1;
    std::vector<uint8_t> d = zyr_chain_tessal_directive_make(ZYR_CHAIN_TESSAL_DIRECTIVE_KICK, &foreign);
    zyr_hash_fast_t h;
    zyr_hash_fast(d.data(), d.size(), &h);
    zyr_chain_tessal_directive_process(s, d.data(), d.size(), &h);
    EXPECT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_COLLECT_SIGNS);
    EXPECT_FALSE(s->round.directive);
}

TEST_F(TessalDirectiveTest, KickPassesWithSevenOfTenAndIsWritten)
{
    validators(10, 10);
    zyr_chain_addr_t a = peer(9).signing_addr;
    std::vector<uint8_t> d = zyr_chain_tessal_directive_make(ZYR_CHAIN_TESSAL_DIRECTIVE_KICK, &a);
    zyr_hash_fast_t h;
    zyr_hash_fast(d.data(), d.size(), &h);
    s->state = ZYR_CHAIN_TESSAL_STATE_COLLECT_SIGNS;
    zyr_chain_tessal_directive_process(s, d.data(), d.size(), &h);
    ASSERT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_VOTING);
    for (int n = 0; n < 6; n++)
        in(message(n, ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR, h));
    EXPECT_FALSE(s->round.directive_applied) << "6 of 10 is short";
    in(message(6, ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR, h));
    EXPECT_TRUE(s->round.directive_applied);
    EXPECT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_COLLECT_SIGNS);
    const std::string group = zyr_chain_tessal_penalty_group(m_chain);
    const std::string key = zyr_chain_addr_to_str_static_(&a).s;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool found = false;
    while (!found && std::chrono::steady_clock::now() < end) {
        size_t n = 0;
        zyr_global_db_obj_t *objs = zyr_global_db_get_all_sync(group.c_str(), &n);
        for (size_t i = 0; i < n; i++)
            found = found || (objs[i].key && key == objs[i].key);
        zyr_global_db_objs_delete(objs, n);
        if (!found)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(found) << "the excluded validator's record in " << group;
}

// A passed directive's record the database refuses by its own rule (here: no cluster takes the
// penalty group) is told once while that lasts, with no ask of the peers, which would refuse
// it the same; one the driver fails to write is an error, and the group is asked for again.
TEST_F(TessalDirectiveTest, APenaltyRecordRefusedIsToldOnceAndOnlyAFailedWriteCatchesUp)
{
    validators(10, 10);
    zyr_chain_addr_t a = peer(9).signing_addr;
    const std::vector<uint8_t> d = zyr_chain_tessal_directive_make(ZYR_CHAIN_TESSAL_DIRECTIVE_KICK, &a);
    zyr_hash_fast_t h;
    zyr_hash_fast(d.data(), d.size(), &h);
    const std::string group = zyr_chain_tessal_penalty_group(m_chain);
    const char *c_failed = "Can't store the penalty record", *c_refused = "is refused by this node's database",
               *c_no_cluster = "doesn't match any cluster", *c_again = "Penalty records are stored again";
    auto logged = [&](const char *a_line, size_t a_n) {
        return zyr_test::wait_until([&] { return m_log.count(a_line) >= a_n; }, std::chrono::seconds(5)) &&
               m_log.count(a_line) == a_n;
    };

    // Refused twice: one line.
    while (zyr_global_db_cluster_t *c = zyr_global_db_cluster_by_group(m_dbi, group.c_str())) {
        ASSERT_NE(c, m_tessal->session ? m_tessal->session->penalty_cluster.load() : nullptr);
        zyr_global_db_cluster_delete(c);
    }
    zyr_chain_tessal_directive_apply(&d, &h);
    zyr_chain_tessal_directive_apply(&d, &h);
    ASSERT_TRUE(logged(c_no_cluster, 2)) << m_log.dump();
    EXPECT_TRUE(logged(c_refused, 1)) << m_log.dump();
    EXPECT_EQ(m_log.count(c_failed), 0u) << "a refusal is no failed write: " << m_log.dump();
    // Stored again: the refusal ends, its count told (both were counted, neither caught up).
    ASSERT_NE(add_cluster("tessal.*", 0), nullptr);
    zyr_chain_tessal_directive_apply(&d, &h);
    ASSERT_TRUE(logged(c_again, 1)) << m_log.dump();
    EXPECT_EQ(m_log.count("2 times"), 1u) << m_log.dump();
    EXPECT_EQ(m_log.count(c_refused), 1u) << m_log.dump();
    EXPECT_EQ(m_log.count(c_failed), 0u) << m_log.dump();

    // The driver fails the write: an error line, and the group asked for again.
    zyr_global_db_driver_callbacks_t failing = m_drv;
    failing.apply_store_obj = [](zyr_store_obj_t *) { return (int)ZYR_GLOBAL_DB_RC_ERROR; };
    zyr_global_db_driver_register("memory", &failing);
    zyr_chain_tessal_directive_apply(&d, &h);
    EXPECT_TRUE(logged(c_failed, 1)) << m_log.dump();
    EXPECT_TRUE(m_log.has("peer(s) asked for them")) << m_log.dump();
    EXPECT_EQ(m_log.count(c_refused), 1u) << m_log.dump();
    zyr_global_db_driver_register("memory", &m_drv);
}

TEST_F(TessalDirectiveTest, MissCountsBetweenRounds)
{
    validators(3, 0);
    zyr_chain_addr_t a = peer(0).signing_addr;
    const std::string key = zyr_tessal_key(&a, sizeof(a));
    // Absent from four rounds: 3, not more.
    for (int r = 0; r < 4; r++) {
        s->round.all_validators = {peer(0)};
        s->round.all_validators[0].is_synced = false;
        zyr_chain_tessal_round_new(s);
    }
    ASSERT_EQ(s->penalty.count(key), 1u);
    EXPECT_EQ(s->penalty[key].miss_count, 3);
    // Online: one round takes one miss off, the third removes the active validator's item.
    s->round.all_validators = {peer(0, false)};
    s->round.validators_online_count = 0;
    zyr_chain_tessal_validator_mark_online(s, &a);
    EXPECT_EQ(s->penalty[key].miss_count, 2);
    EXPECT_EQ(s->round.validators_online_count, 1);
    zyr_chain_tessal_validator_mark_online(s, &a);
    EXPECT_EQ(s->round.validators_online_count, 1) << "counted online once a round";
    EXPECT_EQ(s->penalty[key].miss_count, 1);
    zyr_chain_tessal_validator_mark_online(s, &a);
    EXPECT_EQ(s->penalty.count(key), 0u);
    // An inactive validator coming online starts at 3 and is lowered at once; it keeps its item at 0.
    zyr_chain_addr_t b = peer(1).signing_addr;
    ASSERT_EQ(zyr_chain_net_srv_stake_mark_validator_active(&b, false), 0);
    const std::string kb = zyr_tessal_key(&b, sizeof(b));
    for (uint16_t expected : {2, 1, 0, 0}) {
        zyr_chain_tessal_validator_mark_online(s, &b);
        ASSERT_EQ(s->penalty.count(kb), 1u);
        EXPECT_EQ(s->penalty[kb].miss_count, expected);
    }
}

}  // namespace
