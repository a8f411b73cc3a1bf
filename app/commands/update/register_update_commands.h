// The update family's one registration point: every command class of app/commands/update,
// made by name through the worker factory. The shell calls it once at start-up on the main
// thread, before commands are dispatched.
#pragma once

class ZyrWorkerFactory;

void registerUpdateCommands(ZyrWorkerFactory& factory);

// The names of the family's commands, as callers and the catalogue know them.
namespace ZyrCommandName {
inline constexpr char kCheckUrlWithHttpClient[] = "ZyrCheckUrlWithHttpClient";
}  // namespace ZyrCommandName
