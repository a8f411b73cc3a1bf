// The wallet's "wallet outputs" line against the node's "wallet" handler: the line
// ZyrGetWalletOutputsCommand sends for a native-token amount (as the fake node records it)
// is run word for word by the handler over a ledger holding two outputs of the address, and
// the handler's reply, served back by the fake node, becomes the inputs and change the
// command builds.
#include "app/commands/wallet/zyr_wallet_outputs_command.h"
#include "app/json/json_document.h"
#include "chain/node/cli/zyr_chain_node_cli_wallet.h"
#include "chain/node/ledger/ledger_test_support.h"
#include "tests/fakenode/fakenode_client.h"

#include <json-c/json.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <string>
#include <vector>

namespace {

using namespace ledger_test;

class WalletOutputsAgreement : public LedgerFixture {
protected:
    static void SetUpTestSuite() { s_node = new ZyrFakeNode; }
    static void TearDownTestSuite()
    {
        delete s_node;
        s_node = nullptr;
    }
    void SetUp() override
    {
        LedgerFixture::SetUp();
        create(0x0101);
        s_node->clear();
    }
    // The last "wallet outputs" request as the node's command server reads its structured form:
    // method and subcommand, then "-<name> <value>" for each of its arguments.
    std::vector<std::string> lastLine()
    {
        std::vector<std::string> out;
        for (const QJsonValue &r : s_node->records()) {
            const QJsonObject body =
                QJsonDocument::fromJson(r.toObject().value(QStringLiteral("body")).toString().toUtf8()).object();
            if (body.value(QStringLiteral("method")).toString() != QStringLiteral("wallet"))
                continue;
            QJsonValue args = body.value(QStringLiteral("arguments"));
            if (args.isString())
                args = QJsonDocument::fromJson(args.toString().toUtf8()).object();
            out = {"wallet", body.value(QStringLiteral("subcommand")).toString().toStdString()};
            const QJsonObject map = args.toObject();
            for (auto it = map.begin(); it != map.end(); ++it)
                out.insert(out.end(), {"-" + it.key().toStdString(), it.value().toString().toStdString()});
        }
        return out;
    }
    static inline ZyrFakeNode *s_node = nullptr;
};

TEST_F(WalletOutputsAgreement, LineAndReply)
{
    const zyr_chain_addr_t owner = addr(0x41, c_ledger_net);
    const std::string owner_text = zyr_chain_addr_to_str_static_(&owner).s;
    tx_builder funding;
    funding.in(hash(0x12), 0).out_std(owner, 2000000000000000000ull, "TKN").out_std(owner, 500000000000000000ull, "TKN");
    const zyr_hash_fast_t funded = store(funding);

    const std::map<std::string, std::string> params = {{"wallet_address", owner_text}, {"network", "testnet"},
                                                       {"token_name", "TKN"}, {"token_native", "TKN"},
                                                       {"amount", "1.0"}, {"fee", "0.1"}, {"fee_net", "0"}};
    s_node->setRawFixture(QStringLiteral("wallet outputs"), R"({"result":[[{"outs":[]}]]})");
    std::string error;
    (void)ZyrGetWalletOutputsCommand("ZyrGetWalletOutputsCommand").calculateChange(params, s_node->url(), error);
    std::vector<std::string> line = lastLine();
    ASSERT_EQ(line.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(line.begin(), line.begin() + 8),
              (std::vector<std::string>{"wallet", "outputs", "-addr", owner_text, "-net", "testnet", "-token", "TKN"}));
    EXPECT_EQ(line[8], "-value");
    std::vector<char *> argv;
    for (std::string &w : line)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    json_object *reply = json_object_new_array();
    const int rc = zyr_chain_node_cli_wallet((int)line.size(), argv.data(), reply, 2);
    const std::string body = std::string("{\"result\": ") + json_object_to_json_string(reply) + "}";
    json_object_put(reply);
    std::string joined;
    for (const std::string &w : line)
        joined += w + " ";
    ASSERT_EQ(rc, 0) << joined << "\n" << body;
    s_node->setRawFixture(QStringLiteral("wallet outputs"), QString::fromStdString(body));
    error.clear();
    const ZyrJsonArray items =
        ZyrGetWalletOutputsCommand("ZyrGetWalletOutputsCommand").calculateChange(params, s_node->url(), error);
    EXPECT_TRUE(error.empty()) << error << "\n" << body;
    ASSERT_GE(items.size(), 2) << body;
    const ZyrJsonObject in = items.at(0).toObject();
    EXPECT_EQ(in.value("type").toString(), "in");
    EXPECT_EQ(in.value("prev_hash").toString(), node_test::hex(funded));
    const ZyrJsonObject change = items.at(items.size() - 1).toObject();
    EXPECT_EQ(change.value("addr").toString(), owner_text);
}

} // namespace
