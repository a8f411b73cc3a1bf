// The poll and vote confirmations; see zyr_tx_voting_formatters.h.
#include "app/formatters/zyr_tx_voting_formatters.h"

#include "app/commands/framework/command_names.h"
#include "app/formatters/zyr_ui_formatter_factory.h"

// Builds the confirmations for creating a poll and for voting in one, each formatter registered
// under its command name. Both fill a local Body in display order, wallet rows first and fees
// last, so nothing is kept between calls. A missing poll or vote parameter still leaves its
// labelled row, only without a value.
ZYR_REGISTER_UI_FORMATTER(ZyrTxVotingFormatter, ZyrCommandName::kTxVoting)
ZYR_REGISTER_UI_FORMATTER(ZyrTxVoteFormatter, ZyrCommandName::kTxVote)

using CommandExecution::OperationContext;

QVariantMap ZyrTxVotingFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    body.add(tr("Question:"), paramQ(params, "question"), QString(), false);
    body.add(tr("Option:"), paramQ(params, "voteOptions"), QString(), false);
    body.addFeeRows(context, tr("Validator fee:"), tr("Network fee:"), false);
    return body.markup(tr("Voting creation transaction"));
}

QVariantMap ZyrTxVoteFormatter::format(const OperationContext& context)
{
    const auto& params = context.effectiveParams;
    ZyrMarkup::Body body;
    body.addWalletRows(params, tr("Wallet name:"), tr("Wallet addr.:"), tr("Network:"));
    body.add(tr("Hash:"), paramQ(params, "tx_hash"), QString(), true);
    // The index appears as the text given: it is neither parsed nor turned into the option's
    // wording, so the poll's hash above is what gives it meaning.
    body.add(tr("Index:"), paramQ(params, "optionIdx"), QString(), false);
    body.addFeeRows(context, tr("Validator fee:"), tr("Network fee:"), false);
    return body.markup(tr("Voting transaction"));
}
