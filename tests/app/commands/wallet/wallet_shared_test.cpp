// Shared-funds queries against the fake node.
#include "tests/app/commands/wallet/wallet_command_util.h"
#include "tests/fakenode/fakenode_client.h"

namespace {

// Runs the shared-funds list and info commands against canned node replies and compares the whole
// answer as text. The node address travels inside the parameters as nodeUrl, so leaving it out is
// itself a case. The two commands judge a reply differently, which the table of cases pins down,
// and the second test covers a request that gets no reply or is never sent.
class WalletShared : public ZyrFakeNodeSuite {
protected:
    void SetUp() override { s_node->clear(); }
    std::string url() const { return s_node->url(); }
};

}  // namespace

TEST_F(WalletShared, ListAndInfoReplies)
{
    struct Case {
        const char* command;
        const char* reply;
        const char* answer;
    };
    // For the list, an errors array means failure even when empty: the error text is then "" and a
    // general message is used. For info, the same kind of array is passed through as data with
    // success, while number_error is what makes it fail. An empty result still succeeds for info,
    // with empty data.
    const Case cases[] = {
        {"ZyrWalletSharedListCommand", R"({"result":[{"shared_wallets":[{"tx_hash":"0x1"}],"member_of":[]}]})",
         R"({"result":{"data":{"member_of":[],"shared_wallets":[{"tx_hash":"0x1"}]},)"
         R"("message":"Shared funds list retrieved successfully","success":true}})"},
        {"ZyrWalletSharedListCommand", R"({"result":[{"errors":[{"code":3,"message":"no key"}]}]})",
         R"({"error":"no key","result":{"message":"no key","success":false}})"},
        {"ZyrWalletSharedListCommand", R"({"result":[{"errors":[]}]})",
         R"({"error":"","result":{"message":"Shared funds list request failed","success":false}})"},
        {"ZyrWalletSharedInfoCommand", R"({"result":[{"number_error":4}]})",
         R"({"error":"","result":{"message":"Shared funds info request failed","success":false}})"},
        {"ZyrWalletSharedInfoCommand", R"({"result":[{"errors":[{"message":"x"}]}]})",
         R"({"result":{"data":{"errors":[{"message":"x"}]},"message":"Shared funds info retrieved successfully",)"
         R"("success":true}})"},
        {"ZyrWalletSharedInfoCommand", R"({"result":[]})",
         R"({"result":{"data":{},"message":"Shared funds info retrieved successfully","success":true}})"},
    };
    for (const Case& c : cases) {
        s_node->setRawFixture(QStringLiteral("wallet shared"), QString::fromUtf8(c.reply));
        EXPECT_EQ(
            runWalletCommandJson(c.command, R"({"network":"Dunmoor","tx_hash":"0xT","nodeUrl":")" + url() + R"("})"),
            c.answer)
            << c.reply;
    }
    // With neither network nor tx_hash given, the request holds just the three command words.
    s_node->setRawFixture(QStringLiteral("wallet shared"), QStringLiteral(R"({"result":[{}]})"));
    runWalletCommand("ZyrWalletSharedListCommand", R"({"nodeUrl":")" + url() + R"("})");
    EXPECT_EQ(s_node->records().last().toObject().value("words").toArray(), (QJsonArray{"wallet", "shared", "list"}));
}

TEST_F(WalletShared, UnreachableNodeIsAFailure)
{
    s_node->setSwitch(QStringLiteral("wallet shared"), QStringLiteral("drop"));
    for (const char* command : {"ZyrWalletSharedListCommand", "ZyrWalletSharedInfoCommand"}) {
        const ZyrJsonObject reply =
            runWalletCommand(command, R"({"network":"Dunmoor","tx_hash":"0xT","nodeUrl":")" + url() + R"("})")
                .toObject();
        // The default of true makes a reply without a success field fail here, so the command has
        // to state false itself.
        EXPECT_FALSE(reply.value("result").toObject().value("success").toBool(true)) << command;
        EXPECT_TRUE(reply.contains("error")) << command;
    }
    // Refused before sending (no node address).
    EXPECT_FALSE(runWalletCommand("ZyrWalletSharedListCommand", "{}")
                     .toObject()
                     .value("result")
                     .toObject()
                     .value("success")
                     .toBool(true));
}
