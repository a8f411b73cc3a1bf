// One row per command: the table a command family hands to ZyrCommandRegistrar::registerTable,
// which enters the row's descriptor in the command registry and its class in the worker
// factory in the same step, so a catalogue name always has a class and a class always has a
// descriptor. Rows are plain constants; a family's table is a static array beside its
// registration function.
#pragma once

#include "app/commands/framework/command_descriptor.h"

#include <string>

class ZyrAbstractCommand;

namespace CommandExecution {

// Reads need no approval. Queued writes go through the per-wallet transaction queue; direct
// writes do not.
enum class CommandKind {
    Read,
    QueuedWrite,
    DirectWrite
};

// Row flags.
enum CommandFlag : unsigned {
    kNoFlags = 0,
    kSkipResourceCheck = 1,  // the dispatcher does not ask whether the named wallet exists
    kChangesState = 2,       // a read that changes node or file state
};

struct CommandRow {
    const char* name;
    ZyrAbstractCommand* (*make)(const std::string& name);
    CommandKind kind;
    const char* category;
    ApprovalRequirement approval;
    unsigned flags;
};

// The `make` of a command class constructed from its name.
template <class Command>
ZyrAbstractCommand* makeCommand(const std::string& name)
{
    return new Command(name);
}

}  // namespace CommandExecution
