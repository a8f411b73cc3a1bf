// The ten timeframes of the DEX price chart and the OHLC history request built from one.
//
// ZyrChartTimeframe only carries the Timeframe enumeration to QML and variants. Every value
// outside 0..9 (not only Unknown) is read as Unknown: one-day buckets and a 496-hour look-back.
// The tables are indexed by the enumerator value; texts compare case-sensitively ("1m" is a
// minute, "1M" a month). A month is a fixed 30 days, a year a fixed 365 days.
//
// ZyrHistoryOhlcQuery is a plain value, usable on any thread. Its builders read only the clock
// (or the time they are given) and fail only by returning the empty query, which is not usable.
#pragma once

#include <QObject>
#include <QString>

#include <array>

class ZyrChartTimeframe : public QObject {
    Q_OBJECT
public:
    enum Timeframe {
        Unknown = -1,
        OneMinute = 0,
        FiveMinutes = 1,
        FifteenMinutes = 2,
        ThirtyMinutes = 3,
        OneHour = 4,
        FourHours = 5,
        OneDay = 6,
        OneWeek = 7,
        OneMonth = 8,
        OneYear = 9
    };
    Q_ENUM(Timeframe)

    static constexpr int kCount = 10;
    static const std::array<const char*, kCount> TIMEFRAME_STRINGS;
    static const std::array<qint64, kCount> BUCKET_SECONDS;
    static const std::array<qint64, kCount> LOOKBACK_HOURS;

    // Unknown's bucket, look-back span and older-window count.
    static constexpr qint64 kUnknownBucket = 86400;
    static constexpr qint64 kUnknownSpan = 1785600;
    static constexpr int kUnknownOlderCount = 20;

    explicit ZyrChartTimeframe(QObject* parent = nullptr) : QObject(parent) {}

    static bool isKnown(int tf) { return static_cast<unsigned>(tf) < static_cast<unsigned>(kCount); }
    // The bucket of a value, 86400 for any value outside 0..9.
    static qint64 bucketSeconds(int tf) { return isKnown(tf) ? BUCKET_SECONDS[size_t(tf)] : kUnknownBucket; }
    // The first timeframe whose text equals text, else OneDay.
    static Timeframe fromText(const QString& text);

signals:
    void timeframeChanged(ZyrChartTimeframe::Timeframe tf);
};

struct ZyrHistoryOhlcQuery {
    qint64 from = 0;
    qint64 to = 0;
    qint64 bucket = 0;
    QString view = QStringLiteral("ohlc");

    bool isUsable() const { return from >= 0 && to > 0 && bucket != 0; }

    // The look-back window of tf ending at now (OneYear: the whole history from 0).
    static ZyrHistoryOhlcQuery initialQuery(int tf, qint64 now);
    static ZyrHistoryOhlcQuery initialQuery(int tf);
    // The window ending one bucket before oldestTime and reaching back at least minCount
    // buckets; the empty query when oldestTime lies within one bucket of the epoch.
    static ZyrHistoryOhlcQuery olderWindow(int tf, qint64 oldestTime, int minCount);
};
