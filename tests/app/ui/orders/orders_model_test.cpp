/*
 * Checks the orders table model and its stake-order proxy on hand-made rows, with no module or
 * command involved. Rows are built with just the fields that the proxy filters on, then read back
 * through roles, through the model's own accessors and through the bridge object that stands for
 * one row. Where rows change or are filtered, a Qt model tester watches the same object and aborts
 * the run if its signals and its contents disagree.
 */
#include "app/ui/orders/zyr_orders_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

ZyrServiceOrder order(const char* hash, const char* network, const char* kind, const char* pkey = "",
                      const char* node = "")
{
    ZyrServiceOrder o;
    o.hash = hash;
    o.network = network;
    o.srv_uid = kind;
    o.pkey = pkey;
    o.node_addr = node;
    return o;
}

// Reads the hashes through the proxy's own indexes, so the result shows both which rows pass the
// filter and their order.
QStringList shownHashes(const QSortFilterProxyModel& proxy)
{
    QStringList out;
    for (int r = 0; r < proxy.rowCount(); ++r)
        out << proxy.index(r, 0).data(int(ZyrOrdersModel::FieldId::hash)).toString();
    return out;
}

}  // namespace

TEST(ZyrOrdersModel, RolesAndColumns)
{
    ZyrOrdersModel m;
    const auto roles = m.roleNames();
    EXPECT_EQ(roles.value(0), "hash");
    // `hash` sits at role 0, which is Qt::DisplayRole, and `network` at 256, which is
    // Qt::UserRole. The numbers are fixed here because moving a field would shift them for code
    // that uses them directly.
    EXPECT_EQ(roles.value(256), "network");
    EXPECT_EQ(roles.value(270), "rate");
    EXPECT_EQ(roles.value(274), "status");
    EXPECT_EQ(m.columnCount(), 21);
    EXPECT_EQ(m.fieldId("filled"), 275);
    EXPECT_EQ(m.fieldId("nope"), -1);

    ZyrServiceOrder o = order("0xA1", "Dunmoor", "VPN");
    o.rate = "2.5";
    m.add(o);
    EXPECT_EQ(m.data(m.index(0, 0), 270).toString(), "2.5");
    EXPECT_FALSE(m.data(m.index(0, 0), 12345).isValid());
}

TEST(ZyrOrdersModel, ReplaceAllAndClearSignalInsideReset)
{
    ZyrOrdersModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.add(order("0xA1", "Dunmoor", "Stake"));
    m.insert(0, order("0xA0", "Dunmoor", "VPN"));
    EXPECT_EQ(m.at(0).hash, "0xA0");

    bool inReset = false;
    QList<std::pair<int, bool>> sizes;
    QObject::connect(&m, &QAbstractItemModel::modelAboutToBeReset, [&] { inReset = true; });
    QObject::connect(&m, &QAbstractItemModel::modelReset, [&] { inReset = false; });
    // Records the size together with whether a reset was under way, so {3, true} means the signal
    // came between modelAboutToBeReset and modelReset.
    QObject::connect(&m, &ZyrFieldTableModelBase::sigSizeChanged, [&](int n) { sizes.append({n, inReset}); });
    QSignalSpy sizeSpy(&m, &ZyrFieldTableModelBase::sizeChanged);

    m.replaceAll({order("0xB1", "Dunmoor", "Stake"), order("0xB2", "Dunmoor", "Stake"), order("0xB3", "Hollin", "DEX")});
    m.replaceAll({});
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_EQ(sizes[0], std::make_pair(3, true));
    EXPECT_EQ(sizes[1], std::make_pair(0, true));
    EXPECT_GE(sizeSpy.count(), 2);
    EXPECT_EQ(m.size(), 0);
    m.remove(5);  // outside: ignored
    EXPECT_TRUE(m.at(3).hash.isEmpty());
}

TEST(ZyrOrdersModel, BridgeWritesFindTheFirstRowOfTheHash)
{
    ZyrOrdersModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    m.add(order("0xA1", "Dunmoor", "Stake"));
    m.add(order("0xA1", "Hollin", "Stake"));
    // `get()` makes a bridge object that the caller has to delete, hence the unique_ptr.
    std::unique_ptr<ItemOrdersBridge> b(qobject_cast<ItemOrdersBridge*>(m.get(1).value<QObject*>()));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->network(), "Hollin");
    QSignalSpy rows(&m, &QAbstractItemModel::dataChanged);
    QSignalSpy price(b.get(), &ItemOrdersBridge::priceChanged);
    // The write looks its row up by hash, not by the row the bridge came from. This bridge was
    // taken from row 1 (Hollin), yet the price lands in row 0, the first with 0xA1.
    b->setPrice("7.0");
    EXPECT_EQ(m.at(0).price, "7.0");
    EXPECT_TRUE(m.at(1).price.isEmpty());
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows[0][0].value<QModelIndex>().row(), 0);
    // The change is announced up to column 20, the last of the 21, as one signal for the row.
    EXPECT_EQ(rows[0][1].value<QModelIndex>().column(), 20);
    EXPECT_GE(price.count(), 1);

    // A row outside the model gives an empty bridge rather than null.
    std::unique_ptr<QObject> outside(m.get(-1).value<QObject*>());
    auto* empty = qobject_cast<ItemOrdersBridge*>(outside.get());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->hash().isEmpty());
    empty->setHash("0xZZ");  // no row: nothing changes
    EXPECT_EQ(m.at(0).hash, "0xA1");
}

TEST(OrdersProxyModel, ShowsStakeOrdersOfTheChosenNetwork)
{
    ZyrOrdersModel m;
    m.add(order("s1", "Dunmoor", "Stake", "K1", "N1"));
    m.add(order("s2", "Dunmoor", "Stake", "K2", "N2"));
    m.add(order("v1", "Dunmoor", "VPN", "K1", "N1"));
    m.add(order("s3", "Hollin", "Stake", "K1", "N1"));
    OrdersProxyModel proxy;
    proxy.setSourceModel(&m);
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);

    // Until a filter is set the proxy shows nothing, even though the source has rows.
    EXPECT_EQ(proxy.rowCount(), 0);
    EXPECT_FALSE(proxy.isFilter());
    proxy.setFilter("Dunmoor", "All");
    EXPECT_EQ(shownHashes(proxy), QStringList({"s1", "s2"}));
    EXPECT_TRUE(proxy.isFilter());
    proxy.setFilter("Dunmoor", "K2");
    EXPECT_EQ(shownHashes(proxy), QStringList({"s2"}));
    proxy.setFilter("All", "All");
    proxy.setNodeAddrFilter("N1");
    // The node address narrows the other two filters: s1 and s3 are on N1, and v1 is too but is
    // not a stake order.
    EXPECT_EQ(shownHashes(proxy), QStringList({"s1", "s3"}));
    proxy.setNodeAddrFilter("All");
    EXPECT_EQ(shownHashes(proxy), QStringList({"s1", "s2", "s3"}));
}
