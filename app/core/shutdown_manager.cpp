// Staged shutdown; see shutdown_manager.h.
#include "app/core/shutdown_manager.h"
#include "app/core/zyr_thread_checks.h"

#include <QCoreApplication>
#include <QDebug>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <unistd.h>

// Takes the program down in phases and ends the process itself. Components register handlers per
// phase; initiateShutdown starts the emergency timer and enters the first phase, executePhase runs
// that phase's handlers, and executeNextPhase, scheduled through the event loop, moves on or exits
// after the last one. The current phase is the shared state that ties these steps together.
// Handlers run on the main thread, and both timers need its event loop, so a handler has to return
// before either can act.
ShutdownManager* ShutdownManager::s_instance = nullptr;

namespace {

const char s_separator[] = "[ShutdownManager] ============================================";

// Row i belongs to the phase with value i, so the rows must keep the order of the enum. The table
// is writable because overrideTimeLimits changes the limits in place.
std::array<ShutdownManager::PhaseConfig, 6>& s_phaseTable()
{
    static std::array<ShutdownManager::PhaseConfig, 6> table = {{
        {"NOT_SHUTTING_DOWN", 0},
        {"STOPPING_SERVICES", 3000},
        {"STOPPING_THREADS", 2000},
        {"STOPPING_EVENTS", 1000},
        {"CLEANING_QT_OBJECTS", 2000},
        {"FORCE_EXIT", 500},
    }};
    return table;
}

// Read once, when the shutdown starts; the default phase limits add up to 8000 ms beside it.
int s_emergencyMs = ShutdownManager::kEmergencyTimeoutMs;

}  // namespace

ShutdownManager::ShutdownManager()
{
    // Lets the phase travel as a signal argument through queued connections, which copy it by its
    // registered type.
    qRegisterMetaType<ShutdownManager::ShutdownPhase>("ShutdownManager::ShutdownPhase");
    m_phaseTimer.setSingleShot(true);
    m_forceExitTimer.setSingleShot(true);
    connect(&m_phaseTimer, &QTimer::timeout, this, &ShutdownManager::onPhaseTimeout);
    connect(&m_forceExitTimer, &QTimer::timeout, this, &ShutdownManager::forceExit);
}

ShutdownManager* ShutdownManager::instance()
{
    // Created on first use without a lock, and the timers live in the thread that makes this first
    // call.
    if (!s_instance)
        s_instance = new ShutdownManager();
    return s_instance;
}

ShutdownManager::PhaseConfig ShutdownManager::getPhaseConfig(ShutdownPhase phase)
{
    const auto& table = s_phaseTable();
    // The unsigned cast lets one comparison cover both ends: -1 becomes 4294967295, is not below
    // 6, and falls back to row 0 with a limit of 0.
    const auto index = static_cast<quint32>(phase);
    return index < table.size() ? table[index] : table[0];
}

// Affects timers started afterwards; one already running keeps its old time.
void ShutdownManager::overrideTimeLimits(const std::array<qint32, 6>& phaseMs, int emergencyMs)
{
    auto& table = s_phaseTable();
    for (size_t i = 0; i < table.size(); ++i)
        table[i].timeoutMs = phaseMs[i];
    s_emergencyMs = emergencyMs;
}

void ShutdownManager::registerShutdownHandler(ShutdownPhase phase, const QString& name, std::function<void()> handler,
                                              int timeoutMs)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (phase == NOT_SHUTTING_DOWN || phase == FORCE_EXIT) {
        qWarning() << "[ShutdownManager] Invalid phase for handler registration:" << name;
        return;
    }
    // The value minus one is used as an array index below, so a number cast to the enum from
    // outside its range has to stop here.
    if (phase < NOT_SHUTTING_DOWN || phase > FORCE_EXIT) {
        qWarning() << "[ShutdownManager] Invalid phase index for handler:" << name;
        return;
    }
    // The idle phase has no list, hence the shift: STOPPING_SERVICES (1) uses list 0 and
    // CLEANING_QT_OBJECTS (4) list 3. Within a list handlers run in the order they were
    // registered.
    m_handlers[static_cast<size_t>(phase) - 1].push_back({std::move(handler), name, timeoutMs, phase});
    qDebug().noquote() << "[ShutdownManager] Registered handler:" << name << "for phase:"
                       << getPhaseConfig(phase).name << "timeout:" << timeoutMs << "ms";
}

// Stored before the signal, so a slot that asks for the current phase already gets the new one.
void ShutdownManager::setPhase(ShutdownPhase phase)
{
    m_currentPhase.store(phase, std::memory_order_release);
    emit shutdownPhaseChanged(phase);
}

void ShutdownManager::initiateShutdown(int exitCode)
{
    ZYR_ASSERT_MAIN_THREAD();
    // The first call wins: a later one, for instance from a handler, changes neither the exit code
    // nor the running timers.
    if (isShuttingDown()) {
        qWarning() << "[ShutdownManager] Shutdown already in progress";
        return;
    }
    m_exitCode = exitCode;
    qInfo().noquote() << s_separator;
    qInfo().noquote() << "[ShutdownManager] GRACEFUL SHUTDOWN INITIATED (exit code:" << exitCode << ")";
    qInfo().noquote() << s_separator;
    // Started before any handler, so its time covers all phases together.
    m_forceExitTimer.start(s_emergencyMs);
    setPhase(STOPPING_SERVICES);
    executePhase(STOPPING_SERVICES);
}

void ShutdownManager::executePhase(ShutdownPhase phase)
{
    const PhaseConfig config = getPhaseConfig(phase);
    qInfo().noquote() << "[ShutdownManager] ======== PHASE:" << config.name << "========";
    qInfo().noquote() << "[ShutdownManager] Timeout:" << config.timeoutMs << "ms";

    int delayMs = 0;
    if (phase < STOPPING_SERVICES || phase > CLEANING_QT_OBJECTS) {
        qWarning() << "[ShutdownManager] Invalid phase index:" << static_cast<int>(phase) - 1;
    } else if (m_handlers[static_cast<size_t>(phase) - 1].empty()) {
        qDebug().noquote() << "[ShutdownManager] No handlers for phase" << config.name << "- proceeding to next phase";
    } else {
        m_phaseTimer.start(config.timeoutMs);
        // Handlers may register more handlers; index so that growth of the list is safe.
        auto& handlers = m_handlers[static_cast<size_t>(phase) - 1];
        // Taken before the loop, so this pass covers what was registered when the phase began; a
        // handler added meanwhile for a later phase runs in that phase.
        const size_t count = handlers.size();
        for (size_t i = 0; i < count; ++i) {
            // A copy, because a registration made inside the handler can move the list's storage
            // while the handler is still running.
            const ShutdownHandler entry = handlers[i];
            qDebug().noquote() << "[ShutdownManager] Executing handler:" << entry.name;
            // Caught per handler, so one that throws does not keep the rest from running and
            // nothing escapes into the event loop.
            try {
                entry.handler();
                qDebug().noquote() << "[ShutdownManager] Handler completed:" << entry.name;
            } catch (const std::exception& e) {
                qCritical().noquote() << "[ShutdownManager] Handler failed:" << entry.name << "Error:" << e.what();
            } catch (...) {
                qCritical().noquote() << "[ShutdownManager] Handler failed with unknown exception:" << entry.name;
            }
        }
        // Delivers what the handlers queued before the next phase takes more of the program down.
        QCoreApplication::processEvents();
        delayMs = 100;
    }
    // Goes through the event loop instead of a direct call, so pending events get a turn between
    // phases: 100 ms after handlers ran, at the next turn when there were none.
    QTimer::singleShot(delayMs, this, &ShutdownManager::executeNextPhase);
}

void ShutdownManager::executeNextPhase()
{
    // Stopped first, so the limit of the phase being left cannot run out during the next one.
    m_phaseTimer.stop();
    const ShutdownPhase current = currentPhase();
    // From STOPPING_THREADS (2) the sum 3 goes on to the next phase; from CLEANING_QT_OBJECTS (4)
    // the sum 5 ends the program, so FORCE_EXIT is not entered as a phase.
    if (static_cast<int>(current) + 1 > CLEANING_QT_OBJECTS) {
        qInfo().noquote() << s_separator;
        qInfo().noquote() << "[ShutdownManager] GRACEFUL SHUTDOWN COMPLETED SUCCESSFULLY";
        qInfo().noquote() << s_separator;
        // Before the signal, so a slot that runs the event loop cannot be cut off by the emergency
        // exit.
        m_forceExitTimer.stop();
        emit shutdownCompleted(m_exitCode);
        std::fflush(nullptr);
        // Does not return: static destructors and atexit handlers run, but objects local to the
        // callers, such as those in main, are not destroyed.
        std::exit(m_exitCode);
    }
    const auto next = static_cast<ShutdownPhase>(static_cast<int>(current) + 1);
    setPhase(next);
    executePhase(next);
}

void ShutdownManager::onPhaseTimeout()
{
    qWarning().noquote() << "[ShutdownManager] TIMEOUT in phase:" << getPhaseConfig(currentPhase()).name
                         << "- forcing next phase";
    executeNextPhase();
}

void ShutdownManager::forceExit()
{
    qCritical().noquote() << s_separator;
    qCritical().noquote() << "[ShutdownManager] EMERGENCY FORCE EXIT - SHUTDOWN TOOK TOO LONG";
    qCritical().noquote() << "[ShutdownManager] Current phase:" << getPhaseConfig(currentPhase()).name;
    qCritical().noquote() << s_separator;
    // _exit skips the stdio flush as well as destructors and atexit handlers, so buffered output
    // would be lost without this.
    std::fflush(nullptr);
    // A forced end must not look like success: a requested code of 0 becomes 1, while 3 stays 3.
    _exit(m_exitCode != 0 ? m_exitCode : 1);
}
