// The DEX service's confirmations; see zyr_tx_srv_dex_formatters.h.
#include "app/formatters/zyr_tx_srv_dex_formatters.h"

#include "app/formatters/zyr_ui_formatter_factory.h"

ZYR_REGISTER_UI_FORMATTER(ZyrTxSrvDexOrderCreateFormatter, "ZyrTxSrvDexOrderCreate")
ZYR_REGISTER_UI_FORMATTER(ZyrTxSrvDexOrderUpdateFormatter, "ZyrTxSrvDexOrderUpdate")
ZYR_REGISTER_UI_FORMATTER(ZyrTxSrvDexOrderRemoveFormatter, "ZyrTxSrvDexOrderRemove")
ZYR_REGISTER_UI_FORMATTER(ZyrTxSrvDexCancelAllFormatter, "ZyrTxSrvDexCancelAll")
ZYR_REGISTER_UI_FORMATTER(ZyrTxSrvDexPurchaseFormatter, "ZyrTxSrvDexPurchase")
ZYR_REGISTER_UI_FORMATTER(ZyrTxSrvDexPurchaseAutoFormatter, "ZyrTxSrvDexPurchaseAuto")
ZYR_REGISTER_UI_FORMATTER(ZyrTxSrvDexPurchaseMultiFormatter, "ZyrTxSrvDexPurchaseMulti")
ZYR_REGISTER_UI_FORMATTER(ZyrTxSrvDexMigrateFormatter, "ZyrTxSrvDexMigrate")

using CommandExecution::OperationContext;
using CommandExecution::ParamMap;

namespace {

QString s_p(const ParamMap& params, const char* key)
{
    return IUIFormatter::paramQ(params, key);
}

// The policy words the order creation sends to the node; any other word (such as "any", or
// a word in other letters) leaves the node's default and is not shown as a policy.
bool s_policySent(const QString& policy)
{
    return policy == QLatin1String("aon") || policy == QLatin1String("min") ||
           policy == QLatin1String("min_percent") || policy == QLatin1String("min_from_origin");
}

// The policies that send the minimum fill with them ("aon" sends none).
bool s_minFillSent(const QString& policy)
{
    return s_policySent(policy) && policy != QLatin1String("aon");
}

// A purchase's "value" is counted in the token sold unless its unit is the token bought.
QString s_valueToken(const ParamMap& params)
{
    return s_p(params, s_p(params, "unit") == QLatin1String("buy") ? "token_buy" : "token_sell");
}

// The key of the row takes the parameter's text when that is not empty.
void s_setIf(QJsonObject& row, const char* rowKey, const ParamMap& params, const char* key)
{
    const QString text = s_p(params, key);
    if (!text.isEmpty())
        row.insert(QLatin1String(rowKey), text);
}

// The closing rows of a purchase: the rate of the leftover order it creates, the validator
// and network fees, and the service's fee unless it reads "0" or "0.0".
void closePurchase(ZyrMarkup::Body& body, const OperationContext& context, const QString& leftover,
                   const QString& validator, const QString& network, const QString& service)
{
    const ParamMap& params = context.effectiveParams;
    body.addIf(leftover, s_p(params, "leftover_rate"), QString(), false);
    body.addFeeRows(context, validator, network, false);
    const QString fee = s_p(params, "service_fee");
    if (!fee.isEmpty() && !ZyrMarkup::isZeroText(fee))
        body.add(service, ZyrMarkup::coins(fee), s_p(params, "service_fee_token"), false);
}

// The default row with the order fields of the operation.
QJsonObject enrichedRow(const QJsonObject& defaultRow, const ParamMap& params)
{
    QJsonObject row = defaultRow;
    IUIFormatter::enrichSrvDexPurchaseQueueItem(row, params);
    return row;
}

}  // namespace

QVariantMap ZyrTxSrvDexOrderCreateFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    body.add(tr("Pair:"), ZyrMarkup::pairText(params), QString(), false);
    body.add(tr("Rate:"), s_p(params, "rate"), QString(), false);
    const QString value = s_p(params, "value");
    if (!value.isEmpty())
        body.add(tr("Value:"), ZyrMarkup::coins(value), s_p(params, "token_sell"), false);
    const QString policy = s_p(params, "fill_policy");
    if (s_policySent(policy))
        body.add(tr("Fill policy:"), policy, QString(), false);
    if (s_minFillSent(policy))
        body.addIf(tr("Min fill value:"), s_p(params, "min_fill_value"), QString(), false);
    body.addFeeRows(context, tr("Validator fee:"), tr("Network fee:"), false);
    return body.markup(tr("DEX v2 order creation"));
}

QJsonObject ZyrTxSrvDexOrderCreateFormatter::formatForQueueList(const OperationContext& context)
{
    QJsonObject row = enrichedRow(defaultQueueRow(context), context.effectiveParams);
    s_setIf(row, "fill_policy", context.effectiveParams, "fill_policy");
    s_setIf(row, "min_fill_value", context.effectiveParams, "min_fill_value");
    return row;
}

QVariantMap ZyrTxSrvDexOrderUpdateFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    body.addIf(tr("Order:"), s_p(params, "order"), QString(), true);
    const QString value = s_p(params, "value");
    if (!value.isEmpty())
        body.add(tr("New value:"), ZyrMarkup::coins(value), QString(), false);
    body.addFeeRows(context, tr("Validator fee:"), tr("Network fee:"), false);
    return body.markup(tr("DEX v2 order update"));
}

QJsonObject ZyrTxSrvDexOrderUpdateFormatter::formatForQueueList(const OperationContext& context)
{
    QJsonObject row = enrichedRow(defaultQueueRow(context), context.effectiveParams);
    s_setIf(row, "order_hash", context.effectiveParams, "order");
    return row;
}

QVariantMap ZyrTxSrvDexOrderRemoveFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    body.addIf(tr("Order:"), s_p(params, "order"), QString(), true);
    body.addFeeRows(context, tr("Validator fee:"), tr("Network fee:"), false);
    return body.markup(tr("DEX v2 order removal"));
}

QJsonObject ZyrTxSrvDexOrderRemoveFormatter::formatForQueueList(const OperationContext& context)
{
    QJsonObject row = enrichedRow(defaultQueueRow(context), context.effectiveParams);
    s_setIf(row, "order_hash", context.effectiveParams, "order");
    return row;
}

QVariantMap ZyrTxSrvDexCancelAllFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    body.addIf(tr("Pair:"), s_p(params, "pair"), QString(), false);
    body.addIf(tr("Side:"), s_p(params, "side"), QString(), false);
    body.addIf(tr("Seller:"), s_p(params, "seller"), QString(), true);
    body.addIf(tr("Limit:"), s_p(params, "limit"), QString(), false);
    body.addFeeRows(context, tr("Validator fee:"), tr("Network fee:"), false);
    return body.markup(tr("DEX v2 cancel all orders"));
}

QJsonObject ZyrTxSrvDexCancelAllFormatter::formatForQueueList(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    QJsonObject row = defaultQueueRow(context);
    for (const char* key : {"pair", "side", "seller", "limit"})
        s_setIf(row, key, params, key);
    // The pair's base ticker is the token of the orders withdrawn.
    const QString pair = s_p(params, "pair");
    if (!pair.isEmpty())
        row.insert(QStringLiteral("token"), pair.split(QLatin1Char('/')).first());
    const QJsonValue token = row.value(QStringLiteral("token"));
    if (!token.isString() || token.toString().isEmpty())
        s_setIf(row, "token", params, "token_sell");
    return row;
}

QVariantMap ZyrTxSrvDexPurchaseFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    body.addIf(tr("Order:"), s_p(params, "order"), QString(), true);
    body.addIf(tr("Pair:"), ZyrMarkup::fullPairText(params), QString(), false);
    const QString value = s_p(params, "value");
    if (!value.isEmpty())
        body.add(tr("Value:"), ZyrMarkup::coins(value), s_valueToken(params), false);
    closePurchase(body, context, tr("Leftover order rate:"), tr("Validator fee:"), tr("Network fee:"),
                  tr("Service fee:"));
    return body.markup(tr("DEX v2 purchase"));
}

QJsonObject ZyrTxSrvDexPurchaseFormatter::formatForQueueList(const OperationContext& context)
{
    QJsonObject row = enrichedRow(IUIFormatter::formatForQueueList(context), context.effectiveParams);
    s_setIf(row, "order_hash", context.effectiveParams, "order");
    return row;
}

QVariantMap ZyrTxSrvDexPurchaseAutoFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    body.add(tr("Pair:"), ZyrMarkup::pairText(params), QString(), false);
    const QString value = s_p(params, "value");
    if (!value.isEmpty())
        body.add(tr("Value:"), ZyrMarkup::coins(value), s_valueToken(params), false);
    body.addIf(tr("Min rate:"), s_p(params, "min_rate"), QString(), false);
    closePurchase(body, context, tr("Leftover order rate:"), tr("Validator fee:"), tr("Network fee:"),
                  tr("Service fee:"));
    return body.markup(tr("DEX v2 auto purchase"));
}

QJsonObject ZyrTxSrvDexPurchaseAutoFormatter::formatForQueueList(const OperationContext& context)
{
    return enrichedRow(IUIFormatter::formatForQueueList(context), context.effectiveParams);
}

QVariantMap ZyrTxSrvDexPurchaseMultiFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    const QString orders = s_p(params, "orders");
    if (!orders.isEmpty())
        body.add(tr("Orders count:"), QString::number(ZyrMarkup::pieces(orders).size()), QString(), false);
    body.addIf(tr("Pair:"), ZyrMarkup::fullPairText(params), QString(), false);
    const QString value = s_p(params, "value");
    if (!value.isEmpty())
        body.add(tr("Total value:"), ZyrMarkup::coins(value), s_valueToken(params), false);
    closePurchase(body, context, tr("Leftover order rate:"), tr("Validator fee:"), tr("Network fee:"),
                  tr("Service fee:"));
    return body.markup(tr("DEX v2 multi-order purchase"));
}

QJsonObject ZyrTxSrvDexPurchaseMultiFormatter::formatForQueueList(const OperationContext& context)
{
    QJsonObject row = enrichedRow(IUIFormatter::formatForQueueList(context), context.effectiveParams);
    s_setIf(row, "orders", context.effectiveParams, "orders");
    return row;
}

QVariantMap ZyrTxSrvDexMigrateFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    body.addIf(tr("From (old tx):"), s_p(params, "from"), QString(), true);
    body.addIf(tr("New rate:"), s_p(params, "rate"), QString(), false);
    body.addFeeRows(context, tr("Validator fee:"), tr("Network fee:"), false);
    return body.markup(tr("DEX v2 order migration"));
}

QJsonObject ZyrTxSrvDexMigrateFormatter::formatForQueueList(const OperationContext& context)
{
    QJsonObject row = enrichedRow(defaultQueueRow(context), context.effectiveParams);
    s_setIf(row, "from", context.effectiveParams, "from");
    return row;
}
