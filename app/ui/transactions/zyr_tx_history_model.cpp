#include "app/ui/transactions/zyr_tx_history_model.h"

#include <QHash>

ZyrTxHistoryModel::ZyrTxHistoryModel(QObject* parent) : ZyrGenericModel<ZyrTxHistoryItem>(parent) {}

void ZyrTxHistoryModel::mergeHistoryItems(const ZyrTxHistoryList& items)
{
    QHash<QString, int> rowOf;
    for (int r = 0; r < size(); ++r)
        if (!at(r).tx_hash.isEmpty())
            rowOf.insert(at(r).tx_hash, r);

    int inserted = 0;
    int updated = 0;
    for (const ZyrTxHistoryItem& x : items) {
        if (x.tx_hash.isEmpty())
            continue;
        const auto found = rowOf.constFind(x.tx_hash);
        if (found != rowOf.constEnd()) {
            const ZyrTxHistoryItem& held = at(*found);
            if (held.status != x.status || held.tx_status != x.tx_status) {
                set(*found, x);
                ++updated;
            }
            continue;
        }
        int h = 0;
        const int n = size();
        while (h < n && at(h).date_to_secs >= x.date_to_secs)
            ++h;
        insert(h, x);
        for (auto it = rowOf.begin(); it != rowOf.end(); ++it)
            if (*it >= h)
                ++*it;
        rowOf.insert(x.tx_hash, h);
        ++inserted;
    }
    if (inserted || updated) {
        emit sizeChanged();
        emit sigSizeChanged(size());
    }
}
