/*
 * Turns a price series into candles, averaged series, a 24-hour range and a decimals count on a
 * private thread pool. ZyrChartRun::start fills a shared RunState and queues runParts, which
 * settles the prices and then starts three tasks; the candle task starts one more for each
 * averaging step, because those read its candles. Each task ends in partDone, and the last one to
 * arrive assembles the result and posts it to the main thread. The ZyrChartBuild functions work on
 * their arguments alone and expect prices in ascending time.
 */
#include "app/ui/exchange/zyr_chart_building_run.h"
#include "app/core/zyr_clock_now.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonObject>
#include <QMutex>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <memory>

QVariantMap CandleInfo::getMap() const
{
    return {{QStringLiteral("time"), time},       {QStringLiteral("open"), open},
            {QStringLiteral("close"), close},     {QStringLiteral("minimum"), minimum},
            {QStringLiteral("maximum"), maximum}, {QStringLiteral("average"), average}};
}

void MainInfoChart::clear()
{
    priceModel.clear();
    candleModel.clear();
    currentTokenPriceText = QStringLiteral("0.0");
    currentTokenPrice = previousTokenPrice = minimum24h = maximum24h = 0;
    rightTime = 0;
    lastCandleNumber = rightCandleNumber = 0;
    commonRoundPower = 8;
}

namespace ZyrChartBuild {

QList<PriceInfo> priceSeriesFromHistory(const QJsonArray& history)
{
    QList<PriceInfo> out;
    out.reserve(history.size());
    for (const QJsonValue& v : history) {
        const QJsonObject o = v.toObject();
        PriceInfo p;
        p.priceText = o.value(QStringLiteral("rate")).toString();
        p.price = p.priceText.toDouble();
        p.time = o.value(QStringLiteral("time")).toString().toLongLong();
        if (!std::isfinite(p.price))
            p.price = 0;
        out.append(p);
    }
    // Later steps take the last element as the current price and walk backwards in time. std::sort
    // is not stable, so entries with equal times may change places.
    std::sort(out.begin(), out.end(), [](const PriceInfo& a, const PriceInfo& b) { return a.time < b.time; });
    return out;
}

QList<CandleInfo> buildCandles(const QList<PriceInfo>& prices, qint64 width, qint64 now, int maxCount)
{
    QList<CandleInfo> candles;
    const qsizetype n = prices.size();
    if (n == 0 || width <= 0)
        return candles;
    const qint64 d = now - prices.constFirst().time;
    // Rounds d / width up: with width 60, d = 140 gives 3 and d = 120 gives 2. A single price
    // stamped exactly now gives 0 candles.
    qint64 k = d / width + 1 - (d % width == 0 ? 1 : 0);
    k = std::clamp<qint64>(k, 0, maxCount);
    candles.resize(k);
    qsizetype i = n - 1;
    qint64 end = now;
    for (qint64 c = k - 1; c >= 0; --c) {
        // Windows lie on multiples of width, so only the newest can be shorter. With width 60 and
        // now 150 the starts are 120, 60 and 0.
        const qint64 start = end % width > 0 ? end - end % width : end - width;
        // Filling from the right lets each candle close at the open of its right neighbour, which
        // leaves no gaps between candles.
        const double close = c == k - 1 ? prices.at(n - 1).price : candles.at(c + 1).open;
        // The close counts as one sample, so a window without prices is flat and the division
        // below never meets a zero count.
        int count = 1;
        double sum = close;
        double low = close;
        double high = close;
        double open = 0;
        bool ranOut = false;
        // A price exactly at start belongs to the older window. The index i carries on from candle
        // to candle, so the series is walked once.
        while (prices.at(i).time > start) {
            const double p = prices.at(i).price;
            sum += p;
            ++count;
            low = std::min(low, p);
            high = std::max(high, p);
            // Nothing precedes the oldest price, so it serves as its own open; resetting i to 0
            // keeps it a valid index.
            if (--i < 0) {
                i = 0;
                open = prices.at(0).price;
                ranOut = true;
                break;
            }
        }
        // The loop stopped at the last price not later than start, which is the price in force
        // when the window opens.
        if (!ranOut)
            open = prices.at(i).price;
        CandleInfo& candle = candles[c];
        candle.open = open;
        candle.close = close;
        candle.minimum = std::min({low, open, close});
        candle.maximum = std::max({high, open, close});
        candle.average = c == k - 1 ? prices.at(n - 1).price : sum / count;
        candle.time = start + width / 2;
        end = start;
    }
    return candles;
}

QList<PriceInfo> averagedSeries(const QList<CandleInfo>& candles, int h)
{
    const qsizetype k = candles.size();
    QList<PriceInfo> out(k);
    for (qsizetype i = 0; i < k; ++i) {
        double weighted = 0;
        double weights = 0;
        // Weights fall linearly from h + 1 at the centre. With h = 1 and averages 10, 20, 40 the
        // middle point is (10 + 2 * 20 + 40) / 4 = 22.5, and the first is (2 * 10 + 20) / 3.
        for (qsizetype j = std::max<qsizetype>(0, i - h); j <= i + h && j < k; ++j) {
            const double w = h + 1 - std::abs(double(i - j));
            weighted += w * candles.at(j).average;
            weights += w;
        }
        out[i].time = candles.at(i).time;
        out[i].price = weights > 0 ? weighted / weights : 0;
    }
    return out;
}

std::pair<double, double> minMax24h(const QList<PriceInfo>& prices, qint64 now)
{
    if (prices.isEmpty())
        return {0, 0};
    const qint64 cutOff = now - 86400000;
    double lo = prices.constLast().price;
    double hi = lo;
    for (qsizetype i = prices.size() - 1; i >= 0; --i) {
        lo = std::min(lo, prices.at(i).price);
        hi = std::max(hi, prices.at(i).price);
        // Tested after the price is counted, so the first one older than the cut-off still takes
        // part. Prices 5, 7 and 9 from 30, 25 and 1 hours ago give {7, 9}.
        if (prices.at(i).time < cutOff)
            break;
    }
    return {lo, hi};
}

int roundPower(double price, int priceDigits)
{
    int e = 77;
    // Written as a negation so that NaN also lands here, along with zero and negative prices; all
    // of them end at 8 decimals. A price of 50 gets e = 2 and so 9 - 2 = 7 decimals.
    if (!(price > 1e-10)) {
        e = -10;
    } else {
        for (int x = -9; x <= 77; ++x) {
            if (price <= std::pow(10.0, x)) {
                e = x;
                break;
            }
        }
    }
    return std::clamp(priceDigits - e, 0, 8);
}

}  // namespace ZyrChartBuild

namespace {

QThreadPool* chartPool()
{
    // The pool is never deleted, so no destructor waits for tasks at exit. Initialisation of a
    // local static is thread-safe, which matters because pool tasks call this too.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(ZyrChartBuild::kMaxParallelTasks);
        p->setExpiryTimeout(30000);
        return p;
    }();
    return pool;
}

// The state one run's tasks share. Each task writes only its own part; the mutex covers
// the completion count and the hand-over of the parts.
struct RunState {
    ChartRunParams params;
    QPointer<QObject> receiver;  // read on the receiver's thread only
    ZyrChartRun::Done done;
    QMutex mutex;
    int partsLeft = 0;
    MainInfoChart result;
    QList<PriceInfo> prices;  // the series the tasks read
    QList<CandleInfo> candles;
    QList<QList<PriceInfo>> averaged;
};

void partDone(const std::shared_ptr<RunState>& s)
{
    {
        // Each task passes through this lock after its writes, so the last one sees them all and
        // can move the parts without holding it.
        QMutexLocker lock(&s->mutex);
        if (--s->partsLeft > 0)
            return;
    }
    s->result.candleModel = std::move(s->candles);
    s->result.averagedModels = std::move(s->averaged);
    // Other kinds deliver an empty priceModel, because their series came from the receiver. It
    // must not be taken for an empty history.
    if (s->params.kind == TypeProcessing::History)
        s->result.priceModel = std::move(s->prices);
    // Delivered through the application object, which outlives every receiver; the
    // receiver itself is looked at only on its own thread.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [s] {
            if (s->receiver)
                s->done(s->params.kind == TypeProcessing::UpdateAll ? TypeProcessing::Reset : s->params.kind,
                        s->result);
        },
        Qt::QueuedConnection);
}

void runParts(const std::shared_ptr<RunState>& s)
{
    const ChartRunParams& p = s->params;
    if (p.kind == TypeProcessing::History) {
        s->prices = ZyrChartBuild::priceSeriesFromHistory(p.history);
        if (!s->prices.isEmpty()) {
            s->result.currentTokenPrice = s->prices.constLast().price;
            s->result.previousTokenPrice =
                s->prices.size() >= 2 ? s->prices.at(s->prices.size() - 2).price : s->result.currentTokenPrice;
            s->result.currentTokenPriceText = s->prices.constLast().priceText;
        } else {
            s->result.currentTokenPriceText.clear();
        }
        s->params.currentTokenPrice = s->result.currentTokenPrice;
    }
    // minimum/maximum, candles (then the averaged series), round power
    s->partsLeft = 3 + int(p.averagedSteps.size());
    // The count is complete before any task starts; otherwise a quick task could reach zero and
    // deliver a partial result. Three averaging steps make it 6.
    QThreadPool* pool = chartPool();
    pool->start([s] {
        const auto [lo, hi] = ZyrChartBuild::minMax24h(s->prices, ZyrClock::msecsSinceEpoch());
        s->result.minimum24h = lo;
        s->result.maximum24h = hi;
        partDone(s);
    });
    pool->start([s] {
        const int power = ZyrChartBuild::roundPower(s->params.currentTokenPrice, s->params.priceDigits);
        s->result.commonRoundPower = power;
        partDone(s);
    });
    pool->start([s] {
        const qint64 now = ZyrClock::msecsSinceEpoch();
        const qint64 w = s->params.candleWidth;
        s->candles = ZyrChartBuild::buildCandles(s->prices, w, now);
        const qsizetype k = s->candles.size();
        // Without candles the previous number is kept, and the right edge falls one width after
        // now.
        s->result.lastCandleNumber = k != 0 ? int(k - 1) : s->params.lastCandleNumber;
        s->result.rightTime = k != 0 ? s->candles.constLast().time + w / 2 : now + w;
        s->averaged.resize(s->params.averagedSteps.size());
        for (qsizetype m = 0; m < s->params.averagedSteps.size(); ++m) {
            chartPool()->start([s, m] {
                // Each task writes its own entry of a list whose size is fixed already.
                QList<PriceInfo> series = ZyrChartBuild::averagedSeries(s->candles, s->params.averagedSteps.at(m));
                {
                    // Non-const operator[] may detach the list, so writes to different entries
                    // still need the lock. It must be released before partDone, which takes the
                    // same non-recursive mutex.
                    QMutexLocker lock(&s->mutex);
                    s->averaged[m] = std::move(series);
                }
                partDone(s);
            });
        }
        partDone(s);
    });
}

}  // namespace

void ZyrChartRun::start(ChartRunParams params, QObject* receiver, Done done)
{
    if (params.kind == TypeProcessing::None)
        return;
    auto s = std::make_shared<RunState>();
    // params is moved from here on, so the lines below read from s->params. They preload the
    // result with values that a run may leave unchanged.
    s->params = std::move(params);
    s->receiver = receiver;
    s->done = std::move(done);
    s->prices = s->params.prices;
    s->result.currentTokenPrice = s->params.currentTokenPrice;
    s->result.previousTokenPrice = s->params.previousTokenPrice;
    s->result.currentTokenPriceText = s->params.currentTokenPriceText;
    s->result.lastCandleNumber = s->params.lastCandleNumber;
    s->result.commonRoundPower = s->params.commonRoundPower;
    chartPool()->start([s] { runParts(s); });
}

void ZyrChartRun::waitForIdle()
{
    // Tasks queue their follow-ups before they end, so the pool never looks idle in mid-run. The
    // posted delivery may still be waiting for the event loop afterwards.
    chartPool()->waitForDone();
}
