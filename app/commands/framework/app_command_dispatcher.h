// Command requests and the dispatcher: the single gate in front of every command.
//
// A caller (QML screen, module, data manager, dApp session, the system) builds a
// CommandRequest and hands it to AppCommandDispatcher::dispatch. The dispatcher gives it an
// id, finds its descriptor, checks the session's rights on the command, its network and its
// wallet, asks the session's quotas, records the start in the command history and hands the
// request to the installed read or write handler (the command router). Its own rejections
// are answered at once through the request's callbacks.
//
// Every request ends in exactly one callback: the dispatcher wraps the caller's callbacks
// so that the first outcome is delivered and recorded and any later one is dropped, and an
// error reaches a caller that gave only a success callback as the object
// {"error": message, "errorCode": code}. Results travel as values, never as JSON text.
// The history keeps nothing of a read's result and a bounded summary of any other
// (CommandHistoryService::resultSummary), made on a thread of its own and recorded from there,
// so the caller's thread never writes out an answer however large it is.
//
// Main thread: dispatch runs on the caller's thread and holds no lock; the wrapped callbacks
// run on whatever thread the processor calls them from (the processors use the main thread).
#pragma once

#include "app/commands/framework/session_quota.h"
#include "app/json/json_value.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>

namespace CommandExecution {

class ICommandDescriptor;
class IExecutionSession;
class UISession;

struct CommandRequest {
    using SuccessCallback = std::function<void(const ZyrJsonValue&)>;
    using ErrorCallback = std::function<void(int, const QString&)>;
    using Success = SuccessCallback;
    using Error = ErrorCallback;

    QString requestId;  // empty until dispatch fills it
    QString commandName;  // registered name or alias
    QVariantMap params;
    // `params` in the framework's JSON model, filled by dispatch before the handler runs so
    // the processors need not convert them again; empty on a request that was not dispatched.
    ZyrJsonObject jsonParams;
    IExecutionSession* session = nullptr;  // borrowed; must outlive the request's callbacks
    SuccessCallback onSuccess;
    ErrorCallback onError;
    QDateTime createdAt;

    static CommandRequest forSession(const QString& commandName, const QVariantMap& params,
                                     IExecutionSession* session, SuccessCallback onSuccess, ErrorCallback onError);
    // With the dispatcher's own UI session.
    static CommandRequest forUI(const QString& commandName, const QVariantMap& params, SuccessCallback onSuccess,
                                ErrorCallback onError);
    // With the session registry's System session.
    static CommandRequest forSystem(const QString& commandName, const QVariantMap& params, SuccessCallback onSuccess,
                                    ErrorCallback onError);
};

class AppCommandDispatcher : public QObject {
    Q_OBJECT
public:
    using CommandHandler =
        std::function<void(const CommandRequest&, const ICommandDescriptor*, const QuotaDecision&)>;
    using Validator = std::function<bool(const QString&)>;

    // Error codes the dispatcher answers with.
    static constexpr int kQuotaDenied = -32000;
    static constexpr int kCommandNotFound = -32601;  // unknown, or registered without a command class
    static constexpr int kInvalidParams = -32602;    // permission or existence refused
    static constexpr int kInternalError = -32603;    // no handler installed

    // Created on first use; lives until the process ends.
    static AppCommandDispatcher* instance();

    // Processes the request (a copy, or the one moved in) synchronously; every outcome arrives
    // through its callbacks.
    void dispatch(const CommandRequest& request);
    void dispatch(CommandRequest&& request);
    // An empty function is ignored and the installed handler stays.
    void setReadCommandHandler(CommandHandler handler);
    void setWriteCommandHandler(CommandHandler handler);
    // The session that forUI requests carry (owned by the dispatcher).
    UISession* uiSession() const { return m_uiSession.get(); }

    // Existence tests of the names in "network" and "wallet"; empty means not tested.
    Validator networkValidator;
    Validator walletValidator;

    // Delivers an error the way every framework layer does: to onError when set, else to
    // onSuccess as the object {"error", "errorCode"}; false when neither is set.
    static bool deliverError(const CommandRequest& request, int code, const QString& message);

signals:
    // Emitted for the dispatcher's own rejections, always with false.
    void commandCompleted(const QString& requestId, bool success);

private:
    AppCommandDispatcher();
    ~AppCommandDispatcher() override;

    void processRequest(CommandRequest request);
    QString checkPermissions(const CommandRequest& request, const ICommandDescriptor* descriptor) const;
    void handleError(const CommandRequest& request, int code, const QString& message, int historyIndex);
    QString generateRequestId();

    std::unique_ptr<UISession> m_uiSession;
    CommandHandler m_writeHandler;
    CommandHandler m_readHandler;
    std::atomic<int> m_requestCounter{0};
};

}  // namespace CommandExecution
