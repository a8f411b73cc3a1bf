// The fee reply against the fake node: a full record, the defaults a broken reply leaves,
// and how far a reply with missing statistics is read.
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/requests/fee_response.h"
#include "tests/app/commands/log_capture.h"
#include "tests/fakenode/fakenode_client.h"

#include <QJsonDocument>

namespace {

class FeeResponse : public ZyrFakeNodeSuite {
protected:
    void SetUp() override { s_node->clear(); }

    NetworkSpace::FeeInfoStruct feeFor(const char* replyJson)
    {
        s_node->setRawFixture(QStringLiteral("net"), QString::fromUtf8(replyJson));
        return ZyrFeeResponse().getFee({{"network", "Dunmoor"}, {"nodeUrl", s_node->url()}});
    }
};

const char* const kFull = R"({"result":[{"fees":{
  "network":{"coins":"0.05","balance":"50000000000000000","ticker":"ZORB","addr":"feeaddr"},
  "validators":{"average":{"balance":"2","coin":"0.000000000000000002"},
                "max":{"balance":"3","coin":"0.000000000000000003"},
                "median":{"balance":"1","coin":"0.000000000000000001"},
                "min":{"balance":"0","coin":"0.0"},"token":"ZORB"}}}]})";

constexpr const char* kPrefix = "[getFee] The output of the node has changed or some kind of error has occurred. ( ";

}  // namespace

TEST_F(FeeResponse, CompleteReplyFillsEveryField)
{
    const NetworkSpace::FeeInfoStruct fee = feeFor(kFull);
    EXPECT_EQ(fee.netFeeCoins, "0.05");
    EXPECT_EQ(fee.netFeeMivanto, "50000000000000000");
    EXPECT_EQ(fee.netFeeTicker, "ZORB");
    EXPECT_EQ(fee.netFeeAddr, "feeaddr");
    EXPECT_EQ(fee.validatorFeeToken, "ZORB");
    std::vector<std::string> names;
    for (const auto& [name, item] : fee.validatorFees)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"average", "max", "median", "min"}));
    EXPECT_EQ(fee.validatorFees.at("median").feeMivanto, "1");
    EXPECT_EQ(fee.validatorFees.at("max").feeCoins, "0.000000000000000003");

    const QJsonArray recs = s_node->records();
    ASSERT_EQ(recs.size(), 1);
    EXPECT_EQ(recs.at(0).toObject().value("words").toArray(), (QJsonArray{"net", "-net", "Dunmoor", "get", "fee"}));
}

TEST_F(FeeResponse, NumbersAndNullsBecomeText)
{
    const NetworkSpace::FeeInfoStruct fee =
        feeFor(R"({"result":[{"fees":{"network":{"coins":0.05,"balance":null,"ticker":"Z","addr":"a"}}}]})");
    EXPECT_EQ(fee.netFeeCoins, "0.050000");
    EXPECT_EQ(fee.netFeeMivanto, "");  // present but null: empty, not the default
    EXPECT_TRUE(fee.validatorFees.empty());
}

TEST_F(FeeResponse, BrokenRepliesGiveTheDefaultRecordAndTheReason)
{
    struct Case {
        const char* reply;
        const char* detail;  // null: no line of ours
    };
    const Case cases[] = {
        {R"({"result":[{"fees":{"network":{"coins":"1","balance":"1","addr":"a"}}}]})",
         "the network ticker block is missing"},
        {R"({"result":[{"errors":[{"code":2,"message":"no net"}]}]})", "the fees block is missing"},
        {R"({"result":{}})", "The block is no longer an array"},
        {R"({"result":[]})", "the array is empty"},
        {R"({"other":1})", "the result block was not found"},
        {R"({"result":[{"fees":{}}]})", "the network block is missing"},
        {R"({"result":[{"fees":{"network":[]}}]})", nullptr},
        {R"({"result":["x"]})", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        LogCapture log;
        const NetworkSpace::FeeInfoStruct fee = feeFor(c.reply);
        EXPECT_EQ(fee.netFeeCoins, "0.0");
        EXPECT_EQ(fee.netFeeMivanto, "0");
        EXPECT_EQ(fee.netFeeTicker, "");
        EXPECT_EQ(fee.netFeeAddr, "");
        EXPECT_TRUE(fee.validatorFees.empty());
        if (c.detail)
            EXPECT_EQ(log.count(std::string(kPrefix) + c.detail + " )"), 1);
        else
            EXPECT_EQ(log.count("[getFee]"), 0);
    }
}

TEST_F(FeeResponse, ValidatorStatisticsAreReadUpToTheFirstMissingName)
{
    const char* net = R"("network":{"coins":"1","balance":"1","ticker":"Z","addr":"a"})";
    {
        // "average" not an object: skipped silently; "max" lacks "coin": logged, skipped.
        LogCapture log;
        const NetworkSpace::FeeInfoStruct fee =
            feeFor((std::string(R"({"result":[{"fees":{)") + net +
                    R"(,"validators":{"average":"x","max":{"balance":"3"},"median":{"balance":"1","coin":"0.1"},)"
                    R"("min":{"balance":"0","coin":"0.0"},"token":"T"}}}]})")
                       .c_str());
        EXPECT_EQ(fee.validatorFees.count("average"), 0u);
        EXPECT_EQ(fee.validatorFees.count("max"), 0u);
        EXPECT_EQ(fee.validatorFees.at("median").feeCoins, "0.1");
        EXPECT_EQ(fee.validatorFees.count("min"), 1u);
        EXPECT_EQ(fee.validatorFeeToken, "T");
        EXPECT_EQ(log.count("the validators coin block is missing"), 1);
    }
    {
        LogCapture log;
        const NetworkSpace::FeeInfoStruct fee =
            feeFor((std::string(R"({"result":[{"fees":{)") + net +
                    R"(,"validators":{"average":{"balance":"2","coin":"0.2"},"max":{"balance":"3","coin":"0.3"},)"
                    R"("min":{"balance":"0","coin":"0.0"},"token":"T"}}}]})")
                       .c_str());
        EXPECT_EQ(fee.netFeeTicker, "Z");
        EXPECT_EQ(fee.validatorFees.size(), 2u);
        EXPECT_EQ(fee.validatorFees.count("min"), 0u);
        EXPECT_EQ(fee.validatorFeeToken, "");
        EXPECT_EQ(log.count("the validators median block is missing"), 1);
    }
}

TEST_F(FeeResponse, CommandBaseLookupTakesTheMedianInMivanto)
{
    s_node->setRawFixture(QStringLiteral("net"), QString::fromUtf8(kFull));
    ZyrAbstractCommand::setFeeLookup(ZyrFeeResponse::feeLookup());
    ZyrJsonObject params;
    params.insert("network", "Dunmoor");
    params.insert("nodeUrl", s_node->url());
    EXPECT_EQ(ZyrAbstractCommand::checkFeeInfo(params), "");
    ZyrAbstractCommand::setFeeLookup(nullptr);
    EXPECT_EQ(params.value("fee").toString(), "1");
    EXPECT_EQ(params.value("fee_net").toString(), "50000000000000000");
    EXPECT_EQ(params.value("fee_net_addr").toString(), "feeaddr");
    EXPECT_EQ(params.value("token_native").toString(), "ZORB");
}
