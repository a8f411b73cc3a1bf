// The diagnostics module against the diagnostic-tool stand-in and the telemetry stand-in: its
// lists, the tracked nodes in the settings, the send-data choice, start and stop.
#include "app/core/config_data_manager.h"
#include "app/ui/diagnostics/zyr_diagnostic_engine.h"
#include "app/ui/diagnostics/zyr_diagnostic_model.h"
#include "app/ui/diagnostics/zyr_diagtool_link.h"
#include "app/ui/diagnostics/zyr_module_diagnostics.h"
#include "tests/fakenode/fakediagtool_client.h"
#include "tests/fakenode/fakeupdate_client.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

QJsonArray s_array(const QByteArray& text) { return QJsonDocument::fromJson(text).array(); }

QStringList s_macs(const QByteArray& text)
{
    QStringList out;
    for (const QJsonValue& v : s_array(text))
        out << v.toObject().value("mac").toString();
    return out;
}

QJsonArray s_stored()
{
    return ConfigDataManger().settings->value(Zyr::SettingsKeys::NODE_LIST_SELECTED).toJsonDocument().array();
}

class ModuleDiagnostics : public ::testing::Test {
protected:
    void SetUp() override
    {
        ConfigDataManger config;
        config.settings->remove(Zyr::SettingsKeys::NODE_LIST_SELECTED);
        config.settings->remove(Zyr::SettingsKeys::SEND_DATA);
        ZyrDiagtoolConnectCotroller::setPortForTests(tool.port());
        ZyrDiagTelemetry::setAddress(server.base());
        server.setRoute(ZyrDiagTelemetry::kKeysPath, 200, {}, R"(["0A:00:00:00:00:01","0B:00:00:00:00:02","0c:00:00:00:00:03"])");
        server.setRoute(ZyrDiagTelemetry::kViewPath, 200, {},
                        R"([{"mac":"0B:00:00:00:00:02","system":{"mac":"0B:00:00:00:00:02","name":"Dunmoor-2",
                             "CPU":{"load":"45"}},"process":{"status":"Online","DB_size":"1024"}}])");
    }
    void TearDown() override
    {
        ZyrDiagtoolConnectCotroller::setPortForTests(0);
        ZyrDiagTelemetry::setAddress({});
        ZyrModuleDiagnostics::setRefreshMsForTests(0);
    }
    ZyrFakeDiagTool tool;
    ZyrFakeUpdateServer server;
};

TEST_F(ModuleDiagnostics, TrackedNodesAreKeptNewestFirstAndFiltered)
{
    ZyrModuleDiagnostics module(nullptr);
    EXPECT_TRUE(module.nodeListSelected().isEmpty()); // nothing stored yet
    EXPECT_EQ(module.trackedNodesCount(), 0);
    EXPECT_EQ(QJsonDocument::fromJson(module.getDiagData())["process"]["name"], "vorteline-node");

    QSignalSpy selected(&module, &ZyrModuleDiagnostics::nodeListSelectedChanged);
    module.addNodeToList("0A:00:00:00:00:01");
    module.addNodeToList("0A:00:00:00:00:01"); // already tracked: nothing
    EXPECT_EQ(selected.size(), 1);
    EXPECT_EQ(s_stored().size(), 1);
    module.addNodeToList("0B:00:00:00:00:02");
    EXPECT_EQ(s_macs(module.nodeListSelected()), (QStringList{"0B:00:00:00:00:02", "0A:00:00:00:00:01"}));
    EXPECT_EQ(s_stored(), s_array(module.nodeListSelected()));
    EXPECT_EQ(module.trackedNodesCount(), 2);

    QSignalSpy found(&module, &ZyrModuleDiagnostics::filtrSelectedNodesDone);
    const std::pair<const char*, QStringList> filters[] = {
        {"0b", {"0B:00:00:00:00:02"}}, {"00:01", {"0A:00:00:00:00:01"}}, {"", {"0B:00:00:00:00:02", "0A:00:00:00:00:01"}}, {"ff", {}}};
    for (const auto& [filtr, macs] : filters) {
        module.searchSelectedNodes(filtr);
        EXPECT_EQ(s_macs(found.takeLast().at(0).toByteArray()), macs) << filtr;
    }

    // A MAC address stored twice goes at once; removing an untracked one rewrites the list.
    ConfigDataManger().settings->setValue(Zyr::SettingsKeys::NODE_LIST_SELECTED,
                                          QVariant::fromValue(QJsonDocument::fromJson(R"([{"mac":"x"},{"mac":"y"},{"mac":"x"}])")));
    ZyrModuleDiagnostics reread(nullptr);
    EXPECT_EQ(reread.trackedNodesCount(), 3);
    reread.removeNodeFromList("x");
    EXPECT_EQ(s_macs(reread.nodeListSelected()), QStringList{"y"});
    reread.removeNodeFromList("nope");
    EXPECT_EQ(s_stored().size(), 1);
}

TEST_F(ModuleDiagnostics, StartShowsToolAndTelemetryFiguresAndStopPauses)
{
    ZyrModuleDiagnostics::setRefreshMsForTests(300);
    ZyrModuleDiagnostics module(nullptr);
    module.addNodeToList("0B:00:00:00:00:02");
    module.addNodeToList("0D:00:00:00:00:04"); // no data for it yet
    QSignalSpy local(&module, &ZyrModuleDiagnostics::signalDiagnosticData);
    QSignalSpy counts(&module, &ZyrModuleDiagnostics::nodesCountChanged);

    module.setStatusProcessing(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return module.socketConnectStatus(); }, zyr_test::scaled_ms(5000)));
    ASSERT_TRUE(tool.waitClients(1));
    EXPECT_FALSE(module.dataIsLoad());

    // The tracked node's figures reach the shared model; the available list leaves out the
    // tracked ones.
    ASSERT_TRUE(QTest::qWaitFor([&] { return module.allNodesCount() == 2; }, zyr_test::scaled_ms(5000)));
    EXPECT_EQ(s_macs(module.nodeList()), (QStringList{"0A:00:00:00:00:01", "0c:00:00:00:00:03"}));
    ZyrAbstractDiagnosticModel* rows = ZyrAbstractDiagnosticModel::global();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->size() == 1; }, zyr_test::scaled_ms(5000)));
    EXPECT_EQ(rows->value(0).system_node_name, "Dunmoor-2");
    EXPECT_EQ(rows->value(0).system_CPU_load, 45);
    EXPECT_EQ(rows->value(0).proc_DB_size, "1.00 MB");
    QSignalSpy found(&module, &ZyrModuleDiagnostics::filtrAllNodesDone);
    module.searchAllNodes("0C");
    EXPECT_EQ(s_macs(found.takeLast().at(0).toByteArray()), QStringList{"0c:00:00:00:00:03"});

    // The tool's figures load the screen.
    tool.send({R"({"system":{"mac":"0E:00:00:00:00:05","memory":{"total":"8388608"}},"process":{}})"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return module.dataIsLoad(); }, zyr_test::scaled_ms(5000)));
    ASSERT_FALSE(local.isEmpty());
    EXPECT_EQ(QJsonDocument::fromJson(local.last().at(0).toByteArray())["system"]["memory"]["total"], "8.00 GB");
    EXPECT_EQ(QJsonDocument::fromJson(module.getDiagData())["system"]["mac"], "0E:00:00:00:00:05");

    // The send-data choice: stored, told to the tool, and a repeat is nothing.
    QSignalSpy flag(&module, &ZyrModuleDiagnostics::flagSendDataChanged);
    module.setflagSendData(false);
    EXPECT_TRUE(flag.isEmpty());
    module.setflagSendData(true);
    EXPECT_EQ(flag.size(), 1);
    EXPECT_TRUE(ConfigDataManger().settings->value(Zyr::SettingsKeys::SEND_DATA).toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool.records().contains(QJsonObject{{"send_data_flag", true}}); }, zyr_test::scaled_ms(5000)));

    // The tool restarts: the choice is told again on reconnection.
    tool.clear();
    ZyrDiagtoolConnectCotroller::setReconnectMsForTests(200);
    tool.drop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !module.socketConnectStatus(); }, zyr_test::scaled_ms(5000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return module.socketConnectStatus(); }, zyr_test::scaled_ms(5000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool.records().contains(QJsonObject{{"send_data_flag", true}}); }, zyr_test::scaled_ms(5000)));
    ZyrDiagtoolConnectCotroller::setReconnectMsForTests(0);

    // An unchanged refresh announces the counts only.
    QSignalSpy listChanged(&module, &ZyrModuleDiagnostics::nodeListChanged);
    counts.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counts.size() >= 2; }, zyr_test::scaled_ms(5000)));
    EXPECT_TRUE(listChanged.isEmpty());

    module.setStatusProcessing(false);
    EXPECT_FALSE(module.socketConnectStatus());
    EXPECT_FALSE(module.dataIsLoad());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tool.clients() == 0; }, zyr_test::scaled_ms(5000)));
    // A fetch already on its pool thread when stopping may still reach the server: wait
    // until a whole refresh period passes without a request (a module still refreshing
    // never gets there).
    bool settled = false;
    for (int round = 0; round < 10 && !settled; ++round) {
        const qsizetype seen = server.records().size();
        QTest::qWait(400);
        settled = server.records().size() == seen;
    }
    ASSERT_TRUE(settled);
    server.clear();
    QTest::qWait(800); // stopped: no refresh, no request
    EXPECT_TRUE(server.records().isEmpty());
    EXPECT_EQ(tool.clients(), 0);

    // Started again: the link state is reported at once and the tool reached again.
    module.setStatusProcessing(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return module.socketConnectStatus(); }, zyr_test::scaled_ms(5000)));
    module.setStatusProcessing(false);
}

} // namespace
