// Channel 'C' with a real blocks chain of a loaded network and a channel for a peer: the
// responder's answers to requests, its window, acknowledgements and time-out, and the intake of
// CHAIN and ERROR packets.
#include <optional>

#include "chain/node/base/zyr_chain_net_hooks.h"
#include "tests/chain/node/sync/sync_test_support.h"
#include "tests/support/zyr_test_clock.h"
#include "tests/support/zyr_test_packed.h"

namespace {

using namespace sync_test;

class ChainCh : public SyncFixture {};

// Atom numbers of the CHAIN packets among these.
std::vector<uint64_t> chain_nums(const std::vector<sent_pkt> &a_sent)
{
    std::vector<uint64_t> v;
    for (const sent_pkt &p : a_sent)
        if (p.type == ZYR_CHAIN_CH_PKT_TYPE_CHAIN)
            v.push_back(zyr_chain_ch_pkt_get_num(&p.hdr));
    return v;
}

std::vector<uint64_t> range(uint64_t a_from, uint64_t a_to)
{
    std::vector<uint64_t> v;
    for (uint64_t i = a_from; i <= a_to; i++)
        v.push_back(i);
    return v;
}

TEST_F(ChainCh, EmptyChainFromTheStartIsSynced)
{
    EXPECT_TRUE(request(nullptr, 0));
    std::vector<sent_pkt> s = taken();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].type, ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN);
    EXPECT_EQ(s[0].addr, c_peer);
    EXPECT_EQ(s[0].hdr.version, 2);
    EXPECT_EQ(zyr_test::value_of(s[0].hdr.chain_id), 1u);
    EXPECT_TRUE(s[0].payload.empty());
    EXPECT_FALSE(zyr_chain_ch_busy(&ch));
}

TEST_F(ChainCh, RequestAnswersByPosition)
{
    grow(40);
    zyr_hash_fast_t unknown;
    memset(&unknown, 0x77, sizeof(unknown));
    struct row {
        const char *what;
        const zyr_hash_fast_t *hash;
        uint64_t num;
        uint8_t answer;
    } rows[] = {
        {"last atom, its number", &hashes[39], 40, ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN},
        {"last atom, a later number", &hashes[39], 45, ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN},
        {"unknown atom past the count", &unknown, 41, ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN},
        {"unknown atom within the count", &unknown, 40, ZYR_CHAIN_CH_PKT_TYPE_CHAIN_MISS},
        {"known atom, another number", &hashes[9], 12, ZYR_CHAIN_CH_PKT_TYPE_CHAIN_MISS},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_TRUE(request(r.hash, r.num));
        std::vector<sent_pkt> s = taken();
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].type, r.answer);
        if (r.answer == ZYR_CHAIN_CH_PKT_TYPE_CHAIN_MISS) {
            zyr_chain_ch_miss_info_t m;
            ASSERT_EQ(s[0].payload.size(), sizeof(m));
            memcpy(&m, s[0].payload.data(), sizeof(m));
            EXPECT_EQ(memcmp(&m.missed_hash, r.hash, 32), 0);
            EXPECT_EQ(memcmp(&m.last_hash, &hashes[39], 32), 0);  // names the last atom
            EXPECT_EQ(zyr_test::value_of(m.last_num), 40u);
        }
        EXPECT_FALSE(zyr_chain_ch_busy(&ch));
    }
}

TEST_F(ChainCh, WindowOfSeventeenThenAcknowledgementsToTheEnd)
{
    grow(40);
    // From atom 5 (sent again): the summary, then atoms 5 to 21 before any acknowledgement.
    EXPECT_TRUE(request(&hashes[4], 5));
    EXPECT_TRUE(zyr_chain_ch_busy(&ch));
    ASSERT_TRUE(eventually([&] { return count_sent(ZYR_CHAIN_CH_PKT_TYPE_CHAIN) == 17; }));
    drain();
    std::vector<sent_pkt> s = taken();
    ASSERT_GE(s.size(), 1u);
    EXPECT_EQ(s[0].type, ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY);
    zyr_chain_ch_summary_t sum;
    ASSERT_EQ(s[0].payload.size(), sizeof(sum));
    memcpy(&sum, s[0].payload.data(), sizeof(sum));
    EXPECT_EQ(zyr_test::value_of(sum.num_cur), 5u);
    EXPECT_EQ(zyr_test::value_of(sum.num_last), 40u);
    EXPECT_EQ(std::vector<uint8_t>(sum.reserved, sum.reserved + 128), std::vector<uint8_t>(128, 0));
    EXPECT_EQ(chain_nums(s), range(5, 21));
    // Each CHAIN carries its atom whole.
    for (const sent_pkt &p : s)
        if (p.type == ZYR_CHAIN_CH_PKT_TYPE_CHAIN) {
            zyr_hash_fast_t h;
            zyr_hash_fast(p.payload.data(), p.payload.size(), &h);
            EXPECT_EQ(memcmp(&h, &hashes[zyr_chain_ch_pkt_get_num(&p.hdr) - 1], 32), 0);
            EXPECT_EQ(zyr_test::value_of(p.hdr.data_size), p.payload.size());
        }
    // An acknowledgement of 21 opens the window to 37.
    EXPECT_TRUE(ack(21));
    ASSERT_TRUE(eventually([&] { return count_sent(ZYR_CHAIN_CH_PKT_TYPE_CHAIN) == 16; }));
    drain();
    EXPECT_EQ(chain_nums(taken()), range(22, 37));
    EXPECT_TRUE(ack(37));
    ASSERT_TRUE(eventually([&] { return count_sent(ZYR_CHAIN_CH_PKT_TYPE_CHAIN) == 3; }));
    drain();
    EXPECT_EQ(chain_nums(taken()), range(38, 40));
    EXPECT_TRUE(ack(40));
    s = taken();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].type, ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN);
    EXPECT_FALSE(zyr_chain_ch_busy(&ch));
}

// An acknowledgement names at most what was sent: one naming the chain's end (or an atom not
// sent yet) opens the window only from the last atom sent, so a peer cannot release the whole
// chain at once without reading it; a smaller acknowledgement later never closes the window.
TEST_F(ChainCh, AnAcknowledgementOpensTheWindowFromTheLastAtomSentAtMost)
{
    grow(60);
    EXPECT_TRUE(request(nullptr, 0));
    ASSERT_TRUE(eventually([&] { return count_sent(ZYR_CHAIN_CH_PKT_TYPE_CHAIN) == 17; }));
    drain();
    EXPECT_EQ(chain_nums(taken()), range(1, 17));
    EXPECT_TRUE(ack(59));  // all but the last, none of 18 to 59 sent yet
    ASSERT_TRUE(eventually([&] { return count_sent(ZYR_CHAIN_CH_PKT_TYPE_CHAIN) == 16; }));
    drain();
    EXPECT_EQ(chain_nums(taken()), range(18, 33));
    EXPECT_TRUE(ack(2));  // late: the window stays where it is
    drain();
    EXPECT_TRUE(taken().empty());
    EXPECT_TRUE(ack(33));
    ASSERT_TRUE(eventually([&] { return count_sent(ZYR_CHAIN_CH_PKT_TYPE_CHAIN) == 16; }));
    drain();
    EXPECT_EQ(chain_nums(taken()), range(34, 49));
}

// The window never closes again: with the sending step held, an acknowledgement that opens
// the window to 33 and then a late one naming atom 2 leave the window at 33, and the step sends
// 18 to 33 when it runs.
TEST_F(ChainCh, ALateAcknowledgementNeverClosesTheWindow)
{
    grow(60);
    EXPECT_TRUE(request(nullptr, 0));
    ASSERT_TRUE(eventually([&] { return count_sent(ZYR_CHAIN_CH_PKT_TYPE_CHAIN) == 17; }));
    drain();
    EXPECT_EQ(chain_nums(taken()), range(1, 17));
    std::atomic<bool> hold{true};
    for (uint32_t t = 0; t < 2; t++)
        zyr_proc_thread_callback_add_pri(zyr_proc_thread_get(t), [](void *a) {
            while (((std::atomic<bool> *)a)->load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        }, &hold, ZYR_QUEUE_MSG_PRIORITY_CRITICAL);
    ASSERT_TRUE(eventually([] {
        return __atomic_load_n(&zyr_proc_thread_get(0)->queue_size, __ATOMIC_ACQUIRE) == 0 &&
               __atomic_load_n(&zyr_proc_thread_get(1)->queue_size, __ATOMIC_ACQUIRE) == 0;
    }));  // both held
    EXPECT_TRUE(ack(17));  // opens to 33; the step is queued behind the held threads
    EXPECT_TRUE(ack(2));   // late, before the step runs
    hold = false;
    ASSERT_TRUE(eventually([&] { return count_sent(ZYR_CHAIN_CH_PKT_TYPE_CHAIN) == 16; }))
        << count_sent(ZYR_CHAIN_CH_PKT_TYPE_CHAIN) << " atoms sent";
    drain();
    EXPECT_EQ(chain_nums(taken()), range(18, 33));
}

TEST_F(ChainCh, TenAtomsPerSendingRun)
{
    grow(40);
    zyr_chain_ch_set_limits(30, 16, 10);
    // One processing thread busy: the first run's ten atoms go out, the rest wait for the next run.
    std::atomic<bool> hold{true};
    for (uint32_t t = 0; t < 2; t++)
        zyr_proc_thread_callback_add_pri(zyr_proc_thread_get(t), [](void *a) {
            while (((std::atomic<bool> *)a)->load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        }, &hold, ZYR_QUEUE_MSG_PRIORITY_CRITICAL);
    ASSERT_TRUE(eventually([] {
        return __atomic_load_n(&zyr_proc_thread_get(0)->queue_size, __ATOMIC_ACQUIRE) == 0 &&
               __atomic_load_n(&zyr_proc_thread_get(1)->queue_size, __ATOMIC_ACQUIRE) == 0;
    }));  // both held, their queues empty
    EXPECT_TRUE(request(nullptr, 0));
    // Behind the queued sending run, on its thread, a marker counts what the first run sent: a
    // run that went on past the pack size would have sent all seventeen by then.
    zyr_proc_thread_t *l_step_thread = nullptr;
    for (uint32_t t = 0; t < 2; t++)
        if (__atomic_load_n(&zyr_proc_thread_get(t)->queue_size, __ATOMIC_ACQUIRE) == 1)
            l_step_thread = zyr_proc_thread_get(t);
    ASSERT_NE(l_step_thread, nullptr);
    struct marker {
        std::function<size_t()> count;
        std::atomic<int> seen{-1};
    } l_marker{[this] { return count_sent(ZYR_CHAIN_CH_PKT_TYPE_CHAIN); }};
    ASSERT_EQ(zyr_proc_thread_callback_add_pri(l_step_thread, [](void *a) {
        auto *m = (marker *)a;
        m->seen = (int)m->count();
        return false;
    }, &l_marker, ZYR_QUEUE_MSG_PRIORITY_NORMAL), 0);
    hold = false;
    ASSERT_TRUE(eventually([&] { return count_sent(ZYR_CHAIN_CH_PKT_TYPE_CHAIN) == 17; }));
    drain();
    EXPECT_EQ(l_marker.seen, 10);
    std::vector<sent_pkt> s = taken();
    EXPECT_EQ(chain_nums(s), range(1, 17));
}

// A CHAIN_SUMMARY raises the chain's synchronisation target only when it comes from the peer
// the chain is being synchronised with, during that exchange.
TEST_F(ChainCh, SummaryRaisesTheTargetOnlyFromTheSyncPeer)
{
    zyr_chain_ch_summary_t sum = {};
    sum.num_last = UINT64_MAX;
    ASSERT_EQ(sync->network_atom_count[0], 0u);
    EXPECT_TRUE(feed(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY, &sum, sizeof(sum)));  // unasked
    EXPECT_EQ(sync->network_atom_count[0], 0u);
    sync->link_addr = c_stranger;  // an exchange with another peer
    sync->chain = chain;
    sync->chain_state[0] = 1;
    EXPECT_TRUE(feed(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY, &sum, sizeof(sum)));
    EXPECT_EQ(sync->network_atom_count[0], 0u);
    sync->link_addr = c_peer;  // with this channel's peer
    sum.num_last = 40;
    EXPECT_TRUE(feed(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY, &sum, sizeof(sum)));
    EXPECT_EQ(sync->network_atom_count[0], 40u);
    sync->link_addr = 0;
    sync->chain = nullptr;
    sync->chain_state[0] = 0;
}

TEST_F(ChainCh, AcknowledgingTheLastAtomEndsAtOnce)
{
    grow(40);
    EXPECT_TRUE(request(nullptr, 0));
    EXPECT_TRUE(ack(40));  // while atoms are still queued
    drain();
    std::vector<sent_pkt> s = taken();
    size_t synced = 0;
    for (const sent_pkt &p : s)
        synced += p.type == ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN;
    EXPECT_EQ(synced, 1u);
    EXPECT_FALSE(zyr_chain_ch_busy(&ch));
    EXPECT_LE(chain_nums(s).size(), 17u);
}

TEST_F(ChainCh, SixteenLateAcknowledgementsAreAcceptedTheSeventeenthIsNot)
{
    grow(3);
    EXPECT_TRUE(request(nullptr, 0));
    EXPECT_TRUE(ack(3));
    drain();
    taken();
    for (int i = 0; i < 16; i++)
        EXPECT_TRUE(ack(1));
    EXPECT_TRUE(taken().empty());
    EXPECT_TRUE(ack(1));
    std::vector<sent_pkt> s = taken();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].type, ZYR_CHAIN_CH_PKT_TYPE_ERROR);
    EXPECT_EQ(std::string((const char *)s[0].payload.data(), s[0].payload.size()),
              std::string("INCORRECT_SYNC_SEQUENCE", 24));
}

TEST_F(ChainCh, AtomsFromMembersAreAddedAndAcknowledged)
{
    std::vector<uint8_t> b = make_block(nullptr, "first");
    // Its number 1 in the header.
    auto feed_atom = [&](uint64_t a_from) {
        stream.node.uint64 = a_from;
        std::vector<uint8_t> buf(sizeof(zyr_stream_ch_pkt_hdr_t) + 32 + b.size());
        auto *sp = (zyr_stream_ch_pkt_t *)buf.data();
        sp->hdr.type = ZYR_CHAIN_CH_PKT_TYPE_CHAIN;
        sp->hdr.data_size = (uint32_t)(32 + b.size());
        zyr_chain_ch_pkt_hdr_t h = {2, 0, 1, (uint32_t)b.size(), c_net, 1, 0};
        memcpy(sp->data, &h, 32);
        memcpy(sp->data + 32, b.data(), b.size());
        return zyr_chain_ch_packet_in(&ch, sp);
    };
    EXPECT_FALSE(feed_atom(c_stranger));  // not a member: ignored, no error sent
    drain();
    EXPECT_TRUE(taken().empty());
    EXPECT_EQ(chain->cb.callback_count_atom(chain), 0u);
    EXPECT_TRUE(feed_atom(c_peer));
    ASSERT_TRUE(eventually([&] { return count_sent(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_ACK) == 1; }));
    EXPECT_EQ(chain->cb.callback_count_atom(chain), 1u);
    std::vector<sent_pkt> s = taken();
    zyr_chain_ch_ack_t a;
    ASSERT_EQ(s[0].payload.size(), sizeof(a));
    memcpy(&a, s[0].payload.data(), sizeof(a));
    EXPECT_EQ(zyr_test::value_of(a.num), 1u);
    EXPECT_EQ(s[0].addr, c_peer);
    // An atom already present passes and is still acknowledged; a rejected one is not.
    zyr_hash_fast_t l_first;
    zyr_hash_fast(b.data(), b.size(), &l_first);
    std::vector<uint8_t> l_genesis = b;
    b = make_block(&l_first, "second");
    EXPECT_TRUE(feed_atom(c_peer));
    EXPECT_TRUE(feed_atom(c_peer));
    ASSERT_TRUE(eventually([&] { return count_sent(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_ACK) == 2; }));
    EXPECT_EQ(chain->cb.callback_count_atom(chain), 2u);
    b = l_genesis;  // a second genesis is refused
    EXPECT_TRUE(feed_atom(c_peer));
    drain();
    EXPECT_EQ(count_sent(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_ACK), 2u);
}

// a_count blocks, each linked to the one before.
std::vector<std::vector<uint8_t>> linked_blocks(int a_count, const std::string &a_label)
{
    std::vector<std::vector<uint8_t>> l_blocks;
    zyr_hash_fast_t h;
    for (int i = 0; i < a_count; i++) {
        l_blocks.push_back(make_block(i ? &h : nullptr, a_label + std::to_string(i)));
        zyr_hash_fast(l_blocks.back().data(), l_blocks.back().size(), &h);
    }
    return l_blocks;
}

// A node this one asked for atoms, though no member, is taken for that one exchange: the atoms
// its summary announced and no more, nothing once it said the exchange ended; atoms without a
// summary do not renew the standing. Asked again, it has one exchange more.
TEST_F(ChainCh, AnAskedNonMemberIsTakenForOneExchange)
{
    const std::vector<std::vector<uint8_t>> l_blocks = linked_blocks(7, "asked ");
    stream.node.uint64 = c_stranger;
    auto atom = [&](size_t i) { return feed(ZYR_CHAIN_CH_PKT_TYPE_CHAIN, l_blocks[i].data(), l_blocks[i].size()); };
    auto summary = [&](uint64_t a_cur, uint64_t a_last) {
        zyr_chain_ch_summary_t sum = {};
        sum.num_cur = a_cur;
        sum.num_last = a_last;
        return feed(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY, &sum, sizeof(sum));
    };
    auto count = [&] {
        drain();
        return chain->cb.callback_count_atom(chain);
    };
    EXPECT_FALSE(atom(0));  // never asked
    zyr_chain_ch_note_request(c_stranger, c_net);
    EXPECT_TRUE(atom(0));   // within the time-out of the request, without a summary
    EXPECT_EQ(count(), 1u);
    // Its summary announces atoms 2 and 3: those two, then nothing however it goes on.
    EXPECT_TRUE(summary(2, 3));
    EXPECT_TRUE(summary(2, 1000));  // a second summary of the exchange changes nothing
    EXPECT_TRUE(atom(1));
    EXPECT_EQ(count(), 2u);  // one at a time: the intake may run them on two threads
    EXPECT_TRUE(atom(2));
    EXPECT_EQ(count(), 3u);
    EXPECT_FALSE(atom(3));
    EXPECT_FALSE(atom(3));
    EXPECT_EQ(count(), 3u);
    // Asked again: a new exchange, ended by its SYNCED_CHAIN (or CHAIN_MISS, or ERROR).
    for (uint8_t l_end : {ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN, ZYR_CHAIN_CH_PKT_TYPE_CHAIN_MISS,
                          ZYR_CHAIN_CH_PKT_TYPE_ERROR}) {
        SCOPED_TRACE((int)l_end);
        zyr_chain_ch_note_request(c_stranger, c_net);
        EXPECT_TRUE(summary(4, 100));
        const uint64_t l_before = count();
        EXPECT_TRUE(atom((size_t)l_before));
        EXPECT_EQ(count(), l_before + 1);
        if (l_end == ZYR_CHAIN_CH_PKT_TYPE_CHAIN_MISS) {
            zyr_chain_ch_miss_info_t m = {};
            feed(l_end, &m, sizeof(m));
        } else if (l_end == ZYR_CHAIN_CH_PKT_TYPE_ERROR) {
            feed(l_end, "SYNCHRONIZATION_TIMEOUT", 24);
        } else {
            feed(l_end, nullptr, 0);
        }
        EXPECT_FALSE(atom((size_t)l_before + 1));
        EXPECT_EQ(count(), l_before + 1);
    }
    taken();
}

// The asked peer's standing lasts the time-out from the request; without a summary an atom does
// not renew it, with one each announced atom does.
TEST_F(ChainCh, AnAskedPeersStandingLastsTheTimeOutUnlessAnnouncedAtomsRenewIt)
{
    zyr_test::stepped_clock l_clock;
    const std::vector<std::vector<uint8_t>> l_blocks = linked_blocks(4, "standing ");
    stream.node.uint64 = c_stranger;
    auto atom = [&](size_t i) {  // taken and added, one at a time
        const bool l_taken = feed(ZYR_CHAIN_CH_PKT_TYPE_CHAIN, l_blocks[i].data(), l_blocks[i].size());
        drain();
        return l_taken;
    };
    // The fixture's time-out is 30 s. Without a summary: an atom 20 s after the request is
    // taken, one 30.001 s after it is not (the first renewed nothing).
    zyr_chain_ch_note_request(c_stranger, c_net);
    l_clock.step_ms(20000);
    EXPECT_TRUE(atom(0));
    l_clock.step_ms(10000);
    EXPECT_TRUE(atom(1)) << "at the time-out itself the standing holds";
    l_clock.step_ms(1);
    EXPECT_FALSE(atom(2));
    EXPECT_EQ(chain->cb.callback_count_atom(chain), 2u);
    // With a summary: each announced atom renews it for another time-out.
    zyr_chain_ch_note_request(c_stranger, c_net);
    zyr_chain_ch_summary_t sum = {};
    sum.num_cur = 3;
    sum.num_last = 4;
    EXPECT_TRUE(feed(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY, &sum, sizeof(sum)));
    l_clock.step_ms(20000);
    EXPECT_TRUE(atom(2));
    l_clock.step_ms(20000);  // 40 s after the request, 20 s after the last atom
    EXPECT_TRUE(atom(3));
    EXPECT_EQ(chain->cb.callback_count_atom(chain), 4u);
    taken();
}

TEST_F(ChainCh, ErrorWithoutItsZeroIsNotActedOn)
{
    grow(40);
    EXPECT_TRUE(request(nullptr, 0));
    const char text[] = "SYNCHRONIZATION_TIMEOUT";
    EXPECT_FALSE(feed(ZYR_CHAIN_CH_PKT_TYPE_ERROR, text, sizeof(text) - 1));
    EXPECT_TRUE(zyr_chain_ch_busy(&ch));
    EXPECT_TRUE(feed(ZYR_CHAIN_CH_PKT_TYPE_ERROR, text, sizeof(text)));
    EXPECT_FALSE(zyr_chain_ch_busy(&ch));
}

TEST_F(ChainCh, AStalledExchangeTimesOut)
{
    zyr_test::stepped_clock l_clock;
    grow(40);
    zyr_chain_ch_set_limits(1, 16, 10);
    EXPECT_TRUE(request(nullptr, 0));
    drain();
    taken();
    zyr_chain_ch_timer_tick(&ch);  // not yet
    EXPECT_TRUE(zyr_chain_ch_busy(&ch));
    l_clock.step_ms(2000);  // past the time-out of 1 s, in whole seconds
    zyr_chain_ch_timer_tick(&ch);
    EXPECT_FALSE(zyr_chain_ch_busy(&ch));
    std::vector<sent_pkt> s = taken();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].type, ZYR_CHAIN_CH_PKT_TYPE_ERROR);
    EXPECT_STREQ((const char *)s[0].payload.data(), "SYNCHRONIZATION_TIMEOUT");
}

TEST_F(ChainCh, BadPacketsAreRefused)
{
    grow(2);
    zyr_chain_ch_sync_request_t r = {};
    // Version 3, and a version 2 header whose size disagrees: dropped without an answer.
    EXPECT_FALSE(feed(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ, &r, sizeof(r), 3));
    EXPECT_FALSE(feed(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ, &r, sizeof(r), 2, 1, 12));
    EXPECT_TRUE(taken().empty());
    // A version 1 CHAIN with data_size 0 passes the size check.
    std::vector<uint8_t> b = make_block(nullptr, "v1");
    stream.node.uint64 = c_stranger;
    EXPECT_FALSE(feed(ZYR_CHAIN_CH_PKT_TYPE_CHAIN, b.data(), b.size(), 1));  // refused only as a non-member
    EXPECT_TRUE(taken().empty());
    stream.node.uint64 = c_peer;
    // Wrong payload sizes of the version 2 types and an unknown type: an error and idle.
    struct row {
        uint8_t type;
        size_t size;
        const char *error;
    } rows[] = {{ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ, 39, "INVALID_PACKET_SIZE"},
                {ZYR_CHAIN_CH_PKT_TYPE_CHAIN_ACK, 9, "INVALID_PACKET_SIZE"},
                {ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY, 143, "INVALID_PACKET_SIZE"},
                {ZYR_CHAIN_CH_PKT_TYPE_CHAIN_MISS, 0, "INVALID_PACKET_SIZE"},
                {ZYR_CHAIN_CH_PKT_TYPE_CHAIN, 0, "INVALID_PACKET_SIZE"},
                {0x77, 0, "UNKNOWN_CHAIN_PACKET_TYPE"}};
    std::vector<uint8_t> junk(200, 1);
    for (const row &w : rows) {
        SCOPED_TRACE((int)w.type);
        EXPECT_FALSE(feed(w.type, junk.data(), w.size));
        std::vector<sent_pkt> s = taken();
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].type, ZYR_CHAIN_CH_PKT_TYPE_ERROR);
        EXPECT_STREQ((const char *)s[0].payload.data(), w.error);
    }
    // A request for a chain this node does not have, and one while the network is offline.
    EXPECT_TRUE(feed(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ, &r, sizeof(r), 2, 9));
    EXPECT_STREQ((const char *)taken().at(0).payload.data(), "CHAIN_NOT_FOUND");
    zyr_link_manager_set_net_condition(c_net, false);
    EXPECT_TRUE(request(nullptr, 0));
    EXPECT_STREQ((const char *)taken().at(0).payload.data(), "NET_IS_OFFLINE");
    // SYNCED_CHAIN and CHAIN_SUMMARY for a chain this node does not have are ignored.
    zyr_chain_ch_summary_t sum = {};
    EXPECT_TRUE(feed(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY, &sum, sizeof(sum), 2, 9));
    EXPECT_TRUE(feed(ZYR_CHAIN_CH_PKT_TYPE_SYNCED_CHAIN, nullptr, 0, 2, 9));
    EXPECT_TRUE(taken().empty());
}

// The network goes (its chain deleted) while an exchange's sending step and release still wait
// on a processing thread, its channel already gone: the chain's delete waits for the release,
// which deletes the iterator the chain made, instead of freeing the chain under both.
TEST_F(ChainCh, AChainDeleteWaitsForTheReleaseOfAnExchange)
{
    grow(40);
    held_threads l_held;
    EXPECT_TRUE(request(nullptr, 0));  // the sending step is queued
    zyr_chain_ch_channel_delete(&ch);  // and the release behind it
    EXPECT_TRUE(net_delete_waits_for(l_held)) << "the chain was freed under its exchange's sending step and release";
}

// The network's hook a CHAIN_SUMMARY goes to, stopped until the test lets it go; it reads
// the chain it was given once it goes on, as the network's own hook reads it.
struct stopped_raise {
    static inline std::atomic<int> calls{0};
    static inline std::atomic<bool> go{false};
    static inline std::atomic<bool> name_read{false};
    static bool raise(zyr_chain_t *a_chain, uint64_t, uint64_t)
    {
        calls++;
        (void)zyr_test::wait_until([] { return go.load(); }, std::chrono::seconds(10), std::chrono::milliseconds(1));
        name_read = a_chain->name && strcmp(a_chain->name, "main") == 0;
        return false;
    }
};

// A CHAIN_SUMMARY handled while its chain is deleted: the handler holds the chain while the
// network's hook has it, so the delete waits for the hook and ends after, instead of freeing
// the chain under it. A summary that comes once the delete has begun is one for a chain this
// node does not have.
TEST_F(ChainCh, AChainDeleteWaitsForASummaryHandledMeanwhile)
{
    const zyr_chain_net_hooks_t *l_net_hooks = zyr_chain_net_hooks_get();
    static zyr_chain_net_hooks_t s_hooks;
    s_hooks = *l_net_hooks;
    s_hooks.atom_count_raise = stopped_raise::raise;
    stopped_raise::calls = 0;
    stopped_raise::go = false;
    stopped_raise::name_read = false;
    zyr_chain_net_hooks_set(&s_hooks);
    zyr_chain_ch_summary_t sum = {};
    sum.num_last = 40;
    std::atomic<bool> fed{false};
    std::thread handler([&] { fed = feed(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY, &sum, sizeof(sum)); });
    EXPECT_TRUE(eventually([] { return stopped_raise::calls.load() == 1; }));
    std::atomic<bool> deleted{false};
    std::thread deleter([&] {
        zyr_chain_net_delete(net);
        deleted = true;
    });
    // The chain's delete has begun (it unregisters the chain first) ...
    EXPECT_TRUE(eventually([] { return zyr_chain_find_by_id(c_net, 1) == nullptr; }));
    // ... and does not end while the hook has the chain.
    EXPECT_FALSE(zyr_test::wait_until([&] { return deleted.load(); }, std::chrono::milliseconds(200),
                                      std::chrono::milliseconds(2)))
        << "the chain was freed under the summary's hook";
    EXPECT_TRUE(feed(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY, &sum, sizeof(sum)));
    EXPECT_EQ(stopped_raise::calls.load(), 1);
    stopped_raise::go = true;
    handler.join();
    EXPECT_TRUE(eventually([&] { return deleted.load(); }));
    deleter.join();
    net = nullptr;
    chain = nullptr;
    zyr_chain_net_hooks_set(l_net_hooks);
    EXPECT_TRUE(fed);
    EXPECT_TRUE(stopped_raise::name_read);
    EXPECT_TRUE(taken().empty());
}

// A chain deleted during a running exchange: no atom goes out from then on, though the peer
// acknowledges, and the channel's next tick ends the exchange (the peer told the chain is not
// found), which lets the delete go on.
TEST_F(ChainCh, AChainBeingDeletedEndsItsExchangeAtTheNextTick)
{
    grow(40);
    EXPECT_TRUE(request(nullptr, 0));
    ASSERT_TRUE(eventually([&] { return count_sent(ZYR_CHAIN_CH_PKT_TYPE_CHAIN) == 17; }));
    drain();
    taken();
    std::atomic<bool> deleted{false};
    std::thread deleter([&] {
        zyr_chain_net_delete(net);
        deleted = true;
    });
    EXPECT_TRUE(eventually([&] { return zyr_chain_deleting(chain); }));  // held by the exchange
    EXPECT_TRUE(ack(17));
    drain();
    EXPECT_TRUE(chain_nums(taken()).empty());
    EXPECT_FALSE(deleted);
    EXPECT_TRUE(zyr_chain_ch_busy(&ch));
    zyr_chain_ch_timer_tick(&ch);
    EXPECT_FALSE(zyr_chain_ch_busy(&ch));
    deleter.join();
    EXPECT_TRUE(deleted);
    net = nullptr;
    chain = nullptr;
    std::vector<sent_pkt> s = taken();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].type, ZYR_CHAIN_CH_PKT_TYPE_ERROR);
    EXPECT_STREQ((const char *)s[0].payload.data(), "CHAIN_NOT_FOUND");
}

// The release of an exchange cannot be queued (the channel goes away meanwhile): the channel
// lets the exchange go in place. With no sending step left it is freed at once; with one still
// queued, only once that step has run (never under it). Either way the chain's delete ends
// promptly instead of waiting out its bound for a hold no one would let go.
struct release_case : named_row {
    bool step_queued;
};

class ChainChRelease : public ChainCh, public ::testing::WithParamInterface<release_case> {};

TEST_P(ChainChRelease, AReleaseThatCannotBeQueuedStillLetsTheChainGo)
{
    grow(40);
    std::optional<held_threads> l_held;
    if (GetParam().step_queued)
        l_held.emplace();
    EXPECT_TRUE(request(nullptr, 0));
    if (!l_held) {
        ASSERT_TRUE(eventually([&] { return count_sent(ZYR_CHAIN_CH_PKT_TYPE_CHAIN) == 17; }));
        drain();  // the step waits for an acknowledgement: none queued
    }
    {
        refused_posts l_refused;
        zyr_chain_ch_channel_delete(&ch);
    }
    zyr_chain_ch_channel_new(&ch);
    start_net_delete();
    if (l_held) {
        EXPECT_FALSE(zyr_test::wait_until([&] { return net_deleted.load(); }, std::chrono::milliseconds(200),
                                          std::chrono::milliseconds(2)))
            << "the chain was freed under the exchange's queued sending step";
        l_held->release();
    }
    EXPECT_TRUE(net_delete_ends_within(c_prompt_ms)) << "the chain's delete waited for a hold never let go";
}

INSTANTIATE_TEST_SUITE_P(ChainCh, ChainChRelease,
                         ::testing::Values(release_case{{"NoStepLeft"}, false}, release_case{{"AStepStillQueued"}, true}),
                         row_name());

TEST_F(ChainCh, ASecondRequestDuringAnExchangeIsRefused)
{
    grow(40);
    EXPECT_TRUE(request(nullptr, 0));
    EXPECT_TRUE(request(nullptr, 0));
    drain();
    size_t errors = 0;
    for (const sent_pkt &p : taken())
        if (p.type == ZYR_CHAIN_CH_PKT_TYPE_ERROR) {
            errors++;
            EXPECT_STREQ((const char *)p.payload.data(), "SYNC_REQUEST_ALREADY_IN_PROCESS");
        }
    EXPECT_EQ(errors, 1u);
    EXPECT_FALSE(zyr_chain_ch_busy(&ch));
}

}  // namespace
