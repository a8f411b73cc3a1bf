// Node links against peers that do not play by the rules, between test node processes: a peer
// of the test's own (its end of a --link pair) that names every session id in SERVICE packets,
// a peer that reads nothing beside an honest one the node synchronises from, and two nodes
// that each have more to send than a socket buffer holds.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sdk/crypto/zyr_enc_key.h"
#include "sdk/net/zyr_stream_ch.h"
#include "tests/chain/node/testnode/seeded_chain.h"
#include "tests/chain/node/testnode/test_node_client.h"

namespace {

constexpr uint64_t c_outsider = 0x0BAD00000000F00Dull;

std::string addr_text(uint64_t a)
{
    char buf[24];
    std::snprintf(buf, sizeof(buf), "%04X::%04X::%04X::%04X", (unsigned)(a >> 48) & 0xFFFF, (unsigned)(a >> 32) & 0xFFFF,
                  (unsigned)(a >> 16) & 0xFFFF, (unsigned)a & 0xFFFF);
    return buf;
}

std::string le(uint64_t v, int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s.push_back((char)(v >> (8 * i)));
    return s;
}

const std::string c_sig("\xA0\x95\x96\xA9\x9E\x5C\xFB\xFA", 8);

// The peer at the test's end of a link: it speaks the stream format with the key both ends
// of a test node link derive from the two addresses.
struct outside_peer {
    int fd;
    uint64_t self, node;
    uint64_t seq = 0;
    zyr_enc_key_t *key;
    outside_peer(int a_fd, uint64_t a_self, uint64_t a_node) : fd(a_fd), self(a_self), node(a_node)
    {
        uint64_t lo = std::min(a_self, a_node), hi = std::max(a_self, a_node);
        uint8_t seed[16];
        memcpy(seed, &lo, 8);
        memcpy(seed + 8, &hi, 8);
        static const char c_secret[] = "zyr test node link";
        key = zyr_enc_key_new_generate(ZYR_ENC_KEY_TYPE_SALSA2012, c_secret, sizeof(c_secret) - 1, seed, sizeof(seed), 32);
    }
    ~outside_peer() { zyr_enc_key_delete(key); }
    std::string header(uint32_t size, uint8_t type) const
    {
        return c_sig + le(size, 4) + le((uint64_t)time(nullptr), 8) + std::string(1, (char)type) + le(self, 8) + le(node, 8);
    }
    // A test-channel packet, enciphered.
    std::string data_packet(uint8_t type, const std::string &data)
    {
        zyr_stream_ch_pkt_hdr_t h = {};
        h.id = 'T';
        h.type = type;
        h.seq_id = seq++;
        h.data_size = (uint32_t)data.size();
        std::string plain = std::string((const char *)&h, sizeof(h)) + data;
        std::string cipher(zyr_enc_code_out_size(key, plain.size(), ZYR_ENC_DATA_RAW) + 1, '\0');
        cipher.resize(zyr_enc_code(key, plain.data(), plain.size(), cipher.data(), cipher.size(), ZYR_ENC_DATA_RAW));
        return header((uint32_t)cipher.size(), 0x00) + cipher;
    }
    // The 46-byte SERVICE packet naming a session id, not enciphered.
    std::string service_packet(uint32_t id) const { return header(9, 0xFF) + le(id, 4) + std::string(5, '\0'); }
    bool write(const std::string &bytes) const
    {
        size_t off = 0;
        while (off < bytes.size()) {
            ssize_t n = send(fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            off += (size_t)n;
        }
        return true;
    }
};

ZyrTestNodeReply link_to(const ZyrTestNodeReply &links, const std::string &addr)
{
    for (const ZyrTestNodeReply &l : links.objects("links"))
        if (l.str("addr") == addr)
            return l;
    return ZyrTestNodeReply();
}

// Lines of the node's whole log file that hold the fragment.
size_t log_count(ZyrTestNodes &nodes, size_t i, const std::string &fragment)
{
    std::istringstream all(nodes.logTail(i, 1u << 30));
    size_t n = 0;
    for (std::string l; std::getline(all, l);)
        n += l.find(fragment) != std::string::npos;
    return n;
}

std::string send_cmd(const std::string &to, const std::string &data, int count = 1, int type = 1)
{
    return "{\"op\":\"send\",\"addr\":\"" + to + "\",\"data\":\"" + data + "\",\"type\":" + std::to_string(type) +
           ",\"count\":" + std::to_string(count) + "}";
}

// Node i has had n test-channel packets from the node at addr.
std::function<bool(const ZyrTestNodeReply &)> received_from(const std::string &addr, int64_t n)
{
    return [addr, n](const ZyrTestNodeReply &r) { return link_to(r, addr).num("received") >= n; };
}

// A stream that has its session refuses a SERVICE packet: a peer that names every session id
// from its established link opens nothing, and its hanging up frees nothing of another link.
TEST(NodeLinks, ServicePacketsForEverySessionIdFromALinkOpenNothing)
{
    ZyrTestNodes nodes;
    size_t a = nodes.add("a"), b = nodes.add("b");
    nodes.link(a, b);
    outside_peer peer(nodes.linkOutside(a, c_outsider), c_outsider, 0x1111222233330001ull);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    const std::string links = R"({"op":"links"})", hostile = addr_text(c_outsider);
    ASSERT_TRUE(nodes.waitFor(a, links, [&](const ZyrTestNodeReply &r) {
        return link_to(r, hostile).flag("up") && link_to(r, nodes.addrText(b)).flag("up");
    }));

    // Every id a session can have, then a packet of the link's own: it arrives once all the
    // SERVICE packets before it were read.
    std::string scan;
    for (uint32_t id = 0; id < 0x7FFF; id++)
        scan += peer.service_packet(id);
    ASSERT_TRUE(peer.write(scan + peer.data_packet(7, "after the scan")));
    ASSERT_TRUE(nodes.waitFor(a, links, received_from(hostile, 1), 10000));
    EXPECT_EQ(log_count(nodes, a, "was found with media_id"), 0u);
    size_t refused = log_count(nodes, a, "has a session already");
    EXPECT_GE(refused, 1u);
    EXPECT_LE(refused, 20u) << "32767 refusals are logged at most once a second";

    // Both links work; then the hostile peer hangs up and the other link still does.
    ASSERT_TRUE(nodes.command(a, send_cmd(nodes.addrText(b), "ping-1")).ok());
    ASSERT_TRUE(nodes.waitFor(a, links, received_from(nodes.addrText(b), 1), 5000));
    nodes.closeOutside(peer.fd);
    ASSERT_TRUE(nodes.waitFor(a, links, [&](const ZyrTestNodeReply &r) { return !link_to(r, hostile).flag("up"); }, 5000));
    ASSERT_TRUE(nodes.command(b, send_cmd(nodes.addrText(a), "ping-2")).ok());
    ASSERT_TRUE(nodes.waitFor(b, links, received_from(nodes.addrText(a), 1), 5000));
    ASSERT_TRUE(nodes.command(a, send_cmd(nodes.addrText(b), "ping-3")).ok());
    EXPECT_TRUE(nodes.waitFor(a, links, received_from(nodes.addrText(b), 2), 5000));
    EXPECT_TRUE(nodes.stop(a)) << nodes.statusText(a);
    EXPECT_TRUE(nodes.stop(b)) << nodes.statusText(b);
}

// A peer that reads nothing holds none of the node's worker: the node synchronises an honest
// peer's chain meanwhile, and the stalled link is closed once its unsent output passes the bound.
TEST(NodeLinks, APeerThatReadsNothingNeitherStopsSynchronisationNorKeepsItsLink)
{
    using namespace seeded_chain;
    const chain_datums datums = make_datums(40);
    const std::vector<std::vector<uint8_t>> blocks = make_blocks(datums);
    ZyrTestNodes nodes;
    size_t a = nodes.add("a"), b = nodes.add("b");
    seed_pair(nodes, a, b, blocks);
    ASSERT_FALSE(HasFatalFailure());
    nodes.link(a, b);
    int stalled = nodes.linkOutside(b, c_outsider);  // never read
    ASSERT_GE(stalled, 0);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    const std::string links = R"({"op":"links"})", stalled_addr = addr_text(c_outsider);
    ASSERT_TRUE(nodes.waitFor(b, links, [&](const ZyrTestNodeReply &r) { return link_to(r, stalled_addr).flag("up"); }));

    // About 40 MB toward the stalled peer: far more than its socket buffer, and past the bound.
    ASSERT_TRUE(nodes.command(b, send_cmd(stalled_addr, std::string(16000, 's'), 2500)).ok());
    for (size_t i : {a, b})
        ASSERT_TRUE(nodes.command(i, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    auto online = [](const ZyrTestNodeReply &r) { return r.str("state") == "ONLINE"; };
    ASSERT_TRUE(nodes.waitFor(b, R"({"op":"net_info","net":"Dunmoor"})", online, 15000));
    EXPECT_EQ(nodes.command(b, R"({"op":"chain_info","net":"Dunmoor","chain":"main"})").num("atoms"), 40);
    EXPECT_TRUE(nodes.waitFor(b, links, [&](const ZyrTestNodeReply &r) { return !link_to(r, stalled_addr).flag("up"); },
                              10000));
    EXPECT_EQ(log_count(nodes, b, "does not take what is sent to it"), 1u);
    EXPECT_TRUE(nodes.stop(b)) << nodes.statusText(b);
}

// Two nodes that each have more to send than a socket buffer holds: one is stopped while the
// other sends it 100 pings of 16 kB, then goes on and both send at once; nothing deadlocks.
TEST(NodeLinks, TwoNodesWithFullBuffersTowardEachOtherDoNotDeadlock)
{
    ZyrTestNodes nodes;
    size_t a = nodes.add("a"), b = nodes.add("b");
    nodes.link(a, b);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    const std::string links = R"({"op":"links"})", big(16000, 'p');
    ASSERT_TRUE(nodes.waitFor(a, links, [&](const ZyrTestNodeReply &r) { return link_to(r, nodes.addrText(b)).flag("up"); }));
    // b's side of the link too: b sends to a by address below, and a link whose handshake b has
    // not finished yet (its answer still unread when b is stopped) has no address on b's side.
    ASSERT_TRUE(nodes.waitFor(b, links, [&](const ZyrTestNodeReply &r) { return link_to(r, nodes.addrText(a)).flag("up"); }));
    ASSERT_EQ(::kill(nodes.pid(b), SIGSTOP), 0);
    ZyrTestNodeReply sent = nodes.command(a, send_cmd(nodes.addrText(b), big, 100));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(::kill(nodes.pid(b), SIGCONT), 0);
    ASSERT_TRUE(sent.ok());
    const ZyrTestNodeReply back = nodes.command(b, send_cmd(nodes.addrText(a), big, 100));
    ASSERT_TRUE(back.ok()) << back.text();
    // b has every ping of a; a every pong of b and every ping of b.
    EXPECT_TRUE(nodes.waitFor(b, links, received_from(nodes.addrText(a), 200), 20000));
    EXPECT_TRUE(nodes.waitFor(a, links, received_from(nodes.addrText(b), 200), 20000));
    EXPECT_TRUE(nodes.stop(a)) << nodes.statusText(a);
    EXPECT_TRUE(nodes.stop(b)) << nodes.statusText(b);
}

}  // namespace
