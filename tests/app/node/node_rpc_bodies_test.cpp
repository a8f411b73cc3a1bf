// Command-line splitting, text helpers and the exact JSON-RPC request bodies.
#include "app/node/vorteline_node.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Zyr::vorteline_node;
using Words = std::vector<std::string>;

// Pins how a command line becomes words. A line with only blanks, or an empty pair of quotes,
// gives no word. Quotes keep blanks and commas together, and an unclosed quote runs to the end of
// the line with its double space intact. A comma next to a blank or at the start vanishes, while
// "a,,b" keeps one comma and stays the single word "a,b". A backslash is an ordinary character.
TEST(NodeText, TokenizeBySpace)
{
    struct Case {
        std::string line;
        Words words;
    } cases[] = {
        {"wallet info -w my_wallet -net Dunmoor", {"wallet", "info", "-w", "my_wallet", "-net", "Dunmoor"}},
        {"net -net \"my net\"", {"net", "-net", "my net"}},
        {"a,,b c", {"a,b", "c"}},
        {"a, b", {"a", "b"}},
        {",a, ", {"a"}},
        {"\"a b\"", {"a b"}},
        {"\"\"", {}},
        {"", {}},
        {" \t\r\n ", {}},
        {"x \"unclosed, rest  of line", {"x", "unclosed, rest  of line"}},
        {"back\\slash", {"back\\slash"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tokenize_by_space(c.line), c.words) << c.line;
}

// An empty piece is kept at the front or in the middle but dropped at the end: "=x" gives "" and
// "x", "x=" gives only "x". Empty text still yields one empty word, where tokenize_by_space yields
// none.
TEST(NodeText, TokenizeByPatterns)
{
    // The pieces are not trimmed, so the line end stays in the value.
    EXPECT_EQ(tokenize_by("key=value\n", ETokenizeBy::EQUAL), (Words{"key", "value\n"}));
    EXPECT_EQ(tokenize_by("=x", ETokenizeBy::EQUAL), (Words{"", "x"}));
    EXPECT_EQ(tokenize_by("x=", ETokenizeBy::EQUAL), (Words{"x"}));
    EXPECT_EQ(tokenize_by("", ETokenizeBy::EQUAL), (Words{""}));
    EXPECT_EQ(tokenize_by("a\r\nb\n\nc", ETokenizeBy::NEW_LINE), (Words{"a", "b", "", "c"}));
    // COMMA_SPACE needs a comma followed by a space: "b,c" stays whole, and both spaces before "d"
    // go with the separator.
    EXPECT_EQ(tokenize_by("a, b,c,  d", ETokenizeBy::COMMA_SPACE), (Words{"a", "b,c", "d"}));
    EXPECT_EQ(tokenize_by("127.0.0.1:80", ETokenizeBy::COLON), (Words{"127.0.0.1", "80"}));
    EXPECT_EQ(tokenize_by("a b", ETokenizeBy::SPACE), (Words{"a", "b"}));
}

// The whole text must be digits with a value from 1 to 65535. A sign, a leading space or a
// trailing letter refuses it, and so does a number too long for 32 bits.
TEST(NodeText, PortText)
{
    struct Case {
        const char* text;
        int port;  // -1: refused
    } cases[] = {{"8079", 8079}, {"1", 1}, {"65535", 65535}, {"0", -1}, {"65536", -1}, {"", -1},
                 {"80x", -1},    {" 80", -1}, {"+80", -1}, {"-1", -1}, {"999999999999", -1}};
    for (const Case& c : cases) {
        uint16_t port = 0;
        EXPECT_EQ(parsePortText(c.text, port), c.port > 0) << c.text;
        // The port is compared only after success; its value after a refusal is left open.
        if (c.port > 0) {
            EXPECT_EQ(port, c.port);
        }
    }
}

// The first word becomes the method and is repeated in params, where all words are joined by ";"
// into one string. In the structured form "arguments" goes in as raw JSON, not as a quoted string.
TEST(NodeRpcBody, ClassicBodiesAreExact)
{
    // The counters outlive a single test, so the literal ids below hold only after this reset.
    resetRequestIdsForTests();
    std::string error;
    EXPECT_EQ(buildNodeRPCBody(tokenize_by_space("wallet info -w my_wallet -net Dunmoor"), error),
              R"({"method":"wallet","params":["wallet;info;-w;my_wallet;-net;Dunmoor"],"id":0,"version":"2"})");
    // The structured counter is separate: its first body carries id 0 as well.
    EXPECT_EQ(buildNodeNewRPCBody({{"method", "mempool_add"}, {"arguments", R"({"net":"Dunmoor"})"}}),
              R"({"method":"mempool_add","arguments":{"net":"Dunmoor"},"id":0,"version":"2"})");
    // Id 1 follows the classic body's 0, although a structured body was built in between.
    EXPECT_EQ(buildNodeRPCBody({"version"}, error), R"({"method":"version","params":["version"],"id":1,"version":"2"})");
}

TEST(NodeRpcBody, EveryStringIsEscapedAsJson)
{
    std::string error;
    // Holds a backslash followed by "t" as well as a real tab, then control characters, 0x7f and a
    // two-byte UTF-8 letter.
    const std::string raw = std::string("q\"b\\t\tn\nr\rf\fz") + '\x01' + "\x7f\xc3\xa9";
    const std::string body = buildNodeRPCBody({"tx", raw}, error);
    EXPECT_NE(body.find(R"(q\"b\\t\tn\nr\rf\fz\u0001)"), std::string::npos) << body;
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &err);
    ASSERT_EQ(err.error, QJsonParseError::NoError) << body;
    EXPECT_EQ(doc.object().value("params").toArray().at(0).toString().toStdString(), "tx;" + raw);

    const std::string structured = buildNodeNewRPCBody({{"method", "m\"\x02"}, {"subcommand", "a\"b, c\\"}});
    const QJsonDocument sdoc = QJsonDocument::fromJson(QByteArray::fromStdString(structured), &err);
    ASSERT_EQ(err.error, QJsonParseError::NoError) << structured;
    EXPECT_EQ(sdoc.object().value("method").toString().toStdString(), "m\"\x02");
    EXPECT_EQ(sdoc.object().value("subcommand").toArray().at(1).toString(), QStringLiteral("c\\"));
}

// Since ";" joins the words, "w;-net;Other" would look the same in params as three separate words.
TEST(NodeRpcBody, WordWithSemicolonIsRefused)
{
    std::string error;
    EXPECT_EQ(buildNodeRPCBody({"wallet", "info", "-w", "w;-net;Other"}, error), "");
    EXPECT_NE(error.find("\";\""), std::string::npos);
    // With no words there is nothing to name the method, so the body is empty too.
    EXPECT_EQ(buildNodeRPCBody({}, error), "");
    // Refused before anything is sent: no address is needed to see it return empty.
    EXPECT_EQ(callNodeRPCCommand({"a;b"}, "http://127.0.0.1:1", false), "");
}

// Any comma turns the subcommand into an array, but only comma plus space splits it: "a,b" is an
// array of one, "list" a plain string.
TEST(NodeRpcBody, StructuredSubcommandForms)
{
    struct Case {
        std::map<std::string, std::string> fields;
        std::string tail;  // the body after "id":N
    } cases[] = {
        {{{"method", "M"}}, R"(,"version":"2"})"},
        {{}, R"(,"version":"2"})"},
        {{{"method", "M"}, {"subcommand", "list, all"}}, R"(,"version":"2","subcommand":["list","all"]})"},
        {{{"method", "M"}, {"subcommand", "a,b"}}, R"(,"version":"2","subcommand":["a,b"]})"},
        {{{"method", "M"}, {"subcommand", "a, b,"}}, R"(,"version":"2","subcommand":["a","b,"]})"},
        {{{"method", "M"}, {"subcommand", ", a"}}, R"(,"version":"2","subcommand":["","a"]})"},
        {{{"method", "M"}, {"subcommand", "list"}}, R"(,"version":"2","subcommand":"list"})"},
    };
    // The id depends on which tests ran before, so the head and the tail are compared and the
    // digits between them skipped.
    for (const Case& c : cases) {
        const std::string body = buildNodeNewRPCBody(c.fields);
        const std::string head = c.fields.count("method") ? R"({"method":"M","id":)" : R"({"method":"","id":)";
        EXPECT_EQ(body.rfind(head, 0), 0u) << body;
        EXPECT_EQ(body.substr(body.find(",\"version\"")), c.tail) << body;
    }
}

// Text outside the brackets is ignored, blanks inside are kept, and one trailing comma is allowed.
// Two elements, none, or missing brackets give "" and found = false.
TEST(NodeConfigArray, SingleElementOnly)
{
    struct Case {
        const char* text;
        bool found;
        const char* element;
    } cases[] = {
        {"[127.0.0.1:12345]", true, "127.0.0.1:12345"}, {"[127.0.0.1:12345,]", true, "127.0.0.1:12345"},
        {"[a,b]", false, ""},                           {"127.0.0.1:12345", false, ""},
        {"[]", false, ""},                              {" x [ sp ace ] ", true, " sp ace "},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected value, so a call that never writes the flag
        // fails.
        bool found = !c.found;
        EXPECT_EQ(get_first_from_config_array(c.text, &found), c.element) << c.text;
        EXPECT_EQ(found, c.found) << c.text;
    }
    EXPECT_EQ(get_first_from_config_array("[x]", nullptr), "x");
}
