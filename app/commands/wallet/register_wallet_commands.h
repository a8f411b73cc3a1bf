// The wallet family's one registration point: every command class of app/commands/wallet
// (wallet lists, info, creation, passwords, activation, files, addresses, outputs, lookups,
// shared funds, mempool and history), made by name through the worker factory under its
// catalogue name. The shell calls it once at start-up on the main thread, before commands
// are dispatched.
#pragma once

#include "app/commands/framework/command_names.h"

class ZyrWorkerFactory;

void registerWalletCommands(ZyrWorkerFactory& factory);

// The names of the family's commands, as callers and the catalogue know them (those the
// floors below name too are in the headers included above).
namespace ZyrCommandName {
inline constexpr char kGetListWalletsApp[] = "ZyrGetListWalletsAppCommand";
inline constexpr char kGetListWalletsNode[] = "ZyrGetListWalletsNodeCommand";
inline constexpr char kGetWalletInfoQueue[] = "ZyrGetWalletInfoQueueCommand";
inline constexpr char kGetListWalletManager[] = "ZyrGetListWalletManager";
inline constexpr char kGetWalletInfoManager[] = "ZyrGetWalletInfoManager";
inline constexpr char kTransactionList[] = "ZyrTransactionListCommand";
inline constexpr char kMempoolList[] = "ZyrMempoolListCommand";
inline constexpr char kGetWalletHistory[] = "ZyrGetWalletHistoryCommand";
inline constexpr char kLedgerTxHash[] = "ZyrLedgerTxHashCommand";
inline constexpr char kGetTxHistoryByTx[] = "ZyrGetTxHistoryByTx";
inline constexpr char kGetWalletAddress[] = "ZyrGetWalletAddressCommand";
inline constexpr char kRemoveWallet[] = "ZyrRemoveWalletCommand";
inline constexpr char kMoveWallet[] = "ZyrMoveWalletCommand";
inline constexpr char kGetWalletOutputs[] = "ZyrGetWalletOutputsCommand";
inline constexpr char kWalletSharedList[] = "ZyrWalletSharedListCommand";
inline constexpr char kWalletSharedInfo[] = "ZyrWalletSharedInfoCommand";
}  // namespace ZyrCommandName
