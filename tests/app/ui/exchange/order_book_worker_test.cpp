/*
 * Feeds small JSON order books to an OrderBookWorker and checks the price levels, maxima and depth
 * fractions it derives, plus the buyModel list it publishes in the QML context. The helpers build
 * JSON for one pair on one network, and Book sets that same pair on a new worker. The tests set
 * the current rate before the book, since the listed levels depend on it.
 */
#include "app/ui/exchange/zyr_order_book_worker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QJsonObject order(const char* side, const char* rate, const char* amount, const char* status = "OPENED")
{
    const bool buy = QByteArray(side) == "buy";
    return {{"status", status}, {"buy_token", buy ? "ZORB" : "KELT"}, {"sell_token", buy ? "KELT" : "ZORB"},
            {"rate", rate}, {"amount", amount}};
}

QByteArray book(const QJsonArray& orders)
{
    return QJsonDocument(QJsonObject{{"Dunmoor", orders}}).toJson();
}

QStringList prices(const QList<OrderInfo>& levels)
{
    QStringList out;
    for (const auto& l : levels)
        out << l.price;
    return out;
}

// Member order matters: the worker is built from the engine's root context, so the engine must
// come first and is destroyed last.
struct Book {
    QQmlEngine engine;
    OrderBookWorker worker{engine.rootContext()};
    Book() { worker.setTokenPair("ZORB", "KELT", "Dunmoor"); }
};

}  // namespace

TEST(OrderBookWorker, ClosedOrdersAndResetMaxima)
{
    Book b;
    EXPECT_TRUE(b.engine.rootContext()->contextProperty("buyModel").toList().isEmpty());
    b.worker.setCurrentRate("2.0");
    b.worker.setBookModel(book({order("buy", "1.5", "1.0", "CLOSED"), order("sell", "4", "1.0", "CLOSED")}));
    EXPECT_TRUE(b.worker.buyOrders().isEmpty() && b.worker.sellOrders().isEmpty());
    EXPECT_EQ(b.worker.buyMaxTotal(), "0.0");
    EXPECT_EQ(b.worker.sellMaxTotal(), "0.0");

    b.worker.setBookModel("not json");  // ignored: the previous book stays
    EXPECT_EQ(b.worker.buyMaxTotal(), "0.0");

    b.worker.setBookModel(book({order("buy", "1.5", "1.0")}));
    EXPECT_EQ(b.engine.rootContext()->contextProperty("buyModel").toList().size(), 1);
    b.worker.resetBookModel();
    // A reset leaves the maxima empty, unlike the "0.0" of a book that was read but held no open
    // orders.
    EXPECT_EQ(b.worker.buyMaxTotal(), "");
    EXPECT_EQ(b.worker.sellMaxTotal(), "");
    EXPECT_TRUE(b.engine.rootContext()->contextProperty("buyModel").toList().isEmpty());
}

TEST(OrderBookWorker, LevelsAtARoundingPower)
{
    Book b;
    b.worker.setCurrentRate("10.0");
    // The 2.5 level is under the rate and drops out for its tiny amount; the rest come back
    // highest price first.
    b.worker.setBookModel(book({order("buy", "1.23456", "1.0"), order("buy", "1.23499", "2.0"),
                                order("buy", "0.0004", "1.0"), order("buy", "2.5", "0.00009"),
                                order("buy", "12.0", "1.0")}));  // above the current rate
    EXPECT_EQ(prices(b.worker.buyOrders()), QStringList({"1.23499", "1.23456", "0.0004"}));

    b.worker.setBookRoundPower("10");  // no point: unchanged
    EXPECT_EQ(b.worker.bookRoundPower(), 0);
    b.worker.setBookRoundPower("0.001");
    // Prices are cut, not rounded: 1.23456 and 1.23499 both become 1.234 and merge into amount 1.0
    // + 2.0 = 3.0, total 1.234 * 3.0 = 3.702. At three decimals 0.0004 cuts to zero and its level
    // vanishes.
    ASSERT_EQ(prices(b.worker.buyOrders()), QStringList({"1.234"}));
    EXPECT_EQ(b.worker.buyOrders()[0].amount, "3.0");
    EXPECT_EQ(b.worker.buyOrders()[0].total, "3.702");
    EXPECT_EQ(b.engine.rootContext()->contextProperty("buyModel").toList().size(), 1);
}

TEST(OrderBookWorker, SellPricesAreReciprocalsAgainstTheCurrentRate)
{
    // A sell rate of 4 shows as 1 / 4 = 0.25, listed while the current rate is at most 0.25;
    // equality counts.
    const std::pair<const char*, int> cases[] = {{"0.25", 1}, {"0.2", 1}, {"0.3", 0}};
    for (const auto& [rate, shown] : cases) {
        Book b;
        b.worker.setCurrentRate(rate);
        b.worker.setBookModel(book({order("sell", "4", "2.0"), order("buy", "0.25", "1.0")}));
        ASSERT_EQ(b.worker.sellOrders().size(), shown) << rate;
        if (shown) {
            EXPECT_EQ(b.worker.sellOrders()[0].price, "0.25");
        }
    }
}

TEST(OrderBookWorker, RoundPowerMinimumAndDepth)
{
    Book b;
    QSignalSpy minimum(&b.worker, &OrderBookWorker::setNewBookRoundPowerMinimum);
    b.worker.checkBookRoundPower(50);
    EXPECT_EQ(minimum.count(), 0);
    b.worker.checkBookRoundPower(1.5);
    ASSERT_EQ(minimum.count(), 1);
    EXPECT_EQ(minimum[0][0].toInt(), 6);
    EXPECT_EQ(b.worker.bookRoundPower(), 6);
    const std::pair<double, int> powers[] = {{1, 7}, {0.05, 8}, {250, 4}, {9999999, 0}, {0, 17}};
    for (const auto& [price, power] : powers) {
        b.worker.checkBookRoundPower(price);
        EXPECT_EQ(b.worker.bookRoundPowerMinimum(), power) << price;
    }

    b.worker.setCurrentRate("10.0");
    b.worker.setBookModel(book({order("buy", "2.0", "2.0"), order("buy", "1.0", "2.0")}));
    // The level totals are 2.0 * 2.0 = 4.0 and 1.0 * 2.0 = 2.0, and the fractions match each total
    // over the larger one. A price without a level, or a side without orders, gives 0.
    EXPECT_DOUBLE_EQ(b.worker.getfilledForPrice(false, "2.0"), 1.0);
    EXPECT_DOUBLE_EQ(b.worker.getfilledForPrice(false, "1.0"), 0.5);
    EXPECT_DOUBLE_EQ(b.worker.getfilledForPrice(false, "3.0"), 0.0);
    EXPECT_DOUBLE_EQ(b.worker.getfilledForPrice(true, "2.0"), 0.0);
}
