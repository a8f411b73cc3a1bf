// The log line model: fixed role numbers, its notifications, out-of-range reads and the bridge.
#include "app/ui/logs/zyr_log_line.h"
#include "app/ui/logs/zyr_logs_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

// Fills the item by position: type, info, file, time, date, isFilled. Reordering the item's fields
// would silently swap these strings, since five of them share one type.
ZyrLogsModel::Item line(const QString& info, bool filled = true)
{
    return {QStringLiteral("INF"), info, QStringLiteral("wallet"), QStringLiteral("10:00:01"), QStringLiteral("2025-12-15"), filled};
}

TEST(LogsModel, FieldsRolesAndReads)
{
    ZyrLogsModel model;
    // Watches the model from before its first row and aborts the run if a later change breaks the
    // item model contract.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model.size(), 0);
    EXPECT_EQ(model.property("count").toInt(), 0);
    EXPECT_EQ(model.columnCount(), 6);
    // A field's id is its role number, not its column: 0 is Qt's display role and the rest count
    // up from Qt::UserRole (256). Names match case-sensitively, and an unknown one gives -1.
    EXPECT_EQ(model.fieldId("isFilled"), 260);
    EXPECT_EQ(model.fieldId("type"), 0);
    EXPECT_EQ(model.fieldId("Type"), -1);
    const QHash<int, QByteArray> roles = {{0, "type"}, {256, "info"}, {257, "file"}, {258, "time"}, {259, "date"}, {260, "isFilled"}};
    EXPECT_EQ(model.roleNames(), roles);

    model.add(line("Started"));
    // The role alone picks the field: column 3 with role 0 still returns the type.
    EXPECT_EQ(model.data(model.index(0, 3), 0), "INF");
    EXPECT_EQ(model.data(model.index(0, 0), 260).typeId(), QMetaType::Bool);
    // One past the last role, then one past the last row: both reads give an invalid QVariant
    // instead of failing.
    EXPECT_FALSE(model.data(model.index(0, 0), 261).isValid());
    EXPECT_FALSE(model.data(model.index(1, 0), 256).isValid());

    // The empty item handed out for a bad index never keeps what a caller wrote into it.
    const_cast<ZyrLogsModel::Item&>(model.at(5)).info = QStringLiteral("scribble");
    EXPECT_TRUE(model.value(5).info.isEmpty());
    EXPECT_FALSE(model.value(5).isFilled);

    // indexOf ignores isFilled.
    EXPECT_EQ(model.indexOf(line("Started", false)), 0);
    EXPECT_EQ(model.indexOf(line("Other")), -1);
}

TEST(LogsModel, Notifications)
{
    ZyrLogsModel model;
    // The spies are connected before the first change and keep counting through the whole test, so
    // later expectations are running totals, except for the size spy, which is cleared midway.
    QSignalSpy size(&model, &ZyrLogsModel::sigSizeChanged), sizeProp(&model, &ZyrLogsModel::sizeChanged),
        added(&model, &ZyrLogsModel::sigItemAdded), removed(&model, &ZyrLogsModel::sigItemRemoved),
        changed(&model, &ZyrLogsModel::sigItemChanged), data(&model, &QAbstractItemModel::dataChanged),
        reset(&model, &QAbstractItemModel::modelReset);

    // Appending returns the new row and reports the size, but does not fire sigItemAdded; only the
    // insert below does.
    EXPECT_EQ(model.add(line("a")), 0);
    EXPECT_EQ(size.size(), 1);
    EXPECT_EQ(size.at(0).at(0).toInt(), 1);
    EXPECT_EQ(sizeProp.size(), 1);
    EXPECT_EQ(added.size(), 0);

    model.insert(0, line("b"));
    EXPECT_EQ(added.size(), 1);
    EXPECT_EQ(added.at(0).at(0).toInt(), 0);
    EXPECT_EQ(model.at(0).info, "b");

    // The other three spies in the sum below have not fired yet, so clearing this one makes the
    // expected total exactly zero.
    size.clear();
    // With two rows, -1 and 2 are both out of range: removing or setting there changes nothing and
    // stays silent.
    model.remove(-1);
    model.remove(model.size());
    model.set(2, line("x"));
    EXPECT_EQ(size.size() + removed.size() + changed.size() + data.size(), 0);

    // Same values still count as a change.
    model.set(1, line("a"));
    EXPECT_EQ(changed.size(), 1);
    ASSERT_EQ(data.size(), 1);
    EXPECT_EQ(data.at(0).at(0).value<QModelIndex>(), model.index(1, 0));

    model.remove(0);
    EXPECT_EQ(removed.size(), 1);
    model.clear();
    // Clearing an already empty model still resets it, hence two resets.
    model.clear();
    EXPECT_EQ(reset.size(), 2);
    EXPECT_EQ(size.last().at(0).toInt(), 0);
}

TEST(LogsModel, BridgeFollowsItsRow)
{
    ZyrLogsModel model;
    for (int i = 0; i < 6; ++i)
        model.add(line(QString::number(i)));
    model.add(line("3")); // same texts as row 3: the bridge over row 6 must still write row 6
    // Each get() makes a separate bridge that the caller owns. Being declared after the model,
    // these are deleted before it.
    std::unique_ptr<QObject> obj3(model.get(3).value<QObject*>());
    std::unique_ptr<QObject> obj6(model.get(6).value<QObject*>());
    auto* b3 = qobject_cast<ZyrLogBridge*>(obj3.get());
    auto* b6 = qobject_cast<ZyrLogBridge*>(obj6.get());
    ASSERT_TRUE(b3 && b6);
    EXPECT_EQ(b3->property("info").toString(), "3");
    EXPECT_EQ((*b3)["file"], "wallet");
    EXPECT_FALSE((*b3)["File"].isValid());

    QSignalSpy info3(b3, &ZyrLogBridge::infoChanged), date3(b3, &ZyrLogBridge::dateChanged);
    QSignalSpy data(&model, &QAbstractItemModel::dataChanged);
    // A bridge's setter writes through to the model, which announces the whole row, columns 0 to
    // 5, even though one field changed.
    b6->setInfo(QStringLiteral("x"));
    EXPECT_EQ(model.at(6).info, "x");
    EXPECT_EQ(model.at(3).info, "3");
    ASSERT_EQ(data.size(), 1);
    EXPECT_EQ(data.at(0).at(0).value<QModelIndex>(), model.index(6, 0));
    EXPECT_EQ(data.at(0).at(1).value<QModelIndex>(), model.index(6, 5));
    // The bridge on row 3 repeats its own change signals for the edit to row 6, for the date as
    // well as the info, so a listener must not take the signal as proof that its value differs.
    EXPECT_EQ(info3.size(), 1); // every bridge on the model hears a change
    EXPECT_EQ(date3.size(), 1);

    // Rows removed above and then the row itself: the bridge moves, then reads empty.
    model.remove(0);
    EXPECT_EQ(b3->info(), "3");
    // The first removal shifted the bridged row from 3 to 2, so this takes away that very row.
    model.remove(2);
    EXPECT_TRUE(b3->info().isEmpty());
    // Writing through a bridge whose row is gone must not land on the row that moved into its
    // place, nor add one: seven rows less two leaves five.
    b3->setInfo(QStringLiteral("y"));
    EXPECT_EQ(model.size(), 5);

    // A bridge built without a model reads as empty and ignores writes, just like one asked for
    // beyond the last row.
    ZyrLogBridge none;
    EXPECT_TRUE(none.type().isEmpty());
    EXPECT_FALSE(none.isFilled());
    none.setIsFilled(true);
    EXPECT_FALSE(none.isFilled());
    std::unique_ptr<QObject> outside(model.get(99).value<QObject*>());
    EXPECT_TRUE(qobject_cast<ZyrLogBridge*>(outside.get())->info().isEmpty());
}

} // namespace

// The module tag is read whole, also from older files that hold it in a second pair of
// brackets.
TEST(LogLine, ModuleTagIsReadWhole)
{
    struct Case {
        const char* line;
        const char* file;
        const char* info;
    };
    // Dates come in two orders, month first with slashes and day first with dots, so 12/15/25 and
    // 15.12.25 both become 2025-12-15. Only the first bracket after the level is the module tag;
    // later brackets stay in the text, and an empty tag is still a valid line.
    const Case cases[] = {
        {"[12/15/25-10:00:01] [INF] [CommandHistoryService] [CommandHistoryService] saved", "CommandHistoryService",
         "[CommandHistoryService] saved"},
        {"[12/15/25-10:00:01] [INF] [[CommandHistoryService]] [CommandHistoryService] saved", "CommandHistoryService",
         "[CommandHistoryService] saved"},
        {"[15.12.25-10:00:01] [ * ] [wallet] started [1]", "wallet", "started [1]"},
        {"[12/15/25-10:00:01] [WRN] [] nothing", "", "nothing"},
    };
    for (const Case& c : cases) {
        const ZyrLogLine::Fields f = ZyrLogLine::parse(QString::fromUtf8(c.line));
        ASSERT_TRUE(f.ok) << c.line;
        EXPECT_EQ(f.file, QString::fromUtf8(c.file)) << c.line;
        EXPECT_EQ(f.info, QString::fromUtf8(c.info)) << c.line;
        EXPECT_EQ(f.date, "2025-12-15") << c.line;
    }
}
