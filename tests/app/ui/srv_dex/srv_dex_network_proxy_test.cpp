// The DEX network filter: whole-name hiding ignoring case, the hidden set, the lookups
// through the proxy before and after a source is bound, and its count signal.
#include "app/ui/srv_dex/zyr_dex_network_proxy_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStringListModel>

namespace {

// A networks list with the item lookup the real networks model offers.
class NetworkList : public QStringListModel {
    Q_OBJECT
public:
    using QStringListModel::QStringListModel;
    Q_INVOKABLE QVariant get(int row) const { return QStringLiteral("item:") + stringList().value(row); }
};

TEST(SrvDexNetworkProxyTest, HidesByWholeNameIgnoringCase)
{
    NetworkList source(QStringList{"Pravon", "Dunmoor", "PRAVON", "pravon", "Pravon-test"});
    ZyrDexNetworkProxyModel proxy;
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy countChanged(&proxy, &ZyrDexNetworkProxyModel::countChanged);

    EXPECT_EQ(proxy.count(), 0);
    EXPECT_FALSE(proxy.get(0).isValid());
    EXPECT_EQ(proxy.findNetworkIndex("Dunmoor"), -1);

    proxy.setSourceModel(&source);
    EXPECT_GE(countChanged.size(), 1);
    ASSERT_EQ(proxy.count(), 2);
    EXPECT_EQ(proxy.findNetworkIndex("Dunmoor"), 0);
    EXPECT_EQ(proxy.findNetworkIndex("dunmoor"), -1);
    EXPECT_EQ(proxy.findNetworkIndex("Pravon"), -1);
    EXPECT_EQ(proxy.findNetworkIndex("Pravon-test"), 1);
    // The matching source row, not the source row with the same number.
    EXPECT_EQ(proxy.get(1).toString(), "item:Pravon-test");
    EXPECT_FALSE(proxy.get(-1).isValid());
    EXPECT_FALSE(proxy.get(proxy.count()).isValid());

    QSignalSpy hiddenChanged(&proxy, &ZyrDexNetworkProxyModel::hiddenNetworksChanged);
    countChanged.clear();
    proxy.setHiddenNetworks({});
    EXPECT_EQ(proxy.count(), source.rowCount());
    EXPECT_GE(countChanged.size(), 1);
    proxy.setHiddenNetworks({"Dunmoor", "DUNMOOR"});
    proxy.setHiddenNetworks({"Dunmoor", "DUNMOOR"});
    EXPECT_EQ(hiddenChanged.size(), 3);
    EXPECT_EQ(proxy.hiddenNetworks(), QStringList{"dunmoor"});
    EXPECT_EQ(proxy.count(), 4);

    // The source's changes are filtered as they happen.
    source.insertRows(0, 1);
    source.setData(source.index(0), "DUNMOOR");
    EXPECT_EQ(proxy.count(), 4);
}

TEST(SrvDexNetworkProxyTest, SourceWithoutItemLookupGivesEmptyItems)
{
    QStringListModel source(QStringList{"Dunmoor"});
    ZyrDexNetworkProxyModel proxy;
    proxy.setSourceModel(&source);
    ASSERT_EQ(proxy.count(), 1);
    EXPECT_FALSE(proxy.get(0).isValid());
}

} // namespace

#include "srv_dex_network_proxy_test.moc"
