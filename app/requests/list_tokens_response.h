// ZyrListTokensResponse: the tokens declared on one network ("ledger list coins"), keyed by
// token name. Where node versions name a member in two ways, the token or key object's own
// choice is followed. Never throws; a failure gives an empty map and, for a node error, a
// warning under the tag "ZyrListTokensResponse". Used once on one worker thread.
#pragma once

#include "app/requests/zyr_requests.h"

#include <map>
#include <string>
#include <vector>

namespace LedgerSpace {

// One public key allowed to sign for a token.
struct StatusToken {
    std::string pkeyHash;
    std::string pkeyType;
    std::string pkeySize;  // decimal text of an integer
};

struct TokensData {
    std::string tokenName;
    std::string type;
    std::string flags;
    std::string supplyCurrent;
    std::string supplyTotal;
    std::string decimals;
    std::string tickerTokenFrom;
    std::string emissionRate;
    std::string totalEmissions;  // decimal text of an integer
    std::string authSignsValid;  // decimal text of an integer
    std::string authSignsTotal;  // decimal text of an integer
    std::string description;
    std::vector<StatusToken> signatures;
};

}  // namespace LedgerSpace

class ZyrListTokensResponse : public ZyrListTokensRequest {
public:
    using ZyrListTokensRequest::ZyrListTokensRequest;

    // The last token object of a name wins. The map is owned by the caller.
    std::map<std::string, LedgerSpace::TokensData> getListTokens(const std::map<std::string, std::string>& params);
};
