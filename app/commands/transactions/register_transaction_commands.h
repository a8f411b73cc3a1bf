// The transaction family's one registration point: every command class of
// app/commands/transactions, made by name through the worker factory under its catalogue
// name. The shell calls it once at start-up on the main thread, before commands are
// dispatched.
#pragma once

#include "app/commands/framework/command_names.h"

class ZyrWorkerFactory;

void registerTransactionCommands(ZyrWorkerFactory& factory);

// The names of the family's commands, as callers and the catalogue know them (those the
// floors below name too are in the headers included above).
namespace ZyrCommandName {
inline constexpr char kTxCreate[] = "ZyrTxCreate";
inline constexpr char kTxJson[] = "ZyrTxJson";
}  // namespace ZyrCommandName
