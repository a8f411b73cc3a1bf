// The exchange-service order confirmations; see zyr_tx_xchange_formatters.h.
#include "app/formatters/zyr_tx_xchange_formatters.h"

#include "app/commands/framework/command_names.h"
#include "app/formatters/zyr_ui_formatter_factory.h"

// Builds the confirmations for creating, removing and purchasing an exchange-service order. Each
// formatter is registered under its command name and fills a local Body from the effective
// parameters. The creation shows its detail rows even when values are missing, while the removal
// shows details only when they are given. Creation and removal also pass the default pending-list
// row through s_sellTokenRow; the purchase keeps the default row.
ZYR_REGISTER_UI_FORMATTER(ZyrTxDexOrderCreateFormatter, ZyrCommandName::kTxDexOrderCreate)
ZYR_REGISTER_UI_FORMATTER(ZyrTxDexOrderRemoveFormatter, ZyrCommandName::kTxDexOrderRemove)
ZYR_REGISTER_UI_FORMATTER(ZyrTxDexPurchaseFormatter, ZyrCommandName::kTxDexPurchase)

using CommandExecution::OperationContext;

namespace {

QJsonObject s_sellTokenRow(QJsonObject row, const OperationContext& context)
{
    // insert() overwrites the token the default row resolved, which may have come from another
    // parameter such as "token". An absent "token_sell" leaves an empty text.
    row.insert(QStringLiteral("token"), IUIFormatter::paramQ(context.effectiveParams, "token_sell"));
    return row;
}

}  // namespace

QVariantMap ZyrTxDexOrderCreateFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    // pairText() keeps the slash even when a ticker is missing, so a lone "token_sell" of "AAA"
    // shows as "AAA/".
    body.add(tr("Pair:"), ZyrMarkup::pairText(params), QString(), false);
    body.add(tr("Rate:"), paramQ(params, "rate"), QString(), false);
    body.addAmount(tr("Amount:"), ZyrMarkup::coins(paramQ(params, "amount")), paramQ(params, "token_sell"));
    body.addFeeRows(context, tr("Validator fee:"), tr("Network fee:"), false);
    return body.markup(tr("DEX order creation transaction"));
}

QJsonObject ZyrTxDexOrderCreateFormatter::formatForQueueList(const OperationContext& context)
{
    return s_sellTokenRow(defaultQueueRow(context), context);
}

QVariantMap ZyrTxDexOrderRemoveFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    // The order removed: the one input the removal is composed from.
    body.addIf(tr("Hash:"), paramQ(params, "tx_hash"), QString(), true);
    // fullPairText() is empty unless both tickers are given, and addIf() then drops the row, so
    // half a pair is not shown here.
    body.addIf(tr("Pair:"), ZyrMarkup::fullPairText(params), QString(), false);
    const QString amount = paramQ(params, "amount");
    // The raw text is tested because coins() never returns an empty text: addIf() on its result
    // would show "0.0" for an amount that was not given.
    if (!amount.isEmpty())
        body.add(tr("You will receive:"), ZyrMarkup::coins(amount), paramQ(params, "token_sell"), false);
    body.addIf(tr("Rate:"), paramQ(params, "rate"), QString(), false);
    body.addFeeRows(context, tr("Validator fee:"), tr("Network fee:"), false);
    return body.markup(tr("DEX order removal transaction"));
}

QJsonObject ZyrTxDexOrderRemoveFormatter::formatForQueueList(const OperationContext& context)
{
    return s_sellTokenRow(defaultQueueRow(context), context);
}

QVariantMap ZyrTxDexPurchaseFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    body.add(tr("Hash:"), paramQ(params, "tx_hash"), QString(), true);
    body.addIf(tr("Pair:"), ZyrMarkup::fullPairText(params), QString(), false);
    // A purchase counts its amount in "token_buy", whereas the creation and the removal count
    // theirs in "token_sell".
    body.addAmount(tr("Amount:"), ZyrMarkup::coins(paramQ(params, "amount")), paramQ(params, "token_buy"));
    body.addIf(tr("Rate:"), paramQ(params, "rate"), QString(), false);
    body.addFeeRows(context, tr("Validator fee:"), tr("Network fee:"), false);
    return body.markup(tr("DEX order purchase transaction"));
}
