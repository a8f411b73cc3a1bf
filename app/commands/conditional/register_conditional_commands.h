// The conditional-transaction query family.
#pragma once

class ZyrWorkerFactory;

// Registers ZyrTxCondHistoryCommand, ZyrTxCondInfoCommand and ZyrTxCondListCommand under their catalogue names.
void registerConditionalCommands(ZyrWorkerFactory& factory);
