// The network status rows: role table, name order, in-place updates, list trimming, the
// networks-state reply, and the row bridge.
#include "app/ui/networks/zyr_network_model.h"
#include "app/ui/srv_dex/zyr_dex_network_proxy_model.h"
#include "tests/app/shell/routed_answer.h"
#include "tests/app/ui/models/field_model_log.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace {

// The address is built from the name, so a value read back shows which row it came from. The
// display state stays "ONLINE" whatever state is passed; a test that needs the two to agree sets
// it itself.
NetworkInfo s_net(const QString& name, const QString& state = QStringLiteral("NET_STATE_ONLINE"))
{
    NetworkInfo i;
    i.networkName = name;
    i.networkState = state;
    i.targetState = QStringLiteral("NET_STATE_ONLINE");
    i.address = QStringLiteral("ADDR::") + name;
    i.activeLinksCount = QStringLiteral("2");
    i.linksCount = QStringLiteral("3");
    i.syncPercent = QStringLiteral("100");
    i.displayNetworkState = QStringLiteral("ONLINE");
    i.displayTargetState = QStringLiteral("ONLINE");
    return i;
}

// Names in row order, so one comparison checks both content and sorting.
QStringList s_names(const ZyrNetworkModel& m)
{
    QStringList out;
    for (const auto& r : m.items())
        out << r.networkName;
    return out;
}

// Takes ownership of the object that get() hands out. The cast gives null for any other type,
// hence the ASSERT_TRUE in the callers.
std::unique_ptr<ItemNetworkModelBridge> s_bridge(const ZyrNetworkModel& m, int row)
{
    return std::unique_ptr<ItemNetworkModelBridge>(qobject_cast<ItemNetworkModelBridge*>(m.get(row).value<QObject*>()));
}

}  // namespace

TEST(ZyrNetworkModel, RoleTableAndLookups)
{
    ZyrNetworkModel m;
    const QList<QByteArray> expected{"networkName",      "networkState", "targetState",  "address",
                                     "activeLinksCount", "linksCount",   "syncPercent",  "errorMessage",
                                     "displayNetworkState", "displayTargetState"};
    const auto roles = m.roleNames();
    ASSERT_EQ(roles.size(), 10);
    // Role numbers start at 0 and follow the field order, so a role, a field id and a place in
    // this list are the same number.
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(roles.value(r), expected[r]) << r;
    EXPECT_EQ(m.roleNames(), roles);
    EXPECT_EQ(m.columnCount(), 10);
    EXPECT_EQ(m.fieldId(QStringLiteral("syncPercent")), 6);
    // Field names match by exact case; an unknown one gives -1.
    EXPECT_EQ(m.fieldId(QStringLiteral("SyncPercent")), -1);

    m.add(s_net(QStringLiteral("Dunmoor")));
    const QModelIndex i = m.index(0, 0);
    EXPECT_EQ(m.data(i, 3).toString(), QStringLiteral("ADDR::Dunmoor"));
    // Roles run from 0 to 9, so 10 is the first that yields an invalid value.
    EXPECT_FALSE(m.data(i, 10).isValid());
    EXPECT_FALSE(m.data(i, 256).isValid());
    EXPECT_FALSE(m.data(QModelIndex(), 0).isValid());
    // The table is flat: below a valid row there are neither rows nor columns.
    EXPECT_EQ(m.rowCount(i), 0);
    EXPECT_EQ(m.columnCount(i), 0);
}

TEST(ZyrNetworkModel, EmptyClearAndOutOfRangeChanges)
{
    ZyrNetworkModel m;
    ZyrTesterGuard guard(&m);
    ZyrFieldModelLog log(&m);
    m.clear();
    // Clearing an empty model is not silent: it still resets, and "size" comes both before and
    // after the reset.
    EXPECT_EQ(log.take(), QStringLiteral("size, sig 0, reset, size"));
    m.add(s_net(QStringLiteral("Dunmoor")));
    log.take();
    // size() is one past the last row. This removal and both sets below miss the single row 0 and
    // must neither change nor announce anything.
    m.remove(m.size());
    m.set(-1, s_net(QStringLiteral("Pravon")));
    m.set(1, s_net(QStringLiteral("Pravon")));
    EXPECT_EQ(log.take(), QString());
    EXPECT_EQ(s_names(m), QStringList{QStringLiteral("Dunmoor")});
}

TEST(ZyrNetworkModel, AddKeepsCaseFoldedNameOrder)
{
    ZyrNetworkModel m;
    ZyrTesterGuard guard(&m);
    ZyrFieldModelLog log(&m);
    EXPECT_EQ(m.add(s_net(QStringLiteral("pravon"))), 0);
    EXPECT_EQ(log.take(), QStringLiteral("size, sig 1, ins 0-0"));  // no sigItemAdded
    // The return value is not the row's place: "Dunmoor" sorts before "pravon" and goes in at row
    // 0, yet add() returns 1.
    EXPECT_EQ(m.add(s_net(QStringLiteral("Dunmoor"))), 1);
    EXPECT_EQ(log.take(), QStringLiteral("size, sig 2, ins 0-0"));
    m.add(s_net(QStringLiteral("Pravon")));   // equal when folded: after the earlier one
    m.add(s_net(QStringLiteral("Zelk-test")));
    m.add(s_net(QStringLiteral("alder")));
    EXPECT_EQ(s_names(m), (QStringList{QStringLiteral("alder"), QStringLiteral("Dunmoor"), QStringLiteral("pravon"),
                                       QStringLiteral("Pravon"), QStringLiteral("Zelk-test")}));
    EXPECT_EQ(m.size(), 5);
}

TEST(ZyrNetworkModel, UpdateModelWritesOnlyChangedFields)
{
    ZyrNetworkModel m;
    ZyrTesterGuard guard(&m);
    m.add(s_net(QStringLiteral("Dunmoor")));
    m.add(s_net(QStringLiteral("Pravon")));
    QSignalSpy data(&m, &QAbstractItemModel::dataChanged);
    QSignalSpy changed(&m, &ZyrFieldTableModelBase::sigItemChanged);

    // Differs from the stored row in two fields only, networkState here and displayNetworkState on
    // the next line.
    NetworkInfo next = s_net(QStringLiteral("Pravon"), QStringLiteral("NET_STATE_SYNC_CHAINS"));
    next.displayNetworkState = QStringLiteral("SYNC CHAINS");
    m.updateModel(next);
    // Two changed fields make one dataChanged, not one each.
    ASSERT_EQ(data.size(), 1);
    EXPECT_EQ(data[0][0].toModelIndex(), m.index(1, 0));
    EXPECT_EQ(data[0][1].toModelIndex(), m.index(1, 0));
    // The role list names just the changed fields: 1 is networkState, 8 is displayNetworkState.
    EXPECT_EQ(data[0][2].value<QList<int>>(), (QList<int>{1, 8}));
    EXPECT_EQ(m.value(1), next);

    m.updateModel(next);  // unchanged: silent
    EXPECT_EQ(data.size(), 1);
    // Still zero after the real update above as well: updateModel reports through dataChanged and
    // leaves sigItemChanged out.
    EXPECT_EQ(changed.size(), 0);

    // The name compares case-sensitively: "pravon" is a new network and gets its own row.
    m.updateModel(s_net(QStringLiteral("pravon")));
    EXPECT_EQ(m.size(), 3);
}

TEST(ZyrNetworkModel, TrimmingAndRemovingByName)
{
    ZyrNetworkModel m;
    ZyrTesterGuard guard(&m);
    for (const char* n : {"Alder", "Dunmoor", "Pravon", "Zelk"})
        m.add(s_net(QString::fromLatin1(n)));
    ZyrFieldModelLog log(&m);

    // Keeps the rows whose names are listed. "Nowhere" matches no row and does not create one.
    m.updateListModel({QStringLiteral("Dunmoor"), QStringLiteral("Zelk"), QStringLiteral("Nowhere")});
    // Each dropped row brings its own size and reset, so four rows go to 3 and then 2; a final
    // dataChanged covers the two that stay, rows 0 to 1.
    EXPECT_EQ(log.take(), QStringLiteral("size, sig 3, reset, size, sig 2, reset, data 0-1"));
    EXPECT_EQ(s_names(m), (QStringList{QStringLiteral("Dunmoor"), QStringLiteral("Zelk")}));

    // "zelk" does not match "Zelk", so only Dunmoor at row 0 goes. Removing by name uses a row
    // removal where trimming uses resets, and sigItemRemoved comes before the size changes.
    m.remove(QStringList{QStringLiteral("zelk"), QStringLiteral("Dunmoor")});
    EXPECT_EQ(log.take(), QStringLiteral("removed 0, size, sig 1, rem 0-0"));
    m.updateListModel({});
    EXPECT_EQ(log.take(), QStringLiteral("size, sig 0, reset"));  // nothing left: no dataChanged
}

TEST(ZyrNetworkModel, NetworksStateReply)
{
    ZyrNetworkModel m;
    ZyrTesterGuard guard(&m);
    m.add(s_net(QStringLiteral("Zelk")));
    ZyrFieldModelLog log(&m);
    // Unparsable text, a top-level array, a result that is no array, an empty result and an error
    // without a result are all refused. The row added above must survive each of them.
    for (const char* bad : {"not json", "[1,2]", R"({"result": {}})", R"({"result": []})", R"({"error": "x"})"}) {
        EXPECT_FALSE(m.updateNetworksInfo(routedAnswer(bad))) << bad;
    }
    // The answer's text is not read: rows come from its value only.
    EXPECT_FALSE(m.updateNetworksInfo(QByteArray(R"({"result": [{"name": "Pravon"}]})")));
    EXPECT_EQ(log.take(), QString());
    EXPECT_EQ(m.size(), 1);

    const QVariant reply = routedAnswer(R"({"result": [
        {"name": "Pravon", "networkState": "NET_STATE_ONLINE", "targetState": "NET_STATE_ONLINE",
         "nodeAddress": "PRV::01", "activeLinksCount": "1", "linksCount": "3", "syncPercent": 45,
         "errorMessage": "", "displayNetworkState": "ONLINE", "displayTargetState": "ONLINE"},
        7,
        {"name": "Dunmoor", "linksCount": 3, "syncPercent": 12.5, "address": true}]})");
    EXPECT_TRUE(m.updateNetworksInfo(reply));
    // An accepted reply replaces the whole content in one reset: Zelk is gone and the size goes
    // straight from 1 to 2.
    EXPECT_EQ(log.take(), QStringLiteral("size, sig 2, reset"));
    // Reply order, not name order; a non-object element is skipped, not made a blank row.
    EXPECT_EQ(s_names(m), (QStringList{QStringLiteral("Pravon"), QStringLiteral("Dunmoor")}));
    // The address comes from the reply's "nodeAddress" key.
    EXPECT_EQ(m.value(0).address, QStringLiteral("PRV::01"));
    // JSON numbers become text without padding: 45 gives "45", and 12.5 below keeps its fraction.
    EXPECT_EQ(m.value(0).syncPercent, QStringLiteral("45"));
    EXPECT_EQ(m.value(1).linksCount, QStringLiteral("3"));
    // A key the element lacks leaves its field empty.
    EXPECT_EQ(m.value(1).networkState, QString());
    EXPECT_EQ(m.value(1).syncPercent, QStringLiteral("12.5"));
    // This element has no "nodeAddress", and its "address": true does not turn into text.
    EXPECT_EQ(m.value(1).address, QString());
}

TEST(ZyrNetworkModel, BridgeReadsWritesAndOutlivesItsRow)
{
    ZyrNetworkModel m;
    ZyrTesterGuard guard(&m);
    m.add(s_net(QStringLiteral("Dunmoor")));
    m.add(s_net(QStringLiteral("Pravon")));

    // A row out of range still gives a bridge, not null; it reads as empty.
    auto empty = s_bridge(m, -1);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->networkName(), QString());
    // For a bad row _get hands out a writable blank item. What is written there must not show up
    // in the next call.
    m._get(-1)->networkName = QStringLiteral("scribble");
    EXPECT_EQ(m._get(-1)->networkName, QString());

    QStringList order;
    QObject::connect(&m, &QAbstractItemModel::dataChanged, [&](const QModelIndex& tl, const QModelIndex& br) {
        order << QStringLiteral("data %1:%2-%3:%4").arg(tl.row()).arg(tl.column()).arg(br.row()).arg(br.column());
    });
    auto b = s_bridge(m, 1);
    auto other = s_bridge(m, 0);
    ASSERT_TRUE(b && other);
    EXPECT_EQ(b->property("address").toString(), QStringLiteral("ADDR::Pravon"));
    QObject::connect(b.get(), &ItemNetworkModelBridge::nameChanged, [&] { order << QStringLiteral("name"); });
    // These spies watch the bridge of row 0 while the write below goes to row 1.
    QSignalSpy otherName(other.get(), &ItemNetworkModelBridge::nameChanged);
    QSignalSpy otherStatus(other.get(), &ItemNetworkModelBridge::statusProtectChanged);

    EXPECT_TRUE(b->setProperty("errorMessage", QStringLiteral("link lost")));
    EXPECT_EQ(m.value(1).errorMessage, QStringLiteral("link lost"));
    // The writing bridge signals twice, before and after the model's dataChanged, which spans all
    // ten columns of row 1.
    EXPECT_EQ(order, (QStringList{QStringLiteral("name"), QStringLiteral("data 1:0-1:9"), QStringLiteral("name")}));
    // The other bridge signals once for a change that is not in its own row, so nameChanged does
    // not prove that a bridge's own values differ.
    EXPECT_EQ(otherName.size(), 1);
    EXPECT_EQ(otherStatus.size(), 1);

    // Writing the key itself finds the row by its old name first.
    b->setNetworkName(QStringLiteral("Pravon-test"));
    EXPECT_EQ(m.value(1).networkName, QStringLiteral("Pravon-test"));

    // A bridge kept across a clear reads empty and its writers do nothing.
    m.clear();
    EXPECT_EQ(b->networkName(), QString());
    b->setAddress(QStringLiteral("X"));
    EXPECT_TRUE(m.isEmpty());
}

// The DEX screen's network filter reads this model's rows and bridges through the proxy.
TEST(ZyrNetworkModel, UnderTheDexNetworkFilter)
{
    ZyrNetworkModel m;
    m.add(s_net(QStringLiteral("Pravon")));
    m.add(s_net(QStringLiteral("Dunmoor"), QStringLiteral("NET_STATE_OFFLINE")));
    ZyrDexNetworkProxyModel proxy;
    proxy.setSourceModel(&m);
    // No filter value is set here, yet one of the two rows is held back; the state checked below
    // shows that the offline network is the one let through.
    ASSERT_EQ(proxy.count(), 1);
    // The object from the proxy's get() is owned here too, and must be the same bridge type the
    // model itself hands out.
    std::unique_ptr<QObject> bridge(proxy.get(0).value<QObject*>());
    ASSERT_TRUE(qobject_cast<ItemNetworkModelBridge*>(bridge.get()));
    EXPECT_EQ(bridge->property("networkState").toString(), QStringLiteral("NET_STATE_OFFLINE"));
    // The proxy passes the role table through unchanged up to its last entry, role 9.
    EXPECT_EQ(proxy.roleNames().value(9), "displayTargetState");
}
