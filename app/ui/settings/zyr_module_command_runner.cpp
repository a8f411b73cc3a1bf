// Command runner of the settings objects; see zyr_module_command_runner.h.
#include "app/ui/settings/zyr_module_command_runner.h"

#include "app/commands/framework/zyr_command_framework.h"

#include <QPointer>

namespace Zyr::ModuleCommands {

namespace {

Runner& s_runner()
{
    static Runner runner;
    return runner;
}

void s_dispatch(const QString& command, const QVariantMap& params, bool systemSession, Result onResult)
{
    using CommandExecution::CommandRequest;
    const CommandRequest request = systemSession ? CommandRequest::forSystem(command, params, onResult, {})
                                                 : CommandRequest::forUI(command, params, onResult, {});
    CommandExecution::AppCommandDispatcher::instance()->dispatch(request);
}

}  // namespace

void run(const QString& command, const QVariantMap& params, bool systemSession, QObject* receiver, Result onResult)
{
    Result guarded;
    if (onResult) {
        QPointer<QObject> guard(receiver);
        guarded = [guard, onResult](const QVariant& result) {
            if (guard)
                onResult(result);
        };
    }
    if (s_runner())
        s_runner()(command, params, systemSession, std::move(guarded));
    else
        s_dispatch(command, params, systemSession, std::move(guarded));
}

void setRunner(Runner runner)
{
    s_runner() = std::move(runner);
}

}  // namespace Zyr::ModuleCommands
