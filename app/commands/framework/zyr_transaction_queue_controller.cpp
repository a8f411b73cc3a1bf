// Transaction queue: lifecycle and execution; see zyr_transaction_queue_controller.h.
// The files live in zyr_transaction_queue_files.cpp, the queries in
// zyr_transaction_queue_queries.cpp.
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/core/zyr_clock_now.h"

#include "app/commands/framework/command_names.h"
#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/core/zyr_display_text.h"
#include "app/core/zyr_thread_checks.h"
#include "app/formatters/zyr_queue_removal_formatter.h"
#include "app/json/coin.h"
#include "app/json/exp_convert.h"
#include "app/json/json_document.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

using CommandExecution::IExecutionSession;
using CommandExecution::SessionRegistry;

// Created by the first getTransactionController call and null again after
// deleteTransactionController; no lock guards the pointer.
ZyrTransactionQueueController* ZyrTransactionQueueController::s_instance = nullptr;

namespace {

ZyrJsonObject s_answerObject(const ZyrJsonValue& data)
{
    return data.toObject();
}

// A missing parameter and an empty one look the same to the callers, which test the result with
// empty() to fall back to another name or to skip a fee.
std::string s_param(const CommandExecution::OperationContext& op, const char* key)
{
    const auto it = op.effectiveParams.find(key);
    return it == op.effectiveParams.end() ? std::string() : it->second;
}

QString s_q(const std::string& s)
{
    return QString::fromStdString(s);
}

// An answer's error for the log: a text as it is, anything else as its compact JSON.
QString s_errorText(const ZyrJsonValue& error)
{
    return s_q(error.isString() ? error.toString() : ZyrJsonDocument(error).toJson(false));
}

// Why a transaction command made no transaction, for the user: the error's text or its
// "message", else the result's "message" or "error", else the error as compact JSON; bounded,
// since it comes from the node.
QString s_failureText(const ZyrJsonObject& answer)
{
    // Takes a plain string as it is, or the "message" of an object; everything else gives an empty
    // text, which sends the search on to the next place. For example {"error": {"code": 5,
    // "message": "no key"}} yields "no key", while {"error": {"code": 5}} without a usable result
    // ends as its compact JSON.
    const auto textOf = [](const ZyrJsonValue& v) {
        if (v.isString())
            return s_q(v.toString());
        const ZyrJsonValue message = v.toObject().value("message");
        return message.isString() ? s_q(message.toString()) : QString();
    };
    const ZyrJsonValue error = answer.value("error");
    QString text = textOf(error);
    if (text.trimmed().isEmpty()) {
        const ZyrJsonObject result = answer.value("result").toObject();
        text = textOf(result.value("message"));
        if (text.trimmed().isEmpty())
            text = textOf(result.value("error"));
    }
    // Without any error value the text stays empty; takeHeadLocked then puts the name of the
    // removal reason in its place.
    if (text.trimmed().isEmpty() && !error.isNull())
        text = s_errorText(error);
    constexpr qsizetype kMaxFailureText = 1024;
    return text.trimmed().left(kMaxFailureText);
}

}  // namespace

// Applied when a failure is announced. The removal record is given the text before this
// shortening, so the two can differ in length.
QString ZyrTransactionQueueController::shownFailure(const QString& why)
{
    return Zyr::displayLine(why.trimmed(), kFailureChars);
}

// --- lifecycle -----------------------------------------------------------------------------

ZyrTransactionQueueController::ZyrTransactionQueueController()
    : m_checkTimer(new QTimer), m_runner(std::make_unique<ZyrFrameworkQueueCommandRunner>())
{
    // The timer is only set up here; onInit starts it, so nothing is polled while the queue is
    // still being loaded.
    m_checkTimer->setInterval(kCheckIntervalMs);
    connect(m_checkTimer, &QTimer::timeout, this, &ZyrTransactionQueueController::updateInfoHash);
    // The removal confirmation names the transfer from this queue's own record of it.
    ZyrQueueRemovalFormatter::setQueueRows([this](const QString& wallet) { return getHistoryInfo(wallet); });
}

ZyrTransactionQueueController::~ZyrTransactionQueueController()
{
    // The formatter's function captures this object, so it is taken back before anything here is
    // torn down.
    ZyrQueueRemovalFormatter::setQueueRows({});
    stopWriter();  // what was handed over is written first
    // The timer was created without a parent, so no other object deletes it.
    delete m_checkTimer;
}

// Creates the controller when there is none; a caller that must not bring one into being uses
// existingController and checks for null.
ZyrTransactionQueueController* ZyrTransactionQueueController::getTransactionController()
{
    if (!s_instance)
        s_instance = new ZyrTransactionQueueController;
    return s_instance;
}

ZyrTransactionQueueController* ZyrTransactionQueueController::existingController()
{
    return s_instance;
}

// Answers to requests still under way hold a QPointer to the controller, find it null after this
// and do nothing. A later getTransactionController call starts with a fresh object and an unset
// path.
void ZyrTransactionQueueController::deleteTransactionController()
{
    delete s_instance;
    s_instance = nullptr;
}

// A null runner brings the framework's own runner back, so the execution code can use m_runner
// without a check.
void ZyrTransactionQueueController::setCommandRunner(std::unique_ptr<ZyrQueueCommandRunner> runner)
{
    m_runner = runner ? std::move(runner) : std::make_unique<ZyrFrameworkQueueCommandRunner>();
}

void ZyrTransactionQueueController::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
}

void ZyrTransactionQueueController::setRowFormatter(RowFormatter formatter)
{
    m_rowFormatter = std::move(formatter);
}

// Time for stamps such as startTime. An empty clock function means the system time; ages and
// waiting times go through spanMs instead.
qint64 ZyrTransactionQueueController::now() const
{
    return m_clock ? m_clock() : ZyrClock::secsSinceEpoch();
}

// Elapsed times are measured with this clock, in milliseconds, so a clock installed through
// setClock does not shift the retry, warning and grace periods.
qint64 ZyrTransactionQueueController::spanMs()
{
    return ZyrClock::steadyMs();
}

// Needs m_lock held. Returns whole seconds, rounded down: sent at 10000 ms and asked at 14900 ms
// gives 4. The entry is kept per wallet together with the transaction hash it was made for.
qint64 ZyrTransactionQueueController::sentAgoLocked(const QString& wallet, const QueuedOperation& head)
{
    const qint64 at = spanMs();
    auto it = m_sentAt.find(wallet);
    // A different hash means the entry belongs to an earlier head of this wallet; without the
    // comparison the new head would inherit its age and could use up its grace period at once.
    if (it == m_sentAt.end() || it->first != head.txHash) {
        // Sent before this run (read from the file): its spans count from the first look.
        m_sentAt.insert(wallet, {head.txHash, at});
        return 0;
    }
    return (at - it->second) / 1000;
}

// Applied at each way a transaction hash can reach a head: when an operation is added, when a
// command's answer brings one, and at every tick for hashes that were read from disk.
bool ZyrTransactionQueueController::validHash(const std::string& hash) const
{
    return m_hashPattern.match(s_q(hash)).hasMatch();
}

// With skipLoad only the path changes, and the queue and history in memory stay as they are.
void ZyrTransactionQueueController::setPathToSaves(const QString& path, bool skipLoad)
{
    flushFiles();  // the writer reads the path: it is idle while the path changes
    m_path = path;
    if (!skipLoad)
        loadQueue();
}

// The history is read before the queue because dropRemovedFromQueue compares the two. The damage
// signals are collected under the lock and emitted after it is released: m_lock is not recursive,
// and a slot that asks the queue something would otherwise block on it.
void ZyrTransactionQueueController::loadQueue()
{
    if (m_path.isEmpty()) {
        qWarning() << "[Queue]" << "Cannot load queue: path not set";
        return;
    }
    QStringList damaged;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // m_damaged may hold names from earlier loads. If it had 2 entries before and 3 after,
        // mid(2) leaves just the new one to announce.
        const qsizetype known = m_damaged.size();
        loadRemovedHistory();
        // Counted after the history was read, so that the records from disk do not look like a
        // change; a different count later means that loadFromFile itself recorded removals.
        const qsizetype before = recordCount();
        loadFromFile();
        const bool dropped = dropRemovedFromQueue();
        if (recordCount() != before || dropped) {
            // Operations of closed sessions were dropped: put that on disk now, so that the
            // next start neither finds them again nor records them twice.
            saveRemovedHistory();
            saveToFile();
        }
        if (pruneRemovedHistory())
            saveRemovedHistory();
        damaged = m_damaged.mid(known);
    }
    for (const QString& keptAs : damaged)
        emit queueFileDamaged(keptAs);
}

// Needs m_lock held and the history already loaded. Operations are matched by queue hash within
// the same wallet; one without a queue hash cannot be matched and stays in the queue. Returns
// whether anything was dropped, which tells loadQueue to write both files.
bool ZyrTransactionQueueController::dropRemovedFromQueue()
{
    bool dropped = false;
    for (auto it = m_queue.begin(); it != m_queue.end();) {
        const QList<RemovedOperation> removed = m_removed.value(it.key());
        QSet<QString> gone;
        for (const RemovedOperation& r : removed)
            gone.insert(r.queueHash);
        const qsizetype n = it->removeIf([&](const QueuedOperation& op) {
            return !op.queueHash.empty() && gone.contains(s_q(op.queueHash));
        });
        if (n > 0) {
            dropped = true;
            qInfo() << "[Queue]" << "Dropped" << n << "operation(s) of" << it.key() << "that had left the queue";
        }
        // A wallet whose last operation went loses its entry too, so wallets() does not list it.
        // erase returns the next entry, which keeps the loop valid.
        it = it->isEmpty() ? m_queue.erase(it) : std::next(it);
    }
    return dropped;
}

// Needs m_lock held. The pointer leads into the wallet's list, so it is only good until the lock
// is released or the list changes; code that goes on after unlocking copies the operation first.
// An unknown wallet and an empty list both give null.
ZyrTransactionQueueController::QueuedOperation* ZyrTransactionQueueController::headLocked(const QString& wallet)
{
    const auto it = m_queue.find(wallet);
    return it == m_queue.end() || it->isEmpty() ? nullptr : &it->first();
}

const ZyrTransactionQueueController::QueuedOperation* ZyrTransactionQueueController::headLocked(
    const QString& wallet) const
{
    const auto it = m_queue.constFind(wallet);
    return it == m_queue.constEnd() || it->isEmpty() ? nullptr : &it->first();
}

// Counts the records of all wallets together; loadQueue compares two such counts to notice new
// removals. Needs m_lock held.
qsizetype ZyrTransactionQueueController::recordCount() const
{
    qsizetype n = 0;
    for (const auto& list : m_removed)
        n += list.size();
    return n;
}

// Heads that were interrupted before they had a transaction are cleared first, and only then does
// the timer begin to poll the ones that were sent. Call it after the queue has been loaded, or
// there is nothing yet to clear.
void ZyrTransactionQueueController::onInit()
{
    qDebug() << "[Queue]" << "onInit";
    bool nonEmpty = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (pruneRemovedHistory())
            saveRemovedHistory();
        nonEmpty = !m_queue.isEmpty();
    }
    if (nonEmpty) {
        tryStartTransactions();
        // No single wallet is named, because tryStartTransactions goes through all of them.
        emit queueUpdated(QString());
    }
    m_checkTimer->start();
    m_started = true;
}

// --- adding and asking -------------------------------------------------------------------------

bool ZyrTransactionQueueController::isReady(const QString& walletAddress) const
{
    // Ready means that the wallet has no operation at all: a head that was sent and still waits
    // for the node's verdict keeps the wallet busy.
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_queue.constFind(walletAddress);
    return it == m_queue.constEnd() || it->isEmpty();
}

bool ZyrTransactionQueueController::addOperation(const QueuedOperation& op, bool notify)
{
    const QString wallet = s_q(op.walletAddress);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Reset on every call, so that after a refusal the caller can tell a failed write from a
        // rejected operation.
        m_lastWriteError = 0;
        qInfo() << "[Queue]" << "Adding operation:" << s_q(op.commandName) << "wallet:" << wallet << "hash:"
                << s_q(op.queueHash);
        // An operation may arrive with its transaction already made, and then the hash must be
        // valid; an empty hash is the normal case of an operation still to be sent.
        if (!op.txHash.empty() && !validHash(op.txHash)) {
            qWarning() << "[Queue]" << "[addOperation] Invalid hash in operation" << s_q(op.queueHash);
            return false;
        }
        if (wallet.isEmpty()) {
            qWarning() << "[Queue]" << "[addOperation] No wallet address in operation";
            return false;
        }
        m_queue[wallet].append(op);
        // The write happens with the lock still held, so no other thread can see the operation
        // before it is certain that it stays.
        if (!saveToFile()) {
            // Not on disk, not queued: an operation the next start would not know of must
            // not be reported as safe in the queue.
            QList<QueuedOperation>& list = m_queue[wallet];
            list.removeLast();
            // The append above may have created this entry; left empty, it would keep the wallet
            // in wallets().
            if (list.isEmpty())
                m_queue.remove(wallet);
            qWarning() << "[Queue]" << "[addOperation] Not stored, not queued:" << s_q(op.queueHash);
            return false;
        }
    }
    if (notify)
        emit queueUpdated(wallet);
    return true;
}

void ZyrTransactionQueueController::addCommandWithoutInfoWallet(const QString& commandName)
{
    m_commandsWithoutInfo.append(commandName);
}

// Only tells the listeners to read the wallet's queue again; nothing is asked of the node and
// nothing changes here.
void ZyrTransactionQueueController::tryUpdateInfo(const QString& walletAddress)
{
    emit queueUpdated(walletAddress);
}

bool ZyrTransactionQueueController::isCurrentTransaction(const QString& walletAddress, const QString& hash) const
{
    // A head that has not been sent has an empty hash itself, so an empty argument would match it
    // without this test.
    if (hash.isEmpty())
        return false;
    std::lock_guard<std::mutex> lock(m_lock);
    const QueuedOperation* head = headLocked(walletAddress);
    return head && s_q(head->txHash) == hash;
}

// Returns a copy, which stays valid while the queue moves on but does not follow its changes.
QList<ZyrTransactionQueueController::QueuedOperation> ZyrTransactionQueueController::operations(
    const QString& walletAddress) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_queue.value(walletAddress);
}

QList<ZyrTransactionQueueController::RemovedOperation> ZyrTransactionQueueController::removedOperations(
    const QString& walletAddress) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_removed.value(walletAddress);
}

// A snapshot of the keys: tryStartTransactions and updateInfoHash loop over it while they remove
// wallets from the queue.
QStringList ZyrTransactionQueueController::wallets() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_queue.keys();
}

void ZyrTransactionQueueController::startHead(const QString& walletAddress, Reply reply)
{
    ZYR_ASSERT_MAIN_THREAD();
    QString queueHash;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (const QueuedOperation* head = headLocked(walletAddress))
            queueHash = s_q(head->queueHash);
    }
    // The reply is filed before the operation starts, because executeNextOperation can remove the
    // head at once when its session has ended, and failReply must then find the reply to answer
    // the caller.
    if (reply && !queueHash.isEmpty())
        m_replies.insert(queueHash, std::move(reply));
    executeNextOperation(walletAddress);
}

// --- removal of the head -------------------------------------------------------------------------

bool ZyrTransactionQueueController::takeHeadLocked(const QString& wallet, RemovalReason reason, bool confirmed,
                                                   Removal& out, const QString& why, bool save)
{
    // Needs m_lock held. Moves the head from the queue to the history and describes the move in
    // `out`; the caller releases the lock and then passes `out` on to finishRemoval or
    // announceRemoval. False means there was no head, and then nothing may be announced.
    qInfo() << "[Queue]" << "Removing operation from wallet" << wallet << "reason:" << removalReasonToString(reason);
    // The mark concerns the head that is leaving; kept, it would stay behind for a transaction
    // that is no longer the wallet's head.
    m_unanswered.remove(wallet);
    const auto it = m_queue.find(wallet);
    if (it == m_queue.end()) {
        qWarning() << "[Queue]" << "No queue for wallet" << wallet;
        return false;
    }
    if (it->isEmpty()) {
        qWarning() << "[Queue]" << "Empty queue for wallet" << wallet;
        m_queue.erase(it);
        return false;
    }
    out.wallet = wallet;
    out.op = it->first();
    out.reason = reason;
    out.confirmed = confirmed;
    // A failure without a text of its own gets the name of its reason, so the record and the
    // user's message are not empty; other reasons may stay without a text.
    out.message = isFailure(reason) && why.isEmpty() ? removalReasonToString(reason) : why;
    // A transfer the node listed neither in its mempool nor in its ledger may not have gone
    // out: the user is told, and it stays listed as failed until dismissed.
    if (reason == RemovalReason::MempoolLeft && !confirmed && !out.op.txHash.empty() && !out.op.isExternal)
        out.message = QString::fromLatin1(kNotListedText);
    recordRemovedOperation(wallet, out.op, reason, out.message, confirmed);
    it->removeFirst();
    // Tells finishRemoval whether to start the next operation. Of three operations two remain and
    // `more` is true; after the last one the wallet's entry is erased.
    out.more = !it->isEmpty();
    if (!out.more)
        m_queue.erase(it);
    // Handed to the writer, which writes the history first: a kill between the two leaves the
    // operation in both files, and the next load drops it from the queue (never in neither).
    // A kill before the writer got to them leaves it in the queue file alone: the next start
    // takes it up again (a head without hash is then removed as "no_hash").
    if (save)
        saveLater();
    return true;
}

// Call it without m_lock held: replies and signals run foreign code, and executeNextOperation
// takes the lock itself. The removed operation is settled completely before the next one starts,
// and listeners are told to refresh once both steps are done.
void ZyrTransactionQueueController::finishRemoval(const Removal& removal)
{
    announceRemoval(removal);
    if (removal.more)
        executeNextOperation(removal.wallet);
    emit queueUpdated(removal.wallet);
}

void ZyrTransactionQueueController::announceRemoval(const Removal& removal)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Done before the next operation starts, since executeNextOperation enters its own state under
    // the same wallet.
    m_checking.remove(removal.wallet);
    const QString queueHash = s_q(removal.op.queueHash);
    failReply(removal.wallet, queueHash, removal.reason);
    // The comparison with the text adds the transfer that the node lists nowhere: it leaves with
    // the reason MempoolLeft, but the user still has to hear of it. takeHeadLocked puts in this
    // text for exactly that case.
    if (isFailure(removal.reason) || removal.message == QLatin1String(kNotListedText)) {
        // Nobody may be waiting for this operation any more (it was queued behind others):
        // the user is told here, whoever asked for it.
        const QString why = shownFailure(removal.message);
        qWarning().noquote() << "[Queue]" << "Operation" << queueHash << "failed:" << why;
        emit operationFailed(removal.wallet, queueHash, s_q(removal.op.commandName),
                             removalReasonToString(removal.reason), why);
    }
    emit operationRemoved(removal.wallet, queueHash, s_q(removal.op.txHash), removalReasonToCode(removal.reason),
                          removal.confirmed);
}

// The usual order of a removal: take the head under the lock, release it, then announce. A wallet
// without operations changes nothing and emits nothing.
void ZyrTransactionQueueController::removeHead(const QString& wallet, RemovalReason reason, bool confirmed,
                                               const QString& why)
{
    Removal removal;
    bool taken = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        taken = takeHeadLocked(wallet, reason, confirmed, removal, why);
    }
    if (taken)
        finishRemoval(removal);
}

// Takes the head in whatever state it is. A command that already runs for it is not stopped; when
// its answer comes, createTransactionRespond sees that the head is another one, and the caller
// still gets that answer.
void ZyrTransactionQueueController::clearCurrentOperation(const QString& walletAddress, RemovalReason reason)
{
    removeHead(walletAddress, reason);
}

void ZyrTransactionQueueController::failReply(const QString& wallet, const QString& queueHash, RemovalReason reason)
{
    ZYR_ASSERT_MAIN_THREAD();
    // While a command runs, its caller is answered from the run callback with the real result.
    // Answering here as well would use up the reply and tell the caller of a removal although a
    // transaction may have been made.
    if (!m_replies.contains(queueHash) || m_sending.contains(queueHash))
        return;
    // The operation's caller still waits: it learns why the operation did not go out.
    const QString why = removalReasonToString(reason);
    // "success" stands at the top level and there is no "result", so processTransactionResult
    // hands this object on unchanged, with its queue hash.
    ZyrJsonObject o;
    o.insert("error", QStringLiteral("Operation removed from the queue: %1").arg(why).toStdString());
    o.insert("reason", why.toStdString());
    o.insert("queueHash", queueHash.toStdString());
    o.insert("wallet_address", wallet.toStdString());
    o.insert("success", false);
    deliverReply(queueHash, ZyrJsonValue(std::move(o)));
}

void ZyrTransactionQueueController::deliverReply(const QString& queueHash, const ZyrJsonValue& answer)
{
    ZYR_ASSERT_MAIN_THREAD();
    const auto it = m_replies.find(queueHash);
    if (it == m_replies.end())
        return;
    // The reply leaves the map before it is called. It may start another operation and so change
    // m_replies, which would make the iterator unusable, and a repeated delivery finds nothing to
    // call.
    Reply reply = std::move(it.value());
    m_replies.erase(it);
    if (reply)
        reply(answer);
}

// --- execution ------------------------------------------------------------------------------------

void ZyrTransactionQueueController::tryStartTransactions()
{
    // For a wallet with the unsent operations A and B, A is removed as NoHash and finishRemoval
    // then starts B in the normal way. Heads that have a hash are left alone; updateInfoHash
    // follows them.
    const QStringList keys = wallets();
    for (const QString& wallet : keys) {
        Removal removal;
        bool taken = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            const auto it = m_queue.find(wallet);
            if (it == m_queue.end())
                continue;
            if (it->isEmpty()) {
                qWarning().noquote() << "[Queue]" << QStringLiteral("Empty queue for wallet %1, removing").arg(wallet);
                m_queue.erase(it);
                continue;
            }
            // A head without hash was interrupted before its transaction existed.
            if (it->first().txHash.empty())
                taken = takeHeadLocked(wallet, RemovalReason::NoHash, false, removal);
        }
        if (taken)
            finishRemoval(removal);
    }
}

// Starts the wallet's head if it is neither sent nor under way, so a repeated call does no harm.
// Starting means asking for the wallet info first; the command itself is run from
// walletInfoReceived.
void ZyrTransactionQueueController::executeNextOperation(const QString& walletAddr)
{
    ZYR_ASSERT_MAIN_THREAD();
    QueuedOperation head;
    bool started = false;
    QList<Removal> closed;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Heads whose session is gone leave in one pass, with one hand-over of the files: a
        // queue of an earlier version whose operations have no session is cleared at once,
        // not one removal (and one rewrite of both files) after another.
        for (;;) {
            QueuedOperation* first = headLocked(walletAddr);
            if (!first || !first->txHash.empty() || first->isExecuting)
                break;  // nothing to start, or already under way
            if (SessionRegistry::instance()->findSession(first->sessionId)) {
                // Set under the same lock as the test above, so the head is claimed before anybody
                // else can look at it. The copy carries what is needed after the lock is released.
                first->isExecuting = true;
                head = *first;
                started = true;
                break;
            }
            qWarning() << "[Queue]" << "Session" << s_q(first->sessionId) << "not found, cancelling operation";
            Removal removal;
            // The last argument puts off saving until the loop is done. With A and B of ended
            // sessions before a live C, both leave, the files are handed over once, and C is the
            // one that starts.
            if (!takeHeadLocked(walletAddr, RemovalReason::SessionClosed, false, removal,
                                QStringLiteral("The session that asked for it has ended"), false))
                break;
            closed.append(std::move(removal));
        }
        if (!closed.isEmpty())
            saveLater();
    }
    // announceRemoval and not finishRemoval: the latter would call this method again for each
    // removed operation, while the loop above has already chosen the head to start.
    for (const Removal& removal : std::as_const(closed))
        announceRemoval(removal);
    if (!closed.isEmpty())
        emit queueUpdated(walletAddr);
    if (!started)
        return;
    // Entered after the announcements, because announceRemoval deletes the wallet's entry. The
    // count starts at 0, and sendWalletInfo counts the first request.
    m_checking.insert(walletAddr, Checking{spanMs(), 0});
    qInfo() << "[Queue]" << "Executing queued operation:" << s_q(head.commandName) << "for wallet:" << walletAddr;
    sendWalletInfo(walletAddr);
}

// Sends the first request as well as the repeated ones. The head is copied under the lock and the
// request goes out without it, so an answer that takes the lock cannot block.
void ZyrTransactionQueueController::sendWalletInfo(const QString& wallet)
{
    ZYR_ASSERT_MAIN_THREAD();
    QueuedOperation head;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const QueuedOperation* first = headLocked(wallet);
        if (!first)
            return;
        head = *first;
    }
    IExecutionSession* session = SessionRegistry::instance()->findSession(head.sessionId);
    Checking& checking = m_checking[wallet];
    // Time and count are entered before the request is sent, so that an answer finds the state of
    // its own attempt.
    checking.sentAt = spanMs();
    ++checking.attempts;
    const QVariantMap params{{QStringLiteral("wallet_address"), wallet},
                             {QStringLiteral("wallet"), s_q(s_param(head, "wallet"))},
                             {QStringLiteral("network"), s_q(s_param(head, "network"))}};
    // The answer can come after the controller was deleted; the guarded pointer is null then and
    // the answer is ignored.
    QPointer<ZyrTransactionQueueController> self(this);
    m_runner->dispatch(QString::fromLatin1(ZyrCommandName::kGetWalletInfo), params, session, [self, wallet](const ZyrJsonValue& answer) {
        if (self)
            self->onWalletInfoAnswer(wallet, answer);
    });
}

void ZyrTransactionQueueController::onWalletInfoAnswer(const QString& wallet, const ZyrJsonValue& answer)
{
    ZYR_ASSERT_MAIN_THREAD();
    const ZyrJsonValue confirmed =
        s_answerObject(answer).value("result").toObject().value("network").toObject().value("confirmed");
    // Only an explicit false in "confirmed" turns an answer with a result away; a missing or
    // non-boolean value lets it through.
    if (!s_answerObject(answer).contains("result") || (confirmed.isBool() && !confirmed.toBool())) {
        // A refused or failed request (or one the node did not answer: its empty token list
        // says nothing of the funds): the next tick asks again, within the attempt bound.
        qWarning() << "[Queue]" << "No result in wallet info response";
        // Zero means that no request is under way, so the next tick repeats it without the usual
        // wait. The contains test keeps operator[] from creating an entry for a wallet that is no
        // longer being checked.
        if (m_checking.contains(wallet))
            m_checking[wallet].sentAt = 0;
        return;
    }
    walletInfoReceived(answer);
}

// Runs at every tick for heads that wait for their wallet info. nowMs must come from spanMs, as
// sentAt does.
void ZyrTransactionQueueController::retryStuckChecks(qint64 nowMs)
{
    ZYR_ASSERT_MAIN_THREAD();
    // keys() is a copy, which allows entries to be removed and requests to be sent again inside
    // the loop.
    for (const QString& wallet : m_checking.keys()) {
        bool checking = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            const QueuedOperation* head = headLocked(wallet);
            checking = head && head->isExecuting && head->txHash.empty();
        }
        // The head was sent, removed or replaced since the request; the leftover entry would
        // otherwise cause more requests.
        if (!checking) {
            m_checking.remove(wallet);
            continue;
        }
        const Checking state = m_checking.value(wallet);
        // The limit is in seconds and the clock in milliseconds, hence the factor. As this test
        // comes before the attempt bound, the last request also gets its full waiting time, unless
        // it was answered with a failure and sentAt is 0.
        if (state.sentAt > 0 && nowMs - state.sentAt < kCheckingRetryAfter * 1000)
            continue;
        if (state.attempts >= kCheckingAttempts) {
            qWarning() << "[Queue]" << "No wallet info for wallet" << wallet << "after" << state.attempts
                       << "requests, removing operation";
            removeHead(wallet, RemovalReason::CreationFailed, false,
                       QStringLiteral("The node did not answer for the wallet's balance (%1 requests)").arg(state.attempts));
            continue;
        }
        qInfo() << "[Queue]" << "Asking wallet info again for wallet" << wallet;
        sendWalletInfo(wallet);
    }
}

void ZyrTransactionQueueController::walletInfoReceived(const ZyrJsonValue& requestData)
{
    ZYR_ASSERT_MAIN_THREAD();
    const ZyrJsonObject answer = s_answerObject(requestData);
    if (!answer.contains("result")) {
        qWarning() << "[Queue]" << "No result in wallet info response";
        return;
    }
    const ZyrJsonObject info = answer.value("result").toObject();
    // The wallet is taken from the answer and not from the request, so an answer that names
    // another wallet or none does not let the asked wallet's head go on.
    const QString wallet = s_q(info.value("walletAddress").toString());

    QueuedOperation head;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        QueuedOperation* first = headLocked(wallet);
        // Only a head that waits for its wallet info goes on: a late or repeated answer must
        // not send an operation twice, nor start one that was never asked about.
        if (!first || !first->isExecuting || !first->txHash.empty())
            return;
        // Cleared under the lock, so a second copy of the same answer fails the test above. From
        // here on the copy in `head` is used.
        first->isExecuting = false;
        head = *first;
    }
    // The answer has arrived, so the retries for this wallet end here, whatever the balance check
    // decides.
    m_checking.remove(wallet);

    // The token list: the answer's network, else the entry of "networks" for the operation's network.
    ZyrJsonArray tokens = info.value("network").toObject().value("tokens").toArray();
    const std::string network = s_param(head, "network");
    // The list of networks is only searched when the answer's own network gave no tokens; an entry
    // matches by its "network" or its "name".
    if (tokens.isEmpty() && info.contains("networks")) {
        const ZyrJsonArray networks = info.value("networks").toArray();
        for (const ZyrJsonValue& v : networks.elements()) {
            const ZyrJsonObject n = v.toObject();
            if (n.value("network").toString() == network || n.value("name").toString() == network) {
                tokens = n.value("tokens").toArray();
                break;
            }
        }
    }
    if (tokens.isEmpty())
        qWarning() << "[Queue]" << "No tokens found for wallet" << wallet;

    // Commands name the same thing differently: the token is "token_name" or else "token_sell",
    // and the amount is "amount" or else "value".
    std::string tokenName = s_param(head, "token_name");
    if (tokenName.empty())
        tokenName = s_param(head, "token_sell");
    std::string amount = s_param(head, "amount");
    if (amount.empty())
        amount = s_param(head, "value");
    const std::string fee = s_param(head, "fee");

    qDebug() << "[Queue]" << "[walletInfoReceived] Operation:" << s_q(head.commandName) << "queueHash:"
             << s_q(head.queueHash) << "token:" << s_q(tokenName) << "amount:" << s_q(amount) << "nativeTicker:"
             << s_q(head.nativeTicker) << "feeNet:" << s_q(head.feeNet) << "fee:" << s_q(fee);

    // The amount is brought into coin notation before Zyr::Coin reads it. The result of the first
    // conversion also goes through the second test, so the order of the two steps matters.
    if (ZyrExpConvert::isExp(amount))
        amount = ZyrExpConvert::expToFixed(amount);
    if (ZyrExpConvert::isMivanto(amount))
        amount = ZyrExpConvert::mivantoToCoins(amount);

    QMap<QString, Zyr::Coin> balances;
    for (const ZyrJsonValue& v : tokens.elements()) {
        const ZyrJsonObject t = v.toObject();
        balances.insert(s_q(t.value("tokenName").toString()), Zyr::Coin(t.value("balance").toString()));
    }

    // What the operation spends of each token: the amount of its token, and the network fee
    // and the validator fee of the native token. Spending of one token is checked as a sum.
    // A sum beyond 2^256 - 1 would wrap to a small amount and pass any balance: it is refused.
    // An operation that names no token (an order's removal or update, a purchase by order, a
    // stake taken back) spends only fees: a nameless token would never be found and refuse it.
    QMap<QString, Zyr::Coin> required;
    bool summed = true;
    if (!tokenName.empty()) {
        // Sending 10 T with a network fee of 0.05 and a validator fee of 0.1, with T the native
        // token, gives one entry, T 10.15. For another token X there are two entries, X 10 and T
        // 0.15. Checked one by one, amount and fees could each fit a balance that does not cover
        // their sum.
        Zyr::Coin& spent = required[s_q(tokenName)];
        summed = spent.checkedAdd(Zyr::Coin(amount), spent);
    }
    if (!head.nativeTicker.empty()) {
        Zyr::Coin& native = required[s_q(head.nativeTicker)];
        // Once a sum has overflowed, `summed` stays false and the short-circuit skips the further
        // additions.
        if (!head.feeNet.empty())
            summed = summed && native.checkedAdd(Zyr::Coin(head.feeNet), native);
        if (!fee.empty())
            summed = summed && native.checkedAdd(Zyr::Coin(fee), native);
    }
    if (!summed) {
        qWarning() << "[Queue]" << "[walletInfoReceived] The amount and fees of" << s_q(head.queueHash)
                   << "add up beyond the largest amount (2^256 - 1 mivanto): refused as insufficient funds";
        removeHead(wallet, RemovalReason::InsufficientFunds);
        return;
    }
    for (auto it = required.constBegin(); it != required.constEnd(); ++it) {
        const auto available = balances.constFind(it.key());
        // The balance must be greater than the sum: 10.15 available for 10.15 required does not
        // pass. A token missing from the wallet's list counts as not covered.
        const bool ok = available != balances.constEnd() && *available > it.value();
        qDebug() << "[Queue] [checkBalance] Token:" << it.key() << "available:"
                 << (available != balances.constEnd() ? s_q(available->toCoinsString()) : QStringLiteral("TOKEN NOT FOUND"))
                 << "required:" << s_q(it.value().toCoinsString()) << "result (available > required):" << ok;
        if (!ok) {
            qWarning() << "[Queue]" << "[walletInfoReceived] INSUFFICIENT FUNDS for token:" << it.key() << "required:"
                       << s_q(it.value().toCoinsString()) << "available:"
                       << (available != balances.constEnd() ? s_q(available->toCoinsString())
                                                             : QStringLiteral("TOKEN NOT FOUND"));
            removeHead(wallet, RemovalReason::InsufficientFunds, false,
                       QCoreApplication::translate("ZyrTransactionQueueController",
                                                   "Not enough %1: the operation needs %2 %1, the balance is %3 %1.")
                           .arg(it.key(), s_q(it.value().toCoinsString()),
                                available != balances.constEnd() ? s_q(available->toCoinsString()) : QStringLiteral("0")));
            // Leaves after the first shortfall, because the operation has already been removed:
            // going on could remove the wallet's next one for the same reason.
            return;
        }
    }

    qInfo() << "[Queue]" << "Executing" << s_q(head.commandName) << "for wallet" << wallet;
    // Looked up again because the session may have ended while the wallet info was on its way.
    IExecutionSession* session = SessionRegistry::instance()->findSession(head.sessionId);
    if (!session) {
        qWarning() << "[Queue]" << "Session" << s_q(head.sessionId) << "not found for execution, cancelling";
        removeHead(wallet, RemovalReason::SessionClosed);
        return;
    }
    const ZyrJsonObject params = Zyr::paramMapToJsonObject(head.effectiveParams);
    QPointer<ZyrTransactionQueueController> self(this);
    // Entered before the command is run, so that the callback's removal comes after it. As long as
    // the hash is in this set, failReply leaves the caller to the command's answer.
    m_sending.insert(s_q(head.queueHash));
    m_runner->run(s_q(head.commandName), params, head, session, [self, head](const ZyrJsonValue& result) {
        if (!self)
            return;
        self->m_sending.remove(s_q(head.queueHash));
        // The caller gets the command's own answer, also when it removes the head.
        Reply reply = self->m_replies.take(s_q(head.queueHash));
        self->createTransactionRespond(result, head);
        if (reply)
            reply(result);
    });
}

// An "error" in the answer is only logged at first; what decides is the transaction hash. With one
// the head counts as sent, without one it is removed as CreationFailed with the text from
// s_failureText.
void ZyrTransactionQueueController::createTransactionRespond(const ZyrJsonValue& rcvData, const QueuedOperation& op)
{
    const ZyrJsonObject answer = s_answerObject(rcvData);
    if (answer.contains("error"))
        qDebug().noquote() << "[Queue]" << "Transaction error:" << s_errorText(answer.value("error"));
    const QString wallet = s_q(op.walletAddress);
    if (wallet.isEmpty()) {
        qWarning() << "[Queue]" << "walletAddress is empty in operation context, queueHash:" << s_q(op.queueHash);
        return;
    }
    {
        // The answer belongs to the operation that was sent; when that one has been removed
        // on request meanwhile, it must not land on the wallet's next operation.
        std::lock_guard<std::mutex> lock(m_lock);
        const QueuedOperation* head = headLocked(wallet);
        if (!head || head->queueHash != op.queueHash) {
            qInfo() << "[Queue]" << "Answer for an operation no longer at the head, queueHash:" << s_q(op.queueHash);
            return;
        }
    }
    const ZyrJsonValue result = answer.value("result");
    ZyrJsonObject object;
    // The result may be an object or an array, whose first element is then used. Any other form
    // leaves the object empty and so counts as an answer without a hash.
    if (result.isObject())
        object = result.toObject();
    else if (result.isArray() && !result.toArray().isEmpty())
        object = result.toArray().at(0).toObject();
    const ZyrJsonValue hashValue = object.value("tx_hash");
    const QString hash = hashValue.isString() ? s_q(hashValue.toString()) : QString();
    qInfo() << "[Queue]" << "Transaction respond: wallet=" << wallet << "txHash=" << hash;
    if (!hash.isEmpty())
        setTransactionHash(wallet, hash);
    else
        removeHead(wallet, RemovalReason::CreationFailed, false, s_failureText(answer));
}

// The form for an answer that comes without its operation: the wallet is read from the answer's
// "wallet_address", and the outcome applies to the head that wallet has now. Here "result" has to
// be an object.
void ZyrTransactionQueueController::createTransactionRespond(const ZyrJsonValue& rcvData)
{
    const ZyrJsonObject answer = s_answerObject(rcvData);
    if (answer.contains("error"))
        qDebug().noquote() << "[Queue]" << "Transaction error:" << s_errorText(answer.value("error"));
    const ZyrJsonObject result = answer.value("result").toObject();
    const QString wallet = s_q(result.value("wallet_address").toString());
    if (wallet.isEmpty()) {
        qWarning() << "[Queue]" << "No wallet address in response";
        return;
    }
    const QString hash = s_q(result.value("tx_hash").toString());
    if (!hash.isEmpty())
        setTransactionHash(wallet, hash);
    else
        removeHead(wallet, RemovalReason::CreationFailed, false, s_failureText(answer));
}

void ZyrTransactionQueueController::setTransactionHash(const QString& walletAddress, const QString& hash)
{
    Removal removal;
    bool taken = false;
    QString sentHash;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        QueuedOperation* head = headLocked(walletAddress);
        if (!head)
            return;
        if (validHash(hash.toStdString())) {
            // The hash is what marks the operation as sent: executeNextOperation no longer starts
            // it, and updateInfoHash begins to ask for it.
            head->txHash = hash.toStdString();
            head->startTime = now();  // a stamp for the file and the pending list
            // The age counts from here. Without this entry sentAgoLocked would begin only when the
            // next tick looks at the head.
            m_sentAt.insert(walletAddress, {head->txHash, spanMs()});
            sentHash = s_q(head->queueHash);
            // Written directly and not through saveLater: if the file still showed this head
            // without a hash, the next start would remove it as NoHash although its transaction
            // exists.
            saveToFile();
        } else {
            qWarning() << "[Queue]" << "Invalid hash for wallet" << walletAddress;
            taken = takeHeadLocked(walletAddress, RemovalReason::InvalidHash, false, removal);
        }
    }
    // finishRemoval already emits queueUpdated, so the signals below are only for a hash that was
    // accepted.
    if (taken) {
        finishRemoval(removal);
        return;
    }
    if (!sentHash.isEmpty())
        emit operationSent(walletAddress, sentHash, hash);
    emit queueUpdated(walletAddress);
}

// The timer's work: first the heads that wait for wallet info, then one mempool request for every
// wallet whose head was sent. Operations behind the head are not asked about, since they have no
// turn yet.
void ZyrTransactionQueueController::updateInfoHash()
{
    retryStuckChecks(spanMs());
    const QStringList keys = wallets();
    for (const QString& wallet : keys) {
        QueuedOperation head;
        Removal removal;
        bool taken = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            const QueuedOperation* first = headLocked(wallet);
            if (!first || first->txHash.empty())
                continue;
            head = *first;
            // Age alone only leads to a warning; the head stays until an answer decides. For a
            // hash read from disk this first look also starts the count that the grace period
            // uses.
            if (sentAgoLocked(wallet, head) >= kMempoolWarningAge)
                qWarning().noquote() << "[Queue]"
                                     << QStringLiteral("Operation %1 exceeded timeout for wallet %2, waiting for mempool check")
                                            .arg(s_q(head.commandName), wallet);
            if (!validHash(head.txHash)) {
                qWarning().noquote() << "[Queue]"
                                     << QStringLiteral("Invalid hash for %1 on wallet %2").arg(s_q(head.commandName), wallet);
                taken = takeHeadLocked(wallet, RemovalReason::InvalidHash, false, removal);
            }
        }
        if (taken) {
            finishRemoval(removal);
            continue;
        }
        // A sent transaction is followed to its end even when its session is gone, so the system
        // session steps in. An unsent operation in the same position is cancelled by
        // executeNextOperation instead.
        IExecutionSession* session = SessionRegistry::instance()->findSession(head.sessionId);
        if (!session)
            session = SessionRegistry::instance()->systemSession();
        // The hash travels with the request, so the answer can be matched against the head of that
        // later moment.
        const QString hash = s_q(head.txHash);
        const QVariantMap params{{QStringLiteral("network"), s_q(s_param(head, "network"))},
                                 {QStringLiteral("tx_hash"), hash},
                                 {QStringLiteral("nodeUrl"), s_q(head.nodeUrl)}};
        QPointer<ZyrTransactionQueueController> self(this);
        m_runner->dispatch(QString::fromLatin1(ZyrCommandName::kMempoolCheck), params, session,
                           [self, wallet, hash](const ZyrJsonValue& answer) {
                               if (self)
                                   self->onMempoolCheckResult(answer, wallet, hash);
                           });
    }
}

// Sorts the answer into found, absent and no verdict. A found one is still pending, rejected or
// done; an absent one is given a grace period; without a verdict the head stays and is only
// marked.
void ZyrTransactionQueueController::onMempoolCheckResult(const ZyrJsonValue& result, const QString& walletAddress,
                                                         const QString& hash)
{
    const ZyrJsonObject datum = s_answerObject(result).value("result").toObject();
    // The node's answer for a datum it holds nowhere names it too, with "find": false.
    const ZyrJsonValue find = datum.value("find");
    // {"datum_hash": "H", "net": "N", "source": "mempool"} counts as found. The same object with
    // "find": false counts as absent, and an empty object is neither.
    const bool found = (datum.contains("datum_hash") || datum.contains("hash")) && datum.contains("net") &&
                       !(find.isBool() && !find.toBool());
    const bool absent = find.isBool() && !find.toBool();
    // Anything else (no reply, a refused or failed request, an answer that says neither) is
    // no verdict: the transfer may well be in the node's mempool, so it stays pending, and
    // its row says the node is silent, or, when the node answered with an error, the node's
    // words, until the node tells where it stands.
    if (!found && !absent) {
        const ZyrJsonValue said = s_answerObject(result).value("node_error");
        const QString nodeError = said.isString() ? Zyr::displayLine(s_q(said.toString()), kNodeErrorChars) : QString();
        bool changed = false;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            const QueuedOperation* head = headLocked(walletAddress);
            // The head changed while the request was under way; the silence concerns a transaction
            // that is no longer waiting here.
            if (!head || s_q(head->txHash) != hash)
                return;
            const auto held = m_unanswered.constFind(walletAddress);
            // True for the first silence about this hash and for a changed error text, so a node
            // that stays silent does not cause a log line and a refresh at every tick.
            changed = held == m_unanswered.constEnd() || held->hash != head->txHash || held->nodeError != nodeError;
            m_unanswered.insert(walletAddress, Unanswered{head->txHash, nodeError});
        }
        if (changed) {
            if (nodeError.isEmpty())
                qWarning() << "[Queue]" << "The node did not answer the check of" << hash << "; kept as pending";
            else
                qWarning().noquote() << "[Queue]"
                                     << QStringLiteral("The node answered the check of %1 with an error (%2); kept as pending")
                                            .arg(hash, nodeError);
            emit queueUpdated(walletAddress);
        }
        return;
    }
    // Either verdict ends the silence, and the row is refreshed only if it had been marked.
    if (unmarkUnanswered(walletAddress))
        emit queueUpdated(walletAddress);
    Removal removal;
    bool taken = false;
    if (found) {
        const QString net = s_q(datum.value("net").toString());
        const QString datumHash = s_q(datum.contains("datum_hash") ? datum.value("datum_hash").toString()
                                                                   : datum.value("hash").toString());
        const QString source = s_q(datum.value("source").toString());
        const ZyrJsonValue code = datum.value("ledger_response_code");
        // A missing or non-string code is read as "No error", so only a text that says something
        // else makes the transaction rejected.
        const QString ledgerCode = code.isString() ? s_q(code.toString()) : QStringLiteral("No error");
        const bool inMempool = source == QLatin1String("mempool");
        const bool rejected = !ledgerCode.contains(QLatin1String("No error"));
        if (rejected)
            qInfo() << "[Queue]" << "Transaction" << datumHash << "rejected:" << ledgerCode;
        else if (inMempool)
            qInfo() << "[Queue]" << "Transaction" << datumHash << "from" << net << "still in mempool";
        else
            qInfo() << "[Queue]" << "Transaction" << datumHash << "from" << net << "left mempool, proceeding to next";
        // A rejected transaction goes on to removal even when it is still in the mempool; one
        // without an error waits there for the next tick. Found elsewhere without an error, it is
        // removed as confirmed.
        if (!rejected && inMempool)
            return;
        std::lock_guard<std::mutex> lock(m_lock);
        const QueuedOperation* head = headLocked(walletAddress);
        // The hash named in the answer has to be the head's, so an answer about an earlier
        // transaction cannot remove the present one.
        if (!head || datumHash.isEmpty() || s_q(head->txHash) != datumHash)
            return;
        taken = rejected ? takeHeadLocked(walletAddress, RemovalReason::CreationFailed, false, removal, ledgerCode)
                         : takeHeadLocked(walletAddress, RemovalReason::MempoolLeft, true, removal);
    } else {
        std::lock_guard<std::mutex> lock(m_lock);
        const QueuedOperation* head = headLocked(walletAddress);
        if (!head || s_q(head->txHash) != hash)
            return;
        const qint64 elapsed = sentAgoLocked(walletAddress, *head);
        // The node may not list a transaction right after it was sent, so the first seconds prove
        // nothing. The head stays, and the next tick asks again.
        if (elapsed < kNotFoundGrace) {
            qDebug() << "[Queue]" << "Datum" << hash << "not found, only" << elapsed << "s elapsed, retrying";
            return;
        }
        // Not seen in the mempool nor reported by the ledger: the transaction is not confirmed.
        qInfo() << "[Queue]" << "Datum" << hash << "not found after" << elapsed << "s, clearing operation";
        // Unconfirmed, so for an operation that is not external takeHeadLocked replaces the
        // message with kNotListedText, and announceRemoval reports it to the user as failed.
        taken = takeHeadLocked(walletAddress, RemovalReason::MempoolLeft, false, removal);
    }
    if (taken)
        finishRemoval(removal);
}

// Takes the lock itself, so call it without m_lock held. The result tells whether there was a
// mark, that is, whether a refresh is needed.
bool ZyrTransactionQueueController::unmarkUnanswered(const QString& walletAddress)
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_unanswered.remove(walletAddress) > 0;
}

void ZyrTransactionQueueController::updateInfoTransaction(const QString& walletAddr, const QString& hash,
                                                          const QString& ladgerTs)
{
    // A call from another thread is posted to the controller's own thread with copies of its
    // arguments, because the removal that may follow delivers replies and must run on the main
    // thread.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, walletAddr, hash, ladgerTs]() { updateInfoTransaction(walletAddr, hash, ladgerTs); },
            Qt::QueuedConnection);
        return;
    }
    // An empty text and the already-cached code both count as the ledger having the transaction.
    // With any other code the head stays, and the mempool check goes on deciding about it.
    if (!ladgerTs.isEmpty() && ladgerTs != QLatin1String("ZYR_LEDGER_TX_ALREADY_CACHED"))
        return;
    Removal removal;
    bool taken = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const QueuedOperation* head = headLocked(walletAddr);
        // The empty hash is refused for the same reason as in isCurrentTransaction: it would match
        // a head that was not sent yet.
        if (hash.isEmpty() || !head || s_q(head->txHash) != hash)
            return;
        qInfo() << "[Queue]" << "Ledger cleanup request for" << hash;
        // The ledger itself vouches for the transaction, so it leaves as confirmed without waiting
        // for the next mempool answer, and the wallet's next operation can start.
        taken = takeHeadLocked(walletAddr, RemovalReason::LedgerCleanup, true, removal);
    }
    if (taken)
        finishRemoval(removal);
}
