// Stream packets and channel packets: the header bytes, fragmentation at the packet limits,
// the reader's scan over garbage, partial and oversized packets, sequence checks, keepalives,
// channel dispatch, a stream's session and the table of authorized streams. The reassembly's
// own rules are in stream_reassembly_test.cpp, the session table's in stream_session_test.cpp.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "sdk/net/net_test_support.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/crypto/zyr_cert.h"
#include "sdk/io/reactor_test.h"
#include "sdk/net/zyr_stream_ch.h"
#include "tests/support/zyr_test_clock.h"

namespace {

using net_test::LogCapture;
using net_test::test_stream;

struct received {
    uint8_t id, type;
    uint64_t seq;
    std::string data;
};
std::vector<received> g_received;

bool s_packet_in(zyr_stream_ch_t *, void *a_arg) {
    zyr_stream_ch_pkt_t *l_pkt = (zyr_stream_ch_pkt_t *)a_arg;
    g_received.push_back({l_pkt->hdr.id, l_pkt->hdr.type, l_pkt->hdr.seq_id,
                          std::string((const char *)l_pkt->data, l_pkt->hdr.data_size)});
    return true;
}

using net_test::le;
using net_test::le32;
using net_test::le64;

using net_test::packet;
using net_test::split;

// The stream rules' times (reassembly ages and rates, the logging of malformed input, the age of
// what links hold) are the test's own: its clock stands still until a test steps it.
class StreamTest : public ::testing::Test {
protected:
    zyr_test::stepped_clock clock;
    void SetUp() override {
        g_received.clear();
        zyr_stream_ch_proc_add('A', nullptr, nullptr, s_packet_in, nullptr);
        zyr_stream_ch_proc_add('B', nullptr, nullptr, s_packet_in, nullptr);
        ch_a = zyr_stream_ch_new(writer.stream, 'A');
        ch_b = zyr_stream_ch_new(writer.stream, 'B');
        zyr_stream_ch_new(reader.stream, 'A');
        zyr_stream_ch_new(reader.stream, 'B');
    }
    test_stream writer{0x1122334455667788ull}, reader;
    zyr_stream_ch_t *ch_a = nullptr, *ch_b = nullptr;
};

TEST_F(StreamTest, DataPacketHeaderAndChannelHeaderBytes) {
    g_node_addr.uint64 = 0x0102030405060708ull;
    // The stamp is the one clock's wall second, here the stepped clock's (which stands still).
    zyr_clock_set_wall_ns(1700000000ull * 1000000000ull + 999000000ull);
    ASSERT_GT(zyr_stream_ch_pkt_write_unsafe(ch_a, 0x05, "hello", 5), 0u);
    g_node_addr.uint64 = 0;
    std::string l_out = writer.take_out();
    // 16-byte channel header + 5 data bytes, behind the cipher's 8-byte nonce.
    ASSERT_EQ(l_out.size(), 37u + 8 + 16 + 5);
    std::string l_expect_sig("\xA0\x95\x96\xA9\x9E\x5C\xFB\xFA", 8);
    EXPECT_EQ(l_out.substr(0, 8), l_expect_sig);
    EXPECT_EQ(l_out.substr(8, 4), le(8 + 16 + 5, 4));
    EXPECT_EQ(le64(l_out, 12), 1700000000u);
    EXPECT_EQ((uint8_t)l_out[20], 0x00);  // DATA
    EXPECT_EQ(l_out.substr(21, 8), le(0x0102030405060708ull, 8));
    EXPECT_EQ(l_out.substr(29, 8), le(0x1122334455667788ull, 8));

    auto l_pkts = split(l_out);
    ASSERT_EQ(l_pkts.size(), 1u);
    std::string l_ch_expect = std::string("A\x00\x05\x00", 4) + le(0, 8) + le(5, 4) + "hello";
    EXPECT_EQ(l_pkts[0].plain, l_ch_expect);

    // The second packet, on another channel, carries the next sequence number and the clock's
    // second as it is then.
    clock.step_ms(1);
    zyr_stream_ch_pkt_write_unsafe(ch_b, 0x06, "x", 1);
    l_out = writer.take_out();
    ASSERT_GE(l_out.size(), 20u);
    EXPECT_EQ(le64(l_out, 12), 1700000001u);
    l_pkts = split(l_out);
    ASSERT_EQ(l_pkts.size(), 1u);
    EXPECT_EQ(l_pkts[0].plain.substr(0, 16), std::string("B\x00\x06\x00", 4) + le(1, 8) + le(1, 4));
}

TEST_F(StreamTest, FragmentationAtThePacketLimits) {
    struct frag {
        uint32_t size, pos;
    };
    const struct {
        size_t data;
        std::vector<frag> frags;  // empty: one DATA packet
    } l_cases[] = {
        {16156, {}},
        {16157, {{16, 0}, {16157, 16}}},
        {40000, {{16, 0}, {16172, 16}, {16172, 16188}, {7656, 32360}}},
    };
    for (const auto &c : l_cases) {
        SCOPED_TRACE(c.data);
        g_received.clear();
        std::string l_data(c.data, '\0');
        for (size_t i = 0; i < c.data; i++) l_data[i] = (char)(i * 7 + 3);
        ASSERT_GT(zyr_stream_ch_pkt_write_unsafe(ch_a, 0x09, l_data.data(), l_data.size()), 0u);
        std::string l_out = writer.take_out();
        auto l_pkts = split(l_out);
        if (c.frags.empty()) {
            ASSERT_EQ(l_pkts.size(), 1u);
            EXPECT_EQ(l_pkts[0].type, 0x00);
            EXPECT_EQ(l_pkts[0].plain.size(), 16 + c.data);
        } else {
            ASSERT_EQ(l_pkts.size(), c.frags.size());
            std::string l_whole;
            for (size_t i = 0; i < c.frags.size(); i++) {
                EXPECT_EQ(l_pkts[i].type, 0x01);
                const std::string &p = l_pkts[i].plain;
                EXPECT_EQ(le32(p, 0), c.frags[i].size);
                EXPECT_EQ(le32(p, 4), c.frags[i].pos);
                EXPECT_EQ(le32(p, 8), 16 + c.data);
                EXPECT_EQ(p.size(), 12 + c.frags[i].size);
                l_whole += p.substr(12);
            }
            EXPECT_EQ(l_whole.substr(16), l_data);
        }
        // The reader puts it back together and delivers it once, whole.
        reader.put_in(l_out);
        EXPECT_EQ(reader.read(), l_out.size());
        ASSERT_EQ(g_received.size(), 1u);
        EXPECT_EQ(g_received[0].id, 'A');
        EXPECT_EQ(g_received[0].type, 0x09);
        EXPECT_EQ(g_received[0].data, l_data);
    }
    // A plaintext above the packet limit is refused by the packet writer.
    LogCapture l_log;
    std::string l_big(16385, 'z');
    EXPECT_EQ(zyr_stream_pkt_write_unsafe(writer.stream, ZYR_STREAM_PKT_DATA, l_big.data(), l_big.size()), 0u);
    EXPECT_TRUE(l_log.has("Too big fragment size 16385"));
}

TEST_F(StreamTest, ReaderScanKeepsPartialPacketsAndSkipsGarbage) {
    zyr_stream_ch_pkt_write_unsafe(ch_a, 1, "one", 3);
    std::string p1 = writer.take_out();
    zyr_stream_ch_pkt_write_unsafe(ch_a, 1, "two", 3);
    std::string p2 = writer.take_out();
    zyr_stream_ch_pkt_write_unsafe(ch_a, 1, "three", 5);
    std::string p3 = writer.take_out();

    // Two whole packets and half a third: the count covers exactly the two.
    reader.put_in(p1 + p2 + p3.substr(0, p3.size() / 2));
    EXPECT_EQ(zyr_stream_data_proc_read(reader.stream), p1.size() + p2.size());
    zyr_events_socket_shrink_buf_in(reader.stream->esocket, p1.size() + p2.size());
    ASSERT_EQ(g_received.size(), 2u);
    reader.put_in(p3.substr(p3.size() / 2));
    EXPECT_EQ(reader.read(), p3.size());
    ASSERT_EQ(g_received.size(), 3u);
    EXPECT_EQ(g_received[2].data, "three");

    // Garbage in front (one byte of it looks like the signature's start).
    zyr_stream_ch_pkt_write_unsafe(ch_a, 1, "four", 4);
    std::string p4 = writer.take_out();
    reader.put_in(std::string("\x01\xA0\x02", 3) + p4);
    EXPECT_EQ(reader.read(), 3 + p4.size());
    EXPECT_EQ(g_received.back().data, "four");

    // An announced size above the limit: only the header goes.
    LogCapture l_log;
    std::string l_bad = p4.substr(0, 37);
    l_bad.replace(8, 4, le(5000000, 4));
    reader.put_in(l_bad + std::string(10, 'x'));
    EXPECT_EQ(zyr_stream_data_proc_read(reader.stream), 37u);
    EXPECT_TRUE(l_log.has("Invalid packet size 5000000, dump it"));
}

TEST_F(StreamTest, SequenceNumbersReplayAndLoss) {
    const struct {
        std::vector<uint64_t> seqs;
        size_t delivered;
        const char *log;
    } l_cases[] = {
        {{0, 1, 2}, 3, nullptr},
        {{0, 1, 3}, 3, "Packet loss detected. Current seq_id: 3, last seq_id: 1"},
        {{0, 1, 2, 2}, 3, "Packet replay detected, seq_id: 2"},
        // After a replayed old number, the next old number is still a replay (both replays
        // fall in the second of the loss line, so only that line is written).
        {{0, 1, 5, 2, 3}, 3, "Packet loss detected. Current seq_id: 5, last seq_id: 1"},
    };
    for (const auto &c : l_cases) {
        test_stream l_reader;
        zyr_stream_ch_new(l_reader.stream, 'A');
        g_received.clear();
        LogCapture l_log;
        for (uint64_t s : c.seqs) {
            writer.stream->seq_id = s;
            zyr_stream_ch_pkt_write_unsafe(ch_a, 1, "s", 1);
            l_reader.put_in(writer.take_out());
            l_reader.read();
        }
        EXPECT_EQ(g_received.size(), c.delivered);
        if (c.log) EXPECT_TRUE(l_log.has(c.log)) << c.log;
        else
            EXPECT_FALSE(l_log.has("Packet"));
    }
}

TEST_F(StreamTest, ChannelDispatchAndKeepalive) {
    LogCapture l_log;
    zyr_stream_ch_pkt_write_unsafe(ch_b, 2, "to-b", 4);
    zyr_stream_ch_proc_add('C', nullptr, nullptr, s_packet_in, nullptr);
    zyr_stream_ch_t *l_c = zyr_stream_ch_new(writer.stream, 'C');
    zyr_stream_ch_pkt_write_unsafe(l_c, 3, "to-c", 4);  // the reader has no channel 'C'
    zyr_stream_ch_pkt_write_unsafe(ch_a, 1, "to-a", 4);
    reader.put_in(writer.take_out());
    reader.read();
    ASSERT_EQ(g_received.size(), 2u);
    EXPECT_EQ(g_received[0].id, 'B');
    EXPECT_EQ(g_received[0].data, "to-b");
    EXPECT_EQ(g_received[1].id, 'A');
    EXPECT_TRUE(l_log.has("Input: unprocessed channel packet id 'C'"));
    EXPECT_TRUE(reader.stream->unheard) << "its reassemblies stand before those of links whose packets are waited for";
    EXPECT_EQ(zyr_stream_ch_by_id_unsafe(reader.stream, 'B')->stat_recv, 4u);

    // A keepalive is answered with a bare ALIVE header.
    std::string l_keepalive = std::string("\xA0\x95\x96\xA9\x9E\x5C\xFB\xFA", 8) + std::string(12, '\0') + '\x11' +
                              std::string(16, '\0');
    reader.take_out();
    reader.put_in(l_keepalive);
    EXPECT_EQ(reader.read(), 37u);
    std::string l_alive = l_keepalive;
    l_alive[20] = '\x12';
    EXPECT_EQ(reader.take_out(), l_alive);

    // A channel id never registered gives no channel.
    EXPECT_EQ(zyr_stream_ch_new(writer.stream, 'q'), nullptr);
    EXPECT_TRUE(l_log.has("Unknown stream processor with id 'q' (113)"));
    EXPECT_EQ(zyr_stream_ch_new(writer.stream, 0x01), nullptr);
    EXPECT_TRUE(l_log.has("Unknown stream processor with id '?' (1)"));
}

TEST_F(StreamTest, CorruptedFragmentsAreDropped) {
    // A fragment whose position does not follow the bytes reassembled so far is dropped, and
    // the message it belonged to is not delivered.
    std::string l_data(20000, 'd');
    zyr_stream_ch_pkt_write_unsafe(ch_a, 1, l_data.data(), l_data.size());
    std::string l_out = writer.take_out();
    auto l_pkts = split(l_out);
    ASSERT_EQ(l_pkts.size(), 3u);
    size_t l_first = 37 + le32(l_out, 8);
    size_t l_second = 37 + le32(l_out, l_first + 8);
    LogCapture l_log;
    zyr_stream_set_debug(false, true);
    reader.put_in(l_out.substr(0, l_first) + l_out.substr(l_first + l_second));  // second missing
    reader.read();
    zyr_stream_set_debug(false, false);
    EXPECT_TRUE(g_received.empty());
    EXPECT_TRUE(l_log.has("wrong fragment position"));
}

// The 46-byte SERVICE packet: the session id in the first 4 of 9 payload bytes, not enciphered.
std::string service_packet(uint32_t a_id) {
    return std::string("\xA0\x95\x96\xA9\x9E\x5C\xFB\xFA", 8) + le(9, 4) + std::string(8, '\0') + '\xFF' +
           std::string(16, '\0') + le(a_id, 4) + std::string(5, '\0');
}

TEST(StreamSessionTest, AStreamKeepsItsOwnSessionAndClosingFreesOnlyIt) {
    LogCapture l_log;
    auto *a = new test_stream(0xA), *b = new test_stream(0xB);
    zyr_stream_session_t *l_a_session = a->stream->session, *l_b_session = b->stream->session;
    // A stream with a session refuses a SERVICE packet naming another stream's session.
    a->put_in(service_packet(l_b_session->id));
    EXPECT_EQ(a->read(), 46u);
    EXPECT_EQ(a->stream->session, l_a_session);
    EXPECT_EQ(l_b_session->opened, 0);
    EXPECT_TRUE(l_log.has("has a session already"));
    // Its closing leaves the other session in the table, whole.
    delete a;
    EXPECT_EQ(zyr_stream_session_id_mt(l_b_session->id), l_b_session);
    EXPECT_NE(l_b_session->key, nullptr);

    // A stream whose own session carries the id of a session of the table (a client's session
    // numbered by its server) frees its own, not the table's.
    test_stream c(0xC);
    zyr_stream_session_close_mt(c.stream->session->id);
    auto *l_alien = (zyr_stream_session_t *)calloc(1, sizeof(zyr_stream_session_t));
    pthread_mutex_init(&l_alien->mutex, nullptr);
    l_alien->id = l_b_session->id;
    l_alien->key = net_test::test_key();
    c.stream->session = l_alien;
    zyr_stream_delete_unsafe(c.stream);
    c.stream = nullptr;
    EXPECT_EQ(zyr_stream_session_id_mt(l_b_session->id), l_b_session);

    // A stream without a session opens a free session of the table (the server side), never one
    // that belongs to a stream.
    test_stream d(0xD);
    zyr_stream_session_close_mt(d.stream->session->id);
    d.stream->session = nullptr;
    zyr_stream_session_t *l_bound = zyr_stream_session_new_bound();
    d.put_in(service_packet(l_bound->id));
    d.read();
    EXPECT_EQ(d.stream->session, nullptr);
    EXPECT_TRUE(l_log.has("Can't open session id"));
    zyr_stream_session_t *l_free = zyr_stream_session_pure_new();
    l_free->key = net_test::test_key();
    d.put_in(service_packet(l_free->id));
    d.read();
    EXPECT_EQ(d.stream->session, l_free);
    EXPECT_EQ(zyr_stream_session_close_mt(l_bound->id), 0);
    delete b;
}

TEST_F(StreamTest, LastSequenceNumberClosesTheLinkWithOneWarning) {
    LogCapture l_log;
    for (int i = 0; i < 3; i++) {
        writer.stream->seq_id = UINT64_MAX;
        zyr_stream_ch_pkt_write_unsafe(ch_a, 1, "s", 1);
    }
    reader.put_in(writer.take_out());
    reader.read();
    EXPECT_TRUE(g_received.empty());
    EXPECT_TRUE(reader.stream->closing);
    EXPECT_TRUE(reader.stream->esocket->flags & ZYR_ES_FLAG_CLOSE);
    EXPECT_EQ(l_log.count("leaves no room for another packet"), 1u);
    // A closing stream sends nothing more.
    EXPECT_EQ(zyr_stream_ch_pkt_write_unsafe(zyr_stream_ch_by_id_unsafe(reader.stream, 'A'), 1, "x", 1), 0u);
}

TEST_F(StreamTest, MalformedInputIsLoggedAtMostOnceASecondPerStream) {
    LogCapture l_log;
    std::string l_unknown = std::string("\xA0\x95\x96\xA9\x9E\x5C\xFB\xFA", 8) + std::string(12, '\0') + '\x42' +
                            std::string(16, '\0');
    std::string l_huge = std::string("\xA0\x95\x96\xA9\x9E\x5C\xFB\xFA", 8) + le(5000000, 4) + std::string(25, '\0');
    std::string l_burst;
    for (int i = 0; i < 500; i++) l_burst += l_unknown + l_huge;
    reader.put_in(l_burst);
    EXPECT_EQ(reader.read(), l_burst.size());
    EXPECT_EQ(l_log.count("Unknown header type") + l_log.count("Invalid packet size"), 1u);
    // Another stream has a second of its own.
    writer.put_in(l_unknown);
    writer.read();
    EXPECT_EQ(l_log.count("Unknown header type"), 2u);
    // A second later the next one is logged, with the count of those held back.
    clock.step_ms(1000);
    reader.put_in(l_huge);
    reader.read();
    EXPECT_TRUE(l_log.has("(999 more malformed packets from node")) << l_log.dump();
    // Good packets still pass meanwhile.
    zyr_stream_ch_pkt_write_unsafe(ch_a, 1, "fine", 4);
    reader.put_in(writer.take_out());
    reader.read();
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].data, "fine");
}

TEST_F(StreamTest, OutputPastTheBoundClosesTheStreamOnce) {
    LogCapture l_log;
    std::string l_chunk(16000, 'o');
    size_t l_written = 0;
    for (int i = 0; i < 4000 && !writer.stream->closing; i++)
        l_written += zyr_stream_ch_pkt_write_unsafe(ch_a, 1, l_chunk.data(), l_chunk.size()) ? l_chunk.size() : 0;
    EXPECT_TRUE(writer.stream->closing);
    EXPECT_GT(l_written, (size_t)ZYR_STREAM_OUT_LIMIT / 100 * 99);  // all it could hold went out
    EXPECT_LE(writer.stream->esocket->buf_out_size, ZYR_STREAM_OUT_LIMIT);
    EXPECT_EQ(zyr_stream_ch_pkt_write_unsafe(ch_a, 1, "more", 4), 0u);
    EXPECT_EQ(l_log.count("does not take what is sent to it"), 1u);
    writer.take_out();
}

// Copies queued for a stream count against its bound with what it has unsent, and all streams
// together are bounded: past the node's bound the stream whose peer has read nothing for the
// longest is released first (it takes nothing more; on a worker it is closed), once, with one
// warning; not the one holding the most, whose peer reads.
TEST_F(StreamTest, QueuedCopiesCountPerLinkAndAcrossLinks) {
    LogCapture l_log;
    const size_t l_before = zyr_stream_out_held_total();
    const size_t l_mib = 1u << 20;
    // One link: 31 MiB queued, then 2 MiB more pass its own bound.
    {
        test_stream l_one;
        ASSERT_EQ(zyr_stream_out_reserve(l_one.stream, 31 * l_mib), 0);
        EXPECT_EQ(zyr_stream_out_held_total(), l_before + 31 * l_mib);
        EXPECT_EQ(zyr_stream_out_reserve(l_one.stream, 2 * l_mib), -4);
        EXPECT_EQ(l_log.count("does not take what is sent to it"), 1u);
        EXPECT_EQ(zyr_stream_out_held_total(), l_before);  // released: it counts no more
        EXPECT_EQ(zyr_stream_out_reserve(l_one.stream, 1), -4);
        EXPECT_EQ(l_log.count("does not take what is sent to it"), 1u);
        // Until they are gone, what released links hold keeps large copies of others waiting
        // past half the node's bound more (3 x 31 MiB and 20 MiB); small ones pass.
        test_stream l_two, l_three, l_other;
        for (test_stream *l_s : {&l_two, &l_three}) {
            ASSERT_EQ(zyr_stream_out_reserve(l_s->stream, 31 * l_mib), 0);
            EXPECT_EQ(zyr_stream_out_reserve(l_s->stream, 2 * l_mib), -4);
        }
        ASSERT_EQ(zyr_stream_add_to_list(l_other.stream), 0);
        EXPECT_EQ(zyr_stream_out_reserve(l_other.stream, 20 * l_mib), -5);
        EXPECT_EQ(zyr_stream_out_held_total(), l_before) << "a copy that waits takes no room";
        EXPECT_EQ(zyr_stream_out_reserve(l_other.stream, 1000), 0);
        zyr_stream_out_release_unsafe(l_other.stream, 1000);
    }
    EXPECT_EQ(zyr_stream_out_held_total(), l_before);
    l_log.clear();
    // Four links of the list, each under its own bound; the first, holding the most, is read
    // from (its socket sends some) after the others began to hold: the fourth passes the node's
    // bound and the second, whose peer has read nothing for the longest, goes.
    auto l_next_ms = [&] { clock.step_ms(1); };
    std::vector<std::unique_ptr<test_stream>> l_links;
    const size_t l_sizes[] = {22, 18, 20, 20};
    for (size_t i = 0; i < 4; i++) {
        l_links.push_back(std::make_unique<test_stream>());
        ASSERT_EQ(zyr_stream_add_to_list(l_links.back()->stream), 0);
        if (i == 3) {
            // The first link's socket: a packet written, then sent (taken out of its buffer).
            zyr_stream_t *l_first = l_links[0]->stream;
            ASSERT_GT(zyr_stream_pkt_write_unsafe(l_first, ZYR_STREAM_PKT_DATA, "read", 4), 0u);
            l_next_ms();
            l_links[0]->take_out();
            zyr_stream_out_update_unsafe(l_first);
        }
        EXPECT_EQ(zyr_stream_out_reserve(l_links.back()->stream, l_sizes[i] * l_mib), 0) << l_sizes[i];
        l_next_ms();
    }
    EXPECT_EQ(l_log.count("whose peer has read nothing for the longest"), 1u) << l_log.dump();
    EXPECT_EQ(zyr_stream_out_reserve(l_links[1]->stream, 1), -4);  // the 18 MiB one
    EXPECT_EQ(zyr_stream_out_reserve(l_links[0]->stream, 1), 0);
    zyr_stream_out_release_unsafe(l_links[0]->stream, 1);
    EXPECT_EQ(zyr_stream_out_held_total(), l_before + 62 * l_mib);
    zyr_stream_out_release_unsafe(l_links[0]->stream, 22 * l_mib);
    EXPECT_EQ(zyr_stream_out_held_total(), l_before + 40 * l_mib);
    l_links.clear();
    EXPECT_EQ(zyr_stream_out_held_total(), l_before);
}

// 17 streams each one piece short of the largest packet, begun one after the other: the account
// stays within its bound, the first (most bytes for the longest) goes, the last completes.
TEST_F(StreamTest, UnfinishedReassembliesAreBoundedNodeWideMostBytesLongestFirst) {
    LogCapture l_log;
    const size_t l_count = ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT / ZYR_STREAM_PKT_PAYLOAD_LIMIT + 1;
    std::string l_big(ZYR_STREAM_PKT_PAYLOAD_LIMIT - 16, 'q');
    ASSERT_GT(zyr_stream_ch_pkt_write_unsafe(ch_a, 3, l_big.data(), l_big.size()), 0u);
    // The stream packets as they were written, each whole.
    const std::string l_out = writer.take_out();
    std::vector<std::string> l_pkts;
    for (size_t l_off = 0; l_off + 37 <= l_out.size();) {
        size_t l_len = 37 + le32(l_out, l_off + 8);
        l_pkts.push_back(l_out.substr(l_off, l_len));
        l_off += l_len;
    }
    ASSERT_GT(l_pkts.size(), 2u);
    std::vector<std::unique_ptr<test_stream>> l_readers;
    for (size_t i = 0; i < l_count; i++) {
        clock.step_ms(1);  // each begun a millisecond after the last
        l_readers.push_back(std::make_unique<test_stream>());
        zyr_stream_ch_new(l_readers.back()->stream, 'A');
        for (size_t k = 0; k + 1 < l_pkts.size(); k++) {
            l_readers.back()->put_in(l_pkts[k]);
            l_readers.back()->read();
        }
        EXPECT_LE(zyr_stream_reassembly_total(), (size_t)ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT);
    }
    EXPECT_EQ(l_log.count("Unfinished reassemblies would hold"), 1u);
    EXPECT_EQ(l_readers.front()->stream->buf_fragments, nullptr);
    EXPECT_NE(l_readers.back()->stream->buf_fragments, nullptr);
    l_readers.front()->put_in(l_pkts.back());
    l_readers.front()->read();
    EXPECT_TRUE(g_received.empty());
    l_readers.back()->put_in(l_pkts.back());
    l_readers.back()->read();
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0].data, l_big);
    l_readers.clear();
    EXPECT_EQ(zyr_stream_reassembly_total(), 0u);
}

TEST(StreamTableTest, NodeAddressFromASignature) {
    zyr_cert_t *l_cert = zyr_cert_generate_mem("addr-cert", ZYR_ENC_KEY_TYPE_SIG_DILITHIUM);
    zyr_sign_t *l_sign = zyr_sign_create(l_cert->enc_key, "m", 1);
    zyr_hash_fast_t l_hash;
    ASSERT_TRUE(zyr_sign_get_pkey_hash(l_sign, &l_hash));
    // Words 0, 1, 14 and 15 of the hash (little-endian), from the most significant group down.
    auto w = [&](int i) { return (uint64_t)(l_hash.raw[2 * i] | (l_hash.raw[2 * i + 1] << 8)); };
    EXPECT_EQ(zyr_stream_node_addr_from_sign(l_sign).uint64, (w(0) << 48) | (w(1) << 32) | (w(14) << 16) | w(15));
    EXPECT_EQ(zyr_stream_node_addr_from_sign(nullptr).uint64, 0u);
    free(l_sign);
    zyr_cert_delete(l_cert);
}

TEST(StreamTableTest, PrimaryStreams) {
    const uint64_t l_addr = 0xABCD000000000001ull;
    {
        test_stream a(l_addr, true), b(l_addr, true);
        EXPECT_EQ(zyr_stream_add_to_list(a.stream), 0);
        EXPECT_EQ(zyr_stream_add_to_list(b.stream), -1);
        EXPECT_TRUE(a.stream->primary);
        EXPECT_FALSE(b.stream->primary);
        zyr_stream_node_addr_t l_a;
        l_a.uint64 = l_addr;
        EXPECT_EQ(zyr_stream_find_by_addr(l_a, nullptr), a.stream->esocket_uuid);
        zyr_list_t *l_all = zyr_stream_find_all_by_addr(&l_a);
        EXPECT_EQ(zyr_list_length(l_all), 2u);
        zyr_list_free_full(l_all, free);
        size_t l_count = 0;
        zyr_stream_info_t *l_info = zyr_stream_get_links_info(nullptr, &l_count);
        ASSERT_EQ(l_count, 2u);
        EXPECT_EQ(l_info[0].node_addr.uint64, l_addr);
        EXPECT_TRUE(l_info[0].is_uplink);
        zyr_stream_delete_links_info(l_info, l_count);
        // The primary goes: the other stream of the node takes its place.
        zyr_stream_delete_unsafe(a.stream);
        a.stream = nullptr;
        EXPECT_TRUE(b.stream->primary);
        EXPECT_EQ(zyr_stream_find_by_addr(l_a, nullptr), b.stream->esocket_uuid);
    }
}

}  // namespace

namespace {

std::atomic<int> g_deleting_calls{0};
bool s_packet_in_deletes(zyr_stream_ch_t *a_ch, void *) {
    g_deleting_calls++;
    zyr_stream_delete_unsafe(a_ch->stream);
    return false;
}

void s_read_stream(zyr_events_socket_t *a_es, void *) {
    zyr_stream_t *l_stream = zyr_stream_get_from_es(a_es);
    if (!l_stream) return;
    size_t l_n = zyr_stream_data_proc_read(l_stream);
    if (a_es->_inheritor) zyr_events_socket_shrink_buf_in(a_es, l_n);
}

// A packet callback that deletes its own stream on a reactor worker: the reader stops at once,
// and the socket is closed after the read handler, not under it.
TEST(StreamReactorTest, CallbackMayDeleteItsStream) {
    g_deleting_calls = 0;  // (also when the test is repeated in one process)
    zyr_test::reactor_scope l_reactor;
    ASSERT_TRUE(l_reactor.ok);
    zyr_stream_ch_proc_add('D', nullptr, nullptr, s_packet_in_deletes, nullptr);
    int l_fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, l_fds), 0);
    zyr_worker_t *l_worker = zyr_events_worker_get(0);
    zyr_stream_worker_t *l_sw = zyr_stream_worker_new(l_worker);
    zyr_test::run_on_worker(l_worker, [&] {
        zyr_events_socket_callbacks_t l_cb = {};
        l_cb.read_callback = s_read_stream;
        zyr_events_socket_t *l_es = zyr_events_socket_wrap_no_add(l_fds[0], &l_cb);
        zyr_stream_t *l_stream = zyr_stream_new_es_client(l_es, nullptr, false);
        l_es->_inheritor = l_stream;
        l_stream->stream_worker = l_sw;
        l_stream->session = zyr_stream_session_pure_new();
        l_stream->session->key = net_test::test_key();
        zyr_stream_ch_new(l_stream, 'D');
        zyr_worker_add_events_socket(l_worker, l_es);
    });
    net_test::test_stream l_writer;
    zyr_stream_ch_t *l_ch = zyr_stream_ch_new(l_writer.stream, 'D');
    zyr_stream_ch_pkt_write_unsafe(l_ch, 1, "first", 5);
    zyr_stream_ch_pkt_write_unsafe(l_ch, 1, "second", 6);
    std::string l_bytes = l_writer.take_out();
    ASSERT_EQ(send(l_fds[1], l_bytes.data(), l_bytes.size(), 0), (ssize_t)l_bytes.size());
    // The peer sees the connection closed once the stream is gone.
    EXPECT_TRUE(zyr_test::wait_for([&] {
        char c;
        return recv(l_fds[1], &c, 1, 0) == 0;
    }));
    EXPECT_EQ(g_deleting_calls, 1);
    close(l_fds[1]);
    zyr_test::run_on_worker(l_worker, [] {});  // the deferred channel free has run
    zyr_stream_worker_delete(l_sw);
}

}  // namespace
