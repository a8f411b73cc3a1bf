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

#include "tests/chain/node/testnode/outside_peer.h"
#include "tests/chain/node/testnode/seeded_chain.h"
#include "tests/chain/node/testnode/test_node_client.h"

namespace {

constexpr uint64_t c_outsider = 0x0BAD00000000F00Dull;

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

// A stream that has its session refuses a SERVICE packet: a peer that names every session id
// from its established link opens nothing, and its hanging up frees nothing of another link.
TEST(NodeLinks, ServicePacketsForEverySessionIdFromALinkOpenNothing)
{
    ZyrTestNodes nodes;
    size_t a = nodes.add("a"), b = nodes.add("b");
    nodes.link(a, b);
    outside_peer peer(nodes.linkOutside(a, c_outsider), c_outsider, nodes.addr(a));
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
