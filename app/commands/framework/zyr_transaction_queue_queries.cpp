// Transaction queue: queries, removal on request and external operations; see
// zyr_transaction_queue_controller.h. Callable from command worker threads: each takes the
// queue lock for its reads and changes and emits queueUpdated after releasing it.
#include "app/commands/framework/zyr_transaction_queue_controller.h"
#include "app/core/zyr_private_files.h"

#include "app/formatters/zyr_ui_formatter_factory.h"
#include "app/json/exp_convert.h"
#include "app/json/json_document.h"

#include <cerrno>
#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>
#include <QThread>

namespace {

QString s_q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Copies by explicit length, so a zero byte inside the string does not cut the result short.
QByteArray s_b(const std::string& s)
{
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

// The operation's pending-list row from its command's formatter.
ZyrJsonObject s_formattedRow(const QString& commandName, const CommandExecution::OperationContext& op)
{
    // The formatter answers in Qt's JSON type while the rows here are ZyrJsonObject, so the row is
    // written out as compact text and parsed again.
    const QJsonObject row = ZyrUIFormatterFactory::instance()->formatForQueueList(commandName, op);
    return ZyrJsonDocument::fromJson(QJsonDocument(row).toJson(QJsonDocument::Compact).toStdString()).object();
}

// A missing parameter reads as an empty string, so callers cannot tell it from one that was stored
// empty.
std::string s_param(const CommandExecution::OperationContext& op, const char* key)
{
    const auto it = op.effectiveParams.find(key);
    return it == op.effectiveParams.end() ? std::string() : it->second;
}

// The text goes under "message" after a removal and under "error" otherwise; "result" is present
// in both cases.
ZyrJsonObject s_answer(bool deleted, const std::string& message)
{
    ZyrJsonObject o;
    o.insert(deleted ? "message" : "error", message);
    o.insert("result", deleted ? "Deleted" : "Nothing deleted");
    return o;
}

}  // namespace

// Works on m_queue and m_removed in memory, hands both to the writer, and puts them back from
// copies if that fails, all under one hold of the lock. The returns before the hand-over leave
// both as they were and emit nothing.
ZyrJsonObject ZyrTransactionQueueController::tryRemoveTransactions(const QVariant& request)
{
    // A request that is not a map converts to an empty one, which the wallet check below then
    // refuses.
    const QVariantMap map = request.toMap();
    const QString wallet = map.value(QStringLiteral("wallet_address")).toString();
    const QString queueHash = map.value(QStringLiteral("queueHash")).toString();
    // Anything but exactly "all" is taken as a single removal, which needs queueHash.
    const bool all = map.value(QStringLiteral("type")).toString() == QLatin1String("all");
    const bool hard = map.value(QStringLiteral("addParam")).toString() == QLatin1String("hard");
    if (wallet.isEmpty())
        return s_answer(false, "Wallet address not specified");

    bool startNext = false;
    QString removedHead;  // queue hash of the head when it was removed
    ZyrJsonObject answer;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto it = m_queue.find(wallet);
        if (it == m_queue.end())
            return s_answer(false, "Wallet not found in queue");
        // As they were, for a removal the files do not take.
        const QList<QueuedOperation> queuedBefore = *it;
        // value() below gives an empty list for an unknown wallet too, so this flag is what lets
        // the rollback remove an entry that did not exist before.
        const bool hadHistory = m_removed.contains(wallet);
        const QList<RemovedOperation> removedBefore = m_removed.value(wallet);
        if (all) {
            // Saved at once like a single removal, so a restart does not bring them back.
            if (hard) {
                // Read before the erase below invalidates the iterator. first() needs a non-empty
                // list, which is why code that empties a wallet's list also erases its entry.
                removedHead = s_q(it->first().queueHash);
                for (const QueuedOperation& op : *it)
                    recordRemovedOperation(wallet, op, RemovalReason::ManualRequest);
                m_queue.erase(it);
                answer = s_answer(true, "Queue cleared completely");
            } else {
                // Starts at 1 because the head stays. With operations A, B, C this records B and
                // C, and the loop after it drops C, then B. With A alone nothing is recorded and
                // the answer is still a success.
                for (qsizetype i = 1; i < it->size(); ++i)
                    recordRemovedOperation(wallet, it->at(i), RemovalReason::ManualRequest);
                while (it->size() > 1)
                    it->removeLast();
                answer = s_answer(true, "Queue cleared except first");
            }
        } else {
            if (queueHash.isEmpty())
                return s_answer(false, "Hash not specified");
            // Stays -1 when no operation has the hash; if several had it, the one nearest the head
            // would be taken.
            qsizetype index = -1;
            for (qsizetype i = 0; i < it->size(); ++i) {
                if (s_q(it->at(i).queueHash) == queueHash) {
                    index = i;
                    break;
                }
            }
            if (index < 0) {
                ZyrJsonObject o;
                o.insert("error", "Transaction not found: " + queueHash.toStdString());
                o.insert("result", "Nothing deleted");
                return o;
            }
            // The head is recognised by its position alone; operations behind it are removed
            // without "hard".
            if (index == 0 && !hard)
                return s_answer(false, "Transaction in mempool, use 'hard' to force remove");
            qInfo() << "[Queue]" << "Removing transaction" << queueHash;
            if (index == 0)
                removedHead = queueHash;
            // Recorded before removeAt, since the argument refers to the element inside the list.
            recordRemovedOperation(wallet, it->at(index), RemovalReason::ManualRequest);
            it->removeAt(index);
            // Must be worked out before the entry may be erased. With A, B queued, removing A
            // leaves B as the new head and gives true; removing B, or A when it is alone, gives
            // false.
            startNext = index == 0 && !it->isEmpty();
            if (it->isEmpty())
                m_queue.erase(it);
            answer = s_answer(true, "Transaction removed");
        }
        // Removals on request are recorded like every other, so that a later look-up of the
        // hash tells "removed on request" from "never queued". Both files in one hand-over, the
        // history first, so a kill between the two leaves the operation in one file at least.
        // "Removed" only once the queue file no longer holds it: when the files do not take the
        // removal (a full disk), the operation stays queued, its row stays, the answer says why,
        // and the files are written again at the next save.
        if (!handToWriter(true, true, true)) {
            // Goes through the wallet key rather than the iterator, which is invalid if the entry
            // was erased above; the subscript creates the entry again in that case.
            m_queue[wallet] = queuedBefore;
            if (hadHistory)
                m_removed[wallet] = removedBefore;
            else
                m_removed.remove(wallet);
            m_saveDirty = true;
            // Read once, so that the test and the text below use the same value; EIO stands in
            // when no error number was stored.
            const int err = m_lastWriteError.load();
            qWarning() << "[Queue]" << "Removal not stored, the operation stays queued:" << wallet;
            // Returning here also skips the signal and the follow-up below, so a head that was put
            // back is neither answered as failed nor replaced.
            return s_answer(false, "The transaction could not be removed: " +
                                       Zyr::PrivateFiles::writeFailureText(err ? err : EIO).toStdString());
        }
    }
    // Listeners of the controller expect its signals on its own thread.
    if (QThread::currentThread() == thread())
        emit queueUpdated(wallet);
    else
        QMetaObject::invokeMethod(this, [this, wallet]() { emit queueUpdated(wallet); }, Qt::QueuedConnection);
    // Posted even when already on the controller's thread, so it runs from the event loop, after
    // the lock is released. A hard clear of the whole queue sets removedHead but not startNext, as
    // nothing is left to start.
    if (!removedHead.isEmpty() || startNext) {
        QMetaObject::invokeMethod(
            this,
            [this, wallet, removedHead, startNext]() {
                // Changed without m_lock, on the controller's thread, where this queued call runs.
                // The removed head is answered before the next operation starts.
                m_checking.remove(wallet);
                if (!removedHead.isEmpty())
                    failReply(wallet, removedHead, RemovalReason::ManualRequest);
                if (startNext)
                    executeNextOperation(wallet);
            },
            Qt::QueuedConnection);
    }
    return answer;
}

// Returns copies, so the list stays valid when the queue changes later; an unknown wallet gives an
// empty list.
QList<Command::QueueInfoConteiner> ZyrTransactionQueueController::getTransactionsInfo(const QString& walletAddress) const
{
    QList<Command::QueueInfoConteiner> out;
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_queue.constFind(walletAddress);
    if (it == m_queue.constEnd())
        return out;
    for (const QueuedOperation& op : *it) {
        // Operations that already have a transaction hash are left out: a sent head with two
        // waiting behind it gives two entries.
        if (!op.txHash.empty())
            continue;
        Command::QueueInfoConteiner info;
        info.walletAddress = walletAddress.toUtf8();
        info.tokenName = s_b(s_param(op, "token_name"));
        info.nativeTicker = s_b(op.nativeTicker);
        // The amount alone is passed through expToFixed; the fees are handed on as stored.
        info.amount = s_b(ZyrExpConvert::expToFixed(s_param(op, "amount")));
        info.fee = s_b(s_param(op, "fee"));
        info.feeNet = s_b(op.feeNet);
        out.append(info);
    }
    return out;
}

ZyrJsonArray ZyrTransactionQueueController::getHistoryInfo(const QString& walletAddress) const
{
    ZyrJsonArray rows;
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_queue.constFind(walletAddress);
    if (it == m_queue.constEnd())
        return rows;
    int position = 0;
    for (const QueuedOperation& op : *it) {
        ZyrJsonObject row = rowOf(op);
        // Numbered from 0, and the increment happens here, so from this line on position is one
        // ahead: it is 1 while the head's row is built, which the test for the note relies on.
        row.insert("queue_position", position++);
        row.insert("tx_hash", op.txHash.empty() ? std::string("UNKNOWN") : op.txHash);
        row.insert("status", op.txHash.empty() ? "Queued" : "Pending");
        // The note goes to the head alone, and only if the stored hash is the head's own, so an
        // entry left from another transaction adds nothing.
        const auto unanswered = m_unanswered.constFind(walletAddress);
        if (!op.txHash.empty() && position == 1 && unanswered != m_unanswered.constEnd() && unanswered->hash == op.txHash)
            row.insert("note", unanswered->nodeError.isEmpty()
                                   ? std::string(kSilentNodeText)
                                   : kNodeErrorNote + unanswered->nodeError.toStdString());
        rows.append(std::move(row));
    }
    return rows;
}

// A set m_rowFormatter replaces the formatter factory. getHistoryInfo calls this with m_lock held,
// and a std::mutex cannot be taken twice by one thread, so a formatter must not call back into
// methods that lock it.
ZyrJsonObject ZyrTransactionQueueController::rowOf(const QueuedOperation& op) const
{
    return m_rowFormatter ? m_rowFormatter(s_q(op.commandName), op)
                          : s_formattedRow(QString::fromUtf8(op.commandName), op);
}

// An empty queueHash lists all undismissed failures of the wallet; otherwise at most the newest
// record with that hash is considered.
ZyrJsonArray ZyrTransactionQueueController::getFailedInfo(const QString& walletAddress, const QString& queueHash) const
{
    ZyrJsonArray rows;
    std::lock_guard<std::mutex> lock(m_lock);
    const auto it = m_removed.constFind(walletAddress);
    if (it == m_removed.constEnd())
        return rows;
    qsizetype from = 0;
    if (!queueHash.isEmpty()) {
        // Searches from the newest record back, with from one past the candidate. For records A,
        // B, A and hash A it stops at 3 and is then lowered to 2, the last A. Reaching 0 means
        // that no record matched.
        from = it->size();
        while (from > 0 && it->at(from - 1).queueHash != queueHash)
            --from;
        if (from == 0)
            return rows;
        --from;
    }
    for (qsizetype i = from; i < it->size(); ++i) {
        const RemovedOperation& r = it->at(i);
        if (!queueHash.isEmpty() && r.queueHash != queueHash)
            continue;
        // If the newest record of a hash is dismissed or has no row, the result is empty; older
        // records with the same hash are not tried.
        if (!isFailedRecord(r) || r.dismissed || r.row.isEmpty())
            continue;
        // A copy, so the fields set below do not change the stored record.
        ZyrJsonObject row = r.row;
        row.insert("queueHash", r.queueHash.toStdString());
        row.insert("tx_hash", r.txHash.isEmpty() ? std::string("UNKNOWN") : r.txHash.toStdString());
        row.insert("status", "Error");
        row.insert("tx_status", "");
        // A record whose reason is not a failure gets the fixed text; otherwise its own message is
        // preferred, and the reason's text is used when there is none.
        const QString failure = !isFailure(r.reason)  ? QString::fromLatin1(kNotListedText)
                                : r.message.isEmpty() ? removalReasonToString(r.reason)
                                                      : r.message;
        row.insert("failure", shownFailure(failure).toStdString());
        // Dated when it was sent, as its row read while it waited: a failure does not move
        // the transfer's time (a record without that time keeps the failure's).
        const qint64 sentAt = r.createdAt > 0 ? r.createdAt : r.removedAt;
        // The date is in local time. With createdAt 0 and removedAt 1700000000, "date_to_secs" is
        // "1700000000" and "date" is 2023-11-14 on a machine set to UTC.
        const QDateTime at = QDateTime::fromSecsSinceEpoch(sentAt);
        row.insert("date_to_secs", QString::number(sentAt).toStdString());
        row.insert("date", at.toString(QStringLiteral("yyyy-MM-dd")).toStdString());
        rows.append(std::move(row));
    }
    return rows;
}

bool ZyrTransactionQueueController::dismissFailure(const QString& walletAddress, const QString& queueHash)
{
    // An empty hash is refused here because dismissFailures takes it to mean all of the wallet's
    // failures.
    return !queueHash.isEmpty() && dismissFailures(walletAddress, queueHash) > 0;
}

int ZyrTransactionQueueController::dismissAllFailures(const QString& walletAddress)
{
    return dismissFailures(walletAddress, QString());
}

int ZyrTransactionQueueController::dismissFailures(const QString& walletAddress, const QString& queueHash)
{
    int dismissed = 0;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto it = m_removed.find(walletAddress);
        if (it == m_removed.end())
            return 0;
        // Records are flagged, not erased. Several with the same hash are all flagged and counted,
        // while those already dismissed are skipped, so repeating the call returns 0 without a
        // save or a signal.
        for (RemovedOperation& r : *it) {
            if ((queueHash.isEmpty() || r.queueHash == queueHash) && isFailedRecord(r) && !r.dismissed) {
                r.dismissed = true;
                ++dismissed;
            }
        }
        if (dismissed)
            saveRemovedHistory();  // once, however many were dismissed
    }
    if (dismissed)
        emit queueUpdated(walletAddress);
    return dismissed;
}

void ZyrTransactionQueueController::addExternalMempoolOperation(const QString& walletAddr, const QString& txHash,
                                                                const QString& network, const QString& commandName)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto it = m_queue.constFind(walletAddr);
        if (it != m_queue.constEnd()) {
            // Checked under the same lock as the append, so two threads reporting one hash add a
            // single entry; a repeat returns without a signal.
            for (const QueuedOperation& op : *it)
                if (s_q(op.txHash) == txHash)
                    return;
        }
        QueuedOperation op;
        op.commandName = commandName.toStdString();
        op.txHash = txHash.toStdString();
        op.walletAddress = walletAddr.toStdString();
        op.createdAt = now();
        op.effectiveParams["network"] = network.toStdString();
        op.isExternal = true;
        // Creates the wallet's list if needed and appends at the end, so the external operation
        // becomes the head only of an empty queue.
        m_queue[walletAddr].append(op);
    }
    emit queueUpdated(walletAddr);
}

void ZyrTransactionQueueController::clearExternalOperations(const QString& walletAddr)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto it = m_queue.find(walletAddr);
        if (it == m_queue.end())
            return;
        // Other operations keep their order. Unlike removals on request, these are not recorded in
        // m_removed.
        it->removeIf([](const QueuedOperation& op) { return op.isExternal; });
        if (it->isEmpty())
            m_queue.erase(it);
    }
    emit queueUpdated(walletAddr);
}
