// Enter presses the focused button; see zyr_keyboard_buttons.h.
#include "app/core/zyr_keyboard_buttons.h"

#include "app/core/zyr_thread_checks.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Translates Enter on a focused Qt Quick button into Space. install() hangs the filter on the
// application as a direct child, which is also how a second call finds it. The filter handles key
// events arriving at a QQuickWindow and answers with a Space event of the same type, so press and
// release both get through.
bool s_isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

void ZyrKeyboardButtons::install(QObject* application)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (!application || application->findChild<ZyrKeyboardButtons*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application->installEventFilter(new ZyrKeyboardButtons(application));
}

bool ZyrKeyboardButtons::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto* window = qobject_cast<QQuickWindow*>(watched);
    if (!window)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the number pad carries KeypadModifier, so that one is allowed; Ctrl+Enter and the
    // like pass on untouched.
    if (!s_isEnter(key->key()) || key->modifiers() & ~Qt::KeypadModifier)
        return false;
    QQuickItem* focused = window->activeFocusItem();
    if (!focused || !focused->inherits("QQuickAbstractButton") || !focused->isEnabled())
        return false;
    if (key->isAutoRepeat())
        return true;  // one press per press of the key
    // The button is pressed and released by Space, which it knows.
    QKeyEvent space(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    // This event comes back through the filter, which lets it pass because Space is not Enter.
    // Delivery is synchronous, so the event can live on the stack.
    QCoreApplication::sendEvent(window, &space);
    return true;
}
