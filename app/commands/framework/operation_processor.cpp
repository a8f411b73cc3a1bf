// The defaults of the operation processor interface; see operation_processor.h.
#include "app/commands/framework/operation_processor.h"

#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/command_descriptor.h"
#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/zyr_param_conversions.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace CommandExecution {

// Supplies what operation processors share: the interface's default answers and the helpers that
// build their starting context, error answer and display name. The defaults suit a processor with
// nothing to prepare, while one with its own approval steps overrides them, as
// QueuedWriteProcessor does with prepare and handleUserConfirmation. No state is kept here.
QString operationTypeName(OperationType type)
{
    switch (type) {
    case OperationType::Read:
        return QStringLiteral("Read");
    case OperationType::WriteQueued:
        return QStringLiteral("WriteQueued");
    case OperationType::WriteNoQueue:
        return QStringLiteral("WriteNoQueue");
    }
    return QStringLiteral("Unknown");
}

bool IOperationProcessor::prepare(ZyrManagerProvider*)
{
    return true;
}

QString IOperationProcessor::lastError() const
{
    return QString();
}

void IOperationProcessor::handleUserConfirmation(bool approved)
{
    if (approved)
        execute([](const ExecutionResult&) {});
    else
        cancel(QStringLiteral("User rejected"));
}

QObject* IOperationProcessor::asQObject()
{
    return nullptr;
}

OperationContext makeOperationContext(const CommandRequest& request, const QString& commandName,
                                      const QString& nodeUrl, const QString& nodeMode)
{
    OperationContext context;
    context.commandName = commandName.toStdString();
    context.bootstrapParams = Zyr::toParamMap(request.params);
    // Both maps start equal; QueuedWriteProcessor then completes effectiveParams in place and
    // leaves bootstrapParams as the request gave it.
    context.effectiveParams = context.bootstrapParams;
    context.nodeUrl = nodeUrl.toStdString();
    context.nodeMode = nodeMode.toStdString();
    context.requestId = request.requestId.toStdString();
    // A request may come without a session; sessionId then keeps its default.
    if (request.session)
        context.sessionId = request.session->sessionId();
    return context;
}

ZyrJsonValue processorErrorAnswer(int code, const QString& message)
{
    // For code 7 and message "x" the answer is {"error": "x", "errorCode": 7, "success": false},
    // so a caller with one callback can tell failure by "success".
    ZyrJsonObject error;
    error.insert("error", message.toUtf8().toStdString());
    error.insert("errorCode", code);
    error.insert("success", false);
    return ZyrJsonValue(std::move(error));
}

QString processorDisplayName(const ICommandDescriptor* descriptor, const QString& commandName)
{
    // A null descriptor and an empty description both end in the command name.
    const QString description = descriptor ? QString::fromStdString(descriptor->description()) : QString();
    return description.isEmpty() ? commandName : description;
}

}  // namespace CommandExecution
