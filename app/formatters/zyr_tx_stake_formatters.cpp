// The staking confirmations; see zyr_tx_stake_formatters.h.
#include "app/formatters/zyr_tx_stake_formatters.h"

#include "app/commands/framework/command_names.h"
#include "app/formatters/zyr_ui_formatter_factory.h"

// Builds the confirmations of five staking commands and refines the pending-list rows of three of
// them. Each registration pairs a formatter class with its command name. Each format() reads the
// operation's effective parameters and ends in a ZyrMarkup::Body whose rows appear in the order
// they are added: wallet, details, fees. The take and the invalidation share s_byHash, while
// s_mTokenRow adjusts the token of the delegation and invalidation rows. The lock and the take
// leave formatForQueueList() to the interface.
ZYR_REGISTER_UI_FORMATTER(ZyrTxStakeLockFormatter, ZyrCommandName::kTxStakeLock)
ZYR_REGISTER_UI_FORMATTER(ZyrTxStakeTakeFormatter, ZyrCommandName::kTxStakeTake)
ZYR_REGISTER_UI_FORMATTER(ZyrTxStakeDelegateFormatter, ZyrCommandName::kTxStakeDelegate)
ZYR_REGISTER_UI_FORMATTER(ZyrTxStakeInvalidateFormatter, ZyrCommandName::kTxStakeInvalidate)
ZYR_REGISTER_UI_FORMATTER(ZyrTxOrderStakerFormatter, ZyrCommandName::kTxOrderStaker)

using CommandExecution::OperationContext;

namespace {

// The delegated-stake token of the network: "m" and the native ticker.
QString s_mToken(const OperationContext& context)
{
    // A native ticker "ABC" gives "mABC"; an empty one leaves a bare "m".
    return QStringLiteral("m%1").arg(QString::fromStdString(context.nativeTicker));
}

// The take and the invalidation show the same rows: the transaction acted on.
QVariantMap s_byHash(const OperationContext& context, const QString& head, const QString& wallet,
                     const QString& address, const QString& network, const QString& hash, const QString& validator,
                     const QString& netFee)
{
    // A free function has no tr() of its own, so the labels come in already translated, each under
    // the class of the formatter that calls.
    ZyrMarkup::Body body;
    body.addWalletRows(context.effectiveParams, wallet, address, network);
    // Added even when "tx_hash" is absent: the row then has its label and copy button but no
    // "info".
    body.add(hash, IUIFormatter::paramQ(context.effectiveParams, "tx_hash"), QString(), true);
    // False keeps a network fee of "0" visible; a fee that is not given at all still gets no row.
    body.addFeeRows(context, validator, netFee, false);
    return body.markup(head);
}

QJsonObject s_mTokenRow(QJsonObject row, const OperationContext& context)
{
    // Without a native ticker the token chosen by the default row stays, since a bare "m" would
    // name no token.
    if (!context.nativeTicker.empty())
        row.insert(QStringLiteral("token"), s_mToken(context));
    return row;
}

}  // namespace

QVariantMap ZyrTxStakeLockFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    // The unit goes through resolvedToken(), the same lookup the default pending-list row uses, so
    // the confirmation and the list name the same token for a lock.
    body.addAmount(tr("Amount:"), ZyrMarkup::coins(paramQ(params, "amount")), ZyrMarkup::resolvedToken(params));
    body.add(tr("Time staking:"), paramQ(params, "timeStaking"), QString(), false);
    body.add(tr("Reinvest:"), paramQ(params, "reinvest"), QString(), false);
    body.addFeeRows(context, tr("Validator fee:"), tr("Network fee:"), false);
    return body.markup(tr("Stake lock transaction"));
}

QVariantMap ZyrTxStakeTakeFormatter::format(const OperationContext& context)
{
    // The labels are passed by position and are all of one type, so a swapped pair would compile
    // and mislabel the rows.
    return s_byHash(context, tr("Stake take transaction"), tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"),
                    tr("Hash:"), tr("Validator fee:"), tr("Network fee:"));
}

QVariantMap ZyrTxStakeInvalidateFormatter::format(const OperationContext& context)
{
    return s_byHash(context, tr("Stake invalidate transaction"), tr("Wallet name:"), tr("Wallet addr.:"),
                    tr("Network:"), tr("Hash:"), tr("Validator fee:"), tr("Network fee:"));
}

QJsonObject ZyrTxStakeInvalidateFormatter::formatForQueueList(const OperationContext& context)
{
    // The default row is built first and only its "token" is replaced, so the address, value and
    // fees remain as for other transactions.
    return s_mTokenRow(defaultQueueRow(context), context);
}

QVariantMap ZyrTxStakeDelegateFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    // Shown in the "m" token, as in this command's pending-list row; the fees below stay in the
    // native ticker.
    body.addAmount(tr("Amount:"), ZyrMarkup::coins(paramQ(params, "amount")), s_mToken(context));
    body.add(tr("Certificate:"), paramQ(params, "certName"), QString(), false);
    // The user approves whom the stake goes to, not only how much.
    body.add(tr("Node address:"), paramQ(params, "nodeAddr"), QString(), true);
    body.addFeeRows(context, tr("Validator fee:"), tr("Network fee:"), false);
    return body.markup(tr("Stake delegate transaction"));
}

QJsonObject ZyrTxStakeDelegateFormatter::formatForQueueList(const OperationContext& context)
{
    return s_mTokenRow(defaultQueueRow(context), context);
}

QVariantMap ZyrTxOrderStakerFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    // The amount is in the native ticker itself, without the "m" that the delegation puts before
    // it.
    body.addAmount(tr("Amount:"), ZyrMarkup::coins(paramQ(params, "amount")), QString::fromStdString(context.nativeTicker));
    body.add(tr("Tax:"), paramQ(params, "tax"), QString(), false);
    body.addFeeRows(context, tr("Validator fee:"), tr("Network fee:"), false);
    return body.markup(tr("Staker order creation transaction"));
}

QJsonObject ZyrTxOrderStakerFormatter::formatForQueueList(const OperationContext& context)
{
    QJsonObject row = defaultQueueRow(context);
    // Replaces the default token unconditionally: without "token_sell" the row's token becomes an
    // empty text, even if the default row had found one.
    row.insert(QStringLiteral("token"), paramQ(context.effectiveParams, "token_sell"));
    return row;
}
