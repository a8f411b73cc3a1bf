/*
 * Drives a list model of trading pairs and the filter proxy stacked on it, checking the values a
 * view would read from each. The fixture attaches the proxy first and fills the model afterwards,
 * so the rows reach the proxy through the model's own notifications. Whole-list updates replace
 * the content, while a single-pair update only touches a row that is already there. The proxy's
 * network and text filters are held together and narrow the same rows, until a call replaces or
 * clears them.
 */
#include "app/ui/exchange/zyr_token_pair_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The display text is built from the two tokens alone, so the same pair on two networks gives two
// rows with equal text.
DEX::InfoTokenPair pair(const char* t1, const char* t2, const char* net, const char* rate = "-")
{
    DEX::InfoTokenPair p;
    p.token1 = t1;
    p.token2 = t2;
    p.network = net;
    p.rate = rate;
    p.displayText = p.token1 + "/" + p.token2;
    return p;
}

// Rows 0 and 2 both read "ZORB/KELT" and differ only by network, which the update and filter
// checks depend on. The model is declared before the proxy, so it is destroyed after it.
struct Fixture {
    ZyrTokenPairModel model;
    TokenPairsProxyModel proxy;
    Fixture()
    {
        proxy.setSourceModel(&model);
        model.updateModel(QList<DEX::InfoTokenPair>{pair("ZORB", "KELT", "Dunmoor"), pair("MIRA", "ZORB", "Dunmoor"),
                                                    pair("ZORB", "KELT", "Hollin")});
    }
};

}  // namespace

TEST(ZyrTokenPairModel, RowsRolesAndSingleUpdate)
{
    Fixture f;
    QAbstractItemModelTester tester(&f.model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(f.model.size(), 3);
    EXPECT_EQ(f.model.roleNames().value(0), "displayText");
    EXPECT_EQ(f.model.roleNames().value(260), "rate");
    EXPECT_EQ(f.model.columnCount(), 6);

    QSignalSpy changed(&f.model, &QAbstractItemModel::dataChanged);
    // This overload finds its row by display text and rewrites it in place with one dataChanged.
    f.model.updateModel(pair("ZORB", "KELT", "Dunmoor", "2.5"));
    EXPECT_EQ(f.model.at(0).rate, "2.5");
    EXPECT_EQ(f.model.at(2).rate, "-");  // only the first row of that text
    EXPECT_EQ(changed.count(), 1);
    // No row reads "NOPE/KELT", so nothing is announced and the count stays at 1.
    f.model.updateModel(pair("NOPE", "KELT", "Dunmoor", "9.0"));
    EXPECT_EQ(changed.count(), 1);

    // A bad row still yields a bridge object rather than null, and the caller has to delete it.
    std::unique_ptr<QObject> b(f.model.get(-1).value<QObject*>());
    auto* bridge = qobject_cast<ItemTokenPairBridge*>(b.get());
    ASSERT_TRUE(bridge);
    EXPECT_TRUE(bridge->displayText().isEmpty() && bridge->rate().isEmpty() && bridge->network().isEmpty());

    f.model.updateModel(QList<DEX::InfoTokenPair>{});
    EXPECT_EQ(f.model.size(), 0);
}

TEST(TokenPairsProxyModel, NetworkAndSearchFilters)
{
    Fixture f;
    QAbstractItemModelTester tester(&f.proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(f.proxy.getSize(), 3);
    EXPECT_FALSE(f.proxy.isFilter());

    f.proxy.setNetworkFilter("Hollin");
    EXPECT_EQ(f.proxy.getSize(), 1);
    f.proxy.setDisplayTextFilter("mira");  // case-insensitive, none on Hollin
    EXPECT_EQ(f.proxy.getSize(), 0);
    EXPECT_TRUE(f.proxy.getFirstItem().isEmpty());

    // Sets both filters in one call, replacing "Hollin": only row 1 is on Dunmoor and contains
    // "mira".
    f.proxy.setNewPairFilter("mira", "Dunmoor");
    EXPECT_EQ(f.proxy.getFirstItem(), "MIRA/ZORB");

    f.proxy.setNetworkFilter("Networks");  // every network, search cleared
    EXPECT_EQ(f.proxy.getSize(), 3);
    EXPECT_FALSE(f.proxy.isFilter());
    EXPECT_EQ(f.proxy.getFirstItem(), "ZORB/KELT");

    // A new list re-runs the filter from the first row.
    f.proxy.setNetworkFilter("Dunmoor");
    f.model.updateModel(QList<DEX::InfoTokenPair>{pair("MIRA", "KELT", "Dunmoor")});
    EXPECT_EQ(f.proxy.getFirstItem(), "MIRA/KELT");
    EXPECT_EQ(f.proxy.getSize(), 1);
}
