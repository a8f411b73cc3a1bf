// Ends the program in ordered, timed phases.
//
// Components register named handlers for one of four phases. initiateShutdown(code) starts
// a 15 s emergency timer and runs the phases in order: each phase's handlers in registration
// order, guarded by the phase's time limit; the next phase follows 100 ms after the handlers
// returned, at once when a phase has none, or when the phase overruns its limit. After the
// last phase the process exits normally with the code; the emergency timer ends it at once
// (code 1 instead of 0). Both timers and the continuations need a running event loop.
//
// Main thread only, except currentPhase(), which any thread may read.
#pragma once

#include "app/core/zyr_thread_checks.h"
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <atomic>
#include <functional>
#include <vector>

class ShutdownManager : public QObject {
    Q_OBJECT
public:
    enum ShutdownPhase : qint32 {
        NOT_SHUTTING_DOWN = 0,
        STOPPING_SERVICES = 1,
        STOPPING_THREADS = 2,
        STOPPING_EVENTS = 3,
        CLEANING_QT_OBJECTS = 4,
        FORCE_EXIT = 5,
    };
    Q_ENUM(ShutdownPhase)

    struct PhaseConfig {
        const char* name;
        qint32 timeoutMs;
    };

    struct ShutdownHandler {
        std::function<void()> handler;
        QString name;
        qint32 timeout;
        ShutdownPhase phase;
    };

    static ShutdownManager* instance();

    void registerShutdownHandler(ShutdownPhase phase, const QString& name, std::function<void()> handler,
                                 int timeoutMs);
    void initiateShutdown(int exitCode);

    // Any thread: the phase is an atomic that workers read to stop early.
    ShutdownPhase currentPhase() const { return m_currentPhase.load(std::memory_order_acquire); }
    // Any thread, as currentPhase().
    bool isShuttingDown() const { return currentPhase() != NOT_SHUTTING_DOWN; }
    int exitCode() const { ZYR_ASSERT_MAIN_THREAD(); return m_exitCode; }

    static PhaseConfig getPhaseConfig(ShutdownPhase phase);
    static constexpr int kEmergencyTimeoutMs = 15000;

    // Shorter limits for tests of the timing paths; the phase table and emergency limit
    // otherwise stay as above.
    static void overrideTimeLimits(const std::array<qint32, 6>& phaseMs, int emergencyMs);

signals:
    void shutdownPhaseChanged(ShutdownManager::ShutdownPhase phase);
    void shutdownCompleted(int exitCode);

private slots:
    void onPhaseTimeout();
    void executeNextPhase();

private:
    ShutdownManager();
    void executePhase(ShutdownPhase phase);
    void forceExit();
    void setPhase(ShutdownPhase phase);

    static ShutdownManager* s_instance;

    std::atomic<ShutdownPhase> m_currentPhase{NOT_SHUTTING_DOWN};
    QTimer m_phaseTimer;
    QTimer m_forceExitTimer;
    int m_exitCode = 0;
    std::array<std::vector<ShutdownHandler>, 4> m_handlers;
};

Q_DECLARE_METATYPE(ShutdownManager::ShutdownPhase)
