// The staking, poll and transaction-queue family's one registration point: every command
// class of app/commands/staking, made by name through the worker factory under its
// catalogue name. The shell calls it once at start-up on the main thread.
#pragma once

#include "app/commands/framework/command_names.h"  // kRemoveTransactionsQueue

class ZyrWorkerFactory;

void registerStakingQueryCommands(ZyrWorkerFactory& factory);

// The names of the family's commands, as callers and the catalogue know them.
namespace ZyrCommandName {
inline constexpr char kGetListKeys[] = "ZyrGetListKeysCommand";
inline constexpr char kGetReward[] = "ZyrGetRewardCommand";
inline constexpr char kGetSrvStakeCheck[] = "ZyrGetSrvStakeCheck";
inline constexpr char kCreateStakeOrder[] = "ZyrCreateStakeOrder";
inline constexpr char kSrvStakeRemove[] = "ZyrSrvStakeRemove";
inline constexpr char kVoitingList[] = "ZyrVoitingListCommand";
inline constexpr char kVoitingDump[] = "ZyrVoitingDumpCommand";
inline constexpr char kGetQueueList[] = "ZyrGetQueueListCommand";
inline constexpr char kCheckQueueTransaction[] = "ZyrCheckQueueTransactionCommand";
inline constexpr char kTransactionsInfoQueue[] = "ZyrTransactionsInfoQueueCommand";
inline constexpr char kCreateOrderValidator[] = "ZyrCreateOrderValidatorCommand";
}  // namespace ZyrCommandName
