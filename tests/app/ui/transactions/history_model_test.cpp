// The legacy history model and the field-table behaviour shared by every member: field table,
// notification orders, out-of-range answers and the row bridges.
#include "app/ui/transactions/zyr_history_model.h"
#include "tests/app/ui/models/field_model_log.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>

#include <memory>

namespace {

// Checks the history model from three sides: its fields by number and name, the order of the
// signals each change sends, and the bridge objects that expose one row as properties. entry()
// makes records with only a few fields set, and bridgeOf() wraps the object the model returns for
// a row. The signal tests attach a log to the model and compare its text after each step, so the
// order of the calls is part of what they expect.
ZyrHistoryModel::Item entry(const QString& hash, qlonglong secs, const QString& network = QStringLiteral("Dunmoor"))
{
    ZyrHistoryModel::Item item;
    item.tx_hash = hash;
    item.date_to_secs = secs;
    item.network = network;
    // The time is only a label made from the seconds, so 10 gives "12:10", which the bridge test
    // reads back.
    item.time = QStringLiteral("12:%1").arg(secs);
    item.token = QStringLiteral("ZORB");
    return item;
}

// get() hands out a bare object pointer inside a variant; the returned pointer owns it, so a
// bridge used as a temporary is gone at the end of its statement.
std::unique_ptr<ItemHistoryBridge> bridgeOf(const ZyrHistoryModel& model, int row)
{
    return std::unique_ptr<ItemHistoryBridge>(qobject_cast<ItemHistoryBridge*>(model.get(row).value<QObject*>()));
}

}  // namespace

TEST(ZyrHistoryModel, FieldTableAndRoles)
{
    ZyrHistoryModel model;
    const auto roles = model.roleNames();
    EXPECT_EQ(roles.size(), 27);
    // Role numbers are not positions: 27 fields reach up to 281. 0 is Qt's display role, and 256
    // is where Qt's user roles begin.
    EXPECT_EQ(roles.value(0), "tx_status");
    EXPECT_EQ(roles.value(281), "wallet_addr");
    EXPECT_EQ(model.roleNames(), roles);
    // fieldId() gives the same numbers that data() and _setValue() take, and -1 for an unknown
    // name.
    EXPECT_EQ(model.fieldId(QStringLiteral("x_value")), 271);
    EXPECT_EQ(model.fieldId(QStringLiteral("fee")), 274);
    EXPECT_EQ(model.fieldId(QStringLiteral("Fee")), -1);  // case-sensitive
    EXPECT_EQ(model.fieldId(QStringLiteral("nothing")), -1);
    EXPECT_EQ(model.columnCount(), 27);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);

    model.add(entry(QStringLiteral("0xA1"), 30));
    // The table is flat: with a valid row as parent the column count is 0, not 27.
    EXPECT_EQ(model.columnCount(model.index(0, 0)), 0);
    // 261 is date_to_secs, which must leave the model as a number and not as text.
    const QVariant secs = model.data(model.index(0, 0), 261);
    EXPECT_EQ(secs.typeId(), QMetaType::LongLong);
    EXPECT_EQ(secs.toLongLong(), 30);
    EXPECT_EQ(model.data(model.index(0, 0), 256).toString(), QStringLiteral("0xA1"));
    EXPECT_FALSE(model.data(model.index(0, 0), 500).isValid());
    EXPECT_FALSE(model.data(QModelIndex(), 256).isValid());

    // Text written by name converts to the field's type.
    ZyrHistoryModel::Item item;
    ZyrHistoryModel::_setValue(item, 261, QStringLiteral("1700000000"));
    ZyrHistoryModel::_setValue(item, 267, QStringLiteral("1.5"));
    EXPECT_EQ(item.date_to_secs, 1700000000);
    EXPECT_EQ(item.value, QStringLiteral("1.5"));
    // Text that is no number overwrites the earlier 1700000000 with 0; the old value is not kept.
    ZyrHistoryModel::_setValue(item, 261, QStringLiteral("soon"));
    EXPECT_EQ(item.date_to_secs, 0);
}

TEST(ZyrHistoryModel, IndexOfTimeKeepsNewestFirst)
{
    ZyrHistoryModel model;
    EXPECT_EQ(model.indexOfTime(5), 0);
    model.updateModel({entry(QStringLiteral("a"), 30), entry(QStringLiteral("b"), 20), entry(QStringLiteral("c"), 20),
                       entry(QStringLiteral("d"), 10)});
    // The answer is the first row older than the given time, so equal times go after those
    // present. With 30, 20, 20, 10, time 20 gives 3, 11 also gives 3, and 5 gives 4, the end of
    // the list.
    const std::pair<qlonglong, int> cases[] = {{20, 3}, {40, 0}, {5, 4}, {30, 1}, {11, 3}};
    for (const auto& [time, expected] : cases)
        EXPECT_EQ(model.indexOfTime(time), expected) << time;
}

TEST(ZyrHistoryModel, UpdateModelReplacesAndNetworkLookup)
{
    ZyrHistoryModel model;
    ZyrTesterGuard tester(&model);
    EXPECT_FALSE(model.constainsNetwork(QStringLiteral("Dunmoor")));
    model.add(entry(QStringLiteral("old"), 1));
    // Attached after the first add, so the log holds the refill alone.
    ZyrFieldModelLog log(&model);
    EXPECT_TRUE(model.updateModel({entry(QStringLiteral("x"), 3), entry(QStringLiteral("y"), 2, QStringLiteral("Kessfall")),
                                   entry(QStringLiteral("z"), 1)}));
    // A refill is one reset with no signals per row, and the size signal follows the reset;
    // clear() sends it before.
    EXPECT_EQ(log.take(), QStringLiteral("reset, sig 3, size"));
    ASSERT_EQ(model.size(), 3);
    EXPECT_EQ(model.value(0).tx_hash, QStringLiteral("x"));
    EXPECT_EQ(model.value(2).tx_hash, QStringLiteral("z"));
    EXPECT_TRUE(model.constainsNetwork(QStringLiteral("Kessfall")));
    EXPECT_FALSE(model.constainsNetwork(QStringLiteral("kessfall")));
    // indexOf matches the transaction hash alone.
    ZyrHistoryModel::Item probe;
    // The other fields of the probe stay empty and the row is still found.
    probe.tx_hash = QStringLiteral("y");
    EXPECT_EQ(model.indexOf(probe), 1);
    probe.tx_hash = QStringLiteral("Y");
    EXPECT_EQ(model.indexOf(probe), -1);
}

TEST(ZyrHistoryModel, NotificationOrders)
{
    ZyrHistoryModel model;
    ZyrTesterGuard tester(&model);
    ZyrFieldModelLog log(&model);

    model.clear();  // empty, still a reset
    EXPECT_EQ(log.take(), QStringLiteral("sig 0, reset, size"));

    // The row is already there when the size signal comes, before the insertion ends.
    QObject::connect(&model, &ZyrFieldTableModelBase::sigSizeChanged, &model,
                     [&model, &log](int) { log.add(QStringLiteral("rows %1").arg(model.size())); });
    EXPECT_EQ(model.add(entry(QStringLiteral("a"), 3)), 0);
    // A slot on the size signal can already read the new row, while views hear of the insertion
    // only afterwards.
    EXPECT_EQ(log.take(), QStringLiteral("sig 1, rows 1, ins 0-0"));
    model.add(entry(QStringLiteral("b"), 2));
    model.add(entry(QStringLiteral("c"), 1));
    EXPECT_EQ(model.add(entry(QStringLiteral("d"), 0)), 3);
    log.take();

    // Unlike add(), insert() announces the row's place first.
    model.insert(0, entry(QStringLiteral("n"), 9));
    EXPECT_EQ(log.take(), QStringLiteral("add 0, sig 5, rows 5, ins 0-0"));
    model.insert(99, entry(QStringLiteral("tail"), 0));  // out of range goes to the end
    EXPECT_EQ(log.take(), QStringLiteral("add 5, sig 6, rows 6, ins 5-5"));

    // size() is one past the last row, so with six rows index 6 is as invalid as -1: nothing
    // changes and no signal is sent.
    model.remove(model.size());
    model.remove(-1);
    model.set(-1, entry(QStringLiteral("q"), 1));
    model.set(model.size(), entry(QStringLiteral("q"), 1));
    EXPECT_EQ(log.take(), QString());
    EXPECT_EQ(model.size(), 6);

    model.remove(1);
    EXPECT_EQ(log.take(), QStringLiteral("removed 1, sig 5, rows 5, rem 1-1"));

    // Row 0 held "n", so after the exchange the caller's item holds that old record. Replacing a
    // row sends no size signal.
    ZyrHistoryModel::Item moved = entry(QStringLiteral("m"), 7);
    model.set(0, std::move(moved));
    EXPECT_EQ(log.take(), QStringLiteral("chg 0, data 0"));
    EXPECT_EQ(model.value(0).tx_hash, QStringLiteral("m"));
    EXPECT_EQ(moved.tx_hash, QStringLiteral("n"));  // the moving form exchanges contents

    // Out-of-range reads give an empty record, and a scratch row written through is emptied
    // again by the next out-of-range request.
    EXPECT_TRUE(model.value(-1).tx_hash.isEmpty());
    model._get(-1)->tx_hash = QStringLiteral("scribble");
    EXPECT_TRUE(model._get(42)->tx_hash.isEmpty());
}

TEST(ZyrHistoryModel, BridgesReadThroughTheModel)
{
    auto model = std::make_unique<ZyrHistoryModel>();
    model->updateModel({entry(QStringLiteral("a"), 30), entry(QStringLiteral("b"), 20), entry(QStringLiteral("c"), 10)});

    auto bridge = bridgeOf(*model, 2);
    ASSERT_TRUE(bridge);
    EXPECT_EQ(bridge->tx_hash(), QStringLiteral("c"));
    EXPECT_EQ(bridge->date_to_secs(), 10);
    EXPECT_EQ((*bridge)[QStringLiteral("time")].toString(), QStringLiteral("12:10"));
    EXPECT_FALSE((*bridge)[QStringLiteral("Time")].isValid());
    EXPECT_EQ(bridge->property("token").toString(), QStringLiteral("ZORB"));
    // A row out of range still gives a bridge, one that reads empty, and not a null pointer.
    EXPECT_TRUE(bridgeOf(*model, -1)->tx_hash().isEmpty());
    EXPECT_FALSE((*bridgeOf(*model, -1))[QStringLiteral("time")].isValid());

    // Any data change makes every live bridge announce each of its 27 properties.
    auto other = bridgeOf(*model, 0);
    int ownCount = 0, otherCount = 0;
    const QMetaObject* meta = bridge->metaObject();
    // Starting at propertyOffset() leaves out what is inherited from QObject. A notify signal on
    // each property is what lets QML bindings refresh.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        EXPECT_TRUE(meta->property(i).notifySignal().isValid()) << meta->property(i).name();
    EXPECT_EQ(meta->propertyCount() - meta->propertyOffset(), 27);
    for (const char* name : {"tx_statusChanged()", "date_to_secsChanged()", "x_valueChanged()", "wallet_addrChanged()"})
        EXPECT_GE(meta->indexOfSignal(name), 0) << name;
    QObject::connect(bridge.get(), &ItemHistoryBridge::tx_hashChanged, [&ownCount] { ++ownCount; });
    QObject::connect(other.get(), &ItemHistoryBridge::wallet_addrChanged, [&otherCount] { ++otherCount; });
    QSignalSpy all(bridge.get(), &ItemHistoryBridge::feeChanged);
    // Row 1 changes, yet the bridges of rows 2 and 0 both announce: the signals say that the data
    // changed, not that their own row did.
    model->set(1, entry(QStringLiteral("b2"), 20));
    EXPECT_EQ(ownCount, 1);
    EXPECT_EQ(otherCount, 1);
    EXPECT_EQ(all.count(), 1);

    // A bridge never reads released rows: across a refill, a removal and a clear it reads
    // the row now at its place, or empty values once there is none; then the model goes.
    model->updateModel({entry(QStringLiteral("x"), 3)});
    // One row is left, so the bridge of row 2 has nothing to read while the bridge of row 0 reads
    // the new record.
    EXPECT_TRUE(bridge->tx_hash().isEmpty());
    EXPECT_EQ(other->tx_hash(), QStringLiteral("x"));
    model->remove(0);
    EXPECT_TRUE(other->tx_hash().isEmpty());
    model->add(entry(QStringLiteral("y"), 1));
    model->clear();
    EXPECT_TRUE(other->tx_hash().isEmpty());
    // Puts a row back at place 0, so the empty values read next come from the model's end and not
    // from the clear.
    model->add(entry(QStringLiteral("z"), 1));
    model.reset();
    EXPECT_TRUE(other->tx_hash().isEmpty());
    EXPECT_EQ(other->date_to_secs(), 0);
    EXPECT_FALSE((*other)[QStringLiteral("tx_hash")].isValid());
}

// Two calls give the same object, and it is not the instance they were made on.
TEST(ZyrHistoryModel, GlobalIsOneInstance)
{
    ZyrHistoryModel model;
    EXPECT_EQ(model.global(), model.global());
    EXPECT_NE(model.global(), &model);
}
