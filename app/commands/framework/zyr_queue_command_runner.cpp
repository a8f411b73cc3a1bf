// The transaction queue's command runner over the command framework; see zyr_queue_command_runner.h.
#include "app/commands/framework/zyr_queue_command_runner.h"

#include "app/commands/framework/zyr_command_framework.h"
#include "app/json/json_value.h"

#include <QJsonDocument>
#include <QJsonObject>

ZyrQueueCommandRunner::~ZyrQueueCommandRunner() = default;

void ZyrFrameworkQueueCommandRunner::dispatch(const QString& command, const QVariantMap& params,
                                              CommandExecution::IExecutionSession* /*session*/, Answer answer)
{
    auto onError = [answer](int code, const QString& message) {
        const QJsonObject o{{QStringLiteral("error"), message}, {QStringLiteral("errorCode"), code}};
        if (answer)
            answer(QJsonDocument(o).toJson(QJsonDocument::Compact));
    };
    CommandExecution::AppCommandDispatcher::instance()->dispatch(
        CommandExecution::CommandRequest::forSystem(command, params, answer, onError));
}

void ZyrFrameworkQueueCommandRunner::run(const QString& command, const ZyrJsonObject& params,
                                         const CommandExecution::OperationContext& /*context*/,
                                         CommandExecution::IExecutionSession* session, Answer answer)
{
    // Until the worker pool takes commands by name, the transaction command goes through the
    // dispatcher like the queue's other commands.
    QVariantMap map;
    for (const auto& [key, value] : params.members())
        map.insert(QString::fromStdString(key), QString::fromStdString(value.toString()));
    dispatch(command, map, session, std::move(answer));
}
