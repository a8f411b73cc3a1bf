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
// A value type with no shared state of its own: build one on a worker, move it to the GUI
// thread's model in one step. Reading a const object from several threads is safe.
#pragma once

#include "app/ui/exchange/zyr_exchange_records.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QString>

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

    bool operator==(const ZyrOrderKind& o) const;
};

size_t qHash(const ZyrOrderKind& kind, size_t seed = 0);

class ZyrOrderRows {
public:
    // An order's own texts, in their stored order.
    enum class Own { unixDate = 0, hash, amount, price, rateOrigin, filled, date, count };

    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    void reserve(qsizetype rows, qsizetype textBytes);

    // The row one order becomes (ZyrOrderHistoryModel::rowOf), appended.
    void appendOrder(const DEX::Order& order);
    // A row as it is, appended; a date equal to the one derived from unixDate is kept as "derived".
    void appendRow(const ZyrOrderHistoryRow& row);
    // Replaces a row (its former own texts stay in the store unused until the rows are rebuilt).
    void replaceRow(int row, const ZyrOrderHistoryRow& value);
    // Puts the rows in this order: order[i] is the former index of the new row i.
    void reorder(const std::vector<int>& order);

    // Callers keep 0 <= row < size().
    const ZyrOrderKind& kind(int row) const { return m_kinds[m_rows[size_t(row)].kind]; }
    QString own(int row, Own field) const;
    ZyrOrderHistoryRow row(int row) const;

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
        quint32 texts;  // where the row's own texts start in m_texts
    };
    quint32 kindIndex(ZyrOrderKind&& kind);
    quint32 appendTexts(const QString* const own[int(Own::count)], bool dateDerived);

    std::vector<Row> m_rows;
    QByteArray m_texts;
    std::vector<ZyrOrderKind> m_kinds;
    QHash<ZyrOrderKind, quint32> m_kindIndex;
};
