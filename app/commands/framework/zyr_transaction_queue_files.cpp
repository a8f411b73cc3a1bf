// Transaction queue: the queue file and the removal history; see zyr_transaction_queue_controller.h.
// Every function here runs while its caller holds the queue lock (or at start-up, before
// any command runs).
#include "app/commands/framework/zyr_transaction_queue_controller.h"

#include "app/commands/framework/session_registry.h"
#include "app/core/zyr_private_files.h"
#include "app/json/json_document.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    doc.append(std::move(digest));
    const std::string text = ZyrJsonDocument(ZyrJsonValue(doc)).toJson(true);
    m_lastWriteError = Zyr::PrivateFiles::writeWhole(path, QByteArray::fromStdString(text));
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

ZyrJsonArray ZyrTransactionQueueController::getJsonQueue() const
{
    return s_walletEntries(m_queue, "operations", [](const QueuedOperation& op, ZyrJsonArray& out) {
        if (!op.isExternal)
            out.append(ZyrJsonDocument::fromJson(op.toJsonString()).root());
    });
}

bool ZyrTransactionQueueController::saveToFile()
{
    if (m_path.isEmpty()) {
        qDebug() << "[Queue]" << "File path not set";
        return true;
    }
    if (writeJsonFile(QString::fromLatin1(kQueueFileName), "operations", getJsonQueue()))
        return true;
    qWarning() << "[Queue]" << "Cannot create queue file";
    return false;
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
    return s_walletEntries(m_removed, "removed", [](const RemovedOperation& r, ZyrJsonArray& out) {
        ZyrJsonObject o;
        o.insert("commandName", r.commandName.toStdString());
        o.insert("queueHash", r.queueHash.toStdString());
        o.insert("sessionId", r.sessionId.toStdString());
        o.insert("txHash", r.txHash.toStdString());
        o.insert("walletAddress", r.walletAddress.toStdString());
        o.insert("createdAt", static_cast<long long>(r.createdAt));
        o.insert("removedAt", static_cast<long long>(r.removedAt));
        o.insert("reason", removalReasonToString(r.reason).toStdString());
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

bool ZyrTransactionQueueController::saveRemovedHistory()
{
    if (m_path.isEmpty())
        return true;
    if (writeJsonFile(QString::fromLatin1(kHistoryFileName), "removed", getRemovedHistoryJson()))
        return true;
    qWarning() << "[Queue]" << "Cannot create removed history file";
    return false;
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
