// Running a console, log or conditional-transaction command once, as the task runner does
// (fresh object from the worker factory, operation context and session set, executeCommand
// once), and the command lines the fake node received.
#pragma once

#include "app/commands/conditional/register_conditional_commands.h"
#include "app/commands/console/register_console_commands.h"
#include "app/commands/framework/execution_session.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/json/json_document.h"
#include "tests/app/commands/command_run_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ConsoleCommandTest {

// A dApp-like session: its state-changing reads were shown to the user for approval.
class ScriptSession : public CommandExecution::ExecutionSessionBase {
public:
    ScriptSession() : ExecutionSessionBase("script-test") {}
    CommandExecution::SessionSource source() const override { return CommandExecution::SessionSource::Script; }
    std::string protocolId() const override { return "script"; }
};

inline std::unique_ptr<ZyrAbstractCommand> make(const std::string& name, const std::string& nodeUrl)
{
    registerConsoleCommands(ZyrWorkerFactory::instance());
    registerConditionalCommands(ZyrWorkerFactory::instance());
    return makeCommandAt(name, nodeUrl);
}

// The answer of `name` run with the parameters `paramsJson`. With a session, the context's
// parameters are the text forms a dispatched request would carry.
inline ZyrJsonValue runValue(const std::string& name, const std::string& paramsJson, const std::string& nodeUrl,
                             CommandExecution::IExecutionSession* session = nullptr)
{
    const std::unique_ptr<ZyrAbstractCommand> command = make(name, nodeUrl);
    if (!command)
        return ZyrJsonValue();
    const ZyrJsonObject params = ZyrJsonDocument::fromJson(paramsJson).object();
    if (session) {
        CommandExecution::OperationContext context = command->operationContext();
        context.bootstrapParams = Zyr::toParamMap(Zyr::toQVariantMap(params));
        context.effectiveParams = context.bootstrapParams;
        command->setOperationContext(context);
        command->setSession(session);
    }
    return command->executeCommand(params);
}

inline std::string run(const std::string& name, const std::string& paramsJson, const std::string& nodeUrl,
                       CommandExecution::IExecutionSession* session = nullptr)
{
    return ZyrJsonDocument(runValue(name, paramsJson, nodeUrl, session)).toJson();
}

// The command lines the node received, in order, as words joined by one blank.
inline std::vector<std::string> lines(ZyrFakeNode& node)
{
    return fakeNodeLines(node);
}

}  // namespace ConsoleCommandTest
