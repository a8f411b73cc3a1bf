// Running a network, fee or DEX command once, as the task runner does (fresh object from the
// worker factory, operation context set, executeCommand once), and the command lines the fake
// node received.
#pragma once

#include "app/commands/dex/register_dex_commands.h"
#include "app/commands/framework/zyr_abstract_command.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/network/register_network_commands.h"
#include "app/json/json_document.h"
#include "tests/app/commands/command_run_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace NetworkCommandTest {

inline std::unique_ptr<ZyrAbstractCommand> make(const std::string& name, const std::string& nodeUrl)
{
    registerNetworkCommands(ZyrWorkerFactory::instance());
    registerDexCommands(ZyrWorkerFactory::instance());
    return makeCommandAt(name, nodeUrl);
}

// The compact answer text of `name` run with the parameters `paramsJson`.
inline std::string run(const std::string& name, const std::string& paramsJson, const std::string& nodeUrl)
{
    const std::unique_ptr<ZyrAbstractCommand> command = make(name, nodeUrl);
    if (!command)
        return std::string();
    return ZyrJsonDocument(command->executeCommand(ZyrJsonDocument::fromJson(paramsJson).object())).toJson();
}

// The command lines the node received, in order, as words joined by one blank.
inline std::vector<std::string> lines(ZyrFakeNode& node)
{
    return fakeNodeLines(node);
}

}  // namespace NetworkCommandTest
