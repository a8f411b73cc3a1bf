// The conditional-transaction confirmations; see zyr_tx_cond_formatters.h.
#include "app/formatters/zyr_tx_cond_formatters.h"

#include "app/commands/framework/command_names.h"
#include "app/formatters/zyr_ui_formatter_factory.h"

// Builds the dialogs for creating, refilling and removing a conditional transaction. Each format()
// works only on the context it is given: wallet rows first, then what is particular to the
// operation, then the fee rows, and markup() closes the Body under a title. Rows appear in the
// order they are added, so moving a call moves its row.
ZYR_REGISTER_UI_FORMATTER(ZyrTxCondFormatter, ZyrCommandName::kTxCond)
ZYR_REGISTER_UI_FORMATTER(ZyrTxCondRefillFormatter, ZyrCommandName::kTxCondRefill)
ZYR_REGISTER_UI_FORMATTER(ZyrTxCondRemoveFormatter, ZyrCommandName::kTxCondRemove)

using CommandExecution::OperationContext;

QVariantMap ZyrTxCondFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    // The unit comes from resolvedToken(), not straight from a "token_name" parameter, so the
    // dialog follows the same token rule here and in the refill.
    body.addAmount(tr("Amount:"), ZyrMarkup::coins(paramQ(params, "amount")), ZyrMarkup::resolvedToken(params));
    body.addIf(tr("Certificate:"), paramQ(params, "certName"), QString(), false);
    // The last argument gives the row a copy button: the key hash has one, the certificate name
    // does not. addIf() leaves out a row whose text is empty.
    body.addIf(tr("Public key:"), paramQ(params, "pkey_hash"), QString(), true);
    body.addFeeRows(context, tr("Validator fee:"), tr("Network fee:"), false);
    return body.markup(tr("Conditional transaction creation"));
}

QVariantMap ZyrTxCondRefillFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    body.addAmount(tr("Amount:"), ZyrMarkup::coins(paramQ(params, "amount")), ZyrMarkup::resolvedToken(params));
    body.addIf(tr("Hash:"), paramQ(params, "tx_hash"), QString(), true);
    body.addFeeRows(context, tr("Validator fee:"), tr("Network fee:"), true);
    return body.markup(tr("Conditional transaction refill"));
}

// There is no amount row here; the hash and the service UID are what identify the transaction to
// be removed.
QVariantMap ZyrTxCondRemoveFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    body.addIf(tr("Hash:"), paramQ(params, "tx_hash"), QString(), true);
    body.addIf(tr("Service UID:"), paramQ(params, "srv_uid"), QString(), false);
    body.addFeeRows(context, tr("Validator fee:"), tr("Network fee:"), true);
    return body.markup(tr("Conditional transaction removal"));
}
