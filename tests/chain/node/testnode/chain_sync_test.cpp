// Two test node processes joined by a loopback link: node a loads a chain of 40 blocks from the
// cells the test wrote, node b starts empty; once both networks are asked ONLINE, b takes a's
// chain over channel 'C' and goes ONLINE with the same atoms, byte for byte, and with the
// transactions they carry in its ledger. The blocks carry a ZORB declaration, an emission to
// alice, the transaction that takes it, and a line of signed payments from alice to bob.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chain/node/testnode/seeded_chain.h"
#include "tests/chain/node/testnode/test_node_client.h"

namespace {

using namespace seeded_chain;

TEST(ChainSync, AnEmptyNodeTakesTheChainOfAnotherOverChannelC)
{
    const chain_datums datums = make_datums(40);
    const std::vector<std::vector<uint8_t>> blocks = make_blocks(datums);

    ZyrTestNodes nodes;
    size_t a = nodes.add("a"), b = nodes.add("b");
    seed_pair(nodes, a, b, blocks);  // node a's cell written here as a node writes it
    ASSERT_FALSE(HasFatalFailure());
    nodes.peer(a, b);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    const std::string chain_info = R"({"op":"chain_info","net":"Dunmoor","chain":"main"})";
    ASSERT_EQ(nodes.command(a, chain_info).num("atoms"), 40);
    ASSERT_EQ(nodes.command(b, chain_info).num("atoms"), 0);

    for (size_t i : {a, b})
        ASSERT_TRUE(nodes.command(i, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    auto online = [](const ZyrTestNodeReply &r) { return r.str("state") == "ONLINE"; };
    ASSERT_TRUE(nodes.waitFor(b, R"({"op":"net_info","net":"Dunmoor"})", online, 15000));
    EXPECT_TRUE(nodes.waitFor(a, R"({"op":"net_info","net":"Dunmoor"})", online, 5000));

    // The same chain on both, byte for byte, in order.
    std::vector<std::string> expect;
    for (const auto &blk : blocks)
        expect.push_back(hex(blk.data(), blk.size()));
    EXPECT_EQ(nodes.command(b, R"({"op":"chain_atoms","net":"Dunmoor","chain":"main"})").list("atoms"), expect);
    EXPECT_EQ(nodes.command(a, R"({"op":"chain_atoms","net":"Dunmoor","chain":"main"})").list("atoms"), expect);
    EXPECT_EQ(nodes.command(b, chain_info).str("last_hash"), nodes.command(a, chain_info).str("last_hash"));

    // Both ledgers hold every transaction and end with the same balances: a's from its
    // loaded chain, b's from the atoms it took.
    const std::string net = R"("net":"Dunmoor")";
    auto balance = [&](size_t node, const zyr_chain_addr_t &addr) {
        return nodes.command(node, "{\"op\":\"balance\"," + net + ",\"ticker\":\"ZORB\",\"addr\":\"" +
                                       zyr_chain_addr_to_str_static_(&addr).s + "\"}")
            .str("balance");
    };
    for (size_t node : {a, b}) {
        SCOPED_TRACE(node == a ? "node a" : "node b");
        for (const zyr_hash_fast_t &h : datums.tx_hashes) {
            ZyrTestNodeReply r = nodes.command(node, "{\"op\":\"ledger_tx\"," + net + ",\"hash\":\"" + node_test::hex(h) + "\"}");
            EXPECT_TRUE(r.flag("found")) << node_test::hex(h);
            EXPECT_EQ(r.str("ticker"), "ZORB") << node_test::hex(h);
        }
        EXPECT_EQ(balance(node, datums.alice), std::to_string(datums.alice_left));
        EXPECT_EQ(balance(node, datums.bob), std::to_string(datums.bob_got));
        // The chain's blocks object answers spent outputs from the network's ledger: each
        // change but the last is spent, the last one and bob's payments are not.
        auto used = [&](const zyr_hash_fast_t &h, int idx) {
            ZyrTestNodeReply r = nodes.command(node, "{\"op\":\"out_used\"," + net + ",\"chain\":\"main\",\"hash\":\"" +
                                                         node_test::hex(h) + "\",\"idx\":" + std::to_string(idx) + "}");
            EXPECT_TRUE(r.flag("ledger"));
            return r.flag("used");
        };
        EXPECT_TRUE(used(datums.tx_hashes[0], 0));
        EXPECT_TRUE(used(datums.tx_hashes[datums.tx_hashes.size() - 2], 1));
        EXPECT_FALSE(used(datums.tx_hashes.back(), 1));
        EXPECT_FALSE(used(datums.tx_hashes[1], 0));
    }

    // b kept what it took: loaded again from its own cells, its chain and ledger are the same.
    ASSERT_TRUE(nodes.command(b, R"({"op":"net_load","net":"Dunmoor"})").ok());
    EXPECT_EQ(nodes.command(b, chain_info).num("atoms"), 40);
    EXPECT_EQ(balance(b, datums.bob), std::to_string(datums.bob_got));
    EXPECT_EQ(balance(b, datums.alice), std::to_string(datums.alice_left));

    EXPECT_TRUE(nodes.stop(a)) << nodes.statusText(a);
    EXPECT_TRUE(nodes.stop(b)) << nodes.statusText(b);
}

}  // namespace
