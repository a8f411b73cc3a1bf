// Large DEX replies read on the thread pool: the order book and the chart worker's trades give
// what a reading on the main thread gives, reply by reply; while a read is held the main thread
// goes on; replies are taken in the order they came, a waiting newer book replaces an older
// one, and a pair change drops the read in flight.
#include "app/ui/srv_dex/zyr_srv_dex_chart_worker.h"
#include "app/ui/srv_dex/zyr_srv_dex_order_book_worker.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <limits>
#include <random>

namespace {

constexpr qint64 kPoolNow = 1797501600;

qint64 s_poolNow() { return kPoolNow; }

void s_quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// A book of `levels` levels per side at 18-decimal prices around 1.5, in a random order or in
// price order; `seed` changes every number.
QByteArray s_poolBook(int levels, unsigned seed, bool ordered)
{
    std::mt19937_64 rng(seed);
    const auto price18 = [&rng](int whole) {
        return QStringLiteral("%1.%2").arg(whole).arg(rng() % 1000000000000000000ULL, 18, 10, QLatin1Char('0'));
    };
    QJsonArray sides[2];
    for (int side = 0; side < 2; ++side) {
        QList<QJsonObject> list;
        for (int i = 0; i < levels; ++i)
            list.append(QJsonObject{{"price", price18(1 + side)},
                                    {"volume_base", price18(int(rng() % 50))},
                                    {"volume_quote", price18(int(rng() % 90))},
                                    {"orders", int(rng() % 4)}});
        if (ordered)
            std::sort(list.begin(), list.end(), [](const QJsonObject& a, const QJsonObject& b) {
                return a.value("price").toString() > b.value("price").toString();
            });
        for (const QJsonObject& o : list)
            sides[side].append(o);
    }
    return QJsonDocument(QJsonObject{{"result", QJsonObject{{"best_ask", "2.0"}, {"best_bid", "1.9"}, {"spread", "0.1"},
                                                            {"mid", "1.95"}, {"asks", sides[1]}, {"bids", sides[0]}}}})
        .toJson(QJsonDocument::Compact);
}

QStringList s_bookState(const ZyrSrvDexOrderBookWorker& w)
{
    QStringList out{w.bestAsk(), w.bestBid(), w.spread(), w.midPrice(), w.precisionSteps().join(','),
                    w.currentPrecision(), QString::number(w.currentPrecisionIndex()),
                    QString::number(w.buyRatio(), 'g', 17), QString::number(w.sellRatio(), 'g', 17)};
    for (const ZyrSrvDexOrderBookModel* model : {w.asksModel(), w.bidsModel()})
        for (int i = 0; i < model->size(); ++i) {
            const ZyrSrvDexOrderBookItem& l = model->at(i);
            out << QStringList{l.price, l.volumeBase, l.volumeQuote, l.amount, l.total, QString::number(l.depth, 'g', 17),
                               l.side, QString::number(l.ordersCount)}
                       .join('|');
        }
    return out;
}

bool s_settled(const std::function<bool()>& idle)
{
    return QTest::qWaitFor([&] { return idle(); }, zyr_test::scaled_ms(30000));
}

// One worker reading every reply on the calling thread, one reading every reply on the pool.
template <class Worker>
void s_inlineAndPooled(Worker& inlineWorker, Worker& pooled)
{
    inlineWorker.setInlineLimit(std::numeric_limits<qsizetype>::max());
    pooled.setInlineLimit(0);
}

struct PoolHold {
    QSemaphore started;
    QSemaphore release;
    ZyrSerialPoolReads::Gate gate()
    {
        return [this] {
            started.release();
            release.acquire();
        };
    }
};

TEST(DexPoolReads, BookReadOnThePoolGivesTheSameBookReplyByReply)
{
    const QtMessageHandler previous = qInstallMessageHandler(s_quiet);
    ZyrSrvDexOrderBookWorker inlineWorker;
    ZyrSrvDexOrderBookWorker pooled;
    s_inlineAndPooled(inlineWorker, pooled);
    QSignalSpy inlineUpdates(&inlineWorker, &ZyrSrvDexOrderBookWorker::orderBookUpdated);
    QSignalSpy pooledUpdates(&pooled, &ZyrSrvDexOrderBookWorker::orderBookUpdated);
    QSignalSpy pooledSteps(&pooled, &ZyrSrvDexOrderBookWorker::precisionStepsChanged);
    for (ZyrSrvDexOrderBookWorker* w : {&inlineWorker, &pooled})
        w->setCurrentPair("ZORB", "QAV", "Dunmoor");

    const QByteArray shuffled = s_poolBook(1500, 1, false);
    // Steps between replies: a reply, the same again (digest skip), a change of precision,
    // an ordered reply, a reply that is not JSON, a new shuffled one.
    const QList<std::function<void(ZyrSrvDexOrderBookWorker&)>> steps{
        [&](ZyrSrvDexOrderBookWorker& w) { w.updateFromJson(shuffled); },
        [&](ZyrSrvDexOrderBookWorker& w) { w.updateFromJson(shuffled); },
        [](ZyrSrvDexOrderBookWorker& w) { w.setCurrentPrecision(QStringLiteral("0.01")); },
        [](ZyrSrvDexOrderBookWorker& w) { w.updateFromJson(s_poolBook(1200, 2, true)); },
        [](ZyrSrvDexOrderBookWorker& w) { w.updateFromJson("{not json"); },
        [](ZyrSrvDexOrderBookWorker& w) { w.updateFromJson(s_poolBook(900, 3, false)); },
    };
    for (qsizetype i = 0; i < steps.size(); ++i) {
        steps[i](inlineWorker);
        steps[i](pooled);
        ASSERT_TRUE(s_settled([&] { return pooled.readsIdle(); }));
        EXPECT_EQ(s_bookState(pooled), s_bookState(inlineWorker)) << "after step " << i;
        EXPECT_EQ(pooledUpdates.size(), inlineUpdates.size()) << "after step " << i;
    }
    EXPECT_EQ(pooled.asksCount(), 100); // 2.00 .. 2.99 at "0.01"
    EXPECT_EQ(pooledSteps.size(), 2);    // the pair's clear and the first reply
    qInstallMessageHandler(previous);
}

TEST(DexPoolReads, BookReadKeepsTheMainThreadFreeAndTheNewestReplyWins)
{
    ZyrSrvDexOrderBookWorker expected;
    expected.setCurrentPair("ZORB", "QAV", "Dunmoor");
    const QByteArray newest = s_poolBook(800, 6, true);
    expected.updateFromJson(newest);

    ZyrSrvDexOrderBookWorker worker;
    worker.setCurrentPair("ZORB", "QAV", "Dunmoor");
    worker.setInlineLimit(0);
    PoolHold hold;
    worker.setReadGate(hold.gate());
    QSignalSpy updates(&worker, &ZyrSrvDexOrderBookWorker::orderBookUpdated);

    worker.updateFromJson(s_poolBook(800, 4, false));
    hold.started.acquire(); // the first read is held on the pool
    // Meanwhile the main thread runs its events and takes further replies without waiting.
    bool ticked = false;
    QTimer::singleShot(0, [&ticked] { ticked = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticked; }, zyr_test::scaled_ms(5000)));
    worker.updateFromJson(s_poolBook(800, 5, false));
    worker.updateFromJson(newest);
    EXPECT_EQ(worker.asksCount(), 0);
    EXPECT_FALSE(worker.readsIdle());

    // The held read finishes after newer replies came: its result is dropped, and of the
    // waiting replies only the newest is read.
    hold.release.release(2);
    ASSERT_TRUE(s_settled([&] { return worker.readsIdle(); }));
    EXPECT_EQ(updates.size(), 1);
    EXPECT_EQ(s_bookState(worker), s_bookState(expected));
    worker.setReadGate({});
}

TEST(DexPoolReads, PairChangeDropsTheBookReadInFlight)
{
    ZyrSrvDexOrderBookWorker worker;
    worker.setCurrentPair("ZORB", "QAV", "Dunmoor");
    worker.setInlineLimit(0);
    PoolHold hold;
    worker.setReadGate(hold.gate());
    worker.updateFromJson(s_poolBook(300, 7, false));
    hold.started.acquire();
    worker.setCurrentPair("KELT", "QAV", "Dunmoor");
    hold.release.release();
    ASSERT_TRUE(s_settled([&] { return worker.readsIdle(); }));
    EXPECT_EQ(worker.asksCount(), 0);
    EXPECT_TRUE(worker.precisionSteps().isEmpty());

    // The same bytes for the new pair are read again, not skipped by the dropped digest.
    worker.setReadGate({});
    worker.updateFromJson(s_poolBook(300, 7, false));
    ASSERT_TRUE(s_settled([&] { return worker.readsIdle(); }));
    EXPECT_GT(worker.asksCount(), 0);
}

// --- Trades.

QJsonObject s_poolTrade(int n, const QJsonValue& price)
{
    return QJsonObject{{"tx_hash", QStringLiteral("0x%1").arg(n, 64, 16, QLatin1Char('0'))},
                       {"ts", kPoolNow - 90000 + n * 37 % 90000},
                       {"price", price},
                       {"base", 1.0 + n % 7},
                       {"quote", 2.0 + n % 5}};
}

QJsonArray s_poolJoin(QJsonArray a, const QJsonArray& b)
{
    for (const QJsonValue& v : b)
        a.append(v);
    return a;
}

QByteArray s_poolTrades(const QJsonArray& trades, const QString& pair = QStringLiteral("ZORB/QAV"))
{
    return QJsonDocument(QJsonObject{{"result", QJsonArray{QJsonObject{{"pair", pair}, {"trades", trades}}}}})
        .toJson(QJsonDocument::Compact);
}

QJsonArray s_poolTradeRange(int first, int count)
{
    QJsonArray out;
    for (int n = first; n < first + count; ++n)
        out.append(s_poolTrade(n, QString::number(1.5 + (n % 300) * 0.001, 'f', 6)));
    return out;
}

QStringList s_chartState(const ZyrSrvDexChartWorker& w)
{
    QStringList out{w.currentPrice(), w.priceChange(), w.high24h(), w.low24h(), w.volumeBase(), w.volumeQuote(),
                    w.high24hFull(), w.low24hFull(), w.volumeBaseFull(), w.volumeQuoteFull(),
                    QString::number(w.tradesCount()), QString::number(w.isPriceUp()),
                    QString::number(w.newestTradeTimestamp())};
    for (const ZyrSrvDexTradeItem& t : w.sortedTrades())
        out << QStringLiteral("%1|%2|%3|%4|%5").arg(t.txHash).arg(t.ts).arg(t.priceText).arg(t.base).arg(t.quote);
    const ZyrSrvDexCandleModel* candles = w.candleModel();
    for (int i = 0; i < candles->size(); ++i) {
        const ZyrSrvDexCandleItem& c = candles->at(i);
        out << QStringLiteral("c%1|%2|%3|%4|%5|%6").arg(c.time).arg(c.open).arg(c.high).arg(c.low).arg(c.close).arg(c.volume);
    }
    out << QString::number(w.priceModel()->size());
    return out;
}

TEST(DexPoolReads, TradesReadOnThePoolGiveTheSameChartReplyByReply)
{
    const QtMessageHandler previous = qInstallMessageHandler(s_quiet);
    // A first reply with a trade repeated inside it and one without a price; then its priced
    // version with new trades; the same bytes again; a reply for another pair; and one more.
    QJsonArray first = s_poolTradeRange(0, 2000);
    first.append(s_poolTrade(5, "1.7"));
    first.append(s_poolTrade(5000, 0));
    const QJsonArray second = s_poolJoin({s_poolTrade(5000, "1.9"), s_poolTrade(5001, "1.8")}, s_poolTradeRange(1990, 500));
    const QList<QByteArray> replies{s_poolTrades(first), s_poolTrades(second), s_poolTrades(second),
                                    s_poolTrades(s_poolTradeRange(9000, 50), QStringLiteral("KELT/QAV")),
                                    s_poolTrades(s_poolTradeRange(3000, 700))};
    for (bool fromEngine : {true, false}) {
        ZyrSrvDexChartWorker inlineWorker;
        ZyrSrvDexChartWorker pooled;
        s_inlineAndPooled(inlineWorker, pooled);
        QSignalSpy inlineStats(&inlineWorker, &ZyrSrvDexChartWorker::statsUpdated);
        QSignalSpy pooledStats(&pooled, &ZyrSrvDexChartWorker::statsUpdated);
        for (ZyrSrvDexChartWorker* w : {&inlineWorker, &pooled}) {
            w->setClock(&s_poolNow);
            w->candlesFromEngine = fromEngine;
            w->setCurrentPair("ZORB", "QAV", "Dunmoor");
        }
        for (qsizetype i = 0; i < replies.size(); ++i) {
            inlineWorker.updateTrades(replies[i]);
            pooled.updateTrades(replies[i]);
            ASSERT_TRUE(s_settled([&] { return pooled.readsIdle(); }));
            EXPECT_EQ(s_chartState(pooled), s_chartState(inlineWorker)) << "reply " << i << " engine " << fromEngine;
            EXPECT_EQ(pooledStats.size(), inlineStats.size()) << "reply " << i << " engine " << fromEngine;
        }
        EXPECT_EQ(pooled.tradesCount(), 2001 + 1 + 490 + 700);
    }
    qInstallMessageHandler(previous);
}

TEST(DexPoolReads, TradesRepliesAreTakenInTheOrderTheyCame)
{
    const QByteArray a = s_poolTrades(s_poolJoin({s_poolTrade(1, 0)}, s_poolTradeRange(10, 300)));
    const QByteArray b = s_poolTrades(s_poolJoin({s_poolTrade(1, "2.5")}, s_poolTradeRange(200, 300)));
    ZyrSrvDexChartWorker expected;
    expected.setClock(&s_poolNow);
    expected.setCurrentPair("ZORB", "QAV", "Dunmoor");
    expected.updateTrades(a);
    expected.updateTrades(b);

    ZyrSrvDexChartWorker worker;
    worker.setClock(&s_poolNow);
    worker.setCurrentPair("ZORB", "QAV", "Dunmoor");
    worker.setInlineLimit(0);
    PoolHold hold;
    worker.setReadGate(hold.gate());
    QSignalSpy taken(&worker, &ZyrSrvDexChartWorker::tradesTaken);
    worker.updateTrades(a);
    hold.started.acquire();
    // A small reply while the large one is read waits its turn instead of going first.
    worker.setInlineLimit(std::numeric_limits<qsizetype>::max());
    worker.updateTrades(b);
    EXPECT_EQ(worker.tradesCount(), 0);
    hold.release.release(2);
    ASSERT_TRUE(s_settled([&] { return worker.readsIdle(); }));
    EXPECT_EQ(taken.size(), 2);
    EXPECT_EQ(s_chartState(worker), s_chartState(expected));

    // A pair change drops the read in flight and the replies waiting behind it.
    worker.setInlineLimit(0);
    worker.updateTrades(s_poolTrades(s_poolTradeRange(600, 50)));
    hold.started.acquire();
    worker.updateTrades(s_poolTrades(s_poolTradeRange(700, 50)));
    worker.setCurrentPair("KELT", "QAV", "Dunmoor");
    hold.release.release(2);
    ASSERT_TRUE(s_settled([&] { return worker.readsIdle(); }));
    EXPECT_EQ(worker.tradesCount(), 0);
    EXPECT_EQ(taken.size(), 2);
    worker.setReadGate({});
}

} // namespace
