// Polls and votes, composed in-process; see zyr_staking_transaction_commands.h.
#include "app/commands/transactions/zyr_compose_frame.h"
#include "app/commands/transactions/zyr_staking_compose_calls.h"
#include "app/commands/transactions/zyr_staking_transaction_commands.h"

#include <json-c/json.h>

using Calls = ZyrStakingComposeCalls;

namespace {

// A poll rule is set by true, a non-zero number or the text "true" or "1"; false, 0, null,
// any other text and a missing key leave it clear. (Presence alone would turn a caller's
// explicit false into a poll that requires delegated keys.)
bool ruleSet(const ZyrJsonObject& params, const char* key)
{
    // The value's own JSON type decides how it is read, so the number 1 and the text "1" take
    // different cases but both set the rule.
    const ZyrJsonValue value = params.value(key);
    switch (value.type()) {
    case ZyrJsonValue::Bool: return value.toBool();
    case ZyrJsonValue::Int: return value.toInt64() != 0;
    // Any fraction other than zero counts as set, so 0.5 does too.
    case ZyrJsonValue::Double: return value.toDouble() != 0.0;
    // The match is exact and case-sensitive: "True", "yes" and "1.0" all leave the rule clear.
    case ZyrJsonValue::String: return value.toString() == "true" || value.toString() == "1";
    default: return false;
    }
}

}  // namespace

// Composes a new poll. The network, wallet address, fee, question and options are required; token,
// expiry and vote limit are not, and go through Calls::optional instead of a check.
std::string ZyrTxVoting::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = ZyrComposeFrame::text(params, "network");
    const std::string token = ZyrComposeFrame::text(params, "token_native");
    const std::string walletAddress = ZyrComposeFrame::text(params, "wallet_address");
    const std::string question = ZyrComposeFrame::text(params, "question");
    const std::string options = ZyrComposeFrame::text(params, "voteOptions");
    const std::string expire = ZyrComposeFrame::text(params, "expire");
    const std::string maxVotes = ZyrComposeFrame::text(params, "maxVotesCount");
    const std::string fee = ZyrComposeFrame::text(params, "fee");

    // The frame is bound to the caller's error text, so it is made before the first check and used
    // through to finish.
    ZyrComposeFrame frame(m_commandName, m_operationContext, error);
    if (!frame.requireNodeUrl() || !frame.require(network, "network") ||
        !frame.require(walletAddress, "wallet address") || !frame.require(fee, "fee") ||
        !frame.require(question, "question") || !frame.require(options, "voteOptions") || !frame.connect(network))
        return std::string();

    // Both rules are off unless the caller sets them, and neither can make the command fail.
    const bool delegatedKeyRequired = ruleSet(params, "delegatedKeyRequired");
    const bool voteChangingAllowed = ruleSet(params, "voteChangingAllowed");
    // Named so that creator.get() points to a live address during the whole call.
    const ZyrParsedAddress creator(walletAddress);
    // The two rules are neighbouring bools, so swapping them would compile and silently create a
    // poll with the wrong rules. Keep them in this order: delegated key first, vote changing
    // second.
    return frame.finish(Calls::current().pollCreate(frame.node(network), question.c_str(), options.c_str(),
                                                    Calls::optional(expire), Calls::optional(maxVotes), fee.c_str(),
                                                    delegatedKeyRequired, voteChangingAllowed, creator.get(),
                                                    Calls::optional(token)),
                        "Failed to create voting transaction");
}

// Composes a vote on the poll named by tx_hash. Only certName may be left out. The option index is
// required but stays text: whether it is a number and names an existing option is not checked
// here.
std::string ZyrTxVote::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = ZyrComposeFrame::text(params, "network");
    const std::string walletAddress = ZyrComposeFrame::text(params, "wallet_address");
    const std::string txHash = ZyrComposeFrame::text(params, "tx_hash");
    const std::string fee = ZyrComposeFrame::text(params, "fee");
    const std::string optionIdx = ZyrComposeFrame::text(params, "optionIdx");
    const std::string certName = ZyrComposeFrame::text(params, "certName");

    ZyrComposeFrame frame(m_commandName, m_operationContext, error);
    if (!frame.requireNodeUrl() || !frame.require(network, "network") ||
        !frame.require(walletAddress, "wallet address") || !frame.require(txHash, "hash") ||
        !frame.require(fee, "fee") || !frame.require(optionIdx, "optionIndex") || !frame.connect(network))
        return std::string();

    // The address has to outlive the call that borrows it, hence the local.
    const ZyrParsedAddress voter(walletAddress);
    return frame.finish(Calls::current().pollVote(frame.node(network), txHash.c_str(), Calls::optional(certName),
                                                  fee.c_str(), voter.get(), optionIdx.c_str()),
                        "Failed to create vote transaction");
}
