// The order book of the exchange-service screen for the current token pair: open orders of
// one network sorted into buy and sell sides, grouped into price levels at a chosen number
// of decimals, published to QML as "buyModel" (highest price first) and "sellModel"
// (lowest first). Prices and totals are computed with Zyr::Coin. GUI thread only.
//
// An order list over the inline limit is read on the global thread pool (the JSON, the orders
// of the pair and their amounts), for the pair, network and current rate set when the read
// starts; the GUI thread then groups the orders. One read at a time, replies in the order they
// came, only the newest waiting one kept; a result is dropped when a newer reply waits, the
// book is reset or the pair changes. Small replies, while nothing is pending, are read at once.
// The exchange module hands over the rows it read from the list its command answered (a copy
// that shares their store), or tells that the answer held no list; the invokable's text is
// parsed on the read's thread.
#pragma once

#include "app/json/coin.h"
#include "app/ui/common/zyr_serial_pool_reads.h"
#include "app/ui/exchange/zyr_exchange_records.h"
#include "app/ui/exchange/zyr_exchange_reply_readers.h"
#include "app/ui/exchange/zyr_order_rows.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QString>
#include <QVariantList>

class QQmlContext;

// One price level of a side.
struct OrderInfo {
    Q_GADGET
    Q_PROPERTY(QString price MEMBER price)
    Q_PROPERTY(QString amount MEMBER amount)
    Q_PROPERTY(QString total MEMBER total)
    Q_PROPERTY(double filled MEMBER filled)
public:
    QString price;
    QString amount;
    QString total;
    double filled = 0.0;  // the panel asks getfilledForPrice() for the depth
    Zyr::Coin priceCoin;
    Zyr::Coin amountCoin;
    Zyr::Coin totalCoin;
};
Q_DECLARE_METATYPE(OrderInfo)

class OrderBookWorker : public QObject {
    Q_OBJECT
    Q_PROPERTY(int sellOrderModelSize READ sellOrderModelSize CONSTANT)
    Q_PROPERTY(int buyOrderModelSize READ buyOrderModelSize CONSTANT)
    Q_PROPERTY(QString sellMaxTotal READ sellMaxTotal NOTIFY sellMaxTotalChanged)
    Q_PROPERTY(QString buyMaxTotal READ buyMaxTotal NOTIFY buyMaxTotalChanged)
    Q_PROPERTY(int bookRoundPower READ bookRoundPower NOTIFY bookRoundPowerChanged)
    Q_PROPERTY(int bookRoundPowerMinimum READ bookRoundPowerMinimum CONSTANT)
public:
    explicit OrderBookWorker(QQmlContext* context, QObject* parent = nullptr);

    // An order list's text, parsed once where it is read.
    Q_INVOKABLE void setBookModel(const QByteArray& json);
    // The order list's rows (ZyrExchangeModuleReaders::readOrderRows); `isList` false: the
    // answer held no order list, which leaves the book as it is, as such a list does.
    void setBookRows(const ZyrOrderRows& rows, bool isList = true);
    Q_INVOKABLE void resetBookModel();
    // "0.001" keeps three decimals; a text without a point changes nothing.
    Q_INVOKABLE void setBookRoundPower(const QString& text);
    // The level's total as a share of the side's largest total, 0.0 for a price not there.
    Q_INVOKABLE double getfilledForPrice(bool isSell, const QString& price) const;
    Q_INVOKABLE void generateBookModel(double, int, double) {}

    int sellOrderModelSize() const { return int(m_sellOrders.size()); }
    int buyOrderModelSize() const { return int(m_buyOrders.size()); }
    QString sellMaxTotal() const { return m_sellMaxTotal; }
    QString buyMaxTotal() const { return m_buyMaxTotal; }
    int bookRoundPower() const { return m_bookRoundPower; }
    int bookRoundPowerMinimum() const { return m_bookRoundPowerMinimum; }
    const QList<OrderInfo>& sellOrders() const { return m_sellOrders; }
    const QList<OrderInfo>& buyOrders() const { return m_buyOrders; }

    // Tests and the benchmark: hold the pool reads, or read every order list on the pool (0).
    void setReadGate(ZyrSerialPoolReads::Gate gate) { m_reads.setGate(std::move(gate)); }
    void setInlineLimit(qsizetype bytes) { m_reads.setInlineLimit(bytes); }
    // No order list read or waiting.
    bool readsIdle() const { return m_reads.idle(); }

    // Digits after the point kept at a price rounding; empty when nothing of it is left.
    QString roundDoubleValue(const QString& text) const;

public slots:
    void setTokenPair(const QString& tok1, const QString& tok2, const QString& net);
    void setTokenPair(const DEX::InfoTokenPair& info);
    void setCurrentRate(const QString& rate);
    // Keeps about seven significant digits of the price as the finest rounding offered.
    void checkBookRoundPower(double currentTokenPrice);

signals:
    void sellMaxTotalChanged(const QString& max);
    void buyMaxTotalChanged(const QString& max);
    void setNewBookRoundPowerMinimum(int power);
    void bookRoundPowerChanged(int power);

private:
    // What a read takes the orders from.
    struct Source {
        enum class Kind { Text, Rows, NoList } kind = Kind::NoList;
        QByteArray json;
        ZyrOrderRows rows;
    };
    // Reads the orders (a text parsed first) in its turn; `weight` in text bytes.
    void takeRead(qsizetype weight, Source source);
    void updateBookModels();
    // The level price of an order at the current rounding; false when nothing is left of it.
    bool levelPrice(const Zyr::Coin& rate, Zyr::Coin& price) const;
    void sendCurrentBookModels();

    QString m_token1;
    QString m_token2;
    QString m_network;
    Zyr::Coin m_currentRate;
    QList<OrderInfo> m_sellOrders;
    QList<OrderInfo> m_buyOrders;
    QList<FullOrderInfo> m_fullOrders;
    QVariantList m_buyVariants;
    QVariantList m_sellVariants;
    int m_bookRoundPower = 0;
    int m_bookRoundPowerMinimum = 5;
    QString m_sellMaxTotal;
    QString m_buyMaxTotal;
    QPointer<QQmlContext> m_context;
    const QRegularExpression m_emptyRounding{QStringLiteral("^[0.]*$|\\.$")};
    ZyrSerialPoolReads m_reads{this, ZyrSerialPoolReads::KeepNewest};
};
