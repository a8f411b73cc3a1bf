// The chart page in Qt WebEngine (run under Xvfb): the price format it derives from the
// candles, the "needOlder" requests it queues while scrolling, volumes it cannot read, series
// text that tries to end the script, and candles visibly drawn. The page is assembled by the
// chart bridge from the program's resources, as in the program.
#include "app/ui/common/zyr_web_engine_setup.h"
#include "app/ui/srv_dex/zyr_dex_chart_bridge.h"
#include "qml_test_util.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTest>

#include <functional>
#include <memory>

namespace {

bool s_wait(const std::function<bool()>& done, int ms = 20000)
{
    return zyrQmlWait(done, ms);
}

class ChartPage : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_engine = new QQmlApplicationEngine;
        s_engine->loadData(R"(import QtQuick
            import QtQuick.Window
            import "qrc:/horizontal/Dex/Components"
            Window {
                width: 900; height: 600; visible: true; color: "#111111"
                property var result
                property int answers: 0
                property bool loaded: false
                function evaluate(script) { view.run(script, function (r) { result = r; answers++ }) }
                function loadPage(html) { view.loadPage(html) }
                DexWebView { id: view; anchors.fill: parent; onPageLoaded: function (ok) { loaded = ok } }
            })");
        ASSERT_FALSE(s_engine->rootObjects().isEmpty());
        s_window = qobject_cast<QQuickWindow*>(s_engine->rootObjects().first());
        ZyrDexChartBridge bridge(nullptr, nullptr);
        const QString html = bridge.chartHtmlDocument();
        ASSERT_FALSE(html.isEmpty());
        ASSERT_FALSE(html.contains("src=\"lightweight-charts")) << "the library is inlined";
        QMetaObject::invokeMethod(s_window, "loadPage", Q_ARG(QVariant, html));
        ASSERT_TRUE(s_wait([] { return s_window->property("loaded").toBool(); }));
    }
    static void TearDownTestSuite()
    {
        delete s_engine;
        s_engine = nullptr;
    }
    // The page's answer to `script`.
    static QVariant eval(const QString& script)
    {
        const int before = s_window->property("answers").toInt();
        QMetaObject::invokeMethod(s_window, "evaluate", Q_ARG(QVariant, script));
        EXPECT_TRUE(s_wait([before] { return s_window->property("answers").toInt() > before; })) << script.toStdString();
        return s_window->property("result");
    }
    static QJsonArray poll()
    {
        return QJsonDocument::fromJson(eval("__dexNativePoll()").toString().toUtf8()).array();
    }
    static QString rows(int count, double base, const char* volume = "\"1.5\"")
    {
        QStringList out;
        for (int i = 0; i < count; ++i) {
            const double open = base * (1.0 + 0.01 * (i % 7)), close = base * (1.0 + 0.01 * ((i + 3) % 7));
            out << QString(R"({"time":%1,"open":"%2","high":"%3","low":"%4","close":"%5","volume":%6})")
                       .arg(1700000000 + i * 3600)
                       .arg(open, 0, 'g', 12)
                       .arg(qMax(open, close) * 1.02, 0, 'g', 12)
                       .arg(qMin(open, close) * 0.98, 0, 'g', 12)
                       .arg(close, 0, 'g', 12)
                       .arg(QString::fromLatin1(volume));
        }
        return "[" + out.join(",") + "]";
    }
    // The host's push: the series text as a JSON string literal the page parses.
    static void push(const QString& ohlc, bool fit = true)
    {
        const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{ohlc}).toJson(QJsonDocument::Compact));
        eval("DexChart.replaceSeries(" + literal.mid(1, literal.size() - 2) + ",\"[]\",true," +
             (fit ? "true" : "false") + "); 1");
    }
    static inline QQmlApplicationEngine* s_engine = nullptr;
    static inline QQuickWindow* s_window = nullptr;
};

TEST_F(ChartPage, PriceFormatFromThePrices)
{
    const auto precision = [](const QString& r) {
        return QJsonDocument::fromJson(eval("JSON.stringify(DexChart.priceFormatOf(" +
                                            QString::fromUtf8(QJsonDocument(QJsonArray{r}).toJson(QJsonDocument::Compact)).mid(1).chopped(1) +
                                            "))").toString().toUtf8()).object();
    };
    QJsonObject f = precision(rows(5, 0.00001234));
    EXPECT_EQ(f.value("precision").toInt(), 7);
    EXPECT_DOUBLE_EQ(f.value("minMove").toDouble(), 1e-7);
    EXPECT_EQ(precision(rows(5, 50000)).value("precision").toInt(), 2);
    EXPECT_EQ(precision("[]").value("precision").toInt(), 8);
}

TEST_F(ChartPage, ScrollingNearTheOldestBarAsksOnceFor1500Ms)
{
    push(rows(60, 2.0));
    // Building the view may itself have asked for older bars: let that request's 1500 ms pass.
    QTest::qWait(1600);
    poll();
    // The chart reports a range change from its own next frame: collect until it has.
    struct Seen {
        int older = 0, ranges = 0;
    };
    const auto collect = [](Seen& seen) {
        for (int i = 0; i < 100 && seen.ranges == 0; ++i) {
            for (const QJsonValue& e : poll()) {
                seen.older += e.toObject().value("t") == "needOlder";
                seen.ranges += e.toObject().value("t") == "range";
            }
            if (seen.ranges == 0)
                QTest::qWait(20);
        }
    };
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    eval("DexChart.setVisibleLogicalRange(11.5, 40); 1");
    Seen first;
    collect(first);
    EXPECT_EQ(first.older, 1);
    EXPECT_GE(first.ranges, 1);
    eval("DexChart.setVisibleLogicalRange(11.0, 39); 1");
    Seen second;
    collect(second);
    EXPECT_GE(second.ranges, 1);
    // A machine slow enough to take the whole gap may rightly ask again.
    if (sinceFirst.elapsed() < 1400) {
        EXPECT_EQ(second.older, 0) << "within 1500 ms no second request";
    }
}

TEST_F(ChartPage, UnreadableVolumesAreZeroAndScriptTextStaysData)
{
    push(R"([{"time":1700000000,"open":"1","high":"2","low":"0.5","close":"1.5","volume":"abc"},)"
         R"({"time":1700003600,"open":"1.5","high":"2","low":"1","close":"1.2","volume":-1}])");
    const QJsonObject state = QJsonDocument::fromJson(eval("JSON.stringify(DexChart.state())").toString().toUtf8()).object();
    EXPECT_EQ(state.value("volumes").toArray(), (QJsonArray{0, 0}));

    // A series whose text tries to close the script and run its own stays a value.
    push(R"([{"time":1700000000,"open":"1","high":"2","low":"0.5","close":"1.5","note":"\"</script><script>window.pwned=1</script>'\""}])");
    EXPECT_EQ(eval("typeof window.pwned").toString(), "undefined");
    EXPECT_EQ(eval("typeof window.DexChart.replaceSeries").toString(), "function");
}

TEST_F(ChartPage, NavigationAwayIsRefused)
{
    eval("window.location.href = 'http://127.0.0.1:9/elsewhere'; 1");
    QTest::qWait(500);
    EXPECT_EQ(eval("typeof window.DexChart").toString(), "object");
    // Nor does a request leave the page.
    EXPECT_EQ(eval("(function () { try { var x = new XMLHttpRequest(); x.open('GET', 'http://127.0.0.1:9/y', false);"
                   " x.send(); return 'sent'; } catch (e) { return 'refused'; } })()").toString(), "refused");
}

TEST_F(ChartPage, CandlesAndVolumeAreDrawn)
{
    push(rows(60, 2.0));
    // Plot area: left of the price axis, above the time axis. The page draws when its script
    // has run: the window is grabbed until the candles show or the deadline passes.
    const QColor background("#111111");
    const auto drawnIn = [&](const QImage& image) {
        int drawn = 0;
        for (int y = 20; y < image.height() - 40; y += 2)
            for (int x = 10; x < image.width() - 100; x += 2) {
                const QColor c = image.pixelColor(x, y);
                if (qAbs(c.red() - background.red()) + qAbs(c.green() - background.green()) +
                        qAbs(c.blue() - background.blue()) > 60)
                    ++drawn;
            }
        return drawn;
    };
    QImage image;
    int drawn = 0;
    QDeadlineTimer deadline(zyr_test::scaled_ms(10000));
    do {
        QTest::qWait(50);
        image = s_window->grabWindow();
        ASSERT_FALSE(image.isNull());
        drawn = drawnIn(image);
    } while (drawn <= 500 && !deadline.hasExpired());
    const QString shot = QDir::currentPath() + "/dex_chart_page.png";
    image.save(shot);
    EXPECT_GT(drawn, 500) << "saved as " << shot.toStdString();
}

}  // namespace

int main(int argc, char** argv)
{
    // A home of its own for the web engine's profile and runtime files.
    QTemporaryDir home(QDir::currentPath() + "/dex-chart-home-XXXXXX");
    qputenv("HOME", home.path().toUtf8());
    QDir().mkpath(home.path() + "/run");
    QFile::setPermissions(home.path() + "/run", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", (home.path() + "/run").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
    // Tests run as any user, root included, where Chromium's sandbox will not start.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The wallet's own start: the engine is prepared, not loaded, before the application
    // object, and loads with the chart page.
    zyrPrepareWebEngine();
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
