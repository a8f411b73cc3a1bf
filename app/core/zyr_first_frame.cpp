// First-frame gate of the start-up; see zyr_first_frame.h.
#include "app/core/zyr_first_frame.h"

#include "app/core/zyr_thread_checks.h"
#include "app/core/zyr_startup_probe.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

// Gates deferred tasks on a state kept in file-level variables: arm moves Unarmed to Waiting,
// s_open moves Waiting to Open, and only reset goes back. Tasks queue only while Waiting, and
// watch does nothing unless arm came first. The frame signal and the fallback timer both end in
// s_open, where the first to arrive wins.
enum class State { Unarmed, Waiting, Open };

struct Waiter {
    QPointer<QObject> context;
    // A null QPointer may mean no context was given or that it has died; this tells them apart, so
    // a task queued without one still runs.
    bool hadContext = false;
    std::function<void()> task;
};

State s_state = State::Unarmed;
std::vector<Waiter> s_waiters;
QPointer<QTimer> s_fallback;
QMetaObject::Connection s_frameConnection;

void s_open(bool byFrame)
{
    if (s_state != State::Waiting)
        return;
    // Set before the tasks run, so a whenShown call made inside one runs its task at once.
    s_state = State::Open;
    QObject::disconnect(s_frameConnection);
    // deleteLater, because this may be running inside the timer's own timeout.
    if (s_fallback)
        s_fallback->deleteLater();
    qInfo().noquote() << (byFrame ? "[FirstFrame] first frame shown, starting deferred work"
                                  : "[FirstFrame] no frame to wait for, starting deferred work");
    // A probe run quits without starting the queued tasks; an opening by the fallback still runs
    // them.
    if (byFrame && zyr_startup_probe_requested()) {
        zyr_startup_probe_report();
        QMetaObject::invokeMethod(QCoreApplication::instance(), []() { QCoreApplication::exit(0); },
                                  Qt::QueuedConnection);
        return;
    }
    // The loop walks a local list, so a task that calls reset cannot invalidate it.
    std::vector<Waiter> waiters;
    waiters.swap(s_waiters);
    for (Waiter& w : waiters) {
        if (w.hadContext && !w.context)
            continue;
        w.task();
    }
}

}  // namespace

namespace ZyrFirstFrame {

void arm(int fallbackMs)
{
    if (s_state != State::Unarmed)
        return;
    s_state = State::Waiting;
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, []() { s_open(false); });
    timer->start(fallbackMs);
    s_fallback = timer;
}

void whenShown(QObject* context, std::function<void()> task)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (s_state != State::Waiting) {
        task();
        return;
    }
    s_waiters.push_back(Waiter{context, context != nullptr, std::move(task)});
}

void watch(QQuickWindow* window)
{
    if (s_state != State::Waiting)
        return;
    if (!window) {
        s_open(false);
        return;
    }
    // frameSwapped comes from the render thread; the gate opens on the main thread.
    QObject::disconnect(s_frameConnection);
    s_frameConnection = QObject::connect(window, &QQuickWindow::frameSwapped, QCoreApplication::instance(),
                                         []() { s_open(true); }, Qt::QueuedConnection);
}

bool isOpen()
{
    return s_state != State::Waiting;
}

void reset()
{
    QObject::disconnect(s_frameConnection);
    if (s_fallback)
        s_fallback->deleteLater();
    // Tasks still waiting are dropped without being run.
    s_waiters.clear();
    s_state = State::Unarmed;
}

}  // namespace ZyrFirstFrame
