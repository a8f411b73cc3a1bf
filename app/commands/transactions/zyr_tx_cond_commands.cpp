// Conditional payments: ZyrTxCond composes one in-process; refill and removal are refused.
#include "app/commands/transactions/zyr_compose_frame.h"
#include "app/commands/transactions/zyr_transaction_commands.h"
#include "chain/wallet/zyr_chain_tx_compose.h"

#include <json-c/json.h>

namespace {

// The most the payer allows per unit of service, in mivanto (0.00005 coins).
const char kMaxPricePerUnit[] = "50000000000000";

// Gives the composer null rather than empty text for a parameter the caller left out. The pointer
// borrows the string's own buffer, so the string must outlive the composer call; both callers
// below pass named locals for that reason.
const char* orNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

// Reads the parameters first, then checks them in one chain that stops at the first failure and
// returns empty text. The order of the checks therefore decides which missing parameter the user
// hears about.
std::string ZyrTxCond::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    const std::string network = ZyrComposeFrame::text(params, "network");
    const std::string token = ZyrComposeFrame::text(params, "token");
    const std::string walletAddress = ZyrComposeFrame::text(params, "wallet_address");
    const std::string amount = ZyrComposeFrame::text(params, "amount");
    const std::string fee = ZyrComposeFrame::text(params, "fee");
    const std::string unit = ZyrComposeFrame::text(params, "unit");
    const std::string srvUid = ZyrComposeFrame::text(params, "srv_uid");
    const std::string pkeyHash = ZyrComposeFrame::text(params, "pkey_hash");
    const std::string certName = ZyrComposeFrame::text(params, "certName");

    ZyrComposeFrame frame(m_commandName, m_operationContext, error);
    if (!frame.requireNodeUrl() || !frame.require(network, "network") ||
        !frame.require(walletAddress, "wallet address") || !frame.require(token, "token"))
        return std::string();
    // Either key source is enough. With only certName given, the hash goes to the composer as
    // null, and the other way round; with both given, both are passed on.
    if (pkeyHash.empty() && certName.empty()) {
        frame.fail(m_commandName + " requires parameter -cert or -pkeyHash");
        return std::string();
    }
    // connect stands last, so a missing parameter ends the command before it is tried.
    // frame.node(network) below is used only after it has succeeded.
    if (!frame.require(amount, "value") || !frame.require(fee, "fee") || !frame.require(unit, "unit") ||
        !frame.require(srvUid, "srv_uid") || !frame.connect(network))
        return std::string();

    // Held in a local so that the pointer from payer.get() stays valid for the whole composer
    // call.
    const ZyrParsedAddress payer(walletAddress);
    return frame.finish(zyr_chain_tx_compose_tx_cond_create(frame.node(network), token.c_str(), payer.get(),
                                                            orNull(certName), amount.c_str(), fee.c_str(), unit.c_str(),
                                                            kMaxPricePerUnit, srvUid.c_str(), orNull(pkeyHash)),
                        "Failed to create conditional transaction");
}

// Every path returns empty text. The parameters are still checked first, so an incomplete request
// is told what it lacks and only a complete one gets the general refusal.
std::string ZyrTxCondRefill::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    ZyrComposeFrame frame(m_commandName, m_operationContext, error);
    if (!frame.requireNodeUrl() || !frame.require(ZyrComposeFrame::text(params, "network"), "network") ||
        !frame.require(ZyrComposeFrame::text(params, "wallet_address"), "wallet address") ||
        !frame.require(ZyrComposeFrame::text(params, "amount"), "value") ||
        !frame.require(ZyrComposeFrame::text(params, "fee"), "fee") ||
        !frame.require(ZyrComposeFrame::text(params, "tx_hash"), "tx") || !frame.splitNodeUrl())
        return std::string();
    frame.fail("Failed to create conditional transaction refill");
    return std::string();
}

// Works like the refill above but also asks for srv_uid and takes no amount. No composer is
// called.
std::string ZyrTxCondRemove::preparationJson(const ZyrJsonObject& params, std::string& error)
{
    ZyrComposeFrame frame(m_commandName, m_operationContext, error);
    if (!frame.requireNodeUrl() || !frame.require(ZyrComposeFrame::text(params, "network"), "network") ||
        !frame.require(ZyrComposeFrame::text(params, "wallet_address"), "wallet address") ||
        !frame.require(ZyrComposeFrame::text(params, "tx_hash"), "hashes") ||
        !frame.require(ZyrComposeFrame::text(params, "fee"), "fee") ||
        !frame.require(ZyrComposeFrame::text(params, "srv_uid"), "srv_uid") || !frame.splitNodeUrl())
        return std::string();
    frame.fail("Failed to create conditional transaction removal");
    return std::string();
}
