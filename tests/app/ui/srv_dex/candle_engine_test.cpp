// The candle history store: the reading of candle elements in their several spellings, the
// caps of a reply and of the series, merging by time in the three ingest modes, older-history
// flags (also the stop at a full series) and the fake node's history reply.
#include "tests/support/zyr_test_paths.h"
#include "app/ui/srv_dex/zyr_candle_engine.h"

#include "app/json/json_document.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

// An array written here as the node's answer holds it once the request has read its text.
ZyrJsonArray s_zyr(const QJsonArray& array)
{
    // Goes through JSON text on purpose: the numbers reach the reader the way a node's reply would
    // spell them, not as Qt's own value objects.
    return ZyrJsonDocument::fromJson(QJsonDocument(array).toJson().toStdString()).array();
}

// Every price follows from the close, so a test can work back from one number: close 2 gives open
// 2, high 3 and low 1. There is no volume key.
QJsonObject s_candle(qint64 t, double close)
{
    return QJsonObject{{"ts", t}, {"open", close}, {"high", close + 1}, {"low", close / 2}, {"close", close}};
}

// Times rise evenly from firstTime, and the last one is firstTime + (count - 1) * step. A test
// passes a close other than 1 to see later which ingest a candle came from.
QJsonArray s_series(qint64 firstTime, int count, qint64 step, double close = 1.0)
{
    QJsonArray a;
    for (int i = 0; i < count; ++i)
        a.append(s_candle(firstTime + i * step, close));
    return a;
}

// Gives a default candle unless exactly one was read, so a wrongly refused element fails on the
// compared values instead of calling first() on an empty list.
ZyrCandleData s_one(const QJsonObject& element)
{
    const QList<ZyrCandleData> list = ZyrCandleReader::parseOhlcArray(s_zyr(QJsonArray{element}));
    return list.size() == 1 ? list.first() : ZyrCandleData{};
}

TEST(CandleReader, KeySpellingsAndTimes)
{
    // Prices sent as text are read as numbers, and a time in milliseconds is cut down to whole
    // seconds: 1700000000123 becomes 1700000000.
    const ZyrCandleData shortKeys =
        s_one({{"o", "1.5"}, {"h", "2"}, {"l", "1"}, {"c", "1.8"}, {"t", 1700000000123.0}});
    EXPECT_EQ(shortKeys.time, 1700000000);
    EXPECT_DOUBLE_EQ(shortKeys.open, 1.5);
    EXPECT_DOUBLE_EQ(shortKeys.high, 2);
    EXPECT_DOUBLE_EQ(shortKeys.low, 1);
    EXPECT_DOUBLE_EQ(shortKeys.close, 1.8);

    // The same moment in four spellings: ISO text with and without an offset, seconds as padded
    // text, and milliseconds as text. All must meet at one value, because candles are merged by
    // their time.
    EXPECT_EQ(s_one({{"time", "2026-12-17T00:00:00Z"}, {"close", 2}}).time, 1797465600);
    EXPECT_EQ(s_one({{"time", "2026-12-17T00:00:00"}, {"close", 2}}).time, 1797465600); // no offset: UTC
    EXPECT_EQ(s_one({{"time", " 1797465600 "}, {"close", 2}}).time, 1797465600);
    EXPECT_EQ(s_one({{"timestamp", "1797465600000"}, {"close", 2}}).time, 1797465600);

    // No usable time, or no positive price: no candle.
    for (const QJsonObject& bad : {QJsonObject{{"time", "-5"}, {"close", 2}}, QJsonObject{{"time", true}, {"close", 2}},
                                   QJsonObject{{"close", 2}}, QJsonObject{{"ts", 1e300}, {"close", 2}},
                                   QJsonObject{{"ts", 100}, {"open", 0}, {"high", 0}, {"low", 0}, {"close", 0}},
                                   QJsonObject{{"ts", 100}, {"close", "nan"}}})
        EXPECT_TRUE(ZyrCandleReader::parseOhlcArray(s_zyr(QJsonArray{bad, 7, "x"})).isEmpty()) << QJsonDocument(bad).toJson().constData();
}

TEST(CandleReader, MissingPricesAndVolume)
{
    // The one price given stands in for the missing ones, which makes a flat candle at 2 rather
    // than one whose low falls to 0.
    const ZyrCandleData closeOnly = s_one({{"ts", 100}, {"close", 2}});
    EXPECT_DOUBLE_EQ(closeOnly.open, 2);
    EXPECT_DOUBLE_EQ(closeOnly.high, 2);
    EXPECT_DOUBLE_EQ(closeOnly.low, 2);
    EXPECT_DOUBLE_EQ(closeOnly.close, 2);

    struct Case {
        QJsonObject element;
        double volume;
    };
    // A quote volume is turned into base units by dividing by a price: 10 / 2 = 5 at the close,
    // and 10 / 4 = 2.5 at the open when the close is 0. A base volume under either spelling wins
    // over the quote one, so 3 and 7 come through undivided. A base of -1 gives -1.
    const Case cases[] = {
        {{{"ts", 100}, {"close", 2}, {"quote_volume", "10"}}, 5},
        {{{"ts", 100}, {"close", 0}, {"open", 4}, {"quote_volume", "10"}}, 2.5},
        {{{"ts", 100}, {"close", 2}, {"volume_base", 3}, {"volume_quote", 10}}, 3},
        {{{"ts", 100}, {"close", 2}, {"base_amount", "7"}, {"volume_quote", 10}}, 7},
        {{{"ts", 100}, {"close", 2}, {"base", -1}}, -1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(s_one(c.element).volume, c.volume) << QJsonDocument(c.element).toJson().constData();
}

TEST(CandleReader, ReplyShapesAndSizeBound)
{
    QFile file(QString::fromStdString(zyr_test::fakenode_dir() + "/fixtures/srv_dex_history_ohlc.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The flag tells a reply that could not be read from one that holds no candles, since both
    // give an empty array.
    bool ok = false;
    const QList<ZyrCandleData> fixture = ZyrCandleReader::parseOhlcArray(ZyrCandleReader::ohlcArrayOfReply(file.readAll(), &ok));
    EXPECT_TRUE(ok);
    ASSERT_EQ(fixture.size(), 3);
    EXPECT_DOUBLE_EQ(fixture.at(0).volume, 40);
    EXPECT_DOUBLE_EQ(fixture.at(1).high, 1.4);

    const QByteArray candle = R"({"ts":100,"close":2})";
    ZyrCandleEngine engine;
    // The earlier readAll left the file at its end; without going back, this ingest would be
    // handed no bytes.
    file.seek(0);
    EXPECT_TRUE(engine.ingestOhlcReply(file.readAll(), ZyrCandleEngine::Initial));
    EXPECT_EQ(engine.candleCount(), 3);
    // A broken reply is refused as a whole: ingest returns false and the three candles already
    // held stay.
    EXPECT_FALSE(engine.ingestOhlcReply("{", ZyrCandleEngine::Refresh));
    EXPECT_EQ(engine.candleCount(), 3);

    // Three accepted shapes: a bare array, an array under "result", and a "candles" array inside
    // the first element of "result".
    EXPECT_EQ(ZyrCandleReader::ohlcArrayOfReply("[" + candle + "]").size(), 1);
    EXPECT_EQ(ZyrCandleReader::ohlcArrayOfReply(R"({"result":[)" + candle + "]}").size(), 1);
    EXPECT_EQ(ZyrCandleReader::ohlcArrayOfReply(R"({"result":[{"candles":[)" + candle + "]}]}").size(), 1);
    ZyrCandleReader::ohlcArrayOfReply(R"({"result":"no history"})", &ok);
    EXPECT_FALSE(ok);
    // The text is valid JSON with usable candles and goes just past the limit, so its size is the
    // only reason it can be refused.
    QByteArray huge = "[" + candle;
    while (huge.size() <= ZyrCandleReader::kMaxReplyBytes)
        huge += "," + candle;
    huge += "]";
    EXPECT_TRUE(ZyrCandleReader::ohlcArrayOfReply(huge, &ok).isEmpty());
    EXPECT_FALSE(ok);
}

TEST(CandleEngine, IngestModesAndCaps)
{
    ZyrCandleEngine engine;
    QSignalSpy updated(&engine, &ZyrCandleEngine::candlesUpdated);

    // The reply is longer than one ingest takes. The newest 4000 of the 5000 are kept, so the
    // first candle left is number 1000, at 1000 + 1000 * 60 = 61000. The whole reply raises one
    // update signal, not one per candle.
    engine.ingestOhlcResponse(s_zyr(s_series(1000, 5000, 60)), ZyrCandleEngine::Initial);
    ASSERT_EQ(engine.candleCount(), 4000);
    EXPECT_EQ(engine.oldestTimestamp(), 1000 + 1000 * 60);
    EXPECT_EQ(updated.count(), 1);

    // Refresh: the reply wins on the running candle.
    engine.ingestOhlcResponse(s_zyr(QJsonArray{s_candle(engine.newestTimestamp(), 9)}), ZyrCandleEngine::Refresh);
    // A candle with a known time replaces the one held instead of being appended, so the count
    // stays the same.
    EXPECT_EQ(engine.candleCount(), 4000);
    EXPECT_DOUBLE_EQ(engine.getLastCandleInfo().value("close").toDouble(), 9);

    // Older: the series wins where the reply overlaps it.
    const qint64 oldest = engine.oldestTimestamp();
    engine.ingestOhlcResponse(s_zyr(QJsonArray{s_candle(oldest, 5), s_candle(oldest - 60, 5)}), ZyrCandleEngine::Older);
    EXPECT_EQ(engine.oldestTimestamp(), oldest - 60);
    // The candle at oldest - 60 has moved into index 0, so the overlapping one is now at index 1.
    // It keeps its close of 1 although the reply said 5.
    EXPECT_DOUBLE_EQ(engine.getCandle(1).value("close").toDouble(), 1);
    EXPECT_TRUE(engine.hasOlderHistory());

    // An index just outside either end gives an empty map, which callers can test for.
    EXPECT_TRUE(engine.getCandle(-1).isEmpty());
    EXPECT_TRUE(engine.getCandle(engine.candleCount()).isEmpty());
    EXPECT_EQ(engine.getCandle(0).value("time").toLongLong(), oldest - 60);
}

TEST(CandleEngine, FullSeriesStopsAskingForOlderHistory)
{
    ZyrCandleEngine engine;
    const qint64 start = 10'000'000;
    // Both replies stay under the 4000 a single reply may bring, and the second starts where the
    // first ends, so together they make 5900 without a gap or an overlap.
    engine.ingestOhlcResponse(s_zyr(s_series(start, 3900, 60)), ZyrCandleEngine::Initial);
    engine.ingestOhlcResponse(s_zyr(s_series(start + 3900 * 60, 2000, 60)), ZyrCandleEngine::Refresh);
    ASSERT_EQ(engine.candleCount(), 5900);

    // 5900 + 300 is 200 over the series limit of 6000. The cut is made at the old end, so 100 of
    // the 300 older candles remain. The oldest time did move back, which is why asking further is
    // still allowed.
    engine.ingestOhlcResponse(s_zyr(s_series(start - 300 * 60, 300, 60)), ZyrCandleEngine::Older);
    ASSERT_EQ(engine.candleCount(), 6000);
    EXPECT_EQ(engine.oldestTimestamp(), start - 100 * 60); // the 200 oldest dropped
    EXPECT_TRUE(engine.canRequestMore());

    // The series is full: an older window is cut away again, so the query would repeat.
    QSignalSpy olderChanged(&engine, &ZyrCandleEngine::hasOlderHistoryChanged);
    // Taken before the ingest, because the window is built from the oldest candle held at this
    // moment.
    const ZyrHistoryOhlcQuery before = engine.buildOlderQuery();
    engine.ingestOhlcResponse(s_zyr(s_series(before.from, 300, 60)), ZyrCandleEngine::Older);
    EXPECT_EQ(engine.oldestTimestamp(), start - 100 * 60);
    EXPECT_FALSE(engine.hasOlderHistory());
    EXPECT_FALSE(engine.canRequestMore());
    // The flag went from true to false once; the ingest before this spy was made had left it true.
    EXPECT_EQ(olderChanged.count(), 1);
}

TEST(CandleEngine, OlderReplyWithNothingOlderEndsHistory)
{
    ZyrCandleEngine engine;
    engine.ingestOhlcResponse(s_zyr(s_series(100000, 10, 60)), ZyrCandleEngine::Initial);
    // All three times are already in the series, so nothing older arrives and the flag drops. The
    // count of 10 shows that they were merged, not added.
    engine.ingestOhlcResponse(s_zyr(s_series(100000, 3, 60, 7.0)), ZyrCandleEngine::Older);
    EXPECT_FALSE(engine.hasOlderHistory());
    EXPECT_EQ(engine.candleCount(), 10);
}

TEST(CandleEngine, RequestFlagsAndResets)
{
    ZyrCandleEngine engine;
    // A fixed clock makes the end of the initial window an exact number to compare with.
    engine.setClock([]() -> qint64 { return 1797501600; });
    EXPECT_FALSE(engine.canRequestMore()); // empty
    // With no oldest candle there is no point to page back from, so the query comes out unusable
    // rather than starting from time 0.
    EXPECT_FALSE(engine.buildOlderQuery().isUsable());
    EXPECT_EQ(engine.buildInitialQuery().bucket, 86400);
    EXPECT_EQ(engine.buildInitialQuery().to, 1797501600);

    engine.ingestOhlcResponse(s_zyr(s_series(1797000000, 3, 86400)), ZyrCandleEngine::Initial);
    EXPECT_TRUE(engine.canRequestMore());
    // Blocks a second request while one is open. It is separate from the history flag: clearing it
    // does not bring back a history already marked as ended, as the next lines show.
    engine.setLoadMoreInFlight(true);
    EXPECT_FALSE(engine.canRequestMore());
    engine.setLoadMoreInFlight(false);
    engine.markNoOlderHistory();
    EXPECT_FALSE(engine.canRequestMore());

    // Made after the ingest above, so it counts only what setContext raises.
    QSignalSpy updated(&engine, &ZyrCandleEngine::candlesUpdated);
    // A new pair empties the series and lifts the "no older history" mark, which belonged to the
    // pair before.
    engine.setContext("Dunmoor", "ZORB/QAV");
    engine.setContext("Dunmoor", "ZORB/QAV"); // unchanged: nothing
    EXPECT_EQ(updated.count(), 1);
    EXPECT_TRUE(engine.hasOlderHistory());
    EXPECT_EQ(engine.candleCount(), 0);

    // Fills the series and ends its history again, so the change of timeframe below has both to
    // reset.
    engine.ingestOhlcResponse(s_zyr(s_series(1797000000, 3, 3600)), ZyrCandleEngine::Initial);
    engine.markNoOlderHistory();
    // Candles of another bucket width cannot be merged with the new ones, so the series is emptied
    // as it is for a new pair.
    engine.setTimeframe(ZyrChartTimeframe::OneHour);
    EXPECT_EQ(engine.bucketSeconds(), 3600);
    EXPECT_EQ(engine.candleCount(), 0);
    engine.ingestOhlcResponse(s_zyr(s_series(1797000000, 3, 3600)), ZyrCandleEngine::Initial);
    EXPECT_TRUE(engine.canRequestMore());
    // The window ends one bucket before the oldest candle, so that candle is not asked for again.
    EXPECT_EQ(engine.buildOlderQuery().to, 1797000000 - 3600);
}

TEST(CandleEngine, AnalysisIsRecomputedAfterIngest)
{
    ZyrCandleEngine engine;
    // An empty series answers 0 for its bounds.
    EXPECT_EQ(engine.minTime(), 0);
    EXPECT_DOUBLE_EQ(engine.maxPrice(), 0);
    engine.ingestOhlcResponse(s_zyr(QJsonArray{s_candle(100, 2), s_candle(200, 4)}), ZyrCandleEngine::Initial);
    EXPECT_EQ(engine.minTime(), 100);
    EXPECT_EQ(engine.maxTime(), 200);
    // The bounds come from lows and highs, not closes: 2 / 2 = 1 and 4 + 1 = 5.
    EXPECT_DOUBLE_EQ(engine.minPrice(), 1);
    EXPECT_DOUBLE_EQ(engine.maxPrice(), 5);
    // The bounds have been read once by now, so a value kept from before this ingest would still
    // show 5 instead of 10 + 1 = 11.
    engine.ingestOhlcResponse(s_zyr(QJsonArray{s_candle(300, 10)}), ZyrCandleEngine::Refresh);
    EXPECT_DOUBLE_EQ(engine.maxPrice(), 11);
}

} // namespace
