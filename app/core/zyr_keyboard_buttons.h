// Enter and Return press the focused button of any window, as Space does: the toolkit's
// buttons take Space only, so a keyboard user who tabbed to "Unlock" or "Send" could not
// press it with the key every dialog offers. An application-wide event filter that turns
// Enter on a focused, enabled button into Space; every other key and item is left alone.
// Main thread only.
#pragma once

#include <QObject>

class ZyrKeyboardButtons : public QObject {
    Q_OBJECT
public:
    explicit ZyrKeyboardButtons(QObject* parent = nullptr) : QObject(parent) {}

    // Installs one filter on the application (a second call does nothing).
    static void install(QObject* application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
