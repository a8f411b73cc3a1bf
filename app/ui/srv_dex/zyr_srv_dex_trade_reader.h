// Trades of a DEX pair from the node's history replies ("history -view events -type
// market"), and the container rule the chart and order-book replies share.
//
// The replies are outside input: a reply over kMaxReplyBytes is refused, elements that are
// not objects carry no trade and are skipped, numbers that do not read as finite read as 0 and
// times outside the 64-bit range as 0. A trade without "tx_hash" has the empty hash. Stateless;
// any thread.
#pragma once

#include <QByteArray>
#include <QJsonObject>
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
    static QJsonObject container(const QJsonObject& root);

    // Reads the reply's "trades" in order; pair gets the container's "pair" text (empty when
    // the reply names none). The outputs are emptied first.
    static Status read(const QByteArray& json, QList<ZyrSrvDexTradeItem>& trades, QString* pair = nullptr);

    // A number, or the number a numeric text holds; 0 otherwise or when not finite.
    static double number(const QJsonValue& v);
};
