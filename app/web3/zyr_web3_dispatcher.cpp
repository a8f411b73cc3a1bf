// Web3 dispatcher; see zyr_web3_dispatcher.h.
#include "app/web3/zyr_web3_dispatcher.h"
#include "app/core/zyr_clock_now.h"

#include "app/core/zyr_json_parses.h"
#include "app/core/zyr_thread_checks.h"
#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/framework/command_registry.h"
#include "app/commands/framework/command_router.h"
#include "app/commands/framework/session_registry.h"
#include "app/web3/zyr_http_session.h"
#include "app/web3/zyr_web3_execution_session.h"
#include "app/web3/zyr_web3_method.h"
#include "app/web3/zyr_web3_protocol.h"

#include <QDebug>
#include <QJsonDocument>
#include <QPointer>

namespace Web3 {

namespace {

const char* const kTag = "[Web3Dispatcher]";

// The quota check reads every parameter as text.
ZyrJsonObject toQuotaParams(const QVariantMap& map)
{
    ZyrJsonObject out;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const QVariant& value = it.value();
        // A value with no text form, such as a nested map, becomes an empty string instead of
        // being left out, so its key still reaches the quota check.
        const QString text = value.canConvert<QString>() ? value.toString() : QString();
        out.insert(it.key().toStdString(), ZyrJsonValue(text.toStdString()));
    }
    return out;
}

// The error a command reports inside a successful answer, or empty.
QString commandErrorOf(const QVariant& result)
{
    const int typeId = result.typeId();
    // Errors are looked for in JSON text alone. A result of another type, or text that does not
    // parse to an object, counts as no error and is passed on.
    if (typeId != QMetaType::QString && typeId != QMetaType::QByteArray)
        return {};
    const QJsonDocument doc = Zyr::JsonParses::fromQtJson(result.toByteArray());
    if (!doc.isObject())
        return {};
    const QJsonObject obj = doc.object();
    const QString errorKey = QStringLiteral("error");
    const QString resultKey = QStringLiteral("result");
    // An answer holding both keys is judged by its "result" below, so an "error" beside a good
    // result does not fail the call.
    if (obj.contains(errorKey) && !obj.contains(resultKey)) {
        const QJsonValue error = obj.value(errorKey);
        if (error.isString())
            return error.toString();
        if (error.isObject()) {
            // Going through QVariant turns a number into text as well, where QJsonValue::toString
            // would give an empty string. "errorMessage" wins over "message" when both are filled.
            const QString text = error.toObject().value(QStringLiteral("errorMessage")).toVariant().toString();
            return text.isEmpty() ? error.toObject().value(QStringLiteral("message")).toVariant().toString() : text;
        }
        return {};
    }
    if (obj.value(resultKey).isObject()) {
        const QJsonObject inner = obj.value(resultKey).toObject();
        if (inner.value(QStringLiteral("status")).toString() == QLatin1String("FAIL"))
            return inner.value(QStringLiteral("errorMessage")).toVariant().toString();
        // An operation that did not go out ("success": false) is a failure for the site too,
        // never "status": "ok": its words, else the error's, else that it failed.
        if (inner.value(QStringLiteral("success")) == QJsonValue(false)) {
            // The first non-empty string wins. For
            // {"result":{"success":false,"message":""},"error":{"message":"no funds"}} the empty
            // message is skipped, the inner error is undefined, and "no funds" is returned.
            for (const QJsonValue& said : {inner.value(QStringLiteral("message")), inner.value(errorKey),
                                           obj.value(errorKey).toObject().value(QStringLiteral("message"))})
                if (said.isString() && !said.toString().isEmpty())
                    return said.toString();
            return QStringLiteral("The operation failed");
        }
    }
    return {};
}

QString notAllowedMessage(const QString& method)
{
    return QStringLiteral("Method '%1' is not allowed for this session").arg(method);
}

// Only an HttpSession carries an allow-list here. The cast gives null for another session type and
// for a null session, and both pass; a null session is caught later, when a command needs its
// execution session.
bool sessionAllows(const IWeb3Session* session, const QString& method)
{
    const auto* http = qobject_cast<const HttpSession*>(session);
    return !http || http->isMethodAllowed(method);
}

}  // namespace

Web3Dispatcher::Web3Dispatcher(QObject* parent) : QObject(parent)
{
    ZYR_ASSERT_MAIN_THREAD();
    // A signed session's allowed methods may name a method by any of its catalogue aliases.
    CommandRouter::instance()->setMethodAliases([](const std::string& name) {
        // The lambda captures nothing and looks the method up on each call, so it does not depend
        // on this object staying alive. An unknown name gives an empty list.
        std::vector<std::string> aliases;
        if (const Web3Method* method = Web3MethodRegistry::instance()->findMethod(QString::fromStdString(name))) {
            for (const QString& alias : method->methodAliases())
                aliases.push_back(alias.toStdString());
        }
        return aliases;
    });
    qInfo().noquote() << kTag << "Initialized with" << Web3MethodRegistry::instance()->getMethodNames().size()
                      << "methods";
}

Web3Dispatcher::~Web3Dispatcher()
{
    // The registry was given raw pointers, so they are taken out before the map destroys the
    // sessions. Retired sessions need no step here: they were unregistered when their Web3 session
    // went away.
    auto* registry = CommandExecution::SessionRegistry::instance();
    for (const auto& [id, session] : m_executionSessions)
        registry->unregisterSession(session->sessionId());
}

// The common way out for a refused or failed call. The caller is answered first and the signal
// follows, also when no error callback was set.
void Web3Dispatcher::fail(const RequestContext& ctx, int code, const QString& message)
{
    if (ctx.onError)
        ctx.onError(code, message);
    emit requestCompleted(ctx.requestId, false);
}

// Both checks come before anything is held or counted as active. From here a direct method runs,
// is refused or is held, while a command method goes to the framework or is held first. A held
// call of either kind comes back through approveDirectMethod, not through here, so these two
// checks are not repeated for it.
void Web3Dispatcher::dispatch(const RequestContext& ctx)
{
    ZYR_ASSERT_MAIN_THREAD();
    qDebug().noquote() << kTag << "Dispatching:" << ctx.method << "requestId:" << ctx.requestId;
    Web3Method* method = Web3MethodRegistry::instance()->findMethod(ctx.method);
    if (!method) {
        qWarning().noquote() << kTag << "Unknown method:" << ctx.method;
        fail(ctx, kMethodNotFound, QStringLiteral("Method not found: %1").arg(ctx.method));
        return;
    }
    // The methods the user approved for the session at Connect are all it may call.
    if (!sessionAllows(ctx.session, ctx.method)) {
        qWarning().noquote() << kTag << "Method outside the session's allowed methods:" << ctx.method;
        fail(ctx, kInvalidParams, notAllowedMessage(ctx.method));
        return;
    }
    if (method->handlesExecutionDirectly())
        dispatchDirectMethod(ctx, method);
    else
        dispatchCommandMethod(ctx, method, false);
}

// Tells what would happen to a call without running or holding it; dispatchDirectMethod acts on
// the answer. The tests go from cheap to costly: known method, allow-list, then for commands the
// descriptor, the execution session, the parameters and the quotas.
CommandExecution::QuotaDecision Web3Dispatcher::checkMethodPermission(const QString& methodName,
                                                                      IWeb3Session* web3Session,
                                                                      const QJsonObject& params) const
{
    ZYR_ASSERT_MAIN_THREAD();
    using CommandExecution::QuotaDecision;
    const Web3Method* method = Web3MethodRegistry::instance()->findMethod(methodName);
    if (!method)
        return {QuotaDecision::Denied, QStringLiteral("Unknown method: %1").arg(methodName).toStdString()};
    if (!sessionAllows(web3Session, methodName))
        return {QuotaDecision::Denied, notAllowedMessage(methodName).toStdString()};
    const std::string needsUser = QStringLiteral("Method %1 requires user approval").arg(methodName).toStdString();
    // A direct method has no command and no quotas, so its approval flag alone decides. `params`
    // is not read and no execution session is made on this path.
    if (method->handlesExecutionDirectly()) {
        if (!method->requiresApproval())
            return {QuotaDecision::AutoApproved, "Local method - no approval needed"};
        return {QuotaDecision::ApprovalRequired, needsUser};
    }
    const auto* descriptor = CommandExecution::CommandRegistry::instance().findCommand(method->commandClass().toStdString());
    if (!descriptor)
        return {QuotaDecision::Denied, QStringLiteral("Command not found: %1").arg(method->commandClass()).toStdString()};
    // The first question about a session makes its execution session, as a call would.
    Web3ExecutionSession* session = const_cast<Web3Dispatcher*>(this)->getExecutionSession(web3Session);
    if (!session)
        return {QuotaDecision::Denied, "No valid session"};
    QString error;
    // Quotas are checked on the command's parameters, not on the dApp's own. A call whose
    // parameters cannot be converted is denied with the converter's message.
    const QVariantMap commandParams = method->preprocessRequest(params, error);
    if (!error.isEmpty())
        return {QuotaDecision::Denied, error.toStdString()};
    QuotaDecision decision = session->checkQuotas(descriptor, toQuotaParams(commandParams));
    // The method's flag can only tighten the quota answer: an automatic approval becomes a
    // question to the user, while a denial or an approval the quotas already require stays as it
    // is, with its message.
    if (decision.decision == QuotaDecision::AutoApproved && method->requiresApproval())
        return {QuotaDecision::ApprovalRequired, needsUser};
    return decision;
}

void Web3Dispatcher::dispatchDirectMethod(const RequestContext& ctx, Web3Method* method)
{
    using CommandExecution::QuotaDecision;
    qDebug().noquote() << kTag << "Dispatching direct method:" << ctx.method;
    const QuotaDecision decision = checkMethodPermission(ctx.method, ctx.session, ctx.params);
    const QString message = QString::fromStdString(decision.message);
    if (decision.decision == QuotaDecision::Denied) {
        qWarning().noquote() << kTag << "Direct method denied:" << message;
        fail(ctx, kRejected, message);
        return;
    }
    if (decision.decision == QuotaDecision::ApprovalRequired) {
        qInfo().noquote() << kTag << "Direct method requires approval:" << ctx.method;
        holdForApproval(ctx);
        return;
    }
    // The method gets the callbacks themselves and answers through them. The call is not entered
    // in m_activeRequests, and the dispatcher emits no requestCompleted for it here.
    method->execute(ctx.params, ctx.session, ctx.onResult, ctx.onError);
}

void Web3Dispatcher::holdForApproval(const RequestContext& ctx)
{
    // A call that reuses the id of a held one would otherwise leave the first unanswered.
    auto held = m_pendingDirectApprovals.find(ctx.requestId);
    if (held != m_pendingDirectApprovals.end()) {
        // Copied because erasing the entry destroys it. It is erased before being answered, so
        // code run by the error callback no longer finds the old call under this id.
        const RequestContext previous = held.value();
        m_pendingDirectApprovals.erase(held);
        qWarning().noquote() << kTag << "Held request replaced by a newer one with the same id:" << ctx.requestId;
        fail(previous, kRejected, QStringLiteral("Request replaced by a newer request with the same id"));
    }
    int heldForSession = 0;
    for (const RequestContext& pending : std::as_const(m_pendingDirectApprovals)) {
        if (pending.session == ctx.session)
            ++heldForSession;
    }
    // The new call is not in the map yet, so 16 held calls refuse the 17th. A call replaced above
    // is already gone from the count: with 16 held, reusing one of the session's own ids leaves 15
    // and the new call fits.
    if (heldForSession >= kMaxPendingApprovalsPerSession) {
        qWarning().noquote() << kTag << "Too many requests waiting for approval; refused:" << ctx.method;
        fail(ctx, kRejected, QStringLiteral("Too many requests waiting for approval"));
        return;
    }
    // Stored before the signal goes out, so a slot can read the call with getDirectApprovalInfo,
    // or answer it, straight away.
    m_pendingDirectApprovals.insert(ctx.requestId, ctx);
    // value() returns a default entry for a session with no answers yet, so asking does not add
    // one to m_answers. While the offer is open the call is held but not announced;
    // answerRejectionOffer announces or refuses it.
    if (ctx.session && m_answers.value(ctx.session->sessionId()).offerOpen) {
        m_offScreen.append(ctx.requestId);
        return;
    }
    emit directMethodApprovalRequired(ctx.requestId);
}

// Runs a held call once. The entry is copied and erased before anything runs, so a second approval
// of the same id finds nothing and returns.
void Web3Dispatcher::approveDirectMethod(const QString& requestId)
{
    ZYR_ASSERT_MAIN_THREAD();
    auto it = m_pendingDirectApprovals.find(requestId);
    if (it == m_pendingDirectApprovals.end()) {
        qWarning().noquote() << kTag << "Direct approval not found:" << requestId;
        return;
    }
    const RequestContext ctx = it.value();
    m_pendingDirectApprovals.erase(it);
    m_offScreen.removeAll(requestId);
    // One approval ends the row: two rejections, an approval and two more rejections count as 2,
    // not 4. Whether the offer was already made is left unchanged.
    if (ctx.session)
        m_answers[ctx.session->sessionId()].rejectedInARow = 0;
    qInfo().noquote() << kTag << "Approved direct method:" << ctx.method << "request:" << requestId;
    // Only the request context was held, so the method is looked up again by the name the dApp
    // sent.
    Web3Method* method = Web3MethodRegistry::instance()->findMethod(ctx.method);
    if (!method) {
        qWarning().noquote() << kTag << "Method not found after approval:" << ctx.method;
        fail(ctx, kMethodNotFound, QStringLiteral("Method not found: %1").arg(ctx.method));
        return;
    }
    // A command method starts over from its parameters. The `true` stops dispatchCommandMethod
    // from holding it a second time.
    if (method->handlesExecutionDirectly())
        method->execute(ctx.params, ctx.session, ctx.onResult, ctx.onError);
    else
        dispatchCommandMethod(ctx, method, true);
}

// Unlike a rejection by the user, this leaves the session's count of rejections in a row
// untouched, so a dApp giving up does not bring the disconnect offer closer. The call is already
// answered when the withdrawal signal goes out.
bool Web3Dispatcher::withdrawHeld(const QString& requestId)
{
    ZYR_ASSERT_MAIN_THREAD();
    auto it = m_pendingDirectApprovals.find(requestId);
    if (it == m_pendingDirectApprovals.end())
        return false;
    const RequestContext ctx = it.value();
    m_pendingDirectApprovals.erase(it);
    m_offScreen.removeAll(requestId);
    qInfo().noquote() << kTag << "Held call withdrawn, its dApp stopped waiting:" << ctx.method;
    fail(ctx, kRejected, QStringLiteral("The dApp stopped waiting"));
    emit directMethodApprovalWithdrawn(requestId);
    return true;
}

void Web3Dispatcher::rejectDirectMethod(const QString& requestId, const QString& reason)
{
    ZYR_ASSERT_MAIN_THREAD();
    auto it = m_pendingDirectApprovals.find(requestId);
    if (it == m_pendingDirectApprovals.end()) {
        qWarning().noquote() << kTag << "Direct approval not found:" << requestId;
        return;
    }
    const RequestContext ctx = it.value();
    m_pendingDirectApprovals.erase(it);
    m_offScreen.removeAll(requestId);
    qInfo().noquote() << kTag << "Rejected direct method:" << ctx.method << "request:" << requestId
                      << "reason:" << reason;
    // Answered before the rejections are counted, so the dApp gets its reply whether or not an
    // offer follows.
    fail(ctx, kRejected, reason.isEmpty() ? QStringLiteral("User rejected") : reason);
    if (!ctx.session)
        return;
    // A dApp that keeps the user rejecting is offered for disconnection once; until the user
    // answers, its held calls leave the screen and its new ones wait there too.
    const QString sessionId = ctx.session->sessionId();
    Answers& answers = m_answers[sessionId];
    // The increment stands first so that it happens on each rejection, even when an offer was
    // already made. With a limit of 3 the first two give 1 and 2 and return; the third gives 3 and
    // goes on to the offer.
    if (++answers.rejectedInARow < kRejectionsBeforeOffer || answers.offered || answers.offerOpen)
        return;
    answers.offered = true;
    // Set before the signals below, so a call arriving from now on is parked by holdForApproval
    // instead of being announced.
    answers.offerOpen = true;
    // The calls stay in m_pendingDirectApprovals and are not answered; they are only noted in
    // m_offScreen and their popups withdrawn. Those already noted are skipped, so an id is not
    // listed or withdrawn twice here.
    for (auto held = m_pendingDirectApprovals.cbegin(); held != m_pendingDirectApprovals.cend(); ++held) {
        if (held->session != ctx.session || m_offScreen.contains(held.key()))
            continue;
        m_offScreen.append(held.key());
        emit directMethodApprovalWithdrawn(held.key());
    }
    QVariantMap info = sessionInfo(ctx.session);
    info.insert(QStringLiteral("rejected"), answers.rejectedInARow);
    qInfo().noquote() << kTag << "Offering to disconnect a session after" << answers.rejectedInARow
                      << "rejections in a row";
    // Sent last, when the session's popups have been withdrawn and its state already says that an
    // offer is open.
    emit rejectionOfferRequired(info);
}

void Web3Dispatcher::answerRejectionOffer(const QString& sessionId, bool keep)
{
    ZYR_ASSERT_MAIN_THREAD();
    auto answers = m_answers.find(sessionId);
    // An answer counts only while an offer is open, so a repeated or late one changes nothing.
    if (answers == m_answers.end() || !answers->offerOpen)
        return;
    // `offered` stays true, which is what keeps a session that was kept from being offered again.
    // The count starts from 0 all the same.
    answers->offerOpen = false;
    answers->rejectedInARow = 0;
    // The loop works on a copy, because it removes ids from m_offScreen and the slots and
    // callbacks it triggers may change that list too.
    const QStringList waiting = m_offScreen;
    for (const QString& requestId : waiting) {
        auto held = m_pendingDirectApprovals.find(requestId);
        if (held == m_pendingDirectApprovals.end()) {
            m_offScreen.removeAll(requestId);
            continue;
        }
        // The list is shared by all sessions; ids that belong to another one stay parked for that
        // session's own answer.
        if (!held->session || held->session->sessionId() != sessionId)
            continue;
        m_offScreen.removeAll(requestId);
        // A kept call was held the whole time, so announcing it is enough to bring it back.
        // Otherwise it is copied, erased and refused, as in the other ways out of the held calls.
        if (keep) {
            emit directMethodApprovalRequired(requestId);
            continue;
        }
        const RequestContext ctx = held.value();
        m_pendingDirectApprovals.erase(held);
        fail(ctx, kRejected, QStringLiteral("Session disconnected by the user"));
    }
}

QVariantMap Web3Dispatcher::sessionInfo(const IWeb3Session* session)
{
    if (!session)
        return {};
    // Who asks is shown by how the session was made: the origin a local session saw, or the
    // address a WalletConnect dApp claims. A program on this computer only named its origin;
    // a session an earlier version kept does not tell.
    return {{QStringLiteral("sessionId"), session->sessionId()},
            {QStringLiteral("sessionName"), session->peerName()},
            {QStringLiteral("sessionIcon"), session->peerIcon()},
            {QStringLiteral("sessionUrl"), session->peerUrl()},
            {QStringLiteral("sessionProtocol"), session->protocolId()},
            {QStringLiteral("sessionLocalProgram"), session->localProgram()},
            {QStringLiteral("sessionAskerUnknown"), session->askerUnknown()}};
}

QVariantMap Web3Dispatcher::getDirectApprovalInfo(const QString& requestId) const
{
    ZYR_ASSERT_MAIN_THREAD();
    auto it = m_pendingDirectApprovals.constFind(requestId);
    if (it == m_pendingDirectApprovals.cend())
        return {};
    const RequestContext& ctx = it.value();
    // `params` is what the dApp sent, before the method's preprocessing. An unknown id gives an
    // empty map above, and a call without a session simply lacks the session keys merged in below.
    QVariantMap info{{QStringLiteral("requestId"), ctx.requestId},
                     {QStringLiteral("method"), ctx.method},
                     {QStringLiteral("params"), ctx.params.toVariantMap()},
                     {QStringLiteral("createdAt"), ctx.createdAt}};
    info.insert(sessionInfo(ctx.session));
    return info;
}

QStringList Web3Dispatcher::availableMethods() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return Web3MethodRegistry::instance()->getMethodNames();
}

bool Web3Dispatcher::knowsSession(const QString& sessionId) const
{
    ZYR_ASSERT_MAIN_THREAD();
    // Retired sessions are kept in another map, so a session whose Web3 object is gone is unknown
    // here even while its last command still runs.
    return m_executionSessions.count(sessionId) != 0;
}

Web3ExecutionSession* Web3Dispatcher::getExecutionSession(IWeb3Session* web3Session)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!web3Session) {
        qCritical().noquote() << kTag << "getExecutionSession called with null session";
        return nullptr;
    }
    const QString id = web3Session->sessionId();
    auto it = m_executionSessions.find(id);
    if (it != m_executionSessions.end())
        return it->second.get();
    auto session = std::make_unique<Web3ExecutionSession>(web3Session);
    Web3ExecutionSession* raw = session.get();
    m_executionSessions[id] = std::move(session);
    // The registry gets a borrowed pointer; ownership stays in m_executionSessions. That is why
    // the entry has to be unregistered before it is destroyed or retired.
    CommandExecution::SessionRegistry::instance()->registerSession(raw);
    // Kept as a plain QObject pointer to tell sessions apart. When `destroyed` is emitted the
    // derived parts of the session are already gone, so the handler compares this address and does
    // not call through it. The id is captured for the same reason.
    const QObject* object = web3Session;
    connect(web3Session, &QObject::destroyed, this, [this, id, object] { onWeb3SessionDestroyed(id, object); });
    return raw;
}

// Cleans up in two steps: the session's held calls are answered and dropped, then its execution
// session is unregistered and either destroyed or retired.
void Web3Dispatcher::onWeb3SessionDestroyed(const QString& sessionId, const QObject* object)
{
    m_answers.remove(sessionId);
    // Calls still waiting for the user can no longer be answered through their session.
    const QStringList held = m_pendingDirectApprovals.keys();
    for (const QString& requestId : held) {
        const RequestContext ctx = m_pendingDirectApprovals.value(requestId);
        // Held calls are matched by object, not by session id, so a call of another session object
        // is not closed along with this one.
        if (static_cast<const QObject*>(ctx.session) != object)
            continue;
        m_pendingDirectApprovals.remove(requestId);
        m_offScreen.removeAll(requestId);
        fail(ctx, kRejected, QStringLiteral("Session closed"));
        emit directMethodApprovalWithdrawn(requestId);
    }
    auto it = m_executionSessions.find(sessionId);
    // The execution session is dropped only if it was made for the object that died; an entry tied
    // to another object under the same id stays.
    if (it == m_executionSessions.end() || static_cast<const QObject*>(it->second->web3Session()) != object)
        return;
    // Moved out before the erase so that the object outlives its map entry. If no active request
    // uses it, it is destroyed when this method returns.
    std::unique_ptr<Web3ExecutionSession> session = std::move(it->second);
    m_executionSessions.erase(it);
    CommandExecution::SessionRegistry::instance()->unregisterSession(session->sessionId());
    session->detach();
    for (const ActiveRequest& active : std::as_const(m_activeRequests)) {
        if (active.session == session.get()) {
            // A command still runs in it: keep it until that command answers.
            m_retiredSessions[session.get()] = std::move(session);
            return;
        }
    }
}

// Ends the bookkeeping of one command call and frees a retired session after its last one. An id
// that is not active is ignored. With two commands running in a retired session, the first to
// answer finds the other in the loop and returns; the second erases the session.
void Web3Dispatcher::finishActive(const QString& requestId)
{
    auto it = m_activeRequests.find(requestId);
    if (it == m_activeRequests.end())
        return;
    // Read before the erase destroys the entry. It is null for a call that stopped before its
    // command was sent, and then no retired session matches.
    const Web3ExecutionSession* session = it.value().session;
    m_activeRequests.erase(it);
    if (!m_retiredSessions.count(session))
        return;
    for (const ActiveRequest& active : std::as_const(m_activeRequests)) {
        if (active.session == session)
            return;
    }
    m_retiredSessions.erase(session);
}

// Converts the parameters, finds the execution session and the command, holds the call if the user
// must be asked, and otherwise hands it to the framework. The answer comes back through the two
// callbacks at the end. `approved` is true when the call returns from approveDirectMethod.
void Web3Dispatcher::dispatchCommandMethod(const RequestContext& ctx, Web3Method* method, bool approved)
{
    using CommandExecution::QuotaDecision;
    qDebug().noquote() << kTag << "Dispatching command method:" << ctx.method;
    // Counted as active from the start, with no session yet. Each way out below therefore has to
    // call finishActive, or activeRequestCount would stay too high.
    m_activeRequests.insert(ctx.requestId, ActiveRequest{ctx, nullptr});

    QString error;
    QVariantMap params = method->preprocessRequest(ctx.params, error);
    if (!error.isEmpty()) {
        qWarning().noquote() << kTag << "Preprocess error:" << error;
        finishActive(ctx.requestId);
        fail(ctx, kInvalidParams, error);
        return;
    }
    Web3ExecutionSession* session = getExecutionSession(ctx.session);
    if (!session) {
        qWarning().noquote() << kTag << "Failed to get execution session";
        finishActive(ctx.requestId);
        fail(ctx, kInternalError, QStringLiteral("Internal error: failed to create session"));
        return;
    }
    const auto* descriptor = CommandExecution::CommandRegistry::instance().findCommand(method->commandClass().toStdString());
    if (!descriptor) {
        // The command framework must never be handed a command it does not know.
        qWarning().noquote() << kTag << "Command not registered:" << method->commandClass();
        finishActive(ctx.requestId);
        fail(ctx, kInternalError, QStringLiteral("Command not found: %1").arg(method->commandClass()));
        return;
    }
    // A command that changes node or file state is put before the user by the framework for
    // every dApp session; holding it here as well would ask the user twice.
    if (method->requiresApproval() && !approved && !descriptor->changesState()) {
        // Only a call the quotas would let through silently is held here. With another decision
        // the call goes on to the framework, together with its session.
        const QuotaDecision decision = session->checkQuotas(descriptor, toQuotaParams(params));
        if (decision.decision == QuotaDecision::AutoApproved) {
            // A held call is not an active one. It leaves the active list now and is entered again
            // when approval starts this method over.
            finishActive(ctx.requestId);
            qInfo().noquote() << kTag << "Method requires approval:" << ctx.method;
            holdForApproval(ctx);
            return;
        }
    }
    // From here a command may be running in the session, and this pointer is what makes
    // onWeb3SessionDestroyed retire the session instead of destroying it.
    m_activeRequests[ctx.requestId].session = session;

    // The reserved keys always describe the method found, never what the dApp wrote.
    params.insert(QStringLiteral("_web3MethodName"), method->methodName());
    params.insert(QStringLiteral("_web3MethodAliases"), method->methodAliases());
    // Whatever preprocessing left under these two keys is dropped, and they are filled again from
    // the dApp's own parameters. An unsigned call thus carries neither, and signed data does not
    // travel without a signature.
    params.remove(QStringLiteral("_signature"));
    params.remove(QStringLiteral("_signedData"));
    const QJsonValue signature = ctx.params.value(QStringLiteral("_signature"));
    if (!signature.toVariant().toString().isEmpty()) {
        params.insert(QStringLiteral("_signature"), signature.toVariant());
        params.insert(QStringLiteral("_signedData"), ctx.params.value(QStringLiteral("_signedData")).toVariant());
    }

    // The framework may answer after the dispatcher is gone. The guard then reads null and the
    // callbacks return without touching the object or answering the caller.
    QPointer<Web3Dispatcher> self(this);
    CommandExecution::CommandRequest request;
    request.requestId = ctx.requestId;
    request.commandName = method->commandClass();
    request.params = params;
    request.session = session;
    request.createdAt = ZyrClock::now();
    // The context is captured by value because the caller's object and the m_activeRequests entry
    // may both be gone when the answer comes.
    request.onSuccess = [self, ctx, method](const ZyrJsonValue& answer) {
        if (!self)
            return;
        // A dApp's answer is JSON text in the end; the methods' response shapers take it in
        // that form.
        const QVariant result = Zyr::toQVariant(answer);
        qDebug().noquote() << kTag << "Request completed:" << ctx.method;
        // Done before the caller is answered, so its callback already sees the call as finished. A
        // retired session with no other command is freed here as well.
        self->finishActive(ctx.requestId);
        // A successful command can still carry an error in its text. It then takes the failure
        // path with kCommandError, and the method's postprocessing does not see it.
        const QString commandError = commandErrorOf(result);
        if (!commandError.isEmpty()) {
            qWarning().noquote() << kTag << "Command returned error:" << ctx.method << "-" << commandError;
            self->fail(ctx, kCommandError, commandError);
            return;
        }
        if (ctx.onResult)
            ctx.onResult(method->postprocessResponse(result));
        emit self->requestCompleted(ctx.requestId, true);
    };
    request.onError = [self, ctx](int code, const QString& message) {
        if (!self)
            return;
        qWarning().noquote() << kTag << "Request failed:" << ctx.method << "-" << message;
        self->finishActive(ctx.requestId);
        // The framework's own code and message go to the dApp unchanged.
        self->fail(ctx, code, message);
    };
    CommandExecution::AppCommandDispatcher::instance()->dispatch(request);
}

}  // namespace Web3
