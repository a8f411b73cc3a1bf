// The history record, its reading from history and queue objects, and the history list
// model's merge.
#include "app/json/json_document.h"
#include "app/ui/transactions/zyr_tx_history_model.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

ZyrTxHistoryItem s_row(const QString& hash, qint64 secs, const QString& status = "Sent",
                       const QString& txStatus = "ACCEPTED")
{
    ZyrTxHistoryItem r;
    r.tx_hash = hash;
    r.network = "Dunmoor";
    r.date_to_secs = secs;
    r.status = status;
    r.tx_status = txStatus;
    return r;
}

QStringList s_hashes(const ZyrTxHistoryModel& m)
{
    QStringList out;
    for (int i = 0; i < m.size(); ++i)
        out << m.at(i).tx_hash;
    return out;
}

TEST(TxHistoryItem, FieldsTypesKeyAndDefaults)
{
    ZyrTxHistoryItem r;
    EXPECT_EQ(r.getFieldCount(), 30);
    EXPECT_EQ(r.queue_position, -1);
    EXPECT_EQ(r.getFieldValue("date_to_secs").typeId(), QMetaType::LongLong);
    EXPECT_EQ(r.getFieldValue("queue_position").typeId(), QMetaType::Int);
    for (const ZyrField<ZyrTxHistoryItem>& f : ZyrTxHistoryItem::fieldTable()) {
        const QLatin1String name(f.name);
        if (name != QLatin1String("date_to_secs") && name != QLatin1String("queue_position")) {
            EXPECT_EQ(r.getFieldValue(name).typeId(), QMetaType::QString) << f.name;
        }
    }
    EXPECT_FALSE(r.getFieldValue("queueHash").isValid());  // the JSON key, not a field
    EXPECT_FALSE(r.getFieldValue("Status").isValid());

    EXPECT_TRUE(r.setFieldValue("queue_position", "abc"));
    EXPECT_EQ(r.queue_position, 0);
    EXPECT_FALSE(r.setFieldValue("Queue_position", 3));

    ZyrTxHistoryModel model;
    EXPECT_EQ(model.columnCount(), 30);
    EXPECT_EQ(model.roleNames().value(256 + 27), "queue_position");
    EXPECT_EQ(model.roleNames().value(256 + 28), "failure");
    EXPECT_EQ(model.roleNames().value(256 + 29), "note");

    ZyrTxHistoryItem a = s_row("0xA1", 100, "Sent");
    ZyrTxHistoryItem b = s_row("0xA1", 100, "Received");
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.hashCode(), b.hashCode());
    b.date_to_secs = 101;
    EXPECT_FALSE(a == b);
    struct Other : ZyrGenericItem {
        QVariant getFieldValue(const QString&) const override { return {}; }
        bool setFieldValue(const QString&, const QVariant&) override { return false; }
        int getFieldCount() const override { return 0; }
        bool operator==(const ZyrGenericItem&) const override { return false; }
        quint64 hashCode() const override { return 0; }
    } other;
    EXPECT_FALSE(static_cast<const ZyrGenericItem&>(a) == other);
}

TEST(TxHistoryItem, FromJsonFeesTimeAndPosition)
{
    QJsonObject o{{"tx_hash", "0xF1"}, {"fee", "1.0"},          {"fee_net", "0.5"}, {"service_fee", "0.25"},
                  {"fee_token", "ZORB"}, {"service_fee_token", "ZORB"}, {"date_to_secs", "1700000000"},
                  {"queueHash", "0xQ"}, {"walletAddress", "addr1"}};
    ZyrTxHistoryItem r = ZyrTxHistoryItem::fromJson(o);
    EXPECT_EQ(r.fee, "1.75");
    EXPECT_EQ(r.fee_validator, "1.0");
    EXPECT_EQ(r.queue_hash, "0xQ");
    EXPECT_EQ(r.wallet_addr, "addr1");
    EXPECT_EQ(r.date_to_secs, 1700000000);
    EXPECT_EQ(r.time, QDateTime::fromSecsSinceEpoch(1700000000).toString("hh:mm:ss"));
    EXPECT_EQ(r.queue_position, -1);

    o["service_fee_token"] = "VEX";
    o["date_to_secs"] = 1700000000;  // a number, not a text
    o["queue_position"] = 2;
    r = ZyrTxHistoryItem::fromJson(o);
    EXPECT_EQ(r.fee, "1.5");
    EXPECT_EQ(r.date_to_secs, 0);
    EXPECT_EQ(r.queue_position, 2);
    EXPECT_EQ(ZyrTxHistoryItem::fromJson(QJsonObject{{"tx_hash", 5}}).tx_hash, "");
}

// The node's answer reaches the records as the application's JSON value; a record reads the
// same from it as from Qt's object model.
TEST(TxHistoryItem, BothJsonModelsReadOneRecordAlike)
{
    const struct {
        const char* json;
        int position;
    } cases[] = {
        {R"({"tx_hash":"0xF1","fee":"1.0","fee_net":"0.5","service_fee":"0.25","fee_token":"ZORB",
            "date_to_secs":"1700000000","queue_position":3})", 3},
        {R"({"tx_hash":"0xF2","queue_position":2.5})", -1},
        {R"({"tx_hash":"0xF3","queue_position":-1})", -1},
        {R"({"tx_hash":"0xF4","queue_position":4294967298})", -1},
        {R"({"tx_hash":"0xF5","queue_position":"2"})", -1},
        {R"({"tx_hash":5,"date_to_secs":1700000000,"queue_position":7.0})", 7},
    };
    for (const auto& c : cases) {
        const ZyrTxHistoryItem qt = ZyrTxHistoryItem::fromJson(QJsonDocument::fromJson(c.json).object());
        const ZyrTxHistoryItem own = ZyrTxHistoryItem::fromJson(ZyrJsonDocument::fromJson(c.json).object());
        EXPECT_EQ(own.queue_position, c.position) << c.json;
        EXPECT_EQ(qt.queue_position, c.position) << c.json;
        EXPECT_EQ(own.tx_hash, qt.tx_hash) << c.json;
        EXPECT_EQ(own.fee, qt.fee) << c.json;
        EXPECT_EQ(own.date_to_secs, qt.date_to_secs) << c.json;
        EXPECT_EQ(own.time, qt.time) << c.json;
    }
}

TEST(TxHistoryModel, MergeInsertsByDateAndReplacesChangedRows)
{
    ZyrTxHistoryModel model;
    model.updateModel({s_row("0x30", 300), s_row("0x20", 200), s_row("0x10", 100)});
    QSignalSpy size(&model, &ZyrGenericModelBase::sizeChanged);
    QSignalSpy sigSize(&model, &ZyrGenericModelBase::sigSizeChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Unchanged known rows and rows without a hash: nothing at all.
    model.mergeHistoryItems({s_row("0x20", 200), s_row("", 500)});
    model.mergeHistoryItems({});
    EXPECT_EQ(size.count() + sigSize.count() + changed.count(), 0);

    model.mergeHistoryItems({s_row("0x40", 400), s_row("0x05", 5), s_row("0x21", 200), s_row("0x21", 200, "Sent", "DECLINED")});
    EXPECT_EQ(s_hashes(model), (QStringList{"0x40", "0x30", "0x20", "0x21", "0x10", "0x05"}));
    EXPECT_EQ(model.at(3).tx_status, "DECLINED");  // the repeat replaced the row it had just put in
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(sigSize.count(), 1);
    EXPECT_EQ(sigSize.takeFirst().at(0).toInt(), 6);
    EXPECT_GE(size.count(), 1);  // QML's count follows it
    EXPECT_EQ(model.property("count").toInt(), 6);

    // Another status alone replaces the whole record in place.
    ZyrTxHistoryItem moved = s_row("0x10", 100, "Received");
    moved.value = "7.0";
    model.mergeHistoryItems({moved});
    EXPECT_EQ(model.at(4).value, "7.0");
    EXPECT_EQ(model.size(), 6);
}

TEST(TxHistoryModel, MergeIntoRowsWithoutHashes)
{
    ZyrTxHistoryModel model;
    model.updateModel({s_row("", 300), s_row("", 100)});
    model.mergeHistoryItems({s_row("0xB", 200), s_row("0xA", 50)});
    EXPECT_EQ(s_hashes(model), (QStringList{"", "0xB", "", "0xA"}));
}

}  // namespace

// A refresh folds only the changed records into ordered rows: Pending rows first, then the
// rest newest first (the shape of the assembly's order).
bool s_pendingThenNewest(const ZyrTxHistoryItem& a, const ZyrTxHistoryItem& b)
{
    const bool ap = a.status == "Pending", bp = b.status == "Pending";
    if (ap != bp)
        return ap;
    return a.date_to_secs > b.date_to_secs;
}

TEST(TxHistoryModel, MergeOrderedPlacesReplacesMovesAndDrops)
{
    ZyrTxHistoryModel model;
    ZyrTxHistoryItem queued = s_row("0xC3", 150, "Pending");
    queued.queue_hash = "q1";
    model.setItems({s_row("0xP1", 50, "Pending"), queued, s_row("0xA1", 300), s_row("0xA2", 200), s_row("0xA3", 100)});
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy sizes(&model, &ZyrTxHistoryModel::sigSizeChanged);
    const auto dropQueueDuplicates = [](const ZyrTxHistoryItem& row) { return !row.queue_hash.isEmpty(); };

    // Newer than every dated row but not Pending: below the Pending rows, above 0xA1; one of
    // the same time as 0xA2 goes after it; the record of the queued hash takes its row's place.
    model.mergeOrdered({s_row("0xN1", 400), s_row("0xN2", 200), s_row("0xC3", 150), s_row("", 10), s_row("0xA3", 100)},
                       s_pendingThenNewest, dropQueueDuplicates);
    EXPECT_EQ(s_hashes(model), (QStringList{"0xP1", "0xN1", "0xA1", "0xA2", "0xN2", "0xC3", "0xA3"}));
    EXPECT_TRUE(model.at(5).queue_hash.isEmpty());
    EXPECT_EQ(inserted.count(), 3);
    EXPECT_EQ(changed.count(), 1);  // 0xA3 set in place
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(sizes.count(), 1);
    EXPECT_EQ(sizes.first().at(0).toInt(), 7);

    // A changed status that moves a row out of its group: removed and put in again; one that
    // keeps it in place: replaced; a dropped record takes its row away.
    model.mergeOrdered({s_row("0xA2", 200, "Pending"), s_row("0xA1", 300, "Sent", "DECLINED"),
                        s_row("0xN1", 400, "Sent", "PROCESSING")},
                       s_pendingThenNewest, [](const ZyrTxHistoryItem& r) { return r.tx_status == "PROCESSING"; });
    EXPECT_EQ(s_hashes(model), (QStringList{"0xA2", "0xP1", "0xA1", "0xN2", "0xC3", "0xA3"}));
    EXPECT_EQ(model.at(2).tx_status, "DECLINED");
    EXPECT_EQ(reset.count(), 0);

    // Nothing that changes anything: no signal.
    sizes.clear();
    model.mergeOrdered({s_row("", 10)}, s_pendingThenNewest);
    EXPECT_EQ(sizes.count(), 0);
}
