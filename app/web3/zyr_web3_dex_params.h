// The vocabulary the order-book exchange methods share: the rows that start or end their
// parameter lists, and the two rules that keep keys from the command when they would only
// mislead it (a leftover flag without a rate, fill settings under the "no constraint" policy).
#pragma once

#include "app/web3/zyr_web3_method.h"

#include <QList>
#include <QMap>
#include <QVariant>

namespace Web3::SrvDexParams {

// `network` (alias `net`).
QList<ParamDef> networkOnly();
// `network`, then `pair`, required when `pairRequired`.
QList<ParamDef> networkAndPair(bool pairRequired);
// `network`, then `walletAddress` (aliases `addr`, `address`) under `wallet_address`.
QList<ParamDef> txWalletAddressBase();
// `leftoverEnabled` and `leftoverRate`, always the last rows of a purchase.
QList<ParamDef> leftoverOptionalParams();
// Appends a copy of every row of `extra`; a name already present is appended again.
void appendParams(QList<ParamDef>& target, const QList<ParamDef>& extra);

// A leftover order is made only at a leftover rate: without a non-blank rate the flag goes.
void normalizeLeftoverParams(QMap<QString, QVariant>& params);
// No policy, a blank one or exactly "any" (after trimming) means no fill constraint: both
// the policy and the minimum go. Any other policy stays, untrimmed, with its minimum.
void normalizeFillPolicyParams(QMap<QString, QVariant>& params);

}  // namespace Web3::SrvDexParams
