// One DEX order operation the user started and the node has not confirmed yet: waiting in
// the transaction queue, seen in the mempool, or a removal that has left the queue and waits
// until the wallet's order list no longer shows the order.
#pragma once

#include <QString>
#include <QtGlobal>

struct ZyrPendingOrderInfo {
    QString orderHash; // empty for a new order whose hash is not known yet
    QString queueHash;
    QString txHash;
    QString wallet;
    QString status; // "creating", "removing", "migrating" (+ "_queued"), "removing_done"
    QString tokenSell;
    QString tokenBuy;
    QString amount;
    QString rate;
    QString side;
    QString unit;
    qint64 timestamp = 0; // seconds since the Unix epoch
    QString targetTab; // "active", "migration" or "both"
    bool isFromMempool = false;

    bool operator==(const ZyrPendingOrderInfo&) const = default;
};
