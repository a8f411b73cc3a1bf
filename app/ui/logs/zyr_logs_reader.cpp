// Log file readers; see zyr_logs_reader.h.
#include "app/ui/logs/zyr_logs_reader.h"

#include "app/core/zyr_private_files.h"
#include "app/core/zyr_thread_checks.h"

#include <QDebug>
#include <QFile>
#include <QTimer>

ZyrLogsReader::ZyrLogsReader(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    ZYR_ASSERT_MAIN_THREAD();
    connect(m_timer, &QTimer::timeout, this, &ZyrLogsReader::updateLogList);
}

void ZyrLogsReader::setLogType(const QString& path)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_lines.clear();
    m_path = path;
    updateLogList();
}

void ZyrLogsReader::setStatusUpdate(bool on)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!on)
        m_timer->stop();
    else if (!m_timer->isActive())
        m_timer->start(kUpdateIntervalMs);
}

bool ZyrLogsReader::isUpdating() const { ZYR_ASSERT_MAIN_THREAD(); return m_timer->isActive(); }

void ZyrLogsReader::updateLogList()
{
    ZYR_ASSERT_MAIN_THREAD();
    QFile file;
    const bool open = !m_path.isEmpty() && Zyr::PrivateFiles::openRegular(m_path, file) == Zyr::PrivateFiles::ReadResult::Read;
    if (!open)
        qWarning() << "The node log file does not open";
    m_lines.clear();
    if (open) {
        if (file.size() > kMaxBytes)
            file.seek(file.size() - kMaxBytes);
        // The newest lines are the last ones; keep a window of the last kMaxLines.
        QList<QByteArray> window;
        while (!file.atEnd()) {
            QByteArray line = file.readLine();
            if (line.endsWith("\r\n"))
                line.remove(line.size() - 2, 1);  // the line end of a text written on another system
            window.append(line);
            if (window.size() > kMaxLines)
                window.removeFirst();
        }
        m_lines.reserve(window.size());
        for (auto it = window.crbegin(); it != window.crend(); ++it)
            m_lines.append(QString::fromLocal8Bit(*it));
        file.close();
    }
    emit sigLogUpdated();
}

ZyrLogHandler::ZyrLogHandler(const QString& path, QObject* parent) : QObject(parent), m_path(path)
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug() << "ZyrChainLogHandler constructor: " << path;
    m_watcher.addPath(path);
    moveCaretToEnd();
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] {
        // A file replaced on disk drops out of the watcher.
        if (!m_watcher.files().contains(m_path))
            m_watcher.addPath(m_path);
        emit logChanged();
    });
}

qint64 ZyrLogHandler::moveCaretToEnd()
{
    ZYR_ASSERT_MAIN_THREAD();
    QFile file;
    if (Zyr::PrivateFiles::openRegular(m_path, file) != Zyr::PrivateFiles::ReadResult::Read) {
        qWarning() << "Failed to open file " << m_path;
        return -1;
    }
    m_caret = file.size();
    return m_caret;
}

QStringList ZyrLogHandler::request()
{
    ZYR_ASSERT_MAIN_THREAD();
    QFile file;
    if (Zyr::PrivateFiles::openRegular(m_path, file) != Zyr::PrivateFiles::ReadResult::Read) {
        qWarning() << "Failed to open file " << m_path;
        return {};
    }
    // A file that shrank was truncated or replaced: follow it from its start again.
    if (file.size() < m_caret)
        m_caret = 0;
    file.seek(m_caret);
    // The caret counts bytes, so multi-byte text and CR LF line ends keep it exact.
    QStringList result;
    while (!file.atEnd()) {
        const QByteArray raw = file.readLine();
        if (!raw.endsWith('\n'))
            break;
        m_caret += raw.size();
        QByteArray text = raw.chopped(1);
        if (text.endsWith('\r'))
            text.chop(1);
        result.append(QString::fromUtf8(text));
    }
    return result;
}
