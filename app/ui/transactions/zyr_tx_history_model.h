// The list model of the transaction history screens: the generic list model over
// ZyrTxHistoryItem with one operation of its own, mergeHistoryItems, which folds a further
// page of history into the rows shown without removing a row or changing their order. The
// transaction explorer module owns it behind its filter proxy. Main thread only.
#pragma once

#include "app/ui/transactions/zyr_tx_history_item.h"

class ZyrTxHistoryModel : public ZyrGenericModel<ZyrTxHistoryItem> {
    Q_OBJECT
public:
    explicit ZyrTxHistoryModel(QObject* parent = nullptr);

    // Rows are keyed by tx_hash alone (records without one are skipped). A known hash whose
    // status or tx_status differs replaces its row (dataChanged); an unknown one goes in
    // before the first row strictly older than it (so after rows of the same time, at the
    // end when none is older). When anything changed: sizeChanged and sigSizeChanged once
    // at the end (QML's count follows sizeChanged).
    void mergeHistoryItems(const ZyrTxHistoryList& items);
};
