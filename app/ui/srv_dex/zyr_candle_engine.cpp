#include "app/ui/srv_dex/zyr_candle_engine.h"
#include "app/core/zyr_clock_now.h"

#include "app/core/zyr_thread_checks.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <limits>

ZyrCandleEngine::ZyrCandleEngine(QObject* parent) : QObject(parent) {}

qint64 ZyrCandleEngine::now() const
{
    return m_clock ? m_clock() : ZyrClock::secsSinceEpoch();
}

QVariantMap ZyrCandleEngine::getCandle(int index) const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (index < 0 || index >= m_candles.size())
        return {};
    const ZyrCandleData& c = m_candles.at(index);
    return {{QStringLiteral("time"), c.time},   {QStringLiteral("open"), c.open},
            {QStringLiteral("high"), c.high},   {QStringLiteral("low"), c.low},
            {QStringLiteral("close"), c.close}, {QStringLiteral("volume"), c.volume}};
}

QVariantMap ZyrCandleEngine::getLastCandleInfo() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return getCandle(int(m_candles.size()) - 1);
}

void ZyrCandleEngine::setContext(const QString& network, const QString& pair)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (network == m_network && pair == m_pair)
        return;
    m_network = network;
    m_pair = pair;
    resetSeries();
}

void ZyrCandleEngine::setTimeframe(ZyrChartTimeframe::Timeframe tf)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (tf == m_timeframe)
        return;
    m_timeframe = tf;
    m_bucketSeconds = ZyrChartTimeframe::bucketSeconds(tf);
    resetSeries();
}

void ZyrCandleEngine::resetSeries()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_candles.clear();
    invalidateAnalysis();
    m_hasOlderHistory = true;
    m_loadMoreInFlight = false;
    emit hasOlderHistoryChanged();
    emit loadMoreInFlightChanged();
    emit candlesUpdated();
}

void ZyrCandleEngine::ingestOhlcResponse(const ZyrJsonArray& array, int mode)
{
    ZYR_ASSERT_MAIN_THREAD();
    QList<ZyrCandleData> parsed = ZyrCandleReader::parseOhlcArray(array);
    bool nothingOlder = false;
    if (mode == Older) {
        const bool hadSeries = !m_candles.isEmpty();
        const qint64 oldestBefore = oldestTimestamp();
        mergeCandles(parsed, m_candles);
        trimToMax();
        // Nothing older arrived, or all of it was cut again by the cap: the same window
        // would come back on the next request.
        nothingOlder = m_candles.isEmpty() || (hadSeries && oldestTimestamp() >= oldestBefore);
    } else {
        if (parsed.size() > kMaxReplyCandles)
            parsed.erase(parsed.begin(), parsed.end() - kMaxReplyCandles);
        if (mode == Initial)
            m_candles = std::move(parsed);
        else
            mergeCandles(m_candles, parsed);
        trimToMax();
    }
    invalidateAnalysis();
    if (nothingOlder)
        markNoOlderHistory();
    emit candlesUpdated();
}

bool ZyrCandleEngine::ingestOhlcReply(const QByteArray& json, int mode)
{
    ZYR_ASSERT_MAIN_THREAD();
    bool ok = false;
    const ZyrJsonArray array = ZyrCandleReader::ohlcArrayOfReply(json, &ok);
    if (!ok)
        return false;
    ingestOhlcResponse(array, mode);
    return true;
}

void ZyrCandleEngine::mergeCandles(const QList<ZyrCandleData>& first, const QList<ZyrCandleData>& second)
{
    QHash<qint64, ZyrCandleData> byTime;
    byTime.reserve(first.size() + second.size());
    for (const QList<ZyrCandleData>* list : {&first, &second})
        for (const ZyrCandleData& c : *list)
            if (c.time > 0)
                byTime.insert(c.time, c);
    QList<qint64> keys = byTime.keys();
    std::sort(keys.begin(), keys.end());
    QList<ZyrCandleData> merged;
    merged.reserve(keys.size());
    for (qint64 t : keys)
        merged.append(byTime.value(t));
    m_candles = std::move(merged);
}

void ZyrCandleEngine::trimToMax()
{
    if (m_candles.size() > kMaxCandles)
        m_candles.erase(m_candles.begin(), m_candles.end() - kMaxCandles);
}

void ZyrCandleEngine::markNoOlderHistory()
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_hasOlderHistory)
        return;
    m_hasOlderHistory = false;
    emit hasOlderHistoryChanged();
}

void ZyrCandleEngine::setLoadMoreInFlight(bool inFlight)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (inFlight == m_loadMoreInFlight)
        return;
    m_loadMoreInFlight = inFlight;
    emit loadMoreInFlightChanged();
}

bool ZyrCandleEngine::canRequestMore() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return m_hasOlderHistory && !m_loadMoreInFlight && !m_candles.isEmpty() && m_candles.first().time > 0;
}

ZyrHistoryOhlcQuery ZyrCandleEngine::buildInitialQuery() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return ZyrHistoryOhlcQuery::initialQuery(m_timeframe, now());
}

ZyrHistoryOhlcQuery ZyrCandleEngine::buildOlderQuery() const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_candles.isEmpty())
        return ZyrHistoryOhlcQuery{};
    return ZyrHistoryOhlcQuery::olderWindow(m_timeframe, m_candles.first().time, kOlderMinCount);
}

void ZyrCandleEngine::recalculateAnalysis() const
{
    m_analysisValid = true;
    if (m_candles.isEmpty()) {
        m_minTime = m_maxTime = 0;
        m_minPrice = m_maxPrice = 0;
        return;
    }
    m_minTime = m_candles.first().time;
    m_maxTime = m_candles.last().time;
    m_minPrice = std::numeric_limits<double>::max();
    m_maxPrice = -std::numeric_limits<double>::max();
    for (const ZyrCandleData& c : m_candles) {
        if (c.low > 0)
            m_minPrice = std::min(m_minPrice, c.low);
        if (c.high > 0)
            m_maxPrice = std::max(m_maxPrice, c.high);
    }
}

const ZyrCandleEngine& ZyrCandleEngine::analysed() const
{
    if (!m_analysisValid)
        recalculateAnalysis();
    return *this;
}
