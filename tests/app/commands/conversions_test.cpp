// Conversions between variants, the JSON model and string parameter maps.
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/json/json_document.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>
#include <QVariantHash>
#include <QVariantList>

namespace {
std::string compact(const ZyrJsonValue& v)
{
    ZyrJsonArray wrap;
    wrap.append(v);
    const std::string text = ZyrJsonDocument(wrap).toJson(false);
    return text.substr(1, text.size() - 2);  // without the array's brackets
}
}  // namespace

TEST(ParamConversions, VariantToJsonByType)
{
    struct Case {
        const char* what;
        QVariant in;
        const char* json;
    };
    QVariantMap nested{{"b", 2}, {"a", QVariant()}};
    const Case cases[] = {
        {"invalid", QVariant(), "null"},
        {"bool", QVariant(true), "true"},
        {"int", QVariant(5), "5"},
        {"uint stays text", QVariant(5u), "\"5\""},
        {"ulonglong stays text", QVariant(qulonglong(7)), "\"7\""},
        {"longlong", QVariant(qlonglong(-9000000000LL)), "-9000000000"},
        {"double", QVariant(1.5), "1.5"},
        {"string", QVariant(QStringLiteral("hi")), "\"hi\""},
        {"empty string is not null", QVariant(QString()), "\"\""},
        {"bytes as text", QVariant(QByteArray("{\"x\":1}")), "\"{\\\"x\\\":1}\""},
        {"hash is not a map", QVariant(QVariantHash{{"k", 1}}), "\"\""},
        {"map", QVariant(nested), "{\"a\":null,\"b\":2}"},
        {"list", QVariant(QVariantList{1, "x", QVariant()}), "[1,\"x\",null]"},
        {"string list", QVariant(QStringList{"a", "b"}), "[\"a\",\"b\"]"},
        {"empty string list", QVariant(QStringList{}), "[]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(compact(Zyr::toJsonValue(c.in)), c.json) << c.what;
    EXPECT_TRUE(Zyr::toJsonObject(QVariantMap()).isEmpty());
}

TEST(ParamConversions, JsonToVariantKeepsNestedValuesAsCompactText)
{
    const ZyrJsonObject in =
        ZyrJsonDocument::fromJson(R"({"n":null,"b":true,"i":7,"d":0.1,"s":"ok","o":{"k":"v"},"a":[1,2]})").object();
    const QVariantMap map = Zyr::toQVariantMap(in);
    EXPECT_EQ(map.size(), 7);
    EXPECT_FALSE(map.value("n").isValid());
    EXPECT_EQ(map.value("b").typeId(), QMetaType::Bool);
    EXPECT_EQ(map.value("i").typeId(), QMetaType::LongLong);
    EXPECT_EQ(map.value("d").typeId(), QMetaType::Double);
    EXPECT_EQ(map.value("s").toString(), "ok");
    EXPECT_EQ(map.value("o").typeId(), QMetaType::QByteArray);
    EXPECT_EQ(map.value("o").toByteArray(), "{\"k\":\"v\"}");
    EXPECT_EQ(map.value("a").toByteArray(), "[1,2]");

    // Back to JSON the nested object is a string holding its text, not an object.
    const ZyrJsonObject back = Zyr::toJsonObject(map);
    EXPECT_TRUE(back.value("o").isString());
    EXPECT_EQ(back.value("o").toString(), "{\"k\":\"v\"}");
    EXPECT_TRUE(back.value("n").isNull());
}

TEST(ParamConversions, ParamMapsWriteDoublesByTheirOwnRule)
{
    const ZyrJsonObject in = ZyrJsonDocument::fromJson(
                                 R"({"d":0.1,"h":0.5,"tiny":0.0000001,"i":-3,"b":false,"n":null,"o":{},"a":[],"s":"x"})")
                                 .object();
    const CommandExecution::ParamMap fromJson = Zyr::jsonObjectToParamMap(in);
    const CommandExecution::ParamMap expected = {{"a", ""},         {"b", "false"}, {"d", "0.100000"},
                                                 {"h", "0.500000"}, {"i", "-3"},    {"n", ""},
                                                 {"o", ""},         {"s", "x"},     {"tiny", "0.000000"}};
    EXPECT_EQ(fromJson, expected);

    // The same double through the variant form keeps the shortest text.
    const CommandExecution::ParamMap viaVariant = Zyr::toParamMap(Zyr::toQVariantMap(in));
    EXPECT_EQ(viaVariant.at("d"), "0.1");
    EXPECT_EQ(viaVariant.at("n"), "");
    EXPECT_EQ(viaVariant.at("o"), "{}");
    EXPECT_EQ(viaVariant.at("b"), "false");
    EXPECT_EQ(Zyr::toParamMap(QVariantMap{{"m", QVariantMap{{"k", 1}}}, {"e", QVariant()}, {"f", 1.5}}),
              (CommandExecution::ParamMap{{"e", ""}, {"f", "1.5"}, {"m", ""}}));
    EXPECT_TRUE(Zyr::toParamMap(QVariantMap()).empty());
}

TEST(ParamConversions, TextSurvivesEveryRuleAndValuesBecomeStrings)
{
    const QString key = QString::fromUtf8("K\xC3\xBCrze \xE2\x82\xAC");
    const QString value = QString::fromUtf8("\xD0\x96\xF0\x9F\x98\x80");
    const QVariantMap in{{key, value}};
    const ZyrJsonObject json = Zyr::toJsonObject(in);
    EXPECT_EQ(json.value(key.toUtf8().toStdString()).toString(), value.toUtf8().toStdString());
    EXPECT_EQ(Zyr::toQVariantMap(json), in);
    const CommandExecution::ParamMap params = Zyr::toParamMap(in);
    EXPECT_EQ(params.at(key.toUtf8().toStdString()), value.toUtf8().toStdString());

    const QVariantMap back = Zyr::toVariantMap({{"n", "5"}, {"t", "true"}});
    EXPECT_EQ(back.value("n").typeId(), QMetaType::QString);
    EXPECT_EQ(back.value("t").typeId(), QMetaType::QString);
    EXPECT_EQ(back.value("n").toString(), "5");
}
