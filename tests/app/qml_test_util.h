// Helpers of tests that drive QML: waiting on a condition while the event loop runs, and
// finding an item by object name anywhere in an item tree (delegates and popups included).
#pragma once

#include <QDeadlineTimer>
#include <QQuickItem>
#include <QString>
#include <QTest>

#include <functional>

// Relative: the test driver plugin builds this header without the tree on its include path.
#include "../support/zyr_test_time.h"

// Runs the event loop until `done` holds or `ms` pass; whether it held.
inline bool zyrQmlWait(const std::function<bool()>& done, int ms = 8000)
{
    QDeadlineTimer deadline(zyr_test::scaled_ms(ms));
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(10);
    }
    return true;
}

inline QQuickItem* zyrQmlFindItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = zyrQmlFindItem(child, name))
            return found;
    return nullptr;
}
