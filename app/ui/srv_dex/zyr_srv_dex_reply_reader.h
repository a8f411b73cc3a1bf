// Readers of the node's DEX order replies for the DEX screen's order lists: open orders,
// the wallet's order summaries, its trade events and its orders of the older exchange service
// that can be migrated. Each turns the JSON text of a command's answer into records of
// zyr_srv_dex_order_items.h, with the amounts derived on decimal texts (the 256-bit coin
// arithmetic, never floating point) and the short relative dates of formatDate.
//
// A reply may wrap its record array three ways: {"result": [{KEY: [...]}, ...]},
// {"result": {KEY: [...]}} or {KEY: [...]}. The screen reads the answer's value as the
// command client hands it over (its "result": [{KEY: [...]}, ...] or {KEY: [...]}; Null for a
// refused command, which lists nothing); the text forms parse once and read the same. The
// replies are outside input: a text reply over kMaxReplyBytes, a reply of another shape, an array element that is not an object, an
// order without "root" or "price", and an element holding a number, flag, list or object
// where a text belongs are refused with one warning line each; a refused element adds no
// row at all, never a half-filled one. Warnings start with "[SrvDexOrdersWorker]".
//
// A reader holds only the current pair (copied in) and a clock; it keeps nothing between
// calls, so one reader may run on a pool thread while the main thread has its own.
#pragma once

#include "app/json/json_value.h"
#include "app/ui/srv_dex/zyr_srv_dex_order_items.h"

#include <QByteArray>
#include <QList>
#include <QString>

class ZyrSrvDexReplyReader {
public:
    // Seconds since the Unix epoch; the relative dates and the migration orders without a
    // creation time read it.
    using Clock = qint64 (*)();

    static constexpr qsizetype kMaxReplyBytes = 16 * 1024 * 1024;
    // The all-orders reply lists the whole book of a pair (about 410 bytes an order), so it
    // alone may be larger: 64 MiB holds some 160,000 orders. Every other reply keeps the
    // general limit.
    static constexpr qsizetype kMaxAllOrdersReplyBytes = 64 * 1024 * 1024;

    // The pair whose orders are read: its tokens and network fill the pair fields of the
    // records (the migration orders carry their own network).
    ZyrSrvDexReplyReader(const QString& baseToken, const QString& quoteToken, const QString& network,
                         Clock clock = nullptr);

    // Each reader empties its output list first. Open orders come newest first (orders
    // whose creation time does not read sort last, in reply order); the others keep the
    // reply's order.
    // maxBytes: the largest reply read (the all-orders parse passes kMaxAllOrdersReplyBytes).
    void parseOrders(const QByteArray& json, QList<ZyrSrvDexOrderItem>& orders,
                     qsizetype maxBytes = kMaxReplyBytes) const;
    void parseSummary(const QByteArray& json, QList<ZyrSrvDexOrderHistoryItem>& summaries) const;
    void parseTradeEvents(const QByteArray& json, QList<ZyrSrvDexTradeHistoryItem>& events) const;
    void parseMigrationOrders(const QByteArray& json, QList<ZyrSrvXchangeOrderItem>& orders) const;
    // The answer's "result" of a reply's text (the whole object when it has none): Null, with
    // one warning, for a reply over maxBytes, one that is no JSON object or whose "result" is
    // null; Null for no bytes (with a warning when emptyWarns).
    static ZyrJsonValue resultOf(const QByteArray& json, qsizetype maxBytes = kMaxReplyBytes, bool emptyWarns = false);

    // The same readers over the answer's "result" value; Null (a reply refused and said so)
    // reads as no records without a further warning.
    void readOrders(const ZyrJsonValue& result, QList<ZyrSrvDexOrderItem>& orders) const;
    void readSummary(const ZyrJsonValue& result, QList<ZyrSrvDexOrderHistoryItem>& summaries) const;
    void readTradeEvents(const ZyrJsonValue& result, QList<ZyrSrvDexTradeHistoryItem>& events) const;
    void readMigrationOrders(const ZyrJsonValue& result, QList<ZyrSrvXchangeOrderItem>& orders) const;

    // The short date of a moment: "" for 0 or less, then "Ns ago" up to 59 s, "Nm ago" up
    // to 59 min, "Nh ago" up to 23 h, "Nd ago" up to 6 days, else the local date "dd.MM.yy".
    QString formatDate(qint64 timestamp) const;
    static QString formatDate(qint64 timestamp, qint64 now);

private:
    qint64 now() const;

    QString m_baseToken;
    QString m_quoteToken;
    QString m_network;
    Clock m_clock;
};
