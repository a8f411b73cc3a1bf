// The real shell for tests; see shell_harness.h.
#include "shell_harness.h"

#include "app/core/zyr_gui_application.h"
#include "app/shell/zyr_application.h"
#include "app_test_util.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace zyr_shell_harness {

// Function-local static, built at the first call whatever the order of the other globals. It comes
// back by reference, so s_shell, the teardown and a caller that only looks share the same
// pointers.
Shell& s_shellState()
{
    static Shell shell;
    return shell;
}

// A set app pointer marks the shell as made, so later calls skip the whole block and return the
// same objects.
Shell& s_shell()
{
    Shell& shell = s_shellState();
    if (!shell.app) {
        shell.node = new ZyrFakeNode;
        // The fake node has to exist first, for its url, and the variable has to be set before the
        // application is constructed, so that whatever reads it from then on finds the fake node.
        qputenv("ZYR_PUBLIC_RPC_HOST", QByteArray::fromStdString(shell.node->url()));
        auto* gui = qobject_cast<ZyrGuiApplication*>(QCoreApplication::instance());
        MessageCapture log;
        shell.app = new ZyrApplication(nullptr);
        shell.app->setModulesControllerOption(0);
        shell.app->setGuiApp(gui);
        gui->initEngine();
        shell.startLog = log.lines();
    }
    return shell;
}

namespace {

class ShellEnvironment : public testing::Environment {
public:
    void TearDown() override
    {
        // The application stays until the process ends, as in the program, and stops its
        // services the way the program does at quit: node requests aborted and the command
        // workers stopped, so no command (the networks' polling, for one) still runs while
        // the process tears down. Then the fake node goes.
        Shell& shell = s_shellState();
        if (shell.app)
            shell.app->stopServices();
        delete shell.node;
        shell.node = nullptr;
    }
};
// googletest owns a registered environment and deletes it itself. Initialising this global does
// the registering before the tests run; the pointer is not read afterwards.
[[maybe_unused]] testing::Environment* const s_env = testing::AddGlobalTestEnvironment(new ShellEnvironment);

}  // namespace

ZyrGuiApplication* s_gui()
{
    return qobject_cast<ZyrGuiApplication*>(QCoreApplication::instance());
}

QQuickWindow* s_window()
{
    const auto roots = s_gui()->qmlEngine()->rootObjects();
    // Searches from the last root back, so with two windows loaded the later one is returned.
    // Roots that are not windows are skipped.
    for (auto it = roots.crbegin(); it != roots.crend(); ++it)
        if (auto* w = qobject_cast<QQuickWindow*>(*it))
            return w;
    return nullptr;
}

QQuickItem* s_findItem(QQuickItem* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = s_findItem(child, name))
            return found;
    return nullptr;
}

QObject* s_find(const QString& name)
{
    QQuickWindow* w = s_window();
    if (!w)
        return nullptr;
    // findChild follows QObject parents. An item made by a delegate may hang in the window only by
    // its visual parent, which the item search below does follow.
    if (QObject* o = w->findChild<QObject*>(name))
        return o;
    return s_findItem(w->contentItem(), name);
}

// The condition is tested before the deadline, so one that already holds returns without waiting,
// and one that comes true during the last 20 ms still counts. It may be called many times, so it
// must bear repeating.
bool s_wait(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(zyr_test::scaled_ms(ms));
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(20);
    }
    return true;
}

QQuickItem* s_waitLayout(const QString& name)
{
    QQuickItem* item = nullptr;
    const bool ok = s_wait([&]() {
        // Looked up again at each pass, so no pointer to a layout replaced in the meantime is
        // kept.
        item = qobject_cast<QQuickItem*>(s_find(name));
        return item && s_window() && !s_window()->property("splashShown").toBool();
    }, 15000);
    return ok ? item : nullptr;
}

// A failed ASSERT here leaves only this function; a test that must stop too wraps the call in
// ASSERT_NO_FATAL_FAILURE.
void s_click(QQuickItem* item)
{
    ASSERT_TRUE(item);
    ASSERT_TRUE(s_wait([&]() { return item->isVisible() && item->width() > 0; }));
    // A popup that has just opened settles first: on a loaded machine its layout can still
    // move the item after it shows, and a click at the old place lands on a neighbour.
    auto centre = [item]() { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)); };
    QPointF at = centre();
    QDeadlineTimer settle(zyr_test::scaled_ms(2000));
    // Ends when two samples 50 ms apart agree. With centres at y 100, 80, 80 the first pass moves
    // `at` to 80 and the second breaks. An item that keeps moving is clicked at its last sample
    // once the deadline passes.
    do {
        QTest::qWait(50);
        const QPointF now = centre();
        if (now == at)
            break;
        at = now;
    } while (!settle.hasExpired());
    QTest::mouseClick(s_window(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
}

// Null also when the named object exists but is no item, such as a Popup.
QQuickItem* s_item(const QString& name)
{
    return qobject_cast<QQuickItem*>(s_find(name));
}

QQuickItem* s_findText(QQuickItem* root, const QString& text)
{
    if (!root)
        return nullptr;
    if (root->isVisible() && root->property("text").toString() == text)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = s_findText(child, text))
            return found;
    return nullptr;
}

QQuickItem* s_comboItem(QObject* combo, const QString& text)
{
    QObject* list = combo->property("popup").value<QObject*>();
    if (!list)
        return nullptr;
    return s_findText(list->property("contentItem").value<QQuickItem*>(), text);
}

// Accepts null, so a lookup can be passed straight in. Qt Quick Controls reports a popup as opened
// only once its enter transition has ended.
bool s_opened(QObject* popup)
{
    return popup && popup->property("opened").toBool();
}

void s_closeShellPopups()
{
    for (const char* name : {"popupNode", "popupNodeMode", "popupWalletVersion", "settingsConfirmPopup"})
        if (QObject* popup = s_find(QLatin1String(name)); s_opened(popup))
            QMetaObject::invokeMethod(popup, "close");
    s_wait([]() {
        for (const char* name : {"popupNode", "popupNodeMode", "popupWalletVersion", "settingsConfirmPopup"})
            if (s_opened(s_find(QLatin1String(name))))
                return false;
        return true;
    });
}

void s_shot(const QString& name)
{
    if (!qEnvironmentVariableIsSet("ZYR_SHOTS_DIR"))
        return;
    QTest::qWait(300);
    s_window()->grabWindow().save(qEnvironmentVariable("ZYR_SHOTS_DIR") + "/" + name + ".png");
}

}  // namespace zyr_shell_harness
