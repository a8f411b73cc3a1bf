// Command framework entry points; see zyr_command_framework.h.
#include "app/commands/framework/zyr_command_framework.h"

#include <QCoreApplication>
#include <QDebug>

#include <mutex>

namespace {
std::mutex s_posterLock;
std::function<void(ZyrTaskRunner::Task)> s_poster;
std::atomic<bool> s_runnerDown{false};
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
    auto handler = [this](const CommandExecution::CommandRequest& request,
                          const CommandExecution::ICommandDescriptor* descriptor,
                          const CommandExecution::QuotaDecision& decision) { route(request, descriptor, decision); };
    CommandExecution::AppCommandDispatcher* dispatcher = CommandExecution::AppCommandDispatcher::instance();
    dispatcher->setWriteCommandHandler(handler);
    dispatcher->setReadCommandHandler(handler);
    return true;
}

void CommandRouter::route(const CommandExecution::CommandRequest& request,
                          const CommandExecution::ICommandDescriptor*, const CommandExecution::QuotaDecision&)
{
    const QString message =
        QStringLiteral("Command '%1' cannot run yet: operation processors are not built").arg(request.commandName);
    qWarning().noquote() << "[CommandRouter]" << message;
    CommandExecution::AppCommandDispatcher::deliverError(request, CommandExecution::AppCommandDispatcher::kCommandNotFound,
                                                         message);
}

ZyrOperationUIManager* ZyrOperationUIManager::instance()
{
    static QPointer<ZyrOperationUIManager> s_instance;
    if (!s_instance)
        s_instance = new ZyrOperationUIManager;
    return s_instance;
}

void ZyrOperationUIManager::requestApproval(const QVariantMap& data, std::function<void(bool, const QString&)> answer)
{
    if (m_pending)
        m_pending(false, QStringLiteral("User rejected"));  // a newer operation replaces it
    m_pending = std::move(answer);
    emit sendOperationData(data);
}

void ZyrOperationUIManager::userOperationApproved(bool approved)
{
    if (!m_pending) {
        qDebug() << "[ZyrOperationUIManager] No operation pending";
        return;
    }
    auto answer = std::move(m_pending);
    m_pending = nullptr;
    answer(approved, approved ? QString() : QStringLiteral("User rejected"));
}

void ZyrTaskRunner::setMainThreadPoster(std::function<void(Task)> poster)
{
    std::lock_guard<std::mutex> lock(s_posterLock);
    s_poster = std::move(poster);
}

void ZyrTaskRunner::postToMainThread(Task task)
{
    std::function<void(Task)> poster;
    {
        std::lock_guard<std::mutex> lock(s_posterLock);
        poster = s_poster;
    }
    if (poster)
        poster(std::move(task));
    else
        task();
}

void ZyrTaskRunner::shutdown(int waitMs)
{
    s_runnerDown = true;
    qInfo().noquote() << "[ZyrTaskRunner] Shutdown, waiting at most" << waitMs << "ms";
}

bool ZyrTaskRunner::isShutDown()
{
    return s_runnerDown;
}
