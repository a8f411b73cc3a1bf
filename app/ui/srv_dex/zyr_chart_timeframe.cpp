/*
 * Turns a timeframe value and a time into the from, to and bucket of an OHLC request. The tables
 * are parallel and indexed by the enumerator value, so a new timeframe needs an entry at the same
 * place in each one. initialQuery gives the window that ends at now, and olderWindow the one just
 * before candles already held.
 */
#include "app/ui/srv_dex/zyr_chart_timeframe.h"
#include "app/core/zyr_clock_now.h"

#include <QDateTime>

#include <algorithm>

const std::array<const char*, ZyrChartTimeframe::kCount> ZyrChartTimeframe::TIMEFRAME_STRINGS = {
    "1m", "5m", "15m", "30m", "1H", "4H", "1D", "1W", "1M", "1Y"};
const std::array<qint64, ZyrChartTimeframe::kCount> ZyrChartTimeframe::BUCKET_SECONDS = {
    60, 300, 900, 1800, 3600, 14400, 86400, 604800, 2592000, 31536000};
const std::array<qint64, ZyrChartTimeframe::kCount> ZyrChartTimeframe::LOOKBACK_HOURS = {
    48, 62, 124, 248, 496, 992, 1984, 3968, 7936, 15872};

ZyrChartTimeframe::Timeframe ZyrChartTimeframe::fromText(const QString& text)
{
    for (int i = 0; i < kCount; ++i)
        if (text == QLatin1String(TIMEFRAME_STRINGS[size_t(i)]))
            return static_cast<Timeframe>(i);
    return OneDay;
}

ZyrHistoryOhlcQuery ZyrHistoryOhlcQuery::initialQuery(int tf, qint64 now)
{
    ZyrHistoryOhlcQuery q;
    qint64 span = ZyrChartTimeframe::kUnknownSpan;
    if (ZyrChartTimeframe::isKnown(tf))
        span = tf == ZyrChartTimeframe::OneYear ? now : ZyrChartTimeframe::LOOKBACK_HOURS[size_t(tf)] * 3600;
    q.bucket = ZyrChartTimeframe::bucketSeconds(tf);
    // A clock reading smaller than the span would give a negative from, which isUsable refuses.
    q.from = std::max<qint64>(0, now - span);
    q.to = now;
    return q;
}

ZyrHistoryOhlcQuery ZyrHistoryOhlcQuery::initialQuery(int tf)
{
    return initialQuery(tf, ZyrClock::secsSinceEpoch());
}

ZyrHistoryOhlcQuery ZyrHistoryOhlcQuery::olderWindow(int tf, qint64 oldestTime, int minCount)
{
    const qint64 bucket = ZyrChartTimeframe::bucketSeconds(tf);
    // Here to would come out as 0 or less, so there is no older window to ask for.
    if (oldestTime <= bucket)
        return ZyrHistoryOhlcQuery{};
    // Whole division: OneDay gives 1984 * 3600 / 86400 = 82 buckets, OneYear just 1, so minCount
    // often decides for the wide buckets.
    const qint64 defaultCount = ZyrChartTimeframe::isKnown(tf)
                                    ? ZyrChartTimeframe::LOOKBACK_HOURS[size_t(tf)] * 3600 / bucket
                                    : ZyrChartTimeframe::kUnknownOlderCount;
    const qint64 count = std::max<qint64>(minCount, defaultCount);
    ZyrHistoryOhlcQuery q;
    q.bucket = bucket;
    // Ending one bucket earlier keeps the candle at oldestTime out of the request. OneHour with
    // oldestTime 7200000 and minCount 100 gives to 7196400 and from 5410800, which is 496 buckets.
    q.to = oldestTime - bucket;
    q.from = std::max<qint64>(0, q.to - bucket * count);
    return q;
}
