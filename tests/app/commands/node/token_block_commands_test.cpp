// Token list, block count and signed-block commands against the fake node.
#include "tests/app/commands/node/node_test_util.h"

using namespace NodeCommandTest;

namespace {

// The tests run commands by name and compare the whole JSON text of the answer, then the request
// lines the fake node recorded. SetUp resets the node shared by the suite, a test may then replace
// a reply with setRawFixture, and `run` takes the command, the caller's parameters and the
// operation's node address. Because answers are compared as text, member order and the difference
// between a number and a quoted number both count. Recorded lines pile up until clear() is called,
// so a test that checks for silence must clear first.
class TokenBlockCommands : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        // A reply set by one test would otherwise still be there for the next. A test that
        // overrides another key has to add that key to this list.
        for (const char* key : {"net list", "ledger list coins -net Dunmoor", "ledger list coins -net Pravon",
                                "block count", "block list signed"})
            s_node->removeFixture(QString::fromLatin1(key));
    }
    std::string url() const { return s_node->url(); }
};

}  // namespace

TEST_F(TokenBlockCommands, TokensOfEveryNetworkInNameOrder)
{
    // The reply mixes good and bad entries. ZORB comes first but must be listed last, DUN appears
    // twice, `flags` is once an array and once plain text, and the bare 5 and 7 stand where
    // objects are expected.
    s_node->setRawFixture(
        QStringLiteral("ledger list coins -net Dunmoor"),
        R"({"result":[[{"token_name":"ZORB","subtype":"DN20","type":"x","flags":["a","b"],"supply_current":"10",)"
        R"("supply_total":"100","decimals":"18","ticker_token_from":"DUN","emission_rate":"0.5","total_emissions":2,)"
        R"("auth_signs_valid":1,"auth_signs_total":3,"description":"d",)"
        R"("signatures_public_keys":[{"pkey_hash":"0xK1","pkey_type":"sig_dil","pkey_size":1312},7]},)"
        R"({"token_name":"DUN","type":"old","flags":[]},{"token_name":"DUN","type":"new","flags":"x"},5]]})");
    // Pravon's reply is malformed: it is listed with no tokens.
    s_node->setRawFixture(QStringLiteral("ledger list coins -net Pravon"), R"({"result":{"token_name":"Q"}})");
    // The later DUN entry replaces the earlier one, so its type is "new" and its flags are "x".
    // ZORB takes its type from `subtype` ("DN20") rather than `type` ("x"). Missing text fields
    // become "", missing counts become "0", and numbers such as 1312 are written as text.
    EXPECT_EQ(run("ZyrGetListTokensCommand", R"({"nodeMode":"remote"})", url()),
              R"({"result":[{"network":"Dunmoor","tokens":[)"
              R"({"auth_signs":"0","current_supply":"","decimals":"","flags":"x","name":"DUN","signatures":[],)"
              R"("total_emissions":"0","total_supply":"","tsd":{"tsd_rate":"","tsd_ticker_from":""},"type":"new"},)"
              R"({"auth_signs":"1","current_supply":"10","decimals":"18","flags":"a, b","name":"ZORB",)"
              R"("signatures":[{"sign_key":"0xK1","sign_size":"1312","sign_type":"sig_dil"}],"total_emissions":"2",)"
              R"("total_supply":"100","tsd":{"tsd_rate":"0.5","tsd_ticker_from":"DUN"},"type":"DN20"}]},)"
              R"({"network":"Pravon","tokens":[]}]})");
    // The network list is asked first, then each network in turn. The malformed Pravon reply does
    // not cut the sequence short.
    EXPECT_EQ(lines(*s_node), (std::vector<std::string>{"net list", "ledger list coins -net Dunmoor",
                                                        "ledger list coins -net Pravon"}));
}

TEST_F(TokenBlockCommands, TokensAskOneNodeTheOperationsElseTheCallers)
{
    // A second node makes it visible which address was used, since each node records only what it
    // was asked.
    ZyrFakeNode other;
    const std::string callers = R"({"nodeUrl":")" + other.url() + R"("})";
    // The operation's node answers both the network list and the token lists.
    const std::string answer = run("ZyrGetListTokensCommand", callers, url());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // check. It proves that real tokens came back without fixing the rest of the node's own reply.
    EXPECT_EQ(answer.rfind(R"({"result":[{"network":"Dunmoor","tokens":[{)", 0), 0u) << answer;
    // One network list plus one token list for each of the two networks.
    EXPECT_EQ(lines(*s_node).size(), 3u);
    EXPECT_TRUE(other.records().isEmpty());
    // Without one, the caller's node answers all of them.
    s_node->clear();
    EXPECT_EQ(run("ZyrGetListTokensCommand", callers, ""), answer);
    EXPECT_TRUE(lines(*s_node).empty());
    EXPECT_EQ(lines(other).size(), 3u);
    // Neither: nothing is asked.
    EXPECT_EQ(run("ZyrGetListTokensCommand", "{}", ""), R"({"result":[]})");
}

TEST_F(TokenBlockCommands, BlockCount)
{
    // No fixture is set here, so 1234 comes from the fake node's own reply.
    EXPECT_EQ(run("ZyrBlockCountCommand", R"({"network":"Dunmoor"})", url()),
              R"({"result":{"blocksCount":1234,"networkName":"Dunmoor"}})");
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"block count -net Dunmoor"});

    struct Case {
        const char* reply;
        const char* answer;
    };
    // The count is taken from a member whose name ends in "has blocks", the first in key order: "a
    // has blocks" gives 1 although "zz has blocks" is written earlier. 8589934592 is 2^33, which
    // would not survive a 32-bit integer. With no such member the object is passed on, but
    // `networkName` is still overwritten with the requested network. Text that is not JSON gives
    // the same error as a null result.
    const Case cases[] = {
        {R"({"result":[{"zz has blocks":2,"a has blocks":1,"other":9}]})",
         R"({"result":{"blocksCount":1,"networkName":"Dunmoor"}})"},
        {R"({"result":[{"main has blocks":8589934592}]})",
         R"({"result":{"blocksCount":8589934592,"networkName":"Dunmoor"}})"},
        {R"({"result":[{"main":1,"networkName":"X"}]})", R"({"result":{"main":1,"networkName":"Dunmoor"}})"},
        {R"({"result":[{"errors":[{"code":4,"message":"no chain"}]}]})", R"({"error":"[4] no chain"})"},
        {R"({"result":null})", R"({"error":"Error: result is null"})"},
        {R"({"result":{}})", R"({"error":"Error: result is not an array"})"},
        {R"({"result":[]})", R"({"error":"Error: result array is empty"})"},
        {R"({"result":[5]})", R"({"error":"Error: first element is not an object"})"},
        {"not json", R"({"error":"Error: result is null"})"},
    };
    for (const Case& c : cases) {
        // The key leaves out the arguments, yet it answers the recorded line "block count -net
        // Dunmoor".
        s_node->setRawFixture(QStringLiteral("block count"), QString::fromUtf8(c.reply));
        EXPECT_EQ(run("ZyrBlockCountCommand", R"({"network":"Dunmoor"})", url()), c.answer) << c.reply;
    }
    // No node of its own: the caller's address is not used and nothing is sent.
    s_node->clear();
    const std::string callers = R"({"network":"Dunmoor","nodeUrl":")" + url() + R"("})";
    EXPECT_EQ(run("ZyrBlockCountCommand", callers, ""), R"({"error":"Error: result is null"})");
    EXPECT_TRUE(lines(*s_node).empty());
}

TEST_F(TokenBlockCommands, SignedBlocks)
{
    const char* params = R"({"network":"Dunmoor","pkey_hash":"0xPK"})";
    EXPECT_EQ(run("ZyrBlockListSignedCommand", params, url()),
              R"({"result":{"blockList":[{"block_number":1,)"
              R"("hash":"0x6A1F3C9B2D7E4A58C0B1D2E3F4A5B6C7D8E9F0A1B2C3D4E5F6A7B8C9D0E1F2A3",)"
              R"("ts_create":"Mon, 15 Dec 2025 10:00:00 +0000"}],"networkName":"Dunmoor","pKey hash":"0xPK",)"
              R"("totalBlocks":1}})");
    // The caller gave only the network and the key hash; "-chain main" is added by the command.
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"block list signed -net Dunmoor -chain main -pkey_hash 0xPK"});

    struct Case {
        const char* reply;
        const char* answer;
    };
    // The first case keeps two of four entries: the one with `limit` and the bare 3 are dropped,
    // the empty object stays, and the text "7" is read as block number 0. Its total of 2 comes
    // from "a have blocks", first in key order, not from counting the list. An `errors` member is
    // reported before the length check, otherwise the one-element reply would give the "at least 2
    // elements" error.
    const Case cases[] = {
        {R"({"result":[[{"block_number":"7"},{},{"block_number":2,"limit":5},3],{"b have blocks":4,"a have blocks":2}]})",
         R"({"result":{"blockList":[{"block_number":0},{}],"networkName":"Dunmoor","pKey hash":"0xPK","totalBlocks":2}})"},
        {R"({"result":[{},[]]})",
         R"({"result":{"blockList":[],"networkName":"Dunmoor","pKey hash":"0xPK","totalBlocks":0}})"},
        {R"({"result":[[{"block_number":1}]]})", R"({"error":"Error: result array must have at least 2 elements"})"},
        {R"({"result":[{"errors":[{"code":2,"message":"bad key"}]}]})", R"({"error":"[2] bad key"})"},
        {R"({"result":"x"})", R"({"error":"Error: result is not an array"})"},
    };
    for (const Case& c : cases) {
        s_node->setRawFixture(QStringLiteral("block list signed"), QString::fromUtf8(c.reply));
        EXPECT_EQ(run("ZyrBlockListSignedCommand", params, url()), c.answer) << c.reply;
    }
    // The cases above left recorded lines behind, which would spoil the check for silence below.
    s_node->clear();
    // Without `pkey_hash` the command sends nothing and answers as it does for a null result.
    EXPECT_EQ(run("ZyrBlockListSignedCommand", R"({"network":"Dunmoor"})", url()),
              R"({"error":"Error: result is null"})");
    EXPECT_TRUE(lines(*s_node).empty());
}
