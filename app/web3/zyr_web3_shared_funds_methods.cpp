// Shared-funds methods: hold a value for a group of owners, take from it, refill it, and add
// an owner's signature to a pending withdrawal.
#include "app/commands/transactions/register_transaction_commands.h"
#include "app/web3/zyr_web3_catalogue_method.h"

namespace Web3 {

namespace {

// The co-signature needs someone to sign as.
class TxSharedSignMethod : public CatalogueMethod {
public:
    using CatalogueMethod::CatalogueMethod;
    // The sign row below marks both `wallet` and `certName` as optional because either will do, so
    // a request with neither passes the rules for single parameters. This override adds the rule
    // over the pair.
    QVariantMap preprocessRequest(const QJsonObject& params, QString& error) const override
    {
        QVariantMap map = Web3Method::preprocessRequest(params, error);
        // An error already set by the base stays, so the caller hears of the first problem. The
        // map is returned in either case: `error`, not the map, tells whether the request is good.
        if (error.isEmpty() && firstText(map, {QStringLiteral("certName"), QStringLiteral("wallet")}).isEmpty())
            error = QStringLiteral("Either wallet or certName must be provided");
        return map;
    }
};

ParamDef walletParam()
{
    return param("wallet", ParamType::String, true, {QStringLiteral("walletName")}, "wallet", "Wallet name");
}

ParamDef valueParam()
{
    // A request may say `value` or `amount`; the command knows it as `amount`.
    return param("value", ParamType::String, true, {QStringLiteral("amount")}, "amount", "Amount of tokens");
}

ParamDef feeParam()
{
    // The one shared parameter that is not required; no default is given here.
    return param("fee", ParamType::String, false, {}, "fee", "Fee (optional, uses median if not set)");
}

// Serves take and refill. The sign row writes out its own hash parameter, as its second alias is
// `tx_in_hash` instead of `tx_hash`, so a change here does not reach it.
ParamDef holdHashParam()
{
    return param("hash", ParamType::String, true, {QStringLiteral("hashTx"), QStringLiteral("tx_hash")}, "tx_hash",
                 "Shared fund hash");
}

// Serves hold and take. Refill declares `tokenName` itself, with `token` and `ticker` as aliases,
// so it must be changed separately.
ParamDef tokenParam()
{
    return param("token", ParamType::String, true, {QStringLiteral("tokenName")}, "token_name", "Token name");
}

}  // namespace

void registerSharedFundsMethods(Web3MethodRegistry& registry)
{
    // The key hashes are one comma-separated string and `signMinimum` is text too, so a client
    // sends "2", not a list and a number.
    registry.registerMethod(std::make_unique<CatalogueMethod>(MethodRow{
        "vorteline_txSharedHold", {"TxSharedHold"}, "walletshared", true, ZyrCommandName::kTxSharedHold,
        "Create shared hold transaction",
        {networkParam(), walletParam(), tokenParam(), valueParam(),
         param("pKeyHashes", ParamType::String, true, {}, "verificator_addrs", "Public key hashes (comma-separated)"),
         param("signMinimum", ParamType::String, true, {}, "signs_minimum", "Minimum signers required"),
         param("tag", ParamType::String, false, {}, "tag", "Tag label"), feeParam()}}));
    registry.registerMethod(std::make_unique<CatalogueMethod>(MethodRow{
        "vorteline_txSharedTake", {"TxSharedTake"}, "walletshared", true, ZyrCommandName::kTxSharedTake,
        "Take from shared transaction",
        {networkParam(), walletParam(), holdHashParam(), tokenParam(),
         param("address", ParamType::String, true, {QStringLiteral("addr")}, "addr", "Recipient wallet address"),
         valueParam(), feeParam()}}));
    registry.registerMethod(std::make_unique<CatalogueMethod>(MethodRow{
        "vorteline_txSharedRefill", {"TxSharedRefill"}, "walletshared", true, ZyrCommandName::kTxSharedRefill,
        "Refill shared transaction",
        {networkParam(), walletParam(), holdHashParam(),
         param("tokenName", ParamType::String, true, {QStringLiteral("token"), QStringLiteral("ticker")}, "token_name",
               "Token name"),
         valueParam(), feeParam(), param("tsdArray", ParamType::Array, false, {}, "tsdArray", "TSD sections")}}));
    // This row needs the subclass: the either-or rule for the signer lives there, and the row
    // alone cannot express it.
    registry.registerMethod(std::make_unique<TxSharedSignMethod>(MethodRow{
        "vorteline_txSharedSign", {"TxSharedSign"}, "walletshared", true, ZyrCommandName::kTxSharedSign,
        "Sign shared fund withdrawal transaction",
        {networkParam(),
         param("hash", ParamType::String, true, {QStringLiteral("hashTx"), QStringLiteral("tx_in_hash")}, "tx_hash",
               "Shared fund hash"),
         param("wallet", ParamType::String, false, {QStringLiteral("walletName")}, "wallet",
               "Wallet name (either wallet or certName required)"),
         param("certName", ParamType::String, false, {QStringLiteral("cert")}, "certName",
               "Certificate name (either wallet or certName required)")}}));
}

}  // namespace Web3
