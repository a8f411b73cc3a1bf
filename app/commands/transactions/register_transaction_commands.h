// The transaction family's one registration point: every command class of
// app/commands/transactions, made by name through the worker factory under its catalogue
// name. The shell calls it once at start-up on the main thread, before commands are
// dispatched.
#pragma once

class ZyrWorkerFactory;

void registerTransactionCommands(ZyrWorkerFactory& factory);
