// The network family's one registration point: every command class of app/commands/network
// (network list, state and status, the networks manager's list, the fee query), made by name
// through the worker factory under its catalogue name. The shell calls it once at start-up on
// the main thread, before commands are dispatched.
#pragma once

class ZyrWorkerFactory;

void registerNetworkCommands(ZyrWorkerFactory& factory);

// The names of the family's commands, as callers and the catalogue know them.
namespace ZyrCommandName {
inline constexpr char kGetListNetworks[] = "ZyrGetListNetworksCommand";
inline constexpr char kGetNetworksState[] = "ZyrGetNetworksStateCommand";
inline constexpr char kGetNetworkStatus[] = "ZyrGetNetworkStatusCommand";
inline constexpr char kGetListNetworkManager[] = "ZyrGetListNetworkManager";
inline constexpr char kGetFee[] = "ZyrGetFeeCommand";
inline constexpr char kNetId[] = "ZyrNetIdCommand";
inline constexpr char kNetworkGoTo[] = "ZyrNetworkGoToCommand";
}  // namespace ZyrCommandName
