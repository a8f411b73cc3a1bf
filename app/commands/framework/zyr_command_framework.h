// The command framework's entry points as the application shell uses them: command
// requests and their dispatch, the registrar, the router, the approval bridge, the
// worker pool's main-thread hand-off and the transaction queue.
//
// The router is a stand-in until the full router, the processor factory and the transaction
// queue land: it installs itself as the dispatcher's handlers and runs read commands through
// the read processor (at once, or after the user's approval through the approval bridge);
// every write is answered with an error, nothing is faked. The queue keeps its folder
// without loading any file. Main thread only.
#pragma once

#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_command_registrar.h"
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

class CommandRouter {
public:
    static CommandRouter* instance();
    // The first call with a data manager takes effect and installs route() as the
    // dispatcher's read and write handler; later ones log "Already initialized"; a null one
    // is refused with "DataManager is null". True when this call took effect.
    bool initialize(ZyrDataManager* dataManager);
    ZyrDataManager* dataManager() const { return m_dataManager; }
    bool isInitialized() const { return m_dataManager != nullptr; }
    // Every outcome reaches the request's callbacks: a read runs through the read processor,
    // a write is refused with "cannot run yet".
    void route(const CommandExecution::CommandRequest& request, const CommandExecution::ICommandDescriptor* descriptor,
               const CommandExecution::QuotaDecision& decision);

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
