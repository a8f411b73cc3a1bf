/*
 * Drives a CandleChartWorker through its public calls and checks the chart it holds once its
 * background runs have delivered. A request such as respondTokenPairsHistory or resetPriceData
 * makes the worker busy, and the result is applied only after the run has ended and the Qt event
 * loop has turned, so the tests call settle between a request and its checks. What happens to
 * requests made while busy depends on their kind: a later history replaces a queued one, while
 * prices are gathered into one run. The other tests cover resets, painting, zoom limits, the
 * visible window and destruction during a run.
 */
#include "app/ui/exchange/zyr_candle_chart_worker.h"
#include "tests/support/zyr_test_time.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Lets runs finish and their snapshots arrive until the worker is idle with nothing queued.
void settle(CandleChartWorker& w)
{
    QElapsedTimer t;
    t.start();
    // One pass may not be enough: applying a snapshot can start the queued run, which needs a wait
    // and an event pass of its own. The time limit ends the loop, so callers still have to check
    // the state.
    do {
        ZyrChartRun::waitForIdle();
        QCoreApplication::processEvents();
    } while ((w.isBusy() || w.isQueued()) && t.elapsed() < zyr_test::scaled_ms(5000));
}

// Takes pairs of age in milliseconds and rate text. Both fields become strings: {300000, "1.0"}
// gives the rate "1.0" stamped five minutes before now.
QJsonArray history(std::initializer_list<std::pair<qint64, const char*>> points)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QJsonArray a;
    for (const auto& [ago, rate] : points)
        a.append(QJsonObject{{"rate", rate}, {"time", QString::number(now - ago)}});
    return a;
}

}  // namespace

TEST(CandleChartWorker, QueueWhileBusy)
{
    CandleChartWorker w;
    w.respondTokenPairsHistory(history({{300000, "1.0"}}));
    ASSERT_TRUE(w.isBusy());
    w.respondTokenPairsHistory(history({{300000, "2.0"}}));
    w.respondCurrentTokenPairs({{"0", "9.0"}});
    w.resetPriceData(7.0, "7.0", false);
    w.respondTokenPairsHistory(history({{300000, "3.0"}, {200000, "4.0"}}));  // replaces the queued one
    settle(w);
    EXPECT_FALSE(w.isBusy());
    ASSERT_EQ(w.priceModelSize(), 2);  // the later history; prices and reset dropped
    EXPECT_EQ(w.currentTokenPriceText(), "4.0");
    // Index 0 is the older point, 300 seconds back. Its 3.0 shows that neither the first history
    // (1.0) nor the replaced one (2.0) is left.
    EXPECT_EQ(w.getPriceInfo(0).value("price").toDouble(), 3.0);
}

TEST(CandleChartWorker, PricesWhileBusyJoinOneRun)
{
    CandleChartWorker w;
    QSignalSpy applied(&w, &CandleChartWorker::chartInfoChanged);
    // With true as the last argument the reset leaves no point, so the two prices below make up
    // the whole series.
    w.resetPriceData(5.0, "5.0", true);
    ASSERT_TRUE(w.isBusy());
    w.respondCurrentTokenPairs({{"0", "1.0"}});
    w.respondCurrentTokenPairs({{"0", "2.0"}});
    settle(w);
    EXPECT_EQ(applied.count(), 2);  // the reset, then one run for both prices
    ASSERT_EQ(w.priceModelSize(), 2);
    EXPECT_EQ(w.getPriceInfo(0).value("price").toDouble(), 1.0);
    EXPECT_EQ(w.getPriceInfo(1).value("price").toDouble(), 2.0);
    EXPECT_EQ(w.previousTokenPrice(), 1.0);
    EXPECT_EQ(w.currentTokenPriceText(), "2.0");

    // Three equal prices in a row move the last point instead of adding one.
    w.respondCurrentTokenPairs({{"0", "2.0"}, {"0", "2.0"}});
    settle(w);
    // The series held 1.0 and 2.0. The first new 2.0 is added as the second equal price, the next
    // one only moves it, hence 3 and not 4.
    EXPECT_EQ(w.priceModelSize(), 3);
}

TEST(CandleChartWorker, ResetLeavesAtMostOnePoint)
{
    const std::tuple<double, bool, int> cases[] = {{4.0, true, 0}, {0.0, false, 0}, {4.0, false, 1}};
    for (const auto& [price, init, points] : cases) {
        CandleChartWorker w;
        w.resetPriceData(price, "t", init);
        settle(w);
        EXPECT_EQ(w.priceModelSize(), points) << price << init;
        EXPECT_EQ(w.currentTokenPriceText(), "t");
    }
}

TEST(CandleChartWorker, UpdateAllFinishesAndPaintingDefersTheSnapshot)
{
    CandleChartWorker w;
    QSignalSpy applied(&w, &CandleChartWorker::chartInfoChanged);
    QSignalSpy book(&w, &CandleChartWorker::checkBookRoundPower);
    EXPECT_TRUE(w.setPaintingStatus(true));
    w.updateAllModels();
    ZyrChartRun::waitForIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(applied.count(), 0);  // waits while the screen paints
    EXPECT_TRUE(w.isBusy());
    // Clearing the flag applies the held snapshot within the call itself, so both signals are
    // counted without another event pass.
    EXPECT_TRUE(w.setPaintingStatus(false));
    EXPECT_EQ(applied.count(), 1);
    EXPECT_EQ(book.count(), 1);
    EXPECT_FALSE(w.isBusy());
}

TEST(CandleChartWorker, WidthsAndZoomLimits)
{
    CandleChartWorker w;
    QSignalSpy visible(&w, &CandleChartWorker::visibleTimeChanged);
    w.setNewCandleWidth(60000);
    EXPECT_EQ(w.visibleTime(), 2400000);
    EXPECT_EQ(visible.count(), 1);
    // The upper limit is 120 candle widths and a step multiplies by 1.2. Six steps from 2400000
    // give about 7166362, and a seventh would pass 7200000, so zoomTime returns false.
    while (w.zoomTime(1)) {
    }
    EXPECT_LE(w.visibleTime(), 7200000);
    EXPECT_GT(w.visibleTime() * 1.2, 7200000);
    while (w.zoomTime(-1)) {
    }
    EXPECT_GE(w.visibleTime(), 480000);
    EXPECT_LT(w.visibleTime() / 1.2, 480000);
}

TEST(CandleChartWorker, VisibleWindow)
{
    CandleChartWorker w;
    w.dataAnalysis();  // no candles
    EXPECT_EQ(w.minPrice(), 0.0);
    EXPECT_EQ(w.beginTime(), w.rightTime());
    EXPECT_EQ(w.endTime(), w.rightTime());
    EXPECT_TRUE(w.getAveragedInfo(3, 0).isEmpty());
    EXPECT_EQ(w.getFirstVisibleAverage(-1), 0);

    w.respondTokenPairsHistory(history({{90000, "2.0"}, {70000, "3.0"}}));
    settle(w);
    ASSERT_GE(w.chartInfo().candleModel.size(), 1);
    // An empty window would give equal ends, so the time range is widened by one millisecond on
    // each side.
    w.setVisibleTime(0);
    w.dataAnalysis();
    EXPECT_EQ(w.minTime(), w.rightTime() - 1);
    EXPECT_EQ(w.maxTime(), w.rightTime() + 1);

    w.setNewCandleWidth(3600000);  // one candle holds both prices on the next run
    w.updateAllModels();
    settle(w);
    ASSERT_EQ(w.chartInfo().candleModel.size(), 1);
    w.dataAnalysis();
    EXPECT_EQ(w.firstVisibleCandle(), 0);
    EXPECT_EQ(w.lastVisibleCandle(), 0);
    EXPECT_EQ(w.minPrice(), w.chartInfo().candleModel[0].minimum);
    EXPECT_EQ(w.maxPrice(), 3.0);
}

TEST(CandleChartWorker, DestroyedWhileARunIsInFlight)
{
    for (int i = 0; i < 20; ++i) {
        auto w = std::make_unique<CandleChartWorker>();
        w->respondTokenPairsHistory(history({{300000, "1.0"}, {100000, "2.0"}}));
        w.reset();  // the snapshot arrives for nobody
    }
    // Without this wait and event pass the late snapshots might never be handled inside the test.
    ZyrChartRun::waitForIdle();
    QCoreApplication::processEvents();
    SUCCEED();
}
