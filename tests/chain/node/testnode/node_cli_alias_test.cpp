// A node's command line through its command server's dispatch, in a test node process: the
// voting service's alias "voting" reaches the "poll" handler as "poll" does, with the same
// answer, and a word that is neither a command nor an alias reaches nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/chain/node/testnode/test_node_client.h"

namespace {

constexpr uint64_t c_dunmoor = 0xD0E7;

std::string cli(const std::vector<std::string> &words, bool json)
{
    std::string line = R"({"op":"cli","json":)" + std::string(json ? "true" : "false") + R"(,"words":[)";
    for (size_t i = 0; i < words.size(); i++)
        line += (i ? ",\"" : "\"") + words[i] + "\"";
    return line + "]}";
}

TEST(NodeCliAlias, TheAliasOfPollReachesItsHandler)
{
    ZyrTestNodes nodes;
    const size_t a = nodes.add("a");
    nodes.addNetwork(a, "Dunmoor", c_dunmoor, "ZORB", {"main"});
    ASSERT_TRUE(nodes.startAll()) << nodes.error();

    ZyrTestNodeReply poll = nodes.command(a, cli({"poll", "list", "-net", "Dunmoor"}, true));
    ASSERT_TRUE(poll.ok()) << poll.text();
    EXPECT_EQ(poll.num("rc"), 0) << poll.text();
    EXPECT_EQ(poll.str("text").find("errors"), std::string::npos) << poll.text();
    ZyrTestNodeReply voting = nodes.command(a, cli({"voting", "list", "-net", "Dunmoor"}, true));
    ASSERT_TRUE(voting.ok()) << voting.text();
    EXPECT_EQ(voting.num("rc"), poll.num("rc"));
    EXPECT_EQ(voting.str("text"), poll.str("text"));
    // The handler sees the command's own name: its refusal of a missing network names "poll".
    ZyrTestNodeReply bad_poll = nodes.command(a, cli({"poll", "list", "-net", "Nowhere"}, true));
    ZyrTestNodeReply bad_voting = nodes.command(a, cli({"voting", "list", "-net", "Nowhere"}, true));
    ASSERT_TRUE(bad_voting.ok()) << bad_voting.text();
    EXPECT_NE(bad_poll.num("rc"), 0) << bad_poll.text();
    EXPECT_EQ(bad_voting.num("rc"), bad_poll.num("rc"));
    EXPECT_EQ(bad_voting.str("text"), bad_poll.str("text"));

    ZyrTestNodeReply none = nodes.command(a, cli({"votes", "list"}, true));
    EXPECT_FALSE(none.ok()) << none.text();
    EXPECT_NE(none.text().find("no command votes"), std::string::npos) << none.text();
    EXPECT_TRUE(nodes.stop(a)) << nodes.statusText(a);
}

}  // namespace
