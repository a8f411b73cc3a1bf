// The stake delegation and invalidation stages; see zyr_stake_stages.h.
#include "app/ui/master_node/zyr_stake_stages.h"

#include "app/commands/staking/register_staking_commands.h"
#include "app/commands/transactions/register_transaction_commands.h"
#include "app/commands/wallet/register_wallet_commands.h"
#include "app/core/zyr_clock_now.h"
#include "app/core/zyr_paths.h"
#include "app/core/zyr_thread_checks.h"
#include "app/json/coin.h"
#include "app/ui/master_node/zyr_master_node_keys.h"
#include "app/node/zyr_node_mode.h"
#include "app/ui/common/zyr_command_client.h"

#include <QDebug>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Keeps no state of its own, so one instance can serve every stage. Deadlines are compared against
// a steady clock, which a change of the computer's date or time does not move.
class SystemStageClock : public ZyrStageClock {
public:
    // The program's one clock, which a test steps; the time-outs below are real timers.
    qint64 nowMs() const override { return ZyrClock::steadyMs(); }
    void callAfter(int ms, QObject* context, std::function<void()> fn) override
    {
        // Passing the context to Qt drops the call when that object is destroyed first, so a
        // lambda capturing a stage never runs on a deleted one. A coarse timer may be off by about
        // five percent, which does no harm at waits of 2, 5 and 30 seconds.
        QTimer::singleShot(ms, Qt::CoarseTimer, context, std::move(fn));
    }
};

// Callers test the returned text for emptiness to tell whether an answer carried the member.
QString s_text(const ZyrJsonObject& object, const char* key)
{
    return QString::fromStdString(object.value(key).toString());
}

// The queue hash, state and transaction hash of a queue answer; a missing one is logged.
QString s_member(const ZyrJsonObject& object, const char* key, const QString& tag)
{
    // A missing member is only logged, and the caller goes on with whatever text the lookup gives.
    // The caller's own comparisons then decide whether the answer is usable.
    if (!object.contains(key))
        qWarning().noquote() << QStringLiteral("[MasterNode] [%1] The \"%2\" element was not found")
                                    .arg(tag, QLatin1String(key));
    return s_text(object, key);
}

// The record keys are held by address and read only when a stage uses them, so building this table
// does not depend on those strings having been initialized first. Stages keep a reference to the
// table, so it must outlive them, as a static object does.
const ZyrStakeStageKind s_delegateKind{
    "ZyrStakeDelegate",
    ZyrCommandName::kTxStakeDelegate,
    &MasterNode::QUEUE_HASH_KEY,
    &MasterNode::STAKE_HASH_KEY,
    9,
    "There was a problem with the detention of tokens, we need to make another attempt.",
    ZyrStakeStage::kNoMempoolDelegateHashCode,
    "No stake delegate hash found in the mempool.",
    true,
};

// Differs from the delegation in its keys, codes and texts, and in the last member: a failed
// ledger answer leaves both invalidation hashes recorded.
const ZyrStakeStageKind s_invalidateKind{
    "ZyrSrvStakeInvalidateStage",
    ZyrCommandName::kTxStakeInvalidate,
    &MasterNode::QUEUE_INVALIDATE_HASH_KEY,
    &MasterNode::STAKE_INVALIDATE_HASH_KEY,
    19,
    "There was a problem with the return of tokens.",
    20,
    "No stake invalidate hash found in the mempool.",
    false,
};

}  // namespace

ZyrStageClock* ZyrStageClock::system()
{
    // Built on first use and shared by every stage that was given no clock.
    static SystemStageClock clock;
    return &clock;
}

ZyrStakeStageAccess ZyrStakeStageAccess::defaults()
{
    ZyrStakeStageAccess access;
    // The session flag decides who the command runs for. The transaction passes true, while the
    // queue and mempool checks pass false and run in the system session, so the repeated checks
    // are not made in the user's session.
    access.runCommand = [](const QString& command, const QVariantMap& params, bool uiSession, QObject* receiver,
                           std::function<void(const ZyrCommandResult&)> onResult) {
        ZyrCommandClient::run(command, params, receiver, std::move(onResult),
                              uiSession ? ZyrCommandClient::Session::UI : ZyrCommandClient::Session::System);
    };
    access.nodeUrl = &ZyrNodeMode::getNodeUrl;
    // The folders are wrapped in functions, so they are read when a transaction's parameters are
    // built and not when the access object is made.
    access.certFolder = [] { return QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::PRIV_CERT_PATH); };
    access.dataPath = [] { return Zyr::WalletDefines::WalletStorage::DATA_PATH; };
    return access;
}

// --- The shared flow ---------------------------------------------------------------------

ZyrStakeStage::ZyrStakeStage(const ZyrStakeStageKind& kind, QObject* parent)
    : ZyrAbstractMasterNodeCommand(parent), m_kind(kind), m_access(ZyrStakeStageAccess::defaults())
{
}

ZyrStakeStage::~ZyrStakeStage() = default;

// Validates and converts in one step; a null output pointer asks for validation only. The output
// is written only on success, so the caller's text is unchanged after a refusal.
bool ZyrStakeStage::stakeAmount(const QString& value, QString* mivanto)
{
    // The form's forms of a coin amount: "10", "10.5", ".5", "12.". A second point, a
    // comma or anything but digits is refused rather than guessed at, and so is a precision
    // the amount cannot carry.
    static const QRegularExpression form(QStringLiteral("^([0-9]{0,40})(?:\\.([0-9]{0,18}))?$"));
    const QString v = value.trimmed();
    const QRegularExpressionMatch m = form.match(v);
    // The pattern lets both digit groups be empty, so a lone "." matches it and has to be refused
    // here.
    if (v.isEmpty() || !m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()))
        return false;
    // Both sides of the point are filled in before conversion: "10" becomes "10.0", ".5" becomes
    // "0.5" and "12." becomes "12.0".
    const QString coins = (m.captured(1).isEmpty() ? QStringLiteral("0") : m.captured(1)) + QLatin1Char('.') +
                          (m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2));
    const std::string amount = Zyr::Coin(coins.toStdString()).toMivantoString();
    // Zero can be written in many ways, such as "0", "0.00" or ".0", so it is recognized after
    // conversion and not in the typed text.
    if (amount.empty() || amount == "0")
        return false;
    if (mivanto)
        *mivanto = QString::fromStdString(amount);
    return true;
}

// The default accepts any record and leaves both outputs untouched. A stage with a further
// precondition overrides it.
bool ZyrStakeStage::readyToSend(int*, QString*) const
{
    return true;
}

QString ZyrStakeStage::tag() const
{
    return QStringLiteral("[MasterNode] [%1]").arg(QLatin1String(m_kind.logTag));
}

ZyrStageClock* ZyrStakeStage::clock() const
{
    // Looked up at each use, so a clock given later through setAccess takes effect from the next
    // call.
    return m_access.clock ? m_access.clock : ZyrStageClock::system();
}

void ZyrStakeStage::run(const QString& command, const QVariantMap& params, bool ui,
                        std::function<void(const ZyrCommandResult&)> fn)
{
    // The stage itself is the receiver, which ties the answer to its lifetime. Without a
    // runCommand the callback is never called, and only the follow-up timers can then move a run
    // on.
    if (m_access.runCommand)
        m_access.runCommand(command, params, ui, this, std::move(fn));
}

// Checks everything that can be checked locally before the command goes out. The amount comes
// first, so an invalidation lacking both a valid stake value and the delegation hash is refused
// with kBadStakeValueCode.
void ZyrStakeStage::send(const QMap<QString, QVariant>& data)
{
    ZYR_ASSERT_MAIN_THREAD();
    stopPolling();
    // The record has to be replaced before the checks below, since text() reads from it.
    m_registrationRecord = data;
    const quint64 runId = beginRun();
    m_reportedNoQueueHash = false;

    QString amount;
    if (!stakeAmount(text(MasterNode::STAKE_VALUE_KEY), &amount)) {
        qWarning().noquote() << tag() << "The stake value is not a valid amount, nothing was sent";
        fail(kBadStakeValueCode, QStringLiteral("The stake value is not a valid amount."));
        return;
    }
    int code = 0;
    QString message;
    if (!readyToSend(&code, &message)) {
        qWarning().noquote() << tag() << message;
        fail(code, message);
        return;
    }
    // Queue polling does not start here but in respondStake, so the time until this answer arrives
    // does not count against the queue bound.
    run(QLatin1String(m_kind.txCommand), transactionParams(amount), true,
        [this, runId](const ZyrCommandResult& r) { respondStake(runId, r); });
}

// Neither the stake value nor readyToSend is checked, because no transaction is sent; only the
// recorded hashes are followed.
void ZyrStakeStage::resume(const QMap<QString, QVariant>& data)
{
    m_registrationRecord = data;
    checkStakeDelegate();
}

void ZyrStakeStage::checkStakeDelegate()
{
    ZYR_ASSERT_MAIN_THREAD();
    stopPolling();
    // The new run makes queue answers, mempool answers and timers of the earlier follow-up stale
    // at once. startPolling then grants a full new queue bound.
    beginRun();
    m_reportedNoQueueHash = false;
    // Polling starts first: an answer to the first check may already end it.
    startPolling();
    checkStake();
}

void ZyrStakeStage::cencelRegistration()
{
    ZYR_ASSERT_MAIN_THREAD();
    stopPolling();
    ZyrAbstractMasterNodeCommand::cencelRegistration();
}

// The single way to end a run with an error. The record is kept, unlike after completion, so
// checkStakeDelegate can still follow the same hashes.
void ZyrStakeStage::fail(int code, const QString& message)
{
    // A failed run is over: nothing it still waits for may act afterwards.
    stopPolling();
    // The run must be replaced before the owner is told. If the owner starts the stage again from
    // within that call, a later beginRun would invalidate the run it has just started.
    beginRun();
    stopCreationMasterNode(code, message);
}

void ZyrStakeStage::respondStake(quint64 runId, const ZyrCommandResult& r)
{
    if (!isCurrentRun(runId)) {
        qInfo().noquote() << tag() << "The transaction answer belongs to a finished run and is ignored";
        return;
    }
    // The command's own message goes only to the log; the owner gets a fixed code and text.
    if (!r.ok) {
        qInfo().noquote() << "[MasterNode] The transaction was not created. Message:" << r.message;
        fail(kNotCreatedCode, QStringLiteral("The transaction was not created."));
        return;
    }
    const ZyrJsonObject result = r.data.toObject();
    const QString txHash = s_text(result, "tx_hash");
    const QString queueHash = s_text(result, "queueHash");
    // The queue is kept per wallet address: without the record's, the queue would never find
    // the operation and the stage would call a transaction in flight rejected.
    if (text(MasterNode::WALLET_ADDR_KEY).isEmpty() && !s_text(result, "wallet_address").isEmpty())
        m_registrationRecord.insert(MasterNode::WALLET_ADDR_KEY, s_text(result, "wallet_address"));
    // Each hash is recorded as soon as it is known, and one of the two is enough to avoid the
    // failure below. A missing transaction hash can still be supplied by a later queue answer.
    if (!txHash.isEmpty())
        addDataMasterNodeInfo(*m_kind.hashKey, txHash);
    if (!queueHash.isEmpty())
        addDataMasterNodeInfo(*m_kind.queueKey, queueHash);
    // The owner may have cancelled from within its callback.
    if (!isCurrentRun(runId))
        return;
    if (txHash.isEmpty() && queueHash.isEmpty()) {
        qDebug().noquote() << tag()
                           << "There was a problem with the detention of tokens, we need to make another attempt"
                           << s_text(result, "message");
        fail(m_kind.noHashesCode, QLatin1String(m_kind.noHashesText));
        return;
    }
    startPolling();
    checkStake();
}

void ZyrStakeStage::startPolling()
{
    m_polling = true;
    // The bound is set once per start of polling and not moved by ticks. With a tick every 5 s and
    // a bound of 30 minutes, about 360 ticks fit before the stage gives up.
    m_queueDeadline = clock()->nowMs() + kQueueBoundMs;
    schedulePoll(currentRun(), ++m_pollSeq);
}

// Each tick arms the next one itself, so there is no repeating timer to stop. A chain ends when
// its run or its sequence number is no longer the current one.
void ZyrStakeStage::schedulePoll(quint64 runId, quint64 seq)
{
    clock()->callAfter(kPollMs, this, [this, runId, seq] {
        if (!isCurrentRun(runId) || seq != m_pollSeq)
            return;
        // Tested before asking the queue, so the tick that reaches the bound sends no further
        // request.
        if (clock()->nowMs() >= m_queueDeadline) {
            // The hashes stay recorded: a retry follows the same transaction.
            qWarning().noquote() << tag() << "The transaction did not leave the queue within"
                                 << kQueueBoundMs / 60000 << "minutes";
            fail(kLedgerTimeoutCode, QStringLiteral("The transaction did not leave the wallet's queue within %1 minutes.")
                                         .arg(kQueueBoundMs / 60000));
            return;
        }
        checkStake();
        // checkStake may end the polling or the run before it returns, for instance when the owner
        // cancels from a callback. Without this second test the old chain would continue beside a
        // new one.
        if (isCurrentRun(runId) && seq == m_pollSeq)
            schedulePoll(runId, seq);
    });
}

void ZyrStakeStage::stopPolling()
{
    m_polling = false;
    // Raising the number cancels the armed tick and also makes queue answers still on their way
    // stale. The flag alone would stop neither.
    ++m_pollSeq;
}

void ZyrStakeStage::checkStake()
{
    const QString queueHash = text(*m_kind.queueKey);
    if (queueHash.isEmpty()) {
        // Repeats on every tick until the owner cancels; logged once per run.
        if (!m_reportedNoQueueHash)
            qWarning().noquote() << tag() << "No queue hash to follow";
        m_reportedNoQueueHash = true;
        stopCreationMasterNode(kNoQueueHashCode, QStringLiteral("No stake delegate hash found in the queue."));
        return;
    }
    const QVariantMap params{{QStringLiteral("queueHash"), queueHash},
                             {QStringLiteral("wallet_address"), text(MasterNode::WALLET_ADDR_KEY)},
                             {QStringLiteral("nodeUrl"), nodeUrl()}};
    const quint64 runId = currentRun();
    // The number changes when polling starts or stops, not on each tick. An answer slower than 5 s
    // is therefore still accepted, and several requests may be open together; the first one that
    // ends the polling makes the rest stale.
    const quint64 seq = m_pollSeq;
    run(QString(ZyrCommandName::kCheckQueueTransaction), params, false,
        [this, runId, seq](const ZyrCommandResult& r) { respondCheckStake(runId, seq, r); });
}

void ZyrStakeStage::respondCheckStake(quint64 runId, quint64 seq, const ZyrCommandResult& r)
{
    // An answer of a cancelled run, or of polling that already ended (the operation left the
    // queue on an earlier answer), is dropped: it must not start a second ledger check.
    if (!isCurrentRun(runId) || seq != m_pollSeq || m_registrationRecord.isEmpty())
        return;
    // An unreadable answer changes nothing: the next tick asks again until the queue bound is
    // reached.
    if (!r.ok || !r.data.isObject()) {
        qWarning().noquote() << tag() << "Error in the data";
        return;
    }
    const ZyrJsonObject result = r.data.toObject();
    const QString replyQueueHash = s_member(result, "queueHash", QLatin1String(m_kind.logTag));
    const QString state = s_member(result, "state", QLatin1String(m_kind.logTag));
    const QString txHash = s_member(result, "txHash", QLatin1String(m_kind.logTag));
    if (text(*m_kind.queueKey) != replyQueueHash) {
        qDebug().noquote() << tag() << "The response came from another request";
        return;
    }
    if (state == QLatin1String("mempool")) {
        // Only the first transaction hash seen is recorded, so a hash from the transaction's own
        // answer is not replaced. It matters later, because the ledger check can only search by
        // this hash.
        if (text(*m_kind.hashKey).isEmpty() && !txHash.isEmpty())
            addDataMasterNodeInfo(*m_kind.hashKey, txHash);
        return;
    }
    // Any state other than these two counts as still waiting. Only "notFound", meaning the
    // operation has left the queue, moves the follow-up on.
    if (state != QLatin1String("notFound"))
        return;
    stopPolling();
    const QString hash = text(*m_kind.hashKey);
    // Leaving the queue is ambiguous: the operation was either sent on or refused. A transaction
    // hash recorded by now is taken as proof that it was sent.
    if (hash.isEmpty()) {
        qDebug().noquote() << "[MasterNode] It looks like the transaction was rejected";
        fail(kRejectedCode, QStringLiteral("It looks like the transaction was rejected."));
        return;
    }
    qInfo().noquote() << "[MasterNode] We are looking for information about the transaction. By hash:" << hash;
    // Set here and not in mempoolCheck, so the rechecks share one deadline and cannot extend it.
    m_ledgerDeadline = clock()->nowMs() + kLedgerBoundMs;
    mempoolCheck();
}

void ZyrStakeStage::mempoolCheck()
{
    const QString hash = text(*m_kind.hashKey);
    if (hash.isEmpty()) {
        stopCreationMasterNode(m_kind.noMempoolHashCode, QLatin1String(m_kind.noMempoolHashText));
        return;
    }
    const QVariantMap params{{QStringLiteral("nodeMode"), QStringLiteral("local")},
                             {QStringLiteral("nodeUrl"), nodeUrl()},
                             {QStringLiteral("network"), text(MasterNode::NETWORK_KEY)},
                             {QStringLiteral("tx_hash"), hash}};
    const quint64 runId = currentRun();
    // Each check gets its own number, so an answer to an earlier check cannot be taken for an
    // answer to this one.
    const quint64 seq = ++m_checkSeq;
    run(QString(ZyrCommandName::kMempoolCheck), params, false,
        [this, runId, seq](const ZyrCommandResult& r) { respondMempoolCheck(runId, seq, r); });
    // An answer that never comes (or cannot be read) must not leave the registration waiting.
    clock()->callAfter(kReplyWaitMs, this, [this, runId, seq] {
        // Covers both silence and answers that respondMempoolCheck refused without marking them as
        // answered. If a check at 0 s gets no usable answer, this fires at 30 s and the next check
        // follows at 32 s.
        if (isCurrentRun(runId) && seq == m_checkSeq && m_answeredCheck != seq) {
            qWarning().noquote() << tag() << "No usable answer to the mempool check, asking again";
            stillPending(runId);
        }
    });
}

void ZyrStakeStage::respondMempoolCheck(quint64 runId, quint64 seq, const ZyrCommandResult& r)
{
    if (!isCurrentRun(runId) || seq != m_checkSeq)
        return;
    // A failed command is turned into an empty object, so it takes the same path as a malformed
    // answer: logged here, then retried by the reply timer.
    const ZyrJsonObject result = r.ok ? r.data.toObject() : ZyrJsonObject();
    if (!(result.contains("datum_hash") || result.contains("hash")) || !result.contains("net")) {
        qWarning().noquote() << tag() << "Incorrect data";
        return;
    }
    const QString hash = result.contains("datum_hash") ? s_text(result, "datum_hash") : s_text(result, "hash");
    // Leaves the check unanswered, so an answer about another transaction cannot settle this one
    // and the reply timer still applies.
    if (hash != text(*m_kind.hashKey))
        return;
    // From here the answer counts, and the reply timer of this check does nothing when it fires.
    m_answeredCheck = seq;
    stopPolling();

    const QString source = s_text(result, "source");
    const bool hasAtom = result.contains("atom");
    const ZyrJsonObject atom = result.value("atom").toObject();
    // Separates an atom that carries a response code from one that does not. Only the second is
    // treated as unfinished below.
    const bool hasCode = hasAtom && result.value("atom").isObject() && atom.contains("ledger_response_code");
    const QString code = hasCode ? s_text(atom, "ledger_response_code") : QString();

    // Success needs both a place in the chain and an accepting code. An accepting code reported
    // from the mempool is still pending.
    if (source == QLatin1String("chain") &&
        (code == QLatin1String("ZYR_LEDGER_TX_CHECK_OK") || code.contains(QLatin1String("No error")))) {
        stageComplated();
        // The owner may already have started this stage again from its callback.
        if (isCurrentRun(runId)) {
            // Emptying the record and opening a new run close the finished one, so nothing that
            // arrives later can report it again.
            m_registrationRecord.clear();
            beginRun();
        }
        return;
    }
    // A ledger atom without its code is an answer the node has not finished: wait for it.
    if (source == QLatin1String("mempool") || (hasAtom && !hasCode)) {
        stillPending(runId);
        return;
    }
    // Reached by whatever is neither accepted nor pending, such as a chain answer with another
    // code or one without an atom. The delegation gives up its hashes here so that the failed
    // transaction is not followed again.
    if (m_kind.dropHashesOnFailure) {
        removeOwnerData(*m_kind.hashKey);
        removeOwnerData(*m_kind.queueKey);
    }
    // Removing the values may let the owner cancel or restart the stage, and the failure must not
    // then be reported against another run.
    if (isCurrentRun(runId))
        fail(kLedgerFailedCode, QStringLiteral("The transaction may have failed."));
}

void ZyrStakeStage::stillPending(quint64 runId)
{
    // The deadline is looked at only when an answer is pending or absent. A check sent just before
    // the bound can therefore still complete the stage if its answer, arriving after it, is
    // accepting.
    if (clock()->nowMs() >= m_ledgerDeadline) {
        // The hashes stay recorded: a resume follows the same transaction.
        qWarning().noquote() << tag() << "No ledger answer within 30 minutes, giving up for now";
        fail(kLedgerTimeoutCode, QStringLiteral("The transaction was not confirmed within 30 minutes."));
        return;
    }
    qDebug().noquote() << tag() << "srv stake is currently in mempool, we'll try to check it out in a while";
    const quint64 seq = ++m_checkSeq;  // the earlier check's answer, if it still comes, is stale
    clock()->callAfter(kRetryMs, this, [this, runId, seq] {
        if (isCurrentRun(runId) && seq == m_checkSeq)
            mempoolCheck();
    });
}

// --- Delegation ----------------------------------------------------------------------------

ZyrStakeDelegate::ZyrStakeDelegate(QObject* parent) : ZyrStakeStage(s_delegateKind, parent)
{
    setLaunchStage(Zyr::MasterNodeTypes::SENDING_STAKE);
}

// Sends the converted amount and not the typed stake value. The certificate is given as a folder
// and a name.
QVariantMap ZyrStakeDelegate::transactionParams(const QString& amount) const
{
    return {{QStringLiteral("wallet"), text(MasterNode::STAKE_WALLET_NAME_KEY)},
            {QStringLiteral("pathCert"), certFolder()},
            {QStringLiteral("certName"), text(MasterNode::CERT_NAME_KEY)},
            {QStringLiteral("amount"), amount},
            {QStringLiteral("network"), text(MasterNode::NETWORK_KEY)},
            {QStringLiteral("nodeUrl"), nodeUrl()},
            {QStringLiteral("dataPath"), dataPath()},
            {QStringLiteral("nodeAddr"), text(MasterNode::NODE_ADDR_KEY)}};
}

// --- Invalidation --------------------------------------------------------------------------

ZyrSrvStakeInvalidateStage::ZyrSrvStakeInvalidateStage(QObject* parent) : ZyrStakeStage(s_invalidateKind, parent)
{
    setLaunchStage(Zyr::MasterNodeTypes::BACK_STAKE);
}

// Runs after the amount check in send. The outputs are written only on refusal and must then be
// valid pointers.
bool ZyrSrvStakeInvalidateStage::readyToSend(int* code, QString* message) const
{
    if (!text(MasterNode::STAKE_HASH_KEY).isEmpty())
        return true;
    *code = kNoStakeHashCode;
    *message = QStringLiteral("There is no stake transaction to invalidate.");
    return false;
}

QVariantMap ZyrSrvStakeInvalidateStage::transactionParams(const QString& amount) const
{
    // The hash sent is the delegation's, which names the stake to give back. The hash of the
    // invalidation itself is recorded under a separate key once the command has answered.
    return {{QStringLiteral("network"), text(MasterNode::NETWORK_KEY)},
            {QStringLiteral("tx_hash"), text(MasterNode::STAKE_HASH_KEY)},
            {QStringLiteral("wallet"), text(MasterNode::STAKE_WALLET_NAME_KEY)},
            {QStringLiteral("amount"), amount},
            {QStringLiteral("nodeUrl"), nodeUrl()},
            {QStringLiteral("dataPath"), dataPath()}};
}
