// Cross-thread timer wrapper; see thread_safe_timer.h.
#include "app/core/thread_safe_timer.h"

#include <QMetaObject>
#include <QThread>
#include <QTimer>

ThreadSafeTimer::ThreadSafeTimer(QObject* parent)
    : QObject(parent), m_timer(new QTimer(this)), m_ownerThread(QThread::currentThread())
{
    // The direct connection re-emits the expiry within the timer's own timeout call, with no extra
    // pass through the event loop.
    connect(m_timer, &QTimer::timeout, this, &ThreadSafeTimer::timeout, Qt::DirectConnection);
}

ThreadSafeTimer::~ThreadSafeTimer()
{
    stop();
}

bool ThreadSafeTimer::onOwnerThread() const
{
    return QThread::currentThread() == m_ownerThread;
}

void ThreadSafeTimer::start(int msec)
{
    // Starting a timer that already runs restarts it with the new interval.
    if (onOwnerThread())
        m_timer->start(msec);
    else
        QMetaObject::invokeMethod(m_timer, "start", Qt::QueuedConnection, Q_ARG(int, msec));
}

void ThreadSafeTimer::stop()
{
    if (onOwnerThread())
        m_timer->stop();
    else
        QMetaObject::invokeMethod(m_timer, "stop", Qt::QueuedConnection);
}

void ThreadSafeTimer::setSingleShot(bool singleShot)
{
    if (onOwnerThread()) {
        m_timer->setSingleShot(singleShot);
        return;
    }
    // QTimer::setSingleShot is no slot, so it cannot be invoked by name as start and stop are. The
    // timer is the functor's context: the call runs in the timer's thread and is dropped if the
    // timer is destroyed first.
    QTimer* timer = m_timer;
    QMetaObject::invokeMethod(timer, [timer, singleShot]() { timer->setSingleShot(singleShot); },
                              Qt::QueuedConnection);
}

void ThreadSafeTimer::connectTimeout(QObject* receiver, const char* member, Qt::ConnectionType type)
{
    // The member must come from SLOT() or SIGNAL(), as the connection is made by name.
    connect(this, SIGNAL(timeout()), receiver, member, type);
}
