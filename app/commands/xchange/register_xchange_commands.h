// The exchange-service family's one registration point: the order list, token pairs, average
// rate, rate history and transaction list queries and the order removal, made by name through
// the worker factory under their catalogue names. The shell calls it once at start-up.
#pragma once

class ZyrWorkerFactory;

void registerXchangeCommands(ZyrWorkerFactory& factory);

// The names of the family's commands, as callers and the catalogue know them.
namespace ZyrCommandName {
inline constexpr char kGetXchangeOrdersList[] = "ZyrGetXchangeOrdersList";
inline constexpr char kGetXchangeTokenPair[] = "ZyrGetXchangeTokenPair";
inline constexpr char kGetXchangeTokenPriceAverage[] = "ZyrGetXchangeTokenPriceAverage";
inline constexpr char kGetXchangeTokenPriceHistory[] = "ZyrGetXchangeTokenPriceHistory";
inline constexpr char kGetXchangeTxList[] = "ZyrGetXchangeTxList";
inline constexpr char kXchangeOrderRemoveTemp[] = "ZyrXchangeOrderRemoveTempCommand";
}  // namespace ZyrCommandName
