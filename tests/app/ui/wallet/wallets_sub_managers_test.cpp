// The wallet sub-managers: the base's request sweep and its timers, wallet-info replies
// applied to the records, and the node wallets manager's list polling and list replies.
// Commands are caught by a replaced command transport; the timers' expiry is played by
// calling the slot they run.
#include "app/node/vorteline_node_http_client.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/wallet/zyr_networks_manager_base.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_wallet_replies.h"
#include "app/ui/wallet/zyr_wallets_manager_node.h"
#include "tests/app/app_test_util.h"
#include "tests/app/ui/wallet/caught_transport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

namespace {

using Sent = CaughtCommand;

// The base with a request that only records what it asks for.
class SweepManager : public ZyrWalletsManagerBase {
public:
    using ZyrWalletsManagerBase::ZyrWalletsManagerBase;
    // Requests in the order they were asked, each as "wallet/network", so one list comparison
    // checks both which pairs were asked and in what order.
    QStringList asked;
    // Puts a record straight into the table, with no list reply and no signal. The full update
    // sweeps a wallet with the default empty status just like an "Active" one, and passes over
    // "non-Active".
    void add(const QString& name, const QString& status = QString())
    {
        CommonWallet::WalletInfo w;
        w.walletName = name;
        w.status = status;
        m_wallets.insert(name, w);
    }
    // A reply is read only while a request is in progress, and reading it lowers the flag. A
    // second answer in a row therefore needs setInProgress(true) first, or it is dropped.
    void answer(const QByteArray& reply) { rcvWalletInfoBase(ZyrCommandResult::fromReply(reply)); }
    void setInProgress(bool on) { m_requestInProgress = on; }
    using ZyrWalletsManagerBase::fullUpdate;
    using ZyrWalletsManagerBase::updateCurrentWallet;
    using ZyrWalletsManagerBase::netListChangedSlot;
    QMap<QString, CommonWallet::WalletInfo>& wallets() { return m_wallets; }

protected:
    // The queues and the flag are cleared together. With the flag down, an answer that still
    // arrives for the dropped request is ignored instead of being applied.
    void clearRequestData() override
    {
        m_sweepWallets.clear();
        m_sweepNetworks.clear();
        m_requestInProgress = false;
    }
    // Raises the flag as a sent request does, but nothing answers by itself. The sweep stands
    // still until a test lowers the flag or calls answer().
    void requestWalletInfo(const QString& wallet, const QString& network) override
    {
        m_requestInProgress = true;
        asked.append(wallet + "/" + network);
    }
};

QByteArray infoReply(const QString& wallet, const QString& network, const QString& address, const QJsonArray& tokens)
{
    QJsonObject net{{"address", address}, {"tokens", tokens}};
    QJsonObject result{{"walletName", wallet}, {"networkName", network}, {"network", net}};
    return QJsonDocument(QJsonObject{{"result", result}}).toJson(QJsonDocument::Compact);
}

// The two amounts are given separately so that a test can change one and keep the other: 9.9 with
// 1000 after 1.0 with 1000 changes the coin text alone.
QJsonObject token(const char* name, const char* balance, const char* mivanto)
{
    return {{"tokenName", name}, {"balance", balance}, {"mivanto", mivanto}, {"availableMivanto", ""}, {"availableCoins", ""}};
}

class WalletsSweep : public ::testing::Test {
protected:
    void SetUp() override
    {
        hub.configureManagers("superLight", {}, {}, {});
        // Three networks are the fewest that show the order of a sweep: first, then from the end
        // gives a, c, b, while with two networks the result would look the same as plain list
        // order.
        hub.setNetworkList({"a", "b", "c"});
    }
    // Declared before the manager, which is built from its address: members are built in this
    // order and destroyed in the reverse one.
    ZyrDataManager hub;
    SweepManager m{&hub};
};

}  // namespace

TEST_F(WalletsSweep, OneWalletsNetworksAreAskedFirstThenFromTheEnd)
{
    m.add("w1");
    m.updateInfoWallets("w1");
    // Replies carry no usable wallet, so each step is driven by hand.
    for (int i = 0; i < 3; ++i) {
        // Plays the end of a reply. With w1/a already asked, the first two steps ask c and b; the
        // third finds nothing left and ends the sweep, which starts the pause.
        m.setInProgress(false);
        m.updateInfoWallets({});
    }
    EXPECT_EQ(m.asked, (QStringList{"w1/a", "w1/c", "w1/b"}));
    EXPECT_TRUE(m.sweepWallets().isEmpty()) << "the sweep ended";
    EXPECT_EQ(m.updateTimer().interval(), ZyrWalletsManagerBase::kSweepPauseMs);
    EXPECT_TRUE(m.updateTimer().isActive());
}

TEST_F(WalletsSweep, NoNetworksRetriesAfterOneSecond)
{
    hub.setNetworkList({});
    m.add("w1");
    m.updateInfoWallets("w1");  // becomes the current wallet; its refresh finds no network
    m.updateInfoWallets({});
    EXPECT_TRUE(m.asked.isEmpty());
    EXPECT_TRUE(m.updateTimer().isActive());
    // An active timer alone would also fit a finished sweep; the interval tells the two waits
    // apart.
    EXPECT_EQ(m.updateTimer().interval(), ZyrWalletsManagerBase::kNoNetworksRetryMs);
}

TEST_F(WalletsSweep, AnotherWalletDuringASweepWaitsForItsEnd)
{
    m.add("w1");
    m.add("w2");
    m.updateInfoWallets("w1");
    ASSERT_EQ(m.asked, QStringList{"w1/a"});
    // The request for w1/a is still unanswered here. The choice of w2 is recorded at once, but no
    // request for it is sent beside the open one.
    m.updateInfoWallets("w2");
    EXPECT_EQ(m.currentWallet(), "w2");
    EXPECT_EQ(m.asked, QStringList{"w1/a"}) << "nothing asked during the sweep";
}

TEST_F(WalletsSweep, FullUpdateCoversActiveAuthorisedWalletsAndEndsWithTheSignal)
{
    m.add("w1");
    m.add("locked", "non-Active");
    m.add("w3", "Active");
    // The full update goes by the authorised list, which add() does not fill. All three names are
    // on it, so "locked" is left out for its status alone.
    m.setAuthtorizedList({"w1", "locked", "w3"});
    QSignalSpy done(&m, &ZyrWalletsManagerBase::allWalletsInfoUpdated);
    m.fullUpdate();
    // Each step plays one reply. fullUpdate() has asked w1/a, five steps ask the other five pairs,
    // and the sixth finds no wallet left, so the flag stays down and the loop ends.
    while (m.isRequestInProgress()) {
        m.setInProgress(false);
        m.updateInfoWallets({});
    }
    EXPECT_EQ(m.asked, (QStringList{"w1/a", "w1/c", "w1/b", "w3/a", "w3/c", "w3/b"}));
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(m.updateMode(), 0);
    EXPECT_FALSE(m.isFullUpdateRunning());
}

TEST_F(WalletsSweep, FullUpdateOverOnlyLockedWalletsEnds)
{
    m.add("locked", "non-Active");
    m.setAuthtorizedList({"locked"});
    QSignalSpy done(&m, &ZyrWalletsManagerBase::allWalletsInfoUpdated);
    // No request goes out, so no reply can come to end the update. fullUpdate() itself has to emit
    // the signal and go back to mode 0, or a receiver waiting for the end would hear nothing.
    m.fullUpdate();
    EXPECT_TRUE(m.asked.isEmpty());
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(m.updateMode(), 0);
    EXPECT_FALSE(m.isFullUpdateRunning());
}

TEST_F(WalletsSweep, FullUpdateWithoutWalletsEndsAtOnceAllWalletsUpdateDoesNothing)
{
    QSignalSpy done(&m, &ZyrWalletsManagerBase::allWalletsInfoUpdated);
    // The two calls differ when there are no wallets: this one stays silent, while fullUpdate()
    // still announces its end, once.
    m.updateAllWalletsInfo();
    EXPECT_EQ(done.count(), 0);
    m.fullUpdate();
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(m.updateMode(), 0);
}

TEST_F(WalletsSweep, ANetworkLeavingTheListRemovesItsEntriesOnce)
{
    m.add("w1");
    m.add("w2");
    for (const char* w : {"w1", "w2"})
        for (const char* n : {"a", "b"})
            m.wallets()[w].networks.insert(n, CommonWallet::WalletNetworkInfo{n, "x", true, 1, {}});
    QSignalSpy changed(&m, &ZyrWalletsManagerBase::listWalletChanged);
    // Network b leaves and takes one entry from each wallet, two removals in all, yet the signal
    // comes once for the whole change. The new network c gets no entry at this point.
    hub.setNetworkList({"a", "c"});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m.walletsInfo()["w1"].networks.keys(), QStringList{"a"});
    EXPECT_EQ(m.walletsInfo()["w2"].networks.keys(), QStringList{"a"});
    hub.setNetworkList({"a", "c", "d"});
    EXPECT_EQ(changed.count(), 1) << "nothing removed, nothing emitted";
}

TEST_F(WalletsSweep, RepliesAreAppliedToTheRecords)
{
    m.add("w1");
    QSignalSpy info(&m, &ZyrWalletsManagerBase::walletInfoChanged);
    m.updateInfoWallets("w1");
    const QJsonArray one{token("ZORB", "1.0", "1000")};
    m.answer(infoReply("w1", "a", "addrA", one));
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(1).toString(), "a");
    EXPECT_TRUE(m.walletsInfo()["w1"].isLoad);
    const qint64 firstStamp = m.walletsInfo()["w1"].networks["a"].lastUpdateMs;
    EXPECT_GT(firstStamp, 0);

    m.setInProgress(true);
    // The stamp counts milliseconds, so two answers within the same one would carry equal stamps
    // and the strict comparison below would fail.
    QTest::qWait(2);
    m.answer(infoReply("w1", "a", "addrA", one));
    EXPECT_EQ(info.count(), 1) << "an identical answer only re-stamps";
    EXPECT_GT(m.walletsInfo()["w1"].networks["a"].lastUpdateMs, firstStamp);

    m.setInProgress(true);
    // The coin text takes no part in the comparison: mivanto is still 1000, so the record keeps
    // 1.0 although the reply says 9.9.
    m.answer(infoReply("w1", "a", "addrA", {token("ZORB", "9.9", "1000")}));
    EXPECT_EQ(info.count(), 1) << "a change of the coin text alone updates nothing";
    EXPECT_EQ(m.walletsInfo()["w1"].networks["a"].tokens.at(0).value, "1.0");

    m.setInProgress(true);
    // ZORB goes from 1000 to 2000 and keeps its place at index 0, while QAV is new. Both changes
    // come in one reply and give one signal.
    m.answer(infoReply("w1", "a", "addrA", {token("ZORB", "2.0", "2000"), token("QAV", "1", "1")}));
    EXPECT_EQ(info.count(), 2);
    const auto tokens = m.walletsInfo()["w1"].networks["a"].tokens;
    ASSERT_EQ(tokens.size(), 2);
    EXPECT_EQ(tokens.at(0).mivanto, "2000");
    EXPECT_EQ(tokens.at(1).tokenName, "QAV") << "added token appended";
    // The token in the reply holds neither a ticker nor a network: the ticker follows the token
    // name, the network the reply's network name.
    EXPECT_EQ(tokens.at(1).ticker, "QAV");
    EXPECT_EQ(tokens.at(1).network, "a");

    // Given up (a watchdog, a disconnect or a reset cleared the request): dropped unread.
    m.setInProgress(false);
    m.answer(infoReply("w1", "a", "addrA", {token("ZORB", "3.0", "3000")}));
    EXPECT_EQ(m.walletsInfo()["w1"].networks["a"].tokens.at(0).mivanto, "2000");
}

TEST_F(WalletsSweep, BadRepliesLeaveTheRecords)
{
    m.add("w1");
    m.updateInfoWallets("w1");
    MessageCapture log;
    QSignalSpy info(&m, &ZyrWalletsManagerBase::walletInfoChanged);
    // In turn: no text, cut-off JSON, an error, a result that is not an object, and a well-formed
    // reply for a wallet that has no record.
    for (const QByteArray& bad : {QByteArray(""), QByteArray("{"), QByteArray("{\"error\":\"x\"}"),
                                  QByteArray("{\"result\":5}"), infoReply("stranger", "a", "x", {})}) {
        m.setInProgress(true);
        const qsizetype asked = m.asked.size();
        m.answer(bad);
        // The reply is not waited on any more; the sweep is asked again after its pause.
        EXPECT_FALSE(m.isRequestInProgress()) << bad.toStdString();
        // A failed reply must not send the next request at once, or a node that keeps failing
        // would be asked without a pause.
        EXPECT_EQ(m.asked.size(), asked);
    }
    EXPECT_EQ(info.count(), 0);
    EXPECT_TRUE(m.walletsInfo()["w1"].networks.isEmpty());
    EXPECT_TRUE(log.contains("The list does not contain a wallet with the name stranger"));
}

// ---- the node wallets manager ----

namespace {

// Uses the node manager that the hub makes for itself, not a test subclass. Its commands end in
// the caught transport, and the tests hand in the list replies themselves.
class NodeWallets : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZyrNodeMode::setNodeMode(ZyrNodeMode::REMOTE);
        hub.setNodeConfig({"http://node.dunmoor.test:8079", "remote"});
        hub.configureManagers("remote", {}, {}, {});
        node = hub.getWalletManager()->nodeManager();
        ASSERT_NE(node, nullptr);
    }
    void TearDown() override
    {
        // The node mode and the HTTP client's state are process-wide and would carry over into the
        // next test.
        ZyrNodeMode::resetNodeMode();
        Zyr::vorteline_node::VortelineNodeHttpClient::resetStateForTests();
    }
    ZyrCommandResult list(const char* json) { return ZyrCommandResult::fromReply(QByteArray("{\"result\":") + json + "}"); }
    // Declared before the hub so that it is in place before the hub can send anything and is still
    // there while the hub is destroyed.
    CaughtTransport transport;
    ZyrDataManager hub;
    ZyrWalletsManagerNode* node = nullptr;
};

}  // namespace

TEST_F(NodeWallets, PollsTheListWithModeAndUrl)
{
    hub.setNetworkList({"a"});
    ASSERT_FALSE(transport.sent.isEmpty());
    EXPECT_EQ(transport.sent.first().command, "ZyrGetListWalletsNodeCommand");
    EXPECT_EQ(transport.sent.first().params.value("nodeMode").toString(), "remote");
    EXPECT_EQ(transport.sent.first().params.value("nodeUrl").toString(), "http://node.dunmoor.test:8079");
    EXPECT_EQ(node->listTimer().interval(), ZyrWalletsManagerNode::kListIntervalMs);
    EXPECT_TRUE(node->listTimer().isActive());
    // The mode is read anew for each poll: the hub is still configured as "remote", yet the next
    // command says "local".
    ZyrNodeMode::setNodeMode(ZyrNodeMode::LOCAL);
    node->updateListWallets();
    EXPECT_EQ(transport.sent.last().params.value("nodeMode").toString(), "local");
}

TEST_F(NodeWallets, DisconnectedSkipsWithALogLine)
{
    hub.setNetworkList({"a"});
    MessageCapture log;
    emit hub.getNetworkManager()->isConnectedChanged(false);  // the hub's flag follows it
    ASSERT_FALSE(hub.isConnected());
    EXPECT_FALSE(node->listTimer().isActive());
    // Only the node list command counts: the fee manager asks for fees on reconnection too.
    const QString list = QStringLiteral("ZyrGetListWalletsNodeCommand");
    const auto before = transport.named(list).size();
    node->updateListWallets();
    EXPECT_EQ(transport.named(list).size(), before);
    EXPECT_TRUE(log.contains("updateListWallets skipped — node disconnected"));
    emit hub.getNetworkManager()->isConnectedChanged(true);
    EXPECT_EQ(transport.named(list).size(), before + 1) << "a reconnection asks at once";
    EXPECT_TRUE(node->listTimer().isActive());
}

TEST_F(NodeWallets, ListRepliesAddRemoveAndRestate)
{
    hub.setNetworkList({"a", "b"});
    QSignalSpy listChanged(node, &ZyrWalletsManagerBase::listWalletChanged);
    QSignalSpy first(node, &ZyrWalletsManagerBase::firstWalletListRespond);
    QSignalSpy info(node, &ZyrWalletsManagerBase::walletInfoChanged);
    QSignalSpy status(node, &ZyrWalletsManagerBase::walletStatusChanged);
    node->setAuthtorizedList({"w1", "w2"});
    // The empty status of w1 still counts as a status, unlike the missing key of ghost.
    node->walletsListReceived(list(R"([{"name":"w1","status":"","signs":"sig_dil","signDeprecated":true},
                                       {"name":"w2","status":"non-Active"}, {"name":"ghost"}])"));
    EXPECT_EQ(first.count(), 1) << "the first accepted list is announced";
    EXPECT_EQ(listChanged.count(), 1);
    EXPECT_EQ(node->walletsInfo().keys(), (QStringList{"w1", "w2"})) << "an element without status counts as gone";
    EXPECT_TRUE(node->walletsInfo()["w1"].isNodeWallet);
    EXPECT_TRUE(node->walletsInfo()["w1"].isSignDeprecated);
    EXPECT_EQ(node->walletsInfo()["w1"].walletSign, "sig_dil");

    // The same list in other spacing: nothing at all.
    node->walletsListReceived(list(R"([ {"name":"w1","status":"","signs":"sig_dil","signDeprecated":true},
        {"name":"w2","status":"non-Active"},{"name":"ghost"} ])"));
    EXPECT_EQ(listChanged.count(), 1);

    // A new wallet gets its network entries on a later list; here they are made at once.
    EXPECT_TRUE(node->walletsInfo()["w1"].networks.isEmpty());
    EXPECT_TRUE(node->updateWalletModel());
    EXPECT_EQ(node->walletsInfo()["w1"].networks.keys(), (QStringList{"a", "b"}));

    // A status change only.
    node->walletsListReceived(list(R"([{"name":"w1","status":""},{"name":"w2","status":"Active"}])"));
    // w2 goes from "non-Active" to "Active" while the set of names stays the same, so only the
    // status and info signals report it. The empty network name in the info signal means that no
    // single network is concerned.
    EXPECT_EQ(status.count(), 1);
    ASSERT_GE(info.count(), 1);
    EXPECT_EQ(info.last().at(1).toString(), QString());
    EXPECT_EQ(listChanged.count(), 1) << "no listWalletChanged for a status change";
    EXPECT_EQ(first.count(), 1);

    // A dropped wallet.
    node->walletsListReceived(list(R"([{"name":"w2","status":"Active"}])"));
    EXPECT_EQ(node->walletsInfo().keys(), QStringList{"w2"});
    EXPECT_EQ(listChanged.count(), 2);
}

TEST_F(NodeWallets, AnAddedWalletRestartsTheSweepWithTheQueueCommand)
{
    hub.setNetworkList({"a", "b"});
    node->setAuthtorizedList({"w1"});
    node->updateAllWalletsInfo();  // no records yet: nothing
    node->walletsListReceived(list(R"([{"name":"w1","status":""}])"));
    node->updateAllWalletsInfo();
    ASSERT_FALSE(transport.sent.isEmpty());
    const Sent& s = transport.sent.last();
    EXPECT_EQ(s.command, "ZyrGetWalletInfoQueueCommand");
    EXPECT_EQ(s.params.value("wallet").toString(), "w1");
    EXPECT_EQ(s.params.value("network").toString(), "a");
    // Exactly wallet and network: unlike the list command, this one carries no node mode or URL.
    EXPECT_EQ(s.params.size(), 2);
    EXPECT_TRUE(node->isRequestInProgress());
}

TEST_F(NodeWallets, ARefusedRequestDoesNotStallTheSweep)
{
    hub.setNetworkList({"a"});
    node->walletsListReceived(list(R"([{"name":"w1","status":""}])"));
    // Set only after the list is in place, so that the refusal hits the wallet-info request.
    transport.refuse = true;
    node->updateAllWalletsInfo();
    // Lets a refusal that is delivered through the event loop arrive before the flag is read.
    QCoreApplication::processEvents();
    EXPECT_FALSE(node->isRequestInProgress());
    EXPECT_TRUE(node->updateTimer().isActive()) << "asked again on the next refresh";
}

TEST(WalletReplyReaders, BadListRepliesReadAsNothing)
{
    for (const char* bad : {"", "[", "{\"error\":{}}", "{\"result\":\"x\"}", "[1,2]"})
        EXPECT_FALSE(ZyrWalletReplies::readNodeWalletList(QByteArray(bad)).has_value()) << bad;
    // Unlike the text result above, an object result gives a value, with no wallets in it. Callers
    // have to tell that empty list from no list at all.
    const auto odd = ZyrWalletReplies::readNodeWalletList(QByteArray("{\"result\":{\"name\":\"w\"}}"));
    ASSERT_TRUE(odd.has_value());
    EXPECT_TRUE(odd->wallets.isEmpty()) << "a result that is not an array counts as an empty list";
}
