// The names of the commands the framework floor itself treats apart (the dispatcher, the
// sessions' auto-approval, the transaction queue) and the confirmation formatters stand for.
// They belong to the families' tables, which sit on the floor above; the families'
// registration headers include this one, so a caller sees every name of a family in one
// ZyrCommandName namespace, and each name is written once.
#pragma once

namespace ZyrCommandName {
// The wallet family's
inline constexpr char kGetWalletInfo[] = "ZyrGetWalletInfoCommand";
inline constexpr char kMempoolCheck[] = "MempoolCheckCommand";
inline constexpr char kCreateWallet[] = "ZyrCreateWalletCommand";
inline constexpr char kCreateWalletNode[] = "ZyrCreateWalletNodeCommand";
inline constexpr char kCreatePassForWallet[] = "ZyrCreatePassForWallet";
inline constexpr char kWalletActivateOrDeactivate[] = "ZyrWalletActivateOrDeactivateCommand";
inline constexpr char kMigrateWallets[] = "ZyrMigrateWalletsCommand";
// The certificate family's
inline constexpr char kCreateCertificate[] = "CreateCertificateCommand";
inline constexpr char kCreateCertificateDirect[] = "CreateCertificateDirectCommand";
inline constexpr char kCopyCertificate[] = "CopyCertificateCommand";
inline constexpr char kDeleteCertificate[] = "DeleteCertificateCommand";
// The node family's
inline constexpr char kAddNode[] = "ZyrAddNodeCommand";
// The transaction family's
inline constexpr char kTxCond[] = "ZyrTxCond";
inline constexpr char kTxCondRefill[] = "ZyrTxCondRefill";
inline constexpr char kTxCondRemove[] = "ZyrTxCondRemove";
inline constexpr char kTxDexOrderCreate[] = "ZyrTxDexOrderCreate";
inline constexpr char kTxDexOrderRemove[] = "ZyrTxDexOrderRemove";
inline constexpr char kTxDexPurchase[] = "ZyrTxDexPurchase";
inline constexpr char kTxSharedHold[] = "ZyrTxSharedHold";
inline constexpr char kTxSharedRefill[] = "ZyrTxSharedRefill";
inline constexpr char kTxSharedTake[] = "ZyrTxSharedTake";
inline constexpr char kTxSharedSign[] = "ZyrTxSharedSign";
inline constexpr char kTxSrvDexOrderCreate[] = "ZyrTxSrvDexOrderCreate";
// The removal of an operation from the transaction queue (its confirmation names the transfer).
inline constexpr char kRemoveTransactionsQueue[] = "ZyrRemoveTransactionsQueueCommand";
inline constexpr char kTxSrvDexOrderUpdate[] = "ZyrTxSrvDexOrderUpdate";
inline constexpr char kTxSrvDexOrderRemove[] = "ZyrTxSrvDexOrderRemove";
inline constexpr char kTxSrvDexCancelAll[] = "ZyrTxSrvDexCancelAll";
inline constexpr char kTxSrvDexPurchase[] = "ZyrTxSrvDexPurchase";
inline constexpr char kTxSrvDexPurchaseAuto[] = "ZyrTxSrvDexPurchaseAuto";
inline constexpr char kTxSrvDexPurchaseMulti[] = "ZyrTxSrvDexPurchaseMulti";
inline constexpr char kTxSrvDexMigrate[] = "ZyrTxSrvDexMigrate";
inline constexpr char kTxVoting[] = "ZyrTxVoting";
inline constexpr char kTxVote[] = "ZyrTxVote";
inline constexpr char kTxStakeLock[] = "ZyrTxStakeLock";
inline constexpr char kTxStakeTake[] = "ZyrTxStakeTake";
inline constexpr char kTxStakeDelegate[] = "ZyrTxStakeDelegate";
inline constexpr char kTxStakeInvalidate[] = "ZyrTxStakeInvalidate";
inline constexpr char kTxOrderStaker[] = "ZyrTxOrderStaker";
}  // namespace ZyrCommandName
