// The object view of one DEX record: writes by name announced by the name as given, names the
// record does not have ignored, copies that are separate, and moved-from bridges that are
// empty.
#include "app/ui/srv_dex/zyr_srv_dex_market_items.h"
#include "app/ui/srv_dex/zyr_srv_dex_order_items.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Every DEX bridge: a field it has with a value to write and what the field then holds, and
// its default value.
struct BridgeCase {
    const char* type;
    // The returned pointer owns the bridge while the bridge also has a QObject parent, so the
    // bridge has to be destroyed before that parent.
    std::function<std::unique_ptr<ZyrGenericBridgeBase>(QObject*)> make;
    // get and set take the base type and cast it down without a check, so they must be given an
    // object that came from make of the same row.
    std::function<QVariant(const ZyrGenericBridgeBase&, const QString&)> get;
    std::function<void(ZyrGenericBridgeBase&, const QString&, const QVariant&)> set;
    QString field;
    // Its type counts as well as its value: the test compares the metatype of the stored field
    // with this one, so 0 and qlonglong(0) are not interchangeable.
    QVariant fresh;
    QVariant written;
    QVariant stored;
};

template <class T>
BridgeCase s_case(const char* type, const char* field, QVariant fresh, QVariant written, QVariant stored)
{
    using B = ZyrGenericBridge<T>;
    return {type,
            [](QObject* parent) { return std::make_unique<B>(parent); },
            [](const ZyrGenericBridgeBase& b, const QString& n) { return static_cast<const B&>(b).getValue(n); },
            [](ZyrGenericBridgeBase& b, const QString& n, const QVariant& v) { static_cast<B&>(b).setValue(n, v); },
            QString::fromLatin1(field),
            std::move(fresh),
            std::move(written),
            std::move(stored)};
}

TEST(SrvDexBridges, WritesAreAnnouncedByName)
{
    // Several values are written in a type other than the field's: the text "17" is stored as the
    // number 17, the int 1 as true, and "abc", which is no number, as 0.
    const std::vector<BridgeCase> cases = {
        s_case<ZyrSrvDexPairItem>("pair", "netIdBase", qlonglong(0), "17", qlonglong(17)),
        s_case<ZyrSrvDexOrderItem>("open order", "isFromMempool", false, 1, true),
        s_case<ZyrSrvDexPriceItem>("price point", "price", 0.0, 1.5, 1.5),
        s_case<ZyrSrvDexStatsItem>("statistics", "tvlToken", QString(), "ZORB", "ZORB"),
        s_case<ZyrSrvDexCandleItem>("candle", "isGreen", true, false, false),
        s_case<ZyrSrvDexCandleItem>("candle time from text", "time", qlonglong(0), "abc", qlonglong(0)),
        s_case<ZyrSrvDexOrderBookItem>("order-book level", "depth", 0.0, "0.25", 0.25),
        s_case<ZyrSrvDexSlippageResult>("slippage preview", "levelsUsed", qlonglong(0), 3, qlonglong(3)),
        s_case<ZyrSrvXchangeOrderItem>("migration order", "filledPct", 0.0, "12.5", 12.5),
        s_case<ZyrSrvDexOrderHistoryItem>("order summary", "eventsCount", 0, "4", 4),
        s_case<ZyrSrvDexTradeHistoryItem>("trade event", "filledPct", 0, 40, 40),
    };
    for (const BridgeCase& c : cases) {
        SCOPED_TRACE(c.type);
        // Declared before the bridge and so destroyed after it; the other way round the parent
        // would delete a child that the unique_ptr deletes too.
        QObject parent;
        const auto bridge = c.make(&parent);
        EXPECT_EQ(bridge->parent(), &parent);
        QSignalSpy spy(bridge.get(), &ZyrGenericBridgeBase::valueChanged);
        EXPECT_EQ(c.get(*bridge, c.field), c.fresh);

        // The same value twice: announced twice.
        c.set(*bridge, c.field, c.written);
        c.set(*bridge, c.field, c.written);
        EXPECT_EQ(c.get(*bridge, c.field), c.stored);
        // QVariant compares numbers of different types by value, so the equality above would also
        // pass for an int 17 in a qlonglong field.
        EXPECT_EQ(c.get(*bridge, c.field).metaType(), c.fresh.metaType());
        // Fatal on a mismatch, because at(1) needs two recorded signals.
        ASSERT_EQ(spy.count(), 2);
        EXPECT_EQ(spy.at(1).at(0).toString(), c.field);

        // A name the record does not have, also in another letter case: nothing.
        c.set(*bridge, "noSuchField", 1);
        // In the "abc" row the fresh and the stored value are both 0, so there the signal count
        // alone shows that the upper-case name wrote nothing.
        c.set(*bridge, c.field.toUpper(), c.fresh);
        EXPECT_EQ(spy.count(), 2);
        EXPECT_FALSE(c.get(*bridge, "noSuchField").isValid());
        EXPECT_EQ(c.get(*bridge, c.field), c.stored);
    }
}

TEST(SrvDexBridges, CopiesAreSeparateAndMovedFromIsEmpty)
{
    using Bridge = ZyrGenericBridge<ZyrSrvDexCandleItem>;
    QObject parent;
    Bridge source(&parent);
    source.setValue("close", 2.0);

    // The copy takes over the parent but has a record of its own: writing 3.0 to it leaves 2.0 in
    // the source.
    Bridge copy(source);
    EXPECT_EQ(copy.parent(), &parent);
    copy.setValue("close", 3.0);
    EXPECT_EQ(source.getValue("close"), 2.0);
    EXPECT_EQ(copy["close"], 3.0);

    Bridge moved(std::move(source));
    EXPECT_EQ(moved.parent(), &parent);
    EXPECT_EQ(moved.getValue("close"), 2.0);
    // A moved-from bridge is still a live QObject, so it can be spied on; it has no record left,
    // and the write of 5.0 is dropped without a signal.
    QSignalSpy spy(&source, &ZyrGenericBridgeBase::valueChanged);
    EXPECT_FALSE(source.getValue("close").isValid()); // NOLINT(bugprone-use-after-move)
    EXPECT_FALSE(source.getValue("isGreen").isValid());
    source.setValue("close", 5.0);
    EXPECT_EQ(spy.count(), 0);

    ZyrSrvDexCandleItem held;
    held.time = 300;
    // The bridge takes the raw block over, and the test does not delete it.
    Bridge adopted(new Bridge::Data{held, nullptr});
    EXPECT_EQ(adopted.parent(), nullptr);
    EXPECT_EQ(adopted.getValue("time"), qlonglong(300));
    EXPECT_EQ(Bridge::getFieldValue(held, "time"), qlonglong(300));
    // The static accessors work on a plain record without a bridge or signals; the result tells
    // whether the name matched, so "Low" gives false.
    EXPECT_TRUE(Bridge::setFieldValue(held, "low", "0.5"));
    EXPECT_EQ(held.low, 0.5);
    EXPECT_FALSE(Bridge::setFieldValue(held, "Low", 1));
}

TEST(SrvDexBridges, OrderBookPriceSelfAssignmentAndAbsentBlock)
{
    using Bridge = ZyrGenericBridge<ZyrSrvDexOrderBookItem>;
    Bridge level;
    QSignalSpy spy(&level, &ZyrGenericBridgeBase::valueChanged);
    level.setValue("price", "1.25");
    level.setValue("Price", "9");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "price");
    EXPECT_EQ(level.getValue("price"), QVariant(QStringLiteral("1.25")));

    // Self-assignment by copy and by move leaves the record as it was.
    Bridge& same = level;
    level = same;
    EXPECT_EQ(level.getValue("price"), QVariant(QStringLiteral("1.25")));
    // Both sides are one object, so a move that let go of the target's record before taking the
    // source's would lose the price.
    level = std::move(same);
    EXPECT_EQ(level.getValue("price"), QVariant(QStringLiteral("1.25")));

    // The cast picks the constructor: a bare nullptr would fit the QObject parent as well as the
    // data block.
    Bridge none(static_cast<Bridge::Data*>(nullptr));
    QSignalSpy noneSpy(&none, &ZyrGenericBridgeBase::valueChanged);
    EXPECT_FALSE(none.getValue("price").isValid());
    EXPECT_FALSE(none["side"].isValid());
    none.setValue("price", "2");
    EXPECT_EQ(noneSpy.count(), 0);
    // Taking a block back by assignment makes it a full bridge again.
    none = level;
    EXPECT_EQ(none.getValue("price"), QVariant(QStringLiteral("1.25")));
}

} // namespace
