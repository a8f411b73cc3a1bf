// Feeds arbitrary bytes to the DEX chart readers as a node reply. The first byte picks the
// reader (candle history, trades, order book); the rest is the reply. Whatever the bytes,
// candles come out ascending with positive times and prices, and order-book levels carry
// plain decimal prices and amounts and group into levels ordered from highest price down,
// with depths between 0 and 1.
#include "app/ui/srv_dex/zyr_candle_reader.h"
#include "app/ui/srv_dex/zyr_srv_dex_order_book.h"
#include "app/ui/srv_dex/zyr_srv_dex_trade_reader.h"
#include "sdk/core/zyr_log.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

void s_quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void s_checkGroups(const QList<ZyrSrvDexOrderBookItem>& levels, const QString& precision)
{
    const QList<ZyrSrvDexOrderBookItem> grouped = ZyrSrvDexOrderBook::group(levels, precision);
    if (grouped.size() > levels.size())
        abort();
    for (qsizetype i = 0; i < grouped.size(); ++i) {
        const ZyrSrvDexOrderBookItem& g = grouped.at(i);
        if (!(g.depth >= 0 && g.depth <= 1))
            abort();
        if (i > 0 && grouped.at(i - 1).price.toDouble() < g.price.toDouble())
            abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    qInstallMessageHandler(&s_quiet);
    zyr_log_level_set(ZYR_LOG_CRITICAL + 1);
    const QByteArray reply(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));

    switch (data[0] % 3) {
    case 0: {
        const QList<ZyrCandleData> candles = ZyrCandleReader::parseOhlcArray(ZyrCandleReader::ohlcArrayOfReply(reply));
        for (qsizetype i = 0; i < candles.size(); ++i) {
            const ZyrCandleData& c = candles.at(i);
            if (c.time <= 0 || (i > 0 && candles.at(i - 1).time > c.time))
                abort();
            if (c.open <= 0 && c.high <= 0 && c.low <= 0 && c.close <= 0)
                abort();
        }
        break;
    }
    case 1: {
        QList<ZyrSrvDexTradeItem> trades;
        QString pair;
        if (ZyrSrvDexTradeReader::read(reply, trades, &pair) != ZyrSrvDexTradeReader::Ok && !trades.isEmpty())
            abort();
        for (const ZyrSrvDexTradeItem& t : trades)
            if (!qIsFinite(t.price) || !qIsFinite(t.base) || !qIsFinite(t.quote))
                abort();
        break;
    }
    default: {
        ZyrSrvDexOrderBookReply book;
        ZyrSrvDexOrderBook::read(reply, book);
        for (const QList<ZyrSrvDexOrderBookItem>* side : {&book.asks, &book.bids})
            for (const ZyrSrvDexOrderBookItem& level : *side)
                if (!ZyrSrvDexOrderBook::isPlainDecimal(level.price) || !ZyrSrvDexOrderBook::isPlainDecimal(level.amount))
                    abort();
        for (const QString& precision : {QStringLiteral("0.1"), QStringLiteral("0.0001"), book.bestAsk})
            s_checkGroups(book.asks + book.bids, precision);
        break;
    }
    }
    return 0;
}
