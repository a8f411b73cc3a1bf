// Feeds arbitrary bytes to the DEX order-list readers as a node reply. The first byte picks
// the reader; the rest is the reply. Whatever the bytes, a reader must end with whole
// records only: open orders newest first with a known fill policy, trades taken by the
// wallet as buyer on one of the two sides, migration orders offered as asks.
#include "app/ui/srv_dex/zyr_srv_dex_reply_reader.h"
#include "sdk/core/zyr_log.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

namespace {

void s_quiet(QtMsgType, const QMessageLogContext&, const QString&) {}
qint64 s_now() { return 1700007200; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    qInstallMessageHandler(&s_quiet);
    zyr_log_level_set(ZYR_LOG_CRITICAL + 1);
    const QByteArray reply(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    const ZyrSrvDexReplyReader reader("ZORB", "QAV", "Dunmoor", &s_now);

    switch (data[0] % 4) {
    case 0: {
        QList<ZyrSrvDexOrderItem> orders;
        reader.parseOrders(reply, orders);
        for (qsizetype i = 0; i < orders.size(); ++i) {
            const ZyrSrvDexOrderItem& o = orders.at(i);
            if (i > 0 && orders.at(i - 1).timestamp < o.timestamp)
                abort();
            if (o.minFillPolicy != "aon" && o.minFillPolicy != "min_from_origin" && o.minFillPolicy != "min_percent" &&
                o.minFillPolicy != "any")
                abort();
            if (o.pair != "ZORB/QAV" || o.network != "Dunmoor" || o.isPending)
                abort();
        }
        break;
    }
    case 1: {
        QList<ZyrSrvDexOrderHistoryItem> summaries;
        reader.parseSummary(reply, summaries);
        for (const ZyrSrvDexOrderHistoryItem& s : summaries)
            if (s.totalAmount.isEmpty() || s.eventsCount != 0)
                abort();
        break;
    }
    case 2: {
        QList<ZyrSrvDexTradeHistoryItem> trades;
        reader.parseTradeEvents(reply, trades);
        for (const ZyrSrvDexTradeHistoryItem& t : trades)
            if (t.role != "buyer" || (t.side != "ask" && t.side != "bid") || (t.ts <= 0 && !t.date.isEmpty()))
                abort();
        break;
    }
    default: {
        QList<ZyrSrvXchangeOrderItem> orders;
        reader.parseMigrationOrders(reply, orders);
        for (const ZyrSrvXchangeOrderItem& o : orders)
            if (o.side != "ASK" || o.amount != o.remainingAmount || o.baseToken != o.tokenSell)
                abort();
        break;
    }
    }
    return 0;
}
