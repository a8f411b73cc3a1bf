// Hostile peers against the memory a node holds for its links, and synchronisation peers that
// never finish, between test node processes and peers of the test's own that dial the node's
// listener, each from a loopback address of its own:
// - 40 peers that each ask for the whole chain and open the window to its end, then never
//   read, and then 60 peers that each leave a reassembly of the largest size one piece short:
//   the node's peak resident memory stays under its bound on what links hold, and an honest
//   peer's pings are answered within a second throughout;
// - a permanent peer that answers a sync request with a summary of 2^64 - 1 atoms and never
//   ends the exchange (or hangs up): the node goes ONLINE from the next permanent peer;
// - a node ONLINE without permanent peers takes the blocks it asks a linked node for.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "chain/common/zyr_chain_block.h"
#include "chain/node/base/zyr_chain_ch_pkt.h"
#include "sdk/net/zyr_stream.h"
#include "tests/chain/node/testnode/outside_peer.h"
#include "tests/chain/node/testnode/seeded_chain.h"
#include "tests/chain/node/testnode/test_node_client.h"
#include "tests/support/zyr_test_time.h"

namespace {

using outside::addr_text;
using outside::link_to;
using outside::log_count;
using seeded_chain::c_dunmoor;

constexpr uint64_t c_chain_id = 1;

// AddressSanitizer keeps freed memory in quarantine by design: resident memory says nothing of
// what the node holds there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool c_resident_tells = false;
#else
constexpr bool c_resident_tells = true;
#endif

// The node's resident memory now and at its peak, in bytes.
struct resident {
    uint64_t now = 0, peak = 0;
};
resident resident_of(pid_t a_pid)
{
    std::ifstream f("/proc/" + std::to_string(a_pid) + "/status");
    resident r;
    for (std::string l; std::getline(f, l);) {
        if (!l.compare(0, 6, "VmRSS:"))
            r.now = std::stoull(l.substr(6)) * 1024;
        else if (!l.compare(0, 6, "VmHWM:"))
            r.peak = std::stoull(l.substr(6)) * 1024;
    }
    return r;
}

// A version 2 chain packet of channel 'C' for Dunmoor's chain "main".
std::string chain_pkt(const std::string &a_payload, uint64_t a_num = 0)
{
    zyr_chain_ch_pkt_hdr_t h = {};
    h.version = 2;
    h.data_size = (uint32_t)a_payload.size();
    h.net_id = c_dunmoor;
    h.chain_id = c_chain_id;
    zyr_chain_ch_pkt_set_num(&h, a_num);
    return std::string((const char *)&h, sizeof(h)) + a_payload;
}

// A chain of `count` blocks in a line from a genesis, each carrying one custom datum of
// `datum_size` bytes: about count * datum_size bytes to serve.
std::vector<std::vector<uint8_t>> big_blocks(size_t count, size_t datum_size)
{
    seeded_chain::chain_datums d;
    for (size_t i = 0; i < count; i++) {
        ledger_test::bytes payload(datum_size, (uint8_t)('a' + i % 26));
        const std::string n = std::to_string(i);
        payload.insert(payload.end(), n.begin(), n.end());
        d.datums.emplace_back(ZYR_CHAIN_DATUM_CUSTOM, payload);
    }
    return seeded_chain::make_blocks(d);
}

// Network Dunmoor on node i with its chain "main" from the blocks' genesis, the first `held`
// blocks in its cell, a synchronisation time-out of 5 s and the permanent nodes given.
void seed_node(ZyrTestNodes &nodes, size_t i, const std::vector<std::vector<uint8_t>> &blocks, size_t held,
               const std::string &permanent = "")
{
    nodes.addNetwork(i, "Dunmoor", c_dunmoor, "ZORB", {"main"},
                     permanent.empty() ? "" : "permanent_nodes_addrs=[" + permanent + "]\n");
    seeded_chain::write_chain_cfg(nodes.folder(i), "main", c_chain_id, seeded_chain::genesis_text(blocks[0]));
    std::vector<std::vector<uint8_t>> cell(blocks.begin(), blocks.begin() + held);
    if (!cell.empty())
        seeded_chain::write_cell(nodes.folder(i), "main", c_chain_id, cell);
    std::ofstream(nodes.folder(i) + "/node.cfg", std::ios::app) << "[chain]\nsync_timeout=5\n";
}

// Hostile peer k dials node v's listener from a loopback address of its own, in an address
// group of its own (127.(10 + k).0.1), so that the listener's shares per source and per group
// leave every peer of the crowd its stream; it asks for the channels a node link opens and the
// test channel, and takes a small window, so that what it does not read stays with the
// node rather than in the system's buffers. Null (with a failure) when the dial failed.
std::unique_ptr<outside::peer> dial_crowd_peer(ZyrTestNodes &nodes, size_t v, size_t k, const std::string &what)
{
    std::string error;
    outside::dial_options opt;
    opt.source = "127." + std::to_string(10 + k) + ".0.1";
    opt.small_window = true;
    std::unique_ptr<outside::peer> p =
        outside::dial_as(nodes, v, what + " " + std::to_string(k), "TCENGD", &error, opt);
    if (!p)
        ADD_FAILURE() << what << " " << k << " did not get its stream: " << error;
    return p;
}

// The "links" op asking for every peer of the crowds (a peer that sent no test-channel packet
// is listed only when asked for).
std::string crowd_links(std::initializer_list<const std::vector<std::unique_ptr<outside::peer>> *> crowds)
{
    std::string addrs;
    for (const auto *crowd : crowds)
        for (const std::unique_ptr<outside::peer> &p : *crowd)
            addrs += (addrs.empty() ? "\"" : ",\"") + addr_text(p->self) + "\"";
    return R"({"op":"links","addrs":[)" + addrs + "]}";
}

// Node v's links to every peer of the crowd are up.
std::function<bool(const ZyrTestNodeReply &)> crowd_up(const std::vector<std::unique_ptr<outside::peer>> &crowd)
{
    return [&crowd](const ZyrTestNodeReply &r) {
        return std::all_of(crowd.begin(), crowd.end(), [&](const std::unique_ptr<outside::peer> &p) {
            return link_to(r, addr_text(p->self)).flag("up");
        });
    };
}

const std::string c_chain_info = R"({"op":"chain_info","net":"Dunmoor","chain":"main"})";
const std::string c_net_info = R"({"op":"net_info","net":"Dunmoor"})";

// An honest peer's pings to the victim over its own stream on the test channel: one at a time,
// each answered with its pong within the bound, the slowest kept.
class pinger {
public:
    explicit pinger(outside::peer &a_peer) : m_peer(a_peer) {}
    // One ping; false when its pong did not come within the bound.
    bool ping()
    {
        const std::string data = "ping-" + std::to_string(++m_sent);
        const auto t0 = std::chrono::steady_clock::now();
        if (!m_peer.write(m_peer.data_packet(1, data)))
            return false;
        const auto limit = zyr_test::scaled(std::chrono::milliseconds(1000));
        for (;;) {
            const auto took = std::chrono::steady_clock::now() - t0;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - took);
            std::vector<outside::received_packet> got;
            if (left.count() <= 0 || !m_peer.read((int)left.count(), &got)) {
                m_slowest = std::chrono::duration_cast<std::chrono::milliseconds>(took);
                return false;
            }
            for (const outside::received_packet &p : got)
                if (p.channel == 'T' && p.type == 2 && p.data == data) {
                    m_slowest = std::max(m_slowest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                        std::chrono::steady_clock::now() - t0));
                    return true;
                }
        }
    }
    std::chrono::milliseconds slowest() const { return m_slowest; }
    int sent() const { return (int)m_sent; }

private:
    outside::peer &m_peer;
    uint64_t m_sent = 0;
    std::chrono::milliseconds m_slowest{0};
};

// 40 peers each ask for the whole chain (8 MiB) and acknowledge up to its end at once, then
// never read; then they hang up and 60 peers each leave a 4 MiB reassembly one piece short.
// What the node holds for its links is bounded node-wide (ZYR_STREAM_OUT_TOTAL_LIMIT for output,
// ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT for reassemblies): its peak resident memory grows by less
// than the two together, and the honest peer's pings are answered within a second throughout.
TEST(HostileLinks, FortyChainOpenersThenSixtyUnfinishedReassembliesStayWithinTheNodesBound)
{
    constexpr size_t c_openers = 40, c_reassemblers = 60, c_blocks = 32;
    const std::vector<std::vector<uint8_t>> blocks = big_blocks(c_blocks, 256 * 1024);
    ZyrTestNodes nodes;
    size_t v = nodes.add("victim");
    seed_node(nodes, v, blocks, c_blocks);
    ASSERT_FALSE(HasFatalFailure());
    nodes.listen(v);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    ASSERT_EQ(nodes.command(v, c_chain_info).num("atoms"), (int64_t)c_blocks) << nodes.logTail(v, 20);
    ASSERT_TRUE(nodes.command(v, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    std::string error;
    std::unique_ptr<outside::peer> honest_peer = outside::dial_as(nodes, v, "hostile links honest pinger", "T", &error);
    ASSERT_TRUE(honest_peer) << error;
    std::vector<std::unique_ptr<outside::peer>> openers, reassemblers;
    for (size_t k = 0; k < c_openers + c_reassemblers; k++) {
        std::unique_ptr<outside::peer> p = dial_crowd_peer(nodes, v, k, "hostile links crowd");
        ASSERT_TRUE(p);
        (k < c_openers ? openers : reassemblers).push_back(std::move(p));
    }
    ASSERT_TRUE(nodes.waitFor(v, crowd_links({&openers, &reassemblers}), [&](const ZyrTestNodeReply &r) {
        return crowd_up(openers)(r) && crowd_up(reassemblers)(r);
    }, zyr_test::scaled_ms(10000)));
    pinger honest(*honest_peer);
    ASSERT_TRUE(honest.ping());
    const uint64_t bound = ZYR_STREAM_OUT_TOTAL_LIMIT + ZYR_STREAM_REASSEMBLY_TOTAL_LIMIT;
    const resident before = resident_of(nodes.pid(v));
    ASSERT_GT(before.now, 0u);

    // The whole chain asked from its start, and every atom but the last acknowledged at once.
    zyr_chain_ch_sync_request_t req = {};
    const zyr_chain_ch_ack_t ack = {c_blocks - 1};
    for (auto &p : openers)
        ASSERT_TRUE(p->write(p->data_packet(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ, chain_pkt(std::string((const char *)&req, sizeof(req))),
                                            'C') +
                             p->data_packet(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_ACK,
                                            chain_pkt(std::string((const char *)&ack, sizeof(ack))),
                                            'C')));
    for (int i = 0; i < 15; i++) {
        EXPECT_TRUE(honest.ping()) << "ping " << honest.sent() << " took " << honest.slowest().count() << " ms";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const resident openers_done = resident_of(nodes.pid(v));
    std::fprintf(stderr, "victim: %llu bytes resident before, peak %llu after the chain openers\n",
                 (unsigned long long)before.now, (unsigned long long)openers_done.peak);
    if (c_resident_tells) {
        EXPECT_LT(openers_done.peak - before.now, bound)
            << "peak " << openers_done.peak << ", before " << before.now << "\n" << nodes.logTail(v, 20);
    }
    EXPECT_GE(log_count(nodes, v, "past the node's bound of"), 1u);
    openers.clear();  // they hang up

    // Reassemblies of the largest channel packet, each one piece short.
    const std::string big(ZYR_STREAM_PKT_PAYLOAD_LIMIT - ZYR_STREAM_CH_HDR_SIZE, 'r');
    for (size_t k = 0; k < reassemblers.size(); k++) {
        ASSERT_TRUE(reassemblers[k]->write(reassemblers[k]->fragments(7, big, 1000)));
        if (k % 6 == 5) {
            EXPECT_TRUE(honest.ping()) << "ping " << honest.sent() << " took " << honest.slowest().count() << " ms";
        }
    }
    for (int i = 0; i < 5; i++)
        EXPECT_TRUE(honest.ping()) << "ping " << honest.sent() << " took " << honest.slowest().count() << " ms";
    const resident after = resident_of(nodes.pid(v));
    std::fprintf(stderr, "victim: peak %llu after the reassemblies\n", (unsigned long long)after.peak);
    if (c_resident_tells) {
        EXPECT_LT(after.peak - before.now, bound) << "peak " << after.peak << ", before " << before.now << "\n"
                                                  << nodes.logTail(v, 20);
    }
    EXPECT_GE(log_count(nodes, v, "Unfinished reassemblies would hold"), 1u);
    EXPECT_LE(log_count(nodes, v, "Unfinished reassemblies would hold"), 10u) << "logged at most once a second";
    EXPECT_LE(honest.slowest(), zyr_test::scaled(std::chrono::milliseconds(1000)));
    EXPECT_TRUE(nodes.stop(v)) << nodes.statusText(v);
}

// 20 links each begin a reassembly again with every piece (13 bytes, announcing a packet one
// byte larger than the last), about 2,000 pieces a second in all, while an honest peer sends the
// victim ten 1 MiB packets at about 10 MB/s and the victim synchronises a chain of 20 atoms of
// 256 KiB from an honest node (its permanent peer, whose listener it dials): every packet and
// every atom arrives.
TEST(HostileLinks, ReassembliesBegunAgainByTwentyLinksLeaveHonestPacketsAndAtomsWhole)
{
    constexpr size_t c_attackers = 20, c_blocks = 20, c_packets = 10;
    const std::vector<std::vector<uint8_t>> blocks = big_blocks(c_blocks, 256 * 1024);
    ZyrTestNodes nodes;
    size_t v = nodes.add("victim"), b = nodes.add("honest");
    seed_node(nodes, b, blocks, c_blocks);
    seed_node(nodes, v, blocks, 0);
    ASSERT_FALSE(HasFatalFailure());
    nodes.listen(v);
    nodes.peerOneWay(v, b);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    std::string error;
    std::unique_ptr<outside::peer> honest_peer = outside::dial_as(nodes, v, "hostile links honest sender", "T", &error);
    ASSERT_TRUE(honest_peer) << error;
    outside::peer &honest = *honest_peer;
    const std::string honest_addr = addr_text(honest.self);
    std::vector<std::unique_ptr<outside::peer>> attackers;
    for (size_t k = 0; k < c_attackers; k++) {
        std::unique_ptr<outside::peer> p = dial_crowd_peer(nodes, v, k, "hostile links reassembler");
        ASSERT_TRUE(p);
        attackers.push_back(std::move(p));
    }
    ASSERT_TRUE(nodes.waitFor(v, crowd_links({&attackers}), crowd_up(attackers), zyr_test::scaled_ms(10000)));

    std::atomic<bool> stop{false};
    std::atomic<uint64_t> pieces{0};
    std::thread attack([&] {
        uint32_t claim = ZYR_STREAM_PKT_PAYLOAD_LIMIT - 100000;
        for (uint32_t round = 0; !stop; round++) {
            for (auto &p : attackers) {
                const std::string piece = outside::le(1, 4) + outside::le(round, 4) + outside::le(++claim, 4) + "x";
                if (!p->write(p->sealed(ZYR_STREAM_PKT_FRAGMENT, piece)))
                    return;
                pieces++;
                p->drain();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the attacker's pace
        }
    });
    struct joiner {
        std::atomic<bool> &stop;
        std::thread &t;
        ~joiner()
        {
            stop = true;
            if (t.joinable())
                t.join();
        }
    } join_attack{stop, attack};
    ASSERT_TRUE(nodes.waitFor(v, R"({"op":"links"})", [&](const ZyrTestNodeReply &) { return pieces > 2000; },
                              zyr_test::scaled_ms(10000)));

    // The chain from the permanent peer.
    ASSERT_TRUE(nodes.command(b, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    ASSERT_TRUE(nodes.command(v, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    // The honest peer's packets, a piece of 16 KiB every 1.6 ms: 100 ms a packet.
    for (size_t i = 0; i < c_packets; i++) {
        const std::string all = honest.fragments(1, std::string(1u << 20, (char)('a' + i)));
        for (size_t at = 0; at < all.size();) {
            const size_t n = 37 + (size_t)(uint8_t)all[at + 8] +
                             ((size_t)(uint8_t)all[at + 9] << 8) + ((size_t)(uint8_t)all[at + 10] << 16) +
                             ((size_t)(uint8_t)all[at + 11] << 24);
            ASSERT_TRUE(honest.write(all.substr(at, n)));
            at += n;
            honest.drain();
            std::this_thread::sleep_for(std::chrono::microseconds(1600));  // the honest sender's pace
        }
    }
    EXPECT_TRUE(nodes.waitFor(v, R"({"op":"links"})", [&](const ZyrTestNodeReply &r) {
        return link_to(r, honest_addr).num("received") >= (int64_t)c_packets;
    }, zyr_test::scaled_ms(20000))) << link_to(nodes.command(v, R"({"op":"links"})"), honest_addr).text();
    EXPECT_TRUE(nodes.waitFor(v, c_chain_info, [&](const ZyrTestNodeReply &i) { return i.num("atoms") == (int64_t)c_blocks; },
                              zyr_test::scaled_ms(30000)))
        << nodes.command(v, c_chain_info).text() << nodes.logTail(v, 20);
    stop = true;
    attack.join();
    EXPECT_GT(pieces.load(), 2000u);
    EXPECT_EQ(link_to(nodes.command(v, R"({"op":"links"})"), honest_addr).num("received"), (int64_t)c_packets);
    EXPECT_EQ(nodes.command(v, c_chain_info).str("last_hash"), nodes.command(b, c_chain_info).str("last_hash"));
    EXPECT_TRUE(nodes.stop(v)) << nodes.statusText(v);
}

// A chain of 48 atoms of 1 MiB; 40 peers each ask for its last 2 atoms and never read (80 MiB
// asked, past the node's 64 MiB bound on output), and an honest node synchronises the whole
// chain from it meanwhile, holding up to 4 MiB and an atom at a time as its sending step allows:
// the links closed for the node's bound are non-readers, and the honest node gets all 48.
TEST(HostileLinks, FortyNonReadersOfTheTailLeaveAnHonestSyncerTheWholeChain)
{
    constexpr size_t c_blocks = 48, c_readers = 40;
    const std::vector<std::vector<uint8_t>> blocks = big_blocks(c_blocks, 1u << 20);
    ZyrTestNodes nodes;
    size_t v = nodes.add("victim"), b = nodes.add("honest");
    seed_node(nodes, v, blocks, c_blocks);
    seed_node(nodes, b, blocks, 0);
    ASSERT_FALSE(HasFatalFailure());
    // b names v, its permanent peer, and dials v's listener once its network leaves OFFLINE.
    nodes.peerOneWay(b, v);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    ASSERT_EQ(nodes.command(v, c_chain_info).num("atoms"), (int64_t)c_blocks) << nodes.logTail(v, 20);
    ASSERT_TRUE(nodes.command(v, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    std::vector<std::unique_ptr<outside::peer>> askers;
    for (size_t k = 0; k < c_readers; k++) {
        std::unique_ptr<outside::peer> p = dial_crowd_peer(nodes, v, k, "hostile links tail asker");
        ASSERT_TRUE(p);
        askers.push_back(std::move(p));
    }
    ASSERT_TRUE(nodes.waitFor(v, crowd_links({&askers}), crowd_up(askers), zyr_test::scaled_ms(10000)));

    // Each asks from atom 46 on (the last two), and then reads nothing.
    zyr_hash_fast_t from;
    zyr_hash_fast(blocks[c_blocks - 3].data(), blocks[c_blocks - 3].size(), &from);
    const std::string req = std::string((const char *)&from, sizeof(from)) + outside::le(c_blocks - 2, 8);
    for (auto &p : askers)
        ASSERT_TRUE(p->write(p->data_packet(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ, chain_pkt(req), 'C')));
    // The honest node synchronises meanwhile.
    ASSERT_TRUE(nodes.command(b, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    EXPECT_TRUE(nodes.waitFor(b, c_chain_info, [&](const ZyrTestNodeReply &i) { return i.num("atoms") == (int64_t)c_blocks; },
                              zyr_test::scaled_ms(60000)))
        << nodes.command(b, c_chain_info).text() << nodes.logTail(v, 20);
    EXPECT_GE(log_count(nodes, v, "past the node's bound of"), 1u) << "the non-readers passed the bound";
    EXPECT_EQ(log_count(nodes, v, "closing the link to node " + nodes.addrText(b)), 0u) << nodes.logTail(v, 30);
    askers.clear();  // they hang up
    EXPECT_TRUE(nodes.stop(v)) << nodes.statusText(v);
}

// A peer asks for a chain of 1 MiB atoms and does not read: the sending step stops once the link
// holds 4 MiB (the window would allow 17 atoms), so the link holds at most 4 MiB and an atom or
// two;
// once the peer reads, the rest of the window follows (the channel's timer wakes the step).
TEST(HostileSync, TheSendingStepWaitsWhileTheLinkHoldsFourMiB)
{
    constexpr size_t c_blocks = 24, c_atom = 1u << 20;
    const std::vector<std::vector<uint8_t>> blocks = big_blocks(c_blocks, c_atom);
    ZyrTestNodes nodes;
    size_t v = nodes.add("victim");
    seed_node(nodes, v, blocks, c_blocks);
    ASSERT_FALSE(HasFatalFailure());
    nodes.listen(v);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    ASSERT_EQ(nodes.command(v, c_chain_info).num("atoms"), (int64_t)c_blocks) << nodes.logTail(v, 20);
    ASSERT_TRUE(nodes.command(v, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    // The reader dials the victim's listener with the real handshake.
    std::string error;
    std::unique_ptr<outside::peer> reader_peer = outside::dial_as(nodes, v, "hostile sync reader", "RCGEND", &error);
    ASSERT_TRUE(reader_peer) << error;
    outside::peer &peer = *reader_peer;
    const uint64_t reader = peer.self;
    const std::string links = R"({"op":"links","addrs":[")" + addr_text(reader) + "\"]}";
    ASSERT_TRUE(nodes.waitFor(v, links, [&](const ZyrTestNodeReply &r) {
        return link_to(r, addr_text(reader)).flag("up");
    }, zyr_test::scaled_ms(10000)));
    zyr_chain_ch_sync_request_t req = {};
    ASSERT_TRUE(peer.write(peer.data_packet(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ,
                                            chain_pkt(std::string((const char *)&req, sizeof(req))), 'C')));
    auto held = [&] { return link_to(nodes.command(v, links), addr_text(reader)).num("held"); };
    // It fills to the wait's mark, and stays there for a while the peer does not read.
    int64_t most = 0;
    ASSERT_TRUE(nodes.waitFor(v, links, [&](const ZyrTestNodeReply &r) {
        most = std::max(most, link_to(r, addr_text(reader)).num("held"));
        return most >= (int64_t)(4u << 20);
    }, zyr_test::scaled_ms(10000))) << most;
    // One atom past the mark at its wire size, and one more while the worker writes a copy it took
    // (the copy's room goes back before its bytes count as unsent).
    const int64_t bound = (4 << 20) + 2 * (int64_t)c_atom + (256 << 10);
    for (auto t0 = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - t0 < std::chrono::seconds(2);) {
        most = std::max(most, held());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_LE(most, bound) << "the link held " << most << " bytes";
    // Read: the window's 17 atoms arrive, no more without an acknowledgement.
    size_t chains = 0;
    std::vector<outside::received_packet> got;
    for (auto t0 = std::chrono::steady_clock::now();
         chains < 17 && std::chrono::steady_clock::now() - t0 < zyr_test::scaled(std::chrono::seconds(20));) {
        got.clear();
        if (!peer.read(100, &got))
            break;
        for (const outside::received_packet &p : got)
            chains += p.channel == 'C' && p.type == ZYR_CHAIN_CH_PKT_TYPE_CHAIN;
    }
    EXPECT_EQ(chains, 17u);
    EXPECT_TRUE(nodes.stop(v)) << nodes.statusText(v);
}

// The hostile node h's answer to node `to` on channel 'C', sent by the test through h's own
// channel (captured, so that h's handler answers nothing itself): a chain packet of the type
// with the payload and, when not 0, the atom number num_plus1 - 1 in its header.
bool hostile_send(ZyrTestNodes &nodes, size_t h, size_t to, int type, const std::string &payload,
                  uint64_t num_plus1 = 0)
{
    return nodes
        .command(h, R"({"op":"chain_ch_send","net":"Dunmoor","chain":"main","addr":")" + nodes.addrText(to) +
                        R"(","type":)" + std::to_string(type) + R"(,"version":2,"payload":")" +
                        seeded_chain::hex(payload.data(), payload.size()) + "\"" +
                        (num_plus1 ? ",\"num\":" + std::to_string(num_plus1 - 1) : std::string()) + "}")
        .ok();
}

// How many sync requests from node `from` the hostile node h has captured since it was last
// asked (taken off its list).
size_t hostile_requests(ZyrTestNodes &nodes, size_t h, size_t from)
{
    size_t n = 0;
    for (const ZyrTestNodeReply &p : nodes.command(h, R"({"op":"chain_ch_received","clear":true})").objects("packets"))
        n += p.num("type") == ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ && p.str("from") == nodes.addrText(from);
    return n;
}

// A permanent peer, first in the node's list, that answers the sync request with a summary of
// 2^64 - 1 atoms and then, in one case, goes on sending summaries and junk atoms for good, in the
// other hangs up, in the others announces the chain's 40 atoms and drips one valid atom every 2 s
// (alone, or with 12 copies of an atom the node holds, or with 12 junk atoms) or every second
// with one copy: each time the node gives it up within its synchronisation time-out (5 s), takes
// the chain from the next permanent node and goes ONLINE, and logs a failed send to the gone
// peer at most a few times. (The copies once counted as delivered: 12 with each atom, or one
// with an atom every second, passed for the 8 due in 5 s.) The hostile peer is a node of its
// own whose channel 'C' the test speaks for; the next permanent node is cut off at the sockets
// until the node has linked the hostile one, so that the hostile one is asked first.
TEST(HostileSync, APeerThatNeverFinishesTheExchangeIsLeftForTheNext)
{
    struct row {
        const char *name;
        bool hangs_up;
        int drip_every;  // announces the chain's 40 atoms and sends one valid atom every so many ticks
        int copies = 0;  // of the atom before the one just sent, which the node holds
        int junk = 0;    // atoms the node refuses
    };
    for (const row &r : {row{"keeps the exchange open", false, 0}, row{"hangs up", true, 0},
                         row{"drips valid atoms", false, 7}, row{"drips valid atoms with one copy", false, 3, 1},
                         row{"drips valid atoms with 12 copies", false, 7, 12},
                         row{"drips valid atoms with 12 junk atoms", false, 7, 0, 12}}) {
        SCOPED_TRACE(r.name);
        const seeded_chain::chain_datums datums = seeded_chain::make_datums(40);
        const std::vector<std::vector<uint8_t>> blocks = seeded_chain::make_blocks(datums);
        ZyrTestNodes nodes;
        size_t a = nodes.add("a"), c = nodes.add("c"), h = nodes.add("hostile");
        seed_node(nodes, a, blocks, blocks.size());
        seed_node(nodes, c, blocks, 0);
        seed_node(nodes, h, blocks, 0);
        ASSERT_FALSE(HasFatalFailure());
        nodes.peerOneWay(c, h);  // first in c's list
        nodes.peerOneWay(c, a);
        nodes.block(c, a);
        ASSERT_TRUE(nodes.startAll()) << nodes.error();
        ASSERT_TRUE(nodes.command(h, R"({"op":"chain_ch_capture"})").ok());
        for (size_t i : {a, h, c})
            ASSERT_TRUE(nodes.command(i, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
        ASSERT_TRUE(nodes.waitFor(c, R"({"op":"net_links","net":"Dunmoor"})", [&](const ZyrTestNodeReply &l) {
            const std::vector<std::string> got = l.list("links");
            return std::find(got.begin(), got.end(), nodes.addrText(h)) != got.end();
        }, zyr_test::scaled_ms(10000))) << nodes.logTail(c, 30);
        ASSERT_TRUE(nodes.linkLive(c, a)) << nodes.error();

        // The hostile peer answers whatever was asked with a summary that never ends; the node's
        // request to it is never read.
        zyr_chain_ch_summary_t sum = {};
        sum.num_cur = 1;
        sum.num_last = UINT64_MAX;
        const std::string summary((const char *)&sum, sizeof(sum));
        const auto t0 = std::chrono::steady_clock::now();
        bool online = false;
        size_t dripped = 0;
        bool asked = false;
        // Dripped by the clock, one atom every drip_every ticks' worth of 300 ms, so a slow
        // command round trip on a loaded machine stretches no gap towards the sync time-out.
        auto last_drip = t0;
        for (int tick = 0; !online && std::chrono::steady_clock::now() - t0 < zyr_test::scaled(std::chrono::seconds(20));
             tick++) {
            if (r.drip_every) {
                // Each request is answered with a summary of the whole chain, then one atom every
                // few ticks (with its copies or junk), each within the synchronisation time-out of
                // the last: progress as the node counted it before, at a pace that would take 40 s
                // or more for the chain.
                for (size_t q = hostile_requests(nodes, h, c); q; q--) {
                    zyr_chain_ch_summary_t drip = {};
                    drip.num_cur = 1 + dripped;
                    drip.num_last = blocks.size();
                    hostile_send(nodes, h, c, ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY,
                                 std::string((const char *)&drip, sizeof(drip)));
                    asked = true;
                }
                const auto now = std::chrono::steady_clock::now();
                if (asked && (dripped == 0 || now - last_drip >= r.drip_every * std::chrono::milliseconds(300)) &&
                    dripped < blocks.size()) {
                    last_drip = now;
                    const std::vector<uint8_t> &b = blocks[dripped];
                    hostile_send(nodes, h, c, ZYR_CHAIN_CH_PKT_TYPE_CHAIN,
                                 std::string((const char *)b.data(), b.size()), dripped + 2);
                    dripped++;
                    for (int k = 0; dripped > 1 && k < r.copies; k++) {
                        const std::vector<uint8_t> &held = blocks[dripped - 2];
                        hostile_send(nodes, h, c, ZYR_CHAIN_CH_PKT_TYPE_CHAIN,
                                     std::string((const char *)held.data(), held.size()), dripped);
                    }
                    for (int k = 0; k < r.junk; k++)
                        hostile_send(nodes, h, c, ZYR_CHAIN_CH_PKT_TYPE_CHAIN, std::string(64, (char)('j' + k)),
                                     dripped + 1);
                }
            } else if (!r.hangs_up || tick < 3) {
                hostile_send(nodes, h, c, ZYR_CHAIN_CH_PKT_TYPE_CHAIN_SUMMARY, summary);
                hostile_send(nodes, h, c, ZYR_CHAIN_CH_PKT_TYPE_CHAIN, std::string(64, 'j'), tick + 2);
            } else if (tick == 3) {
                EXPECT_TRUE(nodes.stop(h)) << nodes.statusText(h);  // the hostile node hangs up
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            online = nodes.command(c, c_net_info).str("state") == "ONLINE";
        }
        EXPECT_TRUE(online) << nodes.logTail(c, 30);
        EXPECT_EQ(nodes.command(c, c_chain_info).num("atoms"), 40);
        EXPECT_LE(log_count(nodes, c, "Can't send sync request"), 3u);
        EXPECT_GE(log_count(nodes, c, "synchronising from the next link"), 1u);
        // A dripping peer is left for its pace, whatever else it sends with its atoms.
        if (r.drip_every)
            EXPECT_GE(log_count(nodes, c, "fewer than the 8 due"), 1u) << nodes.logTail(c, 30);
    }
}

// Two nodes ONLINE without permanent peers (set so, as validators of a round are): the one that
// holds 20 of the 40 blocks asks the other for the rest over channel 'C' and takes them.
TEST(ChainFetch, ANodeWithoutPermanentPeersTakesTheBlocksItAsksFor)
{
    const seeded_chain::chain_datums datums = seeded_chain::make_datums(40);
    const std::vector<std::vector<uint8_t>> blocks = seeded_chain::make_blocks(datums);
    ZyrTestNodes nodes;
    size_t a = nodes.add("a"), b = nodes.add("b");
    seed_node(nodes, a, blocks, 40);
    seed_node(nodes, b, blocks, 20);
    ASSERT_FALSE(HasFatalFailure());
    // a names b and dials it; b names no peer and takes the link on its listener.
    nodes.peerOneWay(a, b);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    for (size_t i : {a, b})
        ASSERT_TRUE(nodes.command(i, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    ASSERT_TRUE(nodes.waitPeersUp("Dunmoor"));
    ASSERT_EQ(nodes.command(b, c_chain_info).num("atoms"), 20);

    // From b's last block (number 20 on the wire), as the validator's fetch asks.
    zyr_hash_fast_t last;
    zyr_hash_fast(blocks[19].data(), blocks[19].size(), &last);
    const std::string req = std::string((const char *)&last, sizeof(last)) + outside::le(20, 8);
    ZyrTestNodeReply sent = nodes.command(b, R"({"op":"chain_ch_send","net":"Dunmoor","chain":"main","addr":")" +
                                                 nodes.addrText(a) + R"(","type":)" +
                                                 std::to_string(ZYR_CHAIN_CH_PKT_TYPE_CHAIN_REQ) +
                                                 R"(,"version":2,"payload":")" +
                                                 seeded_chain::hex(req.data(), req.size()) + "\"}");
    ASSERT_TRUE(sent.ok()) << sent.text();
    EXPECT_TRUE(nodes.waitFor(b, c_chain_info, [](const ZyrTestNodeReply &i) { return i.num("atoms") == 40; },
                              zyr_test::scaled_ms(10000)));
    EXPECT_EQ(nodes.command(b, c_chain_info).str("last_hash"), nodes.command(a, c_chain_info).str("last_hash"));
    EXPECT_EQ(log_count(nodes, a, "is offline"), 0u);
}

}  // namespace
