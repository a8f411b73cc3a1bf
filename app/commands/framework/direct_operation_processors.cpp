// Read and unqueued-write processors; see direct_operation_processors.h.
#include "app/commands/framework/direct_operation_processors.h"

#include "app/core/zyr_thread_checks.h"
#include "app/commands/framework/command_descriptor.h"
#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/zyr_command_framework.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/formatters/zyr_ui_formatter_factory.h"
#include "app/json/json_document.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QStringList>

namespace CommandExecution {

namespace {

// One code serves every cancellation, be it a user's rejection, a busy approval slot or shutdown;
// the message tells them apart.
constexpr int kCancelledCode = -32001;

}  // namespace

// Two names are kept: the worker's name runs the task and picks the formatter, while the requested
// name appears in the log. The tag is kept as a bare pointer, so it must outlive the processor and
// its pending callbacks, as the string literals passed below do.
DirectOperationProcessor::DirectOperationProcessor(const CommandRequest& request, const ICommandDescriptor* descriptor,
                                                   const NodeConfig& nodeConfig, QObject* parent, const char* tag,
                                                   bool successFallback)
    : QObject(parent),
      m_tag(tag),
      m_successFallback(successFallback),
      m_requestedCommandName(request.commandName),
      m_commandName(descriptor ? QString::fromStdString(descriptor->workerClassName()) : request.commandName),
      m_userParams(request.params),
      m_jsonParams(request.jsonParams.isEmpty() ? Zyr::toJsonObject(request.params) : request.jsonParams),
      m_session(request.session),
      m_descriptor(descriptor),
      m_nodeConfig(nodeConfig),
      m_onSuccess(request.onSuccess),
      m_onError(request.onError)
{
    ZYR_ASSERT_MAIN_THREAD();
    m_context = makeOperationContext(request, request.commandName, nodeConfig.nodeUrl, nodeConfig.nodeMode);
}

DirectOperationProcessor::~DirectOperationProcessor() = default;

QString DirectOperationProcessor::shutdownMessage()
{
    return QStringLiteral("Application is shutting down");
}

QString DirectOperationProcessor::displayName() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return processorDisplayName(m_descriptor, m_commandName);
}

QVariantMap DirectOperationProcessor::uiDisplayData() const
{
    ZYR_ASSERT_MAIN_THREAD();
    return ZyrUIFormatterFactory::instance()->format(m_commandName, m_context);
}

// Starts the task and returns; the result arrives later in one of the two lambdas. It can run once
// only, because the JSON parameters are moved into the runner.
void DirectOperationProcessor::execute(Completion completion)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_executing || m_finished) {
        qWarning() << m_tag << "Already" << (m_finished ? "finished:" : "executing:") << m_requestedCommandName;
        return;
    }
    // Set before the task is handed over, so a second execute or a late user answer is turned away
    // from then on.
    m_executing = true;
    m_completion = completion;
    // The processor may be deleted while the task runs. The guarded pointer then reads null, and
    // the name, tag and text are captured separately so that the loss can still be logged.
    QPointer<DirectOperationProcessor> self(this);
    const char* tag = m_tag;
    const char* lost = m_successFallback ? "(onSuccess will NOT be called - response lost!)"
                                         : "(onSuccess will NOT be called - Web3 response lost!)";
    // The callbacks are the processor's own: taken from it when the result comes, not copied
    // into the hand-off (the task runner logs the completion).
    auto handoff = [self, requested = m_requestedCommandName, tag, lost](const ZyrJsonValue& result) {
        if (!self) {
            qCritical() << tag << "CALLBACK_LOST processor deleted before callback," << "command:" << requested
                        << lost;
            return;
        }
        // The operation was cancelled in the meantime and the caller has had its answer, so the
        // late result is dropped.
        if (self->m_finished)
            return;
        // Moved into a local, so the function being called stays alive even if the callback
        // deletes the processor.
        const std::function<void(const ZyrJsonValue&)> onSuccess = std::move(self->m_onSuccess);
        const Completion done = self->m_completion;
        if (onSuccess)
            onSuccess(result);
        if (done)
            done(ExecutionResult{true, result, 0, QString()});
        // Tested again because either callback may have deleted the processor.
        if (self)
            self->finish();
    };
    auto dropped = [self] {
        if (self)
            self->cancel(shutdownMessage());
    };
    ZyrTaskRunner::run(m_commandName.toStdString(), std::move(m_jsonParams), m_context, m_session,
                       std::move(handoff), std::move(dropped));
}

// Ends the operation from the caller's side. A task already handed to the runner is not stopped
// here; its result is discarded when it arrives.
void DirectOperationProcessor::cancel(const QString& reason)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (m_finished)
        return;
    qInfo() << m_tag << "Cancelled:" << m_requestedCommandName << "reason:" << reason;
    // The translation context is the class name reported by the object's own meta-object.
    const QString message =
        reason.isEmpty() ? QCoreApplication::translate(metaObject()->className(), "Operation cancelled") : reason;
    m_lastError = message;
    // The caller is told once: through onError if there is one, else, for processors with the
    // fallback, through onSuccess with an error answer. The completion is called in addition to
    // either.
    if (m_onError) {
        m_onError(kCancelledCode, message);
    } else if (m_successFallback && m_onSuccess) {
        m_onSuccess(processorErrorAnswer(kCancelledCode, message));
    }
    if (m_completion)
        m_completion(ExecutionResult{false, ZyrJsonValue(), kCancelledCode, message});
    finish();
}

void DirectOperationProcessor::handleUserConfirmation(bool approved)
{
    ZYR_ASSERT_MAIN_THREAD();
    // One answer per operation: a second answer would run the command twice or cancel one
    // that already runs.
    if (m_executing || m_finished) {
        qWarning() << m_tag << "Answer ignored, operation already" << (m_finished ? "finished:" : "executing:")
                   << m_requestedCommandName;
        return;
    }
    if (approved) {
        qInfo() << m_tag << "User approved:" << m_requestedCommandName;
        execute(m_completion);
    } else {
        cancel(QCoreApplication::translate(metaObject()->className(), "User rejected the operation"));
    }
}

void DirectOperationProcessor::finish()
{
    // Set before the signal, so a slot that calls cancel or confirms again finds the operation
    // closed.
    m_finished = true;
    emit finished();
    // Deferred deletion, because the methods that led here are still on the stack.
    deleteLater();
}

// Without the fallback, a cancelled read whose request has no onError leaves the caller without an
// answer, and only the completion hears of it.
ReadOperationProcessor::ReadOperationProcessor(const CommandRequest& request, const ICommandDescriptor* descriptor,
                                               const NodeConfig& nodeConfig, QObject* parent)
    : DirectOperationProcessor(request, descriptor, nodeConfig, parent, "[ReadOperationProcessor]", false)
{
    ZYR_ASSERT_MAIN_THREAD();
}

// With the fallback, a cancelled write that has only onSuccess still gets an answer, which carries
// the cancel code and message.
NoQueueWriteProcessor::NoQueueWriteProcessor(const CommandRequest& request, const ICommandDescriptor* descriptor,
                                             const NodeConfig& nodeConfig, QObject* parent)
    : DirectOperationProcessor(request, descriptor, nodeConfig, parent, "[NoQueueWriteProcessor]", true)
{
    ZYR_ASSERT_MAIN_THREAD();
}

}  // namespace CommandExecution
