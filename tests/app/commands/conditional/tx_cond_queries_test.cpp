// The conditional-transaction queries against the fake node: the lines sent, the answers for
// data, no data and node errors, and the reader on replies of every shape.
#include "app/commands/conditional/zyr_tx_cond_reader.h"
#include "tests/app/commands/console/console_test_util.h"

using namespace ConsoleCommandTest;

namespace {

// Checks the conditional-transaction queries at two levels. The fixture tests run whole commands
// against the shared fake node, which answers from canned replies and records the lines it
// receives. The plain tests hand reply text straight to the reader and need no node. Both compare
// complete JSON text, so an added, lost or renamed field fails a test. The node is cleared before
// each fixture test because the recorded lines are compared as a whole list.
class TxCondQueries : public ZyrFakeNodeSuite {
protected:
    void SetUp() override { s_node->clear(); }
};

std::string answerOf(const std::string& reply, ZyrTxCondReader::Kind kind)
{
    return ZyrJsonDocument(ZyrTxCondReader::answer(reply, kind)).toJson();
}

}  // namespace

TEST_F(TxCondQueries, SendTheirLinesAndAnswerData)
{
    // The fixture is found by the leading words of the line, so it also answers a line with
    // options after them. The second entry holds only a hash, to show that absent fields come out
    // as null, while the unknown "extra" is dropped.
    s_node->setRawFixture(
        QStringLiteral("tx_cond history"),
        R"({"result":[{"tx_first":"0xF","total_entries":2,"history":[)"
        R"({"tx_hash":"0x1","action":"refill","change_mivanto":"5","change_coins":"0.5","balance_mivanto":5,)"
        R"("balance_coins":"0.5","ts_created":"t1","extra":1},{"tx_hash":"0x2"}]}]})");
    // Empty "action" and "H" count as not given and add no option to the line. Values keep their
    // JSON type: change_mivanto stays the text "5" and balance_mivanto the number 5.
    EXPECT_EQ(run("ZyrTxCondHistoryCommand", R"({"network":"Dunmoor","tx_hash":"0xAB","action":"","H":""})",
                  s_node->url()),
              R"({"result":{"history":[{"action":"refill","balance_coins":"0.5","balance_mivanto":5,)"
              R"("change_coins":"0.5","change_mivanto":"5","ts_created":"t1","tx_hash":"0x1"},)"
              R"({"action":null,"balance_coins":null,"balance_mivanto":null,"change_coins":null,)"
              R"("change_mivanto":null,"ts_created":null,"tx_hash":"0x2"}],)"
              R"("message_key":"Conditional transaction history retrieved","total_chain_length":null,)"
              R"("total_entries":2,"tx_first":"0xF"}})");
    // An empty "errors" list inside the entry is not a failure, and it is not copied into the
    // answer.
    s_node->setRawFixture(QStringLiteral("tx_cond info"),
                          R"({"result":[{"balance":"10","status":"active","token":"ZORB","errors":[]}]})");
    EXPECT_EQ(run("ZyrTxCondInfoCommand", R"({"network":"Dunmoor","tx_hash":"0xAB","H":"hex"})", s_node->url()),
              R"({"result":{"balance":"10","cond_pkey_hash":null,"message_key":"Conditional transaction info retrieved",)"
              R"("owner_addr":null,"owner_pkey_hash":null,"srv_uid":null,"status":"active","token":"ZORB",)"
              R"("ts_expires":null,"tx_first":null,"tx_last":null}})");
    EXPECT_EQ(lines(*s_node), (std::vector<std::string>{"tx_cond history -net Dunmoor -tx 0xAB",
                                                        "tx_cond info -net Dunmoor -tx 0xAB -H hex"}));

    // Without a hash the command refuses before it asks the node, so the line count below stays at
    // 2.
    EXPECT_EQ(run("ZyrTxCondHistoryCommand", R"({"network":"Dunmoor"})", s_node->url()),
              R"({"error":"The tx hash is not specified.","result":{"message_key":"The tx hash is not specified."}})");
    EXPECT_EQ(lines(*s_node).size(), 2u);
}

TEST(TxCondReader, AnswersForEveryReplyShape)
{
    using K = ZyrTxCondReader::Kind;
    struct Case {
        const char* reply;
        K kind;
        const char* answer;
    };
    // Error texts are joined with "; ". A positive numeric code goes in front, so 5 and "m" give
    // "[5] m", while -1, a missing code or the text "7" adds nothing. A bare string "t" becomes
    // {"message":"t"}. Errors inside a result entry are repeated under "errors" in the answer;
    // errors at the top level give only the message. A history that is not a list reads as an
    // empty one.
    const Case cases[] = {
        {R"({"result":[]})", K::History, R"({"result":{"message_key":"Conditional transaction history not found"}})"},
        {R"({"result":[]})", K::Info, R"({"result":{"message_key":"Conditional transaction not found"}})"},
        {R"({"result":[{"errors":[{"code":5,"message":"m"},"t"]}]})", K::Info,
         R"({"error":"[5] m; t","result":{"errors":[{"code":5,"message":"m"},{"message":"t"}],"message_key":"[5] m; t"}})"},
        {R"({"result":[{"errors":[{"code":-1,"message":"a"},{"message":"b"},{"code":"7","message":"c"}]}]})", K::Info,
         R"({"error":"a; b; c","result":{"errors":[{"code":-1,"message":"a"},{"message":"b"},{"code":"7","message":"c"}],"message_key":"a; b; c"}})"},
        {"not json", K::Info,
         R"({"error":"The result block was not found.","result":{"message_key":"The result block was not found."}})"},
        // "errors" null or [] beside a good result is no error.
        {R"({"errors":null,"result":[]})", K::Info, R"({"result":{"message_key":"Conditional transaction not found"}})"},
        {R"({"errors":[],"result":[]})", K::History,
         R"({"result":{"message_key":"Conditional transaction history not found"}})"},
        // A failure without a text of its own gets one.
        {R"({"errors":{"x":1},"result":[]})", K::Info,
         R"({"error":"The node reported an error without a message.","result":{"message_key":"The node reported an error without a message."}})"},
        {R"({"errors":[{"code":3,"message":"busy"}]})", K::Info,
         R"({"error":"[3] busy","result":{"message_key":"[3] busy"}})"},
        {R"({"result":[{"errors":[{"message":""}]}]})", K::Info,
         R"({"error":"The node reported an error without a message.","result":{"errors":[{"message":""}],"message_key":"The node reported an error without a message."}})"},
        {R"({"result":[{"history":"x"}]})", K::History,
         R"({"result":{"history":[],"message_key":"Conditional transaction history retrieved","total_chain_length":null,"total_entries":null,"tx_first":null}})"},
    };
    // The reply is printed on a mismatch, since it is what tells the rows apart.
    for (const Case& c : cases)
        EXPECT_EQ(answerOf(c.reply, c.kind), c.answer) << c.reply;
}
