// The DEX service queries against the fake node.
#include "tests/support/zyr_test_paths.h"
#include "tests/app/commands/log_capture.h"
#include "tests/app/commands/network/network_test_util.h"

using namespace NetworkCommandTest;

namespace {

const char* const kTemplates[] = {
    "ZyrGetSrvDexOrdersCommand",      "ZyrGetSrvDexOrderBookCommand", "ZyrGetSrvDexStatusCommand",
    "ZyrGetSrvDexMarketRateCommand",  "ZyrGetSrvDexMarketStatsCommand", "ZyrGetSrvDexTvlCommand",
    "ZyrGetSrvDexSpreadCommand",      "ZyrGetSrvDexVolumeCommand",    "ZyrGetSrvDexSlippageCommand",
    "ZyrGetSrvDexPurchaseAutoDryRunCommand", "ZyrGetSrvDexHistoryCommand", "ZyrGetSrvDexFindMatchesCommand",
};

class SrvDexCommands : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        for (const char* key : {"net list", "srv_dex pairs", "srv_dex orders", "srv_dex status"})
            s_node->removeFixture(QString::fromLatin1(key));
    }
    std::string url() const { return s_node->url(); }
};

}  // namespace

TEST_F(SrvDexCommands, TemplateWithoutParametersSendsNothing)
{
    for (const char* name : kTemplates) {
        const ZyrJsonObject answer = ZyrJsonDocument::fromJson(run(name, "{}", url())).object();
        EXPECT_TRUE(answer.value("result").isNull()) << name;
        EXPECT_EQ(answer.value("error").toString(), "The network name is not specified") << name;
    }
    EXPECT_TRUE(lines(*s_node).empty());
    // The caller's node address never replaces the operation's own.
    EXPECT_EQ(run("ZyrGetSrvDexStatusCommand",
                  R"({"network":"Dunmoor","pair":"ZORB/QAV","nodeUrl":")" + url() + "\"}", ""),
              R"({"error":"The node url is not specified","result":null})");
    EXPECT_TRUE(lines(*s_node).empty());
}

TEST_F(SrvDexCommands, TemplateLines)
{
    s_node->allowUnknownCommands();
    struct Case {
        const char* command;
        const char* params;
        const char* line;  // null: nothing is sent
    };
    const Case cases[] = {
        {"ZyrGetSrvDexOrderBookCommand", R"({"network":"Dunmoor","pair":"ZORB/QAV"})",
         "srv_dex orderbook -net Dunmoor -pair ZORB/QAV -depth 10"},
        {"ZyrGetSrvDexOrderBookCommand", R"({"network":"Dunmoor","pair":"ZORB/QAV","depth":30})",
         "srv_dex orderbook -net Dunmoor -pair ZORB/QAV -depth 30"},
        // A value with blanks is quoted and reaches the node as one argument; one that would
        // change what the node reads is never sent.
        {"ZyrGetSrvDexOrdersCommand", R"({"network":"Dunmoor","pair":"ZORB QAV"})",
         "srv_dex orders -net Dunmoor -pair ZORB QAV"},
        {"ZyrGetSrvDexOrdersCommand", R"({"network":"Dunmoor","pair":"ZORB;QAV"})", nullptr},
        {"ZyrGetSrvDexOrdersCommand", R"({"network":"Dunmoor","pair":""ZORB"})", nullptr},
        {"ZyrGetSrvDexOrdersCommand", R"({"network":"Dunmoor","pair":""})", nullptr},
        {"ZyrGetSrvDexSpreadCommand", R"({"network":"D","pair":"P","verbose":"1"})", "srv_dex spread -net D -pair P -verbose"},
        {"ZyrGetSrvDexSpreadCommand", R"({"network":"D","pair":"P","verbose":true})", "srv_dex spread -net D -pair P -verbose"},
        {"ZyrGetSrvDexSpreadCommand", R"({"network":"D","pair":"P","verbose":"yes"})", "srv_dex spread -net D -pair P -verbose"},
        {"ZyrGetSrvDexSpreadCommand", R"({"network":"D","pair":"P","verbose":"False"})", "srv_dex spread -net D -pair P -verbose"},
        {"ZyrGetSrvDexSpreadCommand", R"({"network":"D","pair":"P","verbose":"0"})", "srv_dex spread -net D -pair P"},
        {"ZyrGetSrvDexSpreadCommand", R"({"network":"D","pair":"P","verbose":false})", "srv_dex spread -net D -pair P"},
        {"ZyrGetSrvDexHistoryCommand", R"({"network":"D","pair":"P","order":"0xA1","view":"events"})",
         "srv_dex history -net D -order 0xA1 -view events"},
        {"ZyrGetSrvDexHistoryCommand", R"({"network":"D"})", nullptr},
        {"ZyrGetSrvDexMarketStatsCommand", R"({"network":"D","pair":"P"})",
         "srv_dex history -net D -view stats -type market -pair P"},
        {"ZyrGetSrvDexPurchaseAutoDryRunCommand",
         R"({"network":"D","wallet_address":"A1","token_sell":"QAV","token_buy":"ZORB","value":"5","leftover_enabled":true})",
         "srv_dex purchase_auto -net D -token_sell QAV -token_buy ZORB -value 5 -addr A1 -dry-run"},
        {"ZyrGetSrvDexPurchaseAutoDryRunCommand",
         R"({"network":"D","wallet_address":"A1","token_sell":"QAV","token_buy":"ZORB","value":"5","leftover_rate":"1.5"})",
         "srv_dex purchase_auto -net D -token_sell QAV -token_buy ZORB -value 5 -addr A1 -create_leftover_order "
         "-leftover_rate 1.5 -dry-run"},
        {"ZyrGetSrvDexSlippageCommand", R"({"network":"D","pair":"P","value":"2","side":"up","unit":"any"})",
         "srv_dex slippage -net D -pair P -value 2 -side up -unit any"},
        {"ZyrGetSrvDexStatusCommand", R"({"network":"D"})", nullptr},
        {"ZyrGetSrvDexTvlCommand", R"({"network":"D","token":"ZORB"})", "srv_dex tvl -net D -token ZORB"},
        {"ZyrGetSrvDexFindMatchesCommand", R"({"network":"D","order":"0xA1","wallet_address":"A1"})",
         "srv_dex find_matches -net D -order 0xA1 -addr A1"},
    };
    for (const Case& c : cases) {
        s_node->clear();
        const std::string answer = run(c.command, c.params, url());
        const std::vector<std::string> sent = lines(*s_node);
        if (!c.line) {
            EXPECT_TRUE(sent.empty()) << c.command << " " << c.params;
            EXPECT_NE(answer.find(R"("result":null)"), std::string::npos) << answer;
            EXPECT_NE(answer.find(R"("error":")"), std::string::npos) << answer;
            continue;
        }
        EXPECT_EQ(sent, std::vector<std::string>{c.line}) << c.command << " " << c.params;
    }
}

TEST_F(SrvDexCommands, TemplateAnswersTheReplysResultUnchanged)
{
    struct Case {
        const char* command;
        const char* params;
    };
    const Case cases[] = {
        {"ZyrGetSrvDexStatusCommand", R"({"network":"Dunmoor","pair":"ZORB/QAV"})"},
        {"ZyrGetSrvDexSlippageCommand", R"({"network":"Dunmoor","pair":"ZORB/QAV","value":"10","side":"buy","unit":"base"})"},
        {"ZyrGetSrvDexFindMatchesCommand", R"({"network":"Dunmoor","order":"0xA1","wallet_address":"A1"})"},
        {"ZyrGetSrvDexHistoryCommand", R"({"network":"Dunmoor","order":"0xA1","view":"events"})"},
        {"ZyrGetSrvDexPurchaseAutoDryRunCommand",
         R"({"network":"Dunmoor","wallet_address":"A1","token_sell":"QAV","token_buy":"ZORB","value":"5"})"},
    };
    const char* const files[] = {"srv_dex_status", "srv_dex_slippage", "srv_dex_find_matches", "srv_dex_history",
                                 "srv_dex_purchase_auto"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        QFile file(QString::fromStdString(zyr_test::fakenode_dir() + "/fixtures/") + QString::fromLatin1(files[i]) + ".json");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const ZyrJsonValue expected = ZyrJsonDocument::fromJson(file.readAll().toStdString()).object().value("result");
        ZyrJsonObject wrapped;
        wrapped.insert("result", expected);
        EXPECT_EQ(run(cases[i].command, cases[i].params, url()), ZyrJsonDocument(wrapped).toJson()) << cases[i].command;
    }

    // The node's errors inside "result" are data for the caller; a failure adds its reason.
    const char* params = R"({"network":"Dunmoor","pair":"ZORB/QAV"})";
    struct Reply {
        QString raw;         // a fixture, or
        const char* mode;    // a switch
        const char* answer;
    };
    const Reply replies[] = {
        {R"({"result":[{"errors":[{"code":4,"message":"no pair"}]}]})", nullptr,
         R"({"result":[{"errors":[{"code":4,"message":"no pair"}]}]})"},
        {R"({"result":"text"})", nullptr, R"({"result":"text"})"},
        {R"({"errors":["bad line"]})", nullptr, R"({"error":"The node's reply has no result: [\"bad line\"]","result":null})"},
        {{}, "empty", R"({"error":"The node gave no reply","result":null})"},
        {{}, "nonjson", R"({"error":"The node's reply is not JSON","result":null})"},
    };
    for (const Reply& r : replies) {
        s_node->clear();
        s_node->removeFixture(QStringLiteral("srv_dex orders"));
        if (r.mode)
            s_node->setSwitch(QStringLiteral("srv_dex orders"), QString::fromLatin1(r.mode));
        else
            s_node->setRawFixture(QStringLiteral("srv_dex orders"), r.raw);
        EXPECT_EQ(run("ZyrGetSrvDexOrdersCommand", params, url()), r.answer) << r.raw.toStdString();
    }
}

TEST_F(SrvDexCommands, PairsPerNetwork)
{
    // A, "", B under "network_list" and C under "network": A, B and C in that order.
    const std::string answer = run("ZyrGetSrvDexPairsCommand", R"({"network_list":["Dunmoor","","Pravon"],"network":"Ostrel"})", url());
    EXPECT_EQ(lines(*s_node), (std::vector<std::string>{"srv_dex pairs -net Dunmoor", "srv_dex pairs -net Pravon",
                                                        "srv_dex pairs -net Ostrel"}));
    const ZyrJsonObject result = ZyrJsonDocument::fromJson(answer).object().value("result").toObject();
    EXPECT_EQ(result.keys(), (std::vector<std::string>{"Dunmoor", "Ostrel", "Pravon"}));
    EXPECT_EQ(result.value("Pravon").toObject().value("net").toString(), "Pravon");
    EXPECT_EQ(result.value("Pravon").toObject().value("pairs").toArray().size(), 2);

    // Not an array: every network of the node.
    s_node->clear();
    run("ZyrGetSrvDexPairsCommand", R"({"network_list":"Ostrel"})", url());
    EXPECT_EQ(lines(*s_node),
              (std::vector<std::string>{"net list", "srv_dex pairs -net Dunmoor", "srv_dex pairs -net Pravon"}));

    // A node without networks.
    s_node->clear();
    s_node->setRawFixture(QStringLiteral("net list"), QStringLiteral(R"({"result":[{"networks":[]}]})"));
    EXPECT_EQ(run("ZyrGetSrvDexPairsCommand", "{}", url()), R"({"result":{}})");
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"net list"});
}

TEST_F(SrvDexCommands, PairsLeaveOutANetworkWithoutResult)
{
    s_node->setRawFixture(QStringLiteral("srv_dex pairs -net Pravon"), QStringLiteral(R"({"errors":["no dex here"]})"));
    LogCapture log;
    EXPECT_EQ(run("ZyrGetSrvDexPairsCommand", R"({"network_list":["Dunmoor","Pravon"]})", url()),
              R"({"error":"Pravon: The node's reply has no result: [\"no dex here\"]",)"
              R"("result":{"Dunmoor":{"net":"Dunmoor","pairs":[{"base_token":"ZORB",)"
              R"("fee":{"ticker":"ZORB","type":"input_pct","value":"0.1"},"net_id_base":1,"net_id_quote":1,)"
              R"("quote_token":"QAV"},{"base_token":"KELT","fee":{"ticker":"ZORB","type":"input_pct","value":"0.2"},)"
              R"("net_id_base":1,"net_id_quote":1,"quote_token":"ZORB"}]}}})");
    EXPECT_EQ(log.count("Invalid response format"), 1);

    struct Case {
        const char* reply;
        const char* answer;
    };
    const Case cases[] = {
        {R"({"result":{"pairs":[]}})", R"({"result":{"Pravon":{"pairs":[]}}})"},
        {R"({"result":["first"]})", R"({"result":{}})"},
        {R"({"result":[]})", R"({"error":"Pravon: The node's reply holds no pairs","result":{}})"},
        {R"({"result":[{"errors":[{"code":1,"message":"off"}]}]})",
         R"({"result":{"Pravon":{"errors":[{"code":1,"message":"off"}]}}})"},
    };
    for (const Case& c : cases) {
        s_node->setRawFixture(QStringLiteral("srv_dex pairs -net Pravon"), QString::fromUtf8(c.reply));
        EXPECT_EQ(run("ZyrGetSrvDexPairsCommand", R"({"network":"Pravon"})", url()), c.answer) << c.reply;
    }
    s_node->removeFixture(QStringLiteral("srv_dex pairs -net Pravon"));
}
