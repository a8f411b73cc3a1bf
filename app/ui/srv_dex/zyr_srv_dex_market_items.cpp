/*
 * Pairs the members of each market record class with their field names in constexpr tables. The
 * tables are private to this unit; fieldTable() hands them out as read-only spans, which is how
 * generic code learns a record's members. Row order carries meaning, since it sets the role
 * numbers of the list models, so a new member takes the same place in its class and in its table.
 * A member left out of its table still compiles but is absent from the span.
 */
#include "app/ui/srv_dex/zyr_srv_dex_market_items.h"

#include "app/ui/models/zyr_generic_fields.h"

namespace {

using Pair = ZyrSrvDexPairItem;
// The array length is deduced, so an added row lengthens the span by itself. A row put in the
// middle shifts the roles after it: netIdBase is row 7 and so role 263.
constexpr ZyrField<Pair> s_pairFields[] = {
    zyrField<&Pair::baseToken>("baseToken"),     zyrField<&Pair::quoteToken>("quoteToken"),
    zyrField<&Pair::network>("network"),         zyrField<&Pair::feeAmount>("feeAmount"),
    zyrField<&Pair::feeTicker>("feeTicker"),     zyrField<&Pair::feeType>("feeType"),
    zyrField<&Pair::displayText>("displayText"), zyrField<&Pair::netIdBase>("netIdBase"),
    zyrField<&Pair::netIdQuote>("netIdQuote"),
};

using Price = ZyrSrvDexPriceItem;
// Time comes first, so the display role answers the seconds and not priceText.
constexpr ZyrField<Price> s_priceFields[] = {
    zyrField<&Price::time>("time"),
    zyrField<&Price::price>("price"),
    zyrField<&Price::priceText>("priceText"),
};

using Stats = ZyrSrvDexStatsItem;
constexpr ZyrField<Stats> s_statsFields[] = {
    zyrField<&Stats::currentPrice>("currentPrice"),
    zyrField<&Stats::priceChange>("priceChange"),
    zyrField<&Stats::vwap>("vwap"),
    zyrField<&Stats::spot>("spot"),
    zyrField<&Stats::volumeBase>("volumeBase"),
    zyrField<&Stats::volumeQuote>("volumeQuote"),
    zyrField<&Stats::tradesCount>("tradesCount"),
    zyrField<&Stats::spread>("spread"),
    zyrField<&Stats::bestAsk>("bestAsk"),
    zyrField<&Stats::bestBid>("bestBid"),
    zyrField<&Stats::midPrice>("midPrice"),
    zyrField<&Stats::tvl>("tvl"),
    zyrField<&Stats::tvlToken>("tvlToken"),
    zyrField<&Stats::asksCount>("asksCount"),
    zyrField<&Stats::bidsCount>("bidsCount"),
    zyrField<&Stats::totalOrders>("totalOrders"),
};

using Candle = ZyrSrvDexCandleItem;
// Close stands before high and low, as in the class: close is role 258, high 259 and low 260.
constexpr ZyrField<Candle> s_candleFields[] = {
    zyrField<&Candle::time>("time"),
    zyrField<&Candle::open>("open"),
    zyrField<&Candle::close>("close"),
    zyrField<&Candle::high>("high"),
    zyrField<&Candle::low>("low"),
    zyrField<&Candle::volume>("volume"),
    zyrField<&Candle::isGreen>("isGreen"),
    zyrField<&Candle::firstTradeTs>("firstTradeTs"),
    zyrField<&Candle::lastTradeTs>("lastTradeTs"),
    zyrField<&Candle::firstTxHash>("firstTxHash"),
    zyrField<&Candle::lastTxHash>("lastTxHash"),
};

using Level = ZyrSrvDexOrderBookItem;
// The order-book reader fills amount and total with the texts of volumeBase and volumeQuote, yet
// each has its own row and therefore its own role.
constexpr ZyrField<Level> s_levelFields[] = {
    zyrField<&Level::price>("price"),
    zyrField<&Level::volumeBase>("volumeBase"),
    zyrField<&Level::volumeQuote>("volumeQuote"),
    zyrField<&Level::amount>("amount"),
    zyrField<&Level::total>("total"),
    zyrField<&Level::depth>("depth"),
    zyrField<&Level::side>("side"),
    zyrField<&Level::ordersCount>("ordersCount"),
};

using Slippage = ZyrSrvDexSlippageResult;
constexpr ZyrField<Slippage> s_slippageFields[] = {
    zyrField<&Slippage::effectivePrice>("effectivePrice"),
    zyrField<&Slippage::bestPrice>("bestPrice"),
    zyrField<&Slippage::slippage>("slippage"),
    zyrField<&Slippage::slippagePct>("slippagePct"),
    zyrField<&Slippage::priceImpact>("priceImpact"),
    zyrField<&Slippage::receive>("receive"),
    zyrField<&Slippage::spend>("spend"),
    zyrField<&Slippage::levelsUsed>("levelsUsed"),
    zyrField<&Slippage::totallyFilled>("totallyFilled"),
    zyrField<&Slippage::hasLiquidity>("hasLiquidity"),
    zyrField<&Slippage::side>("side"),
    zyrField<&Slippage::pair>("pair"),
};

} // namespace

// The span points into an array of static storage, so it stays valid for the whole run and callers
// own nothing.
std::span<const ZyrField<Pair>> Pair::fieldTable() { return s_pairFields; }
std::span<const ZyrField<Price>> Price::fieldTable() { return s_priceFields; }
std::span<const ZyrField<Stats>> Stats::fieldTable() { return s_statsFields; }
std::span<const ZyrField<Candle>> Candle::fieldTable() { return s_candleFields; }
std::span<const ZyrField<Level>> Level::fieldTable() { return s_levelFields; }
std::span<const ZyrField<Slippage>> Slippage::fieldTable() { return s_slippageFields; }

// A new record type needs its line here, its ZYR_SRV_DEX_RECORD_TYPE line in the header and its
// ZYR_SRV_DEX_MODEL_INSTANCES line beside the models.
ZYR_SRV_DEX_RECORD_INSTANCES(ZyrSrvDexPairItem);
ZYR_SRV_DEX_RECORD_INSTANCES(ZyrSrvDexPriceItem);
ZYR_SRV_DEX_RECORD_INSTANCES(ZyrSrvDexStatsItem);
ZYR_SRV_DEX_RECORD_INSTANCES(ZyrSrvDexCandleItem);
ZYR_SRV_DEX_RECORD_INSTANCES(ZyrSrvDexOrderBookItem);
ZYR_SRV_DEX_RECORD_INSTANCES(ZyrSrvDexSlippageResult);
