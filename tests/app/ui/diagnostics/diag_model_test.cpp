// The per-node diagnostic records: the model's roles and notifications, the row bridge, and
// the writer that turns node objects into rows of the process-wide model.
#include "app/ui/diagnostics/zyr_diagnostic_model.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QMetaMethod>
#include <QSignalSpy>

namespace {

using Model = ZyrAbstractDiagnosticModel;

Model::Item s_row(const QString& mac, quint64 time = 0)
{
    Model::Item item;
    item.system_mac = mac;
    item.system_time_update_unix = time;
    item.proc_DB_size = "db-" + mac;
    item.proc_chain_size = "chain-" + mac;
    return item;
}

TEST(DiagModel, RolesFieldsAndReads)
{
    Model model;
    const QHash<int, QByteArray> names = model.roleNames();
    EXPECT_EQ(names.size(), 20);
    EXPECT_EQ(names.value(0), "proc_DB_size");
    EXPECT_EQ(names.value(274), "system_node_name");
    EXPECT_FALSE(names.contains(275));
    EXPECT_EQ(model.columnCount(), 20);
    EXPECT_EQ(model.fieldId("system_mac"), 269);
    EXPECT_EQ(model.fieldId("mac"), -1);

    model.add(s_row("0A", 5));
    const QModelIndex i = model.index(0, 7); // the column plays no part
    EXPECT_EQ(model.data(i, 0).toString(), "db-0A");
    EXPECT_EQ(model.data(i, 256).toString(), "chain-0A");
    EXPECT_FALSE(model.data(i, 275).isValid());
    EXPECT_EQ(model.data(i, Model::system_time_update_unix).typeId(), QMetaType::ULongLong);
    EXPECT_EQ(model.rowCount(i), 0);
    EXPECT_EQ(model.columnCount(i), 0);

    Model::Item item;
    const std::pair<const char*, quint64> times[] = {{"1700000000", 1700000000}, {"5000000000", 0}, {"x", 0}};
    for (const auto& [text, value] : times) {
        Model::_setValue(item, Model::system_time_update_unix, text);
        EXPECT_EQ(item.system_time_update_unix, value) << text;
    }
}

TEST(DiagModel, ChangesAndTheirSignals)
{
    Model model;
    QSignalSpy size(&model, &Model::sigSizeChanged), sizeNotify(&model, &Model::sizeChanged),
        added(&model, &Model::sigItemAdded), changed(&model, &Model::sigItemChanged),
        data(&model, &QAbstractItemModel::dataChanged), reset(&model, &QAbstractItemModel::modelReset);

    model.clear(); // also on an empty model
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(size.takeFirst().at(0).toInt(), 0);
    EXPECT_EQ(model.add(s_row("0A", 30)), 0);
    EXPECT_EQ(size.takeFirst().at(0).toInt(), 1);
    EXPECT_FALSE(sizeNotify.isEmpty());
    EXPECT_TRUE(added.isEmpty());
    model.add(s_row("0B", 20));
    model.add(s_row("0C", 10));
    size.clear();

    model.remove(-1);
    model.remove(3);
    model.set(3, s_row("0D"));
    EXPECT_TRUE(size.isEmpty());
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(model.size(), 3);

    const std::pair<qlonglong, int> times[] = {{15, 2}, {31, 0}, {0, 3}};
    for (const auto& [t, n] : times)
        EXPECT_EQ(model.indexOfTime(t), n) << t;
    EXPECT_EQ(Model().indexOfTime(5), 0);
    EXPECT_EQ(model.indexOf(s_row("0B")), 1);
    EXPECT_EQ(model.indexOf(s_row("0b")), -1); // exact MAC address only
}

TEST(DiagModel, BridgeWritesFindTheRowByMac)
{
    Model model;
    model.add(s_row("0A"));
    model.add(s_row("0B"));
    QSignalSpy data(&model, &QAbstractItemModel::dataChanged);

    std::unique_ptr<QObject> bridge(model.get(1).value<QObject*>());
    ASSERT_TRUE(bridge);
    EXPECT_EQ(bridge->property("system_mac").toString(), "0B");
    QSignalSpy notify(bridge.get(), SIGNAL(proc_DB_sizeChanged()));
    // Writing the current value still notifies: the field, then (through the model) again.
    ASSERT_TRUE(bridge->setProperty("proc_DB_size", "db-0B"));
    EXPECT_EQ(notify.size(), 2);
    ASSERT_EQ(data.size(), 1);
    EXPECT_EQ(data[0][0].toModelIndex(), model.index(1, 0));
    EXPECT_EQ(data[0][1].toModelIndex(), model.index(1, 19));
    bridge->setProperty("proc_memory_use", 57);
    EXPECT_EQ(model.value(1).proc_memory_use, 57);

    // The odd setter keeps its spelling.
    const QMetaObject* meta = bridge->metaObject();
    EXPECT_GE(meta->indexOfMethod("setsystem_uptime_wallet(QString)"), 0);
    EXPECT_EQ(meta->indexOfMethod("setSystem_uptime_wallet(QString)"), -1);
    EXPECT_GE(meta->indexOfMethod("setSystem_mac(QString)"), 0);

    // A bridge beyond the rows reads empty and writes nothing; so does one whose row went.
    std::unique_ptr<QObject> beyond(model.get(2).value<QObject*>());
    data.clear();
    beyond->setProperty("proc_name", "x");
    EXPECT_TRUE(beyond->property("system_mac").toString().isEmpty());
    model.remove(1);
    bridge->setProperty("proc_name", "x");
    EXPECT_TRUE(bridge->property("system_mac").toString().isEmpty());
    EXPECT_TRUE(data.isEmpty());
    EXPECT_TRUE(model.value(0).proc_name.isEmpty());
}

TEST(DiagModel, NodeObjectsBecomeRowsOfTheSharedModel)
{
    const QJsonObject node = QJsonDocument::fromJson(R"({"mac":"0A","system":{"mac":"0A","CPU":{"load":"33"},
        "memory":{"load":"57","total":"8.00 GB","free":"blocked"},"time_update_unix":0,"uptime":"01:00:00"},
        "process":{"status":"Online","memory_use":12,"DB_size":"1.00 MB"}})").object();
    Model::Item item = ZyrDiagnosticModel::getItem(node);
    EXPECT_EQ(item.system_CPU_load, 33);
    EXPECT_EQ(item.system_memory_load, 57);
    EXPECT_EQ(item.system_memory_free, "blocked");
    EXPECT_EQ(item.proc_memory_use, 12);
    EXPECT_EQ(item.proc_status, "Online");
    EXPECT_TRUE(item.system_node_name.isEmpty()); // the screen then shows the MAC address
    EXPECT_EQ(item.system_time_update, QDateTime::fromSecsSinceEpoch(0).toString("dd.MM.yyyy-HH:mm"));
    QJsonObject numeric = node;
    QJsonObject system = numeric["system"].toObject(), memory = system["memory"].toObject();
    memory["load"] = 57;
    system["memory"] = memory;
    numeric["system"] = system;
    EXPECT_EQ(ZyrDiagnosticModel::getItem(numeric).system_memory_load, 57);
    EXPECT_EQ(ZyrDiagnosticModel::getItem({}).system_mac, "");

    Model* target = Model::global();
    QSignalSpy reset(target, &QAbstractItemModel::modelReset), changed(target, &Model::sigItemChanged),
        size(target, &Model::sigSizeChanged);
    const auto fill = [](const char* json) {
        const QJsonDocument doc = QJsonDocument::fromJson(json);
        ZyrDiagnosticModel().setModel(&doc);
    };
    fill("[]");
    EXPECT_EQ(reset.size(), 1);
    fill(R"([{"system":{"mac":"0A"}}])"); // one into none: a reset
    EXPECT_EQ(reset.size(), 2);
    fill(R"([{"system":{"mac":"0A"}},{"system":{"mac":"0B"}}])");
    EXPECT_EQ(reset.size(), 3);
    fill(R"([{"system":{"mac":"0B"}},{"system":{"mac":"0C"}}])"); // same count: in place
    EXPECT_EQ(reset.size(), 3);
    EXPECT_EQ(changed.size(), 2);
    EXPECT_EQ(target->value(0).system_mac, "0B");
    fill(R"([1,{},{}])");
    EXPECT_EQ(reset.size(), 4);
    EXPECT_EQ(target->size(), 3);
    EXPECT_TRUE(size.isEmpty());
    fill("[]");
    EXPECT_EQ(target->size(), 0);
}

} // namespace
