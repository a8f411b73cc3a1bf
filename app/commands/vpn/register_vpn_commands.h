// The VPN family's one registration point: ZyrCreateVPNOrder and ZyrGetVpnServerListCommand,
// made by name through the worker factory under their catalogue names. The shell calls it
// once at start-up on the main thread, before commands are dispatched.
#pragma once

class ZyrWorkerFactory;

void registerVpnCommands(ZyrWorkerFactory& factory);

// The names of the family's commands, as callers and the catalogue know them.
namespace ZyrCommandName {
inline constexpr char kCreateVPNOrder[] = "ZyrCreateVPNOrder";
inline constexpr char kGetVpnServerList[] = "ZyrGetVpnServerListCommand";
}  // namespace ZyrCommandName
