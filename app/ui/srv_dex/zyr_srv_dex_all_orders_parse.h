// The all-orders parse the orders worker runs on the thread pool: the reply read for the pair
// the task was started for, with the asks and bids counted, tagged with what the worker needs
// to tell a current result from a stale one. It touches nothing but its arguments (copies of
// implicitly shared values) and the reader's own read-only state, so any number of parses
// may run at once beside the main thread.
#pragma once

#include "app/ui/srv_dex/zyr_srv_dex_order_items.h"

#include "app/json/json_value.h"

#include <QByteArray>
#include <QList>
#include <QString>

struct ZyrSrvDexAllOrdersParse {
    QList<ZyrSrvDexOrderItem> orders;
    int asks = 0;
    int bids = 0;
    quint64 seq = 0;
    QString baseToken;
    QString quoteToken;
    QString network;
    ZyrJsonValue reply; // the answer's "result" that was read

    // Reads the answer's "result" for the pair.
    static ZyrSrvDexAllOrdersParse run(const ZyrJsonValue& result, quint64 seq, const QString& baseToken,
                                       const QString& quoteToken, const QString& network);
    // The same for a reply's text (parsed once here, up to the all-orders reply limit).
    static ZyrSrvDexAllOrdersParse run(const QByteArray& json, quint64 seq, const QString& baseToken,
                                       const QString& quoteToken, const QString& network);
};
