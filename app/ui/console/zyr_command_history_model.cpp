// The command-history list model; see zyr_command_history_model.h.
#include "app/ui/console/zyr_command_history_model.h"

#include "app/commands/framework/command_history_service.h"
#include "app/core/zyr_json_parses.h"
#include "app/core/zyr_thread_checks.h"
#include "app/json/json_document.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTimer>

using CommandExecution::CommandHistoryEntry;
using CommandExecution::CommandHistoryService;

namespace {

// The byte count is passed along, so text after an embedded NUL is kept; bytes that are not valid
// UTF-8 become replacement characters.
QString s_text(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

} // namespace

ZyrCommandHistoryModel* ZyrCommandHistoryModel::instance()
{
    // The model has no parent and is not deleted, so the pointer stays valid until the process
    // ends. The first call must come from the main thread, because the constructor's sync asserts
    // it.
    static ZyrCommandHistoryModel* s_model = new ZyrCommandHistoryModel(CommandHistoryService::instance());
    return s_model;
}

ZyrCommandHistoryModel::ZyrCommandHistoryModel(CommandHistoryService& service, QObject* parent)
    : QAbstractListModel(parent), m_service(service), m_timer(new QTimer(this))
{
    // The service may call these from any recording thread: they only queue a re-read here.
    m_service.onEntryAdded = [this](const CommandHistoryEntry&) {
        // The entry itself is ignored, because the re-read takes the whole history. If three
        // events queue three calls before the first one runs, that one updates the rows and the
        // later ones find no difference and return.
        QMetaObject::invokeMethod(this, &ZyrCommandHistoryModel::onHistoryChanged, Qt::QueuedConnection);
    };
    m_service.onEntryCompleted = [this](const std::string&, bool) {
        QMetaObject::invokeMethod(this, &ZyrCommandHistoryModel::onHistoryChanged, Qt::QueuedConnection);
    };
    m_service.onHistoryCleared = [this] {
        QMetaObject::invokeMethod(this, &ZyrCommandHistoryModel::onHistoryChanged, Qt::QueuedConnection);
    };
    connect(m_timer, &QTimer::timeout, this, &ZyrCommandHistoryModel::onRefreshTimer);
    m_timer->setInterval(m_refreshInterval);
    if (m_autoRefresh)
        m_timer->start();
    syncFromService();
    qInfo() << "[ZyrCommandHistoryModel]" << "Initialized with auto-refresh:" << (m_autoRefresh ? "true" : "false")
            << "interval:" << m_refreshInterval << "ms";
}

ZyrCommandHistoryModel::~ZyrCommandHistoryModel()
{
    m_timer->stop();
    // The listeners captured `this` and the service outlives the model, so they are emptied here;
    // otherwise the next recorded command would call into a destroyed object.
    m_service.onEntryAdded = nullptr;
    m_service.onEntryCompleted = nullptr;
    m_service.onHistoryCleared = nullptr;
}

int ZyrCommandHistoryModel::rowCount(const QModelIndex& parent) const
{
    ZYR_ASSERT_MAIN_THREAD();
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : count();
}

QHash<int, QByteArray> ZyrCommandHistoryModel::roleNames() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return {
        {RequestIdRole, "requestId"},
        {CommandNameRole, "commandName"},
        {TimestampRole, "timestamp"},
        {SuccessRole, "success"},
        {ErrorMessageRole, "errorMessage"},
        {DurationMsRole, "durationMs"},
        {StartTimeRole, "startTime"},
        {EndTimeRole, "endTime"},
        {SessionIdRole, "sessionId"},
        {SessionSourceRole, "sessionSource"},
        {SessionDisplayNameRole, "sessionDisplayName"},
        {WalletNameRole, "walletName"},
        {NetworkRole, "network"},
        {FullJsonRole, "fullJson"},
        {FormattedTimeRole, "formattedTime"},
        {FormattedDateRole, "formattedDate"},
        {StatusTextRole, "statusText"},
        {StatusColorRole, "statusColor"},
    };
}

QVariant ZyrCommandHistoryModel::data(const QModelIndex& index, int role) const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!index.isValid() || index.row() < 0 || index.row() >= count())
        return {};
    const CachedEntry& e = m_entries.at(index.row());
    switch (role) {
    case RequestIdRole:
        return e.requestId;
    case CommandNameRole:
        return e.commandName;
    case TimestampRole:
    case StartTimeRole:
        return e.startTime;
    case SuccessRole:
        return e.success;
    case ErrorMessageRole:
        return e.errorMessage;
    case DurationMsRole:
        return e.durationMs;
    case EndTimeRole:
        return e.endTime;
    case SessionIdRole:
        return e.sessionId;
    case SessionSourceRole:
        return e.sessionSource;
    case SessionDisplayNameRole:
        return e.sessionDisplayName;
    case WalletNameRole:
        return e.walletName;
    case NetworkRole:
        return e.network;
    case FullJsonRole:
        return e.fullJson.toUtf8();
    case FormattedTimeRole:
        return formatTime(e.startTime);
    case FormattedDateRole:
        return formatDate(e.startTime);
    case StatusTextRole:
        // Without success the error text itself is the status: an errorMessage of "timeout" is
        // shown as it is, and an empty one reads as Pending.
        return e.success ? QStringLiteral("Success")
                         : (e.errorMessage.isEmpty() ? QStringLiteral("Pending") : e.errorMessage);
    case StatusColorRole:
        return getStatusColor(e.success);
    default:
        return {};
    }
}

void ZyrCommandHistoryModel::setAutoRefresh(bool on)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (on == m_autoRefresh)
        return;
    m_autoRefresh = on;
    if (on)
        m_timer->start(m_refreshInterval);
    else
        m_timer->stop();
    emit autoRefreshChanged();
}

void ZyrCommandHistoryModel::setRefreshInterval(int ms)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (ms == m_refreshInterval)
        return;
    m_refreshInterval = ms;
    // A running timer starts over with the new interval, so its next tick comes a full `ms` from
    // now; a stopped one stores the value and stays stopped.
    m_timer->setInterval(ms);
    emit refreshIntervalChanged();
}

QString ZyrCommandHistoryModel::getStatusColor(bool success)
{
    return success ? QStringLiteral("#4CAF50") : QStringLiteral("#F44336");
}

QString ZyrCommandHistoryModel::formatDate(const QDateTime& dateTime)
{
    return dateTime.isValid() ? dateTime.toLocalTime().toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("-");
}

QString ZyrCommandHistoryModel::formatTime(const QDateTime& dateTime)
{
    return dateTime.isValid() ? dateTime.toLocalTime().toString(QStringLiteral("hh:mm:ss")) : QStringLiteral("-");
}

void ZyrCommandHistoryModel::refresh()
{
    ZYR_ASSERT_MAIN_THREAD();
    syncFromService();
}

QString ZyrCommandHistoryModel::getEntryJson(int index) const
{
    ZYR_ASSERT_MAIN_THREAD();
    // An index out of range gives an empty JSON object, so a caller that parses the result still
    // gets valid JSON.
    if (index < 0 || index >= count())
        return QStringLiteral("{}");
    return m_entries.at(index).fullJson;
}

QVariantMap ZyrCommandHistoryModel::getEntry(int index) const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (index < 0 || index >= count())
        return {};
    return m_entries.at(index).fullData;
}

void ZyrCommandHistoryModel::clear()
{
    ZYR_ASSERT_MAIN_THREAD();
    m_service.clear();
    // Reading again at once brings the rows in line before this returns, instead of waiting for a
    // queued call or the timer.
    syncFromService();
}

QVariantList ZyrCommandHistoryModel::filterByCommand(const QString& commandName) const
{
    ZYR_ASSERT_MAIN_THREAD();
    QVariantList out;
    for (const CachedEntry& e : m_entries)
        if (e.commandName == commandName)
            out.append(e.fullData);
    return out;
}

QVariantList ZyrCommandHistoryModel::filterBySession(const QString& sessionId) const
{
    ZYR_ASSERT_MAIN_THREAD();
    QVariantList out;
    for (const CachedEntry& e : m_entries)
        if (e.sessionId == sessionId)
            out.append(e.fullData);
    return out;
}

void ZyrCommandHistoryModel::onRefreshTimer()
{
    syncFromService();
}

void ZyrCommandHistoryModel::onHistoryChanged()
{
    syncFromService();
}

// Does the JSON work once per state of a row, so that reads from the cache need no parsing.
// syncFromService calls it for new rows and for rows that showsEntry finds outdated.
ZyrCommandHistoryModel::CachedEntry ZyrCommandHistoryModel::cachedFrom(const CommandHistoryEntry& entry)
{
    CachedEntry c;
    c.requestId = s_text(entry.requestId);
    c.commandName = s_text(entry.commandName);
    c.startTime = QDateTime::fromMSecsSinceEpoch(entry.timestampStart);
    c.endTime = QDateTime::fromMSecsSinceEpoch(entry.timestampEnd);
    c.endMs = entry.timestampEnd;
    c.completed = entry.completed;
    c.success = entry.success;
    c.errorMessage = s_text(entry.errorMessage);
    c.durationMs = entry.durationMs;
    c.sessionId = s_text(entry.sessionId);
    c.sessionSource = s_text(entry.sessionSource);
    c.sessionDisplayName = s_text(entry.sessionDisplayName);
    c.walletName = s_text(entry.walletAddress);
    c.network = s_text(entry.network);
    ZyrJsonObject json = entry.toJson();
    // The params are masked before the text is made, because fullData and fullJson both come from
    // that text and neither is masked later.
    json.insert("params", CommandHistoryService::maskSecrets(entry.params));
    const std::string text = ZyrJsonDocument(ZyrJsonValue(json)).toJson(false);
    const QJsonDocument doc = Zyr::JsonParses::fromQtJson(QByteArray(text.data(), qsizetype(text.size())));
    c.fullData = doc.object().toVariantMap();
    c.fullJson = QString::fromUtf8(doc.toJson(QJsonDocument::Indented));
    return c;
}

// Relies on the caller to have matched the request id, since it compares the ending and the
// outcome alone. An entry that differs from its row in another field, say durationMs, still counts
// as shown.
bool ZyrCommandHistoryModel::showsEntry(const CachedEntry& row, const CommandHistoryEntry& entry)
{
    return row.endMs == entry.timestampEnd && row.completed == entry.completed && row.success == entry.success &&
           row.errorMessage == s_text(entry.errorMessage);
}

// Turns the rows into the service's list by single steps, each announced to the views. With rows
// A, B, C and a fresh list D, C, A, the first pass removes B and leaves A, C. Then D is inserted
// at 0, C moves from 2 to 1, and A is already in place at 2. After step i, rows 0 to i have the
// ids of the fresh entries 0 to i.
void ZyrCommandHistoryModel::syncFromService()
{
    ZYR_ASSERT_MAIN_THREAD();
    const std::vector<CommandHistoryEntry> fresh = m_service.getHistory();
    const int n = int(fresh.size());

    if (n == count()) {
        bool same = true;
        for (int i = 0; i < n && same; ++i)
            same = m_entries.at(i).requestId == s_text(fresh[size_t(i)].requestId) &&
                   showsEntry(m_entries.at(i), fresh[size_t(i)]);
        if (same)
            return;
    }

    // Rows whose request is gone, last first.
    QSet<QString> ids;
    for (const CommandHistoryEntry& e : fresh)
        ids.insert(s_text(e.requestId));
    // Counting down means that removeAt(r) shifts just the rows already visited, so the next r
    // still points at an unchecked one.
    for (int r = count() - 1; r >= 0; --r) {
        if (ids.contains(m_entries.at(r).requestId))
            continue;
        beginRemoveRows(QModelIndex(), r, r);
        m_entries.removeAt(r);
        endRemoveRows();
    }

    // Then row by row in the service's order: kept, moved up, or new.
    for (int i = 0; i < n; ++i) {
        const CommandHistoryEntry& e = fresh[size_t(i)];
        const QString id = s_text(e.requestId);
        int at = -1;
        // Rows before i are settled, so the search starts at i and a match is at i or below it in
        // the list. A repeated id therefore gets a row of its own.
        for (int r = i; r < count(); ++r)
            if (m_entries.at(r).requestId == id) {
                at = r;
                break;
            }
        if (at < 0) {
            beginInsertRows(QModelIndex(), i, i);
            m_entries.insert(i, cachedFrom(e));
            endInsertRows();
            continue;
        }
        if (at != i) {
            // Here `at` is greater than i, so rows move just towards the front. For such a move
            // Qt's destination row and the index for QList::move are both i; a move towards the
            // end would need different numbers.
            beginMoveRows(QModelIndex(), at, at, QModelIndex(), i);
            m_entries.move(at, i);
            endMoveRows();
        }
        if (!showsEntry(m_entries.at(i), e)) {
            m_entries[i] = cachedFrom(e);
            emit dataChanged(index(i), index(i));
        }
    }
    // Repeated ids can leave rows over: with two rows A and a fresh list holding one A, both pass
    // the removal above, the first is matched, and the second is cut off here.
    if (count() > n) {
        beginRemoveRows(QModelIndex(), n, count() - 1);
        m_entries.erase(m_entries.begin() + n, m_entries.end());
        endRemoveRows();
    }
    // Reached whenever the comparison at the top found a difference, so countChanged also fires
    // when an outcome changed and the count did not.
    emit countChanged();
    emit historyUpdated();
}
