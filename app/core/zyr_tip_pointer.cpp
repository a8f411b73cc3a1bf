// The pointer's rest for the hover tooltips; see zyr_tip_pointer.h.
#include "app/core/zyr_tip_pointer.h"

#include "app/core/zyr_thread_checks.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickWindow>

ZyrTipPointer::ZyrTipPointer(QObject* parent) : QObject(parent)
{
    ZYR_ASSERT_MAIN_THREAD();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);  // removed by the toolkit when this object goes
}

void ZyrTipPointer::registerQmlType()
{
    static const bool registered = [] {
        qmlRegisterSingletonType<ZyrTipPointer>("ZyrTipPointer", 1, 0, "ZyrTipPointer",
                                                [](QQmlEngine*, QJSEngine*) -> QObject* { return new ZyrTipPointer; });
        return true;
    }();
    (void)registered;
}

void ZyrTipPointer::setResting(bool resting)
{
    if (resting == m_resting)
        return;
    m_resting = resting;
    emit restingChanged();
}

void ZyrTipPointer::watch(QQuickWindow* window)
{
    if (m_windows.contains(window))
        return;
    m_windows.insert(window);
    connect(window, &QQuickWindow::activeFocusItemChanged, this, [this]() { setResting(true); });
    connect(window, &QObject::destroyed, this, [this](QObject* gone) { m_windows.remove(gone); });
}

bool ZyrTipPointer::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* window = qobject_cast<QQuickWindow*>(watched);
        if (!window)
            break;
        watch(window);
        // Only a move to another place: a window may repeat the last position (as it comes
        // under the pointer), and the toolkit's own hover passes after a change of the scene
        // are no events of the window at all.
        const QPointF at = static_cast<QMouseEvent*>(event)->globalPosition();
        if (!m_seen || at != m_at)
            setResting(false);
        m_seen = true;
        m_at = at;
        break;
    }
    case QEvent::Show:
    case QEvent::Expose:
    case QEvent::FocusIn:
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::UpdateRequest:  // each frame: a window found soon after this object is made
        if (auto* window = qobject_cast<QQuickWindow*>(watched))
            watch(window);
        break;
    default:
        break;
    }
    return false;
}
