// Whether the pointer rests where it was when the keyboard focus last moved, for the hover
// tooltips of the style (resources/style/ZyrStyle/ToolTip.qml): a control that comes under a
// pointer that did not move (a page scrolled to the control Tab reached, a popup closed over
// the control that opened it) is hovered anew by the toolkit, and its tooltip stood over the
// page, away from the control the keyboard is on. A tooltip then waits for the pointer to move.
// One object per QML engine (the singleton "ZyrTipPointer" of the import of that name), each an
// application-wide event filter that reads the windows' mouse moves and lets every event go on;
// main thread only.
#pragma once

#include <QObject>
#include <QPointF>
#include <QSet>

class QQuickWindow;

class ZyrTipPointer : public QObject {
    Q_OBJECT
    // True from a move of any window's keyboard focus until the pointer moves.
    Q_PROPERTY(bool resting READ resting NOTIFY restingChanged)
public:
    explicit ZyrTipPointer(QObject* parent = nullptr);

    bool resting() const { return m_resting; }

    // Registers the singleton for QML (a second call does nothing).
    static void registerQmlType();

signals:
    void restingChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setResting(bool resting);
    void watch(QQuickWindow* window);

    bool m_resting = false;
    bool m_seen = false;  // whether m_at holds a position yet
    QPointF m_at;         // the pointer's last global position
    QSet<QObject*> m_windows;
};
