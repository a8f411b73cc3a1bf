// The catalogue of the built-in commands and its registration. registerAllCommands enters
// the descriptor of every catalogue command in the command registry, once per process; it
// runs on the main thread at start-up, before any request. The command classes themselves
// reach the worker factory through their family's one registration function
// (register<Family>Commands, app/commands/<family>/), which the shell calls after it.
//
// A catalogue command whose class is not built yet keeps its descriptor but has no creator;
// the dispatcher then answers "Command '<name>' is not available yet".
#pragma once

#include "app/commands/framework/command_descriptor.h"
#include "app/commands/framework/zyr_worker_factory.h"

#include <string>
#include <vector>

class ZyrCommandRegistrar {
public:
    // The first call registers the catalogue; later calls do nothing and log nothing.
    static void registerAllCommands();
    static bool registered();
    // Every catalogue command name, in catalogue order.
    static std::vector<std::string> catalogueCommands();
    // The catalogue commands the worker factory has no creator for (so the dispatcher answers
    // "not available yet"), in catalogue order.
    static std::vector<std::string> unavailableCommands();
};

namespace CommandExecution {

// One registration; `creator` may be empty (the command's class is not built yet).
// Descriptors get no aliases and the requires-enrichment flag set.
void registerCommandEntry(const std::string& name, ZyrWorkerFactory::Creator creator, CommandType type,
                          const std::string& category, ApprovalRequirement approval, const std::string& description,
                          bool usesTransactionQueue, bool skipResourceExistsCheck, bool changesState = false);

}  // namespace CommandExecution
