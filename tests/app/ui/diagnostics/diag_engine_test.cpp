// The diagnostics engine against the diagnostic-tool stand-in and the telemetry server's
// stand-in (the fake update server's GET routes), over HTTP and TLS.
#include "app/node/zyr_http_client.h"
#include "app/ui/diagnostics/zyr_diagnostic_engine.h"
#include "app/ui/diagnostics/zyr_diagtool_link.h"
#include "app_test_util.h"
#include "tests/fakenode/fakediagtool_client.h"
#include "tests/fakenode/fakeupdate_client.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <thread>

namespace {

const char kView[] = R"([{"mac":"b","system":{"name":"Dunmoor-1","memory":{"total":"blocked","free":"1024"}},
                          "process":{"DB_size":"2048"}},
                         {"mac":"c","system":{},"process":{}}])";

// Fetches on a pool thread, as the screen does, while the main loop keeps running.
void s_fetch(ZyrAbstractDiagnostic& engine)
{
    auto telemetry = engine.telemetry();
    std::atomic<bool> done{false};
    QThreadPool::globalInstance()->start([telemetry, &done] {
        telemetry->update();
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, zyr_test::scaled_ms(20000)));
}

QStringList s_macs(const QJsonDocument& doc)
{
    QStringList out;
    for (const QJsonValue& v : doc.array())
        out << v.toObject().value("mac").toString();
    return out;
}

TEST(DiagEngine, LocalFiguresFromTheToolAndTheSendDataCommand)
{
    ZyrFakeDiagTool tool;
    ZyrDiagtoolConnectCotroller::setPortForTests(tool.port());
    ZyrAbstractDiagnostic engine;
    EXPECT_EQ(engine.diagnosticData()["process"]["name"], "vorteline-node"); // the default document
    EXPECT_EQ(engine.diagnosticData()["system"]["mac"], "XX:XX:XX:XX:XX:XX");
    EXPECT_FALSE(engine.toolConnected()); // idle until resumed

    QSignalSpy status(&engine, &ZyrAbstractDiagnostic::diagtool_socket_change_status);
    QSignalSpy data(&engine, &ZyrAbstractDiagnostic::data_updated);
    engine.resumeDiagnostics();
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.toolConnected(); }, zyr_test::scaled_ms(5000)));
    EXPECT_TRUE(status.last().at(0).toBool());
    engine.changeDataSending(true);
    ASSERT_TRUE(tool.waitClients(1));

    // One document split across writes, two in one write, junk, a truncated one.
    tool.send({R"({"system":{"memory":{"total":8388608,"free":"blocked"}},)", R"("process":{"log_size":"1"}})",
               R"({"system":{"memory":{"total":"8388608"}}}{"process":{"DB_size":"1048576"}})", "garbage\n",
               R"({"system":{"mac":)"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return data.size() == 3; }, zyr_test::scaled_ms(5000)));
    QTest::qWait(200);
    EXPECT_EQ(data.size(), 3); // the truncated one is held back, the junk dropped
    const QJsonDocument first = data.at(0).at(0).value<QJsonDocument>();
    EXPECT_EQ(first["system"]["memory"]["total"], "8.00 GB");
    EXPECT_EQ(first["system"]["memory"]["free"], "—"); // from the tool "blocked" is no figure
    EXPECT_EQ(first["process"]["log_size"], "1.00 KB");
    EXPECT_EQ(first["system"]["uptime_wallet"].toString().size(), 8);
    EXPECT_EQ(data.at(1).at(0).value<QJsonDocument>()["system"]["memory"]["total"], "8.00 GB");
    EXPECT_EQ(engine.diagnosticData()["process"]["DB_size"], "1.00 GB");
    EXPECT_FALSE(engine.diagnosticData()["process"].toObject().contains("name")); // replaced whole

    ASSERT_TRUE(QTest::qWaitFor([&] { return !tool.records().isEmpty(); }, zyr_test::scaled_ms(5000)));
    EXPECT_EQ(tool.records(), (QJsonArray{QJsonObject{{"send_data_flag", true}}}));

    // Paused: the link is down and stays down; nothing more is written.
    engine.pauseDiagnostics();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !engine.toolConnected() && tool.clients() == 0; }, zyr_test::scaled_ms(5000)));
    engine.changeDataSending(false);
    QTest::qWait(300);
    EXPECT_EQ(tool.records().size(), 1);
    EXPECT_EQ(tool.clients(), 0);
    ZyrDiagtoolConnectCotroller::setPortForTests(0);
}

TEST(DiagEngine, TelemetryListsOverHttpAndTls)
{
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "https" : "http");
        ZyrFakeUpdateServer server(tls);
        if (tls) {
            ASSERT_TRUE(ZyrHttpClient::addTrustedCaCertificates(server.certPath().toStdString()));
        }
        server.setRoute(ZyrDiagTelemetry::kKeysPath, 200, {}, R"(["a","b","c"])");
        server.setRoute(ZyrDiagTelemetry::kViewPath, 200, {}, kView);
        ZyrDiagTelemetry::setAddress(server.base());
        ZyrAbstractDiagnostic engine;
        engine.set_node_list(QJsonDocument::fromJson(R"([{"mac":"b"},{"mac":"z"}])"));
        s_fetch(engine);
        EXPECT_TRUE(server.records().isEmpty()); // idle until the screen first opens
        engine.telemetry()->setPaused(false);

        QJsonArray missing;
        EXPECT_TRUE(engine.get_list_data(missing).isNull()); // nothing fetched yet
        EXPECT_TRUE(engine.get_list_keys(missing).isNull());
        EXPECT_TRUE(missing.isEmpty());

        s_fetch(engine);
        const QJsonArray recs = server.records();
        ASSERT_EQ(recs.size(), 2);
        EXPECT_EQ(recs[0]["path"], ZyrDiagTelemetry::kKeysPath);
        EXPECT_EQ(recs[1]["path"], ZyrDiagTelemetry::kViewPath);
        EXPECT_FALSE(recs[0]["headers"].toObject().contains("cookie"));

        EXPECT_EQ(s_macs(engine.get_list_keys(missing)), (QStringList{"a", "c"}));
        const QJsonDocument data = engine.get_list_data(missing);
        ASSERT_EQ(s_macs(data), QStringList{"b"});
        EXPECT_EQ(data[0]["system"]["memory"]["total"], "blocked"); // kept from telemetry
        EXPECT_EQ(data[0]["system"]["memory"]["free"], "1.00 MB");
        EXPECT_EQ(data[0]["process"]["DB_size"], "2.00 MB");
        EXPECT_EQ(missing, QJsonArray{"z"});

        // A failed or unusable reply keeps what was stored; an object where an array belongs
        // empties it.
        server.setRoute(ZyrDiagTelemetry::kKeysPath, 500, {}, R"(["x"])");
        server.setRoute(ZyrDiagTelemetry::kViewPath, 200, {}, "not json");
        s_fetch(engine);
        EXPECT_EQ(s_macs(engine.get_list_keys(missing)), (QStringList{"a", "c"}));
        EXPECT_EQ(engine.get_list_data(missing).array().size(), 1);
        server.setRoute(ZyrDiagTelemetry::kViewPath, 200, {}, R"({"mac":"b"})");
        s_fetch(engine);
        missing = {};
        EXPECT_EQ(engine.get_list_data(missing).array().size(), 0);
        EXPECT_EQ(missing, (QJsonArray{"b", "z"}));

        // Paused: no request leaves.
        server.clear();
        engine.pauseDiagnostics();
        s_fetch(engine);
        EXPECT_TRUE(server.records().isEmpty());
        ZyrDiagTelemetry::setAddress({});
        ZyrHttpClient::clearTrustedCaCertificates();
    }
}

TEST(DiagEngine, TelemetryFailuresNeverDowngradeAndNeverPileUp)
{
    // An untrusted certificate is a failure, not a reason to try plain HTTP.
    {
        ZyrFakeUpdateServer server(true);
        server.setRoute(ZyrDiagTelemetry::kKeysPath, 200, {}, R"(["a"])");
        MessageCapture log;
        ZyrDiagTelemetry telemetry(server.base());
        telemetry.setPaused(false);
        EXPECT_FALSE(telemetry.request(ZyrDiagTelemetry::kKeysPath));
        EXPECT_TRUE(telemetry.keys().isNull());
        EXPECT_TRUE(log.contains("HTTP request failed"));
    }
    // A port that is not a number fails at once.
    {
        MessageCapture log;
        ZyrDiagTelemetry telemetry("http://127.0.0.1:port");
        telemetry.setPaused(false);
        EXPECT_FALSE(telemetry.request(ZyrDiagTelemetry::kKeysPath));
        EXPECT_TRUE(log.contains("HTTP request failed"));
    }
    // A failure that goes on is one warning, not one per request; recovery is said once.
    {
        static QList<QtMsgType> s_types;
        s_types.clear();
        ZyrFakeUpdateServer server;
        server.setRoute(ZyrDiagTelemetry::kKeysPath, 503, {}, "busy");
        ZyrDiagTelemetry telemetry(server.base());
        telemetry.setPaused(false);
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (text.contains("HTTP error: status"))
                s_types << type;
        });
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(telemetry.request(ZyrDiagTelemetry::kKeysPath));
        qInstallMessageHandler(previous);
        EXPECT_EQ(s_types, (QList<QtMsgType>{QtWarningMsg, QtDebugMsg, QtDebugMsg}));
        server.setRoute(ZyrDiagTelemetry::kKeysPath, 200, {}, R"(["a"])");
        EXPECT_TRUE(telemetry.request(ZyrDiagTelemetry::kKeysPath));
        EXPECT_EQ(telemetry.keys().array(), QJsonArray{"a"});
    }
    // A hanging server: a second update returns at once, and closing ends the wait.
    ZyrFakeUpdateServer server;
    server.setHang(ZyrDiagTelemetry::kKeysPath);
    auto telemetry = std::make_shared<ZyrDiagTelemetry>(server.base());
    telemetry->setPaused(false);
    std::atomic<bool> done{false};
    std::thread first([&] {
        telemetry->update();
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return telemetry->running(); }, zyr_test::scaled_ms(2000)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.records().size() == 1; }, zyr_test::scaled_ms(5000)));
    telemetry->update(); // returns at once
    EXPECT_FALSE(done.load());
    telemetry->setClosing();
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.load(); }, zyr_test::scaled_ms(2000)));
    first.join();
    EXPECT_EQ(server.records().size(), 1); // closing skipped the view request
}

} // namespace
