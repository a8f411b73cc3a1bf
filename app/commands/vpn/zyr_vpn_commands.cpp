// VPN order creation and the VPN server list; see zyr_vpn_commands.h.
#include "app/commands/vpn/zyr_vpn_commands.h"

#include "app/commands/framework/zyr_param_conversions.h"
#include "app/commands/vpn/zyr_vpn_replies.h"
#include "app/core/zyr_log_message.h"
#include "app/requests/service_list_responses.h"
#include "app/requests/zyr_requests.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace {

const char kServersTag[] = "ZyrGetVpnServerListCommand";

// What the node said: the request's own refusal, the reply's "result" text, else the reply.
std::string answerText(const Zyr::ZyrJsonResult& reply)
{
    const auto [result, error] = ZyrRequestBase::getJsonResultDoc(reply, "net_srv order create");
    if (!error.empty())
        return error;
    if (result.isString())
        return result.toString();
    return reply.text;
}

struct ServerData {
    std::string address;
    int port = 0;
    std::string nodeAddr;
    std::string pkey;
    ZyrJsonArray prices;
};

std::string field(const std::map<std::string, std::string>& order, const char* key)
{
    const auto it = order.find(key);
    return it == order.end() ? std::string() : it->second;
}

ZyrJsonObject priceOf(const std::map<std::string, std::string>& order)
{
    static const std::pair<const char*, const char*> kPriceKeys[] = {
        {"orderHash", "hash"},      {"priceToken", "price_token"}, {"priceMivanto", "price_mivanto"},
        {"price_coins", "price_coins"}, {"priceUnit", "price_unit"},  {"units", "units"},
        {"created", "created"},     {"timestamp", "timestamp"},    {"version", "version"},
        {"direction", "direction"}, {"srvUid", "srv_uid"}};
    ZyrJsonObject price;
    for (const auto& [key, source] : kPriceKeys)
        price.insert(key, field(order, source));
    return price;
}

bool isUnknownIp(const std::string& ip)
{
    if (ip.empty())
        return true;
    std::string lower(ip);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "unknown ip";
}

ZyrJsonObject errorReply(const char* text)
{
    ZyrJsonObject reply;
    reply.insert("error", text);
    return reply;
}

}  // namespace


ZyrJsonValue ZyrCreateVPNOrder::executeCommand(const ZyrJsonObject& params)
{
    ZyrAbstractCommand::executeCommand(params);
    ZyrRequestParams map = Zyr::jsonObjectToParamMap(params);
    map["nodeUrl"] = operationContext().nodeUrl;
    // dApps name the price "value" and the conditional transaction "hash".
    for (const auto& [own, other] : {std::pair<const char*, const char*>{"amount", "value"}, {"tx_hash", "hash"}}) {
        const auto it = map.find(other);
        if (map[own].empty() && it != map.end())
            map[own] = it->second;
    }
    ZyrNetSrvOrderCreateRequest request(operationContext());
    const std::string said = ZyrVpnReplies::oneLine(answerText(request.requestToNode(map)));
    const std::string hash = ZyrVpnReplies::createdOrderHash(said);
    ZyrJsonObject result;
    ZyrJsonObject reply;
    if (!hash.empty()) {
        result.insert("success", true);
        result.insert("message", "VPN order successfully created");
        result.insert("hash", hash);
    } else {
        result.insert("success", false);
        result.insert("message", said);
        reply.insert("error", said);
    }
    reply.insert("result", std::move(result));
    return reply;
}

ZyrJsonValue ZyrGetVpnServerListCommand::executeCommand(const ZyrJsonObject& args)
{
    ZyrAbstractCommand::executeCommand(args);
    ZyrRequestParams parameters = Zyr::jsonObjectToParamMap(args);
    // Service 1 only, the VPN service (assigned as a string: GCC 12 misreads a literal here).
    parameters.insert_or_assign("srv_uid", std::string(1, '1'));

    ZyrGetListOrdersResponse ordersRequest(operationContext());
    const OrdersListResult orders = ordersRequest.getOrdersList(parameters);
    std::string nodeError;
    if (orders.nodeUnavailable) {
        nodeError = orders.errorText;
        ZyrLogMessage(ZYR_LOG_WARNING, kServersTag) << "Node error:" << nodeError;
    }
    const auto answer = [&nodeError](ZyrJsonArray&& list) {
        ZyrJsonObject reply;
        reply.insert("result", std::move(list));
        if (!nodeError.empty())
            reply.insert("error", nodeError);
        return reply;
    };
    if (orders.orderRecords.empty()) {
        ZyrLogMessage(ZYR_LOG_DEBUG, kServersTag) << "No orders found";
        return answer(ZyrJsonArray());
    }
    ZyrLogMessage(ZYR_LOG_DEBUG, kServersTag)
        << "Received" << static_cast<int>(orders.orderRecords.size()) << "orders";

    std::vector<std::string> nodeAddresses;
    for (const auto& order : orders.orderRecords) {
        const std::string addr = field(order, "node_addr");
        if (!addr.empty() && std::find(nodeAddresses.begin(), nodeAddresses.end(), addr) == nodeAddresses.end())
            nodeAddresses.push_back(addr);
    }
    if (nodeAddresses.empty())
        return errorReply("No node addresses found in orders");

    ZyrLogMessage(ZYR_LOG_DEBUG, kServersTag) << "Requesting IPs for"
                                              << static_cast<int>(nodeAddresses.size()) << "node addresses";
    ZyrGetNodeIPResponse nodesRequest(operationContext());
    const std::map<std::string, std::pair<std::string, int>> nodeIps = nodesRequest.getNodeIPs(parameters);
    for (const auto& [addr, ipPort] : nodeIps)
        ZyrLogMessage(ZYR_LOG_DEBUG, kServersTag) << "NodeIP entry:" << addr << "->"
                                                  << ipPort.first << ":" << ipPort.second;
    if (nodeIps.empty())
        return errorReply("Failed to get node IP addresses");
    ZyrLogMessage(ZYR_LOG_DEBUG, kServersTag) << "Received IP mapping for"
                                              << static_cast<int>(nodeIps.size()) << "nodes";

    std::map<std::string, ServerData> servers;  // ordered by node address
    int skipped = 0;
    for (const auto& order : orders.orderRecords) {
        const std::string addr = field(order, "node_addr");
        const auto ip = nodeIps.find(addr);
        if (ip == nodeIps.end()) {
            ++skipped;
            ZyrLogMessage(ZYR_LOG_DEBUG, kServersTag)
                << "Skipping node without IP mapping:" << addr;
            continue;
        }
        if (isUnknownIp(ip->second.first)) {
            ++skipped;
            ZyrLogMessage(ZYR_LOG_DEBUG, kServersTag)
                << "Skipping node with unknown IP:" << addr;
            continue;
        }
        const auto known = servers.find(addr);
        if (known != servers.end()) {
            known->second.prices.append(priceOf(order));
            ZyrLogMessage(ZYR_LOG_DEBUG, kServersTag)
                << "Added additional price to node:" << addr << "total prices:"
                << static_cast<int>(known->second.prices.size());
            continue;
        }
        ServerData server{ip->second.first, ip->second.second, addr, field(order, "pkey"), ZyrJsonArray()};
        server.prices.append(priceOf(order));
        servers.emplace(addr, std::move(server));
    }
    ZyrLogMessage(ZYR_LOG_INFO, kServersTag)
        << "Grouped" << static_cast<int>(servers.size()) << "unique servers, skipped"
        << skipped << "orders without IPs";
    if (servers.empty())
        return errorReply("No servers received IP addresses");

    ZyrJsonArray list;
    for (auto& [addr, server] : servers) {
        ZyrJsonObject entry;
        entry.insert("address", server.address);
        entry.insert("port", server.port);
        entry.insert("nodeAddr", server.nodeAddr);
        entry.insert("pkey", server.pkey);
        entry.insert("prices", std::move(server.prices));
        list.append(std::move(entry));
    }
    ZyrLogMessage(ZYR_LOG_INFO, kServersTag)
        << "Successfully loaded" << static_cast<int>(list.size()) << "servers";
    return answer(std::move(list));
}
