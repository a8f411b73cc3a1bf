#include "app/ui/exchange/zyr_exchange_reply_readers.h"

#include "app/ui/exchange/zyr_common_dex_methods.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace ZyrExchangeReaders {

namespace {

Zyr::Coin coinsOf(const QString& text)
{
    Zyr::Coin c;
    c = text.toStdString();
    return c;
}

QString textOf(const Zyr::Coin& c)
{
    return QString::fromStdString(c.toCoinsString());
}

}  // namespace

bool readRateHistory(const QByteArray& bytes, QJsonArray& out)
{
    out = QJsonArray();
    if (bytes.size() > kMaxReplyBytes) {
        qWarning().noquote() << "[ZyrExchangeReaders] rate history refused: reply of" << bytes.size() << "bytes";
        return false;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isArray())
        return false;
    if (doc.array().size() > kMaxHistoryPoints) {
        qWarning().noquote() << "[ZyrExchangeReaders] rate history refused:" << doc.array().size() << "points";
        return false;
    }
    out = doc.array();
    return true;
}

bool isValidCoinString(const QString& text, QString& out)
{
    if (text.isEmpty() || text == QLatin1String("0.0") || text == QLatin1String("0") || text == QLatin1String("nan") ||
        text == QLatin1String("inf") || text == QLatin1String("-"))
        return false;
    const QString lower = text.toLower();
    if (lower == QLatin1String("nan") || lower.contains(QLatin1String("inf")))
        return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !(v > 0) || !std::isfinite(v))
        return false;
    out = text.contains(QLatin1Char('.')) ? text : text + QLatin1String(".0");
    return true;
}

bool readBookOrders(const QByteArray& bytes, const QString& token1, const QString& token2, const QString& network,
                    const Zyr::Coin& currentRate, QList<FullOrderInfo>& out)
{
    if (bytes.size() > kMaxReplyBytes) {
        qWarning().noquote() << "[ZyrExchangeReaders] order list refused: reply of" << bytes.size() << "bytes";
        return false;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return false;
    out.clear();
    const QJsonArray orders = doc.object().value(network).toArray();
    for (const QJsonValue& v : orders) {
        const QJsonObject o = v.toObject();
        if (o.value(QStringLiteral("status")).toString() == QLatin1String("CLOSED"))
            continue;
        const QString buyToken = o.value(QStringLiteral("buy_token")).toString();
        const QString sellToken = o.value(QStringLiteral("sell_token")).toString();
        FullOrderInfo info;
        if (buyToken == token1 && sellToken == token2)
            info.isBuy = 1;
        else if (sellToken == token1 && buyToken == token2)
            info.isBuy = 0;
        else
            continue;
        info.rateText = o.value(QStringLiteral("rate")).toString();
        if (!info.isBuy) {
            QString norm;
            info.rateText = isValidCoinString(info.rateText, norm)
                                ? textOf(Zyr::Coin(std::string("1.0")) / Zyr::Coin(norm.toStdString()))
                                : QStringLiteral("0.0");
        }
        info.rate = coinsOf(info.rateText);
        if (info.isBuy ? info.rate > currentRate : info.rate < currentRate)
            continue;
        info.amountText = o.value(QStringLiteral("amount")).toString();
        if (!ZyrCommonDexMethods::isCorrectAmount(info.amountText))
            continue;
        QString amountNorm;
        QString rateNorm;
        if (isValidCoinString(info.amountText, amountNorm) && isValidCoinString(info.rateText, rateNorm)) {
            // Valid texts read the same through either constructor; parse each once.
            info.amount = Zyr::Coin(amountNorm.toStdString());
            info.total = info.amount * info.rate;
            info.totalText = textOf(info.total);
        } else {
            qWarning().noquote() << "[OrderBookWorker::multCoins] Invalid value(s):" << info.amountText << "*"
                                 << info.rateText;
            info.totalText = QStringLiteral("0.0");
            info.amount = coinsOf(info.amountText);
            info.total = Zyr::Coin();
        }
        out.append(info);
    }
    return true;
}

}  // namespace ZyrExchangeReaders
