// The order records of the order-book DEX screens and their list models: open orders (all
// orders, the wallet's own with their pending operations, and its order history), orders of
// the older exchange service offered for migration, the wallet's order summaries and trade
// events (zyr_srv_dex_record.h says what they share).
//
// Members are in field-table order: member i is role 256 + i of the record's list model and
// field 0 also answers the display role. Amounts, prices, rates and date texts are texts and
// sort as text; filledPct is a double in the two order records but a whole percent in a trade
// event. A default record has every text empty, every number 0 and every flag false.
#pragma once

#include "app/ui/srv_dex/zyr_srv_dex_record.h"

// An open order of the order-book service; key hash and network, so a pending row and the
// node's row of one order are one row exactly when they carry the same hash.
class ZyrSrvDexOrderItem : public ZyrSrvDexRecord<ZyrSrvDexOrderItem> {
public:
    QString hash; // of the order's root transaction
    QString tailHash;
    QString side; // "ask" or "bid"
    QString price;
    QString valueSell;
    QString amount;
    QString amountTotal;
    QString filled;
    QString date; // short relative form ("5m ago", or "dd.MM.yy" from a week on)
    QString fullDate; // "dd.MM.yyyy HH:mm:ss" in the zone the node's date names
    qint64 timestamp = 0; // seconds since the Unix epoch
    QString seller;
    QString network;
    QString pair; // "BASE/QUOTE"
    QString baseToken;
    QString quoteToken;
    QString minFillPolicy; // "aon", "min_from_origin", "min_percent" or "any"
    QString minFillValue;
    int minFillPct = 0;
    double filledPct = 0;
    QString pendingStatus; // empty when no operation on the order is pending
    QString queueHash;
    bool isPending = false;
    bool isFromMempool = false;

    static std::span<const ZyrField<ZyrSrvDexOrderItem>> fieldTable();
    auto key() const { return std::tie(hash, network); }
};

// An order of the older exchange service offered for migration; key hash and network.
class ZyrSrvXchangeOrderItem : public ZyrSrvDexRecord<ZyrSrvXchangeOrderItem> {
public:
    QString hash;
    QString date;
    QString fullDate;
    qint64 timestamp = 0;
    QString status;
    QString proposedAmount;
    QString remainingAmount;
    double filledPct = 0;
    QString tokenBuy;
    QString tokenSell;
    QString rate;
    QString network;
    QString ownerAddr;
    QString baseToken;
    QString quoteToken;
    QString amount;
    QString side;
    QString price;
    QString pendingStatus;
    QString queueHash;
    bool isPending = false;

    static std::span<const ZyrField<ZyrSrvXchangeOrderItem>> fieldTable();
    auto key() const { return std::tie(hash, network); }
};

// The summary of one of the wallet's orders over its life; key orderRoot, so a change of
// state or amounts keeps the row.
class ZyrSrvDexOrderHistoryItem : public ZyrSrvDexRecord<ZyrSrvDexOrderHistoryItem> {
public:
    QString orderRoot;
    QString lastTxHash;
    QString pair;
    QString network;
    QString baseToken;
    QString quoteToken;
    QString side;
    QString price;
    QString totalAmount;
    QString lockedCurrent;
    QString filledAmount;
    QString remainingAmount;
    QString unlockedAmount;
    int filledPercent = 0;
    QString status;
    qint64 createdTs = 0;
    QString createdDate;
    qint64 lastEventTs = 0;
    QString lastEventDate;
    QString fullDate;
    QString lastEvent;
    QString seller;
    int eventsCount = 0;

    static std::span<const ZyrField<ZyrSrvDexOrderHistoryItem>> fieldTable();
    auto key() const { return std::tie(orderRoot); }
};

// One trade event; key txHash and prevTail: one transaction may follow several states of an
// order, and each is its own row.
class ZyrSrvDexTradeHistoryItem : public ZyrSrvDexRecord<ZyrSrvDexTradeHistoryItem> {
public:
    qint64 ts = 0;
    QString tsStr; // as the node sent it
    QString price;
    QString base;
    QString quote;
    QString txHash;
    QString prevTail;
    QString orderRoot;
    QString side;
    QString seller;
    QString buyer;
    QString type;
    int filledPct = 0;
    QString pair;
    QString network;
    QString baseToken;
    QString quoteToken;
    QString role;
    QString date;
    QString fullDate;
    QString status;

    static std::span<const ZyrField<ZyrSrvDexTradeHistoryItem>> fieldTable();
    auto key() const { return std::tie(txHash, prevTail); }
};

ZYR_SRV_DEX_RECORD_TYPE(ZyrSrvDexOrderItem);
ZYR_SRV_DEX_RECORD_TYPE(ZyrSrvXchangeOrderItem);
ZYR_SRV_DEX_RECORD_TYPE(ZyrSrvDexOrderHistoryItem);
ZYR_SRV_DEX_RECORD_TYPE(ZyrSrvDexTradeHistoryItem);

using ZyrSrvDexOrderModel = ZyrGenericModel<ZyrSrvDexOrderItem>;
using ZyrSrvXchangeOrderModel = ZyrGenericModel<ZyrSrvXchangeOrderItem>;
using ZyrSrvDexOrderHistoryModel = ZyrGenericModel<ZyrSrvDexOrderHistoryItem>;
using ZyrSrvDexTradeHistoryModel = ZyrGenericModel<ZyrSrvDexTradeHistoryItem>;
