// ZyrSerialPoolReads: replies of one kind read on the global thread pool one at a time, each
// result applied on the owner's thread in the order the replies came, so a late read of an
// older reply never lands after a newer one.
//
// A job is made in three steps: the job itself runs on the owner's thread when its turn comes
// and takes the owner's state the read depends on (copies of implicitly shared values); the
// work it returns runs on the pool and touches nothing but what the job captured; the apply
// step the work returns runs on the owner's thread with the result. A small reply's job runs at
// once on the calling thread while nothing waits or is in flight: the same three steps in a row,
// so it gives exactly what a pooled read of it gives.
//
// clear() drops the waiting jobs and the result of the job in flight (a pair change). With
// KeepNewest only the newest waiting job is kept, and a result is dropped when a newer job
// already waits (its reply replaces the whole state anyway). Results reach the owner through a
// watcher that is its child: a read that outlives the owner is never applied.
#pragma once

#include <QtGlobal>

#include <functional>
#include <list>

class QByteArray;
class QObject;

class ZyrSerialPoolReads {
public:
    enum Waiting { KeepEvery, KeepNewest };

    using Apply = std::function<void()>;
    using Work = std::function<Apply()>;
    using Job = std::function<Work()>;
    // Runs on the pool before each read; lets tests hold a read. Must not touch the owner.
    using Gate = std::function<void()>;

    ZyrSerialPoolReads(QObject* owner, Waiting waiting);
    ~ZyrSerialPoolReads();
    ZyrSerialPoolReads(const ZyrSerialPoolReads&) = delete;
    ZyrSerialPoolReads& operator=(const ZyrSerialPoolReads&) = delete;

    // Nothing in flight and nothing waiting.
    bool idle() const { return !m_inFlight && m_waiting.empty(); }
    // Reads a reply of `bytes`: at once on the calling thread while idle and not over the
    // limit, else on the pool after the replies before it.
    void take(qsizetype bytes, Job job);
    void clear();

    void setGate(Gate gate) { m_gate = std::move(gate); }
    void setInlineLimit(qsizetype bytes) { m_inlineLimit = bytes; }

    // Replies up to this size are read on the calling thread when nothing is pending: their
    // read costs less than the hand-over.
    static constexpr qsizetype kDefaultInlineLimit = 64 * 1024;

private:
    void add(Job job);
    void startNext();

    QObject* m_owner;
    Waiting m_rule;
    std::list<Job> m_waiting;
    bool m_inFlight = false;
    quint64 m_epoch = 0;
    qsizetype m_inlineLimit = kDefaultInlineLimit;
    Gate m_gate;
};

// Frees a large value on the pool instead of the calling thread (the last reference to a list
// of a hundred thousand records costs milliseconds to free).
template <class T>
void zyrReleaseOnPool(T&& value);

void zyrRunOnPool(std::function<void()> task);

// Puts the MD5 digest of a reply into `digest`; true when it equals `last` (the reply was
// taken already).
bool zyrReplyRepeats(const QByteArray& json, const QByteArray& last, QByteArray& digest);

template <class T>
void zyrReleaseOnPool(T&& value)
{
    zyrRunOnPool([held = std::forward<T>(value)]() mutable { held = std::decay_t<T>{}; });
}
