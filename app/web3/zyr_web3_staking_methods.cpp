// Staking and delegation methods: lock tokens until a date and take them back, delegate a
// stake to a validator node and invalidate the delegation, create staker and validator
// orders, and read a network's delegated keys. Four commands are reached under two names each;
// where two names share an alias, the later registration keeps it.
#include "app/commands/staking/register_staking_commands.h"
#include "app/commands/transactions/register_transaction_commands.h"
#include "app/web3/zyr_web3_catalogue_method.h"

#include <cmath>

namespace Web3 {

namespace {

// The reinvested share of the reward is a decimal percentage, which the stake lock passes on
// as text. A Boolean would reach it as "true" or "false" and be read as a percentage, so only
// a number from 0 to 100 (as text or as a number) is passed; false or nothing means none.
class StakeLockMethod : public CatalogueMethod {
public:
    using CatalogueMethod::CatalogueMethod;
    // Takes "reinvest" out of the request, checks it here, lets Web3Method convert the other
    // parameters, then puts the checked text back. A failure returns with `error` set, and the
    // bad-value paths return an empty map, so the caller must look at `error` and not at the map.
    // `error` has to come in empty: the test before the insert would otherwise drop a good
    // percentage.
    QVariantMap preprocessRequest(const QJsonObject& params, QString& error) const override
    {
        // The value is looked up under this one key. An alias added to reinvestParam() would not
        // be seen here and would skip the range check, so both have to change together.
        const QString key = QStringLiteral("reinvest");
        const QJsonValue reinvest = params.value(key);
        QString percent;
        if (reinvest.isString()) {
            // Spaces around the number are dropped, so " 12.5 " becomes "12.5". A text of spaces
            // only ends up empty and counts as no reinvestment.
            percent = reinvest.toString().trimmed();
        } else if (reinvest.isDouble()) {
            // Fifteen significant digits give back the decimal the dApp wrote: 0.1 becomes "0.1",
            // without the binary tail a double carries.
            percent = QString::number(reinvest.toDouble(), 'g', 15);
        } else if (!(reinvest.isUndefined() || reinvest.isNull() || (reinvest.isBool() && !reinvest.toBool()))) {
            // Reached by true, an array or an object. A false, a null or a missing value matches
            // no branch and leaves `percent` empty.
            error = QStringLiteral("Parameter 'reinvest' must be a percentage from 0 to 100");
            return {};
        }
        // An empty text does not parse as a number, so without this test a request that leaves the
        // parameter out would fail.
        if (!percent.isEmpty()) {
            bool ok = false;
            const double value = percent.toDouble(&ok);
            if (!ok || !std::isfinite(value) || value < 0 || value > 100) {
                // A text is quoted as it was sent, with its spaces; a number is quoted in its
                // formatted form.
                error = QStringLiteral("Parameter 'reinvest' must be a percentage from 0 to 100, got: '%1'")
                            .arg(reinvest.isString() ? reinvest.toString() : percent);
                return {};
            }
        }
        // Works on a copy without the key, so the base conversion never meets the raw value. Left
        // in, a false would be converted along with the other parameters.
        QJsonObject request = params;
        request.remove(key);
        QVariantMap map = Web3Method::preprocessRequest(request, error);
        // The base conversion reports its own failures through `error`, and then nothing is added.
        // The key is also the command key that reinvestParam() names.
        if (error.isEmpty() && !percent.isEmpty())
            map.insert(key, percent);
        return map;
    }
};

// Builds a plain CatalogueMethod and hands its ownership to the registry. The rows with a reinvest
// parameter do not come through here, because they need StakeLockMethod's check.
void add(Web3MethodRegistry& registry, MethodRow row)
{
    registry.registerMethod(std::make_unique<CatalogueMethod>(std::move(row)));
}

ParamDef walletParam() { return textParam("wallet", true, {QStringLiteral("walletName")}, "wallet", "Wallet name"); }

// A request may say "token" or "tokenName"; the command takes it as "token_name".
ParamDef tokenParam() { return textParam("token", true, {QStringLiteral("tokenName")}, "token_name", "Token name"); }

ParamDef reinvestParam() { return textParam("reinvest", false, {}, "reinvest", "Reinvest reward percentage"); }

// Each caller passes its own description, since the hash names a stake in one row and a delegation
// in another. The command key is "tx_hash" in each case.
ParamDef hashParam(const char* description)
{
    return textParam("hash", true, {QStringLiteral("hashTx")}, "tx_hash", description);
}

// Shared by both stake lock rows, so that their help describes one format: 270115 stands for 15
// January 2027.
const char kDuration[] = "Staking duration in YYMMDD format";

}  // namespace

// The order of the rows matters for the shared aliases. "StakeLockHold" ends up on
// vorteline_stakeLockHold and "StakeLockTake" on vorteline_stakeLockTake, because those rows come
// after vorteline_stake and vorteline_unstake.
void registerStakingMethods(Web3MethodRegistry& registry)
{
    // Alias lists for rows that swap the two words: a row whose parameter is "amount" takes
    // "value" as its alias, and the other way round. Either spelling therefore works under both
    // names of a command.
    const QStringList amount{QStringLiteral("amount")};
    const QStringList value{QStringLiteral("value")};
    registry.registerMethod(std::make_unique<StakeLockMethod>(MethodRow{
        "vorteline_stake",
        {QStringLiteral("StakeLockHold")},
        "staking",
        true,
        ZyrCommandName::kTxStakeLock,
        "Lock tokens for staking",
        {networkParam(), walletParam(), tokenParam(),
         textParam("amount", true, value, "amount", "Amount to stake (in mivanto)"),
         textParam("duration", true, {QStringLiteral("timeStaking")}, "timeStaking", kDuration), reinvestParam()}}));
    // "Unstake" stays with this row, since no later row declares it. The later take row has the
    // same command and parameters, so a call by the shared alias does the same work whichever row
    // holds it.
    add(registry, {"vorteline_unstake",
                   {QStringLiteral("StakeLockTake"), QStringLiteral("Unstake")},
                   "staking",
                   true,
                   ZyrCommandName::kTxStakeTake,
                   "Withdraw staked tokens",
                   {networkParam(), walletParam(), hashParam("Stake transaction hash")}});
    // Accepts the same words as vorteline_stake with names and aliases swapped, and adds
    // stakeNoBaseFlag. As the later row it holds the "StakeLockHold" alias, so calls by that alias
    // can use the flag; moving it above vorteline_stake would take that away.
    registry.registerMethod(std::make_unique<StakeLockMethod>(MethodRow{
        "vorteline_stakeLockHold",
        {QStringLiteral("StakeLockHold")},
        "staking",
        true,
        ZyrCommandName::kTxStakeLock,
        "Lock tokens for staking",
        {networkParam(), walletParam(), tokenParam(), textParam("value", true, amount, "amount", "Amount to stake"),
         textParam("timeStaking", true, {QStringLiteral("duration")}, "timeStaking", kDuration), reinvestParam(),
         param("stakeNoBaseFlag", ParamType::Number, false, {}, "stakeNoBaseFlag", "1 for no base transaction")}}));
    add(registry, {"vorteline_stakeLockTake",
                   {QStringLiteral("StakeLockTake")},
                   "staking",
                   true,
                   ZyrCommandName::kTxStakeTake,
                   "Withdraw staked tokens",
                   {networkParam(), walletParam(), hashParam("Stake transaction hash")}});
    // Here the certificate and the amount are required and the node address may be left out.
    // vorteline_srvStakeDelegate runs the same command with the opposite demands, so the two rows
    // cannot be merged without refusing requests that one of them accepts.
    add(registry, {"vorteline_delegate",
                   {QStringLiteral("Delegate")},
                   "staking",
                   true,
                   ZyrCommandName::kTxStakeDelegate,
                   "Delegate stake to validator node",
                   {networkParam(), walletParam(),
                    textParam("cert", true, {QStringLiteral("certName")}, "certName", "Certificate name"),
                    textParam("amount", true, value, "amount", "Amount of m-tokens"),
                    textParam("nodeAddress", false, {QStringLiteral("nodeAddr")}, "nodeAddr", "Node address")}});
    add(registry, {"vorteline_srvStakeDelegate",
                   {QStringLiteral("SrvStakeDelegate")},
                   "staking",
                   true,
                   ZyrCommandName::kTxStakeDelegate,
                   "Delegate stake to validator",
                   {networkParam(), walletParam(),
                    textParam("nodeAddr", true, {QStringLiteral("nodeAddress")}, "nodeAddr", "Node address"),
                    textParam("certName", false, {QStringLiteral("cert")}, "certName", "Certificate name"),
                    textParam("value", false, amount, "amount", "Amount of m-tokens")}});
    // The hash is that of the delegation, not of the stake lock that vorteline_unstake takes.
    add(registry, {"vorteline_srvStakeInvalidate",
                   {QStringLiteral("SrvStakeInvalidate")},
                   "staking",
                   true,
                   ZyrCommandName::kTxStakeInvalidate,
                   "Invalidate stake delegation",
                   {networkParam(), walletParam(), hashParam("SrvStakeDelegate transaction hash")}});
    add(registry, {"vorteline_createOrderStaker",
                   {QStringLiteral("CreateOrderStaker")},
                   "staking",
                   true,
                   ZyrCommandName::kTxOrderStaker,
                   "Create staker order",
                   {networkParam(), walletParam(), textParam("value", false, amount, "amount", "Amount of m-tokens"),
                    textParam("tax", false, {}, "tax", "Profit percentage (e.g. 20.0)")}});
    // Has no wallet parameter, unlike the staker order: the certificate named here signs. The
    // stake limits, the tax and the certificate are all required.
    add(registry, {"vorteline_createOrderValidator",
                   {QStringLiteral("CreateOrderValidator")},
                   "staking",
                   true,
                   ZyrCommandName::kCreateOrderValidator,
                   "Create validator order",
                   {networkParam(), textParam("valueMin", true, {}, "valueMin", "Minimum stake value"),
                    textParam("valueMax", true, {}, "valueMax", "Maximum stake value"),
                    textParam("tax", true, {}, "tax", "Profit percentage (e.g. 20.0)"),
                    textParam("certName", true, {QStringLiteral("cert")}, "certName",
                              "Private certificate name for block signing")}});
    add(registry, {"vorteline_getStakeKeys",
                   {QStringLiteral("GetStakeKeys")},
                   "staking",
                   false,
                   ZyrCommandName::kGetListKeys,
                   "Get list of stake keys",
                   {networkParam()}});
    // Runs the same command with the same parameter as vorteline_getStakeKeys. The aliases differ,
    // so neither row takes a name from the other.
    add(registry, {"vorteline_getListKeys",
                   {QStringLiteral("GetListKeys")},
                   "staking",
                   false,
                   ZyrCommandName::kGetListKeys,
                   "Get list of delegated keys in network",
                   {networkParam()}});
}

}  // namespace Web3
