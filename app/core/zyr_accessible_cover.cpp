#include "app/core/zyr_accessible_cover.h"

#include "app/core/zyr_accessible_watch.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>
#include <utility>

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

// Whether `item` is watched under `key` already; marks it watched.
bool s_watchedBefore(QQuickItem* item, const char* key)
{
    if (item->property(key).toBool())
        return true;
    item->setProperty(key, true);
    return false;
}

// Tells a screen reader that an item's enabled state changed, once per item.
void s_watchEnabled(QQuickItem* item)
{
    if (s_watchedBefore(item, "_zyrAccessibleEnabledWatched"))
        return;
    QObject::connect(item, &QQuickItem::enabledChanged, item, [item]() {
        QAccessible::State changed;
        changed.disabled = true;
        changed.focusable = true;
        QAccessibleStateChangeEvent event(item, changed);
        QAccessible::updateAccessibility(&event);
    });
}

// A text field that shows dots for what is typed (a password, a secret).
bool s_isSecret(const QQuickItem* item)
{
    return item->inherits("QQuickTextInput") && item->property("echoMode").toInt() != 0;
}

// What a text shows, as plain words (a rich text's markup is not read out).
QString s_shownText(const QQuickItem* text)
{
    const QString shown = text->property("text").toString();
    const int format = text->property("textFormat").toInt();  // Text.PlainText is 1, Text.AutoText 0
    if (format == 1 || (format == 0 && !Qt::mightBeRichText(shown)))
        return shown;
    return QTextDocumentFragment::fromHtml(shown).toPlainText();
}

// The roles of items whose texts stand in the tree on their own (a pane's, a dialog's); a
// control's texts are a part of it (a button's label) and are heard in its name.
bool s_holdsTexts(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Window:
    case QAccessible::Client:
    case QAccessible::Pane:
    case QAccessible::Dialog:
    case QAccessible::Grouping:
    case QAccessible::Form:
    case QAccessible::ToolBar:
    case QAccessible::StatusBar:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Document:
    case QAccessible::Section:
    case QAccessible::LayeredPane:
    case QAccessible::PropertyPage:
    case QAccessible::Notification:
        return true;
    default:
        return false;
    }
}

const char kMarkedText[] = "_zyrAccessibleText";

// The texts `item` shows that have no interface yet, and the names of the texts below it that
// have one (down to the next item with an interface of its own).
void s_textsBelow(QQuickItem* item, QList<QQuickItem*>& bare, QStringList& named, int depth = 0)
{
    if (depth > 64)
        return;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItemPrivate::get(child)->isAccessible) {
            if (child->inherits("QQuickText"))
                if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(child))
                    named << iface->text(QAccessible::Name).simplified();
            continue;
        }
        if (child->inherits("QQuickText"))
            bare << child;
        else
            s_textsBelow(child, bare, named, depth + 1);
    }
}

// Every text `item` shows gets an interface: the toolkit leaves a text out of the tree unless
// its QML gives it an accessible property, and a label, a balance or an error the eye reads
// must reach the ear too. A text whose words a named text beside it already says (the value
// of an approval's row "Network: Dunmoor") is not read a second time.
void s_markTexts(QQuickItem* item)
{
    QList<QQuickItem*> bare;
    QStringList named;
    s_textsBelow(item, bare, named);
    for (QQuickItem* text : bare) {
        const QString shown = s_shownText(text).simplified();
        if (!shown.isEmpty() && std::any_of(named.cbegin(), named.cend(), [&](const QString& n) { return n.contains(shown); }))
            continue;
        text->setProperty(kMarkedText, true);
        QQuickItemPrivate::get(text)->setAccessible();
    }
}

// The combo box whose popup holds `item` (a row of its list), or null.
QQuickItem* s_comboOfRow(const QQuickItem* item)
{
    for (const QQuickItem* up = item ? item->parentItem() : nullptr; up; up = up->parentItem())
        if (up->inherits("QQuickPopupItem")) {
            QObject* popup = up->parent();
            auto* combo = qobject_cast<QQuickItem*>(popup ? popup->parent() : nullptr);
            return combo && combo->inherits("QQuickComboBox") && combo->property("popup").value<QObject*>() == popup ? combo
                                                                                                                 : nullptr;
        }
    return nullptr;
}

class ZyrQuickItem : public QAccessibleQuickItem {
public:
    explicit ZyrQuickItem(QQuickItem* item) : QAccessibleQuickItem(item)
    {
        s_watchEnabled(item);
        if (role() == QAccessible::AlertMessage)
            ZyrAccessibleWatch::watchAlert(item);
        if (item->inherits("QQuickComboBox"))
            ZyrAccessibleWatch::watchCombo(item);
    }

    // The texts are put in the tree as a reader counts the children (it counts before it
    // asks for them by index), not again at each child asked for.
    int childCount() const override { return bare() ? 0 : (markTexts(), QAccessibleQuickItem::childCount()); }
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
        return bare() ? nullptr : (markTexts(), QAccessibleQuickItem::childAt(x, y));
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleQuickItem::state();
        // A hidden item is not heard (the toolkit reads an item laid out at a size as shown).
        if (covered() || !item()->isVisible())
            s.invisible = true;
        if (!item()->isEnabled()) {
            s.disabled = true;
            s.focusable = false;
        }
        if (s_isSecret(item()))
            s.passwordEdit = true;
        // The toolkit reads every text, and every button or scroll bar the keyboard skips, as
        // one the keyboard can reach: an item claims the focus only where Tab goes to it (a
        // menu's or a list's row, reached by the arrows, keeps the toolkit's word).
        if (role() != QAccessible::MenuItem && role() != QAccessible::ListItem && !item()->activeFocusOnTab() &&
            !item()->hasActiveFocus() && !s_comboOfRow(item()))
            s.focusable = false;
        // The row a combo box's open list highlights has the focus a screen reader follows
        // (the keyboard stays on the combo box, which moves the highlight).
        if (QQuickItem* combo = s_comboOfRow(item())) {
            const bool highlighted = ZyrAccessibleWatch::highlightedRow(combo) == item();
            s.focusable = s.selectable = true;
            s.focused = highlighted;
            s.selected = highlighted;
        }
        // A choice drawn as chosen by something other than its own `checked` (a highlighted
        // button of a group) says so in `zyrAccessibleChecked`: the toolkit writes the button's
        // own state over `Accessible.checked` once a screen reader is there.
        const QVariant checked = item()->property("zyrAccessibleChecked");
        if (checked.isValid()) {
            s.checkable = true;
            s.checked = checked.toBool();
        }
        // A text put in the tree here that shows no word (an empty line, a glyph drawn for the
        // eye) is not read.
        static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]"));
        if (item()->property(kMarkedText).toBool() && !s_shownText(item()).contains(word))
            s.invisible = true;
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
        // What a secret field holds is never given out: its dots, one for each character.
        if (t == QAccessible::Value && s_isSecret(item()))
            return masked();
        // A field's description its QML keeps in `zyrAccessibleDescription` (what is wrong with
        // it, once a check has refused it): the toolkit's text field writes its placeholder
        // over `Accessible.description` once a screen reader is there.
        if (t == QAccessible::Description) {
            const QString wanted = item()->property("zyrAccessibleDescription").toString();
            if (!wanted.isEmpty())
                return wanted.simplified();
            // A refusal line about this field (ZyrAccessibleWatch) is what is wrong with it.
            const QString refused = item()->property(ZyrAccessibleWatch::kRefusalProperty).toString();
            if (!refused.isEmpty())
                return refused.simplified();
        }
        // An alert says the words it shows now (the toolkit keeps a text's first words as its
        // name until it is given a name of its own).
        if (t == QAccessible::Name && role() == QAccessible::AlertMessage && item()->inherits("QQuickText"))
            return s_shownText(item()).simplified();
        QString text = QAccessibleQuickItem::text(t);
        if (t != QAccessible::Name && t != QAccessible::Description)
            return text;
        if (t == QAccessible::Name && text.isEmpty())
            text = fallbackName();
        // A label broken over lines for the eye is one sentence for the ear.
        return text.contains(QLatin1Char('\n')) ? text.simplified() : text;
    }

    // A screen reader's Press (or Toggle) on a button or a combo box does what Space does
    // there: the toolkit takes the action and does nothing with it.
    void doAction(const QString& name) override
    {
        QQuickItem* it = item();
        const bool press = name == QAccessibleActionInterface::pressAction() || name == QAccessibleActionInterface::toggleAction();
        if (!press || !(it->inherits("QQuickAbstractButton") || it->inherits("QQuickComboBox"))) {
            QAccessibleQuickItem::doAction(name);
            return;
        }
        if (!it->isEnabled() || !it->isVisible())
            return;
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(it, &down);
        QCoreApplication::sendEvent(it, &up);
    }

    // The text interface of a secret field reads its dots too.
    QString text(int startOffset, int endOffset) const override
    {
        if (!s_isSecret(item()))
            return QAccessibleQuickItem::text(startOffset, endOffset);
        const QString dots = masked();
        startOffset = std::clamp(startOffset, 0, int(dots.size()));
        endOffset = endOffset < 0 ? int(dots.size()) : std::clamp(endOffset, startOffset, int(dots.size()));
        return dots.mid(startOffset, endOffset - startOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return s_isSecret(item()) ? maskedAt(offset - 1, type, start, end)
                                  : QAccessibleQuickItem::textBeforeOffset(offset, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return s_isSecret(item()) ? maskedAt(offset + 1, type, start, end)
                                  : QAccessibleQuickItem::textAfterOffset(offset, type, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override
    {
        return s_isSecret(item()) ? maskedAt(offset, type, start, end)
                                  : QAccessibleQuickItem::textAtOffset(offset, type, start, end);
    }

private:
    QString masked() const
    {
        return QString(item()->property("text").toString().size(), QChar(0x2022));
    }
    // A secret's dots by character, or all of them for any longer unit: a word or a line of
    // dots tells nothing of where the secret's own words end.
    QString maskedAt(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const
    {
        const QString dots = masked();
        *start = *end = std::clamp(offset, 0, int(dots.size()));
        if (offset < 0 || offset >= dots.size())
            return {};
        if (type == QAccessible::CharBoundary) {
            *end = offset + 1;
            return dots.mid(offset, 1);
        }
        *start = 0;
        *end = int(dots.size());
        return dots;
    }
    void markTexts() const
    {
        if (s_holdsTexts(role()))
            s_markTexts(item());
    }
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
    // scroll bar's the way it scrolls, a stack of pages' the page it shows, and the field of a combo box one types in is named as
    // the combo box is.
    QString fallbackName() const
    {
        switch (role()) {
        case QAccessible::Dialog: {
            const QObject* popup = item()->parent();
            // A combo box's list is named as the combo box.
            if (auto* combo = qobject_cast<QQuickItem*>(popup ? popup->parent() : nullptr);
                combo && combo->inherits("QQuickComboBox"))
                if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo))
                    return iface->text(QAccessible::Name);
            const QString title = popup ? popup->property("title").toString().simplified() : QString();
            return title.isEmpty() ? s_firstText(item()) : title;
        }
        case QAccessible::ScrollBar:
            return item()->property("orientation").toInt() == Qt::Horizontal
                       ? QCoreApplication::translate("ZyrAccessible", "Scroll left and right")
                       : QCoreApplication::translate("ZyrAccessible", "Scroll up and down");
        case QAccessible::StaticText:
            return item()->inherits("QQuickText") ? s_shownText(item()) : QString();
        case QAccessible::LayeredPane: {
            // A stack of pages is named by the page it shows: its title, else its first text.
            auto* page = item()->property("currentItem").value<QQuickItem*>();
            if (!page)
                return {};
            const QString title = page->property("title").toString().simplified();
            return title.isEmpty() ? s_firstText(page) : title;
        }
        case QAccessible::EditableText: {
            QQuickItem* combo = item()->parentItem();
            if (combo && combo->inherits("QQuickComboBox"))
                if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo))
                    return iface->text(QAccessible::Name);
            // A password field loses the name its QML gives it: it is named by what it asks for.
            return item()->property("placeholderText").toString();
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

// ---- ZyrAccessibleWatch ----

ZyrAccessibleWatch::ZyrAccessibleWatch(QQuickItem* watched) : QObject(watched), m_item(watched) {}

QQuickItem* ZyrAccessibleWatch::highlightedRow(const QQuickItem* combo)
{
    QObject* popup = combo ? combo->property("popup").value<QObject*>() : nullptr;
    if (!popup || !popup->property("visible").toBool())
        return nullptr;
    const int index = combo->property("highlightedIndex").toInt();
    auto* list = popup->property("contentItem").value<QQuickItem*>();
    if (index < 0 || !list)
        return nullptr;
    QQuickItem* row = nullptr;
    if (list->metaObject()->indexOfMethod("itemAtIndex(int)") >= 0)
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
    return row;
}

void ZyrAccessibleWatch::watchCombo(QQuickItem* combo)
{
    if (s_watchedBefore(combo, "_zyrAccessibleComboWatched"))
        return;
    auto* watch = new ZyrAccessibleWatch(combo);
    connect(combo, SIGNAL(highlightedIndexChanged()), watch, SLOT(comboHighlighted()));
    if (QObject* popup = combo->property("popup").value<QObject*>()) {
        connect(popup, SIGNAL(opened()), watch, SLOT(comboPopupShown()));
        connect(popup, SIGNAL(closed()), watch, SLOT(comboPopupShown()));
    }
}

void ZyrAccessibleWatch::comboHighlighted()
{
    QQuickItem* row = highlightedRow(m_item);
    if (!row)
        return;
    QQuickItemPrivate::get(row)->setAccessible();
    QAccessible::State changed;
    changed.focused = true;
    changed.selected = true;
    QAccessibleStateChangeEvent state(row, changed);
    QAccessible::updateAccessibility(&state);
    QAccessibleEvent focus(row, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

// Opened, the highlighted row is told as focused; closed, the combo box has the focus back.
void ZyrAccessibleWatch::comboPopupShown()
{
    if (!m_item)
        return;
    if (highlightedRow(m_item)) {
        comboHighlighted();
        return;
    }
    if (m_item->hasActiveFocus()) {
        QAccessibleEvent focus(m_item, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void ZyrAccessibleWatch::watchAlert(QQuickItem* alert)
{
    if (s_watchedBefore(alert, "_zyrAccessibleAlertWatched"))
        return;
    auto* watch = new ZyrAccessibleWatch(alert);
    connect(alert, &QQuickItem::visibleChanged, watch, [watch]() {
        // The toolkit tells the showing itself (a reader on the platform's bridge speaks an alert
        // as it shows).
        if (watch->m_item && watch->m_item->isVisible())
            watch->m_showTold = true;
        watch->alertShown();
    });
    if (alert->metaObject()->indexOfSignal("textChanged(QString)") >= 0)
        connect(alert, SIGNAL(textChanged(QString)), watch, SLOT(alertChanged()));
    if (alert->metaObject()->indexOfSignal("fieldChanged()") >= 0) {
        connect(alert, SIGNAL(fieldChanged()), watch, SLOT(alertChanged()));
        watch->describeField();
    }
}

// The field the alert is about carries its words (none once it has none); a field that is no
// longer the one is left with none. Only a dynamic property is written on a field, which is
// safe on one being taken down with its form.
void ZyrAccessibleWatch::describeField()
{
    if (!m_item)
        return;
    auto* field = m_item->property("field").value<QQuickItem*>();
    const QString words = s_shownText(m_item).simplified();
    if (m_field && m_field != field)
        m_field->setProperty(kRefusalProperty, QVariant());
    m_field = field;
    if (!field)
        return;
    const bool changed = field->property(kRefusalProperty).toString() != words;
    field->setProperty(kRefusalProperty, words.isEmpty() ? QVariant() : QVariant(words));
    // Told while the form is in use (its line shown): a reader on the field hears what is wrong.
    if (changed && !words.isEmpty() && m_item->isVisible() && field->isVisible()) {
        QAccessibleEvent event(field, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void ZyrAccessibleWatch::alertChanged()
{
    if (!m_item)
        return;
    if (m_item->metaObject()->indexOfProperty("field") >= 0)
        describeField();
    QAccessibleEvent named(m_item, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    alertShown();
}

void ZyrAccessibleWatch::alertShown()
{
    if (!m_item || !m_item->isVisible() || m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(this, &ZyrAccessibleWatch::alertTell, Qt::QueuedConnection);
}

void ZyrAccessibleWatch::alertTell()
{
    m_pending = false;
    const bool showTold = std::exchange(m_showTold, false);
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]"));
    if (!m_item || !m_item->isVisible() || !s_shownText(m_item).contains(word))
        return;
    QAccessibleEvent event(m_item, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
    // The platform's bridge passes no alert event on: a reader there speaks an alert when it is
    // told it shows. New words on an alert already shown are told so too (the toolkit told the
    // showing itself when it came in this turn).
    if (!showTold) {
        QAccessibleEvent shown(m_item, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}
