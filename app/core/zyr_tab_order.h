// Tab's order through the rows of a list view. Tab goes through a parent's children in the
// order of its child list, and a list view adds a row's item to the end of that list when it
// makes it (a row that comes at the top, a row scrolled back into view): Tab then went from the
// rows made first to those made later, not down the rows as they are shown. The singleton
// "ZyrTabOrder" (import ZyrTabOrder 1.0) puts them back in the rows' order. Main thread only.
#pragma once

#include <QObject>

class QQuickItem;

class ZyrTabOrder : public QObject {
    Q_OBJECT
public:
    explicit ZyrTabOrder(QObject* parent = nullptr) : QObject(parent) {}

    // Orders the children of `container` that have an `index` property (a view's row items)
    // by that index, each right after the one before; the other children keep their places.
    Q_INVOKABLE void byIndex(QQuickItem* container) const;
};
