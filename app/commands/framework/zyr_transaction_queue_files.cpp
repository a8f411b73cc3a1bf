// Transaction queue: the queue file and the removal history; see zyr_transaction_queue_controller.h.
// Every function here runs while its caller holds the queue lock (or at start-up, before
// any command runs).
#include "app/commands/framework/zyr_transaction_queue_controller.h"

#include "app/commands/framework/session_registry.h"
#include "app/core/zyr_private_files.h"
#include "app/core/zyr_thread_checks.h"
#include "app/json/json_document.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <algorithm>
#include <condition_variable>
#include <iterator>
#include <optional>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace {

const char* const kReasonTexts[] = {"no_hash",    "invalid_hash",       "creation_failed",
                                    "manual_request", "insufficient_funds", "ledger_cleanup",
                                    "timeout",    "mempool_left",       "session_closed"};

QString s_q(const std::string& s)
{
    return QString::fromStdString(s);
}

// A JSON number truncated toward zero, a decimal text's value, true as 1, anything else 0.
qint64 jsonValueToInt64(const ZyrJsonValue& value)
{
    switch (value.type()) {
    case ZyrJsonValue::Int:
    case ZyrJsonValue::Double:
    case ZyrJsonValue::Bool: return value.toInt64(0);
    case ZyrJsonValue::String: {
        bool ok = false;
        const qint64 n = s_q(value.toString()).toLongLong(&ok, 10);
        return ok ? n : 0;
    }
    default: return 0;
    }
}

ZyrTransactionQueueController::RemovalReason s_reasonFromText(const std::string& text)
{
    const QString lower = s_q(text).toLower();
    for (int i = 0; i < 9; ++i)
        if (lower == QLatin1String(kReasonTexts[i]))
            return ZyrTransactionQueueController::RemovalReason(i + 1);
    bool ok = false;
    const int n = lower.toInt(&ok, 10);
    return ZyrTransactionQueueController::RemovalReason(ok && n >= 0 && n <= 9 ? n : 0);
}

// One entry per wallet, in address order: {"walletAddress", <listKey>: [items]}.
template <class List, class AppendItem>
ZyrJsonArray s_walletEntries(const QMap<QString, List>& map, const char* listKey, AppendItem appendItem)
{
    ZyrJsonArray doc;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        ZyrJsonArray items;
        for (const auto& element : it.value())
            appendItem(element, items);
        ZyrJsonObject entry;
        entry.insert(listKey, std::move(items));
        entry.insert("walletAddress", it.key().toStdString());
        doc.append(std::move(entry));
    }
    return doc;
}

// An array of {"walletAddress": text, <listKey>: [objects]} (an entry without a wallet
// address is skipped when loading): anything else is not a file of ours, and loading what
// little of it fits would lose the rest at the next save.
bool s_hasShape(const ZyrJsonValue& doc, const char* listKey)
{
    if (!doc.isArray())
        return false;
    const ZyrJsonArray entries = doc.toArray();
    for (const ZyrJsonValue& element : entries.elements()) {
        const ZyrJsonObject entry = element.toObject();
        const ZyrJsonValue wallet = entry.value("walletAddress");
        if (!element.isObject() || !(wallet.isString() || !entry.contains("walletAddress")) ||
            !entry.value(listKey).isArray())
            return false;
        const ZyrJsonArray items = entry.value(listKey).toArray();
        for (const ZyrJsonValue& item : items.elements())
            if (!item.isObject())
                return false;
    }
    return true;
}

// The file's integrity check: a last entry {<listKey>: [], "sha256": <hex>} holding the
// SHA-256 of the compact JSON of the entries before it. It has no wallet address, so a reader
// that does not know it skips it; a file without one (written by an earlier version) is
// read as before.
constexpr char kDigestKey[] = "sha256";
// The files' format, in the digest entry: 1 had no number (and before it, no digest entry);
// 2 numbers itself and keeps the fields of removal records it does not know. A file of a
// newer format is kept once as found before this version writes over it.
constexpr char kFormatKey[] = "format";
constexpr int kFileFormat = 2;

// The format a file says it has (1 when it says none).
int s_fileFormat(const ZyrJsonValue& doc)
{
    const ZyrJsonArray all = doc.toArray();
    if (all.isEmpty())
        return 1;
    const ZyrJsonValue last = all.at(all.size() - 1);
    const ZyrJsonValue format = last.toObject().value(kFormatKey);
    if (!last.isObject() || last.toObject().contains("walletAddress") || !(format.isInt() || format.isDouble()))
        return 1;
    return Zyr::PrivateFiles::statedFormat(format.toDouble());
}

std::string s_entriesDigest(const ZyrJsonArray& entries)
{
    const std::string compact = ZyrJsonDocument(ZyrJsonValue(entries)).toJson(false);
    return QCryptographicHash::hash(QByteArrayView(compact.data(), qsizetype(compact.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

bool s_isDigestEntry(const ZyrJsonValue& element)
{
    const ZyrJsonObject entry = element.toObject();
    return element.isObject() && !entry.contains("walletAddress") && entry.value(kDigestKey).isString();
}

// The entries of doc without its digest entry; false when the digest does not match.
// hasDigest tells whether the file carried one.
bool s_checkDigest(const ZyrJsonValue& doc, ZyrJsonValue& entriesOut, bool& hasDigest)
{
    const ZyrJsonArray all = doc.toArray();
    hasDigest = !all.isEmpty() && s_isDigestEntry(all.at(all.size() - 1));
    if (!hasDigest) {
        entriesOut = doc;
        return true;
    }
    ZyrJsonArray entries;
    for (int i = 0; i + 1 < all.size(); ++i) {
        if (s_isDigestEntry(all.at(i)))
            return false;  // one digest, last
        entries.append(all.at(i));
    }
    if (all.at(all.size() - 1).toObject().value(kDigestKey).toString() != s_entriesDigest(entries))
        return false;
    entriesOut = ZyrJsonValue(std::move(entries));
    return true;
}

}  // namespace

int ZyrTransactionQueueController::removalReasonToCode(RemovalReason reason)
{
    return static_cast<int>(reason);
}

QString ZyrTransactionQueueController::removalReasonToString(RemovalReason reason)
{
    const int code = removalReasonToCode(reason);
    return code >= 1 && code <= 9 ? QString::fromLatin1(kReasonTexts[code - 1]) : QStringLiteral("unknown");
}

QStringList ZyrTransactionQueueController::damagedFiles() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_damaged;
}

bool ZyrTransactionQueueController::writeJsonFile(const QString& name, const char* listKey, const ZyrJsonArray& entries)
{
    // Replaced whole or not at all: a crash, a full disk or a read-only folder leaves the
    // previous file as it was (pending operations of the user's wallets, owner-only).
    const QString path = m_path + QLatin1Char('/') + name;
    Zyr::PrivateFiles::sweepSaveTemporaries(path);
    ZyrJsonArray doc = entries;
    ZyrJsonObject digest;
    digest.insert(listKey, ZyrJsonArray());
    digest.insert(kDigestKey, s_entriesDigest(entries));
    digest.insert(kFormatKey, kFileFormat);
    doc.append(std::move(digest));
    const std::string text = ZyrJsonDocument(ZyrJsonValue(doc)).toJson(true);
    m_lastWriteError = Zyr::PrivateFiles::writeWhole(path, QByteArray::fromStdString(text));
    m_bytesOut += text.size();
    return m_lastWriteError == 0;
}

bool ZyrTransactionQueueController::readJsonFile(const QString& name, const char* listKey, ZyrJsonValue& out)
{
    if (m_path.isEmpty())
        return false;
    const QString path = m_path + QLatin1Char('/') + name;
    Zyr::PrivateFiles::sweepSaveTemporaries(path);
    Zyr::PrivateFiles::tighten(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    file.close();
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(bytes.constData(), static_cast<size_t>(bytes.size()));
    bool hasDigest = false;
    if (!doc.hasError() && s_hasShape(doc.root(), listKey) && s_checkDigest(doc.root(), out, hasDigest)) {
        // A file of an earlier version has no digest, so its damage cannot be told from its
        // content: before the first save replaces it, it is kept once as it was found.
        if (!hasDigest && !bytes.trimmed().isEmpty())
            Zyr::PrivateFiles::keepBeforeUpgrade(path, bytes);
        // A newer version's file: what this version cannot write back stays in the copy.
        if (const int format = s_fileFormat(doc.root()); format > kFileFormat)
            Zyr::PrivateFiles::keepNewerFormat(path, bytes, format, kFileFormat);
        return true;
    }
    // Not ours to overwrite with an empty queue: keep it aside for the user and support.
    const QString keptAs =
        path + QStringLiteral(".damaged-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString target = keptAs;
    for (int i = 1; QFileInfo::exists(target); ++i)
        target = keptAs + QLatin1Char('-') + QString::number(i);
    if (!QFile::rename(path, target)) {
        qWarning() << "[Queue]" << "Cannot read" << path << "and cannot move it aside";
        m_damaged.append(path);
        return false;
    }
    qWarning() << "[Queue]" << "Cannot read" << path << "- kept as" << target;
    m_damaged.append(target);
    return false;
}

// --- queue file -----------------------------------------------------------------------------

namespace {

using QueueMap = QMap<QString, QList<CommandExecution::OperationContext>>;
using HistoryMap = QMap<QString, QList<ZyrTransactionQueueController::RemovedOperation>>;

ZyrJsonArray s_queueJson(const QueueMap& queue)
{
    return s_walletEntries(queue, "operations", [](const CommandExecution::OperationContext& op, ZyrJsonArray& out) {
        if (!op.isExternal)
            out.append(ZyrJsonDocument::fromJson(op.toJsonString()).root());
    });
}

ZyrJsonArray s_historyJson(const HistoryMap& history);

}  // namespace

// The writer thread: takes the latest copies handed over (older ones not yet written are
// replaced, so a burst is written once), writes the history first and then the queue (a kill
// between the two leaves an operation in both files, which the next load sorts out), and
// counts what it wrote.
struct ZyrTransactionQueueController::FileWriter {
    std::mutex mutex;
    std::condition_variable changed;
    bool stop = false;
    std::optional<QueueMap> queue;
    std::optional<HistoryMap> history;
    quint64 handed = 0;   // hand-overs so far
    bool later = false;   // the pending hand-over is saveLater's: writerDone is posted after it
    quint64 written = 0;  // the last hand-over written
    bool waitedFor = false;  // someone waits for the hand-overs now pending
    bool lastOk = true;
    std::thread thread;
};

bool ZyrTransactionQueueController::handToWriter(bool queueFile, bool historyFile, bool wait, bool later)
{
    if (m_path.isEmpty()) {
        if (queueFile)
            qDebug() << "[Queue]" << "File path not set";
        return true;
    }
    // One order for every path, waited or not: the queue file never goes to disk without the
    // history of the same moment before it (else a waited save of the queue could drop an
    // operation whose removal record still waited for a later hand-over). After a write that
    // failed both files are written again, so what failed stays pending until one succeeds.
    if (m_writeFailed.exchange(false))
        queueFile = true;
    historyFile = historyFile || queueFile;
    if (!m_writer) {
        m_writer = std::make_shared<FileWriter>();
        FileWriter* w = m_writer.get();
        w->thread = std::thread([this, w] {
            std::unique_lock<std::mutex> lock(w->mutex);
            for (;;) {
                w->changed.wait(lock, [w] { return w->stop || w->written != w->handed; });
                if (w->written == w->handed)
                    return;  // stopped, nothing left
                const quint64 target = w->handed;
                const bool waited = std::exchange(w->waitedFor, false);
                const bool later = std::exchange(w->later, false);
                std::optional<QueueMap> queue = std::exchange(w->queue, std::nullopt);
                std::optional<HistoryMap> history = std::exchange(w->history, std::nullopt);
                lock.unlock();
                const quint64 before = m_bytesOut.load();
                bool ok = true;
                if (history && !writeJsonFile(QString::fromLatin1(kHistoryFileName), "removed", s_historyJson(*history))) {
                    qWarning() << "[Queue]" << "Cannot create removed history file";
                    ok = false;
                }
                // The queue only after its history: a queue file that dropped an operation whose
                // record did not reach the disk would lose it from both.
                if (queue && ok && !writeJsonFile(QString::fromLatin1(kQueueFileName), "operations", s_queueJson(*queue))) {
                    qWarning() << "[Queue]" << "Cannot create queue file";
                    ok = false;
                }
                if (!ok)
                    m_writeFailed = true;
                const quint64 bytes = m_bytesOut.load() - before;
                const quint64 files = (history ? 1 : 0) + (queue ? 1 : 0);
                (waited ? m_waitedWrites : m_writerWrites) += files;
                (waited ? m_waitedBytes : m_writerBytes) += bytes;
                queue.reset();
                history.reset();
                if (later)
                    QMetaObject::invokeMethod(this, [this] { writerDone(); }, Qt::QueuedConnection);
                lock.lock();
                w->written = target;
                w->lastOk = ok;
                w->changed.notify_all();
            }
        });
    }
    if (queueFile && historyFile)
        m_saveDirty = false;
    FileWriter* w = m_writer.get();
    std::unique_lock<std::mutex> lock(w->mutex);
    // Copies of the maps: shared until the controller changes them.
    if (queueFile)
        w->queue = m_queue;
    if (historyFile)
        w->history = m_removed;
    const quint64 mine = ++w->handed;
    w->waitedFor = w->waitedFor || wait;
    w->later = w->later || later;
    w->changed.notify_all();
    if (!wait)
        return true;
    w->changed.wait(lock, [w, mine] { return w->written >= mine; });
    return w->lastOk;
}

void ZyrTransactionQueueController::saveLater()
{
    if (m_path.isEmpty())
        return;
    if (m_laterInFlight) {
        m_saveDirty = true;
        return;
    }
    m_laterInFlight = true;
    handToWriter(true, true, false, true);
}

void ZyrTransactionQueueController::writerDone()
{
    ZYR_ASSERT_MAIN_THREAD();
    std::lock_guard<std::mutex> lock(m_lock);
    m_laterInFlight = false;
    if (m_saveDirty)
        saveLater();
}

void ZyrTransactionQueueController::stopWriter()
{
    {
        // What is still to be written goes first.
        std::lock_guard<std::mutex> lock(m_lock);
        if ((m_saveDirty || m_writeFailed) && !m_path.isEmpty()) {
            m_saveDirty = false;
            handToWriter(true, true, false);
        }
    }
    if (!m_writer)
        return;
    {
        std::lock_guard<std::mutex> lock(m_writer->mutex);
        m_writer->stop = true;
        m_writer->changed.notify_all();
    }
    m_writer->thread.join();  // after the last hand-over is written
    m_writer.reset();
}

bool ZyrTransactionQueueController::flushFiles()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if ((m_saveDirty || m_writeFailed) && !m_path.isEmpty()) {
            m_saveDirty = false;
            handToWriter(true, true, false);
        }
    }
    if (!m_writer)
        return true;
    FileWriter* w = m_writer.get();
    std::unique_lock<std::mutex> lock(w->mutex);
    const quint64 mine = w->handed;
    w->changed.wait(lock, [w, mine] { return w->written >= mine; });
    return w->lastOk;
}

ZyrTransactionQueueController::FileStats ZyrTransactionQueueController::fileStats() const
{
    return {m_waitedWrites.load(), m_waitedBytes.load(), m_writerWrites.load(), m_writerBytes.load()};
}

ZyrJsonArray ZyrTransactionQueueController::getJsonQueue() const
{
    return s_queueJson(m_queue);
}

bool ZyrTransactionQueueController::saveToFile()
{
    return handToWriter(true, false, true);
}

void ZyrTransactionQueueController::loadFromFile()
{
    ZyrJsonValue doc;
    if (!readJsonFile(QString::fromLatin1(kQueueFileName), "operations", doc))
        return;
    queueFromJson(doc);
}

void ZyrTransactionQueueController::queueFromJson(const ZyrJsonValue& doc)
{
    m_queue.clear();
    CommandExecution::SessionRegistry* sessions = CommandExecution::SessionRegistry::instance();
    const ZyrJsonArray entries = doc.toArray();
    for (const ZyrJsonValue& element : entries.elements()) {
        const ZyrJsonObject entry = element.toObject();
        const QString wallet = s_q(entry.value("walletAddress").toString());
        if (wallet.isEmpty())
            continue;
        QList<QueuedOperation> list;
        const ZyrJsonArray items = entry.value("operations").toArray();
        for (const ZyrJsonValue& item : items.elements()) {
            const QueuedOperation op =
                QueuedOperation::fromJsonString(ZyrJsonDocument(ZyrJsonValue(item.toObject())).toJson(false));
            if (op.sessionId.empty() || op.sessionId == CommandExecution::SessionRegistry::UI_SESSION_ID ||
                sessions->isSessionActive(op.sessionId)) {
                list.append(op);
                continue;
            }
            qInfo() << "[Queue]" << "Session" << s_q(op.sessionId) << "closed, cancelling operation:" << s_q(op.queueHash);
            QueuedOperation record = op;
            record.txHash.clear();
            recordRemovedOperation(wallet, record, RemovalReason::SessionClosed);
        }
        if (!list.isEmpty())
            m_queue.insert(wallet, list);
    }
}

// --- removal history -------------------------------------------------------------------------

bool ZyrTransactionQueueController::isFailure(RemovalReason reason)
{
    switch (reason) {
    case RemovalReason::NoHash:
    case RemovalReason::InvalidHash:
    case RemovalReason::CreationFailed:
    case RemovalReason::InsufficientFunds:
    case RemovalReason::Timeout:
    case RemovalReason::SessionClosed: return true;
    default: return false;
    }
}

void ZyrTransactionQueueController::recordRemovedOperation(const QString& walletAddress, const QueuedOperation& op,
                                                           RemovalReason reason, const QString& why)
{
    RemovedOperation r;
    r.commandName = s_q(op.commandName);
    r.queueHash = s_q(op.queueHash);
    r.sessionId = s_q(op.sessionId);
    r.txHash = s_q(op.txHash);
    r.walletAddress = s_q(op.walletAddress);
    r.createdAt = op.createdAt;
    r.removedAt = now();
    r.reason = reason;
    if (isFailure(reason) && !op.isExternal) {
        r.message = why.isEmpty() ? removalReasonToString(reason) : why;
        r.row = rowOf(op);
    }
    m_removed[walletAddress].append(r);
}

ZyrJsonArray ZyrTransactionQueueController::getRemovedHistoryJson() const
{
    return s_historyJson(m_removed);
}

namespace {

// The fields of a removal record this version reads and writes itself.
bool s_knownRemovalField(const std::string& key)
{
    static const char* const known[] = {"commandName", "queueHash", "sessionId", "txHash",  "walletAddress", "createdAt",
                                        "removedAt",   "reason",    "message",   "row",     "dismissed"};
    return std::any_of(std::begin(known), std::end(known), [&key](const char* k) { return key == k; });
}

ZyrJsonArray s_historyJson(const HistoryMap& history)
{
    using Controller = ZyrTransactionQueueController;
    return s_walletEntries(history, "removed", [](const Controller::RemovedOperation& r, ZyrJsonArray& out) {
        // Fields of a newer version go back as they came; the known ones are this version's.
        ZyrJsonObject o = r.unknownFields;
        o.insert("commandName", r.commandName.toStdString());
        o.insert("queueHash", r.queueHash.toStdString());
        o.insert("sessionId", r.sessionId.toStdString());
        o.insert("txHash", r.txHash.toStdString());
        o.insert("walletAddress", r.walletAddress.toStdString());
        o.insert("createdAt", static_cast<long long>(r.createdAt));
        o.insert("removedAt", static_cast<long long>(r.removedAt));
        o.insert("reason", Controller::removalReasonToString(r.reason).toStdString());
        // A failure's reason and row, for Last actions; readers of earlier versions skip them.
        if (!r.message.isEmpty())
            o.insert("message", r.message.toStdString());
        if (!r.row.isEmpty())
            o.insert("row", r.row);
        if (r.dismissed)
            o.insert("dismissed", true);
        out.append(std::move(o));
    });
}

}  // namespace

bool ZyrTransactionQueueController::saveRemovedHistory()
{
    return handToWriter(false, true, true);
}

void ZyrTransactionQueueController::loadRemovedHistory()
{
    m_removed.clear();
    ZyrJsonValue doc;
    if (!readJsonFile(QString::fromLatin1(kHistoryFileName), "removed", doc))
        return;
    removedHistoryFromJson(doc);
}

void ZyrTransactionQueueController::removedHistoryFromJson(const ZyrJsonValue& doc)
{
    m_removed.clear();
    const ZyrJsonArray entries = doc.toArray();
    for (const ZyrJsonValue& element : entries.elements()) {
        const ZyrJsonObject entry = element.toObject();
        const QString wallet = s_q(entry.value("walletAddress").toString());
        if (wallet.isEmpty())
            continue;
        QList<RemovedOperation> list;
        const ZyrJsonArray items = entry.value("removed").toArray();
        for (const ZyrJsonValue& item : items.elements()) {
            const ZyrJsonObject o = item.toObject();
            const auto text = [&o](const char* key) {
                const ZyrJsonValue v = o.value(key);
                return v.isString() ? s_q(v.toString()) : QString();
            };
            RemovedOperation r;
            r.commandName = text("commandName");
            r.queueHash = text("queueHash");
            r.sessionId = text("sessionId");
            r.txHash = text("txHash");
            r.walletAddress = text("walletAddress");
            r.createdAt = jsonValueToInt64(o.value("createdAt"));
            r.removedAt = jsonValueToInt64(o.value("removedAt"));
            const ZyrJsonValue reason = o.value("reason");
            r.reason = s_reasonFromText(reason.isString() ? reason.toString() : std::string());
            r.message = text("message");
            r.row = o.value("row").toObject();
            const ZyrJsonValue dismissed = o.value("dismissed");
            r.dismissed = dismissed.isBool() && dismissed.toBool();
            for (const auto& [key, value] : o.members())
                if (!s_knownRemovalField(key))
                    r.unknownFields.insert(key, value);
            list.append(r);
        }
        m_removed.insert(wallet, list);
    }
}

bool ZyrTransactionQueueController::pruneRemovedHistory()
{
    const qint64 nowSec = now();
    bool removedAny = false;
    for (auto it = m_removed.begin(); it != m_removed.end();) {
        QList<RemovedOperation>& list = it.value();
        for (qsizetype i = list.size() - 1; i >= 0; --i) {
            const RemovedOperation& r = list.at(i);
            // A failure the user was told of stays until the user dismisses it.
            if (isFailure(r.reason) && !r.dismissed)
                continue;
            const qint64 reference = r.removedAt > 0 ? r.removedAt : r.createdAt;
            if (reference > 0 && nowSec - reference > kHistoryRetention) {
                list.removeAt(i);
                removedAny = true;
            }
        }
        if (list.isEmpty()) {
            it = m_removed.erase(it);
            removedAny = true;
        } else {
            ++it;
        }
    }
    return removedAny;
}
