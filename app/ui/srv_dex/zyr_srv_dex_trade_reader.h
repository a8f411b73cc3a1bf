// Trades of a DEX pair from the node's history replies ("history -view events -type
// market"), and the container rule the chart and order-book replies share.
//
// The replies are outside input: a reply's text over kMaxReplyBytes is refused, elements that are
// not objects carry no trade and are skipped, numbers that do not read as finite read as 0 and
// times outside the 64-bit range as 0. A trade without "tx_hash" has the empty hash. Stateless;
// any thread.
#pragma once

#include "app/json/json_value.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct ZyrSrvDexTradeItem {
    qint64 ts = 0;     // seconds since the Unix epoch
    QString tsStr;     // the node's text of the time
    double price = 0;
    QString priceText; // the price as sent, or the number with 18 fixed decimals
    double base = 0;
    double quote = 0;
    QString txHash;    // the trade's identity
    QString prevTail;
    QString type;
};

class ZyrSrvDexTradeReader {
public:
    static constexpr qsizetype kMaxReplyBytes = 16 * 1024 * 1024;

    enum Status { Ok, TooLarge, NotJson };

    // The object holding a reply's fields: under "result" its object, or the first element
    // of a non-empty array (an empty object for anything else); without "result" the root.
    static ZyrJsonObject container(const ZyrJsonObject& root);

    // Reads the answer's "trades" in order; pair gets the container's "pair" text (empty when
    // the reply names none). The outputs are emptied first. NotJson for an answer that is neither
    // an object nor an array (none at all, or a text that held no JSON).
    static Status read(const ZyrJsonValue& answer, QList<ZyrSrvDexTradeItem>& trades, QString* pair = nullptr);
    // The same for a reply's text from outside the process (a recorded reply, a fuzz input):
    // TooLarge over kMaxReplyBytes, NotJson when it does not parse.
    static Status read(const QByteArray& json, QList<ZyrSrvDexTradeItem>& trades, QString* pair = nullptr);

    // The answer of a reply's text: Null unless it parses as an object or an array; the size
    // is not checked.
    static ZyrJsonValue parse(const QByteArray& json);

    // A number, or the number a numeric text holds; 0 otherwise or when not finite.
    static double number(const ZyrJsonValue& v);
};
