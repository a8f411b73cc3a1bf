// The command framework's entry points as the application shell uses them: command
// requests and their dispatch, the registrar, the router, the approval bridge, the
// worker pool's main-thread hand-off and the transaction queue.
//
// The router is a stand-in until the operation processors land: it installs itself as the
// dispatcher's handlers and answers every request it is handed with an error (nothing runs,
// nothing is faked). The transaction queue has its own header. Main thread only, except
// ZyrTaskRunner::postToMainThread.
#pragma once

#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_command_registrar.h"
#include "app/commands/framework/zyr_transaction_queue_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <atomic>
#include <functional>

class ZyrDataManager;

class CommandRouter {
public:
    static CommandRouter* instance();
    // The first call with a data manager takes effect and installs route() as the
    // dispatcher's read and write handler; later ones log "Already initialized"; a null one
    // is refused with "DataManager is null". True when this call took effect.
    bool initialize(ZyrDataManager* dataManager);
    ZyrDataManager* dataManager() const { return m_dataManager; }
    bool isInitialized() const { return m_dataManager != nullptr; }
    // Every outcome reaches the request's callbacks.
    void route(const CommandExecution::CommandRequest& request, const CommandExecution::ICommandDescriptor* descriptor,
               const CommandExecution::QuotaDecision& decision);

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
