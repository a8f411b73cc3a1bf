// The operation record and its JSON text form.
#include "app/commands/framework/operation_context.h"

#include <gtest/gtest.h>

#include <QMetaType>
#include <QVariant>

using CommandExecution::OperationContext;

// These tests write an OperationContext as JSON text, read it back and compare fields, and they
// also pass one through a QVariant. The writer emits its members in key order and leaves the
// external flag out. The reader does not reject input: unusable text gives a default record,
// mistyped members are converted, and older key names are accepted. When no effective parameters
// are given, the reader builds them from the bootstrap ones plus wallet address and fee, so a
// record read back can hold more than was written.
TEST(OperationContext, DefaultTextHasAll19MembersInKeyOrder)
{
    EXPECT_EQ(OperationContext().toJsonString(),
              "{\"bootstrapParams\":{},\"commandName\":\"\",\"createdAt\":0,\"dataPath\":\"\","
              "\"effectiveParams\":{},\"feeNet\":\"\",\"feeNetAddr\":\"\",\"isExecuting\":false,"
              "\"nativeTicker\":\"\",\"needsSign\":true,\"nodeMode\":\"\",\"nodeUrl\":\"\",\"queueHash\":\"\","
              "\"requestId\":\"\",\"sessionId\":\"\",\"startTime\":0,\"txHash\":\"\",\"walletAddress\":\"\","
              "\"walletPath\":\"\"}");
}

// The fields get values that differ from their defaults, because a field lost on the way would
// otherwise go unnoticed. A new field should be set here as well.
TEST(OperationContext, RoundTripKeepsEveryFieldButTheExternalFlag)
{
    OperationContext c;
    c.commandName = "ZyrTxCreate";
    // The quotes inside the value check that text is escaped on writing and restored on reading.
    c.bootstrapParams = {{"amount", "1.5"}, {"to", "addr \"q\""}};
    c.effectiveParams = {{"amount", "1.5"}, {"fee", "0.1"}, {"wallet_address", "W"}};
    c.queueHash = "0x" + std::string(64, 'A');
    c.createdAt = 1700000000;
    c.sessionId = "ui-session";
    c.txHash = "0xBEEF";
    c.isExecuting = true;
    c.needsSign = false;
    c.walletPath = "/w/a.vwallet";
    c.walletAddress = "W";
    c.nativeTicker = "VTL";
    c.feeNet = "1000";
    c.feeNetAddr = "F";
    c.nodeUrl = "http://127.0.0.1:8079";
    c.nodeMode = "remote";
    c.dataPath = "/data";
    c.requestId = "req-1-2";
    c.startTime = 1700000005;
    c.isExternal = true;

    OperationContext back = OperationContext::fromJsonString(c.toJsonString());
    EXPECT_FALSE(back.isExternal);
    // The flag is put back by hand so that the comparison below covers the other fields in one go.
    back.isExternal = true;
    EXPECT_EQ(back, c);

    // With no effective parameters the reader completes them from the bootstrap ones.
    OperationContext partial;
    partial.bootstrapParams = {{"amount", "1"}};
    partial.walletAddress = "W";
    const OperationContext read = OperationContext::fromJsonString(partial.toJsonString());
    // The `walletAddress` field is copied in under the key `wallet_address`, beside the bootstrap
    // parameters.
    EXPECT_EQ(read.effectiveParams, (CommandExecution::ParamMap{{"amount", "1"}, {"wallet_address", "W"}}));
}

TEST(OperationContext, ReaderToleratesBadTextAndMistypedMembers)
{
    const OperationContext defaults;
    // Wrong top-level types, broken syntax and empty text all give the same result as an empty
    // object.
    for (const char* text : {"", "[1,2]", "12", "null", "{not json", "\"s\"", "{}"})
        EXPECT_EQ(OperationContext::fromJsonString(text), defaults) << text;

    struct Case {
        const char* json;
        bool needsSign;
    };
    // An absent member keeps the default of true, but an explicit null counts as false. Text is
    // true when it is not empty, so even "no" gives true.
    for (const Case& c : {Case{R"({"needsSign":false})", false}, Case{R"({"needsSign":null})", false},
                          Case{R"({"needsSign":"no"})", true}, Case{R"({"needsSign":0})", false},
                          Case{R"({"other":1})", true}})
        EXPECT_EQ(OperationContext::fromJsonString(c.json).needsSign, c.needsSign) << c.json;

    const OperationContext c = OperationContext::fromJsonString(
        R"({"createdAt":12.9,"startTime":"12","isExecuting":"x","commandName":5,
            "bootstrapParams":{"i":5,"d":2.5,"b":true,"n":null,"o":{},"a":[]}})");
    // Fractions are cut off, so 12.9 becomes 12, while a number given as text is not parsed: "12"
    // leaves `startTime` at 0.
    EXPECT_EQ(c.createdAt, 12);
    EXPECT_EQ(c.startTime, 0);
    EXPECT_TRUE(c.isExecuting);
    EXPECT_EQ(c.commandName, "5");
    // Parameters are held as text. A whole number stays "5", a fraction is written with six
    // decimals, and null, objects and arrays become empty text with their keys kept.
    EXPECT_EQ(c.bootstrapParams, (CommandExecution::ParamMap{
                                     {"a", ""}, {"b", "true"}, {"d", "2.500000"}, {"i", "5"}, {"n", ""}, {"o", ""}}));

    const OperationContext notObject = OperationContext::fromJsonString(R"({"bootstrapParams":"x","walletAddress":"W"})");
    EXPECT_TRUE(notObject.bootstrapParams.empty());
    // The wallet address alone does not create effective parameters; there must be bootstrap
    // parameters to complete.
    EXPECT_TRUE(notObject.effectiveParams.empty());
}

TEST(OperationContext, OlderKeyPairs)
{
    // There are no effective parameters under either name, so they are built from `userParams`,
    // the top-level `fee` and the wallet address.
    const OperationContext legacy = OperationContext::fromJsonString(
        R"({"userParams":{"amount":"1"},"walletAddress":"W","fee":"0.1"})");
    EXPECT_EQ(legacy.bootstrapParams, (CommandExecution::ParamMap{{"amount", "1"}}));
    EXPECT_EQ(legacy.effectiveParams,
              (CommandExecution::ParamMap{{"amount", "1"}, {"fee", "0.1"}, {"wallet_address", "W"}}));
    EXPECT_EQ(legacy.walletAddress, "W");

    // Here `enrichedParams` supplies the effective parameters directly, including a fee that the
    // bootstrap ones lack.
    const OperationContext enriched =
        OperationContext::fromJsonString(R"({"userParams":{"a":"1"},"enrichedParams":{"a":"1","fee":"2"}})");
    EXPECT_EQ(enriched.effectiveParams, (CommandExecution::ParamMap{{"a", "1"}, {"fee", "2"}}));

    const OperationContext older = OperationContext::fromJsonString(
        R"({"operationBootstrapParams":{"x":"1"},"effectiveParams":{"x":"2"}})");
    EXPECT_EQ(older.bootstrapParams.at("x"), "1");
    EXPECT_EQ(older.effectiveParams.at("x"), "2");

    // The current pair wins over the older ones.
    const OperationContext both = OperationContext::fromJsonString(
        R"({"bootstrapParams":{"k":"new"},"userParams":{"k":"old"},"enrichedParams":{"k":"old"}})");
    EXPECT_EQ(both.bootstrapParams.at("k"), "new");
    // Once `bootstrapParams` is present, `enrichedParams` is ignored too, and the effective value
    // is derived from the current bootstrap parameters.
    EXPECT_EQ(both.effectiveParams.at("k"), "new");
}

TEST(OperationContext, TravelsInVariantsUnderItsName)
{
    // Registration has to come before the lookup by name. The registered name is the short one,
    // without the namespace the type lives in.
    const int id = CommandExecution::registerOperationContextMetaType();
    EXPECT_EQ(QMetaType::fromName("OperationContext").id(), id);
    OperationContext c;
    c.commandName = "X";
    const QVariant v = QVariant::fromValue(c);
    EXPECT_EQ(v.value<OperationContext>().commandName, "X");
}
