// The frame the in-process composition commands share: parameters read as text, the checks
// with the command's labels, the node URL split into a numeric host and a port, the network
// looked up, and the composition reply turned into the transaction text or the failure.
//
// Every failure sets the command's error, logs it at warning level under the command's name
// ("[ZyrTxCond] ...") and makes preparationJson answer the empty text.
//
//     ZyrComposeFrame frame("ZyrTxCond", operationContext(), error);
//     if (!frame.requireNodeUrl() || !frame.require(network, "network") || !frame.connect(network))
//         return std::string();
//     return frame.finish(zyr_chain_tx_compose_...(frame.node(network), ...), "Failed to ...");
#pragma once

#include "app/commands/framework/operation_context.h"
#include "app/json/json_value.h"
#include "chain/common/zyr_chain_common.h"
#include "chain/wallet/zyr_chain_tx_compose.h"

#include <cstdint>
#include <memory>
#include <string>

struct json_object;

class ZyrComposeFrame {
public:
    ZyrComposeFrame(const std::string& className, const CommandExecution::OperationContext& context,
                    std::string& error);

    // The parameter as text: missing, null, object and array give the empty text.
    static std::string text(const ZyrJsonObject& params, const char* key);

    // Sets the error, logs it and returns false.
    bool fail(const std::string& message);
    // "<class> requires parameter -sourceUrl" when the operation names no node.
    bool requireNodeUrl();
    // "<class> requires parameter -<label>" when `value` is empty.
    bool require(const std::string& value, const char* label);
    // The node URL split into host and port; false after a failure.
    bool splitNodeUrl();
    // The port converted (1 to 65535, else refused), the host resolved; after splitNodeUrl.
    bool resolveNode();
    // splitNodeUrl, resolveNode and the network looked up.
    bool connect(const std::string& network);
    bool lookupNetwork(const std::string& network);

    // The parameters of a command that spends one earlier transaction by its hash (an exchange
    // order's removal, a stake's invalidation): "network", "tx_hash", "wallet_address" and
    // "fee", each required, in that order after the node URL, then connect; false after a failure.
    struct ByHash {
        std::string network, txHash, walletAddress, fee;
    };
    bool takeByHash(const ZyrJsonObject& params, ByHash& out);

    // The reply as the transaction text; null or a reply with "errors" fails. The reply is
    // released.
    std::string finish(json_object* reply, const char* nullMessage);
    // The same reply as the composer's object, owned by the caller (json_object_put); null
    // after a failure (the reply then released).
    json_object* finishObject(json_object* reply, const char* nullMessage);
    // The text of a composed transaction (json-c's default form), which is released; empty for null.
    static std::string releaseAsText(json_object* tx);

    const std::string& host() const { return m_host; }
    uint16_t port() const { return m_port; }
    uint64_t netId() const { return m_netId; }
    const char* nativeTicker() const { return m_nativeTicker; }
    // The network and node a composer takes, after connect: `network` is the name, which the
    // caller keeps alive for the call; no certificate name (plain requests).
    const zyr_chain_tx_compose_node_t* node(const std::string& network);

private:
    std::string m_className;
    std::string m_nodeUrl;
    std::string m_approvedNetFee;  // mivanto, as the approval showed it; empty: not checked
    std::string& m_error;
    std::string m_host;
    std::string m_portText;
    uint16_t m_port = 0;
    uint64_t m_netId = 0;
    const char* m_nativeTicker = nullptr;
    zyr_chain_tx_compose_node_t m_node{};
};

// A chain address parsed from its text (null when it does not parse), freed with the holder.
struct ZyrParsedAddress {
    explicit ZyrParsedAddress(const std::string& text);
    ~ZyrParsedAddress();
    ZyrParsedAddress(const ZyrParsedAddress&) = delete;
    ZyrParsedAddress& operator=(const ZyrParsedAddress&) = delete;
    zyr_chain_addr_t* get() const { return m_addr; }

private:
    zyr_chain_addr_t* m_addr = nullptr;
};
