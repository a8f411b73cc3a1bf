// The read side of the DEX list models as the DEX screen uses it (roles, row maps, default
// records, field queries) and their sorting and removal by field, under the model tester.
#include "app/ui/srv_dex/zyr_srv_dex_market_items.h"
#include "app/ui/srv_dex/zyr_srv_dex_order_items.h"
#include "tests/app/ui/models/model_test_util.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

ZyrSrvDexOrderItem s_order(const QString& hash, const QString& price = "1.0", const QString& side = "ask")
{
    ZyrSrvDexOrderItem o;
    o.hash = hash;
    o.network = "Dunmoor";
    o.price = price;
    o.side = side;
    return o;
}

QStringList s_hashes(const ZyrSrvDexOrderModel& model)
{
    QStringList out;
    for (const ZyrSrvDexOrderItem& o : model.getItems())
        out << o.hash;
    return out;
}

TEST(SrvDexQueries, RecordsByName)
{
    ZyrSrvDexOrderItem order;
    EXPECT_FALSE(order.setFieldValue("timestamps", 5));
    EXPECT_EQ(order.timestamp, 0);
    EXPECT_TRUE(order.setFieldValue("timestamp", "1700000000"));
    EXPECT_EQ(order.getFieldValue("timestamp"), QVariant(qlonglong(1700000000)));
    EXPECT_TRUE(order.setFieldValue("price", 1.5));
    EXPECT_EQ(order.getFieldValue("price"), QVariant(QStringLiteral("1.5")));
    EXPECT_FALSE(order.getFieldValue("Price").isValid());
    ZyrSrvDexPriceItem point;
    EXPECT_EQ(point.getFieldValue("price").metaType(), QMetaType::fromType<double>());
    EXPECT_FALSE(point.getFieldValue("Price").isValid());

    // Two levels at one price on the two sides are two rows of one book model.
    ZyrSrvDexOrderBookModel book;
    ZyrTesterGuard tester(&book);
    ZyrSrvDexOrderBookItem ask, bid;
    ask.price = bid.price = "1.5";
    ask.side = "ask";
    bid.side = "bid";
    book.updateModel({ask, bid});
    EXPECT_EQ(book.size(), 2);
}

TEST(SrvDexQueries, RolesRowMapsAndFieldQueries)
{
    ZyrSrvDexOrderModel orders;
    EXPECT_EQ(orders.columnCount(), 24);
    ZyrTesterGuard tester(&orders);
    QList<ZyrSrvDexOrderItem> list;
    for (int i = 0; i < 6; ++i) {
        ZyrSrvDexOrderItem o = s_order(QStringLiteral("0x%1").arg(i), QStringLiteral("%1.0").arg(i), i % 2 ? "bid" : "ask");
        o.timestamp = 1700000000 + i % 3;
        o.isFromMempool = i == 1;
        o.isPending = i >= 4;
        list << o;
    }
    orders.updateModel(list);
    const QModelIndex row1 = orders.index(1, 0);
    EXPECT_EQ(orders.data(row1, 0), "0x1");
    EXPECT_EQ(orders.data(row1, 256), "0x1");
    EXPECT_EQ(orders.data(orders.index(1, 5), 259), "1.0"); // every column reads the same record
    EXPECT_EQ(orders.data(row1, 279), true);
    EXPECT_FALSE(orders.data(row1, 2).isValid());
    EXPECT_FALSE(orders.data(row1, 280).isValid());
    EXPECT_EQ(orders.fieldId("price"), 3);
    EXPECT_EQ(orders.fieldId("Price"), -1);
    EXPECT_EQ(orders.fieldId("display"), -1);

    // Field queries use variant equality: letter case counts, numbers of two widths match.
    EXPECT_EQ(orders.countByField("side", "ASK"), 0);
    EXPECT_EQ(orders.countByField("side", "ask"), 3);
    EXPECT_EQ(orders.countByField("timestamp", 1700000000), 2);
    EXPECT_EQ(orders.countByField("isPending", true), 2);
    EXPECT_EQ(orders.countByField("nofield", 1), 0);
    EXPECT_EQ(orders.countByField("nofield", QVariant()), 6);
    EXPECT_EQ(orders.findIndicesByField("timestamp", 1700000001), QList<int>({1, 4}));

    // indexOf matches by hash and network only.
    ZyrSrvDexOrderItem probe = s_order("0x4", "999.0", "bid");
    EXPECT_EQ(orders.indexOf(probe), 4);
    probe.network = "Quelwood";
    EXPECT_EQ(orders.indexOf(probe), -1);
    EXPECT_FALSE(orders.containsItem(probe));

    const ZyrSrvDexOrderItem empty = orders.value(-1);
    EXPECT_TRUE(empty.hash.isEmpty());
    EXPECT_EQ(empty.timestamp, 0);
    EXPECT_FALSE(empty.isPending);
    EXPECT_TRUE(orders.getObject(6).isEmpty());

    ZyrSrvDexPriceModel prices;
    EXPECT_EQ(prices.columnCount(), 3);
    const QHash<int, QByteArray> expectedRoles = {{0, "display"}, {256, "time"}, {257, "price"}, {258, "priceText"}};
    EXPECT_EQ(prices.roleNames(), expectedRoles);

    ZyrSrvDexCandleModel candles;
    ZyrTesterGuard candleTester(&candles);
    ZyrSrvDexCandleItem candle;
    candle.time = 1700000000;
    candles.updateModel({candle});
    const QVariantMap map = candles.getObject(0);
    EXPECT_EQ(map.keys(), QStringList({"close", "firstTradeTs", "firstTxHash", "high", "isGreen", "lastTradeTs",
                                       "lastTxHash", "low", "open", "time", "volume"}));
    EXPECT_EQ(map.value("isGreen").metaType(), QMetaType::fromType<bool>());
    EXPECT_EQ(map.value("time").metaType(), QMetaType::fromType<qlonglong>());
    EXPECT_EQ(candles.value(-1).time, 0);
    EXPECT_TRUE(candles.value(-1).isGreen);
    EXPECT_EQ(&candles.getItem(-1), &candles.getItem(5));
}

TEST(SrvDexQueries, SortByField)
{
    ZyrSrvDexOrderModel orders;
    ZyrTesterGuard tester(&orders);
    QList<ZyrSrvDexOrderItem> list = {s_order("a", "9.2"), s_order("b", "10.5"), s_order("c", "10"), s_order("d", "1.5")};
    list[0].seller = "beta";
    list[1].seller = "Alpha";
    list[2].seller = "ALPHA";
    list[3].seller = "alpha";
    list[1].isPending = true;
    orders.updateModel(list);

    ZyrModelLog log(&orders);
    orders.sortByField("price", true); // prices are texts: character by character
    EXPECT_EQ(s_hashes(orders), QStringList({"d", "c", "b", "a"}));
    EXPECT_EQ(log.take(), "reset, data 0-3");
    orders.sortByField("seller", false); // letter case ignored: the three alphas are one key
    EXPECT_EQ(orders.at(0).hash, "a");
    orders.sortByField("isPending", true);
    EXPECT_EQ(orders.at(3).hash, "b");
    orders.sortByField("isPending", false);
    EXPECT_EQ(orders.at(0).hash, "b");
    const QStringList before = s_hashes(orders);
    orders.sortByField("nofield", true); // every key equal: still a reset
    EXPECT_EQ(log.take(), "reset, data 0-3, reset, data 0-3, reset, data 0-3, reset, data 0-3");
    EXPECT_EQ(s_hashes(orders).size(), before.size());

    ZyrSrvDexOrderModel empty;
    ZyrModelLog emptyLog(&empty);
    empty.sortByField("price", true);
    EXPECT_EQ(emptyLog.take(), "");

    // Network ids above 2^53 compare as doubles: two that differ below that precision tie.
    const qint64 big = (qint64(1) << 53);
    EXPECT_EQ(ZyrGenericModelBase::compareFieldValues(QVariant(big), QVariant(big + 1)), 0);
    ZyrSrvDexPairModel pairs;
    QList<ZyrSrvDexPairItem> pairList(3);
    const qint64 ids[] = {big + 1, big, 7};
    for (int i = 0; i < 3; ++i) {
        pairList[i].baseToken = QStringLiteral("T%1").arg(i);
        pairList[i].netIdBase = ids[i];
    }
    pairs.updateModel(pairList);
    pairs.sortByField("netIdBase", true);
    EXPECT_EQ(pairs.at(0).netIdBase, 7);
}

TEST(SrvDexQueries, RemoveByField)
{
    ZyrSrvDexOrderModel orders;
    ZyrTesterGuard tester(&orders);
    QList<ZyrSrvDexOrderItem> list;
    for (int i = 0; i < 5; ++i) {
        list << s_order(QStringLiteral("0x%1").arg(i));
        list.last().isPending = i % 2;
    }
    orders.updateModel(list);
    ZyrModelLog log(&orders);
    QSignalSpy sizeSpy(&orders, &ZyrGenericModelBase::sizeChanged);
    QSignalSpy sigSpy(&orders, &ZyrGenericModelBase::sigSizeChanged);

    orders.removeItemsByField("side", "ASK"); // case-sensitive: no "ask" row goes
    orders.removeItemsByField("nofield", 1);
    orders.removeItemsByField("hash", "0x9");
    EXPECT_EQ(log.take(), "");
    EXPECT_EQ(orders.size(), 5);

    orders.removeItemsByField("isPending", true);
    EXPECT_EQ(log.take(), "reset, size, sig 3");
    EXPECT_EQ(sizeSpy.count(), 1);
    ASSERT_EQ(sigSpy.count(), 1);
    EXPECT_EQ(sigSpy.at(0).at(0).toInt(), 3);
    EXPECT_EQ(s_hashes(orders), QStringList({"0x0", "0x2", "0x4"}));

    orders.removeItemsByField("nofield", QVariant()); // an empty value matches a missing field
    EXPECT_EQ(orders.size(), 0);
}

} // namespace
