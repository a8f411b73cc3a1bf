/*
 * Folds batches of history records into the rows of a list model, through single-row inserts,
 * replacements and removals. One path takes a page of history, finds known rows through a hash
 * index built for that call, and places unknown records by time, newest first. The other takes
 * changed records with an order and an optional drop test: it settles what happens to each while
 * row numbers stand still, then removes, then inserts. Nothing but the rows is kept between calls,
 * and both paths announce the size last, when the rows are final.
 */
#include "app/ui/transactions/zyr_tx_history_model.h"

#include "app/core/zyr_thread_checks.h"
#include "app/ui/models/zyr_generic_model_impl.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

// The list model of history records is instantiated here rather than in the record's own file,
// so that readers of history replies link the record without a list model.
template class ZyrGenericModel<ZyrTxHistoryItem>;

ZyrTxHistoryModel::ZyrTxHistoryModel(QObject* parent) : ZyrGenericModel<ZyrTxHistoryItem>(parent)
{
    ZYR_ASSERT_MAIN_THREAD();
}

void ZyrTxHistoryModel::mergeHistoryItems(const ZyrTxHistoryList& items)
{
    ZYR_ASSERT_MAIN_THREAD();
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
        // Rows run from newest to oldest. Among times 300, 200, 200, 100 a record of 200 passes
        // three rows and goes in at 3, behind its equals.
        int h = 0;
        const int n = size();
        while (h < n && at(h).date_to_secs >= x.date_to_secs)
            ++h;
        insert(h, x);
        // Rows from h on have moved down by one, so their stored numbers must follow, or a later
        // record of this batch would replace the wrong row. The new hash joins the index as well,
        // so a repeat within the batch is treated as a known row.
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

void ZyrTxHistoryModel::mergeOrdered(const ZyrTxHistoryList& items, RowOrder before, const Drop& drop)
{
    ZYR_ASSERT_MAIN_THREAD();
    QSet<QString> hashes;
    for (const ZyrTxHistoryItem& x : items)
        if (!x.tx_hash.isEmpty())
            hashes.insert(x.tx_hash);
    if (hashes.isEmpty())
        return;

    // One pass over the rows: the rows to remove and the rows of the records.
    std::vector<int> matched(static_cast<size_t>(items.size()), -1);
    std::vector<int> gone;
    for (int r = 0; r < size(); ++r) {
        const ZyrTxHistoryItem& row = at(r);
        if (!hashes.contains(row.tx_hash))
            continue;
        if (drop && drop(row)) {
            gone.push_back(r);
            continue;
        }
        // The row goes to the first equal record that has none yet, so two records never claim the
        // same row.
        for (int j = 0; j < items.size(); ++j)
            if (matched[static_cast<size_t>(j)] < 0 && items.at(j) == row) {
                matched[static_cast<size_t>(j)] = r;
                break;
            }
    }
    ZyrTxHistoryList toInsert;
    int updated = 0;
    for (int j = 0; j < items.size(); ++j) {
        const ZyrTxHistoryItem& x = items.at(j);
        if (x.tx_hash.isEmpty())
            continue;
        const int r = matched[static_cast<size_t>(j)];
        if (drop && drop(x)) {
            if (r >= 0)
                gone.push_back(r);
            continue;
        }
        if (r < 0) {
            toInsert.append(x);
            continue;
        }
        // Row numbers still hold here, because set works in place and removals wait in gone. Equal
        // neighbours count as fitting.
        const bool fits = (r == 0 || !before(x, at(r - 1))) && (r + 1 == size() || !before(at(r + 1), x));
        if (fits) {
            set(r, x);
            ++updated;
        } else {
            gone.push_back(r);
            toInsert.append(x);
        }
    }
    std::sort(gone.begin(), gone.end());
    gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
    // Highest row first, so the numbers still to come stay right: of 1 and 4, row 4 goes first and
    // 1 is unaffected.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it)
        remove(*it);
    for (const ZyrTxHistoryItem& x : std::as_const(toInsert)) {
        // Finds the first row that x is before. For orders 10, 20, 20, 30 and a new 20, mid 2
        // gives lo 3, then mid 3 gives hi 3, so it goes in at 3.
        int lo = 0;
        int hi = size();
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (before(x, at(mid)))
                hi = mid;
            else
                lo = mid + 1;
        }
        insert(lo, x);
    }
    if (!gone.empty() || !toInsert.isEmpty() || updated) {
        emit sizeChanged();
        emit sigSizeChanged(size());
    }
}
