// The synchronisation driver's handling of channel 'C' answers on the current link: the
// CHAIN_MISS rewind, stale and foreign packets, and request sending with its retries.
#include "tests/chain/node/sync/sync_test_support.h"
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

TEST_F(NetSync, ChainMissRewindsTwentyAtomsBack)
{
    grow(130);
    struct row {
        uint64_t req;
        uint64_t expect_num;
        bool zero_hash;
    } rows[] = {{15, 0, true}, {120, 100, false}, {20, 0, true}, {21, 1, false}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.req);
        sync->chain_state[0] = 1;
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
        EXPECT_EQ(memcmp(&req.hash_from, r.zero_hash ? &zero : &hashes[r.expect_num - 1], 32), 0);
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

// The pace rule judges only a link whose window this node kept open: a peer that sent two atoms
// in a period (fewer than half the window of 16) while one of them went unacknowledged (as
// when this node's disk is full, the peer then waits for it) keeps its link; with every atom
// acknowledged the same count leaves it.
TEST_F(NetSync, APeerIsJudgedByItsPaceOnlyWhileThisNodeKeptItsWindowOpen)
{
    zyr_test::stepped_clock l_clock;
    __atomic_store_n(&net->target_state, NET_STATE_ONLINE, __ATOMIC_RELEASE);
    __atomic_store_n(&net->state, NET_STATE_SYNC_CHAINS, __ATOMIC_RELEASE);
    sync->network_atom_count[0] = 1000;  // announced by its summary
    sync->summary_seen = true;
    for (bool l_open : {false, true}) {
        SCOPED_TRACE(l_open ? "every atom acknowledged" : "one atom not acknowledged");
        sync->link_addr = c_peer;
        sync->chain = chain;
        sync->chain_state[0] = 1;
        sync->exchange_received = 0;
        sync->exchange_acked = 0;
        sync->last_activity = zyr_clock_mono_ms() / 1000 + 3600;  // its answers keep coming
        zyr_chain_net_sync_step(net);  // the period begins
        ASSERT_EQ(sync->link_addr.load(), c_peer);
        l_clock.step_ms(31000);  // past the "sync_timeout" of 30 s
        grow(hashes.size() + 2);
        sync->exchange_received.fetch_add(2);
        sync->exchange_acked.fetch_add(l_open ? 2 : 1);
        zyr_chain_net_sync_step(net);
        EXPECT_EQ(sync->link_addr.load(), l_open ? 0u : c_peer);
    }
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

}  // namespace
