// The conditional-transaction query family.
#pragma once

class ZyrWorkerFactory;

// Registers ZyrTxCondHistoryCommand and ZyrTxCondInfoCommand under their catalogue names.
void registerConditionalCommands(ZyrWorkerFactory& factory);
