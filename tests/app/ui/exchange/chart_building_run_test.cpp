/*
 * Checks the chart computations as plain functions first, then the background run that joins them.
 * Where the current time matters it is passed in, so the candle and 24-hour checks use fixed
 * numbers and exact results. ZyrChartRun::start hands its snapshot to a callback tied to a
 * receiver object, so that test turns the event loop through waitFor before it looks at the
 * recorded delivery.
 */
#include "app/ui/exchange/zyr_chart_building_run.h"
#include "tests/support/zyr_test_time.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace B = ZyrChartBuild;

namespace {

PriceInfo at(qint64 time, double price)
{
    return {time, price, QString::number(price)};
}

}  // namespace

TEST(ZyrChartBuild, CandleWindows)
{
    const qint64 w = 60000;
    const qint64 now = 10 * w + 30000;  // half a window past a window start
    // The newest window ends just before now, so a price stamped exactly now falls in no candle.
    EXPECT_TRUE(B::buildCandles({at(now, 1.0)}, w, now).isEmpty());

    // The price is stamped 630000 - 210000 = 420000, which is 7w. The windows starting at 7w, 8w,
    // 9w and 10w give four candles, and the single price is carried through all of them.
    const auto flat = B::buildCandles({at(now - 210000, 2.5)}, w, now);
    ASSERT_EQ(flat.size(), 4);
    for (const CandleInfo& c : flat) {
        EXPECT_EQ(c.open, 2.5);
        EXPECT_EQ(c.close, 2.5);
        EXPECT_EQ(c.minimum, 2.5);
        EXPECT_EQ(c.maximum, 2.5);
        EXPECT_EQ(c.average, 2.5);
    }
    EXPECT_EQ(flat.last().time, 10 * w + w / 2);
    // A candle carries the middle of its window as its time: 420000 + 30000 for the first one.
    EXPECT_EQ(flat.first().time, 7 * w + w / 2);

    // 3.0 sits exactly at the start of the window [9w, 10w): it opens the newer window
    // [10w, now) and falls inside the older one.
    const auto c = B::buildCandles({at(8 * w + 1, 1.0), at(10 * w, 3.0), at(10 * w + 10, 4.0), at(now - 1, 5.0)}, w, now);
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[2].open, 3.0);
    EXPECT_EQ(c[2].close, 5.0);
    EXPECT_EQ(c[2].average, 5.0);  // the newest average is the last price
    EXPECT_EQ(c[2].maximum, 5.0);
    EXPECT_EQ(c[1].close, 3.0);
    // No price is stamped between 9w and just before 10w, so this candle opens at 1.0, the price
    // still in force from the window before.
    EXPECT_EQ(c[1].open, 1.0);
    EXPECT_EQ(c[1].maximum, 3.0);
    EXPECT_DOUBLE_EQ(c[1].average, (3.0 + 3.0) / 2);

    const auto capped = B::buildCandles({at(now - 5000 * w, 1.0), at(now - 1, 2.0)}, w, now);
    // The first price lies 5000 windows back, but the series stops at 3000 candles. The oldest are
    // the ones left out, as the last candle is still the current window.
    ASSERT_EQ(capped.size(), 3000);
    EXPECT_EQ(capped.last().time, 10 * w + w / 2);
}

TEST(ZyrChartBuild, AveragedSeriesAtTheEdges)
{
    QList<CandleInfo> candles;
    for (int i = 0; i < 4; ++i) {
        CandleInfo c;
        c.time = i;
        c.average = i + 1;  // 1, 2, 3, 4
        candles << c;
    }
    for (int h : {5, 15, 45}) {
        const auto s = B::averagedSeries(candles, h);
        ASSERT_EQ(s.size(), 4);
        // First point: weights h+1, h, h-1, h-2 over 1, 2, 3, 4.
        const double w0 = (h + 1) * 1.0 + h * 2.0 + (h - 1) * 3.0 + (h - 2) * 4.0;
        // The divisor is the sum of the weights in use, (h+1) + h + (h-1) + (h-2) = 4h - 2, so
        // missing neighbours at the edge do not pull the average down. For h = 5 this is 40 / 18.
        EXPECT_DOUBLE_EQ(s[0].price, w0 / (4 * h - 2)) << h;
        EXPECT_EQ(s[3].time, 3);
    }
    const auto one = B::averagedSeries(candles, 1);
    // With h = 1 the point itself weighs 2 and its direct neighbours 1, giving 8 / 4 = 2. The
    // fourth candle is two away and weighs nothing.
    EXPECT_DOUBLE_EQ(one[1].price, (1 * 1 + 2 * 2 + 1 * 3) / 4.0);
}

TEST(ZyrChartBuild, MinMaxAndRoundPower)
{
    const qint64 now = 1000LL * 86400000;
    const auto mm = B::minMax24h({at(now - 3 * 86400000LL, 9.0), at(now - 86400001, 7.0), at(now - 10, 2.0), at(now, 3.0)}, now);
    EXPECT_EQ(mm.first, 2.0);
    EXPECT_EQ(mm.second, 7.0);  // the price in force 24 hours ago counts, older ones not

    // The table fits 9 - ceil(log10(price)) with 8 as the highest value: 100 gives 9 - 2 = 7 and
    // 1234 gives 9 - 4 = 5. Zero has no logarithm and gets 8.
    const std::pair<double, int> powers[] = {{0.5, 8}, {5, 8}, {50, 7}, {100, 7}, {1234, 5}, {1e9, 0}, {0, 8}};
    for (const auto& [price, power] : powers)
        EXPECT_EQ(B::roundPower(price), power) << price;
}

TEST(ZyrChartBuild, HistoryReadsOnlyStrings)
{
    const QJsonArray history{QJsonObject{{"rate", "2.5"}, {"time", "200"}}, QJsonObject{{"rate", 1.5}, {"time", "100"}},
                             QJsonObject{{"rate", "x"}, {"time", 50}}};
    // Points come out ordered by time. A field that is not a string counts as absent but its point
    // is kept: the number 50 becomes time 0, and the number 1.5 becomes price 0.0 with an empty
    // text.
    const auto p = B::priceSeriesFromHistory(history);
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0].time, 0);
    EXPECT_EQ(p[1].time, 100);
    EXPECT_EQ(p[1].price, 0.0);
    EXPECT_TRUE(p[1].priceText.isEmpty());
    EXPECT_EQ(p[2].priceText, "2.5");
}

namespace {

struct Delivery {
    int calls = 0;
    TypeProcessing kind = TypeProcessing::None;
    MainInfoChart chart;
};

// Returns at once if ready already holds, and returns silently when time runs out, which is why
// callers assert the count again afterwards.
void waitFor(const std::function<bool()>& ready)
{
    QElapsedTimer t;
    t.start();
    while (!ready() && t.elapsed() < zyr_test::scaled_ms(5000)) {
        ZyrChartRun::waitForIdle();
        QCoreApplication::processEvents();
    }
}

}  // namespace

TEST(ZyrChartRun, RunsFinishAndDeliverOnTheCallersThread)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QObject receiver;
    // The callback holds its own share of the record, so a delivery after the test body has ended
    // would still write to live memory.
    auto d = std::make_shared<Delivery>();
    auto record = [d](TypeProcessing k, const MainInfoChart& c) {
        ++d->calls;
        d->kind = k;
        d->chart = c;
    };

    ChartRunParams history;
    history.kind = TypeProcessing::History;
    history.history = {QJsonObject{{"rate", "100"}, {"time", QString::number(now - 150000)}},
                       QJsonObject{{"rate", "120"}, {"time", QString::number(now - 70000)}}};
    ZyrChartRun::start(history, &receiver, record);
    waitFor([d] { return d->calls == 1; });
    ASSERT_EQ(d->calls, 1);
    EXPECT_EQ(d->kind, TypeProcessing::History);
    EXPECT_EQ(d->chart.priceModel.size(), 2);
    EXPECT_EQ(d->chart.currentTokenPriceText, "120");
    EXPECT_EQ(d->chart.previousTokenPrice, 100.0);
    // Taken from the newest price: 120 gives 6, where the older 100 would give 7.
    EXPECT_EQ(d->chart.commonRoundPower, 6);
    EXPECT_EQ(d->chart.averagedModels.size(), 3);
    EXPECT_EQ(d->chart.averagedModels[2].size(), d->chart.candleModel.size());
    EXPECT_EQ(d->chart.lastCandleNumber, int(d->chart.candleModel.size()) - 1);

    // A run that once never ended is built and reported like a reset.
    ChartRunParams all;
    all.kind = TypeProcessing::UpdateAll;
    all.prices = {at(now - 90000, 4.0)};
    ZyrChartRun::start(all, &receiver, record);
    waitFor([d] { return d->calls == 2; });
    ASSERT_EQ(d->calls, 2);
    EXPECT_EQ(d->kind, TypeProcessing::Reset);
    EXPECT_TRUE(d->chart.priceModel.isEmpty());  // the worker keeps its own series
    EXPECT_FALSE(d->chart.candleModel.isEmpty());

    // A receiver gone before the snapshot arrives hears nothing.
    auto gone = std::make_unique<QObject>();
    ZyrChartRun::start(all, gone.get(), record);
    gone.reset();
    ZyrChartRun::waitForIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(d->calls, 2);
}
