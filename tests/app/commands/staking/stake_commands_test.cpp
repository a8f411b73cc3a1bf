// The validator key list, rewards, order check and stake order against the fake node.
#include "tests/app/commands/log_capture.h"
#include "tests/app/commands/staking/staking_test_util.h"

using namespace StakingCommandTest;

namespace {

const char kOrderHash[] = "0x00000000000000000000000000000000000000000000000000000000000000C7";

class StakeCommands : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        for (const char* key : {"srv_stake list keys", "srv_stake reward", "srv_stake check", "srv_stake order create"})
            s_node->removeFixture(QString::fromLatin1(key));
    }
    std::string url() const { return s_node->url(); }
    void reply(const char* key, const char* raw) { s_node->setRawFixture(QString::fromLatin1(key), QString::fromUtf8(raw)); }
};

struct ReplyCase {
    const char* reply;
    const char* answer;
};

}  // namespace

TEST_F(StakeCommands, ListKeysRelabelsKeysAndTotals)
{
    reply("srv_stake list keys",
          R"({"result":[[{"pkey_hash":"0xP1","stake_value":"10.0","effective_value":"10.0","related_weight":"50",)"
          R"("tx_hash":"0xT1","node_addr":"AA::01","sovereign_addr":"AB::09","sovereign_tax":"0.1","active":true},)"
          R"({"pkey_hash":"0xP2","stake_value":"5.0","node_addr":"AA::02","active":"false"},)"
          R"({"total_keys":2,"total_weight_coins":"15.0","total_weight_str":"15.0 ZORB",)"
          R"("total_effective_weight_coins":"15.0","total_effective_weight":"15","key_delegating_min_value":"1.0",)"
          R"("key_delegating_min_value_ticker":"ZORB","each_validator_max_related_weight":"60"}]]})");
    const ZyrJsonObject answer = runObject("ZyrGetListKeysCommand", R"({"network":"Dunmoor"})", url());
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"srv_stake list keys -net Dunmoor"});
    EXPECT_FALSE(answer.contains("error"));
    const ZyrJsonObject r = answer.value("result").toObject();
    EXPECT_EQ(r.value("networkName").toString(), "Dunmoor");
    const ZyrJsonArray keys = r.value("keys").toArray();
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(ZyrJsonDocument(keys.at(0)).toJson(),
              R"({"active":true,"effective value":"10.0","node addr":"AA::01","pKey hash":"0xP1",)"
              R"("related weight":"50","sovereign addr":"AB::09","sovereign tax":"0.1","stake value":"10.0",)"
              R"("tx_hash":"0xT1"})");
    // Every member is written; a missing one is null.
    EXPECT_EQ(keys.at(1).toObject().keys().size(), 9u);
    EXPECT_TRUE(keys.at(1).toObject().value("sovereign tax").isNull());
    EXPECT_EQ(keys.at(1).toObject().value("node addr").toString(), "AA::02");
    EXPECT_EQ(r.value("total keys").toInt(), 2);
    EXPECT_EQ(r.value("key delegating min value").toString(), "1.0");
    EXPECT_EQ(r.value("key delegating min value ticker").toString(), "ZORB");
    EXPECT_EQ(r.value("each validator max related weight").toString(), "60");
    EXPECT_EQ(r.keys().size(), 10u);
}

TEST_F(StakeCommands, ListKeysFailuresKeepTheNetworkName)
{
    const ReplyCase cases[] = {
        {R"({"result":[[]]})", R"({"result":{"keys":[],"networkName":"Dunmoor"}})"},
        {R"({"result":["text"]})", R"({"result":{"keys":[],"networkName":"Dunmoor"}})"},
        {R"({"result":[{"errors":[]}]})", R"({"error":"not found","result":{"networkName":"Dunmoor"}})"},
        {R"({"result":[{"errors":[{"code":3,"message":"no keys here"}]}]})",
         R"({"error":"no keys here","result":{"networkName":"Dunmoor"}})"},
        {R"({"result":[{"errors":[{"code":3}]}]})",
         R"({"error":"The node reported an error without a message.","result":{"networkName":"Dunmoor"}})"},
        {R"({"result":[]})",
         R"({"error":"The structure of the command output may have been changed.","result":{"networkName":"Dunmoor"}})"},
        {R"({"answer":1})",
         R"({"error":"The result block was not found, the node output may have changed.","result":{"networkName":"Dunmoor"}})"},
        {R"({"errors":[{"error":{"message":"net offline"}}],"result":[[{"pkey_hash":"0xP1"}]]})",
         R"({"error":"net offline","result":{"networkName":"Dunmoor"}})"},
        {R"({"errors":[]})", R"({"result":{"networkName":"Dunmoor"}})"},
    };
    for (const ReplyCase& c : cases) {
        reply("srv_stake list keys", c.reply);
        EXPECT_EQ(run("ZyrGetListKeysCommand", R"({"network":"Dunmoor"})", url()), c.answer) << c.reply;
    }

    // A refusal before sending reaches the caller as an error, not as an empty success.
    s_node->clear();
    EXPECT_EQ(run("ZyrGetListKeysCommand", "{}", url()),
              R"({"error":"The net is not specified.","result":{"networkName":""}})");
    EXPECT_EQ(run("ZyrGetListKeysCommand", R"({"network":"Dunmoor"})", ""),
              R"({"error":"The node url is not specified.","result":{"networkName":"Dunmoor"}})");
    EXPECT_TRUE(lines(*s_node).empty());
}

TEST_F(StakeCommands, RewardWalksTheBriefList)
{
    const char* params = R"({"network":"Dunmoor","addr":"Vd1k"})";
    EXPECT_EQ(run("ZyrGetRewardCommand", params, url()),
              R"({"result":{"networkName":"Dunmoor","nodeAddr":"Vd1k","reward_coins_total":"1.5","reward_list":[)"
              R"({"reward_coins_tx_out":"1.5","reward_value_tx_out":"1500000000000000000",)"
              R"("tx_hash":"0x00000000000000000000000000000000000000000000000000000000000000A1"},)"
              R"({"tx_hash":"0x00000000000000000000000000000000000000000000000000000000000000A2"}],)"
              R"("reward_value_total":"1500000000000000000","validator_addr":"Vd1kQorbNodeAddr"}})");
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"srv_stake reward -net Dunmoor -node_addr Vd1k -brief"});

    const ReplyCase cases[] = {
        {R"({"result":{"limit":1}})", R"({"error":"Expected result to be an array","result":{"networkName":"Dunmoor","nodeAddr":"Vd1k"}})"},
        {R"({"result":[]})", R"({"error":"Empty result array received","result":{"networkName":"Dunmoor","nodeAddr":"Vd1k"}})"},
        // A following element with one amount is not consumed; a last transaction gets none.
        {R"({"result":[[{"tx_hash":"h1"},{"reward_coins_tx_out":"1"},{"reward_coins_total":"9"},{"tx_hash":"h2"}]]})",
         R"({"result":{"networkName":"Dunmoor","nodeAddr":"Vd1k","reward_coins_total":"","reward_list":[{"tx_hash":"h1"},)"
         R"({"tx_hash":"h2"}],"reward_value_total":"","validator_addr":""}})"},
        {R"({"errors":[{"error":{"message":"no such node"}}]})",
         R"({"error":"no such node","result":{"networkName":"Dunmoor","nodeAddr":"Vd1k"}})"},
        // The node's error answer inside the result is an error, not an empty reward list.
        {R"({"result":[{"errors":[{"code":-1,"message":"net is offline"}]}]})",
         R"({"error":"net is offline","result":{"networkName":"Dunmoor","nodeAddr":"Vd1k"}})"},
    };
    for (const ReplyCase& c : cases) {
        reply("srv_stake reward", c.reply);
        EXPECT_EQ(run("ZyrGetRewardCommand", params, url()), c.answer) << c.reply;
    }
    s_node->clear();
    EXPECT_EQ(run("ZyrGetRewardCommand", R"({"network":"Dunmoor"})", url()),
              R"({"error":"The node addr is not specified.","result":{"networkName":"Dunmoor","nodeAddr":""}})");
    EXPECT_TRUE(lines(*s_node).empty());
}

TEST_F(StakeCommands, CheckFlagsFollowTheirOwnBooleanRule)
{
    LogCapture log;
    const ZyrJsonObject answer =
        runObject("ZyrGetSrvStakeCheck", R"({"network":"Dunmoor","tx_hash":"0xT1"})", url());
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"srv_stake check -net Dunmoor -tx 0xT1"});
    EXPECT_EQ(ZyrJsonDocument(answer).toJson(),
              R"({"result":{"auto_online":true,"auto_proc":true,"auto_update":false,"data_signed":false,)"
              R"("found_cert":false,"networkName":"Dunmoor","order":false,"sign_correct":false,)"
              R"("summary":"order checked","txHash":"0xT1","version":"5.3-11"}})");
    // The number and the three missing flags, not the capitalised text.
    EXPECT_EQ(log.count("Unaccounted-for value type"), 4);

    const ReplyCase cases[] = {
        // Both places are read: the flags and the node's error together.
        {R"({"errors":[{"error":{"message":"late"}}],"result":[{"auto_online":"true","order":false}]})",
         R"({"error":"late","result":{"auto_online":true,"auto_proc":false,"auto_update":false,"data_signed":false,)"
         R"("found_cert":false,"networkName":"Dunmoor","order":false,"sign_correct":false,"summary":null,)"
         R"("txHash":"0xT1","version":null}})"},
        {R"({"result":{"auto_online":true}})",
         R"({"error":"Invalid result format in srv_stake check response","result":{"networkName":"Dunmoor","txHash":"0xT1"}})"},
        {R"({"result":[]})",
         R"({"error":"Empty result array in srv_stake check response","result":{"networkName":"Dunmoor","txHash":"0xT1"}})"},
        // The node's error answer inside the result: no flags, the error.
        {R"({"result":[{"errors":[{"code":-1,"message":"net is offline"}]}]})",
         R"({"error":"net is offline","result":{"networkName":"Dunmoor","txHash":"0xT1"}})"},
    };
    for (const ReplyCase& c : cases) {
        reply("srv_stake check", c.reply);
        EXPECT_EQ(run("ZyrGetSrvStakeCheck", R"({"network":"Dunmoor","tx_hash":"0xT1"})", url()), c.answer) << c.reply;
    }
    s_node->clear();
    EXPECT_EQ(run("ZyrGetSrvStakeCheck", R"({"network":"Dunmoor"})", url()),
              R"({"error":"The transaction hash is not specified","result":{"networkName":"Dunmoor","txHash":""}})");
    EXPECT_TRUE(lines(*s_node).empty());
}

TEST_F(StakeCommands, StakeOrderSuccessAndFailureShapes)
{
    const char* params = R"({"network":"Dunmoor","fee":"0.05","certName":"zorb.master","from":"step2"})";
    EXPECT_EQ(run("ZyrCreateStakeOrder", params, url()),
              std::string(R"({"result":{"from":"step2","message":"Stake order successfully created","success":true,)")
                  + R"("tx_hash":")" + kOrderHash + "\"}}");
    EXPECT_EQ(lines(*s_node), std::vector<std::string>{"srv_stake order create -net Dunmoor -value 0.05 -cert zorb.master"});
    // Without "from" there is none in the answer.
    EXPECT_EQ(run("ZyrCreateStakeOrder", R"({"network":"Dunmoor","fee":"0.05","certName":"zorb.master"})", url()),
              std::string(R"({"result":{"message":"Stake order successfully created","success":true,"tx_hash":")")
                  + kOrderHash + "\"}}");

    const ReplyCase cases[] = {
        {R"({"result":[{"status":"Success","order_hash":"0x1"}]})",
         R"({"result":{"from":"step2","message":{"result":[{"order_hash":"0x1","status":"Success"}]},"success":false}})"},
        {R"({"result":[{"status":"pending"}]})",
         R"({"result":{"from":"step2","message":{"result":[{"status":"pending"}]},"success":false}})"},
        // An error list inside the element is no text; a text one is.
        {R"({"result":[{"errors":[{"code":1}]}]})",
         R"({"result":{"from":"step2","message":{"result":[{"errors":[{"code":1}]}]},"success":false}})"},
        {R"({"result":[{"errors":"cert locked","status":"success","order_hash":"0x2"}]})",
         R"({"error":"cert locked","result":{"from":"step2","message":"Stake order successfully created","success":true,"tx_hash":"0x2"}})"},
        {R"({"result":[]})",
         R"({"error":"It is possible to change the output of the node. there is no result.","result":{"from":"step2","message":{"result":[]},"success":false}})"},
        {R"({"errors":[{"error":{"message":"m"}}]})",
         R"({"error":"m","result":{"from":"step2","message":{"errors":[{"error":{"message":"m"}}]},"success":false}})"},
    };
    for (const ReplyCase& c : cases) {
        reply("srv_stake order create", c.reply);
        EXPECT_EQ(run("ZyrCreateStakeOrder", params, url()), c.answer) << c.reply;
    }
    s_node->removeFixture(QStringLiteral("srv_stake order create"));
    s_node->setSwitch(QStringLiteral("srv_stake order create"), QStringLiteral("empty"));
    LogCapture log;
    EXPECT_EQ(run("ZyrCreateStakeOrder", params, url()),
              R"({"error":"The result block was not found, the node output may have changed.",)"
              R"("result":{"from":"step2","message":{},"success":false}})");
    EXPECT_EQ(log.count("[ZyrCreateStakeOrder] The result block was not found."), 1);
}

TEST_F(StakeCommands, StakeOrderRefusesAnEmptyOptionBeforeSending)
{
    struct Case {
        const char* params;
        const char* error;
    };
    const Case cases[] = {
        {R"({"fee":"0.05","certName":"zorb.master"})", "The network is not specified."},
        {R"({"network":"Dunmoor","fee":"","certName":"zorb.master"})", "The fee is not specified."},
        {R"({"network":"Dunmoor","fee":"0.05"})", "The certificate name is not specified."},
    };
    for (const Case& c : cases) {
        const ZyrJsonObject answer = runObject("ZyrCreateStakeOrder", c.params, url());
        EXPECT_EQ(answer.value("error").toString(), c.error) << c.params;
        EXPECT_FALSE(answer.value("result").toObject().value("success").toBool(true)) << c.params;
    }
    // No node address is refused by the request, and surfaced the same way.
    EXPECT_EQ(runObject("ZyrCreateStakeOrder", R"({"network":"D","fee":"1","certName":"c"})", "")
                  .value("error").toString(),
              "The node url is not specified.");
    EXPECT_TRUE(lines(*s_node).empty());
    EXPECT_EQ(run("ZyrSrvStakeRemove", R"({"network":"Dunmoor","anything":1})", url()), "{}");
    EXPECT_TRUE(lines(*s_node).empty());
}
