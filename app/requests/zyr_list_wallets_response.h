// The node's reply to "wallet list" as the list of its wallets: name, protection status in
// the application's words ("Active", "non-Active", or empty for no password), signature
// types and whether they are deprecated. Backup files and files the node cannot use are
// left out. Never throws; failures give an empty or shorter list and a warning under the
// tag "ZyrListWalletsResponse". One object serves one call on one thread.
#pragma once

#include "app/requests/zyr_requests.h"

#include <map>
#include <string>
#include <vector>

struct WalletListEntry {
    std::string name;
    std::string status;
    std::string signs;
    bool signDeprecated = false;
};

class ZyrListWalletsResponse : public ZyrListWalletsRequest {
public:
    using ZyrListWalletsRequest::ZyrListWalletsRequest;

    // The node's wallets in reply order; blocks until the node answers.
    std::vector<WalletListEntry> getListWallets(const ZyrRequestParams& params);
    // The older form: wallet name to status word; a later entry of the same name wins.
    std::map<std::string, std::string> getListWallets_depricated(const ZyrRequestParams& params);
    // The last call's failure (no answer, or the node's error), empty when it was answered: a
    // failed call must not read as a node without wallets.
    const std::string& lastError() const { return m_error; }

private:
    // Sends the request and hands every accepted entry (without its signature fields) to `take`.
    template <class Take>
    void walkWallets(const ZyrRequestParams& params, Take take);

    std::string m_error;
};
