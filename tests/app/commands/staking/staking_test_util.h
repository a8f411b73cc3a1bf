// Running a staking, poll or queue command once, as the task runner does (fresh object from
// the worker factory, operation context set, executeCommand once), and the command lines the
// fake node received.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/staking/register_staking_commands.h"
#include "app/json/json_document.h"
#include "tests/fakenode/fakenode_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace StakingCommandTest {

inline ZyrJsonValue runValue(const std::string& name, const ZyrJsonObject& params, const std::string& nodeUrl,
                            CommandExecution::IExecutionSession* session = nullptr)
{
    registerStakingQueryCommands(ZyrWorkerFactory::instance());
    std::unique_ptr<ZyrAbstractCommand> command(ZyrWorkerFactory::instance().createWorker(name));
    EXPECT_NE(command, nullptr) << name;
    if (!command)
        return ZyrJsonValue();
    CommandExecution::OperationContext context;
    context.nodeUrl = nodeUrl;
    command->setOperationContext(context);
    command->setSession(session);
    return command->executeCommand(params);
}

// The compact answer text of `name` run with the parameters `paramsJson`.
inline std::string run(const std::string& name, const std::string& paramsJson, const std::string& nodeUrl = "")
{
    return ZyrJsonDocument(runValue(name, ZyrJsonDocument::fromJson(paramsJson).object(), nodeUrl)).toJson();
}

inline ZyrJsonObject runObject(const std::string& name, const std::string& paramsJson, const std::string& nodeUrl = "")
{
    return runValue(name, ZyrJsonDocument::fromJson(paramsJson).object(), nodeUrl).toObject();
}

// The command lines the node received, in order, as words joined by one blank.
inline std::vector<std::string> lines(ZyrFakeNode& node)
{
    std::vector<std::string> out;
    for (const QJsonValue& r : node.records()) {
        QStringList words;
        for (const QJsonValue& w : r.toObject().value(QStringLiteral("words")).toArray())
            words << w.toString();
        out.push_back(words.join(QLatin1Char(' ')).toStdString());
    }
    return out;
}

}  // namespace StakingCommandTest
