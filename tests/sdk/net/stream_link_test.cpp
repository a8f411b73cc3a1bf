// Streams over inherited descriptors: two ends of a socket pair in one process, each the stream
// to the other end's node address, carry channel packets both ways; closing one end removes
// both streams from the table of authorized streams.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "sdk/io/reactor_test.h"
#include "sdk/net/net_test_support.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"
#include "sdk/net/zyr_stream_link.h"

namespace {

using zyr_test::reactor_scope;
using zyr_test::wait_for;

struct link_packet {
    uint64_t from;  // the node address of the stream it came in on
    uint8_t type;
    std::string data;
};
std::mutex g_mtx;
std::vector<link_packet> g_packets;

bool s_link_packet_in(zyr_stream_ch_t *a_ch, void *a_arg) {
    auto *l_pkt = (zyr_stream_ch_pkt_t *)a_arg;
    std::lock_guard<std::mutex> l(g_mtx);
    g_packets.push_back({a_ch->stream->node.uint64, l_pkt->hdr.type,
                         std::string((const char *)l_pkt->data, l_pkt->hdr.data_size)});
    return false;
}

std::vector<link_packet> packets() {
    std::lock_guard<std::mutex> l(g_mtx);
    return g_packets;
}

zyr_stream_node_addr_t addr(uint64_t a_v) {
    zyr_stream_node_addr_t l_a;
    l_a.uint64 = a_v;
    return l_a;
}

class StreamLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(reactor.ok);
        std::lock_guard<std::mutex> l(g_mtx);
        g_packets.clear();
        zyr_stream_ch_proc_add('L', nullptr, nullptr, s_link_packet_in, nullptr);
    }
    reactor_scope reactor;
};

TEST_F(StreamLinkTest, BothEndsReachTheOtherByAddressAndCloseTogether) {
    int l_fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, l_fds), 0);
    zyr_worker_t *l_worker = zyr_events_worker_get(0);
    // End 0 is this process's stream to node 0xB, end 1 its stream to node 0xA.
    uint64_t l_uuid_b = 0, l_uuid_a = 0;
    ASSERT_EQ(zyr_stream_link_fd(l_worker, l_fds[0], addr(0xB), net_test::test_key(), "L", &l_uuid_b), 0);
    ASSERT_EQ(zyr_stream_link_fd(l_worker, l_fds[1], addr(0xA), net_test::test_key(), "L", &l_uuid_a), 0);
    EXPECT_NE(l_uuid_b, 0u);
    ASSERT_TRUE(wait_for([&] { return zyr_stream_find_by_addr(addr(0xA), nullptr) && zyr_stream_find_by_addr(addr(0xB), nullptr); }));
    EXPECT_EQ(zyr_stream_find_by_addr(addr(0xB), nullptr), l_uuid_b);

    // A packet for 0xB leaves on end 0 and arrives on end 1, the stream whose peer is 0xA.
    ASSERT_EQ(zyr_stream_ch_pkt_send_by_addr(addr(0xB), 'L', 7, "ping", 4), 0);
    ASSERT_TRUE(wait_for([&] { return packets().size() == 1; }, 3000));
    EXPECT_EQ(packets()[0].from, 0xAu);
    EXPECT_EQ(packets()[0].type, 7);
    EXPECT_EQ(packets()[0].data, "ping");
    ASSERT_EQ(zyr_stream_ch_pkt_send_by_addr(addr(0xA), 'L', 8, "pong", 4), 0);
    ASSERT_TRUE(wait_for([&] { return packets().size() == 2; }, 3000));
    EXPECT_EQ(packets()[1].from, 0xBu);
    EXPECT_EQ(packets()[1].data, "pong");
    // Larger than one packet: it goes in fragments and arrives whole.
    std::string l_big(40000, 'q');
    ASSERT_EQ(zyr_stream_ch_pkt_send_by_addr(addr(0xB), 'L', 9, l_big.data(), l_big.size()), 0);
    ASSERT_TRUE(wait_for([&] { return packets().size() == 3; }, 3000));
    EXPECT_EQ(packets()[2].data, l_big);

    // Closing end 0 (as when the other process ends): both streams leave the table.
    zyr_events_socket_remove_and_delete_mt(l_worker, l_uuid_b);
    EXPECT_TRUE(wait_for([&] { return !zyr_stream_find_by_addr(addr(0xA), nullptr) && !zyr_stream_find_by_addr(addr(0xB), nullptr); }, 3000));
    EXPECT_EQ(zyr_stream_ch_pkt_send_by_addr(addr(0xB), 'L', 7, "late", 4), -1);
}

// A peer that reads nothing: the descriptor (handed over blocking) does not hold the worker in
// send(); another link on the same worker keeps carrying packets, and the stalled link is
// closed once its unsent output passes the bound.
TEST_F(StreamLinkTest, APeerThatReadsNothingLosesItsLinkWithoutStoppingTheWorker) {
    net_test::LogCapture l_log;
    int l_stalled[2], l_live[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, l_stalled), 0);
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, l_live), 0);
    zyr_worker_t *l_worker = zyr_events_worker_get(0);
    ASSERT_EQ(zyr_stream_link_fd(l_worker, l_stalled[0], addr(0x5), net_test::test_key(), "L", nullptr), 0);
    ASSERT_EQ(zyr_stream_link_fd(l_worker, l_live[0], addr(0xB), net_test::test_key(), "L", nullptr), 0);
    ASSERT_EQ(zyr_stream_link_fd(l_worker, l_live[1], addr(0xA), net_test::test_key(), "L", nullptr), 0);
    ASSERT_TRUE(wait_for([&] { return zyr_stream_find_by_addr(addr(0x5), nullptr) && zyr_stream_find_by_addr(addr(0xA), nullptr); }));
    // Far more than a socket buffer toward the stalled peer (l_stalled[1] is never read).
    std::string l_chunk(16000, 's');
    for (int i = 0; i < 2500; i++)
        zyr_stream_ch_pkt_send_by_addr(addr(0x5), 'L', 1, l_chunk.data(), l_chunk.size());
    ASSERT_EQ(zyr_stream_ch_pkt_send_by_addr(addr(0xB), 'L', 7, "alive", 5), 0);
    EXPECT_TRUE(wait_for([&] { return packets().size() == 1; }, 10000)) << "the worker is held by the stalled link";
    EXPECT_TRUE(wait_for([&] { return !zyr_stream_find_by_addr(addr(0x5), nullptr); }, 10000));
    EXPECT_EQ(l_log.count("does not take what is sent to it"), 1u);
    ASSERT_EQ(zyr_stream_ch_pkt_send_by_addr(addr(0xA), 'L', 8, "still", 5), 0);
    EXPECT_TRUE(wait_for([&] { return packets().size() == 2; }, 5000));
    close(l_stalled[1]);
}

TEST_F(StreamLinkTest, BadArgumentsCloseTheDescriptorAndFreeTheKey) {
    zyr_worker_t *l_worker = zyr_events_worker_get(0);
    int l_fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, l_fds), 0);
    int l_before = zyr_test::fd_count();
    EXPECT_EQ(zyr_stream_link_fd(l_worker, l_fds[0], addr(0), net_test::test_key(), "L", nullptr), -1);
    EXPECT_EQ(zyr_stream_link_fd(nullptr, l_fds[1], addr(5), net_test::test_key(), "L", nullptr), -1);
    EXPECT_EQ(zyr_test::fd_count(), l_before - 2);
    EXPECT_EQ(zyr_stream_link_fd(l_worker, -1, addr(5), net_test::test_key(), nullptr, nullptr), -1);
    EXPECT_EQ(zyr_stream_link_fd(l_worker, -1, addr(5), nullptr, nullptr, nullptr), -1);
}

}  // namespace
