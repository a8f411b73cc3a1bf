/*
 * Turns one all-orders reply into a self-contained result for a token pair. The text form extracts
 * "result" under a size limit and passes it to the value form, which stores the request's number,
 * pair and network, reads the orders and counts the sides.
 */
#include "app/ui/srv_dex/zyr_srv_dex_all_orders_parse.h"

#include "app/ui/srv_dex/zyr_srv_dex_reply_reader.h"

ZyrSrvDexAllOrdersParse ZyrSrvDexAllOrdersParse::run(const QByteArray& json, quint64 seq, const QString& baseToken,
                                                     const QString& quoteToken, const QString& network)
{
    return run(ZyrSrvDexReplyReader::resultOf(json, ZyrSrvDexReplyReader::kMaxAllOrdersReplyBytes, true), seq, baseToken,
               quoteToken, network);
}

ZyrSrvDexAllOrdersParse ZyrSrvDexAllOrdersParse::run(const ZyrJsonValue& answer, quint64 seq,
                                                     const QString& baseToken, const QString& quoteToken,
                                                     const QString& network)
{
    ZyrSrvDexAllOrdersParse result;
    result.seq = seq;
    result.baseToken = baseToken;
    result.quoteToken = quoteToken;
    result.network = network;
    result.reply = answer;
    ZyrSrvDexReplyReader(baseToken, quoteToken, network).readOrders(answer, result.orders);
    for (const ZyrSrvDexOrderItem& order : std::as_const(result.orders)) {
        // An order with another side text stays in the list but counts in neither total.
        if (order.side == QLatin1String("ask"))
            ++result.asks;
        else if (order.side == QLatin1String("bid"))
            ++result.bids;
    }
    return result;
}
