// The stage base and the stake delegation and invalidation stages, with a test clock, a
// node whose answers the test gives call by call, and an owner that records every report.
#include "app/ui/master_node/zyr_master_node_keys.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/master_node/zyr_stake_stages.h"
#include "tests/app/ui/master_node/stage_test_clock.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

namespace {

// One command as the stage issued it. The reply callback is kept, so a test can answer after the
// call has returned, answer twice, or answer a run that has been cancelled.
struct Sent {
    QString command;
    QVariantMap params;
    bool ui;
    std::function<void(const ZyrCommandResult&)> reply;
};

// Answers each command from its script, one entry per call, at once; an entry without a
// text, or an exhausted script, leaves the call unanswered (the test may answer it later).
struct ScriptedNode {
    std::vector<Sent> sent;
    std::map<QString, std::vector<std::optional<QByteArray>>> script;

    ZyrStakeStageAccess access(StageTestClock* clock)
    {
        // The lambda below captures this node, so the node must stay at its address for as long as
        // a stage uses the access.
        ZyrStakeStageAccess a;
        a.nodeUrl = [] { return QStringLiteral("http://127.0.0.1:8079"); };
        a.certFolder = [] { return QStringLiteral("/opt/node/var/lib/ca"); };
        a.dataPath = [] { return QStringLiteral("/home/user/wallet/data"); };
        a.clock = clock;
        a.runCommand = [this](const QString& command, const QVariantMap& params, bool ui, QObject*,
                              std::function<void(const ZyrCommandResult&)> onResult) {
            // Recorded before it is answered, because an answer may send the next command from
            // inside onResult. The list therefore stays in the order of sending: transaction,
            // queue poll, mempool check.
            sent.push_back({command, params, ui, onResult});
            // A command that has no script gets an empty one here and so stays unanswered.
            auto& queue = script[command];
            if (queue.empty())
                return;
            // The entry is copied and removed before the reply runs. The copy is needed because
            // the erase ends the front element, and the removal comes first so that a call made
            // from inside the reply finds the next entry and not this one again.
            const std::optional<QByteArray> answer = queue.front();
            queue.erase(queue.begin());
            if (answer)
                onResult(ZyrCommandResult::fromReply(*answer));
        };
        return a;
    }
    int count(const QString& command) const
    {
        int n = 0;
        for (const Sent& s : sent)
            n += s.command == command;
        return n;
    }
    // The latest call of this command, or null if there was none. The pointer leads into the
    // vector, so it must not be kept across another send, which may move the elements.
    const Sent* last(const QString& command) const
    {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->command == command)
                return &*it;
        return nullptr;
    }
};

// Records what a stage reports, in order of arrival. It sets the plain callbacks and not the ones
// that name their stage, and it must outlive its use by the stage, since the callbacks write into
// it.
struct Owner {
    QList<QPair<QString, QVariant>> added;
    QStringList removed;
    QList<QPair<int, QString>> stops;
    int completed = 0;

    void watch(ZyrAbstractMasterNodeCommand& stage)
    {
        stage.addData = [this](const QString& k, const QVariant& v) { added.append({k, v}); };
        stage.removeData = [this](const QString& k) { removed.append(k); };
        stage.stopCreation = [this](int code, const QString& m) { stops.append({code, m}); };
        stage.stageCompleted = [this] { ++completed; };
    }
    QList<int> codes() const
    {
        QList<int> out;
        for (const auto& s : stops)
            out.append(s.first);
        return out;
    }
};

// Without a txHash the key is still in the reply, with an empty text: queueReply("0xQ1", "queue")
// holds "txHash":"". That is how a test expresses a queue answer that names no transaction.
QByteArray queueReply(const QString& queueHash, const QString& state, const QString& txHash = {})
{
    return QStringLiteral(R"({"result":{"queueHash":"%1","state":"%2","txHash":"%3","walletAddr":"W1"}})")
        .arg(queueHash, state, txHash)
        .toUtf8();
}

// The atom is raw JSON and goes in with its own leading comma, so leaving it out still gives a
// valid object: the mempool form ends in "source":"mempool"}}. The texts are put in by one arg()
// call, so a percent sign within one of them is not taken for a placeholder.
QByteArray ledgerReply(const QString& hash, const QString& source, const QString& atom = {})
{
    return QStringLiteral(R"({"result":{"find":true,"hash":"%1","net":"Dunmoor","source":"%2"%3}})")
        .arg(hash, source, atom.isEmpty() ? QString() : QStringLiteral(R"(,"atom":%1)").arg(atom))
        .toUtf8();
}

QByteArray okAtom()
{
    return ledgerReply(QStringLiteral("0xT1"), QStringLiteral("chain"),
                       QStringLiteral(R"({"ledger_response_code":"ZYR_LEDGER_TX_CHECK_OK"})"));
}

// A record as it stands before anything was sent: it has no queue hash and no stake hash. Tests of
// a resume or an invalidation insert those themselves. The stake is a text in coins, not in the
// smallest unit.
QVariantMap s_record(const QString& stake = QStringLiteral("10"))
{
    return {{MasterNode::STAKE_VALUE_KEY, stake},
            {MasterNode::STAKE_WALLET_NAME_KEY, QStringLiteral("stake_wallet")},
            {MasterNode::CERT_NAME_KEY, QStringLiteral("node.signer")},
            {MasterNode::NETWORK_KEY, QStringLiteral("Dunmoor")},
            {MasterNode::NODE_ADDR_KEY, QStringLiteral("AB12::CD34::EF56::7890")},
            {MasterNode::WALLET_ADDR_KEY, QStringLiteral("W1")}};
}

const QString kTx = QStringLiteral("ZyrTxStakeDelegate");
const QString kQueue = QStringLiteral("ZyrCheckQueueTransactionCommand");
const QString kMempool = QStringLiteral("MempoolCheckCommand");

class StakeStage : public testing::Test {
protected:
    void SetUp() override
    {
        // The access has to be in place before the first command, since it carries the clock and
        // the command runner.
        stage.setAccess(node.access(&clock));
        owner.watch(stage);
    }
    // A delegation sent and answered with queue hash 0xQ1.
    void sendToQueue()
    {
        // Replaces the script for this command and leaves the queue's script alone, so a caller
        // can set the queue answers first. The transaction is answered within the call, and the
        // first queue poll has been sent by the time stakeDelegate() returns.
        node.script[kTx] = {QByteArray(R"({"result":{"queueHash":"0xQ1"}})")};
        stage.stakeDelegate(s_record());
    }
    // ... then taken from the queue as 0xT1.
    void sendToLedger()
    {
        // The first answer is used by the poll that sendToQueue() causes at once and gives the
        // transaction hash 0xT1. The second is used by the poll at kPollMs and says that the queue
        // no longer has the transaction, which starts the ledger check. The clock therefore stands
        // at kPollMs afterwards.
        node.script[kQueue] = {queueReply("0xQ1", "mempool", "0xT1"), queueReply("0xQ1", "notFound")};
        sendToQueue();
        clock.advance(ZyrStakeStage::kPollMs);
    }

    // The stage comes last so that it is destroyed first, while the clock, the node and the owner
    // that it points to still exist.
    StageTestClock clock;
    ScriptedNode node;
    Owner owner;
    ZyrStakeDelegate stage;
};

}  // namespace

// --- Stage base --------------------------------------------------------------------------

TEST(MasterNodeStageBase, RecordsValuesAndReportsOnlyThroughSetCallbacks)
{
    ZyrStakeDelegate stage;
    // Without callbacks nothing is called and nothing throws; the record still grows.
    stage.addDataMasterNodeInfo(QStringLiteral("stakeHash"), QStringLiteral("0xA"));
    stage.removeOwnerData(QStringLiteral("stakeHash"));
    stage.updateMasterNodeData(QStringLiteral("Dunmoor"), QStringLiteral("k"), 1);
    stage.saveOwnerData();
    stage.stageComplated();
    stage.stopCreationMasterNode(6, QStringLiteral("x"));
    EXPECT_EQ(stage.registrationRecord().value("stakeHash"), "0xA");

    Owner owner;
    owner.watch(stage);
    stage.addDataMasterNodeInfo(QStringLiteral("stakeHash"), QStringLiteral("0xB"));
    ASSERT_EQ(owner.added.size(), 1);
    EXPECT_EQ(owner.added[0].second, "0xB");
    EXPECT_EQ(stage.registrationRecord().value("stakeHash"), "0xB");
    // Asking the owner to drop a value leaves the stage's own record.
    stage.removeOwnerData(QStringLiteral("stakeHash"));
    EXPECT_EQ(owner.removed, QStringList{"stakeHash"});
    EXPECT_EQ(stage.registrationRecord().value("stakeHash"), "0xB");

    // Cancelling clears the record, and a second cancel on the empty record must be harmless too.
    stage.cencelRegistration();
    EXPECT_TRUE(stage.registrationRecord().isEmpty());
    stage.cencelRegistration();
    EXPECT_TRUE(stage.registrationRecord().isEmpty());
}

TEST(MasterNodeStageBase, ReportsNameTheirStageWhenTheOwnerAsks)
{
    ZyrStakeDelegate delegate;
    ZyrSrvStakeInvalidateStage invalidate;
    QList<QPair<int, int>> reports;  // (stage, code); code -1 for completion
    // The casts give both elements the same pointer type; the braced list could not be deduced
    // from two different ones.
    for (ZyrAbstractMasterNodeCommand* s : {static_cast<ZyrAbstractMasterNodeCommand*>(&delegate),
                                            static_cast<ZyrAbstractMasterNodeCommand*>(&invalidate)}) {
        // Both kinds of callback are set, so the test also fixes which one wins: with the named
        // one present, the plain one must stay silent.
        s->stageCompleted = [] { ADD_FAILURE() << "the plain callback is used instead of the named one"; };
        s->stageCompletedBy = [&](int stage) { reports.append({stage, -1}); };
        s->stopCreationBy = [&](int stage, int code, const QString&) { reports.append({stage, code}); };
    }
    delegate.stageComplated();
    invalidate.stopCreationMasterNode(6, QStringLiteral("x"));
    EXPECT_EQ(reports, (QList<QPair<int, int>>{{Zyr::MasterNodeTypes::SENDING_STAKE, -1},
                                               {Zyr::MasterNodeTypes::BACK_STAKE, 6}}));
}

// --- Stake value -------------------------------------------------------------------------

TEST(StakeAmount, CoinTextsBecomeMivantoAndAnythingElseIsRefused)
{
    // One coin is 10^18 of the smallest unit, so eighteen decimals are the limit:
    // "0.000000000000000001" gives 1, and one more zero is refused below. "10" gives 10^19, which
    // is beyond the signed 64-bit maximum of about 9.22 * 10^18, so the results are compared as
    // texts. Spaces around the number are accepted, a space inside it is not.
    const std::vector<std::pair<const char*, const char*>> good{
        {"10", "10000000000000000000"},   {"0.5", "500000000000000000"},
        {".5", "500000000000000000"},     {"12.", "12000000000000000000"},
        {"12.0", "12000000000000000000"}, {"0.000000000000000001", "1"},
        {" 3 ", "3000000000000000000"}};
    for (const auto& [value, mivanto] : good) {
        QString out;
        EXPECT_TRUE(ZyrStakeStage::stakeAmount(QString::fromLatin1(value), &out)) << value;
        EXPECT_EQ(out, QLatin1String(mivanto)) << value;
    }
    for (const char* value : {"", "0", "0.0", ".", "1,5", "abc", "1.5.7", "12..3", ".5.7", "-1", "1e5",
                              "0.0000000000000000001", "1 000"})
        EXPECT_FALSE(ZyrStakeStage::stakeAmount(QString::fromLatin1(value), nullptr)) << value;
}

// --- Delegation ----------------------------------------------------------------------------

TEST_F(StakeStage, SendsTheDelegationInTheUiSessionWithTheRecordsValues)
{
    // The node has no script here, so the transaction stays unanswered and the parameters can be
    // checked on their own. The amount shows the conversion: ".5" becomes 500000000000000000.
    stage.stakeDelegate(s_record(QStringLiteral(".5")));
    ASSERT_EQ(node.sent.size(), 1u);
    EXPECT_EQ(node.sent[0].command, kTx);
    EXPECT_TRUE(node.sent[0].ui);
    EXPECT_EQ(node.sent[0].params, (QVariantMap{{"wallet", "stake_wallet"},
                                                {"pathCert", "/opt/node/var/lib/ca"},
                                                {"certName", "node.signer"},
                                                {"amount", "500000000000000000"},
                                                {"network", "Dunmoor"},
                                                {"nodeUrl", "http://127.0.0.1:8079"},
                                                {"dataPath", "/home/user/wallet/data"},
                                                {"nodeAddr", "AB12::CD34::EF56::7890"}}));
    clock.advance(60000);  // polling starts only with a hash
    EXPECT_EQ(node.sent.size(), 1u);
}

TEST_F(StakeStage, RefusesABadStakeValueBeforeAnyCommand)
{
    for (const char* value : {"", "0", "1,5", "abc"}) {
        stage.stakeDelegate(s_record(QString::fromLatin1(value)));
        ASSERT_FALSE(owner.stops.isEmpty()) << value;
        EXPECT_EQ(owner.stops.last().first, ZyrStakeStage::kBadStakeValueCode) << value;
    }
    QVariantMap noValue = s_record();
    noValue.remove(MasterNode::STAKE_VALUE_KEY);
    stage.stakeDelegate(noValue);
    // Four bad texts and the record without the key make five stops; a missing value is refused
    // just as an empty one is.
    EXPECT_EQ(owner.stops.size(), 5);
    EXPECT_TRUE(node.sent.empty());
}

TEST_F(StakeStage, TransactionAnswersWithoutAHashOrWithAnErrorStopTheStage)
{
    // The four answers are used in turn by the four runs below. A reply with an error gives code
    // 8, with or without an errorCode, while a reply that has no hash or cannot be parsed gives 9.
    node.script[kTx] = {QByteArray(R"({"error":"Not enough funds"})"), QByteArray(R"({"result":{"success":true}})"),
                        QByteArray("not json"),
                        QByteArray(R"({"error":"User rejected the transaction","errorCode":-32001})")};
    for (int i = 0; i < 4; ++i)
        stage.stakeDelegate(s_record());
    EXPECT_EQ(owner.codes(), (QList<int>{8, 9, 9, 8}));
    EXPECT_EQ(owner.stops[1].second, "There was a problem with the detention of tokens, we need to make another attempt.");
    clock.advance(60000);
    // The minute on the clock shows that none of the failed runs left a poll timer behind.
    EXPECT_EQ(node.count(kQueue), 0);
}

TEST_F(StakeStage, QueueHashIsRecordedAndPolledAtOnceAndEveryFiveSeconds)
{
    sendToQueue();
    ASSERT_EQ(owner.added.size(), 1);
    EXPECT_EQ(owner.added[0], (QPair<QString, QVariant>{"queueHash", "0xQ1"}));
    ASSERT_EQ(node.count(kQueue), 1);
    const Sent* q = node.last(kQueue);
    EXPECT_FALSE(q->ui);
    EXPECT_EQ(q->params, (QVariantMap{{"queueHash", "0xQ1"}, {"wallet_address", "W1"},
                                      {"nodeUrl", "http://127.0.0.1:8079"}}));
    // One millisecond short of the interval nothing may be sent; the last millisecond brings the
    // second poll.
    clock.advance(ZyrStakeStage::kPollMs - 1);
    EXPECT_EQ(node.count(kQueue), 1);
    clock.advance(1);
    EXPECT_EQ(node.count(kQueue), 2);
    // An answer about another queue hash, or in a queue state, changes nothing.
    node.last(kQueue)->reply(ZyrCommandResult::fromReply(queueReply("0xOTHER", "notFound", "0xT9")));
    node.last(kQueue)->reply(ZyrCommandResult::fromReply(queueReply("0xQ1", "queue")));
    EXPECT_EQ(owner.added.size(), 1);
    EXPECT_TRUE(stage.isPolling());
    clock.advance(2 * ZyrStakeStage::kPollMs);
    // Polls have now gone out at 0, 1, 2 and 3 times kPollMs, which makes four, although the later
    // two were never answered. A missing answer does not hold up the next poll.
    EXPECT_EQ(node.count(kQueue), 4);
    EXPECT_EQ(node.count(kMempool), 0);
    EXPECT_TRUE(owner.stops.isEmpty());
}

TEST_F(StakeStage, FollowsTheTransactionFromQueueToChain)
{
    sendToLedger();
    EXPECT_EQ(owner.added.last(), (QPair<QString, QVariant>{"stakeHash", "0xT1"}));
    EXPECT_FALSE(stage.isPolling());
    ASSERT_EQ(node.count(kMempool), 1);
    EXPECT_EQ(node.last(kMempool)->params, (QVariantMap{{"nodeMode", "local"},
                                                        {"nodeUrl", "http://127.0.0.1:8079"},
                                                        {"network", "Dunmoor"},
                                                        {"tx_hash", "0xT1"}}));
    // A queue answer of an older tick that comes now must not start a second check.
    node.sent[1].reply(ZyrCommandResult::fromReply(queueReply("0xQ1", "notFound")));
    EXPECT_EQ(node.count(kMempool), 1);

    node.last(kMempool)->reply(ZyrCommandResult::fromReply(okAtom()));
    EXPECT_EQ(owner.completed, 1);
    EXPECT_TRUE(owner.stops.isEmpty());
    EXPECT_TRUE(stage.registrationRecord().isEmpty());
    // The count is taken after completion, so the hour that follows shows that no timer of the
    // finished run sends anything more.
    const size_t sent = node.sent.size();
    clock.advance(3600 * 1000);
    EXPECT_EQ(node.sent.size(), sent);
}

TEST_F(StakeStage, QueueIsAskedWithTheAnswersWalletAddressWhenTheRecordHasNone)
{
    // The answer of a wallet whose queue was idle: the transaction was already made.
    node.script[kTx] = {QByteArray(R"({"result":{"success":true,"tx_hash":"0xT1","queueHash":"0xQ1",)"
                                   R"("wallet_address":"W7"}})")};
    QVariantMap record = s_record();
    record.remove(MasterNode::WALLET_ADDR_KEY);
    stage.stakeDelegate(record);
    ASSERT_EQ(node.count(kQueue), 1);
    EXPECT_EQ(node.last(kQueue)->params.value("wallet_address"), "W7");
    EXPECT_EQ(owner.added.size(), 2);  // the two hashes; the address is the stage's own
}

TEST_F(StakeStage, LeavingTheQueueWithoutATransactionHashIsARejection)
{
    // This answer is used by the immediate first poll, so the stop comes without moving the clock.
    // Neither the transaction's answer nor this one has given a transaction hash, so there is
    // nothing to look up in the ledger.
    node.script[kQueue] = {queueReply("0xQ1", "notFound")};
    sendToQueue();
    EXPECT_EQ(owner.codes(), QList<int>{ZyrStakeStage::kRejectedCode});
    clock.advance(60000);
    EXPECT_EQ(node.count(kQueue), 1);
    EXPECT_EQ(node.count(kMempool), 0);
}

TEST_F(StakeStage, LedgerAnswersDecideTheOutcome)
{
    struct Case {
        const char* name;
        QByteArray reply;
        int completed;
        QList<int> codes;
        bool retries;  // another check 2000 ms later
    };
    const std::vector<Case> cases{
        {"accepted", okAtom(), 1, {}, false},
        {"no error text", ledgerReply("0xT1", "chain", R"({"ledger_response_code":"Tx: No error"})"), 1, {}, false},
        {"other code", ledgerReply("0xT1", "chain", R"({"ledger_response_code":"ZYR_LEDGER_TX_CHECK_FAIL"})"), 0,
         {6}, false},
        {"not found", QByteArray(R"({"result":{"find":false,"hash":"0xT1","net":"Dunmoor"}})"), 0, {6}, false},
        {"still in mempool", ledgerReply("0xT1", "mempool"), 0, {}, true},
        {"atom without code", ledgerReply("0xT1", "chain", R"({"hash":"0xAB"})"), 0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owner caseOwner;
        ScriptedNode caseNode;
        ZyrStakeDelegate s;
        // The cases share the fixture's clock, which runs on from one to the next. Owner, node and
        // stage are new each time, so the counts start from zero.
        s.setAccess(caseNode.access(&clock));
        caseOwner.watch(s);
        // The transaction hash is already in this answer. That is why the "notFound" of the first
        // poll leads on to the ledger check here, where the same queue answer without a known hash
        // is a rejection. The whole path runs before stakeDelegate() returns.
        caseNode.script[kTx] = {QByteArray(R"({"result":{"tx_hash":"0xT1","queueHash":"0xQ1"}})")};
        caseNode.script[kQueue] = {queueReply("0xQ1", "notFound")};
        // The script holds a single ledger answer, so the second check of a retrying case stays
        // unanswered and cannot change the result.
        caseNode.script[kMempool] = {c.reply};
        s.stakeDelegate(s_record());
        EXPECT_EQ(caseOwner.completed, c.completed);
        EXPECT_EQ(caseOwner.codes(), c.codes);
        // A failed delegation asks the owner to drop both hashes, the stake hash first. A pending
        // or accepted one asks for nothing.
        EXPECT_EQ(caseOwner.removed, c.codes.isEmpty() ? QStringList() : QStringList({"stakeHash", "queueHash"}));
        clock.advance(ZyrStakeStage::kRetryMs - 1);
        EXPECT_EQ(caseNode.count(kMempool), 1);
        clock.advance(1);
        EXPECT_EQ(caseNode.count(kMempool), c.retries ? 2 : 1);
        if (!c.codes.isEmpty()) {
            EXPECT_EQ(s.registrationRecord().value("stakeHash"), "0xT1");  // the stage keeps its own copy
        }
    }
}

TEST_F(StakeStage, ResumeWithoutAQueueHashReportsOnEveryTick)
{
    stage.tryCheckStakeDelegate(s_record());
    EXPECT_EQ(owner.codes(), QList<int>{ZyrStakeStage::kNoQueueHashCode});
    // The first report comes at once, and two intervals add one each, which makes three. The
    // missing hash does not end the polling; only the cancel below does, after which the count
    // stays at three.
    clock.advance(2 * ZyrStakeStage::kPollMs);
    EXPECT_EQ(owner.codes(), (QList<int>{4, 4, 4}));
    EXPECT_EQ(owner.stops[0].second, "No stake delegate hash found in the queue.");
    EXPECT_TRUE(node.sent.empty());
    stage.cencelRegistration();
    clock.advance(2 * ZyrStakeStage::kPollMs);
    EXPECT_EQ(owner.stops.size(), 3);
}

TEST_F(StakeStage, PendingLedgerFollowUpEndsAfterThirtyMinutesKeepingTheHashes)
{
    sendToLedger();
    int answered = 0;
    // The node keeps answering "mempool", and once gives no answer at all.
    while (owner.stops.isEmpty() && clock.now < 2 * ZyrStakeStage::kLedgerBoundMs) {
        // Passes 0, 1 and 2 are answered, pass 3 is left out, and the answers resume with pass 4.
        // The stage has to get over the gap by its own reply timeout.
        if (answered++ != 3)
            node.last(kMempool)->reply(ZyrCommandResult::fromReply(ledgerReply("0xT1", "mempool")));
        clock.advance(ZyrStakeStage::kReplyWaitMs);
    }
    EXPECT_EQ(owner.codes(), QList<int>{ZyrStakeStage::kLedgerTimeoutCode});
    // The bound runs from the start of the ledger check, which sendToLedger() reaches at kPollMs,
    // not from the sending at time 0. The upper limit leaves room for the coarse steps of the
    // loop.
    EXPECT_GE(clock.now, ZyrStakeStage::kPollMs + ZyrStakeStage::kLedgerBoundMs);
    EXPECT_LE(clock.now, ZyrStakeStage::kPollMs + ZyrStakeStage::kLedgerBoundMs + 2 * ZyrStakeStage::kReplyWaitMs);
    EXPECT_TRUE(owner.removed.isEmpty());
    const size_t sent = node.sent.size();
    clock.advance(3600 * 1000);
    EXPECT_EQ(node.sent.size(), sent);
    EXPECT_EQ(owner.completed, 0);
}

// A transaction that stays in the wallet's queue (or whose queue answers cannot be read) ends
// the queue follow-up after thirty minutes with the same stop, its hashes kept for a retry;
// the retry follows the same queue hash without sending again.
TEST_F(StakeStage, TransactionThatStaysInTheQueueStopsAfterThirtyMinutesKeepingItsHash)
{
    // The first poll learns the transaction hash, the second gets an error, the third is told that
    // the transaction is still queued, and the later ones get no answer. None of these may end the
    // polling or start a ledger check before the bound.
    node.script[kQueue] = {queueReply("0xQ1", "mempool", "0xT1"), QByteArray(R"({"error":"node down"})"),
                           queueReply("0xQ1", "queue")};
    sendToQueue();
    while (owner.stops.isEmpty() && clock.now < 2 * ZyrStakeStage::kQueueBoundMs)
        clock.advance(ZyrStakeStage::kPollMs);
    EXPECT_EQ(owner.codes(), QList<int>{ZyrStakeStage::kLedgerTimeoutCode});
    // Here the bound counts from time 0, when the first poll went out, and the loop moves in steps
    // of kPollMs, which is the tolerance allowed above it.
    EXPECT_GE(clock.now, ZyrStakeStage::kQueueBoundMs);
    EXPECT_LE(clock.now, ZyrStakeStage::kQueueBoundMs + ZyrStakeStage::kPollMs);
    EXPECT_FALSE(stage.isPolling());
    EXPECT_TRUE(owner.removed.isEmpty());
    EXPECT_EQ(node.count(kMempool), 0);
    const size_t sent = node.sent.size();
    clock.advance(3600 * 1000);
    EXPECT_EQ(node.sent.size(), sent) << "nothing is asked after the stop";

    // Retry: the recorded queue hash is followed, nothing is sent again.
    QVariantMap record = s_record();
    record.insert(MasterNode::QUEUE_HASH_KEY, QStringLiteral("0xQ1"));
    record.insert(MasterNode::STAKE_HASH_KEY, QStringLiteral("0xT1"));
    // The resumed poll is answered at once. With the stake hash taken from the record, the ledger
    // check follows without any move of the clock.
    node.script[kQueue] = {queueReply("0xQ1", "notFound")};
    stage.tryCheckStakeDelegate(record);
    EXPECT_EQ(node.count(kTx), 1);
    EXPECT_EQ(node.count(kMempool), 1) << "the transaction left the queue: its ledger check follows";
}

TEST_F(StakeStage, CancelledRunIgnoresLateAnswersAndTimers)
{
    // A transaction answer after the cancel records nothing and starts no polling.
    stage.stakeDelegate(s_record());
    stage.cencelRegistration();
    // With no script the transaction was left open, and its answer is given only now that the run
    // is cancelled. The queue hash in it would start the polling in a live run.
    node.sent[0].reply(ZyrCommandResult::fromReply(QByteArray(R"({"result":{"queueHash":"0xQ1"}})")));
    clock.advance(60000);
    EXPECT_TRUE(owner.added.isEmpty());
    EXPECT_EQ(node.sent.size(), 1u);

    // Cancelled while the ledger check waits: the answer and the scheduled retry do nothing.
    node.sent.clear();
    sendToLedger();
    // This answer is given before the cancel, so a retry is already scheduled when the run ends.
    // The count of one at the end shows that the retry did not send.
    node.last(kMempool)->reply(ZyrCommandResult::fromReply(ledgerReply("0xT1", "mempool")));
    stage.cencelRegistration();
    clock.advance(60000);
    // An accepting answer is the strictest test here, since in a live run it would complete the
    // stage.
    node.last(kMempool)->reply(ZyrCommandResult::fromReply(okAtom()));
    EXPECT_EQ(owner.completed, 0);
    EXPECT_TRUE(owner.stops.isEmpty());
    EXPECT_EQ(node.count(kMempool), 1);
}

// --- Invalidation --------------------------------------------------------------------------

namespace {

class StakeInvalidation : public testing::Test {
protected:
    void SetUp() override
    {
        stage.setAccess(node.access(&clock));
        owner.watch(stage);
    }
    StageTestClock clock;
    ScriptedNode node;
    Owner owner;
    ZyrSrvStakeInvalidateStage stage;
};

}  // namespace

TEST_F(StakeInvalidation, InvalidatesTheDelegationAndKeepsItsHashesOnFailure)
{

    QVariantMap record = s_record(QStringLiteral("0.5"));
    record.insert(MasterNode::STAKE_HASH_KEY, QStringLiteral("0xDELEG"));
    record.insert(MasterNode::QUEUE_HASH_KEY, QStringLiteral("0xQDELEG"));
    node.script[QStringLiteral("ZyrTxStakeInvalidate")] = {QByteArray(R"({"result":{"queueHash":"0xQ2"}})")};
    // The invalidation is a transaction of its own with its own hashes: 0xQ2 is polled, and the
    // first poll gives 0xINV. The second poll finds the queue left and leads to the ledger check,
    // which is refused with code 6.
    node.script[kQueue] = {queueReply("0xQ2", "mempool", "0xINV"), queueReply("0xQ2", "notFound")};
    node.script[kMempool] = {ledgerReply("0xINV", "chain", R"({"ledger_response_code":"ZYR_LEDGER_TX_CHECK_FAIL"})")};
    stage.stakeInvalidate(record);
    ASSERT_FALSE(node.sent.empty());
    // The transaction is told the hash of the delegation that it undoes, 0xDELEG, and the stake of
    // 0.5 coins as 500000000000000000.
    EXPECT_EQ(node.sent[0].params, (QVariantMap{{"network", "Dunmoor"},
                                                {"tx_hash", "0xDELEG"},
                                                {"wallet", "stake_wallet"},
                                                {"amount", "500000000000000000"},
                                                {"nodeUrl", "http://127.0.0.1:8079"},
                                                {"dataPath", "/home/user/wallet/data"}}));
    EXPECT_TRUE(node.sent[0].ui);
    EXPECT_EQ(node.sent[1].params.value("queueHash"), "0xQ2");
    clock.advance(ZyrStakeStage::kPollMs);
    // The hashes go under keys of their own, so those of the delegation are not overwritten in the
    // record.
    EXPECT_EQ(owner.added, (QList<QPair<QString, QVariant>>{{"queueInvalidateHash", "0xQ2"},
                                                            {"stakeInavalidateHash", "0xINV"}}));
    EXPECT_EQ(node.last(kMempool)->params.value("tx_hash"), "0xINV");
    EXPECT_EQ(owner.codes(), QList<int>{6});
    // Unlike a failed delegation, a failed invalidation does not ask the owner to drop its hashes.
    // The resume below depends on the queue hash that stays in the record.
    EXPECT_TRUE(owner.removed.isEmpty());

    // A resume polls the same queue hash again.
    owner.stops.clear();
    stage.checkStakeInvalidate(stage.registrationRecord());
    EXPECT_EQ(node.last(kQueue)->params.value("queueHash"), "0xQ2");
}

TEST_F(StakeInvalidation, RefusesWithoutTheDelegationHashAndReportsItsOwnCodes)
{
    // The record has no delegation hash, so there is nothing to invalidate and the stage stops
    // before it sends a command.
    stage.stakeInvalidate(s_record());
    EXPECT_EQ(owner.codes(), QList<int>{ZyrStakeStage::kNoStakeHashCode});
    EXPECT_TRUE(node.sent.empty());

    // The hash is present now, so the stage gets as far as the stake value and stops there, again
    // without sending.
    QVariantMap record = s_record(QStringLiteral("abc"));
    record.insert(MasterNode::STAKE_HASH_KEY, QStringLiteral("0xDELEG"));
    stage.stakeInvalidate(record);
    EXPECT_EQ(owner.codes().last(), ZyrStakeStage::kBadStakeValueCode);
    EXPECT_TRUE(node.sent.empty());

    // An answer without an error and without a hash is code 19 here; the delegation reports the
    // same situation as 9.
    node.script[QStringLiteral("ZyrTxStakeInvalidate")] = {QByteArray(R"({"result":{}})")};
    record.insert(MasterNode::STAKE_VALUE_KEY, QStringLiteral("1"));
    stage.stakeInvalidate(record);
    EXPECT_EQ(owner.stops.last(), (QPair<int, QString>{19, "There was a problem with the return of tokens."}));
}
