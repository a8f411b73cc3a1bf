// The per-network collectors: the walk (filters, progress, restart, time-out, late replies)
// and a table of replies per collector, with the node's replies scripted per network.
#include "app/ui/master_node/zyr_master_node_collectors.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct SentQuery {
    QString command;
    QVariantMap params;
    std::function<void(const QVariant&)> reply;
};

// Records every query; replies are given by the test (at once through `autoReply`, or later).
struct FakeNode {
    QList<SentQuery> sent;
    std::function<QByteArray(const SentQuery&)> autoReply;  // empty: the query stays unanswered

    ZyrCollectorAccess access()
    {
        ZyrCollectorAccess a;
        a.nodeUrl = [] { return QStringLiteral("http://127.0.0.1:8079"); };
        a.runCommand = [this](const QString& command, const QVariantMap& params, QObject*,
                              ZyrCollectorAccess::Reply answer) {
            // The test answers with the reply's text.
            auto onReply = [answer](const QVariant& text) {
                answer(ZyrCollectorReplies::replyObject(text.toByteArray()));
            };
            sent.append({command, params, onReply});
            if (autoReply)
                onReply(autoReply(sent.constLast()));
        };
        return a;
    }
};

ZyrMasterNodeItem s_record(const QString& network, const QString& addr, const QString& tx = {},
                           const QString& pkey = {})
{
    ZyrMasterNodeItem r;
    r.network = network;
    r.nodeAddress = addr;
    r.txHash = tx;
    r.pKeyHash = pkey;
    return r;
}

const QString kAddr = QStringLiteral("AB12::CD34::EF56::7890");

QList<ZyrMasterNodeItem> s_three()
{
    return {s_record("Dunmoor", kAddr, "0xAA", "0xP1"), s_record("Kestrel", {}, {}, {}),
            s_record("Brackwater", kAddr, "0xBB", "0xP3")};
}

}  // namespace

// --- Walk ----------------------------------------------------------------------------------

TEST(MasterNodeCollectors, EmptyOrFilteredListFinishesAtOnceWithoutQueries)
{
    FakeNode node;
    ZyrNodeIPInfo ip;
    ip.setAccess(node.access());
    QSignalSpy done(&ip, &ZyrNetworkCollector::processingFinished);
    ip.processNetworksInfo({});
    ip.processNetworksInfo({s_record("Dunmoor", {})});
    EXPECT_EQ(done.count(), 2);
    EXPECT_TRUE(node.sent.isEmpty());
    EXPECT_TRUE(ip.isFinished());

    ZyrTxHistoryInfo tx;
    tx.setAccess(node.access());
    QSignalSpy txDone(&tx, &ZyrNetworkCollector::processingFinished);
    tx.processNetworksInfo({s_record("Dunmoor", kAddr)});
    EXPECT_EQ(txDone.count(), 1);
    EXPECT_TRUE(node.sent.isEmpty());
}

TEST(MasterNodeCollectors, WalkQueriesOnlyRecordsWithTheNeededValue)
{
    // Node IP and tx history filter when the walk starts; signed blocks skip when reached.
    FakeNode node;
    node.autoReply = [](const SentQuery& q) {
        return QStringLiteral(R"({"result":{"networkName":"%1"}})").arg(q.params.value("network").toString()).toUtf8();
    };
    ZyrNodeIPInfo ip;
    ip.setAccess(node.access());
    ip.processNetworksInfo(s_three());
    ASSERT_EQ(node.sent.size(), 2);
    EXPECT_EQ(node.sent[0].params.value("network"), "Dunmoor");
    EXPECT_EQ(node.sent[0].params.value("addr"), kAddr);
    EXPECT_EQ(node.sent[0].params.value("nodeUrl"), "http://127.0.0.1:8079");
    EXPECT_EQ(node.sent[1].params.value("network"), "Brackwater");

    node.sent.clear();
    ZyrBlockListSignedListInfo signedBlocks;
    signedBlocks.setAccess(node.access());
    QList<ZyrMasterNodeItem> firstLacks = s_three();
    firstLacks[0].pKeyHash.clear();
    firstLacks[1].pKeyHash = QStringLiteral("0xP2");
    QSignalSpy done(&signedBlocks, &ZyrNetworkCollector::processingFinished);
    signedBlocks.startCheckingBlockListSigned(firstLacks);
    ASSERT_EQ(node.sent.size(), 2);
    EXPECT_EQ(node.sent[0].command, "ZyrBlockListSignedCommand");
    EXPECT_EQ(node.sent[0].params.value("pkey_hash"), "0xP2");
    EXPECT_EQ(done.count(), 1);
}

TEST(MasterNodeCollectors, SilenceTimesOutAndLateReplyIsDropped)
{
    FakeNode node;
    ZyrSrvStakeCheckInfo check;
    check.setAccess(node.access());
    check.setTimeoutMs(20);
    QSignalSpy errors(&check, &ZyrSrvStakeCheckInfo::srvStakeCheckError);
    QSignalSpy done(&check, &ZyrNetworkCollector::processingFinished);
    check.processNetworksInfo(s_three());
    ASSERT_EQ(node.sent.size(), 1);
    ASSERT_TRUE(errors.wait(2000));
    EXPECT_EQ(errors.at(0).at(0).toInt(), 105);
    EXPECT_EQ(errors.at(0).at(1).toString(), "Request timeout");
    ASSERT_EQ(node.sent.size(), 2);  // the next network
    // The first network's reply comes late: not stored under the second.
    node.sent[0].reply(QByteArray(R"({"result":{"order":true}})"));
    EXPECT_TRUE(check.srvStakeCheckResults().isEmpty());
    node.sent[1].reply(QByteArray(R"({"result":{"order":false}})"));
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(check.srvStakeCheckResults().value("Brackwater").value("order"), "false");
    EXPECT_FALSE(check.srvStakeCheckResults().contains("Dunmoor"));
}

TEST(MasterNodeCollectors, EveryCollectorTimesOutWithItsFailureCode)
{
    struct Case {
        std::function<ZyrNetworkCollector*()> make;
        const char* signal;
        int code;
    };
    const std::vector<Case> cases = {
        {[] { return new ZyrNodeIPInfo; }, SIGNAL(nodeIPError(int, QString)), 201},
        {[] { return new ZyrTxHistoryInfo; }, SIGNAL(txHistoryError(int, QString)), 101},
        {[] { return new ZyrBlockListSignedListInfo; }, SIGNAL(blockListSignedInfoError(int, QString)), 14},
    };
    for (const Case& c : cases) {
        FakeNode node;
        std::unique_ptr<ZyrNetworkCollector> collector(c.make());
        collector->setAccess(node.access());
        collector->setTimeoutMs(10);
        QSignalSpy errors(collector.get(), c.signal);
        QSignalSpy done(collector.get(), &ZyrNetworkCollector::processingFinished);
        collector->processNetworksInfo(s_three());
        ASSERT_TRUE(done.wait(2000));
        ASSERT_EQ(errors.count(), 2);
        EXPECT_EQ(errors.at(0).at(0).toInt(), c.code);
        EXPECT_TRUE(collector->results().isEmpty());
    }
    // Collectors that do not signal errors still move on.
    for (auto* raw : std::initializer_list<ZyrNetworkCollector*>{new ZyrBlockCountListInfo, new ZyrSrvStakeRewardInfo,
                                                                 new ZyrStakeListInfo}) {
        std::unique_ptr<ZyrNetworkCollector> collector(raw);
        FakeNode node;
        collector->setAccess(node.access());
        collector->setTimeoutMs(10);
        QSignalSpy done(collector.get(), &ZyrNetworkCollector::processingFinished);
        collector->processNetworksInfo(s_three());
        ASSERT_TRUE(done.wait(2000));
        EXPECT_EQ(node.sent.size(), 3);
    }
}

TEST(MasterNodeCollectors, RestartDropsRepliesOfTheEarlierWalk)
{
    FakeNode node;
    ZyrTxHistoryInfo tx;
    tx.setAccess(node.access());
    tx.processNetworksInfo(s_three());
    ASSERT_EQ(node.sent.size(), 1);
    tx.processNetworksInfo({s_record("Brackwater", kAddr, "0xBB")});
    ASSERT_EQ(node.sent.size(), 2);
    node.sent[0].reply(QByteArray(R"({"result":{"token_ticker":"ZORB"}})"));
    EXPECT_TRUE(tx.txHistoryResults().isEmpty());
    QSignalSpy done(&tx, &ZyrNetworkCollector::processingFinished);
    node.sent[1].reply(QByteArray(R"({"result":{"token_ticker":"ZORB"}})"));
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(tx.txHistoryResults().keys(), QStringList{"Brackwater"});
}

TEST(MasterNodeCollectors, AnotherNetworksReplyWaitsForTheTimeout)
{
    FakeNode node;
    ZyrBlockCountListInfo count;
    count.setAccess(node.access());
    count.setTimeoutMs(20);
    QSignalSpy done(&count, &ZyrNetworkCollector::processingFinished);
    count.processNetworksInfo({s_record("Dunmoor", kAddr)});
    node.sent[0].reply(QByteArray(R"({"result":{"networkName":"Kestrel","blocksCount":5}})"));
    EXPECT_EQ(done.count(), 0);
    ASSERT_TRUE(done.wait(2000));
    EXPECT_TRUE(count.blockCountResults().isEmpty());
}

// --- Reply tables --------------------------------------------------------------------------

namespace {

struct ReplyCase {
    const char* reply;
    ZyrCollectorOutcome::Kind kind;
    int code;
    const char* text;
};

void s_expect(const ZyrCollectorOutcome& got, const ReplyCase& c)
{
    SCOPED_TRACE(c.reply);
    EXPECT_EQ(got.kind, c.kind);
    if (c.kind == ZyrCollectorOutcome::Error) {
        EXPECT_EQ(got.code, c.code);
        EXPECT_EQ(got.text, QString::fromUtf8(c.text));
    }
}

}  // namespace

TEST(MasterNodeCollectorReplies, NodeIp)
{
    const ReplyCase cases[] = {
        {R"({"error":"x","result":{}})", ZyrCollectorOutcome::Error, 200, "[respondNodeIP]x"},
        {R"({"error":{"code":3}})", ZyrCollectorOutcome::Error, 200, "[respondNodeIP]"},
        {R"({"result":null})", ZyrCollectorOutcome::Error, 201, "[respondNodeIP] The result is empty in the response."},
        {R"({"other":1})", ZyrCollectorOutcome::Error, 201, "[respondNodeIP] The result is empty in the response."},
        {"not json", ZyrCollectorOutcome::Error, 201, "[respondNodeIP] The result is empty in the response."},
        {R"({"result":{"port":"8079"}})", ZyrCollectorOutcome::NotFound, 0, ""},
    };
    for (const ReplyCase& c : cases)
        s_expect(ZyrCollectorReplies::nodeIp(c.reply, kAddr), c);
    const auto found = ZyrCollectorReplies::nodeIp(R"({"result":{"AB12::CD34::EF56::7890":"10.0.0.7"}})", kAddr);
    ASSERT_EQ(found.kind, ZyrCollectorOutcome::Found);
    EXPECT_EQ(found.entry.value("nodeIp"), "10.0.0.7");
    EXPECT_EQ(found.entry.value("nodePort"), "");
}

TEST(MasterNodeCollectorReplies, ListKeys)
{
    const ReplyCase cases[] = {
        {R"({"result":{"networkName":"Dunmoor"}})", ZyrCollectorOutcome::Error, 14, "Other problems."},
        {"{{", ZyrCollectorOutcome::Error, 14, "[respondListKeys] The result is empty in the response."},
        {R"({"result":null})", ZyrCollectorOutcome::Error, 14, "[respondListKeys] The result is empty in the response."},
        {R"({"error":"no net"})", ZyrCollectorOutcome::Error, 14, "[respondListKeys]no net"},
        {R"({"result":{"networkName":"Kestrel","keys":[]}})", ZyrCollectorOutcome::Ignore, 0, ""},
        {R"({"result":{"networkName":"Dunmoor","keys":[]}})", ZyrCollectorOutcome::NotFound, 0, ""},
    };
    for (const ReplyCase& c : cases)
        s_expect(ZyrCollectorReplies::listKeys(c.reply, "Dunmoor", kAddr), c);

    const QByteArray two = R"({"result":{"networkName":"Dunmoor","keys":[
        {"node addr":"other","stake value":"1"},
        {"node addr":"AB12::CD34::EF56::7890","stake value":"2","related weight":5},
        {"node addr":"AB12::CD34::EF56::7890","stake value":"3"},
        {"stake value":"4"}]}})";
    const auto first = ZyrCollectorReplies::listKeys(two, "Dunmoor", kAddr);
    ASSERT_EQ(first.kind, ZyrCollectorOutcome::Found);
    EXPECT_EQ(first.entry.value("stake value"), "2");
    EXPECT_EQ(first.entry.value("related weight"), "");  // a number becomes empty text
    const auto noAddress = ZyrCollectorReplies::listKeys(two, "Dunmoor", {});
    ASSERT_EQ(noAddress.kind, ZyrCollectorOutcome::Found);
    EXPECT_EQ(noAddress.entry.value("stake value"), "4");
}

TEST(MasterNodeCollectorReplies, StakeCheck)
{
    const ReplyCase cases[] = {
        {R"({"result":[1]})", ZyrCollectorOutcome::Error, 104, "Result is not an array"},
        {R"({"error":"bad tx","result":{}})", ZyrCollectorOutcome::Error, 103, "bad tx"},
        {"<html>", ZyrCollectorOutcome::Error, 104, "No result field in response"},
    };
    for (const ReplyCase& c : cases)
        s_expect(ZyrCollectorReplies::stakeCheck(c.reply), c);
    const auto found = ZyrCollectorReplies::stakeCheck(
        R"({"result":{"found_cert":true,"order":false,"summary":"ok","version":"5.1","auto_proc":"yes","auto_update":3}})");
    ASSERT_EQ(found.kind, ZyrCollectorOutcome::Found);
    EXPECT_EQ(found.entry.size(), 9);
    EXPECT_EQ(found.entry.value("found_cert"), "true");
    EXPECT_EQ(found.entry.value("order"), "false");
    EXPECT_EQ(found.entry.value("auto_proc"), "yes");
    EXPECT_EQ(found.entry.value("auto_update"), "");
    EXPECT_EQ(found.entry.value("sign_correct"), "");
    EXPECT_EQ(found.entry.value("summary"), "ok");
}

TEST(MasterNodeCollectorReplies, TxHistory)
{
    const ReplyCase cases[] = {
        {R"({"error":"not found"})", ZyrCollectorOutcome::Error, 100, "[respondTxHistory]not found"},
        {R"({"error":{"no array":1}})", ZyrCollectorOutcome::Error, 100, "[respondTxHistory]"},
        {R"({"result":null})", ZyrCollectorOutcome::Error, 101, "[respondTxHistory] The result is empty in the response."},
        {R"({})", ZyrCollectorOutcome::Error, 101, "[respondTxHistory] The result is empty in the response."},
    };
    for (const ReplyCase& c : cases)
        s_expect(ZyrCollectorReplies::txHistory(c.reply), c);
    const auto array = ZyrCollectorReplies::txHistory(R"({"result":[1,2]})");
    ASSERT_EQ(array.kind, ZyrCollectorOutcome::Found);
    EXPECT_TRUE(array.entry.isEmpty());
}

TEST(MasterNodeCollectorReplies, BlockCount)
{
    s_expect(ZyrCollectorReplies::blockCount(R"({"error":"Error: result is null"})", "Dunmoor"),
             {"", ZyrCollectorOutcome::Error, 14, "[respondBlockCount]Error: result is null"});
    s_expect(ZyrCollectorReplies::blockCount(R"({"result":null})", "Dunmoor"),
             {"", ZyrCollectorOutcome::Error, 14, "[respondBlockCount] The result is empty in the response."});
    const auto found = ZyrCollectorReplies::blockCount(
        R"({"result":{"networkName":"Dunmoor","blocksCount":1234,"extra":2,"label":"x"}})", "Dunmoor");
    ASSERT_EQ(found.kind, ZyrCollectorOutcome::Found);
    EXPECT_EQ(found.entry.value("blocksCount").typeId(), QMetaType::Int);
    EXPECT_EQ(found.entry.value("blocksCount").toInt(), 1234);
    EXPECT_EQ(found.entry.value("extra").typeId(), QMetaType::Double);
    EXPECT_EQ(found.entry.value("label"), "x");
    const auto noCount = ZyrCollectorReplies::blockCount(R"({"result":{"networkName":"Dunmoor"}})", "Dunmoor");
    ASSERT_EQ(noCount.kind, ZyrCollectorOutcome::Found);
    EXPECT_FALSE(noCount.entry.contains("blocksCount"));
}

TEST(MasterNodeCollectorReplies, SignedBlocks)
{
    s_expect(ZyrCollectorReplies::signedBlocks(R"({"error":"Error: result is null"})", "Dunmoor"),
             {"", ZyrCollectorOutcome::Error, 14, "[respondBlockListSigned]Error: result is null"});
    const auto found = ZyrCollectorReplies::signedBlocks(
        R"({"result":{"networkName":"Dunmoor","totalBlocks":17,"blockList":[{"hash":"0x1"}]}})", "Dunmoor");
    ASSERT_EQ(found.kind, ZyrCollectorOutcome::Found);
    EXPECT_EQ(found.entry, (QVariantMap{{"totalBlocks", 17}, {"networkName", "Dunmoor"}}));
    const auto none = ZyrCollectorReplies::signedBlocks(R"({"result":{"networkName":"Dunmoor"}})", "Dunmoor");
    EXPECT_EQ(none.entry, (QVariantMap{{"networkName", "Dunmoor"}}));
}

TEST(MasterNodeCollectorReplies, Reward)
{
    const QString net = "Dunmoor";
    s_expect(ZyrCollectorReplies::reward(R"({"error":"The result block was not found","result":{}})", net, kAddr),
             {"", ZyrCollectorOutcome::Error, 14, "[respondReward] The result block was not found"});
    s_expect(ZyrCollectorReplies::reward(
                 R"({"result":{"networkName":"Dunmoor","nodeAddr":"AB12::CD34::EF56::7890"}})", net, kAddr),
             {"", ZyrCollectorOutcome::NotFound, 0, ""});
    const auto text = ZyrCollectorReplies::reward(
        R"({"result":{"networkName":"Dunmoor","nodeAddr":"AB12::CD34::EF56::7890","reward_coins_total":"12.5",
            "reward_value_total":"125","validator_addr":"v","reward_list":[]}})",
        net, kAddr);
    ASSERT_EQ(text.kind, ZyrCollectorOutcome::Found);
    EXPECT_EQ(text.entry, (QVariantMap{{"reward_coins_total", "12.5"}, {"networkName", net}, {"nodeAddr", kAddr}}));
    const auto number = ZyrCollectorReplies::reward(
        R"({"result":{"networkName":"Dunmoor","nodeAddr":"AB12::CD34::EF56::7890","reward_coins_total":12.5}})", net,
        kAddr);
    EXPECT_EQ(number.entry.value("reward_coins_total"), "");
}

TEST(MasterNodeCollectorReplies, OversizedReplyIsRefusedAsEmpty)
{
    QByteArray big = R"({"result":{"networkName":"Dunmoor","pad":")";
    big.append(QByteArray(ZyrCollectorReplies::kMaxReplyBytes, 'a'));
    big.append(R"("}})");
    s_expect(ZyrCollectorReplies::txHistory(big),
             {"", ZyrCollectorOutcome::Error, 101, "[respondTxHistory] The result is empty in the response."});
    FakeNode node;
    node.autoReply = [&big](const SentQuery&) { return big; };
    ZyrNodeIPInfo ip;
    ip.setAccess(node.access());
    QSignalSpy errors(&ip, &ZyrNodeIPInfo::nodeIPError);
    ip.processNetworksInfo({s_record("Dunmoor", kAddr)});
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toInt(), 201);
}

// --- Collectors over scripted replies --------------------------------------------------------

TEST(MasterNodeCollectors, ResultsAndSignalsPerCollector)
{
    FakeNode node;
    node.autoReply = [](const SentQuery& q) -> QByteArray {
        const QString net = q.params.value("network").toString();
        if (q.command == "ZyrGetNodeIPCommand")
            return net == "Dunmoor" ? QByteArray(R"({"result":{"AB12::CD34::EF56::7890":"10.0.0.7","port":"8079"}})")
                                    : QByteArray(R"({"error":"x"})");
        if (q.command == "ZyrBlockCountCommand")
            return QStringLiteral(R"({"result":{"networkName":"%1","blocksCount":1234}})").arg(net).toUtf8();
        return {};
    };
    ZyrNodeIPInfo ip;
    ip.setAccess(node.access());
    QSignalSpy errors(&ip, &ZyrNodeIPInfo::nodeIPError);
    QSignalSpy received(&ip, &ZyrNodeIPInfo::nodeIPReceived);
    ip.processNetworksInfo(s_three());
    EXPECT_EQ(ip.nodeIpResults().value("Dunmoor"),
              (QVariantMap{{"nodeIp", "10.0.0.7"}, {"nodePort", "8079"}}));
    EXPECT_EQ(received.count(), 1);
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(1).toString(), "[respondNodeIP]x");

    ZyrBlockCountListInfo count;
    count.setAccess(node.access());
    QSignalSpy done(&count, &ZyrNetworkCollector::processingFinished);
    count.processNetworksInfo(s_three());
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(count.blockCountResults().size(), 3);
    EXPECT_EQ(count.blockCountResults().value("Kestrel").value("blocksCount").toInt(), 1234);
}

// --- Stake data refresh -----------------------------------------------------------------------

TEST(MasterNodeStakeRefresh, ReportsChangedValuesReadingTxUnderscoreHash)
{
    FakeNode node;
    node.autoReply = [](const SentQuery& q) -> QByteArray {
        const QString net = q.params.value("network").toString();
        if (net == "Brackwater")
            return R"({"error":"down"})";
        return QStringLiteral(R"({"result":{"networkName":"%1","keys":[{"node addr":"AB12::CD34::EF56::7890",
            "stake value":"10.0","effective value":"5","related weight":"1","tx_hash":"0xNEW"}]}})")
            .arg(net)
            .toUtf8();
    };
    ZyrUpdateStakeData refresh;
    refresh.setAccess(node.access());
    QList<QStringList> updates;
    int saves = 0;
    refresh.updateData = [&](const QString& net, const QString& key, const QVariant& value) {
        updates.append({net, key, value.toString()});
    };
    refresh.saveData = [&] { ++saves; };
    QSignalSpy finished(&refresh, &ZyrAbstractMasterNodeCommand::finished);
    const QVariantMap same{{"nodeAddress", kAddr}, {"stakeValue", "10.0"}, {"effectiveValue", "5"},
                           {"relatedWeight", "1"}, {"stakeHash", "0xNEW"}};
    QVariantMap changed = same;
    changed["stakeValue"] = "10";
    changed["stakeHash"] = "0xOLD";
    refresh.tryUpdateStakeData({{"Dunmoor", changed}, {"Kestrel", same}, {"Brackwater", same}});
    ASSERT_EQ(node.sent.size(), 3);
    EXPECT_EQ(node.sent[0].params.value("network"), "Brackwater");  // the data's key order
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(updates, (QList<QStringList>{{"Dunmoor", "stakeValue", "10.0"}, {"Dunmoor", "stakeHash", "0xNEW"}}));
    EXPECT_EQ(saves, 1);
    // Nothing new to query: finished at once.
    refresh.tryUpdateStakeData({{"Dunmoor", changed}});
    EXPECT_EQ(finished.count(), 2);
    EXPECT_EQ(node.sent.size(), 3);
}
