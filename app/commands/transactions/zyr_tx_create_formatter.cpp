// The transfer confirmation; see zyr_tx_create_formatter.h.
#include "app/commands/transactions/zyr_tx_create_formatter.h"

#include "app/commands/transactions/zyr_transfer_plan.h"
#include "app/formatters/zyr_ui_formatter_factory.h"
#include "app/json/coin.h"
#include "app/json/wallet_interface.h"

#include <algorithm>

// Turns the parameters of a transfer into the rows and heading of its confirmation. Both the rows
// and the warnings are read from one ZyrTransferPlan, and the amounts come from its parsed
// transfer when there is one, else from its texts. The body is filled from top to bottom: wallet,
// recipients with amounts, warnings, fees. The heading is chosen last and wraps the finished body.
ZYR_REGISTER_UI_FORMATTER(ZyrTxCreateFormatter, "ZyrTxCreate")

namespace {

QString s_q(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QVariantMap ZyrTxCreateFormatter::format(const CommandExecution::OperationContext& context)
{
    const auto& params = context.effectiveParams;
    const ZyrTransferPlan plan = ZyrTransferPlan::fromParams(params);
    const QString token = s_q(plan.token);
    // A transfer shows the amounts the composer is given; other texts as they read.
    const std::optional<ZyrTransfer> transfer = plan.transfer();
    // The index must be below plan.amounts.size(); both uses below check that first.
    const auto amountAt = [&](size_t i) {
        return transfer ? transfer->recipients[i].amount : Zyr::Coin(plan.amounts[i]);
    };

    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    const size_t recipients = plan.recipients.size();
    const size_t amounts = plan.amounts.size();
    // One recipient without an amount also lands here and shows a default Coin. Two recipients
    // with one amount take the numbered list instead.
    if (recipients <= 1 && amounts <= 1) {
        body.add(tr("Send to:"), recipients ? s_q(plan.recipients[0]) : QString(), QString(), true);
        body.addAmount(tr("Amount:"), ZyrMarkup::coins(amounts ? amountAt(0) : Zyr::Coin()), token);
    } else {
        // Every pair the composition will pay, and the surplus of the longer list, so that
        // nothing signed goes unshown.
        ZyrMarkup::Totals totals;
        // With three recipients and two amounts this makes three rows: two complete pairs, then a
        // recipient with a blank amount.
        for (size_t i = 0; i < std::max(recipients, amounts); ++i) {
            body.add(tr("Recipient %1").arg(i + 1), i < recipients ? s_q(plan.recipients[i]) : QString(), QString(),
                     true);
            // A missing amount is shown blank, not as zero, and stays out of the total.
            if (i >= amounts) {
                body.addAmount(tr("Amount:"), QString(), token);
                continue;
            }
            const Zyr::Coin amount = amountAt(i);
            body.addAmount(tr("Amount:"), ZyrMarkup::coins(amount), token);
            totals.add(token, amount);
        }
        totals.addRows(body, tr("Total amount"), tr("too large"), token);
        if (recipients != amounts)
            body.add(tr("Warning:"),
                     tr("%1 recipients but %2 amounts: the transfer will be refused").arg(recipients).arg(amounts),
                     QString(), false);
    }

    // A recipient of another network than the tokens': refused by the composition, said here
    // first by its cause.
    const auto networkParam = params.find("network");
    // Without a network parameter the recipients are compared against empty text.
    const std::string network = networkParam == params.end() ? std::string() : networkParam->second;
    // Stops at the first recipient of another network, so at most one such warning appears.
    for (const std::string& to : plan.recipients)
        if (const std::string other = ZyrWalletInterface::otherNetworkOf(to, network); !other.empty()) {
            body.add(tr("Warning:"),
                     tr("The address %1 is of %2, not %3: the transfer will be refused").arg(s_q(to), s_q(other), s_q(network)),
                     QString(), false);
            break;
        }

    QString head = tr("Transfer of tokens to another wallet");
    if (std::find(plan.recipients.begin(), plan.recipients.end(), "null") != plan.recipients.end())
        head = tr("Burning of tokens.");
    // Tested after the burn, so a transfer with both gets this heading. The key's presence is
    // enough, even with an empty value.
    if (params.count("tsdArray"))
        head = tr("Bridge transaction or other custom transactions.");
    body.addFeeRows(context, tr("Validator fee:"), tr("Network fee:"), true);
    return body.markup(head);
}
