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
#include "app/json/coin.h"

#include <QList>

#include <map>
#include <set>
#include <string>

namespace Command {
struct QueueInfoConteiner;
}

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

// ZyrGetWalletInfoQueueCommand: the wallet info command with what the application knows.
// The folder of the wallet file and the node-wallet flag come from the wallets manager's
// record; every token touched by an operation still waiting (unsent) in the transaction
// queue gets an available balance: its balance less the values queued in it, and for the
// network's native token also less the queued operations' fees and network fees. A balance
// never goes below zero. The queue and the wallet table are read through copies taken
// under their owners' locks, so the figure may lag a change made meanwhile.
class ZyrGetWalletInfoQueueCommand : public ZyrGetWalletInfoCommand {
public:
    explicit ZyrGetWalletInfoQueueCommand(const std::string& name);

    ZyrJsonValue executeCommand(const ZyrJsonObject& params) override;

    // What the queued items will spend, per token: their values in their own tokens, their
    // fees and network fees in the native token; summed in one pass over the items.
    struct Reservations {
        std::map<std::string, Zyr::Coin> byTicker;
        std::set<std::string> beyondLargest;  // tokens whose sum passed 2^256 - 1
        qsizetype items = 0;
    };
    static Reservations reserve(const QList<Command::QueueInfoConteiner>& items);
    // The available balance of `ticker` (balance in mivanto) after the reservations; false,
    // writing nothing, when no item touches the token.
    static bool availableAfter(const std::string& balanceMivanto, const std::string& ticker,
                               const Reservations& reserved, std::string& availableMivanto,
                               std::string& availableCoins);
    // The same after the queued `items`.
    static bool availableAfterQueue(const std::string& balanceMivanto, const std::string& ticker,
                                    const QList<Command::QueueInfoConteiner>& items, std::string& availableMivanto,
                                    std::string& availableCoins);

protected:
    bool getAvailableBalance(const std::string& walletAddress, const std::string& balanceMivanto,
                             const std::string& ticker, std::string& availableMivanto,
                             std::string& availableCoins) override;
    std::string getWalletPath(const std::string& walletName) override;
    bool isNodeWallet(const std::string& walletName) override;

private:
    // The queue is read, and its spending summed and logged, once per address of an
    // execution; every token of that address is checked against the same sums.
    std::string m_reservedAddress;
    bool m_reservedRead = false;
    Reservations m_reserved;
};
