// Chart timeframes and the history windows built from them, against a fixed clock.
#include "app/ui/srv_dex/zyr_chart_timeframe.h"

#include <gtest/gtest.h>

namespace {

constexpr qint64 kNow = 1797501600;

TEST(ChartTimeframe, InitialQueryWindows)
{
    // The year view has no look-back limit here: it starts at the epoch and uses buckets of 365
    // days.
    const ZyrHistoryOhlcQuery year = ZyrHistoryOhlcQuery::initialQuery(ZyrChartTimeframe::OneYear, kNow);
    EXPECT_EQ(year.from, 0);
    EXPECT_EQ(year.to, kNow);
    EXPECT_EQ(year.bucket, 31536000);
    EXPECT_EQ(year.view, "ohlc");

    const ZyrHistoryOhlcQuery minute = ZyrHistoryOhlcQuery::initialQuery(ZyrChartTimeframe::OneMinute, kNow);
    // Two days, which is 2880 buckets of one minute.
    EXPECT_EQ(minute.to - minute.from, 172800);
    EXPECT_EQ(minute.bucket, 60);

    // A clock earlier than the look-back span starts at the epoch, never before it.
    const ZyrHistoryOhlcQuery early = ZyrHistoryOhlcQuery::initialQuery(ZyrChartTimeframe::OneHour, 1000);
    EXPECT_EQ(early.from, 0);
    EXPECT_EQ(early.to, 1000);
    EXPECT_TRUE(early.isUsable());
}

TEST(ChartTimeframe, OutOfRangeValuesActAsUnknown)
{
    // Values on both sides of the valid range fall back to day buckets instead of reading past a
    // table or dividing by zero.
    for (int tf : {10, -1, 1000, -7}) {
        const ZyrHistoryOhlcQuery q = ZyrHistoryOhlcQuery::initialQuery(tf, kNow);
        EXPECT_EQ(q.bucket, 86400) << tf;
        EXPECT_EQ(q.to - q.from, 1785600) << tf;
        const ZyrHistoryOhlcQuery older = ZyrHistoryOhlcQuery::olderWindow(tf, kNow, 5);
        EXPECT_EQ(older.bucket, 86400) << tf;
        // Only 5 buckets were asked for, but a window covers at least the initial look-back:
        // 1785600 / 86400 gives 20 whole buckets.
        EXPECT_EQ((older.to - older.from) / older.bucket, 20) << tf;
    }
}

TEST(ChartTimeframe, OlderWindow)
{
    // The window ends one bucket before the oldest candle. At 3600 that end is 0 and nothing is
    // left to ask for; at 3601 it is 1, the smallest usable window.
    EXPECT_FALSE(ZyrHistoryOhlcQuery::olderWindow(ZyrChartTimeframe::OneHour, 3600, 300).isUsable());
    const ZyrHistoryOhlcQuery edge = ZyrHistoryOhlcQuery::olderWindow(ZyrChartTimeframe::OneHour, 3601, 300);
    EXPECT_EQ(edge.to, 1);
    EXPECT_EQ(edge.from, 0);

    // The larger of the 300 asked for and the look-back in whole buckets: one minute gives 172800
    // / 60 = 2880, one hour 1785600 / 3600 = 496, while a day has only 20 and so takes 300.
    struct Case {
        ZyrChartTimeframe::Timeframe tf;
        qint64 buckets;
    };
    for (const Case& c : {Case{ZyrChartTimeframe::OneMinute, 2880}, Case{ZyrChartTimeframe::FiveMinutes, 744},
                          Case{ZyrChartTimeframe::OneHour, 496}, Case{ZyrChartTimeframe::OneDay, 300}}) {
        const ZyrHistoryOhlcQuery q = ZyrHistoryOhlcQuery::olderWindow(c.tf, kNow, 300);
        EXPECT_EQ(q.to, kNow - q.bucket) << c.tf;
        EXPECT_EQ(q.to - q.from, q.bucket * c.buckets) << c.tf;
    }
    // A year asks 300 buckets, which reach far before the epoch: clamped at 0.
    const ZyrHistoryOhlcQuery year = ZyrHistoryOhlcQuery::olderWindow(ZyrChartTimeframe::OneYear, kNow, 300);
    EXPECT_EQ(year.from, 0);
}

TEST(ChartTimeframe, TextsAreCaseSensitive)
{
    EXPECT_EQ(ZyrChartTimeframe::fromText("1m"), ZyrChartTimeframe::OneMinute);
    EXPECT_EQ(ZyrChartTimeframe::fromText("1M"), ZyrChartTimeframe::OneMonth);
    // The lower-case "h" is not a known spelling, so it gets the same default as an empty text,
    // one day.
    EXPECT_EQ(ZyrChartTimeframe::fromText("1h"), ZyrChartTimeframe::OneDay);
    EXPECT_EQ(ZyrChartTimeframe::fromText(""), ZyrChartTimeframe::OneDay);
}

} // namespace
