// The exchange-service family's one registration point: the order list, token pairs, average
// rate, rate history and transaction list queries and the order removal, made by name through
// the worker factory under their catalogue names. The shell calls it once at start-up.
#pragma once

class ZyrWorkerFactory;

void registerXchangeCommands(ZyrWorkerFactory& factory);
