// The command-history list model over a history service of its own: rows follow starts,
// completions and clears through the queued notifications, keyed by request id (an open view
// keeps its rows), secrets stay masked, and a tick over an unchanged history emits nothing.
#include "app/commands/framework/command_history_service.h"
#include "app/ui/console/zyr_command_history_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>

using CommandExecution::CommandHistoryService;

namespace {

// Checks the history list model against a service that belongs to the fixture. Starts and results
// are recorded in the service, and the model takes them in when deliver() runs the queued
// notifications or when refresh() is called. One of the two has to come between recording and
// reading. The model tester watches the model throughout and aborts the run when a change breaks
// the item model contract.
struct CommandHistoryModelTest : ::testing::Test {
    // The order of these members matters: the model refers to the service and the tester to the
    // model, so they are built in this order and destroyed in reverse.
    CommandHistoryService service;
    ZyrCommandHistoryModel model{service};
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};

    QVariant role(int row, ZyrCommandHistoryModel::Roles r) { return model.data(model.index(row), r); }
    // Runs the events already pending and returns, so a test does not wait for the refresh timer.
    static void deliver() { QCoreApplication::processEvents(); }
    // Returns the service's own int id, which recordSuccess and recordError take; the string id is
    // what RequestIdRole shows.
    int start(const std::string& id, const std::string& command, const ZyrJsonObject& params = {})
    {
        return service.recordStart(id, command, params, nullptr, nullptr);
    }
};

TEST_F(CommandHistoryModelTest, EmptyHistoryAndOutOfRangeReads)
{
    QSignalSpy updated(&model, &ZyrCommandHistoryModel::historyUpdated);
    model.refresh();
    // Runs the timer's slot by name, without waiting for an interval to pass.
    QMetaObject::invokeMethod(&model, "onRefreshTimer");
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(updated.count(), 0);
    EXPECT_EQ(model.getEntryJson(-1), "{}");
    EXPECT_EQ(model.getEntryJson(0), "{}");
    EXPECT_TRUE(model.getEntry(0).isEmpty());
    EXPECT_EQ(model.roleNames().value(ZyrCommandHistoryModel::RequestIdRole), "requestId");
    // Fixes the number, 18 above Qt::UserRole (256), so that a shift in the enum shows here.
    EXPECT_EQ(int(ZyrCommandHistoryModel::StatusColorRole), 274);
    EXPECT_EQ(ZyrCommandHistoryModel::formatDate(QDateTime()), "-");
    EXPECT_EQ(ZyrCommandHistoryModel::formatTime(QDateTime()), "-");
}

TEST_F(CommandHistoryModelTest, StartCompletionAndFailureByRequestId)
{
    // Counts from before the first row, so inserts are covered as well as updates. A reset would
    // cost an open view its selection and position.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy updated(&model, &ZyrCommandHistoryModel::historyUpdated);
    const int first = start("r1", "ZyrGetListNetworksCommand");
    deliver();
    ASSERT_EQ(model.count(), 1);
    EXPECT_EQ(role(0, ZyrCommandHistoryModel::StatusTextRole), "Pending");
    // Pending has the same red as the failure below; success is the one that turns green.
    EXPECT_EQ(role(0, ZyrCommandHistoryModel::StatusColorRole), "#F44336");
    EXPECT_NE(role(0, ZyrCommandHistoryModel::FormattedDateRole), "-");

    const int second = start("r2", "ZyrNodeRestart");
    deliver();
    ASSERT_EQ(model.count(), 2);
    EXPECT_EQ(role(0, ZyrCommandHistoryModel::RequestIdRole), "r2"); // newest first
    QPersistentModelIndex kept(model.index(1)); // r1, as a view holds it

    // Created after the inserts, so it sees the two results alone, one dataChanged for each.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // r1 has moved to row 1 by now, so its result must find the row by request and not by the
    // position it was added at.
    service.recordSuccess(first, ZyrJsonObject(), "");
    service.recordError(second, -32000, "Denied by quota");
    deliver();
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(kept.row(), 1);
    EXPECT_EQ(kept.data(ZyrCommandHistoryModel::StatusTextRole), "Success");
    EXPECT_EQ(kept.data(ZyrCommandHistoryModel::StatusColorRole), "#4CAF50");
    // For a failure the status text is the error message itself.
    EXPECT_EQ(role(0, ZyrCommandHistoryModel::StatusTextRole), "Denied by quota");
    EXPECT_EQ(role(0, ZyrCommandHistoryModel::StatusColorRole), "#F44336");

    // A tick over an unchanged history emits nothing.
    const int updates = updated.count();
    model.refresh();
    EXPECT_EQ(updated.count(), updates);

    EXPECT_EQ(model.filterByCommand("ZyrNodeRestart").size(), 1);
    EXPECT_TRUE(model.filterByCommand("zyrnoderestart").isEmpty());
    model.clear();
    EXPECT_EQ(model.count(), 0);
    // clear() has already emptied the rows; the notification that arrives afterwards must not
    // bring any back.
    deliver();
    EXPECT_EQ(model.count(), 0);
}

TEST_F(CommandHistoryModelTest, OldestGivesWayWithoutAReset)
{
    service.setMaxSize(3);
    for (const char* id : {"a", "b", "c"})
        start(id, "ZyrGetWalletInfoCommand");
    model.refresh();
    ASSERT_EQ(model.count(), 3);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    // The rows are c, b, a. Starting d inserts above and drops a at the end, giving d, c, b, so
    // this index moves from 1 to 2; a reset would have made it invalid.
    QPersistentModelIndex b(model.index(1));
    start("d", "ZyrGetWalletInfoCommand");
    model.refresh();
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(model.count(), 3);
    EXPECT_EQ(role(0, ZyrCommandHistoryModel::RequestIdRole), "d");
    EXPECT_EQ(role(2, ZyrCommandHistoryModel::RequestIdRole), "b");
    EXPECT_EQ(b.row(), 2);
}

TEST_F(CommandHistoryModelTest, SecretsStayMasked)
{
    ZyrJsonObject params;
    // Stays readable in the output, which shows that masking picks out the secret fields and does
    // not blank all parameters.
    params.insert("walletName", "w1");
    params.insert("password", "hunter2");
    params.insert("seed", "stone river");
    start("s", "ZyrCreateWalletCommand", params);
    model.refresh();
    const QString json = model.getEntryJson(0);
    EXPECT_FALSE(json.contains("hunter2")) << json.toStdString();
    EXPECT_FALSE(json.contains("stone river"));
    EXPECT_TRUE(json.contains("w1"));
    // The map and the JSON role are further ways out of the model, so the mask has to hold there
    // too.
    const QVariantMap entry = model.getEntry(0);
    EXPECT_EQ(entry.value("params").toMap().value("walletName"), "w1");
    EXPECT_NE(entry.value("params").toMap().value("password"), "hunter2");
    EXPECT_FALSE(role(0, ZyrCommandHistoryModel::FullJsonRole).toByteArray().contains("hunter2"));
}

TEST_F(CommandHistoryModelTest, AutoRefreshSwitchesTheTimer)
{
    QSignalSpy autoSpy(&model, &ZyrCommandHistoryModel::autoRefreshChanged);
    QSignalSpy intervalSpy(&model, &ZyrCommandHistoryModel::refreshIntervalChanged);
    model.setAutoRefresh(false);
    // Repeats the value already set and must stay silent. The single signal also shows that auto
    // refresh starts switched on.
    model.setAutoRefresh(false);
    model.setRefreshInterval(1000);
    model.setRefreshInterval(20);
    EXPECT_EQ(autoSpy.count(), 1);
    EXPECT_EQ(intervalSpy.count(), 1);
    // Notifications still arrive while the timer is off.
    start("n", "ZyrGetListNetworksCommand");
    deliver();
    EXPECT_EQ(model.count(), 1);
    model.setAutoRefresh(true);
    EXPECT_EQ(autoSpy.count(), 2);
}

} // namespace
