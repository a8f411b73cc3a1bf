// Node add and delete, restart, version and data removal commands against the fake node.
#include "tests/app/commands/node/node_test_util.h"

using namespace NodeCommandTest;

namespace {

// Runs commands that change the node or ask its version and compares the answer with the lines
// sent. Adding, deleting and the version query have to read the node's free text, so the tests
// plant many wordings, mostly through resultText(), and look at which ones count as success. The
// removal command instead passes the node's replies on as text.
class NodeControlCommands : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        // Planted replies stay until they are taken out by key, and the first checks of the tests
        // need the fixture files.
        for (const char* key : {"node add", "node del", "version", "remove"})
            s_node->removeFixture(QString::fromLatin1(key));
    }
    std::string url() const { return s_node->url(); }
    // Plants a reply whose "result" is plain text, with no array or object around it. Any earlier
    // reply under the same key is replaced, which the loop over wordings depends on.
    void resultText(const char* key, const char* text)
    {
        s_node->setFixture(QString::fromLatin1(key), QJsonObject{{QStringLiteral("result"), QString::fromUtf8(text)}});
    }
};

}  // namespace

// Success is recognised by the exact text "successfully". Longer wording such as "successfully
// added" is handed back as an error, a null result or an empty body reads as an offline node, and
// a node error becomes "[3] busy".
TEST_F(NodeControlCommands, AddNode)
{
    EXPECT_EQ(run("ZyrAddNodeCommand",
                  R"({"network":"Dunmoor","port":"8079","addr":"AAAA::BBBB::CCCC::DDDD","ip":"10.0.0.1"})", url()),
              R"({"result":"successfully"})");
    // "addr" and "ip" stay with the wallet.
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"node add -net Dunmoor -port 8079"});

    resultText("node add", "successfully added");
    EXPECT_EQ(run("ZyrAddNodeCommand", R"({"network":"Dunmoor"})", url()), R"({"error":"successfully added"})");
    s_node->setRawFixture(QStringLiteral("node add"), R"({"result":null})");
    EXPECT_EQ(run("ZyrAddNodeCommand", R"({"network":"Dunmoor"})", url()), R"({"error":"Node is offline"})");
    // A switch goes before the reply planted under the same key, and setting another one later
    // replaces it.
    s_node->setSwitch(QStringLiteral("node add"), QStringLiteral("empty"));
    EXPECT_EQ(run("ZyrAddNodeCommand", R"({"network":"Dunmoor"})", url()), R"({"error":"Node is offline"})");
    s_node->setSwitch(QStringLiteral("node add"), QStringLiteral("error"),
                      {{QStringLiteral("code"), 3}, {QStringLiteral("message"), QStringLiteral("busy")}});
    // The error switch is still on for the next request too, so its different answer shows that it
    // was refused before reaching the node.
    EXPECT_EQ(run("ZyrAddNodeCommand", R"({"network":"Dunmoor"})", url()), R"({"error":"[3] busy"})");
    // A refused request answers its own reason.
    EXPECT_EQ(run("ZyrAddNodeCommand", "{}", url()), R"({"error":"The network name is not specified"})");
}

// The answer is read by wording: "deleted" counts in any case, but not together with "not",
// "can't" or "Nothing". Text without the word, such as "removed", is an error and is quoted back,
// and empty text means that the node is offline.
TEST_F(NodeControlCommands, DeleteNode)
{
    const char* params = R"({"network":"Dunmoor","addr":"AAAA::BBBB::CCCC::DDDD"})";
    struct Case {
        const char* text;
        const char* answer;
    };
    const Case cases[] = {
        {"Node AAAA::BBBB::CCCC::DDDD deleted from the list", R"({"result":"successfully"})"},
        {"DELETED", R"({"result":"successfully"})"},
        {"Node not deleted", R"({"error":"Node not deleted"})"},
        {"The address can't be deleted", R"({"error":"The address can't be deleted"})"},
        {"Nothing deleted", R"({"error":"Nothing deleted"})"},
        {"removed", R"({"error":"removed"})"},
        {"", R"({"error":"Node is offline"})"},
    };
    for (const Case& c : cases) {
        resultText("node del", c.text);
        EXPECT_EQ(run("ZyrNodeDel", params, url()), c.answer) << c.text;
    }
    // Each row sent the same line, so looking at the last one is enough.
    EXPECT_EQ(lines(*s_node).back(), "node del -net Dunmoor -addr AAAA::BBBB::CCCC::DDDD");
    // The message contains "deleted" on purpose: a node error must be seen before the wording is
    // judged, or this would pass as success.
    s_node->setRawFixture(QStringLiteral("node del"),
                          R"({"result":[{"errors":[{"code":5,"message":"address was deleted earlier"}]}]})");
    EXPECT_EQ(run("ZyrNodeDel", params, url()), R"({"error":"[5] address was deleted earlier"})");
    // The lines sent by the rows above would spoil the check at the end that the two refusals sent
    // nothing.
    s_node->clear();
    EXPECT_EQ(run("ZyrNodeDel", R"({"network":"Dunmoor"})", url()), R"({"error":"The address is not specified."})");
    EXPECT_EQ(run("ZyrNodeDel", params, ""), R"({"error":"The node url is not specified."})");
    EXPECT_TRUE(lines(*s_node).empty());
}

// Restarting is done by sending "exit", and the empty text counts as success. The version query
// has one failure answer for every cause, while the restart names its reason.
TEST_F(NodeControlCommands, RestartAndVersion)
{
    EXPECT_EQ(run("ZyrNodeRestart", "{}", url()), R"({"result":""})");
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"exit"});
    s_node->clear();
    // The caller's address is not used: nothing is sent, and the answer says so.
    EXPECT_EQ(run("ZyrNodeRestart", R"({"nodeUrl":")" + url() + "\"}", ""),
              R"({"error":"The node url is not specified."})");
    EXPECT_TRUE(lines(*s_node).empty());

    // The text stands both in "error" and in "result", so a reader of either one finds it.
    const char* const failed =
        R"({"error":"Error. Can't get version of node","result":{"message":"Error. Can't get version of node"}})";
    struct Case {
        const char* reply;
        const char* answer;
    };
    // The answer is the last word of the status once blanks and tabs around it are gone, so
    // "vorteline-node version 5.7-35" gives "5.7-35". A status of blanks has no such word. A
    // version given as plain text outside the array is not accepted.
    const Case cases[] = {
        {R"({"result":[{"status":"vorteline-node version 5.7-35"}]})", R"({"result":{"lastVersion":"5.7-35"}})"},
        {R"({"result":[{"status":" \tvorteline-node version 5.8-1\t "}]})", R"({"result":{"lastVersion":"5.8-1"}})"},
        {R"({"result":[{"status":"   "}]})", failed},
        {R"({"result":"vorteline-node 5.3.1"})", failed},
        {R"({"result":[]})", failed},
    };
    for (const Case& c : cases) {
        s_node->setRawFixture(QStringLiteral("version"), QString::fromUtf8(c.reply));
        EXPECT_EQ(run("ZyrGetNodeVersionCommand", "{}", url()), c.answer) << c.reply;
    }
    // The absent address is not named here, unlike in the restart command.
    EXPECT_EQ(run("ZyrGetNodeVersionCommand", "{}", ""), failed);
}

// Without a flag both kinds are removed, the database first and then the chains of all networks.
// "chains" narrows to the network if one is given and otherwise covers all. "gdb" takes no
// network, so a given one is left out of the line. Flags are matched by case, and an unknown one
// sends nothing, which matters because the command cannot be undone by asking again.
TEST_F(NodeControlCommands, RemoveChainsOrDatabase)
{
    struct Case {
        const char* params;
        std::vector<std::string> lines;
        const char* answer;
    };
    // The node's replies are carried as escaped text inside "result". Two commands give two JSON
    // texts put together without a separator, so that value as a whole is not one JSON document.
    const Case cases[] = {
        {R"({"flag":"chains","network":"Dunmoor"})",
         {"remove -chains -net Dunmoor"},
         R"({"result":"{\"result\":[{\"status\":\"removed\"}]}"})"},
        {R"({"flag":"chains"})", {"remove -chains -all"}, R"({"result":"{\"result\":[{\"status\":\"removed\"}]}"})"},
        {R"({"flag":"gdb","network":"Dunmoor"})",
         {"remove -gdb"},
         R"({"result":"{\"result\":[{\"status\":\"removed\"}]}"})"},
        {"{}",
         {"remove -gdb", "remove -chains -all"},
         R"({"result":"{\"result\":[{\"status\":\"removed\"}]}{\"result\":[{\"status\":\"removed\"}]}"})"},
        {R"({"flag":"Chains"})", {}, R"({"error":"Unknown flag 'Chains': use \"chains\" or \"gdb\""})"},
        {R"({"flag":"all"})", {}, R"({"error":"Unknown flag 'all': use \"chains\" or \"gdb\""})"},
    };
    for (const Case& c : cases) {
        s_node->clear();
        EXPECT_EQ(run("ZyrRemoveChainsOrGdbCommand", c.params, url()), c.answer) << c.params;
        // The comparison includes the order of the lines, and an empty list means that nothing was
        // sent.
        EXPECT_EQ(lines(*s_node), c.lines) << c.params;
    }
    s_node->setSwitch(QStringLiteral("remove"), QStringLiteral("empty"));
    // Each of the two commands without a body adds the word null to the text.
    EXPECT_EQ(run("ZyrRemoveChainsOrGdbCommand", "{}", url()), R"({"result":"nullnull"})");
    // The caller's address serves when the operation has none; a refusal shows in the text.
    s_node->clear();
    // This command differs from the others tested here, which leave the caller's "nodeUrl" unused.
    // The clear() before it also lifted the "empty" switch, so the fixture answers again.
    EXPECT_EQ(run("ZyrRemoveChainsOrGdbCommand", R"({"flag":"gdb","nodeUrl":")" + url() + "\"}", ""),
              R"({"result":"{\"result\":[{\"status\":\"removed\"}]}"})");
    EXPECT_EQ(run("ZyrRemoveChainsOrGdbCommand", R"({"flag":"gdb"})", ""),
              R"({"result":"{\"errors\":\"The node url is not specified.\"}"})");
}
