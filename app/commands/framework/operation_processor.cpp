// The defaults of the operation processor interface; see operation_processor.h.
#include "app/commands/framework/operation_processor.h"

namespace CommandExecution {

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

bool IOperationProcessor::prepare(ZyrDataManager*)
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

}  // namespace CommandExecution
