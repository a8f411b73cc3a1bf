#include "app/ui/exchange/zyr_order_history_model.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

DEX::Order order(const char* hash, const char* side, const char* amount, const char* unixDate = "")
{
    DEX::Order o;
    o.hash = hash;
    o.side = side;
    o.amount = amount;
    o.unixDate = unixDate;
    o.tokenSell = "ZORB";
    o.tokenBuy = "KELT";
    o.network = "Dunmoor";
    return o;
}

}  // namespace

TEST(ZyrOrderHistoryModel, RowsFromOrders)
{
    ZyrOrderHistoryModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy size(&m, &ZyrFieldTableModelBase::sizeChanged);

    m.updateModel({order("h1", "Sell", "0.0"), order("h2", "Buy", "0.00009"), order("h3", "Buy", "0.0001", "86400"),
                   order("h4", "buy", "1.0", "x")});
    ASSERT_EQ(m.size(), 3);  // the amount below the minimum is left out
    EXPECT_EQ(m.property("count").toInt(), 3);
    EXPECT_EQ(size.count(), 1);
    EXPECT_EQ(m.at(0).pair, "ZORB/KELT");
    EXPECT_EQ(m.at(1).pair, "KELT/ZORB");  // "Buy": the bought token first
    EXPECT_EQ(m.at(2).pair, "ZORB/KELT");  // the side compares case-sensitively
    EXPECT_EQ(m.at(1).type, "Limit");
    EXPECT_EQ(m.at(1).date, QDateTime::fromSecsSinceEpoch(86400).toString("yyyy-MM-dd hh:mm"));
    // No creation time, or one that is no number: no date (not the start of the epoch).
    EXPECT_EQ(m.at(0).date, "");
    EXPECT_EQ(m.at(2).date, "");

    // The same number of rows again: nothing for count to hear.
    m.updateModel({order("a", "Sell", "1.0"), order("b", "Sell", "1.0"), order("c", "Sell", "1.0")});
    EXPECT_EQ(size.count(), 1);

    EXPECT_EQ(m.roleNames().value(0), "pair");
    EXPECT_EQ(m.roleNames().value(272), "rateOrigin");
    EXPECT_EQ(m.columnCount(), 18);
    EXPECT_EQ(m.value(QStringLiteral("b")).hash, "b");
    EXPECT_TRUE(m.value(QStringLiteral("zz")).hash.isEmpty());
}

TEST(ZyrOrderHistoryModel, BridgeReadsAndReannounces)
{
    ZyrOrderHistoryModel m;
    m.updateModel({order("h1", "Sell", "2.0")});
    std::unique_ptr<QObject> o(m.get(0).value<QObject*>());
    auto* b = qobject_cast<ItemOrderHistoryBridge*>(o.get());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->amount(), "2.0");
    EXPECT_EQ(b->network(), "Dunmoor");
    QSignalSpy spy(b, &ItemOrderHistoryBridge::statusChanged);
    ZyrOrderHistoryRow r = m.at(0);
    r.status = "CLOSED";
    m.set(0, r);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(b->status(), "CLOSED");
}
