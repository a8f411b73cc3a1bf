// Log viewer module; see zyr_module_log.h.
#include "app/ui/logs/zyr_module_log.h"

#include "app/commands/console/register_console_commands.h"
#include "app/core/zyr_thread_checks.h"
#include "app/core/zyr_paths.h"
#include "app/ui/common/zyr_command_client.h"
#include "app/ui/logs/zyr_log_line.h"
#include "app/ui/logs/zyr_logs_reader.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace {

// Process-wide overrides, shared by all instances of the module. The folder getters test them on
// each call, so a change takes effect at the next lookup.
QString s_walletDirForTests;
QString s_nodeDirForTests;

} // namespace

// Initializers run in the order the members are declared, so m_walletModel must stay declared
// before m_currentModel, which copies its pointer. The reader, the models and the timer are
// children of this object, and Qt deletes them with it.
ZyrModuleLog::ZyrModuleLog(ZyrModuleHost* controller)
    : ZyrAbstractModule(controller), m_reader(new ZyrLogsReader(this)), m_walletModel(new ZyrLogsModel(this)),
      m_nodeModel(new ZyrLogsModel(this)), m_currentModel(m_walletModel), m_checkTimer(new QTimer(this))
{
    ZYR_ASSERT_MAIN_THREAD();
    // The lambda looks up m_currentModel when the signal arrives, not when it is connected, so
    // after selectLog() has switched kinds a read fills the newly shown model.
    connect(m_reader, &ZyrLogsReader::sigLogUpdated, this, [this] { updateModel(m_currentModel, m_reader); },
            Qt::DirectConnection);
    connect(m_checkTimer, &QTimer::timeout, this, &ZyrModuleLog::checkLogFiles);
    m_currentPath = getLogPath(GUI);
}

ZyrModuleLog::~ZyrModuleLog()
{
    // The timer and the reader outlive this body, because the QObject base deletes children later,
    // so both are told to stop first.
    m_checkTimer->stop();
    m_reader->setStatusUpdate(false);
}

QString ZyrModuleLog::getNodeLogPath()
{
    return s_nodeDirForTests.isEmpty() ? QString::fromStdString(Zyr::UiSdkDefines::VortelineNode::LOG_PATH)
                                       : s_nodeDirForTests;
}

QString ZyrModuleLog::getBrandLogPath()
{
    return s_walletDirForTests.isEmpty() ? Zyr::WalletDefines::WalletStorage::LOG_PATH : s_walletDirForTests;
}

void ZyrModuleLog::setLogDirectoriesForTests(const QString& walletDir, const QString& nodeDir)
{
    s_walletDirForTests = walletDir;
    s_nodeDirForTests = nodeDir;
}

// Returns the absolute path of the most recently modified file whose name contains the type's
// prefix at any position, case-sensitively. Symbolic links are skipped, and a missing folder or no
// match gives an empty string.
QString ZyrModuleLog::getLogFileName(const QString& dir, LogType type)
{
    const QString prefix = type == GUI ? QStringLiteral("Vorteline-WalletGUI") : QStringLiteral("vorteline-node");
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    QString best;
    QDateTime bestTime;
    for (const QFileInfo& entry : entries) {
        if (!entry.fileName().contains(prefix))
            continue;
        const QDateTime modified = entry.lastModified();
        // The strict comparison keeps the earlier name when times are equal: with A at 10:00, B at
        // 10:05 and C at 10:05, B wins. Repeated checks of unchanged files therefore give the same
        // answer.
        if (best.isEmpty() || modified > bestTime) {
            best = entry.absoluteFilePath();
            bestTime = modified;
        }
    }
    return best;
}

QString ZyrModuleLog::getLogPath(LogType type) const
{
    ZYR_ASSERT_MAIN_THREAD();
    switch (type) {
    case Node: return getLogFileName(getNodeLogPath(), Node);
    case GUI: return getLogFileName(getBrandLogPath(), GUI);
    }
    // Reached when the value is neither enumerator, which the type allows because callers cast the
    // plain int m_currentType.
    return {};
}

ZyrModuleLog::LogType ZyrModuleLog::convertStringToType(const QString& text)
{
    if (text == QLatin1String("Node"))
        return Node;
    // The comparison is exact, so "node" also warns and gives GUI. In selectLog() an unknown name
    // keeps the current type instead.
    if (text != QLatin1String("GUI"))
        qWarning() << "Unknown log type. Return default - GUI";
    return GUI;
}

QString ZyrModuleLog::getCurentTypeString() const
{
    ZYR_ASSERT_MAIN_THREAD();
    switch (m_currentType) {
    case Node: return QStringLiteral("Node");
    case GUI: return QStringLiteral("GUI");
    default: return {};
    }
}

ZyrLogsModel::Item ZyrModuleLog::parseLine(const QString& line)
{
    ZyrLogLine::Fields f = ZyrLogLine::parse(line);
    ZyrLogsModel::Item item;
    item.type = std::move(f.type);
    item.info = std::move(f.info);
    item.file = std::move(f.file);
    item.time = std::move(f.time);
    item.date = std::move(f.date);
    // The verdict travels with the row: updateModel() drops items whose isFilled is false, so an
    // unparsed line does not reach a model.
    item.isFilled = f.ok;
    return item;
}

// The file is read again on every tick while the page follows it: rows that did not change
// are left alone, so an idle log costs no row notice (and no delegate drawn again), and lines
// added on top of the ones shown (newest first) are one insertion at the top, with the oldest
// rows beyond the reader's window dropped at the bottom.
void ZyrModuleLog::applyRows(ZyrLogsModel* model, QList<ZyrLogsModel::Item> items)
{
    ZYR_ASSERT_MAIN_THREAD();
    const QList<ZyrLogsModel::Item>& held = model->items();
    const qsizetype n = items.size();
    if (!held.isEmpty()) {
        // Finds the smallest k at which the new list, from k on, equals the start of the held one.
        // With held rows [c, b, a] and items [e, d, c, b], k = 2 and kept = 2: the model is cut to
        // [c, b] and [e, d] goes in on top. An unchanged list matches at k = 0 and inserts
        // nothing.
        for (qsizetype k = 0; k < n; ++k) {
            if (!(items.at(k) == held.first()))
                continue;
            const qsizetype kept = n - k;
            // std::equal gets no end for the held rows, so without this test it could read past
            // the last of them.
            if (kept > held.size())
                continue;
            if (!std::equal(items.cbegin() + k, items.cend(), held.cbegin()))
                continue;
            model->truncate(int(kept));
            model->insertItems(0, items.mid(0, k));
            return;
        }
    }
    // Anything else (another file, lines gone): row by row, only where a row differs.
    model->truncate(int(n));
    // After the cut, index i is valid in both lists. Items below `shared` may be moved from,
    // because the insertion at the end takes those from `shared` on.
    const int shared = model->size();
    for (int i = 0; i < shared; ++i)
        if (!(model->at(i) == items.at(i)))
            model->set(i, std::move(items[i]));
    model->insertItems(shared, items.mid(shared));
}

void ZyrModuleLog::updateModel(ZyrLogsModel* model, ZyrLogsReader* reader)
{
    ZYR_ASSERT_MAIN_THREAD();
    // Rows are the matching lines only, so a line that does not match never shifts the rows
    // against the lines.
    QList<ZyrLogsModel::Item> items;
    for (const QString& line : reader->lines()) {
        ZyrLogsModel::Item item = parseLine(line);
        if (item.isFilled)
            items.append(std::move(item));
    }
    applyRows(model, std::move(items));
    // A reader without a path is given the newest file of the current type. m_detectedPath is set
    // with it, so the next checkLogFiles() sees no change unless a newer file has appeared.
    if (reader->path().isEmpty()) {
        m_detectedPath = getLogPath(LogType(m_currentType));
        reader->setPath(m_detectedPath);
    }
    setDataIsLoad(true);
}

QString ZyrModuleLog::getLineText(qlonglong index) const
{
    ZYR_ASSERT_MAIN_THREAD();
    // The 64-bit index is checked before it is narrowed to int; a row that is gone by now gives an
    // empty text.
    if (index < 0 || index >= m_currentModel->size())
        return {};
    const ZyrLogsModel::Item& r = m_currentModel->at(int(index));
    // The five-argument arg() replaces all markers in one pass, so a "%1" inside the log text is
    // copied as it stands. Chained calls would substitute into it.
    return QStringLiteral("%1 %2 %3 %4 %5").arg(r.date, r.time, r.type, r.file, r.info);
}

void ZyrModuleLog::setStatusProcessing(bool on)
{
    ZYR_ASSERT_MAIN_THREAD();
    ZyrAbstractModule::setStatusProcessing(on);
    // Updates follow m_flagLogUpdate, not `on` alone, so a view that was paused stays paused when
    // it is opened again.
    if (on) {
        m_reader->setLogType(m_currentPath);
        m_checkTimer->start(kCheckIntervalMs);
        m_reader->setStatusUpdate(m_flagLogUpdate);
    } else {
        m_checkTimer->stop();
        m_reader->setStatusUpdate(false);
        setDataIsLoad(false);
    }
}

// Runs every 30000 ms (30 s) while processing is on and moves the reader when another file has
// become the newest. An unchanged path leaves the reader alone.
void ZyrModuleLog::checkLogFiles()
{
    ZYR_ASSERT_MAIN_THREAD();
    const QString newest = getLogPath(LogType(m_currentType));
    if (newest != m_detectedPath) {
        m_detectedPath = newest;
        // The page reopened later follows the newer file too.
        m_currentPath = newest;
        m_reader->setPath(newest);
    }
}

void ZyrModuleLog::selectLog(const QString& name)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (name == QLatin1String("Node"))
        m_currentType = Node;
    else if (name == QLatin1String("GUI"))
        m_currentType = GUI;
    m_currentPath = getLogPath(LogType(m_currentType));
    m_detectedPath = m_currentPath;
    ZyrLogsModel* model = m_currentType == GUI ? m_walletModel : m_nodeModel;
    if (model != m_currentModel) {
        // The model is switched before the reader gets its path: a report made inside that call
        // goes to m_currentModel, and the other order could put one kind's rows into the other's
        // model.
        m_currentModel = model;
        emit currentLogModelChanged();
    }
    // A model that still has rows counts as loaded at once; an empty one is marked as not loaded
    // until updateModel() sets the flag after a read.
    if (model->isEmpty()) {
        setDataIsLoad(false);
        m_reader->setLogType(m_currentPath);
    } else {
        m_reader->setPath(m_currentPath);
        setDataIsLoad(true);
    }
    emit currentTypeChanged();
}

void ZyrModuleLog::setFlagLogUpdate(bool flag)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (flag == m_flagLogUpdate)
        return;
    m_flagLogUpdate = flag;
    m_reader->setStatusUpdate(flag);
    emit flagLogUpdateChanged();
}

QString ZyrModuleLog::exportTargetPath(const QString& path)
{
    static const QRegularExpression driveLetter(QStringLiteral(R"(^[\/\\][A-Za-z]:)"));
    // "/C:/x/a.log" becomes "C:/x/a.log", while "/home/a.log" does not match and is returned
    // unchanged.
    return driveLetter.match(path).hasMatch() ? path.mid(1) : path;
}

// The source is the newest file of the kind named in typeStr, whichever kind is shown at the
// moment.
void ZyrModuleLog::exportLog(const QString& path, const QString& typeStr, const QString& period)
{
    ZYR_ASSERT_MAIN_THREAD();
    Q_UNUSED(period)
    const QVariantMap params = {{QStringLiteral("sourcePath"), getLogPath(convertStringToType(typeStr))},
                                {QStringLiteral("targetPath"), exportTargetPath(path)}};
    ZyrCommandClient::run(QString(ZyrCommandName::kExportLog), params, this, [this](const ZyrCommandResult& r) {
        // A command that could not run answers no result: that is a failed export too.
        emit logsExported(r.ok && r.data.isBool() && r.data.toBool());
    });
}
