// Tab's order through the rows of a list view; see zyr_tab_order.h.
#include "app/core/zyr_tab_order.h"

#include "app/core/zyr_thread_checks.h"

#include <QQuickItem>

#include <algorithm>

void ZyrTabOrder::byIndex(QQuickItem* container) const
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!container)
        return;
    QList<QPair<int, QQuickItem*>> rows;
    for (QQuickItem* child : container->childItems()) {
        // An item without the property gives an invalid QVariant and is left out of the sorting.
        const QVariant index = child->property("index");
        if (index.isValid())
            rows.append({index.toInt(), child});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Child list 2, 0, 1 sorts to 0, 1, 2; then 1 is stacked after 0, and 2 after 1.
    for (qsizetype i = 1; i < rows.size(); ++i)
        rows.at(i).second->stackAfter(rows.at(i - 1).second);
}
