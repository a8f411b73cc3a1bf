// Finding a QML item of a window by its object name, for the offscreen screen tests: the
// window's items first, then those of its popups (kept under the overlay).
#pragma once

#include <QQuickItem>
#include <QQuickWindow>

namespace QuickFind {

// The first item named `name` below `root`, depth first; with `visibleOnly` only a visible one.
inline QQuickItem* in(QQuickItem* root, const QString& name, bool visibleOnly)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name && (!visibleOnly || root->isVisible()))
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = in(child, name, visibleOnly))
            return found;
    return nullptr;
}

inline QQuickItem* item(QQuickWindow* window, const QString& name, bool visibleOnly = true)
{
    if (!window)
        return nullptr;
    if (QQuickItem* found = in(window->contentItem(), name, visibleOnly))
        return found;
    QQuickItem* root = window->contentItem()->parentItem();
    return root ? in(root, name, visibleOnly) : nullptr;
}

} // namespace QuickFind
