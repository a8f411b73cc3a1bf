// Readers of the two previews of a market trade: the slippage reply (one row of the slippage
// model and the map QML gets) and the automatic-purchase dry run (the amounts, the orders it
// closes, the rate range and the per-token totals of its matches).
//
// Replies are outside input: any shape gives a map (an "error" key for an unusable dry run),
// never a crash. Amounts and rates are added and compared as coin amounts. Plain functions of
// their arguments; any thread.
#pragma once

#include "app/json/json_value.h"
#include "app/ui/srv_dex/zyr_srv_dex_market_items.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

namespace ZyrSrvDexPreviews {

struct Slippage {
    ZyrSrvDexSlippageResult row;
    QVariantMap map;
};

// The slippage answer's "result" object; missing keys read as empty text, 0 or false.
Slippage readSlippage(const ZyrJsonValue& answer);
// The dry-run map of the command's answer (see ZyrSrvDexReplies::answerOf); tokenSell and
// tokenBuy name the totals shown as the requested amounts. The error texts are English; the
// caller translates them.
QVariantMap readDryRun(const ZyrJsonValue& answer, const QString& tokenSell, const QString& tokenBuy);

// The same for a reply's text from outside the process (a recorded reply, a fuzz input).
Slippage readSlippage(const QByteArray& json);
QVariantMap readDryRun(const QByteArray& json, const QString& tokenSell, const QString& tokenBuy);

}  // namespace ZyrSrvDexPreviews
