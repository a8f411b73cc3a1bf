// The rows of the exchange order history, kept compactly and buildable on any thread.
//
// An order's texts fall in two kinds. What many orders share (type, side, status, network,
// the tokens, the pair) is one "kind" record held once per distinct combination; a row points
// at its kind. What is the order's own (the creation time, hash, amount, price, node rate,
// filled part and, when it is not the one derived from the creation time, the date) is packed
// into one byte store: decimal texts as four bits a character, a "0x" hash as its raw bytes,
// other texts in one byte a character when they can be, else in two. Every text reads back
// exactly as it was stored; the QStrings QML sees are made when a field is read.
//
// Each row also keeps the order's place in the answer's list and the network it was listed
// under, so the order book and a read from other pairs are made from the rows alone.
//
// A value type whose copies share one store until one of them is changed (the changed one
// then takes a copy of its own): build one on a worker, move it to the GUI thread's model in
// one step, and keep copies of it (the exchange module keeps the answer's, the order book
// reads one on the pool) at no cost. Reading const objects from several threads is safe.
#pragma once

#include "app/ui/exchange/zyr_exchange_records.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>
#include <string_view>
#include <vector>

// One order's row as QML sees it (every role a text).
struct ZyrOrderHistoryRow {
    QString pair;
    QString date;
    QString unixDate;
    QString type;
    QString side;
    QString hash;
    QString price;
    QString filled;
    QString amount;
    QString status;
    QString network;
    QString tokenBuy;
    QString tokenSell;
    QString tokenBuyOrigin;
    QString tokenSellOrigin;
    QString adaptiveSide;
    QString adaptivePair;
    QString rateOrigin;
};

Q_DECLARE_METATYPE(ZyrOrderHistoryRow)

// The texts many orders share.
struct ZyrOrderKind {
    QString pair;
    QString type;
    QString side;
    QString status;
    QString network;
    QString tokenBuy;
    QString tokenSell;
    QString tokenBuyOrigin;
    QString tokenSellOrigin;
    QString adaptiveSide;
    QString adaptivePair;
    // The network the answer listed the order under (its "network" text can differ).
    QString listNetwork;

    bool operator==(const ZyrOrderKind& o) const;
};

size_t qHash(const ZyrOrderKind& kind, size_t seed = 0);

class ZyrOrderRows {
public:
    // An order's own texts, in their stored order.
    enum class Own { unixDate = 0, hash, amount, price, rateOrigin, filled, date, count };

    int size() const { return int(data().rows.size()); }
    bool isEmpty() const { return data().rows.empty(); }
    void reserve(qsizetype rows, qsizetype textBytes);

    // The row one order becomes (ZyrOrderHistoryModel::rowOf), appended; `position`: the
    // order's place in the answer's list, `listNetwork` the network it was listed under (the
    // list's key as it stands, an empty one included).
    void appendOrder(const DEX::Order& order, quint32 position, const QString& listNetwork);
    // The same in two steps, for a reader that meets one kind many times: the index of a kind
    // (added when new), then a row of that kind from the order's own texts as read (UTF-8, or
    // a QString where one was made), in the order of Own up to the date, which is derived.
    struct OwnText {
        std::string_view utf8;
        const QString* text = nullptr;  // used when set
    };
    static ZyrOrderKind kindOf(const DEX::Order& order, const QString& listNetwork);
    quint32 kindIndexOf(const ZyrOrderKind& kind);
    void appendOrderOfKind(quint32 kind, quint32 position, const OwnText (&own)[int(Own::date)]);
    // A row as it is, appended at the next position, listed under its own network; a date
    // equal to the one derived from unixDate is kept as "derived".
    void appendRow(const ZyrOrderHistoryRow& row);
    // Replaces a row, which keeps its position and list network (its former own texts stay in
    // the store unused until the rows are rebuilt).
    void replaceRow(int row, const ZyrOrderHistoryRow& value);
    // Puts the rows in this order: order[i] is the former index of the new row i.
    void reorder(const std::vector<int>& order);
    // Appends the rows of `other` in their order, their positions moved on by positionOffset
    // (rows read part by part, joined as one read would have made them).
    void appendRows(const ZyrOrderRows& other, quint32 positionOffset);
    // The bytes of the rows' own texts in the store (for a reserve before appendRows).
    qsizetype textBytes() const { return data().texts.size(); }

    // Callers keep 0 <= row < size().
    const ZyrOrderKind& kind(int row) const { return data().kinds[data().rows[size_t(row)].kind]; }
    quint32 position(int row) const { return data().rows[size_t(row)].position; }
    QString own(int row, Own field) const;
    ZyrOrderHistoryRow row(int row) const;
    // The rows in the order of their positions (the answer's order).
    std::vector<int> byPosition() const;

    // True while both are copies of one store (nothing held twice).
    bool sharesStoreWith(const ZyrOrderRows& other) const { return m_d && m_d == other.m_d; }

    // The bytes these rows hold (rows, own texts, kinds), for the memory figure.
    qsizetype heldBytes() const;

    // The date a creation time is shown as: local "yyyy-MM-dd hh:mm", or empty when the text
    // is no whole number of seconds (the node's order list carries none).
    static QString dateOf(const QString& unixDate);
    // The order's pair as the list shows it: what it buys first for a buy, what it sells first
    // for a sell.
    static QString pairOf(const DEX::Order& o);

private:
    struct Row {
        quint32 kind;
        quint32 texts;     // where the row's own texts start in the store
        quint32 position;  // the order's place in the answer's list
    };
    struct Data {
        std::vector<Row> rows;
        QByteArray texts;
        std::vector<ZyrOrderKind> kinds;
        QHash<ZyrOrderKind, quint32> kindIndex;
    };
    const Data& data() const;
    // The store to change: this object's own (a shared one is copied first).
    Data& edit();
    quint32 kindIndex(ZyrOrderKind&& kind);
    quint32 appendTexts(const QString* const own[int(Own::count)], bool dateDerived);

    std::shared_ptr<Data> m_d;
};
