// Slippage and dry-run readers; see zyr_srv_dex_previews.h.
#include "app/ui/srv_dex/zyr_srv_dex_previews.h"

#include "app/json/coin.h"
#include "app/ui/common/zyr_json_reading.h"
#include "app/ui/srv_dex/zyr_srv_dex_replies.h"
#include "app/ui/srv_dex/zyr_srv_dex_trade_reader.h"

#include <QMap>

namespace {

QString s_text(const ZyrJsonObject& object, const char* key)
{
    return ZyrJsonReading::text(object, key);
}

// Drops the fraction, so 7.9 reads as 7. A missing or non-numeric value, or one beyond 9e18 either
// way, reads as 0; the integer branch applies the same limits as the double branch.
qint64 s_integer(const ZyrJsonObject& object, const char* key)
{
    const ZyrJsonValue value = object.value(key);
    if (!ZyrJsonReading::isNumber(value))
        return 0;
    if (value.isInt())
        return value.toInt64() >= -9000000000000000000LL && value.toInt64() <= 9000000000000000000LL ? value.toInt64() : 0;
    const double d = value.toDouble();
    // Range first: converting a double outside the 64-bit range is undefined.
    if (!(d >= -9.0e18 && d <= 9.0e18))
        return 0;
    return static_cast<qint64>(d);
}

// A coin amount: a text without a point counts whole coins here.
Zyr::Coin s_coin(const QString& text)
{
    // "5" becomes "5.0" and "0.25" passes unchanged, so whole and fractional amounts can be added
    // and compared on one scale.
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
    return readSlippage(ZyrSrvDexTradeReader::parse(json));
}

Slippage readSlippage(const ZyrJsonValue& answer)
{
    Slippage out;
    // The node answers an array holding the one result object; an object alone reads the same.
    const ZyrJsonValue value = answer.toObject().value("result");
    const ZyrJsonObject result = value.isArray() ? value.toArray().at(0).toObject() : value.toObject();
    ZyrSrvDexSlippageResult& r = out.row;
    r.effectivePrice = s_text(result, "effective_price");
    r.bestPrice = s_text(result, "best_ask");
    // best_bid is read only when best_ask gives no text; with both present, best_ask is shown.
    if (r.bestPrice.isEmpty())
        r.bestPrice = s_text(result, "best_bid");
    r.slippage = s_text(result, "slippage");
    r.slippagePct = s_text(result, "slippage_pct");
    r.priceImpact = s_text(result, "price_impact_pct");
    r.receive = s_text(result, "filled_base");
    r.spend = s_text(result, "spent_quote");
    r.levelsUsed = s_integer(result, "levels_used");
    r.totallyFilled = result.value("totally_filled").toBool(false);
    r.hasLiquidity = result.value("has_liquidity").toBool(false);
    // The map copies the values, so it has to be filled after every field of the row has been
    // read. A new field needs an entry in both.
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
    // An empty reply goes on as Null, not as the empty string value that the conversion below
    // could make of it.
    if (json.isEmpty())
        return readDryRun(ZyrJsonValue(), tokenSell, tokenBuy);
    const ZyrJsonValue answer = ZyrSrvDexTradeReader::parse(json);
    // A text that holds no JSON reply reads as the text answer it would be.
    return readDryRun(answer.isNull() ? ZyrJsonValue(json.toStdString()) : answer, tokenSell, tokenBuy);
}

// Works in stages: find the object that holds the data, give up on reported errors, sum the
// matches per token, then build the map. The early exits return a map holding only "error", so a
// caller should look at that key before reading amounts.
QVariantMap readDryRun(const ZyrJsonValue& answer, const QString& tokenSell, const QString& tokenBuy)
{
    const auto failure = [](const QString& text) { return QVariantMap{{QStringLiteral("error"), text}}; };
    if (!ZyrSrvDexReplies::hasAnswer(answer))
        return failure(QStringLiteral("Empty response from node"));
    if (answer.isString())
        return failure(QStringLiteral("Invalid dry-run response"));

    // The data is taken from the first element of a top-level array, from "result" as an object or
    // as the first element of an array, or from the top object itself when it carries "buy" or
    // "matches". Any other shape leaves it empty and is reported below.
    ZyrJsonObject data;
    QString error;
    if (answer.isArray() && !answer.arrayPtr()->isEmpty()) {
        data = answer.arrayPtr()->at(0).toObject();
    } else if (const ZyrJsonObject* top = answer.objectPtr()) {
        error = ZyrSrvDexReplies::checkResponseErrors(*top);
        const ZyrJsonValue result = top->value("result");
        if (result.isObject())
            data = result.toObject();
        else if (result.isArray() && !result.arrayPtr()->isEmpty())
            data = result.arrayPtr()->at(0).toObject();
        else if (top->contains("buy") || top->contains("matches"))
            data = *top;
    }
    // Checked before the data, so an error reported in the reply wins even when a result came with
    // it.
    if (!error.isEmpty())
        return failure(error);
    if (data.isEmpty())
        return failure(QStringLiteral("Dry-run result is empty"));
    const ZyrJsonValue errors = data.value("errors");
    // The data object can carry its own errors list, separate from the reply-level check above. An
    // absent or empty list lets the reading go on; otherwise the first entry's message is
    // returned, or a general text when it has none.
    if (errors.isArray() && !errors.arrayPtr()->isEmpty() && errors.arrayPtr()->at(0).isObject()) {
        const QString message = ZyrJsonReading::text(errors.arrayPtr()->at(0).toObject(), "message");
        return failure(message.isEmpty() ? QStringLiteral("Dry-run returned an error") : message);
    }

    // Executed amounts keyed by token, with bought and sold tokens in the same map. Two matches
    // that execute 2.5 and 1.5 of one token leave a total of 4 for it.
    QMap<QString, QString> totals;
    const auto addTotal = [&](const QString& token, const QString& amount) {
        if (token.isEmpty() || amount.isEmpty())
            return;
        // The first amount is stored as the node wrote it; only from the second one on is the
        // total recomputed as coin text.
        const auto it = totals.find(token);
        if (it == totals.end())
            totals.insert(token, amount);
        else
            *it = s_add(*it, amount);
    };
    QString minRate, maxRate;
    const ZyrJsonArray matches = data.value("matches").toArray();
    for (const ZyrJsonValue& value : matches.elements()) {
        if (!value.isObject())
            continue;
        const ZyrJsonObject& match = *value.objectPtr();
        // A match without a rate is skipped for the totals and the rate range alike. matchesCount
        // below is the length of the whole array, so such an entry is still counted there.
        const QString rate = s_text(match, "rate");
        if (rate.isEmpty())
            continue;
        addTotal(s_text(match, "token_buy"), s_text(match, "executed_buy"));
        addTotal(s_text(match, "token_sell"), s_text(match, "executed_sell"));
        // Rates are compared as coin amounts because text order would put "10" before "9". For 9,
        // 10 and 9.5 the range is 9 to 10, each kept in the node's own text. The empty check lets
        // the first rate set both ends.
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
                    {QStringLiteral("dryRun"), data.value("dry_run").toBool(false)},
                    {QStringLiteral("matchesCount"), static_cast<qint64>(matches.size())},
                    {QStringLiteral("minRate"), minRate},
                    {QStringLiteral("maxRate"), maxRate}};
    // The amount summed over the matches is preferred for the token the caller names. When the
    // name is empty or no match mentions it, the reply's own "sell" is used, and likewise "buy" in
    // the next entry.
    map.insert(QStringLiteral("actualSellRequested"),
               !tokenSell.isEmpty() && totals.contains(tokenSell) ? totals.value(tokenSell) : actualSell);
    map.insert(QStringLiteral("actualBuyRequested"),
               !tokenBuy.isEmpty() && totals.contains(tokenBuy) ? totals.value(tokenBuy) : actualBuy);
    // Unlike the early exits, this adds the error to a filled map, so the match count, the rate
    // range and the other entries remain readable beside it.
    if (actualBuy.isEmpty())
        map.insert(QStringLiteral("error"), QStringLiteral("Dry-run did not return expected amount"));
    return map;
}

}  // namespace ZyrSrvDexPreviews
