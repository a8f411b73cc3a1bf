// Running a node-family command once, as the task runner does, against the fake node; the
// command lines the node received. The network family's helpers do the work.
#pragma once

#include "app/commands/node/register_node_commands.h"
#include "tests/app/commands/network/network_test_util.h"

namespace NodeCommandTest {

inline std::string run(const std::string& name, const std::string& paramsJson, const std::string& nodeUrl)
{
    registerNodeCommands(ZyrWorkerFactory::instance());
    return NetworkCommandTest::run(name, paramsJson, nodeUrl);
}

using NetworkCommandTest::lines;

}  // namespace NodeCommandTest
