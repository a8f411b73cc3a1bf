// Wallet addresses and the table of network identifiers (see wallet_interface.h).
#include "app/json/wallet_interface.h"

#include "app/core/zyr_log_message.h"
#include "chain/common/zyr_chain_common.h"
#include "chain/wallet/zyr_chain_wallet.h"
#include "chain/wallet/zyr_chain_wallet_net.h"

#include <cstdio>
#include <cstdlib>

namespace {

const char* const TAG = "ZyrWalletInterface";

// Parses an address text into `out`; false when it is none.
bool s_parse(const std::string& text, zyr_chain_addr_t& out)
{
    // The SDK hands over a heap block; its content is copied out and the block freed here, so
    // callers own nothing and work on a plain local value.
    zyr_chain_addr_t* a = zyr_chain_addr_from_str(text.c_str());
    if (!a)
        return false;
    out = *a;
    free(a);
    return true;
}

}  // namespace

// Names are matched exactly, letter case included. The identifiers are all different, so the
// reverse searches below find one name at most, and none is 0, which lets 0 stand for "not
// listed".
const std::map<std::string, unsigned long long> ZyrWalletInterface::NETWORKS_ID = {
    {"Dunmoor", 0x0404202200000000ULL}, {"Pravon", 0x1807202300000000ULL}, {"sarvela", 0xCCCCULL},
    {"tolvik", 0xBBBBULL},              {"quenric", 0xDDDDULL},            {"halvern", 0xACCAULL},
};

std::string ZyrWalletInterface::getWalletAddress(const std::string& walletName, const std::string& walletPath,
                                                 const std::string& network, unsigned int& status)
{
    // A refused name also gives the empty text but leaves status as it was, so the caller should
    // set status before the call.
    if (!isSafeWalletName(walletName))
        return std::string();
    const std::string file = walletName + ".vwallet";
    unsigned int code = 0;
    zyr_chain_wallet_t* w = zyr_chain_wallet_open(file.c_str(), walletPath.c_str(), &code);
    if (!w) {
        status = code;  // the caller's value stays when the wallet opens
        return std::string();
    }
    auto it = NETWORKS_ID.find(network);
    // An unlisted network becomes 0, and the wallet is then not asked for an address at all.
    const uint64_t netId = it == NETWORKS_ID.end() ? 0 : it->second;
    zyr_chain_addr_t* addr = netId ? zyr_chain_wallet_get_addr(w, netId) : nullptr;
    // No address on a network whose identifier the wallet does not know: nothing to show,
    // copy or ask the node about (the text "null" used to stand for it).
    std::string text = addr ? zyr_chain_addr_to_str_static_(addr).s : std::string();
    // Freed only after the text has been copied into a std::string; free accepts the null of the
    // case without an address.
    free(addr);
    zyr_chain_wallet_close(w);
    return text;
}

std::string ZyrWalletInterface::getPublicKeyHashFromAddress(const std::string& address)
{
    zyr_chain_addr_t a;
    if (!s_parse(address, a)) {
        ZyrLogMessage(ZYR_LOG_ERROR, TAG) << "Cannot parse address" << address;
        return std::string();
    }
    char text[ZYR_HASH_FAST_STR_SIZE];
    zyr_hash_fast_t hash = a.hash;
    // This SDK call reports success by a positive result, unlike the parser in getAddressFromHash,
    // where success is 0.
    return zyr_chain_hash_fast_to_hex_str(&hash, text) > 0 ? std::string(text) : std::string();
}

std::string ZyrWalletInterface::getNetworkIdFromAddress(const std::string& address)
{
    zyr_chain_addr_t a;
    if (!s_parse(address, a))
        return std::string();
    // Room for "0x", 16 digits and the NUL, 19 characters in all. The number is padded with zeros,
    // so 0xCCCC is written as 0x000000000000CCCC.
    char text[24];
    snprintf(text, sizeof(text), "0x%016llX", static_cast<unsigned long long>(a.net_id));
    return text;
}

// The empty text stands both for an address that does not parse and for one whose network is not
// in the table; otherNetworkOf tells an unlisted network by its number instead.
std::string ZyrWalletInterface::networkOf(const std::string& address)
{
    zyr_chain_addr_t a;
    if (!s_parse(address, a))
        return std::string();
    for (const auto& [name, id] : NETWORKS_ID)
        if (id == a.net_id)
            return name;
    return std::string();
}

std::string ZyrWalletInterface::otherNetworkOf(const std::string& address, const std::string& network)
{
    const auto own = NETWORKS_ID.find(network);
    zyr_chain_addr_t a;
    // The blank address (a burn, "null") names no network.
    if (own == NETWORKS_ID.end() || !s_parse(address, a) || a.net_id == 0 || a.net_id == own->second)
        return std::string();
    for (const auto& [name, id] : NETWORKS_ID)
        if (id == a.net_id)
            return name;
    // Reached only for an identifier outside the table, which is then shown as hexadecimal text.
    return getNetworkIdFromAddress(address);
}

int ZyrWalletInterface::getAddressVersion(const std::string& address)
{
    zyr_chain_addr_t a;
    if (!s_parse(address, a)) {
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "Cannot parse address for version check:" << address;
        return -1;
    }
    return static_cast<int>(a.addr_ver);
}

// Builds an address from its parts without opening a wallet. The hash, signature type and network
// are each checked before the address is filled in, and the first that fails is logged and ends
// the call with the empty text.
std::string ZyrWalletInterface::getAddressFromHash(const std::string& hash, const std::string& signType,
                                                   const std::string& network)
{
    if (hash.empty() || signType.empty() || network.empty()) {
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "getAddressFromHash: empty parameter(s)";
        return std::string();
    }
    zyr_hash_fast_t keyHash;
    if (zyr_chain_hash_fast_from_str(hash.c_str(), &keyHash) != 0) {
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "getAddressFromHash: cannot parse hash" << hash;
        return std::string();
    }
    const zyr_sign_type_t type = zyr_sign_type_from_str(signType.c_str());
    if (type == ZYR_SIGN_TYPE_NULL) {
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "getAddressFromHash: unknown sign type" << signType;
        return std::string();
    }
    auto it = NETWORKS_ID.find(network);
    if (it == NETWORKS_ID.end()) {
        ZyrLogMessage(ZYR_LOG_WARNING, TAG) << "getAddressFromHash: unknown network" << network;
        return std::string();
    }
    zyr_chain_addr_t addr;
    // Fills a local structure, so unlike in getWalletAddress there is no block to free; the text
    // is copied into the returned string.
    zyr_chain_addr_fill(&addr, type, &keyHash, it->second);
    return zyr_chain_addr_to_str_static_(&addr).s;
}
