// The console history list: two texts, a record per query and time.
#include "app/ui/console/zyr_console_history_item.h"
#include "tests/app/ui/models/model_test_util.h"

#include <gtest/gtest.h>

namespace {

TEST(ConsoleHistoryModel, RolesAndKeyedUpdate)
{
    ZyrConsoleHistoryModel model;
    EXPECT_EQ(model.columnCount(), 2);
    const QHash<int, QByteArray> roles = {{0, "display"}, {256, "query"}, {257, "datetime"}};
    EXPECT_EQ(model.roleNames(), roles);

    model.insert(0, {"wallet list", "2026-12-17 10:00"});
    ZyrTesterGuard tester(&model);
    ZyrModelLog log(&model);
    EXPECT_EQ(model.data(model.index(0, 0), 0), "wallet list");
    EXPECT_EQ(model.data(model.index(0, 1), 257), "2026-12-17 10:00");
    EXPECT_FALSE(model.data(model.index(0, 0), 258).isValid());
    EXPECT_EQ(model.getObject(0).size(), 2);

    // The same query at another time is another record.
    model.updateModel({{"wallet list", "2026-12-17 10:05"}});
    EXPECT_EQ(log.take(), "rem 0-0, size, ins 0-0, size, size, sig 1");

    // What the console does before it records a query again.
    model.insert(0, {"net list", "2026-12-17 10:06"});
    model.insert(0, {"wallet list", "2026-12-17 10:07"});
    log.take();
    model.removeItemsByField("query", "wallet list");
    EXPECT_EQ(log.take(), "reset, size, sig 1");
    EXPECT_EQ(model.at(0).query, "net list");

    model.setItems({{"b", "2"}, {"A", "1"}});
    model.sortByField("query", true);
    EXPECT_EQ(model.at(0).query, "A");
    EXPECT_EQ(model.get(0).value<ZyrConsoleHistoryItem>().datetime, "1");
}

} // namespace
