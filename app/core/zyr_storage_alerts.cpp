// What the wallet could not store; see zyr_storage_alerts.h.
#include "app/core/zyr_storage_alerts.h"

#include <QMutexLocker>

#include <utility>

ZyrStorageAlerts* ZyrStorageAlerts::instance()
{
    static ZyrStorageAlerts* alerts = new ZyrStorageAlerts();  // lives as long as the process
    return alerts;
}

void ZyrStorageAlerts::reportWriteFailure(const QString& path, int err)
{
    {
        QMutexLocker locker(&m_lock);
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
    return std::exchange(m_kept, QStringList());
}

void ZyrStorageAlerts::reset()
{
    QMutexLocker locker(&m_lock);
    m_path.clear();
    m_err = 0;
    m_kept.clear();
}
