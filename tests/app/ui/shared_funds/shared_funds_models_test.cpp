// The shared-funds list, its sorted/filtered view, and the waiting withdrawals with their view.
#include "app/ui/shared_funds/zyr_shared_funds_model.h"
#include "app/ui/shared_funds/zyr_shared_funds_proxy_model.h"
#include "app/ui/shared_funds/zyr_shared_funds_waiting_operations_model.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Item = ZyrSharedFundsModel::Item;
using Op = ZyrSharedFundsWaitingOperationsModel::WaitingOperationItem;

// A row with haveFunds already true. Fields not set here keep the defaults of Item, so checks that
// depend on them must set them first.
Item s_fund(const QString& key, const QString& wallet, const QString& network, const QString& tx,
            const QString& tag = QString())
{
    Item i;
    i.publicKeyHash = key;
    i.walletName = wallet;
    i.network = network;
    i.txHash = tx;
    i.tag = tag;
    i.haveFunds = true;
    return i;
}

// Reads through data() in row order, so comparing the result checks order as well as content.
// Taking the base class lets it read the list and the proxy alike.
QStringList s_column(const QAbstractItemModel& m, int role)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) out << m.data(m.index(r, 0), role).toString();
    return out;
}

TEST(SharedFundsModel, RolesColumnsAndOutOfRange)
{
    ZyrSharedFundsModel m;
    EXPECT_EQ(m.columnCount(), 19);
    EXPECT_EQ(m.roleNames().size(), 19);
    // Literal numbers pin the role values: Qt::UserRole is 256, so network is UserRole + 2 and
    // haveFunds is UserRole + 17. Inserting a role before either one shifts them and fails here.
    EXPECT_EQ(m.roleNames().value(258), "network");
    EXPECT_EQ(m.roleNames().value(273), "haveFunds");
    m.addItem(s_fund("K1", "alpha", "Dunmoor", "0xA1"));
    EXPECT_EQ(m.data(m.index(0, 0), 0).toString(), "K1");
    // 274 is one past haveFunds and 255 is one below Qt::UserRole. Both must give an invalid
    // QVariant, not a neighbouring field.
    EXPECT_FALSE(m.data(m.index(0, 0), 274).isValid());
    EXPECT_FALSE(m.data(m.index(0, 0), 255).isValid());
    // With one row present, rows 3, -1 and 7 give an empty map, a null string and an item with
    // haveFunds false.
    EXPECT_TRUE(m.getVariantListItem(3).isEmpty());
    EXPECT_TRUE(m.getJsonStringItem(-1).isNull());
    EXPECT_FALSE(m.getItem(7).haveFunds);

    const QVariantMap map = m.getVariantListItem(0);
    EXPECT_EQ(map.size(), 19);
    EXPECT_TRUE(map.contains("walletName"));
    const QJsonObject json = QJsonDocument::fromJson(m.getJsonStringItem(0).toUtf8()).object();
    // The JSON holds two entries fewer than the 19 of the map, and neither the wallet's name nor
    // its path is among them.
    EXPECT_EQ(json.size(), 17);
    EXPECT_FALSE(json.contains("walletName"));
    EXPECT_FALSE(json.contains("walletPath"));
    EXPECT_TRUE(json.value("haveFunds").isBool());
}

TEST(SharedFundsModel, ReplaceNetworkDropsPlaceholderInOneReset)
{
    ZyrSharedFundsModel m;
    m.createWalletStructure("K1", "alpha", "");
    m.createWalletStructure("K1", "alpha", "");  // already there
    m.addItem(s_fund("K1", "alpha", "Dunmoor", "0xA1"));
    m.addItem(s_fund("K1", "alpha", "Quenric", "0xB1"));
    m.addItem(s_fund("K2", "beta", "Dunmoor", "0xC1"));
    // One placeholder plus three funds: the repeated create adds nothing, and addItem leaves the
    // placeholder in place.
    ASSERT_EQ(m.size(), 4);
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
    QSignalSpy size(&m, &ZyrSharedFundsModel::sizeChanged);
    // An empty list still counts as an answer for K1 on Dunmoor: 0xA1 and K1's placeholder go,
    // while K1's other network and K2's Dunmoor row stay.
    m.replaceNetworkItems("K1", "Dunmoor", {});
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(size.count(), 1);
    EXPECT_EQ(s_column(m, ZyrSharedFundsModel::txHash), (QStringList{"0xB1", "0xC1"}));

    m.replaceNetworkItems("K1", "Dunmoor", {s_fund("K1", "alpha", "Dunmoor", "0xA2")});
    // Replacement rows go to the end, not to the place of the old ones, so row numbers don't
    // survive a replace.
    EXPECT_EQ(s_column(m, ZyrSharedFundsModel::txHash), (QStringList{"0xB1", "0xC1", "0xA2"}));
    // Each value is listed once, in the order first met: K1 holds rows 0 and 2 but appears once,
    // and its networks follow row order, not the alphabet.
    EXPECT_EQ(m.getCurrentWalletPublicKeys(), (QStringList{"K1", "K2"}));
    EXPECT_EQ(m.getCurrentWalletNetworks("K1"), (QStringList{"Quenric", "Dunmoor"}));
}

TEST(SharedFundsModel, AccountsDetailsAndRemovals)
{
    ZyrSharedFundsModel m;
    m.createWalletStructure("K1", "alpha", "/w/alpha");
    m.addNetworkAndAccounts("K1", "Dunmoor", {"0xA1", "", "0xA1", "0xA2"});
    m.addNetworkAndAccounts("K1", "Dunmoor", {"0xA1"});
    ASSERT_EQ(m.size(), 2);  // placeholder gone, duplicates and the empty hash skipped
    // The path was given only to createWalletStructure, so the new rows take it over from the
    // placeholder before that is dropped.
    EXPECT_EQ(m.getItem(0).walletPath, "/w/alpha");
    EXPECT_EQ(m.getItem(0).tag, "Loading...");
    EXPECT_TRUE(m.getItem(0).haveFunds);

    // The same hash and network under another key: details are matched without the key, so the
    // update below reaches rows 0 and 2 and signals once for each.
    m.addItem(s_fund("K2", "beta", "Dunmoor", "0xA1"));
    QSignalSpy details(&m, &ZyrSharedFundsModel::accountDetailsUpdated);
    QSignalSpy size(&m, &ZyrSharedFundsModel::sizeChanged);
    m.updateAccountDetails("0xA1", "Dunmoor", {{"balance", "12.5"}, {"addr", "ignored"}, {"signatureThreshold", "x"}});
    EXPECT_EQ(details.count(), 2);
    EXPECT_EQ(m.getItem(0).balance, "12.5");
    EXPECT_EQ(m.getItem(2).balance, "12.5");
    EXPECT_TRUE(m.getItem(0).addr.isEmpty());
    EXPECT_EQ(m.getItem(0).token, "Unknown");
    // There are three rows, so row 9 is ignored. Neither this nor the details update may report a
    // size change.
    m.updateSingleItem(9, s_fund("X", "x", "x", "x"));
    EXPECT_EQ(size.count(), 0);

    m.removeNetworkItems("Nowhere");
    EXPECT_EQ(size.count(), 0);
    // Removal by network crosses keys: the rows of K1 and K2 go together with a single
    // sizeChanged, whereas an unknown network gives none.
    m.removeNetworkItems("Dunmoor");
    EXPECT_EQ(m.size(), 0);
    EXPECT_EQ(size.count(), 1);
    QSignalSpy reset(&m, &QAbstractItemModel::modelReset);
    m.clear();
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(size.count(), 1);
}

TEST(SharedFundsProxy, FiltersHidePlaceholdersAndSortOrder)
{
    ZyrSharedFundsModel m;
    ZyrSharedFundsProxyModel p;
    p.setSourceModel(&m);
    m.createWalletStructure("K3", "gamma", "");
    m.addItem(s_fund("K1", "alpha", "Quenric", "0x01", "a"));
    m.addItem(s_fund("K1", "alpha", "Dunmoor", "0xa", "t"));
    m.addItem(s_fund("K1", "alpha", "Dunmoor", "0xB", "t"));
    m.addItem(s_fund("K1", "alpha", "Dunmoor", "0x09", "b"));
    m.addItem(s_fund("K2", "beta", "Dunmoor", "0x02", "a"));
    EXPECT_EQ(p.count(), 6);
    // Network decides first, so beta's 0x02 comes before alpha's 0x01. Of the two rows tagged t,
    // 0xB precedes 0xa because text is compared with case, and upper case sorts first; as numbers
    // they would be reversed.
    EXPECT_EQ(s_column(p, ZyrSharedFundsModel::txHash),
              (QStringList{"0x02", "0x09", "0xB", "0xa", "", "0x01"}));  // "Loading..." sorts between

    QSignalSpy count(&p, &ZyrSharedFundsProxyModel::countChanged);
    p.setWalletFilter("gamma");  // only the placeholder matches, and placeholders are hidden
    EXPECT_EQ(p.count(), 0);
    p.setWalletFilter("gamma");
    p.clearNetworkFilter();
    // Only growth from this baseline and the last reported count are checked, so the number of
    // signals per filter change stays free.
    const int signals_ = count.count();
    p.setWalletFilter("alpha");
    p.setNetworkFilter("Dunmoor");
    // Both filters must match: 0x01 fails on network and 0x02 on wallet.
    EXPECT_EQ(s_column(p, ZyrSharedFundsModel::txHash), (QStringList{"0x09", "0xB", "0xa"}));
    EXPECT_GT(count.count(), signals_);
    EXPECT_EQ(count.last().at(0).toInt(), 3);
    p.clearWalletFilter();
    p.clearNetworkFilter();
    EXPECT_EQ(p.count(), 6);
}

// Funds belong to a key: a wallet restored from the same words (another name, the same key)
// shows the funds listed under the first wallet's name.
TEST(SharedFundsProxy, AWalletOfTheSameKeyShowsTheSameFunds)
{
    ZyrSharedFundsModel m;
    ZyrSharedFundsProxyModel p;
    p.setSourceModel(&m);
    m.addItem(s_fund("K1", "alice", "Dunmoor", "0x01", "a"));
    m.addItem(s_fund("K2", "bob", "Dunmoor", "0x02", "a"));
    const QMap<QString, QString> keys{{"alice", "K1"}, {"alice2", "K1"}, {"bob", "K2"}};
    // With a resolver, the filter name is turned into a key and rows are matched by that: alice2
    // gives K1 and finds the row stored under alice. An unknown name resolves to an empty string,
    // which must show nothing rather than lift the filter.
    p.setWalletKeyResolver([&](const QString& name) { return keys.value(name); });
    for (const auto& [wallet, shown] : std::vector<std::pair<QString, QStringList>>{
             {"alice", {"0x01"}}, {"alice2", {"0x01"}}, {"bob", {"0x02"}}, {"nobody", {}}}) {
        p.setWalletFilter(wallet);
        EXPECT_EQ(s_column(p, ZyrSharedFundsModel::txHash), shown) << wallet.toStdString();
    }
}

TEST(SharedFundsWaitingOperations, VotingAndRows)
{
    ZyrSharedFundsWaitingOperationsModel m;
    Op a;
    a.operationHash = "0xOP1";
    a.parentSharedFundHash = "0xF1";
    m.addOperation(a);
    m.addOperation(a);
    // Operations aren't merged by hash, so the same one added twice makes two rows.
    EXPECT_EQ(m.size(), 2);
    m.updateOperationVoting("0xOP1", "B", false);
    m.updateOperationVoting("0xOP1", "A", true);
    // Votes are listed by key, not by arrival, and only approvals count as signatures. The
    // duplicate in row 1 stays untouched, as only the first match is updated.
    EXPECT_EQ(m.getItem(0).votingStatusString, "A:1,B:0");
    EXPECT_EQ(m.getItem(0).currentSignatures, 1);
    EXPECT_TRUE(m.getItem(1).votingStatus.isEmpty());
    EXPECT_TRUE(m.hasUserVoted("0xOP1", "A"));
    // B has an entry, but a false one, and that doesn't count as having voted.
    EXPECT_FALSE(m.hasUserVoted("0xOP1", "B"));
    EXPECT_FALSE(m.hasUserVoted("0xNONE", "A"));

    QSignalSpy updated(&m, &ZyrSharedFundsWaitingOperationsModel::operationUpdated);
    m.updateOperationVoting("0xNONE", "A", true);
    EXPECT_EQ(updated.count(), 0);

    EXPECT_EQ(m.getVariantListItem(0).size(), 10);
    const QJsonObject json = QJsonDocument::fromJson(m.getJsonStringItem(0).toUtf8()).object();
    EXPECT_EQ(json.size(), 14);
    EXPECT_TRUE(json.value("createdTimestamp").toString().endsWith("Z"));
    // Takes out one of the two rows sharing this hash.
    m.removeOperation("0xOP1");
    EXPECT_EQ(m.size(), 1);
    QSignalSpy size(&m, &ZyrSharedFundsWaitingOperationsModel::sizeChanged);
    m.clear();
    m.clear();
    // Unlike the funds list, clearing an already empty model signals again.
    EXPECT_EQ(size.count(), 2);
}

TEST(SharedFundsWaitingOperations, ProxyUserNotVotedAndFilters)
{
    ZyrSharedFundsWaitingOperationsModel m;
    ZyrSharedFundsWaitingOperationsProxyModel p;
    p.setSourceModel(&m);
    const int role = ZyrSharedFundsWaitingOperationsProxyModel::userNotVotedRole;
    EXPECT_EQ(p.roleNames().value(role), "userNotVoted");
    // vote 0 stores a false entry for the user and 1 a true one. No entry and a false entry both
    // read as not voted.
    struct Case { const char* hash; const char* fund; int vote; bool notVoted; };  // vote: -1 none
    const Case cases[] = {{"0x1", "0xF1", -1, true}, {"0x2", "0xF1", 0, true}, {"0x3", "0xF2", 1, false}};
    for (const Case& c : cases) {
        Op op;
        op.operationHash = c.hash;
        op.parentSharedFundHash = c.fund;
        if (c.vote >= 0) op.votingStatus.insert("U", c.vote == 1);
        m.addOperation(op);
    }
    for (int r = 0; r < 3; ++r) EXPECT_FALSE(p.data(p.index(r, 0), role).toBool()) << "empty user key";
    QSignalSpy changed(&p, &QAbstractItemModel::dataChanged);
    p.setUserPublicKeyHash("U");
    // The role depends on the user key, so changing the key must refresh rows whose source data
    // didn't change. One signal spans them, its bottom index being row 2.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 2);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(p.data(p.index(r, 0), role).toBool(), cases[r].notVoted) << r;

    p.setShowOnlyUserOperations(true);
    // This keeps rows with an entry for the user, whether true or false: 0x2 and 0x3. It isn't the
    // userNotVoted test, which would pick 0x1 and 0x2; the fund filter then leaves just 0x2.
    EXPECT_EQ(p.rowCount(), 2);
    p.setTxHash("0xF1");
    EXPECT_EQ(p.rowCount(), 1);
    p.setUserPublicKeyHash("");
    // With no user key, no operation belongs to the user, so nothing is shown.
    EXPECT_EQ(p.rowCount(), 0);
    p.setShowOnlyUserOperations(false);
    p.setTxHash("0xNONE");
    EXPECT_EQ(p.rowCount(), 0);
    // An empty hash lifts the fund filter, while an unknown one matches no row.
    p.setTxHash("");
    EXPECT_EQ(p.rowCount(), 3);
}

}  // namespace
