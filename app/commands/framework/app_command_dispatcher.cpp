#include "app/commands/framework/app_command_dispatcher.h"

#include "app/commands/framework/command_history_service.h"
#include "app/commands/framework/command_names.h"
#include "app/commands/framework/command_registry.h"
#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/operation_context.h"
#include "app/commands/framework/session_registry.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/framework/zyr_worker_factory.h"

#include <QDebug>
#include <QStringList>
#include <QThreadPool>

namespace CommandExecution {

namespace {

const char kTag[] = "[AppCommandDispatcher]";

// Where the summaries of results are made for the history: one thread, off the GUI thread, so
// a large answer costs its caller nothing and the completions are recorded in their order.
// The pool is made on first use, after the history it records into, so it is ended before
// that history at exit: its destructor waits for the summaries still running (a summary left
// running at exit used the history and the JSON values after they were gone).
QThreadPool& s_summaryPool()
{
    struct Pool {
        QThreadPool pool;
        Pool()
        {
            pool.setMaxThreadCount(1);
            pool.setExpiryTimeout(30000);
        }
        ~Pool() { pool.waitForDone(); }
    };
    static Pool held;
    return held.pool;
}

// Records a success in the history: nothing of a read's result (a read changes nothing the
// history needs to show, and its answers are the large ones), a bounded summary of any other.
void s_recordSuccess(int historyIndex, bool keepsSummary, const ZyrJsonValue& result)
{
    if (!keepsSummary) {
        CommandHistoryService::instance().recordSuccess(historyIndex, ZyrJsonValue(), std::string());
        return;
    }
    const qint64 endMs = QDateTime::currentMSecsSinceEpoch();
    s_summaryPool().start([historyIndex, result, endMs] {
        CommandHistoryService::instance().recordSuccess(historyIndex, CommandHistoryService::resultSummary(result),
                                                        std::string(), endMs);
    });
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

QStringList toStringList(const std::vector<std::string>& list)
{
    QStringList out;
    for (const auto& item : list)
        out << qs(item);
    return out;
}

// What the wrapped callbacks of one request share: the first outcome wins.
struct Outcome {
    std::atomic<bool> done{false};
    int historyIndex = -1;
    bool keepsSummary = false;  // a write: the history keeps a summary of its result
    QString requestId;
    QString commandName;
    CommandRequest::SuccessCallback onSuccess;
    CommandRequest::ErrorCallback onError;

    bool claim()
    {
        if (!done.exchange(true))
            return true;
        qWarning() << kTag << "Second outcome dropped for" << requestId << "command:" << commandName;
        return false;
    }
};

}  // namespace

CommandRequest CommandRequest::forSession(const QString& commandName, const QVariantMap& params,
                                          IExecutionSession* session, SuccessCallback onSuccess,
                                          ErrorCallback onError)
{
    CommandRequest r;
    r.commandName = commandName;
    r.params = params;
    r.session = session;
    r.onSuccess = std::move(onSuccess);
    r.onError = std::move(onError);
    // In UTC: the local form reads the time zone file on every call.
    r.createdAt = QDateTime::currentDateTimeUtc();
    return r;
}

CommandRequest CommandRequest::forUI(const QString& commandName, const QVariantMap& params, SuccessCallback onSuccess,
                                     ErrorCallback onError)
{
    return forSession(commandName, params, AppCommandDispatcher::instance()->uiSession(), std::move(onSuccess),
                      std::move(onError));
}

CommandRequest CommandRequest::forSystem(const QString& commandName, const QVariantMap& params,
                                         SuccessCallback onSuccess, ErrorCallback onError)
{
    return forSession(commandName, params, SessionRegistry::instance()->systemSession(), std::move(onSuccess),
                      std::move(onError));
}

AppCommandDispatcher* AppCommandDispatcher::instance()
{
    // Never destroyed: callbacks of late results may still reach it while the process ends.
    static AppCommandDispatcher* const s_instance = new AppCommandDispatcher;
    return s_instance;
}

AppCommandDispatcher::AppCommandDispatcher() : m_uiSession(std::make_unique<UISession>())
{
    registerOperationContextMetaType();
    qInfo() << kTag << "Initialized";
}

AppCommandDispatcher::~AppCommandDispatcher() = default;

void AppCommandDispatcher::setReadCommandHandler(CommandHandler handler)
{
    if (!handler)
        return;
    m_readHandler = std::move(handler);
    qInfo() << kTag << "Read handler registered";
}

void AppCommandDispatcher::setWriteCommandHandler(CommandHandler handler)
{
    if (!handler)
        return;
    m_writeHandler = std::move(handler);
    qInfo() << kTag << "Write handler registered";
}

QString AppCommandDispatcher::generateRequestId()
{
    const int n = ++m_requestCounter;
    return QLatin1String("req-") + QString::number(n) + QLatin1Char('-') +
           QString::number(QDateTime::currentMSecsSinceEpoch());
}

void AppCommandDispatcher::dispatch(const CommandRequest& request)
{
    dispatch(CommandRequest(request));
}

void AppCommandDispatcher::dispatch(CommandRequest&& request)
{
    CommandRequest copy = std::move(request);
    if (copy.requestId.isEmpty())
        copy.requestId = generateRequestId();
    // The router's record names the request once it is routed; a refused one is named by
    // the error record.
    processRequest(std::move(copy));
}

void AppCommandDispatcher::processRequest(CommandRequest request)
{
    const ICommandDescriptor* descriptor =
        CommandRegistry::instance().findCommand(request.commandName.toUtf8().toStdString());
    if (!descriptor) {
        handleError(request, kCommandNotFound, QStringLiteral("Command '%1' not found").arg(request.commandName), -1);
        return;
    }
    const bool isWrite = descriptor->type() == CommandType::Write;

    const QString refused = checkPermissions(request, descriptor);
    if (!refused.isEmpty()) {
        handleError(request, kInvalidParams, refused, -1);
        return;
    }
    // A descriptor without a class (only a one-off registration can make one; the families'
    // tables always bring both): refused before anyone is asked to approve an operation that
    // could not run.
    if (!ZyrWorkerFactory::instance().hasWorker(descriptor->workerClassName())) {
        handleError(request, kCommandNotFound,
                    QStringLiteral("Command '%1' is not available yet").arg(qs(descriptor->commandName())), -1);
        return;
    }

    request.jsonParams = Zyr::toJsonObject(request.params);
    const ZyrJsonObject& params = request.jsonParams;
    IExecutionSession* session = request.session;
    QuotaDecision decision = session->checkQuotas(descriptor, params);
    if (decision.decision == QuotaDecision::Denied) {
        handleError(request, kQuotaDenied, qs(decision.message), -1);
        return;
    }
    // Reads that change node or file state run unasked only for the wallet's own UI and for
    // internal callers; a dApp or script session has the user approve them.
    const SessionSource source = session->source();
    if (decision.decision == QuotaDecision::AutoApproved && descriptor->changesState() && source != SessionSource::UI &&
        source != SessionSource::Internal) {
        decision.decision = QuotaDecision::ApprovalRequired;
        decision.message = "Command changes node or file state: approval required";
    }
    const CommandHandler& handler = isWrite ? m_writeHandler : m_readHandler;
    if (!handler) {
        handleError(request, kInternalError,
                    QStringLiteral("Command '%1' cannot run: no command handler is installed").arg(request.commandName),
                    -1);
        return;
    }

    auto outcome = std::make_shared<Outcome>();
    outcome->historyIndex = CommandHistoryService::instance().recordStart(
        request.requestId.toUtf8().toStdString(), request.commandName.toUtf8().toStdString(), params, session, nullptr);
    outcome->keepsSummary = isWrite;
    outcome->requestId = request.requestId;
    outcome->commandName = request.commandName;
    outcome->onSuccess = std::move(request.onSuccess);
    outcome->onError = std::move(request.onError);
    request.onSuccess = [outcome](const ZyrJsonValue& result) {
        if (!outcome->claim())
            return;
        s_recordSuccess(outcome->historyIndex, outcome->keepsSummary, result);
        if (outcome->onSuccess)
            outcome->onSuccess(result);
    };
    request.onError = [outcome](int code, const QString& message) {
        if (!outcome->claim())
            return;
        CommandHistoryService::instance().recordError(outcome->historyIndex, code, message.toUtf8().toStdString());
        CommandRequest caller;
        caller.onSuccess = outcome->onSuccess;
        caller.onError = outcome->onError;
        if (!deliverError(caller, code, message))
            qWarning() << kTag << "NO_CALLBACK both onError and onSuccess are null for" << outcome->commandName
                       << "requestId:" << outcome->requestId << "error:" << message;
    };

    handler(request, descriptor, decision);
    session->recordExecution(descriptor, params);
}

QString AppCommandDispatcher::checkPermissions(const CommandRequest& request,
                                               const ICommandDescriptor* descriptor) const
{
    IExecutionSession* session = request.session;
    if (!session) {
        qWarning() << kTag << "No session for" << request.commandName;
        return QStringLiteral("Command '%1' is not allowed without a session").arg(request.commandName);
    }
    if (!session->canExecuteCommand(descriptor)) {
        qWarning() << kTag << "Session" << qs(session->sessionId()) << "cannot execute"
                   << qs(descriptor->commandName());
        return QStringLiteral("Command '%1' is not allowed for this session").arg(qs(descriptor->commandName()));
    }
    if (session->source() == SessionSource::Internal)
        return QString();
    const bool skip = descriptor->skipResourceExistsCheck();

    const QString network = request.params.value(QStringLiteral("network")).toString();
    if (!network.isEmpty()) {
        if (!skip && networkValidator && !networkValidator(network)) {
            qWarning() << kTag << "Network not found:" << network;
            return QStringLiteral("Network '%1' not found").arg(network);
        }
        if (!session->canAccessNetwork(network.toUtf8().toStdString())) {
            const QStringList allowed = toStringList(session->allowedNetworks());
            qWarning() << kTag << "Network not available:" << network << "allowed:" << allowed;
            return QStringLiteral("Network '%1' is not available for this session. Available networks: [%2]")
                .arg(network, allowed.join(QStringLiteral(", ")));
        }
    }

    const QString wallet = request.params.value(QStringLiteral("wallet")).toString();
    if (request.commandName.startsWith(QStringLiteral("ZyrCreateWallet")) ||
        request.commandName == QLatin1String(ZyrCommandName::kMigrateWallets) || wallet.isEmpty())
        return QString();
    // The session's right first: a site learns whether a wallet exists (or is locked, later)
    // only for a wallet it may use, never by naming the user's other wallets.
    if (!session->canAccessWallet(wallet.toUtf8().toStdString())) {
        const QStringList allowed = toStringList(session->allowedWallets());
        qWarning() << kTag << "Wallet not available:" << wallet << "allowed:" << allowed;
        return QStringLiteral("Wallet '%1' is not available for this session. Available wallets: [%2]")
            .arg(wallet, allowed.join(QStringLiteral(", ")));
    }
    if (!skip && walletValidator && !walletValidator(wallet)) {
        qWarning() << kTag << "Wallet not found:" << wallet;
        return QStringLiteral("Wallet '%1' not found").arg(wallet);
    }
    return QString();
}

bool AppCommandDispatcher::deliverError(const CommandRequest& request, int code, const QString& message)
{
    if (request.onError) {
        request.onError(code, message);
        return true;
    }
    if (request.onSuccess) {
        ZyrJsonObject error;
        error.insert("error", message.toUtf8().toStdString());
        error.insert("errorCode", code);
        request.onSuccess(ZyrJsonValue(std::move(error)));
        return true;
    }
    return false;
}

void AppCommandDispatcher::handleError(const CommandRequest& request, int code, const QString& message,
                                       int historyIndex)
{
    qWarning() << kTag << "Error:" << request.requestId << "command:" << request.commandName << "session:"
               << (request.session ? qs(request.session->sessionId()) : QStringLiteral("null")) << "code:" << code
               << "message:" << message;
    if (historyIndex >= 0)
        CommandHistoryService::instance().recordError(historyIndex, code, message.toUtf8().toStdString());
    if (!deliverError(request, code, message))
        qWarning() << kTag << "NO_CALLBACK both onError and onSuccess are null for" << request.commandName
                   << "requestId:" << request.requestId << "error:" << message;
    emit commandCompleted(request.requestId, false);
}

}  // namespace CommandExecution
