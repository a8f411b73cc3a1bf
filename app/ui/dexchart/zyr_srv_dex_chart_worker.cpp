/*
 * Keeps the trades of one token pair and derives from them the 24-hour figures, the current price
 * and, unless candlesFromEngine is set, the candles and price line. A trades reply passes a repeat
 * check, the reader and a pair check, then is merged by hash into a time-ordered view on which the
 * statistics run. A market statistics reply, once taken, replaces the figures computed from trades
 * until clear() runs. Changing the pair clears everything derived from the old one. The order
 * matters, as the running statistics window refers to positions in the sorted view.
 */
#include "app/ui/dexchart/zyr_srv_dex_chart_worker.h"

#include "app/core/zyr_thread_checks.h"
#include "app/ui/dexchart/zyr_dex_number_texts.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QQmlContext>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

struct BucketRow {
    const char* text;
    int seconds;
};

// "1m" and "1M" differ only in case, so the lookup must stay case-sensitive. A month counts as 30
// days (2592000 s) and a year as 365.
constexpr BucketRow kBuckets[] = {{"1m", 60},     {"5m", 300},     {"15m", 900},        {"30m", 1800},
                                  {"1H", 3600},   {"4H", 14400},   {"1D", 86400},       {"1W", 604800},
                                  {"1M", 2592000}, {"1Y", 31536000}};

// A statistics leaf: the text itself, a number with 18 fixed decimals, else empty.
QString s_leafText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString();
    // Fixed notation keeps an exponent out of the text: 1e-7 reads "0.000000100000000000".
    if (v.isDouble())
        return QString::number(v.toDouble(), 'f', 18);
    return {};
}

// Trades by time, then hash (code units, case-sensitive).
bool s_tradeLess(const ZyrSrvDexTradeItem& a, const ZyrSrvDexTradeItem& b)
{
    // The hash settles equal times, so a merge and a full sort arrive at the same order.
    return a.ts != b.ts ? a.ts < b.ts : a.txHash < b.txHash;
}

bool s_toNumber(const QString& text, double& out)
{
    bool ok = false;
    out = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(out);
}

} // namespace

// Both models and the timer are children of this object. Without a context the worker runs the
// same but publishes no models to QML.
ZyrSrvDexChartWorker::ZyrSrvDexChartWorker(QQmlContext* context, QObject* parent)
    : QObject(parent),
      m_candleModel(new ZyrSrvDexCandleModel(this)),
      m_priceModel(new ZyrSrvDexPriceModel(this)),
      m_candleTimer(new QTimer(this))
{
    connect(m_candleTimer, &QTimer::timeout, this, &ZyrSrvDexChartWorker::checkNewCandleInterval);
    if (context) {
        context->setContextProperty(QStringLiteral("srvDexCandlesModel"), m_candleModel);
        context->setContextProperty(QStringLiteral("srvDexPricesModel"), m_priceModel);
    }
}

ZyrSrvDexChartWorker::~ZyrSrvDexChartWorker()
{
    m_candleTimer->stop();
}

// Seconds since the epoch; a clock set in m_clock takes the place of the system time.
qint64 ZyrSrvDexChartWorker::now() const
{
    return m_clock ? m_clock() : QDateTime::currentSecsSinceEpoch();
}

// An unknown name falls back to one day.
int ZyrSrvDexChartWorker::timeframeToBucket(const QString& timeframe)
{
    for (const BucketRow& row : kBuckets)
        if (timeframe == QLatin1String(row.text))
            return row.seconds;
    return 86400;
}

// Sorting is put off until someone reads. The dirty flag must be set whenever the hash map changes
// in a way the sorted list doesn't follow.
void ZyrSrvDexChartWorker::rebuildSortedTrades() const
{
    if (!m_sortedTradesDirty)
        return;
    m_sortedTrades = m_tradesByHash.values();
    std::sort(m_sortedTrades.begin(), m_sortedTrades.end(), &s_tradeLess);
    m_sortedTradesDirty = false;
}

const QList<ZyrSrvDexTradeItem>& ZyrSrvDexChartWorker::sortedTrades() const
{
    rebuildSortedTrades();
    return m_sortedTrades;
}

void ZyrSrvDexChartWorker::updateTrades(const QByteArray& json)
{
    ZYR_ASSERT_MAIN_THREAD();
    takeTrades(json);
}

// The pair the request was made for is compared first, so a late answer for an earlier pair isn't
// even parsed.
void ZyrSrvDexChartWorker::updateTradesForPair(const QString& baseToken, const QString& quoteToken,
                                               const QString& network, const QByteArray& json)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!m_pair.is(baseToken, quoteToken, network)) {
        qDebug() << "[SrvDexChartWorker] Trades reply for" << baseToken + '/' + quoteToken << "on" << network
                 << "dropped: the pair changed";
        return;
    }
    takeTrades(json);
}

void ZyrSrvDexChartWorker::takeTrades(const QByteArray& json)
{
    // The digest covers the raw bytes, so an unchanged reply costs neither parsing nor signals. It
    // stays set after a refused or unreadable reply, and the same bytes are then not tried again.
    QByteArray digest = QCryptographicHash::hash(json, QCryptographicHash::Md5);
    if (digest == m_lastTradesDigest)
        return;
    const QByteArray previousDigest = std::exchange(m_lastTradesDigest, std::move(digest));

    const int bucket = timeframeToBucket(m_timeframe);
    if (bucket != m_bucketSeconds) {
        qWarning() << "[SrvDexChartWorker] Bucket mismatch, fixing:" << m_bucketSeconds << "->" << bucket;
        m_bucketSeconds = bucket;
    }

    QList<ZyrSrvDexTradeItem> trades;
    QString replyPair;
    switch (ZyrSrvDexTradeReader::read(json, trades, &replyPair)) {
    case ZyrSrvDexTradeReader::TooLarge:
        qWarning() << "[SrvDexChartWorker] Trades reply refused:" << json.size() << "bytes";
        return;
    case ZyrSrvDexTradeReader::NotJson:
        qWarning() << "[SrvDexChartWorker] Invalid trades JSON";
        return;
    case ZyrSrvDexTradeReader::Ok:
        break;
    }
    // The reply's own pair is checked only when both it and the current pair are known; a reply
    // that names none is accepted.
    if (!replyPair.isEmpty() && !m_pair.baseToken.isEmpty() &&
        replyPair != m_pair.baseToken + QLatin1Char('/') + m_pair.quoteToken) {
        qDebug() << "[SrvDexChartWorker] Trades reply for" << replyPair << "dropped: the pair changed";
        // A dropped reply must not count as the last one taken. With the old digest back, a repeat
        // of the earlier reply is still recognised.
        m_lastTradesDigest = previousDigest;
        return;
    }
    // No trades change nothing in the figures, but listeners still learn that the reply has come.
    if (trades.isEmpty()) {
        emit historyUpdated();
        emit statsUpdated();
        return;
    }
    // New trades are merged into the ordered view; a replaced one (first seen without a
    // price) makes it rebuild on the next read.
    QList<ZyrSrvDexTradeItem> added;
    QList<ZyrSrvDexTradeItem> newTrades; // kept for the candles built from trades
    bool replaced = false;
    for (ZyrSrvDexTradeItem& trade : trades) {
        const auto known = m_tradesByHash.constFind(trade.txHash);
        if (known != m_tradesByHash.constEnd()) {
            // A known trade is replaced only while it has no price; otherwise the first copy
            // stays. A hash repeated within one reply meets its first copy here as well.
            if (known->price != 0)
                continue;
            replaced = true;
        }
        const QString hash = trade.txHash;
        m_tradesByHash.insert(hash, trade);
        added.append(std::move(trade));
    }
    // Copied before the block below sorts and moves the list away.
    if (!candlesFromEngine)
        newTrades = added;
    // The first position in the sorted view that this batch touched. -1 means unknown and makes
    // the statistics start over; a value equal to the old size means nothing before the end moved.
    qsizetype firstChanged = -1;
    if (replaced) {
        m_sortedTradesDirty = true;
    } else if (!m_sortedTradesDirty) {
        firstChanged = m_sortedTrades.size();
        if (!added.isEmpty()) {
            // With times [10, 20, 30] and new trades 40 and 25, the batch sorts to [25, 40] and
            // its first belongs at index 2. Appended and merged from there, the view reads [10,
            // 20, 25, 30, 40].
            std::sort(added.begin(), added.end(), &s_tradeLess);
            // The trades before the first new one stay where they are; only the rest is merged.
            firstChanged = std::upper_bound(m_sortedTrades.cbegin(), m_sortedTrades.cend(), added.first(), &s_tradeLess) -
                           m_sortedTrades.cbegin();
            const qsizetype old = m_sortedTrades.size();
            m_sortedTrades.append(std::move(added));
            if (firstChanged < old)
                std::inplace_merge(m_sortedTrades.begin() + firstChanged, m_sortedTrades.begin() + old,
                                   m_sortedTrades.end(), &s_tradeLess);
        }
    }
    recalculateStats(firstChanged);
    // On the DEX screen candles come from the history store (candlesFromEngine) and trades
    // only feed the statistics.
    if (!candlesFromEngine)
        candlesAfterTrades(newTrades, firstChanged);
    else
        m_pricedTrades = -1;
}

// Updates the rolling 24-hour window and the texts made from it. The argument is the first changed
// position in the sorted view, negative when unknown. Nothing is done or announced while there are
// no trades.
void ZyrSrvDexChartWorker::recalculateStats(qsizetype firstChanged)
{
    if (m_tradesByHash.isEmpty())
        return;
    rebuildSortedTrades();
    const qint64 cutoff = now() - 86400;

    // The window is the trades from the first at or after the cutoff. When it starts where it
    // did and the batch changed nothing inside it, the figures continue from its old end.
    const qsizetype start = std::lower_bound(m_sortedTrades.cbegin(), m_sortedTrades.cend(), cutoff,
                                             [](const ZyrSrvDexTradeItem& t, qint64 ts) { return t.ts < ts; }) -
                            m_sortedTrades.cbegin();
    StatsWindow& w = m_window;
    // A highest or lowest price can't be undone when its trade leaves, so a moved start means a
    // new count. For a window ending at 10, a batch starting at 10 is just added on, while one
    // starting at 8 forces the restart.
    if (w.start != start || firstChanged < 0 || firstChanged < w.end || w.end > m_sortedTrades.size()) {
        w = StatsWindow{};
        w.start = w.end = start;
        // The largest double stands for "no price seen yet" and is tested again before the low is
        // shown.
        w.minPrice = std::numeric_limits<double>::max();
    }
    for (qsizetype i = w.end; i < m_sortedTrades.size(); ++i) {
        const ZyrSrvDexTradeItem& t = m_sortedTrades.at(i);
        // The trades come in time order, so the first one counted gives the window's opening
        // price.
        if (!w.started) {
            w.open = t.price;
            w.started = true;
        }
        if (t.price > w.maxPrice) {
            w.maxPrice = t.price;
            w.maxText = t.priceText;
        }
        if (t.price < w.minPrice) {
            w.minPrice = t.price;
            w.minText = t.priceText;
        }
        w.sumBase += t.base;
        w.sumQuote += t.quote;
    }
    w.end = m_sortedTrades.size();
    const double windowOpen = w.open;
    const double maxPrice = w.maxPrice;
    const QString& maxText = w.maxText;
    const double minPrice = w.minPrice;
    const QString& minText = w.minText;
    const double sumBase = w.sumBase;
    const double sumQuote = w.sumQuote;
    // The newest trade of all, which may be older than the window, so a quiet day still shows the
    // last known price.
    const ZyrSrvDexTradeItem& last = m_sortedTrades.last();
    if (last.price > 0) {
        // The direction needs an earlier price to compare with; an equal price counts as up.
        if (m_lastPrice > 0)
            m_isPriceUp = last.price >= m_lastPrice;
        m_lastPrice = last.price;
        m_currentPrice = ZyrDexNumberTexts::amountText(last.priceText);
    }
    // Price and direction above still follow the trades, but the day's figures now belong to the
    // market statistics reply.
    if (m_marketStatsReceived) {
        emit statsUpdated();
        return;
    }
    if (maxPrice > 0) {
        m_high24h = ZyrDexNumberTexts::formatCompact6(maxPrice);
        m_high24hFull = ZyrDexNumberTexts::amountText(maxText);
    }
    if (minPrice < std::numeric_limits<double>::max()) {
        m_low24h = ZyrDexNumberTexts::formatCompact6(minPrice);
        m_low24hFull = ZyrDexNumberTexts::amountText(minText);
    }
    m_volumeBase = ZyrDexNumberTexts::formatVolume(sumBase);
    m_volumeQuote = ZyrDexNumberTexts::formatVolume(sumQuote);
    m_volumeBaseFull = ZyrDexNumberTexts::formatFullPrecision(sumBase);
    m_volumeQuoteFull = ZyrDexNumberTexts::formatFullPrecision(sumQuote);
    // An opening price of 2 and a last price of 2.5 give "+25.00%". Without two positive prices
    // there is nothing to divide, and the text is a plain zero.
    if (windowOpen > 0 && last.price > 0)
        m_priceChange = ZyrDexNumberTexts::percentText((last.price - windowOpen) / windowOpen * 100);
    else
        m_priceChange = QStringLiteral("0.00%");
    emit statsUpdated();
}

// Takes each figure on its own: one that is absent or unusable leaves the text shown before, while
// the others are still updated.
void ZyrSrvDexChartWorker::updateMarketStats(const QByteArray& json)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The size is tested before parsing, against the same limit the trade reader declares.
    if (json.size() > ZyrSrvDexTradeReader::kMaxReplyBytes) {
        qWarning() << "[SrvDexChartWorker] Market stats reply refused:" << json.size() << "bytes";
        return;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (doc.isNull()) {
        qWarning() << "[SrvDexChartWorker] Invalid market stats JSON";
        return;
    }
    const QJsonObject stats = ZyrSrvDexTradeReader::container(doc.object()).value(QLatin1String("stats")).toObject();
    // Returns before the received flag is set, so figures from trades go on being shown.
    if (stats.isEmpty())
        return;
    const QJsonObject price = stats.value(QLatin1String("price")).toObject();
    const QJsonObject volume = stats.value(QLatin1String("volume")).toObject();

    const QString changeText = s_leafText(price.value(QLatin1String("change_pct")));
    double open = 0;
    double close = 0;
    // The reply's own change text wins and is shown as it came; open and close are only used when
    // it is empty.
    if (!changeText.isEmpty())
        m_priceChange = changeText;
    else if (s_toNumber(s_leafText(price.value(QLatin1String("open"))), open) &&
             s_toNumber(s_leafText(price.value(QLatin1String("close"))), close) && open > 0)
        m_priceChange = ZyrDexNumberTexts::percentText((close - open) / open * 100);

    double value = 0;
    const QString maxText = s_leafText(price.value(QLatin1String("max")));
    if (s_toNumber(maxText, value) && value > 0) {
        m_high24h = ZyrDexNumberTexts::formatCompact6(value);
        m_high24hFull = ZyrDexNumberTexts::amountText(maxText);
    }
    const QString minText = s_leafText(price.value(QLatin1String("min")));
    if (s_toNumber(minText, value) && value > 0) {
        m_low24h = ZyrDexNumberTexts::formatCompact6(value);
        m_low24hFull = ZyrDexNumberTexts::amountText(minText);
    }
    const QString baseText = s_leafText(volume.value(QLatin1String("sum_base")));
    // Zero is a valid volume, unlike the prices above, which must be positive.
    if (s_toNumber(baseText, value) && value >= 0) {
        m_volumeBase = ZyrDexNumberTexts::formatVolume(value);
        m_volumeBaseFull = ZyrDexNumberTexts::amountText(baseText);
    }
    const QString quoteText = s_leafText(volume.value(QLatin1String("sum_quote")));
    if (s_toNumber(quoteText, value) && value >= 0) {
        m_volumeQuote = ZyrDexNumberTexts::formatVolume(value);
        m_volumeQuoteFull = ZyrDexNumberTexts::amountText(quoteText);
    }
    // From here until clear(), recalculateStats leaves the high, low, volume and change texts
    // alone.
    m_marketStatsReceived = true;
    emit statsUpdated();
}

QString ZyrSrvDexChartWorker::smartElide(const QString& value, int maxLength) const
{
    return ZyrDexNumberTexts::smartElide(value, maxLength);
}

// Returns 0 when there are no trades, and never a negative time. May sort first if the view is out
// of date.
qint64 ZyrSrvDexChartWorker::newestTradeTimestamp() const
{
    const QList<ZyrSrvDexTradeItem>& trades = sortedTrades();
    return trades.isEmpty() ? 0 : std::max<qint64>(0, trades.last().ts);
}

void ZyrSrvDexChartWorker::setCandlesFromEngine(const QList<ZyrCandleData>& candles)
{
    ZYR_ASSERT_MAIN_THREAD();
    QList<ZyrSrvDexCandleItem> items;
    items.reserve(candles.size());
    for (const ZyrCandleData& c : candles) {
        ZyrSrvDexCandleItem item;
        item.time = c.time;
        item.open = c.open;
        item.high = c.high;
        item.low = c.low;
        item.close = c.close;
        item.volume = c.volume;
        // A candle that closes where it opened counts as green.
        item.isGreen = c.close >= c.open;
        // These candles come without their trades, so the candle's start time stands in for both
        // the first and the last.
        item.firstTradeTs = item.lastTradeTs = c.time;
        items.append(item);
    }
    m_candleModel->updateModel(items);
    m_flatCheckFrom = 1;
    // Runs after the model has its new rows and before listeners are told, so they find the range
    // and the candles in step.
    calculatePriceRange();
    emit historyUpdated();
}

void ZyrSrvDexChartWorker::setCurrentPair(const QString& baseToken, const QString& quoteToken, const QString& network)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Only when assign reports a change; naming the same pair again keeps the trades and figures.
    if (m_pair.assign(baseToken, quoteToken, network))
        clear();
}

void ZyrSrvDexChartWorker::setChartType(const QString& type)
{
    if (type == m_chartType)
        return;
    m_chartType = type;
    emit chartTypeChanged();
}

void ZyrSrvDexChartWorker::setTimeframe(const QString& timeframe)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The bucket is renewed before the comparison, so a call with the current timeframe still goes
    // on to rebuild if the bucket had drifted from it.
    const int oldBucket = std::exchange(m_bucketSeconds, timeframeToBucket(timeframe));
    if (timeframe == m_timeframe && oldBucket == m_bucketSeconds)
        return;
    m_timeframe = timeframe;
    // The live candle follows the candles built from trades, and the price range comes after both
    // series. Engine candles aren't rebuilt here; new ones arrive through setCandlesFromEngine.
    if (!candlesFromEngine) {
        buildCandlesFromTrades();
        ensureLiveCandle();
        buildPricesFromTrades();
        calculatePriceRange();
        m_nextCandleTime = getNextCandleTime(timestampToCandleTime(now()));
        scheduleNextIntervalTimer();
    }
    emit timeframeChanged();
    emit historyUpdated();
}

// Resets all that belongs to the pair's data but keeps the pair itself, the timeframe and the
// chart type. The timer is stopped first, so no interval check is due for candles that are gone.
void ZyrSrvDexChartWorker::clear()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_candleTimer->stop();
    m_nextCandleTime = 0;
    m_tradesByHash.clear();
    m_sortedTrades.clear(); // the ordered view of no trades
    // An empty list is the correct view of an empty map, so no rebuild is due.
    m_sortedTradesDirty = false;
    // The window holds positions in the list just emptied and must go with it.
    m_window = StatsWindow{};
    m_pricedTrades = 0;
    m_flatCheckFrom = 1;
    m_candleModel->clear();
    m_priceModel->clear();
    m_priceMin = m_priceMax = 0;
    for (QString* text : {&m_currentPrice, &m_priceChange, &m_high24h, &m_low24h, &m_volumeBase, &m_volumeQuote,
                          &m_high24hFull, &m_low24hFull, &m_volumeBaseFull, &m_volumeQuoteFull})
        text->clear();
    m_isPriceUp = true;
    m_lastPrice = 0;
    m_marketStatsReceived = false;
    // Without this, a reply with the same bytes as the last one would be skipped and the emptied
    // chart would stay empty.
    m_lastTradesDigest.clear();
    emit historyUpdated();
    emit statsUpdated();
}
