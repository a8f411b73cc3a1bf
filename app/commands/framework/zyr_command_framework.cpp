// Command framework entry points; see zyr_command_framework.h.
#include "app/commands/framework/zyr_command_framework.h"

#include "app/commands/framework/direct_operation_processors.h"
#include "app/commands/framework/session_registry.h"

#include <QCoreApplication>
#include <QDebug>

#include <mutex>

namespace {
ZyrTransactionQueueController* s_queue = nullptr;
}  // namespace

CommandRouter* CommandRouter::instance()
{
    static CommandRouter s_router;
    return &s_router;
}

bool CommandRouter::initialize(ZyrDataManager* dataManager)
{
    if (!dataManager) {
        qWarning() << "[CommandRouter] DataManager is null";
        return false;
    }
    if (m_dataManager) {
        qDebug() << "[CommandRouter] Already initialized";
        return false;
    }
    m_dataManager = dataManager;
    ZyrOperationUIManager::instance()->setDataManager(dataManager);
    auto handler = [this](const CommandExecution::CommandRequest& request,
                          const CommandExecution::ICommandDescriptor* descriptor,
                          const CommandExecution::QuotaDecision& decision) { route(request, descriptor, decision); };
    CommandExecution::AppCommandDispatcher* dispatcher = CommandExecution::AppCommandDispatcher::instance();
    dispatcher->setWriteCommandHandler(handler);
    dispatcher->setReadCommandHandler(handler);
    return true;
}

void CommandRouter::route(const CommandExecution::CommandRequest& request,
                          const CommandExecution::ICommandDescriptor* descriptor,
                          const CommandExecution::QuotaDecision& decision)
{
    using namespace CommandExecution;
    if (!descriptor || descriptor->type() != CommandType::Read) {
        const QString message =
            QStringLiteral("Command '%1' cannot run yet: write operations are not routed").arg(request.commandName);
        qWarning().noquote() << "[CommandRouter]" << message;
        AppCommandDispatcher::deliverError(request, AppCommandDispatcher::kCommandNotFound, message);
        return;
    }
    auto* processor =
        new ReadOperationProcessor(request, descriptor, m_dataManager ? m_dataManager->nodeConfig() : NodeConfig());
    if (decision.decision == QuotaDecision::AutoApproved) {
        processor->execute(nullptr);
        return;
    }
    qWarning().noquote() << "[CommandRouter] PENDING_APPROVAL routing to UI:" << processor->commandName();
    if (!ZyrOperationUIManager::instance()->setOperation(processor)) {
        qWarning().noquote() << "[CommandRouter] Another operation pending, rejecting:" << processor->commandName();
        processor->cancel(QStringLiteral("Another operation is pending"));
    }
}

ZyrTransactionQueueController* ZyrTransactionQueueController::getTransactionController()
{
    if (!s_queue)
        s_queue = new ZyrTransactionQueueController;
    return s_queue;
}

ZyrTransactionQueueController* ZyrTransactionQueueController::existingController()
{
    return s_queue;
}

void ZyrTransactionQueueController::deleteTransactionController()
{
    delete s_queue;
    s_queue = nullptr;
}

void ZyrTransactionQueueController::setPathToSaves(const QString& directory, bool deferLoading)
{
    m_path = directory;
    if (!deferLoading)
        loadQueue();
}

void ZyrTransactionQueueController::loadQueue()
{
    qDebug().noquote() << "[ZyrTransactionQueueController] Queue folder" << m_path;
}

void ZyrTransactionQueueController::onInit()
{
    m_started = true;
}
