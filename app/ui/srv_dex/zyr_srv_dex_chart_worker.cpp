#include "app/ui/srv_dex/zyr_srv_dex_chart_worker.h"
#include "app/core/zyr_clock_now.h"

#include "app/core/zyr_thread_checks.h"
#include "app/ui/srv_dex/zyr_dex_number_texts.h"

#include <QDateTime>
#include <QDebug>
#include "app/ui/common/zyr_json_reading.h"
#include <QQmlContext>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>

namespace {

struct BucketRow {
    const char* text;
    int seconds;
};

constexpr BucketRow kBuckets[] = {{"1m", 60},     {"5m", 300},     {"15m", 900},        {"30m", 1800},
                                  {"1H", 3600},   {"4H", 14400},   {"1D", 86400},       {"1W", 604800},
                                  {"1M", 2592000}, {"1Y", 31536000}};

// A statistics leaf: the text itself, a number with 18 fixed decimals, else empty.
QString s_leafText(const ZyrJsonValue& v)
{
    if (v.isString())
        return QString::fromStdString(v.toString());
    if (ZyrJsonReading::isNumber(v))
        return QString::number(v.toDouble(), 'f', 18);
    return {};
}

// Trades by time, then hash (code units, case-sensitive).
bool s_tradeLess(const ZyrSrvDexTradeItem& a, const ZyrSrvDexTradeItem& b)
{
    return a.ts != b.ts ? a.ts < b.ts : a.txHash < b.txHash;
}

bool s_toNumber(const QString& text, double& out)
{
    bool ok = false;
    out = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(out);
}

// Hands a held answer to the pool when it goes out of scope.
struct PoolRelease {
    std::optional<ZyrJsonValue> held;
    ~PoolRelease()
    {
        if (held)
            zyrReleaseOnPool(std::move(held));
    }
};

} // namespace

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

qint64 ZyrSrvDexChartWorker::now() const
{
    return m_clock ? m_clock() : ZyrClock::secsSinceEpoch();
}

int ZyrSrvDexChartWorker::timeframeToBucket(const QString& timeframe)
{
    for (const BucketRow& row : kBuckets)
        if (timeframe == QLatin1String(row.text))
            return row.seconds;
    return 86400;
}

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
    ZYR_ASSERT_MAIN_THREAD();
    rebuildSortedTrades();
    return m_sortedTrades;
}

void ZyrSrvDexChartWorker::updateTrades(const QByteArray& json)
{
    ZYR_ASSERT_MAIN_THREAD();
    takeTrades(json);
}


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

namespace {
// One trade of the "tolvik" market is left out of the chart and its statistics: its price
// stands apart from every trade around it, and kept it would stretch the price range and the
// 24-hour high or low of that pair for good.
bool isExcludedTrade(const QString& network, const QString& txHash)
{
    return network == QLatin1String("tolvik") &&
           txHash == QLatin1String("0xC34C3C9A419772F80B34232430272A062CB2F4ABCC1983F0FF6FDC388DED1E7B");
}
}  // namespace

// One trades reply read against the held trades as they stood at its start: everything here
// is computed off the worker, so it may run on the pool.
struct ZyrSrvDexChartWorker::TradesIntake {
    // The worker's state the read started from (released once read, so that the worker's own
    // hash is not shared when it takes the result).
    std::optional<ZyrJsonValue> lastReply;
    QString network;
    QHash<QString, ZyrSrvDexTradeItem> known;
    QList<ZyrSrvDexTradeItem> sorted;
    bool sortedDirty = false;

    ZyrJsonValue answer;
    bool unchanged = false; // the same answer as the last reply taken
    ZyrSrvDexTradeReader::Status status = ZyrSrvDexTradeReader::Ok;
    qsizetype bytes = 0; // a text's size, 0 for an answer taken as a value
    QString replyPair;
    bool empty = false; // the reply holds no trade
    // The trades to take in reply order: new ones and those replacing a known trade without a
    // price (a trade repeated in the reply is taken as a later reply would take it).
    QList<ZyrSrvDexTradeItem> added;
    bool replaced = false;
    // added ordered by time, then hash (when nothing was replaced).
    QList<ZyrSrvDexTradeItem> sortedAdded;
    // The whole hash with the trades taken, built here when none was held before or the held
    // hash would have to grow (knownSize: the size it was built from).
    QHash<QString, ZyrSrvDexTradeItem> wholeHash;
    bool hasWholeHash = false;
    qsizetype knownSize = 0;
    // The whole ordered list with added merged (from sortedSize ordered trades; firstChanged:
    // the first index the merge moved or added).
    QList<ZyrSrvDexTradeItem> wholeSorted;
    bool hasWholeSorted = false;
    qsizetype sortedSize = 0;
    qsizetype firstChanged = 0;

    void run(const QByteArray& json)
    {
        bytes = json.size();
        if (bytes > ZyrSrvDexTradeReader::kMaxReplyBytes) {
            status = ZyrSrvDexTradeReader::TooLarge;
            known = {};
            sorted = {};
            return;
        }
        run(ZyrSrvDexTradeReader::parse(json));
    }

    void run(ZyrJsonValue value)
    {
        answer = std::move(value);
        QList<ZyrSrvDexTradeItem> trades;
        unchanged = lastReply && *lastReply == answer;
        lastReply.reset();
        if (!unchanged) {
            status = ZyrSrvDexTradeReader::read(answer, trades, &replyPair);
            empty = trades.isEmpty();
        }
        if (unchanged || status != ZyrSrvDexTradeReader::Ok || empty) {
            known = {};
            sorted = {};
            return;
        }
        hasWholeHash = known.isEmpty();
        QHash<QString, qsizetype> taken; // hash -> the latest of added with it
        if (!hasWholeHash)
            taken.reserve(trades.size());
        else
            wholeHash.reserve(trades.size() * 3 / 2);
        added.reserve(trades.size());
        for (ZyrSrvDexTradeItem& trade : trades) {
            if (isExcludedTrade(network, trade.txHash))
                continue;
            double knownPrice = 0;
            bool isKnown = false;
            if (hasWholeHash) {
                const auto it = wholeHash.constFind(trade.txHash);
                if (it != wholeHash.constEnd()) {
                    isKnown = true;
                    knownPrice = it->price;
                }
            } else if (const auto it = taken.constFind(trade.txHash); it != taken.constEnd()) {
                isKnown = true;
                knownPrice = added.at(*it).price;
            } else if (const auto k = known.constFind(trade.txHash); k != known.constEnd()) {
                isKnown = true;
                knownPrice = k->price;
            }
            if (isKnown) {
                if (knownPrice != 0)
                    continue;
                replaced = true;
            }
            if (hasWholeHash)
                wholeHash.insert(trade.txHash, trade);
            else
                taken.insert(trade.txHash, added.size());
            added.append(std::move(trade));
        }
        // A hash that would grow past its room is built whole here with room to spare, so the
        // main thread never rehashes it.
        knownSize = known.size();
        if (!hasWholeHash && knownSize + added.size() >= known.capacity()) {
            wholeHash = known;
            wholeHash.reserve((knownSize + added.size()) * 3 / 2);
            for (const ZyrSrvDexTradeItem& trade : std::as_const(added))
                wholeHash.insert(trade.txHash, trade);
            hasWholeHash = true;
        }
        known = {};
        if (!replaced) {
            sortedAdded = added;
            std::sort(sortedAdded.begin(), sortedAdded.end(), &s_tradeLess);
            mergeHere();
        }
        sorted = {};
    }

    // The ordered trades with the new ones merged, built here (with room to spare) when the
    // held list would have to grow or many of its trades would move: both cost the main
    // thread milliseconds for a large list (fresh memory is slow to touch on a loaded machine).
    void mergeHere()
    {
        sortedSize = sorted.size();
        if (sortedDirty || sortedAdded.isEmpty())
            return;
        firstChanged = std::upper_bound(sorted.cbegin(), sorted.cend(), sortedAdded.first(), &s_tradeLess) - sorted.cbegin();
        constexpr qsizetype kMovedOnMainThread = 4096;
        if (sortedSize + sortedAdded.size() <= sorted.capacity() && sortedSize - firstChanged <= kMovedOnMainThread)
            return;
        wholeSorted.reserve((sortedSize + sortedAdded.size()) * 3 / 2);
        wholeSorted.append(sorted.cbegin(), sorted.cbegin() + firstChanged);
        std::merge(sorted.cbegin() + firstChanged, sorted.cend(), sortedAdded.cbegin(), sortedAdded.cend(),
                   std::back_inserter(wholeSorted), &s_tradeLess);
        hasWholeSorted = true;
    }
};

ZyrSerialPoolReads::Job ZyrSrvDexChartWorker::tradesJob(std::function<void(TradesIntake&)> read)
{
    // Made when the reply's turn comes, so the trades it is read against are what the replies
    // before it left.
    return [this, read = std::move(read)]() -> ZyrSerialPoolReads::Work {
        auto in = std::make_shared<TradesIntake>();
        in->lastReply = m_lastTrades;
        in->network = m_pair.network;
        in->known = m_tradesByHash;
        in->sorted = m_sortedTrades;
        in->sortedDirty = m_sortedTradesDirty;
        return [this, read, in]() -> ZyrSerialPoolReads::Apply {
            read(*in);
            return [this, in]() { applyTrades(*in); };
        };
    };
}

void ZyrSrvDexChartWorker::takeTradesReply(const ZyrJsonValue& answer)
{
    ZYR_ASSERT_MAIN_THREAD();
    // A trade's text is some 200 bytes: the weight the inline limit counts.
    constexpr qsizetype kTradeBytes = 200;
    const ZyrJsonArray* trades = ZyrSrvDexTradeReader::container(answer.toObject()).value("trades").arrayPtr();
    m_reads.take(trades ? trades->size() * kTradeBytes : 0, tradesJob([answer](TradesIntake& in) { in.run(answer); }));
}

void ZyrSrvDexChartWorker::takeTrades(const QByteArray& json)
{
    m_reads.take(json.size(), tradesJob([json](TradesIntake& in) { in.run(json); }));
}

void ZyrSrvDexChartWorker::applyTrades(TradesIntake& in)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (in.unchanged)
        return;
    // The answer it replaces may hold the last reference to a large reply: freed on the pool.
    PoolRelease previous{std::move(m_lastTrades)};
    m_lastTrades.reset();
    if (in.status != ZyrSrvDexTradeReader::TooLarge)
        m_lastTrades = std::move(in.answer);

    const int bucket = timeframeToBucket(m_timeframe);
    if (bucket != m_bucketSeconds) {
        qWarning() << "[SrvDexChartWorker] Bucket mismatch, fixing:" << m_bucketSeconds << "->" << bucket;
        m_bucketSeconds = bucket;
    }

    switch (in.status) {
    case ZyrSrvDexTradeReader::TooLarge:
        qWarning() << "[SrvDexChartWorker] Trades reply refused:" << in.bytes << "bytes";
        return;
    case ZyrSrvDexTradeReader::NotJson:
        qWarning() << "[SrvDexChartWorker] Invalid trades JSON";
        return;
    case ZyrSrvDexTradeReader::Ok:
        break;
    }
    if (!in.replyPair.isEmpty() && !m_pair.baseToken.isEmpty() &&
        in.replyPair != m_pair.baseToken + QLatin1Char('/') + m_pair.quoteToken) {
        qDebug() << "[SrvDexChartWorker] Trades reply for" << in.replyPair << "dropped: the pair changed";
        m_lastTrades = std::exchange(previous.held, std::nullopt);
        zyrReleaseOnPool(std::move(in.added));
        zyrReleaseOnPool(std::move(in.sortedAdded));
        zyrReleaseOnPool(std::move(in.wholeHash));
        return;
    }
    if (in.empty) {
        emit historyUpdated();
        emit statsUpdated();
        return;
    }
    // New trades are merged into the ordered view; a replaced one (first seen without a
    // price) makes it rebuild on the next read.
    if (in.hasWholeHash && m_tradesByHash.size() == in.knownSize) {
        m_tradesByHash.swap(in.wholeHash);
    } else {
        for (const ZyrSrvDexTradeItem& trade : std::as_const(in.added))
            m_tradesByHash.insert(trade.txHash, trade);
    }
    QList<ZyrSrvDexTradeItem> newTrades; // kept for the candles built from trades
    if (!candlesFromEngine)
        newTrades = in.added;
    qsizetype firstChanged = -1;
    if (in.replaced) {
        m_sortedTradesDirty = true;
    } else if (!m_sortedTradesDirty) {
        firstChanged = m_sortedTrades.size();
        QList<ZyrSrvDexTradeItem>& added = in.sortedAdded;
        if (in.hasWholeSorted && m_sortedTrades.size() == in.sortedSize) {
            firstChanged = in.firstChanged;
            m_sortedTrades.swap(in.wholeSorted);
            zyrReleaseOnPool(std::move(in.wholeSorted));
        } else if (!added.isEmpty()) {
            // The trades before the first new one stay where they are; only the rest is merged.
            firstChanged = std::upper_bound(m_sortedTrades.cbegin(), m_sortedTrades.cend(), added.first(), &s_tradeLess) -
                           m_sortedTrades.cbegin();
            const qsizetype old = m_sortedTrades.size();
            if (old == 0)
                m_sortedTrades.swap(added);
            else
                m_sortedTrades.append(std::move(added));
            if (firstChanged < old)
                std::inplace_merge(m_sortedTrades.begin() + firstChanged, m_sortedTrades.begin() + old,
                                   m_sortedTrades.end(), &s_tradeLess);
        }
    }
    zyrReleaseOnPool(std::move(in.added));
    zyrReleaseOnPool(std::move(in.sortedAdded));
    zyrReleaseOnPool(std::move(in.wholeHash));
    recalculateStats(firstChanged);
    // On the DEX screen candles come from the history store (candlesFromEngine) and trades
    // only feed the statistics.
    if (!candlesFromEngine)
        candlesAfterTrades(newTrades, firstChanged);
    else
        m_pricedTrades = -1;
    emit tradesTaken();
}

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
    if (w.start != start || firstChanged < 0 || firstChanged < w.end || w.end > m_sortedTrades.size()) {
        w = StatsWindow{};
        w.start = w.end = start;
        w.minPrice = std::numeric_limits<double>::max();
    }
    for (qsizetype i = w.end; i < m_sortedTrades.size(); ++i) {
        const ZyrSrvDexTradeItem& t = m_sortedTrades.at(i);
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
    const ZyrSrvDexTradeItem& last = m_sortedTrades.last();
    if (last.price > 0) {
        if (m_lastPrice > 0)
            m_isPriceUp = last.price >= m_lastPrice;
        m_lastPrice = last.price;
        m_currentPrice = ZyrDexNumberTexts::amountText(last.priceText);
    }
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
    if (windowOpen > 0 && last.price > 0)
        m_priceChange = ZyrDexNumberTexts::percentText((last.price - windowOpen) / windowOpen * 100);
    else
        m_priceChange = QStringLiteral("0.00%");
    emit statsUpdated();
}

void ZyrSrvDexChartWorker::updateMarketStats(const QByteArray& json)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (json.size() > ZyrSrvDexTradeReader::kMaxReplyBytes) {
        qWarning() << "[SrvDexChartWorker] Market stats reply refused:" << json.size() << "bytes";
        return;
    }
    takeMarketStats(ZyrSrvDexTradeReader::parse(json));
}

void ZyrSrvDexChartWorker::takeMarketStats(const ZyrJsonValue& answer)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!answer.isObject() && !answer.isArray()) {
        qWarning() << "[SrvDexChartWorker] Invalid market stats JSON";
        return;
    }
    const ZyrJsonObject stats = ZyrSrvDexTradeReader::container(answer.toObject()).value("stats").toObject();
    if (stats.isEmpty())
        return;
    const ZyrJsonObject price = stats.value("price").toObject();
    const ZyrJsonObject volume = stats.value("volume").toObject();

    const QString changeText = s_leafText(price.value("change_pct"));
    double open = 0;
    double close = 0;
    if (!changeText.isEmpty())
        m_priceChange = changeText;
    else if (s_toNumber(s_leafText(price.value("open")), open) &&
             s_toNumber(s_leafText(price.value("close")), close) && open > 0)
        m_priceChange = ZyrDexNumberTexts::percentText((close - open) / open * 100);

    double value = 0;
    const QString maxText = s_leafText(price.value("max"));
    if (s_toNumber(maxText, value) && value > 0) {
        m_high24h = ZyrDexNumberTexts::formatCompact6(value);
        m_high24hFull = ZyrDexNumberTexts::amountText(maxText);
    }
    const QString minText = s_leafText(price.value("min"));
    if (s_toNumber(minText, value) && value > 0) {
        m_low24h = ZyrDexNumberTexts::formatCompact6(value);
        m_low24hFull = ZyrDexNumberTexts::amountText(minText);
    }
    const QString baseText = s_leafText(volume.value("sum_base"));
    if (s_toNumber(baseText, value) && value >= 0) {
        m_volumeBase = ZyrDexNumberTexts::formatVolume(value);
        m_volumeBaseFull = ZyrDexNumberTexts::amountText(baseText);
    }
    const QString quoteText = s_leafText(volume.value("sum_quote"));
    if (s_toNumber(quoteText, value) && value >= 0) {
        m_volumeQuote = ZyrDexNumberTexts::formatVolume(value);
        m_volumeQuoteFull = ZyrDexNumberTexts::amountText(quoteText);
    }
    m_marketStatsReceived = true;
    emit statsUpdated();
}

QString ZyrSrvDexChartWorker::smartElide(const QString& value, int maxLength) const
{
    ZYR_ASSERT_MAIN_THREAD();
    return ZyrDexNumberTexts::smartElide(value, maxLength);
}

qint64 ZyrSrvDexChartWorker::newestTradeTimestamp() const
{
    ZYR_ASSERT_MAIN_THREAD();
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
        item.isGreen = c.close >= c.open;
        item.firstTradeTs = item.lastTradeTs = c.time;
        items.append(item);
    }
    m_candleModel->updateModel(items);
    m_flatCheckFrom = 1;
    calculatePriceRange();
    emit historyUpdated();
}

void ZyrSrvDexChartWorker::setCurrentPair(const QString& baseToken, const QString& quoteToken, const QString& network)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_pair.assign(baseToken, quoteToken, network))
        clear();
}

void ZyrSrvDexChartWorker::setChartType(const QString& type)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (type == m_chartType)
        return;
    m_chartType = type;
    emit chartTypeChanged();
}

void ZyrSrvDexChartWorker::setTimeframe(const QString& timeframe)
{
    ZYR_ASSERT_MAIN_THREAD();
    const int oldBucket = std::exchange(m_bucketSeconds, timeframeToBucket(timeframe));
    if (timeframe == m_timeframe && oldBucket == m_bucketSeconds)
        return;
    m_timeframe = timeframe;
    if (!candlesFromEngine) {
        buildCandlesFromTrades();
        ensureLiveCandle();
        // The price line does not depend on the timeframe: only trades it has not taken yet
        // are added (a line that may be stale is built again).
        updatePricesFrom(m_pricedTrades);
        calculatePriceRange();
        m_nextCandleTime = getNextCandleTime(timestampToCandleTime(now()));
        scheduleNextIntervalTimer();
    }
    emit timeframeChanged();
    emit historyUpdated();
}

void ZyrSrvDexChartWorker::clear()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_candleTimer->stop();
    m_nextCandleTime = 0;
    m_tradesByHash.clear();
    m_sortedTrades.clear(); // the ordered view of no trades
    m_sortedTradesDirty = false;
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
    m_lastTrades.reset();
    m_reads.clear();
    emit historyUpdated();
    emit statsUpdated();
}
