// How the transaction queue has its commands carried out. The queue asks a wallet's balance
// and the mempool state through the command dispatcher, and hands transaction commands to the
// worker pool; both go through this interface so that tests (and the queue's own users) can
// put a runner of their own in place. Answers arrive on the main thread as the command's
// JSON answer, a value.
#pragma once

#include "app/commands/framework/operation_context.h"
#include "app/json/json_value.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class ZyrJsonObject;

namespace CommandExecution {
class IExecutionSession;
}

class ZyrQueueCommandRunner {
public:
    using Answer = std::function<void(const ZyrJsonValue&)>;

    virtual ~ZyrQueueCommandRunner();

    // Runs `command` through the dispatcher for `session` (borrowed, may be null). A request
    // the dispatcher refuses is answered with {"error", "errorCode"} and no "result".
    virtual void dispatch(const QString& command, const QVariantMap& params,
                          CommandExecution::IExecutionSession* session, Answer answer) = 0;
    // Runs the transaction command `command` with `context` on the worker pool.
    virtual void run(const QString& command, const ZyrJsonObject& params,
                     const CommandExecution::OperationContext& context,
                     CommandExecution::IExecutionSession* session, Answer answer) = 0;
};

// The runner over the application's command framework: the dispatcher, and the task runner's
// worker pool (whose unknown-name answer is the JSON string "Invalid task name").
class ZyrFrameworkQueueCommandRunner : public ZyrQueueCommandRunner {
public:
    void dispatch(const QString& command, const QVariantMap& params, CommandExecution::IExecutionSession* session,
                  Answer answer) override;
    void run(const QString& command, const ZyrJsonObject& params, const CommandExecution::OperationContext& context,
             CommandExecution::IExecutionSession* session, Answer answer) override;
};
