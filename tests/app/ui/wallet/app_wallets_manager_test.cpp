// The application wallets manager: list polling and the reconciliation of list answers,
// address loading, balance requests with their watchdog, removal, and refusals that must not
// stop the polling. Commands are caught by a replaced transport and answered by hand; the
// timers' expiry is played by calling the slot they run.
#include "app/ui/wallet/zyr_networks_manager_base.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_wallets_manager_app.h"
#include "tests/app/app_test_util.h"
#include "tests/app/ui/wallet/caught_transport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

// The two folders the manager is configured with. The node folder lies inside the wallet folder,
// so a path must be matched whole and not by its beginning to tell which of the two a wallet came
// from.
const QString kApp = QStringLiteral("/data/wallet");
const QString kNodeFolder = QStringLiteral("/data/wallet/node");

// The status is left empty unless a test gives one, and a wallet with an empty status is still
// asked for its addresses. Only "non-Active" takes a wallet's networks away in these tests.
QJsonObject entry(const QString& name, const QString& path, const QString& status = QString())
{
    return {{"name", name}, {"path", path}, {"status", status}, {"publicKeyHash", ""}, {"signs", "sig_dil"}};
}

// The answers as the command client hands them over.
ZyrCommandResult listReply(const QJsonArray& wallets)
{
    // The array is turned into reply text and parsed again, so the manager gets a result built by
    // the same fromReply() that the malformed replies below go through.
    return ZyrCommandResult::fromReply(QJsonDocument(QJsonObject{{"result", wallets}}).toJson(QJsonDocument::Compact));
}

// The error goes beside "result" and not into it, so one answer can name the wallet and carry an
// error at once. An empty error leaves the key out altogether.
ZyrCommandResult addressReply(const QString& wallet, const QJsonArray& addresses, const QJsonObject& error = {})
{
    QJsonObject reply{{"result", QJsonObject{{"wallet", wallet}, {"result_array", addresses}}}};
    if (!error.isEmpty())
        reply.insert("error", error);
    return ZyrCommandResult::fromReply(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

// The member order matters: the transport is declared before the hub, so it is built first and
// destroyed last, and is there for the hub's whole life. The app pointer is borrowed from the hub
// and is not deleted here.
class AppWallets : public ::testing::Test {
protected:
    void SetUp() override
    {
        hub.configureManagers("superLight", kApp, kNodeFolder, {});
        app = hub.getWalletManager()->appManager();
        // A fatal failure in SetUp keeps the test body from running, so the tests use the pointer
        // without checking it again.
        ASSERT_NE(app, nullptr);
    }
    // Lists the wallets and answers every address request with one address per network.
    void listAndAddress(const QJsonArray& wallets)
    {
        app->walletsListReceived(listReply(wallets));
        // An answer can make the manager send the next wallet's request within the same call, so
        // the loop answers the newest request until none is pending. The limit of ten rounds ends
        // the test instead of hanging it if the manager keeps asking; a list of more than ten
        // wallets would need a higher one.
        for (int guard = 0; guard < 10 && app->isAddressRequestPending(); ++guard) {
            const CaughtCommand ask = transport.named("ZyrGetWalletAddressCommand").last();
            QJsonArray addresses;
            // The addresses are built from the request itself: wallet "w1" asked for Dunmoor and
            // Pravon gets "w1@Dunmoor" and "w1@Pravon". An address stored under the wrong wallet
            // or network therefore shows in the comparison.
            for (const QVariant& n : ask.params.value("network_list").toList())
                addresses.append(QJsonObject{{"network", n.toString()},
                                             {"wallet_address", ask.params.value("wallet").toString() + "@" + n.toString()}});
            app->rcvWalletAddress(addressReply(ask.params.value("wallet").toString(), addresses));
        }
    }
    CaughtTransport transport;
    ZyrDataManager hub;
    ZyrWalletsManagerApp* app = nullptr;
};

}  // namespace

TEST_F(AppWallets, PollsTheListOfBothFoldersEveryTenSeconds)
{
    // The first request goes out within this call, before the timer has run once.
    app->startPolling();
    const auto lists = transport.named("ZyrGetListWalletsAppCommand");
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(lists.first().params.value("pathList").toStringList(), (QStringList{kApp, kNodeFolder}));
    EXPECT_TRUE(app->listTimer().isActive());
    EXPECT_EQ(app->listTimer().interval(), 10000);
    // Plays a timer tick while the first request is still unanswered, so the count has to stay at
    // one.
    app->updateListWallets();
    EXPECT_EQ(transport.named("ZyrGetListWalletsAppCommand").size(), 1) << "one list request at a time";
}

// A wallet file the list names as unreadable is no wallet of the table, but it is told: the
// screens show it as there and unreadable (a list of only such files is not "no wallets").
TEST_F(AppWallets, UnreadableFilesAreToldAndNeverTakenAsWallets)
{
    QSignalSpy listChanged(app, &ZyrWalletsManagerBase::listWalletChanged);
    // What sets this entry apart is the "unreadable" key, whose value comes back as the reason. It
    // has a name and a path like any good entry, so those two alone must not make it a wallet.
    QJsonObject newer{{"name", "Savings"}, {"path", kApp}, {"status", "Invalid"}, {"file", "Savings.vwallet"},
                      {"unreadable", "newerFormat"}};
    app->walletsListReceived(listReply({newer}));
    EXPECT_TRUE(app->walletsInfo().isEmpty());
    ASSERT_EQ(app->unreadableWallets().size(), 1);
    const QVariantMap told = app->unreadableWallets().first().toMap();
    EXPECT_EQ(told.value("name").toString(), "Savings");
    EXPECT_EQ(told.value("file").toString(), "Savings.vwallet");
    EXPECT_EQ(told.value("reason").toString(), "newerFormat");
    // The signal is due although the wallet table was empty before and after: a change in the
    // unreadable files alone counts as a list change.
    EXPECT_EQ(listChanged.count(), 1) << "the screens hear of it";
    app->walletsListReceived(listReply({entry("mine", kApp), newer}));
    EXPECT_EQ(app->walletsInfo().keys(), QStringList{"mine"});
    EXPECT_EQ(app->unreadableWallets().size(), 1);
    // Each good answer replaces the unreadable files as a whole, so leaving the file out of the
    // answer is enough to clear it.
    app->walletsListReceived(listReply({entry("mine", kApp)}));
    EXPECT_TRUE(app->unreadableWallets().isEmpty());

    // A name on disk is outside text: the screens get it as they show such text, a mark that
    // turns the text around written out.
    const QString turned = QStringLiteral("Sav\u202Egnivs.vwallet");
    // U+202E makes the text after it display right to left. The raw name stays under "file", so it
    // still matches the file on disk, and only "shown" has the mark replaced by the visible
    // "[U+202E]".
    app->walletsListReceived(listReply({QJsonObject{{"name", "Sav"}, {"path", kApp}, {"status", "Invalid"},
                                                    {"file", turned}, {"unreadable", "otherName"}}}));
    ASSERT_EQ(app->unreadableWallets().size(), 1);
    const QVariantMap odd = app->unreadableWallets().first().toMap();
    EXPECT_EQ(odd.value("file").toString(), turned);
    EXPECT_EQ(odd.value("shown").toString(), QStringLiteral("Sav[U+202E]gnivs.vwallet"));
}

TEST_F(AppWallets, ListAnswersAreReconciledByName)
{
    QSignalSpy first(app, &ZyrWalletsManagerBase::firstWalletListRespond);
    QSignalSpy listChanged(app, &ZyrWalletsManagerBase::listWalletChanged);
    // Seven entries leave three wallets. "both" comes three times, with the priority folder in the
    // middle, so neither taking the first nor taking the last entry would pass. The entry with an
    // empty name and the one without a path are dropped.
    app->walletsListReceived(listReply({entry("mine", kApp), entry("moved", kNodeFolder), entry("both", kNodeFolder),
                                        entry("both", kApp), entry("both", "/elsewhere"), entry("", kApp),
                                        QJsonObject{{"name", "nopath"}}}));
    const auto& w = app->walletsInfo();
    EXPECT_EQ(w.keys(), (QStringList{"both", "mine", "moved"}));
    EXPECT_FALSE(w["mine"].isMigrate);
    EXPECT_TRUE(w["moved"].isMigrate) << "only in the node folder";
    EXPECT_FALSE(w["moved"].isNodeWallet);
    EXPECT_EQ(w["both"].path, kApp) << "the priority folder wins whatever the order";
    EXPECT_EQ(first.count(), 1);
    EXPECT_EQ(listChanged.count(), 1);

    // A changed path rebuilds the wallet; a missing one goes.
    CommonWallet::WalletInfo before = w["mine"];
    // One answer carries two changes, a new path for "mine" and no "moved", yet the list signal
    // goes from 1 to 2: it is sent once per answer and not once per wallet.
    app->walletsListReceived(listReply({entry("mine", "/other"), entry("both", kApp)}));
    EXPECT_EQ(app->walletsInfo().keys(), (QStringList{"both", "mine"}));
    EXPECT_EQ(app->walletsInfo()["mine"].path, "/other");
    EXPECT_EQ(listChanged.count(), 2);
    EXPECT_EQ(first.count(), 1) << "announced once";

    // The same answer twice: nothing.
    app->walletsListReceived(listReply({entry("mine", "/other"), entry("both", kApp)}));
    EXPECT_EQ(listChanged.count(), 2);
    // A bad answer leaves the records.
    app->walletsListReceived(ZyrCommandResult::fromReply(QByteArray("{\"error\":{\"message\":\"x\"}}")));
    // Neither the error reply nor the unparsable text may be read as an empty list, since a wallet
    // missing from a good answer is removed and both would go.
    app->walletsListReceived(ZyrCommandResult::fromReply(QByteArray("not json")));
    EXPECT_EQ(app->walletsInfo().keys(), (QStringList{"both", "mine"}));
}

TEST_F(AppWallets, AddressesAreLoadedWalletByWalletAndALockedWalletLosesItsNetworks)
{
    // The networks are set before the list arrives because the address request carries them in
    // "network_list". Two wallets on two networks then need two requests, not four.
    hub.setNetworkList({"Dunmoor", "Pravon"});
    QSignalSpy info(app, &ZyrWalletsManagerBase::walletInfoChanged);
    QSignalSpy status(app, &ZyrWalletsManagerBase::walletStatusChanged);
    QSignalSpy listChanged(app, &ZyrWalletsManagerBase::listWalletChanged);
    listAndAddress({entry("w1", kApp), entry("w2", kApp, "Active")});
    EXPECT_EQ(transport.named("ZyrGetWalletAddressCommand").size(), 2) << "one request per wallet";
    EXPECT_EQ(app->walletsInfo()["w1"].networks["Pravon"].address, "w1@Pravon");
    EXPECT_EQ(app->walletsInfo()["w2"].networks["Dunmoor"].address, "w2@Dunmoor");
    EXPECT_TRUE(app->walletsInfo()["w2"].isLoad);
    EXPECT_TRUE(app->areAllActiveWalletsAddressesLoaded());
    const int listChanges = int(listChanged.count());

    // An address already known is not overwritten.
    app->rcvWalletAddress(addressReply("w1", {QJsonObject{{"network", "Dunmoor"}, {"wallet_address", "other"}}}));
    EXPECT_EQ(app->walletsInfo()["w1"].networks["Dunmoor"].address, "w1@Dunmoor");

    // Loading the addresses may have sent this signal too, so the spy is emptied to make the first
    // entry the one caused by the lock. The status spy is not emptied: its count of one also shows
    // that loading sent no status change.
    info.clear();
    app->walletsListReceived(listReply({entry("w1", kApp), entry("w2", kApp, "non-Active")}));
    EXPECT_TRUE(app->walletsInfo()["w2"].networks.isEmpty());
    EXPECT_EQ(status.count(), 1);
    ASSERT_GE(info.count(), 1);
    EXPECT_EQ(info.first().at(0).value<CommonWallet::WalletInfo>().walletName, "w2");
    EXPECT_EQ(info.first().at(1).toString(), QString());
    EXPECT_EQ(listChanged.count(), listChanges) << "a status change is not a list change";
    app->updateWalletModel();
    EXPECT_TRUE(app->walletsInfo()["w2"].networks.isEmpty()) << "a locked wallet gets no placeholders";
}

TEST_F(AppWallets, AWalletTheCommandCannotFindIsDropped)
{
    hub.setNetworkList({"Dunmoor"});
    app->walletsListReceived(listReply({entry("gone", kApp)}));
    ASSERT_TRUE(app->isAddressRequestPending());
    MessageCapture log;
    // The wallet goes because of the error's status 2, not because the address array is empty: an
    // empty array without that error keeps the wallet, as the next test shows.
    app->rcvWalletAddress(addressReply("gone", {}, QJsonObject{{"message_key", "Wallet not found"}, {"status", 2}}));
    EXPECT_FALSE(app->walletsInfo().contains("gone"));
    EXPECT_TRUE(log.contains("Wallet gone was delet from list."));
    EXPECT_FALSE(app->isAddressRequestPending());
}

TEST_F(AppWallets, AWalletWithoutAddressesIsNotAskedAgainInALoop)
{
    hub.setNetworkList({"Dunmoor"});
    app->walletsListReceived(listReply({entry("broken", kApp), entry("fine", kApp)}));
    ASSERT_EQ(transport.named("ZyrGetWalletAddressCommand").last().params.value("wallet").toString(), "broken");
    // The empty answer ends the request for "broken" and sends the one for "fine" in the same
    // call, which makes two. "broken" still has no address then, so the manager has to remember
    // that it was tried, or it would be picked again at once.
    app->rcvWalletAddress(addressReply("broken", {}));
    EXPECT_TRUE(app->walletsInfo().contains("broken")) << "no status 2: kept";
    const auto asks = transport.named("ZyrGetWalletAddressCommand");
    ASSERT_EQ(asks.size(), 2);
    EXPECT_EQ(asks.last().params.value("wallet").toString(), "fine") << "the next wallet, not the same again";
    app->rcvWalletAddress(addressReply("fine", {QJsonObject{{"network", "Dunmoor"}, {"wallet_address", "f1"}}}));
    EXPECT_EQ(transport.named("ZyrGetWalletAddressCommand").size(), 2);
    // A new network list makes wallets that were already tried worth asking again. "broken" is
    // once more the first in line, and as it is not answered here, its request stays the last one
    // sent.
    hub.setNetworkList({"Dunmoor", "Pravon"});
    EXPECT_EQ(transport.named("ZyrGetWalletAddressCommand").last().params.value("wallet").toString(), "broken")
        << "asked again once the networks changed";
}

TEST_F(AppWallets, BalanceRequestsCarryTheAddressAndAreGivenUpAfterThirtySeconds)
{
    hub.setNetworkList({"Dunmoor"});
    // The addresses have to be loaded first, because the balance request below carries the stored
    // "w1@Dunmoor".
    listAndAddress({entry("w1", kApp)});
    app->updateInfoWallets("w1");
    const auto asks = transport.named("ZyrGetWalletInfoQueueCommand");
    ASSERT_FALSE(asks.isEmpty());
    EXPECT_EQ(asks.last().params, (QVariantMap{{"wallet", "w1"}, {"wallet_address", "w1@Dunmoor"}, {"network", "Dunmoor"}}));
    EXPECT_TRUE(app->alarmTimer().isActive());
    EXPECT_EQ(app->alarmTimer().interval(), 30000);

    MessageCapture log;
    // Calling the slot stands in for thirty seconds without an answer. It also has to end the
    // request in progress, or the lost answer would hold up later balance requests.
    app->alarmTimerSlot();
    EXPECT_TRUE(log.contains("[ZyrWalletsManagerApp] ALARM The waiting time for requesting information about wallet w1 "
                             "of network Dunmoor has been exceeded."));
    EXPECT_FALSE(app->isRequestInProgress());
    QSignalSpy info(app, &ZyrWalletsManagerBase::walletInfoChanged);
    // The answer is well formed and names the very wallet and network that were asked, so it can
    // only be dropped because its request was already given up.
    app->rcvWalletInfo(ZyrCommandResult::fromReply(
        R"({"result":{"walletName":"w1","networkName":"Dunmoor","network":{"address":"w1@Dunmoor","tokens":[]}}})"));
    EXPECT_EQ(info.count(), 0) << "the late answer is dropped";

    // Disconnected: nothing is asked, and the line says why.
    emit hub.getNetworkManager()->isConnectedChanged(false);
    // Counted after the disconnect, so the comparison covers just the sweep that follows.
    const qsizetype asked = transport.named("ZyrGetWalletInfoQueueCommand").size();
    app->updateAllWalletsInfo();
    EXPECT_EQ(transport.named("ZyrGetWalletInfoQueueCommand").size(), asked);
    EXPECT_TRUE(log.contains("[ZyrWalletsManagerApp] requestWalletInfo skipped — node disconnected"));
}

TEST_F(AppWallets, RefusedCommandsDoNotStopThePolling)
{
    hub.setNetworkList({"Dunmoor"});
    // The transport records a command even when it refuses it, which is why two refused list
    // requests are counted below. If the first stayed marked as outstanding, the rule of one list
    // request at a time would block the second.
    transport.refuse = true;
    app->startPolling();
    EXPECT_FALSE(app->isListRequestPending()) << "a refused list request is not outstanding";
    app->updateListWallets();
    EXPECT_EQ(transport.named("ZyrGetListWalletsAppCommand").size(), 2) << "the next poll asks again";

    transport.refuse = false;
    app->walletsListReceived(listReply({entry("w1", kApp)}));
    ASSERT_TRUE(app->isAddressRequestPending());
    // Gives the wallet its address while commands are accepted again, so that the refusal set next
    // meets the balance request and not the address request.
    app->rcvWalletAddress(addressReply("w1", {QJsonObject{{"network", "Dunmoor"}, {"wallet_address", "a1"}}}));
    transport.refuse = true;
    app->updateAllWalletsInfo();
    EXPECT_FALSE(app->isRequestInProgress()) << "a refused info request does not stall the sweep";
    // A refused request will get no answer, so no watchdog may be left waiting for one.
    EXPECT_FALSE(app->alarmTimer().isActive());
}

TEST_F(AppWallets, RemovalWaitsForOutstandingCommandsThenRestartsPolling)
{
    hub.setNetworkList({"Dunmoor"});
    app->walletsListReceived(listReply({entry("w1", kApp), entry("w2", kApp)}));
    ASSERT_TRUE(app->isAddressRequestPending());
    QSignalSpy removed(app, &ZyrWalletsManagerApp::walletRemoved);
    MessageCapture log;
    // A list with no known wallet is turned down at once, even with the address request
    // outstanding, and leaves no removal waiting.
    app->removeWallet({{"nobody", "/x/"}});
    EXPECT_TRUE(log.contains("removeWallet: no valid wallets found in the list"));
    EXPECT_FALSE(app->isRemovalPending());

    // Unknown names are filtered out of a mixed list and the rest goes on. The path is given with
    // a closing slash, unlike the one in the table, and reaches the command in that form.
    app->removeWallet({{"w1", kApp + "/"}, {"nobody", "/x/"}});
    EXPECT_TRUE(app->isRemovalPending());
    EXPECT_TRUE(transport.named("ZyrRemoveWalletCommand").isEmpty()) << "deferred behind the address request";
    // The answer for w1 frees the removal within the same call. The removal does not wait for w2,
    // which has no address yet.
    app->rcvWalletAddress(addressReply("w1", {QJsonObject{{"network", "Dunmoor"}, {"wallet_address", "a1"}}}));
    const auto removals = transport.named("ZyrRemoveWalletCommand");
    ASSERT_EQ(removals.size(), 1);
    EXPECT_EQ(removals.first().params.value("walletList").toMap(), (QVariantMap{{"w1", kApp + "/"}}));
    EXPECT_FALSE(app->listTimer().isActive());
    // This test never calls startPolling(), and the timer was idle just before, so it is the
    // removal's answer that starts it.
    app->rcvRemoveWallet(QByteArray("{\"result\":\"ok\"}"));
    EXPECT_TRUE(app->listTimer().isActive());
    EXPECT_EQ(removed.count(), 1);
}
