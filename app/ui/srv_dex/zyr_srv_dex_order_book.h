// The order book of a DEX pair as the node reports it ("srv_dex orderbook"), and the grouping
// of its levels by a price precision, on the amounts' 18-decimal fixed point (never floating
// point for prices and sums).
//
// The replies are outside input: a reply's text over kMaxReplyBytes is refused; a level that is not
// an object, or whose price or amount is not a plain decimal number, is skipped and counted
// (the caller logs the count), so it is never grouped under "0". Totals that do not read give
// an empty text and count as 0. Stateless; any thread.
#pragma once

#include "app/json/json_value.h"
#include "app/ui/srv_dex/zyr_srv_dex_market_items.h"
#include "sdk/core/zyr_math_types.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

struct ZyrSrvDexOrderBookReply {
    QString bestAsk;
    QString bestBid;
    QString spread;
    QString mid;
    QList<ZyrSrvDexOrderBookItem> asks; // as sent, side "ask"
    QList<ZyrSrvDexOrderBookItem> bids; // as sent, side "bid"
    int skippedLevels = 0;
};

class ZyrSrvDexOrderBook {
public:
    static constexpr qsizetype kMaxReplyBytes = 16 * 1024 * 1024;

    enum Status { Ok, TooLarge, NotJson, Empty };

    // Reads the command's answer: NotJson for one that is neither an object nor an array,
    // Empty when it holds no book.
    static Status read(const ZyrJsonValue& answer, ZyrSrvDexOrderBookReply& reply);
    // The same for a reply's text from outside the process (a recorded reply, a fuzz input).
    static Status read(const QByteArray& json, ZyrSrvDexOrderBookReply& reply);

    // Digits with at most one point, a digit on both sides of it.
    static bool isPlainDecimal(const QString& text);

    // 2 for "123.45", 0 for "5", -3 for "0.00123", 0 for "0" and the empty text.
    static int orderOfMagnitude(const QString& text);
    // "1", "10", "0.1", "0.001"; with five: "5", "50", "0.05".
    static QString powerOfTenString(int e);
    static QString fiveTimesPowerOfTenString(int e);
    // The steps offered for a reference price of order of magnitude l: 10^(l-6) .. 10^(l-1)
    // (none below 10^-18), with 5 x 10^(l-3) after 10^(l-3).
    static QStringList precisionSteps(int magnitude);

    // The largest multiple of precision not above price, as coin text; "0" when the price is
    // below the precision; empty texts come back unchanged.
    static QString roundPrice(const QString& price, const QString& precision);

    // One side's levels grouped by precision: the levels of one rounded price become one,
    // amounts, totals and order counts summed (a group of one keeps its texts apart from the
    // price), ordered by price from highest to lowest, each depth its total over the side's
    // largest total. totalSum, when given, gets the sum of the groups' totals.
    static QList<ZyrSrvDexOrderBookItem> group(const QList<ZyrSrvDexOrderBookItem>& levels, const QString& precision,
                                               double* totalSum = nullptr);

    // The numbers of one side's levels, read once and ordered by price from highest to
    // lowest, so that grouping at any precision is one pass: rounding down keeps that order,
    // so the levels of a group are neighbours.
    struct PreparedLevel {
        uint256_t price;
        uint256_t amount;
        uint256_t total;
        qint64 orders;
        qsizetype index; // in the levels it was read from
        bool firstSide; // its side text is the one of the levels' first
    };
    using PreparedSide = std::vector<PreparedLevel>;
    static PreparedSide prepare(const QList<ZyrSrvDexOrderBookItem>& levels);
    // As group(), for levels and the side prepare() made of them.
    static QList<ZyrSrvDexOrderBookItem> group(const QList<ZyrSrvDexOrderBookItem>& levels, const PreparedSide& prepared,
                                               const QString& precision, double* totalSum = nullptr);
};
