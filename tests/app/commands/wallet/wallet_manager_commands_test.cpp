// The wallets-manager commands: the list a session may see, and wallet info served from the
// manager's table while fresh and fetched from the fake node (and stored back) when stale.
#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/zyr_command_framework.h"
#include "app/commands/wallet/zyr_wallet_manager_commands.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "tests/app/commands/command_run_util.h"
#include "tests/app/commands/wallet/wallet_command_test_util.h"
#include "tests/fakenode/fakenode_client.h"

#include <QDateTime>

using namespace WalletCommandTest;

namespace {

// Makes a table record updated ageMs ago; a negative age stands for one never updated. Its address
// starts with "Cached" and its balance is 9.0, while the fake node answers FreshAddr and 2.0, so a
// reply shows which source it came from.
CommonWallet::WalletNetworkInfo networkRecord(const QString& network, qint64 ageMs, bool loaded = true)
{
    CommonWallet::WalletNetworkInfo n;
    n.network = network;
    n.address = QStringLiteral("Cached") + network;
    n.isLoad = loaded;
    n.lastUpdateMs = ageMs < 0 ? 0 : QDateTime::currentMSecsSinceEpoch() - ageMs;
    CommonWallet::WalletTokensInfo t;
    t.isLoad = true;
    t.tokenName = t.ticker = QStringLiteral("ZORB");
    t.value = QStringLiteral("9.0");
    t.mivanto = QStringLiteral("9000000000000000000");
    // Differs from the balance of 9.0, so a test can tell whether availability was kept, lost or
    // copied from the balance.
    t.availableCoins = QStringLiteral("8.0");
    t.availableMivanto = QStringLiteral("8000000000000000000");
    n.tokens.append(t);
    return n;
}

// Gives the tests a wallets-manager table with two wallets and a node that answers with other
// values than the table records.
class WalletManagerCommands : public ZyrFakeNodeSuite {
protected:
    static void SetUpTestSuite()
    {
        ZyrFakeNodeSuite::SetUpTestSuite();
        routerWalletsManager();
    }
    // Also called by hand inside tests that need the starting state again, so it must work on a
    // fixture that has already been used.
    void SetUp() override
    {
        s_node->clear();
        // One fixed reply: it says Dunmoor and FreshAddr whichever network is asked for.
        s_node->setRawFixture(QStringLiteral("wallet info"), R"({"result":[[{"wallet":"w1","addr":"FreshAddr","network":"Dunmoor","signs":"sig_dil",
            "tokens":[{"coins":"2.0","mivanto":"2000000000000000000","token":{"ticker":"ZORB","description":"z"}}]}]]})");
        s_node->setRawFixture(QStringLiteral("net list"), R"({"result":[{"networks":["Dunmoor","Pravon","Kest"]}]})");
        CommonWallet::WalletInfo w1;
        w1.walletName = QStringLiteral("w1");
        w1.status = QStringLiteral("Active");
        w1.walletSign = QStringLiteral("sig_dil");
        w1.isNodeWallet = true;
        // A copy of w1 under another name and with an empty status, so the list test covers a
        // wallet that has no status to show.
        CommonWallet::WalletInfo w0 = w1;
        w0.walletName = QStringLiteral("a0");
        w0.status = QString();
        // w1 is given first, yet the list is expected with a0 first: the order comes from the
        // names and not from the insertion.
        manager()->setWalletsInfo({{w1.walletName, w1}, {w0.walletName, w0}});
    }
    static ZyrWalletsManager* manager() { return routerWalletsManager(); }
    static void setNetwork(const CommonWallet::WalletNetworkInfo& n)
    {
        manager()->updateWalletNetworkInfo(QStringLiteral("w1"), n.network, n);
    }
    ZyrJsonValue info(const std::string& json)
    {
        return run<ZyrGetWalletInfoManager>("ZyrGetWalletInfoManager", params(json, s_node->url()));
    }
};

// Running with no session and running with a UI session both give the full list. A dApp session
// gets just the wallets it was opened with.
TEST_F(WalletManagerCommands, ListShowsOnlyWhatTheSessionMaySee)
{
    const char* name = "ZyrGetListWalletManager";
    const std::string all = R"({"result":[{"name":"a0","status":""},{"name":"w1","status":"Active"}]})";
    EXPECT_EQ(text(run<ZyrGetListWalletManager>(name, params("{}"))), all);
    CommandExecution::UISession ui;
    EXPECT_EQ(text(run<ZyrGetListWalletManager>(name, params("{}"), &ui)), all);
    DappCommandSession dapp({"w1"});
    EXPECT_EQ(text(run<ZyrGetListWalletManager>(name, params("{}"), &dapp)),
              R"({"result":[{"name":"w1","status":"Active"}]})");
    // An empty table is a valid answer, an empty list and not an error.
    manager()->setWalletsInfo({});
    EXPECT_EQ(text(run<ZyrGetListWalletManager>(name, params("{}"))), R"({"result":[]})");
}

// Passes the current time in, so the limit is tested to the millisecond without waiting.
TEST_F(WalletManagerCommands, FreshnessBoundary)
{
    CommonWallet::WalletNetworkInfo n = networkRecord(QStringLiteral("Dunmoor"), 0);
    n.lastUpdateMs = 1000000;
    // The limit is 30000 ms and belongs to the stale side: an age of 29999 is still fresh, 30000
    // is not.
    EXPECT_FALSE(ZyrGetWalletInfoManager::isNetworkInfoStale(n, 1000000 + 29999));
    EXPECT_TRUE(ZyrGetWalletInfoManager::isNetworkInfoStale(n, 1000000 + 30000));
    // A record that was not loaded is stale at any age, here 1 ms.
    n.isLoad = false;
    EXPECT_TRUE(ZyrGetWalletInfoManager::isNetworkInfoStale(n, 1000000 + 1));
    n.isLoad = true;
    // Zero means never updated. By subtraction alone the age would be 1 ms and the record would
    // pass as fresh, so zero needs its own rule.
    n.lastUpdateMs = 0;
    EXPECT_TRUE(ZyrGetWalletInfoManager::isNetworkInfoStale(n, 1));
}

TEST_F(WalletManagerCommands, FreshRecordsComeFromTheTable)
{
    // One second old, well inside the limit.
    setNetwork(networkRecord(QStringLiteral("Dunmoor"), 1000));
    // The chosen network appears twice, as "network" and as the single entry of "networks". The
    // signature type is taken from the wallet's record, as the network record has none.
    EXPECT_EQ(text(info(R"({"wallet":"w1","network":"Dunmoor"})")),
              R"({"result":{"network":{"address":"CachedDunmoor","network":"Dunmoor","sign_type":"sig_dil","tokens":[)"
              R"({"availableCoins":"8.0","availableMivanto":"8000000000000000000","balance":"9.0","mivanto":"9000000000000000000","tokenName":"ZORB"}]},)"
              R"("networkName":"Dunmoor","networks":[{"address":"CachedDunmoor","network":"Dunmoor","sign_type":"sig_dil","tokens":[)"
              R"({"availableCoins":"8.0","availableMivanto":"8000000000000000000","balance":"9.0","mivanto":"9000000000000000000","tokenName":"ZORB"}]}],)"
              R"("walletAddress":"CachedDunmoor","walletName":"w1"}})");
    // No request at all, not even for the list of networks.
    EXPECT_TRUE(s_node->records().isEmpty());
}

TEST_F(WalletManagerCommands, StaleRecordsAreFetchedAndStored)
{
    // Two ways to be stale: loaded but 60 seconds old, and only 10 ms old but never loaded.
    for (const CommonWallet::WalletNetworkInfo& old :
         {networkRecord(QStringLiteral("Dunmoor"), 60000), networkRecord(QStringLiteral("Dunmoor"), 10, false)}) {
        // Resets the request log and the table for the second round; without it the single-request
        // check below would also count the first round's request.
        SetUp();
        setNetwork(old);
        const ZyrJsonObject result = info(R"({"wallet":"w1","network":"Dunmoor"})").toObject().value("result").toObject();
        // The node knows nothing of the queue, so availability comes back empty. Keeping the old
        // 8.0 beside a new balance of 2.0 would promise more than the wallet holds.
        EXPECT_EQ(text(result.value("network")),
                  R"({"address":"FreshAddr","network":"Dunmoor","sign_type":"sig_dil","tokens":[)"
                  R"({"availableCoins":"","availableMivanto":"","balance":"2.0","mivanto":"2000000000000000000","tokenName":"ZORB"}]})");
        EXPECT_EQ(result.value("walletAddress").toString(), "FreshAddr");
        // The record's address is asked for; the stored record is fresh and lost its availability.
        const QJsonArray recs = s_node->records();
        ASSERT_EQ(recs.size(), 1);
        EXPECT_EQ(recs.at(0).toObject().value(QStringLiteral("words")).toArray().last().toString(),
                  QStringLiteral("CachedDunmoor"));
        // The table is handed out as a copy, so it has to be read after the command has run to
        // show what was stored.
        const CommonWallet::WalletNetworkInfo stored =
            manager()->getWalletsInfoCopy().value(QStringLiteral("w1")).networks.value(QStringLiteral("Dunmoor"));
        EXPECT_EQ(stored.address, QStringLiteral("FreshAddr"));
        EXPECT_TRUE(stored.isLoad);
        EXPECT_FALSE(ZyrGetWalletInfoManager::isNetworkInfoStale(stored, QDateTime::currentMSecsSinceEpoch()));
        ASSERT_EQ(stored.tokens.size(), 1);
        EXPECT_EQ(stored.tokens.at(0).availableCoins, QString());
        // The token in the node's reply carries no network of its own; it is filled in from the
        // record around it when stored.
        EXPECT_EQ(stored.tokens.at(0).network, QStringLiteral("Dunmoor"));
    }
}

TEST_F(WalletManagerCommands, EveryNetworkWithOneFailure)
{
    // No record at all: the node wallet is asked by name; the first fetch fails.
    s_node->setSwitch(QStringLiteral("wallet info"), QStringLiteral("error"),
                      {{QStringLiteral("once"), true}, {QStringLiteral("message"), QStringLiteral("busy")}});
    // The switch fails one request, which falls on Dunmoor, the first network of the list. Pravon
    // and Kest are still fetched.
    const ZyrJsonObject result = info(R"({"wallet":"w1"})").toObject().value("result").toObject();
    // "network" is given only when the caller names one.
    EXPECT_FALSE(result.contains("network"));
    EXPECT_EQ(result.value("networks").toArray().size(), 2);
    // The address is still filled although the first network gave none.
    EXPECT_EQ(result.value("walletAddress").toString(), "FreshAddr");
    const QJsonArray recs = s_node->records();
    // One request for the network list and three for wallet info, the failed one included.
    ASSERT_EQ(recs.size(), 4);
    EXPECT_EQ(recs.at(1).toObject().value(QStringLiteral("words")).toArray().at(2).toString(), QStringLiteral("-w"));
    const auto stored = manager()->getWalletsInfoCopy().value(QStringLiteral("w1")).networks;
    // A failed fetch stores nothing, so no empty record can later pass for a fresh one.
    EXPECT_FALSE(stored.contains(QStringLiteral("Dunmoor")));
    EXPECT_TRUE(stored.contains(QStringLiteral("Kest")));

    // The single-network form of a failed fetch.
    s_node->setSwitch(QStringLiteral("wallet info"), QStringLiteral("error"), {{QStringLiteral("once"), true}});
    // A failed fetch is not reported as an error: the reply keeps its shape, with no "network", an
    // empty list and an empty address.
    EXPECT_EQ(text(info(R"({"wallet":"w1","network":"Ostrel"})")),
              R"({"result":{"networkName":"Ostrel","networks":[],"walletAddress":"","walletName":"w1"}})");
}

// A dApp given one network reads the wallet there only: the networks it was not given are
// neither answered nor asked of the node.
TEST_F(WalletManagerCommands, EveryNetworkMeansEveryNetworkTheSessionWasGiven)
{
    // A fresh Pravon record could be answered without asking the node, so this shows that the
    // session's networks also limit what is read from the table.
    setNetwork(networkRecord(QStringLiteral("Pravon"), 1000));
    DappCommandSession dapp({"w1"}, {"Dunmoor"});
    const ZyrJsonObject result = run<ZyrGetWalletInfoManager>("ZyrGetWalletInfoManager",
                                                              params(R"({"wallet":"w1"})", s_node->url()), &dapp)
                                     .toObject().value("result").toObject();
    const ZyrJsonArray networks = result.value("networks").toArray();
    ASSERT_EQ(networks.size(), 1);
    EXPECT_EQ(networks.at(0).toObject().value("network").toString(), "Dunmoor");
    EXPECT_EQ(result.value("walletAddress").toString(), "FreshAddr");
    // Checked on the node's side too: filtering only the reply would still have asked about
    // networks outside the session.
    for (const std::string& line : fakeNodeLines(*s_node)) {
        EXPECT_EQ(line.find("Pravon"), std::string::npos) << line;
        EXPECT_EQ(line.find("Kest"), std::string::npos) << line;
    }
}

TEST_F(WalletManagerCommands, Errors)
{
    // Both errors are found before any network work, which the empty request log confirms.
    EXPECT_EQ(text(info("{}")), R"({"error":"Wallet name is required"})");
    EXPECT_EQ(text(info(R"({"wallet":"nobody"})")), R"({"error":"Wallet 'nobody' not found"})");
    EXPECT_TRUE(s_node->records().isEmpty());
}

// Before the wallet table is first filled, both commands answer from the records there are
// (a dApp reads an error code as "this wallet lacks the method"); the filling then shows.
TEST_F(WalletManagerCommands, AnswerFromTheRecordsBeforeTheTableIsFilled)
{
    auto* data = static_cast<ZyrDataManager*>(CommandRouter::instance()->dataManager());
    // Switching to another mode and back makes the data manager build a new wallets manager. This
    // is why the lines below call manager() again and hold no earlier pointer.
    data->configureManagers(QStringLiteral("superLight"), QString(), QString(), {});
    data->configureManagers(QStringLiteral("remote"), QString(), QString(), {});  // a fresh, unfilled table
    // The rest of the test means nothing if the table is already filled, so it stops here in that
    // case.
    ASSERT_FALSE(manager()->hasWalletTable());
    EXPECT_EQ(text(run<ZyrGetListWalletManager>("ZyrGetListWalletManager", params("{}"))), R"({"result":[]})");
    EXPECT_EQ(text(info(R"({"wallet":"w1","network":"Dunmoor"})")), R"({"error":"Wallet 'w1' not found"})");
    EXPECT_TRUE(s_node->records().isEmpty());
    SetUp();  // filled again for the tests after this one
    EXPECT_NE(text(run<ZyrGetListWalletManager>("ZyrGetListWalletManager", params("{}"))).find(R"("name":"w1")"),
              std::string::npos);
    // The same wording as before the filling, so a caller cannot tell an unknown wallet from an
    // unfilled table by this text.
    EXPECT_EQ(text(info(R"({"wallet":"nobody"})")), R"({"error":"Wallet 'nobody' not found"})");
}

}  // namespace
