// ZyrGetWalletInfoCommand: one wallet's address, signature types and token balances as the
// node reports them, on one network or on every network of the node, one "wallet info"
// request per network. The reply's leaves are all texts:
//
//   {"result": {"walletName", "walletAddress", "networkName", ["network": object,]
//               "networks": [{"network", "address", "sign_type",
//                             "tokens": [{"tokenName", "balance", "mivanto",
//                                         "availableCoins", "availableMivanto"}]}]}}
//
// Three hooks let a derived command add what the application knows: an available balance
// per token, the folder of the wallet file, and whether the node holds the wallet. This
// class answers none of them. One object serves one execution on a worker thread; only the
// stop flag is set from another thread, and it is read once, before the first node request.
#pragma once

#include "app/commands/framework/zyr_abstract_command.h"

#include <string>

class ZyrGetWalletInfoCommand : public ZyrAbstractCommand {
public:
    explicit ZyrGetWalletInfoCommand(const std::string& name);

    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;
    void forceStopAllOperations() override;

protected:
    // Writes both outputs and answers true when the token has an available balance.
    virtual bool getAvailableBalance(const std::string& walletAddress, const std::string& balanceMivanto,
                                     const std::string& ticker, std::string& availableMivanto,
                                     std::string& availableCoins);
    // The folder of the wallet file, or empty.
    virtual std::string getWalletPath(const std::string& walletName);
    virtual bool isNodeWallet(const std::string& walletName);

private:
    // One "wallet info" request and its network object.
    ZyrJsonObject networkStep(const std::string& wallet, const std::string& address, const std::string& network,
                              const std::string& nodeUrl);
};
