// Candles the chart worker builds from trades itself: calendar starts of week, month and year
// candles, gaps, the merge of a batch (an older trade moves the first-trade marks, not the
// open), the live candle and the candle clock's interval, all on a test clock.
#include "app/ui/srv_dex/zyr_srv_dex_chart_worker.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

// Time in whole seconds, read by the worker through s_clock. A test moves it by assignment, and
// SetUp puts it back before each test, so no test depends on where another left it.
qint64 g_now = 0;
qint64 s_clock() { return g_now; }

// Seconds since the epoch in UTC, so expected candle starts don't shift with the time zone of the
// machine.
qint64 s_utc(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::UTC).toSecsSinceEpoch();
}

// The price travels as text with six decimals, so a test price needs no more than six to come back
// exactly; base and quote are plain numbers.
QJsonObject s_trade(const QString& hash, qint64 ts, double price, double base = 1)
{
    return QJsonObject{{"tx_hash", hash}, {"ts", ts}, {"price", QString::number(price, 'f', 6)}, {"base", base},
                       {"quote", price * base}};
}

// The pair here has to agree with the one SetUp selects on the worker.
QByteArray s_reply(const QJsonArray& trades)
{
    return QJsonDocument(QJsonObject{{"result", QJsonArray{QJsonObject{{"pair", "ZORB/QAV"}, {"trades", trades}}}}})
        .toJson(QJsonDocument::Compact);
}

struct TradeCandles : ::testing::Test {
    ZyrSrvDexChartWorker worker;
    // Declared after the worker, so it goes first on destruction. Fatal aborts the run on an
    // inconsistent row signal, even where a test asserts nothing about signals.
    QAbstractItemModelTester tester{worker.candleModel(), QAbstractItemModelTester::FailureReportingMode::Fatal};

    void SetUp() override
    {
        g_now = s_utc(2026, 12, 17, 10, 0, 17);
        worker.setClock(&s_clock);
        worker.setCurrentPair("ZORB", "QAV", "Dunmoor");
    }
    void timeframe(const char* tf) { worker.setTimeframe(QString::fromLatin1(tf)); }
    // Row 0 is the oldest candle. The reference points into the model, so fetch it after an
    // update, not before.
    const ZyrSrvDexCandleItem& candle(int row) { return worker.candleModel()->at(row); }
};

TEST_F(TradeCandles, CalendarStartsInUtc)
{
    struct Case {
        const char* timeframe;
        qint64 t;
        qint64 start;
        qint64 next;
    };
    // Case matters in the names: 1m is a minute, 1M a month. Each start is a floor (12:29:59 gives
    // 12:15 for 15m), and the December row carries the next start into the following year.
    const Case cases[] = {
        // Sunday 23:59 belongs to the week that began on Monday six days earlier.
        {"1W", s_utc(2026, 12, 20, 23, 59), s_utc(2026, 12, 14), s_utc(2026, 12, 21)},
        {"1W", s_utc(2026, 12, 21, 0, 0), s_utc(2026, 12, 21), s_utc(2026, 12, 28)},
        {"1M", s_utc(2026, 1, 31, 23, 59), s_utc(2026, 1, 1), s_utc(2026, 2, 1)},
        {"1M", s_utc(2026, 12, 5), s_utc(2026, 12, 1), s_utc(2027, 1, 1)},
        {"1Y", s_utc(2026, 7, 4, 12), s_utc(2026, 1, 1), s_utc(2027, 1, 1)},
        {"1D", s_utc(2026, 7, 4, 12), s_utc(2026, 7, 4), s_utc(2026, 7, 5)},
        {"15m", s_utc(2026, 7, 4, 12, 29, 59), s_utc(2026, 7, 4, 12, 15), s_utc(2026, 7, 4, 12, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.timeframe) + " " + std::to_string(c.t));
        timeframe(c.timeframe);
        EXPECT_EQ(worker.timestampToCandleTime(c.t), c.start);
        // Asked from the start of the period, not from the time inside it: 1 January gives 1
        // February.
        EXPECT_EQ(worker.getNextCandleTime(c.start), c.next);
    }
}

TEST_F(TradeCandles, FullBuildGapsAndLiveCandle)
{
    timeframe("1H");
    const qint64 h = s_utc(2026, 12, 17, 5);
    worker.updateTrades(s_reply({s_trade("0xa", h + 10, 2.0, 1), s_trade("0xb", h + 20, 3.0, 2),
                                 s_trade("0xc", h + 3 * 3600 + 5, 1.5, 4)}));
    // 05:00, 08:00 (the gap at 06:00 and 07:00 has none), then a flat live candle at 10:00.
    ASSERT_EQ(worker.candleModel()->size(), 3);
    EXPECT_EQ(candle(0).time, h);
    EXPECT_EQ(candle(0).open, 2.0);
    EXPECT_EQ(candle(0).close, 3.0);
    // Base amounts summed, 1 + 2; the quote amounts would give 8.
    EXPECT_EQ(candle(0).volume, 3.0);
    EXPECT_TRUE(candle(0).isGreen);
    EXPECT_EQ(candle(1).time, h + 3 * 3600);
    EXPECT_EQ(candle(1).open, 3.0); // the previous close
    EXPECT_EQ(candle(1).high, 3.0); // the open counts
    EXPECT_EQ(candle(1).low, 1.5);
    EXPECT_FALSE(candle(1).isGreen);
    // No trade falls into 10:00, so the candle is flat at the 08:00 close of 1.5, and a
    // firstTradeTs of 0 marks it as having no trades.
    const ZyrSrvDexCandleItem& live = candle(2);
    EXPECT_EQ(live.time, s_utc(2026, 12, 17, 10));
    EXPECT_EQ(live.open, 1.5);
    EXPECT_EQ(live.high, 1.5);
    EXPECT_EQ(live.volume, 0.0);
    EXPECT_EQ(live.firstTradeTs, 0);
    EXPECT_FALSE(live.isGreen); // the colour of the candle before it
    EXPECT_EQ(worker.nextCandleTime(), s_utc(2026, 12, 17, 11));
    EXPECT_EQ(worker.priceModel()->size(), 3);
    // Row 1 holds the price of the second trade, 0xb, while candle 1 closes at 1.5. That both
    // models have three rows is a coincidence of this data.
    EXPECT_EQ(worker.priceModel()->at(1).priceText, "3.000000");
}

TEST_F(TradeCandles, BatchMergesIntoItsCandles)
{
    timeframe("1H");
    const qint64 h = s_utc(2026, 12, 17, 8);
    worker.updateTrades(s_reply({s_trade("0xm", h + 600, 2.0), s_trade("0xn", h + 1200, 2.5)}));
    ASSERT_EQ(worker.candleModel()->size(), 2); // 08:00 and the live 10:00
    // Attached after the first load, so only what the second batch does to the model is counted.
    QSignalSpy resets(worker.candleModel(), &QAbstractItemModel::modelReset);

    // An older trade of the 08:00 candle, a later one, and one at 09:00 between the two.
    worker.updateTrades(s_reply({s_trade("0xm", h + 600, 2.0), s_trade("0xn", h + 1200, 2.5),
                                 s_trade("0xk", h + 60, 1.0), s_trade("0xp", h + 1800, 2.75),
                                 s_trade("0xq", h + 3600 + 5, 3.0)}));
    // The merge has to work through row changes and inserts; a reset would make views rebuild
    // everything.
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(worker.candleModel()->size(), 3);
    const ZyrSrvDexCandleItem& c = candle(0);
    EXPECT_EQ(c.open, 2.0); // the open stays
    // 0xk at 08:01 is older than 0xm at 08:10, so it takes over the first-trade marks and pulls
    // the low to 1.0, yet the open remains the 2.0 of the first load.
    EXPECT_EQ(c.firstTradeTs, h + 60);
    EXPECT_EQ(c.firstTxHash, "0xk");
    EXPECT_EQ(c.low, 1.0);
    EXPECT_EQ(c.close, 2.75);
    EXPECT_EQ(c.lastTxHash, "0xp");
    // Four trades of base 1. The repeated 0xm and 0xn are recognised by what is already held;
    // counted again they would make 6.
    EXPECT_EQ(c.volume, 4.0);
    EXPECT_EQ(candle(1).time, h + 3600);
    // The new candle opens at the merged 08:00 close, set by 0xp at 08:30, and not at the 2.5 that
    // stood there before the batch.
    EXPECT_EQ(candle(1).open, 2.75);
    EXPECT_EQ(candle(1).close, 3.0);
    // The flat live candle follows the new close before it.
    EXPECT_EQ(candle(2).time, s_utc(2026, 12, 17, 10));
    EXPECT_EQ(candle(2).close, 3.0);
    EXPECT_EQ(candle(2).open, 3.0);
    EXPECT_TRUE(candle(2).isGreen);
}

TEST_F(TradeCandles, CandleClock)
{
    struct Case {
        const char* timeframe;
        qint64 now;
        // Milliseconds until the timer fires: the time left in the period plus 100, at most one
        // day. At 10:00:17 a 1m candle has 43 s left, hence 43100. From Thursday midnight the next
        // week is four days off, so the cap applies, without the extra 100.
        int interval;
    };
    const Case cases[] = {
        {"1m", s_utc(2026, 12, 17, 10, 0, 17), 43100},      // 100 ms after the next minute
        {"1m", s_utc(2026, 12, 17, 10, 0, 59) , 1100},
        {"1H", s_utc(2026, 12, 17, 10, 59, 59), 1100},
        {"1D", s_utc(2026, 12, 17, 23, 0, 0), 3600100},
        {"1W", s_utc(2026, 12, 17, 0, 0, 0), 86400000},     // capped at a day
        {"1M", s_utc(2026, 12, 31, 23, 59, 59), 1100},
        {"1Y", s_utc(2026, 3, 1), 86400000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeframe);
        timeframe(c.timeframe);
        g_now = c.now;
        // Called directly because moving g_now alone doesn't recompute the interval. No trades are
        // loaded, so the interval comes from clock and timeframe only.
        worker.scheduleNextIntervalTimer();
        EXPECT_EQ(worker.candleTimerInterval(), c.interval);
    }
    worker.clear();
    // -1 means that no timer is running.
    EXPECT_EQ(worker.candleTimerInterval(), -1);
}

TEST_F(TradeCandles, ClockOpensTheNextPeriod)
{
    timeframe("1m");
    const qint64 m = s_utc(2026, 12, 17, 10, 0, 0);
    worker.updateTrades(s_reply({s_trade("0xa", m + 3, 2.0)}));
    // The trade at 10:00:03 lies in the current minute, so its candle is itself the live one and
    // no flat candle is added.
    ASSERT_EQ(worker.candleModel()->size(), 1);
    EXPECT_EQ(worker.nextCandleTime(), m + 60);
    EXPECT_EQ(worker.candleTimerInterval(), 43100);

    QSignalSpy history(&worker, &ZyrSrvDexChartWorker::historyUpdated);
    g_now = m + 30; // early wake: nothing to open
    worker.checkNewCandleInterval();
    EXPECT_EQ(history.count(), 0);
    // Exactly on the boundary counts as the next period: the candle at 10:01 opens flat at the
    // last close, 2.0.
    g_now = m + 60;
    worker.checkNewCandleInterval();
    EXPECT_EQ(history.count(), 1);
    ASSERT_EQ(worker.candleModel()->size(), 2);
    EXPECT_EQ(candle(1).time, m + 60);
    EXPECT_EQ(candle(1).close, 2.0);
    // A full minute is left, 60000 ms, plus the 100 ms margin: opening the candle also rearms the
    // timer.
    EXPECT_EQ(worker.candleTimerInterval(), 60100);
}

TEST_F(TradeCandles, EngineFlagLeavesCandlesAlone)
{
    // Set before the trades arrive, as updateTrades is where it takes effect: no candle is built,
    // the live one included, and the candle timer stays off.
    worker.candlesFromEngine = true;
    worker.updateTrades(s_reply({s_trade("0xa", g_now - 100, 2.0)}));
    EXPECT_TRUE(worker.candleModel()->isEmpty());
    EXPECT_EQ(worker.candleTimerInterval(), -1);
}

} // namespace
