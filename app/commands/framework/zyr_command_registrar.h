// The catalogue of the built-in commands and its registration. One registration enters,
// under the command's name (its class name), a creator in the worker factory and a
// descriptor in the command registry. registerAllCommands registers the whole catalogue
// once per process; it runs on the main thread at start-up, before any request.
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

// Constructing one registers the command class `Command`, built from its registered name.
template <class Command>
class UnifiedCommandRegistrar {
public:
    UnifiedCommandRegistrar(const std::string& name, CommandType type, const std::string& category,
                            ApprovalRequirement approval, const std::string& description, bool usesTransactionQueue,
                            bool skipResourceExistsCheck)
    {
        registerCommandEntry(
            name, [](const std::string& n) -> ZyrAbstractCommand* { return new Command(n); }, type, category, approval,
            description, usesTransactionQueue, skipResourceExistsCheck);
    }
};

}  // namespace CommandExecution
