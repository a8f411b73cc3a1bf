// Wallet, network and node methods: wallets and their balances and outputs, networks, fees,
// network ids, the node's state per network, node lists and addresses, and adding a node.
#include "app/commands/network/register_network_commands.h"
#include "app/commands/node/register_node_commands.h"
#include "app/commands/wallet/register_wallet_commands.h"
#include "app/web3/zyr_web3_catalogue_method.h"

#include <QJsonArray>
#include <QJsonObject>

namespace Web3 {

namespace {

// Only the wallet's per-network array reaches the dApp.
class GetWalletDataMethod : public CatalogueMethod {
public:
    using CatalogueMethod::CatalogueMethod;
    // Runs after the command and narrows its converted reply: {"name": "w1", "networks": [...]}
    // becomes just the array. A reply of another shape, such as one without "networks", passes
    // through whole, so the dApp still sees what the command said.
    QJsonValue postprocessResponse(const QVariant& result) const override
    {
        // The class name in the call picks the base conversion; a plain call would come back to
        // this override and never end.
        const QJsonValue value = Web3Method::postprocessResponse(result);
        // Tests that the key is present, not that it holds something, so a wallet with an empty
        // "networks" array gives an empty array and not the whole object.
        if (value.isObject() && value.toObject().contains(QStringLiteral("networks")))
            return value.toObject().value(QStringLiteral("networks"));
        return value;
    }
};

// The first network's state under the reply's own snake-case keys.
class GetNodeNetStateMethod : public CatalogueMethod {
public:
    using CatalogueMethod::CatalogueMethod;
    // Turns the command's list of network states into one flat object with fixed keys. The same
    // command serves vorteline_getNodeStatus without this step, so a change of the reply's shape
    // belongs here and not in the command.
    QJsonValue postprocessResponse(const QVariant& result) const override
    {
        const QJsonValue value = Web3Method::postprocessResponse(result);
        QJsonArray states;
        // The list may come bare or wrapped as {"result": [...]}. Any other shape leaves `states`
        // empty and ends in the error object below.
        if (value.isArray())
            states = value.toArray();
        else if (value.isObject() && value.toObject().value(QStringLiteral("result")).isArray())
            states = value.toObject().value(QStringLiteral("result")).toArray();
        // Has to come before first(), which must not be called on an empty array. The error is
        // returned as an ordinary reply object.
        if (states.isEmpty())
            return QJsonObject{{QStringLiteral("error"), QStringLiteral("No network data")}};
        // Later elements are ignored. An element that is not an object becomes an empty one, and
        // every key of the reply is then null.
        const QJsonObject state = states.first().toObject();
        // Each pair is the key in the reply, then the key it is read from. The names do not follow
        // one rule ("state" comes from "networkState", "sync_percent" from "syncPercentRaw"), so
        // they are listed and not computed.
        static const char* const kKeys[][2] = {
            {"active_links_count", "activeLinksCount"}, {"links_count", "linksCount"},
            {"node_address", "nodeAddress"},            {"state", "networkState"},
            {"target_state", "targetState"},            {"sync_percent", "syncPercentRaw"},
        };
        QJsonObject reply;
        for (const auto& key : kKeys) {
            const QString source = QString::fromLatin1(key[1]);
            // A missing source becomes null, so the dApp finds all the keys every time:
            // {"linksCount": 4} gives links_count 4 and null for the rest. Inserting the undefined
            // value that value() returns for a missing key would drop the key from the reply.
            reply.insert(QString::fromLatin1(key[0]), state.contains(source) ? state.value(source) : QJsonValue());
        }
        return reply;
    }
};

ParamDef walletParam()
{
    return param("wallet", ParamType::String, true, {QStringLiteral("walletName")}, "wallet", "Wallet name");
}

}  // namespace

void registerWalletNetworkNodeMethods(Web3MethodRegistry& registry)
{
    // Captures the registry by reference, which is enough because the lambda is used only during
    // this call. It makes plain CatalogueMethod objects; the two rows that reshape their reply are
    // registered directly with their own class.
    const auto add = [&registry](MethodRow row) {
        registry.registerMethod(std::make_unique<CatalogueMethod>(std::move(row)));
    };
    add({"vorteline_getWallets", {"GetWallets"}, "wallet", false, ZyrCommandName::kGetListWalletManager,
         "Get list of available wallet names", {}});
    // Declares its network parameter here and not through networkParam(), so that it is optional
    // and has its own description; leaving it out asks for all networks.
    registry.registerMethod(std::make_unique<GetWalletDataMethod>(MethodRow{
        "vorteline_getWalletData", {"GetDataWallet"}, "wallet", false, ZyrCommandName::kGetWalletInfoManager,
        "Get detailed wallet data including balances",
        {walletParam(),
         param("network", ParamType::String, false, {QStringLiteral("net")}, "network",
               "Network name (optional, returns all networks if not specified)")}}));
    // Declares the same alias as vorteline_getWallets; registered later, it keeps it.
    add({"vorteline_getWalletsWithData", {"GetWallets"}, "wallet", false, ZyrCommandName::kGetListWalletManager,
         "Get all wallets with balances in one request", {}});
    // The amount is required, since the outputs are asked for with a transfer in mind; the token
    // may be left out.
    add({"vorteline_getWalletOutputs", {"GetWalletOutputs"}, "wallet", false, ZyrCommandName::kGetWalletOutputs,
         "Get wallet outputs (UTXOs)",
         {networkParam(), walletParam(),
          param("value", ParamType::String, true, {QStringLiteral("amount")}, "amount", "Amount to transfer"),
          param("token", ParamType::String, false, {QStringLiteral("tokenName")}, "token_name", "Token name")}});
    add({"vorteline_getNetworks", {"GetNetworks"}, "network", false, ZyrCommandName::kGetListNetworkManager,
         "Get list of available networks", {}});
    add({"vorteline_getFee", {"GetFee"}, "network", false, ZyrCommandName::kGetFee, "Get network transaction fee",
         {networkParam()}});
    add({"vorteline_getNetId", {"GetNetId"}, "network", false, ZyrCommandName::kNetId, "Get network ID", {networkParam()}});
    registry.registerMethod(std::make_unique<GetNodeNetStateMethod>(
        MethodRow{"vorteline_getNodeNetState", {"GetNodeNetState"}, "network", false, ZyrCommandName::kGetNetworksState,
                  "Get node network state", {networkParam()}}));
    // Gives the reply for all networks as the command returns it, and so takes no parameters;
    // vorteline_getNodeNetState is the narrowed form.
    add({"vorteline_getNodeStatus", {"GetNodeStatus"}, "node", false, ZyrCommandName::kGetNetworksState, "Get node status",
         {}});
    // One address or an array of addresses can be given. Both are optional, so the row itself does
    // not demand either.
    add({"vorteline_getNodeIP", {"GetNodeIP"}, "node", false, ZyrCommandName::kGetNodeIP, "Get node IP address",
         {networkParam(),
          param("address", ParamType::String, false, {QStringLiteral("addr")}, "addr", "Node address in network"),
          param("jsonArray", ParamType::Array, false, {}, "jsonArray", "Array of node addresses")}});
    add({"vorteline_nodeDump", {"NodeDump"}, "node", false, ZyrCommandName::kNodeDump, "Dump node information",
         {networkParam()}});
    add({"vorteline_nodeList", {"NodeList"}, "node", false, ZyrCommandName::kNodeList, "Get list of nodes",
         {networkParam()}});
    // Its command runs without asking; the dispatcher holds the call for the user instead.
    add({"vorteline_nodeAdd", {"NodeAdd"}, "node", true, ZyrCommandName::kAddNode, "Add a new node",
         {networkParam(),
          param("address", ParamType::String, true, {QStringLiteral("addr")}, "addr", "Node address in network"),
          param("ip", ParamType::String, false, {}, "ip", "Public IP address"),
          param("port", ParamType::String, false, {}, "port", "Port number")}});
}

}  // namespace Web3
