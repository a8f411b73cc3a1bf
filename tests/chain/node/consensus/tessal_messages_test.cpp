// TESSAL records, message format and sending, peer versions and message intake, on a session of
// a registered network with captured network sends.
#include <gtest/gtest.h>

#include <set>

#include "sdk/core/zyr_clock.h"
#include "sdk/crypto/zyr_sign.h"
#include "sdk/net/zyr_cluster.h"
#include "tests/chain/node/consensus/tessal_fixture.h"
#include "tests/support/zyr_test_packed.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_internal.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_msg.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"

namespace {

using namespace tessal_test;

const zyr_chain_tessal_message_hdr_t *hdr(const std::vector<uint8_t> &m)
{
    return (const zyr_chain_tessal_message_hdr_t *)m.data();
}

// The copy verifies over its header with sign_size 0 and its data.
bool verifies(std::vector<uint8_t> m)
{
    auto *h = (zyr_chain_tessal_message_hdr_t *)m.data();
    size_t signed_size = ZYR_CHAIN_TESSAL_MSG_HDR_SIZE + h->message_size;
    h->sign_size = 0;
    return zyr_sign_verify((const zyr_sign_t *)(m.data() + signed_size), m.data(), signed_size) == 0;
}

bool eq_zero(const uint256_t &v) { return !v.hi && !v.lo; }

using TessalRecordsTest = SessionFixture;

TEST_F(TessalRecordsTest, RoundResetKeepsTheRoundIdentity)
{
    s->round.id = 41;
    s->round.sync_attempt = 3;
    s->round.attempt_num = 4;
    s->round.directive_applied = s->round.sync_sent = true;
    s->round.validators.push_back(peer(0));
    s->round.votes_for_count = 2;
    s->attempt_timeout_factor = 4;
    s->state = ZYR_CHAIN_TESSAL_STATE_VOTING;
    s->sync_hash_ready = true;
    s->db_hash[0] = 0x77;
    zyr_hash_fast_t last = s->round.last_block_hash;
    zyr_chain_tessal_round_clear(s);
    EXPECT_EQ(s->round.id, 41u);
    EXPECT_EQ(s->round.sync_attempt, 3u);
    EXPECT_EQ(memcmp(&s->round.last_block_hash, &last, sizeof(last)), 0);
    EXPECT_EQ(s->round.attempt_num, 1);
    EXPECT_FALSE(s->round.directive_applied);
    EXPECT_FALSE(s->round.sync_sent);
    EXPECT_TRUE(s->round.validators.empty());
    EXPECT_EQ(s->round.votes_for_count, 0);
    EXPECT_EQ(s->attempt_timeout_factor, 4u);
    EXPECT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_VOTING);
    EXPECT_FALSE(s->sync_hash_ready);
    EXPECT_EQ(s->db_hash[0], 0);
}

TEST_F(TessalRecordsTest, ValidatorsMatchByKeyHashAcrossNetworks)
{
    zyr_chain_tessal_validator_t v = peer(0, false);
    zyr_chain_addr_t other_net;
    zyr_chain_addr_fill(&other_net, v.signing_addr.sig_type, &v.signing_addr.hash, 0x99);
    EXPECT_EQ(zyr_chain_tessal_addr_compare(&v, &other_net), 0);
    EXPECT_EQ(zyr_chain_tessal_addr_compare_synced(&v, &other_net), 1);
    v.is_synced = true;
    EXPECT_EQ(zyr_chain_tessal_addr_compare_synced(&v, &other_net), 0);
    zyr_chain_tessal_validator_t other = peer(1);
    EXPECT_EQ(zyr_chain_tessal_addr_compare(&v, &other.signing_addr), 1);
    EXPECT_EQ(zyr_chain_tessal_addr_compare(nullptr, &other_net), -1);
}

TEST_F(TessalRecordsTest, MissCountStopsAtTheKickThreshold)
{
    zyr_chain_addr_t a = peer(0).signing_addr;
    std::vector<uint16_t> counts;
    for (int i = 0; i < 5; i++)
        counts.push_back(zyr_chain_tessal_penalty_miss(s, &a));
    EXPECT_EQ(counts, (std::vector<uint16_t>{1, 2, 3, 3, 3}));
}

TEST_F(TessalRecordsTest, PreviousStateReturnsOnceAndNeverLoops)
{
    // The scheduled round runs on the session's thread and resets the state and the queued
    // flag; the thread is held behind a gate until the checks below are done, then the round
    // must run once.
    struct gate_t {
        zyr_chain_tessal_session_t *s;
        std::atomic<bool> entered{false}, open{false};
    } gate{s};
    ASSERT_TRUE(zyr_chain_tessal_callback_acquire(s));
    ASSERT_EQ(zyr_proc_thread_callback_add_pri(
                  s->proc_thread,
                  [](void *a) {
                      auto *g = (gate_t *)a;
                      g->entered = true;
                      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                      while (!g->open.load() && std::chrono::steady_clock::now() < end)
                          std::this_thread::sleep_for(std::chrono::milliseconds(1));
                      zyr_chain_tessal_callback_release(g->s);
                      return false;
                  },
                  &gate, ZYR_QUEUE_MSG_PRIORITY_NORMAL),
              0);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!gate.entered.load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(gate.entered.load());

    const uint64_t now = (uint64_t)zyr_clock_wall_s();
    s->state = ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE;
    zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_VOTING, now);
    zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_PREVIOUS, now);
    EXPECT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE);
    EXPECT_EQ(s->old_state, ZYR_CHAIN_TESSAL_STATE_PREVIOUS);
    EXPECT_FALSE(s->new_round_enqueued);
    // A second return in a row has no state to go back to: the round ends.
    zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_PREVIOUS, now);
    EXPECT_TRUE(s->new_round_enqueued);
    EXPECT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_PREVIOUS);
    EXPECT_FALSE(zyr_chain_tessal_new_round_schedule(s));  // one round at a time
    const uint64_t round_before = s->round.id;

    gate.open = true;
    drain();
    EXPECT_FALSE(s->new_round_enqueued);
    EXPECT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_START_SYNC);
    EXPECT_EQ(s->round.id, round_before + 1);  // the one scheduled round, once
}

TEST_F(TessalRecordsTest, TeardownWaitsForQueuedCallbacksAndEmptiesTheVersionCache)
{
    zyr_chain_tessal_peer_version_set(s, &s->my_signing_addr, 9);
    zyr_chain_addr_t other = peer(0).signing_addr;
    zyr_chain_tessal_peer_version_set(s, &other, 8);
    // A callback holding its in-flight slot for a while.
    struct slow {
        zyr_chain_tessal_session_t *s;
        std::atomic<bool> finished{false};
    } job{s};
    ASSERT_TRUE(zyr_chain_tessal_callback_acquire(s));
    ASSERT_EQ(zyr_proc_thread_callback_add_pri(
                  s->proc_thread,
                  [](void *a) {
                      auto *j = (slow *)a;
                      std::this_thread::sleep_for(std::chrono::milliseconds(200));
                      j->finished = true;
                      zyr_chain_tessal_callback_release(j->s);
                      return false;
                  },
                  &job, 2),
              0);
    zyr_chain_tessal_session_delete(m_tessal);
    EXPECT_TRUE(job.finished.load());
    EXPECT_EQ(m_tessal->session, nullptr);
    EXPECT_TRUE(m_log.has("Cleanup TESSAL peer version cache on session delete, entries=2"));
    s = nullptr;
    // The network no longer lists it.
    EXPECT_TRUE(eq_zero(zyr_chain_tessal_get_fee(c_net)));
    EXPECT_FALSE(zyr_chain_tessal_with_first_session(c_net, [](zyr_chain_tessal_session_t *) {}));
}

using TessalPeerVersionsTest = SessionFixture;

TEST_F(TessalPeerVersionsTest, CacheRules)
{
    zyr_chain_tessal_validator_t a = peer(0), b = peer(1), own = me();
    EXPECT_EQ(zyr_chain_tessal_peer_version_get(s, &a.signing_addr), 0);
    struct {
        std::vector<uint16_t> sets;
        uint16_t expect;
    } cases[] = {{{8, 9}, 9}, {{9, 8}, 9}, {{8}, 8}};
    for (auto &c : cases) {
        zyr_chain_tessal_peer_versions_cleanup(s, {});
        for (uint16_t v : c.sets)
            zyr_chain_tessal_peer_version_set(s, &a.signing_addr, v);
        EXPECT_EQ(zyr_chain_tessal_peer_version_get(s, &a.signing_addr), c.expect);
    }
    zyr_chain_tessal_peer_version_set(s, &own.signing_addr, 8);
    EXPECT_EQ(zyr_chain_tessal_peer_version_get(s, &own.signing_addr), 9);
    // Resolve: own 9; unknown peer takes the fallback when it is a version, else 9; cached wins.
    EXPECT_EQ(zyr_chain_tessal_peer_version_resolve(s, &own, 8), 9);
    EXPECT_EQ(zyr_chain_tessal_peer_version_resolve(s, &b, 8), 8);
    EXPECT_EQ(zyr_chain_tessal_peer_version_resolve(s, &b, 0), 9);
    EXPECT_EQ(zyr_chain_tessal_peer_version_resolve(s, &a, 9), 8);
    // Cleanup compares key hashes only: a list entry of another network keeps the peer.
    zyr_chain_tessal_validator_t a_elsewhere = a;
    zyr_chain_addr_fill(&a_elsewhere.signing_addr, a.signing_addr.sig_type, &a.signing_addr.hash, 0x99);
    zyr_chain_tessal_peer_version_set(s, &b.signing_addr, 9);
    zyr_chain_tessal_peer_versions_cleanup(s, {a_elsewhere});
    EXPECT_EQ(zyr_chain_tessal_peer_version_get(s, &a.signing_addr), 8);
    EXPECT_EQ(zyr_chain_tessal_peer_version_get(s, &b.signing_addr), 0);
    EXPECT_EQ(zyr_chain_tessal_peer_version_get(s, &own.signing_addr), 0);
    zyr_chain_tessal_peer_version_set(s, &own.signing_addr, 9);
    zyr_chain_tessal_peer_versions_cleanup(s, {});
    EXPECT_TRUE(s->peer_versions.empty());
    EXPECT_EQ(zyr_chain_tessal_peer_version_get(s, &a.signing_addr), 0);
}

using TessalSendTest = SessionFixture;

TEST_F(TessalSendTest, MessageWithoutDataIsHeaderAndSignature)
{
    s->round.id = 0x1122334455667788ull;
    s->round.attempt_num = 2;
    zyr_chain_tessal_validator_t to = peer(0);
    zyr_hash_fast_t cand = hash_of(0xCA);
    zyr_chain_tessal_message_send_single(s, &to, ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE, 8, &cand, nullptr, 0);
    std::lock_guard g(sent_lock());
    ASSERT_EQ(sent().size(), 1u);
    const std::vector<uint8_t> &m = sent()[0].bytes;
    ASSERT_GT(m.size(), 100u);
    uint64_t sign_size = 0, message_size = 1, net = 0, chain = 0, recv = 0, round = 0;
    memcpy(&sign_size, &m[12], 8);
    memcpy(&message_size, &m[20], 8);
    memcpy(&net, &m[36], 8);
    memcpy(&chain, &m[44], 8);
    memcpy(&recv, &m[60], 8);
    memcpy(&round, &m[4], 8);
    EXPECT_EQ(m.size(), 100 + sign_size);
    EXPECT_EQ(message_size, 0u);
    EXPECT_EQ(m[0] | m[1] << 8, 8);
    EXPECT_EQ(m[2], ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE);
    EXPECT_EQ(m[3], 2);
    EXPECT_EQ(round, 0x1122334455667788ull);
    EXPECT_EQ(net, c_net);
    EXPECT_EQ(chain, 1u);
    EXPECT_EQ(recv, to.node_addr);
    EXPECT_EQ(memcmp(&m[68], &cand, 32), 0);
    EXPECT_EQ(sign_size, zyr_sign_get_size((const zyr_sign_t *)&m[100]));
    EXPECT_TRUE(verifies(m));
    EXPECT_EQ(sent()[0].to, to.node_addr);
    EXPECT_EQ(sent()[0].type, ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE);
}

TEST_F(TessalSendTest, EachReceiverGetsItsOwnSignedCopy)
{
    zyr_tessal_validators list = {peer(0), peer(1), peer(2), peer(3, false)};
    zyr_chain_tessal_peer_version_set(s, &list[1].signing_addr, 8);
    zyr_hash_fast_t cand = hash_of(1);
    zyr_chain_tessal_message_send(s, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, &cand, "blk", 3, list);
    std::lock_guard g(sent_lock());
    ASSERT_EQ(sent().size(), 3u);  // the unsynchronised one gets nothing
    std::set<std::vector<uint8_t>> distinct;
    for (size_t i = 0; i < 3; i++) {
        distinct.insert(sent()[i].bytes);
        EXPECT_EQ(sent()[i].to, list[i].node_addr);
        EXPECT_EQ(hdr(sent()[i].bytes)->version, i == 1 ? 8 : 9);
        EXPECT_EQ(zyr_test::value_of(hdr(sent()[i].bytes)->message_size), 3u);
        EXPECT_TRUE(verifies(sent()[i].bytes));
    }
    EXPECT_EQ(distinct.size(), 3u);
    EXPECT_TRUE(m_log.has("fallback, cached=0 fallback=9"));
    EXPECT_TRUE(m_log.has("with v8 (cached, cached=8 fallback=9)"));
    EXPECT_TRUE(m_log.has("Send pkt type 0x4 to 0000::0000::0000::2000"));
}

TEST_F(TessalSendTest, OwnCopyLoopsBackInVersionNine)
{
    zyr_chain_tessal_peer_versions_cleanup(s, {});
    s->peer_versions.push_back({s->my_signing_addr, 8});  // even a stale own entry does not lower it
    s->peer_index.emplace(std::string((const char *)&s->my_signing_addr, sizeof(s->my_signing_addr)), 0);
    zyr_hash_fast_t cand = hash_of(2);
    zyr_chain_tessal_message_send(s, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, &cand, nullptr, 0, {me()});
    drain();
    {
        std::lock_guard g(sent_lock());
        EXPECT_TRUE(sent().empty());
    }
    EXPECT_TRUE(m_log.has("Incoming SUBMIT from"));
    EXPECT_TRUE(m_log.has("msg_v=9"));
    EXPECT_EQ(stored(), 1u);
}

TEST_F(TessalSendTest, LoopbackAfterStoppingIsDropped)
{
    s->stopping.store(true);
    zyr_hash_fast_t cand = hash_of(3);
    zyr_chain_tessal_message_send(s, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, &cand, nullptr, 0, {me()});
    EXPECT_EQ(s->callbacks_in_flight.load(), 0);
    EXPECT_TRUE(m_log.has("Drop local loopback message SUBMIT because session is stopping"));
    s->stopping.store(false);
}

TEST(TessalMessageTypes, PrintedNames)
{
    const std::pair<uint8_t, const char *> names[] = {
        {0x04, "SUBMIT"},    {0x08, "APPROVE"},      {0x12, "REJECT"},     {0x16, "COMMIT_SIGN"},
        {0x20, "DIRECTIVE"}, {0x22, "VOTE_FOR"},     {0x24, "VOTE_AGAINST"}, {0x28, "PRE_COMMIT"},
        {0x32, "START_SYNC"}, {0x00, "UNKNOWN"},     {0x33, "UNKNOWN"},
    };
    for (auto &[type, name] : names)
        EXPECT_STREQ(zyr_chain_tessal_msg_type_to_str(type), name);
    static_assert(sizeof(zyr_chain_tessal_message_hdr_t) == ZYR_CHAIN_TESSAL_MSG_HDR_SIZE, "100-byte header");
}

using TessalIntakeTest = SessionFixture;

TEST_F(TessalIntakeTest, TheSameBytesTwiceAreDroppedBeforeTheSignatureCheck)
{
    std::vector<uint8_t> m = message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, hash_of(5));
    in(m);
    EXPECT_EQ(stored(), 1u);
    m_log.clear();
    in(m);
    EXPECT_EQ(stored(), 1u);
    EXPECT_TRUE(m_log.has("message hash is exists in chain (duplicate)"));
    EXPECT_FALSE(m_log.has("Incoming"));  // it never reached the sender's identity
}

TEST_F(TessalIntakeTest, BadSignaturesAreRefused)
{
    std::vector<uint8_t> good = message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, hash_of(6), "data");
    // sign_size 14: only a signature head.
    std::vector<uint8_t> short_sig(good.begin(), good.begin() + 104 + 14);
    uint64_t fourteen = 14;
    memcpy(&short_sig[12], &fourteen, 8);
    // Signed over the header as sent (sign_size not 0).
    std::vector<uint8_t> over_header = good;
    {
        auto *h = (zyr_chain_tessal_message_hdr_t *)over_header.data();
        uint64_t old_size = h->sign_size;
        zyr_sign_t *sig = zyr_sign_create(m_keys[0], over_header.data(), 104);
        ASSERT_EQ(zyr_sign_get_size(sig), old_size);
        memcpy(over_header.data() + 104, sig, old_size);
        free(sig);
    }
    // A flipped data byte.
    std::vector<uint8_t> flipped = good;
    flipped[101] ^= 1;
    for (auto *m : {&short_sig, &over_header, &flipped}) {
        m_log.clear();
        in(*m);
        EXPECT_TRUE(m_log.has("not passed verification")) << m->size();
    }
    EXPECT_EQ(stored(), 0u);
    in(good);
    EXPECT_EQ(stored(), 1u);
}

TEST_F(TessalIntakeTest, AnotherRoundIdPassesWithALogLine)
{
    s->round.id = 5;
    std::vector<uint8_t> m = message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, hash_of(7));
    auto *h = (zyr_chain_tessal_message_hdr_t *)m.data();
    ASSERT_EQ(zyr_test::value_of(h->round_id), 5u);
    s->round.id = 6;
    s->round.validators.push_back(peer(0));
    std::vector<const uint8_t *> handled;
    static std::vector<uint8_t> s_types;
    s_types.clear();
    zyr_chain_tessal_set_type_handler([](zyr_chain_tessal_session_t *, const uint8_t *msg, size_t,
                                         const zyr_hash_fast_t *, const zyr_chain_addr_t *,
                                         uint16_t) { s_types.push_back(msg[2]); });
    in(m);
    EXPECT_TRUE(m_log.has("Message passed, but round number 6 doesn't match message's one 5"));
    EXPECT_EQ(s_types, std::vector<uint8_t>{ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT});
}

TEST_F(TessalIntakeTest, OneSayPerSenderAndCandidate)
{
    zyr_hash_fast_t c1 = hash_of(8), c2 = hash_of(9);
    in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_REJECT, c1));
    in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE, c1));
    EXPECT_TRUE(m_log.has("Message rejected: duplicate message APPROVE"));
    EXPECT_EQ(stored(), 1u);
    in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE, c2));
    in(message(1, ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE, c1));
    in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR, c1));
    in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_AGAINST, c1));
    EXPECT_EQ(stored(), 4u);
}

TEST_F(TessalIntakeTest, StartSyncByLastHashAndSyncAttempt)
{
    const zyr_hash_fast_t last = s->round.last_block_hash;
    const std::string attempt1("\x01\0\0\0\0\0\0\0" "0123456789ABCDEF", 24), attempt2("\x02\0\0\0\0\0\0\0" "0123456789ABCDEF", 24);
    const std::string attempt1_other_hash("\x01\0\0\0\0\0\0\0" "FEDCBA9876543210", 24);
    in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC, last, attempt1));
    in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC, last, attempt1_other_hash));
    EXPECT_TRUE(m_log.has("duplicate message START_SYNC"));
    in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC, last, attempt2));
    EXPECT_EQ(stored(), 2u);
    // Another head: parked, and nothing of the sender is recorded.
    zyr_chain_addr_t sender = peer(2).signing_addr;
    in(message(2, ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC, hash_of(0xEE), attempt1, 8));
    EXPECT_EQ(stored(), 2u);
    EXPECT_TRUE(m_log.has("Sync message with different last block hash was added to the queue"));
    zyr_hash_fast_t other = hash_of(0xEE);
    auto it = s->sync_queue.find(std::string((const char *)&other, sizeof(other)));
    ASSERT_NE(it, s->sync_queue.end());
    EXPECT_EQ(it->second.messages.size(), 1u);
    EXPECT_EQ(zyr_chain_tessal_peer_version_get(s, &sender), 0);
}

TEST_F(TessalIntakeTest, VersionsOutsideEightAndNineAreNotRecorded)
{
    zyr_chain_addr_t sender = peer(0).signing_addr;
    in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, hash_of(10), "", 7));
    EXPECT_EQ(stored(), 1u);
    EXPECT_EQ(zyr_chain_tessal_peer_version_get(s, &sender), 0);
    in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE, hash_of(10), "", 8));
    EXPECT_EQ(zyr_chain_tessal_peer_version_get(s, &sender), 8);
}

TEST_F(TessalIntakeTest, ARefusedNonValidatorStaysInTheTable)
{
    static int s_handled;
    s_handled = 0;
    zyr_chain_tessal_set_type_handler([](zyr_chain_tessal_session_t *, const uint8_t *, size_t,
                                         const zyr_hash_fast_t *, const zyr_chain_addr_t *,
                                         uint16_t) { s_handled++; });
    s->round.validators = {peer(1), peer(2, false)};
    in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, hash_of(11)));
    in(message(2, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, hash_of(11)));  // listed, not synchronised
    EXPECT_EQ(m_log.count("not in the current validators list or not synced yet"), 2u);
    EXPECT_EQ(stored(), 2u);
    in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, hash_of(11), "again"));
    EXPECT_TRUE(m_log.has("duplicate message SUBMIT"));
    in(message(1, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, hash_of(11)));
    EXPECT_EQ(s_handled, 1);
    // START_SYNC asks the stake registry: a delegated key passes even when inactive.
    m_stake.add(c_net, peer(3).signing_addr, 10, 0x2003, false);
    in(message(3, ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC, s->round.last_block_hash, std::string(24, '\0')));
    EXPECT_EQ(s_handled, 2);
}

TEST_F(TessalIntakeTest, ChannelPacketsAreCheckedBeforeTheyAreQueued)
{
    // The copies are addressed to c_my_node + 1: this process's node for the test.
    zyr_stream_node_addr_t saved = g_node_addr;
    g_node_addr.uint64 = c_my_node + 1;
    // Validators 0 and 1 are delegated: their keys pass the door.
    m_stake.add(c_net, peer(0).signing_addr, 10, 0x2000);
    m_stake.add(c_net, peer(1).signing_addr, 10, 0x2001);
    std::vector<uint8_t> m = message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, hash_of(12), "x");
    const uint8_t type = m[2];
    std::vector<uint8_t> cut(m.begin(), m.end() - 1);
    EXPECT_FALSE(zyr_chain_tessal_packet_deliver(0x2000, type, cut.data(), cut.size()));
    EXPECT_TRUE(m_log.has("Invalid message size"));
    EXPECT_FALSE(zyr_chain_tessal_packet_deliver(0x2000, ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE, m.data(), m.size()));
    m_net.state = NET_STATE_OFFLINE;
    EXPECT_FALSE(zyr_chain_tessal_packet_deliver(0x2000, type, m.data(), m.size()));
    EXPECT_TRUE(m_log.has("Reject packet because net Dunmoor is offline"));
    m_net.state = NET_STATE_ONLINE;
    std::vector<uint8_t> elsewhere = m;
    ((zyr_chain_tessal_message_hdr_t *)elsewhere.data())->recv_addr = 0x7777;
    EXPECT_FALSE(zyr_chain_tessal_packet_deliver(0x2000, type, elsewhere.data(), elsewhere.size()));
    EXPECT_TRUE(m_log.has("Wrong packet destination address0000::0000::0000::7777"));
    std::vector<uint8_t> other_net = m;
    ((zyr_chain_tessal_message_hdr_t *)other_net.data())->net_id = 0x5555;
    EXPECT_FALSE(zyr_chain_tessal_packet_deliver(0x2000, type, other_net.data(), other_net.size()));
    EXPECT_TRUE(m_log.has("Can't find net with ID 0x5555"));
    std::vector<uint8_t> v7 = message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, hash_of(12), "y", 7);
    EXPECT_FALSE(zyr_chain_tessal_packet_deliver(0x2000, type, v7.data(), v7.size()));
    EXPECT_TRUE(m_log.has("unsupported protocol version 7"));
    EXPECT_EQ(s->callbacks_in_flight.load(), 0);
    EXPECT_TRUE(zyr_chain_tessal_packet_deliver(0x2000, type, m.data(), m.size()));
    drain();
    EXPECT_TRUE(m_log.has("Receive pkt type:0x4 from addr:0000::0000::0000::2000"));
    EXPECT_EQ(stored(), 1u);
    s->stopping.store(true);
    std::vector<uint8_t> late = message(1, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, hash_of(13));
    EXPECT_FALSE(zyr_chain_tessal_packet_deliver(0x2001, type, late.data(), late.size()));
    EXPECT_TRUE(m_log.has("Drop packet for net Dunmoor because TESSAL session is stopping"));
    s->stopping.store(false);
    g_node_addr = saved;
}

}  // namespace

namespace {

// What the intake's byte bounds kept of each sender: parked copies by signer.
size_t parked_from(zyr_chain_tessal_session_t *s, const zyr_chain_addr_t &a_signer)
{
    size_t n = 0;
    for (const auto &[key, item] : s->sync_queue)
        for (const std::vector<uint8_t> &m : item.messages) {
            const auto *h = (const zyr_chain_tessal_message_hdr_t *)m.data();
            const zyr_sign_t *sig = (const zyr_sign_t *)(m.data() + ZYR_CHAIN_TESSAL_MSG_HDR_SIZE + h->message_size);
            zyr_chain_addr_t a = {};
            n += !zyr_chain_addr_fill_from_sign(&a, sig, c_net) && !memcmp(&a.hash, &a_signer.hash, sizeof a.hash);
        }
    return n;
}

} // namespace

// Messages of about 1 MB against the byte bounds: a key no stake list holds keeps two copies in
// the round's table and two parked, all such keys together four parked, each warned once;
// validators keep eight parked each, and when the whole queue is used their copies push out
// the other keys' copies, oldest first.
TEST_F(TessalIntakeTest, ByteBoundsPerSenderAndOtherKeysFirst)
{
    const std::string big(1000000, 'b');
    const std::vector<int> validators = {0, 1, 2, 3}, others = {10, 11, 12};
    zyr_tessal_validators list;
    for (int n : validators)
        list.push_back(peer(n));
    s->round.validators = s->round.all_validators = list;
    uint8_t next = 1;
    // The round's table: SUBMITs of one other key.
    for (int i = 0; i < 4; i++)
        in(message(10, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, hash_of(next++), big), 0x3000);
    EXPECT_EQ(stored(), 2u);
    EXPECT_EQ(m_log.count("Round message share of key"), 1u) << m_log.dump();
    // The sync queue: START_SYNCs on other heads.
    for (int n : others)
        for (int i = 0; i < 3; i++)
            in(message(n, ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC, hash_of(next++), big), 0x3000);
    EXPECT_EQ(parked_from(s, peer(10).signing_addr), 2u);
    EXPECT_EQ(parked_from(s, peer(11).signing_addr), 2u);
    EXPECT_EQ(parked_from(s, peer(12).signing_addr), 0u) << "the other keys' pool is used";
    EXPECT_EQ(m_log.count("Sync queue share of key"), 2u) << "keys 10 and 12, once each";
    for (int n : validators)
        for (int i = 0; i < 9; i++)
            in(message(n, ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC, hash_of(next++), big), 0x2000 + (uint64_t)n);
    for (int n : validators)
        EXPECT_EQ(parked_from(s, peer(n).signing_addr), 8u) << "validator " << n;
    // Room for the validators was made from the other keys' oldest copies: key 10's went first.
    EXPECT_EQ(parked_from(s, peer(10).signing_addr), 0u);
    EXPECT_EQ(parked_from(s, peer(11).signing_addr), 1u);
    EXPECT_LE(s->sync_bytes.total, c_tessal_sync_bytes.total);
    EXPECT_EQ(s->sync_queue_messages, 33u);
}

// Other nodes' copies wait behind the validators' nodes': a copy that another node relayed,
// queued first while the session's thread was busy, is handled after the copy a validator's
// own node sent.
TEST_F(TessalIntakeTest, AValidatorNodesCopyIsHandledBeforeOneAnotherNodeRelayed)
{
    // The copies are addressed to c_my_node + 1: this process's node for the test.
    zyr_stream_node_addr_t saved = g_node_addr;
    g_node_addr.uint64 = c_my_node + 1;
    zyr_tessal_validators list = {peer(0), peer(1), peer(2)};
    s->round.validators = s->round.all_validators = list;
    for (int n = 0; n < 3; n++)  // the validators' keys and nodes, as the stake registry names them
        m_stake.add(c_net, peer(n).signing_addr, 10, 0x2000 + (uint64_t)n);
    const std::vector<uint8_t> relayed = message(1, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, hash_of(0x61), "relayed");
    const std::vector<uint8_t> own = message(2, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, hash_of(0x62), "own");
    drain();
    // Both arrive while the session's thread is busy: the relayed copy first.
    EXPECT_TRUE(on_session_thread(s, [&] {
        EXPECT_TRUE(zyr_chain_tessal_packet_deliver(0x3000, relayed[2], relayed.data(), relayed.size()));
        EXPECT_TRUE(zyr_chain_tessal_packet_deliver(0x2002, own[2], own.data(), own.size()));
    }));
    drain();
    g_node_addr = saved;
    ASSERT_EQ(stored(), 2u);
    const zyr_chain_addr_t l_second = peer(2).signing_addr, l_first = peer(1).signing_addr;
    EXPECT_EQ(memcmp(&s->round.messages.items[0].signing_addr, &l_second, sizeof(l_second)), 0)
        << "the validator node's copy first";
    EXPECT_EQ(memcmp(&s->round.messages.items[1].signing_addr, &l_first, sizeof(l_first)), 0);
}

namespace {

using namespace tessal_test;

// A message signed over its data with the bytes changed after: what an outsider sends to make a
// node check signatures for nothing.
std::vector<uint8_t> broken(std::vector<uint8_t> m)
{
    m[ZYR_CHAIN_TESSAL_MSG_HDR_SIZE - 1] ^= 0x5A;  // the last byte of the candidate hash
    return m;
}

}  // namespace

// The door of the channel's delivery: a message whose key no stake registry holds is dropped
// before it is queued or its signature checked, well signed or not, its node told about once;
// a delegated key's message (its node a validator's or not) goes on to the intake.
TEST_F(TessalIntakeTest, AKeyThatIsNoValidatorsIsDroppedAtTheDoor)
{
    zyr_stream_node_addr_t saved = g_node_addr;
    g_node_addr.uint64 = c_my_node + 1;
    m_stake.add(c_net, peer(0).signing_addr, 10, 0x2000);
    const uint8_t sync = ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC;
    const std::string attempt(24, '\0');
    struct row {
        const char *what;
        std::vector<uint8_t> m;
        uint64_t from;
        bool queued;
    } rows[] = {
        {"outsider, well signed", message(7, sync, hash_of(0x71), attempt), 0x3000, false},
        {"outsider, broken", broken(message(7, sync, hash_of(0x72), attempt)), 0x3000, false},
        {"outsider from a validator's node", message(8, sync, hash_of(0x73), attempt), 0x2000, false},
        {"validator", message(0, sync, hash_of(0x74), attempt), 0x2000, true},
        {"validator's key from another node", message(0, sync, hash_of(0x75), attempt), 0x3001, true},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        m_log.clear();
        EXPECT_EQ(zyr_chain_tessal_packet_deliver(r.from, sync, r.m.data(), r.m.size()), r.queued);
        drain();
        EXPECT_FALSE(m_log.has("not passed verification"));
        EXPECT_EQ(m_log.has("Receive pkt type:0x32"), r.queued) << m_log.dump();
    }
    {
        std::lock_guard g(s->queue_lock);
        EXPECT_EQ(s->queued.total, 0u);
    }
    // Told once per node: outsider 7 from 0x3000 again, and with a new key, adds no line.
    m_log.clear();
    EXPECT_FALSE(zyr_chain_tessal_packet_deliver(0x3000, sync, rows[0].m.data(), rows[0].m.size()));
    std::vector<uint8_t> other = message(9, sync, hash_of(0x76), attempt);
    EXPECT_FALSE(zyr_chain_tessal_packet_deliver(0x3000, sync, other.data(), other.size()));
    EXPECT_FALSE(m_log.has("which is no validator's"));
    EXPECT_EQ(s->sync_queue_messages, 2u) << "the two validator copies are parked, no outsider's";
    g_node_addr = saved;
}

// One well-signed START_SYNC of a validator replayed from many outsider nodes: while one copy
// waits (in the processing thread's queue or parked in the sync queue) the same bytes are dropped
// at the door, before a signature check and before any queue share, so the validator's own
// fresh START_SYNC is still parked.
TEST_F(TessalIntakeTest, ReplayedCopiesOfAWaitingMessageAreDroppedAtTheDoor)
{
    zyr_stream_node_addr_t saved = g_node_addr;
    g_node_addr.uint64 = c_my_node + 1;
    m_stake.add(c_net, peer(0).signing_addr, 10, 0x2000);
    const uint8_t sync = ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC;
    const std::string attempt(24, '\0');
    const std::vector<uint8_t> replayed = message(0, sync, hash_of(0x91), attempt);
    size_t queued = 0;
    // Half before the first copy can have been handled, half once it is parked.
    for (uint64_t i = 0; i < 2500; i++)
        queued += zyr_chain_tessal_packet_deliver(0x30000 + i, sync, replayed.data(), replayed.size());
    drain();
    for (uint64_t i = 2500; i < 5000; i++)
        queued += zyr_chain_tessal_packet_deliver(0x30000 + i, sync, replayed.data(), replayed.size());
    drain();
    EXPECT_EQ(queued, 1u);
    EXPECT_EQ(m_log.count("Receive pkt type:0x32"), 1u) << "one copy handled, its signature checked once";
    EXPECT_EQ(s->sync_queue_messages, 1u);
    // The same bytes from the validator's own node are the parked copy already.
    EXPECT_FALSE(zyr_chain_tessal_packet_deliver(0x2000, sync, replayed.data(), replayed.size()));
    // Its fresh START_SYNC from its node is parked beside it.
    const std::vector<uint8_t> fresh = message(0, sync, hash_of(0x92), attempt);
    EXPECT_TRUE(zyr_chain_tessal_packet_deliver(0x2000, sync, fresh.data(), fresh.size()));
    drain();
    EXPECT_EQ(s->sync_queue_messages, 2u);
    {
        std::lock_guard g(s->queue_lock);
        EXPECT_EQ(s->queued.total, 0u);
        EXPECT_TRUE(s->intake_hashes.empty());
        EXPECT_EQ(s->sync_hashes.size(), 2u);
    }
    g_node_addr = saved;
}

// The processing thread's queue by sending node: each validator's node its own share (64 MiB
// less the other nodes' 8 MiB, split among four validators: 14 MiB), every other node one
// message's worth of the other nodes' 8 MiB pool. What other nodes queue never takes a
// validator's room, one validator's never another's; each full sender is warned once, again
// after its share drained.
TEST_F(TessalIntakeTest, TheQueueIsSharedOutByTheNodeThatSent)
{
    for (int n = 0; n < 4; n++)
        m_stake.add(c_net, peer(n).signing_addr, 10, 0x2000 + (uint64_t)n);
    const zyr_tessal_byte_limits l = zyr_chain_tessal_queue_limits(4);
    ASSERT_EQ(l.validator_share, 14 * c_tessal_mib);
    const size_t mib = c_tessal_mib;
    bool v = false;
    auto take = [&](uint64_t from, size_t size) { return zyr_chain_tessal_bounds_queue_take(s, from, false, size, &v); };
    // Other nodes: one largest message each, 8 MiB in all.
    EXPECT_TRUE(take(0x3000, 4 * mib));
    EXPECT_FALSE(v);
    EXPECT_FALSE(take(0x3000, 1 * mib)) << "over its own part";
    EXPECT_TRUE(take(0x3001, 3 * mib));
    EXPECT_FALSE(take(0x3002, 2 * mib)) << "over the other nodes' pool";
    EXPECT_TRUE(take(0x3002, 1 * mib));
    // Validators: their own share each, whatever the others hold.
    for (uint64_t node : {0x2000ull, 0x2001ull, 0x2002ull, 0x2003ull}) {
        SCOPED_TRACE(node);
        for (int i = 0; i < 14; i++) {
            ASSERT_TRUE(take(node, mib)) << i;
            EXPECT_TRUE(v);
        }
        EXPECT_FALSE(take(node, 1));
    }
    // This node's own copies always go, uncounted.
    EXPECT_TRUE(zyr_chain_tessal_bounds_queue_take(s, c_my_node, true, 16 * mib, &v));
    {
        std::lock_guard g(s->queue_lock);
        EXPECT_EQ(s->queued.total, 64 * mib);
    }
    EXPECT_EQ(m_log.count("over its share of the queue"), 6u) << m_log.dump();
    // Released, a validator's share takes again, and its next excess is told again.
    for (int i = 0; i < 14; i++)
        zyr_chain_tessal_bounds_queue_release(s, 0x2000, mib, true);
    EXPECT_TRUE(take(0x2000, 14 * mib));
    EXPECT_FALSE(take(0x2000, 1));
    EXPECT_EQ(m_log.count("over its share of the queue"), 7u);
    // With many validators each keeps at least a share of 8 MiB.
    EXPECT_EQ(zyr_chain_tessal_queue_limits(100).validator_share, c_tessal_queue_share_min);
    std::lock_guard g(s->queue_lock);
    s->queued.clear();
}

// Atoms are asked only of a peer this node chose for its own reasons: a validator of the round,
// a permanent node, a node of the network's cluster; a START_SYNC on a head this node lacks from
// any other node asks nothing, however many there are.
TEST_F(TessalIntakeTest, AtomsAreAskedOnlyOfAChosenPeer)
{
    s->round.all_validators = {peer(0)};
    static zyr_stream_node_addr_t s_permanent[1];
    s_permanent[0].uint64 = 0x4000;
    m_net.permanent_node_addrs = s_permanent;
    m_net.permanent_node_addrs_count = 1;
    zyr_guuid_t id = {c_net, 0};
    zyr_cluster_t *cl = zyr_cluster_find(&id), *own = nullptr;
    if (!cl)
        cl = own = zyr_cluster_new("Dunmoor fetch test", &id, 0);
    ASSERT_NE(cl, nullptr);
    zyr_stream_node_addr_t member;
    member.uint64 = 0x5000;
    ASSERT_NE(zyr_cluster_member_add(cl, &member, 0, nullptr), nullptr);
    EXPECT_TRUE(zyr_chain_tessal_fetch_peer_chosen(s, 0x2000));
    EXPECT_TRUE(zyr_chain_tessal_fetch_peer_chosen(s, 0x4000));
    EXPECT_TRUE(zyr_chain_tessal_fetch_peer_chosen(s, 0x5000));
    EXPECT_FALSE(zyr_chain_tessal_fetch_peer_chosen(s, 0x3000));
    EXPECT_FALSE(zyr_chain_tessal_fetch_peer_chosen(s, 0));
    const std::string attempt(24, '\0');
    for (int i = 0; i < 20; i++)
        in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC, hash_of((uint8_t)(0x80 + i)), attempt), 0x3000);
    EXPECT_EQ(m_log.count("nothing asked"), 20u);
    EXPECT_FALSE(m_log.has("atoms asked from"));
    in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC, hash_of(0xA0), attempt), 0x2000);
    EXPECT_TRUE(m_log.has("atoms asked from 0000::0000::0000::2000"));
    zyr_cluster_member_delete(cl, &member);
    if (own)
        zyr_cluster_delete(own);
    m_net.permanent_node_addrs = nullptr;
    m_net.permanent_node_addrs_count = 0;
}
