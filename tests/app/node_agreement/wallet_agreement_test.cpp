// The wallet's "wallet list" and "wallet info" lines against the node's "wallet" handler: the
// lines ZyrListWalletsResponse and ZyrWalletInfoResponse send (as the fake node records them)
// are run word for word by the handler over a wallet of the suite's wallets folder, and the
// handler's replies, served back by the fake node, are read to the values the handler wrote.
#include "app/commands/wallet/zyr_wallet_create_commands.h"
#include "app/json/json_document.h"
#include "app/requests/zyr_list_wallets_response.h"
#include "app/requests/zyr_wallet_info_response.h"
#include "chain/node/cli/zyr_chain_node_cli_wallet.h"
#include "chain/node/ledger/zyr_ledger.h"
#include "chain/node/node_test_support.h"
#include "chain/wallet/zyr_chain_wallet_net.h"
#include "tests/fakenode/fakenode_client.h"

#include <json-c/json.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Fixture with a real wallet file named "agreed", made by the handler itself before each test and
// deleted afterwards. The tests feed recorded lines to handle() and serve its replies back through
// the shared fake node.
class WalletAgreement : public node_test::NodeFixture {
protected:
    static void SetUpTestSuite() { s_node = new ZyrFakeNode; }
    static void TearDownTestSuite()
    {
        delete s_node;
        s_node = nullptr;
    }
    void SetUp() override
    {
        NodeFixture::SetUp();
        m_dir = node_test::shared_wallets_dir();
        // The ledger is created here and hung on the base's node, so TearDown has to free it and
        // clear the pointer.
        m_node.ledger = zyr_ledger_create(&m_node, 0x0101);
        ASSERT_NE(m_node.ledger, nullptr);
        s_node->clear();
        // Removes what an interrupted run may have left, so that each test starts from a newly
        // made wallet; if there is no such file, the call merely fails and is ignored.
        unlink((m_dir + "/agreed.vwallet").c_str());
        // Starts at -1 so that a 0 can only have come from the handler.
        int rc = -1;
        (void)handle({"wallet", "new", "-w", "agreed"}, &rc);
        ASSERT_EQ(rc, 0);
    }
    void TearDown() override
    {
        unlink((m_dir + "/agreed.vwallet").c_str());
        zyr_ledger_handle_free(m_node.ledger);
        // Cleared so that the base's TearDown does not find a pointer to the freed ledger.
        m_node.ledger = nullptr;
        NodeFixture::TearDown();
    }
    // Gives the latest recorded line that starts with a_first, or an empty list; matching on the
    // first word keeps other commands' records out.
    std::vector<std::string> lastLine(const std::string &a_first)
    {
        std::vector<std::string> out;
        for (const QJsonValue &r : s_node->records()) {
            std::vector<std::string> words;
            for (const QJsonValue &w : r.toObject().value(QStringLiteral("words")).toArray())
                words.push_back(w.toString().toStdString());
            if (!words.empty() && words[0] == a_first)
                out = words;
        }
        return out;
    }
    // Runs the handler on a copy of the words and returns its reply as a complete body under
    // "result", ready to be set as a raw fixture. The return code goes out through a_rc.
    QString handle(std::vector<std::string> a_words, int *a_rc, int a_version = 2)
    {
        std::vector<char *> argv;
        for (std::string &w : a_words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        json_object *reply = json_object_new_array();
        *a_rc = zyr_chain_node_cli_wallet((int)a_words.size(), argv.data(), reply, a_version);
        // Copied into body before the release below, because json-c's text goes away with its
        // object.
        std::string body = std::string("{\"result\": ") + json_object_to_json_string(reply) + "}";
        json_object_put(reply);
        return QString::fromStdString(body);
    }
    ZyrRequestParams params(ZyrRequestParams extra = {})
    {
        // Set last, so it replaces a nodeUrl the caller may have passed.
        extra["nodeUrl"] = s_node->url();
        return extra;
    }
    // Runs the wallet's command against the fake node (its reply fixture set to `a_reply`,
    // or the handler's answer to the line the command sent when empty) and returns what the
    // command made of it.
    template <class Command>
    std::string roundTrip(const char *a_name, const char *a_key, ZyrJsonObject a_params, int *a_rc)
    {
        a_params.insert("nodeUrl", s_node->url());
        a_params.insert("isNodeWallet", true);
        // A result holding one empty list lets the first run end, so that its line is on record.
        s_node->setRawFixture(QString::fromUtf8(a_key), R"({"result":[[]]})");
        {
            Command first(a_name);
            first.setOperationContext(CommandExecution::OperationContext());
            (void)first.executeCommand(a_params);
        }
        // The handler runs once per round trip, although the command runs twice. This matters for
        // lines that change the wallet: the second run is answered from the stored text, so
        // nothing is created or converted twice.
        const QString reply = handle(lastLine("wallet"), a_rc);
        s_node->setRawFixture(QString::fromUtf8(a_key), reply);
        Command second(a_name);
        second.setOperationContext(CommandExecution::OperationContext());
        // Joins the command's own result and the handler's reply, so the searches in the tests
        // look through both, and a failure prints both.
        return ZyrJsonDocument(second.executeCommand(a_params)).toJson() + "\n" + reply.toStdString();
    }
    static inline ZyrFakeNode *s_node = nullptr;
    std::string m_dir;
};

TEST_F(WalletAgreement, ListLineAndReply)
{
    s_node->setRawFixture(QStringLiteral("wallet list"), R"({"result":[[]]})");
    (void)ZyrListWalletsResponse().getListWallets(params());
    std::vector<std::string> line = lastLine("wallet");
    // Exactly two words: the nodeUrl parameter steers the request and must not turn up as an
    // option in the line.
    ASSERT_EQ(line, (std::vector<std::string>{"wallet", "list"}));
    int rc = -1;
    const QString reply = handle(line, &rc);
    ASSERT_EQ(rc, 0) << reply.toStdString();
    s_node->setRawFixture(QStringLiteral("wallet list"), reply);
    // The folder is shared, so the list may hold other wallets. The entry is sought by name, and
    // the flag proves that the checks inside the loop have run.
    bool seen = false;
    for (const WalletListEntry &e : ZyrListWalletsResponse().getListWallets(params()))
        if (e.name == "agreed") {
            seen = true;
            EXPECT_EQ(e.status, "");
            EXPECT_EQ(e.signs, "sig_dil");
            EXPECT_FALSE(e.signDeprecated);
        }
    EXPECT_TRUE(seen) << reply.toStdString();
}

TEST_F(WalletAgreement, InfoLineAndReply)
{
    s_node->setRawFixture(QStringLiteral("wallet info"), R"({"result":[[]]})");
    (void)ZyrWalletInfoResponse().getWalletInfo(params({{"wallet", "agreed"}, {"network", "testnet"}}));
    std::vector<std::string> line = lastLine("wallet");
    // Index 1 is read next. The options behind it are not compared word by word; the handler's
    // return code and the values read below judge them.
    ASSERT_GE(line.size(), 2u);
    EXPECT_EQ(line[1], "info");
    int rc = -1;
    const QString reply = handle(line, &rc);
    ASSERT_EQ(rc, 0) << reply.toStdString();
    s_node->setRawFixture(QStringLiteral("wallet info"), reply);
    const ZyrWalletSpace::WalletInfoType info =
        ZyrWalletInfoResponse().getWalletInfo(params({{"wallet", "agreed"}, {"network", "testnet"}}));
    // The expected address comes from the wallet file itself and not from the reply, so an error
    // shared by handler and reader cannot confirm itself.
    zyr_chain_wallet_t *w = zyr_chain_wallet_open("agreed", m_dir.c_str(), nullptr);
    ASSERT_NE(w, nullptr);
    zyr_chain_addr_t *addr = zyr_chain_wallet_get_addr(w, node_test::c_net_id);
    // Taken as a std::string while the address still exists; after that the address is freed and
    // the wallet closed.
    const std::string text = zyr_chain_addr_to_str_static_(addr).s;
    free(addr);
    zyr_chain_wallet_close(w);
    EXPECT_EQ(info.walletName, "agreed") << reply.toStdString();
    EXPECT_EQ(info.address, text);
    EXPECT_EQ(info.network, "testnet");
    EXPECT_EQ(info.signs, "sig_dil");
}

TEST_F(WalletAgreement, NewActivateConvertLinesAndReplies)
{
    // This second wallet is unknown to the fixture, whose TearDown deletes only "agreed", so the
    // test removes it before and after its use.
    unlink((m_dir + "/made.vwallet").c_str());
    int rc = -1;
    ZyrJsonObject made;
    made.insert("wallet", "made");
    made.insert("sign", "sig_dil");
    std::string got = roundTrip<ZyrCreateWalletNodeCommand>("ZyrCreateWalletNodeCommand", "wallet new", made, &rc);
    EXPECT_EQ(rc, 0) << got;
    EXPECT_NE(got.find("success"), std::string::npos) << got;
    // Leaves out the first letter to match both "Error" and "error" with one case-sensitive
    // search.
    EXPECT_EQ(got.find("rror"), std::string::npos) << got;
    unlink((m_dir + "/made.vwallet").c_str());

    ZyrJsonObject convert;
    // Gives the wallet the password that the activation below presents, so the steps have to stay
    // in this order: convert, activate, deactivate.
    convert.insert("wallet", "agreed");
    convert.insert("wallet_password", "Secret9");
    got = roundTrip<ZyrCreatePassForWallet>("ZyrCreatePassForWallet", "wallet convert", convert, &rc);
    EXPECT_EQ(rc, 0) << got;
    // Written with a capital here and in lower case for the new wallet; find() tells the two
    // apart.
    EXPECT_NE(got.find("Success"), std::string::npos) << got;

    ZyrJsonObject on;
    on.insert("command", "activate");
    on.insert("wallet", "agreed");
    on.insert("password", "Secret9");
    on.insert("ttl", "60");
    got = roundTrip<ZyrWalletActivateOrDeactivateCommand>("ZyrWalletActivateOrDeactivateCommand", "wallet activate",
                                                          on, &rc);
    EXPECT_NE(got.find("Wallet activated"), std::string::npos) << got;
    // The same command class serves both directions, chosen by the "command" parameter. The
    // fixture key has to change with it, or the fake node would hold the reply under the wrong
    // line.
    ZyrJsonObject off;
    off.insert("command", "deactivate");
    off.insert("wallet", "agreed");
    got = roundTrip<ZyrWalletActivateOrDeactivateCommand>("ZyrWalletActivateOrDeactivateCommand",
                                                          "wallet deactivate", off, &rc);
    EXPECT_NE(got.find("Wallet deactivated"), std::string::npos) << got;
}

} // namespace
