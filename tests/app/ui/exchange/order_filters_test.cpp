/*
 * Checks which source rows the exchange screen's proxy models let through as their filters change.
 * Small hand-made source models hold rows that each differ in one or more filtered fields, so a
 * wrong rule shows up as a missing or extra row. Filters stay set between calls, so the steps
 * inside a test build on one another and cannot be reordered freely. Most tests also attach a
 * model tester that aborts on inconsistent row signals.
 */
#include "app/ui/exchange/zyr_order_history_model.h"
#include "app/ui/exchange/zyr_orders_history_proxy_model.h"
#include "app/ui/exchange/zyr_token_filter_models.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Dates are relative to the current time, so the age filter gives the same result whenever the
// test runs; a negative age leaves the order without a date.
DEX::Order order(const char* hash, const char* side, const char* status, const char* net, qint64 ageSecs)
{
    DEX::Order o;
    o.hash = hash;
    o.side = side;
    o.status = status;
    o.network = net;
    o.amount = "1.0";
    o.tokenSell = o.tokenSellOrigin = "ZORB";
    o.tokenBuy = o.tokenBuyOrigin = "KELT";
    o.unixDate = ageSecs < 0 ? QString() : QString::number(QDateTime::currentSecsSinceEpoch() - ageSecs);
    return o;
}

// Reads the hashes through the proxy in its row order, so comparisons check the order as well as
// the content.
QStringList shown(const QSortFilterProxyModel& p)
{
    QStringList out;
    for (int r = 0; r < p.rowCount(); ++r)
        out << p.index(r, 0).data(int(ZyrOrderHistoryModel::FieldId::hash)).toString();
    return out;
}

// The model is declared before the proxy that reads it, so it outlives the proxy. Row s2 is 200000
// seconds old, more than the 86400 of a day, and s3 alone is closed and on the other network.
struct History {
    ZyrOrderHistoryModel model;
    OrdersHistoryProxyModel proxy;
    History()
    {
        model.updateModel({order("s1", "Sell", "OPENED", "Dunmoor", 10), order("s2", "Sell", "OPENED", "Dunmoor", 200000),
                           order("b1", "Buy", "OPENED", "Dunmoor", 10), order("s3", "Sell", "CLOSED", "Hollin", 10),
                           order("n1", "Sell", "OPENED", "Dunmoor", -1)});
        proxy.setSourceModel(&model);
    }
};

}  // namespace

TEST(OrdersHistoryProxyModel, AdvancedForm)
{
    History h;
    QAbstractItemModelTester tester(&h.proxy, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(h.proxy.rowCount(), 5);

    h.proxy.setOrderFilter("Both", "My_orders", "OPENED");
    EXPECT_TRUE(shown(h.proxy).isEmpty());  // no ownership predicate yet

    const QSet<QString> mine{"s1"};
    // Setting the predicate refilters at once, with the earlier "My_orders" choice still in force.
    h.proxy.setOwnershipPredicate([mine](const QString& hash) { return mine.contains(hash); });
    EXPECT_EQ(shown(h.proxy), QStringList({"s1"}));

    h.proxy.setPairAndNetworkOrderFilter("ZORB/KELT", "Dunmoor");
    // The last two arguments have no effect here: with Hollin applied, the Dunmoor rows s2 and n1
    // would be gone. "Other" removes s1, which the predicate claims, and n1 passes without a date
    // because the period is "All".
    h.proxy.setOrderFilter("Sell", "Other", "OPENED", "All", "ignored", "Hollin");
    EXPECT_EQ(shown(h.proxy), QStringList({"s2", "n1"}));  // pair and network kept

    // Without arguments the pair and network limits are lifted, which lets s3 on Hollin appear
    // below.
    h.proxy.setPairAndNetworkOrderFilter();
    h.proxy.setOrderFilter("Both", "All", "Both", "Day");
    EXPECT_EQ(shown(h.proxy), QStringList({"s1", "b1", "s3"}));  // old and dateless rows hidden
    h.proxy.setPeriodOrderFilter("Year");                        // unknown: no age limit
    EXPECT_EQ(h.proxy.rowCount(), 5);

    // The spy starts here so that the earlier side changes are not counted.
    QSignalSpy sell(&h.proxy, &OrdersHistoryProxyModel::isSellFilterChanged);
    h.proxy.setFilterSide("sell");  // unknown name: sell
    EXPECT_TRUE(h.proxy.isSellFilter());
    EXPECT_EQ(sell.count(), 1);
    EXPECT_FALSE(shown(h.proxy).contains("b1"));

    h.proxy.setFilterSide("Both");
    EXPECT_EQ(h.proxy.rowCount(), 5);
}

TEST(OrdersHistoryProxyModel, RegularForm)
{
    History h;
    h.proxy.setIsRegularType(true);
    h.proxy.setCurrentTokenPair("ZORB", "KELT");
    EXPECT_EQ(h.proxy.rowCount(), 0);  // empty network filter and status "Both" match nothing
    h.proxy.setNetworkOrderFilter("Dunmoor");
    h.proxy.setOrderFilter("Both", "All", "OPENED");
    EXPECT_EQ(shown(h.proxy), QStringList({"s1", "s2", "b1", "n1"}));
    // In the regular form the predicate applies even though the ownership choice is "All"; in the
    // advanced form "All" ignores it.
    h.proxy.setOwnershipPredicate([](const QString& hash) { return hash == "b1"; });
    EXPECT_EQ(shown(h.proxy), QStringList({"b1"}));
}

namespace {

ZyrTokensWalletItem token(const char* name, const char* ticker, const char* net)
{
    ZyrTokensWalletItem t;
    t.tokenName = name;
    t.tiker = ticker;
    t.network = net;
    return t;
}

}  // namespace

TEST(TokenProxyModel, PairTokensOfTheNetwork)
{
    ZyrTokensWalletModel wallet;
    // Three rows are decoys for the ZORB/KELT filter: another token, the right token on another
    // network, and a lower-case twin that must not match.
    wallet.setDataFromOtherModel({token("Kelt", "KELT", "Dunmoor"), token("Mira", "MIRA", "Dunmoor"),
                                  token("Zorb", "ZORB", "Dunmoor"), token("Zorb", "ZORB", "Hollin"),
                                  token("zorb", "zorb", "Dunmoor")});
    TokenProxyModel p;
    p.setSourceModel(&wallet);
    QAbstractItemModelTester tester(&p, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(p.rowCount(), 0);  // no token filter yet
    EXPECT_TRUE(p.getFirstToken().isEmpty());

    QSignalSpy count(&p, &TokenProxyModel::countChanged);
    QSignalSpy list(&p, &TokenProxyModel::listTokenChanged);
    p.setNewPairFilter("ZORB", "KELT", "Dunmoor");
    EXPECT_EQ(p.getCount(), 2);
    EXPECT_EQ(p.rowCount(), 2);
    EXPECT_EQ(p.getFirstToken(), wallet.at(0).tokenName);  // source order, not filter order
    EXPECT_EQ(count.count(), 1);
    EXPECT_EQ(list.count(), 1);
    // The swapped pair selects the same two rows, so neither signal fires again.
    p.setNewPairFilter("KELT", "ZORB", "Dunmoor");
    EXPECT_EQ(count.count(), 1);
    EXPECT_EQ(list.count(), 1);

    EXPECT_TRUE(p.get(1).isValid());
    EXPECT_FALSE(p.get(2).isValid());
    p.setNetworkFilter("");
    // ZORB on Hollin now joins the two Dunmoor rows; the lower-case twin stays out.
    EXPECT_EQ(p.getCount(), 3);
}

TEST(TokensProxyModel, SideAndSearch)
{
    ZyrTokensModel tokens;
    tokens.updateModel({{"ZORB", "ZORB", "1.0", "buy"}, {"KELT", "KELT", "2.0", "sell"}, {"Kelmor", "KLM", "3.0", "sell"}});
    TokensProxyModel p;
    p.setSourceModel(&tokens);
    QAbstractItemModelTester tester(&p, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // No side was set, so the two sell rows show that "sell" is the starting side.
    EXPECT_EQ(p.rowCount(), 2);
    // The search ignores case and matches the name: "kelm" is in "Kelmor" but not in its ticker
    // "KLM".
    p.searchQuery("kelm");
    EXPECT_EQ(p.rowCount(), 1);
    p.setParmsModel("sell");  // same side still clears the search
    EXPECT_EQ(p.rowCount(), 2);
    p.setParmsModel("buy");
    EXPECT_EQ(p.rowCount(), 1);
}
