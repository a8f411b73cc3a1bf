// Shared rows and rules of the order-book exchange methods; see zyr_web3_dex_params.h.
#include "app/web3/zyr_web3_dex_params.h"

#include "app/web3/zyr_web3_catalogue_method.h"

namespace Web3::SrvDexParams {

QList<ParamDef> networkOnly() { return {networkParam()}; }

QList<ParamDef> networkAndPair(bool pairRequired)
{
    return {networkParam(), param("pair", ParamType::String, pairRequired, {}, "pair", "Trading pair (e.g. ZORB/QAV)")};
}

QList<ParamDef> txWalletAddressBase()
{
    return {networkParam(),
            param("walletAddress", ParamType::String, true, {QStringLiteral("addr"), QStringLiteral("address")},
                  "wallet_address", "Wallet address")};
}

QList<ParamDef> leftoverOptionalParams()
{
    return {param("leftoverEnabled", ParamType::Boolean, false, {QStringLiteral("create_leftover_order")},
                  "leftover_enabled", "UI display only unless leftoverRate is set"),
            param("leftoverRate", ParamType::String, false, {QStringLiteral("leftover_rate")}, "leftover_rate",
                  "Leftover order rate (enables leftover on node when set)")};
}

void appendParams(QList<ParamDef>& target, const QList<ParamDef>& extra)
{
    for (const ParamDef& def : extra)
        target.append(def);
}

// Looks at the command-side keys (`leftover_rate`, not `leftoverRate`), so it has to run on a map
// that already uses them. A missing rate reads as an empty string and is handled like a blank one:
// with "  " as the rate the flag is removed, with "0.5" the map is left as it is.
void normalizeLeftoverParams(QMap<QString, QVariant>& params)
{
    if (params.value(QStringLiteral("leftover_rate")).toString().trimmed().isEmpty())
        params.remove(QStringLiteral("leftover_enabled"));
}

void normalizeFillPolicyParams(QMap<QString, QVariant>& params)
{
    const QString policy = params.value(QStringLiteral("fill_policy")).toString().trimmed();
    // The comparison is case-sensitive: " any " is trimmed to "any" and falls through to the
    // removal, while "Any" counts as a real policy and returns here.
    if (!policy.isEmpty() && policy != QLatin1String("any"))
        return;
    // Both keys go together, so a minimum cannot reach the command without the policy it belongs
    // to. Removing an absent key does nothing.
    params.remove(QStringLiteral("fill_policy"));
    params.remove(QStringLiteral("min_fill_value"));
}

}  // namespace Web3::SrvDexParams
