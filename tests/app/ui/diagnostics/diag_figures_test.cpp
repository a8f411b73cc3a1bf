// Diagnostic figures as text, and the telemetry replies turned into the screen's lists.
#include "app/ui/diagnostics/zyr_diag_figures.h"

#include <gtest/gtest.h>

namespace {

using namespace ZyrDiagFigures;

TEST(DiagFigures, SizeAndUptimeTexts)
{
    const std::pair<quint64, const char*> sizes[] = {{0, "0 KB"},          {1, "1.00 KB"},          {1023, "1023.00 KB"},
                                                     {1024, "1.00 MB"},    {1536, "1.50 MB"},       {1048575, "1024.00 MB"},
                                                     {1048576, "1.00 GB"}, {4294967295, "4.00 TB"}};
    for (const auto& [kb, text] : sizes)
        EXPECT_EQ(memoryString(kb), text) << kb;
    const std::pair<qint64, const char*> uptimes[] = {{0, "00:00:00"},     {59, "00:00:59"},     {3600, "01:00:00"},
                                                      {36000, "10:00:00"}, {90061, "25:01:01"}, {360000, "100:00:00"}};
    for (const auto& [s, text] : uptimes)
        EXPECT_EQ(uptimeString(s), text) << s;

    const std::pair<QJsonValue, quint64> kbs[] = {{"8388608", 8388608}, {8388608, 8388608}, {"-5", 0},    {"4294967296", 0},
                                                  {"12a", 0},           {" 7", 0},          {"+7", 0},     {QJsonValue(), 0}};
    for (const auto& [v, n] : kbs)
        EXPECT_EQ(kilobytesOf(v, true), n) << QJsonDocument(QJsonArray{v}).toJson().constData();
    EXPECT_EQ(kilobytesOf(8388608, false), 0u);
}

TEST(DiagFigures, LocalDocumentAndTelemetryNode)
{
    const QJsonObject tool = QJsonDocument::fromJson(R"({"system": {"mac": "0A:0B:0C:0D:0E:0F", "memory": {"total": 8388608,
        "free": "blocked", "load": "12"}}, "process": {"DB_size": "1024", "memory_use_value": 300000, "chain_size": "0",
        "name": "vorteline-node"}, "extra": 1})").object();
    const QJsonObject local = localDocument(QJsonDocument(tool), "00:00:05");
    const QJsonObject memory = local["system"]["memory"].toObject();
    EXPECT_EQ(memory["total"], "8.00 GB");
    EXPECT_EQ(memory["free"], "—"); // from the tool "blocked" is no figure
    EXPECT_EQ(memory["load"], "12");
    EXPECT_EQ(local["system"]["uptime_wallet"], "00:00:05");
    EXPECT_EQ(local["process"]["DB_size"], "1.00 MB");
    EXPECT_EQ(local["process"]["log_size"], "—");  // not sent: no figure, not "0 KB"
    EXPECT_EQ(local["process"]["memory_use_value"], "292.97 MB");  // sent as a number
    EXPECT_EQ(local["process"]["chain_size"], "0 KB");  // a real zero
    EXPECT_EQ(local["extra"], 1);

    const QJsonObject fromNull = localDocument(QJsonDocument(), "00:00:01");
    EXPECT_EQ(fromNull["process"].toObject().keys(), (QStringList{"DB_size", "chain_size", "log_size", "memory_use_value"}));

    const QJsonObject node = telemetryNode(tool);
    EXPECT_EQ(node["system"]["memory"]["free"], "blocked"); // from telemetry it is kept
    EXPECT_EQ(node["system"]["memory"]["total"], "8.00 GB");
    EXPECT_TRUE(telemetryNode({}).isEmpty());
}

TEST(DiagFigures, TelemetryLists)
{
    QJsonArray keys;
    ASSERT_TRUE(readKeysReply(R"(["a","b","c"])", keys));
    EXPECT_FALSE(readKeysReply("not json", keys));
    EXPECT_EQ(keys.size(), 3);
    const QJsonArray tracked = {QJsonObject{{"mac", "b"}}, QJsonObject{{"mac", "z"}}};
    EXPECT_EQ(untrackedKeys(keys, tracked), (QJsonArray{QJsonObject{{"mac", "a"}}, QJsonObject{{"mac", "c"}}}));

    QJsonObject view;
    ASSERT_TRUE(readViewReply(R"([{"mac":"b","process":{"log_size":"1"}},{"mac":"b","process":{"log_size":"2"}}])", view));
    EXPECT_EQ(view.size(), 1);
    QJsonArray missing;
    const QJsonArray data = trackedData(view, tracked, missing);
    ASSERT_EQ(data.size(), 1);
    EXPECT_EQ(data[0]["process"]["log_size"], "2.00 KB"); // the later node with the key wins
    EXPECT_EQ(missing, QJsonArray{"z"});
    ASSERT_TRUE(readViewReply(R"({"mac":"b"})", view)); // an object where an array belongs
    EXPECT_TRUE(view.isEmpty());

    EXPECT_EQ(sendDataCommand(true), "{\n    \"send_data_flag\": true\n}\n");
}

} // namespace
