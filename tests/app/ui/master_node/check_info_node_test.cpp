// The node info checker: the stage order of both stacks, networks set aside before a stage,
// the merge of each stage's results, the wallet-name lookup, a collector error in mid-run and
// the refused starts. The collectors talk to a scripted node.
#include "app/node/vorteline_node.h"
#include "app/ui/master_node/zyr_check_info_node.h"
#include "app/ui/master_node/zyr_master_node_config.h"
#include "app/ui/master_node/zyr_master_node_collectors.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>

namespace {

// The address chooses the path through a run: the key list gives kAddrA a stake transaction, while
// the key of kAddrC has a stake value but no hash.
const QString kAddrA = QStringLiteral("AAAA::0001");
const QString kAddrC = QStringLiteral("CCCC::0003");
// The node configuration names this as the reward address, and the transaction history names
// kSender. The wallets below hold one or the other, which is how the checker comes to a wallet
// name.
const QString kReward = QStringLiteral("Rj7RewardAddr");
const QString kSender = QStringLiteral("Rj7SenderAddr");

// Answers every collector query at once, as the node commands' results would read.
struct ScriptedNode {
    // Entries keep the order of the queries, so tests can check both what was asked and what was
    // never asked. A query without a network would end in a space.
    QStringList sent;  // "command network"
    QString failCommand;  // this command answers with an error
    bool hold = false;    // keep the answers until the test releases them
    // Each entry is a finished reply waiting to be delivered. Its text was made when the query
    // came in, so changing failCommand later doesn't alter it.
    QList<std::function<void()>> held;

    // The reply depends on the command and its parameters alone, apart from failCommand. A command
    // that isn't listed gives an empty text.
    QByteArray answer(const QString& command, const QVariantMap& params) const
    {
        const QString net = params.value(QStringLiteral("network")).toString();
        if (command == failCommand)
            return R"({"error":"node is busy"})";
        QString json;
        // Both keys are returned for whichever network is asked, so the collector has to pick the
        // one whose node address matches its record.
        if (command == "ZyrGetListKeysCommand")
            json = QStringLiteral(R"({"result":{"networkName":"%1","keys":[
                {"node addr":"%2","tx_hash":"0xTX","pKey hash":"0xPK","stake value":"10.0","active":"true"},
                {"node addr":"%3","stake value":"5.0"}]}})")
                       .arg(net, kAddrA, kAddrC);
        else if (command == "ZyrGetTxHistoryByTx")
            json = QStringLiteral(R"({"result":{"sender_addr":"%1","token_ticker":"ZORB"}})").arg(kSender);
        else if (command == "ZyrGetSrvStakeCheck")
            json = R"({"result":{"auto_online":true,"order":"0xORD","summary":"ok"}})";
        else if (command == "ZyrGetNodeIPCommand")
            json = QStringLiteral(R"({"result":{"%1":"10.0.0.7","port":"8079"}})").arg(params.value("addr").toString());
        else if (command == "ZyrBlockCountCommand")
            json = QStringLiteral(R"({"result":{"networkName":"%1","blocksCount":1234}})").arg(net);
        else if (command == "ZyrBlockListSignedCommand")
            json = QStringLiteral(R"({"result":{"networkName":"%1","totalBlocks":17}})").arg(net);
        else if (command == "ZyrGetRewardCommand")
            json = QStringLiteral(R"({"result":{"networkName":"%1","nodeAddr":"%2","reward_coins_total":"12.5"}})")
                       .arg(net, params.value("addr").toString());
        return json.toUtf8();
    }

    // The functions returned here hold a pointer to this object, so it must stay in place and
    // outlive the collectors that use them.
    ZyrCollectorAccess access()
    {
        ZyrCollectorAccess a;
        a.nodeUrl = [] { return QStringLiteral("http://127.0.0.1:8079"); };
        a.runCommand = [this](const QString& command, const QVariantMap& params, QObject*,
                              ZyrCollectorAccess::Reply deliver) {
            // The test answers with the reply's text.
            auto onReply = [deliver](const QByteArray& text) { deliver(ZyrCollectorReplies::replyObject(text)); };
            // The query is noted before it is answered. An immediate reply can make the checker
            // send its next query from inside this call, and noting it afterwards would reverse
            // the order.
            sent << command + QLatin1Char(' ') + params.value(QStringLiteral("network")).toString();
            const QByteArray reply = answer(command, params);
            if (hold)
                held.append([onReply, reply] { onReply(reply); });
            else
                onReply(reply);
        };
        return a;
    }
};

// The wallet's one network is Dunmoor, while the checker tests use names such as Alder. The names
// are still found there, so the lookup goes by address and doesn't need the network to match.
CommonWallet::WalletInfo s_wallet(const QString& name, const QString& address)
{
    CommonWallet::WalletInfo w;
    w.walletName = name;
    CommonWallet::WalletNetworkInfo n;
    n.network = QStringLiteral("Dunmoor");
    n.address = address;
    w.networks.insert(n.network, n);
    return w;
}

// An empty address stands for a network without a node. The error message is filled in so that
// building the extended info from a status that has one is covered too.
NetworkInfo s_net(const QString& name, const QString& address)
{
    NetworkInfo n;
    n.networkName = name;
    n.address = address;
    n.errorMessage = QStringLiteral("link lost");
    return n;
}

// The order of the members matters. The checker is built from access(), whose functions point back
// into this object, so node, refreshes and wallets come first and are also destroyed after it.
struct Harness {
    ScriptedNode node;
    int refreshes = 0;
    QMap<QString, CommonWallet::WalletInfo> wallets{{"alpha", s_wallet("alpha", kReward)},
                                                    {"beta", s_wallet("beta", kReward)},
                                                    {"gamma", s_wallet("gamma", kSender)}};
    ZyrCheckInfoNode checker{access()};
    QList<int> stages;

    Harness()
    {
        // The stage is read at each signal, so the list also shows a signal that repeats the same
        // value, like the second 8 at the end of a full run.
        QObject::connect(&checker, &ZyrCheckInfoNode::currentStageChanged, &checker,
                         [this] { stages << checker.currentStage(); });
    }

    // All these functions answer before they return. A run therefore finishes inside checkInfo or
    // checkNodeInfo, and the tests can read the results without running an event loop.
    ZyrCheckInfoNodeAccess access()
    {
        ZyrCheckInfoNodeAccess a;
        a.prepareCollector = [this](ZyrNetworkCollector& c) { c.setAccess(node.access()); };
        a.refreshWallets = [this](QObject*, std::function<void()> done) {
            ++refreshes;
            done();
        };
        // The map is read when the checker asks for it, so a test may still add or remove wallets
        // after the harness is built.
        a.wallets = [this] { return wallets; };
        // Every network gets the same values. The reward address in them is the one the checker
        // later turns into a wallet name.
        a.readNodeConfig = [](const QStringList& networks, QObject*, std::function<void(QMap<QString, QVariantMap>)> done) {
            QMap<QString, QVariantMap> values;
            for (const QString& n : networks)
                values.insert(n, {{"rewardWalletAddress", kReward}, {"certName", "node-cert"}, {"nodeRole", "master"}});
            done(values);
        };
        return a;
    }

    QStringList resultNames() const
    {
        QStringList out;
        for (const auto& n : checker.resultNetworks())
            out << n.networkName;
        return out;
    }
};

}  // namespace

TEST(ZyrCheckInfoNode, FullRunSetsNetworksAsideAndMergesEveryStage)
{
    Harness h;
    QSignalSpy finished(&h.checker, &ZyrAbstractMasterNodeCommand::finished);
    QSignalSpy updating(&h.checker, &ZyrCheckInfoNode::isUpdatingChanged);
    // B has no node address; C's key has no stake transaction.
    h.checker.checkInfo({s_net("Alder", kAddrA), s_net("Brackwater", {}), s_net("Corrin", kAddrC)},
                        ZyrCheckInfoNode::FullData);

    ASSERT_EQ(finished.count(), 1);
    // One signal is for the start and one for the end; the stages in between must not toggle it.
    EXPECT_EQ(updating.count(), 2);
    EXPECT_FALSE(h.checker.isUpdating());
    EXPECT_EQ(h.stages, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 8}));
    EXPECT_EQ(h.checker.currentStage(), 8);
    EXPECT_EQ(h.refreshes, 1);
    // Set aside first B (stage 1), then C (stage 3), then the networks that went through.
    EXPECT_EQ(h.resultNames(), (QStringList{"Brackwater", "Corrin", "Alder"}));
    // A network that was set aside gets no further queries: Corrin stops before the history, and
    // Brackwater is never even asked for its keys.
    EXPECT_EQ(h.node.sent.count("ZyrGetTxHistoryByTx Corrin"), 0);
    EXPECT_EQ(h.node.sent.count("ZyrGetListKeysCommand Brackwater"), 0);

    const auto& b = h.checker.resultNetworks().at(0);
    const auto& c = h.checker.resultNetworks().at(1);
    const auto& a = h.checker.resultNetworks().at(2);
    // A missing address means that no node was found. A key without a transaction still counts as
    // found, and its stake value is merged before the network is set aside.
    EXPECT_FALSE(b.nodeFound);
    EXPECT_TRUE(c.nodeFound);
    EXPECT_EQ(c.stakeValue, "5.0");
    EXPECT_TRUE(a.nodeFound);
    EXPECT_EQ(a.txHash, "0xTX");
    EXPECT_EQ(a.pKeyHash, "0xPK");
    EXPECT_EQ(a.certName, "node-cert");
    // The sender arrives with the transaction history, and the stake wallet's name follows from
    // it: kSender is held by gamma.
    EXPECT_EQ(a.senderAddr, kSender);
    EXPECT_EQ(a.tokenTicker, "ZORB");
    // The node's JSON has a boolean here and numbers for the block counts; the merged fields are
    // texts, so true becomes "true" and 1234 becomes "1234".
    EXPECT_EQ(a.autoOnline, "true");
    EXPECT_EQ(a.order, "0xORD");
    EXPECT_EQ(a.nodeIp, "10.0.0.7");
    EXPECT_EQ(a.nodePort, "8079");
    EXPECT_EQ(a.blocksCount, "1234");
    EXPECT_EQ(a.totalBlocks, "17");
    EXPECT_EQ(a.rewardCoinsTotal, "12.5");
    EXPECT_EQ(a.rewardWalletName, "alpha");  // alpha and beta both hold it: the first by name
    EXPECT_EQ(a.stakeWalletName, "gamma");
    EXPECT_TRUE(c.stakeWalletName.isEmpty());  // no stake transaction, no sender
}

TEST(ZyrCheckInfoNode, OnceSkipsTheWalletRefreshAndEmptyStagesStillCount)
{
    Harness h;
    h.node.failCommand.clear();
    QSignalSpy finished(&h.checker, &ZyrAbstractMasterNodeCommand::finished);
    // A single network whose key has no stake transaction.
    h.wallets.remove("beta");
    // Once has seven stages where FullData has eight, because the wallet refresh is left out. The
    // wallets are then used as they already are.
    h.checker.checkNodeInfo("Alder", kAddrC, ZyrCheckInfoNode::Once);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(h.refreshes, 0);
    EXPECT_EQ(h.resultNames(), QStringList{"Alder"});
    // No tx hash: set aside at stage 2; the stages after it are skipped but still counted.
    EXPECT_EQ(h.stages, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 7}));
    // The skipped stages are visible in the stage count alone; the key list is the one command
    // that was sent.
    EXPECT_EQ(h.node.sent, (QStringList{"ZyrGetListKeysCommand Alder"}));
    EXPECT_EQ(h.checker.totalStages(), 7);
}

TEST(ZyrCheckInfoNode, OnceFindsBothWalletNamesAfterTheStakeTransaction)
{
    Harness h;
    QSignalSpy finished(&h.checker, &ZyrAbstractMasterNodeCommand::finished);
    h.checker.checkNodeInfo("Alder", kAddrA, ZyrCheckInfoNode::Once);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(h.stages, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 7}));
    ASSERT_EQ(h.checker.resultNetworks().size(), 1);
    EXPECT_EQ(h.checker.resultNetworks().at(0).rewardWalletName, "alpha");
    EXPECT_EQ(h.checker.resultNetworks().at(0).stakeWalletName, "gamma");
    // The type of the last stage stays readable after the run has ended.
    EXPECT_EQ(h.checker.currentCommandType(), ZyrCheckInfoNode::SrvStakeReward);
}

TEST(ZyrCheckInfoNode, CollectorErrorResetsProgressButTheRunGoesOn)
{
    Harness h;
    // The history stage fails, in the middle of the run, so the stages after it can show whether
    // the run goes on.
    h.node.failCommand = "ZyrGetTxHistoryByTx";
    QSignalSpy finished(&h.checker, &ZyrAbstractMasterNodeCommand::finished);
    QSignalSpy errors(&h.checker, &ZyrCheckInfoNode::nodeInfoError);
    h.checker.checkInfo({s_net("Alder", kAddrA)}, ZyrCheckInfoNode::FullData);
    ASSERT_EQ(errors.count(), 1);
    // The signal's first argument is the code; 100 is the history collector's code for an error
    // from the node.
    EXPECT_EQ(errors.at(0).at(0).toInt(), 100);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(h.checker.isUpdating());
    // Both progress values drop to 0 and stay there, so after an error they no longer say how far
    // the run got; finished is still sent once.
    EXPECT_EQ(h.checker.currentStage(), 0);
    EXPECT_EQ(h.checker.totalStages(), 0);
    // Stages 4 to 8 still ran.
    EXPECT_EQ(h.node.sent.count("ZyrGetRewardCommand Alder"), 1);
    // A stage error doesn't set the network aside: the later reward reply is still merged into its
    // entry.
    EXPECT_EQ(h.checker.resultNetworks().at(0).rewardCoinsTotal, "12.5");
}

TEST(ZyrCheckInfoNode, RefusedStartsAndManualFlags)
{
    Harness h;
    QSignalSpy finished(&h.checker, &ZyrAbstractMasterNodeCommand::finished);
    QSignalSpy updating(&h.checker, &ZyrCheckInfoNode::isUpdatingChanged);
    // An empty list sends finished at once, so a caller waiting for it isn't left hanging, but the
    // run never counts as started: no updating signal and no stage.
    h.checker.checkInfo({}, ZyrCheckInfoNode::FullData);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(updating.count(), 0);
    EXPECT_TRUE(h.stages.isEmpty());

    // The value 9 is outside the known stacks. It too ends with finished, the second one counted
    // by this spy, and no query reaches the node.
    h.checker.checkInfo({s_net("Alder", kAddrA)}, static_cast<ZyrCheckInfoNode::StackType>(9));
    EXPECT_EQ(finished.count(), 2);
    EXPECT_FALSE(h.checker.isUpdating());
    EXPECT_TRUE(h.node.sent.isEmpty());

    // These two calls switch the updating flag by hand and start no run, so the node hears
    // nothing.
    h.checker.startDataUpdate();
    EXPECT_TRUE(h.checker.isUpdating());
    EXPECT_TRUE(h.node.sent.isEmpty());
    h.checker.stopDataUpdate();
    EXPECT_FALSE(h.checker.isUpdating());

    EXPECT_EQ(ZyrCheckInfoNode::stackTypeToString(ZyrCheckInfoNode::FullData), "FullData");
    EXPECT_EQ(ZyrCheckInfoNode::commandTypeToString(ZyrCheckInfoNode::BlockListSigned), "BlockListSigned");
    // A number without a known command gives an empty text.
    EXPECT_EQ(ZyrCheckInfoNode::commandTypeToString(42), "");
}

TEST(ZyrExtendedNetworkInfo, BuiltFromStatusAndMergedFromMaps)
{
    NetworkInfo status = s_net("Alder", kAddrA);
    status.syncPercent = "100";
    status.errorMessage = "link lost";
    ZyrExtendedNetworkInfo n(status);
    // The error text has no field; a copy carries the flag with the texts.
    n.nodeFound = true;
    n.summary = "checked";
    const ZyrExtendedNetworkInfo copy = n;
    EXPECT_TRUE(copy.nodeFound);
    EXPECT_EQ(copy, n);
    // The flag and the summary are put back to their empty state, so the checks below see what the
    // constructor took from the status.
    n.nodeFound = false;
    n.summary.clear();
    EXPECT_EQ(n.address, kAddrA);
    EXPECT_EQ(n.syncPercent, "100");
    EXPECT_TRUE(n.nodeIp.isEmpty());
    EXPECT_TRUE(n.nodePort.isEmpty());

    // An empty map must leave every compared field as it was.
    const ZyrExtendedNetworkInfo before = n;
    n.addStakeData({});
    EXPECT_EQ(n, before);

    // A block count may arrive as a text or as a number and is stored as a text. One that can't be
    // read as a number, like "abc", becomes "0".
    struct Case {
        QVariant blocks;
        QString expected;
    };
    for (const Case& c : {Case{"1234", "1234"}, Case{"abc", "0"}, Case{17, "17"}}) {
        n.addStakeData({{"blocksCount", c.blocks}});
        EXPECT_EQ(n.blocksCount, c.expected) << c.blocks.toString().toStdString();
    }
    // The keys are the node's own names, such as "stake value" with a space. A networkName in the
    // map is ignored, so a reply can't rename the entry.
    n.addStakeData({{"stake value", "10.0"}, {"order", "0x1"}, {"networkName", "Other"}});
    // A merge changes the fields whose keys are present: order is replaced, while the stake value
    // from the map before stays.
    n.addStakeData({{"order", "0x2"}});
    EXPECT_EQ(n.stakeValue, "10.0");
    EXPECT_EQ(n.order, "0x2");
    EXPECT_EQ(n.networkName, "Alder");
    // A key that is present with an empty value clears the field, unlike a missing key, which
    // leaves it alone.
    n.addStakeData({{"stake value", ""}});
    EXPECT_TRUE(n.stakeValue.isEmpty());
}

TEST(ZyrCheckInfoNode, ANewRunIgnoresTheEarlierRunsCollector)
{
    Harness h;
    h.node.hold = true;
    QSignalSpy finished(&h.checker, &ZyrAbstractMasterNodeCommand::finished);
    h.checker.checkNodeInfo("Alder", kAddrA, ZyrCheckInfoNode::Once);
    // The size is asserted first, because takeFirst needs a list that isn't empty.
    ASSERT_EQ(h.node.held.size(), 1);  // the first run waits for its key list
    const auto stale = h.node.held.takeFirst();

    // From here replies are immediate again, so the second run ends inside its call while the
    // first run's reply is still held.
    h.node.hold = false;
    h.checker.checkNodeInfo("Corrin", kAddrC, ZyrCheckInfoNode::Once);
    ASSERT_EQ(finished.count(), 1);
    ASSERT_EQ(h.resultNames(), QStringList{"Corrin"});
    const int sentBefore = h.node.sent.size();

    stale();  // the first run's key list arrives late: no stage of the finished run moves
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(h.node.sent.size(), sentBefore);
    EXPECT_EQ(h.resultNames(), QStringList{"Corrin"});
}

namespace {

// A local node whose configuration read hangs until the test lets it go; it answers
// configuration values only.
class SlowConfigNode : public Zyr::vorteline_node::IVortelineNode {
public:
    // The semaphore starts without permits, so acquire blocks until the test releases one.
    QSemaphore release;
    // The reads happen on a pool thread while the test reads the counter on its own, so it is
    // atomic.
    std::atomic<int> reads{0};

    std::string configValue(const std::string& file, const std::string& section, const std::string& key) override
    {
        // The old value is compared, so the first read alone waits; the others pass without
        // needing a permit.
        if (reads++ == 0)
            release.acquire();
        return file == "Alder" && section == "tessal" && key == "blocks-sign-cert" ? "node-cert" : "";
    }
    // The remaining functions give fixed or empty answers, since the test depends on configuration
    // values alone.
    bool nodeInstalled() override { return true; }
    Zyr::vorteline_node::NodeVersion nodeVersion() override { return {}; }
    bool nodeServiceLoaded() override { return true; }
    bool nodeRunning() override { return true; }
    std::vector<std::pair<std::string, bool>> networks() override { return {}; }
    std::string setConfigValue(const std::string&, const std::string&, const std::string&, const std::string&) override
    {
        return {};
    }
    std::string nodeCommand(const std::string&, bool) override { return {}; }
    std::string nodeCommand_MAP(const std::map<std::string, std::string>&) override { return {}; }
    std::string toolCommand(const std::string&) override { return {}; }
    std::string configCommand(const std::string&) override { return {}; }
    bool nodeServiceLoad() override { return false; }
    bool nodeServiceUnload() override { return false; }
    bool nodeProcessStart() override { return false; }
    bool nodeProcessStop() override { return false; }
    std::string getWalletPath() override { return {}; }
    std::shared_ptr<Zyr::vorteline_node::notify::VortelineNotificationChannel> openNotificationChannel() override
    {
        return {};
    }
};

}  // namespace

TEST(ZyrCheckInfoNode, NodeConfigurationIsReadOffTheMainThread)
{
    Harness h;
    // The node is shared with the function that starts the read, so it stays alive for as long as
    // that function needs it.
    auto node = std::make_shared<SlowConfigNode>();
    ZyrCheckInfoNodeAccess access = h.access();
    access.readNodeConfig = [node](const QStringList& networks, QObject* receiver,
                                   std::function<void(QMap<QString, QVariantMap>)> done) {
        ZyrGetConfigData::readOnPool(node, networks, receiver, std::move(done));
    };
    // This checker is built here because the harness's own one already has the immediate
    // configuration read. The harness still supplies the scripted node and the wallets, so it must
    // outlive this checker, as the order of declaration ensures.
    ZyrCheckInfoNode checker(access);
    QSignalSpy finished(&checker, &ZyrAbstractMasterNodeCommand::finished);
    // If the read ran on this thread, the call would never return, since the semaphore is released
    // further down.
    checker.checkNodeInfo("Alder", kAddrA, ZyrCheckInfoNode::Once);

    // The read hangs; the main loop keeps answering meanwhile.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(10);
    QTest::qWait(200);
    // A 10 ms timer could fire about 20 times in 200 ms; asking for 5 leaves room for a slow
    // machine and still proves that the loop is running.
    EXPECT_GE(ticks, 5);
    EXPECT_EQ(finished.count(), 0);
    // The run waits in its first stage for the configuration and doesn't move ahead without it.
    EXPECT_EQ(checker.currentStage(), 1);

    node->release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, zyr_test::scaled_ms(5000)));
    EXPECT_EQ(checker.resultNetworks().at(0).certName, "node-cert");
    EXPECT_EQ(checker.resultNetworks().at(0).txHash, "0xTX");
    // One network costs three configuration reads, and the hanging one is among them.
    EXPECT_EQ(node->reads.load(), 3);
}

// The refresh stage itself (answer, time-out, late answer) is tested with the configuration
// values; here: a checker without wallets to refresh goes on past that stage.
TEST(ZyrCheckInfoNode, NoWalletsToRefreshGoesOnPastTheRefreshStage)
{
    Harness h;
    ZyrCheckInfoNodeAccess access = h.access();
    // Assigning null empties the function. Calling an empty std::function throws, so the checker
    // has to test it before use.
    access.refreshWallets = nullptr;
    ZyrCheckInfoNode checker(access);
    QSignalSpy finished(&checker, &ZyrAbstractMasterNodeCommand::finished);
    checker.checkInfo({s_net("Alder", kAddrA)}, ZyrCheckInfoNode::FullData);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, zyr_test::scaled_ms(5000)));
    // The refresh stage is passed without a refresh but still counted, so the run ends at the same
    // stage as one with wallets.
    EXPECT_EQ(checker.currentStage(), 8);
}
