// The command framework's entry points as the application shell uses them: command
// requests and their dispatch, the registrar, the router, the approval bridge, the
// worker pool's main-thread hand-off and the transaction queue.
//
// This is the framework's start: no command is registered yet, so a dispatched request
// fails with "Command not found" through its callbacks (on the main thread), the router
// only records its data manager, and the queue keeps its folder without loading any file.
// Main thread only, except ZyrTaskRunner::postToMainThread.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_operation_ui_manager.h"
#include "app/commands/framework/zyr_task_runner.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <atomic>
#include <functional>

class ZyrDataManager;

namespace CommandExecution {

class IExecutionSession;

struct CommandRequest {
    using Success = std::function<void(const QVariant&)>;
    using Error = std::function<void(int, const QString&)>;

    QString requestId;
    QString commandName;
    QVariantMap params;
    IExecutionSession* session = nullptr;  // borrowed; outlives the request's callbacks
    Success onSuccess;
    Error onError;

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

class ZyrTransactionQueueController : public QObject {
    Q_OBJECT
public:
    static ZyrTransactionQueueController* getTransactionController();
    static ZyrTransactionQueueController* existingController();  // null when none exists
    static void deleteTransactionController();

    void setDataManager(ZyrDataManager* dataManager) { m_dataManager = dataManager; }
    ZyrDataManager* dataManager() const { return m_dataManager; }
    void setPathToSaves(const QString& directory, bool deferLoading);
    QString pathToSaves() const { return m_path; }
    void loadQueue();
    void onInit();
    bool isStarted() const { return m_started; }

private:
    ZyrTransactionQueueController() = default;
    ZyrDataManager* m_dataManager = nullptr;
    QString m_path;
    bool m_started = false;
};
