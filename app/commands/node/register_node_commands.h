// The node family's one registration point: every command class of app/commands/node (token
// list, block count and signed blocks, node list, node addresses and dump, node add, delete,
// restart, version and data removal, service orders and limits), made by name through the
// worker factory under its catalogue name. The shell calls it once at start-up on the main
// thread, before commands are dispatched.
#pragma once

#include "app/commands/framework/command_names.h"
#include "app/node/node_command_names.h"

class ZyrWorkerFactory;

void registerNodeCommands(ZyrWorkerFactory& factory);

// The names of the family's commands, as callers and the catalogue know them (those the
// floors below name too are in the headers included above).
namespace ZyrCommandName {
inline constexpr char kGetListTokens[] = "ZyrGetListTokensCommand";
inline constexpr char kBlockCount[] = "ZyrBlockCountCommand";
inline constexpr char kBlockListSigned[] = "ZyrBlockListSignedCommand";
inline constexpr char kNodeList[] = "ZyrNodeListCommand";
inline constexpr char kGetNodeIP[] = "ZyrGetNodeIPCommand";
inline constexpr char kNodeDump[] = "ZyrNodeDumpCommand";
inline constexpr char kGetNodeVersion[] = "ZyrGetNodeVersionCommand";
inline constexpr char kRemoveChainsOrGdb[] = "ZyrRemoveChainsOrGdbCommand";
inline constexpr char kGetListOrders[] = "ZyrGetListOrdersCommand";
inline constexpr char kGetServiceLimits[] = "ZyrGetServiceLimitsCommand";
}  // namespace ZyrCommandName
