// The request base: node choice, failure results, values as single arguments, replies
// that are empty or no JSON, the unwrapping of replies, and the whole-line requests.
#include "app/json/json_document.h"
#include "app/requests/zyr_requests.h"
// The engine's document header names a member "slots", which Qt takes as a keyword.
#pragma push_macro("slots")
#undef slots
#include "sdk/core/json/zyr_json_doc.h"
#pragma pop_macro("slots")
#include "tests/fakenode/fakenode_client.h"

namespace {

class RequestBase : public ZyrFakeNodeSuite {
protected:
    void SetUp() override { s_node->clear(); }

    QJsonArray lastWords()
    {
        const QJsonArray recs = s_node->records();
        return recs.isEmpty() ? QJsonArray() : recs.last().toObject().value(QStringLiteral("words")).toArray();
    }
};

Zyr::ZyrJsonResult resultOf(const std::string& text)
{
    return Zyr::ZyrJsonResult::fromText(text);
}

namespace {
ZyrNodeTarget contextFor(std::string url)
{
    return ZyrNodeTarget{std::move(url)};
}
}  // namespace

TEST_F(RequestBase, NodeUrlComesFromTheContextBeforeTheMap)
{
    ZyrListNetworksRequest fromMap;
    EXPECT_EQ(fromMap.getNodeUrl({{"nodeUrl", "10.0.0.1:8079"}}), "10.0.0.1:8079");
    EXPECT_EQ(fromMap.getNodeUrl({{"nodeUrl", ""}}), "");
    ZyrListNetworksRequest fromContext{contextFor("local")};
    EXPECT_EQ(fromContext.getNodeUrl({{"nodeUrl", s_node->url()}}), "local");

    // The context's remote node gets the line although the map names another.
    s_node->setFixture(QStringLiteral("net"), QJsonObject{{"result", "ok"}});
    ZyrFeeRequest fee{contextFor(s_node->url())};
    EXPECT_EQ(fee.requestToNode({{"network", "Dunmoor"}, {"nodeUrl", "127.0.0.1:1"}}).text, R"({"result": "ok"})");
    EXPECT_EQ(s_node->records().size(), 1);

    EXPECT_EQ(ZyrRequestBase::paramGet({{"a", ""}}, "a"), "");
    EXPECT_EQ(ZyrRequestBase::paramGet({}, "a"), "");
}

TEST_F(RequestBase, EmptyAndNonJsonReplies)
{
    const ZyrRequestParams params{{"network", "Dunmoor"}, {"nodeUrl", s_node->url()}};
    s_node->setFixture(QStringLiteral("node list"), QJsonObject{{"result", "x"}});

    s_node->setSwitch(QStringLiteral("node list"), QStringLiteral("empty"));
    Zyr::ZyrJsonResult empty = ZyrNodeListRequest().requestToNode(params);
    EXPECT_EQ(empty.tree(), nullptr);
    EXPECT_EQ(empty.text, "");

    s_node->setRawFixture(QStringLiteral("node list"), QStringLiteral("not json {"));
    s_node->setSwitch(QStringLiteral("node list"), QStringLiteral("off"));
    Zyr::ZyrJsonResult junk = ZyrNodeListRequest().requestToNode(params);
    EXPECT_EQ(junk.tree(), nullptr);
    EXPECT_EQ(junk.text, "not json {");
}

TEST_F(RequestBase, ValuesReachTheNodeAsSingleArguments)
{
    s_node->setFixture(QStringLiteral("net_srv"), QJsonObject{{"result", "ok"}});
    const ZyrRequestParams order{{"nodeUrl", s_node->url()}, {"network", "N"},       {"direction", "sell"},
                                 {"srv_uid", "1"},           {"amount", "10"},       {"unit", "DAY"},
                                 {"token_name", "ZORB"},     {"units", "3"},         {"certName", "c1"},
                                 {"continent", "North America"}, {"ext", "a,b"}};
    ZyrNetSrvOrderCreateRequest().requestToNode(order);
    const QJsonArray words = lastWords();
    EXPECT_TRUE(words.contains(QStringLiteral("North America")));
    EXPECT_TRUE(words.contains(QStringLiteral("a,b")));

    // Values that would change what the node reads are refused, required or optional:
    // a required key answers with its own text, another key with a text naming it.
    struct Bad {
        const char* key;
        std::string value;
        const char* text;
    } cases[] = {
        {"network", "N\"", "The network is not specified."},
        {"network", "N;exit", "The network is not specified."},
        {"certName", "-all", "The certName is not specified."},
        {"units", "3\\", "The units is not specified."},
        {"direction", "sell\nexit", "The direction is not specified."},
        {"continent", "Europe;exit", "The continent cannot be sent to the node."},
        {"ext", "x\"y", "The ext cannot be sent to the node."},
        {"expires", "-1", "The expires cannot be sent to the node."},
        {"region", "R\r", "The region cannot be sent to the node."},
    };
    for (const Bad& b : cases) {
        s_node->clear();
        ZyrRequestParams params = order;
        params[b.key] = b.value;
        const Zyr::ZyrJsonResult r = ZyrNetSrvOrderCreateRequest().requestToNode(params);
        EXPECT_EQ(r.text, std::string(R"({"errors":")") + b.text + "\"}") << b.key;
        EXPECT_EQ(s_node->records().size(), 0) << b.key;
    }

    // A refused password never shows in the failure text.
    const Zyr::ZyrJsonResult pw = ZyrConvertWalletRequest().requestToNode(
        {{"nodeUrl", s_node->url()}, {"wallet", "w1"}, {"wallet_password", "s3cret;x"}});
    EXPECT_EQ(pw.text, R"({"errors":"The password is not specified."})");
    EXPECT_EQ(pw.text.find("s3cret"), std::string::npos);
}

TEST_F(RequestBase, FailureObjectAndItsClassName)
{
    class ZyrFeeResponse : public ZyrFeeRequest {};
    ZyrFeeResponse parser;
    EXPECT_STREQ(parser.className(), "ZyrFeeRequest");
    const Zyr::ZyrJsonResult r = parser.requestToNode({{"network", "Dunmoor"}});
    EXPECT_EQ(r.text, R"({"errors":"The node url is not specified."})");
    ASSERT_NE(r.tree(), nullptr);
    EXPECT_STREQ(zyr_json_object_get_string(r.tree(), "errors"), "The node url is not specified.");
}

TEST(RequestUnwrap, ShapesOfReplies)
{
    struct Case {
        std::string text;
        std::string value;  // the value as compact JSON ("null" for none)
        std::string error;
        bool treeValue;     // getJsonResult gives a value too
    } cases[] = {
        {R"({"errors":"The node url is not specified."})", "null", "The node url is not specified.", false},
        {R"({"result":{"a":1}})", R"({"a":1})", "", true},
        {R"({"result":[]})", "[]", "", true},
        {R"({"result":[{"errors":[]}]})", R"([{"errors":[]}])", "", true},
        {R"({"result":[{"errors":[{"code":3,"message":"not found"}]}]})",
         R"([{"errors":[{"code":3,"message":"not found"}]}])", " Code: 3 Message: not found", true},
        {R"({"result":[{"errors":["x"]}]})", R"([{"errors":["x"]}])",
         "There have been changes in the responses from the node.", true},
        {R"({"result":[{"errors":[{"code":5}]}]})", R"([{"errors":[{"code":5}]}])", " Code: 5", true},
        {R"({"result":[{"errors":[{"code":null,"message":"m"}]}]})", R"([{"errors":[{"code":null,"message":"m"}]}])",
         " Message: m", true},
        {R"({"result":[{"errors":[{}]}]})", R"([{"errors":[{}]}])",
         "There have been changes in the responses from the node.", true},
        {"null", "null", "", false},
        {"[1]", "null", "", false},
        {R"({"result":"ok"})", R"("ok")", "", false},
        {"", "null", "", false},
        {"not json", "null", "", false},
    };
    for (const Case& c : cases) {
        const Zyr::ZyrJsonResult result = resultOf(c.text);
        const auto [value, error] = ZyrRequestBase::getJsonResultDoc(result, "test");
        EXPECT_EQ(ZyrJsonDocument(value).toJson(false), c.value) << c.text;
        EXPECT_EQ(error, c.error) << c.text;

        {
            const auto [ptr, treeError] = ZyrRequestBase::getJsonResult(result.tree(), "test");
            EXPECT_EQ(treeError, c.error) << c.text;
            EXPECT_EQ(ptr != nullptr, c.treeValue) << c.text;
            // The handles read on the way (the errors, their first element and its members)
            // are freed; the result alone still holds the document.
            if (result.tree()) {
                EXPECT_EQ(result.tree()->doc_->refs, ptr ? 2 : 1) << c.text;
            }
        }
        // Dropping the result leaves the reply's own handle the document's only holder, so
        // the document goes with the reply.
        if (result.tree()) {
            EXPECT_EQ(result.tree()->doc_->refs, 1) << c.text;
        }
    }
}

TEST(RequestUnwrap, CursorsOfTheResultOutliveItsHandle)
{
    // The history reading keeps cursors into the reply after the result handle is gone:
    // they read the reply's document, which lives as long as the reply.
    const Zyr::ZyrJsonResult reply = resultOf(R"({"result":[[{"hash":"0xA1","status":"ACCEPTED"}]]})");
    zyr_json_iterator_t list{};
    {
        const auto [handle, error] = ZyrRequestBase::getJsonResult(reply.tree(), "test");
        ASSERT_TRUE(handle);
        ASSERT_TRUE(error.empty());
        ASSERT_TRUE(zyr_json_iterator_init(&list, handle.get()));
    }
    EXPECT_EQ(reply.tree()->doc_->refs, 1);
    EXPECT_EQ(zyr_json_iterator_array_length(&list), 1u);
}

TEST_F(RequestBase, NodeListTextUnescapesTheResultString)
{
    const ZyrRequestParams params{{"network", "Dunmoor"}, {"nodeUrl", s_node->url()}};
    s_node->setRawFixture(QStringLiteral("node list"),
                          QStringLiteral(R"({"result": "addr\tport\n1.2.3.4\t80\\x\"q\"\u0041"})"));
    EXPECT_EQ(ZyrNodeListRequest().requestToNodeText(params), "addr\tport\n1.2.3.4\t80\\x\"q\"u0041");

    s_node->setRawFixture(QStringLiteral("node list"), QStringLiteral(R"({"result": ["first", "second"]})"));
    EXPECT_EQ(ZyrNodeListRequest().requestToNodeText(params), "first");
    s_node->setRawFixture(QStringLiteral("node list"), QStringLiteral(R"({"result": 5})"));
    EXPECT_EQ(ZyrNodeListRequest().requestToNodeText(params), "");
    s_node->clear();
    EXPECT_EQ(ZyrNodeListRequest().requestToNodeText({{"nodeUrl", s_node->url()}}), "");
    EXPECT_EQ(s_node->records().size(), 0);
}

TEST_F(RequestBase, WholeLinesGoOutAsTyped)
{
    s_node->setFixture(QStringLiteral("help"), QJsonObject{{"result", "usage"}});
    const Zyr::ZyrJsonResult help =
        ZyrHelpDictionaryRequest().requestToNode({{"nodeUrl", s_node->url()}, {"command", "help wallet"}});
    EXPECT_EQ(help.text, R"({"result": "usage"})");
    EXPECT_EQ(lastWords(), (QJsonArray{"help", "wallet"}));

    s_node->setFixture(QStringLiteral("wallet list"), QJsonObject{{"result", "ok"}});
    ZyrRunNodeCmdRequest().requestToNode({{"nodeUrl", s_node->url()}, {"commandKey", "wallet list"}});
    EXPECT_EQ(lastWords(), (QJsonArray{"wallet", "list"}));

    // A remote node has no tool program: nothing runs, nothing comes back.
    const Zyr::ZyrJsonResult tool =
        ZyrRunToolCmdRequest().requestToNode({{"nodeUrl", s_node->url()}, {"commandKey", "wallet list"}});
    EXPECT_EQ(tool.tree(), nullptr);
    EXPECT_EQ(tool.text, "");

    EXPECT_EQ(ZyrRunNodeCmdRequest().requestToNode({{"commandKey", "x"}}).text,
              R"({"errors":"The node url is not specified."})");
    EXPECT_EQ(ZyrRunToolCmdRequest().requestToNode({{"nodeUrl", "local"}}).text,
              R"({"errors":"The command is not specified."})");
}

}  // namespace

namespace {

// The builder's bytes: single blanks, no blank at either end, quotes only around values
// that need them, one part of a group, defaults, bare flags and conditional parts.
TEST(RequestLineBuilder, ExactBytes)
{
    using P = ZyrRequestBase::Part;
    const ZyrListNetworksRequest r;
    std::string out;
    ASSERT_TRUE(r.buildLine({{"n", "Dunmoor"}, {"c", "North America"}, {"t", "a\tb"}, {"x", "1,2"}, {"v", "yes"}},
                            {{"n", "no n"}},
                            {{P::Word, "cmd sub"},
                             {P::Value, "-net", "n"},
                             {P::IfSet, "-o", "absent", 1},
                             {P::IfSet, "-c", "c", 1},
                             {P::IfSet, "-never", "n", 1},
                             {P::IfSet, "-t", "t"},
                             {P::IfSet, "-x", "x"},
                             {P::OrDefault, "-depth", "d", 0, "10"},
                             {P::FlagIfOn, "-verbose", "v"},
                             {P::Value, "-pw", "absent", 0, nullptr, "mode", "on"},
                             {P::Word, "-dry-run"}},
                            out));
    EXPECT_EQ(out, "cmd sub -net Dunmoor -c \"North America\" -t \"a\tb\" -x \"1,2\" -depth 10 -verbose -dry-run");

    std::string placed;
    for (const char* bad : {"a\"b", "a;b", "-a", "a\\b", "a\nb", "a\rb"})
        EXPECT_FALSE(ZyrRequestBase::placeValue(bad, placed)) << bad;
    EXPECT_TRUE(ZyrRequestBase::placeValue("a-b", placed));
    EXPECT_EQ(placed, "a-b");
    EXPECT_TRUE(ZyrRequestBase::placeValue("", placed));
    EXPECT_EQ(placed, "");
}

}  // namespace
