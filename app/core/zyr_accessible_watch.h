// The signals of the toolkit's controls the accessibility cover (zyr_accessible_cover.cpp)
// follows by name, where the control's class is the toolkit's private one: a combo box's
// highlighted row and its popup's opening and closing, an alert's words. Main thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>

class ZyrAccessibleWatch : public QObject {
    Q_OBJECT
public:
    // Follows `combo` (a ComboBox): while its popup is open, the row it highlights is told to a
    // screen reader as the focused one, and when it closes the combo box has the focus again.
    static void watchCombo(QQuickItem* combo);
    // Follows `alert` (a text shown as an alert): its words told as its name whenever they
    // change, and the alert told once with its words each time it shows or its words change
    // while shown (a change and a show in one turn are told once, by the words shown last), as an
    // alert and, for the platform's bridge, which passes no alert on, as shown.
    // An alert about a field (its QML property `field`) is that field's description while it
    // has words (kRefusalProperty on the field).
    static void watchAlert(QQuickItem* alert);
    // The row of `combo`'s open popup it highlights, or null.
    static QQuickItem* highlightedRow(const QQuickItem* combo);
    static constexpr char kRefusalProperty[] = "_zyrRefusal";

private:
    explicit ZyrAccessibleWatch(QQuickItem* watched);
private slots:
    void comboHighlighted();
    void comboPopupShown();
    void alertChanged();
    void alertShown();
    void alertTell();

private:
    void describeField();

    QPointer<QQuickItem> m_item;
    QPointer<QQuickItem> m_field;  // the field the alert describes now
    bool m_pending = false;
    bool m_showTold = false;  // the toolkit told the alert's showing in this turn
};
