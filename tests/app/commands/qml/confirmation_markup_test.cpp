// The transfer formatters' own markup in both confirmation layouts, offscreen: the desktop
// popup (horizontal) and the bottom sheet (vertical) show the head, one line per row (the
// popup leaves out rows without a value) and a copy button exactly where the row asks for
// one. With ZYR_SCREENSHOT_DIR set, each shown confirmation is also saved as a PNG there.
#include "app/commands/framework/zyr_worker_factory.h"
#include "app/commands/transactions/register_transaction_commands.h"
#include "app/formatters/zyr_ui_formatter_factory.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The transfer confirmations ("ZyrTxCreate", "ZyrTxJson") register with the transaction family.
const bool s_transactionFamily = (registerTransactionCommands(ZyrWorkerFactory::instance()), true);

// One window holds both layouts, and the test drives them through the four functions at the end.
// The confirm and reject handlers are empty because only the display is tested. The desktop popup
// is closed by answering it with a rejection.
const char kScene[] = R"(
import QtQuick
import QtQuick.Controls
import "qrc:/commonComponents"
import "qrc:/horizontal"

ApplicationWindow {
    width: 420
    height: 820
    visible: true
    ZyrBottomPopup { id: bottom; objectName: "bottomPopup" }
    ZyrUserConfirmationBottomSheet { id: sheet; visible: false; bottomPopup: bottom }
    Web3ConfirmPopup { id: desktop }
    function showSheet(data) { sheet.setData(data, function () {}, function () {}); bottom.show(sheet) }
    function hideSheet() { bottom.hide() }
    function showDesktop(data) { desktop.openWithData(data) }
    function hideDesktop() { desktop.answer(false) }
}
)";

struct Shown {
    QString title;
    QStringList names;   // the rows' labels in order
    QList<bool> copies;  // whether each row shows its copy button
};

// The parameter selects the layout: true is the desktop popup, false the bottom sheet. Each test
// gets a fresh engine and window, so no state carries over between them.
class ConfirmationMarkupTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        m_engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(m_engine.get());
        component.setData(kScene, QUrl("qrc:/confirmation_markup_scene.qml"));
        // The created object belongs to this pointer. It is null when the QML fails to load, and
        // the next check then prints the component's errors.
        m_root.reset(component.create());
        ASSERT_TRUE(m_root) << component.errorString().toStdString();
        m_window = qobject_cast<QQuickWindow*>(m_root.get());
        ASSERT_TRUE(m_window);
        // Items are searched by what is visible and may be grabbed as an image, so the window has
        // to be on screen before anything is shown.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window, zyr_test::scaled_ms(5000)));
    }
    void TearDown() override
    {
        // The scene goes before the engine, because QML objects must not outlive the engine that
        // created them.
        m_root.reset();
        m_engine.reset();
    }
    // Walks the item tree from parent to child and skips a hidden item together with everything
    // below it. That is why a closed layout or a hidden copy button does not count as shown.
    static void visit(QQuickItem* item, const std::function<void(QQuickItem*)>& fn)
    {
        if (!item || !item->isVisible())
            return;
        fn(item);
        for (QQuickItem* child : item->childItems())
            visit(child, fn);
    }
    // Returns the first visible match in walking order, or null when the item is missing or
    // hidden.
    static QQuickItem* findIn(QQuickItem* item, const QString& name)
    {
        QQuickItem* found = nullptr;
        visit(item, [&](QQuickItem* i) {
            if (!found && i->objectName() == name)
                found = i;
        });
        return found;
    }
    static bool waitFor(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(zyr_test::scaled_ms(3000));
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            // qWait keeps the event loop running, so bindings and animations can advance between
            // two checks.
            QTest::qWait(10);
        }
        return true;
    }
    // Shows the markup in the layout under test and reads back what is on screen.
    Shown show(const QVariantMap& markup, const QString& screenshot)
    {
        const bool desktop = GetParam();
        // Parameters of QML functions are passed as QVariant, so the map is wrapped in one to
        // match the signature.
        QMetaObject::invokeMethod(m_root.get(), desktop ? "showDesktop" : "showSheet",
                                  Q_ARG(QVariant, QVariant(markup)));
        QQuickItem* content = m_window->contentItem();
        EXPECT_TRUE(waitFor([&] {
            QQuickItem* title = findIn(content, "confirmationTitle");
            // The text is compared as well as the item's presence, since a title left from the
            // previous confirmation could still be found.
            return title && title->property("text").toString() == markup.value("head").toString();
        }));
        QTest::qWait(desktop ? 50 : 300);  // the sheet slides in
        Shown shown;
        if (QQuickItem* title = findIn(content, "confirmationTitle"))
            shown.title = title->property("text").toString();
        // The rows, then what it costs (the fees, kept in sight above the buttons).
        visit(content, [&](QQuickItem* item) {
            if (item->objectName().startsWith("confirmationRow_")) {
                // The label is whatever follows the prefix in the object name, so these names must
                // stay in step with the QML files.
                shown.names << item->objectName().mid(int(strlen("confirmationRow_")));
                // The search is limited to this row. A button that exists but is hidden is not
                // found and counts as no button.
                shown.copies << (findIn(item, "confirmationCopy") != nullptr);
            } else if (item->objectName().startsWith("confirmationCostRow_")) {
                shown.names << item->objectName().mid(int(strlen("confirmationCostRow_")));
                // Cost rows are recorded as having no copy button without looking, so a body row
                // that becomes a cost row must not ask for one.
                shown.copies << false;
            }
        });
        // Taken before the confirmation is hidden again, and only when the variable is set. The
        // file name joins the case and the layout, for example "burn-vertical.png".
        if (const QByteArray dir = qgetenv("ZYR_SCREENSHOT_DIR"); !dir.isEmpty())
            m_window->grabWindow().save(QDir(QString::fromLocal8Bit(dir))
                                            .filePath(QStringLiteral("%1-%2.png")
                                                          .arg(screenshot, desktop ? "horizontal" : "vertical")));
        // Closing it here lets the next case start from an empty window.
        QMetaObject::invokeMethod(m_root.get(), desktop ? "hideDesktop" : "hideSheet");
        QTest::qWait(50);
        return shown;
    }

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_root;
    // Points to the same object as m_root and owns nothing; it must not be used once m_root is
    // reset.
    QQuickWindow* m_window = nullptr;
};

CommandExecution::OperationContext transfer(const char* command, CommandExecution::ParamMap params)
{
    CommandExecution::OperationContext c;
    c.commandName = command;
    // insert() keeps keys that are already present, so a value given by the test case wins over
    // these shared ones.
    params.insert({{"wallet", "w1"}, {"wallet_address", "Rj7J7MiX2bWy8sNyXV1jz"}, {"network", "Dunmoor"},
                   {"fee", "0.05"}, {"token", "ZORB"}});
    c.effectiveParams = std::move(params);
    c.nativeTicker = "ZORB";
    c.feeNet = "200000000000000000";
    return c;
}

}  // namespace

TEST_P(ConfirmationMarkupTest, TransferMarkupInBothLayouts)
{
    struct Case {
        const char* screenshot;
        const char* command;
        CommandExecution::ParamMap params;
    } cases[] = {
        {"single", "ZyrTxCreate", {{"addr_to", "Rj7J7MiX2bWy8sNyXV1kA"}, {"amount", "1.5"}}},
        {"multi", "ZyrTxCreate", {{"addr_to", "Rj7J7MiX2bWy8sNyXV1kA, Rj7J7MiX2bWy8sNyXV1kB"}, {"amount", "1.0,2.5"}}},
        {"burn", "ZyrTxCreate", {{"addr_to", "null"}, {"amount", "3.0"}}},
        {"bridge", "ZyrTxJson", {{"json", R"({"items":[]})"}, {"tsdArray", R"([{"data":"BRIDGE"}])"}}},
    };
    for (const Case& c : cases) {
        // The expected rows are read from the formatter's own output, so the test checks that the
        // layouts show it faithfully, not that its wording is right.
        const QVariantMap markup = ZyrUIFormatterFactory::instance()->format(c.command, transfer(c.command, c.params));
        QStringList names;
        QList<bool> copies;
        for (const QVariant& r : markup.value("body").toList()) {
            const QVariantMap row = r.toMap();
            if (GetParam() && row.value("info").toString().isEmpty())
                continue;  // the desktop popup leaves rows without a value out
            names << row.value("name").toString();
            copies << row.value("copyButton").toBool();
        }
        const Shown shown = show(markup, c.screenshot);
        EXPECT_EQ(shown.title, markup.value("head").toString()) << c.screenshot;
        // The order counts too. Fees are drawn after the other rows, so the formatter has to place
        // them last in the body for the lists to match.
        EXPECT_EQ(shown.names, names) << c.screenshot;
        EXPECT_EQ(shown.copies, copies) << c.screenshot;
    }
    // The multi-recipient sheet lists both recipients with the total.
    const QVariantMap multi = ZyrUIFormatterFactory::instance()->format(
        "ZyrTxCreate", transfer("ZyrTxCreate", {{"addr_to", "A,B"}, {"amount", "1.0,2.5"}}));
    // Short addresses are enough here, because only the labels and copy buttons are checked.
    const Shown shown = show(multi, "multi-short");
    EXPECT_TRUE(shown.names.contains("Recipient 2"));
    EXPECT_TRUE(shown.names.contains("Total amount"));
    EXPECT_EQ(shown.copies.count(true), 3);  // wallet address and two recipients

    // An empty body says so.
    show(QVariantMap{{"head", "Nothing"}, {"body", QVariantList{}}}, "empty");
    // show() has already closed the confirmation, so it is opened again to look for the notice
    // while it is on screen.
    QMetaObject::invokeMethod(m_root.get(), GetParam() ? "showDesktop" : "showSheet",
                              Q_ARG(QVariant, QVariant(QVariantMap{{"head", "Nothing"}, {"body", QVariantList{}}})));
    EXPECT_TRUE(waitFor([&] { return findIn(m_window->contentItem(), "confirmationNoDetails") != nullptr; }));
}

// Runs the whole test once per layout and names the runs after it, so a failure shows which layout
// broke.
INSTANTIATE_TEST_SUITE_P(Layouts, ConfirmationMarkupTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Horizontal" : "Vertical"; });
