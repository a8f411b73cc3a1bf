// The application's logger: turns every toolkit message into one SDK log line and picks
// the file the SDK log writes to.
//
// Files live in one folder, named "<app><type>_<dd-MM-yyyy>(<N>).log" (full cleaning) or
// "<app><type>_<dd-MM-yyyy>.log"; a file past 50 MiB moves on to index N+1, a new day starts
// again at the highest index of that day. Files of this application older than two days are
// removed at start and daily, and the application's files are kept under 500 MiB in total.
// The logger writes no bytes itself: the SDK log owns the open file (zyr_common_init), and
// bounds what it writes (repeated lines counted, a number of bytes per hour: zyr_log.h).
// The file a run began with is never removed by the run, so its start stays readable.
//
// Threads: writeMessage may run on any thread and uses no logger state; naming, rotation,
// removal and the timers run on the logger's (GUI) thread.
#pragma once

#include "sdk/core/zyr_log.h"

#include <QDateTime>
#include <QObject>
#include <QRegularExpression>
#include <QString>

class QTimer;

enum TypeLogCleaning : qint32 {
    LOG_CLEANING_DATED_ONLY = 0,
    LOG_CLEANING_FULL = 1,
};

class ZyrLogger : public QObject {
    Q_OBJECT
public:
    ZyrLogger(QObject* parent, QString appType, unsigned long long tagWidth, TypeLogCleaning cleaningType,
              QString logDir, QString appName);
    ~ZyrLogger() override;

    static ZyrLogger* instance() { return m_instance; }
    static void deleteLogger();

    static void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg);
    static void writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& msg);

    void setLogFile(const QString& fileName);
    static void setPathToLog(const QString& path);
    static void setLogLevel(zyr_log_level level);
    static QString getCurrentDate();
    static QString currentLogFileName(const QString& appName, const QString& appType);
    static QString currentLogFilePath(const QString& appName, const QString& appType);
    static QString defaultLogPath(const QString& appName);

    void updateCurrentLogName();
    void updateActualIndex();
    void updateLogFiles();
    void clearOldLogs();
    QString systemInfo() const;
    void startUpdateTimer();

    static QString pathToLog() { return m_pathToLog; }
    static QString pathToFile() { return m_pathToFile; }
    QString currentFileName() const { return m_currentFileName; }
    int currentIndex() const { return m_currentIndex; }
    // The file this run's logger began with.
    QString firstFileName() const { return m_firstFileName; }

    // The clock behind dates, day changes and file ages; tests replace it.
    using NowFunction = QDateTime (*)();
    static void setNowFunction(NowFunction now);

signals:
    void sigMessageHandler();

public slots:
    void updateLogFilesInfo();

private:
    static QDateTime now();

    static QString m_pathToLog;
    static QString m_pathToFile;
    static ZyrLogger* m_instance;

    QString m_currentFileName;
    QString m_firstFileName;
    QString m_appType;
    QString m_appName;
    QString m_dayOfLastCheck;
    TypeLogCleaning m_cleaningType;
    QTimer* m_checkTimer = nullptr;
    QString m_fileDate;
    qint32 m_currentIndex = 0;
    qint32 m_checkInterval = 10000;
    qint64 m_totalSizeLimit = 524288000;  // 500 MiB
    qint64 m_fileSizeLimit = 52428800;    // 50 MiB
    QRegularExpression m_indexPattern;
};

// Selects standard output as the SDK log's console hook and creates the wallet's logger
// (type "GUI", full cleaning, the wallet's log folder) as a child of the application.
void createZyrLogger();
