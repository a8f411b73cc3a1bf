// The seven collectors against the fake node, through the command client, the dispatcher, the
// router and the real node commands: what each stores from the node's default replies, what a
// node error and a node that stays silent give (the walk goes on to the next network each
// time), and a whole checker run.
#include "app/commands/node/register_node_commands.h"
#include "app/commands/staking/register_staking_commands.h"
#include "app/commands/wallet/register_wallet_commands.h"
#include "app/ui/master_node/zyr_check_info_node.h"
#include "app/ui/master_node/zyr_master_node_collectors.h"
#include "tests/app/ui/networks/networks_test_util.h"
#include "tests/fakenode/fakenode_client.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include <functional>
#include <memory>

namespace {

// The records carry this hash into the commands, and the stake keys case expects it back from the
// node's default reply. It must stay equal to the hash in that reply.
const QString kTx = QStringLiteral("0x00000000000000000000000000000000000000000000000000000000000000EE");
const QString kPkey = QStringLiteral("0x00000000000000000000000000000000000000000000000000000000000000EF");
const QString kIpAddr = QStringLiteral("AAAA::BBBB::CCCC::DDDD");     // listed by the node list fixture
const QString kKeyAddr = QStringLiteral("0001::0002::0003::0004");    // the validator key fixture's node

// The hashes are filled in for every collector, including those whose command uses neither, so one
// kind of record serves all the cases.
ZyrMasterNodeItem s_record(const QString& network, const QString& address)
{
    ZyrMasterNodeItem r;
    r.network = network;
    r.nodeAddress = address;
    r.txHash = kTx;
    r.pKeyHash = kPkey;
    return r;
}

// One row per collector: how to make it, the address its records carry, the whole command
// line of its Dunmoor query, one value it stores from the default reply, and its error
// signal (null when it only logs a failed network) with the code of a node error.
struct CollectorCase {
    const char* name;
    // A factory, not an object, so that each test gets a new collector without results from an
    // earlier walk.
    std::function<ZyrNetworkCollector*()> make;
    QString address;
    // This text also selects the query that a test makes fail or delays, so it has to follow the
    // command line that the node really receives.
    QString dunmoorCommand;
    QString key;
    QVariant stored;
    const char* errorSignal;
    int errorCode;
};

// The silent node test picks its case by position, index 2 for the stake check, so new rows belong
// at the end.
QList<CollectorCase> s_cases()
{
    return {
        {"node IP", [] { return new ZyrNodeIPInfo; }, kIpAddr, "node list -net Dunmoor", "nodeIp", "10.0.0.1",
         SIGNAL(nodeIPError(int, QString)), 200},
        {"stake keys", [] { return new ZyrStakeListInfo; }, kKeyAddr, "srv_stake list keys -net Dunmoor", "tx_hash", kTx,
         nullptr, 0},
        {"stake check", [] { return new ZyrSrvStakeCheckInfo; }, kIpAddr, "srv_stake check -net Dunmoor -tx " + kTx,
         "summary", "order checked", SIGNAL(srvStakeCheckError(int, QString)), 103},
        {"history", [] { return new ZyrTxHistoryInfo; }, kIpAddr, "tx_history -net Dunmoor -tx " + kTx, "action",
         "stake", SIGNAL(txHistoryError(int, QString)), 100},
        {"block count", [] { return new ZyrBlockCountListInfo; }, kIpAddr, "block count -net Dunmoor", "blocksCount",
         1234, nullptr, 0},
        {"signed blocks", [] { return new ZyrBlockListSignedListInfo; }, kIpAddr,
         "block list signed -net Dunmoor -chain main -pkey_hash " + kPkey, "totalBlocks", 1,
         SIGNAL(blockListSignedInfoError(int, QString)), 14},
        {"rewards", [] { return new ZyrSrvStakeRewardInfo; }, kIpAddr,
         "srv_stake reward -net Dunmoor -node_addr " + kIpAddr + " -brief", "reward_coins_total", "1.5", nullptr, 0},
    };
}

class MasterNodeCollectorsFakeNode : public ::testing::Test {
protected:
    // The node and the registered commands are shared by the whole suite. The node is created
    // first, because the router needs its address.
    static void SetUpTestSuite()
    {
        s_node = new ZyrFakeNode;
        NetworksTest::routerHub(s_node->url());
        registerNodeCommands(ZyrWorkerFactory::instance());
        registerStakingQueryCommands(ZyrWorkerFactory::instance());
        registerWalletCommands(ZyrWorkerFactory::instance());
    }
    static void TearDownTestSuite()
    {
        delete s_node;
        s_node = nullptr;
    }
    // Clearing removes what an earlier test left on the shared node, and the history fixture is
    // then set again. The tests that loop over the cases call this once per case for the same
    // reason.
    void SetUp() override
    {
        s_node->clear();
        // The stake transaction the history collector looks up.
        s_node->setFixture(QStringLiteral("tx_history"),
                           QJsonObject{{"result", QJsonArray{QJsonObject{{"hash", kTx},
                                                                         {"status", "ACCEPTED"},
                                                                         {"action", "stake"},
                                                                         {"token_ticker", "ZORB"}}}}});
    }

    // Points a collector at the fake node with a time-out.
    static void prepare(ZyrNetworkCollector& c, int timeoutMs = 5000)
    {
        // The defaults are kept for running commands, so queries take the real path through the
        // command client; just the node's address is replaced.
        ZyrCollectorAccess access = ZyrCollectorAccess::defaults();
        const QString url = QString::fromStdString(s_node->url());
        access.nodeUrl = [url] { return url; };
        c.setAccess(access);
        c.setTimeoutMs(timeoutMs);
    }

    // Runs the walk to its end.
    static bool walk(ZyrNetworkCollector& c, const QList<ZyrMasterNodeItem>& records)
    {
        // The spy exists before the walk starts, so the end signal is counted even if it comes
        // before processNetworksInfo returns.
        QSignalSpy done(&c, &ZyrNetworkCollector::processingFinished);
        c.processNetworksInfo(records);
        // Waiting for a count of exactly 1 also gives false if the walk doesn't end within 20
        // seconds, which the tests assert on.
        return NetworksTest::waitFor([&] { return done.count() == 1; }, 20000);
    }

    // Takes the word after each "-net" in the recorded commands, so "block count -net Dunmoor"
    // gives "Dunmoor". The loop stops one word early, so a "-net" at the end has nothing read
    // after it.
    static QStringList networksAsked()
    {
        QStringList nets;
        for (const QJsonValue& r : s_node->records()) {
            const QJsonArray words = r.toObject().value(QStringLiteral("words")).toArray();
            for (int i = 0; i + 1 < words.size(); ++i)
                if (words[i].toString() == QLatin1String("-net"))
                    nets << words[i + 1].toString();
        }
        return nets;
    }

    static inline ZyrFakeNode* s_node = nullptr;
};

}  // namespace

TEST_F(MasterNodeCollectorsFakeNode, DefaultRepliesAreStoredPerNetwork)
{
    for (const CollectorCase& k : s_cases()) {
        SCOPED_TRACE(k.name);
        s_node->clear();
        SetUp();
        std::unique_ptr<ZyrNetworkCollector> c(k.make());
        prepare(*c);
        ASSERT_TRUE(walk(*c, {s_record("Dunmoor", k.address), s_record("Pravon", k.address)}));
        // One query for each network, in the order of the records, shows that nothing is repeated
        // or skipped.
        EXPECT_EQ(networksAsked(), (QStringList{"Dunmoor", "Pravon"}));
        ASSERT_EQ(c->results().size(), 2);
        EXPECT_EQ(c->results().value("Dunmoor").value(k.key), k.stored);
        EXPECT_EQ(c->results().value("Pravon").value(k.key), k.stored);
    }
}

TEST_F(MasterNodeCollectorsFakeNode, NodeErrorGivesTheCollectorsCodeAndTheWalkGoesOn)
{
    for (const CollectorCase& k : s_cases()) {
        SCOPED_TRACE(k.name);
        s_node->clear();
        SetUp();
        // The error is tied to Dunmoor's command line alone, so Pravon's query gets the normal
        // reply and shows that the walk went on.
        s_node->setSwitch(k.dunmoorCommand, QStringLiteral("error"),
                          {{"code", -1}, {"message", "net is offline"}});
        std::unique_ptr<ZyrNetworkCollector> c(k.make());
        prepare(*c);
        std::unique_ptr<QSignalSpy> errors;
        // Collectors without an error signal have a null name here, and a spy can't be built from
        // that; for them the results alone are checked.
        if (k.errorSignal)
            errors = std::make_unique<QSignalSpy>(c.get(), k.errorSignal);
        ASSERT_TRUE(walk(*c, {s_record("Dunmoor", k.address), s_record("Pravon", k.address)}));
        // A failed network has no entry at all, rather than an empty one.
        EXPECT_FALSE(c->results().contains("Dunmoor"));
        EXPECT_EQ(c->results().value("Pravon").value(k.key), k.stored);
        if (errors) {
            ASSERT_EQ(errors->count(), 1);
            EXPECT_EQ(errors->at(0).at(0).toInt(), k.errorCode);
        }
    }
}

TEST_F(MasterNodeCollectorsFakeNode, SilentNodeTimesOutAndTheLateReplyIsDropped)
{
    const CollectorCase k = s_cases().at(2);  // the stake check: code 105 for silence
    // The reply is delayed by 2 seconds against a time-out of 400 ms, so the time-out comes first.
    // The wait of 2500 ms at the end is long enough for the late reply to arrive.
    s_node->setSwitch(k.dunmoorCommand, QStringLiteral("delay"), {{"seconds", 2}});
    std::unique_ptr<ZyrNetworkCollector> c(k.make());
    prepare(*c, 400);
    QSignalSpy errors(c.get(), k.errorSignal);
    ASSERT_TRUE(walk(*c, {s_record("Dunmoor", k.address), s_record("Pravon", k.address)}));
    // The silent network reports one error, and its code differs from the 103 this collector gives
    // when the node answers with an error.
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toInt(), 105);
    EXPECT_EQ(c->results().keys(), QStringList{"Pravon"});
    // Dunmoor's reply comes after all: it is not stored.
    QTest::qWait(2500);
    EXPECT_EQ(c->results().keys(), QStringList{"Pravon"});
}

TEST_F(MasterNodeCollectorsFakeNode, CheckerRunOverTheNode)
{
    ZyrCheckInfoNodeAccess access;
    // The hook points each collector that the checker prepares at the fake node; the other
    // settings stay as constructed.
    access.prepareCollector = [](ZyrNetworkCollector& c) { prepare(c); };
    ZyrCheckInfoNode checker(access);
    QSignalSpy finished(&checker, &ZyrAbstractMasterNodeCommand::finished);
    NetworkInfo dunmoor;
    dunmoor.networkName = QStringLiteral("Dunmoor");
    // This address must be the one in the node's key list. With another, no transaction hash would
    // be found, and the later stages would have nothing to ask about.
    dunmoor.address = kKeyAddr;
    // Pravon gets no address, so it is set aside before any query. That puts it first in the
    // results and keeps it out of the networks asked.
    NetworkInfo pravon;
    pravon.networkName = QStringLiteral("Pravon");
    checker.checkInfo({dunmoor, pravon}, ZyrCheckInfoNode::Once);
    ASSERT_TRUE(NetworksTest::waitFor([&] { return finished.count() == 1; }, 30000));
    ASSERT_EQ(checker.resultNetworks().size(), 2);
    EXPECT_EQ(checker.resultNetworks().at(0).networkName, "Pravon");
    const ZyrExtendedNetworkInfo& d = checker.resultNetworks().at(1);
    EXPECT_TRUE(d.nodeFound);
    // The hash comes from the key list and is passed on to the stake check and the history, so the
    // action and the summary below also prove that it was handed from stage to stage.
    EXPECT_EQ(d.txHash, kTx);
    EXPECT_EQ(d.action, "stake");
    EXPECT_EQ(d.summary, "order checked");
    EXPECT_EQ(d.blocksCount, "1234");
    EXPECT_EQ(d.rewardCoinsTotal, "1.5");
    EXPECT_EQ(networksAsked().count("Pravon"), 0);
}
