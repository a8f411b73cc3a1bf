// One chart-building run of the exchange candle chart: from a price series (or a price
// history reply) to the candle series, three averaged series, the 24-hour minimum and
// maximum and the round power, computed on a bounded thread pool away from the GUI thread.
// The finished snapshot is delivered queued to the receiver's (GUI) thread, and dropped when
// the receiver is gone by then.
#pragma once

#include <QJsonArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <utility>

struct PriceInfo {
    qint64 time = 0;  // ms since the epoch
    double price = 0;
    QString priceText;  // as received; empty for computed points
};

struct CandleInfo {
    qint64 time = 0;  // middle of the candle's window
    double open = 0;
    double close = 0;
    double minimum = 0;
    double maximum = 0;
    double average = 0;
    QVariantMap getMap() const;
};

enum class TypeProcessing { History = 0, NewPrice = 1, Reset = 2, UpdateAll = 3, None = 5 };

// Everything the chart draws, as one snapshot of a run.
struct MainInfoChart {
    QList<PriceInfo> priceModel;
    QList<CandleInfo> candleModel;
    QList<QList<PriceInfo>> averagedModels;
    QString currentTokenPriceText = QStringLiteral("0.0");
    double currentTokenPrice = 0;
    double previousTokenPrice = 0;
    double minimum24h = 0;
    double maximum24h = 0;
    int lastCandleNumber = 0;
    int rightCandleNumber = 0;
    int commonRoundPower = 8;
    qint64 rightTime = 0;

    // Empties the price and candle series (the averaged series stay) and resets the rest.
    void clear();
};

Q_DECLARE_METATYPE(PriceInfo)
Q_DECLARE_METATYPE(CandleInfo)
Q_DECLARE_METATYPE(TypeProcessing)
Q_DECLARE_METATYPE(MainInfoChart)

// The steps of a run, also usable on their own.
namespace ZyrChartBuild {

constexpr int kMaxCandleCount = 3000;
constexpr int kMaxParallelTasks = 6;

// "rate" and "time" are read as JSON strings only; anything else reads 0 (and no text).
// Sorted by time.
QList<PriceInfo> priceSeriesFromHistory(const QJsonArray& history);
// Candles of `width` ms from the oldest price up to `now`, the newest window ending at now;
// at most `maxCount`, the newest kept.
QList<CandleInfo> buildCandles(const QList<PriceInfo>& prices, qint64 width, qint64 now,
                               int maxCount = kMaxCandleCount);
// Triangular moving average of the candle averages over 2h + 1 candles, shortened at the
// ends of the series.
QList<PriceInfo> averagedSeries(const QList<CandleInfo>& candles, int h);
// Lowest and highest price of the last 24 hours, including the price in force 24 hours ago.
std::pair<double, double> minMax24h(const QList<PriceInfo>& prices, qint64 now);
// Decimals shown for a price: about `priceDigits` significant digits, 0..8.
int roundPower(double price, int priceDigits = 9);

}  // namespace ZyrChartBuild

struct ChartRunParams {
    TypeProcessing kind = TypeProcessing::None;
    QJsonArray history;        // a History run
    QList<PriceInfo> prices;   // a NewPrice or Reset run: the worker's series
    qint64 candleWidth = 60000;
    qint64 rightTime = 0;
    qint64 visibleTime = 1000000;
    int lastCandleNumber = 0;
    int rightCandleNumber = 0;
    int commonRoundPower = 8;
    double currentTokenPrice = 0;
    double previousTokenPrice = 0;
    QString currentTokenPriceText;
    QList<int> averagedSteps{5, 15, 45};
    int priceDigits = 9;
};

class ZyrChartRun {
public:
    using Done = std::function<void(TypeProcessing, const MainInfoChart&)>;
    // Starts a run; `done` is called on the receiver's thread unless the receiver has been
    // destroyed. An UpdateAll run is built and finishes like a Reset run. A run of no kind
    // computes nothing and never reports.
    static void start(ChartRunParams params, QObject* receiver, Done done);
    // Waits until every started run has finished computing (tests, shutdown).
    static void waitForIdle();
};
