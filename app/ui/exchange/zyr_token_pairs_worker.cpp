/*
 * Turns a JSON list of token pairs into rows for QML and keeps one pair as the current one.
 * setPairModel rebuilds m_pairs, settles the current pair and publishes the rows;
 * setCurrentPairIndex later switches the pair by row. Where the pair has to change, both go
 * through setCurrent, which signals the fields that differ. Both end in setTokenPair even when the
 * pair stays the same, except that setPairModel stops early on input that is no array.
 */
#include "app/ui/exchange/zyr_token_pairs_worker.h"

#include "app/core/zyr_json_parses.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>

// "-" in all three names means that no pair is chosen yet; setPairModel looks for it to decide
// whether to take the first row.
TokenPairInfo TokenPairsWorker::initialPair()
{
    TokenPairInfo p;
    p.tokenBuy = p.tokenSell = p.network = QStringLiteral("-");
    p.price = 0;
    p.priceText = QStringLiteral("0.0");
    return p;
}

TokenPairsWorker::TokenPairsWorker(QQmlContext* context, QObject* parent) : QObject(parent), m_context(context)
{
    sendCurrentPairModel();
}

void TokenPairsWorker::setCurrent(const TokenPairInfo& pair)
{
    const TokenPairInfo old = m_current;
    m_current.tokenBuy = pair.tokenBuy;
    m_current.tokenSell = pair.tokenSell;
    m_current.network = pair.network;
    m_current.price = pair.price;
    m_current.priceText = pair.priceText;
    // The signals start only after all five fields are stored, so a slot that reads the other
    // getters sees the new pair whole.
    if (old.tokenBuy != m_current.tokenBuy)
        emit tokenBuyChanged(m_current.tokenBuy);
    if (old.tokenSell != m_current.tokenSell)
        emit tokenSellChanged(m_current.tokenSell);
    if (old.network != m_current.network)
        emit tokenNetworkChanged(m_current.network);
    if (old.price != m_current.price)
        emit tokenPriceChanged(m_current.price);
    if (old.priceText != m_current.priceText)
        emit tokenPriceTextChanged(m_current.priceText);
}

void TokenPairsWorker::setPairModel(const QByteArray& json)
{
    const QJsonDocument doc = Zyr::JsonParses::fromQtJson(json);
    if (!doc.isArray())
        return;
    m_pairs.clear();
    const QJsonArray list = doc.array();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject o = list.at(i).toObject();
        TokenPairInfo p;
        p.tokenBuy = o.value(QStringLiteral("token1")).toString();
        p.tokenSell = o.value(QStringLiteral("token2")).toString();
        p.network = o.value(QStringLiteral("network")).toString();
        p.priceText = o.value(QStringLiteral("rate")).toString();
        // The rate has to arrive as a JSON string: "1.25" gives the price 1.25, while text that is
        // no number gives 0.
        p.price = p.priceText.toDouble();
        p.change = o.value(QStringLiteral("change")).toString();
        // Both tokens and the network together identify a pair; when two rows match, the index of
        // the later one stays.
        if (p.tokenBuy == m_current.tokenBuy && p.tokenSell == m_current.tokenSell && p.network == m_current.network)
            m_currentPairIndex = int(i);
        m_pairs.append(p);
    }
    const QString none = QStringLiteral("-");
    if (m_pairs.isEmpty()) {
        setCurrent(initialPair());
        m_currentPairIndex = 0;
    } else if (m_current.tokenBuy == none && m_current.tokenSell == none && m_current.network == none) {
        setCurrent(m_pairs.first());
        m_currentPairIndex = 0;
    }
    qDebug().noquote() << "current token pair:" << m_current.tokenBuy << m_current.tokenSell << m_current.network
                       << m_current.price << m_current.priceText;
    qDebug().noquote() << "m_currentPairIndex" << m_currentPairIndex;
    emit setTokenPair(m_current.tokenBuy, m_current.tokenSell, m_current.network);
    // The rows are published before the index is announced, so a handler of
    // currentPairIndexChanged finds the new list in place.
    sendCurrentPairModel();
    emit currentPairIndexChanged(m_currentPairIndex);
    emit pairModelUpdated();
}

void TokenPairsWorker::setCurrentPairIndex(int index)
{
    m_currentPairIndex = index;
    // An index outside the list leaves the current pair as it was, yet both signals below still go
    // out.
    if (index >= 0 && index < m_pairs.size())
        setCurrent(m_pairs.at(index));
    qDebug().noquote() << "TokenPairsWorker::setCurrentPairIndex" << m_current.tokenBuy << m_current.tokenSell
                       << m_current.network << m_current.price << m_current.priceText;
    emit setTokenPair(m_current.tokenBuy, m_current.tokenSell, m_current.network);
    emit currentPairIndexChanged(index);
}

void TokenPairsWorker::sendCurrentPairModel()
{
    m_published.clear();
    for (const TokenPairInfo& p : m_pairs)
        m_published.append(QVariant::fromValue(p));
    qDebug().noquote() << "TokenPairsWorker::sendCurrentPairModel" << m_pairs.size();
    // m_context is a QPointer, so it reads null once the context has been destroyed.
    if (m_context)
        m_context->setContextProperty(QStringLiteral("zyrPairModel"), m_published);
}
