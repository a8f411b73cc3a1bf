// ZyrSrvDexChartWorker: the price side of the DEX screen for the current pair. It keeps the
// trades the node reports (one per transaction hash), the 24-hour figures derived from them or
// from the node's statistics reply, the candle list the chart shows (taken from the candle
// history store), and the series and ranges the chart views read, with every price optionally
// shown as its reciprocal.
//
// Invariants: whenever m_sortedTradesDirty is false, m_sortedTrades holds exactly the values of
// m_tradesByHash ordered by time, then hash. Stored candles are never inverted; inversion is
// applied on the way out. A trades reply is read only once per content (its MD5 digest), and a
// reply naming another pair than the current one (a late reply after a pair change) is
// dropped. Replies over 16 MiB are refused.
//
// With candlesFromEngine clear the worker builds the candles itself from its trades (see
// zyr_srv_dex_trade_candles.cpp): a full build, a merge of each batch of new trades, a live
// candle for the period in progress, a price line with one point per trade, and a candle
// clock that wakes shortly after each candle boundary. All calendar arithmetic is UTC.
//
// Main thread only; the models and the candle clock are children of the worker.
#pragma once

#include "app/ui/dexchart/zyr_candle_reader.h"
#include "app/ui/dexchart/zyr_dex_pair_texts.h"
#include "app/ui/dexchart/zyr_srv_dex_trade_reader.h"
#include "app/ui/srv_dex/zyr_srv_dex_market_items.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QQmlContext;
class QTimer;

class ZyrSrvDexChartWorker : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString currentPrice READ currentPrice NOTIFY statsUpdated)
    Q_PROPERTY(QString priceChange READ priceChange NOTIFY statsUpdated)
    Q_PROPERTY(QString high24h READ high24h NOTIFY statsUpdated)
    Q_PROPERTY(QString low24h READ low24h NOTIFY statsUpdated)
    Q_PROPERTY(QString volumeBase READ volumeBase NOTIFY statsUpdated)
    Q_PROPERTY(QString volumeQuote READ volumeQuote NOTIFY statsUpdated)
    Q_PROPERTY(QString high24hFull READ high24hFull NOTIFY statsUpdated)
    Q_PROPERTY(QString low24hFull READ low24hFull NOTIFY statsUpdated)
    Q_PROPERTY(QString volumeBaseFull READ volumeBaseFull NOTIFY statsUpdated)
    Q_PROPERTY(QString volumeQuoteFull READ volumeQuoteFull NOTIFY statsUpdated)
    Q_PROPERTY(int tradesCount READ tradesCount NOTIFY statsUpdated)
    Q_PROPERTY(bool isPriceUp READ isPriceUp NOTIFY statsUpdated)
    Q_PROPERTY(QString chartType READ chartType WRITE setChartType NOTIFY chartTypeChanged)
    Q_PROPERTY(QString timeframe READ timeframe WRITE setTimeframe NOTIFY timeframeChanged)
    Q_PROPERTY(int candlesCount READ candlesCount NOTIFY historyUpdated)
    Q_PROPERTY(double priceMin READ priceMin NOTIFY historyUpdated)
    Q_PROPERTY(double priceMax READ priceMax NOTIFY historyUpdated)
    Q_PROPERTY(bool isInverted READ isInverted NOTIFY invertedChanged)
public:
    // Seconds since the Unix epoch; the 24-hour window reads it.
    using Clock = qint64 (*)();

    explicit ZyrSrvDexChartWorker(QQmlContext* context = nullptr, QObject* parent = nullptr);
    ~ZyrSrvDexChartWorker() override;

    void setClock(Clock clock) { m_clock = clock; }

    QString currentPrice() const { return m_currentPrice; }
    QString priceChange() const { return m_priceChange; }
    QString high24h() const { return m_high24h; }
    QString low24h() const { return m_low24h; }
    QString volumeBase() const { return m_volumeBase; }
    QString volumeQuote() const { return m_volumeQuote; }
    QString high24hFull() const { return m_high24hFull; }
    QString low24hFull() const { return m_low24hFull; }
    QString volumeBaseFull() const { return m_volumeBaseFull; }
    QString volumeQuoteFull() const { return m_volumeQuoteFull; }
    int tradesCount() const { return int(m_tradesByHash.size()); }
    bool isPriceUp() const { return m_isPriceUp; }
    QString chartType() const { return m_chartType; }
    QString timeframe() const { return m_timeframe; }
    int candlesCount() const { return m_candleModel->size(); }
    double priceMin() const { return m_priceMin; }
    double priceMax() const { return m_priceMax; }
    bool isInverted() const { return m_isInverted; }
    int bucketSeconds() const { return m_bucketSeconds; }

    ZyrSrvDexCandleModel* candleModel() const { return m_candleModel; }
    ZyrSrvDexPriceModel* priceModel() const { return m_priceModel; }
    // The trades ordered by time, then hash.
    const QList<ZyrSrvDexTradeItem>& sortedTrades() const;

    // The candle length of a timeframe text ("1m" minutes, "1M" months), 86400 otherwise.
    static int timeframeToBucket(const QString& timeframe);

    Q_INVOKABLE void updateTrades(const QByteArray& json);
    // As updateTrades, for the reply to a request sent for this pair: dropped unless it is
    // still the current one.
    void updateTradesForPair(const QString& baseToken, const QString& quoteToken, const QString& network,
                             const QByteArray& json);
    Q_INVOKABLE void updateMarketStats(const QByteArray& json);

    Q_INVOKABLE QVariantMap getCandleAt(int index) const;
    Q_INVOKABLE QVariantMap getPriceAt(int index) const;
    Q_INVOKABLE QVariantMap getVisibleRange(int startIndex, int count) const;
    Q_INVOKABLE QString exportOhlcJsonForLightweightCharts() const;
    Q_INVOKABLE QString exportLinePointsJsonForLightweightCharts() const;
    Q_INVOKABLE qint64 oldestTimestamp() const;
    Q_INVOKABLE qint64 newestTimestamp() const;
    Q_INVOKABLE bool canLoadMoreHistory() const;
    Q_INVOKABLE void toggleInverted();
    Q_INVOKABLE QString smartElide(const QString& value, int maxLength) const;

    // Largest trade time, 0 without trades; the module asks for newer trades from there.
    qint64 newestTradeTimestamp() const;
    void setCandlesFromEngine(const QList<ZyrCandleData>& candles);
    void calculatePriceRange();

    // Trade-built candles (candlesFromEngine clear). Times are seconds since the epoch.
    qint64 timestampToCandleTime(qint64 t) const;
    qint64 getNextCandleTime(qint64 candleTime) const;
    void buildCandlesFromTrades();
    void buildPricesFromTrades();
    void updateCandlesIncremental(const QList<ZyrSrvDexTradeItem>& newTrades);
    void ensureLiveCandle();
    void scheduleNextIntervalTimer();
    void checkNewCandleInterval();
    qint64 nextCandleTime() const { return m_nextCandleTime; }
    // The candle clock's interval in milliseconds, -1 while it is stopped.
    int candleTimerInterval() const;

    bool candlesFromEngine = false;

public slots:
    void clear();
    void setCurrentPair(const QString& baseToken, const QString& quoteToken, const QString& network);
    void setChartType(const QString& type);
    void setTimeframe(const QString& timeframe);

signals:
    void statsUpdated();
    void historyUpdated();
    void chartTypeChanged();
    void timeframeChanged();
    void invertedChanged();

private:
    void takeTrades(const QByteArray& json);
    void recalculateStats();
    void rebuildSortedTrades() const;
    qint64 now() const;
    void candlesAfterTrades(const QList<ZyrSrvDexTradeItem>& newTrades);

    QHash<QString, ZyrSrvDexTradeItem> m_tradesByHash;
    mutable QList<ZyrSrvDexTradeItem> m_sortedTrades;
    mutable bool m_sortedTradesDirty = false;
    ZyrSrvDexCandleModel* m_candleModel = nullptr;
    ZyrSrvDexPriceModel* m_priceModel = nullptr;
    int m_bucketSeconds = 86400;
    QString m_currentPrice;
    QString m_priceChange;
    QString m_high24h;
    QString m_low24h;
    QString m_volumeBase;
    QString m_volumeQuote;
    QString m_high24hFull;
    QString m_low24hFull;
    QString m_volumeBaseFull;
    QString m_volumeQuoteFull;
    bool m_isPriceUp = true;
    double m_lastPrice = 0;
    bool m_marketStatsReceived = false;
    QString m_chartType = QStringLiteral("candle");
    QString m_timeframe = QStringLiteral("1H");
    double m_priceMin = 0;
    double m_priceMax = 0;
    ZyrDexPairTexts m_pair;
    bool m_isInverted = false;
    QByteArray m_lastTradesDigest;
    Clock m_clock = nullptr;
    QTimer* m_candleTimer = nullptr;
    qint64 m_nextCandleTime = 0;
};
