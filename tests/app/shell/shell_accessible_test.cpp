// What a screen reader finds on the main screens, in both layouts, against the fake node: the
// window's accessible tree walked as an assistive technology walks it, every control it can act
// on (buttons, fields, check boxes, combo boxes, tabs...) named, no name a bare symbol, no two
// controls of one screen with the same name and role unless their descriptions differ, views
// as tabs, filters as choices, a disabled control read as disabled, a name on one line, every
// dialog named by its title, a list's rows in a list, the texts that matter (balances, an
// approval's cost) in the tree, every text a popup draws in the tree, a choice read checked as
// it is drawn, no typed password readable through the tree, and with a modal popup open nothing
// of the page or of the popup under it in the tree. And the focus
// as a sighted keyboard user sees it: every focus ring stands out from what is drawn around it,
// every popup opens with its first control focused and shown, and the keyboard goes back,
// visibly, to the control that opened it.
#include "app/commands/framework/command_history_service.h"
#include "app/core/qml_helpers.h"
#include "app/core/zyr_gui_application.h"
#include "app/json/wallet_interface.h"
#include "app/shell/zyr_application.h"
#include "app/shell/zyr_modules_controller.h"
#include "app/shell/zyr_service_controller.h"
#include "app/ui/console/zyr_command_history_model.h"
#include "app/ui/transactions/zyr_module_tx_explorer.h"
#include "app/ui/transactions/zyr_tx_history_model.h"
#include "app/ui/wallet/zyr_data_manager.h"
#include "app/ui/wallet/zyr_module_wallet.h"
#include "app/ui/wallet/zyr_wallets_manager.h"
#include "shell_harness.h"
#include "tests/app/ui/transactions/history_test_util.h"
#include "tests/fakenode/fakenode_client.h"
#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QClipboard>
#include <QColor>
#include <QImage>
#include <QHash>
#include <QSet>
#include <QJsonArray>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocumentFragment>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace zyr_shell_harness;

namespace {

// Accessibility switched on before any item is made, as the platform's bridge does when a
// screen reader runs: the controls give themselves their names (a button its text, a combo box
// its value) only while it is on. (QAccessible::setActive only tells the controls; the offscreen
// platform's own flag, which QAccessible::isActive reads, is set here.)
Shell& s_a11yApp()
{
    if (QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility())
        platform->setActive(true);
    Shell& shell = s_shell();
    shell.node->allowUnknownCommands();
    return shell;
}

bool s_a11yShown(const QString& name)
{
    QQuickItem* item = s_item(name);
    return item && item->isVisible();
}

QQuickItem* s_a11yLayout(const QString& guiMode)
{
    s_a11yApp();
    if (s_gui()->property("guiMode").toString() != guiMode)
        s_gui()->setGuiMode(guiMode);
    QQuickItem* main = s_waitLayout(guiMode == "vertical" ? "verticalMainWindow" : "horizontalMainWindow");
    s_closeShellPopups();
    return main;
}

const QString kA11yAddress =
    "o9z3wUTSTicckJuoxkLc5q7CwKwpCp9J2Km8Rz6eL3ocqtGLxBFxq9ggeCv1Fx2p8Bjmm4pb7aH4ZB9DCSh6wmu9KGL8KQHJRk56ZaU";
const QString kA11yAddressPravon =
    "p7z3wUTSTicckJuoxkLc5q7CwKwpCp9J2Km8Rz6eL3ocqtGLxBFxq9ggeCv1Fx2p8Bjmm4pb7aH4ZB9DCSh6wmu9KGL8KQHJRk56ZaU";

ZyrModuleWallet* s_a11yWalletModule()
{
    return qobject_cast<ZyrModuleWallet*>(s_a11yApp().app->modulesController()->getModule("walletModule"));
}

CommonWallet::WalletTokensInfo s_a11yToken(const QString& network, const QString& ticker, const QString& coins)
{
    CommonWallet::WalletTokensInfo t;
    t.isLoad = true;
    t.tokenName = ticker;
    t.ticker = ticker;
    t.value = coins;
    t.network = network;
    return t;
}

// A wallet on two networks, two tokens on one: the rows whose buttons must say whose they are.
// `outdated`: its signature is of a kind no longer recommended.
void s_a11yPutWallet(bool outdated = false)
{
    CommonWallet::WalletInfo w;
    w.walletName = "reader";
    w.walletSign = "sig_dil";
    w.isSignDeprecated = outdated;
    w.isLoad = true;
    for (const auto& [network, address] : {std::pair{QStringLiteral("Dunmoor"), kA11yAddress},
                                           std::pair{QStringLiteral("Pravon"), kA11yAddressPravon}}) {
        CommonWallet::WalletNetworkInfo net;
        net.network = network;
        net.address = address;
        net.isLoad = true;
        net.tokens = {s_a11yToken(network, "ZORB", "10.0")};
        if (network == "Dunmoor")
            net.tokens.append(s_a11yToken(network, "VEX", "20.0"));
        w.networks.insert(network, net);
    }
    auto* wallets = s_a11yApp().app->serviceController()->getDataManager()->getWalletManager();
    wallets->setWalletsInfo({{"reader", w}});
    wallets->setCurrentWallet("reader");
    QMetaObject::invokeMethod(s_a11yWalletModule(), "walletListChangedSlot");
}

// The layout's wallet page with the two-network wallet shown (on the desktop its balances, not
// a form of its own); null when it did not come. The wallet is put once the wallets manager has
// its first list from the node: that answer replaces the table, and one that came after the
// put (a loaded machine) took the wallet away again.
QQuickItem* s_a11yWalletPage(const QString& layout)
{
    QQuickItem* main = s_a11yLayout(layout);
    const auto answered = []() {
        Shell& s = s_a11yApp();
        return s.app->modulesController()->nodeIsConnected() &&
               s.app->serviceController()->getDataManager()->getWalletManager()->isBaseDataRespond();
    };
    if (!main || !s_wait(answered, 20000))
        return nullptr;
    QMetaObject::invokeMethod(main, "openTab", Q_ARG(QVariant, QStringLiteral("Wallet")));
    s_a11yPutWallet();
    const bool wide = layout == "horizontal";
    if (!s_wait([&]() { return s_a11yShown(wide ? "walletTab" : "walletPage"); }, 20000))
        return nullptr;
    if (wide) {
        QMetaObject::invokeMethod(s_find("walletTab"), "popPage");
        if (!s_wait([]() { return s_a11yShown("walletBalance_Dunmoor_VEX"); }))
            return nullptr;
    }
    return main;
}

// The transfer popup of the layout's wallet page, shown for Dunmoor's ZORB (on the desktop as
// its Send button shows it); null when it did not open.
QObject* s_a11yOpenTransfer(bool wide)
{
    QObject* transfer = nullptr;
    if (wide) {
        QMetaObject::invokeMethod(s_find("walletSendButton"), "clicked");
        transfer = s_find("batchTransactionPopup");
    } else {
        QObject* page = s_find("walletPage");
        QObject* popups = page ? page->property("walletPopups").value<QObject*>() : nullptr;
        transfer = popups ? popups->property("transfer").value<QObject*>() : nullptr;
        if (transfer)
            QMetaObject::invokeMethod(transfer, "show", Q_ARG(QVariant, "Dunmoor"), Q_ARG(QVariant, "ZORB"));
    }
    return transfer && s_wait([&]() { return transfer->property("opened").toBool(); }) ? transfer : nullptr;
}

struct Control {
    QString role;
    QString name;
    QString description;
    bool selected = false;
    QString where;  // the object names up to the window, for the failure message
    bool inPopup = false;  // in the topmost open modal popup of the window's overlay
    bool itemDisabled = false;  // its item is not enabled...
    bool readDisabled = false;  // ...and what the screen reader is told
    bool inList = true;  // a list item: whether a list holds it
    int checkedDrawn = -1;  // a choice: whether it is drawn as chosen (-1: no choice)...
    bool checkedRead = false;  // ...and whether the screen reader is told it is checked
};

QQuickItem* s_overlayItem()
{
    QQuickWindow* w = s_window();
    if (w)
        for (QQuickItem* child : w->contentItem()->childItems())
            if (child->inherits("QQuickOverlay"))
                return child;
    return nullptr;
}

// The item of the open modal popup drawn on top (by z, then by place), or null.
QQuickItem* s_topPopupItem()
{
    QQuickItem* overlay = s_overlayItem();
    if (!overlay)
        return nullptr;
    QList<QQuickItem*> drawn = overlay->childItems();
    std::stable_sort(drawn.begin(), drawn.end(), [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    QQuickItem* top = nullptr;
    for (QQuickItem* child : drawn) {
        QObject* popup = child->parent();
        if (child->isVisible() && popup && popup->inherits("QQuickPopup") && popup->property("modal").toBool() &&
            popup->property("opened").toBool() && child->inherits("QQuickPopupItem"))
            top = child;
    }
    return top;
}

bool s_within(QObject* object, QQuickItem* ancestor)
{
    for (auto* item = qobject_cast<QQuickItem*>(object); item && ancestor; item = item->parentItem())
        if (item == ancestor)
            return true;
    return false;
}

bool s_inOverlay(QObject* object)
{
    return s_within(object, s_overlayItem());
}

bool s_isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::PageTab:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::MenuItem:
    case QAccessible::Link:
    case QAccessible::ListItem:
    case QAccessible::ScrollBar:
    case QAccessible::Dialog:
        return true;
    default:
        return false;
    }
}

QString s_where(QObject* o)
{
    QStringList path;
    for (; o; o = o->parent()) {
        if (!o->objectName().isEmpty())
            path.prepend(o->objectName());
        if (path.size() == 3)
            break;
    }
    return path.join('/');
}

QHash<QObject*, QString>& s_keptNames();

// What a screen reader reaches: every shown interface below `iface`.
void s_collect(QAccessibleInterface* iface, QList<Control>& out, int depth = 0, bool inList = false)
{
    if (!iface || depth > 80)
        return;
    const QAccessible::State state = iface->state();
    if (state.invisible || state.offscreen)
        return;
    if (iface->role() == QAccessible::ComboBox && iface->object()) {
        // A combo box read by its value says what is chosen, not what is chosen there.
        const QString shown = iface->object()->property("displayText").toString();
        if (!shown.isEmpty() && iface->text(QAccessible::Name).trimmed() == shown.trimmed()) {
            out.append({QString::number(iface->role()), QString(), QString(), false,
                        QStringLiteral("%1, which is read by its value '%2'").arg(s_where(iface->object()), shown)});
            return;
        }
    }
    if (iface->role() == QAccessible::EditableText && iface->object()) {
        // A field read by what is typed in it, or by its placeholder's example of a value
        // ("wc:..."), says nothing of what it asks for.
        const QString typed = iface->object()->property("text").toString().trimmed();
        const QString example = iface->object()->property("placeholderText").toString().trimmed();
        const QString name = iface->text(QAccessible::Name).trimmed();
        if ((!typed.isEmpty() && name == typed && !iface->state().passwordEdit) ||
            (name == example && (example.endsWith(QLatin1String("...")) || example.endsWith(QChar(0x2026))))) {
            out.append({QString::number(iface->role()), QString(), QString(), false,
                        QStringLiteral("%1, which is read by its value '%2'").arg(s_where(iface->object()), name)});
            return;
        }
    }
    auto* item = qobject_cast<QQuickItem*>(iface->object());
    // A choice is drawn as chosen by its own `checked`, or, drawn some other way, by what its
    // QML says in `zyrAccessibleChecked`.
    int drawn = -1;
    if (item) {
        const QVariant said = item->property("zyrAccessibleChecked");
        if (said.isValid())
            drawn = said.toBool();
        else if (item->inherits("QQuickAbstractButton") && item->property("checkable").toBool())
            drawn = item->property("checked").toBool();
    }
    if (iface->object())
        s_keptNames()[iface->object()] = iface->text(QAccessible::Name).simplified();
    out.append({QString::number(iface->role()), iface->text(QAccessible::Name).trimmed(),
                iface->text(QAccessible::Description).trimmed(), bool(state.selected), s_where(iface->object()),
                s_within(iface->object(), s_topPopupItem()), item && !item->isEnabled(), bool(state.disabled),
                inList, drawn, bool(state.checked)});
    for (int i = 0; i < iface->childCount(); ++i)
        s_collect(iface->child(i), out, depth + 1, inList || iface->role() == QAccessible::List);
}

QList<Control> s_controls()
{
    QList<Control> out;
    s_collect(QAccessible::queryAccessibleInterface(s_window()), out);
    return out;
}

// What a screen reader would stumble on: no name, a name without a letter or digit ("⚙",
// "⟳", "▾"), or two controls of one role and name that nothing else tells apart.
QStringList s_faults(const QList<Control>& controls)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]"));
    QStringList faults;
    QHash<QString, int> seen;
    for (const Control& c : controls) {
        if (c.itemDisabled && !c.readDisabled)
            faults << QStringLiteral("'%1' role %2 at %3 is disabled but read as enabled").arg(c.name, c.role, c.where);
        if (!c.inList && c.role == QString::number(QAccessible::ListItem))
            faults << QStringLiteral("list item '%1' at %2 with no list around it").arg(c.name, c.where);
        if (c.checkedDrawn >= 0 && bool(c.checkedDrawn) != c.checkedRead)
            faults << QStringLiteral("'%1' role %2 at %3 is drawn %4 but read %5")
                          .arg(c.name, c.role, c.where, c.checkedDrawn ? "chosen" : "not chosen",
                               c.checkedRead ? "checked" : "unchecked");
        if (c.name.contains(QLatin1Char('\n')))
            faults << QStringLiteral("'%1' role %2 at %3 is named over several lines").arg(c.name, c.role, c.where);
        if (!s_isControl(QAccessible::Role(c.role.toInt())))
            continue;
        if (c.name.isEmpty())
            faults << QStringLiteral("unnamed role %1 at %2").arg(c.role, c.where);
        else if (!c.name.contains(word))
            faults << QStringLiteral("symbol name '%1' role %2 at %3").arg(c.name, c.role, c.where);
        else if (++seen[c.role + '\n' + c.name + '\n' + c.description] == 2)
            faults << QStringLiteral("two '%1' role %2 at %3 (%4)").arg(c.name, c.role, c.where, c.description);
    }
    return faults;
}

// A screen is checked once it has settled: while a page is swapped (the compact layout fades
// one page out as the next comes in) both pages' rows are in the tree. A fault still there
// when the deadline passes is reported.
// With a modal popup open (`popup`), a control of the page under it is a fault too: a screen
// reader walks the popup alone.
QStringList s_unheard(QQuickItem* root, const QList<Control>& heard);

QString s_drawnText(const QQuickItem* text);

// The refusals and statuses drawn under `root` that a screen reader is not told: a shown text
// in any red the style draws them in that is no alert. In a row of a list or a repeater (a
// declined transfer, a wallet's outdated signature) the row's own controls may say it instead:
// its words in the name or description of one of them, heard as the row is reached.
QStringList s_unheardRefusals(QQuickItem* root)
{
    static const QSet<QRgb> reds{QColor("#ff5f5f").rgb(), QColor("#ff6b6b").rgb(), QColor("#ef4444").rgb(),
                                 QColor("#d94848").rgb(), QColor("#ff3232").rgb(), QColor("#ff0000").rgb()};
    const auto rowOf = [](QQuickItem* item) {
        QQuickItem* row = nullptr;
        for (QQuickItem* up = item; up; up = up->parentItem()) {
            const QQmlContext* context = qmlContext(up);
            if (context && context->contextProperty("index").isValid())
                row = up;
            else if (row)
                break;
        }
        return row;
    };
    const std::function<bool(QQuickItem*, const QString&)> saidIn = [&](QQuickItem* item, const QString& words) {
        if (!item->isVisible())
            return false;
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
            iface && !item->inherits("QQuickText") &&
            (iface->text(QAccessible::Name).simplified().contains(words) ||
             iface->text(QAccessible::Description).simplified().contains(words)))
            return true;
        for (QQuickItem* child : item->childItems())
            if (saidIn(child, words))
                return true;
        return false;
    };
    QStringList out;
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (!item->isVisible() || qFuzzyIsNull(item->opacity()) || item->inherits("QQuickAbstractButton"))
            return;
        const QString words = item->property("text").toString().simplified();
        if (item->inherits("QQuickText") && reds.contains(item->property("color").value<QColor>().rgb()) && !words.isEmpty()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
            QQuickItem* row = rowOf(item);
            if ((!iface || iface->role() != QAccessible::AlertMessage) && !(row && saidIn(row, s_drawnText(item))))
                out << QStringLiteral("red '%1' at %2 is drawn but not told").arg(words, s_where(item));
        }
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    if (root)
        walk(root);
    return out;
}

// And every text drawn on the screen (the popup on top, or the page) is heard.
void s_expectNamed(const std::string& screen, bool popup = false)
{
    QStringList faults;
    const auto check = [&]() {
        const QList<Control> controls = s_controls();
        faults = s_faults(controls);
        faults << s_unheard(popup ? s_topPopupItem() : s_item(QStringLiteral("layoutLoader")), controls);
        faults << s_unheardRefusals(popup ? s_topPopupItem() : s_item(QStringLiteral("layoutLoader")));
        // The window's own frame and the overlay holding the popups are no page.
        if (popup)
            for (const Control& c : controls)
                if (!c.inPopup && (s_isControl(QAccessible::Role(c.role.toInt())) || c.role == QString::number(QAccessible::StaticText)))
                    faults << QStringLiteral("'%1' role %2 at %3 is behind the popup on top").arg(c.name, c.role, c.where);
        return faults.isEmpty();
    };
    s_wait(check, 5000);
    EXPECT_TRUE(faults.isEmpty()) << screen << ":\n  " << faults.join("\n  ").toStdString();
}

// The page tabs that say they are the one shown.
QStringList s_selectedTabs()
{
    QStringList out;
    for (const Control& c : s_controls())
        if (c.role == QString::number(QAccessible::PageTab) && c.selected)
            out << c.name;
    return out;
}

bool s_hasControl(const QString& role, const QString& name)
{
    for (const Control& c : s_controls())
        if (c.role == role && c.name == name)
            return true;
    return false;
}

// The texts a screen reader reads (static texts and alerts), by their names.
QStringList s_texts()
{
    QStringList out;
    for (const Control& c : s_controls())
        if (c.role == QString::number(QAccessible::StaticText) || c.role == QString::number(QAccessible::AlertMessage))
            out << c.name;
    return out;
}

// What a text item shows, in plain words (a rich text's markup is not shown).
QString s_drawnText(const QQuickItem* text)
{
    const QString shown = text->property("text").toString();
    const int format = text->property("textFormat").toInt();
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(shown)))
        return shown.simplified();
    return QTextDocumentFragment::fromHtml(shown).toPlainText().simplified();
}

// The texts drawn under `root` that a screen reader cannot reach: a shown text item with a word
// in it whose words are in no name and no description of the tree. A control's own label (a
// button's text, a field's placeholder) is the control's to say, and is left to the name checks.
QStringList s_unheard(QQuickItem* root, const QList<Control>& heard)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]"));
    QStringList out;
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (!item->isVisible() || qFuzzyIsNull(item->opacity()))
            return;
        for (const char* control : {"QQuickAbstractButton", "QQuickComboBox", "QQuickTextInput", "QQuickTextEdit",
                                    "QQuickSpinBox", "QQuickSlider"})
            if (item->inherits(control))
                return;
        if (item->inherits("QQuickText")) {
            const QString shown = s_drawnText(item);
            // A text shortened for the eye ("o9z3…6ZaU") is heard when its ends are, in order.
            const QStringList parts = shown.split(QChar(0x2026), Qt::SkipEmptyParts);
            const auto holds = [&](const QString& said) {
                qsizetype at = 0;
                for (const QString& part : parts) {
                    const qsizetype found = said.indexOf(part.trimmed(), at);
                    if (found < 0)
                        return false;
                    at = found + part.trimmed().size();
                }
                return true;
            };
            bool found = !shown.contains(word);
            for (const Control& c : heard)
                found = found || holds(c.name.simplified()) || holds(c.description.simplified());
            if (!found)
                out << QStringLiteral("'%1' at %2 is drawn but not in the tree").arg(shown, s_where(item));
        }
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    if (root)
        walk(root);
    return out;
}

// Every interface of the window that gives out `secret` (its name, description, value or, for
// a text, its characters), and every password field not read as one or unnamed.
QStringList s_secretFaults(const QString& secret)
{
    QStringList out;
    const std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* iface, int depth) {
        if (!iface || depth > 80)
            return;
        const QString where = s_where(iface->object());
        for (const QAccessible::Text t : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
            if (iface->text(t).contains(secret))
                out << QStringLiteral("%1 gives out the secret as its text %2").arg(where).arg(int(t));
        if (QAccessibleTextInterface* text = iface->textInterface()) {
            int start = 0, end = 0;
            if (text->text(0, text->characterCount()).contains(secret) ||
                text->textAtOffset(0, QAccessible::LineBoundary, &start, &end).contains(secret) ||
                text->textAtOffset(1, QAccessible::WordBoundary, &start, &end).contains(secret.mid(0, 3)))
                out << QStringLiteral("%1 gives out the secret through its text").arg(where);
        }
        auto* input = qobject_cast<QQuickItem*>(iface->object());
        if (input && input->isVisible() && input->inherits("QQuickTextInput") && input->property("echoMode").toInt() != 0) {
            if (iface->role() != QAccessible::EditableText || !iface->state().passwordEdit)
                out << QStringLiteral("%1 shows dots but is not read as a password").arg(where);
            if (iface->text(QAccessible::Name).trimmed().isEmpty())
                out << QStringLiteral("password field %1 has no name").arg(where);
        }
        for (int i = 0; i < iface->childCount(); ++i)
            walk(iface->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(s_window()), 0);
    return out;
}

// What a screen reader keeps of each object's name: the name read as it walks the tree, read
// again when told the name changed, and what it says on an alert (its kept name). A reader
// does not ask for a name again on its own.
QHash<QObject*, QString>& s_keptNames()
{
    static QHash<QObject*, QString> names;
    return names;
}
QList<std::pair<QObject*, QString>>& s_spokenAlerts()
{
    static QList<std::pair<QObject*, QString>> spoken;
    return spoken;
}
QList<std::pair<QObject*, QString>>& s_shownAlerts()
{
    static QList<std::pair<QObject*, QString>> shown;
    return shown;
}
void s_heardEvent(QAccessibleEvent* event)
{
    QObject* object = event->object();
    QAccessibleInterface* iface = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    const QString now = iface ? iface->text(QAccessible::Name).simplified() : QString();
    if (event->type() == QAccessible::NameChanged || !s_keptNames().contains(object))
        s_keptNames()[object] = now;
    if (event->type() == QAccessible::Alert)
        s_spokenAlerts().append({object, s_keptNames().value(object)});
    // A reader on the platform's bridge (which passes no alert event on) speaks an alert as it is
    // told it shows, by the name it asks for then.
    if (event->type() == QAccessible::ObjectShow && iface && iface->role() == QAccessible::AlertMessage)
        s_shownAlerts().append({object, now});
}

// The events the window sends a screen reader, recorded while a test looks.
QList<std::pair<QAccessible::Event, QObject*>>& s_events()
{
    static QList<std::pair<QAccessible::Event, QObject*>> events;
    return events;
}
// What is wrong with each focus told since the events were last cleared (cleared with them).
QStringList& s_toldFocusFaults()
{
    static QStringList faults;
    return faults;
}
QStringList s_focusHeardFaults(const QString& where, QQuickItem* focused, bool passing);
void s_recordEvents()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    static QAccessible::UpdateHandler previous = nullptr;
    previous = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        s_events().append({event->type(), event->object()});
        // A focus on an item the tree leaves out is told to no one; the rest is judged as told.
        auto* item = qobject_cast<QQuickItem*>(event->object());
        if (event->type() == QAccessible::Focus && item && QAccessible::queryAccessibleInterface(item))
            s_toldFocusFaults() << s_focusHeardFaults(s_where(item), item, true);
        s_heardEvent(event);
        if (previous)
            previous(event);
    });
}
bool s_alerted(QObject* object)
{
    for (const auto& [type, from] : s_events())
        if (type == QAccessible::Alert && from == object)
            return true;
    return false;
}


// ---- the focus as it is seen ----

// Relative luminance and contrast ratio as WCAG 2.2 defines them.
double s_luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double s_contrast(const QColor& a, const QColor& b)
{
    const double la = s_luminance(a), lb = s_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool s_isRing(QQuickItem* item)
{
    return item->isVisible() && (item->objectName() == "zyrFocusRing" || item->objectName() == "focusRing");
}

// The keyboard's ring shown for `focused` (the style's ring of its control, or a tile's; the
// focus may be on a control's inner part, as a combo box's field), or null.
QQuickItem* s_ringOf(QQuickItem* focused)
{
    QQuickItem* item = focused;
    for (int up = 0; item && up < 3; ++up, item = item->parentItem())
        for (QQuickItem* child : item->childItems())
            if (s_isRing(child))
                return child;
    return nullptr;
}

QColor s_median(QList<QColor> colours)
{
    std::sort(colours.begin(), colours.end(), [](const QColor& a, const QColor& b) { return s_luminance(a) < s_luminance(b); });
    return colours[colours.size() / 2];
}

// The least contrast of a ring as drawn against what is drawn beside it, edge by edge. Along
// the middle of each edge, across it: the surface 4 pixels beyond the ring's outer line, and
// the ring's pixel that stands out most from it (the renderer puts a line at a fractional place
// on whole pixels, up to a pixel and a half from where it was asked). A ring outside its control
// has the same surface in the pixel between it and the control; a ring inside is measured
// against the control's own side too, a pixel and a half within its inner line. Each set's
// median, so a letter beside the ring counts for nothing. `detail` says where the least is and
// between which colours.
double s_ringContrast(QQuickItem* ring, const QImage& image, QString* detail)
{
    const QRectF r = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
    QObject* border = ring->property("border").value<QObject*>();
    const double width = border ? border->property("width").toDouble() : 2;
    struct Edge { const char* name; QPointF from, to, out; };
    const Edge edges[] = {{"top", r.topLeft(), r.topRight(), {0, -1}}, {"bottom", r.bottomLeft(), r.bottomRight(), {0, 1}},
                          {"left", r.topLeft(), r.bottomLeft(), {-1, 0}}, {"right", r.topRight(), r.bottomRight(), {1, 0}}};
    const auto pixel = [&](QPointF at, QColor& into) {
        const QPoint p(int(std::floor(at.x())), int(std::floor(at.y())));
        if (!image.rect().contains(p))
            return false;
        into = image.pixelColor(p);
        return true;
    };
    const bool inner = ring->x() >= 0;  // drawn within its control
    double least = 1e9;
    for (const Edge& e : edges) {
        QList<QColor> line, outside, inside;
        for (double t = 0.3; t <= 0.701; t += 0.05) {
            const QPointF at = e.from + (e.to - e.from) * t;
            QColor out, in, best;
            if (!pixel(at + e.out * 4, out) || (inner && !pixel(at - e.out * (width + 1.5), in)))
                continue;
            double stands = 0;
            for (double d = 1.5; d >= -width - 2.5; d -= 1) {
                QColor c;
                if (pixel(at + e.out * d, c) && s_contrast(c, out) > stands) {
                    stands = s_contrast(c, out);
                    best = c;
                }
            }
            if (!best.isValid())
                continue;
            line << best;
            outside << out;
            if (inner)
                inside << in;
        }
        if (line.size() < 3)
            continue;
        const QColor ringColour = s_median(line);
        for (const auto& [side, colours] : {std::pair{"outside", outside}, std::pair{"inside", inside}}) {
            if (colours.isEmpty())
                continue;
            const QColor around = s_median(colours);
            const double c = s_contrast(ringColour, around);
            if (c < least) {
                least = c;
                if (detail)
                    *detail = QStringLiteral("%1 %2: ring %3 against %4").arg(QLatin1String(e.name), QLatin1String(side),
                                                                            ringColour.name(), around.name());
            }
        }
    }
    return least;
}

// The colours the measured rings are declared in.
QSet<QRgb>& s_ringColours()
{
    static QSet<QRgb> colours;
    return colours;
}

// Tabs through at most `limit` stops (until the first comes round again) and measures the ring
// of each stop that shows one; the faults, and how many rings were measured into `measured`.
QStringList s_ringFaults(const std::string& screen, int limit, int& measured)
{
    QStringList faults;
    QQuickItem* first = nullptr;
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(s_window(), Qt::Key_Tab);
        QTest::qWait(30);  // the ring is drawn by the next frame
        QQuickItem* focused = s_window()->activeFocusItem();
        if (!focused || focused == first)
            break;
        if (!first)
            first = focused;
        QQuickItem* ring = s_ringOf(focused);
        if (!ring)
            continue;
        if (ring->property("cut").toBool())
            QTest::qWait(150);  // it looks again once a view has scrolled the control in
        if (QObject* border = ring->property("border").value<QObject*>())
            s_ringColours().insert(border->property("color").value<QColor>().rgb());
        QString detail;
        const double c = s_ringContrast(ring, s_window()->grabWindow(), &detail);
        if (c > 1e8)
            continue;  // no edge in the window
        ++measured;
        if (i == 2 || i == 7)  // a picture of a few rings for a person to look at
            s_shot(QString::fromStdString(screen).replace(' ', '-') + QStringLiteral("-ring-%1").arg(i));
        if (c < 3.0)
            faults << QStringLiteral("%1: %2 %3 (%4; ring of %5)").arg(QString::fromStdString(screen), s_where(focused),
                                                                     QString::number(c, 'f', 2), detail,
                                                                     QLatin1String(ring->parentItem()->metaObject()->className()));
    }
    return faults;
}

}  // namespace

// The checker itself: a control with no name, a bare symbol and two alike are each found.
TEST(ShellAccessibleTest, FaultsFoundByTheChecker)
{
    const QString button = QString::number(QAccessible::Button);
    const QList<Control> controls{{button, "", "", false, "a"},          {button, QStringLiteral("⚙"), "", false, "b"},
                                  {button, "Copy", "", false, "c"},      {button, "Copy", "", false, "d"},
                                  {button, "Copy", "Dunmoor", false, "e"}, {button, "Send", "", false, "f"}};
    const QStringList faults = s_faults(controls);
    ASSERT_EQ(faults.size(), 3) << faults.join("\n").toStdString();
    EXPECT_TRUE(faults[0].startsWith("unnamed"));
    EXPECT_TRUE(faults[1].startsWith("symbol"));
    EXPECT_TRUE(faults[2].startsWith("two 'Copy'"));

    // What the toolkit gave before it was mended: a dialog with no name, a disabled button
    // read as enabled, a row outside any list, a name broken over lines.
    Control dialog{QString::number(QAccessible::Dialog), "", "", false, "g"};
    Control disabled{button, "Next", "", false, "h"};
    disabled.itemDisabled = true;
    Control row{QString::number(QAccessible::ListItem), "wallet.json", "", false, "i"};
    row.inList = false;
    const Control broken{QString::number(QAccessible::CheckBox), "I understand\nthat", "", false, "j"};
    const QStringList more = s_faults({dialog, disabled, row, broken});
    ASSERT_EQ(more.size(), 4) << more.join("\n").toStdString();
    EXPECT_TRUE(more[0].startsWith("unnamed role"));
    EXPECT_TRUE(more[1].contains("read as enabled"));
    EXPECT_TRUE(more[2].startsWith("list item"));
    EXPECT_TRUE(more[3].contains("several lines"));
    disabled.readDisabled = true;
    EXPECT_TRUE(s_faults({disabled}).isEmpty());

    // A choice drawn as chosen but read unchecked, and the other way round.
    Control shown{QString::number(QAccessible::RadioButton), "Dunmoor", "", false, "k"};
    shown.checkedDrawn = 1;
    Control other{QString::number(QAccessible::RadioButton), "Pravon", "", false, "l"};
    other.checkedDrawn = 0;
    other.checkedRead = true;
    const QStringList states = s_faults({shown, other});
    ASSERT_EQ(states.size(), 2) << states.join("\n").toStdString();
    EXPECT_TRUE(states[0].contains("drawn chosen but read unchecked"));
    EXPECT_TRUE(states[1].contains("drawn not chosen but read checked"));
}

TEST(ShellAccessibleTest, MainScreensNameEveryControlInBothLayouts)
{
    Shell& s = s_a11yApp();
    // Without it on, the toolkit's controls name nothing themselves and the walk would judge
    // only the names set in the QML.
    ASSERT_TRUE(QAccessible::isActive());
    s.app->setNodeMode(2);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    s.node->setHistory(kA11yAddress, QJsonArray{HistoryTest::nodeTx("0xACC1", now - 60),
                                                HistoryTest::nodeTx("0xDEC1", now - 120, "DECLINED")});
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        const bool wide = layout == "horizontal";
        QQuickItem* main = s_a11yWalletPage(layout);
        ASSERT_TRUE(main);
        auto open = [&](const char* tag) { QMetaObject::invokeMethod(main, "openTab", Q_ARG(QVariant, QString::fromLatin1(tag))); };
        // Both entries of the last actions, each with its own "Explorer".
        ASSERT_TRUE(s_wait([]() { return s_a11yShown("lastAction_1"); }, 20000));
        s_expectNamed(layout.toStdString() + " Wallet");
        const QString button = QString::number(QAccessible::Button);
        EXPECT_TRUE(s_hasControl(button, wide ? "Copy the Pravon address" : "Copy the Dunmoor address"));
        // The page tabs are tabs, by their names.
        EXPECT_TRUE(s_hasControl(QString::number(QAccessible::PageTab), "Wallet"));
        EXPECT_TRUE(s_hasControl(QString::number(QAccessible::PageTab), "Settings"));
        EXPECT_TRUE(s_selectedTabs().contains("Wallet")) << s_selectedTabs().join(",").toStdString();
        // The wallet's two views are tabs, the shown one selected (not check boxes).
        EXPECT_TRUE(s_hasControl(QString::number(QAccessible::PageTab), "Tokens"));
        EXPECT_TRUE(s_hasControl(QString::number(QAccessible::PageTab), "Shared funds"));
        EXPECT_FALSE(s_hasControl(QString::number(QAccessible::CheckBox), "Tokens"));
        EXPECT_TRUE(s_selectedTabs().contains("Tokens")) << s_selectedTabs().join(",").toStdString();
        if (wide) {  // the balances and the last actions' heading are heard, not only the buttons
            const QStringList texts = s_texts();
            EXPECT_TRUE(texts.contains("VEX: 20.0 VEX")) << texts.join(" | ").toStdString();
            EXPECT_TRUE(texts.contains("Last actions")) << texts.join(" | ").toStdString();
        } else {
            // The network shown is a choice among the wallet's networks, not a push button.
            EXPECT_TRUE(s_hasControl(QString::number(QAccessible::RadioButton), "Dunmoor"));
            EXPECT_FALSE(s_hasControl(button, "Dunmoor"));
        }
        if (!wide) {  // a compact token row is read with its balance
            QStringList tokens;
            for (const Control& c : s_controls())
                if (c.name.startsWith("VEX"))
                    tokens << c.name;
            EXPECT_TRUE(tokens.contains("VEX: 20.0 VEX")) << tokens.join(",").toStdString();
        }

        // Send: what to type where.
        QObject* transfer = s_a11yOpenTransfer(wide);
        ASSERT_TRUE(transfer);
        s_expectNamed(layout.toStdString() + " Send", true);
        const QString edit = QString::number(QAccessible::EditableText);
        EXPECT_TRUE(s_hasControl(edit, "Recipient address"));
        EXPECT_TRUE(s_hasControl(edit, "Amount"));
        QMetaObject::invokeMethod(transfer, "close");
        ASSERT_TRUE(s_wait([&]() { return !transfer->property("opened").toBool(); }));

        // The wallet's own menu and, on the desktop, the address book.
        QMetaObject::invokeMethod(s_find("walletSettingsButton"), "clicked");
        QObject* menu = s_find(wide ? "walletControlsPopup" : "walletSettingsSheet");
        ASSERT_TRUE(menu);
        ASSERT_TRUE(s_wait([&]() { return s_opened(menu); }));
        s_expectNamed(layout.toStdString() + " wallet settings", true);
        QMetaObject::invokeMethod(menu, "close");
        ASSERT_TRUE(s_wait([&]() { return !s_opened(menu); }));
        // The compact token sheet (the road to Send) and the receive screen.
        if (!wide) {
            for (const auto& [opener, signal, sheetName] : {std::tuple{"walletTokenRow_ZORB", "activated", "walletTokenSheet"},
                                                            std::tuple{"walletReceiveButton", "clicked", "walletReceivePopup"}}) {
                QMetaObject::invokeMethod(s_find(QLatin1String(opener)), signal);
                QObject* sheet = s_find(QLatin1String(sheetName));
                ASSERT_TRUE(sheet) << sheetName;
                ASSERT_TRUE(s_wait([&]() { return s_opened(sheet); })) << sheetName;
                s_expectNamed(layout.toStdString() + " " + sheetName, true);
                QMetaObject::invokeMethod(sheet, "close");
                ASSERT_TRUE(s_wait([&]() { return !s_opened(sheet); })) << sheetName;
            }
        }
        if (wide) {
            QMetaObject::invokeMethod(s_find("walletQr_Pravon"), "clicked");
            QObject* qr = s_find("addressQrPopup");
            ASSERT_TRUE(qr);
            ASSERT_TRUE(s_wait([&]() { return s_opened(qr); }));
            s_expectNamed(layout.toStdString() + " address QR code", true);
            // Its save picker over it: the QR popup leaves the tree, the picker's rows are in a list.
            QObject* save = s_find("addressQrSaveDialog");
            ASSERT_TRUE(save);
            QObject* files = save->findChild<QObject*>(QStringLiteral("addressQrSaveDialogFiles"));
            ASSERT_TRUE(files);
            QMetaObject::invokeMethod(save, "open");
            ASSERT_TRUE(s_wait([&]() { return s_opened(files); }));
            s_expectNamed(layout.toStdString() + " save picker over the QR code", true);
            EXPECT_TRUE(s_hasControl(QString::number(QAccessible::List), "Files"));
            QMetaObject::invokeMethod(files, "close");
            ASSERT_TRUE(s_wait([&]() { return !s_opened(files); }));
            QMetaObject::invokeMethod(qr, "close");
            ASSERT_TRUE(s_wait([&]() { return !s_opened(qr); }));
        }
        QObject* book = s_find("addressBookPopup");
        if (wide && book) {
            QMetaObject::invokeMethod(book, "show");
            ASSERT_TRUE(s_wait([&]() { return s_opened(book); }));
            s_expectNamed(layout.toStdString() + " address book", true);
            QMetaObject::invokeMethod(book, "close");
            ASSERT_TRUE(s_wait([&]() { return !s_opened(book); }));
        }
        // The node-mode dialog: its choice named by its label, not by the mode it shows.
        if (QObject* modes = s_find("popupNodeMode")) {
            QMetaObject::invokeMethod(modes, "open");
            ASSERT_TRUE(s_wait([&]() { return s_opened(modes); }));
            s_expectNamed(layout.toStdString() + " node mode", true);
            EXPECT_TRUE(s_hasControl(QString::number(QAccessible::ComboBox), "Node mode"));
            QMetaObject::invokeMethod(modes, "close");
            ASSERT_TRUE(s_wait([&]() { return !s_opened(modes); }));
        }
        // A message: its dialog named by its title, its words heard (rich text read plainly).
        if (wide)
            ASSERT_TRUE(s_find("popupNotifySocket"));
        if (QObject* message = wide ? s_find("popupNotifySocket") : nullptr) {
            message->setProperty("title", "Node unreachable");
            message->setProperty("text", "The node did not <b>answer</b>.");
            QMetaObject::invokeMethod(message, "open");
            ASSERT_TRUE(s_wait([&]() { return s_opened(message); }));
            s_expectNamed(layout.toStdString() + " message", true);
            EXPECT_TRUE(s_texts().contains("The node did not answer.")) << s_texts().join(" | ").toStdString();
            bool named = false;
            for (const Control& c : s_controls())
                named |= c.role == QString::number(QAccessible::Dialog) && c.name == "Node unreachable";
            EXPECT_TRUE(named) << "the message's dialog is not named by its title";
            QMetaObject::invokeMethod(message, "close");
            ASSERT_TRUE(s_wait([&]() { return !s_opened(message); }));
        }
        // An approval: its copy signs say what they copy without the label's colon, and its
        // view toggle is read without its glyph.
        const QVariantMap data{
            {"head", "Transfer of tokens to another wallet"},
            {"body", QVariantList{QVariantMap{{"name", "Wallet name:"}, {"info", "reader"}, {"copyButton", false}},
                                  QVariantMap{{"name", "Wallet addr.:"}, {"info", kA11yAddress}, {"copyButton", true}},
                                  QVariantMap{{"name", "Network:"}, {"info", "Dunmoor"}, {"copyButton", false}},
                                  QVariantMap{{"name", "Validator fee:"}, {"info", "0.05"}, {"additionalInfo", "ZORB"},
                                              {"copyButton", false}, {"cost", true}},
                                  QVariantMap{{"name", "Network fee:"}, {"info", "0.002"}, {"additionalInfo", "ZORB"},
                                              {"copyButton", false}, {"cost", true}}}},
            {"rawParams", QVariantMap{{"network", "Dunmoor"}}}};
        const auto expectCost = [&](const std::string& where) {
            // What it costs, where it goes and on which network, heard before Confirm.
            const QStringList texts = s_texts();
            for (const QString& row : {QStringLiteral("Validator fee: 0.05 ZORB"), QStringLiteral("Network fee: 0.002 ZORB"),
                                       QStringLiteral("Network: Dunmoor"), QStringLiteral("Wallet addr.: ") + kA11yAddress})
                EXPECT_TRUE(texts.contains(row)) << where << ": " << row.toStdString() << " not in " << texts.join(" | ").toStdString();
        };
        if (QObject* approval = wide ? s_find("popupWeb3Confirm") : nullptr) {
            // Opened from Send (clicked: its focus shows no ring), it has the keyboard on its
            // first control, ring shown; closed, the keyboard is back on Send, ring shown.
            auto* opener = qobject_cast<QQuickItem*>(s_find("walletSendButton"));
            ASSERT_TRUE(opener);
            opener->forceActiveFocus(Qt::MouseFocusReason);
            QMetaObject::invokeMethod(approval, "openWithData", Q_ARG(QVariant, QVariant(data)));
            ASSERT_TRUE(s_wait([&]() { return s_opened(approval); }));
            EXPECT_TRUE(s_wait([&]() {
                QQuickItem* focused = s_window()->activeFocusItem();
                return focused && s_inOverlay(focused) && focused->property("visualFocus").toBool();
            })) << "focus on " << (s_window()->activeFocusItem() ? s_where(s_window()->activeFocusItem()).toStdString() : "nothing");
            s_expectNamed(layout.toStdString() + " approval", true);
            s_shot("approval-" + layout);
            EXPECT_TRUE(s_hasControl(button, "Copy Wallet addr.")) << "the copy sign reads the label's colon";
            EXPECT_TRUE(s_hasControl(button, "Details"));
            expectCost(layout.toStdString() + " approval");
            // Its technical view: the JSON text and its copy sign named too.
            QMetaObject::invokeMethod(s_find("confirmationModeToggle"), "clicked");
            ASSERT_TRUE(s_wait([]() { return s_a11yShown("confirmationJson"); }));
            s_expectNamed(layout.toStdString() + " approval, technical view", true);
            EXPECT_TRUE(s_hasControl(edit, "Technical"));
            EXPECT_TRUE(s_hasControl(button, "Copy the JSON"));
            QMetaObject::invokeMethod(s_find("confirmationCancel"), "clicked");
            ASSERT_TRUE(s_wait([&]() { return !s_opened(approval); }));
            EXPECT_TRUE(s_wait([&]() { return s_window()->activeFocusItem() == opener && opener->property("visualFocus").toBool(); }))
                << "focus on " << (s_window()->activeFocusItem() ? s_where(s_window()->activeFocusItem()).toStdString() : "nothing");
        }
        // The compact approval sheet: the same rows and cost, heard in the bottom sheet.
        if (!wide) {
            QObject* sheet = s_find("confirmationSheet");
            QObject* bottom = s_find("bottomPopup");
            ASSERT_TRUE(sheet && bottom);
            QMetaObject::invokeMethod(main, "queueConfirmation",
                                      Q_ARG(QVariant, QVariant(QVariantMap{{"data", data}, {"key", "a11y"}})));
            ASSERT_TRUE(s_wait([&]() { return s_opened(bottom) && s_a11yShown("confirmationSheet"); }));
            s_expectNamed(layout.toStdString() + " approval sheet", true);
            expectCost(layout.toStdString() + " approval sheet");
            QMetaObject::invokeMethod(sheet, "answer", Q_ARG(QVariant, false));
            ASSERT_TRUE(s_wait([&]() { return !s_opened(bottom); }));
        }
        // A new wallet: its name field and, on the next step, the seed words, each named.
        if (wide) {
            QMetaObject::invokeMethod(s_find("walletTab"), "createWallet");
            ASSERT_TRUE(s_wait([]() { return s_a11yShown("createWalletName"); }));
            s_expectNamed(layout.toStdString() + " new wallet");
            EXPECT_TRUE(s_hasControl(edit, "Name of wallet"));
            s_find("createWalletName")->setProperty("text", "fresh");
            s_find("createWalletReminder")->setProperty("checked", true);
            QMetaObject::invokeMethod(s_find("createWalletNext"), "clicked");
            ASSERT_TRUE(s_wait([]() { return s_a11yShown("recoveryWord_0"); }, 10000));
            s_expectNamed(layout.toStdString() + " seed words");
            EXPECT_TRUE(s_hasControl(edit, "Word 1"));
            EXPECT_TRUE(s_hasControl(edit, "Word 24"));
            QMetaObject::invokeMethod(s_find("walletTab"), "popPage");
            // The wallet's own pickers: the import's and the export's, its "File name" named.
            for (const char* picker : {"importWalletDialog", "exportWalletDialog"}) {
                QObject* dialog = s_find(QLatin1String(picker));
                ASSERT_TRUE(dialog) << picker;
                // The save dialog is an item holding its picker popup.
                QObject* popup = dialog->inherits("QQuickPopup") ? dialog : dialog->findChild<QObject*>(QLatin1String(picker) + QLatin1String("Files"));
                ASSERT_TRUE(popup) << picker;
                QMetaObject::invokeMethod(dialog, "open");
                ASSERT_TRUE(s_wait([&]() { return s_opened(popup); })) << picker;
                s_expectNamed(layout.toStdString() + " " + picker, true);
                if (QByteArray(picker) == "exportWalletDialog")
                    EXPECT_TRUE(s_hasControl(edit, "File name"));
                QMetaObject::invokeMethod(popup, "close");
                ASSERT_TRUE(s_wait([&]() { return !s_opened(popup); })) << picker;
            }
        }
                open(wide ? "TX explorer" : "Transactions");
        ASSERT_TRUE(s_wait([&]() { return s_a11yShown(wide ? "historySearchField" : "historyScreenVertical"); }, 20000));
        ASSERT_TRUE(s_wait([]() { return s_hasControl(QString::number(QAccessible::Button), "Open in the explorer"); }, 20000));
        s_expectNamed(layout.toStdString() + " TX explorer");
        if (wide)
            EXPECT_TRUE(s_hasControl(edit, "Search transactions"));
        // The status filter is a choice of a group, on both layouts (the compact one's chips were tabs).
        EXPECT_TRUE(s_hasControl(QString::number(QAccessible::RadioButton), "Pending"));
        EXPECT_FALSE(s_hasControl(QString::number(QAccessible::PageTab), "Pending"));

        open("Settings");
        ASSERT_TRUE(s_wait([]() { return s_a11yShown("settingsScreen"); }, 20000));
        EXPECT_TRUE(s_wait([]() { return s_selectedTabs().contains("Settings") && !s_selectedTabs().contains("Wallet"); }))
            << s_selectedTabs().join(",").toStdString();
        s_expectNamed(layout.toStdString() + " Settings");

        // The desktop's other pages of Light mode.
        if (wide) {
            for (const auto& [tag, shown] : {std::pair{"Tokens", "tokensTab"}, std::pair{"Certificates", "certSearchField"},
                                             std::pair{"Logs", "logsScreen"}}) {
                open(tag);
                ASSERT_TRUE(s_wait([shown = QString::fromLatin1(shown)]() { return s_a11yShown(shown); }, 20000)) << tag;
                s_expectNamed(layout.toStdString() + " " + tag);
                if (QByteArray(tag) == "Certificates") {
                    // Its Create panel: the close sign and each choice named by its label.
                    QMetaObject::invokeMethod(s_find("certificatesTab"), "openCreate", Q_ARG(QVariant, false));
                    ASSERT_TRUE(s_wait([]() { return s_a11yShown("certCreateForm"); }));
                    s_expectNamed(layout.toStdString() + " Certificates, Create");
                    for (const char* label : {"Signature type", "Using the seed phrase"})
                        EXPECT_TRUE(s_hasControl(QString::number(QAccessible::ComboBox), QLatin1String(label))) << label;
                    EXPECT_TRUE(s_hasControl(button, "Close"));
                    QMetaObject::invokeMethod(s_find("certCreateClose"), "clicked");
                }
            }
        }
        open(wide ? "dApps" : "Web");
        ASSERT_TRUE(s_wait([]() { return s_a11yShown("dappsScreen"); }, 20000));
        s_expectNamed(layout.toStdString() + " dApps");
        open("Wallet");
    }
    s_a11yLayout("horizontal");
}

// Every focus ring, as drawn, has at least 3:1 against what lies on both sides of it (WCAG 2.2,
// 1.4.11 and 2.4.7), on the main screens and in a popup of both layouts, keyboard only; and its
// colour has as much against every surface of the window's theme. Fusion's ring, its highlight's
// dark teal on a dark frame, had 2.3:1 against a button's face.
TEST(ShellAccessibleTest, FocusRingsStandOutFromWhatIsAroundThemInBothLayouts)
{
    Shell& s = s_a11yApp();
    s.app->setNodeMode(2);
    QStringList faults;
    int measured = 0;
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        const bool wide = layout == "horizontal";
        const std::string name = layout.toStdString();
        QQuickItem* main = s_a11yWalletPage(layout);
        ASSERT_TRUE(main);
        auto open = [&](const char* tag) { QMetaObject::invokeMethod(main, "openTab", Q_ARG(QVariant, QString::fromLatin1(tag))); };
        s_window()->requestActivate();
        QTest::qWait(50);
        faults << s_ringFaults(name + " Wallet", 60, measured);
        // A popup: the transfer, its fields and buttons on the card.
        QObject* transfer = s_a11yOpenTransfer(wide);
        ASSERT_TRUE(transfer);
        faults << s_ringFaults(name + " Send", 25, measured);
        QMetaObject::invokeMethod(transfer, "close");
        ASSERT_TRUE(s_wait([&]() { return !transfer->property("opened").toBool(); }));
        open("Settings");
        ASSERT_TRUE(s_wait([]() { return s_a11yShown("settingsScreen"); }, 20000));
        // The compact layout fades the page it leaves out: measured once it is gone.
        s_wait([]() { return !s_a11yShown(QStringLiteral("walletPage")); }, 3000);
        faults << s_ringFaults(name + " Settings", 60, measured);
        open("Wallet");
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    EXPECT_GT(measured, 20) << "rings measured";
    // The rings' colours against the theme's surfaces, read from the window's theme.
    QObject* theme = s_window()->property("currTheme").value<QObject*>();
    ASSERT_TRUE(theme);
    ASSERT_FALSE(s_ringColours().isEmpty());
    for (const QRgb ring : s_ringColours())
        for (const char* surface : {"background", "panel", "menu"}) {
            const QColor colour = theme->property(surface).value<QColor>();
            ASSERT_TRUE(colour.isValid()) << surface;
            EXPECT_GE(s_contrast(QColor(ring), colour), 3.0) << QColor(ring).name().toStdString() << " on " << surface;
        }
    s_a11yLayout("horizontal");
}

// Every popup opened from the keyboard starts with its first control focused and its ring shown
// (at least 3:1 against what is around it), and when it closes (Escape) the keyboard is back on the control that opened it, ring shown;
// in both layouts. (The approval opened by a click is in the walk above.)
TEST(ShellAccessibleTest, EachPopupOpensOnItsFirstControlAndGivesTheKeyboardBackToItsOpener)
{
    Shell& s = s_a11yApp();
    s.app->setNodeMode(2);
    struct Case { const char* layout; const char* opener; const char* popup; };
    const Case cases[] = {
        {"horizontal", "walletSettingsButton", "walletControlsPopup"},
        {"horizontal", "walletSendButton", "batchTransactionPopup"},
        {"horizontal", "walletQr_Pravon", "addressQrPopup"},
        {"horizontal", "walletWeb3Button", "web3ConnectPopup"},
        {"vertical", "walletSettingsButton", "walletSettingsSheet"},
        {"vertical", "walletTokenRow_ZORB", "walletTokenSheet"},
        {"vertical", "walletReceiveButton", "walletReceivePopup"},
        {"vertical", "walletAddressBookButton", "addressBookPopup"},
    };
    const auto seen = [](QQuickItem* item) {
        return item && (item->property("visualFocus").toBool() || s_ringOf(item) != nullptr);
    };
    const auto focusedName = []() {
        QQuickItem* f = s_window()->activeFocusItem();
        return f ? s_where(f).toStdString() : std::string("nothing");
    };
    QString shownLayout;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.popup);
        if (shownLayout != QLatin1String(c.layout)) {
            shownLayout = QLatin1String(c.layout);
            ASSERT_TRUE(s_a11yWalletPage(shownLayout));
            s_window()->requestActivate();
        }
        auto* opener = qobject_cast<QQuickItem*>(s_find(QLatin1String(c.opener)));
        ASSERT_TRUE(opener);
        ASSERT_TRUE(s_wait([&]() { return opener->isVisible() && opener->isEnabled(); }));
        // On the opener as by Tab, then Space presses it (a tile takes Space at once).
        opener->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(s_wait([&]() { return s_window()->activeFocusItem() == opener; }));
        QTest::keyClick(s_window(), Qt::Key_Space);
        QObject* popup = s_find(QLatin1String(c.popup));
        ASSERT_TRUE(s_wait([&]() { return popup || (popup = s_find(QLatin1String(c.popup))); }));
        ASSERT_TRUE(s_wait([&]() { return s_opened(popup); }));
        EXPECT_TRUE(s_wait([&]() {
            QQuickItem* f = s_window()->activeFocusItem();
            return f && s_inOverlay(f) && f->isVisible() && seen(f);
        })) << "focus on " << focusedName();
        QQuickItem* first = s_window()->activeFocusItem();
        s_shot(QStringLiteral("popup-%1-%2").arg(QLatin1String(c.layout), QLatin1String(c.popup)));
        if (QQuickItem* ring = first ? s_ringOf(first) : nullptr) {
            QTest::qWait(150);  // a ring cut by its view looks again once it has scrolled in
            QString detail;
            EXPECT_GE(s_ringContrast(ring, s_window()->grabWindow(), &detail), 3.0) << detail.toStdString();
        }
        // The first control: Shift+Tab from it leaves it (the popup's last), and Tab comes back.
        QTest::keyClick(s_window(), Qt::Key_Backtab);
        QTest::keyClick(s_window(), Qt::Key_Tab);
        EXPECT_EQ(s_window()->activeFocusItem(), first) << "focus on " << focusedName();
        QTest::keyClick(s_window(), Qt::Key_Escape);
        ASSERT_TRUE(s_wait([&]() { return !s_opened(popup); }));
        EXPECT_TRUE(s_wait([&]() { return s_window()->activeFocusItem() == opener && seen(opener); }))
            << "focus on " << focusedName();
    }
    s_a11yLayout("horizontal");
}

// A notice open while the language is switched, in both layouts: its buttons are made anew in
// the other language, and the keyboard is on the new first button, ring shown (it was left on
// the popup itself, where nothing shows, and neither Tab's start nor Space was where the user
// saw it); back in the first language the same; Escape still closes it, and the keyboard goes
// back, ring shown, to the control that had it when the notice came.
TEST(ShellAccessibleTest, EachPopupNoticeKeepsTheKeyboardOnItsButtonThroughALanguageSwitch)
{
    Shell& s = s_a11yApp();
    s.app->setNodeMode(2);
    // The language the process started in (the settings' language, which the translator
    // does not report back), then another.
    QString start = s_gui()->translator()->getLanguage();
    if (start.isEmpty())
        start = qEnvironmentVariable("ZYR_TEST_LANGUAGE", QStringLiteral("en"));
    const QString other = start == QLatin1String("en") ? QStringLiteral("ru") : QStringLiteral("en");
    const auto focusedName = []() {
        QQuickItem* f = s_window()->activeFocusItem();
        return f ? s_where(f).toStdString() : std::string("nothing");
    };
    for (const char* layout : {"horizontal", "vertical"}) {
        SCOPED_TRACE(layout);
        ASSERT_TRUE(s_a11yWalletPage(QLatin1String(layout)));
        s_window()->requestActivate();
        auto* opener = qobject_cast<QQuickItem*>(s_find(QStringLiteral("walletSettingsButton")));
        ASSERT_TRUE(opener);
        ASSERT_TRUE(s_wait([&]() { return opener->isVisible() && opener->isEnabled(); }));
        opener->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(s_wait([&]() { return s_window()->activeFocusItem() == opener; }));
        // A notice that comes by itself (a refused connection), over the page.
        QObject* notice = s_find(QStringLiteral("popupWalletConnectRefused"));
        ASSERT_TRUE(notice);
        notice->setProperty("text", QStringLiteral("The dApp's connection was refused."));
        QMetaObject::invokeMethod(notice, "open");
        ASSERT_TRUE(s_wait([&]() { return s_opened(notice); }));
        auto* row = s_findItem(notice->property("contentItem").value<QQuickItem*>(), QStringLiteral("popupButtons"));
        ASSERT_TRUE(row);
        const auto onButton = [&]() {
            return s_wait([&]() {
                QQuickItem* f = s_window()->activeFocusItem();
                return f && f->parentItem() == row && f->isVisible() && f->property("visualFocus").toBool();
            });
        };
        EXPECT_TRUE(onButton()) << "focus on " << focusedName();
        for (const QString& code : {other, start}) {
            SCOPED_TRACE(code.toStdString());
            QQuickItem* before = s_window()->activeFocusItem();
            s_gui()->translator()->setLanguage(code);
            EXPECT_TRUE(onButton()) << "focus on " << focusedName();
            EXPECT_NE(s_window()->activeFocusItem(), before) << "the button was not made anew";
            s_shot(QStringLiteral("notice-language-%1-%2").arg(QLatin1String(layout), code));
        }
        QTest::keyClick(s_window(), Qt::Key_Escape);
        ASSERT_TRUE(s_wait([&]() { return !s_opened(notice); }));
        EXPECT_TRUE(s_wait([&]() {
            return s_window()->activeFocusItem() == opener && opener->property("visualFocus").toBool();
        })) << "focus on " << focusedName();
    }
    s_a11yLayout("horizontal");
}

// A popup that opens while another holds the keyboard, under it by the order the layout gives
// them (a start's "Web3 Start Failed" behind "Select Node mode"): it comes on top with the
// keyboard on its first control, ring shown; Escape closes it, and the keyboard is seen again on
// the popup beneath; that one closed, it is seen on the page. In both layouts. ("Web3 Start
// Failed" opened beneath the choice and took the keyboard there, out of sight; Escape did
// nothing, and after its OK the choice had it with no ring.)
TEST(ShellAccessibleTest, EachPopupOpenedOverAnotherHasTheKeyboardOnTopAndGivesItBackSeen)
{
    Shell& s = s_a11yApp();
    s.app->setNodeMode(2);
    const auto overlayChild = [](QQuickItem* item) {
        for (; item && item->parentItem(); item = item->parentItem())
            if (item->parentItem()->inherits("QQuickOverlay"))
                return item;
        return static_cast<QQuickItem*>(nullptr);
    };
    const auto popupItem = [&](QObject* popup) {
        return popup ? overlayChild(popup->property("contentItem").value<QQuickItem*>()) : nullptr;
    };
    const auto focusedName = []() {
        QQuickItem* f = s_window()->activeFocusItem();
        return f ? s_where(f).toStdString() + (f->property("visualFocus").toBool() ? " (ring)" : " (no ring)")
                 : std::string("nothing");
    };
    const auto seenIn = [&](QObject* popup) {
        QQuickItem* f = s_window()->activeFocusItem();
        return f && f->isVisible() && overlayChild(f) == popupItem(popup) && f->property("visualFocus").toBool();
    };
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        QQuickItem* main = s_a11yLayout(layout);
        ASSERT_TRUE(main);
        s_window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(s_window()));
        main->setProperty("web3ErrorDismissed", false);
        QMetaObject::invokeMethod(main, "openNodeModeChoice");
        QObject* modes = s_find("popupNodeMode");
        ASSERT_TRUE(s_wait([&]() { return s_opened(modes); }));
        ASSERT_TRUE(s_wait([&]() { return seenIn(modes); })) << "focus on " << focusedName();

        emit s.app->serviceController()->web3ServerStartError("Address in use");
        QObject* failed = s_find("web3ErrorPopup");
        ASSERT_TRUE(s_wait([&]() { return s_opened(failed); }));
        QQuickItem* failedItem = popupItem(failed);
        QQuickItem* modesItem = popupItem(modes);
        ASSERT_TRUE(failedItem && modesItem);
        EXPECT_TRUE(s_wait([&]() { return seenIn(failed); })) << "focus on " << focusedName();
        EXPECT_GT(failedItem->z(), modesItem->z()) << "drawn under the node-mode choice";
        s_shot(QStringLiteral("popup-over-popup-%1").arg(layout));

        QTest::keyClick(s_window(), Qt::Key_Escape);
        ASSERT_TRUE(s_wait([&]() { return !s_opened(failed); })) << "Escape left it open";
        EXPECT_FALSE(main->property("web3ErrorDismissed").toBool());
        EXPECT_TRUE(s_opened(modes));
        EXPECT_TRUE(s_wait([&]() {
            QQuickItem* f = s_window()->activeFocusItem();
            return seenIn(modes) && f->objectName() == QLatin1String("nodeModeSelector");
        })) << "focus on " << focusedName();

        QTest::keyClick(s_window(), Qt::Key_Return);
        ASSERT_TRUE(s_wait([&]() { return !s_opened(modes); }));
        EXPECT_TRUE(s_wait([&]() {
            QQuickItem* f = s_window()->activeFocusItem();
            return f && f->isVisible() && !s_inOverlay(f) && (f->property("visualFocus").toBool() || s_ringOf(f));
        })) << "focus on " << focusedName();
    }
    s_a11yLayout("horizontal");
}

// Where the keyboard goes once a popup's own step is over, seen each time, in both layouts: a
// transfer refused by its check is on the field it found wrong ("Invalid recipient address"
// left it on Send), and the save picker closed by Escape gives it back to "Save QR image" with
// its ring (it came back with none).
TEST(ShellAccessibleTest, EachPopupStepLeavesTheKeyboardSeenWhereTheUserGoesOn)
{
    Shell& s = s_a11yApp();
    s.app->setNodeMode(2);
    const auto seen = [](QQuickItem* item) {
        QQuickItem* f = s_window()->activeFocusItem();
        for (QQuickItem* up = f; up && up != item; up = up->parentItem())
            if (!up->parentItem())
                return false;
        return f && f->isVisible() && (f->property("visualFocus").toBool() || s_ringOf(f) || s_ringOf(item));
    };
    const auto focusedName = []() {
        QQuickItem* f = s_window()->activeFocusItem();
        return f ? s_where(f).toStdString() + (f->property("visualFocus").toBool() ? " (ring)" : " (no ring)")
                 : std::string("nothing");
    };
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        const bool wide = layout == "horizontal";
        ASSERT_TRUE(s_a11yWalletPage(layout));
        s_window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(s_window()));

        QObject* transfer = s_a11yOpenTransfer(wide);
        ASSERT_TRUE(transfer);
        QQuickItem* address = s_item("transferAddress_0");
        QQuickItem* amount = s_item("transferAmount_0");
        QQuickItem* send = s_item("batchTransactionPopupAccept");
        ASSERT_TRUE(address && amount && send);
        address->setProperty("text", "not-an-address");
        amount->setProperty("text", "1");
        send->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(s_window(), Qt::Key_Space);
        ASSERT_TRUE(s_wait([]() { return s_a11yShown("transferError"); }));
        EXPECT_TRUE(transfer->property("opened").toBool());
        EXPECT_TRUE(s_wait([&]() { return seen(address); })) << "focus on " << focusedName();
        s_shot(QStringLiteral("transfer-refused-address-%1").arg(layout));
        // An amount it cannot take: on the amount.
        address->setProperty("text", QString::fromStdString(
                                         ZyrWalletInterface::getAddressFromHash("0x" + std::string(64, '1'), "sig_dil", "Dunmoor")));
        amount->setProperty("text", "0");
        send->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(s_window(), Qt::Key_Space);
        ASSERT_TRUE(s_wait([]() { return s_a11yShown("transferError"); }));
        EXPECT_TRUE(s_wait([&]() { return seen(amount); })) << "focus on " << focusedName();
        QMetaObject::invokeMethod(transfer, "close");
        ASSERT_TRUE(s_wait([&]() { return !transfer->property("opened").toBool(); }));

        auto* opener = qobject_cast<QQuickItem*>(s_find(wide ? "walletQr_Pravon" : "walletReceiveButton"));
        ASSERT_TRUE(opener);
        opener->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(s_window(), Qt::Key_Space);
        QObject* qr = nullptr;
        ASSERT_TRUE(s_wait([&]() { return s_opened(qr = s_find(wide ? "addressQrPopup" : "walletReceivePopup")); }));
        QQuickItem* save = nullptr;
        ASSERT_TRUE(s_wait([&]() { return (save = s_item("addressQrSaveButton")) && save->isVisible() && save->isEnabled(); }));
        save->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(s_window(), Qt::Key_Space);
        QObject* picker = nullptr;
        ASSERT_TRUE(s_wait([&]() {
            QObject* dialog = s_find("addressQrSaveDialog");
            return s_opened(picker = dialog ? dialog->property("fileDialog").value<QObject*>() : nullptr);
        }));
        QTest::qWait(50);
        QTest::keyClick(s_window(), Qt::Key_Escape);
        ASSERT_TRUE(s_wait([&]() { return !s_opened(picker); }));
        EXPECT_TRUE(s_opened(qr));
        EXPECT_TRUE(s_wait([&]() { return s_window()->activeFocusItem() == save && seen(save); })) << "focus on " << focusedName();
        s_shot(QStringLiteral("save-picker-closed-%1").arg(layout));
        QTest::keyClick(s_window(), Qt::Key_Escape);
        ASSERT_TRUE(s_wait([&]() { return !s_opened(qr); }));
    }
    s_a11yLayout("horizontal");
}


// What a screen reader user hears where a sighted user reads, in both layouts (and, run again
// in Russian and Portuguese, in longer words): every text a popup draws is in the tree (Send
// drew its balance, fees and "Invalid recipient address" and gave none of them out); a check's
// error is the description of the field the keyboard goes to, and told as an alert; a password
// field is read as one, named, and gives out dots, never what was typed (its value held the
// password in clear); a popup closed from the keyboard leaves the keyboard on its opener at once;
// a removed recipient's button passes the keyboard on to a control of the popup (it was left on
// the popup itself); a choice is read checked as it is drawn (the compact network chooser read
// both networks unchecked); the compact "Networks" drawer opens with the keyboard on a control
// of its own.
TEST(ShellAccessibleTest, EachPopupIsHeardAsItIsSeenKeepsItsSecretsAndLeavesTheFocusOnItsOpener)
{
    Shell& s = s_a11yApp();
    s.app->setNodeMode(2);
    s_recordEvents();
    const auto focusedName = []() {
        QQuickItem* f = s_window()->activeFocusItem();
        return f ? s_where(f).toStdString() + (f->property("visualFocus").toBool() ? " (ring)" : " (no ring)")
                 : std::string("nothing");
    };
    // The texts of the popup on top that the tree does not give, once it has settled.
    const auto expectHeard = [](const std::string& where) {
        QStringList unheard;
        s_wait([&]() { return (unheard = s_unheard(s_topPopupItem(), s_controls())).isEmpty(); }, 3000);
        EXPECT_TRUE(unheard.isEmpty()) << where << ":\n  " << unheard.join("\n  ").toStdString();
    };
    const auto description = [](QQuickItem* item) {
        QAccessibleInterface* iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return iface ? iface->text(QAccessible::Description) : QString();
    };
    // Closed by the key pressed, with the keyboard on `opener` as soon as it is closed (the
    // queued calls the closing made have run, nothing waited for), its ring shown.
    const auto expectBackAtOnce = [&](QObject* popup, QQuickItem* opener, Qt::Key key, const std::string& how) {
        QTest::keyClick(s_window(), key);
        ASSERT_TRUE(s_wait([&]() { return !popup->property("visible").toBool(); })) << how;
        QCoreApplication::processEvents();
        QQuickItem* f = s_window()->activeFocusItem();
        EXPECT_TRUE(f == opener && f->property("visualFocus").toBool()) << how << ": focus on " << focusedName();
    };
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        const bool wide = layout == "horizontal";
        QQuickItem* main = s_a11yWalletPage(layout);
        ASSERT_TRUE(main);
        s_window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(s_window()));

        // A button pressed by the screen reader's own action does what a click does (the
        // action was taken and nothing happened).
        if (wide) {
            QAccessibleInterface* sendButton = QAccessible::queryAccessibleInterface(s_item("walletSendButton"));
            ASSERT_TRUE(sendButton && sendButton->actionInterface());
            sendButton->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QObject* opened = s_find("batchTransactionPopup");
            ASSERT_TRUE(opened);
            EXPECT_TRUE(s_wait([&]() { return s_opened(opened); })) << "Press did not press Send";
            QMetaObject::invokeMethod(opened, "close");
            ASSERT_TRUE(s_wait([&]() { return !s_opened(opened); }));
        }
        // Send: its texts heard; a refused address is the address field's description, where
        // the keyboard goes, and told as an alert.
        QObject* transfer = s_a11yOpenTransfer(wide);
        ASSERT_TRUE(transfer);
        expectHeard("Send");
        QQuickItem* address = s_item("transferAddress_0");
        QQuickItem* send = s_item("batchTransactionPopupAccept");
        QQuickItem* error = s_item("transferError");
        ASSERT_TRUE(address && send && error);
        address->setProperty("text", "not-an-address");
        s_item("transferAmount_0")->setProperty("text", "1");
        s_events().clear();
        send->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(s_window(), Qt::Key_Space);
        ASSERT_TRUE(s_wait([&]() { return error->isVisible() && s_window()->activeFocusItem() == address; }))
            << "focus on " << focusedName();
        const QString refused = error->property("text").toString();
        EXPECT_EQ(description(address).toStdString(), refused.toStdString());
        EXPECT_TRUE(s_wait([&]() { return s_alerted(error); })) << "the error was not told";
        EXPECT_TRUE(s_texts().contains(refused)) << s_texts().join(" | ").toStdString();
        expectHeard("Send, refused");
        // An amount the field cannot read: the amount field says why.
        address->setProperty("text", "");
        QQuickItem* amount = s_item("transferAmount_0Input");
        ASSERT_TRUE(amount);
        amount->setProperty("text", "1.2.3");
        const QString unread = s_item("transferAmount_0")->property("error").toString();
        ASSERT_FALSE(unread.isEmpty());
        EXPECT_EQ(description(amount).toStdString(), unread.toStdString());
        expectHeard("Send, amount unread");
        // A recipient removed from the keyboard: its row goes with the button that had the
        // keyboard, which passes at once to a control of the popup, not to the popup itself.
        QMetaObject::invokeMethod(s_find("transferAddRecipient"), "clicked");
        QQuickItem* remove = nullptr;
        ASSERT_TRUE(s_wait([&]() { return (remove = s_item("transferRemove_1")) && remove->isVisible(); }));
        remove->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(s_window(), Qt::Key_Space);
        ASSERT_TRUE(s_wait([]() { return s_item("transferRemove_1") == nullptr; }));
        QCoreApplication::processEvents();
        {
            QQuickItem* f = s_window()->activeFocusItem();
            EXPECT_TRUE(f && f->activeFocusOnTab() && f->isVisible() && s_within(f, s_topPopupItem()))
                << "focus on " << focusedName();
        }
        QMetaObject::invokeMethod(transfer, "close");
        ASSERT_TRUE(s_wait([&]() { return !s_opened(transfer); }));

        // Unlock: the password typed is never given out; its prompt and its error are heard,
        // the error on the field the keyboard is on.
        QObject* unlock = s_find("activateWalletPopup");
        ASSERT_TRUE(unlock);
        QMetaObject::invokeMethod(unlock, "show", Q_ARG(QVariant, "reader"), Q_ARG(QVariant, false));
        ASSERT_TRUE(s_wait([&]() { return s_opened(unlock); }));
        QQuickItem* password = s_item("activateWalletPassword");
        ASSERT_TRUE(password);
        ASSERT_TRUE(s_wait([&]() { return s_window()->activeFocusItem() == password; })) << "focus on " << focusedName();
        const QString secret = QStringLiteral("zorbSecret42");
        for (const QChar c : secret)
            QTest::keyClick(s_window(), c.toLatin1());
        ASSERT_EQ(password->property("text").toString(), secret);
        QStringList leaks = s_secretFaults(secret);
        EXPECT_TRUE(leaks.isEmpty()) << leaks.join("\n").toStdString();
        QAccessibleInterface* field = QAccessible::queryAccessibleInterface(password);
        ASSERT_TRUE(field && field->textInterface());
        EXPECT_EQ(field->textInterface()->characterCount(), secret.size()) << "the dots are as many as drawn";
        s_events().clear();
        // The node's refusal, as if the unlock had been sent.
        unlock->setProperty("busy", true);
        QMetaObject::invokeMethod(unlock, "answered", Q_ARG(QVariant, QVariant(QVariantMap{{"error", "wrong password"}})));
        QQuickItem* wrong = s_item("activateWalletError");
        ASSERT_TRUE(wrong);
        ASSERT_TRUE(s_wait([&]() { return wrong->isVisible(); }));
        EXPECT_TRUE(s_wait([&]() { return s_window()->activeFocusItem() == password; })) << "focus on " << focusedName();
        EXPECT_EQ(description(password).toStdString(), wrong->property("text").toString().toStdString());
        EXPECT_TRUE(s_wait([&]() { return s_alerted(wrong); })) << "the wrong password was not told";
        expectHeard("Unlock, wrong password");
        leaks = s_secretFaults(secret);
        EXPECT_TRUE(leaks.isEmpty()) << leaks.join("\n").toStdString();
        QMetaObject::invokeMethod(unlock, "close");
        ASSERT_TRUE(s_wait([&]() { return !s_opened(unlock); }));

        // The approval, answered from the keyboard either way: the keyboard back on the
        // control that opened it at once.
        auto* opener = qobject_cast<QQuickItem*>(s_find(wide ? "walletSendButton" : "walletSettingsButton"));
        ASSERT_TRUE(opener);
        for (const char* answer : {"confirmationConfirm", "confirmationCancel"}) {
            SCOPED_TRACE(answer);
            opener->forceActiveFocus(Qt::TabFocusReason);
            const QVariantMap data{{"head", "Transfer of tokens to another wallet"},
                                   {"body", QVariantList{QVariantMap{{"name", "Network:"}, {"info", "Dunmoor"}}}}};
            QObject* popup = s_find(wide ? "popupWeb3Confirm" : "bottomPopup");
            ASSERT_TRUE(popup);
            if (wide)
                QMetaObject::invokeMethod(popup, "openWithData", Q_ARG(QVariant, QVariant(data)));
            else
                QMetaObject::invokeMethod(main, "queueConfirmation",
                                          Q_ARG(QVariant, QVariant(QVariantMap{{"data", data}, {"key", answer}})));
            ASSERT_TRUE(s_wait([&]() { return s_opened(popup); }));
            // It opens with the keyboard on its first control; the answer is pressed from there.
            ASSERT_TRUE(s_wait([&]() {
                QQuickItem* f = s_window()->activeFocusItem();
                return f && s_inOverlay(f) && f->property("visualFocus").toBool();
            })) << "focus on " << focusedName();
            expectHeard("approval");
            // A row is heard once, with its value ("Network: Dunmoor"), not its value again.
            EXPECT_TRUE(s_texts().contains("Network: Dunmoor")) << s_texts().join(" | ").toStdString();
            EXPECT_FALSE(s_texts().contains("Dunmoor")) << s_texts().join(" | ").toStdString();
            QQuickItem* button = nullptr;
            ASSERT_TRUE(s_wait([&]() { return (button = s_item(QLatin1String(answer))) && button->isVisible(); }));
            button->forceActiveFocus(Qt::TabFocusReason);
            expectBackAtOnce(popup, opener, Qt::Key_Space, answer);
        }

        if (wide) {
            // The Web3 panel: every button named (its QR sign had no name at all).
            QObject* web3 = s_find("web3ConnectPopup");
            ASSERT_TRUE(web3);
            QMetaObject::invokeMethod(s_find("walletWeb3Button"), "clicked");
            ASSERT_TRUE(s_wait([&]() { return s_opened(web3); }));
            s_expectNamed("Web3 panel", true);
            expectHeard("Web3 panel");
            QMetaObject::invokeMethod(web3, "close");
            ASSERT_TRUE(s_wait([&]() { return !s_opened(web3); }));
        } else {
            // The network shown is read checked, the other unchecked.
            s_expectNamed("compact Wallet");
            int checked = 0;
            for (const char* network : {"Dunmoor", "Pravon"}) {
                QQuickItem* choice = s_item(QStringLiteral("walletNetworkButton_") + QLatin1String(network));
                ASSERT_TRUE(choice);
                QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(choice);
                ASSERT_TRUE(iface);
                EXPECT_EQ(bool(iface->state().checked), choice->property("highlighted").toBool()) << network;
                checked += iface->state().checked;
            }
            EXPECT_EQ(checked, 1);
            // The "Networks" drawer: the keyboard on a control inside it, ring shown, its texts
            // heard; Escape gives the keyboard back to ☰ at once.
            auto* burger = s_item("networkDrawerButton");
            QObject* drawer = s_find("networkDrawer");
            ASSERT_TRUE(burger && drawer);
            burger->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(s_window(), Qt::Key_Space);
            ASSERT_TRUE(s_wait([&]() { return s_opened(drawer); }));
            EXPECT_TRUE(s_wait([&]() {
                QQuickItem* f = s_window()->activeFocusItem();
                return f && f->isVisible() && s_inOverlay(f) && f->property("visualFocus").toBool();
            })) << "focus on " << focusedName();
            s_expectNamed("Networks drawer", true);
            expectHeard("Networks drawer");
            expectBackAtOnce(drawer, burger, Qt::Key_Escape, "Networks drawer");
        }
    }
    s_a11yLayout("horizontal");
}

// Where the restore's word check meets the screen reader (desktop layout): a word outside the
// list is heard on its field and in the texts, the second question is heard whole, and its
// "Check the words" gives the keyboard, ringed, to the word to mend as soon as it is closed.
// (The field was read "Word 5" with its placeholder "5" as its description: the mark was red
// for the eye alone.)
TEST(ShellAccessibleTest, ARestoreWordOutsideTheListIsHeardOnItsFieldAndItsQuestionGivesTheKeyboardBack)
{
    Shell& s = s_a11yApp();
    s.app->setNodeMode(2);
    QQuickItem* main = s_a11yLayout("horizontal");
    ASSERT_TRUE(main);
    s_window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s_window()));
    QMetaObject::invokeMethod(main, "openTab", Q_ARG(QVariant, QStringLiteral("Wallet")));
    QObject* tab = nullptr;
    ASSERT_TRUE(s_wait([&]() { return (tab = s_find("walletTab")) != nullptr; }));
    QMetaObject::invokeMethod(tab, "restoreWalletFunc");
    ASSERT_TRUE(s_wait([]() { return s_a11yShown("createWalletName"); }));
    s_item("createWalletName")->setProperty("text", "heard");
    s_item("createWalletReminder")->setProperty("checked", true);
    QMetaObject::invokeMethod(s_find("createWalletNext"), "clicked");
    ASSERT_TRUE(s_wait([]() { return s_a11yShown("recoveryPanel"); }));
    // The step takes the keyboard on its first word once it is shown.
    ASSERT_TRUE(s_wait([]() { QQuickItem* first = s_item("recoveryWord_0"); return first && first->hasActiveFocus(); }));
    const QStringList words = QString("lick haze clever signify populatinx compel sister waistline various rejected flap "
                                "surfed illusory dreaded ear egg paw mix elk key hob gas fir tun").split(' ');
    QGuiApplication::clipboard()->setText(words.join(' '));
    QMetaObject::invokeMethod(s_find("recoveryPaste"), "clicked");
    const QString said = QStringLiteral("Word 5 is not in the word list.");
    ASSERT_TRUE(s_wait([&]() { return s_a11yShown("recoveryWordCheck"); }));
    QQuickItem* fifth = s_item("recoveryWord_4");
    ASSERT_TRUE(fifth);
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(fifth);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(QAccessible::Description).toStdString(), said.toStdString());
    EXPECT_EQ(field->text(QAccessible::Name).toStdString(), "Word 5");
    EXPECT_TRUE(s_texts().contains(said)) << s_texts().join(" | ").toStdString();
    s_expectNamed("restore words");

    // Next from the keyboard: the question, heard whole; "Check the words" gives the keyboard
    // to the fifth word at once.
    QQuickItem* next = s_item("recoveryNext");
    ASSERT_TRUE(next);
    ASSERT_TRUE(s_wait([&]() { return next->isEnabled(); }));
    next->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(next->hasActiveFocus());
    QObject* dialog = s_find("outsideWordsDialog");
    ASSERT_TRUE(dialog);
    QTest::keyClick(s_window(), Qt::Key_Space);
    ASSERT_TRUE(s_wait([&]() { return s_opened(dialog); })) << "focus on " << s_where(s_window()->activeFocusItem()).toStdString();
    s_expectNamed("restore question", true);
    QQuickItem* check = s_item("outsideWordsCheck");
    ASSERT_TRUE(check);
    ASSERT_TRUE(s_wait([&]() { return s_window()->activeFocusItem() == check; }));
    QTest::keyClick(s_window(), Qt::Key_Space);
    ASSERT_TRUE(s_wait([&]() { return !dialog->property("visible").toBool(); }));
    QCoreApplication::processEvents();
    QQuickItem* f = s_window()->activeFocusItem();
    // A text field has no visualFocus of its own: its ring follows a keyboard reason.
    EXPECT_TRUE(f == fifth && f->property("focusReason").toInt() == Qt::TabFocusReason)
        << "focus on " << (f ? s_where(f).toStdString() : "nothing");
    QMetaObject::invokeMethod(tab, "popPage");
    ASSERT_TRUE(s_wait([]() { return s_find("recoveryPanel") == nullptr; }));
}

namespace {

QString s_ifaceText(QQuickItem* item, QAccessible::Text t)
{
    QAccessibleInterface* iface = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return iface ? iface->text(t).simplified() : QString();
}

// What a screen reader said for the alerts `object` sent since they were last cleared.
// The application in the node mode the screens are walked in, its events to a reader recorded.
void s_a11yStartHearing()
{
    s_a11yApp().app->setNodeMode(2);
    s_recordEvents();
}

// The layout's wallet page in the active window (keys go to it), or null.
QQuickItem* s_a11yActivePage(const QString& layout)
{
    QQuickItem* main = s_a11yWalletPage(layout);
    if (!main)
        return nullptr;
    s_window()->requestActivate();
    return QTest::qWaitForWindowActive(s_window()) ? main : nullptr;
}

std::string s_focusedName()
{
    QQuickItem* f = s_window()->activeFocusItem();
    return f ? s_where(f).toStdString() : std::string("nothing");
}

// Whether `item` is drawn whole where the eye sees it: inside the window and inside every
// clipping item around it (a scrolled form's view).
bool s_a11yInView(const QQuickItem* item)
{
    const QRectF drawn = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    if (!QRectF(0, 0, s_window()->width(), s_window()->height()).contains(drawn))
        return false;
    for (const QQuickItem* up = item->parentItem(); up; up = up->parentItem())
        if (up->clip() && !up->mapRectToScene(QRectF(0, 0, up->width(), up->height())).adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn))
            return false;
    return true;
}

QStringList s_alertWords(QObject* object)
{
    QStringList out;
    for (const auto& [from, said] : s_spokenAlerts())
        if (from == object)
            out << said;
    return out;
}

}  // namespace

// An alert carries the words of the error it shows each time it is shown, in both layouts: the
// Send form's alert refused one way and then another is named by the second error and told
// again (it kept the first error's name and sent nothing more).
TEST(ShellAccessibleTest, EachAlertSpeaksTheErrorItShowsNow)
{
    s_a11yStartHearing();
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        ASSERT_TRUE(s_a11yWalletPage(layout));
        QObject* transfer = s_a11yOpenTransfer(layout == "horizontal");
        ASSERT_TRUE(transfer);
        // The tree not walked first: a reader that has not looked at the form hears it too.
        QQuickItem* address = s_item("transferAddress_0");
        QQuickItem* amount = s_item("transferAmount_0");
        QQuickItem* send = s_item("batchTransactionPopupAccept");
        QQuickItem* error = s_item("transferError");
        ASSERT_TRUE(address && amount && send && error);
        const QString valid = QString::fromStdString(
            ZyrWalletInterface::getAddressFromHash("0x" + std::string(64, '1'), "sig_dil", "Dunmoor"));
        QString before;
        for (const auto& [to, much] : {std::pair{QStringLiteral("not-an-address"), QStringLiteral("1")},
                                       std::pair{valid, QStringLiteral("0")}, std::pair{QStringLiteral("nope"), QStringLiteral("2")}}) {
            SCOPED_TRACE(to.toStdString() + " " + much.toStdString());
            address->setProperty("text", to);
            amount->setProperty("text", much);
            s_spokenAlerts().clear();
            s_shownAlerts().clear();
            QMetaObject::invokeMethod(send, "clicked");
            ASSERT_TRUE(s_wait([&]() { return error->isVisible() && !error->property("text").toString().isEmpty(); }));
            const QString now = error->property("text").toString().simplified();
            EXPECT_NE(now, before);
            EXPECT_EQ(s_ifaceText(error, QAccessible::Name).toStdString(), now.toStdString());
            EXPECT_TRUE(s_wait([&]() { return !s_alertWords(error).isEmpty(); })) << "no alert";
            const QStringList told = s_alertWords(error);
            for (const QString& said : told)
                EXPECT_EQ(said.toStdString(), now.toStdString());
            // Told as shown, once, with these words: the first error shows it, each next one
            // (the line stays shown) tells it again.
            QStringList shown;
            EXPECT_TRUE(s_wait([&]() {
                shown.clear();
                for (const auto& [from, said] : s_shownAlerts())
                    if (from == error)
                        shown << said;
                return !shown.isEmpty();
            })) << "not told as shown";
            EXPECT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
            for (const QString& said : shown)
                EXPECT_EQ(said.toStdString(), now.toStdString());
            before = now;
            s_controls();  // and again: what it keeps is what it read last
        }
        QMetaObject::invokeMethod(transfer, "close");
        ASSERT_TRUE(s_wait([&]() { return !s_opened(transfer); }));
    }
    s_a11yLayout("horizontal");
}

// A refusal the eye sees is heard, in both layouts: a new contact with an invalid address and a
// restore under a wallet name already taken. Each red line is an alert that says its words, the
// description of the field it is about, and the keyboard goes to that field (both were a red
// line only: nothing told, the description unchanged, the focus on the button), and the line is
// seen where the keyboard went, the field and its line in view once the form is laid out (the
// name's refusal lay beside Next at the foot of a form taller than its view, scrolled away as
// the keyboard went up to the name, and out of the tree).
TEST(ShellAccessibleTest, EachRefusalDrawnIsHeardOnItsField)
{
    s_a11yStartHearing();
    // `refusal` shown after `press` is pressed from the keyboard: heard on `field`.
    const auto expectHeardOn = [&](QQuickItem* press, QQuickItem* field, const QString& refusalName, const std::string& where) {
        SCOPED_TRACE(where);
        ASSERT_TRUE(press && field);
        s_controls();
        s_spokenAlerts().clear();
        press->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(s_window(), Qt::Key_Space);
        QQuickItem* refusal = nullptr;
        ASSERT_TRUE(s_wait([&]() { return (refusal = s_item(refusalName)) && refusal->isVisible(); }))
            << "nothing drawn; focus on " << s_focusedName() << " " << (refusal ? refusal->property("text").toString().toStdString() : "none");
        const QString words = refusal->property("text").toString().simplified();
        EXPECT_TRUE(s_wait([&]() { return s_alertWords(refusal).contains(words); }))
            << "not told: " << s_alertWords(refusal).join(" | ").toStdString();
        EXPECT_EQ(s_ifaceText(field, QAccessible::Description).toStdString(), words.toStdString());
        EXPECT_TRUE(s_wait([&]() { return s_window()->activeFocusItem() == field; })) << "focus on " << s_focusedName();
        // Where the line and the field are drawn is known once the form is laid out again (a line
        // just shown keeps its old place until then) and has scrolled to the keyboard.
        EXPECT_TRUE(s_wait([&]() {
            return !QQuickTest::qIsPolishScheduled(s_window()) && s_a11yInView(field) && s_a11yInView(refusal);
        })) << "out of view: the field " << s_a11yInView(field) << ", the refusal " << s_a11yInView(refusal);
        EXPECT_TRUE(s_texts().contains(words)) << s_texts().join(" | ").toStdString();
        s_expectNamed(where, s_topPopupItem() != nullptr);
        // Pressed again, the same refusal is told again.
        s_spokenAlerts().clear();
        press->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(s_window(), Qt::Key_Space);
        EXPECT_TRUE(s_wait([&]() { return s_alertWords(refusal).contains(words); })) << "not told a second time";
    };
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        const bool wide = layout == "horizontal";
        QQuickItem* main = s_a11yActivePage(layout);
        ASSERT_TRUE(main);

        // The address book: a contact whose address is no address.
        QObject* book = s_find("addressBookPopup");
        ASSERT_TRUE(book);
        QMetaObject::invokeMethod(book, "show");
        ASSERT_TRUE(s_wait([&]() { return s_opened(book); }));
        QQuickItem* name = s_item("addressBookNameField");
        QQuickItem* address = s_item("addressBookAddressField");
        ASSERT_TRUE(name && address);
        name->setProperty("text", "Dunmoor friend");
        address->setProperty("text", "not-an-address");
        expectHeardOn(s_item("addressBookSave"), address, "addressBookError", "contact with an invalid address");
        // Mended, the refusal goes and the field's own description comes back.
        address->setProperty("text", "");
        name->setProperty("text", "");
        expectHeardOn(s_item("addressBookSave"), name, "addressBookError", "contact without a name");
        EXPECT_NE(s_ifaceText(address, QAccessible::Description), s_item("addressBookError")->property("text").toString());
        QMetaObject::invokeMethod(book, "close");
        ASSERT_TRUE(s_wait([&]() { return !s_opened(book); }));

        // The restore under a name already taken: on the desktop in the wallet tab's panel, in
        // the compact layout in the wallet's start sheet.
        QObject* tab = s_find(wide ? "walletTab" : "walletStartSheet");
        ASSERT_TRUE(tab);
        if (!wide) {
            QMetaObject::invokeMethod(tab, "show");
            ASSERT_TRUE(s_wait([&]() { return tab->property("opened").toBool() && s_a11yShown("walletStartRestore"); }));
        }
        QMetaObject::invokeMethod(tab, "restoreWalletFunc");
        ASSERT_TRUE(s_wait([]() { return s_a11yShown("createWalletName"); }));
        QQuickItem* walletName = s_item("createWalletName");
        // The form takes the keyboard on its name once it is shown.
        ASSERT_TRUE(s_wait([&]() { return walletName->hasActiveFocus(); }));
        walletName->setProperty("text", "reader");
        s_item("createWalletReminder")->setProperty("checked", true);
        // On the desktop the form is taller than its view: Next is reached by scrolling down.
        if (wide) {
            QQuickItem* flick = s_item("createWalletFlick");
            ASSERT_TRUE(flick);
            ASSERT_TRUE(QQuickTest::qWaitForPolish(s_window(), zyr_test::scaled_ms(5000)));
            ASSERT_GT(flick->property("contentHeight").toDouble(), flick->height());
        }
        expectHeardOn(s_item("createWalletNext"), walletName, "createWalletNameError", "restore under a taken name");
        EXPECT_FALSE(s_a11yShown("createWalletMessage")) << "told twice";
        // A Protected wallet's short password: its line stands under the password fields.
        walletName->setProperty("text", "reader restored");
        QMetaObject::invokeMethod(s_item("createWalletProtected"), "toggle");
        QMetaObject::invokeMethod(s_item("createWalletProtected"), "toggled");
        s_item("createWalletPassword")->setProperty("text", "abc");
        expectHeardOn(s_item("createWalletNext"), s_item("createWalletPassword"), "createWalletPasswordError",
                      "restore with a short password");
        EXPECT_FALSE(s_a11yShown("createWalletMessage")) << "told twice";
        if (wide) {
            QMetaObject::invokeMethod(tab, "popPage");
        } else {
            QMetaObject::invokeMethod(tab, "close");
            ASSERT_TRUE(s_wait([&]() { return !tab->property("visible").toBool(); }));
        }
    }
    s_a11yLayout("horizontal");
}

// A combo box's list as a screen reader follows it, in both layouts: an arrow on the closed
// box opens its list and changes nothing (the Layout box switched the layout and rebuilt the
// window on the first arrow); as the highlight moves, the row it is on is told as focused and
// read by its name (the list was an unnamed dialog, the highlight silent); Return chooses it,
// Escape leaves the value as it was and the focus is told back on the box.
TEST(ShellAccessibleTest, EachComboListTellsItsHighlightedRowAndChangesOnlyOnReturn)
{
    s_a11yStartHearing();
    // The row `combo`'s open list highlights, as the tree gives it, with a focus event of its own.
    const auto expectRowHeard = [&](QQuickItem* combo, const std::string& where) {
        SCOPED_TRACE(where);
        QObject* popup = combo->property("popup").value<QObject*>();
        ASSERT_TRUE(popup);
        auto* list = popup->property("contentItem").value<QQuickItem*>();
        const int index = combo->property("highlightedIndex").toInt();
        QQuickItem* row = nullptr;
        ASSERT_TRUE(list && index >= 0);
        ASSERT_TRUE(s_wait([&]() {
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
            return row != nullptr;
        }));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(row);
        ASSERT_TRUE(iface);
        const QString drawn = row->property("text").toString().simplified();
        EXPECT_EQ(iface->text(QAccessible::Name).simplified().toStdString(), drawn.toStdString());
        EXPECT_TRUE(iface->state().focused) << "the highlighted row is not focused";
        EXPECT_TRUE(iface->state().selected) << "the highlighted row is not selected";
        bool told = false;
        for (const auto& [type, from] : s_events())
            told |= type == QAccessible::Focus && from == row;
        EXPECT_TRUE(told) << "no focus event for the row " << drawn.toStdString();
        // No other row of the list says it has the focus.
        for (int i = 0; i < combo->property("count").toInt(); ++i) {
            QQuickItem* other = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, other), Q_ARG(int, i));
            if (other && other != row)
                if (QAccessibleInterface* o = QAccessible::queryAccessibleInterface(other))
                    EXPECT_FALSE(o->state().focused) << "row " << i << " reads focused too";
        }
        // The list is named as its box.
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(list->parentItem() ? list->parentItem() : list);
        for (QAccessibleInterface* up = iface->parent(); up; up = up->parent())
            if (up->role() == QAccessible::Dialog) {
                dialog = up;
                break;
            }
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->text(QAccessible::Name).toStdString(), s_ifaceText(combo, QAccessible::Name).toStdString());
    };
    // Opens `combo`'s list from the keyboard and moves its highlight once, heard each time.
    const auto walkList = [&](QQuickItem* combo, const std::string& where) {
        ASSERT_TRUE(combo);
        combo->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(s_wait([&]() { return s_window()->activeFocusItem() == combo; })) << "focus on " << s_focusedName();
        QObject* popup = combo->property("popup").value<QObject*>();
        const int chosen = combo->property("currentIndex").toInt();
        s_events().clear();
        QTest::keyClick(s_window(), Qt::Key_Down);
        ASSERT_TRUE(s_wait([&]() { return popup->property("opened").toBool(); })) << where << ": the arrow did not open the list";
        EXPECT_EQ(combo->property("currentIndex").toInt(), chosen) << where << ": the arrow chose";
        expectRowHeard(combo, where + ", opened");
        const int count = combo->property("count").toInt();
        const int from = combo->property("highlightedIndex").toInt();
        s_events().clear();
        QTest::keyClick(s_window(), from + 1 < count ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_TRUE(s_wait([&]() { return combo->property("highlightedIndex").toInt() != from; }));
        expectRowHeard(combo, where + ", moved");
        EXPECT_EQ(combo->property("currentIndex").toInt(), chosen) << where << ": the highlight chose";
    };
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        QQuickItem* main = s_a11yActivePage(layout);
        ASSERT_TRUE(main);

        // The unlock's lifetime: Return chooses the highlighted row.
        QObject* unlock = s_find("activateWalletPopup");
        ASSERT_TRUE(unlock);
        QMetaObject::invokeMethod(unlock, "show", Q_ARG(QVariant, "reader"), Q_ARG(QVariant, false));
        ASSERT_TRUE(s_wait([&]() { return s_opened(unlock); }));
        QQuickItem* lifetime = s_item("activateWalletLifetime");
        walkList(lifetime, "Unlock for");
        const int highlighted = lifetime->property("highlightedIndex").toInt();
        s_events().clear();
        QTest::keyClick(s_window(), Qt::Key_Return);
        ASSERT_TRUE(s_wait([&]() { return !lifetime->property("popup").value<QObject*>()->property("visible").toBool(); }));
        EXPECT_EQ(lifetime->property("currentIndex").toInt(), highlighted);
        EXPECT_TRUE(s_opened(unlock)) << "Return in the list closed the unlock";
        EXPECT_TRUE(s_wait([&]() {
            for (const auto& [type, from] : s_events())
                if (type == QAccessible::Focus && from == lifetime)
                    return true;
            return false;
        })) << "the focus was not told back on the box";
        QMetaObject::invokeMethod(unlock, "close");
        ASSERT_TRUE(s_wait([&]() { return !s_opened(unlock); }));

        // The layout: Escape leaves it as it was, the window not rebuilt.
        QMetaObject::invokeMethod(main, "openTab", Q_ARG(QVariant, QStringLiteral("Settings")));
        ASSERT_TRUE(s_wait([]() { return s_a11yShown("settingsLayout"); }, 20000));
        QQuickItem* combo = s_item("settingsLayout");
        walkList(combo, "Layout");
        QTest::keyClick(s_window(), Qt::Key_Escape);
        ASSERT_TRUE(s_wait([&]() { return !combo->property("popup").value<QObject*>()->property("visible").toBool(); }));
        EXPECT_EQ(s_gui()->property("guiMode").toString(), layout);
        EXPECT_EQ(s_window()->activeFocusItem(), combo) << "focus on " << s_focusedName();
        QMetaObject::invokeMethod(main, "openTab", Q_ARG(QVariant, QStringLiteral("Wallet")));
    }
    s_a11yLayout("horizontal");
}

namespace {

// What a screen reader says of the keyboard's place `focused`: the interface of the item, or of
// the nearest item above it that has one (a reader is told of that one). A fault when it is
// unnamed, or, where the keyboard stays (not `passing` on), a pane or a layered pane (a stack of
// pages, the window's layers) where the eye sees no control: a reader said "layered pane" and
// nothing more.
QStringList s_focusHeardFaults(const QString& where, QQuickItem* focused, bool passing)
{
    QAccessibleInterface* iface = nullptr;
    for (QQuickItem* up = focused; up && !iface; up = up->parentItem())
        iface = QAccessible::queryAccessibleInterface(up);  // none for an item the tree leaves out
    if (!iface)
        return {where + QStringLiteral(" is heard as nothing")};
    const QAccessible::Role role = iface->role();
    if (!passing && (role == QAccessible::LayeredPane || role == QAccessible::Pane || role == QAccessible::Client ||
                     role == QAccessible::Window))
        return {where + QStringLiteral(" is heard as a pane '%1' (role %2 at %3)")
                            .arg(iface->text(QAccessible::Name))
                            .arg(int(role))
                            .arg(s_where(iface->object()))};
    if (iface->text(QAccessible::Name).trimmed().isEmpty())
        return {where + QStringLiteral(" has no name (role %1 at %2)").arg(int(role)).arg(s_where(iface->object()))};
    return {};
}

// The focus a reader was told of since the events were last cleared that fell on a pane or on
// nothing named (a stack of pages holding the keyboard between one page and the next).
QStringList s_paneFocusEvents(const std::string& screen)
{
    QStringList faults;
    for (const QString& fault : s_toldFocusFaults())
        faults << QString::fromStdString(screen) + QStringLiteral(": told focus on ") + fault;
    return faults;
}

// The keyboard's stops on the screen shown, Tab by Tab until the first comes round again (at
// most `limit`); each checked as it is reached, once the view holding it has had its frames to
// scroll: named, and drawn inside the window and every clipping view around it.
QStringList s_tabStopFaults(const std::string& screen, int limit, QList<QPointer<QQuickItem>>& stops)
{
    QStringList faults;
    QQuickItem* first = nullptr;
    const auto seenWhole = [](QQuickItem* item) {
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).adjusted(1, 1, -1, -1);
        if (!QRectF(0, 0, s_window()->width(), s_window()->height()).contains(r))
            return false;
        for (QQuickItem* up = item->parentItem(); up; up = up->parentItem())
            if (up->clip() && !up->mapRectToScene(QRectF(0, 0, up->width(), up->height())).contains(r))
                return false;
        return true;
    };
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(s_window(), Qt::Key_Tab);
        QQuickItem* focused = s_window()->activeFocusItem();
        if (!focused || focused == first)
            break;
        if (!first)
            first = focused;
        stops.append(focused);  // watched: a stop may go before the claims are checked
        const QString where = QString::fromStdString(screen) + QStringLiteral(": ") + s_where(focused);
        if (!s_wait([&]() { return seenWhole(focused); }, 1000))
            faults << where + QStringLiteral(" is reached by Tab outside what is shown");
        faults << s_focusHeardFaults(where + QStringLiteral(" (reached by Tab)"), focused, false);
    }
    return faults;
}

// The items of the tree that say they take the focus though Tab never goes to them (the stops
// are `stops`, an item holding the keyboard's stop, or held by it, is one with it).
QStringList s_falseFocusClaims(const std::string& screen, const QList<QPointer<QQuickItem>>& stops,
                               const std::function<bool(QQuickItem*)>& cameLater = {})
{
    QStringList faults;
    const std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* iface, int depth) {
        if (!iface || depth > 80)
            return;
        const QAccessible::State state = iface->state();
        if (state.invisible || state.offscreen)
            return;
        auto* item = qobject_cast<QQuickItem*>(iface->object());
        if (item && state.focusable && !state.disabled && !iface->object()->inherits("QQuickWindow") &&
            !(cameLater && cameLater(item))) {
            bool reached = false;
            for (QQuickItem* stop : stops)
                reached = reached || (stop && (stop == item || s_within(stop, item) || s_within(item, stop)));
            if (!reached)
                faults << QStringLiteral("%1: '%2' role %3 at %4 says it takes the focus; Tab never goes there")
                              .arg(QString::fromStdString(screen), iface->text(QAccessible::Name).left(40))
                              .arg(int(iface->role()))
                              .arg(s_where(item));
        }
        for (int i = 0; i < iface->childCount(); ++i)
            walk(iface->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(s_window()), 0);
    return faults;
}

// The places of the page the mouse presses that Tab never reaches (`stops`): a shown, enabled
// mouse area that takes clicks, in no stop and holding none. (The web dApps' cards and the native
// dApps' filter chips were such: pressed by the mouse alone, read as plain labels.)
QStringList s_mouseOnly(const std::string& screen, const QList<QPointer<QQuickItem>>& stops,
                        const std::function<bool(QQuickItem*)>& cameLater = {})
{
    QStringList faults;
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (!item->isVisible() || !item->isEnabled() || qFuzzyIsNull(item->opacity()))
            return;
        if (item->inherits("QQuickMouseArea") && item->acceptedMouseButtons() != Qt::NoButton && item->width() > 0 &&
            item->height() > 0) {
            // Only one that does something on a press (a tool tip's hover area does not).
            struct Peek : QObject {
                using QObject::isSignalConnected;
            };
            constexpr auto connected = &Peek::isSignalConnected;
            bool used = false;
            for (const char* signal : {"clicked(QQuickMouseEvent*)", "pressed(QQuickMouseEvent*)"})
                if (const int at = item->metaObject()->indexOfSignal(signal); at >= 0)
                    used = used || (item->*connected)(item->metaObject()->method(at));
            bool reached = false;
            for (QQuickItem* stop : stops)
                reached = reached || (stop && (s_within(item, stop) || s_within(stop, item->parentItem())));
            // Known and left: a log line is chosen by the mouse alone (choosing one stops the log
            // following new lines; "Pause updates" does that from the keyboard).
            const bool logLine = item->parentItem() && item->parentItem()->objectName().startsWith(QLatin1String("logsRow_"));
            if (used && !reached && !logLine && !(cameLater && cameLater(item)))
                faults << QStringLiteral("%1: %2 is pressed by the mouse, never reached by Tab")
                              .arg(QString::fromStdString(screen), s_where(item->parentItem()));
            return;
        }
        for (QQuickItem* child : item->childItems())
            walk(child);
    };
    walk(s_item(QStringLiteral("layoutLoader")));
    return faults;
}

// The rows of `list` shown in it that hold none of the keyboard's `stops`: a row a keyboard
// user cannot reach (a declined row whose only button, Explorer, is off was one).
QStringList s_rowsWithoutStop(const std::string& screen, QQuickItem* list, const QList<QPointer<QQuickItem>>& stops)
{
    QStringList faults;
    auto* view = list ? qobject_cast<QQuickItem*>(list->property("contentItem").value<QObject*>()) : nullptr;
    if (!view)
        return {QString::fromStdString(screen) + QStringLiteral(": no list")};
    const QRectF shown = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    for (QQuickItem* row : view->childItems()) {
        if (row->objectName() != QLatin1String("historyRow") || !row->isVisible() ||
            !shown.contains(row->mapRectToScene(QRectF(0, 0, row->width(), row->height())).adjusted(1, 1, -1, -1)))
            continue;
        bool reached = false;
        for (QQuickItem* stop : stops)
            reached = reached || (stop && (stop == row || s_within(stop, row)));
        if (!reached)
            faults << QString::fromStdString(screen) + QStringLiteral(": the row '%1' holds no Tab stop")
                                                           .arg(row->property("described").toString().left(60));
    }
    return faults;
}

}  // namespace

// Where Tab goes, as a screen reader and the eye follow it, in both layouts: every stop is
// named and, once reached, drawn where it can be seen (a view scrolls it in: with six last
// actions Tab reached the buttons of rows below the list and the list stayed where it was); an
// item says it takes the focus only where Tab goes (every label of the Wallet page and every log
// line did).
TEST(ShellAccessibleTest, EachTabStopIsSeenAndNamedAndTheOnlyOneClaimingTheFocus)
{
    s_a11yStartHearing();
    Shell& s = s_a11yApp();
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QJsonArray history;
    for (int i = 0; i < 7; ++i)
        history.append(HistoryTest::nodeTx(QStringLiteral("0xAB%1").arg(i), now - 60 * (i + 1)));
    // A declined one among them: its Explorer button is off, the row must still be reached.
    history.append(HistoryTest::nodeTx(QStringLiteral("0xABD"), now - 30, QStringLiteral("DECLINED")));
    // And one too old for Last actions: a history page shows it, Last actions does not.
    history.append(HistoryTest::nodeTx(QStringLiteral("0xAB9"), now - 3 * 86400));
    const int all = int(history.size());
    s.node->setHistory(kA11yAddress, history);
    QStringList faults;
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        const bool wide = layout == "horizontal";
        QQuickItem* main = s_a11yActivePage(layout);
        ASSERT_TRUE(main);
        ASSERT_TRUE(s_wait([]() { return s_a11yShown("lastAction_5"); }, 20000));
        struct Screen { const char* tag; const char* shown; };
        const std::vector<Screen> screens =
            wide ? std::vector<Screen>{{"Wallet", "lastAction_5"}, {"TX explorer", "historyFilterPanel"},
                                       {"Tokens", "tokenRow_Dunmoor_DUN"},
                                       {"Certificates", "page_Certificates"}, {"dApps", "dappsHeaderSearch"},
                                       {"Settings", "settingsScreen"}, {"Logs", "logsScreen"}}
                 : std::vector<Screen>{{"Wallet", "walletPage"}, {"Transactions", "page_Transactions"}, {"Web", "page_Web"},
                                       {"Settings", "settingsScreen"}, {"Wallet", "walletPage"}};
        for (const Screen& screen : screens) {
            const std::string name = layout.toStdString() + " " + screen.tag;
            s_events().clear();
            s_toldFocusFaults().clear();
            const QPointer<QObject> before = s_find(wide ? QStringLiteral("walletTab") : QStringLiteral("walletPage"));
            QMetaObject::invokeMethod(main, "openTab", Q_ARG(QVariant, QString::fromLatin1(screen.tag)));
            ASSERT_TRUE(s_wait([&]() { return s_a11yShown(QLatin1String(screen.shown)); }, 20000)) << name;
            // A history page lists the whole history, Last actions' rows and older ones (the
            // compact one in Russian said there were none), its rows walked with the rest.
            const QString rows = wide ? QStringLiteral("historyList") : QStringLiteral("historyListVertical");
            const bool history = screen.tag == std::string("TX explorer") || screen.tag == std::string("Transactions");
            // Once the page is shown, nothing but the page sets the filters of the shared list
            // (a filter set anew rebuilds every row, the one holding the keyboard too).
            int refiltered = 0;
            QMetaObject::Connection watch;
            if (QQuickItem* list = history ? s_item(rows) : nullptr)
                if (auto* shared = qobject_cast<QAbstractItemModel*>(list->property("model").value<QObject*>()))
                    watch = QObject::connect(shared, &QAbstractItemModel::layoutChanged, [&refiltered]() { ++refiltered; });
            // The wallets' data changes while the page left is still there (fading out, or not
            // yet gone): that page must not set the shared list's filters under this one.
            if (history)
                QMetaObject::invokeMethod(s_a11yWalletModule(), "walletsModelChanged", Q_ARG(QString, QStringLiteral("reader")));
            if (!wide)  // the compact layout fades the page it leaves out
                s_wait([&]() { return screen.tag == std::string("Wallet") || !s_a11yShown(QStringLiteral("walletPage")); }, 3000);
            // The page left is gone before the walk (it went in the middle of it, and what it
            // did as it went is what the walk must see).
            if (history && before)
                s_wait([&]() {
                    qmlEngine(main)->collectGarbage();
                    return !before;
                }, 5000);
            if (history && !s_wait([&]() {
                    QQuickItem* list = s_item(rows);
                    return list && list->isVisible() && list->property("count").toInt() == all;
                }, 20000))
                faults << QString::fromStdString(name) + QStringLiteral(": the list shows %1 of the %2 rows; '%3' said")
                                                             .arg(s_item(rows) ? s_item(rows)->property("count").toInt() : -1)
                                                             .arg(all)
                                                             .arg(s_a11yShown(QStringLiteral("historyEmpty"))
                                                                      ? s_item(QStringLiteral("historyEmpty"))->property("text").toString()
                                                                      : QString());
            // The page takes the keyboard once it is shown, a call the event loop makes later
            // (opened here without its menu entry, the keyboard was on the page that went): the
            // walk starts where it rests then. One that stays on the stack is told by the walk.
            s_wait([&]() {
                QQuickItem* f = s_window()->activeFocusItem();
                return f && !f->inherits("QQuickStackView");
            }, 3000);
            // The window asks for the versions a moment after it is made, and Settings' check
            // button waits for the answer: the walk starts once it has come.
            if (screen.tag == std::string("Settings"))
                s_wait([]() {
                    QObject* asking = s_find(QStringLiteral("versionTimer"));
                    QQuickItem* check = s_item(QStringLiteral("settingsCheckWallet"));
                    return asking && !asking->property("running").toBool() && check && check->isEnabled();
                }, 10000);
            // The commands the wallet runs by itself while the walk goes on add rows at the top of
            // the Logs page's history, above the card the walk is on: their cards came too late
            // for it (the rows' own test holds the keyboard through them).
            QSet<QString> walkedRows;
            for (int r = 0; r < ZyrCommandHistoryModel::instance()->rowCount(); ++r)
                walkedRows << ZyrCommandHistoryModel::instance()->index(r).data(ZyrCommandHistoryModel::RequestIdRole).toString();
            const auto cameLater = [&](QQuickItem* item) {
                if (screen.tag != std::string("Logs"))
                    return false;
                for (QQuickItem* up = item; up; up = up->parentItem())
                    if (auto* row = up->property("model").value<QObject*>(); row && row->property("requestId").isValid())
                        return !walkedRows.contains(row->property("requestId").toString());
                return false;
            };
            QList<QPointer<QQuickItem>> stops;
            faults << s_tabStopFaults(name, 120, stops);
            faults << s_falseFocusClaims(name, stops, cameLater);
            faults << s_mouseOnly(name, stops, cameLater);
            faults << s_paneFocusEvents(name);
            QObject::disconnect(watch);
            if (history && refiltered > 0)
                faults << QString::fromStdString(name) + QStringLiteral(": the shared list was filtered anew %1 time(s) under the shown page")
                                                             .arg(refiltered);
            if (history) {
                faults << s_rowsWithoutStop(name, s_item(rows), stops);
                // The page it came from, going, left the shared list as it was (the Wallet
                // page's last actions, made again as the page went, turned it to last actions:
                // the rows went and came again under the keyboard, and the filters chosen were lost).
                if (s_item(rows)->property("count").toInt() != all)
                    faults << QString::fromStdString(name) + QStringLiteral(": after the walk the list shows %1 of the %2 rows")
                                                                 .arg(s_item(rows)->property("count").toInt())
                                                                 .arg(all);
            }
            // And where the keyboard rests once a page has come.
            s_events().clear();
            s_toldFocusFaults().clear();
            QMetaObject::invokeMethod(main, "openTab", Q_ARG(QVariant, QStringLiteral("Wallet")));
            const QString left = QStringLiteral("page_") + QString::fromLatin1(screen.tag);
            s_wait([&]() { return screen.tag == std::string("Wallet") || !s_a11yShown(left); }, 3000);
            const auto rests = []() {
                QQuickItem* f = s_window()->activeFocusItem();
                return f && s_focusHeardFaults({}, f, false).isEmpty();
            };
            if (!s_wait(rests, 2000))
                faults << s_focusHeardFaults(QString::fromStdString(name) + QStringLiteral(" then Wallet: the keyboard rests on ") +
                                                 s_where(s_window()->activeFocusItem()), s_window()->activeFocusItem(), false);
            faults << s_paneFocusEvents(name + " then Wallet");
        }
        QMetaObject::invokeMethod(main, "openTab", Q_ARG(QVariant, QStringLiteral("Wallet")));
        // The wallet's start steps, one after another in the sheet's own stack of pages, from
        // the keyboard: each step's first control is told, never the stack between two steps.
        if (!wide) {
            QObject* sheet = s_find("walletStartSheet");
            ASSERT_TRUE(sheet);
            s_events().clear();
            s_toldFocusFaults().clear();
            QMetaObject::invokeMethod(sheet, "show");
            ASSERT_TRUE(s_wait([&]() { return sheet->property("opened").toBool() && s_a11yShown("walletStartCreate"); }));
            for (const char* step : {"createWallet", "popPage", "restoreWalletFunc", "popPage"}) {
                QMetaObject::invokeMethod(sheet, step);
                if (!s_wait([&]() {
                        QQuickItem* f = s_window()->activeFocusItem();
                        return f && f->activeFocusOnTab() && s_focusHeardFaults({}, f, false).isEmpty();
                    }, 3000))
                    faults << s_focusHeardFaults(QStringLiteral("vertical wallet start, %1: the keyboard rests on %2")
                                                     .arg(QLatin1String(step), s_where(s_window()->activeFocusItem())),
                                                 s_window()->activeFocusItem(), false);
                faults << s_paneFocusEvents(std::string("vertical wallet start, ") + step);
                s_toldFocusFaults().clear();
            }
            QMetaObject::invokeMethod(sheet, "close");
            ASSERT_TRUE(s_wait([&]() { return !sheet->property("visible").toBool(); }));
            faults << s_paneFocusEvents("vertical wallet start, closed");
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    s.node->setHistory(kA11yAddress, QJsonArray{});
    s_a11yLayout("horizontal");
}

// A start with the node mode kept ("Don't ask again"), in both layouts: no popup opens, and the
// keyboard is on a control of the page, ringed, without a Tab (nothing had it until the first
// Tab in the compact layout).
TEST(ShellAccessibleTest, EachStartWithoutAQuestionHasTheKeyboardOnThePage)
{
    s_a11yStartHearing();
    Shell& s = s_a11yApp();
    const bool asked = s.app->getDontShowNodeModeFlag();
    s.app->setDontShowNodeModeFlag(true);
    for (const QString& layout : {QStringLiteral("vertical"), QStringLiteral("horizontal")}) {
        SCOPED_TRACE(layout.toStdString());
        // The layout made anew, as at a start.
        s_gui()->setGuiMode(layout == "vertical" ? "horizontal" : "vertical");
        ASSERT_TRUE(s_waitLayout(layout == "vertical" ? "horizontalMainWindow" : "verticalMainWindow"));
        s_gui()->setGuiMode(layout);
        ASSERT_TRUE(s_waitLayout(layout == "vertical" ? "verticalMainWindow" : "horizontalMainWindow"));
        s_window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(s_window()));
        EXPECT_TRUE(s_wait([]() {
            QQuickItem* f = s_window()->activeFocusItem();
            return f && f->isVisible() && f->activeFocusOnTab() && !s_inOverlay(f) &&
                   (f->property("visualFocus").toBool() || s_ringOf(f));
        }, 10000)) << "focus on " << s_focusedName();
        EXPECT_FALSE(s_topPopupItem()) << "a popup opened";
    }
    s.app->setDontShowNodeModeFlag(asked);
    s_a11yLayout("horizontal");
}

// A change of the user's own transfer is told once, with its reason, in both layouts: a pending
// transfer that fails is heard as failed with the node's words while the keyboard is elsewhere,
// once (no second time when its row is read again), and its row's description carries the
// reason (the Pending row's said why it waited, the Error row's said nothing of why); one that
// goes out is heard as sent. (Nothing was told: the row changed in the list.)
TEST(ShellAccessibleTest, EachChangeOfTheUsersTransferIsToldOnceWithItsReason)
{
    s_a11yStartHearing();
    Shell& s = s_a11yApp();
    auto* explorer = qobject_cast<ZyrModuleTxExplorer*>(s.app->modulesController()->getModule("txExplorerModule"));
    ASSERT_TRUE(explorer);
    const QString why = QStringLiteral("zorb gate shut");  // words the failure table does not know: told as given
    int round = 0;
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        ASSERT_TRUE(s_a11yActivePage(layout));
        QObject* announcer = s_find("transferAnnouncer");
        QQuickItem* notice = s_item("windowNotice");
        QQuickItem* told = notice ? s_findItem(notice, QStringLiteral("infoBarText")) : nullptr;
        ASSERT_TRUE(announcer && told);
        ++round;
        const auto transfer = [&](const QString& hash, const QString& status, const QString& failure) {
            ZyrTxHistoryItem item;
            item.tx_hash = hash;
            item.network = "Dunmoor";
            item.wallet_addr = kA11yAddress;
            item.direction = "to";
            item.value = "1.5";
            item.token = "ZORB";
            item.status = status;
            item.tx_status = status == "Pending" ? "PROCESSING" : "ACCEPTED";
            item.failure = failure;
            item.date_to_secs = QDateTime::currentSecsSinceEpoch();
            explorer->historyModel()->mergeHistoryItems({item});
        };
        const auto seen = [&](const QString& hash) {
            return s_wait([&]() { return announcer->property("lastSeen").toMap().contains(hash); });
        };
        const auto spoken = [&](const QString& part) {
            int n = 0;
            for (const auto& [from, said] : s_spokenAlerts())
                n += from == told && said.contains(part);
            return n;
        };
        const QString failing = QStringLiteral("0xF%1").arg(round), going = QStringLiteral("0xE%1").arg(round);
        transfer(failing, "Pending", QString());
        transfer(going, "Pending", QString());
        ASSERT_TRUE(seen(failing) && seen(going));
        s_controls();
        s_spokenAlerts().clear();
        transfer(failing, "Error", QStringLiteral("Error code: -9 message: ") + why);
        EXPECT_TRUE(s_wait([&]() { return spoken(why) == 1; })) << "not told: " << s_alertWords(told).join(" | ").toStdString();
        // Its row says why, in every description that names it.
        int described = 0;
        const std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* iface, int depth) {
            if (!iface || depth > 80)
                return;
            const QString d = iface->text(QAccessible::Description);
            if (d.contains(failing)) {
                ++described;
                EXPECT_TRUE(d.contains(why)) << d.toStdString();
            }
            for (int i = 0; i < iface->childCount(); ++i)
                walk(iface->child(i), depth + 1);
        };
        EXPECT_TRUE(s_wait([&]() {
            described = 0;
            walk(QAccessible::queryAccessibleInterface(s_window()), 0);
            return described > 0;
        }, 10000)) << "no row describes the failed transfer";
        // Read again (the same verdict merged anew), it is not told again; the other one, sent, is.
        transfer(failing, "Error", QStringLiteral("Error code: -9 message: ") + why);
        transfer(going, "Sent", QString());
        EXPECT_TRUE(s_wait([&]() { return spoken(QStringLiteral("1.5 ZORB")) >= 2; }))
            << "the sent one not told: " << s_alertWords(told).join(" | ").toStdString();
        EXPECT_EQ(spoken(why), 1) << s_alertWords(told).join(" | ").toStdString();
    }
    s_a11yLayout("horizontal");
}

// A wallet's outdated signature, shown in red in its row of the wallets list, in both layouts:
// heard (the button it is now, named by its words and saying what it does, and the row's lock
// button carrying the words), reached by Tab, and taken from the keyboard: Space shows what to do
// about it. (It was a red text with a mouse area: in no name, skipped by Tab, mouse only.) The
// list is opened from the keyboard as a user opens it, from the wallet's settings button through
// "Manage wallets", and once the notice is closed the keyboard is back on that button, ring shown.
TEST(ShellAccessibleTest, EachRefusalOrStatusInAWalletsRowIsHeardAndReachedByTab)
{
    s_a11yStartHearing();
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        const bool wide = layout == "horizontal";
        ASSERT_TRUE(s_a11yActivePage(layout));
        s_a11yPutWallet(true);
        // The notice the wallets' check opens by itself for an outdated wallet, once.
        QObject* notice = s_find("popupOutdatedWallets");
        ASSERT_TRUE(notice);
        s_wait([&]() { return notice->property("opened").toBool(); }, 2000);
        QMetaObject::invokeMethod(notice, "close");
        ASSERT_TRUE(s_wait([&]() { return !notice->property("visible").toBool(); }));
        QObject* list = nullptr;
        QQuickItem* warning = nullptr;
        for (QObject* candidate : s_window()->findChildren<QObject*>("walletsListPopup"))
            if (auto* content = candidate->property("contentItem").value<QQuickItem*>())
                if (auto* found = qobject_cast<QQuickItem*>(s_findItem(content, "walletsListOutdated_reader"))) {
                    list = candidate;
                    warning = found;
                }
        ASSERT_TRUE(list && warning);
        // The settings button, then "Manage wallets" in what it opens, each pressed with Space.
        auto* opener = qobject_cast<QQuickItem*>(s_find(QStringLiteral("walletSettingsButton")));
        ASSERT_TRUE(opener);
        ASSERT_TRUE(s_wait([&]() { return opener->isVisible() && opener->isEnabled(); }));
        opener->forceActiveFocus(Qt::TabFocusReason);
        ASSERT_TRUE(s_wait([&]() { return s_window()->activeFocusItem() == opener; }));
        QTest::keyClick(s_window(), Qt::Key_Space);
        QQuickItem* manage = nullptr;
        ASSERT_TRUE(s_wait([&]() {
            manage = qobject_cast<QQuickItem*>(s_find(wide ? QStringLiteral("walletControlManage") : QStringLiteral("walletSettingsManage")));
            return manage && manage->isVisible() && s_inOverlay(manage);
        })) << "the settings button opened nothing with 'Manage wallets'";
        bool onManage = false;
        for (int i = 0; i < 20 && !onManage; ++i) {
            QTest::keyClick(s_window(), Qt::Key_Tab);
            onManage = s_window()->activeFocusItem() == manage;
        }
        ASSERT_TRUE(onManage) << "Tab never reached 'Manage wallets'; focus on " << s_focusedName();
        QTest::keyClick(s_window(), Qt::Key_Space);
        ASSERT_TRUE(s_wait([&]() { return list->property("opened").toBool() && warning->isVisible(); }));
        s_expectNamed(layout.toStdString() + " wallets list", true);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(warning);
        ASSERT_TRUE(iface);
        EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), warning->property("text").toString().toStdString());
        EXPECT_FALSE(iface->text(QAccessible::Description).isEmpty());
        auto* lock = qobject_cast<QQuickItem*>(s_findItem(list->property("contentItem").value<QQuickItem*>(), "walletsListLock_reader"));
        if (lock && lock->isVisible())
            EXPECT_EQ(QAccessible::queryAccessibleInterface(lock)->text(QAccessible::Description).toStdString(),
                      warning->property("text").toString().toStdString());
        bool reached = false;
        for (int i = 0; i < 30 && !reached; ++i) {
            QTest::keyClick(s_window(), Qt::Key_Tab);
            reached = s_window()->activeFocusItem() == warning;
        }
        EXPECT_TRUE(reached) << "Tab never reached the warning; focus on " << s_focusedName();
        if (reached) {
            QTest::keyClick(s_window(), Qt::Key_Space);
            EXPECT_TRUE(s_wait([&]() { return !list->property("visible").toBool() && notice->property("opened").toBool(); }))
                << "Space on the warning did not show what to do";
            // Closed from the keyboard, the notice leaves the keyboard where the user began.
            EXPECT_TRUE(s_wait([&]() { QQuickItem* f = s_window()->activeFocusItem(); return f && s_inOverlay(f); }))
                << "the notice has not the keyboard; focus on " << s_focusedName();
            QTest::keyClick(s_window(), Qt::Key_Escape);
            EXPECT_TRUE(s_wait([&]() { return !notice->property("visible").toBool(); })) << "Escape left the notice open";
            EXPECT_TRUE(s_wait([&]() {
                return s_window()->activeFocusItem() == opener &&
                       (opener->property("visualFocus").toBool() || s_ringOf(opener) != nullptr);
            })) << "after the notice the keyboard is on " << s_focusedName();
        }
        QMetaObject::invokeMethod(list, "close");
        QMetaObject::invokeMethod(notice, "close");
        s_wait([&]() { return !list->property("visible").toBool() && !notice->property("visible").toBool(); });
        s_a11yPutWallet();
    }
    s_a11yLayout("horizontal");
}

// A toast is an alert in the tree, in both layouts: "Address copied" after the copy sign (it was
// in no part of the tree) and "Transfer sent" after a transfer (a plain label), each told with
// its words when it shows, and again when the same notice is shown again.
TEST(ShellAccessibleTest, EachToastIsAnAlertInTheTree)
{
    s_a11yStartHearing();
    for (const QString& layout : {QStringLiteral("horizontal"), QStringLiteral("vertical")}) {
        SCOPED_TRACE(layout.toStdString());
        const bool wide = layout == "horizontal";
        ASSERT_TRUE(s_a11yActivePage(layout));
        // The notice shown with `words` is an alert of the tree, named by them, and told.
        const auto expectToast = [&](const QString& words, const std::string& where) {
            SCOPED_TRACE(where);
            QObject* alert = nullptr;
            EXPECT_TRUE(s_wait([&]() {
                for (const auto& [from, said] : s_spokenAlerts())
                    if (said == words)
                        alert = from;
                return alert != nullptr;
            })) << "not told: " << words.toStdString();
            // And told as shown with them, as a reader on the platform's bridge hears it.
            EXPECT_TRUE(s_wait([&]() {
                for (const auto& [from, said] : s_shownAlerts())
                    if (said == words)
                        return true;
                return false;
            })) << "not told as shown: " << words.toStdString();
            bool inTree = false;
            for (const Control& c : s_controls())
                inTree |= c.role == QString::number(QAccessible::AlertMessage) && c.name == words;
            EXPECT_TRUE(inTree) << "not in the tree: " << s_texts().join(" | ").toStdString();
        };
        // The copy sign of the Dunmoor address, pressed from the keyboard.
        QQuickItem* copy = nullptr;
        const std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
            if (copy || !item->isVisible())
                return;
            if (item->property("textToCopy").toString() == kA11yAddress && item->isEnabled())
                copy = item;
            for (QQuickItem* child : item->childItems())
                find(child);
        };
        find(s_window()->contentItem());
        ASSERT_TRUE(copy);
        const QString copied = copy->property("notificationText").toString();
        ASSERT_FALSE(copied.isEmpty());
        for (int shown = 0; shown < 2; ++shown) {  // the same notice twice: told twice
            s_spokenAlerts().clear();
            s_shownAlerts().clear();
            copy->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(s_window(), Qt::Key_Space);
            expectToast(copied, "copied, " + std::to_string(shown + 1));
        }
        // A transfer's notice, as its popup gives it once the transfer is made.
        QObject* transfer = s_a11yOpenTransfer(wide);
        ASSERT_TRUE(transfer);
        QMetaObject::invokeMethod(transfer, "close");
        ASSERT_TRUE(s_wait([&]() { return !s_opened(transfer); }));
        s_spokenAlerts().clear();
        s_shownAlerts().clear();
        QMetaObject::invokeMethod(transfer, "notice", Q_ARG(QString, QStringLiteral("Transfer sent")), Q_ARG(bool, true));
        expectToast(QStringLiteral("Transfer sent"), "transfer");
    }
    s_a11yLayout("horizontal");
}

// The row of the command history that holds the request id, or -1.
static int s_historyRowOf(const QAbstractItemModel* model, const QString& id)
{
    const int idRole = model->roleNames().key("requestId");
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->index(r, 0).data(idRole).toString() == id)
            return r;
    return -1;
}

// The Logs page's command history while commands come and go, from the keyboard: a command run
// with the keyboard on a card adds a row at the top and the keyboard stays on that card (the
// list gave it to a card of its own choosing, an unnamed item heard as the page's pane, and Tab
// went on from there: on a loaded machine the commands the wallet runs by itself did it in the
// walk above); Tab and Shift+Tab go through the cards in the order they are shown, the new one
// too (they went by the order the cards had been made in); and a row that goes under the
// keyboard leaves it on a card of the list.
TEST(ShellAccessibleTest, EachTabStopOfTheCommandHistoryHoldsAsCommandsComeAndGo)
{
    s_a11yStartHearing();
    QQuickItem* main = s_a11yActivePage(QStringLiteral("horizontal"));
    ASSERT_TRUE(main);
    auto& service = CommandExecution::CommandHistoryService::instance();
    static int made = 0;  // each request its own id, also when the case runs again in one process
    const int first = made + 1;
    const auto run = [&]() {
        const std::string name = "ZyrLogsProbe" + std::to_string(++made) + "Command";
        const int at = service.recordStart(name + "-request", name, ZyrJsonObject(), nullptr, nullptr);
        service.recordSuccess(at, ZyrJsonValue(), std::string());
        return QString::fromStdString(name + "-request");
    };
    for (int i = 0; i < 6; ++i)
        run();
    QMetaObject::invokeMethod(main, "openTab", Q_ARG(QVariant, QStringLiteral("Logs")));
    ASSERT_TRUE(s_wait([]() { return s_a11yShown(QStringLiteral("logsScreen")); }, 20000));
    QQuickItem* list = s_item(QStringLiteral("historyList"));
    ASSERT_TRUE(list);
    QAbstractItemModel* model = ZyrCommandHistoryModel::instance();
    ASSERT_TRUE(model);
    const int idRole = model->roleNames().key("requestId");
    const auto rowOf = [&](const QString& id) { return s_historyRowOf(model, id); };
    const auto idAt = [&](int row) { return model->index(row, 0).data(idRole).toString(); };
    // The request of the card the keyboard is on (a named control of the list), or nothing.
    const auto held = [&]() {
        QQuickItem* f = s_window()->activeFocusItem();
        if (!f || !s_within(f, list) || !f->activeFocusOnTab() || !s_focusHeardFaults({}, f, false).isEmpty())
            return QString();
        for (QQuickItem* up = f; up && up != list; up = up->parentItem())
            if (auto* row = up->property("model").value<QObject*>())
                return row->property("requestId").toString();
        return QString();
    };
    const auto where = [&]() {
        QQuickItem* f = s_window()->activeFocusItem();
        const QStringList faults = s_focusHeardFaults(QStringLiteral("the keyboard"), f, false);
        return (faults.isEmpty() ? s_where(f) + QStringLiteral(" row %1").arg(rowOf(held())) : faults.join(' ')).toStdString();
    };
    const QString sixth = QStringLiteral("ZyrLogsProbe%1Command-request").arg(first + 5);
    ASSERT_TRUE(s_wait([&]() { return list->property("count").toInt() == model->rowCount() && rowOf(sixth) >= 0; }));
    // A row comes while the page is open, before the keyboard reaches the list: Tab from the
    // list's button goes to the card at the top (a row that came after the press is above it).
    const QString early = run();
    ASSERT_TRUE(s_wait([&]() { return rowOf(early) >= 0; }));
    QQuickItem* refresh = s_item(QStringLiteral("historyRefresh"));
    ASSERT_TRUE(refresh);
    refresh->forceActiveFocus(Qt::TabFocusReason);
    const QString top = idAt(0);
    QTest::keyClick(s_window(), Qt::Key_Tab);
    EXPECT_TRUE(s_wait([&]() { return held() == top; }, 2000)) << "Tab from the list's button went to " << where();
    // Tab goes down the cards one by one, and Shift+Tab back up, in the order they are shown.
    const auto step = [&](bool down) {
        const QString from = held();
        const int row = rowOf(from) + (down ? 1 : -1);
        const QString next = row >= 0 ? idAt(row) : QString();
        QTest::keyClick(s_window(), down ? Qt::Key_Tab : Qt::Key_Backtab);
        return !from.isEmpty() && !next.isEmpty() && s_wait([&]() { return held() == next; }, 2000);
    };
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(step(true)) << "Tab " << i + 1 << " in the list went to " << where();
    const QString kept = held();

    // A command comes in: a new card at the top, and the keyboard stays on its card.
    const QString added = run();
    ASSERT_TRUE(s_wait([&]() { return rowOf(added) >= 0 && list->property("count").toInt() == model->rowCount(); }));
    // Once the list's layout pass has made the new row's card (where it took the keyboard).
    ASSERT_TRUE(s_wait([&]() {
        QQuickItem* card = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, card), Q_ARG(int, rowOf(added)));
        return card && card->isVisible();
    }));
    EXPECT_EQ(held().toStdString(), kept.toStdString()) << "the keyboard is on " << where();
    EXPECT_TRUE(step(true)) << "Tab after a new row went to " << where();
    for (int i = 0; i < 5 && rowOf(held()) > 0; ++i)
        EXPECT_TRUE(step(false)) << "Shift+Tab " << i + 1 << " after a new row went to " << where();
    EXPECT_EQ(rowOf(held()), 0) << where();

    // The row under the keyboard goes (the history keeps fewer rows, the oldest give way).
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    const int last = model->rowCount() - 1;
    QQuickItem* lastTile = nullptr;
    const std::function<void(QQuickItem*)> findTile = [&](QQuickItem* item) {
        if (auto* row = item->property("model").value<QObject*>(); row && row->property("requestId").toString() == idAt(last))
            for (QQuickItem* child : item->childItems())
                if (child->activeFocusOnTab())
                    lastTile = child;
        for (QQuickItem* child : item->childItems())
            findTile(child);
    };
    findTile(list);
    ASSERT_TRUE(lastTile);
    lastTile->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(s_wait([&]() { return rowOf(held()) == last; })) << where();
    const int size = service.maxSize();
    service.setMaxSize(last);
    ASSERT_TRUE(s_wait([&]() { return model->rowCount() <= last && list->property("count").toInt() == model->rowCount(); }));
    EXPECT_TRUE(s_wait([&]() { return !held().isEmpty(); }, 3000)) << "with its row gone the keyboard is on " << where();
    service.setMaxSize(size);
    s_a11yLayout("horizontal");
}

// Home and End on a card of the Logs page's command history take the keyboard to the first card
// and to the last, the list scrolled to it (they did nothing: a long history was gone through
// card by card); the card the keyboard is on stays in sight as commands come above it.
TEST(ShellAccessibleTest, EachEndOfTheCommandHistoryIsOneKeyAway)
{
    s_a11yStartHearing();
    QQuickItem* main = s_a11yActivePage(QStringLiteral("horizontal"));
    ASSERT_TRUE(main);
    auto& service = CommandExecution::CommandHistoryService::instance();
    for (int i = 0; i < 12; ++i) {
        const std::string name = "ZyrLogsEnds" + std::to_string(i) + "Command";
        service.recordSuccess(service.recordStart(name + "-request", name, ZyrJsonObject(), nullptr, nullptr), ZyrJsonValue(), std::string());
    }
    QMetaObject::invokeMethod(main, "openTab", Q_ARG(QVariant, QStringLiteral("Logs")));
    ASSERT_TRUE(s_wait([]() { return s_a11yShown(QStringLiteral("logsScreen")); }, 20000));
    QPointer<QQuickItem> list = s_item(QStringLiteral("historyList"));
    ASSERT_TRUE(list);
    QAbstractItemModel* model = ZyrCommandHistoryModel::instance();
    ASSERT_TRUE(s_wait([&]() { return model->rowCount() >= 12 && list->property("count").toInt() == model->rowCount(); }));
    // The row of the card the keyboard is on (a named control of the list, shown), or -1.
    const auto heldRow = [&]() {
        QQuickItem* f = s_window()->activeFocusItem();
        if (!list || !f || !s_within(f, list) || !f->activeFocusOnTab() || !s_focusHeardFaults({}, f, false).isEmpty())
            return -1;
        const QRectF seen = f->mapRectToItem(list, QRectF(0, 0, f->width(), f->height()));
        if (seen.top() < -1 || seen.bottom() > list->height() + 1)
            return -2;
        for (QQuickItem* up = f; up && up != list; up = up->parentItem())
            if (up->property("model").value<QObject*>() && up->property("index").isValid())
                return up->property("index").toInt();
        return -1;
    };
    // The wallet runs commands of its own meanwhile (fees, lists): a row of theirs can come above
    // the card the keyboard went to, which then stays on it, a row lower. A card is the one meant
    // when it is the row asked for or the card that was that row when the key was pressed.
    const int idRole = model->roleNames().key("requestId");
    const auto rowId = [&](int row) { return model->index(row, 0).data(idRole).toString(); };
    const auto onCard = [&](int row, const QString& was) {
        const int held = heldRow();
        return held == row || (held >= 0 && rowId(held) == was);
    };
    list->setProperty("currentIndex", 0);
    const QString top = rowId(0);
    list->forceActiveFocus(Qt::TabFocusReason);
    ASSERT_TRUE(s_wait([&]() { return onCard(0, top); }, 2000)) << "the keyboard is on row " << heldRow();
    // Commands come while the keyboard is on the top card: it stays on that card, in sight
    // (the card slid down out of the list's view, its ring with it).
    for (int i = 0; i < 8; ++i) {
        const std::string name = "ZyrLogsEndsLate" + std::to_string(i) + "Command";
        service.recordSuccess(service.recordStart(name + "-request", name, ZyrJsonObject(), nullptr, nullptr), ZyrJsonValue(), std::string());
    }
    // The last of them is in the list (the wallet's own commands may already have come above it).
    ASSERT_TRUE(s_wait([&]() {
        return s_historyRowOf(model, QStringLiteral("ZyrLogsEndsLate7Command-request")) >= 0 &&
               list->property("count").toInt() == model->rowCount();
    }));
    EXPECT_TRUE(s_wait([&]() { return heldRow() >= 8 && rowId(heldRow()) == top; }, 2000))
        << "with new rows the keyboard is on row " << heldRow();
    // The history's last row is its oldest (new ones come at the top); Home from there.
    for (const auto& [key, name] : {std::pair{Qt::Key_End, "End"}, std::pair{Qt::Key_Home, "Home"}}) {
        const bool end = key == Qt::Key_End;
        const auto target = [&]() { return end ? list->property("count").toInt() - 1 : 0; };
        const QString was = rowId(target());
        QTest::keyClick(s_window(), key);
        EXPECT_TRUE(s_wait([&]() { return onCard(target(), was); }, 2000))
            << name << " went to row " << heldRow() << " of " << list->property("count").toInt() << " (" << s_focusedName() << ")";
    }
    s_a11yLayout("horizontal");
}
