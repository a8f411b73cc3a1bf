// Three test nodes started from their configuration folders alone: each listens on a loopback
// address of its own and its network file names the other two as permanent peers, by address
// and host. Their link managers dial each other through the listeners (the encrypted client's
// handshake, nothing made by the test); the empty nodes take the chain of the first, a mempool
// record of one reaches the others, and a node that ends and starts again is linked again.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "tests/chain/node/testnode/seeded_chain.h"
#include "tests/chain/node/testnode/test_node_client.h"

namespace {

using namespace seeded_chain;

std::string cmd(const char *op, const std::string &extra = "")
{
    return std::string("{\"op\":\"") + op + "\",\"net\":\"Dunmoor\",\"chain\":\"main\"" + extra + "}";
}

TEST(ConfigLinks, NodesFromTheirFoldersLinkTakeTheChainAndShareTheMempool)
{
    const std::vector<std::vector<uint8_t>> blocks = make_blocks(make_datums(20));
    const std::string genesis = genesis_text(blocks[0]);
    ZyrTestNodes nodes;
    const size_t a = nodes.add("a"), b = nodes.add("b"), c = nodes.add("c");
    const std::vector<size_t> all = {a, b, c};
    for (size_t i : all) {
        std::vector<size_t> others;
        for (size_t j : all)
            if (j != i)
                others.push_back(j);
        nodes.addNetwork(i, "Dunmoor", c_dunmoor, "ZORB", {"main"}, nodes.peerLines(others));
        write_chain_cfg(nodes.folder(i), "main", 1, genesis);
        std::ofstream(nodes.folder(i) + "/node.cfg", std::ios::app) << "[chain]\nsync_timeout=5\n";
    }
    write_cell(nodes.folder(a), "main", 1, blocks);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(nodes.startAll()) << nodes.error();

    for (size_t i : all)
        ASSERT_TRUE(nodes.command(i, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    auto links_of = [&](size_t i) {
        std::vector<std::string> expected;
        for (size_t j : all)
            if (j != i)
                expected.push_back(nodes.addrText(j));
        std::sort(expected.begin(), expected.end());
        return expected;
    };
    auto linked = [&](size_t i) {
        return nodes.waitFor(i, R"({"op":"net_links","net":"Dunmoor"})", [&](const ZyrTestNodeReply &r) {
            std::vector<std::string> got = r.list("links");
            std::sort(got.begin(), got.end());
            return got == links_of(i);
        }, 20000);
    };
    for (size_t i : all)
        ASSERT_TRUE(linked(i)) << "node " << i;
    // The links are the client's own: a verified handshake with each peer's listener, and the
    // peer's accepted stream.
    auto logged = [&](size_t i, const std::string &text) {
        return nodes.logTail(i, 1000000).find(text) != std::string::npos;
    };
    EXPECT_TRUE(logged(a, "Verified stream sign from node " + nodes.addrText(b)));
    EXPECT_TRUE(logged(b, "Link from node " + nodes.addrText(a)));

    const std::string chain_info = R"({"op":"chain_info","net":"Dunmoor","chain":"main"})";
    for (size_t i : {b, c})
        EXPECT_TRUE(nodes.waitFor(i, chain_info, [&](const ZyrTestNodeReply &r) { return r.num("atoms") == 20; }, 20000))
            << "node " << i;
    EXPECT_EQ(nodes.command(c, chain_info).str("last_hash"), nodes.command(a, chain_info).str("last_hash"));

    auto holds = [&](const std::string &hash) {
        return [hash](const ZyrTestNodeReply &r) {
            std::vector<std::string> held = r.list("hashes");
            return std::find(held.begin(), held.end(), hash) != held.end();
        };
    };
    ZyrTestNodeReply added = nodes.command(c, cmd("mempool_add", R"(,"data":"datum of c")"));
    ASSERT_TRUE(added.ok()) << added.text();
    for (size_t i : {a, b})
        EXPECT_TRUE(nodes.waitFor(i, cmd("mempool_list"), holds(added.str("hash")), 10000)) << "node " << i;

    // b ends; started again from its folder, it is linked again (its peers dial it, it dials
    // them) with nothing done by the test but the start, and takes a record of a.
    ASSERT_TRUE(nodes.stop(b)) << nodes.statusText(b);
    ASSERT_TRUE(nodes.start(b)) << nodes.error();
    ASSERT_TRUE(nodes.command(b, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    for (size_t i : all)
        ASSERT_TRUE(linked(i)) << "node " << i << " after b came back";
    ZyrTestNodeReply again = nodes.command(a, cmd("mempool_add", R"(,"data":"datum of a")"));
    ASSERT_TRUE(again.ok()) << again.text();
    EXPECT_TRUE(nodes.waitFor(b, cmd("mempool_list"), holds(again.str("hash")), 10000));

    for (size_t i : all)
        EXPECT_TRUE(nodes.stop(i)) << nodes.statusText(i);
}

}  // namespace
