#include "app/ui/exchange/zyr_order_book_worker.h"

#include <QDebug>
#include <QQmlContext>

#include <algorithm>

namespace {

using ZyrExchangeReaders::isValidCoinString;

QString textOf(const Zyr::Coin& c)
{
    return QString::fromStdString(c.toCoinsString());
}

}  // namespace

OrderBookWorker::OrderBookWorker(QQmlContext* context, QObject* parent) : QObject(parent), m_context(context)
{
    sendCurrentBookModels();
}

void OrderBookWorker::setTokenPair(const QString& tok1, const QString& tok2, const QString& net)
{
    qDebug().noquote() << "OrderBookWorker::setTokenPair" << tok1 << tok2 << net;
    m_token1 = tok1;
    m_token2 = tok2;
    m_network = net;
}

void OrderBookWorker::setTokenPair(const DEX::InfoTokenPair& info)
{
    m_token1 = info.token1;
    m_token2 = info.token2;
    m_network = info.network;
}

void OrderBookWorker::setCurrentRate(const QString& rate)
{
    m_currentRate = Zyr::Coin();
    m_currentRate = rate.toStdString();
}

void OrderBookWorker::setBookModel(const QByteArray& json)
{
    // A reply that is not an order list leaves the previous book published.
    if (!ZyrExchangeReaders::readBookOrders(json, m_token1, m_token2, m_network, m_currentRate, m_fullOrders))
        return;
    updateBookModels();
}

void OrderBookWorker::updateBookModels()
{
    m_sellOrders.clear();
    m_buyOrders.clear();
    m_sellLevelRows.clear();
    m_buyLevelRows.clear();
    for (const FullOrderInfo& o : m_fullOrders)
        insertBookOrder(o);
    auto maxTotal = [](const QList<OrderInfo>& levels) {
        QString max = QStringLiteral("0.0");
        Zyr::Coin maxCoin;
        for (const OrderInfo& l : levels) {
            QString norm;
            if (isValidCoinString(l.total, norm) && Zyr::Coin(norm.toStdString()) > maxCoin) {
                maxCoin = Zyr::Coin(norm.toStdString());
                max = l.total;
            }
        }
        return max;
    };
    m_sellMaxTotal = maxTotal(m_sellOrders);
    std::sort(m_sellOrders.begin(), m_sellOrders.end(),
              [](const OrderInfo& a, const OrderInfo& b) { return a.priceCoin < b.priceCoin; });
    m_buyMaxTotal = maxTotal(m_buyOrders);
    std::sort(m_buyOrders.begin(), m_buyOrders.end(),
              [](const OrderInfo& a, const OrderInfo& b) { return b.priceCoin < a.priceCoin; });
    sendCurrentBookModels();
}

QString OrderBookWorker::roundDoubleValue(const QString& text) const
{
    const QStringList parts = text.split(QLatin1Char('.'));
    // A power of zero or below (prices of eight digits and more) groups nothing.
    if (parts.size() != 2 || m_bookRoundPower <= 0 || parts[1].size() <= m_bookRoundPower)
        return text;
    const QString joined = parts[0] + QLatin1Char('.') + parts[1].left(m_bookRoundPower);
    return m_emptyRounding.match(joined).hasMatch() ? QString() : joined;
}

void OrderBookWorker::insertBookOrder(const FullOrderInfo& order)
{
    static const QRegularExpression zerosOnly(QStringLiteral("^(0|\\.)+$"));
    const QString rounded = roundDoubleValue(textOf(order.rate));
    if (rounded.isEmpty() || zerosOnly.match(rounded).hasMatch())
        return;
    const Zyr::Coin key(rounded.toStdString());
    const QString price = textOf(key);
    QList<OrderInfo>& side = order.isBuy ? m_buyOrders : m_sellOrders;
    // Levels are found by their price text (one text per price), not by a scan of the side.
    QHash<QString, qsizetype>& rows = order.isBuy ? m_buyLevelRows : m_sellLevelRows;
    const auto found = rows.constFind(price);
    if (found != rows.constEnd()) {
        OrderInfo& level = side[found.value()];
        level.amountCoin += order.amount;
        level.amount = textOf(level.amountCoin);
        level.totalCoin = level.amountCoin * level.priceCoin;
        level.total = textOf(level.totalCoin);
        return;
    }
    rows.insert(price, side.size());
    OrderInfo level;
    level.price = price;
    level.amount = order.amountText;
    level.total = order.totalText;
    level.priceCoin = key;
    level.amountCoin = order.amount;
    level.totalCoin = order.total;
    side.append(level);
}

void OrderBookWorker::sendCurrentBookModels()
{
    m_sellVariants.clear();
    m_buyVariants.clear();
    for (const OrderInfo& l : m_sellOrders)
        m_sellVariants.append(QVariant::fromValue(l));
    for (const OrderInfo& l : m_buyOrders)
        m_buyVariants.append(QVariant::fromValue(l));
    emit sellMaxTotalChanged(m_sellMaxTotal);
    emit buyMaxTotalChanged(m_buyMaxTotal);
    if (m_context) {
        m_context->setContextProperty(QStringLiteral("buyModel"), m_buyVariants);
        m_context->setContextProperty(QStringLiteral("sellModel"), m_sellVariants);
    }
}

void OrderBookWorker::resetBookModel()
{
    m_sellMaxTotal.clear();
    m_buyMaxTotal.clear();
    m_sellOrders.clear();
    m_buyOrders.clear();
    sendCurrentBookModels();
}

void OrderBookWorker::setBookRoundPower(const QString& text)
{
    qDebug().noquote() << "OrderBookWorker::setBookRoundPower" << text;
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 2)
        return;
    m_bookRoundPower = int(parts[1].size());
    updateBookModels();
}

void OrderBookWorker::checkBookRoundPower(double currentTokenPrice)
{
    int minimum = 17;
    if (currentTokenPrice > 1e-10) {
        minimum = -70;
        for (int k = -9; k <= 77; ++k) {
            if (!(currentTokenPrice > std::pow(10.0, k))) {
                minimum = 7 - k;
                break;
            }
        }
    }
    if (minimum == m_bookRoundPowerMinimum)
        return;
    m_bookRoundPower = minimum;
    m_bookRoundPowerMinimum = minimum;
    qDebug().noquote() << "m_bookRoundPowerMinimum" << minimum;
    emit setNewBookRoundPowerMinimum(minimum);
    updateBookModels();
}

double OrderBookWorker::getfilledForPrice(bool isSell, const QString& price) const
{
    const QList<OrderInfo>& levels = isSell ? m_sellOrders : m_buyOrders;
    const QString& max = isSell ? m_sellMaxTotal : m_buyMaxTotal;
    double result = 0.0;
    for (const OrderInfo& l : levels) {
        if (l.price != price)
            continue;
        QString totalNorm;
        QString maxNorm;
        QString ratio = QStringLiteral("0.0");
        if (isValidCoinString(l.total, totalNorm) && isValidCoinString(max, maxNorm))
            ratio = textOf(Zyr::Coin(totalNorm.toStdString()) / Zyr::Coin(maxNorm.toStdString()));
        const QStringList parts = ratio.split(QLatin1Char('.'));
        if (parts.size() == 2 && parts[1].size() > 3)
            ratio = parts[0] + QLatin1Char('.') + parts[1].left(3);
        result = ratio.toDouble();
    }
    return result;
}
