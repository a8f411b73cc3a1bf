// ZyrCandleEngine: the OHLC history behind the DEX price chart for one network, pair and
// timeframe. It takes the node's history replies in three modes (a first load, older
// history before the loaded range, a refresh of the newest range), merges candles by time,
// keeps the series bounded and builds the next history query. It starts no request and has
// no timer: the trading module sends the queries and hands the replies in.
//
// Invariants after every ingest: the series ascends by time, holds at most kMaxCandles
// candles, every time is above 0; after an older or refresh ingest no two candles share a
// time (a first load keeps repeats the reply itself had, adjacent). hasOlderHistory turns
// false only through markNoOlderHistory() (called by the module, or here when an older reply
// brought nothing older than the series, so a full series does not ask for the same window
// forever) and true again only through a reset.
//
// Main thread only.
#pragma once

#include "app/ui/srv_dex/zyr_candle_reader.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/srv_dex/zyr_chart_timeframe.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

class ZyrCandleEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(int candleCount READ candleCount NOTIFY candlesUpdated)
    Q_PROPERTY(bool hasOlderHistory READ hasOlderHistory NOTIFY hasOlderHistoryChanged)
    Q_PROPERTY(bool loadMoreInFlight READ loadMoreInFlight NOTIFY loadMoreInFlightChanged)
public:
    // Any value other than Initial and Older is a refresh.
    enum IngestMode { Initial = 0, Older = 1, Refresh = 2 };
    Q_ENUM(IngestMode)

    static constexpr int kMaxCandles = 6000;
    static constexpr int kMaxReplyCandles = 4000;
    static constexpr int kOlderMinCount = 300;

    // Seconds since the Unix epoch; the initial query reads it.
    using Clock = qint64 (*)();

    explicit ZyrCandleEngine(QObject* parent = nullptr);

    void setClock(Clock clock) { ZYR_ASSERT_MAIN_THREAD(); m_clock = clock; }

    int candleCount() const { ZYR_ASSERT_MAIN_THREAD(); return int(m_candles.size()); }
    bool hasOlderHistory() const { ZYR_ASSERT_MAIN_THREAD(); return m_hasOlderHistory; }
    bool loadMoreInFlight() const { ZYR_ASSERT_MAIN_THREAD(); return m_loadMoreInFlight; }
    const QList<ZyrCandleData>& candles() const { ZYR_ASSERT_MAIN_THREAD(); return m_candles; }
    ZyrChartTimeframe::Timeframe timeframe() const { ZYR_ASSERT_MAIN_THREAD(); return m_timeframe; }
    qint64 bucketSeconds() const { ZYR_ASSERT_MAIN_THREAD(); return m_bucketSeconds; }
    QString pair() const { ZYR_ASSERT_MAIN_THREAD(); return m_pair; }
    QString network() const { ZYR_ASSERT_MAIN_THREAD(); return m_network; }

    // Keys "time" (qint64), "open", "high", "low", "close", "volume"; empty out of range.
    Q_INVOKABLE QVariantMap getCandle(int index) const;
    Q_INVOKABLE QVariantMap getLastCandleInfo() const;

    // Either text changed: both stored and the series reset; otherwise nothing.
    void setContext(const QString& network, const QString& pair);
    void setTimeframe(ZyrChartTimeframe::Timeframe tf);
    void resetSeries();

    void ingestOhlcResponse(const ZyrJsonArray& array, int mode);
    // The reply's JSON text (ZyrCandleReader::ohlcArrayOfReply); a refused or unreadable
    // reply changes nothing and returns false.
    bool ingestOhlcReply(const QByteArray& json, int mode);

    void markNoOlderHistory();
    void setLoadMoreInFlight(bool inFlight);
    bool canRequestMore() const;

    ZyrHistoryOhlcQuery buildInitialQuery() const;
    ZyrHistoryOhlcQuery buildOlderQuery() const;

    qint64 oldestTimestamp() const { ZYR_ASSERT_MAIN_THREAD(); return m_candles.isEmpty() ? 0 : m_candles.first().time; }
    qint64 newestTimestamp() const { ZYR_ASSERT_MAIN_THREAD(); return m_candles.isEmpty() ? 0 : m_candles.last().time; }

    // First and last candle time, lowest positive low and highest positive high; 0 for an
    // empty series. Cached until the series changes.
    qint64 minTime() const { ZYR_ASSERT_MAIN_THREAD(); return analysed().m_minTime; }
    qint64 maxTime() const { ZYR_ASSERT_MAIN_THREAD(); return analysed().m_maxTime; }
    double minPrice() const { ZYR_ASSERT_MAIN_THREAD(); return analysed().m_minPrice; }
    double maxPrice() const { ZYR_ASSERT_MAIN_THREAD(); return analysed().m_maxPrice; }

signals:
    void candlesUpdated();
    void hasOlderHistoryChanged();
    void loadMoreInFlightChanged();

private:
    // first, then second into the series by time; second wins on equal time.
    void mergeCandles(const QList<ZyrCandleData>& first, const QList<ZyrCandleData>& second);
    void trimToMax();
    void invalidateAnalysis() { m_analysisValid = false; }
    void recalculateAnalysis() const;
    const ZyrCandleEngine& analysed() const;
    qint64 now() const;

    QString m_pair;
    QString m_network;
    ZyrChartTimeframe::Timeframe m_timeframe = ZyrChartTimeframe::OneDay;
    qint64 m_bucketSeconds = 86400;
    QList<ZyrCandleData> m_candles;
    bool m_hasOlderHistory = true;
    bool m_loadMoreInFlight = false;
    mutable qint64 m_minTime = 0;
    mutable qint64 m_maxTime = 0;
    mutable double m_minPrice = 0;
    mutable double m_maxPrice = 0;
    mutable bool m_analysisValid = false;
    Clock m_clock = nullptr;
};
