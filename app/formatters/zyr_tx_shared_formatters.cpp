// The shared-funds confirmations; see zyr_tx_shared_formatters.h.
#include "app/formatters/zyr_tx_shared_formatters.h"

#include "app/commands/framework/command_names.h"
#include "app/formatters/zyr_ui_formatter_factory.h"

// Builds the dialogs for holding, refilling and taking shared funds and for co-signing a take, and
// adapts the pending-list rows of the first three. Each format() fills a fresh Body in display
// order and closes it with markup(). Hold, refill and take open with the wallet and network and
// end with the fee rows; the co-signature has no fee rows. The pending-list methods start from the
// default row and overwrite a single field, so the other fields stay as the default row made them.
ZYR_REGISTER_UI_FORMATTER(ZyrTxSharedHoldFormatter, ZyrCommandName::kTxSharedHold)
ZYR_REGISTER_UI_FORMATTER(ZyrTxSharedRefillFormatter, ZyrCommandName::kTxSharedRefill)
ZYR_REGISTER_UI_FORMATTER(ZyrTxSharedTakeFormatter, ZyrCommandName::kTxSharedTake)
ZYR_REGISTER_UI_FORMATTER(ZyrTxSharedSignFormatter, ZyrCommandName::kTxSharedSign)

using CommandExecution::OperationContext;

namespace {

// The family shows no wallet-address row.
void s_walletRows(ZyrMarkup::Body& body, const CommandExecution::ParamMap& params, const QString& wallet,
                  const QString& network)
{
    // Both rows use add(), not addIf(), so they are not dropped for an empty parameter. The labels
    // arrive already translated because a free function has no tr() of the formatter's class.
    body.add(wallet, IUIFormatter::paramQ(params, "wallet"), QString(), false);
    body.add(network, IUIFormatter::paramQ(params, "network"), QString(), false);
}

QJsonObject s_withKey(QJsonObject row, const char* key)
{
    // insert() replaces the value already under the key, so the list gets the literal word
    // "account" there. The row is taken by value, and the caller's object is left as it was.
    row.insert(QLatin1String(key), QStringLiteral("account"));
    return row;
}

}  // namespace

QVariantMap ZyrTxSharedHoldFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    s_walletRows(body, params, tr("Wallet name:"), tr("Network:"));
    body.addAmount(tr("Amount:"), ZyrMarkup::coins(paramQ(params, "amount")), ZyrMarkup::resolvedToken(params));
    body.addIf(tr("Signs minimum:"), paramQ(params, "signs_minimum"), QString(), false);
    // The owners the command writes; several are one row holding their list.
    const QString owners = paramQ(params, "verificator_addrs");
    // "A,B" becomes one row whose "info" is the array ["A", "B"]. A single owner stays plain text,
    // and with no owners addIf() leaves the row out. Code that reads this row must therefore
    // accept both a string and an array in "info".
    if (!owners.isEmpty() && owners.contains(QLatin1Char(','))) {
        QJsonObject row = makeBodyItem(tr("pKey hashes:"), QString(), QString(), true);
        row.insert(QStringLiteral("info"), QJsonArray::fromStringList(ZyrMarkup::pieces(owners)));
        body.append(row);
    } else {
        body.addIf(tr("pKey hashes:"), owners, QString(), true);
    }
    body.addIf(tr("Tag:"), paramQ(params, "tag"), QString(), false);
    body.addFeeRows(context, tr("Validator fee:"), tr("Network fee:"), true);
    return body.markup(tr("Shared Funds Hold"));
}

// The shared account receives the funds, so the word replaces the recipient and the wallet name
// stays that of the payer.
QJsonObject ZyrTxSharedHoldFormatter::formatForQueueList(const OperationContext& context)
{
    return s_withKey(defaultQueueRow(context), "address");
}

QVariantMap ZyrTxSharedRefillFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    s_walletRows(body, params, tr("Wallet name:"), tr("Network:"));
    // The unit is the "token_name" parameter as given, unlike the hold, which goes through
    // resolvedToken().
    body.addAmount(tr("Amount:"), ZyrMarkup::coins(paramQ(params, "amount")), paramQ(params, "token_name"));
    body.addIf(tr("Hash:"), paramQ(params, "tx_hash"), QString(), true);
    body.addFeeRows(context, tr("Validator fee:"), tr("Network fee:"), true);
    return body.markup(tr("Shared Funds Refill"));
}

QJsonObject ZyrTxSharedRefillFormatter::formatForQueueList(const OperationContext& context)
{
    return s_withKey(defaultQueueRow(context), "address");
}

QVariantMap ZyrTxSharedTakeFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    s_walletRows(body, params, tr("Wallet name:"), tr("Network:"));
    body.addIf(tr("Hash:"), paramQ(params, "tx_hash"), QString(), true);

    const QString addr = paramQ(params, "addr");
    const QString amount = paramQ(params, "amount");
    const QString token = paramQ(params, "token_name");
    // Empty pieces are skipped before counting, so "A,,B" is two receivers. The choice between the
    // list form and the single form rests on this count, not on whether a comma is present.
    const QStringList receivers = addr.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (receivers.size() >= 2) {
        // Receivers and amounts pair up in list order; lists of different lengths are refused
        // by the composition, so no pair is shown for them.
        const QStringList amounts = amount.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (amounts.size() == receivers.size()) {
            ZyrMarkup::Totals totals;
            // With addr "A,B" and amount "1.0,2.0", A is shown with 1.0 and then B with 2.0. Both
            // lists are indexed by i, which is within range only because their sizes were compared
            // first.
            for (qsizetype i = 0; i < receivers.size(); ++i) {
                body.add(tr("Send to:"), receivers[i], QString(), true);
                body.addAmount(tr("Amount:"), ZyrMarkup::coins(amounts[i]), token);
                // The sum is built from the same coins() text as the row above, so the total and
                // the listed amounts come from one conversion.
                totals.add(token, Zyr::Coin(ZyrMarkup::coins(amounts[i]).toStdString()));
            }
            // What the take pays out in all, above Confirm with the fees.
            totals.addRows(body, tr("Total amount"), tr("too large"), token);
        }
    } else if (!addr.isEmpty()) {
        // One receiver needs no total, since its amount row already states the whole payout. With
        // an empty addr neither row is added, and the dialog goes from the hash to the fees.
        body.add(tr("Send to:"), addr, QString(), true);
        body.addAmount(tr("Amount:"), ZyrMarkup::coins(amount), token);
    }
    body.addFeeRows(context, tr("Validator fee:"), tr("Network fee:"), true);
    return body.markup(tr("Shared Funds Take"));
}

// In a take the funds leave the shared account, so the word goes into the sender's field,
// "wallet_name", not into "address" as for a hold or refill.
QJsonObject ZyrTxSharedTakeFormatter::formatForQueueList(const OperationContext& context)
{
    return s_withKey(defaultQueueRow(context), "wallet_name");
}

QVariantMap ZyrTxSharedSignFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    // The wallet row is conditional here, so s_walletRows() is not used: it would add the row even
    // when the request names no wallet.
    body.addIf(tr("Wallet name:"), paramQ(params, "wallet"), QString(), false);
    body.addIf(tr("Certificate:"), paramQ(params, "certName"), QString(), false);
    body.add(tr("Network:"), paramQ(params, "network"), QString(), false);
    // The take the signature joins, always: it is what the user agrees to pay out.
    body.add(tr("Hash:"), paramQ(params, "tx_hash"), QString(), true);
    return body.markup(tr("Shared Funds Sign"));
}
