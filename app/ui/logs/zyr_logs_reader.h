// Two readers behind the log viewer. ZyrLogsReader reads the tail of one log file (the last
// 250000 bytes, at most 1000 lines, newest first) and rereads it every 5000 ms while updates
// are on. ZyrLogHandler follows one file with a file-system watcher and hands out only the
// lines added since its last read.
//
// Main thread only. A read blocks for at most one 250000-byte read.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>

class QTimer;

class ZyrLogsReader : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 1000;
    static constexpr qint64 kMaxBytes = 250000;
    static constexpr int kUpdateIntervalMs = 5000;

    explicit ZyrLogsReader(QObject* parent = nullptr);

    // Stores path, empties the lines and reads at once (sigLogUpdated before returning).
    void setLogType(const QString& path);
    // Replaces the path alone; the next read uses it.
    void setPath(const QString& path) { ZYR_ASSERT_MAIN_THREAD(); m_path = path; }
    QString path() const { ZYR_ASSERT_MAIN_THREAD(); return m_path; }
    // Lines of the last read, newest first, each with its line end as read.
    const QStringList& lines() const { ZYR_ASSERT_MAIN_THREAD(); return m_lines; }
    // false stops the timer; true starts it unless it runs (a running timer keeps its phase).
    void setStatusUpdate(bool on);
    bool isUpdating() const;

public slots:
    void updateLogList();

signals:
    void sigLogUpdated();

private:
    QString m_path;
    QStringList m_lines;
    QTimer* m_timer;
};

class ZyrLogHandler : public QObject {
    Q_OBJECT
public:
    explicit ZyrLogHandler(const QString& path, QObject* parent = nullptr);
    // Moves the caret to the file's end; its size in bytes, or -1 (caret kept) when it does not open.
    qint64 moveCaretToEnd();
    qint64 caret() const { ZYR_ASSERT_MAIN_THREAD(); return m_caret; }

public slots:
    // Complete lines added since the last call, oldest first, without line ends. A last line
    // still being written (no line feed yet) waits for the next call.
    QStringList request();

signals:
    void logChanged();

private:
    QString m_path;
    QFileSystemWatcher m_watcher;
    qint64 m_caret = 0;
};
