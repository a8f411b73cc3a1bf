// Transaction queue: the queue file and the removal history; see zyr_transaction_queue_controller.h.
// Every function here runs while its caller holds the queue lock (or at start-up, before
// any command runs).
#include "app/commands/framework/zyr_transaction_queue_controller.h"

#include "app/commands/framework/session_registry.h"
#include "app/core/zyr_clock_now.h"
#include "app/core/zyr_private_files.h"
#include "app/core/zyr_storage_alerts.h"
#include "app/core/zyr_thread_checks.h"
#include "app/json/json_document.h"
#include "sdk/core/zyr_file_write.h"
#include "sdk/core/zyr_hex_digit.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <algorithm>
#include <condition_variable>
#include <iterator>
#include <map>
#include <optional>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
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

// --- the journal ----------------------------------------------------------------------------
//
// A file is a sequence of lines "<SHA-256 of the JSON, 64 lowercase hex digits> <compact JSON
// object>\n". The first is the header {"compacted": <bytes of the lines the last whole write
// put after the header>, "format": 3, "journal": <listKey>}; every other line is a splice of
// one wallet's list: {"at": i, "insert": [objects], "remove": k, "walletAddress": text} takes
// k elements out at position i and puts the inserted ones there, and "gone": true (the list is
// then empty) takes the wallet's entry out. A whole write puts one splice per wallet at 0.
// What a whole write put is never cut (it went through a rename), so a cut or unreadable line
// there is damage; after it, only the last line may be cut or unreadable: it is an append that
// never finished (not acknowledged), and the next save cuts it off.

constexpr int kJournalFormat = 3;
constexpr int kLineDigest = 64;  // hex digits of a line's SHA-256

// A journal starts with a line's digest; the earlier form starts with "[" (or white space). A
// digest in capitals is taken for a journal's too, whose lines then fail their digest: the file
// is damaged either way.
bool s_isJournal(const QByteArray& bytes)
{
    if (bytes.size() <= kLineDigest || bytes.at(kLineDigest) != ' ')
        return false;
    return std::all_of(bytes.cbegin(), bytes.cbegin() + kLineDigest,
                       [](char c) { return zyr_hex_digit(static_cast<unsigned char>(c)) >= 0; });
}

QByteArray s_line(const std::string& json)
{
    const QByteArrayView body(json.data(), qsizetype(json.size()));
    QByteArray line = QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
    line.reserve(line.size() + body.size() + 2);
    line += ' ';
    line += body;
    line += '\n';
    return line;
}

// The object of the line bytes[from, to) (its line feed not included); false when its digest
// or its JSON does not hold.
bool s_lineObject(const QByteArray& bytes, qsizetype from, qsizetype to, ZyrJsonObject& out)
{
    if (to - from <= kLineDigest + 1 || bytes.at(from + kLineDigest) != ' ')
        return false;
    const QByteArrayView body(bytes.constData() + from + kLineDigest + 1, to - from - kLineDigest - 1);
    const QByteArray digest = QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
    if (QByteArrayView(bytes.constData() + from, kLineDigest) != QByteArrayView(digest))
        return false;
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(body.data(), size_t(body.size()));
    if (doc.hasError() || !doc.isObject())
        return false;
    out = doc.object();
    return true;
}

bool s_count(const ZyrJsonValue& v, long long& out)
{
    if (!v.isInt() || v.toInt64(-1) < 0)
        return false;
    out = v.toInt64(0);
    return true;
}

using JournalLists = std::map<std::string, std::vector<ZyrJsonValue>>;

// Applies a splice; false (nothing changed) when it does not fit the list it names.
bool s_applySplice(const ZyrJsonObject& entry, JournalLists& lists)
{
    const ZyrJsonValue wallet = entry.value("walletAddress");
    const ZyrJsonValue insert = entry.value("insert");
    const ZyrJsonValue gone = entry.value("gone");
    long long at = 0, remove = 0;
    if (!wallet.isString() || wallet.toString().empty() || !insert.isArray() || !s_count(entry.value("at"), at) ||
        !s_count(entry.value("remove"), remove) || !(gone.isNull() || gone.isBool()))
        return false;
    const ZyrJsonArray items = insert.toArray();
    for (const ZyrJsonValue& item : items.elements())
        if (!item.isObject())
            return false;
    const auto it = lists.find(wallet.toString());
    const size_t size = it == lists.end() ? 0 : it->second.size();
    if (size_t(at) > size || size_t(remove) > size - size_t(at))
        return false;
    const bool drop = gone.toBool(false);
    if (drop && (it == lists.end() || size - size_t(remove) + size_t(items.size()) != 0))
        return false;
    if (drop) {
        lists.erase(it);
        return true;
    }
    std::vector<ZyrJsonValue>& list = lists[wallet.toString()];
    list.erase(list.begin() + at, list.begin() + at + remove);
    list.insert(list.begin() + at, items.elements().begin(), items.elements().end());
    return true;
}

struct JournalRead {
    ZyrJsonArray entries;  // {"walletAddress", <listKey>: [...]} in address order
    qint64 end = 0;        // bytes of the lines read (a cut last line not counted)
    qint64 compacted = 0;  // bytes of the header and the lines of the last whole write
    int format = 0;
};

bool s_readJournal(const QByteArray& bytes, const char* listKey, JournalRead& out)
{
    JournalLists lists;
    qsizetype pos = 0;
    qint64 wholeEnd = -1;  // where the last whole write's lines end
    while (pos < bytes.size()) {
        const qsizetype feed = bytes.indexOf('\n', pos);
        const qsizetype stop = feed < 0 ? bytes.size() : feed;
        ZyrJsonObject entry;
        const bool readable = feed >= 0 && s_lineObject(bytes, pos, stop, entry);
        if (wholeEnd < 0) {
            // The header.
            long long compacted = 0;
            const ZyrJsonValue format = entry.value(kFormatKey);
            if (!readable || entry.value("journal").toString() != listKey || !s_count(entry.value("compacted"), compacted) ||
                compacted > bytes.size() - feed - 1 || !(format.isInt() || format.isDouble()))
                return false;
            out.format = Zyr::PrivateFiles::statedFormat(format.toDouble());
            wholeEnd = feed + 1 + compacted;
        } else if (!readable) {
            // Only the last line of an append may be cut: it was never answered as saved.
            if (pos >= wholeEnd && (feed < 0 || feed + 1 == bytes.size()))
                break;
            return false;
        } else if (!s_applySplice(entry, lists)) {
            return false;
        }
        pos = feed + 1;
        out.end = pos;
    }
    if (wholeEnd < 0 || out.end < wholeEnd)
        return false;  // the whole write is not all there
    out.compacted = wholeEnd;
    for (auto& [wallet, list] : lists) {
        ZyrJsonArray items;
        for (ZyrJsonValue& item : list)
            items.append(std::move(item));
        ZyrJsonObject walletEntry;
        walletEntry.insert(listKey, std::move(items));
        walletEntry.insert("walletAddress", wallet);
        out.entries.append(std::move(walletEntry));
    }
    return true;
}

}  // namespace

struct ZyrTransactionQueueController::JournalState {
    QString path;         // the data folder this is about; another one is not known
    bool known = false;   // the file holds what the writer's copy holds (else: written whole next)
    qint64 end = 0;       // bytes of whole lines
    qint64 compacted = 0; // bytes the last whole write left
    dev_t dev = 0;        // the file appended to, as found or written
    ino_t ino = 0;
};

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

bool ZyrTransactionQueueController::readJsonFile(const QString& name, const char* listKey, ZyrJsonValue& out,
                                                 JournalState& state)
{
    state = JournalState();
    if (m_path.isEmpty())
        return false;
    const QString path = m_path + QLatin1Char('/') + name;
    Zyr::PrivateFiles::sweepSaveTemporaries(path);
    Zyr::PrivateFiles::tighten(path);
    // Opened without blocking and read only when it is a regular file: a FIFO under the name
    // would hang the start, and a file that cannot be read (no right to it, an I/O error midway)
    // is not an empty queue: read as one, or a cut tail taken for an append that never
    // finished, the next save would replace it with less than it holds.
    QByteArray bytes;
    int readErr = 0;
    bool failed = false;
    switch (Zyr::PrivateFiles::readRegular(path, &bytes, &readErr)) {
    case Zyr::PrivateFiles::ReadResult::Missing: return false;
    case Zyr::PrivateFiles::ReadResult::NotRegular:
        if (const QString keptAs = Zyr::PrivateFiles::setAsideIfNotRegular(path); !keptAs.isEmpty())
            m_damaged.append(keptAs);
        return false;
    case Zyr::PrivateFiles::ReadResult::Failed:
        qWarning().noquote() << "[Queue]" << "Cannot read" << path << "-" << qt_error_string(readErr);
        failed = true;
        break;
    case Zyr::PrivateFiles::ReadResult::Read: break;
    }
    struct stat st {};
    const bool statted = !failed && ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
    if (failed) {
        // Kept aside below, as damage is.
    } else if (s_isJournal(bytes)) {
        JournalRead read;
        if (s_readJournal(bytes, listKey, read)) {
            out = ZyrJsonValue(std::move(read.entries));
            // A newer version's journal: what this version cannot write back stays in the copy,
            // and the next save writes the file whole in this version's format.
            const bool newer = read.format > kJournalFormat;
            if (newer)
                Zyr::PrivateFiles::keepNewerFormat(path, bytes, read.format, kJournalFormat);
            // A kill leaves a cut line (no line feed at its end); a whole last line that fails
            // its check is not one: it may be a save that was answered, so before the next save
            // cuts it off the file is kept as found, and told.
            if (read.end < bytes.size() && bytes.endsWith('\n'))
                keepCopyAside(path, bytes);
            if (statted && !newer) {
                state.path = m_path;
                state.known = true;
                state.end = read.end;
                state.compacted = read.compacted;
                state.dev = st.st_dev;
                state.ino = st.st_ino;
            }
            return true;
        }
    } else {
        const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(bytes.constData(), static_cast<size_t>(bytes.size()));
        bool hasDigest = false;
        if (!doc.hasError() && s_hasShape(doc.root(), listKey) && s_checkDigest(doc.root(), out, hasDigest)) {
            // A file of an earlier version has no digest, so its damage cannot be told from its
            // content: before the first save replaces it, it is kept once as it was found.
            if (!hasDigest && !bytes.trimmed().isEmpty())
                Zyr::PrivateFiles::keepBeforeUpgrade(path, bytes);
            // A newer version's file: what this version cannot write back stays in the copy.
            if (const int format = s_fileFormat(doc.root()); format > kFileFormat)
                Zyr::PrivateFiles::keepNewerFormat(path, bytes, format, kJournalFormat);
            return true;  // written whole, as a journal, at the next save
        }
    }
    // Not ours to overwrite with an empty queue: keep it aside for the user and support.
    const QString keptAs =
        path + QStringLiteral(".damaged-") + ZyrClock::nowUtc().toString(QStringLiteral("yyyyMMdd-hhmmss"));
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

void ZyrTransactionQueueController::keepCopyAside(const QString& path, const QByteArray& bytes)
{
    const QString keptAs =
        path + QStringLiteral(".damaged-") + ZyrClock::nowUtc().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString target = keptAs;
    for (int i = 1; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++i)
        target = keptAs + QLatin1Char('-') + QString::number(i);
    if (Zyr::PrivateFiles::writeNew(target, bytes) != 0) {
        qWarning() << "[Queue]" << "The last line of" << path << "fails its check and the file cannot be kept as found";
        m_damaged.append(path);
        return;
    }
    qWarning() << "[Queue]" << "The last line of" << path << "fails its check; it is not read, the file is kept as" << target;
    m_damaged.append(target);
}

bool ZyrTransactionQueueController::fileEntries(const QByteArray& bytes, const char* listKey, ZyrJsonArray& entries)
{
    if (s_isJournal(bytes)) {
        JournalRead read;
        if (!s_readJournal(bytes, listKey, read))
            return false;
        entries = std::move(read.entries);
        return true;
    }
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(bytes.constData(), static_cast<size_t>(bytes.size()));
    ZyrJsonValue out;
    bool hasDigest = false;
    if (doc.hasError() || !s_hasShape(doc.root(), listKey) || !s_checkDigest(doc.root(), out, hasDigest))
        return false;
    entries = out.toArray();
    return true;
}

// --- queue file -----------------------------------------------------------------------------


namespace {

using Controller = ZyrTransactionQueueController;
using QueueMap = QMap<QString, QList<CommandExecution::OperationContext>>;
using HistoryMap = QMap<QString, QList<Controller::RemovedOperation>>;

// The fields of a removal record this version reads and writes itself.
bool s_knownRemovalField(const std::string& key)
{
    static const char* const known[] = {"commandName", "queueHash", "sessionId", "txHash",  "walletAddress", "createdAt",
                                        "removedAt",   "reason",    "message",   "row",     "dismissed",
                                        "confirmed"};
    return std::any_of(std::begin(known), std::end(known), [&key](const char* k) { return key == k; });
}

ZyrJsonObject s_recordJson(const Controller::RemovedOperation& r)
{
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
    // Only a transfer the node did not list: every other record keeps its earlier shape.
    if (!r.confirmed)
        o.insert("confirmed", false);
    return o;
}

ZyrJsonArray s_historyJson(const HistoryMap& history)
{
    return s_walletEntries(history, "removed", [](const Controller::RemovedOperation& r, ZyrJsonArray& out) {
        out.append(s_recordJson(r));
    });
}

ZyrJsonArray s_queueJson(const QueueMap& queue)
{
    return s_walletEntries(queue, "operations", [](const CommandExecution::OperationContext& op, ZyrJsonArray& out) {
        if (!op.isExternal)
            out.append(ZyrJsonDocument::fromJson(op.toJsonString()).root());
    });
}

// What the journal writer needs of each file's elements.
struct QueueItems {
    using Map = QueueMap;
    using Item = CommandExecution::OperationContext;
    static constexpr const char* kKey = "operations";
    static constexpr bool kKeepsEmpty = false;  // a wallet without operations has no entry
    static bool kept(const Item& op) { return !op.isExternal; }
    static ZyrJsonValue json(const Item& op) { return ZyrJsonDocument::fromJson(op.toJsonString()).root(); }
    static qint64 bytes(const Item& op) { return qint64(op.toJsonString().size()) + 1; }
};

struct HistoryItems {
    using Map = HistoryMap;
    using Item = Controller::RemovedOperation;
    static constexpr const char* kKey = "removed";
    static constexpr bool kKeepsEmpty = true;  // an empty list is written as one
    static bool kept(const Item&) { return true; }
    static ZyrJsonValue json(const Item& r) { return ZyrJsonValue(s_recordJson(r)); }
    static qint64 bytes(const Item& r) { return qint64(ZyrJsonDocument(s_recordJson(r)).toJson(false).size()) + 1; }
};

template <class Items>
std::vector<const typename Items::Item*> s_kept(const QList<typename Items::Item>* list)
{
    std::vector<const typename Items::Item*> out;
    if (!list)
        return out;
    out.reserve(size_t(list->size()));
    for (const auto& item : *list)
        if (Items::kept(item))
            out.push_back(&item);
    return out;
}

std::string s_compact(const ZyrJsonObject& o)
{
    return ZyrJsonDocument(o).toJson(false);
}

QByteArray s_splice(const QString& wallet, size_t at, size_t remove, ZyrJsonArray&& insert, bool gone)
{
    ZyrJsonObject entry;
    entry.insert("at", static_cast<long long>(at));
    entry.insert("insert", std::move(insert));
    entry.insert("remove", static_cast<long long>(remove));
    entry.insert("walletAddress", wallet.toStdString());
    if (gone)
        entry.insert("gone", true);
    return s_line(s_compact(entry));
}

// One wallet's change: `removed` elements out at `at`, `inserted` in there; `gone` takes the
// wallet's entry out.
template <class Items>
struct Splice {
    QString wallet;
    size_t at = 0;
    size_t removed = 0;
    std::vector<typename Items::Item> inserted;
    bool gone = false;
};

// The lines that turn what the file holds (base) into now: per wallet that changed, one
// splice of the part between the longest equal head and the longest equal tail.
template <class Items>
QByteArray s_changes(const typename Items::Map& base, const typename Items::Map& now, qint64& liveDelta,
                     std::vector<Splice<Items>>& splices)
{
    QByteArray lines;
    QStringList wallets = base.keys();
    for (auto it = now.constBegin(); it != now.constEnd(); ++it)
        if (!base.contains(it.key()))
            wallets.append(it.key());
    for (const QString& wallet : wallets) {
        const auto was = base.constFind(wallet);
        const auto is = now.constFind(wallet);
        const auto* a = was == base.constEnd() ? nullptr : &was.value();
        const auto* b = is == now.constEnd() ? nullptr : &is.value();
        const auto oldItems = s_kept<Items>(a);
        const auto newItems = s_kept<Items>(b);
        const bool had = a && (Items::kKeepsEmpty || !oldItems.empty());
        const bool has = b && (Items::kKeepsEmpty || !newItems.empty());
        size_t head = 0;
        while (head < oldItems.size() && head < newItems.size() && *oldItems[head] == *newItems[head])
            ++head;
        size_t tail = 0;
        while (tail < oldItems.size() - head && tail < newItems.size() - head &&
               *oldItems[oldItems.size() - 1 - tail] == *newItems[newItems.size() - 1 - tail])
            ++tail;
        Splice<Items> splice{wallet, head, oldItems.size() - head - tail, {}, !has};
        for (size_t i = head; i + tail < newItems.size(); ++i)
            splice.inserted.push_back(*newItems[i]);
        if (had == has && splice.removed == 0 && splice.inserted.empty())
            continue;
        if (had || has) {
            ZyrJsonArray items;
            for (const auto& item : splice.inserted) {
                liveDelta += Items::bytes(item);
                items.append(Items::json(item));
            }
            for (size_t i = head; i < head + splice.removed; ++i)
                liveDelta -= Items::bytes(*oldItems[i]);
            lines += s_splice(wallet, head, splice.removed, std::move(items), !has);
        }
        splices.push_back(std::move(splice));
    }
    return lines;
}

// The writer's copy after the splices went to disk (their elements copied from now).
template <class Items>
void s_applyChanges(typename Items::Map& base, std::vector<Splice<Items>>& splices)
{
    for (Splice<Items>& splice : splices) {
        if (splice.gone) {
            base.remove(splice.wallet);
            continue;
        }
        QList<typename Items::Item>& list = base[splice.wallet];
        list.remove(qsizetype(splice.at), qsizetype(splice.removed));
        list.insert(qsizetype(splice.at), qsizetype(splice.inserted.size()), typename Items::Item());
        std::move(splice.inserted.begin(), splice.inserted.end(), list.begin() + qsizetype(splice.at));
    }
}

// The whole file: the header and one splice per wallet; live gets the elements' bytes.
template <class Items>
QByteArray s_wholeFile(const typename Items::Map& now, qint64& live)
{
    QByteArray body;
    live = 0;
    for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
        const auto items = s_kept<Items>(&it.value());
        if (!Items::kKeepsEmpty && items.empty())
            continue;
        ZyrJsonArray array;
        for (const auto* item : items) {
            live += Items::bytes(*item);
            array.append(Items::json(*item));
        }
        body += s_splice(it.key(), 0, 0, std::move(array), false);
    }
    ZyrJsonObject header;
    header.insert("compacted", static_cast<long long>(body.size()));
    header.insert(kFormatKey, kJournalFormat);
    header.insert("journal", Items::kKey);
    return s_line(s_compact(header)) + body;
}

template <class Items>
qint64 s_liveBytes(const typename Items::Map& map)
{
    qint64 live = 0;
    for (const auto& list : map)
        for (const auto& item : list)
            live += Items::bytes(item);
    return live;
}

// The writer's own copy of what a file holds: the elements the file keeps, copied one by one,
// so nothing the controller changes is shared with it (a change would otherwise copy the whole
// list on the controller's thread). A wallet the file has no entry for is left out.
template <class Items>
typename Items::Map s_ownCopy(const typename Items::Map& now)
{
    typename Items::Map out;
    for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
        QList<typename Items::Item> list;
        for (const auto& item : it.value())
            if (Items::kept(item))
                list.append(item);
        if (Items::kKeepsEmpty || !list.isEmpty())
            out.insert(it.key(), std::move(list));
    }
    return out;
}

// Appends lines at state.end and syncs them: 0, the errno of what failed (the file cut back to
// state.end), or -1 when the file is not the one the state describes (then written whole).
int s_append(const QString& path, const Controller::JournalState& state, const QByteArray& lines)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != state.dev || st.st_ino != state.ino ||
        st.st_size < state.end) {
        ::close(fd);
        return -1;
    }
    // A cut line of a save that never finished goes first.
    int err = st.st_size > state.end && ::ftruncate(fd, state.end) != 0 ? (errno ? errno : EIO) : 0;
    if (!err && ::lseek(fd, state.end, SEEK_SET) < 0)
        err = errno ? errno : EIO;
    if (!err)
        err = zyr_file_write_full(fd, lines.constData(), size_t(lines.size()));
    if (!err)
        err = zyr_file_sync(fd);
    if (!err) {
        if (const int closeErr = zyr_file_close(fd))
            qWarning() << "[Queue]" << "Closing" << path << "failed after the change was stored, errno" << closeErr;
        return 0;
    }
    // Cut back while the descriptor is open, and the cut synced: the file holds what it held.
    if (::ftruncate(fd, state.end) != 0 || ::fsync(fd) != 0)
        qWarning() << "[Queue]" << "Cannot cut back" << path << "- the next save cuts it";
    ::close(fd);
    qWarning().noquote() << "[Queue]" << "can't write" << path << "-" << qt_error_string(err)
                         << "- the file is kept as it was";
    ZyrStorageAlerts::instance()->reportWriteFailure(path, err);
    return err;
}

// What a save of one file is to write, made from the copy handed over so that the copy can be
// let go before anything is written (the controller's next change then copies nothing).
template <class Items>
struct Prepared {
    bool nothing = false;  // no change
    bool whole = false;    // the file written whole: `bytes` and `next`
    QByteArray bytes;
    std::vector<Splice<Items>> splices;  // an append: `bytes` are their lines
    typename Items::Map next;
    qint64 live = 0;  // the elements' bytes after the save
};

// Appended while that keeps the file under twice what it holds or under twice what its last
// whole write left, else (or when the file is not known) written whole.
template <class Items>
Prepared<Items> s_prepare(const QString& folder, const typename Items::Map& base, const typename Items::Map& now,
                          const Controller::JournalState& state, qint64& live, bool whole)
{
    constexpr qint64 kCompactFloor = 64 * 1024;
    Prepared<Items> p;
    if (state.known && state.path == folder && !whole) {
        qint64 delta = 0;
        p.bytes = s_changes<Items>(base, now, delta, p.splices);
        if (live < 0)
            live = s_liveBytes<Items>(base);
        p.live = live + delta;
        p.nothing = p.bytes.isEmpty();
        const qint64 end = state.end + p.bytes.size();
        if (p.nothing || end < 2 * std::max(state.compacted, kCompactFloor) || end < 2 * p.live)
            return p;
    }
    p.whole = true;
    p.splices.clear();
    p.bytes = s_wholeFile<Items>(now, p.live);
    p.next = s_ownCopy<Items>(now);
    return p;
}

// Writes what was prepared: 0, or the errno of what failed (base and state then stay as they
// were, and the file holds what it held).
template <class Items>
int s_commit(const QString& folder, const QString& path, Prepared<Items>& p, typename Items::Map& base,
             Controller::JournalState& state, qint64& live, quint64& bytesOut)
{
    if (p.nothing) {
        s_applyChanges<Items>(base, p.splices);
        return 0;
    }
    if (!p.whole) {
        const int err = s_append(path, state, p.bytes);
        if (err >= 0)
            bytesOut += quint64(p.bytes.size());
        if (err > 0)
            return err;
        if (err == 0) {
            state.end += p.bytes.size();
            live = p.live;
            s_applyChanges<Items>(base, p.splices);
            return 0;
        }
        // Not the file this run knows (replaced, gone): written whole from what it should hold.
        p.next = base;
        s_applyChanges<Items>(p.next, p.splices);
        p.bytes = s_wholeFile<Items>(p.next, p.live);
    }
    bytesOut += quint64(p.bytes.size());
    if (const int err = Zyr::PrivateFiles::writeWhole(path, p.bytes))
        return err;
    struct stat st {};
    state = Controller::JournalState();
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
        state.path = folder;
        state.known = true;
        state.end = state.compacted = p.bytes.size();
        state.dev = st.st_dev;
        state.ino = st.st_ino;
    }
    live = p.live;
    base = std::move(p.next);
    return 0;
}

}  // namespace

// The writer thread: takes the latest copies handed over (older ones not yet written are
// replaced, so a burst is written once), writes what changed in the history first and then in
// the queue (a kill between the two leaves an operation in both files, which the next load
// sorts out), and counts what it wrote. Its copies of what the files hold (the bases) and the
// journals' states are touched by its thread while it writes, else under its mutex.
struct ZyrTransactionQueueController::FileWriter {
    std::mutex mutex;
    std::condition_variable changed;
    bool stop = false;
    std::optional<QueueMap> queue;
    std::optional<HistoryMap> history;
    quint64 handed = 0;   // hand-overs so far
    bool later = false;   // the pending hand-over is saveLater's: writerDone is posted after it
    bool whole = false;   // the pending hand-over writes its files whole
    quint64 written = 0;  // the last hand-over written
    bool waitedFor = false;  // someone waits for the hand-overs now pending
    bool lastOk = true;
    std::function<void(const QString&)> hook;
    QueueMap queueBase;
    HistoryMap historyBase;
    JournalState queueState, historyState;
    qint64 queueLive = -1, historyLive = -1;  // -1: not counted yet
    std::thread thread;
};

ZyrTransactionQueueController::FileWriter& ZyrTransactionQueueController::writerState()
{
    if (!m_writer)
        m_writer = std::make_shared<FileWriter>();
    return *m_writer;
}

void ZyrTransactionQueueController::setFileWriteHook(std::function<void(const QString& fileName)> hook)
{
    FileWriter& w = writerState();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.hook = std::move(hook);
}

namespace {

// Once the writer has written what it was handed: the file holds onDisk, as state says.
template <class Items, class Writer>
void s_fileLoaded(Writer& w, typename Items::Map& base, Controller::JournalState& known, qint64& live,
                  const Controller::JournalState& state, const typename Items::Map& onDisk)
{
    std::unique_lock<std::mutex> lock(w.mutex);
    w.changed.wait(lock, [&w] { return w.written == w.handed; });
    known = state;
    base = s_ownCopy<Items>(onDisk);
    live = -1;
}

}  // namespace

void ZyrTransactionQueueController::queueFileLoaded(const JournalState& state, const QueueMap& onDisk)
{
    FileWriter& w = writerState();
    s_fileLoaded<QueueItems>(w, w.queueBase, w.queueState, w.queueLive, state, onDisk);
}

void ZyrTransactionQueueController::historyFileLoaded(const JournalState& state)
{
    FileWriter& w = writerState();
    s_fileLoaded<HistoryItems>(w, w.historyBase, w.historyState, w.historyLive, state, m_removed);
}

bool ZyrTransactionQueueController::handToWriter(bool queueFile, bool historyFile, bool wait, bool later, bool whole)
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
    FileWriter* w = &writerState();
    if (!w->thread.joinable()) {
        w->thread = std::thread([this, w] {
            std::unique_lock<std::mutex> lock(w->mutex);
            for (;;) {
                w->changed.wait(lock, [w] { return w->stop || w->written != w->handed; });
                if (w->written == w->handed)
                    return;  // stopped, nothing left
                const quint64 target = w->handed;
                const bool waited = std::exchange(w->waitedFor, false);
                const bool wasLater = std::exchange(w->later, false);
                const bool wasWhole = std::exchange(w->whole, false);
                std::optional<QueueMap> queue = std::exchange(w->queue, std::nullopt);
                std::optional<HistoryMap> history = std::exchange(w->history, std::nullopt);
                const std::function<void(const QString&)> hook = w->hook;
                lock.unlock();
                const quint64 before = m_bytesOut.load();
                quint64 bytes = 0;
                bool ok = true;
                const QString folder = m_path;
                // Both files' changes made first, then the copies let go, then the writes.
                std::optional<Prepared<HistoryItems>> historyChange;
                std::optional<Prepared<QueueItems>> queueChange;
                if (history)
                    historyChange = s_prepare<HistoryItems>(folder, w->historyBase, *history, w->historyState,
                                                            w->historyLive, wasWhole);
                if (queue)
                    queueChange = s_prepare<QueueItems>(folder, w->queueBase, *queue, w->queueState, w->queueLive, wasWhole);
                const quint64 files = (history ? 1 : 0) + (queue ? 1 : 0);
                queue.reset();
                history.reset();
                // One file: the hook, the change written, the error kept; false when it failed.
                const auto write = [&](const char* name, auto& change, auto& base, JournalState& state, qint64& live,
                                       const char* failure) {
                    if (hook)
                        hook(QString::fromLatin1(name));
                    const int err =
                        s_commit(folder, folder + QLatin1Char('/') + QLatin1String(name), change, base, state, live, bytes);
                    m_lastWriteError = err;
                    if (err)
                        qWarning() << "[Queue]" << failure;
                    return err == 0;
                };
                if (historyChange)
                    ok = write(kHistoryFileName, *historyChange, w->historyBase, w->historyState, w->historyLive,
                               "Cannot create removed history file");
                // The queue only after its history: a queue file that dropped an operation whose
                // record did not reach the disk would lose it from both.
                if (queueChange && ok)
                    ok = write(kQueueFileName, *queueChange, w->queueBase, w->queueState, w->queueLive,
                               "Cannot create queue file");
                if (!ok)
                    m_writeFailed = true;
                m_bytesOut += bytes;
                bytes = m_bytesOut.load() - before;
                (waited ? m_waitedWrites : m_writerWrites) += files;
                (waited ? m_waitedBytes : m_writerBytes) += bytes;
                if (wasLater)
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
    std::unique_lock<std::mutex> lock(w->mutex);
    // Copies of the maps: shared until the controller changes them.
    if (queueFile)
        w->queue = m_queue;
    if (historyFile)
        w->history = m_removed;
    const quint64 mine = ++w->handed;
    w->waitedFor = w->waitedFor || wait;
    w->later = w->later || later;
    w->whole = w->whole || whole;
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
    if (m_writer->thread.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_writer->mutex);
            m_writer->stop = true;
            m_writer->changed.notify_all();
        }
        m_writer->thread.join();  // after the last hand-over is written
    }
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

bool ZyrTransactionQueueController::rewriteFiles()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_saveDirty = false;
    return handToWriter(true, true, true, false, true);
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
    JournalState state;
    const bool read = readJsonFile(QString::fromLatin1(kQueueFileName), "operations", doc, state);
    // What the file holds, before operations of closed sessions are taken out of the queue.
    QueueMap onDisk;
    if (read) {
        const ZyrJsonArray entries = doc.toArray();
        for (const ZyrJsonValue& element : entries.elements()) {
            const ZyrJsonObject entry = element.toObject();
            const QString wallet = s_q(entry.value("walletAddress").toString());
            const ZyrJsonArray items = entry.value("operations").toArray();
            if (wallet.isEmpty() || items.isEmpty())
                continue;
            QList<QueuedOperation>& list = onDisk[wallet];
            for (const ZyrJsonValue& item : items.elements())
                list.append(QueuedOperation::fromJsonString(ZyrJsonDocument(ZyrJsonValue(item.toObject())).toJson(false)));
        }
        queueFromJson(doc);
    }
    queueFileLoaded(state, onDisk);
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
            // One already sent (its transaction hash known) is in the node's hands, whoever asked
            // for it: it stays to be watched to its end, never told as "nothing was sent".
            if (op.sessionId.empty() || op.sessionId == CommandExecution::SessionRegistry::UI_SESSION_ID ||
                !op.txHash.empty() || sessions->isSessionActive(op.sessionId)) {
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

bool ZyrTransactionQueueController::isFailedRecord(const RemovedOperation& r)
{
    if (isFailure(r.reason))
        return true;
    return r.reason == RemovalReason::MempoolLeft && !r.confirmed && !r.txHash.isEmpty() && !r.row.isEmpty();
}

void ZyrTransactionQueueController::recordRemovedOperation(const QString& walletAddress, const QueuedOperation& op,
                                                           RemovalReason reason, const QString& why, bool confirmed)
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
    } else if (!op.isExternal && !op.txHash.empty() &&
               (reason == RemovalReason::MempoolLeft || reason == RemovalReason::LedgerCleanup)) {
        // The node took it: its row (what was sent, to whom) completes the node's history
        // entry of the hash where the node's items do not tell, also after a restart.
        r.row = rowOf(op);
        r.confirmed = confirmed || reason != RemovalReason::MempoolLeft;
    }
    m_removed[walletAddress].append(r);
}

ZyrJsonArray ZyrTransactionQueueController::getRemovedHistoryJson() const
{
    return s_historyJson(m_removed);
}

bool ZyrTransactionQueueController::saveRemovedHistory()
{
    return handToWriter(false, true, true);
}

void ZyrTransactionQueueController::loadRemovedHistory()
{
    m_removed.clear();
    ZyrJsonValue doc;
    JournalState state;
    if (readJsonFile(QString::fromLatin1(kHistoryFileName), "removed", doc, state))
        removedHistoryFromJson(doc);
    historyFileLoaded(state);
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
            const ZyrJsonValue confirmed = o.value("confirmed");
            r.confirmed = !confirmed.isBool() || confirmed.toBool();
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
            if (isFailedRecord(r) && !r.dismissed)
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
