// ZYR_ASSERT_MAIN_THREAD(): stops the program with the place of the call when code that is
// main-thread only runs on another thread. Active in debug and test builds (ZYR_THREAD_CHECKS,
// set by the build); a release build compiles it to nothing. Before the application object
// exists there is no main thread to compare with, and the check passes.
#pragma once

#include <QCoreApplication>
#include <QThread>
#include <QtGlobal>

#if defined(ZYR_THREAD_CHECKS) && ZYR_THREAD_CHECKS
#define ZYR_ASSERT_MAIN_THREAD()                                                                         \
    do {                                                                                                 \
        const QCoreApplication* zyrApp_ = QCoreApplication::instance();                                 \
        if (zyrApp_ && QThread::currentThread() != zyrApp_->thread())                                   \
            qFatal("%s:%d: %s is main thread only", __FILE__, __LINE__, static_cast<const char*>(Q_FUNC_INFO)); \
    } while (false)
#else
#define ZYR_ASSERT_MAIN_THREAD() \
    do {                         \
    } while (false)
#endif
