// The command framework's entry points as the application shell uses them: command
// requests and their dispatch, the registrar, the router, the approval bridge, the
// worker pool's main-thread hand-off and the transaction queue.
//
// This is the framework's start: no command is registered yet, so a dispatched request
// fails with "Command not found" through its callbacks (on the main thread), the router
// only records its data manager. The transaction queue has its own header.
// Main thread only, except ZyrTaskRunner::postToMainThread.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <atomic>
#include <functional>

class ZyrDataManager;

namespace CommandExecution {

class ExecutionSession;

struct CommandRequest {
    using Success = std::function<void(const QVariant&)>;
    using Error = std::function<void(int, const QString&)>;

    QString command;
    QVariantMap parameters;
    Success onSuccess;
    Error onError;
    QString requestId;
    bool system = false;

    static CommandRequest forUI(const QString& command, const QVariantMap& params, Success ok, Error err);
    static CommandRequest forSystem(const QString& command, const QVariantMap& params, Success ok, Error err);
};

class AppCommandDispatcher {
public:
    static AppCommandDispatcher* instance();
    // Runs the named command; the outcome reaches the callbacks on the main thread. With
    // no error callback a failure goes to the success callback as indented JSON
    // {"error": message, "errorCode": code}; with neither it is only logged.
    void dispatch(const CommandRequest& request);
    static constexpr int kCommandNotFound = -32601;
};

}  // namespace CommandExecution

class ZyrCommandRegistrar {
public:
    // Registers every built-in command the first time; later calls return at once.
    static void registerAllCommands();
    static bool registered();
};

class CommandRouter {
public:
    static CommandRouter* instance();
    // The first call with a data manager takes effect; later ones log "Already initialized";
    // a null one is refused with "DataManager is null". True when this call took effect.
    bool initialize(ZyrDataManager* dataManager);
    ZyrDataManager* dataManager() const { return m_dataManager; }

private:
    ZyrDataManager* m_dataManager = nullptr;
};

// The bridge between operations that wait for the user's approval and the interface.
class ZyrOperationUIManager : public QObject {
    Q_OBJECT
public:
    static ZyrOperationUIManager* instance();
    // Shows an operation to the user; `answer` is called once with the user's decision.
    void requestApproval(const QVariantMap& data, std::function<void(bool, const QString&)> answer);
    bool hasPending() const { return static_cast<bool>(m_pending); }
    void userOperationApproved(bool approved);

signals:
    void sendOperationData(const QVariantMap& data);

private:
    std::function<void(bool, const QString&)> m_pending;
};

class ZyrTaskRunner {
public:
    using Task = std::function<void()>;
    static void setMainThreadPoster(std::function<void(Task)> poster);
    // Hands a task to the main thread through the installed poster (runs it in place
    // when none is installed).
    static void postToMainThread(Task task);
    // Stops the command worker pool, waiting at most `waitMs` for running tasks.
    static void shutdown(int waitMs);
    static bool isShutDown();
};
