// Session and info methods, and the catalogue's registration order; see
// zyr_web3_info_methods.h.
#include "app/web3/zyr_web3_info_methods.h"

#include "app/web3/zyr_web3_catalogue_method.h"
#include "app/web3/zyr_web3_dispatcher.h"
#include "app/web3/zyr_web3_protocol.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>

namespace Web3 {

void registerWeb3Catalogue(Web3MethodRegistry& registry)
{
    // The catalogue's fixed order: where two methods declare one alias, the later one keeps it.
    registerWalletNetworkNodeMethods(registry);
    registerTransferMethods(registry);
    registerConditionalMethods(registry);
    registerSharedFundsMethods(registry);
    registerStakingMethods(registry);
    registerCertificateOrderMethods(registry);
    registerMempoolQueueMethods(registry);
    registerLegacyExchangeMethods(registry);
    registerSrvDexMethods(registry);
    registerVotingMethods(registry);
    // Being last, this group keeps short aliases such as "connect" and "ping" if an earlier group
    // declares them too.
    registerSessionInfoMethods(registry);
}

void registerSessionInfoMethods(Web3MethodRegistry& registry)
{
    registry.registerMethod(std::make_unique<PingMethod>());
    registry.registerMethod(std::make_unique<GetMethodsMethod>());
    registry.registerMethod(std::make_unique<GetVersionsMethod>());
    registry.registerMethod(std::make_unique<ConnectMethod>());
    registry.registerMethod(std::make_unique<DisconnectMethod>());
    registry.registerMethod(std::make_unique<CheckMethodPermissionMethod>());
}

// Answers from inside the call, without running a command. The timestamp is the wallet's own
// clock, in milliseconds since the Unix epoch.
void PingMethod::execute(const QJsonObject&, IWeb3Session*, ResultCallback onResult, ErrorCallback) const
{
    if (onResult)
        onResult(QJsonObject{{QStringLiteral("pong"), true},
                             {QStringLiteral("timestamp"), QDateTime::currentMSecsSinceEpoch()}});
}

// Reads the registry at the time of the call and returns the catalogue twice: "methods" as a plain
// list of names and "details" as an object of descriptions. A name whose lookup fails still stands
// in the list and in the count, but gets no details entry.
void GetMethodsMethod::execute(const QJsonObject&, IWeb3Session*, ResultCallback onResult, ErrorCallback) const
{
    const Web3MethodRegistry* registry = Web3MethodRegistry::instance();
    const QStringList names = registry->getMethodNames();
    QJsonArray methods;
    QJsonObject details;
    for (const QString& name : names) {
        methods.append(name);
        const Web3Method* method = registry->findMethod(name);
        if (!method)
            continue;
        const QJsonObject entry{{QStringLiteral("category"), method->category()},
                                {QStringLiteral("requiresApproval"), method->requiresApproval()},
                                {QStringLiteral("description"), method->description()},
                                {QStringLiteral("signature"), method->methodSignature()},
                                {QStringLiteral("params"), method->paramsSchema()}};
        // The key joins the name with its aliases, for example "vorteline_ping (ping, Ping)", so a
        // client can't look an entry up by the bare name. Both texts go into one arg() call, so a
        // percent sign in the name is not taken for a placeholder.
        details.insert(QStringLiteral("%1 (%2)").arg(name, method->methodAliases().join(QStringLiteral(", "))), entry);
    }
    if (onResult)
        onResult(QJsonObject{{QStringLiteral("methods"), methods},
                             {QStringLiteral("details"), details},
                             {QStringLiteral("count"), static_cast<qint64>(names.size())}});
}

// Builds a new reply instead of passing on the command's result, so the node's other fields do not
// reach the dApp. If the result is not an object, or has no "lastVersion", the reply holds the
// wallet version alone and the node key is left out.
QJsonValue GetVersionsMethod::postprocessResponse(const QVariant& result) const
{
    const QJsonValue converted = Web3Method::postprocessResponse(result);
    const QJsonObject info = converted.isObject() ? converted.toObject() : QJsonObject();
    QJsonObject reply{{QStringLiteral("vorteline-wallet"), QString::fromLatin1(kWalletVersion)}};
    if (info.contains(QStringLiteral("lastVersion")))
        reply.insert(QStringLiteral("vorteline-node"), info.value(QStringLiteral("lastVersion")));
    return reply;
}

QList<ParamDef> ConnectMethod::parameters() const
{
    return {
        ParamDef(QStringLiteral("name"), ParamType::String, false).description(QStringLiteral("dApp name")),
        ParamDef(QStringLiteral("description"), ParamType::String, false)
            .description(QStringLiteral("dApp description")),
        ParamDef(QStringLiteral("url"), ParamType::String, false).description(QStringLiteral("dApp URL")),
        ParamDef(QStringLiteral("icons"), ParamType::Array, false).description(QStringLiteral("dApp icon URLs")),
        ParamDef(QStringLiteral("pKeyHashCert"), ParamType::String, false)
            .description(QStringLiteral("Public key hash of certificate for session authentication")),
        ParamDef(QStringLiteral("methods"), ParamType::Array, false)
            .description(QStringLiteral("List of allowed methods for this session (empty = all allowed)")),
        ParamDef(QStringLiteral("lifetimeDays"), ParamType::Number, false)
            .description(QStringLiteral("Session lifetime in days (0 or omitted = app lifetime, requires "
                                        "pKeyHashCert for persistent sessions)")),
    };
}

// The reply is an acknowledgement that repeats what the dApp asked for. Nothing here opens or
// alters a session, nor are the values checked at this point.
void ConnectMethod::execute(const QJsonObject& params, IWeb3Session*, ResultCallback onResult, ErrorCallback) const
{
    QJsonObject reply{{QStringLiteral("success"), true},
                      {QStringLiteral("message"), QStringLiteral("Connection request received")}};
    // A key the dApp left out stays out of the reply, while one sent as an explicit null is copied
    // as null. Values keep the type they came in.
    for (const char* key : {"name", "url", "description", "pKeyHashCert", "methods", "lifetimeDays"}) {
        const QString k = QString::fromLatin1(key);
        if (params.contains(k))
            reply.insert(k, params.value(k));
    }
    if (onResult)
        onResult(reply);
}

QList<ParamDef> DisconnectMethod::parameters() const
{
    return {ParamDef(QStringLiteral("sessionId"), ParamType::String, true)
                .description(QStringLiteral("Session ID to disconnect"))};
}

// There are three outcomes once the id and the module are present: the caller's own session is
// queued for closing, another live session is refused, and an unknown id gets the success reply
// with nothing done.
void DisconnectMethod::execute(const QJsonObject& params, IWeb3Session* session, ResultCallback onResult,
                               ErrorCallback onError) const
{
    // The identifier is a dApp's bearer token for HTTP sessions: it is never logged.
    const QString sessionId = params.value(QStringLiteral("sessionId")).toString();
    // toString() yields an empty string for a missing value and for one that is not a string, so a
    // numeric sessionId ends here as well. In JSON-RPC, -32602 means invalid parameters and -32603
    // an internal error.
    if (sessionId.isEmpty()) {
        qWarning().noquote() << "[DisconnectMethod] Session ID is required";
        if (onError)
            onError(-32602, QStringLiteral("Session ID is required"));
        return;
    }
    if (!s_web3Module) {
        qWarning().noquote() << "[DisconnectMethod] Web3Module not available";
        if (onError)
            onError(-32603, QStringLiteral("Internal error: Web3 module not available"));
        return;
    }
    const QJsonObject success{{QStringLiteral("success"), true},
                              {QStringLiteral("message"), QStringLiteral("Session disconnected")},
                              {QStringLiteral("sessionId"), sessionId}};
    // Without a calling session nothing counts as own, so the call can end in a refusal or in the
    // harmless success reply, but not in a close.
    const bool own = session && session->sessionId() == sessionId;
    if (!own) {
        // A dApp may close its own session only; another one's id must not close it.
        const IWeb3Protocol* protocol = session ? session->ownerProtocol() : nullptr;
        // Either lookup is enough to mark the id as live: the protocol that owns the caller's
        // session, or the dispatcher, which can know an id that this protocol does not. Each
        // pointer may be null, and its lookup is then skipped.
        const bool live = (protocol && protocol->findSession(sessionId))
                          || (s_web3Dispatcher && s_web3Dispatcher->knowsSession(sessionId));
        if (live) {
            qWarning().noquote() << "[DisconnectMethod] Refused to close a session other than the caller's";
            if (onError)
                onError(-32602, QStringLiteral("Session ID does not belong to the calling session"));
            return;
        }
        // Success is returned although nothing was closed, so a dApp that repeats its disconnect
        // after the session has gone gets the same answer as the first time.
        qInfo().noquote() << "[DisconnectMethod] No such session; nothing to close";
        if (onResult)
            onResult(success);
        return;
    }
    // The queued call is posted to the module's event loop, so when both share a thread the
    // session is not torn down while this method is still using it and has yet to give its reply.
    // The slot is looked up by its name as text: renaming disconnectSession or changing its
    // QString argument still compiles, but makes this return false at run time.
    const bool queued =
        QMetaObject::invokeMethod(s_web3Module, "disconnectSession", Qt::QueuedConnection, Q_ARG(QString, sessionId));
    if (!queued) {
        qWarning().noquote() << "[DisconnectMethod] Failed to invoke disconnectSession";
        if (onError)
            onError(-32603, QStringLiteral("Internal error: Failed to disconnect session"));
        return;
    }
    // Success here means the request was queued; the session may still exist when the dApp reads
    // the reply.
    qInfo().noquote() << "[DisconnectMethod] Session disconnect initiated";
    if (onResult)
        onResult(success);
}

QList<ParamDef> CheckMethodPermissionMethod::parameters() const
{
    return {ParamDef(QStringLiteral("method"), ParamType::String, true)
                .description(QStringLiteral("Target method name to check")),
            ParamDef(QStringLiteral("params"), ParamType::Object, false)
                .description(QStringLiteral("Optional parameters for the target method (affects quota checks)"))};
}

// Passes the question to the dispatcher and translates its decision; the target method is not
// executed from here. A denial is a normal result with "allowed" false, while the error callback
// is kept for an empty method name or an absent dispatcher.
void CheckMethodPermissionMethod::execute(const QJsonObject& params, IWeb3Session* session, ResultCallback onResult,
                                          ErrorCallback onError) const
{
    const QString method = params.value(QStringLiteral("method")).toString();
    if (method.isEmpty()) {
        if (onError)
            onError(-32602, QStringLiteral("Parameter 'method' is required"));
        return;
    }
    if (!s_web3Dispatcher) {
        qWarning().noquote() << "[CheckMethodPermission] Web3Dispatcher not available";
        if (onError)
            onError(-32603, QStringLiteral("Internal error: dispatcher not available"));
        return;
    }
    // A missing value, or one that is not an object, becomes an empty object, so the check then
    // runs without the target's parameters.
    const QJsonObject targetParams = params.value(QStringLiteral("params")).toObject();
    const CommandExecution::QuotaDecision decision =
        s_web3Dispatcher->checkMethodPermission(method, session, targetParams);
    // "allowed" means not denied, rather than free to run at once: a decision of ApprovalRequired
    // gives allowed true with approval "required". As true is the starting value, a decision value
    // added later needs its own case below.
    bool allowed = true;
    QString approval;
    switch (decision.decision) {
    case CommandExecution::QuotaDecision::Denied:
        allowed = false;
        approval = QStringLiteral("denied");
        break;
    case CommandExecution::QuotaDecision::ApprovalRequired:
        approval = QStringLiteral("required");
        break;
    case CommandExecution::QuotaDecision::AutoApproved:
        approval = QStringLiteral("auto");
        break;
    }
    // The reason is the decision's own message, passed on for each outcome, and the method name is
    // repeated as the caller wrote it.
    if (onResult)
        onResult(QJsonObject{{QStringLiteral("allowed"), allowed},
                             {QStringLiteral("approval"), approval},
                             {QStringLiteral("reason"), QString::fromStdString(decision.message)},
                             {QStringLiteral("method"), method}});
}

}  // namespace Web3
