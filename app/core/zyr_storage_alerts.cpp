// What the wallet could not store; see zyr_storage_alerts.h.
#include "app/core/zyr_storage_alerts.h"

#include "sdk/core/zyr_file_write.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <utility>

namespace {

// A plain function, as the hook takes a function pointer without an object; it reaches the object
// through instance().
void s_modeRefused(const char* path, int err)
{
    ZyrStorageAlerts::instance()->reportModesRefused(QFile::decodeName(path), err);
}

}  // namespace

ZyrStorageAlerts::ZyrStorageAlerts()
{
    zyr_file_mode_refused_hook_set(&s_modeRefused);
}

ZyrStorageAlerts* ZyrStorageAlerts::instance()
{
    // Never deleted, so a report made late in process exit still finds a live object and mutex.
    static ZyrStorageAlerts* alerts = new ZyrStorageAlerts();  // lives as long as the process
    return alerts;
}

void ZyrStorageAlerts::reportWriteFailure(const QString& path, int err)
{
    {
        QMutexLocker locker(&m_lock);
        // m_err doubles as the mark that a failure is already held, so err must not be 0. The
        // inner block frees the mutex before the signal: a directly connected slot that calls
        // failedPath() would otherwise deadlock.
        if (m_err != 0)
            return;
        m_path = path;
        m_err = err;
    }
    emit writeFailed(path, err);
}

void ZyrStorageAlerts::reportKeptBeforeUpgrade(const QString& keptAs)
{
    {
        QMutexLocker locker(&m_lock);
        m_kept.append(keptAs);
    }
    emit keptBeforeUpgrade(keptAs);
}

void ZyrStorageAlerts::reportModesRefused(const QString& path, int err)
{
    // Failures are counted by folder: refusals for /a/x and /a/y give one notice, one for /b/z a
    // second.
    const QString folder = QFileInfo(path).absolutePath();
    {
        QMutexLocker locker(&m_lock);
        if (m_notPrivate.contains(folder))
            return;
        m_notPrivate.append(folder);
    }
    qWarning().noquote() << "[StorageAlerts]" << "the file system of" << folder
                         << "cannot store file modes (" << qt_error_string(err)
                         << "): files written there are not private";
    emit modesRefused(folder);
}

QStringList ZyrStorageAlerts::foldersNotPrivate() const
{
    QMutexLocker locker(&m_lock);
    return m_notPrivate;
}

QString ZyrStorageAlerts::failedPath() const
{
    QMutexLocker locker(&m_lock);
    return m_path;
}

int ZyrStorageAlerts::failedError() const
{
    QMutexLocker locker(&m_lock);
    return m_err;
}

QStringList ZyrStorageAlerts::takeKeptBeforeUpgrade()
{
    QMutexLocker locker(&m_lock);
    // Reads and empties the list under one lock, so a copy reported meanwhile by another thread is
    // neither lost nor returned twice.
    return std::exchange(m_kept, QStringList());
}

void ZyrStorageAlerts::reset()
{
    QMutexLocker locker(&m_lock);
    m_path.clear();
    m_err = 0;
    m_kept.clear();
    m_notPrivate.clear();
}
