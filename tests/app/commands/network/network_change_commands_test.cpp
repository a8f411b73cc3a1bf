// The network id and the network state change against the fake node.
#include "tests/app/commands/network/network_test_util.h"

using namespace NetworkCommandTest;

namespace {

// Runs the id query and the state change against planted replies and compares the exact answer
// with the lines the node received. SetUp clears the lines and switches but takes no reply out, so
// each test plants the reply it needs before it runs a command.
class NetworkChange : public ZyrFakeNodeSuite {
protected:
    void SetUp() override { s_node->clear(); }
    std::string url() const { return s_node->url(); }
};

}  // namespace

// A good reply is passed on as id and network. Unlike the fee command, a failure here answers
// "error" alone, with no "result" beside it.
TEST_F(NetworkChange, NetIdAnswersTheNodesNetworkAndId)
{
    s_node->setRawFixture(QStringLiteral("net get id"), R"({"result":[{"network":"Dunmoor","id":"0x0404202200000000"}]})");
    // "nodeUrl" points elsewhere and is passed over in favour of the operation's address.
    EXPECT_EQ(run("ZyrNetIdCommand", R"({"network":"Dunmoor","nodeUrl":"http://127.0.0.1:1"})", url()),
              R"({"result":{"id":"0x0404202200000000","network":"Dunmoor"}})");
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"net -net Dunmoor get id"});

    struct Case {
        const char* reply;
        const char* answer;
    };
    // A numeric id turns into text, 1234 into "1234". The id is looked for before the network: an
    // element that is no object lacks both, and the message names the id. A node error inside the
    // element is reported with its code and message, ahead of either complaint.
    const Case cases[] = {
        {R"({"result":[{"network":"Dunmoor","id":1234}]})", R"({"result":{"id":"1234","network":"Dunmoor"}})"},
        {R"({"result":[{"network":"Dunmoor"}]})", R"({"error":"The answer may have changed. The id was not found."})"},
        {R"({"result":[{"id":"0x1"}]})", R"({"error":"The answer may have changed. The network was not found."})"},
        {R"({"result":["x"]})", R"({"error":"The answer may have changed. The id was not found."})"},
        {R"({"result":[{"errors":[{"code":4,"message":"no net"}]}]})", R"({"error":" Code: 4 Message: no net"})"},
    };
    for (const Case& c : cases) {
        s_node->setRawFixture(QStringLiteral("net get id"), QString::fromUtf8(c.reply));
        EXPECT_EQ(run("ZyrNetIdCommand", R"({"network":"Dunmoor"})", url()), c.answer) << c.reply;
    }
    EXPECT_EQ(run("ZyrNetIdCommand", "{}", url()), R"({"error":"The network is not specified."})");
    // Naming the live node in the parameters does not help when the operation has no address.
    EXPECT_EQ(run("ZyrNetIdCommand", R"({"network":"Dunmoor","nodeUrl":")" + url() + "\"}", ""),
              R"({"error":"The node url is not specified."})");
}

// The answer needs the name, the current and the target state together. If the request lacks the
// state text or the reply lacks "to", the result is null rather than an error.
TEST_F(NetworkChange, GoToAnswersTheReportedStatesOrNull)
{
    s_node->setRawFixture(QStringLiteral("net go online"),
                          R"({"result":[{"net":"Dunmoor","current":"NET_STATE_OFFLINE","to":"NET_STATE_ONLINE"}]})");
    // The empty result only lets the node reply; the test looks at the line sent, not at this
    // answer.
    s_node->setRawFixture(QStringLiteral("net go sideways"), R"({"result":[]})");
    EXPECT_EQ(run("ZyrNetworkGoToCommand", R"({"network":"Dunmoor","network_active_type":"online"})", url()),
              R"({"result":{"name":"Dunmoor","state":"NET_STATE_OFFLINE","targetState":"NET_STATE_ONLINE"}})");
    // Any state text goes to the node as it is.
    run("ZyrNetworkGoToCommand", R"({"network":"Dunmoor","network_active_type":"sideways"})", url());
    EXPECT_EQ(lines(*s_node),
              (std::vector<std::string>{"net -net Dunmoor go online", "net -net Dunmoor go sideways"}));

    s_node->clear();
    EXPECT_EQ(run("ZyrNetworkGoToCommand", R"({"network":"Dunmoor"})", url()), R"({"result":null})");
    // Without "network_active_type" the command ends before it asks the node.
    EXPECT_TRUE(lines(*s_node).empty());
    s_node->setRawFixture(QStringLiteral("net go online"),
                          R"({"result":[{"net":"Dunmoor","current":"NET_STATE_OFFLINE"}]})");
    EXPECT_EQ(run("ZyrNetworkGoToCommand", R"({"network":"Dunmoor","network_active_type":"online"})", url()),
              R"({"result":null})");
}
