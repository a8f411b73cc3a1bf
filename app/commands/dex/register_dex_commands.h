// The DEX family's one registration point: every query class of app/commands/dex, made by
// name through the worker factory under its catalogue name. The shell calls it once at
// start-up on the main thread, before commands are dispatched.
#pragma once

class ZyrWorkerFactory;

void registerDexCommands(ZyrWorkerFactory& factory);

// The names of the family's commands, as callers and the catalogue know them.
namespace ZyrCommandName {
inline constexpr char kGetSrvDexPairs[] = "ZyrGetSrvDexPairsCommand";
inline constexpr char kGetSrvDexOrders[] = "ZyrGetSrvDexOrdersCommand";
inline constexpr char kGetSrvDexOrderBook[] = "ZyrGetSrvDexOrderBookCommand";
inline constexpr char kGetSrvDexStatus[] = "ZyrGetSrvDexStatusCommand";
inline constexpr char kGetSrvDexMarketRate[] = "ZyrGetSrvDexMarketRateCommand";
inline constexpr char kGetSrvDexMarketStats[] = "ZyrGetSrvDexMarketStatsCommand";
inline constexpr char kGetSrvDexTvl[] = "ZyrGetSrvDexTvlCommand";
inline constexpr char kGetSrvDexSpread[] = "ZyrGetSrvDexSpreadCommand";
inline constexpr char kGetSrvDexVolume[] = "ZyrGetSrvDexVolumeCommand";
inline constexpr char kGetSrvDexSlippage[] = "ZyrGetSrvDexSlippageCommand";
inline constexpr char kGetSrvDexHistory[] = "ZyrGetSrvDexHistoryCommand";
inline constexpr char kGetSrvDexPurchaseAutoDryRun[] = "ZyrGetSrvDexPurchaseAutoDryRunCommand";
inline constexpr char kGetSrvDexFindMatches[] = "ZyrGetSrvDexFindMatchesCommand";
}  // namespace ZyrCommandName
