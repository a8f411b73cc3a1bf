// The wallet family's one registration point: every command class of app/commands/wallet
// (wallet lists, info, creation, passwords, activation, files, addresses, outputs, lookups,
// shared funds, mempool and history), made by name through the worker factory under its
// catalogue name. The shell calls it once at start-up on the main thread, before commands
// are dispatched.
#pragma once

class ZyrWorkerFactory;

void registerWalletCommands(ZyrWorkerFactory& factory);
