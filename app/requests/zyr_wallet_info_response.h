// The node's reply to "wallet info" as one record: the wallet's name, address, network,
// signature types and one balance per token. Amounts stay the node's decimal texts.
//
// The parser never throws and reports nothing but the record: a reply it cannot read gives
// the default (empty) record, a token it cannot read is left out, and the reason goes to the
// log under the tag "ZyrWalletInfoResponse". One object serves one call on one thread.
#pragma once

#include "app/requests/zyr_requests.h"

#include <string>
#include <vector>

namespace ZyrWalletSpace {

// One token balance. `ticker`, `coins` and `mivanto` are never empty in a parsed record.
struct BalanceType {
    std::string coins;        // balance in coins, as the node wrote it
    std::string mivanto;      // balance in mivanto (10^18 per coin)
    std::string ticker;
    std::string description;  // may be empty
};

struct WalletInfoType {
    std::string walletName;
    std::string address;
    std::string network;
    std::vector<BalanceType> balances;  // reply order
    std::string signs;                  // signature type names joined by ", "
    bool answered = false;              // the reply held the wallet and its token list: the balances are the node's word
};

}  // namespace ZyrWalletSpace

class ZyrWalletInfoResponse : public ZyrWalletInfoRequest {
public:
    using ZyrWalletInfoRequest::ZyrWalletInfoRequest;

    // Sends "wallet info" (by "wallet_address" when set, else by "wallet" and "network")
    // and reads the reply; blocks until the node answers. Returned by value.
    ZyrWalletSpace::WalletInfoType getWalletInfo(const ZyrRequestParams& params);
};
