/*
 * Turns the node's exchange replies into a chart's history array and an order book's priced rows.
 * An order list reaches the book either as a parsed value or as compact rows; both ways end in
 * s_bookOrder, which picks the side, inverts sell rates, drops what lies beyond the current rate
 * and computes the total. Texts are checked by isValidCoinString before they become a Zyr::Coin,
 * and its cheap form test spares most conversions to double. The functions share no mutable state;
 * failure shows as false, a Null value or an order left out.
 */
#include "app/ui/exchange/zyr_exchange_reply_readers.h"

#include "app/core/zyr_json_parses.h"
#include "app/json/json_document.h"
#include "app/ui/common/zyr_json_reading.h"
#include "app/ui/exchange/zyr_common_dex_methods.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ZyrExchangeReaders {

namespace {

// Goes through the coin's assignment from a string, with no check of the text first; s_bookOrder
// uses it for texts isValidCoinString has not passed.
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

// Other means "not decided here", not "invalid": the caller then has to do the full conversion.
enum class PlainDecimal { Positive, Zero, Other };

// Digits with at most one point between digits, no leading zero before more digits, at
// most 60 characters: such a text always reads as a finite double, and a positive one
// unless every digit is 0 (its smallest non-zero value, 10^-58, is far from underflow). Every
// price and amount the node and Zyr::Coin write has this form; telling it apart is much
// cheaper than the exact conversion of an 18-decimal text to a double.
PlainDecimal s_plainDecimal(const QString& text)
{
    const qsizetype n = text.size();
    // The length limit is what makes the promise of a finite, non-underflowing double hold, so it
    // cannot be raised freely.
    if (n == 0 || n > 60)
        return PlainDecimal::Other;
    const QChar* c = text.constData();
    qsizetype intDigits = 0;
    qsizetype fracDigits = 0;
    bool point = false;
    bool nonZero = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = c[i].unicode();
        if (u == u'.') {
            if (point)
                return PlainDecimal::Other;
            point = true;
            continue;
        }
        if (u < u'0' || u > u'9')
            return PlainDecimal::Other;
        ++(point ? fracDigits : intDigits);
        nonZero = nonZero || u != u'0';
    }
    // Refuses ".5", "5." and "007" as Other, while "0.50" passes with one digit before the point
    // and two after it, and is Positive because of the 5.
    if (intDigits == 0 || (point && fracDigits == 0) || (intDigits > 1 && c[0] == QLatin1Char('0')))
        return PlainDecimal::Other;
    return nonZero ? PlainDecimal::Positive : PlainDecimal::Zero;
}

}  // namespace

bool readRateHistory(const QByteArray& bytes, QJsonArray& out)
{
    // Cleared before the first check, so that each refusal below leaves the caller an empty array
    // and not an earlier history.
    out = QJsonArray();
    if (bytes.size() > kMaxReplyBytes) {
        qWarning().noquote() << "[ZyrExchangeReaders] rate history refused: reply of" << bytes.size() << "bytes";
        return false;
    }
    const QJsonDocument doc = Zyr::JsonParses::fromQtJson(bytes);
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
    // The commonest non-values are answered by plain comparison. `out` is written only on success,
    // so a caller may not read it after false.
    if (text.isEmpty() || text == QLatin1String("0.0") || text == QLatin1String("0") || text == QLatin1String("nan") ||
        text == QLatin1String("inf") || text == QLatin1String("-"))
        return false;
    switch (s_plainDecimal(text)) {
    case PlainDecimal::Positive:
        out = text.contains(QLatin1Char('.')) ? text : text + QLatin1String(".0");
        return true;
    case PlainDecimal::Zero:
        // Catches the longer zeros the list above misses, such as "0.00".
        return false;
    case PlainDecimal::Other:
        break;
    }
    const QString lower = text.toLower();
    if (lower == QLatin1String("nan") || lower.contains(QLatin1String("inf")))
        return false;
    bool ok = false;
    const double v = text.toDouble(&ok);
    // Written as !(v > 0) so that a NaN, for which every comparison is false, is refused together
    // with zero and negatives.
    if (!ok || !(v > 0) || !std::isfinite(v))
        return false;
    out = text.contains(QLatin1Char('.')) ? text : text + QLatin1String(".0");
    return true;
}

ZyrJsonValue parseOrderList(const QByteArray& bytes)
{
    if (bytes.size() > kMaxReplyBytes) {
        qWarning().noquote() << "[ZyrExchangeReaders] order list refused: reply of" << bytes.size() << "bytes";
        return {};
    }
    const ZyrJsonDocument doc = ZyrJsonDocument::fromJson(bytes.constData(), static_cast<size_t>(bytes.size()));
    // A parse error and an oversized text both end as Null, which readBookList answers with false.
    return doc.hasError() ? ZyrJsonValue() : doc.root();
}

qsizetype orderListWeight(const ZyrJsonValue& list)
{
    // Entries of a network that are not an array weigh nothing. Networks with 10, 0 and 5 orders
    // give 15 orders, so 15 * 300 = 4500 bytes.
    qsizetype orders = 0;
    if (const ZyrJsonObject* byNetwork = list.objectPtr())
        for (const auto& [network, entries] : byNetwork->members())
            if (const ZyrJsonArray* a = entries.arrayPtr())
                orders += a->size();
    return orders * kOrderTextBytes;
}

bool readBookOrders(const QByteArray& bytes, const QString& token1, const QString& token2, const QString& network,
                    const Zyr::Coin& currentRate, QList<FullOrderInfo>& out)
{
    return readBookList(parseOrderList(bytes), token1, token2, network, currentRate, out);
}

namespace {

// One order of the book's network, from its texts; false when the book leaves it out.
bool s_bookOrder(const QString& status, const QString& buyToken, const QString& sellToken, const QString& rateText,
                 const QString& amountText, const QString& token1, const QString& token2,
                 const Zyr::Coin& currentRate, FullOrderInfo& info)
{
    if (status == QLatin1String("CLOSED"))
        return false;
    // The side follows from which of the book's tokens the order buys. An order between other
    // tokens is left out here, before any coin arithmetic is spent on it.
    if (buyToken == token1 && sellToken == token2)
        info.isBuy = 1;
    else if (sellToken == token1 && buyToken == token2)
        info.isBuy = 0;
    else
        return false;
    info.rateText = rateText;
    if (!info.isBuy) {
        // The reciprocal is below 2^128 mivanto, so its text reads back as the same amount.
        static const Zyr::Coin one(std::string("1.0"));
        QString norm;
        // A sell's rate is turned round to be comparable with the buys: a rate of 4 becomes 0.25.
        // An invalid or zero rate gives a zero coin instead, which avoids dividing by zero.
        info.rate = isValidCoinString(info.rateText, norm) ? one / Zyr::Coin(norm.toStdString()) : Zyr::Coin();
        info.rateText = textOf(info.rate);
    } else {
        info.rate = coinsOf(info.rateText);
    }
    // Buys above the current rate and sells below it are dropped; equal ones stay. With a current
    // rate of 0.3, a sell given at 4 (0.25) goes and one given at 2 (0.5) stays.
    if (info.isBuy ? info.rate > currentRate : info.rate < currentRate)
        return false;
    info.amountText = amountText;
    if (!ZyrCommonDexMethods::isCorrectAmount(info.amountText))
        return false;
    QString amountNorm;
    QString rateNorm;
    // Both texts must be valid before they are multiplied: amount 10 at rate 0.25 gives a total of
    // 2.5. Otherwise the order still enters the book, with a warning and a zero total.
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
    return true;
}

}  // namespace

bool readBookList(const ZyrJsonValue& list, const QString& token1, const QString& token2, const QString& network,
                  const Zyr::Coin& currentRate, QList<FullOrderInfo>& out)
{
    const ZyrJsonObject* byNetwork = list.objectPtr();
    if (!byNetwork)
        return false;
    // Emptied only once the list is known to be an object, which keeps `out` untouched on false.
    out.clear();
    // Held in a named local because `orders` below refers into it for the whole loop. A network
    // that is missing or not an array yields an empty book and true.
    const ZyrJsonValue entries = byNetwork->value(network.toStdString());
    static const ZyrJsonArray kNoOrders;
    static const ZyrJsonObject kNoOrder;
    const ZyrJsonArray& orders = entries.arrayPtr() ? *entries.arrayPtr() : kNoOrders;
    out.reserve(orders.size());
    for (const ZyrJsonValue& v : orders.elements()) {
        // An entry that is not an object is read as one without keys, so it cannot stop the orders
        // after it from being read.
        const ZyrJsonObject& o = v.objectPtr() ? *v.objectPtr() : kNoOrder;
        FullOrderInfo info;
        if (s_bookOrder(ZyrJsonReading::text(o, "status"), ZyrJsonReading::text(o, "buy_token"),
                        ZyrJsonReading::text(o, "sell_token"), ZyrJsonReading::text(o, "rate"),
                        ZyrJsonReading::text(o, "amount"), token1, token2, currentRate, info))
            out.append(std::move(info));
    }
    return true;
}

void readBookRows(const ZyrOrderRows& rows, const QString& token1, const QString& token2, const QString& network,
                  const Zyr::Coin& currentRate, QList<FullOrderInfo>& out)
{
    out.clear();
    // The rows of the book's network and pair, then in the list's order.
    std::vector<int> picked;
    // Rows are filtered by their kind first, so that only the pair's own rows are sorted and have
    // their texts fetched.
    for (int r = 0; r < rows.size(); ++r) {
        const ZyrOrderKind& k = rows.kind(r);
        if (k.listNetwork == network && ((k.tokenBuyOrigin == token1 && k.tokenSellOrigin == token2) ||
                                         (k.tokenSellOrigin == token1 && k.tokenBuyOrigin == token2)))
            picked.push_back(r);
    }
    // The rows stand in another order than the node's list; sorting by position restores it, so
    // the book matches what readBookList gives.
    std::stable_sort(picked.begin(), picked.end(), [&rows](int a, int b) { return rows.position(a) < rows.position(b); });
    out.reserve(qsizetype(picked.size()));
    for (int r : picked) {
        const ZyrOrderKind& k = rows.kind(r);
        FullOrderInfo info;
        if (s_bookOrder(k.status, k.tokenBuyOrigin, k.tokenSellOrigin, rows.own(r, ZyrOrderRows::Own::rateOrigin),
                        rows.own(r, ZyrOrderRows::Own::amount), token1, token2, currentRate, info))
            out.append(std::move(info));
    }
}

}  // namespace ZyrExchangeReaders
