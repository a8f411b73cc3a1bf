// The one place where a dApp's call is carried out once a protocol has accepted it: the
// method is found in the catalogue, checked against the session's allow-list, and either runs
// its own code (at once, or after the user's approval) or runs its command through the
// command framework in the dApp's execution session.
//
// The dispatcher owns one execution session per Web3 session, registered with the framework's
// session registry while the Web3 session object lives. Held approvals of a session that goes
// away are answered and dropped; an execution session still used by a running command is kept
// (detached from its Web3 session) until that command answers. Main thread only; no locks.
#pragma once

#include "app/commands/framework/session_quota.h"
#include "app/core/zyr_thread_checks.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>

namespace Web3 {

class IWeb3Session;
class Web3ExecutionSession;
class Web3Method;

class Web3Dispatcher : public QObject {
    Q_OBJECT
public:
    struct RequestContext {
        QString requestId;
        QString method;  // as the dApp sent it
        QJsonObject params;
        IWeb3Session* session = nullptr;  // borrowed
        std::function<void(const QJsonValue&)> onResult;
        std::function<void(int, const QString&)> onError;
        QDateTime createdAt;
    };

    static constexpr int kMethodNotFound = -32601;
    static constexpr int kInvalidParams = -32602;
    static constexpr int kInternalError = -32603;
    static constexpr int kRejected = -32003;
    static constexpr int kCommandError = -32000;
    // Calls one session may keep waiting for the user at a time.
    static constexpr int kMaxPendingApprovalsPerSession = 16;
    // Calls of one session the user rejected in a row, after which the screens offer to
    // disconnect it (once per session); meanwhile its held calls wait off the screen.
    static constexpr int kRejectionsBeforeOffer = 3;

    explicit Web3Dispatcher(QObject* parent = nullptr);
    ~Web3Dispatcher() override;

    void dispatch(const RequestContext& ctx);
    CommandExecution::QuotaDecision checkMethodPermission(const QString& methodName, IWeb3Session* web3Session,
                                                          const QJsonObject& params) const;
    void approveDirectMethod(const QString& requestId);
    void rejectDirectMethod(const QString& requestId, const QString& reason = QString());
    // The held call's dApp stopped waiting: it leaves the approvals without running
    // (directMethodApprovalWithdrawn); false when no such call is held.
    bool withdrawHeld(const QString& requestId);
    QVariantMap getDirectApprovalInfo(const QString& requestId) const;
    QStringList pendingDirectApprovalIds() const { ZYR_ASSERT_MAIN_THREAD(); return m_pendingDirectApprovals.keys(); }
    // The user's answer to rejectionOfferRequired: keep the session (its held calls are
    // shown again, and it is not offered again) or not (its held calls are refused; the
    // caller ends the session).
    void answerRejectionOffer(const QString& sessionId, bool keep);
    QStringList availableMethods() const;
    // Null for a null session; made and registered on first use.
    Web3ExecutionSession* getExecutionSession(IWeb3Session* web3Session);
    Web3ExecutionSession* registerSessionInRegistry(IWeb3Session* web3Session)
    {
        ZYR_ASSERT_MAIN_THREAD();
        return getExecutionSession(web3Session);
    }
    // Whether a live Web3 session with this id has been seen by the dispatcher.
    bool knowsSession(const QString& sessionId) const;
    int activeRequestCount() const { ZYR_ASSERT_MAIN_THREAD(); return static_cast<int>(m_activeRequests.size()); }

signals:
    void requestCompleted(QString requestId, bool success);
    void directMethodApprovalRequired(QString requestId);
    // A held call was answered without the user (its session ended), or waits off the screen
    // while its session's rejection offer is open; its popup goes away.
    void directMethodApprovalWithdrawn(QString requestId);
    // The user rejected kRejectionsBeforeOffer calls of one session in a row: `info` names the
    // session as getDirectApprovalInfo does ("sessionId", "sessionName", "sessionUrl",
    // "sessionProtocol", "sessionLocalProgram", "sessionAskerUnknown") and "rejected".
    void rejectionOfferRequired(QVariantMap info);

private:
    struct ActiveRequest {
        RequestContext ctx;
        Web3ExecutionSession* session = nullptr;
    };

    void dispatchDirectMethod(const RequestContext& ctx, Web3Method* method);
    void dispatchCommandMethod(const RequestContext& ctx, Web3Method* method, bool approved);
    void holdForApproval(const RequestContext& ctx);
    void fail(const RequestContext& ctx, int code, const QString& message);
    void onWeb3SessionDestroyed(const QString& sessionId, const QObject* object);
    void finishActive(const QString& requestId);

    // What the user answered one session's held calls, by session id.
    struct Answers {
        int rejectedInARow = 0;
        bool offerOpen = false;  // its held calls wait off the screen
        bool offered = false;  // told once
    };
    static QVariantMap sessionInfo(const IWeb3Session* session);
    std::map<QString, std::unique_ptr<Web3ExecutionSession>> m_executionSessions;
    QMap<QString, Answers> m_answers;
    // Held calls kept off the screen while their session's offer is open, oldest first.
    QStringList m_offScreen;
    // Sessions whose Web3 session is gone while a command still runs in them.
    std::map<const Web3ExecutionSession*, std::unique_ptr<Web3ExecutionSession>> m_retiredSessions;
    QMap<QString, ActiveRequest> m_activeRequests;
    QMap<QString, RequestContext> m_pendingDirectApprovals;
};

}  // namespace Web3
