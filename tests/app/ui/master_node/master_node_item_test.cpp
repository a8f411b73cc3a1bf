// The master-node list: 42 fields, keyed by publicKey, nodeAddress and network; numbers are
// text and sort as text.
#include "app/ui/master_node/zyr_master_node_item.h"
#include "tests/app/ui/models/model_test_util.h"

#include <gtest/gtest.h>

namespace {

// The address is derived from the key, so two nodes are the same record exactly when key and
// network match; the stake plays no part.
ZyrMasterNodeItem s_node(const QString& key, const QString& net, const QString& stake)
{
    ZyrMasterNodeItem n;
    n.publicKey = key;
    n.nodeAddress = key + "::addr";
    n.network = net;
    n.stakeValue = stake;
    return n;
}

TEST(MasterNodeModel, FieldsAndRoles)
{
    ZyrMasterNodeModel model;
    EXPECT_EQ(model.columnCount(), 42);
    EXPECT_EQ(ZyrMasterNodeItem().getFieldCount(), 42);
    const auto roles = model.roleNames();
    // Roles 256 to 297 cover the 42 fields, so one further role lies outside that range.
    EXPECT_EQ(roles.size(), 43);
    EXPECT_EQ(roles.value(256), "isMaster");
    EXPECT_EQ(roles.value(266), "network");
    EXPECT_EQ(roles.value(297), "active");

    ZyrMasterNodeItem n = s_node("K1", "Dunmoor", "10");
    n.isMaster = true;
    // The number is kept as text and comes back as "12.5" from role 292 below.
    EXPECT_TRUE(n.setFieldValue("nodeWeight", 12.5));
    EXPECT_TRUE(n.setFieldValue("isOffline", "true"));
    // Field names are case-sensitive: the call is refused and isMaster stays true.
    EXPECT_FALSE(n.setFieldValue("IsMaster", false));
    model.add(n);
    EXPECT_EQ(model.data(model.index(0, 0), 0), true);
    EXPECT_EQ(model.data(model.index(0, 0), 256 + 36), "12.5");
    // 298 is one past the last field role.
    EXPECT_FALSE(model.data(model.index(0, 0), 298).isValid());
    const QVariantMap row = model.getObject(0);
    EXPECT_EQ(row.size(), 42);
    EXPECT_EQ(row.value("isMaster"), true);
    EXPECT_EQ(row.value("isOffline"), true);
    EXPECT_EQ(row.value("isActive").metaType(), QMetaType::fromType<bool>());
    EXPECT_EQ(row.value("stakeValue").metaType(), QMetaType::fromType<QString>());
    EXPECT_EQ(model.get(0).value<ZyrMasterNodeItem>().network, "Dunmoor");
    // The model has one row, so index 3 yields a default item instead of failing.
    EXPECT_EQ(model.getItem(3).isMaster, false);
}

TEST(MasterNodeModel, RecordKeyAndFieldKinds)
{
    ZyrMasterNodeModel model;
    EXPECT_EQ(model.roleNames().value(275), "rewardWalletAddress");
    EXPECT_EQ(model.roleNames().value(286), "rewardWalletName");

    ZyrMasterNodeItem a = s_node("K1", "Dunmoor", "10");
    // An empty public key still takes part in the comparison; address and network decide the rest.
    a.publicKey.clear();
    ZyrMasterNodeItem b = a;
    b.stakeValue = "99";
    b.isActive = true;
    b.rewardWalletName = "alpha";
    EXPECT_TRUE(a == b);
    // Items that compare equal must hash alike, so the hash may use no field outside the record
    // key.
    EXPECT_EQ(a.hashCode(), b.hashCode());
    b.network = "Pravon";
    EXPECT_FALSE(a == b);

    EXPECT_FALSE(a.getFieldValue("nothing").isValid());
    EXPECT_FALSE(a.setFieldValue("nothing", "x"));
    EXPECT_EQ(a.getFieldValue("isMaster").metaType(), QMetaType::fromType<bool>());
    // Despite its name, this field is text, unlike isActive.
    EXPECT_EQ(a.getFieldValue("active").metaType(), QMetaType::fromType<QString>());
}

TEST(MasterNodeModel, KeyedUpdateAndSort)
{
    ZyrMasterNodeModel model;
    model.setItems({s_node("K1", "Dunmoor", "9"), s_node("K2", "Dunmoor", "10")});
    ZyrTesterGuard tester(&model);
    ZyrModelLog log(&model);

    // A changed stake keeps the row; the same node in another network is another row.
    model.updateModel({s_node("K1", "Dunmoor", "11"), s_node("K2", "Dunmoor", "10"), s_node("K1", "Quelwood", "5")});
    // Row 1 is reported as changed although its values are the same; only the unmatched third node
    // is inserted.
    EXPECT_EQ(log.take(), "data 0, data 1, ins 2-2, size, size, sig 3");
    EXPECT_EQ(model.at(0).stakeValue, "11");
    EXPECT_EQ(model.at(2).network, "Quelwood");

    // Restores two rows, because the update left three and changed K1's stake.
    model.setItems({s_node("K1", "Dunmoor", "9"), s_node("K2", "Dunmoor", "10")});
    // As text "10" comes before "9", since '1' is below '9', so K2 leads.
    model.sortByField("stakeValue", true);
    EXPECT_EQ(model.at(0).stakeValue, "10");
    model.sortByField("isMaster", true); // all false: stays valid
    EXPECT_EQ(model.size(), 2);
}

} // namespace
