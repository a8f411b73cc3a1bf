// The contract of one command request in flight once the dispatcher has accepted it: an
// operation processor knows its command, parameters and operation context, can complete its
// data before the user sees it, describes itself for the approval dialog, and finally
// executes or is cancelled.
//
// A processor is a QObject that also implements IOperationProcessor (its second base);
// asQObject() gives the QObject view, which declares one signal, finished(). Ownership: the
// caller that made the processor owns it until it executes it or hands it to the approval
// bridge; from then on the processor owns itself: after delivering its result, its cancel or
// its error it emits finished() and schedules its own deletion (deleteLater). Nobody
// deletes it directly after that point. Processors live on the main thread.
#pragma once

#include "app/commands/framework/operation_context.h"
#include "app/json/json_value.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <cstdint>
#include <functional>

class QObject;
class ZyrManagerProvider;

namespace CommandExecution {

class IExecutionSession;

enum class OperationType : int32_t { Read = 0, WriteQueued = 1, WriteNoQueue = 2 };

// "Read", "WriteQueued", "WriteNoQueue"; "Unknown" for any other value.
QString operationTypeName(OperationType type);

// How an operation ended, for the completion callback of execute().
struct ExecutionResult {
    bool success = false;
    ZyrJsonValue data;  // the result; Null on failure
    int32_t errorCode = 0;
    QString errorMessage;
};

class IOperationProcessor {
public:
    using Completion = std::function<void(const ExecutionResult&)>;

    virtual ~IOperationProcessor() = default;

    // The descriptor's worker name, or the request's command name without a descriptor.
    virtual QString commandName() const = 0;
    virtual OperationType operationType() const = 0;
    // The descriptor's description when it has one, else the command name.
    virtual QString displayName() const = 0;
    // The parameters as the caller gave them.
    virtual QVariantMap userParams() const = 0;
    // The parameters the command will run with.
    virtual QVariantMap effectiveParams() const = 0;
    virtual const OperationContext& operationContext() const = 0;
    // Borrowed; may be null.
    virtual IExecutionSession* session() const = 0;
    // Completes the operation's data before approval or execution; false means it cannot go
    // on and lastError() tells why. The default has nothing to complete.
    virtual bool prepare(ZyrManagerProvider* dataManager);
    virtual bool isReady() const = 0;
    virtual QString lastError() const;
    // Starts the operation; its outcome reaches the request's callbacks first, then
    // `completion` (which may be empty).
    virtual void execute(Completion completion) = 0;
    // Ends the operation without running it and reports the failure to the request and to
    // the completion callback of a pending execute.
    virtual void cancel(const QString& reason) = 0;
    // The user's answer from the approval bridge. The default executes on approval (with a
    // completion that does nothing) and cancels with "User rejected" otherwise.
    virtual void handleUserConfirmation(bool approved);
    // The confirmation markup ("head", "body") for the approval dialog.
    virtual QVariantMap uiDisplayData() const = 0;
    // The processor's QObject view (carrying finished(), and approvalChanged() when what the
    // approval shows can change while it waits); the default has none.
    virtual QObject* asQObject();
    // A word the approval shows above its rows (a fee that changed, a locked wallet); empty
    // for none. While approvalBlocked() is true a Confirm is not carried out.
    virtual QString approvalNotice() const { return QString(); }
    virtual bool approvalBlocked() const { return false; }
    // Still waiting for the user's answer (nothing under way): it may be withdrawn.
    virtual bool awaitsApproval() const { return true; }
};

struct CommandRequest;
class ICommandDescriptor;

// The context every processor starts from: `commandName`, both parameter maps from the
// request's parameters (as texts), the node address and mode, the request id and the
// session's id.
OperationContext makeOperationContext(const CommandRequest& request, const QString& commandName,
                                      const QString& nodeUrl, const QString& nodeMode);
// What a caller without an error callback receives on its success callback: the object
// {"error", "errorCode", "success": false}.
ZyrJsonValue processorErrorAnswer(int code, const QString& message);
// The descriptor's description, or `commandName` when there is none.
QString processorDisplayName(const ICommandDescriptor* descriptor, const QString& commandName);

}  // namespace CommandExecution
