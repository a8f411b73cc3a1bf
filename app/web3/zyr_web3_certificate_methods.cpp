// Certificate, order, VPN and voting methods: list and create certificates, list a network's
// service orders and create a VPN order, list the VPN servers on offer, and list, read, create
// and vote in polls.
#include "app/commands/certificates/register_certificate_commands.h"
#include "app/commands/node/register_node_commands.h"
#include "app/commands/staking/register_staking_commands.h"
#include "app/commands/transactions/register_transaction_commands.h"
#include "app/commands/vpn/register_vpn_commands.h"
#include "app/web3/zyr_web3_catalogue_method.h"

#include <QJsonArray>
#include <QJsonObject>

namespace Web3 {

namespace {

// The order list answers per network; the dApp asked about one and gets its array.
class GetOrdersListMethod : public CatalogueMethod {
public:
    using CatalogueMethod::CatalogueMethod;
    // Returns the first array found among the per-network values, so the dApp receives a plain
    // array without the network names. For {"a": 5, "b": [1], "c": [2]} the walk passes over "a"
    // and returns [1].
    QJsonValue postprocessResponse(const QVariant& result) const override
    {
        // The base class is named explicitly because an unqualified call would enter this override
        // again and never end.
        const QJsonValue value = Web3Method::postprocessResponse(result);
        // A result that is not an object skips the search and ends at the empty array below.
        if (value.isObject()) {
            const QJsonObject perNetwork = value.toObject();
            // QJsonObject keeps its keys sorted, so the first array is that of the first name.
            for (auto it = perNetwork.begin(); it != perNetwork.end(); ++it) {
                // Members of other kinds are passed over, and the first array wins whatever its
                // length: {"a": [], "b": [1]} gives [], not [1].
                if (it.value().isArray())
                    return it.value();
            }
        }
        // With no array to hand on, the reply is still an array, so a dApp that loops over it
        // needs no special case for null.
        return QJsonArray();
    }
};

// Registers a row that needs no step of its own. A method that reshapes its request or reply has
// to go to registerMethod with its own class instead, as the order list does, or its override
// would not run. The unnamed namespace keeps this function apart from the one of the same name
// among the exchange methods.
void add(Web3MethodRegistry& registry, MethodRow row)
{
    // The row was taken by value, so it can be moved on into the method, which then keeps it
    // unchanged for life in a const field.
    registry.registerMethod(std::make_unique<CatalogueMethod>(std::move(row)));
}

// The row shared by the voting methods that cost a fee. A request may say "wallet" or
// "walletName"; the command reads either under "wallet".
ParamDef walletParam()
{
    return param("wallet", ParamType::String, true, {QStringLiteral("walletName")}, "wallet",
                 "Wallet name for fee payment");
}

// The poll's hash comes in as "hash" or "hashTx" but goes to the command as "tx_hash". The order
// creation row differs: there "hashTx" is the public name and "hash" is the command key.
ParamDef pollHashParam()
{
    return param("hash", ParamType::String, true, {QStringLiteral("hashTx")}, "tx_hash", "Voting transaction hash");
}

}  // namespace

// Reads are registered with the approval flag false, and the two methods that create something
// with true. A new row that changes the wallet or the chain needs true as well, since the flag is
// all that tells the two kinds apart here.
void registerCertificateOrderMethods(Web3MethodRegistry& registry)
{
    // MethodRow is filled by position: name, aliases, category, approval, command, description,
    // parameters. Several of these are plain texts, so two swapped values would still compile and
    // show up only at run time. The request's "category" travels to the command as "categoryCert",
    // which is also accepted as an alias.
    add(registry, {"vorteline_getCertificates", {"GetCertificates"}, "certificate", false, ZyrCommandName::kGetCertificateList,
                   "Get list of certificates",
                   {param("category", ParamType::String, false, {QStringLiteral("categoryCert")}, "categoryCert",
                          "Certificate category (private, public, all)")}});
    // The types named are those the creation command accepts.
    add(registry, {"vorteline_createCertificate", {"CreateCertificate"}, "certificate", true, ZyrCommandName::kCreateCertificate,
                   "Create new certificate",
                   {param("certName", ParamType::String, true, {QStringLiteral("name")}, "certName", "Certificate name"),
                    param("certType", ParamType::String, false, {QStringLiteral("type")}, "signCert",
                          "Certificate type (sig_dil, sig_falcon, sig_sphincs)"),
                    param("category", ParamType::String, false, {QStringLiteral("categoryCert")}, "categoryCert",
                          "Certificate category (private, public)")}});
    // Registered directly because its reply passes through GetOrdersListMethod. "unit" is a number
    // here, while the creation row below takes it as a text such as "MB", so the two rows can't be
    // shared.
    registry.registerMethod(std::make_unique<GetOrdersListMethod>(MethodRow{
        "vorteline_getOrdersList", {"GetOrdersList"}, "orders", false, ZyrCommandName::kGetListOrders, "Get list of orders",
        {networkParam(), param("direction", ParamType::String, false, {}, "direction", "Order direction (sell, buy)"),
         param("srv_uid", ParamType::Number, false, {}, "srv_uid", "Service UID (1 for VPN)"),
         param("unit", ParamType::Number, false, {}, "unit", "Unit type (decimal)"),
         param("tokenName", ParamType::String, false, {}, "token_name", "Token name"),
         param("price_min", ParamType::String, false, {}, "price_min", "Minimum price in mivanto"),
         param("price_max", ParamType::String, false, {}, "price_max", "Maximum price in mivanto")}}));
    // The order creation command reads the price from "value" and the conditional transaction
    // from "hash" when its own keys are absent; "units" is the count of units the order sells.
    add(registry,
        {"vorteline_createOrder", {"CreateOrder"}, "orders", true, ZyrCommandName::kCreateVPNOrder, "Create VPN order",
         {networkParam(), param("direction", ParamType::String, false, {}, "direction", "Order direction (sell, buy)"),
          param("srv_uid", ParamType::Number, false, {}, "srv_uid", "Service UID (1 for VPN)"),
          param("value", ParamType::String, false, {}, "value", "Order price in mivanto"),
          param("unit", ParamType::String, false, {}, "unit", "Unit type (MB, SEC, DAY, KB, B, PCS)"),
          param("tokenName", ParamType::String, false, {}, "token_name", "Token name"),
          param("certName", ParamType::String, false, {}, "certName", "Certificate name"),
          param("addr", ParamType::String, false, {}, "addr", "Node address"),
          param("hashTx", ParamType::String, false, {}, "hash", "Conditional transaction hash"),
          param("expires", ParamType::Number, false, {}, "expires", "Unix timestamp when order expires"),
          param("ext", ParamType::String, false, {}, "ext", "Extra parameters"),
          param("region", ParamType::String, false, {}, "region", "Region/country"),
          param("continent", ParamType::String, false, {}, "continent", "Continent name"),
          param("units", ParamType::String, false, {}, "units", "Number of units sold")}});
}

// The VPN server list is registered here too, as the last method of this group, though its
// category is "vpn". Moving it to another group would change its place in the catalogue's order.
void registerVotingMethods(Web3MethodRegistry& registry)
{
    add(registry, {"vorteline_votingList", {"VotingList"}, "voting", false, ZyrCommandName::kVoitingList,
                   "Get list of votings", {networkParam()}});
    // Both the network and the poll's hash are required; the list above needs the network alone
    // and has no poll to name.
    add(registry, {"vorteline_votingDump", {"VotingDump"}, "voting", false, ZyrCommandName::kVoitingDump,
                   "Dump voting details", {networkParam(), pollHashParam()}});
    // The question and its options are required, the limits are not. "expire" is a text holding a
    // formatted date, unlike the "expires" of an order, which is a number of seconds.
    add(registry,
        {"vorteline_votingCreate", {"VotingCreate"}, "voting", true, ZyrCommandName::kTxVoting, "Create new voting",
         {networkParam(), walletParam(), param("question", ParamType::String, true, {}, "question", "Voting topic/question"),
          param("voteOptions", ParamType::String, true, {}, "voteOptions", "Answer options"),
          param("expire", ParamType::String, false, {}, "expire", "Expiration time in RFC822 format"),
          param("maxVotesCount", ParamType::Number, false, {}, "maxVotesCount", "Maximum accepted votes"),
          param("delegatedKeyRequired", ParamType::Boolean, false, {}, "delegatedKeyRequired",
                "Only delegated key holders can vote"),
          param("voteChangingAllowed", ParamType::Boolean, false, {}, "voteChangingAllowed", "Allow changing vote")}});
    // "optionIdx" is declared as a text although it holds an index. Counting starts at 0, so a
    // poll with three options takes "0", "1" or "2".
    add(registry, {"vorteline_votingVote", {"VotingVote"}, "voting", true, ZyrCommandName::kTxVote, "Vote on a poll",
                   {networkParam(), walletParam(), pollHashParam(),
                    param("optionIdx", ParamType::String, true, {}, "optionIdx", "Answer option index (0-based)"),
                    param("certName", ParamType::String, false, {}, "certName", "Certificate for signing")}});
    add(registry, {"vorteline_getVpnServerList", {"GetVpnServerList"}, "vpn", false, ZyrCommandName::kGetVpnServerList,
                   "Get list of available VPN servers", {networkParam()}});
}

}  // namespace Web3
