// The DEX chart worker: trade intake (digest skip, container shapes, zero-price updates, a
// late reply for another pair), the pair reset, engine candles, the 24-hour statistics from
// trades and from the node's reply, and the price range, inversion and series exports.
#include "tests/support/zyr_test_paths.h"
#include "app/ui/srv_dex/zyr_srv_dex_chart_worker.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <array>

namespace {

constexpr qint64 kNow = 1797501600; // Thu, 17 Dec 2026 10:00:00 UTC

// With the clock frozen, the 24-hour window starts at kNow - 86400 in every run, whatever the real
// time is.
qint64 s_now() { return kNow; }

// A file that cannot be opened gives empty bytes, which the calling test sees as failed
// expectations on the worker's values.
QByteArray s_fixture(const char* name)
{
    QFile file(QString::fromStdString(zyr_test::fakenode_dir() + "/fixtures/") + QString::fromLatin1(name) + ".json");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The price is a QJsonValue so that a test can send it as text ("2.0") or as a number (1.5), and
// the worker has to read both.
QJsonObject s_trade(const QString& hash, qint64 ts, const QJsonValue& price, double base = 1, double quote = 1)
{
    return QJsonObject{{"tx_hash", hash}, {"ts", ts}, {"price", price}, {"base", base}, {"quote", quote}};
}

// Wraps the trades as {"result":[{"trades":[...]}]} and leaves "pair" out when none is given.
// QJsonObject keeps its keys sorted, so equal input gives equal bytes, which the test of the
// digest skip needs.
QByteArray s_trades(const QJsonArray& trades, const QString& pair = QString())
{
    QJsonObject body{{"trades", trades}};
    if (!pair.isEmpty())
        body.insert("pair", pair);
    return QJsonDocument(QJsonObject{{"result", QJsonArray{body}}}).toJson(QJsonDocument::Compact);
}

struct ChartWorkerTest : ::testing::Test {
    ZyrSrvDexChartWorker worker;
    // Must stay below worker: it is built from the worker's candle model and has to be gone before
    // that model is. Fatal mode aborts the run at the first breach of the model rules.
    QAbstractItemModelTester candlesTester{worker.candleModel(), QAbstractItemModelTester::FailureReportingMode::Fatal};

    void SetUp() override
    {
        worker.setClock(&s_now);
        worker.setCurrentPair("ZORB", "QAV", "Dunmoor");
    }

    // The columns come as low, high, open, close, while ZyrCandleData is filled as time, open,
    // high, low, close, volume, hence the indexes 2, 1, 0, 3. The row {2, 4, 3, 3} becomes open 3,
    // high 4, low 2, close 3, with volume 10.
    void setCandles(const QList<std::array<double, 4>>& lowHighOpenClose)
    {
        QList<ZyrCandleData> list;
        // Raised before each use, so the first candle stands at 1797003600, the time the export
        // test expects, and the second an hour later at 1797007200.
        qint64 t = 1797000000;
        for (const auto& c : lowHighOpenClose)
            list.append(ZyrCandleData{t += 3600, c[2], c[1], c[0], c[3], 10});
        worker.setCandlesFromEngine(list);
    }
};

TEST_F(ChartWorkerTest, TradesFromFixtureGiveStatistics)
{
    worker.updateTrades(s_fixture("srv_dex_history_trades"));
    EXPECT_EQ(worker.tradesCount(), 3);
    EXPECT_EQ(worker.bucketSeconds(), 3600); // corrected from the initial 86400
    EXPECT_EQ(worker.currentPrice(), "1.6");
    EXPECT_EQ(worker.high24h(), "2.5");
    EXPECT_EQ(worker.high24hFull(), "2.5");
    EXPECT_EQ(worker.low24h(), "1.6");
    EXPECT_EQ(worker.volumeBase(), "11.5");
    EXPECT_EQ(worker.volumeQuote(), "24.0");
    EXPECT_EQ(worker.volumeBaseFull(), "11.5");
    // Measured against an earlier price, not the high: with 1.6 now, -20% means a base of 2.0,
    // while 2.5 as the base would give -36%.
    EXPECT_EQ(worker.priceChange(), "-20.00%");
    EXPECT_TRUE(worker.isPriceUp()); // no earlier price yet: stays as it was
    // This is kNow - 3600, one hour back and so inside the 24-hour window.
    EXPECT_EQ(worker.newestTradeTimestamp(), 1797498000);
}

TEST_F(ChartWorkerTest, RepeatedBytesAndContainerShapes)
{
    QSignalSpy stats(&worker, &ZyrSrvDexChartWorker::statsUpdated);
    QSignalSpy history(&worker, &ZyrSrvDexChartWorker::historyUpdated);
    const QByteArray reply = s_trades({s_trade("0xA1", kNow - 60, "2.0")});
    worker.updateTrades(reply);
    EXPECT_EQ(stats.count(), 1);
    worker.updateTrades(reply);
    // Identical bytes end before any signal, so both counters stay at 1.
    EXPECT_EQ(stats.count(), 1);
    EXPECT_EQ(history.count(), 1);

    // Only the first element of a "result" array is read.
    const QJsonObject first{{"trades", QJsonArray{s_trade("0xB1", kNow - 50, "3.0")}}};
    // 0xB2 is newer than 0xB1, so if this second element were read the count would be 3 and the
    // current price 4.0.
    const QJsonObject second{{"trades", QJsonArray{s_trade("0xB2", kNow - 40, "4.0")}}};
    worker.updateTrades(QJsonDocument(QJsonObject{{"result", QJsonArray{first, second}}}).toJson());
    EXPECT_EQ(worker.tradesCount(), 2);
    EXPECT_EQ(worker.currentPrice(), "3.0");

    // An empty "result" array finds no trades and still signals both.
    worker.updateTrades(R"({"result":[]})");
    EXPECT_EQ(stats.count(), 3);
    EXPECT_EQ(history.count(), 3);

    const int before = stats.count();
    // Of these two replies one signals and one does not: the count goes from 3 to 4. The second
    // also has "result" as an object instead of an array, and its three entries are passed over
    // because none is an object.
    worker.updateTrades("not json");
    worker.updateTrades(R"({"result":{"trades":[7,"x",null]}})"); // no trade objects
    EXPECT_EQ(worker.tradesCount(), 2);
    EXPECT_EQ(stats.count(), before + 1);
}

TEST_F(ChartWorkerTest, RepliesOverTheSizeBoundAreRefused)
{
    QJsonArray many;
    const QString pad(200, QLatin1Char('f'));
    // The 230 is a low estimate. A compact entry takes 45 bytes around the hash, 200 of padding
    // and at least one digit, so 246 or more, and the reply is over the bound once the loop ends.
    while (many.size() * 230 <= ZyrSrvDexTradeReader::kMaxReplyBytes)
        many.append(QJsonObject{{"tx_hash", QString::number(many.size()) + pad}, {"ts", kNow}, {"price", "2.0"}});
    const QByteArray huge = s_trades(many);
    // Checks that estimate first; a reply under the bound would make the refusals below
    // meaningless.
    ASSERT_GT(huge.size(), ZyrSrvDexTradeReader::kMaxReplyBytes);
    QSignalSpy stats(&worker, &ZyrSrvDexChartWorker::statsUpdated);
    worker.updateTrades(huge);
    // The same bound holds for the statistics reply: neither call stores a trade or signals.
    worker.updateMarketStats(huge);
    EXPECT_EQ(worker.tradesCount(), 0);
    EXPECT_EQ(stats.count(), 0);
}

TEST_F(ChartWorkerTest, ZeroPriceTradeIsUpdatedPricedTradeKept)
{
    worker.updateTrades(s_trades({s_trade("0xA1", kNow - 100, "0"), s_trade("0xA2", kNow - 90, "2.0")}));
    // The second reply repeats both hashes. 0xA1 was stored with price 0 and takes 1.5; 0xA2
    // already had a price, so its 9.0 is ignored. No row is added for either.
    worker.updateTrades(s_trades({s_trade("0xA1", kNow - 100, "1.5"), s_trade("0xA2", kNow - 90, "9.0")}));
    const QList<ZyrSrvDexTradeItem>& trades = worker.sortedTrades();
    ASSERT_EQ(trades.size(), 2);
    EXPECT_EQ(trades.at(0).priceText, "1.5");
    EXPECT_EQ(trades.at(1).priceText, "2.0");
}

// The one excluded trade of "tolvik" is never stored there (nor counted), but is on any
// other network; the trades beside it in the reply are taken.
TEST_F(ChartWorkerTest, ExcludedTolvikTradeIsSkippedThereOnly)
{
    const char* excluded = "0xC34C3C9A419772F80B34232430272A062CB2F4ABCC1983F0FF6FDC388DED1E7B";
    worker.setCurrentPair("ZORB", "QAV", "tolvik");
    // The excluded trade is the newest of the two, so if it were stored the count would be 2.
    worker.updateTrades(s_trades({s_trade(excluded, kNow, "90.0"), s_trade("0xA1", kNow - 10, "1.0")}));
    ASSERT_EQ(worker.tradesCount(), 1);
    EXPECT_EQ(worker.sortedTrades().at(0).txHash, "0xA1");
    // Names are compared exactly.
    for (const char* network : {"Tolvik", "Dunmoor"}) {
        // Changing the network clears the trades of the round before, which is why the count is 1
        // each time and does not add up.
        worker.setCurrentPair("ZORB", "QAV", network);
        worker.updateTrades(s_trades({s_trade(excluded, kNow, "1.0")}));
        EXPECT_EQ(worker.tradesCount(), 1) << network;
        EXPECT_EQ(worker.sortedTrades().at(0).txHash, excluded) << network;
    }
}

TEST_F(ChartWorkerTest, OrderedViewAcrossReplies)
{
    worker.updateTrades(s_trades({s_trade("0xB", kNow - 100, "1.0"), s_trade("0xD", kNow - 300, "1.0")}));
    // Reading the view here puts the first two trades in order before the second reply, whose
    // trades must then land before, between and after them.
    ASSERT_EQ(worker.sortedTrades().size(), 2);
    worker.updateTrades(s_trades({s_trade("0xC", kNow - 200, "1.0"), s_trade("0xA", kNow - 100, "1.0"),
                                  s_trade("0xE", kNow - 400, "3.0")}));
    QStringList order;
    for (const ZyrSrvDexTradeItem& t : worker.sortedTrades())
        order << t.txHash;
    EXPECT_EQ(order, QStringList({"0xE", "0xD", "0xC", "0xA", "0xB"})); // equal times by hash
    // 0xE comes last in the reply with price 3.0 but is the oldest. The two newest, 0xA and 0xB,
    // share a time and the price 1.0, so the tie does not affect this value.
    EXPECT_EQ(worker.currentPrice(), "1.0"); // the newest trade, not the last one received
}

TEST_F(ChartWorkerTest, LateReplyForAnotherPairIsDropped)
{
    worker.updateTrades(s_trades({s_trade("0xA1", kNow, "2.0")}, "ZORB/QAV"));
    worker.setCurrentPair("ZORB", "KELT", "Dunmoor");
    const QByteArray late = s_trades({s_trade("0xA2", kNow, "2.0")}, "ZORB/QAV");
    // The reply names ZORB/QAV itself while the current pair is ZORB/KELT, and that alone gets it
    // dropped.
    worker.updateTrades(late);
    EXPECT_EQ(worker.tradesCount(), 0);
    // This body names no pair; here the pair passed beside it is what fails to match.
    worker.updateTradesForPair("ZORB", "QAV", "Dunmoor", s_trades({s_trade("0xA3", kNow, "2.0")}));
    EXPECT_EQ(worker.tradesCount(), 0);
    worker.updateTradesForPair("ZORB", "KELT", "Dunmoor", s_trades({s_trade("0xA4", kNow, "2.0")}, "ZORB/KELT"));
    EXPECT_EQ(worker.tradesCount(), 1);
}

TEST_F(ChartWorkerTest, PairChangeClearsAndSignals)
{
    worker.updateTrades(s_trades({s_trade("0xA1", kNow, "2.0")}));
    setCandles({{1, 2, 1, 2}});
    QSignalSpy stats(&worker, &ZyrSrvDexChartWorker::statsUpdated);
    QSignalSpy history(&worker, &ZyrSrvDexChartWorker::historyUpdated);
    // The same three names again change nothing: no signal, and the trade stays.
    worker.setCurrentPair("ZORB", "QAV", "Dunmoor");
    EXPECT_EQ(stats.count(), 0);
    EXPECT_EQ(worker.tradesCount(), 1);
    // The network is part of the pair, so with both tokens unchanged this still clears trades,
    // candles and price, with one signal of each kind.
    worker.setCurrentPair("ZORB", "QAV", "Pravon");
    EXPECT_EQ(stats.count(), 1);
    EXPECT_EQ(history.count(), 1);
    EXPECT_EQ(worker.tradesCount(), 0);
    EXPECT_EQ(worker.candlesCount(), 0);
    EXPECT_TRUE(worker.currentPrice().isEmpty());
    // The digest went with the pair: the same bytes are read again.
    worker.updateTrades(s_trades({s_trade("0xA1", kNow, "2.0")}));
    EXPECT_EQ(worker.tradesCount(), 1);
}

TEST_F(ChartWorkerTest, EngineCandlesAreNotTouchedByTrades)
{
    // With this flag set the candles belong to the engine: trades neither rebuild them nor raise
    // historyUpdated, as they do in the tests above.
    worker.candlesFromEngine = true;
    setCandles({{1, 2, 1.5, 1.8}, {1.7, 2.2, 1.8, 1.9}});
    ASSERT_EQ(worker.candlesCount(), 2);
    QSignalSpy history(&worker, &ZyrSrvDexChartWorker::historyUpdated);
    worker.updateTrades(s_trades({s_trade("0xA1", kNow, "50.0")}));
    EXPECT_EQ(history.count(), 0);
    EXPECT_EQ(worker.candlesCount(), 2);
    // The close is still the 1.9 the engine gave; a candle built from the trade would show 50.
    EXPECT_DOUBLE_EQ(worker.getCandleAt(1).value("close").toDouble(), 1.9);
    EXPECT_TRUE(worker.getCandleAt(2).isEmpty());

    // An empty list removes the old candles, and the price range goes back to 0 and 0.
    worker.setCandlesFromEngine({});
    EXPECT_EQ(worker.candlesCount(), 0);
    EXPECT_EQ(worker.priceMin(), 0);
    EXPECT_EQ(worker.priceMax(), 0);
}

TEST_F(ChartWorkerTest, StatisticsWindowAndDirection)
{
    // Only trades older than 24 hours: the price, no volume, no change; extremes keep.
    worker.updateTrades(s_trades({s_trade("0xA1", kNow - 90000, "2.0", 5, 10)}));
    EXPECT_EQ(worker.currentPrice(), "2.0");
    // The trade is 90000 seconds old, 25 hours, so its base of 5 and quote of 10 do not count,
    // though it still supplies the current price.
    EXPECT_EQ(worker.volumeBase(), "0.0");
    EXPECT_EQ(worker.volumeQuote(), "0.0");
    EXPECT_EQ(worker.priceChange(), "0.00%");
    EXPECT_TRUE(worker.high24h().isEmpty());
    EXPECT_TRUE(worker.isPriceUp());

    worker.updateTrades(s_trades({s_trade("0xA2", kNow - 10, "2.0")}));
    EXPECT_TRUE(worker.isPriceUp()); // equal price
    worker.updateTrades(s_trades({s_trade("0xA3", kNow - 5, 1.5)}));
    EXPECT_FALSE(worker.isPriceUp());
    EXPECT_EQ(worker.currentPrice(), "1.5");
    // The window now holds 2.0 and then 1.5: (1.5 - 2.0) / 2.0 = -25%.
    EXPECT_EQ(worker.priceChange(), "-25.00%");
}

TEST_F(ChartWorkerTest, NodeStatisticsTakeOver)
{
    worker.updateMarketStats(s_fixture("srv_dex_history_stats"));
    EXPECT_EQ(worker.priceChange(), "-20.00%");
    EXPECT_EQ(worker.high24h(), "2.5");
    EXPECT_EQ(worker.low24hFull(), "1.6");
    EXPECT_EQ(worker.volumeBase(), "11.5");
    EXPECT_EQ(worker.volumeQuote(), "24.0");
    EXPECT_EQ(worker.volumeQuoteFull(), "24.0");

    // Trades now change only the price and its direction.
    worker.updateTrades(s_trades({s_trade("0xA1", kNow - 10, "9.0", 100, 900)}));
    EXPECT_EQ(worker.currentPrice(), "9.0");
    // Taken from trades, the high would now be 9.0 and the base volume would include another 100;
    // the node's 2.5 and 11.5 stay.
    EXPECT_EQ(worker.high24h(), "2.5");
    EXPECT_EQ(worker.volumeBase(), "11.5");

    // A numeric change leaf is shown as its number; open/close fill in when it is missing.
    worker.updateMarketStats(R"({"stats":{"price":{"change_pct":1.5}}})");
    // A number from the node is written out with its decimals and gets neither sign nor percent
    // mark, unlike the change worked out below from open and close: (3 - 2) / 2 gives "+50.00%".
    EXPECT_EQ(worker.priceChange(), "1.500000000000000000");
    worker.updateMarketStats(R"({"stats":{"price":{"open":"2","close":"3"}}})");
    EXPECT_EQ(worker.priceChange(), "+50.00%");
    QSignalSpy stats(&worker, &ZyrSrvDexChartWorker::statsUpdated);
    // Broken JSON and a result without statistics both leave without a signal.
    worker.updateMarketStats("{");
    worker.updateMarketStats(R"({"result":{}})");
    EXPECT_EQ(stats.count(), 0);
}

TEST_F(ChartWorkerTest, PriceRangeAndInversion)
{
    setCandles({{2, 4, 3, 3}});
    // The range is widened by 5% of its span at each end: 4 - 2 = 2, so 0.1 is taken from 2 and
    // added to 4.
    EXPECT_DOUBLE_EQ(worker.priceMin(), 1.9);
    EXPECT_DOUBLE_EQ(worker.priceMax(), 4.1);
    const QString ohlc = worker.exportOhlcJsonForLightweightCharts();
    const QString line = worker.exportLinePointsJsonForLightweightCharts();
    // Open and close are equal here, and such a candle counts as green.
    EXPECT_EQ(ohlc, R"([{"time":1797003600,"open":3,"high":4,"low":2,"close":3,"volume":10,"isGreen":true}])");
    EXPECT_EQ(line, R"([{"time":1797003600,"value":3}])");

    QSignalSpy inverted(&worker, &ZyrSrvDexChartWorker::invertedChanged);
    worker.toggleInverted();
    EXPECT_EQ(inverted.count(), 1);
    // Inverted, the candle runs from 1/4 to 1/2. The span is 0.25 and 5% of it 0.0125, which gives
    // 0.2375 and 0.5125.
    EXPECT_DOUBLE_EQ(worker.priceMin(), 0.2375);
    EXPECT_DOUBLE_EQ(worker.priceMax(), 0.5125);
    const QJsonObject c = QJsonDocument::fromJson(worker.exportOhlcJsonForLightweightCharts().toUtf8()).array().at(0).toObject();
    // High and low change places under inversion: the high is 1 / 2 from the stored low, the low 1
    // / 4 from the stored high. Volume is not inverted.
    EXPECT_DOUBLE_EQ(c.value("high").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(c.value("low").toDouble(), 0.25);
    EXPECT_DOUBLE_EQ(c.value("open").toDouble(), 0.333333333333333333);
    EXPECT_DOUBLE_EQ(c.value("volume").toDouble(), 10);
    EXPECT_DOUBLE_EQ(worker.getCandleAt(0).value("high").toDouble(), 4); // stored values stay

    worker.toggleInverted();
    // The text is identical because the exports start from the stored values; inverting 1/3 back
    // would risk a rounding difference.
    EXPECT_EQ(worker.exportOhlcJsonForLightweightCharts(), ohlc);
    EXPECT_EQ(worker.exportLinePointsJsonForLightweightCharts(), line);
}

TEST_F(ChartWorkerTest, FlatCandlesAndVisibleRange)
{
    setCandles({{5, 5, 5, 5}, {5, 5, 5, 5}, {5, 5, 5, 5}, {5, 5, 5, 5}, {5, 5, 5, 5}, {5, 5, 5, 5}});
    // The span is 0, so the 5% margin is 0 too.
    EXPECT_DOUBLE_EQ(worker.priceMin(), 5);
    EXPECT_DOUBLE_EQ(worker.priceMax(), 5);
    // The window runs from -5 to -5 + 10 = 5 and is then cut at 0, so five of the six candles are
    // in it, not all six.
    const QVariantMap range = worker.getVisibleRange(-5, 10);
    EXPECT_EQ(range.value("startIndex").toInt(), 0);
    EXPECT_EQ(range.value("count").toLongLong(), 5);
    // For a flat window the range opens by half the price on both sides: 5 - 2.5 and 5 + 2.5.
    EXPECT_DOUBLE_EQ(range.value("priceMin").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(range.value("priceMax").toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(range.value("volumeMax").toDouble(), 10);

    const QVariantMap outside = worker.getVisibleRange(100, 5);
    EXPECT_TRUE(outside.value("candles").toList().isEmpty());
    // Without candles in the window the largest volume is reported as 1, not 0.
    EXPECT_DOUBLE_EQ(outside.value("volumeMax").toDouble(), 1);
}

TEST_F(ChartWorkerTest, EmptyListExports)
{
    EXPECT_EQ(worker.exportOhlcJsonForLightweightCharts(), "[]");
    EXPECT_EQ(worker.exportLinePointsJsonForLightweightCharts(), "[]");
    EXPECT_EQ(worker.oldestTimestamp(), 0);
    EXPECT_EQ(worker.newestTimestamp(), 0);
    EXPECT_FALSE(worker.canLoadMoreHistory());
    // 30 days of 86400 seconds. Letter case matters: "1M" is a month, "1m" is 60 seconds, and "1h"
    // is not "1H" (3600) but falls back to a day.
    EXPECT_EQ(ZyrSrvDexChartWorker::timeframeToBucket("1M"), 2592000);
    EXPECT_EQ(ZyrSrvDexChartWorker::timeframeToBucket("1h"), 86400);
}

TEST_F(ChartWorkerTest, TimeframeAndChartType)
{
    QSignalSpy timeframe(&worker, &ZyrSrvDexChartWorker::timeframeChanged);
    QSignalSpy history(&worker, &ZyrSrvDexChartWorker::historyUpdated);
    worker.setTimeframe("1H"); // the initial text, but the bucket was still a day's
    EXPECT_EQ(timeframe.count(), 1);
    EXPECT_EQ(worker.bucketSeconds(), 3600);
    worker.setTimeframe("1H");
    EXPECT_EQ(timeframe.count(), 1);
    worker.setTimeframe("1m");
    EXPECT_EQ(timeframe.count(), 2);
    EXPECT_EQ(history.count(), 2);
    EXPECT_EQ(worker.bucketSeconds(), 60);

    QSignalSpy chartType(&worker, &ZyrSrvDexChartWorker::chartTypeChanged);
    // "candle" is already the type, so this call is silent and the one signal counted comes from
    // "line".
    worker.setChartType("candle");
    worker.setChartType("line");
    EXPECT_EQ(chartType.count(), 1);
    EXPECT_EQ(worker.chartType(), "line");
}

} // namespace
