// The wallet and mempool commands of this folder, made by name through the worker factory.
#pragma once

class ZyrWorkerFactory;

namespace ZyrWalletCommands {

// Registers every command class of app/commands/wallet under its catalogue name (its class
// name). Call once at start-up on the main thread, before commands are dispatched.
void registerWorkers(ZyrWorkerFactory& factory);

}  // namespace ZyrWalletCommands
