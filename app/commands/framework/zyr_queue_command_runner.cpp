// The transaction queue's command runner over the command framework; see zyr_queue_command_runner.h.
#include "app/commands/framework/zyr_queue_command_runner.h"

#include "app/commands/framework/app_command_dispatcher.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/framework/zyr_task_runner.h"

ZyrQueueCommandRunner::~ZyrQueueCommandRunner() = default;

void ZyrFrameworkQueueCommandRunner::dispatch(const QString& command, const QVariantMap& params,
                                              CommandExecution::IExecutionSession* session, Answer answer)
{
    // Without an error callback the dispatcher answers a refusal on the success callback,
    // as {"error", "errorCode"} without "result".
    CommandExecution::AppCommandDispatcher::instance()->dispatch(
        CommandExecution::CommandRequest::forSession(command, params, session, std::move(answer), nullptr));
}

void ZyrFrameworkQueueCommandRunner::run(const QString& command, const ZyrJsonObject& params,
                                         const CommandExecution::OperationContext& context,
                                         CommandExecution::IExecutionSession* session, Answer answer)
{
    ZyrTaskRunner::run(command.toStdString(), params, context, session, [answer](const ZyrJsonValue& result) {
        if (answer)
            answer(result);
    });
}
