// The catalogue of the built-in commands. Each command family declares its commands in one
// table of CommandRow (command_table.h) beside its registration function
// (register<Family>Commands, app/commands/<family>/), and hands it to registerTable, which
// enters every row's descriptor in the command registry and its class in the worker factory
// in one step: a catalogue name always has a class. The shell wires the families once at
// start-up, on the main thread, before any request.
#pragma once

#include "app/commands/framework/command_descriptor.h"
#include "app/commands/framework/command_table.h"
#include "app/commands/framework/zyr_worker_factory.h"

#include <span>
#include <string>
#include <vector>

class ZyrCommandRegistrar {
public:
    // A command family's table: each row's descriptor goes to the command registry and its
    // class to `factory`. Handing the same table in again only renews the creators.
    static void registerTable(ZyrWorkerFactory& factory, std::span<const CommandExecution::CommandRow> rows);
    // Every name of the tables handed in so far, in the order they came, each once.
    static std::vector<std::string> catalogueCommands();
};

namespace CommandExecution {

// One registration outside the families' tables (probe and benchmark commands); `creator`
// may be empty, and the dispatcher then answers "Command '<name>' is not available yet".
// Descriptors get no aliases and the requires-enrichment flag set.
void registerCommandEntry(const std::string& name, ZyrWorkerFactory::Creator creator, CommandType type,
                          const std::string& category, ApprovalRequirement approval, const std::string& description,
                          bool usesTransactionQueue, bool skipResourceExistsCheck, bool changesState = false);

}  // namespace CommandExecution
