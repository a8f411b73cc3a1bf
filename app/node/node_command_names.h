// The names of the node's exit and node-record removal commands, which the settings screen
// and the validator-registration stages run through the command client; the node family's
// registration header includes this one, so callers find them with the family's other names.
#pragma once

namespace ZyrCommandName {
inline constexpr char kNodeDel[] = "ZyrNodeDel";
inline constexpr char kNodeRestart[] = "ZyrNodeRestart";
}  // namespace ZyrCommandName
