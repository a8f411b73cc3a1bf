// Command framework entry points; see zyr_command_framework.h.
#include "app/commands/framework/zyr_command_framework.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <mutex>

namespace CommandExecution {

namespace {
CommandRequest s_make(const QString& command, const QVariantMap& params, CommandRequest::Success ok,
                      CommandRequest::Error err, bool system)
{
    CommandRequest r;
    r.command = command;
    r.parameters = params;
    r.onSuccess = std::move(ok);
    r.onError = std::move(err);
    r.requestId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    r.system = system;
    return r;
}
}  // namespace

CommandRequest CommandRequest::forUI(const QString& command, const QVariantMap& params, Success ok, Error err)
{
    return s_make(command, params, std::move(ok), std::move(err), false);
}

CommandRequest CommandRequest::forSystem(const QString& command, const QVariantMap& params, Success ok, Error err)
{
    return s_make(command, params, std::move(ok), std::move(err), true);
}

AppCommandDispatcher* AppCommandDispatcher::instance()
{
    static AppCommandDispatcher s_dispatcher;
    return &s_dispatcher;
}

void AppCommandDispatcher::dispatch(const CommandRequest& request)
{
    const int code = kCommandNotFound;
    const QString message = QStringLiteral("Command not found: %1").arg(request.command);
    auto ok = request.onSuccess;
    auto err = request.onError;
    auto deliver = [ok, err, code, message]() {
        if (err) {
            err(code, message);
        } else if (ok) {
            const QJsonObject o{{QStringLiteral("error"), message}, {QStringLiteral("errorCode"), code}};
            ok(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented)));
        } else {
            qWarning().noquote() << "[AppCommandDispatcher]" << message;
        }
    };
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, deliver, Qt::QueuedConnection);
    else
        deliver();
}

}  // namespace CommandExecution

namespace {
std::atomic<bool> s_registered{false};
std::mutex s_posterLock;
std::function<void(ZyrTaskRunner::Task)> s_poster;
std::atomic<bool> s_runnerDown{false};
}  // namespace

void ZyrCommandRegistrar::registerAllCommands()
{
    if (s_registered.exchange(true))
        return;
    qDebug() << "[ZyrCommandRegistrar] Registering commands";
}

bool ZyrCommandRegistrar::registered()
{
    return s_registered;
}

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
    return true;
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
