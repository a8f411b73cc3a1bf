// The wallet's "tx_cond" list, info and history lines against the node's "tx_cond" handler:
// the lines ZyrTxCondListCommand, ZyrTxCondInfoCommand and ZyrTxCondHistoryCommand send (as the
// fake node records them) are run word for word by the handler over a ledger holding a removed
// and an open srv_pay chain, and the handler's replies, served back by the fake node, are read
// by the commands to the values the handler wrote.
#include "app/commands/conditional/zyr_tx_cond_list_command.h"
#include "app/commands/conditional/zyr_tx_cond_query_commands.h"
#include "app/json/json_document.h"
#include "chain/node/cli/tx_cond_test_support.h"
#include "chain/node/cli/zyr_chain_node_cli_tx_cond.h"
#include "tests/fakenode/fakenode_client.h"

#include <json-c/json.h>

#include <string>
#include <vector>

namespace {

// Fixture over the ledger chains its base prepares. roundTrip() carries the work: it records a
// command's line, runs the handler on it and returns what the same command reads from the
// handler's answer.
class TxCondAgreement : public tx_cond_test::TxCondChains {
protected:
    static void SetUpTestSuite() { s_node = new ZyrFakeNode; }
    static void TearDownTestSuite()
    {
        delete s_node;
        s_node = nullptr;
    }
    void SetUp() override
    {
        TxCondChains::SetUp();
        // The fake node is shared by the suite, so what an earlier test recorded is dropped before
        // this one starts.
        s_node->clear();
    }
    // Gives the words of the latest recorded "tx_cond" line, or an empty list if there is none.
    // Records of other commands are passed over, so a command may send further lines around its
    // own.
    std::vector<std::string> lastLine()
    {
        std::vector<std::string> out;
        for (const QJsonValue &r : s_node->records()) {
            std::vector<std::string> words;
            for (const QJsonValue &w : r.toObject().value(QStringLiteral("words")).toArray())
                words.push_back(w.toString().toStdString());
            // The size is tested first because a record without words has no element 0; each later
            // match replaces the earlier one.
            if (!words.empty() && words[0] == "tx_cond")
                out = words;
        }
        return out;
    }
    // The command run twice: once to record its line, once over the handler's answer to it.
    template <class Command>
    ZyrJsonObject roundTrip(const char *a_name, const char *a_key, ZyrJsonObject a_params,
                            const std::vector<std::string> &a_expected)
    {
        // The address goes into the parameters and into the context below, and both runs get the
        // same two.
        a_params.insert("nodeUrl", s_node->url());
        CommandExecution::OperationContext context;
        context.nodeUrl = s_node->url();
        // An empty but well-formed result, enough for the first run to end; its outcome is thrown
        // away.
        s_node->setRawFixture(QString::fromUtf8(a_key), R"({"result":[]})");
        {
            // The block ends the first command before its line is read, and the second run uses a
            // new object, so nothing it kept can colour the result.
            Command first(a_name);
            first.setOperationContext(context);
            (void)first.executeCommand(a_params);
        }
        std::vector<std::string> line = lastLine();
        // A non-fatal check, since the fatal ones return without a value and cannot stand in a
        // function that returns one. After a mismatch the handler still runs on the line as it was
        // sent.
        EXPECT_EQ(line, a_expected);
        // Pointers into the strings of line, which therefore has to stay unchanged until the
        // handler has returned.
        std::vector<char *> argv;
        for (std::string &w : line)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        json_object *reply = json_object_new_array();
        EXPECT_EQ(zyr_chain_node_cli_tx_cond((int)line.size(), argv.data(), reply, 2), 0)
            << json_object_to_json_string(reply);
        // The text returned by json-c belongs to the reply object, so it is copied into m_reply
        // before the object is released.
        m_reply = std::string("{\"result\": ") + json_object_to_json_string(reply) + "}";
        json_object_put(reply);
        s_node->setRawFixture(QString::fromUtf8(a_key), QString::fromStdString(m_reply));
        Command second(a_name);
        second.setOperationContext(context);
        return second.executeCommand(a_params).toObject();
    }
    static inline ZyrFakeNode *s_node = nullptr;
    // The body of the latest handler answer, kept for failure messages; the next roundTrip()
    // overwrites it.
    std::string m_reply;
};

TEST_F(TxCondAgreement, ListInfoHistory)
{
    ZyrJsonObject list;
    list.insert("network", "testnet");
    list.insert("wallet", "payer");
    ZyrJsonObject got = roundTrip<ZyrTxCondListCommand>("ZyrTxCondListCommand", "tx_cond list", list,
                                                        {"tx_cond", "list", "-net", "testnet", "-w", "payer"});
    const std::string text = ZyrJsonDocument(got).toJson();
    EXPECT_FALSE(got.contains("error")) << text << "\n" << m_reply;
    ZyrJsonObject summary = got.value("result").toObject();
    EXPECT_EQ(summary.value("total_count").toInt(0), 2) << text;
    ZyrJsonArray items = summary.value("transactions").toArray();
    // Stops the test before the elements are indexed. The checks below also fix the order of the
    // chains: the spent one first, the unexpired one with value 70 second.
    ASSERT_EQ(items.size(), 2) << text;
    EXPECT_EQ(items.at(0).toObject().value("tx_first").toString(), node_test::hex(a[0]));
    EXPECT_EQ(items.at(0).toObject().value("status").toString(), "spent");
    EXPECT_EQ(items.at(1).toObject().value("tx_last").toString(), node_test::hex(b[1]));
    EXPECT_EQ(items.at(1).toObject().value("value").toString(), "70");
    EXPECT_EQ(items.at(1).toObject().value("ts_expires").toString(), "never");

    ZyrJsonObject info;
    info.insert("network", "testnet");
    info.insert("tx_hash", node_test::hex(b[0]));
    // Asked with a single hash, the reply has to name both ends of the chain, tx_first and
    // tx_last.
    got = roundTrip<ZyrTxCondInfoCommand>("ZyrTxCondInfoCommand", "tx_cond info", info,
                                          {"tx_cond", "info", "-net", "testnet", "-tx", node_test::hex(b[0])});
    EXPECT_FALSE(got.contains("error")) << ZyrJsonDocument(got).toJson();
    ZyrJsonObject read = got.value("result").toObject();
    EXPECT_EQ(read.value("tx_first").toString(), node_test::hex(b[0])) << ZyrJsonDocument(got).toJson();
    EXPECT_EQ(read.value("tx_last").toString(), node_test::hex(b[1]));
    EXPECT_EQ(read.value("status").toString(), "unspent");
    EXPECT_EQ(read.value("owner_pkey_hash").toString(), node_test::hex(m_pkey));

    ZyrJsonObject history;
    history.insert("network", "testnet");
    history.insert("tx_hash", node_test::hex(a[1]));
    // The hash handed over is the one at index 1, not 0, yet the steps have to begin with
    // "create": the history covers the whole chain whichever of its transactions is named.
    got = roundTrip<ZyrTxCondHistoryCommand>("ZyrTxCondHistoryCommand", "tx_cond history", history,
                                             {"tx_cond", "history", "-net", "testnet", "-tx", node_test::hex(a[1])});
    EXPECT_FALSE(got.contains("error")) << ZyrJsonDocument(got).toJson();
    read = got.value("result").toObject();
    ZyrJsonArray steps = read.value("history").toArray();
    // Index 3 is read below, so a shorter history must end the test here. With four steps,
    // "create" at 0 and "remove" at 3 are the two ends.
    ASSERT_EQ(steps.size(), 4) << ZyrJsonDocument(got).toJson();
    EXPECT_EQ(steps.at(0).toObject().value("action").toString(), "create");
    EXPECT_EQ(steps.at(3).toObject().value("action").toString(), "remove");
    EXPECT_EQ(steps.at(3).toObject().value("change_mivanto").toString(), "120");
}

} // namespace
