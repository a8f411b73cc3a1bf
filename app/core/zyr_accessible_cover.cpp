#include "app/core/zyr_accessible_cover.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

#include <private/qaccessiblequickitem_p.h>
#include <private/qquickitem_p.h>

namespace {

QQuickItem* s_overlay(const QQuickWindow* window)
{
    if (!window)
        return nullptr;
    for (QQuickItem* child : window->contentItem()->childItems())
        if (child->inherits("QQuickOverlay"))
            return child;
    return nullptr;
}

// An open modal popup's own item (or dimmer) in the overlay: its owner is the popup.
bool s_isOpenModal(const QQuickItem* child)
{
    const QObject* popup = child->parent();
    return child->isVisible() && popup && popup->inherits("QQuickPopup") && popup->property("modal").toBool() &&
           popup->property("opened").toBool();
}

// The first text a popup shows, its header, read depth first (a button's or a field's own
// text is not its title).
QString s_firstText(const QQuickItem* item, int depth = 0)
{
    if (!item || !item->isVisible() || depth > 24)
        return {};
    if (item->inherits("QQuickAbstractButton") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        return {};
    if (item->inherits("QQuickText")) {
        const QString text = item->property("text").toString().simplified();
        if (!text.isEmpty())
            return text;
    }
    for (const QQuickItem* child : item->childItems()) {
        const QString text = s_firstText(child, depth + 1);
        if (!text.isEmpty())
            return text;
    }
    return {};
}

// Tells a screen reader that an item's enabled state changed, once per item.
void s_watchEnabled(QQuickItem* item)
{
    static const char kWatched[] = "_zyrAccessibleEnabledWatched";
    if (item->property(kWatched).toBool())
        return;
    item->setProperty(kWatched, true);
    QObject::connect(item, &QQuickItem::enabledChanged, item, [item]() {
        QAccessible::State changed;
        changed.disabled = true;
        changed.focusable = true;
        QAccessibleStateChangeEvent event(item, changed);
        QAccessible::updateAccessibility(&event);
    });
}

class ZyrQuickItem : public QAccessibleQuickItem {
public:
    explicit ZyrQuickItem(QQuickItem* item) : QAccessibleQuickItem(item) { s_watchEnabled(item); }

    int childCount() const override { return bare() ? 0 : QAccessibleQuickItem::childCount(); }
    QAccessibleInterface* child(int index) const override
    {
        return bare() ? nullptr : QAccessibleQuickItem::child(index);
    }
    int indexOfChild(const QAccessibleInterface* iface) const override
    {
        return bare() ? -1 : QAccessibleQuickItem::indexOfChild(iface);
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        return bare() ? nullptr : QAccessibleQuickItem::childAt(x, y);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleQuickItem::state();
        if (covered())
            s.invisible = true;
        if (!item()->isEnabled()) {
            s.disabled = true;
            s.focusable = false;
        }
        return s;
    }
    // A control of the toolkit sets its own role over the one its QML gives it (a tab button
    // is a page tab whatever it does); a control that is a choice among a group says so in
    // its property `zyrAccessibleRole`.
    QAccessible::Role role() const override
    {
        const QVariant wanted = item()->property("zyrAccessibleRole");
        return wanted.isValid() && wanted.toInt() > 0 ? QAccessible::Role(wanted.toInt()) : QAccessibleQuickItem::role();
    }
    QString text(QAccessible::Text t) const override
    {
        QString text = QAccessibleQuickItem::text(t);
        if (t != QAccessible::Name && t != QAccessible::Description)
            return text;
        if (t == QAccessible::Name && text.isEmpty())
            text = fallbackName();
        // A label broken over lines for the eye is one sentence for the ear.
        return text.contains(QLatin1Char('\n')) ? text.simplified() : text;
    }

private:
    bool covered() const
    {
        const QQuickItem* page = item();
        const QQuickItem* parent = page->parentItem();
        if (page->objectName() != QLatin1String(ZyrAccessibleCover::kPageName) &&
            !(parent && parent->inherits("QQuickOverlay")))
            return false;
        return ZyrAccessibleCover::covered(page);
    }
    // Read as one control: a combo box's shown value is the combo box's own value, and a
    // covered page has nothing to walk.
    bool bare() const
    {
        if (role() == QAccessible::ComboBox && !item()->property("editable").toBool())
            return true;
        return covered();
    }
    // A name the toolkit leaves empty: a dialog's is its title, a text's what it shows, a
    // scroll bar's the way it scrolls, and the field of a combo box one types in is named as
    // the combo box is.
    QString fallbackName() const
    {
        switch (role()) {
        case QAccessible::Dialog: {
            const QObject* popup = item()->parent();
            const QString title = popup ? popup->property("title").toString().simplified() : QString();
            return title.isEmpty() ? s_firstText(item()) : title;
        }
        case QAccessible::ScrollBar:
            return item()->property("orientation").toInt() == Qt::Horizontal
                       ? QCoreApplication::translate("ZyrAccessible", "Scroll left and right")
                       : QCoreApplication::translate("ZyrAccessible", "Scroll up and down");
        case QAccessible::StaticText:
            return item()->inherits("QQuickText") ? item()->property("text").toString() : QString();
        case QAccessible::EditableText: {
            QQuickItem* combo = item()->parentItem();
            if (combo && combo->inherits("QQuickComboBox"))
                if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo))
                    return iface->text(QAccessible::Name);
            return {};
        }
        default:
            return {};
        }
    }
};

QAccessibleInterface* s_factory(const QString&, QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    // The toolkit makes an interface only for an item that is accessible; a web view keeps
    // its own.
    if (!item || !QQuickItemPrivate::get(item)->isAccessible || item->inherits("QQuickWebEngineView"))
        return nullptr;
    return new ZyrQuickItem(item);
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
    QQuickItem* overlay = s_overlay(page ? page->window() : nullptr);
    if (!overlay)
        return false;
    // The popups of a window stand in its overlay (an item of the window's root), drawn in
    // the order of their z, then of their place: each one's item and, for a modal one, the
    // dimmer behind it, whose owner is the popup. The page lies under them all; a popup's
    // item lies under every popup drawn after it.
    QList<QQuickItem*> drawn = overlay->childItems();
    std::stable_sort(drawn.begin(), drawn.end(), [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    const qsizetype at = page->parentItem() == overlay ? drawn.indexOf(const_cast<QQuickItem*>(page)) : -1;
    for (qsizetype i = at + 1; i < drawn.size(); ++i)
        if (drawn[i]->parent() != page->parent() && s_isOpenModal(drawn[i]))
            return true;
    return false;
}
