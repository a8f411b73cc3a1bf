// Node links against peers that do not play by the rules, between test node processes: a peer
// of the test's own that dials the node's listener with the real handshake and names every
// session id in SERVICE packets, a peer that reads nothing beside an honest one the node
// synchronises from (named peers over the listener), and two named peers that each have more to
// send than a socket buffer holds (channel 'C' carries their packets).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/chain/node/testnode/outside_peer.h"
#include "tests/chain/node/testnode/seeded_chain.h"
#include "tests/chain/node/testnode/test_node_client.h"

namespace {

constexpr int c_flood_type = 0x70;  // a channel 'C' packet type no node sends of itself

using outside::addr_text;
using outside_peer = outside::peer;

using outside::link_to;
using outside::log_count;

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

// An outside peer of the test's own on a stream it dialled to node i's listener with the real
// handshake, under a key made from the seed, with the test channel (its address is the key's).
struct dialled_peer {
    uint64_t addr = 0;
    std::unique_ptr<outside_peer> peer;
    std::string error;
};
dialled_peer dial_as(ZyrTestNodes &nodes, size_t i, const std::string &seed)
{
    dialled_peer out;
    out.peer = outside::dial_as(nodes, i, seed, "T", &out.error);
    out.addr = out.peer ? out.peer->self : 0;
    return out;
}

// Nodes a and b name each other as peers in network Dunmoor, ONLINE and linked.
void start_linked(ZyrTestNodes &nodes, size_t a, size_t b)
{
    nodes.peer(a, b);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    for (size_t i : {a, b})
        ASSERT_TRUE(nodes.command(i, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    ASSERT_TRUE(nodes.waitPeersUp("Dunmoor"));
}

// A record placed in node `from`'s mempool reaches node `to`'s: their link carries the node's
// own channels.
bool record_reaches(ZyrTestNodes &nodes, size_t from, size_t to, const std::string &data)
{
    ZyrTestNodeReply added =
        nodes.command(from, R"({"op":"mempool_add","net":"Dunmoor","chain":"main","data":")" + data + "\"}");
    if (!added.ok())
        return false;
    return nodes.waitFor(to, R"({"op":"mempool_list","net":"Dunmoor","chain":"main"})", [&](const ZyrTestNodeReply &r) {
        const std::vector<std::string> held = r.list("hashes");
        return std::find(held.begin(), held.end(), added.str("hash")) != held.end();
    }, 10000);
}

// A stream that has its session refuses a SERVICE packet: a peer that names every session id
// from its established stream opens nothing, and its hanging up frees nothing of another link.
TEST(NodeLinks, ServicePacketsForEverySessionIdFromALinkOpenNothing)
{
    ZyrTestNodes nodes;
    size_t a = nodes.add("a"), b = nodes.add("b");
    for (size_t i : {a, b})
        nodes.addNetwork(i, "Dunmoor", seeded_chain::c_dunmoor, "ZORB", {"main"});
    ASSERT_NO_FATAL_FAILURE(start_linked(nodes, a, b));
    dialled_peer x = dial_as(nodes, a, "node links outsider");
    ASSERT_TRUE(x.peer) << x.error << nodes.logTail(a, 30);
    outside_peer &peer = *x.peer;
    const std::string links = R"({"op":"links"})", hostile = addr_text(x.addr);

    // Every id a session can have, then a packet of the stream's own: it arrives once all the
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

    // The link between a and b carries the node's own channels; then the hostile peer hangs
    // up and that link still does, both ways.
    ASSERT_TRUE(record_reaches(nodes, a, b, "before the hang-up"));
    ::shutdown(peer.fd, SHUT_RDWR);
    ASSERT_TRUE(nodes.waitFor(a, links, [&](const ZyrTestNodeReply &r) { return !link_to(r, hostile).flag("up"); }, 5000));
    EXPECT_TRUE(record_reaches(nodes, b, a, "after the hang-up, from b"));
    EXPECT_TRUE(record_reaches(nodes, a, b, "after the hang-up, from a"));
    EXPECT_TRUE(nodes.stop(a)) << nodes.statusText(a);
    EXPECT_TRUE(nodes.stop(b)) << nodes.statusText(b);
}

// A peer that reads nothing holds none of the node's worker: the node synchronises an honest
// peer's chain meanwhile, and the stalled stream is closed once its unsent output passes the
// bound.
TEST(NodeLinks, APeerThatReadsNothingNeitherStopsSynchronisationNorKeepsItsLink)
{
    using namespace seeded_chain;
    const chain_datums datums = make_datums(40);
    const std::vector<std::vector<uint8_t>> blocks = make_blocks(datums);
    ZyrTestNodes nodes;
    size_t a = nodes.add("a"), b = nodes.add("b");
    seed_pair(nodes, a, b, blocks);
    ASSERT_FALSE(HasFatalFailure());
    nodes.peer(a, b);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    dialled_peer stalled = dial_as(nodes, b, "node links stalled peer");  // never read
    ASSERT_TRUE(stalled.peer) << stalled.error << nodes.logTail(b, 30);
    const std::string links = R"({"op":"links"})", stalled_addr = addr_text(stalled.addr);

    // About 40 MB toward the stalled peer: far more than its socket buffer, and past the bound
    // (sent once b holds the stream by the peer's address).
    ASSERT_TRUE(nodes.waitFor(b, send_cmd(stalled_addr, std::string(16000, 's'), 2500),
                              [](const ZyrTestNodeReply &r) { return r.ok(); }, 5000));
    for (size_t i : {a, b})
        ASSERT_TRUE(nodes.command(i, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    auto online = [](const ZyrTestNodeReply &r) { return r.str("state") == "ONLINE"; };
    ASSERT_TRUE(nodes.waitFor(b, R"({"op":"net_info","net":"Dunmoor"})", online, 15000));
    EXPECT_TRUE(nodes.waitFor(b, R"({"op":"chain_info","net":"Dunmoor","chain":"main"})",
                              [](const ZyrTestNodeReply &r) { return r.num("atoms") == 40; }, 15000));
    EXPECT_TRUE(nodes.waitFor(b, links, [&](const ZyrTestNodeReply &r) { return !link_to(r, stalled_addr).flag("up"); },
                              10000));
    EXPECT_EQ(log_count(nodes, b, "does not take what is sent to it"), 1u);
    EXPECT_TRUE(nodes.stop(b)) << nodes.statusText(b);
}

// Node i has captured n channel 'C' packets of the flood's type from the node at addr.
std::function<bool(const ZyrTestNodeReply &)> flood_from(const std::string &addr, size_t n)
{
    return [addr, n](const ZyrTestNodeReply &r) {
        const std::vector<ZyrTestNodeReply> got = r.objects("packets");
        return (size_t)std::count_if(got.begin(), got.end(), [&](const ZyrTestNodeReply &p) {
                   return p.num("type") == c_flood_type && p.str("from") == addr && p.num("size") == 16000;
               }) >= n;
    };
}

// Two nodes that each have more to send than a socket buffer holds, over the link their network
// files make: one is stopped while the other sends it 100 channel 'C' packets of 16 kB, then goes
// on and sends 100 back at once (the first holds what the sockets did not take meanwhile); each
// gets every packet of the other, and the link carries a mempool record both ways after:
// nothing deadlocks.
TEST(NodeLinks, TwoNodesWithFullBuffersTowardEachOtherDoNotDeadlock)
{
    ZyrTestNodes nodes;
    size_t a = nodes.add("a"), b = nodes.add("b");
    for (size_t i : {a, b})
        nodes.addNetwork(i, "Dunmoor", seeded_chain::c_dunmoor, "ZORB", {"main"});
    ASSERT_NO_FATAL_FAILURE(start_linked(nodes, a, b));
    for (size_t i : {a, b})
        ASSERT_TRUE(nodes.command(i, R"({"op":"chain_ch_capture"})").ok());
    auto flood = [&](const std::string &to, size_t count) {
        return R"({"op":"chain_ch_send","net":"Dunmoor","chain":"main","addr":")" + to + R"(","type":)" +
               std::to_string(c_flood_type) + R"(,"payload":"66","size":16000,"count":)" + std::to_string(count) + "}";
    };
    const std::string received = R"({"op":"chain_ch_received"})";
    ASSERT_EQ(::kill(nodes.pid(b), SIGSTOP), 0);
    // More than the sockets take: a holds the rest for b. How much the kernel takes for a peer
    // that reads nothing depends on the machine's TCP buffer settings: a sends 400 packets at a
    // time (6.4 MB) until it holds some, at most 1600 (25.6 MB, below what one link may hold).
    // Few and large, so that it holds some well within the time a's link gives a silent peer
    // (about 15 s), however slowly a loaded machine sends them.
    const std::string a_links = R"({"op":"links","addrs":[")" + nodes.addrText(b) + "\"]}";
    size_t sent_count = 0;
    bool held = false;
    while (!held && sent_count < 1600) {
        ZyrTestNodeReply sent = nodes.command(a, flood(nodes.addrText(b), 400));
        ASSERT_TRUE(sent.ok()) << sent.text() << " after " << sent_count << " packets";
        EXPECT_EQ(sent.num("refused"), 0);
        sent_count += 400;
        // A probe: when the sockets took all of these, a sends more (a miss is no failure).
        held = nodes.reaches(a, a_links, [&](const ZyrTestNodeReply &r) {
            return link_to(r, nodes.addrText(b)).num("held") > 0;
        }, 1000);
    }
    EXPECT_TRUE(held) << sent_count << " packets sent";
    ASSERT_EQ(::kill(nodes.pid(b), SIGCONT), 0);
    const ZyrTestNodeReply back = nodes.command(b, flood(nodes.addrText(a), sent_count));
    ASSERT_TRUE(back.ok()) << back.text();
    EXPECT_EQ(back.num("refused"), 0);
    EXPECT_TRUE(nodes.waitFor(b, received, flood_from(nodes.addrText(a), sent_count), 20000 + 100 * sent_count));
    EXPECT_TRUE(nodes.waitFor(a, received, flood_from(nodes.addrText(b), sent_count), 20000 + 100 * sent_count));
    EXPECT_TRUE(record_reaches(nodes, a, b, "after the floods, from a"));
    EXPECT_TRUE(record_reaches(nodes, b, a, "after the floods, from b"));
    EXPECT_TRUE(nodes.stop(a)) << nodes.statusText(a);
    EXPECT_TRUE(nodes.stop(b)) << nodes.statusText(b);
}

}  // namespace
