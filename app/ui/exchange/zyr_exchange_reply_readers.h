// Readers of the exchange service's node replies that feed the chart and the order book:
// the rate history of a pair and the open-order list of a network. Replies are outside
// input: oversized texts are refused before parsing. The order list arrives as the command
// answer's value; its text form (the book's invokable) parses once and reads the value.
#pragma once

#include "app/json/coin.h"
#include "app/json/json_value.h"
#include "app/ui/exchange/zyr_order_rows.h"

#include <QByteArray>
#include <QJsonArray>
#include <QList>
#include <QString>

// One accepted order of the current pair, priced as the book shows it.
struct FullOrderInfo {
    int isBuy = 0;
    Zyr::Coin rate;
    Zyr::Coin amount;
    Zyr::Coin total;
    QString rateText;
    QString amountText;
    QString totalText;
};

namespace ZyrExchangeReaders {

constexpr qsizetype kMaxReplyBytes = 16 * 1024 * 1024;
constexpr qsizetype kMaxHistoryPoints = 100000;

// A JSON array of at most kMaxHistoryPoints points in at most kMaxReplyBytes; false (and
// `out` empty) otherwise.
bool readRateHistory(const QByteArray& bytes, QJsonArray& out);

// Positive and finite; `out` gets ".0" when it has no point, so Zyr::Coin reads coins.
bool isValidCoinString(const QString& text, QString& out);

// The open orders of `network` between token1 and token2 in a {network: [orders]} reply:
// buys (buying token1 for token2) at their rate up to the current rate, sells at the
// reciprocal of their rate from the current rate up, amounts below the minimum left out.
// False, `out` untouched, when the list is not a JSON object (or its text is oversized).
bool readBookList(const ZyrJsonValue& list, const QString& token1, const QString& token2, const QString& network,
                  const Zyr::Coin& currentRate, QList<FullOrderInfo>& out);
// The same orders from the order list's rows (ZyrExchangeModuleReaders::readOrderRows): the
// rows listed under `network`, in the list's order; every row is an order list.
void readBookRows(const ZyrOrderRows& rows, const QString& token1, const QString& token2, const QString& network,
                  const Zyr::Coin& currentRate, QList<FullOrderInfo>& out);
bool readBookOrders(const QByteArray& bytes, const QString& token1, const QString& token2, const QString& network,
                    const Zyr::Coin& currentRate, QList<FullOrderInfo>& out);

// The list's text parsed once; Null (warned) when it is oversized, Null when it is not JSON.
ZyrJsonValue parseOrderList(const QByteArray& bytes);

// A node's order object is some 300 bytes of text: what a read is weighed by.
constexpr qsizetype kOrderTextBytes = 300;

// What reading `list` costs, in the bytes of the text it came from (an estimate from its
// order count), for choosing between an inline and a pooled read.
qsizetype orderListWeight(const ZyrJsonValue& list);
// The rows of such a list, weighed as the list they came from.
inline qsizetype rowsWeight(const ZyrOrderRows& rows) { return qsizetype(rows.size()) * kOrderTextBytes; }

}  // namespace ZyrExchangeReaders
