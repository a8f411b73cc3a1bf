// The DEX order book: level reading (bad levels skipped, never grouped under "0"), price
// rounding and grouping on fixed point, depths and shares, precision steps and the choice of
// precision, digest and grouping-key skips, the pair reset, and a large book's sides grouped
// at once.
#include "tests/support/zyr_test_paths.h"
#include "app/ui/srv_dex/zyr_srv_dex_order_book_worker.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <random>

namespace {

QJsonObject s_level(const QString& price, const QString& amount, const QString& total, int orders = 1)
{
    return QJsonObject{{"price", price}, {"volume_base", amount}, {"volume_quote", total}, {"orders", orders}};
}

QByteArray s_book(const QJsonArray& asks, const QJsonArray& bids, const QString& bestAsk = "1.2")
{
    return QJsonDocument(QJsonObject{{"result", QJsonObject{{"best_ask", bestAsk}, {"best_bid", "1.1"}, {"spread", "0.1"},
                                                            {"mid", "1.15"}, {"asks", asks}, {"bids", bids}}}})
        .toJson(QJsonDocument::Compact);
}

QByteArray s_fixture()
{
    QFile file(QString::fromStdString(zyr_test::fakenode_dir() + "/fixtures/srv_dex_orderbook.json"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SrvDexOrderBook, RoundPrice)
{
    // Each row is price, precision and expected text. Rounding goes down to a multiple of the
    // precision, so 1.26 at 0.1 is 1.2 and 0.05 at 0.1 is a bare 0. Whole results keep one
    // decimal, and an empty price or precision gives the price back untouched. The last row has 24
    // whole digits: with 18 decimals that makes 42 digits, while 128 bits hold at most 39.
    const char* const cases[][3] = {
        {"1.234", "0.1", "1.2"},  {"1.26", "0.1", "1.2"},    {"1.234", "0.01", "1.23"}, {"0.05", "0.1", "0"},
        {"5", "1", "5.0"},        {"123.45", "10", "120.0"}, {"0.1", "0.1", "0.1"},     {"", "0.1", ""},
        {"1.5", "", "1.5"},       {"7.123456789012345678", "0.000000000000000001", "7.123456789012345678"},
        {"123456789012345678901234.5", "1000", "123456789012345678901000.0"}, // beyond 128 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZyrSrvDexOrderBook::roundPrice(c[0], c[1]), QString::fromLatin1(c[2])) << c[0] << " at " << c[1];
}

TEST(SrvDexOrderBook, MagnitudeAndSteps)
{
    // The magnitude is the power of ten of the first nonzero digit: 123.45 starts at 10^2, 0.00123
    // at 10^-3. Zero and empty text have no such digit and give 0.
    EXPECT_EQ(ZyrSrvDexOrderBook::orderOfMagnitude("123.45"), 2);
    EXPECT_EQ(ZyrSrvDexOrderBook::orderOfMagnitude("5"), 0);
    EXPECT_EQ(ZyrSrvDexOrderBook::orderOfMagnitude("0.00123"), -3);
    EXPECT_EQ(ZyrSrvDexOrderBook::orderOfMagnitude("0"), 0);
    EXPECT_EQ(ZyrSrvDexOrderBook::orderOfMagnitude(""), 0);
    // For magnitude m the steps run from 10^(m-6) up to 10^(m-1), with 5*10^(m-3) put in after the
    // fourth. With m = 2 that is 0.0001 to 10, with 0.5 between 0.1 and 1.
    EXPECT_EQ(ZyrSrvDexOrderBook::precisionSteps(2),
              QStringList({"0.0001", "0.001", "0.01", "0.1", "0.5", "1", "10"}));
    EXPECT_EQ(ZyrSrvDexOrderBook::precisionSteps(-3),
              QStringList({"0.000000001", "0.00000001", "0.0000001", "0.000001", "0.000005", "0.00001", "0.0001"}));
    // Near the 18-decimal floor the steps collapse to 10^-18.
    EXPECT_EQ(ZyrSrvDexOrderBook::precisionSteps(-16).first(), "0.000000000000000001");
    // Without the floor, magnitude -16 would start at 10^-22. Everything under 10^-18 is raised to
    // it and the repeats are merged, so of seven steps only 10^-18 and 10^-17 remain.
    EXPECT_EQ(ZyrSrvDexOrderBook::precisionSteps(-16), QStringList({"0.000000000000000001", "0.00000000000000001"}));
}

TEST(SrvDexOrderBook, ReadSkipsLevelsThatAreNotNumbers)
{
    ZyrSrvDexOrderBookReply reply;
    // Four entries must be skipped: the price abc, the empty amount, the negative price and the
    // bare number 5. A total is not needed to keep a level, so n/a and a missing volume_quote both
    // pass.
    const QJsonArray asks{s_level("1.2", "1.0", "1.2"), s_level("abc", "1.0", "1.0"), s_level("1.3", "", "1.3"),
                          s_level("-1.3", "1.0", "1.3"), QJsonValue(5), s_level("1.4", "2.0", "n/a"),
                          QJsonObject{{"price", "1.45"}, {"volume_base", "1.0"}, {"orders", 9e18}}};
    ASSERT_EQ(ZyrSrvDexOrderBook::read(s_book(asks, {}), reply), ZyrSrvDexOrderBook::Ok);
    EXPECT_EQ(reply.skippedLevels, 4);
    ASSERT_EQ(reply.asks.size(), 3);
    EXPECT_EQ(reply.asks.at(1).total, "n/a");
    EXPECT_EQ(reply.asks.at(2).ordersCount, 1000000000); // capped: sums of counts stay in range
    EXPECT_EQ(reply.bestAsk, "1.2");
    const QList<ZyrSrvDexOrderBookItem> grouped = ZyrSrvDexOrderBook::group(reply.asks, "0.1");
    ASSERT_EQ(grouped.size(), 2);
    // Asks are grouped from the highest price down, so the first group is 1.4, made of 1.4 and
    // 1.45: one order plus the capped 1000000000.
    EXPECT_EQ(grouped.at(0).ordersCount, 1000000001);
    for (const ZyrSrvDexOrderBookItem& level : grouped)
        EXPECT_NE(level.price, "0");

    EXPECT_EQ(ZyrSrvDexOrderBook::read(QByteArray("nope"), reply), ZyrSrvDexOrderBook::NotJson);
    EXPECT_EQ(ZyrSrvDexOrderBook::read(QByteArray(R"({"result":[]})"), reply), ZyrSrvDexOrderBook::Empty);
    // A buffer of spaces is not JSON either, so TooLarge instead of NotJson shows that the size is
    // judged before the text is parsed.
    QByteArray huge(ZyrSrvDexOrderBook::kMaxReplyBytes + 1, ' ');
    EXPECT_EQ(ZyrSrvDexOrderBook::read(huge, reply), ZyrSrvDexOrderBook::TooLarge);
}

struct OrderBookWorkerTest : ::testing::Test {
    // The worker must be declared before the testers: they take its models when they are built,
    // and members are destroyed in reverse order, so the testers go first.
    ZyrSrvDexOrderBookWorker worker;
    QAbstractItemModelTester asksTester{worker.asksModel(), QAbstractItemModelTester::FailureReportingMode::Fatal};
    QAbstractItemModelTester bidsTester{worker.bidsModel(), QAbstractItemModelTester::FailureReportingMode::Fatal};

    void SetUp() override { worker.setCurrentPair("ZORB", "QAV", "Dunmoor"); }
};

TEST_F(OrderBookWorkerTest, FixtureGroupedAtDefaultPrecision)
{
    QSignalSpy steps(&worker, &ZyrSrvDexOrderBookWorker::precisionStepsChanged);
    worker.updateFromJson(s_fixture());
    EXPECT_EQ(steps.count(), 1);
    EXPECT_EQ(worker.precisionSteps(), QStringList({"0.000001", "0.00001", "0.0001", "0.001", "0.005", "0.01", "0.1"}));
    EXPECT_EQ(worker.currentPrecision(), "0.001");
    EXPECT_EQ(worker.currentPrecisionIndex(), 3);
    EXPECT_EQ(worker.bestAsk(), "1.234");
    EXPECT_EQ(worker.midPrice(), "1.207");

    worker.setCurrentPrecision("0.1");
    EXPECT_EQ(worker.currentPrecisionIndex(), 6);
    ASSERT_EQ(worker.asksCount(), 1);
    const QVariantMap ask = worker.getAsk(0);
    EXPECT_EQ(ask.value("price").toString(), "1.2");
    EXPECT_EQ(ask.value("amount").toString(), "14.0");
    // 17.38 cannot come from the rounded price, since 1.2 times 14.0 is 16.8: a group's total
    // comes from its levels' own quote volumes.
    EXPECT_EQ(ask.value("total").toString(), "17.38");
    EXPECT_EQ(ask.value("volumeQuote").toString(), "17.38");
    EXPECT_EQ(ask.value("ordersCount").toInt(), 3);
    // Bids from highest to lowest; 0.05 falls under "0"; a level without "orders" counts one.
    ASSERT_EQ(worker.bidsCount(), 3);
    EXPECT_EQ(worker.getBid(0).value("price").toString(), "1.1");
    EXPECT_EQ(worker.getBid(1).value("price").toString(), "1.0");
    EXPECT_EQ(worker.getBid(1).value("ordersCount").toInt(), 1);
    EXPECT_EQ(worker.getBid(2).value("price").toString(), "0");
    EXPECT_EQ(worker.getBid(2).value("amount").toString(), "20.0"); // a group of one keeps its texts
    EXPECT_TRUE(worker.getAsk(-1).isEmpty());

    worker.setCurrentPrecision("0.01");
    ASSERT_EQ(worker.asksCount(), 2);
    EXPECT_EQ(worker.getAsk(0).value("price").toString(), "1.26");
    EXPECT_EQ(worker.getAsk(1).value("price").toString(), "1.23"); // the lowest ask is last
}

TEST_F(OrderBookWorkerTest, DepthsAndShares)
{
    worker.updateFromJson(s_book({s_level("1.3", "10.0", "30.0")}, {s_level("1.1", "1.0", "10.0"), s_level("1.0", "1.0", "5.0")}));
    worker.setCurrentPrecision("0.1");
    ASSERT_EQ(worker.bidsCount(), 2);
    // Depth is a row's total against the largest total on its own side: the bids give 10/10 and
    // 5/10, and the ask's 30 plays no part.
    EXPECT_DOUBLE_EQ(worker.getBid(0).value("depth").toDouble(), 1);
    EXPECT_DOUBLE_EQ(worker.getBid(1).value("depth").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(worker.buyRatio(), 15.0 / 45.0);
    worker.clear();
    // With nothing on either side the shares would be 0 divided by 0; they are fixed at one half
    // each instead.
    EXPECT_DOUBLE_EQ(worker.buyRatio(), 0.5);
    EXPECT_DOUBLE_EQ(worker.sellRatio(), 0.5);

    worker.updateFromJson(s_book({s_level("1.3", "10.0", "30.0")}, {s_level("1.1", "1.0", "10.0")}));
    EXPECT_DOUBLE_EQ(worker.buyRatio(), 0.25);
    EXPECT_DOUBLE_EQ(worker.sellRatio(), 0.75);
}

TEST_F(OrderBookWorkerTest, SkipsRepeatedRepliesAndUnchangedGrouping)
{
    const QByteArray reply = s_book({s_level("1.3", "10.0", "30.0"), s_level("1.25", "1.0", "1.25")}, {});
    QSignalSpy updated(&worker, &ZyrSrvDexOrderBookWorker::orderBookUpdated);
    worker.updateFromJson(reply);
    EXPECT_EQ(updated.count(), 1);
    worker.updateFromJson(reply);
    EXPECT_EQ(updated.count(), 1);
    // Only an amount deep in the book changed: same counts and first prices, models kept.
    worker.updateFromJson(s_book({s_level("1.3", "10.0", "30.0"), s_level("1.25", "2.0", "2.5")}, {}));
    EXPECT_EQ(updated.count(), 1);
    // The last reply carried 2.0 for this level, so 1.0 proves that the rows were not rebuilt.
    EXPECT_EQ(worker.getAsk(1).value("amount").toString(), "1.0");
}

TEST_F(OrderBookWorkerTest, PrecisionOutsideTheStepsAndPairChange)
{
    worker.updateFromJson(s_book({s_level("1.234", "1.0", "1.0"), s_level("1.26", "1.0", "1.0")}, {}));
    QSignalSpy precision(&worker, &ZyrSrvDexOrderBookWorker::currentPrecisionChanged);
    // 0.5 is not among the steps of magnitude 0, yet it is accepted: the index becomes -1 and both
    // asks fall to 1.0, since 1.26 holds two whole steps of 0.5.
    worker.setCurrentPrecision("0.5");
    EXPECT_EQ(precision.count(), 1);
    EXPECT_EQ(worker.currentPrecisionIndex(), -1);
    ASSERT_EQ(worker.asksCount(), 1);
    EXPECT_EQ(worker.getAsk(0).value("price").toString(), "1.0");
    worker.setCurrentPrecision("0.5");
    worker.setCurrentPrecision("");
    EXPECT_EQ(precision.count(), 1);

    // The choice survives a reply of the same magnitude only when it is among the steps.
    worker.setCurrentPrecision("0.005");
    worker.updateFromJson(s_book({s_level("1.5", "1.0", "1.0")}, {}));
    EXPECT_EQ(worker.currentPrecision(), "0.005");
    EXPECT_EQ(worker.currentPrecisionIndex(), 4);
    // 150.5 has magnitude 2, whose steps do not include 0.005, so the choice goes back to index 3,
    // now 0.1. The reply's best ask is still 1.2, so the magnitude is taken from the level.
    worker.updateFromJson(s_book({s_level("150.5", "1.0", "1.0")}, {}));
    EXPECT_EQ(worker.currentPrecision(), "0.1");

    // Only the last argument differs from SetUp, and that alone must empty the book, the steps and
    // the best ask. The index still reads 3 while there are no steps.
    worker.setCurrentPair("ZORB", "QAV", "Pravon");
    EXPECT_EQ(worker.asksCount(), 0);
    EXPECT_TRUE(worker.precisionSteps().isEmpty());
    EXPECT_EQ(worker.currentPrecisionIndex(), 3);
    EXPECT_TRUE(worker.bestAsk().isEmpty());
}

// Every field of a side's rows, one text per row.
QStringList s_rows(const QList<ZyrSrvDexOrderBookItem>& rows)
{
    QStringList out;
    // Depth is written with 17 significant digits, which tells any two different doubles apart, so
    // even a last-bit difference shows.
    for (const ZyrSrvDexOrderBookItem& l : rows)
        out << QStringList{l.price, l.volumeBase, l.volumeQuote, l.amount, l.total, QString::number(l.depth, 'g', 17),
                           l.side, QString::number(l.ordersCount)}
                   .join('|');
    return out;
}

// A book large enough that a change of precision groups its two sides at the same time (on
// the pool and on the calling thread), and a reply read on the pool groups them there: the
// rows and shares are those of each side grouped alone. Levels out of price order, some alone in their
// group at the finest precision, texts that are not in their shortest form.
TEST_F(OrderBookWorkerTest, LargeBookSidesGroupedAtOnceAsOneByOne)
{
    // The seed is fixed, but the order in which the arguments of s_level draw from rng is up to
    // the compiler. The book may differ between builds, which does not matter because the expected
    // rows come from the same JSON.
    std::mt19937_64 rng(11);
    const auto text = [&rng](int whole, int fracDigits) {
        return QStringLiteral("%1.%2").arg(whole).arg(qulonglong(rng() % 1000000), fracDigits, 10, QLatin1Char('0'));
    };
    QJsonArray asks, bids;
    for (int i = 0; i < 3000; ++i) {
        asks.append(s_level(text(2, 6), text(int(rng() % 50), 6), text(int(rng() % 90), 8), int(rng() % 4)));
        bids.append(s_level(text(1, 6), text(int(rng() % 50), 7), text(int(rng() % 90), 6), int(rng() % 4)));
    }
    const QByteArray json = s_book(asks, bids, "2.0");
    ZyrSrvDexOrderBookReply reply;
    ASSERT_EQ(ZyrSrvDexOrderBook::read(json, reply), ZyrSrvDexOrderBook::Ok);
    // Computes the expectation without the worker: each side is grouped alone and leaves its
    // summed total in a or b, from which the shares follow.
    const auto expectGroupedAlone = [&](const QString& precision) {
        double a = 0;
        double b = 0;
        EXPECT_EQ(s_rows(worker.asksModel()->getItems()), s_rows(ZyrSrvDexOrderBook::group(reply.asks, precision, &a)));
        EXPECT_EQ(s_rows(worker.bidsModel()->getItems()), s_rows(ZyrSrvDexOrderBook::group(reply.bids, precision, &b)));
        EXPECT_DOUBLE_EQ(worker.buyRatio(), b / (a + b));
        EXPECT_DOUBLE_EQ(worker.sellRatio(), a / (a + b));
    };

    worker.updateFromJson(json);
    // qWaitFor keeps the event loop running while the pool reads the reply. Comparing before
    // readsIdle could look at models that are not filled yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return worker.readsIdle(); }, zyr_test::scaled_ms(30000)));
    ASSERT_EQ(worker.currentPrecision(), "0.001");
    expectGroupedAlone("0.001");
    // No wait follows the setter, so it has to return with both sides grouped. At 0.1 the 3000
    // levels of a side fall into at most ten groups.
    for (const char* precision : {"0.000001", "0.1"}) {
        worker.setCurrentPrecision(precision);
        expectGroupedAlone(precision);
    }
}

} // namespace
