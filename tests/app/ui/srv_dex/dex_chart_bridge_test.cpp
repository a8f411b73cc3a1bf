// The chart page's bridge: the chart state across history requests, the page's event batches
// (outside input) and the page assembly.
#include "app/ui/srv_dex/zyr_srv_dex_chart_worker.h"
#include "app/ui/srv_dex/zyr_dex_chart_bridge.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// Counts the Qt warnings that mention the bridge while it lives.
class BridgeWarnings {
public:
    // The Qt message handler is global to the process, so the previous one is kept and put back by
    // the destructor. While this object lives, messages are counted or dropped, not passed on.
    BridgeWarnings() { s_count = 0; m_previous = qInstallMessageHandler(&BridgeWarnings::handle); }
    ~BridgeWarnings() { qInstallMessageHandler(m_previous); }
    int count() const { return s_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg && text.contains(QLatin1String("[DexChartBridge]")))
            ++s_count;
    }
    // Static because the handler is a plain function without an object. Two objects alive at once
    // would share this count, so a test should hold one at a time.
    static inline int s_count = 0;
    QtMessageHandler m_previous;
};

TEST(DexChartBridge, StateAcrossRequests)
{
    ZyrSrvDexChartWorker worker(nullptr);
    ZyrDexChartBridge bridge(&worker, nullptr);
    // Requests are counted, not just flagged: after two starts and one finish the chart is still
    // loading. The second finish settles it on NoData, as the worker holds no candles.
    bridge.onRequestStarted();
    bridge.onRequestStarted();
    bridge.onRequestFinished();
    EXPECT_EQ(bridge.chartState(), ZyrDexChartBridge::Loading);
    bridge.onRequestFinished();
    EXPECT_EQ(bridge.chartState(), ZyrDexChartBridge::NoData);
    // A finish without a start must not take the count below 0, or the next real request would
    // seem to be closed already.
    bridge.onRequestFinished();
    EXPECT_EQ(bridge.chartState(), ZyrDexChartBridge::NoData);
    EXPECT_EQ(bridge.openRequests(), 0);

    ZyrDexChartBridge orphan(nullptr, nullptr);
    // Without a worker the page still gets valid JSON, an empty array.
    EXPECT_EQ(orphan.ohlcSeriesJson(), "[]");
    EXPECT_EQ(orphan.lineSeriesJson(), "[]");
}

TEST(DexChartBridge, EventBatches)
{
    ZyrDexChartBridge bridge(nullptr, nullptr);
    QSignalSpy range(&bridge, &ZyrDexChartBridge::visibleLogicalRangeChanged);
    QSignalSpy older(&bridge, &ZyrDexChartBridge::requestOlderHistory);
    QSignalSpy cleared(&bridge, &ZyrDexChartBridge::crosshairCleared);
    QSignalSpy ohlc(&bridge, &ZyrDexChartBridge::crosshairOhlc);
    // Separate spies cannot tell which signal came first, so both write into one list.
    QList<QString> order;
    QObject::connect(&bridge, &ZyrDexChartBridge::requestOlderHistory, [&] { order.append("older"); });
    QObject::connect(&bridge, &ZyrDexChartBridge::crosshairCleared, [&] { order.append("clear"); });

    // An empty text and an empty array raise no range signal; the single one counted below comes
    // from the third batch.
    bridge.processNativeEventBatch("");
    bridge.processNativeEventBatch("[]");
    bridge.processNativeEventBatch(R"([{"t":"range","from":-3.5,"to":40}])");
    ASSERT_EQ(range.count(), 1);
    EXPECT_EQ(range.at(0).at(0).toDouble(), -3.5);
    EXPECT_EQ(range.at(0).at(1).toDouble(), 40.0);

    bridge.processNativeEventBatch(R"([{"t":"needOlder"},{"t":"crosshairClear"}])");
    EXPECT_EQ(order, (QList<QString>{"older", "clear"}));

    bridge.processNativeEventBatch(R"([{"t":"crosshair","open":1,"high":"2","close":1.5}])");
    ASSERT_EQ(ohlc.count(), 1);
    const QVariantMap candle = ohlc.at(0).at(0).toMap();
    EXPECT_EQ(candle.value("open").toDouble(), 1.0);
    EXPECT_EQ(candle.value("high").toDouble(), 0.0) << "a text is not a number";
    // The colour is taken from the event, not worked out: the close of 1.5 is above the open of 1,
    // yet without the key it is false. The map has all six entries even when the event names only
    // three.
    EXPECT_EQ(candle.value("isGreen").toBool(), false);
    EXPECT_EQ(candle.size(), 6);

    // Malformed, unknown and oversized batches are dropped with a warning.
    BridgeWarnings log;
    bridge.processNativeEventBatch("{not json");
    bridge.processNativeEventBatch(R"({"t":"needOlder"})");
    // Three bad entries in one batch add one warning, so the four batches here make four in all.
    bridge.processNativeEventBatch(R"([{"t":"explode"},5,{"x":1}])");
    QString huge = QStringLiteral("[");
    // Each entry is a valid event, so only the size can cause the drop. If the batch were read,
    // the older-history count below would be far above 1.
    while (huge.size() <= ZyrDexChartBridge::kMaxBatchBytes)
        huge += QStringLiteral(R"({"t":"needOlder"},)");
    huge += QStringLiteral(R"({"t":"needOlder"}])");
    bridge.processNativeEventBatch(huge);
    // Both counts still stand at the one event from the good batch above.
    EXPECT_EQ(older.count(), 1);
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_EQ(log.count(), 4);
}

TEST(DexChartBridge, LibraryIsInlinedOnlyForTheExactElement)
{
    const QString element = R"(<script src="lightweight-charts.standalone.production.js"></script>)";
    const QString page = "<head>" + element + "</head>";
    // The library text holds "$1" and "\1", which a pattern replacement would take for capture
    // groups. They must arrive unchanged in the page.
    EXPECT_EQ(ZyrDexChartBridge::inlineLibrary(page, "var a = '$1 \\1';"),
              "<head><script>\nvar a = '$1 \\1';\n</script></head>");
    const QString other = R"(<head><script src="lightweight-charts.js"></script></head>)";
    EXPECT_EQ(ZyrDexChartBridge::inlineLibrary(other, "LIB"), other);
}

}  // namespace
