// The DEX list models: what their records' identities make of the keyed update (the
// notifications the screens see, in order), how their fields sort, and their read side, all
// under the model tester.
#include "app/ui/srv_dex/zyr_srv_dex_market_items.h"
#include "app/ui/srv_dex/zyr_srv_dex_order_items.h"
#include "tests/app/ui/models/model_test_util.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <random>

namespace {

// Hash and network identify an order; the amount is content, so two orders that differ in it alone
// are the same row to the keyed update.
ZyrSrvDexOrderItem s_order(const QString& hash, const QString& network = "Dunmoor", const QString& amount = "1")
{
    ZyrSrvDexOrderItem o;
    o.hash = hash;
    o.network = network;
    o.amount = amount;
    return o;
}

QList<ZyrSrvDexOrderItem> s_orders(const QStringList& hashes)
{
    QList<ZyrSrvDexOrderItem> list;
    for (const QString& h : hashes)
        list.append(s_order(h));
    return list;
}

// Reads one field of all rows in row order through a member pointer and turns it into text, so
// numeric columns can be compared with string lists: the timestamp 20 becomes "20".
template <class Model, class Field>
QStringList s_column(const Model& model, Field field)
{
    QStringList out;
    for (const auto& r : model.getItems())
        out << QVariant::fromValue(r.*field).toString();
    return out;
}

TEST(SrvDexOrderModels, KeyedUpdateNotifications)
{
    using Model = ZyrSrvDexOrderModel;
    struct Case {
        const char* name;
        QList<ZyrSrvDexOrderItem> start;
        QList<ZyrSrvDexOrderItem> update;
        // The expected notifications in order: "ins" and "rem" with first and last row, "data"
        // with the overwritten row, "size" for sizeChanged and "sig" with the value of
        // sigSizeChanged.
        QString log;
        QStringList hashes;
    };
    // An empty model is filled with one block insert and an empty list is one reset; otherwise
    // rows go and come singly. From a, b, c to c, a, b: row 2 is overwritten with the new c, taken
    // out and put in at 0, then a and b are overwritten at rows 1 and 2.
    const std::vector<Case> cases = {
        {"into an empty model", {}, s_orders({"a", "b", "c"}), "ins 0-2, size, sig 3", {"a", "b", "c"}},
        {"empty list, filled model", s_orders({"a", "b"}), {}, "reset, size", {}},
        {"empty list, empty model", {}, {}, "", {}},
        {"unchanged",
         s_orders({"a", "b", "c"}),
         s_orders({"a", "b", "c"}),
         "data 0, data 1, data 2, size, sig 3",
         {"a", "b", "c"}},
        {"same hash, another network",
         s_orders({"a", "b"}),
         {s_order("a", "Quelwood"), s_order("b")},
         "rem 0-0, size, ins 0-0, size, data 1, size, sig 2",
         {"a", "b"}},
        {"reordered: one row at a time",
         s_orders({"a", "b", "c"}),
         s_orders({"c", "a", "b"}),
         "data 2, rem 2-2, size, ins 0-0, size, data 1, data 2, size, sig 3",
         {"c", "a", "b"}},
        // The rows that already stand in order stay: one order moved down is one move.
        {"one order moved to the end",
         s_orders({"a", "b", "c", "d", "e"}),
         s_orders({"b", "c", "d", "e", "a"}),
         "data 1, data 2, data 3, data 4, data 0, rem 0-0, size, ins 4-4, size, size, sig 5",
         {"b", "c", "d", "e", "a"}},
        {"all new: removed last first, inserted in order",
         s_orders({"a", "b"}),
         s_orders({"c", "d"}),
         "rem 1-1, size, rem 0-0, size, ins 0-0, size, ins 1-1, size, size, sig 2",
         {"c", "d"}},
        // A repeated order keeps its first record; the later ones are dropped.
        {"repeat in the list, filled model",
         s_orders({"a"}),
         {s_order("a"), s_order("b"), s_order("a", "Dunmoor", "9")},
         "data 0, ins 1-1, size, size, sig 2",
         {"a", "b"}},
        {"repeat in the list, empty model",
         {},
         {s_order("a"), s_order("b"), s_order("a", "Dunmoor", "9")},
         "ins 0-1, size, sig 2",
         {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model model;
        // Filled before the log and the spies are attached, so the log holds the update alone.
        model.setItems(c.start);
        ZyrTesterGuard tester(&model);
        ZyrModelLog log(&model);
        QSignalSpy sizeSpy(&model, &ZyrGenericModelBase::sizeChanged);
        QSignalSpy sigSpy(&model, &ZyrGenericModelBase::sigSizeChanged);
        // True is returned in all these cases, also for an empty list on an empty model, where
        // nothing is announced.
        EXPECT_TRUE(model.updateModel(c.update));
        EXPECT_EQ(log.take().toStdString(), c.log.toStdString());
        EXPECT_EQ(s_column(model, &ZyrSrvDexOrderItem::hash), c.hashes);
        // The cases with an empty list send no sigSizeChanged, and last() must not be called on an
        // empty spy.
        if (!sigSpy.isEmpty()) {
            EXPECT_EQ(sigSpy.last().at(0).toInt(), model.size());
        }
        EXPECT_EQ(sizeSpy.isEmpty(), c.log.isEmpty());
    }
}

TEST(SrvDexOrderModels, RandomListsEndInTheirOrder)
{
    // The fixed seed repeats the same lists from run to run with one standard library, so a
    // failing round can be run again.
    std::mt19937 random(11);
    QStringList pool;
    for (int i = 0; i < 40; ++i)
        pool << QStringLiteral("0x%1").arg(i);
    // Shuffles the 40 different names and keeps the first 0 to 29, so a list has no repeats but
    // may be empty.
    const auto pick = [&] {
        QStringList list = pool;
        std::shuffle(list.begin(), list.end(), random);
        return list.mid(0, int(random() % 30));
    };
    for (int round = 0; round < 30; ++round) {
        const QStringList before = pick(), after = pick();
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(before.join(' '), after.join(' ')).toStdString());
        ZyrSrvDexOrderModel model;
        model.updateModel(s_orders(before));
        ZyrTesterGuard tester(&model);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        model.updateModel(s_orders(after));
        EXPECT_EQ(s_column(model, &ZyrSrvDexOrderItem::hash), after);
        // Every row that goes, comes or moves is told once, one row at a time.
        if (!before.isEmpty() && !after.isEmpty()) {
            // Counts signals, not rows, so it holds when each signal stands for one row. Filling
            // an empty model with 3 rows is one signal, and 3 + 0 = 0 + 1 would fail; a reset
            // sends no row signals. Hence the condition that neither list is empty.
            EXPECT_EQ(model.size() + removed.count(), before.size() + inserted.count());
        }
    }
}

TEST(SrvDexOrderModels, RowsOverwrittenAndCollidingKeysKeptApart)
{
    ZyrSrvDexOrderModel model;
    ZyrTesterGuard tester(&model);
    // Hash and network swapped: both keys are the same XOR of two string hashes.
    const ZyrSrvDexOrderItem xy = s_order("X", "Y"), yx = s_order("Y", "X");
    // The keys must really collide, or the steps below would not show that records are also
    // compared by their fields.
    ASSERT_EQ(xy.hashCode(), yx.hashCode());
    model.updateModel({xy, yx});
    EXPECT_EQ(model.size(), 2);
    model.updateModel({yx, xy});
    EXPECT_EQ(s_column(model, &ZyrSrvDexOrderItem::hash), QStringList({"Y", "X"}));
    // The two rows have equal keys, yet the one that goes is Y/X: the match is made on hash and
    // network, not on the key alone.
    model.updateModel({xy});
    EXPECT_EQ(s_column(model, &ZyrSrvDexOrderItem::hash), QStringList({"X"}));

    // Pending state and amounts reach the row through the overwrite.
    ZyrSrvDexOrderItem pending = s_order("X", "Y", "7");
    pending.isPending = true;
    pending.pendingStatus = "queued";
    model.updateModel({pending});
    EXPECT_EQ(model.size(), 1);
    EXPECT_TRUE(model.at(0).isPending);
    EXPECT_EQ(model.data(model.index(0, 0), 0), "X");
    // The role picks the field, not the column: 256 + 5 is the amount even when asked at column 3.
    EXPECT_EQ(model.data(model.index(0, 3), 256 + 5), "7");
    EXPECT_FALSE(model.data(model.index(0, 0), 280).isValid());
    EXPECT_EQ(model.get(0).metaType(), QMetaType::fromType<ZyrSrvDexOrderItem>());

    ZyrSrvXchangeOrderModel migration;
    // One name more than there are fields: 21 fields take the roles 256 to 276, so 277 is the
    // first without a value.
    EXPECT_EQ(migration.roleNames().size(), 22);
    ZyrSrvXchangeOrderItem m;
    m.hash = "0xM";
    migration.updateModel({m});
    EXPECT_EQ(migration.data(migration.index(0, 0), 0), "0xM");
    EXPECT_FALSE(migration.data(migration.index(0, 0), 277).isValid());
}

TEST(SrvDexOrderModels, SortAmountsAsTextAndNumbersByValue)
{
    ZyrSrvDexOrderModel model;
    QList<ZyrSrvDexOrderItem> list;
    for (auto [hash, price, ts, pct] : {std::tuple("a", "9", 100, 50.5), std::tuple("b", "10", 20, 7.25)}) {
        ZyrSrvDexOrderItem o = s_order(hash);
        o.price = price;
        o.timestamp = ts;
        o.filledPct = pct;
        list.append(o);
    }
    model.updateModel(list);
    ZyrTesterGuard tester(&model);
    // Compared as text, "10" comes before "9" because '1' is less than '9'; by value the order
    // would be 9, 10.
    model.sortByField("price", true);
    EXPECT_EQ(s_column(model, &ZyrSrvDexOrderItem::price), QStringList({"10", "9"}));
    // By value 20 is before 100; as text "100" would come first.
    model.sortByField("timestamp", true);
    EXPECT_EQ(s_column(model, &ZyrSrvDexOrderItem::timestamp), QStringList({"20", "100"}));
    // Descending by value puts 50.5 (a) before 7.25 (b); as text "7.25" would lead.
    model.sortByField("filledPct", false);
    EXPECT_EQ(s_column(model, &ZyrSrvDexOrderItem::hash), QStringList({"a", "b"}));
}

ZyrSrvDexTradeHistoryItem s_trade(const QString& tx, const QString& prev, qint64 ts = 1)
{
    ZyrSrvDexTradeHistoryItem t;
    t.txHash = tx;
    t.prevTail = prev;
    t.ts = ts;
    return t;
}

ZyrSrvDexOrderHistoryItem s_summary(const QString& root, const QString& price, qint64 created, const QString& status)
{
    ZyrSrvDexOrderHistoryItem s;
    s.orderRoot = root;
    s.price = price;
    s.createdTs = created;
    s.status = status;
    return s;
}

TEST(SrvDexHistoryModels, TradesByTxAndTailSummariesByRoot)
{
    ZyrSrvDexTradeHistoryModel trades;
    trades.updateModel({s_trade("0xT", "0xP1", 1700000000)});
    {
        ZyrTesterGuard tester(&trades);
        ZyrModelLog log(&trades);
        // The same transaction with another tail is another trade, so the row is replaced, not
        // overwritten.
        trades.updateModel({s_trade("0xT", "0xP2")});
        EXPECT_EQ(log.take(), "rem 0-0, size, ins 0-0, size, size, sig 1");
        EXPECT_EQ(trades.at(0).prevTail, "0xP2");
        // Both records match the existing row and the first one wins, so the time read back is
        // 1700000000 and not 5.
        trades.updateModel({s_trade("0xT", "0xP2", 1700000000), s_trade("0xT", "0xP2", 5)}); // a repeat
        EXPECT_EQ(log.take(), "data 0, size, sig 1");
        EXPECT_EQ(trades.data(trades.index(0, 0), 0), qlonglong(1700000000));
    }

    ZyrSrvDexOrderHistoryModel summaries;
    summaries.updateModel({s_summary("0xR1", "100", 100, "open"), s_summary("0xR2", "20", 20, "open")});
    ZyrTesterGuard tester(&summaries);
    ZyrModelLog log(&summaries);
    // The status is content of a summary: with the root unchanged the row is overwritten. The
    // second summary has not changed and is announced as well.
    summaries.updateModel({s_summary("0xR1", "100", 100, "closed"), s_summary("0xR2", "20", 20, "open")});
    EXPECT_EQ(log.take(), "data 0, data 1, size, sig 2");
    EXPECT_EQ(summaries.at(0).status, "closed");
    EXPECT_EQ(summaries.data(summaries.index(0, 0), 0), "0xR1");
    EXPECT_EQ(summaries.roleNames().size(), 24);

    summaries.sortByField("price", true);
    EXPECT_EQ(s_column(summaries, &ZyrSrvDexOrderHistoryItem::price), QStringList({"100", "20"}));
    summaries.sortByField("createdTs", true);
    EXPECT_EQ(s_column(summaries, &ZyrSrvDexOrderHistoryItem::createdTs), QStringList({"20", "100"}));
}

ZyrSrvDexPairItem s_pair(const QString& base, const QString& fee, qint64 netId)
{
    ZyrSrvDexPairItem p;
    p.baseToken = base;
    p.quoteToken = "QUIL";
    p.network = "Dunmoor";
    p.feeAmount = fee;
    p.netIdBase = netId;
    return p;
}

TEST(SrvDexMarketModels, PairsPricesAndStatistics)
{
    ZyrSrvDexPairModel pairs;
    pairs.updateModel({s_pair("ZORB", "9", 10), s_pair("zorb", "10", 9)});
    EXPECT_EQ(pairs.size(), 2); // letter case makes another pair
    {
        ZyrTesterGuard tester(&pairs);
        ZyrModelLog log(&pairs);
        // A changed fee leaves the identity of the pair as it was, so both rows are overwritten in
        // place.
        pairs.updateModel({s_pair("ZORB", "0.5", 10), s_pair("zorb", "0.7", 9)});
        EXPECT_EQ(log.take(), "data 0, data 1, size, sig 2");
        EXPECT_EQ(pairs.at(1).feeAmount, "0.7");
        pairs.updateModel({s_pair("ZORB", "9", 10), s_pair("zorb", "10", 9)});
        pairs.sortByField("netIdBase", true);
        EXPECT_EQ(s_column(pairs, &ZyrSrvDexPairItem::netIdBase), QStringList({"9", "10"}));
        // The fee is held as text and sorts that way, "10" before "9", while the numeric netIdBase
        // above sorts 9 before 10.
        pairs.sortByField("feeAmount", true);
        EXPECT_EQ(s_column(pairs, &ZyrSrvDexPairItem::feeAmount), QStringList({"10", "9"}));
        // Throws away what the updates and sorts above have logged, so that the next check sees
        // the emptying alone.
        log.take();
        pairs.updateModel({});
        EXPECT_EQ(log.take(), "reset, size");
    }

    // The price line is loaded into an emptied model: points of one second are all kept.
    ZyrSrvDexPriceModel prices;
    ZyrTesterGuard tester(&prices);
    ZyrModelLog log(&prices);
    QList<ZyrSrvDexPriceItem> line;
    for (double p : {1.0, 1.1, 1.2}) {
        ZyrSrvDexPriceItem point;
        point.time = 60;
        point.price = p;
        line.append(point);
    }
    // clear() announces a reset and the size even on this model, which is already empty; an update
    // with an empty list would say nothing here.
    prices.clear();
    prices.updateModel(line);
    EXPECT_EQ(log.take(), "reset, size, ins 0-2, size, sig 3");
    EXPECT_EQ(prices.size(), 3);
    EXPECT_EQ(prices.data(prices.index(2, 0), 0), qlonglong(60));
    EXPECT_EQ(prices.data(prices.index(2, 0), 257), 1.2);
    EXPECT_FALSE(prices.data(prices.index(0, 0), 1).isValid());
    // The fields end before role 259, and role 1 above belongs to no field either, so both give an
    // invalid value.
    EXPECT_FALSE(prices.data(prices.index(0, 0), 259).isValid());

    // A new current price is a new statistics row; another field at the same price is not.
    ZyrSrvDexStatsModel stats;
    ZyrSrvDexStatsItem s;
    s.currentPrice = "1.5";
    stats.updateModel({s});
    ZyrTesterGuard statsTester(&stats);
    ZyrModelLog statsLog(&stats);
    // A changed trade count at price 1.5 gives "data 0"; the change to 1.6 afterwards takes the
    // row out and puts a new one in.
    s.tradesCount = 4;
    stats.updateModel({s});
    s.currentPrice = "1.6";
    stats.updateModel({s});
    EXPECT_EQ(statsLog.take(), "data 0, size, sig 1, rem 0-0, size, ins 0-0, size, size, sig 1");
}

ZyrSrvDexCandleItem s_candle(qint64 time, double close)
{
    ZyrSrvDexCandleItem c;
    c.time = time;
    c.close = close;
    return c;
}

ZyrSrvDexOrderBookItem s_level(const QString& price, double depth = 0)
{
    ZyrSrvDexOrderBookItem l;
    l.price = price;
    l.side = "ask";
    l.depth = depth;
    return l;
}

TEST(SrvDexMarketModels, CandlesOrderBookAndSlippage)
{
    ZyrSrvDexCandleModel candles;
    EXPECT_EQ(candles.roleNames().size(), 12);
    // The 11 fields take the roles 256 to 266, so lastTxHash is the last and 267 below has no
    // value.
    EXPECT_EQ(candles.roleNames().value(266), "lastTxHash");
    candles.updateModel({s_candle(100, 1), s_candle(200, 2), s_candle(300, 3)});
    {
        ZyrTesterGuard tester(&candles);
        ZyrModelLog log(&candles);
        // The candle window moves on by one: 100 goes first, so 200 and 300 are overwritten at
        // rows 0 and 1, and 400 is added at row 2.
        candles.updateModel({s_candle(200, 2.5), s_candle(300, 3), s_candle(400, 4)});
        EXPECT_EQ(log.take(), "rem 0-0, size, data 0, data 1, ins 2-2, size, size, sig 3");
        EXPECT_EQ(candles.at(0).close, 2.5);
        EXPECT_EQ(candles.get(0).metaType(), QMetaType::fromType<ZyrSrvDexCandleItem>());
        EXPECT_EQ(candles.get(0).value<ZyrSrvDexCandleItem>().time, 200);
        EXPECT_FALSE(candles.get(3).isValid());
        EXPECT_FALSE(candles.get(-1).isValid());
        EXPECT_EQ(candles.data(candles.index(0, 0), 0), qlonglong(200));
        EXPECT_FALSE(candles.data(candles.index(0, 0), 267).isValid());

        // insertAfter finds the first row of the anchor's time.
        candles.insert(1, s_candle(200, 9));
        // The anchor is matched by time alone, its close of 0 being ignored. insert() above has
        // let a second 200 in, and the new candle goes behind the first of the two.
        candles.insertAfter(s_candle(250, 0), s_candle(200, 0));
        EXPECT_EQ(s_column(candles, &ZyrSrvDexCandleItem::time), QStringList({"200", "250", "200", "300", "400"}));
        candles.insertBefore(s_candle(150, 0), s_candle(999, 0)); // no row at that time: appended
        EXPECT_EQ(candles.at(5).time, 150);
        candles.remove(5);
        candles.modifyItem(0, [](ZyrSrvDexCandleItem& c) { c.isGreen = false; });
        // false sorts before true, so the candle changed above stands at row 0.
        candles.sortByField("isGreen", true);
        EXPECT_FALSE(candles.at(0).isGreen);
    }

    ZyrSrvDexOrderBookModel asks;
    EXPECT_EQ(asks.roleNames().size(), 9);
    EXPECT_EQ(asks.columnCount(), 8);
    asks.updateModel({s_level("1.50")});
    {
        ZyrTesterGuard tester(&asks);
        ZyrModelLog log(&asks);
        // The price identifies a level as text: "1.50" and "1.5" are two levels although the
        // numbers are equal.
        asks.updateModel({s_level("1.5")});
        EXPECT_EQ(log.take(), "rem 0-0, size, ins 0-0, size, size, sig 1");
        asks.updateModel({s_level("9.5", 0.2), s_level("10.1", 0.1), s_level("2", 0.3)});
        // As text "10.1" is before "2" and "2" before "9.5"; the depth below sorts by value, 0.1,
        // 0.2, 0.3.
        asks.sortByField("price", true);
        EXPECT_EQ(s_column(asks, &ZyrSrvDexOrderBookItem::price), QStringList({"10.1", "2", "9.5"}));
        asks.sortByField("depth", true);
        EXPECT_EQ(s_column(asks, &ZyrSrvDexOrderBookItem::price), QStringList({"10.1", "9.5", "2"}));
    }

    // The slippage holder always passes exactly one preview.
    ZyrSrvDexSlippageModel slippage;
    EXPECT_EQ(slippage.roleNames().size(), 13);
    EXPECT_EQ(slippage.roleNames().value(267), "pair");
    ZyrTesterGuard tester(&slippage);
    ZyrModelLog log(&slippage);
    ZyrSrvDexSlippageResult a;
    a.effectivePrice = "1.02";
    a.spend = "100";
    a.receive = "98";
    // b differs from a in what is received, which is content, so the row is overwritten; c differs
    // in what is spent, which is part of the identity, so the row is replaced.
    ZyrSrvDexSlippageResult b = a;
    b.receive = "97";
    ZyrSrvDexSlippageResult c = a;
    c.spend = "200";
    slippage.updateModel({a});
    EXPECT_EQ(log.take(), "ins 0-0, size, sig 1");
    slippage.updateModel({b});
    EXPECT_EQ(log.take(), "data 0, size, sig 1");
    EXPECT_EQ(slippage.at(0).receive, "97");
    slippage.updateModel({c});
    EXPECT_EQ(log.take(), "rem 0-0, size, ins 0-0, size, size, sig 1");
    EXPECT_EQ(slippage.data(slippage.index(0, 0), 0), "1.02");
}

} // namespace
