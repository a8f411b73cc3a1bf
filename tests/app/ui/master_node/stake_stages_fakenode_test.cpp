// The stake delegation followed against the fake node: the transaction and the queue answers
// come from the test, the mempool checks go the application's way (command client,
// dispatcher, router, "MempoolCheckCommand") to the fake node, whose answers are scripted
// call by call. Timers run on a test clock.
#include "app/commands/framework/zyr_task_runner.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/wallet/register_wallet_commands.h"
#include "app/ui/master_node/zyr_master_node_keys.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/master_node/zyr_stake_stages.h"
#include "tests/app/ui/master_node/stage_test_clock.h"
#include "tests/app/ui/networks/networks_test_util.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_time.h"

#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kMempool = QStringLiteral("MempoolCheckCommand");
const QString kCheckKey = QStringLiteral("mempool check");
const QString kPending = QStringLiteral(R"({"result":[{"find":true,"hash":"0xT1","net":"Dunmoor","source":"mempool"}]})");
// The result is an array here, while the replies built in stake_stages_test.cpp hold a bare
// object. The hash inside the atom (0xAB) differs from the transaction hash (0xT1), so a check
// that followed the wrong one would show up in the recorded words.
const QString kAccepted = QStringLiteral(
    R"({"result":[{"find":true,"hash":"0xT1","net":"Dunmoor","source":"chain",)"
    R"("atom":{"hash":"0xAB","ledger_response_code":"ZYR_LEDGER_TX_CHECK_OK"}}]})");

class StakeStageOnFakeNode : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        if (ZyrTaskRunner::isShutDown())
            GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
        // The node is shared by the suite, so records and scripts of an earlier test would
        // otherwise count in checkLines().
        s_node->clear();
        registerWalletCommands(ZyrWorkerFactory::instance());
        // The router's provider is the one hub the screens' tests share in this process.
        ASSERT_TRUE(NetworksTest::routerHub(s_node->url()));

        ZyrStakeStageAccess access = ZyrStakeStageAccess::defaults();
        access.clock = &clock;
        access.nodeUrl = [] { return QString::fromStdString(s_node->url()); };
        // The default runner is copied before the member is replaced; the new lambda then calls
        // the copy and not itself.
        auto toNode = access.runCommand;
        access.runCommand = [this, toNode](const QString& command, const QVariantMap& params, bool ui,
                                           QObject* receiver, std::function<void(const ZyrCommandResult&)> onResult) {
            if (command == kMempool) {
                toNode(command, params, ui, receiver, [this, onResult](const ZyrCommandResult& r) {
                    // Counted for a stage that has been cancelled too, so a test can wait for an
                    // answer that the stage is expected to ignore.
                    ++mempoolAnswers;
                    onResult(r);
                });
                return;
            }
            // The transaction is sent into the queue, which hands it over at once.
            const QByteArray answer = command.startsWith(QLatin1String("ZyrTx"))
                                          ? QByteArray(R"({"result":{"tx_hash":"0xT1","queueHash":"0xQ1"}})")
                                          : QByteArray(R"({"result":{"queueHash":"0xQ1","state":"notFound"}})");
            // Answered inside the call, so stakeDelegate() runs through the transaction and the
            // first queue poll and has asked for its first mempool check before it returns. The
            // queue's "notFound" means that the transaction has left it, and 0xT1 is known from
            // the transaction's answer.
            onResult(ZyrCommandResult::fromReply(answer));
        };
        stage.setAccess(access);
        stage.stageCompleted = [this] { ++completed; };
        stage.stopCreation = [this](int code, const QString&) { stops.append(code); };
    }
    // The task runner is shared by the whole process, so the poster must not stay set for the
    // tests that follow.
    void TearDown() override { ZyrTaskRunner::setMainThreadPoster(nullptr); }

    QVariantMap record() const
    {
        return {{MasterNode::STAKE_VALUE_KEY, QStringLiteral("10")},
                {MasterNode::STAKE_WALLET_NAME_KEY, QStringLiteral("stake_wallet")},
                {MasterNode::CERT_NAME_KEY, QStringLiteral("node.signer")},
                {MasterNode::NETWORK_KEY, QStringLiteral("Dunmoor")},
                {MasterNode::NODE_ADDR_KEY, QStringLiteral("AB12::CD34::EF56::7890")},
                {MasterNode::WALLET_ADDR_KEY, QStringLiteral("W1")}};
    }
    // Waits in real time with the event loop running, because the node's answers arrive through
    // it. The stage's own delays stand still meanwhile and pass only with clock.advance().
    bool waitForAnswers(int n) { return QTest::qWaitFor([&] { return mempoolAnswers >= n; }, zyr_test::scaled_ms(20000)); }
    QStringList checkLines() const
    {
        // Keeps the records whose first word is "mempool" and returns their keys; three checks
        // give three times "script mempool check".
        QStringList out;
        for (const QJsonValue& r : s_node->records()) {
            const QJsonArray words = r.toObject().value("words").toArray();
            if (words.at(0).toString() == "mempool")
                out << r.toObject().value("key").toString();
        }
        return out;
    }

    // Declared before the stage, which is given its address, so it is destroyed after the stage.
    StageTestClock clock;
    ZyrStakeDelegate stage;
    int mempoolAnswers = 0;
    int completed = 0;
    QList<int> stops;
};

}  // namespace

TEST_F(StakeStageOnFakeNode, DelegationIsFollowedFromQueueToChain)
{
    // Waiting in the mempool, then no answer at all, then accepted in the chain.
    s_node->setScript(kCheckKey, {kPending, std::nullopt, kAccepted});
    stage.stakeDelegate(record());
    ASSERT_TRUE(waitForAnswers(1));
    EXPECT_EQ(completed, 0);
    clock.advance(ZyrStakeStage::kRetryMs);
    // The check without an answer must still come back through the result callback, or the count
    // would stay at 1 and this wait would fail.
    ASSERT_TRUE(waitForAnswers(2));
    EXPECT_EQ(completed, 0);
    clock.advance(ZyrStakeStage::kReplyWaitMs);  // the lost answer counts as "still pending"
    clock.advance(ZyrStakeStage::kRetryMs);
    ASSERT_TRUE(waitForAnswers(3));
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(stops.isEmpty());
    EXPECT_EQ(checkLines(), QStringList(3, QStringLiteral("script mempool check")));
    // Every check asked about the delegation's hash on its network.
    for (const QJsonValue& r : s_node->records()) {
        const QStringList words = r.toObject().value("words").toVariant().toStringList();
        EXPECT_NE(words.indexOf("0xT1"), -1) << words.join(' ').toStdString();
        EXPECT_NE(words.indexOf("Dunmoor"), -1) << words.join(' ').toStdString();
    }
}

TEST_F(StakeStageOnFakeNode, CancelledDelegationIgnoresItsLateAnswer)
{
    s_node->setScript(kCheckKey, {kAccepted});
    // The half second of real delay keeps the answer on its way while the next two lines start the
    // delegation and cancel it.
    s_node->setSwitch(kCheckKey, QStringLiteral("delay"), {{"seconds", 0.5}});
    stage.stakeDelegate(record());
    stage.cencelRegistration();
    ASSERT_TRUE(waitForAnswers(1));
    clock.advance(ZyrStakeStage::kReplyWaitMs + ZyrStakeStage::kRetryMs);
    // Gives the event loop time to carry out a check that a timer might have started wrongly;
    // without it the count of one below could pass too early.
    QTest::qWait(50);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(stops.isEmpty());
    EXPECT_EQ(checkLines().size(), 1);
    EXPECT_TRUE(stage.registrationRecord().isEmpty());
}
