// Command framework entry points; see zyr_command_framework.h.
#include "app/commands/framework/zyr_command_framework.h"

#include "app/commands/framework/session_registry.h"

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
    r.commandName = command;
    r.params = params;
    r.onSuccess = std::move(ok);
    r.onError = std::move(err);
    r.requestId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    SessionRegistry* sessions = SessionRegistry::instance();
    r.session = system ? static_cast<IExecutionSession*>(sessions->systemSession()) : sessions->uiSession();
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
    const QString message = QStringLiteral("Command not found: %1").arg(request.commandName);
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
ZyrTransactionQueueController* s_queue = nullptr;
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
