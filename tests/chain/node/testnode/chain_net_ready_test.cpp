// The validator readiness check between two test node processes: node a asks node b over their
// loopback link's channel 'N'; b signs the challenge with the key of its TESSAL chain and a's
// stake check verifies the answer against that key's hash.
// b answers a second request from a within its per-peer pause with silence.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/chain/node/testnode/test_node_client.h"

namespace {

constexpr uint64_t c_dunmoor = 0xD0E1;

TEST(ChainNetReady, OneNodeChecksTheOthersReadinessOverChannelN)
{
    ZyrTestNodes nodes;
    size_t a = nodes.add("a"), b = nodes.add("b");
    nodes.addNetwork(a, "Dunmoor", c_dunmoor, "ZORB", {"main"});
    nodes.addNetwork(b, "Dunmoor", c_dunmoor, "ZORB", {"main"});
    // b is a master node of Dunmoor; its second chain runs TESSAL with the node's own certificate
    // as its signing key and takes its transactions from its mempool by itself.
    std::ofstream(nodes.folder(b) + "/network/Dunmoor.cfg", std::ios::trunc)
        << "[general]\nid=0x" << std::hex << c_dunmoor << std::dec
        << "\nname=Dunmoor\nnative_ticker=ZORB\nnode-role=master\n";
    std::ofstream(nodes.folder(b) + "/network/Dunmoor/blocks.cfg")
        << "[chain]\nid=2\nname=blocks\nconsensus=tessal\ndatum_types=[transaction]\n"
           "default_datum_types=[transaction]\nmempool_auto_types=[transaction]\n[tessal]\nblocks-sign-cert=node-addr\n";
    nodes.peer(a, b);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    for (size_t i : {a, b})
        ASSERT_TRUE(nodes.command(i, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    ASSERT_TRUE(nodes.waitPeersUp("Dunmoor"));

    ZyrTestNodeReply key = nodes.command(b, R"({"op":"sign_key_hash","net":"Dunmoor"})");
    ASSERT_TRUE(key.ok()) << key.text() << nodes.logTail(b, 40);
    EXPECT_FALSE(nodes.command(a, R"({"op":"sign_key_hash","net":"Dunmoor"})").ok());

    auto check = [&](const std::string &hash, int ms) {
        return nodes.command(a, R"({"op":"validator_check","net":"Dunmoor","addr":")" + nodes.addrText(b) +
                                    R"(","hash":")" + hash + R"(","ms":)" + std::to_string(ms) + "}");
    };
    ZyrTestNodeReply good = check(key.str("hash"), 5000);
    ASSERT_TRUE(good.ok()) << good.text() << nodes.allLogTails(30);
    EXPECT_TRUE(good.flag("sign_correct")) << good.text() << nodes.allLogTails(30);
    EXPECT_EQ(good.str("version"), "4.7-70");
    // Has a key and signed with it, processes its mempool by itself; no stake order of b, so not
    // ready as a whole.
    EXPECT_EQ(good.num("flags") & 0xC3, 0xC1) << good.text();
    EXPECT_EQ(good.num("rc"), 0);

    // Within b's pause for a the request goes unanswered: the check runs out of time.
    ZyrTestNodeReply again = check(key.str("hash"), 300);
    ASSERT_TRUE(again.ok()) << again.text();
    EXPECT_FALSE(again.flag("sign_correct"));
    EXPECT_EQ(again.num("flags"), 0);
    EXPECT_TRUE(nodes.waitFor(b, R"({"op":"log","lines":200})", [](const ZyrTestNodeReply &r) {
        return r.text().find("asked for validator readiness again") != std::string::npos;
    })) << nodes.logTail(b, 30);
}

}  // namespace
