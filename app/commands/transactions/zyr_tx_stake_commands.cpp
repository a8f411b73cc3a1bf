// Stake locks and takes, validator delegation and invalidation, and staker orders, composed
// in-process; see zyr_staking_transaction_commands.h.
#include "app/commands/transactions/zyr_compose_frame.h"
#include "app/commands/transactions/zyr_staking_compose_calls.h"
#include "app/commands/transactions/zyr_staking_transaction_commands.h"

#include <json-c/json.h>

using Calls = ZyrStakingComposeCalls;

std::string ZyrTxStakeLock::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = ZyrComposeFrame::text(params, "network");
    const std::string token = ZyrComposeFrame::text(params, "token");
    const std::string amount = ZyrComposeFrame::text(params, "amount");
    const std::string walletAddress = ZyrComposeFrame::text(params, "wallet_address");
    const std::string timeStaking = ZyrComposeFrame::text(params, "timeStaking");
    const std::string reinvest = ZyrComposeFrame::text(params, "reinvest");
    const std::string fee = ZyrComposeFrame::text(params, "fee");

    ZyrComposeFrame frame(m_commandName, m_operationContext, error);
    if (!frame.requireNodeUrl() || !frame.require(network, "network") ||
        !frame.require(walletAddress, "wallet address") || !frame.require(token, "ticker") ||
        !frame.require(amount, "value") || !frame.require(fee, "fee") || !frame.require(timeStaking, "timeStaking") ||
        !frame.connect(network))
        return std::string();
    const auto chains = s_chainsIdMap.find(network);
    if (chains == s_chainsIdMap.end()) {
        frame.fail("Unknown network chains: " + network);
        return std::string();
    }

    const ZyrParsedAddress owner(walletAddress);
    // The composition's refusals (a date in the past, too small a balance) are the caller's
    // answer, so the reply goes through the same error check as every other composition.
    return frame.finish(Calls::current().stakeLockHold(frame.node(network), chains->second.secondChainId, token.c_str(),
                                                       owner.get(), amount.c_str(), timeStaking.c_str(), nullptr,
                                                       fee.c_str(), Calls::optional(reinvest)),
                        "Failed to create stake lock transaction");
}

std::string ZyrTxStakeTake::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = ZyrComposeFrame::text(params, "network");
    const std::string walletAddress = ZyrComposeFrame::text(params, "wallet_address");
    const std::string txHash = ZyrComposeFrame::text(params, "tx_hash");
    const std::string fee = ZyrComposeFrame::text(params, "fee");

    ZyrComposeFrame frame(m_commandName, m_operationContext, error);
    if (!frame.requireNodeUrl() || !frame.require(network, "network") ||
        !frame.require(walletAddress, "wallet address") || !frame.require(txHash, "hash") ||
        !frame.require(fee, "fee") || !frame.connect(network))
        return std::string();

    const ZyrParsedAddress owner(walletAddress);
    return frame.finish(Calls::current().stakeLockTake(frame.node(network), owner.get(), txHash.c_str(), fee.c_str()),
                        "Failed to create stake take transaction");
}

std::string ZyrTxStakeDelegate::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = ZyrComposeFrame::text(params, "network");
    std::string certName = ZyrComposeFrame::text(params, "certName");
    const std::string amount = ZyrComposeFrame::text(params, "amount");
    const std::string walletAddress = ZyrComposeFrame::text(params, "wallet_address");
    const std::string fee = ZyrComposeFrame::text(params, "fee");
    const std::string nodeAddr = ZyrComposeFrame::text(params, "nodeAddr");
    const std::string pathCert = ZyrComposeFrame::text(params, "pathCert");
    // A folder makes the name a certificate file path, which the composition loads.
    if (!pathCert.empty())
        certName = pathCert + "/" + certName;

    ZyrComposeFrame frame(m_commandName, m_operationContext, error);
    if (!frame.requireNodeUrl() || !frame.require(network, "network") ||
        !frame.require(walletAddress, "wallet address") || !frame.require(certName, "cert") ||
        !frame.require(amount, "value") || !frame.require(fee, "fee") || !frame.require(nodeAddr, "nodeAddr") ||
        !frame.connect(network))
        return std::string();

    const ZyrParsedAddress payer(walletAddress);
    return frame.finish(Calls::current().stakeDelegate(frame.node(network), payer.get(), certName.c_str(), nullptr,
                                                       amount.c_str(), nodeAddr.c_str(), nullptr, nullptr, fee.c_str()),
                        "Failed to create stake delegate transaction");
}

std::string ZyrTxStakeInvalidate::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    // The frame refuses a port outside 1..65535 (0 included) before anything is composed: this
    // composition cannot refuse it itself.
    ZyrComposeFrame frame(m_commandName, m_operationContext, error);
    ZyrComposeFrame::ByHash given;
    if (!frame.takeByHash(params, given))
        return std::string();

    const ZyrParsedAddress payer(given.walletAddress);
    return frame.finish(Calls::current().stakeInvalidate(frame.node(given.network), given.txHash.c_str(), payer.get(),
                                                         nullptr, given.fee.c_str()),
                        "Failed to create stake invalidate transaction");
}

std::string ZyrTxOrderStaker::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = ZyrComposeFrame::text(params, "network");
    const std::string amount = ZyrComposeFrame::text(params, "amount");
    const std::string walletAddress = ZyrComposeFrame::text(params, "wallet_address");
    const std::string fee = ZyrComposeFrame::text(params, "fee");
    const std::string tax = ZyrComposeFrame::text(params, "tax");

    ZyrComposeFrame frame(m_commandName, m_operationContext, error);
    if (!frame.requireNodeUrl() || !frame.require(network, "network") ||
        !frame.require(walletAddress, "wallet address") || !frame.require(tax, "tax") ||
        !frame.require(amount, "value") || !frame.require(fee, "fee") || !frame.connect(network))
        return std::string();

    // The staker's address is the order's address: the composition needs it and must never
    // receive an absent one.
    const ZyrParsedAddress staker(walletAddress);
    if (!staker.get()) {
        frame.fail("The wallet address '" + walletAddress + "' is not a valid address");
        return std::string();
    }
    return frame.finish(Calls::current().orderStaker(frame.node(network), amount.c_str(), fee.c_str(), tax.c_str(),
                                                     nullptr, staker.get()),
                        "Failed to create order staker transaction");
}
