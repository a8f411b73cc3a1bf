// The reassembly of fragmented channel packets and the node-wide account of the unfinished ones
// (sdk/net/zyr_stream_reassembly.h), driven directly: the pieces are the deciphered FRAGMENT
// payloads a stream hands over, the streams bare records without a socket, and the account's
// times (ages, rates, idle times) the test's own stepped clock. The stream-level tests (pieces
// read off the wire, a stream's deletion giving its room back) are in stream_test.cpp.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "sdk/net/net_test_support.h"
#include "sdk/net/zyr_stream.h"
#include "sdk/net/zyr_stream_ch.h"
#include "sdk/net/zyr_stream_reassembly.h"
#include "tests/support/zyr_test_clock.h"

namespace {

using net_test::le;
using net_test::LogCapture;

// One FRAGMENT payload: the 12-byte fragment header and the data.
std::string piece(uint32_t a_size, uint32_t a_shift, uint32_t a_full, const std::string &a_data) {
    return le(a_size, 4) + le(a_shift, 4) + le(a_full, 4) + a_data;
}

// The pieces of a whole channel packet as a stream writes them: its 16-byte header alone, then
// pieces of at most ZYR_STREAM_CH_PKT_MAX bytes.
std::vector<std::string> pieces_of(const std::string &a_whole) {
    std::vector<std::string> l_out;
    const uint32_t l_full = (uint32_t)a_whole.size();
    l_out.push_back(piece(ZYR_STREAM_CH_HDR_SIZE, 0, l_full, a_whole.substr(0, ZYR_STREAM_CH_HDR_SIZE)));
    for (size_t l_off = ZYR_STREAM_CH_HDR_SIZE; l_off < a_whole.size(); l_off += ZYR_STREAM_CH_PKT_MAX) {
        const std::string l_data = a_whole.substr(l_off, ZYR_STREAM_CH_PKT_MAX);
        l_out.push_back(piece((uint32_t)l_data.size(), (uint32_t)l_off, l_full, l_data));
    }
    return l_out;
}

// A channel packet of a_data_size data bytes after its header.
std::string whole_packet(size_t a_data_size, char a_fill) {
    return std::string(ZYR_STREAM_CH_HDR_SIZE, 'H') + std::string(a_data_size, a_fill);
}

// The largest channel packet, and the pieces it travels in.
const std::string &big_packet() {
    static const std::string s_big = whole_packet(ZYR_STREAM_PKT_PAYLOAD_LIMIT - ZYR_STREAM_CH_HDR_SIZE, 'q');
    return s_big;
}
const std::vector<std::string> &big_pieces() {
    static const std::vector<std::string> s_pieces = pieces_of(big_packet());
    return s_pieces;
}

// A stream as its reassembly sees it: a bare record on no worker (a reassembly dropped for the
// bound is freed at once, as on its own worker). What it completes is kept; one whose packets
// go to a channel nobody handles is marked as the stream marks it once it delivers one, and
// only counts them, as that channel drops them (a fast link completes hundreds of 4 MiB ones).
struct bare_link {
    zyr_stream_t *stream;
    std::vector<std::string> whole;
    size_t delivered = 0;  // packets completed, kept or not
    bool unheard_channel = false;
    explicit bare_link(uint64_t a_node = 0) {
        stream = (zyr_stream_t *)calloc(1, sizeof(zyr_stream_t));
        stream->node.uint64 = a_node;
    }
    ~bare_link() {
        zyr_stream_reassembly_reset(stream);  // as the stream's deletion does
        free(stream);
    }
    bare_link(const bare_link &) = delete;
    bare_link &operator=(const bare_link &) = delete;
    int feed(const std::string &a_piece) {
        uint8_t *l_whole = nullptr;
        size_t l_size = 0;
        int l_rc = zyr_stream_reassembly_piece(stream, (const uint8_t *)a_piece.data(), a_piece.size(), &l_whole, &l_size);
        if (l_rc == ZYR_STREAM_REASSEMBLY_WHOLE) {
            delivered++;
            if (unheard_channel)
                stream->unheard = true;
            else
                whole.emplace_back((const char *)l_whole, l_size);
        } else {
            EXPECT_EQ(l_whole, nullptr);
        }
        free(l_whole);
        return l_rc;
    }
    // Every piece of the largest packet but its last.
    void fill() {
        for (size_t k = 0; k + 1 < big_pieces().size(); k++) feed(big_pieces()[k]);
    }
    bool holds() const { return stream->buf_fragments != nullptr; }
};

class StreamReassemblyTest : public ::testing::Test {
protected:
    zyr_test::stepped_clock clock;
    void TearDown() override { EXPECT_EQ(zyr_stream_reassembly_total(), 0u) << "every reassembly left the account"; }
};

// Pieces in order make the packet once, whole; a piece out of place, of another whole size, past
// the whole, of a size its header does not state or of a whole above the packet limit ends the
// reassembly (its buffer and its part of the account go) and the packet is not delivered.
TEST_F(StreamReassemblyTest, PiecesInOrderMakeThePacketAndAPieceOutOfPlaceEndsIt) {
    const std::string l_whole = whole_packet(40000, 'w');
    const std::vector<std::string> l_pieces = pieces_of(l_whole);
    ASSERT_EQ(l_pieces.size(), 4u);
    {
        bare_link l;
        for (size_t k = 0; k + 1 < l_pieces.size(); k++) EXPECT_EQ(l.feed(l_pieces[k]), ZYR_STREAM_REASSEMBLY_TAKEN);
        EXPECT_EQ(zyr_stream_reassembly_total(), l_whole.size()) << "at most the whole size is held";
        EXPECT_EQ(l.feed(l_pieces.back()), ZYR_STREAM_REASSEMBLY_WHOLE);
        ASSERT_EQ(l.whole.size(), 1u);
        EXPECT_TRUE(l.whole[0] == l_whole);
        EXPECT_FALSE(l.holds());
        EXPECT_EQ(zyr_stream_reassembly_total(), 0u);
    }
    const uint32_t l_full = (uint32_t)l_whole.size();
    const struct {
        const char *what;
        std::string bad;
    } l_cases[] = {
        {"a gap", piece(10, 16 + 16172 + 1, l_full, std::string(10, 'x'))},
        {"again at the start", piece(16, 0, l_full, std::string(16, 'x'))},
        {"another whole size", piece(10, 16 + 16172, l_full + 1, std::string(10, 'x'))},
        {"past the whole", piece(l_full, 16 + 16172, l_full, std::string(l_full, 'x'))},
        {"a size its header does not state", piece(11, 16 + 16172, l_full, std::string(10, 'x'))},
        {"shorter than the fragment header", std::string("\x01\x00\x00", 3)},
    };
    for (const auto &c : l_cases) {
        SCOPED_TRACE(c.what);
        bare_link l;
        EXPECT_EQ(l.feed(l_pieces[0]), ZYR_STREAM_REASSEMBLY_TAKEN);
        EXPECT_EQ(l.feed(l_pieces[1]), ZYR_STREAM_REASSEMBLY_TAKEN);
        EXPECT_EQ(l.feed(c.bad), ZYR_STREAM_REASSEMBLY_DROPPED);
        EXPECT_FALSE(l.holds());
        EXPECT_EQ(zyr_stream_reassembly_total(), 0u);
        // The rest of the packet no longer fits: it is not delivered.
        for (size_t k = 2; k < l_pieces.size(); k++) EXPECT_EQ(l.feed(l_pieces[k]), ZYR_STREAM_REASSEMBLY_DROPPED);
        EXPECT_TRUE(l.whole.empty());
    }
    // A first piece announcing more than the packet limit holds nothing.
    bare_link l;
    EXPECT_EQ(l.feed(piece(16, 0, ZYR_STREAM_PKT_PAYLOAD_LIMIT + 1, std::string(16, 'H'))), ZYR_STREAM_REASSEMBLY_DROPPED);
    EXPECT_EQ(zyr_stream_reassembly_total(), 0u);
}

// 20 streams begin their reassembly again with every piece (13 bytes: one data byte, each
// announcing a packet one byte larger than the last, at the next position or again at the
// start), one piece from each between any two pieces of an honest stream's packets: what they
// announce holds nothing, and the honest 1 MiB packets and 256 KiB packets all arrive.
TEST_F(StreamReassemblyTest, ReassembliesBegunAgainByManyLinksLeaveAnHonestOneWhole) {
    constexpr size_t c_attackers = 20;
    std::vector<std::unique_ptr<bare_link>> l_attackers;
    for (size_t i = 0; i < c_attackers; i++) l_attackers.push_back(std::make_unique<bare_link>(0x0BAD000000000001ull + i));
    bare_link l_honest;
    std::vector<std::string> l_sent;
    for (size_t i = 0; i < 10; i++) l_sent.push_back(whole_packet(1u << 20, (char)('a' + i)));
    for (size_t i = 0; i < 20; i++) l_sent.push_back(whole_packet(256u << 10, (char)('A' + i)));
    uint32_t l_claim = ZYR_STREAM_PKT_PAYLOAD_LIMIT - 4096;
    size_t l_attack = 0, l_peak = 0;
    auto l_attack_once = [&]() {
        for (auto &a : l_attackers) {
            const uint32_t l_pos = (l_attack % 2) ? (uint32_t)a->stream->buf_fragments_size_filled : 0;
            a->feed(piece(1, l_pos, ++l_claim, "x"));
        }
        l_attack++;
        l_peak = std::max(l_peak, zyr_stream_reassembly_total());
    };
    for (const std::string &l_packet : l_sent)
        for (const std::string &l_piece : pieces_of(l_packet)) {
            l_attack_once();
            l_honest.feed(l_piece);
        }
    ASSERT_EQ(l_honest.whole.size(), l_sent.size());
    for (size_t i = 0; i < l_sent.size(); i++) EXPECT_TRUE(l_honest.whole[i] == l_sent[i]) << i;
    EXPECT_LE(l_peak, c_attackers * (64u << 10) + (1u << 20)) << "what a piece announces holds nothing";
}

// 16 streams fill reassemblies of the largest packet one piece short (real bytes, together all
// the node's bound; one every 30 ms, each at once) after an honest stream began a 1 MiB packet:
// when the honest one grows, half a second after it began, one of them loses its reassembly
// (the most bytes for the longest), not the honest one, which began first.
TEST_F(StreamReassemblyTest, AReassemblyBegunFirstIsNotTheOneDroppedForTheBound) {
    LogCapture l_log;
    const std::string l_packet = whole_packet(1u << 20, 'h');
    const std::vector<std::string> l_pieces = pieces_of(l_packet);
    bare_link l_honest;
    const size_t l_half = l_pieces.size() / 2;
    for (size_t k = 0; k < l_half; k++) l_honest.feed(l_pieces[k]);
    std::vector<std::unique_ptr<bare_link>> l_fillers;
    for (size_t i = 0; i < ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT / ZYR_STREAM_PKT_PAYLOAD_LIMIT; i++) {
        clock.step_ms(30);
        l_fillers.push_back(std::make_unique<bare_link>(0x0BAD000000000101ull + i));
        l_fillers.back()->fill();
        EXPECT_LE(zyr_stream_reassembly_total(), (size_t)ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT);
    }
    for (size_t k = l_half; k < l_pieces.size(); k++) {
        l_honest.feed(l_pieces[k]);
        EXPECT_LE(zyr_stream_reassembly_total(), (size_t)ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT);
    }
    ASSERT_EQ(l_honest.whole.size(), 1u);
    EXPECT_TRUE(l_honest.whole[0] == l_packet);
    EXPECT_GE(std::count_if(l_fillers.begin(), l_fillers.end(), [](const auto &f) { return !f->holds(); }), 1);
    EXPECT_LE(l_log.count("Unfinished reassemblies would hold"), 1u) << "at most once a second";
}

// A stream that begins its reassembly again keeps its age: the first of 16 full streams, begun
// again after the second began, is still the oldest, and goes first when another needs room.
TEST_F(StreamReassemblyTest, AReassemblyBegunAgainKeepsItsLinksAge) {
    std::vector<std::unique_ptr<bare_link>> l_fillers;
    const size_t l_count = ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT / ZYR_STREAM_PKT_PAYLOAD_LIMIT;
    for (size_t i = 0; i < l_count; i++) {
        l_fillers.push_back(std::make_unique<bare_link>(0x0BAD000000000201ull + i));
        l_fillers.back()->fill();
        clock.step_ms(1);
        if (i == 1) {
            // The first begins again: a piece out of place ends its reassembly, then it fills anew.
            bare_link &f = *l_fillers[0];
            EXPECT_EQ(f.feed(big_pieces()[2]), ZYR_STREAM_REASSEMBLY_DROPPED);
            ASSERT_FALSE(f.holds());
            f.fill();
            ASSERT_TRUE(f.holds());
        }
    }
    ASSERT_EQ(zyr_stream_reassembly_total(), (size_t)ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT);
    // Another stream's packet needs room: the first goes, the second stays.
    bare_link l_other;
    l_other.feed(big_pieces()[0]);
    l_other.feed(big_pieces()[1]);
    EXPECT_FALSE(l_fillers[0]->holds());
    EXPECT_TRUE(l_fillers[1]->holds());
}

// A reassembly keeps its share of the account until it is idle: a stream that sent one piece of
// a large packet and nothing for 300 ms (64 KiB held, below the real rate) keeps it while 16
// streams that fill theirs fast need the room (one of them goes instead); once it has received
// nothing for the idle time, it is the first to go.
TEST_F(StreamReassemblyTest, AReassemblyKeepsItsShareUntilItIsIdle) {
    bare_link l_stopped(0x0BAD000000000301ull);
    l_stopped.feed(big_pieces()[0]);
    l_stopped.feed(big_pieces()[1]);
    ASSERT_TRUE(l_stopped.holds());
    ASSERT_EQ(zyr_stream_reassembly_total(), (size_t)64 << 10);
    // Its age, at 64 KiB held, takes it below the real rate.
    clock.step_ms(300);
    std::vector<std::unique_ptr<bare_link>> l_fillers;
    for (size_t i = 0; i < ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT / ZYR_STREAM_PKT_PAYLOAD_LIMIT; i++) {
        l_fillers.push_back(std::make_unique<bare_link>(0x0BAD000000000311ull + i));
        l_fillers.back()->fill();
        EXPECT_LE(zyr_stream_reassembly_total(), (size_t)ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT);
    }
    EXPECT_TRUE(l_stopped.holds()) << "within its share and not idle";
    auto l_dropped = std::find_if(l_fillers.begin(), l_fillers.end(), [](const auto &f) { return !f->holds(); });
    ASSERT_NE(l_dropped, l_fillers.end()) << "one of those over their share went";
    clock.step_ms(ZYR_STREAM_REASSEMBLY_IDLE_MS);
    (*l_dropped)->fill();
    EXPECT_FALSE(l_stopped.holds()) << "idle, it goes first";
    EXPECT_TRUE((*l_dropped)->holds());
}

// A burst at the start does not buy the standing of a receiving reassembly for long: a stream
// that sent 768 KiB of a packet at once and then nothing for the idle time loses its reassembly
// before one that has been receiving all along, though that one holds more for as long.
TEST_F(StreamReassemblyTest, ABurstThatStoppedLosesItsReassemblyBeforeOneStillReceiving) {
    const std::vector<std::string> &l_pieces = big_pieces();
    const size_t l_piece = big_packet().size() / (l_pieces.size() - 1);  // about: the pieces are of one size
    ASSERT_GT(l_pieces.size(), 40u);
    bare_link l_burst(0x0BAD000000000401ull), l_steady(0x0BAD000000000402ull);
    size_t l_burst_next = 0, l_steady_next = 0;
    auto feed = [&](bare_link &a_link, size_t &a_next, size_t a_bytes) {
        for (size_t l_fed = 0; l_fed < a_bytes && a_next + 1 < l_pieces.size(); l_fed += l_piece)
            a_link.feed(l_pieces[a_next++]);
    };
    feed(l_steady, l_steady_next, (size_t)1 << 20);
    feed(l_burst, l_burst_next, (size_t)3 << 18);
    ASSERT_TRUE(l_burst.holds());
    // For the idle time the burst has sent nothing; the other stream goes on at well over the
    // real rate, four pieces every 50 ms, and ends up holding more.
    for (uint64_t l_ms = 0; l_ms < ZYR_STREAM_REASSEMBLY_IDLE_MS; l_ms += 50) {
        feed(l_steady, l_steady_next, 4 * l_piece);
        clock.step_ms(50);
    }
    ASSERT_TRUE(l_steady.holds());
    ASSERT_GT(l_steady.stream->buf_fragments_size_total, l_burst.stream->buf_fragments_size_total);
    // Streams that fill theirs fast take the room until the first reassembly goes.
    std::vector<std::unique_ptr<bare_link>> l_fillers;
    for (size_t i = 0; i < 64 && l_burst.holds() && l_steady.holds(); i++) {
        l_fillers.push_back(std::make_unique<bare_link>(0x0BAD000000000411ull + i));
        for (size_t k = 0; k + 1 < l_pieces.size() && l_burst.holds() && l_steady.holds(); k++)
            l_fillers.back()->feed(l_pieces[k]);
    }
    EXPECT_FALSE(l_burst.holds()) << "the burst that stopped is the first to go";
    EXPECT_TRUE(l_steady.holds()) << "the stream still receiving was dropped first";
}

// Of idle reassemblies, one that paused (its link or its worker held up past the idle time) but
// holds its age's rate goes after those that receive at neither rate (one piece long ago), not
// before them as the one holding the most for the longest.
TEST_F(StreamReassemblyTest, AReassemblyThatPausedGoesAfterIdleOnes) {
    const std::vector<std::string> &l_pieces = big_pieces();
    const size_t l_piece = big_packet().size() / (l_pieces.size() - 1);
    ASSERT_GT(l_pieces.size(), 40u);
    bare_link l_paused(0x0BAD000000000501ull);
    for (size_t i = 0, l_fed = 0; l_fed < ((size_t)1 << 20); i++, l_fed += l_piece) l_paused.feed(l_pieces[i]);
    std::vector<std::unique_ptr<bare_link>> l_idle;
    for (uint64_t i = 0; i < 8; i++) {
        l_idle.push_back(std::make_unique<bare_link>(0x0BAD000000000511ull + i));
        l_idle.back()->feed(l_pieces[0]);
        ASSERT_TRUE(l_idle.back()->holds());
    }
    auto any_idle = [&] { return std::any_of(l_idle.begin(), l_idle.end(), [](const auto &a) { return a->holds(); }); };
    // Nothing comes for the idle time and a bit: the paused one still holds its age's rate.
    clock.step_ms(ZYR_STREAM_REASSEMBLY_IDLE_MS + ZYR_STREAM_REASSEMBLY_RATE_WINDOW_MS / 2);
    ASSERT_TRUE(l_paused.holds());
    std::vector<std::unique_ptr<bare_link>> l_fillers;
    for (size_t i = 0; i < 80 && l_paused.holds() && any_idle(); i++) {
        l_fillers.push_back(std::make_unique<bare_link>(0x0BAD000000000611ull + i));
        for (size_t k = 0; k + 1 < l_pieces.size() && l_paused.holds() && any_idle(); k++)
            l_fillers.back()->feed(l_pieces[k]);
    }
    EXPECT_FALSE(any_idle()) << "the idle reassemblies go first";
    EXPECT_TRUE(l_paused.holds()) << "the paused one went before idle ones";
}

// A sender at a steady rate: its pieces go to the reassembly as the bytes they carry are due.
// Links that send the same bytes share one copy of them.
struct paced_link {
    std::unique_ptr<bare_link> in;
    // What it sends, in turn (again from the start once through).
    std::shared_ptr<const std::vector<std::string>> pieces;
    size_t next = 0;
    double rate = 0, credit = 0;  // bytes a millisecond; bytes due and not sent
    void step(uint64_t a_ms, bool a_loop) {
        const std::vector<std::string> &l_pieces = *pieces;
        credit += rate * (double)a_ms;
        while (!l_pieces.empty() && (a_loop || next < l_pieces.size()) &&
               credit >= (double)l_pieces[next % l_pieces.size()].size()) {
            credit -= (double)l_pieces[next % l_pieces.size()].size();
            in->feed(l_pieces[next++ % l_pieces.size()]);
        }
        if (!a_loop && next >= l_pieces.size()) credit = 0;
    }
};

// An honest link delivering a 1, 2 or 4 MiB packet at 64, 128 or 200 KiB/s (below the real
// rate) beside 24 links that each send 4 MiB packets at 400 kB/s on a channel nobody handles:
// the fast links keep the account at its bound all along, yet the slow link's packet arrives,
// and the account never passes the bound.
TEST_F(StreamReassemblyTest, ASlowSteadyLinkGetsItsPacketThroughBesideFastLinksNobodyWaitsFor) {
    LogCapture l_log;
    const std::string l_junk = whole_packet(ZYR_STREAM_PKT_PAYLOAD_LIMIT - ZYR_STREAM_CH_HDR_SIZE, 'z');
    auto l_junk_pieces = std::make_shared<std::vector<std::string>>();
    for (int i = 0; i < 8; i++)
        for (std::string &l_piece : pieces_of(l_junk)) l_junk_pieces->push_back(std::move(l_piece));
    constexpr uint64_t c_step_ms = 50;
    std::vector<paced_link> l_fast(24);
    for (size_t i = 0; i < l_fast.size(); i++) {
        l_fast[i].in = std::make_unique<bare_link>(0x0BAD000000000701ull + i);
        l_fast[i].in->unheard_channel = true;
        l_fast[i].pieces = l_junk_pieces;
        l_fast[i].next = i * (l_junk_pieces->size() / 8) / l_fast.size();  // each begins elsewhere in a packet
        l_fast[i].rate = 400.0;                                           // 400 kB/s
    }
    // They stream for 25 s first: the account is at its bound when the slow link begins.
    size_t l_warm_peak = 0;
    for (uint64_t l_ms = 0; l_ms < 25000; l_ms += c_step_ms) {
        for (paced_link &f : l_fast) f.step(c_step_ms, true);
        l_warm_peak = std::max(l_warm_peak, zyr_stream_reassembly_total());
        clock.step_ms(c_step_ms);
    }
    EXPECT_LE(l_warm_peak, (size_t)ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT);
    EXPECT_GT(l_warm_peak, (size_t)ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT - (4u << 20)) << "the fast links fill the account";
    for (const unsigned l_kib_s : {64u, 128u, 200u}) {
        for (const unsigned l_mib : {1u, 2u, 4u}) {
            SCOPED_TRACE(std::to_string(l_mib) + " MiB at " + std::to_string(l_kib_s) + " KiB/s");
            // (4 MiB: the largest packet, its header within the limit)
            const std::string l_data = whole_packet(
                std::min<size_t>((size_t)l_mib << 20, ZYR_STREAM_PKT_PAYLOAD_LIMIT - ZYR_STREAM_CH_HDR_SIZE),
                (char)('a' + l_mib));
            paced_link l_slow;
            l_slow.in = std::make_unique<bare_link>(0x600D000000000001ull);
            l_slow.pieces = std::make_shared<const std::vector<std::string>>(pieces_of(l_data));
            l_slow.rate = l_kib_s * 1024.0 / 1000.0;
            size_t l_peak = 0;
            // Three times what the packet takes at its rate.
            const uint64_t l_until_ms = 3 * 1000 * ((uint64_t)l_mib << 10) / l_kib_s;
            for (uint64_t l_ms = 0; l_ms < l_until_ms && l_slow.in->whole.empty(); l_ms += c_step_ms) {
                for (paced_link &f : l_fast) f.step(c_step_ms, true);
                l_slow.step(c_step_ms, false);
                l_peak = std::max(l_peak, zyr_stream_reassembly_total());
                clock.step_ms(c_step_ms);
            }
            EXPECT_EQ(l_slow.in->whole.size(), 1u) << "the slow link's packet did not arrive";
            EXPECT_TRUE(!l_slow.in->whole.empty() && l_slow.in->whole[0] == l_data);
            EXPECT_LE(l_peak, (size_t)ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT);
            EXPECT_GT(l_peak, (size_t)ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT - (4u << 20)) << "the fast links kept the account full";
        }
    }
    size_t l_junk_delivered = 0;
    for (const paced_link &f : l_fast) l_junk_delivered += f.in->delivered;
    EXPECT_GT(l_junk_delivered, 0u) << "the fast links' packets are whole too (their channel drops them)";
    EXPECT_EQ(l_log.count("of node 600D::0000::0000::0001"), 0u) << "the slow link is not the one the warnings name";
}

}  // namespace
