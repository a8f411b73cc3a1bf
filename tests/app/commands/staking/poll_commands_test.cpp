// The poll list and poll dump against the fake node.
#include "tests/app/commands/log_capture.h"
#include "tests/app/commands/staking/staking_test_util.h"

using namespace StakingCommandTest;

namespace {

// dump() puts this hash into the request, and the tests expect it back in the list answer and in
// the recorded node line, so a change to it has to fit the fake node's default poll list as well.
const char kPoll[] = "0x00000000000000000000000000000000000000000000000000000000000000D1";

class PollCommands : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        // The node is shared through s_node, so request lines from an earlier test would otherwise
        // show up in the exact comparisons with lines().
        s_node->clear();
        // Replies set with reply() stay on the node after a test ends. Dropping them lets the next
        // test start from the node's default answers, which the first checks of the list and dump
        // tests rely on.
        for (const char* key : {"poll list", "poll dump"})
            s_node->removeFixture(QString::fromLatin1(key));
    }
    std::string url() const { return s_node->url(); }
    void reply(const char* key, const char* raw) { s_node->setRawFixture(QString::fromLatin1(key), QString::fromUtf8(raw)); }
    // The request is the same on each call, so in the failure table only the node's reply can
    // change the answer.
    std::string dump() { return run("ZyrVoitingDumpCommand", std::string(R"({"network":"Dunmoor","tx_hash":")") + kPoll + "\"}", url()); }
};

// Both members are compared or sent as whole text, so key order and spacing in the answer count
// too.
struct ReplyCase {
    const char* reply;
    const char* answer;
};

}  // namespace

TEST_F(PollCommands, ListKeepsTheNodesOrder)
{
    // No reply is set yet, so this is the node's default list. The second poll has a short hash
    // and an empty question, and it is still kept.
    EXPECT_EQ(run("ZyrVoitingListCommand", R"({"network":"Dunmoor"})", url()),
              std::string(R"({"result":[{"hash":")") + kPoll +
                  R"(","question":"Raise the validator fee?"},{"hash":"5","question":""}]})");
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"poll list -net Dunmoor"});

    // An array element without poll fields is skipped and leaves an empty list, while a "result"
    // of the wrong type and a missing "result" each have their own error text.
    const ReplyCase cases[] = {
        {R"({"result":[{"net":"Dunmoor"}]})", R"({"result":[]})"},
        {R"({"result":{"polls":[]}})", R"({"error":"Error. Answer is not an array."})"},
        {R"({"answer":1})", R"({"error":"Error. Node gave an empty answer."})"},
    };
    for (const ReplyCase& c : cases) {
        reply("poll list", c.reply);
        EXPECT_EQ(run("ZyrVoitingListCommand", R"({"network":"Dunmoor"})", url()), c.answer) << c.reply;
    }
    s_node->clear();
    // The network is checked before the node is asked: after clear() no request line may appear.
    EXPECT_EQ(run("ZyrVoitingListCommand", "{}", url()), R"({"error":"The network is not specified."})");
    EXPECT_TRUE(lines(*s_node).empty());
}

TEST_F(PollCommands, DumpBuildsOptionsAndTotals)
{
    const ZyrJsonObject answer = ZyrJsonDocument::fromJson(dump()).object();
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{std::string("poll dump -net Dunmoor -hash ") + kPoll});
    EXPECT_FALSE(answer.contains("error"));
    const ZyrJsonObject poll = answer.value("result").toObject();
    // The full key list is compared, so an extra field fails as well as a missing one. The keys
    // count as spelled here.
    EXPECT_EQ(poll.keys(), (std::vector<std::string>{"hash", "options", "question", "token", "totalCoins",
                                                     "totalMivanto", "totalNamber"}));
    EXPECT_EQ(poll.value("totalNamber").toInt(), 3);
    // The total is text because 3 x 10^19 does not fit in an unsigned 64-bit integer, which ends
    // near 1.8 x 10^19.
    EXPECT_EQ(poll.value("totalMivanto").toString(), "30000000000000000000");
    const ZyrJsonArray options = poll.value("options").toArray();
    ASSERT_EQ(options.size(), 2);
    // One of three votes gives the whole number 33 under "votes", while the weight keeps its
    // percent as the text "33.33".
    EXPECT_EQ(ZyrJsonDocument(options.at(1)).toJson(),
              R"({"number":1,"option":"No","votes":{"count":1,"percent":33},)"
              R"("weight":{"coin":"10.0","mivanto":"10000000000000000000","percent":"33.33"}})");
}

TEST_F(PollCommands, DumpFailuresAndPartialPolls)
{
    // In the long case "errors":null does not count as an error. The first option gets number 0
    // although its option_id is "2", and the option without an id becomes an error entry in its
    // place while the rest of the poll is kept.
    const ReplyCase cases[] = {
        {R"({"result":[]})", R"({"error":"It is possible to change the output of the node. there is no result."})"},
        // No token: what was gathered, and the error beside it.
        {R"({"result":[{"poll_tx":"0xD2","question":"Q","results":[]}]})",
         R"({"error":"Data acquisition error.","result":{"hash":"0xD2","options":[],"question":"Q"}})"},
        // The later text replaces the earlier one; no "result" without options.
        {R"({"result":[{"question":"Q"}]})", R"({"error":"Problems getting voting response options."})"},
        {R"({"errors":null,"result":[{"poll_tx":"0xD2","question":"Q","token":"ZORB","total_sum":"1","total_sum_mivanto":"1","votes_count":0,)"
         R"("results":[{"option_id":"2","option_text":"A","votes_count":1,"votes_percent":100,"votes_sum":"1","votes_sum_mivanto":"1"},)"
         R"({"option_text":"B"}]}]})",
         R"({"result":{"hash":"0xD2","options":[{"number":0,"option":"A","votes":{"count":1,"percent":100},"weight":"Incorrect data"},)"
         R"({"Error":"Error getting a option or index"}],"question":"Q","token":"ZORB","totalCoins":"1","totalMivanto":"1","totalNamber":0}})"},
        {R"({"errors":[{"code":1,"message":"no poll"}]})", R"({"error":"{\"code\":1,\"message\":\"no poll\"}"})"},
        {R"({"errors":[{"error":"gone"}]})", R"({"error":"gone"})"},
        {R"({"errors":[{"error":7}]})", R"({"error":"Unknown error format in errors array."})"},
        {R"({"errors":[]})", R"({"error":"Empty errors array received."})"},
        {R"({"errors":[3]})", R"({"error":"Unknown error format in errors array element."})"},
        {R"({"errors":true})", R"({"error":"Unknown error format received."})"},
    };
    for (const ReplyCase& c : cases) {
        reply("poll dump", c.reply);
        EXPECT_EQ(dump(), c.answer) << c.reply;
    }

    // The last reply of the table goes first, so that the switch decides what the node sends.
    // Output that is not JSON ends in the same error as an empty result array.
    s_node->removeFixture(QStringLiteral("poll dump"));
    s_node->setSwitch(QStringLiteral("poll dump"), QStringLiteral("nonjson"));
    EXPECT_EQ(dump(), R"({"error":"It is possible to change the output of the node. there is no result."})");

    s_node->clear();
    LogCapture log;
    EXPECT_EQ(run("ZyrVoitingDumpCommand", R"({"network":"Dunmoor"})", url()), R"({"error":"No argument"})");
    // The capture is opened after the failures above, and the count of 1 also rules out a second
    // log line for the same error.
    EXPECT_EQ(log.count("[ZyrVoitingDumpCommand] Error from node: No argument"), 1);
    EXPECT_TRUE(lines(*s_node).empty());
}
