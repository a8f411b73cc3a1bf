// Order-book exchange methods: the queries (pairs, orders, status, order book, history and a
// purchase dry run) and the trades (create, update and remove an order, the three kinds of
// purchase, cancelling all of a seller's orders and migrating an older order).
#include "app/commands/dex/register_dex_commands.h"
#include "app/commands/transactions/register_transaction_commands.h"
#include "app/web3/zyr_web3_catalogue_method.h"
#include "app/web3/zyr_web3_dex_params.h"

#include <QJsonArray>

namespace Web3 {

namespace {

using Normaliser = void (*)(QMap<QString, QVariant>&);

// A table method whose converted map passes one of the shared rules before the command.
class NormalisedMethod : public CatalogueMethod {
public:
    // The rule is a plain function pointer, called later without a null check, so a real function
    // must be passed.
    NormalisedMethod(MethodRow row, Normaliser normalise) : CatalogueMethod(std::move(row)), m_normalise(normalise) {}
    // The rule receives the converted map by reference and edits it in place. It has no way to
    // report an error, so a check that can refuse a request needs a class with its own override,
    // like the history method.
    QVariantMap preprocessRequest(const QJsonObject& params, QString& error) const override
    {
        QVariantMap map = Web3Method::preprocessRequest(params, error);
        // After a failed conversion the map may be incomplete, so the rule is not applied to it.
        if (error.isEmpty())
            m_normalise(map);
        return map;
    }

private:
    const Normaliser m_normalise;
};

// The history is read by pair or by order; the node has nothing to answer without either.
class SrvDexHistoryMethod : public CatalogueMethod {
public:
    using CatalogueMethod::CatalogueMethod;
    // Pair and order are both optional rows, and this check demands at least one. {"hash": "A"}
    // with a network passes, because "hash" is an alias of the order row; a network with only a
    // seller is refused.
    QVariantMap preprocessRequest(const QJsonObject& params, QString& error) const override
    {
        QVariantMap map = Web3Method::preprocessRequest(params, error);
        if (error.isEmpty() && firstText(map, {QStringLiteral("pair"), QStringLiteral("order")}).isEmpty())
            error = QStringLiteral("Either pair or order must be specified");
        return map;
    }
};

// Several orders travel as one comma-separated text. An array under either name is joined
// here (blank and non-text elements skipped); left as it is, it would reach the command as an
// empty text and be refused for a reason the dApp could not see.
class SrvDexPurchaseMultiMethod : public CatalogueMethod {
public:
    using CatalogueMethod::CatalogueMethod;
    // The arrays are rewritten before conversion, since afterwards their elements would be gone.
    // For example, "orders": ["A", "", 5, "B"] becomes "A,B" and is then treated like any text the
    // dApp could have sent itself.
    QVariantMap preprocessRequest(const QJsonObject& params, QString& error) const override
    {
        // The request is const, so the joined text goes into a copy. Qt shares the data until the
        // first insert, which makes the copy cheap when there is no array.
        QJsonObject request = params;
        // The name and the alias of the "orders" row in the registration below; another alias
        // there needs an entry here as well.
        for (const QString& key : {QStringLiteral("orders"), QStringLiteral("orderHashes")}) {
            // An absent key yields an undefined value, which is not an array, so it is skipped
            // just like a text.
            if (!request.value(key).isArray())
                continue;
            QStringList hashes;
            for (const QJsonValue& element : request.value(key).toArray()) {
                // toString() gives an empty text for an element that is not a string, so one test
                // drops both numbers and blanks.
                const QString hash = element.toString();
                if (!hash.isEmpty())
                    hashes << hash;
            }
            // Replaces the array under the same key, leaving the choice between name and alias to
            // the conversion. An array with nothing usable in it becomes an empty text.
            request.insert(key, hashes.join(QLatin1Char(',')));
        }
        // The rewritten copy has to be passed on here; with `params` the joining would be lost.
        QVariantMap map = Web3Method::preprocessRequest(request, error);
        // The same rule that NormalisedMethod applies for the other purchases, called directly
        // because this class already overrides the step.
        if (error.isEmpty())
            SrvDexParams::normalizeLeftoverParams(map);
        return map;
    }
};

// For rows that need neither a shared rule nor an override.
void add(Web3MethodRegistry& registry, MethodRow row)
{
    registry.registerMethod(std::make_unique<CatalogueMethod>(std::move(row)));
}

// In this group the bare name is the method's main name and the prefixed one an alias, the reverse
// of the certificate and voting rows. "GetSrvDexPairs" yields "vorteline_getSrvDexPairs" and
// "getSrvDexPairs". The text must not be empty, because its first letter is accessed directly.
QStringList dexAliases(const char* bare)
{
    QString name = QString::fromLatin1(bare);
    QString lower = name;
    // Only the first letter changes; the capitals inside the name stay.
    lower[0] = lower[0].toLower();
    return {QStringLiteral("vorteline_") + lower, lower};
}

// Head rows, the method's own rows, then the tail rows.
QList<ParamDef> rows(QList<ParamDef> head, const QList<ParamDef>& own, const QList<ParamDef>& tail = {})
{
    // `head` was taken by value, so appending to it does not touch a list held by the caller.
    SrvDexParams::appendParams(head, own);
    SrvDexParams::appendParams(head, tail);
    return head;
}

// Order creation, update, removal, cancelling, migration and the purchases from named orders
// demand a fee; the automatic purchase and its dry run leave it optional.
ParamDef feeParam(bool required) { return textParam("fee", required, {}, "fee", "Transaction fee"); }

// One order's hash, always required. The history has its own optional row, and the migration sends
// its hash under another key.
ParamDef orderParam(const char* description)
{
    return textParam("order", true, {QStringLiteral("orderHash"), QStringLiteral("hash")}, "order", description);
}

// "amount" is accepted as well, but the command key stays "value"; the conditional methods send
// theirs as "amount".
ParamDef valueParam(const char* description)
{
    return textParam("value", true, {QStringLiteral("amount")}, "value", description);
}

ParamDef unitParam() { return textParam("unit", false, {}, "unit", "Value unit (sell/buy)"); }

ParamDef tokenSellParam()
{
    return textParam("tokenSell", true, {QStringLiteral("token_sell")}, "token_sell", "Token to sell");
}

ParamDef tokenBuyParam()
{
    return textParam("tokenBuy", true, {QStringLiteral("token_buy")}, "token_buy", "Token to buy");
}

// This row claims the alias "rate", so it can't share a method with a "rate" row of its own, such
// as those of order creation and migration: the same name would then mean two parameters.
ParamDef minRateParam()
{
    return textParam("minRate", false, {QStringLiteral("rate_cap"), QStringLiteral("rate")}, "min_rate",
                     "Maximum rate cap");
}

}  // namespace

// The using directive is confined to this function; it brings in the shared head and tail rows and
// the two normalising rules.
void registerSrvDexMethods(Web3MethodRegistry& registry)
{
    using namespace SrvDexParams;
    // The list of networks is declared as an array, the only such row in this group.
    add(registry, {"GetSrvDexPairs", dexAliases("GetSrvDexPairs"), "dex", false, ZyrCommandName::kGetSrvDexPairs,
                   "Get SRV DEX trading pairs",
                   rows(networkOnly(), {param("networkList", ParamType::Array, false, {QStringLiteral("network_list")},
                                              "network_list", "Optional list of networks")})});
    add(registry,
        {"GetSrvDexOrderBook", dexAliases("GetSrvDexOrderBook"), "dex", false, ZyrCommandName::kGetSrvDexOrderBook,
         "Get SRV DEX order book",
         rows(networkAndPair(true), {textParam("depth", false, {}, "depth", "Order book depth (default: 10)")})});
    add(registry, {"GetSrvDexOrders", dexAliases("GetSrvDexOrders"), "dex", false, ZyrCommandName::kGetSrvDexOrders,
                   "Get SRV DEX orders list",
                   rows(networkAndPair(true), {textParam("seller", false, {}, "seller", "Filter by seller address")})});
    // Pair and order are optional in the table because either will do; SrvDexHistoryMethod
    // enforces that one is given. Here "from" is the start of a time range, while in the migration
    // it names an order.
    registry.registerMethod(std::make_unique<SrvDexHistoryMethod>(MethodRow{
        "GetSrvDexHistory", dexAliases("GetSrvDexHistory"), "dex", false, ZyrCommandName::kGetSrvDexHistory,
        "Get SRV DEX trade history",
        rows(networkOnly(),
             {textParam("pair", false, {}, "pair", "Trading pair"),
              textParam("order", false, {QStringLiteral("orderHash"), QStringLiteral("hash")}, "order", "Order hash"),
              textParam("view", false, {}, "view", "History view mode"),
              textParam("type", false, {}, "type", "History type filter"),
              textParam("from", false, {}, "from", "Time range start"),
              textParam("to", false, {}, "to", "Time range end"),
              textParam("bucket", false, {}, "bucket", "Aggregation bucket"),
              textParam("seller", false, {}, "seller", "Seller address filter"),
              textParam("buyer", false, {}, "buyer", "Buyer address filter"),
              textParam("limit", false, {}, "limit", "Result limit"),
              textParam("offset", false, {}, "offset", "Result offset")})}));
    add(registry, {"GetSrvDexStatus", dexAliases("GetSrvDexStatus"), "dex", false, ZyrCommandName::kGetSrvDexStatus,
                   "Get SRV DEX status for pair",
                   rows(networkAndPair(true), {textParam("seller", false, {}, "seller", "Seller address filter")})});
    // "min_fill_value" and "min_fill_pct" are aliases of one row, so a value and a percentage
    // reach the command under the same key.
    registry.registerMethod(std::make_unique<NormalisedMethod>(
        MethodRow{
            "SrvDexOrderCreate", dexAliases("SrvDexOrderCreate"), "dex", true, ZyrCommandName::kTxSrvDexOrderCreate,
            "Create SRV DEX limit order",
            rows(txWalletAddressBase(),
                 {tokenSellParam(), tokenBuyParam(), valueParam("Order value"),
                  textParam("rate", true, {}, "rate", "Exchange rate"), feeParam(true),
                  textParam("side", false, {}, "side", "Order side (buy/sell)"),
                  textParam("fillPolicy", false, {QStringLiteral("fill_policy")}, "fill_policy",
                            "Fill policy: any, aon, min, min_percent, min_from_origin"),
                  textParam("minFillValue", false, {QStringLiteral("min_fill_value"), QStringLiteral("min_fill_pct")},
                            "min_fill_value", "Minimum fill value or percent")})},
        &normalizeFillPolicyParams));
    add(registry, {"SrvDexOrderRemove", dexAliases("SrvDexOrderRemove"), "dex", true, ZyrCommandName::kTxSrvDexOrderRemove,
                   "Remove SRV DEX order",
                   rows(txWalletAddressBase(), {orderParam("SRV DEX order hash to remove"), feeParam(true)})});
    add(registry, {"SrvDexOrderUpdate", dexAliases("SrvDexOrderUpdate"), "dex", true, ZyrCommandName::kTxSrvDexOrderUpdate,
                   "Update SRV DEX order value",
                   rows(txWalletAddressBase(),
                        {orderParam("Order hash to update"), valueParam("New order value"), feeParam(true)})});
    // The tail rows from leftoverOptionalParams go together with normalizeLeftoverParams. Each
    // purchase method and the dry run pairs the two; a new one that takes these rows should do the
    // same.
    registry.registerMethod(std::make_unique<NormalisedMethod>(
        MethodRow{
            "SrvDexPurchase", dexAliases("SrvDexPurchase"), "dex", true, ZyrCommandName::kTxSrvDexPurchase,
            "Execute SRV DEX purchase against order",
            rows(txWalletAddressBase(),
                 {orderParam("Order hash to purchase"), valueParam("Purchase value"), feeParam(true), unitParam()},
                 leftoverOptionalParams())},
        &normalizeLeftoverParams));
    // "orders" is declared as a text although arrays are welcome, since the class has joined them
    // by the time the row is applied.
    registry.registerMethod(std::make_unique<SrvDexPurchaseMultiMethod>(
        MethodRow{"SrvDexPurchaseMulti", dexAliases("SrvDexPurchaseMulti"), "dex", true, ZyrCommandName::kTxSrvDexPurchaseMulti,
                  "Execute SRV DEX purchase against multiple orders",
                  rows(txWalletAddressBase(),
                       {textParam("orders", true, {QStringLiteral("orderHashes")}, "orders",
                                  "Order hashes (comma-separated string or pass as JSON array)"),
                        valueParam("Total purchase value"), feeParam(true), unitParam()},
                       leftoverOptionalParams())}));
    // It takes the trade parameters of SrvDexPurchaseAuto below, so a change to one usually
    // belongs in the other. As nothing is sent, it needs no approval, and it starts from the
    // network rows, adding the wallet's address itself.
    registry.registerMethod(std::make_unique<NormalisedMethod>(
        MethodRow{"GetSrvDexPurchaseAutoDryRun", dexAliases("GetSrvDexPurchaseAutoDryRun"), "dex", false,
                  ZyrCommandName::kGetSrvDexPurchaseAutoDryRun, "Simulate SRV DEX purchase_auto (dry-run, no transaction)",
                  rows(networkOnly(),
                       {textParam("walletAddress", true, {QStringLiteral("addr"), QStringLiteral("address")},
                                  "wallet_address", "Wallet address"),
                        tokenSellParam(), tokenBuyParam(), valueParam("Purchase value"), feeParam(false), unitParam(),
                        minRateParam()},
                       leftoverOptionalParams())},
        &normalizeLeftoverParams));
    // Differs from the dry run in its approval flag, its wallet rows and the extra "side".
    registry.registerMethod(std::make_unique<NormalisedMethod>(
        MethodRow{
            "SrvDexPurchaseAuto", dexAliases("SrvDexPurchaseAuto"), "dex", true, ZyrCommandName::kTxSrvDexPurchaseAuto,
            "Execute SRV DEX market purchase (auto-matching)",
            rows(txWalletAddressBase(),
                 {tokenSellParam(), tokenBuyParam(), valueParam("Purchase value"), feeParam(false), unitParam(),
                  minRateParam(), textParam("side", false, {}, "side", "Order side (informational for queue UI)")},
                 leftoverOptionalParams())},
        &normalizeLeftoverParams));
    // "side" is required here, whereas order creation leaves it optional: one call cancels orders
    // on one side only.
    add(registry, {"SrvDexCancelAll", dexAliases("SrvDexCancelAll"), "dex", true, ZyrCommandName::kTxSrvDexCancelAll,
                   "Cancel all SRV DEX orders by seller on pair",
                   rows(txWalletAddressBase(), {textParam("seller", true, {}, "seller", "Seller address"),
                                                textParam("pair", true, {}, "pair", "Trading pair"), feeParam(true),
                                                textParam("side", true, {}, "side", "Side: buy or sell"),
                                                textParam("limit", false, {}, "limit", "Max orders to cancel")})});
    // The usual names for an order's hash are aliases of "from" here, so {"hash": "A"} reaches the
    // command as "from". orderParam() would send it as "order" instead.
    add(registry,
        {"SrvDexMigrate", dexAliases("SrvDexMigrate"), "dex", true, ZyrCommandName::kTxSrvDexMigrate,
         "Migrate legacy Xchange order to SRV DEX",
         rows(txWalletAddressBase(),
              {textParam("from", true, {QStringLiteral("orderHash"), QStringLiteral("hash"), QStringLiteral("order")},
                         "from", "Legacy order transaction hash"),
               textParam("rate", true, {}, "rate", "Migration rate"), feeParam(true)})});
}

}  // namespace Web3
