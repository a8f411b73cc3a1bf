// Transaction lookups by hash against the fake node.
#include "tests/app/commands/wallet/wallet_command_util.h"
#include "tests/fakenode/fakenode_client.h"

namespace {

// Checks two commands that look up one transaction by hash, comparing their whole replies as JSON
// text. They take the node address from different places: the ledger lookup from the operation
// context, the history lookup from the "nodeUrl" parameter. They also report failure differently,
// the first with a plain string under "error", the second with an object holding "message" beside
// an echo of the request.
class TxLookup : public ZyrFakeNodeSuite {
protected:
    void SetUp() override { s_node->clear(); }
};

}  // namespace

TEST_F(TxLookup, LedgerRecord)
{
    const std::string params = R"({"network":"Dunmoor","tx_hash":"0xABC","nodeUrl":")" + s_node->url() + R"("})";
    // The operation carries no node address: the parameter is not used.
    EXPECT_EQ(runWalletCommandJson("ZyrLedgerTxHashCommand", params, ""), R"({"error":"Error"})");
    // The failure comes before any request, so the node has recorded nothing.
    EXPECT_EQ(s_node->records().size(), 0);

    struct Case {
        const char* reply;
        const char* answer;
    };
    // The record is the first element of the "result" array; an object in place of the array gives
    // an empty record. An "errors" entry becomes the error only if its message is a string: with
    // the number 5 the element passes through as an ordinary record.
    const Case cases[] = {
        {R"({"result":[{"hash":"0xABC","status":"ACCEPTED"}]})", R"({"result":{"hash":"0xABC","status":"ACCEPTED"}})"},
        {R"({"result":{"hash":"0xABC"}})", R"({"result":{}})"},
        {R"({"result":[{"errors":[{"code":1,"message":"not found"}]}]})", R"({"error":"not found"})"},
        {R"({"result":[{"errors":[{"code":1,"message":5}]}]})", R"({"result":{"errors":[{"code":1,"message":5}]}})"},
    };
    for (const Case& c : cases) {
        s_node->setRawFixture(QStringLiteral("ledger info"), QString::fromUtf8(c.reply));
        EXPECT_EQ(runWalletCommandJson("ZyrLedgerTxHashCommand", params, s_node->url()), c.answer) << c.reply;
    }
    const QJsonArray words = s_node->records().last().toObject().value("words").toArray();
    EXPECT_EQ(words, (QJsonArray{"ledger", "info", "-hash", "0xABC", "-net", "Dunmoor"}));
}

TEST_F(TxLookup, HistoryRecordPullsSignAndConditionalOutputFields)
{
    // Of the two "sign" items the later one wins field by field: sender_addr ends as s2, while the
    // key hash and signature type stay from the first because the second has none. Item types
    // match by exact case, so "OUT_COND" with 9 coins is ignored and coins stays 1.5.
    s_node->setRawFixture(QStringLiteral("tx_history"), QStringLiteral(R"({"result":[{
      "hash":"0xABC","tx_created":"Mon, 01 Jan 2024 10:00:00 +0000","status":"ACCEPTED","ret_code":0,"action":"transfer",
      "items":[{"item_type":"out_cond","coins":"1.5","sig_node_addr":"AAAA::BBBB","sig_addr":"addr1"},
               {"item_type":"sign","pkey_hash":"0xP1","sender_addr":"s1","sig_type":"sig_dil"},
               {"item_type":"sign","sender_addr":"s2"},
               {"item_type":"OUT_COND","coins":"9"},{"item_type":"out_std","coins":"7"}]}]})"));
    const std::string params = R"({"network":"Dunmoor","tx_hash":"0xABC","nodeUrl":")" + s_node->url() + R"("})";
    // Fields the node did not send, such as token_ticker, appear as null rather than being
    // dropped.
    EXPECT_EQ(runWalletCommandJson("ZyrGetTxHistoryByTx", params),
              R"({"result":{"action":"transfer","coins":"1.5","first_transaction":null,"hash":"0xABC",)"
              R"("public_key_hash":"0xP1","ret_code":0,"ret_code_str":null,"sender_addr":"s2","sign_type":"sig_dil",)"
              R"("signer_node_addr":"AAAA::BBBB","signing_addr":"addr1","status":"ACCEPTED",)"
              R"("token_ticker":null,"tx_created":"Mon, 01 Jan 2024 10:00:00 +0000"}})");

    s_node->setRawFixture(QStringLiteral("tx_history"), QStringLiteral(R"({"result":[]})"));
    EXPECT_EQ(runWalletCommandJson("ZyrGetTxHistoryByTx", params),
              R"({"error":{"message":"Array is empty"},"result":{"networkName":"Dunmoor","tx_hash":"0xABC"}})");
    // The fixture is still the empty array, so the different message comes from the parameters.
    // The echo keeps the hash as the number 7 and shows the missing network as null.
    EXPECT_EQ(runWalletCommandJson("ZyrGetTxHistoryByTx", R"({"tx_hash":7,"nodeUrl":")" + s_node->url() + R"("})"),
              R"({"error":{"message":"no array"},"result":{"networkName":null,"tx_hash":7}})");
    // The node's error answer is a failure, not a transaction of empty fields.
    s_node->setRawFixture(QStringLiteral("tx_history"),
                          QStringLiteral(R"({"result":[{"errors":[{"code":-1,"message":"net is offline"}]}]})"));
    EXPECT_EQ(runWalletCommandJson("ZyrGetTxHistoryByTx", params),
              R"({"error":{"message":"net is offline"},"result":{"networkName":"Dunmoor","tx_hash":"0xABC"}})");
}
