// The synchronisation driver's handling of channel 'C' answers on the current link: the
// CHAIN_MISS rewind, stale and foreign packets, and request sending with its retries.
#include "tests/chain/node/sync/sync_test_support.h"

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>

#include "chain/common/zyr_chain_cell.h"
#include "sdk/core/zyr_clock.h"
#include "tests/support/zyr_test_clock.h"
#include "tests/support/zyr_test_packed.h"

namespace {

using namespace sync_test;

class NetSync : public SyncFixture {
protected:
    void SetUp() override
    {
        SyncFixture::SetUp();
        sync->link_addr = c_peer;
        sync->chain = chain;
        sync->chain_state[0] = 1;
    }
    // The IN notifier's view of a packet from a node.
    void in(uint8_t a_type, const void *a_payload, size_t a_size, uint64_t a_from = c_peer, int64_t a_session = -1)
    {
        std::vector<uint8_t> p(32 + a_size);
        zyr_chain_ch_pkt_hdr_t h = {2, 0, 0, (uint32_t)a_size, c_net, 1, 0};
        memcpy(p.data(), &h, 32);
        if (a_size)
            memcpy(p.data() + 32, a_payload, a_size);
        zyr_chain_net_sync_in_packet(net, a_session < 0 ? sync->session.load() : (uint64_t)a_session, a_from, nullptr,
                                     a_type, p.data(), p.size());
    }
    void miss_for(const zyr_hash_fast_t &a_missed)
    {
        zyr_chain_ch_miss_info_t m = {};
        m.missed_hash = a_missed;
        memset(&m.last_hash, 0x5C, 32);  // a peer's atom we do not have
        m.last_num = 500;
        in(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_MISS, &m, sizeof(m));
    }
};

// Each CHAIN_MISS in a row asks further back: 4 atoms before the atom asked from, then 8 before
// that, 16, 32…, from the first atom once that reaches it; any other answer starts the steps
// again from 4.
TEST_F(NetSync, ChainMissStepsBackFourEightSixteenAtoms)
{
    grow(130);
    struct row {
        uint64_t req;
        bool fresh;  // another answer came before this miss
        uint64_t expect_num;
    } rows[] = {{120, true, 116}, {116, false, 108}, {108, false, 92}, {92, false, 60},
                {15, true, 11},   {11, false, 3},    {3, false, 0},    {4, true, 0}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.req);
        sync->chain_state[0] = 1;
        if (r.fresh)
            in(ZYR_CHAIN_CH_PKT_TYPE_CHAIN, "x", 1);
        zyr_chain_net_sync_send_request(net, chain, 0, &hashes[r.req - 1], r.req, "sync request");
        taken();
        uint32_t l_misses = sync->miss_count;
        miss_for(hashes[r.req - 1]);
        ASSERT_TRUE(eventually([&] { return count_sent(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ) == 1; }));
        EXPECT_TRUE(eventually([&] { return sync->rewind_active == 0; }));
        EXPECT_EQ(sync->miss_count, l_misses + 1);
        std::vector<sent_pkt> s = taken();
        zyr_chain_ch_sync_request_t req;
        ASSERT_EQ(s[0].payload.size(), sizeof(req));
        memcpy(&req, s[0].payload.data(), sizeof(req));
        EXPECT_EQ(s[0].addr, c_peer);
        EXPECT_EQ(zyr_test::value_of(req.num_from), r.expect_num);
        zyr_hash_fast_t zero = {};
        EXPECT_EQ(memcmp(&req.hash_from, r.expect_num ? &hashes[r.expect_num - 1] : &zero, 32), 0);
    }
}

TEST_F(NetSync, ChainMissWhoseLastAtomIsOursEndsTheChain)
{
    grow(30);
    zyr_chain_net_sync_send_request(net, chain, 0, &hashes[29], 30, "sync request");
    zyr_chain_ch_miss_info_t m = {};
    m.missed_hash = hashes[29];
    m.last_hash = hashes[9];
    m.last_num = 10;
    in(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_MISS, &m, sizeof(m));
    EXPECT_TRUE(eventually([&] { return sync->chain_state[0] == -1; }));
    EXPECT_EQ(sync->network_atom_count[0], 10u);
}

TEST_F(NetSync, ASecondMissDuringARewindIsSkipped)
{
    grow(30);
    zyr_chain_net_sync_send_request(net, chain, 0, &hashes[24], 25, "sync request");
    taken();
    sync->rewind_active = 1;
    uint32_t l_misses = sync->miss_count;
    miss_for(hashes[24]);
    drain();
    EXPECT_EQ(sync->miss_count, l_misses);
    EXPECT_EQ(count_sent(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ), 0u);
    // A miss naming another hash than the one asked for is malformed.
    sync->rewind_active = 0;
    uint64_t l_bad = sync->malformed_packets;
    miss_for(hashes[3]);
    EXPECT_EQ(sync->malformed_packets, l_bad + 1);
    EXPECT_EQ(sync->rewind_active, 0);
}

TEST_F(NetSync, PacketsFromAnotherLinkOrSessionAreStale)
{
    uint64_t l_stale = sync->stale_packets;
    in(ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN, nullptr, 0, c_stranger);
    EXPECT_EQ(sync->stale_packets, l_stale + 1);
    EXPECT_EQ(sync->chain_state[0], 1);
    in(ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN, nullptr, 0, c_peer, (int64_t)sync->session + 7);
    EXPECT_EQ(sync->stale_packets, l_stale + 2);
    EXPECT_EQ(sync->chain_state[0], 1);
    // From the current link in this session it counts.
    __atomic_store_n(&net->state, NET_STATE_LINKS_ESTABLISHED, __ATOMIC_RELEASE);
    in(ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN, nullptr, 0);
    EXPECT_EQ(sync->chain_state[0], -1);
    EXPECT_EQ(zyr_chain_net_get_state(net), NET_STATE_SYNC_CHAINS);
    EXPECT_EQ(sync->stale_packets, l_stale + 2);
    // An ERROR marks the chain failed; a version 2 header with a wrong size is malformed.
    in(ZYR_CHAIN_CH_PKT_TYPE_ERROR, "X", 2);
    EXPECT_EQ(sync->chain_state[0], 2);
    uint64_t l_bad = sync->malformed_packets;
    zyr_chain_ch_pkt_hdr_t h = {2, 0, 0, 5, c_net, 1, 0};
    zyr_chain_net_sync_in_packet(net, sync->session, c_peer, nullptr, ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN, &h, 32);
    EXPECT_EQ(sync->malformed_packets, l_bad + 1);
}

// The synchronisation target only rises: only the peer the chain is being synchronised with,
// during that exchange, may raise it.
TEST_F(NetSync, OnlyTheSyncPeerRaisesTheTargetDuringItsExchange)
{
    ASSERT_EQ(sync->network_atom_count[0], 0u);
    EXPECT_FALSE(zyr_chain_net_network_atom_count_raise(chain, c_stranger, UINT64_MAX));
    EXPECT_FALSE(zyr_chain_net_network_atom_count_raise(chain, 0, 1u << 31));
    EXPECT_EQ(sync->network_atom_count[0], 0u);
    EXPECT_TRUE(zyr_chain_net_network_atom_count_raise(chain, c_peer, 40));
    EXPECT_EQ(sync->network_atom_count[0], 40u);
    // Once the chain is synchronised (or between exchanges), not even that peer.
    sync->chain_state[0] = -1;
    EXPECT_FALSE(zyr_chain_net_network_atom_count_raise(chain, c_peer, 1ull << 32));
    sync->chain_state[0] = 1;
    sync->chain = nullptr;
    EXPECT_FALSE(zyr_chain_net_network_atom_count_raise(chain, c_peer, 1ull << 32));
    EXPECT_EQ(sync->network_atom_count[0], 40u);
}

TEST_F(NetSync, ThreeFailedSendsFailTheChain)
{
    send_result() = -1;
    uint64_t l_failures = sync->send_failures;
    zyr_chain_net_sync_send_request(net, chain, 0, nullptr, 0, "sync request");
    EXPECT_EQ(sync->chain_state[0], 0);  // asked again later
    EXPECT_EQ(sync->send_retries, 1);
    zyr_chain_net_sync_send_request(net, chain, 0, nullptr, 0, "sync request");
    EXPECT_EQ(sync->chain_state[0], 0);
    zyr_chain_net_sync_send_request(net, chain, 0, nullptr, 0, "sync request");
    EXPECT_EQ(sync->chain_state[0], 2);
    EXPECT_EQ(sync->send_retries, 0);
    EXPECT_EQ(sync->send_failures, l_failures + 3);
    // A send that goes out resets the count and keeps the request.
    send_result() = 0;
    zyr_hash_fast_t h;
    memset(&h, 0x42, sizeof(h));
    zyr_chain_net_sync_send_request(net, chain, 0, &h, 9, "sync request");
    EXPECT_EQ(sync->req_num, 9u);
    EXPECT_EQ(memcmp(&sync->req_hash, &h, 32), 0);
}

// A permanent peer synchronising the chain "main" (40 atoms announced) with the driver's step
// once a second of the stepped clock: the atoms it delivers go through the channel as from the
// stream (the chain adds, refuses or finds them present) and through the driver's notifier.
class NetSyncPace : public NetSync {
protected:
    void SetUp() override
    {
        NetSync::SetUp();
        for (size_t i = 0; i < 40; i++) {
            blocks.push_back(make_block(i ? &block_hashes.back() : nullptr, "paced " + std::to_string(i)));
            zyr_hash_fast_t h;
            zyr_hash_fast(blocks.back().data(), blocks.back().size(), &h);
            block_hashes.push_back(h);
        }
        __atomic_store_n(&net->target_state, NET_STATE_ONLINE, __ATOMIC_RELEASE);
        __atomic_store_n(&net->state, NET_STATE_SYNC_CHAINS, __ATOMIC_RELEASE);
        sync->network_atom_count[0] = blocks.size();  // announced by its summary
        sync->summary_seen = true;
    }
    std::string main_chain_extra() override { return "[files]\nstorage_dir=" + folder.path + "/cells\n"; }
    uint64_t atoms() { return chain->cb.callback_count_atom(chain); }
    void deliver(const std::vector<uint8_t> &a_atom)
    {
        feed(ZYR_CHAIN_CH_PKT_TYPE_CHAIN, a_atom.data(), a_atom.size());
        in(ZYR_CHAIN_CH_PKT_TYPE_CHAIN, a_atom.data(), a_atom.size());
    }
    // Every 4 s the next `fresh` atoms the chain lacks, `copies` copies of its last atom and `junk`
    // atoms it refuses; the driver steps each second. The second at which the link was left, or 0
    // when it was kept for `seconds`.
    uint64_t run(zyr_test::stepped_clock &a_clock, uint64_t a_seconds, size_t a_fresh, size_t a_copies, size_t a_junk)
    {
        for (uint64_t t = 1; t <= a_seconds; t++) {
            a_clock.step_s(1);
            if (t % 4 == 0) {
                for (size_t k = 0, next = atoms(); k < a_fresh && next + k < blocks.size(); k++) {
                    deliver(blocks[next + k]);  // one at a time: in the order of the chain
                    drain();
                }
                for (size_t k = 0; k < a_copies && atoms(); k++)
                    deliver(blocks[atoms() - 1]);
                for (size_t k = 0; k < a_junk; k++)
                    deliver(std::vector<uint8_t>(64, (uint8_t)('j' + k)));
                drain();
            }
            sync->last_activity = zyr_clock_mono_ms() / 1000 + 3600;  // no request times out here
            zyr_chain_net_sync_step(net);
            if (!sync->link_addr.load())
                return t;
        }
        return 0;
    }
    // run() delivering one new atom every 4 s while the cell of the chain can grow by no byte (a
    // full disk); whether it failed to store at the end.
    uint64_t run_with_full_disk(zyr_test::stepped_clock &a_clock, uint64_t a_seconds, bool *a_failing)
    {
        zyr_chain_cell_t *cell = zyr_chain_cell_create_fill(chain, 0);
        EXPECT_NE(cell, nullptr);
        struct rlimit l_old;
        if (!cell || getrlimit(RLIMIT_FSIZE, &l_old))
            return ~0ull;
        void (*l_old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
        struct rlimit l_full = l_old;
        l_full.rlim_cur = std::filesystem::file_size(zyr_chain_cell_get_path(cell));  // not a byte more
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &l_full), 0);
        const uint64_t l_left = run(a_clock, a_seconds, 1, 0, 0);
        *a_failing = zyr_chain_cell_store_failed_since(chain, 0, 0);
        setrlimit(RLIMIT_FSIZE, &l_old);
        signal(SIGXFSZ, l_old_handler);
        return l_left;
    }
    bool left_for_the_next()
    {
        return std::find(sync->tried_links.begin(), sync->tried_links.end(), c_peer) != sync->tried_links.end();
    }

    std::vector<std::vector<uint8_t>> blocks;
    std::vector<zyr_hash_fast_t> block_hashes;
};

// A peer is judged by the atoms it delivers that the chain takes: one new atom every 4 s (7 in
// the first 30 s, fewer than the 8 due of half the window of 16) is a drip whatever else comes
// with it, copies of an atom the node holds or atoms it refuses, and the link is left for the
// next at the end of the first period of the "sync_timeout" (30 s); a peer that delivers four
// new atoms every 4 s keeps it.
struct pace_row : named_row {
    size_t fresh, copies, junk;
    bool left;
};
class NetSyncPaceRows : public NetSyncPace, public ::testing::WithParamInterface<pace_row> {};

TEST_P(NetSyncPaceRows, APeerIsJudgedByTheAtomsTheChainTakesWhateverElseItSends)
{
    const pace_row &r = GetParam();
    zyr_test::stepped_clock l_clock;
    sync->last_activity = zyr_clock_mono_ms() / 1000 + 3600;
    zyr_chain_net_sync_step(net);  // the periods begin
    ASSERT_EQ(sync->link_addr.load(), c_peer);
    const uint64_t l_left_at = run(l_clock, 60, r.fresh, r.copies, r.junk);
    if (r.left) {
        EXPECT_EQ(l_left_at, 30u);
        EXPECT_EQ(atoms(), 7u);
        EXPECT_TRUE(left_for_the_next());
    } else {
        EXPECT_EQ(l_left_at, 0u);
        EXPECT_EQ(atoms(), 40u);
        EXPECT_FALSE(left_for_the_next());
    }
}

INSTANTIATE_TEST_SUITE_P(Peers, NetSyncPaceRows,
                         ::testing::Values(pace_row{{"OneNewAtomAndOneCopy"}, 1, 1, 0, true},
                                           pace_row{{"OneNewAtomAndTwelveCopies"}, 1, 12, 0, true},
                                           pace_row{{"OneNewAtomAndTwelveJunkAtoms"}, 1, 0, 12, true},
                                           pace_row{{"FourNewAtoms"}, 4, 0, 0, false},
                                           pace_row{{"FourNewAtomsAndTwelveCopies"}, 4, 12, 0, false}),
                         row_name());

// While the chain's cell can store nothing (this node's disk is full) a dripping peer is not
// judged, by its pace nor by the atoms the chain took, and keeps the link for 90 s; once the
// cell stores again the same drip is judged and left for the next.
TEST_F(NetSyncPace, AtomsThisNodeCouldNotStoreAreNotThePeersFault)
{
    zyr_test::stepped_clock l_clock;
    sync->last_activity = zyr_clock_mono_ms() / 1000 + 3600;
    zyr_chain_net_sync_step(net);
    ASSERT_EQ(run(l_clock, 4, 1, 0, 0), 0u);
    ASSERT_EQ(atoms(), 1u);
    bool l_failing = false;
    const uint64_t l_left_while_full = run_with_full_disk(l_clock, 90, &l_failing);
    EXPECT_TRUE(l_failing);
    EXPECT_EQ(l_left_while_full, 0u);
    EXPECT_EQ(atoms(), 1u);
    EXPECT_EQ(sync->link_addr.load(), c_peer);

    // Room again: the drip stores and is judged from then on, by the end of its second full
    // period at the latest (a period may hold 8 of its atoms, as one a second later 7).
    const uint64_t l_left_at = run(l_clock, 70, 1, 0, 0);
    EXPECT_FALSE(zyr_chain_cell_store_failed_since(chain, 0, 0));
    EXPECT_GE(l_left_at, 30u);
    EXPECT_LE(l_left_at, 64u);
    EXPECT_TRUE(left_for_the_next());
}

// Once the disk has room again, a peer that delivers nothing more is judged as any other: its
// link is left for the next within the "sync_timeout" or two, though no append came since the
// last failed one to say the cell stores again.
TEST_F(NetSyncPace, APeerSilentOnceTheDiskHasRoomAgainIsLeft)
{
    zyr_test::stepped_clock l_clock;
    sync->last_activity = zyr_clock_mono_ms() / 1000 + 3600;
    zyr_chain_net_sync_step(net);
    ASSERT_EQ(run(l_clock, 4, 1, 0, 0), 0u);
    bool l_failing = false;
    ASSERT_EQ(run_with_full_disk(l_clock, 8, &l_failing), 0u);  // two atoms it could not store
    ASSERT_TRUE(l_failing);
    // Room again; the peer sends nothing from now on.
    const uint64_t l_left_at = run(l_clock, 120, 0, 0, 0);
    EXPECT_NE(l_left_at, 0u);
    EXPECT_LE(l_left_at, 64u);
    EXPECT_TRUE(left_for_the_next());
}

// The driver over a network of two chains: one chain at a time in chain order, and ONLINE only
// once both reported SYNCED_CHAIN from the current link.
class NetSyncTwoChains : public NetSync {
protected:
    void more_chains() override { folder.chain("Dunmoor", "side", 2, "", "[token]"); }
};

TEST_F(NetSyncTwoChains, OnlineOnlyOnceEveryChainIsSyncedFromTheCurrentLink)
{
    ASSERT_EQ(net->chains_count, 2u);
    __atomic_store_n(&net->target_state, NET_STATE_ONLINE, __ATOMIC_RELEASE);
    __atomic_store_n(&net->state, NET_STATE_SYNC_CHAINS, __ATOMIC_RELEASE);
    sync->chain = nullptr;
    sync->chain_state[0] = sync->chain_state[1] = 0;
    auto request_for = [&](uint64_t a_chain_id) {
        std::vector<sent_pkt> s = taken();
        return s.size() == 1 && s[0].type == ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ && s[0].addr == c_peer &&
               s[0].hdr.chain_id == a_chain_id;
    };

    zyr_chain_net_sync_step(net);
    EXPECT_TRUE(request_for(1));
    EXPECT_EQ(sync->chain.load(), net->chains[0]);
    zyr_chain_net_sync_step(net);  // waiting for its answer: nothing new
    EXPECT_TRUE(taken().empty());
    in(ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN, nullptr, 0);
    EXPECT_EQ(sync->chain_state[0], -1);

    zyr_chain_net_sync_step(net);
    EXPECT_TRUE(request_for(2));
    EXPECT_EQ(sync->chain.load(), net->chains[1]);
    EXPECT_EQ(zyr_chain_net_get_state(net), NET_STATE_SYNC_CHAINS);
    // Another node's word does not count.
    in(ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN, nullptr, 0, c_stranger);
    zyr_chain_net_sync_step(net);
    EXPECT_EQ(zyr_chain_net_get_state(net), NET_STATE_SYNC_CHAINS);
    EXPECT_EQ(sync->chain_state[1], 1);

    in(ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN, nullptr, 0);
    zyr_chain_net_sync_step(net);
    EXPECT_EQ(zyr_chain_net_get_state(net), NET_STATE_ONLINE);
}

// An ONLINE network asks its link again for what follows its heads: at once when the link is
// new to it, then once a sync period after a pass that brought nothing, at once after one that
// brought atoms, and at once when a permanent node showed a head this node lacks (a stranger's
// word asks nothing). The network stays ONLINE throughout.
TEST_F(NetSync, AnOnlineNetworkFollowsItsLinks)
{
    zyr_test::stepped_clock l_clock;
    zyr_chain_net_sync_set_period(10);
    grow(3);
    __atomic_store_n(&net->target_state, NET_STATE_ONLINE, __ATOMIC_RELEASE);
    __atomic_store_n(&net->state, NET_STATE_ONLINE, __ATOMIC_RELEASE);
    sync->link_addr = 0;
    sync->chain = nullptr;
    sync->chain_state[0] = 0;
    taken();
    auto asked = [&] {
        std::vector<sent_pkt> s = taken();
        return s.size() == 1 && s[0].type == ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ && s[0].addr == c_peer;
    };
    auto answer_synced = [&] {
        in(ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN, nullptr, 0);
        zyr_chain_net_sync_step(net);  // the pass ends
        EXPECT_EQ(zyr_chain_net_get_state(net), NET_STATE_ONLINE);
    };
    zyr_chain_net_sync_step(net);  // the link is new: a pass at once
    EXPECT_TRUE(asked());
    answer_synced();
    zyr_chain_net_sync_step(net);
    l_clock.step_s(9);
    zyr_chain_net_sync_step(net);
    EXPECT_TRUE(taken().empty());
    l_clock.step_s(1);
    zyr_chain_net_sync_step(net);  // a period later
    EXPECT_TRUE(asked());
    grow(5);  // the pass brings atoms
    answer_synced();
    zyr_chain_net_sync_step(net);  // so the next one comes at once
    EXPECT_TRUE(asked());
    answer_synced();
    zyr_chain_net_sync_step(net);
    EXPECT_TRUE(taken().empty());
    zyr_chain_net_sync_peer_ahead(chain, c_stranger);
    zyr_chain_net_sync_step(net);
    EXPECT_TRUE(taken().empty());
    zyr_chain_net_sync_peer_ahead(chain, c_peer);
    zyr_chain_net_sync_step(net);
    EXPECT_TRUE(asked());
    answer_synced();
    EXPECT_EQ(zyr_chain_net_get_state(net), NET_STATE_ONLINE);
}

}  // namespace
