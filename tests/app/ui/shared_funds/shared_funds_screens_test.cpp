// The shared-funds tab (desktop panels) and screen (compact bottom sheets) offscreen, by
// object names and texts: the real controller lists the funds from the fake node; a small
// stand-in answers for the wallet module. Covers the empty tag, when "Create shared fund" is
// offered, the create form's checks, withdrawal recipients and amounts, and the one notice a
// queued signature shows. With ZYR_SHARED_FUNDS_SHOTS set to a folder, each view is saved
// there as a screenshot.
#include "app/json/coin_calculator.h"
#include "app/json/wallet_interface.h"
#include "app/ui/common/zyr_file_paths.h"
#include "app/ui/qrscanner/zyr_module_qr_scanner.h"
#include "app/ui/shared_funds/zyr_shared_funds_controller.h"
#include "tests/app/ui/quick_item_find.h"
#include "tests/app/ui/qrscanner/qr_test_images.h"
#include "tests/app/ui/shared_funds/shared_funds_test_hub.h"
#include "tests/app/ui/wallet/wallets_fakenode_util.h"
#include "tests/support/zyr_test_time.h"

#include "tests/support/zyr_test_time.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardItemModel>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <QUrl>

#include <memory>

#include <sys/stat.h>

namespace {

// Encodes a "0x" hash of 64 hex digits as an address of the named network, with "sig_dil" as the
// signature type. The tests derive their addresses this way so that the forms' address checks get
// well-formed input, and so that a change of network alone can make an address unacceptable.
QString s_address(const char* hashHex, const char* network)
{
    return QString::fromStdString(ZyrWalletInterface::getAddressFromHash(hashHex, "sig_dil", network));
}

// Answers for the wallet module as the screens use it: one wallet "alpha" on Dunmoor.
class WalletStandIn : public QObject {
    Q_OBJECT
    Q_PROPERTY(int currentWalletIndex READ currentWalletIndex NOTIFY currentWalletChanged)
    Q_PROPERTY(QString currentNetworkName READ currentNetworkName NOTIFY currentNetworkChanged)
public:
    // Plain fields that a test sets before load(). Changing one emits no signal, so a window
    // already shown is not told of it; CompactListAndSheets loads a new window after it changes
    // the status.
    QString status = "Active";
    QString address;
    QString balance = "1000.0";
    int currentWalletIndex() const { return 0; }
    QString currentNetworkName() const { return "Dunmoor"; }
    Q_INVOKABLE QString getCurrentWalletName() const { return "alpha"; }
    // An unknown name gives an empty string, which is neither "Active" nor "non-Active".
    Q_INVOKABLE QString getWalletStatus(const QString& name) const { return name == "alpha" ? status : QString(); }
    Q_INVOKABLE bool isConteinListWallets(const QString& name) const { return name == "alpha"; }
    // Another network gives an empty address, so the wallet exists on Dunmoor alone. The second
    // argument is ignored.
    Q_INVOKABLE QString getAddressWallet(const QString& network, const QString& = QString()) const
    {
        return network == "Dunmoor" ? address : QString();
    }
    Q_INVOKABLE QString getCurrentAddressWallet() const { return address; }
    Q_INVOKABLE QString getCurrentPkeyWallet() const { return "0xK1"; }
    // Goes through the real address code, as getAddressVersion does, so the forms judge typed
    // addresses by the same rules as the library and not by canned answers.
    Q_INVOKABLE QString getPkeyHashFromAddress(const QString& a) const
    {
        return QString::fromStdString(ZyrWalletInterface::getPublicKeyHashFromAddress(a.toStdString()));
    }
    Q_INVOKABLE int getAddressVersion(const QString& a) const { return ZyrWalletInterface::getAddressVersion(a.toStdString()); }
    Q_INVOKABLE QString getAddressFromHash(const QString&, const QString&, const QString&) const { return {}; }
    // The suggested validator fee of 0.1 lies between the bounds 0.01 and 1.0, so the default fee
    // is within the range given with it. The network argument makes no difference.
    Q_INVOKABLE QVariantMap getFee(const QString&) const
    {
        return {{"validator_fee", "0.1"}, {"network_fee", "0.05"}, {"fee_ticker", "ZORB"},
                {"min_validator_fee", "0.01"}, {"max_validator_fee", "1.0"}};
    }
    // Accepts whatever it is given with error 0 and keeps the arguments. A form that refuses its
    // input must stop before this call, which is why the tests check that approvals is still
    // empty.
    Q_INVOKABLE QVariantMap approveTx(const QVariantMap& args)
    {
        approvals << args;
        return {{"error", 0}, {"availBalance", balance}};
    }
    // One balance for any wallet, network and token. At 1000.0 it is well above the fund's 100.0,
    // so an amount such as 12.5 is within the wallet's means.
    Q_INVOKABLE QString getTokenBalance(const QString&, const QString&, const QString& = QString()) const { return balance; }
    Q_INVOKABLE void setWalletTokenModel(const QString&) {}
    Q_INVOKABLE void setCurrentWallet(const QString&) {}
    // Grows by one entry per approveTx call and is not cleared between the scenes of one test.
    QList<QVariantMap> approvals;
signals:
    void currentWalletChanged();
    void walletsModelChanged();
    void currentNetworkChanged();
};

// The object name "tab" is how the tests reach the root of the shared-funds view, to call its
// functions and to read its lastNotice property.
const char kDesktop[] = R"(
import QtQuick
import QtQuick.Controls
import "qrc:/horizontal/SharedFunds"
ApplicationWindow {
    width: 1100; height: 760; visible: true; color: "#1f2230"
    ZyrSharedFundsTab { objectName: "tab"; anchors.fill: parent; anchors.margins: 16 }
}
)";

// Uses the same object name "tab" as the desktop scene, so one test body can drive both layouts
// and differ only in how a form is opened.
const char kCompact[] = R"(
import QtQuick
import QtQuick.Controls
import "qrc:/vertical/SharedFunds"
ApplicationWindow {
    width: 420; height: 820; visible: true; color: "#1f2230"
    SharedFundsScreen { objectName: "tab"; anchors.fill: parent }
}
)";

// Puts the real controller between a fake node and the QML scenes. SetUp prepares the node's
// reply, the wallet and the context properties; each test then calls load() to build a window on
// them. Later load() calls in the same test share the controller, its fund list and the selected
// fund.
class SharedFundsScreens : public ::testing::Test {
protected:
    void SetUp() override
    {
        node.allowUnknownCommands();
        // Without a hub the test is skipped, but TearDown still runs after a skip in SetUp. That
        // is why it checks both controller and hub for null.
        hub = WalletsFakeNode::freshHub(node, "remote");
        if (!hub)
            GTEST_SKIP() << "the process's router is not available";
        ZyrCoinCalculator::registerQmlType();
        ZyrNodeMode::setRPCAddressRemote(node.url());
        hub->setNetworkList({"Dunmoor"});
        wallet.address = s_address("0x" "1111111111111111111111111111111111111111111111111111111111111111", "Dunmoor");
        // A short or empty address would make later checks fail for unrelated reasons, so the test
        // stops here instead.
        ASSERT_EQ(wallet.address.size(), 104);
        CommonWallet::WalletInfo alpha;
        alpha.walletName = "alpha";
        alpha.publicKeyHash = "0xK1";
        CommonWallet::WalletNetworkInfo net;
        net.network = "Dunmoor";
        net.address = wallet.address;
        alpha.networks.insert("Dunmoor", net);
        hub->getWalletManager()->setWalletsInfo({{"alpha", alpha}});
        // Set before the controller exists, so that even its first request for the list can find
        // the fund.
        serveFunds(true);

        // The controller is given a bare pointer to services, so services must outlive it. The
        // order of the members and the explicit reset in TearDown both keep to that.
        services = std::make_unique<SharedFundsTestHub>(hub);
        controller = std::make_unique<ZyrSharedFundsController>(services.get());
        // This and the context properties below must be in place before load() creates a scene,
        // because the QML looks these names up as its bindings are first evaluated.
        controller->publishTo(engine.rootContext());
        engine.rootContext()->setContextProperty("walletModule", &wallet);
        // A property map tells bindings about inserted values, so a test can switch isNodeWorking
        // while a window is open and see the buttons follow.
        shell.insert("nodeIsConnected", true);
        shell.insert("isNodeWorking", true);
        engine.rootContext()->setContextProperty("modulesController", &shell);
        // The delegates read the model by role name, so the names are given before the row is
        // added. The model owns the appended row; the same holds for the two models below.
        networks.setItemRoleNames({{Qt::UserRole + 1, "networkName"}});
        auto* row = new QStandardItem;
        row->setData("Dunmoor", Qt::UserRole + 1);
        networks.appendRow(row);
        engine.rootContext()->setContextProperty("walletModelInfo", &networks);
        wallets.setItemRoleNames({{Qt::UserRole + 1, "walletName"}, {Qt::UserRole + 2, "statusProtected"}});
        auto* w = new QStandardItem;
        w->setData("alpha", Qt::UserRole + 1);
        // A fixed value that does not follow wallet.status. A test that makes the wallet inactive
        // changes the answer of getWalletStatus but not this row.
        w->setData("Active", Qt::UserRole + 2);
        wallets.appendRow(w);
        engine.rootContext()->setContextProperty("walletModelList", &wallets);
        tokens.setItemRoleNames({{Qt::UserRole + 1, "tokenName"}});
        auto* t = new QStandardItem;
        t->setData("ZORB", Qt::UserRole + 1);
        tokens.appendRow(t);
        engine.rootContext()->setContextProperty("walletTokensModel", &tokens);
    }
    void TearDown() override
    {
        // The window goes first because its bindings refer to the controller. The controller is
        // then deactivated and destroyed before the hub it works through is quieted.
        window.reset();
        if (controller)
            controller->deactivateTab();
        controller.reset();
        if (hub)
            WalletsFakeNode::quietHub(hub);
    }
    // The node lists the one fund 0xF1 on Dunmoor, or no fund at all.
    void serveFunds(bool withFund)
    {
        // The values come back in the tests: the empty tags give "<tag is empty>", the two owner
        // hashes give "Verificators (2)", and the balance of 100.0 is the limit that withdrawals
        // are measured against.
        const QJsonObject fund{{"tx_hash", "0xF1"}, {"addr", fundAddr()}, {"token", "ZORB"}, {"balance", "100.0"},
                               {"signs_minimum", 2}, {"owner_hashes", QJsonArray{"0xO1", "0xO2"}}, {"tags", QJsonArray{}},
                               {"waiting_operations_count", 0}, {"waiting_operations_hashes", QJsonArray{}}};
        const QJsonArray funds = withFund ? QJsonArray{fund} : QJsonArray{};
        // Replaces the reply to this command, so a controller already running sees the change at
        // its next request. With no fund the Dunmoor entry stays and holds an empty array.
        node.setFixture("wallet shared list",
                        QJsonObject{{"result", QJsonArray{QJsonObject{
                                                   {"shared_wallets", QJsonObject{{"Dunmoor", funds}}},
                                                   {"member_of", QJsonObject{}}}}}});
    }
    // Made from a different hash than the wallet's address, so the fund and the wallet cannot be
    // taken for one another.
    static QString fundAddr() { return s_address("0x" "2222222222222222222222222222222222222222222222222222222222222222", "Dunmoor"); }

    void load(const char* scene)
    {
        ZyrFilePaths::registerQmlType();  // the QR image picker
        QQmlComponent component(&engine);
        component.setData(scene, QUrl(QStringLiteral("qrc:/shared_funds_scene.qml")));
        // The new window is created before reset() destroys the old one, so for a moment both
        // would exist. Tests that load a second scene reset the window themselves first. A scene
        // that fails to build gives null here, and the assertion below prints the QML errors.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), zyr_test::scaled_ms(5000)));
    }
    // Looks once and gives null when nothing matches. It suits checks that something is absent,
    // where waitItem would wait out its whole time limit and record a failure.
    QQuickItem* item(const QString& name) const { return QuickFind::item(window.get(), name); }
    // Runs the event loop until the item appears. On a timeout it records a failure but does not
    // end the test, and returns null, so callers that dereference the result assert it first.
    QQuickItem* waitItem(const QString& name)
    {
        QQuickItem* found = nullptr;
        EXPECT_TRUE(QTest::qWaitFor([&] { return (found = item(name)) != nullptr; }, zyr_test::scaled_ms(5000))) << name.toStdString();
        return found;
    }
    // Waits for the item to exist but not for its text to change. A missing item gives an empty
    // string on top of the failure recorded by waitItem.
    QString text(const QString& name) { QQuickItem* i = waitItem(name); return i ? i->property("text").toString() : QString(); }
    void click(QQuickItem* target)
    {
        ASSERT_TRUE(target);
        // Emits the signal directly with no mouse event, so the position, visibility and enabled
        // state of the button play no part. Whether a button is offered has to be checked apart,
        // with isEnabled(). The short wait afterwards lets the handlers' follow-up work run.
        QMetaObject::invokeMethod(target, "clicked");
        QTest::qWait(20);
    }
    void setText(const QString& name, const QString& value)
    {
        QQuickItem* i = waitItem(name);
        ASSERT_TRUE(i);
        // Assigns the property as a whole, without key events, so even text that could not be
        // typed reaches the form's own checks.
        i->setProperty("text", value);
    }
    void shot(const char* name)
    {
        // Does nothing unless the variable is set. The wait gives the scene time to draw its
        // latest state before it is grabbed.
        const QByteArray folder = qgetenv("ZYR_SHARED_FUNDS_SHOTS");
        if (!folder.isEmpty()) {
            QTest::qWait(100);
            window->grabWindow().save(QString::fromLocal8Bit(folder) + '/' + name);
        }
    }
    // True once the node's reply has passed through the controller into its model. Tests wait for
    // this before they select a fund.
    bool listed() { return controller->fullListModel()->size() >= 1; }
    // Whether the keyboard lands on the item named `name` (a form takes it on the next turn).
    bool focusedOn(const QString& name)
    {
        return QTest::qWaitFor([&] { return window->activeFocusItem() && window->activeFocusItem()->objectName() == name; },
                               zyr_test::scaled_ms(3000));
    }
    // Names the item that has the focus instead, for the failure message of a focus check.
    std::string focusedName() const
    {
        return window->activeFocusItem() ? window->activeFocusItem()->objectName().toStdString() : "<nothing>";
    }

    // Members are destroyed in reverse order, so a window still open would go before the
    // controller, and both before the engine and the node. Keep the window after the engine, since
    // QML objects must not outlive the engine that made them.
    ZyrFakeNode node;
    // Not owned here: it comes from freshHub and is handed to quietHub at the end.
    ZyrDataManager* hub = nullptr;
    QQmlEngine engine;
    WalletStandIn wallet;
    QQmlPropertyMap shell;
    QStandardItemModel networks, wallets, tokens;
    std::unique_ptr<SharedFundsTestHub> services;
    std::unique_ptr<ZyrSharedFundsController> controller;
    std::unique_ptr<QQuickWindow> window;
};

// Takes one desktop window through list, actions, create form and pending list in turn. State
// carries over from step to step, so the order of the blocks matters.
TEST_F(SharedFundsScreens, DesktopListCreateFormAndSignNotice)
{
    // No funds yet: the invitation, offered only for an active wallet and a working node. The
    // node lists no fund until the invitation is checked, so a quick reply cannot hide it.
    serveFunds(false);
    // Set before load() so that the button is disabled from its first evaluation. Switching it
    // back later shows that the binding reacts and not just that it starts out right.
    shell.insert("isNodeWorking", false);
    load(kDesktop);
    QQuickItem* invitation = waitItem("sharedFundsCreateEmpty");
    ASSERT_TRUE(invitation);
    EXPECT_FALSE(invitation->isEnabled());
    shell.insert("isNodeWorking", true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return invitation->isEnabled(); }, zyr_test::scaled_ms(3000)));
    serveFunds(true);
    // Asks for the list at once. The fixture was switched just before, so this request is answered
    // with the fund.
    controller->forceFullUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed(); }, zyr_test::scaled_ms(10000)));
    QQuickItem* tag = waitItem("sharedFundTag");
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->property("text").toString(), "Tag: <tag is empty>");
    EXPECT_EQ(text("sharedFundBalance"), "Balance: 100.0 ZORB");
    shot("shared_funds_desktop.png");

    // The actions of the fund.
    QMetaObject::invokeMethod(window->findChild<QObject*>("tab"), "openActions");
    // The fund is chosen after the panel has been opened, so the text is waited for: the panel has
    // to follow a selection made while it is showing.
    controller->setSelectedSharedFund("0xF1", "Dunmoor");
    QQuickItem* actionsTag = waitItem("sharedFundsActionsTag");
    ASSERT_TRUE(QTest::qWaitFor([&] { return actionsTag->property("text").toString() == "Tag: <tag is empty>"; }, zyr_test::scaled_ms(3000)));
    EXPECT_EQ(text("sharedFundsVerificatorsButton"), "Verificators (2)");
    shot("shared_funds_desktop_actions.png");

    // The create form: its checks in order, a repeated verificator kept once.
    QMetaObject::invokeMethod(window->findChild<QObject*>("tab"), "openCreate");
    EXPECT_TRUE(focusedOn("sharedFundsCreateTag")) << focusedName();  // the form starts in its first field
    setText("sharedFundsCreateTag", "club");
    // A number with nothing after its separator and a value of zero counts as no amount. No
    // verificator has been added yet either, so this also shows that the amount is checked before
    // them.
    setText("sharedFundsCreateAmount", "0.");
    click(waitItem("sharedFundsCreateSubmit"));
    EXPECT_EQ(text("sharedFundsCreateWarning"), "Amount is required");
    setText("sharedFundsCreateAmount", "12.5");
    // Traced through: "add me" makes row 0, the same address again makes none, the unreadable text
    // gives a notice and no row, and the address made from the 3s becomes row 1. So row 1 must
    // exist and row 2 must not.
    click(waitItem("sharedFundsAddMe"));
    setText("sharedFundsAnotherAddress", wallet.address);
    click(waitItem("sharedFundsAddAnother"));
    setText("sharedFundsAnotherAddress", "nothing-like-an-address");
    click(waitItem("sharedFundsAddAnother"));
    EXPECT_EQ(window->findChild<QObject*>("tab")->property("lastNotice").toString(), "Invalid wallet address");
    const QString other = s_address("0x" "3333333333333333333333333333333333333333333333333333333333333333", "Dunmoor");
    setText("sharedFundsAnotherAddress", other);
    click(waitItem("sharedFundsAddAnother"));
    EXPECT_TRUE(item("sharedFundsVerificator_1"));
    EXPECT_FALSE(item("sharedFundsVerificator_2"));
    // With two verificators, 3 is above their number, 0 is not positive and an empty field is
    // missing. Tag, amount and verificators are valid by now, so the threshold is what each
    // warning is about.
    for (const auto& [threshold, warning] : std::vector<std::pair<QString, QString>>{
             {"3", "Signature threshold cannot exceed number of verificators"},
             {"0", "Valid positive signature threshold is required"},
             {"", "Signature threshold is required"}}) {
        setText("sharedFundsCreateThreshold", threshold);
        click(waitItem("sharedFundsCreateSubmit"));
        EXPECT_EQ(text("sharedFundsCreateWarning"), warning) << threshold.toStdString();
    }
    shot("shared_funds_desktop_create.png");
    EXPECT_TRUE(wallet.approvals.isEmpty()); // nothing checked against the balance, nothing sent

    // A queued signature shows "Queued" once and refreshes nothing.
    QMetaObject::invokeMethod(window->findChild<QObject*>("tab"), "openPending");
    waitItem("sharedFundsPendingList");
    QObject* tab = window->findChild<QObject*>("tab");
    // Cleared first, since the earlier "Invalid wallet address" would otherwise still be there.
    // The signal is then emitted by hand on the same thread, so its handler has finished when the
    // notice is read and no wait is needed.
    tab->setProperty("lastNotice", QString());
    emit controller->sigSharedSign(QVariantMap{{"idQueue", "q-7"}});
    EXPECT_EQ(tab->property("lastNotice").toString(), "Queued");
    // An answer with no value has no idQueue to show, so it is reported as an error.
    emit controller->sigSharedSign(QVariant());
    EXPECT_EQ(tab->property("lastNotice").toString(), "Sign error");
    shot("shared_funds_desktop_pending.png");
}

// The create form makes the verificators' rows anew as one is added or removed. A change of the
// form's width (the desktop panel follows the interface scale, the compact sheet the window)
// that came after a row went and before the form's next layout pass had Qt Quick's layout still
// place the row already destroyed: the window crashed. In both layouts, verificators added and
// removed in turn, the width changed after each step.
TEST_F(SharedFundsScreens, VerificatorRowsSurviveAWidthChangeAfterOneWent)
{
    // The scale that the desktop layout multiplies its sizes by. It is set before load() so that
    // later changes to it reach existing bindings.
    engine.rootContext()->setContextProperty("pt", 1.0);
    const QString other = s_address("0x" "3333333333333333333333333333333333333333333333333333333333333333", "Dunmoor");
    for (const char* scene : {kDesktop, kCompact}) {
        const bool desktop = scene == kDesktop;
        SCOPED_TRACE(desktop ? "desktop" : "compact");
        load(scene);
        ASSERT_TRUE(QTest::qWaitFor([&] { return listed(); }, zyr_test::scaled_ms(10000)));
        if (desktop)
            QMetaObject::invokeMethod(window->findChild<QObject*>("tab"), "openCreate");
        else
            click(waitItem("sharedFundsCreateCompact"));
        ASSERT_TRUE(waitItem("sharedFundsAddMe"));
        const int width = window->width();
        // An odd step gives the full size and an even one the smaller: a scale of 0.9 on the
        // desktop, or 380 instead of 420 wide in the compact window. The calls below alternate odd
        // and even across rounds too, so every call after a scene's first one really changes the
        // width.
        const auto reshape = [&](int step) {
            // Carries out pending deleteLater() calls now, so the removed row is truly gone when
            // the width changes. Without this it might still be alive and the case would not be
            // exercised.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (desktop)
                engine.rootContext()->setContextProperty("pt", step % 2 ? 1.0 : 0.9);
            else
                window->setWidth(step % 2 ? width : width - 40);
            ASSERT_TRUE(QQuickTest::qWaitForPolish(window.get(), zyr_test::scaled_ms(5000)));
        };
        // The ✕ of the verificator row `index`.
        const auto removeRow = [&](int index) {
            // The remove button has no object name, so it is found among the siblings of the row's
            // label by its text.
            QQuickItem* label = waitItem(QString("sharedFundsVerificator_%1").arg(index));
            ASSERT_TRUE(label && label->parentItem());
            QQuickItem* remove = nullptr;
            for (QQuickItem* child : label->parentItem()->childItems())
                if (child->property("text").toString() == QStringLiteral("✕"))
                    remove = child;
            // Pressed with no event turn after it: the row goes before the form lays itself out.
            ASSERT_TRUE(remove);
            QMetaObject::invokeMethod(remove, "clicked");
        };
        for (int step = 0; step < 6; ++step) {
            SCOPED_TRACE(step);
            click(waitItem("sharedFundsAddMe"));
            setText("sharedFundsAnotherAddress", other);
            // Invoked directly and not through click(), whose wait would let the layout settle
            // before the width changes.
            QMetaObject::invokeMethod(waitItem("sharedFundsAddAnother"), "clicked");
            reshape(2 * step + 1);
            ASSERT_TRUE(waitItem("sharedFundsVerificator_1"));
            reshape(2 * step);
            // Even rounds remove the first of two rows and odd rounds the last. Either way the
            // remaining row is numbered 0, so row 1 disappears and the next removal is of row 0.
            removeRow(step % 2);
            reshape(2 * step + 1);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !item("sharedFundsVerificator_1"); }, zyr_test::scaled_ms(3000)));
            removeRow(0);
            reshape(2 * step);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !item("sharedFundsVerificator_0"); }, zyr_test::scaled_ms(3000)));
        }
        window.reset();
    }
}

// Uses one open withdrawal form throughout: first recipients that are refused, then four good
// ones, then amounts in the two modes.
TEST_F(SharedFundsScreens, DesktopWithdrawalRecipientsAndAmounts)
{
    load(kDesktop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed(); }, zyr_test::scaled_ms(10000)));
    controller->setSelectedSharedFund("0xF1", "Dunmoor");
    // A popup is not an item in the window's visual tree, so it is looked up as a child object and
    // not with item().
    QObject* popupObject = window->findChild<QObject*>("popupWithdrawalSharedFunds");
    ASSERT_TRUE(popupObject);
    QMetaObject::invokeMethod(popupObject, "open");
    QQuickItem* to = waitItem("sharedFundsWithdrawalTo");
    ASSERT_TRUE(to);
    QObject* tab = window->findChild<QObject*>("tab");

    // "null", a blank and an address of another network are no recipients.
    const QString pravon = s_address("0x" "4444444444444444444444444444444444444444444444444444444444444444", "Pravon");
    // The Pravon address is well formed, so its network alone can be the reason to refuse it. The
    // notice is cleared in each round so that one refusal cannot stand in for the next.
    for (const QString& bad : {QString("null"), QString(" "), pravon}) {
        tab->setProperty("lastNotice", QString());
        to->setProperty("text", bad);
        click(waitItem("sharedFundsWithdrawalAdd"));
        EXPECT_EQ(tab->property("lastNotice").toString(), "Invalid wallet address") << bad.toStdString();
    }
    EXPECT_FALSE(item("sharedFundsRecipient_0"));

    // Four different recipients, so that 100 divides evenly into 25 each.
    const char* hashes[] = {"0x5555555555555555555555555555555555555555555555555555555555555555",
                            "0x6666666666666666666666666666666666666666666666666666666666666666",
                            "0x7777777777777777777777777777777777777777777777777777777777777777",
                            "0x8888888888888888888888888888888888888888888888888888888888888888"};
    for (const char* h : hashes) {
        to->setProperty("text", s_address(h, "Dunmoor"));
        click(waitItem("sharedFundsWithdrawalAdd"));
    }
    ASSERT_TRUE(waitItem("sharedFundsRecipient_2"));
    // A text the amount input refuses is said under it and again at Send, and splits nothing.
    const QString marks = QLocale().decimalPoint() == "." ? "\".\"" : "\"" + QLocale().decimalPoint() + "\" or \".\"";
    // The message names the separators of the current locale: with a decimal comma it lists "," or
    // ".", otherwise just ".". The expected text is built the same way, so the test does not
    // depend on the machine's locale.
    const QString exponent =
        QStringLiteral("An amount has only digits and one decimal separator (%1): \"e\" is not taken.").arg(marks);
    // A general number parser would read this as 100 and show 25 for each address. The summary has
    // to stay at 0.0.
    setText("sharedFundsWithdrawalAmount", "1e2");
    EXPECT_EQ(text("sharedFundsWithdrawalAmountError"), exponent);
    EXPECT_TRUE(text("sharedFundsWithdrawalSummary").startsWith("Each address will receive: 0.0"))
        << text("sharedFundsWithdrawalSummary").toStdString();
    click(waitItem("sharedFundsWithdrawalSubmit"));
    EXPECT_EQ(text("sharedFundsWithdrawalWarning"), exponent);
    shot("shared_funds_desktop_withdrawal_refused.png");
    // In the starting mode the amount is the total to be shared: 100 / 4 = 25.
    setText("sharedFundsWithdrawalAmount", "100");
    EXPECT_TRUE(text("sharedFundsWithdrawalSummary").startsWith("Each address will receive: 25"))
        << text("sharedFundsWithdrawalSummary").toStdString();
    shot("shared_funds_desktop_withdrawal.png");

    // In this mode the amount is what each recipient gets, so the same 100 becomes 4 x 100 = 400.
    // That is above the fund's 100.0, and Send is refused with both figures named.
    click(waitItem("sharedFundsMode_equal"));
    EXPECT_TRUE(text("sharedFundsWithdrawalSummary").startsWith("Total amount: 400")) << text("sharedFundsWithdrawalSummary").toStdString();
    click(waitItem("sharedFundsWithdrawalSubmit"));
    EXPECT_TRUE(text("sharedFundsWithdrawalWarning").startsWith("Insufficient shared funds balance. Available: 100.0 ZORB, Requested: 400"))
        << text("sharedFundsWithdrawalWarning").toStdString();
}

// A QR image picked for a recipient is read off the window's thread: a FIFO picked there is
// refused at once with the refusal's words (not as a bad address) and adds nothing; a code of a
// Dunmoor address picked next adds that recipient.
TEST_F(SharedFundsScreens, AQrImagePickedForARecipientIsReadOffTheWindowAndARefusalIsTold)
{
    // Local to the test, so it is destroyed before the fixture's TearDown runs. The window has to
    // be closed by hand at the end for that reason.
    QrScanner::ZyrModuleQrScanner qr(nullptr);
    engine.rootContext()->setContextProperty("qrScannerModule", &qr);
    load(kDesktop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed(); }, zyr_test::scaled_ms(10000)));
    controller->setSelectedSharedFund("0xF1", "Dunmoor");
    QMetaObject::invokeMethod(window->findChild<QObject*>("popupWithdrawalSharedFunds"), "open");
    ASSERT_TRUE(waitItem("sharedFundsWithdrawalTo"));
    QObject* tab = window->findChild<QObject*>("tab");
    QObject* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = window->findChild<QObject*>("sharedFundsQrDialog")) != nullptr; },
                                zyr_test::scaled_ms(5000)));
    QTemporaryDir dir;
    const QString fifo = dir.filePath("recipient.png");
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here. A reader that did not look at the file type first would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    tab->setProperty("lastNotice", QString());
    // Sets the choice and emits the dialog's signal by hand, so no file dialog has to be shown or
    // operated.
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(fifo));
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "accepted"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tab->property("lastNotice").toString().isEmpty(); }, zyr_test::scaled_ms(2000)))
        << "no answer within 2 s";
    EXPECT_EQ(tab->property("lastNotice").toString(),
              fifo + " is not a regular file (a FIFO, a socket, a device or a folder), so it was not read. "
                     "Choose an image file.");
    EXPECT_FALSE(item("sharedFundsRecipient_0"));

    const QString address = s_address("0x" "5555555555555555555555555555555555555555555555555555555555555555", "Dunmoor");
    const QString code = dir.filePath("recipient-code.png");
    ASSERT_TRUE(qrtest::codeImage(address.toLatin1()).save(code));
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(code));
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog, "accepted"));
    // The image is decoded elsewhere, so the recipient appears some event turns later and has to
    // be waited for.
    QQuickItem* added = waitItem("sharedFundsRecipient_0");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->property("text").toString(), address);
    window.reset();  // before the module it names goes
}

// Totals past the largest amount (2^256 - 1 mivanto): four times the maximum, and two custom
// amounts that add up past it, are refused with their message in both layouts, never taken
// as a wrapped small total.
TEST_F(SharedFundsScreens, WithdrawalTotalsPastTheLargestAmountAreRefused)
{
    // One coin is 10^18 of the smallest unit, hence the 18 digits after the point.
    const QString maxCoins = "115792089237316195423570985008687907853269984665640564039457.584007913129639935";
    for (const char* scene : {kDesktop, kCompact}) {
        SCOPED_TRACE(scene == kDesktop ? "desktop" : "compact");
        load(scene);
        ASSERT_TRUE(QTest::qWaitFor([&] { return listed(); }, zyr_test::scaled_ms(10000)));
        controller->setSelectedSharedFund("0xF1", "Dunmoor");
        QObject* tab = window->findChild<QObject*>("tab");
        // The desktop form is a popup with its own open(), the compact one a sheet opened by name.
        // QML functions take untyped arguments as QVariant, so the name is wrapped in one for the
        // call to match.
        if (scene == kDesktop)
            QMetaObject::invokeMethod(window->findChild<QObject*>("popupWithdrawalSharedFunds"), "open");
        else
            QMetaObject::invokeMethod(tab, "openSheet", Q_ARG(QVariant, QVariant("withdrawal")));
        QQuickItem* to = waitItem("sharedFundsWithdrawalTo");
        ASSERT_TRUE(to);
        for (const char* h : {"0x5555555555555555555555555555555555555555555555555555555555555555",
                              "0x6666666666666666666666666666666666666666666666666666666666666666"}) {
            to->setProperty("text", s_address(h, "Dunmoor"));
            click(waitItem("sharedFundsWithdrawalAdd"));
        }
        ASSERT_TRUE(waitItem("sharedFundsRecipient_1"));
        // Two recipients at the maximum make 2 x (2^256 - 1), which does not fit in 256 bits. The
        // exact message tells this refusal from one for lack of balance.
        click(waitItem("sharedFundsMode_equal"));
        setText("sharedFundsWithdrawalAmount", maxCoins);
        click(waitItem("sharedFundsWithdrawalSubmit"));
        EXPECT_EQ(text("sharedFundsWithdrawalWarning"), "The amount is too large");

        click(waitItem("sharedFundsMode_custom"));
        // Climbs from the warning label to the first ancestor that has a customAmounts property,
        // which is the form. property() gives an invalid value where there is none, and running
        // out of parents ends in null and the assertion.
        QObject* form = waitItem("sharedFundsWithdrawalWarning");
        while (form && !form->property("customAmounts").isValid())
            form = form->parent();
        ASSERT_TRUE(form);
        // Wrapped at 2^256, the maximum plus 1.0 coin would come to 10^18 - 1 units, or
        // 0.999999999999999999 coins. That would fit easily in the fund's 100.0, so a check of the
        // balance alone would let it through.
        QMetaObject::invokeMethod(form, "setCustom", Q_ARG(QVariant, 0), Q_ARG(QVariant, maxCoins));
        QMetaObject::invokeMethod(form, "setCustom", Q_ARG(QVariant, 1), Q_ARG(QVariant, QString("1.0")));
        click(waitItem("sharedFundsWithdrawalSubmit"));
        EXPECT_EQ(text("sharedFundsWithdrawalWarning"), "The amount is too large");
        EXPECT_TRUE(wallet.approvals.isEmpty());
        shot(scene == kDesktop ? "shared_funds_desktop_too_large.png" : "shared_funds_compact_too_large.png");
        window.reset();
    }
}

TEST_F(SharedFundsScreens, CompactListAndSheets)
{
    wallet.status = "non-Active";
    load(kCompact);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed(); }, zyr_test::scaled_ms(10000)));
    EXPECT_FALSE(waitItem("sharedFundsCreateCompact")->isEnabled());
    EXPECT_TRUE(text("sharedFundsCompactAddress").startsWith("Dunmoor address: "));
    window.reset();

    wallet.status = "Active";
    load(kCompact);
    EXPECT_TRUE(waitItem("sharedFundsCreateCompact")->isEnabled());
    QQuickItem* tag = waitItem("sharedFundTag");
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->property("text").toString(), "Tag: <tag is empty>");
    EXPECT_FALSE(item("sharedFundsShowAll"));
    shot("shared_funds_compact.png");

    click(waitItem("sharedFundsCreateCompact"));
    QQuickItem* header = waitItem("bottomScreenHeader");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->property("text").toString(), "New shared fund");
    EXPECT_TRUE(focusedOn("sharedFundsCreateTag")) << focusedName();  // the sheet starts in its first field
    setText("sharedFundsCreateTag", "club");
    setText("sharedFundsCreateAmount", "5");
    // One verificator against a threshold of 2, the smallest case that is over the limit.
    click(waitItem("sharedFundsAddMe"));
    setText("sharedFundsCreateThreshold", "2");
    click(waitItem("sharedFundsCreateSubmit"));
    EXPECT_EQ(text("sharedFundsCreateWarning"), "Signature threshold cannot exceed number of verificators");
    shot("shared_funds_compact_create.png");
    // The fields keep a margin from the sheet's card on both sides.
    {
        QQuickItem* field = item("sharedFundsCreateTag");
        QQuickItem* sheet = item("createSharedFundsSheet");
        ASSERT_TRUE(field && sheet);
        // Both rectangles are mapped to scene coordinates, because the field's own position is
        // relative to its parent and not to the sheet.
        const QRectF f = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
        const QRectF c = sheet->mapRectToScene(QRectF(0, 0, sheet->width(), sheet->height()));
        EXPECT_GE(f.left() - c.left(), 12.0);
        EXPECT_GE(c.right() - f.right(), 12.0);
    }
    // Escape closes the sheet, from its field as from the sheet itself (a sheet without fields).
    item("sharedFundsCreateTag")->forceActiveFocus();
    // A real key event, delivered through the window to the focused item, so the result depends on
    // the focus being where it should.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !item("createSharedFundsSheet"); }, zyr_test::scaled_ms(3000)));
    QMetaObject::invokeMethod(window->findChild<QObject*>("tab"), "openSheet", Q_ARG(QVariant, QVariant("actions")));
    ASSERT_TRUE(waitItem("sharedFundsActionsTag"));
    // This sheet has no text field, so the sheet itself must take the focus; otherwise the Escape
    // below would not reach it. The focus may arrive after the sheet is shown, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->activeFocusItem() && item("sharedFundsActionsTag")
                                             && window->activeFocusItem()->objectName() == "actionsSharedFundsSheet"; },
                                zyr_test::scaled_ms(3000)))
        << (window->activeFocusItem() ? window->activeFocusItem()->objectName().toStdString() : "none");
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !item("sharedFundsActionsTag"); }, zyr_test::scaled_ms(3000)));

    controller->setSelectedSharedFund("0xF1", "Dunmoor");
    QMetaObject::invokeMethod(window->findChild<QObject*>("tab"), "openSheet", Q_ARG(QVariant, QVariant("withdrawal")));
    QQuickItem* to = waitItem("sharedFundsWithdrawalTo");
    ASSERT_TRUE(to);
    shot("shared_funds_compact_withdrawal.png");
    // Opened while the withdrawal sheet is still showing, so this also covers going from one sheet
    // straight to another.
    QMetaObject::invokeMethod(window->findChild<QObject*>("tab"), "openSheet", Q_ARG(QVariant, QVariant("refill")));
    EXPECT_TRUE(text("sharedFundsRefillSubmit").startsWith("Refill"));
    shot("shared_funds_compact_refill.png");
}

} // namespace

#include "shared_funds_screens_test.moc"
