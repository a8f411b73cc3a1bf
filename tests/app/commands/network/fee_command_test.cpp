// The fee query against the fake node.
#include "tests/app/commands/network/network_test_util.h"

using namespace NetworkCommandTest;

namespace {

// Each test plants a node reply, or leaves the fixture file to answer, runs the fee command by
// name and compares its compact JSON text with the command lines the node recorded. Replies are
// put together by feeReply() from stat() members. The fake node is shared state, so what one test
// plants or sends must be taken out again before the next one counts on the fixture file.
class FeeCommand : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        // clear() drops the recorded lines and the switches; a planted reply has to be taken out
        // by its own key.
        s_node->clear();
        s_node->removeFixture(QStringLiteral("net get fee"));
    }
    std::string url() const { return s_node->url(); }
};

// A fee reply whose validators block holds `validators` (spliced in as it stands).
QString feeReply(const std::string& validators)
{
    // Callers pass the members of the validators block without its outer braces. The tail closes,
    // in order, validators, fees, the result element, the array and the whole object, so a caller
    // can leave out a statistic or give it a wrong type and the reply stays valid JSON.
    return QString::fromStdString(
        R"({"result":[{"fees":{"network":{"addr":"feeAddr1","balance":"2000000000000000","coins":"0.002",)"
        R"("ticker":"ZORB"},"validators":{)" +
        validators + "}}}]}");
}

// Gives one member without a comma, for example "min":{"coin":"0.0","balance":"0"}. Both values
// are JSON strings and nothing is escaped, so odd spellings such as "0.0 " reach the command
// unchanged.
std::string stat(const char* name, const char* coin, const char* balance)
{
    return std::string("\"") + name + R"(":{"coin":")" + coin + R"(","balance":")" + balance + "\"}";
}

}  // namespace

// The coin and mivanto texts are 18 decimal places apart: 0.002 coins stand beside
// 2000000000000000 and 0.1 beside 100000000000000000. The object keys come out in alphabetical
// order, which the whole-text comparison depends on.
TEST_F(FeeCommand, NetworkAndValidatorFees)
{
    // The "nodeUrl" in the parameters names another port, so a full answer shows that the address
    // given to the operation is the one asked.
    EXPECT_EQ(run("ZyrGetFeeCommand", R"({"network":"Dunmoor","nodeUrl":"http://127.0.0.1:1"})", url()),
              R"({"result":{"Dunmoor":{"network_fee":{"fee_addr":"Rj7J7MiX2bWy8sNyWvVbFD7CwBD6UAM4AsM3GAqvoCM7QyDu9SiNL6EuQA1QFwxAs3iy4vftCsWomGCskY5DKX6wYQtf1QcjTQ5QpjDg",)"
              R"("fee_coins":"0.002","fee_mivanto":"2000000000000000","fee_ticker":"ZORB"},)"
              R"("validator_fee":{"average_fee_coins":"0.05","average_fee_mivanto":"50000000000000000",)"
              R"("fee_ticker":"ZORB","max_fee_coins":"0.1","max_fee_mivanto":"100000000000000000",)"
              R"("median_fee_coins":"0.05","median_fee_mivanto":"50000000000000000",)"
              R"("min_fee_coins":"0.01","min_fee_mivanto":"10000000000000000"}}}})");
    // The line carries "-net Dunmoor", while the fixture key "net get fee" leaves that option out
    // and so serves any network.
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"net -net Dunmoor get fee"});
}

// Only the exact text "0.0" is replaced. The default then takes both members, 0.05 and
// 50000000000000000, and the node's balance of 7 is dropped. Other spellings of zero, such as "0",
// "0.00" or "0.0 " with a trailing blank, pass through together with their 7.
TEST_F(FeeCommand, AZeroAverageOrMedianWrittenAsTheNodeDoesGetsTheDefault)
{
    struct Case {
        const char* average;
        const char* median;
        const char* expected;  // the average and median members of "validator_fee"
    };
    // A balance of 7 fits none of the coin values, so it shows at once whether the node's own
    // number or the default was used. The maximum stays "0.0" in each row, since the default is
    // for the average and the median.
    const Case cases[] = {
        {"0.0", "0.2", R"("average_fee_coins":"0.05","average_fee_mivanto":"50000000000000000",)"
                       R"("fee_ticker":"QAV","max_fee_coins":"0.0","max_fee_mivanto":"0",)"
                       R"("median_fee_coins":"0.2","median_fee_mivanto":"7")"},
        {"0.3", "0.0", R"("average_fee_coins":"0.3","average_fee_mivanto":"7",)"
                       R"("fee_ticker":"QAV","max_fee_coins":"0.0","max_fee_mivanto":"0",)"
                       R"("median_fee_coins":"0.05","median_fee_mivanto":"50000000000000000")"},
        {"0", "0.00", R"("average_fee_coins":"0","average_fee_mivanto":"7",)"
                      R"("fee_ticker":"QAV","max_fee_coins":"0.0","max_fee_mivanto":"0",)"
                      R"("median_fee_coins":"0.00","median_fee_mivanto":"7")"},
        {"0.000000000000000000", "0.0 ",
         R"("average_fee_coins":"0.000000000000000000","average_fee_mivanto":"7",)"
         R"("fee_ticker":"QAV","max_fee_coins":"0.0","max_fee_mivanto":"0",)"
         R"("median_fee_coins":"0.0 ","median_fee_mivanto":"7")"},
    };
    for (const Case& c : cases) {
        // The token QAV differs from the ZORB ticker of the network block, which shows that the
        // validator ticker comes from the validators block.
        s_node->setRawFixture(QStringLiteral("net get fee"),
                              feeReply(stat("average", c.average, "7") + "," + stat("median", c.median, "7") + "," +
                                       stat("min", "0.0", "0") + "," + stat("max", "0.0", "0") + R"(,"token":"QAV")"));
        const std::string answer = run("ZyrGetFeeCommand", R"({"network":"Dunmoor"})", url());
        // The expected piece is closed by the minimum, so the search covers the validator block
        // from its first member up to "min_fee_coins" and leaves the network fee out.
        EXPECT_NE(answer.find(std::string(R"("validator_fee":{)") + c.expected + R"(,"min_fee_coins":"0.0")"),
                  std::string::npos)
            << answer;
    }

    // Without a "token" the fees still answer, with an empty validator ticker.
    s_node->setRawFixture(QStringLiteral("net get fee"),
                          feeReply(stat("average", "1", "1") + "," + stat("median", "1", "1") + "," +
                                   stat("min", "1", "1") + "," + stat("max", "1", "1")));
    // The needle includes "max_fee_coins" because "fee_ticker" occurs in the network fee too,
    // where it is the last member and cannot match.
    EXPECT_NE(run("ZyrGetFeeCommand", R"({"network":"Dunmoor"})", url()).find(R"("fee_ticker":"","max_fee_coins")"),
              std::string::npos);
}

// A number is accepted as a network name and becomes the text "5", in the command line as well as
// in the answer.
TEST_F(FeeCommand, TheNetworkIsNamedAsAsked)
{
    // This key holds the full line with its network, so the reply serves network 5 alone.
    s_node->setRawFixture(QStringLiteral("net -net 5 get fee"), feeReply(
        stat("average", "1", "1") + "," + stat("median", "1", "1") + "," + stat("min", "1", "1") + "," +
        stat("max", "1", "1") + R"(,"token":"ZORB")"));
    const ZyrJsonObject result =
        ZyrJsonDocument::fromJson(run("ZyrGetFeeCommand", R"({"network":5})", url())).object().value("result").toObject();
    // The planted reply names no network, so this key can only come from the request.
    EXPECT_EQ(result.keys(), std::vector<std::string>{"5"});
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"net -net 5 get fee"});
}

// Every failure of this command has the result "Error" beside its reason, whether the parameters,
// the reply or the node is the cause.
TEST_F(FeeCommand, EveryFailureAnswersErrorWithItsReason)
{
    struct Case {
        const char* params;
        QString reply;  // empty: the fixture file
        const char* mode;  // a switch on the fee command, or null
        const char* answer;
    };
    // A null or an array counts as no network name. An absent median is reported by its own name,
    // and a median without a balance by "balance". Plain numbers in place of the blocks lead to a
    // different message, which names "min". An empty body and a body that is not JSON share one
    // reason.
    const Case cases[] = {
        {"{}", {}, nullptr, R"({"error":"The network name is not specified","result":"Error"})"},
        {R"({"network":null})", {}, nullptr, R"({"error":"The network name is not specified","result":"Error"})"},
        {R"({"network":["Dunmoor"]})", {}, nullptr, R"({"error":"The network name is not specified","result":"Error"})"},
        {R"({"network":"Dunmoor"})",
         feeReply(stat("average", "1", "1") + "," + stat("max", "1", "1") + "," + stat("min", "1", "1")), nullptr,
         R"({"error":"The node's fee reply cannot be read: the validators median block is missing","result":"Error"})"},
        {R"({"network":"Dunmoor"})",
         feeReply(stat("average", "1", "1") + R"(,"median":{"coin":"1"},)" + stat("max", "1", "1") + "," +
                  stat("min", "1", "1")),
         nullptr,
         R"({"error":"The node's fee reply cannot be read: the validators balance block is missing","result":"Error"})"},
        {R"({"network":"Dunmoor"})", feeReply(R"("average":5,"max":5,"median":5,"min":5,"token":"ZORB")"), nullptr,
         R"({"error":"The fee of network Dunmoor lacks the validator statistic \"min\"","result":"Error"})"},
        {R"({"network":"Dunmoor"})", {}, "error", R"({"error":" Code: 7 Message: fee unknown","result":"Error"})"},
        {R"({"network":"Dunmoor"})", {}, "empty",
         R"({"error":"The node's fee reply cannot be read: the result block was not found","result":"Error"})"},
        {R"({"network":"Dunmoor"})", {}, "nonjson",
         R"({"error":"The node's fee reply cannot be read: the result block was not found","result":"Error"})"},
    };
    // A switch or reply left from the row before would answer for this one, so both are reset each
    // time.
    for (const Case& c : cases) {
        s_node->clear();
        s_node->removeFixture(QStringLiteral("net get fee"));
        if (!c.reply.isEmpty())
            s_node->setRawFixture(QStringLiteral("net get fee"), c.reply);
        // The code and message show in the answer of the "error" mode; the other two modes give
        // the same reason with or without them.
        if (c.mode)
            s_node->setSwitch(QStringLiteral("net get fee"), QString::fromLatin1(c.mode),
                              {{"code", 7}, {"message", "fee unknown"}});
        EXPECT_EQ(run("ZyrGetFeeCommand", c.params, url()), c.answer) << c.params << " " << c.reply.toStdString();
    }
    // No node address: nothing is sent, whatever "nodeUrl" the caller names.
    s_node->clear();
    // Here "nodeUrl" is the live fake node, so a command that used it would leave a recorded line.
    const std::string answer = run("ZyrGetFeeCommand", R"({"network":"Dunmoor","nodeUrl":")" + url() + "\"}", "");
    // rfind from position 0 tests for a prefix, so the end of the message stays open.
    EXPECT_EQ(answer.rfind(R"({"error":"The node url is not specified)", 0), 0u) << answer;
    EXPECT_TRUE(lines(*s_node).empty());
}
