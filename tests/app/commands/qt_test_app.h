// The one QCoreApplication of this test executable, and event-loop helpers for tests of
// main-thread objects (processors, the approval bridge).
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include "tests/support/zyr_test_time.h"

inline void ensureCoreApp()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "zyr_app_commands_tests";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);  // lives until the process ends
}

// Runs the event loop (deferred deletions included) until `done` holds or `ms` pass.
template <class Pred>
bool processUntil(Pred done, int ms = 5000)
{
    QDeadlineTimer deadline(zyr_test::scaled_ms(ms));
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

inline void flushEvents()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
