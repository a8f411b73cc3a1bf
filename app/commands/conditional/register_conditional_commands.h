// The conditional-transaction query family.
#pragma once

class ZyrWorkerFactory;

// Registers ZyrTxCondHistoryCommand, ZyrTxCondInfoCommand and ZyrTxCondListCommand under their catalogue names.
void registerConditionalCommands(ZyrWorkerFactory& factory);

// The names of the family's commands, as callers and the catalogue know them.
namespace ZyrCommandName {
inline constexpr char kTxCondHistory[] = "ZyrTxCondHistoryCommand";
inline constexpr char kTxCondInfo[] = "ZyrTxCondInfoCommand";
inline constexpr char kTxCondList[] = "ZyrTxCondListCommand";
}  // namespace ZyrCommandName
