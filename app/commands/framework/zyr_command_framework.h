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
#include "app/commands/framework/zyr_operation_ui_manager.h"
#include "app/commands/framework/zyr_task_runner.h"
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
