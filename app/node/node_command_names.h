// The names of the two node commands that run outside the command framework
// (Zyr::NodeCommands, zyr_node_commands.h); the node family's registration header includes
// this one, so callers find them with the family's other names.
#pragma once

namespace ZyrCommandName {
inline constexpr char kNodeDel[] = "ZyrNodeDel";
inline constexpr char kNodeRestart[] = "ZyrNodeRestart";
}  // namespace ZyrCommandName
