// The older exchange-service methods that dApps still call. Each names its successor and
// leaves a line in the log whenever it is used, so the log shows which are still in use; the
// two that created and bought orders no longer run and answer with the method to use instead.
#include "app/commands/transactions/register_transaction_commands.h"
#include "app/commands/xchange/register_xchange_commands.h"
#include "app/web3/zyr_web3_catalogue_method.h"

#include <QDebug>

namespace Web3 {

// noquote() turns off QDebug's own quoting, so the quotation marks are added by hand and values
// with spaces stay readable as one field. QDebug still puts a space between items, so a line reads
// method= "GetDexPairs" recommended= "GetSrvDexPairs", which matters to anyone searching the log.
void DexLegacyCompat::logLegacyUsage(const QString& method, const QString& recommended)
{
    qInfo().noquote() << "[Web3LegacyDex]"
                      << "method=" << (QLatin1Char('"') + method + QLatin1Char('"'))
                      << "recommended=" << (QLatin1Char('"') + recommended + QLatin1Char('"'))
                      << "action=migrate_to_srv_dex";
}

namespace {

// The first text must bring its own full stop: "Get legacy Xchange token pairs." with
// "GetSrvDexPairs" gives "[DEPRECATED] Get legacy Xchange token pairs. Use GetSrvDexPairs
// instead." The successor may be a phrase, not just a method name.
QString deprecated(const char* what, const char* successor)
{
    return QStringLiteral("[DEPRECATED] %1 Use %2 instead.").arg(QString::fromUtf8(what), QString::fromUtf8(successor));
}

// Still served through its command; the use is logged before the parameters are checked.
class LegacyCommandMethod : public CatalogueMethod {
public:
    // The successor is read as Latin-1 and copied, and serves the log alone; the text shown to
    // dApps is already in the row's description.
    LegacyCommandMethod(MethodRow row, const char* successor)
        : CatalogueMethod(std::move(row))
        , m_successor(QString::fromLatin1(successor))
    {
    }
    // Overridden as a place to log, as the parameters go on unchanged and the outcome is that of
    // Web3Method's version. A request that is then rejected for bad parameters still counts as a
    // use. The log gets the method's main name, whichever alias the dApp called.
    QVariantMap preprocessRequest(const QJsonObject& params, QString& error) const override
    {
        DexLegacyCompat::logLegacyUsage(methodName(), m_successor);
        return Web3Method::preprocessRequest(params, error);
    }

private:
    const QString m_successor;
};

// No longer served: after the user's approval the dApp learns which method replaces it.
class RemovedLegacyMethod : public CatalogueMethod {
public:
    RemovedLegacyMethod(MethodRow row, const char* successor, const char* message)
        : CatalogueMethod(std::move(row))
        , m_successor(QString::fromLatin1(successor))
        , m_message(QString::fromLatin1(message))
    {
    }
    // Makes execute() the one that answers, so the command named in the row does not run.
    bool handlesExecutionDirectly() const override { return true; }
    // Ends in an error whatever the parameters, which is why they and the result callback are left
    // unnamed. The code -32000 lies in the range JSON-RPC leaves to servers for their own errors.
    void execute(const QJsonObject&, IWeb3Session*, ResultCallback, ErrorCallback onError) const override
    {
        DexLegacyCompat::logLegacyUsage(methodName(), m_successor);
        if (onError)
            onError(-32000, m_message);
    }

private:
    const QString m_successor;
    const QString m_message;
};

// Lowers the first letter alone: "GetDexPairs" gives "vorteline_getDexPairs" and "getDexPairs".
// The name must not be empty, because its first character is accessed without a check.
QStringList legacyAliases(const char* bare)
{
    QString lower = QString::fromLatin1(bare);
    lower[0] = lower[0].toLower();
    return {QStringLiteral("vorteline_") + lower, lower};
}

// Keeps both spellings of the parameter name in one place for the order list, where the address is
// an optional filter, and for the cancel method, where it is required.
ParamDef walletAddressParam(bool required, const QStringList& aliases, const char* description)
{
    return textParam("walletAddress", required, aliases, "wallet_address", description);
}

// The removed methods declare their parameters for the schema only.
ParamDef walletNameParam() { return textParam("wallet", true, {QStringLiteral("walletName")}, nullptr, "Wallet name"); }

}  // namespace

// Each row's description and the last constructor arguments state the successor separately, so a
// change of successor has to be made in both. Rows that read data carry false as their fourth
// field; the ones that buy, create or cancel carry true.
void registerLegacyExchangeMethods(Web3MethodRegistry& registry)
{
    // Shared by the two rows that take a wallet address. The order list adds "seller" to it, so
    // that filter can also be sent as addr, address or seller.
    const QStringList addr{QStringLiteral("addr"), QStringLiteral("address")};
    registry.registerMethod(std::make_unique<LegacyCommandMethod>(
        MethodRow{
            "GetDexOrderList",
            legacyAliases("GetDexOrderList"),
            "dex",
            false,
            ZyrCommandName::kGetXchangeOrdersList,
            deprecated("Get legacy Xchange DEX order list.", "GetSrvDexOrders"),
            {networkParam(),
             walletAddressParam(false, addr + QStringList{QStringLiteral("seller")}, "Filter by seller wallet address"),
             textParam("status", false, {}, "status", "Order status filter: opened|closed|all")}},
        "GetSrvDexOrders"));
    registry.registerMethod(
        std::make_unique<LegacyCommandMethod>(MethodRow{"GetDexPairs",
                                                        legacyAliases("GetDexPairs"),
                                                        "dex",
                                                        false,
                                                        ZyrCommandName::kGetXchangeTokenPair,
                                                        deprecated("Get legacy Xchange token pairs.", "GetSrvDexPairs"),
                                                        {networkParam()}},
                                              "GetSrvDexPairs"));
    // The description adds "(extended API)" for the reader, while the log gets the bare method
    // name.
    registry.registerMethod(std::make_unique<LegacyCommandMethod>(
        MethodRow{"GetDexPairRate",
                  legacyAliases("GetDexPairRate"),
                  "dex",
                  false,
                  ZyrCommandName::kGetXchangeTokenPriceAverage,
                  deprecated("Get legacy Xchange pair exchange rate.", "GetSrvDexMarketRate (extended API)"),
                  {networkParam(), textParam("tokenFrom", true, {}, "tokenFrom", "Sell token"),
                   textParam("tokenTo", true, {}, "tokenTo", "Buy token")}},
        "GetSrvDexMarketRate"));
    // The row stays registered so that a dApp still calling it is told what to use. The message
    // spells out the new parameters because they differ: the old call took a wallet name and
    // "hash", the new one takes "walletAddress", "order" and a fee.
    registry.registerMethod(std::make_unique<RemovedLegacyMethod>(
        MethodRow{
            "DexOrderPurchase",
            legacyAliases("DexOrderPurchase"),
            "dex",
            true,
            ZyrCommandName::kTxDexPurchase,
            deprecated("Legacy Xchange order purchase (removed).", "SrvDexPurchase"),
            {param("network", ParamType::String, true, {QStringLiteral("net")}, nullptr, "Network name"),
             walletNameParam(),
             textParam("hash", true, {QStringLiteral("hashTx"), QStringLiteral("order"), QStringLiteral("orderHash")},
                       nullptr, "Order hash to execute"),
             textParam("value", false, {QStringLiteral("amount")}, nullptr, "Amount of tokens to exchange")}},
        "SrvDexPurchase",
        "Legacy method DexOrderPurchase is not supported. Use SrvDexPurchase with parameters: network, "
        "walletAddress, order, value, fee."));
    // Declares just the network and the wallet, which is enough because execute() reads no
    // parameters.
    registry.registerMethod(std::make_unique<RemovedLegacyMethod>(
        MethodRow{"DexOrderCreate",
                  legacyAliases("DexOrderCreate"),
                  "dex",
                  true,
                  ZyrCommandName::kTxDexOrderCreate,
                  deprecated("Legacy Xchange order create (removed).", "SrvDexOrderCreate"),
                  {param("network", ParamType::String, true, {QStringLiteral("net")}, nullptr, "Network name"),
                   walletNameParam()}},
        "SrvDexOrderCreate", "Legacy method DexOrderCreate is not supported. Use SrvDexOrderCreate."));
    // The main name already has the "vorteline_" prefix, so the aliases are written out:
    // legacyAliases() would put the prefix on twice. Wallet address, hash and fee are required;
    // the token, rate and side fields are optional and described as being for the queue display.
    // The last argument is a note, not a method name, and appears in the log as the recommended
    // value.
    registry.registerMethod(std::make_unique<LegacyCommandMethod>(
        MethodRow{
            "vorteline_cancelXchangeOrder",
            {QStringLiteral("CancelXchangeOrder"), QStringLiteral("cancelXchangeOrder")},
            "dex",
            true,
            ZyrCommandName::kTxDexOrderRemove,
            deprecated("Cancel legacy Xchange order (local composer + wallet sign/queue).",
                       "SrvDexOrderRemove for SRV DEX orders"),
            {networkParam(), walletAddressParam(true, addr, "Wallet address"),
             textParam("hash", true, {QStringLiteral("orderHash"), QStringLiteral("order"), QStringLiteral("hashTx")},
                       "tx_hash", "Legacy Xchange order hash"),
             textParam("fee", true, {}, "fee", "Transaction fee"),
             textParam("tokenSell", false, {QStringLiteral("token_sell")}, "token_sell", "Sell token (queue display)"),
             textParam("tokenBuy", false, {QStringLiteral("token_buy")}, "token_buy", "Buy token (queue display)"),
             textParam("rate", false, {}, "rate", "Order rate (queue display)"),
             textParam("side", false, {}, "side", "Order side (queue display)")}},
        "legacy xchange only"));
}

}  // namespace Web3
