// Candles built from trades by the chart worker (candlesFromEngine clear): the full build,
// the merge of a batch of new trades, the live candle of the period in progress, the price
// line and the candle clock. Calendar arithmetic is UTC; weeks start on Monday, months on the
// 1st, years on 1 January. Periods without trades get no candle.
//
// A batch only touches the candles its trades fall into: one in-place row change per trade,
// or one row insert per new candle, so the open chart keeps its rows.
#include "app/ui/srv_dex/zyr_srv_dex_chart_worker.h"

#include "app/core/zyr_thread_checks.h"

#include <QDateTime>
#include <QMap>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr int kYear = 31536000;
constexpr int kMonth = 2592000;
constexpr int kWeek = 604800;
constexpr int kDay = 86400;

bool s_tradeLess(const ZyrSrvDexTradeItem& a, const ZyrSrvDexTradeItem& b)
{
    return a.ts != b.ts ? a.ts < b.ts : a.txHash < b.txHash;
}

QDateTime s_utc(qint64 t)
{
    return QDateTime::fromSecsSinceEpoch(t, Qt::UTC);
}

qint64 s_midnight(const QDate& date)
{
    return QDateTime(date, QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
}

// A candle holding exactly one trade.
ZyrSrvDexCandleItem s_candleOf(qint64 time, double open, const ZyrSrvDexTradeItem& t)
{
    ZyrSrvDexCandleItem c;
    c.time = time;
    c.open = open;
    c.close = t.price;
    c.high = std::max(open, t.price);
    c.low = std::min(open, t.price);
    c.volume = t.base;
    c.firstTradeTs = c.lastTradeTs = t.ts;
    c.firstTxHash = c.lastTxHash = t.txHash;
    c.isGreen = c.close >= c.open;
    return c;
}

// A later trade of the same candle, in time order.
void s_extend(ZyrSrvDexCandleItem& c, const ZyrSrvDexTradeItem& t)
{
    c.high = std::max(c.high, t.price);
    c.low = std::min(c.low, t.price);
    c.close = t.price;
    c.volume += t.base;
    c.lastTradeTs = t.ts;
    c.lastTxHash = t.txHash;
}

} // namespace

qint64 ZyrSrvDexChartWorker::timestampToCandleTime(qint64 t) const
{
    const int b = m_bucketSeconds;
    if (b >= kDay) {
        const QDate d = s_utc(t).date();
        if (b >= kYear)
            return s_midnight(QDate(d.year(), 1, 1));
        if (b >= kMonth)
            return s_midnight(QDate(d.year(), d.month(), 1));
        if (b >= kWeek)
            return s_midnight(d.addDays(1 - d.dayOfWeek()));
        return s_midnight(d);
    }
    if (b <= 0)
        return t;
    const qint64 r = t % b;
    return t - (r < 0 ? r + b : r);
}

qint64 ZyrSrvDexChartWorker::getNextCandleTime(qint64 candleTime) const
{
    const int b = m_bucketSeconds;
    if (b >= kMonth) {
        const QDate d = s_utc(candleTime).date();
        if (b >= kYear)
            return s_midnight(QDate(d.year() + 1, 1, 1));
        return s_midnight(QDate(d.year(), d.month(), 1).addMonths(1));
    }
    return candleTime + b;
}

namespace {
// Rows a full build leaves free at the end of the candles and of the price line for the
// refreshes after it: without them the first refresh that adds a row to a full list moved
// every row to a larger block (5 ms for 100,000 candles).
constexpr qsizetype kRefreshRoom = 1024;
}  // namespace

void ZyrSrvDexChartWorker::buildCandlesFromTrades()
{
    ZYR_ASSERT_MAIN_THREAD();
    const QList<ZyrSrvDexTradeItem>& trades = sortedTrades();
    if (trades.isEmpty())
        return;
    // At most one candle per trade, and one per period between the first trade and the last
    // (a month has 28 days at least, a year 365); one more for the live candle that follows,
    // and room for the candles of later refreshes (kRefreshRoom).
    const int b = m_bucketSeconds;
    const qint64 shortest = b >= kYear ? 365LL * kDay : b >= kMonth ? 28LL * kDay : b;
    const qint64 span = trades.last().ts - trades.first().ts;
    const qint64 periods = shortest > 0 && span >= 0 ? span / shortest + 2 : qint64(trades.size());
    QList<ZyrSrvDexCandleItem> candles;
    candles.reserve(qsizetype(std::min<qint64>(periods, trades.size())) + 1 + kRefreshRoom);
    // Periods shorter than a day are plain multiples of the bucket: no calendar.
    const bool fixed = b > 0 && b < kDay;
    auto startOf = [this, fixed, b](qint64 t) {
        if (!fixed)
            return timestampToCandleTime(t);
        const qint64 r = t % b;
        return t - (r < 0 ? r + b : r);
    };
    // Each candle is filled where it stands in the reserved block. The last trade of the
    // candle being built when it is not its first: its hash is taken once, when the candle is
    // done, rather than with every trade.
    ZyrSrvDexCandleItem* candle = nullptr;
    const ZyrSrvDexTradeItem* lastTrade = nullptr;
    auto finish = [&] {
        if (lastTrade)
            candle->lastTxHash = QString(std::exchange(lastTrade, nullptr)->txHash);
        candle->isGreen = candle->close >= candle->open;
    };
    for (const ZyrSrvDexTradeItem& t : trades) {
        const qint64 c = startOf(t.ts);
        if (candle && c == candle->time) {
            candle->high = std::max(candle->high, t.price);
            candle->low = std::min(candle->low, t.price);
            candle->close = t.price;
            candle->volume += t.base;
            candle->lastTradeTs = t.ts;
            lastTrade = &t;
            continue;
        }
        double open = t.price;
        if (candle) {
            finish();
            open = candle->close;
        }
        candle = &candles.emplaceBack();
        candle->time = c;
        candle->open = open;
        candle->close = t.price;
        candle->high = std::max(open, t.price);
        candle->low = std::min(open, t.price);
        candle->volume = t.base;
        candle->firstTradeTs = candle->lastTradeTs = t.ts;
        candle->firstTxHash = QString(t.txHash);
        candle->lastTxHash = QString(candle->firstTxHash);
    }
    finish();
    m_nextCandleTime = getNextCandleTime(candle->time);
    // The next flattening of trade-less candles (updateCandlesIncremental) passes over every
    // candle with a first trade, so it starts at the first built without one (a trade at
    // time 0), else after the built ones: from row 1 it walked all of them at the first
    // refresh (1.2 ms for 100,000 candles).
    qsizetype flatFrom = candles.size();
    for (qsizetype i = 0; i < candles.size(); ++i) {
        if (candles.at(i).firstTradeTs == 0) {
            flatFrom = i;
            break;
        }
    }
    // The candles' times rise strictly, so no two share a key: the model takes them at once.
    m_candleModel->setItems(candles);
    m_flatCheckFrom = int(std::max<qsizetype>(1, flatFrom));
}

void ZyrSrvDexChartWorker::buildPricesFromTrades()
{
    ZYR_ASSERT_MAIN_THREAD();
    const QList<ZyrSrvDexTradeItem>& trades = sortedTrades();
    if (trades.isEmpty())
        return;
    QList<ZyrSrvDexPriceItem> points;
    points.reserve(trades.size() + kRefreshRoom);  // room for later refreshes, as for the candles
    for (const ZyrSrvDexTradeItem& t : trades) {
        ZyrSrvDexPriceItem p;
        p.time = t.ts;
        p.price = t.price;
        p.priceText = QString::number(t.price, 'f', 6);
        points.append(std::move(p));
    }
    m_priceModel->clear();
    m_priceModel->updateModel(points);
    m_pricedTrades = trades.size();
}

void ZyrSrvDexChartWorker::updatePricesFrom(qsizetype first)
{
    ZYR_ASSERT_MAIN_THREAD();
    const QList<ZyrSrvDexTradeItem>& trades = sortedTrades();
    if (first < 0 || m_pricedTrades < 0 || m_pricedTrades != m_priceModel->size() || first > m_pricedTrades ||
        m_pricedTrades > trades.size() || trades.isEmpty()) {
        buildPricesFromTrades();
        return;
    }
    QList<ZyrSrvDexPriceItem> points;
    points.reserve(trades.size() - first);
    for (qsizetype i = first; i < trades.size(); ++i) {
        const ZyrSrvDexTradeItem& t = trades.at(i);
        ZyrSrvDexPriceItem p;
        p.time = t.ts;
        p.price = t.price;
        p.priceText = QString::number(t.price, 'f', 6);
        points.append(std::move(p));
    }
    const int stale = int(m_pricedTrades - first);
    if (stale > 0 || !points.isEmpty())
        m_priceModel->replaceItems(int(first), stale, points);
    m_pricedTrades = trades.size();
}

int ZyrSrvDexChartWorker::candleRowAtOrAfter(qint64 time) const
{
    int low = 0;
    int high = m_candleModel->size();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (m_candleModel->at(mid).time < time)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

int ZyrSrvDexChartWorker::updateCandlesIncremental(const QList<ZyrSrvDexTradeItem>& newTrades)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (newTrades.isEmpty())
        return m_candleModel->size();
    QList<ZyrSrvDexTradeItem> batch = newTrades;
    std::stable_sort(batch.begin(), batch.end(), &s_tradeLess);

    QMap<qint64, QList<ZyrSrvDexTradeItem>> groups;
    for (const ZyrSrvDexTradeItem& t : batch)
        groups[timestampToCandleTime(t.ts)].append(t);

    // Rows are in ascending time, one per candle, so a candle's row is found by halving. Groups
    // go in ascending time, so every later change lands after the first one's row.
    int firstRow = -1;
    for (auto g = groups.cbegin(); g != groups.cend(); ++g) {
        const qint64 start = g.key();
        const QList<ZyrSrvDexTradeItem>& group = g.value();
        const int row = candleRowAtOrAfter(start);
        if (firstRow < 0)
            firstRow = row;
        if (row < m_candleModel->size() && m_candleModel->at(row).time == start) {
            for (const ZyrSrvDexTradeItem& t : group)
                m_candleModel->modifyItem(row, [&t](ZyrSrvDexCandleItem& c) {
                    c.high = std::max(c.high, t.price);
                    c.low = std::min(c.low, t.price);
                    if (c.firstTradeTs == 0 || t.ts < c.firstTradeTs ||
                        (t.ts == c.firstTradeTs && t.txHash < c.firstTxHash)) {
                        c.firstTradeTs = t.ts;
                        c.firstTxHash = t.txHash;
                    }
                    if (t.ts > c.lastTradeTs || (t.ts == c.lastTradeTs && t.txHash > c.lastTxHash)) {
                        c.lastTradeTs = t.ts;
                        c.lastTxHash = t.txHash;
                        c.close = t.price;
                    }
                    c.isGreen = c.close >= c.open;
                    c.volume += t.base;
                });
            continue;
        }
        const int before = row - 1;
        const double open = before >= 0 ? m_candleModel->at(before).close : group.first().price;
        ZyrSrvDexCandleItem c = s_candleOf(start, open, group.first());
        for (qsizetype i = 1; i < group.size(); ++i)
            s_extend(c, group.at(i));
        c.isGreen = c.close >= c.open;
        m_candleModel->insert(row, c);
    }

    // A candle without trades follows the close and colour of the one before it. Rows before
    // the first changed one (and before those a build left unchecked) already do.
    const int flatFrom = std::max(1, std::min(firstRow, m_flatCheckFrom));
    for (int j = flatFrom; j < m_candleModel->size(); ++j) {
        const ZyrSrvDexCandleItem& prev = m_candleModel->at(j - 1);
        const ZyrSrvDexCandleItem& cur = m_candleModel->at(j);
        if (cur.firstTradeTs != 0 || (cur.close == prev.close && cur.isGreen == prev.isGreen))
            continue;
        const double close = prev.close;
        const bool green = prev.isGreen;
        m_candleModel->modifyItem(j, [close, green](ZyrSrvDexCandleItem& c) {
            c.open = c.close = c.high = c.low = close;
            c.isGreen = green;
        });
    }
    m_flatCheckFrom = std::numeric_limits<int>::max();
    return std::min(firstRow < 0 ? std::numeric_limits<int>::max() : firstRow, flatFrom);
}

void ZyrSrvDexChartWorker::ensureLiveCandle()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_candleModel->isEmpty())
        return;
    const qint64 a = timestampToCandleTime(now());
    const qint64 n = getNextCandleTime(a);
    const ZyrSrvDexCandleItem last = m_candleModel->at(m_candleModel->size() - 1);
    if (last.time >= a)
        return;

    const QList<ZyrSrvDexTradeItem>& trades = sortedTrades();
    auto it = std::lower_bound(trades.cbegin(), trades.cend(), a,
                               [](const ZyrSrvDexTradeItem& t, qint64 ts) { return t.ts < ts; });
    ZyrSrvDexCandleItem live;
    if (it != trades.cend() && it->ts < n) {
        live = s_candleOf(a, it->price, *it);
        for (++it; it != trades.cend() && it->ts < n; ++it)
            s_extend(live, *it);
        live.isGreen = live.close >= live.open;
    } else {
        live.time = a;
        live.open = live.close = live.high = live.low = last.close;
        live.isGreen = last.isGreen;
    }
    m_candleModel->add(live);
    m_nextCandleTime = n;
}

void ZyrSrvDexChartWorker::scheduleNextIntervalTimer()
{
    ZYR_ASSERT_MAIN_THREAD();
    const int b = m_bucketSeconds;
    if (b <= 0)
        return;
    const qint64 t = now();
    const qint64 start = timestampToCandleTime(t);
    qint64 delayMs = 0;
    if (b >= kMonth) {
        const QDate d = s_utc(t).date();
        const QDate next = b >= kYear ? QDate(d.year() + 1, 1, 1) : QDate(d.year(), d.month(), 1).addMonths(1);
        delayMs = (s_midnight(next) - t) * 1000;
    } else if (b < kDay) {
        delayMs = (start + b - t) * 1000;
    } else {
        const qint64 intoDay = ((t % kDay) + kDay) % kDay;
        delayMs = 86400000 - intoDay * 1000;
    }
    delayMs = std::clamp<qint64>(delayMs + 100, 1000, 86400000);
    m_candleTimer->stop();
    m_candleTimer->start(int(delayMs));
}

void ZyrSrvDexChartWorker::checkNewCandleInterval()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_candleModel->isEmpty() || m_bucketSeconds <= 0)
        return;
    if (now() >= m_nextCandleTime) {
        ensureLiveCandle();
        calculatePriceRange();
        emit historyUpdated();
    }
    scheduleNextIntervalTimer();
}

int ZyrSrvDexChartWorker::candleTimerInterval() const
{
    return m_candleTimer->isActive() ? m_candleTimer->interval() : -1;
}

void ZyrSrvDexChartWorker::candlesAfterTrades(const QList<ZyrSrvDexTradeItem>& newTrades, qsizetype firstChanged)
{
    int unchangedRows = 0; // leading candles as they were: the price range goes on from them
    if (m_candleModel->isEmpty()) {
        buildCandlesFromTrades();
        ensureLiveCandle();
        buildPricesFromTrades();
        firstChanged = sortedTrades().size(); // the line is whole
        if (!m_candleModel->isEmpty())
            m_nextCandleTime = getNextCandleTime(timestampToCandleTime(now()));
    } else if (!newTrades.isEmpty()) {
        unchangedRows = updateCandlesIncremental(newTrades);
        ensureLiveCandle(); // it only appends
    }
    updatePricesFrom(firstChanged);
    calculatePriceRange(unchangedRows);
    emit historyUpdated();
    scheduleNextIntervalTimer();
}
