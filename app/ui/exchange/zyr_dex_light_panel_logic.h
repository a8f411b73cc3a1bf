// What the exchange light panel computes without the module around it: the regular panel's
// token list and two-row pair list built from the exchange pairs and the current pair, the
// warning percentage of a typed rate against the market rate, the staged start of the
// panel's requests, and the count of open order views that want the order list.
// Plain values in, plain values out; GUI thread like the panel.
#pragma once

#include "app/ui/exchange/zyr_exchange_records.h"

#include <QList>
#include <QString>

namespace ZyrDexLightPanelLogic {

// The regular panel's tokens: first the tokens trading against token1 as "buy" rows (rate
// towards token2, empty when unknown), then every token of either side as "sell" rows (rate
// towards token1), each side in ascending name order; pairs of other networks never count.
QList<DEX::InfoTokenPairLight> regularTokenList(const QList<DEX::InfoTokenPair>& pairs,
                                                const DEX::InfoTokenPair& current);

// The current pair and its reverse, the reverse at the inverted rate.
QList<DEX::InfoTokenPair> regularPairList(const DEX::InfoTokenPair& current);

// "-N" when the typed rate lies more than 20 % above the market rate, "+N" when more than
// 20 % below, "+0.0" within 20 %, "0.0" for a typed text that is not "digits.digits" or a
// market rate that is empty or "0.0". N is the whole part of the percentage.
QString deltaRatePercent(const QString& rateValue, const QString& currentRate);

// The staged start: each completed request moves one stage on.
enum class StageAction { None, TokenPairs, CurrentTokenPairs, HistoryOrders, StartTimers };
struct StageStep {
    int next;
    StageAction action;
};
// At `stage` while the screen is open; a closed screen goes back to stage 0 with no action.
StageStep nextStage(int stage, bool processing);

// The open order views that want the order list.
class OrderViewUsers {
public:
    // True when this is the first open view (the list is asked for and polled from now on).
    bool start() { return ++m_count == 1; }
    // True when no view is left open (polling stops); never goes below 0.
    bool stop()
    {
        if (m_count > 0)
            --m_count;
        return m_count == 0;
    }
    void reset() { m_count = 0; }
    int count() const { return m_count; }

private:
    int m_count = 0;
};

}  // namespace ZyrDexLightPanelLogic
