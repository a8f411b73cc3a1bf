// Running a registered wallet command once, as the task runner does.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/wallet/register_wallet_commands.h"
#include "app/json/json_document.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Runs one command by its registered name: it registers the wallet commands itself, so a test
// needs no setup, then creates the command, sets its context and executes it once. The node
// address goes only into the context, not into the parameters. An unknown name fails the test
// without stopping it and answers a null value.
inline ZyrJsonValue runWalletCommand(const std::string& name, const std::string& paramsJson,
                                     const std::string& nodeUrl = std::string())
{
    registerWalletCommands(ZyrWorkerFactory::instance());
    std::unique_ptr<ZyrAbstractCommand> command(ZyrWorkerFactory::instance().createWorker(name));
    EXPECT_NE(command, nullptr) << name;
    if (!command)
        return ZyrJsonValue();
    CommandExecution::OperationContext context;
    context.nodeUrl = nodeUrl;
    command->setOperationContext(context);
    return command->executeCommand(ZyrJsonDocument::fromJson(paramsJson).object());
}

inline std::string runWalletCommandJson(const std::string& name, const std::string& paramsJson,
                                        const std::string& nodeUrl = std::string())
{
    return ZyrJsonDocument(runWalletCommand(name, paramsJson, nodeUrl)).toJson();
}
