// The DEX service's confirmations; see zyr_tx_srv_dex_formatters.h.
#include "app/formatters/zyr_tx_srv_dex_formatters.h"

#include "app/commands/framework/command_names.h"
#include "app/formatters/zyr_ui_formatter_factory.h"

#include <QCoreApplication>

#include <utility>

ZYR_REGISTER_UI_FORMATTER(ZyrTxSrvDexOrderCreateFormatter, ZyrCommandName::kTxSrvDexOrderCreate)
ZYR_REGISTER_UI_FORMATTER(ZyrTxSrvDexOrderUpdateFormatter, ZyrCommandName::kTxSrvDexOrderUpdate)
ZYR_REGISTER_UI_FORMATTER(ZyrTxSrvDexOrderRemoveFormatter, ZyrCommandName::kTxSrvDexOrderRemove)
ZYR_REGISTER_UI_FORMATTER(ZyrTxSrvDexCancelAllFormatter, ZyrCommandName::kTxSrvDexCancelAll)
ZYR_REGISTER_UI_FORMATTER(ZyrTxSrvDexPurchaseFormatter, ZyrCommandName::kTxSrvDexPurchase)
ZYR_REGISTER_UI_FORMATTER(ZyrTxSrvDexPurchaseAutoFormatter, ZyrCommandName::kTxSrvDexPurchaseAuto)
ZYR_REGISTER_UI_FORMATTER(ZyrTxSrvDexPurchaseMultiFormatter, ZyrCommandName::kTxSrvDexPurchaseMulti)
ZYR_REGISTER_UI_FORMATTER(ZyrTxSrvDexMigrateFormatter, ZyrCommandName::kTxSrvDexMigrate)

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

// One row of a DEX confirmation between the wallet rows and the fee rows, drawn from the
// operation's parameters.
struct DexRow {
    enum Kind {
        Text,        // always shown: the parameter's text
        TextIf,      // shown when the parameter is not empty
        CopyableIf,  // the same, with a copy button (orders, addresses, transactions)
        CoinsIf,     // shown when the parameter is not empty: the amount and the row's token
        CountIf,     // shown when the parameter is not empty: the number of its ","-parts
        Pair,        // always shown: the pair as "SELL/BUY"
        FullPairIf,  // the pair with the networks, when there is one
        PolicyIf,    // the fill policy, when it is one the order creation sends
        MinFillIf,   // the minimum fill value, when given and the policy sends one
    };
    enum Token { NoToken, TokenSell, ValueToken };

    Kind kind;
    const char* label;  // translated in the formatter's own context
    const char* key = nullptr;
    Token token = NoToken;
};

// The labels of the rows every DEX confirmation shares, as each formatter translates them in
// its own context: the wallet rows first, the fee rows last, and for a purchase its close
// (the rate of the leftover order it creates before the fees, the service's fee after them
// unless it reads "0" or "0.0"). `leftover` is empty for every confirmation but a purchase.
struct DexFrame {
    DexFrame(QString walletLabel, QString addressLabel, QString networkLabel, QString validatorFeeLabel,
             QString networkFeeLabel, QString leftoverLabel = {}, QString serviceFeeLabel = {})
        : wallet(std::move(walletLabel)), address(std::move(addressLabel)), network(std::move(networkLabel)),
          validatorFee(std::move(validatorFeeLabel)), networkFee(std::move(networkFeeLabel)),
          leftover(std::move(leftoverLabel)), serviceFee(std::move(serviceFeeLabel))
    {
    }
    QString wallet;
    QString address;
    QString network;
    QString validatorFee;
    QString networkFee;
    QString leftover;
    QString serviceFee;
};

QString s_rowToken(const ParamMap& params, DexRow::Token token)
{
    switch (token) {
    case DexRow::TokenSell:
        return s_p(params, "token_sell");
    case DexRow::ValueToken:
        return s_valueToken(params);
    case DexRow::NoToken:
        break;
    }
    return QString();
}

void s_addRow(ZyrMarkup::Body& body, const QString& label, const DexRow& row, const ParamMap& params)
{
    const QString text = row.key ? s_p(params, row.key) : QString();
    const QString policy = s_p(params, "fill_policy");
    switch (row.kind) {
    case DexRow::Text:
        body.add(label, text, QString(), false);
        break;
    case DexRow::TextIf:
        body.addIf(label, text, QString(), false);
        break;
    case DexRow::CopyableIf:
        body.addIf(label, text, QString(), true);
        break;
    case DexRow::CoinsIf:
        if (!text.isEmpty())
            body.add(label, ZyrMarkup::coins(text), s_rowToken(params, row.token), false);
        break;
    case DexRow::CountIf:
        if (!text.isEmpty())
            body.add(label, QString::number(ZyrMarkup::pieces(text).size()), QString(), false);
        break;
    case DexRow::Pair:
        body.add(label, ZyrMarkup::pairText(params), QString(), false);
        break;
    case DexRow::FullPairIf:
        body.addIf(label, ZyrMarkup::fullPairText(params), QString(), false);
        break;
    case DexRow::PolicyIf:
        if (s_policySent(policy))
            body.add(label, policy, QString(), false);
        break;
    case DexRow::MinFillIf:
        if (s_minFillSent(policy))
            body.addIf(label, text, QString(), false);
        break;
    }
}

// A DEX confirmation: the wallet rows, the formatter's rows in order, then its closing rows.
// The rows' labels are translated in the formatter's own context.
template <size_t N>
QVariantMap s_confirmation(const QObject& formatter, const OperationContext& context, const QString& title,
                           const DexRow (&rows)[N], const DexFrame& frame)
{
    const char* scope = formatter.metaObject()->className();
    const ParamMap& params = context.effectiveParams;
    const bool purchase = !frame.leftover.isEmpty();
    ZyrMarkup::Body body;
    body.addWalletRows(params, frame.wallet, frame.address, frame.network);
    for (const DexRow& row : rows)
        s_addRow(body, QCoreApplication::translate(scope, row.label), row, params);
    if (purchase)
        body.addIf(frame.leftover, s_p(params, "leftover_rate"), QString(), false);
    body.addFeeRows(context, frame.validatorFee, frame.networkFee, false);
    if (purchase) {
        const QString fee = s_p(params, "service_fee");
        if (!fee.isEmpty() && !ZyrMarkup::isZeroText(fee))
            body.addCost(frame.serviceFee, ZyrMarkup::coins(fee), s_p(params, "service_fee_token"));
    }
    return body.markup(title);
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
    static const DexRow rows[] = {
        {DexRow::Pair, QT_TR_NOOP("Pair:")},
        {DexRow::Text, QT_TR_NOOP("Rate:"), "rate"},
        {DexRow::CoinsIf, QT_TR_NOOP("Value:"), "value", DexRow::TokenSell},
        {DexRow::PolicyIf, QT_TR_NOOP("Fill policy:")},
        {DexRow::MinFillIf, QT_TR_NOOP("Min fill value:"), "min_fill_value"},
    };
    const DexFrame frame{tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"), tr("Validator fee:"),
                         tr("Network fee:")};
    return s_confirmation(*this, context, tr("DEX v2 order creation"), rows, frame);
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
    static const DexRow rows[] = {
        {DexRow::CopyableIf, QT_TR_NOOP("Order:"), "order"},
        {DexRow::CoinsIf, QT_TR_NOOP("New value:"), "value"},
    };
    const DexFrame frame{tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"), tr("Validator fee:"),
                         tr("Network fee:")};
    return s_confirmation(*this, context, tr("DEX v2 order update"), rows, frame);
}

QJsonObject ZyrTxSrvDexOrderUpdateFormatter::formatForQueueList(const OperationContext& context)
{
    QJsonObject row = enrichedRow(defaultQueueRow(context), context.effectiveParams);
    s_setIf(row, "order_hash", context.effectiveParams, "order");
    return row;
}

QVariantMap ZyrTxSrvDexOrderRemoveFormatter::format(const OperationContext& context)
{
    static const DexRow rows[] = {
        {DexRow::CopyableIf, QT_TR_NOOP("Order:"), "order"},
    };
    const DexFrame frame{tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"), tr("Validator fee:"),
                         tr("Network fee:")};
    return s_confirmation(*this, context, tr("DEX v2 order removal"), rows, frame);
}

QJsonObject ZyrTxSrvDexOrderRemoveFormatter::formatForQueueList(const OperationContext& context)
{
    QJsonObject row = enrichedRow(defaultQueueRow(context), context.effectiveParams);
    s_setIf(row, "order_hash", context.effectiveParams, "order");
    return row;
}

QVariantMap ZyrTxSrvDexCancelAllFormatter::format(const OperationContext& context)
{
    static const DexRow rows[] = {
        {DexRow::TextIf, QT_TR_NOOP("Pair:"), "pair"},
        {DexRow::TextIf, QT_TR_NOOP("Side:"), "side"},
        {DexRow::CopyableIf, QT_TR_NOOP("Seller:"), "seller"},
        {DexRow::TextIf, QT_TR_NOOP("Limit:"), "limit"},
    };
    const DexFrame frame{tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"), tr("Validator fee:"),
                         tr("Network fee:")};
    return s_confirmation(*this, context, tr("DEX v2 cancel all orders"), rows, frame);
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
    static const DexRow rows[] = {
        {DexRow::CopyableIf, QT_TR_NOOP("Order:"), "order"},
        {DexRow::FullPairIf, QT_TR_NOOP("Pair:")},
        {DexRow::CoinsIf, QT_TR_NOOP("Value:"), "value", DexRow::ValueToken},
    };
    const DexFrame frame{tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"), tr("Validator fee:"),
                         tr("Network fee:"), tr("Leftover order rate:"), tr("Service fee:")};
    return s_confirmation(*this, context, tr("DEX v2 purchase"), rows, frame);
}

QJsonObject ZyrTxSrvDexPurchaseFormatter::formatForQueueList(const OperationContext& context)
{
    QJsonObject row = enrichedRow(IUIFormatter::formatForQueueList(context), context.effectiveParams);
    s_setIf(row, "order_hash", context.effectiveParams, "order");
    return row;
}

QVariantMap ZyrTxSrvDexPurchaseAutoFormatter::format(const OperationContext& context)
{
    static const DexRow rows[] = {
        {DexRow::Pair, QT_TR_NOOP("Pair:")},
        {DexRow::CoinsIf, QT_TR_NOOP("Value:"), "value", DexRow::ValueToken},
        {DexRow::TextIf, QT_TR_NOOP("Min rate:"), "min_rate"},
    };
    const DexFrame frame{tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"), tr("Validator fee:"),
                         tr("Network fee:"), tr("Leftover order rate:"), tr("Service fee:")};
    return s_confirmation(*this, context, tr("DEX v2 auto purchase"), rows, frame);
}

QJsonObject ZyrTxSrvDexPurchaseAutoFormatter::formatForQueueList(const OperationContext& context)
{
    return enrichedRow(IUIFormatter::formatForQueueList(context), context.effectiveParams);
}

QVariantMap ZyrTxSrvDexPurchaseMultiFormatter::format(const OperationContext& context)
{
    static const DexRow rows[] = {
        {DexRow::CountIf, QT_TR_NOOP("Orders count:"), "orders"},
        {DexRow::FullPairIf, QT_TR_NOOP("Pair:")},
        {DexRow::CoinsIf, QT_TR_NOOP("Total value:"), "value", DexRow::ValueToken},
    };
    const DexFrame frame{tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"), tr("Validator fee:"),
                         tr("Network fee:"), tr("Leftover order rate:"), tr("Service fee:")};
    return s_confirmation(*this, context, tr("DEX v2 multi-order purchase"), rows, frame);
}

QJsonObject ZyrTxSrvDexPurchaseMultiFormatter::formatForQueueList(const OperationContext& context)
{
    QJsonObject row = enrichedRow(IUIFormatter::formatForQueueList(context), context.effectiveParams);
    s_setIf(row, "orders", context.effectiveParams, "orders");
    return row;
}

QVariantMap ZyrTxSrvDexMigrateFormatter::format(const OperationContext& context)
{
    static const DexRow rows[] = {
        {DexRow::CopyableIf, QT_TR_NOOP("From (old tx):"), "from"},
        {DexRow::TextIf, QT_TR_NOOP("New rate:"), "rate"},
    };
    const DexFrame frame{tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"), tr("Validator fee:"),
                         tr("Network fee:")};
    return s_confirmation(*this, context, tr("DEX v2 order migration"), rows, frame);
}

QJsonObject ZyrTxSrvDexMigrateFormatter::formatForQueueList(const OperationContext& context)
{
    QJsonObject row = enrichedRow(defaultQueueRow(context), context.effectiveParams);
    s_setIf(row, "from", context.effectiveParams, "from");
    return row;
}
