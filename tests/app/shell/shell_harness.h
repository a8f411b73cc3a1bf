// The real shell for tests: one application object per test process wired to the GUI
// application, the main QML window of both layouts with the real modules, and the node
// link pointed at the fake node; plus the lookups and mouse clicks the window tests use.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QQuickItem;
class QQuickWindow;
class ZyrApplication;
class ZyrFakeNode;
class ZyrGuiApplication;

namespace zyr_shell_harness {

struct Shell {
    ZyrFakeNode* node = nullptr;
    ZyrApplication* app = nullptr;
    QStringList startLog;  // what the application logged while it started
};

// The state as it is (the application may not be made yet).
Shell& s_shellState();
// The state, the application and its window made at the first call.
Shell& s_shell();

ZyrGuiApplication* s_gui();
// The topmost window of the engine.
QQuickWindow* s_window();
QQuickItem* s_findItem(QQuickItem* root, const QString& name);
// An object of the window by its objectName (children first, then the item tree).
QObject* s_find(const QString& name);
QQuickItem* s_item(const QString& name);
// The first visible item below `root` whose "text" is `text`.
QQuickItem* s_findText(QQuickItem* root, const QString& text);
// The items of an open combo box's list.
QQuickItem* s_comboItem(QObject* combo, const QString& text);
// Runs the event loop until `done` holds or `ms` pass; whether it held.
bool s_wait(const std::function<bool()>& done, int ms = 5000);
// Waits until the layout's main window is loaded and the splash has gone.
QQuickItem* s_waitLayout(const QString& name);
// Clicks the middle of an item with the mouse, as a user would, once it is shown and laid out.
void s_click(QQuickItem* item);
bool s_opened(QObject* popup);
// Closes any of the shell's own message popups left open, so the next click reaches the page.
void s_closeShellPopups();
// Saves a picture of the window as <name>.png in the folder ZYR_SHOTS_DIR names, when set.
void s_shot(const QString& name);

}  // namespace zyr_shell_harness
