// A "ca" network across three test node processes: node a's network Pravon lists one key, whose
// node address node c has; node b's address is of no listed key. Each announces the network to
// a over channel 'N': a counts c among the network's live links and refuses b, which never
// counts a.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sdk/net/zyr_stream.h"
#include "tests/chain/node/node_test_support.h"
#include "tests/chain/node/testnode/test_node_client.h"

namespace {

TEST(CaNetworkNodes, ACaNetworkRefusesAPeerOfNoListedKey)
{
    const zyr_hash_fast_t hash = node_test::seeded_key_hash("pravon.node", "pravon");
    const std::string text = node_test::hex(hash);

    ZyrTestNodes nodes;
    const size_t a = nodes.add("a"), b = nodes.add("b"), c = nodes.add("c", "pravon");
    nodes.addNetwork(a, "Pravon", 0xD0E2, "VEX", {"main"},
                     "[auth]\ntype=ca\nacl_accept_ca_list=[" + text + "]\n");
    for (size_t i : {b, c})
        nodes.addNetwork(i, "Pravon", 0xD0E2, "VEX", {"main"});
    nodes.peer(a, b);
    nodes.peer(a, c);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    for (size_t i : {a, b, c})
        ASSERT_TRUE(nodes.command(i, R"({"op":"net_go","net":"Pravon","state":"ONLINE"})").ok());
    const std::string links = R"({"op":"net_links","net":"Pravon"})";
    auto holds = [](const std::string &addr) {
        return [addr](const ZyrTestNodeReply &r) {
            const std::vector<std::string> l = r.list("links");
            return std::find(l.begin(), l.end(), addr) != l.end();
        };
    };
    ASSERT_TRUE(nodes.waitFor(a, links, holds(nodes.addrText(c)), 10000)) << nodes.allLogTails(20);
    EXPECT_TRUE(nodes.waitFor(c, links, holds(nodes.addrText(a)), 10000)) << nodes.allLogTails(20);
    // a answered b's announcement with its refusal.
    EXPECT_TRUE(nodes.waitFor(a, R"({"op":"log","lines":400})", [](const ZyrTestNodeReply &r) {
        return r.text().find("Unauthorized request attempt to network Pravon") != std::string::npos;
    }, 10000)) << nodes.allLogTails(20);
    EXPECT_FALSE(holds(nodes.addrText(b))(nodes.command(a, links)));
    // b drops a from its links once the refusal reaches it (a link b dialled may stand until then).
    EXPECT_TRUE(nodes.waitFor(b, links, [&](const ZyrTestNodeReply &r) { return !holds(nodes.addrText(a))(r); }, 10000))
        << nodes.allLogTails(20);

    for (size_t i : {a, b, c})
        EXPECT_TRUE(nodes.stop(i)) << nodes.statusText(i);
}

}  // namespace
