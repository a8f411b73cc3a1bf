// The item bridge: writes by name announced by field name, copies that are separate, and a
// moved-from bridge that reads nothing and ignores writes.
#include "app/ui/console/zyr_console_history_item.h"
#include "app/ui/master_node/zyr_master_node_item.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using Bridge = ZyrGenericBridge<ZyrConsoleHistoryItem>;

// A write goes by name to a field of the record: an unknown name changes nothing and emits
// nothing, while a known one stores the value and emits its name, even if the value is the same.
TEST(GenericBridge, WritesAreAnnouncedByFieldName)
{
    Bridge bridge;
    QSignalSpy spy(&bridge, &ZyrGenericBridgeBase::valueChanged);
    bridge.setValue("time", "12:00");
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(bridge.getValue("time").isValid());

    bridge.setValue("datetime", "2026-12-17 10:00");
    bridge.setValue("datetime", "2026-12-17 10:00"); // the same value is still announced
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toString(), "datetime");
    EXPECT_EQ(bridge.getValue("datetime"), "2026-12-17 10:00");
    EXPECT_EQ(bridge["datetime"], "2026-12-17 10:00");
    EXPECT_EQ(bridge.getValue("query"), QString());

    ZyrGenericBridge<ZyrMasterNodeItem> node;
    QSignalSpy nodeSpy(&node, &ZyrGenericBridgeBase::valueChanged);
    // The int 1 reads back as true and the int 10 as the text "10": a written value takes the type
    // of its field, not the type it was passed as.
    node.setValue("isMaster", 1);
    node.setValue("stakeValue", 10);
    EXPECT_EQ(node.getValue("isMaster"), true);
    EXPECT_EQ(node.getValue("stakeValue"), "10");
    EXPECT_EQ(node.getValue("isOffline"), false);
    EXPECT_EQ(nodeSpy.count(), 2);
}

TEST(GenericBridge, CopiesAreSeparateAndMovedFromReadsNothing)
{
    // Declared before the bridges, so it is destroyed after them. A QObject deletes the children
    // it still has, and here these are on the stack.
    QObject parent;
    Bridge source(&parent);
    source.setValue("query", "wallet list");

    Bridge copy(source);
    EXPECT_EQ(copy.parent(), &parent);
    copy.setValue("query", "net list");
    EXPECT_EQ(source.getValue("query"), "wallet list");
    EXPECT_EQ(copy.getValue("query"), "net list");

    Bridge assigned;
    // Assignment takes over the record but not the parent, unlike the copy and move constructors,
    // which take both.
    assigned = source;
    EXPECT_EQ(assigned.getValue("query"), "wallet list");
    EXPECT_EQ(assigned.parent(), nullptr);

    Bridge moved(std::move(source));
    EXPECT_EQ(moved.getValue("query"), "wallet list");
    EXPECT_EQ(moved.parent(), &parent);
    QSignalSpy spy(&source, &ZyrGenericBridgeBase::valueChanged);
    EXPECT_FALSE(source.getValue("query").isValid()); // NOLINT(bugprone-use-after-move)
    EXPECT_FALSE(source["query"].isValid());
    source.setValue("query", "x");
    EXPECT_EQ(spy.count(), 0);

    // A copy of a bridge without a record has none either.
    Bridge empty(source);
    EXPECT_FALSE(empty.getValue("query").isValid());
    // The copy held "net list" until here: assigning a bridge without a record drops the target's
    // own.
    copy = source;
    EXPECT_FALSE(copy.getValue("query").isValid());

    Bridge target;
    target = std::move(moved);
    EXPECT_EQ(target.getValue("query"), "wallet list");
    EXPECT_FALSE(moved.getValue("query").isValid()); // NOLINT(bugprone-use-after-move)

    Bridge adopted(new Bridge::Data{ZyrConsoleHistoryItem{"help", "t"}, nullptr});
    EXPECT_EQ(adopted.getValue("datetime"), "t");
    // The cast picks the constructor: a bare nullptr would fit the QObject parent as well as the
    // Data pointer.
    Bridge none(static_cast<Bridge::Data*>(nullptr));
    EXPECT_FALSE(none.getValue("query").isValid());
}

} // namespace
