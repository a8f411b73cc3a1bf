// The value records of the exchange-service screen: token pairs (full and light) and
// exchange orders, plus the small token-type property holder.
#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace DEX {

struct InfoTokenPair {
    QString change;       // the pair-list reply leaves it empty
    QString network;
    QString rate;         // "-" until the first rate reply for the pair was applied
    QString token1;       // the node's "tokenFrom"
    QString token2;       // the node's "tokenTo"
    QString displayText;  // token1 + "/" + token2
    double rateValue = 0.0;
    bool isReadyData = false;

    // Clears everything but the network.
    void reset()
    {
        change.clear();
        rate.clear();
        token1.clear();
        token2.clear();
        displayText.clear();
        rateValue = 0.0;
        isReadyData = false;
    }
};

struct InfoTokenPairLight {
    QString rate;
    QString token;
    QString type;  // "buy" or "sell"
    QString displayText;
};

struct Order {
    QString hash;
    QString tokenSell;
    QString tokenBuy;
    QString tokenSellOrigin;
    QString tokenBuyOrigin;
    QString network;
    QString amount;
    QString amountMivanto;
    QString price;       // seen from the matched token pair
    QString rateOrigin;  // as the node gave it
    QString created;
    QString unixDate;    // seconds since the epoch, decimal text
    QString filled;
    QString status;
    QString side;        // "Buy" or "Sell"
    QString adaptiveSide;
    QString adaptivePair;
};

}  // namespace DEX

Q_DECLARE_METATYPE(DEX::InfoTokenPair)
Q_DECLARE_METATYPE(DEX::InfoTokenPairLight)
Q_DECLARE_METATYPE(DEX::Order)

// Holds the chosen sell and buy tokens of a swap with their counts and network. Setters
// announce every write, also one that repeats the value.
class ZyrRegularTokenType : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString sellToken READ sellToken WRITE setSellToken NOTIFY sellTokenChanged)
    Q_PROPERTY(QString buyToken READ buyToken WRITE setBuyToken NOTIFY buyTokenChanged)
    Q_PROPERTY(QString buyTokenCount READ buyTokenCount WRITE setBuyTokenCount NOTIFY buyTokenCountChanged)
    Q_PROPERTY(QString sellTokenCount READ sellTokenCount WRITE setSellTokenCount NOTIFY sellTokenCountChanged)
    Q_PROPERTY(QString network READ network WRITE setNetwork NOTIFY networkChanged)
public:
    ZyrRegularTokenType(const QList<DEX::InfoTokenPair>& pairs, QObject* parent = nullptr)
        : QObject(parent), m_pairs(pairs)
    {
    }

    QString sellToken() const { return m_sellToken; }
    QString buyToken() const { return m_buyToken; }
    QString buyTokenCount() const { return m_buyTokenCount; }
    QString sellTokenCount() const { return m_sellTokenCount; }
    QString network() const { return m_network; }
    const QList<DEX::InfoTokenPair>& pairs() const { return m_pairs; }

    void setSellToken(const QString& v) { m_sellToken = v; emit sellTokenChanged(); }
    void setBuyToken(const QString& v) { m_buyToken = v; emit buyTokenChanged(); }
    void setBuyTokenCount(const QString& v) { m_buyTokenCount = v; emit buyTokenCountChanged(); }
    void setSellTokenCount(const QString& v) { m_sellTokenCount = v; emit sellTokenCountChanged(); }
    void setNetwork(const QString& v) { m_network = v; emit networkChanged(); }

public slots:
    void currentPairChanged(const DEX::InfoTokenPair&) {}

signals:
    void sellTokenChanged();
    void buyTokenChanged();
    void buyTokenCountChanged();
    void sellTokenCountChanged();
    void networkChanged();

private:
    const QList<DEX::InfoTokenPair>& m_pairs;
    QString m_sellToken;
    QString m_buyToken;
    QString m_buyTokenCount;
    QString m_sellTokenCount;
    QString m_network;
};
