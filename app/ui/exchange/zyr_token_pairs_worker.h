// The token pairs of the exchange screen with their price and change, and the current pair
// chosen by index, published to QML as "zyrPairModel". The current pair's fields announce
// every change of their value.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

class QQmlContext;

struct TokenPairInfo {
    Q_GADGET
    Q_PROPERTY(QString tokenBuy MEMBER tokenBuy)
    Q_PROPERTY(QString tokenSell MEMBER tokenSell)
    Q_PROPERTY(QString network MEMBER network)
    Q_PROPERTY(double price MEMBER price)
    Q_PROPERTY(QString priceText MEMBER priceText)
    Q_PROPERTY(QString change MEMBER change)
public:
    QString tokenBuy;
    QString tokenSell;
    QString network;
    double price = 0;
    QString priceText;
    QString change;
};
Q_DECLARE_METATYPE(TokenPairInfo)

class TokenPairsWorker : public QObject {
    Q_OBJECT
    Q_PROPERTY(int currentPairIndex READ currentPairIndex WRITE setCurrentPairIndex NOTIFY currentPairIndexChanged)
    Q_PROPERTY(QString tokenBuy READ tokenBuy NOTIFY tokenBuyChanged)
    Q_PROPERTY(QString tokenSell READ tokenSell NOTIFY tokenSellChanged)
    Q_PROPERTY(QString tokenNetwork READ tokenNetwork NOTIFY tokenNetworkChanged)
    Q_PROPERTY(double tokenPrice READ tokenPrice NOTIFY tokenPriceChanged)
    Q_PROPERTY(QString tokenPriceText READ tokenPriceText NOTIFY tokenPriceTextChanged)
public:
    explicit TokenPairsWorker(QQmlContext* context, QObject* parent = nullptr);

    // A JSON array of {"token1", "token2", "network", "rate", "change"}; anything else is ignored.
    Q_INVOKABLE void setPairModel(const QByteArray& json);

    int currentPairIndex() const { return m_currentPairIndex; }
    QString tokenBuy() const { return m_current.tokenBuy; }
    QString tokenSell() const { return m_current.tokenSell; }
    QString tokenNetwork() const { return m_current.network; }
    double tokenPrice() const { return m_current.price; }
    QString tokenPriceText() const { return m_current.priceText; }
    const QList<TokenPairInfo>& pairs() const { return m_pairs; }

public slots:
    // Stores any index; copies the pair only when the index is in the list.
    void setCurrentPairIndex(int index);

signals:
    void currentPairIndexChanged(int index);
    void tokenBuyChanged(const QString& token);
    void tokenSellChanged(const QString& token);
    void tokenNetworkChanged(const QString& network);
    void tokenPriceChanged(double price);
    void tokenPriceTextChanged(const QString& price);
    void setTokenPair(const QString& tok1, const QString& tok2, const QString& net);
    void pairModelUpdated();

private:
    // The current fields take these values, each announced when it changed.
    void setCurrent(const TokenPairInfo& pair);
    void sendCurrentPairModel();
    static TokenPairInfo initialPair();

    QPointer<QQmlContext> m_context;
    QList<TokenPairInfo> m_pairs;
    QVariantList m_published;
    int m_currentPairIndex = 0;
    TokenPairInfo m_current = initialPair();
};
