// ZyrGetWalletOutputsCommand: the unspent outputs the node chooses to cover an amount of a
// token plus the fees, as transaction inputs ({"type":"in","prev_hash","out_prev_idx"}),
// each group followed by its change ({"type":"out"|"out_ext","value","addr","token"}).
// The change always goes back to the wallet's own address, and outputs that do not cover
// what is needed are an error rather than a zero change.
// Replies: {"result": [items]}, {"error": text}, or {"error": {"message": text}} when the
// fees cannot be learned. Runs once on a worker thread; never throws for bad input.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

#include <functional>
#include <map>
#include <string>

class ZyrGetWalletOutputsCommand : public ZyrAbstractCommand {
public:
    // The folder of a wallet's file by wallet name (empty when unknown); installed by the
    // wallets manager once its table exists. Without it a wallet needs "wallet_path".
    using WalletPathLookup = std::function<std::string(const std::string& walletName)>;
    static void setWalletPathLookup(WalletPathLookup lookup);

    using ZyrAbstractCommand::ZyrAbstractCommand;
    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;

    // The items for "wallet_address", "network", "token_name", "token_native", "amount",
    // "fee", "fee_net"; empty with `error` set on failure.
    ZyrJsonArray calculateChange(const std::map<std::string, std::string>& params, const std::string& nodeUrl,
                                 std::string& error);
    // The items of one node reply: its outputs as inputs, then the change of `requiredValue`
    // to `walletAddress`. False with `error` set when the outputs fall short; true with no
    // items when the reply cannot be used.
    static bool walletOutputsProcessing(const std::string& reply, const std::string& requiredValue,
                                        const std::string& token, bool nativeOnly, const std::string& walletAddress,
                                        ZyrJsonArray& items, std::string& error);
};
