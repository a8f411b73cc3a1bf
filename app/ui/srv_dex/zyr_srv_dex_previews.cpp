// Slippage and dry-run readers; see zyr_srv_dex_previews.h.
#include "app/ui/srv_dex/zyr_srv_dex_previews.h"

#include "app/json/coin.h"
#include "app/ui/srv_dex/zyr_srv_dex_replies.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

namespace {

QString s_text(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

qint64 s_integer(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isDouble())
        return 0;
    const double d = value.toDouble();
    // Range first: converting a double outside the 64-bit range is undefined.
    if (!(d >= -9.0e18 && d <= 9.0e18))
        return 0;
    return static_cast<qint64>(d);
}

// A coin amount: a text without a point counts whole coins here.
Zyr::Coin s_coin(const QString& text)
{
    return Zyr::Coin((text.contains(QLatin1Char('.')) ? text : text + QStringLiteral(".0")).toStdString());
}

// The sum as coin text; a sum beyond the 256-bit range keeps the first amount.
QString s_add(const QString& a, const QString& b)
{
    Zyr::Coin sum;
    if (!s_coin(a).checkedAdd(s_coin(b), sum))
        return a;
    return QString::fromStdString(sum.toCoinsString());
}

}  // namespace

namespace ZyrSrvDexPreviews {

Slippage readSlippage(const QByteArray& json)
{
    Slippage out;
    // The node answers an array holding the one result object; an object alone reads the same.
    const QJsonValue value = QJsonDocument::fromJson(json).object().value(QStringLiteral("result"));
    const QJsonObject result = value.isArray() ? value.toArray().at(0).toObject() : value.toObject();
    ZyrSrvDexSlippageResult& r = out.row;
    r.effectivePrice = s_text(result, "effective_price");
    r.bestPrice = s_text(result, "best_ask");
    if (r.bestPrice.isEmpty())
        r.bestPrice = s_text(result, "best_bid");
    r.slippage = s_text(result, "slippage");
    r.slippagePct = s_text(result, "slippage_pct");
    r.priceImpact = s_text(result, "price_impact_pct");
    r.receive = s_text(result, "filled_base");
    r.spend = s_text(result, "spent_quote");
    r.levelsUsed = s_integer(result, "levels_used");
    r.totallyFilled = result.value(QStringLiteral("totally_filled")).toBool(false);
    r.hasLiquidity = result.value(QStringLiteral("has_liquidity")).toBool(false);
    out.map = {{QStringLiteral("effectivePrice"), r.effectivePrice},
               {QStringLiteral("bestPrice"), r.bestPrice},
               {QStringLiteral("slippage"), r.slippage},
               {QStringLiteral("slippagePct"), r.slippagePct},
               {QStringLiteral("priceImpact"), r.priceImpact},
               {QStringLiteral("receive"), r.receive},
               {QStringLiteral("spend"), r.spend},
               {QStringLiteral("levelsUsed"), r.levelsUsed},
               {QStringLiteral("totallyFilled"), r.totallyFilled},
               {QStringLiteral("hasLiquidity"), r.hasLiquidity}};
    return out;
}

QVariantMap readDryRun(const QByteArray& json, const QString& tokenSell, const QString& tokenBuy)
{
    const auto failure = [](const QString& text) { return QVariantMap{{QStringLiteral("error"), text}}; };
    if (json.isEmpty())
        return failure(QStringLiteral("Empty response from node"));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return failure(QStringLiteral("Invalid dry-run response"));

    QJsonObject data;
    QString error;
    if (doc.isArray() && !doc.array().isEmpty()) {
        data = doc.array().first().toObject();
    } else if (doc.isObject()) {
        const QJsonObject top = doc.object();
        error = ZyrSrvDexReplies::checkResponseErrors(top);
        const QJsonValue result = top.value(QStringLiteral("result"));
        if (result.isObject())
            data = result.toObject();
        else if (result.isArray() && !result.toArray().isEmpty())
            data = result.toArray().first().toObject();
        else if (top.contains(QStringLiteral("buy")) || top.contains(QStringLiteral("matches")))
            data = top;
    }
    if (!error.isEmpty())
        return failure(error);
    if (data.isEmpty())
        return failure(QStringLiteral("Dry-run result is empty"));
    const QJsonValue errors = data.value(QStringLiteral("errors"));
    if (errors.isArray() && !errors.toArray().isEmpty() && errors.toArray().first().isObject()) {
        const QString message = errors.toArray().first().toObject().value(QStringLiteral("message")).toString();
        return failure(message.isEmpty() ? QStringLiteral("Dry-run returned an error") : message);
    }

    QMap<QString, QString> totals;
    const auto addTotal = [&](const QString& token, const QString& amount) {
        if (token.isEmpty() || amount.isEmpty())
            return;
        const auto it = totals.find(token);
        if (it == totals.end())
            totals.insert(token, amount);
        else
            *it = s_add(*it, amount);
    };
    QString minRate, maxRate;
    const QJsonArray matches = data.value(QStringLiteral("matches")).toArray();
    for (const QJsonValue& value : matches) {
        if (!value.isObject())
            continue;
        const QJsonObject match = value.toObject();
        const QString rate = s_text(match, "rate");
        if (rate.isEmpty())
            continue;
        addTotal(s_text(match, "token_buy"), s_text(match, "executed_buy"));
        addTotal(s_text(match, "token_sell"), s_text(match, "executed_sell"));
        if (minRate.isEmpty() || s_coin(rate) < s_coin(minRate))
            minRate = rate;
        if (maxRate.isEmpty() || s_coin(rate) > s_coin(maxRate))
            maxRate = rate;
    }
    const QString actualBuy = s_text(data, "buy");
    const QString actualSell = s_text(data, "sell");
    QVariantMap map{{QStringLiteral("actualBuy"), actualBuy},
                    {QStringLiteral("actualSell"), actualSell},
                    {QStringLiteral("ordersClosed"), s_integer(data, "orders")},
                    {QStringLiteral("dryRun"), data.value(QStringLiteral("dry_run")).toBool(false)},
                    {QStringLiteral("matchesCount"), static_cast<qint64>(matches.size())},
                    {QStringLiteral("minRate"), minRate},
                    {QStringLiteral("maxRate"), maxRate}};
    map.insert(QStringLiteral("actualSellRequested"),
               !tokenSell.isEmpty() && totals.contains(tokenSell) ? totals.value(tokenSell) : actualSell);
    map.insert(QStringLiteral("actualBuyRequested"),
               !tokenBuy.isEmpty() && totals.contains(tokenBuy) ? totals.value(tokenBuy) : actualBuy);
    if (actualBuy.isEmpty())
        map.insert(QStringLiteral("error"), QStringLiteral("Dry-run did not return expected amount"));
    return map;
}

}  // namespace ZyrSrvDexPreviews
