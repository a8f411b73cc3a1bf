// The list model of the transaction history screens: the generic list model over
// ZyrTxHistoryItem with one operation of its own, mergeHistoryItems, which folds a further
// page of history into the rows shown without removing a row or changing their order. The
// transaction explorer module owns it behind its filter proxy; a refresh folds only the
// records that changed into the ordered rows with mergeOrdered. Main thread only.
#pragma once

#include "app/ui/transactions/zyr_tx_history_item.h"

#include <functional>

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

    using RowOrder = bool (*)(const ZyrTxHistoryItem&, const ZyrTxHistoryItem&);
    using Drop = std::function<bool(const ZyrTxHistoryItem&)>;
    // Folds a few records into rows that already stand in the order `before` (a strict weak
    // order), without touching the other rows. Rows are matched by the record key
    // (operator==); records without a tx_hash are skipped. First the rows that carry the
    // tx_hash of some record and for which drop holds are removed, and so is the row of a
    // record for which drop holds (such a record is not put in). A matched record replaces
    // its row (dataChanged) when it still fits there, otherwise the row is removed and the
    // record put in anew; a new record goes in after the last row it is not before (after
    // rows of the same order). Single-row notifications; when anything changed,
    // sizeChanged and sigSizeChanged once more at the end.
    void mergeOrdered(const ZyrTxHistoryList& items, RowOrder before, const Drop& drop = {});
};
