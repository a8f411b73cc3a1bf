// The light panel's computations; see zyr_dex_light_panel_logic.h.
#include "app/ui/exchange/zyr_dex_light_panel_logic.h"

#include "app/json/coin.h"
#include "app/ui/exchange/zyr_common_dex_methods.h"

#include <QMap>
#include <QStringList>

namespace ZyrDexLightPanelLogic {

// Derives what the light panel shows from plain values: token rows, a pair with its reverse, a
// rate warning and the next request stage. The functions share no state and don't call one
// another, so the caller keeps the stage and passes it back in. Both list builders turn a rate
// round with ZyrCommonDexMethods::invertValue, while the warning does its arithmetic in Zyr::Coin.
QList<DEX::InfoTokenPairLight> regularTokenList(const QList<DEX::InfoTokenPair>& pairs,
                                                const DEX::InfoTokenPair& current)
{
    const QString& t1 = current.token1;
    const QString& t2 = current.token2;
    QMap<QString, QString> sell;  // rates towards token1
    QMap<QString, QString> buy;   // rates towards token2
    for (const DEX::InfoTokenPair& pair : pairs) {
        if (pair.network != current.network)
            continue;
        // The two tests are separate because a pair of both current tokens fills both maps: for
        // current A/B, a pair A/B at rate 2 gives sell[B] = 2 and buy[A] = its inverse. A later
        // pair with the same tokens overwrites the earlier rate.
        if (pair.token1 == t1)
            sell[pair.token2] = pair.rate;
        else if (pair.token2 == t1)
            sell[pair.token1] = ZyrCommonDexMethods::invertValue(pair.rate);
        if (pair.token1 == t2)
            buy[pair.token2] = pair.rate;
        else if (pair.token2 == t2)
            buy[pair.token1] = ZyrCommonDexMethods::invertValue(pair.rate);
    }
    // Set after the loop so that each token's rate against itself wins over anything read from the
    // pairs.
    sell[t1] = QStringLiteral("1.0");
    buy[t2] = QStringLiteral("1.0");

    QList<DEX::InfoTokenPairLight> list;
    for (auto it = sell.constBegin(); it != sell.constEnd(); ++it) {
        // Makes the keys of buy a superset of those of sell, so the second loop also gives a row
        // to tokens that trade only against token1.
        if (!buy.contains(it.key()))
            buy.insert(it.key(), QString());
        list.append({buy.value(it.key()), t1, QStringLiteral("buy"), it.key()});
    }
    for (auto it = buy.constBegin(); it != buy.constEnd(); ++it)
        list.append({sell.value(it.key()), t2, QStringLiteral("sell"), it.key()});
    return list;
}

QList<DEX::InfoTokenPair> regularPairList(const DEX::InfoTokenPair& current)
{
    DEX::InfoTokenPair direct;
    direct.change = current.change;
    direct.network = current.network;
    direct.token1 = current.token1;
    direct.token2 = current.token2;
    direct.rate = current.rate;
    direct.displayText = current.token1 + QLatin1Char('/') + current.token2;
    // The copy carries network and change over unaltered; only tokens, rate and text are turned
    // round.
    DEX::InfoTokenPair reverse = direct;
    reverse.token1 = current.token2;
    reverse.token2 = current.token1;
    reverse.rate = ZyrCommonDexMethods::invertValue(current.rate);
    reverse.displayText = current.token2 + QLatin1Char('/') + current.token1;
    return {direct, reverse};
}

QString deltaRatePercent(const QString& rateValue, const QString& currentRate)
{
    const QStringList parts = rateValue.split(QLatin1Char('.'));
    if (parts.size() != 2 || parts.at(0).isEmpty() || parts.at(1).isEmpty())
        return QStringLiteral("0.0");
    if (currentRate.isEmpty() || currentRate == QLatin1String("0.0"))
        return QStringLiteral("0.0");
    const Zyr::Coin current(currentRate.toStdString());
    const Zyr::Coin typed(rateValue.toStdString());
    const Zyr::Coin hundred(std::string("100.0"));
    const Zyr::Coin limit(std::string("20.0"));
    const auto wholePart = [](const Zyr::Coin& c) {
        const QString text = QString::fromStdString(c.toCoinsString());
        return text.section(QLatin1Char('.'), 0, 0);
    };
    if (typed > current) {
        const Zyr::Coin difference = typed - current;
        // A zero market rate spelled differently, such as "0.00", passes the text check above, so
        // the divisor is tested again here.
        const Zyr::Coin percent =
            current.toCoinsString() == "0.0" ? hundred : (difference / current) * hundred;
        // The sign is opposite to the deviation: 130.0 typed against 100.0 gives "-30". Exactly 20
        // percent still counts as within the limit.
        return percent > limit ? QLatin1Char('-') + wholePart(percent) : QStringLiteral("+0.0");
    }
    const Zyr::Coin difference = current - typed;
    const Zyr::Coin percent = current == Zyr::Coin() ? Zyr::Coin() : (difference / current) * hundred;
    return percent > limit ? QLatin1Char('+') + wholePart(percent) : QStringLiteral("+0.0");
}

StageStep nextStage(int stage, bool processing)
{
    if (!processing)
        return {0, StageAction::None};
    switch (stage) {
    case 1:
        return {2, StageAction::TokenPairs};
    case 2:
        return {3, StageAction::CurrentTokenPairs};
    case 3:
        return {4, StageAction::HistoryOrders};
    case 4:
        return {5, StageAction::StartTimers};
    // Stages 6 to 9 repeat the three requests, then rejoin 5 without starting the timers again. No
    // step here leads into 1 or 6, so the caller must set those.
    case 6:
        return {7, StageAction::TokenPairs};
    case 7:
        return {8, StageAction::CurrentTokenPairs};
    case 8:
        return {9, StageAction::HistoryOrders};
    case 9:
        return {5, StageAction::None};
    default:
        // 0 stays 0, 5 is the running state, anything above 9 is left as it is.
        return {stage, StageAction::None};
    }
}

}  // namespace ZyrDexLightPanelLogic
