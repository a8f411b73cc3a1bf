// Node list, node address and node dump commands against the fake node.
#include "tests/app/commands/node/node_test_util.h"
#include "tests/support/zyr_test_time.h"

#include <QElapsedTimer>

using namespace NodeCommandTest;

namespace {

// The tests change the fixtures of a node that outlives them, so each one starts by dropping the
// two it may have inherited.
class NodeListCommands : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        // This empties the list of received lines but keeps fixtures: the list test below still
        // gets its "No nodes" text after a clear. The fixtures therefore need the loop that
        // follows.
        s_node->clear();
        for (const char* key : {"node list", "node dump"})
            s_node->removeFixture(QString::fromLatin1(key));
    }
    std::string url() const { return s_node->url(); }
    // Wraps a plain node text as the string under "result"; building it through QJsonObject
    // escapes the line breaks of a table.
    void listReply(const std::string& text)
    {
        s_node->setFixture(QStringLiteral("node list"),
                           QJsonObject{{QStringLiteral("result"), QString::fromStdString(text)}});
    }
};

// Members stand in alphabetical order because answers are compared as whole strings; the rows keep
// the node's order.
const char* const kTwoRows =
    R"({"result":[{"date":"Mon, 15 Dec 2025 10:00:00 +0000","ipv4":"10.0.0.1","node address":"AAAA::BBBB::CCCC::DDDD",)"
    R"("port":"8079"},{"date":"Tue, 16 Dec 2025 11:30:00 +0300","ipv4":"10.0.0.2",)"
    R"("node address":"0A1B::2C3D::4E5F::6789","port":"8089"}]})";

}  // namespace

TEST_F(NodeListCommands, ListRowsInOrderOrTheTextAsError)
{
    // The line sent carries the network only; nodeMode is accepted and leaves no trace in it.
    EXPECT_EQ(run("ZyrNodeListCommand", R"({"network":"Dunmoor","nodeMode":"remote"})", url()), kTwoRows);
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"node list -net Dunmoor"});

    listReply("No nodes in Dunmoor");
    EXPECT_EQ(run("ZyrNodeListCommand", R"({"network":"Dunmoor"})", url()), R"({"error":"No nodes in Dunmoor"})");
    // The caller's address serves when the operation has none; without any nothing is sent.
    s_node->clear();
    // The last argument of run is the operation's own url. It is empty here, so the address can
    // come only from the nodeUrl parameter.
    const std::string callers = R"({"network":"Dunmoor","nodeUrl":")" + url() + R"("})";
    EXPECT_EQ(run("ZyrNodeListCommand", callers, ""), R"({"error":"No nodes in Dunmoor"})");
    EXPECT_EQ(run("ZyrNodeListCommand", R"({"network":"Dunmoor"})", ""),
              R"({"error":"The node url is not specified."})");
    // Two runs, one line: the run without any address ended before a request.
    EXPECT_EQ(lines(*s_node).size(), 1u);
    // No table text at all: the reason, never an empty error.
    s_node->setSwitch(QStringLiteral("node list"), QStringLiteral("empty"));
    EXPECT_EQ(run("ZyrNodeListCommand", R"({"network":"Dunmoor"})", url()), R"({"error":"The node gave no reply"})");
    s_node->setSwitch(QStringLiteral("node list"), QStringLiteral("error"),
                      {{QStringLiteral("code"), 2}, {QStringLiteral("message"), QStringLiteral("no net")}});
    EXPECT_EQ(run("ZyrNodeListCommand", R"({"network":"Dunmoor"})", url()), R"({"error":"[2] no net"})");
    // A reply cut short still gives the rows its text holds.
    s_node->clear();
    // The raw literal has a real line break and lacks the closing quote and brace, so it is not
    // valid JSON. The row in it is complete up to its zone, which is enough for it to be found.
    s_node->setRawFixture(QStringLiteral("node list"),
                          R"({"result":"AAAA::BBBB::CCCC::DDDD 10.0.0.1 8079 Mon, 15 Dec 2025 10:00:00 +0000
)");
    EXPECT_EQ(run("ZyrNodeListCommand", R"({"network":"Dunmoor"})", url()),
              R"({"result":[{"date":"Mon, 15 Dec 2025 10:00:00 +0000","ipv4":"10.0.0.1",)"
              R"("node address":"AAAA::BBBB::CCCC::DDDD","port":"8079"}]})");
}

TEST_F(NodeListCommands, AddressLookups)
{
    const std::string rows = "AAAA::BBBB::CCCC::DDDD 10.0.0.1 8079 Mon, 15 Dec 2025 10:00:00 +0000\n"
                             "AAAA::BBBB::CCCC::DDDD 10.0.0.9 9000 Mon, 15 Dec 2025 12:00:00 +0000\n";
    listReply(rows);
    struct Case {
        const char* params;
        const char* answer;
    };
    // addr takes precedence over jsonArray. One node gives an object and several give an array. A
    // malformed address (21 characters instead of 22) is an error when it is the only one, but
    // just "unknown ip" among several; a well-formed address missing from the table is "unknown
    // ip" too. jsonArray may also be a string that holds the array as JSON.
    const Case cases[] = {
        {R"({"addr":"AAAA::BBBB::CCCC::DDDD"})", R"({"result":{"AAAA::BBBB::CCCC::DDDD":"10.0.0.9","port":"9000"}})"},
        {R"({"addr":"AAAA::BBBB::CCCC::DDDD","jsonArray":["1111::2222::3333::4444"]})",
         R"({"result":{"AAAA::BBBB::CCCC::DDDD":"10.0.0.9","port":"9000"}})"},
        {R"({"addr":"1111::2222::3333::4444"})", R"({"result":{"1111::2222::3333::4444":"unknown ip"}})"},
        {R"({"addr":"AAAA::BBBB::CCCC::DDD"})", R"({"error":"Address node error: AAAA::BBBB::CCCC::DDD."})"},
        {R"({"jsonArray":["AAAA::BBBB::CCCC::DDD"]})", R"({"error":"Address node error: AAAA::BBBB::CCCC::DDD."})"},
        {R"({"jsonArray":["AAAA::BBBB::CCCC::DDD","AAAA::BBBB::CCCC::DDDD"]})",
         R"({"result":[{"AAAA::BBBB::CCCC::DDD":"unknown ip"},{"AAAA::BBBB::CCCC::DDDD":"10.0.0.9","port":"9000"}]})"},
        {R"({"jsonArray":"[\"x\",\"AAAA::BBBB::CCCC::DDDD\"]"})",
         R"({"result":[{"x":"unknown ip"},{"AAAA::BBBB::CCCC::DDDD":"10.0.0.9","port":"9000"}]})"},
    };
    for (const Case& c : cases) {
        std::string params = c.params;
        // Position 1 is just after the opening brace. The inserted text ends in a comma, so each
        // case must have at least one member of its own.
        params.insert(1, R"("network":"Dunmoor",)");
        EXPECT_EQ(run("ZyrGetNodeIPCommand", params, url()), c.answer) << c.params;
    }
    s_node->clear();
    // Nothing given, an unreadable list, an empty list and an empty address all count as no nodes,
    // and are answered without a request.
    for (const char* none : {R"({"network":"Dunmoor"})", R"({"network":"Dunmoor","jsonArray":"not an array"})",
                             R"({"network":"Dunmoor","jsonArray":[]})", R"({"network":"Dunmoor","addr":""})"})
        EXPECT_EQ(run("ZyrGetNodeIPCommand", none, url()), R"({"error":"No nodes are specified."})") << none;
    EXPECT_TRUE(lines(*s_node).empty());

    // A list without rows: the lookup answers beside the node's text.
    listReply("No nodes in Dunmoor");
    EXPECT_EQ(run("ZyrGetNodeIPCommand", R"({"network":"Dunmoor","addr":"AAAA::BBBB::CCCC::DDDD"})", url()),
              R"({"error":"No nodes in Dunmoor","result":{"AAAA::BBBB::CCCC::DDDD":"unknown ip"}})");
    // Only the operation's node is asked.
    s_node->clear();
    const std::string callers = R"({"network":"Dunmoor","addr":"AAAA::BBBB::CCCC::DDDD","nodeUrl":")" + url() + "\"}";
    EXPECT_EQ(run("ZyrGetNodeIPCommand", callers, ""),
              R"({"error":"The node url is not specified.","result":{"AAAA::BBBB::CCCC::DDDD":"unknown ip"}})");
    EXPECT_TRUE(lines(*s_node).empty());
}

TEST_F(NodeListCommands, Dump)
{
    EXPECT_EQ(run("ZyrNodeDumpCommand", R"({"network":"Dunmoor"})", url()),
              R"({"result":"Current node in Dunmoor:\nnode_addr: AAAA::BBBB::CCCC::DDDD\nlinks: 3\n"})");
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"node dump -net Dunmoor"});
    // The record dump as the node writes it.
    s_node->setRawFixture(QStringLiteral("node dump"),
                          R"({"result":"Record timestamp: 1\nNode addr: 1111::2222::3333::4444\nNet: Dunmoor\n"})");
    EXPECT_EQ(run("ZyrNodeDumpCommand", R"({"network":"Dunmoor"})", url()),
              R"({"result":"Record timestamp: 1\nNode addr: 1111::2222::3333::4444\nNet: Dunmoor\n"})");
    // Both dumps accepted above have an address line, "node_addr:" or "Node addr:". A text with
    // neither comes back as the error.
    s_node->setRawFixture(QStringLiteral("node dump"), R"({"result":"no address here"})");
    EXPECT_EQ(run("ZyrNodeDumpCommand", R"({"network":"Dunmoor"})", url()), R"({"error":"no address here"})");
    s_node->setRawFixture(QStringLiteral("node dump"), R"({"result":[{"errors":[{"code":1,"message":"down"}]}]})");
    EXPECT_EQ(run("ZyrNodeDumpCommand", R"({"network":"Dunmoor"})", url()), R"({"error":"[1] down"})");
    EXPECT_EQ(run("ZyrNodeDumpCommand", "{}", url()), R"({"error":"The network name is not specified"})");

    // A stop before the start: nothing is sent.
    s_node->clear();
    // The command is made directly here, not through run, which would have registered the family.
    registerNodeCommands(ZyrWorkerFactory::instance());
    const auto command = NetworkCommandTest::make("ZyrNodeDumpCommand", url());
    // The stop comes before executeCommand, so it must be remembered by the command and checked
    // before the request goes out.
    command->forceStopAllOperations();
    EXPECT_EQ(ZyrJsonDocument(command->executeCommand(ZyrJsonDocument::fromJson(R"({"network":"Dunmoor"})").object()))
                  .toJson(),
              R"({"error":"Node dump operation aborted - application shutting down"})");
    EXPECT_TRUE(lines(*s_node).empty());
}

// A node table of about 1 MB, through the request and the command, in one request each
// and well within a bound (that the reader is linear is counted in NodeListRows).
TEST_F(NodeListCommands, LargeTable)
{
    const std::string row = "AAAA::BBBB::CCCC::DDDD 10.0.0.1 8079 Mon, 15 Dec 2025 10:00:00 +0000\n";
    std::string text = "header\n";
    size_t rows = 0;
    // The loop ends at the first size of 1048576 or more. With a header of 7 characters and rows
    // of 69 that is 15197 rows, 1048600 characters.
    for (; text.size() < (1u << 20); ++rows)
        text += row;
    listReply(text);
    QElapsedTimer timer;
    timer.start();
    const std::string answer =
        run("ZyrGetNodeIPCommand", R"({"network":"Dunmoor","addr":"AAAA::BBBB::CCCC::DDDD"})", url());
    EXPECT_EQ(answer, R"({"result":{"AAAA::BBBB::CCCC::DDDD":"10.0.0.1","port":"8079"}})");
    const std::string list = run("ZyrNodeListCommand", R"({"network":"Dunmoor"})", url());
    // One limit covers both commands. It is read before the answer is parsed for the count, so
    // that parsing is not timed.
    EXPECT_LT(timer.elapsed(), zyr_test::scaled_ms(10000));
    // A full count shows that no row is lost on the way, which the lookup above, with its
    // identical rows, could not show.
    EXPECT_EQ(ZyrJsonDocument::fromJson(list).object().value("result").toArray().size(), int(rows));
}
