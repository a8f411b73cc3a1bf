// The interface in the language "currentLanguageName" of "config.conf" names: the test
// process starts with ZYR_TEST_LANGUAGE written there (see app_test_main.cpp), so the
// catalogue is loaded by the program's own start, as a user's would be.
#include "app/core/qml_helpers.h"
#include "app/core/zyr_gui_application.h"
#include "app/shell/zyr_application.h"
#include "app_test_util.h"
#include "shell/shell_harness.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <iostream>

using namespace zyr_shell_harness;

namespace {

QString s_language()
{
    return qEnvironmentVariable("ZYR_TEST_LANGUAGE", QStringLiteral("en"));
}

bool s_translated()
{
    return QStringList{"zh", "cs", "nl", "pt", "ru"}.contains(s_language());
}

// Every visible text item below `root`, and (when asked) every visible row or grid layout.
void s_visibleItems(QQuickItem* root, QList<QQuickItem*>& texts, QList<QQuickItem*>* layouts = nullptr)
{
    if (!root || !root->isVisible() || root->opacity() <= 0.0)
        return;
    if (root->inherits("QQuickText") || root->inherits("QQuickTextInput"))
        texts << root;
    else if (layouts && root->inherits("QQuickLayout"))
        *layouts << root;
    for (QQuickItem* child : root->childItems())
        s_visibleItems(child, texts, layouts);
}

QStringList s_visibleTexts()
{
    QList<QQuickItem*> items;
    s_visibleItems(s_window()->contentItem(), items);
    QStringList texts;
    for (QQuickItem* item : items)
        texts << item->property("text").toString();
    return texts;
}

// The text in the running language, after checking the catalogue has its own for it.
QString s_expect(const char* context, const char* source)
{
    const QString text = QCoreApplication::translate(context, source);
    if (s_translated())
        EXPECT_NE(text, QLatin1String(source)) << context << ": " << source << " has no translation";
    else
        EXPECT_EQ(text, QLatin1String(source));
    return text;
}

bool s_showsText(const QString& text)
{
    return s_wait([&]() { return s_visibleTexts().contains(text); });
}

// The first text shown in an item or below it, to name the item.
QString s_firstText(QQuickItem* item)
{
    if (!item)
        return QString();
    const QString text = item->property("text").toString();
    if (!text.isEmpty())
        return text;
    for (QQuickItem* child : item->childItems())
        if (const QString found = s_firstText(child); !found.isEmpty())
            return found;
    return QString();
}

// A few pixels of a row's spacing and margins rounded at small window scales are not a cut.
constexpr double kRowSlack = 5.0;

// Items a row or grid layout could not fit: their labels grew past the room of the row, so the
// row pushes its last items out of its own bounds.
void s_layoutOverflows(const QList<QQuickItem*>& layouts, QStringList& found)
{
    for (QQuickItem* layout : layouts) {
        if (layout->width() <= 0)
            continue;
        const QRectF box = layout->mapRectToScene(QRectF(0, 0, layout->width(), layout->height()));
        for (QQuickItem* child : layout->childItems()) {
            if (!child->isVisible() || child->width() <= 0 || child->rotation() != 0.0)
                continue;  // (a turning item's bounds grow and shrink as it turns)
            const QRectF r = child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
            if (r.right() > box.right() + kRowSlack)
                found << QStringLiteral("%1 (%2 %3): runs %4 px past its row")
                             .arg(s_firstText(child), QLatin1String(child->metaObject()->className()), child->objectName(),
                                  QString::number(r.right() - box.right(), 'f', 0));
        }
    }
}

// A one-line text that neither wraps nor elides and is wider than the room it was given, runs
// past the right edge of the item holding it or past the window's: it is cut or spills over
// its neighbours.
QStringList s_overflowingTexts()
{
    QList<QQuickItem*> items;
    QList<QQuickItem*> layouts;
    s_visibleItems(s_window()->contentItem(), items, &layouts);
    QStringList found;
    const double windowWidth = s_window()->width();
    for (QQuickItem* item : items) {
        const QString text = item->property("text").toString();
        if (text.trimmed().isEmpty() || item->width() <= 0)
            continue;
        if (item->inherits("QQuickTextInput")) {
            // An edit field scrolls its text; a read-only one (a drop-down's shown choice) cuts it.
            const double content = item->property("contentWidth").toDouble();
            const double room = item->width() - item->property("leftPadding").toDouble() - item->property("rightPadding").toDouble();
            const bool shownOnly = item->property("readOnly").toBool() || !item->isEnabled();
            if (shownOnly && content > room + 1.5)
                found << QStringLiteral("%1 (%2): %3 px of text in a %4 px field")
                             .arg(text, item->objectName(), QString::number(content, 'f', 0), QString::number(room, 'f', 0));
            continue;
        }
        if (item->property("elide").toInt() != Qt::ElideNone || item->property("wrapMode").toInt() != 0)
            continue;
        const double wanted = item->implicitWidth();
        const QRectF onScreen = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        QQuickItem* box = item->parentItem();
        const QRectF boxOnScreen = box ? box->mapRectToScene(QRectF(0, 0, box->width(), box->height())) : QRectF();
        if (wanted > item->width() + 1.5)
            found << QStringLiteral("%1 (%2): %3 px of text in %4 px")
                         .arg(text, item->objectName(), QString::number(wanted, 'f', 0), QString::number(item->width(), 'f', 0));
        else if (boxOnScreen.width() > 0 && onScreen.right() > boxOnScreen.right() + 1.5)
            found << QStringLiteral("%1 (%2): runs %3 px past its container")
                         .arg(text, item->objectName(), QString::number(onScreen.right() - boxOnScreen.right(), 'f', 0));
        else if (onScreen.right() > windowWidth + 1.5 && onScreen.left() < windowWidth)
            found << QStringLiteral("%1 (%2): runs past the window's right edge by %3 px")
                         .arg(text, item->objectName(), QString::number(onScreen.right() - windowWidth, 'f', 0));
    }
    s_layoutOverflows(layouts, found);
    return found;
}

// The least room on each side of a button's label: the style gives 8 px or more.
constexpr double kButtonPadding = 7.5;

// The buttons shown below `root`: push, tab and labelled tool buttons (not radio buttons,
// check boxes, switches or delegates, nor buttons that show only an icon or one sign).
void s_visibleButtons(QQuickItem* root, QList<QQuickItem*>& buttons)
{
    if (!root || !root->isVisible() || root->opacity() <= 0.0)
        return;
    const bool push = root->inherits("QQuickButton") && !root->inherits("QQuickToolButton");
    const bool tab = root->inherits("QQuickTabButton");
    const bool tool = root->inherits("QQuickToolButton") && root->property("text").toString().size() > 1;
    if ((push || tab || tool) && root->property("display").toInt() != 0 /* IconOnly */
        && !root->property("text").toString().trimmed().isEmpty() && root->width() > 0)
        buttons << root;
    for (QQuickItem* child : root->childItems())
        s_visibleButtons(child, buttons);
}

// The text item that draws a button's label: its content item, or the first text below it.
QQuickItem* s_labelText(QQuickItem* item)
{
    if (!item)
        return nullptr;
    if (item->inherits("QQuickText"))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = s_labelText(child))
            return found;
    return nullptr;
}

// Buttons whose label is not inset from their edges: less than the style's padding on a side,
// a label cut short (elided), an implicit width without room for label and padding, or a
// button drawn narrower than that while its label neither wraps nor elides.
QStringList s_crampedButtons()
{
    QList<QQuickItem*> buttons;
    s_visibleButtons(s_window()->contentItem(), buttons);
    QStringList found;
    for (QQuickItem* button : buttons) {
        auto* label = button->property("contentItem").value<QQuickItem*>();
        if (!label)
            continue;
        const double left = button->property("leftPadding").toDouble();
        const double right = button->property("rightPadding").toDouble();
        const double wanted = label->implicitWidth() + left + right;
        const QQuickItem* text = s_labelText(label);
        const bool yields = text && (text->property("wrapMode").toInt() != 0 || text->property("elide").toInt() != Qt::ElideNone);
        QString fault;
        // A push button showing one sign (⟳, ×) may be drawn as a square its screen sizes.
        const bool sign = button->property("text").toString().trimmed().size() == 1;
        if (left < kButtonPadding || right < kButtonPadding)
            fault = QStringLiteral("padding %1/%2 px").arg(left).arg(right);
        else if (text && text->property("truncated").toBool())
            fault = QStringLiteral("label cut short in %1 px (%2 px of label and padding)").arg(button->width()).arg(wanted);
        else if (sign)
            continue;
        else if (button->implicitWidth() + 0.5 < wanted)
            fault = QStringLiteral("implicit width %1 px for %2 px of label and padding").arg(button->implicitWidth()).arg(wanted);
        else if (!yields && button->width() + 1.5 < wanted)
            fault = QStringLiteral("%1 px wide for %2 px of label and padding").arg(button->width()).arg(wanted);
        if (!fault.isEmpty())
            found << QStringLiteral("%1 (%2 %3): %4")
                         .arg(button->property("text").toString(), QLatin1String(button->metaObject()->className()),
                              button->objectName(), fault);
    }
    return found;
}

}  // namespace

TEST(LanguageTest, TheConfiguredLanguageShowsOnTheFirstStartDialogTheWalletAndTheSettings)
{
    Shell& shell = s_shell();
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));

    // The first start asks for the node mode.
    QObject* modeChoice = s_find("popupNodeMode");
    ASSERT_TRUE(s_wait([&]() { return s_opened(modeChoice); }));
    EXPECT_EQ(modeChoice->property("title").toString(), s_expect("ZyrNodeModePopup", "Select Node mode"));
    s_closeShellPopups();
    shell.app->setNodeMode(2);

    // The wallet dashboard of a user without wallets.
    EXPECT_TRUE(s_showsText(s_expect("ZyrWalletTab", "Get started"))) << s_visibleTexts().join(" | ").toStdString();

    // The settings screen.
    s_click(s_item("menuTab_Settings"));
    ASSERT_TRUE(s_wait([]() { return s_item("settingsScreen") != nullptr; }));
    EXPECT_TRUE(s_showsText(s_expect("ZyrSettingsSections", "Versions"))) << s_visibleTexts().join(" | ").toStdString();
    s_click(s_item("menuTab_Wallet"));
}

TEST(LanguageTest, AnUnknownLanguageFallsBackToEnglishWithOneLogLine)
{
    s_shell();
    QMLTranslator* translator = s_gui()->translator();
    MessageCapture log;
    translator->setLanguage(QStringLiteral("xq"));
    EXPECT_EQ(log.lines().filter("Failed to load").size(), 1) << log.lines().join("\n").toStdString();
    EXPECT_EQ(QCoreApplication::translate("ZyrNodeModePopup", "Select Node mode"), "Select Node mode");
    translator->setLanguage(s_language());
    if (s_translated()) {
        EXPECT_NE(QCoreApplication::translate("ZyrNodeModePopup", "Select Node mode"), "Select Node mode");
    }
}

// Every screen the menu of each layout opens, with its texts in the running language:
// no one-line text is cut at its container or at the window's edge, and every button's
// label has room on both sides (named or not: the style gives it).
TEST(LanguageTest, TextsFitInBothLayouts)
{
    Shell& shell = s_shell();
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
    s_closeShellPopups();
    shell.app->setNodeMode(2);
    s_closeShellPopups();

    QStringList overflowing;
    QStringList cramped;
    int buttonsSeen = 0;
    auto look = [&](const QString& where) {
        QTest::qWait(300);  // the screen's bindings and layouts settle
        s_shot(s_language() + " " + where);
        for (const QString& text : s_overflowingTexts())
            if (!overflowing.contains(where + ": " + text))
                overflowing << where + ": " + text;
        QList<QQuickItem*> buttons;
        s_visibleButtons(s_window()->contentItem(), buttons);
        buttonsSeen += int(buttons.size());
        for (const QString& button : s_crampedButtons())
            if (!cramped.contains(where + ": " + button))
                cramped << where + ": " + button;
    };
    for (const char* tag : {"Wallet", "TX explorer", "Tokens", "Certificates", "Logs", "dApps", "Settings"}) {
        QQuickItem* tab = s_item(QStringLiteral("menuTab_%1").arg(QLatin1String(tag)));
        ASSERT_TRUE(tab) << tag;
        s_click(tab);
        look(QStringLiteral("desktop %1").arg(QLatin1String(tag)));
        if (qstrcmp(tag, "TX explorer") == 0) {
            // The network filter's "All" in the running language (its key stays "All").
            QObject* networks = s_find("historyNetworkCombo");
            ASSERT_TRUE(networks);
            EXPECT_EQ(networks->property("displayText").toString(),
                      QCoreApplication::translate("ZyrHistoryRightPanel", "All"));
            if (QStringList{"zh", "cs", "nl", "pt", "ru"}.contains(s_language()))
                EXPECT_NE(networks->property("displayText").toString(), "All");
        }
    }
    // The wallet controls and the new-wallet form of a user without wallets.
    s_click(s_item("menuTab_Wallet"));
    ASSERT_TRUE(s_wait([]() { return s_item("walletGetStarted") && s_item("walletGetStarted")->isEnabled(); }, 10000));
    s_click(s_item("walletGetStarted"));
    ASSERT_TRUE(s_wait([]() { return s_opened(s_find("walletControlsPopup")); }));
    look(QStringLiteral("desktop wallet controls"));
    s_click(s_item("walletControlCreate"));
    ASSERT_TRUE(s_wait([]() { return s_item("createWalletForm") && s_item("createWalletForm")->isVisible(); }));
    look(QStringLiteral("desktop new wallet"));
    QMetaObject::invokeMethod(s_find("walletTab"), "popPage");  // back to the last actions
    ASSERT_TRUE(s_wait([]() { return s_item("lastActionsEmpty") && s_item("lastActionsEmpty")->isVisible(); }));
    for (const char* control : {"walletControlRestore", "walletControlAddressBook"}) {
        s_click(s_item("walletGetStarted"));
        ASSERT_TRUE(s_wait([]() { return s_opened(s_find("walletControlsPopup")); }));
        s_click(s_item(QLatin1String(control)));
        const bool restore = qstrcmp(control, "walletControlRestore") == 0;
        ASSERT_TRUE(s_wait([&]() {
            return restore ? s_item("createWalletForm") && s_item("createWalletForm")->isVisible()
                           : s_opened(s_find("addressBookPopup"));
        })) << control;
        look(QStringLiteral("desktop %1").arg(QLatin1String(restore ? "restore wallet" : "address book")));
        if (restore) {
            QMetaObject::invokeMethod(s_find("walletTab"), "popPage");
            ASSERT_TRUE(s_wait([]() { return s_item("lastActionsEmpty") && s_item("lastActionsEmpty")->isVisible(); }));
        } else {
            QMetaObject::invokeMethod(s_find("addressBookPopup"), "close");
            ASSERT_TRUE(s_wait([]() { return !s_opened(s_find("addressBookPopup")); }));
        }
    }

    // With a trusted remote node: the console and the exchange page too.
    QQuickItem* main = s_item("horizontalMainWindow");
    shell.app->setNodeMode(1);
    s_closeShellPopups();
    for (const char* tag : {"Console", "DEX"}) {
        ASSERT_TRUE(QMetaObject::invokeMethod(main, "openTab", Q_ARG(QVariant, QString::fromLatin1(tag))));
        ASSERT_TRUE(s_wait([&]() { return s_item(QLatin1String(qstrcmp(tag, "DEX") ? "consoleTab" : "exchangeTab")); }, 10000))
            << tag;
        look(QStringLiteral("desktop %1").arg(QLatin1String(tag)));
    }
    ASSERT_TRUE(QMetaObject::invokeMethod(main, "openTab", Q_ARG(QVariant, QStringLiteral("Wallet"))));
    shell.app->setNodeMode(2);
    s_closeShellPopups();

    QMetaObject::invokeMethod(s_find("popupNodeMode"), "open");
    ASSERT_TRUE(s_wait([]() { return s_opened(s_find("popupNodeMode")); }));
    look(QStringLiteral("desktop node mode"));
    // Each choice of the mode reads on one line, or wraps with room above and below its lines
    // (the Russian "Локальный: работа с нодой локально (может потребоваться установка)" sat on
    // two lines pressed against the field's edges).
    QQuickItem* modeBox = s_item("nodeModeSelector");
    ASSERT_TRUE(modeBox);
    for (int mode : {0, 1, 2}) {
        modeBox->setProperty("currentIndex", mode);
        QTest::qWait(50);
        auto* text = qvariant_cast<QQuickItem*>(modeBox->property("contentItem"));
        ASSERT_TRUE(text) << mode;
        const int lines = text->property("lineCount").toInt();
        const double drawn = text->property("contentHeight").toDouble();
        const double line = QFontMetricsF(text->property("font").value<QFont>()).height();
        const double room = (modeBox->height() - drawn) / 2;
        std::cerr << "[language test] " << s_language().toStdString() << " mode " << mode << ": " << lines
                  << " line(s), " << room << " px above and below, a line " << line << " px" << std::endl;
        EXPECT_GE(room, lines > 1 ? 0.4 * line : 0.0) << s_language().toStdString() << " mode " << mode << ": " << lines
                                                      << " lines with " << room << " px above and below";
    }
    s_closeShellPopups();

    s_gui()->setGuiMode("vertical");
    ASSERT_TRUE(s_waitLayout("verticalMainWindow"));
    // The new layout asks for the node mode again: the walk looks at the pages behind it.
    s_wait([]() { return s_opened(s_find("popupNodeMode")); }, 2000);
    s_closeShellPopups();
    for (const char* tag : {"Wallet", "Transactions", "Web", "Settings"}) {
        QQuickItem* tab = s_item(QStringLiteral("verticalTab_%1").arg(QLatin1String(tag)));
        ASSERT_TRUE(tab) << tag;
        s_click(tab);
        look(QStringLiteral("compact %1").arg(QLatin1String(tag)));
        if (qstrcmp(tag, "Transactions") == 0) {
            // Every status choice lies inside the window, whatever its words' length (the row
            // once scrolled sideways and hid the last ones past the window's edge).
            const QRectF window(0, 0, s_window()->width(), s_window()->height());
            for (const char* status : {"All statuses", "Pending", "Sent", "Received", "Declined"}) {
                QQuickItem* choice = s_item(QStringLiteral("historyStatus_%1").arg(QLatin1String(status)));
                ASSERT_TRUE(choice) << status;
                const QRectF r = choice->mapRectToScene(QRectF(0, 0, choice->width(), choice->height()));
                EXPECT_TRUE(window.contains(r)) << s_language().toStdString() << " " << status << " at " << r.x() << ","
                                                << r.y() << " " << r.width() << "x" << r.height();
                EXPECT_GE(choice->width(), choice->implicitWidth() - 0.5) << status << " is cut";
            }
        }
    }
    s_gui()->setGuiMode("horizontal");
    ASSERT_TRUE(s_waitLayout("horizontalMainWindow"));
    EXPECT_TRUE(overflowing.isEmpty()) << s_language().toStdString() << ":\n" << overflowing.join("\n").toStdString();
    EXPECT_GT(buttonsSeen, 0) << "the walk saw no button";
    EXPECT_TRUE(cramped.isEmpty()) << s_language().toStdString() << ", buttons without room around their label:\n"
                                   << cramped.join("\n").toStdString();
}
