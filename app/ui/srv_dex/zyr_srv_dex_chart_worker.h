// ZyrSrvDexChartWorker: the price side of the DEX screen for the current pair. It keeps the
// trades the node reports (one per transaction hash), the 24-hour figures derived from them or
// from the node's statistics reply, the candle list the chart shows (taken from the candle
// history store), and the series and ranges the chart views read, with every price optionally
// shown as its reciprocal.
//
// Invariants: whenever m_sortedTradesDirty is false, m_sortedTrades holds exactly the values of
// m_tradesByHash ordered by time, then hash. Candle rows ascend by time, one per start (the
// builds from trades, their batches and live candles keep them so), so a candle's row is
// found by halving. Stored candles are never inverted; inversion is
// applied on the way out. A trades answer equal to the last one taken is not read again, and a
// reply naming another pair than the current one (a late reply after a pair change) is
// dropped. The screen hands over the commands' answers as values; the text forms (recorded
// replies) refuse a text over 16 MiB.
//
// With candlesFromEngine clear the worker builds the candles itself from its trades (see
// zyr_srv_dex_trade_candles.cpp): a full build, a merge of each batch of new trades, a live
// candle for the period in progress, a price line with one point per trade, and a candle
// clock that wakes shortly after each candle boundary. All calendar arithmetic is UTC.
//
// A batch of new trades costs what it touches, not what is held: the trades are merged from
// the first place a new one goes, the 24-hour figures continue from the window they last
// covered unless it moved, and the price line and the candles change from the first new
// trade's row on. The ordered trades, the price line and the figures are exactly what a pass
// over all held trades gives, and the candles what the batch rule applied row by row gives.
//
// A trades reply over the inline limit (an answer weighs about what its text would) is read on
// the global thread pool: its comparison with the last one, the trades
// and which of them are new against the trades held when the read starts (with the new ones
// ordered, and the whole hash built there when none was held); the main thread merges the
// result in. Replies are taken one at a time in the order they came, so the trades and figures
// are those a reading on the main thread gives; a pair change drops the read in flight. Small
// replies, while nothing is pending, are taken at once by the same steps. tradesTaken tells
// when a reply's trades are in.
//
// Main thread only; the models and the candle clock are children of the worker.
#pragma once

#include "app/ui/srv_dex/zyr_candle_reader.h"
#include "app/core/zyr_thread_checks.h"
#include "app/ui/srv_dex/zyr_dex_pair_texts.h"
#include "app/ui/common/zyr_serial_pool_reads.h"
#include "app/ui/srv_dex/zyr_srv_dex_trade_reader.h"
#include "app/ui/srv_dex/zyr_srv_dex_market_items.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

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

    void setClock(Clock clock) { ZYR_ASSERT_MAIN_THREAD(); m_clock = clock; }

    QString currentPrice() const { ZYR_ASSERT_MAIN_THREAD(); return m_currentPrice; }
    QString priceChange() const { ZYR_ASSERT_MAIN_THREAD(); return m_priceChange; }
    QString high24h() const { ZYR_ASSERT_MAIN_THREAD(); return m_high24h; }
    QString low24h() const { ZYR_ASSERT_MAIN_THREAD(); return m_low24h; }
    QString volumeBase() const { ZYR_ASSERT_MAIN_THREAD(); return m_volumeBase; }
    QString volumeQuote() const { ZYR_ASSERT_MAIN_THREAD(); return m_volumeQuote; }
    QString high24hFull() const { ZYR_ASSERT_MAIN_THREAD(); return m_high24hFull; }
    QString low24hFull() const { ZYR_ASSERT_MAIN_THREAD(); return m_low24hFull; }
    QString volumeBaseFull() const { ZYR_ASSERT_MAIN_THREAD(); return m_volumeBaseFull; }
    QString volumeQuoteFull() const { ZYR_ASSERT_MAIN_THREAD(); return m_volumeQuoteFull; }
    int tradesCount() const { ZYR_ASSERT_MAIN_THREAD(); return int(m_tradesByHash.size()); }
    bool isPriceUp() const { ZYR_ASSERT_MAIN_THREAD(); return m_isPriceUp; }
    QString chartType() const { ZYR_ASSERT_MAIN_THREAD(); return m_chartType; }
    QString timeframe() const { ZYR_ASSERT_MAIN_THREAD(); return m_timeframe; }
    int candlesCount() const { ZYR_ASSERT_MAIN_THREAD(); return m_candleModel->size(); }
    double priceMin() const { ZYR_ASSERT_MAIN_THREAD(); return m_priceMin; }
    double priceMax() const { ZYR_ASSERT_MAIN_THREAD(); return m_priceMax; }
    bool isInverted() const { ZYR_ASSERT_MAIN_THREAD(); return m_isInverted; }
    int bucketSeconds() const { ZYR_ASSERT_MAIN_THREAD(); return m_bucketSeconds; }

    ZyrSrvDexCandleModel* candleModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_candleModel; }
    ZyrSrvDexPriceModel* priceModel() const { ZYR_ASSERT_MAIN_THREAD(); return m_priceModel; }
    // The trades ordered by time, then hash.
    const QList<ZyrSrvDexTradeItem>& sortedTrades() const;

    // The candle length of a timeframe text ("1m" minutes, "1M" months), 86400 otherwise.
    static int timeframeToBucket(const QString& timeframe);

    // Take the trades command's answer and the market-stats command's answer.
    void takeTradesReply(const ZyrJsonValue& answer);
    void takeMarketStats(const ZyrJsonValue& answer);
    // The same for a reply's text from outside the process (a recorded reply): parsed where
    // the read runs, refused over the reader's size limit.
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
    // The chart's price range over every candle. unchangedRows: how many leading candles are
    // as at the last call (0: none known), so the range continues from the part it kept.
    void calculatePriceRange(int unchangedRows = 0);

    // Trade-built candles (candlesFromEngine clear). Times are seconds since the epoch.
    qint64 timestampToCandleTime(qint64 t) const;
    qint64 getNextCandleTime(qint64 candleTime) const;
    void buildCandlesFromTrades();
    void buildPricesFromTrades();
    // Returns how many leading candles it left as they were.
    int updateCandlesIncremental(const QList<ZyrSrvDexTradeItem>& newTrades);
    void ensureLiveCandle();
    void scheduleNextIntervalTimer();
    void checkNewCandleInterval();
    qint64 nextCandleTime() const { ZYR_ASSERT_MAIN_THREAD(); return m_nextCandleTime; }
    // The candle clock's interval in milliseconds, -1 while it is stopped.
    int candleTimerInterval() const;

    bool candlesFromEngine = false;

    // Tests and the benchmark: hold the pool reads, or read every reply on the pool (0).
    void setReadGate(ZyrSerialPoolReads::Gate gate) { ZYR_ASSERT_MAIN_THREAD(); m_reads.setGate(std::move(gate)); }
    void setInlineLimit(qsizetype bytes) { ZYR_ASSERT_MAIN_THREAD(); m_reads.setInlineLimit(bytes); }
    // No trades reply read or waiting.
    bool readsIdle() const { ZYR_ASSERT_MAIN_THREAD(); return m_reads.idle(); }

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
    // A trades reply's trades were taken in.
    void tradesTaken();

private:
    struct TradesIntake;
    void takeTrades(const QByteArray& json);
    ZyrSerialPoolReads::Job tradesJob(std::function<void(TradesIntake&)> read);
    void applyTrades(TradesIntake& in);
    // firstChanged: the first index of the ordered trades a batch moved or added (their
    // count when it changed nothing), -1 when they were rebuilt as a whole.
    void recalculateStats(qsizetype firstChanged);
    void rebuildSortedTrades() const;
    qint64 now() const;
    void candlesAfterTrades(const QList<ZyrSrvDexTradeItem>& newTrades, qsizetype firstChanged);
    // The price line from the ordered trade at index first on (the rows before it stand);
    // the whole line when its rows are not known to follow the trades.
    void updatePricesFrom(qsizetype first);
    int candleRowAtOrAfter(qint64 time) const;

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
    // The price range's lowest and highest over candles [0, m_rangeRows) as they stood at its
    // last computation (before the margin), and the inversion they were read with.
    int m_rangeRows = 0;
    double m_rangeLow = 0;
    double m_rangeHigh = 0;
    bool m_rangeInverted = false;
    ZyrDexPairTexts m_pair;
    bool m_isInverted = false;
    std::optional<ZyrJsonValue> m_lastTrades;
    Clock m_clock = nullptr;
    QTimer* m_candleTimer = nullptr;
    qint64 m_nextCandleTime = 0;
    // The price line's rows are the points of the first m_pricedTrades ordered trades as they
    // stood when it was last updated; -1 when they may not be.
    qsizetype m_pricedTrades = 0;
    // Rows from which the next batch checks that candles without trades follow the close of
    // the one before them (rows before it already do).
    int m_flatCheckFrom = 1;
    // The 24-hour window the statistics last went over: ordered trades [start, end), with its
    // running figures, so a batch that only adds trades after it continues from there (the
    // sums keep their order of addition). start -1: nothing kept.
    struct StatsWindow {
        qsizetype start = -1;
        qsizetype end = 0;
        double open = 0;
        bool started = false;
        double maxPrice = 0;
        QString maxText;
        double minPrice = 0;
        QString minText;
        double sumBase = 0;
        double sumQuote = 0;
    };
    StatsWindow m_window;
    ZyrSerialPoolReads m_reads{this, ZyrSerialPoolReads::KeepEvery};
};
