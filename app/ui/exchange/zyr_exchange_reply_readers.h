// Readers of the exchange service's node replies that feed the chart and the order book:
// the rate history of a pair and the open-order list of a network. Replies are outside
// input: oversized ones are refused before parsing.
#pragma once

#include "app/json/coin.h"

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
// False, `out` untouched, when the reply is oversized or not a JSON object.
bool readBookOrders(const QByteArray& bytes, const QString& token1, const QString& token2, const QString& network,
                    const Zyr::Coin& currentRate, QList<FullOrderInfo>& out);

}  // namespace ZyrExchangeReaders
