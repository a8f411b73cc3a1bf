/*
 * Runs queued reads one after another. take() runs a job at once or passes it to add(), and
 * startNext() sends the front job to the pool, then is called again by its own finish handler
 * until the list is empty. m_epoch marks which results were started before a clear().
 */
#include "app/ui/common/zyr_serial_pool_reads.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFutureWatcher>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

ZyrSerialPoolReads::ZyrSerialPoolReads(QObject* owner, Waiting waiting) : m_owner(owner), m_rule(waiting) {}

ZyrSerialPoolReads::~ZyrSerialPoolReads() = default;

void ZyrSerialPoolReads::take(qsizetype bytes, Job job)
{
    if (!idle() || bytes > m_inlineLimit) {
        add(std::move(job));
        return;
    }
    if (const Apply apply = job()())
        apply();
}

void ZyrSerialPoolReads::add(Job job)
{
    if (m_rule == KeepNewest)
        m_waiting.clear();
    m_waiting.push_back(std::move(job));
    if (!m_inFlight)
        startNext();
}

void ZyrSerialPoolReads::clear()
{
    m_waiting.clear();
    ++m_epoch; // the result in flight, if any, is dropped
}

void ZyrSerialPoolReads::startNext()
{
    if (m_waiting.empty())
        return;
    const Job job = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_inFlight = true;
    const quint64 epoch = m_epoch;
    auto* watcher = new QFutureWatcher<Apply>(m_owner);
    QObject::connect(watcher, &QFutureWatcher<Apply>::finished, m_owner, [this, watcher, epoch]() {
        watcher->deleteLater();
        // Taken out of the future, so nothing else holds the result's data when it is applied.
        Apply apply = watcher->future().takeResult();
        // Still in flight while applying: a reply handed in meanwhile waits its turn.
        const bool newerWaits = m_rule == KeepNewest && !m_waiting.empty();
        // If clear() runs during a read, m_epoch goes from 4 to 5 while the handler still holds 4,
        // so the result is freed, not applied.
        if (epoch == m_epoch && !newerWaits && apply)
            apply();
        else
            zyrReleaseOnPool(std::move(apply));
        apply = nullptr;
        m_inFlight = false;
        startNext();
    });
    // job() runs here, on the owner's thread, while the lambda is built; only its work and a copy
    // of the gate go to the pool.
    watcher->setFuture(QtConcurrent::run([work = job(), gate = m_gate]() {
        if (gate)
            gate();
        return work();
    }));
}

void zyrRunOnPool(std::function<void()> task)
{
    QThreadPool::globalInstance()->start(std::move(task));
}

bool zyrReplyRepeats(const QByteArray& json, const QByteArray& last, QByteArray& digest)
{
    // digest is written before last is read, so the two must not be the same object.
    digest = QCryptographicHash::hash(json, QCryptographicHash::Md5);
    return digest == last;
}
