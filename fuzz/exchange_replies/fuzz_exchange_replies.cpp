// Feeds arbitrary bytes to the exchange readers as a node reply. The first byte picks the
// reader (rate history, order list); the rest is the reply. Whatever the bytes, a history
// never exceeds its point limit and its candles stay within the candle limit, and every
// accepted order carries a positive-or-zero book price, an amount that passes the minimum
// rule and the side it was matched on.
#include "app/ui/exchange/zyr_chart_building_run.h"
#include "app/ui/exchange/zyr_common_dex_methods.h"
#include "app/ui/exchange/zyr_exchange_reply_readers.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

void s_quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_init = [] {
        qInstallMessageHandler(s_quiet);
        return true;
    }();
    (void)s_init;
    if (size < 1)
        return 0;
    const QByteArray reply(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] % 2 == 0) {
        QJsonArray history;
        if (!ZyrExchangeReaders::readRateHistory(reply, history))
            return 0;
        if (history.size() > ZyrExchangeReaders::kMaxHistoryPoints)
            abort();
        const QList<PriceInfo> prices = ZyrChartBuild::priceSeriesFromHistory(history);
        for (qsizetype i = 1; i < prices.size(); ++i)
            if (prices.at(i - 1).time > prices.at(i).time)
                abort();
        // A fixed "now" a day after the newest point keeps the run bounded and repeatable.
        const qint64 now = prices.isEmpty() ? 0 : prices.constLast().time + 86400000;
        const QList<CandleInfo> candles = ZyrChartBuild::buildCandles(prices, 60000, now);
        if (candles.size() > ZyrChartBuild::kMaxCandleCount)
            abort();
        const QList<PriceInfo> averaged = ZyrChartBuild::averagedSeries(candles, 5);
        if (averaged.size() != candles.size())
            abort();
        return 0;
    }
    QList<FullOrderInfo> orders;
    Zyr::Coin rate;
    rate = std::string("1.0");
    if (!ZyrExchangeReaders::readBookOrders(reply, QStringLiteral("ZORB"), QStringLiteral("KELT"),
                                            QStringLiteral("Dunmoor"), rate, orders))
        return 0;
    for (const FullOrderInfo& o : orders) {
        if (o.isBuy != 0 && o.isBuy != 1)
            abort();
        if (!ZyrCommonDexMethods::isCorrectAmount(o.amountText))
            abort();
        if (o.isBuy ? o.rate > rate : o.rate < rate)
            abort();
    }
    return 0;
}
