// Conditional-transaction methods: create, refill and remove a conditional transaction, read
// one and its history, and list those of a wallet, an address or a public key hash.
#include "app/commands/conditional/register_conditional_commands.h"
#include "app/commands/transactions/register_transaction_commands.h"
#include "app/web3/zyr_web3_catalogue_method.h"

namespace Web3 {

namespace {

// Several hashes travel as one comma-separated text. A JSON array would reach the command as
// an empty text and be refused there for an unrelated reason, so it is refused here.
class CondTxRemoveMethod : public CatalogueMethod {
public:
    using CatalogueMethod::CatalogueMethod;
    // Refusal is reported through `error`; the map is returned in either case, so a caller has to
    // look at `error` before using it. {"hash": "A,B"} passes this check, while {"hashes": ["A",
    // "B"]} is refused with a message naming 'hashes'.
    QVariantMap preprocessRequest(const QJsonObject& params, QString& error) const override
    {
        // The shared conversion runs first, so its own complaints come before the check on the
        // hash.
        QVariantMap map = Web3Method::preprocessRequest(params, error);
        // Leaving here keeps the first error; going on could replace it with the message about the
        // hash.
        if (!error.isEmpty())
            return map;
        // These are the name and the aliases of the hash row in the vorteline_condTxRemove
        // registration. An alias added there has to be added here too, or an array sent under it
        // would go unnoticed.
        for (const char* key : {"hash", "hashTx", "tx_hash", "hashes"}) {
            const QString name = QString::fromLatin1(key);
            // An absent key has to be skipped before the type check, since its value is undefined,
            // which is not a string and would be refused.
            if (!params.contains(name))
                continue;
            // The raw request is examined, not the map, because only the request still shows the
            // JSON type that was sent. Numbers and null are refused along with arrays.
            if (!params.value(name).isString())
                error = QStringLiteral("Parameter '%1' must be a text: several hashes go as one comma-separated text")
                            .arg(name);
            // The first name present decides; names later in the list are not looked at.
            break;
        }
        return map;
    }
};

// The node's list needs something to list by.
class CondTxListMethod : public CatalogueMethod {
public:
    using CatalogueMethod::CatalogueMethod;
    // No single row can be marked required, since any one of the three will do, so the rule is
    // checked here after conversion. {"network": "n", "w": "main"} passes because "w" is an alias
    // of the wallet row; {"network": "n"} alone is refused, and so is a wallet given as an empty
    // text.
    QVariantMap preprocessRequest(const QJsonObject& params, QString& error) const override
    {
        QVariantMap map = Web3Method::preprocessRequest(params, error);
        // The map is searched by command keys, hence "pkey_hash", while the message uses the
        // request's name, pKeyHash. An error set by the conversion is left as it is.
        if (error.isEmpty() &&
            firstText(map, {QStringLiteral("wallet"), QStringLiteral("addr"), QStringLiteral("pkey_hash")}).isEmpty())
            error = QStringLiteral("One of wallet, addr or pKeyHash must be specified");
        return map;
    }
};

// Required for the methods that spend or return funds, optional for the list, where an address or
// key hash can stand in for the wallet.
ParamDef walletParam(bool required, const QStringList& aliases, const char* description)
{
    return param("wallet", ParamType::String, required, aliases, "wallet", description);
}

// The hash is required wherever this row is used and reaches the command as "tx_hash". The aliases
// are left to the caller because the remove method accepts a different set.
ParamDef hashParam(const QStringList& aliases, const char* description)
{
    return param("hash", ParamType::String, true, aliases, "tx_hash", description);
}

// Used by refill and remove; a request without a fee is accepted.
ParamDef feeParam()
{
    return param("fee", ParamType::String, false, {}, "fee", "Transaction fee (optional, uses median if not set)");
}

// The command key is the single letter "H", which a request may also use directly.
ParamDef hashFormatParam()
{
    return param("hashFormat", ParamType::String, false, {QStringLiteral("H")}, "H", "Hash output format (base58, hex)");
}

// Shared by refill, info and history. Remove has its own list, with "hashes" and without "tx".
// Being a namespace-scope object, it is filled during static initialisation, so
// registerConditionalMethods should not be called from another file's static initialiser.
const QStringList kHashNames = {QStringLiteral("hashTx"), QStringLiteral("tx_hash"), QStringLiteral("tx")};

}  // namespace

// The three methods that send a transaction carry the approval flag; info, history and list do
// not.
void registerConditionalMethods(Web3MethodRegistry& registry)
{
    const QStringList walletAlias{QStringLiteral("walletName")};
    // Token, value and the rest are optional in this row, so a request lacking them is not stopped
    // by the table. The amount comes in as "value" or "amount" and goes out as "amount".
    registry.registerMethod(std::make_unique<CatalogueMethod>(MethodRow{
        "vorteline_condTxCreate", {"CondTxCreate"}, "transaction", true, ZyrCommandName::kTxCond, "Create conditional transaction",
        {networkParam(), walletParam(true, walletAlias, "Wallet name"),
         param("token", ParamType::String, false, {QStringLiteral("tokenName")}, "token_name", "Token name"),
         param("value", ParamType::String, false, {QStringLiteral("amount")}, "amount", "Amount in mivanto"),
         param("certName", ParamType::String, false, {}, "certName", "Public certificate name"),
         param("pKeyHash", ParamType::String, false, {}, "pkey_hash", "Public key certificate"),
         param("unit", ParamType::String, false, {}, "unit", "Unit type (mb, kb, b, sec, day)"),
         param("srv_uid", ParamType::String, false, {}, "srv_uid", "Service UID (1 for VPN)")}}));
    // Token and value are required here, unlike in the creation row above.
    registry.registerMethod(std::make_unique<CatalogueMethod>(MethodRow{
        "vorteline_condTxRefill", {"CondTxRefill"}, "transaction", true, ZyrCommandName::kTxCondRefill,
        "Refill conditional transaction",
        {networkParam(), walletParam(true, walletAlias, "Wallet name"),
         param("token", ParamType::String, true, {QStringLiteral("tokenName")}, "token_name", "Token name for refill"),
         param("value", ParamType::String, true, {QStringLiteral("amount")}, "amount", "Amount to add in mivanto"),
         hashParam(kHashNames, "Conditional transaction hash to refill"), feeParam()}}));
    // Needs its own class for the check on the hash's type. "srv_uid" is required here though it
    // is optional at creation, and it is a text in both.
    registry.registerMethod(std::make_unique<CondTxRemoveMethod>(MethodRow{
        "vorteline_condTxRemove", {"CondTxRemove"}, "transaction", true, ZyrCommandName::kTxCondRemove,
        "Remove conditional transaction and return funds",
        {networkParam(), walletParam(true, walletAlias, "Wallet name"),
         hashParam({QStringLiteral("hashTx"), QStringLiteral("tx_hash"), QStringLiteral("hashes")},
                   "Conditional transaction hash(es) to remove"),
         feeParam(), param("srv_uid", ParamType::String, true, {}, "srv_uid", "Service UID (e.g., 1 for VPN)")}}));
    registry.registerMethod(std::make_unique<CatalogueMethod>(MethodRow{
        "vorteline_condTxInfo", {"CondTxInfo"}, "transaction", false, ZyrCommandName::kTxCondInfo,
        "Get conditional transaction info",
        {networkParam(), hashParam(kHashNames, "Conditional transaction hash"), hashFormatParam()}}));
    // Its category is "info", while the other methods of this group are filed under "transaction".
    registry.registerMethod(std::make_unique<CatalogueMethod>(MethodRow{
        "vorteline_condTxHistory", {"CondTxHistory"}, "info", false, ZyrCommandName::kTxCondHistory,
        "Get conditional transaction history",
        {networkParam(), hashParam(kHashNames, "Conditional transaction hash"),
         param("action", ParamType::String, false, {}, "action", "Filter by action: all, refill, spend"),
         hashFormatParam()}}));
    // The three things to list by are all optional rows; CondTxListMethod refuses a request that
    // gives none of them. "pKeyCert" is a further filter and does not count as one of the three.
    registry.registerMethod(std::make_unique<CondTxListMethod>(MethodRow{
        "vorteline_condTxList", {"CondTxList"}, "transaction", false, ZyrCommandName::kTxCondList,
        "List conditional transactions",
        {networkParam(),
         walletParam(false, {QStringLiteral("walletName"), QStringLiteral("w")},
                     "Wallet name (one of wallet/addr/pKeyHash required)"),
         param("addr", ParamType::String, false, {QStringLiteral("address")}, "addr", "Wallet address"),
         param("pKeyHash", ParamType::String, false, {QStringLiteral("pkey")}, "pkey_hash", "Public key hash"),
         param("status", ParamType::String, false, {}, "status", "Filter by status: all, spent, unspent"),
         hashFormatParam(),
         param("pKeyCert", ParamType::String, false, {QStringLiteral("pkey_cert")}, "pkey_cert",
               "Filter by condition public key hash")}}));
}

}  // namespace Web3
