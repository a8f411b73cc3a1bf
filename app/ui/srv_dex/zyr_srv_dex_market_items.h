// The market records of the order-book DEX screens and their list models: trading pairs,
// points of the price line, market statistics, candles, order-book levels and the slippage
// preview of a market order (zyr_srv_dex_record.h says what they share).
//
// Members are in field-table order: member i is role 256 + i of the record's list model and
// field 0 also answers the display role. Prices and amounts are decimal texts, so sorting a
// model by one of them orders it as text ("10.1" before "9.5"); only double members carry
// floating-point numbers. A default record has every text empty, every number 0 and every flag
// false, except a candle's isGreen, which is true.
#pragma once

#include "app/ui/srv_dex/zyr_srv_dex_record.h"


// A trading pair; key baseToken, quoteToken, network.
class ZyrSrvDexPairItem : public ZyrSrvDexRecord<ZyrSrvDexPairItem> {
public:
    QString baseToken;
    QString quoteToken;
    QString network;
    QString feeAmount;
    QString feeTicker;
    QString feeType;
    QString displayText; // "BASE/QUOTE"
    qint64 netIdBase = 0;
    qint64 netIdQuote = 0;

    static std::span<const ZyrField<ZyrSrvDexPairItem>> fieldTable();
    auto key() const { return std::tie(baseToken, quoteToken, network); }
};

// One point of the price line; key time. Several trades may share one second, and the chart
// holder loads the line into an emptied model: those points are all kept.
class ZyrSrvDexPriceItem : public ZyrSrvDexRecord<ZyrSrvDexPriceItem> {
public:
    static constexpr bool keepsRepeatedKeys = true;

    qint64 time = 0; // seconds since the Unix epoch
    double price = 0;
    QString priceText;

    static std::span<const ZyrField<ZyrSrvDexPriceItem>> fieldTable();
    auto key() const { return std::tie(time); }
};

// Market statistics of a pair; key currentPrice, so a new current price is a new row.
class ZyrSrvDexStatsItem : public ZyrSrvDexRecord<ZyrSrvDexStatsItem> {
public:
    QString currentPrice;
    QString priceChange;
    QString vwap;
    QString spot;
    QString volumeBase;
    QString volumeQuote;
    qint64 tradesCount = 0;
    QString spread;
    QString bestAsk;
    QString bestBid;
    QString midPrice;
    QString tvl;
    QString tvlToken;
    qint64 asksCount = 0;
    qint64 bidsCount = 0;
    qint64 totalOrders = 0;

    static std::span<const ZyrField<ZyrSrvDexStatsItem>> fieldTable();
    auto key() const { return std::tie(currentPrice); }
};

// One candle of the price chart; key time. The prices run open, close, high, low.
class ZyrSrvDexCandleItem : public ZyrSrvDexRecord<ZyrSrvDexCandleItem> {
public:
    qint64 time = 0; // start of the interval, seconds since the Unix epoch
    double open = 0;
    double close = 0;
    double high = 0;
    double low = 0;
    double volume = 0;
    bool isGreen = true; // closed at or above its opening price
    qint64 firstTradeTs = 0;
    qint64 lastTradeTs = 0;
    QString firstTxHash;
    QString lastTxHash;

    static std::span<const ZyrField<ZyrSrvDexCandleItem>> fieldTable();
    auto key() const { return std::tie(time); }
};

// One price level of one side of the order book; key price and side, as texts, so "1.50" and
// "1.5" are two levels.
class ZyrSrvDexOrderBookItem : public ZyrSrvDexRecord<ZyrSrvDexOrderBookItem> {
public:
    QString price;
    QString volumeBase;
    QString volumeQuote;
    QString amount;
    QString total;
    double depth = 0; // share of the depth bar, 0 to 1
    QString side;
    qint64 ordersCount = 0;

    static std::span<const ZyrField<ZyrSrvDexOrderBookItem>> fieldTable();
    auto key() const { return std::tie(price, side); }
};

// The preview of a market order against the book; key effectivePrice and spend.
class ZyrSrvDexSlippageResult : public ZyrSrvDexRecord<ZyrSrvDexSlippageResult> {
public:
    QString effectivePrice;
    QString bestPrice;
    QString slippage;
    QString slippagePct;
    QString priceImpact;
    QString receive;
    QString spend;
    qint64 levelsUsed = 0;
    bool totallyFilled = false;
    bool hasLiquidity = false;
    QString side;
    QString pair;

    static std::span<const ZyrField<ZyrSrvDexSlippageResult>> fieldTable();
    auto key() const { return std::tie(effectivePrice, spend); }
};

ZYR_SRV_DEX_RECORD_TYPE(ZyrSrvDexPairItem);
ZYR_SRV_DEX_RECORD_TYPE(ZyrSrvDexPriceItem);
ZYR_SRV_DEX_RECORD_TYPE(ZyrSrvDexStatsItem);
ZYR_SRV_DEX_RECORD_TYPE(ZyrSrvDexCandleItem);
ZYR_SRV_DEX_RECORD_TYPE(ZyrSrvDexOrderBookItem);
ZYR_SRV_DEX_RECORD_TYPE(ZyrSrvDexSlippageResult);

using ZyrSrvDexPairModel = ZyrGenericModel<ZyrSrvDexPairItem>;
using ZyrSrvDexPriceModel = ZyrGenericModel<ZyrSrvDexPriceItem>;
using ZyrSrvDexStatsModel = ZyrGenericModel<ZyrSrvDexStatsItem>;
using ZyrSrvDexCandleModel = ZyrGenericModel<ZyrSrvDexCandleItem>;
using ZyrSrvDexOrderBookModel = ZyrGenericModel<ZyrSrvDexOrderBookItem>; // one side of the book
using ZyrSrvDexSlippageModel = ZyrGenericModel<ZyrSrvDexSlippageResult>;
