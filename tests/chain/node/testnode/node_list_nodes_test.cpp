// The node list and the node states travel between three test node processes: node a is the
// network's authorised node (its permanent node), b and c are not. A record b signs travels
// only when its key is b's own address (the node list's rule: a record of another address only
// from the authorised nodes); a record a adds with "node add" is listed on every node; every
// node's published states reach the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chain/node/testnode/test_node_client.h"

namespace {

constexpr uint64_t c_dunmoor = 0xD0E7;

std::string cli(const std::vector<std::string> &words)
{
    std::string line = R"({"op":"cli","words":[)";
    for (size_t i = 0; i < words.size(); i++)
        line += (i ? ",\"" : "\"") + words[i] + "\"";
    return line + "]}";
}

std::string gdb_get(const std::string &group, const std::string &key)
{
    return R"({"op":"gdb_get","group":")" + group + R"(","key":")" + key + "\"}";
}

bool found(const ZyrTestNodeReply &r) { return r.flag("found"); }

TEST(NodeListNodes, TheNodeListAndTheNodeStatesReachEveryNode)
{
    ZyrTestNodes nodes;
    const size_t a = nodes.add("a"), b = nodes.add("b"), c = nodes.add("c");
    for (size_t i : {a, b, c})
        nodes.addNetwork(i, "Dunmoor", c_dunmoor, "ZORB", {"main"},
                         "permanent_nodes_addrs=[" + nodes.addrText(a) + "]\n");
    // b and c dial their permanent node a, which takes their links on its listener; they
    // reach each other through a.
    nodes.peerOneWay(b, a);
    nodes.peerOneWay(c, a);
    ASSERT_TRUE(nodes.startAll()) << nodes.error();
    for (size_t i : {a, b, c})
        ASSERT_TRUE(nodes.command(i, R"({"op":"net_go","net":"Dunmoor","state":"ONLINE"})").ok());
    ASSERT_TRUE(nodes.waitPeersUp("Dunmoor"));

    // b is no authorised node. A record it signs for another address stays in its own copy;
    // the one of its own address that it writes next reaches a and c, the other never does.
    const std::string other = "0BAD::0000::0000::0001", list = "Dunmoor.nodes.list";
    auto set = [&](const std::string &key, const std::string &value) {
        return nodes.command(b, R"({"op":"gdb_set","group":")" + list + R"(","key":")" + key + R"(","value":")" +
                                    value + "\"}");
    };
    ASSERT_TRUE(set(other, "made up").ok());
    ASSERT_TRUE(set(nodes.addrText(b), "b itself").ok());
    for (size_t i : {a, c}) {
        ASSERT_TRUE(nodes.waitFor(i, gdb_get(list, nodes.addrText(b)),
                                  [](const ZyrTestNodeReply &r) { return r.str("value") == "b itself"; }, 15000))
            << "node " << i;
        EXPECT_FALSE(found(nodes.command(i, gdb_get(list, other)))) << "node " << i;
    }
    // Nor may b add another node's record by command.
    ZyrTestNodeReply refused = nodes.command(
        b, cli({"node", "add", "-net", "Dunmoor", "-addr", nodes.addrText(c), "-host", "10.0.0.3:8079"}));
    EXPECT_EQ(refused.num("rc"), -10) << refused.text();

    // The authorised node adds b's record (over the one b wrote); every node lists it.
    ZyrTestNodeReply added = nodes.command(
        a, cli({"node", "add", "-net", "Dunmoor", "-addr", nodes.addrText(b), "-host", "10.0.0.2:8079"}));
    ASSERT_EQ(added.num("rc"), 0) << added.text();
    EXPECT_EQ(added.str("text"), "Successfully added node " + nodes.addrText(b));
    for (size_t i : {a, b, c})
        EXPECT_TRUE(nodes.waitFor(i, cli({"node", "list", "-net", "Dunmoor"}),
                                  [&](const ZyrTestNodeReply &r) {
                                      return r.str("text").find(nodes.addrText(b)) != std::string::npos &&
                                             r.str("text").find("10.0.0.2") != std::string::npos;
                                  },
                                  15000))
            << "node " << i;

    // Each node publishes its states every 10 s; each reaches the other nodes.
    for (size_t from : {a, b, c})
        for (size_t to : {a, b, c})
            if (from != to)
                EXPECT_TRUE(nodes.waitFor(to, gdb_get("Dunmoor.nodes.states", nodes.addrText(from)), found, 30000))
                    << "states of " << from << " at " << to;
    for (size_t i : {a, b, c})
        EXPECT_TRUE(nodes.stop(i)) << nodes.statusText(i);
}

}  // namespace
