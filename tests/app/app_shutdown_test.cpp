// Staged shutdown: phase order, handler failures, time limits, the emergency exit, and
// the start-up's "Stop Application Services" handler. Each shutdown ends its process,
// so those cases run as death tests (in a fresh copy of the test program).
#include "app/core/shutdown_manager.h"
#include "app/shell/zyr_startup.h"

#include "app_test_util.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

namespace {

void s_say(const char* text)
{
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
}

// Runs a nested event loop for ms milliseconds (a handler that keeps the thread busy
// while timers still fire).
void s_spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void s_runShutdown(int code)
{
    ShutdownManager* m = ShutdownManager::instance();
    QObject::connect(m, &ShutdownManager::shutdownPhaseChanged, [](ShutdownManager::ShutdownPhase p) {
        std::fprintf(stderr, "phase=%d\n", int(p));
    });
    QTimer::singleShot(0, [code]() { ShutdownManager::instance()->initiateShutdown(code); });
    QCoreApplication::exec();
    _exit(100);  // never reached: the shutdown ends the process
}

}  // namespace

TEST(AppShutdownDeathTest, NoHandlersRunsAllPhasesAndExitsWithTheCode)
{
    EXPECT_EXIT(s_runShutdown(3), ::testing::ExitedWithCode(3),
                "GRACEFUL SHUTDOWN INITIATED.*exit code: 3.*phase=1.*PHASE: STOPPING_SERVICES.*"
                "No handlers for phase STOPPING_SERVICES.*phase=2.*No handlers for phase STOPPING_THREADS.*"
                "phase=3.*No handlers for phase STOPPING_EVENTS.*phase=4.*"
                "No handlers for phase CLEANING_QT_OBJECTS.*GRACEFUL SHUTDOWN COMPLETED SUCCESSFULLY");
}

TEST(AppShutdownDeathTest, HandlersRunInOrderAndFailuresDoNotStopThePhase)
{
    auto body = []() {
        ShutdownManager* m = ShutdownManager::instance();
        m->registerShutdownHandler(ShutdownManager::STOPPING_SERVICES, "first",
                                   []() { throw std::runtime_error("boom"); }, 100);
        m->registerShutdownHandler(ShutdownManager::STOPPING_SERVICES, "second", []() {
            s_say("second ran");
            ShutdownManager::instance()->initiateShutdown(9);  // ignored: already running
        }, 100);
        m->registerShutdownHandler(ShutdownManager::STOPPING_EVENTS, "odd", []() { throw 5; }, 100);
        m->registerShutdownHandler(ShutdownManager::CLEANING_QT_OBJECTS, "empty", std::function<void()>(), 100);
        m->registerShutdownHandler(ShutdownManager::CLEANING_QT_OBJECTS, "last", []() { s_say("last ran"); }, 100);
        s_runShutdown(0);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(0),
                "Executing handler: first.*Handler failed: first Error: boom.*Executing handler: second.*"
                "second ran.*Shutdown already in progress.*Handler completed: second.*"
                "No handlers for phase STOPPING_THREADS.*Handler failed with unknown exception: odd.*"
                "Handler failed: empty.*last ran.*GRACEFUL SHUTDOWN COMPLETED");
}

TEST(AppShutdownDeathTest, OverrunningPhaseIsAbandonedForTheNext)
{
    auto body = []() {
        // The stalled handler would keep the first phase far past the emergency limit; the
        // next phase only runs (and the process only ends with 4 after it) when the first
        // phase is abandoned at its own limit. No step here depends on how fast the machine is.
        ShutdownManager::overrideTimeLimits({0, 200, 2000, 1000, 2000, 500}, 30000);
        ShutdownManager* m = ShutdownManager::instance();
        m->registerShutdownHandler(ShutdownManager::STOPPING_SERVICES, "stalls", []() {
            s_spin(120000);
            s_say("stalled phase was waited out");
            _exit(99);
        }, 3000);
        m->registerShutdownHandler(ShutdownManager::STOPPING_THREADS, "next", []() { s_say("next phase ran"); },
                                   100);
        s_runShutdown(4);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(4),
                "TIMEOUT in phase: STOPPING_SERVICES - forcing next phase.*PHASE: STOPPING_THREADS.*"
                "next phase ran");
}

TEST(AppShutdownDeathTest, EmergencyTimerEndsAStalledShutdown)
{
    auto stalled = [](int code) {
        ShutdownManager::overrideTimeLimits({0, 60000, 60000, 60000, 60000, 500}, 300);
        ShutdownManager::instance()->registerShutdownHandler(ShutdownManager::STOPPING_SERVICES, "stuck",
                                                             []() { s_spin(60000); }, 3000);
        s_runShutdown(code);
    };
    EXPECT_EXIT(stalled(0), ::testing::ExitedWithCode(1),
                "EMERGENCY FORCE EXIT - SHUTDOWN TOOK TOO LONG.*Current phase: STOPPING_SERVICES");
    EXPECT_EXIT(stalled(6), ::testing::ExitedWithCode(6), "EMERGENCY FORCE EXIT");
}

TEST(AppShutdownDeathTest, StopApplicationServicesEndsWithTheShutdownCode)
{
    auto body = [](int code) {
        ShutdownManager* m = ShutdownManager::instance();
        m->registerShutdownHandler(ShutdownManager::STOPPING_SERVICES, "Stop Application Services",
                                   &Zyr::stopApplicationServices, 3000);
        m->registerShutdownHandler(ShutdownManager::STOPPING_THREADS, "too late", []() { _exit(42); }, 100);
        m->initiateShutdown(code);  // the first phase runs before this returns
        _exit(100);
    };
    EXPECT_EXIT(body(0), ::testing::ExitedWithCode(0),
                "Calling zyr_events_stop_all.*ZYR events stopped, stopping proc threads.*Proc threads stopped.*"
                "Application stopped successfully");
    // A main window that failed to load ends the event loop with -1; that must not become 0.
    EXPECT_EXIT(body(-1), ::testing::ExitedWithCode(255), "Application stopped successfully");
}

TEST(AppShutdownTest, PhaseTableAndRefusedRegistrations)
{
    const struct { int phase; const char* name; int ms; } table[] = {
        {0, "NOT_SHUTTING_DOWN", 0}, {1, "STOPPING_SERVICES", 3000}, {2, "STOPPING_THREADS", 2000},
        {3, "STOPPING_EVENTS", 1000}, {4, "CLEANING_QT_OBJECTS", 2000}, {5, "FORCE_EXIT", 500},
        {7, "NOT_SHUTTING_DOWN", 0},
    };
    for (const auto& row : table) {
        const auto c = ShutdownManager::getPhaseConfig(static_cast<ShutdownManager::ShutdownPhase>(row.phase));
        EXPECT_STREQ(c.name, row.name) << row.phase;
        EXPECT_EQ(c.timeoutMs, row.ms) << row.phase;
    }

    MessageCapture capture;
    ShutdownManager* m = ShutdownManager::instance();
    m->registerShutdownHandler(ShutdownManager::FORCE_EXIT, "late", []() {}, 10);
    m->registerShutdownHandler(ShutdownManager::NOT_SHUTTING_DOWN, "early", []() {}, 10);
    m->registerShutdownHandler(static_cast<ShutdownManager::ShutdownPhase>(7), "seven", []() {}, 10);
    EXPECT_TRUE(capture.contains("Invalid phase for handler registration: \"late\""));
    EXPECT_TRUE(capture.contains("Invalid phase for handler registration: \"early\""));
    EXPECT_TRUE(capture.contains("Invalid phase index for handler: \"seven\""));
    EXPECT_FALSE(m->isShuttingDown());
}
