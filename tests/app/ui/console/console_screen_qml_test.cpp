// The console page offscreen, by object names and texts: the real console module (its lines
// run through the application's command runner against the fake node), the processing veil
// and its half-second hold, browsing recent commands with the arrow keys, the mode choice by
// node mode, suggestions, and double clicks while a command runs. With ZYR_CONSOLE_SHOTS set
// to a folder, the page is also saved there as a screenshot.
#include "app/commands/console/register_console_commands.h"
#include "app/commands/console/zyr_console_files.h"
#include "app/commands/framework/zyr_task_runner.h"
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/core/zyr_module_host.h"
#include "app/ui/console/zyr_module_console.h"
#include "tests/app/ui/networks/networks_test_util.h"
#include "tests/app/ui/quick_item_find.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const char kScene[] = R"(
import QtQuick
import QtQuick.Controls
import "qrc:/horizontal/Console"

ApplicationWindow {
    width: 1100
    height: 700
    visible: true
    color: "#1f2230"
    ZyrConsoleTab { objectName: "tab"; anchors.fill: parent }
}
)";

class TestHost : public ZyrModuleHost {
public:
    explicit TestHost(QQmlApplicationEngine* engine) : m_engine(engine) {}
    ZyrServiceControllerBase* services() const override { return nullptr; }
    QQmlApplicationEngine* engine() const override { return m_engine; }
    int getCountRestart() const override { return 0; }

private:
    QQmlApplicationEngine* m_engine;
};

// Stands in for the completion controller: records what the input asked, and offers a list.
class Helper : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void tryListGetting(const QString& text, int cursor) { asked << text + '@' + QString::number(cursor); }
    QStringList asked;
signals:
    void helpListGeted(QStringList list);
};

class ConsoleScreen : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        if (ZyrTaskRunner::isShutDown())
            GTEST_SKIP() << "the process-wide task runner was shut down by an earlier test of this process";
        s_node->clear();
        if (!NetworksTest::routerHub(s_node->url()))
            GTEST_SKIP() << "the command router holds another provider in this process";
        registerConsoleCommands(ZyrWorkerFactory::instance());
        ZyrConsoleFiles::setPlaces({data.path().toStdString(), "", ""});
        ZyrModuleConsole::setDataFolderForTests(data.path());
        host = std::make_unique<TestHost>(&engine);
        console = std::make_unique<ZyrModuleConsole>(host.get());
        engine.rootContext()->setContextProperty("consoleModule", console.get());
        engine.rootContext()->setContextProperty("commandHelperController", &helper);
        appObject.insert("nodeMode", 0);
        engine.rootContext()->setContextProperty("app", &appObject);
    }
    void TearDown() override
    {
        window.reset();
        console.reset();
        ZyrConsoleFiles::resetPlaces();
        ZyrModuleConsole::setDataFolderForTests({});
    }

    void load(int nodeMode = 0)
    {
        appObject.insert("nodeMode", nodeMode);
        // The recent-commands panel asks for the history file when it opens: let that answer
        // arrive before a test fills the list itself (an empty file changes no row, so the
        // read's end is what is waited for, not a change of the list).
        QSignalSpy historyRead(console.get(), &ZyrModuleConsole::sigHistoryExecutedCmdReceived);
        QQmlComponent component(&engine);
        component.setData(kScene, QUrl(QStringLiteral("qrc:/console_scene.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), zyr_test::scaled_ms(5000)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return historyRead.count() > 0; }, zyr_test::scaled_ms(3000)))
            << "the history file was never read";
    }
    QQuickItem* item(const char* name) const
    {
        QQuickItem* found = QuickFind::item(window.get(), QString::fromLatin1(name), false);
        return found ? found : window->contentItem()->findChild<QQuickItem*>(name);
    }
    QObject* object(const char* name) const { return window->contentItem()->findChild<QObject*>(name); }
    QObject* tab() const { return item("tab"); }
    bool veil() const { return item("consoleProcessingOverlay")->isVisible(); }
    void key(Qt::Key k) { QTest::keyClick(window.get(), k); }
    QString input() const { return item("consoleInput")->property("text").toString(); }
    void shot(const char* name)
    {
        const QByteArray folder = qgetenv("ZYR_CONSOLE_SHOTS");
        if (!folder.isEmpty())
            window->grabWindow().save(QString::fromLocal8Bit(folder) + '/' + name);
    }

    QTemporaryDir data;
    QQmlApplicationEngine engine;
    QQmlPropertyMap appObject;
    Helper helper;
    std::unique_ptr<TestHost> host;
    std::unique_ptr<ZyrModuleConsole> console;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(ConsoleScreen, ALineRunsAndTheVeilHoldsAfterAQuickAnswer)
{
    s_node->setSwitch(QStringLiteral("net list"), QStringLiteral("echo"));
    console->setMode(1); // the node's command line, here the fake node
    load();
    QQuickItem* field = item("consoleInput");
    ASSERT_TRUE(field);
    field->forceActiveFocus();
    for (const char c : QByteArray("  net list "))
        QTest::keyClick(window.get(), c);
    key(Qt::Key_Return);
    EXPECT_TRUE(tab()->property("isProcessing").toBool());
    EXPECT_TRUE(veil());
    EXPECT_EQ(item("consoleProcessingText")->property("text").toString(), "Processing command...");
    EXPECT_FALSE(field->isEnabled());
    EXPECT_EQ(input(), "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !veil(); }, zyr_test::scaled_ms(10000)));
    ASSERT_EQ(console->transcript().size(), 1);
    QQuickItem* response = item("consoleResponseText");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->property("text").toString(), "net list");
    shot("console.png");

    // An answer 200 ms after sending: the veil stays 500 ms more; after 1.5 s it goes at once.
    QObject* hold = tab()->findChild<QObject*>("consoleProcessingHold");
    ASSERT_TRUE(hold);
    tab()->setProperty("isProcessing", true);
    tab()->setProperty("processingStartTs", double(QDateTime::currentMSecsSinceEpoch() - 200));
    QElapsedTimer clock;
    clock.start();
    emit console->sigCommandCompleted();
    EXPECT_TRUE(veil());
    EXPECT_TRUE(hold->property("running").toBool());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !veil(); }, zyr_test::scaled_ms(3000)));
    EXPECT_GE(clock.elapsed(), 450);

    tab()->setProperty("isProcessing", true);
    tab()->setProperty("processingStartTs", double(QDateTime::currentMSecsSinceEpoch() - 1500));
    emit console->sigCommandCompleted();
    EXPECT_FALSE(veil());
}

TEST_F(ConsoleScreen, ArrowKeysBrowseTheRecentCommands)
{
    load();
    console->slotHistoryExecutedCmdReceived(QVariant(QByteArray(
        R"({"result":["[01.12.26 - 10:00:00] net list","[01.12.26 - 10:01:00] wallet list","[01.12.26 - 10:02:00] version"]})")));
    ASSERT_EQ(console->historyModel()->size(), 3);
    const QString newest = console->historyModel()->at(0).query;
    const QString second = console->historyModel()->at(1).query;
    const QString oldest = console->historyModel()->at(2).query;
    item("consoleInput")->forceActiveFocus();
    key(Qt::Key_Up);
    EXPECT_EQ(input(), newest);
    key(Qt::Key_Up);
    EXPECT_EQ(input(), second);
    key(Qt::Key_Up);
    EXPECT_EQ(input(), oldest);
    key(Qt::Key_Up);
    EXPECT_EQ(input(), oldest);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(input(), newest);
    key(Qt::Key_Down);
    EXPECT_EQ(input(), "");
    EXPECT_EQ(item("consoleScreenForm")->property("consoleHistoryIndex").toInt(), -1);
}

TEST_F(ConsoleScreen, ModeChoiceFollowsTheNodeMode)
{
    console->setMode(0);
    load(0);
    EXPECT_TRUE(item("consoleModeTool")->isEnabled());
    EXPECT_TRUE(item("consoleModeTool")->property("checked").toBool());
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      item("consoleModeCli")->mapToScene(QPointF(5, 5)).toPoint());
    EXPECT_EQ(console->Mode(), 1);
    EXPECT_TRUE(item("consoleModeCli")->property("checked").toBool());
    window.reset();

    for (int remote : {1, 2}) {
        console->setMode(0);
        load(remote);
        EXPECT_EQ(console->Mode(), 1) << remote; // commands go to the node's command line
        EXPECT_FALSE(item("consoleModeTool")->isEnabled());
        EXPECT_TRUE(item("consoleModeCli")->property("checked").toBool());
        window.reset();
    }
}

TEST_F(ConsoleScreen, ASuggestionReplacesTheRestOfTheLine)
{
    load();
    QQuickItem* field = item("consoleInput");
    field->forceActiveFocus();
    field->setProperty("text", "wal info -w alpha");
    EXPECT_TRUE(helper.asked.last().startsWith("wal info -w alpha@"));
    field->setProperty("cursorPosition", 2);
    emit helper.helpListGeted({"wallet", "walletconnect"});
    EXPECT_TRUE(item("consoleSuggestionBox")->isVisible());
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    key(Qt::Key_Up); // wraps to the last
    key(Qt::Key_Up);
    key(Qt::Key_Return);
    EXPECT_EQ(input(), "wallet ");
    EXPECT_EQ(tab()->property("isProcessing").toBool(), false); // Enter chose, it did not send
    emit helper.helpListGeted({"x"});
    key(Qt::Key_Escape);
    EXPECT_FALSE(item("consoleSuggestionBox")->isVisible());
}

// Tab belongs to the input line: it takes the suggestion shown, and with none it does
// nothing; the focus stays, so the next Enter runs the line, not a control elsewhere. The
// page's takeFocus gives the input the keyboard.
TEST_F(ConsoleScreen, TabCompletesAndKeepsTheFocus)
{
    load();
    QQuickItem* field = item("consoleInput");
    window->contentItem()->forceActiveFocus();
    QMetaObject::invokeMethod(tab(), "takeFocus");
    ASSERT_TRUE(field->hasActiveFocus());
    for (const char c : std::string("wal"))
        QTest::keyClick(window.get(), c);
    emit helper.helpListGeted({"wallet", "walletconnect"});
    ASSERT_TRUE(item("consoleSuggestionBox")->isVisible());
    key(Qt::Key_Tab);
    EXPECT_EQ(input(), "wallet ");
    EXPECT_TRUE(field->hasActiveFocus());
    EXPECT_FALSE(item("consoleSuggestionBox")->isVisible());
    key(Qt::Key_Tab);  // nothing to complete
    EXPECT_EQ(input(), "wallet ");
    EXPECT_TRUE(field->hasActiveFocus());
}

TEST_F(ConsoleScreen, DoubleClickWhileRunningDoesNothing)
{
    load();
    console->slotHistoryExecutedCmdReceived(QVariant(QByteArray(R"({"result":["[01.12.26 - 10:00:00] version"]})")));
    QQuickItem* row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (row = item("consoleHistoryQuery_0")) != nullptr; }, zyr_test::scaled_ms(2000)));
    tab()->setProperty("isProcessing", true);
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, row->mapToScene(QPointF(4, 4)).toPoint());
    EXPECT_EQ(item("consoleRightPanel")->property("historyQuery").toString(), "");
    EXPECT_TRUE(console->transcript().isEmpty());
}

} // namespace

#include "console_screen_qml_test.moc"
