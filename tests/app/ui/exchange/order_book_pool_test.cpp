// The exchange order list read on the thread pool: the same book as a read on the GUI thread,
// reply by reply; the GUI thread goes on while a read is held; a result is dropped when a newer
// reply waits, the pair changes or the book is reset.
#include "app/ui/exchange/zyr_order_book_worker.h"
#include "tests/support/zyr_test_time.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

// n open orders of the pair (buys and sells at random rates around 0.75), some closed, some
// of another pair, some with amounts below the minimum.
QByteArray s_xchOrders(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    QJsonArray orders;
    for (int i = 0; i < n; ++i) {
        const bool buy = rng() % 2;
        const int kind = int(rng() % 20);
        const double rate = buy ? 0.5 + (rng() % 5000) * 0.0001 : 1.0 / (0.5 + (rng() % 5000) * 0.0001);
        orders.append(QJsonObject{{"status", kind == 0 ? "CLOSED" : "OPENED"},
                                  {"buy_token", buy ? "ZORB" : kind == 1 ? "QAV" : "KELT"},
                                  {"sell_token", buy ? "KELT" : "ZORB"},
                                  {"rate", QString::number(rate, 'f', int(4 + rng() % 12))},
                                  {"amount", kind == 2 ? QStringLiteral("0.00001") : QString::number(0.5 + rng() % 170 / 10.0)}});
    }
    return QJsonDocument(QJsonObject{{"Dunmoor", orders}}).toJson(QJsonDocument::Compact);
}

QStringList s_xchState(const OrderBookWorker& w)
{
    QStringList out{w.sellMaxTotal(), w.buyMaxTotal()};
    for (const QList<OrderInfo>* side : {&w.buyOrders(), &w.sellOrders()})
        for (const OrderInfo& l : *side)
            out << l.price + '|' + l.amount + '|' + l.total + '|' + QString::number(l.filled, 'g', 17);
    return out;
}

bool s_xchSettled(const OrderBookWorker& w)
{
    return QTest::qWaitFor([&] { return w.readsIdle(); }, zyr_test::scaled_ms(30000));
}

void s_xchPair(OrderBookWorker& w, qsizetype inlineLimit)
{
    w.setInlineLimit(inlineLimit);
    w.setTokenPair("ZORB", "KELT", "Dunmoor");
    w.setCurrentRate("0.75");
}

}  // namespace

TEST(OrderBookWorkerPool, PoolReadGivesTheSameBookReplyByReply)
{
    OrderBookWorker inlineWorker(nullptr);
    OrderBookWorker pooled(nullptr);
    s_xchPair(inlineWorker, std::numeric_limits<qsizetype>::max());
    s_xchPair(pooled, 0);
    const QList<QByteArray> replies{s_xchOrders(3000, 1), s_xchOrders(2500, 2), "not json", s_xchOrders(10, 3)};
    for (qsizetype i = 0; i < replies.size(); ++i) {
        for (OrderBookWorker* w : {&inlineWorker, &pooled}) {
            w->setBookRoundPower(i % 2 ? QStringLiteral("0.001") : QStringLiteral("0.0001"));
            w->setBookModel(replies[i]);
        }
        ASSERT_TRUE(s_xchSettled(pooled));
        EXPECT_EQ(s_xchState(pooled), s_xchState(inlineWorker)) << "reply " << i;
    }
    EXPECT_FALSE(pooled.buyOrders().isEmpty());
}

TEST(OrderBookWorkerPool, HeldReadKeepsTheGuiThreadFreeAndStaleResultsAreDropped)
{
    OrderBookWorker expected(nullptr);
    s_xchPair(expected, std::numeric_limits<qsizetype>::max());
    const QByteArray newest = s_xchOrders(800, 6);
    expected.setBookModel(newest);

    OrderBookWorker worker(nullptr);
    s_xchPair(worker, 0);
    QSemaphore started;
    QSemaphore release;
    worker.setReadGate([&] {
        started.release();
        release.acquire();
    });
    worker.setBookModel(s_xchOrders(800, 4));
    started.acquire();
    bool ticked = false;
    QTimer::singleShot(0, [&ticked] { ticked = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticked; }, zyr_test::scaled_ms(5000)));
    worker.setBookModel(s_xchOrders(800, 5));
    worker.setBookModel(newest);
    EXPECT_TRUE(worker.buyOrders().isEmpty());
    release.release(2);
    ASSERT_TRUE(s_xchSettled(worker));
    EXPECT_EQ(s_xchState(worker), s_xchState(expected));

    // A reset, and a change of pair, drop the read in flight.
    for (bool reset : {true, false}) {
        worker.setBookModel(s_xchOrders(700, 7));
        started.acquire();
        if (reset)
            worker.resetBookModel();
        else
            worker.setTokenPair("ZORB", "QAV", "Dunmoor");
        const QStringList before = s_xchState(worker);
        release.release();
        ASSERT_TRUE(s_xchSettled(worker));
        EXPECT_EQ(s_xchState(worker), before) << (reset ? "reset" : "pair change");
    }
    worker.setReadGate({});
}
