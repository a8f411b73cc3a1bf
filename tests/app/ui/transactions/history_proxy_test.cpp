// The history filter proxy: last-actions view, periods, ranges, statuses, search and the
// published count.
#include "app/ui/transactions/zyr_history_proxy_model.h"
#include "app/ui/transactions/zyr_tx_history_model.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

namespace {

ZyrTxHistoryItem s_row(const QString& hash, const QDate& day, const QString& status = "Sent",
                       const QString& txStatus = "ACCEPTED", const QString& network = "Dunmoor")
{
    ZyrTxHistoryItem r;
    r.tx_hash = hash;
    r.network = network;
    r.date = day.toString("yyyy-MM-dd");
    r.date_to_secs = QDateTime(day, QTime(12, 0)).toSecsSinceEpoch();
    r.status = status;
    r.tx_status = txStatus;
    r.token = "ZORB";
    r.value = "1.0";
    return r;
}

QStringList s_shown(const ZyrHistoryProxyModel& p)
{
    QStringList out;
    for (int i = 0; i < p.rowCount(); ++i)
        out << p.data(p.index(i, 0), 256 + 1).toString();
    return out;
}

struct Fixture {
    ZyrTxHistoryModel model;
    ZyrHistoryProxyModel proxy;
    Fixture() { proxy.setSourceModel(&model); }
};

TEST(HistoryProxy, LastActionsKeepsFifteenRowsOfTwoDates)
{
    Fixture f;
    const QDate today = QDate::currentDate();
    ZyrTxHistoryList rows;
    for (int i = 0; i < 10; ++i)
        rows << s_row(QString("0xT%1").arg(i), today);
    for (int i = 0; i < 10; ++i)
        rows << s_row(QString("0xY%1").arg(i), today.addDays(-1));
    rows << s_row("0xOLD", today.addDays(-2));
    f.model.updateModel(rows);
    f.proxy.forceInvalidate();
    EXPECT_EQ(f.proxy.rowCount(), 15);

    // Three dates within the first rows: only the first two dates.
    f.model.updateModel({s_row("0xA", today), s_row("0xB", today.addDays(-1)), s_row("0xC", today.addDays(-2))});
    f.proxy.forceInvalidate();
    EXPECT_EQ(s_shown(f.proxy), (QStringList{"0xA", "0xB"}));

    // A row inserted alone (a single-row pass) is judged like in a full pass; the rows it
    // pushes out go at the owner's next forceInvalidate.
    f.model.insert(0, s_row("0xN", today.addDays(-5)));
    EXPECT_EQ(s_shown(f.proxy).value(0), "0xN");
    f.proxy.forceInvalidate();
    EXPECT_EQ(s_shown(f.proxy), (QStringList{"0xN", "0xA"}));

    f.proxy.setLastActions(false);
    EXPECT_EQ(f.proxy.rowCount(), 4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.proxy.getCount() == 4; }, zyr_test::scaled_ms(2000)));
}

TEST(HistoryProxy, PeriodsStatusesNetworksAndSearch)
{
    Fixture f;
    f.proxy.setLastActions(false);
    const QDate today = QDate::currentDate();
    ZyrTxHistoryItem declined = s_row("0xD", today.addDays(-6), "Sent", "DECLINED");
    ZyrTxHistoryItem pending = s_row("0xP", today, "Pending", "PROCESSING", "Pravon");
    pending.token.clear();
    ZyrTxHistoryItem upper = s_row("0xABCDEF", today.addDays(-7), "Received");
    // A transfer that failed before the node took it: "Error", with no verdict of the node.
    ZyrTxHistoryItem failed = s_row("0xF", today.addDays(-8), "Error", "");
    failed.failure = "Not enough funds";
    f.model.updateModel({pending, s_row("0xS", today.addDays(-1)), declined, upper, failed});

    struct Case {
        const char* period;
        const char* status;
        const char* network;
        const char* search;
        QStringList shown;
    };
    const Case cases[] = {
        {"Today", "All statuses", "All", "", {"0xP"}},
        {"Yesterday", "All statuses", "All", "", {"0xS"}},
        {"Last week", "All statuses", "All", "", {"0xP", "0xS", "0xD"}},
        {"Heute", "All statuses", "All", "", {}},  // a translated period text hides every row
        {"All time", "Declined", "All", "", {"0xD", "0xF"}},  // the filter of both "Declined" and "Error"
        {"All time", "Sent", "All", "", {"0xS"}},  // a declined send is not "Sent"
        {"All time", "All statuses", "Pravon", "", {"0xP"}},
        {"All time", "All statuses", "Networks", "", {}},
        {"All time", "All statuses", "All", "abcdef", {"0xABCDEF"}},
        {"All time", "All statuses", "All", "DECLINED", {"0xD"}},
        {"All time", "All statuses", "All", "pending", {"0xP"}},  // no token, but processing
    };
    for (const Case& c : cases) {
        f.proxy.setCurrentPeriod(QVariantList{c.period, false});
        f.proxy.setCurrentStatus(c.status);
        f.proxy.setNetworkFilter(c.network);
        f.proxy.setFilterString(c.search);
        EXPECT_EQ(s_shown(f.proxy), c.shown) << c.period << " " << c.status << " " << c.network << " " << c.search;
    }

    // A record without a value never matches a search.
    f.proxy.setFilterString("0xs");
    EXPECT_EQ(s_shown(f.proxy), QStringList{"0xS"});
    ZyrTxHistoryItem noValue = f.model.at(1);
    noValue.value.clear();
    f.model.set(1, noValue);
    f.proxy.forceInvalidate();
    EXPECT_TRUE(s_shown(f.proxy).isEmpty());
}

TEST(HistoryProxy, DateRangeBySecondsAndNetworkSignal)
{
    Fixture f;
    f.proxy.setLastActions(false);
    auto at = [](const QString& name, const QDate& day, const QTime& time) {
        ZyrTxHistoryItem r = s_row(name, day);
        r.date = "2000-01-01";  // the range reads date_to_secs, not the date text
        r.date_to_secs = QDateTime(day, time).toSecsSinceEpoch();
        return r;
    };
    f.model.updateModel({at("4-0:0:0", QDate(2025, 3, 4), QTime(0, 0)), at("3-23:59:59", QDate(2025, 3, 3), QTime(23, 59, 59)),
                         at("1-0:0:0", QDate(2025, 3, 1), QTime(0, 0)), at("feb", QDate(2025, 2, 28), QTime(23, 59, 59))});
    f.proxy.setCurrentPeriod(QVariantList{"01.03.2025-03.03.2025", true});
    EXPECT_EQ(s_shown(f.proxy), (QStringList{"3-23:59:59", "1-0:0:0"}));
    f.proxy.setCurrentPeriod(QVariantList{"04.03.2025", true});
    EXPECT_EQ(s_shown(f.proxy), QStringList{"4-0:0:0"});
    f.proxy.setCurrentPeriod(QVariantList{"not a date", true});
    EXPECT_TRUE(s_shown(f.proxy).isEmpty());
    f.proxy.setCurrentPeriod(QVariantList{"All time"});  // a short list reads no further
    EXPECT_EQ(f.proxy.rowCount(), 4);

    QSignalSpy network(&f.proxy, &ZyrHistoryProxyModel::sigUpdatedFiltrNetwork);
    f.proxy.setNetworkFilter("All");
    f.proxy.setNetworkFilter("Dunmoor");
    f.proxy.setNetworkFilter("Dunmoor");
    EXPECT_EQ(network.count(), 1);
}

TEST(HistoryProxy, CountAfterRemovalsAndReset)
{
    Fixture f;
    f.proxy.setLastActions(false);
    const QDate today = QDate::currentDate();
    f.model.updateModel({s_row("0x1", today), s_row("0x2", today)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.proxy.getCount() == 2; }, zyr_test::scaled_ms(2000)));
    QTest::qWait(20);  // the pass's own deferred correction has run
    f.model.remove(0);
    f.model.remove(0);
    QTest::qWait(20);
    EXPECT_EQ(f.proxy.getCount(), 2);  // a deferred count of 0 keeps a positive count
    f.model.updateModel({s_row("0x3", today)});
    f.model.clear();
    EXPECT_EQ(f.proxy.getCount(), 0);  // a source reset does set it
}

// Typing and clearing a search over a long history: the list is told once per change (one
// layout change), never row range by row range (thousands of inserts, each one costing the
// list a walk over its rows), and each row is filtered once per change.
TEST(HistoryProxy, SearchChangesOverALongHistoryAreOneNoticeEach)
{
    Fixture f;
    f.proxy.setLastActions(false);
    const QDate today = QDate::currentDate();
    ZyrTxHistoryList rows;
    for (int i = 0; i < 2500; ++i)
        rows << s_row(QString("0x%1").arg(i), today.addDays(-i / 50), "Sent", "ACCEPTED", i % 2 ? "Pravon" : "Dunmoor");
    f.model.updateModel(rows);
    ASSERT_EQ(f.proxy.rowCount(), 2500);
    QSignalSpy inserted(&f.proxy, &QAbstractItemModel::rowsInserted), removed(&f.proxy, &QAbstractItemModel::rowsRemoved),
        layout(&f.proxy, &QAbstractItemModel::layoutChanged), reset(&f.proxy, &QAbstractItemModel::modelReset);
    const struct {
        const char* search;
        int shown;
    } steps[] = {{"P", 1250}, {"Pr", 1250}, {"Pravon", 1250}, {"", 2500}, {"0x24", 111}, {"", 2500}};
    for (const auto& step : steps) {
        inserted.clear();
        removed.clear();
        layout.clear();
        reset.clear();
        f.proxy.setFilterString(step.search);
        EXPECT_EQ(f.proxy.rowCount(), step.shown) << step.search;
        EXPECT_EQ(inserted.size() + removed.size(), 0) << step.search;
        EXPECT_EQ(layout.size() + reset.size(), 1) << step.search;
        EXPECT_EQ(f.proxy.filterCalls(), 2500) << step.search << ": each row filtered once";
    }
}

}  // namespace
