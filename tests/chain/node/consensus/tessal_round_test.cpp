// TESSAL rounds, the state machine, candidates and message handling, driven in one process by
// messages the test builds and signs as the other validators would.
#include <gtest/gtest.h>

#include <time.h>

#include <mutex>
#include <set>

#include "chain/common/zyr_chain_block.h"
#include "sdk/core/zyr_clock.h"
#include "sdk/crypto/zyr_sign.h"
#include "tests/chain/node/consensus/tessal_fixture.h"
#include "tests/support/zyr_test_packed.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_internal.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_msg.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_round.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_session.h"
#include "chain/node/consensus/zyr_chain_cs_tessal_validators.h"

namespace {

using namespace tessal_test;

uint64_t now_s() { return (uint64_t)zyr_clock_wall_s(); }

// Stand-in links for the state machine's sending: a packet goes out (and is recorded as sent)
// only to a node address whose link is up, or to the one address given at install (the test's
// own copies of the others' messages); to any other the send fails as with no link.
struct stand_in_links {
    static std::mutex &lock()
    {
        static std::mutex m;
        return m;
    }
    static std::set<uint64_t> &up()
    {
        static std::set<uint64_t> s;
        return s;
    }
    static uint64_t &always()
    {
        static uint64_t a = 0;
        return a;
    }
    static void set(std::set<uint64_t> a_up)
    {
        std::lock_guard g(lock());
        up() = std::move(a_up);
    }
    static void install(uint64_t a_always = 0)
    {
        {
            std::lock_guard g(lock());
            up().clear();
            always() = a_always;
        }
        zyr_chain_tessal_set_pkt_send([](uint64_t to, uint8_t, uint8_t type, const void *d, size_t n) {
            {
                std::lock_guard g(lock());
                if ((!always() || to != always()) && !up().count(to))
                    return -1;
            }
            std::lock_guard g(sent_lock());
            sent().push_back({to, type, std::vector<uint8_t>((const uint8_t *)d, (const uint8_t *)d + n)});
            return 0;
        });
    }
};

class TessalRoundTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        zyr_chain_cs_blocks_set_flags(true, false);  // a genesis block is taken as a seed node takes it
    }
    void TearDown() override
    {
        zyr_chain_cs_blocks_set_flags(false, false);
        SessionFixture::TearDown();
    }
    void delegate(int n)
    {
        for (int i = 0; i < n; i++)
            m_stake.add(c_net, peer(i).signing_addr, 100, 0x2000 + (uint64_t)i);
    }
    // The round's validators (and all validators): peers by number, synced, and this node when asked.
    void round_of(const std::vector<int> &peers, bool with_me)
    {
        zyr_tessal_validators l;
        if (with_me)
            l.push_back(me());
        for (int n : peers)
            l.push_back(peer(n));
        s->round.validators = l;
        s->round.all_validators = l;
        s->round.validators_synced_count = (uint16_t)l.size();
    }
    std::vector<sent_pkt> sent_of(uint8_t type)
    {
        std::lock_guard g(sent_lock());
        std::vector<sent_pkt> out;
        for (const sent_pkt &p : sent())
            if (p.type == type)
                out.push_back(p);
        return out;
    }
    void clear_sent()
    {
        std::lock_guard g(sent_lock());
        sent().clear();
    }
    // A candidate in the round's store, made the attempt's when asked.
    zyr_chain_tessal_store_item_t *candidate(const built_block &b, bool current = true)
    {
        auto it = std::make_shared<zyr_chain_tessal_store_item_t>();
        zyr_hash_fast(b.block, b.size, &it->candidate_hash);
        it->candidate.assign((uint8_t *)b.block, (uint8_t *)b.block + b.size);
        s->round.store[zyr_tessal_key(&it->candidate_hash, 32)] = it;
        if (current)
            s->round.attempt_candidate_hash = it->candidate_hash;
        return it.get();
    }
    std::vector<uint8_t> sign_of(int n, const built_block &b)
    {
        peer(n);
        zyr_sign_t *sig = zyr_sign_create(m_keys[n], b.block, b.size);
        std::vector<uint8_t> out((uint8_t *)sig, (uint8_t *)sig + zyr_sign_get_size(sig));
        free(sig);
        return out;
    }
    std::string sync_data(uint64_t attempt, const uint8_t *hash)
    {
        std::string d(24, '\0');
        memcpy(d.data(), &attempt, 8);
        memcpy(d.data() + 8, hash, 16);
        return d;
    }
    bool is_peer(const zyr_chain_addr_t &a, int n)
    {
        zyr_chain_addr_t p = peer(n).signing_addr;
        return !memcmp(&a, &p, sizeof(a));
    }
    std::string bytes(const built_block &b) { return std::string((const char *)b.block, b.size); }
};

// ---- rounds ----

TEST_F(TessalRoundTest, RoundSetUpOnEmptyAndOnOneBlock)
{
    delegate(5);
    const zyr_hash_fast_t zero = {};
    zyr_chain_tessal_round_new(s);
    EXPECT_EQ(0, memcmp(&s->round.last_block_hash, &zero, 32)) << "an empty chain rounds on the zero hash";
    EXPECT_EQ(s->round.sync_attempt, 1u);
    zyr_chain_tessal_round_new(s);
    EXPECT_EQ(s->round.sync_attempt, 1u) << "an empty chain restarts the attempts";
    EXPECT_EQ(s->round.all_validators.size(), 5u);
    // A genesis block accepted as this node's own candidate.
    block_spec g;
    g.genesis = true;
    auto b = build(g, {});
    zyr_hash_fast(b->block, b->size, &b->hash);
    s->processing_candidate = b->block;
    ASSERT_EQ(m_chain->cb.callback_atom_add(m_chain, b->block, b->size, &b->hash, true), ATOM_ACCEPT);
    s->processing_candidate = nullptr;
    zyr_chain_tessal_round_new(s);
    EXPECT_EQ(0, memcmp(&s->round.last_block_hash, &b->hash, 32));
    EXPECT_EQ(s->round.sync_attempt, 1u);
    zyr_chain_tessal_round_new(s);
    EXPECT_EQ(s->round.sync_attempt, 2u) << "a second round on the same block";
    zyr_tessal_validators expected = zyr_chain_tessal_get_validators_list(m_tessal, &b->hash, 1, nullptr, 0);
    ASSERT_EQ(s->round.validators.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++)
        EXPECT_EQ(0, memcmp(&s->round.validators[i].signing_addr, &expected[i].signing_addr, sizeof(zyr_chain_addr_t)))
            << "the draw one step on, position " << i;
}

// A round draws from the validators heard lately (a START_SYNC within the window) when they
// reach the minimum, the others named as excluded; short of the minimum it draws from all.
TEST_F(TessalRoundTest, ARoundDrawsFromTheValidatorsHeardLately)
{
    delegate(4);
    m_tessal->config.min_validators_count = 2;
    const uint64_t now = (uint64_t)zyr_clock_wall_s();
    auto hear = [&](int n, uint64_t at) {
        const zyr_chain_addr_t a = peer(n).signing_addr;
        s->heard[zyr_tessal_key(&a.hash, sizeof(a.hash))] = at;
    };
    auto drawn = [&] {
        std::set<int> out;
        for (const zyr_chain_tessal_validator_t &v : s->round.validators)
            for (int n = 0; n < 4; n++)
                out.insert(is_peer(v.signing_addr, n) ? n : -1);
        out.erase(-1);
        return out;
    };
    hear(0, now);
    hear(1, now);
    hear(2, now - 10000);  // heard long ago
    zyr_chain_tessal_round_new(s);
    EXPECT_EQ(drawn(), (std::set<int>{0, 1}));
    ASSERT_EQ(s->round.excluded_list.size(), 3u);
    EXPECT_EQ(s->round.excluded_list[0], 2u);
    // The excluded keys draw the same list again, as a verifier draws it from the block.
    zyr_tessal_validators again = zyr_chain_tessal_get_validators_list(
        m_tessal, &s->round.last_block_hash, s->round.sync_attempt - 1, s->round.excluded_list.data(), 2);
    ASSERT_EQ(again.size(), s->round.validators.size());
    for (size_t i = 0; i < again.size(); i++)
        EXPECT_EQ(0, memcmp(&again[i].signing_addr, &s->round.validators[i].signing_addr, sizeof(zyr_chain_addr_t)));
    // One heard, short of the minimum: the draw of all (three of four), nothing excluded.
    s->heard.clear();
    hear(3, now);
    zyr_chain_tessal_round_new(s);
    EXPECT_EQ(s->round.validators.size(), 3u);
    EXPECT_TRUE(s->round.excluded_list.empty() || s->round.excluded_list[0] == 0);
}

TEST_F(TessalRoundTest, StartSyncDelay)
{
    zyr_chain_tessal_config_t &c = m_tessal->config;
    c.new_round_delay = 30;
    struct row {
        const char *name;
        uint64_t accepted;
        bool failed;
        bool started;
        uint32_t expected;
    } rows[] = {
        {"block 10 s into the round", 1010, false, false, 20},
        {"block after the delay", 1040, false, false, 30},
        {"block before the round", 990, false, false, 30},
        {"no block yet", 0, false, false, 30},
        {"round already under way", 1010, false, true, 0},
        {"after a failed round", 1010, true, false, (uint32_t)((10ull * 4 * 6) % 65536)},
    };
    s->round.ts_prev_start = 1000;
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        m_tessal->ts_last_block_accepted = r.accepted;
        s->sync_failed = r.failed;
        EXPECT_EQ(zyr_chain_tessal_start_sync_delay(s, r.started), r.expected);
    }
    c.round_attempt_timeout = 3600;
    c.round_attempts_max = 255;
    s->sync_failed = true;
    EXPECT_EQ(zyr_chain_tessal_start_sync_delay(s, false), (3600u * 255u * 6u) % 65536u) << "taken modulo 65536";
}

TEST_F(TessalRoundTest, RoundIdFromStartSyncMessages)
{
    struct row {
        std::vector<uint64_t> ids;
        uint64_t expected;
    } rows[] = {{{5, 5, 7, 7}, 7}, {{5, 5, 7}, 5}, {{}, 42}};
    for (const row &r : rows) {
        zyr_chain_tessal_round_clear(s);
        s->round.id = 42;
        s->round.sync_attempt = 1;
        std::vector<int> peers;
        for (size_t i = 0; i < r.ids.size(); i++)
            peers.push_back((int)i);
        round_of(peers, false);
        for (size_t i = 0; i < r.ids.size(); i++) {
            s->round.id = r.ids[i];
            std::vector<uint8_t> m = message((int)i, ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC, s->round.last_block_hash,
                                             sync_data(1, s->db_hash));
            zyr_hash_fast_t mh;
            zyr_hash_fast(m.data(), m.size(), &mh);
            zyr_chain_addr_t a = peer((int)i).signing_addr;
            zyr_chain_tessal_message_chain_add(s, m.data(), m.size(), &mh, &a);
        }
        s->round.id = 42;
        EXPECT_EQ(zyr_chain_tessal_calc_round_id(s), r.expected);
    }
}

TEST_F(TessalRoundTest, AttemptsRunOutOfSyncedValidators)
{
    m_tessal->config.round_attempts_max = 3;
    round_of({0, 1}, false);
    zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE, now_s());
    EXPECT_TRUE(is_peer(s->round.attempt_submit_validator, 0));
    zyr_chain_tessal_attempt_new(s);
    EXPECT_EQ(s->round.attempt_num, 2);
    EXPECT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE);
    EXPECT_TRUE(is_peer(s->round.attempt_submit_validator, 1));
    zyr_chain_tessal_attempt_new(s);
    EXPECT_EQ(s->round.attempt_num, 4) << "all synced validators already tried";
    EXPECT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_START_SYNC);
}

// A draw that comes out empty (the drawn value equals the remaining total: with stakes of 1 a
// third of the draws) does not stop the chain: after the long wait the round ends and the next
// set-up draws one step further on the same block.
TEST_F(TessalRoundTest, EmptyDrawIsRetriedWithTheNextDraw)
{
    m_stake.add(c_net, peer(0).signing_addr, 1, 0x2000);
    m_stake.add(c_net, peer(1).signing_addr, 1, 0x2001);
    m_tessal->config.min_validators_count = 1;
    block_spec g;
    g.genesis = true;
    auto b = build(g, {});
    zyr_hash_fast(b->block, b->size, &b->hash);
    s->processing_candidate = b->block;
    ASSERT_EQ(m_chain->cb.callback_atom_add(m_chain, b->block, b->size, &b->hash, true), ATOM_ACCEPT);
    s->processing_candidate = nullptr;
    uint64_t k = 0;
    for (uint64_t a = 1; a < 64 && !k; a++)
        if (zyr_chain_tessal_get_validators_list(m_tessal, &b->hash, a - 1, nullptr, 0).empty() &&
            !zyr_chain_tessal_get_validators_list(m_tessal, &b->hash, a, nullptr, 0).empty())
            k = a;
    ASSERT_NE(k, 0u);
    s->round.last_block_hash = b->hash;
    s->round.sync_attempt = k - 1;
    zyr_chain_tessal_round_new(s);
    ASSERT_EQ(s->round.sync_attempt, k);
    EXPECT_TRUE(s->round.validators.empty());
    EXPECT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_START_SYNC);
    ASSERT_NE(s->ts_round_sync_start, 0u);
    zyr_chain_tessal_proc_state(s, s->ts_round_sync_start + 100000);
    drain();
    EXPECT_EQ(s->round.sync_attempt, k + 1);
    EXPECT_EQ(s->round.validators.size(), 1u) << "the next draw on the same block";
}

// ---- the state machine ----

// A START_SYNC that found no link toward a validator goes out to it again on the state tick
// once its link is up; a session's first START_SYNC starts its time-out only once it reached the
// other validators the minimum needs (three: two besides this node), so that links still coming
// up after a start do not end the round as one that could not synchronise. A later round's
// time-out runs from its START_SYNC whatever it reached.
TEST_F(TessalRoundTest, AStartSyncThatFoundNoLinkGoesOutAgainAndTheFirstWaitsForItsLinks)
{
    const auto set_up = [](std::set<uint64_t> nodes) { stand_in_links::set(std::move(nodes)); };
    stand_in_links::install();
    m_tessal->config.min_validators_count = 3;
    delegate(3);
    round_of({0, 1, 2}, true);
    s->round.validators_synced_count = 1;  // this node alone so far
    (void)zyr_chain_tessal_last_hash(s, &s->round.last_block_hash);  // the round of the chain's head
    s->round.sync_sent = false;
    s->state = ZYR_CHAIN_TESSAL_STATE_START_SYNC;
    ASSERT_TRUE(s->links_awaited);  // a session's first
    // Each step on the session's thread, as its tick and its sending run: the loopback copy of
    // this node's own START_SYNC is handled there too.
    auto on_session = [&](std::function<void()> a_step) {
        EXPECT_TRUE(on_session_thread(s, std::move(a_step)));
        drain();
    };
    auto to = [&] {
        std::set<uint64_t> out;
        for (const sent_pkt &p : sent_of(ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC))
            out.insert(p.to);
        clear_sent();
        return out;
    };
    clear_sent();
    on_session([&] { zyr_chain_tessal_send_startsync(s, nullptr); });
    EXPECT_TRUE(to().empty());
    EXPECT_EQ(s->sync_unreached.size(), 3u);
    EXPECT_EQ(s->ts_round_sync_start, 0u) << "its time-out waits for its links";
    const uint64_t t = now_s();
    on_session([&] { zyr_chain_tessal_proc_state(s, t + 100000); });  // however late: no round's end
    EXPECT_FALSE(s->new_round_enqueued);
    EXPECT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_START_SYNC);
    // One link up: sent to it alone, and one of the two is not enough.
    set_up({0x2000});
    on_session([&] { zyr_chain_tessal_proc_state(s, t + 100001); });
    EXPECT_EQ(to(), std::set<uint64_t>{0x2000});
    EXPECT_EQ(s->ts_round_sync_start, 0u);
    on_session([&] { zyr_chain_tessal_proc_state(s, t + 100002); });
    EXPECT_TRUE(to().empty()) << "sent once to a validator it reached";
    // A second: the time-out starts at that tick.
    set_up({0x2000, 0x2001});
    on_session([&] { zyr_chain_tessal_proc_state(s, t + 100003); });
    EXPECT_EQ(to(), std::set<uint64_t>{0x2001});
    EXPECT_EQ(s->ts_round_sync_start, t + 100003);
    EXPECT_FALSE(s->links_awaited);
    EXPECT_EQ(s->sync_unreached.size(), 1u);
    // A later round: its time-out runs from its START_SYNC though it reached one validator only,
    // and the third gets it once its link is up.
    set_up({0x2000});
    const zyr_hash_fast_t head = s->round.last_block_hash;
    zyr_chain_tessal_round_clear(s);
    round_of({0, 1, 2}, true);
    s->round.validators_synced_count = 1;
    s->round.last_block_hash = head;
    s->round.sync_sent = false;
    s->sync_unreached.clear();
    on_session([&] { zyr_chain_tessal_send_startsync(s, nullptr); });
    EXPECT_EQ(to(), std::set<uint64_t>{0x2000});
    EXPECT_NE(s->ts_round_sync_start, 0u);
    set_up({0x2000, 0x2001, 0x2002});
    on_session([&] { zyr_chain_tessal_proc_state(s, s->ts_round_sync_start); });
    EXPECT_EQ(to(), (std::set<uint64_t>{0x2001, 0x2002}));
    EXPECT_TRUE(s->sync_unreached.empty());
}

// Two validators whose START_SYNCs both found no link send them again as the link comes up, each
// on its own tick: the one whose tick comes second may have moved on already, the other's copy
// having made up its round. Its START_SYNC still goes out (the other's round cannot count it
// otherwise), and it goes out for this round alone: a round led forward sends none of the
// attempt it is left at until its set-up.
TEST_F(TessalRoundTest, AMissedStartSyncGoesOutAgainOnceTheRoundMovedOn)
{
    const auto set_up = [](std::set<uint64_t> nodes) { stand_in_links::set(std::move(nodes)); };
    stand_in_links::install(c_my_node + 1);  // the test's own copies of the others' messages
    m_tessal->config.min_validators_count = 3;
    delegate(3);
    auto to = [&] {
        std::set<uint64_t> out;
        for (const sent_pkt &p : sent_of(ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC))
            out.insert(p.to);
        clear_sent();
        return out;
    };
    auto start = [&] {
        set_up({});
        zyr_chain_tessal_round_clear(s);
        s->round.validators = {me(), peer(0, false), peer(1, false)};
        s->round.all_validators = {me(), peer(0, false), peer(1, false), peer(2, false)};
        s->round.validators_synced_count = 1;
        s->round.sync_attempt = 1;
        (void)zyr_chain_tessal_last_hash(s, &s->round.last_block_hash);
        s->state = ZYR_CHAIN_TESSAL_STATE_START_SYNC;
        s->links_awaited = false;  // a later round: its time-out runs as before
        for (int n = 0; n < 3; n++) {  // versions known: a copy from them asks for no answer
            const zyr_chain_addr_t a = peer(n).signing_addr;
            zyr_chain_tessal_peer_version_set(s, &a, ZYR_CHAIN_TESSAL_PROTOCOL_VERSION);
        }
        EXPECT_TRUE(on_session_thread(s, [&] { zyr_chain_tessal_send_startsync(s, nullptr); }));
        drain();
        EXPECT_TRUE(to().empty());
        EXPECT_EQ(s->sync_unreached.size(), 3u);
    };
    start();
    set_up({0x2000, 0x2001});
    // Their copies come before this node's tick and make up the round.
    for (int n = 0; n < 2; n++)
        in(message(n, ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC, s->round.last_block_hash, sync_data(1, s->db_hash)),
           0x2000 + (uint64_t)n);
    ASSERT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE);
    clear_sent();
    EXPECT_TRUE(on_session_thread(s, [&] { zyr_chain_tessal_proc_state(s, now_s()); }));
    drain();
    EXPECT_EQ(to(), (std::set<uint64_t>{0x2000, 0x2001})) << "this round's START_SYNC, though it moved on";
    EXPECT_EQ(s->sync_unreached.size(), 1u);

    // Led forward by two validators ahead: no START_SYNC of the attempt the round is left at
    // before its set-up runs, not even to a link that came up meanwhile.
    start();
    set_up({0x2000, 0x2001, 0x2002});
    clear_sent();
    std::vector<std::vector<uint8_t>> ahead;
    for (int n = 0; n < 2; n++)
        ahead.push_back(
            message(n, ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC, s->round.last_block_hash, sync_data(5, s->db_hash)));
    EXPECT_TRUE(on_session_thread(s, [&] {
        for (int n = 0; n < 2; n++) {
            const uint64_t from = 0x2000 + (uint64_t)n;
            zyr_chain_tessal_session_packet_in(s, &from, ahead[n].data(), ahead[n].size());
        }
        EXPECT_TRUE(s->round_fast_forward);
        zyr_chain_tessal_proc_state(s, now_s());  // a tick queued before the set-up
        for (const sent_pkt &p : sent_of(ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC)) {
            uint64_t a = 0;
            memcpy(&a, p.bytes.data() + ZYR_CHAIN_TESSAL_MSG_HDR_SIZE, 8);
            EXPECT_NE(a, 4u) << "a START_SYNC of an attempt no round of this node's runs";
        }
    }));
    drain();
}

TEST_F(TessalRoundTest, StartSyncTimeOutEndsTheRound)
{
    delegate(3);
    const uint64_t t = now_s();
    // START_SYNC never sent: no time-out however late.
    round_of({0, 1, 2}, true);
    s->ts_round_sync_start = 0;
    zyr_chain_tessal_proc_state(s, t + 100000);
    EXPECT_FALSE(s->new_round_enqueued);
    EXPECT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_START_SYNC);
    // The round's end is seen in the next round's START_SYNC delay: the long wait after a failed
    // round, the usual delay after a skipped one.
    const uint64_t long_wait = 10ull * 4 * 6;
    struct row {
        const char *name;
        bool me_in;
        uint16_t synced;
        uint64_t too_early, late;
        uint64_t next_delay;
    } rows[] = {
        {"outside the round: skipped", false, 3, 10 + long_wait - 1, 10 + long_wait, 10},
        {"in the round, too few synced", true, 1, 9, 10, long_wait},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        zyr_chain_tessal_round_clear(s);
        round_of({0, 1, 2}, r.me_in);
        s->round.validators_synced_count = r.synced;
        s->ts_round_sync_start = t;
        const uint64_t id = s->round.id;
        zyr_chain_tessal_proc_state(s, t + r.too_early);
        EXPECT_FALSE(s->new_round_enqueued);
        zyr_chain_tessal_proc_state(s, t + r.late);
        drain();
        EXPECT_EQ(s->round.id, id + 1) << "a new round";
        EXPECT_NEAR((double)(s->round.ts_start - now_s()), (double)r.next_delay, 2.0);
    }
    // Attempts used up: the next tick ends the round without waiting again.
    m_tessal->config.round_attempts_max = 2;
    zyr_chain_tessal_round_clear(s);
    round_of({0, 1, 2}, true);
    s->round.attempt_num = 3;
    s->startsync_pending = false;  // the START_SYNC the last set-up left pending
    s->ts_round_sync_start = t - 1000;
    const uint64_t id = s->round.id;
    zyr_chain_tessal_proc_state(s, t);
    drain();
    EXPECT_EQ(s->round.id, id + 1) << "attempts is out";
}

TEST_F(TessalRoundTest, AttemptTimeOutsStretch)
{
    round_of({0, 1, 2}, false);
    const uint64_t step = m_tessal->config.round_attempt_timeout;
    s->round.validators[0].is_chosen = true;
    // No candidate record when signatures are due: the next WAIT_CANDIDATE lasts 4 attempt times.
    s->state = ZYR_CHAIN_TESSAL_STATE_COLLECT_SIGNS;
    uint64_t t = now_s();
    s->ts_stage_entry = t;
    zyr_chain_tessal_proc_state(s, t + step);
    ASSERT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE);
    EXPECT_EQ(s->attempt_timeout_factor, 4u);
    t = s->ts_stage_entry;
    zyr_chain_tessal_proc_state(s, t + 4 * step - 1);
    EXPECT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE);
    EXPECT_EQ(s->round.attempt_num, 2);
    // Then no candidate in time: factor 2 for the attempt after.
    zyr_chain_tessal_proc_state(s, t + 4 * step);
    EXPECT_EQ(s->round.attempt_num, 3);
    EXPECT_EQ(s->attempt_timeout_factor, 2u);
    ASSERT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE);
    t = s->ts_stage_entry;
    zyr_chain_tessal_proc_state(s, t + 2 * step - 1);
    EXPECT_EQ(s->round.attempt_num, 3);
    zyr_chain_tessal_proc_state(s, t + 2 * step);
    EXPECT_EQ(s->round.attempt_num, 5) << "no synced validator left to try";
    EXPECT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_START_SYNC);
}

TEST_F(TessalRoundTest, EmptyBlockPeriodSubmitsBlockgen)
{
    ASSERT_EQ(zyr_chain_tessal_set_empty_block_every_times(m_chain, 3), 0);
    drain();
    for (int round = 1; round <= 3; round++) {
        SCOPED_TRACE(round);
        zyr_chain_tessal_round_clear(s);
        round_of({1}, true);
        clear_sent();
        ASSERT_TRUE(on_session_thread(
            s, [&] { zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE, now_s()); }));
        drain();
        std::vector<sent_pkt> submits = sent_of(ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT);
        ASSERT_EQ(submits.size(), 1u);
        const auto *h = (const zyr_chain_tessal_message_hdr_t *)submits[0].bytes.data();
        if (round < 3) {
            EXPECT_EQ(zyr_test::value_of(h->message_size), 0u) << "a null candidate";
            continue;
        }
        ASSERT_GT(zyr_test::value_of(h->message_size), 0u);
        const auto *blk = (const zyr_chain_block_t *)(submits[0].bytes.data() + ZYR_CHAIN_TESSAL_MSG_HDR_SIZE);
        EXPECT_NE(zyr_chain_block_meta_get(blk, h->message_size, ZYR_CHAIN_BLOCK_META_BLOCKGEN), nullptr);
        EXPECT_EQ(m_tessal->config.empty_block_counter, 0);
    }
}

TEST_F(TessalRoundTest, NullCandidateAndRollBacks)
{
    round_of({0, 1}, false);
    zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_WAIT_CANDIDATE, now_s());
    const zyr_hash_fast_t zero = {};
    in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, zero));
    EXPECT_EQ(s->round.attempt_num, 2) << "a null candidate starts the next attempt";
    EXPECT_TRUE(is_peer(s->round.attempt_submit_validator, 1));
    // Two returns to the previous state in a row end the round.
    s->state = ZYR_CHAIN_TESSAL_STATE_VOTING;
    s->old_state = ZYR_CHAIN_TESSAL_STATE_COLLECT_SIGNS;
    zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_PREVIOUS, now_s());
    EXPECT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_COLLECT_SIGNS);
    EXPECT_FALSE(s->new_round_enqueued);
    const uint64_t id = s->round.id;
    zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_PREVIOUS, now_s());
    drain();
    EXPECT_EQ(s->round.id, id + 1) << "no previous state: the round ends";
}

// ---- candidates ----

TEST_F(TessalRoundTest, PreCommitsFinishTheRoundOnce)
{
    delegate(4);
    round_of({0, 1, 2, 3}, false);
    block_spec g;
    g.genesis = true;
    auto b = build(g, {});
    for (uint16_t rejects : {3, 0}) {
        SCOPED_TRACE(rejects ? "rejected candidate" : "approved candidate");
        zyr_chain_tessal_round_clear(s);
        round_of({0, 1, 2, 3}, false);
        zyr_chain_tessal_store_item_t *it = candidate(*b);
        it->approve_count = 3;
        it->reject_count = rejects;
        s->round.attempt_submit_validator = peer(1).signing_addr;
        for (int n : {0, 1, 2})
            it->signs.push_back(sign_of(n, *b));
        clear_sent();
        zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_COLLECT_PRECOMMITS, now_s());
        EXPECT_EQ(sent_of(ZYR_CHAIN_TESSAL_MSG_TYPE_PRE_COMMIT).size(), 4u);
        const zyr_hash_fast_t final_hash = it->final_hash, cand = it->candidate_hash;
        const std::string f((const char *)&final_hash, 32);
        in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_PRE_COMMIT, cand, std::string(32, 'x')));
        EXPECT_EQ(it->precommit_count, 0) << "another final hash is not counted";
        in(message(1, ZYR_CHAIN_TESSAL_MSG_TYPE_PRE_COMMIT, cand, f));
        in(message(2, ZYR_CHAIN_TESSAL_MSG_TYPE_PRE_COMMIT, cand, f));
        EXPECT_EQ(zyr_chain_cs_blocks_count(m_chain), 0u);
        in(message(3, ZYR_CHAIN_TESSAL_MSG_TYPE_PRE_COMMIT, cand, f));
        EXPECT_TRUE(it->precommitted);
        EXPECT_EQ(zyr_chain_cs_blocks_count(m_chain), rejects ? 0u : 1u);
    }
    // A fourth matching PRE_COMMIT only counts.
    zyr_chain_tessal_round_clear(s);
    round_of({0, 1, 2, 3}, false);
    zyr_chain_tessal_store_item_t *it = candidate(*b);
    it->approve_count = 3;
    for (int n : {0, 1, 2})
        it->signs.push_back(sign_of(n, *b));
    zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_COLLECT_PRECOMMITS, now_s());
    const std::string f((const char *)&it->final_hash, 32);
    for (int n : {0, 1, 2, 3})
        in(message(n, ZYR_CHAIN_TESSAL_MSG_TYPE_PRE_COMMIT, it->candidate_hash, f));
    EXPECT_EQ(it->precommit_count, 4);
    EXPECT_EQ(zyr_chain_cs_blocks_count(m_chain), 1u) << "the block is added once (already there: not again)";
}

TEST_F(TessalRoundTest, EarlyPreCommitCountsOnceTheFinalBlockExists)
{
    round_of({0, 1, 2}, false);
    auto b = build({}, {});
    zyr_chain_tessal_store_item_t *it = candidate(*b);
    s->round.attempt_submit_validator = peer(1).signing_addr;
    std::vector<uint8_t> sig = sign_of(1, *b);
    it->signs.push_back(sig);
    // The final block: the candidate and the submitter's signature.
    std::vector<uint8_t> final_block(it->candidate);
    final_block.insert(final_block.end(), sig.begin(), sig.end());
    const uint32_t section = (uint32_t)(final_block.size() - ZYR_CHAIN_BLOCK_HEADER_SIZE);
    memcpy(final_block.data() + 68, &section, 4);
    zyr_hash_fast_t expected;
    zyr_hash_fast(final_block.data(), final_block.size(), &expected);
    in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_PRE_COMMIT, it->candidate_hash, std::string((const char *)&expected, 32)));
    in(message(2, ZYR_CHAIN_TESSAL_MSG_TYPE_PRE_COMMIT, it->candidate_hash, std::string(32, 'y')));
    EXPECT_EQ(it->precommit_count, 0);
    zyr_chain_tessal_state_change(s, ZYR_CHAIN_TESSAL_STATE_COLLECT_PRECOMMITS, now_s());
    EXPECT_EQ(0, memcmp(&it->final_hash, &expected, 32));
    EXPECT_EQ(it->precommit_count, 1) << "the stored matching PRE_COMMIT counts now, the other never";
}

// ---- handling by type ----

TEST_F(TessalRoundTest, SubmitHandling)
{
    delegate(3);
    round_of({0, 1, 2}, false);
    s->round.attempt_submit_validator = peer(0).signing_addr;
    auto b = build({}, {});
    zyr_hash_fast_t h;
    zyr_hash_fast(b->block, b->size, &h);
    // Broken hash: dropped, though stored.
    in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, hash_of(1), bytes(*b)));
    EXPECT_TRUE(s->round.store.empty());
    EXPECT_EQ(stored(), 1u);
    in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, hash_of(1), bytes(*b)));
    EXPECT_EQ(stored(), 1u) << "the second copy is a duplicate";
    // From a validator that is not the submitter: stored, not verified.
    clear_sent();
    in(message(1, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, h, bytes(*b)));
    ASSERT_NE(zyr_chain_tessal_store_find(s, &h), nullptr);
    EXPECT_TRUE(sent_of(ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE).empty());
    EXPECT_TRUE(sent_of(ZYR_CHAIN_TESSAL_MSG_TYPE_REJECT).empty());
    for (int n : {0, 1, 2})
        in(message(n, ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE, h));
    EXPECT_EQ(zyr_chain_tessal_store_find(s, &h)->approve_count, 3);
    EXPECT_TRUE(sent_of(ZYR_CHAIN_TESSAL_MSG_TYPE_COMMIT_SIGN).empty()) << "not the attempt's candidate";
}

// The verdict of the chain's block check on the submitter's candidate: a block that would go to
// a fork branch is still approved; one refused or already held is rejected.
zyr_chain_atom_verdict_t s_verdict = ATOM_ACCEPT;

TEST_F(TessalRoundTest, SubmitVerdictDecidesApproveOrReject)
{
    const struct {
        zyr_chain_atom_verdict_t verdict;
        uint8_t answer;
    } cases[] = {
        {ATOM_ACCEPT, ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE},
        {ATOM_FORK, ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE},
        {ATOM_REJECT, ZYR_CHAIN_TESSAL_MSG_TYPE_REJECT},
        {ATOM_PASS, ZYR_CHAIN_TESSAL_MSG_TYPE_REJECT},
    };
    delegate(3);
    auto saved = s->chain->cb.callback_atom_verify;
    s->chain->cb.callback_atom_verify = [](zyr_chain_t *, void *, size_t, const zyr_hash_fast_t *) { return s_verdict; };
    uint8_t attempt = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE((int)c.verdict);
        zyr_chain_tessal_round_clear(s);
        round_of({0, 1, 2}, false);
        s->round.attempt_submit_validator = peer(0).signing_addr;
        block_spec spec;
        spec.round_attempt = attempt++;  // a block of its own each time
        auto b = build(spec, {});
        zyr_hash_fast_t h;
        zyr_hash_fast(b->block, b->size, &h);
        s_verdict = c.verdict;
        const std::vector<uint8_t> submit = message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, h, bytes(*b));
        clear_sent();
        in(submit);
        const uint8_t other = c.answer == ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE ? ZYR_CHAIN_TESSAL_MSG_TYPE_REJECT
                                                                           : ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE;
        EXPECT_EQ(sent_of(c.answer).size(), 3u);
        EXPECT_TRUE(sent_of(other).empty());
    }
    s->chain->cb.callback_atom_verify = saved;
}

TEST_F(TessalRoundTest, EmergencySubmitOnlyFromTheEmergencyList)
{
    delegate(3);
    round_of({0, 1, 2}, false);
    s->round.attempt_submit_validator = peer(0).signing_addr;
    s->tessal->config.emergency_validators = {peer(1).signing_addr};
    block_spec spec;
    spec.emergency = true;
    auto b = build(spec, {});
    zyr_hash_fast_t h;
    zyr_hash_fast(b->block, b->size, &h);
    // The attempt's submitter is not on the list: its emergency block is declined unverified.
    std::vector<uint8_t> from_submitter = message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, h, bytes(*b));
    clear_sent();
    in(from_submitter);
    EXPECT_EQ(zyr_chain_tessal_store_find(s, &h), nullptr);
    EXPECT_TRUE(sent_of(ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE).empty());
    EXPECT_TRUE(sent_of(ZYR_CHAIN_TESSAL_MSG_TYPE_REJECT).empty());
    // A listed validator becomes the attempt's submitter and its candidate is verified.
    std::vector<uint8_t> from_listed = message(1, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, h, bytes(*b));
    clear_sent();
    in(from_listed);
    EXPECT_TRUE(is_peer(s->round.attempt_submit_validator, 1));
    EXPECT_NE(zyr_chain_tessal_store_find(s, &h), nullptr);
    EXPECT_EQ(sent_of(ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE).size() + sent_of(ZYR_CHAIN_TESSAL_MSG_TYPE_REJECT).size(), 3u);
}

TEST_F(TessalRoundTest, ApprovalsSignOnceAndEarlyApprovalsCountLater)
{
    delegate(4);
    round_of({0, 1, 2, 3}, false);
    auto b = build({}, {});
    zyr_chain_tessal_store_item_t *it = candidate(*b);
    std::vector<std::vector<uint8_t>> approvals;  // made first: making one clears the captured packets
    for (int n : {0, 1, 2, 3})
        approvals.push_back(message(n, ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE, it->candidate_hash));
    clear_sent();
    for (auto &m : approvals)
        in(m);
    EXPECT_TRUE(it->approved);
    EXPECT_EQ(it->approve_count, 4);
    EXPECT_EQ(sent_of(ZYR_CHAIN_TESSAL_MSG_TYPE_COMMIT_SIGN).size(), 4u) << "one COMMIT_SIGN to each validator";
    // An APPROVE before its SUBMIT.
    zyr_chain_tessal_round_clear(s);
    round_of({0, 1, 2, 3}, false);
    s->round.attempt_submit_validator = peer(0).signing_addr;
    auto b2 = build({}, {});
    zyr_hash_fast_t h;
    zyr_hash_fast(b2->block, b2->size, &h);
    in(message(1, ZYR_CHAIN_TESSAL_MSG_TYPE_APPROVE, h));
    ASSERT_EQ(stored(), 1u);
    EXPECT_TRUE(s->round.messages.items[0].unprocessed);
    in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_SUBMIT, h, bytes(*b2)));
    ASSERT_NE(zyr_chain_tessal_store_find(s, &h), nullptr);
    EXPECT_EQ(zyr_chain_tessal_store_find(s, &h)->approve_count, 1);
    EXPECT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_COLLECT_SIGNS);
}

TEST_F(TessalRoundTest, DirectiveVotesByTwoThirds)
{
    round_of({0, 1, 2, 3, 4}, false);
    s->round.directive_hash = hash_of(0xD1);
    s->state = ZYR_CHAIN_TESSAL_STATE_VOTING;
    s->old_state = ZYR_CHAIN_TESSAL_STATE_COLLECT_SIGNS;
    in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR, hash_of(0xD2)));
    EXPECT_EQ(s->round.votes_for_count, 0) << "another directive's vote waits";
    for (int n : {1, 2, 3})
        in(message(n, ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR, hash_of(0xD1)));
    EXPECT_FALSE(s->round.directive_applied) << "3 of 5 is short of two thirds";
    in(message(4, ZYR_CHAIN_TESSAL_MSG_TYPE_VOTE_FOR, hash_of(0xD1)));
    EXPECT_TRUE(s->round.directive_applied);
    EXPECT_EQ(s->state, ZYR_CHAIN_TESSAL_STATE_COLLECT_SIGNS) << "back to the state before the vote";
}

TEST_F(TessalRoundTest, StartSyncIntake)
{
    delegate(3);
    round_of({0, 1, 2}, true);
    s->round.sync_attempt = 1;
    zyr_chain_tessal_db_calc_sync_hash(s);
    s->sync_hash_ready = true;
    // 65536 ahead: refused.
    in(message(0, ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC, s->round.last_block_hash, sync_data(1 + 65536, s->db_hash)));
    EXPECT_FALSE(s->round_fast_forward);
    EXPECT_EQ(s->sync_queue_messages, 0u);
    // A version 8 copy with a legacy hash that does not match, from a peer never heard: one probe in 9.
    clear_sent();
    uint8_t wrong[16];
    memset(wrong, 0xEE, sizeof(wrong));
    in(message(1, ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC, s->round.last_block_hash, sync_data(1, wrong), 8), 0x2001);
    std::vector<sent_pkt> probes = sent_of(ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC);
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].to, 0x2001u);
    EXPECT_EQ(((const zyr_chain_tessal_message_hdr_t *)probes[0].bytes.data())->version, 9);
    // 65535 ahead: this round is fast-forwarded to the announced one (at a minimum of 2 one
    // validator ahead is enough).
    m_tessal->config.min_validators_count = 2;
    in(message(2, ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC, s->round.last_block_hash, sync_data(1 + 65535, s->db_hash)));
    drain();
    EXPECT_EQ(s->round.sync_attempt, 1u + 65535u) << "the next round takes the announced attempt";
    EXPECT_FALSE(s->round_fast_forward);
}

// A validator that answers every START_SYNC with one a step ahead restarted every round of the
// others at will. A round is led forward only when, with this node, validators enough for the
// minimum stand ahead of it, and by each validator once between two rounds this node sets up
// itself (a new block or a time-out); the next own round lets it lead again.
TEST_F(TessalRoundTest, AValidatorLeadsTheRoundForwardOnceBetweenOwnRounds)
{
    delegate(3);
    round_of({0, 1, 2}, true);
    s->round.sync_attempt = 1;
    zyr_chain_tessal_db_calc_sync_hash(s);
    s->sync_hash_ready = true;
    auto lead = [&](int n, uint64_t ahead = 1) {
        drain();
        zyr_chain_tessal_db_calc_sync_hash(s);  // a round of its own counts misses into the database
        in(message(n, ZYR_CHAIN_TESSAL_MSG_TYPE_START_SYNC, s->round.last_block_hash,
                   sync_data(s->round.sync_attempt + ahead, s->db_hash)));
        drain();
        return s->round.sync_attempt;
    };
    // A minimum of 2: one validator ahead is enough.
    m_tessal->config.min_validators_count = 2;
    EXPECT_EQ(lead(2), 2u) << "the first lead is followed";
    EXPECT_EQ(lead(2), 2u) << "the same validator once more is not";
    EXPECT_EQ(lead(2), 2u);
    EXPECT_FALSE(s->round_fast_forward);
    EXPECT_EQ(lead(1), 3u) << "another validator still leads";
    zyr_chain_tessal_round_new(s);  // this node's own round (the empty chain restarts the attempts)
    drain();
    EXPECT_EQ(s->round.sync_attempt, 1u);
    EXPECT_EQ(lead(2), 2u) << "after a round of this node's own the validator may lead again";
    EXPECT_EQ(lead(2), 2u);

    // A minimum of 3: one validator ahead alone leads nothing, a second one ahead too does.
    m_tessal->config.min_validators_count = 3;
    zyr_chain_tessal_round_new(s);
    drain();
    ASSERT_EQ(s->round.sync_attempt, 1u);
    EXPECT_EQ(lead(2), 1u) << "one validator ahead alone";
    EXPECT_EQ(lead(2, 2), 1u);
    EXPECT_EQ(lead(1), 2u) << "two validators ahead";
    EXPECT_EQ(lead(2), 2u) << "the other is no longer ahead: alone again";
}

}  // namespace
