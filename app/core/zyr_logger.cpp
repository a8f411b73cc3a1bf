// File naming, rotation and removal of the application's logs; see zyr_logger.h.
#include "app/core/zyr_logger.h"

#include "app/core/zyr_log_message.h"
#include "app/core/zyr_private_files.h"
#include "app/core/zyr_paths.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QTimer>

#include <algorithm>
#include <cstdio>

// Sends Qt's messages to the SDK log and decides which file that log writes to. The constructor
// installs the message handler, settles the folder, opens the first file and starts the timers. A
// change of file goes through updateCurrentLogName(), which picks index and name, and then
// setLogFile(), which opens it; that order matters. Folder, open path and instance are static, so
// the naming functions also work without a logger, and a newer logger takes them over. Naming and
// removal share members without a lock and belong on the logger's thread, while writeMessage()
// uses none of them.
QString ZyrLogger::m_pathToLog;
QString ZyrLogger::m_pathToFile;
ZyrLogger* ZyrLogger::m_instance = nullptr;

namespace {

ZyrLogger::NowFunction s_nowFunction = nullptr;

const QString s_defaultAppName = QStringLiteral("Vorteline-Wallet");

}  // namespace

void ZyrLogger::setNowFunction(NowFunction now)
{
    // The constructor already reads the clock, so a replacement must be set before the logger is
    // created if its first file is to carry that date.
    s_nowFunction = now;
}

QDateTime ZyrLogger::now()
{
    return s_nowFunction ? s_nowFunction() : QDateTime::currentDateTime();
}

ZyrLogger::ZyrLogger(QObject* parent, QString appType, unsigned long long tagWidth, TypeLogCleaning cleaningType,
                     QString logDir, QString appName)
    : QObject(parent)
    , m_dayOfLastCheck(now().toString(QStringLiteral("dd")))
    , m_cleaningType(cleaningType)
    , m_indexPattern(QStringLiteral("\\((\\d+)\\)"))
{
    // Set before any naming: currentLogFileName() is static and reads the cleaning type and the
    // index through m_instance.
    m_instance = this;
    // With dated names only there is no periodic check, and m_checkTimer stays null.
    if (m_cleaningType == LOG_CLEANING_FULL) {
        m_checkTimer = new QTimer(this);
        connect(m_checkTimer, &QTimer::timeout, this, &ZyrLogger::updateLogFilesInfo);
        m_checkTimer->start(m_checkInterval);
    }
    zyr_set_log_tag_width(static_cast<size_t>(tagWidth));
    // The handler is process-wide, so the qDebug() calls below already pass through
    // messageHandler().
    qInstallMessageHandler(&ZyrLogger::messageHandler);

    m_appType = appType;
    m_appName = appName.isEmpty() ? s_defaultAppName : appName;

    if (!logDir.isEmpty()) {
        qDebug() << logDir;
        m_pathToLog = logDir;
    } else {
        m_pathToLog = defaultLogPath(m_appName);
        qDebug() << m_pathToLog;
    }
    QDir dir(m_pathToLog);
    if (!dir.exists()) {
        qDebug() << "dir not exists";
        if (!dir.mkpath(QStringLiteral(".")))
            qDebug() << "unable to create dir";
    }
    Zyr::PrivateFiles::tighten(m_pathToLog);

    m_fileDate = getCurrentDate();
    // Needs the application's name, its type and the folder, all set above, because it searches
    // the folder for today's files.
    updateCurrentLogName();
    // Kept for the whole run. It must be set before clearOldLogs() below, which spares the file of
    // this name.
    m_firstFileName = m_currentFileName;
    setLogFile(m_currentFileName);
    // The first lines of every log: written once the file is open, so they land in it.
    qDebug() << "App: Vorteline-Wallet 4.7-70 " << m_appType;
    qDebug().noquote() << systemInfo();
    clearOldLogs();

    // From the next midnight on, a daily timer moves to the new day's file and removes old ones.
    const QDateTime current = now();
    const QDateTime midnight(current.date().addDays(1), QTime(0, 0));
    // At 23:59:30 this waits 30000 ms. The lower bound keeps the wait from being negative.
    const qint64 untilMidnight = std::max<qint64>(0, current.msecsTo(midnight));
    QTimer::singleShot(std::chrono::milliseconds(untilMidnight), this, [this]() {
        QObject* owner = QCoreApplication::instance() ? static_cast<QObject*>(QCoreApplication::instance()) : this;
        auto* daily = new QTimer(owner);
        // The timer belongs to the application if there is one, but the connection has the logger
        // as its context. Once the logger is deleted, the timer ticks on without calling into it.
        connect(daily, &QTimer::timeout, this, [this]() {
            // This refreshes the name and m_fileDate but opens nothing. updateLogFiles() opens the
            // file, going by m_dayOfLastCheck, which this call leaves alone.
            updateCurrentLogName();
            updateLogFiles();
        });
        daily->start(86400000);
    });
}

ZyrLogger::~ZyrLogger()
{
    // A newer logger may have taken the place since; its pointer must survive the end of this one.
    if (m_instance == this)
        m_instance = nullptr;
}

void ZyrLogger::deleteLogger()
{
    ZyrLogger* logger = m_instance;
    // Cleared first, so instance() is already null while the logger is being destroyed.
    m_instance = nullptr;
    delete logger;
}

// The destructor leaves this handler installed. Being static and free of logger state, it goes on
// working after the logger is gone.
void ZyrLogger::messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    writeMessage(type, context, msg);
}

void ZyrLogger::writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    zyr_log_level level;
    switch (type) {
    case QtDebugMsg: level = ZYR_LOG_DEBUG; break;
    case QtInfoMsg: level = ZYR_LOG_INFO; break;
    case QtWarningMsg: level = ZYR_LOG_WARNING; break;
    case QtCriticalMsg: level = ZYR_LOG_ERROR; break;
    // QtFatalMsg lands here.
    default: level = ZYR_LOG_CRITICAL; break;
    }
    // Messages under the SDK's minimum level stop here, before the cost of converting and
    // formatting them.
    if (level < g_zyr_log_level)
        return;

    const QByteArray text = msg.toUtf8();
    // Qt leaves the file null when message context is compiled out, as it is by default in release
    // builds; the line then carries no source.
    if (context.file && *context.file) {
        // Keep the source file's name without its folder and extension, then ":" and the line.
        QString file = QString::fromUtf8(context.file);
        const qsizetype cut = std::max(file.lastIndexOf(QLatin1Char('\\')), file.lastIndexOf(QLatin1Char('/')));
        if (cut >= 0)
            file = file.mid(cut + 1);
        file = file.left(127);
        const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            file.truncate(dot);
        file = (file + QLatin1Char(':') + QString::number(context.line)).left(127);
        _log_it(level, "%s[%s] %s", ZyrLogMessage::levelPrefix(level), file.toUtf8().constData(), text.constData());
    } else {
        _log_it(level, "%s%s", ZyrLogMessage::levelPrefix(level), text.constData());
    }
    std::fflush(stderr);
    std::fflush(stdout);
}

void ZyrLogger::setLogFile(const QString& fileName)
{
    // Logged before the switch, so this line goes wherever the log was going until now.
    qDebug() << "setLogFile: " << fileName;
    m_pathToFile = m_pathToLog + QLatin1Char('/') + fileName;
    zyr_common_init("Vorteline-Wallet", m_pathToFile.toLocal8Bit().constData());
}

void ZyrLogger::setPathToLog(const QString& path)
{
    qDebug() << path;
    // Changes the folder only; the open file stays in use until setLogFile() runs. Under full
    // cleaning the next periodic check looks for the current name in the new folder and opens a
    // file there if it is missing.
    m_pathToLog = path;
}

void ZyrLogger::setLogLevel(zyr_log_level level)
{
    zyr_log_level_set(level);
}

QString ZyrLogger::getCurrentDate()
{
    return now().toString(QStringLiteral("dd-MM-yyyy"));
}

QString ZyrLogger::currentLogFileName(const QString& appName, const QString& appType)
{
    // Without a logger the full form with index 0 is assumed: "App" and "GUI" give
    // AppGUI_DATE(0).log, with today's date for DATE.
    const bool full = !m_instance || m_instance->m_cleaningType == LOG_CLEANING_FULL;
    const int index = m_instance ? m_instance->m_currentIndex : 0;
    if (full)
        return QStringLiteral("%1%2_%3(%4).log").arg(appName, appType, getCurrentDate(), QString::number(index));
    return QStringLiteral("%1%2_%3.log").arg(appName, appType, getCurrentDate());
}

QString ZyrLogger::currentLogFilePath(const QString& appName, const QString& appType)
{
    // Built on the default folder, not on m_pathToLog, so it can differ from pathToFile(), the
    // path last handed to the SDK.
    return defaultLogPath(appName) + QLatin1Char('/') + currentLogFileName(appName, appType);
}

// The argument has no effect: the folder is the same for every application name.
QString ZyrLogger::defaultLogPath(const QString&)
{
    return QStringLiteral("%1/%2/log").arg(Zyr::documentsFolder(), s_defaultAppName);
}

void ZyrLogger::updateCurrentLogName()
{
    // The index has to be settled first, since currentLogFileName() puts m_currentIndex into the
    // name.
    if (m_cleaningType == LOG_CLEANING_FULL)
        updateActualIndex();
    m_currentFileName = currentLogFileName(m_appName, m_appType);
    m_fileDate = getCurrentDate();
}

// Picks the index by looking at the folder, so a restart on the same day carries on with the file
// it finds. With no file of today the result is 0. With (0) and (1) present it stays at 1 while
// (1) is below the limit, and becomes 2 once (1) has reached 52428800 bytes.
void ZyrLogger::updateActualIndex()
{
    if (m_pathToLog.isEmpty())
        return;
    const QString base = QStringLiteral("%1%2_%3").arg(m_appName, m_appType, getCurrentDate());
    QDir dir(m_pathToLog);
    int highest = 0;
    const QStringList names =
        dir.entryList({QStringLiteral("*") + base + QStringLiteral("*")}, QDir::Files, QDir::Unsorted);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = m_indexPattern.match(name);
        if (!m.hasMatch())
            continue;
        bool ok = false;
        const int n = m.captured(1).toInt(&ok);
        // A number too large for an int fails to convert and counts as 0.
        highest = std::max(highest, ok ? n : 0);
    }
    // The wildcard treats "(" and ")" literally only inside brackets.
    const QString exact = QStringLiteral("*") + base + QStringLiteral("[(]") + QString::number(highest) +
                          QStringLiteral("[)]*");
    const QFileInfoList current = dir.entryInfoList({exact}, QDir::Files, QDir::Unsorted);
    const qint64 size = current.isEmpty() ? 0 : current.last().size();
    // The test is "at least" here and "more than" in updateLogFilesInfo(), so any size that
    // triggers a rotation there also counts as full here and yields a new index.
    m_currentIndex = size >= m_fileSizeLimit ? highest + 1 : highest;
}

void ZyrLogger::updateLogFilesInfo()
{
    zyr_log_flush_repeats();  // a repeated line's count is written within one check
    if (m_pathToLog.isEmpty()) {
        qWarning() << "[ZyrLogger] Log path is empty, skipping update";
        return;
    }
    QDir dir(m_pathToLog);
    const QFileInfo dirInfo(m_pathToLog);
    if (!dir.exists() || !dirInfo.isReadable()) {
        qWarning() << "[ZyrLogger] Log directory is not accessible:" << m_pathToLog;
        return;
    }

    const QFileInfoList currentFiles = dir.entryInfoList(QDir::Files, QDir::Unsorted);
    bool found = false;
    for (const QFileInfo& fi : currentFiles) {
        if (fi.fileName() != m_currentFileName)
            continue;
        found = true;
        // The date is compared as well, so under full cleaning a new day is noticed at the next
        // check, with an interval of 10 seconds. m_dayOfLastCheck is not touched, so
        // updateLogFiles() still does its own daily removal.
        if (fi.size() > m_fileSizeLimit || getCurrentDate() != m_fileDate) {
            qDebug() << "[ZyrLogger] Rotating log file. Size:" << fi.size() << " Name:" << m_currentFileName;
            updateCurrentLogName();
            setLogFile(m_currentFileName);
        }
    }
    // The current file was removed or renamed while in use. The name is worked out again from what
    // is left in the folder, so the index may differ from the one before.
    if (!found) {
        qDebug() << "[ZyrLogger] Log file not found. Creating new log:" << m_currentFileName;
        updateCurrentLogName();
        setLogFile(m_currentFileName);
    }

    // Keep this application's log files under the total size limit, oldest removed first;
    // the run's first file and the current one stay (and count).
    const QString pattern = m_appType == QLatin1String("GUI") ? QStringLiteral("*GUI*.log") : QStringLiteral("*Service*.log");
    QFileInfoList logs = dir.entryInfoList({pattern}, QDir::Files, QDir::Unsorted);
    qint64 total = 0;
    for (const QFileInfo& fi : logs)
        total += fi.size();
    if (total <= m_totalSizeLimit)
        return;
    std::sort(logs.begin(), logs.end(),
              [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() < b.lastModified(); });
    for (const QFileInfo& fi : logs) {
        // Stops as soon as the total fits: at 520 MiB, removing an oldest file of 50 MiB leaves
        // 470 and ends the loop. If only the two spared files remain, the total may stay above the
        // limit.
        if (total <= m_totalSizeLimit)
            break;
        if (fi.fileName() == m_firstFileName || fi.fileName() == m_currentFileName)
            continue;
        if (!QFile::remove(fi.absoluteFilePath())) {
            qWarning() << "[ZyrLogger] Failed to delete file:" << fi.absoluteFilePath();
            // One failed removal ends this pass; the next check lists the folder and tries again.
            return;
        }
        total -= fi.size();
        qDebug() << "[ZyrLogger] Deleted log file:" << fi.absoluteFilePath();
    }
}

void ZyrLogger::updateLogFiles()
{
    const QString day = now().toString(QStringLiteral("dd"));
    // Further calls on the same day return here, so the file is reopened and old logs are removed
    // on a change of day only.
    if (day == m_dayOfLastCheck)
        return;
    m_dayOfLastCheck = day;
    updateCurrentLogName();
    setLogFile(m_currentFileName);
    clearOldLogs();
}

void ZyrLogger::clearOldLogs()
{
    QDir dir(m_pathToLog);
    if (!dir.exists()) {
        qWarning() << "The directory does not exist";
        return;
    }
    // Only this application's own log files; anything else in the folder is left alone.
    const QString own = m_appName + m_appType + QStringLiteral("_*.log");
    // Age goes by the last modification, not by the date in the name: a file last written 47 hours
    // ago stays, one of 49 hours goes.
    const QDateTime limit = now().addDays(-2);
    const QFileInfoList entries = dir.entryInfoList({own}, QDir::Files, QDir::Unsorted);
    for (const QFileInfo& fi : entries) {
        // The first and the current file are spared whatever their age. A removal that fails is
        // passed over, and the file is found again at the next call.
        if (fi.lastModified() < limit && fi.fileName() != m_firstFileName && fi.fileName() != m_currentFileName)
            dir.remove(fi.fileName());
    }
}

QString ZyrLogger::systemInfo() const
{
    return QStringLiteral("Kernel: ") + QSysInfo::kernelType() + QStringLiteral(" ") + QSysInfo::kernelVersion() +
           QStringLiteral(" Product: ") + QSysInfo::productType() + QStringLiteral(" Version: ") +
           QSysInfo::productVersion() + QStringLiteral(" (") + QSysInfo::prettyProductName() + QStringLiteral(") ") +
           QStringLiteral(" Cpu architecture build: ") + QSysInfo::buildCpuArchitecture() +
           QStringLiteral(" Current: ") + QSysInfo::currentCpuArchitecture() +
           QStringLiteral(" Machine host name: ") + QSysInfo::machineHostName();
}

void ZyrLogger::startUpdateTimer()
{
    // Starting a running timer begins its interval anew. Without full cleaning there is no timer
    // and nothing happens.
    if (m_checkTimer)
        m_checkTimer->start(m_checkInterval);
}

void createZyrLogger()
{
    zyr_log_set_external_output(1, nullptr);
    // The application object must exist by now, since it becomes the parent and deletes the logger
    // with itself. The pointer is not kept here because the constructor stores it in m_instance.
    new ZyrLogger(QCoreApplication::instance(), QStringLiteral("GUI"), 10, LOG_CLEANING_FULL,
                  Zyr::WalletDefines::WalletStorage::LOG_PATH, QStringLiteral("Vorteline-Wallet"));
}
