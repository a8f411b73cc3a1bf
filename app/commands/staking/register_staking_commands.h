// The staking, poll and transaction-queue family's one registration point: every command
// class of app/commands/staking, made by name through the worker factory under its
// catalogue name. The shell calls it once at start-up on the main thread.
#pragma once

class ZyrWorkerFactory;

void registerStakingQueryCommands(ZyrWorkerFactory& factory);
