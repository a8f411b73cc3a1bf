/*
 * Keeps the data behind a candle chart and hands each recalculation to ZyrChartRun, one run at a
 * time. A request that arrives during a run is queued; otherwise startRun passes on the view
 * parameters, marks the worker busy and gets the result back in threadFinished. setNewData then
 * swaps the result in, or leaves it until setPaintingStatus(false) if a paint is in progress. Only
 * after the swap is the worker free for the next queued request. Reading, zooming and shifting
 * work on the current result, and dataAnalysis derives the visible candles and price range from
 * it.
 */
#include "app/ui/exchange/zyr_candle_chart_worker.h"
#include "app/core/zyr_clock_now.h"

#include <QDateTime>

#include <algorithm>

CandleChartWorker::CandleChartWorker(QObject* parent) : QObject(parent)
{
    m_chartInfo.averagedModels.resize(m_averagedModelCount);
    for (int t : {TokenPairsHistory, CurrentTokenPairs, ResetPriceData, UpdateAllModels})
        m_requests.insert(t, {});
    m_firstVisibleAverage = QList<int>(m_averagedModelCount, 0);
    m_lastVisibleAverage = QList<int>(m_averagedModelCount, 0);
}

ChartRunParams CandleChartWorker::getChartProperty() const
{
    ChartRunParams p;
    p.candleWidth = m_candleWidth;
    p.rightTime = m_chartInfo.rightTime;
    p.lastCandleNumber = m_chartInfo.lastCandleNumber;
    p.rightCandleNumber = m_chartInfo.rightCandleNumber;
    p.commonRoundPower = m_chartInfo.commonRoundPower;
    p.currentTokenPrice = m_chartInfo.currentTokenPrice;
    p.visibleTime = m_visibleTime;
    return p;
}

void CandleChartWorker::startRun(TypeProcessing kind, const QJsonArray& history)
{
    ChartRunParams p = getChartProperty();
    p.kind = kind;
    p.averagedSteps = m_averagedSteps;
    p.priceDigits = m_priceDigits;
    if (kind == TypeProcessing::History) {
        p.history = history;
    } else {
        // Lent for the run: the worker does not change its series while busy.
        p.prices = m_chartInfo.priceModel;
        p.previousTokenPrice = m_chartInfo.previousTokenPrice;
        p.currentTokenPriceText = m_chartInfo.currentTokenPriceText;
    }
    // Set before the start: if the result came back first, setting it afterwards would leave the
    // worker busy for good.
    m_busy = true;
    ZyrChartRun::start(std::move(p), this,
                       [this](TypeProcessing type, const MainInfoChart& info) { threadFinished(type, info); });
}

void CandleChartWorker::respondTokenPairsHistory(const QJsonArray& history)
{
    if (m_busy) {
        addRequest(TokenPairsHistory, history);
        return;
    }
    startRun(TypeProcessing::History, history);
}

void CandleChartWorker::respondCurrentTokenPairs(const QList<std::pair<QString, QString>>& pairs)
{
    if (m_busy) {
        // Each pair is queued separately and in order, so no price is lost while a run is busy.
        for (const auto& pr : pairs)
            addRequest(CurrentTokenPairs, QVariant::fromValue(QStringList{pr.first, pr.second}));
        return;
    }
    QList<PriceInfo>& prices = m_chartInfo.priceModel;
    for (const auto& pr : pairs) {
        // Advances with every pair, so after a batch of three the previous price is the second one
        // of the batch, not the price before the batch.
        m_chartInfo.previousTokenPrice = m_chartInfo.currentTokenPrice;
        m_chartInfo.currentTokenPrice = pr.second.toDouble();
        m_chartInfo.currentTokenPriceText = pr.second;
        const qint64 now = ZyrClock::msecsSinceEpoch();
        const qsizetype n = prices.size();
        const double price = m_chartInfo.currentTokenPrice;
        // A flat stretch is kept as its points so far with a moving end. Prices 5, 7, 7 followed
        // by 7 stay three points and only the last time changes; 5, 7 followed by 7 gains a point.
        if (n >= 3 && prices.at(n - 1).price == price && prices.at(n - 2).price == price)
            prices[n - 1].time = now;
        else
            prices.append({now, price, pr.second});
    }
    startRun(TypeProcessing::NewPrice);
}

void CandleChartWorker::resetPriceData(double price, const QString& priceText, bool init)
{
    if (m_busy) {
        // The order price, text, init is the one tryStartRequestFromQueued unpacks by position.
        addRequest(ResetPriceData, QVariantList{price, priceText, init});
        return;
    }
    m_chartInfo.currentTokenPrice = price;
    m_chartInfo.previousTokenPrice = price;
    m_chartInfo.currentTokenPriceText = priceText;
    m_chartInfo.priceModel.clear();
    // A reset that is not an initial one seeds the cleared series with one point, unless the price
    // is practically zero; then the series stays empty.
    if (!init && price > 1e-21)
        m_chartInfo.priceModel.append({ZyrClock::msecsSinceEpoch(), price, QString()});
    startRun(TypeProcessing::Reset);
}

void CandleChartWorker::updateAllModels()
{
    if (m_busy) {
        addRequest(UpdateAllModels, QVariant());
        return;
    }
    startRun(TypeProcessing::UpdateAll);
}

void CandleChartWorker::addRequest(TypeRequest type, const QVariant& data)
{
    QVariantList& list = m_requests[type];
    // Only price updates pile up. For the other types the latest request replaces the waiting one:
    // of two queued resets just the second runs.
    if (type != CurrentTokenPairs)
        list.clear();
    list.append(data);
}

bool CandleChartWorker::isQueued() const
{
    return std::any_of(m_requests.cbegin(), m_requests.cend(), [](const QVariantList& l) { return !l.isEmpty(); });
}

// Starts at most one request per call, since each one makes the worker busy again; the rest follow
// as later runs finish. History comes first, then prices, reset and update.
void CandleChartWorker::tryStartRequestFromQueued()
{
    if (!m_requests[TokenPairsHistory].isEmpty()) {
        // Copied out before the loop empties every list, its own included. A new history
        // supersedes all prices, resets and updates still waiting.
        const QJsonArray history = m_requests[TokenPairsHistory].first().toJsonArray();
        for (auto& l : m_requests)
            l.clear();
        respondTokenPairsHistory(history);
    } else if (!m_requests[CurrentTokenPairs].isEmpty()) {
        QList<std::pair<QString, QString>> pairs;
        for (const QVariant& v : m_requests[CurrentTokenPairs]) {
            const QStringList l = v.toStringList();
            pairs.append({l.value(0), l.value(1)});
        }
        // Emptied before the run starts, or the same prices would be added again when it finishes.
        m_requests[CurrentTokenPairs].clear();
        respondCurrentTokenPairs(pairs);
    } else if (!m_requests[ResetPriceData].isEmpty()) {
        const QVariantList l = m_requests[ResetPriceData].takeFirst().toList();
        resetPriceData(l.value(0).toDouble(), l.value(1).toString(), l.value(2).toBool());
    } else if (!m_requests[UpdateAllModels].isEmpty()) {
        // Started last, so a waiting update is not lost either.
        m_requests[UpdateAllModels].clear();
        updateAllModels();
    }
}

void CandleChartWorker::threadFinished(TypeProcessing type, const MainInfoChart& info)
{
    m_newInfo = info;
    // Only a history run brings its own price series. For the others the worker's series is still
    // current, as requests that would change it are queued during a run.
    if (type != TypeProcessing::History)
        m_newInfo.priceModel = m_chartInfo.priceModel;
    m_hasNewData = true;
    setNewData();
}

void CandleChartWorker::setNewData()
{
    // Returns with m_busy and m_hasNewData still set, so the result stays in m_newInfo and new
    // requests keep queuing until the paint ends.
    if (m_painting)
        return;
    m_applying = true;
    // Judged on the old data, before it is overwritten. With the last candle at 10000, a right
    // edge of 9000 means the view was scrolled back and is kept; from 10000 on, the view takes the
    // right edge of the new result.
    const bool viewMovedBack =
        !m_chartInfo.candleModel.isEmpty() && m_chartInfo.rightTime < m_chartInfo.candleModel.constLast().time;
    const qint64 keptRight = m_chartInfo.rightTime;
    m_chartInfo = m_newInfo;
    if (viewMovedBack)
        m_chartInfo.rightTime = keptRight;
    m_hasNewData = false;
    m_chartInfo.lastCandleNumber = m_chartInfo.candleModel.isEmpty() ? 0 : int(m_chartInfo.candleModel.size() - 1);
    m_newInfo = MainInfoChart();
    m_applying = false;
    emit chartInfoChanged();
    emit minimum24hChanged(m_chartInfo.minimum24h);
    emit maximum24hChanged(m_chartInfo.maximum24h);
    emit lastCandleNumberChanged(m_chartInfo.lastCandleNumber);
    emit checkBookRoundPower(m_chartInfo.currentTokenPrice);
    // Cleared after the signals, so a request made by a directly connected receiver is queued and
    // then started by the next line, rather than starting a run in the middle of these
    // notifications.
    m_busy = false;
    tryStartRequestFromQueued();
}

bool CandleChartWorker::setPaintingStatus(bool status)
{
    // False tells the caller that data is being swapped; the painting flag then keeps its old
    // value.
    if (m_applying)
        return false;
    m_painting = status;
    if (!status) {
        // A held-back result goes first. setNewData drains the queue itself, so the queue is tried
        // here only when there is no result and no run.
        if (m_hasNewData)
            setNewData();
        else if (!m_busy)
            tryStartRequestFromQueued();
    }
    return true;
}

QVariantMap CandleChartWorker::getPriceInfo(int index) const
{
    if (index < 0 || index >= m_chartInfo.priceModel.size())
        return {};
    const PriceInfo& p = m_chartInfo.priceModel.at(index);
    return {{QStringLiteral("price"), p.price}, {QStringLiteral("time"), p.time}};
}

QVariantMap CandleChartWorker::getCandleInfo(int index) const
{
    if (index < 0 || index >= m_chartInfo.candleModel.size())
        return {};
    return m_chartInfo.candleModel.at(index).getMap();
}

QVariantMap CandleChartWorker::getAveragedInfo(int chart, int index) const
{
    // Checked against both the configured count and the lists actually present, because each
    // finished run replaces the averaged models.
    if (chart < 0 || chart >= m_averagedModelCount || chart >= m_chartInfo.averagedModels.size())
        return {};
    const QList<PriceInfo>& series = m_chartInfo.averagedModels.at(chart);
    if (index < 0 || index >= series.size())
        return {};
    return {{QStringLiteral("price"), series.at(index).price}, {QStringLiteral("time"), series.at(index).time}};
}

void CandleChartWorker::setCandleWidth(qint64 width)
{
    if (width == m_candleWidth)
        return;
    m_candleWidth = width;
    emit candleWidthChanged(width);
}

void CandleChartWorker::setVisibleTime(double time)
{
    if (time == double(m_visibleTime))
        return;
    m_visibleTime = qint64(time);
    emit visibleTimeChanged(double(m_visibleTime));
}

void CandleChartWorker::setNewCandleWidth(qint64 width)
{
    setCandleWidth(width);
    // Shows 40 candles at the new width: a width of 1000 gives a visible time of 40000.
    setVisibleTime(double(40 * width));
    emit priceModelChanged();
}

// A positive step widens the view by a factor of 1.2, any other narrows it. Results outside 8 to
// 120 candle widths are refused and change nothing.
bool CandleChartWorker::zoomTime(int step)
{
    const qint64 v = m_visibleTime;
    const qint64 next = qint64(step > 0 ? double(v) * 1.2 : double(v) / 1.2);
    if (next > 120 * m_candleWidth || next < 8 * m_candleWidth)
        return false;
    // Moving the right edge by half the difference keeps the centre in place: going from 40000 to
    // 48000 moves the right edge by 4000 and the left edge back by 4000.
    m_chartInfo.rightTime += qint64(0.5 * double(next - v));
    m_visibleTime = next;
    emit visibleTimeChanged(double(next));
    return true;
}

// A positive step moves towards older candles. The limits come from the last dataAnalysis and keep
// the centre of the view within the data: with begin 0, end 10000 and visible time 4000, the right
// edge stays between 2000 and 12000.
void CandleChartWorker::shiftTime(double step)
{
    if (m_chartInfo.candleModel.isEmpty())
        return;
    const qint64 half = m_visibleTime / 2;
    qint64 r = qint64(double(m_chartInfo.rightTime) - step);
    r = std::min(r, m_endTime + half);
    if (r < m_beginTime + half)
        r = m_beginTime + half;
    m_chartInfo.rightTime = r;
}

void CandleChartWorker::dataAnalysis()
{
    const QList<CandleInfo>& c = m_chartInfo.candleModel;
    const qsizetype n = c.size();
    const qint64 r = m_chartInfo.rightTime;
    const qint64 v = m_visibleTime;
    // Used as a divisor below, so it must not be zero.
    const qint64 w = m_candleWidth > 0 ? m_candleWidth : 1;
    m_minTime = r - v;
    m_maxTime = r;
    if (n == 0) {
        m_beginTime = m_endTime = r;
        m_minPrice = m_maxPrice = 0;
        m_firstVisibleCandle = m_lastVisibleCandle = 0;
    } else {
        // Starting values from the oldest candle; they stand when it is the only one or when the
        // loop finds none in view.
        m_minPrice = c.at(0).minimum;
        m_maxPrice = c.at(0).maximum;
        m_beginTime = c.at(0).time - w / 2;
        m_endTime = c.at(n - 1).time + w / 2;
        m_minPriceTime = m_maxPriceTime = c.at(0).time;
        // Estimates the index from the distance to the newest candle, taking candles as one width
        // apart. With 100 candles of width 1000, the newest at 99000 and the right edge at 89000,
        // last is 99 - 10 = 89; a visible time of 40000 makes first 49.
        qint64 last = (n - 1) - (c.at(n - 1).time - r) / w;
        const qint64 span = v / w;
        // A right edge beyond the newest candle gives an index past the end, and one far back
        // gives zero or less; both fall back to the newest candle.
        if (!(last > 0 && last < n))
            last = n - 1;
        m_lastVisibleCandle = int(last);
        const qint64 first = std::max<qint64>(0, last - span);
        m_firstVisibleCandle = int(first);
        if (n != 1) {
            bool seen = false;
            for (qint64 i = first; i <= last; ++i) {
                const qint64 t = c.at(i).time;
                // The index range is an estimate, so each candle is checked by its real time, half
                // a width to either side. Candles ending before the left edge are skipped, and the
                // first one starting after the right edge ends the loop.
                if (t + w / 2 < r - v)
                    continue;
                if (r < t - w / 2)
                    break;
                m_chartInfo.rightCandleNumber = int(i);
                if (!seen) {
                    // The first candle in view replaces the starting values, so an oldest candle
                    // outside the view does not stretch the price range.
                    seen = true;
                    m_minPrice = c.at(i).minimum;
                    m_maxPrice = c.at(i).maximum;
                    m_minPriceTime = m_maxPriceTime = t;
                    continue;
                }
                if (c.at(i).minimum < m_minPrice) {
                    m_minPrice = c.at(i).minimum;
                    m_minPriceTime = t;
                }
                if (c.at(i).maximum > m_maxPrice) {
                    m_maxPrice = c.at(i).maximum;
                    m_maxPriceTime = t;
                }
                // Averages share the candles' indices and may be shorter. They can widen the price
                // range, but the stored times keep pointing at candle extremes.
                for (const QList<PriceInfo>& series : m_chartInfo.averagedModels) {
                    if (i >= series.size())
                        continue;
                    const double x = series.at(i).price;
                    if (x < m_minPrice)
                        m_minPrice = x;
                    else if (x > m_maxPrice)
                        m_maxPrice = x;
                }
            }
        }
    }
    // Keeps the time range from being empty: a visible time of 0 at 5000 becomes 4999 to 5001.
    if (m_maxTime == m_minTime) {
        --m_minTime;
        ++m_maxTime;
    }
    m_firstVisibleAverage.fill(m_firstVisibleCandle);
    m_lastVisibleAverage.fill(m_lastVisibleCandle);
}
