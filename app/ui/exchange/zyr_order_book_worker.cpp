#include "app/ui/exchange/zyr_order_book_worker.h"

#include <QDebug>
#include <QQmlContext>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using ZyrExchangeReaders::isValidCoinString;

QString textOf(const Zyr::Coin& c)
{
    return QString::fromStdString(c.toCoinsString());
}

bool s_less(const uint256_t& a, const uint256_t& b)
{
    return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
}

}  // namespace

OrderBookWorker::OrderBookWorker(QQmlContext* context, QObject* parent) : QObject(parent), m_context(context)
{
    sendCurrentBookModels();
}

void OrderBookWorker::setTokenPair(const QString& tok1, const QString& tok2, const QString& net)
{
    qDebug().noquote() << "OrderBookWorker::setTokenPair" << tok1 << tok2 << net;
    if (tok1 != m_token1 || tok2 != m_token2 || net != m_network)
        m_reads.clear(); // a list read for the previous pair is not shown
    m_token1 = tok1;
    m_token2 = tok2;
    m_network = net;
}

void OrderBookWorker::setTokenPair(const DEX::InfoTokenPair& info)
{
    if (info.token1 != m_token1 || info.token2 != m_token2 || info.network != m_network)
        m_reads.clear();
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
    // The text is parsed where its read runs.
    const qsizetype weight = json.size();
    takeRead(weight, Source{Source::Kind::Text, json, {}});
}

void OrderBookWorker::setBookRows(const ZyrOrderRows& rows, bool isList)
{
    takeRead(ZyrExchangeReaders::rowsWeight(rows),
             Source{isList ? Source::Kind::Rows : Source::Kind::NoList, {}, isList ? rows : ZyrOrderRows()});
}

void OrderBookWorker::takeRead(qsizetype weight, Source source)
{
    // Made when the reply's turn comes: the read takes the pair and rate set by then.
    auto from = std::make_shared<const Source>(std::move(source));
    ZyrSerialPoolReads::Job job = [this, from]() -> ZyrSerialPoolReads::Work {
        struct Read {
            bool ok = false;
            QList<FullOrderInfo> orders;
        };
        auto read = std::make_shared<Read>();
        // The worker is only handed on to the step that runs back on its thread.
        return [this, from, read, token1 = m_token1, token2 = m_token2, network = m_network,
                rate = m_currentRate]() -> ZyrSerialPoolReads::Apply {
            switch (from->kind) {
            case Source::Kind::Text:
                read->ok = ZyrExchangeReaders::readBookOrders(from->json, token1, token2, network, rate, read->orders);
                break;
            case Source::Kind::Rows:
                ZyrExchangeReaders::readBookRows(from->rows, token1, token2, network, rate, read->orders);
                read->ok = true;
                break;
            case Source::Kind::NoList:
                break;
            }
            return [this, read]() {
                // A reply that is not an order list leaves the previous book published.
                if (!read->ok)
                    return;
                std::swap(m_fullOrders, read->orders);
                zyrReleaseOnPool(std::move(read->orders));
                updateBookModels();
            };
        };
    };
    m_reads.take(weight, std::move(job));
}

bool OrderBookWorker::levelPrice(const Zyr::Coin& rate, Zyr::Coin& price) const
{
    // The price's text cut after m_bookRoundPower decimals is the price less its remainder
    // below 10^-power; a power of zero or below, or of 18 and more, keeps the price whole.
    static constexpr unsigned long long kPow10[19] = {1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL,
                                                      10000000ULL, 100000000ULL, 1000000000ULL, 10000000000ULL,
                                                      100000000000ULL, 1000000000000ULL, 10000000000000ULL,
                                                      100000000000000ULL, 1000000000000000ULL,
                                                      10000000000000000ULL, 100000000000000000ULL,
                                                      1000000000000000000ULL};
    const uint256_t& v = rate.value();
    if (v.hi != 0) {
        // Beyond 128 bits (no real rate): through the price's text.
        static const QRegularExpression zerosOnly(QStringLiteral("^(0|\\.)+$"));
        const QString rounded = roundDoubleValue(textOf(rate));
        if (rounded.isEmpty() || zerosOnly.match(rounded).hasMatch())
            return false;
        price = Zyr::Coin(rounded.toStdString());
        return true;
    }
    uint128_t kept = v.lo;
    if (m_bookRoundPower > 0 && m_bookRoundPower < 18)
        kept -= kept % kPow10[18 - m_bookRoundPower];
    if (kept == 0)
        return false;  // nothing of the price is left at this rounding
    price = Zyr::Coin(uint256_t{0, kept});
    return true;
}

void OrderBookWorker::updateBookModels()
{
    // Each order's level price once, then the orders of a side ordered by it, so the orders
    // of one level are neighbours and each level is summed and written once.
    struct Placed {
        uint256_t price;
        qsizetype order;
    };
    std::vector<Placed> sides[2];  // 0: sell, 1: buy
    for (qsizetype i = 0; i < m_fullOrders.size(); ++i) {
        const FullOrderInfo& o = m_fullOrders.at(i);
        Zyr::Coin price;
        if (levelPrice(o.rate, price))
            sides[o.isBuy ? 1 : 0].push_back({price.value(), i});
    }
    auto build = [this](std::vector<Placed>& placed, bool highestFirst, QString& maxTotal) {
        std::stable_sort(placed.begin(), placed.end(), [highestFirst](const Placed& a, const Placed& b) {
            return highestFirst ? s_less(b.price, a.price) : s_less(a.price, b.price);
        });
        QList<OrderInfo> levels;
        Zyr::Coin maxCoin;
        for (size_t i = 0; i < placed.size();) {
            size_t end = i + 1;
            while (end < placed.size() && placed[end].price.hi == placed[i].price.hi &&
                   placed[end].price.lo == placed[i].price.lo)
                ++end;
            const FullOrderInfo& first = m_fullOrders.at(placed[i].order);
            OrderInfo level;
            level.priceCoin = Zyr::Coin(placed[i].price);
            level.price = textOf(level.priceCoin);
            level.amountCoin = first.amount;
            if (end - i == 1) {
                // A level of one order keeps the order's own texts.
                level.amount = first.amountText;
                level.total = first.totalText;
                level.totalCoin = first.total;
            } else {
                for (size_t j = i + 1; j < end; ++j)
                    level.amountCoin += m_fullOrders.at(placed[j].order).amount;
                level.amount = textOf(level.amountCoin);
                level.totalCoin = level.amountCoin * level.priceCoin;
                level.total = textOf(level.totalCoin);
            }
            // Every total text is the exact text of its amount, so the largest text is the
            // text of the largest amount; a zero total is never the largest.
            if (level.totalCoin > maxCoin)
                maxCoin = level.totalCoin;
            levels.append(std::move(level));
            i = end;
        }
        maxTotal = maxCoin > Zyr::Coin() ? textOf(maxCoin) : QStringLiteral("0.0");
        return levels;
    };
    m_sellOrders = build(sides[0], false, m_sellMaxTotal);
    m_buyOrders = build(sides[1], true, m_buyMaxTotal);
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
    m_reads.clear();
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
