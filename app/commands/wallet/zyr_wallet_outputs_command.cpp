/*
 * Builds the inputs and change outputs of a transfer from the node's replies. executeCommand
 * settles the fees, the wallet's folder and its address, stopping at the first missing piece.
 * calculateChange then adds up the fees, asks the node once for the native token or up to twice
 * for another one, and passes each reply to walletOutputsProcessing, which appends to one common
 * item list. Failures come back as text in `error`, and a non-empty text discards the list. The
 * folder lookup is shared by all command objects, so a mutex guards it.
 */
#include "app/commands/wallet/zyr_wallet_outputs_command.h"

#include "app/commands/wallet/wallet_params.h"
#include "app/core/zyr_log_message.h"
#include "app/json/coin.h"
#include "app/json/json_document.h"
#include "app/json/wallet_interface.h"
#include "app/requests/zyr_requests.h"

#include <mutex>

namespace {

const char* const kTag = "ZyrGetWalletOutputsCommand";

std::mutex g_lookupMutex;
ZyrGetWalletOutputsCommand::WalletPathLookup g_pathLookup;

// The value goes in as given, so `error` can be plain text or an object.
ZyrJsonObject errorReply(const ZyrJsonValue& error)
{
    ZyrJsonObject o;
    o.insert("error", error);
    return o;
}

// A missing key and an empty value give the same empty string, so callers need only one test for
// both.
std::string param(const std::map<std::string, std::string>& params, const char* key)
{
    const auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
}

// Asks the node which outputs of `token` cover `value`; the reply text as received.
std::string askOutputs(const std::string& nodeUrl, const std::string& address, const std::string& network,
                       const std::string& token, const std::string& value)
{
    ZyrWalletOutputsForValueRequest request(ZyrNodeTarget{nodeUrl});
    return request.requestToNode({{"addr", address}, {"net", network}, {"token", token}, {"value", value}}).text;
}

// An amount text: with a point, coins; without, a count of mivanto.
Zyr::Coin amountOf(const std::string& text) { return Zyr::Coin(text); }

}  // namespace

// Installing an empty function removes the lookup; a command without "wallet_path" then ends in
// the "not found" error.
void ZyrGetWalletOutputsCommand::setWalletPathLookup(WalletPathLookup lookup)
{
    std::lock_guard<std::mutex> lock(g_lookupMutex);
    g_pathLookup = std::move(lookup);
}

ZyrJsonValue ZyrGetWalletOutputsCommand::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    // `params` is const, so checkFeeInfo gets a copy. The parameter map is built from that copy
    // afterwards, so that whatever the call puts there reaches calculateChange.
    ZyrJsonObject enriched = params;
    const std::string feeError = checkFeeInfo(enriched);
    if (!feeError.empty()) {
        ZyrJsonObject message;
        message.insert("message", feeError);
        return errorReply(message);
    }
    std::map<std::string, std::string> map = Zyr::jsonObjectToParamMap(enriched);
    const std::string wallet = param(map, "wallet");
    std::string path = param(map, "wallet_path");
    const std::string network = param(map, "network");
    const std::string nodeUrl = operationContext().nodeUrl;
    if (wallet.empty())
        return errorReply("The wallet name is not specified");
    if (path.empty()) {
        // The lookup is copied under the lock and called after its release. It may take a lock of
        // its own, and a slow call would otherwise block setWalletPathLookup; the copy also stays
        // valid if the lookup is replaced meanwhile.
        WalletPathLookup lookup;
        {
            std::lock_guard<std::mutex> lock(g_lookupMutex);
            lookup = g_pathLookup;
        }
        if (lookup)
            path = lookup(wallet);
        if (path.empty())
            return errorReply("The " + wallet + " wallet is not found.");
    }
    if (network.empty())
        return errorReply("The network is not specified");
    if (nodeUrl.empty())
        return errorReply("The nodeUrl is not specified");
    unsigned int code = 0;
    const std::string address = ZyrWalletInterface::getWalletAddress(wallet, path, network, code);
    if (address.empty())
        return errorReply("The wallet address is not set.");
    // Overwrites a "wallet_address" given by the caller, because this address is both the one
    // queried and the one that receives the change.
    map["wallet_address"] = address;
    std::string error;
    ZyrJsonArray items = calculateChange(map, nodeUrl, error);
    if (!error.empty())
        return errorReply(error);
    ZyrJsonObject reply;
    reply.insert("result", std::move(items));
    return reply;
}

ZyrJsonArray ZyrGetWalletOutputsCommand::calculateChange(const std::map<std::string, std::string>& params,
                                                         const std::string& nodeUrl, std::string& error)
{
    const std::string address = param(params, "wallet_address");
    const std::string network = param(params, "network");
    const std::string token = param(params, "token_name");
    const std::string native = param(params, "token_native");
    const std::string amount = param(params, "amount");
    ZyrJsonArray items;
    if (token.empty()) {
        error = "The token is not specified";
        return items;
    }
    if (amount.empty()) {
        error = "The amount is not specified";
        return items;
    }
    // A missing fee and "0" both become "0.0", so an absent fee counts as zero coins.
    auto feeText = [&](const char* key) {
        const std::string v = param(params, key);
        return v.empty() || v == "0" ? std::string("0.0") : v;
    };
    Zyr::Coin fees, total;
    // The amount is added to the fees only for the native token, where one set of outputs pays for
    // both. Amount "10.0", fee "0.1" and fee_net "0.05" give fees of 0.15 and a total of 10.15;
    // for another token `total` stays unused.
    if (!amountOf(feeText("fee")).checkedAdd(amountOf(feeText("fee_net")), fees) ||
        (token == native && !amountOf(amount).checkedAdd(fees, total))) {
        error = "The amount and fees add up beyond the largest amount";
        return items;
    }
    if (token == native) {
        // This text goes to the node and is parsed again by amountOf, so it has to be in coins
        // form: a number without a point would be read as mivanto.
        const std::string required = total.toCoinsString();
        walletOutputsProcessing(askOutputs(nodeUrl, address, network, native, required), required, native, true,
                                address, items, error);
    } else {
        // Another token needs two groups: native outputs for the fees, then outputs of the token
        // for the amount. The fee group comes first, and if it falls short the token query is not
        // sent.
        const std::string feeValue = fees.toCoinsString();
        if (walletOutputsProcessing(askOutputs(nodeUrl, address, network, native, feeValue), feeValue, native, false,
                                    address, items, error))
            walletOutputsProcessing(askOutputs(nodeUrl, address, network, token, amount), amount, token, false, address,
                                    items, error);
    }
    // The fee group may already be in `items` when the token group falls short; returning a fresh
    // array keeps half a transfer from reaching the caller.
    if (!error.empty())
        return ZyrJsonArray();
    return items;
}

bool ZyrGetWalletOutputsCommand::walletOutputsProcessing(const std::string& reply, const std::string& requiredValue,
                                                         const std::string& token, bool nativeOnly,
                                                         const std::string& walletAddress, ZyrJsonArray& items,
                                                         std::string& error)
{
    const ZyrJsonObject root = ZyrJsonDocument::fromJson(reply).object();
    const ZyrJsonValue result = root.value("result");
    ZyrJsonObject data;
    // Two reply shapes are accepted: {"result": {"result": {"outs": [...]}}} and {"result":
    // [[{"outs": [...]}]]}. In the second, only the first element of the first inner array is
    // read.
    if (result.isObject())
        data = result.toObject().value("result").toObject();
    else if (result.isArray())
        data = result.toArray().at(0).toArray().at(0).toObject();
    else {
        ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "Error. Don't parse wallet outputs. RcvData:" << reply;
        return true;
    }
    const ZyrJsonValue outs = data.value("outs");
    if (!outs.isArray()) {
        ZyrLogMessage(ZYR_LOG_WARNING, kTag) << "Error. Empty outs. RcvData:" << reply;
        return true;
    }
    const std::string total = data.value("total_value_coins").toString();
    const Zyr::Coin required = amountOf(requiredValue);
    // A total the node gives that does not cover what is needed is an error: a zero change
    // would let the transfer lose the difference. (Without a total nothing can be checked.)
    if (!total.empty()) {
        const Zyr::Coin available = amountOf(total);
        // Checked before anything is appended, so a shortfall leaves `items` as it was, and the
        // subtraction for the change below cannot go under zero. Outputs of 5.0 against a required
        // 7.5 stop here.
        if (available < required) {
            error = "Not enough " + token + ": the outputs hold " + available.toCoinsString() + ", " +
                    required.toCoinsString() + " is needed.";
            return false;
        }
    }
    const ZyrJsonArray outList = outs.toArray();
    for (const ZyrJsonValue& o : outList.elements()) {
        const ZyrJsonObject out = o.toObject();
        ZyrJsonObject in;
        in.insert("type", "in");
        in.insert("prev_hash", out.value("prev_hash").toString());
        in.insert("out_prev_idx", out.value("out_prev_idx").toInt(0));
        items.append(std::move(in));
    }
    // Outputs of 10.0 for a required 7.5 give a change of 2.5. Without a total, or with "0.0", the
    // group has inputs only.
    if (!total.empty() && total != "0.0") {
        ZyrJsonObject change;
        // Only the single native group is marked "out"; when another token is sent, both its fee
        // change and its token change are "out_ext".
        change.insert("type", nativeOnly ? "out" : "out_ext");
        change.insert("value", (amountOf(total) - required).toCoinsString());
        change.insert("addr", walletAddress);  // back to the wallet itself, whatever the reply names
        change.insert("token", token);
        items.append(std::move(change));
    }
    return true;
}
