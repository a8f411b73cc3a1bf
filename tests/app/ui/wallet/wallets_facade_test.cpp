// The wallets facade: the merge of the two sub-managers' lists, cached mode and its end,
// the info handler, selection, the queries, and the copy that other threads take.
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_wallet_list_models.h"
#include "app/ui/wallet/zyr_wallet_order.h"
#include "tests/app/app_test_util.h"
#include "tests/app/ui/wallet/caught_transport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace {

// Wraps the entries in the reply form that fromReply reads. An empty array is still an answer, "no
// wallets", and the tests use it to let a side count as having answered.
QByteArray result(const QJsonArray& a)
{
    return QJsonDocument(QJsonObject{{"result", a}}).toJson(QJsonDocument::Compact);
}

QJsonObject appEntry(const QString& name, const QString& path = "/data/wallet")
{
    return {{"name", name}, {"path", path}, {"status", ""}, {"signs", "sig_dil"}};
}

// Has no path, unlike an application entry. When both sides list the same name, the merged record
// takes its path from the application's entry.
QJsonObject nodeEntry(const QString& name)
{
    return {{"name", name}, {"status", ""}, {"signs", "sig_dil"}};
}

// Each listed network gets the address name@network, so a check can tell which wallet and network
// an address came from. Networks not listed have no entry at all.
CommonWallet::WalletInfo record(const QString& name, const QStringList& addressed = {})
{
    CommonWallet::WalletInfo w;
    w.walletName = name;
    w.path = "/data/wallet";
    for (const QString& net : addressed) {
        CommonWallet::WalletNetworkInfo n;
        n.network = net;
        n.address = name + "@" + net;
        n.isLoad = true;
        w.networks.insert(net, n);
    }
    return w;
}

// Sets up the facade with both sub-managers, which "remote" provides. The three pointers are
// borrowed from the hub and the fixture does not delete them. The transport and the folder are
// declared before the hub and so outlive it.
class WalletsFacade : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        hub.configureManagers("remote", "/data/wallet", "/data/wallet/node", {});
        wallets = hub.getWalletManager();
        app = wallets->appManager();
        node = wallets->nodeManager();
        ASSERT_NE(node, nullptr);
    }
    CaughtTransport transport;
    QTemporaryDir dir;
    ZyrDataManager hub;
    ZyrWalletsManager* wallets = nullptr;
    ZyrWalletsManagerApp* app = nullptr;
    ZyrWalletsManagerNode* node = nullptr;
};

}  // namespace

TEST_F(WalletsFacade, MergesOnceBothSidesAnsweredAndTheNodeWalletWins)
{
    // The networks come first, because a wallet list is not merged before they are known. What
    // holds the merge back below is then the missing node answer.
    hub.setNetworkList({"Dunmoor"});
    QSignalSpy listChanged(wallets, &ZyrWalletsManager::walletListChanged);
    app->walletsListReceived(ZyrCommandResult::fromReply(result({appEntry("w1"), appEntry("a2")})));
    EXPECT_EQ(listChanged.count(), 0) << "the node side has not answered yet";
    EXPECT_FALSE(wallets->isBaseDataRespond());

    node->walletsListReceived(ZyrCommandResult::fromReply(result({nodeEntry("w1"), nodeEntry("n3")})));
    // At least one signal: the test fixes that the merge is announced, not how often.
    ASSERT_GE(listChanged.count(), 1);
    const auto table = wallets->getWalletsInfoCopy();
    EXPECT_EQ(table.keys(), (QStringList{"a2", "n3", "w1"}));
    EXPECT_TRUE(table["w1"].isNodeWallet) << "one entry, the node record";
    EXPECT_EQ(table["w1"].path, "/data/wallet") << "which takes the file's folder";
    ASSERT_EQ(wallets->duplicateWallets().size(), 1);
    const QJsonObject dup = wallets->duplicateWallets().first().toJsonObject();
    EXPECT_EQ(dup.value("walletName").toString(), "w1");
    EXPECT_TRUE(dup.contains("walletPath"));
    // Each name has one owner. The node has taken w1, so the application's list keeps a2 alone,
    // although its reply named both.
    EXPECT_EQ(node->authorisedList(), (QStringList{"n3", "w1"}));
    EXPECT_EQ(app->authorisedList(), QStringList{"a2"});
    EXPECT_TRUE(wallets->isBaseDataRespond());
    EXPECT_NE(hub.walletTable().table, nullptr) << "published to the workers' snapshot";

    // The new node list replaces the old one and no longer has w1. The application's earlier
    // answer is still held, so its w1 returns without being asked for again.
    node->walletsListReceived(ZyrCommandResult::fromReply(result({nodeEntry("n3")})));
    EXPECT_TRUE(wallets->duplicateWallets().isEmpty()) << "a merge without the clash clears it";
    EXPECT_FALSE(wallets->getWalletInfo("w1").isNodeWallet) << "the application's w1 shows again";
}

TEST_F(WalletsFacade, CachedWalletsShowUntilTheFirstLiveList)
{
    {
        // The seeding cache lives in a scope of its own and is gone before the facade opens the
        // same folder.
        ZyrWalletCache seed(dir.path());
        seed.merge({{"cached", record("cached", {"Dunmoor"})}});
    }
    QSignalSpy cachedState(wallets, &ZyrWalletsManager::cachedDataStateChanged);
    QSignalSpy listChanged(wallets, &ZyrWalletsManager::walletListChanged);
    // The spies are in place before this call, because it announces the cached state at once.
    wallets->initCache(dir.path());
    ASSERT_TRUE(wallets->isCachedMode());
    EXPECT_EQ(wallets->getWalletsInfoCopy().keys(), QStringList{"cached"});
    EXPECT_EQ(hub.walletTable().table->keys(), QStringList{"cached"}) << "workers see the cached wallets at once";
    ASSERT_EQ(cachedState.count(), 1);
    EXPECT_TRUE(cachedState.first().at(0).toBool());
    EXPECT_TRUE(wallets->isBaseDataRespond());

    // Nothing is taken in while cached; no list merge before the networks are known.
    emit app->walletInfoChanged(record("cached", {"Dunmoor"}), "Dunmoor");
    // The answer is kept although the shown list does not change: "fresh" appears as soon as the
    // networks are set below.
    app->walletsListReceived(ZyrCommandResult::fromReply(result({appEntry("cached"), appEntry("fresh")})));
    EXPECT_EQ(wallets->getWalletsInfoCopy().keys(), QStringList{"cached"});
    EXPECT_TRUE(wallets->isCachedMode());

    // The first list change after a sub-manager answered goes live: the state first, then the list.
    QList<QString> order;
    // Connected after the first state change, so order holds what follows. Both slots run directly
    // in this thread, and the order of the entries is therefore the order of the signals.
    QObject::connect(wallets, &ZyrWalletsManager::cachedDataStateChanged, wallets, [&](bool) { order.append("state"); });
    QObject::connect(wallets, &ZyrWalletsManager::walletListChanged, wallets, [&] { order.append("list"); });
    // Setting the networks is what starts the merge of the list received earlier. The node side
    // has not answered yet; the application's answer is enough to leave the cache.
    hub.setNetworkList({"Dunmoor"});
    EXPECT_FALSE(wallets->isCachedMode());
    EXPECT_EQ(cachedState.count(), 2);
    EXPECT_FALSE(cachedState.last().at(0).toBool());
    ASSERT_GE(order.size(), 2);
    EXPECT_EQ(order.first(), "state");
    EXPECT_EQ(order.at(1), "list");
    const auto live = wallets->getWalletsInfoCopy();
    EXPECT_EQ(live.keys(), (QStringList{"cached", "fresh"}));
    EXPECT_EQ(live["cached"].networks["Dunmoor"].address, "cached@Dunmoor") << "the cached address stays until one comes";
    node->walletsListReceived(ZyrCommandResult::fromReply(result({})));
    EXPECT_EQ(cachedState.count(), 2) << "left once";
}

// The application side alone (the light mode) leaves the cache in every order of the start:
// the networks, the first wallet list and a first wallet-info reply (ignored while cached) may
// come in any order, and a reply that lands after the change is taken in.
TEST(WalletsFacadeStartOrder, CachedModeEndsWhateverOrderTheFirstAnswersComeIn)
{
    enum Step { Networks, List, Info };
    // The six possible orders of the three steps.
    const std::vector<std::vector<Step>> orders = {{Networks, List, Info}, {Networks, Info, List},
                                                   {List, Networks, Info}, {List, Info, Networks},
                                                   {Info, Networks, List}, {Info, List, Networks}};
    for (const std::vector<Step>& order : orders) {
        // Names the order in a failure message: List, Info, Networks gives 120. A leading Networks
        // is 0 and drops out, so Networks, List, Info shows as 12.
        SCOPED_TRACE(QString::number(order[0] * 100 + order[1] * 10 + order[2]).toStdString());
        CaughtTransport transport;
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        {
            ZyrWalletCache seed(dir.path());
            // The wallet "gone" is in the cache but not in the live list, so it has to disappear
            // from the table and from the stored cache.
            seed.merge({{"cached", record("cached", {"Dunmoor"})}, {"gone", record("gone", {"Dunmoor"})}});
        }
        ZyrDataManager hub;
        // This mode has no node manager, so the facade must not wait for a node answer.
        hub.configureManagers("superLight", "/data/wallet", "/data/wallet/node", {});
        ZyrWalletsManager* wallets = hub.getWalletManager();
        ZyrWalletsManagerApp* app = wallets->appManager();
        ASSERT_EQ(wallets->nodeManager(), nullptr);
        wallets->initCache(dir.path());
        ASSERT_TRUE(wallets->isCachedMode());
        // Created after initCache, so it counts the way out of cached mode and not the way in.
        QSignalSpy cachedState(wallets, &ZyrWalletsManager::cachedDataStateChanged);

        CommonWallet::WalletInfo reply = record("cached", {"Dunmoor"});
        // Differs from the cached address, to tell the two apart. The address is not checked right
        // after the loop, since it depends on whether the reply came while still cached.
        reply.networks["Dunmoor"].address = "live@Dunmoor";
        for (Step step : order) {
            if (step == Networks)
                hub.setNetworkList({"Dunmoor"});
            else if (step == List)
                app->walletsListReceived(ZyrCommandResult::fromReply(result({appEntry("cached"), appEntry("fresh")})));
            else
                emit app->walletInfoChanged(reply, "Dunmoor");
        }
        EXPECT_FALSE(wallets->isCachedMode());
        ASSERT_EQ(cachedState.count(), 1);
        EXPECT_FALSE(cachedState.first().at(0).toBool());
        EXPECT_EQ(wallets->getWalletsInfoCopy().keys(), (QStringList{"cached", "fresh"}));
        // Read through a new cache object, so this sees what was stored and not what the facade
        // holds in memory.
        EXPECT_EQ(ZyrWalletCache(dir.path()).load().keys(), (QStringList{"cached", "fresh"})) << "the cache follows";

        reply.networks["Dunmoor"].address = "later@Dunmoor";
        emit app->walletInfoChanged(reply, "Dunmoor");
        EXPECT_EQ(wallets->getWalletInfo("cached").networks["Dunmoor"].address, "later@Dunmoor");
    }
}

TEST_F(WalletsFacade, RecordsFromTheOwnerAreStoredAndAllAddressesAnnouncedOnce)
{
    // Two networks are known, so a wallet has all its addresses when both Dunmoor and Pravon have
    // one.
    hub.setNetworkList({"Dunmoor", "Pravon"});
    wallets->initCache(dir.path());
    app->walletsListReceived(ZyrCommandResult::fromReply(result({appEntry("w1")})));
    node->walletsListReceived(ZyrCommandResult::fromReply(result({})));
    ASSERT_EQ(wallets->getWalletsInfoCopy().keys(), QStringList{"w1"});
    QSignalSpy all(wallets, &ZyrWalletsManager::walletAllAddressesAssigned);
    QSignalSpy info(wallets, &ZyrWalletsManager::walletInfoChanged);

    // One address of two: the record is stored and announced, but the set is not complete.
    emit app->walletInfoChanged(record("w1", {"Dunmoor"}), "Dunmoor");
    EXPECT_EQ(all.count(), 0);
    emit app->walletInfoChanged(record("w1", {"Dunmoor", "Pravon"}), "Pravon");
    EXPECT_EQ(all.count(), 1);
    emit app->walletInfoChanged(record("w1", {"Dunmoor", "Pravon"}), "Pravon");
    EXPECT_EQ(all.count(), 1) << "only on the transition";
    // Each of the three records is announced, the repeated one too; it is the announcement of all
    // addresses that waits for a change.
    EXPECT_EQ(info.count(), 3);
    EXPECT_TRUE(QFile::exists(dir.filePath("wallet_cache.json"))) << "merged into the cache";

    // The node's record of a name the application owns is dropped silently.
    CommonWallet::WalletInfo foreign = record("w1");
    // The record says that it comes from the node, while the application's list is the one that
    // holds w1.
    foreign.isNodeWallet = true;
    emit node->walletInfoChanged(foreign);
    EXPECT_EQ(info.count(), 3);
    // A record of an unknown wallet triggers a merge and a warning.
    MessageCapture log;
    emit app->walletInfoChanged(record("stranger"));
    EXPECT_TRUE(log.contains("The list does not contain the stranger wallet."));
}

TEST_F(WalletsFacade, SelectionAndQueries)
{
    // Alpha and alpha differ in case alone and stay two wallets, each with its own index. Lookup
    // is exact, so ALPHA finds nothing and gives -1.
    wallets->setWalletsInfo({{"Alpha", record("Alpha")}, {"alpha", record("alpha")}, {"beta", record("beta", {"Dunmoor"})}});
    EXPECT_EQ(wallets->getIndexWallet("Alpha"), 0);
    EXPECT_EQ(wallets->getIndexWallet("alpha"), 1);
    EXPECT_EQ(wallets->getIndexWallet("beta"), 2);
    EXPECT_EQ(wallets->getIndexWallet("ALPHA"), -1);
    // An unknown name gives an empty record and not a failure, so a caller has to look at the
    // name.
    EXPECT_TRUE(wallets->getWalletInfo("nobody").walletName.isEmpty());
    // A wallet without networks counts as not loaded, although no network of it is unloaded.
    EXPECT_FALSE(wallets->walletIsLoad("Alpha")) << "no networks";
    EXPECT_TRUE(wallets->walletIsLoad("beta"));
    EXPECT_EQ(wallets->getWalletNameByAddr("beta@Dunmoor"), "beta");

    QSignalSpy current(wallets, &ZyrWalletsManager::currentWalletChanged);
    QSignalSpy save(wallets, &ZyrWalletsManager::walletConfigSaveRequired);
    // A blank or unknown name falls back to the first wallet. The rows go Alpha, beta, Alpha, so
    // each is a real change, which gives the three signals counted below.
    struct Case {
        QString name;
        int index;
        QString expect;
    } cases[] = {{"  ", 0, "Alpha"}, {"beta", 2, "beta"}, {"nobody", 0, "Alpha"}};
    for (const Case& c : cases) {
        wallets->setCurrentWallet(c.name);
        EXPECT_EQ(wallets->getCurrentWallet(), qMakePair(c.index, c.expect)) << c.name.toStdString();
    }
    EXPECT_EQ(current.count(), 3);
    EXPECT_EQ(save.count(), 3);
    // Index 5 is past the three wallets and falls back to 0. Alpha is selected already, so nothing
    // is emitted.
    wallets->setCurrentWallet(5);
    EXPECT_EQ(wallets->getCurrentWallet(), qMakePair(0, QString("Alpha")));
    EXPECT_EQ(current.count(), 3) << "the same wallet again emits nothing";
    // The name stays the same, so no save of the configuration is asked for; the new index is
    // still announced.
    wallets->setCurrentWallet(qMakePair(4, QString("Alpha")));
    EXPECT_EQ(current.count(), 4) << "another index of the same wallet: only the index";
    EXPECT_EQ(save.count(), 3);
}

// Numbers in wallet names sort as numbers, and the index the facade hands out, the index it
// selects by and the wallet combo's rows agree on that one order.
TEST_F(WalletsFacade, WalletsAreNumberedInNaturalOrderEverywhere)
{
    // A plain text comparison would put w1000 and w139 before w2. The names w07 and w7 hold the
    // same number, and the tie still needs a fixed order or their indexes could swap.
    const QStringList expected{"w2", "w07", "w7", "w14", "w139", "w1000", "wallet", "x"};
    ZyrWalletTable table;
    for (const QString& name : {"w139", "w14", "x", "w2", "w7", "wallet", "w1000", "w07"})
        table.insert(name, record(name));
    EXPECT_EQ(ZyrWalletOrder::namesInOrder(table), expected);
    wallets->setWalletsInfo(table);
    ZyrListWalletsModel combo;
    // The combo model is filled from the table and not through the facade, so the loop below
    // compares two separate paths to the same order.
    combo.updateWallets(table);
    ASSERT_EQ(combo.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(wallets->getIndexWallet(expected.at(i)), i) << expected.at(i).toStdString();
        EXPECT_EQ(combo.value(i).walletName, expected.at(i));
        // Selecting by index has to lead to the name that the combo shows in that row, or a click
        // would choose another wallet.
        wallets->setCurrentWallet(i);
        EXPECT_EQ(wallets->getCurrentWallet(), qMakePair(i, expected.at(i)));
    }
    // The fallback is index 0 of the natural order, w2; in plain text order it would be w07.
    wallets->setCurrentWallet(QStringLiteral("nobody"));
    EXPECT_EQ(wallets->getCurrentWallet(), qMakePair(0, QStringLiteral("w2"))) << "the first in the shown order";

    // A strict order: never both a<b and b<a, and equal only for the same name.
    for (const QString& a : expected)
        for (const QString& b : expected)
            EXPECT_FALSE(ZyrWalletOrder::nameLess(a, b) && ZyrWalletOrder::nameLess(b, a));
    // A name that is the beginning of another comes first, and the reverse question must then be
    // answered with no.
    EXPECT_TRUE(ZyrWalletOrder::nameLess("w", "w1"));
    EXPECT_FALSE(ZyrWalletOrder::nameLess("w1", "w"));
    EXPECT_TRUE(ZyrWalletOrder::nameLess("w99999999999999999999998", "w99999999999999999999999")) << "beyond 64 bits";
}

TEST_F(WalletsFacade, SubManagersAreConnectedOnce)
{
    // The second call has other paths and has to leave the first manager as it is, path included.
    // Connecting its signals again would make each count of 1 below a 2.
    wallets->createAppManager("/x", "/x/node", {});
    EXPECT_EQ(wallets->appManager(), app);
    EXPECT_EQ(app->walletPath(), "/data/wallet");
    hub.setNetworkList({"Dunmoor"});
    // In this mode the merge also waits for the node, so an empty answer from it is needed before
    // w1 can appear.
    node->walletsListReceived(ZyrCommandResult::fromReply(result({})));
    app->walletsListReceived(ZyrCommandResult::fromReply(result({appEntry("w1")})));
    ASSERT_TRUE(wallets->getWalletsInfoCopy().contains("w1"));

    QSignalSpy status(wallets, &ZyrWalletsManager::walletStatusChanged);
    QSignalSpy removed(wallets, &ZyrWalletsManager::walletRemoved);
    // A status change is passed on when it comes from the side that owns the wallet.
    emit node->walletStatusChanged("w1");
    EXPECT_EQ(status.count(), 0) << "the node side does not own w1";
    emit app->walletStatusChanged("w1");
    EXPECT_EQ(status.count(), 1);
    emit app->walletRemoved(QVariant("done"));
    EXPECT_EQ(removed.count(), 1);
}

TEST_F(WalletsFacade, OtherThreadsCopyTheTableWhileTheMainThreadChangesIt)
{
    hub.setNetworkList({"Dunmoor"});
    // The node's empty answer lets every list of the application below be merged at once.
    node->walletsListReceived(ZyrCommandResult::fromReply(result({})));
    std::atomic<bool> stop{false};
    std::atomic<int> copies{0};
    // Copies the table and then walks the copy while the main thread goes on changing the
    // original. A copy must stay whole however far the table has moved on.
    std::thread reader([&] {
        while (!stop.load()) {
            const auto copy = wallets->getWalletsInfoCopy();
            for (const CommonWallet::WalletInfo& w : copy)
                (void)w.networks.size();
            copies.fetch_add(1);
        }
    });
    // The list grows from one wallet to five and starts again, and the path changes in each round,
    // so both the names and the records change under the reader. w0 is in every list, which the
    // update below relies on.
    for (int i = 0; i < 200; ++i) {
        QJsonArray list;
        for (int k = 0; k <= i % 5; ++k)
            list.append(appEntry(QStringLiteral("w%1").arg(k), QStringLiteral("/p%1").arg(i)));
        app->walletsListReceived(ZyrCommandResult::fromReply(result(list)));
        wallets->updateWalletNetworkInfo("w0", "Dunmoor", record("w0", {"Dunmoor"}).networks["Dunmoor"]);
    }
    // The main loop may finish before the reader has done much, so this waits until at least ten
    // copies were made.
    while (copies.load() < 10)
        std::this_thread::yield();
    // The flag is set before join, or the reader would loop on and join would never return.
    stop = true;
    reader.join();
    EXPECT_FALSE(wallets->getWalletsInfoCopy().isEmpty());
}
