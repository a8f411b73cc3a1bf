#include "app/core/zyr_accessible_cover.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>

#include <private/qaccessiblequickitem_p.h>

namespace {

// The page's interface: the toolkit's own, with its children hidden while it is covered.
class CoveredPage : public QAccessibleQuickItem {
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    int childCount() const override { return covered() ? 0 : QAccessibleQuickItem::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        return covered() ? nullptr : QAccessibleQuickItem::child(index);
    }
    int indexOfChild(const QAccessibleInterface* iface) const override
    {
        return covered() ? -1 : QAccessibleQuickItem::indexOfChild(iface);
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        return covered() ? nullptr : QAccessibleQuickItem::childAt(x, y);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleQuickItem::state();
        if (covered())
            s.invisible = true;
        return s;
    }

private:
    bool covered() const { return ZyrAccessibleCover::covered(qobject_cast<const QQuickItem*>(object())); }
};

QAccessibleInterface* s_factory(const QString&, QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    if (item && item->objectName() == QLatin1String(ZyrAccessibleCover::kPageName))
        return new CoveredPage(item);
    return nullptr;
}

}  // namespace

void ZyrAccessibleCover::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(s_factory);
}

bool ZyrAccessibleCover::covered(const QQuickItem* page)
{
    QQuickWindow* window = page ? page->window() : nullptr;
    // The popups of a window stand in its overlay (an item of the window's root): each one's
    // item and, for a modal one, the dimmer behind it, whose owner is the popup.
    QQuickItem* overlay = nullptr;
    if (window)
        for (QQuickItem* child : window->contentItem()->childItems())
            if (child->inherits("QQuickOverlay"))
                overlay = child;
    if (!overlay)
        return false;
    for (QQuickItem* child : overlay->childItems()) {
        if (!child->isVisible())
            continue;
        const QObject* popup = child->parent();
        if (popup && popup->inherits("QQuickPopup") && popup->property("modal").toBool() &&
            popup->property("opened").toBool())
            return true;
    }
    return false;
}
