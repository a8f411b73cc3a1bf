// The processors of requests that do not go through the transaction queue: a read command
// (ReadOperationProcessor) or an unqueued write (NoQueueWriteProcessor). Each carries one
// request to the task runner and the command's result back to the caller's callbacks, as a
// variant (objects and arrays as their compact JSON text); a cancel answers -32001.
//
// The two are twins over one base: same fields, construction, execution and completion. They
// differ in their operation type, their log tag and in cancel, where the unqueued write falls
// back to the success callback (indented JSON {"error", "errorCode", "success"}) when the
// request has no error callback.
//
// Life: made by the factory, owned by its maker until executed or handed to the approval
// bridge; then it owns itself and ends (finished(), deleteLater) exactly once, after its
// result, its cancel, or when the task runner's shutdown cuts its command off (then it is
// cancelled with "Application is shutting down"). Main thread only; the command body runs on
// a worker with its own copies of the parameters and context.
#pragma once

#include "app/commands/framework/operation_processor.h"
#include "app/core/zyr_thread_checks.h"
#include "app/commands/framework/ports.h"

#include <QObject>

#include <functional>

namespace CommandExecution {

class ICommandDescriptor;
struct CommandRequest;

class DirectOperationProcessor : public QObject, public IOperationProcessor {
    Q_OBJECT
public:
    QString commandName() const override { ZYR_ASSERT_MAIN_THREAD(); return m_commandName; }
    QString displayName() const override;
    QVariantMap userParams() const override { ZYR_ASSERT_MAIN_THREAD(); return m_userParams; }
    QVariantMap effectiveParams() const override { ZYR_ASSERT_MAIN_THREAD(); return m_userParams; }
    const OperationContext& operationContext() const override { ZYR_ASSERT_MAIN_THREAD(); return m_context; }
    IExecutionSession* session() const override { ZYR_ASSERT_MAIN_THREAD(); return m_session; }
    bool prepare(ZyrManagerProvider*) override { ZYR_ASSERT_MAIN_THREAD(); return true; }
    bool isReady() const override { ZYR_ASSERT_MAIN_THREAD(); return true; }
    QString lastError() const override { ZYR_ASSERT_MAIN_THREAD(); return m_lastError; }
    void execute(Completion completion) override;
    void cancel(const QString& reason) override;
    void handleUserConfirmation(bool approved) override;
    QVariantMap uiDisplayData() const override;
    QObject* asQObject() override { ZYR_ASSERT_MAIN_THREAD(); return this; }

    // The message of a cancel caused by the task runner's shutdown.
    static QString shutdownMessage();

signals:
    void finished();

protected:
    // `tag` starts every log record; `successFallback` makes cancel answer through the success
    // callback when the request has no error callback.
    DirectOperationProcessor(const CommandRequest& request, const ICommandDescriptor* descriptor,
                             const NodeConfig& nodeConfig, QObject* parent, const char* tag, bool successFallback);
    ~DirectOperationProcessor() override;

private:
    void finish();

    const char* m_tag;
    bool m_successFallback;
    bool m_executing = false;
    bool m_finished = false;
    QString m_requestedCommandName;
    QString m_commandName;
    QVariantMap m_userParams;
    ZyrJsonObject m_jsonParams;  // m_userParams in the JSON model, handed to the runner once
    IExecutionSession* m_session = nullptr;
    const ICommandDescriptor* m_descriptor = nullptr;
    NodeConfig m_nodeConfig;
    OperationContext m_context;
    std::function<void(const ZyrJsonValue&)> m_onSuccess;
    std::function<void(int, const QString&)> m_onError;
    QString m_lastError;
    Completion m_completion;
};

class ReadOperationProcessor : public DirectOperationProcessor {
    Q_OBJECT
public:
    ReadOperationProcessor(const CommandRequest& request, const ICommandDescriptor* descriptor,
                           const NodeConfig& nodeConfig, QObject* parent = nullptr);
    OperationType operationType() const override { ZYR_ASSERT_MAIN_THREAD(); return OperationType::Read; }
};

class NoQueueWriteProcessor : public DirectOperationProcessor {
    Q_OBJECT
public:
    NoQueueWriteProcessor(const CommandRequest& request, const ICommandDescriptor* descriptor,
                          const NodeConfig& nodeConfig, QObject* parent = nullptr);
    OperationType operationType() const override { ZYR_ASSERT_MAIN_THREAD(); return OperationType::WriteNoQueue; }
};

}  // namespace CommandExecution
