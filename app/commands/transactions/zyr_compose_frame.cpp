// The in-process composition frame; see zyr_compose_frame.h.
#include "app/commands/transactions/zyr_compose_frame.h"

#include "app/commands/transactions/zyr_abstract_transaction_command.h"
#include "app/core/zyr_log_message.h"

#include <json-c/json.h>

#include <cerrno>
#include <cstdlib>

ZyrComposeFrame::ZyrComposeFrame(const std::string& className, const CommandExecution::OperationContext& context,
                                 std::string& error)
    : m_className(className)
    , m_nodeUrl(context.nodeUrl)
    , m_approvedNetFee(context.feeNet)
    , m_error(error)
{
}

std::string ZyrComposeFrame::text(const ZyrJsonObject& params, const char* key) { return params.value(key).toString(); }

bool ZyrComposeFrame::fail(const std::string& message)
{
    m_error = message;
    ZyrLogMessage(ZYR_LOG_WARNING, m_className.c_str()) << message;
    return false;
}

bool ZyrComposeFrame::requireNodeUrl()
{
    return m_nodeUrl.empty() ? fail(m_className + " requires parameter -sourceUrl") : true;
}

bool ZyrComposeFrame::require(const std::string& value, const char* label)
{
    return value.empty() ? fail(m_className + " requires parameter -" + label) : true;
}

bool ZyrComposeFrame::splitNodeUrl()
{
    const std::vector<std::string> parts = ZyrAbstractTransactionCommand::getUrl(m_nodeUrl);
    if (parts.empty())
        return fail("The node url is not specified.");
    if (parts.size() == 1)
        return fail(parts[0]);
    m_host = parts[0];
    m_portText = parts[1];
    return true;
}

bool ZyrComposeFrame::resolveNode()
{
    // The port goes to the composition as 16 bits: a number outside 1..65535 would reach
    // another port (70000 is 4464) or none, so it is refused here with the reason.
    errno = 0;
    char* end = nullptr;
    const long port = std::strtol(m_portText.c_str(), &end, 10);
    if (end == m_portText.c_str() || errno == ERANGE || port < 1 || port > 65535)
        return fail("The node port '" + m_portText + "' is not a port number from 1 to 65535");
    m_port = static_cast<uint16_t>(port);
    // A TLS node keeps its name: its certificate is checked against it.
    if (m_host.rfind("https://", 0) != 0)
        m_host = ZyrAbstractTransactionCommand::resolveIpFromName(m_host);
    return true;
}

bool ZyrComposeFrame::lookupNetwork(const std::string& network)
{
    const auto it = ZyrAbstractTransactionCommand::s_netMap.find(network);
    if (it == ZyrAbstractTransactionCommand::s_netMap.end())
        return fail("Unknown network: " + network);
    m_netId = it->second.netId;
    m_nativeTicker = it->second.nativeTicker;
    return true;
}

bool ZyrComposeFrame::connect(const std::string& network)
{
    return splitNodeUrl() && resolveNode() && lookupNetwork(network);
}

bool ZyrComposeFrame::takeByHash(const ZyrJsonObject& params, ByHash& out)
{
    out.network = text(params, "network");
    out.txHash = text(params, "tx_hash");
    out.walletAddress = text(params, "wallet_address");
    out.fee = text(params, "fee");
    return requireNodeUrl() && require(out.network, "network") && require(out.walletAddress, "wallet address") &&
           require(out.txHash, "txHash") && require(out.fee, "fee") && connect(out.network);
}

const zyr_chain_tx_compose_node_t* ZyrComposeFrame::node(const std::string& network)
{
    // The network fee the approval showed is the one paid: a node that asks another one gets
    // nothing composed. An operation that never showed one (no fee record) is not checked.
    m_node = {m_netId, network.c_str(), m_nativeTicker, m_host.c_str(), m_port, nullptr,
              m_approvedNetFee.empty() ? nullptr : m_approvedNetFee.c_str()};
    return &m_node;
}

json_object* ZyrComposeFrame::finishObject(json_object* reply, const char* nullMessage)
{
    if (!reply) {
        fail(nullMessage);
        return nullptr;
    }
    // A reply with "errors" is a failure; only then is it written out, for the same message
    // as getJsonErrors gives of a text. A composed transaction is never read back.
    json_object* errors = nullptr;
    if (json_object_is_type(reply, json_type_object) && json_object_object_get_ex(reply, "errors", &errors) &&
        json_object_is_type(errors, json_type_array) && json_object_array_length(errors) > 0) {
        const char* text = json_object_to_json_string(reply);
        const std::string message = ZyrAbstractTransactionCommand::getJsonErrors(text ? text : "");
        json_object_put(reply);
        fail(message);
        return nullptr;
    }
    return reply;
}

std::string ZyrComposeFrame::finish(json_object* reply, const char* nullMessage)
{
    return releaseAsText(finishObject(reply, nullMessage));
}

std::string ZyrComposeFrame::releaseAsText(json_object* tx)
{
    if (!tx)
        return std::string();
    const char* serialised = json_object_to_json_string(tx);
    std::string text = serialised ? serialised : "";
    json_object_put(tx);
    return text;
}

ZyrParsedAddress::ZyrParsedAddress(const std::string& text) : m_addr(zyr_chain_addr_from_str(text.c_str())) {}

ZyrParsedAddress::~ZyrParsedAddress() { free(m_addr); }
