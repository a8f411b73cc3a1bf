// The transaction family's one registration point: every command class of
// app/commands/transactions, made by name through the worker factory under its catalogue
// name. The shell calls it once at start-up on the main thread, before commands are
// dispatched.
#pragma once

class ZyrWorkerFactory;

void registerTransactionCommands(ZyrWorkerFactory& factory);

// The names of the family's commands, as callers and the catalogue know them.
namespace ZyrCommandName {
inline constexpr char kTxCreate[] = "ZyrTxCreate";
inline constexpr char kTxCond[] = "ZyrTxCond";
inline constexpr char kTxCondRefill[] = "ZyrTxCondRefill";
inline constexpr char kTxCondRemove[] = "ZyrTxCondRemove";
inline constexpr char kTxDexOrderRemove[] = "ZyrTxDexOrderRemove";
inline constexpr char kTxJson[] = "ZyrTxJson";
inline constexpr char kTxDexOrderCreate[] = "ZyrTxDexOrderCreate";
inline constexpr char kTxDexPurchase[] = "ZyrTxDexPurchase";
inline constexpr char kTxStakeLock[] = "ZyrTxStakeLock";
inline constexpr char kTxStakeTake[] = "ZyrTxStakeTake";
inline constexpr char kTxStakeDelegate[] = "ZyrTxStakeDelegate";
inline constexpr char kTxStakeInvalidate[] = "ZyrTxStakeInvalidate";
inline constexpr char kTxOrderStaker[] = "ZyrTxOrderStaker";
inline constexpr char kTxVoting[] = "ZyrTxVoting";
inline constexpr char kTxVote[] = "ZyrTxVote";
inline constexpr char kTxSharedHold[] = "ZyrTxSharedHold";
inline constexpr char kTxSharedRefill[] = "ZyrTxSharedRefill";
inline constexpr char kTxSharedTake[] = "ZyrTxSharedTake";
inline constexpr char kTxSharedSign[] = "ZyrTxSharedSign";
inline constexpr char kTxSrvDexOrderCreate[] = "ZyrTxSrvDexOrderCreate";
inline constexpr char kTxSrvDexOrderRemove[] = "ZyrTxSrvDexOrderRemove";
inline constexpr char kTxSrvDexOrderUpdate[] = "ZyrTxSrvDexOrderUpdate";
inline constexpr char kTxSrvDexCancelAll[] = "ZyrTxSrvDexCancelAll";
inline constexpr char kTxSrvDexPurchase[] = "ZyrTxSrvDexPurchase";
inline constexpr char kTxSrvDexPurchaseMulti[] = "ZyrTxSrvDexPurchaseMulti";
inline constexpr char kTxSrvDexPurchaseAuto[] = "ZyrTxSrvDexPurchaseAuto";
inline constexpr char kTxSrvDexMigrate[] = "ZyrTxSrvDexMigrate";
}  // namespace ZyrCommandName
