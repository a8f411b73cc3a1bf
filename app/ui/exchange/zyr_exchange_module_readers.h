// Readers of the replies the exchange module asks for: the token pairs of every network, the
// average rate and the rate history of one pair, the exchange transactions of a wallet and
// the exchange orders of every network. Every reply is outside input: a reply over
// ZyrExchangeReaders::kMaxReplyBytes, one that is not JSON or has the wrong shape gives an
// empty result and a warning, and a field that is not a text reads as the empty text.
// The module reads the answer's value; the text forms parse once. Pure functions; any thread.
#pragma once

#include "app/json/json_value.h"
#include "app/ui/exchange/zyr_exchange_records.h"
#include "app/ui/exchange/zyr_order_rows.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace ZyrExchangeModuleReaders {

// True for a pair the exchange screen never lists: a token "BUSD" or "USDT", or one holding
// a lower-case "m" anywhere.
bool isSkippedPair(const QString& token1, const QString& token2);

// The pairs of a pairs reply's "result" text (an array of {"tokenFrom", "tokenTo",
// "network"}), in reply order, rate "-", skipped pairs left out (each logged at debug
// level); `networks` the sorted names of the networks that have pairs. False, both empty,
// when the text is not a JSON array.
bool readPairs(const QByteArray& resultText, QList<DEX::InfoTokenPair>& pairs, QStringList& networks);
// The same over the answer's "result" value (Null: no list, no warning).
bool readPairsResult(const ZyrJsonValue& result, QList<DEX::InfoTokenPair>& pairs, QStringList& networks);

enum class ReplyState { Empty, Changed, Ok };

struct RateReply {
    QString tokenFrom;
    QString tokenTo;
    QString network;
    QString rate;
    QString time;
};
// A current-rate reply ({"result": {"tokenFrom", "tokenTo", "network", "rate", "time"}}):
// Empty when there is no "result" object (or it is empty), Changed when one of the first
// four keys is missing or not a text.
ReplyState readRate(const QByteArray& reply, RateReply& out);
// The same over the answer's "result" value.
ReplyState readRateResult(const ZyrJsonValue& result, RateReply& out);

struct HistoryReply {
    QString tokenFrom;
    QString tokenTo;
    QString network;
    QJsonArray history;
};
// A rate-history reply ({"result": {"history": [...], "tokenFrom", "tokenTo", "network"}}):
// Empty as for readRate, Changed when a key is missing or of the wrong kind, or the history
// holds more than ZyrExchangeReaders::kMaxHistoryPoints points.
ReplyState readHistory(const QByteArray& reply, HistoryReply& out);
// The same over the answer's "result" value; the history reaches the chart as Qt's array.
ReplyState readHistoryResult(const ZyrJsonValue& result, HistoryReply& out);

// A transaction-list reply ({"result": {"walletName", "orderList": [{"hash"}, ...]}}): the
// wallet name and the set of hashes (an entry without a text "hash" adds the empty text).
// A reply that is not JSON or lacks "result" gives the empty name and set.
void readTxList(const QByteArray& reply, QString& walletName, QSet<QString>& hashes);
// The same over the answer's "result" value.
void readTxListResult(const ZyrJsonValue& result, QString& walletName, QSet<QString>& hashes);

// The orders of an order-list "result" text ({network: [order objects]}), each seen from the
// first pair of `pairs` on its network that it matches: directly (pair token1 = buy token,
// token2 = sell token) or inversely (the other way round, side "Sell", price the inverse of
// the rate). No match or a direct one: side "Buy", price the rate, and buy/sell added to
// `pairList` (which starts with "All pairs") unless it is there. Orders sorted by price,
// highest first, orders of one price in the list's order. False, everything untouched, when
// the text is not a JSON object.
bool readOrders(const QByteArray& resultText, const QList<DEX::InfoTokenPair>& pairs, QList<DEX::Order>& orders,
                QStringList& pairList);
// The same over the answer's "result" value (false, untouched, unless it is an object).
bool readOrdersResult(const ZyrJsonValue& result, const QList<DEX::InfoTokenPair>& pairs, QList<DEX::Order>& orders,
                      QStringList& pairList);
// The same orders as the order history's rows (ZyrOrderHistoryModel::rowOf of each, kept
// compactly), orders below the minimum amount left out (ZyrCommonDexMethods::isCorrectAmount),
// in the same order; `pairList` as above. Run on a worker for a large list.
bool readOrderRows(const ZyrJsonValue& result, const QList<DEX::InfoTokenPair>& pairs, ZyrOrderRows& rows,
                   QStringList& pairList);

// What the exchange module keeps of the last order list answered, in place of the list: the
// rows (shared with the model's), the tokens of every order (those left out of the rows too)
// for the pair list, and whether there was a list at all.
struct OrderListRead {
    enum class Shape { None, NotAList, List };
    struct Tokens {
        QString network;
        QString buy;
        QString sell;
        bool operator==(const Tokens& o) const { return network == o.network && buy == o.buy && sell == o.sell; }
    };
    Shape shape = Shape::None;  // None: no list answered (Null); NotAList: an answer of another kind
    QByteArray digest;          // orderListDigest of the answer's value (its reader sets it)
    ZyrOrderRows rows;          // as readOrderRows, seen from the pairs they were read with
    QList<Tokens> tokens;       // each (network, buy, sell) once, in the order first listed
    QStringList pairList;
};
inline size_t qHash(const OrderListRead::Tokens& t, size_t seed = 0)
{
    return qHashMulti(seed, t.network, t.buy, t.sell);
}
// A 128-bit digest of a value's whole content (kinds, keys, texts and numbers), equal for
// equal values in one run of the program; empty for Null. What the module keeps to tell the
// same list again (about the cost of comparing two lists).
QByteArray orderListDigest(const ZyrJsonValue& value);
// The order list of an answer's "result" value read as readOrderRows does; a Null value is
// Shape::None, any other that is not an object Shape::NotAList (warned), both without rows.
// With `withDigest` the read's digest is orderListDigest of the value, made in the same pass
// over the networks (for a list with no earlier one to compare with); else it is left empty.
OrderListRead readOrderList(const ZyrJsonValue& result, const QList<DEX::InfoTokenPair>& pairs,
                            bool withDigest = false);
// The same orders seen from other pairs, from what was kept alone: the rows and pair list a
// read of the list itself from `pairs` gives.
OrderListRead seeOrderListFrom(const OrderListRead& read, const QList<DEX::InfoTokenPair>& pairs);

}  // namespace ZyrExchangeModuleReaders
